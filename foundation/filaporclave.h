#pragma once
// The one row a master record (an article, a company) is loaded from: the first row of its table
// by id, or by a text key (code, name, CUIT) among the rows the user may see.

#include <QString>
#include <QtGlobal>

#include <memory>

namespace platform {
class Query;
}

// SELECT * FROM tabla WHERE(columnaId = id) LIMIT 1, opened on the main connection.
std::unique_ptr<platform::Query> AbrirFilaPorId(
    const QString &tabla, const QString &columnaId, qint64 id);
// SELECT * FROM tabla WHERE filtro AND(expresion = texto) LIMIT 1, opened on the main connection.
// The text is bound (255 characters at most; an empty one binds NULL, which finds nothing); an
// empty `expresion` opens the first row of the filter.
std::unique_ptr<platform::Query> AbrirFilaPorTexto(
    const QString &tabla, const QString &filtro, const QString &expresion, const QString &texto);
