#include "treasury/cheques.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

bool CargarCheque(TRCheque &cheque, qint64 idCheque)
{
    cheque = TRCheque();
    if (idCheque <= 0)
        return false;
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT * FROM Cheques"), QStringLiteral("WHERE (Id_Cheque = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idCheque);
    q->open();
    if (q->isEmpty())
        return false;
    const auto texto
        = [&](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asString(); };
    const auto entero
        = [&](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asInteger(); };
    cheque.IdCheque = idCheque;
    cheque.Clase = quint8(entero("Clase"));
    cheque.CodigoBanco = texto("CodigoBanco");
    cheque.Banco = texto("Banco");
    const auto fecha = [&](const char *c) {
        const platform::Field &f = q->fieldByName(QString::fromLatin1(c));
        return f.isNull() ? TDateTime(0) : QDateAFecha(f.asDate());
    };
    cheque.IdPtoVta = qint32(entero("Id_PtoVta"));
    cheque.FechaDeposito = fecha("FechaDeposito");
    cheque.FechaEgreso = fecha("FechaEgreso");
    cheque.NroInterno = texto("NroInterno");
    cheque.NroCheque = texto("NroCheque");
    cheque.CodigoRecibidoDe = texto("CodigoRecibidoDe");
    cheque.RecibidoDe = texto("RecibidoDe");
    cheque.EntregadoA = texto("EntregadoA");
    cheque.FirmanteNombre1 = texto("FirmanteNombre1");
    cheque.FirmanteCUIT1 = texto("FirmanteCUIT1");
    cheque.IdComprobanteIngreso = qint32(entero("Id_Comprobante_Ingreso"));
    cheque.Importe = ImporteCampo(q->fieldByName(QStringLiteral("Importe")));
    cheque.ImporteTexto = texto("ImporteTexto");
    const QString divisa = texto("Divisa");
    cheque.Divisa = divisa.isEmpty() ? 0 : divisa.at(0).toLatin1();
    cheque.Estado = quint8(entero("Estado"));
    return true;
}
