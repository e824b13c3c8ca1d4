#pragma once
// Several objects of one kind made on one parent, each kept by the form and named as the form
// calls it: one table in place of an assignment a control,
//
//     CrearEnTabla<platform::Query>(this, CrearConsultaLectura,
//         { { MyQListado, "MyQListado" }, { MyQCabecera, "MyQCabecera" } });
//     CrearEnTabla<QAction>(this, { { ActImprimir, "ActImprimir" }, { ActSalir, "ActSalir" } });
//
// The objects are made in the order of the table (the order also gives the tab order of widgets).

#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"

#include <QBoxLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>

#include <initializer_list>

// One row: where the form keeps the object and its object name.
template <class T> struct TCreadoEnTabla
{
    T *&Destino;
    const char *Nombre;
};

// Each row's object made by crear(padre, nombre).
template <class T, class P, class F>
void CrearEnTabla(P *padre, F &&crear, std::initializer_list<TCreadoEnTabla<T>> tabla)
{
    for (const TCreadoEnTabla<T> &c : tabla)
        c.Destino = crear(padre, c.Nombre);
}

// Each row's object made by its default constructor on the parent (CrearControl<T>).
template <class T, class P>
void CrearEnTabla(P *padre, std::initializer_list<TCreadoEnTabla<T>> tabla)
{
    for (const TCreadoEnTabla<T> &c : tabla)
        c.Destino = CrearControl<T>(padre, c.Nombre);
}

// CrearBoton buttons, in the order of the table, for the form to lay out: the buttons made.
inline QList<QPushButton *> CrearBotones(QWidget *padre, std::initializer_list<TBotonFila> botones)
{
    QList<QPushButton *> hechos;
    for (const TBotonFila &b : botones)
        hechos << (b.Destino = CrearBoton(padre, b.Nombre, b.Texto));
    return hechos;
}

// CrearBoton buttons added to an existing row or column of the form, in the order of the table:
// at its end, or from position `desde` on (a dialog's own buttons before its Aceptar and Cancelar).
inline void AgregarBotones(
    QBoxLayout *fila, QWidget *padre, std::initializer_list<TBotonFila> botones, int desde = -1)
{
    for (QPushButton *b : CrearBotones(padre, botones))
        fila->insertWidget(desde < 0 ? -1 : desde++, b);
}

// The centred notice under a list that shows while the list has no rows (the form shows and hides
// it), added to the list's column.
inline QLabel *AgregarAvisoSinFilas(
    QBoxLayout *columna, QWidget *padre, const char *nombre, const QString &texto = {})
{
    auto *l = CrearControl<QLabel>(padre, nombre, texto);
    l->setAlignment(Qt::AlignCenter);
    columna->addWidget(l);
    return l;
}
