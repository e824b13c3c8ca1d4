/*
 * Browses stored vouchers in a modal dialog: a listing query holds the vouchers, and its current
 * record decides everything else on screen. An entry routine takes one of a fixed number of slots,
 * applies the permissions, loads the listing and runs the dialog. Moving in the listing fires
 * afterScroll, which runs ComprobanteActual; that reads the header, lines, applications and taxes
 * and finally sets buttons and panels through aplicarReglas. Code that opens or refreshes the
 * listing blocks its signals meanwhile and calls ComprobanteActual itself, so that a voucher is
 * read once.
 */
#include "vouchers/pantalla/frmcomprobantesabm.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/editcopiable.h"
#include "foundation/encabezadoform.h"
#include "foundation/filaactual.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzini.h"
#include "foundation/mensajes.h"
#include "foundation/navegacionregistro.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "session/permisos.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/otrostributos.h"
#include "vouchers/tiposcomprobantes.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr int kPermisoVerEstado = 6;

// The open browsers, shared by all the entry routines. A null entry is a free slot, and QPointer
// turns null by itself if a browser is destroyed, so no entry can dangle.
std::array<QPointer<TFrmComprobantesABM>, kMaxNavegadores> g_navegadores;

// The first free slot, -1 when every one is taken.
int slotLibre()
{
    for (int i = 0; i < kMaxNavegadores; ++i)
        if (!g_navegadores[size_t(i)])
            return i;
    return -1;
}

// Compares with the voucher each browser has on screen, not with the rest of its listing: a
// browser going through 50 vouchers blocks only the one it is showing.
bool yaAbierto(qint32 id)
{
    for (const auto &n : g_navegadores)
        if (n && n->IdActual() == id)
            return true;
    return false;
}

// This signature, parent and object name, is the one CrearEnTabla receives as its creator, as with
// campoImporte; changing it breaks those tables.
QLineEdit *campoLectura(QWidget *padre, const char *nombre)
{
    return HacerEditCopiable(CrearControl<QLineEdit>(padre, nombre));
}

QLineEdit *campoImporte(QWidget *padre, const char *nombre)
{
    QLineEdit *e = campoLectura(padre, nombre);
    e->setAlignment(Qt::AlignRight);
    return e;
}

platform::DataGrid *grilla(QWidget *padre, const char *nombre)
{
    auto *g = new platform::DataGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setEditable(false);
    return g;
}

// Shows only the given fields of the grid's dataset, in that order of captions; `sumas` get a
// footer total.
struct TColumna
{
    const char *campo;
    QString titulo;
};

// Expects the query to be open already, since it works on the fields of the result. It runs again
// for each voucher shown, so it resets whatever the previous call left in the grid.
void mostrarColumnas(platform::DataGrid *g, platform::Query *q,
    std::initializer_list<TColumna> columnas, std::initializer_list<const char *> sumas = {})
{
    if (!g->dataset())
        g->setDataset(q);
    for (int i = 0; i < q->fieldCount(); ++i)
        q->field(i).setVisible(false);
    for (const TColumna &c : columnas) {
        // A caption whose field is not in the query is skipped without an error.
        if (platform::Field *f = q->findField(QLatin1String(c.campo))) {
            f->setVisible(true);
            f->setDisplayLabel(c.titulo);
        }
    }
    // Refreshed before columnOf is asked, so that the totals land on the columns as they are now
    // shown.
    g->datasetModel()->refreshColumns();
    // The grid is reused from voucher to voucher; a total left from before could sit under a
    // column that now shows another field.
    g->clearColumnSums();
    for (const char *s : sumas) {
        const int col = g->datasetModel()->columnOf(QLatin1String(s));
        if (col >= 0)
            g->setColumnSum(col, GetMascaraImporte());
    }
    g->setFooterVisible(sumas.size() > 0);
    g->horizontalHeader()->setStretchLastSection(true);
}

// What the current row's column shows; empty without a row (no voucher on screen).
QString textoMostrado(const platform::Query *q, const char *nombre)
{
    const platform::Field *f = CampoFilaActual(q, nombre);
    return f ? f->displayText().trimmed() : QString();
}

QString mascara(const TImporte &v)
{
    return v.toStringSistema(2);
}

// The slot taken while the browser lives (hints reach its status panel through its own event()).
class TUsoNavegador
{
public:
    TUsoNavegador(int slot, TFrmComprobantesABM *f)
        : m_slot(slot)
    {
        // Registered before the voucher is loaded, so from then on the slot counts as taken and
        // yaAbierto can see the browser.
        g_navegadores[size_t(slot)] = f;
    }
    // Frees the slot on every way out of conNavegador, also when the dialog was created but never
    // shown.
    ~TUsoNavegador() { g_navegadores[size_t(m_slot)] = nullptr; }
    // A copy would free the slot in its own destructor while the browser is still open.
    TUsoNavegador(const TUsoNavegador &) = delete;
    TUsoNavegador &operator=(const TUsoNavegador &) = delete;

private:
    int m_slot;
};

} // namespace

TFrmComprobantesABM::TFrmComprobantesABM(QWidget *owner)
    : QDialog(owner)
{
    // The queries have to exist before conectar, which connects MyQListado, and before any
    // navigation button can be pressed. Each entry fills the member it names.
    CrearEnTabla<platform::Query>(this, CrearConsultaLectura,
        { { MyQListado, "MyQListado" }, { MyQCabecera, "MyQCabecera" },
            { MyQRenglones, "MyQRenglones" }, { MyQImputaciones, "MyQImputaciones" },
            { MyQAfectados, "MyQAfectados" }, { MyQConformacion, "MyQConformacion" },
            { MyQTasasIVA, "MyQTasasIVA" }, { MyQOtrosTributos, "MyQOtrosTributos" } });
    // These actions are not attached to any control here; aplicarReglas asks for their state to
    // show or hide buttons and to feed the rules.
    CrearEnTabla<QAction>(this,
        { { ActCompABMLIva, "ActCompABMLIva" }, { ActUsaContabilidad, "ActUsaContabilidad" },
            { ActCobradores, "ActCobradores" },
            { ActMailEnviarComprobantes, "ActMailEnviarComprobantes" },
            { ActUsaExpedicion, "ActUsaExpedicion" } });
    construir();
    conectar();
    // Read once per browser; ComprobanteActual compares the currency of each voucher with it.
    DivisaSistema = GetMonedaSucursal();
    // Supervisor-only buttons.
    BtnComisionManual->setVisible(EsSupervisor());
    BtnConstatar->setVisible(EsSupervisor());
    resize(980, 700);
}

