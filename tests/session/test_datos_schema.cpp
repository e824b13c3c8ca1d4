// The data scripts of a company database, run one by one through the script runner on a fresh
// database: the tables each one creates, their engine and character set, the fixed rows, and
// what running a single script again does to the data.

#include "platform/db/scriptrunner.h"
#include "session/catalogoscripts.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// The inventory and most calls use the short name after this prefix; resources and catalogue use
// the full one.
const QString kPrefijo = QStringLiteral("MySctCrearTabla_");

// The data scripts in catalogue order, without the family folder.
QStringList nombresDatos()
{
    // Lines of other families are skipped, and the order of the file is kept because the inventory
    // is compared by position. "datos/MySctCrearTabla_Zonas" becomes "MySctCrearTabla_Zonas",
    // since the folder part is 6 characters long. An unreadable catalogue gives an empty list,
    // which the count check then rejects.
    QFile f(QStringLiteral(":/schema/catalogo.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "catalogo.txt no está entre los recursos";
    QStringList out;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString t = l.trimmed();
        if (t.startsWith(QStringLiteral("datos/")))
            out << t.mid(6);
    }
    return out;
}

// As the catalogue reads it: include lines replaced by the files they name.
// The script as the resources hold it, with its include lines still in place.
QString textoCrudo(const QString &nombre)
{
    // A missing resource comes back as an empty text and not as a failure, so that the caller can
    // report it with the script's name.
    QFile f(QStringLiteral(":/schema/datos/%1.sql").arg(nombre));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The script as the catalogue runs it: include lines replaced by the included texts.
QString textoScript(const QString &nombre)
{
    QString error;
    // An include that cannot be resolved is reported here with the script that asked for it, and
    // the expanded text is still returned.
    const QString texto = TCatalogoScripts::ExpandirInclusiones(textoCrudo(nombre), &error);
    EXPECT_TRUE(error.isEmpty()) << nombre.toStdString() << ": " << error.toStdString();
    return texto;
}

// Tables each data script creates (names as the program writes them).
struct Inventario
{
    // The name goes without the common prefix, so "Zonas" stands for the script
    // MySctCrearTabla_Zonas.
    const char *script;
    // The spelling is the program's own. Comparisons lower both sides first, because the server
    // stores the names in lower case.
    QStringList tablas;
};

// The entries must stay in catalogue order, because one test pairs them with the catalogue index
// by index. Articulos_Insumos is listed under two scripts, Insumos and ArticulosProduccion: both
// create it and the later one replaces the earlier. Comparing as sets absorbs the repetition.
const QList<Inventario> &inventario()
{
    static const QList<Inventario> inv = {
        { "AjustesPrecios", { "ActualPrecios" } },
        { "AjustesPreciosDetalle", { "ActualPreciosDetalle" } },
        { "Articulos", { "Articulos" } },
        { "ArticulosAjustesPrecios", { "Articulos_AjustesPrecios" } },
        { "ArticulosConjuntos", { "Articulos_Conjuntos" } },
        { "ArticulosImagenes", { "Articulos_Imagenes" } },
        { "ArticulosMarcas", { "Articulos_Marcas" } },
        { "ArticulosMensajes", { "Articulos_Mensajes" } },
        { "ArticulosPreciosHistorico", { "Articulos_PreciosHistorico" } },
        { "ArticulosProveedores", { "Articulos_Proveedores" } },
        { "Caja", { "CAJA" } },
        { "CajaDet", { "CAJADET" } },
        { "CajaGas", { "CajaGas", "CajaGasTotalesMes" } },
        { "CajaRub", { "CajaRub" } },
        { "CCEmpre", { "CCEmpre", "CCEmpreInxSaldos" } },
        { "Cheques", { "Cheques" } },
        { "ChequesImagenes", { "Cheques_Imagenes" } },
        { "CompOtrosTrib", { "ComprobantesFacturasOtrosTributos" } },
        { "CompTasasIVA", { "ComprobantesTasasIva" } },
        { "CuentasMail", { "CuentasMail", "CuentasMailComprobantes", "CuentasMailCompPtosVtas" } },
        { "DashboardConfig", { "DashboardConfig" } },
        { "Despachos", { "Despachos" } },
        { "Divisas", { "DIVISAS" } },
        { "Empresas", { "Empresas", "EmpresasInx", "EmpCatBak" } },
        { "EmpresasCategorias", { "Empresas_Categorias" } },
        { "EmpresasComisiones", { "Empresas_Comisiones" } },
        { "EmpresasConstanciasCUIT", { "Empresas_ConstanciasCUIT" } },
        { "EmpresasDescuentos", { "Empresas_Descuentos" } },
        { "EmpresasGeoRef", { "Empresas_GeoRef" } },
        { "EmpresasLugaresEntrega", { "Empresas_LugaresEntrega" } },
        { "EmpresasMensajes", { "Empresas_Mensajes", "Empresas_MensajesAudio" } },
        { "EmpresasPercRet", { "Empresas_PercRet" } },
        { "EmpresasZonas", { "Empresas_Zonas" } },
        { "Entidades", { "Entidades" } },
        { "EntidadesAgentePercRet", { "Entidades_AgentePercRet" } },
        { "Facturas", { "Facturas", "ComprobantesINX" } },
        // The older bill-of-materials table is still read by the inputs report and the code tool.
        { "Insumos", { "Articulos_Insumos", "Insumos" } },
        { "ListasPrecios",
            { "ListasPrecios", "ListasPreciosEspeciales", "ListasPreciosEspecialesArticulos" } },
        { "PuntosDeVentasDatosFiscales", { "PuntosDeVentasDatosFiscales" } },
        { "PuntosVentas", { "PuntosDeVentas" } },
        { "Recordatorios", { "Recordatorios" } },
        { "Stock", { "Stock", "StockInx", "Stock_Depositos", "Stock_TipoMovimientos" } },
        { "Sucursales", { "Sucursales" } },
        { "TMPComprobantes",
            { "TMP_Comprobante", "TMP_ComprobanteDetalle", "TMP_CompDetalleVehiculos",
                "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries", "TMP_CompOtrosTributos",
                "TMP_CompExpImp" } },
        { "Ventas", { "Ventas" } },
        { "Zonas", { "Zonas" } },
        { "ComprobantesCalc",
            { "ComprobantesCalc", "CompDetallesCalc", "CompDetalleCalcVehiculos",
                "CompDetalleCalcLotes", "CompDetalleCalcLotesSeries", "CompCalcOtrosTributos",
                "CompCalcExpImp" } },
        { "Depositos", { "Depositos", "Depositos_Articulos" } },
        { "Chequera", { "Chequeras" } },
        { "EmpresasMailing", { "Empresas_Mailing" } },
        { "EmpresasImagenes", { "Empresas_Imagenes" } },
        { "EmpresasRelaciones", { "Empresas_Relaciones" } },
        { "CompCotizaciones", { "ComprobantesCotizaciones" } },
        { "EmpresasAux", { "EmpresasAux" } },
        { "Proyectos",
            { "ProyectosModelos", "ProyectosModeloDetalle", "Proyectos", "ProyectosIntereses" } },
        // The financing engine reads the links as FinanciacionParamComprobantes.
        { "Financiacion",
            { "FinanciacionParam", "ComprobantesFinanciacionParam", "FinanciacionParamComprobantes",
                "ComprobantesIntereses" } },
        { "DatosFinanciacion", { "DatosFinanciacion" } },
        { "InventariosDet", { "InvetarioDetalle" } },
        { "ArticulosLotesSeries", { "Articulos_Lotes", "Articulos_LotesSeries" } },
        { "Abonos",
            { "Abonos", "AbonosDetalle", "AbonosEmpresas", "AbonosEmpDetalle", "AbonosPeriodos" } },
        { "DirectivasDeVentas",
            { "DirectivasDeVentasParametros", "DirectivasDeVentas", "DirectivasDeVentasEmpresas",
                "DirectivasDeVentasVendedores", "DirectivasDeVentasArticulos",
                "DirectivasDeVentasPtosVtas" } },
        { "MediosCobrosElectronicos",
            { "MediosCobrosElectronicosEntidades", "MediosCobrosElectronicos",
                "MediosCobrosElectronicosLotes", "MediosCobrosElectLotesComprobantes" } },
        { "EmpresasExencImp", { "Empresas_ExencionesImp" } },
        { "EmpresasDocumentos", { "Empresas_Documentos" } },
        { "Repartos", { "Repartos", "RepartosDet", "RepartosNumeradores" } },
        { "EntidadesActividades", { "Entidades_Actividades" } },
        { "ArticulosProduccion",
            { "Articulos_Insumos", "Produccion", "ProduccionArticulos",
                "ProduccionArticulosInsumos", "ProduccionArticulosCostosIndirectos",
                "ProduccionTareas" } },
        { "PuntosDeVentasTalonarios", { "PuntosDeVentas_Talonarios" } },
        { "ArticulosVariantes", { "Articulos_VariantesCab", "Articulos_VariantesDet" } },
        { "Vehiculos", { "Vehiculos", "VehiculosComprobantes" } },
        { "ArticulosRelaciones", { "Articulos_Relaciones" } },
        { "ComprobantesPeriodoActivoDatos", { "ComprobantesPeriodoActivoDatos" } },
        { "COTS", { "COTS", "COTSComprobantes" } },
        { "ComprobantesIMG", { "ComprobantesIMG" } },
        { "ComprobantesFiscalesPendientes", { "ComprobantesFiscalesPendientes" } },
        { "ComprobantesGrabaciones", { "ComprobantesGrabaciones" } },
        { "Expedicion",
            { "ExpedicionComprobantes", "ExpedicionComprobantesEstadosExp",
                "ExpedicionComprobantesEstadosExp_Imagenes", "ExpedicionEstados" } },
        { "ZelkorPedidos", { "ZelkorPedidos" } },
        { "MedTurnos", { "MedTurnosDatos", "MedTurnos", "MedTurnosConceptos" } },
        // The books of the firm: created when missing, never dropped.
        { "Contab",
            { "ContabDatos", "ContabEjercicios", "ContabCuentas", "ContabAsientos",
                "ContabAsientosDetalle", "ContabGruposImputacion", "ContabTiposImputacion",
                "ContabImputacion", "ContabRAsientosComprobantes" } },
    };
    return inv;
}

// The few tables the owning subsystems declare UTF-8; every other one is Latin-1.
const QSet<QString> &tablasUtf8()
{
    // The names are in lower case because they are looked up with the text the server returns, and
    // a QSet lookup is sensitive to case. A table that moves to UTF-8 has to be added here or the
    // collation check fails.
    static const QSet<QString> s = {
        QStringLiteral("empresas_categorias"),
        QStringLiteral("empresas_constanciascuit"),
        QStringLiteral("empresas_exencionesimp"),
        QStringLiteral("empresas_documentos"),
        QStringLiteral("cheques_imagenes"),
        QStringLiteral("directivasdeventas"),
    };
    return s;
}

// Nothing is created in advance: a test first runs the scripts it needs and then inserts rows, so
// it also has to name the scripts whose tables are written by triggers. The helpers work on the
// database of the base class.
class DatosSchemaTest : public testsupport::DatabaseTest
{
protected:
    // Runs one data script into this test's database; false (and a failure) on error.
    bool correr(const QString &script)
    {
        // Both forms of the name are accepted, because the catalogue gives full names and the
        // tests write short ones.
        const QString nombre = script.startsWith(kPrefijo) ? script : kPrefijo + script;
        const QString texto = textoScript(nombre);
        // Without this check a missing resource would run as an empty script and seem to succeed.
        if (texto.isEmpty()) {
            ADD_FAILURE() << "el programa no lleva el script " << nombre.toStdString();
            return false;
        }
        platform::ScriptRunner r(db());
        // The scripts name their tables without a schema, so the USE line put in front decides
        // where they land.
        if (!r.run(QStringLiteral("USE `%1`;\n").arg(databaseName()) + texto)) {
            // The statement is cut to 400 characters to keep the report readable when a long
            // CREATE fails.
            ADD_FAILURE() << nombre.toStdString() << ": " << r.lastError().message.toStdString()
                          << "\n"
                          << r.lastError().statement.left(400).toStdString();
            return false;
        }
        return true;
    }

    bool correrTodos()
    {
        // The first failure ends the run, so one broken script is not followed by errors that
        // merely derive from it.
        for (const QString &n : nombresDatos())
            if (!correr(n))
                return false;
        return true;
    }

    QVariant valor(const QString &sql)
    {
        // When there is no value the result is a null QVariant, which reads as 0 or as an empty
        // text. Queries whose NULL matters therefore turn it into a visible word with IFNULL.
        return testsupport::firstValue(db(), sql, true).value_or(QVariant());
    }

    int filas(const QString &tabla)
    {
        // This works on views as well as on tables, which the sales view test uses.
        return valor(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla)).toInt();
    }

    QStringList tablasDeLaBase()
    {
        // Views are left out because the inventory lists tables only; ComprobantesDetINX, for
        // instance, comes from the Ventas script and appears in no entry.
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                              "WHERE TABLE_SCHEMA = '%1' AND TABLE_TYPE = 'BASE TABLE' "
                              "ORDER BY TABLE_NAME")
                   .arg(databaseName()));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

// The tables named after DROP TABLE IF EXISTS / CREATE TABLE in the statements of a script.
QStringList tablasEnSentencias(const QStringList &sentencias, const QString &patron)
{
    // The pattern must carry the table name in its first group. Each statement gives at most one
    // name, in lower case, and statements that do not match add nothing.
    const QRegularExpression re(patron, QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &s : sentencias) {
        // Comment lines stay inside the statement that follows them.
        QString sinComentarios;
        // The patterns are anchored at the start, so a leading comment would hide the statement.
        // With it removed, "-- Zonas" followed by "CREATE TABLE `Zonas` (" yields "zonas".
        for (const QString &l : s.split(u'\n'))
            if (!l.trimmed().startsWith(QStringLiteral("--")))
                sinComentarios += l + u'\n';
        const auto m = re.match(sinComentarios.trimmed());
        if (m.hasMatch())
            out << m.captured(1).toLower();
    }
    return out;
}

// IF NOT EXISTS is optional here, so this pattern finds both kinds of creation and its result
// includes everything that the stricter pattern below finds.
const QString kCreaTabla
    = QStringLiteral("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?([A-Za-z0-9_]+)`?");
const QString kCreaSiFalta
    = QStringLiteral("^CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+`?([A-Za-z0-9_]+)`?");

} // namespace

