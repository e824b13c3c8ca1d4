// Queries, advance codes (CAEA) and parameter lists of the WSFEv1 client.

#include "einvoice-server/tcmpconsultarrespuesta.h"
#include "einvoice-server/twsfev1.h"

namespace tributel {

using namespace wsfev1;
using platform::com::toVariantBool;

namespace {

// Every caller keeps its answer in a local before calling this, because the returned reference
// points into that answer and would dangle on a temporary. An answer without a Result throws with
// the operation's name, so the code after it may dereference without a check.
template <typename T> const T &result(const Answer<T> &a, const char *operation)
{
    // This is not the same as a service error: reported errors travel inside the Result and go
    // through AsignarError, while an answer with no Result at all ends in an exception.
    if (!a.Result)
        throw TributelError(
            QStringLiteral("La respuesta de %1 no trae resultado").arg(QLatin1String(operation)));
    return *a.Result;
}

// Because of [[noreturn]], a caller can test an optional, call this and dereference the optional
// on the next line without an else branch.
[[noreturn]] void missing(const char *what, const char *operation)
{
    // The two arguments change places here: %1 is the operation and %2 the absent part, so
    // missing("ResultGet", "FECompConsultar") reads "La respuesta de FECompConsultar no trae
    // ResultGet".
    throw TributelError(QStringLiteral("La respuesta de %1 no trae %2")
                            .arg(QLatin1String(operation), QLatin1String(what)));
}

// One line per entry, separated by line feeds, none after the last.
template <typename T, typename F> QString lines(const List<T> &list, F &&line)
{
    QString out;
    // An absent list and a present but empty one both give an empty text.
    if (!list)
        return out;
    for (const T &e : *list) {
        // The line feed goes in front of an entry as soon as something was written. This relies on
        // no line being empty, which holds here because each line function writes at least its ",
        // " separators.
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += line(e);
    }
    return out;
}

// An absent text and an empty one become the same here, so callers of the COM members cannot tell
// them apart.
QString v(const Opt<QString> &s)
{
    return s.value_or(QString());
}

} // namespace

// Common frame of the members that return one text: call sends the request and gives the answer,
// text turns its Result into what the caller reads. Both run inside guard, so either may throw.
// The template is defined ahead of its users in this file.
template <typename Call, typename Text>
HRESULT Twsfev1::consultaTexto(
    QString *Resultado, VariantBool *Res, const char *operation, Call &&call, Text &&text)
{
    return guard([&] {
        need(Resultado, Res);
        // Cleared before the call, so that an exception or a reported error leaves an empty text
        // and not what the caller's variable held earlier.
        Resultado->clear();
        const auto answer = call();
        const auto &r = result(answer, operation);
        const bool ok = AsignarError(r.Errors);
        // AsignarError answers true when there is nothing to report. Otherwise text is not run,
        // since the lists it reads need not be filled, and the caller gets an empty text with a
        // false Res.
        if (ok)
            *Resultado = text(r);
        *Res = toVariantBool(ok);
    });
}

// Writes cmp only on success. Both public members depend on this: one passes a copy of the
// caller's number, the other the field FSFLastCMP, and each keeps its old value when the service
// reports an error.
bool Twsfev1::doRecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, double &cmp)
{
    FECompUltimoAutorizadoReq req;
    req.Auth = CompletarAuth();
    req.PtoVta = PtoVta;
    req.CbteTipo = TipoComp;
    const auto answer = Fwsfev1.FECompUltimoAutorizado(req);
    const auto &r = result(answer, "FECompUltimoAutorizado");
    if (!AsignarError(r.Errors))
        return false;
    cmp = double(r.CbteNro);
    return true;
}

HRESULT Twsfev1::RecuperaLastCMP(
    std::int32_t PtoVta, std::int32_t TipoComp, double *cmp, VariantBool *Resultado)
{
    return guard([&] {
        need(cmp, Resultado);
        double n = *cmp; // left as the caller had it when the service reports an error
        // Works on the local n, so an exception leaves both *cmp and *Resultado unwritten.
        const bool ok = doRecuperaLastCMP(PtoVta, TipoComp, n);
        *cmp = n;
        *Resultado = toVariantBool(ok);
    });
}

