/*
 * Stores an edited draft over its voucher and then reprints it. GrabarEdicionComprobante loads the
 * stored voucher, lays the draft's header over it, restores the fields an edit may not change and
 * hands the result to escribir. That function takes the row locks, tests whether the voucher may
 * still be changed, and only then writes, all in one unit of work. A TFallaEdicion or a
 * DatabaseError leaves the unit uncommitted, and the user is told after it has ended, so no
 * message box waits while rows are locked.
 */
#include "invoicing/edicionfacturador.h"

#include "foundation/dtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/confirmacioncomprobante.h"
#include "invoicing/depuracionrenglones.h"
#include "invoicing/edicioncomprobante.h"
#include "invoicing/grabacionfacturador.h"
#include "invoicing/pasosgrabacion.h"
#include "invoicing/registrocomprobantetmp.h"
#include "invoicing/stockfacturador.h"
#include "invoicing/tablascalc.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/afectaciones.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/tiposcomprobantes.h"

#include <QTimer>
#include <memory>
#include <optional>
#include <span>

namespace {

// Copies the named members of a record from another of its kind.
template <class R, class... M> void conservar(R &destino, const R &origen, M R::*...miembros)
{
    ((destino.*miembros = origen.*miembros), ...);
}

// Why the unit was undone, told once it is.
enum class TFallaEdicion { Ninguna, Borrador, Comprobante, Anulado, Entregado, Renglones };

// The id is used only for the texts that name the voucher. Ninguna gives an empty string.
QString mensajeFalla(TFallaEdicion falla, qint32 id)
{
    const QString nada = QStringLiteral(": no se guardaron los cambios.");
    switch (falla) {
    case TFallaEdicion::Borrador:
        return MensajeComprobanteTmpPerdido();
    case TFallaEdicion::Comprobante:
        return QStringLiteral("El comprobante que se editaba ya no existe") + nada;
    case TFallaEdicion::Anulado:
        return QStringLiteral("El ") + GetNombreYNroComprobante(id)
            + QStringLiteral(" fue anulado o eliminado mientras se editaba") + nada;
    case TFallaEdicion::Entregado:
        return QStringLiteral("Se entregaron o facturaron renglones del ")
            + GetNombreYNroComprobante(id)
            + QStringLiteral(" desde otro puesto mientras se editaba") + nada
            + QStringLiteral(" Cierre la edición y vuelva a abrirlo.");
    case TFallaEdicion::Renglones:
        return QStringLiteral("Error al grabar el detalle del Comprobante") + nada;
    case TFallaEdicion::Ninguna:
        break;
    }
    return {};
}

// Binds a parameter only when its marker appears in the SQL, so callers can pass both ids whatever
// the statement uses. The test is by text: a marker such as ":compra" would also match ":comp", so
// new parameters need names that start differently.
std::unique_ptr<platform::Query> consulta(const QStringList &sql, qint32 idComp, qint64 idTmp)
{
    auto q = ConsultaDtMod(sql);
    const QString texto = sql.join(u' ');
    if (texto.contains(QLatin1String(":comp")))
        q->paramByName(QStringLiteral("comp")).setAsInteger(idComp);
    if (texto.contains(QLatin1String(":tmp")))
        q->paramByName(QStringLiteral("tmp")).setAsInteger(idTmp);
    return q;
}

// The voucher's companion lines and its row, locked until the unit ends (in the order a delivery
// takes them): a delivery from another workstation waits for the edit, and then adds to what the
// edit wrote. The voucher's state, or nothing when the row is gone.
std::optional<quint8> bloquearComprobante(qint32 idComp, qint64 idTmp)
{
    // The rows are not read: opening the query is what takes the locks. Locking the header first
    // could leave an edit and a delivery each waiting for the other.
    consulta({ QStringLiteral("SELECT Id_CompDetalleCalc FROM CompDetallesCalc"),
                 QStringLiteral("WHERE (Id_Comp = :comp) FOR UPDATE") },
        idComp, idTmp)
        ->open();
    auto cab = consulta({ QStringLiteral("SELECT Estado FROM Facturas"),
                            QStringLiteral("WHERE (Id_Comprobante = :comp) FOR UPDATE") },
        idComp, idTmp);
    cab->open();
    // A missing row must stay distinct from a state of 0, hence the optional.
    if (cab->isEmpty())
        return std::nullopt;
    return quint8(cab->fieldByName(QStringLiteral("Estado")).asInteger());
}

// A line the draft carries whose delivered quantity changed since the edit began: what the draft
// would write back over it is stale.
bool entregadoCambio(qint32 idComp, qint64 idTmp)
{
    // IFNULL makes NULL and 0 the same quantity, and lets a change from NULL to 3 be seen, which a
    // plain comparison with NULL would miss. Stored 3 against 0 in the draft counts one change and
    // stops the save. Lines added in the draft have no companion row to join, so they do not
    // count.
    auto q = consulta({ QStringLiteral("SELECT COUNT(*) AS Cambios"),
                          QStringLiteral("FROM TMP_ComprobanteDetalle, CompDetallesCalc"),
                          QStringLiteral("WHERE (TMP_ComprobanteDetalle.Id_TmpComp = :tmp)"
                                         "AND(CompDetallesCalc.Id_Comp = :comp)"
                                         "AND(CompDetallesCalc.Id_CompDetalleCalc = "
                                         "TMP_ComprobanteDetalle.Id_CompDetalleCalc)"
                                         "AND NOT(IFNULL(CompDetallesCalc.ENTREGADO, 0) = "
                                         "IFNULL(TMP_ComprobanteDetalle.ENTREGADO, 0))") },
        idComp, idTmp);
    q->open();
    return q->fieldByName(QStringLiteral("Cambios")).asInteger() != 0;
}

// Companion lines of stored lines the edit removed: deleted, with nothing left to deliver, so
// that no later voucher copies them and the voucher's pending state ignores them. Runs before
// the companion lines of the added lines exist.
void anularComplementosQuitados(qint32 idComp, qint64 idTmp)
{
    // The IS NOT NULL filter is essential: a single NULL in the list would make NOT IN true for no
    // row, and the removed lines would stay pending. If the draft keeps none of the stored lines,
    // the list is empty and all the voucher's companion lines are annulled.
    consulta({ QStringLiteral("UPDATE CompDetallesCalc SET Estado = 22, Pendiente = 0"),
                 QStringLiteral("WHERE (Id_Comp = :comp)AND NOT(Estado = 22)"),
                 QStringLiteral("  AND Id_CompDetalleCalc NOT IN (SELECT Id_CompDetalleCalc"),
                 QStringLiteral("    FROM TMP_ComprobanteDetalle WHERE (Id_TmpComp = :tmp)"
                                "AND(Id_CompDetalleCalc IS NOT NULL))") },
        idComp, idTmp)
        ->execSql();
}

// Each return before the commit undoes the whole unit, whatever was written by then. Refusals the
// user can understand come back as a TFallaEdicion; failing to start or commit is thrown with the
// database's own text.
TFallaEdicion escribir(TEdicionComprobante &ed, TRComprobante &comp)
{
    const qint32 id = comp.IdComprobante;
    const qint64 tmp = ed.IdCompTmp();
    // With read committed, a query run after waiting for a lock sees what the other workstation
    // has just committed. An older snapshot could hide a delivery from entregadoCambio.
    platform::UnitOfWork unidad(
        DtMod->MyConnection->sqlDatabase(), {}, platform::UnitOfWork::Isolation::ReadCommitted);
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
    if (!RetenerBorradorFacturador(tmp))
        return TFallaEdicion::Borrador;
    const std::optional<quint8> estado = bloquearComprobante(id, tmp);
    if (!estado)
        return TFallaEdicion::Comprobante;
    if (*estado == Estados::Anulado || *estado == Estados::Eliminado)
        return TFallaEdicion::Anulado;
    // Must follow the locks: a delivery that got in first is already committed and visible here,
    // and a later one waits for the commit.
    if (entregadoCambio(id, tmp))
        return TFallaEdicion::Entregado;

    // The index copy carries the amounts too: it is rewritten with the header.
    detail::ActualizarCabeceraEn(DtMod->MyConnection, comp);

    QVector<TRCompDetalle> renglones = ArmarRenglonesDesdeTmp(ed, comp);
    // Goes by voucher id, so it has to run before the insert; afterwards it would mark the new
    // lines as deleted too.
    if (!SetEstadoRenglonesComprobante(id, false, Estados::Eliminado))
        return TFallaEdicion::Renglones;
    if (!InsertarRenglon(renglones))
        return TFallaEdicion::Renglones;
    ActualizarIdsRenglonesTmp(
        ed, std::span<const TRCompDetalle>(renglones.constData(), size_t(renglones.size())));

    // The same order as for the lines: earlier tax rows are annulled before the new ones are
    // stored under the same voucher id.
    if (!AnularOtrosTributosComprobante(id, false, Estados::Eliminado)
        || !AnularTasasIVAComprobante(id, false, Estados::Eliminado))
        return TFallaEdicion::Renglones;
    GrabarTasasIVAComprobante(ed, comp);
    GrabarOtrosTributosComprobante(ed, comp);

    anularComplementosQuitados(id, tmp);
    ActualizarTablasCalc(comp, tmp);

    if (!unidad.commit())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode());
    return TFallaEdicion::Ninguna;
}

