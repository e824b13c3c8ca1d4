/*
 * Computes the cost of an article by walking its bill of materials one level at a time inside
 * temporary database tables. CalcularCostoXInsumos loads the first level, then alternates between
 * completing a level with SQL and reading it back to look for cycles and excess depth before the
 * next level is inserted. Once the walk ends, costs are summed from the deepest level upwards, the
 * total is taken from the first level, and the levels are flattened into InsTMP. A guard object
 * owns the level tables, so the flattening has to happen while it is in scope. InsTMP outlives the
 * call and fills the caller's array.
 */
#include "articles/insumos/explosioninsumos.h"

#include "articles/busquedasarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace {

// The name is pasted into the SQL text because a table name cannot be a bound parameter: 1 gives
// N1, 10 gives N10.
QString tablaNivel(int k)
{
    return QStringLiteral("N%1").arg(k);
}

// IF EXISTS lets this run on a complete set, a half-made one or none, which is how the
// constructor, its error path and the destructor each need it.
void borrarNiveles()
{
    for (int k = 1; k <= kNivelesExplosion + 1; ++k)
        EjecutarEnUnidad(
            { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS %1;").arg(tablaNivel(k)) });
}

// The level tables live only during one explosion, whatever way it ends.
class TNivelesExplosion
{
public:
    // Temporary tables belong to the connection, so a leftover N1 would make CREATE fail; dropping
    // first avoids that.
    TNivelesExplosion()
    {
        // Fila numbers the rows of a level in the order they were added (the counter of the
        // order keys); FilaPadre is the row of the level above that brought them, so that an
        // input present under two parents keeps each one's quantities and costs apart.
        borrarNiveles();
        try {
            crear();
        } catch (...) {
            // No destructor runs for a half-built guard: the tables made so far go here.
            borrarNiveles();
            throw;
        }
    }
    ~TNivelesExplosion()
    {
        // Destructors are noexcept by default: an exception leaving this one would end the
        // program, even during an orderly return.
        try {
            borrarNiveles();
        } catch (...) {
            // The connection is gone: its temporary tables went with it.
        }
    }
    // A copy would drop the tables while the first guard still needs them.
    TNivelesExplosion(const TNivelesExplosion &) = delete;
    TNivelesExplosion &operator=(const TNivelesExplosion &) = delete;

private:
    // In these tables Id_Insumo holds the input's article (Id_ArtInsumo of Articulos_Insumos), not
    // the key of the bill line, which has the same column name there.
    static void crear()
    {
        for (int k = 1; k <= kNivelesExplosion + 1; ++k)
            EjecutarEnUnidad({ QStringLiteral("CREATE TEMPORARY TABLE %1 (").arg(tablaNivel(k)),
                QStringLiteral("  Fila INT NOT NULL AUTO_INCREMENT PRIMARY KEY,"),
                QStringLiteral("  FilaPadre INT NOT NULL DEFAULT 0,"),
                QStringLiteral("  Orden VARCHAR(80) DEFAULT NULL,"),
                QStringLiteral("  Id_InsPadre BIGINT,"), QStringLiteral("  Id_Insumo BIGINT,"),
                QStringLiteral("  TieneInsumos BOOLEAN DEFAULT FALSE,"),
                QStringLiteral("  CantOriIns DECIMAL(20,9),"),
                QStringLiteral("  CantParaProd DECIMAL(20,9),"),
                QStringLiteral("  CostoUnit DECIMAL(20,9),"),
                QStringLiteral("  CostoxCant DECIMAL(20,9));") });
    }
};

// Shared by the inserts into the level tables and the SELECTs that build InsTMP. The SELECT lists
// of the inserts follow this order by position, so a change here must be made there too. Fila and
// FilaPadre stay out: the first is generated, the second is named separately.
constexpr const char *kColumnas = "Orden, Id_InsPadre, Id_Insumo, TieneInsumos, CantOriIns, "
                                  "CantParaProd, CostoUnit, CostoxCant";

// Needs, flags and leaf costs of the rows just added to level k.
void completarNivel(int k)
{
    const QString n = tablaNivel(k);
    // The flag goes first because both cost updates below select their rows by it.
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE %1 SET TieneInsumos = ArticuloPoseeInsumos(Id_Insumo);").arg(n) });
    // Level 1 received its quantities in its INSERT; deeper levels need the row of their parent,
    // which must already be completed.
    if (k > 1) {
        const QString p = tablaNivel(k - 1);
        EjecutarEnUnidad({ QStringLiteral(
            "UPDATE %1 SET CantOriIns = GetCantidadInsumo(Id_InsPadre, Id_Insumo);")
                               .arg(n) });
        // The parent's need is cut to 2 decimals before multiplying: a parent needing 1.239 counts
        // as 1.23, so an input of 2.5 per unit needs 3.075. The join goes by FilaPadre, not by
        // article, so each appearance of a parent supplies its own need.
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE %1 AS c JOIN %2 AS p ON (p.Fila = c.FilaPadre)").arg(n, p),
                QStringLiteral(
                    "  SET c.CantParaProd = c.CantOriIns * TRUNCATE(p.CantParaProd, 2);") });
    }
    // Parents get no unit cost; their CostoxCant is filled by the roll-up after the walk.
    EjecutarEnUnidad({ QStringLiteral(
        "UPDATE %1 SET CostoUnit = GetPrecioCostoArticulo(Id_Insumo) WHERE NOT TieneInsumos;")
                           .arg(n) });
    EjecutarEnUnidad({ QStringLiteral(
        "UPDATE %1 SET CostoxCant = CostoUnit * CantParaProd WHERE NOT TieneInsumos;")
                           .arg(n) });
}

