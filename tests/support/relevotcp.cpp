#include "tests/support/relevotcp.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr char kComQuery = 0x03;
constexpr char kComStmtPrepare = 0x16;
constexpr char kComStmtExecute = 0x17;

quint32 entero(const QByteArray &b, int desde, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= quint32(quint8(b.at(desde + i))) << (8 * i);
    return v;
}

} // namespace

struct RelevoTCP::Enlace
{
    int cliente = -1;
    int servidor = -1;
    QByteArray pendiente; // bytes of the client not yet forwarded (an incomplete packet)
    bool esperandoPreparacion = false; // a marked statement is being prepared: its id comes back
    std::vector<quint32> preparadas; // ids of the statements prepared from a marked text
    bool perdiendo = false; // the marked statement went to the server: its reply is dropped
    // The reply being dropped: the statements of its round trip answer one after another, and
    // the link is cut once the server has been quiet for a while (it ran them all).
    bool tragando = false;
    std::chrono::steady_clock::time_point ultimaRespuesta;
};

RelevoTCP::RelevoTCP(const QString &host, int port)
    : m_host(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : host)
    , m_puertoServidor(port)
{
    m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_escucha, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(m_escucha, 16);
    socklen_t largo = sizeof a;
    ::getsockname(m_escucha, reinterpret_cast<sockaddr *>(&a), &largo);
    m_puerto = ntohs(a.sin_port);
    m_hilo = std::thread([this] { correr(); });
}

RelevoTCP::~RelevoTCP()
{
    m_fin = true;
    m_hilo.join();
    for (Enlace *e : m_enlaces) {
        if (e->cliente >= 0)
            ::close(e->cliente);
        if (e->servidor >= 0)
            ::close(e->servidor);
        delete e;
    }
    ::close(m_escucha);
}

void RelevoTCP::perderRespuesta(const QByteArray &texto, const QByteArray &despuesDe)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_texto = texto;
    m_despuesDe = despuesDe;
    m_vistas.clear();
    m_perdida = false;
}

QByteArray RelevoTCP::vistas()
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_vistas;
}

// Forwards the client's complete packets; false when the link ended.
bool RelevoTCP::desdeCliente(Enlace &e)
{
    char buf[16384];
    const ssize_t n = ::read(e.cliente, buf, sizeof buf);
    if (n <= 0)
        return false;
    e.pendiente.append(buf, int(n));
    while (e.pendiente.size() >= 4) {
        const int largo = int(entero(e.pendiente, 0, 3));
        if (e.pendiente.size() < 4 + largo)
            break;
        const QByteArray paquete = e.pendiente.left(4 + largo);
        e.pendiente.remove(0, 4 + largo);
        // A command opens a round (sequence 0); the handshake's packets do not.
        if (largo > 0 && quint8(paquete.at(3)) == 0) {
            std::lock_guard<std::mutex> l(m_mutex);
            const char orden = paquete.at(4);
            const QByteArray texto = paquete.mid(5);
            if (orden == kComQuery || orden == kComStmtPrepare)
                m_vistas += texto.left(60).replace('\n', ' ') + '\n';
            else if (orden == kComStmtExecute)
                m_vistas += "(ejecuta)\n";
            // A plain query may carry several statements in its round trip: any of them counts.
            const auto trae = [&](const QByteArray &inicio) {
                return texto.startsWith(inicio)
                    || (orden == kComQuery && texto.contains("; " + inicio));
            };
            if (!m_despuesDe.isEmpty() && (orden == kComQuery || orden == kComStmtPrepare)
                && trae(m_despuesDe))
                m_despuesDe.clear();
            else if (!m_texto.isEmpty() && m_despuesDe.isEmpty()) {
                bool marcada = false;
                if (orden == kComQuery && trae(m_texto))
                    marcada = true;
                else if (orden == kComStmtPrepare && texto.startsWith(m_texto))
                    e.esperandoPreparacion = true;
                else if (orden == kComStmtExecute && largo >= 5) {
                    const quint32 id = entero(paquete, 5, 4);
                    for (quint32 p : e.preparadas)
                        if (p == id)
                            marcada = true;
                }
                if (marcada) {
                    m_texto.clear();
                    e.perdiendo = true;
                }
            }
        }
        if (::write(e.servidor, paquete.constData(), size_t(paquete.size())) != paquete.size())
            return false;
    }
    return true;
}

// Forwards the server's bytes (or drops them and ends the link); false when the link ended.
bool RelevoTCP::desdeServidor(Enlace &e)
{
    char buf[16384];
    const ssize_t n = ::read(e.servidor, buf, sizeof buf);
    if (n <= 0)
        return false;
    if (e.perdiendo) {
        // The server answered: it ran the statement. The client never hears of it.
        m_perdida = true;
        e.tragando = true;
        e.ultimaRespuesta = std::chrono::steady_clock::now();
        return true;
    }
    if (e.esperandoPreparacion) {
        // COM_STMT_PREPARE_OK: 0x00, then the statement's id.
        const QByteArray r(buf, int(n));
        if (r.size() >= 9 && r.at(4) == 0)
            e.preparadas.push_back(entero(r, 5, 4));
        e.esperandoPreparacion = false;
    }
    return ::write(e.cliente, buf, size_t(n)) == n;
}

void RelevoTCP::correr()
{
    while (!m_fin) {
        std::vector<pollfd> fds { { m_escucha, POLLIN, 0 } };
        for (Enlace *e : m_enlaces) {
            fds.push_back({ e->cliente, POLLIN, 0 });
            fds.push_back({ e->servidor, POLLIN, 0 });
        }
        // A quiet poll still ends a link that swallowed its reply: the client is waiting on it.
        if (::poll(fds.data(), nfds_t(fds.size()), 50) < 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int cliente = ::accept(m_escucha, nullptr, nullptr);
            const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_port = htons(quint16(m_puertoServidor));
            ::inet_pton(AF_INET, m_host.toLatin1().constData(), &a.sin_addr);
            if (cliente >= 0 && !m_rechazar
                && ::connect(servidor, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                auto *e = new Enlace;
                e->cliente = cliente;
                e->servidor = servidor;
                m_enlaces.push_back(e);
            } else {
                if (cliente >= 0)
                    ::close(cliente);
                ::close(servidor);
            }
        }
        std::vector<Enlace *> terminados;
        for (size_t i = 1; i + 1 < fds.size(); i += 2) {
            Enlace *e = m_enlaces[(i - 1) / 2];
            bool sigue = true;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                sigue = desdeCliente(*e);
            if (sigue && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)))
                sigue = desdeServidor(*e);
            if (sigue && e->tragando
                && std::chrono::steady_clock::now() - e->ultimaRespuesta
                    > std::chrono::milliseconds(500))
                sigue = false;
            if (!sigue)
                terminados.push_back(e);
        }
        for (Enlace *e : terminados) {
            ::close(e->cliente);
            ::close(e->servidor);
            std::erase(m_enlaces, e);
            delete e;
        }
    }
}

} // namespace testsupport
