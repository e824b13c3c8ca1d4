/*
 * Maintains special price lists per company in three linked levels: companies (MyQEmps), their
 * lists (MyQEmpPrecios) and the articles of a list (MyQArts). A change of row passes down through
 * EmpresaMovida, ListaMovida and AbrirArticulos, which reopen the levels below. Article prices are
 * edited in a working table and stored by GuardarArticulos; list headers are edited in the dataset
 * row and posted by GuardarCabecera. DSArticulos (1 browsing, other values editing) and CambioArts
 * (unsaved article changes) drive the buttons through HabilitarBotonesArticulos. Inicializar has
 * to run first, as it creates the working table.
 */
#include "articles/pantalla/frmlistadepreciosespeciales.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/precios/preciosespeciales.h"
#include "articles/reportesarticulos.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmfloatdlg.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "session/permisos.h"
#include "session/usuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

TFrmListaDePreciosEspeciales::TFrmListaDePreciosEspeciales(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Precios Especiales"), false)
{
    setObjectName(QStringLiteral("FrmListaDePreciosEspeciales"));
    MyQEmps = CrearConsultaDtMod(this, "MyQEmps");
    MyQEmpPrecios = CrearConsultaDtMod(this, "MyQEmpPrecios");
    MyQEmpPrecios->setUpdatingTable(QStringLiteral("ListasPreciosEspeciales"));
    MyQArts = CrearConsultaDtMod(this, "MyQArts");
    // The query behind MyQArts adds computed columns to the working table, so the table and key
    // that receive its edits are named here.
    MyQArts->setUpdatingTable(TablaTrabajoPreciosEsp);
    MyQArts->setKeyFields(QStringLiteral("IdDetTmp"));
    auto *raiz = new QHBoxLayout;
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(raiz, 1);

    PnlEmpresas = CrearControl<QWidget>(this, "PnlEmpresas");
    auto *emp = new QVBoxLayout(PnlEmpresas);
    auto *filtros = new QFormLayout;
    CboClase = CrearControl<QComboBox>(PnlEmpresas, "CboClase");
    for (const char *c : { "C", "P", "V", "G", "K" })
        CboClase->addItem(QLatin1String(c));
    EdtCodigo = CrearEdit(PnlEmpresas, "EdtCodigo", 10);
    EdtNombre = CrearEdit(PnlEmpresas, "EdtNombre", 60);
    ChkSoloConPrecios = CrearControl<QCheckBox>(
        PnlEmpresas, "ChkSoloConPrecios", QStringLiteral("Solo con Precios Especiales"));
    filtros->addRow(QStringLiteral("Clase de Empresa :"), CboClase);
    filtros->addRow(QStringLiteral("Código :"), EdtCodigo);
    filtros->addRow(QStringLiteral("Nombre :"), EdtNombre);
    filtros->addRow(QString(), ChkSoloConPrecios);
    emp->addLayout(filtros);
    cxGrdEmpresas = CrearGrillaDatos(PnlEmpresas, "cxGrdEmpresas");
    emp->addWidget(cxGrdEmpresas, 1);
    raiz->addWidget(PnlEmpresas, 2);

    auto *derecha = new QVBoxLayout;
    GrpListas = CrearControl<QGroupBox>(this, "GrpListas");
    auto *listas = new QVBoxLayout(GrpListas);
    cxGrdListas = CrearGrillaDatos(GrpListas, "cxGrdListas");
    listas->addWidget(cxGrdListas, 1);
    auto *botonesListas = new QHBoxLayout;
    BtnNuevaLista = CrearBoton(GrpListas, "BtnNuevaLista", QStringLiteral("Nuevos Precios"));
    BtnEliminarLista = CrearBoton(GrpListas, "BtnEliminarLista", QStringLiteral("Eliminar"));
    BtnEditarLista = CrearBoton(GrpListas, "BtnEditarLista", QStringLiteral("Editar"));
    BtnImprimir = CrearBoton(GrpListas, "BtnImprimir", QStringLiteral("&Imprimir"));
    for (QPushButton *b : { BtnNuevaLista, BtnEliminarLista, BtnEditarLista, BtnImprimir })
        botonesListas->addWidget(b);
    listas->addLayout(botonesListas);
    derecha->addWidget(GrpListas, 1);

    GrpCabecera = CrearControl<QGroupBox>(this, "GrpCabecera");
    auto *cab = new QFormLayout(GrpCabecera);
    ChkExpira = new QCheckBox(QStringLiteral("Expira"), GrpCabecera);
    EdtDesde = new QDateTimeEdit(GrpCabecera);
    EdtHasta = new QDateTimeEdit(GrpCabecera);
    EdtDescripcion = CrearEdit(GrpCabecera, "EdtDescripcion", 40);
    EdtObservacion = CrearEdit(GrpCabecera, "EdtObservacion", 255);
    cab->addRow(QString(), ChkExpira);
    cab->addRow(QStringLiteral("Vigente desde :"), EdtDesde);
    cab->addRow(QStringLiteral("Vigente hasta :"), EdtHasta);
    cab->addRow(QStringLiteral("Descripcion :"), EdtDescripcion);
    cab->addRow(QStringLiteral("Observacion :"), EdtObservacion);
    auto *botonesCab = new QHBoxLayout;
    BtnGuardarCabecera = CrearBoton(GrpCabecera, "BtnGuardarCabecera", QStringLiteral("Guardar"));
    BtnCancelarCabecera
        = CrearBoton(GrpCabecera, "BtnCancelarCabecera", QStringLiteral("Cancelar"));
    botonesCab->addWidget(BtnGuardarCabecera);
    botonesCab->addWidget(BtnCancelarCabecera);
    cab->addRow(botonesCab);
    // GrpCabecera and GrpListas take turns: opening the header for editing hides the lists, so the
    // user cannot pick another list there while a row is being edited.
    GrpCabecera->setVisible(false);
    derecha->addWidget(GrpCabecera);

    GrpArticulos = CrearControl<QGroupBox>(this, "GrpArticulos");
    auto *arts = new QVBoxLayout(GrpArticulos);
    cxGrdArticulos = CrearControl<platform::DataGrid>(GrpArticulos, "cxGrdArticulos");
    arts->addWidget(cxGrdArticulos, 1);
    PnlArticulos = CrearControl<QWidget>(GrpArticulos, "PnlArticulos");
    auto *botonesArts = new QHBoxLayout(PnlArticulos);
    BtnAgregarArts
        = CrearBoton(PnlArticulos, "BtnAgregarArts", QStringLiteral("Agregar Articulos"));
    BtnEliminarArt = CrearBoton(PnlArticulos, "BtnEliminarArt", QStringLiteral("Eliminar"));
    BtnRecargo = CrearBoton(PnlArticulos, "BtnRecargo", QStringLiteral("Recargo / Descuento"));
    BtnGuardarArts = CrearBoton(PnlArticulos, "BtnGuardarArts", QStringLiteral("Guardar"));
    BtnCancelarArts = CrearBoton(PnlArticulos, "BtnCancelarArts", QStringLiteral("Cancelar"));
    for (QPushButton *b :
        { BtnAgregarArts, BtnEliminarArt, BtnRecargo, BtnGuardarArts, BtnCancelarArts })
        botonesArts->addWidget(b);
    arts->addWidget(PnlArticulos);
    derecha->addWidget(GrpArticulos, 2);
    raiz->addLayout(derecha, 3);

    principal->addLayout(FilaBotones());
    StatusBar = CrearControl<QLabel>(this, "StatusBar", QStringLiteral("Precios sin impuestos"));
    principal->addWidget(StatusBar);

    // Text searches start on Enter; the class and the check box search at once. Those two use the
    // name search, which empties EdtCodigo.
    connect(EdtCodigo, &QLineEdit::returnPressed, this, [this] { FiltrarEmpresas(true); });
    connect(EdtNombre, &QLineEdit::returnPressed, this, [this] { FiltrarEmpresas(false); });
    connect(CboClase, &QComboBox::activated, this, [this] { FiltrarEmpresas(false); });
    connect(ChkSoloConPrecios, &QCheckBox::toggled, this, [this] { FiltrarEmpresas(false); });
    connect(MyQEmps, &platform::Dataset::afterScroll, this,
        &TFrmListaDePreciosEspeciales::EmpresaMovida);
    connect(MyQEmpPrecios, &platform::Dataset::afterScroll, this,
        &TFrmListaDePreciosEspeciales::ListaMovida);
    ConectarClics(this,
        { { BtnNuevaLista, &TFrmListaDePreciosEspeciales::NuevaLista },
            { BtnEliminarLista, &TFrmListaDePreciosEspeciales::EliminarLista },
            { BtnEditarLista, &TFrmListaDePreciosEspeciales::EditarLista },
            { BtnImprimir, &TFrmListaDePreciosEspeciales::Imprimir },
            { BtnGuardarCabecera, &TFrmListaDePreciosEspeciales::GuardarCabecera },
            { BtnCancelarCabecera, &TFrmListaDePreciosEspeciales::CancelarCabecera },
            { BtnAgregarArts, &TFrmListaDePreciosEspeciales::AgregarArticulos },
            { BtnEliminarArt, &TFrmListaDePreciosEspeciales::EliminarArticulo },
            { BtnRecargo, &TFrmListaDePreciosEspeciales::RecargoDescuento },
            { BtnGuardarArts, &TFrmListaDePreciosEspeciales::GuardarArticulos },
            { BtnCancelarArts, &TFrmListaDePreciosEspeciales::CancelarArticulos } });
    // A price typed in the grid is a pending change of the list.
    connect(MyQArts, &platform::Dataset::afterPost, this, [this] {
        CambioArts = true;
        HabilitarBotonesArticulos();
    });
    resize(1100, 620);
}

// With id 0 the form browses companies and offers a single exit button. With an id it is fixed on
// that company: the company panel is hidden and both Aceptar and Cancelar are shown.
void TFrmListaDePreciosEspeciales::Inicializar(qint64 idEmpresa)
{
    IdEmp = idEmpresa;
    PnlEmpresas->setVisible(IdEmp == 0);
    BtnAceptar->setText(IdEmp == 0 ? QStringLiteral("&Salir") : QStringLiteral("&Aceptar [F2]"));
    BtnCancelar->setVisible(IdEmp != 0);
    DSArticulos = 1;
    // The working table has to exist before FiltrarEmpresas, whose cascade reaches ListaMovida and
    // queries it.
    CrearTablaTrabajoPreciosEsp();
    PrepararFormArticulos(this);
    FiltrarEmpresas(false);
}

// Code and name exclude each other, so the box not in use is emptied. When IdEmp is set, the text,
// class and check box are ignored and the query asks for that company alone.
void TFrmListaDePreciosEspeciales::FiltrarEmpresas(bool porCodigo)
{
    if (porCodigo)
        EdtNombre->clear();
    else
        EdtCodigo->clear();
    // <=> is the NULL-safe comparison of MySQL: a list whose Estado is NULL gives NOT(0) and is
    // counted, while NOT(Estado = 22) would yield NULL and leave it out.
    QStringList sql { QStringLiteral("SELECT E.Id_Emp AS Id_Empresa, E.Clase, E.Codigo, E.Nombre,"),
        QStringLiteral(
            "  (SELECT COUNT(*) FROM ListasPreciosEspeciales AS L WHERE (L.Id_Empresa = E.Id_Emp)"),
        QStringLiteral(
            "     AND (L.Id_Entidad = E.Id_Entidad) AND NOT(L.Estado <=> 22)) AS CountPrecios"),
        QStringLiteral("FROM EmpresasInx AS E") };
    if (IdEmp != 0) {
        sql << QStringLiteral("WHERE (E.Id_Emp = :empresa)");
    } else {
        sql << (porCodigo ? QStringLiteral("WHERE (E.Codigo LIKE :texto)")
                          : QStringLiteral("WHERE (E.Nombre LIKE :texto)"));
        sql << QStringLiteral("  AND (E.Clase = :clase)");
        sql << QStringLiteral("  AND ") + FiltroPtosVtaDenegados(33, QStringLiteral("E"));
        // CountPrecios is an alias of the select list, which WHERE cannot use, so the condition
        // goes into HAVING.
        if (ChkSoloConPrecios->isChecked())
            sql << QStringLiteral("HAVING CountPrecios > 0");
        sql << (porCodigo ? QStringLiteral("ORDER BY CompletarCodigo(E.Codigo)")
                          : QStringLiteral("ORDER BY E.Nombre"));
    }
    MyQEmps->close();
    MyQEmps->setSql(sql);
    if (IdEmp != 0) {
        MyQEmps->paramByName(QStringLiteral("empresa")).setAsInteger(IdEmp);
    } else {
        // An empty box gives the pattern %%, which matches any text, so no company is left out for
        // its code or name.
        MyQEmps->paramByName(QStringLiteral("texto"))
            .setAsString(u'%' + (porCodigo ? EdtCodigo : EdtNombre)->text().trimmed() + u'%');
        MyQEmps->paramByName(QStringLiteral("clase")).setAsString(CboClase->currentText());
    }
    MyQEmps->open();
    MostrarColumnas(cxGrdEmpresas, MyQEmps,
        { { QStringLiteral("Codigo"), QStringLiteral("Código") },
            { QStringLiteral("Nombre"), QStringLiteral("Nombre") },
            { QStringLiteral("CountPrecios"), QStringLiteral("Listas") } });
    // Called directly so that the lists and articles follow the new result, even an empty one,
    // without depending on a scroll notice from open.
    EmpresaMovida();
}

qint64 TFrmListaDePreciosEspeciales::IdEmpresaActual() const
{
    return IdFilaActual(MyQEmps, QStringLiteral("Id_Empresa"));
}

qint64 TFrmListaDePreciosEspeciales::IdListaActual() const
{
    return IdFilaActual(MyQEmpPrecios, QStringLiteral("Id_ListaPrecioEsp"));
}

// Reloads the lists of the current company. Visibility of the buttons depends on there being a
// company, while ListaMovida enables three of them according to there being a list.
void TFrmListaDePreciosEspeciales::EmpresaMovida()
{
    const qint64 empresa = IdEmpresaActual();
    for (QPushButton *b : { BtnNuevaLista, BtnEliminarLista, BtnEditarLista, BtnImprimir })
        b->setVisible(empresa != 0);
    MyQEmpPrecios->close();
    MyQEmpPrecios->setSql({ QStringLiteral("SELECT *"),
        QStringLiteral("FROM ListasPreciosEspeciales"),
        QStringLiteral("WHERE (Id_Empresa = :empresa)AND") + FiltroPtosVtaDenegados(33, QString()),
        QStringLiteral("ORDER BY CompletarCodigo(NroLista);") });
    MyQEmpPrecios->paramByName(QStringLiteral("empresa")).setAsInteger(empresa);
    MyQEmpPrecios->open();
    MostrarColumnas(cxGrdListas, MyQEmpPrecios,
        { { QStringLiteral("NroLista"), QStringLiteral("Nro.") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("FechaDesde"), QStringLiteral("Desde") },
            { QStringLiteral("FechaHasta"), QStringLiteral("Hasta") } });
    const QString empresaTxt = empresa == 0
        ? QString()
        : MyQEmps->fieldByName(QStringLiteral("Codigo")).asString().trimmed()
            + QStringLiteral(" - ") + MyQEmps->fieldByName(QStringLiteral("Nombre")).asString();
    GrpCabecera->setTitle(QStringLiteral("Nuevos precios especiales para  ") + empresaTxt);
    GrpListas->setTitle(QStringLiteral("Precios especiales de ") + empresaTxt);
    DSArticulos = 1;
    ListaMovida();
}

void TFrmListaDePreciosEspeciales::ListaMovida()
{
    const bool hay = !MyQEmpPrecios->isEmpty();
    for (QPushButton *b : { BtnEliminarLista, BtnEditarLista, BtnImprimir })
        b->setEnabled(hay);
    // append() and edit() put the header row in editing state; leaving here then keeps the
    // articles and DSArticulos as they are until the header edit is posted or cancelled.
    if (MyQEmpPrecios->isEditing())
        return;
    const qint64 lista = IdListaActual();
    GrpArticulos->setTitle(hay ? QStringLiteral("Articulos de la Lista Nro.: ")
                + MyQEmpPrecios->fieldByName(QStringLiteral("NroLista")).asString()
                               : QString());
    DSArticulos = 1;
    // Unsaved changes of another list are discarded: the working table follows the list.
    if (!TablaTrabajoTieneLista(lista)) {
        // The refill happens just when the table does not hold this list. If it already does, its
        // contents and CambioArts are kept, so storing the header, which also comes through here,
        // does not drop price changes still pending.
        RellenarTablaTrabajoPreciosEsp(lista);
        CambioArts = false;
    }
    AbrirArticulos();
    HabilitarBotonesArticulos();
}

// Shows the working table's rows for the current list, so it must be called again after code
// changes that table. Rows whose Estado is 22 are hidden; with <=> a row with a NULL Estado is
// still shown.
void TFrmListaDePreciosEspeciales::AbrirArticulos()
{
    MyQArts->close();
    MyQArts->setSql({ QStringLiteral("SELECT T.*, GetCodArticulo(T.Id_Articulo) AS CodArt,"),
        QStringLiteral("       GetDescripcionArticulo(T.Id_Articulo) AS DescArt"),
        QStringLiteral("FROM ") + TablaTrabajoPreciosEsp + QStringLiteral(" AS T"),
        QStringLiteral("WHERE (T.Id_ListaPrecioEsp = :lista) AND NOT(T.Estado <=> 22)"),
        QStringLiteral("ORDER BY T.IdDetTmp") });
    MyQArts->paramByName(QStringLiteral("lista")).setAsInteger(IdListaActual());
    MyQArts->open();
    // The price is the one editable column. The flags and the display format are set after open,
    // on the fields of the result just opened.
    for (int i = 0; i < MyQArts->fieldCount(); ++i)
        MyQArts->field(i).setReadOnly(MyQArts->field(i).name() != QLatin1String("Precio"));
    MyQArts->fieldByName(QStringLiteral("Precio")).setDisplayFormat(GetMascaraPrecio());
    MostrarColumnas(cxGrdArticulos, MyQArts,
        { { QStringLiteral("CodArt"), QStringLiteral("Código") },
            { QStringLiteral("DescArt"), QStringLiteral("Descripción") },
            { QStringLiteral("Precio"), QStringLiteral("Precio") } });
}

// Derives the state of the controls from DSArticulos and CambioArts, so it has to be called after
// either changes. For example, after a price is posted in state 2, CambioArts is true and
// BtnGuardarArts becomes enabled, while BtnEditarLista stays disabled until the state returns to
// 1.
void TFrmListaDePreciosEspeciales::HabilitarBotonesArticulos()
{
    const bool editando = DSArticulos != 1;
    PnlArticulos->setVisible(editando);
    cxGrdArticulos->setEditable(editando);
    BtnEditarLista->setEnabled(!editando && !MyQEmpPrecios->isEmpty());
    BtnGuardarArts->setEnabled(CambioArts);
    BtnCancelarArts->setEnabled(editando);
}

// Appends a row that stays unposted until GuardarCabecera; CancelarCabecera discards it. Fields
// without a control are filled here, and the ones the user can change are proposed in the boxes,
// from which GuardarCabecera copies them to the row.
void TFrmListaDePreciosEspeciales::NuevaLista()
{
    const qint64 empresa = IdEmpresaActual();
    if (empresa == 0)
        return;
    const TDateTime ahora = GetFechaHoraServidor();
    const QDate hoy = FechaAQDate(ahora);
    MyQEmpPrecios->append();
    MyQEmpPrecios->fieldByName(QStringLiteral("NroLista")).setAsInteger(GetProxNroLista());
    MyQEmpPrecios->fieldByName(QStringLiteral("Id_Entidad")).setAsInteger(GetIdEntidad());
    MyQEmpPrecios->fieldByName(QStringLiteral("Id_Empresa")).setAsInteger(empresa);
    MyQEmpPrecios->fieldByName(QStringLiteral("ClaseEmpresa"))
        .setAsString(MyQEmps->fieldByName(QStringLiteral("Clase")).asString());
    MyQEmpPrecios->fieldByName(QStringLiteral("FechaAlta")).setAsDate(hoy);
    MyQEmpPrecios->fieldByName(QStringLiteral("Id_Usuario")).setAsInteger(UsuarioActual.IdUsuario);
    MyQEmpPrecios->fieldByName(QStringLiteral("Estado")).setAsInteger(20);
    ChkExpira->setChecked(false);
    // A QDateTime built from a valid date and a null QTime takes midnight, so both limits start at
    // 00:00 of the server's current day.
    EdtDesde->setDateTime(QDateTime(hoy, QTime()));
    EdtHasta->setDateTime(QDateTime(hoy, QTime()));
    // The text is cut to 40 characters. The fixed parts take 35 (22 before the name, 3 for the
    // dash and 10 for the date), so a name of more than 5 characters already shortens the date;
    // with a 20-letter name the text ends within the name.
    EdtDescripcion->setText((QStringLiteral("Precios Expeciales de ")
        + MyQEmps->fieldByName(QStringLiteral("Nombre")).asString() + QStringLiteral(" - ")
        + hoy.toString(QStringLiteral("dd/MM/yyyy")))
                                .left(40));
    EdtObservacion->clear();
    GrpListas->setVisible(false);
    GrpCabecera->setVisible(true);
    EdtDescripcion->setFocus();
}

// Opens header and articles for editing together. State 2 makes the grid editable, and once edit()
// is active ListaMovida returns early, so it does not put the state back to 1.
void TFrmListaDePreciosEspeciales::EditarLista()
{
    if (MyQEmpPrecios->isEmpty())
        return;
    DSArticulos = 2;
    AbrirArticulos();
    MyQEmpPrecios->edit();
    ChkExpira->setChecked(MyQEmpPrecios->fieldByName(QStringLiteral("Expira")).asBoolean());
    EdtDesde->setDateTime(MyQEmpPrecios->fieldByName(QStringLiteral("FechaDesde")).asDateTime());
    EdtHasta->setDateTime(MyQEmpPrecios->fieldByName(QStringLiteral("FechaHasta")).asDateTime());
    EdtDescripcion->setText(MyQEmpPrecios->fieldByName(QStringLiteral("Descripcion")).asString());
    EdtObservacion->setText(MyQEmpPrecios->fieldByName(QStringLiteral("Observacion")).asString());
    GrpListas->setVisible(false);
    GrpCabecera->setVisible(true);
    HabilitarBotonesArticulos();
}

// Copies the boxes into the row that NuevaLista or EditarLista left in editing state and posts it.
// On a database error the method returns with the header panel still open, so the user can correct
// the values and save again.
void TFrmListaDePreciosEspeciales::GuardarCabecera()
{
    if (!MyQEmpPrecios->isEditing())
        return;
    try {
        MyQEmpPrecios->fieldByName(QStringLiteral("Expira")).setAsBoolean(ChkExpira->isChecked());
        MyQEmpPrecios->fieldByName(QStringLiteral("FechaDesde"))
            .setAsDateTime(EdtDesde->dateTime());
        MyQEmpPrecios->fieldByName(QStringLiteral("FechaHasta"))
            .setAsDateTime(EdtHasta->dateTime());
        MyQEmpPrecios->fieldByName(QStringLiteral("Descripcion"))
            .setAsString(EdtDescripcion->text().trimmed());
        MyQEmpPrecios->fieldByName(QStringLiteral("Observacion"))
            .setAsString(EdtObservacion->text());
        MyQEmpPrecios->post();
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return;
    }
    // The id is noted before refresh, since reloading may leave the cursor on another row; locate
    // then returns to the list just saved.
    const qint64 id = IdListaActual();
    MyQEmpPrecios->refresh();
    MyQEmpPrecios->locate(QStringLiteral("Id_ListaPrecioEsp"), id);
    GrpCabecera->setVisible(false);
    GrpListas->setVisible(true);
    // ListaMovida sets DSArticulos to 1, so it has to run before the state becomes 3.
    ListaMovida();
    // Articles can be added at once.
    DSArticulos = 3;
    HabilitarBotonesArticulos();
}

// The edit is cancelled before ListaMovida, which returns early while the row is being edited and
// would not refresh the articles.
void TFrmListaDePreciosEspeciales::CancelarCabecera()
{
    if (MyQEmpPrecios->isEditing())
        MyQEmpPrecios->cancel();
    GrpCabecera->setVisible(false);
    GrpListas->setVisible(true);
    ListaMovida();
}

void TFrmListaDePreciosEspeciales::EliminarLista()
{
    if (MyQEmpPrecios->isEmpty()
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Precio Especial ")
            + MyQEmpPrecios->fieldByName(QStringLiteral("Descripcion")).asString()
            + QStringLiteral("?")))
        return;
    EliminarListaPreciosEsp(IdListaActual());
    MyQEmpPrecios->refresh();
    ListaMovida();
}

