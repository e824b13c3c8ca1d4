/*
 * Records which vouchers were applied to which, answers questions about those links, and undoes
 * their effects when a voucher is annulled. The questions are reads of
 * ComprobantesAfectadosSaldos, most of them filtered through vigentes(). The reversals work from
 * the same stored rows, so order matters: RevertirSaldosAfectados and RevertirVehiculosComprobante
 * have to run before AnularAfectacionesComprobante deletes or re-states the applications they
 * read. Pending quantities live in CompDetallesCalc; the states of Ventas and Facturas are derived
 * from it, in one unit of work run by ejecutarUnidad.
 */
#include "vouchers/afectaciones.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/insercionfilas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/lecturadtmod.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "foundation/valoresenteros.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/escrituracomprobantes.h"

namespace {

// Applications that still stand: neither annulled nor deleted.
QString vigentes(const QString &alias = {})
{
    // The alias is needed where the statement joins several tables that have an Estado column:
    // "CAS" gives NOT (CAS.Estado IN (3, 22)), no alias gives the bare column. A row whose Estado
    // is NULL is left out too, because NOT of NULL is not true in SQL.
    return QStringLiteral("NOT (%1Estado IN (3, 22))")
        .arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'));
}

// Runs a statement with the parameters :a and :b and gives the first field of its first row. That
// is usually a COUNT(*), but GetIdComprobanteCalcAfectante reads an id through it. No row gives 0.
qint64 contar(const QStringList &sql, qint64 a, qint64 b)
{
    if (!DtModComprobantesListo())
        return 0;
    try {
        auto q = LeerDtMod(sql, ValoresEnteros({ { "a", a }, { "b", b } }));
        return q->isEmpty() ? 0 : q->field(0).asInteger();
    } catch (const platform::DatabaseError &) {
        // Inside a unit of work the error has to travel on. Swallowing it would let the caller
        // take 0 as a real answer and commit work based on it.
        if (detail::EnUnidadDeTrabajo())
            throw;
        // Outside a unit a failed read looks the same as "none found", so callers cannot tell the
        // two apart by the result.
        return 0;
    }
}

// Runs the statements one by one as one unit of work (joining the caller's, if any); false when
// one was refused, with everything of the unit rolled back.
bool ejecutarUnidad(
    const QList<std::pair<QStringList, std::function<void(platform::Query &)>>> &sentencias)
{
    if (!DtModComprobantesListo())
        return false;
    // Read before unidad is opened, so it tells whether the caller already had a unit, not whether
    // this function has one.
    const bool interior = detail::EnUnidadDeTrabajo();
    try {
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        // Without an active unit nothing is sent, since the statements would otherwise take effect
        // one by one with no way to undo the earlier ones.
        if (!unidad.isActive())
            return false;
        for (const auto &[sql, parametros] : sentencias) {
            auto q = ConsultaDtMod(sql);
            // A statement without parameters may carry an empty function; calling that would throw
            // std::bad_function_call.
            if (parametros)
                parametros(*q);
            q->execSql();
        }
        return unidad.commit();
    } catch (const platform::DatabaseError &) {
        // When the unit belongs to the caller, a plain false could be overlooked and the outer
        // unit committed with half of these statements, so the exception is passed on.
        if (interior)
            throw;
        return false;
    }
}

} // namespace

// Wraps the values in a list of one, so single and multiple inserts share the same checks and SQL.
// The braces fill TAfectacion by field position: the three ids, the three amounts and then the
// state, so reordering its fields would silently mix up values of the same type.
bool InsertarComprobanteAfectado(qint32 idComprobante, qint32 idSubComprobante,
    qint32 idComprobanteAfectado, const TImporte &saldoAnt, const TImporte &importeAplicado,
    const TImporte &saldoPos, quint8 estado)
{
    return InsertarComprobantesAfectados({ { idComprobante, idSubComprobante, idComprobanteAfectado,
        saldoAnt, importeAplicado, saldoPos, estado } });
}

