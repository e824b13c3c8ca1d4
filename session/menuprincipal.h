#pragma once
// The main window's menu as data: every sub-menu, action and bar item in the order the menu bar
// shows them, with its caption, its place, its shortcut and its command. The window builds its
// actions and menus from this table, and the tests walk it.

#include <vector>

class TFrmPrincipal;

enum class TTipoEntrada {
    SubMenu, // a sub-menu (`ruta` empty: a menu of the bar)
    Accion, // an action of the catalogues, in its first (or only) place
    Item, // a bar item with its own name and command, shown and enabled with `accion` when given
    OtroLugar, // another place of the action `accion`, with its own caption
};

// A command the session itself carries out; null: the routine registered by a higher subsystem
// under the entry's name (FijarComandoMenu), else "Disponible próximamente.".
using TComandoPrincipal = void (*)(TFrmPrincipal &ventana);

struct TEntradaMenu
{
    TTipoEntrada tipo;
    const char *nombre; // object name (empty for another place of an action)
    const char *leyenda; // caption as shown
    const char *ruta; // names of the sub-menus from the bar down to the parent, "/"-separated;
                      // empty: no place in the menu bar
    const char *atajo = ""; // key sequence ("F12"), empty for none
    const char *accion = ""; // Item / OtroLugar: the action it follows
    TComandoPrincipal comando = nullptr;
};

// The whole menu: sub-menus before their items, items in display order.
const std::vector<TEntradaMenu> &EntradasMenuPrincipal();
