#pragma once
// Within one save the value of a currency does not move: while a TDivisasFijas lives on this
// thread, GetValorDivisa reads each letter once and answers again from memory. A save makes one
// before its unit of work and reads the letters it will convert, so that those reads happen
// before it takes any numerator row.

#include "foundation/importe.h"

#include <QChar>
#include <QHash>
#include <initializer_list>

class TDivisasFijas
{
public:
    // Reads the given letters now (a null or blank letter is 'P').
    explicit TDivisasFijas(std::initializer_list<QChar> leerAhora = {});
    ~TDivisasFijas();
    TDivisasFijas(const TDivisasFijas &) = delete;
    TDivisasFijas &operator=(const TDivisasFijas &) = delete;

    QHash<QChar, TImporte> Valores;

private:
    TDivisasFijas *m_anterior;
};
