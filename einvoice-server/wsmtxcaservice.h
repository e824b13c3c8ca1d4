#pragma once

#include "einvoice-server/soapmessage.h"

// Messages and operations of the itemised voucher service (WSMTXCA): SOAP 1.1, children
// unqualified, amounts as two-decimal texts and dates as xs:date.
namespace tributel::wsmtxca {

using soap::List;
using soap::Opt;

struct AuthRequestType
{
    Opt<QString> token;
    Opt<QString> sign;
    std::int64_t cuitRepresentada = 0;
};

struct ItemType
{
    std::int32_t unidadesMtx = 0;
    Opt<QString> codigoMtx;
    Opt<QString> codigo;
    Opt<QString> descripcion;
    QString cantidad;
    std::int16_t codigoUnidadMedida = 0;
    QString precioUnitario;
    QString importeBonificacion;
    std::int16_t codigoCondicionIVA = 0;
    Opt<QString> importeIVA;
    QString importeItem;
};

struct SubtotalIVAType
{
    std::int16_t codigo = 0;
    QString importe;
};

struct OtroTributoType
{
    std::int16_t codigo = 0;
    Opt<QString> descripcion;
    QString baseImponible;
    QString importe;
};

struct ComprobanteAsociadoType
{
    std::int16_t codigoTipoComprobante = 0;
    std::int16_t numeroPuntoVenta = 0;
    std::int64_t numeroComprobante = 0;
};

// A voucher, as sent (texts of decimals and dates ready) and as read back by the query.
struct ComprobanteType
{
    std::int16_t codigoTipoComprobante = 0;
    std::int16_t numeroPuntoVenta = 0;
    std::int64_t numeroComprobante = 0;
    Opt<QString> fechaEmision;
    Opt<QString> codigoTipoAutorizacion;
    Opt<std::int64_t> codigoAutorizacion;
    Opt<QString> fechaVencimiento;
    std::int16_t codigoTipoDocumento = 0;
    std::int64_t numeroDocumento = 0;
    QString importeGravado;
    QString importeNoGravado;
    QString importeExento;
    QString importeSubtotal;
    Opt<QString> importeOtrosTributos;
    QString importeTotal;
    Opt<QString> codigoMoneda;
    QString cotizacionMoneda;
    Opt<QString> observaciones;
    std::int16_t codigoConcepto = 0;
    Opt<QString> fechaServicioDesde;
    Opt<QString> fechaServicioHasta;
    Opt<QString> fechaVencimientoPago;
    List<ComprobanteAsociadoType> arrayComprobantesAsociados;
    List<OtroTributoType> arrayOtrosTributos;
    List<ItemType> arrayItems;
    List<SubtotalIVAType> arraySubtotalesIVA;
};

struct AutorizarComprobanteRequest
{
    AuthRequestType authRequest;
    ComprobanteType comprobanteCAERequest;
};

struct CodigoDescripcion
{
    std::int16_t codigo = 0;
    Opt<QString> descripcion;
};

struct ComprobanteCAEResponseType
{
    std::int64_t cuit = 0;
    std::int16_t codigoTipoComprobante = 0;
    std::int16_t numeroPuntoVenta = 0;
    std::int64_t numeroComprobante = 0;
    Opt<QString> fechaEmision;
    Opt<std::int64_t> CAE;
    Opt<QString> fechaVencimientoCAE;
};

struct AutorizarComprobanteResponse
{
    Opt<QString> resultado;
    Opt<ComprobanteCAEResponseType> comprobanteResponse;
    List<CodigoDescripcion> arrayObservaciones;
    List<CodigoDescripcion> arrayErrores;
};

struct UltimoComprobanteResponse
{
    Opt<std::int64_t> numeroComprobante;
    List<CodigoDescripcion> arrayErrores;
};

struct ConsultarComprobanteResponse
{
    Opt<ComprobanteType> comprobante;
    List<CodigoDescripcion> arrayObservaciones;
    List<CodigoDescripcion> arrayErrores;
};

// The service's target namespace; the SOAP action of an operation is this plus its name.
QString serviceNamespace();

// The typed operations over one SOAP client; faults (the service's exceptions included) and
// transport errors raise.
class MTXCAServicePortType
{
public:
    explicit MTXCAServicePortType(SoapClient &client)
        : m_client(client)
    { }

    AutorizarComprobanteResponse autorizarComprobante(const AutorizarComprobanteRequest &req);
    UltimoComprobanteResponse consultarUltimoComprobanteAutorizado(const AuthRequestType &auth,
        std::int16_t codigoTipoComprobante, std::int16_t numeroPuntoVenta);
    ConsultarComprobanteResponse consultarComprobante(const AuthRequestType &auth,
        std::int16_t codigoTipoComprobante, std::int16_t numeroPuntoVenta,
        std::int64_t numeroComprobante);

private:
    SoapClient &m_client;
};

// A yyyymmdd text as an xs:date (2024-01-31); raises for any other text or an impossible date.
QString ConvierteFecha(const QString &yyyymmdd);
// An xs:date of an answer as yyyymmdd (a time-zone suffix is dropped).
QString fechaTexto(const QString &xsDate);

} // namespace tributel::wsmtxca
