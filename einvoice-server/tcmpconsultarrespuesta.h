/*
 * Declares the object that lets a client read a voucher query's answer field by field. It is built
 * from a complete answer and has no setters, so what it reports stays the same for its whole life.
 * Values are written through the pointer given to each getter, and the HRESULT tells how the call
 * went. For the indexed getters, the matching count gives the range: valid positions run from 0 to
 * count - 1.
 */
#pragma once

#include "einvoice-server/tributellib.h"
#include "einvoice-server/wsfev1messages.h"
#include "platform/com/dualobject.h"

namespace tributel {

// The answer of one voucher query as an object of its own: a copy, so it stays valid after the
// query object asks again or is released.
class TCmpConsultarRespuesta final
    : public platform::com::DualObject<ICmpConsultarRespuesta, TCmpConsultarRespuesta>
{
public:
    // Without an argument the object holds a default-built answer, so it can be created with no
    // query behind it.
    explicit TCmpConsultarRespuesta(wsfev1::FECompConsResponse r = {});

    // Returns one table shared by all instances; its order must follow the interface description,
    // so a getter added below needs an entry there too.
    static const platform::com::DispatchTable<ICmpConsultarRespuesta> &dispatchTable();
    static QString progId();

    HRESULT get_Concepto(std::int32_t *Value) override;
    HRESULT get_DocTipo(std::int32_t *Value) override;
    HRESULT get_DocNro(double *Value) override;
    HRESULT get_CbteDesde(double *Value) override;
    HRESULT get_CbteHasta(double *Value) override;
    HRESULT get_CbteFch(QString *Value) override;
    HRESULT get_ImpTotal(double *Value) override;
    HRESULT get_ImpTotConc(double *Value) override;
    HRESULT get_ImpNeto(double *Value) override;
    HRESULT get_ImpOpEx(double *Value) override;
    HRESULT get_ImpTrib(double *Value) override;
    HRESULT get_ImpIVA(double *Value) override;
    HRESULT get_FchServDesde(QString *Value) override;
    HRESULT get_FchServHasta(QString *Value) override;
    HRESULT get_FchVtoPago(QString *Value) override;
    HRESULT get_MonId(QString *Value) override;
    HRESULT get_MonCotiz(double *Value) override;
    HRESULT get_CbtesAsocCount(std::int32_t *Value) override;
    HRESULT get_TributosCount(std::int32_t *Value) override;
    HRESULT get_IvaCount(std::int32_t *Value) override;
    HRESULT get_OpcionalesCount(std::int32_t *Value) override;
    // Joins the entry's parts with commas; a position outside the list gives empty text, not a
    // failure.
    HRESULT get_CbteAsoc(std::int32_t Indice, QString *Value) override;
    HRESULT get_Tributo(std::int32_t Indice, QString *Value) override;
    HRESULT get_Iva(std::int32_t Indice, QString *Value) override;
    HRESULT get_Opcional(std::int32_t Indice, QString *Value) override;
    HRESULT get_Resultado(QString *Value) override;
    HRESULT get_CodAutorizacion(QString *Value) override;
    HRESULT get_EmisionTipo(QString *Value) override;
    HRESULT get_FchVto(QString *Value) override;
    HRESULT get_FchProceso(QString *Value) override;
    HRESULT get_ObservacionesCount(std::int32_t *Value) override;
    // All observations in one text, a line for each, so no position is asked for.
    HRESULT get_Observaciones(QString *Value) override;
    HRESULT get_PtoVta(std::int32_t *Value) override;
    HRESULT get_CbteTipo(std::int32_t *Value) override;

private:
    // Set by the constructor and only read by the getters.
    wsfev1::FECompConsResponse m_r;
};

// A new object holding a reference for the caller.
ICmpConsultarRespuesta *nuevaCmpConsultarRespuesta(const wsfev1::FECompConsResponse &r);

} // namespace tributel
