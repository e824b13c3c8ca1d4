/*
 * Asks the agency's service whether a received voucher is valid and turns the answer into a yes or
 * no plus an error code and text. Ticket, CUIT, connection and error fields live in the TConsulta
 * member m, which login and the property setters prepare. Constatar reads them, sends one query
 * and leaves its reasons in m for get_ErrorCode and get_ErrorDesc.
 */
#include "einvoice-server/twscdc.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/typelibrary.h"
#include "einvoice-server/wscdcservice.h"

namespace tributel {

using platform::com::toVariantBool;

Twscdc::Twscdc()
{
    // Only a starting value: put_URL can replace it before the query is made.
    m.FHTTPRIO.url = TributelConfig::defaultUrl(Servicio::Wscdc);
}

const platform::com::DispatchTable<Iwscdc> &Twscdc::dispatchTable()
{
    static const auto table = TablaDespacho<Iwscdc>(iwscdcDesc(), &Iwscdc::login,
        &Iwscdc::Constatar, &Iwscdc::get_ErrorCode, &Iwscdc::get_ErrorDesc, &Iwscdc::get_URL,
        &Iwscdc::put_URL, &Iwscdc::get_CUIT, &Iwscdc::put_CUIT, &Iwscdc::get_TiempoEspera,
        &Iwscdc::put_TiempoEspera);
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
        *Resultado = toVariantBool(m.login(Certificado, ClavePrivada, URL, servicioLogin()));
    });
}

// Resultado is true only when the service answers "A" and lists no errors. The reasons are stored
// in either case, so ErrorDesc may hold text after a success.
HRESULT Twscdc::Constatar(const QString &Modo, double CuitEmisor, std::int32_t PtoVta,
    std::int32_t CbteTipo, double CbteNro, const QString &CbteFch, double ImpTotal,
    const QString &CodAutorizacion, const QString &DocTipoReceptor, const QString &DocNroReceptor,
    VariantBool *Resultado)
{
    return guard([&] {
        // The result is set to false right after this check, so an early return or an exception
        // further down cannot leave it undefined.
        need(Resultado);
        *Resultado = platform::com::VARIANT_FALSE;
        // Without a ticket there is nothing to sign the query with, so it ends here with the
        // result still false.
        if (!m.conTicket("Constatar"))
            return;
        // The CUIT is kept as a double and truncated only when the credentials are put together.
        const wscdc::AuthType auth { m.FToken, m.FSign, soap::truncar(m.FCUIT) };
        const wscdc::CmpReqType req { Modo, soap::truncar(CuitEmisor), PtoVta, CbteTipo,
            soap::truncar(CbteNro), CbteFch, soap::decimalFixed2(ImpTotal), CodAutorizacion,
            DocTipoReceptor, DocNroReceptor };
        m.consultar([&] {
            // Created for each query from the current connection settings, so a URL or waiting
            // time set just before applies.
            wscdc::ServiceSoap servicio(m.FHTTPRIO);
            const wscdc::ComprobanteConstatarResult r = servicio.ComprobanteConstatar(auth, req);
            std::int32_t codigo = 0;
            QStringList motivos;
            // Errors are walked before observations, so an error supplies the code when both are
            // present. With error 500 and observation 20, codigo is 500 and both texts are kept,
            // one after the other.
            for (const auto *lista : { &r.Errors, &r.Observaciones })
                if (*lista)
                    for (const wscdc::CodeMsg &x : **lista) {
                        // Keeps the first code that is not 0.
                        if (codigo == 0)
                            codigo = x.Code;
                        // The message is inserted last, so a "%1" inside it is not taken for a
                        // placeholder.
                        motivos << QStringLiteral("%1 - %2").arg(x.Code).arg(
                            x.Msg.value_or(QString()));
                    }
            const QString resultado = r.Resultado.value_or(QString());
            // An "A" that comes with errors still counts as a refusal.
            const bool aprobado
                = resultado == QLatin1String("A") && !(r.Errors && !r.Errors->empty());
            if (aprobado) // observations of a confirmation are kept as its text
                m.asignarError(0, motivos.join(QLatin1Char('\r')));
            else
                m.asignarError(codigo != 0 ? codigo : -1,
                    motivos.isEmpty()
                        ? QStringLiteral("El comprobante no fue constatado (resultado \"%1\")")
                              .arg(resultado)
                        : motivos.join(QLatin1Char('\r')));
            *Resultado = toVariantBool(aprobado);
        });
    });
}

HRESULT Twscdc::get_ErrorCode(std::int32_t *Value)
{
    return getProperty(Value, m.FErrorCode);
}

HRESULT Twscdc::get_ErrorDesc(QString *Value)
{
    return getProperty(Value, m.FErrorDesc);
}

HRESULT Twscdc::get_URL(QString *Value)
{
    return getProperty(Value, m.FHTTPRIO.url);
}

HRESULT Twscdc::put_URL(const QString &Value)
{
    return guard([&] { m.FHTTPRIO.url = Value; });
}

HRESULT Twscdc::get_CUIT(double *Value)
{
    return getProperty(Value, m.FCUIT);
}

HRESULT Twscdc::put_CUIT(double Value)
{
    return guard([&] { m.FCUIT = Value; });
}

HRESULT Twscdc::get_TiempoEspera(std::int32_t *Value)
{
    return getProperty(Value, std::int32_t(m.FHTTPRIO.timeoutSecs));
}

HRESULT Twscdc::put_TiempoEspera(std::int32_t Value)
{
    // Negative values are stored as 0: -5 becomes 0, while 30 stays 30.
    return guard([&] { m.FHTTPRIO.timeoutSecs = Value > 0 ? Value : 0; });
}

} // namespace tributel