void TFrmListaDePreciosEspeciales::AgregarArticulos()
{
    QString ids;
    if (SeleccionarArticulos(
            ArtOrdXDescripcion, 2, QString(), SetOfByte { 1 }, true, true, true, ids)
        != QMessageBox::Ok)
        return;
    CambioArts = true;
    DSArticulos = 3;
    AgregarArticulosALista(IdListaActual(), IdEmpresaActual(), ids);
    AbrirArticulos();
    HabilitarBotonesArticulos();
}

void TFrmListaDePreciosEspeciales::EliminarArticulo()
{
    if (MyQArts->isEmpty()
        || !MsjConfirmacion(QStringLiteral("Seguro de eliminar el Precio del Articulo ")
            + MyQArts->fieldByName(QStringLiteral("CodArt")).asString().trimmed()
            + QStringLiteral(" - ") + MyQArts->fieldByName(QStringLiteral("DescArt")).asString()
            + QStringLiteral("?")))
        return;
    // IdDetTmp is the key of the working row. The removal counts as a pending change:
    // GuardarArticulos makes it final, and CancelarArticulos undoes it by refilling the table.
    EliminarArticuloTablaTrabajo(MyQArts->fieldByName(QStringLiteral("IdDetTmp")).asInteger());
    CambioArts = true;
    AbrirArticulos();
    HabilitarBotonesArticulos();
}

