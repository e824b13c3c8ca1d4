#pragma once
// The exploded bill of materials of an article: every input at every level, with the quantity
// needed for a quantity of the article (exact: the input's quantity per unit times its parent's
// need), depth first, each parent before its inputs.

#include "foundation/importe.h"

#include <QString>
#include <QVector>

struct TNodoInsumo
{
    int Nivel = 1; // 1: an input of the article itself
    qint64 IdPadre = 0;
    qint64 IdArtInsumo = 0;
    QString Codigo, Descripcion, Unidad;
    TImporte CantidadPorUnidad; // of its parent
    TImporte Cantidad; // needed
    bool TieneInsumos = false;
    // The input is one of its own ancestors: shown, never exploded again.
    bool Ciclo = false;
};

// Up to kMaxNivelesInsumos levels. The first level is read from `tablaPrimerNivel` (a work copy
// of the article's rows, or Articulos_Insumos itself); deeper levels from the stored bills.
inline constexpr int kMaxNivelesInsumos = 10;
QVector<TNodoInsumo> ArbolInsumos(qint64 idArticulo, const TImporte &cantidad,
    const QString &tablaPrimerNivel = QStringLiteral("Articulos_Insumos"));
