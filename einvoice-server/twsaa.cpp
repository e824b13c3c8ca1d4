/*
 * Obtains the token and sign for one CUIT and service, from the ticket cache when possible and
 * otherwise from the authentication service. Set the CUIT before login, because it is part of the
 * name under which the ticket is cached. A login looks in the cache, then signs a request, sends
 * it by SOAP, unpacks the ticket and stores it. Results stay in fields that the getters return,
 * and a refusal gives a false Resultado with the error fields set.
 */
#include "einvoice-server/twsaa.h"

#include "einvoice-server/soapclient.h"
#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/ticketcache.h"
#include "einvoice-server/topenssl.h"
#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/typelibrary.h"

#include <cmath>

namespace tributel {

namespace {

// The namespace that the published description of the login service declares.
const QString kLoginNs = QStringLiteral("https://wsaahomo.afip.gov.ar/ws/services/LoginCms");

} // namespace

const platform::com::DispatchTable<Iwsaa> &Twsaa::dispatchTable()
{
    static const auto table = TablaDespacho<Iwsaa>(iwsaaDesc(), &Iwsaa::login, &Iwsaa::get_Token,
        &Iwsaa::get_Sign, &Iwsaa::get_ErrorCode, &Iwsaa::get_ErrorDesc, &Iwsaa::get_CUIT,
        &Iwsaa::put_CUIT, &Iwsaa::get_XMLRequest, &Iwsaa::get_XMLResponse);
    return table;
}

QString Twsaa::progId()
{
    return QStringLiteral("TributelLib.wsaa");
}

QString Twsaa::cuitText(double cuit)
{
    // Whole values below 9e15 are exact in a double (2^53 is about 9.007e15) and fit qint64, so
    // 123.0 gives "123" with no fraction.
    if (std::isfinite(cuit) && std::trunc(cuit) == cuit && std::fabs(cuit) < 9e15)
        return QString::number(qint64(cuit));
    // 'f' avoids an exponent, and the shortest precision writes just the digits needed to read the
    // same double back: 20.5 gives "20.5".
    return QString::number(cuit, 'f', QLocale::FloatingPointShortest);
}

HRESULT Twsaa::login(const QString &Certificado, const QString &ClavePrivada, const QString &URL,
    const QString &Servicio, VariantBool *Resultado)
{
    // The out pointer is checked before doLogin, ahead of any signing or network traffic.
    return guard([&] {
        need(Resultado);
        *Resultado
            = platform::com::toVariantBool(doLogin(Certificado, ClavePrivada, URL, Servicio));
    });
}

bool Twsaa::doLogin(const QString &certificado, const QString &clavePrivada, const QString &url,
    const QString &servicio)
{
    FPath = TributelConfig::libraryFolder();
    const TicketCache cache(TributelConfig::cacheFolder() + QStringLiteral("TributelLib.cfg"));
    FServicio = servicio;
    FCertificado = certificado;
    FClavePrivada = clavePrivada;
    // Settled before the section name is built, so an empty url and the default one written out
    // lead to the same cached ticket.
    FURL = url.isEmpty() ? TributelConfig::defaultUrl(Servicio::Wsaa) : url;

    const QString certPath = TOpenSSL::resolve(certificado, FPath);
    const QString warning = TOpenSSL::keyPermissionWarning(TOpenSSL::resolve(clavePrivada, FPath));
    // A warning does not stop the login: FErrorDesc can hold text although the result is true, and
    // a later error replaces it.
    if (!warning.isEmpty())
        FErrorDesc = warning;

    const QByteArray fingerprint = TOpenSSL::certificateFingerprint(certPath);
    const QString section = TicketCache::sectionName(cuitText(FCuit), FServicio, FURL, fingerprint);
    // Without a fingerprint the cache is not consulted and the login goes straight to signing.
    if (!fingerprint.isEmpty()
        && cache.read(section, QDateTime::currentDateTime(), &FToken, &FSign))
        return true;

    try {
        QString cms;
        {
            // The inner block destroys the signer before the network call; only cms outlives it.
            TOpenSSL signer;
            if (!signer.Execute(certificado, clavePrivada, servicio, cms)) {
                FErrorCode = -1;
                FErrorDesc = signer.ErrorDesc();
                return false;
            }
        }
        SoapClient client;
        client.url = FURL;
        client.onRequest = [this](const QByteArray &b) { FXMLRequest = QString::fromUtf8(b); };
        client.onResponse = [this](const QByteArray &b) { FXMLResponse = QString::fromUtf8(b); };
        const QByteArray envelope = SoapClient::envelope([&](QXmlStreamWriter &w) {
            w.writeStartElement(QStringLiteral("loginCms"));
            w.writeAttribute(QStringLiteral("xmlns"), kLoginNs);
            w.writeTextElement(QStringLiteral("in0"), cms);
            w.writeEndElement();
        });
        const QDomDocument answer = client.call(envelope, QString());
        const QDomElement wrapper = soapBodyChild(answer);
        QDomElement ret = childElement(wrapper, QStringLiteral("loginCmsReturn"));
        // Accepts an answer whose return element has another name by taking the first child.
        if (ret.isNull())
            ret = wrapper.firstChildElement();
        QDomDocument ticket;
        QString parseError;
        // The ticket is an XML document carried as text inside the return element, hence this
        // second parse. Namespace processing must stay on, since localName() is empty without it
        // and the root check would reject every ticket.
        if (ret.isNull() || !ticket.setContent(ret.text().toUtf8(), true, &parseError)
            || ticket.documentElement().localName() != QLatin1String("loginTicketResponse"))
            throw TributelError(
                QStringLiteral("La respuesta del servicio de autenticación no se puede leer"));
        const QDomElement credentials
            = childElement(ticket.documentElement(), QStringLiteral("credentials"));
        const QString token = childElement(credentials, QStringLiteral("token")).text().trimmed();
        const QString sign = childElement(credentials, QStringLiteral("sign")).text().trimmed();
        if (token.isEmpty() || sign.isEmpty()) {
            // Never keep (nor hand out) a ticket without credentials.
            FErrorCode = -1;
            FErrorDesc = QStringLiteral("El servicio de autenticación no devolvió token y sign");
            return false;
        }
        FToken = token;
        FSign = sign;
        // A ticket that cannot be stored makes the login fail, even though the service granted it.
        if (!cache.write(section, FToken, FSign, QDateTime::currentDateTime())) {
            FErrorCode = -1;
            FErrorDesc = QStringLiteral("Unable to write to %1").arg(cache.filePath());
            return false;
        }
        return true;
    } catch (const SoapFault &f) {
        // A numeric fault code is passed on, so "600" gives 600; one with letters does not convert
        // and becomes -1.
        bool ok = false;
        const int code = f.faultCode().toInt(&ok);
        FErrorCode = ok ? code : -1;
        FErrorDesc = f.faultString();
    } catch (const std::exception &e) {
        // Other standard exceptions end up in the error fields too, so the caller sees a false
        // result and not a failed call.
        FErrorCode = -1;
        FErrorDesc = QString::fromStdString(e.what());
    }
    return false;
}

HRESULT Twsaa::get_Token(QString *Value)
{
    return getProperty(Value, FToken);
}

HRESULT Twsaa::get_Sign(QString *Value)
{
    return getProperty(Value, FSign);
}

HRESULT Twsaa::get_ErrorCode(std::int32_t *Value)
{
    return getProperty(Value, FErrorCode);
}

HRESULT Twsaa::get_ErrorDesc(QString *Value)
{
    return getProperty(Value, FErrorDesc);
}

HRESULT Twsaa::get_CUIT(QString *Value)
{
    // Rebuilt from the number, so " 030 " given to put_CUIT reads back as "30".
    return getProperty(Value, cuitText(FCuit));
}

HRESULT Twsaa::put_CUIT(const QString &Value)
{
    return guard([&] {
        bool ok = false;
        const double v = Value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            throw TributelError(QStringLiteral("'%1' no es un número válido").arg(Value));
        FCuit = v;
    });
}

HRESULT Twsaa::get_XMLRequest(QString *Value)
{
    // A login answered from the cache sends nothing and leaves this text as it was.
    return getProperty(Value, FXMLRequest);
}

HRESULT Twsaa::get_XMLResponse(QString *Value)
{
    return getProperty(Value, FXMLResponse);
}

} // namespace tributel
