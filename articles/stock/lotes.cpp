/*
 * Stores and finds article lots and serial numbers, and changes or deletes the lot rows of a
 * voucher. Lots and serials take the same path through shared helpers: a binder fills the
 * placeholders of both insert and update, insertarBloqueado writes the row and gives its id, and
 * cargar reads a row back into the record through a column table. After an insert the record is
 * reloaded that way. A new field has to be added to the statements, the binder and the column
 * table together.
 */
#include "articles/stock/lotes.h"

#include "articles/consultasarticulos.h"
#include "articles/dtmodarticulos.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/registrocolumnas.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

using namespace articulos_detalle;

namespace {

const QString kSinId = QStringLiteral("Parametro debe tener cargo el campo Id");

// Used by InsertarLote and ActualizarLote, so both statements must name all eight placeholders.
// Id_Lote is not bound here: the insert has none and the update binds it itself.
void parametrosLote(platform::Query &q, const TRLote &l)
{
    FechaParam(q.paramByName(QStringLiteral("alta")), l.FechaHoraAlta);
    EnteroParam(q.paramByName(QStringLiteral("articulo")), l.Id_Articulo);
    EnteroParam(q.paramByName(QStringLiteral("prov")), l.Id_EmpProv);
    TextoParam(q.paramByName(QStringLiteral("lote")), l.Lote, 60);
    FechaParam(q.paramByName(QStringLiteral("vto")), l.FechaVto);
    EnteroParam(q.paramByName(QStringLiteral("unidades")), l.Unidades);
    TextoParam(q.paramByName(QStringLiteral("usuario")), l.Usuario, 20);
    EnteroParam(q.paramByName(QStringLiteral("estado")), l.Estado);
}

void parametrosSerie(platform::Query &q, const TRLoteSerie &s)
{
    EnteroParam(q.paramByName(QStringLiteral("idlote")), s.Id_Lote);
    // The insert has :lote and the update does not, so the placeholder is looked for before
    // binding. The list is searched for whole names, so :idlote does not count as a match.
    if (q.paramNames().contains(QStringLiteral("lote"), Qt::CaseInsensitive))
        TextoParam(q.paramByName(QStringLiteral("lote")), s.Lote, 60);
    EnteroParam(q.paramByName(QStringLiteral("articulo")), s.Id_Articulo);
    EnteroParam(q.paramByName(QStringLiteral("prov")), s.Id_EmpProv);
    FechaParam(q.paramByName(QStringLiteral("alta")), s.FechaHoraAlta);
    TextoParam(q.paramByName(QStringLiteral("serie")), s.NroSerie, 60);
    TextoParam(q.paramByName(QStringLiteral("usuario")), s.Usuario, 20);
    EnteroParam(q.paramByName(QStringLiteral("estado")), s.Estado);
}

// Inserts one row under the table's write lock; the id the insert gave.
qint64 insertarBloqueado(const QString &tabla, const QString &insert, const Vinculos &vincular)
{
    // A named local, so that it lasts until the function returns and the id is read before the
    // lock object goes away. For lots the argument reads Articulos_Lotes WRITE.
    TBloqueoTablas bloqueo(tabla + QStringLiteral(" WRITE"));
    auto q = ConsultaDtMod({ insert });
    vincular(*q);
    q->execSql();
    // Asks for the id generated on this connection; it uses no table, so the lock does not get in
    // its way.
    auto id = ConsultaDtMod({ QStringLiteral("SELECT LAST_INSERT_ID()AS Result;") });
    id->open();
    return id->isEmpty() ? 0 : id->field(0).asInteger();
}

// Opens the load query of a lot or serial: by id, by text under the row filter, or the first
// live row.
#define L(m) MIEMBRO_REGISTRO(TRLote, m)
// Ties each column to its member and to the form it is read in. The lengths 60 and 20 on the texts
// are the ones parametrosLote writes with.
const TColumnaRegistro<TRLote> kColumnasLote[] = {
    { "Id_Lote", TFormaColumna::Entero, L(Id_Lote) },
    { "Id_Articulo", TFormaColumna::Entero, L(Id_Articulo) },
    { "FechaHoraAlta", TFormaColumna::Fecha, L(FechaHoraAlta) },
    { "FechaVto", TFormaColumna::Fecha, L(FechaVto) },
    { "Id_EmpProv", TFormaColumna::Entero, L(Id_EmpProv) },
    { "Lote", TFormaColumna::Texto, L(Lote), 60 },
    { "Unidades", TFormaColumna::Entero, L(Unidades) },
    { "Usuario", TFormaColumna::Texto, L(Usuario), 20 },
    { "Estado", TFormaColumna::Entero, L(Estado) },
};
#undef L

#define S(m) MIEMBRO_REGISTRO(TRLoteSerie, m)
// Lote is the lot's text held in the serial's own row, next to Id_Lote; it is read here but left
// alone by ActualizarLoteSerie.
const TColumnaRegistro<TRLoteSerie> kColumnasSerie[] = {
    { "Id_LoteSerie", TFormaColumna::Entero, S(Id_LoteSerie) },
    { "Id_Lote", TFormaColumna::Entero, S(Id_Lote) },
    { "Lote", TFormaColumna::Texto, S(Lote), 60 },
    { "Id_Articulo", TFormaColumna::Entero, S(Id_Articulo) },
    { "Id_EmpProv", TFormaColumna::Entero, S(Id_EmpProv) },
    { "FechaHoraAlta", TFormaColumna::Fecha, S(FechaHoraAlta) },
    { "NroSerie", TFormaColumna::Texto, S(NroSerie), 60 },
    { "Usuario", TFormaColumna::Texto, S(Usuario), 20 },
    { "Estado", TFormaColumna::Entero, S(Estado) },
};
#undef S

// Modes 0 and 1 use clave, as a number and as text; another mode ignores it. There is no ORDER BY,
// so when several rows match, the server decides which one LIMIT 1 keeps. The query comes back
// already open.
std::unique_ptr<platform::Query> consultaCarga(const QString &tabla, const QString &columnaId,
    const QString &columnaTexto, int modo, const QVariant &clave)
{
    QStringList sql { QStringLiteral("SELECT * FROM ") + tabla };
    // By id the row filter is left out, so a row is found whatever its state; an insert can thus
    // reload the row it has just written even with a state the filter rejects.
    if (modo == 0)
        sql << QStringLiteral("WHERE(%1 = :clave)").arg(columnaId);
    else if (modo == 1)
        sql << QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20)
            << QStringLiteral("AND(%1 = :clave)").arg(columnaTexto);
    else
        sql << QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20);
    sql << QStringLiteral("LIMIT 1");
    auto q = ConsultaDtMod(sql);
    // Same branches as above: the statement of the third mode has no :clave to bind.
    if (modo == 0)
        q->paramByName(QStringLiteral("clave")).setAsInteger(clave.toLongLong());
    else if (modo == 1)
        TextoParam(q->paramByName(QStringLiteral("clave")), clave.toString(), 255);
    q->open();
    return q;
}

