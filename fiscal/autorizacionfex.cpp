// Export vouchers through the library's wsfexv1 class, and the agency's last number and the
// code of one voucher number.

#include "fiscal/detallefe.h"
#include "fiscal/propiedadcom.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/servicioscomprobantes.h"
#include "platform/db/query.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDomDocument>
#include <utility>
#include <variant>

using namespace detallefe;
using namespace tributel;

namespace {

// Street, locality and province as the export service takes them: only plain letters, digits,
// blanks and a few signs, at most 300 characters cut at a blank.
QString DomicilioExportacion(const platform::Query &c)
{
    // QuitarAcentos runs on the street here and on each part below, before the length cut, so the
    // 300 characters are counted on the text that is sent.
    QString dom = QuitarAcentos(TextoCampo(c, "DIRECCION"));
    for (const char *campo : { "LOCALIDAD", "PROVINCIA" }) {
        const QString parte = QuitarAcentos(LimpiarTextoAlfanumerico(TextoCampo(c, campo)));
        // A blank locality or province adds no separator: "Calle 1", an empty locality and "Salta"
        // give "Calle 1 - Salta".
        if (!parte.trimmed().isEmpty())
            dom += QStringLiteral(" - ") + parte;
    }
    return CortarEnPalabra(dom, 300);
}

// Writes the raw answer of the last call to the log. The result of the read is not tested, so
// logging never changes the outcome of the authorisation that calls it.
void RegistrarRespuesta(Iwsfexv1 *fex)
{
    QString xml;
    fex->get_XMLResponse(&xml);
    RegistrarLog(QStringLiteral("Respuesta WS : \r") + xml);
}

// The request's voucher with its items; false after its box.
bool AgregarFactura(
    Iwsfexv1 *fex, const platform::Query &c, quint8 tipo, int tipoAFIP, qint32 ptoVta, qint64 nro)
{
    // The export data row is optional. Without it the request carries N for Ape, 0 as destination,
    // empty texts and language 1, which is why each read of exp is guarded by isEmpty.
    const platform::Query &exp = *DtModWsFE()->MyQCompDatosExpImp;
    // A debit or credit note sends an empty text where other vouchers send S or N from Ape.
    const bool nota = TiposNotasDebito.contiene(tipo) || TiposNotasCredito.contiene(tipo);
    const bool ape = !exp.isEmpty() && exp.fieldByName(QStringLiteral("Ape")).asBoolean();
    // Digits only, so 30-12345678-9 becomes 30123456789. The numeric argument takes at most 18 of
    // them because any 18-digit number fits in a qint64; with no digits at all it is 0.
    const QString digitos = SoloNumeros(TextoCampo(c, "CUIT"));
    const QString fecha = c.fieldByName(QStringLiteral("FECHA_y_Hora"))
                              .asDateTime()
                              .date()
                              .toString(QStringLiteral("yyyyMMdd"));
    const QString incoterms = exp.isEmpty() ? QString() : TextoCampo(exp, "IncoTerms");
    // The header must be accepted before the items are added below. The incoterms text fills two
    // consecutive arguments, so both must stay the same variable.
    if (failed(fex->AgregaFactura(double(EnteroCampo(c, "Id_Comp")), fecha, tipoAFIP, ptoVta,
            double(nro), 1, nota ? QString() : (ape ? QStringLiteral("S") : QStringLiteral("N")),
            exp.isEmpty() ? 0 : qint32(EnteroCampo(exp, "Id_DestinoCmp")),
            TextoCampo(c, "EmpresaNombre"), double(digitos.left(18).toLongLong()),
            DomicilioExportacion(c), CortarEnPalabra(digitos, 20),
            CodigoAFIPDivisa(TextoCampo(c, "DivisaComprobante")),
            ImporteCampo(c, "CotizacionDivisaComprobante").ADoubleAproximado(),
            exp.isEmpty() ? QString() : TextoCampo(exp, "OtrosDatosComerciales"),
            ImporteCampo(c, "TotalFinal").ADoubleAproximado(),
            exp.isEmpty() ? QString() : TextoCampo(exp, "OtrosDatosGenerales"),
            TextoCampo(c, "CondPago"), incoterms, incoterms,
            exp.isEmpty() ? 1 : qint32(EnteroCampo(exp, "Id_Idioma"))))) {
        AvisarFE(QStringLiteral("Error en metodo AgregaFactura"), true);
        return false;
    }
    platform::Query &det = *DtModWsFE()->MyQCompDetCalc;
    // The cursor is shared through the data module and may stand anywhere after an earlier read,
    // so the loop rewinds it first.
    for (det.first(); !det.eof(); det.next()) {
        const TImporte cant = ImporteCampo(det, "CantTotal");
        // A line with quantity zero is left out of the request; it is not an error.
        if (cant.EsCero())
            continue;
        const TImporte precio = ImporteCampo(det, "TotalSDescFRM");
        const TImporte total = ImporteCampo(det, "TotalxCantCDescFRM");
        // The item's own discount: what its quantity at the unit price lacks to its total.
        TImporte bonif = cant.Por(precio, TModoRedondeo::MitadAlejandoseDeCero) - total;
        // Quantity 3 at 10.00 with a total of 27.00 gives a discount of 3.00. When rounding makes
        // the total larger, as 30.01 against 30.00, the difference is negative and is not sent as
        // a discount.
        if (bonif.EsNegativo())
            bonif = TImporte();
        if (failed(fex->AgregaItem(TextoCampo(det, "CodigoArticulo"),
                TextoCampo(det, "Descripcion"), cant.ADoubleAproximado(),
                qint32(EnteroCampo(det, "Id_Unidad")), precio.ADoubleAproximado(),
                total.ADoubleAproximado(), bonif.ADoubleAproximado()))) {
            AvisarFE(QStringLiteral("Error en metodo AgregaItem"), true);
            return false;
        }
    }
    return true;
}

// The first element of that local name under e (e included), in document order.
QDomElement ElementoPorNombre(const QDomElement &e, const char *nombre)
{
    if (e.localName() == QLatin1String(nombre) || e.tagName() == QLatin1String(nombre))
        return e;
    // Depth first: each child's whole subtree is searched before its next sibling, and the first
    // match ends the search. A null element means that the name occurs nowhere.
    for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) {
        const QDomElement r = ElementoPorNombre(h, nombre);
        if (!r.isNull())
            return r;
    }
    return {};
}

