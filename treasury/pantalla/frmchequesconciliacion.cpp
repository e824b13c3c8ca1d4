/*
 * Shows a bank's unreconciled cheques in a grid where debit dates are typed, then passes the dated
 * rows on to be stored. MostrarChequesConciliacion asks for the bank, sets CodEmpresa and calls
 * Armar, which queries the chosen window and fills one row per cheque. Each cell carries its
 * display text and, under kRolOrden, the typed value that sorting, the date editor and Conciliados
 * read. The first user edit goes through Editada, which locks the window choice and the search so
 * that a rebuild cannot discard pending dates. On acceptance Validar collects the rows with a
 * valid date and hands them over.
 */
#include "treasury/pantalla/frmchequesconciliacion.h"

#include "companies/frmempresascodigo.h"
#include "foundation/aperturadialogo.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kznumeros.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "treasury/pantalla/frmchequesabm.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRolOrden = Qt::UserRole;
// The cheque's id travels in the Nro.Interno cell under this role, so it stays with its row when
// the grid is sorted.
constexpr int kRolId = Qt::UserRole + 1;

// A cell that sorts by its value, not by the text it shows.
class TCeldaOrden : public QTableWidgetItem
{
public:
    TCeldaOrden(const QString &texto, const QVariant &orden)
        : QTableWidgetItem(texto)
    {
        setData(kRolOrden, orden);
        setFlags(flags() & ~Qt::ItemIsEditable);
    }
    bool operator<(const QTableWidgetItem &o) const override
    {
        // Comparing the typed values puts internal number 9 before 10 and orders dates by
        // calendar, where the shown text would give "10" before "9" and sort dd/MM/yyyy by day
        // first.
        return QVariant::compare(data(kRolOrden), o.data(kRolOrden)) == QPartialOrdering::Less;
    }
};

// The reconciliation date, edited in place with a date editor.
class TDelegadoFecha : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(
        QWidget *padre, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return CrearSelectorFecha(padre, QStringLiteral("DtEdtConciliacion"));
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        // A cell without a date opens on today, so confirming the editor untouched stores today's
        // date. The date comes from kRolOrden, not from the displayed text.
        const QDate d = i.data(kRolOrden).toDate();
        static_cast<QDateEdit *>(editor)->setDate(d.isValid() ? d : QDate::currentDate());
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &i) const override
    {
        const QDate d = static_cast<QDateEdit *>(editor)->date();
        // Both roles must be written: Conciliados reads the date from kRolOrden, while the display
        // text is what the user sees. Each write changes the cell and so reaches Editada.
        modelo->setData(i, d, kRolOrden);
        modelo->setData(i, d.toString(QStringLiteral("dd/MM/yyyy")), Qt::DisplayRole);
    }
};

} // namespace