TEST(DatosSchemaScripts, EveryScriptDropsItsTablesBeforeCreatingThem)
{
    const QStringList nombres = nombresDatos();
    // Both counts are fatal checks because the loop indexes the two lists together. A script added
    // to the catalogue needs an inventory entry at the same position and a new number in these two
    // lines.
    ASSERT_EQ(nombres.size(), 80);
    ASSERT_EQ(inventario().size(), 80);
    for (int i = 0; i < nombres.size(); ++i) {
        const QString nombre = nombres[i];
        EXPECT_EQ(nombre, kPrefijo + QString::fromLatin1(inventario()[i].script))
            << "el inventario sigue el orden del catálogo";
        const QString texto = textoScript(nombre);
        ASSERT_FALSE(texto.trimmed().isEmpty()) << nombre.toStdString();
        // This is the splitter the script runner's header offers, so function and trigger bodies
        // with semicolons inside stay whole.
        const QStringList sentencias = platform::splitSqlScript(texto);

        const QStringList creadas = tablasEnSentencias(sentencias, kCreaTabla);
        // Tables that keep the firm's books are created only when missing, never dropped.
        const QStringList siFaltan = tablasEnSentencias(sentencias, kCreaSiFalta);
        QStringList esperadas;
        for (const QString &t : inventario()[i].tablas)
            esperadas << t.toLower();
        // Sets are compared, so the order of the tables within a script is free, but a table
        // missing on either side is an error.
        EXPECT_EQ(QSet<QString>(creadas.begin(), creadas.end()),
            QSet<QString>(esperadas.begin(), esperadas.end()))
            << nombre.toStdString();

        // Every table is dropped before the first CREATE of the script.
        int primerCreate = 0;
        // The index stops at the first statement that creates a table. If a script had none, it
        // would reach the end and the whole script would count as the part before it.
        while (primerCreate < sentencias.size()
            && tablasEnSentencias({ sentencias[primerCreate] }, kCreaTabla).isEmpty())
            ++primerCreate;
        // Only the statements before the first CREATE are searched, so a DROP placed between two
        // creations does not count.
        const QStringList borradas = tablasEnSentencias(sentencias.mid(0, primerCreate),
            QStringLiteral("^DROP\\s+TABLE\\s+IF\\s+EXISTS\\s+`?([A-Za-z0-9_]+)`?"));
        for (const QString &t : creadas)
            EXPECT_TRUE(borradas.contains(t) != siFaltan.contains(t))
                << nombre.toStdString() << " crea " << t.toStdString()
                << (siFaltan.contains(t) ? " si falta, pero la borra" : " sin borrarla antes");

        // Engine and character set are always spelt out.
        for (const QString &s : sentencias) {
            // The search covers the whole statement and not just its start, so a comment that
            // travels in front of the CREATE does not exempt it.
            if (!s.contains(QStringLiteral("CREATE TABLE"), Qt::CaseInsensitive))
                continue;
            // The text is compared exactly, blanks and capitals included: "ENGINE = InnoDB" would
            // fail although the server accepts it. Spelling it out keeps the tables independent of
            // the server's defaults.
            EXPECT_TRUE(s.contains(QStringLiteral("ENGINE=InnoDB")))
                << nombre.toStdString() << ": " << s.left(80).toStdString();
            EXPECT_TRUE(s.contains(QStringLiteral("DEFAULT CHARACTER SET latin1 COLLATE "
                                                  "latin1_spanish_ci"))
                || s.contains(QStringLiteral("DEFAULT CHARACTER SET utf8mb4 COLLATE "
                                             "utf8mb4_unicode_ci")))
                << nombre.toStdString() << ": " << s.left(80).toStdString();
        }
    }
}

