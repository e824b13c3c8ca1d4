#pragma once
// The dialog that asks for a month of a year, whole or one of its fortnights.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"

class QCheckBox;
class QComboBox;

class TFrmDlgPeriodo : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgPeriodo(QWidget *owner = nullptr);

    QComboBox *CmbxMes;
    QComboBox *CmbxAno;
    QCheckBox *cxChkBx1erQ;
    QCheckBox *cxChkBx2daQ;

    // The year typed or picked; false when the box holds no year.
    bool LeerAnio(int &anio) const;

protected:
    bool Validar() override;
    void showEvent(QShowEvent *ev) override;
};

// The twelve month names in a list, and a year box listing 1980 to 2020 that takes any year typed
// (digits only).
void LlenarListaMeses(QComboBox *lista);
QComboBox *CrearCajaAnios(QWidget *parent, const QString &nombre);

// The period text is emptied; on OK it becomes "mm/yyyy" (plus " 1er.Quincena" or " 2da.Quincena"
// when exactly one fortnight is checked) and desde/hasta the first and last day of the period.
// The month and year shown at first are those of desde (of today when desde is empty).
TModalResult PedirPeriodo(
    const QString &titulo, QString &periodo, TDateTime &desde, TDateTime &hasta);
