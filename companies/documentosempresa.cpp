/*
 * Keeps what hangs from a company: documents, CUIT certificate images, tax exemptions with their
 * certificate, and zones. Each group lists its rows without loading stored files, adds rows with
 * an insert and takes them out through MarcarEliminadoDtMod. File contents travel as byte arrays:
 * read from disk under a size limit, stored in a column, and read back one at a time by id. To
 * show a file, its bytes are written to a folder of the user under the temporary one and that copy
 * is opened. The adding functions return 0 when they refuse, and the callers pass ids of 0 for
 * "none".
 */
#include "companies/documentosempresa.h"

#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/grabacionporid.h"
#include "foundation/kzstring.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

// A NULL or invalid date becomes 0, which stands for no date in the lists below. Any time of day
// in the column is dropped.
TDateTime fechaCampo(const platform::Field &f)
{
    const QDate d = f.asDate();
    return d.isValid() ? QDateAFecha(d) : TDateTime(0);
}

// The size is checked before reading, so an oversized file is never brought into memory; one of
// exactly the limit is accepted. On false, contenido keeps what it had.
bool leerArchivo(const QString &ruta, QByteArray &contenido)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kTamanoMaximoDocumento)
        return false;
    contenido = f.readAll();
    return true;
}

// A folder of this user only, for files handed to the desktop.
QString carpetaPrivada()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The folder is named after the USER environment variable, so users who share a temporary
    // folder get different ones. The word "usuario" takes its place when the variable is not set.
    const QString dir = base + QStringLiteral("/corvanta-docs-")
        + qEnvironmentVariable("USER", QStringLiteral("usuario"));
    QDir().mkpath(dir);
    QFile::setPermissions(
        dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

// No folder parts, no characters a file system refuses.
QString nombreSeguro(const QString &nombre)
{
    // Backslashes are turned first so that a Windows path loses its folders too:
    // "C:\docs\acta.pdf" ends as "acta.pdf".
    QString n = QuitarRutaArchivo(QString(nombre).replace(u'\\', u'/'));
    for (QChar &c : n)
        if (c == u'/' || c == u':' || c.unicode() < 32)
            c = u'_';
    // Trimming comes before the test, so " .. " is caught as well. An empty text, "." and ".."
    // name no file, and the result is later joined to a folder, hence the fixed name.
    n = n.trimmed();
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        n = QStringLiteral("documento");
    return n;
}

// A stored file's name and bytes: the first two columns of the one row `sql` finds for `:id`.
bool leerArchivo(const QStringList &sql, qint64 id, QString &nombre, QByteArray &contenido)
{
    // On false, whether for id 0, no connection or no row, nombre and contenido are left as the
    // caller had them.
    if (id == 0 || !DtModConectado())
        return false;
    auto q = ConsultaDtMod(sql);
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    if (q->isEmpty())
        return false;
    nombre = q->field(0).asString();
    contenido = q->field(1).asBytes();
    return true;
}

} // namespace

// Building the URL from a local path escapes its special characters, so a "#" in a file name is
// not taken as the start of a fragment.
bool AbrirArchivoConEscritorio(const QString &ruta)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

// Only the name and date are read here; the bytes wait for LeerDocumentoEmpresa. The id in the
// ordering keeps documents with the same date in a fixed order.
QList<TRDocumentoEmpresa> DocumentosEmpresa(qint64 idEmpresa)
{
    QList<TRDocumentoEmpresa> r;
    RecorrerFilasDtMod(
        { QStringLiteral("SELECT Id_EmpDocs, Fecha, FileName FROM Empresas_Documentos"),
            QStringLiteral("WHERE (Id_Empresa = :emp)AND(Estado = 20)"),
            QStringLiteral("ORDER BY Fecha, Id_EmpDocs") },
        QStringLiteral("emp"), idEmpresa, [&r](const platform::Query &q) {
            r << TRDocumentoEmpresa { q.field(0).asInteger(), fechaCampo(q.field(1)),
                q.field(2).asString() };
        });
    return r;
}

