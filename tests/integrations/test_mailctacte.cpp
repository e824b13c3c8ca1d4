// The statement mailed from its form to an SMTP server the test starts (python3-aiosmtpd with
// STARTTLS and a login): what arrives, a refused login, a cancelled note, no account, and the PDF
// never left behind.

#include "accounts/pantalla/frmctacteempresa.h"
#include "companies/dtmodempresas.h"
#include "foundation/frmmemodlg.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "integrations/correo/enviomail.h"
#include "platform/db/query.h"
#include "tests/accounts/ctacte_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/variableentorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Stores each message it receives as JSON (subject, recipients, body, attachments) after a
// STARTTLS and a login as "usuario" / "clave-secreta".
const char kServidor[] = R"PY(
import sys, ssl, os, json, email
from email import policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword
cert, key, port, salida = sys.argv[1:5]
ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, key)
def autenticar(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b'usuario' \
        and auth_data.password == b'clave-secreta'
    return AuthResult(success=ok, handled=False)
class Receptor:
    n = 0
    async def handle_DATA(self, server, session, envelope):
        Receptor.n += 1
        m = email.message_from_bytes(envelope.content, policy=policy.default)
        cuerpo = m.get_body(preferencelist=('html', 'plain')).get_content()
        adjuntos = [{'nombre': p.get_filename(), 'pdf': p.get_content()[:4] == b'%PDF'}
                    for p in m.iter_attachments()]
        with open(os.path.join(salida, 'mail%d.json' % Receptor.n), 'w') as f:
            json.dump({'asunto': str(m['subject']), 'para': str(m['to']),
                       'desde': envelope.mail_from, 'rcpt': envelope.rcpt_tos,
                       'cuerpo': cuerpo, 'adjuntos': adjuntos}, f)
        return '250 OK'
c = Controller(Receptor(), hostname='127.0.0.1', port=int(port), tls_context=ctx,
               require_starttls=True, authenticator=autenticar, auth_require_tls=True)
c.start()
print('listo', flush=True)
sys.stdin.read()
c.stop()
)PY";

