/*
 * Shows the lines of a stored voucher in a modal grid, either just to read them or to let the
 * caller take the selected ones. Abrir stores the voucher and the mode in members, and leer builds
 * the query and the columns from them, so Abrir has to come first. Each change of record refreshes
 * the pending panel, whose edit in turn decides whether the button is enabled. A stored change
 * goes through leer again, which returns to the same line.
 */
#include "vouchers/pantalla/frmcomprobantedetalle.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/filaactual.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/muestrabusqueda.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "vouchers/afectaciones.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/renglonespendientes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPermisoParciales = 19;

} // namespace

TfrmComprobanteDetalle::TfrmComprobanteDetalle(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Detalle"), false)
{
    setObjectName(QStringLiteral("frmComprobanteDetalle"));
    MyQDetalle = CrearConsultaLectura(this, "MyQDetalle");
    auto *raiz = new QVBoxLayout(this);
    cxGridDetalle = CrearGrillaDatos(this, "cxGridDetalle");
    raiz->addWidget(cxGridDetalle, 1);

    PnlPendiente = CrearControl<QWidget>(this, "PnlPendiente");
    auto *pendiente = new QHBoxLayout(PnlPendiente);
    pendiente->addWidget(
        new QLabel(QStringLiteral("Establecer nueva cantidad Pendiente :"), PnlPendiente));
    EdtPendiente = CrearEdit(PnlPendiente, "EdtPendiente", 20);
    pendiente->addWidget(EdtPendiente);
    BtnCambiarPendiente
        = CrearBoton(PnlPendiente, "BtnCambiarPendiente", QStringLiteral("Cambiar Pendiente"));
    pendiente->addWidget(BtnCambiarPendiente);
    pendiente->addStretch(1);
    PnlPendiente->setVisible(false);
    raiz->addWidget(PnlPendiente);

    ChkSelTodos
        = CrearControl<QCheckBox>(this, "ChkSelTodos", QStringLiteral("Seleccionar todos [F10]"));
    ChkSelTodos->setVisible(false);
    raiz->addWidget(ChkSelTodos);
    raiz->addLayout(FilaBotones());

    connect(EdtPendiente, &QLineEdit::textChanged, this, [this] { actualizarBoton(); });
    connect(BtnCambiarPendiente, &QPushButton::clicked, this,
        &TfrmComprobanteDetalle::CambiarPendiente);
    ConectarSeleccionarTodo(ChkSelTodos, cxGridDetalle);
    resize(860, 480);
}

TImporte TfrmComprobanteDetalle::importeRenglon(const char *nombre) const
{
    return ImporteFilaActual(MyQDetalle, nombre);
}

void TfrmComprobanteDetalle::leer()
{
    // Taken before the query closes, so that a reread after a change can return to the line the
    // user was on; the first read starts at 1.
    const int fila = MyQDetalle->isActive() ? MyQDetalle->recNo() : 1;
    MyQDetalle->close();
    MyQDetalle->setSql(
        SqlRenglonesComprobante(m_comp.TipoComprobante, m_seleccion, m_soloPendientes));
    MyQDetalle->paramByName(QStringLiteral("id")).setAsInteger(m_comp.IdComprobante);
    if (m_seleccion && EsQueryDebug())
        MsjInformacion(MyQDetalle->expandedSql());
    MyQDetalle->open();
    // Done on the first read only. A second connect would run actualizarPanel twice for each
    // scroll after a reread.
    if (!cxGridDetalle->dataset()) {
        cxGridDetalle->setDataset(MyQDetalle);
        connect(MyQDetalle, &platform::Dataset::afterScroll, this,
            &TfrmComprobanteDetalle::actualizarPanel);
    }
    const bool pendientes = MuestraPendientes(m_comp.TipoComprobante);
    // The concept check is made for invoice types only. Such an invoice shows no code, quantity or
    // unit price, and its description column is headed as the concept.
    const bool concepto = TiposFacturas.contiene(m_comp.TipoComprobante)
        && EsComprobanteDeConcepto(m_comp.IdComprobante);
    // Everything is hidden first, so a field outside the table below, such as Id_Venta, can be
    // read by the code without appearing as a column.
    for (int i = 0; i < MyQDetalle->fieldCount(); ++i)
        MyQDetalle->field(i).setVisible(false);
    const struct
    {
        const char *campo;
        QString titulo;
        bool visible;
        QString mascara;
    } columnas[] = {
        { "CodigoArticulo", QStringLiteral("Código"), !concepto, {} },
        { "Cantidad", QStringLiteral("Cantidad"), !concepto, GetMascaraUnidades() },
        { "DescripcionArticulo",
            concepto ? QStringLiteral("Concepto") : QStringLiteral("Descripción"), true, {} },
        { "PreciounitRenglon", QStringLiteral("P.unitario"), !concepto, GetMascaraImporte() },
        { "PrecioTotalRenglon", QStringLiteral("P.Total"), true, GetMascaraImporte() },
        { "DivisaAbreviacion", QStringLiteral("Divisa"), true, {} },
        { "Observaciones", QStringLiteral("Observaciones"), pendientes, {} },
        { "Entregado", QStringLiteral("Entregado"), pendientes, GetMascaraUnidades() },
        { "Pendiente", QStringLiteral("Pendiente"), pendientes, GetMascaraUnidades() },
    };
    for (const auto &c : columnas) {
        platform::Field &f = MyQDetalle->fieldByName(QString::fromLatin1(c.campo));
        f.setDisplayLabel(c.titulo);
        f.setVisible(c.visible);
        if (!c.mascara.isEmpty())
            f.setDisplayFormat(c.mascara);
    }
    cxGridDetalle->datasetModel()->refreshColumns();
    const int descripcion
        = cxGridDetalle->datasetModel()->columnOf(QStringLiteral("DescripcionArticulo"));
    if (descripcion >= 0)
        cxGridDetalle->horizontalHeader()->setSectionResizeMode(descripcion, QHeaderView::Stretch);
    // The reread may bring fewer lines: from record 5 with 3 lines left it goes to record 3. An
    // empty result is skipped because the minimum would be 0, which is no record.
    if (!MyQDetalle->isEmpty())
        MyQDetalle->setRecNo(std::min(fila, MyQDetalle->recordCount()));
    // Called directly as well, so that the panel is also brought up to date when no record was
    // set.
    actualizarPanel();
}

bool TfrmComprobanteDetalle::Abrir(const TRComprobante &comp, bool seleccion, bool soloPendientes)
{
    m_comp = comp;
    m_seleccion = seleccion;
    m_soloPendientes = soloPendientes;
    leer();
    if (MyQDetalle->isEmpty()) {
        MsjInformacion(QStringLiteral("El Comprobante no posee Detalle."));
        return false;
    }
    setWindowTitle(QStringLiteral("Detalle de ") + GetNombreYNroComprobante(comp.IdComprobante)
        + QStringLiteral(" de ") + comp.CodigoEmpresa + QStringLiteral(" - ") + comp.NombreEmpresa);
    if (seleccion) {
        // In this mode a click toggles one row and leaves the others selected, so the user starts
        // with every line and takes out the unwanted ones.
        cxGridDetalle->setSelectionMode(QAbstractItemView::MultiSelection);
        ChkSelTodos->setVisible(true);
        ChkSelTodos->setChecked(true);
        cxGridDetalle->selectAll();
    }
    return true;
}

void TfrmComprobanteDetalle::actualizarPanel()
{
    // A line delivered in full, say 10 of 10, has no pending quantity to set, so the panel
    // disappears on it.
    const bool mostrar = MuestraPendientes(m_comp.TipoComprobante) && MyQDetalle->isActive()
        && !MyQDetalle->isEmpty() && importeRenglon("Entregado") != importeRenglon("Cantidad");
    PnlPendiente->setVisible(mostrar);
    if (mostrar)
        EdtPendiente->setText(importeRenglon("Pendiente").toStringSistema(2));
    // Needed although setting the text can trigger it: QLineEdit sends no textChanged when the
    // text stays the same, as between two lines that both have 5 pending.
    actualizarBoton();
}

void TfrmComprobanteDetalle::actualizarBoton()
{
    const auto valor = TImporte::ParseUsuario(EdtPendiente->text());
    // With a quantity of 10, 4 delivered and 6 pending, the edit may hold 0 to 6, but 6 itself
    // leaves the button disabled because nothing would change. Text that is not a number disables
    // it too.
    const TImporte maximo = importeRenglon("Cantidad") - importeRenglon("Entregado");
    BtnCambiarPendiente->setEnabled(PnlPendiente->isVisible() && valor && !valor->EsNegativo()
        && *valor <= maximo && *valor != importeRenglon("Pendiente"));
}

void TfrmComprobanteDetalle::CambiarPendiente()
{
    // The button's state serves as the validation, so a direct call cannot store a value that
    // actualizarBoton refused. The permission is asked only once there is a change to store.
    if (!BtnCambiarPendiente->isEnabled() || !TienePermiso(kPermisoParciales, true))
        return;
    const auto valor = TImporte::ParseUsuario(EdtPendiente->text());
    const qint32 idVenta = qint32(MyQDetalle->fieldByName(QStringLiteral("Id_Venta")).asInteger());
    if (!valor || !CambiarPendienteRenglon(m_comp.IdComprobante, idVenta, *valor)) {
        MsjError(QStringLiteral("No se pudo cambiar la cantidad Pendiente."));
        return;
    }
    // The whole query is read again instead of patching the row, so the figures shown are the
    // stored ones.
    leer();
    BtnCambiarPendiente->setEnabled(false);
}

QString TfrmComprobanteDetalle::IdsSeleccionados() const
{
    // The leading :: selects the free function of the same name; without it the member would hide
    // it.
    return ::IdsSeleccionados(cxGridDetalle, MyQDetalle, QStringLiteral("Id_Venta"));
}

bool TfrmComprobanteDetalle::TeclaDialogo(QKeyEvent *ev)
{
    // The box is visible only in selection mode, so when the lines are just being viewed F10 goes
    // to the base dialog.
    if (ev->key() == Qt::Key_F10 && ChkSelTodos->isVisible()) {
        ChkSelTodos->toggle();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

void MostrarDetalleComprobante(const TRComprobante &comp)
{
    if (!DtModComprobantesListo())
        return;
    TDialogoTemporal<TfrmComprobanteDetalle> f(PropietarioDialogo());
    if (f->Abrir(comp, false, false))
        f.Ejecutar();
}

TModalResult SeleccionarRenglonesPendientes(
    const QString &, const TRComprobante &comp, bool soloPendientes, QString &ids)
{
    // Cleared before any check, so each early return leaves the caller with an empty list and not
    // with an earlier one.
    ids.clear();
    if (!DtModComprobantesListo())
        return QMessageBox::Cancel;
    TDialogoTemporal<TfrmComprobanteDetalle> f(PropietarioDialogo());
    // Abrir has already told the user that there are no lines, so this only reports a cancel.
    if (!f->Abrir(comp, true, soloPendientes))
        return QMessageBox::Cancel;
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        ids = f->IdsSeleccionados();
    return r;
}
