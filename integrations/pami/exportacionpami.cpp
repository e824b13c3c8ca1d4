/*
 * Turns one stored voucher into four lists of fixed-width lines, writes them as text files and
 * adds the voucher's PDF beside them. ExportarPami drives it: CargarDatosPami reads the voucher
 * into a TDatosPami, NombreBasePami and ArmarTextosPami work from that struct, and the files are
 * written last. The encoders in the pami namespace give the fields their widths. A line is a plain
 * concatenation of fields, so one field of another width shifts all that follow it.
 */
#include "integrations/pami/exportacionpami.h"

#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/textfile.h"
#include "printing/impresioncomprobante.h"
#include "treasury/divisas.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pami {

namespace {

// The digits of x times 10^decimales, cut; "-" first when negative.
QString digitos(int w, const TImporte &x, int decimales)
{
    // The sign is read from the cut value, not from x, so -0.004 with two decimals is tested as
    // zero.
    const TImporte cortado = x.Redondear(decimales, TModoRedondeo::Truncar);
    QString d = SoloNumeros(cortado.Abs().toString(decimales, TModoRedondeo::Truncar));
    // The sign takes one of the w places: -12.345 with w 15 and two decimals is cut to -12.34 and
    // gives "-00000000001234", while 12.345 gives "000000000001234". Nothing is cut here when the
    // digits exceed w; the field then grows.
    if (cortado.EsNegativo())
        return u'-' + d.rightJustified(w - 1, u'0');
    return d.rightJustified(w, u'0');
}

} // namespace

QString N(int w, const QString &texto)
{
    const QString d = SoloNumeros(texto);
    // With w 0 and truncation on, rightJustified would return an empty string, so that case
    // returns the digits directly.
    return w > 0 ? d.rightJustified(w, u'0', true) : d;
}

QString A(int w, const QString &texto)
{
    // The cut comes after toUpper because upper-casing can lengthen a text ("ß" becomes "SS").
    return texto.toUpper().leftJustified(w, u' ', true);
}

QString I(int w, const TImporte &importe)
{
    return digitos(w, importe, 2);
}

QString R10(const TImporte &tasa)
{
    // A rate of 1 becomes 1.000000 and is written "0001000000".
    return digitos(10, tasa, 6);
}

QString Q12(const TImporte &cantidad)
{
    // A quantity of 2.5 becomes 2.50000 and is written "000000250000".
    return digitos(12, cantidad, 5);
}

QString D8(TDateTime fecha)
{
    const QDate d = FechaAQDate(fecha);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

} // namespace pami

bool CargarDatosPami(qint32 idComprobante, TDatosPami &datos)
{
    // The lines are appended further down, so a reused struct must be emptied first or it would
    // keep those of the previous voucher.
    datos = TDatosPami();
    if (!CargarComprobante(idComprobante, datos.Comp))
        return false;
    const TRComprobante &c = datos.Comp;
    datos.TipoAFIP = GetTipoAFIP(c.TipoComprobante);
    datos.CodigoDivisa = GetCodigoAFIPDivisa(QChar::fromLatin1(c.Divisa));
    datos.CAE = GetCAIEComprobante(idComprobante);
    datos.CAEVto = GetCAIEVtoComprobante(idComprobante);
    datos.CUITEntidad = GetCUITEntidad(GetIdEntidad());
    // Just the number of VAT rows is needed: ArmarTextosPami writes one line with zero amounts for
    // each of them and never looks at their rates.
    auto iva = LeerDtMod({ QStringLiteral("SELECT COUNT(*) AS n FROM ComprobantesTasasIva"),
                             QStringLiteral("WHERE (Id_Comprobante = :id) AND (Estado <> 22)") },
        QStringLiteral("id"), idComprobante);
    datos.FilasIVA = int(EnteroCampo(*iva, "n"));
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Cantidad, Precio, ImporteIVA, DescripcionArticulo"),
            QStringLiteral("FROM Ventas WHERE (Id_Comprobante = :id) AND (Estado <> 22)"),
            QStringLiteral("ORDER BY NroDeRenglon, Id_Venta") },
        QStringLiteral("id"), idComprobante);
    // The order of the query is the order of the detail file, with Id_Venta settling equal line
    // numbers.
    for (q->first(); !q->eof(); q->next())
        datos.Renglones.append({ ImporteCampo(*q, "Cantidad"), ImporteCampo(*q, "Precio"),
            ImporteCampo(*q, "ImporteIVA"), TextoCampo(*q, "DescripcionArticulo") });
    return true;
}

