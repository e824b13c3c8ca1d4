/*
 * Composes a fixed-width sales ticket from the open voucher data and sends it to a serial printer.
 * The text is built once from the print module's header and line datasets, repeated for the
 * copies, converted to bytes and then written. The voucher's datasets must therefore be open
 * before a print is asked for. Settings are read from the ini on each print, and a failure is
 * shown to the user and returned as false.
 */
#include "printing/comandera.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/importe.h"
#include "foundation/kzini.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/table.h"
#include "platform/textfile.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/llenadocomprobante.h"

#include <QDateTime>
#include <QSerialPort>

namespace {

const QString kSeccion = QStringLiteral("Comandera");
constexpr int kAncho = 40;
const QString kFinLinea = QStringLiteral("\r\n");

// The issuing entity's and branch's data: none while the module has no current row.
QString datoEmisor(const platform::Dataset *ds, const char *columna)
{
    // The three tests run in this order so that a missing or closed dataset is never asked whether
    // it is empty.
    if (!ds || !ds->isActive() || ds->isEmpty())
        return {};
    return TextoCampo(*ds, columna);
}

// Figures as the screen and the layouts write them: amounts with the amount mask, quantities with
// the branch's unit mask ("1.234,50").
QString monto(const TImporte &v)
{
    return FormatearNumero(MascaraDecimales(GetDecimalesImporte()), v);
}

QString unidades(const TImporte &v)
{
    return FormatearNumero(MascaraDecimales(GetDecimalesUnidades()), v);
}

constexpr int kAnchoCodigo = 5, kAnchoCantidad = 8, kAnchoImporte = 11;
// What the other columns leave: 40 - 5 - 8 - 11 = 24, less the blank after the code, gives 23
// characters.
constexpr int kAnchoDescripcion = kAncho - kAnchoCodigo - kAnchoCantidad - kAnchoImporte - 1;

// One row of the item table: code and description are cut to their columns, figures never; a
// figure wider than its column moves both figures to a line of their own below, at the right.
QStringList fila(const QString &codigo, const QString &descripcion, const QString &cantidad,
    const QString &importe)
{
    const QString texto = RellenarDerecha(codigo.left(kAnchoCodigo), kAnchoCodigo)
        + QLatin1Char(' ') + RellenarDerecha(descripcion, kAnchoDescripcion);
    // The comparison is strict so that a blank stays in front of each figure: a quantity may have
    // up to 7 characters and an amount up to 10. "1.234.567,50" has 12, so that row takes two
    // lines.
    if (cantidad.size() < kAnchoCantidad && importe.size() < kAnchoImporte)
        return { texto + cantidad.rightJustified(kAnchoCantidad)
            + importe.rightJustified(kAnchoImporte) };
    return { texto.trimmed(), (cantidad + QLatin1Char(' ') + importe).rightJustified(kAncho) };
}

// "TOTAL : 1.234,50" and the like, at the right.
QString totalizador(const QString &etiqueta, const QString &figura)
{
    // The figure is padded to the amount column first, which keeps the colons of the totals under
    // each other while the figures fit in 11 characters.
    return (etiqueta + QStringLiteral(" : ") + figura.rightJustified(kAnchoImporte))
        .rightJustified(kAncho);
}

} // namespace

