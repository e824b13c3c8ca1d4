#pragma once
// ObtenerProximoNumero for a caller that already holds what the preparation would ask the server
// (the time and the local currency's value, which it sets on the record itself): a save that runs
// many times a minute spares those reads inside its unit.

#include "vouchers/numeracion/numeracion.h"

bool ObtenerProximoNumero(
    const TREmpresa &empresa, quint8 tipo, TRComprobante &comp, const TValoresServidor &servidor);
