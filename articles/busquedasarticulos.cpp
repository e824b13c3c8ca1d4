/*
 * Answers single questions about articles and the records around them (brands, units, sets,
 * dispatches, vehicles), nearly always with one short SQL statement. The local helpers carry the
 * common work: navegar picks one article id by condition and order, porId binds the id, and the
 * column and text readers return a neutral value for id 0 without asking the server. The public
 * functions mostly supply the SQL and the filter that limits the rows. The only write is the
 * insert of the set that covers all articles, made when the entity has none.
 */
#include "articles/busquedasarticulos.h"

#include "articles/consultasarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/memoconsultas.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

using namespace articulos_detalle;

namespace {

// One filter for navigation and for the counts that follow the user's restrictions. Callers join
// it directly after "AND", without a blank, so it has to be a complete condition that starts with
// a parenthesis or a space.
QString filtroUsuario()
{
    return FiltroPtosVtaDenegados(0x21, QString());
}

// Navigation: the id found, 0 when none.
bool navegar(const QStringList &condicion, const QString &orden, const QString &codigo, qint64 &id)
{
    // Cleared first, so that a caller never keeps the previous id after a failed search.
    id = 0;
    if (!DtModArticulosListo())
        return false;
    QStringList sql { QStringLiteral("SELECT Id_Articulo AS Id"),
        QStringLiteral("FROM ") + TablaArticulos() };
    sql << condicion;
    if (!orden.isEmpty())
        sql << orden;
    // Together with the order this picks the nearest row: the caller's condition and sort
    // direction decide which neighbour comes first.
    sql << QStringLiteral("LIMIT 1");
    // Binds just the parameters the statement has: the first and last searches have none, the next
    // and previous ones have :codigo, and the search by code has :reparado as well.
    id = EscalarEntero(sql, [&codigo](platform::Query &q) {
        const QStringList nombres = q.paramNames();
        if (nombres.contains(QStringLiteral("codigo"), Qt::CaseInsensitive))
            q.paramByName(QStringLiteral("codigo")).setAsString(codigo);
        if (nombres.contains(QStringLiteral("reparado"), Qt::CaseInsensitive))
            q.paramByName(QStringLiteral("reparado")).setAsString(NormalizarTextoSQL(codigo));
    });
    return id != 0;
}

// The id is captured by value, since the returned function runs after this one has ended. The
// statement it is used with must contain a parameter called :id, whatever column that is compared
// with.
Vinculos porId(qint64 id)
{
    return [id](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); };
}

bool columnaLogica(const char *columna, qint64 idArticulo)
{
    if (idArticulo == 0)
        return false;
    // A column name cannot be a bound parameter, so it goes into the text; pass only literals from
    // this code, never input.
    return EscalarLogico({ QStringLiteral("SELECT %1 AS Result").arg(QLatin1String(columna)),
                             QStringLiteral("FROM ") + TablaArticulos(),
                             QStringLiteral("WHERE (Id_Articulo = :id)") },
        porId(idArticulo));
}

qint64 columnaEntera(const char *columna, qint64 idArticulo)
{
    if (idArticulo == 0)
        return 0;
    // The value is fetched as text of up to 20 characters, enough for any signed 64-bit number
    // including its sign.
    return EscalarEntero(
        { QStringLiteral("SELECT CAST(%1 AS CHAR(20))AS Result").arg(QLatin1String(columna)),
            QStringLiteral("FROM Articulos"), QStringLiteral("WHERE (Id_Articulo = :id)") },
        porId(idArticulo));
}

void textoPorId(const QStringList &sql, qint64 id, QString &texto)
{
    // Cleared before the id is tested, so id 0 gives an empty text and not the caller's old one.
    texto.clear();
    if (id == 0)
        return;
    texto = EscalarTexto(sql, porId(id));
}

bool existeVehiculo(const char *columna, const QString &valor)
{
    // Without this test an empty number would match vehicles stored with an empty one and be
    // reported as existing.
    if (valor.isEmpty())
        return false;
    return EscalarEntero(
               { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Vehiculos"),
                   QStringLiteral("WHERE (%1 = :valor)AND").arg(QLatin1String(columna))
                       + ArmaFiltroSistema(0x20) },
               [&valor](platform::Query &q) {
                   q.paramByName(QStringLiteral("valor")).setAsString(valor);
               })
        != 0;
}

} // namespace

// ---- Navigation ----------------------------------------------------------------------------