bool InsertarComprobantesAfectados(const std::vector<TAfectacion> &afectaciones)
{
    // Having nothing to record counts as success, so a caller may pass an empty list without
    // testing it first.
    if (afectaciones.empty())
        return true;
    // The whole list is checked before the first write, so one bad element at the end cannot leave
    // the earlier ones recorded.
    for (const TAfectacion &a : afectaciones)
        if (a.IdComprobante == 0 || a.IdComprobanteAfectado == 0)
            return false;
    if (!DtModComprobantesListo())
        return false;
    try {
        // Text of one VALUES row. The date and the types come from database functions called on
        // the ids, so the callers do not pass them and they match the vouchers as stored when the
        // insert runs.
        TFilaLiteral fila(
            { QStringLiteral("(GetFechaComprobanteId(:comp), GetTipoComprobante(:comp), "
                             "GetTipoComprobante(:sub), GetTipoComprobante(:afectado), "
                             ":comp, :sub, :afectado, :ant, :aplicado, :pos, :estado)") });
        InsertarFilasEnUnidad(
            QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos(Fecha, Tipo, TipoSub, "
                           "TipoAfectado, Id_Comprobante, Id_SubComprobante, "
                           "Id_ComprobanteAfectado, SaldoAnt, ImporteAplicado, SaldoPos, "
                           "Estado)VALUES"),
            int(afectaciones.size()), [&](int i) {
                // Called with the index of a row; the same fila is filled again with that
                // element's values and gives back the row's text for the INSERT.
                const TAfectacion &a = afectaciones[size_t(i)];
                return fila.Texto([&](platform::Query &q) {
                    EnteroParam(q.paramByName(QStringLiteral("comp")), a.IdComprobante);
                    EnteroParam(q.paramByName(QStringLiteral("sub")), a.IdSubComprobante);
                    EnteroParam(q.paramByName(QStringLiteral("afectado")), a.IdComprobanteAfectado);
                    ImporteParam(q.paramByName(QStringLiteral("ant")), a.SaldoAnt);
                    ImporteParam(q.paramByName(QStringLiteral("aplicado")), a.ImporteAplicado);
                    ImporteParam(q.paramByName(QStringLiteral("pos")), a.SaldoPos);
                    EnteroParam(q.paramByName(QStringLiteral("estado")), a.Estado);
                });
            });
    } catch (const platform::DatabaseError &) {
        if (detail::EnUnidadDeTrabajo())
            throw;
        return false;
    }
    return true;
}

bool InsertarFormaPagoDetalle(
    const TRComprobante &comp, const TRComprobante &medio, quint8 modoPago)
{
    // These three means may come with a medio whose id is 0. For example, Efectivo with id 0 is
    // recorded, while Cheque with id 0 is rejected below.
    const bool sinComprobantePropio = modoPago == ModosPago::Efectivo
        || modoPago == ModosPago::Tarjeta || modoPago == ModosPago::SaldoCtaCte;
    if (comp.IdComprobante == 0 || (!sinComprobantePropio && medio.IdComprobante == 0))
        return false;
    const bool ok = detail::EscribirComprobantes(
        { QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle(Id_Comprobante, Tipo, Fecha, "
                         "ModoPago,"),
            QStringLiteral("Importe, Divisa, Cotizacion, Id_ComprobanteModoPago,"),
            QStringLiteral("TipoCompModoPago, Id_EmpresaModoPago, Estado)VALUES"),
            QStringLiteral("(:comp, :tipo, :fecha, :modo, :importe, :divisa, :cotizacion, "
                           ":medio, :tipoMedio, :empresa, :estado);") },
        [&](platform::Query &q) {
            const auto p = [&](const char *n) -> platform::Param & {
                return q.paramByName(QString::fromLatin1(n));
            };
            EnteroParam(p("comp"), comp.IdComprobante);
            EnteroParam(p("tipo"), comp.TipoComprobante);
            // An empty date is stored as NULL instead of being converted into a calendar date.
            if (EsFechaVacia(comp.Fecha))
                p("fecha").setNull();
            else
                p("fecha").setAsDate(FechaAQDate(comp.Fecha));
            EnteroParam(p("modo"), modoPago);
            ImporteParam(p("importe"), medio.Total);
            // Divisa is a single character code and 0 means none; it is turned into an empty text
            // so that no null character reaches the database.
            TextoParam(p("divisa"),
                medio.Divisa == 0 ? QString() : QString(QChar::fromLatin1(medio.Divisa)), 1);
            ImporteParam(p("cotizacion"), medio.CotizacionDivisa);
            EnteroParam(p("medio"), medio.IdComprobante);
            EnteroParam(p("tipoMedio"), medio.TipoComprobante);
            EnteroParam(p("empresa"), medio.IdCodigoEntregado);
            EnteroParam(p("estado"), medio.Estado);
        });
    // Within a unit of work no message is shown here, because the caller still has to roll back
    // and report the failure of the whole operation.
    if (!ok && !detail::EnUnidadDeTrabajo())
        MsjError(QStringLiteral("Error al grabar detalle de operación."));
    return ok;
}

