#pragma once
// Many rows of one table written by one INSERT inside a unit of work, their values written as
// literals the way a query writes its parameters: a batch costs one round trip per table instead
// of one per row.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Connection;
class Query;
} // namespace platform

// One INSERT of many rows inside a unit of work: `insercion` ("INSERT INTO T (a, b) VALUES")
// followed by the literal tuple valores(i) of each row i, in statements of at most porSentencia
// rows (a long batch stays well below the server's packet limit). Throws platform::DatabaseError
// as EjecutarEnUnidad. The id the first row of each statement got (LAST_INSERT_ID()), in order.
std::vector<qint64> InsertarFilasEnUnidad(platform::Connection *conexion, const QString &insercion,
    int filas, const std::function<QString(int)> &valores, int porSentencia = 100);
std::vector<qint64> InsertarFilasEnUnidad(const QString &insercion, int filas,
    const std::function<QString(int)> &valores, int porSentencia = 100);

// The values of one row as literal text: the tuple `fila` ("(:a, :b)") with what enlazar binds
// written as a query writes its parameters (platform::sqlLiteral, injection-proof).
class TFilaLiteral
{
public:
    explicit TFilaLiteral(const QStringList &fila, platform::Connection *conexion = nullptr);
    ~TFilaLiteral();
    QString Texto(const std::function<void(platform::Query &)> &enlazar);

private:
    std::unique_ptr<platform::Query> m_q;
};
