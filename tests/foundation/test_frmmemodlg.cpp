/*
 * Tests the dialog for notes of several lines, opened by PedirNota with a title, a read-only flag
 * and the text by reference. One set of steps, queued with AlMostrarse, tries to add a last line
 * in each case. Only an accepted, editable note may change.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmmemodlg.h"

#include <QPlainTextEdit>
#include <QPushButton>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

TEST(FrmMemoDlg, DevuelveTodasLasLineasSoloConAceptar)
{
    TAppMsg appMsg;
    struct Caso
    {
        const char *nombre;
        QString inicial;
        bool soloLectura;
        int tecla;
        TModalResult resultado;
        QString final;
    };
    const Caso casos[] = {
        { "F2 devuelve lo escrito", "uno\ndos", false, Qt::Key_F2, QMessageBox::Ok,
            "uno\ndos\nñandú" },
        { "Esc deja el texto", "uno\ndos", false, Qt::Key_Escape, QMessageBox::Cancel, "uno\ndos" },
        // A note read and accepted keeps its CR LF line ends.
        { "solo lectura no cambia", "uno\r\ndos", true, Qt::Key_F2, QMessageBox::Ok, "uno\r\ndos" },
        { "CR LF se conservan", "uno\r\ndos", false, Qt::Key_F2, QMessageBox::Ok,
            "uno\r\ndos\r\nñandú" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        AlMostrarse<TFrmMemoDlg>([&c](TFrmMemoDlg *dlg) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Nota"));
            EXPECT_EQ(dlg->MNota->isReadOnly(), c.soloLectura);
            EXPECT_NE(dlg->windowType(), Qt::Tool);
            EXPECT_FALSE(EnterComoTabActivo());
            // The additions go at the end: "uno" and "dos" become three lines. In the read-only
            // case the same keys must have no effect.
            dlg->MNota->moveCursor(QTextCursor::End);
            QTest::keyClick(dlg->MNota, Qt::Key_Return);
            Escribir(dlg->MNota, QStringLiteral("ñandú"));
            QTest::keyClick(dlg->MNota, Qt::Key(c.tecla));
        });
        QString texto = c.inicial;
        EXPECT_EQ(PedirNota(QString(), c.soloLectura, texto), c.resultado);
        // The editor works with plain LF breaks, so a text that came with CR LF must get them
        // back, also for the line just added.
        EXPECT_EQ(texto, c.final);
    }
}

} // namespace
