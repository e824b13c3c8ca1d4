// The invoicing window's keyboard map, leaving it, and the buttons that finish the voucher.

#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/reiniciofacturador.h"
#include "invoicing/terminacionfacturador.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/busquedascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Reads the header on each call instead of keeping the value, so a type assigned in between is
// seen. The header query must exist; F2 checks that before coming here.
quint8 tipoBorrador(TFrmFacturador &frm)
{
    return quint8(EnteroCampo(*frm.Edicion().MyQCompTMP(), "Tipo"));
}

void consultarComprobante(TFrmFacturador &frm)
{
    quint16 idPtoVta = quint16(GetDefaultIdPtoVta());
    // The search below is by type, so a draft still at 0 is given one first, and the type is then
    // read again from the header.
    if (tipoBorrador(frm) == 0)
        AsignarTipoComprobante(frm.Edicion(), false);
    QString nroPtoVta;
    QString nro;
    if (DialogosTerminacion().PedirSucursalYNumero(idPtoVta, nroPtoVta, nro) != QMessageBox::Ok)
        return;
    const qint32 id = GetIdComprobanteXNro(tipoBorrador(frm), idPtoVta, nro);
    if (id != 0)
        ServiciosExternosEmpresas().AbrirComprobante(id);
    else
        MsjInformacion(QStringLiteral("Comprobante inexistente."));
}

bool soloModificador(Qt::KeyboardModifiers m, Qt::KeyboardModifier uno)
{
    // Masking first ignores other flags, such as the keypad one, so the test holds when uno is
    // pressed and neither of the other two is.
    return (m & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == uno;
}

} // namespace

// True means the key is taken, even when the state of the window made it do nothing; false leaves
// it to whoever called.
bool TeclaFacturador(TFrmFacturador &frm, int tecla, Qt::KeyboardModifiers m)
{
    const Qt::KeyboardModifiers mods
        = m & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const qint64 idEmpresa
        = frm.Edicion().MyQCompTMP() ? EnteroCampo(*frm.Edicion().MyQCompTMP(), "Id_Empresa") : 0;
    switch (tecla) {
    case Qt::Key_Escape:
        // With no voucher started Escape leaves the window; with one started it asks first, then
        // restarts the draft and keeps the window open.
        if (!frm.Edicion().InicializoComp)
            SalirFacturador(frm);
        else if (MsjConfirmacion(QStringLiteral("Desea cancelar la Operación?")))
            ReiniciarFacturador(frm.Edicion(), true);
        return true;
    case Qt::Key_F1:
        if (!frm.Edicion().EsMovIntStk && frm.DBGrdFact->hasFocus())
            frm.DBEditPorcDesc->setFocus();
        return true;
    case Qt::Key_F2:
        if (!soloModificador(m, Qt::ControlModifier))
            return false;
        if (frm.Edicion().MyQCompTMP())
            consultarComprobante(frm);
        return true;
    case Qt::Key_F3:
        if (frm.Edicion().EsMovIntStk)
            return true;
        if (frm.DBEditCodigoEmp->hasFocus() && frm.PnlEmp->isEnabled())
            frm.BtnBuscarClick();
        else if (frm.Edicion().TipoFacturador == TFacturador::TFNPedidoArticulosExpress)
            frm.JvXPBtnBuscarEmpExpss->click();
        return true;
    case Qt::Key_F5:
        // Alone, or with two or more of Ctrl, Alt and Shift.
        if ((mods == Qt::NoModifier || mods.toInt() & (mods.toInt() - 1)) && idEmpresa != 0)
            DialogosGrilla().MostrarDatosEmpresa(idEmpresa);
        return true;
    case Qt::Key_F6:
        if (!soloModificador(m, Qt::ShiftModifier))
            return false;
        DialogosTerminacion().MostrarRemitosNoFacturados(qint32(idEmpresa));
        return true;
    case Qt::Key_F9:
        // Ctrl is tested first: with it F9 finishes asking for a number, plain or with Shift it
        // finishes normally, and with Alt but no Ctrl it does nothing. A disabled button blocks
        // both routes, and typing in a grid cell disables it.
        if (m & Qt::ControlModifier) {
            if (frm.cxBtnTerminar->isEnabled())
                TerminarComprobanteConNumero(frm.Edicion());
        } else if (!(m & Qt::AltModifier) && frm.cxBtnTerminar->isEnabled())
            frm.cxBtnTerminarClick();
        return true;
    default:
        return false;
    }
}

// Escape arrives here only when no voucher is started, so it closes without a question; the exit
// button may arrive with one started and must confirm. Declining leaves draft and window
// untouched, and the draft is reset before the window closes.
void SalirFacturador(TFrmFacturador &frm)
{
    if (frm.Edicion().InicializoComp
        && !MsjConfirmacion(QStringLiteral("Desea cancelar la Operación?")))
        return;
    ReiniciarFacturador(frm.Edicion(), false);
    frm.Cerrar(QMessageBox::Cancel);
}

// ---- The screen's handlers -------------------------------------------------------------------

void TFrmFacturador::cxBtnTerminarClick()
{
    TerminarComprobante(Edicion());
}

void TFrmFacturador::cxBtnSalirClick()
{
    SalirFacturador(*this);
}

void TFrmFacturador::ActMailEnviarComprobantesExecute()
{
    EnviarComprobanteMail(Edicion());
}
