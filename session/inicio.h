#pragma once
// One run of the program, from the process entry to its end: the log and the application hook,
// the ini file, the settings object, the main data module, the connection to the server and its
// check, the shared schema and the company database (created on a server that lacks them), and
// the main window until it closes.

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

// Everything before the message loop: settings object, main data module, connection and server
// check, shared schema and company database, and the main window, shown. False when the program
// is to end; the reason has been shown through the message routines.
bool PrepararSistema();
// Frees the main window, then the main data module (which disconnects). Harmless when repeated.
void FinalizarSistema();
// The main window of this run; null outside PrepararSistema .. FinalizarSistema.
QMainWindow *VentanaPrincipal();
// The database the session works on (empty when not connected).
QString BaseDeDatosEnUso();

// PrepararSistema, the message loop until the main window closes, FinalizarSistema.
// The process exit code: 0 after a normal end, 1 when the start failed.
int IniciarSistema(const TOpcionesInicio &opciones);

// The whole run, inside an application object that already exists: "Inició Aplicación.", the
// application hook, the ini file, IniciarSistema, "Finalizó Aplicación.".
int EjecutarPrograma(const QStringList &argumentos);