// Whether the agency's voucher of the queried number is the loaded one: type, point of sale,
// date, total and the customer's tax id, as far as the answer carries them (the library reads
// only code and due date; the rest is in the answer's XML).
bool EsEsteComprobanteFEX(Iwsfexv1 *fex, const platform::Query &c, int tipoAFIP, qint32 ptoVta)
{
    QString xml;
    if (failed(fex->get_XMLResponse(&xml)))
        return false;
    QDomDocument doc;
    // The second argument turns on namespace processing. Without it localName() is empty in Qt,
    // and an element written with a prefix would not be found by its plain name.
    if (!doc.setContent(xml, true))
        return false;
    const QDomElement e = ElementoPorNombre(doc.documentElement(), "FEXResultGet");
    if (e.isNull())
        return false;
    // By local name: the answer's elements may carry the service's namespace or none.
    const auto valor = [&](const char *nombre, QString &texto) {
        // Looks only at direct children of the result element, so an equal name deeper down, for
        // example inside an item, is not taken for the voucher's own field.
        for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) {
            if (h.localName() == QLatin1String(nombre) || h.tagName() == QLatin1String(nombre)) {
                texto = h.text().trimmed();
                return true;
            }
        }
        return false;
    };
    QString t;
    if (valor("Cbte_tipo", t) && t.toInt() != tipoAFIP)
        return false;
    if (valor("Punto_vta", t) && t.toInt() != ptoVta)
        return false;
    // The same yyyyMMdd text that AgregarFactura sends, so 5 March 2024 is compared as 20240305.
    // Changing the format in one place needs the same change in the other.
    const QString fecha = c.fieldByName(QStringLiteral("FECHA_y_Hora"))
                              .asDateTime()
                              .date()
                              .toString(QStringLiteral("yyyyMMdd"));
    if (valor("Fecha_cbte", t) && t != fecha)
        return false;
    if (valor("Imp_total", t) && !MismoImporte(t.toDouble(), ImporteCampo(c, "TotalFinal")))
        return false;
    // Our number is cut to 18 digits as in AgregarFactura, otherwise a longer one would differ
    // from what was sent. Both sides are compared as numbers, so leading zeros do not matter.
    if (valor("Cuit_pais_cliente", t)
        && t.toLongLong() != SoloNumeros(TextoCampo(c, "CUIT")).left(18).toLongLong())
        return false;
    return true;
}

