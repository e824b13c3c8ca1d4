/*
 * Asks a SOAP service whether a tax registry is published and which rates a taxpayer has in it.
 * Both public queries build their parameters as XML fragments and hand them to llamar, which wraps
 * them in an envelope, posts it and turns away transport errors, unreadable XML, faults and bad
 * statuses. It returns the raw body, which the query parses again with leerRespuesta to pick and
 * check its own values. An empty optional means failure with the reason in m_error, which the next
 * query clears, so the text has to be read before asking again on the same object.
 */
#include "companies/padronesservice.h"

#include "foundation/kzini.h"
#include "platform/curlbajodemanda.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QString kSeccion = QStringLiteral("Padrones");

// toHtmlEscaped replaces &, <, > and the double quote with entities that XML also predefines, so
// "A&B" travels as "A&amp;B". UTF-8 matches the encoding the envelope declares.
QByteArray escaparXml(const QString &texto)
{
    return texto.toHtmlEscaped().toUtf8();
}

// Elements of the operation's answer by local name, and the fault text when there is one.
struct LecturaRespuesta
{
    // True once the Response element has been seen; a parse error sets it back to false.
    bool hallada = false;
    // Set on a parser error. Test it before the other fields, which may then hold half an answer.
    bool ilegible = false;
    QString falla;
    QHash<QString, QString> valores;
};

// Walks the XML once, tracking the depth in nivel. With Envelope at 1, Body at 2 and
// VerificaPadronResponse at 3, nivelRespuesta becomes 3 and the elements at depth 4 go into
// valores. Names are compared without their namespace prefix, and a repeated child name keeps its
// last text.
LecturaRespuesta leerRespuesta(const QByteArray &xml, const QString &operacion)
{
    LecturaRespuesta r;
    QXmlStreamReader lector(xml);
    const QString respuesta = operacion + QStringLiteral("Response");
    int nivelRespuesta = -1;
    int nivel = 0;
    bool enFalla = false;
    while (!lector.atEnd()) {
        lector.readNext();
        if (lector.isStartElement()) {
            // readElementText stops on the element's own end tag, so the isEndElement branch
            // doesn't see it; the branches that call it lower nivel themselves, or the depth would
            // drift by one. Without IncludeChildElements, an element nested inside a value raises
            // a parser error and makes the whole answer unreadable.
            ++nivel;
            const QString nombre = lector.name().toString();
            if (nombre == QLatin1String("Fault"))
                enFalla = true;
            else if (enFalla && nombre == QLatin1String("faultstring"))
                r.falla = lector.readElementText(QXmlStreamReader::IncludeChildElements), --nivel;
            else if (nombre == respuesta && nivelRespuesta < 0)
                nivelRespuesta = nivel, r.hallada = true;
            else if (nivelRespuesta >= 0 && nivel == nivelRespuesta + 1)
                r.valores.insert(nombre, lector.readElementText().trimmed()), --nivel;
        } else if (lector.isEndElement()) {
            if (nivel == nivelRespuesta)
                nivelRespuesta = -2; // only the first answer element counts
            --nivel;
        }
    }
    // A document cut off halfway also ends here, since the reader reports a premature end as an
    // error.
    if (lector.hasError()) {
        r.hallada = false;
        r.ilegible = true;
    }
    return r;
}

