/*
 * Paints the elements of a band with a painter that the caller has already scaled to report
 * pixels. Labels pass their font through fontForPainter first, so that text follows the same scale
 * as the rectangles. The bar code takes its symbol width from modules(), which doubles as the
 * check of the digits, and then lays its bars and spaces from left to right across the rect.
 */
#include "platform/report/elements.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace platform::report {

QFont fontForPainter(const QFont &font, const QPainter &painter)
{
    // The painter is scaled from report pixels (96 dpi) to device pixels: a point size taken at
    // the device's resolution would be scaled twice.
    QFont f = font;
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // A font set in pixels reports -1 as its point size and is drawn at 10 points.
    const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    // At 600 dpi a 10 point font becomes 1.6 points, and the painter's scale of 600 / 96 = 6.25
    // brings it back to 10.
    f.setPointSizeF(pt * 96.0 / dpi);
    return f;
}

void Label::paint(QPainter &painter) const
{
    if (text.isEmpty())
        return;
    const QFont f = fontForPainter(font, painter);
    painter.setFont(f);
    // Measured with the reduced font on the same device, so widths and ascent come out in report
    // pixels.
    const QFontMetricsF fm(f, painter.device());
    QRectF box = rect;
    if (autoSize)
        box.setWidth(fm.horizontalAdvance(text));
    if (background.isValid())
        painter.fillRect(box, background);
    painter.setPen(color);
    if (autoSize) {
        // This overload takes the baseline, not the top, hence the added ascent.
        painter.drawText(QPointF(box.left(), box.top() + fm.ascent()), text);
        return;
    }
    const Qt::Alignment h = align == Align::Right ? Qt::AlignRight
        : align == Align::Center                  ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
    painter.drawText(box, int(h | Qt::AlignTop | Qt::TextSingleLine), text);
}

void Picture::paint(QPainter &painter) const
{
    if (image.isNull())
        return;
    if (stretch) {
        painter.drawImage(rect, image);
        return;
    }
    QRectF target(QPointF(), QSizeF(image.size()));
    if (center)
        target.moveCenter(rect.center());
    else
        target.moveTopLeft(rect.topLeft());
    painter.drawImage(target, image);
}

void Shape::paint(QPainter &painter) const
{
    painter.save();
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    // Qt draws a pen of width 0 as a one-pixel line, so no outline has to be asked for with NoPen.
    if (penWidth > 0) {
        QPen p(pen);
        p.setWidthF(penWidth);
        p.setJoinStyle(Qt::MiterJoin);
        painter.setPen(p);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.drawRect(rect);
    painter.restore();
}

namespace {

// Narrow (n) and wide (w) widths of the five elements of each digit.
const char *const kPatterns[10]
    = { "nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn" };
constexpr int kWide = 3;

// Digits are drawn in pairs, so an odd count is refused, and the range check keeps every index
// into kPatterns within 0 to 9.
bool drawable(const QString &digits)
{
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return false;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

int Interleaved2of5::modules(const QString &digits)
{
    if (!drawable(digits))
        return 0;
    // start 4 narrow, each pair 2 x (3 narrow + 2 wide), stop wide + 2 narrow
    return 4 + int(digits.size() / 2) * 2 * (3 + 2 * kWide) + (kWide + 2);
}

void Interleaved2of5::paint(QPainter &painter) const
{
    const int total = modules(digits);
    if (total == 0)
        return;
    const double unit = rect.width() / total;
    double x = rect.left();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    auto element = [&](int width, bool bar) {
        if (bar)
            painter.drawRect(QRectF(x, rect.top(), width * unit, rect.height()));
        x += width * unit;
    };
    for (int i = 0; i < 4; ++i)
        element(1, i % 2 == 0);
    // The first digit of a pair gives the bars and the second the spaces between them: "12" starts
    // with a wide bar, a narrow space, a narrow bar and a wide space.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        const char *bars = kPatterns[digits.at(i).digitValue()];
        const char *spaces = kPatterns[digits.at(i + 1).digitValue()];
        for (int k = 0; k < 5; ++k) {
            element(bars[k] == 'w' ? kWide : 1, true);
            element(spaces[k] == 'w' ? kWide : 1, false);
        }
    }
    element(kWide, true);
    element(1, false);
    element(1, true);
    painter.restore();
}

} // namespace platform::report