TEST_F(DatosSchemaTest, AllScriptsRunInCatalogueOrderTwiceAndLeaveTheInventory)
{
    ASSERT_TRUE(correrTodos());
    // A second full run finds every table in place and drops it first.
    ASSERT_TRUE(correrTodos());

    // The expected set is smaller than the sum of the entries because Articulos_Insumos is created
    // by two scripts and counted once.
    QSet<QString> esperadas;
    for (const Inventario &i : inventario())
        for (const QString &t : i.tablas)
            esperadas << t.toLower();
    const QStringList enLaBase = tablasDeLaBase();
    EXPECT_EQ(QSet<QString>(enLaBase.begin(), enLaBase.end()), esperadas);

    QSqlQuery q(db());
    // The texts of the scripts were checked in another test; here the question is what the server
    // really made of them.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION "
                                      "FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                      "AND TABLE_TYPE = 'BASE TABLE'")
                           .arg(databaseName())));
    while (q.next()) {
        const QString tabla = q.value(0).toString();
        EXPECT_EQ(q.value(1).toString(), "InnoDB") << tabla.toStdString();
        // The collation also reveals the character set, since each collation belongs to one.
        EXPECT_EQ(q.value(2).toString(),
            tablasUtf8().contains(tabla) ? QStringLiteral("utf8mb4_unicode_ci")
                                         : QStringLiteral("latin1_spanish_ci"))
            << tabla.toStdString();
    }
    // Name columns of the UTF-8 tables that the Parts keep in Latin-1 with Spanish collation.
    EXPECT_EQ(valor(QStringLiteral("SELECT COLLATION_NAME FROM information_schema.COLUMNS "
                                   "WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = "
                                   "'empresas_categorias' AND COLUMN_NAME = 'Categoria'")
                        .arg(databaseName()))
                  .toString(),
        "latin1_spanish_ci");

    // Fixed rows are loaded once, not once per run.
    EXPECT_EQ(filas("DIVISAS"), 2);
    EXPECT_EQ(filas("DirectivasDeVentasParametros"), 7);
    EXPECT_EQ(filas("MediosCobrosElectronicosEntidades"), 6);
    // One text checks the number of rows, their order by Id and their values. Valor shows nine
    // decimals because it is a decimal column read as text.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(Codigo, ':', Nombre, ':', Abreviacion, ':', "
                    "Valor) ORDER BY Id_Divisa SEPARATOR '|') FROM DIVISAS")
                  .toString(),
        "P:PESOS:$:1.000000000|D:DOLARES:U$S:1.000000000");
    // The accented letter shows that the text survives the way from the UTF-8 resource into the
    // table. The blank at the end belongs to the stored row.
    EXPECT_EQ(valor("SELECT Parametro FROM DirectivasDeVentasParametros "
                    "WHERE Id_DirectVenParam = 4")
                  .toString(),
        QStringLiteral("Hasta un Stock mínimo de "));
    EXPECT_EQ(valor("SELECT EntidadMPE FROM MediosCobrosElectronicosEntidades "
                    "WHERE Id_McElectEntidad = 6")
                  .toString(),
        "Credicoop");
}

