#pragma once
// Exceptions for the unexpected: the data layer and the network clients throw these when a
// failure cannot be reported where it happens; the application hook (TAppMsg) catches them,
// logs them and shows the fixed texts.

#include <QAbstractSocket>
#include <QSqlError>
#include <QString>
#include <stdexcept>

class EKzExcepcion : public std::runtime_error
{
public:
    explicit EKzExcepcion(const QString &mensaje);
    const QString &mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// A failed statement or connection. The SQL text is kept for the log only (never shown).
class EBaseDatos : public EKzExcepcion
{
public:
    explicit EBaseDatos(const QSqlError &error, const QString &sql = QString());
    const QSqlError &error() const { return m_error; }
    const QString &sql() const { return m_sql; }
    // Error number of the server or client library (1062, 2013, ...), 0 when there is none.
    int codigoNativo() const;

private:
    QSqlError m_error;
    QString m_sql;
};

// A network client that lost or could not reach its peer.
class ESocket : public EKzExcepcion
{
public:
    ESocket(QAbstractSocket::SocketError codigo, const QString &detalle);
    QAbstractSocket::SocketError codigo() const { return m_codigo; }

private:
    QAbstractSocket::SocketError m_codigo;
};

// The database client library found itself in a state it should never reach: logged only.
class EAsercionCliente : public EKzExcepcion
{
public:
    using EKzExcepcion::EKzExcepcion;
};

// ---- What the application hook shows for a message -----------------------------------------

struct TRMensajeExcepcion
{
    QString texto; // text of the error box
    bool mostrar = true; // false: only logged
    bool terminar = false; // the program ends after the box
};

// Keeps letters, digits, blanks, "-" and "_" (LimpiarTextoAlfanumerico), then drops the digits.
QString ReducirMensajeExcepcion(const QString &mensaje);
// Hides passwords (IDENTIFIED BY '...', PASSWORD('...'), password=..., user:pass@) before a text
// is logged or shown.
QString OcultarContrasenias(const QString &texto);
// The action for a message; `codigoNativo` is the server/client error number when known (0 if not).
TRMensajeExcepcion TraducirExcepcion(const QString &mensaje, int codigoNativo = 0);

extern const char
    *const MsjConexionInterrumpida; // "Se ha interrumpido la conexión con el Servidor."
extern const char *const MsjDBNoRegistrada;
extern const char *const MsjServidorNoEncontrado;
extern const char *const MsjUsuarioNoRegistrado;
extern const char *const MsjClaveDuplicada;