// The prompt takes a discount as a negative percentage. A value that converts to zero ends the
// method without touching CambioArts, so the list is not marked as changed for nothing.
void TFrmListaDePreciosEspeciales::RecargoDescuento()
{
    double q = 0;
    if (PedirValor(QStringLiteral("% Recargo / Descuento ( - )"), true, q) != QMessageBox::Ok)
        return;
    const TImporte r = PorcentajeRecargoDescuento(q);
    if (r.EsCero())
        return;
    AplicarRecargoDescuento(IdListaActual(), r);
    CambioArts = true;
    AbrirArticulos();
    HabilitarBotonesArticulos();
}

// A price still being typed is posted first, or it would not be among the rows saved. If
// GuardarArticulosLista throws a database error the state is left alone: CambioArts stays as it
// was and the grid editable, so the save can be repeated.
void TFrmListaDePreciosEspeciales::GuardarArticulos()
{
    if (MyQArts->isEditing())
        MyQArts->post();
    try {
        if (!GuardarArticulosLista(IdListaActual()))
            MsjError(QStringLiteral("No se pudieron guardar los precios de la lista."));
    } catch (const platform::DatabaseError &e) {
        MsjError(e.message());
        return;
    }
    CambioArts = false;
    DSArticulos = 1;
    GrpCabecera->setVisible(false);
    GrpListas->setVisible(true);
    // A header edit still open is cancelled here, so its values are kept only if GuardarCabecera
    // ran before.
    if (MyQEmpPrecios->isEditing())
        MyQEmpPrecios->cancel();
    AbrirArticulos();
    HabilitarBotonesArticulos();
}

