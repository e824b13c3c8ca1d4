#pragma once
// The dialog that shows or edits a note of four short lines.

#include "foundation/frmdlgbase.h"

#include <array>

class QFrame;
class QLineEdit;

class TFrmNotaDlg : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmNotaDlg(QWidget *owner = nullptr);

    QFrame *PnlGral;
    QLineEdit *cxTxtEdtNota1;
    QLineEdit *cxTxtEdtNota2;
    QLineEdit *cxTxtEdtNota3;
    QLineEdit *cxTxtEdtNota4;

    std::array<QLineEdit *, 4> Renglones() const
    {
        return { cxTxtEdtNota1, cxTxtEdtNota2, cxTxtEdtNota3, cxTxtEdtNota4 };
    }
    // The first four lines of the text fill the edits.
    void setTexto(const QString &texto);
    // The four edits joined by CR LF.
    QString Texto() const;

protected:
    void showEvent(QShowEvent *ev) override;
};

// The text is written back only on OK. An empty title gives "Nota".
TModalResult PedirNotaCuatroLineas(const QString &titulo, bool soloLectura, QString &texto);
