/*
 * Dumps SQL text to a file beside the application log when query debugging is on, and logs where
 * it went. The query and script overloads only gather owner, name and text, then pass them to the
 * text overload, which checks the setting, builds the path from the current time and writes line
 * by line.
 */
#include "invoicing/volcadosql.h"

#include "foundation/kzfechas.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Works on a copy and strips it in place, so "Qry.Compras-1" becomes "QryCompras1"; a name with no
// allowed character comes back empty.
QString limpio(const QString &texto)
{
    static const QRegularExpression otros(QStringLiteral("[^A-Za-z0-9_]"));
    QString t = texto;
    return t.remove(otros);
}

QString nombreDueno(const QObject &componente)
{
    const QObject *dueno = componente.parent();
    return dueno ? dueno->objectName() : QString();
}

} // namespace

QString NombreArchivoSQLDebug(const QString &owner, const QString &nombre, double hora)
{
    return limpio(owner) + QLatin1Char('_') + limpio(nombre) + QLatin1Char('_')
        + HoraATexto(false, hora) + QStringLiteral(".Sql");
}

QString CarpetaSQLDebug()
{
    const QString log
        = ArchivoLog().isEmpty() ? UbicarArchivoDePrograma(QStringLiteral(".Log")) : ArchivoLog();
    return QFileInfo(log).absolutePath();
}

QString GuardarSQLDebug(const QString &owner, const QString &nombre, const QString &sql)
{
    if (!EsQueryDebug())
        return {};
    const QString archivo
        = QDir(CarpetaSQLDebug()).filePath(NombreArchivoSQLDebug(owner, nombre, Ahora()));
    // Created first because the lines below are appended one at a time.
    CrearArchivoTxt(archivo);
    QString texto = sql;
    // CRLF is reduced to LF before the split, otherwise each piece would keep a trailing carriage
    // return.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &linea : texto.split(u'\n'))
        AgregarLineaTxt(archivo, linea);
    RegistrarLog(QStringLiteral("SQL de depuración: ") + archivo);
    return archivo;
}

QString GuardarSQLDebug(const platform::Query &query)
{
    return GuardarSQLDebug(nombreDueno(query), query.objectName(), query.sqlText());
}

QString GuardarSQLDebug(const platform::SqlScript &script)
{
    return GuardarSQLDebug(nombreDueno(script), script.objectName(), script.sqlText());
}
