/*
 * Searches the articles by code or description, shows prices and stock in a grid, and returns one
 * article or a list of ids. ejecutarMuestra copies the caller's criteria into the form, and
 * Configurar turns them into the fixed part of the query, SqlOri. Buscar appends the conditions
 * and order for each search and opens the result. Scrolling the result triggers MostrarDetalle,
 * which reads the costs and prices of the current row with a second query. The caller's callback
 * takes the choice from the form after OK, while the form still exists.
 */
#include "articles/pantalla/frmarticulosmuestra.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosabm.h"
#include "articles/pantalla/frmarticulosaltarapida.h"
#include "articles/pantalla/frmarticuloscodigoproveedor.h"
#include "articles/pantalla/frmarticulosimagenes.h"
#include "articles/pantalla/frmrubrosarticulos.h"
#include "articles/pantalla/frmtiposdeprecios.h"
#include "articles/precios/calculoprecios.h"
#include "articles/precios/preciosarticulos.h"
#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmlinea.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/muestrabusqueda.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Tells ejecutarMuestra whether a form is already open. A QPointer turns null by itself when the
// form is destroyed, so nothing has to reset it on closing.
QPointer<TFrmArticulosMuestra> g_abierto;

} // namespace

// Creates the controls and connections but runs no search. The criteria fields are filled in after
// construction, and Configurar must then be called before Buscar has any SQL to work with.
TFrmArticulosMuestra::TFrmArticulosMuestra(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Muestra de Articulos"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmArticulosMuestra");
    MyQArticulosMuestra = CrearConsultaDtMod(this, "MyQArticulosMuestra");
    MyQArticulosMuestraDetalle = CrearConsultaDtMod(this, "MyQArticulosMuestraDetalle");

    auto *busqueda = new QGridLayout;
    EdtCodigo = CrearEdit(this, "EdtCodigo", 20);
    EdtDescripcion = CrearEdit(this, "EdtDescripcion", 80);
    busqueda->addWidget(new QLabel(QStringLiteral("Código [F7] :"), this), 0, 0);
    busqueda->addWidget(EdtCodigo, 0, 1);
    busqueda->addWidget(new QLabel(QStringLiteral("Descripción [F8] :"), this), 0, 2);
    busqueda->addWidget(EdtDescripcion, 0, 3);
    RdBtnActivos = CrearControl<QRadioButton>(this, "RdBtnActivos", QStringLiteral("Activos"));
    RdBtnActivos->setChecked(true);
    RdBtnDesactivos
        = CrearControl<QRadioButton>(this, "RdBtnDesactivos", QStringLiteral("Desactivos"));
    busqueda->addWidget(RdBtnActivos, 0, 4);
    busqueda->addWidget(RdBtnDesactivos, 0, 5);
    busqueda->setColumnStretch(3, 1);
    raiz->addLayout(busqueda);
    // Enter in either search box is handled in eventFilter, which runs the search for the box that
    // has the focus.
    for (QLineEdit *e : { EdtCodigo, EdtDescripcion })
        e->installEventFilter(this);

    cxGrdArticulos = CrearGrillaDatos(this, "cxGrdArticulos");
    cxGrdArticulos->installEventFilter(this);
    raiz->addWidget(cxGrdArticulos, 1);
    cxChkBxSelAll
        = CrearControl<QCheckBox>(this, "cxChkBxSelAll", QStringLiteral("Seleccionar todos"));
    cxChkBxSelAll->setVisible(false);
    raiz->addWidget(cxChkBxSelAll);

    auto *detalle = new QHBoxLayout;
    PnlCosto = CrearControl<QGroupBox>(this, "PnlCosto", QStringLiteral("Costo"));
    auto *costo = new QVBoxLayout(PnlCosto);
    auto *lblCosto = CrearControl<QLabel>(PnlCosto, "LblCosto");
    costo->addWidget(lblCosto);
    PnlPrecios = CrearControl<QGroupBox>(this, "PnlPrecios", QStringLiteral("Precios"));
    auto *precios = new QVBoxLayout(PnlPrecios);
    LblPrecios = CrearControl<QLabel>(PnlPrecios, "LblPrecios");
    precios->addWidget(LblPrecios);
    auto *datos = new QVBoxLayout;
    LblRubro = CrearControl<QLabel>(this, "LblRubro");
    LblTCV = CrearControl<QLabel>(this, "LblTCV");
    datos->addWidget(LblRubro);
    datos->addWidget(LblTCV);
    detalle->addWidget(PnlCosto);
    detalle->addWidget(PnlPrecios, 1);
    detalle->addLayout(datos);
    raiz->addLayout(detalle);

    raiz->addLayout(CrearFilaBotones(this,
        { { BtnAltaRapida, "BtnAltaRapida", QStringLiteral("Alta Rápida [F10]") },
            { BtnVerImagen, "BtnVerImagen", QStringLiteral("Ver &imagen del Artículo") },
            { BtnBuscaCodProv, "BtnBuscaCodProv", QStringLiteral("&Buscar x Cod.Proveedor") },
            { BtnVerPrecios, "BtnVerPrecios", QStringLiteral("&Ver Precios") } }));
    raiz->addLayout(FilaBotones());
    StatusBar = new QLabel(QStringLiteral(" F3: Busca por Código | F4: Busca por descripción | "
                                          "F5: Datos del Artículo | F10: Alta Rápida"),
        this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    raiz->addWidget(StatusBar);

    connect(BtnAltaRapida, &QPushButton::clicked, this, &TFrmArticulosMuestra::AltaRapida);
    connect(
        BtnVerImagen, &QPushButton::clicked, this, [this] { MostrarImagenesArticulo(IdActual()); });
    connect(
        BtnBuscaCodProv, &QPushButton::clicked, this, &TFrmArticulosMuestra::BuscarXCodProveedor);
    connect(BtnVerPrecios, &QPushButton::clicked, this,
        [this] { PnlPrecios->setVisible(!PnlPrecios->isVisible()); });
    connect(cxGrdArticulos, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    ConectarSeleccionarTodo(cxChkBxSelAll, cxGrdArticulos);
    // The detail panels follow the current row of the result, however it was reached: with the
    // mouse, the paging keys or a locate.
    connect(MyQArticulosMuestra, &platform::Dataset::afterScroll, this,
        &TFrmArticulosMuestra::MostrarDetalle);
    resize(900, 600);
}

TFrmArticulosMuestra::~TFrmArticulosMuestra() = default;

// Prepares the form for the criteria already stored in it: title, visible panels, selection mode
// and the SELECT part of the query. It reads TipoPrecio, SoBTipoArticulos and MultiSel, so
// changing them later has no effect on what was built here.
void TFrmArticulosMuestra::Configurar()
{
    AplicarPermisos(this);
    PrepararFormArticulos(this);
    AplicarPermisoSupervisor(LblTCV);
    QString titulo = QStringLiteral("Muestra de");
    if (SoBTipoArticulos.vacio()) {
        titulo += QStringLiteral(" Artículos Generales");
    } else {
        // The position in the array is the type minus one. A set holding 1 and 3 gives the title
        // "Muestra de Artículos Gastos".
        const char *nombres[] = { " Artículos", " Servicios", " Gastos", " Insumos" };
        for (int t = 1; t <= 4; ++t)
            if (SoBTipoArticulos.contiene(t))
                titulo += QString::fromUtf8(nombres[t - 1]);
    }
    setWindowTitle(titulo);
    PnlCosto->setVisible(TienePermiso(17, false));
    PnlPrecios->setVisible(OpcionSucursal("VerPnlPreciosArtMuestra"));
    cxChkBxSelAll->setVisible(MultiSel);
    cxGrdArticulos->setSelectionMode(
        MultiSel ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);

    // The price column of the type; only a known article column gets into the SQL.
    QString columna = QStringLiteral("PrecioVenta1");
    QString nombreTipo;
    {
        auto q = LeerDtMod(
            { QStringLiteral("SELECT Nombre, EqEnTablaArticulos"),
                QStringLiteral("FROM TipoDePrecios"), QStringLiteral("WHERE (Tipo = :tipo)") },
            QStringLiteral("tipo"), TipoPrecio);
        // PrecioVenta1 stays in use when the price type doesn't exist or when
        // ColumnaPrecioArticulo gives back an empty name. In the second case the panel title still
        // carries the name of the type.
        if (!q->isEmpty()) {
            const QString c = ColumnaPrecioArticulo(
                q->fieldByName(QStringLiteral("EqEnTablaArticulos")).asString());
            if (!c.isEmpty())
                columna = c;
            nombreTipo = q->fieldByName(QStringLiteral("Nombre")).asString();
        }
    }
    PnlPrecios->setTitle(QStringLiteral("Precios - ") + nombreTipo);
    const bool conImpuestos = OpcionSucursal("MuestraPreciosConImps");
    const bool conMarcas = OpcionSucursal("UsaMarcasEnArticulos");
    QStringList sql { QStringLiteral("SELECT A.Id_Articulo, A.Codigo, A.Descripcion, A.Rubro,"),
        QStringLiteral("       A.") + columna + QStringLiteral(" AS Precio,") };
    // The alias PrecioFinal is part of the query with or without the taxes option, and Marca is
    // likewise present as '' when brands are off. Buscar formats PrecioFinal without checking the
    // option, so dropping the alias would break it.
    if (conImpuestos)
        sql << QStringLiteral("      ")
                + ExpresionPrecioFinalSQL(QStringLiteral("A.") + columna, QStringLiteral("A."))
                + QStringLiteral("AS PrecioFinal,");
    else
        sql << QStringLiteral("A.") + columna + QStringLiteral(" AS PrecioFinal,");
    sql << QStringLiteral("       GetNombreAbrDivisa(A.Divisa) AS DivisaSimbolo,");
    sql << (conMarcas ? QStringLiteral("       GetMarcaArticulo(A.Id_Articulo)AS Marca,")
                      : QStringLiteral("'' AS Marca,"));
    // A null stock is turned into 0, so the column shows a number for each article.
    sql << QStringLiteral("       IFNULL(GetStockGral(") + QString::number(GetIdEntidad())
            + QStringLiteral(",A.Id_Articulo), 0)AS Stock");
    sql << QStringLiteral("FROM Articulos AS A");
    // The lines are joined with a carriage return, and Buscar splits them on the same character
    // before adding its own. None of the pieces may contain one.
    SqlOri = sql.join(u'\r');
    MyQArticulosMuestra->close();
}

// The search box that matches the requested order gets the focus; with any other order the focus
// is left where the base form puts it.
void TFrmArticulosMuestra::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    if (ArtOrdX == ArtOrdXCodigo)
        EdtCodigo->setFocus();
    else if (ArtOrdX == ArtOrdXDescripcion)
        EdtDescripcion->setFocus();
}

