#pragma once
// A dialog's own actions put before the buttons its base class lays out (OK, Cancel).

#include "foundation/controlesform.h"

#include <initializer_list>

class QHBoxLayout;
class QWidget;

// Makes the buttons as CrearBoton does (named, not pressed by Enter) and puts them at the front of
// `fila`, in the order given.
void AnteponerBotones(QHBoxLayout *fila, QWidget *padre, std::initializer_list<TBotonFila> botones);