TEST_F(DatosSchemaTest, RunningOneScriptEmptiesOnlyItsOwnTables)
{
    for (const char *s : { "Zonas", "EmpresasZonas", "Divisas", "Sucursales" })
        ASSERT_TRUE(correr(QString::fromLatin1(s)));
    // The rows are small but enough to tell a table that was recreated from one that was left
    // alone.
    exec("INSERT INTO Zonas (Id_Entidad, Codigo, Descripcion) VALUES (1, 'NORTE', 'Zona Norte')");
    exec("INSERT INTO Empresas_Zonas (Id_Empresa, Id_Zona) VALUES (10, 1)");
    exec("INSERT INTO Sucursales (Id_Entidad, Nombre) VALUES (1, 'Casa Central')");
    // The currencies are changed in both directions, one system row removed and a foreign one
    // added, so that they hold P and E before the script runs again.
    exec("DELETE FROM DIVISAS WHERE Codigo = 'D'");
    exec(
        "INSERT INTO DIVISAS (Codigo, Nombre, Abreviacion, Valor) VALUES ('E', 'EUROS', 'EUR', 2)");

    // Empresas_Zonas points at a zone by number, yet recreating it must not touch Zonas, which
    // belongs to another script.
    ASSERT_TRUE(correr("EmpresasZonas"));
    EXPECT_EQ(filas("Empresas_Zonas"), 0);
    EXPECT_EQ(filas("Zonas"), 1);
    EXPECT_EQ(filas("Sucursales"), 1);

    // The currencies come back to the two system rows.
    ASSERT_TRUE(correr("Divisas"));
    // D is back and E is gone: the script drops the table and loads its rows again, and does not
    // merely add what is missing.
    EXPECT_EQ(
        valor("SELECT GROUP_CONCAT(Codigo ORDER BY Id_Divisa) FROM DIVISAS").toString(), "P,D");
    EXPECT_EQ(filas("Zonas"), 1);
}

TEST_F(DatosSchemaTest, ProductionScriptRecreatesTheBillOfMaterials)
{
    // This script creates both bill-of-materials tables; the production script run later owns just
    // one of them.
    ASSERT_TRUE(correr("Insumos"));
    exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad) "
         "VALUES (1, 100, 200, 2.5)");
    exec("INSERT INTO Insumos (Id_Articulo, CodigoArticulo, Id_ArticuloInsumo, CodigoInsumo, "
         "Cantidad) VALUES (100, 'A100', 200, 'A200', 1)");
    ASSERT_EQ(filas("Articulos_Insumos"), 1);

    ASSERT_TRUE(correr("ArticulosProduccion"));
    // The row inserted above is lost because the production script drops and recreates this table.
    // Running it on a database in use therefore empties the bill of materials.
    EXPECT_EQ(filas("Articulos_Insumos"), 0);
    EXPECT_EQ(filas("Insumos"), 1) << "la tabla de insumos anterior no es de este script";
    for (const char *t : { "Produccion", "ProduccionArticulos", "ProduccionArticulosInsumos",
             "ProduccionArticulosCostosIndirectos", "ProduccionTareas" })
        EXPECT_EQ(filas(QString::fromLatin1(t)), 0) << t;
    // The inputs keep the columns that the bill-of-materials form and the cost explosion use.
    exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Orden, "
         "Id_Usuario) VALUES (1, 100, 200, 2.5, 1, 3)");
    // The INSERT does not mention Estado, so 20 comes from the table's own definition.
    EXPECT_EQ(valor("SELECT Estado FROM Articulos_Insumos").toInt(), 20);
}

TEST_F(DatosSchemaTest, ColumnsKeepTheTypesAndDefaultsOfTheirOwners)
{
    // Only the scripts that own the columns listed below are run; a new row for another table
    // needs its script added here.
    for (const char *s :
        { "Articulos", "Empresas", "Entidades", "Sucursales", "Facturas", "Ventas", "PuntosVentas",
            "Stock", "Cheques", "CCEmpre", "CajaDet", "Depositos", "Despachos", "CuentasMail" })
        ASSERT_TRUE(correr(QString::fromLatin1(s)));

    struct Case
    {
        const char *tabla;
        const char *columna;
        const char *tipo;
        const char *defecto; // nullptr: no default
    };
    // The defaults are written the way MariaDB reports them: texts keep their quotes, as in 'P',
    // numbers have none, and the word NULL means a nullable column whose default is NULL. Types
    // include the display width, so "bigint(20)" and "bigint" are different here.
    const Case cases[] = {
        { "articulos", "Id_Articulo", "bigint(20)", nullptr },
        { "articulos", "Codigo", "char(10)", "NULL" },
        { "articulos", "Descripcion", "varchar(80)", "NULL" },
        { "articulos", "PrecioVenta6", "decimal(20,9)", "0.000000000" },
        { "articulos", "Rubro", "smallint(5) unsigned", "0" },
        { "empresas", "CUIT", "varchar(20)", "NULL" },
        { "empresas", "TipoDocumento", "smallint(6)", "80" },
        { "empresas", "Id_Pais", "smallint(6)", "200" },
        { "empresas", "Pais", "varchar(40)", "'ARGENTINA'" },
        { "empresas", "LimiteCtaCte", "decimal(20,9)", "0.000000000" },
        { "entidades", "NroCUIT", "varchar(20)", nullptr },
        { "entidades", "Skin", "varchar(100)", "'DevExpressDarkStyle'" },
        { "sucursales", "Id_Sucursal", "tinyint(4)", nullptr },
        { "sucursales", "OrdenImpresionComprobantes", "varchar(20)", "'Renglones'" },
        { "sucursales", "MonedaExtranjeraCaja", "char(1)", "'D'" },
        { "sucursales", "LIVAVentaProximoNroHoja", "smallint(5) unsigned zerofill", "NULL" },
        { "facturas", "Id_Comprobante", "bigint(20)", nullptr },
        { "facturas", "TipoDocumento", "smallint(6)", "99" },
        { "facturas", "Total", "decimal(20,9)", "0.000000000" },
        { "facturas", "Divisa", "char(1)", "'P'" },
        { "ventas", "Cantidad", "decimal(20,9)", "NULL" },
        { "ventas", "CotizacionDivisa", "decimal(20,9)", "1.000000000" },
        { "ventas", "Id_Deposito", "smallint(6)", "0" },
        { "puntosdeventas", "Id_PtoVta", "smallint(6)", nullptr },
        { "puntosdeventas", "TipoPapel", "tinyint(3) unsigned", "7" },
        { "stock", "Id_Deposito", "mediumint(9)", "0" },
        { "stock", "Stock", "decimal(20,9)", "0.000000000" },
        { "cheques", "Divisa", "char(1)", "'P'" },
        { "cheques", "Importe", "decimal(20,9)", "0.000000000" },
        { "ccempre", "Cotizacion", "decimal(20,9)", "1.000000000" },
        { "cajadet", "CONCEPTO", "varchar(230)", "NULL" },
        { "depositos", "Contaco", "varchar(60)", "NULL" },
        { "despachos", "CondicionVenta", "char(3)", "'FOB'" },
        { "cuentasmail", "SMTPPort", "smallint(6)", "25" },
    };
    for (const Case &c : cases) {
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COLUMN_TYPE, COLUMN_DEFAULT "
                                          "FROM information_schema.COLUMNS "
                                          "WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2' "
                                          "AND COLUMN_NAME = '%3'")
                               .arg(databaseName(), QString::fromLatin1(c.tabla),
                                   QString::fromLatin1(c.columna))));
        // This check is fatal because reading values without a current row would give misleading
        // differences in type and default.
        ASSERT_TRUE(q.next()) << c.tabla << "." << c.columna << " no existe";
        EXPECT_EQ(q.value(0).toString().toStdString(), c.tipo) << c.tabla << "." << c.columna;
        // A nullptr row checks the type only; whatever default the server reports is not looked
        // at.
        if (c.defecto) {
            EXPECT_EQ(q.value(1).toString().toStdString(), c.defecto)
                << c.tabla << "." << c.columna;
        }
    }

    // The balance index writes go with the journal's transactions.
    EXPECT_EQ(valor(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE "
                                   "TABLE_SCHEMA = '%1' AND TABLE_NAME = 'ccempreinxsaldos'")
                        .arg(databaseName()))
                  .toString(),
        "InnoDB");
}

