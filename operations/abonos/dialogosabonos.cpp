/*
 * Gives each hook of the subscription dialogs the real dialog as its fallback and hands out the
 * one set that the subscription code asks through. Where the real dialog answers with a button
 * code, the hook turns it into true for Ok alone.
 */
#include "operations/abonos/dialogosabonos.h"

#include "articles/pantalla/frmarticulosabm.h"
#include "companies/empresa.h"
#include "companies/frmempresasabm.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmdlgperiodo.h"
#include "foundation/frmvertxt.h"
#include "operations/abonos/frmabonosabm.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/registroscomprobantes.h"

TDialogosAbonos::TDialogosAbonos()
    : EditarAbono(
        [](const QString &titulo, qint32 &idAbono) { ::EditarAbono(titulo, true, idAbono); })
    , SeleccionarEmpresas([](QString &ids) {
        // Ok with no company picked counts as a cancel, so a true answer here comes with a
        // non-empty ids.
        return ::SeleccionarEmpresas(QStringLiteral("Asociar Empresa"), EmpOrdXNombre, true,
                   ClasesEmpresa(QStringLiteral("*")), ids)
            == QMessageBox::Ok
            && !ids.isEmpty();
    })
    , EditarRenglon([](const QString &titulo, quint8 tipoPrecio, TRCompDetalle &renglon) {
        return EditarRenglonComprobante(titulo, tipoPrecio, renglon);
    })
    , MostrarDatosArticulo([](qint64 id) { ::MostrarDatosArticulo(id); })
    , MostrarDatosEmpresa([](qint64 id) { ::MostrarDatosEmpresa(id); })
    , VerFacturas([](const QString &titulo, const QString &ids) {
        // The picker needs a voucher to fill in; it is dropped here because this hook gives
        // nothing back.
        TRComprobante comp;
        SeleccionarComprobante(titulo, ids, comp);
    })
    , PedirPeriodo([](const QString &titulo, QString &periodo, TDateTime &desde, TDateTime &hasta) {
        return ::PedirPeriodo(titulo, periodo, desde, hasta) == QMessageBox::Ok;
    })
    , PedirFecha([](const QString &titulo, TDateTime &fecha) {
        return ::PedirFecha(titulo, fecha) == QMessageBox::Ok;
    })
    , SeleccionarComprobantes([](const QString &titulo, QString &ids) {
        return SeleccionarComprobantesDeLista(titulo, ids) == QMessageBox::Ok;
    })
    , MostrarTexto([](const QString &titulo, const QString &texto) {
        QString t = texto;
        MostrarVerTxt(titulo, t);
    })
{ }

TDialogosAbonos &DialogosAbonos()
{
    // Built with its fallbacks on the first call and kept until the program ends. Callers share it
    // by reference, so a hook replaced through it stays replaced until it is set again.
    static TDialogosAbonos d;
    return d;
}