void TFrmArticulosMuestra::BuscarPorCodigo()
{
    Buscar(true);
}

void TFrmArticulosMuestra::BuscarPorDescripcion()
{
    Buscar(false);
}

// Each search starts from a fresh copy of SqlOri, so conditions from an earlier one don't pile up.
// The box not used is cleared, which leaves on screen just the text that produced the list.
void TFrmArticulosMuestra::Buscar(bool porCodigo)
{
    QString texto;
    QStringList sql = SqlOri.split(u'\r');
    if (porCodigo) {
        EdtDescripcion->clear();
        texto = EdtCodigo->text().trimmed();
        // The length of the typed code picks the column: 10 characters search in Codigo, 11 or
        // more in CodigoExtenso. The trimmed text is measured before any escaping, so escape
        // characters don't count.
        sql << (texto.size() >= 11
                ? QStringLiteral("WHERE (A.CodigoExtenso LIKE :patron ESCAPE '!')")
                : QStringLiteral("WHERE (A.Codigo LIKE :patron ESCAPE '!')"));
    } else {
        EdtCodigo->clear();
        texto = EdtDescripcion->text().trimmed();
        sql << QStringLiteral("WHERE (A.Descripcion LIKE :patron ESCAPE '!')");
    }
    // One flag alone restricts the list to that use. With both set there is no restriction, and
    // with both unset neither condition is added, so the result is the same.
    if (!(EsParaVenta && EsParaCompra)) {
        if (EsParaVenta)
            sql << QStringLiteral("      AND A.EsPVenta");
        if (EsParaCompra)
            sql << QStringLiteral(" AND A.EsPCompra");
    }
    if (!SoBTipoArticulos.vacio())
        sql << QStringLiteral("      AND(A.TipoArticulo IN (") + ConjuntoATexto(SoBTipoArticulos)
                + QStringLiteral("))");
    // This text goes straight into the SQL. ejecutarMuestra has already checked that it is a list
    // of codes, and any other way of setting RubrosIN would need the same check.
    if (!RubrosIN.isEmpty())
        sql << QStringLiteral("AND A.Rubro IN (") + RubrosIN + QStringLiteral(")");
    TFiltroSistema flags = 33;
    // SoloActivos wins over the radio buttons, which are then ignored. Without it, choosing
    // RdBtnDesactivos also adds the condition on state 21.
    if (SoloActivos) {
        flags = 129;
    } else if (RdBtnDesactivos->isChecked()) {
        flags = 0;
        sql << QStringLiteral("      AND(A.Estado = 21)");
    }
    const QString filtro = FiltroPtosVtaDenegados(flags, QStringLiteral("A"));
    // An empty filter must not be added, since a lone AND would make the statement invalid.
    if (!filtro.isEmpty())
        sql << QStringLiteral("     AND ") + filtro;
    if (ArtOrdX == ArtOrdXCodigo)
        sql << QStringLiteral("ORDER BY CompletarCodigo(A.Codigo)");
    else if (ArtOrdX == ArtOrdXDescripcion)
        sql << QStringLiteral("ORDER BY A.Descripcion");
    MyQArticulosMuestra->close();
    MyQArticulosMuestraDetalle->close();
    MyQArticulosMuestra->setSql(sql);
    // A code is matched from its start and a description anywhere: "12" becomes "12%", while
    // "tuerca" becomes "%tuerca%". The text passes through LiteralLike because % and _ are
    // wildcards in LIKE, and the conditions above declare '!' as the escape character, so both
    // sides have to agree on it.
    const QString patron = LiteralLike(texto);
    MyQArticulosMuestra->paramByName(QStringLiteral("patron"))
        .setAsString(porCodigo ? patron + u'%' : u'%' + patron + u'%');
    MyQArticulosMuestra->open();
    // The fields exist once the query is open, so the format is applied after each search and not
    // in Configurar.
    for (const char *c : { "Precio", "PrecioFinal", "Stock" })
        MyQArticulosMuestra->fieldByName(QLatin1String(c)).setDisplayFormat(GetMascaraPrecio());
    QList<QPair<QString, QString>> columnas { { QStringLiteral("Codigo"),
                                                  QStringLiteral("Código") },
        { QStringLiteral("Descripcion"), QStringLiteral("Descripción") } };
    if (OpcionSucursal("UsaMarcasEnArticulos"))
        columnas.append({ QStringLiteral("Marca"), QStringLiteral("Marca") });
    columnas.append({ QStringLiteral("Stock"), QStringLiteral("Stock") });
    columnas.append({ QStringLiteral("Precio"), QStringLiteral("Precio") });
    if (OpcionSucursal("MuestraPreciosConImps"))
        columnas.append({ QStringLiteral("PrecioFinal"), QStringLiteral("P.Final") });
    columnas.append({ QStringLiteral("Rubro"), QStringLiteral("Rubro") });
    columnas.append({ QStringLiteral("DivisaSimbolo"), QStringLiteral("Divisa") });
    MostrarColumnas(cxGrdArticulos, MyQArticulosMuestra, columnas, QStringLiteral("Descripcion"));
    // Called directly so that the panels are right even when opening the query brings no scroll,
    // for instance to clear them after a search without results.
    MostrarDetalle();
    // With results the focus goes to the grid, where Enter accepts the row. Without them it stays
    // where it was, so the user can correct the text and search again.
    if (!MyQArticulosMuestra->isEmpty())
        cxGrdArticulos->setFocus();
}

