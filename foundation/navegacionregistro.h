#pragma once
// The record-navigation buttons of a form, kept in its members and wired to how it moves.

#include "foundation/controlesform.h"

#include <QString>

#include <functional>

class QBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace platform {
class Dataset;
}

// The form's members that receive the four buttons.
struct TMiembrosNavegacion
{
    QPushButton *&Primero;
    QPushButton *&Anterior;
    QPushButton *&Siguiente;
    QPushButton *&Ultimo;
};
// What each button's tooltip says it goes to (empty: no tooltip).
struct TAyudasNavegacion
{
    QString Primero, Anterior, Siguiente, Ultimo;
};

// CrearBotonesRegistro into the members; each button calls ir with its step: -2 the first,
// -1 the previous, 1 the next, 2 the last.
void CrearNavegacionPorPasos(QWidget *padre, QBoxLayout *fila, TMiembrosNavegacion destino,
    const std::function<void(int)> &ir, const TAyudasNavegacion &ayudas = {});
// The same buttons calling mover with the dataset's routine for their record (first, prior, next,
// last).
void CrearNavegacionDataset(QWidget *padre, QBoxLayout *fila, TMiembrosNavegacion destino,
    const std::function<void(void (platform::Dataset::*)())> &mover);
// Page Up and Page Down of a form that moves by steps: ir(-1) and ir(1). False for any other key.
bool TeclaPasoRegistro(const QKeyEvent *ev, const std::function<void(int)> &ir);
