#pragma once
// A stored voucher mailed to its customer as a PDF, after the mail account's settings for its
// kind: whether the kind is mailed, whether without asking, whether the seller gets a copy, and
// the kind's message template with its "@" variables.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QHash>
#include <QString>

// The values of the template variables for the voucher ("@NOMBRECLIENTE" -> its name...). The
// balance is read only when conSaldo.
QHash<QString, QString> VariablesMailComprobante(const TRComprobante &comp, bool conSaldo);
// The text with every variable replaced in one pass (a value that holds "@..." is never
// expanded again); "@TOTALCOMPROBANTE" is left as written unless conTotal.
QString ReemplazarVariablesMail(
    const QString &texto, const QHash<QString, QString> &valores, bool conTotal = true);

// Mails the voucher (automatico: without the question and the message editor, and no success
// box); true when the mail was sent. The PDF lives in a private folder, gone on every path.
bool EnviarComprobantesPorMail(bool automatico, const TRComprobante &comp);
