#pragma once
// What the e-invoicing forms ask of other subsystems: the print layout and the printing of an
// authorised voucher (printing), and its registration in expedition (operations, above). The
// defaults print through the voucher's layout and register nothing.

#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

struct TServiciosFE
{
    // Resolves the voucher's layout; false (after its message) when there is none.
    platform::Hook<bool(const TRComprobante &comp)> AbrirFormularioComprobanteFE;
    platform::Hook<void(const TRComprobante &comp, bool soloPDF)> ImprimirComprobanteFE;
    platform::Hook<void(qint32 idComprobante)> InsertarComprobanteExpedicion { [](qint32) {} };

    TServiciosFE();
};
TServiciosFE &ServiciosFE();

// Registers the menu commands of the pending electronic vouchers (ActCompWSFE) and of the
// payment forms (ActImpuestosVEP).
void RegistrarServiciosFE();