// Form of RecuperaLastCMP for callers that cannot take a number by reference: the number goes to
// FSFLastCMP and is read afterwards with get_SFLastCMP. Check Resultado first, because after a
// false answer the field still holds the number of the last successful query.
HRESULT Twsfev1::SFRecuperaLastCMP(
    std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        *Resultado = toVariantBool(doRecuperaLastCMP(PtoVta, TipoComp, FSFLastCMP));
    });
}

HRESULT Twsfev1::get_SFLastCMP(double *Value)
{
    return getProperty(Value, FSFLastCMP);
}

HRESULT Twsfev1::RecuperaQTYRequest(std::int32_t, VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        *Resultado = platform::com::VARIANT_TRUE;
    });
}

// Looks up one voucher and keeps the whole record in FCmpConsultar, from which the
// get_CmpConsultar members read. A false return means that the service reported an error; an
// answer with neither error nor record throws.
bool Twsfev1::consultarCmp(
    std::int32_t tipo, std::int32_t ptoVta, double nro, QString &cae, QString &vencimiento)
{
    cae.clear();
    vencimiento.clear();
    // Reset before anything can fail, so that after an unsuccessful query the getters show an
    // empty record and not the voucher of the query before.
    FCmpConsultar = FECompConsResponse {};
    FECompConsultarReq req;
    req.Auth = CompletarAuth();
    // The initialiser is positional and its order is type, number, point of sale, unlike the
    // parameters of this method. The number arrives as a double and is made whole by truncar.
    req.FeCompConsReq = FECompConsultaReq { tipo, soap::truncar(nro), ptoVta };
    const auto answer = Fwsfev1.FECompConsultar(req);
    const auto &r = result(answer, "FECompConsultar");
    if (!AsignarError(r.Errors))
        return false;
    if (!r.ResultGet)
        missing("ResultGet", "FECompConsultar");
    // Stored only after both checks, so FCmpConsultar is either a complete answer or the empty
    // record set above.
    FCmpConsultar = *r.ResultGet;
    cae = v(r.ResultGet->CodAutorizacion);
    vencimiento = v(r.ResultGet->FchVto);
    return true;
}

// Builds the object from FCmpConsultar as it stands at this moment. Query first: after a failed
// query it is built from the empty record.
HRESULT Twsfev1::get_CmpConsultarRespuesta(ICmpConsultarRespuesta **Value)
{
    return guard([&] {
        need(Value);
        *Value = nuevaCmpConsultarRespuesta(FCmpConsultar);
    });
}

HRESULT Twsfev1::get_CmpConsultarResultado(QString *Value)
{
    return getProperty(Value, v(FCmpConsultar.Resultado));
}

HRESULT Twsfev1::get_CmpConsultarEmisionTipo(QString *Value)
{
    return getProperty(Value, v(FCmpConsultar.EmisionTipo));
}

HRESULT Twsfev1::get_CmpConsultarFchProceso(QString *Value)
{
    return getProperty(Value, v(FCmpConsultar.FchProceso));
}

// Joins the messages with line feeds, leaving out anything else an observation carries. One
// without a message still takes a line, so "a", none, "b" gives "a", an empty line and "b".
HRESULT Twsfev1::get_CmpConsultarObs(QString *Value)
{
    QStringList l;
    if (FCmpConsultar.Observaciones)
        for (const Obs &o : *FCmpConsultar.Observaciones)
            l << v(o.Msg);
    return getProperty(Value, l.join(QLatin1Char('\n')));
}

HRESULT Twsfev1::get_CmpConsultarImpTotal(double *Value)
{
    return getProperty(Value, FCmpConsultar.ImpTotal);
}

// Asks for the state of the service without credentials, so CompletarAuth is not needed. Resultado
// is true as soon as an answer with a Result came; whether the three servers are up must be read
// from their texts.
HRESULT Twsfev1::Dummy(
    QString *appserver, QString *authserver, QString *dbserver, VariantBool *Resultado)
{
    return guard([&] {
        need(appserver, authserver, dbserver, Resultado);
        appserver->clear();
        authserver->clear();
        dbserver->clear();
        const auto answer = Fwsfev1.FEDummy();
        const DummyResponse &r = result(answer, "FEDummy");
        *appserver = v(r.AppServer);
        *authserver = v(r.AuthServer);
        *dbserver = v(r.DbServer);
        *Resultado = platform::com::VARIANT_TRUE;
    });
}

