#pragma once

#include "servicetest.h"

namespace standin {

// A wsfev1 object bound to the stand-in, with credentials set directly.
class Wsfev1Test : public ServiceTest<tributel::Iwsfev1>
{
protected:
    Wsfev1Test()
        : ServiceTest(wsfev1Spec(), tributel::CLSID_wsfev1, tributel::IID_Iwsfev1)
    { }

    ComPtr<tributel::Iwsfev1> &fe = obj;
};

inline const QStringList kAuth = { QStringLiteral("Auth"), QStringLiteral("Auth/Token=TK"),
    QStringLiteral("Auth/Sign=SG"), QStringLiteral("Auth/Cuit=20123456789") };

} // namespace standin
