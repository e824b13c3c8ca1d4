#pragma once
// A read of the main connection whose values a binder sets, as the statements of EjecutarDtMod
// take them:
//
//     auto q = LeerDtMod(sql, ValoresEnteros({ { "id", idPtoVta }, { "tipo", tipo } }));

#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class Query;
}

// Opened after `parametros` (when given) binds its values.
std::unique_ptr<platform::Query> LeerDtMod(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros);
