/*
 * Carries out each FTP operation as self-contained libcurl requests, so no session survives
 * between calls. A TRFtp record becomes a TDestino, TPedidoFtp turns that into a configured
 * handle, and the caller adds its own options before running it. The order is fixed: preparar must
 * return a handle before correr or any further option is used. An upload takes two requests, one
 * to store the file and one to ask the server for its size.
 */
#include "integrations/ftp/clienteftp.h"

#include "foundation/curlbajodemanda.h"
#include "foundation/kzini.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Seconds. The transfer limit covers the whole request, connection included. They are long because
// libcurl reads numeric options as long through variable arguments.
constexpr long kTiempoConexion = 15;
constexpr long kTiempoTransferencia = 300;

// libcurl calls this repeatedly for the next block. A return of 0 at the end of the file finishes
// the upload, while a read error (-1) becomes an abort, so a broken read is not taken for the end.
size_t leerArchivo(char *destino, size_t tamanio, size_t cantidad, void *archivo)
{
    auto *f = static_cast<QFile *>(archivo);
    const qint64 n = f->read(destino, qint64(tamanio * cantidad));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Reporting the full size tells libcurl the data was consumed; a smaller number would fail the
// transfer. Without this callback libcurl would write received data to standard output.
size_t descartar(char *, size_t tamanio, size_t cantidad, void *)
{
    return tamanio * cantidad;
}

struct TDestino
{
    QByteArray url;
    bool tls = false;
};

// The URL of the folder (and of the file in it, when given).
TDestino destino(const TRFtp &ftp, const QString &archivo = {})
{
    QString servidor = ftp.Server.trimmed();
    TDestino d;
    if (servidor.startsWith(QLatin1String("ftps://"), Qt::CaseInsensitive)) {
        d.tls = true;
        servidor = servidor.mid(7);
    } else if (servidor.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
        servidor = servidor.mid(6);
    }
    // Slashes are completed on both sides, so "cobros" becomes "/cobros/" and the file name can be
    // appended directly. With no file the URL ends in a slash, which libcurl reads as a folder.
    QString carpeta = ftp.PathInic.trimmed();
    if (!carpeta.startsWith(u'/'))
        carpeta.prepend(u'/');
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(servidor);
    url.setPort(ftp.Port > 0 ? ftp.Port : 21);
    url.setPath(carpeta + archivo);
    d.url = url.toEncoded();
    return d;
}

// One libcurl request on the account; the error text in `error`.
class TPedidoFtp
{
public:
    TPedidoFtp(const TRFtp &ftp, QString &error)
        : m_ftp(ftp)
        , m_error(error)
    {
        m_curl = Curl(&m_error);
        if (m_curl)
            m_h = m_curl->easy_init();
        // Written only when the library is there but gives no handle; otherwise the text is left
        // to Curl(), which received m_error.
        if (m_curl && !m_h)
            m_error = QStringLiteral("No se pudo iniciar la conexión FTP.");
    }
    ~TPedidoFtp()
    {
        if (m_h)
            m_curl->easy_cleanup(m_h);
        // Overwrites this object's copy of the password once the handle is closed.
        m_clave.fill('\0');
    }
    TPedidoFtp(const TPedidoFtp &) = delete;
    TPedidoFtp &operator=(const TPedidoFtp &) = delete;

    CURL *preparar(const TDestino &d)
    {
        if (!m_h)
            return nullptr;
        auto opt = m_curl->easy_setopt;
        m_url = d.url;
        m_usuario = m_ftp.User.trimmed().toUtf8();
        m_clave = m_ftp.Psw.toUtf8();
        m_ca = LeerIniTexto(QStringLiteral("CobroElectronico"), QStringLiteral("CertificadosCA"))
                   .trimmed()
                   .toLocal8Bit();
        opt(m_h, CURLOPT_URL, m_url.constData());
        opt(m_h, CURLOPT_ERRORBUFFER, m_buffer);
        opt(m_h, CURLOPT_NOSIGNAL, 1L);
        opt(m_h, CURLOPT_CONNECTTIMEOUT, kTiempoConexion);
        opt(m_h, CURLOPT_TIMEOUT, kTiempoTransferencia);
        opt(m_h, CURLOPT_USERNAME, m_usuario.constData());
        opt(m_h, CURLOPT_PASSWORD, m_clave.constData());
        opt(m_h, CURLOPT_WRITEFUNCTION, &descartar);
        if (d.tls) {
            // Requires TLS on both the control and the data connection; the request fails if the
            // server refuses it, with no fall back to plain text.
            opt(m_h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            opt(m_h, CURLOPT_SSL_VERIFYPEER, 1L);
            opt(m_h, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!m_ca.isEmpty())
                opt(m_h, CURLOPT_CAINFO, m_ca.constData());
        }
        return m_h;
    }

    bool correr()
    {
        const CURLcode rc = m_curl->easy_perform(m_h);
        if (rc == CURLE_OK)
            return true;
        // The buffer holds the detailed text when libcurl wrote one; if it is empty, the generic
        // text for the code is used.
        m_error = QString::fromUtf8(*m_buffer ? m_buffer : m_curl->easy_strerror(rc));
        return false;
    }

    const TCurl *curl() const { return m_curl; }

private:
    const TRFtp &m_ftp;
    QString &m_error;
    const TCurl *m_curl = nullptr;
    CURL *m_h = nullptr;
    QByteArray m_url, m_usuario, m_clave, m_ca;
    char m_buffer[CURL_ERROR_SIZE] = {};
};

} // namespace

bool ConectarFtp(const TRFtp &ftp, QString &error)
{
    TPedidoFtp p(ftp, error);
    CURL *h = p.preparar(destino(ftp));
    if (!h)
        return false;
    // The folder's URL with no body: log in and change to it, nothing more.
    p.curl()->easy_setopt(h, CURLOPT_NOBODY, 1L);
    return p.correr();
}

bool SubirArchivoFtp(const TRFtp &ftp, const QString &archivo, QString &error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se puede leer %1: %2").arg(archivo, f.errorString());
        return false;
    }
    const QString nombre = QFileInfo(archivo).fileName();
    const qint64 local = f.size();
    {
        // The inner block closes this handle before the size is asked for, and f outlives it
        // because the read callback uses f during correr.
        TPedidoFtp p(ftp, error);
        CURL *h = p.preparar(destino(ftp, nombre));
        if (!h)
            return false;
        auto opt = p.curl()->easy_setopt;
        // STOR, never APPE: a batch sent again replaces its file instead of doubling the debits.
        opt(h, CURLOPT_UPLOAD, 1L);
        opt(h, CURLOPT_APPEND, 0L);
        opt(h, CURLOPT_READFUNCTION, &leerArchivo);
        opt(h, CURLOPT_READDATA, &f);
        opt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(local));
        if (!p.correr())
            return false;
    }
    // The remote size must be the local one.
    TPedidoFtp p(ftp, error);
    CURL *h = p.preparar(destino(ftp, nombre));
    if (!h)
        return false;
    p.curl()->easy_setopt(h, CURLOPT_NOBODY, 1L);
    if (!p.correr())
        return false;
    // libcurl also reports -1 for an unknown size, so a server that does not give one counts as a
    // failure, even for an empty file.
    curl_off_t remoto = -1;
    p.curl()->easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &remoto);
    if (remoto != local) {
        error = QStringLiteral("El servidor guardó %1 bytes de los %2 de %3.")
                    .arg(qlonglong(remoto))
                    .arg(local)
                    .arg(nombre);
        return false;
    }
    return true;
}
