/*
 * Builds the fonts, the separating rule and the date line that the article listings share.
 */
#include "articles/reportesarticulos.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"

#include <QDate>

using namespace platform::report;

namespace reportesarticulos {

QFont Fuente(double puntos, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

void Regla(Band &b, double y)
{
    auto *regla = b.add<Shape>();
    // A filled rectangle one unit high serves as the line.
    regla->rect = QRectF(0, y, Ancho, 1);
    regla->fill = Qt::black;
}

QString TextoFecha()
{
    // The date comes from the server's clock, not the workstation's.
    return QStringLiteral("Fecha : ")
        + FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace reportesarticulos
