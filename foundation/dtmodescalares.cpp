/*
 * Answers small questions about the database, mostly with one query that returns one value, and
 * creates a few missing setup rows. A public routine checks DtMod, builds its SQL and passes it to
 * leer or leerMemo; leerPorId does all of that for lookups by key. The variant that comes back
 * goes through one of the small converters, which turn both "no row" and SQL NULL into the empty
 * value. The preparation routines first ask whether rows exist and run a script only when they
 * don't. The user-name hook is the one piece of state kept here.
 */
#include "foundation/dtmodescalares.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/memoconsultas.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "platform/textfile.h"

#include <iterator>
#include <utility>

namespace {

// Empty until FijarNombreUsuarioActual installs a hook; it is read only through
// NombreUsuarioActual, which handles the empty case.
std::function<QString()> g_nombreUsuario;

using Parametros = std::initializer_list<std::pair<const char *, QVariant>>;

// The first row's column of a query of its own (invalid when there is no row): never one of the
// shared datasets, which the caller may be iterating. Values go in as bound parameters, never
// pasted into the text.
QVariant leer(const QStringList &sql, Parametros parametros = {},
    const QString &columna = QStringLiteral("Result"))
{
    // The query belongs to this call and ends with it, so the value is handed back as a QVariant
    // and not as a reference to the field.
    auto q = ConsultaDtMod(sql);
    for (const auto &[nombre, valor] : parametros)
        q->paramByName(QLatin1String(nombre)).setValue(valor);
    q->open();
    // An aggregate such as MAX without GROUP BY gives one row holding NULL even when nothing
    // matches, so callers must expect a null value as well as the invalid one returned here.
    if (q->isEmpty())
        return {};
    return q->fieldByName(columna).value();
}

// As leer, answered once while a batch's memo lives (settings and names the batch does not write).
QVariant leerMemo(const QStringList &sql, Parametros parametros = {},
    const QString &columna = QStringLiteral("Result"))
{
    // The key is the SQL text, the column and then the values in call order, for example "SELECT
    // ... LIMIT 1|Result|7". The values must be in it: the text holds only placeholders, so
    // without them two points of sale would share one answer.
    QString clave = sql.join(u' ') + u'|' + columna;
    for (const auto &[nombre, valor] : parametros)
        clave += u'|' + valor.toString();
    // The lambda captures by reference, which serves only while this call is running; it does the
    // real read when the memo has no answer for the key.
    return MemoConsulta(clave, [&] { return leer(sql, parametros, columna); });
}

// Gives 0 for a missing row and for NULL alike, so a caller can't tell either from a stored 0.
// Routines returning int narrow the result themselves.
qint64 aEntero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

// A missing row and NULL both become empty text, which is why VerificarVersionDB can test for "no
// version" with isEmpty alone.
QString aTexto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Meant for numeric flag columns: any number but 0 is true. An 'S' answer would convert to 0 and
// read as false, so those queries go through esS.
bool aBool(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// 'S'/'N' answers of the IF((COUNT...)) queries.
bool esS(const QVariant &v)
{
    // The comparison is exact, so 'N', NULL and a missing row all count as no.
    return aTexto(v) == QLatin1String("S");
}

// "21.00" arrives as text and gives 21.0; a value that is already numeric takes the other branch.
// NULL and a missing row give 0.
double aReal(const QVariant &v)
{
    if (v.isNull())
        return 0;
    // DECIMAL arrives as its exact text ("." separator), read whatever the machine's locale.
    return v.typeId() == QMetaType::QString ? v.toString().toDouble() : v.toDouble();
}

// Directa asks the server at each call and so sees a change at once. Memo may repeat an earlier
// answer while a batch's memo lives, so it suits only columns the batch leaves alone.
enum class TLecturaId { Directa, Memo };

// `conv` of one column of the row whose key column `clave` is `id` (of an invalid value when there
// is no such row or no data module), narrowed by the system filter `filtro`; Memo: as leerMemo.
template <typename Conv>
auto leerPorId(Conv conv, const char *columna, const char *tabla, const char *clave,
    const QVariant &id, TLecturaId como = TLecturaId::Directa, TFiltroSistema filtro = 0)
{
    // Converting an invalid value gives each converter's own empty result (0, empty text or
    // false). It also keeps both return statements of the same type, which the deduced return type
    // requires.
    if (!DtMod)
        return conv(QVariant());
    // Table and column names can't be bound as parameters, so they are pasted into the text: pass
    // only literals from the code, never input. The alias matters because leer looks for a column
    // called "Result" by default.
    QStringList sql { QStringLiteral("SELECT ") + QLatin1String(columna)
            + QStringLiteral(" AS Result"),
        QStringLiteral("FROM ") + QLatin1String(tabla),
        QStringLiteral("WHERE (") + QLatin1String(clave) + QStringLiteral(" = :id)") };
    // The filter has to come before LIMIT. A row it excludes looks just like a missing one, so the
    // caller gets the empty value.
    if (filtro)
        sql << QStringLiteral("      AND") + ArmaFiltroSistema(filtro);
    sql << QStringLiteral("LIMIT 1");
    return conv(
        como == TLecturaId::Memo ? leerMemo(sql, { { "id", id } }) : leer(sql, { { "id", id } }));
}

// Counts QString's UTF-16 units, not bytes; text already within the limit comes back whole.
QString cortar(const QString &texto, int largo)
{
    return texto.left(largo);
}

// With GROUP BY, a list nobody holds yields no row at all instead of an 'N' row. leer then returns
// an invalid value, which esS reads as false, so both shapes of answer work.
bool usaListaEspecial(int idLista)
{
    if (!DtMod)
        return false;
    try {
        return esS(leerMemo({ QStringLiteral("SELECT IF((COUNT(*) > 0), 'S', 'N')AS Result"),
                                QStringLiteral("FROM UsuariosAlistsEspeciales"),
                                QStringLiteral("WHERE (Id_AListEsp = :lista)"),
                                QStringLiteral("      AND NOT(Estado = 22)"),
                                QStringLiteral("GROUP BY Id_AListEsp;") },
            { { "lista", idLista } }));
    } catch (const std::exception &) {
        // A feature that cannot be checked stays off.
        return false;
    }
}

// The agent query shared by EsAgentePercRet and GetAgentePercRet: the kind by its name or by
// its position in the enumeration.
qint64 buscarAgentePercRet(const QVariant &tipoAgente, int idTipoTributo, quint8 idProvincia)
{
    // The type of tipoAgente decides how the server compares it: text is matched against the
    // enumeration's labels, an integer against its positions counted from 1. Pass one or the
    // other, never the position as text.
    QStringList sql { QStringLiteral("SELECT Id_AgentePercRet AS Result"),
        QStringLiteral("FROM Entidades_AgentePercRet"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
        QStringLiteral("      AND(TipoAgente = :tipo)"),
        QStringLiteral("      AND(Id_TipoTributo = :tributo)") };
    // Province 0 leaves the condition out, so a registration for any province matches and LIMIT 1
    // takes one of them.
    if (idProvincia != 0)
        sql << QStringLiteral("AND(Id_Provincia = :provincia)");
    sql << QStringLiteral("LIMIT 1");
    // Returns 0 when nothing matches; both callers therefore treat only an id above 0 as found.
    return aEntero(leer(sql,
        { { "tipo", tipoAgente }, { "tributo", idTipoTributo },
            { "provincia", int(idProvincia) } }));
}

} // namespace

// ---- Server clock and database state ------------------------------------------------------

TDateTime GetFechaHoraServidor()
{
    if (!DtMod)
        return 0;
    // Asks the server at each call and bypasses the memo, since a remembered clock reading would
    // stand still for a whole batch.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT SYSDATE()AS Result") });
    q->open();
    return q->isEmpty() ? 0
                        : QDateTimeAFecha(q->fieldByName(QStringLiteral("Result")).asDateTime());
}

// Compares the newest live DBInfo row with the program. No stored version means the program's is
// recorded; equal versions pass; otherwise the message is shown, to the supervisor too, and the
// answer depends on who is logged in.
bool VerificarVersionDB()
{
    if (!DtMod)
        return false;
    const QString versionPrograma = GetVersionPrograma();
    const QString nombreDB
        = PrimeraLetraMayuscula(QuitarPrefijoDB(DtMod->MyConnection->database()));
    // Only the stored version is stripped of blanks; the program's is compared as it comes, so a
    // blank in it would make equal versions look different.
    const QString versionDB
        = QuitarEspacios(aTexto(leer({ QStringLiteral("SELECT Version AS Result"),
            QStringLiteral("FROM DBInfo"), QStringLiteral("WHERE NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Id_DBInfo DESC LIMIT 1;") })));

    // Also reached when the newest live row exists but its version is NULL or blank. A new row is
    // then inserted and the old one is left as it was.
    if (versionDB.isEmpty()) {
        auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO DBInfo(Version)VALUES(:version);") });
        TextoParam(q->paramByName(QStringLiteral("version")), versionPrograma, 255);
        q->execSql();
        return true;
    }
    if (versionDB == versionPrograma)
        return true;
    MsjError(QStringLiteral("Se han encontrado diferencias de versiónes entre el ejecutable ")
        + versionPrograma + QStringLiteral(" y la Base de datos ") + nombreDB + QLatin1Char(' ')
        + versionDB + QStringLiteral("\r\r")
        + QStringLiteral("Pongase un contacto con su agente de soporte..."));
    // With "3.1" in the program and "3.2" in the database, an ordinary user gets false here and
    // the supervisor gets true. DBInfo isn't changed on this path, so the message returns at the
    // next check.
    return EsSupervisor();
}

bool GetModoUpdate()
{
    if (!DtMod)
        return false;
    // Reads the live row with the highest id, the same one VerificarVersionDB looks at; older rows
    // have no say.
    return aBool(leer({ QStringLiteral("SELECT ModoUpdate AS Result"),
        QStringLiteral("FROM DBInfo"), QStringLiteral("WHERE NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_DBInfo DESC LIMIT 1;") }));
}

void SetModoUpdate(bool modo)
{
    if (!DtMod)
        return;
    // MAX under the same Estado condition picks the row GetModoUpdate reads, so a mode written
    // here is the one read back. If one query's condition changes, the other must follow.
    const qint64 id = aEntero(leer({ QStringLiteral("SELECT MAX(Id_DBInfo)AS Result"),
        QStringLiteral("From DBInfo"), QStringLiteral("WHERE NOT(Estado = 22)") }));
    // MAX over no rows gives NULL, which aEntero turns into 0. An UPDATE for id 0 would be
    // pointless, so the routine stops and creates no row.
    if (id == 0)
        return;
    // The values are pasted into the script instead of bound; that is possible because they are
    // only a number and one of two fixed words.
    EjecutarScriptSQL(QStringLiteral("UPDATE DBInfo\n  SET ModoUpdate:= ")
            + (modo ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
            + QStringLiteral("\nWHERE (Id_DBInfo = ") + QString::number(id) + QStringLiteral(");"),
        false, 0);
}

// ---- Points of sale -----------------------------------------------------------------------

// Read through a scalar query, never through the shared list of points of sale: a grid may be
// showing that list.
QString GetNroPtoVta(qint64 idPtoVta)
{
    // The number, class and paper type are remembered during a batch, so a loop over many vouchers
    // of one point of sale need not ask again for each.
    return leerPorId(
        aTexto, "NroPtoVta", "PuntosDeVentas", "Id_PtoVta", idPtoVta, TLecturaId::Memo);
}

int GetClasePtoVta(qint64 idPtoVta)
{
    return int(leerPorId(
        aEntero, "Id_PtoVtaClase", "PuntosDeVentas", "Id_PtoVta", idPtoVta, TLecturaId::Memo));
}

int GetTipoPapelPtoVta(qint64 idPtoVta)
{
    return int(
        leerPorId(aEntero, "TipoPapel", "PuntosDeVentas", "Id_PtoVta", idPtoVta, TLecturaId::Memo));
}

bool GetMismoNroFactNDebNCre(qint64 idPtoVta)
{
    // Read directly, unlike the number and class above, so a change to the setting counts from the
    // next call even within a batch.
    return leerPorId(aBool, "MismoNroFactNDebNCre", "PuntosDeVentas", "Id_PtoVta", idPtoVta);
}

bool GetRemitoEmiteGuiaT(qint64 idPtoVta)
{
    return leerPorId(aBool, "RemitoEmiteGuiaT", "PuntosDeVentas", "Id_PtoVta", idPtoVta);
}

QString GetNotaNumerador(qint64 idPtoVta, int tipo)
{
    if (!DtMod)
        return {};
    // Id and type together select the numerator; if several rows matched, leer would still return
    // only the first.
    const QVariant v = leer(
        { QStringLiteral("SELECT Nota AS Result"), QStringLiteral("FROM NumeradoresComprobantes"),
            QStringLiteral("WHERE (Id_PtoVta = :id)AND(Tipo = :tipo);") },
        { { "id", idPtoVta }, { "tipo", tipo } });
    // Separates "no note" from the decoding below: a missing row, a NULL note and a missing module
    // all end as empty text.
    if (v.isNull())
        return {};
    // A note is single-byte text in the system's code page.
    return v.typeId() == QMetaType::QByteArray ? platform::fromWindows1252(v.toByteArray())
                                               : v.toString();
}

qint64 GetMinIdPtoVtaActivo(qint64 idEntidad)
{
    if (!DtMod)
        return 0;
    // When all the entity's points of sale are in state 3 or 22, MIN gives NULL and the result is
    // 0, so callers must not use the result as an id without checking it.
    return aEntero(leerMemo(
        { QStringLiteral("SELECT MIN(Id_PtoVta)AS Result"), QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)"),
            QStringLiteral("      AND NOT(Estado IN(3,22))") },
        { { "entidad", idEntidad } }));
}

bool TienePtosVtaElectronicos()
{
    if (!DtMod)
        return false;
    // COUNT without GROUP BY gives one row even when nothing matches, so the 'N' branch answers
    // "none" here, unlike the grouped query in usaListaEspecial.
    return esS(leer({ QStringLiteral("SELECT IF((COUNT(*) = 0), 'N', 'S')AS Result"),
        QStringLiteral("FROM PuntosDeVentas"), QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
        QStringLiteral("      AND(Id_PtoVtaClase IN(4, 5));") }));
}

// ---- Branches and entities ----------------------------------------------------------------

qint64 GetMaxIdSucursal(qint64 idEntidad)
{
    if (!DtMod)
        return 0;
    // There is no Estado condition, so a branch in state 22 counts too and the highest id may
    // belong to one. An entity without branches gives 0.
    return aEntero(leer(
        { QStringLiteral("SELECT MAX(Id_Sucursal)AS Result"), QStringLiteral("From Sucursales"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)") },
        { { "entidad", idEntidad } }));
}

bool TieneSucursales(qint64 idEntidad)
{
    if (!DtMod)
        return false;
    // Like GetMaxIdSucursal, counts branches in whatever state they are, so true doesn't promise a
    // live one.
    return esS(leer(
        { QStringLiteral("SELECT IF((COUNT(Id_Sucursal) > 0), 'S', 'N')AS Result"),
            QStringLiteral("FROM Sucursales"), QStringLiteral("WHERE (Id_Entidad = :entidad)") },
        { { "entidad", idEntidad } }));
}

QString GetCodSucursal(qint64 idSucursal)
{
    // The arguments before the filter must be written out because it comes last; Directa is the
    // default, repeated only to reach it.
    return leerPorId(
        aTexto, "CodSucursal", "Sucursales", "Id_Sucursal", idSucursal, TLecturaId::Directa, 0x60);
}

bool GetEmiteReciboX(qint64 idSucursal)
{
    return leerPorId(aBool, "EmiteReciboX", "Sucursales", "Id_Sucursal", idSucursal);
}

bool GetEmiteRecibosLegales(qint64 idSucursal)
{
    return leerPorId(aBool, "EmiteRecibosLegales", "Sucursales", "Id_Sucursal", idSucursal);
}

int GetCondIVAEntidad(qint64 idEntidad)
{
    return int(leerPorId(aEntero, "CodCondIVA", "Entidades", "Id_Entidad", idEntidad));
}

QString GetCUITEntidad(qint64 idEntidad)
{
    // A filtered-out entity gives the same empty text as an unknown id, so an empty result doesn't
    // prove that the entity lacks a CUIT.
    return leerPorId(
        aTexto, "NroCUIT", "Entidades", "Id_Entidad", idEntidad, TLecturaId::Directa, 0x20);
}

qint64 GetCodActividadEntidad(qint64 idEntidad)
{
    if (!DtMod)
        return 0;
    // "First" means the lowest Id_EntActividades among the live rows. The column has no "Result"
    // alias, so its name goes in as the last argument; without it leer would look for a column the
    // query doesn't return.
    return aEntero(leerMemo(
        { QStringLiteral("SELECT CodActividad"), QStringLiteral("FROM Entidades_Actividades"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Id_EntActividades ASC"), QStringLiteral("LIMIT 1") },
        { { "entidad", idEntidad } }, QStringLiteral("CodActividad")));
}

// ---- Catalogues ---------------------------------------------------------------------------

double GetPorcentajeIVA(quint8 idTasaIVA)
{
    // Gives the stored figure unscaled: 21.00 comes back as 21.0, not 0.21, so callers must divide
    // by 100 to get a factor. An unknown rate also gives 0, the same as a real zero rate.
    return leerPorId(aReal, "PorcIVA", "TasasIva", "Id_TasaIVA", int(idTasaIVA));
}

int GetTipoAFIPComprobante(int tipo)
{
    return int(leerPorId(aEntero, "TipoAFIP", "TiposComprobantes", "Tipo", tipo));
}

QString GetNombreTipoPrecio(quint8 tipo)
{
    // Type 0 is answered without a query, so a row stored under 0 would never be shown.
    if (tipo == 0)
        return {};
    return leerPorId(aTexto, "Nombre", "TipoDePrecios", "Tipo", int(tipo));
}

QString GetNombreTipoTributo(int idTipoTributo)
{
    if (!DtMod)
        return {};
    // The table is qualified with its own schema, kztables, so the query doesn't depend on which
    // database the connection has selected.
    return aTexto(leer({ QStringLiteral("SELECT Descripcion AS Result"),
                           QStringLiteral("FROM kztables.TiposTributos"),
                           QStringLiteral("WHERE (Id_TipoTributo = :tributo);") },
        { { "tributo", idTipoTributo } }));
}

QString GetNombreProvincia(int idProvincia)
{
    if (!DtMod)
        return {};
    // Remembered during a batch, unlike the tax and country names, which are read at each call.
    return aTexto(leerMemo(
        { QStringLiteral("SELECT Provincia AS Result"), QStringLiteral("FROM kztables.Provincias"),
            QStringLiteral("WHERE (Id_Provincia = :provincia);") },
        { { "provincia", idProvincia } }));
}

QString GetNombrePais(int idPais)
{
    if (!DtMod || idPais == 0)
        return {};
    // The lookup is done by a function stored in the kztables schema, so the query names no table.
    // A NULL from it becomes empty text.
    return aTexto(leer(
        { QStringLiteral("SELECT kztables.GetPais(:pais)AS Result") }, { { "pais", idPais } }));
}

// The position in the table is the code: 5 gives 8, 16 gives 6 and 24 gives 23. Code 15 holds a 0
// to keep the later entries in place; removing it would shift every code after it. Each province
// from 1 to 24 appears once, so no two codes share one.
int GetIdProvinciaDeCodAFIP(int codAFIP)
{
    // Index: the tax agency's code; value: the system's province (15 has none).
    static constexpr int kProvincias[] = { 1, 2, 3, 4, 5, 8, 10, 13, 12, 17, 18, 19, 21, 22, 24, 0,
        6, 7, 9, 14, 15, 11, 16, 20, 23 };
    // Valid codes run from 0 to 24; -1 or 25 gives 0, the same answer as code 15. Taking the limit
    // from the table keeps the check right if entries are added.
    if (codAFIP < 0 || codAFIP >= int(std::size(kProvincias)))
        return 0;
    return kProvincias[codAFIP];
}

bool EsFeriado(TDateTime fecha)
{
    if (!DtMod || EsFechaVacia(fecha))
        return false;
    // Binds a plain date with no time of day, so a moment in the afternoon still matches the
    // holiday's row.
    return esS(leer({ QStringLiteral("SELECT IF((COUNT(*) > 0), 'S', 'N')AS Result"),
                        QStringLiteral("FROM kztables.Feriados"),
                        QStringLiteral("WHERE (Fecha = :fecha)AND NOT(Estado = 22)") },
        { { "fecha", FechaAQDate(fecha) } }));
}

// ---- Perception and retention agents ------------------------------------------------------

bool EsAgentePercRet(bool percepcion, int idTipoTributo, quint8 idProvincia)
{
    if (!DtMod)
        return false;
    // Text selects the enumeration by label, so the spelling has to match the stored label, accent
    // included. GetAgentePercRet asks the same question by position.
    const QString tipo = percepcion ? QStringLiteral("Percepción") : QStringLiteral("Retención");
    return buscarAgentePercRet(tipo, idTipoTributo, idProvincia) > 0;
}

bool EsAgenteRetencion()
{
    if (!DtMod)
        return false;
    // Looks at neither tax nor province: one retention registration that passes the filter is
    // enough.
    return aEntero(leer({ QStringLiteral("SELECT COUNT(*)AS Result"),
                            QStringLiteral("FROM Entidades_AgentePercRet"),
                            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x21),
                            QStringLiteral("      AND(TipoAgente = :tipo);") },
               { { "tipo", QStringLiteral("Retención") } }))
        > 0;
}

bool GetAgentePercRet(bool percepcion, int idTipoTributo, quint8 idProvincia, QString &concepto,
    qint64 &idAgentePercRet)
{
    // Both outputs are reset before the first return, so a false result never leaves the caller
    // with values from an earlier call.
    concepto.clear();
    idAgentePercRet = 0;
    if (!DtMod)
        return false;
    // The kind by its position in the enumeration: 1 perception, 2 retention.
    const qint64 id = buscarAgentePercRet(percepcion ? 1 : 2, idTipoTributo, idProvincia);
    if (id <= 0)
        return false;
    idAgentePercRet = id;
    // A second query by key fetches the text because the shared search returns only the id. A NULL
    // concept still ends in true with empty text, so test the return value and not the concept.
    concepto = aTexto(
        leer({ QStringLiteral("SELECT Concepto AS Result"),
                 QStringLiteral("FROM Entidades_AgentePercRet"),
                 QStringLiteral("WHERE (Id_AgentePercRet = :id)"), QStringLiteral("LIMIT 1") },
            { { "id", id } }));
    return true;
}

// ---- Features switched on for the whole database -------------------------------------------

bool UsaContabilidad()
{
    // The four switches differ only in the list id they pass. The answer comes through the memo,
    // so a list granted in the middle of a batch may not show until the batch ends.
    return usaListaEspecial(3605);
}

bool UsaArticulosConComponentes()
{
    return usaListaEspecial(306);
}

bool UsaVehiculos()
{
    return usaListaEspecial(307);
}

bool UsaListasPreciosEspeciales()
{
    return usaListaEspecial(308);
}

// ---- Preparation of rows ------------------------------------------------------------------

void InicializarNumeradoresPtoVta(qint64 idPtoVta)
{
    if (!DtMod)
        return;
    const bool tiene = esS(leer({ QStringLiteral("SELECT IF((COUNT(*) = 0), 'N', 'S')AS Result"),
                                    QStringLiteral("FROM NumeradoresComprobantes"),
                                    QStringLiteral("WHERE (Id_PtoVta = :id)") },
        { { "id", idPtoVta } }));
    // A single numerator row is enough to stop here: a partial set isn't completed, and the point
    // of sale's Usuario isn't touched either.
    if (tiene)
        return;
    // The id appears twice in the script: for point of sale 7 it reads CALL
    // InicNumeradoresComprobantes(7); and then an UPDATE ending in WHERE (Id_PtoVta = 7);. The
    // user name is text and goes through TextoSQL to become an SQL literal.
    const QString p = QString::number(idPtoVta);
    // An empty name is written as NULL, as every SQL text of the system does.
    EjecutarScriptSQL(QStringLiteral("CALL InicNumeradoresComprobantes(") + p
            + QStringLiteral(");\nUPDATE PuntosDeVentas\n  SET Usuario  := ")
            + TextoSQL(NombreUsuarioActual()) + QStringLiteral("\nWHERE (Id_PtoVta = ") + p
            + QStringLiteral(");"),
        false, 0);
}

void InicializarTasasIVA(qint64 idEntidad)
{
    if (!DtMod)
        return;
    const bool tiene = esS(
        leer({ QStringLiteral("SELECT IF((COUNT(Id_TasaIVA) > 0), 'S', 'N')AS Result"),
                 QStringLiteral("FROM TasasIVA"), QStringLiteral("WHERE (Id_Entidad = :entidad)") },
            { { "entidad", idEntidad } }));
    // One existing rate, whatever its state, counts as already prepared, so calling this again for
    // the same entity adds nothing.
    if (tiene)
        return;
    EjecutarScriptSQL(
        QStringLiteral("CALL InicTasasIVA(") + QString::number(idEntidad) + QStringLiteral(");"),
        false, 0);
}

// The branch comes first and the entity second, the reverse of the INSERT's column list. Both are
// qint64, so the compiler won't notice swapped arguments.
void VerificarCalendarioConf(qint64 idSucursal, qint64 idEntidad)
{
    if (!DtMod)
        return;
    // The system filter is part of the check: a row it excludes doesn't count as present, and a
    // new one is then inserted.
    const bool tiene
        = esS(leer({ QStringLiteral("SELECT IF((COUNT(*) = 0), 'N', 'S')AS Result"),
                       QStringLiteral("FROM CalendarioConf"),
                       QStringLiteral("WHERE (Id_Entidad = :entidad)AND(Id_Sucursal = :sucursal)"),
                       QStringLiteral("      AND ") + ArmaFiltroSistema(0x20) },
            { { "entidad", idEntidad }, { "sucursal", idSucursal } }));
    if (tiene)
        return;
    // Only the two ids are given; the other columns take the defaults of the table.
    EjecutarScriptSQL(QStringLiteral("INSERT INTO CalendarioConf(Id_Entidad, Id_Sucursal)VALUES(")
            + QString::number(idEntidad) + QLatin1Char(',') + QString::number(idSucursal)
            + QStringLiteral(");"),
        false, 0);
}

// ---- Mail account -------------------------------------------------------------------------

qint64 GetIdCuentaMailDefault()
{
    if (!DtMod)
        return 0;
    // The entity comes from the session and not from a parameter. The column has no alias, so its
    // name is passed to leer.
    return aEntero(leer(
        { QStringLiteral("SELECT Id_CuentaMail"), QStringLiteral("FROM CuentasMail"),
            QStringLiteral("WHERE (Id_Entidad = :entidad)AND NOT(Estado = 22)AND CuentaDefault"),
            QStringLiteral("LIMIT 1") },
        { { "entidad", GetIdEntidad() } }, QStringLiteral("Id_CuentaMail")));
}

bool CargarCuentaMail(qint64 idCuentaMail, TRCuentaMail &cuenta)
{
    // Starts from a fresh record so nothing survives from a previously loaded account. SSL, Para
    // and Adjuntos aren't filled below and so keep their defaults.
    cuenta = TRCuentaMail();
    if (!DtMod)
        return false;
    // SELECT * is needed because two of the columns may not exist: naming a missing one would make
    // the whole statement fail, while findField just returns null.
    const auto consulta = ConsultaDtMod({ QStringLiteral("SELECT *"),
        QStringLiteral("FROM CuentasMail"), QStringLiteral("WHERE ") + ArmaFiltroSistema(0x23),
        QStringLiteral("     AND(Id_CuentaMail = :id)"), QStringLiteral("LIMIT 1;") });
    // A borrowed pointer for shorter calls; consulta owns the query and has to stay alive until
    // the last field is read.
    platform::Query *q = consulta.get();
    q->paramByName(QStringLiteral("id")).setAsInteger(idCuentaMail);
    q->open();
    // An account that is not there (or belongs to another entity or branch) is not loaded: an
    // empty record sent as if it were an account would only fail later, far from the cause.
    if (q->isEmpty())
        return false;
    cuenta.TipoCuenta = quint8(EnteroCampo(*q, "TipoCuenta"));
    // The limits match those noted on the record's fields, and longer text is shortened without an
    // error.
    cuenta.SMTP = cortar(TextoCampo(*q, "SMTP"), 100);
    cuenta.SMTPPort = qint32(EnteroCampo(*q, "SMTPPort"));
    cuenta.Usr = cortar(TextoCampo(*q, "Usr"), 100);
    // The password is never cut: a shortened one would only fail at the server.
    cuenta.PassW = DesencriptarTexto(TextoCampo(*q, "PassW"));
    cuenta.ConAutenticacion = Campo(*q, "ConAutenticacion").asBoolean();
    // Not every schema has the column; without it the account carries no system signature.
    platform::Field *firma = q->findField(QStringLiteral("SystemOwnerSign"));
    cuenta.SystemOwnerSign = firma && firma->asBoolean();
    platform::Field *sinCifrado = q->findField(QStringLiteral("PermiteSinCifrado"));
    // A missing column counts as false, so sending in the clear has to be allowed explicitly.
    cuenta.PermiteSinCifrado = sinCifrado && sinCifrado->asBoolean();
    cuenta.CuentaMail = cortar(TextoCampo(*q, "CuentaMail"), 100);
    cuenta.Organizacion = cortar(TextoCampo(*q, "Organizacion"), 100);
    cuenta.UrlLogo = cortar(TextoCampo(*q, "UrlLogo"), 200);
    cuenta.Asunto = cortar(TextoCampo(*q, "AsuntoDef"), 200);
    cuenta.CuentaCC = cortar(TextoCampo(*q, "CuentaCC"), 100);
    cuenta.CuentaCCO = cortar(TextoCampo(*q, "CuentaCCO"), 100);
    // The body and footer are stored as one text each, and the record holds them as lists of
    // lines.
    cuenta.Mensaje = PartirLineas(TextoCampo(*q, "MensajeDef"));
    cuenta.PieMensaje = PartirLineas(TextoCampo(*q, "PieMensajeDef"));
    return true;
}

// ---- Hooks ------------------------------------------------------------------------------

std::function<QString()> FijarNombreUsuarioActual(std::function<QString()> nombre)
{
    // After the swap the parameter holds the former hook, which is returned. A caller can install
    // its own for a while and later pass the old one back; an empty function removes the hook.
    std::swap(g_nombreUsuario, nombre);
    return nombre;
}

QString NombreUsuarioActual()
{
    // Calling an empty std::function throws, so the test is what makes the name empty before a
    // session has registered.
    return g_nombreUsuario ? g_nombreUsuario() : QString();
}
