/*
 * Builds and runs the SQL for import dispatches: the picker's listing, look-ups, saving and
 * deletion, plus the value of a currency. The listing is split in two: SQLDespachos writes the
 * text and VincularDespachos fills its placeholders. Both must get the same article and search
 * text, because each decides from them which placeholders exist.
 */
#include "articles/stock/despachos.h"

#include "articles/busquedasarticulos.h"
#include "articles/consultasarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

using namespace articulos_detalle;

QStringList SQLDespachos(qint64 idArticulo, bool soloActivos, const QString &busqueda)
{
    QString stock = QStringLiteral(
        "(SELECT COALESCE(SUM(S.Stock), 0) FROM StockInx AS S WHERE (S.Estado = 20) AND "
        "(S.Id_Despacho = D.Id_Despacho)AND(S.Id_Entidad = :entidad)");
    // With article 0 the sum covers the whole dispatch; with article 15 it covers that article's
    // rows alone, and the :articulo placeholder comes into being.
    if (idArticulo != 0)
        stock += QStringLiteral("AND(S.Id_Articulo = :articulo)");
    stock += u')';
    // The inner SELECT computes StockDespacho per dispatch and the outer one filters on it, since
    // SQL does not let a WHERE use an alias of its own SELECT.
    QStringList sql { QStringLiteral("SELECT X.*, IF(X.StockDespacho > 0, 'Sí', 'No') AS Activo"),
        QStringLiteral("FROM (SELECT D.Id_Despacho, D.Despacho,"),
        QStringLiteral("       kztables.GetPais(D.Id_Origen) AS Origen, D.FOficializacion,"),
        QStringLiteral("       D.NombreEmpresa, D.Aduana,"),
        QStringLiteral("       %1 AS StockDespacho").arg(stock),
        QStringLiteral("FROM Despachos AS D"),
        QStringLiteral("WHERE (D.Id_Entidad = :entidad)AND NOT(D.Estado IN (3, 22))") };
    if (!busqueda.trimmed().isEmpty())
        sql << QStringLiteral("  AND(D.Despacho LIKE CONCAT(:busqueda, '%'))");
    sql << QStringLiteral(") AS X");
    // The condition before the ? is the whole OR. Article 0 with soloActivos false gives WHERE
    // TRUE and lists dispatches without stock too; an article id forces the stock test whatever
    // soloActivos says.
    sql << QStringLiteral("WHERE %1")
               .arg(idArticulo != 0 || soloActivos ? QStringLiteral("StockDespacho > 0")
                                                   : QStringLiteral("TRUE"));
    sql << QStringLiteral("ORDER BY CompletarCodigo(Despacho)");
    return sql;
}

void VincularDespachos(platform::Query &q, qint64 idArticulo, const QString &busqueda)
{
    q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    if (idArticulo != 0)
        q.paramByName(QStringLiteral("articulo")).setAsInteger(idArticulo);
    QString t = busqueda.trimmed().toUpper();
    if (!t.isEmpty()) {
        // Makes LIKE take the typed characters literally. The backslash has to go first, or it
        // would double the ones added for % and _: A_5% becomes A\_5\%.
        t.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        q.paramByName(QStringLiteral("busqueda")).setAsString(t);
    }
}

bool EliminarDespacho(qint64 idDespacho)
{
    if (idDespacho == 0)
        return false;
    // Checked before the DELETE, which removes the row itself and does not just change its state.
    if (DespachoConMovimientos(idDespacho)) {
        const QString nro = EscalarTexto(
            { QStringLiteral("SELECT Despacho FROM Despachos WHERE Id_Despacho = :d") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("d")).setAsInteger(idDespacho);
            });
        MsjError(QStringLiteral("Imposible eliminar Despacho : \"%1\", ya que existen movimientos "
                                "con el mismo.")
                     .arg(nro.trimmed()));
        return false;
    }
    Ejecutar({ QStringLiteral("DELETE FROM Despachos WHERE (Id_Despacho = :d);") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("d")).setAsInteger(idDespacho); });
    return true;
}

QString FormatearCUITDespachante(const QString &texto)
{
    QString digitos;
    // Keeps digits, passes over dashes and spaces, and gives up at the first other character.
    for (QChar c : texto)
        if (c.isDigit())
            digitos += c;
        else if (c != u'-' && !c.isSpace())
            return texto;
    if (digitos.size() != 11)
        return texto;
    // Groups of 2, 8 and 1: 12345678901 becomes 12-34567890-1.
    return digitos.left(2) + u'-' + digitos.mid(2, 8) + u'-' + digitos.right(1);
}

namespace {

// Leaves out state 22 alone, while the picker's SELECT also leaves out state 3, so a dispatch in
// state 3 can be found through this condition and not in the picker. A statement that uses it
// needs porEntidad.
const QString kDespachosVivos = QStringLiteral("(Id_Entidad = :entidad)AND NOT(Estado = 22)");

void porEntidad(platform::Query &q)
{
    q.paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
}

} // namespace

