#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace standin {

struct Request
{
    QByteArray method;
    QByteArray path;
    QByteArray soapAction; // without quotes
    QByteArray contentType;
    QByteArray body;
};

struct Reply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/xml; charset=utf-8";
    int delayMs = 0; // wait this long before answering
    bool drop = false; // close the connection without any answer
};

// A one-request-per-connection HTTP server on 127.0.0.1 for the tests, on its own thread.
class StandInServer
{
public:
    using Handler = std::function<Reply(const Request &)>;

    // With tls, connections are TLS with that context (the server keeps no reference after).
    explicit StandInServer(Handler handler, SSL_CTX *tls = nullptr);
    ~StandInServer();
    StandInServer(const StandInServer &) = delete;
    StandInServer &operator=(const StandInServer &) = delete;

    quint16 port() const { return m_port; }
    QString url(const QString &path) const;
    int handshakeFailures() const { return m_handshakeFailures; }
    int calls() const { return m_calls; }
    std::vector<Request> requests() const;
    // Connections past this many are closed unanswered (a guard against runaway tests).
    void setMaxCalls(int n) { m_maxCalls = n; }

private:
    void serve();
    void handle(int fd);
    void exchange(const std::function<long(char *, int)> &readSome,
        const std::function<long(const char *, int)> &writeSome);

    Handler m_handler;
    SSL_CTX *m_tls = nullptr;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_calls { 0 };
    std::atomic<int> m_maxCalls { 200 };
    std::atomic<int> m_handshakeFailures { 0 };
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

// A text escaped for XML element content.
QByteArray xmlEscape(const QString &text);

} // namespace standin
