#include "treasury/cierrezfiscalcaja.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/mensajes.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/herramientasfiscales.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

bool RealizarCierreZFiscalCaja()
{
    quint16 idPtoVta = 0;
    if (SeleccionarPuntoDeVenta(SetOfByte { ClasePtoVtaFiscal }, idPtoVta, GetIdEntidad())
            != QMessageBox::Ok
        || idPtoVta == 0)
        return false;
    if (!MsjConfirmacion(QStringLiteral("Seguro de Realizar el Cierre-Z Fiscal?")))
        return false;
    // A closing whose voucher could not be stored keeps its figures: the cash is not closed
    // until it is, and the next press stores it without closing the printer's day again.
    return RealizarCierreZ(qint32(idPtoVta));
}
