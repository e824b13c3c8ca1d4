#pragma once
// The lines of a stored voucher as its detail view lists them: unit and line price, currency
// and, for orders, quotes and work orders, what was delivered and what is still pending of each
// line (the line's calculation row). The pending change itself is CambiarPendienteRenglon
// (afectaciones.h).

#include <QStringList>
#include <QtGlobal>

// The view shows the delivered and pending columns (and lets the pending quantity change) for
// this type: orders, quotes and work orders.
bool MuestraPendientes(quint8 tipo);
// The query reads the calculation rows for this type: the types above, and delivery notes too
// when lines are being chosen for a new voucher.
bool LeePendientes(quint8 tipo, bool seleccion);
// The query of the voucher's lines (parameter :id), by line number, every state. Columns
// Id_Venta, Id_Articulo, Id_Comprobante, CodigoEmisor, CodigoArticulo, DescripcionArticulo,
// Cantidad, PreciounitRenglon (Precio + ImporteIva for collections, else the price after the
// line's and the voucher's discounts), PrecioTotalRenglon, Observaciones, Entregado, Pendiente,
// DivisaAbreviacion. soloPendientes keeps the lines with something pending or no article.
QStringList SqlRenglonesComprobante(quint8 tipo, bool seleccion, bool soloPendientes);
