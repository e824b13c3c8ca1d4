#pragma once
// What follows a stored collection or payment, after its unit of work committed: the voucher's
// print (its note edited first when the layout prints one, kept in the print companion row), the
// mail offer, and the withholding certificates a payment issued, each printed and offered by mail
// the same way. Nothing here can undo what was stored: a print or mail that fails is told and the
// rest goes on.

#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <functional>
#include <vector>

// A certificate the payment issued; a gross-income one prints on its province's layout.
struct TCertificadoEmitido
{
    TRComprobante Comprobante;
    quint8 Provincia = 0;
};

// nota: the operation's note, used when the numerator of the voucher's type has none. estado
// shows the progress text (empty clears it); it may be empty.
void ImprimirCobroPago(const TRComprobante &comp, const QString &nota,
    const std::vector<TCertificadoEmitido> &certificados,
    const std::function<void(const QString &)> &estado = {});
