#pragma once
// A value chosen from a short table of cases, the default for any other: the codes that the
// agencies' files and the devices give to this system's numbers, written as data.

#include <QString>

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>

template <typename K, typename V>
V SegunTabla(const K &clave, std::initializer_list<std::pair<std::type_identity_t<K>, V>> casos,
    std::type_identity_t<V> otro)
{
    for (const auto &[k, v] : casos)
        if (k == clave)
            return v;
    return otro;
}

// The same over a table kept as a static array of (key, value) rows.
template <std::size_t N, class K, class V, class C>
constexpr V SegunTabla(
    const C &clave, const std::pair<K, V> (&casos)[N], std::type_identity_t<V> otro)
{
    for (const auto &[k, v] : casos)
        if (k == clave)
            return v;
    return otro;
}

// The same for codes written as literals; "" gives a null text.
template <typename K>
QString TextoSegunTabla(const K &clave,
    std::initializer_list<std::pair<std::type_identity_t<K>, const char *>> casos, const char *otro)
{
    const char *texto = SegunTabla<K, const char *>(clave, casos, otro);
    return *texto ? QString::fromUtf8(texto) : QString();
}
