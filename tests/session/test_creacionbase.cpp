// Creating the shared schema and a company database on a server that lacks them, the lock that
// serialises creations, and the server check made when the connection opens.

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/connection.h"
#include "session/conexionservidor.h"
#include "session/creacionbase.h"
#include "tests/support/companydb.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::openServerConnection;
using testsupport::serverParams;
using testsupport::uniqueDatabaseName;

namespace {

// A server connection without a database, and a log of its own in a temporary folder.
class CreacionBaseTest : public ::testing::Test
{
protected:
    // GoogleTest skips the test body after a fatal failure here but still runs TearDown, which
    // therefore has to cope with a connection that was never opened and an empty list of schemas.
    void SetUp() override
    {
        if (!serverParams().valid())
            FAIL() << "No hay servidor de pruebas (use scripts/test.sh)";
        // The helper returns an error text, so an empty string means that the shared tables are in
        // place.
        const QString kz = testsupport::ensureKzTables();
        ASSERT_TRUE(kz.isEmpty()) << kz.toStdString();
        ASSERT_TRUE(m_dir.isValid());
        // The log is closed before the program path moves, so that the lines a test reads back
        // come from its own temporary folder and not from a log left open earlier.
        FinalizarLog();
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("corvanta")));
        m_connection = uniqueDatabaseName(QStringLiteral("cnx"));
        QSqlDatabase d = openServerConnection(m_connection);
        ASSERT_TRUE(d.isOpen()) << d.lastError().text().toStdString();
        QSqlQuery(d).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    }

    // The steps run in reverse: the schemas are dropped while the connection is still open, then
    // the connection is closed and removed, and last the log and the program path go back to
    // neutral for the next test.
    void TearDown() override
    {
        {
            // This handle lives in a block of its own because Qt expects no QSqlDatabase copy to
            // be alive when removeDatabase runs; otherwise it warns that the connection is still
            // in use.
            QSqlDatabase d = db();
            for (const QString &n : m_borrar)
                QSqlQuery(d).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(n));
            d.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
        FinalizarLog();
        FijarRutaPrograma(QString());
    }

    // Passing false keeps Qt from reopening a closed connection behind the test's back. Handles
    // taken here share one named connection, hence one server session.
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

    // A name for a schema this test creates; dropped at the end.
    QString nombre(const char *prefijo)
    {
        // The name is noted for deletion before the schema exists. A test that stops at an ASSERT
        // is still cleaned up, and a schema that was never created does no harm because the drop
        // uses IF EXISTS.
        const QString n = uniqueDatabaseName(QString::fromLatin1(prefijo));
        m_borrar << n;
        return n;
    }

    QStringList lineasLog() const
    {
        // A log that cannot be opened gives an empty list, which the size checks in the tests then
        // report.
        QFile f(ArchivoLog());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        // The log is decoded as Latin-1, one byte per accented letter. The prefix takes 8 + 1 + 5
        // + 3 = 17 characters, so mid(17) leaves the bare message.
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                out << QString::fromLatin1(l.trimmed()).mid(17); // without "yy-mm-dd HH:MM - "
        // A log that did not exist starts with the line of the program's start.
        if (!out.isEmpty() && out.first() == QStringLiteral("Inició Aplicación."))
            out.removeFirst();
        return out;
    }

    // Schemas on the server other than those that tests running beside this one may create
    // meanwhile: their throw-away ones (prefix_pid_time_counter) and the shared fixtures.
    QStringList esquemasPropios()
    {
        // The pattern drops names that end in three numeric groups, such as kz_4711_1700000000_3.
        // Sorting lets a caller compare the lists taken before and after an operation with a plain
        // equality.
        QSqlQuery q(db());
        QStringList n;
        if (!q.exec(QStringLiteral(
                "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE "
                "SCHEMA_NAME NOT REGEXP '_[0-9]+_[0-9]+_[0-9]+$' "
                "AND SCHEMA_NAME NOT IN ('kztables', 'corvanta_pruebas') ORDER BY 1"))) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return n;
        }
        while (q.next())
            n << q.value(0).toString();
        return n;
    }

    // A query that fails is reported and yields -1, a value no COUNT can return, so the caller's
    // comparison fails as well. ADD_FAILURE is used because the ASSERT macros cannot return from a
    // function that has a result.
    qint64 contar(const QString &sql)
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return -1;
        }
        return q.value(0).toLongLong();
    }

    // Views are counted too, since information_schema.TABLES lists them. A schema that does not
    // exist counts 0.
    qint64 tablas(const QString &esquema)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                     "WHERE TABLE_SCHEMA = '%1'")
                          .arg(esquema));
    }

    // The folder is deleted when the fixture is destroyed, which happens after TearDown has closed
    // the log inside it.
    QTemporaryDir m_dir;
    QString m_connection;
    QStringList m_borrar;
};

} // namespace

