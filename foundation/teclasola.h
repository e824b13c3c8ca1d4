#pragma once
// A key table for shortcuts that are the bare key only: while Shift, Ctrl or Alt is held no row
// matches, and the key goes on to whatever the form answers after the table.

#include "foundation/teclasform.h"

// AtenderTecla when no modifier is held; false otherwise.
bool AtenderTeclaSola(const QKeyEvent *ev, const QList<TTeclaForm> &tabla);