TFrmComprobantesABM::~TFrmComprobantesABM() = default;

void TFrmComprobantesABM::construir()
{
    auto *raiz = AbrirDialogo(this, "FrmComprobantesABM", QStringLiteral("Estado de Comprobantes"));
    JvLblTitulo = AgregarEncabezado(raiz, this, "JvLblTitulo", 1.4);
    raiz->addWidget(construirCabecera());

    PageControl = CrearControl<QTabWidget>(this, "PageControl");
    TabTotales = construirTotales();
    PageControl->addTab(TabTotales, QStringLiteral("Totales e Impuestos"));
    // A tab holding only its grid.
    const auto pestanaGrilla = [this](QWidget *&tab, platform::DataGrid *&grid, const char *nombre,
                                   const QString &titulo) {
        tab = new QWidget(PageControl);
        grid = grilla(tab, nombre);
        (new QVBoxLayout(tab))->addWidget(grid);
        PageControl->addTab(tab, titulo);
    };
    pestanaGrilla(TabDetalle, GridDetalle, "GridDetalle", QStringLiteral("Detalle"));
    pestanaGrilla(
        TabConformacion, GridConformacion, "GridConformacion", QStringLiteral("Conformación"));
    pestanaGrilla(
        TabAfectados, GridAfectados, "GridAfectados", QStringLiteral("Comprob.Afectados"));
    pestanaGrilla(
        TabImputaciones, GridImputaciones, "GridImputaciones", QStringLiteral("Imputaciones "));
    raiz->addWidget(PageControl, 1);

    raiz->addLayout(CrearFilaBotones(this,
        { { BtnBuscar, "BtnBuscar", QStringLiteral("&Buscar") },
            { BtnTipo, "BtnTipo", QStringLiteral("&Tipo") },
            { BtnDetalle, "BtnDetalle", QStringLiteral("&Detalle") },
            { BtnFinanciacion, "BtnFinanciacion", QStringLiteral("Parámetros Financiación") },
            { BtnAnular, "BtnAnular", QStringLiteral("&Anular") },
            { BtnEliminar, "BtnEliminar", QStringLiteral("&Eliminar") },
            { BtnCambiarEstado, "BtnCambiarEstado", QStringLiteral("Cambiar &Estado") },
            { BtnCambiarSaldo, "BtnCambiarSaldo", QStringLiteral("Cambiar &Saldo") },
            { BtnCambiarVendedor, "BtnCambiarVendedor", QStringLiteral("Cambiar &Vendedor") } }));
    raiz->addLayout(CrearFilaBotones(this,
        { { BtnImprimir, "BtnImprimir", QStringLiteral("&Imprimir [F7]") },
            { BtnImprimirResumen, "BtnImprimirResumen", QStringLiteral("Imprimir Resumen") },
            { BtnEnviarMail, "BtnEnviarMail", QStringLiteral("&Enviar por EMail") },
            { BtnEditar, "BtnEditar", QStringLiteral("Editar") },
            { BtnExpedicion, "BtnExpedicion", QStringLiteral("Expedición") },
            { BtnAsiento, "BtnAsiento", QStringLiteral("Generar Asiento Contable") },
            { BtnPami, "BtnPami", QStringLiteral("Exportar al PAMI") },
            { BtnConstatar, "BtnConstatar", QStringLiteral("WSConstatar") },
            { BtnComisionManual, "BtnComisionManual", QStringLiteral("Comisión Manual") } }));
    auto *fila3 = new QHBoxLayout;
    // The buttons pass the movement as a member pointer and it is applied to the listing, never to
    // a detail query. The screen follows through afterScroll, so no button has to reload anything.
    CrearNavegacionDataset(this, fila3, { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo },
        [this](void (platform::Dataset::*mover)()) { (MyQListado->*mover)(); });
    fila3->addStretch(1);
    AgregarBotones(fila3, this,
        { { BtnVolver, "BtnVolver", QStringLiteral("&Volver") },
            { BtnSalir, "BtnSalir", QStringLiteral("&Salir") } });
    raiz->addLayout(fila3);

    StatusBar = CrearControl<QStatusBar>(this, "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // The left label takes the free width and shows the hints that arrive in event(); the right
    // one holds the number of records in the listing.
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel1 = CrearControl<QLabel>(StatusBar, "StatusPanel1");
    StatusBar->addWidget(StatusPanel0, 1);
    StatusBar->addPermanentWidget(StatusPanel1);
    raiz->addWidget(StatusBar);
}

// Lays the header out on a grid of eight columns, with f as the current row. A group added in
// between needs its own ++f, or it lands on top of the previous one.
QWidget *TFrmComprobantesABM::construirCabecera()
{
    auto *cab = new QWidget(this);
    auto *g = new QGridLayout(cab);
    g->setContentsMargins(0, 0, 0, 0);
    auto etiqueta = [cab](const QString &t) { return new QLabel(t, cab); };
    CrearEnTabla<QLineEdit>(cab, campoLectura,
        { { EdtTipo, "EdtTipo" }, { EdtNumero, "EdtNumero" }, { EdtFecha, "EdtFecha" },
            { EdtHora, "EdtHora" }, { EdtVence, "EdtVence" }, { EdtEstado, "EdtEstado" } });
    EdtEstado->setAutoFillBackground(true);
    LblFechaPago = etiqueta(QStringLiteral("Fecha Pago"));
    EdtFechaPago = campoLectura(cab, "EdtFechaPago");
    LblFechaLIva = etiqueta(QStringLiteral("Fecha L.IVA"));
    EdtFechaLIva = campoLectura(cab, "EdtFechaLIva");
    BtnFechaLIva = CrearBoton(cab, "BtnFechaLIva", QStringLiteral("..."));
    BtnFechaLIva->setToolTip(QStringLiteral("Cambiar fecha Libro de IVA"));
    // Qt sends the status tip as an event that climbs to the parents, so it reaches event() and
    // ends up in StatusPanel0.
    BtnFechaLIva->setStatusTip(QStringLiteral("Cambiar fecha Libro de IVA"));
    int f = 0;
    g->addWidget(etiqueta(QStringLiteral("Tipo")), f, 0);
    g->addWidget(EdtTipo, f, 1, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Numero")), f, 4);
    g->addWidget(EdtNumero, f, 5);
    g->addWidget(etiqueta(QStringLiteral("Estado")), f, 6);
    g->addWidget(EdtEstado, f, 7);
    ++f;
    g->addWidget(etiqueta(QStringLiteral("Fecha")), f, 0);
    g->addWidget(EdtFecha, f, 1);
    g->addWidget(etiqueta(QStringLiteral("Hora")), f, 2);
    g->addWidget(EdtHora, f, 3);
    g->addWidget(etiqueta(QStringLiteral("Vence")), f, 4);
    g->addWidget(EdtVence, f, 5);
    g->addWidget(LblFechaPago, f, 6);
    g->addWidget(EdtFechaPago, f, 7);
    ++f;
    EdtEmpresa = campoLectura(cab, "EdtEmpresa");
    EdtCuit = campoLectura(cab, "EdtCuit");
    EdtCondIVA = campoLectura(cab, "EdtCondIVA");
    g->addWidget(etiqueta(QStringLiteral("Empresa")), f, 0);
    g->addWidget(EdtEmpresa, f, 1, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("CUIT/Doc.")), f, 4);
    g->addWidget(EdtCuit, f, 5);
    g->addWidget(EdtCondIVA, f, 6, 1, 2);
    ++f;
    auto *filaLIva = new QHBoxLayout;
    filaLIva->addWidget(EdtFechaLIva);
    filaLIva->addWidget(BtnFechaLIva);
    g->addWidget(LblFechaLIva, f, 6);
    g->addLayout(filaLIva, f, 7);

    // Labels and edits share a panel, so one setVisible hides the whole group. The seller, concept
    // and id groups are built the same way for the same reason.
    PnlDivisa = CrearControl<QWidget>(cab, "PnlDivisa");
    auto *div = new QHBoxLayout(PnlDivisa);
    div->setContentsMargins(0, 0, 0, 0);
    EdtDivisa = campoLectura(PnlDivisa, "EdtDivisa");
    EdtCotizacion = campoImporte(PnlDivisa, "EdtCotizacion");
    div->addWidget(new QLabel(QStringLiteral("Divisa"), PnlDivisa));
    div->addWidget(EdtDivisa);
    div->addWidget(new QLabel(QStringLiteral("Cotización"), PnlDivisa));
    div->addWidget(EdtCotizacion);
    // Shares row 3 with the VAT book date: this panel covers columns 0 to 5 and the date uses 6
    // and 7, which is why f was not advanced between them.
    g->addWidget(PnlDivisa, f, 0, 1, 6);
    ++f;

    PnlVendedor = CrearControl<QWidget>(cab, "PnlVendedor");
    auto *ven = new QHBoxLayout(PnlVendedor);
    ven->setContentsMargins(0, 0, 0, 0);
    LblVendedor = CrearControl<QLabel>(PnlVendedor, "LblVendedor", QStringLiteral("Vendedor"));
    EdtVendedor = campoLectura(PnlVendedor, "EdtVendedor");
    EdtPorcComision = campoImporte(PnlVendedor, "EdtPorcComision");
    EdtImporteComision = campoImporte(PnlVendedor, "EdtImporteComision");
    ven->addWidget(LblVendedor);
    ven->addWidget(EdtVendedor, 2);
    ven->addWidget(new QLabel(QStringLiteral("Comisión :"), PnlVendedor));
    ven->addWidget(EdtPorcComision);
    ven->addWidget(EdtImporteComision);
    g->addWidget(PnlVendedor, f, 0, 1, 8);
    ++f;

    PnlConcepto = CrearControl<QWidget>(cab, "PnlConcepto");
    auto *con = new QHBoxLayout(PnlConcepto);
    con->setContentsMargins(0, 0, 0, 0);
    EdtConcepto = campoLectura(PnlConcepto, "EdtConcepto");
    con->addWidget(new QLabel(QStringLiteral("Concepto"), PnlConcepto));
    con->addWidget(EdtConcepto, 1);
    g->addWidget(PnlConcepto, f, 0, 1, 8);
    ++f;

    EdtResponsable = campoLectura(cab, "EdtResponsable");
    g->addWidget(etiqueta(QStringLiteral("Responsable :")), f, 0);
    g->addWidget(EdtResponsable, f, 1, 1, 3);
    PnlId = CrearControl<QWidget>(cab, "PnlId");
    auto *idl = new QHBoxLayout(PnlId);
    idl->setContentsMargins(0, 0, 0, 0);
    EdtId = campoLectura(PnlId, "EdtId");
    idl->addWidget(new QLabel(QStringLiteral("Id.:"), PnlId));
    idl->addWidget(EdtId);
    g->addWidget(PnlId, f, 4, 1, 2);
    return cab;
}

QWidget *TFrmComprobantesABM::construirTotales()
{
    auto *tab = new QWidget(this);
    auto *h = new QHBoxLayout(tab);
    auto *totales = new QGroupBox(QStringLiteral("Totales"), tab);
    CrearEnTabla<QLineEdit>(totales, campoImporte,
        { { EdtNetoNoGravado, "EdtNetoNoGravado" }, { EdtNetoGravado, "EdtNetoGravado" },
            { EdtSubTotal, "EdtSubTotal" }, { EdtTotalIVA, "EdtTotalIVA" },
            { EdtOtrosTributos, "EdtOtrosTributos" } });
    // The discount has its own panel because ComprobanteActual hides it, label included, for a
    // voucher without discounts.
    PnlDescuento = CrearControl<QWidget>(totales, "PnlDescuento");
    auto *desc = new QHBoxLayout(PnlDescuento);
    desc->setContentsMargins(0, 0, 0, 0);
    LblDescuento = CrearControl<QLabel>(PnlDescuento, "LblDescuento", QStringLiteral("Descuentos"));
    EdtDescuento = campoImporte(PnlDescuento, "EdtDescuento");
    desc->addWidget(LblDescuento);
    desc->addWidget(EdtDescuento);
    DisponerFilas(totales,
        { { "Neto No Gravado", EdtNetoNoGravado }, { "Neto Gravado", EdtNetoGravado },
            { "SubTotal", EdtSubTotal }, { "Total IVA", EdtTotalIVA },
            { "Otros Tributos", EdtOtrosTributos }, TFilaForm::Ancho(PnlDescuento) });
    h->addWidget(totales);

    auto *medio = new QVBoxLayout;
    // Kept in a member since ComprobanteActual hides the group when the voucher has no rates; the
    // group of other taxes below is local and stays in view even when its grid is empty.
    GrpTasasIVA = CrearControl<QGroupBox>(tab, "GrpTasasIVA", QStringLiteral("Tasas de IVA"));
    GridTasasIVA = grilla(GrpTasasIVA, "GridTasasIVA");
    (new QVBoxLayout(GrpTasasIVA))->addWidget(GridTasasIVA);
    medio->addWidget(GrpTasasIVA, 1);
    auto *grpOtros = new QGroupBox(QStringLiteral("Otros Tributos"), tab);
    GridOtrosTributos = grilla(grpOtros, "GridOtrosTributos");
    EdtTotalOtrosTributos = campoImporte(grpOtros, "EdtTotalOtrosTributos");
    auto *vo = new QVBoxLayout(grpOtros);
    vo->addWidget(GridOtrosTributos, 1);
    vo->addWidget(EdtTotalOtrosTributos);
    medio->addWidget(grpOtros, 1);
    h->addLayout(medio, 2);

    auto *derecha = new QWidget(this);
    EdtTotal = campoImporte(tab, "EdtTotal");
    EdtSaldo = campoImporte(tab, "EdtSaldo");
    EdtSaldo->setAutoFillBackground(true);
    QFont grande = EdtTotal->font();
    grande.setBold(true);
    EdtTotal->setFont(grande);
    EdtSaldo->setFont(grande);
    DisponerFilas(derecha, { { "Total", EdtTotal }, { "Saldo", EdtSaldo } })
        ->setContentsMargins(0, 0, 0, 0);
    h->addWidget(derecha);
    return tab;
}

void TFrmComprobantesABM::conectar()
{
    using F = TFrmComprobantesABM;
    // Annulling and deleting run the same routine with a different target state. Volver and Salir
    // both close the dialog but with different results, which the entry routines return to their
    // caller.
    ConectarClics(this,
        { { BtnBuscar, &F::Buscar }, { BtnTipo, &F::CambiarTipo }, { BtnDetalle, &F::VerDetalle },
            { BtnFinanciacion, &F::ParametrosFinanciacion },
            { BtnAnular, [this] { AnularEliminar(Estados::Anulado); } },
            { BtnEliminar, [this] { AnularEliminar(Estados::Eliminado); } },
            { BtnCambiarEstado, &F::CambiarEstado }, { BtnCambiarSaldo, &F::CambiarSaldo },
            { BtnCambiarVendedor, &F::CambiarVendedor }, { BtnImprimir, &F::Imprimir },
            { BtnImprimirResumen, &F::ImprimirResumen }, { BtnEnviarMail, &F::EnviarMail },
            { BtnEditar, &F::Editar }, { BtnExpedicion, &F::Expedicion },
            { BtnAsiento, &F::GenerarAsiento }, { BtnPami, &F::ExportarPAMI },
            { BtnFechaLIva, &F::CambiarFechaLIva }, { BtnConstatar, &F::Constatar },
            { BtnComisionManual, &F::ComisionManual },
            { BtnVolver, [this] { done(ResultadoNavegador::Volver); } },
            { BtnSalir, [this] { done(ResultadoNavegador::Ok); } } });
    // A double-click acts on the row clicked, wherever the grid's cursor was.
    auto dobleClic = [this](platform::DataGrid *g, void (TFrmComprobantesABM::*m)()) {
        connect(g, &QAbstractItemView::doubleClicked, this, [this, g, m](const QModelIndex &i) {
            // Model rows count from 0 and records from 1, so a click on row 3 goes to record 4.
            // The record has to be set before the handler runs, because the handler takes no
            // argument.
            if (g->dataset() && i.isValid() && i.row() < g->dataset()->recordCount())
                g->dataset()->setRecNo(i.row() + 1);
            (this->*m)();
        });
    };
    dobleClic(GridAfectados, &TFrmComprobantesABM::AbrirAfectado);
    dobleClic(GridImputaciones, &TFrmComprobantesABM::AbrirImputacion);
    dobleClic(GridConformacion, &TFrmComprobantesABM::AbrirConformacion);
    // The one link between moving in the listing and redrawing the screen. Any code that blocks
    // the signals of MyQListado must call ComprobanteActual afterwards.
    connect(
        MyQListado, &platform::Dataset::afterScroll, this, &TFrmComprobantesABM::ComprobanteActual);
}

// ---- Reading --------------------------------------------------------------------------------

void TFrmComprobantesABM::formatear(platform::Query *q)
{
    FormatearCamposReales(q);
    // Two-digit years apply to the listing and to each detail query, and so to the header edits,
    // which copy the display text of the fields.
    FormatearCamposFecha(QStringLiteral("dd/MM/yy"), q);
}

// The key for all the detail queries. The rest of the class takes 0 as no voucher on screen.
qint32 TFrmComprobantesABM::IdActual() const
{
    return qint32(EnteroFilaActual(MyQListado, "Id_Comprobante"));
}

quint8 TFrmComprobantesABM::TipoActual() const
{
    return quint8(EnteroFilaActual(MyQListado, "TipoComprobante"));
}

// The state as it was read with the listing. After a change it can be older than the one in
// MyQCabecera, which is why the colours and the rules look at the header.
quint8 TFrmComprobantesABM::EstadoActual() const
{
    return quint8(EnteroFilaActual(MyQListado, "Estado"));
}

// Common path of all the detail queries. The text has to contain an :id parameter, and it must be
// set before the parameter is looked up and bound. Formatting comes last because it works on the
// fields of the open result.
void TFrmComprobantesABM::abrirDetalle(platform::Query *q, const QStringList &sql, qint32 id)
{
    q->close();
    q->setSql(sql);
    q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    formatear(q);
}

void TFrmComprobantesABM::AbrirEnComprobante(qint32 id)
{
    // A single voucher is looked up by its id whatever its type or state, so the sets of a listing
    // do not apply here.
    SoTiposTipos.limpiar();
    SoTiposEstados.limpiar();
    MyQListado->close();
    QStringList sql = SqlListadoNavegador();
    // The user's scope: entity and branch when limited to them, denied points of sale. A
    // deleted voucher is still found, so that it is told as deleted.
    const QString alcance = FiltroPtosVtaDenegados(TFiltroSistema(0x0B), QStringLiteral("F"));
    // Without a scope the AND is left out too, as it would leave the condition unfinished.
    sql << QStringLiteral("WHERE (F.Id_Comprobante = :id)")
            + (alcance.trimmed().isEmpty() ? QString() : QStringLiteral("AND") + alcance);
    MyQListado->setSql(sql);
    MyQListado->paramByName(QStringLiteral("id")).setAsInteger(id);
    {
        // The voucher is read once, below, with the listing formatted.
        const QSignalBlocker sinLectura(MyQListado);
        MyQListado->open();
    }
    formatear(MyQListado);
    StatusPanel1->setText(
        QStringLiteral("Registros Mostrados : ") + QString::number(MyQListado->recordCount()));
    // The signals were blocked during the open, so the screen has to be filled by hand.
    ComprobanteActual();
}

void TFrmComprobantesABM::AbrirListado(
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados)
{
    MyQListado->close();
    QStringList sql = SqlListadoNavegador();
    const QString where = WhereListadoNavegador(tipos, estados);
    // Without any condition no WHERE is added and the ORDER BY follows the base text directly.
    if (!where.isEmpty())
        sql << where;
    // The id settles the order among vouchers of the same date, so next and previous go through
    // them in a fixed sequence.
    sql << QStringLiteral("ORDER BY F.Fecha, F.Id_Comprobante");
    MyQListado->setSql(sql);
    if (EsQueryDebug())
        MsjInformacion(MyQListado->expandedSql());
    {
        // Opening would otherwise send afterScroll and read all the details of the first voucher,
        // which the call at the end then reads again.
        const QSignalBlocker sinLectura(MyQListado);
        MyQListado->open();
    }
    formatear(MyQListado);
    // Must follow formatear, which formats the real fields in general; the exchange rate then gets
    // its own mask in place of that one.
    if (platform::Field *f = MyQListado->findField(QStringLiteral("CotizacionDivisa")))
        f->setDisplayFormat(GetMascaraCotizacion());
    StatusPanel1->setText(
        QStringLiteral("Registros Mostrados : ") + QString::number(MyQListado->recordCount()));
    ComprobanteActual();
}

void TFrmComprobantesABM::colorearEstado()
{
    auto pintar = [](QLineEdit *e, const QColor &c) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, c);
        e->setPalette(p);
    };
    // Both edits go back to their neutral colour first, or a voucher in another state would keep
    // the colour of the one before.
    pintar(EdtEstado, palette().color(QPalette::Window));
    pintar(EdtSaldo, QColor(255, 251, 240));
    // Taken from the header and not from the listing, so that a state changed a moment ago gets
    // its colour as soon as the header is read again.
    const quint8 estado = MyQCabecera->isActive() && !MyQCabecera->isEmpty()
        ? quint8(MyQCabecera->fieldByName(QStringLiteral("Estado")).asInteger())
        : 0;
    // Paid turns only the state green, unpaid turns both state and balance red, and annulled turns
    // only the state yellow. Other states keep the neutral colours.
    if (estado == Estados::Pago)
        pintar(EdtEstado, QColor(0, 255, 0));
    else if (estado == Estados::Impago) {
        pintar(EdtEstado, QColor(255, 128, 128));
        pintar(EdtSaldo, QColor(255, 128, 128));
    } else if (estado == Estados::Anulado)
        pintar(EdtEstado, QColor(255, 255, 0));
}

