#pragma once
// The articles whose price changed in a period: one price type (portrait) or the six prices and
// the cost (landscape), with or without VAT on the price's taxed share.

#include "printing/reportegrilla.h"
#include "reports/movimientos/parametrosmovimientos.h"

struct TParamPrecios
{
    TParamMovimientos M; // dates and categories
    bool Todos = true; // the six prices; otherwise the one of `Columna`
    QString Columna; // an article price column (the price type's, through its guard)
    QString NombrePrecio; // the price type's name
    bool ConImpuestos = false;
    bool PorDescripcion = true;
};

TDescripcionGrilla DescripcionPreciosModificados(const TParamPrecios &p);

void ImprimirPreciosModificados(bool porDescripcion);
