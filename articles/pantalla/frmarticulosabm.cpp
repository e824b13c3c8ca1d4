/*
 * Builds and runs the dialog that shows one article and lets the user browse, edit, create and
 * delete articles. CargarIndice is the hub: it reads the record into A, sets IdArt and refills the
 * controls, and navigation, saving, deleting and creating all end in it. User edits pass through
 * Modifico, which raises the modified flag and enables saving; Grabar then copies the controls
 * over a copy of A, stores it and reloads. An IdArt of 0 means no article, and m_cargando silences
 * the handlers while controls are being filled. MostrarDatosArticulo runs the dialog and, once it
 * closes, offers to save pending edits.
 */
#include "articles/pantalla/frmarticulosabm.h"

#include "articles/busquedasarticulos.h"
#include "articles/consultasarticulos.h"
#include "articles/dtmodarticulos.h"
#include "articles/mantenimientoarticulo.h"
#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulomensajes.h"
#include "articles/pantalla/frmarticulosactprecios.h"
#include "articles/pantalla/frmarticulosaltarapida.h"
#include "articles/pantalla/frmarticulosinsumosabm.h"
#include "articles/pantalla/frmarticuloslotesseriesabm.h"
#include "articles/pantalla/frmarticulosmuestramovdearticulo.h"
#include "articles/pantalla/panelimagenesarticulo.h"
#include "articles/stock/stock.h"
#include "companies/combosempresas.h"
#include "foundation/botonaccion.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editcopiable.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/frmlinea.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/navegacionregistro.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "foundation/transaccion.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

// Stands the list on the stored value; a value the list lacks gets an item of its own, so that
// saving never changes it behind the user's back.
void ElegirEnLista(QComboBox *cbo, const QVariant &valor)
{
    // Code listening to the list hears nothing while the blocker lives, so standing it on a stored
    // value never looks like a choice.
    const QSignalBlocker bloqueo(cbo);
    int i = cbo->findData(valor);
    if (i < 0) {
        // No value at all (0, no letter) shows as an empty choice.
        const bool vacio = valor.toString().isEmpty() || valor.toString() == QLatin1String("0");
        // The added item carries the stored value as its data, so reading currentData() back gives
        // exactly what was loaded. With items 1, 2 and 3 and a stored 7, findData returns -1, an
        // item "7" is appended and count() - 1 selects index 3.
        cbo->addItem(vacio ? QString() : valor.toString(), valor);
        i = cbo->count() - 1;
    }
    cbo->setCurrentIndex(i);
}

namespace {

// Guards against a second copy of the form. The pointer becomes null by itself when the dialog is
// destroyed, so leaving MostrarDatosArticulo through an exception does not leave the form marked
// as open.
QPointer<TFrmArticulosABM> g_abierto;

// Permissions of the form.
enum : int {
    // The numbers are the permission ids handed to TienePermiso. MostrarDatosArticulo passes 16 as
    // a literal, so a change to kPermModificar has to be made there too.
    kPermCambiarStock = 1,
    kPermBorrar = 10,
    kPermAlta = 15,
    kPermModificar = 16,
    kPermVerCostos = 17,
    kPermModPrecios = 18,
};

} // namespace

// The order matters: EnlazarControles hands the control pointers to m_enlace, so Construir must
// have created them. No article is loaded here; the caller does that with CargarIndice.
TFrmArticulosABM::TFrmArticulosABM(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmArticulosABM"));
    setWindowTitle(QStringLiteral("Datos de Artículos y Servicios"));
    Construir();
    EnlazarControles();
    PageControl->setCurrentIndex(0);
}

TFrmArticulosABM::~TFrmArticulosABM() = default;