bool EstaAfectadoPorTipo(quint8 tipo, qint32 idAfectado)
{
    if (tipo == 0 || idAfectado == 0)
        return false;
    // The argument order is the reverse of this function's own. Both are integers, so swapping
    // them would compile and count the wrong rows. Outside a unit of work a failed count gives 0
    // and therefore false.
    return ContarAfectacionesTipo(idAfectado, tipo) > 0;
}

// Looks at the voucher as the applied side: the id is matched with Id_ComprobanteAfectado and the
// type is that of the voucher that applied. ContarAfectacionesTipoAfectado asks from the other
// side.
int ContarAfectacionesTipo(qint32 idAfectado, quint8 tipo)
{
    return int(contar({ QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"),
                          QStringLiteral("WHERE (Id_ComprobanteAfectado = :a)"),
                          QStringLiteral("      AND (Tipo = :b) AND ") + vigentes() },
        idAfectado, tipo));
}

// Here the id is the applying voucher and the type is that of the target.
// RevertirVehiculosComprobante uses it to choose the state of an invoice's vehicles.
int ContarAfectacionesTipoAfectado(qint32 id, quint8 tipoAfectado)
{
    return int(contar({ QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"),
                          QStringLiteral("WHERE (Id_Comprobante = :a)"),
                          QStringLiteral("      AND (TipoAfectado = :b) AND ") + vigentes() },
        id, tipoAfectado));
}

qint32 GetIdComprobanteCalcAfectante(qint32 id)
{
    if (id == 0)
        return 0;
    // contar serves here to fetch an id, not a count. Ascending row key with LIMIT 1 picks the
    // first application recorded, and its 0 for an empty result becomes "none".
    return qint32(contar({ QStringLiteral("SELECT Id_Comprobante AS Result"),
                             QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                             QStringLiteral("WHERE (Tipo = :b)AND(Id_ComprobanteAfectado = :a)"),
                             QStringLiteral("      AND ") + vigentes(),
                             QStringLiteral("ORDER BY Id_CompAfectadosSaldos LIMIT 1;") },
        id, 57));
}

bool GetIdsComprobantesAfectantes(qint32 id, const SetOfTipoComprobante &tipos, QString &ids)
{
    ids.clear();
    // The set is written into the statement as text because one parameter cannot stand for a list.
    // An empty set would produce IN(), which is a syntax error, so it is turned away first.
    const QString lista = ConjuntoATexto(tipos);
    if (lista.isEmpty() || !DtModComprobantesListo())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_Comprobante AS Id"),
                           QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                           QStringLiteral("WHERE (Id_ComprobanteAfectado = :id)"),
                           QStringLiteral("AND (Tipo IN(%1)) AND ").arg(lista) + vigentes(),
                           QStringLiteral("ORDER BY Id_Comprobante;") },
        QStringLiteral("id"), id);
    QStringList encontrados;
    for (q->first(); !q->eof(); q->next())
        encontrados << QString::number(q->field(0).asInteger());
    if (encontrados.isEmpty())
        return false;
    // The parentheses let the text follow IN directly. There is no DISTINCT, so a voucher with two
    // applications appears twice: rows 5, 5 and 9 give "(5,5,9)".
    ids = QStringLiteral("(") + encontrados.join(u',') + QStringLiteral(")");
    return true;
}

