#pragma once
// Dropping the current line of an edit's draft when a rule refuses it.

class TEdicionComprobante;

// Deletes the current line with its lot, series and vehicle rows (an unsaved edit of it is
// dropped), re-reads the lines and recomputes the totals, and tells a window that totals and
// lines changed. Nothing without a draft or lines.
void EliminarRenglonActual(TEdicionComprobante &ed);
