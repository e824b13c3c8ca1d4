#pragma once
// Statements of one connection that the user can stop while the server is running them. Each
// statement runs on a worker thread while the calling (UI) thread keeps its event loop, so that a
// progress window's "Cancelar" is seen at once; interrupt() then sends KILL QUERY for that
// connection's session from a second connection of the same account, which ends the statement
// with an error (also while it waits for another workstation's lock). What the statement had
// written is rolled back by the server; the caller drops its work tables.
//
// While a statement runs nothing else may use the connection: user input is processed only
// while the progress window is visible (it must be application-modal, so input reaches nothing
// else), and the caller runs nothing else on the connection until run() returns.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

class Connection;

class InterruptibleRunner
{
public:
    explicit InterruptibleRunner(Connection &connection);
    InterruptibleRunner(const InterruptibleRunner &) = delete;
    InterruptibleRunner &operator=(const InterruptibleRunner &) = delete;

    // The window whose visibility lets user input through (the progress window).
    void setProgressWindow(QWidget *window) { m_window = window; }

    // Runs one statement, its parameters already written in (results drained). False when
    // interrupt() stopped it or came before it; throws DatabaseError for any other server error.
    bool run(const QString &sql);
    // Stops the running statement; later run() calls return false at once. From the calling
    // thread (the progress window's canceled()). Harmless when nothing runs.
    void interrupt();
    bool interrupted() const { return m_interrupted; }

private:
    Connection &m_connection;
    QPointer<QWidget> m_window;
    qint64 m_sessionId = 0;
    bool m_interrupted = false;
    bool m_running = false;
};

} // namespace platform
