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

#include <QList>
#include <QStringList>
#include <QtGlobal>

struct TServiciosFiscalPtoVta
{
    // Creates (or reuses) the driver of the point of sale; false when it cannot start.
    platform::Hook<bool(qint32 idPtoVta)> InicializarImpFiscal { [](qint32) { return false; } };
    // Closing kind 80 (Z) fills comp with the day's voucher; 79 (X) reports only.
    platform::Hook<bool(qint32 idPtoVta, quint8 tipoCierre, TRComprobante &comp)>
        RealizaCierreFiscal { [](qint32, quint8, TRComprobante &) { return false; } };
    platform::Hook<bool(qint32 idPtoVta)> CancelarComprobanteFiscal { [](qint32) {
        return false;
    } };
    platform::Hook<bool(qint32 idPtoVta, TDateTime &fechaHora)> GetFechaHoraFiscal {
        [](qint32, TDateTime &) { return false; }
    };
    platform::Hook<bool(qint32 idPtoVta, TDateTime fechaHora)> SetFechaHoraFiscal {
        [](qint32, TDateTime) { return false; }
    };
    // The printer's state screen.
    platform::Hook<void(qint32 idPtoVta)> MostrarImpFiscEstado { [](qint32) {} };
    // Brand ("Hasar", "Epson") and model code of the started driver.
    platform::Hook<bool(qint32 idPtoVta, QString &marca, int &modelo)> MarcaModeloFiscal {
        [](qint32, QString &, int &) { return false; }
    };
    // A header (1 to 5) or footer (11 to 14) line of the printer.
    platform::Hook<QString(qint32 idPtoVta, int linea)> GetLineaFiscal { [](qint32, int) {
        return QString();
    } };
    platform::Hook<void(qint32 idPtoVta, int linea, const QString &texto)> SetLineaFiscal {
        [](qint32, int, const QString &) {}
    };
    platform::Hook<bool(qint32 idPtoVta)> SetREImpresionXCancelacion { [](qint32) {
        return false;
    } };
    platform::Hook<bool(qint32 idPtoVta, qint64 limite)> SetLimiteConsFinal { [](qint32, qint64) {
        return false;
    } };
};

TServiciosFiscalPtoVta &ServiciosFiscalPtoVta();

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
// Asks a new date and time starting at the printer's and sets it after a confirmation.
void EstablecerFechaHoraFiscal(qint32 idPtoVta);
// Printer lines of the header (1 to 5) and footer (11 to 14). Only Hasar models 8, 13, 19 and 35
// have them: for any other printer nothing is read or written (false).
bool LeerLineasFiscales(qint32 idPtoVta, const QList<int> &lineas, QStringList &textos);
bool GuardarLineasFiscales(qint32 idPtoVta, const QList<int> &lineas, const QStringList &textos);
// The model codes the driver knows, then the printer's state screen.
void VerEstadoFiscal(qint32 idPtoVta);
void EstablecerReImpresionPorCorte(qint32 idPtoVta);
void EstablecerImporteMaximoFiscal(qint32 idPtoVta);