// Requests a new code or looks up an existing one; request and answer have the same shape in both
// cases. The slots of out are, in order, CAEA, FchVigDesde, FchVigHasta, FchTopeInf and
// FchProceso. They are written without a check, so caea must have checked the pointers.
bool Twsfev1::doCaea(bool solicitar, std::int32_t periodo, std::int32_t orden, QString *out[5])
{
    FECAEAPeriodoReq req;
    req.Auth = CompletarAuth();
    req.Periodo = periodo;
    // Keeps the low 16 bits and reads them as signed instead of refusing a large value: 2 stays 2,
    // 65537 becomes 1 and 40000 becomes -25536.
    req.Orden = std::int16_t(std::uint16_t(orden & 0xFFFF));
    const char *op = solicitar ? "FECAEASolicitar" : "FECAEAConsultar";
    const auto answer = solicitar ? Fwsfev1.FECAEASolicitar(req) : Fwsfev1.FECAEAConsultar(req);
    const auto &r = result(answer, op);
    if (!AsignarError(r.Errors))
        return false;
    if (!r.ResultGet)
        missing("ResultGet", op);
    const FECAEAGet &g = *r.ResultGet;
    *out[0] = v(g.CAEA);
    *out[1] = v(g.FchVigDesde);
    *out[2] = v(g.FchVigHasta);
    *out[3] = v(g.FchTopeInf);
    *out[4] = v(g.FchProceso);
    return true;
}

// Checks all five texts and Resultado before clearing the first text, then clears them all, so a
// reported error leaves five empty texts.
HRESULT Twsfev1::caea(bool solicitar, std::int32_t periodo, std::int32_t orden, QString *out[5],
    VariantBool *Resultado)
{
    return guard([&] {
        need(out[0], out[1], out[2], out[3], out[4], Resultado);
        for (int i = 0; i < 5; ++i)
            out[i]->clear();
        *Resultado = toVariantBool(doCaea(solicitar, periodo, orden, out));
    });
}

HRESULT Twsfev1::CAEASolicitar(std::int32_t Periodo, std::int32_t Orden, QString *Cae,
    QString *FchVigDesde, QString *FchVigHasta, QString *FchTopeInf, QString *FchProceso,
    VariantBool *Resultado)
{
    // The order must match the slots that doCaea fills. All five have the same type, so the
    // compiler would not notice a swap, here or in CAEAConsultar.
    QString *out[5] = { Cae, FchVigDesde, FchVigHasta, FchTopeInf, FchProceso };
    return caea(true, Periodo, Orden, out, Resultado);
}

HRESULT Twsfev1::CAEAConsultar(std::int32_t Periodo, std::int32_t Orden, QString *Cae,
    QString *FchVigDesde, QString *FchVigHasta, QString *FchTopeInf, QString *FchProceso,
    VariantBool *Resultado)
{
    QString *out[5] = { Cae, FchVigDesde, FchVigHasta, FchTopeInf, FchProceso };
    return caea(false, Periodo, Orden, out, Resultado);
}

// Reports the pending vouchers, gathered in CAESolicitar, under a code obtained beforehand. The
// details are copied and the pending request is not changed here, so a second call sends the same
// vouchers again.
HRESULT Twsfev1::CAEAInformar(
    std::int32_t ptoVenta, std::int32_t CbteTipo, const QString &Cae, VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        if (!CAESolicitar || !CAESolicitar->FeCAEReq)
            throw TributelError(QStringLiteral("No hay comprobantes pendientes para informar"));
        const List<FECAEDetRequest> &pending = CAESolicitar->FeCAEReq->FeDetReq;
        FECAEARegInformativoReq req;
        req.Auth = CompletarAuth();
        FECAEARequest &body = req.FeCAEARegInfReq.emplace();
        // The count is taken from the pending list: three details give 3, an absent list gives 0.
        // Point of sale and type come from the arguments, not from the header of the pending
        // request.
        body.FeCabReq
            = FECAEACabRequest { std::int32_t(pending ? pending->size() : 0), ptoVenta, CbteTipo };
        // Creates the list even when nothing is pending, so that it is present though empty, and
        // push_back below has something to write to.
        body.FeDetReq.emplace();
        if (pending)
            for (const FECAEDetRequest &d : *pending) {
                FECAEADetRequest a;
                // The cast limits the assignment to the shared base part. CAEA lies outside it and
                // is set separately, with the same code for each voucher.
                static_cast<FEDetRequest &>(a) = d; // every field and list, as pending
                a.CAEA = Cae;
                body.FeDetReq->push_back(std::move(a));
            }
        const auto answer = authorisationCall([&] { return Fwsfev1.FECAEARegInformativo(req); });
        *Resultado = toVariantBool(AsignarError(result(answer, "FECAEARegInformativo").Errors));
    });
}