// The code of a number through the export service (after a lost answer): only when the agency
// has one, it is this voucher's and no other stored voucher holds the number.
bool RecuperarFEX(Iwsfexv1 *fex, qint32 id, qint64 idPtoVta, quint8 tipo, int tipoAFIP,
    qint32 ptoVta, qint64 enviado, bool &recuperado)
{
    // Two results in one call: the return value says whether the caller may go on, recuperado
    // whether the voucher is already settled. True with recuperado false lets
    // AutorizarComprobanteFEX send a new number; false stops it.
    recuperado = false;
    QString cae, vto;
    VariantBool ok = VARIANT_FALSE;
    // Without an answer it is unknown whether the earlier number became this voucher, so the
    // attempt ends here and nothing new is sent.
    if (failed(fex->CmpConsultar(tipoAFIP, ptoVta, double(enviado), &cae, &vto, &ok))) {
        AvisarFE(QStringLiteral("Error en metodo CmpConsultar"), true);
        return false;
    }
    if (!ok) {
        AvisarFE(ErrorDescFE(fex), true);
        return false;
    }
    // The identity check reads the XML of the last answer from the same object, so no other
    // service call may come between CmpConsultar and this line.
    if (cae.isEmpty() || !EsEsteComprobanteFEX(fex, *DtModWsFE()->MyQCompCalc, tipoAFIP, ptoVta)
        || OtroComprobanteConNumero(id, idPtoVta, tipo, enviado))
        return true;
    RegistrarLog(QStringLiteral("Comprobante %1: AFIP ya lo había autorizado con el número %2.")
                     .arg(id)
                     .arg(enviado));
    // The code is stored with the number sent earlier, not with the agency's latest one, which may
    // belong to a later voucher. If saving fails, the false result keeps the caller from sending
    // the voucher under a new number.
    recuperado = GuardarAutorizacion(id, CodigoAGuardar(cae), vto, enviado);
    return recuperado;
}

template <typename I>
qint32 UltimoNro(qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, const platform::com::Guid &clsid,
    const platform::com::Guid &iid, TServicioFE servicio, bool *logrado)
{
    // Cleared first and set only after a good answer, so every early return of 0 leaves it false.
    if (logrado)
        *logrado = false;
    // Resolving the certificate fills the process-wide state, so it has to come before the log-in.
    if (!VerificarCertificadoFE(idPtoVta))
        return 0;
    const bool exportacion = servicio == TServicioFE::Wsfexv1;
    ComPtr<I> o = CrearObjetoFE<I>(clsid, iid);
    if (!o || !LoginFE(o.get(), servicio, exportacion))
        return 0;
    double ultimo = 0;
    VariantBool ok = VARIANT_FALSE;
    HRESULT hr;
    // The export call has one more output, the date of the last voucher, which is not used here.
    // An ordinary if would not compile, because each interface accepts only its own argument list.
    if constexpr (std::is_same_v<I, Iwsfexv1>) {
        QString fecha;
        hr = o->RecuperaLastCMP(nroPtoVta, GetTipoAFIPComprobante(tipo), &ultimo, &fecha, &ok);
    } else {
        hr = o->RecuperaLastCMP(nroPtoVta, GetTipoAFIPComprobante(tipo), &ultimo, &ok);
    }
    if (failed(hr)) {
        AvisarFE(QStringLiteral("Error en metodo RecuperaLastCMP"), exportacion);
        return 0;
    }
    if (!ok) {
        AvisarFE(ErrorDescFE(o.get()), exportacion);
        return 0;
    }
    if (logrado)
        *logrado = true;
    return qint32(ultimo);
}

} // namespace