qint64 AgregarDocumentoEmpresa(qint64 idEmpresa, const QString &nombre, const QByteArray &contenido)
{
    if (idEmpresa == 0 || !DtModConectado())
        return 0;
    const QString n = nombreSeguro(nombre).left(80);
    // Checked here as well as in leerArchivo, because contents can reach this function without
    // coming from a file on disk.
    if (contenido.size() > kTamanoMaximoDocumento) {
        MsjError(QStringLiteral("El archivo ") + n + QStringLiteral(" es demasiado grande."));
        return 0;
    }
    const TDateTime hoy = GetFechaHoraServidor();
    // Estado is not among the inserted columns, while DocumentosEmpresa shows only rows with 20,
    // so the value has to come from the table itself.
    return InsertarFilaDtMod(
        { QStringLiteral(
              "INSERT INTO Empresas_Documentos(Id_Empresa, Fecha, FileName, FileBin, Id_Usuario)"),
            QStringLiteral("VALUES(:emp, :fecha, :nombre, :bin, :usuario)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
            FechaParam(q.paramByName(QStringLiteral("fecha")), hoy);
            q.paramByName(QStringLiteral("nombre")).setAsString(n);
            q.paramByName(QStringLiteral("bin")).setValue(contenido);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
        },
        QStringLiteral("No se pudo guardar el documento"));
}

// Reads the file and leaves the rest to AgregarDocumentoEmpresa. An empty nombre means the file's
// own name, without its folder.
qint64 AgregarArchivoEmpresa(qint64 idEmpresa, const QString &ruta, const QString &nombre)
{
    QByteArray contenido;
    if (!leerArchivo(ruta, contenido)) {
        // leerArchivo does not say why it failed, so the size is looked up again to choose the
        // message. A file that does not exist has size 0 and gets the "could not read" text.
        MsjError(QFileInfo(ruta).size() > kTamanoMaximoDocumento
                ? QStringLiteral("El archivo ") + ruta + QStringLiteral(" es demasiado grande.")
                : QStringLiteral("No se pudo leer el archivo ") + ruta + QStringLiteral("."));
        return 0;
    }
    return AgregarDocumentoEmpresa(
        idEmpresa, nombre.isEmpty() ? QFileInfo(ruta).fileName() : nombre, contenido);
}

// The state is tested again here, so the id of a document taken out after the list was loaded
// finds nothing.
bool LeerDocumentoEmpresa(qint64 idDocumento, QString &nombre, QByteArray &contenido)
{
    return leerArchivo({ QStringLiteral("SELECT FileName, FileBin FROM Empresas_Documentos"),
                           QStringLiteral("WHERE (Id_EmpDocs = :id)AND(Estado = 20)") },
        idDocumento, nombre, contenido);
}

bool RenombrarDocumentoEmpresa(qint64 idDocumento, const QString &nombre)
{
    const QString n = nombreSeguro(nombre).left(80);
    // The test looks at the name as typed, not at n: nombreSeguro turns a blank name into
    // "documento", and a blank entry would otherwise rename the document to that.
    return idDocumento != 0 && !nombre.trimmed().isEmpty()
        && EjecutarDtMod({ QStringLiteral("UPDATE Empresas_Documentos SET FileName = :nombre"),
                             QStringLiteral("WHERE (Id_EmpDocs = :id)") },
            [&](platform::Query &q) {
                q.paramByName(QStringLiteral("nombre")).setAsString(n);
                q.paramByName(QStringLiteral("id")).setAsInteger(idDocumento);
            });
}

bool QuitarDocumentoEmpresa(qint64 idDocumento)
{
    return MarcarEliminadoDtMod("Empresas_Documentos", "Id_EmpDocs", idDocumento);
}

// Decides by extension first and then by the opening bytes, so a program renamed to "carta.pdf" is
// still recognised by its "MZ". The ELF mark is split into two literals because E is a hexadecimal
// digit and would be read as part of the \x7f escape.
bool EsArchivoEjecutable(const QString &nombre, const QByteArray &contenido)
{
    static const QStringList tipos { "exe", "com", "bat", "cmd", "msi", "msp", "scr", "pif", "cpl",
        "dll", "lnk", "reg", "hta", "vbs", "vbe", "js", "jse", "wsf", "wsh", "ps1", "psm1", "jar",
        "sh", "bash", "csh", "zsh", "ksh", "py", "pyw", "pl", "rb", "php", "run", "bin", "appimage",
        "desktop", "deb", "rpm", "so", "elf", "command", "app", "apk", "url", "scf", "inf",
        "gadget", "application", "xbap", "msc" };
    // Only the last extension counts, in lower case: "factura.pdf.EXE" gives "exe". Trimming keeps
    // a trailing space from hiding it.
    const QString ext = QFileInfo(nombre.trimmed()).suffix().toLower();
    if (tipos.contains(ext))
        return true;
    // Programs and scripts by their first bytes, whatever the name says.
    return contenido.startsWith("MZ")
        || contenido.startsWith("\x7f"
                                "ELF")
        || contenido.startsWith("#!");
}

bool AbrirContenidoArchivo(const QString &nombre, const QByteArray &contenido)
{
    // The name is cleaned before the check, so the extension tested is that of the file written to
    // disk.
    const QString n = nombreSeguro(nombre);
    if (EsArchivoEjecutable(n, contenido)) {
        MsjError(QStringLiteral("El archivo ") + n
            + QStringLiteral(" es un programa: no se abre desde el sistema."));
        return false;
    }
    const QString ruta = carpetaPrivada() + u'/' + n;
    // The data goes to a temporary file that takes the final name only at commit, so a failed or
    // short write leaves an earlier copy as it was. Opening another document of the same name
    // replaces that copy.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size() || !f.commit()) {
        MsjError(QStringLiteral("No se pudo escribir el archivo ") + ruta + QStringLiteral("."));
        return false;
    }
    // Done after the commit, when the file exists under its final name, and before it is handed
    // over. It leaves the owner reading and writing, with no execute permission.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ServiciosExternosEmpresas().AbrirArchivoExterno(ruta);
}

