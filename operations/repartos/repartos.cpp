/*
 * Stores delivery runs and their lines, working through a temporary table, RepartosDetTMP, that
 * holds the lines being edited or confirmed. The copy has to be made first; vouchers are then
 * added, marked or commented in it, and the save functions write it back to RepartosDet. The
 * Grabar functions do the database steps and throw when the run cannot be saved, while their
 * Guardar counterparts run them as one unit with an error message. Removal is a state, 22, not a
 * deletion, so the counts and lookups must leave such rows out. The remaining functions answer
 * questions for the screens: which vouchers may enter a run, whether they are already in one, and
 * whether everything is confirmed.
 */
#include "operations/repartos/repartos.h"

#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/unidadleida.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

namespace {

// Falls back to the shared connection when the caller gives none. A temporary table exists only on
// the connection that created it, so the copy must be created, filled and saved through the same
// one.
platform::Connection *conexion(platform::Connection *c)
{
    return c ? c : DtMod->MyConnection;
}

platform::Param &param(platform::Query &q, const char *nombre)
{
    return q.paramByName(QLatin1String(nombre));
}

// Every column of a run's line, in the table's order: the copy and the stored lines share them.
const QString kColumnasLinea = QStringLiteral(
    "Id_Reparto, NroRenglon, Id_PtoVta, Id_Comp, Fecha, TipoComprobante, Id_Empresa, "
    "CodigoEmpresa, NombreEmpresa, NroCUIT, DireccionEntrega, LocalidadEntrega, CodigoProvincia, "
    "ProvinciaEntrega, Id_PaisEntrega, Id_Vendedor, Id_Venta, Id_Articulo, CodigoArticulo, "
    "CodigoArticuloExtenso, DescripcionArticulo, Cantidad, Piezas, Paquetes, Total, Peso, "
    "Comentario, Imprime, Estado");

// Builds the copy from the stored lines that are not removed. A run without lines still yields an
// empty table with all the columns, ready for InsertarLineasReparto. `extra` is spliced in right
// after the asterisk, so it must start with a comma.
void crearCopia(platform::Connection *c, qint64 idReparto, const QString &extra)
{
    // CREATE would fail if this connection still held the copy of an earlier run. The word
    // TEMPORARY keeps the DROP from committing an open transaction and from touching a permanent
    // table of that name.
    EjecutarEnUnidad(c, { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS RepartosDetTMP") });
    EjecutarEnUnidad(c,
        { QStringLiteral("CREATE TEMPORARY TABLE RepartosDetTMP"),
            QStringLiteral("  SELECT *") + extra + QStringLiteral(" FROM RepartosDet"),
            QStringLiteral("  WHERE (Id_Reparto = :id) AND NOT (Estado = 22)"),
            QStringLiteral("  ORDER BY NroRenglon, Id_RepartoDet") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(idReparto); });
}

// Runs a query that yields one number and returns its first column, or 0 when there is no row.
// Callers rely on that 0 as "none", so it suits counts and ids that start at 1.
qint64 enteroCopia(const QStringList &sql, const std::function<void(platform::Query &)> &p = {})
{
    auto q = ConsultaDtMod(sql);
    if (p)
        p(*q);
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

void leerReparto(const platform::Query &q, TRReparto &r)
{
    r.IdReparto = EnteroCampo(q, "Id_Reparto");
    r.NroReparto = EnteroCampo(q, "NroReparto");
    r.IdEntidad = EnteroCampo(q, "Id_Entidad");
    r.IdSucursal = int(EnteroCampo(q, "Id_Sucursal"));
    r.FechaAlta = FechaCampo(q, "FechaAlta");
    r.FechaDesde = FechaCampo(q, "FechaDesde");
    r.FechaHasta = FechaCampo(q, "FechaHasta");
    r.Descripcion = TextoCampo(q, "Descripcion");
    r.TipoAgrupaPor = int(EnteroCampo(q, "TipoAgrupaPor"));
    r.IdZona = EnteroCampo(q, "Id_Zona");
    r.IdVendedor = EnteroCampo(q, "Id_Vendedor");
    r.Rubros = TextoCampo(q, "Rubros");
    r.SeEntregaVuelto = ImporteCampo(q, "SeEntregaVuelto");
    r.ImprimeTotal = EnteroCampo(q, "ImprimeTotal") != 0;
    r.Repartidor = TextoCampo(q, "Repartidor");
    r.Comentario = TextoCampo(q, "Comentario");
    r.IdCompIN = TextoCampo(q, "IdCompIN");
    r.IdUsuario = qint32(EnteroCampo(q, "Id_Usuario"));
    r.Estado = quint8(EnteroCampo(q, "Estado"));
}

// The stored lines from the copy; removed ones too when conRemovidas.
void insertarLineas(platform::Connection *c, qint64 idReparto, bool conRemovidas)
{
    QString columnas = kColumnasLinea;
    // The SELECT list is the column list with two entries replaced, so both lists stay in the same
    // order. The replacements match on the text including its comma: moving either column to the
    // end of kColumnasLinea would silently stop them. Lines added in the copy carry run 0, hence
    // `:id`; Paquetes can be NULL there because InsertarLineasReparto finds it with a subquery
    // that may have no row.
    QString valores
        = QString(kColumnasLinea)
              .replace(QStringLiteral("Id_Reparto,"), QStringLiteral(":id,"))
              .replace(QStringLiteral(" Paquetes,"), QStringLiteral(" IFNULL(Paquetes, 0),"));
    // Id_RepartoDet is not among the columns, so lines are stored as new rows instead of under the
    // ids they had in the copy.
    EjecutarEnUnidad(c,
        { QStringLiteral("INSERT INTO RepartosDet (") + columnas + QStringLiteral(")"),
            QStringLiteral("  SELECT ") + valores + QStringLiteral(" FROM RepartosDetTMP"),
            conRemovidas ? QString() : QStringLiteral("  WHERE NOT (Estado = 22)"),
            QStringLiteral("  ORDER BY NroRenglon, Id_Venta") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(idReparto); });
}

// The entity's next run number under its numerator row, taken last so that saves of one entity
// wait for each other only here. One statement takes the row and the number (LAST_INSERT_ID(expr)
// hands the number back with the reply): the row is held only for it, the run's own update and
// the commit. The row is created (from the highest number stored) the first time; ON DUPLICATE
// KEY takes it exclusively at once, so two saves never both hold it shared.
qint64 tomarNroReparto(platform::Connection *c, qint64 idEntidad)
{
    // Returns the number held in the row and leaves the next one there: with ProxNroReparto at 57,
    // the reply carries 57 and the row becomes 58. Without a row for the entity nothing is updated
    // and the result is 0.
    const auto tomar = [&] {
        platform::Query u(c);
        u.setSql({ QStringLiteral("UPDATE RepartosNumeradores"),
            QStringLiteral("SET ProxNroReparto = LAST_INSERT_ID(ProxNroReparto) + 1"),
            QStringLiteral("WHERE (Id_Entidad = :ent)") });
        param(u, "ent").setAsInteger(idEntidad);
        return u.execSql() > 0 ? u.lastInsertId() : qint64(0);
    };
    qint64 nro = tomar();
    if (nro <= 0) {
        // If the highest stored number is 41 the row starts at 42; with no runs at all, MAX is
        // NULL and it starts at 1. When another session has created the row meanwhile, the
        // duplicate branch leaves its number as it is.
        EjecutarEnUnidad(c,
            { QStringLiteral("INSERT INTO RepartosNumeradores (Id_Entidad, ProxNroReparto)"),
                QStringLiteral(
                    "  SELECT :ent, IFNULL(MAX(R.NroReparto), 0) + 1 FROM Repartos AS R"),
                QStringLiteral("  WHERE (R.Id_Entidad = :ent)"),
                QStringLiteral("ON DUPLICATE KEY UPDATE ProxNroReparto = ProxNroReparto") },
            [&](platform::Query &q) { param(q, "ent").setAsInteger(idEntidad); });
        // The insert only prepares the row; the number is still taken by the same statement as
        // usual, so the first run gets 42 in that example and the row moves on to 43.
        nro = tomar();
    }
    if (nro <= 0)
        throw platform::DatabaseError(QStringLiteral("No se pudo numerar el Reparto."));
    return nro;
}

} // namespace

TRReparto NuevoReparto()
{
    TRReparto r;
    r.IdEntidad = GetIdEntidad();
    r.IdSucursal = GetIdSucursal();
    // Going through a QDate drops the time of day, so the three dates of a new run are whole days
    // by the server's clock, not the workstation's.
    const TDateTime hoy = QDateAFecha(FechaAQDate(GetFechaHoraServidor()));
    r.FechaAlta = r.FechaDesde = r.FechaHasta = hoy;
    r.IdUsuario = UsuarioActual.IdUsuario;
    return r;
}

// Returns false, with `r` untouched, when the run does not exist or belongs to another entity.
// Removed runs are loaded too; the caller can recognise them by Estado.
bool CargarReparto(qint64 idReparto, TRReparto &r)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM Repartos"),
        QStringLiteral("WHERE (Id_Reparto = :id) AND (Id_Entidad = :ent)") });
    param(*q, "id").setAsInteger(idReparto);
    param(*q, "ent").setAsInteger(GetIdEntidad());
    q->open();
    if (q->isEmpty())
        return false;
    leerReparto(*q, r);
    return true;
}

