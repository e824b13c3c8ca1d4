/*
 * Gives form windows rounded corners by setting a widget mask. An application-wide event filter
 * passes widgets to AplicarMarcoRedondeado on show, resize, state and activation events, and that
 * decides between no mask and the region RegionRedondeada computes from the current size. Only the
 * pointer to the installed filter is kept between calls.
 */
#include "foundation/marcosredondeados.h"

#include <QApplication>
#include <QEvent>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kEsquina = 9;

// isWindow() also holds for popups, tooltips, tool windows and splash screens, so the exact window
// type is tested as well.
bool esFormulario(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType tipo = w->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog;
}

class TFiltroMarcos : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        switch (ev->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (obj->isWidgetType())
                AplicarMarcoRedondeado(static_cast<QWidget *>(obj));
            break;
        default:
            break;
        }
        // False lets the event go on to its receiver; true would swallow shows and resizes all
        // over the program.
        return false;
    }
};

} // namespace

QRegion RegionRedondeada(const QSize &tamanio)
{
    // The whole form with 9 x 9 corner ellipses, the same on the four corners (the rounded
    // rectangle of the window system's regions, whose right and bottom edges are exclusive, taken
    // to width + 1 and height + 1): a pixel is inside when its centre is.
    const int w = tamanio.width(), h = tamanio.height();
    const double r = kEsquina / 2.0;
    QRegion region;
    int y = 0;
    // Gives the pixels cut from each end of row yy. With h = 20, row 0 has dy = 4 and s = 2.06, so
    // ceil(1.94) = 2; row 1 gives 1 and row 2 already 0.
    auto fila = [&](int yy) {
        const double centro = yy + 0.5;
        double dy = 0;
        if (centro < r)
            dy = r - centro;
        else if (centro > h - r)
            dy = centro - (h - r);
        if (dy <= 0)
            return 0;
        const double s = std::sqrt(std::max(0.0, r * r - dy * dy));
        return std::max(0, int(std::ceil(r - s - 0.5)));
    };
    while (y < h) {
        const int margen = fila(y);
        if (margen == 0) {
            // The straight middle in one rectangle.
            int hasta = y;
            while (hasta < h && fila(hasta) == 0)
                ++hasta;
            region += QRect(0, y, w, hasta - y);
            y = hasta;
            continue;
        }
        if (w - 2 * margen > 0)
            region += QRect(margen, y, w - 2 * margen, 1);
        ++y;
    }
    return region;
}

void AplicarMarcoRedondeado(QWidget *w)
{
    if (!w || !esFormulario(w))
        return;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        if (!w->mask().isEmpty())
            w->clearMask();
        return;
    }
    if (w->width() <= 0 || w->height() <= 0) {
        w->clearMask();
        return;
    }
    const QRegion r = RegionRedondeada(w->size());
    // Setting an equal mask again would only cost window system work on each activation.
    if (w->mask() != r)
        w->setMask(r);
}

void InstalarMarcosRedondeados()
{
    static TFiltroMarcos *filtro = nullptr;
    // Without an application nothing is recorded, so a later call can still install the filter.
    if (filtro || !qApp)
        return;
    filtro = new TFiltroMarcos(qApp);
    qApp->installEventFilter(filtro);
}
