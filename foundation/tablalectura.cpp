/*
 * Builds an empty table widget, set up for picking rows, that belongs to its parent.
 */
#include "foundation/tablalectura.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget *CrearTablaLectura(QWidget *padre, const char *nombre, const QStringList &titulos,
    QAbstractItemView::SelectionMode modo)
{
    auto *g = new QTableWidget(0, int(titulos.size()), padre);
    if (nombre)
        g->setObjectName(QLatin1String(nombre));
    g->setHorizontalHeaderLabels(titulos);
    // This stops editing by the user only; the form's code can still fill and change cells.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(modo);
    g->verticalHeader()->hide();
    return g;
}
