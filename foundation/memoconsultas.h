#pragma once
// Look-ups a batch or a save reads once. While a TMemoConsultas lives on a thread, the look-ups
// that opt in on that thread (settings, names, rates and currency values: nothing the batch itself
// writes) answer what they first read in it; without one, each reads the server as always. The
// tables' columns and keys the datasets need to write are read once as well.

#include <QString>
#include <any>
#include <utility>

class TMemoConsultas
{
public:
    TMemoConsultas();
    ~TMemoConsultas();
    TMemoConsultas(const TMemoConsultas &) = delete;
    TMemoConsultas &operator=(const TMemoConsultas &) = delete;
};

namespace detail {
bool MemoActivo();
const std::any *MemoBuscar(const QString &clave);
void MemoGuardar(const QString &clave, std::any valor);
} // namespace detail

// The answer of `leer` for `clave`: read once while a memo lives (a read that throws is not kept).
template <typename F> auto MemoConsulta(const QString &clave, F &&leer) -> decltype(leer())
{
    using T = decltype(leer());
    if (!detail::MemoActivo())
        return leer();
    if (const std::any *v = detail::MemoBuscar(clave))
        if (const T *t = std::any_cast<T>(v))
            return *t;
    T r = leer();
    detail::MemoGuardar(clave, r);
    return r;
}
