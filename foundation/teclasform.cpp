/*
 * Finds the table row for a key press and runs its action.
 */
#include "foundation/teclasform.h"
#include "foundation/teclasola.h"

#include <QKeyEvent>

bool AtenderTecla(const QKeyEvent *ev, const QList<TTeclaForm> &tabla)
{
    const Qt::KeyboardModifiers mods = ev->modifiers();
    // The first match ends the search even when its action answers false.
    for (const TTeclaForm &fila : tabla)
        if (fila.m_teclas.contains(ev->key()) && (mods & fila.m_con) == fila.m_con)
            return fila.m_accion();
    return false;
}

bool AtenderTeclaSola(const QKeyEvent *ev, const QList<TTeclaForm> &tabla)
{
    // Exact comparison, so keypad keys, which carry KeypadModifier, are refused too.
    return ev->modifiers() == Qt::NoModifier && AtenderTecla(ev, tabla);
}
