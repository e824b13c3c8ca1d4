#pragma once
// The operations subsystem's services: the expedition hooks of the layers below, registered at
// start-up, and the mail routines through which expedition notices and subscription billing
// reach the mail subsystem (its sibling, which provides them at start-up).

#include "foundation/dtmodescalares.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

struct TServiciosCorreoOperaciones
{
    // Sends the filled mail record; true when the server accepted it. Fallback: nothing sent.
    platform::Hook<bool(const TRCuentaMail &cuenta)> EnviarMail { [](const TRCuentaMail &) {
        return false;
    } };
    // Mails a stored voucher to its customer (automatico: no question, no editor). Fallback:
    // nothing sent.
    platform::Hook<bool(bool automatico, const TRComprobante &comp)> EnviarComprobantesPorMail {
        [](bool, const TRComprobante &) { return false; }
    };
};

TServiciosCorreoOperaciones &ServiciosCorreoOperaciones();

void RegistrarServiciosOperaciones();
