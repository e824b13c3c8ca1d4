#include "printing/comandera.h"

#include "foundation/dtmod.h"
#include "foundation/importe.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/table.h"
#include "platform/textfile.h"
#include "printing/dtmodcomprobantesimpgral.h"

#include <QDateTime>
#include <QSerialPort>

namespace {

const QString kSeccion = QStringLiteral("Comandera");
constexpr int kAncho = 40;
const QString kFinLinea = QStringLiteral("\r\n");

QString campo(const platform::Dataset *q, const char *columna)
{
    if (!q || !q->isActive() || q->isEmpty())
        return {};
    platform::Field *f = q->findField(QString::fromLatin1(columna));
    return f ? f->asString() : QString();
}

TImporte importe(const platform::Dataset &q, const char *columna)
{
    return ImporteCampo(q.fieldByName(QString::fromLatin1(columna)));
}

// "0.00" right-aligned in `ancho`; a longer figure keeps its first characters.
QString cifra(const TImporte &v, int ancho)
{
    return RellenarIzquierda(v.toString(2, TModoRedondeo::MitadAlejandoseDeCero), ancho);
}

} // namespace

QString ArmarTicketComandera()
{
    const platform::Dataset &c = *DtModComprobantesImpGral->MyQCompCalc;
    platform::Dataset &l = *DtModComprobantesImpGral->MyQCompDetCalc;
    const QString igual(kAncho, QLatin1Char('='));
    QStringList t;
    t << CentrarTexto(campo(DtMod->MyTEntidades, "NombreFantasia"), kAncho)
      << CentrarTexto(campo(DtMod->MyTSucursales, "Direccion"), kAncho)
      << CentrarTexto(campo(DtMod->MyTSucursales, "Telefono"), kAncho) << QString();
    const QDateTime fh = c.fieldByName(QStringLiteral("FECHA_y_Hora")).asDateTime();
    t << QStringLiteral("Fecha : ") + fh.date().toString(QStringLiteral("dd/MM/yy"))
            + QStringLiteral(" Hora : ") + fh.time().toString(QStringLiteral("HH:mm"));
    t << QStringLiteral("Nro.  : ") + RellenarIzquierda(campo(&c, "Numero"), 8, QLatin1Char('0'));
    t << igual;
    t << QStringLiteral(" Cli. : ") + campo(&c, "EmpresaNombre") + QStringLiteral(" (")
            + campo(&c, "CodEmpresa") + QLatin1Char(')');
    t << QStringLiteral(" Tel. : ") + campo(&c, "TELEFONO");
    t << QStringLiteral(" Dir. : ") + campo(&c, "DIRECCION");
    t << igual << QStringLiteral(" Cod.  Descripcion         Cant. Importe") << igual;
    for (l.first(); !l.eof(); l.next()) {
        const TImporte cantidad = importe(l, "Cantidad");
        const TImporte monto = cantidad.Por(
            importe(l, "TotalImpuestoIncluidoFinal"), TModoRedondeo::MitadAlejandoseDeCero);
        t << campo(&l, "CodigoArticulo").left(5) + QLatin1Char(' ')
                + RellenarDerecha(campo(&l, "Descripcion"), 20) + QLatin1Char(' ')
                + cifra(cantidad, 5) + cifra(monto, 8);
    }
    const TImporte total = importe(c, "TotalFinal");
    const TImporte efectivo = importe(c, "EfectivoRecibido");
    const TImporte vuelto = efectivo - total;
    t << igual << QStringLiteral("                      TOTAL : ") + cifra(total, 10) << igual;
    t << QStringLiteral(" PAGA CON : ") + cifra(efectivo, 9) + QStringLiteral(" VUELTO : ")
            + cifra(vuelto.EsNegativo() ? TImporte() : vuelto, 9);
    t << QString() << QStringLiteral("      *** GRACIAS POR TU COMPRA ***     ");
    for (int i = 0; i < 8; ++i)
        t << QString();
    return t.join(kFinLinea) + kFinLinea;
}

QString DispositivoPuertoComandera(int puerto)
{
    const QString dispositivo = LeerIniTexto(kSeccion, QStringLiteral("Dispositivo"));
    return dispositivo.isEmpty() ? QStringLiteral("/dev/ttyS") + QString::number(puerto - 1)
                                 : dispositivo;
}

bool ImprimirTicketComandera()
{
    const int puerto = LeerIniInteger(kSeccion, QStringLiteral("COMPort"));
    if (puerto < 1) {
        MsjError(QStringLiteral("No está configurado el puerto de la comandera (\"COMPort\" de la "
                                "sección \"Comandera\"): el ticket no se imprimió."));
        return false;
    }
    const int copias = qMax(1, LeerIniInteger(kSeccion, QStringLiteral("CantCopias")));
    const QString ticket = ArmarTicketComandera();
    QString texto;
    for (int i = 0; i < copias; ++i)
        texto += ticket;
    const QByteArray bytes = platform::toWindows1252(texto + kFinLinea);

    const QString dispositivo = DispositivoPuertoComandera(puerto);
    QSerialPort port(dispositivo);
    if (!port.open(QIODevice::WriteOnly)) {
        MsjError(QStringLiteral("No se pudo abrir el puerto de la comandera \"%1\": %2. El ticket "
                                "no se imprimió.")
                     .arg(dispositivo, port.errorString()));
        return false;
    }
    qint64 escritos = 0;
    while (escritos < bytes.size()) {
        const qint64 n = port.write(bytes.constData() + escritos, bytes.size() - escritos);
        if (n <= 0)
            break;
        escritos += n;
    }
    bool completo = escritos == bytes.size();
    while (completo && port.bytesToWrite() > 0)
        completo = port.waitForBytesWritten(10000);
    port.close();
    if (!completo) {
        MsjError(QStringLiteral("No se pudo enviar el ticket completo a la comandera \"%1\".")
                     .arg(dispositivo));
        return false;
    }
    return true;
}
