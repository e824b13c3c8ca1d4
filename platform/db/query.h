#pragma once
// A dataset over SQL text that the code builds at run time, with named parameters (:name).
// Parameter values are written into the statement as literals escaped by the connection's own
// client library, so that a CALL returning rows works as well as a SELECT.

#include "platform/db/dataset.h"

#include <QHash>

namespace platform {

class Param
{
public:
    Param() = default;
    explicit Param(const QString &name)
        : m_name(name)
    { }
    const QString &name() const { return m_name; }
    bool isBound() const { return m_bound; }
    const QVariant &value() const { return m_value; }
    bool isDecimal() const { return m_decimal; }

    void setValue(const QVariant &v)
    {
        m_value = v;
        m_bound = true;
        m_decimal = false;
    }
    void setNull() { setValue(QVariant()); }
    void setAsString(const QString &v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsBoolean(bool v) { setValue(v); }
    void setAsDate(const QDate &v) { setValue(v); }
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    // An exact number ("1234.56"), written unquoted; anything else is refused when the query runs.
    void setAsDecimal(const QString &v)
    {
        m_value = v.trimmed();
        m_bound = true;
        m_decimal = true;
    }
    void clear()
    {
        m_value = QVariant();
        m_bound = false;
        m_decimal = false;
    }

private:
    QString m_name;
    QVariant m_value;
    bool m_bound = false;
    bool m_decimal = false;
};

class Query : public Dataset
{
    Q_OBJECT
public:
    explicit Query(Connection *connection = nullptr, QObject *parent = nullptr);

    // The SQL lines. Changing them closes the query.
    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);
    QString sqlText() const { return m_sql.join(u'\n'); }
    void addSql(const QString &line);
    void clearSql();

    // Parameters by name (case-insensitive), created when first named.
    Param &paramByName(const QString &name);
    const Param *findParam(const QString &name) const;
    // Names of the placeholders in the current text, in order of first appearance.
    QStringList paramNames() const;
    void clearParams() { m_params.clear(); }

    // Runs a statement that returns no rows; returns the rows affected. Throws DatabaseError.
    int execSql();
    int rowsAffected() const { return m_rowsAffected; }
    // The id the last execSql's insert got for an auto-increment column (what LAST_INSERT_ID()
    // would give, without asking the server again); 0 when it generated none.
    qint64 lastInsertId() const { return m_lastInsertId; }

    // The text with the parameters written in; throws DatabaseError for a missing value.
    QString expandedSql() const;

protected:
    QString selectStatement() const override { return expandedSql(); }
    QString defaultUpdatingTable() const override;
    QStringList updatingOrigins() const override;

private:
    QStringList m_sql;
    QHash<QString, Param> m_params; // lower-case name (statements of many rows bind hundreds)
    int m_rowsAffected = -1;
    qint64 m_lastInsertId = 0;
};

// A value as a MySQL literal, escaped by the open connection's driver. Throws DatabaseError for
// values that have no safe literal (a non-finite real, a malformed decimal, a closed connection).
QString sqlLiteral(const QSqlDatabase &db, const QVariant &value, bool decimal = false);

} // namespace platform