TFrmChequesConciliacion::TFrmChequesConciliacion(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Conciliación Cheques "), false)
{
    auto *raiz = AbrirDialogo(this, "FrmChequesConciliacion");
    GrpNoConciliados = CrearControl<QGroupBox>(
        this, "GrpNoConciliados", QStringLiteral("Cheques no Conciliados"));
    RBtnHoy = CrearControl<QRadioButton>(
        GrpNoConciliados, "RBtnHoy", QStringLiteral("A Debitarse Hoy"));
    RBtnUltimos30 = CrearControl<QRadioButton>(
        GrpNoConciliados, "RBtnUltimos30", QStringLiteral("Ultimos 30 Dias"));
    // Checked before the toggled signals are connected, so construction does not run Armar while
    // CodEmpresa is still empty. The first fill is the explicit call in
    // MostrarChequesConciliacion.
    RBtnUltimos30->setChecked(true);
    RBtnDesdeFecha = CrearControl<QRadioButton>(
        GrpNoConciliados, "RBtnDesdeFecha", QStringLiteral("Desde Fecha"));
    DtPckDesde = CrearSelectorFecha(GrpNoConciliados, QStringLiteral("DtPckDesde"));
    DtPckDesde->setDate(QDate::currentDate().addDays(-30));
    DtPckDesde->setEnabled(false);
    auto *filaGrupo = new QHBoxLayout(GrpNoConciliados);
    for (QWidget *w :
        std::initializer_list<QWidget *> { RBtnHoy, RBtnUltimos30, RBtnDesdeFecha, DtPckDesde })
        filaGrupo->addWidget(w);
    EdtBuscar = CrearControl<QLineEdit>(this, "EdtBuscar");
    EdtBuscar->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EdtBuscar));
    auto *filaBuscar = new QHBoxLayout;
    filaBuscar->addWidget(new QLabel(QStringLiteral("Busca Número Cheque "), this));
    filaBuscar->addWidget(EdtBuscar);
    filaBuscar->addStretch(1);

    // The eight columns must match the values of TColumna, in the same order as the header labels,
    // because cells are addressed through that enum.
    Grilla = CrearControl<QTableWidget>(this, "Grilla", 0, 8);
    Grilla->setHorizontalHeaderLabels({ QStringLiteral("Nro.Interno"), QStringLiteral("Nro.Cheque"),
        QStringLiteral("Fecha Deposito"), QStringLiteral("Entregado A"), QStringLiteral("Importe"),
        QStringLiteral("Banco"), QStringLiteral("Fecha Conciliacion"),
        QStringLiteral("Conciliado") });
    Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // The delegate acts on the date column, whose cells are the ones Armar makes editable again;
    // the other cells reject the edit triggers set above.
    Grilla->setItemDelegateForColumn(ColFechaConciliacion, new TDelegadoFecha(Grilla));
    Grilla->horizontalHeader()->setSectionsClickable(true);
    Grilla->horizontalHeader()->setStretchLastSection(true);
    Grilla->verticalHeader()->setVisible(false);

    AgregarBotones(FilaBotones(), this,
        { { BtnVerCheque, "BtnVerCheque", QStringLiteral("&Ver Cheque") } }, 0);
    raiz->addWidget(GrpNoConciliados);
    raiz->addLayout(filaBuscar);
    raiz->addWidget(Grilla, 1);
    raiz->addLayout(FilaBotones());

    for (QRadioButton *r : { RBtnHoy, RBtnUltimos30 })
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Moving from one radio button to another raises toggled on both, once off and once
            // on. Testing for on builds the list a single time.
            if (on)
                Armar();
        });
    // Choosing this option merely enables the date picker. The list is rebuilt when editing of the
    // date finishes, not at each change of day, month or year.
    connect(RBtnDesdeFecha, &QRadioButton::toggled, DtPckDesde, &QWidget::setEnabled);
    connect(DtPckDesde, &QDateEdit::editingFinished, this, [this] {
        if (RBtnDesdeFecha->isChecked())
            Armar();
    });
    connect(EdtBuscar, &QLineEdit::returnPressed, this, &TFrmChequesConciliacion::Buscar);
    connect(Grilla->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &TFrmChequesConciliacion::Ordenar);
    connect(Grilla, &QTableWidget::cellChanged, this, &TFrmChequesConciliacion::Editada);
    // A double click on the date column opens its editor and one on the tick column belongs to the
    // check box, so both are kept from opening the cheque form.
    connect(Grilla, &QTableWidget::cellDoubleClicked, this, [this](int, int columna) {
        if (columna != ColFechaConciliacion && columna != ColConciliado)
            VerCheque();
    });
    connect(BtnVerCheque, &QPushButton::clicked, this, &TFrmChequesConciliacion::VerCheque);
    resize(900, 520);
}

