#pragma once
// Pictures: JPEG pictures stored in database blobs and files, stretching, icons and captions drawn
// as pictures, and the report printer of the workstation.

#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>

class QPrinter;
namespace platform {
class Field;
}

// Decodes the JPEG picture of the blob field into the picture; an empty field, or bytes that are
// not a picture, leave it empty.
void BlobAImagen(const platform::Field &campo, QImage &imagen);
// The picture as JPEG bytes at the encoder's default quality, ready for a blob field.
QByteArray ImagenAStreamJPEG(const QImage &imagen);
// Scans one page with the workstation's scanner under that title. False when no picture came,
// after telling the user why (no scanner, or the scanner's error); a cancelled scan says nothing.
bool EscanearImagen(const QString &titulo, QImage &imagen);
// Saves the picture as a JPEG file of that quality (0..100); true. Throws EInOutError when it
// cannot be encoded or written.
bool GuardarImagenJPEG(const QImage &imagen, const QString &archivo, int calidad);
// Stretches the picture to the new size in place.
void RedimensionarImagen(QImage &imagen, int ancho, int alto);
// Makes the picture the icon's size with the icon drawn at its top left.
void IconoAImagen(const QIcon &icono, QImage &imagen);
// A grey-scale 8-bit picture as wide as the text with one blank on each side and as high as the
// font's line (AnchoTexto, AltoTexto), with that text written at its top left. Save it as PNG.
void TextoAImagenPNG(const QString &texto, const QFont &fuente, QImage &imagen);
// Gives the printer the workstation's printer of slot 1 (when that printer exists).
void AsignarImpresoraReporte(QPrinter &impresora);
