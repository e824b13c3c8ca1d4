/*
 * Turns one stored voucher into a journal entry and keeps that entry's links and concept in step
 * with the voucher. Both booking routes check that the voucher can be booked and have armarAsiento
 * fill the entry and its id list. Then they part: the interactive one hands the entry to
 * IngresarAsientoPropuesto, while the one inside a save stores a balanced entry at once and
 * returns any work for the user as a callback. The other two functions act on links already
 * stored, adding a receipt to a sale's entry or renaming a concept.
 */
#include "accounting/asientocomprobante.h"

#include "accounting/asientosauto.h"
#include "accounting/dtmodcontab.h"
#include "accounting/pantalla/frmcontabasientos.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// The concept of a voucher's entry: its abbreviated type name and legal number.
QString conceptoComprobante(int tipo, const QString &nroPtoVta, const QString &nro)
{
    // SeguirNroComprobanteEnAsientos rebuilds this text to find stored concepts, so a change of
    // format here stops it from matching entries already booked. The stores pass the same limit of
    // 120 for Concepto.
    return (
        GetNombreAbrevComprobante(tipo) + QLatin1Char(' ') + NroLegalComprobante(nroPtoVta, nro))
        .left(120);
}

// The voucher's entry as its builder makes it, the vouchers it books in ids; false with the
// builder's message.
bool armarAsiento(const TRComprobante &comp, TTipoAsientoAuto tipo, const SetOfTipoComprobante &so,
    TAsientoConDetalle &asiento, QString &ids, QString &mError)
{
    // The builders append after the lines they find, so the entry has to start empty.
    asiento = TAsientoConDetalle();
    asiento.A.Fecha = comp.Fecha;
    asiento.A.Concepto
        = conceptoComprobante(comp.TipoComprobante, comp.NroPtoVta, comp.NroComprobante);
    // The builder may extend this list: for a cash sale it adds the receipt that settled it, so
    // "120" can come back as "120,135". Store with ids, not with comp.IdComprobante, or the
    // receipt stays unlinked.
    ids = QString::number(comp.IdComprobante);
    // The false asks for groups by article, tax, company or payment mode instead of by account.
    return tipo == TTipoAsientoAuto::Ventas || tipo == TTipoAsientoAuto::Compras
        ? ArmaAsientoCompraVentas(tipo, false, ids, so, asiento, mError)
        : ArmaAsientoCobrosPagos(tipo, false, ids, asiento, mError);
}

// An annulled or deleted voucher moved nothing: there is nothing to book.
bool sinMovimiento(quint8 estado)
{
    return estado == Estados::Anulado || estado == Estados::AnuladoPend
        || estado == Estados::AnuladoProd || estado == Estados::Eliminado;
}

QString imposible(const QString &mError)
{
    return QStringLiteral("Imposible generar Asiento : ") + mError;
}

} // namespace

bool GenerarAsientoComprobante(const TRComprobante &comp)
{
    if (comp.IdComprobante == 0 || !AbrirContabDatos())
        return false;
    const QString nombre = GetNombreAbrevYNroComprobante(comp.IdComprobante);
    if (ComprobanteAsentado(comp.IdComprobante)) {
        MsjError(QStringLiteral("El comprobante ") + nombre
            + QStringLiteral(", ya se encuentra asentado."));
        return false;
    }
    // The state is looked up by id here; AsentarComprobanteEnUnidad goes by the one in comp.
    if (sinMovimiento(quint8(GetEstadoComprobante(comp.IdComprobante)))) {
        MsjError(QStringLiteral("El comprobante ") + nombre
            + QStringLiteral(", no se encuentra activo: no genera Asiento."));
        return false;
    }
    TTipoAsientoAuto tipo;
    SetOfTipoComprobante so;
    if (!TipoAsientoDeComprobante(comp.TipoComprobante, tipo, so)) {
        MsjError(QStringLiteral("El comprobante ") + nombre
            + QStringLiteral(", no genera Asientos Contables."));
        return false;
    }
    TAsientoConDetalle asiento;
    QString ids;
    QString mError;
    if (!armarAsiento(comp, tipo, so, asiento, ids, mError)) {
        MsjError(imposible(mError));
        return false;
    }
    asiento.A.IdEjercicio = IdEjercicioActivo();
    qint64 idAsiento = 0;
    // An Ok that brings no entry id does not count as booked.
    return IngresarAsientoPropuesto(asiento, ids, idAsiento) == QMessageBox::Ok && idAsiento != 0;
}

