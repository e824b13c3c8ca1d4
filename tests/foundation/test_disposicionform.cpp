#include "foundation/disposicionform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Row, column and column span of a widget in the grid.
struct Celda
{
    int fila = -1, columna = -1, ancho = 0;
    bool operator==(const Celda &) const = default;
};

Celda celda(QGridLayout *g, QWidget *w)
{
    const int i = g->indexOf(w);
    if (i < 0)
        return {};
    Celda c;
    int alto = 0;
    g->getItemPosition(i, &c.fila, &c.columna, &alto, &c.ancho);
    return c;
}

QLabel *etiquetaDe(QWidget *panel, QWidget *control)
{
    for (QLabel *l : panel->findChildren<QLabel *>())
        if (l->buddy() == control)
            return l;
    return nullptr;
}

} // namespace

// Rows fill the pairs of columns left to right; a whole-line row starts a line of its own; a
// caption is its control's buddy, so that "&" gives the control the shortcut.
TEST(DisposicionForm, RowsFillThePairsOfColumnsAndWholeLinesStandAlone)
{
    QWidget panel;
    auto *codigo = new QLineEdit(&panel);
    auto *nombre = new QLineEdit(&panel);
    auto *calle = new QLineEdit(&panel);
    auto *buscar = new QPushButton(&panel);
    auto *activo = new QCheckBox(&panel);
    auto *propia = new QLabel(QStringLiteral("Propia :"), &panel);
    auto *nota = new QLineEdit(&panel);
    QGridLayout *g = DisponerFilas(&panel,
        { { "&Código :", codigo }, { "Nombre :", nombre }, { "Calle :", { calle, buscar } },
            TFilaForm::Ancho(activo), { propia, nota },
            TFilaForm::Nota(QStringLiteral("@CS = Código de Sucursal")) },
        2);
    ASSERT_EQ(panel.layout(), g);
    EXPECT_EQ(celda(g, codigo), (Celda { 0, 1, 1 }));
    EXPECT_EQ(celda(g, nombre), (Celda { 0, 3, 1 }));
    EXPECT_EQ(celda(g, activo), (Celda { 2, 0, 4 })); // after the half-filled line 1
    EXPECT_EQ(celda(g, nota), (Celda { 3, 1, 1 }));
    EXPECT_EQ(celda(g, propia), (Celda { 3, 0, 1 }));
    // Side by side in the control's cell, the first one stretching.
    EXPECT_EQ(celda(g, calle), Celda {});
    ASSERT_NE(calle->parentWidget(), nullptr);
    EXPECT_EQ(etiquetaDe(&panel, calle)->text(), QStringLiteral("Calle :"));
    EXPECT_EQ(etiquetaDe(&panel, codigo)->text(), QStringLiteral("&Código :"));
    EXPECT_EQ(etiquetaDe(&panel, nota), propia);
    EXPECT_EQ(celda(g, etiquetaDe(&panel, nombre)), (Celda { 0, 2, 1 }));
    bool hayNota = false;
    for (QLabel *l : panel.findChildren<QLabel *>())
        if (l->text() == QStringLiteral("@CS = Código de Sucursal")) {
            hayNota = true;
            EXPECT_EQ(celda(g, l), (Celda { 4, 0, 4 }));
        }
    EXPECT_TRUE(hayNota);
    EXPECT_EQ(g->columnStretch(1), 1);
    EXPECT_EQ(g->columnStretch(3), 1);
    EXPECT_EQ(g->columnStretch(0), 0);

    QWidget form;
    auto *importe = new QLineEdit(&form);
    QGroupBox *grupo = GrupoFilas(&form, "GrpImportes", QStringLiteral("Importes"),
        { { "Importe :", importe }, { "", new QCheckBox(&form) } });
    EXPECT_EQ(grupo->objectName(), QStringLiteral("GrpImportes"));
    EXPECT_EQ(grupo->title(), QStringLiteral("Importes"));
    EXPECT_EQ(importe->parentWidget(), grupo);
    EXPECT_EQ(celda(qobject_cast<QGridLayout *>(grupo->layout()), importe), (Celda { 0, 1, 1 }));
    EXPECT_EQ(grupo->findChildren<QLabel *>().size(), 1); // an empty caption makes no label
}