void CrearCopiaLineasReparto(qint64 idReparto, platform::Connection *c)
{
    crearCopia(conexion(c), idReparto, {});
}

// Keeps each comment twice: Comentario may be edited, ComentarioOri stays as read.
// GrabarConfirmacionReparto compares the two to write only comments changed here, so it needs this
// copy and not the plain one.
void CrearCopiaConfirmacionReparto(qint64 idReparto, platform::Connection *c)
{
    crearCopia(conexion(c), idReparto, QStringLiteral(", Comentario AS ComentarioOri"));
}

// Adds the vouchers' sale lines to the copy and returns how many rows went in. All of them get the
// same `nroRenglon`. F.Total is the voucher's total repeated on each of its lines: a voucher of
// 900 with three articles gives three rows of 900, so adding up Total by row would count it three
// times. Vouchers in state 3 or 22, or of another entity, add nothing, while one without a
// ComprobantesCalc row still enters, with its address fields NULL.
int InsertarLineasReparto(
    const QString &ids, int nroRenglon, const TRReparto &r, platform::Connection *c)
{
    // The ids become part of the SQL text, as a list cannot be bound to one parameter, so anything
    // that is not a plain id list stops here.
    if (!EsListaIdsValida(ids))
        return 0;
    // clang-format off
    QStringList sql {
        QStringLiteral("INSERT INTO RepartosDetTMP (Id_RepartoDet, ") + kColumnasLinea + QStringLiteral(")"),
        QStringLiteral("  SELECT 0, 0, :renglon, V.Id_PtoVta, V.Id_Comprobante, V.Fecha, V.TipoComprobante,"),
        QStringLiteral("         V.Id_Empresa, V.CodigoEmpresa, V.NombreEmpresa,"),
        QStringLiteral("         C.CUIT, C.DireccionEntrega, C.LocalidadEntrega, C.CodigoProvinciaEntrega,"),
        QStringLiteral("         C.ProvinciaEntrega, IFNULL(C.Id_PaisEntrega, 200),"),
        QStringLiteral("         V.Id_Vendedor, V.Id_Venta, V.Id_Articulo, V.CodigoArticulo,"),
        QStringLiteral("         V.CodigoArticuloExtenso, V.DescripcionArticulo, V.Cantidad, V.Piezas,"),
        QStringLiteral("         (SELECT D.Paquetes FROM CompDetallesCalc AS D"),
        QStringLiteral("           WHERE (D.Id_CompDetalle = V.Id_Venta) LIMIT 1),"),
        QStringLiteral("         F.Total, (V.Peso * V.Cantidad), '', TRUE, 20"),
        QStringLiteral("  FROM Ventas AS V"),
        QStringLiteral("  JOIN Facturas AS F ON (F.Id_Comprobante = V.Id_Comprobante)"),
        QStringLiteral("  LEFT JOIN ComprobantesCalc AS C ON (C.Id_Comp = V.Id_Comprobante)"),
        QStringLiteral("  WHERE (V.Id_Comprobante IN (") + ids + QStringLiteral("))"),
        QStringLiteral("    AND (F.Id_Entidad = :ent) AND NOT (IFNULL(F.Estado, 0) IN (3, 22))"),
    };
    // clang-format on
    if (r.IdZona != 0)
        sql << QStringLiteral("    AND (EmpresaEsDeZona(V.Id_Empresa, :zona))");
    if (r.IdVendedor != 0)
        sql << QStringLiteral("    AND (V.Id_Vendedor = :vendedor)");
    // A blank category filter means the same as the explicit "all" value, and neither adds a
    // condition.
    const QString rubros = r.Rubros.trimmed().isEmpty() ? RubrosRepartoTodos : r.Rubros.trimmed();
    if (rubros != RubrosRepartoTodos) {
        const QString lista = ExpandirListaCodigos(rubros);
        // A filter that does not expand to a valid list becomes IN (NULL), which matches no row: a
        // bad filter selects nothing instead of every category.
        sql << QStringLiteral("    AND (V.Rubro IN (")
                + (EsListaIdsValida(lista) ? lista : QStringLiteral("NULL")) + QStringLiteral("))");
    }
    sql << QStringLiteral("  ORDER BY V.Id_Comprobante, V.Id_Venta");
    // The zone and seller parameters exist in the text only if their conditions were added above,
    // so the tests around the bindings must stay the same as those.
    return EjecutarEnUnidad(conexion(c), sql, [&](platform::Query &q) {
        param(q, "renglon").setAsInteger(nroRenglon);
        param(q, "ent").setAsInteger(r.IdEntidad);
        if (r.IdZona != 0)
            param(q, "zona").setAsInteger(r.IdZona);
        if (r.IdVendedor != 0)
            param(q, "vendedor").setAsInteger(r.IdVendedor);
    });
}

