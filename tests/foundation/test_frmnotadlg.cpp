/*
 * Tests the note dialog with four separate line boxes, opened by PedirNotaCuatroLineas. The text
 * is split into the boxes when it opens and joined again with CR LF when an editable note is
 * accepted. The steps queued with AlMostrarse run in between.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmnotadlg.h"
#include "foundation/frmpropietariodialogos.h"

#include <QFrame>
#include <QLineEdit>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

TEST(FrmNotaDlg, CuatroRenglonesDeIdaYVuelta)
{
    TAppMsg appMsg;
    struct Caso
    {
        const char *nombre;
        QString inicial;
        QStringList renglones; // as shown
    };
    // CR LF, a lone LF and a lone CR each end a line, and missing lines show as empty boxes.
    const Caso casos[] = {
        { "seis líneas muestran cuatro", "1\r\n2\r\n3\r\n4\r\n5\r\n6", { "1", "2", "3", "4" } },
        { "texto vacío", "", { "", "", "", "" } },
        { "saltos LF y CR", "a\nb\rc", { "a", "b", "c", "" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        AlMostrarse<TFrmNotaDlg>([&c](TFrmNotaDlg *dlg) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Observaciones"));
            QStringList vistos;
            for (QLineEdit *e : dlg->Renglones()) {
                vistos << e->text();
                EXPECT_EQ(e->maxLength(), 120);
            }
            EXPECT_EQ(vistos, c.renglones);
            dlg->cxTxtEdtNota4->selectAll();
            Escribir(dlg->cxTxtEdtNota4, QStringLiteral("cuarta línea"));
            QTest::keyClick(dlg->cxTxtEdtNota4, Qt::Key_F2);
        });
        QString texto = c.inicial;
        EXPECT_EQ(
            PedirNotaCuatroLineas(QStringLiteral("Observaciones"), false, texto), QMessageBox::Ok);
        QStringList esperado = c.renglones;
        esperado[3] = QStringLiteral("cuarta línea");
        EXPECT_EQ(texto, esperado.join(QStringLiteral("\r\n")));
    }
}

TEST(FrmNotaDlg, SoloLecturaDeshabilitaYNoRecorta)
{
    TAppMsg appMsg;
    QWidget dueno;
    FrmPropietarioDialogos = &dueno;
    AlMostrarse<TFrmNotaDlg>([&dueno](TFrmNotaDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Nota"));
        EXPECT_EQ(dlg->parentWidget(), &dueno);
        EXPECT_FALSE(dlg->PnlGral->isEnabled());
        QTest::keyClick(dlg, Qt::Key_F2);
    });
    // Five lines, one more than the boxes hold: accepting a read-only note must return the text as
    // it came, not the four lines shown.
    const QString original = QStringLiteral("1\r\n2\r\n3\r\n4\r\n5");
    QString texto = original;
    EXPECT_EQ(PedirNotaCuatroLineas(QString(), true, texto), QMessageBox::Ok);
    EXPECT_EQ(texto, original);
    // The pointer is global, so it is cleared for the tests that follow.
    FrmPropietarioDialogos = nullptr;
}

} // namespace
