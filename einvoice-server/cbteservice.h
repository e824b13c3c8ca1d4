#pragma once

#include "einvoice-server/soapmessage.h"

// The export and fiscal-bond voucher services share one shape: an authentication block, one
// error element (code and message) in every answer, and the same three queries.
namespace tributel::cbte {

using soap::List;
using soap::Opt;

struct Auth
{
    Opt<QString> Token;
    Opt<QString> Sign;
    std::int64_t Cuit = 0;
};

struct ClsErr
{
    std::int32_t ErrCode = 0;
    Opt<QString> ErrMsg;
};

struct ClsResultAuth
{
    std::int64_t Id = 0;
    std::int64_t Cuit = 0;
    Opt<QString> Cae;
    Opt<QString> Fch_venc_Cae;
    Opt<QString> Fch_cbte;
    Opt<QString> Resultado;
    Opt<QString> Reproceso;
    Opt<QString> Obs; // Motivos_Obs of the export service
};

struct AuthorizeResponse
{
    Opt<ClsResultAuth> ResultAuth;
    Opt<ClsErr> Err;
};

struct LastCmp
{
    std::int64_t Cbte_nro = 0;
    Opt<QString> Cbte_fecha;
};

struct LastCmpResponse
{
    Opt<LastCmp> Result;
    Opt<ClsErr> Err;
};

struct GetCmp
{
    Opt<QString> Cae;
    Opt<QString> Fch_venc_Cae;
};

struct GetCmpResponse
{
    Opt<GetCmp> ResultGet;
    Opt<ClsErr> Err;
};

struct LastIdResponse
{
    Opt<std::int64_t> Id;
    Opt<ClsErr> Err;
};

// How one service of the family names its elements.
struct Dialect
{
    const char *prefix; // "FEX", "BFE"
    soap::Binding binding;
    const char *obs; // element of the observations in the authorisation result
    const char *lastCmpTipo; // voucher type of the last-number query
    const char *getCmpTipo; // voucher type of the voucher query
    bool shortGetCmpPuntoVta; // point of sale of the voucher query: xs:short or xs:int
};

// The typed operations. A fault or a transport error raises; an answer without its
// "...Result" element raises too.
class Service
{
public:
    Service(SoapClient &client, const Dialect &dialect)
        : m_client(client)
        , m_d(dialect)
    { }

    // <prefix>Authorize: Auth, then the Cmp that the function writes.
    AuthorizeResponse authorize(
        const Auth &auth, const std::function<void(soap::Writer &)> &writeCmp);
    LastCmpResponse getLastCmp(const Auth &auth, std::int16_t ptoVenta, std::int16_t tipo);
    GetCmpResponse getCmp(
        const Auth &auth, std::int32_t tipo, std::int32_t ptoVta, std::int64_t nro);
    LastIdResponse getLastId(const Auth &auth);

private:
    QDomElement call(const char *operation, const std::function<void(soap::Writer &)> &body,
        QDomDocument &holder);
    // The call with the credentials in Auth and, when given, the Cmp that the function writes.
    QDomElement callWithAuth(const char *operation, const Auth &auth,
        const std::function<void(soap::Writer &)> &cmp, QDomDocument &holder);
    // The child of the result named with the dialect's prefix (a null element when missing).
    QDomElement child(const QDomElement &result, const char *name) const;
    // The result's error element, when it has one.
    Opt<ClsErr> err(const QDomElement &result) const;

    SoapClient &m_client;
    const Dialect &m_d;
};

void writeAuth(soap::Writer &w, const Auth &a);

} // namespace tributel::cbte
