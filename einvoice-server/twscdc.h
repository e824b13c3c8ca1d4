/*
 * Declares the COM object that checks a received voucher. Its state sits in one TConsulta member,
 * and the methods are thin wrappers around it. Call login, or otherwise have a ticket ready,
 * before Constatar; then read the error properties for the reasons.
 */
#pragma once

#include "einvoice-server/tconsulta.h"
#include "einvoice-server/tributellib.h"
#include "platform/com/dualobject.h"

namespace tributel {

// The agency's check of a received voucher (coclass wscdc).
class Twscdc final : public platform::com::DualObject<Iwscdc, Twscdc>
{
public:
    Twscdc();

    static const platform::com::DispatchTable<Iwscdc> &dispatchTable();
    static QString progId();

    HRESULT login(const QString &Certificado, const QString &ClavePrivada, const QString &URL,
        VariantBool *Resultado) override;
    HRESULT Constatar(const QString &Modo, double CuitEmisor, std::int32_t PtoVta,
        std::int32_t CbteTipo, double CbteNro, const QString &CbteFch, double ImpTotal,
        const QString &CodAutorizacion, const QString &DocTipoReceptor,
        const QString &DocNroReceptor, VariantBool *Resultado) override;
    HRESULT get_ErrorCode(std::int32_t *Value) override;
    HRESULT get_ErrorDesc(QString *Value) override;
    HRESULT get_URL(QString *Value) override;
    HRESULT put_URL(const QString &Value) override;
    HRESULT get_CUIT(double *Value) override;
    HRESULT put_CUIT(double Value) override;
    HRESULT get_TiempoEspera(std::int32_t *Value) override;
    HRESULT put_TiempoEspera(std::int32_t Value) override;

    // Static, so the service name used by login can be had without an object.
    static QString servicioLogin();

private:
    // Holds the ticket, CUIT, connection and last error that the methods share.
    TConsulta m;
};

} // namespace tributel