// Reads the current article again from Articulos, because the list query doesn't carry the cost,
// the three prices with their surcharges or the dates. Without a current row the labels are
// emptied, so they don't keep the data of an earlier article.
void TFrmArticulosMuestra::MostrarDetalle()
{
    // The label is not a member of the class. It is found by the object name given in the
    // constructor, so the two names must stay the same.
    auto *lblCosto = PnlCosto->findChild<QLabel *>(QStringLiteral("LblCosto"));
    const qint64 id = IdActual();
    if (id == 0) {
        lblCosto->clear();
        LblPrecios->clear();
        LblRubro->clear();
        LblTCV->clear();
        return;
    }
    platform::Query *d = MyQArticulosMuestraDetalle;
    d->close();
    d->setSql({ QStringLiteral("SELECT CostoUltimaCompra, PrecioVenta1, Recargos1, PrecioVenta2,"),
        QStringLiteral("  Recargos2, PrecioVenta3, Recargos3, Rubro, RubroComision,"),
        QStringLiteral("  FechaUltimoCambio, FechaCambioPrecio, FechaUltimaCompra"),
        QStringLiteral("FROM Articulos"), QStringLiteral("WHERE (Id_Articulo = :id)") });
    d->paramByName(QStringLiteral("id")).setAsInteger(id);
    d->open();
    if (d->isEmpty())
        return;
    // Prices and surcharges with the branch's price decimals; a date never set shows blank.
    const auto conDecimalesPrecio = [d](const char *c) {
        return TextoImporteForm(
            ImporteCampo(*d, c, TModoRedondeo::MitadAlejandoseDeCero), GetDecimalesPrecios());
    };
    const auto fechaCorta = [d](const char *c) {
        return FechaConFormato(FechaCampo(*d, c), QStringLiteral("dd/MM/yy"));
    };
    lblCosto->setText(conDecimalesPrecio("CostoUltimaCompra"));
    // All nine values go in one arg call, which replaces the markers in a single pass, so a
    // percent sign inside a value can't be taken for a marker. The lone % after each surcharge is
    // plain text.
    LblPrecios->setText(
        QStringLiteral("Público: %1 (%2 %)   Gremio: %3 (%4 %)   Empresa: %5 (%6 %)\n"
                       "Ult.Cambio: %7   Ult.Precio: %8   Ult.Compra: %9")
            .arg(conDecimalesPrecio("PrecioVenta1"), conDecimalesPrecio("Recargos1"),
                conDecimalesPrecio("PrecioVenta2"), conDecimalesPrecio("Recargos2"),
                conDecimalesPrecio("PrecioVenta3"), conDecimalesPrecio("Recargos3"),
                fechaCorta("FechaUltimoCambio"), fechaCorta("FechaCambioPrecio"),
                fechaCorta("FechaUltimaCompra")));
    LblRubro->setText(
        QStringLiteral("Rubro : ") + d->fieldByName(QStringLiteral("Rubro")).asString());
    LblTCV->setText(
        QStringLiteral("TCV : ") + d->fieldByName(QStringLiteral("RubroComision")).asString());
}