// An empty result means either booked or skipped; the caller cannot tell which from it.
TTrasConfirmar AsentarComprobanteEnUnidad(const TRComprobante &comp)
{
    TTipoAsientoAuto tipo;
    SetOfTipoComprobante so;
    // A voucher stored annulled is not booked; a type without an entry is skipped.
    if (comp.IdComprobante == 0 || sinMovimiento(comp.Estado)
        || !TipoAsientoDeComprobante(comp.TipoComprobante, tipo, so))
        return {};
    TAsientoConDetalle asiento;
    QString ids;
    QString mError;
    // A builder's refusal does not throw, so the voucher's save goes on without an entry. The text
    // is captured by value because the callback outlives this call.
    if (!armarAsiento(comp, tipo, so, asiento, ids, mError))
        return [texto = imposible(mError)] { MsjError(texto); };
    // Must come before the store, which does not check the balance itself. A debit of 100.00
    // against a credit of 99.99 ends in the editor, and so does an entry without lines.
    if (!asiento.Balanceado())
        return [asiento, ids] {
            qint64 idAsiento = 0;
            IngresarAsientoPropuesto(asiento, ids, idAsiento);
        };
    TResultadoAsiento r;
    try {
        r = GrabarAsientoNuevo(asiento, ids);
    } catch (const EKzError &e) {
        throw platform::DatabaseError(e.mensaje());
    }
    // Some refusals come back as a result instead of an exception; without this throw the voucher
    // would be saved unbooked and nobody told.
    if (!r.Ok)
        throw platform::DatabaseError(r.Mensaje);
    return {};
}

void RelacionarReciboConAsientoVenta(qint32 idRecibo, qint32 idVenta)
{
    if (idRecibo == 0 || idVenta == 0)
        return;
    // The sale's link is held until the unit ends: its entry cannot be deleted meanwhile.
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_Asiento FROM ContabRAsientosComprobantes"),
                           QStringLiteral("WHERE (Id_Comp = :id)AND(Estado = 20)"),
                           QStringLiteral("LIMIT 1 LOCK IN SHARE MODE") },
        QStringLiteral("id"), idVenta);
    if (q->isEmpty())
        return;
    try {
        RelacionarAsientoComprobantes(EnteroCampo(*q, "Id_Asiento"), QString::number(idRecibo));
    } catch (const EKzError &e) {
        throw platform::DatabaseError(e.mensaje());
    }
}

// The old name is built from the number Facturas still holds. Called after the renumbering, old
// and new would be equal and the stored concept would keep the former number.
void SeguirNroComprobanteEnAsientos(
    platform::Connection *c, qint32 idComprobante, const QString &nro)
{
    platform::Query q(c);
    q.setSql({ QStringLiteral("SELECT F.TipoComprobante, F.NroPtoVta, F.NroComprobante"),
        QStringLiteral("FROM ContabRAsientosComprobantes AS R"),
        QStringLiteral("  JOIN Facturas AS F ON F.Id_Comprobante = R.Id_Comp"),
        QStringLiteral("WHERE (R.Id_Comp = :id)AND(R.Estado = 20) LIMIT 1") });
    q.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
    q.open();
    if (q.isEmpty())
        return;
    const int tipo = int(EnteroCampo(q, "TipoComprobante"));
    const QString nroPtoVta = TextoCampo(q, "NroPtoVta");
    const QString viejo = conceptoComprobante(tipo, nroPtoVta, TextoCampo(q, "NroComprobante"));
    const QString nuevo = conceptoComprobante(tipo, nroPtoVta, nro);
    // The editor's proposal adds " de " and the company to that name: the rest stays.
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE ContabAsientos AS A"),
            QStringLiteral(
                "  JOIN ContabRAsientosComprobantes AS R ON R.Id_Asiento = A.Id_Asiento"),
            QStringLiteral("SET A.Concepto = LEFT(CONCAT(:nuevo, SUBSTRING(A.Concepto, "
                           "CHAR_LENGTH(:viejo) + 1)), 120)"),
            QStringLiteral("WHERE (R.Id_Comp = :id)AND(R.Estado = 20)AND((A.Concepto = :viejo)"),
            QStringLiteral(
                "  OR (LEFT(A.Concepto, CHAR_LENGTH(:viejo) + 1) = CONCAT(:viejo, ' ')))") },
        [&](platform::Query &u) {
            // With an old name of 12 characters, SUBSTRING keeps the concept from character 13 on.
            // The WHERE takes the bare name or the name followed by a space, so a number ending in
            // 5 does not match one ending in 50, and a concept that starts otherwise is left
            // alone.
            u.paramByName(QStringLiteral("nuevo")).setAsString(nuevo);
            u.paramByName(QStringLiteral("viejo")).setAsString(viejo);
            u.paramByName(QStringLiteral("id")).setAsInteger(idComprobante);
        });
}
