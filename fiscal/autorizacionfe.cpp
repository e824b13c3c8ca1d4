// Authorisation of a stored domestic electronic voucher through the library's wsfev1 class.

#include "fiscal/detallefe.h"

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "vouchers/numeracion/numeracion.h"

using namespace detallefe;
using namespace tributel;

namespace {

// What goes to the agency for the loaded voucher.
struct TDatosFE
{
    qint32 id = 0;
    qint64 idPtoVta = 0;
    quint8 tipo = 0;
    int tipoAFIP = 0;
    qint32 ptoVta = 0;
    bool claseC = false;
    // Concept 1 and document type 80 stand unless LeerDatos finds a reason to change them.
    int concepto = 1;
    int docTipo = 80;
    qint64 docNro = 0;
    QString cbteFch, servDesde, servHasta, vencPago, monId;
    TImporte total, totConc, neto, cotizacion;
};

bool LeerDatos(TDatosFE &d, bool validarCUIT)
{
    const platform::Query &c = *DtModWsFE()->MyQCompCalc;
    d.id = qint32(EnteroCampo(c, "Id_Comp"));
    d.idPtoVta = EnteroCampo(c, "Id_PtoVta");
    d.tipo = quint8(EnteroCampo(c, "Tipo"));
    d.tipoAFIP = GetTipoAFIPComprobante(d.tipo);
    d.ptoVta = NumeroPtoVta(TextoCampo(c, "NroPtoVta"));
    d.total = ImporteCampo(c, "TotalFinal");
    // Needs the total read just above. With condition 1, a total of exactly 1000 gives type 99 and
    // anything greater gives 96.
    if (EnteroCampo(c, "CodCondIVA") == 1)
        d.docTipo = d.total > TImporte(1000) ? 96 : 99;
    bool ok = false;
    d.docNro = SoloNumeros(TextoCampo(c, "CUIT")).toLongLong(&ok);
    // Type 99 goes out with document number 0, and so does a text that does not convert to a
    // number.
    if (!ok || d.docTipo == 99)
        d.docNro = 0;
    // Only type 80 carries a number to be checked as a CUIT. The flag lets the second reading skip
    // a check already passed.
    if (validarCUIT && d.docTipo == 80 && !ValidarCUIT(QString::number(d.docNro), true))
        return false;
    d.cbteFch = FechaAAAAMMDD(FechaCampo(c, "FECHA_y_Hora"));
    if (c.fieldByName(QStringLiteral("EsConcepto")).asBoolean()) {
        // The service period is the single day of the voucher, and the payment date comes from
        // VENCE. For other vouchers these three dates stay empty.
        d.concepto = 2;
        d.servDesde = d.cbteFch;
        d.servHasta = d.cbteFch;
        d.vencPago = FechaAAAAMMDD(FechaCampo(c, "VENCE"));
    }
    d.claseC = GetClaseTipoComprobante(d.tipo) == ClaseC;
    // For class C the whole total is sent as net and the untaxed amount as zero; Enviar then adds
    // no IVA rows. A total of 500 goes out as net 500 and untaxed 0.
    d.totConc = d.claseC ? TImporte() : ImporteCampo(c, "NetoNoGravadoFinal");
    d.neto = d.claseC ? d.total : ImporteCampo(c, "NetoGravadoFinal");
    d.monId = CodigoAFIPDivisa(TextoCampo(c, "DivisaComprobante"));
    d.cotizacion = ImporteCampo(c, "CotizacionDivisaComprobante");
    if (d.total.EsCero()) {
        AvisarFE(QStringLiteral("El importe del comprobante no puede ser cero(0)."));
        return false;
    }
    return true;
}

enum class TEnvio { Aprobado, Fallido };

// Builds the request on fe and asks for the authorisation. The first step that fails warns the
// user and ends the attempt, so Autorizar is not reached with a partly built voucher. The caller
// uses cae and vto only after Aprobado.
TEnvio Enviar(Iwsfev1 *fe, const TDatosFE &d, qint64 nro, QString &cae, QString &vto)
{
    // The number is passed twice, as both ends of a range holding one voucher.
    if (failed(fe->Reset())
        || failed(fe->AgregaFactura(d.concepto, d.docTipo, double(d.docNro), double(nro),
            double(nro), d.cbteFch, Cortado(d.total), Cortado(d.totConc), Cortado(d.neto), 0,
            d.servDesde, d.servHasta, d.vencPago, d.monId, d.cotizacion.ADoubleAproximado()))) {
        AvisarFE(QStringLiteral("Error en metodo AgregaFactura"));
        return TEnvio::Fallido;
    }
    if (!d.claseC) {
        platform::Query &iva = *DtModWsFE()->MyQCompTasasIVA;
        // Base and tax are sent without their sign: a stored -21 goes out as 21.
        for (iva.first(); !iva.eof(); iva.next())
            if (failed(fe->AgregaIVA(qint32(EnteroCampo(iva, "Id_TasaIVA")),
                    Cortado(ImporteCampo(iva, "BaseImp").Abs()),
                    Cortado(ImporteCampo(iva, "ImporteIVA").Abs())))) {
                AvisarFE(QStringLiteral("Error en metodo AgregaIVA"));
                return TEnvio::Fallido;
            }
    }
    platform::Query &otros = *DtModWsFE()->MyQCompCalcOTributos;
    for (otros.first(); !otros.eof(); otros.next()) {
        const TImporte importe = ImporteCampo(otros, "Importe");
        if (importe.EsCero())
            continue;
        if (failed(fe->AgregaTributo(qint32(EnteroCampo(otros, "Id_GrupoAFIP")),
                GetNombreTipoTributo(int(EnteroCampo(otros, "Id_Tributo"))),
                Cortado(ImporteCampo(otros, "BaseImp")), Cortado(ImporteCampo(otros, "Porc")),
                Cortado(importe)))) {
            AvisarFE(QStringLiteral("Error en metodo AgregaTributo"));
            return TEnvio::Fallido;
        }
    }
    VariantBool ok = VARIANT_FALSE;
    const auto hr = fe->Autorizar(d.ptoVta, TipoComprobante(d.tipoAFIP), &ok);
    // Tested before the general failure because the outcome is unknown here, not negative. The
    // number was recorded before sending, which lets the next attempt ask about it through
    // Recuperar.
    if (hr == TRIBUTEL_E_RESULTADO_DESCONOCIDO) {
        AvisarFE(QStringLiteral("No se recibió la respuesta de AFIP al autorizar el comprobante "
                                "con el número %1. Queda pendiente: al volver a autorizarlo se "
                                "consultará a AFIP si ya lo autorizó, sin enviarlo otra vez.")
                     .arg(nro));
        return TEnvio::Fallido;
    }
    if (failed(hr)) {
        AvisarFE(QStringLiteral("Error en metodo Autorizar"));
        return TEnvio::Fallido;
    }
    if (!ok) {
        AvisarFE(ErrorDescFE(fe));
        return TEnvio::Fallido;
    }
    QString resultado, reproceso, obs;
    VariantBool hay = VARIANT_FALSE;
    if (failed(fe->AutorizarRespuesta(0, &cae, &vto, &resultado, &reproceso, &hay))) {
        AvisarFE(QStringLiteral("Error en metodo AutorizarRespuesta"));
        return TEnvio::Fallido;
    }
    // Anything but A counts as not approved, an empty text included, and the user sees the
    // observations of entry 0, the only voucher added.
    if (resultado != QLatin1String("A")) {
        if (failed(fe->AutorizarRespuestaObs(0, &obs)))
            AvisarFE(QStringLiteral("Error en metodo AutorizarRespuesta"));
        else
            AvisarFE(obs);
        return TEnvio::Fallido;
    }
    return TEnvio::Aprobado;
}

// Whether the agency's voucher of that number is the loaded one.
bool EsEsteComprobante(ICmpConsultarRespuesta *r, const TDatosFE &d)
{
    std::int32_t tipo = 0, ptoVta = 0, docTipo = 0;
    double docNro = 0, total = 0;
    QString fecha;
    // A value that cannot be read counts as no match.
    if (failed(r->get_CbteTipo(&tipo)) || failed(r->get_PtoVta(&ptoVta))
        || failed(r->get_DocTipo(&docTipo)) || failed(r->get_DocNro(&docNro))
        || failed(r->get_ImpTotal(&total)) || failed(r->get_CbteFch(&fecha)))
        return false;
    // The document number arrives as a double; converting it back is exact, since eleven digits
    // lie well below 2^53. The total is compared through MismoImporte because it is a double too.
    return tipo == d.tipoAFIP && ptoVta == d.ptoVta && docTipo == d.docTipo
        && qint64(docNro) == d.docNro && fecha == d.cbteFch && MismoImporte(total, d.total);
}

enum class TRecuperacion { NoEstaba, Recuperado, Fallido };

// After a lost answer: when the agency's last number reaches the number sent and that number
// is this voucher, its code is stored instead of sending the voucher again.
TRecuperacion Recuperar(Iwsfev1 *fe, const TDatosFE &d, qint64 enviado, qint64 ultimo)
{
    // Zero or less means that no number was recorded. With 120 sent and 119 as the agency's last,
    // number 120 was not authorised and can be used again; with 120 or more the agency must be
    // queried.
    if (enviado <= 0 || ultimo < enviado)
        return TRecuperacion::NoEstaba;
    QString cae, vto;
    VariantBool ok = VARIANT_FALSE;
    // A failed query yields Fallido and not NoEstaba, since going on to send without knowing the
    // outcome could authorise the voucher twice.
    if (failed(fe->CmpConsultar(d.tipoAFIP, d.ptoVta, double(enviado), &cae, &vto, &ok))) {
        AvisarFE(QStringLiteral("Error en metodo CmpConsultar"));
        return TRecuperacion::Fallido;
    }
    if (!ok) {
        AvisarFE(ErrorDescFE(fe));
        return TRecuperacion::Fallido;
    }
    ComPtr<ICmpConsultarRespuesta> r;
    if (failed(fe->get_CmpConsultarRespuesta(r.out())) || !r) {
        AvisarFE(QStringLiteral("Error en metodo CmpConsultar"));
        return TRecuperacion::Fallido;
    }
    // Equal data alone is not enough: two sales may share customer, date and total, so the number
    // must also not belong to another stored voucher.
    if (cae.isEmpty() || !EsEsteComprobante(r.get(), d)
        || OtroComprobanteConNumero(d.id, d.idPtoVta, d.tipo, enviado))
        return TRecuperacion::NoEstaba;
    RegistrarLog(QStringLiteral("Comprobante %1: AFIP ya lo había autorizado con el número %2.")
                     .arg(d.id)
                     .arg(enviado));
    return GuardarAutorizacion(d.id, CodigoAGuardar(cae), vto, enviado) ? TRecuperacion::Recuperado
                                                                        : TRecuperacion::Fallido;
}

} // namespace

