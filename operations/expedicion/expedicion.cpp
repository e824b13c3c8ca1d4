/*
 * Registers vouchers in expedition and keeps the current state stored on the expedition row in
 * step with its history rows. The functions share no state of their own: a new voucher gets its
 * row and its first history row in one transaction, and a step forward asks the server's functions
 * for the target state before it writes. A row added by a step is followed, in the same
 * transaction, by a recalculation of Id_EstadoExpActual. Registration and annulment let a database
 * error through to the caller, while the step functions log it and return false.
 */
#include "operations/expedicion/expedicion.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzlog.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Asked of the catalogue, which never fails: a failed probe would undo the annulment's unit.
bool hayTablas()
{
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT COUNT(*) AS Result FROM information_schema.TABLES"),
            QStringLiteral("WHERE (TABLE_SCHEMA = DATABASE()) AND (TABLE_NAME = "
                           "'ExpedicionComprobantes')") });
    q->open();
    // COUNT(*) gives a row even when nothing matches, so it is the number, not the presence of a
    // row, that tells whether the table exists.
    return !q->isEmpty() && EnteroCampo(*q, "Result") > 0;
}

// One history row of the given state; without one, of the first state, which the server names.
void agregarHistorial(qint64 idExpComp, qint64 estado = 0)
{
    EjecutarEnUnidad({ QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp"),
                         QStringLiteral("  (Id_ExpComp, Id_EstadoExp, FechaHoraAlta, Id_Usuario, "
                                        "Estado)"),
                         QStringLiteral("VALUES (:exp, %1, CURRENT_TIMESTAMP(), :usuario, 5)")
                             .arg(estado != 0 ? QStringLiteral(":nuevo")
                                              : QStringLiteral("GetPrimerEstadoExpedicion()")) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("exp")).setAsInteger(idExpComp);
            // The :nuevo parameter is in the text only when a state was given, so it is bound
            // under the same test that built the VALUES list.
            if (estado != 0)
                q.paramByName(QStringLiteral("nuevo")).setAsInteger(estado);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
        });
}

// One history row of the state the SQL expression gives; false when it gives none (0) or the
// server refuses it.
bool insertarEstado(qint64 idExpComp, const QString &estado, const QString &argumento = {})
{
    try {
        TTransaccion unidad;
        auto q = ConsultaDtMod({ QStringLiteral("SELECT %1 AS Result").arg(estado) });
        // Only the next-state expression has an :estado parameter; the final-state one takes none
        // and comes with an empty argument.
        if (!argumento.isEmpty())
            q->paramByName(QStringLiteral("estado")).setAsInteger(argumento.toLongLong());
        q->open();
        const qint64 nuevo = q->isEmpty() ? 0 : EnteroCampo(*q, "Result");
        // Nothing has been written at this point, so leaving without confirming the unit loses
        // nothing.
        if (nuevo == 0)
            return false;
        agregarHistorial(idExpComp, nuevo);
        // Has to follow the insert and share its transaction: it reads the history again, and the
        // new pending row is what makes the new state current.
        FijarEstadoActualExpedicion(idExpComp);
        return unidad.confirmar();
    } catch (const platform::DatabaseError &e) {
        // The unit lives inside the try block, so it is already gone when this runs. The caller
        // gets the same false as for a missing next state; the server's message goes to the log.
        RegistrarLog(QStringLiteral("Expedición: ") + e.message());
        return false;
    }
}

} // namespace

void InsertarComprobanteExpedicion(const TRComprobante &comp)
{
    if (comp.IdComprobante == 0
        || !(TiposFacturas.contiene(comp.TipoComprobante)
            || TiposRemitos.contiene(comp.TipoComprobante))
        || !hayTablas())
        return;
    qint32 idTransporte = 0;
    QString transporte;
    GetTransporteComprobante(comp.IdComprobante, idTransporte, transporte);
    // The row and its first history row go together or not at all; the history row takes the
    // id its own insert returned, whatever other workstations insert meanwhile.
    TTransaccion unidad;
    // The query object is kept here because lastInsertId is asked of it after the insert has run.
    platform::Query alta(DtMod->MyConnection);
    // The row starts in the first state, the state of the history row that follows it.
    alta.setSql({ QStringLiteral("INSERT INTO ExpedicionComprobantes (Id_Entidad, Id_Sucursal, "
                                 "Id_Comprobante, Id_Empresa, FechaHoraAlta, Id_EmpTransporte, "
                                 "Expreso, Id_Usuario, Estado, Id_EstadoExpActual)"),
        QStringLiteral("VALUES (:entidad, :sucursal, :comp, :empresa, CURRENT_TIMESTAMP(), "
                       ":transporte, :expreso, :usuario, 5, GetPrimerEstadoExpedicion())") });
    alta.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    alta.paramByName(QStringLiteral("sucursal")).setAsInteger(GetIdSucursal());
    alta.paramByName(QStringLiteral("comp")).setAsInteger(comp.IdComprobante);
    alta.paramByName(QStringLiteral("empresa")).setAsInteger(comp.IdEmpresa);
    alta.paramByName(QStringLiteral("transporte")).setAsInteger(idTransporte);
    // Only the first 80 characters are stored: a text of 95 loses its last 15.
    alta.paramByName(QStringLiteral("expreso")).setAsString(transporte.left(80));
    alta.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
    alta.execSql();
    const qint64 id = alta.lastInsertId();
    // Without a state the history row takes GetPrimerEstadoExpedicion(), the same source as
    // Id_EstadoExpActual above, so the two agree and no recalculation is needed.
    agregarHistorial(id);
    // A failed commit is reported by a return value; turning it into an exception gives callers
    // one kind of failure to handle.
    if (!unidad.confirmar())
        throw platform::DatabaseError(unidad.ultimoError());
}

