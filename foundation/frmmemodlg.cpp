/*
 * Runs a small dialog around one plain-text editor. PedirNota hands that editor to
 * EjecutarDialogoNota as a member pointer, with a callback that sets whether it can be edited.
 */
#include "foundation/frmmemodlg.h"

#include "foundation/controlnombrado.h"
#include "foundation/dialogonota.h"
#include "foundation/kzwindows.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrmMemoDlg::TFrmMemoDlg(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Nota"), false)
{
    setObjectName(QStringLiteral("FrmMemoDlg"));
    MNota = CrearControl<QPlainTextEdit>(this, "MNota");
    // Tab moves on to the buttons instead of typing a tab character into the note.
    MNota->setTabChangesFocus(true);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(MNota);
    raiz->addLayout(FilaBotones());
    resize(480, 320);
}

void TFrmMemoDlg::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    TraerAlFrente();
    MNota->setFocus();
}

TModalResult PedirNota(const QString &titulo, bool soloLectura, QString &texto)
{
    return EjecutarDialogoNota(&TFrmMemoDlg::MNota, titulo, texto,
        [&](TFrmMemoDlg &dlg) { dlg.MNota->setReadOnly(soloLectura); });
}
