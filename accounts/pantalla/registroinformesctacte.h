#pragma once

// The menu commands of the balance listings, the bank balances, the purge, the grouped accounts
// and the collections browser.
void RegistrarInformesCtaCte();
