#pragma once
// What a holder's debt goes through: its projection with the interest simulated at a collection
// date, the interest a collection records and the clean-up of what stays unpaid of it, the manual
// interest, the discount and the refinancing. Every write is one unit of work: it stays whole or
// leaves nothing.

#include "accounts/financiacion/financiacion.h"
#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QString>
#include <vector>

class TProgresoTrabajo;

// One row of a projected current account; nothing of it is stored.
struct TFilaProyeccion
{
    qint64 IdComprobante = 0; // 0 for a simulated row
    quint8 Tipo = 0;
    qint64 IdEmpresa = 0;
    TDateTime Fecha = 0;
    QString Estado; // "Simulado" for the rows the projection adds
    QString Concepto;
    TImporte Importe;
};

// The interest of one unpaid voucher as the projection computed it.
struct TInteresProyectado
{
    qint64 IdComprobante = 0;
    TRFinanciacionParametros Param;
    TDateTime Desde = 0;
    TImporte Saldo;
    TImporte Interes;
};

struct TProyeccionDeuda
{
    std::vector<TFilaProyeccion> Filas;
    std::vector<TInteresProyectado> Intereses;
};

// The unpaid types a collection with interest lists: instalments, refinancings, interest,
// advances and expenses.
SetOfTipoComprobante TiposDeudaCobro();
// The types whose interest a collection records, and a refinancing takes: the same but interest.
SetOfTipoComprobante TiposDeudaRefinanciable();

// When a voucher starts to bear interest: its due date, or for a refinancing the first day of the
// month after the later of its date and the holder's last collection (type 42).
TDateTime InicioInteresDeuda(quint8 tipo, TDateTime fecha, TDateTime vence, qint64 idEmpresa);

// The company's unpaid vouchers at the date, each with its balance, and after each one with
// financing parameters its simulated interest (none for an interest voucher, nor for a
// refinancing whose interest would start in the month of the date). A wholly unpaid interest
// voucher is left out: the collection removes it. False when the company owes nothing.
bool ArmarProyeccionDeuda(qint64 idEmpresa, TDateTime al, TProyeccionDeuda &p);

// "Intereses calculados al dd-mm-yyyy del <voucher>".
QString ConceptoInteresProyectado(TDateTime al, qint64 idComprobante);

// Records the projection's interest to the date as interest vouchers, all in one unit, each
// noted as recorded by a collection (so that the clean-up may remove it). False after a message
// when refused: nothing stays.
bool RegistrarInteresesCobro(const TProyeccionDeuda &p, TDateTime al);

// Deletes the company's interest vouchers that a collection recorded and that stay wholly unpaid;
// manual ones and those partly collected stay. The number deleted.
int EliminarInteresesNoCobrados(qint64 idEmpresa);

// ---- Manual interest, discount and refinancing --------------------------------------------------

// "Interes %<P> Aplicado a : <vouchers>" cut to 80, with P = interest / base x 100 cut to the
// amount decimals.
QString ConceptoInteresManual(const TImporte &base, const TImporte &interes, const QString &ids);

// An interest voucher (57) of the holder dated `fecha` for the interest, unpaid, posted to its
// account, applied to each voucher of the list and noted as manual (the clean-up of a collection
// never removes it), in one unit. False after a message when refused (the interest above the
// base included): nothing stays.
bool GrabarInteresManual(const TREmpresa &e, const QString &ids, TDateTime fecha,
    const TImporte &base, const TImporte &interes, TRComprobante &nuevo);

// A discount voucher (112) of the holder for the amount, settled at once, posted to its account,
// and the voucher's balance lowered by the amount with the application recorded, in one unit. An
// amount of 0 or above the voucher's balance is refused with a message; nothing stays.
bool GrabarDescuento(
    const TREmpresa &e, qint32 idComprobante, const TImporte &importe, TRComprobante &nuevo);

// The refinancing of the chosen vouchers (a comma list) into one voucher (40) of the total, with
// the parameters stored and linked to it. Only the chosen vouchers leave the account: the rows of
// a wholly unpaid one are withdrawn, a partly paid one gets a credit of the refinancing for its
// balance; each applies to the new voucher and takes state 46 with balance 0. One unit: an error
// (or "Cancelar" of the progress window) leaves nothing and is told.
bool GrabarRefinanciacion(const TREmpresa &e, const QString &ids, TRFinanciacionParametros &p,
    const TImporte &total, TProgresoTrabajo *progreso, TRComprobante &nuevo);
