#include "integrations/correo/enviomail.h"

#include "foundation/curlbajodemanda.h"
#include "foundation/kzini.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QUuid>

namespace {

constexpr long kPuertoTLSDirecto = 465;
constexpr long kTiempoConexion = 30; // seconds
constexpr long kTiempoTotal = 300;

// An address as it may go into a header or an SMTP command: no line breaks, no angle brackets,
// no blanks, one "@" with text on both sides.
bool direccionValida(const QString &d)
{
    static const QString prohibidos = QStringLiteral("<>\r\n\t ,;\"");
    for (QChar c : d)
        if (prohibidos.contains(c) || c.unicode() < 32)
            return false;
    const qsizetype arroba = d.indexOf(u'@');
    return arroba > 0 && arroba == d.lastIndexOf(u'@') && arroba < d.size() - 1;
}

// A header text in RFC 2047 form when it is not plain ASCII; line breaks never pass.
QByteArray encabezado(const QString &texto)
{
    QString limpio = texto;
    limpio.replace(u'\r', u' ').replace(u'\n', u' ');
    bool ascii = true;
    for (QChar c : limpio)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return limpio.toLatin1();
    return "=?UTF-8?B?" + limpio.toUtf8().toBase64() + "?=";
}

QByteArray base64EnLineas(const QByteArray &datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

QString html(const QStringList &lineas)
{
    QStringList escapadas;
    for (const QString &l : lineas)
        escapadas << l.toHtmlEscaped();
    return QStringLiteral("<html><body>") + escapadas.join(QStringLiteral("<br>\r\n"))
        + QStringLiteral("</body></html>");
}

QStringList destinatarios(const TRCuentaMail &c)
{
    QStringList r;
    for (const QString &d : { c.Para, c.CuentaCC, c.CuentaCCO })
        if (!d.trimmed().isEmpty())
            r << d.trimmed();
    return r;
}

struct TLectura
{
    QByteArray datos;
    qsizetype pos = 0;
};

size_t leer(char *destino, size_t tam, size_t n, void *usuario)
{
    auto *l = static_cast<TLectura *>(usuario);
    const qsizetype resto = l->datos.size() - l->pos;
    const qsizetype cuanto = qMin<qsizetype>(resto, qsizetype(tam * n));
    memcpy(destino, l->datos.constData() + l->pos, size_t(cuanto));
    l->pos += cuanto;
    return size_t(cuanto);
}

// The host as a URL authority: a name or an address, nothing that changes the URL.
bool servidorValido(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u':' || c == u'['
                || c == u']'))
            return false;
    return true;
}

} // namespace

QString NombreArchivoLimpio(const QString &texto)
{
    QString r;
    for (QChar c : texto.trimmed())
        r += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.') ? c : u'_';
    while (r.startsWith(u'.'))
        r.remove(0, 1);
    return r.isEmpty() ? QStringLiteral("archivo") : r;
}

bool ArmarMensajeMail(const TRCuentaMail &cuenta, QByteArray &mensaje, QString *error)
{
    auto falla = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    if (!direccionValida(cuenta.CuentaMail.trimmed()))
        return falla(
            QStringLiteral("La cuenta de envío no es una dirección válida: ") + cuenta.CuentaMail);
    const QStringList para = destinatarios(cuenta);
    if (para.isEmpty())
        return falla(QStringLiteral("El mensaje no tiene destinatario."));
    for (const QString &d : para)
        if (!direccionValida(d))
            return falla(QStringLiteral("Dirección de correo no válida: ") + d);

    const QByteArray limite = "=_corvanta_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    m += "From: ";
    if (!cuenta.Organizacion.trimmed().isEmpty())
        m += encabezado(cuenta.Organizacion.trimmed()) + " ";
    m += "<" + cuenta.CuentaMail.trimmed().toUtf8() + ">\r\n";
    m += "To: " + cuenta.Para.trimmed().toUtf8() + "\r\n";
    if (!cuenta.CuentaCC.trimmed().isEmpty())
        m += "Cc: " + cuenta.CuentaCC.trimmed().toUtf8() + "\r\n";
    m += "Subject: " + encabezado(cuenta.Asunto) + "\r\n";
    m += "Date: "
        + QLocale::c()
              .toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t"))
              .toLatin1()
        + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@corvanta>\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
    m += "--" + limite + "\r\n";
    m += "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64EnLineas(html(cuenta.Lineas).toUtf8());
    for (const QString &ruta : cuenta.Adjuntos) {
        QFile f(ruta);
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly))
            return falla(QStringLiteral("No se puede leer el archivo adjunto ") + ruta);
        const QString nombre = NombreArchivoLimpio(QFileInfo(ruta).fileName());
        // The plain name for old readers, the exact one (RFC 2231) for the rest.
        QByteArray ascii;
        for (QChar c : nombre)
            ascii += c.unicode() < 127 ? char(c.unicode()) : '_';
        const QByteArray exacto = "UTF-8''" + nombre.toUtf8().toPercentEncoding();
        m += "--" + limite + "\r\n";
        m += "Content-Type: application/octet-stream; name=\"" + ascii + "\"\r\n";
        m += "Content-Disposition: attachment; filename=\"" + ascii + "\"; filename*=" + exacto
            + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        m += base64EnLineas(f.readAll());
    }
    m += "--" + limite + "--\r\n";
    mensaje = m;
    return true;
}

