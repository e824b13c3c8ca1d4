#pragma once
// The dialog that asks for one line of text, optionally obligatory.

#include "foundation/frmdlgbase.h"

class QLineEdit;

class TFrmLinea : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmLinea(QWidget *owner = nullptr);

    QLineEdit *EditLinea;
    // The text may not be left blank; the dialog then offers no cancel button.
    bool Obl = false;

    void setObligatorio(bool obligatorio);
    // Maximum length of the text; short lengths narrow the form to fit.
    void setLargoMaximo(int largo);

protected:
    bool Validar() override;
};

// The text is written back only on OK. A length of 0 keeps the default of 100 characters.
TModalResult PedirLineaLargo(
    const QString &titulo, QString &texto, quint8 largoMaximo, bool obligatorio);
TModalResult PedirLinea(const QString &titulo, QString &texto, bool obligatorio);
