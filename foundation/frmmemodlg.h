#pragma once
// The dialog that shows or edits a free note of many lines.

#include "foundation/frmdlgbase.h"

class QPlainTextEdit;

class TFrmMemoDlg : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmMemoDlg(QWidget *owner = nullptr);

    QPlainTextEdit *MNota;

protected:
    void showEvent(QShowEvent *ev) override;
};

// The text is written back only on OK. An empty title gives "Nota".
TModalResult PedirNota(const QString &titulo, bool soloLectura, QString &texto);
