/*
 * Runs a small HTTP or HTTPS server on the loopback address, with one thread that serves one
 * connection at a time. Each connection carries a single request, which is read whole, recorded,
 * passed to the handler and answered before the socket is closed. Plain and TLS connections share
 * the same exchange code through a pair of read and write functions. The handler runs on the
 * server's thread, so whatever it shares with the test needs its own lock.
 */
#include "standinserver.h"

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <chrono>
#include <stdexcept>

namespace standin {

namespace {
// 4 << 20 is 4,194,304 bytes; no further read starts once that much has arrived.
constexpr int kMaxRequest = 4 << 20;
}

StandInServer::StandInServer(Handler handler, SSL_CTX *tls)
    : m_handler(std::move(handler))
    , m_tls(tls)
{
    // Takes a reference of its own, released in the destructor, so the caller may free its context
    // while the server still runs.
    if (m_tls)
        SSL_CTX_up_ref(m_tls);
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        throw std::runtime_error("socket");
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname reads back for url(); servers
    // running side by side do not collide.
    addr.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(m_listen, 8) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, when the socket is already listening and the port is known.
    m_thread = std::thread([this] { serve(); });
}

StandInServer::~StandInServer()
{
    // The thread sees the flag after at most one 50 ms wait, or after the connection in progress.
    // It is joined before the socket is closed, so it never polls a closed descriptor.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listen);
    if (m_tls)
        SSL_CTX_free(m_tls);
}

QString StandInServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port)
        .arg(path);
}

std::vector<Request> StandInServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void StandInServer::serve()
{
    while (!m_stop) {
        pollfd p { m_listen, POLLIN, 0 };
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            continue;
        // Five seconds per read or write: a client that connects and stays silent cannot hold the
        // thread, and with it the destructor, forever.
        timeval tv { 5, 0 };
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // Beyond the limit the connection is accepted and closed unread, which the client sees as
        // a broken connection. Only requests read in full count, so a failed handshake uses up
        // nothing.
        if (m_calls < m_maxCalls)
            handle(fd);
        ::close(fd);
    }
}

void StandInServer::handle(int fd)
{
    if (!m_tls) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the test process.
        exchange([fd](char *b, int n) { return long(::recv(fd, b, size_t(n), 0)); },
            [fd](const char *b, int n) { return long(::send(fd, b, size_t(n), MSG_NOSIGNAL)); });
        return;
    }
    SSL *ssl = SSL_new(m_tls);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        exchange([ssl](char *b, int n) { return long(SSL_read(ssl, b, n)); },
            [ssl](const char *b, int n) { return long(SSL_write(ssl, b, n)); });
        SSL_shutdown(ssl);
    } else {
        ++m_handshakeFailures;
    }
    SSL_free(ssl);
}

// Both functions return the number of bytes moved, or 0 or less at the end or on an error, which
// abandons the exchange.
void StandInServer::exchange(const std::function<long(char *, int)> &readSome,
    const std::function<long(const char *, int)> &writeSome)
{
    QByteArray data;
    qsizetype headerEnd = -1;
    qsizetype contentLength = 0;
    char buf[8192];
    while (data.size() < kMaxRequest) {
        const long n = readSome(buf, int(sizeof buf));
        if (n <= 0)
            return;
        data.append(buf, n);
        if (headerEnd < 0) {
            // Searches all the data so far, so a separator split between two reads is still found.
            headerEnd = data.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                for (const QByteArray &line : data.left(headerEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        contentLength = line.mid(15).trimmed().toLongLong();
            }
        }
        // The 4 is the blank line's length. With the headers ending at 200 and a length of 50, the
        // request is complete at 254 bytes; without a Content-Length it is complete at the blank
        // line.
        if (headerEnd >= 0 && data.size() >= headerEnd + 4 + contentLength)
            break;
    }
    if (headerEnd < 0)
        return;
    Request req;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    for (const QByteArray &raw : lines.mid(1)) {
        const QByteArray line = raw.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "soapaction") {
            // SOAP 1.1 clients send the action in quotes; they are removed so that it can be
            // compared as plain text.
            if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            req.soapAction = value;
        } else if (name == "content-type") {
            req.contentType = value;
        }
    }
    req.body = data.mid(headerEnd + 4, contentLength);
    // Counted and recorded before the handler runs, so a request whose answer is dropped still
    // shows up. The lock is released first, which lets the handler read the requests.
    ++m_calls;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(req);
    }
    const Reply r = m_handler(req);
    // The wait holds the only thread, so other clients wait as well.
    if (r.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
    // The connection closes without a single byte of answer, although the handler has already done
    // its work.
    if (r.drop)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status)
        + (r.status == 200 ? " OK" : " Error") + "\r\nContent-Type: " + r.contentType
        + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(r.body.size())
        + "\r\n\r\n" + r.body;
    qsizetype sent = 0;
    while (sent < out.size()) {
        // A write may take only part of the data, so the loop goes on from where it stopped.
        const long n = writeSome(out.constData() + sent, int(out.size() - sent));
        if (n <= 0)
            return;
        sent += n;
    }
}

// Escapes angle brackets, ampersands and double quotes but not apostrophes, so the result suits
// element text and double-quoted attributes.
QByteArray xmlEscape(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

} // namespace standin