// Counts vouchers, not rows, since a voucher has one row per sale line in the copy.
int ComprobantesEnCopiaReparto()
{
    return int(enteroCopia({ QStringLiteral("SELECT COUNT(DISTINCT Id_Comp) FROM RepartosDetTMP"),
        QStringLiteral("WHERE NOT (Estado = 22)") }));
}

bool ComprobanteEnCopiaReparto(qint32 idComprobante)
{
    return enteroCopia({ QStringLiteral("SELECT COUNT(*) FROM RepartosDetTMP"),
                           QStringLiteral("WHERE (Id_Comp = :id) AND NOT (Estado = 22)") },
               [&](platform::Query &q) { param(q, "id").setAsInteger(idComprobante); })
        > 0;
}

// Sets the state on all the voucher's lines at once. Marking with 22 takes the voucher out of the
// run, and because rows already at 22 are skipped, a later call cannot bring them back; marking
// with 9 is what GrabarConfirmacionReparto stores as delivered.
void MarcarComprobanteCopiaReparto(qint32 idComprobante, quint8 estado)
{
    EjecutarEnUnidad({ QStringLiteral("UPDATE RepartosDetTMP SET Estado = :estado"),
                         QStringLiteral("WHERE (Id_Comp = :id) AND NOT (Estado = 22)") },
        [&](platform::Query &q) {
            param(q, "estado").setAsInteger(estado);
            param(q, "id").setAsInteger(idComprobante);
        });
}

