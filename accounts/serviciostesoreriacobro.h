#pragma once
// What the save of a collection or payment needs from the treasury, which sits above the
// accounts: the cash-book rows of its parts. The treasury registers them at start-up; each
// writer joins the save's unit of work (a refusal throws and undoes it).

#include "foundation/importe.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>

struct TServiciosTesoreriaCobro
{
    // The cash row of a cash amount in that currency and rate. Fallback: nothing, true.
    platform::Hook<bool(const TRComprobante &comp, QChar divisa, const TImporte &importe,
        const TImporte &cotizacion)>
        GrabarCajaContado { [](const TRComprobante &, QChar, const TImporte &, const TImporte &) {
            return true;
        } };
    // The cash-book detail row of the operation with its kind letter. Fallback: nothing, true.
    platform::Hook<bool(const TRComprobante &comp, const QString &rubro)> GrabarCajaDetComprobante {
        [](const TRComprobante &, const QString &) { return true; }
    };
};

TServiciosTesoreriaCobro &ServiciosTesoreriaCobro();
