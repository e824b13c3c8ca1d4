/*
 * Lets the user look through a list of cheques and pick one, which is loaded into the caller's
 * TRCheque. Each of the three entry functions gets its SQL, has Abrir run it and, when there are
 * no rows, shows a message and returns 0 without displaying the form. Otherwise elegirCheque runs
 * the dialog and loads the accepted cheque by its id. Abrir has to come first, since it sets the
 * field indexes, the reference time and the grid's dataset on which colouring, totals and
 * selection depend. The query's current record decides which cheque is accepted; the grid's
 * selection feeds the total and the check against multiple choice.
 */
#include "treasury/pantalla/frmchequesmuestra.h"

#include "companies/empresa.h"
#include "foundation/aperturadialogo.h"
#include "foundation/camposvisibles.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/filaactual.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "treasury/cheques.h"
#include "treasury/pantalla/frmchequesabm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr quint8 kRechazado = 44;

// Halves round away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35.
QString pesos(const TImporte &i)
{
    return QStringLiteral("$ ")
        + i.Redondear(2, TModoRedondeo::MitadAlejandoseDeCero).toStringSistema(2);
}

// Depositable rows orange with white text, rejected ones black with white text.
class TColoresCheques : public QStyledItemDelegate
{
public:
    TColoresCheques(TFrmChequesMuestra *frm)
        : QStyledItemDelegate(frm)
        , m_frm(frm)
    { }

protected:
    void initStyleOption(QStyleOptionViewItem *op, const QModelIndex &index) const override
    {
        // The base call fills the option from the model and must come first, or it would overwrite
        // the colours set below.
        QStyledItemDelegate::initStyleOption(op, index);
        const platform::Query &q = *m_frm->MyQChequesMuestra;
        // Until Abrir has found both fields the indexes are -1, and rows keep their normal look.
        if (m_frm->ColEstado < 0 || m_frm->ColFecha < 0)
            return;
        // The grid row is used directly as the query's row number, so the grid must show the
        // records in query order. Putting a sorting or filtering proxy between them would colour
        // the wrong rows.
        const bool rechazado = q.valueAt(index.row(), m_frm->ColEstado).toInt() == kRechazado;
        const bool depositable = ChequeADepositar(
            QDateAFecha(q.valueAt(index.row(), m_frm->ColFecha).toDate()), m_frm->Ahora_);
        if (!rechazado && !depositable)
            return;
        const bool elegida = op->state & QStyle::State_Selected;
        // Rejection wins: a rejected cheque whose date would also make it depositable is painted
        // black. A selected row gets neither background, so the selection highlight stays visible.
        if (rechazado && !elegida)
            op->backgroundBrush = QBrush(Qt::black);
        else if (!rechazado && !elegida)
            op->backgroundBrush = QBrush(QColor(255, 184, 113));
        const QColor texto = elegida ? op->palette.color(QPalette::HighlightedText) : Qt::white;
        // Styles take the text colour from Text or from HighlightedText depending on the row's
        // state, so both are set to the same colour.
        op->palette.setColor(QPalette::Text, texto);
        op->palette.setColor(QPalette::HighlightedText, texto);
    }

private:
    TFrmChequesMuestra *m_frm;
};

} // namespace

TFrmChequesMuestra::TFrmChequesMuestra(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Cheques"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmChequesMuestra");
    MyQChequesMuestra = CrearConsultaLectura(this, "MyQChequesMuestra");

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Nro.Interno"), this));
    EdtNroInterno = CrearEdit(this, "EdtNroInterno", 10);
    EdtNroInterno->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    busca->addWidget(EdtNroInterno);
    busca->addStretch(1);
    raiz->addLayout(busca);

    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    // Several rows may be selected in order to add up their amounts; Validar is what limits
    // acceptance to a single cheque.
    Grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sizing columns to their contents then measures about 40 rows instead of Qt's default of
    // 1000, which matters on long lists.
    Grilla->horizontalHeader()->setResizeContentsPrecision(40);
    Grilla->setItemDelegate(new TColoresCheques(this));
    raiz->addWidget(Grilla, 1);

    PnlTotales = CrearControl<QWidget>(this, "PnlTotales");
    auto *tot = new QHBoxLayout(PnlTotales);
    LblEnCartera = CrearControl<QLabel>(PnlTotales, "LblEnCartera");
    LblADepositar = CrearControl<QLabel>(PnlTotales, "LblADepositar");
    tot->addWidget(LblEnCartera);
    tot->addWidget(LblADepositar);
    tot->addStretch(1);
    raiz->addWidget(PnlTotales);

    auto *sel = new QHBoxLayout;
    sel->addStretch(1);
    sel->addWidget(new QLabel(QStringLiteral("Total Seleccionado :"), this));
    EdtTotalSeleccionado = CrearEdit(this, "EdtTotalSeleccionado", 20);
    EdtTotalSeleccionado->setReadOnly(true);
    EdtTotalSeleccionado->setAlignment(Qt::AlignRight);
    sel->addWidget(EdtTotalSeleccionado);
    raiz->addLayout(sel);
    raiz->addLayout(FilaBotones());

    // textEdited fires for the user's typing and not for text set by code, so the search runs
    // again at each keystroke.
    connect(EdtNroInterno, &QLineEdit::textEdited, this, &TFrmChequesMuestra::BuscarNroInterno);
    connect(Grilla, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint64 id = IdActual())
            MostrarChequeLocalizado(id);
    });
    resize(900, 520);
}

