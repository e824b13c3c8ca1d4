/*
 * Builds lists of UPDATE statements and hands them to ejecutarUnidad, which prepares and binds all
 * the queries, then opens one transaction, executes them in list order and commits. Each statement
 * travels with a function that fills in its parameters; where one function serves statements with
 * different parameters, it looks up the names before binding. The folding tools move references to
 * the new id and set Estado 22 on the old row instead of removing it. The historical cost tool
 * runs three units in a row, because it changes a session variable around its update, and then
 * counts the lines in its range.
 */
#include "articles/herramientasarticulos.h"

#include "companies/empresa.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/query.h"

#include <memory>
#include <vector>

namespace {

// One statement of a tool: its text and the values it binds.
struct TSentencia
{
    QStringList sql;
    // Left empty when the text has no parameters, as in the SET SESSION statements; calling an
    // empty std::function throws, so ejecutarUnidad tests it first.
    std::function<void(platform::Query &)> valores;
};

// Runs the statements in one unit; `mostrar` (when given) sees each one first. Every question is
// asked before the unit opens: a statement on screen must not hold the rows of the ones before it
// while other workstations sell those articles. The rows each statement changed are added to
// `filas` when given.
TResultadoHerramienta ejecutarUnidad(const std::vector<TSentencia> &sentencias,
    const TMostrarSentencia &mostrar, std::vector<int> *filas = nullptr)
{
    try {
        // Keeps the bound queries until the unit runs, so the object whose text was shown is the
        // one executed.
        std::vector<std::unique_ptr<platform::Query>> consultas;
        for (const TSentencia &s : sentencias) {
            auto q = ConsultaDtMod(s.sql);
            if (s.valores)
                s.valores(*q);
            // With four statements, declining the third returns before the transaction exists,
            // even though the first two were accepted.
            if (mostrar && !mostrar(q->expandedSql()))
                return TResultadoHerramienta::Cancelada; // nothing ran
            consultas.push_back(std::move(q));
        }
        TTransaccion unidad;
        // Going on after a failed start would run the statements without the transaction that ties
        // them together.
        if (!unidad.abierta()) {
            MsjError(QStringLiteral("No se pudo iniciar la operación.\n") + unidad.ultimoError());
            return TResultadoHerramienta::Error;
        }
        for (const auto &q : consultas) {
            const int n = q->execSql();
            if (filas)
                filas->push_back(n);
        }
        // The commit can fail after the statements have succeeded, so Ok is returned only past
        // this point.
        if (!unidad.confirmar()) {
            MsjError(QStringLiteral("No se pudo completar la operación; no se cambió nada.\n")
                + unidad.ultimoError());
            return TResultadoHerramienta::Error;
        }
        return TResultadoHerramienta::Ok;
    } catch (const std::exception &e) {
        MsjError(QStringLiteral("No se pudo completar la operación; no se cambió nada.\n")
            + QString::fromUtf8(e.what()));
        return TResultadoHerramienta::Error;
    }
}

} // namespace

bool ConfirmarSentencia(const QString &sql)
{
    return MsjConfirmacion(sql + QStringLiteral("\n\n¿Ejecuta esta sentencia?"));
}

TResultadoHerramienta CambiarRubroArticulo(qint64 idArticulo, int rubroNuevo)
{
    const auto v = [=](platform::Query &q) {
        q.paramByName(QStringLiteral("rubro")).setAsInteger(rubroNuevo);
        q.paramByName(QStringLiteral("id")).setAsInteger(idArticulo);
    };
    // The article's lines take the new category whatever they held before, while
    // CambiarRubroCompleto tests the old value. The empty last argument means that no statement is
    // shown for approval.
    return ejecutarUnidad(
        { { { QStringLiteral("UPDATE Articulos SET Rubro = :rubro WHERE Id_Articulo = :id") }, v },
            { { QStringLiteral("UPDATE VENTAS SET Rubro = :rubro WHERE Id_Articulo = :id") }, v } },
        {});
}

TResultadoHerramienta CambiarRubroCompleto(int viejo, int nuevo)
{
    // Read once, so both statements work on the same entity.
    const qint64 entidad = GetIdEntidad();
    const auto v = [=](platform::Query &q) {
        q.paramByName(QStringLiteral("viejo")).setAsInteger(viejo);
        q.paramByName(QStringLiteral("nuevo")).setAsInteger(nuevo);
        q.paramByName(QStringLiteral("entidad")).setAsInteger(entidad);
    };
    // The lines first: they are found through the articles still in the old category.
    return ejecutarUnidad(
        { { { QStringLiteral("UPDATE VENTAS AS V INNER JOIN Articulos AS A ON (A.Id_Articulo = "
                             "V.Id_Articulo)"),
                QStringLiteral("SET V.Rubro = :nuevo"),
                QStringLiteral("WHERE (V.Rubro = :viejo) AND (A.Id_Entidad = :entidad)") },
              v },
            { { QStringLiteral("UPDATE Articulos SET Rubro = :nuevo WHERE (Rubro = :viejo) AND "
                               "(Id_Entidad = :entidad)") },
                v } },
        {});
}

