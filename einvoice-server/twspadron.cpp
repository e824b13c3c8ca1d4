/*
 * Looks up a taxpayer in the registry by CUIT and offers the result to COM clients as properties.
 * The client creates a Contribuyente, logs in on a TwsPadron and passes the object to
 * ConsultarCUIT, which clears it, sends the request with the login ticket and fills it from the
 * answer. The getters then read that stored copy without another request. Error code and
 * description belong to the TwsPadron, not to the taxpayer, so they are read there after a failed
 * lookup.
 */
#include "einvoice-server/twspadron.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/tributelconfig.h"
#include "einvoice-server/typelibrary.h"

namespace tributel {

using namespace padron;
using platform::com::toVariantBool;

namespace {

// Clients cannot tell a missing element from an empty one: both read as an empty string.
QString v(const Opt<QString> &s)
{
    return s.value_or(QString());
}

// An absent list counts as 0, like an empty one. Valid indexes for entrada run from 0 to this
// count minus 1.
std::int32_t cuenta(const List<ItemType> &l)
{
    return l ? std::int32_t(l->size()) : 0;
}

// Packs one entry as id, descripcion and estado joined by commas. Id 30 with descripcion "IVA" and
// no estado gives "30,IVA,": the empty field keeps its place. An index outside the list gives an
// empty string, not an error.
QString entrada(const List<ItemType> &l, std::int32_t i)
{
    // The absent list has to be ruled out before size() is called, and a negative index before the
    // cast, which would turn it into a huge unsigned number.
    if (!l || i < 0 || std::size_t(i) >= l->size())
        return QString();
    const ItemType &e = (*l)[std::size_t(i)];
    return QStringList { QString::number(e.id), v(e.descripcion), v(e.estado) }.join(
        QLatin1Char(','));
}

} // namespace

// ---- TDomicilio ------------------------------------------------------------------------------

TDomicilio::TDomicilio(DomicilioType d)
    : m_d(std::move(d))
{ }

const platform::com::DispatchTable<IDomicilio> &TDomicilio::dispatchTable()
{
    // The pointers carry no name or id, so only their position ties them to the functions listed
    // by iDomicilioDesc; change both lists together. The table is built once, on the first call.
    static const auto table = TablaDespacho<IDomicilio>(iDomicilioDesc(),
        &IDomicilio::get_Direccion, &IDomicilio::get_Localidad, &IDomicilio::get_CodPostal,
        &IDomicilio::get_IdProvincia, &IDomicilio::get_DescripcionProvincia);
    return table;
}

QString TDomicilio::progId()
{
    return QStringLiteral("TributelLib.Domicilio");
}

HRESULT TDomicilio::get_Direccion(QString *Value)
{
    return getProperty(Value, v(m_d.direccion));
}

HRESULT TDomicilio::get_Localidad(QString *Value)
{
    return getProperty(Value, v(m_d.localidad));
}

HRESULT TDomicilio::get_CodPostal(QString *Value)
{
    return getProperty(Value, v(m_d.codPostal));
}

HRESULT TDomicilio::get_IdProvincia(std::int32_t *Value)
{
    return getProperty(Value, m_d.idProvincia);
}

HRESULT TDomicilio::get_DescripcionProvincia(QString *Value)
{
    return getProperty(Value, v(m_d.descripcionProvincia));
}

// ---- TContribuyente --------------------------------------------------------------------------

const platform::com::DispatchTable<IContribuyente> &TContribuyente::dispatchTable()
{
    using I = IContribuyente;
    // Follows makeIContribuyente entry by entry, from CUIT to Reset. A getter added in the middle
    // of one list only would shift the entries after it.
    static const auto table = TablaDespacho<I>(iContribuyenteDesc(), &I::get_CUIT,
        &I::get_TipoPersona, &I::get_TipoClave, &I::get_EstadoClave, &I::get_Nombre,
        &I::get_Apellido, &I::get_RazonSocial, &I::get_Domicilio, &I::get_TipoDocumento,
        &I::get_NumeroDocumento, &I::get_FechaInscripcion, &I::get_FechaContratoSocial,
        &I::get_MesCierre, &I::get_IdActividadPrincipal, &I::get_DescripcionActividadPrincipal,
        &I::get_ActividadesCount, &I::get_Actividad, &I::get_ImpuestosCount, &I::get_Impuesto,
        &I::get_CondicionIVA, &I::get_CategoriaMonotributo, &I::get_ErrorConstancia,
        &I::get_Consultado, &I::get_FechaConsulta, &I::Reset);
    return table;
}

QString TContribuyente::progId()
{
    return QStringLiteral("TributelLib.Contribuyente");
}

// Replaces all four fields together, so nothing of an earlier lookup survives. Without a persona
// the stored one returns to its defaults and m_consultado becomes false, while an error text or
// date in the response is still kept.
void TContribuyente::asignar(const GetPersonaResponse &r)
{
    m_p = r.persona.value_or(PersonaType {});
    m_errorConstancia = v(r.errorConstancia);
    m_fechaConsulta = v(r.fechaHora);
    m_consultado = r.persona.has_value();
}

// The empty braces stand for a response without persona, error or date, which brings the object
// back to its state before any lookup.
HRESULT TContribuyente::Reset()
{
    return guard([&] { asignar({}); });
}

// A CUIT has eleven digits, too many for a 32-bit integer; a double holds whole numbers exactly up
// to 2^53.
HRESULT TContribuyente::get_CUIT(double *Value)
{
    return getProperty(Value, double(m_p.idPersona));
}

HRESULT TContribuyente::get_TipoPersona(QString *Value)
{
    return getProperty(Value, v(m_p.tipoPersona));
}

HRESULT TContribuyente::get_TipoClave(QString *Value)
{
    return getProperty(Value, v(m_p.tipoClave));
}

HRESULT TContribuyente::get_EstadoClave(QString *Value)
{
    return getProperty(Value, v(m_p.estadoClave));
}

HRESULT TContribuyente::get_Nombre(QString *Value)
{
    // A company by its name; a person by surname and first names.
    const QString razon = v(m_p.razonSocial).trimmed();
    // The inner trims remove stray spaces and the outer one drops the joining space when a part is
    // missing: "A" and "B" give "A B", while "A" without a first name gives "A".
    const QString persona
        = (v(m_p.apellido).trimmed() + QLatin1Char(' ') + v(m_p.nombre).trimmed()).trimmed();
    // Because razon was trimmed, a company name made only of spaces counts as missing and the
    // personal name is used.
    return getProperty(Value, razon.isEmpty() ? persona : razon);
}

// Returned as stored, without the trimming that get_Nombre applies; get_RazonSocial does the same.
HRESULT TContribuyente::get_Apellido(QString *Value)
{
    return getProperty(Value, v(m_p.apellido));
}

HRESULT TContribuyente::get_RazonSocial(QString *Value)
{
    return getProperty(Value, v(m_p.razonSocial));
}

// Each read creates a new address object. A taxpayer without a fiscal address yields one with
// default fields, so the client gets an object to read instead of a null pointer.
HRESULT TContribuyente::get_Domicilio(IDomicilio **Value)
{
    return guard([&] {
        need(Value);
        auto *d = new TDomicilio(m_p.domicilioFiscal.value_or(DomicilioType {}));
        // This reference belongs to the caller, who must release it, as COM requires for an
        // interface returned through an out parameter.
        d->AddRef();
        *Value = d;
    });
}

HRESULT TContribuyente::get_TipoDocumento(QString *Value)
{
    return getProperty(Value, v(m_p.tipoDocumento));
}

HRESULT TContribuyente::get_NumeroDocumento(QString *Value)
{
    return getProperty(Value, v(m_p.numeroDocumento));
}

HRESULT TContribuyente::get_FechaInscripcion(QString *Value)
{
    return getProperty(Value, v(m_p.fechaInscripcion));
}

HRESULT TContribuyente::get_FechaContratoSocial(QString *Value)
{
    return getProperty(Value, v(m_p.fechaContratoSocial));
}

HRESULT TContribuyente::get_MesCierre(std::int32_t *Value)
{
    return getProperty(Value, m_p.mesCierre);
}

HRESULT TContribuyente::get_IdActividadPrincipal(double *Value)
{
    return getProperty(Value, double(m_p.idActividadPrincipal));
}

HRESULT TContribuyente::get_DescripcionActividadPrincipal(QString *Value)
{
    return getProperty(Value, v(m_p.descripcionActividadPrincipal));
}

HRESULT TContribuyente::get_ActividadesCount(std::int32_t *Value)
{
    return getProperty(Value, cuenta(m_p.actividades));
}

HRESULT TContribuyente::get_Actividad(std::int32_t Indice, QString *Value)
{
    return getProperty(Value, entrada(m_p.actividades, Indice));
}

HRESULT TContribuyente::get_ImpuestosCount(std::int32_t *Value)
{
    return getProperty(Value, cuenta(m_p.impuestos));
}

HRESULT TContribuyente::get_Impuesto(std::int32_t Indice, QString *Value)
{
    return getProperty(Value, entrada(m_p.impuestos, Indice));
}

HRESULT TContribuyente::get_CondicionIVA(QString *Value)
{
    return getProperty(Value, v(m_p.condicionIVA));
}

HRESULT TContribuyente::get_CategoriaMonotributo(QString *Value)
{
    return getProperty(Value, v(m_p.categoriaMonotributo));
}

HRESULT TContribuyente::get_ErrorConstancia(QString *Value)
{
    return getProperty(Value, m_errorConstancia);
}

// Clients need this to tell a filled object from a cleared one, since the other getters also
// succeed on an object that was never filled.
HRESULT TContribuyente::get_Consultado(VariantBool *Value)
{
    return getProperty(Value, toVariantBool(m_consultado));
}

HRESULT TContribuyente::get_FechaConsulta(QString *Value)
{
    return getProperty(Value, m_fechaConsulta);
}

// ---- TwsPadron -------------------------------------------------------------------------------

TwsPadron::TwsPadron()
{
    // Only a starting value: put_URL can replace it before a lookup.
    m.FHTTPRIO.url = TributelConfig::defaultUrl(Servicio::Padron);
    // The callback captures this, so it relies on the object staying at the same address. Each
    // body it receives replaces the previous text.
    m.FHTTPRIO.onResponse = [this](const QByteArray &b) { FXMLResponse = QString::fromUtf8(b); };
}

const platform::com::DispatchTable<IwsPadron> &TwsPadron::dispatchTable()
{
    using I = IwsPadron;
    static const auto table
        = TablaDespacho<I>(iwsPadronDesc(), &I::ConsultarCUIT, &I::get_ErrorCode, &I::get_ErrorDesc,
            &I::login, &I::get_CUIT, &I::put_CUIT, &I::get_DatosCompletos, &I::put_DatosCompletos,
            &I::get_URL, &I::put_URL, &I::get_XMLResponse);
    return table;
}

QString TwsPadron::progId()
{
    return QStringLiteral("TributelLib.wsPadron");
}

QString TwsPadron::servicioLogin()
{
    return QStringLiteral("ws_sr_padron_a5");
}

// Takes no URL or service name from the client; the name comes from servicioLogin, so the ticket
// is requested for the registry.
HRESULT TwsPadron::login(
    const QString &Certificado, const QString &ClavePrivada, VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        *Resultado = toVariantBool(m.login(Certificado, ClavePrivada, QString(), servicioLogin()));
    });
}

