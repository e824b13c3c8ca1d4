/*
 * Builds the SELECT for one table from a trimmed name, filter and order. The setters call
 * statementChanged() and store their text; selectStatement() assembles the parts, so a missing
 * name throws there and the setters can run in any order.
 */
#include "platform/db/table.h"

#include <QRegularExpression>

namespace platform {

Table::Table(Connection *connection, QObject *parent)
    : Dataset(connection, parent)
{ }

void Table::setTableName(const QString &name)
{
    statementChanged();
    m_tableName = name.trimmed();
}

void Table::setFilterSql(const QString &condition)
{
    statementChanged();
    m_filter = condition.trimmed();
}

void Table::setOrderFields(const QString &fields)
{
    statementChanged();
    m_order = fields.trimmed();
}

QString Table::selectStatement() const
{
    if (m_tableName.isEmpty())
        throw DatabaseError(QStringLiteral("No se indicó el nombre de la tabla."));
    QString sql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(m_tableName);
    // The condition goes in verbatim, unlike the names, which pass through quoteIdentifier().
    if (!m_filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_filter;
    if (!m_order.isEmpty()) {
        QStringList parts;
        for (const QString &part :
            m_order.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
            QStringList words = part.split(u' ', Qt::SkipEmptyParts);
            QString dir;
            // A last word counts as direction only after another word: "Fecha Alta desc" gives the
            // field "Fecha Alta" and " DESC", while "Desc" alone stays a field.
            if (words.size() > 1
                && (words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                    || words.last().compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0))
                dir = u' ' + words.takeLast().toUpper();
            if (!words.isEmpty())
                parts << quoteIdentifier(words.join(u' ')) + dir;
        }
        // Separators alone, as in ";,", leave no parts, and a bare ORDER BY would be invalid SQL.
        if (!parts.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + parts.join(u',');
    }
    return sql;
}

} // namespace platform
