#pragma once

#include "einvoice-server/soapclient.h"
#include "einvoice-server/wsfev1messages.h"

namespace tributel::wsfev1 {

// The service's target namespace; the SOAP action of an operation is this plus its name.
QString serviceNamespace();

// Typed binding of the WSFEv1 operations over one SOAP client. A fault or a transport
// error raises; an answer without its result element comes back with Result absent.
class Iwsfev1Soap
{
public:
    explicit Iwsfev1Soap(SoapClient &client)
        : m_client(client)
    { }

    Answer<FECAEResponse> FECAESolicitar(const PFECAESolicitar &req);
    Answer<FERegXReqResponse> FECompTotXRequest(const FEAuthRequest &auth);
    Answer<DummyResponse> FEDummy();
    Answer<FERecuperaLastCbteResponse> FECompUltimoAutorizado(const FECompUltimoAutorizadoReq &req);
    Answer<FECompConsultaResponse> FECompConsultar(const FECompConsultarReq &req);
    Answer<FECAEAResponse> FECAEARegInformativo(const FECAEARegInformativoReq &req);
    Answer<FECAEAGetResponse> FECAEASolicitar(const FECAEAPeriodoReq &req);
    Answer<FECAEAGetResponse> FECAEAConsultar(const FECAEAPeriodoReq &req);
    Answer<FECAEASinMovConsResponse> FECAEASinMovimientoConsultar(
        const FECAEASinMovimientoReq &req);
    Answer<FECAEASinMovResponse> FECAEASinMovimientoInformar(const FECAEASinMovimientoReq &req);
    Answer<FECotizacionResponse> FEParamGetCotizacion(const FEParamGetCotizacionReq &req);
    Answer<FETributoResponse> FEParamGetTiposTributos(const FEAuthRequest &auth);
    Answer<MonedaResponse> FEParamGetTiposMonedas(const FEAuthRequest &auth);
    Answer<IvaTipoResponse> FEParamGetTiposIva(const FEAuthRequest &auth);
    Answer<OpcionalTipoResponse> FEParamGetTiposOpcional(const FEAuthRequest &auth);
    Answer<ConceptoTipoResponse> FEParamGetTiposConcepto(const FEAuthRequest &auth);
    Answer<FEPtoVentaResponse> FEParamGetPtosVenta(const FEAuthRequest &auth);
    Answer<CbteTipoResponse> FEParamGetTiposCbte(const FEAuthRequest &auth);
    Answer<DocTipoResponse> FEParamGetTiposDoc(const FEAuthRequest &auth);

private:
    SoapClient &m_client;
};

// Serialisation of the request messages (exposed for the element-order tests).
QByteArray requestEnvelope(const QString &operation, const PFECAESolicitar &req);

} // namespace tributel::wsfev1
