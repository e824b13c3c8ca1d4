#pragma once
// ObtenerProximoNumero for a caller that already holds what the preparation would ask the server
// (the time and the local currency's value, which it sets on the record itself): a save that runs
// many times a minute spares those reads inside its unit.

#include "vouchers/numeracion/numeracion.h"

bool ObtenerProximoNumero(
    const TREmpresa &empresa, quint8 tipo, TRComprobante &comp, const TValoresServidor &servidor);

// What ObtenerProximoNumero does to the numerator for `cantidad` vouchers prepared like `modelo`
// (PrepararComprobanteNuevo), each with a number of its own given, done once: inside the caller's
// READ COMMITTED unit without table locks, the numerator row of the type at the point of sale
// advances by one per voucher in one statement that holds the row until the unit ends. Only for a
// type of a series of its own whose given numbers are not checked against the stored vouchers,
// neither electronic nor received; false, with nothing done, for anything else (the caller then
// numbers them one by one).
bool AvanzarNumeradorNumerosDados(const TRComprobante &modelo, int cantidad);
