/*
 * Checks how a form refuses a field, with a real window for the focus and MsjGuion recording the
 * message boxes asked for. A table of texts goes through CampoCompleto, comparing its answer, the
 * notice with its icon, and where the focus ends. RechazarCampo is then called directly.
 */
#include "foundation/rechazocampo.h"
#include "tests/support/msjguion.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// A blank field is refused with its notice, of the kind asked, and takes the focus; a filled one
// (text around blanks) passes without a word.
TEST(RechazoCampo, UnCampoEnBlancoSeRechazaConSuAvisoYTomaElFoco)
{
    QWidget ventana;
    auto *v = new QVBoxLayout(&ventana);
    auto *otro = new QLineEdit(&ventana);
    auto *campo = new QLineEdit(&ventana);
    v->addWidget(otro);
    v->addWidget(campo);
    ventana.show();
    // hasFocus is true only inside the active window, so the window is shown and activated before
    // the focus is set.
    QApplication::setActiveWindow(&ventana);
    otro->setFocus();

    const struct
    {
        const char *texto;
        TAvisoCampo como;
        bool completo;
        QMessageBox::Icon icono;
    } casos[] = { { "", TAvisoCampo::Error, false, QMessageBox::Critical },
        { "   ", TAvisoCampo::Informacion, false, QMessageBox::Information },
        { " 12 ", TAvisoCampo::Error, true, QMessageBox::NoIcon } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        MsjGuion guion;
        // The focus starts on the other edit, so finding it on campo afterwards proves the refusal
        // moved it.
        otro->setFocus();
        campo->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(
            CampoCompleto(campo, QStringLiteral("Debe completar número."), c.como), c.completo);
        if (c.completo) {
            EXPECT_TRUE(guion.pedidos().empty());
            EXPECT_FALSE(campo->hasFocus());
            continue;
        }
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Debe completar número."));
        EXPECT_EQ(guion.ultimo().icono, c.icono);
        EXPECT_TRUE(campo->hasFocus());
    }

    MsjGuion guion;
    // Refuses without looking at the text and returns false.
    EXPECT_FALSE(RechazarCampo(otro, QStringLiteral("Debe seleccionar un Tributo.")));
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Debe seleccionar un Tributo.") });
    EXPECT_TRUE(otro->hasFocus());
}
