/*
 * Collects layout files into a zip in a temporary folder and stores its bytes as one database row.
 * The registered sources supply the entity and the folders, a query lists the points of sale, and
 * each folder is added to the same archive before it is read back and posted. The automatic entry
 * point only decides, from the rows already stored, whether to run that same process silently. The
 * sources are shared by the whole program and must be registered before either entry point can do
 * its work.
 */
#include "foundation/backupfrms.h"

#include "foundation/dtmod.h"
#include "foundation/kzcompress.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>

namespace {

// A static inside the function is built on first use, so sources can be registered at any point of
// start-up without depending on the initialization order of other files.
TFuentesBackupFrms &fuentes()
{
    static TFuentesBackupFrms f;
    return f;
}

// The date comes from the server, not from the workstation's clock. Without a registered function
// this runs a query, so the connection must be checked before calling it.
QDateTime fechaHoraServidor()
{
    if (fuentes().fechaHoraServidor)
        return fuentes().fechaHoraServidor();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT SYSDATE()AS Result") });
    q->open();
    return q->fieldByName(QStringLiteral("Result")).asDateTime();
}

// The masks applied to one folder ("/a/b/" + "*.frm", ...).
QStringList especificaciones(const QString &carpeta)
{
    QStringList lista;
    for (const QString &m : MascarasBackupFrms())
        lista << carpeta + m;
    return lista;
}

// The log gets the text in both cases; the message box is left out for automatic runs, which must
// not stop to wait for a user.
void avisar(bool conAviso, const QString &texto)
{
    RegistrarLog(texto);
    if (conAviso)
        MsjInformacion(texto);
}

} // namespace

// The whole set is swapped, not merged: a function left empty in f is empty afterwards. Keeping
// the returned value lets the caller put the former sources back.
TFuentesBackupFrms FijarFuentesBackupFrms(TFuentesBackupFrms f)
{
    return std::exchange(fuentes(), std::move(f));
}

QStringList MascarasBackupFrms()
{
    // "*.key" (the tax agency's private keys) is deliberately not packed.
    return { QStringLiteral("*.frm"), QStringLiteral("*.ini"), QStringLiteral("*.crt"),
        QStringLiteral("*.jpg") };
}

QString NombreArchivoBackupFrms(const QDate &fecha)
{
    // Capital MM is the month in Qt's formats; lower-case mm stands for minutes. Two backups of
    // one day get the same name.
    return QStringLiteral("BkpForms_") + fecha.toString(QStringLiteral("yy-MM-dd"))
        + QStringLiteral(".zip");
}