// Creates the controls, connects them and then applies options and the enabled state. Those last
// two steps touch widgets from all the tabs, so they must stay at the end, after
// ConstruirOtrasPestanas.
void TFrmArticulosABM::Construir()
{
    auto *raiz = new QVBoxLayout(this);
    // textEdited fires for typing but not for setText(), so filling an edit from the record does
    // not count as a modification.
    const auto edit = [this] {
        auto *e = new QLineEdit(this);
        connect(e, &QLineEdit::textEdited, this, &TFrmArticulosABM::Modifico);
        return e;
    };
    // clicked, unlike toggled, is not emitted by setChecked(), so loading an article leaves the
    // modified flag alone.
    const auto check = [this](const QString &texto) {
        auto *c = new QCheckBox(texto, this);
        connect(c, &QCheckBox::clicked, this, &TFrmArticulosABM::Modifico);
        return c;
    };

    // Header: code, id, description, stock and navigation.
    auto *cab = new QGridLayout;
    // Built without the edit() helper because typing here looks an article up instead of changing
    // the current one. editingFinished comes with Enter or on losing the focus, and
    // CodigoIngresado decides what to do.
    EdCodigo = new QLineEdit(this);
    EdCodigo->setMaxLength(20);
    EdCodigo->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("W")) * 12);
    connect(EdCodigo, &QLineEdit::editingFinished, this, &TFrmArticulosABM::CodigoIngresado);
    EdId = HacerEditCopiable(new QLineEdit(this));
    EdDescripcion = edit();
    EdDescripcion->setMaxLength(80);
    EdStock = HacerEditCopiable(new QLineEdit(this));
    EdStock->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("9")) * 14);
    cab->addWidget(new QLabel(QStringLiteral("Código :"), this), 0, 0);
    cab->addWidget(EdCodigo, 0, 1);
    cab->addWidget(EdId, 0, 2);
    cab->addWidget(new QLabel(QStringLiteral("Stock Actual :"), this), 0, 3);
    cab->addWidget(EdStock, 0, 4);
    // The lambda reads IdArt when clicked, so the button follows whichever article is loaded at
    // that moment.
    auto *btnStockDep
        = CrearBotonAccion(this, QStringLiteral("..."), [this] { MostrarStockPorDeposito(IdArt); });
    btnStockDep->setObjectName(QStringLiteral("BtnStockDeposito"));
    cab->addWidget(btnStockDep, 0, 5);
    cab->addWidget(new QLabel(QStringLiteral("Descripción :"), this), 1, 0);
    cab->addWidget(EdDescripcion, 1, 1, 1, 5);
    auto *nav = new QHBoxLayout;
    CrearNavegacionPorPasos(this, nav, { BtnPrimero, BtnAnterior, BtnSiguiente, BtnUltimo },
        [this](int paso) { Navegar(paso); },
        { QStringLiteral("Primer Artículo"), QStringLiteral("Artículo anterior [RePág]"),
            QStringLiteral("Artículo siguiente [AvPág]"), QStringLiteral("Último Artículo") });
    nav->addStretch();
    cab->addLayout(nav, 0, 6, 2, 1);
    raiz->addLayout(cab);

    PageControl = new QTabWidget(this);
    raiz->addWidget(PageControl, 1);

    // General data.
    auto *gen = new QWidget(PageControl);
    auto *genL = new QGridLayout(gen);
    auto *datos = new QFormLayout;
    EdModelo = edit();
    EdModelo->setMaxLength(40);
    EdUbicacion = edit();
    EdUbicacion->setMaxLength(40);
    EdDescripcionCorta = edit();
    EdDescripcionCorta->setMaxLength(20);
    EdCodigoExtenso = edit();
    EdCodigoExtenso->setMaxLength(20);
    EdStockMinimo = edit();
    EdStockMaximo = edit();
    EdPeso = edit();
    EdVolumen = edit();
    EdCantidadXPaquete = edit();
    EdPorcentaje = edit();
    // These edits do not reach Modifico by themselves. EdCodigoCOT is still bound to a column in
    // EnlazarControles, unlike the other two, which only display text worked out in
    // CargarControles.
    EdArtBase = HacerEditCopiable(new QLineEdit(this));
    EdUltProveedor = HacerEditCopiable(new QLineEdit(this));
    EdCodigoCOT = HacerEditCopiable(new QLineEdit(this));
    EdCodigoCOT->setObjectName(QStringLiteral("EdCodigoCOT"));
    datos->addRow(QStringLiteral("Modelo :"), EdModelo);
    datos->addRow(QStringLiteral("Ubicación Física :"), EdUbicacion);
    datos->addRow(QStringLiteral("Descripción Corta :"), EdDescripcionCorta);
    datos->addRow(QStringLiteral("Código Extenso :"), EdCodigoExtenso);
    // A list the user picks from, filled from `sql` when the form does not fill it itself.
    const auto lista = [this](const char *nombre, const QStringList &sql = {}) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        // activated reports a choice made by the user and not setCurrentIndex(), which keeps
        // loading from marking the article as modified.
        connect(c, &QComboBox::activated, this, &TFrmArticulosABM::Modifico);
        if (!sql.isEmpty())
            LlenarCombo(c, sql);
        return c;
    };
    CboTipo = lista("CboTipo",
        { QStringLiteral("SELECT TipoArticulo, Nombre FROM kztables.TiposArticulo"),
            QStringLiteral("WHERE Activo ORDER BY TipoArticulo") });
    // Lists created without SQL are filled apart: rubros and brands by methods that can run again,
    // the activities per entity by LlenarActividades, and the tax rates by the loop further down
    // that also collects their percentages.
    CboRubro = lista("CboRubro");
    CboMarca = lista("CboMarca");
    CboUnidad = lista("CboUnidad",
        { QStringLiteral("SELECT Codigo, Descripcion FROM kztables.afip_unidadesdemedida"),
            QStringLiteral("ORDER BY Descripcion") });
    CboDivisa = lista("CboDivisa",
        { QStringLiteral("SELECT Codigo, Nombre FROM DIVISAS"),
            QStringLiteral("WHERE Estado = 20 ORDER BY Codigo") });
    CboTasaIVA = lista("CboTasaIVA");
    LlenarRubros();
    LlenarMarcas();
    CboEstado = lista("CboEstado",
        { QStringLiteral("SELECT Id_Estado, Nombre FROM Estados"),
            QStringLiteral("WHERE Id_Estado IN (20, 21) ORDER BY Id_Estado") });
    CboActividad = lista("CboActividad");
    CboRubroDescuento = lista("CboRubroDescuento",
        { QStringLiteral("SELECT Tipo, Nombre FROM Descuentos_Maestro"),
            QStringLiteral("WHERE Activo ORDER BY Tipo") });
    // A list with its "..." button beside it.
    const auto conBoton = [this](QWidget *w, QPushButton *b) {
        auto *fila = new QHBoxLayout;
        fila->setContentsMargins(0, 0, 0, 0);
        fila->addWidget(w, 1);
        // Buttons in a QDialog are auto-default, so Enter in an edit could press one of them. This
        // form uses Enter to move to the next control.
        b->setAutoDefault(false);
        b->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        fila->addWidget(b);
        return fila;
    };
    BtnRubros = CrearControl<QPushButton>(this, "BtnRubros", QStringLiteral("..."));
    BtnRubros->setToolTip(QStringLiteral("Rubros de Artículos"));
    connect(BtnRubros, &QPushButton::clicked, this, &TFrmArticulosABM::EditarRubros);
    BtnMarcas = CrearControl<QPushButton>(this, "BtnMarcas", QStringLiteral("..."));
    BtnMarcas->setToolTip(QStringLiteral("Marcas"));
    connect(BtnMarcas, &QPushButton::clicked, this, &TFrmArticulosABM::ElegirMarca);
    BtnCodigoCOT = CrearControl<QPushButton>(this, "BtnCodigoCOT", QStringLiteral("..."));
    BtnCodigoCOT->setToolTip(QStringLiteral("Nomenclador de productos de ARBA"));
    connect(BtnCodigoCOT, &QPushButton::clicked, this, &TFrmArticulosABM::ElegirCodigoCOT);
    datos->addRow(QStringLiteral("Tipo :"), CboTipo);
    datos->addRow(QStringLiteral("Rubro :"), conBoton(CboRubro, BtnRubros));
    // AplicarOpciones finds this panel and its label by object name and uses the result without a
    // null check, so both names must stay the same in the two places.
    auto *pnlMarca = CrearControl<QWidget>(gen, "PnlMarca");
    pnlMarca->setLayout(conBoton(CboMarca, BtnMarcas));
    auto *lblMarca = CrearControl<QLabel>(gen, "LblMarca", QStringLiteral("Marca :"));
    datos->addRow(lblMarca, pnlMarca);
    datos->addRow(QStringLiteral("Unidad de Medida :"), CboUnidad);
    datos->addRow(QStringLiteral("Divisa :"), CboDivisa);
    datos->addRow(QStringLiteral("Estado :"), CboEstado);
    genL->addLayout(datos, 0, 0);

    auto *otros = new QFormLayout;
    otros->addRow(QStringLiteral("Actividad :"), CboActividad);
    otros->addRow(QStringLiteral("Artículo Base :"), EdArtBase);
    otros->addRow(QStringLiteral("Últ. Proveedor :"), EdUltProveedor);
    otros->addRow(QStringLiteral("Codigo ARBA :"), conBoton(EdCodigoCOT, BtnCodigoCOT));
    otros->addRow(QStringLiteral("Peso :"), EdPeso);
    otros->addRow(QStringLiteral("Volumen :"), EdVolumen);
    otros->addRow(QStringLiteral("Cantidad por Paquete :"), EdCantidadXPaquete);
    // Rows the options show or hide together, on a panel of their own within the column.
    const auto panelFilas
        = [&](QWidget *&panel, std::initializer_list<std::pair<const char *, QWidget *>> filas) {
              // The member is set through the reference parameter. The inner layout is returned
              // because the label alignment below has to walk its rows as well.
              panel = new QWidget(gen);
              auto *fl = new QFormLayout(panel);
              fl->setContentsMargins(0, 0, 0, 0);
              // The titles are plain char strings with accented letters, so they are decoded
              // explicitly as UTF-8.
              for (const auto &[titulo, control] : filas)
                  fl->addRow(QString::fromUtf8(titulo), control);
              otros->addRow(panel);
              return fl;
          };
    // With deposits the limits live per deposit.
    QFormLayout *minMax = panelFilas(
        PnlStockMinMax, { { "Mínimo :", EdStockMinimo }, { "Máximo :", EdStockMaximo } });
    QFormLayout *desc = panelFilas(PnlRubroDescuento,
        { { "Rubro de Descuento :", CboRubroDescuento }, { "Valor Porcentaje :", EdPorcentaje } });
    // The nested panels' labels as wide as the column's, so that their edits line up.
    int ancho = 0;
    QList<QWidget *> etiquetas;
    // Collects the labels of the three layouts and the widest size hint among them, then gives
    // that minimum to each. With hints of 90, 70 and 110 pixels, all the labels end up at least
    // 110 wide. Rows that hold a whole panel have no label item and are skipped by the null test.
    for (QFormLayout *fl : { otros, minMax, desc })
        for (int r = 0; r < fl->rowCount(); ++r)
            if (QLayoutItem *it = fl->itemAt(r, QFormLayout::LabelRole); it && it->widget()) {
                etiquetas << it->widget();
                ancho = qMax(ancho, it->widget()->sizeHint().width());
            }
    for (QWidget *l : etiquetas)
        l->setMinimumWidth(ancho);
    genL->addLayout(otros, 0, 1);
    auto *marcas = new QGroupBox(QStringLiteral("Opciones"), gen);
    auto *marcasL = new QVBoxLayout(marcas);
    ChkEstaEnLista = check(QStringLiteral("Figura en Lista"));
    ChkSaltaPag = check(QStringLiteral("Salta Pág.en Lista"));
    ChkEsTitulo = check(QStringLiteral("Es Título en Lista"));
    ChkEsOferta = check(QStringLiteral("Esta en Oferta"));
    ChkTieneMensaje = check(QStringLiteral("Activa Mensaje"));
    ChkManejaStock = check(QStringLiteral("Maneja Stock"));
    ChkEsPVenta = check(QStringLiteral("Disponible para la Venta"));
    ChkEsPCompra = check(QStringLiteral("Disponible para la Compra"));
    ChkUsaLotes = check(QStringLiteral("Utiliza Lotes"));
    ChkUsaSeries = check(QStringLiteral("Utiliza números de Series"));
    for (auto *c : { ChkEstaEnLista, ChkSaltaPag, ChkEsTitulo, ChkEsOferta, ChkTieneMensaje,
             ChkManejaStock, ChkEsPVenta, ChkEsPCompra, ChkUsaLotes, ChkUsaSeries })
        marcasL->addWidget(c);
    genL->addWidget(marcas, 0, 2);
    genL->setColumnStretch(0, 1);
    genL->setColumnStretch(1, 1);
    LblFechas = new QLabel(gen);
    genL->addWidget(LblFechas, 1, 0, 1, 3);
    PageControl->addTab(gen, QStringLiteral("Datos &Generales"));

    // Prices: read-only; they change through "Modificar Precios".
    auto *pre = new QWidget(PageControl);
    auto *preL = new QGridLayout(pre);
    PnlCostos = new QWidget(pre);
    EdCosto = HacerEditCopiable(new QLineEdit(PnlCostos));
    DisponerFilas(PnlCostos, { { "Costo última Compra :", EdCosto } })
        ->setContentsMargins(0, 0, 0, 0);
    preL->addWidget(PnlCostos, 0, 0, 1, 4);
    // Grid row 0 belongs to the cost panel, hence i + 1. Index i stands for the same price in
    // LblRecargo, LblPrecio, EdRecargo, EdPrecio and the record's Recargos.
    for (int i = 0; i < 3; ++i) {
        LblRecargo[i] = new QLabel(pre);
        LblPrecio[i] = new QLabel(pre);
        EdRecargo[i] = HacerEditCopiable(new QLineEdit(pre));
        EdPrecio[i] = HacerEditCopiable(new QLineEdit(pre));
        preL->addWidget(LblRecargo[i], i + 1, 0);
        preL->addWidget(EdRecargo[i], i + 1, 1);
        preL->addWidget(LblPrecio[i], i + 1, 2);
        preL->addWidget(EdPrecio[i], i + 1, 3);
    }
    BtnModPrecios = CrearBotonAccion(this, QStringLiteral("Modificar Precios"), [this] {
        if (!TienePermiso(kPermModPrecios, true) || IdArt == 0)
            return;
        // The price dialog works on a freshly read record and not on A. When it ends with Ok,
        // CargarIndice reads the article again so that A and the read-only price edits show the
        // new values.
        TRArticulo a;
        if (CargarArticulo(ArtOrdXId, IdArt, a)
            && ActualizarPreciosArticulo(a, true, TImporte()) == QMessageBox::Ok)
            CargarIndice(IdArt);
    });
    preL->addWidget(BtnModPrecios, 4, 3);
    preL->setRowStretch(5, 1);
    PageControl->addTab(pre, QStringLiteral("Precios"));

    // Taxes.
    auto *imp = new QWidget(PageControl);
    EdGravadoIVA = edit();
    EdRetUnitFija = edit();
    // The rates of the current entity, with their percentage for the article's copy of it.
    auto tasas
        = ConsultaDtMod({ QStringLiteral("SELECT Id_TasaIVA, Descripcion, PorcIVA FROM TasasIVA"),
            QStringLiteral("WHERE Id_Entidad = :entidad AND Activo ORDER BY Id_TasaIVA") });
    // The entity is taken once, when the form is built, so the list of rates stays the same for
    // the life of the dialog.
    tasas->paramByName(QStringLiteral("entidad")).setAsInteger(GetIdEntidad());
    // Without a connection the query is never opened, and the rate list and m_porcTasas simply
    // stay empty.
    if (DtModConectado()) {
        tasas->open();
        for (tasas->first(); !tasas->eof(); tasas->next()) {
            CboTasaIVA->addItem(
                tasas->field(1).asString().trimmed(), QVariant(tasas->field(0).asInteger()));
            // LeerControles looks percentages up here when the user picks another rate, so the map
            // must be filled from the same rows as the list.
            m_porcTasas.insert(tasas->field(0).asInteger(), ImporteCampo(tasas->field(2)));
        }
    }
    PnlImpInternos = new QGroupBox(QStringLiteral("Impuestos Internos"), imp);
    EdImpIntFijo = edit();
    EdImpIntPorc = edit();
    DisponerFilas(PnlImpInternos,
        { { "Impuesto Interno Fijo :", EdImpIntFijo }, { "Impuesto Interno % :", EdImpIntPorc } });
    DisponerFilas(imp,
        { { "Tasa de IVA :", CboTasaIVA }, { "Gravado IVA % :", EdGravadoIVA },
            { "Retención unitaria :", EdRetUnitFija }, TFilaForm::Ancho(PnlImpInternos) });
    PageControl->addTab(imp, QStringLiteral("Impuestos"));

    // Must come before AplicarOpciones and HabilitarSegunArticulo, which use PnlImagenes, GrdLotes
    // and BtnNuevoProveedor without checking that they exist.
    ConstruirOtrasPestanas();

    // Buttons.
    auto *pie = new QHBoxLayout;
    BtnNuevo = CrearBotonAccion(this, QStringLiteral("&Nuevo"), &TFrmArticulosABM::Nuevo);
    BtnGrabar = CrearBotonAccion(this, QStringLiteral("&Grabar [F2]"), &TFrmArticulosABM::Grabar);
    BtnBorrar = CrearBotonAccion(this, QStringLiteral("&Borrar"), &TFrmArticulosABM::Borrar);
    BtnCambiaStock
        = CrearBotonAccion(this, QStringLiteral("Cambia Stock"), &TFrmArticulosABM::CambiarStock);
    BtnNotas = CrearBotonAccion(
        this, QStringLiteral("F8 &Notas"), [this] { MostrarNotasArticulo(IdArt); });
    BtnDescAdic = CrearBotonAccion(
        this, QStringLiteral("F5 &Descrip. Adic"), [this] { MostrarDescripcionAdicional(IdArt); });
    BtnInsumos = CrearBotonAccion(
        this, QStringLiteral("&Insumos"), [this] { MostrarInsumosArticulo({}, 1, IdArt); });
    // With the flag cleared first, Modificado() is false when exec() returns and
    // MostrarDatosArticulo asks nothing. Closing by the window's title bar leaves the flag as it
    // is, so pending edits bring up the question.
    BtnSalir = CrearBotonAccion(this, QStringLiteral("&Salir"), [this] {
        m_modificado = false; // leaving discards
        reject();
    });
    BtnBuscar = CrearBotonAccion(this, QStringLiteral("&Buscar [F3]"), &TFrmArticulosABM::Buscar);
    BtnMovimientos = CrearBotonAccion(this, QStringLiteral("M&ovimientos"), [this] {
        if (IdArt != 0)
            MostrarMovimientosArticulo(A);
    });
    BtnPropDeposito = CrearBotonAccion(
        this, QStringLiteral("Propidades en Depósito"), &TFrmArticulosABM::PropiedadesEnDeposito);
    for (auto *b : { BtnNuevo, BtnGrabar, BtnBorrar, BtnBuscar, BtnCambiaStock })
        pie->addWidget(b);
    pie->addStretch();
    pie->addWidget(BtnSalir);
    auto *pie2 = new QHBoxLayout;
    for (auto *b : { BtnNotas, BtnDescAdic, BtnInsumos, BtnMovimientos, BtnPropDeposito })
        pie2->addWidget(b);
    pie2->addStretch();
    raiz->addLayout(pie2);
    raiz->addLayout(pie);
    LblEstado = new QLabel(this);
    raiz->addWidget(LblEstado);

    // These actions serve as named switches: AplicarOpciones asks whether each is enabled and
    // shows or hides the matching controls. They have to exist before that call.
    ActUsaDepositos = CrearControl<QAction>(this, "ActUsaDepositos");
    ActUsaProduccion = CrearControl<QAction>(this, "ActUsaProduccion");
    ActArticulosImagenes = CrearControl<QAction>(this, "ActArticulosImagenes");
    ActArticulosUsaLotesSerie = CrearControl<QAction>(this, "ActArticulosUsaLotesSerie");
    AplicarOpciones();
    HabilitarSegunArticulo();
    resize(980, 600);
}

