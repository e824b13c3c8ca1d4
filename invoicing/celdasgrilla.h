#pragma once
// What the invoicing screen's line grid does when a cell is left or a key is pressed: a typed
// code becomes an article line (or is refused), packages and units follow each other, a typed
// quantity, price or line total recomputes the line and the totals, and the refusals of the
// voucher's rules cancel or delete the line. Also the line limits and the deletion of lines.
// Every routine works on the screen's draft (the current line of MyQCompDetTMP).

#include <QChar>
#include <QString>
#include <Qt>

class TEdicionComprobante;
class TFrmFacturador;

// Lines the voucher may hold: 512 when the loaded layout lifts the limit or none limits it,
// else the rows of the layout (30 on stock movements).
int LimiteRenglones(const TEdicionComprobante &ed);
// Whether one more line may be appended (the draft is below the limit that applies).
bool AdmiteOtroRenglon(const TFrmFacturador &frm);

// The logic of leaving a cell of that field after it was typed into (CambioDBGrid set): the
// code columns take the line's code.
void ValidarCeldaDetalle(TFrmFacturador &frm, const QString &campo);
// A code typed into the current line: an article line, a free line or a refusal (false, the
// line as it was).
bool ValidarCodigoRenglon(TFrmFacturador &frm, const QString &codigo);

// The grid's key map; true when the key was consumed. `tecla` may be replaced (Down -> Tab).
bool TeclaGrillaDetalle(TFrmFacturador &frm, int &tecla, Qt::KeyboardModifiers modificadores);
// A character typed into a cell of that field; false when it is dropped. It may be upper-cased.
bool TeclaPresionadaGrillaDetalle(TFrmFacturador &frm, const QString &campo, QChar &c);
// Whether the user may type into that column (description and prices need permissions 20, 21,
// and never on stock movements).
bool CampoEditableRenglon(const TFrmFacturador &frm, const QString &campo);

// NroRenglon of the current line := its position; posted.
void NumerarRenglon(TFrmFacturador &frm);
bool EnUltimaColumna(const TFrmFacturador &frm);

// "Eliminar Ítem": the current line with its lots, series and vehicles; the line that becomes
// current and the totals are computed again.
void EliminarItem(TFrmFacturador &frm);
// Every line of the draft (with their lots, series and vehicles) and the totals.
void EliminarTodosLosRenglones(TFrmFacturador &frm);
