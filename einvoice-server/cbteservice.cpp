/*
 * Runs the authorisation and the three queries of a voucher service and turns each answer into a
 * plain struct. A typed method writes its parameters through a callback, call() adds the dialect's
 * prefix, sends the request and finds the result element, and child() and err() read that element
 * back under the same prefix. The Dialect supplies the names that differ between services, so the
 * methods hold no branch on the service itself. Each method owns the QDomDocument that call()
 * fills through holder, which keeps the parsed tree in place while its elements are read.
 */
#include "einvoice-server/cbteservice.h"

namespace tributel::cbte {

using soap::integer;
using soap::text;
using soap::Writer;

// Writes the three fields but does not open Auth itself, so that getLastCmp can add its own fields
// inside the same block.
void writeAuth(Writer &w, const Auth &a)
{
    w.text("Token", a.Token);
    w.text("Sign", a.Sign);
    w.number("Cuit", a.Cuit);
}

QDomElement Service::call(
    const char *operation, const std::function<void(Writer &)> &body, QDomDocument &holder)
{
    // With the prefix "FEX" and the operation "Authorize", op is "FEXAuthorize", the answer must
    // be "FEXAuthorizeResponse" and the result is looked up as "FEXAuthorizeResult".
    const QString op = QLatin1String(m_d.prefix) + QLatin1String(operation);
    const QDomElement wrapper = soap::callOperation(
        m_client, m_d.binding, op, op, op + QLatin1String("Response"), body, holder);
    const QDomElement r = childElement(wrapper, op + QLatin1String("Result"));
    if (r.isNull())
        throw TributelError(QStringLiteral("La respuesta de %1 no trae resultado").arg(op));
    return r;
}

QDomElement Service::callWithAuth(const char *operation, const Auth &auth,
    const std::function<void(Writer &)> &cmp, QDomDocument &holder)
{
    return call(
        operation,
        [&](Writer &w) {
            w.begin("Auth");
            writeAuth(w, auth);
            w.end();
            // An empty function leaves the Cmp element out altogether; getLastId relies on this.
            if (cmp) {
                w.begin("Cmp");
                cmp(w);
                w.end();
            }
        },
        holder);
}

QDomElement Service::child(const QDomElement &result, const char *name) const
{
    return childElement(result, QLatin1String(m_d.prefix) + QLatin1String(name));
}

// Presence of the element decides, not its code: an error element with code 0 still gives a value,
// so a caller has to look at ErrCode too.
Opt<ClsErr> Service::err(const QDomElement &result) const
{
    const QDomElement e = child(result, "Err");
    if (e.isNull())
        return std::nullopt;
    return ClsErr { integer<std::int32_t>(e, "ErrCode"), text(e, "ErrMsg") };
}

// ResultAuth and Err are read independently, so both may be set or both empty. A TransportError
// leaves here unchanged; authorisationCall is what turns it into the unknown-outcome status.
AuthorizeResponse Service::authorize(
    const Auth &auth, const std::function<void(Writer &)> &writeCmp)
{
    QDomDocument doc;
    const QDomElement r = callWithAuth("Authorize", auth, writeCmp, doc);
    AuthorizeResponse res;
    const QDomElement a = child(r, "ResultAuth");
    if (!a.isNull())
        res.ResultAuth = ClsResultAuth { integer<std::int64_t>(a, "Id"),
            integer<std::int64_t>(a, "Cuit"), text(a, "Cae"), text(a, "Fch_venc_Cae"),
            text(a, "Fch_cbte"), text(a, "Resultado"), text(a, "Reproceso"), text(a, m_d.obs) };
    res.Err = err(r);
    return res;
}

LastCmpResponse Service::getLastCmp(const Auth &auth, std::int16_t ptoVenta, std::int16_t tipo)
{
    QDomDocument doc;
    // Uses call() and not callWithAuth() because this query carries the point of sale and the
    // voucher type inside Auth, with no Cmp.
    const QDomElement r = call(
        "GetLast_CMP",
        [&](Writer &w) {
            w.begin("Auth");
            writeAuth(w, auth);
            w.number("Pto_venta", ptoVenta);
            w.number(m_d.lastCmpTipo, tipo);
            w.end();
        },
        doc);
    LastCmpResponse res;
    const QDomElement l = child(r, "Result_LastCMP");
    if (!l.isNull())
        res.Result = LastCmp { integer<std::int64_t>(l, "Cbte_nro"), text(l, "Cbte_fecha") };
    res.Err = err(r);
    return res;
}

GetCmpResponse Service::getCmp(
    const Auth &auth, std::int32_t tipo, std::int32_t ptoVta, std::int64_t nro)
{
    QDomDocument doc;
    const QDomElement r = callWithAuth(
        "GetCMP", auth,
        [&](Writer &w) {
            // The type goes through low16 for either dialect; the point of sale does so only where
            // the dialect declares it short.
            w.number(m_d.getCmpTipo, soap::low16(tipo));
            if (m_d.shortGetCmpPuntoVta)
                w.number("Punto_vta", soap::low16(ptoVta));
            else
                w.number("Punto_vta", ptoVta);
            w.number("Cbte_nro", nro);
        },
        doc);
    GetCmpResponse res;
    const QDomElement g = child(r, "ResultGet");
    if (!g.isNull())
        res.ResultGet = GetCmp { text(g, "Cae"), text(g, "Fch_venc_Cae") };
    res.Err = err(r);
    return res;
}

LastIdResponse Service::getLastId(const Auth &auth)
{
    QDomDocument doc;
    const QDomElement r = callWithAuth("GetLast_ID", auth, {}, doc);
    LastIdResponse res;
    const QDomElement g = child(r, "ResultGet");
    if (!g.isNull())
        res.Id = integer<std::int64_t>(g, "Id");
    res.Err = err(r);
    return res;
}

} // namespace tributel::cbte
