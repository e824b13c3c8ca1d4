/*
 * Answers questions about the machine, starts programs, lists and digests files, and sets theme
 * colours through free functions. The state that can change between calls is two replaceable
 * functions, one that opens documents and one that starts hidden commands; while they are empty,
 * the platform layer does the work. Failures take different routes: the folder and digest
 * functions throw, while the process functions log and return a code or false. GetVersionArchivo
 * searches a file for the mark planted here, and GetVersionPrograma relies on that search only
 * when the program's path has been fixed.
 */
#include "foundation/kzwindows.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/tablacasos.h"
#include "platform/gradientpanel.h"
#include "platform/process.h"
#include "platform/sound.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

#ifndef CORVANTA_VERSION
// Used when the build defines no version. The value must keep four numeric parts, since
// esVersionValida rejects anything else and the mark would then be passed over.
#define CORVANTA_VERSION "1.0.0.0"
#endif

// The version mark carried by every program and library that links this unit; GetVersionArchivo
// finds it in the file's bytes (the stand-in of a version resource).
extern "C" __attribute__((used)) const char KzMarcaVersionArchivo[]
    = "\0KzVersionArchivo=" CORVANTA_VERSION "\0";

namespace {

QString textoErrorSistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

// "major.minor.release.build", each of 1 to 5 digits.
bool esVersionValida(const QString &version)
{
    static const QRegularExpression formato(
        QStringLiteral("^\\d{1,5}\\.\\d{1,5}\\.\\d{1,5}\\.\\d{1,5}$"));
    return formato.match(version).hasMatch();
}

// Hands the path back unchanged so callers can return it directly. A path that exists but is not a
// folder is also reported with the text of ENOENT.
QString carpetaExistente(const QString &carpeta)
{
    const QFileInfo fi(carpeta);
    if (!fi.isDir())
        throw EKzError(QStringLiteral("No se encuentra la carpeta %1: %2")
                           .arg(carpeta, textoErrorSistema(ENOENT)));
    return carpeta;
}

// An empty function means that AbrirArchivo uses the desktop's own opener.
std::function<bool(const QString &)> &abridor()
{
    static std::function<bool(const QString &)> f;
    return f;
}

// An empty function means that EjecutarComandoOculto starts a real detached process.
std::function<bool(const QString &, const QStringList &)> &ejecutorOculto()
{
    static std::function<bool(const QString &, const QStringList &)> f;
    return f;
}

} // namespace

// ---- Folders and names --------------------------------------------------------------------

QString GetDirWindows()
{
    return carpetaExistente(QStringLiteral("/usr"));
}

QString GetDirSistema()
{
    return carpetaExistente(QStringLiteral("/usr/bin"));
}

QString GetDirTemp()
{
    // $TMPDIR read here: QDir::tempPath() gives nothing for a folder that does not exist yet.
    const QString sistema = qEnvironmentVariable("TMPDIR");
    // Tried in this order, and the first usable one wins. /tmp is a candidate only when TMPDIR is
    // unset or empty.
    const QStringList candidatas = {
        sistema.isEmpty() ? QStringLiteral("/tmp") : sistema,
        QStringLiteral("/var/tmp"),
        QDir::homePath() + QStringLiteral("/tmp"),
    };
    // Overwritten by each candidate that fails, so the exception gives the reason of the last one.
    int ultimoError = ENOENT;
    for (const QString &c : candidatas) {
        if (c.isEmpty())
            continue;
        const QFileInfo fi(c);
        // Existing is not enough: a folder that cannot be written to is passed over.
        if (fi.isDir() && fi.isWritable())
            return AgregarBarraFinal(QDir::cleanPath(fi.absoluteFilePath()));
        // Only a missing path is created, parents included; a file or a read-only folder in its
        // place goes to the next candidate.
        if (!fi.exists()) {
            if (QDir().mkpath(c) && QFileInfo(c).isWritable())
                return AgregarBarraFinal(QDir::cleanPath(QFileInfo(c).absoluteFilePath()));
            // EACCES stands in when errno holds no code, so that the message does not report
            // success as the reason.
            ultimoError = errno ? errno : EACCES;
        } else {
            ultimoError = EACCES;
        }
    }
    throw EKzError(QStringLiteral("No se pudo obtener una carpeta temporal: %1")
                       .arg(textoErrorSistema(ultimoError)));
}

QString GetNombreComputadora()
{
    return QSysInfo::machineHostName();
}

QString GetNombreUsuarioWindows()
{
    QString nombre;
    // The effective user is asked for, so a program running under another account's rights reports
    // that account. The name is copied at once because getpwuid returns storage that later calls
    // may overwrite.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        nombre = QString::fromLocal8Bit(pw->pw_name);
    if (nombre.isEmpty())
        nombre = qEnvironmentVariable("USER");
    if (nombre.isEmpty())
        return QStringLiteral("Unknown");
    return nombre.left(254);
}

