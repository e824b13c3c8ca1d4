#pragma once
// The dialog that asks for a whole number (32 or 64 bits).

#include "foundation/frmdlgbase.h"

#include <QAbstractSpinBox>

class QTimer;

// A spin edit over the whole 64-bit range (the standard one stops at 32 bits).
class TSpinEdit64 : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEdit64(QWidget *parent = nullptr);

    // The value of the text as it stands (typed but not yet confirmed included).
    qint64 value() const;
    void setValue(qint64 valor);
    void setRange(qint64 minimo, qint64 maximo);
    qint64 minimum() const { return m_min; }
    qint64 maximum() const { return m_max; }

    void stepBy(int pasos) override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    bool leer(const QString &texto, qint64 &valor) const;

    qint64 m_min;
    qint64 m_max;
    qint64 m_valor = 0;
};

class TFrmIntDlg : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmIntDlg(QWidget *owner = nullptr);

    TSpinEdit64 *JvSpnEditCant;
    QTimer *TimerFront;

protected:
    void showEvent(QShowEvent *ev) override;
    void hideEvent(QHideEvent *ev) override;
};

// The value is written back only on OK.
TModalResult PedirEntero(const QString &titulo, qint32 &valor);
TModalResult PedirEnteroLargo(const QString &titulo, qint64 &valor);
