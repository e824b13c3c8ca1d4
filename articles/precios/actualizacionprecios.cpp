/*
 * Changes article prices in bulk through a preview: a filter copies articles into a temporary
 * table, SQL computes the new figures there, and the marked rows are saved as a header with detail
 * rows holding the values before (Ant) and after (Pos). Applying copies the Pos values into
 * Articulos, and restoring copies the Ant ones. The table must be built before it is calculated,
 * marked or saved, and a saved update must exist before it is applied. MySQL shows a temporary
 * table only to the connection that created it, so the preview steps must share one. Deleting sets
 * Estado to 22 and keeps the rows.
 */
#include "articles/precios/actualizacionprecios.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/importesreglas.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QDate>
#include <QRegularExpression>
#include <functional>

namespace {

const QString kTmp = TablaPrevPrecios;

// Gives the first field of the first row, with params binding the values before the query opens.
// No row gives 0, which callers cannot tell apart from a stored 0.
qint64 escalar(const QStringList &sql, const std::function<void(platform::Query &)> &params = {})
{
    auto q = ConsultaDtMod(sql);
    if (params)
        params(*q);
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

void idParam(platform::Query &q, qint64 id)
{
    q.paramByName(QStringLiteral("id")).setAsInteger(id);
}

// As text, because the form of arg() that replaces several markers at once takes strings.
QString n(int i)
{
    return QString::number(i);
}

// The column list shared by the preview and the log rows, after Id_ActualPrecio.
QString columnasValores()
{
    // The saving statement puts this same text in its INSERT and SELECT lists, so the values line
    // up by position: CostoAnt, CostoPos, Recargos1Ant, Recargos2Ant and so on.
    QStringList c { QStringLiteral("CostoAnt"), QStringLiteral("CostoPos") };
    for (const char *grupo :
        { "Recargos%1Ant", "PrecioVenta%1Ant", "Recargos%1Pos", "PrecioVenta%1Pos" })
        for (int i = 1; i <= kListasPrecio; ++i)
            c << QString::fromLatin1(grupo).arg(i);
    return c.join(QStringLiteral(", "));
}

// x + x p / 100 with the product rounded once to nine decimals (as TImporte::Porcentaje).
QString masPorcentaje(const QString &x, const QString &p)
{
    // Both arguments are SQL expressions and x is written twice. For x = 50 and p = 21 the result
    // is 50 + ROUND(10.5, 9) = 60.5. The outer parentheses let it stand inside a larger
    // expression.
    return QStringLiteral("(%1 + ROUND(%1 * %2 / 100, 9))").arg(x, p);
}

// A LIKE pattern that matches the word itself, "%" and "_" included.
QString patronContiene(const QString &palabra)
{
    QString w = palabra;
    // The backslash goes first; done later, it would double the ones just added before "%" and
    // "_". The word 50% ends up as %50\%%.
    w.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + w + u'%';
}

// Runs trabajo in one unit of work and confirms it; a unit that does not open or confirm, or an
// exception, says falla with the reason. trabajo's false (refused with its own message) undoes it.
bool enUnidad(const QString &falla, const std::function<bool()> &trabajo)
{
    try {
        // Declared inside the try, so an exception destroys the unconfirmed unit before the
        // handler runs.
        TTransaccion unidad;
        if (!unidad.abierta()) {
            MsjError(falla + u'\n' + unidad.ultimoError());
            return false;
        }
        if (!trabajo())
            return false;
        if (!unidad.confirmar()) {
            MsjError(falla + u'\n' + unidad.ultimoError());
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        MsjError(falla + u'\n' + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace

// Tells what a price type changes: 0 is the cost, 1 to 6 is a price list, and -1 is a type with no
// target. The numbers are not consecutive: type 7 is list 5, and type 6 falls into the default.
int ListaDeTipoPrecio(int tipoPrecio)
{
    switch (tipoPrecio) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 5:
        return 4;
    case 7:
        return 5;
    case 8:
        return 6;
    default:
        return -1;
    }
}

// The accepted text ends up inside an IN (...) clause without parameters, so only digits, commas
// and hyphens may pass. The pattern alone is not enough: a lone "-" matches it, and the expansion
// then decides whether there is any code.
bool RubrosActualizacionValidos(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^[0-9,\\-]+$"));
    return re.match(texto.trimmed()).hasMatch() && !ExpandirListaCodigos(texto.trimmed()).isEmpty();
}

// Works out one article in memory by the rules that CalcularPrevisualizacionPrecios applies in
// SQL, so a change to one has to be made in the other. Only the entries the price type affects are
// filled, and an unknown type returns just the unchanged cost.
TPreciosPosteriores CalcularActualizacionArticulo(
    int tipoPrecio, const TImporte &porcentaje, const TPreciosAnteriores &antes)
{
    TPreciosPosteriores r;
    r.Costo = antes.Costo;
    const int lista = ListaDeTipoPrecio(tipoPrecio);
    if (lista == 0) {
        r.Costo = importes::MasPorcentaje(antes.Costo, porcentaje);
        // Prices start from the cost already raised. With cost 100 and 10 percent the new cost is
        // 110; a surcharge of 50 gives 165, and a surcharge of zero leaves the price at 110.
        for (int i = 0; i < kListasPrecio; ++i)
            r.Precios[i] = antes.Recargos[i].EsCero()
                ? r.Costo
                : importes::MasPorcentaje(r.Costo, antes.Recargos[i]);
    } else if (lista > 0) {
        // Lists count from 1 and the arrays from 0. With cost 100 and price 150, 10 percent makes
        // the price 165, and the surcharge is then derived again as 65.
        const int i = lista - 1;
        r.Precios[i] = importes::MasPorcentaje(antes.Precios[i], porcentaje);
        r.Recargos[i] = importes::PorcentajeDeAumento(r.Costo, *r.Precios[i]);
    }
    return r;
}

// Rebuilds the preview from nothing for the given filter and returns how many articles it holds.
// The new figures are not worked out here; CalcularPrevisualizacionPrecios does that afterwards.
int ArmarPrevisualizacionPrecios(const TFiltroActualPrecios &f)
{
    // A preview left by an earlier run on this connection would make the CREATE fail. TEMPORARY
    // keeps the DROP from reaching a permanent table of the same name.
    EjecutarEnUnidad({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + kTmp });
    // LIKE copies the columns, defaults and indexes of the detail table, so marked rows can later
    // be saved under the same column names. The INSERT below does not set Actualizar, so a row's
    // first mark comes from the column default.
    EjecutarEnUnidad({ QStringLiteral("CREATE TEMPORARY TABLE ") + kTmp
        + QStringLiteral(" LIKE ActualPreciosDetalle") });
    // These two columns describe the article in the preview only; saving does not copy them to the
    // detail rows.
    EjecutarEnUnidad({ QStringLiteral("ALTER TABLE ") + kTmp
        + QStringLiteral(" ADD COLUMN Codigo CHAR(20) DEFAULT NULL, ADD COLUMN Descripcion "
                         "CHAR(80) DEFAULT NULL") });

    // The current cost goes into both CostoAnt and CostoPos. When only a list price changes,
    // CostoPos therefore already holds the cost from which the surcharge is derived.
    QStringList sql {
        QStringLiteral("INSERT INTO ") + kTmp,
        QStringLiteral(
            "(Id_Articulo, Codigo, Descripcion, TipoPrecio, Rubro, Divisa, CostoAnt, CostoPos,"),
        QStringLiteral(
            " Recargos1Ant, Recargos2Ant, Recargos3Ant, Recargos4Ant, Recargos5Ant, Recargos6Ant,"),
        QStringLiteral(
            " PrecioVenta1Ant, PrecioVenta2Ant, PrecioVenta3Ant, PrecioVenta4Ant, PrecioVenta5Ant, "
            "PrecioVenta6Ant)"),
        QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, :tipo, A.Rubro, A.Divisa,"),
        QStringLiteral("  A.CostoUltimaCompra, A.CostoUltimaCompra,"),
        QStringLiteral(
            "  A.Recargos1, A.Recargos2, A.Recargos3, A.Recargos4, A.Recargos5, A.Recargos6,"),
        QStringLiteral(
            "  A.PrecioVenta1, A.PrecioVenta2, A.PrecioVenta3, A.PrecioVenta4, A.PrecioVenta5, "
            "A.PrecioVenta6"),
        QStringLiteral("FROM Articulos AS A"),
    };
    // The category list is checked to hold numbers only; its expansion is plain digits and commas.
    QString rubros = RubrosActualizacionValidos(f.Rubros) ? ExpandirListaCodigos(f.Rubros.trimmed())
                                                          : QString();
    // An empty IN () is a syntax error. With -1 a missing or invalid list matches only category
    // -1, instead of letting every article through.
    if (rubros.isEmpty())
        rubros = QStringLiteral("-1");
    sql << QStringLiteral("WHERE (A.Rubro IN (") + rubros + QStringLiteral("))");
    // The tests that add the optional conditions are repeated where the values are bound; both
    // places must agree, so that each marker in the text receives its value.
    if (!f.DivisaTodas)
        sql << QStringLiteral("  AND (A.Divisa = :divisa)");
    if (f.IdProveedor != 0)
        sql << QStringLiteral("  AND (A.Id_UltProveedor = :proveedor)");
    if (f.IdMarca != 0)
        sql << QStringLiteral("  AND (A.Id_Marca = :marca)");
    if (!f.Palabra1.trimmed().isEmpty())
        sql << QStringLiteral("  AND (A.Descripcion LIKE :palabra1)");
    if (!f.Palabra2.trimmed().isEmpty())
        sql << QStringLiteral("  AND (A.Descripcion LIKE :palabra2)");
    QString orden;
    // A range counts only when both ends are filled; with one end blank there is neither a range
    // nor an ORDER BY. Both sides go through CompletarCodigo so that codes are compared in the
    // same form.
    if (f.Orden == ArtOrdXCodigo && !f.CodigoDesde.trimmed().isEmpty()
        && !f.CodigoHasta.trimmed().isEmpty()) {
        sql << QStringLiteral(
            "  AND (CompletarCodigo(A.Codigo) BETWEEN CompletarCodigo(:desde) AND "
            "CompletarCodigo(:hasta))");
        orden = QStringLiteral("ORDER BY CompletarCodigo(A.Codigo)");
    } else if (f.Orden == ArtOrdXDescripcion && !f.DescripcionDesde.trimmed().isEmpty()
        && !f.DescripcionHasta.trimmed().isEmpty()) {
        // BETWEEN includes both ends but compares whole texts: a range up to "M" leaves out
        // "MESA", which sorts after it.
        sql << QStringLiteral("  AND (A.Descripcion BETWEEN :desde AND :hasta)");
        orden = QStringLiteral("ORDER BY A.Descripcion");
    }
    const QString filtro = FiltroPtosVtaDenegados(35, QStringLiteral("A"));
    if (!filtro.isEmpty())
        sql << QStringLiteral("  AND ") + filtro;
    if (!orden.isEmpty())
        sql << orden;

    EjecutarEnUnidad(sql, [&](platform::Query &q) {
        q.paramByName(QStringLiteral("tipo")).setAsInteger(f.TipoPrecio);
        if (!f.DivisaTodas)
            q.paramByName(QStringLiteral("divisa")).setAsString(f.Divisa.left(1));
        if (f.IdProveedor != 0)
            q.paramByName(QStringLiteral("proveedor")).setAsInteger(f.IdProveedor);
        if (f.IdMarca != 0)
            q.paramByName(QStringLiteral("marca")).setAsInteger(f.IdMarca);
        if (!f.Palabra1.trimmed().isEmpty())
            q.paramByName(QStringLiteral("palabra1"))
                .setAsString(patronContiene(f.Palabra1.trimmed()));
        if (!f.Palabra2.trimmed().isEmpty())
            q.paramByName(QStringLiteral("palabra2"))
                .setAsString(patronContiene(f.Palabra2.trimmed()));
        // A nonempty orden also tells that a range was added, and so that :desde and :hasta exist
        // in the statement.
        if (f.Orden == ArtOrdXCodigo && !orden.isEmpty()) {
            q.paramByName(QStringLiteral("desde")).setAsString(f.CodigoDesde.trimmed());
            q.paramByName(QStringLiteral("hasta")).setAsString(f.CodigoHasta.trimmed());
        } else if (!orden.isEmpty()) {
            q.paramByName(QStringLiteral("desde")).setAsString(f.DescripcionDesde.trimmed());
            q.paramByName(QStringLiteral("hasta")).setAsString(f.DescripcionHasta.trimmed());
        }
    });
    return int(escalar({ QStringLiteral("SELECT COUNT(*) FROM ") + kTmp }));
}

// Starts from the Ant columns each time, so running it again with another percentage replaces the
// earlier result and does not add to it. An unknown price type changes nothing. The type should be
// the one the preview was built with, since its rows already carry it.
void CalcularPrevisualizacionPrecios(int tipoPrecio, const TImporte &porcentaje)
{
    const int lista = ListaDeTipoPrecio(tipoPrecio);
    if (lista < 0)
        return;
    const auto p
        = [&](platform::Query &q) { ImporteParam(q.paramByName(QStringLiteral("p")), porcentaje); };
    if (lista == 0) {
        // This has to run before the next update, which reads the CostoPos stored here.
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET CostoPos = ")
                + masPorcentaje(QStringLiteral("IFNULL(CostoAnt, 0)"), QStringLiteral(":p")) },
            p);
        QStringList sets;
        for (int i = 1; i <= kListasPrecio; ++i) {
            const QString r = QStringLiteral("IFNULL(Recargos%1Ant, 0)").arg(i);
            // A null surcharge counts as zero and gives the cost itself. With CostoPos at 110, a
            // surcharge of 50 gives 165 and a zero one gives 110.
            sets << QStringLiteral("PrecioVenta%1Pos = IF(%2 <> 0, %3, CostoPos)")
                        .arg(n(i), r, masPorcentaje(QStringLiteral("CostoPos"), r));
        }
        EjecutarEnUnidad({ QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET ")
            + sets.join(QStringLiteral(", ")) });
        return;
    }
    // Only the chosen list is raised, and its new price must be stored before the surcharge is
    // derived from it below.
    EjecutarEnUnidad(
        { QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" SET PrecioVenta%1Pos = ").arg(lista)
            + masPorcentaje(
                QStringLiteral("IFNULL(PrecioVenta%1Ant, 0)").arg(lista), QStringLiteral(":p")) },
        p);
    // The quotient keeps 30 more decimals than its dividend, so that rounding it to nine cannot
    // differ from rounding the exact quotient (a cost has at most 20 digits).
    const qint64 anterior = escalar({ QStringLiteral("SELECT @@SESSION.div_precision_increment") });
    // The setting belongs to the session and would affect later divisions on the same connection,
    // so the earlier value is put back on both the normal and the failing path.
    EjecutarEnUnidad({ QStringLiteral("SET SESSION div_precision_increment = 30") });
    try {
        // A zero or null cost cannot be a divisor, so the surcharge becomes -100 directly.
        // Otherwise, a price of 165 over a cost of 100 gives (165 - 100) * 100 / 100 = 65.
        EjecutarEnUnidad({ QStringLiteral("UPDATE ") + kTmp
            + QStringLiteral(" SET Recargos%1Pos = IF(IFNULL(CostoPos, 0) = 0, -100, "
                             "ROUND((PrecioVenta%1Pos - CostoPos) * 100 / CostoPos, 9))")
                  .arg(lista) });
    } catch (...) {
        EjecutarEnUnidad({ QStringLiteral("SET SESSION div_precision_increment = ")
            + QString::number(anterior) });
        // Passes the original exception on once the setting is back, so the caller still learns
        // that the calculation failed.
        throw;
    }
    EjecutarEnUnidad(
        { QStringLiteral("SET SESSION div_precision_increment = ") + QString::number(anterior) });
}

// Empties the table without dropping it, so counting the preview afterwards still works and gives
// 0.
void DescartarPrevisualizacionPrecios()
{
    EjecutarEnUnidad({ QStringLiteral("DELETE FROM ") + kTmp });
}

// idFila is the preview row's own key, not the article's; it is not copied to the saved detail, so
// it means nothing there.
void FijarActualizarPrevisualizacion(qint64 idFila, bool actualizar)
{
    EjecutarEnUnidad({ QStringLiteral("UPDATE ") + kTmp
                         + QStringLiteral(" SET Actualizar = :a WHERE Id_ActualPrecioDet = :id") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("a")).setAsBoolean(actualizar);
            idParam(q, idFila);
        });
}

// Uses the same condition as the copy in GuardarActualizacionPrecios, so it tells in advance how
// many detail rows will be saved. A null mark counts as unmarked.
int ContarPrevisualizacionMarcada()
{
    return int(escalar(
        { QStringLiteral("SELECT COUNT(*) FROM ") + kTmp + QStringLiteral(" WHERE Actualizar") }));
}

// Saves the header and the marked rows in one unit and returns the header's key, or 0 after
// showing an error. Articulos is not touched: the header starts with Actualizo FALSE, and
// AplicarActualizacionPrecios moves the prices later.
qint64 GuardarActualizacionPrecios(
    const TFiltroActualPrecios &f, const QString &concepto, const QString &usuario)
{
    const QString kFalla = QStringLiteral("Imposible generar Actualizión de precios.");
    try {
        TTransaccion unidad;
        if (!unidad.abierta()) {
            MsjError(kFalla);
            return 0;
        }
        // The header stores the whole filter next to the result, which is how
        // CargarActualizacionPrecios can rebuild it.
        auto cab = ConsultaDtMod({ QStringLiteral("INSERT INTO ActualPrecios"),
            QStringLiteral("(Id_Entidad, Id_Sucursal, FechaAlta, Descripcion, PorcActual, "
                           "FTipoPrecio, FDivisa,"),
            QStringLiteral(
                " FDivisaTodas, FRubros, FPorCodigo, FPorDescripcion, FCodigoDesde, FCodigoHasta,"),
            QStringLiteral(" FDescripcionDesde, FDescripcionHasta, FIdProveedor, FPalabra1, "
                           "FPalabra2, Usuario,"),
            QStringLiteral(" Actualizo, Estado)"),
            QStringLiteral(
                "VALUES (:entidad, :sucursal, :fecha, :concepto, :porc, :tipo, :divisa, :todas,"),
            QStringLiteral(
                " :rubros, :porcodigo, :pordesc, :cdesde, :chasta, :ddesde, :dhasta, :proveedor,"),
            QStringLiteral(" :palabra1, :palabra2, :usuario, FALSE, 20)") });
        auto &q = *cab;
        EnteroParam(q.paramByName(QStringLiteral("entidad")), GetIdEntidad());
        EnteroParam(q.paramByName(QStringLiteral("sucursal")), GetIdSucursal());
        q.paramByName(QStringLiteral("fecha")).setAsDate(QDate::currentDate());
        TextoParam(q.paramByName(QStringLiteral("concepto")), concepto, 50);
        // The header keeps the percentage cut to two decimals, 12.349 as 12.34, so it may differ
        // from the one used in the calculation. The exact figures are those in the detail rows.
        ImporteParam(q.paramByName(QStringLiteral("porc")),
            f.Porcentaje.Redondear(2, TModoRedondeo::Truncar));
        EnteroParam(q.paramByName(QStringLiteral("tipo")), f.TipoPrecio);
        TextoParam(q.paramByName(QStringLiteral("divisa")), f.Divisa, 1);
        q.paramByName(QStringLiteral("todas")).setAsBoolean(f.DivisaTodas);
        TextoParam(q.paramByName(QStringLiteral("rubros")), f.Rubros, 50);
        // The order is stored as two flags. Both are false for any other order, which
        // CargarActualizacionPrecios reads back as ArtOrdXId.
        q.paramByName(QStringLiteral("porcodigo")).setAsBoolean(f.Orden == ArtOrdXCodigo);
        q.paramByName(QStringLiteral("pordesc")).setAsBoolean(f.Orden == ArtOrdXDescripcion);
        TextoParam(q.paramByName(QStringLiteral("cdesde")), f.CodigoDesde, 10);
        TextoParam(q.paramByName(QStringLiteral("chasta")), f.CodigoHasta, 10);
        TextoParam(q.paramByName(QStringLiteral("ddesde")), f.DescripcionDesde, 80);
        TextoParam(q.paramByName(QStringLiteral("dhasta")), f.DescripcionHasta, 80);
        EnteroParam(q.paramByName(QStringLiteral("proveedor")), f.IdProveedor);
        TextoParam(q.paramByName(QStringLiteral("palabra1")), f.Palabra1, 50);
        TextoParam(q.paramByName(QStringLiteral("palabra2")), f.Palabra2, 50);
        TextoParam(q.paramByName(QStringLiteral("usuario")), usuario, 20);
        q.execSql();
        // The key this insert generated: another workstation's header can never be taken.
        const qint64 id = q.lastInsertId();
        if (id <= 0) {
            MsjError(kFalla);
            return 0;
        }
        // The new header key is bound as a constant in the SELECT, so each copied row belongs to
        // this update. Unmarked articles stay in the preview only; with none marked, the header is
        // saved alone.
        EjecutarEnUnidad(
            { QStringLiteral("INSERT INTO ActualPreciosDetalle"),
                QStringLiteral(
                    "(Id_ActualPrecio, TipoPrecio, Id_Comprobante, Id_Articulo, Rubro, Divisa, ")
                    + columnasValores() + QStringLiteral(", Actualizar, Estado)"),
                QStringLiteral(
                    "SELECT :id, TipoPrecio, Id_Comprobante, Id_Articulo, Rubro, Divisa, ")
                    + columnasValores() + QStringLiteral(", TRUE, 20"),
                QStringLiteral("FROM ") + kTmp, QStringLiteral("WHERE Actualizar") },
            [id](platform::Query &p) { idParam(p, id); });
        if (!unidad.confirmar()) {
            MsjError(kFalla);
            return 0;
        }
        return id;
    } catch (const std::exception &e) {
        MsjError(kFalla + u'\n' + QString::fromUtf8(e.what()));
        return 0;
    }
}

// Fills r with the header and its filter. When the id is not found it returns false before
// touching r. Deleted updates load too, so the caller has to look at Estado.
bool CargarActualizacionPrecios(qint64 idAct, TRActualPrecios &r)
{
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT * FROM ActualPrecios WHERE Id_ActualPrecio = :id") });
    idParam(*q, idAct);
    q->open();
    if (q->isEmpty())
        return false;
    r = {};
    r.IdActualPrecio = q->fieldByName(QStringLiteral("Id_ActualPrecio")).asInteger();
    r.FechaAlta = QDateAFecha(q->fieldByName(QStringLiteral("FechaAlta")).asDate());
    r.Descripcion = q->fieldByName(QStringLiteral("Descripcion")).asString();
    r.Actualizo = q->fieldByName(QStringLiteral("Actualizo")).asBoolean();
    r.Estado = int(q->fieldByName(QStringLiteral("Estado")).asInteger());
    auto &f = r.Filtro;
    f.TipoPrecio = int(q->fieldByName(QStringLiteral("FTipoPrecio")).asInteger());
    f.Porcentaje = ImporteCampo(q->fieldByName(QStringLiteral("PorcActual")));
    f.Rubros = q->fieldByName(QStringLiteral("FRubros")).asString();
    f.DivisaTodas = q->fieldByName(QStringLiteral("FDivisaTodas")).asBoolean();
    f.Divisa = q->fieldByName(QStringLiteral("FDivisa")).asString();
    f.IdProveedor = q->fieldByName(QStringLiteral("FIdProveedor")).asInteger();
    f.Palabra1 = q->fieldByName(QStringLiteral("FPalabra1")).asString();
    f.Palabra2 = q->fieldByName(QStringLiteral("FPalabra2")).asString();
    // If both flags were set, the code order would win; with neither, it is ArtOrdXId.
    f.Orden = q->fieldByName(QStringLiteral("FPorCodigo")).asBoolean()  ? ArtOrdXCodigo
        : q->fieldByName(QStringLiteral("FPorDescripcion")).asBoolean() ? ArtOrdXDescripcion
                                                                        : ArtOrdXId;
    f.CodigoDesde = q->fieldByName(QStringLiteral("FCodigoDesde")).asString();
    f.CodigoHasta = q->fieldByName(QStringLiteral("FCodigoHasta")).asString();
    f.DescripcionDesde = q->fieldByName(QStringLiteral("FDescripcionDesde")).asString();
    f.DescripcionHasta = q->fieldByName(QStringLiteral("FDescripcionHasta")).asString();
    return true;
}

// Counts the detail rows that AplicarActualizacionPrecios takes into account. The null-safe <=>
// matters: with a plain = a null Estado would make the condition null and drop the row.
int ProductosActualizacionPrecios(qint64 idAct)
{
    return int(escalar(
        { QStringLiteral("SELECT COUNT(*) FROM ActualPreciosDetalle"),
            QStringLiteral("WHERE Id_ActualPrecio = :id AND Actualizar AND NOT (Estado <=> 22)") },
        [idAct](platform::Query &q) { idParam(q, idAct); }));
}

// With aplicar true it writes the Pos values to Articulos, with false the Ant ones. Those were
// read when the preview was built, so restoring returns to that moment and replaces any price
// entered since.
bool AplicarActualizacionPrecios(qint64 idAct, bool aplicar)
{
    const QString kFalla = aplicar
        ? QStringLiteral("No se pudo aplicar la actualización de precios.")
        : QStringLiteral("No se pudo restaurar la actualización de precios.");
    return enUnidad(kFalla, [&] {
        // The header row is taken first: two workstations applying the same update queue here.
        auto cab = ConsultaDtMod(
            { QStringLiteral("SELECT FTipoPrecio, Actualizo, Estado FROM ActualPrecios"),
                QStringLiteral("WHERE Id_ActualPrecio = :id FOR UPDATE") });
        idParam(*cab, idAct);
        cab->open();
        // An update marked as deleted is answered like one that does not exist.
        if (cab->isEmpty() || cab->field(2).asInteger() == 22) {
            MsjError(QStringLiteral("La actualización de precios no existe."));
            return false;
        }
        // Refuses to apply or restore twice in a row. A workstation that waited for the header
        // lock finds the flag already changed and stops here.
        if (cab->field(1).asBoolean() == aplicar) {
            MsjError(aplicar ? QStringLiteral("La actualización de precios ya fue aplicada.")
                             : QStringLiteral("La actualización de precios no está aplicada."));
            return false;
        }
        // The type comes from the saved header, so the columns copied are those that the
        // calculation filled for it.
        const int lista = ListaDeTipoPrecio(int(cab->field(0).asInteger()));
        if (lista < 0) {
            MsjError(kFalla);
            return false;
        }
        const QString suf = aplicar ? QStringLiteral("Pos") : QStringLiteral("Ant");
        QStringList sets;
        if (lista == 0) {
            // A cost update moves the cost and every list price. The surcharges are left alone
            // because the calculation did not change them.
            sets << QStringLiteral("A.CostoUltimaCompra = D.Costo") + suf;
            for (int i = 1; i <= kListasPrecio; ++i)
                sets << QStringLiteral("A.PrecioVenta%1 = D.PrecioVenta%1").arg(i) + suf;
        } else {
            // Only this list has calculated Pos columns, so the others must stay out of the SET.
            // Applying type 7 gives "A.Recargos5 = D.Recargos5Pos" and the matching price.
            sets << QStringLiteral("A.Recargos%1 = D.Recargos%1").arg(lista) + suf
                 << QStringLiteral("A.PrecioVenta%1 = D.PrecioVenta%1").arg(lista) + suf;
        }
        // Takes the day the update was saved, not the day it is applied, and does so when
        // restoring as well.
        sets << QStringLiteral("A.FechaCambioPrecio = C.FechaAlta");
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE Articulos AS A"),
                QStringLiteral(
                    "INNER JOIN ActualPreciosDetalle AS D ON (D.Id_Articulo = A.Id_Articulo)"),
                QStringLiteral(
                    "INNER JOIN ActualPrecios AS C ON (C.Id_ActualPrecio = D.Id_ActualPrecio)"),
                QStringLiteral("SET ") + sets.join(QStringLiteral(", ")),
                QStringLiteral(
                    "WHERE (D.Id_ActualPrecio = :id) AND D.Actualizar AND NOT (D.Estado <=> 22)") },
            [idAct](platform::Query &q) { idParam(q, idAct); });
        // The flag changes in the same unit as the prices, so a failure in either leaves both as
        // they were.
        EjecutarEnUnidad(
            { QStringLiteral(
                "UPDATE ActualPrecios SET Actualizo = :a WHERE Id_ActualPrecio = :id") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("a")).setAsBoolean(aplicar);
                idParam(q, idAct);
            });
        return true;
    });
}