TEST_F(DatosSchemaTest, MoneyAndIdsSurviveAtFullPrecision)
{
    for (const char *s : { "Facturas", "Ventas", "Sucursales" })
        ASSERT_TRUE(correr(QString::fromLatin1(s)));
    // The amount fills a decimal(20,9) completely, with 11 digits before the point and 9 after it,
    // and the balance is the smallest step the column can hold. The entity number does not fit in
    // 32 bits.
    exec("INSERT INTO Facturas (Id_Entidad, TipoComprobante, NroPtoVta, NroComprobante, Total, "
         "Saldo) VALUES (20123456789123, 12, '0001', '00000001', 12345678901.123456789, "
         "-0.000000001)");
    // The value is compared as text. A double keeps some 15 to 17 significant digits, so a driver
    // that converted the 20 digits to floating point would fail here.
    EXPECT_EQ(valor("SELECT Total FROM Facturas").toString(), "12345678901.123456789");
    EXPECT_EQ(valor("SELECT Saldo FROM Facturas").toString(), "-0.000000001");
    EXPECT_EQ(valor("SELECT Id_Entidad FROM Facturas").toLongLong(), 20123456789123LL);
    EXPECT_EQ(valor("SELECT Estado FROM Facturas").toInt(), 20);

    // A new branch row takes the option defaults of the settings forms.
    exec("INSERT INTO Sucursales (Id_Entidad, Nombre) VALUES (20123456789123, 'Central')");
    // CONCAT_WS skips NULL values, so an option without a default would shorten the list of eight
    // and the comparison would fail.
    EXPECT_EQ(valor("SELECT CONCAT_WS(',', Moneda, MonedaEq, DecimalesPrecios, PreguntaFVto, "
                    "PrecioFactCliente, PermiteFacturarSinCodigo, EditaPrecio, Estado) "
                    "FROM Sucursales")
                  .toString(),
        "P,P,2,1,2,1,1,20");
}

TEST_F(DatosSchemaTest, StockJournalKeepsOneBalancePerKey)
{
    // The Stock script also brings the trigger that fills StockInx, so the inserts below write to
    // the journal only.
    ASSERT_TRUE(correr("Stock"));
    // Two movements of one key, one of another deposit, one of another lot.
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, StkAnt, StkComp, Stock, Activo) "
         "VALUES (7, 50, 1, 0, 10, 10, TRUE)");
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, StkAnt, StkComp, Stock, Activo) "
         "VALUES (7, 50, 1, 10, -2.5, 7.5, TRUE)");
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, StkAnt, StkComp, Stock, Activo) "
         "VALUES (7, 50, 2, 0, 4, 4, TRUE)");
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Lote, StkAnt, StkComp, "
         "Stock, Activo) VALUES (7, 50, 1, 9, 0, 1, 1, TRUE)");
    // Four movements give three balances: deposit 1 without lot holds two of them, deposit 2 one,
    // and lot 9 in deposit 1 another. A movement that names no lot is found under lot 0.
    EXPECT_EQ(filas("StockInx"), 3);
    // The first movement leaves 10 and the second takes 2.5 away, so the single row of this key
    // ends at 7.5.
    EXPECT_EQ(valor("SELECT Stock FROM StockInx WHERE Id_Deposito = 1 AND Id_Lote = 0").toString(),
        "7.500000000");
    // The total is 7.5 + 4 + 1 = 12.5. If each movement had kept its own row, the first 10 would
    // be counted too.
    EXPECT_EQ(
        valor("SELECT SUM(Stock) FROM StockInx WHERE Id_Articulo = 50 AND Estado = 20").toString(),
        "12.500000000");

    // Running the script again empties the journal and its balances.
    ASSERT_TRUE(correr("Stock"));
    // Both tables have to be emptied together, since balances without their journal could not be
    // explained by any movement.
    EXPECT_EQ(filas("Stock"), 0);
    EXPECT_EQ(filas("StockInx"), 0);
}

TEST_F(DatosSchemaTest, NewEntityTakesItsIdFromTheCuit)
{
    ASSERT_TRUE(correr("Entidades"));
    // No Id is given, so the trigger that comes with the script supplies it. The second row
    // repeats the CUIT on purpose, to force two numbers out of the same base.
    exec("INSERT INTO Entidades (NroCUIT, RazonSocial) VALUES ('20123456789', 'Primera SA')");
    exec("INSERT INTO Entidades (NroCUIT, RazonSocial) VALUES ('20123456789', 'Segunda SA')");
    // An Id given by the caller must be respected; the check for 5 further down would fail if the
    // trigger replaced it.
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) "
         "VALUES (5, '30111111118', 'Con Id')");
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT Id_Entidad FROM Entidades WHERE NroCUIT = '20123456789'"));
    QSet<qint64> ids;
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        // The Id is the CUIT followed by three more digits: 20123456789 × 1000 gives
        // 20123456789000, and the suffix can go up to 999.
        EXPECT_GE(id, 20123456789000LL);
        EXPECT_LE(id, 20123456789999LL);
        ids << id;
    }
    // A set drops duplicates, so a size of 2 means that the two suffixes differ.
    EXPECT_EQ(ids.size(), 2) << "dos entidades con el mismo CUIT no comparten el Id";
    EXPECT_EQ(
        valor("SELECT Id_Entidad FROM Entidades WHERE NroCUIT = '30111111118'").toLongLong(), 5);
    EXPECT_EQ(
        valor("SELECT Skin FROM Entidades WHERE Id_Entidad = 5").toString(), "DevExpressDarkStyle");
}

