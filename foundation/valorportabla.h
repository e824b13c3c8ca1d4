#pragma once
// A mapping written as a table of (key, value) rows instead of a switch of one-line cases:
//
//     static constexpr std::pair<quint8, Kind> kTipos[] = { { 1, Kind::String }, { 3, Kind::DWord }
//     }; const Kind k = ValorPorTabla(kTipos, tipo, Kind::None);

#include <cstddef>
#include <utility>

// The value of the first row whose key equals `clave`; `defecto` when no row has it.
template <class K, class V, std::size_t N, class C>
constexpr V ValorPorTabla(const std::pair<K, V> (&tabla)[N], const C &clave, V defecto)
{
    for (const auto &[k, v] : tabla)
        if (k == clave)
            return v;
    return defecto;
}
