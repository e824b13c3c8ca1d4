/*
 * Checks the shared schema kztables on a real database server, together with the scripts that
 * build it: row counts, sample rows, SQL functions, character set and engine. Most tests are
 * tables of cases whose SQL goes through value(), which hands back a single value to compare with
 * the listed one. These tests only read kztables; the one that damages rows runs the scripts in
 * the test's own database instead. The last test uses a different fixture, with a whole company
 * database, and checks that the shared schema can be read from there.
 */
#include "session/catalogoscripts.h"
#include "tests/support/companydb.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Reads the shared schema built once per server; changes go to the test's own database.
class KzTablesTest : public testsupport::DatabaseTest
{
protected:
    // ensureKzTables returns an empty text when the schema is ready and the reason when it is not.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that method, so it has to be
        // asked for here; otherwise the work would go on without a usable connection.
        if (HasFatalFailure())
            return;
        const QString kz = testsupport::ensureKzTables();
        ASSERT_TRUE(kz.isEmpty()) << kz.toStdString();
    }

    // Runs the query on the test's connection and gives its first value. No value at all becomes
    // an invalid QVariant, which reads as 0, as empty text and as null, so a case can compare it
    // without a further check.
    QVariant value(const QString &sql)
    {
        return testsupport::firstValue(db(), sql).value_or(QVariant());
    }
};

} // namespace

// Guards the amount of data each script loads. A change in a script's rows needs the same change
// here, and for Provincias, Periodos and ActionsLists also in the test that runs the scripts
// again, which repeats their counts.
TEST_F(KzTablesTest, CatalogueTablesHoldTheirFixedRows)
{
    struct Case
    {
        const char *tabla;
        int filas;
    };
    // Periodos has one row per month from January 1900 to December 2100: 201 years by 12 months
    // give 2412. The tables listed with 0 are created empty on purpose of the catalogue, so a row
    // in them is a failure too.
    const Case cases[] = {
        { "Perfiles", 7 },
        { "Permisos", 29 },
        { "ActionsLists", 273 },
        { "ActionsListsEspeciales", 130 },
        { "CondicionesIVAVur", 12 },
        { "CondicionesIVA", 9 },
        { "ImpresorasFiscales", 37 },
        { "Clases_Cheques", 3 },
        { "CajaRubros", 18 },
        { "CajaModosPagos", 5 },
        { "AsgEstadosCompro", 271 },
        { "SisARBAIB", 0 },
        { "ModosPagos", 12 },
        { "Periodos", 2412 },
        { "Provincias", 26 },
        { "Localidades", 3487 },
        { "TipoDocumentos", 38 },
        { "TiposArticulo", 5 },
        { "Organismos", 4 },
        { "TiposTributos", 8 },
        { "PlazosDeTiempo", 9 },
        { "Feriados", 17 },
        { "TipoAnticiposTributos", 2 },
        { "afip_conceptosincluidos", 4 },
        { "afip_cuitpais", 0 },
        { "afip_documentoidcomprador", 38 },
        { "afip_idiomas", 3 },
        { "afip_incoterms", 14 },
        { "afip_operacioncondicioniva", 6 },
        { "afip_otrostributos", 5 },
        { "afip_paises", 294 },
        { "afip_provincias", 24 },
        { "afip_tiposderesponsables", 14 },
        { "Afip_RetGanRG830_Escala", 7 },
        { "Afip_ActividadesCIIU", 958 },
        { "Afip_MonotributoCat", 11 },
        { "Afip_RetSussRef", 5 },
        { "Afip_TipoIBB", 4 },
    };
    // The table name is part of the failure message, since the counts alone would not tell which
    // row of the list failed.
    for (const Case &c : cases)
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM kztables.%1").arg(c.tabla)).toInt(), c.filas)
            << c.tabla;
}

