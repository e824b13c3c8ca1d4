/*
 * Resets the edit object in two stages: the draft goes first, and the set-up of a fresh one
 * follows if asked for.
 */
#include "invoicing/reiniciofacturador.h"

#include "invoicing/edicioncomprobante.h"

void ReiniciarFacturador(TEdicionComprobante &frm, bool nuevoBorrador)
{
    frm.BorrarComprobanteTmp();
    frm.InicializoComp = false;
    emit frm.PreparaBotonesPedido(false);
    if (!nuevoBorrador)
        return;
    // Runs before the fields below are cleared, so anything it leaves in them is overwritten.
    frm.InicFacturador();
    // The next voucher must not inherit the last one's company nor its texts.
    frm.Emp = TREmpresa {};
    frm.TextoVendedor.clear();
    frm.TextoDeposito.clear();
    frm.IdDepositoMostrado = 0;
    frm.MuestraMonedaEq = false;
    frm.TextoStatus1.clear();
    emit frm.PanelEmpresaHabilitado(true);
    if (!frm.EsExpress)
        emit frm.FocoPedido(TEdicionComprobante::TFoco::CodigoEmpresa);
    emit frm.DatosInicioCambiados();
}
