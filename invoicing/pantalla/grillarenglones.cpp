/*
 * Lets the user edit voucher lines in a grid whose behaviour the owning screen supplies through
 * callbacks. Keys pass first through the screen's key map and character filter, whether they reach
 * the grid or an open cell editor. The delegate creates the editors and turns typed text into
 * stored values, but puts off each write until the editor has closed, since a write can reload the
 * model. Around such a reload the grid saves and restores column, focus and open editor.
 * AplicarColumnas lays out the dataset that is current when it is called, so it has to run again
 * for a new one.
 */
#include "invoicing/pantalla/grillarenglones.h"

#include "platform/db/dataset.h"
#include "platform/db/displayformat.h"
#include "platform/db/field.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {

bool esCodigo(const QString &campo)
{
    return campo == QLatin1String("CodigoArticulo")
        || campo == QLatin1String("CodigoExtensoArticulo");
}

} // namespace

// With a comma as decimal and a dot as thousands separator, "1.234,5" gives "1234.5", "1.234.567"
// gives "1234567", and "1.234" stays 1.234 because its single dot counts as a decimal point. Blank
// text gives "0", and text that is no number gives an empty string.
QString DecimalTipeado(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    const platform::NumberSeparators sep = platform::displaySeparators();
    if (t.contains(sep.decimal)) {
        // Thousands go first: were the decimal comma turned into a dot before that, it would be
        // removed along with them.
        t.remove(sep.thousands);
        t.replace(sep.decimal, QLatin1Char('.'));
    } else if (t.count(sep.thousands) == 1 && sep.thousands == QLatin1Char('.')) {
        // A single dot without a decimal comma comes from the numeric keypad: a decimal point.
    } else {
        t.remove(sep.thousands);
    }
    return platform::isDecimalText(t) ? t : QString();
}

TGrillaRenglones::TGrillaRenglones(QWidget *parent)
    : platform::DataGrid(parent)
{
    setEditable(true);
    verticalHeader()->setVisible(false); // no row indicator
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setFixedHeight(20);
    horizontalHeader()->setSectionsMovable(false);
    // The view does not take ownership of a delegate; the grid owns this one as its parent.
    setItemDelegate(new TDelegadoRenglon(this));
    setTabKeyNavigation(true);
    // Lines are re-read after every calculation: the cursor keeps its column through it.
    // The keys typed meanwhile stay in the grid too: the reset closes a cell's editor, and the
    // focus must not go with it.
    connect(datasetModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_columnaAntesDeLeer = currentIndex().column();
        QWidget *foco = QApplication::focusWidget();
        // The focus may be in the cell's editor, a descendant of the grid, and that counts as
        // being in the grid.
        m_focoAntesDeLeer = foco && (foco == this || isAncestorOf(foco));
        // An editor opened meanwhile (Tab after a code) is closed untouched, never committed
        // onto whatever row the reset leaves under it, and opened again on its cell.
        m_reabrirEditor = false;
        if (m_editor && m_editor->isVisible()) {
            closeEditor(m_editor, QAbstractItemDelegate::NoHint);
            m_reabrirEditor = true;
        }
    });
    connect(datasetModel(), &QAbstractItemModel::modelReset, this, [this] {
        // The row comes from the dataset, which may have moved during the reload; only the column
        // is the remembered one.
        const int fila = datasetModel()->currentRow();
        if (m_columnaAntesDeLeer >= 0 && fila >= 0 && fila < model()->rowCount()
            && m_columnaAntesDeLeer < model()->columnCount())
            setCurrentIndex(model()->index(fila, m_columnaAntesDeLeer));
        m_columnaAntesDeLeer = -1;
        if (m_focoAntesDeLeer && !hasFocus())
            setFocus(Qt::OtherFocusReason);
        // The editor is opened again only if the focus was in the grid, so a reload does not pull
        // the user out of another control.
        if (m_reabrirEditor && m_focoAntesDeLeer && currentIndex().isValid())
            edit(currentIndex());
        m_focoAntesDeLeer = false;
        m_reabrirEditor = false;
    });
}