// ---- Sounds -------------------------------------------------------------------------------

void BeepPorTipo(quint8 tipo)
{
    // Checked here, so callers such as EjecutarYEsperar need not look at the setting.
    if (EsSoundsMute())
        return;
    using platform::SystemSound;
    // A new kind needs a row here; without one it falls to the simple beep given as the last
    // argument below.
    static constexpr std::pair<quint8, SystemSound> kSonidos[] = {
        { BeepAdvertencia, SystemSound::Warning },
        { BeepError, SystemSound::Error },
        { BeepInformacion, SystemSound::Information },
        { BeepPregunta, SystemSound::Question },
        { BeepDefecto, SystemSound::Default },
    };
    platform::soundOutput().systemSound(SegunTabla(tipo, kSonidos, SystemSound::Beep));
}

// ---- Programs and documents ---------------------------------------------------------------

int EjecutarYEsperar(
    const QString &programa, const QStringList &argumentos, TModoVentana, bool esperar)
{
    platform::RunOptions op;
    op.wait = esperar;
    op.stepMs = 1000;
    QString error;
    int codigo = platform::runProgram(programa, argumentos, op, &error);
    // Not started and crashed give the caller the same code; the log line is what tells them
    // apart.
    if (codigo == platform::kProcessNotStarted || codigo == platform::kProcessCrashed) {
        RegistrarLog(error);
        codigo = CodigoProcesoNoIniciado;
    } else if (codigo == platform::kStillActive) {
        // Real exit codes on this platform lie between 0 and 255, so neither 259 nor -1 can be
        // confused with one.
        codigo = CodigoProcesoActivo;
    }
    // Sounds after a failure too, and straight after the start when not waiting.
    BeepPorTipo(BeepDefecto);
    return codigo;
}

void AbrirArchivo(QWidget *form, const QString &archivo)
{
    // The form acts only as a condition and is not passed on. A missing file ends the call without
    // a message, so callers that need one must check first.
    if (!form || archivo.isEmpty() || !QFileInfo::exists(archivo))
        return;
    // The replacement runs after the same checks, and its result is dropped.
    if (abridor())
        abridor()(archivo);
    else
        platform::openWithDesktop(archivo);
}

bool EjecutarComandoOculto(QWidget *form, const QString &programa, const QStringList &argumentos)
{
    if (!form || programa.trimmed().isEmpty())
        return false;
    // The replacement's result goes back as it is, with no log line on false.
    if (ejecutorOculto())
        return ejecutorOculto()(programa, argumentos);
    QString error;
    if (!platform::startDetached(programa, argumentos, {}, &error)) {
        RegistrarLog(error);
        return false;
    }
    return true;
}

std::function<bool(const QString &)> FijarAbridorArchivos(
    std::function<bool(const QString &archivo)> abrir)
{
    // Returning the previous function lets a caller put it back afterwards.
    return std::exchange(abridor(), std::move(abrir));
}

std::function<bool(const QString &, const QStringList &)> FijarEjecutorOculto(
    std::function<bool(const QString &programa, const QStringList &argumentos)> ejecutar)
{
    return std::exchange(ejecutorOculto(), std::move(ejecutar));
}

// ---- Versions ------------------------------------------------------------------------------

QString VersionCompilada()
{
    return QString::fromLatin1(CORVANTA_VERSION);
}

// Scans the raw bytes for the mark, reads the text that follows it and returns the first one
// shaped like a version. Anything that cannot be opened, is empty or is not a regular file gives
// an empty string.
QString GetVersionArchivo(const QString &archivo)
{
    QFile f(archivo);
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    const qint64 tam = f.size();
    if (tam <= 0)
        return {};
    // Mapping lets a large binary be searched without first copying it into memory. The view owns
    // nothing, so f and copia must stay alive until the search ends.
    const uchar *datos = f.map(0, tam);
    QByteArray copia;
    QByteArrayView vista;
    if (datos) {
        vista = QByteArrayView(reinterpret_cast<const char *>(datos), tam);
    } else {
        // Some files cannot be mapped; these are read whole.
        copia = f.readAll();
        vista = QByteArrayView(copia);
    }
    // Built at run time so that the search text itself is not mistaken for the mark.
    const QByteArray marca = QByteArray("KzVersion") + QByteArray("Archivo=");
    qsizetype desde = 0;
    while (true) {
        const qsizetype pos = vista.indexOf(marca, desde);
        if (pos < 0)
            return {};
        const qsizetype inicio = pos + marca.size();
        qsizetype fin = inicio;
        // Stops at the closing null or after 32 characters. The longest valid version has 23 (four
        // groups of five digits and three points), so the limit cuts no good one and keeps stray
        // matches short.
        while (fin < vista.size() && fin - inicio < 32 && vista.at(fin) != '\0')
            ++fin;
        const QString version
            = QString::fromLatin1(vista.sliced(inicio, fin - inicio).toByteArray());
        if (esVersionValida(version))
            return version;
        // A match without a valid version is skipped. Continuing just past it ensures that the
        // loop advances and ends.
        desde = inicio;
    }
}

