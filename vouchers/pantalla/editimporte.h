#pragma once
// The number edit of the voucher dialogs: grouped with two decimals ("1.234,50") while it is
// not being edited, the exact value in plain form ("1234,505") while it has the focus. The value
// is held exactly, so a price typed with more decimals than shown is kept as typed.

#include "foundation/importe.h"

#include <QLineEdit>

class TEditImporte : public QLineEdit
{
    Q_OBJECT
public:
    TEditImporte(
        QWidget *padre, const char *nombre, const TImporte &minimo, const TImporte &maximo);

    TImporte Valor() const { return m_valor; }
    void FijarValor(const TImporte &valor);
    // The typed text is a number within the limits (an empty text is 0).
    bool EsValido() const { return m_valido; }
    TImporte Minimo() const { return m_minimo; }
    TImporte Maximo() const { return m_maximo; }
    // False, after telling the user the limits and taking the focus back, when the text is not
    // a number within them (checked before a dialog accepts).
    bool Comprobar();

    // The display text of an amount: thousands with ".", two decimals after ",".
    static QString TextoAgrupado(const TImporte &valor);

signals:
    // A key other than Enter changed the text.
    void Tecleado();
    // The user left the edit (not for a popup or another window); the value is a good one.
    void Salida();

protected:
    void focusInEvent(QFocusEvent *ev) override;
    void focusOutEvent(QFocusEvent *ev) override;

private:
    void AvisarLimites();
    void Interpretar(const QString &texto);
    void Mostrar();

    TImporte m_minimo, m_maximo, m_valor;
    TImporte m_alEntrar; // the value when the edit took the focus: what a bad entry goes back to
    bool m_valido = true;
};
