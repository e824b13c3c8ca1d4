/*
 * Sends the three voucher operations over a SOAP client and turns each answer into plain structs.
 * Field tables tie XML element names to struct members: the credential and voucher tables drive
 * what is written, the header and CAE tables what is read back. Each operation follows one path: a
 * lambda writes the body, call sends it and returns the response element, and the method copies
 * values out of it. Business errors come back as lists in the result, so callers must inspect
 * those as well as catch exceptions. The date converters at the end are not applied by the
 * operations; callers convert dates themselves.
 */
#include "einvoice-server/wsmtxcaservice.h"

#include <QDate>

namespace tributel::wsmtxca {

using soap::integer;
using soap::readList;
using soap::text;
using soap::Writer;

namespace {

const QString kNs = QStringLiteral("http://impl.service.wsmtxca.afip.gov.ar/service/");
// Must stay below kNs: objects at namespace scope in one source file are initialised in order of
// definition, and this one reads kNs. It is shared by all three operations through call.
const soap::Binding kBinding { kNs, false, false };

const soap::Fields<AuthRequestType> kAuth { { "token", &AuthRequestType::token },
    { "sign", &AuthRequestType::sign },
    { "cuitRepresentada", &AuthRequestType::cuitRepresentada } };

// The voucher's identity and authorisation: what a query of it hands back.
const soap::Fields<ComprobanteType> kComprobanteCabecera = [] {
    using C = ComprobanteType;
    // This table serves two directions: it is the first part of kComprobante when a voucher is
    // sent, and on its own it reads the voucher of a query. A field added here therefore affects
    // both.
    return soap::Fields<C> { { "codigoTipoComprobante", &C::codigoTipoComprobante },
        { "numeroPuntoVenta", &C::numeroPuntoVenta },
        { "numeroComprobante", &C::numeroComprobante }, { "fechaEmision", &C::fechaEmision },
        { "codigoTipoAutorizacion", &C::codigoTipoAutorizacion },
        { "codigoAutorizacion", &C::codigoAutorizacion },
        { "fechaVencimiento", &C::fechaVencimiento } };
}();

const soap::Fields<ComprobanteAsociadoType> kAsociado = [] {
    using A = ComprobanteAsociadoType;
    return soap::Fields<A> { { "codigoTipoComprobante", &A::codigoTipoComprobante },
        { "numeroPuntoVenta", &A::numeroPuntoVenta },
        { "numeroComprobante", &A::numeroComprobante } };
}();

const soap::Fields<OtroTributoType> kOtroTributo { { "codigo", &OtroTributoType::codigo },
    { "descripcion", &OtroTributoType::descripcion },
    { "baseImponible", &OtroTributoType::baseImponible },
    { "importe", &OtroTributoType::importe } };

const soap::Fields<ItemType> kItem { { "unidadesMtx", &ItemType::unidadesMtx },
    { "codigoMtx", &ItemType::codigoMtx }, { "codigo", &ItemType::codigo },
    { "descripcion", &ItemType::descripcion }, { "cantidad", &ItemType::cantidad },
    { "codigoUnidadMedida", &ItemType::codigoUnidadMedida },
    { "precioUnitario", &ItemType::precioUnitario },
    { "importeBonificacion", &ItemType::importeBonificacion },
    { "codigoCondicionIVA", &ItemType::codigoCondicionIVA },
    { "importeIVA", &ItemType::importeIVA }, { "importeItem", &ItemType::importeItem } };

const soap::Fields<SubtotalIVAType> kSubtotalIVA { { "codigo", &SubtotalIVAType::codigo },
    { "importe", &SubtotalIVAType::importe } };

// Built from the header table and the four item tables, so it must be defined after them. A list
// entry gives two element names and the table of its items: arrayItems is the enclosing element,
// item the repeated one, and kItem describes each item.
const soap::Fields<ComprobanteType> kComprobante = soap::joined(kComprobanteCabecera,
    { { "codigoTipoDocumento", &ComprobanteType::codigoTipoDocumento },
        { "numeroDocumento", &ComprobanteType::numeroDocumento },
        { "importeGravado", &ComprobanteType::importeGravado },
        { "importeNoGravado", &ComprobanteType::importeNoGravado },
        { "importeExento", &ComprobanteType::importeExento },
        { "importeSubtotal", &ComprobanteType::importeSubtotal },
        { "importeOtrosTributos", &ComprobanteType::importeOtrosTributos },
        { "importeTotal", &ComprobanteType::importeTotal },
        { "codigoMoneda", &ComprobanteType::codigoMoneda },
        { "cotizacionMoneda", &ComprobanteType::cotizacionMoneda },
        { "observaciones", &ComprobanteType::observaciones },
        { "codigoConcepto", &ComprobanteType::codigoConcepto },
        { "fechaServicioDesde", &ComprobanteType::fechaServicioDesde },
        { "fechaServicioHasta", &ComprobanteType::fechaServicioHasta },
        { "fechaVencimientoPago", &ComprobanteType::fechaVencimientoPago },
        { "arrayComprobantesAsociados", "comprobanteAsociado",
            &ComprobanteType::arrayComprobantesAsociados, kAsociado },
        { "arrayOtrosTributos", "otroTributo", &ComprobanteType::arrayOtrosTributos, kOtroTributo },
        { "arrayItems", "item", &ComprobanteType::arrayItems, kItem },
        { "arraySubtotalesIVA", "subtotalIVA", &ComprobanteType::arraySubtotalesIVA,
            kSubtotalIVA } });

const soap::Fields<ComprobanteCAEResponseType> kCAEResponse = [] {
    using R = ComprobanteCAEResponseType;
    return soap::Fields<R> { { "cuit", &R::cuit },
        { "codigoTipoComprobante", &R::codigoTipoComprobante },
        { "numeroPuntoVenta", &R::numeroPuntoVenta },
        { "numeroComprobante", &R::numeroComprobante }, { "fechaEmision", &R::fechaEmision },
        { "CAE", &R::CAE }, { "fechaVencimientoCAE", &R::fechaVencimientoCAE } };
}();

// Observations and errors share the codigoDescripcion item shape, so only the name of the
// enclosing list varies.
List<CodigoDescripcion> readCodigos(const QDomElement &r, const char *list)
{
    return readList<CodigoDescripcion>(r, list, "codigoDescripcion", [](const QDomElement &e) {
        return CodigoDescripcion { integer<std::int16_t>(e, "codigo"), text(e, "descripcion") };
    });
}

Opt<std::int64_t> optionalLong(const QDomElement &parent, const char *name)
{
    // Looks for the element first, so that a missing number comes back as nullopt and stays
    // distinct from a 0 that the service really sent.
    if (childElement(parent, QLatin1String(name)).isNull())
        return std::nullopt;
    return integer<std::int64_t>(parent, name);
}

// Sends <operation>Request and hands back <operation>Response.
QDomElement call(SoapClient &client, const QString &operation,
    const std::function<void(Writer &)> &body, QDomDocument &holder)
{
    // For autorizarComprobante the names become autorizarComprobanteRequest and
    // autorizarComprobanteResponse. The holder document belongs to the caller, which keeps it in
    // scope for as long as it reads the returned element.
    return soap::callOperation(client, kBinding, operation, operation + QLatin1String("Request"),
        operation + QLatin1String("Response"), body, holder);
}

} // namespace

QString serviceNamespace()
{
    return kNs;
}

QString ConvierteFecha(const QString &yyyymmdd)
{
    // Surrounding blanks are tolerated, but the remaining text must be exactly eight digits; the
    // error message quotes the argument as it was given.
    const QString t = yyyymmdd.trimmed();
    bool digits = t.size() == 8;
    for (const QChar c : t)
        digits = digits && c.isDigit();
    // Text that fails the digit test becomes a null QDate, so the one validity check below catches
    // both bad text and impossible dates. 20240131 gives 2024, 1 and 31 and returns 2024-01-31;
    // 20240230 passes the digit test but is no valid date, so it raises.
    const QDate d
        = digits ? QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt()) : QDate();
    if (!d.isValid())
        throw TributelError(
            QStringLiteral("La fecha \"%1\" no es válida: se espera aaaammdd").arg(yyyymmdd));
    return d.toString(Qt::ISODate);
}

