#pragma once
// What the invoicing screen asks between its finishing checks and the save: the reason of a
// stock movement, the purchase check and the cost update, the identity document of a large sale
// to a final consumer, the note, the purchase-order number, the packages, the payment terms (and
// a balance in favour), the cash received, the delivery and due dates, the order and delivery-note
// numbers and the delivery place. Most prompts show only when the voucher's print layout uses
// what they ask and the screen shows its dialogs (MuestraDlgs). A cancelled prompt stops the save.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/mensajes.h"
#include "platform/hook.h"

#include <QString>
#include <QtGlobal>

class TEdicionComprobante;

// The dialogs the prompts (and the payment after the save) open. Without a window every one
// answers "cancelled"; the window side provides the real dialogs at start-up
// (RegistrarPantallaFacturador) and tests answer them here.
struct TDialogosConfirmacion
{
    // Loads the voucher's print layout (electronic, of concepts, point of sale, type).
    platform::Hook<bool(bool electronico, bool deConcepto, qint32 idPtoVta, quint8 tipo)>
        AbrirFormularioComprobante;
    platform::Hook<TModalResult(const QString &titulo, qint32 &valor)> PedirEntero;
    // A one-line text; a length of 0 keeps the dialog's default.
    platform::Hook<TModalResult(
        const QString &titulo, QString &texto, quint8 largo, bool obligatorio)>
        PedirLineaLargo;
    platform::Hook<TModalResult(const QString &titulo, QString &nota)> PedirNotaCuatroLineas;
    // The stock movement reasons of entries (incStock) or exits, as a picker.
    platform::Hook<TModalResult(bool incStock, qint16 &idTipo)> MostrarTiposMovsStock;
    platform::Hook<TModalResult(const SetOfByte &tipos, qint16 &idCondicion, quint8 &tipo)>
        SeleccionarCondicionPago;
    // The company's delivery places with the branch; Yes: picked up at the branch.
    platform::Hook<TModalResult(const TREmpresa &emp, TRLugarEntrega &lugar)> MostrarLugaresEntrega;
    platform::Hook<TModalResult(const QString &divisa, bool importeSuperior,
        TImporte &importeACobrar, TImporte &efectivoRecibido)>
        CalcularVuelto;
    // The purchase totals against the supplier's paper voucher; false: not verified.
    platform::Hook<bool(TEdicionComprobante &)> VerificarTotalesCompra;
    // "Seleccione forma de pago" among those modes (an empty set offers all); the chosen
    // ModosPagoVenta, Ninguno when closed without one.
    platform::Hook<quint8(const SetOfByte &modos)> SeleccionarModoPago;

    TDialogosConfirmacion();

private:
    static TModalResult cancelado() { return QMessageBox::Cancel; }
};

TDialogosConfirmacion &DialogosConfirmacion();

// The note of the numerator (or the draft's, or an export voucher's commercial data) into the
// draft's Nota, asked with the four-line note dialog when the screen shows its dialogs and the
// loaded layout prints a note. False when that dialog was cancelled (nothing written).
bool ConfirmarNotaComprobante(TEdicionComprobante &frm);

// Every prompt in order; true when the draft may be stored, with the draft header posted. False
// when a prompt was cancelled, the purchase check failed or a stock movement has no type to
// pick; the header's pending changes are then dropped and nothing is stored.
bool ConfirmarDatosComprobante(TEdicionComprobante &frm);

// The user's minimum invoicing amount (permission 23) for invoices, quotes and orders. Below it:
// "No ha superado el importe mínimo de facturación establecido de ( 1.500,00 )." and false. A
// value that is not a number stops the voucher too, with its error, and cancels the screen.
bool VerificarImporteMinimo(TEdicionComprobante &frm);