void TGrillaRenglones::AplicarColumnas(const QList<TColumnaRenglon> &columnas)
{
    // Kept even when there is no dataset: the delegate looks here for the columns that use a
    // button.
    m_columnas = columnas;
    platform::Dataset *ds = dataset();
    if (!ds)
        return;
    // Everything is hidden first, so a dataset field the table does not mention stays out of the
    // grid.
    for (int i = 0; i < ds->fieldCount(); ++i)
        ds->field(i).setVisible(false);
    for (const TColumnaRenglon &c : columnas) {
        platform::Field *f = ds->findField(c.Campo);
        if (!f)
            continue;
        f->setVisible(c.Visible);
        f->setReadOnly(c.SoloLectura);
        f->setDisplayLabel(c.Titulo);
    }
    datasetModel()->refreshColumns();
    // The dataset keeps its own field order; the header shows the table's.
    QHeaderView *h = horizontalHeader();
    // Next visual position to fill; it advances only for fields the model has. With A, B, C in the
    // model and C, A, B in the table, C moves from 2 to 0, after which A and B are already in
    // place.
    int destino = 0;
    for (const TColumnaRenglon &c : columnas) {
        const int col = ColumnaCampo(c.Campo);
        if (col < 0)
            continue;
        const int desde = h->visualIndex(col);
        if (desde != destino)
            h->moveSection(desde, destino);
        if (c.Ancho > 0)
            setColumnWidth(col, c.Ancho);
        ++destino;
    }
    // The description (or concept) takes the width the other columns leave.
    for (int col = 0; col < h->count(); ++col) {
        const QString campo = CampoColumna(col);
        const bool texto
            = campo == QLatin1String("Descripcion") || campo == QLatin1String("Concepto");
        h->setSectionResizeMode(col, texto ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

// Gives an empty name for a column without a field or a grid without a dataset, so callers can
// compare names without checking first.
QString TGrillaRenglones::CampoColumna(int columna) const
{
    const int fi = fieldIndex(columna);
    return fi < 0 || !dataset() ? QString() : dataset()->field(fi).name();
}

int TGrillaRenglones::ColumnaCampo(const QString &campo) const
{
    return datasetModel()->columnOf(campo);
}

QStringList TGrillaRenglones::CamposVisibles() const
{
    QStringList r;
    const QHeaderView *h = horizontalHeader();
    // Goes by visual position, because AplicarColumnas moves the header sections and model order
    // no longer matches what is seen.
    for (int v = 0; v < h->count(); ++v) {
        const int col = h->logicalIndex(v);
        if (!isColumnHidden(col))
            r << CampoColumna(col);
    }
    return r;
}

QString TGrillaRenglones::CampoActual() const
{
    return CampoColumna(currentIndex().column());
}

void TGrillaRenglones::IrACampo(const QString &campo)
{
    const int col = ColumnaCampo(campo);
    if (col < 0)
        return;
    // Without a current row in the dataset, the first row is used.
    const int fila = std::max(datasetModel()->currentRow(), 0);
    if (model()->rowCount() > 0)
        setCurrentIndex(model()->index(fila, col));
}

bool TGrillaRenglones::EnUltimaColumna() const
{
    const QStringList campos = CamposVisibles();
    return !campos.isEmpty() && CampoActual() == campos.last();
}

void TGrillaRenglones::focusInEvent(QFocusEvent *ev)
{
    platform::DataGrid::focusInEvent(ev);
    emit entrada();
}

// True means the key may go on, and texto then holds what to type, perhaps changed by the screen.
// Keys that type no single printable character, and Ctrl or Alt combinations, pass without being
// asked about.
bool TGrillaRenglones::FiltrarCaracter(QKeyEvent *ev, QString &texto)
{
    texto = ev->text();
    if (texto.size() != 1 || !texto.at(0).isPrint() || !AlCaracter
        || (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return true;
    QChar c = texto.at(0);
    if (!AlCaracter(CampoActual(), c))
        return false;
    texto = QString(c);
    return true;
}

// The order matters: the key map goes first and may consume or replace the key, and the Enter and
// Tab rules then test the replaced key. A key mapped to Tab on the last cell therefore asks for a
// new line too. Characters are filtered last.
void TGrillaRenglones::keyPressEvent(QKeyEvent *ev)
{
    int tecla = ev->key();
    if (AlTecla && AlTecla(tecla, ev->modifiers()))
        return;
    const bool editando = state() == QAbstractItemView::EditingState;
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && !editando && esCodigo(CampoActual())
        && AlConfirmarCodigo) {
        AlConfirmarCodigo();
        return;
    }
    const bool tab = tecla == Qt::Key_Tab && !(ev->modifiers() & Qt::ShiftModifier);
    if (tab && EnUltimaColumna() && currentIndex().row() == model()->rowCount() - 1
        && AlPedirRenglon) {
        AlPedirRenglon();
        return;
    }
    if (tecla != ev->key()) {
        // The map replaced the key (Down moves to the next cell, not to the next line).
        QKeyEvent otra(QEvent::KeyPress, tecla, ev->modifiers() & ~Qt::KeypadModifier);
        platform::DataGrid::keyPressEvent(&otra);
        return;
    }
    QString texto;
    if (!FiltrarCaracter(ev, texto))
        return;
    if (texto != ev->text()) {
        QKeyEvent otra(QEvent::KeyPress, ev->key(), ev->modifiers(), texto);
        platform::DataGrid::keyPressEvent(&otra);
        return;
    }
    platform::DataGrid::keyPressEvent(ev);
}

bool TGrillaRenglones::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && CampoEditable && !CampoEditable(CampoColumna(index.column())))
        return false;
    return platform::DataGrid::edit(index, trigger, event);
}

// Sees the keys of the line editors, on which createEditor installs the grid as filter. Returning
// true keeps the key from the editor.
bool TGrillaRenglones::eventFilter(QObject *objeto, QEvent *ev)
{
    auto *editor = qobject_cast<QLineEdit *>(objeto);
    if (!editor || ev->type() != QEvent::KeyPress)
        return platform::DataGrid::eventFilter(objeto, ev);
    auto *k = static_cast<QKeyEvent *>(ev);
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
        // The cell is committed and closed; the grid's key map then takes the key.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Posted rather than handled at once, so that the key reaches keyPressEvent after this
        // handler has finished with the editor.
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, k->key(), k->modifiers()));
        return true;
    default:
        break;
    }
    QString texto;
    if (!FiltrarCaracter(k, texto))
        return true;
    if (texto != k->text()) {
        // The changed character is inserted here and the event stopped; otherwise the original
        // would be typed as well.
        editor->insert(texto);
        return true;
    }
    return false;
}

