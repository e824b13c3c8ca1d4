#include "foundation/editsololectura.h"

#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

// Both show a value the user cannot change, cut at the column's width when one is given; only the
// second leaves the focus chain (the first lets the user reach the value and copy it).
TEST(EditSoloLectura, MuestraSinEditarYSoloElSegundoSaleDelFoco)
{
    struct Caso
    {
        QLineEdit *(*crear)(QWidget *, const char *, int);
        int largo;
        Qt::FocusPolicy foco;
        const char *mostrado;
    };
    const Caso casos[] = {
        { CrearEditLectura, 0, Qt::StrongFocus, "123456" },
        { CrearEditLectura, 4, Qt::StrongFocus, "1234" },
        { CrearEditSoloLectura, 0, Qt::NoFocus, "123456" },
        { CrearEditSoloLectura, 4, Qt::NoFocus, "1234" },
    };
    for (const Caso &c : casos) {
        QWidget padre;
        QLineEdit *e = c.crear(&padre, "EdDato", c.largo);
        e->setText(QStringLiteral("123456"));
        EXPECT_EQ(e->parent(), &padre);
        EXPECT_EQ(e->objectName(), "EdDato");
        EXPECT_TRUE(e->isReadOnly());
        EXPECT_EQ(e->focusPolicy(), c.foco);
        EXPECT_EQ(e->text(), c.mostrado) << c.largo;
    }
}
