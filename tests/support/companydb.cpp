/*
 * Gives each test a freshly built company database on the test server and drops it afterwards.
 * SetUp first makes sure that the shared kztables schema is current, then builds the database over
 * a short-lived admin connection and opens the lasting one, which db() hands to the test and
 * TearDown uses for the drop. A process reads the script texts once and copies them for each
 * build. Whether kztables is rebuilt depends on a fingerprint kept in a marker table on the
 * server, read and written under the creation lock.
 */
#include "companydb.h"

#include "session/catalogoscripts.h"
#include "session/creacionbase.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <mutex>

namespace testsupport {

namespace {

const QString kMarkerDb = QStringLiteral("corvanta_pruebas");

// The catalogue with every text already read, copied for each test (each copy consumes its own).
const TCatalogoScripts &catalogTemplate()
{
    static const TCatalogoScripts plantilla = [] {
        TCatalogoScripts c;
        for (const QString &n : c.Nombres())
            c.Texto(n);
        return c;
    }();
    return plantilla;
}

QByteArray kzFingerprint()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    const TCatalogoScripts &c = catalogTemplate();
    // Names go into the hash along with the texts, so renaming a script also changes the
    // fingerprint and causes a rebuild.
    for (const QString &n : c.Nombres(TFamiliaScript::KzTables)) {
        h.addData(n.toUtf8());
        h.addData(c.Texto(n).toUtf8());
    }
    return h.result().toHex();
}

QString buildKzTables()
{
    const QString name = QStringLiteral("kzguard_%1").arg(QCoreApplication::applicationPid());
    QString error;
    {
        QSqlDatabase a = openServerConnection(name);
        if (!a.isOpen())
            return QStringLiteral("sin conexión al servidor de pruebas: ") + a.lastError().text();
        QSqlQuery(a).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        // The same lock as the program's own creation: test processes and a program started on
        // the same server wait for each other.
        TBloqueoCreacion bloqueo(a);
        if (!bloqueo.Obtenido()) {
            error = QStringLiteral("no se obtuvo el bloqueo de creación: ") + bloqueo.Error();
        } else {
            QSqlQuery q(a);
            // Keeps the text of the failure in error and returns false, so the && chain below
            // stops at the first statement that fails.
            auto run = [&](const QString &sql) {
                if (q.exec(sql))
                    return true;
                error = sql + QStringLiteral(": ") + q.lastError().text();
                return false;
            };
            // Unlike the program, which keeps whatever kztables it finds, the tests rebuild it
            // whenever its scripts changed since the server last built it.
            const QByteArray huella = kzFingerprint();
            if (run(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 "
                                   "COLLATE utf8mb4_unicode_ci")
                        .arg(kMarkerDb))
                && run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.marcas (nombre VARCHAR(40) "
                                      "PRIMARY KEY, huella VARCHAR(64)) ENGINE=InnoDB CHARACTER "
                                      "SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                           .arg(kMarkerDb))
                && run(QStringLiteral("SELECT m.huella FROM %1.marcas AS m "
                                      "JOIN information_schema.SCHEMATA AS s "
                                      "ON s.SCHEMA_NAME = 'kztables' WHERE m.nombre = 'kztables'")
                           .arg(kMarkerDb))) {
                // The join with SCHEMATA gives no row when kztables itself is gone, so a leftover
                // marker does not count; a missing row and a different fingerprint both lead to a
                // rebuild.
                const bool vigente = q.next() && q.value(0).toByteArray() == huella;
                if (!vigente) {
                    TCatalogoScripts catalogo = catalogTemplate();
                    // The marker is written only after the build succeeds; after a failed one the
                    // old fingerprint, or none, stays in the table.
                    if (CrearKzTables(a, catalogo, &error))
                        run(QStringLiteral("REPLACE INTO %1.marcas (nombre, huella) "
                                           "VALUES ('kztables', '%2')")
                                .arg(kMarkerDb, QString::fromLatin1(huella)));
                    else
                        error += QStringLiteral("\n") + catalogo.UltimoError().statement.left(400);
                }
            }
        }
    }
    // Qt wants every handle and query of a connection gone before removeDatabase, which is why the
    // work above sits in a block of its own.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

QString ensureKzTables()
{
    static std::once_flag once;
    static QString result;
    std::call_once(once, [] { result = buildKzTables(); });
    return result;
}

void CompanyDatabaseTest::SetUp()
{
    if (!serverParams().valid())
        FAIL() << "No hay servidor de pruebas: CORVANTA_DB_HOST/CORVANTA_DB_PORT sin definir "
                  "(use scripts/test.sh)";
    const QString kz = ensureKzTables();
    ASSERT_TRUE(kz.isEmpty()) << "kztables: " << kz.toStdString();

    m_dbName = uniqueDatabaseName(QStringLiteral("c"));
    const QString admin = m_dbName + QStringLiteral("_admin");
    QString error;
    bool creada = false;
    QElapsedTimer t;
    {
        QSqlDatabase a = openServerConnection(admin);
        ASSERT_TRUE(a.isOpen()) << a.lastError().text().toStdString();
        QSqlQuery(a).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
        t.start();
        TCatalogoScripts catalogo = catalogTemplate();
        creada = CrearBaseEmpresa(a, m_dbName, catalogo, &error);
        m_buildMs = t.elapsed();
        a.close();
    }
    QSqlDatabase::removeDatabase(admin);
    // Checked only now because a failed assertion leaves SetUp at once, which would skip the
    // removal of the admin connection.
    ASSERT_TRUE(creada) << error.toStdString();
    // TearDown does nothing while this is empty, so a SetUp that stopped earlier does not reach
    // the drop on a connection that was never added.
    m_connection = m_dbName;
    QSqlDatabase d = openServerConnection(m_connection, m_dbName);
    ASSERT_TRUE(d.isOpen()) << d.lastError().text().toStdString();
    QSqlQuery(d).exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
}

void CompanyDatabaseTest::TearDown()
{
    if (m_dbName.isEmpty() || m_connection.isEmpty())
        return;
    {
        // The false keeps Qt from reopening a closed connection just to fetch its handle.
        QSqlDatabase d = QSqlDatabase::database(m_connection, false);
        if (d.isOpen())
            QSqlQuery(d).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_dbName));
        d.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void CompanyDatabaseTest::exec(const QString &sql)
{
    QSqlQuery q(db());
    // A fatal failure returns only from this method; the calling test goes on to its next
    // statement unless it checks for one.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

} // namespace testsupport