// Where the test above counts rows, this one reads chosen values, so that shifted columns, lost
// accents or wrong keys show up even when the counts are right.
TEST_F(KzTablesTest, RowsReadBackAsListed)
{
    struct Case
    {
        // Must put what it checks in the first column of its first row, the only value that is
        // read.
        const char *sql;
        // Numbers and texts can be mixed because both sides are compared as text: a listed 440
        // matches a column that reads "440".
        QVariant esperado;
    };
    // CONCAT joins several columns into the one value that is read, as in "442 20" for an id and
    // its profile. Square brackets make a space at the end of a stored name visible, as in "[Aaron
    // Castellanos ]". GROUP_CONCAT has its own ORDER BY, without which the order of the list would
    // not be fixed. Adding 0e0 turns a decimal into a floating point number, so it reads "1.2"
    // without the zeros of the column's scale.
    const Case cases[] = {
        { "SELECT Descripcion FROM kztables.Perfiles WHERE Id_Perfil = 1", "Administrador" },
        { "SELECT CAST(Comentario AS CHAR CHARACTER SET utf8mb4) FROM kztables.Perfiles "
          "WHERE Id_Perfil = 1",
            "Acceso Completo, Gentión de usuarios" },
        { "SELECT Id_Perfil FROM kztables.Permisos WHERE Id_Permiso = 24", 1 },
        { "SELECT Id_Perfil FROM kztables.Permisos WHERE Id_Permiso = 17", 40 },
        { "SELECT Descripcion FROM kztables.Permisos WHERE Id_Permiso = 23",
            "Limite Mínimo al Facturar" },
        { "SELECT COUNT(*) FROM kztables.Permisos WHERE Estado = 20", 29 },
        { "SELECT Id_AList FROM kztables.ActionsLists WHERE ActionListName = 'ActInventarios'",
            440 },
        { "SELECT Id_Perfil FROM kztables.ActionsLists WHERE Id_AList = 440", 30 },
        { "SELECT COUNT(*) FROM kztables.ActionsLists WHERE Id_Perfil = 1", 114 },
        { "SELECT CONCAT(Id_AList, ' ', Id_Perfil) FROM kztables.ActionsLists "
          "WHERE ActionListName = 'ActUsaDepositos'",
            "442 20" },
        { "SELECT CONCAT(Id_AList, ' ', Id_Perfil) FROM kztables.ActionsLists "
          "WHERE ActionListName = 'ActTAdminImportaArticulos'",
            "1218 1" },
        { "SELECT COUNT(*) FROM kztables.ActionsLists WHERE Id_Perfil = 40", 3 },
        { "SELECT COUNT(*) FROM kztables.ActionsLists WHERE Descripcion IS NOT NULL", 0 },
        { "SELECT CONCAT('[', ActionListName, ']') FROM kztables.ActionsListsEspeciales "
          "WHERE Id_AListEsp = 1401",
            "[ActArticulosImprimeArtConInsumos ]" },
        { "SELECT COUNT(*) FROM kztables.ActionsListsEspeciales WHERE Id_Perfil = 1", 32 },
        { "SELECT Id_Perfil FROM kztables.ActionsListsEspeciales WHERE Id_AListEsp = 3609", 20 },
        { "SELECT CONCAT(TipoAfip, ' ', NOMBREABREVIADO) FROM kztables.CondicionesIVAVur "
          "WHERE Tipo = 7",
            "13 MONO" },
        { "SELECT COUNT(*) FROM kztables.CondicionesIVAVur WHERE NOT Activo", 2 },
        { "SELECT Nombre FROM kztables.CondicionesIVA WHERE Tipo = 'X'",
            "Responsable Inscripto Exportación" },
        { "SELECT Id_Provincia FROM kztables.Provincias ORDER BY Provincia LIMIT 1", 0 },
        { "SELECT Cod_Prov_IB FROM kztables.Provincias WHERE Id_Provincia = 21", 921 },
        { "SELECT Cod_Prov_IB FROM kztables.Provincias WHERE Provincia = 'Exterior'", 0 },
        { "SELECT CONCAT(Id_Provincia, '[', Localidad, ']') FROM kztables.Localidades "
          "WHERE Id_Localidad = 1",
            "21[Aaron Castellanos ]" },
        { "SELECT CONCAT(Id_Provincia, ' ', Localidad) FROM kztables.Localidades "
          "WHERE Id_Localidad = 4207",
            "2 Tristan Suarez" },
        { "SELECT COUNT(*) FROM kztables.Localidades WHERE Id_Provincia NOT BETWEEN 1 AND 24", 0 },
        { "SELECT MIN(Dia1Per) FROM kztables.Periodos", "1900-01-01" },
        { "SELECT MAX(CONCAT(Ano, '-', Mes)) FROM kztables.Periodos", "2100-12" },
        { "SELECT CONCAT(Mes_Nombre, ' ', Mes_Abrev, ' ', Dia1Per) FROM kztables.Periodos "
          "WHERE Ano = '2024' AND Mes = '09'",
            "Septiembre Sep 2024-09-01" },
        { "SELECT COUNT(*) FROM kztables.Periodos "
          "WHERE Dia1Per BETWEEN '1899-01-01' AND '1899-12-31'",
            0 },
        { "SELECT Descripcion FROM kztables.Feriados WHERE Fecha = '2017-12-25'", "Navidad" },
        { "SELECT COUNT(*) FROM kztables.TipoDocumentos WHERE Activo", 7 },
        { "SELECT Descripcion FROM kztables.TipoDocumentos WHERE Codigo = 99",
            "Sin identificar/Venta global diaria" },
        { "SELECT COUNT(*) FROM kztables.TipoDocumentos WHERE Codigo = 15", 0 },
        { "SELECT Modelo FROM kztables.ImpresorasFiscales WHERE Marca = 'Epson' AND Id_Modelo = "
          "101",
            "TMU220" },
        { "SELECT GROUP_CONCAT(Id_Modelo ORDER BY Id_Modelo) FROM kztables.ImpresorasFiscales "
          "WHERE Activa",
            "8,13,19,32,35,100,101" },
        { "SELECT COUNT(*) FROM kztables.AsgEstadosCompro WHERE Tipo = 501", 7 },
        { "SELECT GROUP_CONCAT(EstadoTipo ORDER BY EstadoTipo) FROM kztables.AsgEstadosCompro "
          "WHERE Tipo = 6",
            "3,7,8,99" },
        { "SELECT Nombre FROM kztables.ModosPagos WHERE IdModoPago = 6", "Nota Crédito" },
        { "SELECT Nombre FROM kztables.CajaRubros WHERE Tipo = 'Q'", "Trf-Bco" },
        { "SELECT COUNT(*) FROM kztables.TiposTributos WHERE EsGravado", 6 },
        { "SELECT LeyResolucion FROM kztables.TiposTributos WHERE Id_TipoTributo = 3",
            "RG-3337/2408" },
        { "SELECT Descripcion FROM kztables.PlazosDeTiempo WHERE Id_Plazo = 7", "Últimos 7 días" },
        { "SELECT Nombre FROM kztables.TiposArticulo WHERE TipoArticulo = 5", "Artículo Base" },
        { "SELECT Activo FROM kztables.Organismos WHERE Id_Organismo = 4", 0 },
        { "SELECT CONCAT(Fijo + 0e0, ' ', Porc + 0e0, ' ', Excedente + 0e0) "
          "FROM kztables.Afip_RetGanRG830_Escala WHERE ImportesHasta = 0",
            "9600 30 40000" },
        { "SELECT CONCAT(PorcInscriptos + 0e0, ' ', PorcNoInscriptos + 0e0, ' ', ImporteMinimo + "
          "0e0) "
          "FROM kztables.Afip_RetGanRG830 WHERE Codigo = '94'",
            "2 28 30000" },
        { "SELECT Porc + 0e0 FROM kztables.Afip_RetSussRef WHERE Id_RetSussRef = 3", "1.2" },
        { "SELECT Descripcion FROM kztables.afip_provincias WHERE Codigo = 0",
            "Ciudad Autónoma de Buenos Aires" },
        { "SELECT Denominacion FROM kztables.afip_paises WHERE Codigo = 200", "ARGENTINA" },
        { "SELECT Descripcion FROM kztables.Afip_ActividadesCIIU WHERE CodigoActividad = 11111",
            "Cultivo de arroz" },
        { "SELECT CONCAT(DescAbrev, ' ', Descripcion) FROM kztables.afip_unidadesdemedida "
          "WHERE Codigo = 100",
            "Bidon BIDON" },
        { "SELECT COUNT(*) FROM kztables.afip_incoterms WHERE Descripcion IS NULL", 1 },
    };
    // The query itself is the failure message, ready to be run by hand.
    for (const Case &c : cases)
        EXPECT_EQ(value(c.sql).toString(), c.esperado.toString()) << c.sql;
}