// Marks the header and its detail as deleted without removing rows, and only while the update is
// not applied. The Ant values are needed to restore, so an applied one has to be restored first.
bool EliminarActualizacionPrecios(qint64 idAct)
{
    const QString kFalla = QStringLiteral("No se pudo eliminar la actualización de precios.");
    return enUnidad(kFalla, [&] {
        // FOR UPDATE holds the header until the unit ends, so another workstation cannot apply the
        // update between the check and the marking. One already deleted gives no row and returns
        // false.
        auto cab = ConsultaDtMod({ QStringLiteral("SELECT Actualizo FROM ActualPrecios"),
            QStringLiteral("WHERE Id_ActualPrecio = :id AND NOT (Estado <=> 22) FOR UPDATE") });
        idParam(*cab, idAct);
        cab->open();
        if (cab->isEmpty())
            return false;
        if (cab->field(0).asBoolean()) {
            MsjError(QStringLiteral(
                "Una actualización aplicada no puede eliminarse: restáurela primero."));
            return false;
        }
        const auto id = [idAct](platform::Query &q) { idParam(q, idAct); };
        EjecutarEnUnidad(
            { QStringLiteral("UPDATE ActualPrecios SET Estado = 22 WHERE Id_ActualPrecio = :id") },
            id);
        // The detail rows carry their own state, which ProductosActualizacionPrecios reads without
        // looking at the header; marking them brings its count to 0.
        EjecutarEnUnidad(
            { QStringLiteral(
                "UPDATE ActualPreciosDetalle SET Estado = 22 WHERE Id_ActualPrecio = :id") },
            id);
        return true;
    });
}
