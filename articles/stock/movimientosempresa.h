#pragma once
// The voucher lines of articles sold to or bought from one company between two dates, and their
// cost and price totals (price × quote × quantity, without discounts), exact.

#include "foundation/importe.h"

#include <QDate>
#include <QStringList>

namespace platform {
class Query;
}

// The list's SELECT; bind it with VincularMovimientosEmpresa.
QStringList SQLMovimientosEmpresa();
void VincularMovimientosEmpresa(
    platform::Query &q, qint64 idEmpresa, const QDate &desde, const QDate &hasta);

struct TTotalesMovEmpresa
{
    TImporte Costo;
    TImporte Precio;
};
TTotalesMovEmpresa TotalesMovimientosEmpresa(
    qint64 idEmpresa, const QDate &desde, const QDate &hasta);
