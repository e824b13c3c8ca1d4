/*
 * Declares the request, the answer and the caller of the voucher check. The caller fills AuthType
 * and CmpReqType, and ServiceSoap sends them through a client it borrows.
 */
#pragma once

#include "einvoice-server/soapmessage.h"

// Messages of the voucher-check service (ComprobanteConstatar): SOAP 1.1, children qualified,
// the answer inside <ComprobanteConstatarResult>.
namespace tributel::wscdc {

using soap::List;
using soap::Opt;

struct AuthType
{
    QString Token;
    QString Sign;
    // 64 bits because a CUIT has eleven digits: 20000000000 is already beyond a 32-bit integer.
    std::int64_t Cuit = 0;
};

struct CmpReqType
{
    QString CbteModo;
    std::int64_t CuitEmisor = 0;
    std::int32_t PtoVta = 0;
    std::int32_t CbteTipo = 0;
    std::int64_t CbteNro = 0;
    QString CbteFch;
    QString ImpTotal; // two decimals
    QString CodAutorizacion;
    QString DocTipoReceptor;
    QString DocNroReceptor;
};

struct CodeMsg
{
    std::int32_t Code = 0;
    Opt<QString> Msg;
};

struct ComprobanteConstatarResult
{
    Opt<QString> Resultado; // "A" confirmed, "R" refused
    Opt<QString> FchProceso;
    List<CodeMsg> Observaciones;
    List<CodeMsg> Errors;
};

QString serviceNamespace();

class ServiceSoap
{
public:
    explicit ServiceSoap(SoapClient &client)
        : m_client(client)
    { }
    ComprobanteConstatarResult ComprobanteConstatar(const AuthType &auth, const CmpReqType &req);

private:
    // Held by reference and not owned, so the client must outlive this object.
    SoapClient &m_client;
};

} // namespace tributel::wscdc
