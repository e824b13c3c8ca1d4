#pragma once
// What the article listings share on the report layer: the printable width of an A4 portrait
// page with their margins and their fonts.

#include "platform/report/fixedlabel.h"
#include "platform/report/report.h"

#include <QFont>
#include <QString>

namespace reportesarticulos {

constexpr double Ancho = 718;
constexpr double Margen = 38;

QFont Fuente(double puntos, bool negrita = false);
// A horizontal rule across the listing's width.
void Regla(platform::report::Band &b, double y);
// "Fecha : " and the server's date.
QString TextoFecha();

} // namespace reportesarticulos
