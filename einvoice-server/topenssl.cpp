/*
 * Turns a certificate, a private key and a service name into the signed, base64-encoded request
 * that the agency's login service expects. Execute drives the work: it resolves both paths, loads
 * and matches certificate and key, has GrabarTRA build the XML, signs it and encodes the DER. Each
 * failure ends it with false and a text in FErrorDesc. The OpenSSL objects are held in unique_ptr
 * types, so every early return frees them. The fingerprint and permission helpers are static and
 * work apart from Execute.
 */
#include "einvoice-server/topenssl.h"

#include "einvoice-server/tributelconfig.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <memory>

namespace tributel {

namespace {

// 1048576 bytes; the cap also keeps the sizes passed to OpenSSL within an int.
constexpr qint64 kMaxPemSize = 1 << 20;

// The free function is a template argument, so the pointer types store no deleter pointer. It must
// return void, which is why BIO_free_all is used and not BIO_free, which returns an int.
template <typename T, void (*F)(T *)> struct Deleter
{
    void operator()(T *p) const { F(p); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;

// Never ask for a pass phrase on a terminal: an encrypted key is simply not readable here.
int noPassword(char *, int, int, void *)
{
    return 0;
}

// A file that cannot be opened and one above the limit both give an empty array, which the loaders
// then report as an unreadable certificate or key.
QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPemSize)
        return {};
    return f.readAll();
}

// Reads PEM first, then DER; the failed attempts leave nothing in the error queue.
template <typename Ptr, typename Pem, typename Der>
Ptr loadPemOrDer(const QByteArray &data, Pem &&pem, Der &&der)
{
    // The memory BIO reads the bytes in place without copying them, so data must outlive it.
    BioPtr bio(BIO_new_mem_buf(data.constData(), int(data.size())));
    Ptr out(pem(bio.get(), nullptr, noPassword, nullptr));
    if (!out) {
        // The PEM attempt has already consumed the first BIO, so the DER attempt needs a new one
        // from the first byte.
        BioPtr raw(BIO_new_mem_buf(data.constData(), int(data.size())));
        out.reset(der(raw.get(), nullptr));
    }
    ERR_clear_error();
    return out;
}

X509Ptr loadCertificate(const QByteArray &data)
{
    return loadPemOrDer<X509Ptr>(data, PEM_read_bio_X509, d2i_X509_bio);
}

KeyPtr loadKey(const QByteArray &data)
{
    return loadPemOrDer<KeyPtr>(data, PEM_read_bio_PrivateKey, d2i_PrivateKey_bio);
}

// Returns the oldest queued error, usually the nearest to the cause, and drops the rest so that
// they do not show up in a later message. An empty queue gives an empty text, for which Execute
// has a general message.
QString opensslError()
{
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e)
        return {};
    char buf[256] = {};
    ERR_error_string_n(e, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

QString escapeXml(const QString &s)
{
    return s.toHtmlEscaped(); // &, <, >, "
}

} // namespace

TOpenSSL::TOpenSSL()
    : FPath(TributelConfig::libraryFolder())
{ }

// The folder must end in '/', as libraryFolder's does: "a.crt" with "/opt/x/" gives
// "/opt/x/a.crt". A name such as "sub/a.crt" comes back unchanged and so is relative to the
// working directory.
QString TOpenSSL::resolve(const QString &file, const QString &folder)
{
    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')))
        return file;
    return folder + file;
}

// The offset is added as text because the format string does not produce one: 15:30:00 UTC becomes
// 12:30:00-03:00.
QString TOpenSSL::traTime(const QDateTime &moment)
{
    return moment.toOffsetFromUtc(-3 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("-03:00");
}

QByteArray TOpenSSL::GrabarTRA(const QString &servicio, const QDateTime &now)
{
    // The bound is exclusive, so ids run from 0 to 2147483646 and fit a signed 32-bit integer.
    const quint32 uniqueId = QRandomGenerator::global()->bounded(2147483647u);
    const QString crlf = QStringLiteral("\r\n");
    // The window opens 12 hours before now and closes 12 hours after, so a local clock that is a
    // few hours off still gives a request valid at the agency's time. Each arg applies only to the
    // literal right before it, so a "%1" in the service name is not replaced.
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + crlf
        + QStringLiteral("<loginTicketRequest version=\"1.0\">") + crlf
        + QStringLiteral("  <header>") + crlf
        + QStringLiteral("    <uniqueId>%1</uniqueId>").arg(uniqueId) + crlf
        + QStringLiteral("    <generationTime>%1</generationTime>")
              .arg(traTime(now.addSecs(-12 * 3600)))
        + crlf
        + QStringLiteral("    <expirationTime>%1</expirationTime>")
              .arg(traTime(now.addSecs(12 * 3600)))
        + crlf + QStringLiteral("  </header>") + crlf
        + QStringLiteral("  <service>%1</service>").arg(escapeXml(servicio)) + crlf
        + QStringLiteral("</loginTicketRequest>") + crlf;
    return s.toUtf8();
}

// Hashes the re-encoded DER and not the file's bytes, so the same certificate stored as PEM or as
// DER gives the same value.
QByteArray TOpenSSL::certificateFingerprint(const QString &file)
{
    const X509Ptr cert = loadCertificate(readSmallFile(file));
    if (!cert)
        return {};
    unsigned char *der = nullptr;
    // With a null pointer i2d_X509 allocates the buffer itself; it belongs to this method and is
    // released once the hash has been taken.
    const int len = i2d_X509(cert.get(), &der);
    if (len <= 0)
        return {};
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(der), len), QCryptographicHash::Sha256);
    OPENSSL_free(der);
    return hash.toHex();
}

QString TOpenSSL::keyPermissionWarning(const QString &file)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    // Only the read bits of group and others count: mode 0640 gives the warning, 0600 does not. A
    // file whose state cannot be read gives no warning either.
    if ((st.st_mode & (S_IRGRP | S_IROTH)) == 0)
        return {};
    return QStringLiteral("Advertencia: la clave privada \"%1\" puede ser leída por otros usuarios "
                          "del equipo; restrinja sus permisos al dueño (chmod 600).")
        .arg(file);
}