namespace detallefe {

// Works on the voucher already loaded in the data module; neither loading it nor resolving the
// certificate happens here, so the caller must have done both. The order is log-in, lock, last
// number, recovery of an earlier attempt, storing the new number, sending, and saving the code.
bool AutorizarComprobanteFEX()
{
    const platform::Query &c = *DtModWsFE()->MyQCompCalc;
    // The keys are copied by value at the start, so the later steps do not depend on the reference
    // c.
    const qint32 id = qint32(EnteroCampo(c, "Id_Comp"));
    const qint64 idPtoVta = EnteroCampo(c, "Id_PtoVta");
    const quint8 tipo = quint8(EnteroCampo(c, "Tipo"));
    const int tipoAFIP = GetTipoAFIPComprobante(tipo);
    const qint32 ptoVta = NumeroPtoVta(TextoCampo(c, "NroPtoVta"));
    ComPtr<Iwsfexv1> fex = CrearObjetoFE<Iwsfexv1>(CLSID_wsfexv1, IID_Iwsfexv1);
    if (!fex || !LoginFE(fex.get(), TServicioFE::Wsfexv1, true))
        return false;
    // Declared after the log-in, so the lock is not held during it, and alive until the method
    // returns, so asking the last number, sending and saving lie within its scope. Without it two
    // workstations could both read 41 and both send 42.
    TBloqueoFE bloqueo(idPtoVta, tipoAFIP);
    if (!ListoParaEnviar(bloqueo, id))
        return false;
    // The query is fetched again after ListoParaEnviar, and the request is built from this
    // reference instead of c.
    const platform::Query &calc = *DtModWsFE()->MyQCompCalc;
    double ultimo = 0;
    QString fechaUltimo;
    VariantBool ok = VARIANT_FALSE;
    if (failed(fex->RecuperaLastCMP(ptoVta, tipoAFIP, &ultimo, &fechaUltimo, &ok))) {
        AvisarFE(QStringLiteral("Error en metodo RecuperaLastCMP"), true);
        return false;
    }
    if (!ok) {
        AvisarFE(ErrorDescFE(fex.get()), true);
        return false;
    }
    const qint64 enviado = NroEnviado();
    // With 42 sent earlier and 41 as the agency's last, 42 was never authorised and can be sent
    // again without a query. With 42 or more as the last, number 42 exists there and must be
    // checked first. Zero means that no number was sent before.
    if (enviado > 0 && qint64(ultimo) >= enviado) {
        bool recuperado = false;
        if (!RecuperarFEX(fex.get(), id, idPtoVta, tipo, tipoAFIP, ptoVta, enviado, recuperado))
            return false;
        if (recuperado)
            return true;
    }
    // Computed from the answer obtained under the lock: after 41 comes 42, and a series without
    // vouchers starts at 1.
    const qint64 nro = qint64(ultimo) + 1;
    // The number must be stored before Autorizar, since after a lost answer it is the only trace
    // of what to ask for. If storing fails, the short circuit keeps the request from being built.
    // If building fails, the stored number does no harm: the next attempt compares it with the
    // agency's last one.
    if (!FijarNroEnviado(id, nro) || !AgregarFactura(fex.get(), calc, tipo, tipoAFIP, ptoVta, nro))
        return false;
    const auto hr = fex->Autorizar(&ok);
    // Tested ahead of the general failure because the agency may have authorised the voucher.
    // Nothing is undone here: the stored number leads the next attempt into RecuperarFEX.
    if (hr == TRIBUTEL_E_RESULTADO_DESCONOCIDO) {
        AvisarFE(QStringLiteral("No se recibió la respuesta de AFIP al autorizar el comprobante "
                                "con el número %1. Queda pendiente: al volver a autorizarlo se "
                                "consultará a AFIP si ya lo autorizó, sin enviarlo otra vez.")
                     .arg(nro),
            true);
        return false;
    }
    if (failed(hr)) {
        AvisarFE(QStringLiteral("Error en metodo Autorizar"), true);
        return false;
    }
    // The call itself worked but was refused. The raw answer goes to the log before the user sees
    // the short description.
    if (!ok) {
        RegistrarRespuesta(fex.get());
        AvisarFE(ErrorDescFE(fex.get()), true);
        return false;
    }
    QString cae, vto, resultado, reproceso;
    VariantBool hay = VARIANT_FALSE;
    const auto hrRespuesta = fex->AutorizarRespuesta(&cae, &vto, &resultado, &reproceso, &hay);
    if (failed(hrRespuesta) || !hay) {
        RegistrarRespuesta(fex.get());
        AvisarFE(failed(hrRespuesta) ? QStringLiteral("Error en metodo AutorizarRespuesta")
                                     : ErrorDescFE(fex.get()),
            true);
        return false;
    }
    // Only the result A leads to saving; with any other the agency's observations are shown and
    // the voucher stays without a code.
    if (resultado != QLatin1String("A")) {
        QString obs;
        fex->AutorizarRespuestaObs(&obs);
        AvisarFE(obs, true);
        return false;
    }
    // Logged before saving, so the agency's answer is on record even if the database write fails.
    RegistrarRespuesta(fex.get());
    return GuardarAutorizacion(id, CodigoAGuardar(cae), vto, nro);
}

} // namespace detallefe

