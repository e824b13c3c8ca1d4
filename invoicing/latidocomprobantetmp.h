#pragma once
// The heartbeat of a draft: a worker thread with a server connection of its own renews the
// draft's ChkValidate with the server's NOW() at a fixed interval, so that a user-interface
// thread busy with a long step (printing, an agency call, a dialog, the save) never lets the
// purge of another workstation take the draft.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
class Connection;
}

// How often a draft beats and how old a heartbeat must be for the purge to take the draft.
struct TTiemposComprobanteTmp
{
    int IntervaloLatidoMs = 10'000;
    int UmbralPurgaSeg = 60;
};

TTiemposComprobanteTmp TiemposComprobanteTmp();
// For tests: shorter times. Returns the ones replaced.
TTiemposComprobanteTmp FijarTiemposComprobanteTmp(TTiemposComprobanteTmp tiempos);

class TLatidoComprobanteTmp
{
public:
    // `origen` gives the server, account and database (copied now, on the caller's thread).
    explicit TLatidoComprobanteTmp(const platform::Connection &origen);
    ~TLatidoComprobanteTmp();
    TLatidoComprobanteTmp(const TLatidoComprobanteTmp &) = delete;
    TLatidoComprobanteTmp &operator=(const TLatidoComprobanteTmp &) = delete;

    // The draft the beats go to (0: none); beats once at once when it changes, unless the draft
    // was just written with a fresh heartbeat (a new draft): then at the next interval.
    void FijarIdCompTmp(qint64 id, bool recienLatido = false);
    qint64 IdCompTmp() const { return m_id.load(); }
    // Starts the worker (idempotent) and stops it (waits for a beat in progress).
    void Iniciar();
    void Detener();
    bool Activo() const { return m_hilo.joinable(); }
    // Beats completed since the start; the last error of the worker's connection, if any.
    quint64 Latidos() const { return m_latidos.load(); }
    QString UltimoError() const;

private:
    void Correr();

    std::unique_ptr<platform::Connection> m_plantilla;
    std::atomic<qint64> m_id { 0 };
    std::atomic<quint64> m_latidos { 0 };
    std::thread m_hilo;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_detener = false;
    bool m_latirYa = false;
    QString m_error;
};
