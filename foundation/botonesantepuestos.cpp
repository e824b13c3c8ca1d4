/*
 * Inserts each new button at a rising index, so existing buttons move right and the table's order
 * is kept.
 */
#include "foundation/botonesantepuestos.h"

#include <QHBoxLayout>
#include <QPushButton>

void AnteponerBotones(QHBoxLayout *fila, QWidget *padre, std::initializer_list<TBotonFila> botones)
{
    int i = 0;
    for (const TBotonFila &b : botones) {
        b.Destino = CrearBoton(padre, b.Nombre, b.Texto);
        fila->insertWidget(i++, b.Destino);
    }
}
