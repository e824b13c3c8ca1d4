#pragma once
// The heading line at the top of a form: a named label in bold, `escala` times the usual size.

#include "foundation/controlnombrado.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>

inline QLabel *AgregarEncabezado(QBoxLayout *columna, QWidget *padre, const char *nombre,
    qreal escala, const QString &texto = {})
{
    auto *l = CrearControl<QLabel>(padre, nombre, texto);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * escala);
    l->setFont(f);
    columna->addWidget(l);
    return l;
}