// The record of the first row consultaCarga finds; an empty record when there is none.
template <class R, size_t N>
void cargar(const QString &tabla, const QString &columnaId, const QString &columnaTexto, int modo,
    const QVariant &clave, const TColumnaRegistro<R> (&columnas)[N], R &r)
{
    // Without the data module the record is left as it was; past this point it is emptied, even
    // when there is no connection or no row.
    if (!DtModArticulos)
        return;
    // Emptied before the query so that no old values remain if nothing is found. The key is
    // already held in a QVariant, so a caller may pass the record's own id.
    r = R();
    if (!DtModConectado())
        return;
    auto q = consultaCarga(tabla, columnaId, columnaTexto, modo, clave);
    if (!q->isEmpty())
        LeerRegistro<R>(columnas, *q, r);
}

// Table and column names are pasted into the statement, so they must be fixed names, as both
// callers pass; the state and the id are bound. False means nothing was tried: id 0 or the module
// not ready.
bool fijarEstado(const QString &tabla, const QString &columnaId, qint64 id, int estado)
{
    if (id == 0 || !DtModArticulosListo())
        return false;
    Ejecutar({ QStringLiteral("UPDATE ") + tabla, QStringLiteral("  SET Estado:= :estado"),
                 QStringLiteral("WHERE(%1 = :id);").arg(columnaId) },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
            q.paramByName(QStringLiteral("id")).setAsInteger(id);
        });
    return true;
}

} // namespace