void ComentarioComprobanteCopiaReparto(qint32 idComprobante, const QString &comentario)
{
    EjecutarEnUnidad({ QStringLiteral("UPDATE RepartosDetTMP SET Comentario = :texto"),
                         QStringLiteral("WHERE (Id_Comp = :id)") },
        [&](platform::Query &q) {
            TextoVacioParam(param(q, "texto"), comentario, 120);
            param(q, "id").setAsInteger(idComprobante);
        });
}

// Removed lines count towards the maximum, so their number is not handed out again: with vouchers
// at 1, 2 and 3, and 3 removed, the next is 4. An empty copy gives 1.
int ProximoRenglonCopiaReparto()
{
    return int(enteroCopia({ QStringLiteral("SELECT IFNULL(MAX(NroRenglon), 0) + 1"),
        QStringLiteral("FROM RepartosDetTMP") }));
}

// Looks in the stored lines, not in the copy, and gives the highest run id when the voucher is in
// several. `excluir` is the run being edited, whose own lines must not count as another run. The
// null-safe comparison also keeps lines whose run is NULL, which a plain inequality would drop.
bool EstaEnOtroReparto(qint32 idComprobante, qint64 &idReparto, qint64 excluir)
{
    idReparto = 0;
    try {
        idReparto = enteroCopia({ QStringLiteral("SELECT Id_Reparto FROM RepartosDet"),
                                    QStringLiteral("WHERE (Id_Comp = :id) AND NOT (Estado = 22)"),
                                    QStringLiteral("  AND NOT (Id_Reparto <=> :excluir)"),
                                    QStringLiteral("ORDER BY Id_Reparto DESC LIMIT 1") },
            [&](platform::Query &q) {
                param(q, "id").setAsInteger(idComprobante);
                param(q, "excluir").setAsInteger(excluir);
            });
    } catch (const platform::DatabaseError &) {
        // `idReparto` is still 0 here, since the assignment did not take place, so a failed query
        // reads as "in no other run".
        return false;
    }
    return idReparto != 0;
}