// The part of a level row that the walk needs in memory to follow ancestors; quantities and costs
// stay in the database.
struct TFilaNivel
{
    int Fila = 0;
    int FilaPadre = 0;
    qint64 IdInsPadre = 0;
    qint64 IdInsumo = 0;
    bool TieneInsumos = false;
};

// Copies the level out before the walk goes on to update that same table.
QVector<TFilaNivel> leerNivel(int k)
{
    auto q = LeerDtMod(
        { QStringLiteral("SELECT Fila, FilaPadre, Id_InsPadre, Id_Insumo, TieneInsumos"),
            QStringLiteral("FROM %1 ORDER BY Fila;").arg(tablaNivel(k)) });
    QVector<TFilaNivel> r;
    for (q->first(); !q->eof(); q->next())
        r.append({ int(q->field(0).asInteger()), int(q->field(1).asInteger()),
            q->field(2).asInteger(), q->field(3).asInteger(), q->field(4).asInteger() > 0 });
    return r;
}

void avisar(const QString &formato, qint64 idArticulo)
{
    QString texto;
    GetCodYDescripcionArticulo(idArticulo, texto);
    MsjError(formato.arg(texto.trimmed()));
}

// Run before any check, so that a false return finds total 0 and every element at Nivel 0, the
// mark of an unused one.
void limpiar(TImporte &total, TARInsumos &insumos)
{
    total = TImporte();
    insumos.fill(TRInsumo {});
}

} // namespace

bool ContarInsumosArticulo(qint64 idArticulo, int &cantidad)
{
    if (idArticulo == 0)
        return false;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT COUNT(*)AS Result"), QStringLiteral("FROM Articulos_Insumos"),
            QStringLiteral("WHERE (Id_Articulo = :id)AND ") + ArmaFiltroSistema(0x60) },
        QStringLiteral("id"), idArticulo);
    cantidad = int(q->field(0).asInteger());
    return cantidad > 0;
}

