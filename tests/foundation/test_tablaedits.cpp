#include "foundation/tablaedits.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

// Each row's edit lands where the form keeps it, named, cut at its column's width, in the order
// of the table (the tab order); the reading variant's cannot be edited.
TEST(TablaEdits, CadaFilaCreaSuEditEnOrden)
{
    for (const bool lectura : { false, true }) {
        QWidget padre;
        QLineEdit *codigo = nullptr;
        QLineEdit *nombre = nullptr;
        const auto crear = lectura ? CrearEditsLectura : CrearEdits;
        crear(&padre, { { codigo, "EdCodigo", 4 }, { nombre, "EdNombre", 60 } });
        ASSERT_TRUE(codigo && nombre);
        EXPECT_EQ(codigo->objectName(), "EdCodigo");
        EXPECT_EQ(nombre->objectName(), "EdNombre");
        EXPECT_EQ(codigo->parent(), &padre);
        EXPECT_EQ(codigo->maxLength(), 4);
        EXPECT_EQ(nombre->maxLength(), 60);
        EXPECT_EQ(codigo->isReadOnly(), lectura);
        EXPECT_EQ(padre.findChildren<QLineEdit *>(), (QList<QLineEdit *> { codigo, nombre }));
        EXPECT_EQ(codigo->nextInFocusChain(), nombre);
    }
}
