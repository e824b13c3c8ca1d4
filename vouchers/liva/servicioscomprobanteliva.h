#pragma once
// What the VAT-book voucher entry asks of the e-invoicing client above the vouchers: the tax
// agency's check of a voucher received with a CAE. The client provides it at start-up; until then
// the user is told that the check is not available and nothing is printed.

#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

struct TServiciosComprobanteLIva
{
    // Submits the voucher (date, point of sale, number, type, issuer's CUIT, total and CAE) to the
    // tax agency's voucher-check service and shows the outcome; true when the agency confirms it.
    platform::Hook<bool(const TRComprobante &comp)> ConstatarComprobanteFE;

    TServiciosComprobanteLIva();
};

TServiciosComprobanteLIva &ServiciosComprobanteLIva();
