#pragma once
// The event dialog of the calendar: caption, location, message, start, finish, the reminder and,
// for an event already stored, whether the whole entity sees it (a new one asks on storing).

#include "foundation/frmdlgbase.h"

struct TREventoCalendario;
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class TFrmEventoCalendario : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmEventoCalendario(QWidget *owner, bool nuevo);

    QLineEdit *EditCaption;
    QLineEdit *EditLocation;
    QPlainTextEdit *MemoMessage;
    QDateTimeEdit *DtStart;
    QDateTimeEdit *DtFinish;
    QCheckBox *ChkRecordatorio;
    QSpinBox *SpinMinutos;
    QCheckBox *ChkPublico;

    void Mostrar(const TREventoCalendario &evento);
    void Leer(TREventoCalendario &evento) const;

protected:
    bool Validar() override;
};

// The real dialog behind DialogosCalendario().EditarEventoCalendario.
bool EditarEventoCalendarioDlg(TREventoCalendario &evento, bool nuevo);
