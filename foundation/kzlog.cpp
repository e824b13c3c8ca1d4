/*
 * Keeps the dated application log, locates files that belong beside the program, and creates or
 * extends plain text files for callers. UbicarArchivoDePrograma turns the path from RutaPrograma
 * into a writable one; the log routines hold the result in one mutex-guarded state and append
 * their lines through the platform layer. A failed log write ends in qWarning, while the text file
 * routines throw EInOutError. An empty stored path means that no log is open: CrearLog then does
 * nothing, but RegistrarLog locates the file again. Faults from low-level code go to the hook held
 * by avisoError, or to the log when none is set.
 */
#include "foundation/kzlog.h"

#include "foundation/kzfechas.h"
#include "platform/settingsstore.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <cstdlib>
#include <utility>

namespace {

// Built on first use, so code that runs during static initialisation can already call it. Empty
// means that no path is fixed.
QString &rutaProgramaFijada()
{
    static QString ruta;
    return ruta;
}

// The mutex covers the file writes as well as the path, so lines from several threads go out one
// at a time. It is not recursive: nothing called while it is held may call ArchivoLog or
// RegistrarLog.
struct EstadoLog
{
    QMutex mutex;
    QString archivo;
};

EstadoLog &estadoLog()
{
    static EstadoLog e;
    return e;
}

const QString kInicio = QStringLiteral("Inició Aplicación.");
const QString kFin = QStringLiteral("Finalizó Aplicación.");

QString dosDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool esFechaVacia(const QDateTime &fecha)
{
    return !fecha.isValid() || EsFechaVacia(fecha.date());
}

// Appends one line; false (with a warning) when the file cannot be written.
bool escribirLinea(const QString &archivo, const QString &linea)
{
    QString error;
    if (platform::appendTextLine(archivo, linea, &error))
        return true;
    qWarning("%s", qPrintable(error));
    return false;
}

// Creates the log with its first line unless another process created it first; the exclusive
// create keeps two starting copies from emptying each other's lines.
void crearLogSiFalta(const QString &archivo)
{
    bool existia = false;
    QString error;
    // A failure with existia set means that another process made the file first; this run then
    // adds its own start line to that file.
    if (!platform::createNewTextFile(archivo, &existia, &error) && !existia) {
        qWarning("%s", qPrintable(error));
        return;
    }
    escribirLinea(archivo, FormatearLineaLog(QDateTime::currentDateTime(), kInicio));
}

TAvisoError &avisoError()
{
    static TAvisoError aviso;
    return aviso;
}

} // namespace

// ---- Files beside the program -------------------------------------------------------------

