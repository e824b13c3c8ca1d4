#pragma once
// "Cierre-Z Fiscal" of the cash closing: the daily closing of a fiscal printer of the entity,
// stored as its voucher (type 80) before the cash is closed. The printer is reached through the
// fiscal tools of the point of sale, which the fiscal subsystem provides at start-up.

// Picks a point of sale with a fiscal printer, confirms, closes the printer's day and stores its
// voucher. True when the voucher was stored: only then does the cash closing follow.
bool RealizarCierreZFiscalCaja();
