/*
 * Carries a new state, annulled or deleted, from a stored voucher into the rows that hang from it,
 * instead of removing them. AnularEliminarComprobante runs the checks and questions first, then
 * opens one unit of work and calls cascada inside it. Each step checked through paso throws when
 * it reports failure, so the unit ends uncommitted and the caller gets false with a message. Order
 * matters within the cascade: steps that find related vouchers through live application rows run
 * before those rows change state. Work belonging to other subsystems goes through the hooks in
 * ServiciosAnulacion.
 */
#include "vouchers/anulacion.h"

#include "articles/stock/lotes.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/escrituracomprobantes.h"

#include <vector>

// The hooks live in one function-local object built on first use, so code that registers a service
// while the program starts does not depend on initialization order. The reference is mutable: a
// hook replaced here changes later annulments for the whole process.
TServiciosAnulacion &ServiciosAnulacion()
{
    static TServiciosAnulacion servicios;
    return servicios;
}

namespace {

// Decides two things: whether the treasury's hook may take over the cascade, and whether a voucher
// that others apply to can be annulled without a supervisor. Adding a type here therefore also
// relaxes that check.
bool esCobroPago(quint8 tipo)
{
    return TiposCobros.contiene(tipo) || TiposPagos.contiene(tipo) || tipo == TipoCmp::Financiacion
        || tipo == TipoCmp::BancoDeposito || tipo == TipoCmp::CajaRetiro
        || tipo == TipoCmp::CajaAporte || tipo == TipoCmp::VentaCheques;
}

// For these types, the vouchers they applied to get their pending quantities back, one by one,
// during the cascade.
bool consumePendientes(quint8 tipo)
{
    return tipo == TipoCmp::DespachoAPlaza || TiposRemitos.contiene(tipo)
        || TiposFacturas.contiene(tipo) || TiposFacturasCompra.contiene(tipo);
}

// Runs a counting query whose only parameter is :id. An id of 0 or a data module that is not ready
// counts as 0, so callers that test for more than zero read it as "none".
qint64 contar(const QStringList &sql, qint32 id)
{
    if (id == 0 || !DtModComprobantesListo())
        return 0;
    auto q = LeerDtMod(sql, QStringLiteral("id"), id);
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

// A step that failed without a server error (which would have been thrown already).
[[noreturn]] void fallo(const QString &paso)
{
    throw platform::DatabaseError(paso, 0, QString());
}

// Turns a false result into an exception, so that cascada stops at that step and nothing after it
// runs. The text names the step for the user and is read as UTF-8 because some names carry
// accents.
void paso(bool ok, const char *que)
{
    if (!ok)
        fallo(QString::fromUtf8(que));
}

// The vouchers this one applied to (commission rows and dead applications aside), by date.
std::vector<qint32> afectados(qint32 id)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_ComprobanteAfectado"),
            QStringLiteral("FROM ComprobantesAfectadosSaldos"),
            QStringLiteral("WHERE (Id_Comprobante = :id)AND(Id_SubComprobante IS NULL)"),
            QStringLiteral("  AND NOT (Estado IN (3, 22))"),
            QStringLiteral("ORDER BY Fecha, Id_CompAfectadosSaldos LIMIT 255;") },
        QStringLiteral("id"), id);
    // The ids are copied out before the caller starts reverting, so the writes do not run in the
    // middle of this read.
    std::vector<qint32> ids;
    for (q->first(); !q->eof(); q->next())
        ids.push_back(qint32(q->field(0).asInteger()));
    return ids;
}

