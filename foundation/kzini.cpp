/*
 * Reads and writes the settings of the program's ini file as plain text lines. InicializarIni must
 * run first: it sets the file name and the program's own section, two globals that the other
 * routines share, and creates a missing file. Each read goes through leerValor and loads the file
 * again, so a changed setting counts from the next call. With no file name, as after FinalizarIni,
 * reads from the program's file find nothing and writes return false.
 */
#include "foundation/kzini.h"

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

QString IniFileName;
QString IniSeccion;

namespace {

QString seccionDeLinea(const QString &linea)
{
    const QString t = linea.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype cierre = t.indexOf(QLatin1Char(']'));
    // Text after the closing bracket is ignored, and without a bracket the rest of the line is the
    // name: "[ Datos ] x" and "[Datos" both give "Datos".
    return (cierre < 0 ? t.mid(1) : t.mid(1, cierre - 1)).trimmed();
}

bool esSeccion(const QString &linea)
{
    return linea.trimmed().startsWith(QLatin1Char('['));
}

// Key name of a "key = value" line; empty for anything else.
QString claveDeLinea(const QString &linea, QString *valor = nullptr)
{
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    // The first "=" divides the line, so a value may contain more of them. A line such as
    // ";Host1=x" has the key ";Host1" and so does not match Host1.
    if (igual < 0 || esSeccion(linea))
        return {};
    if (valor)
        *valor = linea.mid(igual + 1).trimmed();
    return linea.left(igual).trimmed();
}

// The value as the Windows ini functions give it: blanks around it removed, and one pair of
// matching quotes around the whole value dropped.
bool leerValor(const QString &archivo, const QString &seccion, const QString &clave, QString &valor)
{
    if (archivo.isEmpty())
        return false;
    bool ok = false;
    const QStringList lineas = platform::readTextLines(archivo, &ok);
    if (!ok)
        return false;
    bool dentro = false;
    bool vista = false;
    for (const QString &linea : lineas) {
        if (esSeccion(linea)) {
            if (vista)
                return false; // only the first section of that name counts
            dentro = seccionDeLinea(linea).compare(seccion, Qt::CaseInsensitive) == 0;
            vista = dentro;
            continue;
        }
        if (!dentro)
            continue;
        QString v;
        const QString k = claveDeLinea(linea, &v);
        if (!k.isEmpty() && k.compare(clave, Qt::CaseInsensitive) == 0) {
            // The size test keeps a lone quote from counting as both ends. Blanks inside the
            // quotes survive, since trimming came before.
            if (v.size() >= 2
                && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                    || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
                v = v.mid(1, v.size() - 2);
            valor = v;
            return true;
        }
    }
    return false;
}

QString quitarBlancos(QString t)
{
    // Inner blanks go too, not just those at the ends: "S I" becomes "SI".
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\t'));
    return t;
}

} // namespace

QString SeccionIniDePrograma(const QString &rutaPrograma)
{
    QString nombre = QFileInfo(rutaPrograma).fileName();
    // Only a lower-case ".exe" is dropped, on any platform: "ventas.exe" gives the section
    // "Ventas".
    nombre.remove(QLatin1String(".exe"), Qt::CaseSensitive);
    if (!nombre.isEmpty())
        nombre[0] = nombre.at(0).toUpper();
    return nombre;
}

void InicializarIni()
{
    // Both globals must be set before CrearIniPorDefecto runs, because it writes to one and uses
    // the other as section header.
    IniFileName = UbicarArchivoDePrograma(QStringLiteral(".ini"));
    IniSeccion = SeccionIniDePrograma(RutaPrograma());
    if (IniFileName.isEmpty() || IniSeccion.isEmpty()) {
        AvisarError(QStringLiteral("Error fatal en archivo de configuración INI."), true);
        return;
    }
    if (!QFileInfo::exists(IniFileName))
        CrearIniPorDefecto(true);
}

void FinalizarIni()
{
    IniFileName.clear();
    IniSeccion.clear();
}

void CrearIniPorDefecto(bool contenido)
{
    if (IniFileName.isEmpty())
        return;
    QStringList lineas;
    if (contenido) {
        lineas << QLatin1Char('[') + IniSeccion + QLatin1Char(']') << QStringLiteral("DefaultDB=0")
               << QString() << QStringLiteral("[FTPServer]") << QStringLiteral("Host1=")
               << QStringLiteral("Port1=") << QStringLiteral("User1=") << QStringLiteral("Pass1=")
               << QStringLiteral("Dir1 =");
    }
    QString error;
    if (!platform::writeTextFile(IniFileName, lineas, &error))
        throw EInOutError(error);
}

bool ExisteSeccionIni(const QString &seccion)
{
    if (IniFileName.isEmpty())
        return false;
    const QStringList lineas = platform::readTextLines(IniFileName);
    for (const QString &linea : lineas) {
        if (esSeccion(linea) && seccionDeLinea(linea).compare(seccion, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString LeerIniTexto(const QString &seccion, const QString &clave)
{
    return LeerTextoIniArchivo(IniFileName, seccion, clave);
}

QString LeerTextoIniArchivo(const QString &archivo, const QString &seccion, const QString &clave)
{
    QString valor;
    return leerValor(archivo, seccion, clave, valor) ? valor : QString();
}

QString LeerIniString(const QString &seccion, const QString &clave)
{
    return quitarBlancos(LeerIniTexto(seccion, clave));
}

int LeerIniInteger(const QString &seccion, const QString &clave)
{
    bool ok = false;
    const int n = LeerIniTexto(seccion, clave).toInt(&ok);
    // Text that is not wholly a number gives 0, just like a missing key, so "12 abc" is 0.
    return ok ? n : 0;
}

bool LeerIniFlag(const QString &seccion, const QString &clave)
{
    // Only "SI" in either case switches a flag on; a missing key, "1" or "true" leaves it off.
    return LeerIniString(seccion, clave).toUpper() == QLatin1String("SI");
}

bool EscribirIniString(const QString &seccion, const QString &clave, const QString &valor)
{
    if (IniFileName.isEmpty())
        return false;
    // The lock covers reading, changing and writing back, so two writers cannot overwrite each
    // other's change. It is released when the function returns; after ten seconds of waiting the
    // write is given up.
    QLockFile lock(IniFileName + QStringLiteral(".lock"));
    if (!lock.tryLock(10000))
        return false;
    // Written back in the encoding it was read in: a UTF-8 file keeps every character.
    platform::TextEncoding codificacion = platform::TextEncoding::Windows1252;
    QStringList lineas = platform::readTextLines(IniFileName, nullptr, &codificacion);
    // Captures by reference, so it writes the lines as they stand when it is called.
    const auto guardar = [&] { return platform::writeTextFile(IniFileName, lineas, codificacion); };
    const QString nueva = clave + QLatin1Char('=') + valor;
    qsizetype inicio = -1; // first line after the section header
    qsizetype fin = -1; // one past the section's last non-empty line
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString &linea = lineas.at(i);
        if (esSeccion(linea)) {
            // Stops at the next header, so only the first section of that name is changed, the
            // same one leerValor reads.
            if (inicio >= 0)
                break;
            if (seccionDeLinea(linea).compare(seccion, Qt::CaseInsensitive) == 0)
                inicio = fin = i + 1;
            continue;
        }
        if (inicio < 0)
            continue;
        if (claveDeLinea(linea).compare(clave, Qt::CaseInsensitive) == 0) {
            lineas[i] = nueva;
            return guardar();
        }
        if (!linea.trimmed().isEmpty())
            fin = i + 1;
    }
    if (inicio >= 0) {
        // A new key goes below the last filled line, ahead of the blank lines before the next
        // section: with "[A]", "x=1", "", "[B]" it is inserted at index 2.
        lineas.insert(fin, nueva);
    } else {
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty())
            lineas << QString();
        lineas << QLatin1Char('[') + seccion + QLatin1Char(']') << nueva;
    }
    return guardar();
}

QString GetIniDefaultDB()
{
    // A missing or non-numeric DefaultDB enters the padding as 0.
    return RellenarIzquierda(
        QString::number(LeerIniInteger(IniSeccion, QStringLiteral("DefaultDB"))), 2,
        QLatin1Char('0'));
}

bool EsDebug()
{
    return LeerIniFlag(IniSeccion, QStringLiteral("DEBUG"));
}
bool EsDebugFiscal()
{
    return LeerIniFlag(IniSeccion, QStringLiteral("DEBUGFISCAL"));
}
bool EsSoundsMute()
{
    return LeerIniFlag(IniSeccion, QStringLiteral("SoundsMute"));
}
bool EsQueryDebug()
{
    return LeerIniFlag(IniSeccion, QStringLiteral("QUERYDEBUG"));
}
bool EsCustomizeMenu()
{
    return LeerIniFlag(IniSeccion, QStringLiteral("CUSTOMIZEMENU"));
}

QString GetIniFtpDir(quint8 n)
{
    QString dir
        = LeerIniTexto(QStringLiteral("FTPServer"), QStringLiteral("Dir") + QString::number(n));
    // The final separator is added before the replacement, so it ends up as "/" too, whichever
    // slash it was.
    dir = AgregarBarraFinal(dir);
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return dir;
}
