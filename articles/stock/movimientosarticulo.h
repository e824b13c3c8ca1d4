#pragma once
// The movements of one article: its voucher lines between two dates in the working table
// ArtMovs_TMP (per connection, rebuilt each time), with quantities in and out by the voucher
// type's stock effect, the running balance and the totals and averages of costs and prices.
// Server errors are thrown (platform::DatabaseError).

#include "foundation/importe.h"

#include <QDate>
#include <QString>
#include <optional>

inline const QString TablaMovimientosArticulo = QStringLiteral("ArtMovs_TMP");

struct TFiltroMovimientosArticulo
{
    qint64 IdArticulo = 0;
    QDate Desde;
    QDate Hasta;
    // With a company: only its lines (as supplier for a purchase, as customer otherwise), every
    // line whether it moved stock or not, and the balance without the unit's rounding.
    qint64 IdEmpresa = 0;
    bool EsCompra = false;
    // The voucher type the caller is editing: 95 takes every line's price as a cost, 6 and 22
    // every line's discounted price as a sale price.
    int TipoComprobanteActual = 0;
};

struct TTotalesMovimientos
{
    TImporte CantIngresos;
    TImporte CantEgresos;
    TImporte Costo; // quotation x cost x quantity in
    TImporte Precio; // quotation x price x quantity out
    TImporte SaldoInicial; // the stock before the period (0 with a company)
    TImporte Saldo; // the last running balance
    TImporte Diferencia() const { return CantIngresos - CantEgresos; }
    // Cost / quantity in and price / quantity out; 0 for no quantity.
    TImporte CostoPromedio() const;
    TImporte PrecioPromedio() const;
};

// The entity's initial movement reasons (entry "Movimiento entre depositos"; exits "Movimiento
// entre depositos", "Mortandad", "Destrucción") of one kind (true: entries) or of both, each only
// when the entity has no live reason of that kind and text: a kind that is missing never
// duplicates the reasons of the other.
void CrearTiposMovsStockIniciales(qint64 idEntidad, std::optional<bool> incStock = std::nullopt);

// Builds the working table for the filter and fills its balances, which start from the stock
// before the period; the totals of the period.
TTotalesMovimientos ConstruirMovimientosArticulo(const TFiltroMovimientosArticulo &filtro);