// The calls that go over the whole form run first and the single panels are set afterwards, so the
// specific rules have the last word on visibility. The four option actions are likewise read only
// after PrepararFormArticulos has worked on the form.
void TFrmArticulosABM::AplicarOpciones()
{
    AplicarPermisos(this);
    PrepararFormArticulos(this);
    EdId->setVisible(EsSupervisor());
    PnlCostos->setVisible(TienePermiso(kPermVerCostos, false));
    PnlImpInternos->setEnabled(EsAgentePercRet(true, 1, 0) || EsAgentePercRet(false, 1, 0));
    for (int i = 0; i < 3; ++i) {
        // The three rows take price types 2, 3 and 4: i = 0 asks for the name of type 2 and i = 2
        // for that of type 4.
        const QString nombre = GetNombreTipoPrecio(quint8(i + 2));
        LblRecargo[i]->setText(QStringLiteral("Recargo ") + nombre);
        LblPrecio[i]->setText(QStringLiteral("Precio ") + nombre);
    }
    // The two ways of keeping limits exclude each other: either the minimum and maximum edits are
    // visible, or the button that opens the properties per deposit.
    const bool depositos = AccionHabilitada(ActUsaDepositos);
    PnlStockMinMax->setVisible(!depositos);
    BtnPropDeposito->setVisible(depositos);
    BtnInsumos->setVisible(AccionHabilitada(ActUsaProduccion));
    // Tabs are located by their page widget, so they can be reordered freely. PnlImagenes must
    // itself be the page, and GrdLotes must sit directly on its page; with another widget in
    // between, indexOf would give -1 and the tab would not be hidden.
    PageControl->setTabVisible(
        PageControl->indexOf(PnlImagenes), AccionHabilitada(ActArticulosImagenes));
    PageControl->setTabVisible(PageControl->indexOf(GrdLotes->parentWidget()),
        AccionHabilitada(ActArticulosUsaLotesSerie));
    const bool marcas = OpcionSucursal("UsaMarcasEnArticulos");
    for (const char *nombre : { "PnlMarca", "LblMarca" })
        findChild<QWidget *>(QLatin1String(nombre))->setVisible(marcas);
    AplicarPermisoSupervisor(PnlRubroDescuento);
}

