#include "einvoice-server/padronservice.h"

namespace tributel::padron {

using soap::integer;
using soap::readList;
using soap::text;
using soap::Writer;

namespace {

const QString kNs = QStringLiteral("http://a5.soap.ws.server.puc.sr/");
const soap::Binding kBinding { kNs, false, false };

List<ItemType> readItems(const QDomElement &p, const char *list, const char *entry)
{
    return readList<ItemType>(p, list, entry, [](const QDomElement &e) {
        return ItemType { integer<std::int64_t>(e, "id"), text(e, "descripcion"),
            text(e, "estado") };
    });
}

PersonaType readPersona(const QDomElement &p)
{
    PersonaType r;
    r.idPersona = integer<std::int64_t>(p, "idPersona");
    r.tipoPersona = text(p, "tipoPersona");
    r.tipoClave = text(p, "tipoClave");
    r.estadoClave = text(p, "estadoClave");
    r.nombre = text(p, "nombre");
    r.apellido = text(p, "apellido");
    r.razonSocial = text(p, "razonSocial");
    const QDomElement d = childElement(p, QStringLiteral("domicilioFiscal"));
    if (!d.isNull())
        r.domicilioFiscal
            = DomicilioType { text(d, "direccion"), text(d, "localidad"), text(d, "codPostal"),
                  integer<std::int32_t>(d, "idProvincia"), text(d, "descripcionProvincia") };
    r.tipoDocumento = text(p, "tipoDocumento");
    r.numeroDocumento = text(p, "numeroDocumento");
    r.fechaInscripcion = text(p, "fechaInscripcion");
    r.fechaContratoSocial = text(p, "fechaContratoSocial");
    r.mesCierre = integer<std::int32_t>(p, "mesCierre");
    r.idActividadPrincipal = integer<std::int64_t>(p, "idActividadPrincipal");
    r.descripcionActividadPrincipal = text(p, "descripcionActividadPrincipal");
    r.actividades = readItems(p, "actividades", "actividad");
    r.impuestos = readItems(p, "impuestos", "impuesto");
    r.condicionIVA = text(p, "condicionIVA");
    r.categoriaMonotributo = text(p, "categoriaMonotributo");
    return r;
}

} // namespace

QString serviceNamespace()
{
    return kNs;
}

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
            w.text("completo", req.completo ? QStringLiteral("true") : QStringLiteral("false"));
        },
        doc);
    const QDomElement ret = childElement(r, QStringLiteral("personaReturn"));
    if (ret.isNull())
        throw TributelError(QStringLiteral("La respuesta del padrón no trae personaReturn"));
    GetPersonaResponse res;
    const QDomElement p = childElement(ret, QStringLiteral("persona"));
    if (!p.isNull())
        res.persona = readPersona(p);
    res.errorConstancia = text(ret, "errorConstancia");
    res.fechaHora = text(ret, "fechaHora");
    return res;
}

} // namespace tributel::padron