// Resultado starts false and turns true only once the taxpayer has been filled, so each early
// return reports failure.
HRESULT TwsPadron::ConsultarCUIT(double CUIT, IContribuyente *Contribuyente, VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        *Resultado = platform::com::VARIANT_FALSE;
        // The cast gives null both for a null argument and for another implementation of
        // IContribuyente, which has no asignar to call.
        auto *destino = dynamic_cast<TContribuyente *>(Contribuyente);
        if (!destino)
            throw platform::com::ComError(platform::com::E_INVALIDARG,
                QStringLiteral(
                    "ConsultarCUIT necesita un objeto Contribuyente de esta biblioteca"));
        // Cleared before the ticket is checked, so a failed lookup cannot leave the previous
        // taxpayer to be mistaken for this one.
        destino->asignar({});
        if (!m.conTicket("ConsultarCUIT"))
            return;
        // Built only after conTicket has succeeded, because it copies the token and sign. It
        // carries two CUITs: the one set with put_CUIT, then the one being looked up.
        const GetPersonaRequest req { m.FToken, m.FSign, soap::truncar(m.FCUIT),
            soap::truncar(CUIT), FDatosCompletos };
        // The registry answers an unknown CUIT without a person (or with a fault): a refusal.
        m.consultar([&] {
            // Created for each call, so an address set with put_URL applies from the next lookup.
            PersonaServicePortType servicio(m.FHTTPRIO);
            const GetPersonaResponse r = servicio.getPersona(req);
            if (!r.persona) {
                // The registry's own explanation is preferred and the fixed text is the fallback.
                // The taxpayer stays cleared, so its ErrorConstancia does not show this message.
                m.asignarError(-1,
                    r.errorConstancia.value_or(
                        QStringLiteral("El padrón no devolvió datos de la CUIT consultada")));
                return;
            }
            destino->asignar(r);
            *Resultado = platform::com::VARIANT_TRUE;
        });
    });
}

