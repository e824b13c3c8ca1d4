#pragma once
// A hand-built form's buttons wired to its actions as one table, in place of one connect per
// button:
//
//     ConectarBotones(this, { { BtnGrabar, &TFrmX::Grabar }, { BtnCancelar, &TFrmX::Cancelar } });
//
// Each click calls the action (a member of the form or of a base, taking nothing; what it returns
// is dropped) on the form; the buttons are connected in the table's order.

#include <QAbstractButton>
#include <functional>
#include <initializer_list>
#include <type_traits>

template <class Formulario> struct TBotonAccion
{
    template <class R, class C>
    requires std::is_base_of_v<C, Formulario> TBotonAccion(QAbstractButton *boton, R (C::*accion)())
        : Boton(boton)
        , Accion([accion](Formulario *f) { (f->*accion)(); })
    { }

    QAbstractButton *Boton;
    std::function<void(Formulario *)> Accion;
};

template <class Formulario>
void ConectarBotones(
    Formulario *form, std::type_identity_t<std::initializer_list<TBotonAccion<Formulario>>> botones)
{
    for (const TBotonAccion<Formulario> &b : botones)
        QObject::connect(
            b.Boton, &QAbstractButton::clicked, form, [form, accion = b.Accion] { accion(form); });
}
