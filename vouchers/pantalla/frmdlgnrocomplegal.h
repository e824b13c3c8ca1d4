#pragma once
// "Número Comprobante": a legal number typed as point of sale and number (vouchers numbered by
// hand).

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmDlgNroCompLegal : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDlgNroCompLegal(QWidget *owner = nullptr);

    QLineEdit *EdtSuc; // 4 characters
    QLineEdit *EdtNro; // 20 characters

protected:
    bool Validar() override;
};

// The point of sale shows right-aligned to 4 with "0" (a longer one cut, "0001" when empty) and
// is editable only with sucEditable. True on OK with both texts replaced.
bool PedirNroCompLegal(const QString &titulo, bool sucEditable, QString &suc, QString &nro);
