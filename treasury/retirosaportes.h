#pragma once
// Money put into or taken out of the branch's cash outside a sale or purchase: a withdrawal
// (voucher 108) or a contribution (109), in cash, from a bank by an own cheque or with a cheque in
// portfolio, booked against a cash rubro. Each operation is one READ COMMITTED unit of work: the
// voucher, its CajaGas, CajaDet and Caja rows, the cheque and the bank's ledger row, and the
// payment detail, then the number, drawn last under its numerator row's lock and written where
// it is copied; a failure leaves nothing and gives the number back.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "treasury/cheques.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

enum TOperCaja { CajaOperAporte, CajaOperRetiro, CajaOperAporteDdeBco, CajaOperAporteChqEnCartera };

struct TRRetiroAporte
{
    TOperCaja Operacion = CajaOperRetiro;
    qint64 IdCajaRub = 0; // 0: no rubro (the closing's movements)
    qint32 CodigoRubro = 0;
    QString Concepto;
    QChar Divisa;
    TImporte Cotizacion;
    TImporte Importe;
    TDateTime Fecha = 0;
    TDateTime Hora = 0;
    // The cheque operations: the bank company (own cheque) and the cheque (typed or picked).
    TREmpresa Banco;
    TRCheque Cheque;
};

// The rubro's monthly limit that a withdrawal would pass.
struct TLimiteRubro
{
    TImporte Limite;
    TImporte Total; // of the month, before this withdrawal
    TImporte Importe; // this withdrawal
};

enum class TResultadoCaja { Grabado, LimiteSuperado, Fallo };

// The rubro letter of the operation's Caja and CajaDet rows: R or K for a withdrawal, A or S for
// a contribution, by whether the currency is the branch's own.
QString RubroRetiroAporte(TOperCaja operacion, QChar divisa);

// The information box's text of an exceeded limit; the numbers are padded to 10, never cut.
QString MensajeLimiteSuperado(const TLimiteRubro &limite);

// Records the operation: a withdrawal against a rubro that checks its limit is refused
// (LimiteSuperado, `limite` filled, nothing written) when the month of its date would pass it;
// the check runs with the rubro's row locked, so withdrawals of several workstations never pass
// it together. Fallo after telling the user (a taken number, a point of sale without the
// numerator, a refused statement); nothing written. comp is the stored voucher. In a unit of its
// own the last call also commits; when the connection is lost there, the workstation connects
// again and says whether the operation was stored (Grabado when it was).
// Inside a caller's unit it joins it and a refusal throws (EKzError, platform::DatabaseError).
TResultadoCaja GrabarRetiroAporte(TRRetiroAporte &op, TRComprobante &comp, TLimiteRubro *limite);

// The withdrawal or contribution of a cash closing's difference, without rubro ("Retiro al
// Cierre", "Aporte al Cierre"); amount 0 writes nothing and gives false. Joins the caller's unit.
bool RetiroAporteAlCierre(TOperCaja operacion, QChar divisa, const TImporte &importe,
    TDateTime fecha, TRComprobante *comp = nullptr);

// Prints a stored 108 or 109 when its type is printable (the catalogue of printable types lists
// neither) and has a layout at its point of sale.
void ImprimirRetiroAporte(const TRComprobante &comp);
