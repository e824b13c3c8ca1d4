#pragma once
// The menu actions of a hand-built form and what each does, as one table (the actions' version of
// ConectarClics): ConectarAcciones(this, { { ActVerCtaCte, [this] { VerCtaCte(); } } }).

#include <QAction>
#include <QObject>

#include <functional>
#include <initializer_list>
#include <utility>

// Every row's call runs when its action is triggered; the form is the context of each connection,
// so none outlives it.
inline void ConectarAcciones(
    QObject *form, std::initializer_list<std::pair<QAction *, std::function<void()>>> acciones)
{
    for (const auto &[accion, llamada] : acciones)
        QObject::connect(accion, &QAction::triggered, form, llamada);
}