// Unlike AbrirContenidoArchivo, takes the path as given and does not look at the type, since the
// file is saved and not opened. An existing file is replaced only once all the bytes are written.
bool GuardarContenidoArchivo(const QString &ruta, const QByteArray &contenido)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size() || !f.commit()) {
        MsjError(QStringLiteral("No se pudo escribir el archivo ") + ruta + QStringLiteral("."));
        return false;
    }
    return true;
}

// ---- CUIT certificates -------------------------------------------------------------------------

QList<TRConstanciaCUIT> ConstanciasCUITEmpresa(qint64 idEmpresa)
{
    QList<TRConstanciaCUIT> r;
    // The image is left out of the list and fetched by LeerImagenConstanciaCUIT when needed. A
    // missing start or end date arrives as 0.
    RecorrerFilasDtMod(
        { QStringLiteral(
              "SELECT Id_EmpConsCUIT, FechaDesde, FechaHasta FROM Empresas_ConstanciasCuit"),
            QStringLiteral("WHERE (Id_Empresa = :emp)AND(Estado = 20)"),
            QStringLiteral("ORDER BY FechaDesde") },
        QStringLiteral("emp"), idEmpresa, [&r](const platform::Query &q) {
            r << TRConstanciaCUIT { q.field(0).asInteger(), fechaCampo(q.field(1)),
                fechaCampo(q.field(2)) };
        });
    return r;
}

