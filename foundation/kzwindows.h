#pragma once
// The operating system as the rest of the program sees it: system folders, the computer and user
// names, beeps, starting programs and documents, file versions and lists, fonts, the MD5 digest of
// a file and the theme colours of the forms.

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QWidget;

// ---- Folders and names --------------------------------------------------------------------

// The folder of the operating system's own files ("/usr" here) and of its programs ("/usr/bin").
// Throw EKzError with the system's reason when the folder is not there.
QString GetDirWindows();
QString GetDirSistema();
// A temporary folder that exists, with a final "/": the system's temporary folder ($TMPDIR or
// /tmp), else /var/tmp, else "tmp" in the user's home, the first that exists or can be created.
// Throws EKzError with the system's reason when none can be made.
QString GetDirTemp();
// Empty when it cannot be read.
QString GetNombreComputadora();
// At most 254 characters; "Unknown" when it cannot be read.
QString GetNombreUsuarioWindows();

// ---- Sounds -------------------------------------------------------------------------------

// Kinds of BeepPorTipo.
constexpr quint8 BeepAdvertencia = 0;
constexpr quint8 BeepError = 1;
constexpr quint8 BeepInformacion = 2;
constexpr quint8 BeepPregunta = 3;
constexpr quint8 BeepDefecto = 4;
// The system sound of the kind (any other kind: the simple beep); nothing when "SoundsMute" is on.
void BeepPorTipo(quint8 tipo);

// ---- Programs and documents ---------------------------------------------------------------

// How the started program's window shows. Programs of this platform open their own windows; the
// mode is kept for the callers' sake.
enum class TModoVentana { Normal, Oculta, Minimizada, Maximizada };

// Exit code of a program started without waiting, which is still running.
constexpr int CodigoProcesoActivo = 259;
// The program could not be started (or ended abnormally).
constexpr int CodigoProcesoNoIniciado = -1;

// Starts the program with its arguments (each passed as is, never through a shell) in the current
// folder. With esperar, waits for its end in steps of 1,000 ms, keeping the windows drawn between
// steps, and returns its exit code; without, returns CodigoProcesoActivo. Plays the default beep.
// A program that cannot be started gives CodigoProcesoNoIniciado and a line in the log.
int EjecutarYEsperar(
    const QString &programa, const QStringList &argumentos, TModoVentana modo, bool esperar);
// When a form is given and the file exists, opens it with the desktop's application for its type.
void AbrirArchivo(QWidget *form, const QString &archivo);
// When a form is given and the program is not empty, starts it with its arguments, without a
// window and without waiting. False when it could not be started.
bool EjecutarComandoOculto(QWidget *form, const QString &programa, const QStringList &argumentos);

// Seams for tests: what opens a document and what starts a hidden command. Each setter returns
// the function it replaces; an empty function restores the default.
std::function<bool(const QString &)> FijarAbridorArchivos(
    std::function<bool(const QString &archivo)> abrir);
std::function<bool(const QString &, const QStringList &)> FijarEjecutorOculto(
    std::function<bool(const QString &programa, const QStringList &argumentos)> ejecutar);

// ---- Versions ------------------------------------------------------------------------------

// The version a file carries ("1.0.0.0": major.minor.release.build); empty when the file is
// missing or carries none. Programs and libraries of the system carry a version mark.
QString GetVersionArchivo(const QString &archivo);
QString GetVersionPrograma();
// The version this build marks its files with.
QString VersionCompilada();

// ---- File lists ----------------------------------------------------------------------------

// Empties the list and adds the bare name of every entry of carpeta (which ends in "/") matching
// the mask that is not a folder, in the order of the file system.
void ListarArchivos(const QString &carpeta, const QString &mascara, QStringList &lista);

using TArrayArchivos = std::array<QString, 255>;
// Empties the array and fills it from its first entry with the entries of the folder ("/" added
// when missing) matching the mask: the full path with rutaCompleta, else the name without its
// extension. At most 255 names are kept; the rest is dropped and noted in the log. Returns the
// number of names stored.
int ListarArchivosEnArray(
    const QString &carpeta, const QString &mascara, TArrayArchivos &archivos, bool rutaCompleta);

// ---- Fonts ---------------------------------------------------------------------------------

// Records the font file under the system's fonts key of the settings store.
void RegistrarFuente(const QString &nombreFuente, const QString &archivoFuente);
// Bar codes are drawn by the printing code on this platform: no font needs installing.
void InstalarFuenteCodigoBarras();

// ---- Digest and theme ----------------------------------------------------------------------

// The MD5 digest of the file's bytes as 32 upper-case hexadecimal digits. Throws EInOutError when
// the file cannot be opened or read.
QString GetMD5Archivo(const QString &archivo);

// The program's two theme colours: gradients run from the first to the second, and selected grid
// cells use the second.
QColor ColorTemaInicio();
QColor ColorTemaFin();
// Gives every gradient panel of the form (the form itself included, when it is one) the theme
// colours.
void AplicarColoresGradiente(QWidget *form);