// The deleted number is handed out again when it was the last of its own series.
void retrocederNumerador(qint32 id)
{
    // The row can still be loaded after a deletion, because the cascade only sets its state. A
    // voucher that cannot be loaded or is of an excluded kind leaves the numerator alone, without
    // an error.
    TRComprobante c;
    if (!CargarComprobante(id, c) || TiposCompras.contiene(c.TipoComprobante)
        || TiposSinControlNumero.contiene(c.TipoComprobante) || EsComprobanteElectronico(id))
        return;
    bool esNumero = false;
    // Only a wholly numeric, positive number can go back to the series; text such as "A-12" fails
    // the conversion and ends the function quietly.
    const qint64 nro = c.NroComprobante.trimmed().toLongLong(&esNumero);
    if (!esNumero || nro <= 0)
        return;
    // Only while the numerator still stands right after it: one statement, so a number handed
    // out meanwhile by another workstation is never given twice.
    paso(detail::EscribirComprobantes(
             { QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = :nro"),
                 QStringLiteral("WHERE (Id_PtoVta = :ptovta)AND(Tipo = :tipo)AND"
                                "(ProximoNro = :siguiente);") },
             [&](platform::Query &q) {
                 q.paramByName(QStringLiteral("nro")).setAsInteger(nro);
                 // Deleting number 120 matches only while ProximoNro is 121, and sets it back to
                 // 120. If 121 was already handed out, ProximoNro is 122 and the row is not
                 // matched.
                 q.paramByName(QStringLiteral("siguiente")).setAsInteger(nro + 1);
                 q.paramByName(QStringLiteral("ptovta")).setAsInteger(c.IdPtoVta);
                 q.paramByName(QStringLiteral("tipo")).setAsInteger(c.TipoComprobante);
             }),
        "numerador");
}

// The commissions paid on the voucher itself follow it, with their index copies and ledger rows:
// those it records as its sub-vouchers (a credit note's, one paid by hand from the browser) and
// those that apply to it directly (paid while it was unpaid).
bool anularComisiones(qint32 id, quint8 estado)
{
    // The first half takes commissions recorded as sub-vouchers of this one, the second those
    // whose own row applies to it. UNION drops an id found both ways, and IFNULL makes a row with
    // no state count as live.
    const QString vivas = QStringLiteral(
        "SELECT R.Id_SubComprobante FROM ComprobantesAfectadosSaldos AS R WHERE "
        "(R.Id_Comprobante = :id) AND (R.TipoSub = %1) AND NOT (IFNULL(R.Estado, 0) IN (3, "
        "22)) UNION SELECT R.Id_Comprobante FROM ComprobantesAfectadosSaldos AS R WHERE "
        "(R.Id_ComprobanteAfectado = :id) AND (R.Tipo = %1) AND (R.Id_SubComprobante IS "
        "NULL) AND NOT (IFNULL(R.Estado, 0) IN (3, 22))")
                              .arg(TipoCmp::Comision);
    const auto parametros = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("id")).setAsInteger(id);
        q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
    };
    // The three updates pick their ids from ComprobantesAfectadosSaldos, which none of them
    // writes, so they all reach the same commissions. The && stops at the first one that fails.
    return detail::EscribirComprobantes(
               { QStringLiteral("UPDATE CCEmpre SET Estado = :estado"),
                   QStringLiteral("WHERE Id_SubComprobante IN (") + vivas + QLatin1Char(')') },
               parametros)
        && detail::EscribirComprobantes(
            { QStringLiteral("UPDATE ComprobantesINX SET Estado = :estado"),
                QStringLiteral("WHERE Id_Comp IN (") + vivas + QLatin1Char(')') },
            parametros)
        && detail::EscribirComprobantes(
            { QStringLiteral("UPDATE Facturas SET Estado = :estado"),
                QStringLiteral("WHERE Id_Comprobante IN (") + vivas + QLatin1Char(')') },
            parametros);
}