// Gives the article id of the current row of the result. Callers here treat 0 as no row.
qint64 TFrmArticulosMuestra::IdActual() const
{
    return IdFilaActual(MyQArticulosMuestra, QStringLiteral("Id_Articulo"));
}

QString TFrmArticulosMuestra::IdsElegidos() const
{
    return IdsSeleccionados(cxGrdArticulos, MyQArticulosMuestra, QStringLiteral("Id_Articulo"));
}

// After the new article is saved its code is searched, which refreshes the list and shows the
// article in it. The search keeps the criteria of the form, so an article that doesn't meet them
// will not be listed.
void TFrmArticulosMuestra::AltaRapida()
{
    if (!TienePermiso(15, true))
        return;
    TRArticulo nuevo;
    if (IngresarNuevoArticulo(QString(), nuevo) != QMessageBox::Ok)
        return;
    EdtCodigo->setText(nuevo.Codigo);
    BuscarPorCodigo();
    // The search matches codes by their start, so code "12" also brings "120". Locating by id
    // places the cursor on the right article.
    MyQArticulosMuestra->locate(QStringLiteral("Id_Articulo"), nuevo.IdArticulo);
}

// Finds an article through its supplier code and then shows it as AltaRapida does, by searching
// its own code and locating its id. An OK without an article, id 0, leaves the current list alone.
void TFrmArticulosMuestra::BuscarXCodProveedor()
{
    TRArticulo art;
    if (BuscarArticuloXCodProveedor(QString(), 0, art) != QMessageBox::Ok || art.IdArticulo == 0)
        return;
    EdtCodigo->setText(art.Codigo);
    BuscarPorCodigo();
    MyQArticulosMuestra->locate(QStringLiteral("Id_Articulo"), art.IdArticulo);
}