QString python()
{
    // The system's interpreter has the Debian package; a user's own may not.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

class MailCtaCteTest : public CtaCteTest
{
protected:
    void SetUp() override
    {
        CtaCteTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(carpeta("tmp"));
        QDir().mkpath(carpeta("recibidos"));
        // A certificate for 127.0.0.1 that the sender verifies through the ini's authority.
        QProcess ssl;
        ssl.start(QStringLiteral("openssl"),
            { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                carpeta("clave.pem"), "-out", carpeta("cert.pem") });
        ASSERT_TRUE(ssl.waitForFinished(60000));
        ASSERT_EQ(ssl.exitCode(), 0) << ssl.readAllStandardError().toStdString();
        // The account's port column holds up to 32767.
        QTcpServer libre;
        for (quint16 p = quint16(20000 + QCoreApplication::applicationPid() % 10000);
             !libre.isListening() && p < 32700; p += 7)
            if (libre.listen(QHostAddress::LocalHost, p))
                m_puerto = p;
        ASSERT_NE(m_puerto, 0);
        libre.close();
        m_smtp.start(python(),
            { QStringLiteral("-c"), QString::fromLatin1(kServidor), carpeta("cert.pem"),
                carpeta("clave.pem"), QString::number(m_puerto), carpeta("recibidos") });
        ASSERT_TRUE(m_smtp.waitForReadyRead(30000)) << m_smtp.readAllStandardError().toStdString();
        ASSERT_TRUE(m_smtp.readAllStandardOutput().startsWith("listo"));
        FijarRutaPrograma(carpeta("Corvanta"));
        InicializarIni();
        ASSERT_TRUE(EscribirIniString(
            QStringLiteral("Correo"), QStringLiteral("TLSCA"), carpeta("cert.pem")));

        mov(1, "2026-02-05", "40");
        mov(2, "2026-02-06", "-15");
        exec("UPDATE Empresas SET EMail = 'cuarenta@example.com' WHERE Id_Empresa = 40");
    }
    void TearDown() override
    {
        FinalizarIni();
        FijarRutaPrograma(QString());
        if (m_smtp.state() != QProcess::NotRunning) {
            m_smtp.closeWriteChannel();
            if (!m_smtp.waitForFinished(10000))
                m_smtp.kill();
        }
        CtaCteTest::TearDown();
    }
    QString carpeta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }
    void mov(qint64 id, const char *fecha, const char *importe)
    {
        exec(QStringLiteral("INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                            "Id_Comprobante, TipoComprobante, NroPtoVta, NroComprobante, "
                            "Id_Empresa, Fecha, Concepto, Importe, Estado) VALUES "
                            "(%1, 5, 1, 1, %1, 12, '3', '%1', 40, '%2', 'Mov', %3, 20)")
                 .arg(id)
                 .arg(QLatin1String(fecha), QLatin1String(importe)));
    }
    void cuenta(int tipo, const char *direccion, const char *clave)
    {
        exec(QStringLiteral(
            "INSERT INTO CuentasMail (Id_Entidad, Id_Sucursal, TipoCuenta, CuentaMail, "
            "Organizacion, SMTP, SMTPPort, ConAutenticacion, Usr, PassW, MensajeDef, Estado) "
            "VALUES (5, 1, %1, '%2', 'Cinco SA', '127.0.0.1', %3, TRUE, 'usuario', '%4', "
            "'Estimado cliente:', 20)")
                 .arg(tipo)
                 .arg(QLatin1String(direccion))
                 .arg(m_puerto)
                 .arg(EncriptarTexto(QLatin1String(clave))));
    }
    // Sends the statement of February from the form, accepting the note as proposed.
    QStringList enviar(bool aceptarNota = true)
    {
        testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
        TFrmCtaCteEmpresa f;
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, 40, f.E));
        f.FDesde = CodificarFecha(2026, 2, 1);
        f.FHasta = CodificarFecha(2026, 2, 28);
        f.Titulo = TituloCtaCte(f.E, f.FDesde, f.FHasta);
        f.Refrescar();
        MsjGuion guion;
        AlMostrarse<TFrmMemoDlg>([this, aceptarNota](TFrmMemoDlg *d) {
            m_nota = d->MNota->toPlainText();
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Mensaje"));
            // While the note is open the PDF waits in its private folder.
            const QStringList tmp
                = QDir(carpeta("tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            EXPECT_EQ(tmp.size(), 1);
            if (tmp.size() == 1) {
                const QDir privada(carpeta("tmp") + u'/' + tmp.first());
                EXPECT_EQ(privada.entryList(QDir::Files),
                    QStringList({ "Cuenta de Cuarenta SA al 28-02-2026.pdf" }));
                EXPECT_EQ(QFile::permissions(privada.path()) & 0x0077, QFileDevice::Permissions());
            }
            QTest::keyClick(d, aceptarNota ? Qt::Key_F2 : Qt::Key_Escape);
        });
        f.ActMailEnviarCtaCte->trigger();
        // The PDF and its folder are gone whatever happened.
        EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
        return guion.textos();
    }
    QJsonObject recibido(int n) const
    {
        QFile f(m_dir.filePath(QStringLiteral("recibidos/mail%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    int recibidos() const { return int(QDir(carpeta("recibidos")).entryList(QDir::Files).size()); }

    QTemporaryDir m_dir;
    QProcess m_smtp;
    quint16 m_puerto = 0;
    QString m_nota;
};

TEST_F(MailCtaCteTest, TheStatementArrivesAsAPdfOverStartTlsWithTheLogin)
{
    cuenta(2, "cuentas@cinco.com.ar", "clave-secreta");
    cuenta(1, "facturas@cinco.com.ar", "x"); // another type: not offered
    EXPECT_EQ(
        enviar(), QStringList({ "Se ha enviado el informe por E-Mail a cuarenta@example.com" }));
    EXPECT_EQ(m_nota, QStringLiteral("Estimado cliente:\nPeríodo : 01/02/2026 al 28/02/2026"));
    ASSERT_EQ(recibidos(), 1);
    const QJsonObject m = recibido(1);
    EXPECT_EQ(m.value("asunto").toString(), QStringLiteral("Informe de Cuenta Corriente"));
    EXPECT_EQ(m.value("para").toString(), QStringLiteral("cuarenta@example.com"));
    EXPECT_EQ(m.value("desde").toString(), QStringLiteral("cuentas@cinco.com.ar"));
    EXPECT_EQ(m.value("rcpt").toArray(), QJsonArray({ "cuarenta@example.com" }));
    EXPECT_TRUE(m.value("cuerpo").toString().contains(
        QStringLiteral("Período : 01/02/2026 al 28/02/2026")));
    const QJsonArray adjuntos = m.value("adjuntos").toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos.at(0).toObject().value("nombre").toString(),
        QStringLiteral("Cuenta de Cuarenta SA al 28-02-2026.pdf"));
    EXPECT_TRUE(adjuntos.at(0).toObject().value("pdf").toBool());
}

TEST_F(MailCtaCteTest, ARefusedLoginACancelledNoteOrNoAccountSendNothing)
{
    cuenta(0, "general@cinco.com.ar", "otra-clave");
    EXPECT_EQ(enviar(), QStringList({ "Imposible enviar E-Mail a cuarenta@example.com" }));
    EXPECT_EQ(recibidos(), 0);

    EXPECT_TRUE(enviar(false).isEmpty());
    EXPECT_EQ(recibidos(), 0);

    exec("UPDATE CuentasMail SET Estado = 22");
    {
        testsupport::VariableEntorno tmp("TMPDIR", carpeta("tmp").toLocal8Bit());
        TFrmCtaCteEmpresa f;
        ASSERT_TRUE(CargarEmpresa(EmpOrdXId, 40, f.E));
        f.FDesde = CodificarFecha(2026, 2, 1);
        f.FHasta = CodificarFecha(2026, 2, 28);
        f.Refrescar();
        MsjGuion guion;
        f.ActMailEnviarCtaCte->trigger();
        EXPECT_EQ(guion.textos(),
            QStringList({ "No se encuentran cuentas E-Mail de sistema disponibles para la "
                          "operación deseada." }));
        EXPECT_TRUE(QDir(carpeta("tmp")).isEmpty());
    }
}

TEST(MensajeMail, AddressesThatWouldBendTheMessageAreRefused)
{
    TRCuentaMail c;
    c.CuentaMail = QStringLiteral("a@b.com");
    c.Asunto = QStringLiteral("Asunto\r\nBcc: x@y.com");
    c.Lineas = QStringList { QStringLiteral("<b>hola</b>") };
    const char *malas[] = { "x@y.com\r\nBcc: z@w.com", "x@y.com>", "sin-arroba", "a@b@c", "" };
    for (const char *d : malas) {
        c.Para = QString::fromLatin1(d);
        QByteArray m;
        QString error;
        EXPECT_FALSE(ArmarMensajeMail(c, m, &error)) << d;
        EXPECT_FALSE(error.isEmpty());
    }
    c.Para = QStringLiteral("x@y.com");
    QByteArray m;
    ASSERT_TRUE(ArmarMensajeMail(c, m));
    EXPECT_FALSE(m.contains("\r\nBcc:")); // the subject stays on its own line
    EXPECT_TRUE(m.contains("Subject: Asunto  Bcc: x@y.com\r\n"));
    EXPECT_EQ(NombreArchivoLimpio(QStringLiteral("../Cuenta de A/B: Ñandú al 01-02-2026")),
        QStringLiteral("_Cuenta de A_B_ Ñandú al 01-02-2026"));
}

} // namespace
} // namespace pruebas