bool PrimerArticulo(qint64 &id)
{
    // Sorted by CompletarCodigo(Codigo), not by the plain column. The next and previous searches
    // compare with the same function; changing it in one place only would make the steps disagree
    // with the first and last article.
    return navegar({ QStringLiteral("WHERE ") + filtroUsuario() },
        QStringLiteral("ORDER BY CompletarCodigo(Codigo)ASC"), QString(), id);
}

bool UltimoArticulo(qint64 &id)
{
    return navegar({ QStringLiteral("WHERE ") + filtroUsuario() },
        QStringLiteral("ORDER BY CompletarCodigo(Codigo)DESC"), QString(), id);
}

bool SiguienteArticulo(const QString &codigo, qint64 &id)
{
    // The comparison is strict, so the current article is not returned again. The code itself need
    // not exist: the search starts from where it would sort.
    return navegar({ QStringLiteral("WHERE (CompletarCodigo(Codigo) > CompletarCodigo(:codigo))"),
                       QStringLiteral("AND") + filtroUsuario() },
        QStringLiteral("ORDER BY CompletarCodigo(Codigo)ASC"), codigo, id);
}

bool AnteriorArticulo(const QString &codigo, qint64 &id)
{
    // The descending order is essential. With codes sorting as 10, 20, 30, the one before 30 is
    // 20; ascending order would return 10, the first of the table.
    return navegar({ QStringLiteral("WHERE (CompletarCodigo(Codigo) < CompletarCodigo(:codigo))"),
                       QStringLiteral("AND") + filtroUsuario() },
        QStringLiteral("ORDER BY CompletarCodigo(Codigo)DESC"), codigo, id);
}

// The id is 0 and the result false when the code is not found. No order is given, so if several
// rows match, the server decides which one is returned.
bool GetIdArticuloXCodigo(const QString &codigo, qint64 &id)
{
    // The code as typed, or as the article routines store it (a quote or backslash repaired):
    // otherwise a code with a quote would never be found again and could be given twice.
    return navegar({ QStringLiteral("WHERE (Codigo IN (:codigo, :reparado))"),
                       QStringLiteral("AND") + filtroUsuario() },
        QString(), codigo, id);
}

// ---- Single values -------------------------------------------------------------------------

void GetCodigoArticulo(qint64 idArticulo, QString &codigo)
{
    textoPorId(
        { QStringLiteral("SELECT Codigo AS Result"), QStringLiteral("FROM ") + TablaArticulos(),
            QStringLiteral("WHERE (Id_Articulo = :id)"), QStringLiteral("LIMIT 1;") },
        idArticulo, codigo);
}

void GetCodYDescripcionArticulo(qint64 idArticulo, QString &texto)
{
    // The text is put together by a server function of the same name, so its format is set in the
    // database and not here.
    textoPorId(
        { QStringLiteral("SELECT GetCodYDescripcionArticulo(:id)AS Result") }, idArticulo, texto);
}

bool GetManejaStockArticulo(qint64 idArticulo)
{
    // The key includes the article id; without it, different articles would share one remembered
    // answer.
    return MemoConsulta(QStringLiteral("GetManejaStockArticulo|%1").arg(idArticulo),
        [&] { return columnaLogica("ManejaStock", idArticulo); });
}

bool GetUsaLotesArticulo(qint64 idArticulo)
{
    return columnaLogica("UsaLotes", idArticulo);
}

bool GetEsOfertaArticulo(qint64 idArticulo)
{
    return columnaLogica("EsOferta", idArticulo);
}

int GetUnidadArticulo(qint64 idArticulo)
{
    // Narrowing to int matches the record, which also keeps IdUnidad as an int.
    return int(columnaEntera("Id_Unidad", idArticulo));
}

qint64 GetIdArtBaseArticulo(qint64 idArticulo)
{
    return columnaEntera("Id_ArtBase", idArticulo);
}

TDecimalTxt GetCantXPaqueteArticulo(qint64 idArticulo)
{
    // The quantity is handled as text, including this zero, so no floating-point conversion takes
    // place here.
    if (idArticulo == 0)
        return QStringLiteral("0");
    return CortarDecimal(EscalarTexto(
        { QStringLiteral("SELECT CantidadXPaquete AS Result"), QStringLiteral("FROM Articulos"),
            QStringLiteral("WHERE (Id_Articulo = :id)") },
        porId(idArticulo)));
}

