/*
 * Shows a list of vouchers and hands back the one, the several or the company the user chose. The
 * free routines further down build the form, give it ids or search criteria, call CargarLista
 * before the dialog runs, and read the choice after an OK. WIdsCompIn drives the loading: while it
 * is empty CargarLista fills it from the criteria, and the query then reads just those ids.
 * Grouping has to be set before the load, because the SQL and the columns depend on
 * GroupByEmpresa. Scrolling and selecting rows refresh the status line and the totals.
 */
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/filaactual.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/muestrabusqueda.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/filtrogrilla.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Muestra Comprobantes");

// Adds a caption and a read-only amount box to the row. The 0.00 is a starting text that
// actualizarSeleccion replaces, with the amount mask applied, once a list is loaded.
QLineEdit *totalSeleccion(
    QWidget *padre, QHBoxLayout *fila, const char *nombre, const QString &leyenda)
{
    fila->addWidget(new QLabel(leyenda, padre));
    QLineEdit *e = CrearEdit(padre, nombre, 20);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setText(QStringLiteral("0.00"));
    fila->addWidget(e);
    return e;
}

} // namespace

TFrmComprobantesMuestra::TFrmComprobantesMuestra(QWidget *owner)
    : TFrmDlgBase(owner, kCaption, false)
{
    setObjectName(QStringLiteral("FrmComprobantesMuestra"));
    // No system buttons: the form closes through its own buttons and keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    MyQMuestraComprobantes = CrearConsultaLectura(this, "MyQMuestraComprobantes");

    auto *raiz = new QVBoxLayout(this);
    cxGrdComprobantes = new platform::DataGrid(this);
    EdtFiltro = CrearFiltroGrilla(this, cxGrdComprobantes);
    raiz->addWidget(EdtFiltro);
    cxGrdComprobantes->setObjectName(QStringLiteral("cxGrdComprobantes"));
    cxGrdComprobantes->setEditable(false);
    cxGrdComprobantes->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrdComprobantes->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrdComprobantes->verticalHeader()->setVisible(false);
    // Column widths from the first rows only: lists may hold many thousand vouchers.
    cxGrdComprobantes->horizontalHeader()->setResizeContentsPrecision(40);
    raiz->addWidget(cxGrdComprobantes, 1);
    LblSinComprobantes = AgregarAvisoSinFilas(
        raiz, this, "LblSinComprobantes", QStringLiteral("Sin Comprobantes para mostrar"));

    PnlSelection = CrearControl<QWidget>(this, "PnlSelection");
    auto *sel = new QHBoxLayout(PnlSelection);
    ChkSelTodos = CrearControl<QCheckBox>(
        PnlSelection, "ChkSelTodos", QStringLiteral("Seleccionar todos [F10]"));
    sel->addWidget(ChkSelTodos);
    sel->addStretch(1);
    EdtTtlSaldoSelecc = totalSeleccion(
        PnlSelection, sel, "EdtTtlSaldoSelecc", QStringLiteral("Ttl.Saldo Selecc. :"));
    EdtTotalSelecc
        = totalSeleccion(PnlSelection, sel, "EdtTotalSelecc", QStringLiteral("Total Selecc. :"));
    // Hidden to match the SingleSelection mode set on the grid above. SeleccionMultiple switches
    // the mode and the panel together, and F10 looks at the panel to decide whether it may act.
    PnlSelection->setVisible(false);
    raiz->addWidget(PnlSelection);

    AgregarBotones(FilaBotones(), this,
        { { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") },
            { BtnDetalle, "BtnDetalle", QStringLiteral("&Detalle [F4]") },
            { BtnRefrescar, "BtnRefrescar", QStringLiteral("&Refrescar [F5]") } },
        0);
    BtnAceptar->setDefault(true);
    raiz->addLayout(FilaBotones());
    StatusBar = CrearControl<QLabel>(this, "StatusBar");
    raiz->addWidget(StatusBar);

    ConectarClics(this,
        { { BtnImprimir, &TFrmComprobantesMuestra::Imprimir },
            { BtnDetalle, &TFrmComprobantesMuestra::Detalle },
            { BtnRefrescar, &TFrmComprobantesMuestra::CargarLista } });
    ConectarSeleccionarTodo(ChkSelTodos, cxGrdComprobantes);
    connect(cxGrdComprobantes, &QAbstractItemView::doubleClicked, this, [this] { EditarActual(); });
    resize(900, 520);
}

void TFrmComprobantesMuestra::SeleccionMultiple(bool multiple)
{
    cxGrdComprobantes->setSelectionMode(
        multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    PnlSelection->setVisible(multiple);
}

// Company 0 stands for no restriction, so the list can cover several companies. A grouped row is
// not one voucher, so detail and print are withdrawn; hiding the buttons also disables F4 and F7,
// because Detalle and Imprimir test isHidden.
void TFrmComprobantesMuestra::AgruparPorEmpresa()
{
    GroupByEmpresa = true;
    IdEmpresa = 0;
    SeleccionMultiple(false);
    BtnDetalle->setVisible(false);
    BtnImprimir->setVisible(false);
}

// The first call computes the ids when none were given; later calls, from F5 or after an edit,
// find WIdsCompIn filled and read the same vouchers again. A caller that wants a new search must
// clear WIdsCompIn first, as cargarConReintento does.
void TFrmComprobantesMuestra::CargarLista()
{
    if (WIdsCompIn.isEmpty()) {
        GetIdsComprobantes(IdEmpresa, SoTipos, SoEstados, FDesde, FHasta, WIdsCompIn);
    }
    if (WIdsCompIn.isEmpty()) {
        // Nothing to show: the list stays as it was (closed on the first load).
        actualizarEstado();
        return;
    }
    // Taken before the query is closed, since the current row is lost with it. It is used after
    // reopening to return to the same voucher.
    const qint32 actual = IdActual();
    MyQMuestraComprobantes->close();
    MyQMuestraComprobantes->setSql(SqlMuestraComprobantes(WIdsCompIn, GroupByEmpresa));
    if (EsQueryDebug())
        MsjInformacion(MyQMuestraComprobantes->sqlText());
    MyQMuestraComprobantes->open();
    // Done on the first load only. The selection model is looked up after the dataset is set, and
    // repeating the connections on each refresh would run the handlers several times per change.
    if (!cxGrdComprobantes->dataset()) {
        cxGrdComprobantes->setDataset(MyQMuestraComprobantes);
        connect(cxGrdComprobantes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { actualizarSeleccion(); });
        connect(MyQMuestraComprobantes, &platform::Dataset::afterScroll, this,
            [this] { actualizarEstado(); });
    }
    aplicarColumnas();
    if (actual != 0)
        MyQMuestraComprobantes->locate(QStringLiteral("Id_Comprobante"), actual);
    // The filter text outlives a reload, so it is applied again to the rows just read.
    FiltrarGrilla(cxGrdComprobantes, EdtFiltro->text());
    // Called directly because reopening need not emit a selection or scroll signal, and the totals
    // would otherwise keep the amounts of the previous rows.
    actualizarSeleccion();
    actualizarEstado();
}

// Needs the query open, since it works on its fields. It sets captions, visibility and formats on
// the fields first, then has the grid rebuild its columns, and at the end adjusts sums and widths
// by column position.
void TFrmComprobantesMuestra::aplicarColumnas()
{
    platform::Query *q = MyQMuestraComprobantes;
    const QString mascara = GetMascaraImporte();
    // Everything is hidden first, so a field the table below does not name, such as Id_Empresa,
    // stays out of the grid while the code can still read it.
    for (int i = 0; i < q->fieldCount(); ++i)
        q->field(i).setVisible(false);
    const bool g = GroupByEmpresa;
    // With g true the company code, its name, the count and the state remain. With g false the
    // count goes and date, type, number, Total and Saldo come in. An empty titulo, as for Fecha,
    // shows the field name itself.
    const struct
    {
        const char *campo;
        QString titulo; // empty: the field's name
        bool visible;
    } columnas[] = {
        { "Id_Comprobante", QStringLiteral("IdComp"), false },
        { "Fecha", {}, !g },
        { "TipoAbreviado", QStringLiteral("Tipo"), !g },
        { "NroComprobanteLegal", QStringLiteral("Número"), !g },
        { "CodigoEmpresa", QStringLiteral("Cod.Emp"), true },
        { "NombreEmpresa", QStringLiteral("Empresa"), true },
        { "CantComp", QStringLiteral("Cantidad"), g },
        { "Total", {}, !g },
        { "Saldo", {}, !g },
        { "EstadoSTR", QStringLiteral("Estado"), true },
    };
    for (const auto &c : columnas) {
        platform::Field &f = q->fieldByName(QString::fromLatin1(c.campo));
        f.setDisplayLabel(c.titulo.isEmpty() ? QString::fromLatin1(c.campo) : c.titulo);
        f.setVisible(c.visible);
    }
    for (const char *campo : { "Total", "Saldo" }) {
        platform::Field &f = q->fieldByName(QString::fromLatin1(campo));
        f.setDisplayFormat(mascara);
        f.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    q->fieldByName(QStringLiteral("Fecha")).setDisplayFormat(QStringLiteral("dd/mm/yy"));
    // The id is shown to the supervisor, or where the workstation asks for it.
    const bool verId = EsSupervisor()
        || LeerIniTexto(IniSeccion, QStringLiteral("MuestraIdCompEnCompras")).trimmed().toUpper()
            == QStringLiteral("SI");
    q->fieldByName(QStringLiteral("Id_Comprobante")).setVisible(verId);
    // The columns must be rebuilt after the visibility changes and before the columnOf calls
    // below, which ask for positions in the new layout.
    cxGrdComprobantes->datasetModel()->refreshColumns();
    cxGrdComprobantes->clearColumnSums();
    // Sums are attached to column positions, so they are dropped and set again for the current
    // layout. Grouped rows show neither Total nor Saldo, and the footer goes with them.
    if (!g) {
        const QString sumas = QStringLiteral("0.00");
        for (const char *campo : { "Total", "Saldo" })
            cxGrdComprobantes->setColumnSum(
                cxGrdComprobantes->datasetModel()->columnOf(QString::fromLatin1(campo)), sumas);
    }
    cxGrdComprobantes->setFooterVisible(!g);
    for (const char *campo : { "TipoAbreviado", "NroComprobanteLegal", "Fecha" }) {
        const int c = cxGrdComprobantes->datasetModel()->columnOf(QString::fromLatin1(campo));
        // These three fields are hidden in grouped mode, so there may be no column to resize.
        if (c >= 0)
            cxGrdComprobantes->resizeColumnToContents(c);
    }
    const int nombre = cxGrdComprobantes->datasetModel()->columnOf(QStringLiteral("NombreEmpresa"));
    if (nombre >= 0)
        cxGrdComprobantes->horizontalHeader()->setSectionResizeMode(nombre, QHeaderView::Stretch);
}

qint32 TFrmComprobantesMuestra::IdActual() const
{
    return qint32(EnteroFilaActual(MyQMuestraComprobantes, "Id_Comprobante"));
}

qint32 TFrmComprobantesMuestra::IdEmpresaActual() const
{
    return qint32(EnteroFilaActual(MyQMuestraComprobantes, "Id_Empresa"));
}

// A closed query counts as zero rows. That is its state until a load finds ids, and
// cargarConReintento relies on it to recognise an empty search.
int TFrmComprobantesMuestra::FilasMostradas() const
{
    return MyQMuestraComprobantes->isActive() ? MyQMuestraComprobantes->recordCount() : 0;
}

// Returns nothing before the first load, when there may be no selection model or open query. The
// rows are sorted because selectedRows does not promise list order.
QList<int> TFrmComprobantesMuestra::filasSeleccionadas() const
{
    QList<int> filas;
    if (!cxGrdComprobantes->selectionModel() || !MyQMuestraComprobantes->isActive())
        return filas;
    for (const QModelIndex &i : cxGrdComprobantes->selectionModel()->selectedRows())
        filas << i.row();
    std::sort(filas.begin(), filas.end());
    return filas;
}

// Joins the ids by row order, not by the order of the clicks: if row 4 holds id 52 and row 1 holds
// id 17, selecting 4 and then 1 gives "17,52". With the query closed col is -1, but
// filasSeleccionadas is then empty and the column is not used.
QString TFrmComprobantesMuestra::IdsSeleccionados() const
{
    QStringList ids;
    const int col = MyQMuestraComprobantes->isActive()
        ? MyQMuestraComprobantes->fieldByName(QStringLiteral("Id_Comprobante")).index()
        : -1;
    for (const int fila : filasSeleccionadas())
        ids << QString::number(MyQMuestraComprobantes->valueAt(fila, col).toLongLong());
    return ids.join(u',');
}

// Adds Saldo and Total over the selected rows by reading cell values, which leaves the current row
// alone. A closed query gives the default sums.
TSumasSeleccion TFrmComprobantesMuestra::SumasSeleccion() const
{
    TSumasSeleccion s;
    platform::Query *q = MyQMuestraComprobantes;
    if (!q->isActive())
        return s;
    const int saldo = q->fieldByName(QStringLiteral("Saldo")).index();
    const int total = q->fieldByName(QStringLiteral("Total")).index();
    // A null amount counts as a default TImporte instead of being parsed as text, so a voucher
    // without a value does not disturb the sum.
    const auto valor = [&](int fila, int col) {
        const QVariant v = q->valueAt(fila, col);
        return v.isNull() ? TImporte() : TImporte::DesdeTexto(v.toString());
    };
    for (const int fila : filasSeleccionadas()) {
        s.Saldo = s.Saldo + valor(fila, saldo);
        s.Total = s.Total + valor(fila, total);
    }
    return s;
}

void TFrmComprobantesMuestra::actualizarSeleccion()
{
    const TSumasSeleccion s = SumasSeleccion();
    const QString mascara = GetMascaraImporte();
    EdtTtlSaldoSelecc->setText(platform::formatDecimalText(s.Saldo.toString(), mascara));
    EdtTotalSelecc->setText(platform::formatDecimalText(s.Total.toString(), mascara));
}

void TFrmComprobantesMuestra::actualizarEstado()
{
    // A closed query and an open one without rows look the same to the user: the notice appears
    // and the count is 0.
    const bool vacia = !MyQMuestraComprobantes->isActive() || MyQMuestraComprobantes->isEmpty();
    LblSinComprobantes->setVisible(vacia);
    StatusBar->setText(
        QStringLiteral("Comprobantes mostrados : ") + QString::number(FilasMostradas()));
}

void TFrmComprobantesMuestra::Detalle()
{
    // F4 calls this method directly, so the hidden button must be tested here. isHidden reports an
    // explicit hide, not whether the window happens to be on screen.
    if (BtnDetalle->isHidden())
        return;
    TRComprobante comp;
    // IdActual is 0 without rows; the detail opens only when the voucher could be loaded.
    if (CargarComprobante(IdActual(), comp))
        MostrarDetalleComprobante(comp);
}

// Sends the ids of the listed rows, whatever is selected, in one comma-separated text. The button
// test covers F7 in grouped mode, and the row count covers a query that is closed.
void TFrmComprobantesMuestra::Imprimir()
{
    if (BtnImprimir->isHidden() || FilasMostradas() == 0)
        return;
    // The ids in list order; the current row stays where it was.
    platform::Query *q = MyQMuestraComprobantes;
    const int col = q->fieldByName(QStringLiteral("Id_Comprobante")).index();
    QStringList ids;
    for (int fila = 0; fila < q->recordCount(); ++fila)
        ids << QString::number(q->valueAt(fila, col).toLongLong());
    ServiciosMuestraComprobantes().ImprimirComprobantesPorIds(ids.join(u','));
}

// Reached by double click. A grouped row has no single voucher to edit, and id 0 means there is no
// current row. After editing, the reload shows the stored values and CargarLista returns to the
// same voucher.
void TFrmComprobantesMuestra::EditarActual()
{
    if (GroupByEmpresa || IdActual() == 0)
        return;
    ServiciosMuestraComprobantes().EditarComprobanteLIva(IdActual());
    CargarLista();
}

bool TFrmComprobantesMuestra::TeclaDialogo(QKeyEvent *ev)
{
    // With Ctrl or Alt held the keys go to the base dialog; Shift is not looked at, so Shift+F5
    // still refreshes.
    const bool sinModificador = !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    return (sinModificador
               && AtenderTecla(ev,
                   { { Qt::Key_F4, [this] { Detalle(); } },
                       { Qt::Key_F5, [this] { CargarLista(); } },
                       { Qt::Key_F7, [this] { Imprimir(); } },
                       { Qt::Key_F10,
                           [this] {
                               // Works only in multiple mode. It toggles the check box instead of
                               // the grid, so box and selection change through the same
                               // connection.
                               if (!PnlSelection->isHidden())
                                   ChkSelTodos->setChecked(!ChkSelTodos->isChecked());
                           } } }))
        || TFrmDlgBase::TeclaDialogo(ev);
}

void TFrmComprobantesMuestra::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    if (DtMod && DtMod->MyTEntidades && DtMod->MyTEntidades->isActive()
        && !DtMod->MyTEntidades->isEmpty())
        if (platform::Field *skin = DtMod->MyTEntidades->findField(QStringLiteral("Skin")))
            AplicarSkinFormulario(this, skin->asString());
    // The entry routines load the list before the dialog is shown, so the columns are laid out
    // once more here, after the skin.
    if (MyQMuestraComprobantes->isActive())
        aplicarColumnas();
    cxGrdComprobantes->setFocus();
}

// ---- Entry routines -------------------------------------------------------------------------

namespace {

// The loop of the pickers that compute their list: dates when asked, the list, the message of an
// empty one (and the dates again). NoButton when the dates were cancelled.
TModalResult cargarConReintento(TFrmComprobantesMuestra *f, const QString &mensaje)
{
    for (;;) {
        // PedirRangoFechas receives the form's own FDesde and FHasta, the same fields CargarLista
        // passes to the search.
        if (f->BuscaXFecha
            && PedirRangoFechas(QStringLiteral("Comprobantes entre Fechas"), f->FDesde, f->FHasta)
                != QMessageBox::Ok)
            return QMessageBox::NoButton;
        // Each pass asks for the vouchers of the dates just given.
        f->WIdsCompIn.clear();
        f->CargarLista();
        if (f->FilasMostradas() > 0)
            return QMessageBox::Ok;
        MsjConsultaSinResultado(0, mensaje);
        // Without dates another pass would repeat the same search, so the empty list is accepted
        // and the dialog opens with its notice. With dates the loop ends when rows are found or
        // the user cancels.
        if (!f->BuscaXFecha)
            return QMessageBox::Ok;
    }
}

QString caption(const QString &titulo)
{
    return titulo.isEmpty() ? kCaption : titulo;
}

} // namespace

TModalResult MostrarComprobantes(const QString &titulo, bool porFechas, bool porEmpresa,
    qint32 idEmpresa, const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados,
    TRComprobante &comp)
{
    TDialogoTemporal<TFrmComprobantesMuestra> f(PropietarioDialogo());
    f->setWindowTitle(caption(titulo));
    f->BuscaXFecha = porFechas;
    f->BuscaXEmpresa = porEmpresa;
    f->IdEmpresa = idEmpresa;
    f->SoTipos = tipos;
    f->SoEstados = estados;
    const QString mensaje
        = TextoSinComprobantesMuestra(TextoTiposMuestra(tipos), TextoEstadosMuestra(estados));
    if (cargarConReintento(f.get(), mensaje) == QMessageBox::NoButton)
        return QMessageBox::NoButton;
    // Done after the load, because locate needs open rows. Id 0 leaves the list on the row where
    // it opened.
    if (comp.IdComprobante != 0)
        f->MyQMuestraComprobantes->locate(QStringLiteral("Id_Comprobante"), comp.IdComprobante);
    const TModalResult r = f.Ejecutar();
    // The form is tested again after running, before it is read. With no current row comp keeps
    // what the caller passed.
    if (r == QMessageBox::Ok && f.get() && f->IdActual() != 0)
        CargarComprobante(f->IdActual(), comp);
    return r;
}

namespace {

// Shared by the pickers that receive their ids. It reports both the current row's id and the
// selected ids, and each caller uses the one that suits its mode; on another result both outputs
// are untouched.
TModalResult seleccionarDeLista(
    const QString &titulo, const QString &ids, bool multiple, qint32 &id, QString &seleccion)
{
    TDialogoTemporal<TFrmComprobantesMuestra> f(PropietarioDialogo());
    f->setWindowTitle(caption(titulo));
    f->SeleccionMultiple(multiple);
    f->WIdsCompIn = ids;
    f->CargarLista();
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get()) {
        id = f->IdActual();
        seleccion = f->IdsSeleccionados();
    }
    return r;
}

} // namespace

TModalResult SeleccionarComprobantesDeLista(const QString &titulo, QString &ids)
{
    qint32 id = 0;
    QString seleccion;
    const TModalResult r = seleccionarDeLista(titulo, ids, true, id, seleccion);
    // An OK with no row selected leaves ids empty, while cancelling keeps the caller's list.
    if (r == QMessageBox::Ok)
        ids = seleccion;
    return r;
}

TModalResult SeleccionarComprobante(const QString &titulo, const QString &ids, TRComprobante &comp)
{
    qint32 id = 0;
    QString seleccion;
    const TModalResult r = seleccionarDeLista(titulo, ids, false, id, seleccion);
    if (r == QMessageBox::Ok && id != 0)
        CargarComprobante(id, comp);
    return r;
}

// The user picks a company row, and the vouchers behind it are then searched with the same types,
// states and dates that produced the list.
TModalResult SeleccionarComprobanteFacturador(const QString &titulo, bool porFechas,
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados, QString &ids)
{
    TDialogoTemporal<TFrmComprobantesMuestra> f(PropietarioDialogo());
    f->setWindowTitle(caption(titulo));
    // Comes before the load so that the SQL is built grouped and the search is not tied to one
    // company.
    f->AgruparPorEmpresa();
    f->BuscaXFecha = porFechas;
    f->SoTipos = tipos;
    f->SoEstados = estados;
    const QString mensaje = TextoSinComprobantesMuestra(TextoTiposMuestra(tipos, false), {});
    if (cargarConReintento(f.get(), mensaje) == QMessageBox::NoButton)
        return QMessageBox::NoButton;
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get()) {
        ids.clear();
        const qint32 empresa = f->IdEmpresaActual();
        // Without rows the company would be 0, which the search takes as no restriction; the test
        // keeps ids empty in that case.
        if (f->FilasMostradas() > 0)
            GetIdsComprobantes(empresa, f->SoTipos, f->SoEstados, f->FDesde, f->FHasta, ids);
    }
    return r;
}
