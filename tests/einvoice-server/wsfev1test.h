#pragma once

#include "tributelfixture.h"
#include "wsfev1standin.h"

namespace standin {

// A wsfev1 object bound to the stand-in, with credentials set directly.
class Wsfev1Test : public TributelTest
{
protected:
    void SetUp() override
    {
        TributelTest::SetUp();
        fe = create<tributel::Iwsfev1>(tributel::CLSID_wsfev1, tributel::IID_Iwsfev1);
        ASSERT_TRUE(fe);
        ASSERT_EQ(fe->put_URL(server.url()), platform::com::S_OK);
        ASSERT_EQ(fe->put_Token(QStringLiteral("TK")), platform::com::S_OK);
        ASSERT_EQ(fe->put_Sign(QStringLiteral("SG")), platform::com::S_OK);
        ASSERT_EQ(fe->put_CUIT(20123456789.0), platform::com::S_OK);
    }
    void TearDown() override
    {
        EXPECT_TRUE(server.problems().isEmpty())
            << qPrintable(server.problems().join(QLatin1Char('\n')));
        fe.reset();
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
        fe->get_ErrorCode(&c);
        return c;
    }
    QString errorDesc()
    {
        QString d;
        fe->get_ErrorDesc(&d);
        return d;
    }
    // The description of the last failure, handed out by the error information.
    static QString lastFailure()
    {
        platform::com::ErrorInfo info;
        return platform::com::GetErrorInfo(&info) ? info.description : QString();
    }

    Wsfev1StandIn server;
    ComPtr<tributel::Iwsfev1> fe;
};

inline const QStringList kAuth = { QStringLiteral("Auth"), QStringLiteral("Auth/Token=TK"),
    QStringLiteral("Auth/Sign=SG"), QStringLiteral("Auth/Cuit=20123456789") };

} // namespace standin