bool CargarComprobantesAfectados(qint32 id, TARComprobantes &comps)
{
    // Cleared before the checks, so a false result never leaves vouchers of an earlier call in the
    // array.
    LimpiarArrayComprobantes(comps);
    if (id == 0 || !DtModComprobantesListo())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_ComprobanteAfectado AS Id"),
                           QStringLiteral("FROM ComprobantesAfectadosSaldos"),
                           QStringLiteral("WHERE (Id_Comprobante = :id) AND ") + vigentes(),
                           QStringLiteral("ORDER BY Id_CompAfectadosSaldos;") },
        QStringLiteral("id"), id);
    size_t n = 0;
    // n advances only after a successful load, so a voucher that cannot be loaded leaves no gap:
    // the next one takes its slot. The size test comes before comps[n] is touched.
    for (q->first(); !q->eof() && n < comps.size(); q->next())
        if (CargarComprobante(qint32(q->field(0).asInteger()), comps[n]))
            ++n;
    return n > 0;
}

// Works in two steps: GetIdsComprobantes selects by entity, type, state and date, and the query
// below then drops the candidates that made an application. The result has no parentheses, unlike
// that of GetIdsComprobantesAfectantes.
bool GetIdsComprobantesSinAfectar(qint32 idEmpresa, const SetOfTipoComprobante &tipos,
    const SetOfEstadoComprobante &estados, TDateTime desde, TDateTime hasta, QString &ids)
{
    ids.clear();
    QString candidatos;
    // The candidate list is spliced into the SQL as text, so it must pass EsListaIdsValida first.
    if (ConjuntoATexto(tipos).isEmpty()
        || !GetIdsComprobantes(idEmpresa, tipos, estados, desde, hasta, candidatos)
        || !EsListaIdsValida(candidatos))
        return false;
    // Only state 22 is disregarded here, not 3 as in vigentes(): a voucher whose sole application
    // is in state 3 still counts as having applied. The IS NOT NULL is essential, because a single
    // NULL in the subquery would keep NOT IN from ever being true and the result would be empty.
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Id_Comprobante AS Id"), QStringLiteral("FROM Facturas"),
            QStringLiteral("WHERE (Id_Comprobante IN (%1))").arg(candidatos),
            QStringLiteral("      AND(Id_Comprobante NOT IN (SELECT R.Id_Comprobante FROM "
                           "ComprobantesAfectadosSaldos AS R WHERE NOT(R.Estado = 22)AND"
                           "(R.Id_Comprobante IS NOT NULL)))"),
            QStringLiteral("ORDER BY Id_Comprobante;") });
    QStringList encontrados;
    for (q->first(); !q->eof(); q->next())
        encontrados << QString::number(q->field(0).asInteger());
    ids = encontrados.join(u',');
    return !ids.isEmpty();
}

// Adds the amounts back without marking the applications, so a second call would add them again.
// Example: a voucher of 100 paid by one receipt in two applications of 60 and 40 has Saldo 0; the
// sum 100 is added once, leaving Saldo 100 and state 2.
bool RevertirSaldosAfectados(qint32 id)
{
    if (id == 0)
        return false;
    // One row per applied voucher with the sum of its applications: a multi-table update
    // changes each target row once, so two applications to one voucher would otherwise give
    // only one amount back. The state is assigned first, on the balance before the reversal.
    return detail::EscribirComprobantes(
        { QStringLiteral("UPDATE Facturas AS F,"),
            QStringLiteral("       (SELECT CAS.Id_ComprobanteAfectado AS Id, "
                           "SUM(CAS.ImporteAplicado) AS Aplicado"),
            QStringLiteral("          FROM ComprobantesAfectadosSaldos AS CAS"),
            QStringLiteral("         WHERE (CAS.Id_Comprobante = :id)AND"
                           "(CAS.Id_SubComprobante IS NULL)AND ")
                + vigentes(QStringLiteral("CAS")),
            QStringLiteral("         GROUP BY CAS.Id_ComprobanteAfectado) AS A"),
            QStringLiteral("  SET F.Estado = IF(((F.Saldo + A.Aplicado) = 0), 1, 2),"),
            QStringLiteral("      F.Saldo = (F.Saldo + A.Aplicado)"),
            QStringLiteral("WHERE (F.Id_Comprobante = A.Id);") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); });
}

