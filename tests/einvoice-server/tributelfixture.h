#pragma once

#include "einvoice-server/tributellib.h"
#include "platform/com/classregistry.h"
#include "platform/com/comruntime.h"
#include "platform/com/errorinfo.h"
#include "tests/support/arranqueprueba.h"

#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

// Readable failure messages for texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace standin {

using platform::com::ComPtr;

// Each test gets a ticket-cache folder of its own and a copy of the registry in which the process's
// start-up registered the library.
class TributelTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QString libraryPath() { return QStringLiteral(TRIBUTEL_LIBRARY); }
    platform::SettingsStore &store() { return platform::com::registryStore(); }
    void setSetting(const QString &name, const QString &value);
    QString cacheFile() const { return m_dir.path() + QStringLiteral("/TributelLib.cfg"); }
    QString dir() const { return m_dir.path(); }

    template <typename I>
    ComPtr<I> create(const platform::com::Guid &clsid, const platform::com::Guid &iid)
    {
        ComPtr<I> p;
        const auto hr = platform::com::CoCreateInstance(
            clsid, nullptr, platform::com::CLSCTX_INPROC_SERVER, iid, p.put());
        EXPECT_EQ(hr, platform::com::S_OK) << qPrintable(platform::com::lastLoadError());
        return p;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::RegistroDeClasesPropio> m_registro;
};

// Late-bound call by name; out parameters come back in args.
platform::com::HRESULT invokeByName(platform::com::IDispatch *d, const QString &name,
    std::uint16_t flags, QVariantList &args, QVariant *result,
    platform::com::ExcepInfo *excep = nullptr);

} // namespace standin
