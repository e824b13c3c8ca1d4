#pragma once
// Finishing the voucher being edited ("Terminar [F9]"): the checks before the save in their
// order, the delivery note an article invoice may store first, the final save or the save of an
// edited voucher, and what the edit does afterwards (a new draft, or the window asked to close);
// the voucher with a number given by hand, and the mail of the stored voucher.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

class TEdicionComprobante;

// What the credit check of a company found (the risk window shows it), every amount in the
// company's currency.
struct TRRiesgoCredito
{
    qint32 IdEmpresa = 0;
    TImporte LimiteCtaCte; // the company's own when above 0, else the branch's
    TImporte SaldoCtaCte;
    TImporte ChequesEnCartera; // received from the company, still in the portfolio
    TImporte ChequesEntregados; // received from it, passed on, not yet due
    TImporte RemitosNoFacturados;
    TImporte ImporteOperacion; // the operation being checked
    // LimiteCtaCte less everything above; 0 or less is exceeded.
    TImporte CreditoDisponible;
};

// What finishing needs from the subsystems above invoicing and from the fiscal printer driver.
// Each registers at start-up; a missing check passes, a missing form says "Disponible
// próximamente.". Tests swap them with platform::ScopedHook.
struct TServiciosTerminacion
{
    // The company's credit allows the amount in that currency; fills the record. Fallback: true.
    platform::Hook<bool(
        qint32 idEmpresa, QChar divisa, const TImporte &importe, TRRiesgoCredito &riesgo)>
        VerificarLimiteCredito;
    // The credit-risk window. Fallback: "Disponible próximamente.".
    platform::Hook<void(const TRRiesgoCredito &riesgo)> MostrarCtaCteRiesgoFinanciero;
    // Mails the stored voucher. Fallback: "Disponible próximamente.".
    platform::Hook<void(const TRComprobante &comp)> EnviarComprobantesPorMail;
    // The draft can be printed on the fiscal printer (it tells why not). Fallback: true (the
    // save then finds no driver and stops).
    platform::Hook<bool(TEdicionComprobante &ed)> ValidarComprobanteFiscal {
        [](TEdicionComprobante &) { return true; }
    };

    TServiciosTerminacion();
};

TServiciosTerminacion &ServiciosTerminacion();

// The dialogs of the finishing keys. Every fallback answers "cancelled"; the window side
// provides the real dialogs at start-up and tests answer them here.
struct TDialogosTerminacion
{
    // Ctrl+F9: point of sale (starting at idPtoVta) and number of the type; false when cancelled.
    platform::Hook<bool(const QString &titulo, quint8 tipo, qint32 &idPtoVta, QString &nro)>
        PedirNroCompLegalPtoVta;
    // Ctrl+F2: point of sale (starting at idPtoVta) and number of the voucher to look up.
    platform::Hook<TModalResult(quint16 &idPtoVta, QString &nroPtoVta, QString &nro)>
        PedirSucursalYNumero;
    // Shift+F6: the company's unbilled delivery notes.
    platform::Hook<void(qint32 idEmpresa)> MostrarRemitosNoFacturados;
    // Batch invoicing of delivery notes: one row per company, OK with the ids of the chosen
    // company's vouchers of those types and states; then several of those ids, OK with the
    // selected ones.
    platform::Hook<TModalResult(const QString &titulo, bool porFechas,
        const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados, QString &ids)>
        SeleccionarComprobanteFacturador;
    platform::Hook<TModalResult(const QString &titulo, QString &ids)>
        SeleccionarComprobantesDeLista;

    TDialogosTerminacion();
};

TDialogosTerminacion &DialogosTerminacion();

// The checks, each telling the user why it stops.
bool VerificarLimiteCtaCte(TEdicionComprobante &ed);
bool VerificarVentaBajoCosto(TEdicionComprobante &ed);
// Stores the delivery note that goes with an article invoice, when wanted, and rebuilds the
// invoice from it; false when the delivery note was wanted and not stored.
bool GenerarRemitoAutomatico(TEdicionComprobante &ed);
// The save (or the edit-save) and what the edit does after it; false when the voucher stays.
bool FinalizarComprobante(TEdicionComprobante &ed);
// Every check in order, then the save (what "Terminar [F9]" does).
void TerminarComprobante(TEdicionComprobante &ed);
// Ctrl+F9: the voucher with a point of sale, number and date given by hand, then finished.
void TerminarComprobanteConNumero(TEdicionComprobante &ed);
// Mails the voucher in CMail when the action is on and the voucher may be sent.
void EnviarComprobanteMail(TEdicionComprobante &ed);
