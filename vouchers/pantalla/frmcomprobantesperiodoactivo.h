#pragma once
// "Perido Activo para el alta de comprobantes": whether new vouchers of the entity are held to a
// window of months around today, and how wide it is. Stored whenever the screen closes.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmComprobantesPeriodoActivo : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmComprobantesPeriodoActivo(QWidget *owner, qint64 idEntidad, TDateTime hoy);

    QCheckBox *ChkActivo; // "Activo"
    QSpinBox *SpnMesesAtras; // "Meses para atras :"
    QSpinBox *SpnMesesAdelante; // "Meses para adelante :"
    QLabel *LblPeriodo;
    TDateTime Hoy = 0;

    void done(int r) override;

private:
    void MostrarPeriodo();
    void Guardar();

    qint64 m_idEntidad;
    bool m_activo = false;
    int m_atras = 2;
    int m_adelante = 2;
};

// Shows the screen for the current entity (its row is created with the defaults first).
void MostrarPeriodoActivo();
