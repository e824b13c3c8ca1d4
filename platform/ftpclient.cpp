/*
 * Runs FTP requests through a single libcurl easy handle, so that the connection opened at log-in
 * serves the ones that follow. Each request takes the same path: reset() clears the previous
 * outcome and sets the URL, the method adds its own options, and perform() runs it and turns a
 * failure into a message. Meanwhile the callbacks record the server's last reply and a
 * cancellation in the shared Impl. connectToHost() has to succeed first; without a handle the
 * folder, upload and size requests fail with a message.
 */
#include "platform/ftpclient.h"

#include "platform/curlbajodemanda.h"

#include <QFile>
#include <QUrl>

namespace platform {

namespace {

// Feeds an upload from the open QFile. A result of 0 tells libcurl that the file has ended, so a
// read error (-1) must become CURL_READFUNC_ABORT, which makes the transfer fail.
size_t readFile(char *target, size_t size, size_t count, void *file)
{
    const qint64 n = static_cast<QFile *>(file)->read(target, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Claims every byte as handled, since a smaller count would make libcurl fail the transfer with a
// write error.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Dropping the empty parts turns "/a//b/" into "a/b", so urlFor() can add its own slashes without
// doubling them.
QString cleanFolder(const QString &folder)
{
    QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    return parts.join(u'/');
}

} // namespace

struct FtpClient::Impl
{
    const TCurl *curl = nullptr;
    CURL *h = nullptr;
    FtpSettings settings;
    QString folder;
    QString error;
    QString lastReply;
    bool aborted = false;
    bool timedOut = false;
    Progress progress;
    QByteArray url, user, password, ca;
    // libcurl keeps this pointer and writes the error text through it, so the buffer must live as
    // long as the handle.
    char buffer[CURL_ERROR_SIZE] = {};

    ~Impl() { wipe(); }

    void wipe()
    {
        password.fill('\0');
        password.clear();
    }

    // The server's reply lines (never what is sent: that carries the password).
    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        // For FTP these are the replies on the control connection. A request can bring several;
        // each non-empty line replaces the one before.
        if (type == CURLINFO_HEADER_IN) {
            const QString line = QString::fromLatin1(data, qsizetype(size)).trimmed();
            if (!line.isEmpty())
                static_cast<Impl *>(self)->lastReply = line;
        }
        return 0;
    }

    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now)
    {
        auto *d = static_cast<Impl *>(self);
        // A nonzero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which perform()
        // reports as a cancelled transfer. The two unnamed counters are those of the download.
        if (!d->progress || d->progress(qint64(now), qint64(total)))
            return 0;
        d->aborted = true;
        return 1;
    }

    // curl_easy_setopt() is variadic, so nothing converts the value: its type must be exactly the
    // one the option expects. That is why the calls pass 0L and 1L, and curl_off_t for sizes.
    template <typename T> void opt(CURLoption o, T value) { curl->easy_setopt(h, o, value); }

    QByteArray urlFor(const QString &name) const
    {
        // With folder "a/b" and name "x.txt" the path is "/a/b/x.txt". An empty name leaves the
        // final slash, which libcurl takes as a folder. libcurl does not count the first slash as
        // the server's root, so the path starts at the log-in folder.
        QUrl u;
        u.setScheme(QStringLiteral("ftp"));
        u.setHost(settings.host);
        u.setPort(settings.port > 0 ? settings.port : 21);
        QString path = QStringLiteral("/");
        if (!folder.isEmpty())
            path += folder + u'/';
        u.setPath(path + name);
        return u.toEncoded();
    }

