// The voucher fill's lines (one print row per line, rows of its vehicles after it, its lot and
// batch), totals and perceptions.
#include "printing/llenadocomprobante.h"

#include "articles/busquedasarticulos.h"
#include "foundation/importesreglas.h"
#include "foundation/kzfechas.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/parametrossql.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/kzforms.h"
#include "printing/variablesformulario.h"
#include "vouchers/dtmodcomprobantesdetalle.h"

#include <QDate>

namespace {

// Passes row 0, for a variable that has one value per voucher; the line variables go through
// setRenglon with rows from 1.
void set(const char *nombre, const QVariant &valor, quint8 decimales = 2)
{
    SetVariableFormulario(QString::fromLatin1(nombre), 0, valor, decimales);
}

void setImporte(const char *nombre, const TImporte &valor, quint8 decimales)
{
    SetImporteVariable(QString::fromLatin1(nombre), 0, valor, decimales);
}

// The lot or batch: padded on the left to 8 (a longer one cut to 8), then "-mm/yy" of its expiry.
QString textoLote(const QString &lote, TDateTime vence)
{
    // Without a lot number nothing prints, not even an expiry date that came with it.
    if (lote.isEmpty())
        return {};
    // A12 expiring in March 2025 gives five fill characters, then "A12-03/25". The result is at
    // most 8 + 1 + 5 = 14 characters, which fits the 16 columns of a16.
    QString t = RellenarIzquierda(lote.left(8), 8);
    if (!EsFechaVacia(vence))
        t += QLatin1Char('-') + FechaAQDate(vence).toString(QStringLiteral("MM/yy"));
    return t;
}

// Fixes a text to exactly 16 columns, so that the batch starts in the same column whatever the
// length of the lot before it. An empty lot still takes its 16 columns.
QString a16(const QString &t)
{
    return RellenarDerecha(t.left(16), 16);
}

// "Despacho - aduana - origen", the parts that are there.
QString despachoCompleto(const QString &despacho, const QString &aduana, const QString &origen)
{
    // Blank parts are skipped before joining, so no separator is left hanging: "123", "" and
    // "CHINA" give "123 - CHINA".
    QStringList partes;
    for (const QString &p : { despacho, aduana, origen })
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    return partes.join(QStringLiteral(" - "));
}

// existe is set from the lookup and lets the caller tell a vehicle that was not found from one
// whose data are blank. Chassis and colour are padded to fixed widths, but the engine number is
// not, so the parts after it shift with its length.
QString datosVehiculo(qint64 idVehiculo, bool &existe)
{
    QString motor, despacho, chasis, patente, modelo, color;
    existe = GetDatosVehiculo(idVehiculo, motor, despacho, chasis, patente, modelo, color);
    if (!existe)
        return {};
    QString t = QStringLiteral("NRO.CHASIS : ") + RellenarDerecha(chasis, 20)
        + QStringLiteral(" | NRO.MOTOR : ") + motor;
    if (!despacho.isEmpty())
        t += QStringLiteral(" | Dpcho: ") + despacho;
    return t + QStringLiteral(" | COLOR : ") + RellenarDerecha(color, 15);
}

// The order of Id_VehiculoComp becomes the order of the vehicles' print rows, since
// LlenarRenglonCalculo numbers them as they come in this list.
QList<qint64> vehiculosRenglon(qint64 idCompDetalle)
{
    QList<qint64> ids;
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_Vehiculo FROM VehiculosComprobantes"),
                           QStringLiteral("WHERE (Id_CompDetalle = :id)"),
                           QStringLiteral("ORDER BY Id_VehiculoComp") },
        QStringLiteral("id"), idCompDetalle);
    for (q->first(); !q->eof(); q->next())
        ids << q->field(0).asInteger();
    return ids;
}

// Rows past the last one are read but not stored (and a row number never wraps round).
bool filaValida(int r)
{
    return r >= 1 && r <= CantidadValoresVariable;
}

void setRenglon(const char *nombre, int r, const QVariant &valor, quint8 decimales)
{
    // The check has to come before the cast: row 257 narrowed to quint8 would be 1 and would
    // overwrite the first line.
    if (filaValida(r))
        SetVariableFormulario(QString::fromLatin1(nombre), quint8(r), valor, decimales);
}

void setImporteRenglon(const char *nombre, int r, const TImporte &valor, quint8 decimales)
{
    if (filaValida(r))
        SetImporteVariable(QString::fromLatin1(nombre), quint8(r), valor, decimales);
}

} // namespace