TEST_F(CreacionBaseTest, FirstRunCreatesAndSecondRunReuses)
{
    const QString kz = nombre("kz");
    const QString base = nombre("cvt00");

    const TResultadoCreacion primera = PrepararBaseEmpresa(db(), base, kz);
    ASSERT_TRUE(primera.Ok) << primera.Mensaje.toStdString();
    EXPECT_TRUE(primera.CreoKzTables);
    EXPECT_TRUE(primera.CreoBase);
    EXPECT_EQ(primera.Base, base);
    // These counts are the reference for the second call, which must leave both schemas with the
    // same number of tables.
    const qint64 tablasKz = tablas(kz);
    const qint64 tablasBase = tablas(base);
    EXPECT_GT(tablasKz, 20);
    EXPECT_GT(tablasBase, 100);
    // The mark of a creation in progress has to be gone once the call succeeds; if it stayed, the
    // next start would take the schema for a broken one and rebuild it.
    EXPECT_FALSE(CreacionInterrumpida(db(), kz));
    EXPECT_FALSE(CreacionInterrumpida(db(), base));
    // The company database has the collation of the system's tables.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                    "SCHEMA_NAME = '%1' AND DEFAULT_COLLATION_NAME = "
                                    "'latin1_spanish_ci'")
                         .arg(base)),
        1);

    // Rows written in between survive the second start.
    QSqlQuery q(db());
    ASSERT_TRUE(
        q.exec(QStringLiteral("INSERT INTO `%1`.DBInfo (Version) VALUES ('9.9.9')").arg(base)))
        << q.lastError().text().toStdString();

    // Same names, same server: the two flags describe what this call did, so both must now be
    // false although the schemas exist.
    const TResultadoCreacion segunda = PrepararBaseEmpresa(db(), base, kz);
    ASSERT_TRUE(segunda.Ok) << segunda.Mensaje.toStdString();
    EXPECT_FALSE(segunda.CreoKzTables);
    EXPECT_FALSE(segunda.CreoBase);
    EXPECT_EQ(tablas(kz), tablasKz);
    EXPECT_EQ(tablas(base), tablasBase);
    EXPECT_EQ(
        contar(
            QStringLiteral("SELECT COUNT(*) FROM `%1`.DBInfo WHERE Version = '9.9.9'").arg(base)),
        1);

    const QStringList log = lineasLog();
    // The first call writes two lines, shared schema first, and the second call writes one.
    // Reusing the shared schema leaves no line. The script counts in the texts below follow the
    // catalogue, so adding a script there means changing them here.
    ASSERT_EQ(log.size(), 3) << log.join(u'\n').toStdString();
    EXPECT_TRUE(
        log[0].startsWith(QStringLiteral("Se creó el esquema compartido %1 (26 scripts, ").arg(kz)))
        << log[0].toStdString();
    EXPECT_TRUE(
        log[1].startsWith(QStringLiteral("Se creó la base de datos %1 (109 scripts, ").arg(base)))
        << log[1].toStdString();
    EXPECT_EQ(log[2], QStringLiteral("Se usa la base de datos existente %1.").arg(base));
}

