/*
 * Works out one absolute path for the e-invoicing library, compares it with the path the class
 * registry holds and registers the file only when the two differ. Both paths pass through Absoluta
 * first, because the comparison is plain text. Failures come back as text in Error, next to an
 * earlier registration when its file still exists.
 */
#include "fiscal/bibliotecafe.h"

#include "einvoice-server/tributellib.h"
#include "foundation/kzlog.h"
#include "platform/com/classregistry.h"
#include "platform/com/comruntime.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kClaveTributel = QStringLiteral("Software\\Tributel");
const QString kArchivoBiblioteca = QStringLiteral("libtributel.so");

bool EsArchivo(const QString &ruta)
{
    return !ruta.isEmpty() && QFileInfo(ruta).isFile();
}

QString Absoluta(const QString &ruta)
{
    return ruta.isEmpty() ? QString() : QFileInfo(ruta).absoluteFilePath();
}

} // namespace

QString UbicarBibliotecaFE(QString *buscada)
{
    QString ruta = platform::com::registryStore()
                       .value(kClaveTributel, QString::fromLatin1(kValorBibliotecaFE))
                       .toString()
                       .trimmed();
    // The text was trimmed above, so a value made only of spaces counts as not set.
    if (ruta.isEmpty())
        ruta = QDir(QFileInfo(RutaPrograma()).absolutePath()).filePath(kArchivoBiblioteca);
    ruta = Absoluta(ruta);
    // Filled before the existence test, so the caller can name the missing file in its message.
    if (buscada)
        *buscada = ruta;
    return EsArchivo(ruta) ? ruta : QString();
}

TBibliotecaFE PrepararBibliotecaFE()
{
    TBibliotecaFE r;
    const QString registrada = Absoluta(platform::com::inprocServerPath(tributel::CLSID_wsfev1));
    QString buscada;
    const QString archivo = UbicarBibliotecaFE(&buscada);
    if (archivo.isEmpty()) {
        r.Error = QStringLiteral("No se encuentra la biblioteca de factura electrónica %1.")
                      .arg(buscada);
        // Archivo and Error can both be filled: the older library stays usable while the problem
        // is still reported.
        if (EsArchivo(registrada))
            r.Archivo = registrada;
        return r;
    }
    // absoluteFilePath does not resolve symbolic links, so a link and its target count as
    // different and lead to a new registration.
    if (registrada == archivo) {
        r.Archivo = archivo;
        return r;
    }
    if (platform::com::failed(platform::com::RegisterServerLibrary(archivo))) {
        const QString motivo = platform::com::lastLoadError();
        r.Error = QStringLiteral("No se pudo registrar la biblioteca de factura electrónica %1%2")
                      .arg(archivo,
                          motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo);
        if (EsArchivo(registrada))
            r.Archivo = registrada;
        return r;
    }
    r.Archivo = archivo;
    r.Registrada = true;
    return r;
}
