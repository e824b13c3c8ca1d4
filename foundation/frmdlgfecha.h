#pragma once
// The dialog that asks for a date.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"

class QDateEdit;

class TFrmDlgFecha : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgFecha(QWidget *owner = nullptr);

    QDateEdit *DtTmPckFecha;

protected:
    void showEvent(QShowEvent *ev) override;
};

// A date picker as every dialog of the system shows it: dd/mm/yyyy with a calendar, years 100
// to 9999.
QDateEdit *CrearSelectorFecha(QWidget *parent, const QString &nombre);

// Starts at the date given, or today when it is empty; the date is written back only on OK.
// An empty title gives "Fecha".
TModalResult PedirFecha(const QString &titulo, TDateTime &fecha);
