/*
 * Exports one column of an executed query to a file that must not exist yet. The empty file is
 * created first to claim the name, then the rows are gathered in memory and written together.
 */
#include "foundation/exportartxt.h"

#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

bool ExportarTxtQuery(QSqlQuery &query, const QString &campo, const QString &archivo)
{
    // A creation that returns false and one that throws EInOutError end in the same message; a
    // missing column or a failed write throws to the caller instead.
    bool creado = false;
    try {
        creado = CrearArchivoTxtNuevo(archivo);
    } catch (const EInOutError &) {
        creado = false;
    }
    if (!creado) {
        MsjError(QStringLiteral("No se pudo crear el archivo, o ya existe."));
        return false;
    }
    if (!query.isActive() || !query.isSelect()) {
        MsjError(QStringLiteral("La query no fue ejecutada."));
        return false;
    }
    const int columna = query.record().indexOf(campo);
    if (columna < 0)
        throw EKzError(QStringLiteral("El campo \"%1\" no existe en la consulta.").arg(campo));

    QStringList lineas;
    // A forward-only query cannot be rewound, so an unread one starts with next(); others go back
    // to the first row, even if partly read.
    bool hay = (query.isForwardOnly() && query.at() == QSql::BeforeFirstRow) ? query.next()
                                                                             : query.first();
    while (hay) {
        lineas << query.value(columna).toString();
        hay = query.next();
    }
    // One atomic write over our own empty file: a failure leaves it empty, never half written.
    QString error;
    if (!platform::writeTextFile(archivo, lineas, &error))
        throw EInOutError(error);
    return QFileInfo::exists(archivo);
}