TDelegadoRenglon::TDelegadoRenglon(TGrillaRenglones *grilla)
    : QStyledItemDelegate(grilla)
    , m_grilla(grilla)
{ }

QWidget *TDelegadoRenglon::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString campo = m_grilla->CampoColumna(index.column());
    for (const TColumnaRenglon &c : m_grilla->Columnas()) {
        if (c.Campo != campo || !c.ConBoton)
            continue;
        auto *b = new QPushButton(QStringLiteral("..."), parent);
        // The button only announces the click with the field's name. Not being a QLineEdit, it is
        // skipped by setEditorData and setModelData, so it writes nothing itself.
        connect(b, &QPushButton::clicked, m_grilla,
            [g = m_grilla, campo] { emit g->botonCelda(campo); });
        return b;
    }
    auto *e = new QLineEdit(parent);
    e->setFrame(false);
    e->installEventFilter(m_grilla);
    // Remembered so that the grid can close this editor before a model reset.
    m_grilla->m_editor = e;
    platform::Dataset *ds = m_grilla->dataset();
    const platform::Field *f = ds ? ds->findField(campo) : nullptr;
    if (f && f->isFloating()) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only limits the characters while typing: "1,,2" gets through. Whether the text is a
        // number is decided by DecimalTipeado on commit.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.,]*")), e));
    } else if (f && f->size() > 0) {
        e->setMaxLength(f->size());
    }
    Q_UNUSED(option);
    return e;
}

