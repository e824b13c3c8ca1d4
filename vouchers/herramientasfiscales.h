#pragma once
// The fiscal-printer tools of a point of sale (closings, cancellation, printer options) as the
// points-of-sale screen runs them. The printer driver belongs to the fiscal subsystem, above this
// one: it provides the hooks of TServiciosFiscalPtoVta at start-up; without it every tool says
// "No se pudo Inicializar el Controlador Fiscal.".
//
// A daily closing (Cierre-Z) is done by the printer whatever happens next; its voucher (type 80)
// must then be stored. When that save fails the figures are kept in memory for a retry and
// written to the log, and no success is claimed: the next "Cierre-Z" of that point of sale offers
// to store the kept voucher instead of closing again.

#include "foundation/kzfechas.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QtGlobal>

struct TServiciosFiscalPtoVta
{
    // Creates (or reuses) the driver of the point of sale; false when it cannot start.
    platform::Hook<bool(qint32 idPtoVta)> InicializarImpFiscal { [](qint32) { return false; } };
    // Closing kind 80 (Z) fills comp with the day's voucher; 79 (X) reports only.
    platform::Hook<bool(qint32 idPtoVta, quint8 tipoCierre, TRComprobante &comp)> RealizaCierreFiscal {
        [](qint32, quint8, TRComprobante &) { return false; }
    };
    platform::Hook<bool(qint32 idPtoVta)> CancelarComprobanteFiscal { [](qint32) { return false; } };
    platform::Hook<bool(qint32 idPtoVta, TDateTime &fechaHora)> GetFechaHoraFiscal {
        [](qint32, TDateTime &) { return false; }
    };
    platform::Hook<bool(qint32 idPtoVta)> SetREImpresionXCancelacion { [](qint32) { return false; } };
    platform::Hook<bool(qint32 idPtoVta, qint64 limite)> SetLimiteConsFinal {
        [](qint32, qint64) { return false; }
    };
};

TServiciosFiscalPtoVta &ServiciosFiscalPtoVta();

constexpr quint8 TipoCierreZ = 80;
constexpr quint8 TipoCierreX = 79;

// "Cierre-Z": closes the day and stores its voucher, or retries the store of a kept one. True
// when a closing voucher was stored.
bool RealizarCierreZ(qint32 idPtoVta);
// A closing voucher of that point of sale waits for a retry.
bool HayCierreZPendiente(qint32 idPtoVta);
// Forgets every kept closing (tests).
void OlvidarCierresZPendientes();

void RealizarCierreX(qint32 idPtoVta);
void CancelarDocumentoFiscal(qint32 idPtoVta);
void VerificarFechaHoraFiscal(qint32 idPtoVta);
void EstablecerReImpresionPorCorte(qint32 idPtoVta);
void EstablecerImporteMaximoFiscal(qint32 idPtoVta);
