/*
 * Asks for one of three payment modes in a modal window and returns the one chosen. Clicks and the
 * keys F2 to F4 take the same path, since a key clicks its button, and Elegir stores the mode in
 * TCp and closes the form. SeleccionarModoPago has to call Habilitar before running the dialog,
 * because showEvent chooses the initial focus from the buttons that are enabled.
 */
#include "invoicing/pantalla/frmmodopago.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/frmdlgbase.h"
#include "vouchers/divisassucursal.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrmModoPago::TFrmModoPago(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmModoPago"));
    setWindowTitle(QStringLiteral("Seleccione forma de pago"));
    // Only the title is asked for, so the window has no close button to leave by.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto boton = [this](const char *nombre, const QString &leyenda, quint8 modo) {
        auto *b = CrearControl<QPushButton>(this, nombre, leyenda);
        // Keeps QDialog from making one of these its default button, so Enter does not choose a
        // mode by itself.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, modo] { Elegir(modo); });
        return b;
    };
    BitBtnXPCtaCte = boton(
        "BitBtnXPCtaCte", QStringLiteral("Total a C&uenta Corriente [F2]"), ModosPagoVenta::CtaCte);
    BitBtnXPCombinado = boton(
        "BitBtnXPCombinado", QStringLiteral("Pago Com&binado [F3]"), ModosPagoVenta::Combinado);
    BitBtnXPContado = boton("BitBtnXPContado", QStringLiteral("Pago Total C&ontado en Pesos [F4]"),
        ModosPagoVenta::Contado);
    auto *raiz = new QVBoxLayout(this);
    for (QPushButton *b : { BitBtnXPCtaCte, BitBtnXPCombinado, BitBtnXPContado }) {
        b->setMinimumHeight(40);
        raiz->addWidget(b);
    }
    resize(320, 160);
}

void TFrmModoPago::Habilitar(const SetOfByte &modos)
{
    const bool todos = modos.vacio();
    BitBtnXPCtaCte->setEnabled(todos || modos.contiene(ModosPagoVenta::CtaCte));
    // Mode 5 also enables this button, but the button still returns Combinado.
    BitBtnXPCombinado->setEnabled(
        todos || modos.contiene(ModosPagoVenta::Combinado) || modos.contiene(5));
    BitBtnXPContado->setEnabled(todos || modos.contiene(ModosPagoVenta::Contado));
}

void TFrmModoPago::Elegir(quint8 modo)
{
    TCp = modo;
    accept();
}

void TFrmModoPago::keyPressEvent(QKeyEvent *ev)
{
    QPushButton *b = nullptr;
    switch (ev->key()) {
    case Qt::Key_F2:
        b = BitBtnXPCtaCte;
        break;
    case Qt::Key_F3:
        b = BitBtnXPCombinado;
        break;
    case Qt::Key_F4:
        b = BitBtnXPContado;
        break;
    case Qt::Key_Escape:
        // Swallowed here because QDialog's own handling of Escape would reject the form.
        return; // no cancel
    default:
        QDialog::keyPressEvent(ev);
        return;
    }
    if (b->isEnabled())
        b->click();
}

void TFrmModoPago::showEvent(QShowEvent *ev)
{
    QDialog::showEvent(ev);
    raise();
    activateWindow();
    // With all three enabled the focus goes to the current account, and to cash when only the
    // current account is ruled out or cash stands alone. In other cases Qt's choice stays.
    if (BitBtnXPCtaCte->isEnabled() && BitBtnXPCombinado->isEnabled()
        && BitBtnXPContado->isEnabled())
        BitBtnXPCtaCte->setFocus(Qt::OtherFocusReason);
    else if (!BitBtnXPCtaCte->isEnabled() && BitBtnXPContado->isEnabled())
        BitBtnXPContado->setFocus(Qt::OtherFocusReason);
}

quint8 SeleccionarModoPago(const SetOfByte &modos)
{
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmModoPago> dlg(PropietarioDialogo());
    // Replaces the caption set by the constructor, which names pesos, with the branch's currency.
    dlg->BitBtnXPContado->setText(QStringLiteral("Pago Total C&ontado en ")
        + GetNombreDivisa(GetMonedaSucursal()) + QStringLiteral(" [F4]"));
    dlg->Habilitar(modos);
    dlg.Ejecutar();
    // TCp starts as Ninguno and changes only in Elegir, so a form closed by other means reports no
    // mode.
    return dlg.get() ? dlg->TCp : ModosPagoVenta::Ninguno;
}