TEST_F(DatosSchemaTest, NewCompanyGetsItsCompanionRows)
{
    // Inserting a company writes to tables of other scripts through triggers, so the four scripts
    // must have run before the first row goes in.
    for (const char *s : { "CCEmpre", "Empresas", "EmpresasAux", "Entidades" })
        ASSERT_TRUE(correr(QString::fromLatin1(s)));
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, Estado) VALUES (1, '20123456789', 20)");
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, Estado) VALUES (2, '30111111118', 20)");
    // The third entity has Estado 22, unlike the two with 20, and is there to be left out of the
    // balances.
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, Estado) VALUES (3, '30222222229', 22)");
    // The name is longer than the index keeps, to show how it is cut.
    exec("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase) VALUES "
         "(1, 1, 'C0001', 'Distribuidora del Litoral Sociedad Anonima', 'C')");
    exec("INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase) VALUES "
         "(1, NULL, 'Sin código', 'P')");

    // Both companies get an auxiliary row, including the one without a code.
    EXPECT_EQ(filas("EmpresasAux"), 2);
    EXPECT_EQ(valor("SELECT CodEmp FROM EmpresasAux WHERE Id_Emp = 1").toString(), "C0001");
    // One balance row per active entity.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CCEmpreInxSaldos WHERE Id_Emp = 1").toInt(), 2);
    // Of the two companies just the one with a code has reached the index.
    EXPECT_EQ(filas("EmpresasInx"), 1);
    // The index holds 30 characters: the first 27 of the name, which end in "S", and three dots.
    EXPECT_EQ(valor("SELECT Nombre FROM EmpresasInx WHERE Id_Emp = 1").toString(),
        "Distribuidora del Litoral S...");

    // The index must follow later changes as well. A name of five letters fits, so it is stored
    // without dots.
    exec("UPDATE Empresas SET Nombre = 'Corto', Estado = 45 WHERE Id_Empresa = 1");
    EXPECT_EQ(
        valor("SELECT CONCAT(Nombre, '/', Estado) FROM EmpresasInx WHERE Id_Emp = 1").toString(),
        "Corto/45");
}

TEST_F(DatosSchemaTest, LedgerBalanceFollowsItsMovements)
{
    // The balance triggers read the company's class and the ledger sum through system functions.
    {
        QString error;
        // The functions belong to the system family, which the helper for data scripts does not
        // reach, so the file is read and run here directly. They have to exist before a ledger row
        // is inserted, because that is when the triggers call them.
        const QString funciones = TCatalogoScripts::LeerArchivoEsquema(
            QStringLiteral("sistema/MySctCrearTablaSisTvq_Functions.sql"), &error);
        ASSERT_FALSE(funciones.isEmpty())
            << "el programa no lleva el script de funciones: " << error.toStdString();
        platform::ScriptRunner r(db());
        ASSERT_TRUE(r.run(QStringLiteral("USE `%1`;\n").arg(databaseName()) + funciones))
            << r.lastError().message.toStdString();
    }
    // The ledger script is joined by the company and entity scripts because the balance row it
    // updates is created when the company is inserted.
    for (const char *s : { "CCEmpre", "Empresas", "EmpresasAux", "Entidades" })
        ASSERT_TRUE(correr(QString::fromLatin1(s)));
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT) VALUES (1, '20123456789')");
    exec("INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase) VALUES (1, 'C1', 'Cliente', "
         "'C')");
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Importe, Divisa, Estado) "
         "VALUES (1, 1, 1500.25, 'P', 20)");
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Importe, Divisa, Estado) "
         "VALUES (1, 1, -500.05, 'P', 20)");
    // The balance is 1500.25 - 500.05 = 1000.20, shown with nine decimals, and the letter is the
    // class given to the company above.
    EXPECT_EQ(valor("SELECT CONCAT(Clase, ':', Saldo) FROM CCEmpreInxSaldos "
                    "WHERE Id_Emp = 1 AND Id_Entidad = 1")
                  .toString(),
        "C:1000.200000000");

    // An annulled movement leaves the balance.
    exec("UPDATE CCEmpre SET Estado = 3 WHERE Importe < 0");
    // The condition on the amount picks the second movement only, so the balance returns to the
    // first one, 1500.25. The row itself stays in the ledger with another state.
    EXPECT_EQ(
        valor("SELECT Saldo FROM CCEmpreInxSaldos WHERE Id_Emp = 1").toString(), "1500.250000000");
}

TEST_F(DatosSchemaTest, ScriptsCarryTheirFunctions)
{
    for (const char *s : { "MediosCobrosElectronicos", "Articulos", "ArticulosProduccion" })
        ASSERT_TRUE(correr(QString::fromLatin1(s)));
    // The number is the Id of one of the fixed rows that the same script loads.
    EXPECT_EQ(valor("SELECT GetEntidadMedioCobroElectronico(4)").toString(), "Rapipago");
    exec("INSERT INTO MediosCobrosElectLotesComprobantes (Id_McElectronicoLote, Id_Comprobante, "
         "Estado) VALUES (1, 70, 3), (1, 71, 20)");
    // Voucher 70 is present in the lot but has Estado 3, so it does not count; voucher 71, with
    // 20, does.
    EXPECT_EQ(valor("SELECT ExisteCompEnMediosCobrosElectLotesComprobantes(70)").toInt(), 0);
    EXPECT_EQ(valor("SELECT ExisteCompEnMediosCobrosElectLotesComprobantes(71)").toInt(), 1);

    exec("INSERT INTO Articulos (Id_Articulo, Codigo, CostoUltimaCompra) VALUES (100, 'A1', 12.5)");
    exec("INSERT INTO Articulos_Insumos (Id_Articulo, Id_ArtInsumo, Cantidad) "
         "VALUES (100, 200, 3)");
    // The relation has a direction: 100 is made from 200, so 100 has inputs and 200 has none.
    EXPECT_EQ(valor("SELECT ArticuloPoseeInsumos(100)").toInt(), 1);
    EXPECT_EQ(valor("SELECT ArticuloPoseeInsumos(200)").toInt(), 0);
    EXPECT_EQ(valor("SELECT GetCantidadInsumo(100, 200)").toString(), "3.000000000");
    // Article 100 has an input, but that input has no row in Articulos; the answer is the last
    // purchase cost stored for 100 itself.
    EXPECT_EQ(valor("SELECT GetPrecioCostoArticulo(100)").toString(), "12.500000000");
}

