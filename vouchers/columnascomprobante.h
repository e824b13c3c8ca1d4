#pragma once
// The columns of Facturas that a TRComprobante reads and writes, each with its field and the
// form its value takes in SQL. Loading, insertion and update all walk this one list, so that a
// column is never read one way and written another.

#include "vouchers/registroscomprobantes.h"

#include <span>
#include <variant>

namespace platform {
class Field;
class Param;
} // namespace platform

namespace detail {

enum class TFormaColumna {
    Entero, // 0 is NULL
    Texto, // trimmed, repaired, cut; empty is NULL
    TextoVacio, // as Texto, but empty is ''
    Caracter, // one character as a text; character 0 is NULL
    Fecha, // 'yyyy-mm-dd'; the empty date is NULL (read from a DATETIME, the time is kept)
    Hora, // 'HH:mm:ss'; 0 is NULL
    Importe, // exact decimal
    Cotizacion, // exact decimal cut to 4 decimals
    Flag,
};

using TCampoComprobante = std::variant<qint32 TRComprobante::*, qint64 TRComprobante::*,
    quint8 TRComprobante::*, QString TRComprobante::*, char TRComprobante::*,
    double TRComprobante::*, bool TRComprobante::*, TImporte TRComprobante::*>;

struct TColumnaComprobante
{
    const char *columna;
    TFormaColumna forma;
    TCampoComprobante campo;
    int largo = 0; // texts only
};

// Every stored field, Id_Comprobante first.
std::span<const TColumnaComprobante> ColumnasComprobante();
// The entry of that Facturas column; std::logic_error when the table has none.
const TColumnaComprobante &ColumnaComprobante(const char *columna);

// The column's value into the field (NULL gives 0, the empty date or the empty text). The column
// may be another table's of the same form: the draft's header is read so.
void LeerColumna(const TColumnaComprobante &c, const platform::Field &f, TRComprobante &comp);
// The field bound as the column's SQL form.
void EnlazarColumna(const TColumnaComprobante &c, const TRComprobante &comp, platform::Param &p);

} // namespace detail
