/*
 * Loads CSV text into a database table, taking the column names from the first row. The whole text
 * is parsed, and the table name, header and field counts are checked, before a transaction is
 * opened, so a malformed file never reaches the table. The optional emptying of the table and the
 * batched inserts then run inside one unit of work, and success is reported only after its commit.
 * The file-based entry point just reads and decodes the file, then hands the text to the other
 * one.
 */
#include "session/cargatablacsv.h"

#include "platform/db/unitofwork.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace {

using TFilaCsv = QList<std::optional<QString>>; // nullopt: empty unquoted field (NULL)

// Column and table names come from the file: only letters, digits and "_" get through, and they
// are quoted as identifiers.
bool EsIdentificadorValido(const QString &s)
{
    if (s.isEmpty() || s.size() > 64)
        return false;
    for (const QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

// Adds the backticks without escaping anything, so s must have passed EsIdentificadorValido, which
// rejects a backtick.
QString Identificador(const QString &s)
{
    return QLatin1Char('`') + s + QLatin1Char('`');
}

// RFC 4180 reader: quoted fields may hold commas, doubled quotes and line breaks.
bool LeerCsv(const QString &texto, QList<TFilaCsv> *filas, QString *error)
{
    TFilaCsv fila;
    QString campo;
    bool entreComillas = false, citado = false, hayAlgo = false;
    int linea = 1;
    auto cerrarCampo = [&]() {
        // A quoted empty field is an empty text, not NULL: the driver binds a null QString as NULL.
        if (citado && campo.isEmpty())
            campo = QStringLiteral("");
        // The line a,,"" yields the text a, then nullopt, then an empty text; only citado tells
        // the last two apart.
        fila << (citado || !campo.isEmpty() ? std::optional<QString>(campo) : std::nullopt);
        campo.clear();
        citado = false;
    };
    // A leading byte order mark would become the first character of campo, so an opening quote
    // right after it would not be recognised.
    qsizetype i = texto.startsWith(QChar(0xFEFF)) ? 1 : 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreComillas) {
            // Inside quotes, a doubled quote adds one quote and skips its second half; a single
            // one closes the field, whose text stays in campo until a comma, line break or end of
            // text.
            if (c == u'"') {
                if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    entreComillas = false;
                }
            } else {
                if (c == u'\n')
                    ++linea;
                campo += c;
            }
            continue;
        }
        // A quote opens a quoted field only at its very start; in a"b it falls through to the last
        // branch and is kept as plain text.
        if (c == u'"' && campo.isEmpty() && !citado) {
            entreComillas = citado = hayAlgo = true;
        } else if (c == u',') {
            cerrarCampo();
            hayAlgo = true;
        } else if (c == u'\r') {
            // Dropped only outside quotes, so CRLF ends a row just as LF does.
            continue;
        } else if (c == u'\n') {
            // A blank line adds no row, even in a one-column file, while a line holding just ""
            // adds a row with one empty text.
            if (hayAlgo || !campo.isEmpty()) {
                cerrarCampo();
                *filas << fila;
            }
            fila.clear();
            hayAlgo = false;
            ++linea;
        } else {
            if (citado) {
                *error = QStringLiteral("Línea %1: texto después de las comillas de cierre.")
                             .arg(linea);
                return false;
            }
            campo += c;
            hayAlgo = true;
        }
    }
    if (entreComillas) {
        *error = QStringLiteral("Línea %1: comillas sin cerrar.").arg(linea);
        return false;
    }
    // Stores the last row when the text does not end in a line break.
    if (hayAlgo || !campo.isEmpty()) {
        cerrarCampo();
        *filas << fila;
    }
    return true;
}

TResultadoCargaCsv Error(const QString &mensaje)
{
    TResultadoCargaCsv r;
    r.mensaje = mensaje;
    return r;
}

} // namespace

