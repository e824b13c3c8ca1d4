#include "invoicing/descuentosfacturador.h"

bool AplicarDescuentoItem() { return false; }
bool AplicarRecargoGeneral() { return false; }
bool VerificarLimiteFacturacion() { return true; }
bool VerificarLimiteRenglon() { return true; }
QString MensajeLimiteFacturacion(const TImporte &) { return {}; }
