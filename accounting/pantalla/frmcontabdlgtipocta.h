#pragma once
// "Seleccione tipo de Cuenta": which account column of an imputation row a choice goes to.

#include <QDialog>
#include <QString>

class QPushButton;

// Modal results of the three buttons.
constexpr int TipoCuentaApertura = 12; // Id_CuentaContabAper
constexpr int TipoCuentaVenta = 13; // Id_CuentaContab2
constexpr int TipoCuentaCompra = 14; // Id_CuentaContab1

class TFrmContabDlgTipoCta : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmContabDlgTipoCta(const QString &titulo, QWidget *owner = nullptr);

    QPushButton *BtnApertura, *BtnVenta, *BtnCompra;
};

// The button pressed (12, 13 or 14), 0 on Esc.
int SeleccionarTipoCuenta(const QString &titulo = {});
