#include "einvoice-server/cbteservice.h"

namespace tributel::cbte {

using soap::integer;
using soap::text;
using soap::Writer;

namespace {

Opt<ClsErr> readErr(const QDomElement &r, const QString &name)
{
    const QDomElement e = childElement(r, name);
    if (e.isNull())
        return std::nullopt;
    return ClsErr { integer<std::int32_t>(e, "ErrCode"), text(e, "ErrMsg") };
}

} // namespace

void writeAuth(Writer &w, const Auth &a)
{
    w.text("Token", a.Token);
    w.text("Sign", a.Sign);
    w.number("Cuit", a.Cuit);
}

QDomElement Service::call(
    const char *operation, const std::function<void(Writer &)> &body, QDomDocument &holder)
{
    const QString op = QLatin1String(m_d.prefix) + QLatin1String(operation);
    const QDomElement wrapper = soap::callOperation(
        m_client, m_d.binding, op, op, op + QLatin1String("Response"), body, holder);
    const QDomElement r = childElement(wrapper, op + QLatin1String("Result"));
    if (r.isNull())
        throw TributelError(QStringLiteral("La respuesta de %1 no trae resultado").arg(op));
    return r;
}

AuthorizeResponse Service::authorize(
    const Auth &auth, const std::function<void(Writer &)> &writeCmp)
{
    QDomDocument doc;
    const QDomElement r = call(
        "Authorize",
        [&](Writer &w) {
            w.begin("Auth");
            writeAuth(w, auth);
            w.end();
            w.begin("Cmp");
            writeCmp(w);
            w.end();
        },
        doc);
    AuthorizeResponse res;
    const QDomElement a = childElement(r, QLatin1String(m_d.prefix) + QLatin1String("ResultAuth"));
    if (!a.isNull())
        res.ResultAuth = ClsResultAuth { integer<std::int64_t>(a, "Id"),
            integer<std::int64_t>(a, "Cuit"), text(a, "Cae"), text(a, "Fch_venc_Cae"),
            text(a, "Fch_cbte"), text(a, "Resultado"), text(a, "Reproceso"), text(a, m_d.obs) };
    res.Err = readErr(r, QLatin1String(m_d.prefix) + QLatin1String("Err"));
    return res;
}

LastCmpResponse Service::getLastCmp(const Auth &auth, std::int16_t ptoVenta, std::int16_t tipo)
{
    QDomDocument doc;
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
    const QDomElement l
        = childElement(r, QLatin1String(m_d.prefix) + QLatin1String("Result_LastCMP"));
    if (!l.isNull())
        res.Result = LastCmp { integer<std::int64_t>(l, "Cbte_nro"), text(l, "Cbte_fecha") };
    res.Err = readErr(r, QLatin1String(m_d.prefix) + QLatin1String("Err"));
    return res;
}

GetCmpResponse Service::getCmp(
    const Auth &auth, std::int32_t tipo, std::int32_t ptoVta, std::int64_t nro)
{
    QDomDocument doc;
    const QDomElement r = call(
        "GetCMP",
        [&](Writer &w) {
            w.begin("Auth");
            writeAuth(w, auth);
            w.end();
            w.begin("Cmp");
            w.number(m_d.getCmpTipo, soap::low16(tipo));
            if (m_d.shortGetCmpPuntoVta)
                w.number("Punto_vta", soap::low16(ptoVta));
            else
                w.number("Punto_vta", ptoVta);
            w.number("Cbte_nro", nro);
            w.end();
        },
        doc);
    GetCmpResponse res;
    const QDomElement g = childElement(r, QLatin1String(m_d.prefix) + QLatin1String("ResultGet"));
    if (!g.isNull())
        res.ResultGet = GetCmp { text(g, "Cae"), text(g, "Fch_venc_Cae") };
    res.Err = readErr(r, QLatin1String(m_d.prefix) + QLatin1String("Err"));
    return res;
}

LastIdResponse Service::getLastId(const Auth &auth)
{
    QDomDocument doc;
    const QDomElement r = call(
        "GetLast_ID",
        [&](Writer &w) {
            w.begin("Auth");
            writeAuth(w, auth);
            w.end();
        },
        doc);
    LastIdResponse res;
    const QDomElement g = childElement(r, QLatin1String(m_d.prefix) + QLatin1String("ResultGet"));
    if (!g.isNull())
        res.Id = integer<std::int64_t>(g, "Id");
    res.Err = readErr(r, QLatin1String(m_d.prefix) + QLatin1String("Err"));
    return res;
}

} // namespace tributel::cbte
