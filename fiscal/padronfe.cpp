/*
 * Puts two questions to the tax agency through the Tributel library: what the taxpayer registry
 * holds for a CUIT, and whether a voucher's code is confirmed. Both start with the certificate
 * search, because the login that follows takes the certificate and key from the shared state that
 * search fills. After the login comes the query itself, and a failed step from the login onwards
 * shows the library's own error text in a box. Small converters turn the registry's wording into
 * the program's codes and names before a company record is filled. The last routine hands both
 * queries to the service slots of the company and voucher modules.
 */
#include "fiscal/padronfe.h"

#include "companies/serviciosexternosempresas.h"
#include "fiscal/detallefe.h"
#include "fiscal/propiedadcom.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/com/errorinfo.h"
#include "platform/db/query.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/liva/servicioscomprobanteliva.h"
#include "vouchers/tiposcomprobantes.h"

using namespace detallefe;
using namespace tributel;

namespace {

// Certificate and key of the first electronic point of sale (classes 4 and 5) of the current
// entity that has both files into the state; each one without them shows its missing-file box.
bool BuscarCertificadoFE()
{
    auto q = LeerDtMod({ QStringLiteral("SELECT *"), QStringLiteral("FROM PuntosDeVentas"),
        QStringLiteral("WHERE (Id_PtoVtaClase IN(4,5))"),
        QStringLiteral("      AND ") + ArmaFiltroSistema(0x20 | 0x01) });
    for (q->first(); !q->eof(); q->next())
        if (VerificarCertificadoFE(q->fieldByName(QStringLiteral("Id_PtoVta")).asInteger()))
            return true;
    return false;
}

// A whole number of the digits of a text (the first 18), as the library takes it.
double NumeroDeDigitos(const QString &texto)
{
    // Eighteen digits always fit a 64-bit integer, so the conversion cannot overflow, and an
    // 11-digit CUIT is held exactly by a double. "20-12345678-3" gives 20123456783; a text without
    // digits gives 0.
    return double(SoloNumeros(texto).left(18).toLongLong());
}

// The text of a failed call, for the box.
QString TextoError(const QString &errorDesc)
{
    // The sources are tried from the most specific: the library's description, then the COM error
    // information, then a fixed text, so the box is never empty.
    if (!errorDesc.isEmpty())
        return errorDesc;
    platform::com::ErrorInfo info;
    if (platform::com::GetErrorInfo(&info) && !info.description.isEmpty())
        return info.description;
    return QStringLiteral("Error al comunicarse con AFIP");
}

} // namespace

quint8 CodCondIVADePadron(const QString &condicion)
{
    static const struct
    {
        const char *texto;
        quint8 codigo;
    } tabla[] = { { "IVA Responsable Inscripto", 2 }, { "IVA Responsable no Inscripto", 3 },
        { "IVA Sujeto Exento", 4 }, { "Responsable Monotributo", 7 },
        { "Sujeto no Categorizado", 9 } };
    // The whole text must match, ignoring case and outer blanks: " iva sujeto exento " gives 4,
    // while "IVA Sujeto" alone falls through to 1.
    const QString t = condicion.trimmed();
    for (const auto &f : tabla)
        if (t.compare(QString::fromLatin1(f.texto), Qt::CaseInsensitive) == 0)
            return f.codigo;
    return 1;
}

QString DireccionDePadron(const QString &direccion)
{
    // Without a hyphen the whole text stays; "Mitre 123 - Piso 2" becomes "Mitre 123", and a text
    // that starts with a hyphen becomes empty.
    const qsizetype guion = direccion.indexOf(QLatin1Char('-'));
    QString d = guion < 0 ? direccion : direccion.left(guion);
    while (!d.isEmpty() && d.back().isSpace())
        d.chop(1);
    return d;
}

QString ProvinciaDePadron(const QString &provincia)
{
    // The trim serves the comparison only: any other province comes back exactly as received.
    return provincia.trimmed().compare(
               QStringLiteral("Ciudad Autónoma de Buenos Aires"), Qt::CaseInsensitive)
            == 0
        ? QStringLiteral("Capital Federal")
        : provincia;
}