// Undoes pending article changes by filling the working table again for the current list. The
// refill has to precede AbrirArticulos, which reads that table.
void TFrmListaDePreciosEspeciales::CancelarArticulos()
{
    if (MyQArts->isEditing())
        MyQArts->cancel();
    DSArticulos = 1;
    CambioArts = false;
    RellenarTablaTrabajoPreciosEsp(IdListaActual());
    AbrirArticulos();
    HabilitarBotonesArticulos();
}

// Fills r with a page header, one detail line per entry of filas and a page number. Each entry
// holds code, description and price as ready text, in that order.
void ArmarReportePreciosEspeciales(
    const QString &titulo, const std::vector<QStringList> &filas, platform::report::Report &r)
{
    using namespace platform::report;
    using namespace reportesarticulos;
    // The code and price columns have fixed widths and the description takes the rest, with 4
    // units of space on both sides: it starts at 114 and ends at Ancho - 114, and the price starts
    // at Ancho - 110.
    constexpr double kCodigo = 110;
    constexpr double kPrecio = 110;
    constexpr double kRenglon = 16;
    r.title = titulo;
    r.margins = QMarginsF(Margen, Margen, Margen, Margen);

    // The common title lines take the top left of the page header.
    Band &cab = r.addBand(BandKind::PageHeader, 108);
    fixedLabel(cab, QStringLiteral("QRLblFecha"), TextoFecha(), QRectF(Ancho - 200, 0, 200, 16),
        Fuente(8), Align::Right);
    fixedLabel(
        cab, QStringLiteral("QRLblTitulo"), titulo, QRectF(0, 64, Ancho, 20), Fuente(12, true));
    const QFont columnas = Fuente(9, true);
    fixedLabel(cab, QStringLiteral("QRLblCodigo"), QStringLiteral("Codigo"),
        QRectF(0, 88, kCodigo, 16), columnas);
    fixedLabel(cab, QStringLiteral("QRLblDescripcion"), QStringLiteral("Descripción"),
        QRectF(kCodigo + 4, 88, Ancho - kCodigo - kPrecio - 8, 16), columnas);
    fixedLabel(cab, QStringLiteral("QRLblPrecio"), QStringLiteral("Precio"),
        QRectF(Ancho - kPrecio, 88, kPrecio, 16), columnas, Align::Right);
    Regla(cab, 105);

    Band &detalle = r.addBand(BandKind::Detail, kRenglon + 2);
    // The band is printed once per row, and ctx.iteration is the index of the row to show.
    detalle.printCount = int(filas.size());
    const QFont linea = Fuente(9);
    Label *codigo = fixedLabel(
        detalle, QStringLiteral("QRDBTxtCodArt"), {}, QRectF(0, 1, kCodigo, kRenglon), linea);
    Label *descripcion = fixedLabel(detalle, QStringLiteral("QRDBTxtDescArt"), {},
        QRectF(kCodigo + 4, 1, Ancho - kCodigo - kPrecio - 8, kRenglon), linea);
    Label *precio = fixedLabel(detalle, QStringLiteral("QRDBTxtPrecio"), {},
        QRectF(Ancho - kPrecio, 1, kPrecio, kRenglon), linea, Align::Right);
    // beforePrint runs when the report is rendered, so the rows are copied into shared storage
    // held by the lambda and do not depend on the caller's vector.
    auto datos = std::make_shared<std::vector<QStringList>>(filas);
    detalle.beforePrint = [datos, codigo, descripcion, precio](Band &, const PrintContext &ctx) {
        const QStringList &f = datos->at(size_t(ctx.iteration));
        codigo->text = f.value(0);
        descripcion->text = f.value(1);
        precio->text = f.value(2);
    };

    Band &pie = r.addBand(BandKind::PageFooter, 22);
    Label *pagina = fixedLabel(pie, QStringLiteral("QRLblPagina"), {},
        QRectF(Ancho - 120, 5, 120, 14), Fuente(8), Align::Right);
    pie.beforePrint = [pagina](Band &, const PrintContext &ctx) {
        // ctx.page counts from 0, so the first page prints as 1.
        pagina->text = QStringLiteral("Página ") + QString::number(ctx.page + 1);
    };
}

