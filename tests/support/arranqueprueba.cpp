/*
 * Starts a test process on a class registry kept in a temporary folder, and lets one test swap in
 * a copy of it. Both work through the same environment variable, which names the registry file.
 */
#include "tests/support/arranqueprueba.h"

#include "fiscal/bibliotecafe.h"
#include "platform/com/classregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

namespace {

const char *const kVariableRegistro = "CORVANTA_REGISTRY_FILE";

} // namespace

QString BibliotecaFEDeLaCompilacion()
{
    return QStringLiteral(TRIBUTEL_LIBRARY);
}

const TArranque &ArrancarProcesoPrueba()
{
    // Static, so the folder and its registry file last until the process exits.
    static QTemporaryDir carpeta;
    qputenv(
        kVariableRegistro, QFile::encodeName(carpeta.filePath(QStringLiteral("registry.json"))));
    platform::com::registryStore().setValue(QStringLiteral("Software\\Tributel"),
        QString::fromLatin1(kValorBibliotecaFE), BibliotecaFEDeLaCompilacion(),
        platform::SettingsStore::Kind::String);
    return ArrancarSistema();
}

RegistroDeClasesPropio::RegistroDeClasesPropio(const QString &carpeta)
    : m_anterior(qgetenv(kVariableRegistro))
{
    const QString copia = QDir(carpeta).filePath(QStringLiteral("registry.json"));
    const QString original = platform::com::registryStore().filePath();
    // QFile::copy refuses to overwrite, so a copy left in the folder must go first.
    QFile::remove(copia);
    m_ok = QFile::copy(original, copia);
    if (m_ok)
        qputenv(kVariableRegistro, QFile::encodeName(copia));
}

RegistroDeClasesPropio::~RegistroDeClasesPropio()
{
    // Empty stands for unset here, so the variable is removed rather than set to nothing.
    if (m_anterior.isEmpty())
        qunsetenv(kVariableRegistro);
    else
        qputenv(kVariableRegistro, m_anterior);
}

} // namespace testsupport