// Common slot for edits, check boxes and lists. It ignores changes made while CargarControles is
// running and changes with no article loaded, since there would be nothing to save.
void TFrmArticulosABM::Modifico()
{
    if (m_cargando || IdArt == 0)
        return;
    m_modificado = true;
    BtnGrabar->setEnabled(true);
}

bool TFrmArticulosABM::Modificado() const
{
    return m_modificado;
}

// Clears IdArt and A before reading, so an id of 0 or a failed load leaves an empty form and
// returns false instead of keeping the previous article. Whatever was typed is replaced by the
// stored data and the modified flag drops; Grabar relies on this to discard edits when permission
// is refused.
bool TFrmArticulosABM::CargarIndice(qint64 idArticulo)
{
    IdArt = 0;
    LimpiarRegistroArticulo(A);
    if (idArticulo != 0 && CargarArticulo(ArtOrdXId, idArticulo, A))
        IdArt = A.IdArticulo;
    m_modificado = false;
    CargarControles();
    HabilitarSegunArticulo();
    LblEstado->setText(QStringLiteral("Articulos Mostrados : %1").arg(IdArt != 0 ? 1 : 0));
    return IdArt != 0;
}

// Enables the actions that need an article. BtnGrabar is switched off even when there is one,
// because a freshly loaded record has no changes; Modifico turns it on again at the first edit.
void TFrmArticulosABM::HabilitarSegunArticulo()
{
    const bool hay = IdArt != 0;
    for (QWidget *w : std::initializer_list<QWidget *> { BtnCambiaStock, BtnDescAdic, BtnNotas,
             BtnModPrecios, BtnBorrar, BtnInsumos, BtnMovimientos, BtnPropDeposito, BtnCodigoCOT,
             BtnNuevoProveedor, PnlImagenes })
        w->setEnabled(hay);
    BtnGrabar->setEnabled(false);
}

