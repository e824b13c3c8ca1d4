#pragma once
// What each action of the grant catalogues is called where the user meets it, so that the
// administrator who grants it sees more than its code: the caption of its place in the main menu
// with the sub-menus above it ("Artículos » Stock » Depósitos » ABM Depósitos"), or the
// function an action outside the menu turns on.

#include <QString>
#include <vector>

// Empty for a name no place of the program uses. Letter case counts; trailing blanks do not.
QString LeyendaAccion(const QString &nombre);

struct TLeyendaAccion
{
    QString nombre;
    QString leyenda;
};
// Every action with its caption, in menu order and then the actions outside the menu.
const std::vector<TLeyendaAccion> &LeyendasAcciones();