bool TFrmArticulosMuestra::TeclaDialogo(QKeyEvent *ev)
{
    // Paging and F5 need a current row, so they do nothing while the result is closed or empty.
    // The search keys work in any state.
    const bool abierta = MyQArticulosMuestra->isActive() && !MyQArticulosMuestra->isEmpty();
    // F3 and F4 ask for the text in a separate prompt and copy it into the matching box before
    // searching, because Buscar takes its text from there. Cancelling the prompt keeps the present
    // list.
    const auto pedirYBuscar = [this](bool codigo) {
        QString texto;
        if (PedirLinea(codigo ? QStringLiteral("Buscar artículo por código")
                              : QStringLiteral("Buscar artículo por descripción"),
                texto, false)
            == QMessageBox::Ok) {
            (codigo ? EdtCodigo : EdtDescripcion)->setText(texto);
            Buscar(codigo);
        }
    };
    return AtenderTecla(ev,
               { { Qt::Key_PageUp,
                     [&] {
                         if (abierta)
                             MyQArticulosMuestra->moveBy(-10);
                     } },
                   { Qt::Key_PageDown,
                       [&] {
                           if (abierta)
                               MyQArticulosMuestra->moveBy(10);
                       } },
                   { Qt::Key_F3, [&] { pedirYBuscar(true); } },
                   { Qt::Key_F4, [&] { pedirYBuscar(false); } },
                   { Qt::Key_F5,
                       [&] {
                           // The list is refreshed only when MostrarDatosArticulo reports true,
                           // which avoids running the query again for nothing.
                           if (abierta && MostrarDatosArticulo(IdActual()))
                               MyQArticulosMuestra->refresh();
                       } },
                   { Qt::Key_F7, [this] { EdtCodigo->setFocus(); } },
                   { Qt::Key_F8, [this] { EdtDescripcion->setFocus(); } },
                   { Qt::Key_F10, [this] { AltaRapida(); } } })
        || TFrmDlgBase::TeclaDialogo(ev);
}

