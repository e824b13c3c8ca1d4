/*
 * Answers two SOAP operations from data a test has loaded: a taxpayer lookup by id and a check of
 * a voucher against a list. Each class owns a SoapStandIn and registers a responder on it, which
 * runs on the server's thread while the test adds data from its own, so both sides take the
 * class's mutex. The answers are inner XML built by hand, which the SoapStandIn wraps in the
 * envelope. The queries a test reads back come from the requests the server recorded, not from
 * these classes' own data.
 */
#include "padronagencia.h"

namespace standin {

namespace {

// Looks at direct children only and compares local names, so a prefix makes no difference. A
// missing child, or a null element passed in, gives an empty string.
QString texto(const QDomElement &e, const char *nombre)
{
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == QLatin1String(nombre))
            return c.text();
    return {};
}

QDomElement hijo(const QDomElement &e, const char *nombre)
{
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (c.localName() == QLatin1String(nombre))
            return c;
    return {};
}

// Only the value is escaped; the name goes in as it is. An empty value still writes the element.
QByteArray el(const char *nombre, const QString &valor)
{
    return QByteArray("<") + nombre + ">" + xmlEscape(valor) + "</" + nombre + ">";
}

// Parses the recorded bodies again on each call and adds one entry per matching request, in the
// order they arrived.
QList<QStringList> outlines(const SoapStandIn &s, const QString &operacion)
{
    QList<QStringList> r;
    for (const Request &q : s.requests()) {
        QString op;
        const QStringList o = outline(q.body, &op);
        if (op == operacion)
            r << o;
    }
    return r;
}

} // namespace

PadronAgencia::PadronAgencia()
    : m_servicio(padronShape())
{
    // The responder captures this object. The service is the last member, so it is destroyed first
    // and its thread has ended before the map and the mutex go.
    m_servicio.setResponder(QStringLiteral("getPersona"),
        [this](const QDomElement &op, bool &) { return getPersona(op); });
}

void PadronAgencia::inscribir(qint64 cuit, Persona p)
{
    std::lock_guard l(m_mutex);
    m_personas.insert(cuit, std::move(p));
}

QList<QStringList> PadronAgencia::consultas() const
{
    return outlines(m_servicio, QStringLiteral("getPersona"));
}

QByteArray PadronAgencia::getPersona(const QDomElement &op)
{
    std::lock_guard l(m_mutex);
    // A missing or non-numeric id becomes 0 and, unless 0 was enrolled, ends in the unknown-person
    // answer.
    const qint64 id = texto(op, "idPersona").toLongLong();
    // Only the exact text "true" asks for the full answer; "1" counts as false.
    const bool completo = texto(op, "completo") == QLatin1String("true");
    QByteArray x = "<personaReturn>";
    if (!m_personas.contains(id)) {
        x += el("errorConstancia", QStringLiteral("No existe persona con ese Id"));
    } else {
        const Persona &p = m_personas.value(id);
        x += "<persona>" + el("idPersona", QString::number(id)) + el("tipoPersona", p.tipoPersona)
            + el("tipoClave", QStringLiteral("CUIT")) + el("estadoClave", p.estado);
        // Empty name parts are left out altogether, whereas the address fields below are written
        // even when empty.
        if (!p.nombre.isEmpty())
            x += el("nombre", p.nombre);
        if (!p.apellido.isEmpty())
            x += el("apellido", p.apellido);
        if (!p.razonSocial.isEmpty())
            x += el("razonSocial", p.razonSocial);
        x += "<domicilioFiscal>" + el("direccion", p.direccion) + el("localidad", p.localidad)
            + el("codPostal", p.codPostal) + el("idProvincia", QString::number(p.idProvincia))
            + el("descripcionProvincia", p.provincia) + "</domicilioFiscal>";
        if (completo)
            x += "<impuestos><impuesto>" + el("id", QStringLiteral("30"))
                + el("descripcion", QStringLiteral("IVA")) + el("estado", QStringLiteral("ACTIVO"))
                + "</impuesto></impuestos>" + el("condicionIVA", p.condicionIVA);
        x += "</persona>";
    }
    x += el("fechaHora", QStringLiteral("2026-12-15T10:00:00")) + "</personaReturn>";
    return x;
}

WscdcAgencia::WscdcAgencia()
    : m_servicio(wscdcShape())
{
    m_servicio.setResponder(QStringLiteral("ComprobanteConstatar"),
        [this](const QDomElement &op, bool &) { return constatar(op); });
}

// Booking the same voucher twice changes no answer, because the search stops at the first match.
void WscdcAgencia::registrar(const Comprobante &c)
{
    std::lock_guard l(m_mutex);
    m_libro << c;
}

QList<QStringList> WscdcAgencia::consultas() const
{
    return outlines(m_servicio, QStringLiteral("ComprobanteConstatar"));
}

QByteArray WscdcAgencia::constatar(const QDomElement &op)
{
    std::lock_guard l(m_mutex);
    // Without a CmpReq element this is null, each field reads as empty and the request ends in the
    // 101 rejection.
    const QDomElement r = hijo(op, "CmpReq");
    if (texto(r, "CodAutorizacion").isEmpty())
        return "<Resultado>R</Resultado><Errors><Err><Code>101</Code><Msg>El campo "
               "CodAutorizacion es obligatorio</Msg></Err></Errors>";
    for (const Comprobante &c : m_libro) {
        // Numbers are compared as numbers, so "0005" matches 5, but date, total and code are
        // compared as text: a total of "100.0" does not match a booked "100.00".
        const bool mismo = c.cuitEmisor == texto(r, "CuitEmisor").toLongLong()
            && c.ptoVta == texto(r, "PtoVta").toInt() && c.tipo == texto(r, "CbteTipo").toInt()
            && c.nro == texto(r, "CbteNro").toLongLong() && c.fecha == texto(r, "CbteFch")
            && c.total == texto(r, "ImpTotal") && c.cae == texto(r, "CodAutorizacion");
        if (mismo)
            return "<Resultado>A</Resultado><FchProceso>20261215100000</FchProceso>";
    }
    // The same answer whichever field differs, so a test cannot tell from it which one failed.
    return "<Resultado>R</Resultado><Observaciones><Obs><Code>602</Code><Msg>No existen datos "
           "en nuestros registros para los parametros ingresados</Msg></Obs></Observaciones>";
}

} // namespace standin
