/*
 * Keeps the pictures and document scans of an expedition state as database rows and brings one
 * back as a temporary file. Saving first reads the received files into memory, then inserts the
 * readable ones in one transaction, and deletes them from disk only once it is confirmed. Reading
 * goes the other way, from the row's bytes to a file the caller must remove. Removal is logical:
 * the row is marked 22, which the live count leaves out.
 */
#include "operations/expedicion/imagenesexpedicion.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "operations/expedicion/estadoexpedicion.h"
#include "platform/db/query.h"
#include "session/usuarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <vector>

namespace {

// The name the row keeps (no file is written on the server): entity, expedition row, a random
// part and the file's position.
QString nombreServidor(qint64 idExpComp, bool esDocumento, int posicion)
{
    return QStringLiteral("_DBsFiles/") + QString::number(GetIdEntidad())
        + QStringLiteral("ExpComImg") + QStringLiteral("%1").arg(idExpComp, 5, 10, QLatin1Char('0'))
        + u'@' + QString::number(QRandomGenerator::global()->bounded(9999)) + QStringLiteral("_Img")
        + (esDocumento ? QStringLiteral("Doc") : QString()) + QString::number(posicion)
        + QStringLiteral(".jpg");
}

struct TArchivoLeido
{
    int posicion;
    QString ruta;
    QByteArray bytes;
};

} // namespace

int GuardarImagenesExpedicion(
    const TRExpCompEstado &fila, bool esDocumento, const QStringList &archivos)
{
    std::vector<TArchivoLeido> leidos;
    QStringList faltan;
    int posicion = 0;
    for (const QString &ruta : archivos) {
        if (ruta.isEmpty())
            continue;
        // Counted before the file is opened, so an unreadable file keeps its number: if the second
        // of three is gone, the rows are named Img1.jpg and Img3.jpg. Empty paths take no number.
        ++posicion;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            faltan << QFileInfo(ruta).fileName();
            continue;
        }
        leidos.push_back({ posicion, ruta, f.readAll() });
    }
    QString error;
    // With nothing readable no transaction is opened, and the function returns 0.
    if (!leidos.empty()) {
        TTransaccion unidad;
        try {
            for (const TArchivoLeido &a : leidos)
                EjecutarEnUnidad(
                    { QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp_Imagenes"),
                        QStringLiteral("  (Id_ExpCompEstados, EsDocumento, FileName, "
                                       "FileNameServer, FileBin, Id_Usuario, Estado)"),
                        QStringLiteral("VALUES (:fila, :doc, :nombre, :servidor, :bytes, "
                                       ":usuario, 20)") },
                    [&](platform::Query &q) {
                        q.paramByName(QStringLiteral("fila")).setAsInteger(fila.IdExpCompEstados);
                        q.paramByName(QStringLiteral("doc")).setAsBoolean(esDocumento);
                        q.paramByName(QStringLiteral("nombre"))
                            .setAsString(QStringLiteral("Img%1.jpg").arg(a.posicion));
                        q.paramByName(QStringLiteral("servidor"))
                            .setAsString(nombreServidor(fila.IdExpComp, esDocumento, a.posicion));
                        q.paramByName(QStringLiteral("bytes")).setValue(a.bytes);
                        q.paramByName(QStringLiteral("usuario"))
                            .setAsInteger(UsuarioActual.IdUsuario);
                    });
        } catch (const platform::DatabaseError &e) {
            // The text is only kept here and shown after the block, when the unit has gone out of
            // scope, so no message box waits with the transaction open. It also keeps confirmar
            // from being called.
            error = e.message();
        }
        if (error.isEmpty() && !unidad.confirmar())
            error = unidad.ultimoError();
    }
    if (!error.isEmpty()) {
        MsjError(QStringLiteral("No se pudieron guardar las imagenes.\n") + error);
        return -1;
    }
    // Reached only after the commit. Files that could not be read are not in leidos, so they stay
    // on disk.
    for (const TArchivoLeido &a : leidos)
        QFile::remove(a.ruta);
    if (!faltan.isEmpty())
        MsjInformacion(QStringLiteral("No se pudieron leer estas imagenes, que no se guardaron:\n")
            + faltan.join(u'\n'));
    return int(leidos.size());
}

QString ExtraerImagenExpedicion(qint64 idExpCompEstImg)
{
    auto q = LeerDtMod({ QStringLiteral("SELECT FileName, FileBin"),
                           QStringLiteral("FROM ExpedicionComprobantesEstadosExp_Imagenes"),
                           QStringLiteral("WHERE (Id_ExpCompEstImg = :id)") },
        QStringLiteral("id"), idExpCompEstImg);
    if (q->isEmpty())
        return {};
    // Only this user reads it (QTemporaryFile creates it 0600), under a name of its own.
    QTemporaryFile archivo(QDir::tempPath() + QStringLiteral("/") + QString::number(idExpCompEstImg)
        + u'_' + QFileInfo(TextoCampo(*q, "FileName")).completeBaseName()
        + QStringLiteral("_XXXXXX.jpg"));
    // The file must outlive this object, because the caller gets its path; from here on a failed
    // write has to remove it by hand.
    archivo.setAutoRemove(false);
    if (!archivo.open())
        return {};
    const QByteArray bytes = Campo(*q, "FileBin").asBytes();
    // A full disk can cut the write short; the partial file is deleted so that no broken picture
    // is handed out.
    if (archivo.write(bytes) != bytes.size()) {
        archivo.remove();
        return {};
    }
    archivo.close();
    return archivo.fileName();
}

bool EliminarImagenExpedicion(qint64 idExpCompEstImg)
{
    return MarcarEliminadoDtMod("ExpedicionComprobantesEstadosExp_Imagenes", "Id_ExpCompEstImg",
        idExpCompEstImg, QStringLiteral("No se pudo eliminar la imagen"));
}

bool HayImagenesExpedicion(qint64 idExpCompEstados, bool esDocumento)
{
    // An inserted row starts in Estado 20, so it counts until it is marked 22.
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result"),
        QStringLiteral("FROM ExpedicionComprobantesEstadosExp_Imagenes"),
        QStringLiteral("WHERE (Id_ExpCompEstados = :fila) AND (EsDocumento = :doc)"),
        QStringLiteral("  AND NOT (Estado = 22)") });
    q->paramByName(QStringLiteral("fila")).setAsInteger(idExpCompEstados);
    q->paramByName(QStringLiteral("doc")).setAsBoolean(esDocumento);
    q->open();
    return EnteroCampo(*q, "Result") > 0;
}