QString ArmarTicketComandera()
{
    // Both references need the print module to exist with its queries open, as
    // AbrirCalculoComprobante leaves them.
    const platform::Dataset &c = *DtModComprobantesImpGral->MyQCompCalc;
    platform::Dataset &l = *DtModComprobantesImpGral->MyQCompDetCalc;
    const QString igual(kAncho, QLatin1Char('='));
    QStringList t;
    t << CentrarTexto(datoEmisor(DtMod->MyTEntidades, "NombreFantasia"), kAncho)
      << CentrarTexto(datoEmisor(DtMod->MyTSucursales, "Direccion"), kAncho)
      << CentrarTexto(datoEmisor(DtMod->MyTSucursales, "Telefono"), kAncho) << QString();
    const QDateTime fh = c.fieldByName(QStringLiteral("FECHA_y_Hora")).asDateTime();
    t << QStringLiteral("Fecha : ") + fh.date().toString(QStringLiteral("dd/MM/yy"))
            + QStringLiteral(" Hora : ") + fh.time().toString(QStringLiteral("HH:mm"));
    t << QStringLiteral("Nro.  : ")
            + RellenarIzquierda(TextoCampo(c, "Numero"), 8, QLatin1Char('0'));
    t << igual;
    t << QStringLiteral(" Cli. : ")
            + CodYNomClienteImpreso(TextoCampo(c, "EmpresaNombre"), TextoCampo(c, "CodEmpresa"),
                quint8(TextoCampo(c, "CodCondIVA").toInt()));
    t << QStringLiteral(" Tel. : ") + TextoCampo(c, "TELEFONO");
    t << QStringLiteral(" Dir. : ") + TextoCampo(c, "DIRECCION");
    t << igual
      << fila(QStringLiteral("Cod."), QStringLiteral("Descripcion"), QStringLiteral("Cant."),
             QStringLiteral("Importe"))
      << igual;
    // Starting from the first row makes the ticket independent of where an earlier reader left the
    // lines; the dataset is left at its end.
    for (l.first(); !l.eof(); l.next()) {
        const TImporte cantidad = ImporteCampo(l, "Cantidad");
        // The field is used as a price per unit. The product is rounded half away from zero before
        // it is printed, so each row shows its own rounded amount.
        const TImporte total = cantidad.Por(
            ImporteCampo(l, "TotalImpuestoIncluidoFinal"), TModoRedondeo::MitadAlejandoseDeCero);
        t << fila(TextoCampo(l, "CodigoArticulo"), TextoCampo(l, "Descripcion"), unidades(cantidad),
            monto(total));
    }
    // The total comes from the voucher header and is not a sum of the printed rows, so rounding in
    // the rows cannot change what the customer pays.
    const TImporte total = ImporteCampo(c, "TotalFinal");
    const TImporte efectivo = ImporteCampo(c, "EfectivoRecibido");
    const TImporte vuelto = efectivo - total;
    t << igual << totalizador(QStringLiteral("TOTAL"), monto(total)) << igual;
    t << totalizador(QStringLiteral("PAGA CON"), monto(efectivo))
      << totalizador(QStringLiteral("VUELTO"), monto(vuelto.EsNegativo() ? TImporte() : vuelto));
    t << QString() << QStringLiteral("      *** GRACIAS POR TU COMPRA ***     ");
    // These blank lines are part of the ticket text, so they follow every copy and separate it
    // from the next one.
    for (int i = 0; i < 8; ++i)
        t << QString();
    return t.join(kFinLinea) + kFinLinea;
}

QString DispositivoPuertoComandera(int puerto)
{
    const QString dispositivo = LeerIniTexto(kSeccion, QStringLiteral("Dispositivo"));
    // Device names count from 0 and the setting from 1: port 1 is /dev/ttyS0.
    return dispositivo.isEmpty() ? QStringLiteral("/dev/ttyS") + QString::number(puerto - 1)
                                 : dispositivo;
}

bool ImprimirTicketComandera()
{
    const int puerto = LeerIniInteger(kSeccion, QStringLiteral("COMPort"));
    // Checked before the ticket is built, so a missing setting costs no work and touches no
    // device.
    if (puerto < 1) {
        MsjError(QStringLiteral("No está configurado el puerto de la comandera (\"COMPort\" de la "
                                "sección \"Comandera\"): el ticket no se imprimió."));
        return false;
    }
    // A missing, zero or negative count still prints one copy.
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
    // A write may accept just part of the data, so the loop goes on from the first byte not yet
    // taken. A result of 0 or less ends it and leaves the count short, which is reported below.
    qint64 escritos = 0;
    while (escritos < bytes.size()) {
        const qint64 n = port.write(bytes.constData() + escritos, bytes.size() - escritos);
        if (n <= 0)
            break;
        escritos += n;
    }
    // Accepted bytes may still wait in the port's buffer, so they are drained before the port is
    // closed. The 10 seconds apply to each wait and not to the whole ticket, so a slow printer
    // that keeps taking data does not fail.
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
