#include "einvoice-server/wsmtxcaservice.h"

#include <QDate>

namespace tributel::wsmtxca {

using soap::integer;
using soap::readList;
using soap::text;
using soap::writeList;
using soap::Writer;

namespace {

const QString kNs = QStringLiteral("http://impl.service.wsmtxca.afip.gov.ar/service/");
const soap::Binding kBinding { kNs, false, false };

void writeAuth(Writer &w, const AuthRequestType &a)
{
    w.begin("authRequest");
    w.text("token", a.token);
    w.text("sign", a.sign);
    w.number("cuitRepresentada", a.cuitRepresentada);
    w.end();
}

void writeComprobante(Writer &w, const ComprobanteType &c)
{
    w.number("codigoTipoComprobante", c.codigoTipoComprobante);
    w.number("numeroPuntoVenta", c.numeroPuntoVenta);
    w.number("numeroComprobante", c.numeroComprobante);
    w.text("fechaEmision", c.fechaEmision);
    w.text("codigoTipoAutorizacion", c.codigoTipoAutorizacion);
    if (c.codigoAutorizacion)
        w.number("codigoAutorizacion", *c.codigoAutorizacion);
    w.text("fechaVencimiento", c.fechaVencimiento);
    w.number("codigoTipoDocumento", c.codigoTipoDocumento);
    w.number("numeroDocumento", c.numeroDocumento);
    w.text("importeGravado", c.importeGravado);
    w.text("importeNoGravado", c.importeNoGravado);
    w.text("importeExento", c.importeExento);
    w.text("importeSubtotal", c.importeSubtotal);
    w.text("importeOtrosTributos", c.importeOtrosTributos);
    w.text("importeTotal", c.importeTotal);
    w.text("codigoMoneda", c.codigoMoneda);
    w.text("cotizacionMoneda", c.cotizacionMoneda);
    w.text("observaciones", c.observaciones);
    w.number("codigoConcepto", c.codigoConcepto);
    w.text("fechaServicioDesde", c.fechaServicioDesde);
    w.text("fechaServicioHasta", c.fechaServicioHasta);
    w.text("fechaVencimientoPago", c.fechaVencimientoPago);
    writeList(w, "arrayComprobantesAsociados", c.arrayComprobantesAsociados,
        [&](const ComprobanteAsociadoType &a) {
            w.begin("comprobanteAsociado");
            w.number("codigoTipoComprobante", a.codigoTipoComprobante);
            w.number("numeroPuntoVenta", a.numeroPuntoVenta);
            w.number("numeroComprobante", a.numeroComprobante);
            w.end();
        });
    writeList(w, "arrayOtrosTributos", c.arrayOtrosTributos, [&](const OtroTributoType &t) {
        w.begin("otroTributo");
        w.number("codigo", t.codigo);
        w.text("descripcion", t.descripcion);
        w.text("baseImponible", t.baseImponible);
        w.text("importe", t.importe);
        w.end();
    });
    writeList(w, "arrayItems", c.arrayItems, [&](const ItemType &i) {
        w.begin("item");
        w.number("unidadesMtx", i.unidadesMtx);
        w.text("codigoMtx", i.codigoMtx);
        w.text("codigo", i.codigo);
        w.text("descripcion", i.descripcion);
        w.text("cantidad", i.cantidad);
        w.number("codigoUnidadMedida", i.codigoUnidadMedida);
        w.text("precioUnitario", i.precioUnitario);
        w.text("importeBonificacion", i.importeBonificacion);
        w.number("codigoCondicionIVA", i.codigoCondicionIVA);
        w.text("importeIVA", i.importeIVA);
        w.text("importeItem", i.importeItem);
        w.end();
    });
    writeList(w, "arraySubtotalesIVA", c.arraySubtotalesIVA, [&](const SubtotalIVAType &s) {
        w.begin("subtotalIVA");
        w.number("codigo", s.codigo);
        w.text("importe", s.importe);
        w.end();
    });
}

List<CodigoDescripcion> readCodigos(const QDomElement &r, const char *list)
{
    return readList<CodigoDescripcion>(r, list, "codigoDescripcion", [](const QDomElement &e) {
        return CodigoDescripcion { integer<std::int16_t>(e, "codigo"), text(e, "descripcion") };
    });
}

Opt<std::int64_t> optionalLong(const QDomElement &parent, const char *name)
{
    if (childElement(parent, QLatin1String(name)).isNull())
        return std::nullopt;
    return integer<std::int64_t>(parent, name);
}

// Sends <operation>Request and hands back <operation>Response.
QDomElement call(SoapClient &client, const QString &operation,
    const std::function<void(Writer &)> &body, QDomDocument &holder)
{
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
    const QString t = yyyymmdd.trimmed();
    bool digits = t.size() == 8;
    for (const QChar c : t)
        digits = digits && c.isDigit();
    const QDate d
        = digits ? QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt()) : QDate();
    if (!d.isValid())
        throw TributelError(
            QStringLiteral("La fecha \"%1\" no es válida: se espera aaaammdd").arg(yyyymmdd));
    return d.toString(Qt::ISODate);
}

QString fechaTexto(const QString &xsDate)
{
    return xsDate.trimmed().left(10).remove(QLatin1Char('-'));
}

AutorizarComprobanteResponse MTXCAServicePortType::autorizarComprobante(
    const AutorizarComprobanteRequest &req)
{
    QDomDocument doc;
    const QDomElement r = call(
        m_client, QStringLiteral("autorizarComprobante"),
        [&](Writer &w) {
            writeAuth(w, req.authRequest);
            w.begin("comprobanteCAERequest");
            writeComprobante(w, req.comprobanteCAERequest);
            w.end();
        },
        doc);
    AutorizarComprobanteResponse res;
    res.resultado = text(r, "resultado");
    const QDomElement c = childElement(r, QStringLiteral("comprobanteResponse"));
    if (!c.isNull())
        res.comprobanteResponse = ComprobanteCAEResponseType { integer<std::int64_t>(c, "cuit"),
            integer<std::int16_t>(c, "codigoTipoComprobante"),
            integer<std::int16_t>(c, "numeroPuntoVenta"),
            integer<std::int64_t>(c, "numeroComprobante"), text(c, "fechaEmision"),
            optionalLong(c, "CAE"), text(c, "fechaVencimientoCAE") };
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
            writeAuth(w, auth);
            w.begin("consultaUltimoComprobanteAutorizadoRequest");
            w.number("codigoTipoComprobante", codigoTipoComprobante);
            w.number("numeroPuntoVenta", numeroPuntoVenta);
            w.end();
        },
        doc);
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
            writeAuth(w, auth);
            w.begin("consultaComprobanteRequest");
            w.number("codigoTipoComprobante", codigoTipoComprobante);
            w.number("numeroPuntoVenta", numeroPuntoVenta);
            w.number("numeroComprobante", numeroComprobante);
            w.end();
        },
        doc);
    ConsultarComprobanteResponse res;
    const QDomElement c = childElement(r, QStringLiteral("comprobante"));
    if (!c.isNull()) {
        ComprobanteType &k = res.comprobante.emplace();
        k.codigoTipoComprobante = integer<std::int16_t>(c, "codigoTipoComprobante");
        k.numeroPuntoVenta = integer<std::int16_t>(c, "numeroPuntoVenta");
        k.numeroComprobante = integer<std::int64_t>(c, "numeroComprobante");
        k.fechaEmision = text(c, "fechaEmision");
        k.codigoTipoAutorizacion = text(c, "codigoTipoAutorizacion");
        k.codigoAutorizacion = optionalLong(c, "codigoAutorizacion");
        k.fechaVencimiento = text(c, "fechaVencimiento");
    }
    res.arrayObservaciones = readCodigos(r, "arrayObservaciones");
    res.arrayErrores = readCodigos(r, "arrayErrores");
    return res;
}

} // namespace tributel::wsmtxca
