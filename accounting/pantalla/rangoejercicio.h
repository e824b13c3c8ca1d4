#pragma once

#include "foundation/kzfechas.h"

#include <QString>

// Asks for a range of dates inside the loaded active fiscal year. desde and hasta change only when
// the user accepts and both ends lie in it (an end outside it says so); true then.
bool PedirRangoEjercicio(const QString &titulo, TDateTime &desde, TDateTime &hasta);
