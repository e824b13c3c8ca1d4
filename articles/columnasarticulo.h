#pragma once
// The columns of the article table that the record carries, in the order of the INSERT and UPDATE
// statements, and how each is read into and bound from the record.

#include "articles/articulos.h"

#include <variant>
#include <vector>

namespace platform {
class Dataset;
class Query;
} // namespace platform

namespace articulos_detalle {

enum class TipoColumna {
    Texto, // trimmed, repaired, NULL when empty; cut to its length when loaded
    Letra, // one character, NULL when none
    Decimal, // exact, cut (not rounded) to 9 decimals
    IdNulo, // integer, NULL when 0
    Entero, // integer, 0 stays 0
    Fecha, // NULL for the empty date
    Logico,
};

using RefCampo = std::variant<QString *, qint64 *, int *, bool *, QDate *, QChar *>;

struct Columna
{
    const char *nombre;
    TipoColumna tipo;
    int largo;
    RefCampo (*campo)(TRArticulo &);
    bool seEscribe = true; // false: loaded only
};

// Every column of the record; the written ones first, in statement order.
const std::vector<Columna> &ColumnasArticulo();

// Copies the current row of the dataset into the record (cleared first).
void LeerArticulo(const platform::Dataset &ds, TRArticulo &articulo);
// "col1, col2, ..." and ":col1, :col2, ..." / "col1 = :col1, ..." of the written columns.
QString ListaColumnasArticulo();
QString ListaValoresArticulo();
QString ListaAsignacionesArticulo();
// Binds every written column of the record to the query's parameters of the same name.
void VincularArticulo(platform::Query &q, const TRArticulo &articulo);

} // namespace articulos_detalle
