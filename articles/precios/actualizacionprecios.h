#pragma once
// General price updates: one price (the cost or a sale list) of many articles raised or lowered
// by a percentage. The preview lives in a temporary table of the connection; saving writes a log
// (header and one row per article, values before and after) and touches no article; applying
// writes the "after" values into the articles, restoring writes the "before" values back.

#include "articles/articulos.h"
#include "foundation/importe.h"

#include <QString>
#include <array>
#include <optional>

inline const QString TablaPrevPrecios = QStringLiteral("PrevPreciosTMP");
inline constexpr int kPermisoModificarPrecios = 18;
inline constexpr int kListasPrecio = 6;

// The list a price type updates: 0 the cost (type 1), 1 to 6 the sale lists; -1 for a type that
// is never offered (6 "Costo Promedio", 127 "Preguntar", unknown).
int ListaDeTipoPrecio(int tipoPrecio);

// What the editor filters and records.
struct TFiltroActualPrecios
{
    int TipoPrecio = 1;
    TImporte Porcentaje; // two decimals at most (cut by the editor)
    QString Rubros = QStringLiteral("0-2047");
    bool DivisaTodas = true;
    QString Divisa = QStringLiteral("P"); // one-letter code of the chosen currency
    qint64 IdProveedor = 0;
    qint64 IdMarca = 0;
    QString Palabra1, Palabra2;
    TArticulosOrdenadosX Orden = ArtOrdXId; // ArtOrdXId, ArtOrdXCodigo or ArtOrdXDescripcion
    QString CodigoDesde, CodigoHasta, DescripcionDesde, DescripcionHasta;
};

// The category text holds only digits, commas and hyphens (and is not empty).
bool RubrosActualizacionValidos(const QString &texto);

// The values of one article before the update, and what the update computes for it.
struct TPreciosAnteriores
{
    TImporte Costo;
    std::array<TImporte, kListasPrecio> Recargos;
    std::array<TImporte, kListasPrecio> Precios;
};
struct TPreciosPosteriores
{
    TImporte Costo;
    std::array<std::optional<TImporte>, kListasPrecio> Recargos; // only the computed ones
    std::array<std::optional<TImporte>, kListasPrecio> Precios;
};
// The arithmetic of one article (x plus p % = x + x p / 100, each product rounded once to nine
// decimals, half away from zero): the cost carries the six sale prices by their surcharges (a
// surcharge of 0 gives the cost itself); a sale list recomputes its surcharge over the cost (-100
// with a cost of 0). The preview computes the same values set-based.
TPreciosPosteriores CalcularActualizacionArticulo(
    int tipoPrecio, const TImporte &porcentaje, const TPreciosAnteriores &antes);

// Drops and re-creates the preview and fills it with the articles the filter selects (values
// before only); the number of rows. Server errors are thrown.
int ArmarPrevisualizacionPrecios(const TFiltroActualPrecios &filtro);
// Computes the "after" columns of every preview row. Server errors are thrown (a value that
// does not fit its column among them).
void CalcularPrevisualizacionPrecios(int tipoPrecio, const TImporte &porcentaje);
// Empties the preview (the cost question declined: nothing can be saved).
void DescartarPrevisualizacionPrecios();
// Ticks or unticks one preview row (by its Id_ActualPrecioDet).
void FijarActualizarPrevisualizacion(qint64 idFila, bool actualizar);
// Rows of the preview that are ticked.
int ContarPrevisualizacionMarcada();

// Stores the header and the ticked preview rows in one unit; the header's id, or 0 after showing
// "Imposible generar Actualizión de precios." (nothing stored). Concept cut to 50, user to 20.
qint64 GuardarActualizacionPrecios(
    const TFiltroActualPrecios &filtro, const QString &concepto, const QString &usuario);

// The stored header, for the list and the editor in browse mode.
struct TRActualPrecios
{
    qint64 IdActualPrecio = 0;
    TDateTime FechaAlta = 0;
    QString Descripcion;
    TFiltroActualPrecios Filtro;
    bool Actualizo = false;
    int Estado = 0;
};
bool CargarActualizacionPrecios(qint64 idAct, TRActualPrecios &r);
// Detail rows that take part (Actualizar) and are not deleted.
int ProductosActualizacionPrecios(qint64 idAct);

// Applies (aplicar) or restores the update in one unit: the articles take the stored "after" (or
// "before") values and FechaCambioPrecio = the header's FechaAlta, and the header's Actualizo
// follows. False with a message when the update is missing, deleted, already in that state, or
// the server fails (nothing changed then). The caller checks permission 18.
bool AplicarActualizacionPrecios(qint64 idAct, bool aplicar);
// Marks the header and its rows deleted (22), in one unit; refused with a message while applied.
bool EliminarActualizacionPrecios(qint64 idAct);