// Builds a list of statements and runs them as one unit: first one quantity update per applying
// line, then the states of the origin's calculation rows, its lines and the voucher itself.
bool RevertirPendientesComprobante(qint32 idOrigen, qint32 idAplicante)
{
    if (idOrigen == 0 || idAplicante == 0 || !DtModComprobantesListo())
        return false;
    const quint8 tipoOrigen = GetTipoComprobante(idOrigen);
    const quint8 tipoAplicante = GetTipoComprobante(idAplicante);
    // Two conditions must hold: the origin is of a type that keeps pending quantities and the
    // applicant of a type that consumes them. Otherwise there is nothing to give back, which is a
    // success and not an error.
    const bool origenConPendientes = tipoOrigen == TipoCmp::Invoice
        || TiposPedidosPresupuestos.contiene(tipoOrigen) || TiposRemitos.contiene(tipoOrigen);
    const bool consume = tipoAplicante == TipoCmp::DespachoAPlaza
        || TiposFacturasCompra.contiene(tipoAplicante) || TiposRemitos.contiene(tipoAplicante)
        || TiposFacturas.contiene(tipoAplicante);
    if (!origenConPendientes || !consume)
        return true;
    // An Invoice origin uses the assigned pair of states and the other origins the invoiced pair;
    // the statements below are the same for both.
    const int hecho = tipoOrigen == TipoCmp::Invoice ? Estados::Asignado : Estados::Facturado;
    const int pendiente
        = tipoOrigen == TipoCmp::Invoice ? Estados::NoAsignado : Estados::NoFacturado;

    // The lines are those of the applying voucher; Id_CompDetalleCalcOri in each points to the
    // origin's calculation row that the quantity was taken from.
    auto lineas = LeerDtMod(
        { QStringLiteral("SELECT Id_CompDetalleCalcOri, Cantidad"),
            QStringLiteral("FROM CompDetallesCalc"), QStringLiteral("WHERE (Id_Comp = :id);") },
        QStringLiteral("id"), idAplicante);
    if (lineas->isEmpty())
        return true;

    using Sentencia = std::pair<QStringList, std::function<void(platform::Query &)>>;
    QList<Sentencia> sentencias;
    for (lineas->first(); !lineas->eof(); lineas->next()) {
        const qint64 origen = lineas->field(0).asInteger();
        // A line with no origin row took nothing from anyone. If every line is like this, the
        // states are still recomputed below.
        if (origen == 0)
            continue;
        // Cut, not rounded, to two decimals: 2.349 gives back 2.34.
        const TImporte cantidad
            = ImporteCampo(lineas->field(1)).Redondear(2, TModoRedondeo::Truncar);
        // One update per line, so two lines taken from the same origin row both count. MySQL
        // assigns from left to right, so ENTREGADO uses the new Pendiente: with Cantidad 10 and
        // Pendiente 4, giving back 3 leaves Pendiente 7 and ENTREGADO 3. The values are captured
        // by copy because the function runs after the loop has ended.
        sentencias << Sentencia { { QStringLiteral("UPDATE CompDetallesCalc"),
                                      QStringLiteral("  SET Pendiente = Pendiente + :cantidad,"),
                                      QStringLiteral("      ENTREGADO = (Cantidad - Pendiente)"),
                                      QStringLiteral("WHERE (Id_CompDetalleCalc = :linea);") },
            [origen, cantidad](platform::Query &q) {
                ImporteParam(q.paramByName(QStringLiteral("cantidad")), cantidad);
                q.paramByName(QStringLiteral("linea")).setAsInteger(origen);
            } };
    }
    // Captures by reference, which holds because ejecutarUnidad runs the statements before this
    // function returns.
    const auto estados = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("origen")).setAsInteger(idOrigen);
        q.paramByName(QStringLiteral("hecho")).setAsInteger(hecho);
        q.paramByName(QStringLiteral("pendiente")).setAsInteger(pendiente);
    };
    const auto soloOrigen = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("origen")).setAsInteger(idOrigen);
    };
    // Has to follow the quantity updates, since it reads the new Pendiente, and precede the update
    // of Ventas, which copies the Estado set here.
    sentencias << Sentencia { { QStringLiteral("UPDATE CompDetallesCalc"),
                                  QStringLiteral("  SET Estado = IF((Pendiente <= 0), :hecho, "
                                                 ":pendiente)"),
                                  QStringLiteral("WHERE (Id_Comp = :origen);") },
        estados };
    // Each line of the origin takes the state of its own calculation row.
    sentencias << Sentencia { { QStringLiteral("UPDATE Ventas AS V, CompDetallesCalc AS CDC"),
                                  QStringLiteral("  SET V.Estado = CDC.Estado"),
                                  QStringLiteral("WHERE (V.Id_Comprobante = :origen)AND"
                                                 "(CDC.Id_Comp = :origen)AND"
                                                 "(CDC.Id_CompDetalle = V.Id_Venta);") },
        soloOrigen };
    // The voucher's state comes from counting its calculation rows with a Pendiente other than 0,
    // not from the line states. A voucher without calculation rows counts 0 and so takes the hecho
    // state.
    sentencias << Sentencia {
        { QStringLiteral("UPDATE Facturas"),
            QStringLiteral("  SET Estado = IF(((SELECT COUNT(*) FROM CompDetallesCalc"),
            QStringLiteral("                    WHERE (Id_Comp = :origen)AND NOT(Pendiente = 0)) "
                           "= 0), :hecho, :pendiente)"),
            QStringLiteral("WHERE (Id_Comprobante = :origen);") },
        estados
    };
    return ejecutarUnidad(sentencias);
}

