#pragma once
// "Condiciones de Comprobante": the three dates of a purchase voucher being entered (the voucher,
// the VAT book and the due date). Leaving the voucher date carries it into the other two.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmArticulosCompras3Fechas : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosCompras3Fechas(QWidget *owner = nullptr);

    QDateEdit *DtpFecha; // "Fecha Comprobante"
    QDateEdit *DtpFechaLibroIVA; // "Fecha Libro  I.V.A."
    QDateEdit *DtpFechaVto; // "Fecha  Vencimineto"

    void Cargar(TDateTime fecha, TDateTime fechaLibroIVA, TDateTime fechaVto);
    // The dates as they were on screen when the dialog was accepted.
    void Leer(TDateTime &fecha, TDateTime &fechaLibroIVA, TDateTime &fechaVto) const;

protected:
    bool Validar() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void SalirFecha();

    QDate m_fecha, m_fechaLibroIVA, m_fechaVto;
};

// Shows the three dates; on OK (QMessageBox::Ok) the arguments receive the dates shown, on
// Cancel they stay as passed. An empty date starts at today.
TModalResult PedirFechasCompra(TDateTime &fecha, TDateTime &fechaLibroIVA, TDateTime &fechaVto);
