/*
 * Checks the catalogue of SQL scripts that builds the shared, system and data tables, from its
 * order and name prefixes to running the scripts on a server. The first tests need no database and
 * use the bundled catalogue or short literal ones. The database tests run small catalogues and
 * follow their state: system and data scripts lose their text once run, shared ones keep it, and a
 * counter adds up the runs. The last tests cover the include lines that are replaced by schema
 * files before a script is run.
 */
#include "session/catalogoscripts.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using testsupport::DatabaseTest;

namespace {

// Builds the expected order straight from the resource, independently of the class under test:
// blank lines and lines starting with # are skipped, and only the part after the last slash is
// kept. If the resource can't be opened the list comes back empty and the comparison in the caller
// fails.
QStringList catalogueFileNames()
{
    QFile f(QStringLiteral(":/schema/catalogo.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "catalogo.txt no está entre los recursos";
    QStringList out;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.startsWith(u'#'))
            out << t.section(u'/', -1);
    }
    return out;
}

// A query that runs but returns no row also counts as a failure here; the value is then 0.
int scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
    return q.value(0).toInt();
}

} // namespace

TEST(CatalogoScripts, OrderAndFamiliesFollowTheCatalogue)
{
    const TCatalogoScripts c;
    const QStringList nombres = c.Nombres();
    ASSERT_EQ(nombres, catalogueFileNames());
    // The total is 26 + 29 + 80, so a script added to the catalogue needs this number, its family
    // size and perhaps the boundary names below brought up to date.
    ASSERT_EQ(nombres.size(), 135);

    // Family by family: 26 shared-schema scripts, then 29 system, then 80 data scripts.
    const QList<TFamiliaScript> esperadas
        = { TFamiliaScript::KzTables, TFamiliaScript::Sistema, TFamiliaScript::Datos };
    const QList<int> tamanos = { 26, 29, 80 };
    // Runs on across the families instead of restarting: 0 to 25 must be shared scripts, 26 to 54
    // system and 55 to 134 data. This catches a script placed among those of another family, which
    // the sizes alone would miss.
    int i = 0;
    for (int f = 0; f < esperadas.size(); ++f) {
        EXPECT_EQ(c.Nombres(esperadas[f]).size(), tamanos[f]);
        for (int k = 0; k < tamanos[f]; ++k, ++i)
            EXPECT_EQ(TCatalogoScripts::FamiliaScript(nombres[i]), esperadas[f])
                << nombres[i].toStdString();
    }
    EXPECT_EQ(nombres.first(), "MySctCrearTablaKzTables_Functions");
    EXPECT_EQ(nombres[24], "MySctCrearTablaKzTables_TiposAnticipos");
    EXPECT_EQ(nombres[25], "MySctCrearTablaKzTables_ARBACOT");
    EXPECT_EQ(nombres[26], "MySctCrearTablaSisTvq_Estados");
    EXPECT_EQ(nombres.last(), "MySctCrearTabla_Contab");

    // Every script of the catalogue travels with the program.
    for (const QString &n : nombres)
        EXPECT_FALSE(c.Texto(n).trimmed().isEmpty()) << n.toStdString();
    EXPECT_TRUE(c.Contiene("mysctcreartablakztables_perfiles"));
    EXPECT_FALSE(c.Contiene("MySctCrearTablaKzTables_NoExiste"));
}

