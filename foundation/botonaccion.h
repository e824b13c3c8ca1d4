#pragma once
// A push button of a hand-built form wired to what it does.

#include <QBoxLayout>
#include <QPushButton>
#include <QString>

// A button of the form that Enter does not press (Enter moves between fields), calling accion on
// the form when clicked and, with fila, added to it.
template <typename Formulario, typename Accion>
QPushButton *CrearBotonAccion(
    Formulario *form, const QString &texto, Accion accion, QBoxLayout *fila = nullptr)
{
    auto *b = new QPushButton(texto, form);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, form, accion);
    if (fila)
        fila->addWidget(b);
    return b;
}
