// The mail sender against a real SMTP server the test starts: what arrives (envelope, headers,
// the HTML lines in order, attachments), every way a sending fails, the connection test, and
// the message text that outside values cannot bend.

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "integrations/correo/enviomail.h"
#include "tests/integrations/servidorsmtp_prueba.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace pruebas {
namespace {

// Runs the mail sender against an SMTP server object held by the fixture and checks both ends: the
// sender's result, error text and message boxes, and what the server recorded (commands, envelope,
// headers, HTML, attachments). SetUp points the program path and the ini into a temporary folder
// and names the server's authority file there, so that the encrypted sending can verify the
// certificate. A test has to start its server before it fills in the account's port, because the
// port is read from the running server. The last test needs neither server nor ini: it covers the
// message builder and the address check alone.
class EnvioMailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The program path is set before the ini is opened, because the ini is looked for beside
        // it; this order keeps the settings inside the temporary folder.
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
        // The authority file exists before the server is started, so the setting can be written
        // here once for the tests that use m_smtp.
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), m_smtp.archivoCA()));
    }
    void TearDown() override
    {
        m_smtp.detener();
        FinalizarIni();
        FijarRutaPrograma(QString());
    }
    // A complete account that the tests change one field at a time. The port is copied from m_smtp
    // at the time of the call, so call iniciar() first or overwrite SMTPPort afterwards.
    TRCuentaMail cuenta() const
    {
        TRCuentaMail c;
        c.SMTP = QStringLiteral("127.0.0.1");
        c.SMTPPort = m_smtp.puerto();
        c.Usr = QStringLiteral("usuario");
        c.PassW = QStringLiteral("clave-secreta");
        c.ConAutenticacion = true;
        c.CuentaMail = QStringLiteral("ventas@cinco.com.ar");
        c.Organizacion = QStringLiteral("Cinco Señales SA");
        c.Asunto = QStringLiteral("Envío de Comprobante");
        c.Para = QStringLiteral("cliente@example.com");
        c.Mensaje = QStringList { QStringLiteral("Hola") };
        return c;
    }
    // Returns the path of the file it wrote. The QFile closes when it goes out of scope, which
    // flushes the bytes before the sender opens the file.
    QString archivo(const char *nombre, const QByteArray &contenido)
    {
        const QString ruta = m_dir.filePath(QLatin1String(nombre));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta;
    }

    QTemporaryDir m_dir;
    TServidorSMTPPrueba m_smtp;
};

