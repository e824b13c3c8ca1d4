#pragma once
// "Compra de Divisa" / "Venta de Divisa": a foreign currency bought or sold with local cash, the
// quantity, the rate and the total kept consistent as they are typed.

#include "foundation/frmdlgbase.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TFrmDivisasCpraVta : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmDivisasCpraVta(QWidget *owner, bool compra);

    bool Compra;
    QComboBox *CmbDivisa;
    QLineEdit *EdtCantidad;
    QLineEdit *EdtCotizacion;
    QLineEdit *EdtTotal;
    QLabel *LblDivisaCantidad;
    QLabel *LblDivisaCotizacion;
    QLabel *LblDivisaTotal;

    // The currencies but the local one, the first current, quantity 1 at its value.
    void Abrir();
    // A currency chosen: its value as the rate; then the total.
    void DivisaElegida();
    // Total = quantity × rate.
    void CalcularTotal();
    // Quantity = total ÷ rate (0 with rate 0), then the total again.
    void CalcularCantidad();

protected:
    bool Validar() override;
};

void MostrarDivisasCpraVta(const QString &operacion);
