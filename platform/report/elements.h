#pragma once
// What a band of a report shows: labels, pictures, rectangles and Interleaved 2 of 5 bar codes.
// Geometry is in report pixels (96 per inch at 100 % zoom), relative to the band's top left.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace platform::report {

enum class Align { Left, Right, Center };

// Painting order within a band: lower layers first.
enum class Layer { Back = 0, Picture = 1, Normal = 2, Front = 3 };

class Element
{
public:
    virtual ~Element() = default;
    QString name;
    QRectF rect;
    Layer layer = Layer::Normal;
    bool visible = true;
    // `painter` works in report pixels; fonts are given in points for the device the painter
    // draws on.
    virtual void paint(QPainter &painter) const = 0;
};

class Label final : public Element
{
public:
    QString text;
    QFont font; // point size as the document gives it
    QColor color = Qt::black;
    Align align = Align::Left;
    // The label is as wide as its text, its left edge fixed; otherwise the text is placed in
    // `rect` by `align`.
    bool autoSize = true;
    QColor background; // invalid: transparent
    // Free tags for the report's own handlers (a variable name, a row number).
    QString keyword;
    int context = 0;

    void paint(QPainter &painter) const override;
};

class Picture final : public Element
{
public:
    QImage image;
    bool stretch = true; // fill the rect; otherwise keep the picture's size
    bool center = true;
    void paint(QPainter &painter) const override;
};

class Shape final : public Element
{
public:
    double penWidth = 1;
    QColor pen = Qt::black;
    QColor fill = Qt::white; // invalid: not filled
    void paint(QPainter &painter) const override;
};

// Interleaved 2 of 5 bars of an even count of digits, filling the rect (quiet zones are the
// caller's). Wide elements are three times the narrow ones.
class Interleaved2of5 final : public Element
{
public:
    QString digits;
    QColor color = Qt::black;
    void paint(QPainter &painter) const override;
    // Narrow-module widths of the whole symbol; 0 when the digits cannot be drawn.
    static int modules(const QString &digits);
};

// A font that draws at `pointSize` on the device of `painter` while the painter is scaled to
// report pixels.
QFont fontForPainter(const QFont &font, const QPainter &painter);

} // namespace platform::report