// Touches the applications this voucher made; those that other vouchers made to it stay as they
// are. Balances are not changed here, that is the work of RevertirSaldosAfectados.
bool AnularAfectacionesComprobante(qint32 id, bool borrar, quint8 estado)
{
    // A missing id is reported as success, so a caller chaining several annulments does not stop
    // here.
    if (id <= 0)
        return true;
    return detail::AnularFilas(QStringLiteral("ComprobantesAfectadosSaldos"),
        QStringLiteral("Id_Comprobante"), id, borrar, estado);
}

// Finds the rows by the collection or payment they belong to, the comp of
// InsertarFormaPagoDetalle, and not by the voucher used as means.
bool AnularFormaPagoDetalle(qint32 id, bool borrar, quint8 estado)
{
    return detail::AnularFilas(QStringLiteral("ComprobantesFormaPagoDetalle"),
        QStringLiteral("Id_Comprobante"), id, borrar, estado);
}

bool AnularOtrosTributosComprobante(qint32 id, bool borrar, quint8 estado)
{
    if (id == 0)
        return false;
    // The type decides which column holds the id, so it has to be looked up before the rows can be
    // selected; with the wrong column the rows of the certificate would not be found.
    const bool certificado = TiposRetencionesPagos.contiene(GetTipoComprobante(id));
    return detail::AnularFilas(QStringLiteral("ComprobantesFacturasOtrosTributos"),
        certificado ? QStringLiteral("Id_CompCertificado") : QStringLiteral("Id_Comprobante"), id,
        borrar, estado);
}

bool AnularTasasIVAComprobante(qint32 id, bool borrar, quint8 estado)
{
    return detail::AnularFilas(QStringLiteral("ComprobantesTasasIVA"),
        QStringLiteral("Id_Comprobante"), id, borrar, estado);
}

// Proyectos names its voucher column Id_Comp, not Id_Comprobante as the other companion tables do.
bool AnularProyectoComprobante(qint32 id, bool borrar, quint8 estado)
{
    return detail::AnularFilas(
        QStringLiteral("Proyectos"), QStringLiteral("Id_Comp"), id, borrar, estado);
}

