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
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler, TLS_DTPHandler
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
    # A client may start TLS on the data connection as soon as it is open, before the transfer
    # command (libcurl does); pyftpdlib's data channel would drop such a connection as idle.
    class DatosTls(TLS_DTPHandler):
        def readable(self):
            if self._ssl_requested and not self.receive and not self._initialized:
                return self._ssl_accepting or self._ssl_want_read
            return super().readable()
    base.dtp_handler = DatosTls
def anotar(c):
    with open(registro, 'a') as f:
        f.write(c + '\n')
class Manejador(base):
    def ftp_STOR(self, file, mode='w'):
        if mode == 'w':
            anotar('STOR ' + os.path.basename(file))
        return super().ftp_STOR(file, mode)
    def ftp_APPE(self, file):
        anotar('APPE ' + os.path.basename(file))
        return super().ftp_APPE(file)
    def ftp_SIZE(self, path):
        if op.get('tamanio_falso'):
            return self.respond('213 1')
        return super().ftp_SIZE(path)
Manejador.authorizer = a
s = FTPServer(('127.0.0.1', int(port)), Manejador)
threading.Thread(target=s.serve_forever, daemon=True).start()
print('listo', flush=True)
sys.stdin.read()
s.close_all()
)PY";
// clang-format on

class TServidorFTPPrueba : public TServidorPythonPrueba
{
public:
    TServidorFTPPrueba() { QDir(m_dir.path()).mkpath(QStringLiteral("home/enviar")); }

    // Options: "tls", "sin_escritura", "tamanio_falso" (SIZE always answers 1 byte).
    bool iniciar(const QJsonObject &opciones = {})
    {
        return arrancar(
            kServidorFTP, 21000, 11, 5,
            [this](quint16 puerto) {
                return QStringList { carpeta("home"), carpeta("comandos.txt"),
                    QString::number(puerto), carpeta("servidor.pem"),
                    carpeta("servidor-clave.pem") };
            },
            opciones);
    }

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
};

} // namespace pruebas
