#pragma once
// The check boxes of a hand-built form written as a table instead of one statement each:
//
//     CrearCasillas(this, { { ChkSaldos, "ChkSaldos", QStringLiteral("Saldos a Cobrar") },
//                           { ChkCaja, "ChkCaja", QStringLiteral("Efectivo en Caja") } });
//
// The boxes are made in the order of the table (which also gives their tab order), unchecked.

#include "foundation/controlnombrado.h"

#include <QCheckBox>
#include <QString>

#include <initializer_list>

// One check box: where the form keeps it, its object name and its caption.
struct TCasillaFila
{
    QCheckBox *&Destino;
    const char *Nombre;
    QString Texto;
};

inline void CrearCasillas(QWidget *padre, std::initializer_list<TCasillaFila> casillas)
{
    for (const TCasillaFila &c : casillas)
        c.Destino = CrearControl<QCheckBox>(padre, c.Nombre, c.Texto);
}