// Nothing reaches the table until the archive is complete, so a folder that fails leaves the
// stored backups as they were. Foreseen refusals return false, while file and database errors
// leave as exceptions.
bool BackupFormularios(bool conAviso)
{
    // DtMod is tested before it is dereferenced, and the functions before they are called, since
    // calling an empty std::function throws.
    if (!DtMod || !DtMod->MyConnection->isConnected() || !fuentes().idEntidad
        || !fuentes().carpetaFormulariosDefecto || !fuentes().carpetaFormulariosPtoVta) {
        avisar(
            conAviso, QStringLiteral("No se puede hacer el backup de formularios sin conexión."));
        return false;
    }
    const qint64 idEntidad = fuentes().idEntidad();
    const QString carpetaDefecto = fuentes().carpetaFormulariosDefecto();
    const QString nombre = NombreArchivoBackupFrms(fechaHoraServidor().date());

    // A folder of our own in the temporary folder: another run on this workstation, or a file
    // left over from an earlier one, never mixes into this archive; it goes away on every path.
    QTemporaryDir temporal(GetDirTemp() + QStringLiteral("BkpForms_XXXXXX"));
    if (!temporal.isValid())
        throw EInOutError(QStringLiteral("No se puede crear una carpeta temporal: %1")
                              .arg(temporal.errorString()));
    const QString archivoZip = AgregarBarraFinal(temporal.path()) + nombre;

    // An empty default folder is skipped and the points of sale are still packed; a failed
    // compression ends the backup.
    if (!carpetaDefecto.isEmpty()
        && !ComprimirArchivos(QStringLiteral("Comprimiendo Formularios"), ZipOperacionAgregar,
            archivoZip, especificaciones(AgregarBarraFinal(carpetaDefecto))))
        return false;

    const auto consulta = ConsultaDtMod(
        { QStringLiteral("SELECT Id_PtoVta, NroPtoVta"), QStringLiteral("FROM PuntosDeVentas"),
            QStringLiteral("WHERE (Id_Entidad = ") + Entero64SQL(idEntidad)
                + QStringLiteral(")AND NOT(Estado = 22);") });
    platform::Query *q = consulta.get();
    q->open();
    // The rows are copied and the query closed before the slow packing starts, so no result set
    // stays open meanwhile and the same query object is free for the insert below.
    std::vector<std::pair<qint64, QString>> puntos;
    for (q->first(); !q->eof(); q->next())
        puntos.emplace_back(q->fieldByName(QStringLiteral("Id_PtoVta")).asInteger(),
            q->fieldByName(QStringLiteral("NroPtoVta")).asString());
    q->close();

    for (const auto &[idPtoVta, nroPtoVta] : puntos) {
        const QString carpeta = fuentes().carpetaFormulariosPtoVta(idPtoVta);
        if (carpeta.isEmpty()) // no settings for it here: never pack the current folder instead
            continue;
        if (!ComprimirArchivos(QStringLiteral("Comprimiendo Formularios de ") + nroPtoVta,
                ZipOperacionAgregar, archivoZip, especificaciones(AgregarBarraFinal(carpeta))))
            return false;
    }

    QFile zip(archivoZip);
    // The archive's existence tells whether anything was packed, which also covers the case where
    // every folder came back empty.
    if (!zip.exists()) {
        avisar(conAviso, QStringLiteral("No se encontraron formularios para el backup."));
        return false;
    }
    // The limit itself is accepted: 16777215 bytes pass and 16777216 do not. Checking here avoids
    // loading an oversized file into memory.
    if (zip.size() > TamanioMaximoBackupFrms) {
        avisar(conAviso,
            QStringLiteral("El backup de formularios (%1) supera el máximo que admite la base de "
                           "datos (%2): no se guardó.")
                .arg(
                    TamanioArchivoTexto(zip.size()), TamanioArchivoTexto(TamanioMaximoBackupFrms)));
        return false;
    }
    if (!zip.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("No se puede leer el archivo %1: %2")
                              .arg(archivoZip, zip.errorString()));
    const QByteArray contenido = zip.readAll();
    zip.close();

    // LIMIT 0 brings the columns that append needs without transferring the archives already
    // stored.
    q->setSql({ QStringLiteral("SELECT * FROM _BackupFrms LIMIT 0;") });
    q->open();
    try {
        q->append();
        q->fieldByName(QStringLiteral("Id_Entidad")).setAsInteger(idEntidad);
        q->fieldByName(QStringLiteral("FileName")).setAsString(nombre);
        q->fieldByName(QStringLiteral("FileBin")).setValue(contenido);
        q->post();
    } catch (...) {
        // The half-filled row is dropped and the query closed before the error goes on to the
        // caller.
        q->cancel();
        q->close();
        throw;
    }
    q->close();
    return true;
}

bool BackupFormulariosAuto(quint16 dias)
{
    // Only "NO", in any letter case, turns the automatic backup off.
    if (LeerIniString(IniSeccion, QStringLiteral("DontBackupFRMSAuto")).toUpper()
        == QLatin1String("NO"))
        return false;
    if (!DtMod || !DtMod->MyConnection->isConnected() || !fuentes().idEntidad)
        return false;
    const QString entidad = Entero64SQL(fuentes().idEntidad());

    const auto consulta
        = ConsultaDtMod({ QStringLiteral("SELECT IF((COUNT(*) > 0), 'S', 'N')AS Result"),
            QStringLiteral("FROM _BackupFrms"),
            QStringLiteral("WHERE (Id_Entidad = ") + entidad
                + QStringLiteral(")AND NOT(Estado = 22);") });
    platform::Query *q = consulta.get();
    q->open();
    const bool hay = q->fieldByName(QStringLiteral("Result")).asString() == QLatin1String("S");
    q->close();
    // The first backup is made here because the age query below would have no row to read.
    if (!hay)
        return BackupFormularios(false);

    // The newest row is the one with the highest Id_BackupFrm. DATEDIFF counts calendar days, so a
    // backup made at 23:59 is one day old two minutes later.
    q->setSql({ QStringLiteral("SELECT DATEDIFF(CURDATE(), FechaHoraAlta)AS Result"),
        QStringLiteral("FROM _BackupFrms"),
        QStringLiteral("WHERE (Id_Entidad = ") + entidad + QStringLiteral(")AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Id_BackupFrm DESC LIMIT 1;") });
    q->open();
    const qint64 antiguedad = q->fieldByName(QStringLiteral("Result")).asInteger();
    q->close();
    // With dias = 7, an age of 6 waits and 7 makes a backup. A negative age, from a row dated
    // ahead of the server, also waits.
    if (antiguedad >= dias)
        return BackupFormularios(false);
    return false;
}
