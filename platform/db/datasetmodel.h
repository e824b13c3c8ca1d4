#pragma once
// A Qt item model over a dataset, so that grids show and edit the same rows that the code moves
// through. Columns are the dataset's visible fields; texts follow each field's display settings.

#include "platform/db/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace platform {

class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset = nullptr, QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    // Editable models write a changed cell through the dataset (edit, assign, post).
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    // The field shown in a column, -1 when none.
    int fieldIndex(int column) const { return m_columns.value(column, -1); }
    int columnOf(const QString &fieldName) const;
    // Rebuilds the columns after fields were shown or hidden.
    void refreshColumns();
    // The last error of an edit made through the model.
    QString lastErrorText() const { return m_lastError; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Sorts the buffered rows locally by the column's field.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Keeps a view's current row and the dataset's cursor together; a failure to leave the
    // current record (its post failed) is reported through errorOccurred().
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    // The dataset's cursor moved to this row (-1: none).
    void currentRowChanged(int row);
    // A change made through the model failed (the text is the dataset's error).
    void errorOccurred(const QString &message);

private:
    void rebuildColumns();

    QPointer<Dataset> m_dataset;
    QList<int> m_columns; // column -> field index
    bool m_editable = false;
    bool m_stale = false;
    QString m_lastError;
    QList<QMetaObject::Connection> m_links;
};

} // namespace platform
