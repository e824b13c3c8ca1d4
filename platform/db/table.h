#pragma once
// A dataset over a whole table (optionally filtered), edited through its primary key.

#include "platform/db/dataset.h"

namespace platform {

class Table : public Dataset
{
    Q_OBJECT
public:
    explicit Table(Connection *connection = nullptr, QObject *parent = nullptr);

    void setTableName(const QString &name);
    QString tableName() const { return m_tableName; }
    // A condition written by the code (never user text), without "WHERE".
    void setFilterSql(const QString &condition);
    QString filterSql() const { return m_filter; }
    // Server order, "Campo1;Campo2 DESC"; empty keeps the table's own order.
    void setOrderFields(const QString &fields);
    QString orderFields() const { return m_order; }

protected:
    QString selectStatement() const override;
    QString defaultUpdatingTable() const override { return m_tableName; }

private:
    QString m_tableName;
    QString m_filter;
    QString m_order;
};

} // namespace platform