// Pairs each control with its column once, and m_enlace then serves both directions: Cargar in
// CargarControles and Leer in LeerControles. An ordinary new field needs only a pair here. The tax
// rate is left out because changing it also changes a percentage, and so are stock, cost and
// prices, which are not saved from this form's edits.
void TFrmArticulosABM::EnlazarControles()
{
    auto &en = m_enlace;
    const std::pair<QLineEdit *, const char *> textos[]
        = { { EdDescripcion, "Descripcion" }, { EdModelo, "Modelo" },
              { EdUbicacion, "UbicacionFisica" }, { EdDescripcionCorta, "DescripcionCorta" },
              { EdCodigoExtenso, "CodigoExtenso" }, { EdCodigoCOT, "CodigoCOT" } };
    for (const auto &[control, columna] : textos)
        en.Texto(control, columna);
    // Quantities and percentages: as many decimals as they hold.
    const std::pair<QLineEdit *, const char *> importes[] = { { EdStockMinimo, "StockMinimo1" },
        { EdStockMaximo, "StockMaximo" }, { EdPeso, "Peso" }, { EdVolumen, "Volumen" },
        { EdCantidadXPaquete, "CantidadXPaquete" }, { EdGravadoIVA, "GravadoIVA" },
        { EdImpIntFijo, "ImpIntFijo" }, { EdImpIntPorc, "ImpIntPorc" },
        { EdRetUnitFija, "RetunitFija" }, { EdPorcentaje, "Porcentaje" } };
    for (const auto &[control, columna] : importes)
        en.Importe(control, columna, 0);
    const std::pair<QComboBox *, const char *> listas[]
        = { { CboTipo, "TipoArticulo" }, { CboRubro, "Rubro" }, { CboMarca, "Id_Marca" },
              { CboUnidad, "Id_Unidad" }, { CboDivisa, "Divisa" }, { CboEstado, "Estado" },
              { CboRubroDescuento, "RubroDescuento" }, { CboActividad, "CodActividadAfip" } };
    for (const auto &[control, columna] : listas)
        en.Lista(control, columna);
    const std::pair<QCheckBox *, const char *> marcas[] = { { ChkEstaEnLista, "EstaEnLista" },
        { ChkSaltaPag, "SaltaPagEnLista" }, { ChkEsTitulo, "EsTitulo" },
        { ChkEsOferta, "EsOferta" }, { ChkTieneMensaje, "TieneMensaje" },
        { ChkManejaStock, "ManejaStock" }, { ChkEsPVenta, "EsPVenta" },
        { ChkEsPCompra, "EsPCompra" }, { ChkUsaLotes, "UsaLotes" }, { ChkUsaSeries, "UsaSeries" } };
    // TieneMensaje is bound like the other boxes for loading and reading, but Grabar stores it
    // with a statement of its own.
    for (const auto &[control, columna] : marcas)
        en.Casilla(control, columna);
}

