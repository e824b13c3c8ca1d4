#pragma once
// A real FTP server for the upload tests (python3-pyftpdlib, with python3-openssl for FTPS): one
// account ("usuario" / "clave-secreta") whose home is a folder of the test with an "enviar"
// folder in it; plain, or explicit TLS with a certificate for 127.0.0.1 signed by a test
// authority. The STOR and APPE commands it receives are logged.

#include "tests/einvoice-server/testpki.h"
#include "tests/integrations/certificadoservidor_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {

// clang-format off
inline const char kServidorFTP[] = R"PY(
import sys, os, json, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
home, registro, port, cert, key, opciones = sys.argv[1:7]
op = json.loads(opciones)
a = DummyAuthorizer()
a.add_user('usuario', 'clave-secreta', home, perm='elr' if op.get('sin_escritura') else 'elradfmwMT')
base = FTPHandler
if op.get('tls'):
    base = TLS_FTPHandler
    base.certfile = cert
    base.keyfile = key
    base.tls_control_required = True
    base.tls_data_required = True
def anotar(c):
    with open(registro, 'a') as f:
        f.write(c + '\n')
class Manejador(base):
    def ftp_STOR(self, file, mode='w'):
        anotar('STOR ' + os.path.basename(file))
        return super().ftp_STOR(file, mode)
    def ftp_APPE(self, file):
        anotar('APPE ' + os.path.basename(file))
        return super().ftp_APPE(file)
Manejador.authorizer = a
s = FTPServer(('127.0.0.1', int(port)), Manejador)
threading.Thread(target=s.serve_forever, daemon=True).start()
print('listo', flush=True)
sys.stdin.read()
s.close_all()
)PY";
// clang-format on

class TServidorFTPPrueba
{
public:
    TServidorFTPPrueba()
        : m_pki(m_dir.path(), QStringLiteral("Autoridad de prueba"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("home/enviar"));
    }
    ~TServidorFTPPrueba() { detener(); }

    // Options: "tls", "sin_escritura".
    bool iniciar(const QJsonObject &opciones = {})
    {
        detener();
        if (!escribirCertificado())
            return false;
        QTcpServer libre;
        m_puerto = 0;
        // The means' port column holds up to 32767.
        for (quint16 p = quint16(21000 + (QCoreApplication::applicationPid() * 11) % 10000);
             m_puerto == 0 && p < 32700; p += 5)
            if (libre.listen(QHostAddress::LocalHost, p))
                m_puerto = p;
        libre.close();
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"), QString::fromLatin1(kServidorFTP), carpeta("home"),
                carpeta("comandos.txt"), QString::number(m_puerto), carpeta("servidor.pem"),
                carpeta("servidor-clave.pem"),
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
    QByteArray recibido(const QString &nombre) const
    {
        QFile f(m_dir.filePath(QStringLiteral("home/enviar/") + nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList comandos() const
    {
        QFile f(carpeta("comandos.txt"));
        return f.open(QIODevice::ReadOnly)
            ? QString::fromLatin1(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
            : QStringList();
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
