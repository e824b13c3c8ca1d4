/*
 * Builds a voucher with its items, taxes and associated vouchers, has it authorised and keeps the
 * answer. AgregaFactura must come first: it starts a new voucher in FRequest, and the other adding
 * members throw without one. Autorizar sends FRequest and stores the answer in FResponse, which
 * AutorizarRespuesta, AutorizarRespuestaObs and get_SFCAE then read. The queries for the last
 * number and for a single voucher use only the credentials and need no pending voucher.
 */
#include "einvoice-server/twsmtxca.h"

#include "einvoice-server/tabladespacho.h"
#include "einvoice-server/typelibrary.h"

namespace tributel {

using namespace wsmtxca;
using platform::com::toVariantBool;
using soap::decimalFixed2;
using soap::low16;
using soap::truncar;

namespace {

QString v(const Opt<QString> &s)
{
    return s.value_or(QString());
}

// An optional date of the voucher: sent only when the caller gave one.
Opt<QString> fechaOpcional(const QString &yyyymmdd)
{
    // An empty text never reaches ConvierteFecha. The issue date has no such way out:
    // AgregaFactura converts it in any case.
    if (yyyymmdd.isEmpty())
        return std::nullopt;
    return ConvierteFecha(yyyymmdd);
}

} // namespace

Twsmtxca::Twsmtxca()
    : TConsultaCmp(Servicio::Wsmtxca, SoapVersion::Soap11, QStringLiteral("wsmtxca"))
{ }

const platform::com::DispatchTable<Iwsmtxca> &Twsmtxca::dispatchTable()
{
    // The position of each pointer ties it to the description from iwsmtxcaDesc, and the order is
    // this interface's own, so a list from another service cannot be reused.
    static const auto table = TablaDespacho<Iwsmtxca>(iwsmtxcaDesc(), &Iwsmtxca::AgregaFactura,
        &Iwsmtxca::login, &Iwsmtxca::AgregaTributo, &Iwsmtxca::AgregaIVA, &Iwsmtxca::AgregaCompAsoc,
        &Iwsmtxca::AgregaItem, &Iwsmtxca::Autorizar, &Iwsmtxca::AutorizarRespuesta,
        &Iwsmtxca::get_ErrorCode, &Iwsmtxca::get_ErrorDesc, &Iwsmtxca::get_URL, &Iwsmtxca::put_URL,
        &Iwsmtxca::get_CUIT, &Iwsmtxca::put_CUIT, &Iwsmtxca::RecuperaLastCMP,
        &Iwsmtxca::AutorizarRespuestaObs, &Iwsmtxca::get_Token, &Iwsmtxca::put_Token,
        &Iwsmtxca::get_Sign, &Iwsmtxca::put_Sign, &Iwsmtxca::SFCmpConsultar,
        &Iwsmtxca::get_SFCmpConsultarCAE, &Iwsmtxca::get_SFCmpConsultarVencimiento,
        &Iwsmtxca::SFRecuperaLastCMP, &Iwsmtxca::get_SFLastCMP, &Iwsmtxca::get_SFCAE,
        &Iwsmtxca::get_SFVencimiento, &Iwsmtxca::get_SFResultado, &Iwsmtxca::CmpConsultar,
        &Iwsmtxca::get_XMLRequest, &Iwsmtxca::get_XMLResponse);
    return table;
}

QString Twsmtxca::progId()
{
    return QStringLiteral("TributelLib.wsmtxca");
}

// Gate of the members that add data: it throws when AgregaFactura was not called. The reference is
// good only until the next AgregaFactura, which replaces the whole request.
ComprobanteType &Twsmtxca::comprobante()
{
    if (!FRequest)
        throw TributelError(QStringLiteral(
            "No hay un comprobante iniciado: llame a AgregaFactura antes de agregarle datos"));
    return FRequest->comprobanteCAERequest;
}

// Built anew for each call, so a changed token, sign or CUIT takes effect with the next request.
AuthRequestType Twsmtxca::authRequest() const
{
    return AuthRequestType { FToken, FSign, cuit() };
}

// Returns true when there is no error, which covers an absent and an empty list. Of several errors
// only the first is recorded. A true result leaves the recorded error as it was, which is why
// Autorizar resets it itself.
bool Twsmtxca::errorDe(const List<CodigoDescripcion> &errores)
{
    if (!errores || errores->empty())
        return true;
    asignarError(errores->front().codigo, v(errores->front().descripcion));
    return false;
}

HRESULT Twsmtxca::AgregaFactura(std::int32_t codigoTipoComprobante, std::int32_t numeroPuntoVenta,
    double numeroComprobante, const QString &fechaEmision, std::int32_t codigoTipoDocumento,
    double numeroDocumento, double importeGravado, double importeNoGravado, double importeExento,
    double importeSubtotal, double importeOtrosTributos, double importeTotal,
    const QString &codigoMoneda, double cotizacionMoneda, const QString &observaciones,
    std::int32_t codigoConcepto, const QString &fechaServicioDesde,
    const QString &fechaServicioHasta, const QString &fechaVencimientoPago)
{
    return guard([&] {
        // The whole voucher is built first: a bad date or number leaves the pending one as it was.
        auto req = std::make_unique<AutorizarComprobanteRequest>();
        ComprobanteType &c = req->comprobanteCAERequest;
        // The item list exists from the start, so a voucher without items carries an empty list
        // and not an absent one.
        c.arrayItems.emplace();
        c.codigoTipoComprobante = low16(codigoTipoComprobante);
        c.numeroPuntoVenta = low16(numeroPuntoVenta);
        c.numeroComprobante = truncar(numeroComprobante);
        c.fechaEmision = ConvierteFecha(fechaEmision);
        c.codigoTipoDocumento = low16(codigoTipoDocumento);
        c.numeroDocumento = truncar(numeroDocumento);
        c.importeGravado = decimalFixed2(importeGravado);
        c.importeNoGravado = decimalFixed2(importeNoGravado);
        c.importeExento = decimalFixed2(importeExento);
        c.importeSubtotal = decimalFixed2(importeSubtotal);
        // Zero or a negative amount leaves the field unset, so it is absent from the voucher
        // instead of being given as zero.
        if (importeOtrosTributos > 0)
            c.importeOtrosTributos = decimalFixed2(importeOtrosTributos);
        c.importeTotal = decimalFixed2(importeTotal);
        c.codigoMoneda = codigoMoneda;
        c.cotizacionMoneda = decimalFixed2(cotizacionMoneda);
        c.observaciones = observaciones;
        c.codigoConcepto = low16(codigoConcepto);
        c.fechaServicioDesde = fechaOpcional(fechaServicioDesde);
        c.fechaServicioHasta = fechaOpcional(fechaServicioHasta);
        c.fechaVencimientoPago = fechaOpcional(fechaVencimientoPago);
        // The last step, after everything that can throw. It drops the earlier voucher with all
        // its items and taxes, while FResponse stays readable until the next Autorizar.
        FRequest = std::move(req);
    });
}

HRESULT Twsmtxca::AgregaItem(std::int32_t unidadesMtx, const QString &codigoMtx,
    const QString &codigo, const QString &descripcion, double cantidad,
    std::int32_t codigoUnidadMedida, double precioUnitario, double importeBonificacion,
    std::int32_t codigoCondicionIVA, double importeIVA, double importeItem)
{
    return guard([&] {
        ComprobanteType &c = comprobante();
        // Filled by position: std::nullopt holds the place of importeIVA, which is decided below.
        ItemType i { unidadesMtx, codigoMtx, codigo, descripcion, decimalFixed2(cantidad),
            low16(codigoUnidadMedida), decimalFixed2(precioUnitario),
            decimalFixed2(importeBonificacion), low16(codigoCondicionIVA), std::nullopt,
            decimalFixed2(importeItem) };
        // Vouchers of letter B (6, 7, 8) carry their VAT inside the item amounts.
        const int tipo = c.codigoTipoComprobante;
        // The type comes from the pending voucher, not from the caller. For type 6 the importeIVA
        // argument is ignored and the field stays absent; for type 1 it is converted and set.
        if (tipo != 6 && tipo != 7 && tipo != 8)
            i.importeIVA = decimalFixed2(importeIVA);
        soap::append(c.arrayItems, std::move(i));
    });
}

HRESULT Twsmtxca::AgregaIVA(std::int32_t codigo, double Importe)
{
    return guard([&] {
        soap::append(comprobante().arraySubtotalesIVA,
            SubtotalIVAType { low16(codigo), decimalFixed2(Importe) });
    });
}

// Adds only the detail line. The total of other taxes in the voucher is not recalculated, so the
// caller must have given it to AgregaFactura.
HRESULT Twsmtxca::AgregaTributo(
    std::int32_t Id, const QString &Desc, double BaseImp, double Importe)
{
    return guard([&] {
        soap::append(comprobante().arrayOtrosTributos,
            OtroTributoType { low16(Id), Desc, decimalFixed2(BaseImp), decimalFixed2(Importe) });
    });
}

HRESULT Twsmtxca::AgregaCompAsoc(std::int32_t Tipo, std::int32_t PtoVta, double Nro)
{
    return guard([&] {
        const ComprobanteAsociadoType a { low16(Tipo), low16(PtoVta), truncar(Nro) };
        soap::append(comprobante().arrayComprobantesAsociados, a);
    });
}

// Sends the pending voucher and reduces the answer to approved or rejected. FRequest is kept
// afterwards, so a further call sends the same voucher again until AgregaFactura replaces it.
HRESULT Twsmtxca::Autorizar(VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        if (!FRequest)
            return sinComprobante(Resultado, "AgregaFactura");
        // Dropped before sending, so that a call that fails cannot leave the reading members
        // showing the answer for an earlier voucher.
        FResponse.reset();
        // The credentials are set at this point and not in AgregaFactura, so a login made between
        // the two is used.
        FRequest->authRequest = authRequest();
        FResponse = std::make_unique<AutorizarComprobanteResponse>(
            authorisationCall([&] { return FService.autorizarComprobante(*FRequest); }));
        const QString resultado = v(FResponse->resultado);
        // An absent result reads as an empty text and is refused here too. FResponse is already
        // stored when this throws.
        if (resultado != QLatin1String("A") && resultado != QLatin1String("O")
            && resultado != QLatin1String("R"))
            throw TributelError(
                QStringLiteral("La respuesta de autorizarComprobante trae el resultado \"%1\"")
                    .arg(resultado));
        // Errors outrank the result code: an "A" that comes with an entry in arrayErrores is
        // treated as a rejection.
        const bool conErrores = FResponse->arrayErrores && !FResponse->arrayErrores->empty();
        if (conErrores || resultado == QLatin1String("R")) {
            FSFResultado = QStringLiteral("R");
            // Without an error entry there would be no code to record, and FErrorCode could still
            // be 0 and make the voucher look approved; hence the exception.
            if (!conErrores)
                throw TributelError(
                    QStringLiteral("El comprobante fue rechazado sin indicar el motivo"));
            errorDe(FResponse->arrayErrores);
        } else {
            // Reached for "A" and "O" without errors. Both are kept as "A" in FSFResultado, while
            // AutorizarRespuesta still returns the service's own letter.
            const auto &c = FResponse->comprobanteResponse;
            FSFVencimiento = c ? fechaTexto(v(c->fechaVencimientoCAE)) : QString();
            FSFResultado = QStringLiteral("A");
            // Clears an error left by an earlier call; otherwise the test of FErrorCode below
            // would report an approved voucher as failed.
            asignarError(0, QString());
        }
        *Resultado = toVariantBool(FErrorCode == 0);
    });
}

