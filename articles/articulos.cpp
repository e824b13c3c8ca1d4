/*
 * Loads, creates and changes article rows through the data module. The column table behind
 * ColumnasArticulo drives reading, inserting and updating alike, with a selector choosing which
 * columns an insert or an update writes, so the SQL text and the bound values come from one
 * source. A new article starts with InicializarArticuloNuevo's defaults, goes through one of the
 * inserts and comes back reloaded from its row by CargarArticulo. The update routines write
 * straight to the table and leave records in memory as they were. The routines that run SQL here
 * first ask DtModArticulosListo and run none when it says no.
 */
#include "articles/articulos.h"

#include "articles/columnasarticulo.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/filaporclave.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tablacasos.h"
#include "platform/db/query.h"
#include "session/permisos.h"

namespace {

// An invalid QDate, which includes a default-built one, is bound as NULL, so a test such as :fecha
// > column is not true for it.
void fijarFecha(platform::Param &p, const QDate &fecha)
{
    if (fecha.isValid())
        p.setAsDate(fecha);
    else
        p.setNull();
}

// The insert itself; the caller holds the table's write lock. The new id.
qint64 insertarConBloqueo(const QString &tabla, const TRArticulo &articulo)
{
    // The column list, the value list and the binding must use the same selector, or the
    // parameters would no longer match the columns.
    auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO ") + tabla + QLatin1Char('(')
        + ListaColumnasRegistro(ColumnasArticulo(), SeEscribeEnAlta) + QStringLiteral(")VALUES(")
        + ListaValoresRegistro(ColumnasArticulo(), SeEscribeEnAlta) + QStringLiteral(");") });
    EnlazarRegistro(ColumnasArticulo(), articulo, *q, SeEscribeEnAlta);
    q->execSql();
    // The id the insert gave, read on the same connection while the lock is held.
    return UltimoIdDtMod();
}

} // namespace

bool CargarArticulo(TArticulosOrdenadosX clave, const QVariant &valor, TRArticulo &articulo)
{
    if (!DtModArticulosListo())
        return false;
    // Cleared before the search, so an article that is not found comes back blank instead of
    // keeping old data; the file export counts on this for rows deleted meanwhile. When the data
    // module is not ready the record is left untouched.
    LimpiarRegistroArticulo(articulo);
    // An id is looked up with no filter passed, while a code or description is searched only among
    // the rows that FiltroPtosVtaDenegados admits.
    auto q = clave == ArtOrdXId
        ? AbrirFilaPorId(TablaArticulos(), QStringLiteral("Id_Articulo"), valor.toLongLong())
        : AbrirFilaPorTexto(TablaArticulos(), FiltroPtosVtaDenegados(0x21, QString()),
            TextoSegunTabla(clave,
                { { ArtOrdXCodigo, "Codigo" }, { ArtOrdXCodigoExt, "CodigoExtenso" },
                    { ArtOrdXDescripcion, "Descripcion" } },
                ""),
            valor.toString());
    if (q->isEmpty())
        return false;
    LeerRegistro(ColumnasArticulo(), *q, articulo);
    return true;
}

void LimpiarRegistroArticulo(TRArticulo &articulo)
{
    articulo = TRArticulo();
}

// Fills the record in memory only; nothing is stored until one of the inserts runs.
void InicializarArticuloNuevo(TRArticulo &articulo)
{
    LimpiarRegistroArticulo(articulo);
    articulo.IdEntidad = GetIdEntidad();
    articulo.IdSucursal = GetIdSucursal();
    articulo.IdUnidad = 7;
    articulo.IdTasaIva = 5;
    // The percentage is kept beside the rate id, so the 5 here and the one in IdTasaIva must
    // change together.
    articulo.PorcentajeAlicuotaIVA
        = TImporte::DesdeDoubleAproximado(GetPorcentajeIVA(5), TModoRedondeo::Truncar);
    articulo.GravadoIVA = 100;
    // Needs IdEntidad, set above.
    articulo.CodActividadAfip = GetCodActividadEntidad(articulo.IdEntidad);
    articulo.Divisa = QLatin1Char('P');
    articulo.EstaEnLista = true;
    articulo.EsPVenta = true;
    articulo.EsPCompra = true;
    articulo.ManejaStock = true;
    articulo.TipoArticulo = 1;
    articulo.IdArtBase = 0;
    articulo.Rubro = 0;
    articulo.Estado = 20;
}

// A source without id or code leaves the destination as it was, and the caller gets no sign of it.
void CopiarRegistroArticulo(const TRArticulo &origen, TRArticulo &destino)
{
    if (origen.IdArticulo == 0 || origen.Codigo.isEmpty())
        return;
    destino = origen;
}

bool InsertarArticulo(TRArticulo &articulo)
{
    if (!DtModArticulosListo())
        return false;
    const QString tabla = TablaArticulos();
    qint64 id = 0;
    {
        // The inner block ends the lock's scope before the article is reloaded; only the insert
        // and the reading of its id need it.
        TBloqueoTablas bloqueo(tabla + QStringLiteral(" WRITE"));
        id = insertarConBloqueo(tabla, articulo);
    }
    return CargarArticulo(ArtOrdXId, id, articulo);
}

