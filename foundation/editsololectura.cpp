/*
 * Builds display-only line edits; the second function reuses the first and only takes its focus
 * away.
 */
#include "foundation/editsololectura.h"

#include <QLineEdit>

QLineEdit *CrearEditLectura(QWidget *padre, const char *nombre, int largo)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    // Zero or a negative largo keeps QLineEdit's own default limit.
    if (largo > 0)
        e->setMaxLength(largo);
    e->setReadOnly(true);
    return e;
}

QLineEdit *CrearEditSoloLectura(QWidget *padre, const char *nombre, int largo)
{
    QLineEdit *e = CrearEditLectura(padre, nombre, largo);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
