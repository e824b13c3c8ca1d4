#pragma once
// The dialog that edits a note in which the lines holding "**" stand out.

#include "foundation/frmdlgbase.h"

class QAction;
class QLabel;
class QMenu;
class QTextEdit;

class TFrmRichEditDlg : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmRichEditDlg(QWidget *owner = nullptr);

    QTextEdit *REditNota;
    QLabel *LblHighLight;
    QMenu *PopupMenu;
    QAction *ActCopiar;
    QAction *ActPegar;

    void setSoloLectura(bool soloLectura);
    // Enables "Copiar" and "Pegar" for the selection and the clipboard as they are now.
    void ActualizarMenu();

protected:
    void showEvent(QShowEvent *ev) override;
};

// The plain text is written back only on OK. An empty title gives "Nota".
TModalResult EditarNota(const QString &titulo, bool soloLectura, QString &texto);
