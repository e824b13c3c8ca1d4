/*
 * Edits one production order over temporary tables, with a grid of articles and, below it, the
 * inputs of the current one. Abrir fills the workspace and opens the queries; the handlers then
 * change the workspace through the production functions, call marcar, and bring the screen up to
 * date with refrescar (header row and articles) and mostrar (header widgets). Guardar writes the
 * workspace back and runs Abrir again, so the screen continues from stored data. Modo and
 * IdProduccion decide what Abrir loads and must be set before it. AMod records unsaved changes,
 * and m_cargando keeps programmatic changes to the purpose combo from being taken for the user's.
 */
#include "operations/produccion/frmproduccionabm.h"

#include "articles/busquedasarticulos.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/stock/stock.h"
#include "companies/dtmodempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/dtmodescalares.h"
#include "foundation/filaactual.h"
#include "foundation/frmdlgbase.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "operations/produccion/dialogosproduccion.h"
#include "operations/produccion/produccion.h"
#include "operations/skinentidad.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "printing/ordenproduccion.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/registroscomprobantes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *boton(QWidget *padre, const QString &texto, const char *nombre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    return b;
}

QLabel *etiqueta(QWidget *padre, const char *nombre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

// A labelled value with its picker button, in a panel of its own.
QWidget *filaSelector(QWidget *padre, const QString &titulo, QLabel *valor, QPushButton *boton)
{
    auto *w = new QWidget(padre);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(titulo, w));
    h->addWidget(valor, 1);
    h->addWidget(boton);
    return w;
}

} // namespace

