#include "tests/support/procesohijo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace testsupport {

ProcesoHijo::ProcesoHijo(const QString &filtroGtest, const QMap<QString, QString> &entorno)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

} // namespace testsupport
