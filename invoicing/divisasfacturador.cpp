/*
 * Settles a voucher's currency, its rate and the branch's equivalent currency, in the edit's
 * fields and in the draft's header row. AsignarDivisas starts from the branch's defaults, may ask
 * the user, then posts the header and signals that the start data changed; CambiarCotizacionEq
 * applies a rate typed later. Both work on the header query, so the draft must exist before they
 * are called.
 */
#include "invoicing/divisasfacturador.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/datossesionfacturador.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/interfacesfacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace {

// Blank text gives a null QChar, which the callers test with isNull; " U" gives 'U'.
QChar letraDe(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QChar() : t.at(0);
}

void editar(platform::Query &q)
{
    if (!q.isEditing())
        q.edit();
}

} // namespace

QString FormatoImporteDivisa(QChar divisa)
{
    return ServiciosFacturador().GetNombreAbrDivisa(divisa) + QStringLiteral(" #,##0.00");
}

void AsignarDivisas(TEdicionComprobante &frm)
{
    TServiciosFacturador &i = ServiciosFacturador();
    platform::Query &cab = *frm.MyQCompTMP();
    const QChar moneda = letraDe(ColumnaSucursal("Moneda").toString());
    // A branch with no currency falls back to 'P'.
    frm.DivisaAlFact = moneda.isNull() ? QLatin1Char('P') : moneda;
    frm.DivisaEq = i.GetMonedaEqSucursal();
    frm.CotizacionDivisaEq = i.GetValorDivisa(frm.DivisaEq);

    bool eligio = false;
    const int tipo = int(cab.fieldByName(QStringLiteral("Tipo")).asInteger());
    if (!frm.EsMovIntStk
        && (tipo == TipoCmp::OrdenCompra || tipo == TipoCmp::Invoice
            || OpcionSucursal("PreguntaDivisaAlFactura"))) {
        QChar elegida;
        // Cancelling, or accepting without a letter, keeps the branch's currency set above.
        if (i.MostrarDivisas(elegida) == QMessageBox::Ok && !elegida.isNull()) {
            frm.DivisaAlFact = elegida;
            frm.DivisaEq = i.GetMonedaEqSucursal();
            frm.CotizacionDivisaEq = i.GetValorDivisa(elegida);
            eligio = true;
        }
    }

    const QChar delBorrador
        = letraDe(cab.fieldByName(QStringLiteral("DivisaComprobante")).asString());
    if (frm.TipoFacturador == TFacturador::TFDespachoAPlaza && !delBorrador.isNull()) {
        // A dispatch copied with its currency keeps it and its rates.
        frm.DivisaAlFact = delBorrador;
        // Only the edit changes here: returning before the post leaves the header's currency and
        // rate columns as they were copied.
        frm.FormatoTotal = i.GetNombreAbrDivisa(delBorrador) + QStringLiteral(" 0.00");
        emit frm.DatosInicioCambiados();
        return;
    }

    editar(cab);
    cab.fieldByName(QStringLiteral("DivisaComprobante")).setAsString(QString(frm.DivisaAlFact));
    FijarImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante")),
        i.GetValorDivisa(frm.DivisaAlFact));
    // A null QChar would become a one-character string, so a missing equivalent currency is
    // written as empty text.
    cab.fieldByName(QStringLiteral("DivisaEq"))
        .setAsString(frm.DivisaEq.isNull() ? QString() : QString(frm.DivisaEq));
    FijarImporteCampo(
        cab.fieldByName(QStringLiteral("CotizacionDivisaEQ")), frm.CotizacionDivisaEq);
    cab.post();

    // True only when the user picked the currency and it is the equivalent one; a default that
    // happens to match does not count.
    frm.MuestraMonedaEq = eligio && frm.DivisaAlFact == frm.DivisaEq;
    frm.FormatoTotal = FormatoImporteDivisa(frm.DivisaAlFact);
    emit frm.DatosInicioCambiados();
}

void CambiarCotizacionEq(TEdicionComprobante &frm, const TImporte &cotizacion)
{
    // The typed rate goes to the edit and to the header's CotizacionDivisaComprobante, posted at
    // once; no signal is emitted.
    frm.CotizacionDivisaEq = cotizacion;
    platform::Query &cab = *frm.MyQCompTMP();
    editar(cab);
    FijarImporteCampo(cab.fieldByName(QStringLiteral("CotizacionDivisaComprobante")), cotizacion);
    cab.post();
}