TTextosPami ArmarTextosPami(const TDatosPami &datos)
{
    using namespace pami;
    const TRComprobante &c = datos.Comp;
    // The total is cut to cents once, and a credit note's loses its sign here; the detail amounts
    // further down do not pass through this step.
    TImporte t = c.Total.Redondear(2, TModoRedondeo::Truncar);
    if (TiposNotasCredito.contiene(c.TipoComprobante))
        t = t.Abs();
    const TImporte cero;
    // A run of n zero amounts: ceros(4) is 60 zeros. The detail lines ask for a width of 16
    // instead of 15.
    const auto ceros = [&](int n, int w = 15) { return I(w, cero).repeated(n); };
    const QString divisa = datos.CodigoDivisa.leftJustified(3, u' ', true);
    const QString nro = c.NroComprobante;
    TTextosPami x;
    // CAE goes in exactly as stored, without padding, so its length decides that of the line: the
    // other fields add up to 276 characters, which makes 290 with a CAE of 14.
    x.Cabecera << u'1' + D8(c.Fecha) + N(2, QString::number(datos.TipoAFIP)) + u' '
            + N(4, c.NroPtoVta) + N(8, nro) + N(8, nro) + QStringLiteral("001")
            + N(2, QString::number(c.TipoDoc)) + N(11, c.NroCUIT) + A(30, c.NombreEmpresa)
            + I(15, t) + ceros(4) + I(15, t) + ceros(5) + N(2, QString::number(c.CodCondIva))
            + divisa + R10(c.CotizacionDivisa) + QStringLiteral("1E") + datos.CAE + D8(datos.CAEVto)
            + QString(8, u' ');
    const QDate fecha = FechaAQDate(c.Fecha);
    // The second header line must match the first in length. Its fixed part is 279 characters and
    // the entity's CUIT, taken as bare digits, brings 11 more: 290 again. Each block of 60 zeros
    // stands where four amounts of 15 would go.
    x.Cabecera << u'2'
            + (fecha.isValid() ? fecha.toString(QStringLiteral("yyyyMM"))
                               : QStringLiteral("000000"))
            + QString(13, u' ') + QStringLiteral("00000001") + QString(17, u' ')
            + N(0, datos.CUITEntidad) + QString(22, u' ') + I(15, t) + QString(60, u'0') + I(15, t)
            + QString(60, u'0') + QString(62, u' ');
    x.Ventas << D8(c.Fecha) + N(3, QString::number(datos.TipoAFIP)) + N(5, c.NroPtoVta) + N(20, nro)
            + N(20, nro) + N(2, QString::number(c.TipoDoc)) + QStringLiteral("000000000")
            + N(11, c.NroCUIT) + A(30, c.NombreEmpresa) + I(15, t) + ceros(2) + I(15, t) + ceros(4)
            + divisa + R10(c.CotizacionDivisa) + QStringLiteral("1E") + I(15, cero)
            + QStringLiteral("00000000");
    // Nothing in the line depends on i, so a voucher with three VAT rows gets three equal lines,
    // and one with none leaves the list empty.
    for (int i = 0; i < datos.FilasIVA; ++i)
        x.Alicuotas << N(3, QString::number(datos.TipoAFIP)) + N(5, c.NroPtoVta) + N(20, nro)
                + I(15, cero) + QStringLiteral("0003") + I(15, cero);
    for (const TRenglonPami &r : datos.Renglones) {
        // The unit price goes out with its VAT inside. Precio 100, ImporteIVA 21 and Cantidad 2
        // give 121.00 as the unit ("000000000012100") and 242.00 as the line's amount
        // ("000000000024200").
        const TImporte unitario = r.Precio + r.ImporteIVA;
        x.Detalle << N(2, QString::number(datos.TipoAFIP)) + u' ' + D8(c.Fecha) + N(4, c.NroPtoVta)
                + N(8, nro) + N(8, nro) + Q12(r.Cantidad) + QStringLiteral("07") + I(15, unitario)
                + ceros(2, 16) + I(15, unitario.Por(r.Cantidad, TModoRedondeo::Truncar))
                + QStringLiteral("00000") + QStringLiteral("E ") + A(75, r.Descripcion);
    }
    return x;
}