HRESULT Twsmtxca::AutorizarRespuesta(
    QString *Cae, QString *Vencimiento, QString *Resultado, VariantBool *Res)
{
    return guard([&] {
        need(Cae, Vencimiento, Resultado, Res);
        Cae->clear();
        Vencimiento->clear();
        Resultado->clear();
        *Res = platform::com::VARIANT_FALSE;
        // With no answer, or one without voucher data, the caller gets the empty texts and the
        // false set above, and no exception.
        if (!FResponse || !FResponse->comprobanteResponse)
            return;
        // A voucher without a code gives "0" in Cae, not an empty text.
        const ComprobanteCAEResponseType &c = *FResponse->comprobanteResponse;
        *Cae = QString::number(c.CAE.value_or(0));
        *Vencimiento = fechaTexto(v(c.fechaVencimientoCAE));
        *Resultado = v(FResponse->resultado);
        *Res = toVariantBool(!FResponse->arrayErrores || FResponse->arrayErrores->empty());
    });
}

HRESULT Twsmtxca::AutorizarRespuestaObs(QString *Value)
{
    return guard([&] {
        need(Value);
        Value->clear();
        // Only the first observation is returned, and only its description; with none the text
        // stays empty.
        if (FResponse && FResponse->arrayObservaciones && !FResponse->arrayObservaciones->empty())
            *Value = v(FResponse->arrayObservaciones->front().descripcion);
    });
}

