#pragma once
// A real SMTP server for the mail tests (python3-aiosmtpd): STARTTLS with a certificate for
// 127.0.0.1 signed by a test authority, AUTH required ("usuario" / "clave-secreta"). Each message
// is kept as its envelope, raw bytes and parsed parts (headers, HTML, attachments written to
// files); every command the server receives is logged. On request it refuses AUTH or a
// recipient, drops the link during DATA, stops answering, or offers no STARTTLS.

#include "tests/einvoice-server/testpki.h"
#include "tests/integrations/certificadoservidor_prueba.h"
#include "tests/support/msjguion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pruebas {

// clang-format off
inline const char kServidorSMTP[] = R"PY(
import sys, ssl, os, json, email, asyncio
from email import policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword
cert, key, port, salida, opciones = sys.argv[1:6]
op = json.loads(opciones)
ctx = None
if not op.get('sin_starttls'):
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(cert, key)
def anotar(c):
    with open(os.path.join(salida, 'comandos.txt'), 'a') as f:
        f.write(c + '\n')
def autenticar(server, session, envelope, mechanism, auth_data):
    ok = (not op.get('rechazar_auth')) and isinstance(auth_data, LoginPassword) \
        and auth_data.login == b'usuario' and auth_data.password == b'clave-secreta'
    return AuthResult(success=ok, handled=False)
class Sesion(SMTP):
    async def smtp_STARTTLS(self, arg):
        anotar('STARTTLS'); return await super().smtp_STARTTLS(arg)
    async def smtp_AUTH(self, arg):
        anotar('AUTH'); return await super().smtp_AUTH(arg)
    async def smtp_MAIL(self, arg):
        anotar('MAIL')
        if op.get('mudo'):
            await asyncio.sleep(3600)
        return await super().smtp_MAIL(arg)
    async def smtp_RCPT(self, arg):
        anotar('RCPT'); return await super().smtp_RCPT(arg)
    async def smtp_DATA(self, arg):
        anotar('DATA')
        if op.get('cortar_data'):
            await self.push('354 End data with <CR><LF>.<CR><LF>')
            await self._reader.readuntil(b'\r\n')
            self.transport.abort()
            return
        return await super().smtp_DATA(arg)
class Receptor:
    n = 0
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == op.get('rechazar_rcpt'):
            return '550 5.1.1 Usuario desconocido'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        Receptor.n += 1
        n = Receptor.n
        with open(os.path.join(salida, 'mail%d.eml' % n), 'wb') as f:
            f.write(envelope.original_content)
        m = email.message_from_bytes(envelope.original_content, policy=policy.default)
        cuerpo = m.get_body(preferencelist=('html',))
        adjuntos = []
        for i, p in enumerate(m.iter_attachments()):
            ruta = os.path.join(salida, 'mail%d-adjunto%d' % (n, i))
            with open(ruta, 'wb') as f:
                f.write(p.get_content())
            adjuntos.append({'nombre': p.get_filename(), 'archivo': ruta})
        enc = {k: str(m[k]) for k in ('From', 'Reply-To', 'To', 'Cc', 'Bcc', 'Subject') if k in m}
        with open(os.path.join(salida, 'mail%d.json' % n), 'w') as f:
            json.dump({'desde': envelope.mail_from, 'rcpt': envelope.rcpt_tos,
                       'encabezados': enc, 'html': cuerpo.get_content() if cuerpo else '',
                       'adjuntos': adjuntos}, f)
        return '250 OK'
class Control(Controller):
    def factory(self):
        return Sesion(self.handler, **self.SMTP_kwargs)
kw = dict(authenticator=autenticar, auth_require_tls=True, auth_required=not op.get('sin_auth'))
if ctx:
    kw.update(tls_context=ctx, require_starttls=True)
c = Control(Receptor(), hostname='127.0.0.1', port=int(port), **kw)
c.start()
print('listo', flush=True)
sys.stdin.read()
c.stop()
)PY";
// clang-format on

