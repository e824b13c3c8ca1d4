/*
 * Tests the note dialog that highlights lines starting with two asterisks and offers a copy and
 * paste menu, opened by EditarNota. The steps queued with AlMostrarse run while EditarNota waits,
 * and the text passed by reference is checked afterwards. The highlight exists only on screen: the
 * returned text is plain, with the asterisks in it.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmricheditdlg.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

// The character format shown at the start of a line of the editor.
QTextCharFormat FormatoDeLinea(QTextEdit *editor, int linea)
{
    // The highlight is laid over the text in the block's layout and is not part of the document's
    // own character format, so it has to be read from there.
    const QTextBlock b = editor->document()->findBlockByNumber(linea);
    for (const QTextLayout::FormatRange &r : b.layout()->formats()) {
        if (r.start == 0)
            return r.format;
    }
    // A line without highlight gives an empty format, which the test recognises by its missing
    // foreground property.
    return {};
}

TEST(FrmRichEditDlg, ResaltaLasLineasConDosAsteriscos)
{
    TAppMsg appMsg;
    AlMostrarse<TFrmRichEditDlg>([](TFrmRichEditDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Nota"));
        EXPECT_TRUE(dlg->LblHighLight->isVisible());
        EXPECT_EQ(dlg->LblHighLight->text(), QStringLiteral("Resaltar renglon : **"));
        QTextEdit *ed = dlg->REditNota;
        EXPECT_EQ(FormatoDeLinea(ed, 1).foreground().color(), QColor(Qt::red));
        EXPECT_EQ(FormatoDeLinea(ed, 1).fontWeight(), QFont::Bold);
        EXPECT_DOUBLE_EQ(FormatoDeLinea(ed, 1).fontPointSize(), ed->font().pointSizeF() + 2);
        EXPECT_FALSE(FormatoDeLinea(ed, 0).hasProperty(QTextFormat::ForegroundBrush));
        // A line the user marks while typing stands out at once.
        ed->moveCursor(QTextCursor::Start);
        Escribir(ed, QStringLiteral("** "));
        EXPECT_EQ(FormatoDeLinea(ed, 0).foreground().color(), QColor(Qt::red));
        QTest::keyClick(ed, Qt::Key_F2);
    });
    QString texto = QStringLiteral("normal\n** urgente\notra");
    EXPECT_EQ(EditarNota(QString(), false, texto), QMessageBox::Ok);
    EXPECT_EQ(texto, QStringLiteral("** normal\n** urgente\notra"));
}

TEST(FrmRichEditDlg, MenuCopiarPegar)
{
    TAppMsg appMsg;
    // The clipboard is shared by the whole application, and text left in it would enable the paste
    // action that is expected to be off.
    QApplication::clipboard()->clear();
    AlMostrarse<TFrmRichEditDlg>([](TFrmRichEditDlg *dlg) {
        QTextEdit *ed = dlg->REditNota;
        // Brings the actions in line with the selection and the clipboard, so it is called again
        // after each change. A disabled QAction ignores trigger.
        dlg->ActualizarMenu();
        EXPECT_FALSE(dlg->ActCopiar->isEnabled());
        EXPECT_FALSE(dlg->ActPegar->isEnabled());
        ed->selectAll();
        dlg->ActualizarMenu();
        EXPECT_TRUE(dlg->ActCopiar->isEnabled());
        dlg->ActCopiar->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hola"));
        // Moving to the end also drops the selection. Otherwise the paste would replace "hola" and
        // the result would not be "holahola".
        ed->moveCursor(QTextCursor::End);
        dlg->ActualizarMenu();
        EXPECT_TRUE(dlg->ActPegar->isEnabled());
        dlg->ActPegar->trigger();
        QTest::keyClick(ed, Qt::Key_F2);
    });
    QString texto = QStringLiteral("hola");
    EXPECT_EQ(EditarNota(QStringLiteral("Pegar"), false, texto), QMessageBox::Ok);
    EXPECT_EQ(texto, QStringLiteral("holahola"));

    // Read-only: no highlight label, nothing pasted, Esc cancels.
    AlMostrarse<TFrmRichEditDlg>([](TFrmRichEditDlg *dlg) {
        EXPECT_FALSE(dlg->LblHighLight->isVisible());
        EXPECT_TRUE(dlg->REditNota->isReadOnly());
        dlg->ActualizarMenu();
        // The clipboard still holds "hola" from the first part, so it is the read-only mode that
        // disables the paste action here.
        EXPECT_FALSE(dlg->ActPegar->isEnabled());
        dlg->ActPegar->trigger();
        EXPECT_EQ(dlg->REditNota->toPlainText(), QStringLiteral("fijo"));
        QTest::keyClick(dlg->REditNota, Qt::Key_Escape);
    });
    texto = QStringLiteral("fijo");
    EXPECT_EQ(EditarNota(QString(), true, texto), QMessageBox::Cancel);
    EXPECT_EQ(texto, QStringLiteral("fijo"));
}

} // namespace
