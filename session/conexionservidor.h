#pragma once
// Where the program's connection to the server opens: which server to use when nobody has typed
// one yet, and the check that the server is configured as the system needs before anything runs
// on it.

#include "platform/db/connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class TKZWinReg;

struct TParametrosServidor
{
    QString Servidor;
    int Puerto = 0;
    QString Usuario;
    QString Clave;
    QString Origen; // where they came from, for the log ("entorno", "puesto")
    bool Valido() const { return !Servidor.isEmpty() && Puerto > 0 && Puerto <= 65535; }
};

// CORVANTA_DB_HOST / CORVANTA_DB_PORT / CORVANTA_DB_USER / CORVANTA_DB_PASSWORD when the host is
// set (port 3306 when it is not); otherwise the workstation's default server and port of the
// settings object (reg may be null). error explains why the result is not valid: nothing set,
// or a port that is not a number between 1 and 65535.
TParametrosServidor ParametrosServidorDelEntorno(TKZWinReg *reg, QString *error = nullptr);

// The server keeps table names case-insensitive (lower_case_table_names=1): the scripts and every
// query of the system name tables in mixed case. Otherwise the error box explains it and the
// result is false. A server that cannot be asked is refused too. Both through DetenerInicio.
bool VerificarServidor(const QSqlDatabase &db);
// The text of that refusal for the value the server reported.
QString MensajeServidorNoAdmitido(const QString &valor);

// How the check reads a server variable; tests replace it to play a server configured otherwise.
// An invalid QVariant stands for a failed read. Returns the reader it replaces; an empty
// function restores the default (SELECT @@variable).
using TLectorVariableServidor
    = std::function<QVariant(const QSqlDatabase &db, const QString &variable)>;
TLectorVariableServidor FijarLectorVariableServidor(TLectorVariableServidor lector);

// The error box of a step that ends the start, with the same text written to the log (on one
// line), so that a start without anybody at the screen leaves its reason behind.
void DetenerInicio(const QString &texto);

// Sets the connection's parameters, connects (no database selected) and checks the server.
// Shows the error and returns false (disconnected) when either fails.
bool ConectarServidor(platform::Connection &conexion, const TParametrosServidor &parametros);

// Time limits of every connection of the installation, from the ini's main section (seconds):
// "TiempoConexionBD", "TiempoLecturaBD", "TiempoEscrituraBD", "EsperaBloqueoBD". A missing or
// non-positive value keeps the default; none goes above an hour.
platform::ConnectionLimits LimitesConexionDelIni();

// TLS to the database server for a connection profile: the keys "TLS" (SI), "TLSCA",
// "TLSCertificado", "TLSClave" and "TLSCifrados" of the ini section "Conexion <perfil>", or of
// the main section when the profile has no "TLS" key of its own (and for the start-up
// connection, which has no profile).
platform::TlsOptions TlsDelIni(const QString &perfil = QString());
