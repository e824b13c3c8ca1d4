/*
 * Passes picture work on to the platform layer, replacing the caller's QImage with the result, and
 * picks the report printer from the workstation's settings.
 */
#include "foundation/kzgraphics.h"

#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "platform/db/field.h"
#include "platform/picture.h"
#include "platform/scanner.h"

#include <QPrinter>
#include <QPrinterInfo>

void BlobAImagen(const platform::Field &campo, QImage &imagen)
{
    imagen = platform::decodePicture(campo.isNull() ? QByteArray() : campo.asBytes());
}

QByteArray ImagenAStreamJPEG(const QImage &imagen)
{
    return platform::encodeJpeg(imagen);
}

bool GuardarImagenJPEG(const QImage &imagen, const QString &archivo, int calidad)
{
    QString error;
    // Failure leaves only as an exception, so a caller never receives false.
    if (!platform::saveJpeg(imagen, archivo, calidad, &error))
        throw EInOutError(error);
    return true;
}

void RedimensionarImagen(QImage &imagen, int ancho, int alto)
{
    imagen = platform::stretched(imagen, ancho, alto);
}

void IconoAImagen(const QIcon &icono, QImage &imagen)
{
    imagen = platform::iconImage(icono);
}

void TextoAImagenPNG(const QString &texto, const QFont &fuente, QImage &imagen)
{
    // The blanks are added before measuring, so the width covers them as well as the text.
    const QString conBlancos = QLatin1Char(' ') + texto + QLatin1Char(' ');
    imagen = platform::textImage(
        conBlancos, fuente, QSize(AnchoTexto(fuente, conBlancos), AltoTexto(fuente)));
}

void AsignarImpresoraReporte(QPrinter &impresora)
{
    if (!KZWinReg)
        return;
    const int indice = KZWinReg->WRegGetPrinterIndex(1);
    const QStringList nombres = QPrinterInfo::availablePrinterNames();
    // The stored number is a position in the current printer list; outside that list, or without
    // KZWinReg, the printer object keeps the name it had.
    if (indice >= 0 && indice < nombres.size())
        impresora.setPrinterName(nombres.at(indice));
}
