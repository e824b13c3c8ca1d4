#include "foundation/consultaeditable.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"

platform::Query *CrearConsultaEditable(QObject *padre, const char *nombre, const QString &tabla,
    const QStringList &sql, const QString &clave)
{
    platform::Query *q = CrearConsultaDtMod(padre, nombre);
    q->setReadOnly(false);
    q->setUpdatingTable(tabla);
    if (!clave.isEmpty())
        q->setKeyFields(clave);
    q->setSql(sql);
    return q;
}