// The look-ups match the text as typed or as the inserts store it (a quote or backslash
// repaired): otherwise such a lot would never be found again and could be entered twice.
bool ExisteLote(qint64 idArticulo, qint64 idProveedor, const QString &lote)
{
    QStringList sql { QStringLiteral("SELECT COUNT(*) AS Result"),
        QStringLiteral("FROM Articulos_Lotes"), QStringLiteral("WHERE (Id_Articulo = :articulo)") };
    // Supplier 0 means the lot counts whichever supplier it came from.
    if (idProveedor != 0)
        sql << QStringLiteral("    AND(Id_EmpProv = :prov)");
    sql << QStringLiteral("     AND(Lote IN (:lote, :reparado))")
        << QStringLiteral("AND") + ArmaFiltroSistema(0x20);
    return EscalarEntero(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
        if (idProveedor != 0)
            q.paramByName(QStringLiteral("prov")).setAsInteger(idProveedor);
        q.paramByName(QStringLiteral("lote")).setAsString(lote);
        q.paramByName(QStringLiteral("reparado")).setAsString(NormalizarTextoSQL(lote));
    }) > 0;
}

bool ExisteLoteSerie(qint64 idArticulo, const QString &lote, const QString &nroSerie)
{
    // An empty lot is searched with IS NULL, because in SQL neither IN nor = matches NULL. That
    // form has no lot placeholders, which is why the binding below repeats the test.
    QStringList sql { QStringLiteral("SELECT COUNT(*) AS Result"),
        QStringLiteral("FROM Articulos_LotesSeries"),
        QStringLiteral("WHERE (Id_Articulo = :articulo)"),
        lote.isEmpty() ? QStringLiteral("    AND(Lote IS NULL)")
                       : QStringLiteral("    AND(Lote IN (:lote, :loterep))"),
        QStringLiteral("     AND(NroSerie IN (:serie, :serierep))"),
        QStringLiteral("AND") + ArmaFiltroSistema(0x20) };
    return EscalarEntero(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
        if (!lote.isEmpty()) {
            q.paramByName(QStringLiteral("lote")).setAsString(lote);
            q.paramByName(QStringLiteral("loterep")).setAsString(NormalizarTextoSQL(lote));
        }
        q.paramByName(QStringLiteral("serie")).setAsString(nroSerie);
        q.paramByName(QStringLiteral("serierep")).setAsString(NormalizarTextoSQL(nroSerie));
    }) > 0;
}

void InsertarLote(TRLote &lote)
{
    if (!DtModArticulosListo())
        return;
    const qint64 id = insertarBloqueado(QStringLiteral("Articulos_Lotes"),
        QStringLiteral("INSERT INTO Articulos_Lotes(FechaHoraAlta, Id_Articulo, Id_EmpProv, Lote, "
                       "FechaVto, Unidades, Usuario, Estado)VALUES(:alta, :articulo, :prov, :lote, "
                       ":vto, :unidades, :usuario, :estado);"),
        [&lote](platform::Query &q) { parametrosLote(q, lote); });
    // Reloaded by id once insertarBloqueado has returned, so that the record gains its Id_Lote and
    // the values as the database stored them.
    CargarLote(0, id, lote);
}

void InsertarLoteSerie(TRLoteSerie &serie)
{
    if (!DtModArticulosListo())
        return;
    const qint64 id = insertarBloqueado(QStringLiteral("Articulos_LotesSeries"),
        QStringLiteral("INSERT INTO Articulos_LotesSeries(Id_Lote, Lote, Id_Articulo, Id_EmpProv, "
                       "FechaHoraAlta, NroSerie, Usuario, Estado)VALUES(:idlote, :lote, :articulo, "
                       ":prov, :alta, :serie, :usuario, :estado);"),
        [&serie](platform::Query &q) { parametrosSerie(q, serie); });
    CargarLoteSerie(0, id, serie);
}