qint32 RecuperarUltimoNroFE(qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, bool *ok)
{
    TLiberarDtModWsFE liberar;
    // The interface type, its two identifiers and the service value belong together and must be
    // changed together.
    return UltimoNro<Iwsfev1>(
        idPtoVta, nroPtoVta, tipo, CLSID_wsfev1, IID_Iwsfev1, TServicioFE::Wsfev1, ok);
}

qint32 RecuperarUltimoNroFEX(qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, bool *ok)
{
    TLiberarDtModWsFE liberar;
    return UltimoNro<Iwsfexv1>(
        idPtoVta, nroPtoVta, tipo, CLSID_wsfexv1, IID_Iwsfexv1, TServicioFE::Wsfexv1, ok);
}

void MostrarProximoNroFE(quint8 tipo, const QString &nroPtoVta, qint32 ultimo)
{
    // A last number of 41 is shown as 00000042. A 0 is shown as number 1, so the caller should
    // first check the ok flag of the query that produced it.
    MsjInformacion(QStringLiteral("Proxima ") + GetNombreComprobante(tipo)
        + QStringLiteral(" electrónica : ")
        + FormatearNroComprobante(nroPtoVta.toInt(), ultimo + 1));
}

namespace {

// Logs in to the domestic service and asks for one number; the answer object when the agency
// answered, null after the box.
ComPtr<ICmpConsultarRespuesta> ConsultarNumero(
    qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, qint32 numero, QString &cae, QString &vto)
{
    // Only reads from the agency: no lock is taken and nothing is stored. The outputs cae and vto
    // count only when the returned object is not null.
    if (!VerificarCertificadoFE(idPtoVta))
        return {};
    ComPtr<Iwsfev1> fe = CrearObjetoFE<Iwsfev1>(CLSID_wsfev1, IID_Iwsfev1);
    if (!fe || !LoginFE(fe.get(), TServicioFE::Wsfev1, false))
        return {};
    VariantBool ok = VARIANT_FALSE;
    if (failed(fe->CmpConsultar(
            GetTipoAFIPComprobante(tipo), nroPtoVta, double(numero), &cae, &vto, &ok))) {
        AvisarFE(QStringLiteral("Error en metodo CmpConsultar"));
        return {};
    }
    if (!ok) {
        AvisarFE(ErrorDescFE(fe.get()));
        return {};
    }
    ComPtr<ICmpConsultarRespuesta> r;
    if (failed(fe->get_CmpConsultarRespuesta(r.out())))
        return {};
    return r;
}

} // namespace

bool ConsultarCAEFE(qint64 idPtoVta, qint16 nroPtoVta, quint8 tipo, qint32 numero, QString &cae,
    TDateTime &vencimiento)
{
    QString vto;
    // Both outputs are reset so that values from an earlier call cannot survive a failure.
    cae.clear();
    vencimiento = 0;
    if (!ConsultarNumero(idPtoVta, nroPtoVta, tipo, numero, cae, vto))
        return false;
    const QDate fecha = QDate::fromString(vto.trimmed(), QStringLiteral("yyyyMMdd"));
    // A code with an unreadable due date also gives false, and then cae may already be filled, so
    // callers must go by the return value. A due date of 20240315 becomes 15 March 2024.
    if (cae.isEmpty() || !fecha.isValid())
        return false;
    vencimiento = QDateAFecha(fecha);
    return true;
}