void TDelegadoRenglon::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (!e)
        return;
    const QString campo = m_grilla->CampoColumna(index.column());
    platform::Dataset *ds = m_grilla->dataset();
    const platform::Field *f = ds ? ds->findField(campo) : nullptr;
    if (f && f->isFloating()) {
        // The exact value with the user's decimal separator, without thousands.
        QString t = index.data(Qt::EditRole).toString();
        if (platform::isDecimalText(t)) {
            // Zeros are cut only after a decimal point: "12.5000" becomes "12.5" and "100.00"
            // becomes "100", but a plain "100" keeps its zeros.
            if (t.contains(QLatin1Char('.'))) {
                while (t.endsWith(QLatin1Char('0')))
                    t.chop(1);
                if (t.endsWith(QLatin1Char('.')))
                    t.chop(1);
            }
            t.replace(QLatin1Char('.'), platform::displaySeparators().decimal);
        }
        e->setText(t);
        e->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TDelegadoRenglon::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *e = qobject_cast<QLineEdit *>(editor);
    if (!e)
        return;
    const QString campo = m_grilla->CampoColumna(index.column());
    // Writing the line (and what the screen does then with lines and totals) refreshes the model
    // under the editor: it runs once the editor is closed, back on the line it was typed into.
    const int fila = index.row();
    // The row is kept as a number because a reset would invalidate the index. The grid is the
    // timer's context, so nothing runs if it is destroyed first. The dataset is put back on that
    // row before the action, as the user may have moved on meanwhile.
    auto despues = [g = m_grilla, fila](std::function<void()> accion) {
        QTimer::singleShot(0, g, [g, fila, accion] {
            g->datasetModel()->setCurrentRow(fila);
            accion();
        });
    };
    if (esCodigo(campo)) {
        // The screen decides: an article line, or nothing at all.
        const QString codigo = e->text().trimmed();
        if (m_grilla->AlIngresarCodigo)
            despues([g = m_grilla, codigo] { g->AlIngresarCodigo(codigo); });
        return;
    }
    platform::Dataset *ds = m_grilla->dataset();
    const platform::Field *f = ds ? ds->findField(campo) : nullptr;
    QString valor = e->text();
    if (f && f->isFloating()) {
        valor = DecimalTipeado(e->text());
        // Text that is no number is dropped and the cell keeps its value; text equal to the stored
        // one causes no write and no recalculation.
        if (valor.isEmpty() || index.data(Qt::EditRole).toString() == valor)
            return;
    }
    const int columna = index.column();
    despues([g = m_grilla, model, fila, columna, campo, valor] {
        // The index is built when the write runs, and the screen is told only if the model
        // accepted the value.
        if (model->setData(model->index(fila, columna), valor) && g->AlEditarCampo)
            g->AlEditarCampo(campo);
    });
}

void TDelegadoRenglon::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The highlight wins over the striping, while the current cell is bold on either background.
    // Rows count from 0, so the even ones are the first, third and fifth lines.
    if (m_grilla->RenglonResaltado && m_grilla->RenglonResaltado(index.row())) {
        option->backgroundBrush = QColor(0xFF, 0xB8, 0x71);
        option->font.setBold(true);
    } else if (index.row() % 2 == 0) {
        // Odd record numbers.
        option->backgroundBrush = QColor(0xE7, 0xF1, 0xE7);
    }
    if (index == m_grilla->currentIndex())
        option->font.setBold(true);
}