HRESULT Twsfev1::CAEASinMovimientoInformar(
    std::int32_t PtoVta, const QString &CAEA, QString *Resultado, VariantBool *Res)
{
    return consultaTexto(
        Resultado, Res, "FECAEASinMovimientoInformar",
        [&] {
            // CompletarAuth is called inside the lambda, so it runs under the guard of
            // consultaTexto, after the output pointers were checked.
            return Fwsfev1.FECAEASinMovimientoInformar(
                FECAEASinMovimientoReq { CompletarAuth(), CAEA, PtoVta });
        },
        [](const FECAEASinMovResponse &r) { return v(r.Resultado); });
}

HRESULT Twsfev1::CAEASinMovimientoConsultar(
    std::int32_t PtoVta, const QString &CAEA, QString *Resultado, VariantBool *Res)
{
    return consultaTexto(
        Resultado, Res, "FECAEASinMovimientoConsultar",
        [&] {
            return Fwsfev1.FECAEASinMovimientoConsultar(
                FECAEASinMovimientoReq { CompletarAuth(), CAEA, PtoVta });
        },
        [](const FECAEASinMovConsResponse &r) {
            // Each line holds the code, the processing date and the point of sale, in that order;
            // a missing text leaves its column empty but keeps the separator.
            return lines(r.ResultGet, [](const FECAEASinMov &e) {
                return v(e.CAEA) + QStringLiteral(", ") + v(e.FchProceso) + QStringLiteral(", ")
                    + QString::number(e.PtoVta);
            });
        });
}

// On a reported error MonCotiz keeps the caller's value while FchCotiz is already empty, so the
// rate may be used only when Resultado is true.
HRESULT Twsfev1::ParamGetCotizacion(
    const QString &MonId, double *MonCotiz, QString *FchCotiz, VariantBool *Resultado)
{
    return guard([&] {
        need(MonCotiz, FchCotiz, Resultado);
        FchCotiz->clear();
        FEParamGetCotizacionReq req { CompletarAuth(), MonId };
        const auto answer = Fwsfev1.FEParamGetCotizacion(req);
        const auto &r = result(answer, "FEParamGetCotizacion");
        const bool ok = AsignarError(r.Errors);
        if (ok) {
            if (!r.ResultGet)
                missing("ResultGet", "FEParamGetCotizacion");
            *MonCotiz = r.ResultGet->MonCotiz;
            *FchCotiz = v(r.ResultGet->FchCotiz);
        }
        *Resultado = toVariantBool(ok);
    });
}

HRESULT Twsfev1::ParamGetTiposConcepto(QString *Resultado, VariantBool *Res)
{
    return consultaTexto(
        Resultado, Res, "FEParamGetTiposConcepto",
        [&] { return Fwsfev1.FEParamGetTiposConcepto(CompletarAuth()); },
        [](const ConceptoTipoResponse &r) {
            // Gives the same four columns as parametro, which is declared only further down.
            return lines(r.ResultGet, [](const ConceptoTipo &e) {
                return QString::number(e.Id) + QStringLiteral(", ") + v(e.Desc)
                    + QStringLiteral(", ") + v(e.FchDesde) + QStringLiteral(", ") + v(e.FchHasta);
            });
        });
}

