#pragma once
// A grid over a dataset: a QTableView bound to a DatasetModel, whose current row follows the
// dataset's cursor and moves it, with per-column title styles (bold, colours) and column sums.
// What a click on a title does is left to the owner (titleClicked); the grid does not sort by
// itself.

#include "platform/db/datasetmodel.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <functional>

class QIdentityProxyModel;

namespace platform {

class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // Shows the dataset (nullptr: nothing). The grid owns the model it builds for it.
    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    DatasetModel *datasetModel() const { return m_model; }

    // Editable grids write changed cells through the dataset and show the row indicator;
    // read-only grids select whole rows.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // The field shown in a column (-1 when none) and the columns in the order the user sees.
    int fieldIndex(int column) const;
    QList<int> visibleColumns() const;
    QString columnTitle(int column) const;

    // A column whose text is computed from its row (0-based) instead of the field's value, for
    // values the SELECT cannot give; empty function: the field's own value again.
    void setComputedText(const QString &fieldName, std::function<QString(int row)> text);
    // The text a cell shows (computed or the field's).
    QString cellText(int row, int column) const;

    // Titles.
    void setTitleStyle(Qt::Alignment alignment, const QColor &background, const QColor &text);
    void setTitleBold(int column, bool bold);
    bool isTitleBold(int column) const;

    // Column sums (the footer of the grid): a sum of the column shown with a display mask.
    void setColumnSum(int column, const QString &mask);
    void clearColumnSums();
    bool hasColumnSum(int column) const { return m_sums.contains(column); }
    QString columnSumMask(int column) const { return m_sums.value(column); }
    // The sum of a column over every row, as exact decimal text; empty without a sum.
    QString columnSum(int column) const;
    // The footer under the rows shows each column's sum with its mask.
    void setFooterVisible(bool visible);
    bool isFooterVisible() const { return m_footerVisible; }
    QString footerText(int column) const;
    QWidget *footer() const { return m_footer; }

signals:
    void titleClicked(int column);

protected:
    void updateGeometries() override;
    // In multi-row modes, following the dataset's cursor moves the current row only: a selection
    // of several rows belongs to the user.
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex &index, const QEvent *event) const override;

private:
    void followDataset(int row);

    DatasetModel *m_model = nullptr;
    QIdentityProxyModel *m_proxy = nullptr;
    bool m_editable = false;
    bool m_syncing = false;
    QHash<int, QString> m_sums;
    bool m_footerVisible = false;
    QWidget *m_footer = nullptr;
    bool m_laying = false;
};

} // namespace platform
