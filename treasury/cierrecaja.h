#pragma once
// The cash of the current branch for its open period (the Caja rows no closing
// has stamped yet): what it started with, the movements since and the balances
// by payment mode, in the branch's local currency and in the foreign currency
// of its cash; and the closing, which withdraws or contributes the difference
// to what the user leaves, stores the closing voucher (101) with its totals,
// stamps the period's rows with it and writes the opening rows of the next
// period, all in one READ COMMITTED unit of work.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QtGlobal>

struct TEstadoCaja
{
    TDateTime InicioFecha = 0;
    TDateTime InicioHora = 0;
    TImporte InicioDivisaSis, InicioDivisaExt, InicioCheques;
    TImporte IngresoDivisaSis, IngresoDivisaExt, IngresoTarjetas, IngresoCheques;
    TImporte TotDivisaSis, TotDivisaExt, TotalTarjetas, TotCheques;
    TImporte TotalCaja; // every open row, the foreign ones at the foreign
                        // currency's value
};

// The branch's local currency and the foreign one of its cash (null when it
// names none, or the local one).
QChar GetMonedaLocalCaja();
QChar GetMonedaExtranjeraCaja();

// The state of the open period up to the date (the opening and TotalCaja take
// every open row).
TEstadoCaja LeerEstadoCaja(TDateTime fecha);
// The same over the rows one closing stamped.
TEstadoCaja LeerEstadoCierre(qint64 idCierre);

// The branch's latest closing voucher; 0 when it was never closed.
qint64 UltimoCierreCaja();

enum class TResultadoCierre { Cerrado, YaCerrada, Fallo };

// Closes the period up to the date leaving those amounts (dejaExt is ignored
// without a foreign currency). ultimoCierre is the latest closing when the user
// began: when another one was stored since, nothing is written (YaCerrada,
// told). The totals are those of the rows the closing stamps. cierre receives
// the closing voucher. Fallo after telling the user; nothing written.
TResultadoCierre CerrarCaja(TDateTime fecha, const TImporte &dejaLocal, const TImporte &dejaExt,
    qint64 ultimoCierre, TRComprobante &cierre);
