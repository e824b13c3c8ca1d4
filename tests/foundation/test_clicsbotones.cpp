#include "foundation/clicsbotones.h"

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>

namespace {

class TFrmPrueba : public QDialog
{
public:
    TFrmPrueba()
    {
        ConectarClics(this,
            { { Propio, &TFrmPrueba::Nuevo }, { DeLaBase, &QDialog::accept },
                { Llamada, [this] { hecho += "l"; } }, { ConResultado, &TFrmPrueba::Contar },
                { Doble, &TFrmPrueba::Nuevo }, { Doble, [this] { hecho += "2"; } } });
    }
    void Nuevo() { hecho += "n"; }
    bool Contar()
    {
        hecho += "c";
        return true;
    }
    void accept() override
    {
        hecho += "a";
        QDialog::accept();
    }

    QPushButton *Propio = new QPushButton(this);
    QPushButton *DeLaBase = new QPushButton(this);
    QPushButton *Llamada = new QPushButton(this);
    QPushButton *ConResultado = new QPushButton(this);
    QPushButton *Doble = new QPushButton(this);
    QString hecho;
};

} // namespace

// A method of the form, a base's (reaching the override, as a direct connection does), a call, a
// method whose result is dropped, and two rows of one button running in the table's order.
TEST(ClicsBotones, CadaBotonLlamaSuAccionEnElOrdenDeLaTabla)
{
    TFrmPrueba f;
    const struct
    {
        QPushButton *boton;
        const char *hecho;
    } casos[] = { { f.Propio, "n" }, { f.DeLaBase, "a" }, { f.Llamada, "l" },
        { f.ConResultado, "c" }, { f.Doble, "n2" } };
    for (const auto &c : casos) {
        f.hecho.clear();
        c.boton->click();
        EXPECT_EQ(f.hecho, QString::fromLatin1(c.hecho)) << c.hecho;
    }
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// The form is the context: a button that outlives it calls nothing.
TEST(ClicsBotones, NadaSeLlamaDespuesDeDestruirElFormulario)
{
    QPushButton suelto;
    bool llamado = false;
    {
        QDialog f;
        ConectarClics(&f, { { &suelto, [&] { llamado = true; } } });
        suelto.click();
        EXPECT_TRUE(llamado);
    }
    llamado = false;
    suelto.click();
    EXPECT_FALSE(llamado);
}
