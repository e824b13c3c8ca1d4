#pragma once
// Dropping the current line of the open invoicing screen's draft when a rule refuses it.

// Deletes the current line with its lot, series and vehicle rows (an unsaved edit of it is
// dropped), re-reads the lines and recomputes the totals. Nothing without a screen or lines.
void EliminarRenglonActual();
