#pragma once
// Small behaviours the invoicing dialogs' edits and look-up combos share.

#include "foundation/importe.h"

#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;

// Typed letters become capitals as they are typed (the cursor stays where it was).
void ForzarMayusculas(QLineEdit *edit);
// An amount as the dialogs show it ("1.234,50": the points group thousands when a comma is
// there) or as typed ("1234,5", "1234.5"); empty text is 0; nullopt when it is no number.
std::optional<TImporte> LeerImporteMostrado(const QString &texto);
// The exchange rate typed in `edit` when it is a number not below 0; otherwise says so, puts the
// focus there and gives nullopt.
std::optional<TImporte> CotizacionIngresada(QLineEdit *edit);
// The trade terms of an export, "FOB - Free on board" by code, as LlenarCombo fills them.
void LlenarComboIncoterms(QComboBox *cmb);
