/*
 * Builds and binds the query that lists customs dispatches with their stock, deletes a dispatch
 * that has no movements, and formats a customs agent's tax number. SQLDespachos and
 * VincularDespachos work as a pair: the article and search parameters exist in the text only under
 * the conditions the binding tests again, so both must get the same article and search text.
 */
#include "articles/despachos.h"

#include "articles/busquedasarticulos.h"
#include "articles/consultasarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "platform/db/query.h"

using namespace articulos_detalle;

QStringList SQLDespachos(qint64 idArticulo, bool soloActivos, const QString &busqueda)
{
    // COALESCE gives 0 for a dispatch without stock rows, so it can still be listed and compared.
    // With an article, only that article's stock is added up.
    QString stock = QStringLiteral(
        "(SELECT COALESCE(SUM(S.Stock), 0) FROM Stock AS S WHERE S.Activo AND "
        "(S.Id_Despacho = D.Id_Despacho)AND(S.Id_Entidad = :entidad)");
    if (idArticulo != 0)
        stock += QStringLiteral("AND(S.Id_Articulo = :articulo)");
    stock += u')';
    // The inner query names the sum StockDespacho; the outer one is needed because a WHERE cannot
    // use an alias of its own SELECT.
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
    // An article restricts the list to dispatches with stock of it, even when soloActivos is
    // false.
    sql << QStringLiteral("WHERE %1").arg(
        idArticulo != 0 || soloActivos ? QStringLiteral("StockDespacho > 0") : QStringLiteral("TRUE"));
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
        // The backslash goes first; done later, it would double those just added before % and _.
        // "10%_A" becomes "10\%\_A", so the user's signs match literally and only the final % of
        // the query is a wildcard.
        t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
        q.paramByName(QStringLiteral("busqueda")).setAsString(t);
    }
}

// Id 0 and a dispatch with movements give false, the latter with a message naming its number. True
// does not tell whether a row was there to delete.
bool EliminarDespacho(qint64 idDespacho)
{
    if (idDespacho == 0)
        return false;
    if (DespachoConMovimientos(idDespacho)) {
        const QString nro = EscalarTexto(
            { QStringLiteral("SELECT Despacho FROM Despachos WHERE Id_Despacho = :d") },
            [&](platform::Query &q) { q.paramByName(QStringLiteral("d")).setAsInteger(idDespacho); });
        MsjError(QStringLiteral("Imposible eliminar Despacho : \"%1\", ya que existen movimientos "
                                "con el mismo.")
                     .arg(nro.trimmed()));
        return false;
    }
    Ejecutar({ QStringLiteral("DELETE FROM Despachos WHERE (Id_Despacho = :d);") },
        [&](platform::Query &q) { q.paramByName(QStringLiteral("d")).setAsInteger(idDespacho); });
    return true;
}

// "20000000001" becomes "20-00000000-1". Hyphens and spaces are ignored while collecting digits;
// any other character, or a count other than 11, returns the text exactly as typed.
QString FormatearCUITDespachante(const QString &texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit())
            digitos += c;
        else if (c != u'-' && !c.isSpace())
            return texto;
    if (digitos.size() != 11)
        return texto;
    return digitos.left(2) + u'-' + digitos.mid(2, 8) + u'-' + digitos.right(1);
}
