/*
 * Gives each test a current folder of its own, a fixed name prefix and two connections: the main
 * data module's, and a separate named one on which the helpers run their own SQL. SetUp changes
 * process-wide state and TearDown puts it back, so two of these tests can't run at once in one
 * process. The two name helpers record what they hand out in one list, and TearDown drops from
 * that list.
 */
#pragma once
// The administration tool's tests: the main data module connected as the server's administrator
// to "mysql", an installation prefix of its own ("zbt01_"), a temporary current folder and log,
// and the databases and accounts each test creates, dropped at the end.

#include "foundation/dtmod.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "session/cuentaconexion.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

inline std::string s(const QString &t)
{
    return t.toStdString();
}

class HerramientaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FAIL returns from SetUp, and googletest then skips the test body.
        if (!testsupport::serverParams().valid())
            FAIL() << "No hay servidor de pruebas (use scripts/test.sh)";
        const QString kz = testsupport::ensureKzTables();
        ASSERT_TRUE(kz.isEmpty()) << s(kz);
        ASSERT_TRUE(m_dir.isValid());
        m_carpetaAnterior = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        FinalizarLog();
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("corvanta")));
        FijarFuentePrefijoDB(
            [] { return QStringLiteral("zbt"); }, [] { return QStringLiteral("01"); });
        // A fatal failure inside the helper only returns from the helper; this wrapper makes SetUp
        // stop too.
        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(QStringLiteral("mysql")));
        m_admin = testsupport::uniqueDatabaseName(QStringLiteral("adm"));
        QSqlDatabase a = testsupport::openServerConnection(m_admin);
        ASSERT_TRUE(a.isOpen()) << s(a.lastError().text());
    }

    // googletest calls this even after a fatal failure in SetUp.
    void TearDown() override
    {
        LiberarDtMod();
        {
            // The inner block destroys this handle before removeDatabase, because Qt reports a
            // connection as still in use while a copy of it exists.
            QSqlDatabase a = admin();
            for (const QString &b : m_borrar) {
                QSqlQuery(a).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(b));
                QSqlQuery(a).exec(
                    QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(CuentaConexion(b)));
            }
            a.close();
        }
        QSqlDatabase::removeDatabase(m_admin);
        FijarFuentePrefijoDB({}, {});
        FinalizarLog();
        FijarRutaPrograma(QString());
        QDir::setCurrent(m_carpetaAnterior);
    }

    // The false returns the connection as it stands, without opening a closed one.
    QSqlDatabase admin() const { return QSqlDatabase::database(m_admin, false); }

    // A database name of the installation, short enough to be its own connection account.
    QString nuevaBase()
    {
        static std::atomic<int> n { 0 };
        // The process id keeps parallel processes apart and the counter separates calls: process
        // 1000 is "rs" in base 36, so its first name is "zbt01_rsx0".
        const QString b = QStringLiteral("zbt01_%1x%2")
                              .arg(QString::number(QCoreApplication::applicationPid(), 36))
                              .arg(n++);
        m_borrar << b;
        return b;
    }
    // Any other schema this test creates.
    QString otroEsquema(const QString &prefijo)
    {
        const QString b = testsupport::uniqueDatabaseName(prefijo);
        m_borrar << b;
        return b;
    }

    bool existeBase(const QString &b)
    {
        QSqlQuery q(admin());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                 "SCHEMA_NAME = ?"));
        q.addBindValue(b);
        return q.exec() && q.next() && q.value(0).toInt() > 0;
    }
    int cantidad(const QString &sql)
    {
        QSqlQuery q(admin());
        if (!q.exec(sql) || !q.next()) {
            // ASSERT macros need a void function, so this records a failure and returns -1, which
            // no count can equal.
            ADD_FAILURE() << s(sql) << ": " << s(q.lastError().text());
            return -1;
        }
        return q.value(0).toInt();
    }
    void exec(const QString &sql)
    {
        QSqlQuery q(admin());
        // A failure here leaves only exec; the calling test goes on unless it checks for fatal
        // failures.
        ASSERT_TRUE(q.exec(sql)) << s(sql) << ": " << s(q.lastError().text());
    }

    QTemporaryDir m_dir;
    QStringList m_borrar;

private:
    QString m_admin;
    QString m_carpetaAnterior;
};
