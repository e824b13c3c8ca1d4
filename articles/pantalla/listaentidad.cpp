/*
 * Builds the editable query behind a master list: every column of one table, filtered through the
 * user's sale point permissions, with an ORDER BY added only when given.
 */
#include "articles/pantalla/listaentidad.h"

#include "foundation/consultaeditable.h"
#include "session/permisos.h"

platform::Query *CrearListaEditableEntidad(
    QObject *padre, const char *nombre, const QString &tabla, const QString &orden)
{
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + tabla,
        QStringLiteral("WHERE ") + FiltroPtosVtaDenegados(33, QString()) };
    if (!orden.isEmpty())
        sql << QStringLiteral("ORDER BY ") + orden;
    return CrearConsultaEditable(padre, nombre, tabla, sql);
}
