#pragma once
// The error raised by the data layer: a server error (with its number and statement) or a
// misuse of a dataset (no number). Callers that expect it catch it; the rest reaches the
// application-wide handler.

#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace platform {

// Errors of the data layer and of the program raised on this thread so far: a unit of work that
// sees the count move while it is open rolls back, even when the error was caught inside it.
inline thread_local quint64 t_errorsRaised = 0;
inline void noteErrorRaised()
{
    ++t_errorsRaised;
}
inline quint64 errorsRaised()
{
    return t_errorsRaised;
}

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(
        const QString &message, int nativeCode = 0, const QString &statement = {})
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_statement(statement)
        , m_nativeCode(nativeCode)
    {
        noteErrorRaised();
    }

    const QString &message() const { return m_message; }
    const QString &statement() const { return m_statement; }
    // Server error number (1062 duplicate key, 2006 server gone, ...); 0 for client-side errors.
    int nativeCode() const { return m_nativeCode; }
    bool isServerError() const { return m_nativeCode != 0; }

private:
    QString m_message;
    QString m_statement;
    int m_nativeCode = 0;
};

} // namespace platform
