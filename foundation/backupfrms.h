#pragma once
// Backup of the print layouts: the layout folders of the branch and of every point of sale are
// packed into one zip archive stored in the table _BackupFrms, on demand and every few days.
// Private keys of the tax agency are left out: a secret must not sit in a table that every
// connection can read.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// What the backup needs of the session, registered at start-up by the parts that know it.
struct TFuentesBackupFrms
{
    std::function<qint64()> idEntidad; // the current entity
    std::function<QString()> carpetaFormulariosDefecto; // GetDefaultFormsPath
    std::function<QString(qint64 idPtoVta)> carpetaFormulariosPtoVta; // GetFormsPath
    std::function<QDateTime()> fechaHoraServidor; // empty: MyQGetDateTime of DtMod
};
// Returns the sources it replaces.
TFuentesBackupFrms FijarFuentesBackupFrms(TFuentesBackupFrms fuentes);

// The masks of the files packed from each folder, sub-folders included.
QStringList MascarasBackupFrms();
// "BkpForms_" + date as "yy-mm-dd" + ".zip".
QString NombreArchivoBackupFrms(const QDate &fecha);
// The largest archive the FileBin column holds.
constexpr qint64 TamanioMaximoBackupFrms = 16777215;

// Makes one backup now. True when a row was stored. With nothing to pack, no row is stored
// and the user is told (conAviso) or the log is (automatic run).
bool BackupFormularios(bool conAviso = true);
// A backup when the entity has none, or when the newest is at least `dias` days old by the
// server's calendar; nothing when the ini value "DontBackupFRMSAuto" reads "NO". True when a
// backup was stored.
bool BackupFormulariosAuto(quint16 dias);
