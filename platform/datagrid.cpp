/*
 * Shows a dataset in a table through a chain of models: the view reads a title proxy, which reads
 * the DatasetModel and replaces some header roles and computed texts on the way. The current row
 * goes both ways between dataset and view, with m_syncing stopping the echo. Column sums are added
 * up from the dataset's own values as exact decimals, not from the texts on screen, and a bar
 * placed in a margin under the viewport paints them. Nothing of a sum is cached, so repainting the
 * bar is enough to bring it up to date.
 */
#include "platform/datagrid.h"

#include "platform/db/displayformat.h"

#include <QFont>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPainter>
#include <QScrollBar>
#include <QSet>

namespace platform {

namespace {

// Titles styled per column on top of the dataset's model.
class TitleProxy : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Column titles take the styles set here; a style left unset falls through to the source
    // model, as do vertical headers and the title text itself.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            switch (role) {
            case Qt::TextAlignmentRole:
                if (alignment)
                    return int(alignment);
                break;
            case Qt::BackgroundRole:
                if (background.isValid())
                    return background;
                break;
            case Qt::ForegroundRole:
                if (text.isValid())
                    return text;
                break;
            // The font is answered here for every column title: the default font, bold or not,
            // without asking the source model.
            case Qt::FontRole: {
                QFont f;
                f.setBold(bold.contains(section));
                return f;
            }
            default:
                break;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Computed text answers for both display and editing, so an editor opens with the same
        // text the cell shows. Other roles, such as alignment, still come from the field.
        if (!computed.isEmpty() && index.isValid()
            && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            // The cast holds because the DataGrid constructor sets a DatasetModel as the source;
            // giving the proxy another kind of model would break it.
            const auto *m = static_cast<const DatasetModel *>(sourceModel());
            const int field = m->fieldIndex(index.column());
            if (field >= 0 && m->dataset()) {
                const auto it = computed.constFind(m->dataset()->field(field).name().toLower());
                if (it != computed.constEnd())
                    return (*it)(index.row());
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

    void titlesChanged()
    {
        // With no columns the last section would be -1, which is not a valid range to announce.
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    // The default values mean "not set": no alignment flags, invalid colours. The bold set holds
    // logical column numbers, so a title stays bold when the user drags its column elsewhere.
    Qt::Alignment alignment;
    QColor background;
    QColor text;
    QSet<int> bold;
    QHash<QString, std::function<QString(int)>> computed; // lower-case field name
};

// An exact decimal: value = mantissa / 10^scale.
struct Exact
{
    __int128 mantissa = 0;
    int scale = 0;
};

// Reads plain decimal text without going through floating point: "-12.50" gives the digits 1250,
// so mantissa -1250, and scale 5 - 2 - 1 = 2. On false, out is left as it was.
bool parseExact(const QString &text, Exact *out)
{
    if (!isDecimalText(text))
        return false;
    const bool negative = text.startsWith(u'-');
    const QString body = negative ? text.mid(1) : text;
    const qsizetype dot = body.indexOf(u'.');
    const QString digits = dot < 0 ? body : body.left(dot) + body.mid(dot + 1);
    // A signed 128-bit integer reaches about 1.7 × 10^38, so 36 digits always fit in the loop
    // below. Leading zeros and decimals count towards the limit.
    if (digits.size() > 36)
        return false;
    __int128 m = 0;
    for (const QChar c : digits)
        m = m * 10 + (c.unicode() - u'0');
    out->mantissa = negative ? -m : m;
    out->scale = dot < 0 ? 0 : int(body.size() - dot - 1);
    return true;
}

// Adds decimals without changing the value: 1250 at scale 2 becomes 12500 at scale 3. A scale
// already as large is left alone, so no digits are ever dropped.
void rescale(Exact &e, int scale)
{
    while (e.scale < scale) {
        e.mantissa *= 10;
        ++e.scale;
    }
}

QString exactText(const Exact &e)
{
    __int128 m = e.mantissa < 0 ? -e.mantissa : e.mantissa;
    QString digits;
    // Runs at least once, so that zero gives "0" and not an empty text.
    do {
        digits.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    // Pads until there is a digit before the point: mantissa 5 at scale 2 goes from "5" to "005",
    // and the point then makes it "0.05".
    while (digits.size() <= e.scale)
        digits.prepend(u'0');
    if (e.scale > 0)
        digits.insert(digits.size() - e.scale, u'.');
    return (e.mantissa < 0 ? QStringLiteral("-") : QString()) + digits;
}

// The row of column sums under the grid's rows.
class FooterBar : public QWidget
{
public:
    // A child of the grid, not of its viewport, so that it stays in place while the rows scroll.
    explicit FooterBar(DataGrid *grid)
        : QWidget(grid)
        , m_grid(grid)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        for (int col : m_grid->visibleColumns()) {
            const QString text = m_grid->footerText(col);
            if (text.isEmpty())
                continue;
            // Column positions are relative to the viewport. They serve here unchanged because
            // updateGeometries gives the bar the viewport's left edge and width.
            const QRect cell(
                m_grid->columnViewportPosition(col), 0, m_grid->columnWidth(col), height());
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    DataGrid *m_grid;
};

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    m_model = new DatasetModel(nullptr, this);
    m_proxy = new TitleProxy(this);
    m_proxy->setSourceModel(m_model);
    setModel(m_proxy);
    setSortingEnabled(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(m_model, &DatasetModel::currentRowChanged, this, &DataGrid::followDataset);
    // The selection model exists only once setModel has run, and another setModel would replace it
    // and lose this connection. While m_syncing is set the move came from the dataset, so it is
    // not sent back.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (m_syncing || !current.isValid())
                return;
            m_model->setCurrentRow(current.row());
        });
    // A reset makes the view forget its current cell. This is connected after the proxy and the
    // view, so they have already reset when the cell is put back on the dataset's row.
    connect(m_model, &QAbstractItemModel::modelReset, this,
        [this] { followDataset(m_model->currentRow()); });
    // The flag is already false; the call is for the selection behaviour, edit triggers and row
    // header that go with it.
    setEditable(false);

    m_footer = new FooterBar(this);
    m_footer->hide();
    auto refreshFooter = [this] {
        if (m_footerVisible)
            m_footer->update();
    };
    // Changes in the data, column widths, column order and horizontal scroll all alter what the
    // bar must paint, hence one connection for each.
    connect(m_proxy, &QAbstractItemModel::modelReset, m_footer, refreshFooter);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, m_footer, refreshFooter);
    connect(m_proxy, &QAbstractItemModel::dataChanged, m_footer, refreshFooter);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, m_footer, refreshFooter);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, m_footer, refreshFooter);
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_footer, refreshFooter);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, refreshFooter);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, refreshFooter);
}

