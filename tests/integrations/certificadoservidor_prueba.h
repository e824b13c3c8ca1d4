#pragma once
// The stand-in servers the integration tests start: a Python script with a folder of its own and
// a certificate for 127.0.0.1 signed by a test authority (PEM files), on a free port.

#include "tests/einvoice-server/testpki.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <openssl/pem.h>

namespace pruebas {

inline bool EscribirCertificadoServidor(
    const standin::TestPki &pki, const QString &certificado, const QString &clave)
{
    const auto s = pki.issueServerCertificate();
    bool ok = false;
    if (FILE *c = fopen(certificado.toLocal8Bit().constData(), "w")) {
        ok = PEM_write_X509(c, s.cert) == 1;
        fclose(c);
    }
    if (FILE *k = fopen(clave.toLocal8Bit().constData(), "w")) {
        ok = ok && PEM_write_PrivateKey(k, s.key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        fclose(k);
    }
    X509_free(s.cert);
    EVP_PKEY_free(s.key);
    return ok;
}

// The script is up once it prints "listo" and ends when its standard input closes.
class TServidorPythonPrueba
{
public:
    TServidorPythonPrueba(const TServidorPythonPrueba &) = delete;
    TServidorPythonPrueba &operator=(const TServidorPythonPrueba &) = delete;
    ~TServidorPythonPrueba() { detener(); }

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

protected:
    TServidorPythonPrueba()
        : m_pki(m_dir.path(), QStringLiteral("Autoridad de prueba"))
    { }

    // Writes "servidor.pem" and "servidor-clave.pem", takes a free port (from `base` plus a share
    // of the process id, in steps of `paso`, below 32700: the programs' port columns hold up to
    // 32767) and runs the script with the arguments `argumentos` gives for that port, the options
    // last as JSON. False when it does not come up.
    bool arrancar(const char *script, quint16 base, int factor, int paso,
        const std::function<QStringList(quint16)> &argumentos, const QJsonObject &opciones)
    {
        detener();
        if (!EscribirCertificadoServidor(
                m_pki, carpeta("servidor.pem"), carpeta("servidor-clave.pem")))
            return false;
        // A port found free can be taken by a parallel test before the script binds it: then the
        // script dies and the next free port is tried. The search wraps inside its range, so a
        // start near the top still finds one.
        const int tramo = std::min(10000, 32700 - int(base));
        int desde = int((QCoreApplication::applicationPid() * qint64(factor)) % tramo);
        for (int intento = 0; intento < 5; ++intento) {
            QTcpServer libre;
            m_puerto = 0;
            for (int i = 0; m_puerto == 0 && i < tramo / paso; ++i, desde = (desde + paso) % tramo)
                if (libre.listen(QHostAddress::LocalHost, quint16(base + desde)))
                    m_puerto = quint16(base + desde);
            libre.close();
            if (m_puerto == 0) {
                ADD_FAILURE() << "sin puerto libre desde " << base;
                return false;
            }
            QStringList args { QStringLiteral("-c"), QString::fromLatin1(script) };
            args += argumentos(m_puerto);
            args += QString::fromUtf8(QJsonDocument(opciones).toJson(QJsonDocument::Compact));
            m_proceso.start(QStringLiteral("/usr/bin/python3"), args);
            if (m_proceso.waitForReadyRead(30000)
                && m_proceso.readAllStandardOutput().startsWith("listo"))
                return true;
            const QByteArray error = m_proceso.readAllStandardError();
            m_proceso.kill();
            m_proceso.waitForFinished(5000);
            if (!error.contains("Address already in use")) {
                ADD_FAILURE() << error.toStdString();
                return false;
            }
        }
        ADD_FAILURE() << "el puerto se ocupaba cada vez";
        return false;
    }

    QTemporaryDir m_dir;
    standin::TestPki m_pki;
    QProcess m_proceso;
    quint16 m_puerto = 0;
};

} // namespace pruebas
