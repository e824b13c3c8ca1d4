/*
 * Words the errors of an import and runs its file steps. A reason is a sentence ending that
 * RegistroImportado completes with the record's number and code, and AvisarArchivoImportado shows
 * it under the caller's general error text. The templates in the header build on these routines.
 */
#include "foundation/registroimportado.h"

#include "foundation/mensajes.h"

#include <QFile>

QString RegistroImportado(int numero, const QString &codigo, const QString &motivo)
{
    const QString c = codigo.trimmed();
    // The code is substituted last and the reason is appended outside arg, so a "%1" inside either
    // stays as plain text.
    return (c.isEmpty() ? QStringLiteral("El registro %1 ").arg(numero)
                        : QStringLiteral("El registro %1 (código %2) ").arg(numero).arg(c))
        + motivo;
}

QString MotivoRegistroRechazado(const platform::DatabaseError &error)
{
    switch (error.nativeCode()) {
    // With no server number the message keeps its own words after this prefix.
    case 0:
        return QStringLiteral("no se pudo grabar: ") + error.message();
    case 1062: // duplicate entry
    case 1586:
        return QStringLiteral("repite la clave de otro registro.");
    case 1264: // out of range
    case 1690:
        return MotivoImporteFueraDeRango();
    case 1292: // incorrect date or value
    case 1367:
        return QStringLiteral("tiene una fecha o un valor que no es válido.");
    case 1366: // incorrect value for the column (also characters the column cannot hold)
        return QStringLiteral("tiene un valor que no es válido para su campo.");
    case 1406: // data too long
        return QStringLiteral("tiene un texto más largo que su campo.");
    case 1048: // column cannot be null
        return QStringLiteral("no tiene un dato obligatorio.");
    case 1452: // foreign key
        return QStringLiteral("nombra un dato que no existe.");
    default:
        // The number stays in the text so that an error without its own wording can still be
        // identified.
        return QStringLiteral("fue rechazado por el servidor de datos (error %1).")
            .arg(error.nativeCode());
    }
}

QString MotivoImporteFueraDeRango()
{
    return QStringLiteral("tiene un importe o un número fuera de rango.");
}

void AvisarArchivoImportado(const QString &error, const QString &motivo)
{
    MsjError(error + QLatin1Char('\n') + motivo);
}

bool LeerArchivoImportado(const QString &archivo, const QString &error, QByteArray &datos)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        AvisarArchivoImportado(error, f.errorString());
        return false;
    }
    datos = f.readAll();
    // readAll has no failure result of its own, so the error state is checked after it; on false,
    // datos may hold the part already read.
    if (f.error() != QFileDevice::NoError) {
        AvisarArchivoImportado(error, f.errorString());
        return false;
    }
    return true;
}

void ExportarAArchivoElegido(const QString &titulo, const QString &filtro, const QString &nombre,
    bool (*exportar)(const QString &))
{
    const QString archivo = MsjGuardarArchivo(titulo, filtro, nombre, QStringLiteral("zpx"));
    // An empty name means the dialog was cancelled. The callback's bool is dropped, so exportar
    // has to report its own failures.
    if (!archivo.isEmpty())
        exportar(archivo);
}

void ImportarDeArchivoElegido(const QString &titulo, const QString &filtro, const QString &nombre,
    bool (*importar)(const QString &))
{
    const QString archivo = MsjAbrirArchivo(titulo, filtro, nombre);
    if (!archivo.isEmpty())
        importar(archivo);
}
