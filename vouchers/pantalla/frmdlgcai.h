#pragma once
// "CAI Comprobante": the CAI of pre-printed forms of one numerator (number, expiry, last number
// the printer's CAI covers).

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "vouchers/numeracion/numeracion.h"

class TFrmDlgCAI : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgCAI(QWidget *owner = nullptr);

    QLineEdit *EdtCAI; // "Nro.CAI", digits only
    QDateEdit *DtpVtoCAI; // "Vto. CAI:"
    QLineEdit *EdtNroPtoVta; // disabled
    QLineEdit *EdtHasta; // "Hasta Nro.:", digits only

    void Cargar(const TRNumeradorCAI &numerador);
    void Leer(TRNumeradorCAI &numerador) const;

protected:
    bool Validar() override;
};

// True when accepted, with CAI, CAIFechaVto and CAICompHasta of the record replaced; an empty
// title keeps "CAI Comprobante".
bool PedirDatosCAI(const QString &titulo, TRNumeradorCAI &numerador);