// Catches keys before the search boxes and the grid see them. Returning true ends the handling, so
// the same Enter doesn't go on to the control or trigger anything else in the dialog.
bool TFrmArticulosMuestra::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (obj == cxGrdArticulos) {
                Aceptar();
                return true;
            }
            if (obj == EdtCodigo || obj == EdtDescripcion) {
                Buscar(obj == EdtCodigo);
                return true;
            }
        }
        // Home and End move through the dataset, to its first or last row, in place of whatever
        // the grid itself does with those keys.
        if (obj == cxGrdArticulos && MyQArticulosMuestra->isActive()
            && (k->key() == Qt::Key_Home || k->key() == Qt::Key_End)) {
            if (k->key() == Qt::Key_Home)
                MyQArticulosMuestra->first();
            else
                MyQArticulosMuestra->last();
            return true;
        }
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

namespace {

// Common path of the two public functions. It returns NoButton when the form can't be shown, and
// calls alAceptar only after an OK, so on every other result the callback leaves the caller's data
// alone.
TModalResult ejecutarMuestra(TArticulosOrdenadosX orden, quint8 tipoPrecio, const QString &rubrosIN,
    const TSOBTiposArticulos &tipos, bool venta, bool compra, bool soloActivos, bool multiSel,
    const std::function<void(TFrmArticulosMuestra &)> &alAceptar)
{
    // A single instance is allowed at a time, whichever of the two public functions opened it.
    if (g_abierto) {
        MsjInformacion(QStringLiteral("El formulario Muestra Artículos, ya se encuentra abierto"));
        return QMessageBox::NoButton;
    }
    // The category list is spliced into IN (...): digits and commas only.
    if (!rubrosIN.isEmpty() && !EsListaDeCodigos(rubrosIN)) {
        MsjError(QStringLiteral("La lista de rubros \"") + rubrosIN
            + QStringLiteral("\" no es válida."));
        return QMessageBox::NoButton;
    }
    // Type 127 stands for no fixed type: the user chooses one first, and cancelling that choice
    // means the form is not opened. The parameter is a copy, so the caller's value is unchanged.
    if (tipoPrecio == 127 && SeleccionarTipoDePrecio(tipoPrecio) != QMessageBox::Ok)
        return QMessageBox::NoButton;
    // Enter searches or accepts in this form, so it must not work as Tab while the form is
    // running.
    TEnterComoTabGuard enterComoTab(false);
    TDialogoTemporal<TFrmArticulosMuestra> f(multiSel ? nullptr : PropietarioDialogo());
    g_abierto = f.get();
    f->ArtOrdX = orden;
    f->TipoPrecio = tipoPrecio;
    f->RubrosIN = rubrosIN;
    f->SoBTipoArticulos = tipos;
    f->EsParaVenta = venta;
    f->EsParaCompra = compra;
    f->SoloActivos = soloActivos;
    f->MultiSel = multiSel;
    // Has to come after all the assignments above and before Ejecutar, since it builds the query
    // and the selection mode from them.
    f->Configurar();
    const TModalResult r = f.Ejecutar();
    // The pointer is tested again after the modal loop, in case the form is gone by then. The
    // callback must copy what it needs, because the form doesn't outlive this function.
    if (r == QMessageBox::Ok && f.get())
        alAceptar(*f.get());
    return r;
}

} // namespace

