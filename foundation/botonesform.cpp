/*
 * Makes each button and stores its pointer through the row's Destino.
 */
#include "foundation/botonesform.h"

void CrearBotones(QWidget *padre, std::initializer_list<TBotonFila> botones)
{
    for (const TBotonFila &b : botones)
        b.Destino = CrearBoton(padre, b.Nombre, b.Texto);
}
