#include "foundation/controlesentabla.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QStringList nombresEn(QBoxLayout *fila)
{
    QStringList nombres;
    for (int i = 0; i < fila->count(); ++i)
        if (QWidget *w = fila->itemAt(i)->widget())
            nombres << w->objectName();
    return nombres;
}

} // namespace

// Each row's object lands where the form keeps it, named, on the parent and in the table's order
// (the tab order of widgets); a maker of the form's own is used as given.
TEST(ControlesEnTabla, CadaFilaQuedaDondeLaGuardaElFormNombradaYEnOrden)
{
    QWidget form;
    QAction *imprimir = nullptr, *salir = nullptr;
    CrearEnTabla<QAction>(&form, { { imprimir, "ActImprimir" }, { salir, "ActSalir" } });
    ASSERT_TRUE(imprimir && salir);
    EXPECT_EQ(imprimir->objectName(), QStringLiteral("ActImprimir"));
    EXPECT_EQ(salir->parent(), &form);

    QLineEdit *numero = nullptr, *fecha = nullptr;
    CrearEnTabla<QLineEdit>(&form,
        [](QWidget *padre, const char *nombre) {
            auto *e = CrearControl<QLineEdit>(padre, nombre);
            e->setReadOnly(true);
            return e;
        },
        { { numero, "EdtNumero" }, { fecha, "EdtFecha" } });
    ASSERT_TRUE(numero && fecha);
    EXPECT_TRUE(numero->isReadOnly() && fecha->isReadOnly());
    EXPECT_EQ(fecha->objectName(), QStringLiteral("EdtFecha"));
    const QObjectList hijos = form.children();
    EXPECT_LT(hijos.indexOf(imprimir), hijos.indexOf(salir));
    EXPECT_LT(hijos.indexOf(numero), hijos.indexOf(fecha));
}

// Buttons go at the end of a row, or in the table's order from a position on, before what the
// row already held (a dialog's Aceptar and Cancelar stay last); Enter presses none of them.
TEST(ControlesEnTabla, BotonesAlFinalODesdeUnaPosicion)
{
    QWidget form;
    auto *fila = new QHBoxLayout(&form);
    auto *aceptar = CrearBoton(&form, "BtnAceptar", QStringLiteral("&Aceptar"));
    fila->addWidget(aceptar);
    QPushButton *imprimir = nullptr, *detalle = nullptr, *salir = nullptr;
    AgregarBotones(fila, &form,
        { { imprimir, "BtnImprimir", QStringLiteral("&Imprimir") },
            { detalle, "BtnDetalle", QStringLiteral("&Detalle") } },
        0);
    AgregarBotones(fila, &form, { { salir, "BtnSalir", QStringLiteral("&Salir") } });
    EXPECT_EQ(
        nombresEn(fila), QStringList({ "BtnImprimir", "BtnDetalle", "BtnAceptar", "BtnSalir" }));
    EXPECT_EQ(detalle->text(), QStringLiteral("&Detalle"));
    EXPECT_FALSE(imprimir->autoDefault());

    QPushButton *a = nullptr, *b = nullptr;
    const QList<QPushButton *> hechos = CrearBotones(
        &form, { { a, "BtnA", QStringLiteral("A") }, { b, "BtnB", QStringLiteral("B") } });
    EXPECT_EQ(hechos, QList<QPushButton *>({ a, b }));
    EXPECT_EQ(b->parent(), &form);

    auto *aviso = AgregarAvisoSinFilas(fila, &form, "LblSinFilas", QStringLiteral("Sin filas"));
    EXPECT_EQ(nombresEn(fila).constLast(), QStringLiteral("LblSinFilas"));
    EXPECT_EQ(aviso->text(), QStringLiteral("Sin filas"));
    EXPECT_EQ(aviso->alignment(), Qt::AlignCenter);
}