QString fechaTexto(const QString &xsDate)
{
    // The cut to ten characters must come before the hyphens are removed, because a zone suffix
    // can hold one too: 2024-01-31-03:00 is cut to 2024-01-31 and becomes 20240131. Nothing is
    // validated here, and an empty text stays empty.
    return xsDate.trimmed().left(10).remove(QLatin1Char('-'));
}

AutorizarComprobanteResponse MTXCAServicePortType::autorizarComprobante(
    const AutorizarComprobanteRequest &req)
{
    QDomDocument doc;
    const QDomElement r = call(
        m_client, QStringLiteral("autorizarComprobante"),
        [&](Writer &w) {
            soap::writeGroup(w, "authRequest", req.authRequest, kAuth);
            soap::writeGroup(w, "comprobanteCAERequest", req.comprobanteCAERequest, kComprobante);
        },
        doc);
    AutorizarComprobanteResponse res;
    res.resultado = text(r, "resultado");
    const QDomElement c = childElement(r, QStringLiteral("comprobanteResponse"));
    // The voucher part stays absent when the answer has none, so callers must test it before
    // reading the CAE.
    if (!c.isNull())
        res.comprobanteResponse = soap::readFields(c, kCAEResponse);
    res.arrayObservaciones = readCodigos(r, "arrayObservaciones");
    res.arrayErrores = readCodigos(r, "arrayErrores");
    return res;
}

