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
// "Escanear documento" (or that title): a page from the scanner, device, colours and resolution
// the user chooses. False when no picture came: without a scanner, or when it lists no device,
// after saying "No se encuentran dispositivos disponibles para escanear una imagen."; a cancelled
// scan says nothing.
bool EscanearImagen(const QString &titulo, QImage &imagen);
// Whether the workstation has a camera (the "&Foto" buttons show only then).
bool HayCamaraInstalada();
// "Capturar Imagen": a still picture of the webcam that the user kept; the modal result (Accepted
// with the picture in imagen). Without a camera it says so and gives Rejected.
int CapturarImagenWebCam(QImage &imagen);
// "Imagen" (or that title): the picture until the user keeps it (1, "&Guardar") or discards it
// (2, "&Cancelar"); 0 at once without a picture or while the viewer is already open.
int MostrarImagenConfirmar(const QString &titulo, const QImage &imagen);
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
