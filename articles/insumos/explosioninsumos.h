#pragma once
// The cost of an article from its bill of materials: every input at every level with the
// quantity a production needs and, for the leaves, their last purchase cost, rolled up level by
// level in per-connection temporary tables N1..N10 of the main connection. The flattened tree
// stays in the temporary table InsTMP (Orden, Id_InsPadre, Id_Insumo, TieneInsumos,
// CantOriIns, CantParaProd, CostoUnit, CostoxCant, Nivel) for the caller to read.

#include "foundation/importe.h"

#include <QString>
#include <array>

struct TRInsumo
{
    qint32 IdInsumo = 0;
    qint64 IdEntidad = 0;
    qint32 IdArticulo = 0; // the parent
    qint32 IdArtInsumo = 0;
    bool TieneInsumos = false;
    TImporte Cantidad; // needed for the production
    TImporte CostoUnit; // leaves only
    TImporte CostoXCantidad; // leaf: cost of the quantity; parent: the sum of its inputs
    QString Orden; // at most 80 characters
    quint8 Nivel = 0; // 0: unused element
    quint16 IdUsuario = 0;
    quint8 Estado = 0;
};
inline constexpr int kMaxRInsumos = 255;
using TARInsumos = std::array<TRInsumo, kMaxRInsumos>;

// Levels below the article the explosion walks; a tree whose inputs go deeper is refused.
inline constexpr int kNivelesExplosion = 9;

// The bill-of-materials lines of the article neither annulled nor deleted; true when above 0.
// Article 0: false, cantidad untouched.
bool ContarInsumosArticulo(qint64 idArticulo, int &cantidad);

// Explodes the article's bill for `cantidad` units (cut to 2 decimals): the total cost of its
// inputs and the first 255 rows of the flattened tree (the rest of the array cleared). False
// with total 0 when the article has no inputs, and, after a message naming the article, when
// the tree goes deeper than kNivelesExplosion levels or an input is one of its own ancestors.
// No level table outlives the call; server errors reach the caller as platform::DatabaseError.
bool CalcularCostoXInsumos(
    qint64 idArticulo, TImporte &total, TARInsumos &insumos, const TImporte &cantidad);
