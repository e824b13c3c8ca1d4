/*
 * Declares the COM client that authorises domestic vouchers in batches and answers related
 * queries. The object owns one pending request and the answer to the last one sent, both null
 * until first needed. Public methods return an HRESULT for the call itself and, where the service
 * is asked, a VariantBool for its outcome, with details in ErrorCode and ErrorDesc. The private
 * helpers hold the parts that several public calls share.
 */
#pragma once

#include "einvoice-server/soapclient.h"
#include "einvoice-server/tconsultacmp.h"
#include "einvoice-server/tributellib.h"
#include "einvoice-server/wsfev1messages.h"
#include "einvoice-server/wsfev1service.h"
#include "platform/com/dualobject.h"

#include <memory>

namespace tributel {

// Client of the domestic voucher service (coclass wsfev1): builds one pending authorisation
// request, sends it, reads the answer; queries, advance codes and parameter lists.
class Twsfev1 final : public TConsultaCmp<platform::com::DualObject<Iwsfev1, Twsfev1>>
{
public:
    Twsfev1();

    static const platform::com::DispatchTable<Iwsfev1> &dispatchTable();
    static QString progId();

    // Adds one voucher to the batch. The VAT and tax totals are not arguments because the
    // AgregaIVA and AgregaTributo calls that follow build them up.
    HRESULT AgregaFactura(std::int32_t Concepto, std::int32_t DocTipo, double DocNro,
        double Cbtedesde, double Cbtehasta, const QString &CbteFch, double Imptotal,
        double ImpTotalConc, double ImpNeto, double ImpOpEx, const QString &FechaServDesde,
        const QString &FechaServHasta, const QString &FechaVencPago, const QString &MonId,
        double MonCotiz) override;
    HRESULT login(const QString &Certificado, const QString &ClavePrivada, const QString &URL,
        VariantBool *Resultado) override;
    HRESULT Autorizar(
        std::int32_t ptoVenta, TipoComprobante CbteTipo, VariantBool *Resultado) override;
    HRESULT get_ErrorCode(std::int32_t *Value) override;
    HRESULT get_ErrorDesc(QString *Value) override;
    // Starts a new batch and drops the previous answer, so read what is needed from that answer
    // first.
    HRESULT Reset() override;
    HRESULT get_URL(QString *Value) override;
    HRESULT put_URL(const QString &Value) override;
    HRESULT get_CUIT(double *Value) override;
    HRESULT put_CUIT(double Value) override;
    HRESULT get_AutorizarRespCount(std::int32_t *Value) override;
    // Two outputs have similar names: Resultado is the text given by the service for the voucher,
    // and Resultad tells whether the index exists.
    HRESULT AutorizarRespuesta(std::int32_t Indice, QString *Cae, QString *Vencimiento,
        QString *Resultado, QString *Reproceso, VariantBool *Resultad) override;
    HRESULT RecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, double *cmp, VariantBool *Resultado) override;
    HRESULT RecuperaQTYRequest(std::int32_t qty, VariantBool *Resultado) override;
    HRESULT Dummy(QString *appserver, QString *authserver, QString *dbserver,
        VariantBool *Resultado) override;
    HRESULT CAEASolicitar(std::int32_t Periodo, std::int32_t Orden, QString *Cae,
        QString *FchVigDesde, QString *FchVigHasta, QString *FchTopeInf, QString *FchProceso,
        VariantBool *Resultado) override;
    HRESULT AutorizarRespuestaObs(std::int32_t Indice, QString *Resultado) override;
    HRESULT CAEAConsultar(std::int32_t Periodo, std::int32_t Orden, QString *Cae,
        QString *FchVigDesde, QString *FchVigHasta, QString *FchTopeInf, QString *FchProceso,
        VariantBool *Resultado) override;
    // Resultado is a text here and Res carries the outcome, whereas in login and Autorizar the
    // outcome is called Resultado.
    HRESULT CAEASinMovimientoInformar(
        std::int32_t PtoVta, const QString &CAEA, QString *Resultado, VariantBool *Res) override;
    HRESULT CAEASinMovimientoConsultar(
        std::int32_t PtoVta, const QString &CAEA, QString *Resultado, VariantBool *Res) override;
    HRESULT ParamGetCotizacion(
        const QString &MonId, double *MonCotiz, QString *FchCotiz, VariantBool *Resultado) override;
    HRESULT ParamGetTiposConcepto(QString *Resultado, VariantBool *Res) override;
    // Must follow an AgregaFactura, like the other calls that extend a voucher; with none pending
    // it fails.
    HRESULT AgregaTributo(
        std::int32_t Id, const QString &Desc, double BaseImp, double Alic, double Importe) override;
    HRESULT AgregaIVA(std::int32_t Id, double BaseImp, double Importe) override;
    HRESULT AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, double Nro) override;
    HRESULT AgregaOpcional(const QString &Id, const QString &Valor) override;
    HRESULT ParamGetTiposMonedas(QString *Resultado, VariantBool *Res) override;
    HRESULT get_XMLRequest(QString *Value) override;
    HRESULT get_XMLResponse(QString *Value) override;
    HRESULT get_Token(QString *Value) override;
    HRESULT put_Token(const QString &Value) override;
    HRESULT get_Sign(QString *Value) override;
    HRESULT put_Sign(const QString &Value) override;
    HRESULT SFRecuperaLastCMP(
        std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado) override;
    HRESULT get_SFLastCMP(double *Value) override;
    HRESULT get_SFCAE(std::int32_t Indice, QString *Value) override;
    HRESULT get_SFVencimiento(std::int32_t Indice, QString *Value) override;
    HRESULT get_SFResultado(std::int32_t Indice, QString *Value) override;
    HRESULT CAEAInformar(std::int32_t ptoVenta, std::int32_t CbteTipo, const QString &Cae,
        VariantBool *Resultado) override;
    HRESULT AutorizarRespuestaObsCode(std::int32_t Indice, QString *Code) override;
    HRESULT ParamGetTiposCbte(QString *Resultado, VariantBool *Res) override;
    HRESULT ParamGetTiposDoc(QString *Resultado, VariantBool *Res) override;
    HRESULT ParamGetTiposIva(QString *Resultado, VariantBool *Res) override;
    HRESULT ParamGetTiposTributos(QString *Resultado, VariantBool *Res) override;
    HRESULT ParamGetTiposOpcional(QString *Resultado, VariantBool *Res) override;
    HRESULT ParamGetPtosVenta(QString *Resultado, VariantBool *Res) override;
    HRESULT get_AutorizarRespResultado(QString *Value) override;
    HRESULT get_AutorizarRespFchProceso(QString *Value) override;
    HRESULT get_SFCbteDesde(std::int32_t Indice, double *Value) override;
    HRESULT get_SFCbteHasta(std::int32_t Indice, double *Value) override;
    HRESULT get_SFCbteFch(std::int32_t Indice, QString *Value) override;
    HRESULT get_AutorizarRespCbteTipo(std::int32_t *Value) override;
    HRESULT get_CmpConsultarRespuesta(ICmpConsultarRespuesta **Value) override;
    HRESULT get_CmpConsultarResultado(QString *Value) override;
    HRESULT get_CmpConsultarEmisionTipo(QString *Value) override;
    HRESULT get_CmpConsultarFchProceso(QString *Value) override;
    HRESULT get_CmpConsultarObs(QString *Value) override;
    HRESULT get_CmpConsultarImpTotal(double *Value) override;

