#pragma once
// The plain listings of the voucher screens (inventories, booklet checks): a page header with the
// date, a title band of a few lines and the column titles, one line per row, an optional summary
// line and "Página n" at the foot; the common listing title and footer are added when shown.

#include "platform/report/report.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TColumnaListado
{
    QString nombre; // element name of the cells ("QRDBTxt..."); the title is "QRLbl..."
    QString titulo;
    double x = 0;
    double ancho = 0;
    platform::report::Align alineacion = platform::report::Align::Left;
};

struct TListadoColumnas
{
    QString titulo; // the report's title, first line of the title band
    // Further lines of the title band: element name and text.
    std::vector<std::pair<QString, QString>> lineas;
    std::vector<TColumnaListado> columnas;
    std::vector<QStringList> filas; // one text per column
    QString resumen; // summary line; empty: none
};

// Width of the printable area of the listings, in report pixels.
constexpr double AnchoListado = 718;

void ArmarListadoColumnas(const TListadoColumnas &listado, platform::report::Report &r);
// Adds the common title and footer (when the printing layer provides them) and previews it.
void MostrarListado(platform::report::Report &r);