// Builds the widgets and connects them, but opens no query: the dialog has nothing to show until
// Abrir has run.
TFrmProduccionABM::TFrmProduccionABM(QWidget *padre)
    : QDialog(padre)
    , MyQProduccion(CrearConsultaDtMod(this, "MyQProduccion"))
    , MyQProArts(CrearConsultaDtMod(this, "MyQProArts"))
    , MyQInsumos(CrearConsultaDtMod(this, "MyQInsumos"))
    , MyQTareas(CrearConsultaDtMod(this, "MyQTareas"))
    , MyQCif(CrearConsultaDtMod(this, "MyQCif"))
    , GrpDetalles(new QGroupBox(QStringLiteral("Detalles de la Producción"), this))
    , LblNro(etiqueta(this, "LblNro"))
    , LblDescripcion(etiqueta(this, "LblDescripcion"))
    , LblEstado(etiqueta(this, "LblEstado"))
    , LblPedido(etiqueta(this, "LblPedido"))
    , LblDeposito(etiqueta(this, "LblDeposito"))
    , LblResponsable(etiqueta(this, "LblResponsable"))
    , LblTotalInsumos(etiqueta(this, "LblTotalInsumos"))
    , CboFinalidad(new QComboBox(this))
    , BtnPedido(boton(this, QStringLiteral("..."), "BtnPedido"))
    , BtnDeposito(boton(this, QStringLiteral("..."), "BtnDeposito"))
    , BtnResponsable(boton(this, QStringLiteral("..."), "BtnResponsable"))
    , GrillaArts(CrearGrillaDatos(this, "GrillaArts"))
    , GrillaInsumos(CrearGrillaDatos(this, "GrillaInsumos"))
    , GrillaTareas(CrearGrillaDatos(this, "GrillaTareas"))
    , GrillaCif(CrearGrillaDatos(this, "GrillaCif"))
    , BtnAgregar(boton(this, QStringLiteral("Agregar"), "BtnAgregar"))
    , BtnEdita(boton(this, QStringLiteral("&Edita"), "BtnEdita"))
    , BtnElimina(boton(this, QStringLiteral("&Elimina"), "BtnElimina"))
    , BtnArriba(boton(this, QStringLiteral("▲"), "BtnArriba"))
    , BtnAbajo(boton(this, QStringLiteral("▼"), "BtnAbajo"))
    , BtnConfirmar(boton(this, QStringLiteral("Confirmar"), "BtnConfirmar"))
    , BtnConfirmarTodos(boton(this, QStringLiteral("Confirmar Todos"), "BtnConfirmarTodos"))
    , BtnRefrescar(boton(this, QStringLiteral("Refrescar"), "BtnRefrescar"))
    , Pestanas(new QTabWidget(this))
    , BtnGuardar(boton(this, QStringLiteral("&Guardar"), "BtnGuardar"))
    , BtnImprimir(boton(this, QStringLiteral("&Imprimir [F7]"), "BtnImprimir"))
    , BtnFinalizar(boton(this, QStringLiteral("Finalizar Producción"), "BtnFinalizar"))
    , BtnSalir(boton(this, QStringLiteral("Salir"), "BtnSalir"))
{
    setObjectName(QStringLiteral("Produccion"));
    CboFinalidad->setObjectName(QStringLiteral("CboFinalidad"));
    // Each item carries its purpose value as data, which cambioFinalidad reads back. mostrar
    // selects by position instead, so the order of these two items matters: stock at 0, customer
    // order at 1.
    CboFinalidad->addItem(QStringLiteral("Stock"), produccion::kParaStock);
    CboFinalidad->addItem(QStringLiteral("A Pedido"), produccion::kAPedido);

    auto *det = new QGridLayout(GrpDetalles);
    det->addWidget(new QLabel(QStringLiteral("Produccción Nro. :"), GrpDetalles), 0, 0);
    det->addWidget(LblNro, 0, 1);
    det->addWidget(LblEstado, 0, 2);
    det->addWidget(new QLabel(QStringLiteral("Descripción :"), GrpDetalles), 1, 0);
    det->addWidget(LblDescripcion, 1, 1, 1, 2);
    det->addWidget(new QLabel(QStringLiteral("Finalidad de la producción"), GrpDetalles), 2, 0);
    det->addWidget(CboFinalidad, 2, 1);
    PnlPedido = filaSelector(GrpDetalles, QStringLiteral("Pedido :"), LblPedido, BtnPedido);
    det->addWidget(PnlPedido, 3, 0, 1, 3);
    PnlDepositoResponsable = new QWidget(GrpDetalles);
    auto *dr = new QVBoxLayout(PnlDepositoResponsable);
    dr->setContentsMargins(0, 0, 0, 0);
    dr->addWidget(filaSelector(
        PnlDepositoResponsable, QStringLiteral("Deposito destino :"), LblDeposito, BtnDeposito));
    dr->addWidget(filaSelector(
        PnlDepositoResponsable, QStringLiteral("Responsable :"), LblResponsable, BtnResponsable));
    det->addWidget(PnlDepositoResponsable, 4, 0, 1, 3);

    PnlBotonesArts = new QWidget(this);
    auto *ba = new QHBoxLayout(PnlBotonesArts);
    ba->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b :
        { BtnAgregar, BtnEdita, BtnElimina, BtnArriba, BtnAbajo, BtnConfirmar, BtnConfirmarTodos })
        ba->addWidget(b);
    ba->addStretch();

    auto *insumos = new QWidget(this);
    auto *vi = new QVBoxLayout(insumos);
    vi->addWidget(GrillaInsumos, 1);
    auto *pie = new QHBoxLayout;
    pie->addWidget(BtnRefrescar);
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("Total Costo por Insumos :"), insumos));
    pie->addWidget(LblTotalInsumos);
    vi->addLayout(pie);
    Pestanas->addTab(insumos, QStringLiteral("Insumos"));
    Pestanas->addTab(GrillaTareas, QStringLiteral("Actividades"));
    Pestanas->addTab(GrillaCif, QStringLiteral("Costos Indirectos - CIF"));

    auto *abajo = new QHBoxLayout;
    abajo->addWidget(BtnGuardar);
    abajo->addWidget(BtnImprimir);
    abajo->addWidget(BtnFinalizar);
    abajo->addStretch();
    abajo->addWidget(BtnSalir);

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(GrpDetalles);
    raiz->addWidget(PnlBotonesArts);
    raiz->addWidget(GrillaArts, 1);
    raiz->addWidget(Pestanas, 1);
    raiz->addLayout(abajo);

    ConectarClics(this,
        { { BtnAgregar, &TFrmProduccionABM::Agregar },
            { BtnEdita, &TFrmProduccionABM::EditarCantidad },
            { BtnElimina, &TFrmProduccionABM::EliminarArticulo },
            { BtnArriba, [this] { Mover(true); } }, { BtnAbajo, [this] { Mover(false); } },
            { BtnRefrescar, &TFrmProduccionABM::RefrescarInsumos },
            { BtnPedido, &TFrmProduccionABM::ElegirPedido },
            { BtnDeposito, &TFrmProduccionABM::ElegirDeposito },
            { BtnResponsable, &TFrmProduccionABM::ElegirResponsable },
            { BtnGuardar, &TFrmProduccionABM::Guardar },
            { BtnImprimir, &TFrmProduccionABM::Imprimir },
            { BtnConfirmar, &TFrmProduccionABM::Confirmar },
            { BtnConfirmarTodos, &TFrmProduccionABM::ConfirmarTodos },
            { BtnFinalizar, &TFrmProduccionABM::Finalizar },
            { BtnSalir, &TFrmProduccionABM::reject } });
    // Connected after the items were added: the first addItem moves the index from -1 to 0 and
    // would otherwise call cambioFinalidad before any workspace exists.
    connect(
        CboFinalidad, &QComboBox::currentIndexChanged, this, &TFrmProduccionABM::cambioFinalidad);
    // Makes the two grids master and detail: each move to another article reloads the inputs for
    // that row.
    connect(MyQProArts, &platform::Dataset::afterScroll, this, &TFrmProduccionABM::mostrarInsumos);
    connect(GrillaArts, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint64 a = ArticuloActual())
            MostrarDatosArticulo(a);
    });
    connect(GrillaInsumos, &QAbstractItemView::doubleClicked, this, [this] {
        if (const qint64 a = IdFilaActual(MyQInsumos, QStringLiteral("Id_ArtInsumo")))
            MostrarDatosArticulo(a);
    });
    // QLabel has no double-click signal, so the click that opens the customer order is caught in
    // eventFilter.
    LblPedido->installEventFilter(this);
    resize(820, 640);
}

