#pragma once

#include "soapstandin.h"
#include "tributelfixture.h"

namespace standin {

// A service object of interface I bound to its stand-in, with credentials set directly.
template <typename I> class ServiceTest : public TributelTest
{
protected:
    ServiceTest(
        ServiceShape shape, const platform::com::Guid &clsid, const platform::com::Guid &iid)
        : server(std::move(shape))
        , m_clsid(clsid)
        , m_iid(iid)
    { }

    void SetUp() override
    {
        TributelTest::SetUp();
        obj = create<I>(m_clsid, m_iid);
        ASSERT_TRUE(obj);
        ASSERT_EQ(obj->put_URL(server.url()), platform::com::S_OK);
        ASSERT_EQ(obj->put_Token(QStringLiteral("TK")), platform::com::S_OK);
        ASSERT_EQ(obj->put_Sign(QStringLiteral("SG")), platform::com::S_OK);
        ASSERT_EQ(obj->put_CUIT(20123456789.0), platform::com::S_OK);
    }
    void TearDown() override
    {
        EXPECT_TRUE(server.problems().isEmpty())
            << qPrintable(server.problems().join(QLatin1Char('\n')));
        obj.reset();
        TributelTest::TearDown();
    }

    // The outline of the last request, and its operation.
    QStringList lastRequest(QString *operation = nullptr) const
    {
        const auto reqs = server.requests();
        return reqs.empty() ? QStringList() : outline(reqs.back().body, operation);
    }
    std::int32_t errorCode()
    {
        std::int32_t c = 0;
        obj->get_ErrorCode(&c);
        return c;
    }
    QString errorDesc()
    {
        QString d;
        obj->get_ErrorDesc(&d);
        return d;
    }
    template <typename T> T get(platform::com::HRESULT (I::*getter)(T *))
    {
        T v {};
        EXPECT_EQ((obj.get()->*getter)(&v), platform::com::S_OK);
        return v;
    }
    // The description of the last failure, handed out by the error information.
    static QString lastFailure()
    {
        platform::com::ErrorInfo info;
        return platform::com::GetErrorInfo(&info) ? info.description : QString();
    }

    SoapStandIn server;
    ComPtr<I> obj;

private:
    platform::com::Guid m_clsid;
    platform::com::Guid m_iid;
};

// Paths of an outline under a prefix, with the prefix taken off.
inline QStringList under(const QStringList &outline, const QString &prefix)
{
    QStringList out;
    for (const QString &line : outline)
        if (line.startsWith(prefix + QLatin1Char('/')))
            out << line.mid(prefix.size() + 1);
    return out;
}

} // namespace standin
