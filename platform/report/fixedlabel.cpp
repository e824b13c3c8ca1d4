/*
 * Fills in a label obtained from the band, turning autoSize off so that align takes effect inside
 * the rect.
 */
#include "platform/report/fixedlabel.h"

namespace platform::report {

Label *addFixedLabel(Band &band, const QString &name, const QString &text, const QRectF &rect,
    const QFont &font, Align align)
{
    auto *l = band.add<Label>();
    l->name = name;
    l->text = text;
    l->font = font;
    l->rect = rect;
    l->autoSize = false;
    l->align = align;
    return l;
}

} // namespace platform::report
