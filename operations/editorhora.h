#pragma once
// The time box of the agenda and calendar settings: hours and minutes, with its object name.

#include <QString>
#include <QTimeEdit>

inline QTimeEdit *CrearEditorHora(QWidget *padre, const char *nombre)
{
    auto *e = new QTimeEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}