TModalResult MostrarArticulos(TArticulosOrdenadosX orden, quint8 tipoPrecio,
    const QString &rubrosIN, const TSOBTiposArticulos &tipos, bool esParaVenta, bool esParaCompra,
    bool soloActivos, TRArticulo &articulo)
{
    return ejecutarMuestra(orden, tipoPrecio, rubrosIN, tipos, esParaVenta, esParaCompra,
        soloActivos, false, [&articulo](TFrmArticulosMuestra &f) {
            // After OK the record is cleared before loading, so accepting without a current row
            // returns an empty article and not the caller's old one. On cancel the record is not
            // touched.
            const qint64 id = f.IdActual();
            LimpiarRegistroArticulo(articulo);
            if (id != 0)
                CargarArticulo(ArtOrdXId, id, articulo);
        });
}

TModalResult SeleccionarArticulos(TArticulosOrdenadosX orden, quint8 tipoPrecio,
    const QString &rubrosIN, const TSOBTiposArticulos &tipos, bool esParaVenta, bool esParaCompra,
    bool soloActivos, QString &ids)
{
    // Cleared at the start, so a cancelled or refused call leaves an empty list and not ids from
    // an earlier one.
    ids.clear();
    return ejecutarMuestra(orden, tipoPrecio, rubrosIN, tipos, esParaVenta, esParaCompra,
        soloActivos, true, [&ids](TFrmArticulosMuestra &f) { ids = f.IdsElegidos(); });
}
