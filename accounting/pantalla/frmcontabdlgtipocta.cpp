/*
 * Asks which kind of account an operation applies to, with one button for each kind. A click
 * closes the dialog through done() with the constant of that kind, which exec() returns to
 * SeleccionarTipoCuenta.
 */
#include "accounting/pantalla/frmcontabdlgtipocta.h"

#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/frmdlgbase.h"

#include <QHBoxLayout>
#include <QPushButton>

TFrmContabDlgTipoCta::TFrmContabDlgTipoCta(const QString &titulo, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmContabDlgTipoCta"));
    // An empty title gets the general one.
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Seleccione tipo de Cuenta") : titulo);
    auto *fila = CrearFilaBotones(this,
        { { BtnApertura, "BtnApertura", QStringLiteral("Cta. Apertura") },
            { BtnVenta, "BtnVenta", QStringLiteral("Cta. para la Venta") },
            { BtnCompra, "BtnCompra", QStringLiteral("Cta. para la Compra") } });
    setLayout(fila);
    ConectarClics(this,
        { { BtnApertura, [this] { done(TipoCuentaApertura); } },
            { BtnVenta, [this] { done(TipoCuentaVenta); } },
            { BtnCompra, [this] { done(TipoCuentaCompra); } } });
}

int SeleccionarTipoCuenta(const QString &titulo)
{
    TDialogoTemporal<TFrmContabDlgTipoCta> f(titulo, PropietarioDialogo());
    const int r = f->exec();
    // Closing without a choice makes exec() return QDialog::Rejected, which is 0; any result other
    // than the three constants also becomes 0.
    return r == TipoCuentaApertura || r == TipoCuentaVenta || r == TipoCuentaCompra ? r : 0;
}