TEST_F(EnvioMailTest, TheMessageArrivesWithItsHeadersLinesAndAttachments)
{
    ASSERT_TRUE(m_smtp.iniciar());
    TRCuentaMail c = cuenta();
    c.Para = QStringLiteral("uno@example.com, dos@example.com");
    c.CuentaCC = QStringLiteral("copia@example.com");
    c.CuentaCCO = QStringLiteral("oculta@example.com");
    c.UrlLogo = QStringLiteral("www.cinco.com.ar/logo.png");
    c.Asunto = QStringLiteral("Factura Nº 3 — año 2026");
    c.Mensaje = QStringList { "Uno", "Dos <b>", "Tres & más" };
    c.PieMensaje = QStringList { "Cordialmente." };
    // The second path names a file that was never created: a missing attachment must not stop the
    // sending, and the one that exists still goes.
    c.Adjuntos = QStringList { archivo("Factura A 0003.pdf", "%PDF-1.4 prueba"),
        m_dir.filePath(QStringLiteral("no-existe.pdf")) };
    MsjGuion guion;
    QString error;
    ASSERT_TRUE(EnviarMail(c, &error)) << error.toStdString();
    EXPECT_TRUE(Avisos(guion).isEmpty());
    EXPECT_TRUE(EsperaMailCerrada(
        guion, QStringLiteral("Enviando correo electrónico a uno@example.com, dos@example.com")));

    ASSERT_EQ(m_smtp.recibidos(), 1);
    const QJsonObject m = m_smtp.recibido(1);
    EXPECT_EQ(m.value("desde").toString(), QStringLiteral("ventas@cinco.com.ar"));
    // The envelope holds the addresses of the three fields in the order To, Cc, Bcc: 2 + 1 + 1 = 4
    // recipients, with the comma-separated To split in two.
    EXPECT_EQ(m.value("rcpt").toArray(),
        QJsonArray(
            { "uno@example.com", "dos@example.com", "copia@example.com", "oculta@example.com" }));
    const QJsonObject enc = m.value("encabezados").toObject();
    EXPECT_EQ(
        enc.value("From").toString(), QStringLiteral("Cinco Señales SA <ventas@cinco.com.ar>"));
    EXPECT_EQ(enc.value("Reply-To").toString(), QStringLiteral("ventas@cinco.com.ar"));
    EXPECT_EQ(enc.value("To").toString(), QStringLiteral("uno@example.com, dos@example.com"));
    EXPECT_EQ(enc.value("Cc").toString(), QStringLiteral("copia@example.com"));
    EXPECT_FALSE(enc.contains("Bcc")); // only in the envelope
    // The raw text is searched as well as the headers, so the hidden address may not show up in
    // the body or under another header either.
    EXPECT_FALSE(m_smtp.crudo(1).contains("oculta@"));
    EXPECT_EQ(enc.value("Subject").toString(), QStringLiteral("Factura Nº 3 — año 2026"));
    QString html = m.value("html").toString();
    // Carriage returns go first and the split drops empty parts, so the comparison covers the
    // order and text of the lines but not blank lines between them.
    html.remove(u'\r');
    EXPECT_EQ(html.split(u'\n', Qt::SkipEmptyParts),
        QStringList(
            { "<Html>", "<head>", "</head>", "<img src=\"http://www.cinco.com.ar/logo.png\" />",
                "<body><h1><strong>Cinco Señales SA</strong></h1>", "Uno<br>", "Dos &lt;b&gt;<br>",
                "Tres &amp; más<br>", "<br>", "<br>", "Cordialmente.<br>", "<br>", "</body>",
                "</Html>" }));
    const QJsonArray adjuntos = m.value("adjuntos").toArray();
    ASSERT_EQ(adjuntos.size(), 1); // the missing file is skipped
    EXPECT_EQ(
        adjuntos.at(0).toObject().value("nombre").toString(), QStringLiteral("Factura A 0003.pdf"));
    // The server stores each received attachment in a file and reports its path, so the content is
    // compared byte by byte after the round trip through the encoding.
    QFile llegado(adjuntos.at(0).toObject().value("archivo").toString());
    ASSERT_TRUE(llegado.open(QIODevice::ReadOnly));
    EXPECT_EQ(llegado.readAll(), QByteArray("%PDF-1.4 prueba"));
    // The login went inside TLS.
    const QStringList cmds = m_smtp.comandos();
    // Both commands must be present before their positions are compared: indexOf gives -1 for a
    // missing one, and -1 would pass as "earlier".
    ASSERT_TRUE(cmds.contains("STARTTLS") && cmds.contains("AUTH"));
    EXPECT_LT(cmds.indexOf("STARTTLS"), cmds.indexOf("AUTH"));
}

TEST_F(EnvioMailTest, NoLogoNoCopiesAndAnEmptyFooter)
{
    ASSERT_TRUE(m_smtp.iniciar());
    TRCuentaMail c = cuenta();
    MsjGuion guion;
    ASSERT_TRUE(EnviarMail(c));
    const QJsonObject m = m_smtp.recibido(1);
    EXPECT_FALSE(m.value("encabezados").toObject().contains("Cc"));
    EXPECT_EQ(m.value("rcpt").toArray(), QJsonArray({ "cliente@example.com" }));
    QString html = m.value("html").toString();
    html.remove(u'\r');
    // With no footer lines the two separating <br> and the closing one stay, which makes three in
    // a row, and without a logo there is no img line.
    EXPECT_EQ(html.split(u'\n', Qt::SkipEmptyParts),
        QStringList(
            { "<Html>", "<head>", "</head>", "<body><h1><strong>Cinco Señales SA</strong></h1>",
                "Hola<br>", "<br>", "<br>", "<br>", "</body>", "</Html>" }));
}