HRESULT Twsmtxca::get_SFCAE(QString *Value)
{
    // An empty text means that there is no voucher data, "0" that the data came without a code.
    const bool hay = FResponse && FResponse->comprobanteResponse;
    return getProperty(
        Value, hay ? QString::number(FResponse->comprobanteResponse->CAE.value_or(0)) : QString());
}

bool Twsmtxca::doRecuperaLastCMP(std::int32_t PtoVta, std::int32_t TipoComp, double &cmp)
{
    // The service takes the type first and the point of sale second, the reverse of this method's
    // parameters.
    const auto r = FService.consultarUltimoComprobanteAutorizado(
        authRequest(), low16(TipoComp), low16(PtoVta));
    // 1502: no voucher of that type was authorised yet at that point of sale.
    const bool ninguno
        = r.arrayErrores && !r.arrayErrores->empty() && r.arrayErrores->front().codigo == 1502;
    // For 1502 errorDe is not called, so no error is recorded and the method succeeds; with no
    // number in the answer cmp becomes 0. With any other error cmp keeps its value.
    if (!ninguno && !errorDe(r.arrayErrores))
        return false;
    cmp = double(r.numeroComprobante.value_or(0));
    return true;
}

HRESULT Twsmtxca::RecuperaLastCMP(
    std::int32_t PtoVta, std::int32_t TipoComp, double *cmp, VariantBool *Resultado)
{
    return guard([&] {
        need(cmp, Resultado);
        // A copy, so the caller's number survives a reported error or an exception.
        double n = *cmp;
        const bool ok = doRecuperaLastCMP(PtoVta, TipoComp, n);
        *cmp = n;
        *Resultado = toVariantBool(ok);
    });
}