TEST_F(CreacionBaseTest, CreationCutShortIsBuiltAgain)
{
    const QString kz = nombre("kz");
    const QString base = nombre("cvt00");
    // What a first start killed half way leaves: schemas still marked, with part of their tables.
    for (const QString &n : { kz, base }) {
        QSqlQuery q(db());
        // The mark is kept as the comment of the schema itself, so it survives the death of the
        // program that wrote it.
        ASSERT_TRUE(q.exec(
            QStringLiteral("CREATE DATABASE `%1` COMMENT '%2'").arg(n, MarcaCreacionEnCurso)));
        // This table tells a rebuild from a mere completion: filling in the missing tables would
        // leave it behind, while dropping the schema removes it.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE `%1`.Sobrante (a INT)").arg(n)));
        EXPECT_TRUE(CreacionInterrumpida(db(), n));
    }

    const TResultadoCreacion r = PrepararBaseEmpresa(db(), base, kz);
    ASSERT_TRUE(r.Ok) << r.Mensaje.toStdString();
    EXPECT_TRUE(r.CreoKzTables);
    EXPECT_TRUE(r.CreoBase);
    for (const QString &n : { kz, base }) {
        EXPECT_FALSE(CreacionInterrumpida(db(), n));
        // The name is searched in lower case because the test server stores table names that way.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                        "TABLE_SCHEMA = '%1' AND TABLE_NAME = 'sobrante'")
                             .arg(n)),
            0);
    }
    EXPECT_GT(tablas(base), 100);
    const QStringList log = lineasLog();
    ASSERT_EQ(log.size(), 4) << log.join(u'\n').toStdString();
    // Both notices come ahead of the other two lines, the shared schema (index 0) before the
    // company database (index 1).
    for (int i : { 0, 1 })
        EXPECT_EQ(log[i],
            QStringLiteral("La base de datos %1 quedó a medio crear en un inicio anterior: se "
                           "borra y se crea de nuevo.")
                .arg(i == 0 ? kz : base));
}

TEST_F(CreacionBaseTest, CompanyDatabaseNameComesFromTheInstallationPrefix)
{
    ASSERT_TRUE(m_dir.isValid());
    // The ini state is closed and opened again so that it starts from the program path that SetUp
    // moved to the temporary folder.
    FinalizarIni();
    InicializarIni();
    // This installs a process-wide source for the prefix; it is taken out again at the end of the
    // test so that later tests do not inherit it.
    RegistrarFuentePrefijoDB();
    struct Case
    {
        const char *codigo; // nullptr: key missing
        const char *defaultDB;
        const char *empresa;
        const char *esperado;
    };
    // The order matters: the first row needs CodigoSistema to be missing, and nothing deletes the
    // key once a later row writes it. In the second row "ABC" and "7" become "abc07": lower case,
    // with the number padded to two digits.
    const Case cases[] = {
        { nullptr, "0", nullptr, "cvt00_empresa" },
        { "ABC", "7", nullptr, "abc07_empresa" },
        { "cvt", "12", "Sucursal2", "cvt12_sucursal2" },
    };
    for (const Case &c : cases) {
        if (c.codigo)
            EscribirIniString(IniSeccion, QStringLiteral("CodigoSistema"), QLatin1String(c.codigo));
        EscribirIniString(IniSeccion, QStringLiteral("DefaultDB"), QLatin1String(c.defaultDB));
        // BaseEmpresa is written in each round, so the name of one row cannot leak into the next.
        EscribirIniString(IniSeccion, QStringLiteral("BaseEmpresa"),
            c.empresa ? QLatin1String(c.empresa) : QLatin1String(""));
        EXPECT_EQ(NombreBaseEmpresa(), QLatin1String(c.esperado)) << c.esperado;
    }
    // A name the ini file makes unusable is refused before anything reaches the server.
    EscribirIniString(IniSeccion, QStringLiteral("BaseEmpresa"), QStringLiteral("x`;DROP"));
    const TResultadoCreacion r = PrepararBaseEmpresa(db(), NombreBaseEmpresa());
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("no es válido"))) << r.Mensaje.toStdString();
    FijarFuentePrefijoDB(nullptr, nullptr);
    FinalizarIni();
}