// Accepts the four spellings of xsd:boolean, in either case. Empty or other text gives no value,
// so a missing element is not mistaken for false.
std::optional<bool> booleano(const QString &texto)
{
    const QString t = texto.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// xsd:date or xsd:dateTime (the date part counts).
TDateTime fechaXsd(const QString &texto)
{
    const QString t = texto.trimmed();
    // Ten characters are the length of yyyy-MM-dd: "2024-05-01T00:00:00" is cut to "2024-05-01",
    // and shorter text gives 0.
    if (t.size() < 10)
        return 0;
    return QDateAFecha(QDate::fromString(t.left(10), Qt::ISODate));
}

// Both limits are included: 0 and 100 pass, while -1 and 100.01 give no value.
std::optional<TImporte> porcentaje(const QString &texto)
{
    auto v = TImporte::Parse(texto.trimmed());
    if (!v || v->EsNegativo() || *v > TImporte(100))
        return std::nullopt;
    return v;
}

// Only valor is escaped; nombre and tipo go in as they are and must be plain XML names. The xsd
// and xsi prefixes are declared by the envelope in llamar, so the fragment has a meaning only
// inside it.
QByteArray parametro(const char *nombre, const char *tipo, const QString &valor)
{
    return QByteArray("<") + nombre + " xsi:type=\"xsd:" + tipo + "\">" + escaparXml(valor) + "</"
        + nombre + ">";
}

} // namespace

QString URLServicioPadrones()
{
    // Without an ini the address stays empty, and llamar then reports it as not configured instead
    // of sending.
    if (IniFileName.isEmpty())
        return {};
    const QString url = LeerIniTexto(kSeccion, QStringLiteral("ServicioURL"));
    if (!url.isEmpty())
        return url;
    const QString host = LeerIniString(kSeccion, QStringLiteral("ServicioHost"));
    if (host.isEmpty())
        return {};
    const int puerto = LeerIniInteger(kSeccion, QStringLiteral("ServicioPuerto"));
    // A port of zero or below counts as not given.
    return QStringLiteral("http://") + host + u':' + QString::number(puerto > 0 ? puerto : 8090)
        + QStringLiteral("/soap/IPadronesService");
}

TPadronesService::TPadronesService(QString url)
    : m_url(std::move(url))
{ }

std::optional<QByteArray> TPadronesService::llamar(
    const QString &operacion, const QByteArray &parametros)
{
    m_error.clear();
    const QUrl url(m_url);
    // QUrl also accepts relative addresses as valid, so the scheme is checked too: "servidor/soap"
    // has none and is refused.
    if (m_url.isEmpty() || !url.isValid()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        m_error = QStringLiteral("La dirección del servicio de padrones no está configurada.");
        return std::nullopt;
    }
    const QByteArray sobre
        = QByteArray(
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
              "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
              "<NS1:")
        + operacion.toLatin1() + " xmlns:NS1=\"" + Espacio + "\">" + parametros
        + "</NS1:" + operacion.toLatin1() + "></SOAP-ENV:Body></SOAP-ENV:Envelope>";

    const int tiempo = IniFileName.isEmpty()
        ? 0
        : LeerIniInteger(QStringLiteral("Padrones"), QStringLiteral("ServicioTiempo"));
    TPeticionHttp p;
    p.Url = m_url.toUtf8();
    p.Cabeceras = { "Content-Type: text/xml; charset=utf-8",
        QByteArray("SOAPAction: \"") + Espacio + '#' + operacion.toLatin1() + '"' };
    // Cuerpo holds a pointer, so sobre has to stay alive until EnviarHttp returns.
    p.Cuerpo = &sobre;
    p.Agente = false;
    p.Tiempo = tiempo > 0 ? tiempo : 30;
    // A registry answer is a few hundred bytes; anything huge is not one.
    p.Limite = 4 * 1024 * 1024;
    p.Servicio = QStringLiteral("servicio de padrones");
    QByteArray cuerpo;
    long estado = 0;
    if (!EnviarHttp(p, cuerpo, estado, m_error))
        return std::nullopt;
    const LecturaRespuesta r = leerRespuesta(cuerpo, operacion);
    if (r.ilegible) {
        m_error = QStringLiteral(
            "Respuesta inválida del servicio de padrones: no es un mensaje SOAP legible.");
        return std::nullopt;
    }
    // SOAP 1.1 sends faults with HTTP 500, so the fault is examined before the status; the other
    // way round its text would be lost. A fault without text leaves falla empty and falls to the
    // next check.
    if (!r.falla.isEmpty()) {
        m_error = QStringLiteral("El servicio de padrones respondió con un error: ") + r.falla;
        return std::nullopt;
    }
    if (estado != 200 || !r.hallada) {
        m_error = QStringLiteral("Respuesta inválida del servicio de padrones (HTTP ")
            + QString::number(estado) + u')';
        return std::nullopt;
    }
    return cuerpo;
}