void TFrmComprobantesABM::leerCabecera()
{
    // The header is queried again by id although the listing has the voucher, so changes stored
    // since the listing was opened appear.
    abrirDetalle(MyQCabecera, SqlCabeceraNavegador(), IdActual());
    const platform::Query *c = MyQCabecera;
    EdtTipo->setText(textoMostrado(c, "TipoNombre"));
    // A point of sale "0003" and a number "00000125" are shown as "0003-00000125"; the zeros
    // already come in the fields.
    EdtNumero->setText(
        textoMostrado(c, "NroPtoVtaConCeros") + u'-' + textoMostrado(c, "NroComprobanteConCeros"));
    EdtFecha->setText(textoMostrado(c, "Fecha"));
    EdtHora->setText(textoMostrado(c, "Hora"));
    EdtVence->setText(textoMostrado(c, "Vence"));
    EdtEstado->setText(textoMostrado(c, "EstadoNombre"));
    EdtFechaPago->setText(textoMostrado(c, "FechaPago"));
    EdtFechaLIva->setText(textoMostrado(c, "FechaLibroIva"));
    EdtEmpresa->setText(textoMostrado(c, "CodigoEmpresa") + QStringLiteral(" - ")
        + textoMostrado(c, "NombreEmpresa"));
    EdtCuit->setText(textoMostrado(c, "NroCuit"));
    EdtCondIVA->setText(textoMostrado(c, "CondIVANombre"));
    // Without a seller the edit stays empty instead of showing a lone separator.
    const QString vendedor = textoMostrado(c, "CodigoVendedor");
    EdtVendedor->setText(vendedor.isEmpty()
            ? QString()
            : vendedor + QStringLiteral(" - ") + textoMostrado(c, "VendedorNombre"));
    EdtPorcComision->setText(mascara(ImporteFilaActualSiHay(c, "PorcComisionVendedor")));
    EdtImporteComision->setText(mascara(ImporteFilaActualSiHay(c, "ImporteComisionVendedor")));
    EdtConcepto->setText(textoMostrado(c, "Concepto"));
    EdtResponsable->setText(textoMostrado(c, "Usuario"));
    EdtId->setText(textoMostrado(c, "Id_Comprobante"));
    EdtNetoNoGravado->setText(mascara(ImporteFilaActualSiHay(c, "NetoNoGravado")));
    EdtNetoGravado->setText(mascara(ImporteFilaActualSiHay(c, "NetoGravado")));
    EdtSubTotal->setText(mascara(ImporteFilaActualSiHay(c, "SubTotal")));
    EdtTotalIVA->setText(mascara(ImporteFilaActualSiHay(c, "Iva")));
    // The sum of the other taxes is not a header field; it is asked for once and shown both among
    // the totals and under its own grid.
    const TImporte otros = GetTotalOtrosTributos(IdActual());
    EdtOtrosTributos->setText(mascara(otros));
    EdtTotalOtrosTributos->setText(mascara(otros));
    EdtTotal->setText(mascara(ImporteFilaActualSiHay(c, "Total")));
    EdtSaldo->setText(mascara(ImporteFilaActualSiHay(c, "Saldo")));
    // Comes after the header query has been opened, since the colours depend on its state field.
    colorearEstado();
}