bool TFrmChequesMuestra::Abrir(
    const QStringList &sql, const QString &titulo, bool totales, bool fechaRecibido)
{
    setWindowTitle(titulo);
    // The time is taken once per opening, so that the row colours and the deposit totals judge
    // every cheque against the same moment, even if the form stays open past midnight.
    Ahora_ = Ahora();
    MyQChequesMuestra->setSql(sql);
    MyQChequesMuestra->open();
    if (MyQChequesMuestra->isEmpty())
        return false;
    // Looked up by name once here, because the delegate needs them for every cell it paints. A
    // name missing from the query gives -1, which switches the colouring off.
    ColEstado = MyQChequesMuestra->fieldNames().indexOf(QStringLiteral("Estado"));
    ColFecha = MyQChequesMuestra->fieldNames().indexOf(QStringLiteral("FechaDeposito"));
    Grilla->setDataset(MyQChequesMuestra);
    const std::pair<const char *, const char *> columnas[] = { { "NroInterno", "N.Interno" },
        { "NroCheque", "N.Cheque" }, { "RecibidoDe", "Recibido de" },
        { "FechaDeposito", "F.Deposito" }, { "CodigoBanco", "Banco" },
        { "FechaRecibido", "F.Recibido" }, { "NoALaOrdenSTR", "N.Ord" },
        { "EnCarteraSTR", "En Cartera" }, { "Importe", "Importe" } };
    MostrarSoloCampos(*MyQChequesMuestra, columnas);
    // Has to follow MostrarSoloCampos, whose list includes FechaRecibido; the caller's flag then
    // decides whether that column stays.
    MyQChequesMuestra->fieldByName(QStringLiteral("FechaRecibido")).setVisible(fechaRecibido);
    MyQChequesMuestra->fieldByName(QStringLiteral("FechaDeposito"))
        .setDisplayFormat(QStringLiteral("dd/MM/yy"));
    MyQChequesMuestra->fieldByName(QStringLiteral("FechaRecibido"))
        .setDisplayFormat(QStringLiteral("dd/MM/yy"));
    MyQChequesMuestra->fieldByName(QStringLiteral("Importe")).setDisplayFormat(GetMascaraImporte());
    // Visibility, titles and formats were changed after the dataset was attached, so the grid's
    // model has to read its columns again.
    Grilla->datasetModel()->refreshColumns();
    // Qt creates a view's selection model when a model is set on it, so this connection cannot be
    // made in the constructor.
    connect(Grilla->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TFrmChequesMuestra::ActualizarSeleccion);
    FiltraEnCartera = totales;
    // When the caller does not ask for totals, Totales keeps its default value.
    if (FiltraEnCartera)
        Totales = TotalesCartera(*MyQChequesMuestra, Ahora_);
    MostrarTotales();
    ActualizarSeleccion();
    return true;
}

void TFrmChequesMuestra::MostrarTotales()
{
    LblEnCartera->setText(QStringLiteral("En Cartera : %1   %2")
                              .arg(Totales.EnCarteraCant)
                              .arg(pesos(Totales.EnCarteraImporteTotal)));
    LblADepositar->setText(QStringLiteral("A Depositar hoy : %1   %2")
                               .arg(Totales.ADepoHoyCant)
                               .arg(pesos(Totales.ADepoHoyImporteTotal)));
}

qint64 TFrmChequesMuestra::IdActual() const
{
    return EnteroFilaActual(MyQChequesMuestra, "Id_Cheque");
}

TImporte TFrmChequesMuestra::TotalSeleccionado() const
{
    TImporte total;
    if (!Grilla->selectionModel())
        return total;
    const int iImporte = MyQChequesMuestra->fieldNames().indexOf(QStringLiteral("Importe"));
    // An amount that cannot be parsed counts as zero instead of stopping the sum. The addition
    // uses TImporte, not floating point, and rounding is left to the display.
    for (const QModelIndex &i : Grilla->selectionModel()->selectedRows())
        total += TImporte::Parse(MyQChequesMuestra->valueAt(i.row(), iImporte).toString())
                     .value_or(TImporte());
    return total;
}

