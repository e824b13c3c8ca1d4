#pragma once
// What the final save of the invoicing screen asks of later parts of the screen and of the
// subsystems above invoicing: the prompts before saving, the fiscal printer, the electronic
// authorisation, the payment flow, the delivered quantities of a base voucher, expedition, the
// unpaid-vouchers report and the journal entry. Each provider registers at start-up; until then
// every call answers with the fallback written beside it. Tests swap them with
// platform::ScopedHook. The steps that read the draft are handed the edit being stored.
//
// AsentarCobroComprobante, ActualizarEntregadosComprobanteBase, MarcarRemitosFacturados,
// MarcarFiscalGuardado and GenerarAsientoComprobante run inside the save's unit of work (false or
// an exception undoes the whole save; they may run again when the server picks the save as a
// deadlock victim); every other step runs outside it, the fiscal print before and the rest after
// the commit.

#include "platform/hook.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QString>
#include <QtGlobal>

class TEdicionComprobante;

struct TServiciosGrabacionFacturador
{
    // The prompts and checks before saving; false when one was cancelled or failed. Fallback:
    // true.
    platform::Hook<bool(TEdicionComprobante &ed)> ConfirmarDatosComprobante {
        [](TEdicionComprobante &) { return true; }
    };
    // Opens the fiscal printer of the point of sale. Fallback: there is no fiscal printer
    // driver, false.
    platform::Hook<bool(qint32 idPtoVta)> InicializarImpFiscal { [](qint32) { return false; } };
    // Prints the draft on the fiscal printer, writing the printer's number into the draft's
    // Numero; false when the document was not completed. Fallback: false.
    platform::Hook<bool(TEdicionComprobante &ed)> ImprimirComprobanteFiscal {
        [](TEdicionComprobante &) { return false; }
    };
    // The fiscal document printed for the draft is now stored: the driver forgets it (until
    // then a second print of the draft sends nothing and gives the printer's number again).
    // Fallback: nothing.
    platform::Hook<void()> ComprobanteFiscalGuardado { [] {} };
    // Inside the save's unit: the record of the printed fiscal document becomes stored with the
    // voucher (both stand or neither). False or an exception undoes the save. Fallback: true.
    platform::Hook<bool(const TRComprobante &comp)> MarcarFiscalGuardado {
        [](const TRComprobante &) { return true; }
    };
    // Asks the tax agency to authorise the stored voucher; true when it was authorised (the
    // voucher then carries the agency's number). Fallback: false.
    platform::Hook<bool(qint32 idComprobante)> AutorizarComprobanteFE { [](qint32) {
        return false;
    } };
    // What the save's unit will post for the voucher (its current-account movement, the cash rows
    // of a direct cash sale), built before the unit. Fallback: nothing.
    platform::Hook<void(TEdicionComprobante &ed, const TRComprobante &comp)>
        PrepararCobroComprobante { [](TEdicionComprobante &, const TRComprobante &) {} };
    // Inside the save's unit: writes what PrepararCobroComprobante built, with the stored
    // voucher; false undoes the save. Fallback: nothing to write, true.
    platform::Hook<bool(TEdicionComprobante &ed, const TRComprobante &comp)>
        AsentarCobroComprobante { [](TEdicionComprobante &, const TRComprobante &) {
            return true;
        } };
    // The payment flow of the stored voucher. Fallback: nothing.
    platform::Hook<void(TEdicionComprobante &ed, TRComprobante &comp)> ProcesarCobroComprobante {
        [](TEdicionComprobante &, TRComprobante &) {}
    };
    // The quantities the stored voucher delivers of the voucher it was made from. Fallback:
    // nothing to do, true.
    platform::Hook<bool(TEdicionComprobante &ed, const TRComprobante &comp)>
        ActualizarEntregadosComprobanteBase { [](TEdicionComprobante &, const TRComprobante &) {
            return true;
        } };
    // The delivery notes the stored invoice takes in become invoiced and linked to it; false with
    // the reason (told once the unit is undone) when one of them can no longer be. Fallback:
    // nothing to do, true.
    platform::Hook<bool(const TRComprobante &comp, QString &motivo)> MarcarRemitosFacturados {
        [](const TRComprobante &, QString &) { return true; }
    };
    // Registers the voucher in expedition. Fallback: nothing.
    platform::Hook<void(const TRComprobante &comp)> InsertarComprobanteExpedicion {
        [](const TRComprobante &) {}
    };
    // The voucher printed through its layout at its point of sale (loaded first unless one is).
    // Fallback: the printing subsystem's routines.
    platform::Hook<void(const TRComprobante &comp, bool electronico, bool deConcepto)>
        ImprimirComprobanteFacturador;
    // The company's unpaid-vouchers report for those types. Fallback: nothing.
    platform::Hook<void(qint32 idEmpresa, const SetOfTipoComprobante &tipos)>
        ImprimirImpagosDeEmpresa { [](qint32, const SetOfTipoComprobante &) {} };
    // Automatic journal entries are on, asked before the unit when the books are in use.
    // Fallback: false.
    platform::Hook<bool()> GeneraAsientosAuto { [] { return false; } };
    // Inside the save's unit, once the voucher carries its number and after every child row:
    // the voucher's journal entry joins the unit (see ServiciosAsientosComprobante()). What comes
    // back is told or shown once the unit has committed. Fallback: nothing booked.
    platform::Hook<TTrasConfirmar(const TRComprobante &comp)> GenerarAsientoComprobante {
        [](const TRComprobante &) { return TTrasConfirmar(); }
    };

    TServiciosGrabacionFacturador();
};

TServiciosGrabacionFacturador &ServiciosGrabacionFacturador();
