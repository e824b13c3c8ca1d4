#pragma once
// "Movimiento entre Depósitos": the user picks the origin and destination deposits and a date,
// and "Continuar" runs the transfer on the invoicing screen; a stored transfer prints its
// stock-movement voucher and closes the form.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "vouchers/registroscomprobantes.h"

class TFrmDepositosMovimientoEntre : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDepositosMovimientoEntre(QWidget *owner = nullptr);

    qint32 IdDepOrigen = 0;
    qint32 IdDepDestino = 0;
    QString CodDepOrigen, NomDepOrigen, CodDepDestino, NomDepDestino;
    TRComprobante Movimiento; // the last stored type-122 voucher

    QLineEdit *EdtCodOrigen, *EdtNomOrigen, *EdtCodDestino, *EdtNomDestino;
    QPushButton *BtnOrigen, *BtnDestino;
    QDateTimeEdit *DtpFecha;

    void ElegirOrigen();
    void ElegirDestino();
    // The transfer; true when it was stored and printed (the form then closes).
    bool Continuar();

protected:
    bool Validar() override { return Continuar(); }

private:
    void elegir(bool origen);
    void habilitar();
};

// Shows the form modally with Enter moving between fields; the forced deposits of the invoicing
// screen are cleared when it closes.
void MostrarMovimientoEntreDepositos();
