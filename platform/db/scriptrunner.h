#pragma once
// Runs SQL scripts (schema files, upgrades) statement by statement, the way the mysql client
// reads them: DELIMITER changes, comment lines and quoted text are honoured.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace platform {

// Splits a script into statements. `DELIMITER xx` lines change the terminator (and are not
// statements themselves); a terminator inside quotes, back-ticks or comments does not end a
// statement. Comments stay inside the statement they belong to; statements that hold nothing but
// blanks and comments are dropped. The last statement may lack its terminator.
QStringList splitSqlScript(const QString &text);

struct ScriptError
{
    int statementIndex = -1; // zero-based index among the split statements
    QString statement;
    QString message;
    int nativeCode = 0; // server error number (e.g. 1064), 0 when unknown
};

class ScriptRunner
{
public:
    explicit ScriptRunner(const QSqlDatabase &db);

    // Runs every statement in order; stops at the first server error. True when all ran.
    bool run(const QString &text);
    // Runs statements already split.
    bool runStatements(const QStringList &statements);

    const ScriptError &lastError() const { return m_error; }
    int executedCount() const { return m_executed; }

private:
    QSqlDatabase m_db;
    ScriptError m_error;
    int m_executed = 0;
};

} // namespace platform