// Chooses one state for the voucher's vehicles from its type, then updates the vehicles and the
// link rows in one unit.
bool RevertirVehiculosComprobante(qint32 id, bool borrar)
{
    if (id == 0 || !DtModComprobantesListo() || !UsaVehiculos())
        return false;
    const quint8 tipo = GetTipoComprobante(id);
    // The 0 remains for the types in TiposRemitos that have no branch of their own below.
    int estado = 0;
    // The two specific types are tested before the TiposRemitos group. For invoices the count sees
    // standing applications only: an invoice applied to a type 25 voucher gives Transferido, but
    // once those applications are annulled the same call would give Disponible.
    if (tipo == TipoCmp::Remito)
        estado = Estados::Disponible;
    else if (tipo == TipoCmp::RemitoCompra)
        estado = Estados::NoAsignado;
    else if (TiposFacturas.contiene(tipo))
        estado = ContarAfectacionesTipoAfectado(id, 25) > 0 ? Estados::Transferido
                                                            : Estados::Disponible;
    else if (!TiposRemitos.contiene(tipo))
        return true;
    // Two binding functions are needed because only the update of Vehiculos has an :estado
    // parameter.
    const auto param
        = [id](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); };
    const auto conEstado = [id, estado](platform::Query &q) {
        q.paramByName(QStringLiteral("id")).setAsInteger(id);
        q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
    };
    // The vehicles go first because their update finds them through VehiculosComprobantes; after
    // the DELETE the subquery would be empty and they would keep their old state.
    return ejecutarUnidad(
        { { { QStringLiteral("UPDATE Vehiculos AS V"), QStringLiteral("  SET V.Estado = :estado"),
                QStringLiteral("WHERE (V.Id_Vehiculo IN(SELECT VC.Id_Vehiculo "
                               "FROM VehiculosComprobantes AS VC "
                               "WHERE(VC.Id_Comprobante = :id)));") },
              conEstado },
            { borrar ? QStringList { QStringLiteral("DELETE FROM VehiculosComprobantes"),
                  QStringLiteral("WHERE (Id_Comprobante = :id);") }
                     : QStringList { QStringLiteral("UPDATE VehiculosComprobantes"),
                         QStringLiteral("  SET Estado = 22"),
                         QStringLiteral("WHERE (Id_Comprobante = :id);") },
                param } });
}

// Replaces the pending quantity instead of adding to it, so repeating the call gives the same
// result, unlike RevertirPendientesComprobante. idVenta must be a line of idComprobante: the
// quantity is written by line id, but states are recomputed for that voucher alone.
bool CambiarPendienteRenglon(qint32 idComprobante, qint32 idVenta, const TImporte &pendiente)
{
    if (idComprobante == 0 || idVenta == 0)
        return false;
    // The cut comes before the states are derived, so a remainder of 0.009 becomes 0.00 and the
    // line counts as finished.
    const TImporte valor = pendiente.Redondear(2, TModoRedondeo::Truncar);
    const auto comp = [idComprobante](platform::Query &q) {
        q.paramByName(QStringLiteral("comp")).setAsInteger(idComprobante);
    };
    // The order carries the result: quantity, row states, line states copied from the rows, then
    // the voucher. Example: rows with Pendiente 0 and 1.5 get 42 and 8, and the voucher 8; setting
    // the second to 0 turns both rows, their lines and the voucher to 42.
    return ejecutarUnidad({
        { { QStringLiteral("UPDATE CompDetallesCalc"), QStringLiteral("  SET Pendiente = :valor"),
              QStringLiteral("WHERE (Id_CompDetalle = :venta);") },
            [&](platform::Query &q) {
                ImporteParam(q.paramByName(QStringLiteral("valor")), valor);
                q.paramByName(QStringLiteral("venta")).setAsInteger(idVenta);
            } },
        { { QStringLiteral("UPDATE CompDetallesCalc"),
              QStringLiteral("  SET Estado = IF((Pendiente <= 0), 42, 8)"),
              QStringLiteral("WHERE (Id_Comp = :comp);") },
            comp },
        { { QStringLiteral("UPDATE Ventas AS V, CompDetallesCalc AS CDC"),
              QStringLiteral("  SET V.Estado = CDC.Estado"),
              QStringLiteral("WHERE (V.Id_Comprobante = :comp)AND(CDC.Id_Comp = :comp)AND"
                             "(CDC.Id_CompDetalle = V.Id_Venta);") },
            comp },
        { { QStringLiteral("UPDATE Facturas"),
              QStringLiteral("  SET Estado = IF(((SELECT COUNT(*) FROM CompDetallesCalc"),
              QStringLiteral("                    WHERE (Id_Comp = :comp)AND NOT(Pendiente = 0)) "
                             "= 0), 42, 8)"),
              QStringLiteral("WHERE (Id_Comprobante = :comp);") },
            comp },
    });
}
