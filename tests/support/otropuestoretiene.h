#pragma once
// Another workstation that holds rows: on a connection of its own it runs the statements in a
// READ COMMITTED transaction (a `SELECT … FOR UPDATE` among them), keeps the transaction open for
// a while and then commits. The constructor returns once the statements ran, so the routine
// under test meets the rows held; `Confirmado()` says whether it waited for the commit.

#include "platform/db/connection.h"
#include "tests/support/dtmodconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class TOtroPuestoRetiene
{
public:
    TOtroPuestoRetiene(const QString &base, const QStringList &sentencias,
        std::chrono::milliseconds retencion = std::chrono::milliseconds(700))
        : m_hilo([this, base, sentencias, retencion] { Trabajar(base, sentencias, retencion); })
    {
        while (!m_listo)
            std::this_thread::yield();
    }
    ~TOtroPuestoRetiene() { Terminar(); }
    TOtroPuestoRetiene(const TOtroPuestoRetiene &) = delete;
    TOtroPuestoRetiene &operator=(const TOtroPuestoRetiene &) = delete;

    bool Confirmado() const { return m_confirmado; }
    // Waits for the commit; what failed on the other connection, empty when nothing did.
    std::string Terminar()
    {
        if (m_hilo.joinable())
            m_hilo.join();
        return m_error;
    }

private:
    void Trabajar(
        const QString &base, const QStringList &sentencias, std::chrono::milliseconds retencion)
    {
        platform::Connection conexion(nullptr, QStringLiteral("otro_puesto_retiene"));
        if (!openOnTestServer(&conexion, base)) {
            m_error = conexion.lastErrorText().toStdString();
            m_listo = true;
            return;
        }
        {
            QSqlQuery q(conexion.sqlDatabase());
            QStringList todas { QStringLiteral(
                                    "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"),
                QStringLiteral("START TRANSACTION") };
            todas += sentencias;
            for (const QString &sql : todas)
                if (!q.exec(sql))
                    m_error = q.lastError().text().toStdString();
            m_listo = true;
            std::this_thread::sleep_for(retencion);
            m_confirmado = true;
            q.exec(QStringLiteral("COMMIT"));
        }
        conexion.close();
    }

    std::atomic<bool> m_listo = false, m_confirmado = false;
    std::string m_error;
    std::thread m_hilo;
};

} // namespace testsupport