TResultadoHerramienta FusionarArticulo(
    const TRArticulo &viejo, const TRArticulo &nuevo, const TMostrarSentencia &mostrar)
{
    // Folding an article onto itself would end with the surviving row marked Estado 22, so equal
    // ids stop here, as does an id of 0 on either side.
    if (viejo.IdArticulo == 0 || nuevo.IdArticulo == 0 || viejo.IdArticulo == nuevo.IdArticulo)
        return TResultadoHerramienta::Error;
    const auto v = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("viejo")).setAsInteger(viejo.IdArticulo);
        // The Estado statement holds only :viejo, while the other three also name :nuevo and
        // :codigo; asking first lets one function bind all four.
        if (q.paramNames().contains(QStringLiteral("nuevo"), Qt::CaseInsensitive))
            q.paramByName(QStringLiteral("nuevo")).setAsInteger(nuevo.IdArticulo);
        if (q.paramNames().contains(QStringLiteral("codigo"), Qt::CaseInsensitive))
            q.paramByName(QStringLiteral("codigo")).setAsString(nuevo.Codigo.trimmed());
    };
    // An article can be the parent in an Insumos row or the component in it, so each column has
    // its own update. Folding 15 into 40 turns a row with parent 15 and component 8 into 40 and 8,
    // and one with parent 3 and component 15 into 3 and 40.
    return ejecutarUnidad(
        { { { QStringLiteral("UPDATE Insumos SET Id_Articulo = :nuevo, CodigoArticulo = :codigo "
                             "WHERE Id_Articulo = :viejo") },
              v },
            { { QStringLiteral(
                  "UPDATE Insumos SET Id_ArticuloInsumo = :nuevo, CodigoInsumo = :codigo "
                  "WHERE Id_ArticuloInsumo = :viejo") },
                v },
            { { QStringLiteral("UPDATE Articulos SET Estado = 22 WHERE Id_Articulo = :viejo") },
                v },
            { { QStringLiteral("UPDATE VENTAS SET Id_Articulo = :nuevo, CodigoArticulo = :codigo "
                               "WHERE Id_Articulo = :viejo") },
                v } },
        mostrar);
}

TResultadoHerramienta FusionarEmpresa(const TREmpresa &vieja, const TREmpresa &nueva)
{
    if (vieja.IdEmpresa == 0 || nueva.IdEmpresa == 0 || vieja.IdEmpresa == nueva.IdEmpresa)
        return TResultadoHerramienta::Error;
    const auto v = [&](platform::Query &q) {
        const QStringList nombres = q.paramNames();
        const auto tiene = [&](const char *n) {
            return nombres.contains(QLatin1String(n), Qt::CaseInsensitive);
        };
        q.paramByName(QStringLiteral("viejo")).setAsInteger(vieja.IdEmpresa);
        if (tiene("nuevo"))
            q.paramByName(QStringLiteral("nuevo")).setAsInteger(nueva.IdEmpresa);
        // The code is cut to 10 characters and the name to 40, so the copies written into the
        // history can be shorter than the company's own texts.
        if (tiene("codigo"))
            q.paramByName(QStringLiteral("codigo")).setAsString(nueva.Codigo.trimmed().left(10));
        if (tiene("nombre"))
            q.paramByName(QStringLiteral("nombre")).setAsString(nueva.Nombre.trimmed().left(40));
    };
    // (table, id column, code column, name column); empty columns are not written.
    const struct
    {
        // A table is repeated for each company column to change, so every role is matched on its
        // own: a Facturas row with the old company in both Id_Empresa and Id_Garante is changed by
        // two statements, and its other roles keep their companies.
        const char *tabla, *id, *codigo, *nombre;
    } cambios[] = {
        { "Cheques", "Id_EntregadoA", nullptr, nullptr },
        { "Cheques", "Id_RecibidoDe", nullptr, nullptr },
        { "Caja", "Id_EmpreOri", "CodEmpreOri", nullptr },
        { "CajaDet", "Id_EmpreOri", "CodEmpreOri", nullptr },
        { "CCempre", "Id_Empresa", "CodigoEmpresa", "NombreEmpresa" },
        { "empresas_constanciascuit", "Id_Empresa", nullptr, nullptr },
        { "empresas_mensajes", "Id_Empresa", nullptr, nullptr },
        { "empresas_percret", "Id_Empresa", nullptr, nullptr },
        { "empresas_zonas", "Id_Empresa", nullptr, nullptr },
        { "Facturas", "Id_Empresa", "CodigoEmpresa", "NombreEmpresa" },
        { "Facturas", "Id_Emisor", "CodigoEmisor", nullptr },
        { "Facturas", "Id_Garante", "CodigoGarante", nullptr },
        { "Facturas", "Id_Vendedor", "CodigoVendedor", nullptr },
        { "VENTAS", "Id_Empresa", "CodigoEmpresa", "NombreEmpresa" },
        { "VENTAS", "Id_Proveedor", "CodigoProveedor", "NombreProveedor" },
        { "VENTAS", "Id_Vendedor", "CodigoVendedor", nullptr },
    };
    std::vector<TSentencia> sentencias;
    // The CCempre entry, for example, gives "UPDATE CCempre SET Id_Empresa = :nuevo, CodigoEmpresa
    // = :codigo, NombreEmpresa = :nombre WHERE Id_Empresa = :viejo". Table and column names cannot
    // be bound as parameters, so they are written into the text from the constants above.
    for (const auto &c : cambios) {
        QString set = QStringLiteral("%1 = :nuevo").arg(QLatin1String(c.id));
        if (c.codigo)
            set += QStringLiteral(", %1 = :codigo").arg(QLatin1String(c.codigo));
        if (c.nombre)
            set += QStringLiteral(", %1 = :nombre").arg(QLatin1String(c.nombre));
        sentencias.push_back({ { QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :viejo")
                                       .arg(QLatin1String(c.tabla), set, QLatin1String(c.id)) },
            v });
    }
    sentencias.push_back(
        { { QStringLiteral("UPDATE Empresas SET Estado = 22 WHERE Id_Empresa = :viejo") }, v });
    return ejecutarUnidad(sentencias, {});
}