// The light refresh: listing, lines and applications are left as they are. The buttons still
// follow a new state, because aplicarReglas prefers the state of the header to that of the
// listing.
void TFrmComprobantesABM::RefrescarCabecera()
{
    leerCabecera();
    aplicarReglas();
}

// Relies on m_conceptoFlag, which ComprobanteActual sets for the same voucher before calling this.
void TFrmComprobantesABM::leerRenglones()
{
    const quint8 t = TipoActual();
    abrirDetalle(MyQRenglones, SqlRenglonesNavegador(TipoConPendientes(t)), IdActual());
    mostrarColumnas(GridDetalle, MyQRenglones,
        { { "CodigoArticulo", QStringLiteral("Código") },
            { "DescripcionArticulo",
                m_conceptoFlag ? QStringLiteral("Concepto") : QStringLiteral("Descripción") },
            { "Cantidad", QStringLiteral("Cant.") }, { "PrecioUnitario", QStringLiteral("unit.") },
            { "PrecioTotal", QStringLiteral("Total") }, { "DivisaAbr", QStringLiteral("Divisa") },
            { "Entregado", QStringLiteral("Entreg.") }, { "Pendiente", QStringLiteral("Pend.") } });
    // mostrarColumnas has just made all eight columns visible; these lines take away the ones that
    // do not suit this voucher. They use fieldByName, so the query must contain these fields.
    for (const char *n : { "CodigoArticulo", "Cantidad", "PrecioUnitario" })
        MyQRenglones->fieldByName(QLatin1String(n)).setVisible(!m_conceptoFlag);
    const bool pendientes = TipoConPendientes(t);
    MyQRenglones->fieldByName(QStringLiteral("Entregado")).setVisible(pendientes);
    MyQRenglones->fieldByName(QStringLiteral("Pendiente")).setVisible(pendientes);
    // A second refresh is needed, as the visibility changed after the one in mostrarColumnas.
    GridDetalle->datasetModel()->refreshColumns();
}

