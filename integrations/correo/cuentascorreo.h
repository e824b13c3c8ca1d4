#pragma once
// The system mail accounts of the entity and branch that a sending may use.

#include "foundation/kzconjcodigos.h"

#include <QtGlobal>

// An account of type 0 or of one of the types: the only one, or the one the user picks by its
// address. 0 when cancelled or when there is none (the user is told).
qint64 ElegirCuentaMail(const SetOfByte &tipos);