DataGrid::~DataGrid() = default;

void DataGrid::setFooterVisible(bool visible)
{
    // Set before updateGeometries, which reads it to reserve the strip under the rows or give it
    // back.
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    updateGeometries();
    m_footer->update();
}

QString DataGrid::footerText(int column) const
{
    if (!m_footerVisible || !m_sums.contains(column))
        return {};
    return formatDecimalText(columnSum(column), m_sums.value(column));
}

void DataGrid::updateGeometries()
{
    // The base class sets the margins its headers need, so the footer's bottom margin has to be
    // put in after it.
    QTableView::updateGeometries();
    // The base class can call this while the constructor is still running, before the footer
    // exists. Changing the margins resizes the viewport, which can lead back here, and m_laying
    // stops that second pass.
    if (m_laying || !m_footer)
        return;
    m_laying = true;
    const int height = m_footerVisible ? horizontalHeader()->sizeHint().height() : 0;
    QMargins margins = viewportMargins();
    if (margins.bottom() != height) {
        margins.setBottom(height);
        setViewportMargins(margins);
    }
    if (m_footerVisible) {
        const QRect vp = viewport()->geometry();
        // The bar starts on the first pixel line below the viewport: one at top 24 and 200 high
        // has its bottom at 223, so the bar goes at 224.
        m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), height);
    }
    m_laying = false;
}

void DataGrid::setDataset(Dataset *dataset)
{
    m_model->setDataset(dataset);
    followDataset(m_model->currentRow());
}