TEST(CatalogoScripts, FamilyIsToldByPrefixInAnyCase)
{
    struct Case
    {
        const char *nombre;
        TFamiliaScript familia;
        const char *sinPrefijo;
    };
    // The underscore belongs to the prefix: "MySctCrearTablaEmpresas" lacks it and so has no
    // family. A name of unknown family comes back whole, and removing a prefix leaves the case of
    // the rest untouched.
    const Case cases[] = {
        { "MySctCrearTablaKzTables_Perfiles", TFamiliaScript::KzTables, "Perfiles" },
        { "mysctcreartablakztables_perfiles", TFamiliaScript::KzTables, "perfiles" },
        { "MySctCrearTablaSisTvq_Estados", TFamiliaScript::Sistema, "Estados" },
        { "MYSCTCREARTABLASISTVQ_Functions", TFamiliaScript::Sistema, "Functions" },
        { "MySctCrearTabla_Empresas", TFamiliaScript::Datos, "Empresas" },
        { "mysctcreartabla_CCEmpre", TFamiliaScript::Datos, "CCEmpre" },
        { "MySctCrearTablaEmpresas", TFamiliaScript::Desconocida, "MySctCrearTablaEmpresas" },
        { "CrearTabla_Empresas", TFamiliaScript::Desconocida, "CrearTabla_Empresas" },
        { "", TFamiliaScript::Desconocida, "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TCatalogoScripts::FamiliaScript(c.nombre), c.familia) << c.nombre;
        EXPECT_EQ(TCatalogoScripts::NombreSinPrefijo(c.nombre), QString(c.sinPrefijo)) << c.nombre;
    }
}

TEST(CatalogoScripts, UseLineGoesInFrontAndHostileNamesAreRefused)
{
    // Only the shared family has a default schema, used when no name is given. For the system
    // family an empty name is refused, as the list below shows.
    EXPECT_EQ(TCatalogoScripts::LineaUse(TFamiliaScript::KzTables, {}), "USE KzTables;");
    EXPECT_EQ(
        TCatalogoScripts::LineaUse(TFamiliaScript::Sistema, "kzt01_demo"), "USE `kzt01_demo`;");
    EXPECT_EQ(TCatalogoScripts::LineaUse(TFamiliaScript::Datos, "kzt01_demo"), "USE `kzt01_demo`;");
    EXPECT_EQ(TCatalogoScripts::LineaUse(TFamiliaScript::KzTables, "copia_kz"), "USE `copia_kz`;");

    const TCatalogoScripts c;
    const QString kz = c.TextoConUse("MySctCrearTablaKzTables_Perfiles");
    EXPECT_TRUE(kz.startsWith("USE KzTables;\n")) << kz.left(40).toStdString();
    EXPECT_TRUE(kz.endsWith(c.Texto("MySctCrearTablaKzTables_Perfiles")));

    const TCatalogoScripts propio(QList<QPair<QString, QString>> {
        { "MySctCrearTablaSisTvq_Uno", "CREATE TABLE uno (a INT);" } });
    EXPECT_EQ(propio.TextoConUse("MySctCrearTablaSisTvq_Uno", "kzt01_demo"),
        "USE `kzt01_demo`;\nCREATE TABLE uno (a INT);");

    // Valid names hold only lowercase ASCII letters, digits and underscores, within a length
    // limit. "demo\n" is here because a regular expression ending in $ would accept the final
    // newline.
    const char *hostiles[] = { "", "Empresa", "a`b", "x`; DROP DATABASE kztables; -- ",
        "x; DROP DATABASE kztables", "a b", "a-b", "a.b", "a'b", "ñandu", "demo\n",
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa" };
    for (const char *h : hostiles) {
        EXPECT_FALSE(TCatalogoScripts::EsNombreBaseValido(h)) << h;
        // A refusal gives an empty string, never a USE line without its script or a script without
        // its USE line. Running the text without that line would build tables in whatever database
        // the connection had selected.
        EXPECT_TRUE(TCatalogoScripts::LineaUse(TFamiliaScript::Sistema, h).isEmpty()) << h;
        EXPECT_TRUE(propio.TextoConUse("MySctCrearTablaSisTvq_Uno", h).isEmpty()) << h;
    }
    EXPECT_TRUE(TCatalogoScripts::EsNombreBaseValido("kzt01_demo_2"));
}

namespace {

// A small catalogue of each family, building into the test's own database.
TCatalogoScripts smallCatalogue()
{
    // Each script drops its table before creating it, so an unwanted second run shows up as lost
    // rows and not as an error. The tables carry no schema name, so they land in the database
    // selected by the USE line.
    return TCatalogoScripts({
        { "MySctCrearTablaKzTables_Kz",
            "DROP TABLE IF EXISTS kz;\nCREATE TABLE kz (a INT);\n"
            "INSERT INTO kz VALUES (1);" },
        { "MySctCrearTablaSisTvq_Uno",
            "DROP TABLE IF EXISTS uno;\nCREATE TABLE uno (a INT);\n"
            "INSERT INTO uno VALUES (1);" },
        { "MySctCrearTablaSisTvq_Dos", "DROP TABLE IF EXISTS dos;\nCREATE TABLE dos (a INT);" },
        { "MySctCrearTabla_Tres", "DROP TABLE IF EXISTS tres;\nCREATE TABLE tres (a INT);" },
        { "MySctCrearTabla_Cuatro", "DROP TABLE IF EXISTS cuatro;\nCREATE TABLE cuatro (a INT);" },
    });
}

} // namespace

TEST_F(DatabaseTest, CatalogoScriptsConsumesSystemAndDataScriptsOnce)
{
    TCatalogoScripts c = smallCatalogue();
    QStringList estados;
    // The callback fires once per call and not once per script, even when nothing is left to run.
    // The four calls below therefore leave four texts.
    c.SetAlAvanzar([&](const QString &texto) { estados << texto; });
    ASSERT_TRUE(c.CrearTablasSistema(db(), databaseName())) << c.UltimoMensaje().toStdString();
    EXPECT_EQ(c.ScriptsEjecutados(), 2);
    EXPECT_TRUE(c.Texto("MySctCrearTablaSisTvq_Uno").isEmpty());
    EXPECT_TRUE(c.Texto("MySctCrearTablaSisTvq_Dos").isEmpty());

    // A second run in the same catalogue runs nothing: a hand-made row survives.
    exec("INSERT INTO uno VALUES (2)");
    ASSERT_TRUE(c.CrearTablasSistema(db(), databaseName()));
    EXPECT_EQ(c.ScriptsEjecutados(), 2);
    // Had the script run again, it would have dropped the table and left only its own row, giving
    // 1.
    EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM uno"), 2);

    // Data scripts by name, any case; "Todas" takes what is left.
    ASSERT_TRUE(c.CrearTablasDatos(db(), databaseName(), "cuatro"));
    // The counter is cumulative over the life of the catalogue: 2 after the system scripts, still
    // 2 after the empty second run, 3 after "cuatro" and 4 once "TODAS" has run the remaining
    // "tres".
    EXPECT_EQ(c.ScriptsEjecutados(), 3);
    EXPECT_FALSE(c.Texto("MySctCrearTabla_Tres").isEmpty());
    EXPECT_TRUE(c.Texto("MySctCrearTabla_Cuatro").isEmpty());
    ASSERT_TRUE(c.CrearTablasDatos(db(), databaseName(), "TODAS"));
    EXPECT_EQ(c.ScriptsEjecutados(), 4);
    EXPECT_EQ(estados,
        QStringList({ "Creando Tablas SisTVQ", "Creando Tablas SisTVQ", "Creando Tabla :cuatro",
            "Creando Tabla :TODAS" }));
    EXPECT_EQ(scalar(db(),
                  "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                  "DATABASE() AND TABLE_NAME IN ('uno', 'dos', 'tres', 'cuatro')"),
        4);

    // Shared-schema scripts keep their text and run each time.
    for (int vez = 1; vez <= 2; ++vez) {
        // Running by name also works for the shared family, here sent to the test's own database.
        // The count stays at 1 on the second pass because the script recreates the table before
        // inserting.
        ASSERT_TRUE(c.EjecutarScript(db(), "MySctCrearTablaKzTables_Kz", databaseName()));
        EXPECT_FALSE(c.Texto("MySctCrearTablaKzTables_Kz").isEmpty());
        EXPECT_EQ(scalar(db(), "SELECT COUNT(*) FROM kz"), 1);
    }

    // A new catalogue has its scripts back.
    EXPECT_FALSE(smallCatalogue().Texto("MySctCrearTablaSisTvq_Uno").isEmpty());
}

TEST_F(DatabaseTest, CatalogoScriptsStopsAtTheFirstFailingScript)
{
    // The middle script has one good statement followed by a misspelt one, so the failure comes
    // halfway through a script and with another still waiting.
    TCatalogoScripts c({
        { "MySctCrearTablaSisTvq_Uno", "CREATE TABLE uno (a INT);" },
        { "MySctCrearTablaSisTvq_Mala", "CREATE TABLE mala (a INT);\nCREATE TABLA rota;" },
        { "MySctCrearTablaSisTvq_Tres", "CREATE TABLE tres (a INT);" },
    });
    EXPECT_FALSE(c.CrearTablasSistema(db(), databaseName()));
    EXPECT_EQ(c.UltimoScript(), "MySctCrearTablaSisTvq_Mala");
    // 1064 is the MySQL syntax error. The statement reported is the failing one alone, without its
    // closing semicolon, and not the whole script.
    EXPECT_EQ(c.UltimoError().nativeCode, 1064);
    EXPECT_EQ(c.UltimoError().statement, "CREATE TABLA rota");
    EXPECT_TRUE(c.UltimoMensaje().startsWith("Error en el script MySctCrearTablaSisTvq_Mala"))
        << c.UltimoMensaje().toStdString();
    // What ran before the error stays; the failed script is consumed; the rest did not run.
    EXPECT_EQ(scalar(db(),
                  "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                  "DATABASE() AND TABLE_NAME IN ('uno', 'mala', 'tres')"),
        2);
    EXPECT_TRUE(c.Texto("MySctCrearTablaSisTvq_Mala").isEmpty());
    EXPECT_FALSE(c.Texto("MySctCrearTablaSisTvq_Tres").isEmpty());

    // A script that the program does not carry is a failure, not an empty success.
    TCatalogoScripts falta(QList<QPair<QString, QString>> {
        { "MySctCrearTabla_Cuatro", "CREATE TABLE cuatro (a INT);" },
        { "MySctCrearTabla_Falta", QString() },
        { "MySctCrearTabla_Cinco", "CREATE TABLE cinco (a INT);" },
    });
    // The null text in the middle stands for a listed script without content. "Cuatro" runs before
    // it, hence a count of 1, and "Cinco" keeps its text because the pass stops at the gap.
    EXPECT_FALSE(falta.CrearTablasDatos(db(), databaseName(), "Todas"));
    EXPECT_EQ(falta.UltimoMensaje(), "El programa no trae el script MySctCrearTabla_Falta.");
    EXPECT_EQ(falta.ScriptsEjecutados(), 1);
    EXPECT_FALSE(falta.Texto("MySctCrearTabla_Cinco").isEmpty());
}

TEST_F(DatabaseTest, CatalogoScriptsRefusesHostileDatabaseNamesBeforeRunning)
{
    // A real second database, so that a DROP slipped in through the name would have something to
    // destroy and the count of schemas further down would show it.
    const QString other = databaseName() + "_otra";
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(other));
    struct Case
    {
        QString base;
        QString mensaje;
    };
    // The second name closes the backtick quoting and opens it again, which would turn a plain USE
    // line into three valid statements. An empty expected message means that only the refusal is
    // checked, not its wording.
    const Case cases[] = {
        { "", "Debe Especificar un Nombre de Database." },
        { other + "`; DROP DATABASE `" + other,
            "El nombre de base de datos \"" + other + "`; DROP DATABASE `" + other
                + "\" no es válido: solo admite letras minúsculas, dígitos y \"_\"." },
        { databaseName().toUpper(), {} },
    };
    for (const Case &k : cases) {
        // A new catalogue per case keeps the count at 0 and the texts whole, so the checks below
        // prove that a refused name neither runs nor consumes a script.
        TCatalogoScripts c = smallCatalogue();
        EXPECT_FALSE(c.CrearTablasSistema(db(), k.base)) << k.base.toStdString();
        EXPECT_FALSE(c.CrearTablasDatos(db(), k.base, "Todas"));
        EXPECT_FALSE(c.EjecutarScript(db(), "MySctCrearTabla_Tres", k.base));
        if (!k.mensaje.isEmpty()) {
            // The message read here is the one left by EjecutarScript, the last of the three
            // calls.
            EXPECT_EQ(c.UltimoMensaje(), k.mensaje);
        }
        EXPECT_EQ(c.ScriptsEjecutados(), 0);
        EXPECT_FALSE(c.Texto("MySctCrearTablaSisTvq_Uno").isEmpty());
    }
    EXPECT_EQ(scalar(db(),
                  QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                 "WHERE SCHEMA_NAME = '%1'")
                      .arg(other)),
        1);
    exec(QStringLiteral("DROP DATABASE `%1`").arg(other));

    // The shared family accepts another schema name in place of its default, and that name must
    // pass the same check.
    TCatalogoScripts c = smallCatalogue();
    EXPECT_FALSE(c.CrearTablasKzTables(db(), "kz`tables"));
    EXPECT_EQ(c.ScriptsEjecutados(), 0);
}

TEST_F(DatabaseTest, CatalogoScriptsGivesTheConnectionItsDatabaseBack)
{
    const QString other = databaseName() + "_dest";
    exec(QStringLiteral("CREATE DATABASE `%1`").arg(other));
    TCatalogoScripts c = smallCatalogue();
    // The scripts run after a USE of the other database, which changes the selected database for
    // the whole connection. Unless it is put back, later unqualified queries on this connection
    // would go to the wrong place.
    ASSERT_TRUE(c.CrearTablasSistema(db(), other)) << c.UltimoMensaje().toStdString();
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT DATABASE()") && q.next());
    EXPECT_EQ(q.value(0).toString(), databaseName());
    // Finding the row under the qualified name shows that the script really ran in the other
    // database and that the restored selection is not just one that never changed.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM `%1`.uno").arg(other)), 1);
    exec(QStringLiteral("DROP DATABASE `%1`").arg(other));
}

TEST(CatalogoScripts, IncludeLinesTakeTheSchemaFileText)
{
    QFile f(QStringLiteral(":/schema/triggers/TrgAfterInsertStock.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString trigger = QString::fromUtf8(f.readAll());

    // The data script keeps the include line, the catalogue hands out the text in its place.
    QFile crudo(QStringLiteral(":/schema/datos/MySctCrearTabla_Stock.sql"));
    ASSERT_TRUE(crudo.open(QIODevice::ReadOnly));
    const QString lineaCruda = QString::fromUtf8(crudo.readAll());
    // In the raw file the include is an ordinary SQL comment, so a server would ignore it and the
    // trigger would be silently absent if the expansion were skipped.
    EXPECT_TRUE(
        lineaCruda.contains(QStringLiteral("-- #incluir triggers/TrgAfterInsertStock.sql")));
    EXPECT_FALSE(lineaCruda.contains(QStringLiteral("CREATE TRIGGER")));
    const TCatalogoScripts c;
    const QString texto = c.Texto(QStringLiteral("MySctCrearTabla_Stock"));
    EXPECT_TRUE(texto.contains(trigger.trimmed()));
    EXPECT_FALSE(texto.contains(QStringLiteral("#incluir")));

    // Line structure around the include is kept; CR LF lines and letter case are accepted.
    const QString expandido = TCatalogoScripts::ExpandirInclusiones(QStringLiteral(
        "SELECT 1;\r\n  --  #INCLUIR triggers/TrgAfterInsertStock.sql\r\nSELECT 2;"));
    // The whole include line is replaced, together with its indentation and its CR, while the CR
    // LF of the line before survives. chopped(1) takes off the last character of the file because
    // the expected text adds the single line break itself.
    EXPECT_EQ(expandido,
        QStringLiteral("SELECT 1;\r\n") + trigger.chopped(1) + QStringLiteral("\nSELECT 2;"));
    // A text without includes comes back as it was, an empty one stays empty but not null.
    EXPECT_EQ(TCatalogoScripts::ExpandirInclusiones(QStringLiteral("-- #incluido no\nSELECT 1;")),
        QStringLiteral("-- #incluido no\nSELECT 1;"));
    // Null is the sign of a refused include, as the next test relies on, so an empty script must
    // not be mistaken for one.
    EXPECT_FALSE(TCatalogoScripts::ExpandirInclusiones(QString("")).isNull());
}

TEST(CatalogoScripts, IncludeOutsideTheSchemaFolderIsRefused)
{
    // Two of these paths, the one with a backslash and the one starting with "./", point at a file
    // that does exist. They are still refused: only the plain relative form with forward slashes
    // is accepted, with nothing after the file name.
    const char *rutas[] = {
        "../CMakeLists.txt",
        "triggers/../../catalogoscripts.cpp",
        "/etc/passwd",
        ":/schema/catalogo.txt",
        "C:\\Windows\\win.ini",
        "triggers\\TrgAfterInsertStock.sql",
        "./triggers/TrgAfterInsertStock.sql",
        "triggers/NoExiste.sql",
        "",
        "triggers/TrgAfterInsertStock.sql; DROP DATABASE x",
    };
    for (const char *ruta : rutas) {
        const QString linea = QStringLiteral("-- #incluir ") + QString::fromUtf8(ruta);
        QString error;
        EXPECT_TRUE(TCatalogoScripts::ExpandirInclusiones(linea, &error).isNull()) << ruta;
        EXPECT_FALSE(error.isEmpty()) << ruta;

        // A script with such a line never runs: it fails before reaching the server.
        TCatalogoScripts c({ { QStringLiteral("MySctCrearTabla_X"),
            QStringLiteral("CREATE TABLE X (a INT);\n") + linea } });
        // The connection is an invalid one and the database name is well formed. The message must
        // name the script, and the count must stay at 0 although a good CREATE TABLE comes before
        // the include line.
        EXPECT_FALSE(c.EjecutarScript(
            QSqlDatabase(), QStringLiteral("MySctCrearTabla_X"), QStringLiteral("cvt00_nada")))
            << ruta;
        EXPECT_TRUE(c.UltimoMensaje().contains(QStringLiteral("MySctCrearTabla_X"))) << ruta;
        EXPECT_EQ(c.ScriptsEjecutados(), 0) << ruta;
    }
}