void TFrmChequesConciliacion::Armar()
{
    const TVentanaConciliacion ventana = RBtnHoy->isChecked() ? TVentanaConciliacion::DebitarseHoy
        : RBtnDesdeFecha->isChecked()                         ? TVentanaConciliacion::DesdeFecha
                                                              : TVentanaConciliacion::Ultimos30Dias;
    auto q = ConsultaDtMod(SqlChequesConciliacion(ventana));
    q->paramByName(QStringLiteral("banco")).setAsString(CodEmpresa);
    // The parameter "desde" is bound for this window alone; the other two take no date from the
    // form.
    if (ventana == TVentanaConciliacion::DesdeFecha)
        FechaParam(q->paramByName(QStringLiteral("desde")), DtPckDesde->date());
    q->open();
    // Inserting cells raises cellChanged. Without this flag Editada would take the filling for
    // user edits and disable the window group and the search box before the user had touched
    // anything.
    m_llenando = true;
    // With automatic sorting on, a row could move as soon as one of its cells was set, and the
    // remaining cells would go to a different row.
    Grilla->setSortingEnabled(false);
    Grilla->setRowCount(0);
    for (q->first(); !q->eof(); q->next()) {
        const int fila = Grilla->rowCount();
        Grilla->insertRow(fila);
        const QDate deposito = FechaAQDate(FechaCampo(*q, "FechaDeposito"));
        const TImporte importe = ImporteCampo(*q, "Importe");
        // The text shows the internal number as stored, while the order comes from its numeric
        // form.
        auto *nro = new TCeldaOrden(
            TextoCampo(*q, "NroInterno").trimmed(), EnteroCampo(*q, "NroInternoNumerico"));
        nro->setData(kRolId, EnteroCampo(*q, "Id_Cheque"));
        Grilla->setItem(fila, ColNroInterno, nro);
        const QString cheque = TextoCampo(*q, "NroCheque").trimmed();
        // Cheque numbers sort as text, so "100" comes before "20".
        Grilla->setItem(fila, ColNroCheque, new TCeldaOrden(cheque, cheque));
        Grilla->setItem(fila, ColFechaDeposito,
            new TCeldaOrden(deposito.toString(QStringLiteral("dd/MM/yyyy")), deposito));
        const QString entregado = TextoCampo(*q, "EntregadoA").trimmed();
        Grilla->setItem(fila, ColEntregadoA, new TCeldaOrden(entregado, entregado));
        // Sorted as a number: the order only, never a sum.
        auto *monto = new TCeldaOrden(
            FormatearNumero(GetMascaraImporte(), importe), importe.toString().toDouble());
        monto->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Grilla->setItem(fila, ColImporte, monto);
        const QString banco = TextoCampo(*q, "Banco").trimmed();
        Grilla->setItem(fila, ColBanco, new TCeldaOrden(banco, banco));
        // The invalid QVariant marks the cheque as not yet dated, which is how Conciliados
        // recognises the rows to leave out. The editable flag is restored because TCeldaOrden
        // removes it.
        auto *fecha = new TCeldaOrden(QString(), QVariant());
        fecha->setFlags(fecha->flags() | Qt::ItemIsEditable);
        Grilla->setItem(fila, ColFechaConciliacion, fecha);
        auto *tilde = new TCeldaOrden(QString(), false);
        // The tick is changed through its check box alone; leaving it editable would also let the
        // user type over the "Si" that Editada writes.
        tilde->setFlags((tilde->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        tilde->setCheckState(Qt::Unchecked);
        Grilla->setItem(fila, ColConciliado, tilde);
    }
    m_llenando = false;
}

// Receives each cell change, from the user or from code. A tick is mirrored into text and sort
// value, so that the column shows "Si" and can be sorted by it; any user change, even removing a
// tick, then locks the controls below.
void TFrmChequesConciliacion::Editada(int fila, int columna)
{
    if (m_llenando)
        return;
    if (columna == ColConciliado) {
        QTableWidgetItem *tilde = Grilla->item(fila, columna);
        const bool si = tilde->checkState() == Qt::Checked;
        // Writing the text and the sort value raises cellChanged again for this same cell; the
        // flag makes those nested calls return at once.
        m_llenando = true;
        tilde->setText(si ? QStringLiteral("Si") : QString());
        tilde->setData(kRolOrden, si);
        m_llenando = false;
    }
    // Pending edits: the list can no longer be rebuilt.
    GrpNoConciliados->setEnabled(false);
    EdtBuscar->setEnabled(false);
}

void TFrmChequesConciliacion::Ordenar(int columna)
{
    // The direction alternates with each header click, whichever column is clicked. From -1 the
    // first click gives ascending, the second descending, the third ascending again.
    const Qt::SortOrder orden
        = m_orden == int(Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_orden = int(orden);
    Grilla->sortItems(columna, orden);
}

void TFrmChequesConciliacion::Buscar()
{
    const QString nro = EdtBuscar->text().trimmed();
    EdtBuscar->clear();
    if (nro.isEmpty())
        return;
    // Takes the first match in the order currently shown. Typing 12 finds "1234" but not "5012";
    // without a match the current row stays where it was.
    for (int f = 0; f < Grilla->rowCount(); ++f)
        if (Grilla->item(f, ColNroCheque)->text().startsWith(nro)) {
            Grilla->setCurrentCell(f, ColNroCheque);
            return;
        }
}

qint64 TFrmChequesConciliacion::IdChequeFila(int fila) const
{
    const QTableWidgetItem *i = Grilla->item(fila, ColNroInterno);
    // With no current row the index is -1, the grid returns no item and the result is 0, which
    // VerCheque treats as nothing to open.
    return i ? i->data(kRolId).toLongLong() : 0;
}

void TFrmChequesConciliacion::VerCheque()
{
    if (const qint64 id = IdChequeFila(Grilla->currentRow()); id != 0)
        MostrarChequeLocalizado(id);
}

QList<TConciliacionCheque> TFrmChequesConciliacion::Conciliados() const
{
    QList<TConciliacionCheque> r;
    for (int f = 0; f < Grilla->rowCount(); ++f) {
        // A tick without a date is only the user's mark.
        const QDate d = Grilla->item(f, ColFechaConciliacion)->data(kRolOrden).toDate();
        if (d.isValid())
            r.append({ IdChequeFila(f), d });
    }
    return r;
}

bool TFrmChequesConciliacion::Validar()
{
    return GrabarConciliacionCheques(Conciliados());
}

int MostrarChequesConciliacion()
{
    TREmpresa banco;
    if (IngresarCodigoEmpresa(
            QStringLiteral("Código Banco"), banco, false, ClasesEmpresa(QStringLiteral("B")))
        != QMessageBox::Ok)
        return 0;
    TDialogoTemporal<TFrmChequesConciliacion> f(PropietarioDialogo());
    // CodEmpresa must be set before Armar, which binds it as the query's bank.
    f->CodEmpresa = banco.Codigo.trimmed();
    f->setWindowTitle(QStringLiteral("Conciliación Cheques ") + banco.Nombre.trimmed()
        + QStringLiteral(" (") + banco.Codigo.trimmed() + u')');
    f->Armar();
    return f.Ejecutar();
}