// Must run inside an open unit of work: a step that fails throws and leaves the earlier ones to be
// rolled back.
void cascada(qint32 id, quint8 tipo, bool anularAfectados, quint8 estado)
{
    TServiciosAnulacion &s = ServiciosAnulacion();
    // A financing is annulled as the cash operation it also is, but its instalments are asked
    // first: they may refuse it.
    if (tipo == TipoCmp::Financiacion)
        paso(s.AnularCuotaFinanciacion(id, estado), "financiación");
    // With a treasury hook provided, it does the whole job and the general steps below are
    // skipped; only the numerator is left to handle. Without one, the voucher falls through to
    // them.
    if (esCobroPago(tipo) && s.AnularCobroPago.isProvided()) {
        paso(s.AnularCobroPago(id, estado), "cobro/pago");
        if (estado == Estados::Eliminado)
            retrocederNumerador(id);
        return;
    }
    if (TiposNotasDebito.contiene(tipo) || TiposNotasDebitoCompra.contiene(tipo))
        paso(s.EliminarDetallePago(id), "detalle de pago");
    // The voucher's own payment detail (a cash sale's "Efectivo"); rows of other vouchers that
    // name it as their means stay theirs.
    paso(AnularFormaPagoDetalle(id, false, estado), "detalle de pago");
    // Before the rows that lead to them change state.
    paso(s.AnularComisionesOperacion(id, estado), "comisiones");
    // Current account: a commission settles as the sub-voucher of the rows.
    paso(detail::AnularFilas(QStringLiteral("CCEmpre"),
             tipo == TipoCmp::Comision ? QStringLiteral("Id_SubComprobante")
                                       : QStringLiteral("Id_Comprobante"),
             id, false, estado),
        "cuenta corriente");
    // Zero is a valid result here; only a negative one counts as failure.
    paso(DevolverStockComprobante(id) >= 0, "stock");
    paso(AnularTasasIVAComprobante(id, false, estado), "IVA");
    paso(AnularOtrosTributosComprobante(id, false, estado), "otros tributos");
    // Given back once, also on the administrator's action over a voucher that applies to
    // others.
    paso(RevertirSaldosAfectados(id), "saldos afectados");
    // Has to come before the applications are annulled, since afectados skips rows already in
    // state 3 or 22.
    if (consumePendientes(tipo))
        for (qint32 afectado : afectados(id))
            paso(RevertirPendientesComprobante(afectado, id), "pendientes");
    Q_UNUSED(anularAfectados);
    RevertirVehiculosComprobante(id, false);
    // Also tied to live application rows: once those are in state 3 or 22, the query would find no
    // commissions to follow.
    paso(anularComisiones(id, estado), "comisiones");
    paso(AnularAfectacionesComprobante(id, false, estado), "afectaciones");
    paso(SetEstadoRenglonesComprobante(id, false, estado), "renglones");
    if (tipo == TipoCmp::Interes)
        paso(s.AnularInteresesComprobante(id, estado), "intereses");
    else if (tipo == TipoCmp::Cuota)
        paso(s.AnularCuotaFinanciacion(id, estado), "financiación");
    else if (tipo == TipoCmp::Proyecto)
        paso(AnularProyectoComprobante(id, false, estado), "proyecto");
    for (const char *tabla : { "CajaGas", "CAJADET", "CAJA" })
        paso(detail::AnularFilas(
                 QString::fromLatin1(tabla), QStringLiteral("Id_Comprobante"), id, false, estado),
            "caja");
    paso(s.AnularExpedicionComprobante(id, estado), "expedición");
    SetEstadoLotesComprobante(id, false, estado);
    // The index copy and the calculation row follow the voucher.
    for (const char *tabla : { "ComprobantesINX", "ComprobantesCalc" })
        paso(detail::AnularFilas(
                 QString::fromLatin1(tabla), QStringLiteral("Id_Comp"), id, false, estado),
            "comprobante");
    // With borrar false this updates the state and writes the user log, without asking again. It
    // catches database errors itself and returns false, which paso turns back into an exception so
    // the unit is not committed.
    paso(BorrarComprobante(id, false, false, estado), "comprobante");
    if (estado == Estados::Eliminado)
        retrocederNumerador(id);
}

} // namespace

