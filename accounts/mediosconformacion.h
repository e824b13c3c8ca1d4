#pragma once
// The rules of the means pages of a composition that do not depend on the widgets: the deposit
// date window of a received cheque, the row checks of "&Grabar", the bank a new transfer
// proposes, the credit notes a company may still use, and the rows the pickers append.

#include "accounts/serviciostesoreriacobro.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

class TConformacionCobro;

// A received cheque may be dated at most 30 days before the operation.
bool FechaDepositoAceptable(TDateTime operacion, TDateTime deposito);
inline const QString MensajeFechaDeposito
    = QStringLiteral("La fecha de Depósito no puede ser 30 días anterior a la fecha de operación.");

// The company of the firm's bank of the company's last transfer (of the last receipt of a
// collection, of the last payment order of a payment); 0 when none or for other operations.
qint64 GetIdBancoUltimaTransferencia(TOperCobranza op, qint32 idEmpresa);

// The company's credit notes (sales and purchases) neither annulled nor deleted that no live
// application uses, as applied or as applying voucher: a comma list, empty when none.
QString IdsNotasCreditoDisponibles(qint32 idEmpresa);
// Appends the credit note with its positive amount.
void AgregarNotaCreditoConformacion(const TRComprobante &nc);

// Appends a cheque row (a portfolio cheque or a new own one).
void AgregarChequeConformacion(const TChequeConformacion &ch);
// The table already holds that portfolio cheque; an own cheque of that number and bank.
bool ChequeEnConformacion(qint64 idCheque);
bool ChequePropioEnConformacion(const QString &nroCheque, qint64 idBanco);
// The ids of the portfolio cheques, the checkbooks and the cheque numbers in the table.
QList<qint64> IdsChequesConformacion();
QString ChequerasConformacion();
QString NrosChequesConformacion();

// Only the last four digits of a card number are kept.
QString UltimosDigitosTarjeta(const QString &numero);
