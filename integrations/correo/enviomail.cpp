/*
 * Composes an account's message as MIME text and sends it over SMTP through libcurl. EnviarMail
 * checks the server name, has ArmarMensajeMail build headers, HTML body and attachments in memory,
 * collects the envelope addresses and hands it all to a TSesionSMTP, whose read callback feeds the
 * bytes to libcurl. ProbarConexionMail uses the same session without a message. Addresses pass
 * direccionValida and free header texts lose their line breaks before they are written, a rule
 * that new headers must keep.
 */
#include "integrations/correo/enviomail.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/curlbajodemanda.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <cstring>

namespace {

// TLS starts with the connection on this port (an smtps URL), so enviar has no unencrypted attempt
// to fall back to.
constexpr long kPuertoTLSDirecto = 465;
constexpr int kTiempoConexion = 15; // seconds
constexpr int kTiempoEnvio = 120;

// An address as it may go into a header or an SMTP command: no line breaks, no angle brackets,
// no blanks, one "@" with text on both sides.
bool direccionValida(const QString &d)
{
    // The comma matters too: PartirDireccionesMail splits on it, and a copy field holding several
    // addresses is refused because of it. Only ASCII gets through, so the toLatin1 calls on
    // addresses lose nothing.
    static const QString prohibidos = QStringLiteral("<>\r\n\t ,;\"()[]\\");
    for (QChar c : d)
        if (prohibidos.contains(c) || c.unicode() < 32 || c.unicode() > 126)
            return false;
    const qsizetype arroba = d.indexOf(u'@');
    // Both searches agree only when there is a single "@". In "a@" it sits at 1 and size() - 1 is
    // also 1, so the missing domain is refused.
    return arroba > 0 && arroba == d.lastIndexOf(u'@') && arroba < d.size() - 1;
}

QString sinSaltos(QString texto)
{
    return texto.remove(u'\r').remove(u'\n');
}

// A header text; RFC 2047 encoded words (each under 76 characters, folded) when it is not plain
// ASCII, so that accents arrive. Line breaks never pass.
QByteArray encabezado(const QString &texto)
{
    const QString limpio = sinSaltos(texto);
    bool ascii = true;
    for (QChar c : limpio)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return limpio.toLatin1();
    QByteArrayList palabras;
    QByteArray trozo;
    for (qsizetype i = 0; i < limpio.size(); ++i) {
        // A surrogate pair stays in one word.
        const qsizetype n = limpio.at(i).isHighSurrogate() && i + 1 < limpio.size() ? 2 : 1;
        const QByteArray c = limpio.mid(i, n).toUtf8();
        i += n - 1;
        // 45 bytes become 60 base64 characters, and the 12 of the markers around them make 72,
        // under the limit of 76. Testing before a whole character is added keeps its UTF-8 bytes
        // in one word, since each word is decoded on its own.
        if (trozo.size() + c.size() > 45) {
            palabras << "=?UTF-8?B?" + trozo.toBase64() + "?=";
            trozo.clear();
        }
        trozo += c;
    }
    if (!trozo.isEmpty())
        palabras << "=?UTF-8?B?" + trozo.toBase64() + "?=";
    // A line break followed by a space folds the header; readers drop the gap between adjacent
    // encoded words, so the text joins up again.
    return palabras.join("\r\n ");
}

// A display name: encoded words when it is not ASCII, else a quoted string, so that its
// punctuation never reads as addresses.
QByteArray nombreVisible(const QString &nombre)
{
    const QByteArray e = encabezado(nombre);
    if (e.startsWith("=?"))
        return e;
    QByteArray r = "\"";
    // A quote or a backslash would end or alter the quoted string, so each gets a backslash in
    // front: Ana "X" goes out as "Ana \"X\"".
    for (char c : e) {
        if (c == '"' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + "\"";
}

QByteArray base64EnLineas(const QByteArray &datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray r;
    // Leaves room for a CRLF on each line: 200 base64 characters make lines of 76, 76 and 48, and
    // 200 / 76 * 2 + 2 gives the 6 extra bytes.
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

// Para, then CuentaCC and CuentaCCO when present: every address the envelope carries.
bool destinatarios(const TRCuentaMail &c, QStringList &todos, QStringList &para, QString &error)
{
    QString mala;
    if (!PartirDireccionesMail(c.Para, para, &mala)) {
        error = c.Para.trimmed().isEmpty()
            ? QStringLiteral("El mensaje no tiene destinatario.")
            : QStringLiteral("Dirección de correo no válida: ") + mala;
        return false;
    }
    todos = para;
    // Each copy field holds one address or nothing; a blank one is skipped.
    for (const QString &copia : { c.CuentaCC.trimmed(), c.CuentaCCO.trimmed() }) {
        if (copia.isEmpty())
            continue;
        if (!direccionValida(copia)) {
            error = QStringLiteral("Dirección de correo no válida: ") + copia;
            return false;
        }
        todos << copia;
    }
    return true;
}

// Upload state shared with leer: the whole message and how much of it libcurl has taken. pos must
// return to 0 before the same message is sent again.
struct TLectura
{
    QByteArray datos;
    qsizetype pos = 0;
};

// The read callback for libcurl. With 100 bytes left and a buffer of 64 it hands over 64, then 36,
// then 0, and that 0 is what ends the message.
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

// A value of 0 or less gives the default, because libcurl reads a CURLOPT_TIMEOUT of 0 as no limit
// at all.
int segundosIni(const char *clave, int defecto)
{
    if (IniSeccion.isEmpty())
        return defecto;
    const int v = LeerIniInteger(QStringLiteral("Correo"), QString::fromLatin1(clave));
    return v > 0 ? v : defecto;
}

// An empty result leaves CURLOPT_CAINFO unset, so libcurl keeps its own source of certificates.
QByteArray archivoCA()
{
    if (IniSeccion.isEmpty())
        return {};
    QString ca = LeerIniTexto(QStringLiteral("Correo"), QStringLiteral("CertificadosCA"));
    // The key's earlier name.
    if (ca.isEmpty())
        ca = LeerIniTexto(QStringLiteral("Correo"), QStringLiteral("TLSCA"));
    return ca.toLocal8Bit();
}

// The mail wait message, closed on every path.
class TEsperaMail
{
public:
    explicit TEsperaMail(const QString &texto) { MsjEsperaMostrar(MsjEsperaMail, texto.left(130)); }
    ~TEsperaMail() { MsjEsperaCerrar(); }
    // A copy would close the wait message a second time.
    TEsperaMail(const TEsperaMail &) = delete;
    TEsperaMail &operator=(const TEsperaMail &) = delete;
};

// One SMTP session over libcurl: the message (or none, to only connect and log in) to the
// envelope's addresses.
class TSesionSMTP
{
public:
    // Both are held by reference, so the function table and the account must outlive the session.
    TSesionSMTP(const TCurl &curl, const TRCuentaMail &cuenta)
        : m_curl(curl)
        , m_cuenta(cuenta)
    { }

    // conClave: log in with the account's user. cifrado: demand TLS (else only try it).
    CURLcode correr(
        bool conClave, bool cifrado, const QStringList &sobre, TLectura *mensaje, QString &detalle)
    {
        CURL *h = m_curl.easy_init();
        if (!h) {
            detalle = QStringLiteral("No se pudo iniciar el envío de correo.");
            return CURLE_FAILED_INIT;
        }
        const QString servidor = m_cuenta.SMTP.trimmed();
        const long puerto = puertoCuenta(m_cuenta);
        const QByteArray url = (puerto == kPuertoTLSDirecto ? "smtps://" : "smtp://")
            + servidor.toUtf8() + ":" + QByteArray::number(qlonglong(puerto));
        const QByteArray desde = "<" + m_cuenta.CuentaMail.trimmed().toUtf8() + ">";
        // libcurl keeps a pointer to this list instead of copying it, so it has to live until the
        // transfer is over.
        curl_slist *rcpt = nullptr;
        for (const QString &d : sobre)
            rcpt = m_curl.slist_append(rcpt, ("<" + d.toUtf8() + ">").constData());
        const QByteArray usuario = m_cuenta.Usr.trimmed().toUtf8();
        QByteArray clave = m_cuenta.PassW.toUtf8();
        const QByteArray ca = archivoCA();
        const long conexion = segundosIni("TiempoConexion", kTiempoConexion);
        const long envio = segundosIni("TiempoEnvio", kTiempoEnvio);
        // libcurl may write here until the handle is cleaned up. It starts empty so that a failure
        // without a text of its own falls back to easy_strerror.
        char error[CURL_ERROR_SIZE] = {};

        m_curl.easy_setopt(h, CURLOPT_URL, url.constData());
        m_curl.easy_setopt(h, CURLOPT_ERRORBUFFER, error);
        m_curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        m_curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, conexion);
        // This limit covers the whole transfer, connecting included, so large attachments on a
        // slow line must fit in it.
        m_curl.easy_setopt(h, CURLOPT_TIMEOUT, envio);
        m_curl.easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, envio);
        m_curl.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        m_curl.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!ca.isEmpty())
            m_curl.easy_setopt(h, CURLOPT_CAINFO, ca.constData());
        // With CURLUSESSL_ALL a server that offers no TLS ends the attempt with
        // CURLE_USE_SSL_FAILED, the code enviar looks for; CURLUSESSL_TRY goes on in the clear.
        m_curl.easy_setopt(h, CURLOPT_USE_SSL, long(cifrado ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        // EnviarMail asks for a login each time; an account without a user still sends without
        // one.
        if (conClave && !usuario.isEmpty()) {
            m_curl.easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
            m_curl.easy_setopt(h, CURLOPT_PASSWORD, clave.constData());
            m_curl.easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN;AUTH=PLAIN");
        }
        if (mensaje) {
            m_curl.easy_setopt(h, CURLOPT_MAIL_FROM, desde.constData());
            m_curl.easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
            m_curl.easy_setopt(h, CURLOPT_READFUNCTION, &leer);
            m_curl.easy_setopt(h, CURLOPT_READDATA, mensaje);
            m_curl.easy_setopt(h, CURLOPT_UPLOAD, 1L);
        } else {
            // Greeting, TLS and login, then the connection closes.
            m_curl.easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
        }
        const CURLcode rc = m_curl.easy_perform(h);
        // The handle goes first because it still refers to the recipient list; the list is freed
        // after it.
        m_curl.easy_cleanup(h);
        m_curl.slist_free_all(rcpt);
        clave.fill('\0');
        if (rc != CURLE_OK)
            detalle = QString::fromUtf8(*error ? error : m_curl.easy_strerror(rc));
        return rc;
    }

    // TLS demanded; an account that allows the clear goes on without TLS (and without its
    // login) only when the server offers none.
    CURLcode enviar(bool conClave, const QStringList &sobre, TLectura *mensaje, QString &detalle)
    {
        CURLcode rc = correr(conClave, true, sobre, mensaje, detalle);
        // The second attempt drops the login, as the password would travel unencrypted. detalle is
        // written on failure only, so it may still hold the first attempt's text when the second
        // succeeds: go by the returned code.
        if (rc == CURLE_USE_SSL_FAILED && m_cuenta.PermiteSinCifrado
            && puertoCuenta(m_cuenta) != kPuertoTLSDirecto) {
            // The first attempt may have consumed part of the message; starting from there would
            // lose its beginning.
            if (mensaje)
                mensaje->pos = 0;
            rc = correr(false, false, sobre, mensaje, detalle);
        }
        return rc;
    }

    static long puertoCuenta(const TRCuentaMail &c) { return c.SMTPPort > 0 ? c.SMTPPort : 25; }

private:
    const TCurl &m_curl;
    const TRCuentaMail &m_cuenta;
};

} // namespace

// All or nothing: one bad part empties direcciones. An empty part, as after a trailing comma, is
// bad too, and mala then gets the whole list because the part has no text to show. A blank list
// fails the same way.
bool PartirDireccionesMail(const QString &lista, QStringList &direcciones, QString *mala)
{
    direcciones.clear();
    for (const QString &parte : lista.split(u',')) {
        const QString d = parte.trimmed();
        if (!direccionValida(d)) {
            if (mala)
                *mala = d.isEmpty() ? lista.trimmed() : d;
            direcciones.clear();
            return false;
        }
        direcciones << d;
    }
    return !direcciones.isEmpty();
}

QStringList LineasHtmlMail(const TRCuentaMail &cuenta)
{
    // Account texts are escaped before tags are put around them, so a "<" in the message shows as
    // a character and does not start a tag.
    const auto html = [](const QString &t) { return t.toHtmlEscaped(); };
    const auto lineas = [](const QStringList &l) {
        QStringList r;
        for (const QString &x : l)
            r << x.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        return r;
    };
    QStringList r { QStringLiteral("<Html>"), QStringLiteral("<head>"), QStringLiteral("</head>") };
    if (!cuenta.UrlLogo.trimmed().isEmpty())
        r << QStringLiteral("<img src=\"http://") + html(sinSaltos(cuenta.UrlLogo.trimmed()))
                + QStringLiteral("\" />");
    r << QStringLiteral("<body><h1><strong>") + html(sinSaltos(cuenta.Organizacion))
            + QStringLiteral("</strong></h1>");
    for (const QString &l : lineas(cuenta.Mensaje))
        r << html(l) + QStringLiteral("<br>");
    r << QStringLiteral("<br>") << QStringLiteral("<br>");
    for (const QString &l : lineas(cuenta.PieMensaje))
        r << html(l) + QStringLiteral("<br>");
    r << QStringLiteral("<br>") << QStringLiteral("</body>") << QStringLiteral("</Html>");
    return r;
}

// Builds in a local and assigns mensaje at the end, so a failure leaves it untouched. Its failures
// all concern addresses, and EnviarMail counts on that when it reports TFallaMail::Direcciones.
bool ArmarMensajeMail(const TRCuentaMail &cuenta, QByteArray &mensaje, QString *error)
{
    auto falla = [error](const QString &texto) {
        if (error)
            *error = texto;
        return false;
    };
    const QString desde = cuenta.CuentaMail.trimmed();
    if (!direccionValida(desde))
        return falla(QStringLiteral("La cuenta de envío no es una dirección válida: ") + desde);
    QStringList todos, para;
    QString motivo;
    if (!destinatarios(cuenta, todos, para, motivo))
        return falla(motivo);

    // The underscore is not in the base64 alphabet, so an encoded part cannot contain the
    // boundary.
    const QByteArray limite = "=_corvanta_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    m += "From: ";
    if (const QString nombre = sinSaltos(cuenta.Organizacion).trimmed(); !nombre.isEmpty())
        m += nombreVisible(nombre) + " ";
    m += "<" + desde.toLatin1() + ">\r\n";
    m += "Reply-To: <" + desde.toLatin1() + ">\r\n";
    m += "To: " + para.join(QStringLiteral(", ")).toLatin1() + "\r\n";
    if (!cuenta.CuentaCC.trimmed().isEmpty())
        m += "Cc: " + cuenta.CuentaCC.trimmed().toLatin1() + "\r\n";
    m += "Subject: " + encabezado(cuenta.Asunto) + "\r\n";
    // The C locale keeps day and month names in English, as mail dates require, whatever the
    // workstation's language.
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
    m += base64EnLineas(LineasHtmlMail(cuenta).join(QStringLiteral("\r\n")).toUtf8());
    for (const QString &ruta : cuenta.Adjuntos) {
        QFile f(ruta);
        // A listed file that is not there is left out; the mail still goes.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString nombre;
        // A name that LimpiarNombreArchivo refuses is replaced, so the attachment still goes.
        try {
            nombre = LimpiarNombreArchivo(QFileInfo(ruta).fileName());
        } catch (const EKzError &) {
            nombre = QStringLiteral("archivo");
        }
        // The plain name for old readers, the exact one (RFC 2231) for the rest.
        QByteArray ascii;
        // "Año.pdf" becomes "A_o.pdf" here, while exacto carries UTF-8''A%C3%B1o.pdf.
        for (QChar c : nombre)
            ascii += c.unicode() >= 32 && c.unicode() < 127 ? char(c.unicode()) : '_';
        const QByteArray exacto = "UTF-8''" + nombre.toUtf8().toPercentEncoding();
        m += "--" + limite + "\r\n";
        m += "Content-Type: application/octet-stream; name=\"" + ascii + "\"\r\n";
        m += "Content-Disposition: attachment; filename=\"" + ascii + "\"; filename*=" + exacto
            + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        m += base64EnLineas(f.readAll());
    }
    // The two hyphens at the end mark the last boundary and close the multipart body.
    m += "--" + limite + "--\r\n";
    mensaje = m;
    return true;
}

bool EnviarMail(const TRCuentaMail &cuenta, QString *error, TFallaMail *falla)
{
    auto fallar = [error, falla](TFallaMail tipo, const QString &texto) {
        if (error)
            *error = texto;
        if (falla)
            *falla = tipo;
        return false;
    };
    if (falla)
        *falla = TFallaMail::Ninguna;
    // Lives until the function returns, so the wait message covers both composing and sending.
    const TEsperaMail espera(QStringLiteral("Enviando correo electrónico a ") + cuenta.Para);
    if (!servidorValido(cuenta.SMTP.trimmed()))
        return fallar(
            TFallaMail::Envio, QStringLiteral("La cuenta no tiene un servidor SMTP válido."));
    TLectura lectura;
    QString motivo;
    if (!ArmarMensajeMail(cuenta, lectura.datos, &motivo))
        return fallar(TFallaMail::Direcciones, motivo);
    QStringList todos, para;
    destinatarios(cuenta, todos, para, motivo);
    const TCurl *curl = Curl(&motivo);
    if (!curl)
        return fallar(TFallaMail::Envio, motivo);
    TSesionSMTP sesion(*curl, cuenta);
    if (sesion.enviar(true, todos, &lectura, motivo) != CURLE_OK) {
        // The log keeps the detail, since TextoFallaMail leaves it out for a failure of this kind.
        RegistrarLog(QStringLiteral("Correo a ") + cuenta.Para + QStringLiteral(": ") + motivo);
        return fallar(TFallaMail::Envio, motivo);
    }
    return true;
}

bool ProbarConexionMail(const TRCuentaMail &cuenta)
{
    const QString destino = cuenta.SMTP.trimmed() + QStringLiteral(":")
        + QString::number(TSesionSMTP::puertoCuenta(cuenta));
    QString motivo;
    // An invalid server name leaves motivo empty, so nothing is logged and the user sees just the
    // general message.
    const TCurl *curl = servidorValido(cuenta.SMTP.trimmed()) ? Curl(&motivo) : nullptr;
    if (curl) {
        TSesionSMTP sesion(*curl, cuenta);
        // Without envelope or message the session ends after the login, so nothing is mailed.
        if (sesion.enviar(cuenta.ConAutenticacion, {}, nullptr, motivo) == CURLE_OK)
            return true;
    }
    if (!motivo.isEmpty())
        RegistrarLog(QStringLiteral("Prueba de ") + destino + QStringLiteral(": ") + motivo);
    MsjError(QStringLiteral("Imposible conectar al servidor SMTP : ") + destino);
    return false;
}

void LiberarRegistroMail(TRCuentaMail &cuenta)
{
    // Overwritten before the record is replaced, since assigning alone would not clear the
    // characters. A QString copied from PassW earlier keeps its text.
    cuenta.PassW.fill(u'\0');
    cuenta = TRCuentaMail();
}

QString TextoFallaMail(const QString &texto, TFallaMail falla, const QString &error)
{
    // The detail is added for address failures alone, where it names what to correct; otherwise
    // texto stands by itself.
    return falla == TFallaMail::Direcciones ? texto + u'\n' + error : texto;
}
