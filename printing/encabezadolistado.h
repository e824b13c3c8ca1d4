#pragma once
// The common title of the program's listings (the entity's logo, the branch's name and its
// three title lines, on the page header of every page), their footer (the program's name and
// icon) and the page that previews a single picture.

#include "platform/report/report.h"

#include <QImage>
#include <QString>

// Title and footer; the listing's labels take the ini's report font ([Reportes] DefFontName).
// Call once the listing's data is prepared, before it is shown.
void ArmarEncabezadoListado(platform::report::Report *reporte);
// The title only, the listing's fonts as designed.
void ArmarEncabezadoListadoSimple(platform::report::Report *reporte);

// An A4 page holding one picture, with a title above it when there is one.
class TFrmImagenesPrn
{
public:
    explicit TFrmImagenesPrn(const QString &titulo);
    TFrmImagenesPrn(const TFrmImagenesPrn &) = delete;
    TFrmImagenesPrn &operator=(const TFrmImagenesPrn &) = delete;

    void MostrarImagen(const QImage &imagen);

    platform::report::Report QRImgPrn;
    platform::report::Band *PgHdBnd = nullptr; // only with a title
    platform::report::Label *QRLblTitulo = nullptr;
    platform::report::Band *TitleBand = nullptr;
    platform::report::Picture *QRImg = nullptr;
};

// Previews the picture on a page of its own (the user prints it from there) on the printer of
// that slot; a missing picture does nothing.
void ImprimirImagen(const QString &titulo, const QImage &imagen, quint8 impresora);
