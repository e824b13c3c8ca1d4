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

Label *Etiqueta(Band &b, const QString &nombre, const QString &texto, const QRectF &rect,
    const QFont &f, Align alineacion)
{
    auto *l = b.add<Label>();
    l->name = nombre;
    l->text = texto;
    l->font = f;
    l->rect = rect;
    l->autoSize = false;
    l->align = alineacion;
    return l;
}

void Regla(Band &b, double y)
{
    auto *regla = b.add<Shape>();
    regla->rect = QRectF(0, y, Ancho, 1);
    regla->fill = Qt::black;
}

QString TextoFecha()
{
    return QStringLiteral("Fecha : ")
        + FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace reportesarticulos
