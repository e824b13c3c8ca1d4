#pragma once
// Sending a batch: the bank's direct-debit file and its summary, uploaded by FTP, or one
// bar-coded payment coupon per instalment rendered to PDF.

#include "treasury/cobroelectronico/archivoscobro.h"

class TProgresoTrabajo;

// The batch's files for its means: written whole (or not at all), then, when the user asks,
// uploaded; the local files are removed only after both uploads succeeded. A failed connection
// or upload is shown and the files stay. False when nothing was written or sent.
bool EnviarDebitoDirecto(const TRLoteCobro &lote, const TRMedioCobroElect &m,
    const QList<TComprobanteLote> &comps, TProgresoTrabajo *progreso = nullptr);

// The coupon PDF's path: the means' folder (as it stands) and the upper-cased file name of the
// company and the batch's month and year.
QString ArchivoCupon(const TRMedioCobroElect &m, const TComprobanteLote &c, TDateTime alta);

// One coupon per voucher with the means' layout; stops at the first coupon that cannot be
// built. The count rendered.
int ImprimirCupones(
    const TRLoteCobro &lote, const TRMedioCobroElect &m, const QList<TComprobanteLote> &comps);

// Loads the batch's means and vouchers and sends it by its outside entity.
bool EnviarLote(qint64 idLote);
