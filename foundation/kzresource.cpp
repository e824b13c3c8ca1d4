/*
 * Finds resources embedded in the program, or kept in a folder set in their place, and plays them
 * as sounds or copies them to disk. Both uses go through rutaRecurso, which asks CarpetaRecursos
 * each time, so a changed folder counts from the next call. A missing sound is passed over in
 * silence, while a missing resource to extract throws. InstalarSonidosMensajes joins the sounds to
 * the message routines through a callback.
 */
#include "foundation/kzresource.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"
#include "platform/sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <utility>

namespace {

QString &carpetaFijada()
{
    static QString c;
    return c;
}

// The resource's path, empty when it does not exist. Names never leave the resource folder.
QString rutaRecurso(const QString &nombre, const QString &extension = {})
{
    // A refused name gives the same empty path as a missing resource, so callers need a single
    // test.
    if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\')
        || nombre.contains(QLatin1String("..")))
        return {};
    const QString ruta = CarpetaRecursos() + nombre + extension;
    return QFileInfo(ruta).isFile() ? ruta : QString();
}

} // namespace

QString CarpetaRecursos()
{
    // rutaRecurso simply joins folder and name, so the folder must end in a separator.
    return carpetaFijada().isEmpty() ? QStringLiteral(":/recursos/")
                                     : AgregarBarraFinal(carpetaFijada());
}

QString FijarCarpetaRecursos(const QString &carpeta)
{
    return std::exchange(carpetaFijada(), carpeta);
}

void ReproducirSonido(const QString &nombre)
{
    if (EsSoundsMute())
        return;
    QString ruta = rutaRecurso(nombre, QStringLiteral(".wav"));
    if (ruta.isEmpty())
        ruta = rutaRecurso(nombre);
    if (ruta.isEmpty())
        return;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return;
    platform::soundOutput().playWave(f.readAll());
}

bool ExtraerRecursoAArchivo(const QString &nombre, const QString &archivo)
{
    if (archivo.isEmpty())
        return false;
    const QString ruta = rutaRecurso(nombre);
    QFile origen(ruta);
    if (ruta.isEmpty() || !origen.open(QIODevice::ReadOnly))
        throw EKzError(QStringLiteral("No se encuentra el recurso %1.").arg(nombre));
    const QByteArray datos = origen.readAll();
    QSaveFile destino(archivo);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), which runs
    // after a complete write; a failure before that leaves an existing target as it was.
    if (!destino.open(QIODevice::WriteOnly) || destino.write(datos) != datos.size()
        || !destino.commit())
        throw EInOutError(QStringLiteral("No se puede escribir el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(archivo), destino.errorString()));
    return QFileInfo::exists(archivo);
}

void InstalarSonidosMensajes()
{
    // The callback captures nothing. Muting and the resource folder are looked up when a sound
    // plays, not when this is installed.
    FijarReproductorSonidos([](MsjSonido s) {
        switch (s) {
        case MsjSonido::Error1:
            ReproducirSonido(QStringLiteral("Error1"));
            break;
        case MsjSonido::Confirm1:
            ReproducirSonido(QStringLiteral("Confirm1"));
            break;
        case MsjSonido::BeepInformacion:
            BeepPorTipo(BeepInformacion);
            break;
        case MsjSonido::BeepPregunta:
            BeepPorTipo(BeepPregunta);
            break;
        }
    });
}
