#include "treasury/cheques.h"

#include "foundation/parametrossql.h"
#include "invoicing/complementoscomprobante.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/registroscomprobantes.h"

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
    cheque.IdCheque = idCheque;
    cheque.Clase = quint8(EnteroCampo(*q, "Clase"));
    cheque.IdBancoPropio = EnteroCampo(*q, "Id_BancoPropio");
    cheque.CodigoBanco = TextoCampo(*q, "CodigoBanco");
    cheque.Banco = TextoCampo(*q, "Banco");
    cheque.IdPtoVta = qint32(EnteroCampo(*q, "Id_PtoVta"));
    cheque.FechaDeposito = FechaCampo(*q, "FechaDeposito");
    cheque.FechaEgreso = FechaCampo(*q, "FechaEgreso");
    cheque.NroInterno = TextoCampo(*q, "NroInterno");
    cheque.NroCheque = TextoCampo(*q, "NroCheque");
    cheque.CodigoRecibidoDe = TextoCampo(*q, "CodigoRecibidoDe");
    cheque.RecibidoDe = TextoCampo(*q, "RecibidoDe");
    cheque.EntregadoA = TextoCampo(*q, "EntregadoA");
    cheque.FirmanteNombre1 = TextoCampo(*q, "FirmanteNombre1");
    cheque.FirmanteCUIT1 = TextoCampo(*q, "FirmanteCUIT1");
    cheque.IdComprobanteIngreso = qint32(EnteroCampo(*q, "Id_Comprobante_Ingreso"));
    cheque.Importe = ImporteCampo(q->fieldByName(QStringLiteral("Importe")));
    cheque.ImporteTexto = TextoCampo(*q, "ImporteTexto");
    const QString divisa = TextoCampo(*q, "Divisa");
    cheque.Divisa = divisa.isEmpty() ? 0 : divisa.at(0).toLatin1();
    cheque.Cotizacion = ImporteCampo(*q, "Cotizacion");
    cheque.Estado = quint8(EnteroCampo(*q, "Estado"));
    return true;
}

std::optional<TRChequeRechazado> RechazarCheque(const TRRechazoCheque &r)
{
    if (r.IdCheque <= 0)
        return std::nullopt;
    auto leido = ConsultaDtMod({ QStringLiteral("SELECT Divisa, Importe, Cotizacion FROM Cheques"),
        QStringLiteral("WHERE (Id_Cheque = :id) FOR UPDATE") });
    leido->paramByName(QStringLiteral("id")).setAsInteger(r.IdCheque);
    leido->open();
    if (leido->isEmpty())
        return std::nullopt;
    TRChequeRechazado cheque;
    const QString divisa = leido->fieldByName(QStringLiteral("Divisa")).asString();
    cheque.Divisa = divisa.isEmpty() ? 0 : divisa.at(0).toLatin1();
    cheque.Importe = ImporteCampo(leido->fieldByName(QStringLiteral("Importe")));
    cheque.Cotizacion = ImporteCampo(leido->fieldByName(QStringLiteral("Cotizacion")));

    QStringList sql { QStringLiteral("UPDATE Cheques"),
        QStringLiteral("  SET FechaRechazo = :fecha, Id_ComprobanteRechazo = :comp,"),
        QStringLiteral("      EnCartera = :cartera, Estado = :estado") };
    if (r.DevueltoAlCliente)
        sql << QStringLiteral("      , Id_Comprobante_Egreso = :comp, CompEgresoTipo = :tipo,")
            << QStringLiteral(
                   "      CompEgresoSuc = :suc, CompEgresoNro = :nro, Id_EntregadoA = :emp,")
            << QStringLiteral("      CodigoEntregadoA = :codigo, EntregadoA = :nombre,")
            << QStringLiteral("      FechaEgreso = :fecha, ResponsableEgreso = :responsable");
    sql << QStringLiteral("WHERE (Id_Cheque = :id)");
    auto q = ConsultaDtMod(sql);
    FechaParam(q->paramByName(QStringLiteral("fecha")), r.Fecha);
    EnteroParam(q->paramByName(QStringLiteral("comp")), r.IdComprobante);
    q->paramByName(QStringLiteral("cartera")).setAsBoolean(r.EnCartera);
    q->paramByName(QStringLiteral("estado")).setAsInteger(Estados::Rechazado);
    if (r.DevueltoAlCliente) {
        EnteroParam(q->paramByName(QStringLiteral("tipo")), r.TipoComprobante);
        TextoParam(q->paramByName(QStringLiteral("suc")), r.NroPtoVta, 4);
        TextoParam(q->paramByName(QStringLiteral("nro")), r.NroComprobante, 10);
        EnteroParam(q->paramByName(QStringLiteral("emp")), r.IdEmpresa);
        TextoParam(q->paramByName(QStringLiteral("codigo")), r.CodigoEmpresa, 10);
        TextoParam(q->paramByName(QStringLiteral("nombre")), r.NombreEmpresa, 40);
        TextoParam(q->paramByName(QStringLiteral("responsable")), r.Responsable, 20);
    }
    q->paramByName(QStringLiteral("id")).setAsInteger(r.IdCheque);
    q->execSql();

    auto ctaCte = ConsultaDtMod({ QStringLiteral("UPDATE CCEmpre SET Estado = :estado"),
        QStringLiteral("WHERE (Id_SubComprobante = :id) AND (TipoComprobante = 96)") });
    ctaCte->paramByName(QStringLiteral("estado")).setAsInteger(Estados::Eliminado);
    ctaCte->paramByName(QStringLiteral("id")).setAsInteger(r.IdCheque);
    ctaCte->execSql();
    return cheque;
}
