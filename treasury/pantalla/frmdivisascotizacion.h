#pragma once
// "Nueva Cotización Divisa": a quotation of one currency (deleted ones too), its purchase and
// sale prices in local money, dated by the server and timed by this workstation.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"

class QComboBox;
class QLineEdit;

class TFrmDivisasCotizacion : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDivisasCotizacion(QWidget *owner = nullptr);

    QComboBox *CmbDivisa;
    QLineEdit *EdtPrecioCompra;
    QLineEdit *EdtPrecioVenta;
    QLineEdit *EdtFecha;
    QLineEdit *EdtHora;

    // The currencies not annulled, none chosen, and the date and time of the quotation.
    void Abrir();

protected:
    // Stores the quotation; the form stays open on a refusal.
    bool Validar() override;

private:
    TDateTime m_fecha = 0;
    TDateTime m_hora = 0;
};

// The new-quotation form; the modal result (Ok: the quotation was stored).
TModalResult IngresarCotizacionDivisa();
