/*
 * Prints a stored voucher in summary form from the saved copy of its calculation. Control passes
 * from the public function to imprimirResumen, which opens that copy, asks for the number of
 * copies when the settings say so, loads the voucher's variables, sets the summary amounts over
 * them and hands the layout to the print service. The steps share global state: the print data
 * module, the loaded-layout flag with its file name, and the print variables. The layout must
 * therefore be resolved before the call, and it has to be resolved again for the next print.
 */
#include "printing/resumencomprobante.h"

#include "foundation/importe.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/tiposcomprobantes.h"

#include <QFileInfo>
#include <optional>

namespace {

const TImporte kCien = TImporte::DesdeTexto(QStringLiteral("100"));
constexpr auto kModo = TModoRedondeo::MitadAlejandoseDeCero;

// The line amounts of the summary, in local currency with VAT included.
void llenarRenglones(const TImporte &cotizacion, const QString &porcDescuentoComp, quint8 dec)
{
    platform::Dataset &lineas = *DtModComprobantesImpGral->MyQCompDetCalc;
    // An empty text means no voucher discount; a text that cannot be read counts as 0 %, so the
    // line amount is kept.
    const std::optional<TImporte> descuentoComp = porcDescuentoComp.isEmpty()
        ? std::nullopt
        : std::optional(TImporte::ParseUsuario(porcDescuentoComp).value_or(TImporte()));
    int r = 0;
    for (lineas.first(); !lineas.eof(); lineas.next()) {
        // Row variables have 128 slots, so later lines are passed over. The counter is an int and
        // is tested before the cast to quint8, so it cannot wrap round to an early row.
        if (++r > CantidadValoresVariable)
            continue;
        const auto renglon = quint8(r);
        const TImporte sinDesc = ImporteCampo(lineas, "TotalSDescFRM");
        const TImporte porcDesc = ImporteCampo(lineas, "PorcDescuento");
        SetImporteVariable(QStringLiteral("ImpDescuentoRn"), renglon,
            sinDesc.Por(porcDesc, kModo).Entre(kCien, kModo), dec);

        // Example: a total of 1000 with a 10 % voucher discount gives 900; VAT of 210 on a net of
        // 1000 adds 900 x 210 / 1000 = 189, making 1089; for a quantity of 3 the unit is 363; at a
        // rate of 2 the line prints 726 and 2178.
        TImporte t = ImporteCampo(lineas, "TotalxCantCDescFRM");
        if (descuentoComp)
            t = t.Por(kCien - *descuentoComp, kModo).Entre(kCien, kModo);
        // VAT at the line's effective rate; a line without net base adds none.
        const TImporte neto = ImporteCampo(lineas, "ImporteNetoTotalBase");
        if (!neto.EsCero())
            t += t.Por(ImporteCampo(lineas, "ImporteIVABase"), kModo).Entre(neto, kModo);
        const TImporte cantidad = ImporteCampo(lineas, "Cantidad");
        // The unit price is divided out of the total before either is converted; converting the
        // total first would apply the rate twice to the unit. A zero quantity gives a zero unit
        // price and leaves the total alone.
        TImporte unitario = cantidad.EsCero() ? TImporte() : t.Entre(cantidad, kModo);
        unitario = unitario.Por(cotizacion, kModo);
        t = t.Por(cotizacion, kModo);

        SetImporteVariable(QStringLiteral("PorcDescuentoRn"), renglon, porcDesc, dec);
        SetImporteVariable(QStringLiteral("ImporteUnitSinDescRn"), renglon, sinDesc, dec);
        SetImporteVariable(QStringLiteral("ImporteUnitRn"), renglon, unitario, dec);
        SetImporteVariable(QStringLiteral("ImporteUnitFinalRn"), renglon, unitario, dec);
        SetImporteVariable(
            QStringLiteral("PorcIVARn"), renglon, ImporteCampo(lineas, "PorcAlicuotaIVA"), dec);
        SetImporteVariable(QStringLiteral("ImporteTotalRn"), renglon, t, dec);
        SetImporteVariable(QStringLiteral("ImporteTotalFinalRn"), renglon, t, dec);
    }
}

// The layout file without its extension + "_Resumen.frm".
QString archivoResumen(const QString &archivo)
{
    // The extension is recognised in either case and written back in lower case: "factura.FRM"
    // gives "factura_Resumen.frm". A name without it just takes the suffix.
    const QString base = archivo.endsWith(QStringLiteral(".frm"), Qt::CaseInsensitive)
        ? archivo.chopped(4)
        : archivo;
    return UbicarArchivoSinMayusculas(base + QStringLiteral("_Resumen.frm"));
}

void imprimirResumen(const TRComprobante &comp, quint8 orden)
{
    // A voucher without an id, or of a type missing from either set, ends here with no message.
    const quint8 tipo = comp.TipoComprobante;
    if (comp.IdComprobante == 0 || !TiposImprimibles.contiene(tipo)
        || !TiposConCopiaCalculo.contiene(tipo))
        return;
    CrearDtModComprobantesImpGral();
    if (!AbrirCalculoComprobante(comp.IdComprobante, orden)) {
        MsjError(
            QStringLiteral("Imposible imprimir comprobante, no se encuentra copia del cálculo."));
        return;
    }
    if (!FormularioCargado) {
        MsjError(QStringLiteral("No determino el formulario previamente."));
        return;
    }
    const QString nombreTipo = GetNombreComprobante(tipo);
    const QString documento = QStringLiteral("Resumen_") + DocumentoComprobante(comp);

    TServiciosImpresionComprobante &s = ServiciosImpresionComprobante();
    const TAjustesImpresionTipo ajustes = AjustesImpresionVigentes(comp.IdPtoVta, tipo);
    qint32 copias = ajustes.Copias;
    if (PreguntaCantidadCopiasVigente()
        && !s.PreguntarCopias(QStringLiteral("Copias ") + nombreTipo, copias))
        return;

    // Loaded before the summary amounts are set, since loading them afterwards could overwrite
    // those amounts.
    CargarVariablesComprobante();
    const platform::Dataset &calc = *DtModComprobantesImpGral->MyQCompCalc;
    // A voucher in local currency may carry no rate: its amounts stay as they are.
    TImporte cotizacion = ImporteCampo(calc, "CotizacionDivisaComprobante");
    // A zero rate would turn the converted amounts into zero.
    if (cotizacion.EsCero())
        cotizacion = TImporte::DesdeTexto(QStringLiteral("1"));
    llenarRenglones(
        cotizacion, TextoCampo(calc, "PorcDescuento").trimmed(), GetDecimalesComprobante().Precios);
    // The total uses the decimals of amounts, while the lines above use those of prices.
    SetImporteVariable(QStringLiteral("TotalComprobante"), 0,
        ImporteCampo(calc, "TotalFinal").Por(cotizacion, kModo),
        GetDecimalesComprobante().Importes);

    const QString pdf
        = ajustes.PDF ? RutaPDFComprobante(ajustes.CarpetaPDF, nombreTipo, documento) : QString();
    // The copies are bounded before the cast: 300 becomes 255, where a bare cast would give 44.
    s.ImprimirFormulario(documento, archivoResumen(ArchivoFormulario), pdf, ajustes.Previsualizar,
        true, false, quint8(qBound(0, copias, 255)), ajustes.Impresora);
}

} // namespace

void ImprimirResumenComprobante(const TRComprobante &comp, quint8 orden)
{
    try {
        imprimirResumen(comp, orden);
    } catch (const std::exception &e) {
        MsjError(
            QStringLiteral("Imposible Imprimir Comprobante: %1").arg(QString::fromUtf8(e.what())));
    }
    // The early returns of imprimirResumen and the exceptions caught above both arrive here, so
    // the reset is written once.
    FormularioCargado = false;
    ArchivoFormulario.clear();
    LiberarDtModComprobantesImpGral();
}
