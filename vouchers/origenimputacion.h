#pragma once
// Where a collection or payment was composed: right after a voucher of the invoicing screen, or
// started from the menu.
enum TOrigenImputacion { TOIFacturador, TOIMenu };
