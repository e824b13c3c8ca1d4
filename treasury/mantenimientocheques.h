#pragma once
// What the cheque maintenance does to a cheque: the deposit label, the new payment date (an own
// cheque's with its bank ledger row, in one unit), a new own cheque stored with its internal
// number drawn then, the deletion of a cheque no voucher names, and its pictures.

#include "foundation/kzfechas.h"

#include <QByteArray>
#include <QString>

struct TRCheque;

// The label under the internal number: the text and how it is painted.
enum class TColorLeyenda { Ventana, Azul, Rojo };
struct TLeyendaDeposito
{
    QString Texto;
    TColorLeyenda Color = TColorLeyenda::Ventana;
};
// Rejected: "Rechazado"; out of portfolio: nothing; in portfolio the days to the payment date,
// then to the maximum deposit date (28 days counting both ends), then overdue.
TLeyendaDeposito LeyendaDeposito(
    quint8 estado, bool enCartera, TDateTime fechaDeposito, TDateTime hoy);

// Whether the own cheque has its row in the bank's ledger (type 96, not deleted).
bool TieneMovimientoBancoCheque(const TRCheque &cheque);
// The cheque's new payment date; an own cheque drawn on a bank moves its ledger row in the same
// unit, and without that row nothing changes ("Imposible completar la operación.").
bool CambiarFechaDepositoCheque(const TRCheque &cheque, TDateTime fecha);
// Stores the own cheque the new-cheque dialog filled: its internal number drawn now, in
// portfolio, the number checked again. False, with the message, when refused.
bool GrabarChequePropioNuevo(TRCheque &cheque);
// "&Eliminar": refused (with the message) while a voucher names the cheque; otherwise asks and
// marks it deleted.
bool EliminarChequeMantenimiento(const TRCheque &cheque);

// The picture row marked deleted (the bytes stay).
bool EliminarImagenCheque(qint64 idImagen);
// Writes the picture to a private temporary file with a cleaned name for "Abrir"; its path, empty
// (after the message) when the bytes are not a JPEG or PNG picture.
QString ArchivoTemporalImagenCheque(const TRCheque &cheque, const QByteArray &imagen);
// The file name a picture is offered with: "Cheque NroInt <n>_Nro<n> de <drawer>.jpg", cleaned.
QString NombreArchivoImagenCheque(const TRCheque &cheque);