void ActualizarLote(const TRLote &lote)
{
    // Without an id there is no row to aim at, so the message is shown and nothing is sent.
    if (lote.Id_Lote == 0) {
        MsjError(kSinId);
        return;
    }
    Ejecutar({ QStringLiteral("UPDATE Articulos_Lotes"),
                 QStringLiteral("SET Id_Articulo:= :articulo, FechaHoraAlta:= :alta, Lote:= :lote, "
                                "FechaVto:= :vto, Unidades:= :unidades, Id_EmpProv:= :prov, "
                                "Usuario:= :usuario, Estado:= :estado"),
                 QStringLiteral("WHERE(Id_Lote = :id);") },
        [&lote](platform::Query &q) {
            parametrosLote(q, lote);
            q.paramByName(QStringLiteral("id")).setAsInteger(lote.Id_Lote);
        });
}

void ActualizarLoteSerie(const TRLoteSerie &serie)
{
    if (serie.Id_LoteSerie == 0) {
        MsjError(kSinId);
        return;
    }
    // The lot text is not rewritten.
    Ejecutar(
        { QStringLiteral("UPDATE Articulos_LotesSeries"),
            QStringLiteral("SET Id_Lote:= :idlote, Id_Articulo:= :articulo, Id_EmpProv:= :prov, "
                           "FechaHoraAlta:= :alta, NroSerie:= :serie, Usuario:= :usuario, "
                           "Estado:= :estado"),
            QStringLiteral("WHERE(Id_LoteSerie = :id);") },
        [&serie](platform::Query &q) {
            // With no :lote in this statement, the binder passes over the lot text.
            parametrosSerie(q, serie);
            q.paramByName(QStringLiteral("id")).setAsInteger(serie.Id_LoteSerie);
        });
}

void CargarLote(int modo, const QVariant &clave, TRLote &lote)
{
    cargar(QStringLiteral("Articulos_Lotes"), QStringLiteral("Id_Lote"), QStringLiteral("Lote"),
        modo, clave, kColumnasLote, lote);
}

// In mode 1 the key is the serial number, not the lot text, and it is matched without the article,
// so a number used under two articles gives one of the two.
void CargarLoteSerie(int modo, const QVariant &clave, TRLoteSerie &serie)
{
    cargar(QStringLiteral("Articulos_LotesSeries"), QStringLiteral("Id_LoteSerie"),
        QStringLiteral("NroSerie"), modo, clave, kColumnasSerie, serie);
}

bool SetEstadoLote(qint64 idLote, int estado)
{
    return fijarEstado(
        QStringLiteral("Articulos_Lotes"), QStringLiteral("Id_Lote"), idLote, estado);
}

bool SetEstadoLoteSerie(qint64 idLoteSerie, int estado)
{
    return fijarEstado(QStringLiteral("Articulos_LotesSeries"), QStringLiteral("Id_LoteSerie"),
        idLoteSerie, estado);
}

// Works on all the rows of the voucher at once. With eliminar true they are deleted and estado
// plays no part; otherwise they stay and take that state. An id of 0 or less, or no connection,
// gives false before a statement is built.
bool SetEstadoLotesComprobante(qint64 idComprobante, bool eliminar, int estado)
{
    if (idComprobante <= 0 || !DtModConectado())
        return false;
    const QStringList sql = eliminar
        ? QStringList { QStringLiteral("DELETE FROM CompDetalleCalcLotes"),
              QStringLiteral("WHERE (Id_Comp = :comp);") }
        : QStringList { QStringLiteral("UPDATE CompDetalleCalcLotes"),
              QStringLiteral("  SET Estado:= :estado"),
              QStringLiteral("WHERE (Id_Comp = :comp);") };
    return EjecutarDtMod(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("comp")).setAsInteger(idComprobante);
        // The DELETE has no :estado to bind.
        if (!eliminar)
            q.paramByName(QStringLiteral("estado")).setAsInteger(estado);
    });
}