QString GetDescripcionReparto(qint64 idReparto)
{
    try {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT Descripcion FROM Repartos"),
            QStringLiteral("WHERE (Id_Reparto = :id)") });
        param(*q, "id").setAsInteger(idReparto);
        q->open();
        return q->isEmpty() ? QString() : TextoCampo(*q, "Descripcion");
    } catch (const platform::DatabaseError &) {
        return {};
    }
}

// Uses the run's number and start date, so it gives the final text only after the number has been
// assigned; GrabarRepartoNuevo calls it in that order.
QString DescripcionReparto(const TRReparto &r)
{
    QString d = QStringLiteral("Guia de Carga y Reparto del ")
        + FechaAQDate(r.FechaDesde).toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(" Nro. ")
        + QString::number(r.NroReparto);
    if (r.IdZona != 0)
        d += QStringLiteral(" ZONA : (") + GetCodigoZona(r.IdZona) + QStringLiteral(") ")
            + GetNombreZona(r.IdZona);
    // The same 120 characters that GrabarRepartoNuevo allows when it binds the description; a long
    // zone name is what gets cut.
    return d.left(120);
}

// Writes the header first, because the lines need its id, then the lines, and the number last. The
// steps belong in one transaction: a failure between them would otherwise leave a run without
// number or lines.
void GrabarRepartoNuevo(TRReparto &r, platform::Connection *c)
{
    c = conexion(c);
    platform::Query alta(c);
    // clang-format off
    alta.setSql({ QStringLiteral("INSERT INTO Repartos (Id_Entidad, Id_Sucursal, FechaAlta, Facturas, Remitos,"),
        QStringLiteral("  FechaDesde, FechaHasta, TipoAgrupaPor, Id_Zona, Id_Vendedor, Rubros, SeEntregaVuelto,"),
        QStringLiteral("  ImprimeTotal, Repartidor, Comentario, IdCompIN, Id_Usuario, Estado)"),
        QStringLiteral("VALUES (:ent, :suc, :alta, TRUE, TRUE, :desde, :hasta, :agrupa, :zona, :vendedor,"),
        QStringLiteral("  :rubros, :vuelto, :total, :repartidor, :comentario, :ids, :usuario, 20)") });
    // clang-format on
    param(alta, "ent").setAsInteger(r.IdEntidad);
    param(alta, "suc").setAsInteger(r.IdSucursal);
    FechaParam(param(alta, "alta"), r.FechaAlta);
    FechaParam(param(alta, "desde"), r.FechaDesde);
    FechaParam(param(alta, "hasta"), r.FechaHasta);
    param(alta, "agrupa").setAsInteger(r.TipoAgrupaPor);
    EnteroParam(param(alta, "zona"), r.IdZona);
    EnteroParam(param(alta, "vendedor"), r.IdVendedor);
    TextoParam(param(alta, "rubros"), r.Rubros, 40);
    ImporteParam(param(alta, "vuelto"), r.SeEntregaVuelto);
    param(alta, "total").setAsBoolean(r.ImprimeTotal);
    TextoParam(param(alta, "repartidor"), r.Repartidor, 60);
    TextoParam(param(alta, "comentario"), r.Comentario, 1 << 24);
    TextoParam(param(alta, "ids"), r.IdCompIN, 1 << 24);
    EnteroParam(param(alta, "usuario"), r.IdUsuario);
    alta.execSql();
    const qint64 id = alta.lastInsertId();
    if (id == 0)
        throw platform::DatabaseError(QStringLiteral("El servidor no dio el id del Reparto."));
    // Lines removed while the run was being prepared are stored as well, still in state 22, since
    // no other row records them. An edited run does not need this: its earlier rows remain in the
    // table as removed.
    insertarLineas(c, id, true);
    // The id, number and description are gathered in a separate object and reach `r` only after
    // the last statement, so an exception leaves the caller's run as it was.
    TRReparto nuevo = r;
    nuevo.IdReparto = id;
    nuevo.NroReparto = tomarNroReparto(c, r.IdEntidad);
    nuevo.Descripcion = DescripcionReparto(nuevo);
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE Repartos SET NroReparto = :nro, Descripcion = :desc"),
            QStringLiteral("WHERE (Id_Reparto = :id)") },
        [&](platform::Query &q) {
            param(q, "nro").setAsInteger(nuevo.NroReparto);
            TextoParam(param(q, "desc"), nuevo.Descripcion, 120);
            param(q, "id").setAsInteger(id);
        });
    r = nuevo;
}