// Calls the stored functions of kztables with fixed arguments, so the answers depend only on the
// functions and the catalogue rows they look up.
TEST_F(KzTablesTest, SharedFunctionsAnswerAsDocumented)
{
    struct Case
    {
        // Has to begin with the function's name, because the schema name is put directly before
        // it. An operation may follow the call, as in "PasarAPositivo(-2.5) + 0e0".
        const char *expr;
        QVariant esperado; // invalid: NULL
    };
    const Case cases[] = {
        { "EsStrSoloNumero('20-12345678-9')", 1 },
        { "EsStrSoloNumero('12A')", 0 },
        { "EsStrSoloNumero('12ñ')", 0 },
        { "EsStrSoloNumero('--')", 0 },
        { "EsStrSoloNumero('')", 0 },
        { "GetSoloNumerosStr('a1-b2 3')", "123" },
        { "GetSoloNumerosStr('')", "" },
        { "GetSoloNumeros('CUIT 20-1')", 201 },
        { "GetSoloNumeros('')", 0 },
        { "FormatCUIT('20123456789')", "20-12345678-9" },
        { "FormatCUIT('20.123.456.789')", "20-12345678-9" },
        { "StrIf(1, 'si', 'no')", "si" },
        { "StrIf(0, 'si', 'no')", "no" },
        { "IfZeroNull(0)", QVariant() },
        { "IfZeroNull(7)", 7 },
        { "IfNullZero(NULL)", 0 },
        { "PasarAPositivo(-2.5) + 0e0", "2.5" },
        { "PasarANegativo(2.5) + 0e0", "-2.5" },
        { "PasarANegativo(-2.5) + 0e0", "-2.5" },
        { "GetNombreUsuario('kzt01_demo@localhost')", "kzt01_demo" },
        { "GetNombreUsuario('supervisor')", "supervisor" },
        { "SacarPrefijoDB('kzt01_demo@127.0.0.1')", "demo" },
        { "GetPrefijoDB('kzt01_demo')", "kzt01" },
        { "GetFechaStr('2024-03-05')", "05-03-2024" },
        { "GetFechaCortaStr('2024-03-05')", "05-03-24" },
        { "GetNombreDia('2024-01-03')", "Miércoles" },
        { "GetNombreDia('2024-01-06')", "Sabado" },
        { "GetNombreDiaAbrv('2024-01-03')", "Mié" },
        { "GetNombreMes('2024-09-30')", "Septiembre" },
        { "GetNombreMesAbrev('2024-08-01')", "Ago" },
        { "GetFirstDayOfMonthFromDate('2024-02-29')", "2024-02-01" },
        { "GetFirstDayOfYearFromDate('2024-02-29')", "2024-01-01" },
        { "GetModeloComprobante(12)", "A" },
        { "GetModeloComprobante(71)", "B" },
        { "GetModeloComprobante(64)", "C" },
        { "GetModeloComprobante(47)", "E" },
        { "GetModeloComprobante(125)", "M" },
        { "GetModeloComprobante(1)", QVariant() },
        { "GetNroComprobanteLegalVur('', '77')", "77" },
        { "GetNroComprobanteLegalVur('3', '45')", "0003-00000045" },
        { "GetNroComprobanteLegalVur('1234', '1234567890')", "1234-12345678" },
        { "GetNroComprobanteInt(3, 45)", "3-45" },
        { "GetModoPagoNombre(5)", "Transferencia" },
        { "GetModoPagoAbrev(5)", "TrfBco" },
        { "GetModoPagoNombre(99)", QVariant() },
        { "GetNombreModoPago('H')", "Cheque" },
        { "GetNombreCajaRubro('V')", "Retención" },
        { "GetNombreProvincia(18)", "San Juan" },
        { "GetNombreLocalidad(4205)", "Gonzalez Catan" },
        { "GetNomCondIVA('M')", "Monotributo" },
        { "GetNomAbrevCondIVA('Y')", "Ex.Ley" },
        { "GetNomCondIVAVur('6')", "Responsable Insc.Exportación" },
        { "GetNomAbrevCondIVAVur('10')", "Prov.Ext." },
        { "GetPais(200)", "ARGENTINA" },
        { "GetDescAbrevUnidadDeMedida(1)", "Kg." },
        { "GetDescripcionUnidadDeMedida(2)", "METROS" },
    };
    for (const Case &c : cases) {
        const QVariant v = value(QStringLiteral("SELECT kztables.%1").arg(c.expr));
        // NULL is checked apart because as text it would equal an empty string, and the list holds
        // both: IfZeroNull(0) must be NULL, while GetSoloNumerosStr('') must be empty.
        if (!c.esperado.isValid())
            EXPECT_TRUE(v.isNull()) << c.expr << " = " << v.toString().toStdString();
        else
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.expr;
    }
}

