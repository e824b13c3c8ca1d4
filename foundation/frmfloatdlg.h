#pragma once
// The dialog that asks for a real number.

#include "foundation/frmdlgbase.h"

class QLineEdit;

class TFrmFloatDlg : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmFloatDlg(QWidget *owner = nullptr);

    // Control kinds in the cx/Jv/dx names: CalcEdit amount boxes.
    QLineEdit *JvCalcEdit;

    // Without limit negative values are accepted; with it only 0 to 1E18.
    void setSinLimite(bool sinLimite);
    void setValor(double valor);
    // Reads the edit; false when it holds no number.
    bool LeerValor(double &valor) const;

protected:
    bool Validar() override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void MostrarValor();

    bool m_sinLimite = false;
    double m_valor = 0;
    bool m_formateado = false; // the edit shows m_valor in the display format
};

// The value is written back only on OK. An empty title gives "Valor".
TModalResult PedirValor(const QString &titulo, bool sinLimite, double &valor);