// Fills three tabs for the same id. The affected vouchers and the payment breakdown get footer
// totals; the applications list passes no sums, so its footer is hidden.
void TFrmComprobantesABM::leerAplicaciones()
{
    const qint32 id = IdActual();
    abrirDetalle(MyQImputaciones, SqlImputacionesNavegador(), id);
    mostrarColumnas(GridImputaciones, MyQImputaciones,
        { { "Fecha", QStringLiteral("Fecha") }, { "Comprobante", QStringLiteral("Comprobante") },
            { "SaldoAnt", QStringLiteral("Saldo Ant.") },
            { "ImporteAplicado", QStringLiteral("Imp. Aplicado") },
            { "SaldoPos", QStringLiteral("Saldo Pos.") },
            { "EstadoNombre", QStringLiteral("Estado Pos.") } });
    abrirDetalle(MyQAfectados, SqlAfectadosNavegador(), id);
    mostrarColumnas(GridAfectados, MyQAfectados,
        { { "Fecha", QStringLiteral("Fecha") }, { "Comprobante", QStringLiteral("Comprobante") },
            { "SaldoAnt", QStringLiteral("Saldo Ant.") },
            { "ImporteAplicado", QStringLiteral("Imp.Aplicado") },
            { "SaldoPos", QStringLiteral("Saldo Pos.") },
            { "EstadoNombre", QStringLiteral("Estado") } },
        { "SaldoAnt", "ImporteAplicado", "SaldoPos" });
    abrirDetalle(MyQConformacion, SqlConformacionNavegador(), id);
    mostrarColumnas(GridConformacion, MyQConformacion,
        { { "ModoPagoCompleto", QStringLiteral("Modo") }, { "DivisaAbr", QStringLiteral("Divisa") },
            { "Cotizacion", QStringLiteral("Cotización") },
            { "Importe", QStringLiteral("Importe") } },
        { "Importe" });
}

