/*
 * Expands an article's bill of materials into a flat list in which each component is followed at
 * once by its own components, with Nivel giving the depth. explotar reads one level, multiplies
 * the quantities and calls itself for the components that have their own, sharing the result list
 * and the set of articles on the current path.
 */
#include "articles/insumos/arbolinsumos.h"

#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QSet>

namespace {

void explotar(qint64 idPadre, const TImporte &necesidad, int nivel, const QString &tabla,
    QSet<qint64> &ancestros, QVector<TNodoInsumo> &r)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT i.Id_ArtInsumo, i.Cantidad, a.Codigo, a.Descripcion,"),
            QStringLiteral("       kztables.GetDescripcionUnidadDeMedida(a.Id_Unidad), "
                           "ArticuloPoseeInsumos(i.Id_ArtInsumo)"),
            QStringLiteral(
                "FROM %1 AS i LEFT JOIN Articulos AS a ON (a.Id_Articulo = i.Id_ArtInsumo)")
                .arg(tabla),
            QStringLiteral("WHERE (i.Id_Articulo = :p)AND NOT(i.Estado = 22)"),
            QStringLiteral("ORDER BY i.Orden, i.Id_Insumo") },
        QStringLiteral("p"), idPadre);
    QVector<TNodoInsumo> nivelActual;
    for (q->first(); !q->eof(); q->next()) {
        TNodoInsumo n;
        n.Nivel = nivel;
        n.IdPadre = idPadre;
        n.IdArtInsumo = q->field(0).asInteger();
        n.CantidadPorUnidad = TImporte::Parse(q->field(1).asDecimal()).value_or(TImporte());
        // For 5 units of a parent that takes 2 of this component, Cantidad is 10, and that becomes
        // the need passed down to the next level.
        n.Cantidad = n.CantidadPorUnidad.Por(necesidad, TModoRedondeo::MitadAlejandoseDeCero);
        n.Codigo = q->field(2).asString().trimmed();
        n.Descripcion = q->field(3).asString().trimmed();
        n.Unidad = q->field(4).asString().trimmed();
        n.TieneInsumos = q->field(5).asBoolean();
        n.Ciclo = ancestros.contains(n.IdArtInsumo);
        nivelActual << n;
    }
    // The level is already copied, so its query is released before recursing and open result sets
    // do not pile up with depth.
    q.reset();
    for (const TNodoInsumo &n : std::as_const(nivelActual)) {
        r << n;
        // A repeated ancestor, or a component at the deepest level allowed, is still listed but
        // not opened.
        if (!n.TieneInsumos || n.Ciclo || nivel >= kMaxNivelesInsumos)
            continue;
        ancestros.insert(n.IdArtInsumo);
        explotar(n.IdArtInsumo, n.Cantidad, nivel + 1, QStringLiteral("Articulos_Insumos"),
            ancestros, r);
        // Leaving the branch removes the article, so the same component under two different
        // parents is not taken for a cycle.
        ancestros.remove(n.IdArtInsumo);
    }
}

} // namespace

QVector<TNodoInsumo> ArbolInsumos(
    qint64 idArticulo, const TImporte &cantidad, const QString &tablaPrimerNivel)
{
    QVector<TNodoInsumo> r;
    if (idArticulo == 0 || !DtModConectado())
        return r;
    QSet<qint64> ancestros { idArticulo };
    explotar(idArticulo, cantidad, 1, tablaPrimerNivel, ancestros, r);
    return r;
}
