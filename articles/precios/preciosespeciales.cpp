/*
 * Numbers special price lists and edits their articles in a temporary working table.
 * CrearTablaTrabajoPreciosEsp has to run first on the connection, then
 * RellenarTablaTrabajoPreciosEsp loads a list; adding, repricing and deleting touch working rows
 * only, until GuardarArticulosLista writes them back in one transaction. Two marks steer that
 * save: Estado 22 means deleted, and Id_ListaPrecioEspArt 0 means not stored yet.
 */
#include "articles/precios/preciosespeciales.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QRegularExpression>

namespace {

const QString kTmp = TablaTrabajoPreciosEsp;

} // namespace

qint64 GetProxNroLista()
{
    // The number is computed, not reserved: with 4 lists counted it returns 5, and returns 5 again
    // until another list is stored.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM ListasPreciosEspeciales"),
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QString()) });
    return (q->isEmpty() ? 0 : q->field(0).asInteger()) + 1;
}

void CrearTablaTrabajoPreciosEsp()
{
    // Dropping first makes repeated calls possible, but any unsaved edits in the old table are
    // lost.
    EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTmp });
    // The select adds every column after IdDetTmp; the copied id loses its auto-increment.
    EjecutarEnUnidad({ QStringLiteral("CREATE TEMPORARY TABLE ") + kTmp,
        QStringLiteral("(IdDetTmp BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY)"),
        QStringLiteral("SELECT * FROM ListasPreciosEspecialesArticulos WHERE FALSE") });
}

bool TablaTrabajoTieneLista(qint64 idLista)
{
    // Rows in state 22 count too, so a list whose articles are all marked deleted still gives
    // true.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM ") + kTmp,
                           QStringLiteral("WHERE (Id_ListaPrecioEsp = :lista)") },
        QStringLiteral("lista"), idLista);
    return !q->isEmpty() && q->field(0).asInteger() > 0;
}

void RellenarTablaTrabajoPreciosEsp(qint64 idLista)
{
    // Empties the table for whatever list it held, unsaved edits included. The copied rows get
    // newly generated IdDetTmp values in stored order, so an IdDetTmp kept from before the refill
    // must not be used again.
    EjecutarEnUnidad({ QStringLiteral("DELETE FROM ") + kTmp });
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ") + kTmp
                + QStringLiteral(
                    "(Id_ListaPrecioEspArt, Id_ListaPrecioEsp, Id_Empresa, Id_Articulo,"),
            QStringLiteral("  EsPrecioCompra, Recargo, Precio, Estado)"),
            QStringLiteral("SELECT Id_ListaPrecioEspArt, Id_ListaPrecioEsp, Id_Empresa, "
                           "Id_Articulo, EsPrecioCompra, Recargo, Precio, Estado"),
            QStringLiteral("FROM ListasPreciosEspecialesArticulos"),
            QStringLiteral("WHERE (Id_ListaPrecioEsp = :lista)"),
            QStringLiteral("ORDER BY Id_ListaPrecioEspArt") },
        [idLista](
            platform::Query &q) { q.paramByName(QStringLiteral("lista")).setAsInteger(idLista); });
}

bool AgregarArticulosALista(qint64 idLista, qint64 idEmpresa, const QString &ids)
{
    if (ids.trimmed().isEmpty())
        return true;
    // The list is spliced into IN (...): nothing but digits and commas gets there.
    static const QRegularExpression soloIds(QStringLiteral("^\\d+(,\\d+)*$"));
    // Spaces are refused as well: "12,15" passes, "12, 15" does not.
    if (!soloIds.match(ids).hasMatch())
        return false;
    // Ids without a row in Articulos are skipped silently, and a repeated id adds its article
    // once. An article whose working row is deleted can be added again, since only live rows block
    // it. FIELD keeps the caller's order: "40,12" inserts 40 first, which gives it the lower
    // IdDetTmp.
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ") + kTmp
                + QStringLiteral(
                    "(Id_ListaPrecioEspArt, Id_ListaPrecioEsp, Id_Empresa, Id_Articulo,"),
            QStringLiteral("  EsPrecioCompra, Recargo, Precio, Estado)"),
            QStringLiteral("SELECT 0, :lista, :empresa, A.Id_Articulo, FALSE,"),
            QStringLiteral("       IFNULL(A.Recargos1, 0), IFNULL(A.PrecioVenta1, 0), 20"),
            QStringLiteral("FROM Articulos AS A"),
            QStringLiteral("WHERE A.Id_Articulo IN (") + ids + QStringLiteral(")"),
            QStringLiteral("  AND A.Id_Articulo NOT IN (SELECT T.Id_Articulo FROM ") + kTmp
                + QStringLiteral(" AS T"),
            QStringLiteral("      WHERE (T.Id_ListaPrecioEsp = :lista) AND NOT(T.Estado <=> 22))"),
            QStringLiteral("ORDER BY FIELD(A.Id_Articulo, ") + ids + QStringLiteral(")") },
        [idLista, idEmpresa](platform::Query &q) {
            q.paramByName(QStringLiteral("lista")).setAsInteger(idLista);
            q.paramByName(QStringLiteral("empresa")).setAsInteger(idEmpresa);
        });
    return true;
}

TImporte PorcentajeRecargoDescuento(double porcentaje)
{
    // The double is rounded on conversion and the result then truncated, not rounded, to two
    // decimals: 12.349 gives 12.34.
    return TImporte::DesdeDoubleAproximado(porcentaje, TModoRedondeo::MitadAlejandoseDeCero)
        .Redondear(2, TModoRedondeo::Truncar);
}

