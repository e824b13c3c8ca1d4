#pragma once
// The parameters of a statement that binds whole numbers only, written as a table of name and
// value instead of a lambda that binds them one by one:
//
//     EjecutarDtMod(sql, ValoresEnteros({ { "comps", idComps }, { "pto", idPtoVta } }), queHacia);
//
// The values are taken when the table is written: pass it to the call that runs the statement.

#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <utility>

namespace platform {
class Query;
}

std::function<void(platform::Query &)> ValoresEnteros(
    std::initializer_list<std::pair<const char *, qint64>> valores);
