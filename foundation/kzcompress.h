#pragma once
// Zip archives of the system: one file (optionally with a password), or a list of files, folders
// and masks with their folder names, while a small progress window shows what is being done.

#include <QString>
#include <QStringList>

// Operation codes of the archive routines; only adding acts.
constexpr quint8 ZipOperacionAgregar = 3;

// Adds one file, by its bare name, to the archive (created when missing). A password encrypts the
// entry. False, doing nothing, for an empty archive or file name or another operation; false with
// the reason shown when the file cannot be added.
bool ComprimirArchivo(
    quint8 operacion, const QString &archivoZip, const QString &archivo, const QString &clave);

// Adds every entry of the list: a file, a folder or a folder with a mask ("/a/b/*.frm"). Folder
// names are kept, sub-folders searched and hidden files included. The progress window shows the
// message when it is not empty. Entries that match no file add nothing. False with the reason
// shown when an add fails; false for any other operation.
bool ComprimirArchivos(
    const QString &mensaje, quint8 operacion, const QString &archivoZip, const QStringList &lista);