// Despite the name, the result is not a count: it tells whether at least one note passes the
// filter.
bool GetCantNotasArticulo(qint64 idArticulo)
{
    if (idArticulo == 0)
        return false;
    return EscalarEntero(
               { QStringLiteral("SELECT COUNT(*)AS Result"),
                   QStringLiteral("FROM Articulos_Mensajes"),
                   QStringLiteral("WHERE (Id_Articulo = :id)AND") + ArmaFiltroSistema(0x60) },
               porId(idArticulo))
        > 0;
}

bool GetCantRelacionesArticulo(qint64 idArticulo)
{
    if (idArticulo == 0)
        return false;
    // Counts the relations where the article is the master; those where it is only the related
    // article do not make this true. Rows with Estado 22 are left out.
    return EscalarEntero({ QStringLiteral("SELECT COUNT(*) AS Result"),
                             QStringLiteral("FROM Articulos_Relaciones"),
                             QStringLiteral("WHERE (Id_ArtMaestro = :id)AND NOT(Estado = 22)") },
               porId(idArticulo))
        > 0;
}

// ---- Other look-ups ------------------------------------------------------------------------

qint64 GetIdArticuloXCodProveedor(const QString &codigoProveedor, qint64 idProveedor)
{
    if (codigoProveedor.isEmpty() || idProveedor == 0)
        return 0;
    // A supplier's code may be linked to several articles; the link with the highest
    // Id_ArtProveedor wins.
    return EscalarEntero(
        { QStringLiteral("SELECT CAST(Id_Articulo AS CHAR(20))AS RESULT"),
            QStringLiteral("FROM Articulos_Proveedores"),
            QStringLiteral("WHERE (Id_Proveedor = :prov)AND(CodigoProv = :codigo)"),
            QStringLiteral("AND NOT(Estado = 22)"), QStringLiteral("ORDER BY Id_ArtProveedor DESC"),
            QStringLiteral("LIMIT 1;") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("prov")).setAsInteger(idProveedor);
            // Only the searched value is put in upper case, not the column, so whether a code
            // stored in lower case matches depends on the column's collation.
            q.paramByName(QStringLiteral("codigo")).setAsString(codigoProveedor.toUpper());
        });
}

void GetNombreMarca(qint64 idMarca, QString &nombre)
{
    textoPorId({ QStringLiteral("SELECT Marca AS Result"), QStringLiteral("FROM Articulos_Marcas"),
                   QStringLiteral("WHERE (Id_Marca = :id)") },
        idMarca, nombre);
}

void GetAbrevUnidadMedida(int codigo, QString &abreviatura)
{
    // The key holds the unit code, and the query runs inside the function handed over. Code 0
    // yields an empty abbreviation without a query.
    abreviatura = MemoConsulta(QStringLiteral("GetAbrevUnidadMedida|%1").arg(codigo), [&] {
        QString texto;
        textoPorId({ QStringLiteral("SELECT DescAbrev AS Result"),
                       QStringLiteral("FROM kztables.Afip_UnidadesDeMedida"),
                       QStringLiteral("WHERE (Codigo = :id)"), QStringLiteral("LIMIT 1;") },
            codigo, texto);
        return texto;
    });
}

void GetNombreUnidadMedida(int codigo, QString &nombre)
{
    // The parameter is called :id although it is compared with Codigo, because textoPorId always
    // binds that name.
    textoPorId({ QStringLiteral("SELECT Descripcion AS Result"),
                   QStringLiteral("FROM kztables.Afip_UnidadesDeMedida"),
                   QStringLiteral("WHERE (Codigo = :id)"), QStringLiteral("LIMIT 1;") },
        codigo, nombre);
}

qint64 GetUltIdActualPrecio()
{
    // MAX yields one row even for an empty table, with NULL in it.
    return EscalarEntero({ QStringLiteral("SELECT MAX(Id_ActualPrecio)AS Result"),
        QStringLiteral("FROM ActualPrecios") });
}

qint64 GetCantArticulos()
{
    return EscalarEntero({ QStringLiteral("SELECT COUNT(Id_Articulo)AS Result"),
        QStringLiteral("FROM Articulos"), QStringLiteral("WHERE ") + filtroUsuario() });
}

qint64 GetCantArticulosRubros(const QString &rubros)
{
    // The expansion yields digits and commas only.
    const QString lista = ListaIdsSQL(ExpandirListaCodigos(rubros));
    // An empty list would produce "IN ()", which the server rejects. The count below uses the
    // system filter and not the user's, so it need not agree with GetCantArticulos.
    if (lista.isEmpty())
        return 0;
    return EscalarEntero({ QStringLiteral("SELECT COUNT(Id_Articulo)AS Result"),
        QStringLiteral("FROM Articulos"), QStringLiteral("WHERE ") + ArmaFiltroSistema(0x60),
        QStringLiteral("AND(Rubro IN (") + lista + QStringLiteral("))") });
}

