/*
 * Translates a dataset's change signals into Qt model notifications and serves its visible fields
 * as table columns. setDataset() wires the signals, and each handler first asks whether the
 * dataset's controls are disabled. If so, it marks the model stale, and controlsEnabled later
 * triggers one full reset. Column numbers go through m_columns to field indexes, and rows are
 * zero-based while the dataset's record numbers start at 1. Cell edits and row changes move the
 * dataset's own cursor, and a DatabaseError thrown there becomes errorOccurred().
 */
#include "platform/db/datasetmodel.h"

namespace platform {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent)
{
    setDataset(dataset);
}

void DatasetModel::setDataset(Dataset *ds)
{
    beginResetModel();
    // The handlers work on m_dataset, not on the sender, so a link left to the former dataset
    // would report its changes as changes of the new one.
    for (const auto &c : std::as_const(m_links))
        disconnect(c);
    m_links.clear();
    m_dataset = ds;
    rebuildColumns();
    endResetModel();
    if (!ds)
        return;
    // While the dataset's controls are disabled, changes are only noted; one reset catches up.
    auto quiet = [this] {
        // True tells the handler to skip its notification. Each half of a begin/end pair asks
        // separately, so the disabled state must not change between the two signals, or the model
        // calls would be unbalanced.
        if (!m_dataset || !m_dataset->controlsDisabled())
            return false;
        m_stale = true;
        return true;
    };
    m_links << connect(ds, &Dataset::rowsAboutToBeReset, this, [this, quiet] {
        if (!quiet())
            beginResetModel();
    });
    m_links << connect(ds, &Dataset::rowsReset, this, [this, quiet] {
        if (quiet())
            return;
        // Done before endResetModel(), because views ask for the new column count as soon as the
        // reset ends.
        rebuildColumns();
        endResetModel();
    });
    m_links << connect(ds, &Dataset::rowAboutToBeInserted, this, [this, quiet](int row) {
        if (!quiet())
            beginInsertRows({}, row, row);
    });
    m_links << connect(ds, &Dataset::rowInserted, this, [this, quiet](int) {
        if (!quiet())
            endInsertRows();
    });
    m_links << connect(ds, &Dataset::rowAboutToBeRemoved, this, [this, quiet](int row) {
        if (!quiet())
            beginRemoveRows({}, row, row);
    });
    m_links << connect(ds, &Dataset::rowRemoved, this, [this, quiet](int) {
        if (!quiet())
            endRemoveRows();
    });
    m_links << connect(ds, &Dataset::rowChanged, this, [this, quiet](int row) {
        if (!quiet() && row >= 0 && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    // A scroll with controls disabled also sets m_stale, so a loop that only moves the cursor
    // still ends in a reset.
    m_links << connect(ds, &Dataset::afterScroll, this, [this, quiet] {
        if (!quiet())
            emit currentRowChanged(currentRow());
    });
    m_links << connect(ds, &Dataset::controlsEnabled, this, [this] {
        if (!m_stale)
            return;
        m_stale = false;
        beginResetModel();
        rebuildColumns();
        endResetModel();
        // Views drop their current index on a reset, so the cursor's row is announced again.
        emit currentRowChanged(currentRow());
    });
    // QPointer is already null when destroyed() arrives, so rowCount() gives 0 and only the
    // columns are left to clear.
    m_links << connect(ds, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        endResetModel();
    });
}

// Call it between beginResetModel() and endResetModel(), since it changes the column count. With
// fields 0, 1 and 2 and field 1 hidden, m_columns is {0, 2}, so column 1 shows field 2.
void DatasetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataset)
        return;
    for (int i = 0; i < m_dataset->fieldCount(); ++i)
        if (m_dataset->field(i).isVisible())
            m_columns << i;
}

void DatasetModel::refreshColumns()
{
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

int DatasetModel::columnOf(const QString &fieldName) const
{
    if (!m_dataset)
        return -1;
    const Field *f = m_dataset->findField(fieldName);
    // A field that exists but is hidden also gives -1, as indexOf() does not find it.
    return f ? int(m_columns.indexOf(f->index())) : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !index.isValid() || index.column() >= m_columns.size())
        return {};
    const int fi = m_columns[index.column()];
    const Field &f = m_dataset->field(fi);
    switch (role) {
    case Qt::DisplayRole:
        return f.displayText(m_dataset->valueAt(index.row(), fi));
    case Qt::EditRole:
        return m_dataset->valueAt(index.row(), fi);
    case Qt::TextAlignmentRole:
        return int(f.alignment());
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && m_dataset && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_dataset->field(m_columns[section]).displayLabel();
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
    }
    // Row headers count from 1, like the dataset's record numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    if (m_editable && m_dataset && index.isValid() && !m_dataset->isReadOnly()
        && !m_dataset->field(m_columns[index.column()]).isReadOnly())
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Asking flags() again holds direct callers to the same rules as a view, and also ensures that
    // m_dataset is not null below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_lastError.clear();
    Field &f = m_dataset->field(m_columns[index.column()]);
    try {
        // The edit applies to the current record, so the cursor must reach the row first: row 0 is
        // record 1.
        m_dataset->setRecNo(index.row() + 1);
        m_dataset->edit();
        f.setValue(value);
        m_dataset->post();
        return true;
    } catch (const DatabaseError &e) {
        // The record stays in editing so that the user can correct it.
        m_lastError = e.message();
        emit errorOccurred(m_lastError);
        return false;
    }
}

void DatasetModel::sort(int column, Qt::SortOrder order)
{
    if (!m_dataset || column < 0 || column >= m_columns.size())
        return;
    // Builds an index expression such as "name DESC" from the field's own name, not its display
    // label.
    const QString name = m_dataset->field(m_columns[column]).name();
    m_dataset->setIndexFieldNames(
        name + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
}

int DatasetModel::currentRow() const
{
    return m_dataset && m_dataset->recNo() > 0 ? m_dataset->recNo() - 1 : -1;
}

void DatasetModel::setCurrentRow(int row)
{
    // Ignoring the row that is already current ends the echo when a view answers
    // currentRowChanged() by calling back here.
    if (!m_dataset || row < 0 || row == currentRow())
        return;
    // Leaving a record posts its changes; a failure keeps the cursor where it was.
    try {
        m_dataset->setRecNo(row + 1);
    } catch (const DatabaseError &e) {
        m_lastError = e.message();
        emit errorOccurred(m_lastError);
        // The view may already have moved on, so the unchanged row is sent to bring it back.
        emit currentRowChanged(currentRow());
    }
}

} // namespace platform
