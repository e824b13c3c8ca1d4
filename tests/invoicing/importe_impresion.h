#pragma once
// Amounts in test failures as their text.

#include "foundation/importe.h"

#include <ostream>

inline void PrintTo(const TImporte &v, std::ostream *os)
{
    *os << v.toString().toStdString();
}