// Updates only what may change after creation; the dates, zone, seller, categories, number and
// description keep their stored values. The lines are replaced as a whole from the copy.
void GrabarRepartoEditado(const TRReparto &r, platform::Connection *c)
{
    c = conexion(c);
    // The count is of rows actually changed, so saving a run with identical header values can give
    // 0 although the run exists.
    const int filas = EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE Repartos"), QStringLiteral("  SET TipoAgrupaPor = :agrupa,"),
            QStringLiteral("      SeEntregaVuelto = :vuelto,"),
            QStringLiteral("      ImprimeTotal = :total,"),
            QStringLiteral("      Repartidor = :repartidor,"),
            QStringLiteral("      Comentario = :comentario,"),
            QStringLiteral("      IdCompIN = :ids"),
            QStringLiteral("WHERE (Id_Reparto = :id) AND (Id_Entidad = :ent)"),
            QStringLiteral("  AND NOT (Estado = 22)") },
        [&](platform::Query &q) {
            param(q, "agrupa").setAsInteger(r.TipoAgrupaPor);
            ImporteParam(param(q, "vuelto"), r.SeEntregaVuelto);
            param(q, "total").setAsBoolean(r.ImprimeTotal);
            TextoParam(param(q, "repartidor"), r.Repartidor, 60);
            TextoParam(param(q, "comentario"), r.Comentario, 1 << 24);
            TextoParam(param(q, "ids"), r.IdCompIN, 1 << 24);
            param(q, "id").setAsInteger(r.IdReparto);
            param(q, "ent").setAsInteger(r.IdEntidad);
        });
    if (filas == 0) {
        // Nothing changed, or the run is gone: only the second refuses.
        platform::Query q(c);
        q.setSql({ QStringLiteral("SELECT COUNT(*) FROM Repartos"),
            QStringLiteral("WHERE (Id_Reparto = :id) AND (Id_Entidad = :ent)"),
            QStringLiteral("  AND NOT (Estado = 22)") });
        param(q, "id").setAsInteger(r.IdReparto);
        param(q, "ent").setAsInteger(r.IdEntidad);
        q.open();
        if (q.field(0).asInteger() == 0)
            throw platform::DatabaseError(QStringLiteral("El Reparto fue eliminado."));
    }
    // The old rows must be marked before the new ones go in; the other way round, this update
    // would remove the lines just inserted. Ten stored lines with two taken out of the copy end as
    // ten rows at 22 plus eight new ones.
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE RepartosDet SET Estado = 22"),
            QStringLiteral("WHERE (Id_Reparto = :id)") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(r.IdReparto); });
    insertarLineas(c, r.IdReparto, false);
}

// Saves a new run when IdReparto is 0 and an edited one otherwise. The caller's `r` receives the
// id and number only if the whole unit succeeded, so after a failure it can be saved again and
// still counts as new.
bool GuardarReparto(TRReparto &r)
{
    TRReparto copia = r;
    const bool nuevo = r.IdReparto == 0;
    const bool ok = EjecutarEnUnidadLeida(
        [&] {
            // Starting from `r` again discards anything a previous pass through this body may have
            // left in `copia`.
            copia = r;
            if (nuevo)
                GrabarRepartoNuevo(copia);
            else
                GrabarRepartoEditado(copia);
        },
        QStringLiteral("No se pudo guardar el Reparto; no se guardó nada."));
    if (ok)
        r = copia;
    return ok;
}

bool EliminarReparto(qint64 idReparto)
{
    const qint64 entidad = GetIdEntidad();
    return EjecutarEnUnidadLeida(
        [&] {
            const int filas = EjecutarEnUnidad(
                { QStringLiteral("UPDATE Repartos SET Estado = 22"),
                    QStringLiteral("WHERE (Id_Reparto = :id) AND (Id_Entidad = :ent)") },
                [&](platform::Query &q) {
                    param(q, "id").setAsInteger(idReparto);
                    param(q, "ent").setAsInteger(entidad);
                });
            // No row changed means that the run is not this entity's, does not exist or was
            // already removed. Stopping here matters because the update of the lines does not
            // check the entity itself.
            if (filas == 0)
                return;
            EjecutarEnUnidad({ QStringLiteral("UPDATE RepartosDet SET Estado = 22"),
                                 QStringLiteral("WHERE (Id_Reparto = :id)") },
                [&](platform::Query &q) { param(q, "id").setAsInteger(idReparto); });
        },
        QStringLiteral("No se pudo eliminar el Reparto."));
}

