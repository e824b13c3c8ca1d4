#pragma once
// The dialog that asks for a date and a time.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"

class QDateEdit;
class QLabel;
class QTimeEdit;

class TFrmDlgFechaHora : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgFechaHora(QWidget *owner = nullptr);

    QDateEdit *DtTmPckFecha;
    // Control kinds in the cx/Jv/dx names: TmEdt time boxes.
    QTimeEdit *cxTmEdt;
    QLabel *LblFecha;
    QLabel *LblHora;

protected:
    void showEvent(QShowEvent *ev) override;
};

// Starts at the date and time given, or at now when the date is empty; both are written back
// only on OK (the date as a whole day, the time as a fraction of one). An empty title gives
// "Fecha y Hora".
TModalResult PedirFechaHora(const QString &titulo, TDateTime &fecha, TDateTime &hora);
