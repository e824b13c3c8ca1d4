/*
 * Both entry points check their arguments, turn the input into archive entries and hand them to
 * platform::addToZip, whose error text goes to MsjError. The progress window belongs to a local
 * unique_ptr, so every return path destroys it.
 */
#include "foundation/kzcompress.h"

#include "foundation/frmkzcompress.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "platform/archive.h"

#include <memory>

namespace {

std::unique_ptr<TFrmKzCompress> abrirProgreso(const QString &mensaje)
{
    auto frm = std::make_unique<TFrmKzCompress>();
    frm->Mostrar(mensaje);
    return frm;
}

} // namespace

bool ComprimirArchivo(
    quint8 operacion, const QString &archivoZip, const QString &archivo, const QString &clave)
{
    if (archivoZip.isEmpty() || archivo.isEmpty())
        return false;
    const auto progreso
        = abrirProgreso(QStringLiteral("Comprimiendo ") + QuitarRutaArchivo(archivo));
    if (operacion != ZipOperacionAgregar)
        return false;
    platform::ZipWriteOptions op;
    op.password = clave;
    QString error;
    if (!platform::addToZip(
            archivoZip, { { archivo, platform::entryNameFor(archivo, false) } }, op, &error)) {
        MsjError(error);
        return false;
    }
    return true;
}

bool ComprimirArchivos(
    const QString &mensaje, quint8 operacion, const QString &archivoZip, const QStringList &lista)
{
    // Declared outside the if so that the window lives until the function returns; inside, it
    // would be gone before the search and the writing start.
    std::unique_ptr<TFrmKzCompress> progreso;
    if (!mensaje.isEmpty())
        progreso = abrirProgreso(mensaje);
    if (operacion != ZipOperacionAgregar || archivoZip.isEmpty())
        return false;
    platform::FileSearchOptions busqueda;
    busqueda.recurse = true;
    busqueda.includeHidden = true;
    std::vector<platform::ArchiveEntry> entradas;
    for (const QString &archivo : platform::findFiles(lista, busqueda))
        entradas.push_back({ archivo, platform::entryNameFor(archivo, true) });
    // A list that matches no file counts as success, and addToZip is not called for it.
    if (entradas.empty())
        return true;
    QString error;
    if (!platform::addToZip(archivoZip, entradas, {}, &error)) {
        MsjError(error);
        return false;
    }
    return true;
}