// Runs after the commit, so a failed print cannot undo the edit: the error is reported as such and
// the save still counts as done. Catching it between the two signals lets the window resume after
// a database error.
void reimprimir(TEdicionComprobante &ed, const TRComprobante &comp)
{
    if (!TiposImprimibles.contiene(comp.TipoComprobante))
        return;
    emit ed.PausaDeVentana(true);
    try {
        ServiciosGrabacionFacturador().ImprimirComprobanteFacturador(
            comp, comp.EsFE, ed.EsConcepto);
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("Los cambios del ") + GetNombreYNroComprobante(comp.IdComprobante)
            + QStringLiteral(" quedaron guardados, pero falló la impresión: ") + e.message());
    }
    emit ed.PausaDeVentana(false);
}

} // namespace

// Needs IdCompEdit other than 0, the id of the voucher to write over. The variable comp starts as
// the stored row, so whatever the draft does not supply keeps its stored value.
bool GrabarEdicionComprobante(TEdicionComprobante &ed)
{
    if (ed.IdCompEdit == 0 || !DtModComprobantesListo())
        return false;
    if (!ed.VerificarComprobanteTmp())
        return false;
    TRComprobante comp;
    if (!CargarComprobante(ed.IdCompEdit, comp)) {
        MsjError(mensajeFalla(TFallaEdicion::Comprobante, ed.IdCompEdit));
        return false;
    }
    // What an edit never changes, whatever the draft's header shows.
    const TRComprobante guardado = comp;

    try {
        DepurarRenglonesTmp(ed);
        if (!ConfirmarNotaComprobante(ed))
            return false;
        if (!ArmarComprobanteDesdeTmp(ed, comp)) {
            MsjError(MensajeComprobanteTmpPerdido());
            return false;
        }
        // Must come after the draft is laid over comp and before escribir, which locks and
        // replaces rows by comp.IdComprobante. Any further field that an edit must leave alone
        // belongs in this list.
        conservar(comp, guardado, &TRComprobante::IdComprobante, &TRComprobante::TipoComprobante,
            &TRComprobante::IdPtoVta, &TRComprobante::NroPtoVta, &TRComprobante::NroComprobante,
            &TRComprobante::EsFE);

        const TFallaEdicion falla = escribir(ed, comp);
        if (falla != TFallaEdicion::Ninguna) {
            // The end of the unit also takes back what it wrote to the draft, so ed is read again
            // before the user goes on with it.
            ReleerBorradorFacturador(ed);
            MsjError(mensajeFalla(falla, guardado.IdComprobante));
            return false;
        }
    } catch (const platform::DatabaseError &e) {
        // The unit is undone by now: the voucher is as it was.
        ReleerBorradorFacturador(ed);
        MsjError(QStringLiteral("No se pudieron guardar los cambios del comprobante, no se "
                                "guardó nada: ")
            + e.message());
        return false;
    }
    reimprimir(ed, comp);
    return true;
}