void TFrmListaDePreciosEspeciales::Imprimir()
{
    if (MyQArts->isEmpty()) {
        MsjInformacion(QStringLiteral("La Lista que desea imprimir, no posee articulos."));
        return;
    }
    // The rows as the grid shows them (a price being typed included), read without moving the
    // grid's cursor.
    if (MyQArts->isEditing())
        MyQArts->post();
    const platform::Field &cod = MyQArts->fieldByName(QStringLiteral("CodArt"));
    const platform::Field &desc = MyQArts->fieldByName(QStringLiteral("DescArt"));
    const platform::Field &precio = MyQArts->fieldByName(QStringLiteral("Precio"));
    std::vector<QStringList> filas;
    // Code and description are printed as plain text, while the price goes through displayText and
    // comes out in the format AbrirArticulos set for that field.
    for (int i = 0; i < MyQArts->recordCount(); ++i)
        filas.push_back({ MyQArts->valueAt(i, cod.index()).toString(),
            MyQArts->valueAt(i, desc.index()).toString(),
            precio.displayText(MyQArts->valueAt(i, precio.index())) });
    const QString titulo = QStringLiteral("Lista de precios nro.")
        + MyQEmpPrecios->fieldByName(QStringLiteral("NroLista")).asString() + QStringLiteral(" de ")
        + MyQEmps->fieldByName(QStringLiteral("Codigo")).asString() + QStringLiteral(" - ")
        + MyQEmps->fieldByName(QStringLiteral("Nombre")).asString();
    try {
        platform::report::Report r;
        ArmarReportePreciosEspeciales(titulo, filas, r);
        // Runs once the page header band exists; ArmarReportePreciosEspeciales leaves the upper
        // left of that band free, with the title starting at 64.
        ServiciosExternosEmpresas().ArmarEncabezadoListado(r);
        r.preview(1, this);
    } catch (const std::exception &e) {
        MsjError(QString::fromStdString(e.what()));
    }
    MyQArts->first();
}

// idLista is 0 unless the dialog ends with Ok, when it takes the list that is current at that
// moment.
TModalResult MostrarPreciosEspeciales(qint64 idEmpresa, qint64 &idLista)
{
    idLista = 0;
    // Stays in force while the dialog runs: EdtCodigo and EdtNombre start their search on Enter,
    // so Enter must not act as Tab.
    TEnterComoTabGuard enterComoTab(false);
    TDialogoTemporal<TFrmListaDePreciosEspeciales> f(PropietarioDialogo());
    f->Inicializar(idEmpresa);
    const TModalResult r = f.Ejecutar();
    if (r == QMessageBox::Ok && f.get())
        idLista = f->IdListaActual();
    return r;
}