private:
    // Joins FToken, FSign and FCUIT as they are at the moment of the call.
    wsfev1::FEAuthRequest CompletarAuth() const;
    // The outcome rule: true without errors, else the first error goes to ErrorCode/ErrorDesc.
    bool AsignarError(const wsfev1::List<wsfev1::Err> &errors);
    // The last voucher added; throws when there is none, so callers need no test of their own.
    wsfev1::FECAEDetRequest &ultimoDetalle();
    // The answered voucher at a zero-based index, or null. The pointer must not be kept past the
    // next Reset or Autorizar.
    const wsfev1::FECAEDetResponse *respuesta(std::int32_t indice) const;
    // The observations of one answered voucher, their messages or their codes, one per line.
    HRESULT observacionesRespuesta(std::int32_t indice, QString *salida, bool codigos);
    // Takes the point of sale first and the type second, the reverse of consultarCmp. Both are
    // plain integers, so the compiler does not notice a swap.
    bool doRecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, double &cmp);
    // Private although it overrides a base member: the base can still call it, while users of this
    // class cannot.
    bool consultarCmp(std::int32_t tipo, std::int32_t ptoVta, double nro, QString &cae,
        QString &vencimiento) override;
    // The flag solicitar separates requesting a code from consulting one. The array is passed as a
    // pointer, so the compiler does not check that it really has five entries.
    bool doCaea(bool solicitar, std::int32_t periodo, std::int32_t orden, QString *out[5]);
    HRESULT caea(bool solicitar, std::int32_t periodo, std::int32_t orden, QString *out[5],
        VariantBool *Resultado);
    // A query answered with one text: it goes to Resultado when the service reports no error.
    template <typename Call, typename Text>
    HRESULT consultaTexto(
        QString *Resultado, VariantBool *Res, const char *operation, Call &&call, Text &&text);
    // A parameter list answered as "Id, Desc, FchDesde, FchHasta" lines.
    template <typename R, typename Call>
    HRESULT consultaParametros(
        QString *Resultado, VariantBool *Res, const char *operation, Call &&call);

    // Code and text describe one error and are set as a pair; AsignarError leaves both alone when
    // there is nothing to report.
    std::int32_t FErrorCode = 0;
    QString FErrorDesc;
    // Token and sign form the ticket. They can come from login or be set directly through
    // put_Token and put_Sign, and both are read when a request is sent.
    QString FToken;
    QString FSign;
    SoapClient FHTTPRIO;
    // Must stay declared after FHTTPRIO, which it receives: members are initialised in the order
    // of their declaration.
    wsfev1::Iwsfev1Soap Fwsfev1 { FHTTPRIO };
    // Null means that no batch was ever started, which Autorizar reports as an error. After Reset
    // it is present with an empty list, and that is sent.
    std::unique_ptr<wsfev1::PFECAESolicitar> CAESolicitar;
    // Null until the first Reset or a successful Autorizar. Reset puts a blank answer here, so
    // code that reads it must also test Result.
    std::unique_ptr<wsfev1::Answer<wsfev1::FECAEResponse>> CAESolicitarResponse;
    // Kept as a whole number, unlike the double of the interface, so that its digits can be sent
    // and printed exactly.
    std::int64_t FCUIT = 0;
    // Last messages exchanged, written by the callbacks set in the constructor; a later exchange
    // overwrites them.
    QString FXmlRequest;
    QString FxmlResponse;
    double FSFLastCMP = 0;
    // The answer of the last voucher query (empty before one, or after one the service refused).
    wsfev1::FECompConsResponse FCmpConsultar;
};

} // namespace tributel
