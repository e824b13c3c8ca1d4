/*
 * Queries the taxpayer registry for one person and maps the XML answer onto PersonaType. The field
 * tables pair element names with struct members, and getPersona sends the request through
 * soap::callOperation, then lets soap::readFields fill the person from those tables. The tables
 * are built when the library loads and are only read afterwards.
 */
#include "einvoice-server/padronservice.h"

namespace tributel::padron {

using soap::text;
using soap::Writer;

namespace {

// The final slash matters: callOperation appends the operation name directly to this string to
// form the SOAPAction.
const QString kNs = QStringLiteral("http://a5.soap.ws.server.puc.sr/");
// With an unqualified binding the namespace goes on the operation element alone, under the prefix
// ser.
const soap::Binding kBinding { kNs, false, false };

// The strings are the element names of the answer and must match it exactly. Activities and taxes
// share this table.
const soap::Fields<ItemType> kItem { { "id", &ItemType::id },
    { "descripcion", &ItemType::descripcion }, { "estado", &ItemType::estado } };

// Objects at this level are initialised in the order they are written, so this table and kItem
// have to stay above kPersona, which uses both.
const soap::Fields<DomicilioType> kDomicilio = [] {
    using D = DomicilioType;
    return soap::Fields<D> { { "direccion", &D::direccion }, { "localidad", &D::localidad },
        { "codPostal", &D::codPostal }, { "idProvincia", &D::idProvincia },
        { "descripcionProvincia", &D::descripcionProvincia } };
}();

const soap::Fields<PersonaType> kPersona = [] {
    using P = PersonaType;
    return soap::Fields<P> { { "idPersona", &P::idPersona }, { "tipoPersona", &P::tipoPersona },
        { "tipoClave", &P::tipoClave }, { "estadoClave", &P::estadoClave },
        { "nombre", &P::nombre }, { "apellido", &P::apellido }, { "razonSocial", &P::razonSocial },
        { "domicilioFiscal", &P::domicilioFiscal, kDomicilio },
        { "tipoDocumento", &P::tipoDocumento }, { "numeroDocumento", &P::numeroDocumento },
        { "fechaInscripcion", &P::fechaInscripcion },
        { "fechaContratoSocial", &P::fechaContratoSocial }, { "mesCierre", &P::mesCierre },
        { "idActividadPrincipal", &P::idActividadPrincipal },
        { "descripcionActividadPrincipal", &P::descripcionActividadPrincipal },
        { "actividades", "actividad", &P::actividades, kItem },
        { "impuestos", "impuesto", &P::impuestos, kItem }, { "condicionIVA", &P::condicionIVA },
        { "categoriaMonotributo", &P::categoriaMonotributo } };
}();

} // namespace

QString serviceNamespace()
{
    return kNs;
}

// A missing personaReturn raises, but a missing persona inside it does not: the response then has
// an empty persona, and errorConstancia may still carry text.
GetPersonaResponse PersonaServicePortType::getPersona(const GetPersonaRequest &req)
{
    QDomDocument doc;
    const QDomElement r = soap::callOperation(
        m_client, kBinding, QStringLiteral("getPersona"), QStringLiteral("getPersona"),
        QStringLiteral("getPersonaResponse"),
        [&](Writer &w) {
            w.text("token", req.token);
            w.text("sign", req.sign);
            w.number("cuitRepresentada", req.cuitRepresentada);
            w.number("idPersona", req.idPersona);
            // Sent for both values, as the words true or false, so the service's default never
            // applies.
            w.text("completo", req.completo ? QStringLiteral("true") : QStringLiteral("false"));
        },
        doc);
    const QDomElement ret = childElement(r, QStringLiteral("personaReturn"));
    if (ret.isNull())
        throw TributelError(QStringLiteral("La respuesta del padrón no trae personaReturn"));
    GetPersonaResponse res;
    const QDomElement p = childElement(ret, QStringLiteral("persona"));
    if (!p.isNull())
        res.persona = soap::readFields(p, kPersona);
    // These two are children of personaReturn, not of persona, so they are read whether or not a
    // person came back.
    res.errorConstancia = text(ret, "errorConstancia");
    res.fechaHora = text(ret, "fechaHora");
    return res;
}

} // namespace tributel::padron