// Rebuilds the whole screen for the current record of the listing, and also runs with an empty
// listing, when the id is 0 and the fields are blank. The order matters: the concept flag comes
// before the lines, and the header before the rules.
void TFrmComprobantesABM::ComprobanteActual()
{
    const quint8 t = TipoActual();
    const qint32 id = IdActual();
    m_conceptoFlag = TiposFacturas.contiene(t) && id != 0 && EsComprobanteDeConcepto(id);
    leerCabecera();

    const QString divisa = MyQListado->isActive() && !MyQListado->isEmpty()
        ? MyQListado->fieldByName(QStringLiteral("Divisa")).asString().trimmed()
        : QString();
    // Only the first character of the currency counts, and the empty test before it keeps at(0)
    // off an empty text. With "1" as the system currency, a voucher in "2" shows the panel and one
    // in "1" does not.
    const bool otraDivisa = !divisa.isEmpty() && divisa.at(0) != DivisaSistema;
    PnlDivisa->setVisible(otraDivisa);
    if (otraDivisa) {
        EdtDivisa->setText(GetNombreDivisa(divisa.at(0)));
        const TImporte cot = ImporteFilaActualSiHay(MyQListado, "CotizacionDivisa");
        // The rate is shown with four decimals, unlike the two that mascara gives to amounts.
        EdtCotizacion->setText(cot.toStringSistema(4));
    }
    // The internal id is shown to supervisors, and to other users only if the configuration flag
    // asks for it.
    PnlId->setVisible(
        EsSupervisor() || LeerIniFlag(QString(), QStringLiteral("MuestraIdCompEnCompras")));

    leerRenglones();
    leerAplicaciones();
    abrirDetalle(MyQTasasIVA, SqlTasasIVANavegador(), id);
    mostrarColumnas(GridTasasIVA, MyQTasasIVA,
        { { "Tasa", QStringLiteral("Tasa") }, { "ImpNoGrabado", QStringLiteral("No Gravado") },
            { "BaseImp", QStringLiteral("Gravado") }, { "ImporteIVA", QStringLiteral("Importe") } },
        { "ImporteIVA" });
    GrpTasasIVA->setVisible(!MyQTasasIVA->isEmpty());
    abrirDetalle(MyQOtrosTributos, SqlOtrosTributosNavegador(), id);
    mostrarColumnas(GridOtrosTributos, MyQOtrosTributos,
        { { "Concepto", QStringLiteral("Concepto") }, { "Porc", QStringLiteral("Porc.%") },
            { "BaseImp", QStringLiteral("Base Imp.") }, { "Importe", QStringLiteral("Importe") } },
        { "Importe" });

    // The discounts come as a text; when it is empty the panel is hidden and the amount is not
    // calculated.
    const QString descuentos = MyQListado->isActive() && !MyQListado->isEmpty()
        ? MyQListado->fieldByName(QStringLiteral("Descuentos")).asString().trimmed()
        : QString();
    PnlDescuento->setVisible(!descuentos.isEmpty());
    if (!descuentos.isEmpty()) {
        LblDescuento->setText(QStringLiteral("Descuento : ") + descuentos);
        // Halves are rounded away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35.
        EdtDescuento->setText(
            GetImporteDescuentoFRM(id).toString(2, TModoRedondeo::MitadAlejandoseDeCero));
    }
    PnlConcepto->setVisible(!textoMostrado(MyQListado, "Concepto").isEmpty());
    // Last, because the rules use the state in the header read above.
    aplicarReglas();
}

