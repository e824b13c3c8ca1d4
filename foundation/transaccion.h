#pragma once
// A transaction on the main data module's connection that rolls back unless committed.

#include <QSqlDatabase>
#include <QString>

class TTransaccion
{
public:
    // Begins the transaction; abierta() tells whether the server took it. DtMod must exist.
    TTransaccion();
    // Rolls back what was not committed.
    ~TTransaccion();
    TTransaccion(const TTransaccion &) = delete;
    TTransaccion &operator=(const TTransaccion &) = delete;

    bool abierta() const { return m_abierta; }
    // Commits; false when the transaction never began or the server refused the commit, in which
    // case the work is rolled back at the end of the scope.
    bool confirmar();
    // The server's reason for the last failure.
    QString ultimoError() const;

private:
    QSqlDatabase m_db;
    bool m_abierta = false;
};
