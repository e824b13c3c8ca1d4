/*
 * Carries out the changes and lookups made on a single article: setting its stock by hand,
 * deleting it, and keeping its extra description, notes, supplier codes and replacements, plus
 * stepping to the neighbouring article by code. The functions are independent and keep no state;
 * each builds its SQL as a list of lines and binds the values through a callback. Deleting means
 * setting Estado to 22, so rows stay in their tables and the readers have to filter them. Only the
 * manual stock change groups several writes in a unit of work of its own.
 */
#include "articles/mantenimientoarticulo.h"

#include "articles/consultasarticulos.h"
#include "articles/stock/stock.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

using namespace articulos_detalle;

namespace {

// Captures by value, because the binder is called after the arguments of this function are gone.
Vinculos porId(const QString &nombre, qint64 id)
{
    return [nombre, id](platform::Query &q) { q.paramByName(nombre).setAsInteger(id); };
}

TDecimalTxt opuesto(const TDecimalTxt &valor)
{
    const QString v = valor.trimmed();
    if (v.startsWith(u'-'))
        return v.mid(1);
    return v.startsWith(u'+') ? QStringLiteral("-") + v.mid(1) : QStringLiteral("-") + v;
}

// Looks for a digit other than 0 in the normalized text: 0.00 is zero, 0.01 is not. Text that is
// not a number returns false, so it does not pass for zero.
bool esCero(const TDecimalTxt &valor)
{
    TDecimalTxt n;
    if (!NormalizarDecimal(valor, n))
        return false;
    for (QChar c : n)
        if (c.isDigit() && c != u'0')
            return false;
    return true;
}

// Reads the first column of each row, in the order the query gives; no rows give an empty list.
QList<qint64> ids(const QStringList &sql, const Vinculos &vincular)
{
    auto q = ConsultaDtMod(sql);
    vincular(*q);
    q->open();
    QList<qint64> r;
    for (q->first(); !q->eof(); q->next())
        r << q->field(0).asInteger();
    return r;
}

} // namespace

QString DecimalParaMostrar(const TDecimalTxt &valor)
{
    QString v = valor.trimmed();
    if (v.isEmpty())
        return QStringLiteral("0");
    // Zeros are trimmed only behind a decimal point, otherwise 100 would become 1. So 12.500 ends
    // as 12,5 and 3.000 loses its point as well and ends as 3.
    if (v.contains(u'.')) {
        while (v.endsWith(u'0'))
            v.chop(1);
        if (v.endsWith(u'.'))
            v.chop(1);
    }
    return v.replace(u'.', u',');
}

// ---- Stock and deletion ----------------------------------------------------------------------

bool CambiarStockManual(qint64 idArticulo, const TDecimalTxt &nuevo)
{
    TDecimalTxt valor;
    if (idArticulo == 0 || !NormalizarDecimal(nuevo, valor))
        return false;
    TTransaccion unidad;
    if (!unidad.abierta())
        return false;
    // Read inside the unit of work, as the cancelling movement is derived from it.
    const TDecimalTxt actual = GetStockGral(idArticulo);
    // The same figure changes nothing: no pair of movements that cancel out, no empty movement.
    if (TImporte::Parse(actual) == TImporte::Parse(valor))
        return true;
    const qint64 entidad = GetIdEntidad();
    // A failed insert leaves before confirmar, so one movement is not confirmed without the other.
    if (!esCero(actual) && !InsertarStock(0, 0, idArticulo, entidad, 0, 0, opuesto(actual)))
        return false;
    if (!esCero(valor) && !InsertarStock(0, 0, idArticulo, entidad, 0, 0, valor))
        return false;
    if (!unidad.confirmar())
        return false;
    // Logged after the confirmation, so that the log does not mention a change that failed.
    RegistrarLogUsuario(
        QStringLiteral("Cambió Manualmente Stock"), QStringLiteral("STOCK"), idArticulo, 0);
    return true;
}

// Any row in Stock or Ventas counts, whatever its Estado, while lots and series count only if not
// deleted. EliminarArticuloControlado relies on this to refuse.
bool ArticuloPoseeMovimientos(qint64 idArticulo)
{
    return EscalarLogico(
        { QStringLiteral("SELECT EXISTS(SELECT 1 FROM Stock WHERE Id_Articulo = :a)"),
            QStringLiteral("    OR EXISTS(SELECT 1 FROM Ventas WHERE Id_Articulo = :a)"),
            QStringLiteral("    OR EXISTS(SELECT 1 FROM Articulos_Lotes"),
            QStringLiteral("              WHERE Id_Articulo = :a AND NOT(Estado = 22))"),
            QStringLiteral("    OR EXISTS(SELECT 1 FROM Articulos_LotesSeries"),
            QStringLiteral("              WHERE Id_Articulo = :a AND NOT(Estado = 22))"),
            QStringLiteral("    AS Result") },
        porId(QStringLiteral("a"), idArticulo));
}

