#pragma once
// The pictures of an article, kept as JPEG bytes in a table column (the connection account may
// not read or write server files). At most one live picture of an article is active.

#include "foundation/kzfechas.h"

#include <QByteArray>
#include <QString>
#include <QVector>

struct TImagenArticulo
{
    qint64 Id = 0;
    QString Descripcion;
    bool Activa = false;
    TDateTime FechaHoraAlta = 0;
};

// The live (not deleted) pictures of the article in the order they were added, without bytes.
QVector<TImagenArticulo> ImagenesArticulo(qint64 idArticulo);
// The stored bytes of one picture; empty when there is none.
QByteArray BytesImagenArticulo(qint64 idImagen);
// Stores the bytes as a new picture of the article and makes it the only active one, both in one
// unit of work. The new id, or 0 with a Spanish message when the bytes are not a picture or the
// server refused them (nothing stored then).
qint64 AgregarImagenArticulo(
    qint64 idArticulo, const QByteArray &bytes, const QString &descripcion = {});
// Marks the picture deleted.
bool BorrarImagenArticulo(qint64 idImagen);
// Stores the flag; an activated picture clears the flag on the article's other pictures.
bool ActivarImagenArticulo(qint64 idImagen, bool activa);
