#pragma once
// Moving goods between two deposits of the entity: a stock-out voucher from the origin composed
// on the invoicing screen, a stock-in voucher (type 84) into the destination with the same lines,
// and a stock-movement voucher (type 122) that applies to both. The invoicing screen sits above
// this subsystem: it is reached through hooks that invoicing provides at start-up.

#include "foundation/mensajes.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

struct TServiciosTransferenciaDepositos
{
    // The invoicing screen in its stock-out mode, modal: its result and the voucher it stored
    // (0: none).
    platform::Hook<TModalResult(qint32 &idComp)> AbrirFacturadorEgresoStock { [](qint32 &idComp) {
        idComp = 0;
        MsjInformacion(QStringLiteral("Disponible próximamente."));
        return QMessageBox::Cancel;
    } };
    // The invoicing screen pre-filled from comp (its lines copied with copiarRenglones); the
    // voucher it stored (0: none).
    platform::Hook<TModalResult(
        const TRComprobante &comp, bool copiarRenglones, bool modal, qint32 &idComp)>
        AbrirFacturadorConComprobante { [](const TRComprobante &, bool, bool, qint32 &idComp) {
            idComp = 0;
            MsjInformacion(QStringLiteral("Disponible próximamente."));
            return QMessageBox::Cancel;
        } };
    // The deposits the next invoicing screens take instead of the branch defaults (0: none).
    platform::Hook<void(quint16 idDepositoIN, quint16 idDepositoOUT)> FijarDepositosForzados {
        [](quint16, quint16) {}
    };
};

TServiciosTransferenciaDepositos &ServiciosTransferenciaDepositos();

struct TDatosTransferencia
{
    qint32 IdDepOrigen = 0;
    qint32 IdDepDestino = 0;
    QString CodDepOrigen;
    QString CodDepDestino;
    TDateTime Fecha = 0; // of the stock-in and the movement vouchers
};

// "Movimiento de Stock entre Depósitos : <origin> a <destination>", at most 80 characters.
QString ConceptoTransferencia(const TDatosTransferencia &d);

// Runs the transfer: true with mov holding the stored type-122 voucher. Leaving either invoicing
// screen without a voucher, or any failure after the stock-out voucher was stored, gives false;
// after a failure every voucher it stored is marked deleted without asking and "Se produjo un
// error durante la operación." is shown, so no half transfer remains. The forced deposits are
// cleared on every way out.
bool TransferirEntreDepositos(const TDatosTransferencia &d, TRComprobante &mov);
