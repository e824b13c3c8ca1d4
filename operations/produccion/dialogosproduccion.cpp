/*
 * Supplies the default action behind each production dialog hook, adapting the application's modal
 * dialogs to one shape: the caller's value goes in as the starting point and the answer comes back
 * through the same reference. The pickers for customer order, deposit and company also treat an id
 * of 0 as no choice, and write the caller's id only once a real one has been picked.
 */
#include "operations/produccion/dialogosproduccion.h"

#include "articles/pantalla/frmdepositosabm.h"
#include "companies/dtmodempresas.h"
#include "companies/empresa.h"
#include "companies/frmempresascodigo.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/frmmemodlg.h"
#include "operations/produccion/frmproduccionabm.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/tiposcomprobantes.h"

TDialogosProduccion::TDialogosProduccion()
    : ElegirArticulo([](const QString &titulo, TRCompDetalle &renglon) {
        return EditarRenglonComprobante(titulo, 0, renglon);
    })
    , PedirCantidad([](const QString &titulo, TImporte &cantidad) {
        double valor = cantidad.ADoubleAproximado();
        if (PedirValor(titulo, false, valor) != QMessageBox::Ok)
            return false;
        // The dialog edits a double, so the answer is rounded back into a TImporte; on cancel the
        // caller's quantity keeps its exact value.
        cantidad = TImporte::DesdeDoubleAproximado(valor, TModoRedondeo::MitadAlejandoseDeCero);
        return true;
    })
    , ElegirPedido([](const QString &titulo, qint64 &idPedido) {
        TRComprobante comp;
        if (MostrarComprobantes(titulo, false, false, 0, SetOfTipoComprobante { 6 },
                SetOfEstadoComprobante { 8 }, comp)
                != QMessageBox::Ok
            || comp.IdComprobante == 0)
            return false;
        idPedido = comp.IdComprobante;
        return true;
    })
    , ElegirDeposito([](const QString &titulo, qint64 &idDeposito) {
        int id = int(idDeposito);
        if (MostrarDepositos(titulo, false, id) != QMessageBox::Ok || id == 0)
            return false;
        idDeposito = id;
        return true;
    })
    , ElegirResponsable([](const QString &titulo, qint64 &idEmpresa) {
        // Loading the current company first lets the dialog open on it; with id 0 it starts from
        // an empty record.
        TREmpresa e;
        if (idEmpresa != 0)
            CargarEmpresa(EmpOrdXId, qint32(idEmpresa), e);
        SetOfClasesEmpresas clases;
        clases.incluir('E');
        if (IngresarCodigoEmpresa(titulo, e, false, clases) != QMessageBox::Ok || e.IdEmpresa == 0)
            return false;
        idEmpresa = e.IdEmpresa;
        return true;
    })
    , PedirDescripcion([](const QString &titulo, QString &texto) {
        return PedirLinea(titulo, texto, false) == QMessageBox::Ok;
    })
    , MostrarNota([](const QString &titulo, const QString &texto) {
        QString t = texto;
        PedirNota(titulo, true, t);
    })
    , EditarProduccion([](const QString &titulo, qint64 &idProduccion) {
        return ::EditarProduccion(titulo, idProduccion);
    })
{ }

TDialogosProduccion &DialogosProduccion()
{
    // Built on the first call and shared by every caller, so a hook replaced here is replaced for
    // the whole program.
    static TDialogosProduccion d;
    return d;
}
