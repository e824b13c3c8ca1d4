/*
 * Turns each row of the withholdings listing into one fixed-width line and leaves the writing to
 * the shared line writer. ExportarSicore passes LineaSicore as the callback; it reads the row by
 * column name, decides the codes that depend on refund, salary and voucher type, then appends the
 * fields in order. No state is kept between rows. A field is known by its position alone, so
 * changing one width moves everything after it; the widths add up to 211.
 */
#include "taxbooks/siap/sicore.h"

#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/dataset.h"
#include "taxbooks/archivofiscal.h"
#include "taxbooks/siap/regimenessiap.h"

using namespace archivofiscal;

QString NumeroConceptoSicore(const QString &concepto)
{
    QString d = SoloDigitos(concepto);
    while (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    // A concept without digits, or with zeros alone, ends up empty here and still has to yield a
    // number.
    return d.isEmpty() ? QStringLiteral("0") : d;
}

QString LineaSicore(const TFilaDatos &q)
{
    constexpr auto redondeo = TModoRedondeo::MitadAlejandoseDeCero;
    const QString concepto = q.Texto("Concepto");
    const bool sueldo = concepto.contains(QStringLiteral("Recibo de Sueldo"), Qt::CaseInsensitive);
    const bool devolucion = q.Entero("TribEsDevolucion") != 0;
    const QDate fecha = q.Fecha("Fecha");
    // A salary receipt gets 8 just when it is a refund; otherwise it shares 6 with ordinary
    // payments, though its number still comes from the concept.
    const QString codigo
        = devolucion ? (sueldo ? QStringLiteral("8") : QStringLiteral("3")) : QStringLiteral("6");
    const QString numero
        = devolucion || sueldo ? NumeroConceptoSicore(concepto) : q.Texto("OrdenNroComprobante");
    const QString impuesto = q.Entero("TipoComprobante") == TipoCmp::RetencionIVAPagos
        ? QStringLiteral("767")
        : QStringLiteral("217");
    // 4 + 4 + 6 characters fill the 14 of the field: point of sale 3 and number 125 give
    // 00000003000125.
    const QString certificado = devolucion ? QStringLiteral("0000")
            + Ceros(q.Texto("OrdenNroPtoVta"), 4) + Ceros(q.Texto("OrdenNroComprobante"), 6)
                                           : QString();
    QString l;
    l += Ceros(codigo, 2);
    l += Fecha(fecha, QStringLiteral("dd/MM/yyyy"));
    l += Derecha(numero, 16);
    l += ImporteComa(q.Importe("OrdenTotal"), 16, redondeo, false,
        QStringLiteral("Importe de la orden de pago"));
    l += impuesto;
    l += Ceros(q.Texto("TribCodigoRegimen"), 3);
    l += QLatin1Char('1');
    l += ImporteComa(
        q.Importe("TribBaseImp"), 14, redondeo, false, QStringLiteral("Base de cálculo"));
    l += Fecha(fecha, QStringLiteral("dd/MM/yyyy"));
    l += q.Entero("TribEsInscripto") != 0 ? QStringLiteral("01") : QStringLiteral("02");
    l += QLatin1Char('0');
    l += ImporteComa(q.Importe("Total"), 14, redondeo, true, QStringLiteral("Importe retenido"));
    l += ImporteComa(TImporte(), 6, redondeo, true);
    l += QString(10, QLatin1Char(' '));
    l += Derecha(QString::number(q.Entero("TipoDocEmpresa")), 2);
    l += Izquierda(SoloDigitos(q.Texto("NroCuit")), 20);
    l += Izquierda(certificado, 14, QLatin1Char('0'));
    l += QString(30, QLatin1Char(' '));
    l += QLatin1Char('0');
    l += QString(22, QLatin1Char(' '));
    l += QString(14, QLatin1Char('0'));
    return l;
}

bool ExportarSicore(const platform::Dataset &q, const QString &ruta)
{
    return EscribirArchivoLineas(q, ruta, LineaSicore, true);
}