void InsertarComprobanteExpedicionId(qint32 idComprobante)
{
    TRComprobante comp;
    if (CargarComprobante(idComprobante, comp))
        InsertarComprobanteExpedicion(comp);
}

bool AnularEliminarExpedicion(qint32 idComprobante, bool eliminar, quint8 estado)
{
    if (idComprobante <= 0)
        return false;
    if (!hayTablas())
        return true;
    // Both statements select by voucher id and touch only ExpedicionComprobantes; history rows are
    // not written here. Only the UPDATE has an :estado parameter, hence the test when binding.
    const QStringList sql = eliminar
        ? QStringList { QStringLiteral("DELETE FROM ExpedicionComprobantes"),
              QStringLiteral("WHERE (Id_Comprobante = :comp)") }
        : QStringList { QStringLiteral("UPDATE ExpedicionComprobantes SET Estado = :estado"),
              QStringLiteral("WHERE (Id_Comprobante = :comp)") };
    EjecutarEnUnidad(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("comp")).setAsInteger(idComprobante);
        if (!eliminar)
            q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
    });
    return true;
}

quint8 PrimerEstadoExpedicion()
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT GetPrimerEstadoExpedicion() AS Result;") });
    q->open();
    return q->isEmpty() ? 0 : quint8(EnteroCampo(*q, "Result"));
}

QString NombreEstadoExpedicion(quint8 idEstado)
{
    if (idEstado == 0)
        return {};
    auto q = LeerDtMod({ QStringLiteral("SELECT GetNombreEstadoExpedicion(:estado) AS Result;") },
        QStringLiteral("estado"), idEstado);
    return q->isEmpty() ? QString() : TextoCampo(*q, "Result");
}

bool InsertarProxEstadoExpedicion(qint64 idExpComp, quint8 idEstado)
{
    // The state travels as text because an empty argument means that the expression has no
    // parameter: 3 goes as "3" and is turned back into a number when bound.
    return insertarEstado(
        idExpComp, QStringLiteral("GetProxEstadoExpedicion(:estado)"), QString::number(idEstado));
}

bool InsertarUltimoEstadoExpedicion(qint64 idExpComp)
{
    return insertarEstado(idExpComp, QStringLiteral("GetUltimoEstadoExpedicion()"));
}

void FijarEstadoActualExpedicion(qint64 idExpComp)
{
    // With history rows 10 and 11 ended (9) and row 12 pending (5), the subquery picks row 12 and
    // its state becomes the current one. If several are pending, the highest id wins; if none is,
    // the subquery gives NULL and 0 is stored.
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ExpedicionComprobantes AS E"),
            QStringLiteral("  SET E.Id_EstadoExpActual = IFNULL((SELECT H.Id_EstadoExp"),
            QStringLiteral("    FROM ExpedicionComprobantesEstadosExp AS H"),
            QStringLiteral("    WHERE (H.Id_ExpComp = E.Id_ExpComp) AND (H.Estado = 5)"),
            QStringLiteral("    ORDER BY H.Id_ExpCompEstados DESC LIMIT 1), 0)"),
            QStringLiteral("WHERE (E.Id_ExpComp = :exp)") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("exp")).setAsInteger(idExpComp); });
}

qint64 GetUltIdExpedicion()
{
    // Looks at the whole table, whatever the state of the row or the workstation that inserted it,
    // so it does not identify one's own insert. An empty table gives 0.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_ExpComp AS Result"),
        QStringLiteral("FROM ExpedicionComprobantes"),
        QStringLiteral("ORDER BY Id_ExpComp DESC LIMIT 1;") });
    q->open();
    return q->isEmpty() ? 0 : EnteroCampo(*q, "Result");
}
