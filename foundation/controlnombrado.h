#pragma once
// A control made on its parent with its object name, by which tests and the form's own code find
// it: the arguments of its constructor come first, the parent last, as Qt takes them.

#include <QString>

#include <utility>

template <class W, class P, class... A> W *CrearControl(P *padre, const char *nombre, A &&...args)
{
    auto *w = new W(std::forward<A>(args)..., padre);
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}