void TFrmChequesMuestra::ActualizarSeleccion()
{
    EdtTotalSeleccionado->setText(
        TotalSeleccionado().Redondear(2, TModoRedondeo::MitadAlejandoseDeCero).toStringSistema(2));
}

// Moves to the first internal number that begins with the typed digits. Typing 1 and then 2 goes
// first to a number such as 105 and then to one such as 1201; when nothing matches, the previous
// position remains.
void TFrmChequesMuestra::BuscarNroInterno(const QString &texto)
{
    if (texto.isEmpty() || !MyQChequesMuestra->isActive())
        return;
    const int iNro = MyQChequesMuestra->fieldNames().indexOf(QStringLiteral("NroInterno"));
    for (int r = 0; r < MyQChequesMuestra->recordCount(); ++r)
        if (MyQChequesMuestra->valueAt(r, iNro).toString().trimmed().startsWith(texto)) {
            // Record numbers start at 1 and grid rows at 0, so grid row 0 is record 1. Record and
            // selection are moved together because IdActual reads the former and TotalSeleccionado
            // the latter.
            MyQChequesMuestra->setRecNo(r + 1);
            const QModelIndex i = Grilla->model()->index(r, 0);
            Grilla->selectionModel()->setCurrentIndex(
                i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
}

bool TFrmChequesMuestra::Validar()
{
    // Two or more selected rows are refused, since one cheque at most can be returned. With one or
    // none selected, the query's current record is the candidate and needs a non-zero id.
    if (Grilla->selectionModel() && Grilla->selectionModel()->selectedRows().size() > 1) {
        MsjInformacion(QStringLiteral("No puede seleccionar mas de un cheque."));
        return false;
    }
    return IdActual() != 0;
}

namespace {

TModalResult elegirCheque(TDialogoTemporal<TFrmChequesMuestra> &dlg, TRCheque &cheque)
{
    // When the caller already holds a cheque, the list opens positioned on it.
    if (cheque.IdCheque != 0)
        dlg->MyQChequesMuestra->locate(QStringLiteral("Id_Cheque"), cheque.IdCheque);
    // The dialog is tested for still existing after its modal loop, before IdActual is read from
    // it. On any result other than Ok, cheque is left as the caller passed it.
    if (dlg.Ejecutar() != QMessageBox::Ok || !dlg.get())
        return QMessageBox::Cancel;
    CargarCheque(cheque, dlg->IdActual());
    return QMessageBox::Ok;
}

} // namespace

TModalResult MostrarChequesMuestra(const TFiltroChequesMuestra &filtro, TRCheque &cheque)
{
    TDialogoTemporal<TFrmChequesMuestra> dlg(PropietarioDialogo());
    QString titulo;
    // This call also fills titulo, so it has to run before Abrir receives the title.
    const QStringList sql = SqlChequesMuestra(filtro, titulo);
    if (!dlg->Abrir(sql, titulo, filtro.SoloEnCartera, filtro.PorEmpresa)) {
        MsjInformacion(QStringLiteral("Consulta sin Resultado."));
        return TModalResult(0);
    }
    dlg->PnlTotales->setVisible(filtro.SoloEnCartera);
    return elegirCheque(dlg, cheque);
}

TModalResult SeleccionarChequeEnCartera(const QList<qint64> &idsExcluidos, TRCheque &cheque)
{
    TDialogoTemporal<TFrmChequesMuestra> dlg(PropietarioDialogo());
    if (!dlg->Abrir(
            SqlChequesEnCartera(idsExcluidos), QStringLiteral("Cheques en Cartera"), true, false)) {
        MsjInformacion(QStringLiteral("Sin cheques en cartera disponibles"));
        return TModalResult(0);
    }
    return elegirCheque(dlg, cheque);
}

TModalResult SeleccionarChequeEmpresa(
    bool recibidos, const TREmpresa &empresa, const QList<qint64> &idsExcluidos, TRCheque &cheque)
{
    // The same words go into the title and the no-rows message, for example "Cheques recibidos de
    // X" and "Sin cheques recibidos de X disponibles".
    const QString como
        = recibidos ? QStringLiteral("recibidos de ") : QStringLiteral("entregados a ");
    TDialogoTemporal<TFrmChequesMuestra> dlg(PropietarioDialogo());
    if (!dlg->Abrir(SqlChequesEmpresa(recibidos, empresa.IdEmpresa, idsExcluidos),
            QStringLiteral("Cheques ") + como + empresa.Nombre, false, false)) {
        MsjInformacion(QStringLiteral("Sin cheques ") + como + empresa.Nombre
            + QStringLiteral(" disponibles"));
        return TModalResult(0);
    }
    return elegirCheque(dlg, cheque);
}