QVector<qint64> IdsDespachos()
{
    QVector<qint64> r;
    if (!DtModConectado())
        return r;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_Despacho FROM Despachos"),
        QStringLiteral("WHERE ") + kDespachosVivos,
        QStringLiteral("ORDER BY CompletarCodigo(Despacho), Id_Despacho") });
    porEntidad(*q);
    q->open();
    for (q->first(); !q->eof(); q->next())
        r << q->field(0).asInteger();
    return r;
}

qint64 IdDespachoXNumero(const QString &numero)
{
    // Trimmed and upper-cased as GrabarDespacho stores it, so the typed text meets the stored
    // number. With repeated numbers the lowest id wins.
    const QString nro = numero.trimmed().toUpper();
    if (nro.isEmpty())
        return 0;
    return EscalarEntero(
        { QStringLiteral("SELECT Id_Despacho FROM Despachos"),
            QStringLiteral("WHERE ") + kDespachosVivos + QStringLiteral("AND(Despacho = :nro)"),
            QStringLiteral("ORDER BY Id_Despacho LIMIT 1") },
        [&](platform::Query &q) {
            porEntidad(q);
            q.paramByName(QStringLiteral("nro")).setAsString(nro);
        });
}

bool GrabarDespacho(TRDespacho &d)
{
    // Changes the caller's record too, whether or not the save succeeds.
    d.Despacho = d.Despacho.trimmed().toUpper().left(50);
    const bool nuevo = d.Id_Despacho == 0;
    // Shared by both statements: INSERT ... SET takes the same column = value list as UPDATE, so a
    // new column is added once here and bound once below.
    const QStringList valores { QStringLiteral(
                                    "Despacho = :nro, Id_Empresa = :emp, CUITEmpresa = :cuitemp,"),
        QStringLiteral(
            "NombreEmpresa = :nomemp, FOficializacion = :fecha, Via = :via, Id_Origen = :origen,"),
        QStringLiteral("Aduana = :aduana, CUITDespachante = :cuitdesp, Divisa = :divisa, "
                       "Cotizacion = :cotiz,"),
        QStringLiteral("CondicionVenta = :cond, Id_Unidad = :unidad, EsPropio = :propio") };
    QStringList sql;
    if (nuevo)
        sql << QStringLiteral(
            "INSERT INTO Despachos SET Id_Entidad = :entidad, Id_Sucursal = :sucursal,")
            << QStringLiteral("Usuario = :usuario, Estado = 20,") << valores;
    else
        sql << QStringLiteral("UPDATE Despachos SET") << valores
            << QStringLiteral("WHERE Id_Despacho = :id");
    try {
        auto q = ConsultaDtMod(sql);
        const auto p
            = [&q](const char *n) -> platform::Param & { return q->paramByName(QLatin1String(n)); };
        TextoParam(p("nro"), d.Despacho, 50);
        EnteroParam(p("emp"), d.Id_Empresa);
        TextoParam(p("cuitemp"), d.CUITEmpresa, 20);
        TextoParam(p("nomemp"), d.NombreEmpresa, 60);
        p("fecha").setAsDate(FechaAQDate(d.FOficializacion));
        TextoParam(p("via"), d.Via, 20);
        EnteroParam(p("origen"), d.Id_Origen);
        TextoParam(p("aduana"), d.Aduana, 50);
        TextoParam(p("cuitdesp"), d.CUITDespachante, 20);
        TextoParam(p("divisa"), d.Divisa.isNull() ? QString() : QString(d.Divisa), 1);
        ImporteParam(p("cotiz"), d.Cotizacion);
        TextoParam(p("cond"), d.CondicionVenta, 3);
        p("unidad").setAsInteger(d.Id_Unidad);
        p("propio").setAsBoolean(d.EsPropio);
        // Entity, branch and user are placeholders of the INSERT alone; an update leaves them and
        // the state as they were.
        if (nuevo) {
            p("entidad").setAsInteger(GetIdEntidad());
            p("sucursal").setAsInteger(GetIdSucursal());
            TextoParam(p("usuario"), UsuarioActual.Usuario, 20);
        } else {
            p("id").setAsInteger(d.Id_Despacho);
        }
        q->execSql();
        // LAST_INSERT_ID() belongs to the connection, so it has to be read right after the insert,
        // before another one replaces it.
        if (nuevo)
            d.Id_Despacho = EscalarEntero({ QStringLiteral("SELECT LAST_INSERT_ID()") });
        return true;
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo grabar el Despacho: ") + e.message());
        return false;
    }
}

TImporte ValorDivisa(const QString &letra)
{
    if (letra.trimmed().isEmpty())
        return {};
    // Of several live rows for the letter, the one with the highest id is used.
    const QString v
        = EscalarTexto({ QStringLiteral("SELECT Valor FROM DIVISAS"),
                           QStringLiteral("WHERE (Codigo = :c)AND NOT(Estado IN (3, 22))"),
                           QStringLiteral("ORDER BY Id_Divisa DESC LIMIT 1") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("c")).setAsString(letra.trimmed());
            });
    // No row gives an empty text, read as 0; a text that does not parse ends as a default
    // TImporte.
    return TImporte::Parse(v.isEmpty() ? QStringLiteral("0") : v).value_or(TImporte());
}
