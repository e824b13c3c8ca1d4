/*
 * Lays a centred label over a grid's viewport and shows it while the grid has no visible row. The
 * first call creates the label and stores it in a dynamic property of the grid, where later calls
 * and refreshes find it.
 */
#include "platform/gridemptytext.h"

#include "platform/datagrid.h"

#include <QLabel>
#include <QVBoxLayout>

namespace platform {

namespace {

const char *const kProperty = "gridEmptyText";

QLabel *emptyTextOf(DataGrid *grid)
{
    // An unset property yields a null pointer, which the callers take as no label yet.
    return qobject_cast<QLabel *>(grid->property(kProperty).value<QObject *>());
}

} // namespace

QLabel *setGridEmptyText(DataGrid *grid, const QString &text)
{
    QLabel *label = emptyTextOf(grid);
    if (!label) {
        label = new QLabel(grid->viewport());
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->setProperty(kProperty, QVariant::fromValue<QObject *>(label));
        // The viewport's layout keeps the text over the whole list as it is resized.
        auto *layout = new QVBoxLayout(grid->viewport());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        // The grid must already have its model, since the signals are connected to this object.
        // The label is the context, so the connections end with it.
        QAbstractItemModel *shown = grid->model();
        const auto refresh = [grid] { refreshGridEmptyText(grid); };
        QObject::connect(shown, &QAbstractItemModel::modelReset, label, refresh);
        QObject::connect(shown, &QAbstractItemModel::layoutChanged, label, refresh);
        QObject::connect(shown, &QAbstractItemModel::rowsInserted, label, refresh);
        QObject::connect(shown, &QAbstractItemModel::rowsRemoved, label, refresh);
    }
    label->setText(text);
    refreshGridEmptyText(grid);
    return label;
}

void refreshGridEmptyText(DataGrid *grid)
{
    QLabel *label = emptyTextOf(grid);
    if (!label)
        return;
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    bool none = true;
    // Stops at the first visible row. With no rows the loop does not run and none stays true.
    for (int row = 0; none && row < rows; ++row)
        none = grid->isRowHidden(row);
    label->setVisible(none && !label->text().isEmpty());
}

} // namespace platform
