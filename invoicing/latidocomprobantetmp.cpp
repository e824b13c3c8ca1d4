/*
 * Keeps a draft's ChkValidate fresh from a worker thread. The owner's thread sets the draft id and
 * starts or stops the worker; Correr sleeps on a condition variable and writes a beat on a timeout
 * or on request. m_mutex guards the flags and the error text, while the id and the beat counter
 * are atomic.
 */
#include "invoicing/latidocomprobantetmp.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <chrono>

namespace {

std::mutex g_tiemposMutex;
TTiemposComprobanteTmp g_tiempos;

} // namespace

TTiemposComprobanteTmp TiemposComprobanteTmp()
{
    std::lock_guard lock(g_tiemposMutex);
    return g_tiempos;
}

TTiemposComprobanteTmp FijarTiemposComprobanteTmp(TTiemposComprobanteTmp tiempos)
{
    std::lock_guard lock(g_tiemposMutex);
    return std::exchange(g_tiempos, tiempos);
}

TLatidoComprobanteTmp::TLatidoComprobanteTmp(const platform::Connection &origen)
    : m_plantilla(std::make_unique<platform::Connection>())
{
    // Only the settings are kept here: this connection is never opened, and the worker copies them
    // into its own.
    m_plantilla->copySettings(origen);
}

TLatidoComprobanteTmp::~TLatidoComprobanteTmp()
{
    Detener();
}

void TLatidoComprobanteTmp::FijarIdCompTmp(qint64 id, bool recienLatido)
{
    // The exchange stores the new id even when this returns early; an unchanged id wakes nobody.
    if (m_id.exchange(id) == id || recienLatido)
        return;
    std::lock_guard lock(m_mutex);
    m_latirYa = true;
    m_cv.notify_all();
}

void TLatidoComprobanteTmp::Iniciar()
{
    if (m_hilo.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_detener = false;
        // Makes the first beat immediate instead of one interval later.
        m_latirYa = true;
    }
    m_hilo = std::thread([this] { Correr(); });
}

void TLatidoComprobanteTmp::Detener()
{
    if (!m_hilo.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Changed under the mutex so that the worker cannot miss it between testing the flags and
        // falling asleep.
        m_detener = true;
        m_cv.notify_all();
    }
    // Joined with the mutex released, because the worker needs it to see the flag and leave.
    m_hilo.join();
}

QString TLatidoComprobanteTmp::UltimoError() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

void TLatidoComprobanteTmp::Correr()
{
    // The connection lives and dies on this thread, as the SQL driver requires.
    platform::Connection conexion;
    conexion.copySettings(*m_plantilla);
    const auto anotar = [this](const QString &error) {
        std::lock_guard lock(m_mutex);
        m_error = error;
    };
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Read again on each round, so a changed interval applies from the next wait.
            const auto intervalo
                = std::chrono::milliseconds(TiemposComprobanteTmp().IntervaloLatidoMs);
            m_cv.wait_for(lock, intervalo, [this] { return m_detener || m_latirYa; });
            if (m_detener)
                break;
            m_latirYa = false;
        }
        const qint64 id = m_id.load();
        if (id <= 0)
            continue;
        if (!conexion.isConnected() && !conexion.open()) {
            anotar(conexion.lastErrorText());
            continue;
        }
        bool perdida = false;
        {
            // The query has a block of its own so that it is destroyed before the connection is
            // closed below.
            QSqlQuery q(conexion.sqlDatabase());
            q.prepare(QStringLiteral("UPDATE TMP_Comprobante SET ChkValidate = NOW() "
                                     "WHERE (Id_TmpComp = :id)"));
            q.bindValue(QStringLiteral(":id"), id);
            if (q.exec()) {
                // An UPDATE that matches no row also counts as a beat: exec fails only on an
                // error.
                ++m_latidos;
                anotar(QString());
            } else {
                anotar(q.lastError().text());
                perdida = true;
            }
        }
        // A connection that failed is opened again at the next beat.
        if (perdida)
            conexion.close();
    }
    conexion.close();
}
