#pragma once
// What the invoicing routines read of the logged-in entity and branch.

#include <QVariant>

// A column of the current branch; null without the module, a current branch or that column.
QVariant ColumnaSucursal(const char *columna);
// The VAT condition of the current entity; 0 when there is none.
int CondicionIVAEntidad();