// Reads the current record without moving the dataset; the caller does the stepping. A line at row
// 5 with two vehicles fills rows 5, 6 and 7 and returns 8. The count goes on past the last row
// variable, where the setters store nothing.
int LlenarRenglonCalculo(
    const platform::Dataset &q, int r, const TDecimalesComprobante &d, bool lotesYVehiculos)
{
    // A layout without a description length (none loaded) leaves descriptions whole.
    const int largo = FormularioFrm.LargoDescripcion;
    const auto cortar = [largo](const QString &t) { return largo > 0 ? t.left(largo) : t; };
    const quint8 p = d.Precios;
    const TImporte sinDesc = ImporteCampo(q, "TotalSDescFRM");
    const TImporte porcDesc = ImporteCampo(q, "PorcDescuento");
    const TImporte finalUnit = ImporteCampo(q, "TotalImpuestoIncluidoFinal");
    setRenglon("CodigoArticuloRn", r, TextoCampo(q, "CodigoArticulo"), p);
    setRenglon("CodigoExtArticuloRn", r, TextoCampo(q, "CodigoExtensoArticulo"), p);
    setRenglon("CodArtProveedorRn", r, TextoCampo(q, "CodigoArticuloProveedor"), p);
    setImporteRenglon("CantidadRn", r, ImporteCampo(q, "CantTotal"), d.Unidades);
    setImporteRenglon("PiezasRn", r, ImporteCampo(q, "Piezas"), d.Piezas);
    setImporteRenglon("PaquetesRn", r, ImporteCampo(q, "Paquetes"), d.Piezas);
    setRenglon("UnidadRn", r, TextoCampo(q, "Unidades").trimmed(), p);
    setRenglon("DescripcionRn", r, cortar(TextoCampo(q, "Descripcion")), p);
    // This is the discount on one unit, not on the line: its base is the same amount that prints
    // as ImporteUnitSinDescRn. A base of 200 at 10 percent gives 20.
    setImporteRenglon(
        "ImpDescuentoRn", r, sinDesc.Porcentaje(porcDesc, TModoRedondeo::MitadAlejandoseDeCero), p);
    setImporteRenglon("PorcDescuentoRn", r, porcDesc, p);
    setImporteRenglon("ImporteUnitSinDescRn", r, sinDesc, p);
    setImporteRenglon("ImporteUnitRn", r, ImporteCampo(q, "TotalCDescFRM"), p);
    setImporteRenglon("ImporteUnitFinalRn", r, finalUnit, p);
    setImporteRenglon("PorcIVARn", r, ImporteCampo(q, "PorcAlicuotaIVA"), p);
    setImporteRenglon("ImporteTotalRn", r, ImporteCampo(q, "TotalxCantCDescFRM"), p);
    // Computed here rather than read from a column: 3 units at a final 12.10 give 36.30. The
    // multiplier is the Cantidad column, not the CantTotal that CantidadRn prints.
    setImporteRenglon("ImporteTotalFinalRn", r,
        ImporteCampo(q, "Cantidad").Por(finalUnit, TModoRedondeo::MitadAlejandoseDeCero), p);
    setRenglon("ConceptoRn", r, cortar(TextoCampo(q, "Concepto")), p);
    const QString despacho = TextoCampo(q, "DESPACHO");
    const QString aduana = TextoCampo(q, "ADUANA").trimmed();
    const QString origen = TextoCampo(q, "ORIGEN");
    setRenglon("NroDespachoRn", r, despacho, p);
    setRenglon("AduanaDelDespachoRn", r, aduana, p);
    setRenglon("OrigenDespachoRn", r, origen, p);
    setRenglon("DespachoCompletoRn", r, despachoCompleto(despacho, aduana, origen), p);
    setRenglon("MarcaArticuloRn", r, TextoCampo(q, "Marca"), p);
    setRenglon("ObservacionRn", r, TextoCampo(q, "Observacion"), p);
    // Both are blanked before the early return below, so a line without a lot, or a caller that
    // asks for neither, cannot show a value left in this row.
    setRenglon("DatosVehiculoRn", r, QString(), p);
    setRenglon("DatosLotesRn", r, QString(), p);
    if (!lotesYVehiculos)
        return r + 1;

    const auto idDetalle = qint32(q.fieldByName(QStringLiteral("Id_CompDetalle")).asInteger());
    qint64 idLote = 0;
    QString lote, partida;
    TDateTime vtoLote = 0, vtoPartida = 0;
    // Lot and batch share one variable as two 16-column halves, the lot in columns 1 to 16 and the
    // batch in 17 to 32.
    if (GetLotesRenglon(idDetalle, idLote, lote, vtoLote, partida, vtoPartida))
        setRenglon("DatosLotesRn", r,
            a16(textoLote(lote, vtoLote)) + a16(textoLote(partida, vtoPartida)), p);

    // The count is asked first, so the query for the list runs only for lines that have vehicles.
    if (GetVehiculosRenglon(idDetalle) > 0) {
        for (const qint64 idVehiculo : vehiculosRenglon(idDetalle)) {
            bool existe = false;
            const QString datos = datosVehiculo(idVehiculo, existe);
            // r advances only after this test, so a vehicle that is not found leaves no blank row.
            if (!existe)
                continue;
            ++r;
            // A vehicle's row gets DatosVehiculoRn and nothing else, so its other variables are
            // cleared first.
            if (filaValida(r))
                LimpiarRenglonFormulario(quint8(r));
            setRenglon("DatosVehiculoRn", r, datos, p);
        }
    }
    return r + 1;
}

