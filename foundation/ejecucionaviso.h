#pragma once
// A statement a form runs on the user's behalf, whose failure the user reads as the server gave it.

#include <QStringList>

#include <functional>

namespace platform {
class Query;
}

// Runs `sql` on the main connection with its parameters bound by `parametros`. A server error is
// shown in an error box with the server's own text and gives false (nothing else is reported);
// any other failure propagates.
bool EjecutarDtModAvisando(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros);
