#pragma once
// Pictures of the packed goods and scans of signed delivery notes of an expedition state: kept in
// the database, each row with the bytes of its own JPEG, so that every workstation can show them.

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TRExpCompEstado;

// Stores the received files (their position in the list numbers them) as rows of the history
// row, pictures or documents, in one unit of work. A file gone or unreadable is skipped and named
// in a message; the others keep their own bytes. The stored files are deleted from the
// workstation only after the commit. The number of rows stored; -1 when the unit failed (told,
// nothing stored, no file deleted).
int GuardarImagenesExpedicion(
    const TRExpCompEstado &fila, bool esDocumento, const QStringList &archivos);
// The stored picture written to a private temporary file of this user; its path, empty when the
// row is not there. The caller removes the file.
QString ExtraerImagenExpedicion(qint64 idExpCompEstImg);
// The picture leaves the lists (22); its row and bytes stay.
bool EliminarImagenExpedicion(qint64 idExpCompEstImg);
// Whether the history row still has live pictures (or documents).
bool HayImagenesExpedicion(qint64 idExpCompEstados, bool esDocumento);