// Reads the server's own description of the schema, so a new table or function created by a script
// has to be reflected in the totals below.
TEST_F(KzTablesTest, SchemaIsLatin1SpanishInnoDB)
{
    // These are the defaults that a table created without its own character set takes.
    EXPECT_EQ(value("SELECT CONCAT(DEFAULT_CHARACTER_SET_NAME, ' ', DEFAULT_COLLATION_NAME) "
                    "FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'kztables'")
                  .toString(),
        "latin1 latin1_spanish_ci");
    // Counts the tables that depart from the rule, so 0 means that none does. A view has NULL in
    // both columns, and a comparison with NULL is not true, so it would not be counted here,
    // though it would be in the total below.
    EXPECT_EQ(value("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                    "'kztables' AND (ENGINE <> 'InnoDB' OR TABLE_COLLATION <> 'latin1_spanish_ci')")
                  .toInt(),
        0);
    // The total also covers tables that the list of row counts leaves out, such as
    // Afip_RetGanRG830 and afip_unidadesdemedida.
    EXPECT_EQ(value("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                    "'kztables'")
                  .toInt(),
        46); // with the version table
    // This total equals the one for tables only by chance: one counts functions and the other
    // tables, and each changes on its own.
    EXPECT_EQ(value("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                    "'kztables' AND ROUTINE_TYPE = 'FUNCTION'")
                  .toInt(),
        46);
}

// Each shared-schema script drops its table and loads it again: rows edited or added by hand go.
// The action catalogues keep their rows and add the missing ones: an administrator's changes
// stay. Built in the test's own database so that other test processes keep reading kztables.
TEST_F(KzTablesTest, RerunningAScriptRestoresItsRows)
{
    struct Case
    {
        const char *script;
        // Runs between the two executions of the script. Its table name has no schema, so it acts
        // on the test's own database and not on kztables.
        const char *estropear;
        const char *control; // must give the listed value again
        const char *esperado;
    };
    // The two ActionsLists cases share one table, and their order matters. The first needs all 273
    // rows with Estado 20; the second leaves row 200 with Estado 22, which the script keeps, so in
    // the opposite order the first would count 272. In "22 1 1" the last number is the row count:
    // the edited row was neither reset nor added a second time.
    const Case cases[] = {
        { "MySctCrearTablaKzTables_Perfiles", "DELETE FROM Perfiles WHERE Id_Perfil = 70",
            "SELECT GROUP_CONCAT(Id_Perfil ORDER BY Id_Perfil) FROM Perfiles",
            "1,20,30,40,50,60,70" },
        { "MySctCrearTablaKzTables_Provincias",
            "INSERT INTO Provincias VALUES (99, 'Agregada a mano', 0)",
            "SELECT COUNT(*) FROM Provincias", "26" },
        { "MySctCrearTablaKzTables_ModosPagos",
            "UPDATE ModosPagos SET Nombre = 'Otro' WHERE IdModoPago = 1",
            "SELECT Nombre FROM ModosPagos WHERE IdModoPago = 1", "Efectivo" },
        { "MySctCrearTablaKzTables_Periodos", "DELETE FROM Periodos WHERE Ano > '2000'",
            "SELECT COUNT(*) FROM Periodos", "2412" },
        { "MySctCrearTablaKzTables_ActionsLists", "DELETE FROM ActionsLists WHERE Id_AList > 400",
            "SELECT COUNT(*) FROM ActionsLists WHERE Estado = 20", "273" },
        { "MySctCrearTablaKzTables_ActionsLists",
            "UPDATE ActionsLists SET Estado = 22, Id_Perfil = 1 WHERE Id_AList = 200",
            "SELECT CONCAT(Estado, ' ', Id_Perfil, ' ', COUNT(*)) FROM ActionsLists "
            "WHERE Id_AList = 200",
            "22 1 1" },
        { "MySctCrearTablaKzTables_ActionsListsEspeciales",
            "DELETE FROM ActionsListsEspeciales WHERE Id_AListEsp IN (450, 3502)",
            "SELECT GROUP_CONCAT(ActionListName ORDER BY Id_AListEsp) FROM ActionsListsEspeciales "
            "WHERE Id_AListEsp IN (450, 3502)",
            "ActUsaDepositos,ActTAdminImportaArticulos" },
    };
    TCatalogoScripts c;
    for (const Case &k : cases) {
        // The first execution makes sure the table exists and is filled, since the test's own
        // database does not get it from anywhere else in this test. A failure stops the test,
        // because the steps after it need the table.
        ASSERT_TRUE(c.EjecutarScript(db(), k.script, databaseName()))
            << k.script << ": " << c.UltimoMensaje().toStdString();
        exec(k.estropear);
        // The second execution is the one under test: it meets a table that already exists and has
        // been changed.
        ASSERT_TRUE(c.EjecutarScript(db(), k.script, databaseName()))
            << k.script << ": " << c.UltimoMensaje().toStdString();
        // Both sides are compared as plain text, so counts are listed as strings too, such as
        // "26".
        EXPECT_EQ(value(k.control).toString().toStdString(), k.esperado) << k.script;
    }
}

// A company database of its own per test, from every system and data script present.
using testsupport::CompanyDatabaseTest;

// The fixture has already built the database when the body starts; the body measures nothing
// itself and only reports the time the fixture took.
TEST_F(CompanyDatabaseTest, CompanyDatabaseHoldsTheCatalogueTables)
{
    std::cout << "[ company database built in " << buildMilliseconds() << " ms ]" << std::endl;
    // The property goes into the test report, where build times can be compared between runs
    // without searching the console output.
    RecordProperty("build_ms", static_cast<int>(buildMilliseconds()));
    QSqlQuery q(db());
    // DATABASE() limits the count to the schema in use on this connection, so the tables of
    // kztables do not add to it.
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM information_schema.TABLES "
                       "WHERE TABLE_SCHEMA = DATABASE()"));
    ASSERT_TRUE(q.next());
    const TCatalogoScripts c;
    // Counts the scripts that should have left something in the company database: those outside
    // the shared-schema family whose text is not blank.
    int presentes = 0;
    for (const QString &n : c.Nombres())
        if (TCatalogoScripts::FamiliaScript(n) != TFamiliaScript::KzTables
            && !c.Texto(n).trimmed().isEmpty())
            ++presentes;
    // With no such script an empty database is the right result, so the table count is checked
    // only when there is at least one.
    if (presentes > 0) {
        EXPECT_GT(q.value(0).toInt(), 0);
    }
    // The shared schema is reachable by name from a company database.
    ASSERT_TRUE(q.exec("SELECT Provincia FROM kztables.Provincias WHERE Id_Provincia = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Buenos Aires");
}