std::optional<bool> TPadronesService::VerificaPadron(TDateTime fecha, const QString &organismo)
{
    // The time of day is dropped: any moment of 1 May 2024 is sent as 2024-05-01T00:00:00.
    const auto cuerpo = llamar(QStringLiteral("VerificaPadron"),
        parametro("Fecha", "dateTime",
            FechaAQDate(fecha).toString(Qt::ISODate) + QStringLiteral("T00:00:00"))
            + parametro("Organismo", "string", organismo));
    if (!cuerpo)
        return std::nullopt;
    const auto r = booleano(leerRespuesta(*cuerpo, QStringLiteral("VerificaPadron"))
                                .valores.value(QStringLiteral("return")));
    // A missing return element reads as empty text and ends here too. No value therefore means
    // failure, and false means the service said no.
    if (!r)
        m_error = QStringLiteral("Respuesta inválida del servicio de padrones (VerificaPadron).");
    return r;
}

std::optional<TRespuestaPadronActivo> TPadronesService::BuscarEnPadronActivo(
    const QString &organismo, const QString &cuit)
{
    const auto cuerpo = llamar(QStringLiteral("BuscarEnPadronActivo"),
        parametro("Organismo", "string", organismo) + parametro("CUIT", "string", cuit));
    if (!cuerpo)
        return std::nullopt;
    const auto v = leerRespuesta(*cuerpo, QStringLiteral("BuscarEnPadronActivo")).valores;
    auto invalida = [this](const QString &por) {
        m_error = QStringLiteral("Respuesta inválida del servicio de padrones: ") + por + u'.';
        return std::nullopt;
    };
    const auto encontrado = booleano(v.value(QStringLiteral("return")));
    if (!encontrado)
        return invalida(QStringLiteral("falta el resultado"));
    TRespuestaPadronActivo r;
    // Not found is a valid answer, not a failure: the caller gets a value with Encontrado false,
    // and dates and rates are not looked at.
    if (!*encontrado)
        return r;
    // A service that echoes the CUIT must echo the one asked for.
    if (v.contains(QStringLiteral("CUIT")) && v.value(QStringLiteral("CUIT")).remove(u'-') != cuit)
        return invalida(QStringLiteral("la respuesta es de otro CUIT"));
    r.Encontrado = true;
    // A missing or non-numeric id gives 0 and is let through, unlike the dates and rates below.
    r.IdPadronInfo = v.value(QStringLiteral("IdPadronInfo")).toInt();
    r.FPublicacion = fechaXsd(v.value(QStringLiteral("FPublicacion")));
    r.FDesde = fechaXsd(v.value(QStringLiteral("FDesde")));
    r.FHasta = fechaXsd(v.value(QStringLiteral("FHasta")));
    // Equal FDesde and FHasta pass, as a validity of one day.
    if (EsFechaVacia(r.FPublicacion) || EsFechaVacia(r.FDesde) || EsFechaVacia(r.FHasta)
        || r.FHasta < r.FDesde)
        return invalida(QStringLiteral("fechas de vigencia ausentes o inválidas"));
    const auto perc = porcentaje(v.value(QStringLiteral("ImpPercepcion")));
    const auto ret = porcentaje(v.value(QStringLiteral("ImpRetencion")));
    if (!perc || !ret)
        return invalida(QStringLiteral("alícuota fuera de 0 a 100"));
    r.Percepcion = *perc;
    r.Retencion = *ret;
    return r;
}
