#pragma once
// What the save of the invoicing screen writes after the voucher's header and lines: its VAT
// rows by rate slot, its other-tax rows, the cheques a rejected-cheque debit note charges back
// and the scanned pictures of a purchase. They run inside the save's unit of work: a refused
// statement throws platform::DatabaseError, so that the whole save rolls back.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "invoicing/registrocomprobantetmp.h"
#include "platform/hook.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class TEdicionComprobante;

// One rejected cheque as the debit note records it.
struct TRRechazoCheque
{
    qint64 IdCheque = 0;
    qint32 IdComprobante = 0; // the debit note: the cheque's rejection voucher
    TDateTime Fecha = 0; // the note's date: rejection date (and exit date when handed back)
    bool EnCartera = false; // a supplier's note: the cheque comes back to our portfolio
    // A customer's note hands the cheque back to the customer: the note is its exit voucher.
    bool DevueltoAlCliente = false;
    quint8 TipoComprobante = 0;
    QString NroPtoVta; // 4
    QString NroComprobante; // 10
    qint32 IdEmpresa = 0;
    QString CodigoEmpresa; // 10
    QString NombreEmpresa; // 40
    QString Responsable; // 20
};

// What the note's payment detail takes from the cheque.
struct TRChequeRechazado
{
    char Divisa = 0;
    TImporte Importe;
    TImporte Cotizacion;
};

// The cheque store of the treasury, above the invoicing.
struct TServiciosAlmacenCheques
{
    // Marks the cheque rejected (state 44) with the note's data and deletes its current-account
    // movements of type 96; the cheque's currency, amount and rate, or empty when there is no
    // such cheque. A server error reaches the caller. Fallback: refused with a
    // platform::DatabaseError (no cheque store to record the rejection in).
    platform::Hook<std::optional<TRChequeRechazado>(const TRRechazoCheque &rechazo)> RechazarCheque;

    TServiciosAlmacenCheques();
};

TServiciosAlmacenCheques &ServiciosAlmacenCheques();

// The draft's VAT slots 1 to 9 as rows of ComprobantesTasasIva, one per slot in use (slot 1 by
// its untaxed amount, the others by their base), amounts cut (not rounded) to 2 decimals and
// under the credit-note sign rule, in one statement. Nothing for a voucher without id.
void GrabarTasasIVAComprobante(TEdicionComprobante &ed, TRComprobante comp);
// That statement without running it; none when there is nothing to write.
std::optional<detail::TEscrituraBorrador> EscrituraTasasIVAComprobante(
    TEdicionComprobante &ed, const TRComprobante &comp);
// The draft's other-tax rows with an amount into ComprobantesFacturasOtrosTributos (and into the
// screen's OtrosTributos, at the row's position), for a sale or purchase with an id; amounts
// under the credit-note sign rule.
void GrabarOtrosTributosComprobante(TEdicionComprobante &ed, TRComprobante comp);
// In the rejected-cheque debit note modes: every cheque of the screen's AChequesRech is marked
// rejected through the cheque store and linked to the note by a payment-detail row (means 2).
// A cheque the store does not know stops the save.
void GrabarChequesRechazados(TEdicionComprobante &ed, const TRComprobante &comp);
// Frees the slot of every cheque whose line is no longer in the edit's draft: a deleted cheque
// line is not charged back.
void LiberarChequesBorrados(TEdicionComprobante &ed);
// For a purchase: every picture scanned for the draft (rows of the connection's CompsImgTmp)
// becomes a row of ComprobantesIMG with the JPEG, copied on the server. The scans stay in
// CompsImgTmp, so a save that rolls back can be tried again with them.
void GrabarImagenComprobante(TEdicionComprobante &ed, qint32 idComprobante);