// A certificate without an image is refused, with no message. The state 20 is written explicitly,
// and it is the one ConstanciasCUITEmpresa looks for.
qint64 GuardarConstanciaCUIT(
    qint64 idEmpresa, TDateTime desde, TDateTime hasta, const QByteArray &jpeg)
{
    if (idEmpresa == 0 || jpeg.isEmpty() || !DtModConectado())
        return 0;
    return InsertarFilaDtMod(
        { QStringLiteral("INSERT INTO Empresas_ConstanciasCuit(Id_Empresa, FechaDesde, FechaHasta, "
                         "Imagen, Estado)"),
            QStringLiteral("VALUES(:emp, :desde, :hasta, :imagen, 20)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
            FechaParam(q.paramByName(QStringLiteral("desde")), desde);
            FechaParam(q.paramByName(QStringLiteral("hasta")), hasta);
            q.paramByName(QStringLiteral("imagen")).setValue(jpeg);
        },
        QStringLiteral("No se pudo guardar la constancia de CUIT"));
}

// Returns an empty array for id 0, without a connection and when no row matches, so callers need
// only test for empty.
QByteArray LeerImagenConstanciaCUIT(qint64 idConstancia)
{
    if (idConstancia == 0 || !DtModConectado())
        return {};
    // The filter's text is joined directly to the AND, so it has to be a whole condition by
    // itself. The id is selected first, which is why the image is field 1.
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT Id_EmpConsCUIT, Imagen FROM Empresas_ConstanciasCuit"),
            QStringLiteral("WHERE ") + ArmaFiltroSistema(0x60)
                + QStringLiteral("AND(Id_EmpConsCUIT = :id)") });
    q->paramByName(QStringLiteral("id")).setAsInteger(idConstancia);
    q->open();
    return q->isEmpty() ? QByteArray() : q->field(1).asBytes();
}

bool QuitarConstanciaCUIT(qint64 idConstancia)
{
    return MarcarEliminadoDtMod("Empresas_ConstanciasCuit", "Id_EmpConsCUIT", idConstancia);
}

// ---- Exemptions ------------------------------------------------------------------------------

QList<TRExencionEmpresa> ExencionesEmpresa(qint64 idEmpresa)
{
    QList<TRExencionEmpresa> r;
    // The concept comes from a subquery, so an exemption whose agent no longer exists is still
    // listed, with an empty text. TieneCrt tells whether a certificate is stored without bringing
    // its bytes. Rows are kept by excluding two states, not by asking for 20 as the other lists
    // do.
    RecorrerFilasDtMod(
        { QStringLiteral("SELECT EE.Id_EmpExImp, EE.Id_AgentePercRet, EE.FechaHasta,"),
            QStringLiteral("       (SELECT A.Concepto FROM Entidades_AgentePercRet AS A"),
            QStringLiteral("        WHERE (A.Id_AgentePercRet = EE.Id_AgentePercRet))AS Cpto,"),
            QStringLiteral("       IF((CrtFileBin IS NULL), FALSE, TRUE)AS TieneCrt"),
            QStringLiteral("FROM Empresas_ExencionesImp AS EE"),
            QStringLiteral("WHERE (EE.Id_Empresa = :emp)AND NOT(Estado IN (3,22))"),
            QStringLiteral("ORDER BY EE.Id_EmpExImp") },
        QStringLiteral("emp"), idEmpresa, [&r](const platform::Query &q) {
            // The struct takes the concept before the date, the reverse of the query, so fields 3
            // and 2 are read in that order on purpose.
            r << TRExencionEmpresa { q.field(0).asInteger(), q.field(1).asInteger(),
                q.field(3).asString(), fechaCampo(q.field(2)), q.field(4).asInteger() != 0 };
        });
    return r;
}