bool TOpenSSL::Execute(const QString &aCertificado, const QString &aClavePrivada,
    const QString &aServicio, QString &Resultado)
{
    Resultado.clear();
    FErrorDesc.clear();
    FServicio = aServicio;
    FCertificado = resolve(aCertificado, FPath);
    FClavePrivada = resolve(aClavePrivada, FPath);
    // Missing files are told apart here, before loading, where a missing and a malformed file
    // would look the same.
    if (!QFileInfo(FCertificado).isFile()) {
        FErrorDesc = QStringLiteral("No se encontró el certificado \"%1\"").arg(FCertificado);
        return false;
    }
    if (!QFileInfo(FClavePrivada).isFile()) {
        FErrorDesc = QStringLiteral("No se encontró la clave privada \"%1\"").arg(FClavePrivada);
        return false;
    }
    const X509Ptr cert = loadCertificate(readSmallFile(FCertificado));
    if (!cert) {
        FErrorDesc = QStringLiteral("Error de encriptación: no se pudo leer el certificado \"%1\"")
                         .arg(FCertificado);
        return false;
    }
    const KeyPtr key = loadKey(readSmallFile(FClavePrivada));
    if (!key) {
        FErrorDesc
            = QStringLiteral("Error de encriptación: no se pudo leer la clave privada \"%1\" "
                             "(una clave protegida con contraseña no se admite)")
                  .arg(FClavePrivada);
        return false;
    }
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        ERR_clear_error();
        FErrorDesc = QStringLiteral("Error de encriptación: la clave privada no corresponde al "
                                    "certificado \"%1\"")
                         .arg(FCertificado);
        return false;
    }

    const QByteArray tra = GrabarTRA(aServicio, QDateTime::currentDateTimeUtc());
    // This BIO also borrows its bytes, so tra must stay alive until CMS_sign has read them.
    BioPtr in(BIO_new_mem_buf(tra.constData(), int(tra.size())));
    // CMS_BINARY signs the bytes as they are, without line-end translation. As CMS_DETACHED is not
    // set, the request travels inside the message.
    CmsPtr cms(CMS_sign(cert.get(), key.get(), nullptr, in.get(), CMS_BINARY));
    BioPtr out(BIO_new(BIO_s_mem()));
    if (!cms || !out || i2d_CMS_bio(out.get(), cms.get()) != 1) {
        const QString why = opensslError();
        FErrorDesc = why.isEmpty() ? QStringLiteral("Error de encriptación")
                                   : QStringLiteral("Error de encriptación: %1").arg(why);
        return false;
    }
    char *data = nullptr;
    // The pointer refers to memory that out owns; the QByteArray copies it before out is
    // destroyed.
    const long len = BIO_get_mem_data(out.get(), &data);
    Resultado = QString::fromLatin1(QByteArray(data, int(len)).toBase64());
    if (Resultado.isEmpty()) {
        FErrorDesc = QStringLiteral("Error de encriptación");
        return false;
    }
    return true;
}

} // namespace tributel