bool EnviarMail(const TRCuentaMail &cuenta, QString *error)
{
    auto falla = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    const QString servidor = cuenta.SMTP.trimmed();
    if (!servidorValido(servidor))
        return falla(QStringLiteral("La cuenta no tiene un servidor SMTP válido."));
    TLectura lectura;
    if (!ArmarMensajeMail(cuenta, lectura.datos, error))
        return false;
    QString errorCurl;
    const TCurl *curl = Curl(&errorCurl);
    if (!curl)
        return falla(errorCurl);
    CURL *h = curl->easy_init();
    if (!h)
        return falla(QStringLiteral("No se pudo iniciar el envío de correo."));

    const long puerto = cuenta.SMTPPort > 0 ? cuenta.SMTPPort : 25;
    const QByteArray url = (puerto == kPuertoTLSDirecto ? "smtps://" : "smtp://")
        + servidor.toUtf8() + ":" + QByteArray::number(qlonglong(puerto));
    const QByteArray desde = "<" + cuenta.CuentaMail.trimmed().toUtf8() + ">";
    curl_slist *rcpt = nullptr;
    for (const QString &d : destinatarios(cuenta))
        rcpt = curl->slist_append(rcpt, ("<" + d.toUtf8() + ">").constData());
    const QByteArray usuario = cuenta.Usr.trimmed().toUtf8();
    QByteArray clave = cuenta.PassW.toUtf8();
    const QByteArray ca = IniSeccion.isEmpty()
        ? QByteArray()
        : LeerIniTexto(QStringLiteral("Correo"), QStringLiteral("TLSCA")).toLocal8Bit();
    char detalle[CURL_ERROR_SIZE] = {};

    curl->easy_setopt(h, CURLOPT_URL, url.constData());
    curl->easy_setopt(h, CURLOPT_MAIL_FROM, desde.constData());
    curl->easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    curl->easy_setopt(h, CURLOPT_READFUNCTION, &leer);
    curl->easy_setopt(h, CURLOPT_READDATA, &lectura);
    curl->easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl->easy_setopt(h, CURLOPT_ERRORBUFFER, detalle);
    curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kTiempoConexion);
    curl->easy_setopt(h, CURLOPT_TIMEOUT, kTiempoTotal);
    // A server that stops answering (a refused login it does not report) ends the sending.
    curl->easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, kTiempoConexion);
    curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl->easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    if (cuenta.ConAutenticacion) {
        // The password never goes over a connection in the clear.
        curl->easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl->easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
        curl->easy_setopt(h, CURLOPT_PASSWORD, clave.constData());
    } else {
        curl->easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    }
    const CURLcode rc = curl->easy_perform(h);
    curl->slist_free_all(rcpt);
    curl->easy_cleanup(h);
    clave.fill('\0');
    if (rc != CURLE_OK)
        return falla(QString::fromUtf8(*detalle ? detalle : curl->easy_strerror(rc)));
    return true;
}