UltimoComprobanteResponse MTXCAServicePortType::consultarUltimoComprobanteAutorizado(
    const AuthRequestType &auth, std::int16_t codigoTipoComprobante, std::int16_t numeroPuntoVenta)
{
    QDomDocument doc;
    const QDomElement r = call(
        m_client, QStringLiteral("consultarUltimoComprobanteAutorizado"),
        [&](Writer &w) {
            soap::writeGroup(w, "authRequest", auth, kAuth);
            // This element begins with consulta while the operation begins with consultar, so its
            // name cannot be derived from the operation's.
            w.begin("consultaUltimoComprobanteAutorizadoRequest");
            w.number("codigoTipoComprobante", codigoTipoComprobante);
            w.number("numeroPuntoVenta", numeroPuntoVenta);
            w.end();
        },
        doc);
    // An absent number does not mean that the last voucher was 0; the error list has to be looked
    // at as well.
    return { optionalLong(r, "numeroComprobante"), readCodigos(r, "arrayErrores") };
}

ConsultarComprobanteResponse MTXCAServicePortType::consultarComprobante(const AuthRequestType &auth,
    std::int16_t codigoTipoComprobante, std::int16_t numeroPuntoVenta,
    std::int64_t numeroComprobante)
{
    QDomDocument doc;
    const QDomElement r = call(
        m_client, QStringLiteral("consultarComprobante"),
        [&](Writer &w) {
            soap::writeGroup(w, "authRequest", auth, kAuth);
            w.begin("consultaComprobanteRequest");
            w.number("codigoTipoComprobante", codigoTipoComprobante);
            w.number("numeroPuntoVenta", numeroPuntoVenta);
            w.number("numeroComprobante", numeroComprobante);
            w.end();
        },
        doc);
    ConsultarComprobanteResponse res;
    const QDomElement c = childElement(r, QStringLiteral("comprobante"));
    // Only the header fields are filled. The remaining members keep their defaults, so
    // importeTotal is a null text and arrayItems is empty whatever the voucher contained.
    if (!c.isNull())
        soap::readFields(c, res.comprobante.emplace(), kComprobanteCabecera);
    res.arrayObservaciones = readCodigos(r, "arrayObservaciones");
    res.arrayErrores = readCodigos(r, "arrayErrores");
    return res;
}

} // namespace tributel::wsmtxca
