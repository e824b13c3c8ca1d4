/*
 * Runs this same test executable again as child processes and follows them through marks in their
 * standard output. In a joint start each child prints LISTO and polls for a file; the parent
 * creates that file only once all have printed it, then expects FIN 0 from each.
 */
#include "tests/support/procesohijo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace testsupport {

ProcesoHijo::ProcesoHijo(const QString &filtroGtest, const QMap<QString, QString> &entorno)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits the parent's environment; an entry given here replaces an inherited one
    // of the same name.
    for (auto it = entorno.cbegin(); it != entorno.cend(); ++it)
        env.insert(it.key(), it.value());
    m_proceso.setProcessEnvironment(env);
    m_proceso.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=") + filtroGtest });
    m_iniciado = m_proceso.waitForStarted();
}

ProcesoHijo::~ProcesoHijo()
{
    matar();
}

bool ProcesoHijo::esperarMarca(const QByteArray &marca, int msMaximo)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!m_salida.contains(marca) && reloj.elapsed() < msMaximo
        && m_proceso.state() != QProcess::NotRunning) {
        m_proceso.waitForReadyRead(200);
        m_salida += m_proceso.readAllStandardOutput();
    }
    // Picks up what a child wrote just before it ended, since the loop stops as soon as the
    // process is not running.
    m_salida += m_proceso.readAllStandardOutput();
    return m_salida.contains(marca);
}

void ProcesoHijo::matar()
{
    if (m_proceso.state() == QProcess::NotRunning)
        return;
    m_proceso.kill(); // SIGKILL: no destructor runs
    m_proceso.waitForFinished();
}

QList<QByteArray> PuestosALaVez(const QString &filtroGtest, const char *varLargada,
    const QList<QMap<QString, QString>> &entornos)
{
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<ProcesoHijo>> puestos;
    for (QMap<QString, QString> entorno : entornos) {
        entorno.insert(QString::fromLatin1(varLargada), largada);
        puestos.push_back(std::make_unique<ProcesoHijo>(filtroGtest, entorno));
    }
    for (auto &p : puestos)
        if (!p->esperarMarca("LISTO", 120000)) {
            ADD_FAILURE() << "Un puesto no quedó listo: " << p->salida().toStdString();
            // Returning destroys the ProcesoHijo objects, which kills the children still waiting
            // for the file.
            return {};
        }
    {
        // Existence alone is the signal, so the file stays empty.
        QFile f(largada);
        if (!f.open(QIODevice::WriteOnly)) {
            ADD_FAILURE() << "No se pudo crear " << largada.toStdString();
            return {};
        }
    }
    QList<QByteArray> salidas;
    for (auto &p : puestos) {
        EXPECT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        EXPECT_TRUE(p->salida().contains("FIN 0")) << p->salida().toStdString();
        salidas << p->salida();
    }
    return salidas;
}

void EsperarLargada(const char *varLargada)
{
    std::printf("LISTO\n");
    // Output to a pipe is buffered, so without the flush the parent would not see the mark while
    // the child waits.
    std::fflush(stdout);
    const QString largada = qEnvironmentVariable(varLargada);
    while (!QFile::exists(largada))
        QThread::msleep(1);
}

} // namespace testsupport