bool AsignarNroYCAEFE(qint32 idComprobante, qint32 numero)
{
    TLiberarDtModWsFE liberar;
    if (!CargarComprobanteWsFE(idComprobante))
        return false;
    const platform::Query &c = *DtModWsFE()->MyQCompCalc;
    // A voucher that already has its code is refused before the agency is asked, so the stored
    // code is not replaced.
    if (c.fieldByName(QStringLiteral("Autorizado")).asBoolean()) {
        AvisarFE(QStringLiteral("El comprobante ya está autorizado (CAE : %1).")
                     .arg(TextoCampo(c, "CAIE")));
        return false;
    }
    const qint64 idPtoVta = EnteroCampo(c, "Id_PtoVta");
    const quint8 tipo = quint8(EnteroCampo(c, "Tipo"));
    const qint32 ptoVta = NumeroPtoVta(TextoCampo(c, "NroPtoVta"));
    QString cae, vto;
    ComPtr<ICmpConsultarRespuesta> r
        = ConsultarNumero(idPtoVta, qint16(ptoVta), tipo, numero, cae, vto);
    if (!r)
        return false;
    if (cae.isEmpty() || vto.isEmpty()) {
        MsjInformacion(QStringLiteral("Comprobante no autorizado"));
        return false;
    }
    // Only this voucher's own answer: type, date, total and document.
    std::int32_t tipoAg = 0, docTipo = 0;
    double docNro = 0, total = 0;
    QString fecha;
    r->get_CbteTipo(&tipoAg);
    r->get_DocTipo(&docTipo);
    r->get_DocNro(&docNro);
    r->get_ImpTotal(&total);
    r->get_CbteFch(&fecha);
    // Put into the agency's yyyyMMdd form so that the dates can be compared as plain text.
    const QString nuestraFecha = c.fieldByName(QStringLiteral("FECHA_y_Hora"))
                                     .asDateTime()
                                     .date()
                                     .toString(QStringLiteral("yyyyMMdd"));
    bool ok = false;
    const TImporte nuestroTotal = ImporteCampo(c.fieldByName(QStringLiteral("TotalFinal")));
    qint64 nuestroDoc = SoloNumeros(TextoCampo(c, "CUIT")).toLongLong(&ok);
    // The expected document is 0 when the customer has no usable digits, or when CodCondIVA is 1
    // and the total is at most 1000. For that condition a total of 1000.00 expects 0, and 1000.01
    // expects the customer's own number.
    if (!ok || (EnteroCampo(c, "CodCondIVA") == 1 && nuestroTotal <= TImporte(1000)))
        nuestroDoc = 0;
    const bool mismoDoc = qint64(docNro) == nuestroDoc;
    // One difference is enough to reject the number, because saving it would give this voucher a
    // code that was granted to another.
    if (tipoAg != GetTipoAFIPComprobante(tipo) || fecha != nuestraFecha || !mismoDoc
        || !MismoImporte(total, nuestroTotal)) {
        AvisarFE(QStringLiteral("El comprobante número %1 autorizado por AFIP no corresponde al "
                                "comprobante seleccionado (tipo, fecha, total o documento "
                                "distintos). No se grabó nada.")
                     .arg(numero));
        return false;
    }
    // The agency's data can match and the number still be taken here, for instance by a second
    // voucher with the same customer, date and total, so the stored vouchers are checked as well.
    if (OtroComprobanteConNumero(idComprobante, idPtoVta, tipo, numero)) {
        AvisarFE(QStringLiteral("Otro comprobante ya tiene el número %1. No se grabó nada.")
                     .arg(numero));
        return false;
    }
    // The only write of the routine, reached after all checks have passed.
    return GuardarAutorizacion(idComprobante, cae, vto, numero);
}

