#pragma once
// What the article listings share on the report layer: the printable width of an A4 portrait
// page with their margins, their fonts and a fixed-size label.

#include "platform/report/report.h"

#include <QFont>
#include <QString>

namespace reportesarticulos {

constexpr double Ancho = 718;
constexpr double Margen = 38;

QFont Fuente(double puntos, bool negrita = false);
// A label of fixed size placed by `alineacion`.
platform::report::Label *Etiqueta(platform::report::Band &b, const QString &nombre,
    const QString &texto, const QRectF &rect, const QFont &f,
    platform::report::Align alineacion = platform::report::Align::Left);
// A horizontal rule across the listing's width.
void Regla(platform::report::Band &b, double y);
// "Fecha : " and the server's date.
QString TextoFecha();

} // namespace reportesarticulos
