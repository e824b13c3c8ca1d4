#pragma once
// Fiscal documents the printer printed whose voucher is not stored yet. Every print leaves a row
// (point of sale, type, printer's number, date, amounts, the draft it came from) in a short unit
// of its own right after the printer closed the document, so that the printer's number survives
// the program; the save of the voucher marks it stored inside its own unit. A row still pending
// is told at start-up and listed in the fiscal state window until a save or a supervisor
// resolves it, and F9 on its draft stores it without printing again.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QList>
#include <QString>
#include <optional>

struct TRFiscalPendiente
{
    qint64 Id = 0;
    qint32 IdPtoVta = 0;
    QString NroPtoVta;
    quint8 Tipo = 0;
    QString Numero; // the printer's
    QString CAIE;
    TDateTime FechaHora = 0;
    QString CodigoEmpresa, NombreEmpresa;
    TImporte Neto, IVA, Total;
    qint64 IdTmpComp = 0;
    QString Usuario;
};

// Row states.
constexpr quint8 FiscalPendiente = 0;
constexpr quint8 FiscalGuardado = 1;
constexpr quint8 FiscalResuelto = 2; // by a supervisor

// The document just printed for the invoicing screen's draft, in a unit of its own; false (the
// user told to note the number) when it could not be written.
bool RegistrarFiscalImpreso();
// The pending row of that draft at its point of sale and type, if any.
std::optional<TRFiscalPendiente> FiscalPendienteDeBorrador(
    qint64 idTmpComp, qint32 idPtoVta, quint8 tipo);
// Inside the save's unit: the pending row with the voucher's point of sale, type and number
// becomes stored with its id. False on a server error (the unit then rolls back).
bool MarcarFiscalGuardado(const TRComprobante &comp);
// The pending rows of the point of sale (0: every point of sale of the entity), oldest first.
QList<TRFiscalPendiente> FiscalesPendientes(qint32 idPtoVta = 0);
// A supervisor resolves a pending row (after the question); false when declined, not a
// supervisor, or already resolved.
bool ResolverFiscalPendiente(qint64 idPendiente);
// One line describing the row, as the messages and the state window show it.
QString DescribirFiscalPendiente(const TRFiscalPendiente &p);
// At start-up: the pending documents of the entity, in one warning; nothing when there are none.
void AvisarFiscalesPendientes();