bool EliminarArticuloControlado(qint64 idArticulo)
{
    if (idArticulo == 0)
        return false;
    if (ArticuloPoseeMovimientos(idArticulo)) {
        MsjInformacion(QStringLiteral("El Artículo posee Movimientos, imposible de eliminar."));
        return false;
    }
    // The row is kept with Estado 22, so other tables that refer to the article still find it.
    Ejecutar({ QStringLiteral("UPDATE Articulos SET Estado = 22 WHERE (Id_Articulo = :a);") },
        porId(QStringLiteral("a"), idArticulo));
    RegistrarLogUsuario(
        QStringLiteral("Eliminó Articulo"), QStringLiteral("ARTICULOS"), idArticulo, 0);
    return true;
}

// ---- Additional description ------------------------------------------------------------------

QStringList GetDescripcionAdicional(qint64 idArticulo)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT DescripcionAdicional1, DescripcionAdicional2,"),
            QStringLiteral(
                "       DescripcionAdicional3 FROM Articulos WHERE (Id_Articulo = :a)") },
        QStringLiteral("a"), idArticulo);
    QStringList r;
    // Gives three entries in every case, empty ones if the article does not exist, so callers can
    // index 0 to 2 without checking the size.
    for (int i = 0; i < 3; ++i)
        r << (q->isEmpty() ? QString() : q->field(i).asString());
    return r;
}

void GrabarDescripcionAdicional(qint64 idArticulo, const QStringList &renglones)
{
    Ejecutar({ QStringLiteral("UPDATE Articulos SET DescripcionAdicional1 = :d1,"),
                 QStringLiteral("  DescripcionAdicional2 = :d2, DescripcionAdicional3 = :d3"),
                 QStringLiteral("WHERE (Id_Articulo = :a);") },
        [&](platform::Query &q) {
            // The list counts from 0 and the parameters from d1. value(i) gives an empty string
            // past the end of a shorter list, so all three columns are overwritten and no old line
            // survives.
            for (int i = 0; i < 3; ++i)
                TextoParam(q.paramByName(QStringLiteral("d%1").arg(i + 1)), renglones.value(i), 40);
            q.paramByName(QStringLiteral("a")).setAsInteger(idArticulo);
        });
}

// ---- Notes -----------------------------------------------------------------------------------