void AplicarRecargoDescuento(qint64 idLista, const TImporte &porcentaje)
{
    if (porcentaje.EsCero())
        return;
    // A discount divides instead of subtracting: +25 takes 100 to 125 and -25 takes 125 back to
    // 100, but -25 on 100 gives 80, not 75. Binding the absolute value keeps the divisor above
    // 100. Calls compound on Precio while Recargo keeps only the last percentage: +10 twice takes
    // 100 to 121 and records 10.
    const QString nuevo = porcentaje.EsNegativo() ? QStringLiteral("Precio * 100 / (100 + :abs)")
                                                  : QStringLiteral("Precio * (100 + :abs) / 100");
    // `<=>` is the null-safe comparison: a row with a NULL Estado counts as live here, while
    // NOT(Estado = 22) would leave it out.
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ") + kTmp, QStringLiteral("SET Recargo = :r, Precio = ") + nuevo,
            QStringLiteral("WHERE (Id_ListaPrecioEsp = :lista) AND NOT(Estado <=> 22)"),
            QStringLiteral("  AND NOT(IFNULL(Precio, 0) = 0)") },
        [&](platform::Query &q) {
            ImporteParam(q.paramByName(QStringLiteral("r")), porcentaje);
            ImporteParam(q.paramByName(QStringLiteral("abs")), porcentaje.Abs());
            q.paramByName(QStringLiteral("lista")).setAsInteger(idLista);
        });
}

void EliminarArticuloTablaTrabajo(qint64 idDetTmp)
{
    // The row is marked and not removed because the save copies Estado to the stored row; with the
    // working row gone, the stored one would stay live.
    EjecutarEnUnidad({ QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET Estado = 22"),
                         QStringLiteral("WHERE (IdDetTmp = :id)") },
        [idDetTmp](
            platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(idDetTmp); });
}

void FijarPrecioTablaTrabajo(qint64 idDetTmp, const TImporte &precio)
{
    // Recargo is left as it was, so after a manual price it no longer explains Precio.
    EjecutarEnUnidad({ QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET Precio = :precio"),
                         QStringLiteral("WHERE (IdDetTmp = :id)") },
        [&](platform::Query &q) {
            ImporteParam(q.paramByName(QStringLiteral("precio")), precio);
            q.paramByName(QStringLiteral("id")).setAsInteger(idDetTmp);
        });
}

bool GuardarArticulosLista(qint64 idLista)
{
    TTransaccion unidad;
    if (!unidad.abierta())
        return false;
    const auto lista = [idLista](platform::Query &q) {
        q.paramByName(QStringLiteral("lista")).setAsInteger(idLista);
    };
    // Stored rows are matched by their own id: an article deleted and added again has two
    // working rows, the old one (deleted) and the new one (id 0).
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ListasPreciosEspecialesArticulos AS L"),
            QStringLiteral("INNER JOIN ") + kTmp
                + QStringLiteral(" AS T ON (T.Id_ListaPrecioEspArt = L.Id_ListaPrecioEspArt)"),
            QStringLiteral(
                "SET L.Id_ListaPrecioEsp = T.Id_ListaPrecioEsp, L.Id_Empresa = T.Id_Empresa,"),
            QStringLiteral(
                "    L.Id_Articulo = T.Id_Articulo, L.EsPrecioCompra = T.EsPrecioCompra,"),
            QStringLiteral("    L.Recargo = T.Recargo, L.Precio = T.Precio, L.Estado = T.Estado"),
            QStringLiteral(
                "WHERE (L.Id_ListaPrecioEsp = :lista) AND (T.Id_ListaPrecioEsp = :lista)") },
        lista);
    // Inserting by IdDetTmp stores the articles in the order they were added, which the next
    // refill, sorted by stored id, is meant to reproduce. A row added and deleted before saving is
    // never stored.
    EjecutarEnUnidad(
        { QStringLiteral("INSERT INTO ListasPreciosEspecialesArticulos"),
            QStringLiteral("(Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, EsPrecioCompra, Recargo, "
                           "Precio, Estado)"),
            QStringLiteral("SELECT Id_ListaPrecioEsp, Id_Empresa, Id_Articulo, FALSE, Recargo, "
                           "Precio, Estado"),
            QStringLiteral("FROM ") + kTmp,
            QStringLiteral(
                "WHERE (Id_ListaPrecioEsp = :lista) AND (IFNULL(Id_ListaPrecioEspArt, 0) = 0)"),
            QStringLiteral("  AND NOT(Estado <=> 22)"), QStringLiteral("ORDER BY IdDetTmp") },
        lista);
    // The refill has to wait for the commit: on failure the working table still holds the edits.
    // Without it the new rows would keep id 0, and a second save would insert them again.
    if (!unidad.confirmar())
        return false;
    // The new rows now exist: the working table takes their ids.
    RellenarTablaTrabajoPreciosEsp(idLista);
    return true;
}

void EliminarListaPreciosEsp(qint64 idLista)
{
    // The working table is not touched, so rows of this list loaded there remain until it is
    // refilled or recreated.
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ListasPreciosEspeciales"), QStringLiteral("SET Estado:= 22"),
            QStringLiteral("WHERE (Id_ListaPrecioEsp = :lista);") },
        [idLista](
            platform::Query &q) { q.paramByName(QStringLiteral("lista")).setAsInteger(idLista); });
}