// Every failure gives false, tells nothing itself and leaves nothing delivered.
TEST_F(EnvioMailTest, FailuresAreReportedAsFalse)
{
    struct Caso
    {
        const char *nombre;
        QJsonObject opciones;
        std::function<void(TRCuentaMail &)> cambiar;
        bool sinAuth; // the server must never have seen AUTH
    };
    // The first two cases must fail before the login, hence sinAuth. In the other four the failure
    // comes from the login, the recipient, the data phase or a silent server, so AUTH may have
    // been seen.
    const Caso casos[] = {
        { "no STARTTLS offered", { { "sin_starttls", true } }, nullptr, true },
        { "a certificate for another host", {},
            [](TRCuentaMail &c) { c.SMTP = QStringLiteral("localhost"); }, true },
        { "AUTH refused", { { "rechazar_auth", true } }, nullptr, false },
        { "a recipient refused", { { "rechazar_rcpt", "cliente@example.com" } }, nullptr, false },
        { "the link dropped during DATA", { { "cortar_data", true } }, nullptr, false },
        { "a server that stops answering", { { "mudo", true } }, nullptr, false },
    };
    // A short sending limit, so that the server that stops answering ends its case soon instead of
    // holding up the run.
    ASSERT_TRUE(EscribirIniString(
        QStringLiteral("Correo"), QStringLiteral("TiempoEnvio"), QStringLiteral("3")));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TServidorSMTPPrueba smtp;
        // Each server object has its own authority file, so the setting is rewritten per case;
        // otherwise the certificate check would fail first and hide the failure the case is about.
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("CertificadosCA"), smtp.archivoCA()));
        ASSERT_TRUE(smtp.iniciar(caso.opciones));
        TRCuentaMail c = cuenta();
        // cuenta() took the port of the fixture's server, which this test never starts, so it is
        // replaced by the port of the case's own server.
        c.SMTPPort = smtp.puerto();
        // Cases without a change carry a null function, and calling an empty std::function throws.
        if (caso.cambiar)
            caso.cambiar(c);
        MsjGuion guion;
        QString error;
        EXPECT_FALSE(EnviarMail(c, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(QStringLiteral("clave-secreta")));
        EXPECT_TRUE(Avisos(guion).isEmpty());
        EXPECT_EQ(smtp.recibidos(), 0);
        const QStringList cmds = smtp.comandos();
        // DATA may appear only in the case that drops the link during it; in the others the
        // sending has to stop before the message is transmitted.
        EXPECT_FALSE(cmds.contains("DATA") && !caso.opciones.contains("cortar_data"))
            << cmds.join(u' ').toStdString();
        if (caso.sinAuth) {
            EXPECT_FALSE(cmds.contains("AUTH")) << cmds.join(u' ').toStdString();
        }
    }
}

TEST_F(EnvioMailTest, AnAccountThatAllowsTheClearSendsWithoutItsLogin)
{
    ASSERT_TRUE(m_smtp.iniciar({ { "sin_starttls", true }, { "sin_auth", true } }));
    TRCuentaMail c = cuenta();
    MsjGuion guion;
    // The same account and server are tried twice. Without PermiteSinCifrado the missing STARTTLS
    // stops the sending; with it the message goes out in the clear.
    EXPECT_FALSE(EnviarMail(c));
    EXPECT_EQ(m_smtp.recibidos(), 0);
    c.PermiteSinCifrado = true;
    QString error;
    ASSERT_TRUE(EnviarMail(c, &error)) << error.toStdString();
    EXPECT_EQ(m_smtp.recibidos(), 1);
    // comandos() covers both attempts, so this shows that user and password were sent in neither,
    // although ConAutenticacion is still true.
    EXPECT_FALSE(m_smtp.comandos().contains("AUTH"));
}

