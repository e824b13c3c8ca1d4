/*
 * Takes the edit that CrearEdit builds and changes only its alignment, not its accepted
 * characters.
 */
#include "foundation/editnumero.h"

#include "foundation/controlesform.h"

#include <QLineEdit>

QLineEdit *CrearEditNumero(QWidget *padre, const char *nombre, int largo)
{
    QLineEdit *e = CrearEdit(padre, nombre, largo);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}
