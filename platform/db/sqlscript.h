#pragma once
// The script component: statement text set at run time on a connection and run in order through
// the script runner. A failing statement throws DatabaseError (with the statement) and stops the
// rest.

#include "platform/db/connection.h"
#include "platform/db/scriptrunner.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace platform {

class SqlScript : public QObject
{
    Q_OBJECT
public:
    explicit SqlScript(Connection *connection = nullptr, QObject *parent = nullptr);

    void setConnection(Connection *connection) { m_connection = connection; }
    Connection *connection() const { return m_connection.data(); }

    QStringList sql() const { return m_sql; }
    void setSql(const QStringList &lines) { m_sql = lines; }
    void setSqlText(const QString &text) { m_sql = text.split(u'\n'); }
    QString sqlText() const { return m_sql.join(u'\n'); }

    // In debug mode each statement is handed to the debug presenter before it runs.
    void setDebug(bool debug) { m_debug = debug; }
    bool isDebug() const { return m_debug; }
    // Process-wide; returns the presenter it replaces. Empty: statements are not shown.
    static std::function<void(const QString &)> setDebugPresenter(
        std::function<void(const QString &)> presenter);

    // Runs the text; throws DatabaseError at the first failure.
    void execute();
    int executedCount() const { return m_executed; }

private:
    QPointer<Connection> m_connection;
    QStringList m_sql;
    bool m_debug = false;
    int m_executed = 0;
};

} // namespace platform
