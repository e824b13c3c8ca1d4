#include "foundation/memoconsultas.h"

#include "platform/db/dataset.h"

#include <QHash>
#include <optional>

namespace {

// Each thread has its own: a worker never answers from a memo the main thread's batch holds.
thread_local int g_niveles = 0;
thread_local QHash<QString, std::any> g_memo;
// The tables' columns and keys that the batch's drafts write are read once too.
thread_local std::optional<platform::WriteInfoScope> g_esquema;

} // namespace

TMemoConsultas::TMemoConsultas()
{
    if (++g_niveles == 1)
        g_esquema.emplace();
}

TMemoConsultas::~TMemoConsultas()
{
    if (--g_niveles == 0) {
        g_memo.clear();
        g_esquema.reset();
    }
}

namespace detail {

bool MemoActivo()
{
    return g_niveles > 0;
}

const std::any *MemoBuscar(const QString &clave)
{
    const auto it = g_memo.constFind(clave);
    return it == g_memo.constEnd() ? nullptr : &*it;
}

void MemoGuardar(const QString &clave, std::any valor)
{
    g_memo.insert(clave, std::move(valor));
}

} // namespace detail
