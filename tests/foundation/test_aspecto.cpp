/*
 * Checks the look and language of the application against the Qt that is installed: the default
 * locale and Qt's translated texts, the styles on offer and what applying one does, and the icons
 * given to actions and record buttons. Locale and style belong to the whole process, so those two
 * tests note the value in force before they change it and put it back at the end.
 */
#include "foundation/aspecto.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

TEST(Aspecto, IdiomaArgentinoYTextosDeQtEnCastellano)
{
    // A default-constructed QLocale copies the default in force at that moment, so it has to be
    // taken before InstalarIdiomaSistema changes it.
    const QLocale previo;
    ASSERT_TRUE(InstalarIdiomaSistema()) << "faltan las traducciones de Qt (qt6-translations-l10n)";
    EXPECT_EQ(QLocale().name(), QStringLiteral("es_AR"));
    // Qt's own texts: context menus of every edit, standard buttons.
    EXPECT_EQ(
        QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copiar"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Deshacer"));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    QLocale::setDefault(previo);
}

TEST(Aspecto, EstilosQueExistenYSuVarianteOscura)
{
    const QStringList estilos = EstilosDisponibles();
    ASSERT_TRUE(estilos.contains(QStringLiteral("Fusion")));
    EXPECT_TRUE(estilos.contains(QStringLiteral("Fusion Oscuro")));
    // The older toolkit's skin names do nothing here and are not offered.
    EXPECT_FALSE(estilos.contains(QStringLiteral("Office2007Blue")));
    // A refused name, known from the older skins or empty, is reported by false.
    EXPECT_FALSE(AplicarEstilo(QStringLiteral("Office2007Blue")));
    EXPECT_FALSE(AplicarEstilo(QString()));

    const QString previo = QApplication::style()->name();
    ASSERT_TRUE(AplicarEstilo(QStringLiteral("Fusion Oscuro")));
    // Both variants answer to the same Qt style name, so only the palette tells them apart.
    // Lightness runs from 0 to 255: the dark window colour must stay below 100 and the light one
    // above 150.
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
    ASSERT_TRUE(AplicarEstilo(QStringLiteral("Fusion")));
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 150);
    AplicarEstilo(previo);
}

TEST(Aspecto, IconosDelTemaEnAccionesYBotonesDeRegistro)
{
    InstalarTemaIconos();
    struct Caso
    {
        const char *accion;
        const char *icono;
    };
    // The last row is an action without an icon, for which the name comes back empty.
    const Caso casos[] = { { "dxBarBtnSalir", "application-exit" },
        { "ActEmpresasABM", "contact-new" }, { "ActArticulosABM", "package-x-generic" },
        { "ActVariosCalculadora", "accessories-calculator" }, { "ActXyz", "" } };
    for (const Caso &c : casos)
        EXPECT_EQ(NombreIconoAccion(QLatin1String(c.accion)), QLatin1String(c.icono)) << c.accion;
    EXPECT_FALSE(IconoSistema(QStringLiteral("go-first")).isNull()) << "falta un tema de iconos";

    QPushButton b(QStringLiteral("|<"));
    PrepararBotonRegistro(&b, TBotonRegistro::Primero);
    EXPECT_FALSE(b.icon().isNull());
    EXPECT_TRUE(b.text().isEmpty());
    EXPECT_EQ(b.toolTip(), QStringLiteral("Primero"));
}

} // namespace