qint64 GetCantMovimientosArticulo(
    qint64 idArticulo, const SetOfByte &tipos, const SetOfByte &estados)
{
    const QString listaTipos = ConjuntoATexto(tipos);
    if (listaTipos.isEmpty())
        return 0; // an empty IN list is no valid SQL
    QStringList sql { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Ventas"),
        QStringLiteral("WHERE (TipoComprobante IN(") + listaTipos + QStringLiteral("))") };
    const QString listaEstados = ConjuntoATexto(estados);
    // Unlike the types, an empty set of states means no restriction: movements in any state are
    // counted.
    if (!listaEstados.isEmpty())
        sql << QStringLiteral("AND(Estado IN(") + listaEstados + QStringLiteral("))");
    sql << QStringLiteral("AND(Id_Articulo = :id)") << QStringLiteral("AND") + filtroUsuario();
    return EscalarEntero(sql, porId(idArticulo));
}

// ---- Article sets --------------------------------------------------------------------------

void CrearConjuntoTodosLosArticulos(qint64 idEntidad)
{
    const Vinculos entidad = [idEntidad](platform::Query &q) {
        q.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    };
    // Makes repeated calls harmless: an entity that already has a set with code 0 passing the
    // filter is left as it is.
    if (EscalarEntero({ QStringLiteral("SELECT COUNT(*)AS Result"),
                          QStringLiteral("FROM Articulos_Conjuntos"),
                          QStringLiteral("WHERE (Id_Entidad = :entidad)AND(CodConjunto = 0)AND")
                              + ArmaFiltroSistema(0x60) },
            entidad)
        > 0)
        return;
    // Code 0 is what GetIdConjuntoTodos later looks for, and 0-2047 is the whole range of an
    // article's Rubro. Changing either here means changing it there too.
    Ejecutar({ QStringLiteral("INSERT INTO Articulos_Conjuntos(Id_Entidad, CodConjunto, Nombre, "
                              "ConjuntoRubros)VALUES"),
                 QStringLiteral("(:entidad, 0, 'Todos los Artículos', '0-2047');") },
        entidad);
}

qint64 GetIdConjuntoTodos(qint64 idEntidad)
{
    // porId binds the entity's id here, not that of a set.
    return EscalarEntero({ QStringLiteral("SELECT CAST(Id_Conjunto AS CHAR(20))AS RESULT"),
                             QStringLiteral("FROM Articulos_Conjuntos"),
                             QStringLiteral("WHERE (Id_Entidad = :id)AND(CodConjunto = 0)AND")
                                 + ArmaFiltroSistema(0x60),
                             QStringLiteral("LIMIT 1") },
        porId(idEntidad));
}

qint64 GetCodConjunto(qint64 idConjunto)
{
    // 0 is a real answer, the code of the set of all articles, so callers cannot take it as a sign
    // that the set was not found.
    return EscalarEntero({ QStringLiteral("SELECT CAST(CodConjunto AS CHAR(20))AS RESULT"),
                             QStringLiteral("FROM Articulos_Conjuntos"),
                             QStringLiteral("WHERE (Id_Conjunto = :id)") },
        porId(idConjunto));
}

// ---- Customs dispatches --------------------------------------------------------------------

