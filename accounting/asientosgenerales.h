#pragma once
// One general entry for the purchases, sales, payments or collections of a period, built by the
// automatic entries' builders and stored with the links of every voucher it books in one unit.

#include "accounting/asientos.h"

#include <QString>
#include <functional>

namespace platform {
class Connection;
}

// The kinds of general entries, in the order of the form's tabs; only the first four generate.
enum class TPestaniaAsientoGeneral : quint8 {
    Compras = 0,
    Ventas,
    Pagos,
    Cobros,
    PagosCtaCte,
    MovimientosFondos,
    ActivoFijo,
    PagoIVA,
    ResumenDDJJ,
    ResumenDDJJRectificatoria,
};
constexpr int CantidadPestaniasAsientoGeneral = 10;

struct TPedidoAsientoGeneral
{
    TPestaniaAsientoGeneral Pestania = TPestaniaAsientoGeneral::Compras;
    TDateTime Desde = 0;
    TDateTime Hasta = 0;
    bool Agrupado = true; // by account; otherwise by object
    bool NoProcesados = true; // only vouchers not booked yet
    TDateTime Fecha = 0; // of the entry
    QString Concepto;
};

// The entry of the vouchers of the period (not annulled, not deleted), with the ids of the
// vouchers it books ("12,15", empty when none). False after telling why: the entry's date out of
// the active fiscal year, a builder's message (a missing account), or cancelled by `seguir`
// (asked between the steps; returning false stops with nothing told). True with an empty list
// after "No se encuetran comprobantes disponibles para procesar.".
bool GenerarAsientoGeneral(const TPedidoAsientoGeneral &p, TAsientoConDetalle &asiento,
    QString &idsProcesados, const std::function<bool()> &seguir = {});

// Stores the entry and links every voucher of the list to it, in one unit; with noProcesados it
// first checks, with the settings row locked, that no voucher of the list was booked meanwhile
// and refuses (storing nothing) when one was.
TResultadoAsiento GrabarAsientoGeneral(
    const TAsientoConDetalle &asiento, const QString &idsComp, bool noProcesados);
namespace detail {
// The same on a connection of its own (a workstation of the concurrency tests).
TResultadoAsiento GrabarAsientoGeneral(platform::Connection *c, const TContextoAsiento &ctx,
    const TAsientoConDetalle &asiento, const QString &idsComp, bool noProcesados);
} // namespace detail