HRESULT Twsmtxca::SFRecuperaLastCMP(
    std::int32_t PtoVta, std::int32_t TipoComp, VariantBool *Resultado)
{
    return guard([&] {
        need(Resultado);
        *Resultado = toVariantBool(doRecuperaLastCMP(PtoVta, TipoComp, FSFLastCMP));
    });
}

bool Twsmtxca::consultarCmp(
    std::int32_t tipo, std::int32_t ptoVta, double nro, QString &cae, QString &vencimiento)
{
    cae.clear();
    vencimiento.clear();
    const auto r
        = FService.consultarComprobante(authRequest(), low16(tipo), low16(ptoVta), truncar(nro));
    if (!errorDe(r.arrayErrores))
        return false;
    // An answer with neither errors nor voucher still returns true, with both texts empty; callers
    // must look at cae to know whether something was found.
    if (r.comprobante) {
        cae = QString::number(r.comprobante->codigoAutorizacion.value_or(0));
        // The due date of the authorisation, not the issue date.
        vencimiento = fechaTexto(v(r.comprobante->fechaVencimiento));
    }
    return true;
}

HRESULT Twsmtxca::get_SFLastCMP(double *Value)
{
    return getProperty(Value, FSFLastCMP);
}

HRESULT Twsmtxca::get_SFVencimiento(QString *Value)
{
    return getProperty(Value, FSFVencimiento);
}

HRESULT Twsmtxca::get_SFResultado(QString *Value)
{
    // Autorizar writes only "A" or "R" here, set from its own reading of the answer.
    return getProperty(Value, FSFResultado);
}

} // namespace tributel
