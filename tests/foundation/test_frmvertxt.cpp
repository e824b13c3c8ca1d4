/*
 * Tests the text viewer opened by MostrarVerTxt: its search, its saving to a file and the error
 * when saving fails. The search and save buttons open a second dialog on top of the viewer, so the
 * steps for that dialog are queued with AlMostrarse from inside the viewer's own steps, just
 * before the click. Edits made in the viewer come back through the text argument.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmlinea.h"
#include "foundation/frmvertxt.h"
#include "foundation/mensajes.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

// Answers the search dialog with `buscado`, then presses "&Buscar" of the viewer.
void Buscar(TFrmVerTXT *dlg, const QString &buscado)
{
    // Must be queued before the click, which does not return until the search dialog has been
    // closed.
    AlMostrarse<TFrmLinea>([buscado](TFrmLinea *linea) {
        EXPECT_EQ(linea->windowTitle(), QStringLiteral("Buscar Texto"));
        linea->EditLinea->selectAll();
        Escribir(linea->EditLinea, buscado);
        QTest::keyClick(linea->EditLinea, Qt::Key_Return);
    });
    dlg->BtnBuscar->click();
}

TEST(FrmVerTXT, BuscaSinMayusculasNiAcentos)
{
    TAppMsg appMsg;
    MsjGuion guion;
    AlMostrarse<TFrmVerTXT>([&guion](TFrmVerTXT *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Archivo"));
        EXPECT_TRUE(dlg->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(dlg->BtnBuscar->text(), QStringLiteral("&Buscar"));
        EXPECT_EQ(dlg->BtnGuardar->text(), QStringLiteral("&Guardar"));
        EXPECT_EQ(dlg->BtnSalir->text(), QStringLiteral("&Salir"));

        // A word that stands only on the first line.
        Buscar(dlg, QStringLiteral("CABECERA"));
        // The selection holds the text as the document writes it, not as it was typed in the
        // search.
        EXPECT_EQ(dlg->cxRichEdit->textCursor().selectedText(), QStringLiteral("Cabecera"));
        EXPECT_EQ(dlg->cxRichEdit->textCursor().blockNumber(), 0);
        // Accents and case do not matter; the next search goes on from the match.
        Buscar(dlg, QStringLiteral("arbol"));
        EXPECT_EQ(dlg->cxRichEdit->textCursor().selectedText(), QStringLiteral("Árbol"));
        EXPECT_EQ(dlg->cxRichEdit->textCursor().blockNumber(), 1);
        Buscar(dlg, QStringLiteral("árbol"));
        EXPECT_EQ(dlg->cxRichEdit->textCursor().blockNumber(), 2);
        EXPECT_TRUE(guion.textos().isEmpty());
        EXPECT_EQ(dlg->TextoABuscar, QStringLiteral("árbol"));

        Buscar(dlg, QStringLiteral("ñandú"));
        // The message quotes the word as typed, and it is information, not an error.
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("No encontré \"ñandú\"") });
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Informacion);

        // The viewer's text may be edited; Esc closes it.
        dlg->cxRichEdit->moveCursor(QTextCursor::End);
        Escribir(dlg->cxRichEdit, QStringLiteral(" fin"));
        QTest::keyClick(dlg->cxRichEdit, Qt::Key_Escape);
    });
    QString texto = QStringLiteral("Cabecera del informe\nÁrbol uno\nrama del arbol");
    MostrarVerTxt(QString(), texto);
    // Closing with Escape does not discard the edit: the added word is in the returned text.
    EXPECT_EQ(texto, QStringLiteral("Cabecera del informe\nÁrbol uno\nrama del arbol fin"));
}

TEST(FrmVerTXT, GuardaComoArchivoDeTexto)
{
    TAppMsg appMsg;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archivo = dir.filePath(QStringLiteral("informe"));
    {
        // An older, longer file already has the final name. If saving did not cut it off first,
        // its tail would remain after the new text.
        QFile viejo(archivo + QStringLiteral(".txt"));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("contenido anterior mucho más largo que el nuevo\r\n");
    }
    AlMostrarse<TFrmVerTXT>([&archivo](TFrmVerTXT *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Listado"));
        AlMostrarse<QFileDialog>([&archivo](QFileDialog *guardar) {
            EXPECT_EQ(guardar->windowTitle(), QStringLiteral("Guardar Archivo de Texto"));
            // Nothing proposed: the chooser starts in the user's documents folder.
            EXPECT_EQ(QDir::cleanPath(guardar->directory().absolutePath()),
                QDir::cleanPath(MsjCarpetaInicial(QString())));
            EXPECT_EQ(guardar->defaultSuffix(), QStringLiteral("txt"));
            EXPECT_EQ(
                guardar->nameFilters(), QStringList { QStringLiteral("Archivo de Texto (*.txt)") });
            // The name typed without its extension: the default one is added.
            auto *nombre = guardar->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nombre, nullptr);
            nombre->setText(archivo);
            // QFileDialog declares accept as protected, so it is called through QDialog, where it
            // is public. The call is virtual and still runs the file dialog's own version.
            static_cast<QDialog *>(guardar)->accept();
        });
        dlg->BtnGuardar->click();
        dlg->BtnSalir->click();
    });
    QString texto = QStringLiteral("Peña\r\nsegunda\r\n");
    MostrarVerTxt(QStringLiteral("Listado"), texto);
    EXPECT_EQ(texto, QStringLiteral("Peña\r\nsegunda\r\n"));

    QFile nuevo(archivo + QStringLiteral(".txt"));
    ASSERT_TRUE(nuevo.open(QIODevice::ReadOnly));
    // The ñ is written as the single byte F1, not as the two bytes of UTF-8, and the CR LF breaks
    // are neither doubled nor lost. The literal is split because the "a" would otherwise be read
    // as another hex digit of the escape.
    EXPECT_EQ(nuevo.readAll(),
        QByteArray("Pe\xF1"
                   "a\r\nsegunda\r\n"));
}

TEST(FrmVerTXT, ErrorAlGuardarSeInforma)
{
    TAppMsg appMsg;
    MsjGuion guion;
    // The viewer is built directly and never shown, as GuardarEn can be called with a path and no
    // file dialog.
    TFrmVerTXT dlg;
    dlg.cxRichEdit->setPlainText(QStringLiteral("algo"));
    // The folder does not exist, so the file cannot be opened: the method returns false and
    // reports one error.
    EXPECT_FALSE(dlg.GuardarEn(QStringLiteral("/no/existe/esta/carpeta/x.txt")));
    // An assertion rather than an expectation, since the lines below read the last message and
    // need one to exist.
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_FALSE(guion.ultimo().texto.isEmpty());
}

} // namespace
