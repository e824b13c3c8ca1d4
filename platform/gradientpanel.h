#pragma once
// A panel painted with a vertical gradient from a start colour to an end colour: the background
// of the program's small dialogs and headers.

#include <QColor>
#include <QWidget>

namespace platform {

class GradientPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor)
public:
    explicit GradientPanel(QWidget *parent = nullptr);

    QColor startColor() const { return m_start; }
    QColor endColor() const { return m_end; }
    void setStartColor(const QColor &c);
    void setEndColor(const QColor &c);
    void setColors(const QColor &start, const QColor &end);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_start = Qt::white;
    QColor m_end = Qt::lightGray;
};

} // namespace platform