// Fills the whole form from A, which CargarIndice must have set or cleared beforehand. m_cargando
// stays raised to the end so that Modifico and CodigoIngresado ignore what happens meanwhile.
void TFrmArticulosABM::CargarControles()
{
    m_cargando = true;
    const TRArticulo &a = A;
    EdCodigo->setText(a.Codigo.trimmed());
    EdId->setText(a.IdArticulo ? QString::number(a.IdArticulo) : QString());
    // The entity's activities, before the binding stands the list on the article's.
    LlenarActividades(a.IdEntidad);
    m_enlace.Cargar(a);
    // The stock is asked for separately and not taken from the record, so it is the figure at the
    // time of loading.
    EdStock->setText(IdArt ? DecimalParaMostrar(GetStockGral(IdArt)) : QString());
    // Prices with the branch's price decimals, the cost likewise.
    const auto precio
        = [](const TImporte &v) { return TextoImporteForm(v, GetDecimalesPrecios()); };
    EdCosto->setText(precio(a.CostoUltimaCompra));
    const TImporte precios[3] = { a.PrecioVenta1, a.PrecioVenta2, a.PrecioVenta3 };
    for (int i = 0; i < 3; ++i) {
        EdPrecio[i]->setText(precio(precios[i]));
        EdRecargo[i]->setText(a.Recargos[i].toStringSistema(0));
    }
    // A rate that is inactive or belongs to another entity is not in the list. ElegirEnLista then
    // adds the stored id as an item, and LeerControles reads that same id back, leaving the
    // article's rate unchanged.
    ElegirEnLista(CboTasaIVA, QVariant(qint64(a.IdTasaIva)));
    // A date never set shows as a dash.
    const auto fechaOGuion = [](TDateTime d) {
        const QString t = FechaConFormato(d, QStringLiteral("dd/MM/yy"));
        return t.isEmpty() ? QStringLiteral("-") : t;
    };
    LblFechas->setText(
        QStringLiteral("Fecha Alta: %1   Ult.Oper: %2   Ult.Cambio: %3   C.Precio: %4")
            .arg(fechaOGuion(a.FechaAlta), fechaOGuion(a.FechaUltimaOperacion),
                fechaOGuion(a.FechaUltimoCambio), fechaOGuion(a.FechaCambioPrecio)));
    EdArtBase->setText(TextoArtBase(a.IdArtBase));
    EdUltProveedor->setText(TextoUltProveedor());
    // Removes any tooltip left from the article shown before.
    EdCodigoCOT->setToolTip(QString());
    // With no article the panel receives id 0 and an empty title, so it does not keep the previous
    // article's caption.
    PnlImagenes->Cargar(
        IdArt, IdArt ? a.Codigo.trimmed() + QStringLiteral(" - ") + a.Descripcion : QString());
    CargarProveedores();
    CargarLotes();
    m_cargando = false;
}

// Overwrites only what has a control; everything else in the record keeps its value. The caller
// therefore has to pass a copy of the loaded article and not a blank record.
void TFrmArticulosABM::LeerControles(TRArticulo &a) const
{
    m_enlace.Leer(a);
    // A new rate brings its percentage; the stored one stays while the rate does.
    const int tasa = int(CboTasaIVA->currentData().toLongLong());
    if (tasa != a.IdTasaIva && m_porcTasas.contains(tasa))
        a.PorcentajeAlicuotaIVA = m_porcTasas.value(tasa);
    a.IdTasaIva = tasa;
}

// Clearing first lets the list be refilled without duplicates, but it also loses the current
// choice, which whoever refills it has to set again. IFNULL is needed because CONCAT yields NULL
// if any part is NULL: code 12 without a name shows as "12 - ".
void TFrmArticulosABM::LlenarRubros()
{
    CboRubro->clear();
    LlenarCombo(CboRubro,
        { QStringLiteral("SELECT CodRubro, CONCAT(CodRubro, ' - ', IFNULL(Nombre, ''))"),
            QStringLiteral("FROM Articulos_Rubros WHERE Activo ORDER BY CodRubro") });
}

void TFrmArticulosABM::LlenarMarcas()
{
    // The brands the brand picker offers: the entity's live ones.
    CboMarca->clear();
    // The text before the filter ends in AND, so FiltroPtosVtaDenegados has to supply a complete
    // condition for the statement to be valid.
    LlenarCombo(CboMarca,
        { QStringLiteral("SELECT Id_Marca, Marca FROM Articulos_Marcas"),
            QStringLiteral("WHERE (Estado = 20)AND ") + FiltroPtosVtaDenegados(33, QString()),
            QStringLiteral("ORDER BY Marca") });
}

// Remembers the entity whose activities are loaded, so browsing articles of one entity does not
// repeat the query. It has to run before m_enlace.Cargar, since refilling clears the selection.
void TFrmArticulosABM::LlenarActividades(qint64 idEntidad)
{
    if (idEntidad == m_entidadActividades)
        return;
    m_entidadActividades = idEntidad;
    CboActividad->clear();
    LlenarCombo(CboActividad,
        { QStringLiteral(
              "SELECT CodActividad, CONCAT(CodActividad, ' - ', IFNULL(DescActividad, ''))"),
            QStringLiteral("FROM Entidades_Actividades"),
            QStringLiteral("WHERE (Id_Entidad = :e)AND NOT(Estado = 22) ORDER BY CodActividad") },
        false, [idEntidad](platform::Query &q) {
            q.paramByName(QStringLiteral("e")).setAsInteger(idEntidad);
        });
}

// Gives code and description of the base article, an empty text for id 0, and the bare number if
// the article cannot be loaded, so a base of 45 that no longer exists shows as "45".
QString TFrmArticulosABM::TextoArtBase(qint64 idArtBase) const
{
    if (idArtBase == 0)
        return {};
    TRArticulo base;
    return CargarArticulo(ArtOrdXId, idArtBase, base)
        ? base.Codigo.trimmed() + QStringLiteral(" - ") + base.Descripcion
        : QString::number(idArtBase);
}

// A code can exist in several entities. The comparison in ORDER BY is worth 1 for the article's
// own entity and 0 for others, so in descending order its company comes first and another entity's
// serves as a substitute. If no company has the code, the name kept in the article is used.
QString TFrmArticulosABM::TextoUltProveedor() const
{
    const QString codigo = A.CodUltProveedor.trimmed();
    if (codigo.isEmpty())
        return {};
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Nombre FROM Empresas WHERE Codigo = :c"),
        QStringLiteral("ORDER BY (Id_Entidad = :e) DESC LIMIT 1") });
    q->paramByName(QStringLiteral("c")).setAsString(codigo);
    q->paramByName(QStringLiteral("e")).setAsInteger(A.IdEntidad);
    q->open();
    const QString nombre = q->isEmpty() ? A.NomUltProveedor : q->field(0).asString();
    return codigo + QStringLiteral(" - ") + nombre.trimmed();
}

// Lists the article's suppliers with one query each, then refreshes the dependent codes. The final
// CargarCodigos call is also needed when there are no suppliers, because it empties the codes and
// disables their button.
void TFrmArticulosABM::CargarProveedores()
{
    LstProveedores->clear();
    if (IdArt != 0)
        for (qint64 p : GetProveedoresArticulo(IdArt)) {
            auto q = LeerDtMod({ QStringLiteral("SELECT COALESCE(GetCodEmpresaXId(:p), ''),"),
                                   QStringLiteral("  COALESCE(GetNombreEmpresaXId(:p), '')") },
                QStringLiteral("p"), p);
            const QString codigo = q->field(0).asString().trimmed();
            auto *it = new QListWidgetItem(
                codigo + QStringLiteral(" - ") + q->field(1).asString().trimmed(), LstProveedores);
            // The item keeps the supplier's id for the query in CargarCodigos and, one role
            // further, its code for the title above that list.
            it->setData(Qt::UserRole, p);
            it->setData(Qt::UserRole + 1, codigo);
        }
    if (LstProveedores->count() > 0)
        LstProveedores->setCurrentRow(0);
    BtnNuevoProveedorCodigo->setEnabled(LstProveedores->count() > 0);
    BtnEliminaProveedor->setEnabled(LstProveedores->count() > 0);
    CargarCodigos();
}

