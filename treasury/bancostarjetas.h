#pragma once
// The bank institutions (EntidadesBancarias) and cards (Tarjetas) shared by every entity, and the
// instalment plans of each card (TarjetasPlanes, per entity and branch).

#include <QtGlobal>

// Whether a cheque names the bank institution: such a bank is not deleted.
bool BancoReferenciado(qint64 idEntidadBancaria);
// Whether a cash row or a live card plan names the card: such a card is not deleted.
bool TarjetaReferenciada(qint64 idTarjeta);
// The number of a new plan of the card: the highest of its live plans of the current entity and
// branch plus one, so that a deleted plan never makes a surviving number repeat.
qint32 ProximoNroPlanTarjeta(qint64 idTarjeta);