bool ConsultarPadronFE(const QString &cuit, TREmpresa &e, QString &estado)
{
    // Cleared ahead of the first exit, so no failure path can leave the state of an earlier query
    // behind.
    estado.clear();
    if (SoloNumeros(cuit).isEmpty())
        return false;
    if (!BuscarCertificadoFE())
        return false;
    // An unregistered class is told like the check does, never raised to the form.
    ComPtr<IwsPadron> padron = CrearObjetoFE<IwsPadron>(CLSID_wsPadron, IID_IwsPadron);
    if (!padron)
        return false;
    ComPtr<IContribuyente> contribuyente
        = CrearObjetoFE<IContribuyente>(CLSID_Contribuyente, IID_IContribuyente);
    if (!contribuyente)
        return false;

    // Read only after BuscarCertificadoFE has succeeded, since that is what puts the certificate
    // and key used by the login here.
    const TEstadoFE &fe = EstadoFE();
    VariantBool ok = VARIANT_FALSE;
    QString desc;
    // Evaluation stops at the first failure, so the login runs only once the options and the
    // issuer's CUIT are set. The call can fail in two ways, by its result code or by answering
    // false in ok, and both are tested.
    if (failed(padron->put_DatosCompletos(platform::com::VARIANT_TRUE))
        || failed(padron->put_CUIT(CUITEmisorFE()))
        || failed(padron->login(fe.certificado, fe.clave, &ok)) || !ok) {
        padron->get_ErrorDesc(&desc);
        MsjError(TextoError(desc));
        return false;
    }
    if (failed(padron->ConsultarCUIT(NumeroDeDigitos(cuit), contribuyente.get(), &ok)) || !ok) {
        padron->get_ErrorDesc(&desc);
        MsjInformacion(TextoError(desc));
        return false;
    }

    ComPtr<IDomicilio> domicilio;
    contribuyente->get_Domicilio(domicilio.out());
    QString calle, localidad, codPostal, provincia;
    std::int32_t codProvincia = 0;
    // A taxpayer without an address object is still accepted: the texts stay empty and the
    // province code stays 0.
    if (domicilio) {
        domicilio->get_Direccion(&calle);
        domicilio->get_Localidad(&localidad);
        domicilio->get_CodPostal(&codPostal);
        domicilio->get_IdProvincia(&codProvincia);
        domicilio->get_DescripcionProvincia(&provincia);
    }

    // The record is built apart and copied to e at the end, which keeps the caller's company
    // untouched until every step that can fail is over.
    TREmpresa r;
    LimpiarRegistroEmpresa(r);
    r.Nombre = PropiedadCOM(contribuyente.get(), &IContribuyente::get_Nombre).left(120);
    r.CUIT = cuit.left(20);
    r.Direccion = DireccionDePadron(calle).left(60);
    r.Localidad = localidad.left(60);
    r.Provincia = ProvinciaDePadron(provincia).left(20);
    // A negative result is raised to 0 before the narrowing; -1 would otherwise turn into province
    // 255.
    r.CodigoProvincia = quint8(qMax(0, GetIdProvinciaDeCodAFIP(codProvincia)));
    r.CodPostal = codPostal.left(8);
    r.CodCondIVA
        = CodCondIVADePadron(PropiedadCOM(contribuyente.get(), &IContribuyente::get_CondicionIVA));
    // Relies on the condition set just above. Condition 1, which also stands for an unrecognised
    // text, gets 96 and every other condition gets 80.
    r.TipoDocumento = r.CodCondIVA == 1 ? 96 : 80;
    e = r;
    estado = PropiedadCOM(contribuyente.get(), &IContribuyente::get_EstadoClave);
    return true;
}

bool ConstatarComprobanteFE(const TRComprobante &comp)
{
    if (!BuscarCertificadoFE())
        return false;
    ComPtr<Iwscdc> cdc = CrearObjetoFE<Iwscdc>(CLSID_wscdc, IID_Iwscdc);
    if (!cdc)
        return false;
    // Check and login go to the same environment: homologation in test mode.
    const TEstadoFE &fe = EstadoFE();
    const QString login = URLServicioFE(TServicioFE::Wsaa, fe.testing);
    VariantBool ok = VARIANT_FALSE;
    QString desc;
    if (failed(cdc->put_TiempoEspera(0))
        || failed(cdc->put_URL(URLServicioFE(TServicioFE::Wscdc, fe.testing)))
        || failed(cdc->put_CUIT(CUITEmisorFE()))
        || failed(cdc->login(fe.certificado, fe.clave, login, &ok)) || !ok) {
        cdc->get_ErrorDesc(&desc);
        MsjInformacion(TextoError(desc));
        return false;
    }
    // The code carried by the record wins; the one stored under the voucher's id is looked up only
    // when the record has none.
    QString codigo = comp.CAIE;
    if (codigo.isEmpty())
        codigo = GetCAIEComprobante(comp.IdComprobante).left(20);
    const int tipoAFIP = GetTipoAFIPComprobante(GetTipoComprobanteBase(comp.TipoComprobante));
    // The voucher's CUIT is the issuer and the current entity is the receiver, sent as document
    // type 80. The total is rounded to cents before it becomes a double, so 100.005 goes out as
    // 100.01.
    const bool confirmado
        = !failed(cdc->Constatar(QStringLiteral("CAE"), NumeroDeDigitos(comp.NroCUIT),
              NumeroPtoVta(comp.NroPtoVta), tipoAFIP, NumeroDeDigitos(comp.NroComprobante),
              FechaAAAAMMDD(comp.Fecha),
              comp.Total.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero).ADoubleAproximado(),
              codigo, QStringLiteral("80"), SoloNumeros(GetCUITEntidad(GetIdEntidad())), &ok))
        && ok;
    if (confirmado) {
        MsjInformacion(QStringLiteral("AFIP : Comprobante constatado con éxito."));
        return true;
    }
    // Reached both when the call failed and when the agency did not confirm the voucher; the text
    // in the box is what tells them apart.
    cdc->get_ErrorDesc(&desc);
    MsjInformacion(QStringLiteral("AFIP : \r") + TextoError(desc));
    return false;
}

void RegistrarPadronFE()
{
    // The record and the state travel by reference through the lambda, so whoever calls the slot
    // receives what the query filled in.
    ServiciosExternosEmpresas().ConsultarPadronFE.provide(
        [](const QString &cuit, TREmpresa &e, QString &estado) {
            return ConsultarPadronFE(cuit, e, estado);
        });
    ServiciosComprobanteLIva().ConstatarComprobanteFE.provide(
        [](const TRComprobante &c) { return ConstatarComprobanteFE(c); });
}
