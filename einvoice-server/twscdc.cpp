#include "einvoice-server/twscdc.h"

#include "einvoice-server/tservicio.h"
#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/typelibrary.h"
#include "einvoice-server/wscdcservice.h"

namespace tributel {

using platform::com::toVariantBool;

Twscdc::Twscdc()
{
    FHTTPRIO.url = TributelConfig::defaultUrl(Servicio::Wscdc);
}

const platform::com::DispatchTable<Iwscdc> &Twscdc::dispatchTable()
{
    static const auto table = [] {
        platform::com::DispatchTable<Iwscdc> t(iwscdcDesc());
        t.add(&Iwscdc::login)
            .add(&Iwscdc::Constatar)
            .add(&Iwscdc::get_ErrorCode)
            .add(&Iwscdc::get_ErrorDesc)
            .add(&Iwscdc::get_URL)
            .add(&Iwscdc::put_URL)
            .add(&Iwscdc::get_CUIT)
            .add(&Iwscdc::put_CUIT)
            .add(&Iwscdc::get_TiempoEspera)
            .add(&Iwscdc::put_TiempoEspera);
        return t;
    }();
    return table;
}

QString Twscdc::progId()
{
    return QStringLiteral("TributelLib.wscdc");
}

QString Twscdc::servicioLogin()
{
    return QStringLiteral("wscdc");
}

HRESULT Twscdc::login(const QString &Certificado, const QString &ClavePrivada, const QString &URL,
    VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        FErrorCode = 0;
        FErrorDesc.clear();
        *Resultado = toVariantBool(loginServicio(cuitTextOf(FCUIT), Certificado, ClavePrivada, URL,
            servicioLogin(), FToken, FSign, FErrorCode, FErrorDesc));
    });
}

HRESULT Twscdc::Constatar(const QString &Modo, double CuitEmisor, std::int32_t PtoVta,
    std::int32_t CbteTipo, double CbteNro, const QString &CbteFch, double ImpTotal,
    const QString &CodAutorizacion, const QString &DocTipoReceptor, const QString &DocNroReceptor,
    VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        *Resultado = platform::com::VARIANT_FALSE;
        FErrorCode = 0;
        FErrorDesc.clear();
        if (FToken.isEmpty() || FSign.isEmpty()) {
            FErrorCode = -1;
            FErrorDesc = QStringLiteral("No hay un ticket de acceso: llame a login antes de "
                                        "Constatar");
            return;
        }
        const wscdc::AuthType auth { FToken, FSign, soap::truncar(FCUIT) };
        const wscdc::CmpReqType req { Modo, soap::truncar(CuitEmisor), PtoVta, CbteTipo,
            soap::truncar(CbteNro), CbteFch, soap::decimalFixed2(ImpTotal), CodAutorizacion,
            DocTipoReceptor, DocNroReceptor };
        try {
            wscdc::ServiceSoap servicio(FHTTPRIO);
            const wscdc::ComprobanteConstatarResult r = servicio.ComprobanteConstatar(auth, req);
            QStringList motivos;
            for (const auto *lista : { &r.Errors, &r.Observaciones })
                if (*lista)
                    for (const wscdc::CodeMsg &m : **lista) {
                        if (FErrorCode == 0)
                            FErrorCode = m.Code;
                        motivos << QStringLiteral("%1 - %2").arg(m.Code).arg(m.Msg.value_or(
                                                                      QString()));
                    }
            const bool aprobado = r.Resultado.value_or(QString()) == QLatin1String("A")
                && !(r.Errors && !r.Errors->empty());
            if (aprobado) {
                FErrorCode = 0;
                FErrorDesc = motivos.join(QLatin1Char('\r')); // observations of a confirmation
            } else {
                if (FErrorCode == 0)
                    FErrorCode = -1;
                FErrorDesc = motivos.isEmpty()
                    ? QStringLiteral("El comprobante no fue constatado (resultado \"%1\")")
                          .arg(r.Resultado.value_or(QString()))
                    : motivos.join(QLatin1Char('\r'));
            }
            *Resultado = toVariantBool(aprobado);
        } catch (const SoapFault &f) {
            FErrorCode = -1;
            FErrorDesc = f.faultString();
        } catch (const TributelError &e) {
            FErrorCode = -1;
            FErrorDesc = QString::fromStdString(e.what());
        }
    });
}

HRESULT Twscdc::get_ErrorCode(std::int32_t *Value)
{
    return getProperty(Value, FErrorCode);
}

HRESULT Twscdc::get_ErrorDesc(QString *Value)
{
    return getProperty(Value, FErrorDesc);
}

HRESULT Twscdc::get_URL(QString *Value)
{
    return getProperty(Value, FHTTPRIO.url);
}

HRESULT Twscdc::put_URL(const QString &Value)
{
    return guard([&] { FHTTPRIO.url = Value; });
}

HRESULT Twscdc::get_CUIT(double *Value)
{
    return getProperty(Value, FCUIT);
}

HRESULT Twscdc::put_CUIT(double Value)
{
    return guard([&] { FCUIT = Value; });
}

HRESULT Twscdc::get_TiempoEspera(std::int32_t *Value)
{
    return getProperty(Value, std::int32_t(FHTTPRIO.timeoutSecs));
}

HRESULT Twscdc::put_TiempoEspera(std::int32_t Value)
{
    return guard([&] { FHTTPRIO.timeoutSecs = Value > 0 ? Value : 0; });
}

} // namespace tributel
