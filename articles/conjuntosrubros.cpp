/*
 * Checks the category text of an article set and stores new sets with a code that is free within
 * their entity. A proposed code is only a suggestion, read without a lock. InsertarConjuntoRubros
 * checks it again under the table's write lock, and the check, the choice of another code and the
 * insert all happen before that lock is given up.
 */
#include "articles/conjuntosrubros.h"

#include "foundation/kzconjcodigos.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

#include <QRegularExpression>

// Three tests in turn: allowed characters, a text the parser accepts, and at least one category
// named. "1,5-7" passes, while "1 5" fails at the first test because of its space.
bool TextoRubrosValido(const QString &texto)
{
    static const QRegularExpression permitido(QStringLiteral("^[0-9,\\-]+$"));
    if (!permitido.match(texto).hasMatch())
        return false;
    TConjCodigos conj;
    if (!TextoAConjCodigos(texto, conj))
        return false;
    // Stops at the first category found; a text that parses to an empty set falls through to
    // false.
    for (int i = 0; i <= 2047; ++i)
        if (EstaEnConjCodigos(i, conj))
            return true;
    return false;
}

namespace {

// MAX over no rows is NULL, which IFNULL turns into 0, so the first proposal is 1. Deleted sets do
// not count: with live codes 0, 3 and 7 the next is 8, and once 7 is deleted it is 4.
int codigoMaximo(platform::Connection *conexion, qint64 idEntidad)
{
    platform::Query q(conexion);
    q.setSql({ QStringLiteral("SELECT IFNULL(MAX(CodConjunto), 0) AS Result"),
        QStringLiteral("FROM Articulos_Conjuntos"),
        QStringLiteral("WHERE (Id_Entidad = :entidad)AND(Estado <> 22)") });
    q.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    q.open();
    return q.isEmpty() ? 0 : int(q.field(0).asInteger());
}

bool codigoOcupado(platform::Connection *conexion, qint64 idEntidad, int codigo)
{
    platform::Query q(conexion);
    q.setSql({ QStringLiteral("SELECT COUNT(*) AS Result FROM Articulos_Conjuntos"),
        QStringLiteral(
            "WHERE (Id_Entidad = :entidad)AND(CodConjunto = :codigo)AND(Estado <> 22)") });
    q.paramByName(QStringLiteral("entidad")).setAsInteger(idEntidad);
    q.paramByName(QStringLiteral("codigo")).setAsInteger(codigo);
    q.open();
    return !q.isEmpty() && q.field(0).asInteger() > 0;
}

} // namespace

int ProximoCodConjunto(platform::Connection *conexion, qint64 idEntidad)
{
    return codigoMaximo(conexion, idEntidad) + 1;
}

qint64 InsertarConjuntoRubros(platform::Connection *conexion, TRConjuntoRubros &c)
{
    platform::UnitOfWork unidad(
        conexion->sqlDatabase(), QStringLiteral("Articulos_Conjuntos WRITE"));
    if (!unidad.isActive())
        throw platform::DatabaseError(unidad.errorText(), unidad.errorCode(), QString());
    // A code of 0 or less asks for an automatic one. If 5 is requested but taken and the highest
    // is 9, the set gets 10.
    if (c.CodConjunto <= 0 || codigoOcupado(conexion, c.IdEntidad, c.CodConjunto))
        c.CodConjunto = codigoMaximo(conexion, c.IdEntidad) + 1;
    platform::Query q(conexion);
    q.setSql(
        { QStringLiteral("INSERT INTO Articulos_Conjuntos (Id_Entidad, Id_Sucursal, CodConjunto, "
                         "Nombre, ConjuntoRubros, Nota, Activo, Estado)"),
            QStringLiteral(
                "VALUES (:entidad, :sucursal, :codigo, :nombre, :rubros, :nota, :activo, 20)") });
    q.paramByName(QStringLiteral("entidad")).setAsInteger(c.IdEntidad);
    q.paramByName(QStringLiteral("sucursal")).setAsInteger(c.IdSucursal);
    q.paramByName(QStringLiteral("codigo")).setAsInteger(c.CodConjunto);
    q.paramByName(QStringLiteral("nombre")).setAsString(c.Nombre.left(80));
    q.paramByName(QStringLiteral("rubros")).setAsString(c.ConjuntoRubros.left(255));
    q.paramByName(QStringLiteral("nota")).setAsString(c.Nota);
    q.paramByName(QStringLiteral("activo")).setAsBoolean(c.Activo);
    q.execSql();
    const qint64 id = q.lastInsertId();
    if (id <= 0 || !unidad.commit())
        throw platform::DatabaseError(
            QStringLiteral("No se pudo grabar el conjunto."), 0, QString());
    // The id is handed over only after the commit, so a failed insert leaves IdConjunto as it was,
    // though CodConjunto may already have changed.
    c.IdConjunto = id;
    return id;
}