qint64 AgregarExencionEmpresa(qint64 idEmpresa, qint64 idAgentePercRet, TDateTime hasta)
{
    if (idEmpresa == 0 || idAgentePercRet == 0)
        return 0;
    // The start date is CURDATE(), the database server's day, so the clock of the user's computer
    // does not matter.
    return InsertarFilaDtMod(
        { QStringLiteral("INSERT INTO Empresas_ExencionesImp(Id_Empresa, Id_AgentePercRet, "
                         "FechaAlta, FechaHasta, Id_Usuario)VALUES"),
            QStringLiteral("(:emp, :agente, CURDATE(), :hasta, :usuario)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
            q.paramByName(QStringLiteral("agente")).setAsInteger(idAgentePercRet);
            FechaParam(q.paramByName(QStringLiteral("hasta")), hasta);
            q.paramByName(QStringLiteral("usuario")).setAsInteger(UsuarioActual.IdUsuario);
        });
}

bool EliminarExencionEmpresa(qint64 idExencion)
{
    // The extra text clears the certificate's bytes along with the mark. LeerCertificadoExencion
    // relies on it, as it tests for stored bytes and not for the state.
    return MarcarEliminadoDtMod("Empresas_ExencionesImp", "Id_EmpExImp", idExencion, {},
        QStringLiteral(", CrtFileBin = NULL"));
}

bool AgregarCertificadoExencion(qint64 idExencion, const QString &ruta)
{
    QByteArray contenido;
    // The steps run in order and stop at the first failure, so nothing is sent to the server
    // unless the file was read. A certificate already stored is overwritten, since each exemption
    // has room for one.
    const bool ok = idExencion != 0 && leerArchivo(ruta, contenido)
        && EjecutarDtMod(
            { QStringLiteral(
                  "UPDATE Empresas_ExencionesImp SET CrtFileName = :nombre, CrtFileBin = :bin"),
                QStringLiteral("WHERE (Id_EmpExImp = :id)") },
            [&](platform::Query &q) {
                // The stored name is made from the path itself: nombreSeguro drops the folders and
                // the rest is cut to 80 characters.
                q.paramByName(QStringLiteral("nombre")).setAsString(nombreSeguro(ruta).left(80));
                q.paramByName(QStringLiteral("bin")).setValue(contenido);
                q.paramByName(QStringLiteral("id")).setAsInteger(idExencion);
            });
    if (!ok)
        MsjError(QStringLiteral("El archivo ") + ruta + QStringLiteral(" es demasiado grande."));
    return ok;
}

// An exemption without a certificate counts as not found, so true means there were bytes stored
// for it.
bool LeerCertificadoExencion(qint64 idExencion, QString &nombre, QByteArray &contenido)
{
    return leerArchivo(
        { QStringLiteral("SELECT CrtFileName, CrtFileBin FROM Empresas_ExencionesImp"),
            QStringLiteral("WHERE (Id_EmpExImp = :id)AND NOT(CrtFileBin IS NULL)") },
        idExencion, nombre, contenido);
}

// ---- Zones -----------------------------------------------------------------------------------

QList<TRZonaEmpresa> ZonasEmpresa(qint64 idEmpresa)
{
    QList<TRZonaEmpresa> r;
    // The left join keeps a link whose zone no longer exists: it is listed with empty code and
    // description, and its id can still be used to remove it.
    RecorrerFilasDtMod(
        { QStringLiteral("SELECT EZ.Id_EmpZona, EZ.Id_Zona, Z.Codigo, Z.Descripcion"),
            QStringLiteral(
                "FROM Empresas_Zonas AS EZ LEFT JOIN Zonas AS Z ON (Z.Id_Zona = EZ.Id_Zona)"),
            QStringLiteral("WHERE (EZ.Id_Empresa = :emp)AND(EZ.Estado = 20)"),
            QStringLiteral("ORDER BY EZ.Id_EmpZona") },
        QStringLiteral("emp"), idEmpresa, [&r](const platform::Query &q) {
            r << TRZonaEmpresa { q.field(0).asInteger(), q.field(1).asInteger(),
                q.field(2).asString().trimmed(), q.field(3).asString().trimmed() };
        });
    return r;
}

qint64 AgregarZonaEmpresa(qint64 idEmpresa, qint64 idZona)
{
    if (idEmpresa == 0 || idZona == 0)
        return 0;
    // The link is written with state 20, the only one ZonasEmpresa lists.
    return InsertarFilaDtMod(
        { QStringLiteral(
            "INSERT INTO Empresas_Zonas(Id_Empresa, Id_Zona, Estado)VALUES(:emp, :zona, 20)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("emp")).setAsInteger(idEmpresa);
            q.paramByName(QStringLiteral("zona")).setAsInteger(idZona);
        });
}

// Expects the id of the link between company and zone, the first value of a TRZonaEmpresa, and not
// the id of the zone.
bool QuitarZonaEmpresa(qint64 idEmpresaZona)
{
    return MarcarEliminadoDtMod("Empresas_Zonas", "Id_EmpZona", idEmpresaZona);
}
