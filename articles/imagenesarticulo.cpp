/*
 * Lists, reads, adds, deletes and activates the pictures stored in Articulos_Imagenes. Adding and
 * activating both write the chosen row first and then call desactivarOtras inside the same
 * transaction, so the switch from one active picture to another is committed as a whole. Database
 * errors in those two are caught here, shown to the user and turned into 0 or false.
 */
#include "articles/imagenesarticulo.h"

#include "articles/consultasarticulos.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/transaccion.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/picture.h"

using namespace articulos_detalle;

namespace {

Vinculos porId(qint64 id)
{
    return [id](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(id); };
}

// Clears the flag on the other live pictures of the picture's article.
void desactivarOtras(qint64 idImagen)
{
    // The row n is the picture itself, joined only to learn its article, so callers need to pass
    // no article id. The picture's row must already exist, or the join finds nothing to clear.
    Ejecutar({ QStringLiteral("UPDATE Articulos_Imagenes AS i"),
                 QStringLiteral("  JOIN Articulos_Imagenes AS n ON (n.Id_ArtImagenes = :id)"),
                 QStringLiteral("  SET i.Activa:= FALSE"),
                 QStringLiteral("WHERE NOT(i.Id_ArtImagenes = :id)"),
                 QStringLiteral("      AND(i.Id_Articulo = n.Id_Articulo)") },
        porId(idImagen));
}

} // namespace

QVector<TImagenArticulo> ImagenesArticulo(qint64 idArticulo)
{
    QVector<TImagenArticulo> r;
    RecorrerFilasDtMod(
        { QStringLiteral("SELECT Id_ArtImagenes, Descripcion, Activa, FechaHoraAlta"),
            QStringLiteral("FROM Articulos_Imagenes"),
            QStringLiteral("WHERE (Id_Articulo = :id)AND NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Id_ArtImagenes") },
        QStringLiteral("id"), idArticulo, [&r](const platform::Query &q) {
            r.append({ q.field(0).asInteger(), q.field(1).asString(), q.field(2).asBoolean(),
                QDateTimeAFecha(q.field(3).asDateTime()) });
        });
    return r;
}

QByteArray BytesImagenArticulo(qint64 idImagen)
{
    if (idImagen == 0 || !DtModConectado())
        return {};
    // Estado is not tested, so the id of a picture marked deleted still gives its bytes, unlike
    // the listing.
    auto q = ConsultaDtMod(
        { QStringLiteral("SELECT Imagen FROM Articulos_Imagenes WHERE Id_ArtImagenes = :id") });
    porId(idImagen)(*q);
    q->open();
    return q->isEmpty() ? QByteArray() : q->field(0).asBytes();
}

qint64 AgregarImagenArticulo(qint64 idArticulo, const QByteArray &bytes, const QString &descripcion)
{
    if (idArticulo == 0 || !DtModConectado())
        return 0;
    // Decoded only as a check, before a transaction is opened; the bytes are stored as received.
    if (platform::decodePicture(bytes).isNull()) {
        MsjError(QStringLiteral("El archivo no contiene una imagen válida."));
        return 0;
    }
    try {
        TTransaccion unidad;
        if (!unidad.abierta())
            throw platform::DatabaseError(unidad.ultimoError());
        // The row goes through the dataset, whose insert binds the bytes as a parameter.
        auto q = LeerDtMod(
            { QStringLiteral("SELECT * FROM Articulos_Imagenes WHERE Id_ArtImagenes = 0") });
        // The query asks for id 0 to get the table's columns without loading stored pictures.
        q->append();
        q->fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(idArticulo);
        const QString texto = descripcion.trimmed().left(60);
        // A blank description leaves the field unassigned instead of storing an empty text.
        if (!texto.isEmpty())
            q->fieldByName(QStringLiteral("Descripcion")).setAsString(texto);
        q->fieldByName(QStringLiteral("Imagen")).setValue(bytes);
        q->fieldByName(QStringLiteral("Activa")).setAsBoolean(true);
        q->fieldByName(QStringLiteral("Estado")).setAsInteger(20);
        q->post();
        // The new id is read back from the posted row. Both desactivarOtras and the caller depend
        // on it, so 0 is treated as a failure and the unit is not confirmed.
        const qint64 id = q->fieldByName(QStringLiteral("Id_ArtImagenes")).asInteger();
        if (id == 0)
            throw platform::DatabaseError(QStringLiteral("La imagen no se registró."));
        desactivarOtras(id);
        if (!unidad.confirmar())
            throw platform::DatabaseError(unidad.ultimoError());
        return id;
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo guardar la imagen: ") + e.message());
        return 0;
    }
}

bool BorrarImagenArticulo(qint64 idImagen)
{
    return MarcarEliminadoDtMod("Articulos_Imagenes", "Id_ArtImagenes", idImagen,
        QStringLiteral("No se pudo borrar la imagen"));
}

bool ActivarImagenArticulo(qint64 idImagen, bool activa)
{
    try {
        TTransaccion unidad;
        Ejecutar({ QStringLiteral(
                     "UPDATE Articulos_Imagenes SET Activa:= :a WHERE Id_ArtImagenes = :id") },
            [idImagen, activa](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(idImagen);
                q.paramByName(QStringLiteral("a")).setAsBoolean(activa);
            });
        // Switching a picture off leaves the others as they are, so an article can end up with no
        // active picture.
        if (activa)
            desactivarOtras(idImagen);
        return unidad.confirmar();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo cambiar la imagen activa: ") + e.message());
        return false;
    }
}
