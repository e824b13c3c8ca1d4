#pragma once
// The money of a project: the totals of its advances, expenses and instalment packs, and the
// rules that open the instalment plan and its controls.

#include "operations/proyectos/proyectos.h"

class TProgresoTrabajo;

struct TTotalesProyecto
{
    TImporte TtlAnticipos; // SUM(Total) of the advances
    TImporte SaldoAnticipos; // SUM(Saldo) of the advances; the agreed advance without any
    TImporte TtlGastos;
    TImporte TtlEnCuotas; // quantity x amount over the ten packs
    int CantTtlCuotas = 0;
    int CantAnticipos = 0;

    // What is left of the agreed advance.
    TImporte RestoAnticipo(const TRProyecto &p) const { return p.ImpSenia - TtlAnticipos; }
};

TTotalesProyecto CalcularTotalesProyecto(const TRProyecto &p);

// Which controls of the plan are open.
struct TReglasCuotas
{
    bool PlanHabilitado = false; // the agreed advance is paid in full
    int PackHabilitado = 0; // the one pack row that can be typed (1..10); 0: none
    bool PrimerVenceHabilitado = false; // no pack has an amount yet
    bool EliminaPackVisible = false;
};

// instalmentsApplied: the instalments that already apply to the project voucher.
TReglasCuotas ReglasCuotasProyecto(const TRProyecto &p, const TTotalesProyecto &t, bool supervisor,
    bool perfil1, int cuotasAplicadas);

// Links every unpaid (state 2) instalment, advance and expense of the project to the parameters.
void AplicarFinanciacionImpagos(qint64 idCompProy, qint64 idParam);
// Links those of them that have no parameters yet to the project's.
void VincularComprobantesFinanciacion(qint64 idCompProy, qint64 idParam);

// ---- Advances, expenses and commissions ---------------------------------------------------------

// A new advance (93) or expense (94) of the project's holder in one unit: the numbered voucher,
// its current-account row, its application to the project and its link to the project's
// parameters. An advance beyond what is left of the agreed advance is refused with the message.
// The new voucher's id; 0 after a message when refused.
qint32 GrabarAnticipoGasto(
    const TRProyecto &p, quint8 tipo, TDateTime fecha, const TImporte &importe, qint64 idParam);
// "$ " and the amount in the branch's amount mask.
QString Pesos(const TImporte &x);
// "El Importe ingresado (<importe>), supera el saldo de cancelación (<resto>)del Anticipo
// pactado."
QString MensajeSuperaAnticipo(const TImporte &importe, const TImporte &resto);
// The payment of a stored advance or expense, asked after its unit: current account (2), cash
// (1) or a composed collection (4). A cancelled composition withdraws the current-account row and
// asks the mode again; a cancelled choice leaves the voucher as it is, on the account.
void PagarAnticipoGasto(qint32 idComp);

// The seller's commission on an advance or expense in one unit: the voucher's seller and
// commission, the commission voucher (113) of the seller, its negative current-account row and
// its application to the advance. False after a message when refused.
bool GrabarComisionAnticipo(qint32 idAnticipo, qint32 idVendedor, const TImporte &importe);

// ---- Packs of instalments -----------------------------------------------------------------------

// The holder's next instalment number: its last type-39 number plus one (1 without any).
int ProximoNroCuota(qint64 idTitular);

// Pack n (1..10) of the project: every instalment with its current-account row, application and
// link, and the pack's quantity, amount and ids in the project row, in one unit under the
// holder's row lock (so numbers never repeat across workstations), continuing one month after
// the last instalment of the project or at the first due date. `venceConfirmado` is the first
// due date of pack 1 (0 for the others). False after a message when refused or cancelled:
// nothing stays.
bool GenerarPackCuotas(qint64 idCompProy, int n, int cantidad, const TImporte &importe,
    TDateTime venceConfirmado, qint64 idParam, TProgresoTrabajo *progreso = nullptr);

// Deletes every instalment of the last generated pack and clears the pack, all or nothing; a
// refused instalment is named and nothing changes. False when nothing was deleted.
bool EliminarUltimoPackCuotas(qint64 idCompProy);
