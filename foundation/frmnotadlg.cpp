/*
 * Edits a note as four separate lines. PedirNotaCuatroLineas fills the edits through setTexto,
 * runs the dialog and rebuilds the text with Texto. Both directions go through Renglones, so the
 * order of the edits is the order of the lines.
 */
#include "foundation/frmnotadlg.h"

#include "foundation/appmsg.h"
#include "foundation/controlnombrado.h"
#include "foundation/kzwindows.h"

#include <QFrame>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

TFrmNotaDlg::TFrmNotaDlg(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Nota"), true)
{
    setObjectName(QStringLiteral("FrmNotaDlg"));
    PnlGral = CrearControl<QFrame>(this, "PnlGral");
    auto *panel = new QVBoxLayout(PnlGral);
    panel->setContentsMargins(0, 0, 0, 0);
    // Addresses of the members, so that the loop can create each edit and store it in its own
    // field.
    QLineEdit **edits[] = { &cxTxtEdtNota1, &cxTxtEdtNota2, &cxTxtEdtNota3, &cxTxtEdtNota4 };
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(PnlGral);
        e->setObjectName(QStringLiteral("cxTxtEdtNota%1").arg(i + 1));
        // The limit also cuts text set by code, so a longer line loses its tail on entering the
        // edit.
        e->setMaxLength(120);
        panel->addWidget(e);
        *edits[i] = e;
    }

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(PnlGral);
    raiz->addLayout(FilaBotones());
    resize(560, height());
}

void TFrmNotaDlg::setTexto(const QString &texto)
{
    // CR LF is tried first so that it counts as one break; otherwise "a\r\nb" would give an empty
    // line between the two.
    const QStringList lineas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const auto edits = Renglones();
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(i < lineas.size() ? lineas.at(i) : QString());
}

QString TFrmNotaDlg::Texto() const
{
    QStringList lineas;
    // Empty edits count too: a note with only "a" comes back as "a" followed by three line breaks.
    for (QLineEdit *e : Renglones())
        lineas << e->text();
    return lineas.join(QStringLiteral("\r\n"));
}

void TFrmNotaDlg::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    TraerAlFrente();
    // A disabled panel disables its edits, and these cannot take the focus.
    if (PnlGral->isEnabled())
        cxTxtEdtNota1->setFocus();
}

TModalResult PedirNotaCuatroLineas(const QString &titulo, bool soloLectura, QString &texto)
{
    TEnterComoTabGuard enter(false);
    TDialogoTemporal<TFrmNotaDlg> dlg(PropietarioDialogo());
    dlg->setWindowTitle(titulo.isEmpty() ? QStringLiteral("Nota") : titulo);
    dlg->setTexto(texto);
    dlg->PnlGral->setEnabled(!soloLectura);
    AplicarColoresGradiente(dlg.get());
    const TModalResult r = dlg.Ejecutar();
    // Read-only, nothing could change: the lines past the fourth and long lines stay whole.
    if (r == QMessageBox::Ok && !soloLectura)
        texto = dlg->Texto();
    return r;
}
