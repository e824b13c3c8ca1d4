#pragma once
// Inventories: the stock of every article that keeps stock, of the entity or of one deposit,
// frozen as an internal voucher of type 11 with one row per article in InvetarioDetalle, and
// its listing. The preview lives in the connection's work table InventTMP, so inventories
// prepared at the same time on two workstations never mix.

#include "vouchers/registroscomprobantes.h"

namespace platform::report {
class Report;
}

// Rebuilds InventTMP: one row per article that keeps stock, not annulled nor deleted, of the
// entity (when the user is limited to it), with its stock in the deposit (0: the general stock;
// no movements read 0) and that deposit. The number of rows.
int ArmarInventarioPrevio(int idDeposito);

// Stores the inventory voucher of the rows of InventTMP: the header (type 11, the server's date,
// the user, state 20) and its rows as one unit, so that a refused row leaves no voucher behind
// (told to the user). True with inv holding the stored voucher. marca: the same for every attempt
// to store one preview (see InsertarComprobanteNumeradoMarcado): after a lost reply the user is
// told whether it was stored, and a preview already stored is not stored again.
bool GenerarInventario(TRComprobante &inv, const QString &marca = {});

// The listing of a stored inventory: title (type, number and date), deposit, responsible, one
// line per row. False when the voucher has no rows.
bool ArmarListadoInventario(qint32 idComprobante, platform::report::Report &r);
// Previews the listing with the common title and footer; nothing for id 0. False when it could
// not be built or shown (told to the user); never throws.
bool ImprimirInventario(qint32 idComprobante);
