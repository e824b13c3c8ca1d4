#pragma once
// An FTP session over libcurl: one easy handle that keeps the logged-in control connection for
// every request that follows (change of folder, uploads, sizes) until close() or destruction.
// Passive mode (EPSV, then PASV), binary transfers; explicit TLS (AUTH TLS, certificate and host
// name verified) when asked. Every wait is bounded: the connection and each server reply by
// connectTimeout, a transfer by transferTimeout without progress. Folders are relative to the
// folder the account logs in to. The password is never kept in a message or a log.

#include <QString>
#include <functional>
#include <memory>

namespace platform {

struct FtpSettings
{
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    bool tls = false;
    QString caFile; // authority for the server's certificate; empty: the system's
    int connectTimeout = 15; // seconds
    int transferTimeout = 60; // seconds without a byte moving
};

class FtpClient
{
public:
    // Called while a transfer runs with the bytes sent and the total; false aborts it.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Connects and logs in (closing a session open before); false with the reason in error().
    bool connectToHost(const FtpSettings &settings);
    // Sends QUIT and drops the connection.
    void close();
    bool isConnected() const;

    // Makes `folder` (relative, "/" separated, empty: the log-in folder) the current one. On
    // failure the current folder stays and lastReply() holds the server's own text.
    bool changeFolder(const QString &folder);
    QString currentFolder() const;

    // Uploads the local file into the current folder under `remoteName`: STOR, or APPE when
    // `append`. False when it fails, is aborted by `progress` or stalls.
    bool upload(const QString &localFile, const QString &remoteName, bool append,
        const Progress &progress = {});
    // SIZE of a file in the current folder; -1 when unknown.
    qint64 remoteSize(const QString &remoteName);

    // The reason of the last failure, and the last reply line the server sent.
    QString error() const;
    QString lastReply() const;
    // The last request was stopped by its progress callback, or by a time-out.
    bool aborted() const;
    bool timedOut() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