TFrmProduccionABM::~TFrmProduccionABM()
{
    // A destructor is noexcept by default, so an exception leaving this one would end the program.
    try {
        CerrarEspacioProduccion();
    } catch (...) {
        // The connection is gone, and its temporary tables with it.
    }
}

bool TFrmProduccionABM::Abrir()
{
    AMod = false;
    m_cargando = true;
    try {
        // A new order passes 0 whatever IdProduccion holds; this is why Guardar must change Modo
        // as well as the id before it reopens.
        AbrirEspacioProduccion(Modo == kModoNuevo ? 0 : IdProduccion);
        MyQProduccion->close();
        MyQProduccion->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM ProduccionTMP") });
        MyQProduccion->open();
        FormatearCamposReales(MyQProduccion);
        MyQTareas->close();
        // Rows with Estado 22 stay in the temporary table but are kept out of this list, as they
        // are in the indirect cost, article and input lists. A row whose Estado is NULL is left
        // out too, because the SQL comparison then yields NULL and not true.
        MyQTareas->setSql({ QStringLiteral("SELECT * FROM ProduccionTareasTMP"),
            QStringLiteral("WHERE NOT(Estado = 22);") });
        MyQTareas->open();
        MostrarColumnas(GrillaTareas, MyQTareas,
            { { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
                { QStringLiteral("FechaHoraAlta"), QStringLiteral("Alta") },
                { QStringLiteral("FechaHoraFinalizada"), QStringLiteral("Finalizada") } },
            QStringLiteral("Descripcion"));
        MyQCif->close();
        MyQCif->setSql({ QStringLiteral("SELECT * FROM ProduccionArticulosCostosIndirectosTMP"),
            QStringLiteral("WHERE NOT(Estado = 22);") });
        MyQCif->open();
        FormatearCamposReales(MyQCif);
        MostrarColumnas(GrillaCif, MyQCif,
            { { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
                { QStringLiteral("CostoCIF"), QStringLiteral("Costo") } },
            QStringLiteral("Descripcion"));
    } catch (const platform::DatabaseError &e) {
        m_cargando = false;
        MsjError(QStringLiteral("No se pudo abrir la producción.\n") + e.message());
        return false;
    }
    m_cargando = false;
    // The workspace can be made without error and still hold no header row; that is how an id with
    // no stored order shows up.
    if (MyQProduccion->isEmpty()) {
        MsjError(QStringLiteral("No se encuentra la producción."));
        return false;
    }
    refrescar();
    Pestanas->setCurrentIndex(0);
    // Cleared before mostrar, which sets the save button from this flag; in the opposite order a
    // freshly loaded order could show the button enabled.
    AMod = false;
    mostrar();
    return true;
}

void TFrmProduccionABM::refrescar(qint64 articulo)
{
    // The current article has to be read before the query is closed below, since closing it loses
    // the row position.
    if (articulo == 0)
        articulo = ArticuloActual();
    MyQProduccion->refresh();
    MyQProArts->close();
    MyQProArts->setSql(
        { QStringLiteral("SELECT *,"), QStringLiteral("GetCodArticulo(Id_Articulo)AS CodArt,"),
            QStringLiteral("GetDescripcionArticulo(Id_Articulo)AS CodDesc,"),
            QStringLiteral("kztables.GetDescripcionUnidadDeMedida(Id_Unidad)AS UnidadStr,"),
            QStringLiteral("GetNombreEstado(Estado)AS EstadoStr"),
            QStringLiteral("FROM ProduccionArticulosTMP"), QStringLiteral("WHERE NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Orden, Id_ProduccionArts") });
    MyQProArts->open();
    FormatearCamposReales(MyQProArts);
    MostrarColumnas(GrillaArts, MyQProArts,
        { { QStringLiteral("CodArt"), QStringLiteral("Código") },
            { QStringLiteral("CodDesc"), QStringLiteral("Descripción") },
            { QStringLiteral("UnidadStr"), QStringLiteral("Unidad") },
            { QStringLiteral("Cantidad"), QStringLiteral("Cantidad") },
            { QStringLiteral("EstadoStr"), QStringLiteral("Estado") } },
        QStringLiteral("CodDesc"));
    // The requested article may no longer be listed, for example after it was deleted or another
    // customer order was loaded; the first row then becomes current.
    if (articulo == 0 || !MyQProArts->locate(QStringLiteral("Id_Articulo"), articulo))
        MyQProArts->first();
    // Called directly so that the inputs and their total are rebuilt whether or not the
    // positioning above raised afterScroll. The same article may have a new quantity or a new set
    // of inputs.
    mostrarInsumos();
}

// Reloads the inputs and the cost total for the current article. It runs on every row change as
// well as from refrescar, so it must not move the article query, or it would call itself again
// through afterScroll.
void TFrmProduccionABM::mostrarInsumos()
{
    const qint64 articulo = ArticuloActual();
    MyQInsumos->close();
    MyQInsumos->clearParams();
    MyQInsumos->setSql({ QStringLiteral("SELECT *,"),
        QStringLiteral("CONCAT(REPEAT('+', (Nivel - 1)),' ', GetCodArticulo(Id_ArtInsumo), ' - ',"),
        QStringLiteral("GetDescripcionArticulo(Id_ArtInsumo))AS CodDescInsumo,"),
        QStringLiteral("kztables.GetDescripcionUnidadDeMedida(Id_Unidad)AS UnidadStr"),
        QStringLiteral("FROM ProduccionArticulosInsumosTMP"),
        QStringLiteral("WHERE (Id_Articulo = :art)AND NOT(Estado = 22)"),
        QStringLiteral("ORDER BY Orden, Id_ProduccionArtsIns;") });
    MyQInsumos->paramByName(QStringLiteral("art")).setAsInteger(articulo);
    MyQInsumos->open();
    FormatearCamposReales(MyQInsumos);
    MostrarColumnas(GrillaInsumos, MyQInsumos,
        { { QStringLiteral("CodDescInsumo"), QStringLiteral("Insumo") },
            { QStringLiteral("UnidadStr"), QStringLiteral("Unidad") },
            { QStringLiteral("Cantidad"), QStringLiteral("Cantidad") },
            { QStringLiteral("TieneInsumos"), QStringLiteral("TieneInsumos") },
            { QStringLiteral("CostoUnit"), QStringLiteral("CostoUnit") },
            { QStringLiteral("CostoXCantidad"), QStringLiteral("CostoXCantidad") } },
        QStringLiteral("CodDescInsumo"));
    // Only first-level inputs enter the total, although the grid lists deeper ones too. With a
    // Nivel 1 row costing 100 and a Nivel 2 row costing 40, the label shows 100 and not 140.
    auto total = LeerDtMod(
        { QStringLiteral("SELECT SUM(CostoXCantidad)AS Result"),
            QStringLiteral("FROM ProduccionArticulosInsumosTMP"),
            QStringLiteral("WHERE (Id_Articulo = :art)AND NOT(Estado = 22)AND(Nivel = 1)") },
        QStringLiteral("art"), articulo);
    LblTotalInsumos->setText(TextoImporteForm(ImporteCampo(*total, "Result")));
}

qint64 TFrmProduccionABM::ArticuloActual() const
{
    return IdFilaActual(MyQProArts, QStringLiteral("Id_Articulo"));
}

// Sets the flag and the button together, so handlers that reload only the articles and never call
// mostrar still leave the save button in step with AMod.
void TFrmProduccionABM::marcar()
{
    AMod = true;
    BtnGuardar->setEnabled(true);
}

// Sets every header widget from the current row of MyQProduccion and from Modo and AMod. It does
// not reread the table, so a caller that has changed the header must refresh that query first.
void TFrmProduccionABM::mostrar()
{
    // Selecting the combo item below emits currentIndexChanged; without this flag cambioFinalidad
    // would write the purpose back and mark the order as changed just for being shown. The flag is
    // cleared unconditionally at the end, so a caller cannot rely on its own guard lasting past
    // this call.
    m_cargando = true;
    const quint8 finalidad = quint8(EnteroFilaActual(MyQProduccion, "TipoFinalidad"));
    const quint8 estado = quint8(EnteroFilaActual(MyQProduccion, "Estado"));
    const qint64 comp = EnteroFilaActual(MyQProduccion, "Id_Comprobante");
    const qint64 pedido = EnteroFilaActual(MyQProduccion, "Id_CompPedido");
    const qint64 deposito = EnteroFilaActual(MyQProduccion, "Id_DepositoStock");
    const qint64 responsable = EnteroFilaActual(MyQProduccion, "Id_EmpResponsable");
    const bool nuevo = Modo == kModoNuevo;
    CboFinalidad->setCurrentIndex(finalidad == produccion::kAPedido ? 1 : 0);
    PnlPedido->setVisible(finalidad == produccion::kAPedido);
    // Disabling the group also disables everything inside it, including the purpose combo and the
    // three pickers. For a stored order, enabling PnlPedido or PnlDepositoResponsable further down
    // therefore has no effect.
    GrpDetalles->setEnabled(nuevo);
    LblNro->setText(
        comp != 0 ? GetNroLegalComprobante(qint32(comp)) : QStringLiteral("SIN DEFINIR"));
    LblDescripcion->setText(
        MyQProduccion->isEmpty() ? QString() : TextoCampo(*MyQProduccion, "Descripcion"));
    LblEstado->setText(GetNombreEstado(estado));
    LblEstado->setStyleSheet(estado == Estados::Finalizado ? QStringLiteral("color: black")
                                                           : QStringLiteral("color: red"));
    // Articles are added, edited and removed by hand only in a new order for stock. In an order
    // for a customer the articles come from the customer order, and in a stored one these buttons
    // are hidden whatever its purpose. The move buttons do not depend on this.
    const bool porArticulo = nuevo && finalidad != produccion::kAPedido;
    for (QPushButton *b : { BtnAgregar, BtnEdita, BtnElimina })
        b->setVisible(porArticulo);
    BtnConfirmar->setVisible(!nuevo);
    BtnConfirmarTodos->setVisible(!nuevo);
    BtnImprimir->setEnabled(!nuevo);
    BtnFinalizar->setEnabled(!nuevo);
    QString texto;
    if (pedido != 0) {
        TRComprobante p;
        CargarComprobante(qint32(pedido), p);
        texto = GetNroLegalComprobante(qint32(pedido)) + QStringLiteral(" : ")
            + GetCodigoNombreEmpresa(p.IdEmpresa);
    }
    LblPedido->setText(texto);
    if (deposito != 0) {
        QString codigo, nombre;
        GetCodigoNombreDeposito(deposito, codigo, nombre);
        LblDeposito->setText(codigo.trimmed() + QStringLiteral(" - ") + nombre.trimmed());
    } else {
        LblDeposito->setText(QStringLiteral("Sin depósito asignado"));
    }
    LblResponsable->setText(responsable != 0 ? GetCodigoNombreEmpresa(responsable)
                                             : QStringLiteral("Sin responsable asignado"));
    const bool finalizada = estado == Estados::Finalizado;
    // A finished order locks the article buttons as well as the header panels, which also rules
    // out confirming or moving its articles from here.
    for (QWidget *w : { static_cast<QWidget *>(PnlBotonesArts), PnlPedido, PnlDepositoResponsable })
        w->setEnabled(!finalizada);
    // Has to come after the general rule above, which enables the button for any stored order; a
    // stored and finished one is enabled there and disabled again here.
    if (finalizada)
        BtnFinalizar->setEnabled(false);
    BtnGuardar->setEnabled(AMod);
    m_cargando = false;
}

// Writes the chosen purpose to the workspace header. Switching to stock also sets Id_CompPedido to
// 0, and the order is marked as changed only when each write needed has succeeded.
void TFrmProduccionABM::cambioFinalidad()
{
    if (m_cargando)
        return;
    const int finalidad = CboFinalidad->currentData().toInt();
    // An order for stock belongs to no customer order.
    if (FijarCabeceraProduccion(QStringLiteral("TipoFinalidad"), finalidad)
        && (finalidad == produccion::kAPedido
            || FijarCabeceraProduccion(QStringLiteral("Id_CompPedido"), 0)))
        marcar();
    // Done even after a failed write, so that the combo and the customer order panel return to
    // what the workspace really holds.
    MyQProduccion->refresh();
    mostrar();
}

namespace {

// Checks the quantity after cutting it to two decimals, so one that would vanish at that precision
// is refused: 0.009 becomes 0.00 and fails, while 0.01 passes. It shows the message itself, so
// callers only need to stop or ask again.
bool cantidadValida(const TImporte &cantidad)
{
    if (cantidad.Redondear(2, TModoRedondeo::Truncar) > TImporte())
        return true;
    MsjError(QStringLiteral("La cantidad a producir debe ser mayor que cero."));
    return false;
}

} // namespace

// Asks for an article until one is accepted or the dialog is cancelled. Every refusal starts over
// with an empty line and a quantity of 1, so nothing typed in the refused attempt carries over.
void TFrmProduccionABM::Agregar()
{
    while (true) {
        TRCompDetalle r;
        r.Cantidad = TImporte(1);
        if (!DialogosProduccion().ElegirArticulo(
                QStringLiteral("Seleccione el Artículo a Producir"), r)
            || r.IdArticulo == 0)
            return;
        bool esError = false;
        // An empty text means that the article can be produced. Otherwise esError only selects how
        // the reason is shown; the article is refused in both cases.
        const QString motivo = MotivoArticuloNoProducible(r.IdArticulo, esError);
        if (!motivo.isEmpty()) {
            if (esError)
                MsjError(motivo);
            else
                MsjInformacion(motivo);
            continue;
        }
        if (!cantidadValida(r.Cantidad))
            continue;
        // The unit chosen in the dialog wins; the article's own unit is used only when the line
        // came back without one.
        const int unidad
            = r.IdUnidadMedida != 0 ? r.IdUnidadMedida : GetUnidadArticulo(r.IdArticulo);
        AgregarArticuloProduccion(r.IdArticulo, r.Cantidad, unidad);
        marcar();
        refrescar(r.IdArticulo);
        return;
    }
}

void TFrmProduccionABM::sobreArticulo(const std::function<bool(qint64)> &accion)
{
    // The id is kept in a local because the action may change or remove the row, and refrescar
    // needs it afterwards to find the article again. An action that returns false leaves the
    // workspace unmarked and the screen as it was.
    const qint64 articulo = ArticuloActual();
    if (articulo == 0 || !accion(articulo))
        return;
    marcar();
    refrescar(articulo);
}

// Offers the listed quantity for editing. Unlike Agregar, a quantity that is refused ends the
// action after the message and does not ask again; the old one stays.
void TFrmProduccionABM::EditarCantidad()
{
    sobreArticulo([this](qint64 articulo) {
        TImporte cantidad = ImporteCampo(*MyQProArts, "Cantidad");
        if (!DialogosProduccion().PedirCantidad(
                QStringLiteral("Nueva Cantidad a Producir"), cantidad)
            || !cantidadValida(cantidad))
            return false;
        CambiarCantidadProduccion(articulo, cantidad);
        return true;
    });
}

void TFrmProduccionABM::EliminarArticulo()
{
    sobreArticulo([this](qint64 articulo) {
        // The code in the question is read from the article query, which still stands on the row
        // to be deleted; the list is reloaded only after the action returns true.
        if (!MsjConfirmacionDefectoNo(
                QStringLiteral("Seguro de eliminar la Producción del Artículo ")
                + TextoCampo(*MyQProArts, "CodArt").trimmed()))
            return false;
        EliminarArticuloProduccion(articulo);
        return true;
    });
}

void TFrmProduccionABM::Mover(bool arriba)
{
    // The result of the move decides whether anything is marked, so a move reported as not made
    // does not leave the order with unsaved changes.
    sobreArticulo([arriba](qint64 articulo) { return MoverArticuloProduccion(articulo, arriba); });
}

// Replaces the article's inputs in the workspace with its current structure, which is why it asks
// first. The reload by sobreArticulo then shows the new rows and their total.
void TFrmProduccionABM::RefrescarInsumos()
{
    sobreArticulo([](qint64 articulo) {
        if (!MsjConfirmacion(QStringLiteral(
                "Seguro de eliminar la estructura de insumos a asignar la actual ?")))
            return false;
        RefrescarInsumosProduccion(articulo);
        return true;
    });
}

// Fills the production from a customer order, asking again while the chosen one cannot be used:
// either it already has a production, or its load fails. Cancelling leaves the workspace
// untouched.
void TFrmProduccionABM::ElegirPedido()
{
    while (true) {
        qint64 pedido = 0;
        if (!DialogosProduccion().ElegirPedido(QStringLiteral("Seleccione Pedido"), pedido)
            || pedido == 0)
            return;
        if (ContarProduccionesPedido(pedido) > 0) {
            MsjError(MensajePedidoAsignado(pedido));
            continue;
        }
        if (!CargarPedidoProduccion(pedido))
            continue;
        marcar();
        // The order of these two calls matters: refrescar rereads the header row that the load has
        // changed, and mostrar then takes the labels from it.
        refrescar();
        mostrar();
        return;
    }
}

// The same column name serves to read the current id and to write the chosen one, so it must exist
// in the header under that exact name. The picker is a plain function pointer, which means the
// lambdas passed in cannot capture anything.
void TFrmProduccionABM::elegirEnCabecera(
    const char *columna, const QString &titulo, bool (*elegir)(const QString &, qint64 &))
{
    qint64 id = EnteroFilaActual(MyQProduccion, columna);
    if (!elegir(titulo, id))
        return;
    if (FijarCabeceraProduccion(QString::fromLatin1(columna), id))
        marcar();
    // The labels come from the query row and not from the id just picked, so it is reread before
    // mostrar, also when the write failed.
    MyQProduccion->refresh();
    mostrar();
}

void TFrmProduccionABM::ElegirDeposito()
{
    elegirEnCabecera("Id_DepositoStock", QStringLiteral("Seleccione el deposito destino"),
        [](const QString &t, qint64 &id) { return DialogosProduccion().ElegirDeposito(t, id); });
}

void TFrmProduccionABM::ElegirResponsable()
{
    elegirEnCabecera("Id_EmpResponsable", QStringLiteral("Seleccione un Responsable"),
        [](const QString &t, qint64 &id) { return DialogosProduccion().ElegirResponsable(t, id); });
}

// A new order is stored first and then asked for its description, so cancelling that question
// keeps the order and the description it was stored with. A failed save returns false before Modo
// or the id change, and the editor goes on with the same unsaved workspace.
bool TFrmProduccionABM::Guardar()
{
    if (Modo == kModoNuevo) {
        qint64 id = 0;
        qint32 comp = 0;
        QString descripcion;
        if (!GuardarProduccionNueva(id, comp, descripcion))
            return false;
        // Asked once the order is stored: no question waits while the save holds its rows.
        QString editada = descripcion;
        // Compared without outer spaces, so accepting the text as offered, or adding only a
        // trailing space, causes no second write.
        if (DialogosProduccion().PedirDescripcion(
                QStringLiteral("Descripción de la Produccción"), editada)
            && editada.trimmed() != descripcion.trimmed())
            GrabarDescripcionProduccion(id, editada);
        IdProduccion = id;
        Modo = kModoGuardado;
    } else if (!GuardarProduccionExistente(IdProduccion)) {
        return false;
    }
    // Rebuilds the workspace from the stored order and clears AMod. The value returned speaks of
    // the save alone, not of this reload.
    Abrir();
    return true;
}

void TFrmProduccionABM::Imprimir()
{
    if (Modo == kModoNuevo)
        return;
    // Printing goes by the voucher id in the header row, not by IdProduccion. A new order is
    // turned away above because it is not stored yet.
    ImprimirOrdenProduccion(EnteroFilaActual(MyQProduccion, "Id_Comprobante"));
}

// Confirms the current article of a stored order, skipping one already in state Producido. It does
// not call marcar, so confirming does not turn the save button on; the list is reloaded whatever
// the result, to show the article's actual state.
void TFrmProduccionABM::Confirmar()
{
    const qint64 articulo = ArticuloActual();
    if (articulo == 0 || Modo == kModoNuevo
        || EnteroCampo(*MyQProArts, "Estado") == Estados::Producido)
        return;
    ConfirmarProduccionArticulo(articulo);
    refrescar(articulo);
}

void TFrmProduccionABM::ConfirmarTodos()
{
    if (Modo == kModoNuevo || MyQProArts->isEmpty())
        return;
    struct TArt
    {
        qint64 id;
        qint64 estado;
        QString codigo;
    };
    // The rows are copied before any is confirmed, so the loop below depends neither on the
    // query's position nor on rows that change under it. Walking the query still fires
    // afterScroll, and the closing refrescar sets the grids right.
    QList<TArt> articulos;
    for (MyQProArts->first(); !MyQProArts->eof(); MyQProArts->next())
        articulos.append({ EnteroCampo(*MyQProArts, "Id_Articulo"),
            EnteroCampo(*MyQProArts, "Estado"), TextoCampo(*MyQProArts, "CodArt").trimmed() });
    TProgresoTrabajo progreso;
    progreso.Iniciar(QStringLiteral("Confirmando la producción"), int(articulos.size()), false);
    for (int i = 0; i < articulos.size(); ++i) {
        const TArt &a = articulos[i];
        // The progress counts articles already produced too, so it matches the total given to
        // Iniciar. With three articles and the first one produced, the steps are 1, 2 and 3 but
        // only the last two are confirmed; if the second fails, the third is not tried.
        progreso.Paso(i + 1, a.codigo);
        if (a.estado == Estados::Producido)
            continue;
        if (!ConfirmarProduccionArticulo(a.id))
            break;
    }
    progreso.Terminar();
    refrescar();
}

// Finishes the stored order by its id. On success rereading the header is enough: mostrar sees the
// new state and, once it is Finalizado, locks the panels and this button.
void TFrmProduccionABM::Finalizar()
{
    if (Modo == kModoNuevo)
        return;
    if (FinalizarProduccion(IdProduccion)) {
        MyQProduccion->refresh();
        mostrar();
    }
}

// Common way out for the exit button, Esc and the window's close button, as QDialog sends the last
// two here. With unsaved changes, Yes closes only if the save succeeds, No drops the changes, and
// any other answer keeps the editor open.
void TFrmProduccionABM::reject()
{
    if (AMod) {
        switch (PreguntaGuardarAlCerrar(
            windowTitle(), QStringLiteral("Desea guardar los cambios realizados?"))) {
        case QMessageBox::Yes:
            if (!Guardar())
                return;
            break;
        case QMessageBox::No:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

void TFrmProduccionABM::keyPressEvent(QKeyEvent *ev)
{
    // The key obeys the same condition as the button, which mostrar disables for a new order; F7
    // then falls through to QDialog like any other key.
    if (ev->key() == Qt::Key_F7 && BtnImprimir->isEnabled()) {
        Imprimir();
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool TFrmProduccionABM::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == LblPedido && ev->type() == QEvent::MouseButtonDblClick) {
        // An id of 0 means that no customer order is assigned, so nothing opens; the double click
        // is consumed either way.
        if (const qint64 pedido = EnteroFilaActual(MyQProduccion, "Id_CompPedido"))
            AbrirComprobante(qint32(pedido));
        return true;
    }
    return QDialog::eventFilter(obj, ev);
}

int EditarProduccion(const QString &titulo, qint64 &idProduccion)
{
    TEnterComoTabGuard enter(true);
    auto *f = new TFrmProduccionABM(PropietarioDialogo());
    AplicarSkinEntidad(f);
    f->setWindowTitle(titulo);
    // Both fields must be set before Abrir, which uses them to choose between an empty workspace
    // and a stored order.
    f->IdProduccion = idProduccion;
    f->Modo = idProduccion == 0 ? TFrmProduccionABM::kModoNuevo : TFrmProduccionABM::kModoGuardado;
    int r = QMessageBox::Cancel;
    if (f->Abrir())
        r = f->exec() == QDialog::Accepted ? QMessageBox::Ok : QMessageBox::Cancel;
    // Copied back whatever the modal result is, so a caller that passed 0 learns from a nonzero id
    // that the new order was saved, even if the editor was then closed with the exit button.
    idProduccion = f->IdProduccion;
    // Deleting the dialog runs its destructor, which closes the workspace, so the id has to be
    // read before this point.
    delete f;
    return r;
}
