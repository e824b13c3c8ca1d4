/*
 * Catches the key that would leave the code box and runs the check in its place; an event filter
 * that returns this true stops the key, so moving the focus is left to verificar.
 */
#include "articles/pantalla/dialogocodigoarticulo.h"

#include <QKeyEvent>

bool VerificarAlSalirDelCodigo(const QObject *obj, const QEvent *ev, const QObject *codigo,
    const std::function<void()> &verificar)
{
    if (obj != codigo || ev->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<const QKeyEvent *>(ev)->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Tab)
        return false;
    verificar();
    return true;
}