// Returns true on this path only once the code is stored, whether it was newly granted or
// recovered from an earlier attempt.
bool AutorizarComprobanteFE(qint32 idComprobante)
{
    // Declared first so that it is destroyed last, after the lock and the service object, on every
    // way out.
    TLiberarDtModWsFE liberar;
    if (!CargarComprobanteWsFE(idComprobante))
        return false;
    const platform::Query &calc = *DtModWsFE()->MyQCompCalc;
    if (!VerificarCertificadoFE(EnteroCampo(calc, "Id_PtoVta")))
        return false;
    if (platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()) > 0) {
        // The agency is never asked with a transaction (and its locks) held open.
        AvisarFE(QStringLiteral("No se puede autorizar el comprobante dentro de una grabación en "
                                "curso."));
        return false;
    }
    // Vouchers marked EsFEx leave here and use none of the steps below.
    if (calc.fieldByName(QStringLiteral("EsFEx")).asBoolean())
        return AutorizarComprobanteFEX();

    TDatosFE d;
    if (!LeerDatos(d, true))
        return false;
    ComPtr<Iwsfev1> fe = CrearObjetoFE<Iwsfev1>(CLSID_wsfev1, IID_Iwsfev1);
    // Login comes before the lock is taken, so others do not wait on it.
    if (!fe || !LoginFE(fe.get(), TServicioFE::Wsfev1, false))
        return false;

    // Covers the point of sale and type whose last number is asked for, and lives until the
    // function returns. Reading the last number, recording the next, sending and storing belong
    // together: two senders that both read 119 would both take 120.
    TBloqueoFE bloqueo(d.idPtoVta, d.tipoAFIP);
    if (!ListoParaEnviar(bloqueo, idComprobante) || !LeerDatos(d, false))
        return false;

    double ultimo = 0;
    VariantBool ok = VARIANT_FALSE;
    if (failed(fe->RecuperaLastCMP(d.ptoVta, d.tipoAFIP, &ultimo, &ok))) {
        AvisarFE(QStringLiteral("Error en metodo RecuperaLastCMP"));
        return false;
    }
    if (!ok) {
        AvisarFE(ErrorDescFE(fe.get()));
        return false;
    }
    // Must run before FijarNroEnviado, which replaces the number of the earlier attempt that is
    // examined here.
    switch (Recuperar(fe.get(), d, NroEnviado(), qint64(ultimo))) {
    case TRecuperacion::Recuperado:
        return true;
    case TRecuperacion::Fallido:
        return false;
    case TRecuperacion::NoEstaba:
        break;
    }
    const qint64 nro = qint64(ultimo) + 1;
    // Recorded before sending, so that a lost answer leaves a number to ask about. If it cannot be
    // recorded, nothing is sent.
    if (!FijarNroEnviado(d.id, nro))
        return false;
    QString cae, vto;
    if (Enviar(fe.get(), d, nro, cae, vto) != TEnvio::Aprobado)
        return false;
    // A false here can follow an approval by the agency: the code was granted but not stored.
    return GuardarAutorizacion(d.id, CodigoAGuardar(cae), vto, nro);
}