TEST_F(DatosSchemaTest, SalesLinesViewFollowsTheVoucherLines)
{
    // The view is created by the same script as its table and gives some columns shorter names,
    // such as TipoComp and Id_Comp, which the queries below use.
    ASSERT_TRUE(correr("Ventas"));
    exec("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, TipoComprobante, Fecha, Hora, "
         "Id_Articulo, Rubro, Cantidad, Precio, Estado) VALUES "
         "(1, 10, 12, '2026-03-02', '10:15:00', 5, 3, 2, 10.25, 20), "
         "(1, 10, 12, '2026-03-02', '10:15:00', 6, 3, 1, 4, 20), "
         "(1, 11, 25, '2026-03-02', '11:00:00', 5, 3, 9, 1, 20), "
         "(2, 12, 12, '2026-03-02', '11:00:00', 5, 3, 9, 1, 20)");
    // The two lines of voucher 10 give 2 × 10.25 + 1 × 4 = 24.5. The third line is left out by its
    // type, 25, and the fourth by its entity, 2. The product of two decimals adds up their scales,
    // hence 18 decimals in the text.
    EXPECT_EQ(valor("SELECT SUM(Precio * Cantidad) FROM ComprobantesDetINX "
                    "WHERE (Fecha BETWEEN '2026-03-01' AND '2026-03-31') AND (TipoComp IN(12)) "
                    "AND (Rubro = 3) AND (Id_Entidad = 1) AND NOT (Estado = 22)")
                  .toString(),
        "24.500000000000000000");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ComprobantesDetINX WHERE Id_Comp = 10").toInt(), 2);

    // Running the script again drops the view together with its table.
    ASSERT_TRUE(correr("Ventas"));
    // The count also proves that the view exists again and reads the new, empty table.
    EXPECT_EQ(filas("ComprobantesDetINX"), 0);
}

TEST(DatosSchemaScripts, TriggersAndRoutinesTravelWithTheirTables)
{
    // Each text is kept once under triggers/ or routines/ and included after the tables.
    struct Case
    {
        const char *script;
        QStringList archivos;
    };
    // The table lists what each script must include; an include that is in a script but not here
    // goes unnoticed.
    const Case cases[] = {
        { "Stock", { "triggers/TrgAfterInsertStock", "triggers/TrgBeforeUpdateStockInx" } },
        { "CCEmpre",
            { "routines/SaldosCCEmpre", "triggers/TrgBeforeInsertCCEmpre",
                "triggers/TrgAfterInsertCCEmpre", "triggers/TrgAfterUpdateCCEmpre",
                "triggers/TrgAfterDeleteCCEmpre" } },
        { "CajaGas",
            { "routines/TotalesCajaGas", "triggers/TrgAfterInsertCajaGas",
                "triggers/TrgAfterUpdateCajaGas", "triggers/TrgAfterDeleteCajaGas" } },
        { "Empresas", { "triggers/TriggerInsertEmpAux", "triggers/TrgBeforeUpdateEmpresas" } },
        { "Entidades", { "triggers/TrgBeforeInsertEntidades" } },
        { "MediosCobrosElectronicos", { "routines/MediosCobrosElectronicos" } },
        { "ArticulosProduccion", { "routines/ArticulosProduccion" } },
        { "Contab", { "routines/Contab" } },
        { "Expedicion", { "routines/Expedicion" } },
    };
    for (const Case &c : cases) {
        const QString nombre = kPrefijo + QString::fromLatin1(c.script);
        const QString crudo = textoCrudo(nombre);
        const QString script = textoScript(nombre);
        ASSERT_FALSE(script.isEmpty()) << c.script;
        for (const QString &a : c.archivos) {
            // The include is written as an SQL comment, for example "-- #incluir
            // triggers/TrgAfterInsertStock.sql", so it has to be looked for in the raw text:
            // expansion replaces it.
            const QString linea = QStringLiteral("-- #incluir %1.sql").arg(a);
            // A line that is missing has index -1, which cannot be greater than the other
            // position, so this one comparison covers both absence and wrong order. Triggers need
            // their tables to exist when they are created.
            EXPECT_GT(crudo.indexOf(linea), crudo.lastIndexOf(QStringLiteral("CREATE TABLE")))
                << c.script << " incluye " << a.toStdString() << " después de sus tablas";
            QFile f(QStringLiteral(":/schema/%1.sql").arg(a));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << a.toStdString();
            const QString texto = QString::fromUtf8(f.readAll()).trimmed();
            // The raw text shows the request and this one shows the result. Blanks around the file
            // are trimmed because they carry no meaning.
            EXPECT_TRUE(script.contains(texto))
                << c.script << " sin el texto de " << a.toStdString();
        }
    }
}