// The NULL-safe <=> matters: a row with no Tipo still counts as another voucher's application,
// while a plain = would give NULL and drop it.
bool TieneAfectacionesDeOtros(qint32 id)
{
    // Commission rows are the voucher's own: the annulment undoes them with it.
    return contar({ QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"),
                      QStringLiteral("WHERE (Id_ComprobanteAfectado = :id)"),
                      QStringLiteral("  AND (Id_SubComprobante IS NULL) AND NOT (Tipo <=> %1)")
                          .arg(TipoCmp::Comision),
                      QStringLiteral("  AND NOT (Estado IN (3, 22));") },
               id)
        > 0;
}

// Used only to show a notice before annulling; it does not block the operation.
bool TieneAfectacionesPropias(qint32 id)
{
    return contar({ QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"),
                      QStringLiteral("WHERE (Id_Comprobante = :id)AND(Id_SubComprobante IS NULL)"),
                      QStringLiteral("  AND NOT (Estado IN (3, 22));") },
               id)
        > 0;
}

bool AnularEliminarComprobante(qint32 id, bool preguntar, bool anularAfectados, quint8 estado)
{
    if (id == 0 || !DtModComprobantesListo())
        return false;
    const QString n = GetNombreYNroComprobante(id);
    const QString titulo = QStringLiteral("El Comprobante : ") + n;
    // The hook is asked only when accounting is in use, and a linked entry refuses the operation
    // whoever the user is.
    if (UsaContabilidad() && ServiciosAnulacion().ComprobanteAsentado(id)) {
        MsjInformacion(titulo
            + QStringLiteral(", se encuentra relacionado a un Asiento Contable, elimine este, e "
                             "intentelo nuevamente."));
        return false;
    }
    const quint8 tipo = GetTipoComprobante(id);
    if (TieneAfectacionesDeOtros(id)) {
        if (!esCobroPago(tipo) && !EsSupervisor()) {
            MsjInformacion(titulo
                + QStringLiteral(", se encuentra afectado por otro/s, anule/elimine estos, e "
                                 "intentelo nuevamente."));
            return false;
        }
        // This question is asked even when preguntar is false, so a caller that wants no dialogs
        // can still get one here.
        if (!MsjConfirmacionDefectoNo(
                titulo + QStringLiteral(", se encuentra afectado por otro/s, Continua ?")))
            return false;
    }
    if (preguntar && TieneAfectacionesPropias(id))
        MsjInformacion(titulo + QStringLiteral(", afecta el Estado/Saldo de otros Comprobantes."));
    // Other states go ahead without this confirmation. The default answer is No, so accepting by
    // reflex changes nothing.
    if (preguntar && (estado == Estados::Anulado || estado == Estados::Eliminado)) {
        const bool anular = estado == Estados::Anulado;
        const QString texto = QString(anular ? 15 : 20, u' ')
            + QStringLiteral("Esta operación es IRREVERSIBLE.\nEstá absolutamente SEGURO de ")
            + (anular ? QStringLiteral("Anular") : QStringLiteral("Eliminar"))
            + QStringLiteral(" : ") + n + QStringLiteral(" ?");
        if (!MsjConfirmacionDefectoNo(texto))
            return false;
    }

    QString error;
    bool ok = false;
    try {
        // The unit lives only inside the try block: leaving it without a commit, by exception or
        // otherwise, undoes the cascade before the message below is shown.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        if (unidad.isActive()) {
            cascada(id, tipo, anularAfectados, estado);
            ok = unidad.commit();
        }
        // The error text has to be read here, while the unit still exists; this covers a unit that
        // did not start and a commit that was refused.
        if (!ok)
            error = unidad.errorText();
    } catch (const platform::DatabaseError &e) {
        error = e.message();
    }
    if (!ok) {
        MsjError(QStringLiteral("No se pudo %1 %2; no se modificó nada.\n%3")
                     .arg(estado == Estados::Eliminado ? QStringLiteral("eliminar")
                                                       : QStringLiteral("anular"),
                         n, error));
        return false;
    }
    return true;
}