qint64 AgregarNotaArticulo(qint64 idArticulo, const QString &mensaje)
{
    Ejecutar({ QStringLiteral("INSERT INTO Articulos_Mensajes(Id_Articulo, Mensaje, Id_Usuario)"),
                 QStringLiteral("VALUES(:a, :m, :u);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("a")).setAsInteger(idArticulo);
            q.paramByName(QStringLiteral("m")).setAsString(mensaje);
            q.paramByName(QStringLiteral("u")).setAsInteger(UsuarioActual.IdUsuario);
        });
    // LAST_INSERT_ID belongs to the connection and reports its latest generated key, so no other
    // insert may come between these two statements.
    return EscalarEntero({ QStringLiteral("SELECT LAST_INSERT_ID()") });
}

// The user is replaced along with the text, so the note names whoever edited it last, not its
// first writer.
void ModificarNotaArticulo(qint64 idNota, const QString &mensaje)
{
    Ejecutar({ QStringLiteral("UPDATE Articulos_Mensajes SET Mensaje = :m, Id_Usuario = :u"),
                 QStringLiteral("WHERE (Id_Articulo_Mensaje = :n);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("m")).setAsString(mensaje);
            q.paramByName(QStringLiteral("u")).setAsInteger(UsuarioActual.IdUsuario);
            q.paramByName(QStringLiteral("n")).setAsInteger(idNota);
        });
}

void EliminarNotaArticulo(qint64 idNota)
{
    Ejecutar({ QStringLiteral("UPDATE Articulos_Mensajes SET Estado = 22"),
                 QStringLiteral("WHERE (Id_Articulo_Mensaje = :n);") },
        porId(QStringLiteral("n"), idNota));
}

int CantidadNotasArticulo(qint64 idArticulo)
{
    return int(EscalarEntero({ QStringLiteral("SELECT COUNT(*) FROM Articulos_Mensajes"),
                                 QStringLiteral("WHERE (Id_Articulo = :a)AND NOT(Estado = 22)") },
        porId(QStringLiteral("a"), idArticulo)));
}

QString TextoCantNotas(int cantidad)
{
    // The count goes into the text as it is: 3 gives "Posee 3 Notas"; 0 or less gives the other
    // text.
    return cantidad > 0 ? QStringLiteral("Posee %1 Notas").arg(cantidad)
                        : QStringLiteral("No Posee Notas ");
}

// ---- Suppliers -------------------------------------------------------------------------------

namespace {

// CodigoPropio is copied from the article's current Codigo by the SELECT. If the article does not
// exist the SELECT yields no row, and nothing is inserted without an error being raised.
void insertarProveedor(qint64 idProveedor, qint64 idArticulo, const QString &codigo)
{
    Ejecutar({ QStringLiteral("INSERT INTO Articulos_Proveedores(Id_Proveedor, Id_Articulo,"),
                 QStringLiteral("  CodigoPropio, CodigoProv, Observacion)"),
                 QStringLiteral(
                     "SELECT :p, :a, Codigo, :c, NULL FROM Articulos WHERE Id_Articulo = :a;") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("p")).setAsInteger(idProveedor);
            q.paramByName(QStringLiteral("a")).setAsInteger(idArticulo);
            // NULL, not an empty text, marks a supplier related without a code; the code searches
            // compare CodigoProv and so never match such a row.
            if (codigo.isEmpty())
                q.paramByName(QStringLiteral("c")).setNull();
            else
                q.paramByName(QStringLiteral("c")).setAsString(codigo);
        });
}

} // namespace

void RelacionarProveedorArticulo(qint64 idProveedor, qint64 idArticulo)
{
    insertarProveedor(idProveedor, idArticulo, QString());
}

// False means only that the code was blank.
bool AgregarCodigoProveedor(qint64 idProveedor, qint64 idArticulo, const QString &codigo)
{
    // Trimmed before the cut, so that outer spaces do not use up the 40 characters: "  ab-1 " is
    // stored as "AB-1".
    const QString c = codigo.trimmed().left(40).toUpper();
    if (c.isEmpty())
        return false;
    insertarProveedor(idProveedor, idArticulo, c);
    return true;
}

// Removes a single row, one code; the supplier's other rows for the article stay.
void EliminarCodigoProveedor(qint64 idArtProveedor)
{
    Ejecutar({ QStringLiteral("UPDATE Articulos_Proveedores SET Estado = 22"),
                 QStringLiteral("WHERE (Id_ArtProveedor = :i);") },
        porId(QStringLiteral("i"), idArtProveedor));
}

// Ends the whole relation: every row of the pair is marked, with or without a code.
void EliminarProveedorArticulo(qint64 idProveedor, qint64 idArticulo)
{
    Ejecutar({ QStringLiteral("UPDATE Articulos_Proveedores SET Estado = 22"),
                 QStringLiteral("WHERE (Id_Proveedor = :p)AND(Id_Articulo = :a);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("p")).setAsInteger(idProveedor);
            q.paramByName(QStringLiteral("a")).setAsInteger(idArticulo);
        });
}

QList<qint64> GetProveedoresArticulo(qint64 idArticulo)
{
    // A supplier has one row per code, so the rows are grouped to list it once, placed by its
    // oldest row. Rows 1, 2 and 3 of suppliers B, A and B give B, A.
    return ids({ QStringLiteral("SELECT Id_Proveedor FROM Articulos_Proveedores"),
                   QStringLiteral("WHERE (Estado = 20)AND(Id_Articulo = :a)"),
                   QStringLiteral("GROUP BY Id_Proveedor ORDER BY MIN(Id_ArtProveedor)") },
        porId(QStringLiteral("a"), idArticulo));
}

// The text and its binder form a pair: :prov exists only when idProveedor is not 0, so
// VincularBuscarCodigosProveedor must be called with the same similares and idProveedor. With
// similares the search is by prefix, and an empty text then matches every row that has a code.
QStringList SQLBuscarCodigosProveedor(bool similares, qint64 idProveedor)
{
    QStringList sql { QStringLiteral("SELECT Id_Articulo,CodigoPropio,CodigoProv,"),
        QStringLiteral("     GetDescripcionArticulo(Id_Articulo) AS Descripcion,"),
        QStringLiteral("     GetCodEmpresaXId(Id_Proveedor) AS Proveedor"),
        QStringLiteral("FROM Articulos_Proveedores"), QStringLiteral("WHERE NOT(Estado = 22)"),
        similares ? QStringLiteral("     AND (CodigoProv LIKE CONCAT(:texto, '%'))")
                  : QStringLiteral("     AND (CodigoProv = :texto)") };
    if (idProveedor != 0)
        sql << QStringLiteral("     AND (Id_Proveedor = :prov)");
    sql << QStringLiteral("ORDER BY CodigoProv");
    return sql;
}

void VincularBuscarCodigosProveedor(
    platform::Query &q, const QString &texto, bool similares, qint64 idProveedor)
{
    QString t = texto.trimmed();
    // The backslash has to be doubled first; done later, it would also double the ones added
    // before % and _. A_1% becomes A\_1\%. The exact search uses =, where an added backslash would
    // be compared as part of the code.
    if (similares) // LIKE's own wildcards in the text are data
        t.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
    q.paramByName(QStringLiteral("texto")).setAsString(t);
    if (idProveedor != 0)
        q.paramByName(QStringLiteral("prov")).setAsInteger(idProveedor);
}

QList<TRCodigoProveedorHallado> BuscarCodigosProveedor(
    const QString &texto, bool similares, qint64 idProveedor)
{
    auto q = ConsultaDtMod(SQLBuscarCodigosProveedor(similares, idProveedor));
    VincularBuscarCodigosProveedor(*q, texto, similares, idProveedor);
    q->open();
    QList<TRCodigoProveedorHallado> r;
    // Fields are taken by position, so this order must follow the SELECT list of
    // SQLBuscarCodigosProveedor.
    for (q->first(); !q->eof(); q->next())
        r << TRCodigoProveedorHallado { q->field(0).asInteger(), q->field(1).asString(),
            q->field(2).asString(), q->field(3).asString(), q->field(4).asString() };
    return r;
}

// ---- Replacements ----------------------------------------------------------------------------

qint64 AgregarReemplazoArticulo(qint64 idMaestro, qint64 idDetalle)
{
    Ejecutar(
        { QStringLiteral("INSERT INTO Articulos_Relaciones(Id_ArtMaestro, Id_ArtDetalle)VALUES"),
            QStringLiteral("(:m, :d);") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("m")).setAsInteger(idMaestro);
            q.paramByName(QStringLiteral("d")).setAsInteger(idDetalle);
        });
    // Must follow the insert directly on the same connection, or it would report another row's
    // key.
    return EscalarEntero({ QStringLiteral("SELECT LAST_INSERT_ID()") });
}

void EliminarReemplazoArticulo(qint64 idRelacion)
{
    Ejecutar({ QStringLiteral("UPDATE Articulos_Relaciones SET Estado = 22"),
                 QStringLiteral("WHERE (Id_ArtRelacion = :r);") },
        porId(QStringLiteral("r"), idRelacion));
}

QList<qint64> GetReemplazosArticulo(qint64 idMaestro)
{
    return ids({ QStringLiteral("SELECT Id_ArtDetalle FROM Articulos_Relaciones"),
                   QStringLiteral("WHERE (Id_ArtMaestro = :m)AND NOT(Estado = 22)"),
                   QStringLiteral("ORDER BY Id_ArtRelacion") },
        porId(QStringLiteral("m"), idMaestro));
}

// ---- Navigation ------------------------------------------------------------------------------

namespace {

// Shared by the four navigation functions: sorts the live articles of the current entity by
// completed code and takes the first. A condition, when given, must use :c.
qint64 idEnOrden(const QString &condicion, const QString &orden, const QString &codigo)
{
    // COALESCE keeps articles whose Estado is NULL; a bare comparison would yield NULL and drop
    // them.
    QStringList sql { QStringLiteral("SELECT Id_Articulo FROM Articulos"),
        QStringLiteral("WHERE (Id_Entidad = :e)AND NOT(COALESCE(Estado, 0) = 22)") };
    if (!condicion.isEmpty())
        sql << condicion;
    // The direction replaces both %1 marks, so the Id that breaks ties between equal codes runs
    // the same way as the code.
    sql << QStringLiteral("ORDER BY CompletarCodigo(Codigo) %1, Id_Articulo %1 LIMIT 1").arg(orden);
    return EscalarEntero(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("e")).setAsInteger(GetIdEntidad());
        // Bound only along with the condition, since without it the statement has no :c.
        if (!condicion.isEmpty())
            q.paramByName(QStringLiteral("c")).setAsString(codigo);
    });
}

} // namespace

qint64 GetPrimerIdArticulo()
{
    return idEnOrden({}, QStringLiteral("ASC"), {});
}

qint64 GetUltimoIdArticulo()
{
    return idEnOrden({}, QStringLiteral("DESC"), {});
}

// Takes the lowest code above the given one. Both sides go through CompletarCodigo so that they
// compare in the same form as the sort, and the strict comparison leaves out the article one
// starts from.
qint64 GetSiguienteIdArticulo(const QString &codigo)
{
    return idEnOrden(QStringLiteral("AND(CompletarCodigo(Codigo) > CompletarCodigo(:c))"),
        QStringLiteral("ASC"), codigo);
}

// Descending order makes the first row the highest code below the given one; ascending would jump
// back to the first article.
qint64 GetAnteriorIdArticulo(const QString &codigo)
{
    return idEnOrden(QStringLiteral("AND(CompletarCodigo(Codigo) < CompletarCodigo(:c))"),
        QStringLiteral("DESC"), codigo);
}
