/*
 * Prints stock movements and box labels from the shared form variables, and fills row variables
 * from a dataset while counting the rows that do not fit. A movement fills the issuer and its own
 * header, finds the voucher it applies to, copies that voucher's stored lines into the row
 * variables and prints once. The labels instead reuse row 1 for each companion line and print
 * inside the loop. As the variables are global, each print clears them first, fills them next and
 * calls the print service last.
 */
#include "printing/movimientostock.h"

#include "foundation/dtmod.h"
#include "foundation/kzfechas.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/afectaciones.h"
#include "vouchers/dtmodcomprobantesdetalle.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <memory>

void AvisarRenglonesOmitidos(int renglones)
{
    // The second arg replaces both %2 marks, since QString::arg fills each occurrence of the
    // lowest number left.
    MsjInformacion(QStringLiteral("El comprobante tiene %1 renglones y la impresión admite %2: "
                                  "los renglones que siguen al %2 no se imprimen.")
                       .arg(renglones)
                       .arg(CantidadValoresVariable));
}

void LlenarRenglonesAvisando(platform::Dataset &q,
    const std::function<void(const platform::Dataset &fila, quint8 renglon)> &porFila)
{
    // r goes on counting past the limit so that the message can give the real number of rows; only
    // rows within the limit are narrowed to quint8. The message comes after the last row is read,
    // before the caller prints.
    int r = 0;
    for (q.first(); !q.eof(); q.next())
        if (++r <= CantidadValoresVariable)
            porFila(q, quint8(r));
    if (r > CantidadValoresVariable)
        AvisarRenglonesOmitidos(r);
}

namespace {

void set(const char *nombre, const QVariant &valor)
{
    SetVariableFormulario(QString::fromLatin1(nombre), 0, valor, 2);
}

// There is no range check here: the row must already be valid, as it is when it comes from
// LlenarRenglonesAvisando.
void setRenglon(const char *nombre, int r, const QVariant &valor, quint8 decimales)
{
    SetVariableFormulario(QString::fromLatin1(nombre), quint8(r), valor, decimales);
}

} // namespace

void ImprimirMovimientoStock(const TRComprobante &mov, bool, QString &archivoPDF)
{
    archivoPDF.clear();
    const TDecimalesComprobante d = GetDecimalesComprobante();
    LimpiarVariablesFormulario();
    LlenarVariablesEmisor();
    const QString nombre = GetNombreComprobante(mov.TipoComprobante);
    const QString nroLegal = FormatearNroLegal(mov.NroPtoVta, mov.NroComprobante);
    set("FechaComprobante", FechaAQDate(mov.Fecha));
    set("NombreYNroCompleto", nombre + QLatin1Char(' ') + nroLegal);
    set("NroCompYNroPtoVta", nroLegal);
    set("NombreComprobante", nombre);
    set("ConceptoComprobante", mov.Concepto);
    set("HoraComprobante", FechaAQTime(mov.Hora));
    set("UsuarioComprobante", mov.Usuario);

    auto afectados = std::make_unique<TARComprobantes>();
    // An id of 0 in the first entry counts as no voucher. The return leaves the header variables
    // filled but prints nothing.
    if (!CargarComprobantesAfectados(mov.IdComprobante, *afectados)
        || (*afectados)[0].IdComprobante == 0)
        return;
    // Only the first voucher in the list is used; its id gives both the total quantity and the
    // lines.
    const qint32 idMovido = (*afectados)[0].IdComprobante;
    SetImporteVariable(
        QStringLiteral("CantidadArticuloComp"), 0, GetCantidadTotalComprobante(idMovido), 2);

    // Id_Venta breaks ties, so lines that share a NroDeRenglon keep a steady order between prints.
    auto q = LeerDtMod({ QStringLiteral("SELECT CodigoArticulo, CodigoArticuloExtenso, "
                                        "CodigoProveedor, Cantidad, Piezas, "
                                        "DescripcionArticulo FROM Ventas"),
                           QStringLiteral("WHERE (Id_Comprobante = :id)"),
                           QStringLiteral("ORDER BY NroDeRenglon, Id_Venta") },
        QStringLiteral("id"), idMovido);
    LlenarRenglonesAvisando(*q, [&d](const platform::Dataset &fila, quint8 r) {
        setRenglon("CodigoArticuloRn", r, TextoCampo(fila, "CodigoArticulo"), d.Precios);
        setRenglon("CodigoExtArticuloRn", r, TextoCampo(fila, "CodigoArticuloExtenso"), d.Precios);
        setRenglon("CodArtProveedorRn", r, TextoCampo(fila, "CodigoProveedor"), d.Precios);
        SetImporteVariable(
            QStringLiteral("CantidadRn"), r, ImporteCampo(fila, "Cantidad"), d.Unidades);
        SetImporteVariable(QStringLiteral("PiezasRn"), r, ImporteCampo(fila, "Piezas"), d.Precios);
        // The stored lines carry no package count: PaquetesRn stays empty.
        setRenglon("DescripcionRn", r, TextoCampo(fila, "DescripcionArticulo"), d.Precios);
    });

    // Prints with the layout that ArchivoFormulario names at this moment; nothing in this function
    // opens one.
    ServiciosImpresionComprobante().ImprimirFormulario(mov.Concepto, ArchivoFormulario, QString(),
        true, false, false, 0, KZWinReg->WRegGetPrinterIndex(1));
}

void ImprimirEtiquetasCaja(const TRComprobante &comp)
{
    const TDecimalesComprobante d = GetDecimalesComprobante();
    // Only the delivery number the driver set survives the clearing.
    const QString nroRemito = VariableFormularioPorNombre(QStringLiteral("NroRemito"))->Valor(1);
    LimpiarVariablesFormulario();
    SetVariableFormulario(QStringLiteral("NroRemito"), 0, nroRemito.trimmed());

    // A batch run's printer holds for the labels too, without preview.
    const bool corrida = HayCorridaImpresion();
    const quint8 impresora = corrida
        ? AjustesImpresionVigentes(comp.IdPtoVta, comp.TipoComprobante).Impresora
        : GetPrnTipoCmp(comp.IdPtoVta, comp.TipoComprobante);
    const bool previsualizar = !corrida && GetPrnTipoCmpPrev(comp.IdPtoVta, comp.TipoComprobante);
    platform::Dataset &q = *DtModComprobantesImpGral->MyQCompDetCalc;
    for (q.first(); !q.eof(); q.next()) {
        // Row 1 is refilled for each label, so it is cleared to keep the previous line's values
        // off the next one.
        LimpiarRenglonFormulario(1);
        // Passing false keeps lots and vehicles out. Vehicles would take rows 2 and on, which this
        // loop does not clear. The returned row is ignored because each label uses row 1.
        LlenarRenglonCalculo(q, 1, d, false);
        // The call must stay inside the loop, before the next record overwrites row 1: a guide
        // with three lines makes three calls of two copies each.
        ServiciosImpresionComprobante().ImprimirFormulario(QStringLiteral("Etiqueta para caja"),
            ArchivoFormulario, QString(), previsualizar, false, false, 2, impresora);
    }
}
