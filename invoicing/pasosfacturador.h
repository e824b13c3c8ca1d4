#pragma once
// Steps of the entry routines that belong to other parts of the invoicing screen (starting a
// voucher, the company into the draft, copying stored vouchers, articles into lines, finishing).
// Each part provides its step when it registers; the fallback is what the screen does without it.
// Tests swap a step with platform::ScopedHook.

#include "companies/empresa.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QtGlobal>

class TFrmFacturador;

struct TPasosFacturador
{
    // Starts a voucher on the draft (number, date, point of sale). Fallback: nothing.
    platform::Hook<void(TFrmFacturador &)> InicComprobante { [](TFrmFacturador &) {} };
    // Loads the company by id into the screen and copies it into the draft. Fallback: the
    // header takes the id only.
    platform::Hook<void(TFrmFacturador &, qint32 idEmpresa)> CargarEmpresaEnCompTMP;
    // Refreshes the customer-account display. Fallback: nothing.
    platform::Hook<void(TFrmFacturador &)> RefrescarCtaCte { [](TFrmFacturador &) {} };
    // Copies a stored voucher into the draft: as a similar new voucher, as the base of the new
    // one, or keeping its identities for an edit. Fallback: nothing.
    platform::Hook<void(TFrmFacturador &, qint32 idComp)> CopiarComprobanteSimilar {
        [](TFrmFacturador &, qint32) {}
    };
    platform::Hook<void(TFrmFacturador &, qint32 idComp)> CopiarComprobanteATmp {
        [](TFrmFacturador &, qint32) {}
    };
    platform::Hook<void(TFrmFacturador &, qint32 idComp)> CopiarComprobanteParaEditar {
        [](TFrmFacturador &, qint32) {}
    };
    // Customer perceptions, deposit, delivered and pending quantities. Fallback: nothing.
    platform::Hook<void(TFrmFacturador &)> AsignarPercepciones { [](TFrmFacturador &) {} };
    platform::Hook<void(TFrmFacturador &)> PreparaDeposito { [](TFrmFacturador &) {} };
    platform::Hook<void(TFrmFacturador &)> InicializarPendientesTmp { [](TFrmFacturador &) {} };
    // Appends a draft line for the article, initialised and filled from it, and leaves it
    // current in edit. Fallback: a line with the article id and the next line number.
    platform::Hook<void(TFrmFacturador &, qint32 idArticulo)> AgregarRenglonArticulo;
    // The express purchase's choices: the supplier, the voucher type (0: cancelled) and its one
    // line (false: cancelled): the company picker of suppliers, the voucher-type choice among
    // invoices and notes received, the one-line dialog.
    platform::Hook<bool(TREmpresa &)> ElegirProveedor;
    platform::Hook<quint8()> ElegirTipoCompra;
    platform::Hook<bool(TRCompDetalle &)> EditarRenglonComprobante;
    // The finishing step (store, number, print); sets IdUltCompGenerado. Fallback: nothing.
    platform::Hook<void(TFrmFacturador &)> TerminarComprobante { [](TFrmFacturador &) {} };
    // Writes the edited draft back over the stored voucher IdCompEdit; false when nothing was
    // written. Fallback: false.
    platform::Hook<bool(TFrmFacturador &)> GrabarEdicionComprobante {
        [](TFrmFacturador &) { return false; }
    };

    TPasosFacturador();
};

TPasosFacturador &PasosFacturador();