QString NombreBasePami(const TDatosPami &datos)
{
    using namespace pami;
    // Type 6, point of sale 3 and number 125 end the name in "_06_0003_00000125". The parts are
    // reduced to digits, so the result can serve both as folder and as file prefix.
    return N(0, datos.CUITEntidad) + u'_' + N(2, QString::number(datos.TipoAFIP)) + u'_'
        + N(4, datos.Comp.NroPtoVta) + u'_' + N(8, datos.Comp.NroComprobante);
}

QString CarpetaComprobantesPami()
{
    QString base = DirectorioAplicacion();
    if (!QFileInfo(base).isWritable())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
    // The folder name is appended without a separator, so base has to end in one; the branch above
    // adds its own.
    return QDir::fromNativeSeparators(base) + QStringLiteral("ComprobantesPAMI/");
}

void ExportarPami(qint32 idComprobante)
{
    TDatosPami datos;
    if (!CargarDatosPami(idComprobante, datos)) {
        MsjError(QStringLiteral("No se encontró el comprobante a exportar."));
        return;
    }
    const QString base = NombreBasePami(datos);
    const QString carpeta = CarpetaComprobantesPami() + base;
    if (!QDir().mkpath(carpeta)) {
        MsjError(QStringLiteral("No se pudo crear la carpeta ") + carpeta);
        return;
    }
    const TTextosPami textos = ArmarTextosPami(datos);
    const QString prefijo = carpeta + u'/' + base;
    // The table points into textos, which must therefore outlive both loops below.
    const std::pair<const char *, const QStringList *> archivos[] = {
        { "_CABECERA.txt", &textos.Cabecera },
        { "_VENTAS.txt", &textos.Ventas },
        { "_ALICUOTAS.txt", &textos.Alicuotas },
        { "_DETALLE.txt", &textos.Detalle },
    };
    // The first file that fails ends the export; those already written stay in the folder.
    for (const auto &[sufijo, lineas] : archivos) {
        QString error;
        if (!platform::writeTextFile(prefijo + QLatin1String(sufijo), *lineas, &error)) {
            MsjError(error);
            return;
        }
    }
    // The PDF of an earlier export must not pass for this one's.
    QString pdf = prefijo + QStringLiteral(".pdf");
    QFile::remove(pdf);
    ImprimirComprobanteGuardado(datos.Comp, true, pdf);
    // Success is announced on the evidence of the five files on disk. If one is absent the
    // function ends here without a message of its own.
    for (const auto &[sufijo, lineas] : archivos)
        if (!QFile::exists(prefijo + QLatin1String(sufijo)))
            return;
    if (!QFile::exists(prefijo + QStringLiteral(".pdf")))
        return;
    MsjInformacion(QStringLiteral("La Exportacion del comprobante ") + base
        + QStringLiteral(" se ha realizado correctamente en ") + carpeta + u'/');
}