// Returns false before total is assigned when the walk is refused, and the guard then drops the
// level tables. Statements run in a fixed order: complete a level, check it, insert the next, roll
// up, total, flatten.
bool CalcularCostoXInsumos(
    qint64 idArticulo, TImporte &total, TARInsumos &insumos, const TImporte &cantidad)
{
    limpiar(total, insumos);
    int lineas = 0;
    if (!ContarInsumosArticulo(idArticulo, lineas))
        return false;
    // A refused explosion must not leave the tree of an earlier one for the caller to read.
    EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS InsTMP;") });
    // Cut, not rounded: 2.349 units are costed as 2.34.
    const TImporte q = cantidad.Redondear(2, TModoRedondeo::Truncar);
    {
        // The inner block bounds the life of the level tables; whatever reads them must stay
        // inside it.
        TNivelesExplosion niveles;
        // FilaPadre 0 marks rows with no parent row, since AUTO_INCREMENT numbering starts at 1.
        // The CAST keeps the product in decimal arithmetic; MySQL would multiply a text operand as
        // floating point.
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO N1 (FilaPadre, %1)").arg(QLatin1String(kColumnas)),
                QStringLiteral("SELECT 0, NULL, Id_Articulo, Id_ArtInsumo, FALSE, Cantidad, "
                               "(Cantidad * CAST(:q AS DECIMAL(20,9))), 0, 0"),
                QStringLiteral(
                    "FROM Articulos_Insumos WHERE (Id_Articulo = :id)AND NOT(Estado = 22)"),
                QStringLiteral("ORDER BY Id_Insumo;") },
            [&](platform::Query &p) {
                ImporteParam(p.paramByName(QStringLiteral("q")), q);
                p.paramByName(QStringLiteral("id")).setAsInteger(idArticulo);
            });
        completarNivel(1);
        // The first-level key is the row number alone, the prefix that every deeper key grows
        // from.
        EjecutarEnUnidad({ QStringLiteral("UPDATE N1 SET Orden = Fila;") });

        // The ancestors of each row of the level being walked, by its Fila.
        QHash<int, QSet<qint64>> ancestros;
        // Each pass handles the rows of level k and, if some have inputs, fills level k + 1.
        for (int k = 1; k <= kNivelesExplosion; ++k) {
            const QVector<TFilaNivel> filas = leerNivel(k);
            if (filas.isEmpty())
                break;
            QHash<int, QSet<qint64>> siguientes;
            for (const TFilaNivel &f : filas) {
                // The set is kept per row, not per tree, so an article reached through two
                // branches is not taken for a cycle. If A holds B and C and both hold D, D is met
                // once with {A, B} and once with {A, C}.
                QSet<qint64> a
                    = k == 1 ? QSet<qint64> { idArticulo } : ancestros.value(f.FilaPadre);
                a.insert(f.IdInsPadre);
                if (!f.TieneInsumos)
                    continue;
                // With A holding B and B holding A, the second level finds A in {A, B} and stops.
                // Without this the walk would go on to the depth limit and report the wrong
                // reason.
                if (a.contains(f.IdInsumo)) {
                    avisar(QStringLiteral("El Artículo %1 figura entre sus propios insumos: "
                                          "no se puede calcular su costo."),
                        f.IdInsumo);
                    return false;
                }
                // A leaf at the last level is accepted; only a row that would need a further level
                // is refused.
                if (k == kNivelesExplosion) {
                    avisar(QStringLiteral("Los insumos del Artículo %1 superan los ")
                            + QString::number(kNivelesExplosion)
                            + QStringLiteral(" niveles: no se puede calcular su costo."),
                        f.IdInsumo);
                    return false;
                }
                // Only rows with inputs are kept, the same ones whose inputs the INSERT below
                // brings, so the lookup by FilaPadre in the next pass finds its set.
                siguientes.insert(f.Fila, a);
            }
            const QString n = tablaNivel(k);
            // A leaf appends its own counter to the key it came with; a parent keeps its key and
            // hands it on with "0" and its counter.
            EjecutarEnUnidad({ QStringLiteral(
                "UPDATE %1 SET Orden = CONCAT(Orden, Fila) WHERE NOT TieneInsumos;")
                                   .arg(n) });
            if (siguientes.isEmpty())
                break;
            // Keys by example: row 2 of level 1 is a parent with key 2 and hands on 202; a leaf
            // that arrives as row 1 of level 2 ends as 2021. Inputs of one parent share the key
            // until a leaf adds its counter.
            EjecutarEnUnidad({ QStringLiteral("INSERT INTO %1 (FilaPadre, %2)")
                                   .arg(tablaNivel(k + 1), QLatin1String(kColumnas)),
                QStringLiteral("SELECT p.Fila, CONCAT(p.Orden, '0', p.Fila), i.Id_Articulo, "
                               "i.Id_ArtInsumo, FALSE, i.Cantidad, 0, 0, 0"),
                QStringLiteral("FROM %1 AS p JOIN Articulos_Insumos AS i ON (i.Id_Articulo = "
                               "p.Id_Insumo)AND NOT(i.Estado = 22)")
                    .arg(n),
                QStringLiteral("WHERE p.TieneInsumos ORDER BY p.Fila, i.Id_Insumo;") });
            completarNivel(k + 1);
            ancestros = std::move(siguientes);
        }

        // A parent costs the sum of the inputs it brought.
        for (int k = kNivelesExplosion - 1; k >= 1; --k)
            EjecutarEnUnidad(
                { QStringLiteral("UPDATE %1 AS p SET p.CostoxCant = (SELECT SUM(c.CostoxCant) "
                                 "FROM %2 AS c WHERE c.FilaPadre = p.Fila)")
                        .arg(tablaNivel(k), tablaNivel(k + 1)),
                    QStringLiteral("WHERE p.TieneInsumos;") });

        // By now each first-level parent holds the sum of its branch, so adding N1 alone counts
        // every leaf once.
        auto t
            = ConsultaDtMod({ QStringLiteral("SELECT SUM(CostoxCant)AS CostoXInsumos FROM N1;") });
        t->open();
        total = ImporteCampo(t->field(0));

        QStringList flat { QStringLiteral("CREATE TEMPORARY TABLE InsTMP") };
        // Builds one SELECT per level with its number as Nivel; levels the walk did not reach are
        // empty and add nothing.
        for (int k = 1; k <= kNivelesExplosion; ++k)
            flat << QStringLiteral("%1 SELECT %2, %3 AS Nivel FROM %4")
                        .arg(k == 1 ? QStringLiteral(" ") : QStringLiteral("UNION"),
                            QLatin1String(kColumnas))
                        .arg(k)
                        .arg(tablaNivel(k));
        EjecutarEnUnidad(flat);
    }

    auto r = LeerDtMod({ QStringLiteral("SELECT * FROM InsTMP;") });
    int i = 0;
    // Stops at the array's size; the total came from N1 and still covers the rows left out.
    for (r->first(); !r->eof() && i < kMaxRInsumos; r->next(), ++i) {
        // IdInsumo, IdEntidad, IdUsuario and Estado have no column in InsTMP and keep their
        // defaults.
        TRInsumo &ins = insumos[size_t(i)];
        ins.Orden = r->fieldByName(QStringLiteral("Orden")).asString().left(80);
        ins.IdArticulo = qint32(r->fieldByName(QStringLiteral("Id_InsPadre")).asInteger());
        ins.Nivel = quint8(r->fieldByName(QStringLiteral("Nivel")).asInteger());
        ins.IdArtInsumo = qint32(r->fieldByName(QStringLiteral("Id_Insumo")).asInteger());
        ins.TieneInsumos = r->fieldByName(QStringLiteral("TieneInsumos")).asInteger() > 0;
        ins.Cantidad = ImporteCampo(r->fieldByName(QStringLiteral("CantParaProd")));
        ins.CostoUnit = ImporteCampo(r->fieldByName(QStringLiteral("CostoUnit")));
        ins.CostoXCantidad = ImporteCampo(r->fieldByName(QStringLiteral("CostoxCant")));
    }
    return true;
}