// Collects the facts about voucher, user and configuration, lets ReglasNavegador decide, and
// applies the answer to the controls. A new condition belongs in that function, with its input
// added to TDatosReglasNavegador here, rather than in the lines that set the buttons.
void TFrmComprobantesABM::aplicarReglas()
{
    const qint32 id = IdActual();
    TDatosReglasNavegador d;
    d.Tipo = TipoActual();
    d.Estado = EstadoActual();
    // Replaces the listing's state when the header has a row, so the buttons are right after a
    // change even if the listing was not read again.
    if (MyQCabecera->isActive() && !MyQCabecera->isEmpty())
        d.Estado = quint8(MyQCabecera->fieldByName(QStringLiteral("Estado")).asInteger());
    // Without a voucher the three checks are skipped and the answers are false.
    d.Electronico = id != 0 && EsComprobanteElectronico(id);
    d.ElectronicoAutorizado = id != 0 && EsComprobanteElectronicoAutorizado(id);
    d.Fiscal = id != 0 && EsComprobanteFiscal(id);
    d.CompletoMySql = MyQListado->isActive() && !MyQListado->isEmpty()
        && MyQListado->fieldByName(QStringLiteral("CompletoMySql")).asBoolean();
    d.Supervisor = EsSupervisor();
    d.EditarLIvaHabilitada = AccionHabilitada(ActCompABMLIva);
    d.ContabilidadHabilitada = AccionHabilitada(ActUsaContabilidad);
    d.CobradoresHabilitada = AccionHabilitada(ActCobradores);
    d.IniExportarAPAMI = LeerIniFlag(IniSeccion, QStringLiteral("ExportarAPAMI"));
    d.IniEsZuneks = LeerIniFlag(QString(), QStringLiteral("EsZuneks"));
    const TReglasNavegador r = ReglasNavegador(d);
    // The rules know nothing of an empty screen, so enabling the voucher actions also requires a
    // voucher here. Visibility does not, which keeps the buttons in place.
    const bool hay = id != 0;
    BtnCambiarVendedor->setVisible(r.VendedorVisible);
    BtnEliminar->setEnabled(hay && r.EliminarHabilitado);
    BtnAnular->setEnabled(hay && r.AnularHabilitado);
    BtnCambiarEstado->setEnabled(hay && r.EstadoHabilitado);
    BtnCambiarSaldo->setVisible(r.SaldoVisible);
    BtnImprimir->setEnabled(hay && r.ImprimirHabilitado);
    BtnFinanciacion->setEnabled(hay && r.FinanciacionHabilitada);
    BtnEditar->setVisible(r.EditarVisible);
    BtnAsiento->setVisible(r.AsientoVisible);
    BtnPami->setVisible(r.PamiVisible);
    BtnImprimirResumen->setVisible(r.ResumenVisible);
    // Mailing and dispatch depend only on their actions, not on the voucher, and so bypass the
    // rules.
    BtnEnviarMail->setVisible(AccionHabilitada(ActMailEnviarComprobantes));
    BtnExpedicion->setVisible(AccionHabilitada(ActUsaExpedicion));
    // The index is looked up from the tab, so reordering the tabs in construir does not hide the
    // wrong one.
    PageControl->setTabVisible(PageControl->indexOf(TabConformacion), r.ConformacionVisible);
    PageControl->setTabVisible(PageControl->indexOf(TabDetalle), r.DetalleVisible);
    PnlVendedor->setVisible(r.PanelVendedorVisible);
    // The same panel serves a collector or a seller; only the label changes.
    LblVendedor->setText(
        r.EtiquetaCobrador ? QStringLiteral("Cobrador") : QStringLiteral("Vendedor"));
    LblFechaPago->setVisible(r.FechaPagoVisible);
    EdtFechaPago->setVisible(r.FechaPagoVisible);
    LblFechaLIva->setVisible(r.FechaLIvaVisible);
    EdtFechaLIva->setVisible(r.FechaLIvaVisible);
    BtnFechaLIva->setVisible(r.FechaLIvaVisible);
    BtnFechaLIva->setEnabled(r.FechaLIvaVisible);
}

// Reads the listing again and stays on the same voucher. If that voucher is no longer in the
// result, the record left current is shown instead.
void TFrmComprobantesABM::refrescarListado()
{
    // Kept before the refresh, which may leave the cursor on another record.
    const qint32 id = IdActual();
    {
        // Covers both the refresh and the search, so the records passed on the way are not loaded;
        // only the final one is read, by the call at the end.
        const QSignalBlocker sinLectura(MyQListado);
        MyQListado->refresh();
        if (id != 0)
            MyQListado->locate(QStringLiteral("Id_Comprobante"), id);
    }
    StatusPanel1->setText(
        QStringLiteral("Registros Mostrados : ") + QString::number(MyQListado->recordCount()));
    ComprobanteActual();
}

// ---- Events -------------------------------------------------------------------------------

