/*
 * Makes a query through CrearConsultaDtMod, makes it writable and directs its edits to one table;
 * the caller opens it.
 */
#include "foundation/consultaeditable.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

platform::Query *CrearConsultaEditable(
    QObject *padre, const char *nombre, const QString &tabla, const QStringList &sql)
{
    platform::Query *q = CrearConsultaDtMod(padre, nombre);
    q->setReadOnly(false);
    q->setUpdatingTable(tabla);
    q->setSql(sql);
    return q;
}
