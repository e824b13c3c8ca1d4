/*
 * Runs SQL on the main data module's connection and converts values between fields, parameters and
 * the program's types. Writes fail in two ways: EjecutarDtMod catches the database error and
 * answers false, while EjecutarEnUnidad lets it reach the caller. The column readers go through
 * Campo. The binders turn an empty value into NULL, except TextoVacioParam, which keeps an empty
 * text.
 */
#include "foundation/parametrossql.h"

#include "foundation/dtmod.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QDate>

bool DtModConectado()
{
    return DtMod && DtMod->MyConnection->isConnected();
}

std::unique_ptr<platform::Query> ConsultaDtMod(const QStringList &sql)
{
    auto q = std::make_unique<platform::Query>(DtMod->MyConnection);
    q->setSql(sql);
    return q;
}

platform::Query *CrearConsultaDtMod(QObject *padre, const char *nombre)
{
    auto *q = new platform::Query(DtMod ? DtMod->MyConnection : nullptr, padre);
    q->setObjectName(QLatin1String(nombre));
    return q;
}

bool EjecutarDtMod(const QStringList &sql, const std::function<void(platform::Query &)> &parametros,
    const QString &queHacia)
{
    if (!DtModConectado())
        return false;
    // Binding is inside the try too, so a DatabaseError thrown by parametros is logged and gives
    // false like one from the server. Other exception types pass through to the caller.
    try {
        auto q = ConsultaDtMod(sql);
        if (parametros)
            parametros(*q);
        q->execSql();
        return true;
    } catch (const platform::DatabaseError &e) {
        // Without queHacia the user sees nothing here, so the caller has to act on the false
        // result.
        if (queHacia.isEmpty()) {
            RegistrarLog(e.message());
        } else {
            RegistrarLog(queHacia + QStringLiteral(": ") + e.message());
            MsjError(queHacia + QStringLiteral(".\n") + e.message());
        }
        return false;
    }
}

void EjecutarDtModOLanzar(const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros, const QString &mensaje)
{
    // queHacia is left out so that no message box opens here; the user's text travels in the
    // exception instead. A missing connection also ends in this throw, but without a log entry.
    if (!EjecutarDtMod(sql, parametros))
        throw platform::DatabaseError(mensaje);
}

qint64 UltimoIdDtMod()
{
    if (!DtModConectado())
        return 0;
    auto q = ConsultaDtMod({ QStringLiteral("SELECT LAST_INSERT_ID()") });
    // Unlike in EjecutarDtMod, a DatabaseError raised here is not caught and reaches the caller.
    q->open();
    return q->isEmpty() ? 0 : q->field(0).asInteger();
}

bool MarcarEliminadoDtMod(const char *tabla, const char *columnaId, qint64 id,
    const QString &queHacia, const QString &masAsignaciones)
{
    // Only id is bound; the table, the column and masAsignaciones enter the statement as text.
    // masAsignaciones follows the 22 directly, so it must bring its own comma: ", Orden = 0" gives
    // "SET Estado = 22, Orden = 0".
    return id != 0
        && EjecutarDtMod(
            { QStringLiteral("UPDATE %1 SET Estado = 22%2")
                    .arg(QLatin1String(tabla), masAsignaciones),
                QStringLiteral("WHERE (%1 = :id)").arg(QLatin1String(columnaId)) },
            [id](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); },
            queHacia);
}

int EjecutarEnUnidad(
    const QStringList &sql, const std::function<void(platform::Query &)> &parametros)
{
    // Tested before the call below because DtMod itself may be null, which the other overload
    // could not detect.
    if (!DtModConectado())
        throw platform::DatabaseError(QStringLiteral("No hay conexión con la base de datos."));
    return EjecutarEnUnidad(DtMod->MyConnection, sql, parametros);
}

int EjecutarEnUnidad(platform::Connection *conexion, const QStringList &sql,
    const std::function<void(platform::Query &)> &parametros)
{
    if (!conexion || !conexion->isConnected())
        throw platform::DatabaseError(QStringLiteral("No hay conexión con la base de datos."));
    platform::Query q(conexion);
    q.setSql(sql);
    if (parametros)
        parametros(q);
    return q.execSql();
}

platform::Field &Campo(const platform::Dataset &ds, QAnyStringView columna)
{
    return ds.fieldByName(columna.toString());
}

QString TextoCampo(const platform::Dataset &ds, QAnyStringView columna)
{
    return Campo(ds, columna).asString();
}

qint64 EnteroCampo(const platform::Dataset &ds, QAnyStringView columna)
{
    return Campo(ds, columna).asInteger();
}

TImporte ImporteCampo(const platform::Dataset &ds, QAnyStringView columna)
{
    return ImporteCampo(Campo(ds, columna));
}

TImporte ImporteCampo(const platform::Dataset &ds, QAnyStringView columna, TModoRedondeo modo)
{
    return ImporteCampo(Campo(ds, columna), modo);
}

TDateTime FechaCampo(const platform::Dataset &ds, QAnyStringView columna)
{
    const platform::Field &f = Campo(ds, columna);
    // NULL is settled first, since 0 is the value for no date. After that only the DateTime kind
    // keeps a time of day; any other kind is read as a plain date.
    if (f.isNull())
        return 0;
    if (f.kind() == platform::FieldKind::DateTime)
        return QDateTimeAFecha(f.asDateTime());
    return QDateAFecha(f.asDate());
}

void TextoParam(platform::Param &p, const QString &texto, int largo)
{
    // TextoSQL gives a written literal, either the word NULL or a quoted text, and mid drops the
    // two quotes: 'Ana' has 5 characters, so mid(1, 3) leaves Ana. The cut comes before the
    // trimming, so leading blanks use up width: two blanks and "Ana" with largo 4 bind "An".
    const QString literal = TextoSQL(texto.left(largo));
    if (literal == QLatin1String("NULL"))
        p.setNull();
    else
        p.setAsString(literal.mid(1, literal.size() - 2));
}

void TextoVacioParam(platform::Param &p, const QString &texto, int largo)
{
    const QString literal = TextoSQL(texto.left(largo));
    p.setAsString(
        literal == QLatin1String("NULL") ? QStringLiteral("") : literal.mid(1, literal.size() - 2));
}

void EnteroParam(platform::Param &p, qint64 valor)
{
    // Only 0 means none; a negative number is bound as it is.
    if (valor == 0)
        p.setNull();
    else
        p.setAsInteger(valor);
}

void FechaParam(platform::Param &p, TDateTime fecha)
{
    FechaParam(p, FechaAQDate(fecha));
}

void FechaParam(platform::Param &p, const QDate &fecha)
{
    if (fecha.isValid())
        p.setAsDate(fecha);
    else
        p.setNull();
}
