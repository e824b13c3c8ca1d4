/*
 * Collects one itemised voucher over several COM calls and then sends it in a single request.
 * AgregaFactura comes first, because the taxes, VAT, associated vouchers and items added next
 * belong to the voucher it starts; Autorizar sends it, and the CAE, expiry and result are read
 * afterwards. Some answers come in two forms, as out parameters or as a stored value behind a
 * get_SF property. FRequest, FResponse and the FSF fields carry the state from one call to the
 * next.
 */
#pragma once

#include "einvoice-server/tconsultacmp.h"
#include "einvoice-server/tservicio.h"
#include "einvoice-server/wsmtxcaservice.h"

#include <memory>

namespace tributel {

// Client of the itemised voucher service (coclass wsmtxca): each AgregaFactura starts a new
// voucher; Autorizar sends it with the credentials of that moment.
class Twsmtxca final : public TConsultaCmp<TServicio<Iwsmtxca, Twsmtxca>>
{
public:
    Twsmtxca();

    static const platform::com::DispatchTable<Iwsmtxca> &dispatchTable();
    static QString progId();

    HRESULT AgregaFactura(std::int32_t codigoTipoComprobante, std::int32_t numeroPuntoVenta,
        double numeroComprobante, const QString &fechaEmision, std::int32_t codigoTipoDocumento,
        double numeroDocumento, double importeGravado, double importeNoGravado,
        double importeExento, double importeSubtotal, double importeOtrosTributos,
        double importeTotal, const QString &codigoMoneda, double cotizacionMoneda,
        const QString &observaciones, std::int32_t codigoConcepto,
        const QString &fechaServicioDesde, const QString &fechaServicioHasta,
        const QString &fechaVencimientoPago) override;
    HRESULT AgregaTributo(
        std::int32_t Id, const QString &Desc, double BaseImp, double Importe) override;
    HRESULT AgregaIVA(std::int32_t codigo, double Importe) override;
    HRESULT AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, double Nro) override;
    HRESULT AgregaItem(std::int32_t unidadesMtx, const QString &codigoMtx, const QString &codigo,
        const QString &descripcion, double cantidad, std::int32_t codigoUnidadMedida,
        double precioUnitario, double importeBonificacion, std::int32_t codigoCondicionIVA,
        double importeIVA, double importeItem) override;
    HRESULT Autorizar(VariantBool *Resultado) override;
    HRESULT AutorizarRespuesta(
        QString *Cae, QString *Vencimiento, QString *Resultado, VariantBool *Res) override;
    HRESULT RecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, double *cmp, VariantBool *Resultado) override;
    HRESULT AutorizarRespuestaObs(QString *Value) override;
    // Gives only success or failure; the number itself is then read with get_SFLastCMP, for
    // clients that cannot pass a variable by reference.
    HRESULT SFRecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado) override;
    HRESULT get_SFLastCMP(double *Value) override;
    HRESULT get_SFCAE(QString *Value) override;
    HRESULT get_SFVencimiento(QString *Value) override;
    HRESULT get_SFResultado(QString *Value) override;

private:
    wsmtxca::ComprobanteType &comprobante();
    wsmtxca::AuthRequestType authRequest() const;
    bool errorDe(const wsmtxca::List<wsmtxca::CodigoDescripcion> &errores);
    bool doRecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, double &cmp);
    // Hook for the base class to ask this service about one voucher: the CAE and expiry come back
    // by reference, and the bool tells whether it worked.
    bool consultarCmp(std::int32_t tipo, std::int32_t ptoVta, double nro, QString &cae,
        QString &vencimiento) override;

    // Built from the inherited FHTTPRIO, which already exists because base classes are constructed
    // before members.
    wsmtxca::MTXCAServicePortType FService { FHTTPRIO };
    // Both pointers are empty until assigned, so code that reads them must allow for no voucher or
    // no answer yet.
    std::unique_ptr<wsmtxca::AutorizarComprobanteRequest> FRequest;
    std::unique_ptr<wsmtxca::AutorizarComprobanteResponse> FResponse;
    QString FSFVencimiento;
    QString FSFResultado;
    double FSFLastCMP = 0;
};

} // namespace tributel
