#pragma once
// Last tidying of the edit's draft lines before it is stored.

class TEdicionComprobante;

// Unless the screen is of concepts: deletes every line without an article whose description is
// blank and whose amount is 0 (with any lot, series or vehicle row of it); on an import customs
// dispatch with a single dispatch for the voucher, gives that dispatch (number, origin country,
// customs office) to every line without one. Re-reads the lines. Nothing without a draft.
void DepurarRenglonesTmp(TEdicionComprobante &ed);