TEST_F(EnvioMailTest, TheConnectionTestLogsInAndNamesHostAndPortWhenItFails)
{
    ASSERT_TRUE(m_smtp.iniciar());
    TRCuentaMail c = cuenta();
    c.SSL = true;
    {
        MsjGuion guion;
        EXPECT_TRUE(ProbarConexionMail(c));
        // Success is silent: the caller learns it from the return value, and the box appears only
        // on failure. The login is tried, but no message is delivered.
        EXPECT_TRUE(guion.textos().isEmpty());
        EXPECT_TRUE(m_smtp.comandos().contains("AUTH"));
        EXPECT_EQ(m_smtp.recibidos(), 0);
    }
    c.PassW = QStringLiteral("otra");
    {
        MsjGuion guion;
        EXPECT_FALSE(ProbarConexionMail(c));
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral("Imposible conectar al servidor SMTP : 127.0.0.1:%1")
                              .arg(m_smtp.puerto()) }));
    }
    // A refused password and a stopped server give the same text. The expected text reads the port
    // after the stop, so puerto() has to keep its value.
    m_smtp.detener();
    {
        MsjGuion guion;
        EXPECT_FALSE(ProbarConexionMail(c));
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral("Imposible conectar al servidor SMTP : 127.0.0.1:%1")
                              .arg(m_smtp.puerto()) }));
    }
}

TEST(MensajeMail, OutsideValuesCannotBendTheMessage)
{
    TRCuentaMail c;
    c.CuentaMail = QStringLiteral("a@b.com");
    c.Organizacion = QStringLiteral("Uno\r\nBcc: z@w.com");
    c.Asunto = QStringLiteral("Asunto\r\nBcc: x@y.com");
    c.Mensaje = QStringList { QStringLiteral("<script>x</script>") };
    // Line breaks, a closing angle bracket, no @ or two of them, an empty field and a list with a
    // dangling separator: one bad entry refuses the whole message, and a reason is given.
    const char *malas[]
        = { "x@y.com\r\nBcc: z@w.com", "x@y.com>", "sin-arroba", "a@b@c", "", "x@y.com,", ";" };
    for (const char *d : malas) {
        c.Para = QString::fromLatin1(d);
        QByteArray m;
        QString error;
        EXPECT_FALSE(ArmarMensajeMail(c, m, &error)) << d;
        EXPECT_FALSE(error.isEmpty());
    }
    // A refused list is refused before connecting, named in the reason.
    c.Para = QStringLiteral("bien@y.com, mal dirección");
    c.SMTP = QStringLiteral("127.0.0.1");
    c.SMTPPort = 1;
    {
        MsjGuion guion;
        QString error;
        TFallaMail falla = TFallaMail::Ninguna;
        EXPECT_FALSE(EnviarMail(c, &error, &falla));
        // The kind of failure proves the order of the steps: the addresses are checked before the
        // connection to port 1 is tried, and the reason names the bad entry, not the good one
        // beside it.
        EXPECT_EQ(falla, TFallaMail::Direcciones);
        EXPECT_EQ(error, QStringLiteral("Dirección de correo no válida: mal dirección"));
    }
    c.Para = QStringLiteral("x@y.com");
    QByteArray m;
    ASSERT_TRUE(ArmarMensajeMail(c, m));
    EXPECT_FALSE(m.contains("\r\nBcc:"));
    // Line breaks are removed, not replaced by a space, so "Asunto" and "Bcc:" join into one
    // harmless header value. The organisation gets the same treatment and is put in quotes.
    EXPECT_TRUE(m.contains("Subject: AsuntoBcc: x@y.com\r\n"));
    EXPECT_TRUE(m.contains("From: \"UnoBcc: z@w.com\" <a@b.com>\r\n"));
    EXPECT_FALSE(LineasHtmlMail(c).join(QString()).contains(QStringLiteral("<script>")));
}

} // namespace
} // namespace pruebas
