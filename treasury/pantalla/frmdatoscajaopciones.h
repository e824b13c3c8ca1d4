#pragma once
// "Opciones de Caja": the two settings of the current branch that the cash uses, whether the
// change is asked when a sale is collected at once and the foreign currency of its cash.

#include "foundation/frmdlgbase.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TFrmDatosCajaOpciones : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosCajaOpciones(QWidget *owner = nullptr);

    QCheckBox *DBChkPreguntaVuelto;
    QComboBox *DBLkCmbMonedaExtranjeraCaja;
    QPushButton *BtnPlanesTarjetas;

    // The branch's stored values and the currencies neither annulled nor deleted.
    void Abrir();

protected:
    // Stores the branch's row when something changed; the form stays open on a refusal.
    bool Validar() override;

private:
    bool m_preguntaVuelto = false;
    QString m_moneda;
};

void MostrarDatosCajaOpciones();