// Shows the codes that the selected supplier uses for this article; with no supplier selected the
// list stays empty. Rows whose code is NULL are left out, as they would appear as blank entries.
void TFrmArticulosABM::CargarCodigos()
{
    LstCodigos->clear();
    auto *prov = LstProveedores->currentItem();
    if (prov) {
        auto q = ConsultaDtMod(
            { QStringLiteral("SELECT Id_ArtProveedor, CodigoProv FROM Articulos_Proveedores"),
                QStringLiteral("WHERE (Estado = 20)AND(Id_Proveedor = :p)AND(Id_Articulo = :a)"),
                QStringLiteral("      AND NOT(CodigoProv IS NULL) ORDER BY CodigoProv") });
        q->paramByName(QStringLiteral("p")).setAsInteger(prov->data(Qt::UserRole).toLongLong());
        q->paramByName(QStringLiteral("a")).setAsInteger(IdArt);
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            auto *it = new QListWidgetItem(q->field(1).asString().trimmed(), LstCodigos);
            // The row's own key travels with the item, so a code can be identified even if two
            // rows carry the same text.
            it->setData(Qt::UserRole, q->field(0).asInteger());
        }
    }
    if (LstCodigos->count() > 0)
        LstCodigos->setCurrentRow(0);
    BtnEliminaCodigo->setEnabled(LstCodigos->count() > 0);
    // prov may be null here, but it is only used when there are codes, and codes are only loaded
    // when prov is not null.
    LblCodigos->setText(LstCodigos->count() > 0
            ? QStringLiteral("Códigos de Proveedor ") + prov->data(Qt::UserRole + 1).toString()
            : QStringLiteral("Códigos de Proveedor"));
}

// Fills both grids for the current article. The 4 and the 3 match the number of columns each
// SELECT returns, so adding a column means changing the number as well.
void TFrmArticulosABM::CargarLotes()
{
    LlenarGrillaLectura(GrdLotes,
        { QStringLiteral(
              "SELECT Lote, DATE_FORMAT(FechaVto, '%d/%m/%y'), Unidades, GetNombreEstado(Estado)"),
            QStringLiteral("FROM Articulos_Lotes WHERE (Id_Articulo = :a)AND NOT(Estado = 22) "
                           "ORDER BY Lote") },
        4, IdArt);
    LlenarGrillaLectura(GrdSeries,
        { QStringLiteral("SELECT COALESCE(Lote, ''), NroSerie, GetNombreEstado(Estado)"),
            QStringLiteral(
                "FROM Articulos_LotesSeries WHERE (Id_Articulo = :a)AND NOT(Estado = 22)"),
            QStringLiteral("ORDER BY Lote, NroSerie") },
        3, IdArt);
}

// Returns true only after the changes are committed. Permission and ranges are checked before the
// database is written, and on a range or database error the form is not reloaded, so the user can
// correct the edits and try again.
bool TFrmArticulosABM::Grabar()
{
    // F2 and the closing question call this directly, so the button's state is tested as the sign
    // that there are changes to save.
    if (!BtnGrabar->isEnabled() || IdArt == 0)
        return false;
    if (!TienePermiso(kPermModificar, true)) {
        CargarIndice(IdArt); // refused: the edits are discarded
        return false;
    }
    // Works on a copy: A keeps the stored values, which the notes flag is compared with below, and
    // remains valid if saving fails.
    TRArticulo a = A;
    LeerControles(a);
    // Percentages of the price: at most 100 (the edit stays for the user to correct).
    const std::pair<QLineEdit *, const char *> porcentajes[]
        = { { EdGravadoIVA, "Gravado IVA %" }, { EdPorcentaje, "Valor Porcentaje" } };
    // 100 passes and 100.01 is refused. The values have already been read into the local copy by
    // now, but leaving here discards that copy and A is unaffected.
    for (const auto &[e, nombre] : porcentajes)
        if (enlacecampos::ImporteDeEdicion(e->text()) > TImporte(100)) {
            MsjError(QStringLiteral("%1 no puede superar 100.").arg(QLatin1String(nombre)));
            e->setFocus();
            return false;
        }
    // The server's date: workstations' clocks disagree.
    const TDateTime hoy = std::floor(GetFechaHoraServidor());
    a.FechaUltimoCambio = EsFechaVacia(hoy) ? QDateAFecha(QDate::currentDate()) : hoy;
    try {
        // The article's record never writes the notes flag: the form stores it beside, in the
        // same unit of work.
        TTransaccion unidad;
        ActualizarArticulo(a);
        // The extra UPDATE runs only if the box differs from the loaded value.
        if (a.TieneMensaje != A.TieneMensaje)
            articulos_detalle::Ejecutar(
                { QStringLiteral(
                    "UPDATE Articulos SET TieneMensaje = :m WHERE Id_Articulo = :id") },
                [&a](platform::Query &q) {
                    q.paramByName(QStringLiteral("m")).setAsBoolean(a.TieneMensaje);
                    q.paramByName(QStringLiteral("id")).setAsInteger(a.IdArticulo);
                });
        // A commit that reports failure is turned into the same exception as a failed statement,
        // so both end in one message and a false result, without reaching the reload.
        if (!unidad.confirmar())
            throw platform::DatabaseError(unidad.ultimoError());
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo grabar el Artículo: ")
            + e.message()); // the edits stay on screen
        return false;
    }
    // Reading the article back shows what was really stored, lowers the modified flag and disables
    // BtnGrabar.
    CargarIndice(IdArt);
    return true;
}

// Goes from the cheapest refusal to the final act: permission, existing movements, a confirmation
// that defaults to No, and then the deletion. Afterwards the form moves to the first article; if
// that id is 0, it is left empty.
void TFrmArticulosABM::Borrar()
{
    if (IdArt == 0 || !TienePermiso(kPermBorrar, true))
        return;
    if (ArticuloPoseeMovimientos(IdArt)) {
        MsjInformacion(QStringLiteral("El Artículo posee Movimientos, imposible de eliminar."));
        return;
    }
    if (!MsjConfirmacionDefectoNo(QStringLiteral("¿Borra Código : %1?").arg(A.Codigo.trimmed())))
        return;
    if (!EliminarArticuloControlado(IdArt))
        return;
    CargarIndice(GetPrimerIdArticulo());
    // Set after CargarIndice, which writes its own text to the same label.
    LblEstado->setText(QStringLiteral("Articulos Disponibles : %1").arg(GetCantArticulos()));
}

