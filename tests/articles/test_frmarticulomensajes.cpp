// The notes and additional description dialogs driven as a user would.

#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/frmarticulomensajes.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using FrmNotasTest = FormsArticulosTest;

// Exercises the notes dialog and the additional description dialog on a stored article, comparing
// what the widgets show with what the database holds. Both are built directly and clicked in
// sequence rather than opened through a call that waits, so no steps are registered in advance.
// Only the answer to the delete question has to be queued.
TEST_F(FrmNotasTest, NotesAreAddedEditedAndDeleted)
{
    const qint64 art = articulo(QStringLiteral("NT"));
    MsjGuion guion;
    TFrmArticuloMensajes f(art);
    f.show();
    EXPECT_EQ(f.LblCantidad->text(), QStringLiteral("No Posee Notas "));
    EXPECT_EQ(f.GrpMensaje->title(), QStringLiteral("Sin mensajes"));
    EXPECT_FALSE(f.BtnEdita->isEnabled());
    EXPECT_TRUE(f.EdMensaje->isReadOnly());

    QTest::mouseClick(f.BtnNuevo, Qt::LeftButton);
    EXPECT_EQ(f.GrpMensaje->title(), QStringLiteral("Mensajes Nuevo"));
    EXPECT_FALSE(f.BtnNuevo->isEnabled());
    QTest::keyClicks(f.EdMensaje, QStringLiteral("Fragil"));
    QTest::mouseClick(f.BtnAceptar, Qt::LeftButton);
    QTest::mouseClick(f.BtnNuevo, Qt::LeftButton);
    QTest::keyClicks(f.EdMensaje, QStringLiteral("Segunda"));
    QTest::mouseClick(f.BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(f.LblCantidad->text(), QStringLiteral("Posee 2 Notas"));
    EXPECT_EQ(f.GrpMensaje->title(), QStringLiteral("Mensaje 2 de 2")); // on the last one

    QTest::mouseClick(f.BtnPrimero, Qt::LeftButton);
    EXPECT_EQ(f.EdMensaje->toPlainText(), QStringLiteral("Fragil"));
    QTest::mouseClick(f.BtnEdita, Qt::LeftButton);
    // The keys land after the existing text, so the edit turns "Fragil" into "Fragil y pesado" in
    // the same row; the query orders by id to show that no new note was added.
    QTest::keyClicks(f.EdMensaje, QStringLiteral(" y pesado"));
    QTest::mouseClick(f.BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(texto(QStringLiteral(
                  "SELECT GROUP_CONCAT(Mensaje ORDER BY Id_Articulo_Mensaje SEPARATOR '|') "
                  "FROM Articulos_Mensajes WHERE Id_Articulo = %1")
                        .arg(art)),
        QStringLiteral("Fragil y pesado|Segunda"));

    // Must be queued before the click, which raises the question at once.
    guion.responderSi();
    QTest::mouseClick(f.BtnElimina, Qt::LeftButton);
    EXPECT_EQ(guion.textos(), QStringList({ "Eliminar Mensaje?" }));
    EXPECT_EQ(f.LblCantidad->text(), QStringLiteral("Posee 1 Notas"));
    EXPECT_EQ(CantidadNotasArticulo(art), 1);
}

TEST_F(FrmNotasTest, TheAdditionalDescriptionSavesOnlyOnAccept)
{
    const qint64 art = articulo(QStringLiteral("DX"));
    {
        // This first dialog is cancelled and destroyed before the texts are read, so the three
        // empty lines prove that typing alone stores nothing.
        TFrmArticulosABMDescripcionAdicional f(art);
        dialogos::Completar(f.EdRenglon[1], QStringLiteral("Segundo renglón"));
        QTest::mouseClick(f.BtnCancelar, Qt::LeftButton);
    }
    EXPECT_EQ(GetDescripcionAdicional(art), QStringList({ "", "", "" }));
    TFrmArticulosABMDescripcionAdicional f(art);
    dialogos::Completar(f.EdRenglon[1], QStringLiteral("Segundo renglón"));
    QTest::mouseClick(f.BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(GetDescripcionAdicional(art), QStringList({ "", "Segundo renglón", "" }));
    // A new dialog has to load its lines from the database, so it confirms the saved text and its
    // position.
    TFrmArticulosABMDescripcionAdicional otra(art);
    EXPECT_EQ(otra.EdRenglon[1]->text(), QStringLiteral("Segundo renglón"));
}