HRESULT TwsPadron::get_ErrorCode(std::int32_t *Value)
{
    return getProperty(Value, m.FErrorCode);
}

HRESULT TwsPadron::get_ErrorDesc(QString *Value)
{
    return getProperty(Value, m.FErrorDesc);
}

HRESULT TwsPadron::get_CUIT(double *Value)
{
    return getProperty(Value, m.FCUIT);
}

HRESULT TwsPadron::put_CUIT(double Value)
{
    return guard([&] { m.FCUIT = Value; });
}

HRESULT TwsPadron::get_DatosCompletos(VariantBool *Value)
{
    return getProperty(Value, toVariantBool(FDatosCompletos));
}

// Any non-zero value counts as true, so a client passing 1 instead of VARIANT_TRUE (-1) gets the
// same effect; the getter then returns the normalised value.
HRESULT TwsPadron::put_DatosCompletos(VariantBool Value)
{
    return guard([&] { FDatosCompletos = Value != 0; });
}

HRESULT TwsPadron::get_URL(QString *Value)
{
    return getProperty(Value, m.FHTTPRIO.url);
}

HRESULT TwsPadron::put_URL(const QString &Value)
{
    return guard([&] { m.FHTTPRIO.url = Value; });
}

HRESULT TwsPadron::get_XMLResponse(QString *Value)
{
    return getProperty(Value, FXMLResponse);
}

} // namespace tributel