void LlenarVariablesRenglones(const TDecimalesComprobante &d)
{
    platform::Dataset &q = *DtModComprobantesImpGral->MyQCompDetCalc;
    // The row number is carried from line to line instead of following the record number: if the
    // first line has two vehicles, the second line prints on row 4.
    int r = 1;
    for (q.first(); !q.eof(); q.next())
        r = LlenarRenglonCalculo(q, r, d, true);
}

void LlenarVariablesTotales(const TDecimalesComprobante &d)
{
    const platform::Dataset &c = *DtModComprobantesImpGral->MyQCompCalc;
    const quint8 a = d.Importes;
    const TImporte total = ImporteCampo(c, "TotalFinal");
    setImporte("SubtotalComprobante", ImporteCampo(c, "SubTotal1FRM"), a);
    setImporte("SubtotalConDesc", ImporteCampo(c, "SubTotal2FRM"), a);
    setImporte("SubtotalSinImpuesto", ImporteCampo(c, "Subtotal3FRM"), a);
    set("Descuentos", TextoCampo(c, "PorcDescuento"));
    setImporte("ImpDescuento", ImporteCampo(c, "ImporteDescuentoFRM"), a);
    setImporte("ImporteIVATotal", ImporteCampo(c, "ImporteIVAFRM"), a);
    // The two rates are constants tied to the columns read just below: 10.5 goes with ImporteIVA4
    // and 21 with ImporteIVA5. Change a rate and its column together.
    setImporte("PorcentajeIVA1", TImporte::DesdeTexto(QStringLiteral("10.5")), a);
    setImporte("PorcentajeIVA2", TImporte(21), a);
    setImporte("ImporteIVA1", ImporteCampo(c, "ImporteIVA4"), a);
    setImporte("ImporteIVA2", ImporteCampo(c, "ImporteIVA5"), a);
    setImporte("PorcentajeImpuesto", ImporteCampo(c, "ImporteImpInternoPorc"), a);
    setImporte("ImporteImpuesto", ImporteCampo(c, "ImporteImpInternoTotalFinal"), a);
    setImporte("TotalComprobante", total, a);
    QString letras1, letras2;
    // The total is truncated, not rounded, to agree with SetImporteVariable, which also cuts the
    // printed figure: 100.999 is spelled out as 100.99.
    NumeroALetras(importes::TruncarDecimales(2, total).ADoubleAproximado(), letras1, letras2);
    set("ImporteEnLetras1", letras1);
    set("ImporteEnLetras2", letras2);
    setImporte("ValorMercaRemitida", ImporteCampo(c, "NetoTotalFinal"), a);
    setImporte("SubtotalGravado", ImporteCampo(c, "NetoGravadoFinal"), a);
    setImporte("SubtotalNoGravado", ImporteCampo(c, "NetoNoGravadoFinal"), a);
    setImporte("ValorRetIngresosBrutos", ImporteCampo(c, "ImportePercepcionesTotal"), a);
    setImporte("TotalPesoComprobante", ImporteCampo(c, "Peso"), a);
    setImporte("CantidadArticuloComp", ImporteCampo(c, "CantArticulos"), d.Unidades);
    setImporte("CantidadPiezasComp", ImporteCampo(c, "Piezas"), d.Piezas);
    // Cash and change are money: two decimals.
    const TImporte efectivo = ImporteCampo(c, "EfectivoRecibido");
    // Cash of 1000 against a total of 850.50 gives 149.50. When the cash is less than the total,
    // as when none was recorded for a sale, the negative difference prints as zero.
    const TImporte vuelto = efectivo - total;
    setImporte("EfectivoRecibido", efectivo, a);
    setImporte("Vuelto", vuelto.EsNegativo() ? TImporte() : vuelto, a);
}

void LlenarVariablesPercepciones(const TDecimalesComprobante &)
{
    platform::Dataset &q = *DtModComprobantesImpGral->MyQCompCalcOTributos;
    const QString mascara = QStringLiteral("#,##0.00");
    // Rounds on the exact amount before converting to double, so the conversion only feeds the
    // mask and does not decide the last cent.
    const auto formato = [&](const TImporte &v) {
        return FormatearNumero(
            mascara, v.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero).ADoubleAproximado());
    };
    int n = 1;
    // n counts records, not printed perceptions: amounts of 50, 0 and 30 fill TotalPercepcion1 and
    // TotalPercepcion3 and leave number 2 as it was cleared.
    for (q.first(); !q.eof(); q.next(), ++n) {
        const TImporte monto = ImporteCampo(q, "Importe");
        if (monto.EsCero())
            continue;
        const TImporte porc = ImporteCampo(q, "Porc");
        SetVariableFormulario(QStringLiteral("TotalPercepcion") + QString::number(n), 0,
            TextoCampo(q, "Concepto") + QLatin1Char(' ') + formato(porc) + QStringLiteral("% : ")
                + formato(monto));
        // The bare percentage is stored as text in full, while the sentence above shows it rounded
        // to two decimals.
        SetVariableFormulario(
            QStringLiteral("PorcPercepcion") + QString::number(n), 0, porc.toString(), 2);
    }
}
