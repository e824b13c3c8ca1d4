#pragma once
// What a value typed into a cell of a voucher's line does to the draft of the edit: a typed code
// becomes an article line (or is refused), packages and units follow each other, a typed
// quantity, price or line total recomputes the line and adjusts the totals, and the refusals of
// the voucher's rules cancel or delete the line. Also the line limits, which columns may be typed
// into and the deletion of lines. Every routine works on the edit's current line; a window only
// says which cell was left. The questions go through the grid's ports (DialogosGrilla), which
// answer "cancelled" when no window provides them.

#include <QString>

class TEdicionComprobante;

// Lines the voucher may hold: 512 when the loaded layout lifts the limit or none limits it,
// else the rows of the layout (30 on stock movements).
int LimiteRenglones(const TEdicionComprobante &ed);
// Whether one more line may be appended (the draft is below the limit that applies).
bool AdmiteOtroRenglon(const TEdicionComprobante &ed);

// The logic of leaving a cell of that field after it was typed into (CambioDBGrid set): the
// code columns take the line's code. `totalDelRenglon`: the cell is the line's total column (the
// last one of a window's grid), whatever its field.
void ValidarCeldaDetalle(TEdicionComprobante &ed, const QString &campo, bool totalDelRenglon);
// A code typed into the current line: an article line, a free line or a refusal (false, the
// line as it was).
bool ValidarCodigoRenglon(TEdicionComprobante &ed, const QString &codigo);
// The line total typed into the last column gives the unit price; the limit check and the
// totals follow (a Tab out of that column).
void ValidarTotalRenglon(TEdicionComprobante &ed);
// Whether the user may type into that column (description and prices need permissions 20, 21,
// and never on stock movements).
bool CampoEditableRenglon(const TEdicionComprobante &ed, const QString &campo);

// NroRenglon of the current line := its position; posted.
void NumerarRenglon(TEdicionComprobante &ed);
// The lot and batch of the current line asked through the grid's port; refused with a message
// for an article without lots. True when the line took them.
bool PedirLoteRenglon(TEdicionComprobante &ed);

// "Eliminar Ítem": the current line with its lots, series and vehicles; the line that becomes
// current and the totals are computed again.
void EliminarItem(TEdicionComprobante &ed);
// Every line of the draft (with their lots, series and vehicles) and the totals.
void EliminarTodosLosRenglones(TEdicionComprobante &ed);
