#pragma once
// Applications between vouchers (ComprobantesAfectadosSaldos: a receipt pays invoices, a credit
// note is applied to an invoice, an invoice takes in delivery notes) and the means of a
// collection or payment (ComprobantesFormaPagoDetalle): writing them, the questions other
// subsystems ask about them, and the reversal helpers an annulment uses to undo what a voucher
// did. Rows with a sub-voucher are commission rows: reversals and lists leave them out.
//
// Like the line store, writes inside a unit of work let server errors reach the caller (so the
// unit rolls back); outside one they become a false result.

#include "vouchers/registroscomprobantes.h"

#include <vector>

// Means of a collection or payment (rows of ModosPagos).
namespace ModosPago {
constexpr quint8 Efectivo = 1;
constexpr quint8 Cheque = 2;
constexpr quint8 ChequeTerceros = 3;
constexpr quint8 Tarjeta = 4;
constexpr quint8 Transferencia = 5;
constexpr quint8 NotaCredito = 6;
constexpr quint8 SaldoCtaCte = 7;
} // namespace ModosPago

// Records one application; the date and the three types are the stored vouchers'. A missing
// sub-voucher (0) leaves Id_SubComprobante and TipoSub NULL. False when the applying or the
// applied id is 0, or when the server refused it (no message).
bool InsertarComprobanteAfectado(qint32 idComprobante, qint32 idSubComprobante,
    qint32 idComprobanteAfectado, const TImporte &saldoAnt, const TImporte &importeAplicado,
    const TImporte &saldoPos, quint8 estado);
// One application as InsertarComprobanteAfectado takes it.
struct TAfectacion
{
    qint32 IdComprobante = 0, IdSubComprobante = 0, IdComprobanteAfectado = 0;
    TImporte SaldoAnt, ImporteAplicado, SaldoPos;
    quint8 Estado = 0;
};
// Many applications in one statement, each as InsertarComprobanteAfectado records it; false when
// one lacks the applying or the applied id (nothing written) or the server refused them.
bool InsertarComprobantesAfectados(const std::vector<TAfectacion> &afectaciones);
// Records one means of the collection or payment comp; the amount, currency, rate, id, type,
// company and state come from the means voucher. Cash, card and account balance need no means
// voucher of their own; the others do. False for a missing id; a refused insert shows
// "Error al grabar detalle de operación." (outside a unit of work) and gives false.
bool InsertarFormaPagoDetalle(
    const TRComprobante &comp, const TRComprobante &compModoPago, quint8 modoPago);

// ---- Questions (annulled and deleted rows left out) -------------------------------------------

// At least one application of that applying type points to the voucher; false for a 0.
bool EstaAfectadoPorTipo(quint8 tipo, qint32 idAfectado);
int ContarAfectacionesTipo(qint32 idAfectado, quint8 tipo);
// Applications the voucher made to vouchers of that type.
int ContarAfectacionesTipoAfectado(qint32 id, quint8 tipoAfectado);
// The interest voucher (type 57) recorded on an overdue voucher, the oldest when there are
// several; 0 for id 0 or none. An interest voucher is tied to its overdue voucher by its own
// application row (interest vouchers are never saved from the invoicing screen, so they have no
// calculation row to carry the link).
qint32 GetIdComprobanteCalcAfectante(qint32 id);
// "(5,9)": the vouchers of those types that applied to the voucher; false and an empty text when
// none or for an empty set.
bool GetIdsComprobantesAfectantes(qint32 id, const SetOfTipoComprobante &tipos, QString &ids);
// Loads (at most 255) the vouchers the voucher applied to; false when there is none.
bool CargarComprobantesAfectados(qint32 id, TARComprobantes &comps);

// Among the entity's vouchers of those types and states in the date range (of one company when
// not 0), those that made no application (deleted applications aside), as "3,8"; false and an
// empty text when there is none or the set of types is empty.
bool GetIdsComprobantesSinAfectar(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta, QString &ids);

// ---- Reversals --------------------------------------------------------------------------------

// Gives the applied amounts back to the vouchers the voucher applied to (commission rows and
// annulled or deleted applications aside): each gets the sum of its applications back in Saldo
// and becomes 1 "Pago" when the new balance is 0, else 2 "Impago". False for id 0 or an error.
bool RevertirSaldosAfectados(qint32 id);
// Gives back to the origin voucher (an order, quote or delivery note) the quantities that the
// applying voucher's lines took from its lines, and recomputes the states of its lines and of
// the origin. True when nothing applies; false when either id is 0 or on an error.
bool RevertirPendientesComprobante(qint32 idOrigen, qint32 idAplicante);
// Deletes (borrar) or re-states the voucher's rows of each companion table. Other taxes are
// keyed by the certificate for retention certificates of payments. False for id 0 (the
// applications: nothing for an id of 0 or less) or an error.
bool AnularAfectacionesComprobante(qint32 id, bool borrar, quint8 estado);
bool AnularFormaPagoDetalle(qint32 id, bool borrar, quint8 estado);
bool AnularOtrosTributosComprobante(qint32 id, bool borrar, quint8 estado);
bool AnularTasasIVAComprobante(qint32 id, bool borrar, quint8 estado);
bool AnularProyectoComprobante(qint32 id, bool borrar, quint8 estado);
// Puts the vehicles of an annulled invoice or delivery note back (Disponible, No Asignado,
// Transferido or 0 by type) and deletes or marks deleted its vehicle rows. False for id 0,
// without the vehicle option, or on an error; true for other types (nothing to do).
bool RevertirVehiculosComprobante(qint32 id, bool borrar);

// ---- Pending quantities of orders, quotes and work orders ----------------------------------

// Sets the line's pending quantity (cut to 2 decimals) in its calculation row, then the states:
// each calculation row of the voucher 42 when nothing is pending, else 8; each line the state of
// its row; the voucher 42 when no row is pending, else 8. One unit of work.
bool CambiarPendienteRenglon(qint32 idComprobante, qint32 idVenta, const TImporte &pendiente);
