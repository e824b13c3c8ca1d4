#pragma once
// "Ctas Bancarias Saldos Generales": the bank accounts (companies of class 'B') with their
// balance before a date, and the statement of the bank of a row.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "platform/datagridfwd.h"

class QDateEdit;

class TFrmBancosSaldosGenerales : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmBancosSaldosGenerales(QWidget *owner = nullptr);

    QDateEdit *DtPckFecha;
    platform::Query *MyQBancos;
    platform::DataGrid *cxGrdBancos;
    QPushButton *BtnVerCtaCte;

    // The banks with their balance before the date of the field.
    void Refrescar();
    void VerCtaCte();
};

// Shows the form; its modal result.
TModalResult MostrarBancosSaldosGenerales();
