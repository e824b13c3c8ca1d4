#pragma once
// The buttons of a form written as one table: each row's button made with CrearBoton (named,
// Enter does not press it) in the order of the table, which is also their tab order; the form
// lays them out itself.
//
//     CrearBotones(this, { { BtnAceptar, "BtnAceptar", QStringLiteral("&Aceptar [F2]") },
//                          { BtnCancelar, "BtnCancelar", QStringLiteral("&Cancelar") } });

#include "foundation/controlesform.h"

void CrearBotones(QWidget *padre, std::initializer_list<TBotonFila> botones);