QString GetVersionPrograma()
{
    // The running program's file carries this build's mark: finding it there would read all of
    // its tens of megabytes, from disk on a cold start, before the log-in dialog is painted.
    if (!RutaProgramaFijada())
        return esVersionValida(VersionCompilada()) ? VersionCompilada() : QString();
    return GetVersionArchivo(RutaPrograma());
}

// ---- File lists ----------------------------------------------------------------------------

namespace {

// Shared by both listing functions, so they agree on which entries count. An empty folder means
// the current one and an empty mask means everything.
QFileInfoList entradasCarpeta(const QString &carpeta, const QString &mascara)
{
    QDir dir(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    // Everything but folders, hidden and system entries included, in the order the file system
    // gives them.
    return dir.entryInfoList({ mascara.isEmpty() ? QStringLiteral("*") : mascara },
        QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

} // namespace

void ListarArchivos(const QString &carpeta, const QString &mascara, QStringList &lista)
{
    lista.clear();
    for (const QFileInfo &fi : entradasCarpeta(carpeta, mascara))
        lista << fi.fileName();
}

int ListarArchivosEnArray(
    const QString &carpeta, const QString &mascara, TArrayArchivos &archivos, bool rutaCompleta)
{
    // Clears names left by an earlier call, since entries beyond the returned count are not
    // written.
    archivos.fill(QString());
    const QString dir = AgregarBarraFinal(carpeta);
    const QFileInfoList entradas = entradasCarpeta(dir, mascara);
    int n = 0;
    for (const QFileInfo &fi : entradas) {
        if (n >= int(archivos.size()))
            break;
        // Only the last extension is removed: lista.2.txt gives lista.2.
        archivos[size_t(n++)] = rutaCompleta ? dir + fi.fileName() : fi.completeBaseName();
    }
    // With 300 matches, 255 are stored and the log reports 45 left out.
    if (entradas.size() > n)
        RegistrarLog(QStringLiteral("Listado de %1%2: se omitieron %3 archivos (máximo %4).")
                         .arg(dir, mascara)
                         .arg(entradas.size() - n)
                         .arg(archivos.size()));
    return n;
}

// ---- Fonts ---------------------------------------------------------------------------------

void RegistrarFuente(const QString &nombreFuente, const QString &archivoFuente)
{
    // The machine-wide root is only a path prefix inside the settings store, so no system key is
    // touched.
    const QString clave = platform::registryPath(platform::RegistryRoot::LocalMachine,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"));
    // KZWinReg is empty until the start procedure creates it; before that, the user's store is
    // used directly.
    platform::SettingsStore &store = KZWinReg ? KZWinReg->store() : platform::SettingsStore::user();
    store.setValue(clave, nombreFuente, archivoFuente, platform::SettingsStore::Kind::String);
}

void InstalarFuenteCodigoBarras() { }

// ---- Digest and theme ----------------------------------------------------------------------

QString GetMD5Archivo(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("No se puede abrir el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(archivo), f.errorString()));
    QCryptographicHash md5(QCryptographicHash::Md5);
    // Feeds the open file to the digest, so its contents need not be loaded here first; false
    // means that reading failed.
    if (!md5.addData(&f))
        throw EInOutError(QStringLiteral("No se puede leer el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(archivo), f.errorString()));
    return QString::fromLatin1(md5.result().toHex().toUpper());
}

QColor ColorTemaInicio()
{
    return QColor(0xFF, 0xFF, 0xFF);
}

QColor ColorTemaFin()
{
    return QColor(0xB9, 0xD1, 0xEA);
}

void AplicarColoresGradiente(QWidget *form)
{
    if (!form)
        return;
    // findChildren leaves out the form itself, so it is handled apart.
    if (auto *g = qobject_cast<platform::GradientPanel *>(form))
        g->setColors(ColorTemaInicio(), ColorTemaFin());
    // The search goes through all levels, so panels nested inside other widgets are coloured too.
    const auto paneles = form->findChildren<platform::GradientPanel *>();
    for (platform::GradientPanel *g : paneles)
        g->setColors(ColorTemaInicio(), ColorTemaFin());
}
