/*
 * Runs one-value queries and single statements for the article routines, and cleans id lists for
 * IN conditions. The typed variants all go through Escalar and turn its invalid or null value into
 * 0, empty text or false, so callers cannot tell a missing row from a stored empty value.
 */
#include "articles/consultasarticulos.h"

#include "articles/dtmodarticulos.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

namespace articulos_detalle {

QVariant Escalar(const QStringList &sql, const Vinculos &vincular)
{
    if (!DtModArticulosListo())
        return {};
    auto q = ConsultaDtMod(sql);
    if (vincular)
        vincular(*q);
    q->open();
    if (q->isEmpty() || q->fieldCount() == 0)
        return {};
    return q->field(0).value();
}

qint64 EscalarEntero(const QStringList &sql, const Vinculos &vincular)
{
    const QVariant v = Escalar(sql, vincular);
    if (v.isNull())
        return 0;
    // Integers that travel as text (CAST ... AS CHAR) turn an empty text into 0.
    bool ok = false;
    // The value is read as text, so " 12 " gives 12, while "12.5" is not a whole number and gives
    // 0.
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString EscalarTexto(const QStringList &sql, const Vinculos &vincular)
{
    const QVariant v = Escalar(sql, vincular);
    return v.isNull() ? QString() : v.toString();
}

bool EscalarLogico(const QStringList &sql, const Vinculos &vincular)
{
    const QVariant v = Escalar(sql, vincular);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Flags may also arrive as numbers or text: "1" is true, "0.00" and text that is no number are
    // false.
    return v.toString().trimmed().toDouble() != 0.0;
}

void Ejecutar(const QStringList &sql, const Vinculos &vincular)
{
    if (DtModArticulosListo())
        EjecutarEnUnidad(sql, vincular);
}

// Empty parts are skipped, but one bad part voids the list: "4,,9" gives "4,9" and "4,x" gives
// nothing. Callers must handle the empty result, as "IN ()" is not valid SQL.
QString ListaIdsSQL(const QString &texto)
{
    QStringList ids;
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        const QString t = parte.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok)
            return {};
        ids << QString::number(n);
    }
    return ids.join(QLatin1Char(','));
}

} // namespace articulos_detalle