TResultadoCargaCsv CargarTablaDesdeTextoCsv(
    const QSqlDatabase &db, const QString &tabla, const QString &textoCsv, bool vaciarAntes)
{
    const QStringList partes = tabla.split(QLatin1Char('.'));
    // Accepts a table or schema.table; an empty name splits into one empty part, which the
    // validator rejects.
    if (partes.size() > 2 || !std::all_of(partes.begin(), partes.end(), EsIdentificadorValido))
        return Error(QStringLiteral("El nombre de tabla \"%1\" no es válido.").arg(tabla));
    QStringList citadas;
    for (const QString &p : partes)
        citadas << Identificador(p);
    const QString destino = citadas.join(QLatin1Char('.'));

    QList<TFilaCsv> filas;
    QString error;
    if (!LeerCsv(textoCsv, &filas, &error))
        return Error(QStringLiteral("El archivo no es un CSV válido. ") + error);
    if (filas.isEmpty())
        return Error(QStringLiteral("El archivo está vacío: falta la fila de encabezado."));

    QStringList columnas;
    for (const auto &c : filas.first()) {
        const QString nombre = c.value_or(QString()).trimmed();
        if (!EsIdentificadorValido(nombre))
            return Error(QStringLiteral("El encabezado tiene un nombre de columna no válido: "
                                        "\"%1\".")
                             .arg(nombre));
        columnas << Identificador(nombre);
    }
    const int n = columnas.size();
    // The reported number counts parsed rows with the header as 1, so it can differ from the
    // file's line number after blank lines or multi-line fields.
    for (int k = 1; k < filas.size(); ++k)
        if (filas[k].size() != n)
            return Error(QStringLiteral("La fila %1 tiene %2 campos y el encabezado %3.")
                             .arg(k + 1)
                             .arg(filas[k].size())
                             .arg(n));

    const QSqlDatabase &conexion = db;
    platform::UnitOfWork unidad(conexion);
    if (!unidad.isActive())
        return Error(QStringLiteral("No se pudo iniciar la transacción: ") + unidad.errorText());
    // The DELETE shares the transaction with the inserts. A file with only a header still gets
    // here, so it leaves the table empty and reports 0 rows.
    if (vaciarAntes) {
        QSqlQuery q(conexion);
        if (!q.exec(QStringLiteral("DELETE FROM ") + destino))
            return Error(QStringLiteral("No se pudo vaciar la tabla %1: %2")
                             .arg(tabla, q.lastError().databaseText()));
    }

    // Batches keep the statement far below the server's limit of bound values.
    const int porLote = std::max(1, std::min(500, 30000 / n));
    const QString tupla
        = QLatin1Char('(') + QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')) + u')';
    const QString cabecera = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                 .arg(destino, columnas.join(QStringLiteral(", ")));
    QSqlQuery q(conexion);
    int preparadoPara = 0;
    int insertadas = 0;
    for (int desde = 1; desde < filas.size(); desde += porLote) {
        const int cuantas = std::min<int>(porLote, filas.size() - desde);
        // The statement text depends only on the row count, so 1200 rows in batches of 500 are
        // prepared twice: for 500, reused once, and for the final 200.
        if (cuantas != preparadoPara) {
            if (!q.prepare(cabecera + QStringList(cuantas, tupla).join(QLatin1Char(','))))
                return Error(QStringLiteral("No se pudo preparar la carga de %1: %2")
                                 .arg(tabla, q.lastError().databaseText()));
            preparadoPara = cuantas;
        }
        // Values are bound by position, row by row, in the header's column order; an empty
        // QVariant is stored as NULL.
        for (int k = desde; k < desde + cuantas; ++k)
            for (const auto &valor : filas[k])
                q.addBindValue(valor ? QVariant(*valor) : QVariant());
        // The range in the message counts the header as row 1: a full first batch of 500 is
        // reported as rows 2 to 501.
        if (!q.exec())
            return Error(QStringLiteral("Error al cargar la tabla %1 (filas %2 a %3): %4")
                             .arg(tabla)
                             .arg(desde + 1)
                             .arg(desde + cuantas)
                             .arg(q.lastError().databaseText()));
        insertadas += cuantas;
    }
    if (!unidad.commit())
        return Error(QStringLiteral("No se pudo confirmar la carga de %1: %2")
                         .arg(tabla, unidad.errorText()));
    TResultadoCargaCsv r;
    r.ok = true;
    r.filas = insertadas;
    return r;
}

TResultadoCargaCsv CargarTablaDesdeCsv(
    const QSqlDatabase &db, const QString &tabla, const QString &archivo, bool vaciarAntes)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return Error(
            QStringLiteral("No se pudo abrir el archivo %1: %2").arg(archivo, f.errorString()));
    return CargarTablaDesdeTextoCsv(db, tabla, QString::fromUtf8(f.readAll()), vaciarAntes);
}
