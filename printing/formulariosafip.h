#pragma once
// The tax-agency documents printed through layouts of the default layout folder that the caller
// resolves with AbrirFormularioAFIP just before: form 799 of a period's withholdings (780), the
// proof of a checked CAE (781) and the ARBA transport code with its delivery notes (900). All
// preview on the printer of slot 1, one page, no copies, no PDF; none resets the resolution.

#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"
#include "vouchers/serviciosformulariosafip.h"

#include <QString>

// 780: the period and the rows (row n of the form is renglones[n - 1]; rows past 255 are not
// printed); 781: the voucher. Any other code prints nothing. The PDF file comes back empty.
void ImprimirFormularioAFIP(int codigoFormulario, const QString &periodo,
    const TRenglonesForm799 &renglones, TDateTime fecha, const TRComprobante &comp,
    QString &archivoPDF);

// The transport code of that id with its delivery notes that are not annulled (the first 128);
// id 0 prints nothing. The PDF file comes back empty.
void ImprimirCOT(qint64 idCot, QString &archivoPDF);

// An exact amount with the mask "#,##0.00": "1.234,50", "-0,05".
QString FormatearImporteMiles(const TImporte &importe);
