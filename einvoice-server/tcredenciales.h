#pragma once

#include "einvoice-server/soapclient.h"

#include <cstdint>

namespace tributel {

// What every client of the agency's services keeps: its login ticket, CUIT, SOAP client and the
// error of its last call.
struct TCredenciales
{
    std::int32_t FErrorCode = 0;
    QString FErrorDesc;
    QString FToken;
    QString FSign;
    double FCUIT = 0;
    SoapClient FHTTPRIO;

    void asignarError(std::int32_t code, const QString &desc)
    {
        FErrorCode = code;
        FErrorDesc = desc;
    }
};

} // namespace tributel
