/*
 * Ties each dialog hook to the real dialog and reduces its answer to true or false, with the
 * chosen values returned through the references. Callers reach the hooks through one shared
 * object, so a hook replaced there is replaced for all of them.
 */
#include "reports/analisis/dialogosanalisis.h"

#include "articles/pantalla/frmarticuloscodigo.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/frmfloatdlg.h"
#include "reports/filtroscomprobantes.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

bool ok(TModalResult r)
{
    return r == QMessageBox::Ok;
}

} // namespace

TDialogosAnalisis::TDialogosAnalisis()
    : MovimientosAIncluir([](QString &tipos, QString &titulo, QString &ptosVta) {
        return ok(PedirMovimientosAIncluir(tipos, titulo, ptosVta));
    })
    , Rubros([](QString &lista, QString &texto) { return ok(SeleccionarRubros(lista, texto)); })
    , Articulo([](const QString &rubros, TRArticulo &a) {
        return ok(MostrarArticulos(ArtOrdXDescripcion, 2, rubros, {}, true, true, true, a));
    })
    , CodigoArticulo([](const QString &titulo, TRArticulo &a) {
        return ok(IngresarCodigoArticulo(titulo, a));
    })
    , PuntoDeVenta([](quint16 &id) {
        // OK with no point of sale chosen, an id of 0, counts as a cancel.
        return ok(SeleccionarPuntoDeVenta(SetOfByte(), id, GetIdEntidad())) && id != 0;
    })
    , Valor(
          [](const QString &titulo, double &valor) { return ok(PedirValor(titulo, false, valor)); })
    , Impresora([](QString &impresora) {
        QPrinter p;
        // Landscape is only what the dialog starts from: the printer object ends with this
        // function and nothing but its name is handed back.
        p.setPageOrientation(QPageLayout::Landscape);
        QPrintDialog dlg(&p, PropietarioDialogo());
        if (dlg.exec() != QDialog::Accepted)
            return false;
        impresora = p.printerName();
        return true;
    })
{ }

TDialogosAnalisis &DialogosAnalisis()
{
    // Created on the first call and kept until the program ends.
    static TDialogosAnalisis d;
    return d;
}
