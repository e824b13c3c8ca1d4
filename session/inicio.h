#pragma once
// One run of the program, from the process entry to its end: the log and the application hook,
// the ini file, the settings object, the main data module, the shared schema and the company
// database created on a server that lacks them, the log-in of the first session, the
// preparation of the session, the main window until it closes, and the shut-down.

#include <QString>
#include <QStringList>

class QMainWindow;

struct TOpcionesInicio
{
    int SalirDespuesMs = -1; // "--quit-after MS": close the main window MS ms after it shows
};

// Reads the options of the command line (the first element is the program). Arguments it does
// not know are left to others; a malformed value of a known one gives false and the reason.
bool LeerOpcionesInicio(const QStringList &argumentos, TOpcionesInicio &opciones, QString *error);

// What the session provides to the layers below it (log-in user, permissions, connection and
// about dialogs, message sounds, layout backup sources). Part of the process's start-up
// (ArrancarSistema).
void RegistrarServiciosSesion();

// Settings object and main data module (not connected). Harmless when repeated.
void PrepararSistema();

// What a fresh installation needs before anybody logs in, without asking: when the server comes
// from CORVANTA_DB_* it becomes the workstation's default server; with an administrator account
// (CORVANTA_DB_USER) the shared schema, the company database, its connection account and a first
// connection profile are created when missing. Without any server the default-server dialog
// asks for one (cancelling it ends the program). False when the program cannot go on; the
// reason has been shown. The connection is left closed.
bool PrepararBaseInicial();

// "/CREARDB" as the first parameter (any letter case): the administrator's log-in and the
// database tool. True when the switch was there: the run is over.
bool ProcesarParametroCrearDB(const QStringList &argumentos);

// The log-in loop (at most three attempts), the entity and branch choice, the start of the
// session (log lines, user-log row, splash, voucher types, points of sale, article set) and the
// main window. False when the program is to end.
bool IniciarSesion();

// Frees the main window, then the main data module (which disconnects). Harmless when repeated.
void FinalizarSistema();
// The main window of this run; null outside IniciarSesion .. FinalizarSistema.
QMainWindow *VentanaPrincipal();
// The database the session works on (empty when not connected).
QString BaseDeDatosEnUso();

// The whole start procedure up to the end of the message loop, then the shut-down. The process
// exit code: 0 after a normal end (the user left or cancelled), 1 when the start failed.
int IniciarSistema(const QStringList &argumentos, const TOpcionesInicio &opciones);

// The whole run, inside an application object that already exists: "Inició Aplicación.", the
// lines of the process's start-up, the application hook, the ini file, IniciarSistema,
// "Finalizó Aplicación.".
int EjecutarPrograma(const QStringList &argumentos, const QStringList &lineasArranque = {});