// Writes the confirmations from the copy and closes the run, state 9, once nothing is pending.
// Returns true only when it closed the run; false means the lines were stored but some are still
// pending. It needs a transaction, since the row lock taken first lasts only until the commit.
bool GrabarConfirmacionReparto(qint64 idReparto, platform::Connection *c)
{
    c = conexion(c);
    // The run's row first: two workstations confirming parts of one run take turns, and the
    // second sees the first's lines when it counts.
    platform::Query rep(c);
    rep.setSql({ QStringLiteral("SELECT Estado FROM Repartos"),
        QStringLiteral("WHERE (Id_Reparto = :id) FOR UPDATE") });
    param(rep, "id").setAsInteger(idReparto);
    rep.open();
    if (rep.isEmpty() || rep.field(0).asInteger() == EstadoRepartoEliminado)
        throw platform::DatabaseError(QStringLiteral("El Reparto fue eliminado."));
    // Only what this screen did: lines it delivered, comments it changed. A removed line stays
    // removed.
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE RepartosDet AS RD, RepartosDetTMP AS TMP"),
            QStringLiteral("  SET RD.Estado = IF(TMP.Estado = 9, 9, RD.Estado),"),
            QStringLiteral("      RD.Comentario = IF(TMP.Comentario <=> TMP.ComentarioOri, "
                           "RD.Comentario, TMP.Comentario)"),
            QStringLiteral("WHERE (RD.Id_RepartoDet = TMP.Id_RepartoDet)"),
            QStringLiteral("  AND (RD.Id_Reparto = :id) AND NOT (RD.Estado = 22)") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(idReparto); });
    // Counted from the stored lines after the update, so deliveries confirmed elsewhere are
    // included. Lines at 9, 9 and 20 leave one pending and the run stays open; at 9, 9 and 3
    // nothing is pending and it closes. A run whose lines are all removed closes too.
    platform::Query pend(c);
    pend.setSql({ QStringLiteral("SELECT COUNT(*) FROM RepartosDet"),
        QStringLiteral("WHERE (Id_Reparto = :id) AND NOT (Estado IN (3, 9, 22))") });
    param(pend, "id").setAsInteger(idReparto);
    pend.open();
    if (pend.field(0).asInteger() > 0)
        return false;
    EjecutarEnUnidad(c,
        { QStringLiteral("UPDATE Repartos SET Estado = 9"),
            QStringLiteral("WHERE (Id_Reparto = :id)") },
        [&](platform::Query &q) { param(q, "id").setAsInteger(idReparto); });
    return true;
}

// The result tells whether the save succeeded, not whether the run was closed: the value returned
// by GrabarConfirmacionReparto is dropped.
bool GuardarConfirmacionReparto(qint64 idReparto)
{
    return EjecutarEnUnidadLeida([&] { GrabarConfirmacionReparto(idReparto); },
        QStringLiteral("No se pudo guardar la confirmación del Reparto."));
}

// Judges the copy on screen, before saving. The second count includes the lines at 9, so the two
// match only when no live line is in another state: 3 confirmed of 4 live gives false. An empty
// copy gives true, as 0 equals 0.
bool RepartoTodoConfirmado()
{
    const qint64 confirmados = enteroCopia({ QStringLiteral("SELECT COUNT(*) FROM RepartosDetTMP"),
        QStringLiteral("WHERE (Estado = 9)") });
    const qint64 vivos = enteroCopia({ QStringLiteral("SELECT COUNT(*) FROM RepartosDetTMP"),
        QStringLiteral("WHERE NOT (Estado IN (3, 22))") });
    return confirmados == vivos;
}

