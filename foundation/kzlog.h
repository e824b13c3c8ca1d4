#pragma once
// The application log (one dated line per event, in a file beside the program) and the plain
// text files of the exports. Both are Windows-1252 with CR LF after every line.

#include "foundation/kzstring.h"

#include <QDateTime>
#include <QString>
#include <functional>

// A text file that cannot be created, opened or written. Reaches the caller's handler or the
// application-wide one, which shows its message.
class EInOutError : public EKzError
{
public:
    using EKzError::EKzError;
};

// ---- Files beside the program -------------------------------------------------------------

// Full path of the running program (tests may fix another; empty puts the real one back).
QString RutaPrograma();
// Returns the path fixed before (empty: none).
QString FijarRutaPrograma(const QString &ruta);
// Whether a path was fixed (RutaPrograma() is then not the running program's own file).
bool RutaProgramaFijada();
// The program's path with its file name in lower case and every ".exe" of it replaced by the
// extension (".Log", ".ini"); a name without ".exe" gets the extension appended. The folder keeps
// its letter case where the file system tells case apart.
QString NombreArchivoDePrograma(const QString &rutaPrograma, const QString &extension);
// NombreArchivoDePrograma of the running program when its folder is writable; otherwise the same
// file name in the user's configuration folder (created when missing).
QString UbicarArchivoDePrograma(const QString &extension);

// ---- Log ----------------------------------------------------------------------------------

// "yy-mm-dd HH:MM - texto".
QString FormatearLineaLog(const QDateTime &fecha, const QString &texto);
// The log file of this run (empty before InicializarLog and after FinalizarLog).
QString ArchivoLog();
// Works out the file name, then writes "Inició Aplicación." (creating the file when missing).
void InicializarLog();
// Writes "Finalizó Aplicación." when the file exists, then forgets the name.
void FinalizarLog();
// Empties (or creates) the log, then writes "Inició Aplicación.".
void CrearLog();
// Appends one line dated `fecha`, or now when it is empty; a missing file is created first.
// A log that cannot be written never stops the program: the failure only goes to qWarning.
void RegistrarLog(const QString &texto, const QDateTime &fecha = QDateTime());

// ---- Errors found below the message routines -----------------------------------------------

// The log and the ini file know nothing of message boxes: they report a fault through this hook,
// which the start-up points at MsjError. Unset, the fault goes to the log as an "Error : " line
// and a `terminar` fault ends the process.
using TAvisoError = std::function<void(const QString &texto, bool terminar)>;
// Returns the one it replaces; an empty one restores the default.
TAvisoError FijarAvisoError(TAvisoError aviso);
void AvisarError(const QString &texto, bool terminar = false);

// ---- Text files ---------------------------------------------------------------------------

// These throw EInOutError when the file cannot be created or written.
void CrearArchivoTxt(const QString &archivo);
void AgregarLineaTxt(const QString &archivo, const QString &linea);
// True when the file did not exist and was created empty; false (file untouched) when it exists.
bool CrearArchivoTxtNuevo(const QString &archivo);
