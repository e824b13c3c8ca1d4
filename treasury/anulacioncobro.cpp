/*
 * Takes a stored operation voucher to a final state together with the rows that hang from it.
 * AnularCobroPago checks the arguments and runs anular inside a unit of work. anular reads the
 * voucher type, follows the payment detail to the cheques and sub-vouchers, then re-states the
 * remaining tables by voucher id and leaves the voucher itself for last. Helpers that answer false
 * go through paso, which throws, so a failed step leaves the unit by exception instead of letting
 * later steps run.
 */
#include "treasury/anulacioncobro.h"

#include "accounts/comisiones.h"
#include "accounts/ctacte.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/unidadleida.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "treasury/caja.h"
#include "treasury/cheques.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <vector>

namespace {

// Turns a false answer into an EKzError. The text in que completes the sentence, so "la caja"
// gives "No se pudo anular la caja de la operación."
void paso(bool ok, const char *que)
{
    if (!ok)
        throw EKzError(QStringLiteral("No se pudo anular ") + QString::fromUtf8(que)
            + QStringLiteral(" de la operación."));
}

// One payment-detail row. What medio identifies depends on modo: a cheque for the two cheque
// modes, a voucher for the modes that reach the default branch of deshacerDetalle.
struct TDetalle
{
    quint8 modo = 0;
    qint64 medio = 0;
};

std::vector<TDetalle> detalle(qint32 id)
{
    // Rows already in state 3 or 22 are left out, so their cheques and sub-vouchers are not undone
    // twice. IFNULL keeps rows with a null state, which the negated IN would otherwise drop.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT ModoPago, Id_ComprobanteModoPago FROM "
                         "ComprobantesFormaPagoDetalle"),
            QStringLiteral("WHERE (Id_Comprobante = :id) AND NOT (IFNULL(Estado, 0) IN (3, 22))") },
        QStringLiteral("id"), id);
    // The rows are copied out first, so the statements run for each one do not depend on an open
    // result.
    std::vector<TDetalle> filas;
    for (; !q->eof(); q->next())
        filas.push_back(
            { quint8(EnteroCampo(*q, "ModoPago")), EnteroCampo(*q, "Id_ComprobanteModoPago") });
    return filas;
}

// A portfolio cheque the operation delivered goes back to the portfolio with no delivery data.
void devolverACartera(qint64 idCheque)
{
    // The whole record is loaded so that the fields not cleared below reach ActualizarCheque with
    // their stored values.
    TRCheque ch;
    paso(CargarCheque(ch, idCheque), "un cheque entregado");
    ch.IdComprobanteEgreso = 0;
    ch.CompEgresoTipo = 0;
    ch.CompEgresoSuc.clear();
    ch.CompEgresoNro.clear();
    ch.IdEntregadoA = 0;
    ch.CodigoEntregadoA.clear();
    ch.EntregadoA.clear();
    ch.FechaEgreso = 0;
    ch.ResponsableEgreso.clear();
    ch.EnCartera = true;
    paso(ActualizarCheque(ch), "un cheque entregado");
}

// What each payment-detail row points to.
void deshacerDetalle(qint32 id, quint8 tipo, quint8 estado)
{
    // Decides the direction of a third-party cheque: a receipt or collection took it in, so it is
    // annulled; any other type handed it over, so it returns to the portfolio.
    const bool recibo = TiposRecibos.contiene(tipo) || tipo == TipoCmp::Cobro;
    for (const TDetalle &d : detalle(id)) {
        switch (d.modo) {
        case ModosPago::Cheque:
            // Received with a receipt, or drawn by the firm on a payment, deposit or sale.
            paso(AnularCheque(d.medio, false, false, estado), "un cheque");
            break;
        case ModosPago::ChequeTerceros:
            if (recibo)
                paso(AnularCheque(d.medio, false, false, estado), "un cheque");
            else
                devolverACartera(d.medio);
            break;
        // The row's id is not followed for these modes; anular handles their relations, ledger and
        // cash rows by the operation's own id.
        case ModosPago::NotaCredito:
        case ModosPago::SaldoCtaCte:
        case ModosPago::Efectivo:
            break;
        default:
            // Here medio is a voucher id, and 0 means the row has no sub-voucher to annul.
            if (d.medio > 0) {
                paso(BorrarComprobante(qint32(d.medio), false, false, estado),
                    "un comprobante de la operación");
                EjecutarEnUnidad({ QStringLiteral("UPDATE ComprobantesINX SET Estado = :e "
                                                  "WHERE Id_Comp = :id") },
                    [&](platform::Query &q) {
                        EnteroParam(q.paramByName(QStringLiteral("e")), estado);
                        EnteroParam(q.paramByName(QStringLiteral("id")), d.medio);
                    });
            }
        }
    }
}

void anular(qint32 id, quint8 estado)
{
    const quint8 tipo = quint8(GetTipoComprobante(id));
    paso(AnularOtrosTributosComprobante(id, false, estado), "las retenciones");
    // Must come before the payment detail is re-stated: detalle skips rows in state 3 or 22, so
    // afterwards it would find no cheques or sub-vouchers.
    deshacerDetalle(id, tipo, estado);
    paso(AnularFormaPagoDetalle(id, false, estado), "el detalle de pago");
    AnularComisionesOperacion(id, estado);
    paso(RevertirSaldosAfectados(id), "los saldos de los comprobantes cancelados");
    paso(AnularAfectacionesComprobante(id, false, estado), "las relaciones");
    paso(AnularCtaCteXComprobante(id, false, estado), "la cuenta corriente");
    // With borrar false the three cash steps update Estado and keep the rows; they join the unit
    // already open.
    paso(AnularCajaGasXComprobante(id, false, estado), "la caja");
    paso(AnularCajaDetXComprobante(id, false, estado), "la caja");
    paso(AnularCajaXComprobante(id, false, estado), "la caja");
    paso(AnularTasasIVAComprobante(id, false, estado), "el IVA");
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ComprobantesINX SET Estado = :e WHERE Id_Comp = :id") },
        [&](platform::Query &q) {
            EnteroParam(q.paramByName(QStringLiteral("e")), estado);
            EnteroParam(q.paramByName(QStringLiteral("id")), id);
        });
    paso(BorrarComprobante(id, false, false, estado), "el comprobante");
}

} // namespace

bool AnularCobroPago(qint32 id, quint8 estado)
{
    // Rejected before any unit opens: id 0 or a state such as 20 gives false without touching the
    // database.
    if (id <= 0 || !(estado == Estados::Anulado || estado == 21 || estado == Estados::Eliminado))
        return false;
    return EjecutarEnUnidadLeida([&] { anular(id, estado); },
        QStringLiteral("No se pudo anular la operación; no se cambió nada."));
}