// On false, duplicado tells the cases apart: true when the code is taken, false when the data
// module is not ready or the new row could not be reloaded.
bool InsertarArticuloCodigoUnico(TRArticulo &articulo, bool &duplicado)
{
    duplicado = false;
    if (!DtModArticulosListo())
        return false;
    const QString tabla = TablaArticulos();
    // Read before the lock: the user-scoped filter may look at other tables.
    const QString filtro = FiltroPtosVtaDenegados(0x21, QString());
    qint64 id = 0;
    {
        TBloqueoTablas bloqueo(tabla + QStringLiteral(" WRITE"));
        // Two workstations may have checked the same free code: only one insert finds it free.
        auto existe = ConsultaDtMod(
            { QStringLiteral("SELECT COUNT(*) FROM ") + tabla, QStringLiteral("WHERE ") + filtro,
                QStringLiteral("AND((Codigo = :corto)OR(CodigoExtenso = :largo))") });
        // Compared at ten characters: "ABCDEFGHIJKL" is searched as "ABCDEFGHIJ".
        TextoParam(existe->paramByName(QStringLiteral("corto")), articulo.Codigo.left(10), 10);
        TextoParam(existe->paramByName(QStringLiteral("largo")), articulo.CodigoExtenso, 20);
        existe->open();
        if (!existe->isEmpty() && existe->field(0).asInteger() > 0) {
            duplicado = true;
            return false;
        }
        id = insertarConBloqueo(tabla, articulo);
    }
    return CargarArticulo(ArtOrdXId, id, articulo);
}

void ActualizarArticulo(const TRArticulo &articulo)
{
    if (articulo.IdArticulo == 0) {
        MsjError(QStringLiteral("Parametro debe tener cargo el campo Id"));
        return;
    }
    if (!DtModArticulosListo())
        return;
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaArticulos(),
        QStringLiteral("SET ") + ListaAsignacionesRegistro(ColumnasArticulo(), SeEscribeEnCambio),
        QStringLiteral("WHERE(Id_Articulo = :id_articulo_clave);") });
    EnlazarRegistro(ColumnasArticulo(), articulo, *q, SeEscribeEnCambio);
    // The key has a parameter name of its own, apart from those bound for the columns.
    q->paramByName(QStringLiteral("id_articulo_clave")).setAsInteger(articulo.IdArticulo);
    q->execSql();
}

void ActualizarFechaUltimaOperacionArticulo(qint64 idArticulo, const QDate &fecha)
{
    if (!DtModArticulosListo())
        return;
    // The date only moves forward: with 10 March stored, 8 March or 10 March changes nothing and
    // 12 March is written.
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + TablaArticulos()
            + QStringLiteral(" SET FechaUltimaOperacion:= :fecha"),
        QStringLiteral("WHERE (Id_Articulo = :id)AND"),
        QStringLiteral("(:fecha > FechaUltimaOperacion);") });
    fijarFecha(q->paramByName(QStringLiteral("fecha")), fecha);
    q->paramByName(QStringLiteral("id")).setAsInteger(idArticulo);
    q->execSql();
}

void ActualizarUltimaCompraArticulo(qint64 idArticulo, qint64 idProveedor, const QDate &fecha)
{
    if (!DtModArticulosListo())
        return;
    // The supplier's code and name are cut to the columns: a longer name would fail the update
    // in strict mode. Empresas is read once, by a join: two functions over it in one statement
    // cannot run under table locks (a voucher's save may hold them).
    const QString a = TablaArticulos();
    // An article with no purchase date takes the first one given; after that only a later date
    // replaces date and supplier, so a second purchase on the same day keeps the first supplier.
    // The LEFT JOIN still matches the article when the supplier is not in Empresas, and code and
    // name are then NULL.
    auto q = ConsultaDtMod({ QStringLiteral("UPDATE ") + a
            + QStringLiteral(" LEFT JOIN Empresas ON (Empresas.Id_Empresa = :prov)"),
        QStringLiteral("SET %1.FechaUltimaCompra:= :fecha,").arg(a),
        QStringLiteral("    %1.Id_UltProveedor:= :prov,").arg(a),
        QStringLiteral("    %1.CodUltProveedor:= LEFT(Empresas.Codigo, 10),").arg(a),
        QStringLiteral("    %1.NomUltProveedor:= LEFT(Empresas.Nombre, 40)").arg(a),
        QStringLiteral("WHERE (%1.Id_Articulo = :id)AND").arg(a),
        QStringLiteral("((:fecha > %1.FechaUltimaCompra)OR(%1.FechaUltimaCompra IS NULL));")
            .arg(a) });
    fijarFecha(q->paramByName(QStringLiteral("fecha")), fecha);
    q->paramByName(QStringLiteral("prov")).setAsInteger(idProveedor);
    q->paramByName(QStringLiteral("id")).setAsInteger(idArticulo);
    q->execSql();
}

// No row is deleted: the current entity's articles with a NULL or empty code are set to state 22,
// and running it again gives the same result.
void EliminarArticulosSinCodigo()
{
    if (!DtModArticulosListo())
        return;
    auto q = ConsultaDtMod(
        { QStringLiteral("UPDATE ") + TablaArticulos(), QStringLiteral("SET Estado:= 22"),
            QStringLiteral("WHERE ((Codigo IS NULL)OR(Codigo = ''))AND(Id_Entidad = :entidad)") });
    q->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    q->execSql();
}