TEST_F(CreacionBaseTest, HostileOrExistingNamesCreateNothing)
{
    const QStringList antes = esquemasPropios();
    // Each name breaks the rule in its own way: empty, a capital letter, a backtick that would end
    // the quoted identifier, a path, a blank, a backslash and a letter outside ASCII.
    const char *nombres[] = { "", "Empresa", "x`; DROP DATABASE mysql; --", "../x", "a b",
        "mysql\\x", "cvt00_ñandu" };
    for (const char *n : nombres) {
        TCatalogoScripts catalogo;
        QString error;
        EXPECT_FALSE(CrearBaseEmpresa(db(), QString::fromUtf8(n), catalogo, &error)) << n;
        EXPECT_TRUE(error.contains(QStringLiteral("no es válido"))) << n;
        // The added capital X keeps each name invalid and also turns the empty one into a
        // non-empty name. The error text was checked one line earlier because this call may
        // overwrite it.
        EXPECT_FALSE(CrearKzTables(db(), catalogo, &error, QString::fromUtf8(n) + "X")) << n;
        EXPECT_FALSE(PrepararBaseEmpresa(db(), QString::fromUtf8(n)).Ok) << n;
        // Zero scripts run shows that the refusal comes before any work on the server.
        EXPECT_EQ(catalogo.ScriptsEjecutados(), 0) << n;
    }
    EXPECT_EQ(esquemasPropios(), antes);

    // An existing database is never rebuilt over.
    const QString base = nombre("cvt00");
    QSqlQuery(db()).exec(QStringLiteral("CREATE DATABASE `%1`").arg(base));
    QSqlQuery(db()).exec(QStringLiteral("CREATE TABLE `%1`.propia (a INT)").arg(base));
    TCatalogoScripts catalogo;
    QString error;
    EXPECT_FALSE(CrearBaseEmpresa(db(), base, catalogo, &error));
    EXPECT_EQ(error, QStringLiteral("Esa DataBase ya existe !!! "));
    // One table means that only the table made by hand is there: the refused call added nothing
    // and removed nothing.
    EXPECT_EQ(tablas(base), 1);
}

TEST_F(CreacionBaseTest, FailedScriptLeavesNoHalfBuiltSchema)
{
    // The name prefix decides which creation uses a script. The shared schema fails on a syntax
    // error after one good table; the company database fails on the second statement of its last
    // script, after that script has already created Tres.
    const QList<QPair<QString, QString>> scripts = {
        { "MySctCrearTablaKzTables_Uno", "CREATE TABLE Uno (a INT);" },
        { "MySctCrearTablaKzTables_Mala", "CREATE TABLA rota;" },
        { "MySctCrearTablaSisTvq_Uno", "CREATE TABLE Uno (a INT);" },
        { "MySctCrearTabla_Dos", "CREATE TABLE Dos (a INT);" },
        { "MySctCrearTabla_Mala", "CREATE TABLE Tres (a INT);\nINSERT INTO NoExiste VALUES (1);" },
    };
    const QString kz = nombre("kz");
    TCatalogoScripts c1(scripts);
    QString error;
    EXPECT_FALSE(CrearKzTables(db(), c1, &error, kz));
    EXPECT_TRUE(error.contains(QStringLiteral("MySctCrearTablaKzTables_Mala")))
        << error.toStdString();
    // The table Uno had been created by then, so the whole schema must have been dropped after the
    // failure.
    EXPECT_FALSE(ExisteBaseDeDatos(db(), kz));

    const QString base = nombre("cvt00");
    TCatalogoScripts c2(scripts);
    EXPECT_FALSE(CrearBaseEmpresa(db(), base, c2, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("MySctCrearTabla_Mala"))) << error.toStdString();
    EXPECT_FALSE(ExisteBaseDeDatos(db(), base));

    // An existing shared schema that fails to rebuild is left in place, not dropped.
    QSqlQuery(db()).exec(QStringLiteral("CREATE DATABASE `%1`").arg(kz));
    TCatalogoScripts c3(scripts);
    // This call did not create the schema, so its failure gives it no right to remove it.
    EXPECT_FALSE(CrearKzTables(db(), c3, &error, kz));
    EXPECT_TRUE(ExisteBaseDeDatos(db(), kz));
}

TEST_F(CreacionBaseTest, CreationLockIsHeldByOneConnectionAtATime)
{
    const QString otra = m_connection + QStringLiteral("_b");
    {
        // The second holder needs a connection of its own, since the lock is contended between
        // connections. The enclosing block ends the handle before the connection is removed by
        // name.
        QSqlDatabase b = openServerConnection(otra);
        ASSERT_TRUE(b.isOpen());
        {
            TBloqueoCreacion primero(db());
            ASSERT_TRUE(primero.Obtenido()) << primero.Error().toStdString();
            // A wait of 0 gives up at once, so the test does not hang while the first lock is held
            // in the same thread.
            TBloqueoCreacion segundo(b, 0);
            EXPECT_FALSE(segundo.Obtenido());
            EXPECT_FALSE(segundo.Error().isEmpty());
        }
        // Other test processes take the same lock for a moment: wait a little for it.
        TBloqueoCreacion despues(b, 60);
        // The first lock was released by the end of the inner block, through its destructor; no
        // explicit call is needed.
        EXPECT_TRUE(despues.Obtenido());
        b.close();
    }
    QSqlDatabase::removeDatabase(otra);
}