bool TFrmComprobantesABM::event(QEvent *ev)
{
    if (ev->type() == QEvent::StatusTip) {
        // Qt sends an empty tip when the mouse leaves a control with a hint, and that clears the
        // panel.
        StatusPanel0->setText(static_cast<QStatusTipEvent *>(ev)->tip());
        return true;
    }
    return QDialog::event(ev);
}

void TFrmComprobantesABM::changeEvent(QEvent *ev)
{
    QDialog::changeEvent(ev);
    // The skin is applied each time the window becomes active, so it follows the current entity
    // record. If the data module is missing, or its table is closed or empty, the look stays as it
    // is.
    if (ev->type() == QEvent::ActivationChange && isActiveWindow() && DtMod
        && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(
            this, DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
}

bool TFrmComprobantesABM::teclaNavegador(QKeyEvent *ev)
{
    // Returns whether the key was handled. The four movement keys act on the listing like the
    // navigation buttons. Escape closes with the same result as Enter, F2 and Salir, so a caller
    // cannot tell them apart.
    return AtenderTecla(ev,
        { { Qt::Key_PageUp, [this] { MyQListado->prior(); } },
            { Qt::Key_PageDown, [this] { MyQListado->next(); } },
            { Qt::Key_End, [this] { MyQListado->last(); } },
            { Qt::Key_Home, [this] { MyQListado->first(); } },
            { { Qt::Key_F2, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter },
                [this] { done(ResultadoNavegador::Ok); } },
            { Qt::Key_F3, [this] { Buscar(); } }, { Qt::Key_F7, [this] {
                                                       // The key obeys the button's state; otherwise F7
                                                       // would print a voucher for which the rules disabled
                                                       // printing.
                                                       if (BtnImprimir->isEnabled())
                                                           Imprimir();
                                                   } } });
}

void TFrmComprobantesABM::keyPressEvent(QKeyEvent *ev)
{
    // The browser's own keys come first. QDialog would answer Escape with a reject, and Enter with
    // a click on a default button, in place of the results used here.
    if (!teclaNavegador(ev))
        QDialog::keyPressEvent(ev);
}

// ---- Entry routines -----------------------------------------------------------------------

namespace {

// Creates the browser in the first free slot; nullptr (after telling) when all are taken.
template <class F> int conNavegador(int sinMostrar, F &&preparar)
{
    // Looked for before the dialog is built, so a refusal costs no queries.
    const int slot = slotLibre();
    if (slot < 0) {
        MsjInformacion(QStringLiteral("Demasiados comprobantes abiertos."));
        return sinMostrar;
    }
    TDialogoTemporal<TFrmComprobantesABM> f(PropietarioDialogo());
    // Declared after the dialog and so destroyed before it: the slot is free by the time the
    // dialog goes.
    TUsoNavegador uso(slot, f.get());
    // Has to precede preparar, whose loading ends in aplicarReglas, where the state of the actions
    // is used.
    AplicarPermisos(f.get());
    return preparar(f.get());
}

int mostrarModal(TFrmComprobantesABM *f)
{
    // The dialog can be destroyed while exec runs, for example together with its owner. The result
    // is then replaced by NoMostrado, and the caller gets no answer from a dialog that is gone.
    QPointer<TFrmComprobantesABM> g(f);
    const int r = f->exec();
    return g ? r : ResultadoNavegador::NoMostrado;
}

} // namespace

// Opens one voucher by id. NoMostrado covers every case in which the dialog does not appear: id 0,
// no permission, already open, no free slot, not found or deleted.
int AbrirComprobante(qint32 idComprobante)
{
    if (idComprobante == 0 || !DtModComprobantesListo() || !TienePermiso(kPermisoVerEstado, true))
        return ResultadoNavegador::NoMostrado;
    if (yaAbierto(idComprobante)) {
        MsjInformacion(QStringLiteral("El comprobante, ya se encuentra abierto"));
        return ResultadoNavegador::NoMostrado;
    }
    return conNavegador(ResultadoNavegador::NoMostrado, [&](TFrmComprobantesABM *f) {
        // The listing holds a single voucher here, so there is nowhere to move.
        for (QPushButton *b : { f->BtnPrimero, f->BtnAnterior, f->BtnSiguiente, f->BtnUltimo }) {
            b->setVisible(false);
            b->setEnabled(false);
        }
        f->JvLblTitulo->setText(f->windowTitle());
        // Loaded before the checks below, which need the number of records and the state. The
        // dialog is not on screen yet, so a refusal shows only its message.
        f->AbrirEnComprobante(idComprobante);
        f->PageControl->setCurrentWidget(f->TabTotales);
        if (MsjConsultaSinResultado(f->MyQListado->recordCount()))
            return ResultadoNavegador::NoMostrado;
        // The title is made from the header edits, so it can only be set once the voucher has been
        // loaded.
        f->JvLblTitulo->setText(f->EdtTipo->text() + u' ' + f->EdtNumero->text());
        if (f->EstadoActual() == Estados::Eliminado) {
            MsjInformacion(QStringLiteral("Comprobante eliminado"));
            return ResultadoNavegador::NoMostrado;
        }
        return mostrarModal(f);
    });
}

// Opens the browser on all the vouchers of the given types and states. There is no check for
// vouchers already open, since the listing may go through many. Each refusal returns Ninguno, not
// the NoMostrado of AbrirComprobante.
int MostrarEstadoComprobantes(
    const SetOfTipoComprobante &tipos, const SetOfEstadoComprobante &estados)
{
    if (!DtModComprobantesListo() || !TienePermiso(kPermisoVerEstado, true))
        return ResultadoNavegador::Ninguno;
    return conNavegador(ResultadoNavegador::Ninguno, [&](TFrmComprobantesABM *f) {
        // The filter stays in the browser's own members as well as being passed to the listing.
        f->SoTiposTipos = tipos;
        f->SoTiposEstados = estados;
        f->AbrirListado(tipos, estados);
        f->PageControl->setCurrentWidget(f->TabTotales);
        if (MsjConsultaSinResultado(f->MyQListado->recordCount()))
            return ResultadoNavegador::Ninguno;
        f->JvLblTitulo->setText(f->windowTitle());
        return mostrarModal(f);
    });
}

// Counts the taken slots, including a browser that is still loading and not yet visible.
int NavegadoresAbiertos()
{
    int n = 0;
    for (const auto &g : g_navegadores)
        n += g ? 1 : 0;
    return n;
}
