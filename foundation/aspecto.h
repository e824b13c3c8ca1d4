#pragma once
// The program's language and look, whatever the machine is set to: Argentine Spanish for numbers,
// dates and Qt's own texts (standard buttons, context menus, file dialogs), icons from the
// freedesktop theme, and the widget styles that exist here.

#include <QIcon>
#include <QString>
#include <QStringList>

class QPushButton;

// Argentine locale as default and Qt's Spanish translations installed in the application; true
// when the translations were found (the locale is set either way).
bool InstalarIdiomaSistema();

// Picks an installed freedesktop icon theme (Breeze first) unless the desktop already set one.
void InstalarTemaIconos();

// The theme icon of that name (an empty icon when the theme has none).
QIcon IconoSistema(const QString &nombre);

// The icon that suits a main-menu action, by the words of its name; empty when none fits.
QString NombreIconoAccion(const QString &nombreAccion);

// Record navigation buttons: the theme's arrows with a tooltip instead of "|<" style texts.
enum class TBotonRegistro { Primero, Anterior, Siguiente, Ultimo };
void PrepararBotonRegistro(QPushButton *boton, TBotonRegistro cual);

// Styles offered to the user: Qt's own plus their dark variants ("Fusion Oscuro").
QStringList EstilosDisponibles();
// Applies a style of that list; an unknown or empty name leaves the current one. True when applied.
bool AplicarEstilo(const QString &nombre);
