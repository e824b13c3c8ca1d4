#pragma once
// "Configurar Calendario": the working days and hours of the current entity and branch.

#include "foundation/frmdlgbase.h"

#include <QTime>
#include <array>

class QCheckBox;
class QTimeEdit;

class TFrmCalendarioConfig : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCalendarioConfig(QWidget *owner);

    // Monday first.
    std::array<QCheckBox *, 7> ChkDias;
    QTimeEdit *TmComienza;
    QTimeEdit *TmTermina;

    // Reads the row of the entity and branch (creating it with the defaults when missing).
    bool Cargar();
    // Writes the row; false on a server error (reported).
    bool Grabar();

protected:
    bool Validar() override;

private:
    qint64 m_idCalConf = 0;
};

// The row's working days (Monday first) and hours; the defaults when the row cannot be read.
struct TRCalendarioConf
{
    std::array<bool, 7> Dias { true, true, true, true, true, false, false };
    QTime Comienza { 9, 0 };
    QTime Termina { 18, 0 };
    qint64 IdCalConf = 0;
};
// The settings of the current entity and branch; a missing row is created first.
TRCalendarioConf LeerCalendarioConf();

// The dialog; Ok when it stored the settings.
TModalResult ConfigurarCalendario();