QString RutaPrograma()
{
    if (!rutaProgramaFijada().isEmpty())
        return rutaProgramaFijada();
    // applicationFilePath() needs the application object; before it exists, the /proc link to the
    // running executable is read instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString FijarRutaPrograma(const QString &ruta)
{
    return std::exchange(rutaProgramaFijada(), ruta);
}

bool RutaProgramaFijada()
{
    return !rutaProgramaFijada().isEmpty();
}

QString NombreArchivoDePrograma(const QString &rutaPrograma, const QString &extension)
{
    if (rutaPrograma.isEmpty())
        return {};
#ifdef Q_OS_WIN
    // The folder stays empty here because the whole path, folder included, is lower-cased into
    // nombre.
    const QString carpeta;
    QString nombre = rutaPrograma.toLower();
#else
    // Without a slash barra is -1, so the folder is empty and the whole text is the name.
    // "/opt/Kz/Prog.EXE" with ".Log" gives "/opt/Kz/prog.Log": the extension goes in after the
    // lower-casing and keeps its capitals.
    const qsizetype barra = rutaPrograma.lastIndexOf(QLatin1Char('/'));
    const QString carpeta = rutaPrograma.left(barra + 1);
    QString nombre = rutaPrograma.mid(barra + 1).toLower();
#endif
    if (nombre.contains(QLatin1String(".exe")))
        nombre.replace(QLatin1String(".exe"), extension);
    else
        nombre += extension;
    return carpeta + nombre;
}

QString UbicarArchivoDePrograma(const QString &extension)
{
    const QString junto = NombreArchivoDePrograma(RutaPrograma(), extension);
    if (junto.isEmpty())
        return {};
    const QFileInfo info(junto);
    // The folder is tested, not the file, because the file may not exist yet.
    const QFileInfo carpeta(info.absolutePath());
    if (carpeta.isDir() && carpeta.isWritable())
        return info.absoluteFilePath();
    const QString dir = platform::userConfigDir();
    QDir().mkpath(dir);
    return QDir(dir).filePath(info.fileName());
}

// ---- Log ----------------------------------------------------------------------------------

QString FormatearLineaLog(const QDateTime &fecha, const QString &texto)
{
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    // 7 March 2024 at 9:05 gives "24-03-07 09:05 - " before the text.
    return dosDigitos(d.year() % 100) + QLatin1Char('-') + dosDigitos(d.month()) + QLatin1Char('-')
        + dosDigitos(d.day()) + QLatin1Char(' ') + dosDigitos(t.hour()) + QLatin1Char(':')
        + dosDigitos(t.minute()) + QStringLiteral(" - ") + texto;
}

QString ArchivoLog()
{
    QMutexLocker lock(&estadoLog().mutex);
    return estadoLog().archivo;
}

void InicializarLog()
{
    EstadoLog &e = estadoLog();
    QMutexLocker lock(&e.mutex);
    e.archivo = UbicarArchivoDePrograma(QStringLiteral(".Log"));
    if (e.archivo.isEmpty())
        return;
    if (QFileInfo::exists(e.archivo))
        escribirLinea(e.archivo, FormatearLineaLog(QDateTime::currentDateTime(), kInicio));
    else
        crearLogSiFalta(e.archivo);
}

void FinalizarLog()
{
    EstadoLog &e = estadoLog();
    QMutexLocker lock(&e.mutex);
    // A log deleted during the run is not created again just to record the end.
    if (!e.archivo.isEmpty() && QFileInfo::exists(e.archivo))
        escribirLinea(e.archivo, FormatearLineaLog(QDateTime::currentDateTime(), kFin));
    e.archivo.clear();
}

void CrearLog()
{
    EstadoLog &e = estadoLog();
    QMutexLocker lock(&e.mutex);
    if (e.archivo.isEmpty())
        return;
    QString error;
    if (!platform::createTextFile(e.archivo, &error)) {
        qWarning("%s", qPrintable(error));
        return;
    }
    escribirLinea(e.archivo, FormatearLineaLog(QDateTime::currentDateTime(), kInicio));
}

void RegistrarLog(const QString &texto, const QDateTime &fecha)
{
    EstadoLog &e = estadoLog();
    QMutexLocker lock(&e.mutex);
    if (e.archivo.isEmpty())
        e.archivo = UbicarArchivoDePrograma(QStringLiteral(".Log"));
    if (e.archivo.isEmpty())
        return;
    // Checked on each call, so a log removed while the program runs comes back with its start line
    // ahead of this one.
    if (!QFileInfo::exists(e.archivo))
        crearLogSiFalta(e.archivo);
    const QDateTime cuando = esFechaVacia(fecha) ? QDateTime::currentDateTime() : fecha;
    escribirLinea(e.archivo, FormatearLineaLog(cuando, texto));
}

// ---- Text files ---------------------------------------------------------------------------

void CrearArchivoTxt(const QString &archivo)
{
    QString error;
    if (!platform::createTextFile(archivo, &error))
        throw EInOutError(error);
}

void AgregarLineaTxt(const QString &archivo, const QString &linea)
{
    QString error;
    if (!platform::appendTextLine(archivo, linea, &error))
        throw EInOutError(error);
}

bool CrearArchivoTxtNuevo(const QString &archivo)
{
    bool existia = false;
    QString error;
    if (platform::createNewTextFile(archivo, &existia, &error))
        return true;
    // An existing file is a normal answer for the caller; any other failure throws.
    if (existia)
        return false;
    throw EInOutError(error);
}

// ---- Errors found below the message routines -----------------------------------------------

TAvisoError FijarAvisoError(TAvisoError aviso)
{
    return std::exchange(avisoError(), std::move(aviso));
}

void AvisarError(const QString &texto, bool terminar)
{
    // The hook receives terminar and decides what to do with it; this routine does not end the
    // process after calling it.
    if (avisoError()) {
        avisoError()(texto, terminar);
        return;
    }
    // simplified() turns line breaks into single blanks, so a message of several lines still takes
    // one log line.
    RegistrarLog(QStringLiteral("Error : ") + texto.simplified());
    qWarning("%s", qPrintable(texto));
    if (terminar)
        std::exit(1);
}