TResultadoCambioCosto CambiarCostoHistorico(
    qint64 idArticulo, const QDate &desde, const QDate &hasta, const TImporte &costo)
{
    TResultadoCambioCosto r;
    const auto v = [&](platform::Query &q) {
        q.paramByName(QStringLiteral("id")).setAsInteger(idArticulo);
        q.paramByName(QStringLiteral("desde")).setAsDate(desde);
        q.paramByName(QStringLiteral("hasta")).setAsDate(hasta);
        // The counting queries below use this function too, and their text has no :costo.
        if (q.paramNames().contains(QStringLiteral("costo"), Qt::CaseInsensitive))
            ImporteParam(q.paramByName(QStringLiteral("costo")), costo);
    };
    // Shared by the update and both counts, so that they cover the same lines; the exchange rate
    // condition is added separately by each.
    const QString donde
        = QStringLiteral("WHERE (Id_Articulo = :id) AND NOT EsComprobanteDeCompra(TipoComprobante) "
                         "AND (Fecha BETWEEN :desde AND :hasta)");
    // A line without an exchange rate keeps its cost: dividing by it would store NULL. The
    // quotient keeps 30 more decimals than the cost before it is rounded to the column's nine.
    ejecutarUnidad(
        { { { QStringLiteral("SET @CorvantaDivPrec := @@SESSION.div_precision_increment") }, {} },
            { { QStringLiteral("SET SESSION div_precision_increment = 30") }, {} } },
        {});
    // A cost of 100 on a line with a rate of 3 is stored as 33.333333333.
    r.Resultado = ejecutarUnidad(
        { { { QStringLiteral("UPDATE VENTAS SET PrecioCosto = ROUND(:costo / CotizacionDivisa, 9)"),
                donde, QStringLiteral("  AND (IFNULL(CotizacionDivisa, 0) <> 0)") },
            v } },
        {});
    // Runs before the result is tested, so the session gets its saved precision back after a
    // failed update as well.
    ejecutarUnidad(
        { { { QStringLiteral("SET SESSION div_precision_increment = @CorvantaDivPrec") }, {} } },
        {});
    if (r.Resultado != TResultadoHerramienta::Ok)
        return r;
    // Counts the lines that meet the condition, not the rows altered: a line that already held the
    // resulting cost is included.
    const auto contar = [&](const QString &cond) {
        auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) FROM VENTAS"), donde, cond });
        v(*q);
        q->open();
        return int(q->field(0).asInteger());
    };
    r.Cambiadas = contar(QStringLiteral("  AND (IFNULL(CotizacionDivisa, 0) <> 0)"));
    // IFNULL puts a missing rate with the zero ones, so the two counts together add up to the
    // whole range.
    r.SinCotizacion = contar(QStringLiteral("  AND (IFNULL(CotizacionDivisa, 0) = 0)"));
    return r;
}
