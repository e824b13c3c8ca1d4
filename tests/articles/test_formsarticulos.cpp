// The shared pieces of the article forms that hold a decision of their own.

#include "articles/pantalla/formsarticulos.h"
#include "foundation/ejecucionaviso.h"
#include "platform/db/query.h"
#include "tests/articles/articulos_prueba.h"
#include "tests/support/msjguion.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST(GuardarAlCerrarTest, TheAnswerAndTheSaveDecideWhetherTheFormCloses)
{
    struct Caso
    {
        QMessageBox::StandardButton respuesta;
        bool guarda; // what the save step reports
        int esperado;
        int guardados; // how many times the save step ran
    };
    const Caso casos[] = {
        { QMessageBox::Yes, true, QMessageBox::Yes, 1 },
        // A save that fails keeps the form open with its work.
        { QMessageBox::Yes, false, QMessageBox::Cancel, 1 },
        { QMessageBox::No, true, QMessageBox::No, 0 },
        { QMessageBox::Cancel, true, QMessageBox::Cancel, 0 },
        // The box closed without an answer.
        { QMessageBox::NoButton, true, QMessageBox::Cancel, 0 },
    };
    for (const Caso &c : casos) {
        MsjGuion guion;
        guion.responder(c.respuesta);
        int guardados = 0;
        const int r = GuardarAlCerrar(QStringLiteral("Insumos"),
            QStringLiteral("Desea guardar los cambios realizados?"), [&] {
                ++guardados;
                return c.guarda;
            });
        SCOPED_TRACE(int(c.respuesta));
        EXPECT_EQ(r, c.esperado);
        EXPECT_EQ(guardados, c.guardados);
        EXPECT_EQ(guion.textos(), QStringList({ "Desea guardar los cambios realizados?" }));
    }
}

using EjecucionAvisandoTest = ArticulosTest;

TEST_F(EjecucionAvisandoTest, TheServersRefusalIsShownAsItCameAndNothingIsWritten)
{
    exec("REPLACE INTO Articulos_Rubros (CodRubro, Nombre, Activo) VALUES (4, 'Cuatro', TRUE)");
    const QStringList sql { QStringLiteral("UPDATE Articulos_Rubros SET Nombre = :nombre"),
        QStringLiteral("WHERE CodRubro = :rubro") };
    MsjGuion guion;
    EXPECT_TRUE(EjecutarDtModAvisando(sql, [](platform::Query &q) {
        q.paramByName(QStringLiteral("nombre")).setAsString(QStringLiteral("Cuatro bis"));
        q.paramByName(QStringLiteral("rubro")).setAsInteger(4);
    }));
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(valor("SELECT Nombre FROM Articulos_Rubros WHERE CodRubro = 4").toString(),
        QStringLiteral("Cuatro bis"));

    // A column the table does not have: the server's words in one error box, false back.
    EXPECT_FALSE(EjecutarDtModAvisando(
        { QStringLiteral("UPDATE Articulos_Rubros SET NoExiste = 1 WHERE CodRubro = :rubro") },
        [](platform::Query &q) { q.paramByName(QStringLiteral("rubro")).setAsInteger(4); }));
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().constFirst().contains(QStringLiteral("NoExiste")))
        << guion.textos().constFirst().toStdString();
    EXPECT_EQ(valor("SELECT Nombre FROM Articulos_Rubros WHERE CodRubro = 4").toString(),
        QStringLiteral("Cuatro bis"));
}

} // namespace
