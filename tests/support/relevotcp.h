#pragma once
// A TCP relay between a client and the private database server that the test controls: it
// passes every byte both ways until told to lose the reply of one statement. That statement
// (a plain query whose text, or one of the statements it carries in its round trip, starts with
// the given words, or the execution of a statement prepared from such a text) reaches the server
// and runs; the relay waits for the server's reply (every statement of that round trip answered),
// throws it away and cuts that client's link, as a network that failed right after the server
// committed. Later connections pass again.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class RelevoTCP
{
public:
    RelevoTCP(const QString &host, int port);
    ~RelevoTCP();
    RelevoTCP(const RelevoTCP &) = delete;
    RelevoTCP &operator=(const RelevoTCP &) = delete;

    int puerto() const { return m_puerto; }
    // The reply to the first statement that starts with texto, once a statement that starts with
    // despuesDe went by (when given), is lost.
    void perderRespuesta(const QByteArray &texto, const QByteArray &despuesDe = {});
    // While set, every new connection is cut as soon as it arrives (a server out of reach).
    void rechazarConexiones(bool rechazar) { m_rechazar = rechazar; }
    // True once the reply asked for was lost.
    bool respuestaPerdida() const { return m_perdida; }
    // The start of every statement the clients sent since the last perderRespuesta, one a line
    // (to tell, when a test fails, what went through).
    QByteArray vistas();

private:
    struct Enlace;
    void correr();
    bool desdeCliente(Enlace &e);
    bool desdeServidor(Enlace &e);

    QString m_host;
    int m_puertoServidor = 0;
    int m_escucha = -1;
    int m_puerto = 0;
    std::vector<Enlace *> m_enlaces;
    std::mutex m_mutex;
    QByteArray m_texto;
    QByteArray m_despuesDe;
    QByteArray m_vistas;
    std::atomic<bool> m_perdida { false };
    std::atomic<bool> m_rechazar { false };
    std::atomic<bool> m_fin { false };
    std::thread m_hilo;
};

} // namespace testsupport