TEST(DatosSchemaScripts, AccountingFunctionsSplitIntoTheirDropsAndCreates)
{
    QFile f(QStringLiteral(":/schema/routines/Contab.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList sentencias = platform::splitSqlScript(QString::fromUtf8(f.readAll()));
    // The order follows the file, since statements are matched by position: function i has its
    // DROP at 2i and its CREATE at 2i + 1.
    const QStringList funciones = { "GetDescripcionCuentaContab", "GetCodigoCuentaContab",
        "GetNroAsientoContab", "GetConceptoAsientoContab", "GetIdCuentaCompraArticulo",
        "GetIdCuentaVentaArticulo", "GetIdCuentaIVADebito", "GetIdCuentaIVACredito",
        "GetIdCuentaPercCompra", "GetIdCuentaPercVenta", "GetIdCuentaRetPagos",
        "GetIdCuentaRetCobros", "GetIdCuentaCptosNoGravados", "GetIdCuentaProveedor",
        "GetIdCuentaCliente", "GetIdCuentaBanco", "GetIdCuentaChequesRecibidos", "GetIdCuentaCaja",
        "GetIdCtaDefCptosCompra", "GetIdCtaDefCptosVenta", "ComprobanteEnAsientoContable",
        "GetIdCuentaPadre" };
    // With 22 functions there must be 44 statements. The bodies contain semicolons of their own,
    // so a splitter that cut at each of them would give more. The check is fatal because the loop
    // indexes by this count.
    ASSERT_EQ(sentencias.size(), 2 * funciones.size());
    for (int i = 0; i < funciones.size(); ++i) {
        // The header comment travels with the first statement.
        const QString drop = sentencias[2 * i].split(u'\n').last();
        EXPECT_EQ(drop, "DROP FUNCTION IF EXISTS " + funciones[i]);
        // The opening parenthesis is part of the comparison, so a longer name that merely begins
        // the same way does not pass.
        EXPECT_TRUE(sentencias[2 * i + 1].startsWith("CREATE FUNCTION " + funciones[i] + "("))
            << sentencias[2 * i + 1].left(60).toStdString();
        // Ending in END shows that the body is complete and that no delimiter has stayed attached
        // to it.
        EXPECT_TRUE(sentencias[2 * i + 1].endsWith("END")) << funciones[i].toStdString();
    }
}

TEST_F(DatosSchemaTest, AccountingScriptKeepsTheBooksAndAnswersTheLookUps)
{
    ASSERT_TRUE(correr("Contab"));
    // The Ids are given by hand because the look-ups below ask for these numbers.
    exec("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, Descripcion) VALUES "
         "(1, 5, '1000000', 'ACTIVO')");
    exec("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, Descripcion, "
         "Id_CCPadre1, Id_CCPadre2) VALUES (3, 5, '1110000', 'CAJA Y BANCOS', 1, 2)");
    exec("INSERT INTO ContabAsientos (Id_Asiento, Id_Entidad, NroAsiento, Concepto) VALUES "
         "(4, 5, 12, 'Apertura')");
    // Running the script again keeps the books and loads the fixed rows once.
    ASSERT_TRUE(correr("Contab"));
    // Two accounts after the second run mean that the table was kept, unlike in the other data
    // scripts, where a second run empties it.
    EXPECT_EQ(filas("ContabCuentas"), 2);
    EXPECT_EQ(filas("ContabGruposImputacion"), 4);
    // The fixed rows are the same number after two runs, so loading them again must not duplicate
    // them.
    EXPECT_EQ(filas("ContabTiposImputacion"), 20);
    EXPECT_EQ(valor("SELECT Descripcion FROM ContabTiposImputacion WHERE Id_TipoImputContab = 43")
                  .toString(),
        QStringLiteral("Diferencias de Cotización"));

    EXPECT_EQ(valor("SELECT GetCodigoCuentaContab(3)").toString(), "1110000");
    EXPECT_EQ(valor("SELECT GetDescripcionCuentaContab(3)").toString(), "CAJA Y BANCOS");
    EXPECT_EQ(valor("SELECT GetNroAsientoContab(4)").toInt(), 12);
    EXPECT_EQ(valor("SELECT GetConceptoAsientoContab(4)").toString(), "Apertura");
    // The first argument is the level and the second the account. Account 3 has 1 and 2 as its
    // first two parents, an empty third level gives NULL, and level 15 gives 0. IFNULL is needed
    // because CONCAT_WS would silently skip the NULL.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', GetIdCuentaPadre(1, 3), GetIdCuentaPadre(2, 3), "
                    "IFNULL(GetIdCuentaPadre(3, 3), 'NULL'), GetIdCuentaPadre(15, 3))")
                  .toString(),
        "1|2|NULL|0");

    // Each look-up takes the newest live row of the entity, type and object.
    exec("INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
         "Id_TipoImputContab, Id_Objeto, Id_Provincia, Codigo, Id_CuentaContab1, "
         "Id_CuentaContab2, Estado) VALUES "
         "(5, 2, 20, 40, 0, 'C40', 101, NULL, 20), (5, 2, 20, 40, 0, 'C40', 102, NULL, 20), "
         "(5, 2, 20, 40, 0, 'C40', 103, NULL, 22), (6, 2, 20, 40, 0, 'C40', 104, NULL, 20), "
         "(5, 2, 21, 40, 0, 'P40', 105, NULL, 20), (5, 2, 22, 7, 0, 'A7', 106, 107, 20), "
         "(5, 1, 1, 5, 0, 'IVAdf21', 108, NULL, 20), (5, 1, 1, 5, 0, 'IVAcf21', 109, NULL, 20), "
         "(5, 1, 2, 2, 4, 'PIBBCOR', 110, 111, 20), (5, 1, 3, 2, 4, 'RIBBCOR', 112, 113, 20), "
         "(5, 1, 4, 7, 0, 'NG', 114, NULL, 20), (5, 3, 30, NULL, 0, 'CAJA', 115, NULL, 20), "
         "(5, 3, 31, 90, 0, 'B90', 116, NULL, 20), (5, 3, 42, NULL, 0, 'CHQREC', 117, NULL, 20)");
    // The two default accounts live in this table as columns, not as rows of ContabImputacion, and
    // sales come before purchases in the INSERT.
    exec("INSERT INTO ContabDatos (Id_Entidad, Id_CtaDefCptosVenta, Id_CtaDefCptosCompra) VALUES "
         "(5, 118, 119)");
    struct Caso
    {
        const char *llamada;
        const char *cuenta;
    };
    // Client 40 of entity 5 has three rows: 103 is the newest but has Estado 22, so 102 wins over
    // 101. Entity 6 gets its own 104. In the row of article 7, the first account (106) serves
    // purchases and the second (107) sales. The two VAT rows share type and object and differ in
    // Codigo.
    const Caso casos[] = {
        { "GetIdCuentaCliente(5, 40)", "102" },
        { "GetIdCuentaCliente(6, 40)", "104" },
        { "GetIdCuentaCliente(5, 41)", "NULL" },
        { "GetIdCuentaProveedor(5, 40)", "105" },
        { "GetIdCuentaCompraArticulo(5, 7)", "106" },
        { "GetIdCuentaVentaArticulo(5, 7)", "107" },
        { "GetIdCuentaIVADebito(5, 5)", "108" },
        { "GetIdCuentaIVACredito(5, 5)", "109" },
        { "GetIdCuentaPercCompra(5, 2, 4)", "110" },
        { "GetIdCuentaPercVenta(5, 2, 4)", "111" },
        { "GetIdCuentaPercVenta(5, 2, 3)", "NULL" },
        { "GetIdCuentaRetPagos(5, 2, 4)", "112" },
        { "GetIdCuentaRetCobros(5, 2, 4)", "113" },
        { "GetIdCuentaCptosNoGravados(5)", "114" },
        { "GetIdCuentaCaja(5)", "115" },
        { "GetIdCuentaBanco(5, 90)", "116" },
        { "GetIdCuentaChequesRecibidos(5)", "117" },
        { "GetIdCtaDefCptosVenta(5)", "118" },
        { "GetIdCtaDefCptosCompra(5)", "119" },
    };
    // A look-up without a row returns NULL, which is turned into a word so that it can be told
    // from an empty or zero answer.
    for (const Caso &c : casos)
        EXPECT_EQ(valor(QStringLiteral("SELECT IFNULL(%1, 'NULL')").arg(QLatin1String(c.llamada)))
                      .toString(),
            QLatin1String(c.cuenta))
            << c.llamada;

    // Both vouchers are linked to an entry, but the link of 71 has Estado 22 and must not count as
    // posted.
    exec("INSERT INTO ContabRAsientosComprobantes (Id_Asiento, Id_Comp, Estado) VALUES "
         "(4, 70, 20), (5, 71, 22)");
    EXPECT_EQ(valor("SELECT ComprobanteEnAsientoContable(70)").toInt(), 1);
    EXPECT_EQ(valor("SELECT ComprobanteEnAsientoContable(71)").toInt(), 0);
}