TEST_F(CreacionBaseTest, ServerCheckAcceptsOnlyCaseInsensitiveTableNames)
{
    // The private server is started with lower_case_table_names=1.
    {
        MsjGuion guion;
        EXPECT_TRUE(VerificarServidor(db()));
        // The script object records the messages the program would show, so an empty list means
        // that the check passed silently.
        EXPECT_TRUE(guion.pedidos().empty());
    }

    // Servers configured otherwise, played through the reader of server variables.
    struct Case
    {
        QVariant valor;
        bool admitido;
        const char *mensaje;
    };
    // Only the exact value 1 is admitted. The value 2 also compares names without regard to case
    // and is still refused, and a null QVariant stands for a variable that could not be read.
    const Case cases[] = {
        { QVariant(1), true, nullptr },
        { QVariant(0), false, "lower_case_table_names vale 0 y debe valer 1" },
        { QVariant(2), false, "lower_case_table_names vale 2 y debe valer 1" },
        { QVariant(), false, "No se pudo leer la configuración del servidor" },
    };
    for (const Case &c : cases) {
        QString leida;
        // Setting a reader returns the one it replaces, which is kept to be put back. The lambda
        // also notes which variable was asked for.
        const auto anterior
            = FijarLectorVariableServidor([&](const QSqlDatabase &, const QString &variable) {
                  leida = variable;
                  return c.valor;
              });
        MsjGuion guion;
        EXPECT_EQ(VerificarServidor(db()), c.admitido) << c.valor.toString().toStdString();
        EXPECT_EQ(leida, QStringLiteral("lower_case_table_names"));
        if (c.admitido) {
            EXPECT_TRUE(guion.pedidos().empty());
        } else {
            ASSERT_EQ(guion.pedidos().size(), 1u);
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
            EXPECT_TRUE(guion.ultimo().texto.contains(QString::fromUtf8(c.mensaje)))
                << guion.ultimo().texto.toStdString();
        }
        FijarLectorVariableServidor(anterior);
    }
}

TEST_F(CreacionBaseTest, ConnectingChecksTheServerAndReportsFailures)
{
    const testsupport::ServerParams p = serverParams();
    TParametrosServidor bueno { p.host, p.port, p.user, p.password, QStringLiteral("entorno") };
    // One connection object goes through the three attempts, so the second starts from an open
    // connection and must end closed.
    platform::Connection cnx;
    {
        MsjGuion guion;
        ASSERT_TRUE(ConectarServidor(cnx, bueno));
        EXPECT_TRUE(cnx.isConnected());
        EXPECT_TRUE(guion.pedidos().empty());
    }
    {
        // A server configured otherwise: refused and left disconnected.
        const auto anterior = FijarLectorVariableServidor(
            [](const QSqlDatabase &, const QString &) { return QVariant(0); });
        MsjGuion guion;
        EXPECT_FALSE(ConectarServidor(cnx, bueno));
        // The real reader is restored before the checks, so that an ASSERT that ends the test
        // cannot leave the fake one installed.
        FijarLectorVariableServidor(anterior);
        EXPECT_FALSE(cnx.isConnected());
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, MensajeServidorNoAdmitido(QStringLiteral("0")));
    }
    {
        // A wrong password: the server's reason, never the password.
        TParametrosServidor malo = bueno;
        // The value is distinctive enough that finding it in the message could not be a
        // coincidence.
        malo.Clave = QStringLiteral("clave-equivocada-123");
        MsjGuion guion;
        EXPECT_FALSE(ConectarServidor(cnx, malo));
        ASSERT_EQ(guion.pedidos().size(), 1u);
        const QString texto = guion.ultimo().texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("No se pudo conectar con el servidor de base "
                                                    "de datos %1:%2.")
                                         .arg(p.host)
                                         .arg(p.port)))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(malo.Clave));
    }
}
