#pragma once
// "Seleccione forma de pago": all to the current account, combined payment or all in cash. The
// form has no cancel: it closes with a mode, or with none when the system closes it.

#include "foundation/kzconjcodigos.h"
#include "invoicing/cobrocomprobante.h"

#include <QDialog>

class QPushButton;

class TFrmModoPago : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmModoPago(QWidget *owner = nullptr);

    QPushButton *BitBtnXPCtaCte; // "Total a C&uenta Corriente [F2]"
    QPushButton *BitBtnXPCombinado; // "Pago Com&binado [F3]"
    QPushButton *BitBtnXPContado; // "Pago Total C&ontado en <currency> [F4]"
    quint8 TCp = ModosPagoVenta::Ninguno;

    // Enables the buttons of the allowed modes (an empty set enables all three).
    void Habilitar(const SetOfByte &modos);

protected:
    void keyPressEvent(QKeyEvent *ev) override;
    void showEvent(QShowEvent *ev) override;

private:
    void Elegir(quint8 modo);
};

// The chosen mode; 0 when the form was closed without a choice.
quint8 SeleccionarModoPago(const SetOfByte &modos);