// Reached from the button and from F4, hence the test of the button's state. The new stock is
// stored at once and does not wait for Grabar, so it neither raises the modified flag nor is
// undone by leaving the form.
void TFrmArticulosABM::CambiarStock()
{
    if (IdArt == 0 || !BtnCambiaStock->isEnabled() || !TienePermiso(kPermCambiarStock, true))
        return;
    double valor = GetStockGral(IdArt).toDouble();
    if (PedirValor(QStringLiteral("Cambiar Stock"), true, valor) != QMessageBox::Ok)
        return;
    // The dialog works with a double, which is turned into a decimal with 4 places before it is
    // stored.
    if (!CambiarStockManual(IdArt, DecimalDeReal(valor, 4)))
        MsjError(QStringLiteral("No se pudo cambiar el Stock del Artículo."));
    // Read again whether or not the change succeeded, so the edit shows the stock on record and
    // not the number typed.
    EdStock->setText(DecimalParaMostrar(GetStockGral(IdArt)));
}

// -2 goes to the first article, 2 to the last, -1 to the previous one and any other value to the
// next. Previous and next start from the code of the loaded article, not from the text in
// EdCodigo. An id of 0 means there is nowhere to go, and the current article stays.
void TFrmArticulosABM::Navegar(int hacia)
{
    qint64 id = 0;
    switch (hacia) {
    case -2:
        id = GetPrimerIdArticulo();
        break;
    case 2:
        id = GetUltimoIdArticulo();
        break;
    case -1:
        id = GetAnteriorIdArticulo(A.Codigo);
        break;
    default:
        id = GetSiguienteIdArticulo(A.Codigo);
        break;
    }
    if (id != 0)
        CargarIndice(id);
}

// Loads the article whose code was typed. An unknown code is reported and undone while there are
// articles; when there are none, creating the first one is offered instead.
void TFrmArticulosABM::CodigoIngresado()
{
    const QString codigo = EdCodigo->text().trimmed();
    // Leaving the edit also fires the signal, so an unchanged code must stop here; otherwise
    // passing through the field would reload the article and lose pending edits.
    if (m_cargando || codigo.isEmpty() || codigo == A.Codigo.trimmed())
        return;
    qint64 id = 0;
    if (GetIdArticuloXCodigo(codigo, id) && id != 0) {
        CargarIndice(id);
        return;
    }
    if (GetCantArticulos() > 0) {
        MsjInformacion(QStringLiteral("El Artículo \"%1\" no existe.").arg(codigo));
        // With the loaded code back in place, the next editingFinished ends at the equality test
        // above instead of repeating the message.
        EdCodigo->setText(A.Codigo.trimmed());
        EdCodigo->setFocus();
        return;
    }
    Nuevo();
    // Nuevo loads the article it creates, so an IdArt still at 0 means nothing was created and the
    // typed code is removed.
    if (IdArt == 0)
        EdCodigo->clear();
}

// The record is created by IngresarNuevoArticulo, and this form only loads it afterwards. Both an
// Ok answer and a non-zero id are required before the creation is logged and shown.
void TFrmArticulosABM::Nuevo()
{
    if (!TienePermiso(kPermAlta, true))
        return;
    TRArticulo a;
    LimpiarRegistroArticulo(a);
    if (IngresarNuevoArticulo(QString(), a) != QMessageBox::Ok || a.IdArticulo == 0)
        return;
    RegistrarLogUsuario(
        QStringLiteral("Alta Articulo"), QStringLiteral("ARTICULOS"), a.IdArticulo, 0);
    CargarIndice(a.IdArticulo);
    LblEstado->setText(QStringLiteral("Artículos Disponibles : %1").arg(GetCantArticulos()));
    EdCodigo->setFocus();
}

// Record stepping is tried first, then the form's own keys, and whatever is left goes to QDialog,
// which keeps Escape working. F5 and F8 test their buttons here because the functions they open do
// not look at them; Grabar and CambiarStock make that test themselves.
void TFrmArticulosABM::keyPressEvent(QKeyEvent *ev)
{
    if (TeclaPasoRegistro(ev, [this](int paso) { Navegar(paso); }))
        return;
    if (!AtenderTecla(ev,
            { { Qt::Key_F2, [this] { Grabar(); } }, { Qt::Key_F3, [this] { Buscar(); } },
                { Qt::Key_F4, [this] { CambiarStock(); } },
                { Qt::Key_F5,
                    [this] {
                        if (BtnDescAdic->isEnabled())
                            MostrarDescripcionAdicional(IdArt);
                    } },
                { Qt::Key_F8,
                    [this] {
                        if (BtnNotas->isEnabled())
                            MostrarNotasArticulo(IdArt);
                    } },
                { { Qt::Key_Return, Qt::Key_Enter }, [this] { focusNextChild(); } } }))
        QDialog::keyPressEvent(ev);
}

// Asks nothing here: the question about pending edits comes from MostrarDatosArticulo once exec()
// has returned.
void TFrmArticulosABM::closeEvent(QCloseEvent *ev)
{
    QDialog::closeEvent(ev);
}

// Runs the form modally on the given article, or on the first one for id 0, and refuses if a copy
// is already open. The result is true when the save offered on closing succeeds.
bool MostrarDatosArticulo(qint64 idArticulo)
{
    if (g_abierto) {
        MsjInformacion(QStringLiteral("El formulario Datos de Artículos, ya se encuentra abierto"));
        return false;
    }
    // Done before the first id is looked up, so the form does not open on an article that this
    // call removes.
    EliminarArticulosSinCodigo();
    TFrmArticulosABM frm;
    g_abierto = &frm;
    frm.CargarIndice(idArticulo != 0 ? idArticulo : GetPrimerIdArticulo());
    frm.exec();
    bool grabado = false;
    // The dialog is closed by now but the object is still alive, so Grabar can read its controls,
    // and BtnGrabar is still enabled from the edits.
    if (frm.Modificado()) {
        // A user without permission to modify is not asked, and the edits are dropped with the
        // form.
        const bool permitido = TienePermiso(16, false);
        if (permitido
            && MsjConfirmacion(QStringLiteral("Desea guardar las modificaciones realizadas?")))
            grabado = frm.Grabar();
    }
    g_abierto = nullptr;
    return grabado;
}