bool CargarDespacho(qint64 idDespacho, TRDespacho &d)
{
    // Reset before any test, so a false result leaves a blank record and never a previous
    // dispatch.
    d = TRDespacho();
    if (idDespacho == 0 || !DtModArticulosListo())
        return false;
    auto q = LeerDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM Despachos"),
                           QStringLiteral("WHERE(Id_Despacho = :id)"), QStringLiteral("LIMIT 1") },
        QStringLiteral("id"), idDespacho);
    if (q->isEmpty())
        return false;
    // Fields are read by name, so the column order behind SELECT * does not matter. Texts are cut
    // to the lengths the record allows.
    d.Id_Despacho = EnteroCampo(*q, "Id_Despacho");
    d.Id_Entidad = EnteroCampo(*q, "Id_Entidad");
    d.Id_Sucursal = int(EnteroCampo(*q, "Id_Sucursal"));
    d.FechaAlta = FechaCampo(*q, "FechaAlta");
    d.Despacho = TextoCampo(*q, "Despacho").left(50);
    d.Id_Empresa = EnteroCampo(*q, "Id_Empresa");
    d.CUITEmpresa = TextoCampo(*q, "CUITEmpresa").left(20);
    d.NombreEmpresa = TextoCampo(*q, "NombreEmpresa").left(80);
    d.FOficializacion = FechaCampo(*q, "FOficializacion");
    d.Via = TextoCampo(*q, "Via").left(20);
    d.Id_Origen = int(EnteroCampo(*q, "Id_Origen"));
    d.Aduana = TextoCampo(*q, "Aduana").left(50);
    d.Id_Despachante = EnteroCampo(*q, "Id_Despachante");
    d.CUITDespachante = TextoCampo(*q, "CUITDespachante").left(40);
    const QString divisa = TextoCampo(*q, "Divisa").left(1);
    // The empty case is tested first because at(0) on an empty string is out of range; a dispatch
    // without currency gets a null QChar.
    d.Divisa = divisa.isEmpty() ? QChar() : divisa.at(0);
    d.Cotizacion = ImporteCampo(q->fieldByName(QStringLiteral("Cotizacion")));
    d.CondicionVenta = TextoCampo(*q, "CondicionVenta").left(3);
    d.Id_Unidad = int(EnteroCampo(*q, "Id_Unidad"));
    d.EsPropio = q->fieldByName(QStringLiteral("EsPropio")).asBoolean();
    d.Id_Comprobante = EnteroCampo(*q, "Id_Comprobante");
    d.Usuario = TextoCampo(*q, "Usuario").left(20);
    d.Estado = int(EnteroCampo(*q, "Estado"));
    return true;
}

void GetNroDespacho(qint64 idDespacho, QString &numero)
{
    textoPorId({ QStringLiteral("SELECT Despacho AS Result"), QStringLiteral("FROM Despachos"),
                   QStringLiteral("WHERE (Id_Despacho = :id)"), QStringLiteral("LIMIT 1") },
        idDespacho, numero);
}

bool DespachoConMovimientos(qint64 idDespacho)
{
    return EscalarEntero(
               { QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM Ventas"),
                   QStringLiteral("WHERE (Id_Despacho = :id)AND") + ArmaFiltroSistema(0x60) },
               porId(idDespacho))
        > 0;
}

// ---- Vehicle units -------------------------------------------------------------------------

bool GetDatosVehiculo(qint64 idVehiculo, QString &nroMotor, QString &despachoMotor,
    QString &nroChasis, QString &patente, QString &modelo, QString &color)
{
    // All six outputs are emptied before the first return, so a false result never leaves data of
    // another vehicle in them.
    for (QString *s : { &nroMotor, &despachoMotor, &nroChasis, &patente, &modelo, &color })
        s->clear();
    if (idVehiculo == 0 || !DtModArticulosListo())
        return false;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Patente, NroChasis, NroMotor, DespachoMotor, "
                         "Modelo, Color"),
            QStringLiteral("FROM Vehiculos"), QStringLiteral("WHERE (Id_Vehiculo = :id);") },
        QStringLiteral("id"), idVehiculo);
    if (q->isEmpty())
        return false;
    nroMotor = TextoCampo(*q, "NroMotor").left(255);
    despachoMotor = TextoCampo(*q, "DespachoMotor").left(255);
    nroChasis = TextoCampo(*q, "NroChasis").left(255);
    patente = TextoCampo(*q, "Patente").left(255);
    modelo = TextoCampo(*q, "Modelo").left(255);
    color = TextoCampo(*q, "Color").left(255);
    return true;
}

qint64 GetCantVehiculosIN(const QString &ids)
{
    // The ids become part of the SQL text, because one bound parameter cannot stand for a whole IN
    // list; they must therefore pass through ListaIdsSQL first.
    const QString lista = ListaIdsSQL(ids);
    if (lista.isEmpty())
        return 0;
    // No filter is applied, so listed vehicles count whatever their state or entity. An id
    // repeated in the list counts once, since rows are counted and not list entries.
    return EscalarEntero(
        { QStringLiteral("SELECT COUNT(*) AS Result"), QStringLiteral("FROM Vehiculos"),
            QStringLiteral("WHERE (Id_Vehiculo IN(") + lista + QStringLiteral("));") });
}

bool ExisteNroChasis(const QString &nroChasis)
{
    // The number is compared as given, without trimming, and only among the vehicles that pass the
    // system filter.
    return existeVehiculo("NroChasis", nroChasis);
}

bool ExisteNroMotor(const QString &nroMotor)
{
    return existeVehiculo("NroMotor", nroMotor);
}
