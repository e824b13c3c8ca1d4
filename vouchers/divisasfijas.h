#pragma once
// Within one save the value of a currency does not move: a TDivisasFijas is the save's memo of
// look-ups (foundation/memoconsultas.h) with the letters it will convert read first, so that those
// reads happen before it takes any numerator row.

#include "foundation/memoconsultas.h"

#include <QChar>
#include <initializer_list>

class TDivisasFijas
{
public:
    // Reads the given letters now (a null or blank letter is 'P').
    explicit TDivisasFijas(std::initializer_list<QChar> leerAhora = {});

private:
    TMemoConsultas m_memo;
};