// Returns the reason why a voucher cannot enter a run, or an empty text when it can. The checks go
// in order and the first that fails gives the message, so a cancelled voucher of another entity is
// reported as cancelled.
QString RechazoComprobanteReparto(qint32 idComprobante)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT TipoComprobante, Estado, Id_Entidad, Id_PtoVta"),
                           QStringLiteral("FROM Facturas WHERE (Id_Comprobante = :id)") },
        QStringLiteral("id"), idComprobante);
    if (idComprobante <= 0 || q->isEmpty())
        return QStringLiteral("Comprobante Inexistente.");
    const int tipo = int(EnteroCampo(*q, "TipoComprobante"));
    if (!(TiposFacturas + TiposRemitos).contiene(tipo))
        return QStringLiteral(
            "El comprobante seleccionado no es apropiado para la operación que intenta realizar.");
    const qint64 estado = EnteroCampo(*q, "Estado");
    if (estado == 3 || estado == 22)
        return QStringLiteral("El comprobante seleccionado se encuentra Anulado o Eliminado.");
    if (EnteroCampo(*q, "Id_Entidad") != GetIdEntidad())
        return QStringLiteral("El comprobante seleccionado pertenece a otra Entidad.");
    QString denegados;
    if (GetPtosVtaDenegados(denegados)) {
        const QString pto = QString::number(EnteroCampo(*q, "Id_PtoVta"));
        // The list comes with one enclosing character at each end, which is cut off before
        // splitting: "(3,17)" becomes "3" and "17". Comparing whole items keeps point of sale 7
        // from matching 17.
        if (denegados.mid(1, denegados.size() - 2).split(u',').contains(pto))
            return QStringLiteral("El comprobante seleccionado pertenece a un Punto de Venta no "
                                  "habilitado para el usuario.");
    }
    return {};
}

// Finds a zone's vouchers of the given types. Encontrados counts all that match the filters, while
// Admitidos lists only the ids that can be added, so the caller can tell how many were left out.
// With no valid types it returns an empty result without querying.
TComprobantesZona ComprobantesZonaReparto(qint64 idZona, const SetOfByte &tipos,
    const SetOfByte &estados, TDateTime desde, TDateTime hasta, qint64 excluir)
{
    TComprobantesZona r;
    const QString listaTipos = ConjuntoATexto(tipos);
    if (!EsListaIdsValida(listaTipos))
        return r;
    QStringList sql { QStringLiteral("SELECT F.Id_Comprobante,"),
        QStringLiteral("       IFNULL((SELECT C.Id_EmpLugEntrega FROM ComprobantesCalc AS C"),
        QStringLiteral(
            "               WHERE (C.Id_Comp = F.Id_Comprobante) LIMIT 1), 0) AS Lugar,"),
        QStringLiteral("       EXISTS (SELECT 1 FROM RepartosDet AS D"),
        QStringLiteral(
            "               WHERE (D.Id_Comp = F.Id_Comprobante) AND NOT (D.Estado = 22)"),
        QStringLiteral("                 AND NOT (D.Id_Reparto <=> :excluir)) AS EnOtro"),
        QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (F.TipoComprobante IN (") + listaTipos + QStringLiteral("))") };
    const QString listaEstados = ConjuntoATexto(estados);
    // An empty set of states means no filter by state.
    if (!estados.vacio() && EsListaIdsValida(listaEstados))
        sql << QStringLiteral("  AND (F.Estado IN (") + listaEstados + QStringLiteral("))");
    // An empty `desde` switches off the whole date filter, and `hasta` is then ignored. The
    // bindings below repeat this test because the two parameters exist only with the condition.
    if (!EsFechaVacia(desde))
        sql << QStringLiteral("  AND (F.Fecha BETWEEN :desde AND :hasta)");
    sql << QStringLiteral("  AND (EmpresaEsDeZona(F.Id_Empresa, :zona))")
        << QStringLiteral("  AND ") + FiltroPtosVtaDenegados(0x29, QStringLiteral("F"))
        << QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante");
    auto q = ConsultaDtMod(sql);
    param(*q, "excluir").setAsInteger(excluir);
    if (!EsFechaVacia(desde)) {
        FechaParam(param(*q, "desde"), desde);
        FechaParam(param(*q, "hasta"), hasta);
    }
    param(*q, "zona").setAsInteger(idZona);
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        ++r.Encontrados;
        const qint32 id = qint32(EnteroCampo(*q, "Id_Comprobante"));
        // A voucher is admitted when it has a delivery place, is in no other run and is not yet in
        // the copy. The copy check comes last because it runs a query of its own for each voucher.
        // Of 10 found, with 2 lacking a place, 1 in another run and 1 already copied, 6 are
        // admitted.
        if (EnteroCampo(*q, "Lugar") != 0 && EnteroCampo(*q, "EnOtro") == 0
            && !ComprobanteEnCopiaReparto(id))
            r.Admitidos << QString::number(id);
    }
    return r;
}
