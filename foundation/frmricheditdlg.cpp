/*
 * Edits a plain-text note whose marked lines are highlighted on screen only. TResaltador watches
 * the editor's document and formats its display, so the text read back carries no formatting. The
 * context menu is the dialog's own, with its actions brought up to date just before it opens.
 * EditarNota hands the editor to EjecutarDialogoNota and sets the read-only state through a
 * callback.
 */
#include "foundation/frmricheditdlg.h"

#include "foundation/controlnombrado.h"
#include "foundation/dialogonota.h"
#include "foundation/kzwindows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QSyntaxHighlighter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Lines that hold "**" show in red, bold and two points larger, as the user types.
class TResaltador : public QSyntaxHighlighter
{
public:
    TResaltador(QTextDocument *doc, const QFont &base)
        : QSyntaxHighlighter(doc)
    {
        m_formato.setForeground(Qt::red);
        m_formato.setFontWeight(QFont::Bold);
        // A font sized in pixels reports -1 points, so 9 is used instead and the marked lines get
        // 11.
        const qreal puntos = base.pointSizeF() > 0 ? base.pointSizeF() : 9;
        m_formato.setFontPointSize(puntos + 2);
    }

protected:
    // Runs again for each line that changes, starting from no format, so deleting the "**" returns
    // the line to normal.
    void highlightBlock(const QString &texto) override
    {
        if (texto.contains(QLatin1String("**")))
            setFormat(0, int(texto.size()), m_formato);
    }

private:
    QTextCharFormat m_formato;
};

} // namespace

TFrmRichEditDlg::TFrmRichEditDlg(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Nota"), false)
{
    setObjectName(QStringLiteral("FrmRichEditDlg"));
    REditNota = CrearControl<QTextEdit>(this, "REditNota");
    // Text pasted or dropped from elsewhere enters without its fonts and colours.
    REditNota->setAcceptRichText(false);
    REditNota->setTabChangesFocus(true);
    // The document is the highlighter's parent and deletes it, so no pointer is kept.
    new TResaltador(REditNota->document(), REditNota->font());

    LblHighLight = new QLabel(QStringLiteral("Resaltar renglon : **"), this);
    LblHighLight->setObjectName(QStringLiteral("LblHighLight"));

    PopupMenu = CrearControl<QMenu>(this, "PopupMenu");
    ActCopiar = PopupMenu->addAction(QStringLiteral("Copiar"));
    ActCopiar->setObjectName(QStringLiteral("ActCopiar"));
    ActPegar = PopupMenu->addAction(QStringLiteral("Pegar"));
    ActPegar->setObjectName(QStringLiteral("ActPegar"));
    connect(ActCopiar, &QAction::triggered, REditNota, &QTextEdit::copy);
    // Read-only stops the user's typing but not insertions made by code, hence the test inside.
    connect(ActPegar, &QAction::triggered, this, [this] {
        // The clipboard's plain text at the caret, never its formatting.
        if (!REditNota->isReadOnly())
            REditNota->insertPlainText(QApplication::clipboard()->text());
    });
    // Replaces the editor's standard menu with the signal handled below.
    REditNota->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(REditNota, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The selection and the clipboard may have changed since the menu was last open.
        ActualizarMenu();
        // The point comes in the coordinates of the viewport, not of the editor's frame, so the
        // viewport converts it.
        PopupMenu->popup(REditNota->viewport()->mapToGlobal(p));
    });

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(REditNota);
    auto *pie = new QHBoxLayout;
    pie->addWidget(LblHighLight);
    pie->addLayout(FilaBotones(), 1);
    raiz->addLayout(pie);
    resize(560, 360);
}

void TFrmRichEditDlg::setSoloLectura(bool soloLectura)
{
    REditNota->setReadOnly(soloLectura);
    // The hint on how to mark a line is of no use where nothing can be typed.
    LblHighLight->setVisible(!soloLectura);
}

void TFrmRichEditDlg::ActualizarMenu()
{
    ActCopiar->setEnabled(REditNota->textCursor().hasSelection());
    ActPegar->setEnabled(!REditNota->isReadOnly() && !QApplication::clipboard()->text().isEmpty());
}

void TFrmRichEditDlg::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    TraerAlFrente();
    REditNota->setFocus();
}

TModalResult EditarNota(const QString &titulo, bool soloLectura, QString &texto)
{
    return EjecutarDialogoNota(&TFrmRichEditDlg::REditNota, titulo, texto,
        [&](TFrmRichEditDlg &dlg) { dlg.setSoloLectura(soloLectura); });
}