namespace {

using IRespuesta = ICmpConsultarRespuesta;
using TGetterRespuesta = std::variant<HRESULT (IRespuesta::*)(std::int32_t *),
    HRESULT (IRespuesta::*)(double *), HRESULT (IRespuesta::*)(QString *)>;

// The columns of a queried voucher and the getter of each, in the order they are stored.
const std::pair<const char *, TGetterRespuesta> kCamposRespuesta[] = {
    { "Concepto", &IRespuesta::get_Concepto },
    { "DocTipo", &IRespuesta::get_DocTipo },
    { "DocNro", &IRespuesta::get_DocNro },
    { "CbteDesde", &IRespuesta::get_CbteDesde },
    { "CbteHasta", &IRespuesta::get_CbteHasta },
    { "CbteFch", &IRespuesta::get_CbteFch },
    { "ImpTotal", &IRespuesta::get_ImpTotal },
    { "ImpTotConc", &IRespuesta::get_ImpTotConc },
    { "ImpNeto", &IRespuesta::get_ImpNeto },
    { "ImpOpEx", &IRespuesta::get_ImpOpEx },
    { "ImpTrib", &IRespuesta::get_ImpTrib },
    { "ImpIVA", &IRespuesta::get_ImpIVA },
    { "FchServDesde", &IRespuesta::get_FchServDesde },
    { "FchServHasta", &IRespuesta::get_FchServHasta },
    { "FchVtoPago", &IRespuesta::get_FchVtoPago },
    { "MonId", &IRespuesta::get_MonId },
    { "MonCotiz", &IRespuesta::get_MonCotiz },
    { "Resultado", &IRespuesta::get_Resultado },
    { "CodAutorizacion", &IRespuesta::get_CodAutorizacion },
    { "EmisionTipo", &IRespuesta::get_EmisionTipo },
    { "FchVto", &IRespuesta::get_FchVto },
    { "FchProceso", &IRespuesta::get_FchProceso },
    { "PtoVta", &IRespuesta::get_PtoVta },
    { "CbteTipo", &IRespuesta::get_CbteTipo },
};

QVariantMap Campos(IRespuesta *r)
{
    QVariantMap m;
    // The generic lambda is compiled once for each getter form in the variant: integer, double and
    // text. A new column of one of these forms needs only a table row; another output type also
    // needs a new alternative in TGetterRespuesta.
    for (const auto &campo : kCamposRespuesta)
        std::visit(
            [&](auto get) { m.insert(QString::fromLatin1(campo.first), PropiedadCOM(r, get)); },
            campo.second);
    return m;
}

} // namespace

const QStringList &CamposConsultaFE()
{
    // Built once, on the first call, from the same table as Campos, so names and values cannot
    // drift apart. A QVariantMap is sorted by key, so code that needs the table's order must walk
    // this list.
    static const QStringList campos = [] {
        QStringList c;
        for (const auto &campo : kCamposRespuesta)
            c << QString::fromLatin1(campo.first);
        return c;
    }();
    return campos;
}

// The type is already the agency's code and goes to the service as it is, unlike the routines
// above, which take the program's own type and translate it.
bool ConsultarRangoFE(qint64 idPtoVta, qint32 nroPtoVta, int tipoAFIP, qint32 desde, qint32 hasta,
    const std::function<void(const TRespuestaConsultaFE &)> &fila)
{
    if (!VerificarCertificadoFE(idPtoVta))
        return false;
    ComPtr<Iwsfev1> fe = CrearObjetoFE<Iwsfev1>(CLSID_wsfev1, IID_Iwsfev1);
    if (!fe || !LoginFE(fe.get(), TServicioFE::Wsfev1, false))
        return false;
    // Both ends are included: from 5 to 7 asks for 5, 6 and 7. One log-in serves the whole range.
    for (qint32 n = desde; n <= hasta; ++n) {
        QString cae, vto;
        VariantBool ok = VARIANT_FALSE;
        if (failed(fe->CmpConsultar(tipoAFIP, nroPtoVta, double(n), &cae, &vto, &ok))) {
            MsjMostrar(QStringLiteral("Error en metodo CmpConsultar"));
            break;
        }
        if (!ok) {
            MsjMostrar(ErrorDescFE(fe.get()));
            // Leaves the loop but still returns true, so a caller that must know whether the range
            // was completed has to count the rows it received.
            break;
        }
        ComPtr<ICmpConsultarRespuesta> r;
        if (failed(fe->get_CmpConsultarRespuesta(r.out())) || !r)
            break;
        TRespuestaConsultaFE respuesta;
        respuesta.campos = Campos(r.get());
        // Read before the next CmpConsultar, so that the XML belongs to the same number as the
        // fields.
        fe->get_XMLResponse(&respuesta.xml);
        // Called at once, in ascending order of number. The answer is a local object that ends
        // with this pass, so the callback must copy whatever it wants to keep.
        fila(respuesta);
    }
    return true;
}
