#include "tributelfixture.h"

#include <QFileInfo>

namespace standin {

using namespace platform::com;

void TributelTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The stand-ins live on loopback: never route them through a proxy of the environment.
    qputenv("no_proxy", "127.0.0.1");
    qputenv("NO_PROXY", "127.0.0.1");
    // The library as the process's start-up registered it, on a registry of the test's own.
    m_registro = std::make_unique<testsupport::RegistroDeClasesPropio>(m_dir.path());
    ASSERT_TRUE(m_registro->ok());
    ASSERT_EQ(QFileInfo(inprocServerPath(tributel::CLSID_wsaa)).absoluteFilePath(),
        QFileInfo(libraryPath()).absoluteFilePath());
    setSetting(QStringLiteral("CarpetaCache"), m_dir.path());
    ClearErrorInfo();
}

void TributelTest::TearDown()
{
    m_registro.reset();
}

void TributelTest::setSetting(const QString &name, const QString &value)
{
    ASSERT_TRUE(store().setValue(
        QStringLiteral("Software\\Tributel"), name, value, platform::SettingsStore::Kind::String));
}

HRESULT invokeByName(IDispatch *d, const QString &name, std::uint16_t flags, QVariantList &args,
    QVariant *result, ExcepInfo *excep)
{
    DispId id = DISPID_UNKNOWN;
    const HRESULT hr = d->GetIDsOfNames(GUID_NULL, { name }, 1033, &id);
    if (failed(hr))
        return hr;
    ExcepInfo local;
    return d->Invoke(id, GUID_NULL, 1033, flags, &args, result, excep ? excep : &local, nullptr);
}

} // namespace standin