// What the user was told or asked, without the wait message (checked on its own).
inline QStringList Avisos(const MsjGuion &guion)
{
    QStringList r;
    for (const MsjPedido &p : guion.pedidos())
        if (p.tipo != MsjTipo::EsperaMostrar && p.tipo != MsjTipo::EsperaCerrar)
            r << p.texto;
    return r;
}

// The wait message shown and closed as many times as there were sendings.
inline bool EsperaMailCerrada(const MsjGuion &guion, const QString &texto)
{
    int abiertas = 0;
    bool visto = false;
    for (const MsjPedido &p : guion.pedidos()) {
        if (p.tipo == MsjTipo::EsperaMostrar) {
            visto = visto || (p.texto == texto && p.modoEspera == MsjEsperaMail);
            ++abiertas;
        } else if (p.tipo == MsjTipo::EsperaCerrar) {
            --abiertas;
        }
    }
    return visto && abiertas == 0;
}

// One server for the life of a test.
class TServidorSMTPPrueba
{
public:
    TServidorSMTPPrueba()
        : m_pki(m_dir.path(), QStringLiteral("Autoridad de prueba"))
    { }
    ~TServidorSMTPPrueba() { detener(); }

    // Starts the server with the options ("sin_starttls", "sin_auth", "rechazar_auth",
    // "rechazar_rcpt", "cortar_data", "mudo"); false when it does not come up.
    bool iniciar(const QJsonObject &opciones = {})
    {
        QDir().mkpath(carpeta("recibidos"));
        if (!escribirCertificado())
            return false;
        // The account's port column holds up to 32767.
        QTcpServer libre;
        for (quint16 p = quint16(20000 + (QCoreApplication::applicationPid() * 13) % 10000);
             !libre.isListening() && p < 32700; p += 7)
            if (libre.listen(QHostAddress::LocalHost, p))
                m_puerto = p;
        libre.close();
        if (m_puerto == 0)
            return false;
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"), QString::fromLatin1(kServidorSMTP), carpeta("servidor.pem"),
                carpeta("servidor-clave.pem"), QString::number(m_puerto), carpeta("recibidos"),
                QString::fromUtf8(QJsonDocument(opciones).toJson(QJsonDocument::Compact)) });
        if (!m_proceso.waitForReadyRead(30000)) {
            ADD_FAILURE() << m_proceso.readAllStandardError().toStdString();
            return false;
        }
        return m_proceso.readAllStandardOutput().startsWith("listo");
    }
    void detener()
    {
        if (m_proceso.state() == QProcess::NotRunning)
            return;
        m_proceso.closeWriteChannel();
        if (!m_proceso.waitForFinished(10000)) {
            m_proceso.kill();
            m_proceso.waitForFinished(5000);
        }
    }

    quint16 puerto() const { return m_puerto; }
    QString archivoCA() const { return m_pki.caFile(); }
    QString carpeta(const char *nombre) const { return m_dir.filePath(QLatin1String(nombre)); }

    int recibidos() const
    {
        return int(QDir(carpeta("recibidos"))
                       .entryList({ QStringLiteral("mail*.json") }, QDir::Files)
                       .size());
    }
    QJsonObject recibido(int n) const
    {
        QFile f(m_dir.filePath(QStringLiteral("recibidos/mail%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QByteArray crudo(int n) const
    {
        QFile f(m_dir.filePath(QStringLiteral("recibidos/mail%1.eml").arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The commands the server received, in order (EHLO and QUIT are not logged).
    QStringList comandos() const
    {
        QFile f(carpeta("recibidos/comandos.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    bool escribirCertificado()
    {
        return EscribirCertificadoServidor(
            m_pki, carpeta("servidor.pem"), carpeta("servidor-clave.pem"));
    }

    QTemporaryDir m_dir;
    standin::TestPki m_pki;
    QProcess m_proceso;
    quint16 m_puerto = 0;
};

} // namespace pruebas