    // Per-request options back to a plain request on the kept connection.
    void reset(const QByteArray &target)
    {
        url = target;
        *buffer = '\0';
        error.clear();
        aborted = false;
        timedOut = false;
        opt(CURLOPT_URL, url.constData());
        opt(CURLOPT_NOBODY, 0L);
        // The handle remembers options between requests, so without these lines a size query after
        // an upload would still be set up as an upload.
        opt(CURLOPT_UPLOAD, 0L);
        opt(CURLOPT_APPEND, 0L);
        opt(CURLOPT_NOPROGRESS, 1L);
        opt(CURLOPT_READDATA, static_cast<void *>(nullptr));
        opt(CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    }

    bool perform()
    {
        const CURLcode rc = curl->easy_perform(h);
        if (rc == CURLE_OK)
            return true;
        // The buffer holds the more specific text when libcurl filled it; reset() emptied it, so
        // old text cannot show up here. Otherwise the general text for the code is used.
        const QString detail
            = QString::fromUtf8(*buffer ? buffer : curl->easy_strerror(rc)).trimmed();
        switch (rc) {
        case CURLE_OPERATION_TIMEDOUT:
            timedOut = true;
            error = QStringLiteral("El servidor FTP no respondió a tiempo (%1).").arg(detail);
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            error = QStringLiteral("Transferencia cancelada.");
            break;
        case CURLE_LOGIN_DENIED:
            error = QStringLiteral("El servidor FTP rechazó el usuario o la contraseña (%1).")
                        .arg(detail);
            break;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            error = QStringLiteral("No se pudo establecer la conexión cifrada con el servidor "
                                   "FTP (%1).")
                        .arg(detail);
            break;
        default:
            error = detail;
        }
        return false;
    }

    // Does nothing to a handle that is already gone, so it can run repeatedly. Clearing h is also
    // what makes isConnected() false.
    void cleanup()
    {
        if (h)
            curl->easy_cleanup(h);
        h = nullptr;
        wipe();
    }
};

FtpClient::FtpClient()
    : d(std::make_unique<Impl>())
{ }

FtpClient::~FtpClient()
{
    close();
}

bool FtpClient::connectToHost(const FtpSettings &settings)
{
    close();
    d->error.clear();
    d->lastReply.clear();
    d->curl = Curl(&d->error);
    if (!d->curl)
        return false;
    d->h = d->curl->easy_init();
    if (!d->h) {
        d->error = QStringLiteral("No se pudo iniciar la conexión FTP.");
        return false;
    }
    // urlFor() takes the host and port from this copy, for this request and every later one, so it
    // must be filled before the first URL is built.
    d->settings = settings;
    d->settings.host = settings.host.trimmed();
    d->folder.clear();
    d->user = settings.user.trimmed().toUtf8();
    d->password = settings.password.toUtf8();
    d->ca = settings.caFile.trimmed().toLocal8Bit();
    d->opt(CURLOPT_ERRORBUFFER, d->buffer);
    // Keeps libcurl from using signals for its time-outs, which do not suit a program with several
    // threads.
    d->opt(CURLOPT_NOSIGNAL, 1L);
    d->opt(CURLOPT_USERNAME, d->user.constData());
    d->opt(CURLOPT_PASSWORD, d->password.constData());
    d->opt(CURLOPT_WRITEFUNCTION, &discard);
    d->opt(CURLOPT_READFUNCTION, &readFile);
    d->opt(CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    d->opt(CURLOPT_XFERINFODATA, static_cast<void *>(d.get()));
    // libcurl calls the debug function only in verbose mode, and lastReply depends on it.
    d->opt(CURLOPT_VERBOSE, 1L);
    d->opt(CURLOPT_DEBUGFUNCTION, &Impl::debug);
    d->opt(CURLOPT_DEBUGDATA, static_cast<void *>(d.get()));
    d->opt(CURLOPT_FTP_USE_EPSV, 1L);
    // A null port string selects passive mode.
    d->opt(CURLOPT_FTPPORT, static_cast<const char *>(nullptr));
    d->opt(CURLOPT_TRANSFERTEXT, 0L);
    // At least 1 second each, because libcurl reads 0 as its default or as no limit, not as no
    // wait.
    const long connect = qMax(1, settings.connectTimeout);
    const long transfer = qMax(1, settings.transferTimeout);
    d->opt(CURLOPT_CONNECTTIMEOUT, connect);
    // The longer of the two limits: with 15 and 60 seconds, a reply may take up to 60.
    d->opt(CURLOPT_SERVER_RESPONSE_TIMEOUT, qMax(connect, transfer));
    d->opt(CURLOPT_ACCEPTTIMEOUT_MS, connect * 1000);
    // A transfer that moves no byte for that long is stalled.
    d->opt(CURLOPT_LOW_SPEED_LIMIT, 1L);
    d->opt(CURLOPT_LOW_SPEED_TIME, transfer);
    if (settings.tls) {
        // CURLUSESSL_ALL makes the request fail if the server offers no TLS, where a weaker level
        // would go on unencrypted. The value 2 below requires the certificate to match the host
        // name.
        d->opt(CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        d->opt(CURLOPT_SSL_VERIFYPEER, 1L);
        d->opt(CURLOPT_SSL_VERIFYHOST, 2L);
        if (!d->ca.isEmpty())
            d->opt(CURLOPT_CAINFO, d->ca.constData());
    }
    // The log-in folder with no body: connect and log in, nothing more. The connection stays in
    // the handle for the requests that follow.
    d->reset(d->urlFor(QString()));
    // Has to follow reset(), which turns this option off.
    d->opt(CURLOPT_NOBODY, 1L);
    // The greeting and the log-in answer within the connection time.
    d->opt(CURLOPT_TIMEOUT, connect + 1);
    const bool ok = d->perform();
    // This limit covers a whole request and stays in the handle. Left at 16 seconds, for a
    // connectTimeout of 15, it would cut off any longer upload.
    d->opt(CURLOPT_TIMEOUT, 0L);
    if (!ok) {
        const QString error = d->error;
        close();
        d->error = error;
    }
    return ok;
}

void FtpClient::close()
{
    d->cleanup();
    d->folder.clear();
}

bool FtpClient::isConnected() const
{
    return d->h != nullptr;
}

bool FtpClient::changeFolder(const QString &folder)
{
    if (!d->h) {
        d->error = QStringLiteral("No existe conexión con el servidor FTP.");
        return false;
    }
    // urlFor() reads d->folder, so the new folder is put in place before the request and the old
    // one is restored if the server refuses it.
    const QString previous = d->folder;
    d->folder = cleanFolder(folder);
    d->reset(d->urlFor(QString()));
    d->opt(CURLOPT_NOBODY, 1L);
    if (d->perform())
        return true;
    d->folder = previous;
    return false;
}

QString FtpClient::currentFolder() const
{
    return d->folder;
}

bool FtpClient::upload(
    const QString &localFile, const QString &remoteName, bool append, const Progress &progress)
{
    if (!d->h) {
        d->error = QStringLiteral("No existe conexión con el servidor FTP.");
        return false;
    }
    QFile f(localFile);
    if (!f.open(QIODevice::ReadOnly)) {
        d->error = QStringLiteral("No se puede leer %1: %2").arg(localFile, f.errorString());
        return false;
    }
    d->reset(d->urlFor(remoteName));
    d->progress = progress;
    d->opt(CURLOPT_UPLOAD, 1L);
    d->opt(CURLOPT_APPEND, append ? 1L : 0L);
    d->opt(CURLOPT_READDATA, static_cast<void *>(&f));
    // The size announced here is also the total that the progress callback receives.
    d->opt(CURLOPT_INFILESIZE_LARGE, curl_off_t(f.size()));
    d->opt(CURLOPT_NOPROGRESS, progress ? 0L : 1L);
    const bool ok = d->perform();
    d->progress = nullptr;
    // The file object ends with this method while the handle lives on, so the handle must not keep
    // its address.
    d->opt(CURLOPT_READDATA, static_cast<void *>(nullptr));
    return ok;
}

qint64 FtpClient::remoteSize(const QString &remoteName)
{
    if (!d->h) {
        d->error = QStringLiteral("No existe conexión con el servidor FTP.");
        return -1;
    }
    // A request without a body makes libcurl ask for the file's size without transferring it. The
    // result stays -1 when the server gave no size, even though the request succeeded.
    d->reset(d->urlFor(remoteName));
    d->opt(CURLOPT_NOBODY, 1L);
    if (!d->perform())
        return -1;
    curl_off_t size = -1;
    d->curl->easy_getinfo(d->h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return qint64(size);
}

QString FtpClient::error() const
{
    return d->error;
}

QString FtpClient::lastReply() const
{
    return d->lastReply;
}

bool FtpClient::aborted() const
{
    return d->aborted;
}

bool FtpClient::timedOut() const
{
    return d->timedOut;
}

} // namespace platform
