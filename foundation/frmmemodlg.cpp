#include "foundation/frmmemodlg.h"

#include "foundation/appmsg.h"
#include "foundation/kzwindows.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrmMemoDlg::TFrmMemoDlg(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Nota"), false)
{
    setObjectName(QStringLiteral("FrmMemoDlg"));
    MNota = new QPlainTextEdit(this);
    MNota->setObjectName(QStringLiteral("MNota"));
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
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmMemoDlg> dlg(nullptr);
    dlg->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Nota") : titulo);
    dlg->MNota->setPlainText(texto);
    dlg->MNota->setReadOnly(soloLectura);
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    if (r == QMessageBox::Ok)
        texto = ConFinesDeLinea(dlg->MNota->toPlainText(), texto);
    return r;
}
