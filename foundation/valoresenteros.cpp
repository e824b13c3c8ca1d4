/*
 * Returns a binder owning a copy of the pairs, whose backing array dies with the calling
 * expression; the name pointers must outlive it.
 */
#include "foundation/valoresenteros.h"

#include "platform/db/query.h"

#include <vector>

std::function<void(platform::Query &)> ValoresEnteros(
    std::initializer_list<std::pair<const char *, qint64>> valores)
{
    return [v = std::vector<std::pair<const char *, qint64>>(valores)](platform::Query &q) {
        for (const auto &[nombre, valor] : v)
            q.paramByName(QLatin1String(nombre)).setAsInteger(valor);
    };
}
