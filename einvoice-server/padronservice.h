#pragma once

#include "einvoice-server/soapmessage.h"

// Messages of the taxpayer registry (getPersona): SOAP 1.1, children unqualified. A taxpayer
// the registry does not know comes back as a fault.
namespace tributel::padron {

using soap::List;
using soap::Opt;

struct DomicilioType
{
    Opt<QString> direccion;
    Opt<QString> localidad;
    Opt<QString> codPostal;
    std::int32_t idProvincia = 0;
    Opt<QString> descripcionProvincia;
};

// An activity or a tax of the taxpayer.
struct ItemType
{
    std::int64_t id = 0;
    Opt<QString> descripcion;
    Opt<QString> estado;
};

struct PersonaType
{
    std::int64_t idPersona = 0;
    Opt<QString> tipoPersona;
    Opt<QString> tipoClave;
    Opt<QString> estadoClave;
    Opt<QString> nombre;
    Opt<QString> apellido;
    Opt<QString> razonSocial;
    Opt<DomicilioType> domicilioFiscal;
    Opt<QString> tipoDocumento;
    Opt<QString> numeroDocumento;
    Opt<QString> fechaInscripcion;
    Opt<QString> fechaContratoSocial;
    std::int32_t mesCierre = 0;
    std::int64_t idActividadPrincipal = 0;
    Opt<QString> descripcionActividadPrincipal;
    List<ItemType> actividades;
    List<ItemType> impuestos;
    Opt<QString> condicionIVA;
    Opt<QString> categoriaMonotributo;
};

struct GetPersonaRequest
{
    QString token;
    QString sign;
    std::int64_t cuitRepresentada = 0;
    std::int64_t idPersona = 0;
    bool completo = true; // taxes, activities and VAT condition too
};

struct GetPersonaResponse
{
    Opt<PersonaType> persona;
    Opt<QString> errorConstancia;
    Opt<QString> fechaHora;
};

QString serviceNamespace();

class PersonaServicePortType
{
public:
    explicit PersonaServicePortType(SoapClient &client)
        : m_client(client)
    { }
    GetPersonaResponse getPersona(const GetPersonaRequest &req);

private:
    SoapClient &m_client;
};

} // namespace tributel::padron
