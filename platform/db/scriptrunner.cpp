/*
 * Cuts a script into statements and runs them one after another on one connection. splitSqlScript
 * walks the text once, with delimiterCommand looking at line starts and hasCode dropping pieces
 * that have nothing to run. runStatements first sends what the unit of work has pending, then asks
 * the unit about each statement before executing it. A database failure comes back as false with
 * the details in m_error, and nothing here undoes the statements that ran before it.
 */
#include "platform/db/scriptrunner.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"

#include <QSqlError>
#include <QSqlQuery>

namespace platform {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// True when the text holds something other than blanks and comments.
bool hasCode(const QString &s)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == u'#'
            || (c == u'-' && i + 1 < n && s[i + 1] == u'-' && (i + 2 >= n || isBlank(s[i + 2])))) {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*' && !(i + 2 < n && s[i + 2] == u'!')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            return true;
        }
    }
    return false;
}

// At the start of a line: "DELIMITER xx" (any case) gives the new terminator, else empty.
QString delimiterCommand(const QString &text, qsizetype lineStart, qsizetype *lineEnd)
{
    qsizetype i = lineStart;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    static const QLatin1String kw("delimiter");
    // The size test comes first because the character after the keyword is read next. That one
    // must be a blank other than a newline: `DELIMITER $$` passes, `delimiters` does not.
    if (n - i <= kw.size()
        || QStringView(text).mid(i, kw.size()).compare(kw, Qt::CaseInsensitive) != 0
        || !isBlank(text[i + kw.size()]) || text[i + kw.size()] == u'\n')
        return {};
    qsizetype end = text.indexOf(u'\n', i);
    if (end < 0)
        end = n;
    const QStringList words
        = text.mid(i + kw.size(), end - i - kw.size()).split(u' ', Qt::SkipEmptyParts);
    // Only the first word counts, and trimmed() takes off the carriage return of a Windows line
    // ending.
    QString delim = words.isEmpty() ? QString() : words.first().trimmed();
    // A terminator given in quotes loses them: '//' becomes //.
    if (delim.size() >= 2
        && (delim.front() == u'\'' || delim.front() == u'"' || delim.front() == u'`')
        && delim.back() == delim.front())
        delim = delim.mid(1, delim.size() - 2);
    if (delim.isEmpty())
        return {};
    *lineEnd = end;
    return delim;
}

} // namespace

QStringList splitSqlScript(const QString &text)
{
    QStringList out;
    QString delimiter = QStringLiteral(";");
    const qsizetype n = text.size();
    qsizetype stmtStart = 0;
    qsizetype i = 0;
    bool atLineStart = true;

    // Adds the text from stmtStart up to `end`, which excludes the terminator; moving stmtStart on
    // is left to the caller.
    auto flush = [&](qsizetype end) {
        const QString stmt = text.mid(stmtStart, end - stmtStart).trimmed();
        if (hasCode(stmt))
            out << stmt;
    };

    while (i < n) {
        if (atLineStart) {
            // Cleared whatever the outcome, so a line start is tested once. Newlines inside quotes
            // and block comments do not set it again, so a DELIMITER line there is plain text.
            atLineStart = false;
            qsizetype lineEnd = 0;
            const QString d = delimiterCommand(text, i, &lineEnd);
            if (!d.isEmpty()) {
                // A pending statement without its terminator ends here, as in the mysql client.
                flush(i);
                delimiter = d;
                // This is the newline itself, not the character after it, so the next turn reads
                // it and marks a new line start.
                i = lineEnd;
                stmtStart = i;
                continue;
            }
        }
        const QChar c = text[i];
        if (c == u'\n') {
            atLineStart = true;
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted text: a backslash escapes the next character (not inside back-ticks);
            // a doubled quote simply closes and reopens.
            ++i;
            while (i < n && text[i] != c) {
                if (text[i] == u'\\' && c != u'`')
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == u'#'
            || (c == u'-' && i + 1 < n && text[i + 1] == u'-'
                && (i + 2 >= n || isBlank(text[i + 2])))) {
            // Stops at the newline, which the main loop has to see to set atLineStart.
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (QStringView(text).mid(i).startsWith(delimiter)) {
            // In `SELECT 1;` the terminator is at 8: flush(8) keeps `SELECT 1`, then i and
            // stmtStart both move to 9.
            flush(i);
            i += delimiter.size();
            stmtStart = i;
        } else {
            ++i;
        }
    }
    flush(n);
    return out;
}

ScriptRunner::ScriptRunner(const QSqlDatabase &db)
    : m_db(db)
{ }

bool ScriptRunner::run(const QString &text)
{
    return runStatements(splitSqlScript(text));
}

bool ScriptRunner::runStatements(const QStringList &statements)
{
    m_error = {};
    m_executed = 0;
    if (!m_db.isOpen()) {
        m_error.message = QStringLiteral("No hay conexión abierta con el servidor de datos.");
        return false;
    }
    // An empty list succeeds without sending what is pending. A failure among the pending
    // statements is reported as index 0, but with its own text, and executedCount() stays 0.
    if (!statements.isEmpty()) {
        try {
            UnitOfWork::sendPending(m_db.connectionName());
        } catch (const DatabaseError &e) {
            m_error.statementIndex = 0;
            m_error.statement = e.statement();
            m_error.message = e.message();
            m_error.nativeCode = e.nativeCode();
            return false;
        }
    }
    for (int k = 0; k < statements.size(); ++k) {
        const QString refusal = UnitOfWork::refuseStatement(m_db.connectionName(), statements[k]);
        // The refusal comes from the unit of work and not from the server, so nativeCode stays 0.
        if (!refusal.isEmpty()) {
            m_error.statementIndex = k;
            m_error.statement = statements[k];
            m_error.message = refusal;
            return false;
        }
        QSqlQuery q(m_db);
        bool ok = q.exec(statements[k]);
        // Drain every result (a CALL leaves a status result behind); a later one may hold an error.
        while (ok && q.nextResult())
            ;
        if (ok && q.lastError().type() != QSqlError::NoError)
            ok = false;
        if (!ok) {
            const QSqlError e = q.lastError();
            m_error.statementIndex = k;
            m_error.statement = statements[k];
            m_error.message = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            m_error.nativeCode = e.nativeErrorCode().toInt();
            noteStatementFailure(m_db.connectionName(), m_error.message, m_error.nativeCode);
            return false;
        }
        ++m_executed;
    }
    return true;
}

} // namespace platform
