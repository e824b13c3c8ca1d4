/*
 * Gives registered grids a common look and title-click sorting, and writes grids or queries to a
 * spreadsheet. Registration puts a companion object in a slot table, swaps the grid's delegate for
 * one that paints through the companion, and connects the title, destruction and query-open
 * signals; what is needed to undo this sits in a second table at the same index. Unregistering, or
 * registering the same grid again, runs LiberarSlot on that state. The exports do not need a
 * registered grid: both describe their columns in one list and pass it to Exportar.
 */
#include "foundation/kzdbgrids.h"

#include "foundation/mensajes.h"
#include "platform/db/field.h"
#include "platform/xlsxexport.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <memory>
#include <utility>

using platform::DataGrid;
using platform::Dataset;
using platform::Field;
using platform::FieldKind;

namespace {

// Owns the companions; a null entry is a free slot. Indexes here run from 0, while the slot
// numbers given to callers run from 1.
std::array<std::unique_ptr<TKzDBGrids>, KzDBGridsMaximo> g_slots;
QColor g_colorSeleccion;

const QString kTituloDialogo = QStringLiteral("Guardar Consulta como Planilla MsExcel");
const QString kFiltroDialogo = QStringLiteral("Planillas MsExcel (*.xlsx)");

// Paints every cell of a registered grid through its companion.
class TKzDBGridsDelegate : public QStyledItemDelegate
{
public:
    TKzDBGridsDelegate(TKzDBGrids *companion, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_companion(companion)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (m_companion)
            m_companion->OnDrawColumnCellDefault(painter, opt, index);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    // The delegate is a child of the grid and can outlive the companion, so the pointer is
    // guarded; once it is null, painting falls back to the standard delegate.
    QPointer<TKzDBGrids> m_companion;
};

// What the registration changes on a grid, to be given back when it is unregistered.
struct TEstadoPrevio
{
    QPointer<QAbstractItemDelegate> delegado;
    QMetaObject::Connection titulos;
    QMetaObject::Connection destruida;
    QMetaObject::Connection apertura;
};

// Runs parallel to g_slots: entry i belongs to the companion in slot i, and both must be cleared
// together.
std::array<TEstadoPrevio, KzDBGridsMaximo> g_previos;

// Totals by the field's type: whole numbers without decimals, reals with two.
QString MascaraTotal(const Field &f)
{
    // An empty mask means that the column gets no total; AgregarTotalColumna and Exportar both
    // rely on that.
    switch (f.kind()) {
    case FieldKind::Integer:
    case FieldKind::LargeInt:
        return QStringLiteral(",0");
    case FieldKind::Float:
    case FieldKind::Decimal:
        return QStringLiteral("#,##0.00");
    default:
        return {};
    }
}

// Display settings that every registered grid gives its query's fields.
void FormatearCampos(Dataset *q)
{
    if (!q)
        return;
    // These formats belong to the field, not to the grid, so Exportar also finds them through
    // displayFormat when it writes the same query.
    for (int i = 0; i < q->fieldCount(); ++i) {
        Field &f = q->field(i);
        switch (f.kind()) {
        case FieldKind::Float:
        case FieldKind::Decimal:
            f.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            f.setDisplayFormat(QStringLiteral("0.00"));
            break;
        case FieldKind::Date:
            f.setAlignment(Qt::AlignCenter);
            f.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
            break;
        case FieldKind::Boolean:
            f.setAlignment(Qt::AlignCenter);
            f.setDisplayValues(QStringLiteral("Sí"), QString());
            break;
        default:
            break;
        }
    }
}

void LlenarOrden(TKzDBGrids &c)
{
    const DataGrid *g = c.DBGrid;
    const Dataset *ds = g ? g->dataset() : nullptr;
    const int columnas = g && g->model() ? g->model()->columnCount() : 0;
    for (int col = 0; col < KzDBGridsMaxOrden; ++col) {
        // Entry col describes grid column col. Columns without a field, or past the last one, get
        // an empty name, which OnTitleClick passes over.
        const int fi = col < columnas && ds ? g->fieldIndex(col) : -1;
        const QString campo = fi >= 0 ? ds->field(fi).name() : QString();
        // Names beyond the entry's length do not take part in sorting.
        const QString nombre = campo.size() <= KzDBGridsLargoCampo ? campo : QString();
        // An entry whose name has not changed is left alone, so its sort direction survives a
        // reopening of the query.
        if (c.FOrder[size_t(col)].Campo != nombre)
            c.FOrder[size_t(col)] = { nombre, false };
    }
}

void LiberarSlot(int i)
{
    // The companion is taken out of the table first, so the slot is already free while the grid is
    // being restored; the object itself dies when this function returns.
    std::unique_ptr<TKzDBGrids> c = std::move(g_slots[size_t(i)]);
    TEstadoPrevio previo = g_previos[size_t(i)];
    g_previos[size_t(i)] = {};
    QObject::disconnect(previo.titulos);
    // This connection has no receiver object that would end it, and its lambda holds the raw
    // companion pointer, so it has to be cut by hand.
    QObject::disconnect(previo.destruida);
    QObject::disconnect(previo.apertura);
    // Covers an empty slot as well as a grid that has already been destroyed, where there is
    // nothing to restore.
    if (!c || !c->DBGrid)
        return;
    DataGrid *g = c->DBGrid;
    QAbstractItemDelegate *nuestro = g->itemDelegate();
    // The earlier delegate may have been deleted in the meantime; the grid then gets a fresh
    // standard one.
    g->setItemDelegate(previo.delegado ? previo.delegado.data() : new QStyledItemDelegate(g));
    // The view does not own its delegate, so ours would stay alive as a child of the grid.
    // Deletion waits for the event loop.
    if (nuestro && nuestro != previo.delegado.data())
        nuestro->deleteLater();
}

struct TColumnaExportada
{
    int campo = -1;
    QString titulo;
    QString mascaraTotal; // empty: no total
};

bool Exportar(Dataset *ds, const QList<TColumnaExportada> &columnas, const QString &archivo)
{
    platform::XlsxSheet hoja;
    hoja.name = QStringLiteral("Consulta");
    hoja.rowCount = ds->recordCount();
    for (const TColumnaExportada &c : columnas) {
        const Field &f = ds->field(c.campo);
        platform::XlsxColumn x;
        x.title = c.titulo;
        // The field's own mask, else the kind's default.
        const auto formato = [&f](const QString &porDefecto) {
            // The mask set on the field wins over the default. A float with scale 3 would get
            // "0.000", but "0.00" once a registered grid has formatted its field.
            return f.displayFormat().isEmpty() ? porDefecto
                                               : platform::excelFormatFromMask(f.displayFormat());
        };
        switch (f.kind()) {
        case FieldKind::Integer:
        case FieldKind::LargeInt:
            x.kind = platform::XlsxKind::Number;
            x.numberFormat = formato(QStringLiteral("0"));
            break;
        case FieldKind::Float:
        case FieldKind::Decimal:
            x.kind = platform::XlsxKind::Number;
            x.numberFormat = formato(
                f.scale() > 0 ? QStringLiteral("0.") + QString(f.scale(), u'0') : QString());
            break;
        case FieldKind::Date:
            x.kind = platform::XlsxKind::Date;
            // Dates ignore the field's mask and always use this format.
            x.numberFormat = QStringLiteral("dd/mm/yyyy");
            break;
        case FieldKind::Boolean:
            x.kind = platform::XlsxKind::Boolean;
            break;
        case FieldKind::DateTime:
            x.kind = platform::XlsxKind::DateTime;
            x.numberFormat = formato(QStringLiteral("dd/mm/yyyy hh:mm:ss"));
            break;
        default:
            x.kind = platform::XlsxKind::Text;
            break;
        }
        if (!c.mascaraTotal.isEmpty()) {
            x.total = true;
            x.totalFormat = platform::excelFormatFromMask(c.mascaraTotal);
        }
        hoja.columns << x;
    }
    // The callback refers to ds and columnas without copying them, so hoja must not outlive this
    // call. Time fields fall under the default Text kind above, which is why their values are
    // turned into text here.
    hoja.value = [ds, &columnas](int fila, int col) -> QVariant {
        const int fi = columnas[col].campo;
        const QVariant v = ds->valueAt(fila, fi);
        const Field &f = ds->field(fi);
        // Times read as the grid shows them.
        if (!v.isNull() && f.kind() == FieldKind::Time)
            return f.displayText(v);
        return v;
    };
    QString error;
    if (!platform::writeXlsx(archivo, hoja, &error)) {
        MsjError(error);
        return false;
    }
    return true;
}

} // namespace

QString PedirArchivoExcel(const QString &propuesto)
{
    QString archivo
        = MsjGuardarArchivo(kTituloDialogo, kFiltroDialogo, propuesto, QStringLiteral("xlsx"))
              .trimmed();
    if (archivo.isEmpty())
        return {};
    // The file is a workbook of today's format: its name says so.
    const QFileInfo fi(archivo);
    const QString ext = fi.suffix().toLower();
    // "ventas.xls" loses its last three characters and becomes "ventas.xlsx". Another suffix is
    // kept and extended: "informe.v2" becomes "informe.v2.xlsx".
    if (ext == QStringLiteral("xls"))
        archivo = archivo.chopped(3) + QStringLiteral("xlsx");
    else if (ext != QStringLiteral("xlsx"))
        archivo += QStringLiteral(".xlsx");
    return archivo;
}

// ---- Companion --------------------------------------------------------------------------------

TKzDBGrids::TKzDBGrids(QObject *parent)
    : QObject(parent)
{ }

void TKzDBGrids::OnTitleClick(int column)
{
    DataGrid *g = DBGrid;
    // A grid registered without a query sorts whatever dataset it shows at the moment of the
    // click.
    Dataset *q = Query ? Query.data() : (g ? g->dataset() : nullptr);
    if (!g || !q || !q->isActive() || column < 0)
        return;
    const int fi = g->fieldIndex(column);
    if (fi < 0)
        return;
    const QString campo = q->field(fi).name();
    TOrden *entrada = nullptr;
    // The entry is found by field name rather than by column position.
    for (TOrden &o : FOrder)
        if (!o.Campo.isEmpty() && o.Campo.compare(campo, Qt::CaseInsensitive) == 0) {
            entrada = &o;
            break;
        }
    if (!entrada)
        return; // columns beyond the registered entries do not sort

    // Just one title is bold at a time, so the previous sort column is reset before the new one is
    // marked.
    if (m_ultimaColumna >= 0 && m_ultimaColumna != column)
        g->setTitleBold(m_ultimaColumna, false);
    g->setTitleBold(column, true);
    m_ultimaColumna = column;
    // The rows already fetched are reordered; the query does not run again.
    if (entrada->Ascendente) {
        // Ascendente records the last direction used for this column and starts false, so the
        // first click sorts ASC and the second DESC. Each column keeps its own flag: after sorting
        // by A and then by B, a click on A gives DESC.
        q->setIndexFieldNames(entrada->Campo + QStringLiteral(" DESC"));
        entrada->Ascendente = false;
    } else {
        q->setIndexFieldNames(entrada->Campo + QStringLiteral(" ASC"));
        entrada->Ascendente = true;
    }
}

void TKzDBGrids::OnDrawColumnCellDefault(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    QStyleOptionViewItem opt = option;
    // Model rows start at 0, so the first row is record 1 and gets the odd colour. The brush set
    // here replaces any background that the model supplied.
    const int registro = index.row() + 1;
    opt.backgroundBrush
        = (registro % 2 == 1) ? QBrush(KzDBGridsColorFilaImpar) : opt.palette.brush(QPalette::Base);
    if (opt.state & QStyle::State_Selected) {
        const QColor tema = ColorSeleccionGrillas();
        if (tema.isValid()) {
            // Set for both groups so that the selection keeps its colour when the grid loses the
            // focus.
            opt.palette.setColor(QPalette::Active, QPalette::Highlight, tema);
            opt.palette.setColor(QPalette::Inactive, QPalette::Highlight, tema);
        }
        opt.palette.setColor(
            QPalette::HighlightedText, option.palette.color(QPalette::HighlightedText));
    }
    const QWidget *w = opt.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

// ---- Slot table -------------------------------------------------------------------------------

bool RegistrarDBGrid(DataGrid *grid, bool editable, Dataset *query)
{
    if (!grid)
        return false;
    // BuscarDBGrid counts from 1 and gives 0 for an unknown grid, so after the subtraction -1
    // means "not registered yet".
    int slot = BuscarDBGrid(grid) - 1;
    if (slot >= 0)
        LiberarSlot(slot); // registered again: starts over in the same slot
    else
        for (int i = 0; i < KzDBGridsMaximo; ++i)
            if (!g_slots[size_t(i)]) {
                slot = i;
                break;
            }
    if (slot < 0) {
        MsjError(QStringLiteral("Superada la cantidad de Grillas en memoria."));
        return false;
    }

    auto companion = std::make_unique<TKzDBGrids>();
    TKzDBGrids *c = companion.get();
    c->DBGrid = grid;
    c->Query = query;
    // Without a query the grid keeps the dataset it has, and the field formatting and reopening
    // hook further down are skipped.
    if (query && grid->dataset() != query)
        grid->setDataset(query);

    grid->setEditable(editable);
    grid->setShowGrid(true);
    grid->setTabKeyNavigation(true);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, Qt::white);
    grid->setPalette(pal);
    grid->setTitleStyle(Qt::AlignCenter, grid->palette().color(QPalette::Button), Qt::black);

    TEstadoPrevio &previo = g_previos[size_t(slot)];
    // Must be read before the next statement replaces the delegate, or LiberarSlot could not give
    // the old one back.
    previo.delegado = grid->itemDelegate();
    grid->setItemDelegate(new TKzDBGridsDelegate(c, grid));
    previo.titulos = QObject::connect(grid, &DataGrid::titleClicked, c, &TKzDBGrids::OnTitleClick);
    // A grid freed without being unregistered gives its slot back.
    previo.destruida = QObject::connect(grid, &QObject::destroyed, [c] {
        // The slot is searched by companion, not by grid: when destroyed is emitted, the guarded
        // DBGrid pointer is already null and BuscarDBGrid would find nothing.
        for (int i = 0; i < KzDBGridsMaximo; ++i)
            if (g_slots[size_t(i)].get() == c) {
                QObject::disconnect(g_previos[size_t(i)].apertura);
                g_previos[size_t(i)] = {};
                g_slots[size_t(i)].reset();
            }
    });
    if (query) {
        FormatearCampos(query);
        // Runs after each later opening of the query, because its fields may then differ from
        // those formatted now.
        previo.apertura = QObject::connect(query, &Dataset::afterOpen, c, [c] {
            FormatearCampos(c->Query);
            LlenarOrden(*c);
        });
    }
    LlenarOrden(*c);
    // Moving the unique_ptr leaves the object where it is, so the pointer c held by the delegate
    // and the lambdas stays valid.
    g_slots[size_t(slot)] = std::move(companion);
    return true;
}

void DesregistrarDBGrid(DataGrid *grid)
{
    const int slot = BuscarDBGrid(grid);
    if (slot > 0)
        LiberarSlot(slot - 1);
}

int BuscarDBGrid(const DataGrid *grid)
{
    // Needed because a companion whose grid is gone holds a null DBGrid, which a null argument
    // would otherwise match.
    if (!grid)
        return 0;
    for (int i = 0; i < KzDBGridsMaximo; ++i)
        if (g_slots[size_t(i)] && g_slots[size_t(i)]->DBGrid.data() == grid)
            return i + 1;
    return 0;
}

void LiberarDBGrids()
{
    for (int i = 0; i < KzDBGridsMaximo; ++i)
        LiberarSlot(i);
}

TKzDBGrids *KzDBGrid(int slot)
{
    if (slot < 1 || slot > KzDBGridsMaximo)
        return nullptr;
    return g_slots[size_t(slot - 1)].get();
}

QColor FijarColorSeleccionGrillas(const QColor &color)
{
    // Nothing is repainted here; the grids read the colour each time they draw a selected cell.
    return std::exchange(g_colorSeleccion, color);
}

QColor ColorSeleccionGrillas()
{
    return g_colorSeleccion;
}

// ---- Spreadsheet export -----------------------------------------------------------------------

void AgregarTotalColumna(DataGrid *grid, int column, const QString &formato)
{
    if (!grid || column < 0 || formato.isEmpty())
        return;
    grid->setColumnSum(column, formato);
    grid->setFooterVisible(true);
}

void AgregarTotalesVista(DataGrid *grid)
{
    if (!grid)
        return;
    // Old sums are removed first, so repeated calls start afresh and the footer stays hidden when
    // no column qualifies.
    grid->clearColumnSums();
    grid->setFooterVisible(false);
    const Dataset *ds = grid->dataset();
    if (!ds || !grid->model())
        return;
    for (int col = 1; col < grid->model()->columnCount(); ++col) {
        const int fi = grid->fieldIndex(col);
        if (fi >= 0)
            AgregarTotalColumna(grid, col, MascaraTotal(ds->field(fi)));
    }
}

bool GuardarGrillaExcel(DataGrid *grid, bool totales, const QString &archivo)
{
    Dataset *ds = grid ? grid->dataset() : nullptr;
    if (!ds || !ds->isActive())
        return false;
    // Without totales the grid is left as it is, so sums it already has are still exported through
    // hasColumnSum below.
    if (totales)
        AgregarTotalesVista(grid);
    QList<TColumnaExportada> columnas;
    for (int col : grid->visibleColumns()) {
        // Columns with no dataset field behind them have no value to export and are skipped.
        const int fi = grid->fieldIndex(col);
        if (fi < 0)
            continue;
        columnas << TColumnaExportada { fi, grid->columnTitle(col),
            grid->hasColumnSum(col) ? grid->columnSumMask(col) : QString() };
    }
    return Exportar(ds, columnas, archivo);
}

bool GuardarQueryExcel(Dataset *query, bool totales, const QString &archivo)
{
    if (!query || !query->isActive())
        return false;
    QList<TColumnaExportada> columnas;
    for (int fi = 0; fi < query->fieldCount(); ++fi) {
        const Field &f = query->field(fi);
        // The first field gets no total, as in AgregarTotalesVista, but the masks go straight into
        // the list and no grid is changed.
        columnas << TColumnaExportada { fi, f.displayLabel(),
            totales && fi > 0 ? MascaraTotal(f) : QString() };
    }
    return Exportar(query, columnas, archivo);
}

bool ExportarGrillaExcel(DataGrid *grid, bool totales, const QString &propuesto)
{
    // Checked before the dialog, so the user is not asked for a file name when there is nothing to
    // export.
    if (!grid || !grid->dataset() || !grid->dataset()->isActive())
        return false;
    const QString archivo = PedirArchivoExcel(propuesto);
    if (archivo.isEmpty())
        return false;
    return GuardarGrillaExcel(grid, totales, archivo);
}

bool ExportarQueryExcel(Dataset *query, bool totales, const QString &propuesto)
{
    if (!query || !query->isActive())
        return false;
    const QString archivo = PedirArchivoExcel(propuesto);
    if (archivo.isEmpty())
        return false;
    return GuardarQueryExcel(query, totales, archivo);
}