namespace {

// "Id, Desc, FchDesde, FchHasta" of a parameter entry.
template <typename T> QString parametro(const T &e)
{
    QString id;
    // The choice is made at compile time because the Id is a text in some lists and a number in
    // others. The other branch is discarded for each type, so QString::number is never asked to
    // take a QString.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(e.Id)>, QString>)
        id = e.Id;
    else
        id = QString::number(e.Id);
    // Absent dates leave empty columns, so an entry with Id 5, description X and no dates becomes
    // "5, X, , ".
    return id + QStringLiteral(", ") + v(e.Desc) + QStringLiteral(", ") + v(e.FchDesde)
        + QStringLiteral(", ") + v(e.FchHasta);
}

} // namespace

// R stands first because callers must name it, while Call is deduced. R has to match the Result of
// the call, and its ResultGet must list entries with Id, Desc, FchDesde and FchHasta; lists of
// another shape go to consultaTexto with their own line function.
template <typename R, typename Call>
HRESULT Twsfev1::consultaParametros(
    QString *Resultado, VariantBool *Res, const char *operation, Call &&call)
{
    return consultaTexto(Resultado, Res, operation, std::forward<Call>(call),
        [](const R &r) { return lines(r.ResultGet, [](const auto &e) { return parametro(e); }); });
}

HRESULT Twsfev1::ParamGetTiposCbte(QString *Resultado, VariantBool *Res)
{
    return consultaParametros<CbteTipoResponse>(Resultado, Res, "FEParamGetTiposCbte",
        [&] { return Fwsfev1.FEParamGetTiposCbte(CompletarAuth()); });
}

HRESULT Twsfev1::ParamGetTiposDoc(QString *Resultado, VariantBool *Res)
{
    return consultaParametros<DocTipoResponse>(Resultado, Res, "FEParamGetTiposDoc",
        [&] { return Fwsfev1.FEParamGetTiposDoc(CompletarAuth()); });
}

HRESULT Twsfev1::ParamGetTiposIva(QString *Resultado, VariantBool *Res)
{
    return consultaParametros<IvaTipoResponse>(Resultado, Res, "FEParamGetTiposIva",
        [&] { return Fwsfev1.FEParamGetTiposIva(CompletarAuth()); });
}

HRESULT Twsfev1::ParamGetTiposTributos(QString *Resultado, VariantBool *Res)
{
    return consultaParametros<FETributoResponse>(Resultado, Res, "FEParamGetTiposTributos",
        [&] { return Fwsfev1.FEParamGetTiposTributos(CompletarAuth()); });
}

HRESULT Twsfev1::ParamGetTiposOpcional(QString *Resultado, VariantBool *Res)
{
    return consultaParametros<OpcionalTipoResponse>(Resultado, Res, "FEParamGetTiposOpcional",
        [&] { return Fwsfev1.FEParamGetTiposOpcional(CompletarAuth()); });
}

HRESULT Twsfev1::ParamGetPtosVenta(QString *Resultado, VariantBool *Res)
{
    return consultaTexto(
        Resultado, Res, "FEParamGetPtosVenta",
        [&] { return Fwsfev1.FEParamGetPtosVenta(CompletarAuth()); },
        [](const FEPtoVentaResponse &r) {
            // These entries have no description or validity dates. The columns are number,
            // EmisionTipo, Bloqueado and FchBaja, so a point of sale without FchBaja ends in ", ".
            return lines(r.ResultGet, [](const PtoVenta &e) {
                return QString::number(e.Nro) + QStringLiteral(", ") + v(e.EmisionTipo)
                    + QStringLiteral(", ") + v(e.Bloqueado) + QStringLiteral(", ") + v(e.FchBaja);
            });
        });
}

HRESULT Twsfev1::ParamGetTiposMonedas(QString *Resultado, VariantBool *Res)
{
    return consultaTexto(
        Resultado, Res, "FEParamGetTiposMonedas",
        [&] { return Fwsfev1.FEParamGetTiposMonedas(CompletarAuth()); },
        [](const MonedaResponse &r) {
            // Id is read through v here, unlike in parametro, which takes a text Id directly; the
            // columns are the same.
            return lines(r.ResultGet, [](const Moneda &e) {
                return v(e.Id) + QStringLiteral(", ") + v(e.Desc) + QStringLiteral(", ")
                    + v(e.FchDesde) + QStringLiteral(", ") + v(e.FchHasta);
            });
        });
}

} // namespace tributel