Dataset *DataGrid::dataset() const
{
    return m_model->dataset();
}

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    m_model->setEditable(editable);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Each call returns the grid to single selection, so an owner that wants several rows must set
    // its mode afterwards.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(editable);
}

int DataGrid::fieldIndex(int column) const
{
    return m_model->fieldIndex(column);
}

QList<int> DataGrid::visibleColumns() const
{
    QList<int> out;
    const QHeaderView *h = horizontalHeader();
    // Walks the visual positions and turns each into its logical column: with the third of three
    // columns dragged to the front, the result is 2, 0, 1.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            out << logical;
    }
    return out;
}

void DataGrid::setComputedText(const QString &fieldName, std::function<QString(int row)> text)
{
    auto *p = static_cast<TitleProxy *>(m_proxy);
    if (text)
        p->computed.insert(fieldName.toLower(), std::move(text));
    else
        p->computed.remove(fieldName.toLower());
    // Announces the whole grid as changed, which spares finding the field's column. An empty grid
    // has no corner cells to name.
    if (p->rowCount() > 0 && p->columnCount() > 0)
        emit p->dataChanged(p->index(0, 0), p->index(p->rowCount() - 1, p->columnCount() - 1));
}

QString DataGrid::cellText(int row, int column) const
{
    return model()->data(model()->index(row, column), Qt::DisplayRole).toString();
}

QString DataGrid::columnTitle(int column) const
{
    return model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DataGrid::setTitleStyle(Qt::Alignment alignment, const QColor &background, const QColor &text)
{
    auto *p = static_cast<TitleProxy *>(m_proxy);
    p->alignment = alignment;
    p->background = background;
    p->text = text;
    p->titlesChanged();
}

void DataGrid::setTitleBold(int column, bool bold)
{
    auto *p = static_cast<TitleProxy *>(m_proxy);
    if (bold)
        p->bold.insert(column);
    else
        p->bold.remove(column);
    p->titlesChanged();
}

bool DataGrid::isTitleBold(int column) const
{
    return static_cast<TitleProxy *>(m_proxy)->bold.contains(column);
}

void DataGrid::setColumnSum(int column, const QString &mask)
{
    m_sums.insert(column, mask);
    m_footer->update();
}

void DataGrid::clearColumnSums()
{
    m_sums.clear();
    m_footer->update();
}

// Works on the field's values, so text set with setComputedText does not enter the sum. Without a
// dataset, a field or a registered sum the result is empty; with no rows it is "0".
QString DataGrid::columnSum(int column) const
{
    const Dataset *ds = dataset();
    const int fi = fieldIndex(column);
    if (!m_sums.contains(column) || !ds || fi < 0)
        return {};
    Exact total;
    for (int r = 0; r < ds->recordCount(); ++r) {
        const QVariant v = ds->valueAt(r, fi);
        if (v.isNull())
            continue;
        // Floating-point values go through their shortest decimal text, so that 0.1 is added as
        // one tenth and not as its binary approximation.
        const QString text = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
            ? shortestDecimalText(v.toDouble())
            : v.toString().trimmed();
        Exact e;
        if (!parseExact(text, &e))
            continue;
        // Both sides are brought to the larger scale before adding: 1.5 and 2.25 become 150 and
        // 225 at scale 2, which add to 375, "3.75".
        const int scale = std::max(total.scale, e.scale);
        rescale(total, scale);
        rescale(e, scale);
        total.mantissa += e.mantissa;
    }
    return exactText(total);
}

QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    // A null event means that code, not the user, moved the current cell. In single selection the
    // base class still answers, so the highlighted row follows the cursor.
    if (!event && selectionMode() != QAbstractItemView::SingleSelection)
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}

void DataGrid::followDataset(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    // Keeps the user's column while the row changes, starting at 0 when there was no current cell.
    // The column is limited below, as a new dataset may have fewer: column 7 of a grid now with 5
    // becomes 4.
    const int col = std::max(currentIndex().column(), 0);
    if (row < 0 || m_proxy->columnCount() == 0)
        selectionModel()->clearCurrentIndex();
    else
        setCurrentIndex(m_proxy->index(row, std::min(col, m_proxy->columnCount() - 1)));
    m_syncing = false;
}

} // namespace platform
