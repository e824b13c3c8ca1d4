#pragma once
// The buttons of a hand-built form and what a click on each does, written as one table instead of
// a connect a button: ConectarClics(this, { { BtnNuevo, &TFrm::Nuevo }, { BtnSalir,
// &QDialog::accept }, { BtnImprimir, [this] { Imprimir(false); } } }).

#include <QAbstractButton>
#include <QObject>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

// One row: the button and either a method of the form without arguments (its own or a base's,
// whatever it returns) or a call.
template <class Formulario> struct TClicBoton
{
    template <class R, class Base>
    requires std::is_base_of_v<Base, Formulario> TClicBoton(QAbstractButton *b, R (Base::*metodo)())
        : boton(b)
        , accion([metodo](Formulario *f) { (f->*metodo)(); })
    { }
    template <class F>
    requires std::is_invocable_v<F &> TClicBoton(QAbstractButton *b, F &&llamada)
        : boton(b)
        , accion([l = std::forward<F>(llamada)](Formulario *) mutable { l(); })
    { }

    QAbstractButton *boton;
    std::function<void(Formulario *)> accion;
};

// Every row's button calls its action on the form when clicked, in the order of the table; the
// form is the context of each connection, so none outlives it.
template <class Formulario>
void ConectarClics(
    Formulario *form, std::initializer_list<TClicBoton<std::type_identity_t<Formulario>>> clics)
{
    for (const auto &c : clics)
        QObject::connect(
            c.boton, &QAbstractButton::clicked, form, [form, a = c.accion] { a(form); });
}
