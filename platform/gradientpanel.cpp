/*
 * Fills a widget with a top-to-bottom gradient. The setters store the colours and schedule a
 * repaint, which paintEvent() carries out at the current height.
 */
#include "platform/gradientpanel.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

GradientPanel::GradientPanel(QWidget *parent)
    : QWidget(parent)
{
    // Qt then skips erasing the background, so paintEvent() must keep covering the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::setStartColor(const QColor &c)
{
    m_start = c;
    update();
}

void GradientPanel::setEndColor(const QColor &c)
{
    m_end = c;
    update();
}

void GradientPanel::setColors(const QColor &start, const QColor &end)
{
    m_start = start;
    m_end = end;
    update();
}

void GradientPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_start);
    g.setColorAt(1, m_end);
    p.fillRect(rect(), g);
}

} // namespace platform
