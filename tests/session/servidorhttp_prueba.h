#pragma once
// A stand-in web server on 127.0.0.1 for the tests, on its own thread: it answers every request
// with a fixed reply, or keeps the connection open without a word until it is destroyed.

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace prueba {

class ServidorHttp
{
public:
    enum class Modo { Responder, Callar };

    // `cabeceras`: more lines of the head, each ending in CR LF ("Location: ...\r\n").
    ServidorHttp(Modo modo, int estado = 200, QByteArray cuerpo = {}, QByteArray cabeceras = {})
        : m_modo(modo)
    {
        m_respuesta = "HTTP/1.1 " + QByteArray::number(estado) + " X\r\nContent-Type: text/html\r\n"
            + cabeceras + "Content-Length: " + QByteArray::number(cuerpo.size())
            + "\r\nConnection: close\r\n\r\n" + cuerpo;
        m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir {};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof dir;
        if (m_escucha < 0 || ::bind(m_escucha, reinterpret_cast<sockaddr *>(&dir), largo) != 0
            || ::listen(m_escucha, 8) != 0
            || ::getsockname(m_escucha, reinterpret_cast<sockaddr *>(&dir), &largo) != 0)
            return;
        m_puerto = ntohs(dir.sin_port);
        m_hilo = std::thread([this] { atender(); });
    }
    ~ServidorHttp()
    {
        m_parar = true;
        if (m_hilo.joinable())
            m_hilo.join();
        for (int fd : m_mudas)
            ::close(fd);
        if (m_escucha >= 0)
            ::close(m_escucha);
    }
    ServidorHttp(const ServidorHttp &) = delete;
    ServidorHttp &operator=(const ServidorHttp &) = delete;

    quint16 puerto() const { return m_puerto; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/ip").arg(m_puerto); }
    int pedidos() const { return m_pedidos; }

private:
    void atender()
    {
        while (!m_parar) {
            pollfd p { m_escucha, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(m_escucha, nullptr, nullptr);
            if (fd < 0)
                continue;
            leerPedido(fd);
            ++m_pedidos;
            if (m_modo == Modo::Callar) {
                m_mudas.push_back(fd);
                continue;
            }
            ::send(fd, m_respuesta.constData(), size_t(m_respuesta.size()), MSG_NOSIGNAL);
            ::close(fd);
        }
    }
    // Up to the blank line that ends the head (the requests carry no body).
    void leerPedido(int fd)
    {
        QByteArray pedido;
        char buf[1024];
        while (!pedido.contains("\r\n\r\n") && !m_parar) {
            pollfd p { fd, POLLIN, 0 };
            if (::poll(&p, 1, 1000) <= 0)
                return;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            pedido.append(buf, n);
        }
    }

    Modo m_modo;
    QByteArray m_respuesta;
    int m_escucha = -1;
    quint16 m_puerto = 0;
    std::atomic<bool> m_parar { false };
    std::atomic<int> m_pedidos { 0 };
    std::vector<int> m_mudas;
    std::thread m_hilo;
};

// A local port where nothing listens: a connection to it is refused at once.
inline quint16 PuertoCerrado()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir {};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    ::bind(fd, reinterpret_cast<sockaddr *>(&dir), largo);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&dir), &largo);
    ::close(fd);
    return ntohs(dir.sin_port);
}

} // namespace prueba
