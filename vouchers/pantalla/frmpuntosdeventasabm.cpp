/*
 * Maintains the points of sale of one entity: a query fills the grid, the row under the cursor
 * fills the edit fields, and Grabar or Elimina store the change and then rebuild the grid, the
 * default lists and the fiscal tab. Editando tells whether an edit is open and UpdateAfterPost
 * whether it inserts or modifies. FilaMovida reads both, so they have to be back at rest before a
 * refresh if the fields are to follow the cursor again. Validar finishes the work on OK: pending
 * edit, fiscal row, workstation keys and finally the defaults.
 */
#include "vouchers/pantalla/frmpuntosdeventasabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/encabezadoform.h"
#include "foundation/filaactual.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/puntosdeventa.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Decides whether the certificate panel is shown and whether Grabar stores a certificate and test
// mode for a new point of sale. A further class that needs a certificate has to be added here for
// both to follow.
bool esElectronico(int clase)
{
    return clase == ClasePtoVtaElectronico || clase == ClasePtoVtaElectronicoExportacion;
}

} // namespace

// The order of the steps matters: the actions exist before the permissions are applied to them,
// the tabs are built before anything looks up their controls, and the data is loaded last because
// FilaMovida writes into the controls of the first tab.
TFrmPuntosDeVentasABM::TFrmPuntosDeVentasABM(QWidget *owner, bool editable, qint64 idEntidad)
    : TFrmDlgBase(owner, QStringLiteral("Datos de Puntos de Ventas"), false)
    , IdEnt(idEntidad)
{
    setObjectName(QStringLiteral("FrmPuntosDeVentasABM"));
    CrearEnTabla<QAction>(this,
        { { ActCompWSFEx, "ActCompWSFEx" }, { ActFiscal, "ActFiscal" },
            { ActUsaProyectos, "ActUsaProyectos" } });
    AplicarPermisos(this);

    auto *raiz = new QVBoxLayout(this);
    LblEntidad = AgregarEncabezado(raiz, this, "LblEntidad", 1.2);
    PageControl = CrearControl<QTabWidget>(this, "PageControl");
    raiz->addWidget(PageControl, 1);
    raiz->addLayout(FilaBotones());

    auto *tabABM = new QWidget;
    auto *tabDefectos = new QWidget;
    auto *tabFiscal = new QWidget;
    PageControl->addTab(tabABM, QStringLiteral("ABM"));
    PageControl->addTab(tabDefectos, QStringLiteral("Por Defecto"));
    PageControl->addTab(tabFiscal, QStringLiteral("Datos Fiscales"));
    CrearTabABM(tabABM);
    CrearTabDefectos(tabDefectos);
    CrearTabFiscal(tabFiscal);

    // The heading shows the name and tax number of the entity; when the row is not found the label
    // simply keeps its initial text.
    auto ent = LeerDtMod({ QStringLiteral("SELECT RazonSocial, NroCUIT FROM Entidades"),
                             QStringLiteral("WHERE (Id_Entidad = :id)") },
        QStringLiteral("id"), IdEnt);
    if (!ent->isEmpty())
        LblEntidad->setText(ent->field(0).asString() + QStringLiteral("   C.U.I.T.: ")
            + FormatearCUIT(ent->field(1).asString()));

    PnlEdicion->setVisible(editable);
    PnlBotonesEdicion->setVisible(editable);
    // The list and its label are hidden separately, the list by value name and the label by
    // position. Positions 3 and 6 are the export and project rows of the table in
    // CrearTabDefectos, so inserting or moving a row there means changing these indexes too.
    defecto(QStringLiteral("DefaultIdPtoVtaFacturacionFEx"))
        ->setVisible(AccionHabilitada(ActCompWSFEx));
    Defectos[3].etiqueta->setVisible(AccionHabilitada(ActCompWSFEx));
    // Index 2 is the fiscal tab because it is the third one added above; GuardarFiscal uses the
    // same index to bring it forward.
    PageControl->setTabVisible(2, AccionHabilitada(ActFiscal));
    defecto(QStringLiteral("DefaultIdPtoVtaProyectos"))
        ->setVisible(AccionHabilitada(ActUsaProyectos));
    Defectos[6].etiqueta->setVisible(AccionHabilitada(ActUsaProyectos));

    Refrescar(0);
    HabilitarEdicion(false);
    LlenarDefectos();
    LlenarFiscales();
    resize(760, 620);
}

void TFrmPuntosDeVentasABM::CrearTabABM(QWidget *tab)
{
    auto *v = new QVBoxLayout(tab);
    MyQPtosVtas = CrearConsultaDtMod(this, "MyQPtosVtas");
    // The LEFT JOIN keeps a point of sale in the grid even when its class has no row in the class
    // table; its method column is then empty. The P. prefix goes into the system filter as well,
    // since two tables are joined.
    MyQPtosVtas->setSql({ QStringLiteral("SELECT P.*, C.MetodoEmision AS Metodo"),
        QStringLiteral("FROM PuntosDeVentas AS P"),
        QStringLiteral(
            "LEFT JOIN PuntosDeVentas_Clases AS C ON (C.Id_PtoVtaClase = P.Id_PtoVtaClase)"),
        QStringLiteral("WHERE (P.Id_Entidad = :entidad)AND")
            + ArmaFiltroSistema(0x20, QStringLiteral("P.")),
        QStringLiteral("ORDER BY P.NroPtoVta") });
    DBGridPtosVtas = CrearGrillaDatos(tab, "DBGridPtosVtas");
    v->addWidget(DBGridPtosVtas, 1);

    PnlEdicion = CrearControl<QWidget>(tab, "PnlEdicion");
    DBEdtNroPtoVta = CrearEdit(PnlEdicion, "DBEdtNroPtoVta", 8);
    // The pattern admits digits alone and also an empty field, so emptiness is not stopped here;
    // SalirNumero skips its duplicate check for an empty number.
    DBEdtNroPtoVta->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), DBEdtNroPtoVta));
    // The form filters the events of both edits to act when they lose the focus: the number is
    // normalised and checked, the description gets its capital letter.
    DBEdtNroPtoVta->installEventFilter(this);
    DBEdtDescripcion = CrearEdit(PnlEdicion, "DBEdtDescripcion", 40);
    DBEdtDescripcion->installEventFilter(this);
    CmbClase = CrearControl<QComboBox>(PnlEdicion, "CmbClase");
    CmbActividad = CrearControl<QComboBox>(PnlEdicion, "CmbActividad");
    DisponerFilas(PnlEdicion,
        { { "Número :", DBEdtNroPtoVta }, { "Descripción :", DBEdtDescripcion },
            { "Metodo de Emisión :", CmbClase }, { "Actividad :", CmbActividad } });
    v->addWidget(PnlEdicion);

    // This panel is a sibling of PnlEdicion, not a child, so HabilitarEdicion does not disable it.
    // For an existing point of sale the certificate and the test mode are stored as soon as they
    // are changed, apart from Grabar and CancelarEdicion.
    PnlCertificado = CrearControl<QWidget>(tab, "PnlCertificado");
    auto *c = new QHBoxLayout(PnlCertificado);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(new QLabel(QStringLiteral("Certificado :"), PnlCertificado));
    EdtCertificado = CrearEdit(PnlCertificado, "EdtCertificado", 255);
    EdtCertificado->setReadOnly(true);
    BtnCertificado = CrearBoton(PnlCertificado, "BtnCertificado", QStringLiteral("..."));
    BtnCertificado->setFixedWidth(30);
    ChkBxModoTest
        = CrearControl<QCheckBox>(PnlCertificado, "ChkBxModoTest", QStringLiteral("Modo Test"));
    c->addWidget(EdtCertificado, 1);
    c->addWidget(BtnCertificado);
    c->addWidget(ChkBxModoTest);
    v->addWidget(PnlCertificado);

    PnlBotonesEdicion = CrearPanelBotones(tab, "PnlBotonesEdicion",
        { { BtnNuevo, "BtnNuevo", QStringLiteral("&Nuevo") },
            { BtnEdita, "BtnEdita", QStringLiteral("&Edita") },
            { BtnElimina, "BtnElimina", QStringLiteral("&Elimina") },
            { BtnGrabar, "BtnGrabar", QStringLiteral("Grabar") },
            { BtnCancelarEdicion, "BtnCancelarEdicion", QStringLiteral("Cancelar") } });
    v->addWidget(PnlBotonesEdicion);

    ConectarClics(this,
        { { BtnNuevo, &TFrmPuntosDeVentasABM::Nuevo }, { BtnEdita, &TFrmPuntosDeVentasABM::Edita },
            { BtnElimina, &TFrmPuntosDeVentasABM::Elimina },
            { BtnGrabar, &TFrmPuntosDeVentasABM::Grabar } });
    connect(
        BtnCancelarEdicion, &QPushButton::clicked, this, &TFrmPuntosDeVentasABM::CancelarEdicion);
    connect(BtnCertificado, &QPushButton::clicked, this, &TFrmPuntosDeVentasABM::ElegirCertificado);
    // clicked comes from the user and not from setChecked, so FilaMovida can show the stored mode
    // without writing it back. For a point of sale still being created the id is 0 and Grabar
    // stores the mode later.
    connect(ChkBxModoTest, &QCheckBox::clicked, this, [this](bool prueba) {
        if (IdPtoVtaCertificado() != 0)
            SetTestFE(IdPtoVtaCertificado(), prueba);
    });
    // activated is emitted for a choice by the user, not for setCurrentIndex; that is why
    // FilaMovida and Nuevo set the visibility of the panel themselves.
    connect(CmbClase, &QComboBox::activated, this,
        [this] { PnlCertificado->setVisible(esElectronico(CmbClase->currentData().toInt())); });

    auto act = LeerDtMod({ QStringLiteral("SELECT CodActividad, DescActividad"),
                             QStringLiteral("FROM Entidades_Actividades"),
                             QStringLiteral("WHERE (Id_Entidad = :entidad)AND(Estado <> 22)"),
                             QStringLiteral("ORDER BY CodActividad") },
        QStringLiteral("entidad"), IdEnt);
    // The blank first entry with code 0 stands for no activity. FilaMovida falls back to index 0
    // when the stored code is not in the list, and Grabar skips the extra update of a new point of
    // sale when the code is 0.
    CmbActividad->addItem(QString(), 0);
    for (act->first(); !act->eof(); act->next())
        CmbActividad->addItem(
            act->field(0).asString() + QStringLiteral(" - ") + act->field(1).asString(),
            act->field(0).asInteger());
}

// Builds one labelled list per row of the table and keeps it in Defectos together with its filter;
// the lists stay empty until LlenarDefectos. The value name ties a row to the maps in
// LlenarDefectos and GuardarDefectos, so a new row needs an entry in both.
void TFrmPuntosDeVentasABM::CrearTabDefectos(QWidget *tab)
{
    auto *f = new QFormLayout(tab);
    const struct
    {
        const char *titulo;
        const char *valor;
        // With excluir false these are the classes admitted, with excluir true the ones left out:
        // { 3, 5 } with true offers classes 1 and 2, while { 1, 2 } with false refuses class 3. An
        // empty list admits every class.
        QList<int> clases;
        bool excluir;
    } filas[] = {
        { "General :", "DefaultIdPtoVta", {}, false },
        { "Facturación General :", "DefaultIdPtoVtaFacturacionGral", { 3, 5 }, true },
        { "Facturación Gral. de Servicios :", "DefaultIdPtoVtaFacturacionGralServicios", { 5 },
            true },
        { "Facturación FE Exportación :", "DefaultIdPtoVtaFacturacionFEx", { 3, 5 }, false },
        { "Facturación de Remitos :", "DefaultIdPtoVtaRemitos", { 1, 2 }, false },
        { "Emisión de Recibos X :", "DefaultIdPtoVtaRecibosX", { 3, 5 }, true },
        { "Emisión de Proyectos :", "DefaultIdPtoVtaProyectos", { 1, 2 }, false },
    };
    for (const auto &fila : filas) {
        TDefecto d;
        d.etiqueta = new QLabel(QString::fromUtf8(fila.titulo), tab);
        d.lista = new QComboBox(tab);
        d.lista->setObjectName(QStringLiteral("Cmb") + QLatin1String(fila.valor));
        d.valor = QLatin1String(fila.valor);
        d.clases = fila.clases;
        d.excluir = fila.excluir;
        f->addRow(d.etiqueta, d.lista);
        Defectos.append(d);
    }
}

// Linear search by value name, nullptr when there is none. The constructor uses the result
// directly, so the names it passes must match the table in CrearTabDefectos letter by letter.
QComboBox *TFrmPuntosDeVentasABM::defecto(const QString &valor) const
{
    for (const TDefecto &d : Defectos)
        if (d.valor == valor)
            return d.lista;
    return nullptr;
}

// Callers take 0 as "no row under the cursor" and then neither read fields nor store anything.
qint32 TFrmPuntosDeVentasABM::IdPtoVtaActual() const
{
    return qint32(EnteroFilaActual(MyQPtosVtas, "Id_PtoVta"));
}

qint32 TFrmPuntosDeVentasABM::IdPtoVtaCertificado() const
{
    // The point of sale being created has no id yet: its certificate and test mode wait in the
    // fields until it is stored, never landing on the row under the cursor.
    if (Editando && UpdateAfterPost == TModo::ukInsert)
        return 0;
    return IdPtoVtaActual();
}

// Reopens the query for the entity and moves to the given point of sale; with 0 the cursor stays
// where opening left it, as after a deletion.
void TFrmPuntosDeVentasABM::Refrescar(qint32 idPtoVta)
{
    MyQPtosVtas->close();
    MyQPtosVtas->paramByName(QStringLiteral("entidad")).setAsInteger(IdEnt);
    MyQPtosVtas->open();
    // A grid without a dataset marks the first call, so the signal is connected once and not again
    // at each refresh, which would run FilaMovida several times per move.
    if (!DBGridPtosVtas->dataset())
        connect(MyQPtosVtas, &platform::Dataset::afterScroll, this, [this] { FilaMovida(); });
    MostrarColumnas(DBGridPtosVtas, MyQPtosVtas,
        { { QStringLiteral("NroPtoVta"), QStringLiteral("Número") },
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("Metodo"), QStringLiteral("Metodo de Emisión") } });
    DBGridPtosVtas->setColumnWidth(0, 70);
    DBGridPtosVtas->setColumnWidth(1, 280);
    if (idPtoVta != 0)
        MyQPtosVtas->locate(QStringLiteral("Id_PtoVta"), idPtoVta);
    // Called directly because the signal cannot be relied on here: on the first call it is
    // connected after the query has been opened.
    FilaMovida();
}

// Clearing the list loses the selection, so a caller has to choose the class again afterwards, as
// Nuevo, Edita and FilaMovida do.
void TFrmPuntosDeVentasABM::LlenarClases()
{
    CmbClase->clear();
    for (const TRClasePtoVta &c : ClasesPtoVta())
        CmbClase->addItem(c.MetodoEmision, c.Id);
}

// Switches the form between browsing and editing. Editando is set before the panel is disabled:
// disabling the field that has the focus makes it lose it, and the focus handlers must already see
// that the edit is over.
void TFrmPuntosDeVentasABM::HabilitarEdicion(bool habilitar)
{
    Editando = habilitar;
    PnlEdicion->setEnabled(habilitar);
    BtnGrabar->setEnabled(habilitar);
    BtnCancelarEdicion->setEnabled(habilitar);
    for (QPushButton *b : { BtnNuevo, BtnEdita, BtnElimina })
        b->setEnabled(!habilitar);
    // With the grid disabled the user cannot move to another row during an edit, which matters
    // because Grabar takes the id to modify from the current row.
    DBGridPtosVtas->setEnabled(!habilitar);
    if (habilitar)
        LlenarClases();
}

// Shows the row under the cursor. With no row the id is 0, no field of the query is read and the
// controls are emptied.
void TFrmPuntosDeVentasABM::FilaMovida()
{
    const qint32 id = IdPtoVtaActual();
    const int clase
        = id ? int(MyQPtosVtas->fieldByName(QStringLiteral("Id_PtoVtaClase")).asInteger()) : 0;
    // The edit fields follow the cursor just while browsing; during an edit they hold what the
    // user typed. The certificate controls below are refreshed in either case.
    if (UpdateAfterPost == TModo::ukModify && !Editando) {
        DBEdtNroPtoVta->setText(
            id ? MyQPtosVtas->fieldByName(QStringLiteral("NroPtoVta")).asString() : QString());
        DBEdtDescripcion->setText(
            id ? MyQPtosVtas->fieldByName(QStringLiteral("Descripcion")).asString() : QString());
        // The classes are loaded on first use here; entering an edit loads them again through
        // HabilitarEdicion.
        if (CmbClase->count() == 0)
            LlenarClases();
        // Class 0 or one missing from the list gives index -1, which leaves the list with nothing
        // selected.
        CmbClase->setCurrentIndex(CmbClase->findData(clase));
        const qint64 act
            = id ? MyQPtosVtas->fieldByName(QStringLiteral("CodActividad")).asInteger() : 0;
        CmbActividad->setCurrentIndex(qMax(0, CmbActividad->findData(act)));
    }
    EdtCertificado->setText(id ? GetCrtFE(id) : QString());
    ChkBxModoTest->setChecked(id && GetTestFE(id));
    PnlCertificado->setVisible(esElectronico(clase));
    // HabilitarEdicion enables these buttons by mode alone; this adds the condition that there is
    // a row to work on.
    BtnEdita->setEnabled(!Editando && id != 0);
    BtnElimina->setEnabled(!Editando && id != 0);
}

// Opens an insertion with the proposed number and description. Nothing is stored until Grabar, so
// cancelling just shows the current row again.
void TFrmPuntosDeVentasABM::Nuevo()
{
    // Set before the rest so that IdPtoVtaCertificado answers 0 once the edit is open, and a
    // certificate chosen now is not stored on the row under the cursor.
    UpdateAfterPost = TModo::ukInsert;
    HabilitarEdicion(true);
    DBEdtNroPtoVta->clear();
    DBEdtDescripcion->clear();
    CmbClase->setCurrentIndex(CmbClase->findData(int(ClasePtoVtaImprenta)));
    CmbActividad->setCurrentIndex(0);
    EdtCertificado->clear();
    ChkBxModoTest->setChecked(false);
    PnlCertificado->setVisible(false);
    DBEdtNroPtoVta->setEnabled(true);
    DBEdtNroPtoVta->setFocus();
    // As the number field is entered: the next free number and its description.
    const QString nro = GetProximoNroPtoVta(IdEnt);
    DBEdtNroPtoVta->setText(nro);
    DBEdtDescripcion->setText(QStringLiteral("Punto de Venta : ") + nro);
}

// Opens the current row for modification. The id is checked again because HabilitarEdicion(false)
// can leave the button enabled over an empty grid.
void TFrmPuntosDeVentasABM::Edita()
{
    if (IdPtoVtaActual() == 0)
        return;
    UpdateAfterPost = TModo::ukModify;
    // Run before the edit opens, since FilaMovida does not touch the edit fields once Editando is
    // true.
    FilaMovida();
    HabilitarEdicion(true);
    // HabilitarEdicion(true) has just rebuilt the class list, so the selection made by FilaMovida
    // is gone and is restored from the row.
    CmbClase->setCurrentIndex(CmbClase->findData(
        int(MyQPtosVtas->fieldByName(QStringLiteral("Id_PtoVtaClase")).asInteger())));
    // The number of an existing point of sale never changes.
    DBEdtNroPtoVta->setEnabled(false);
    DBEdtDescripcion->setFocus();
}

// Runs when the number field loses the focus, which also happens outside an insertion, hence the
// guard. The duplicate is looked for with the normalised number, the form in which it is shown
// back to the user.
void TFrmPuntosDeVentasABM::SalirNumero()
{
    if (!Editando || UpdateAfterPost != TModo::ukInsert)
        return;
    const QString nro = NormalizarNroPtoVta(DBEdtNroPtoVta->text());
    DBEdtNroPtoVta->setText(nro);
    if (!nro.isEmpty() && ExisteNroPtoVta(IdEnt, nro)) {
        MsjError(QStringLiteral("Ya existe un Punto de Ventas con : ") + nro);
        CancelarEdicion();
    }
}

// Stores the open edit and returns false when it could not, leaving the edit open with the focus
// on a field to correct. With no edit open there is nothing to store and it reports success.
bool TFrmPuntosDeVentasABM::Grabar()
{
    if (!Editando)
        return true;
    const quint8 clase = quint8(CmbClase->currentData().toInt());
    const qint64 actividad = CmbActividad->currentData().toLongLong();
    qint32 id = 0;
    if (UpdateAfterPost == TModo::ukInsert) {
        id = AltaPuntoDeVenta(IdEnt, clase, DBEdtNroPtoVta->text(), DBEdtDescripcion->text());
        // An id of 0 means the insertion was refused: the focus goes to the description if that is
        // blank, otherwise to the number.
        if (id == 0) {
            (DBEdtDescripcion->text().trimmed().isEmpty() ? DBEdtDescripcion : DBEdtNroPtoVta)
                ->setFocus();
            return false;
        }
        // The activity chosen for the new point of sale is kept too.
        if (actividad != 0)
            ModificarPuntoDeVenta(id, DBEdtDescripcion->text(), clase, actividad);
        // Until now there was no id to store these under, so they waited in their controls. They
        // are written just for the electronic classes, and an empty certificate is not written at
        // all.
        if (esElectronico(clase)) {
            if (!EdtCertificado->text().isEmpty())
                SetCrtFE(id, EdtCertificado->text());
            SetTestFE(id, ChkBxModoTest->isChecked());
        }
    } else {
        id = IdPtoVtaActual();
        if (!ModificarPuntoDeVenta(id, DBEdtDescripcion->text(), clase, actividad)) {
            DBEdtDescripcion->setFocus();
            return false;
        }
    }
    // The edit is closed and the mode put back before Refrescar, because the FilaMovida it runs
    // would otherwise leave the edit fields untouched.
    HabilitarEdicion(false);
    UpdateAfterPost = TModo::ukModify;
    Refrescar(id);
    LlenarDefectos();
    LlenarFiscales();
    return true;
}

// Drops what was typed by showing the current row again; the flags come first because FilaMovida
// depends on them.
void TFrmPuntosDeVentasABM::CancelarEdicion()
{
    HabilitarEdicion(false);
    UpdateAfterPost = TModo::ukModify;
    FilaMovida();
}

// The lists of the other two tabs are rebuilt as well, since they may still offer the deleted
// point of sale.
void TFrmPuntosDeVentasABM::Elimina()
{
    const qint32 id = IdPtoVtaActual();
    if (id == 0 || Editando)
        return;
    if (EliminarPuntoDeVenta(id)) {
        Refrescar(0);
        LlenarDefectos();
        LlenarFiscales();
    }
}

// For an existing point of sale the dialog starts from the stored path and the new one is stored
// at once; for one being created both come and go through the field, and Grabar stores the path.
void TFrmPuntosDeVentasABM::ElegirCertificado()
{
    const qint32 id = IdPtoVtaCertificado();
    const bool nuevo = Editando && UpdateAfterPost == TModo::ukInsert;
    if (id == 0 && !nuevo)
        return;
    const QString actual = nuevo ? EdtCertificado->text() : GetCrtFE(id);
    const QString archivo = MsjGuardarArchivo(QStringLiteral("Certificado"),
        QStringLiteral("Certificados WS AFIP (*.crt)"), actual, QStringLiteral("crt"), false);
    if (archivo.isEmpty())
        return;
    EdtCertificado->setText(archivo);
    if (id != 0)
        SetCrtFE(id, archivo);
}

// Refills each list with the points of sale its filter admits and selects the stored default.
void TFrmPuntosDeVentasABM::LlenarDefectos()
{
    const std::map<QString, qint64> elegidos = {
        { QStringLiteral("DefaultIdPtoVta"), GetDefaultIdPtoVta() },
        { QStringLiteral("DefaultIdPtoVtaFacturacionGral"), GetDefaultIdPtoVtaFacturacion() },
        { QStringLiteral("DefaultIdPtoVtaFacturacionGralServicios"),
            GetDefaultIdPtoVtaFacturacionServicios() },
        { QStringLiteral("DefaultIdPtoVtaFacturacionFEx"), GetDefaultIdPtoVtaFEx() },
        { QStringLiteral("DefaultIdPtoVtaRemitos"), GetDefaultIdPtoVtaRemitos() },
        { QStringLiteral("DefaultIdPtoVtaRecibosX"), GetDefaultIdPtoVtaRecibosX() },
        { QStringLiteral("DefaultIdPtoVtaProyectos"), GetDefaultIdPtoVtaProyectos() },
    };
    const QList<TRPuntoDeVenta> todos = PuntosDeVentaEntidad(IdEnt);
    for (const TDefecto &d : Defectos) {
        d.lista->clear();
        for (const TRPuntoDeVenta &pv : todos) {
            const bool enLista = d.clases.contains(pv.IdPtoVtaClase);
            // Skips when membership equals excluir. With { 3, 5 } and excluir true, class 3 gives
            // true == true and is skipped, while class 1 gives false == true and stays.
            if (!d.clases.isEmpty() && enLista == d.excluir)
                continue;
            d.lista->addItem(pv.NroPtoVta + QStringLiteral(" - ") + pv.Descripcion, pv.IdPtoVta);
        }
        const auto e = elegidos.find(d.valor);
        // A default that is unset, deleted or filtered out is not found and gives index -1, which
        // GuardarDefectos takes as "leave the stored value".
        d.lista->setCurrentIndex(e == elegidos.end() ? -1 : d.lista->findData(qint32(e->second)));
    }
}

// Writes each chosen default through the setter of its value name, for this branch and entity.
void TFrmPuntosDeVentasABM::GuardarDefectos()
{
    using Setter = void (*)(qint64, qint64, qint64);
    const std::map<QString, Setter> setters = {
        { QStringLiteral("DefaultIdPtoVta"), &SetRegDefaultIdPtoVta },
        { QStringLiteral("DefaultIdPtoVtaFacturacionGral"), &SetRegDefaultIdPtoVtaFacturacionGral },
        { QStringLiteral("DefaultIdPtoVtaFacturacionGralServicios"),
            &SetRegDefaultIdPtoVtaFacturacionGralServicios },
        { QStringLiteral("DefaultIdPtoVtaFacturacionFEx"), &SetRegDefaultIdPtoVtaFacturacionFEx },
        { QStringLiteral("DefaultIdPtoVtaRemitos"), &SetRegDefaultIdPtoVtaRemitos },
        { QStringLiteral("DefaultIdPtoVtaRecibosX"), &SetRegDefaultIdPtoVtaRecibosX },
        { QStringLiteral("DefaultIdPtoVtaProyectos"), &SetRegDefaultIdPtoVtaProyectos },
    };
    const qint64 sucursal = GetIdSucursal();
    for (const TDefecto &d : Defectos) {
        // A list with nothing chosen leaves the stored value alone.
        if (d.lista->currentIndex() < 0)
            continue;
        // at() throws for a name without a setter, so a row added to CrearTabDefectos must have
        // its entry in the map above.
        setters.at(d.valor)(sucursal, d.lista->currentData().toLongLong(), IdEnt);
    }
}

// Stops at the first step that fails. The open edit goes first so that a point of sale just
// created is already in the list when the workstation keys are made.
bool TFrmPuntosDeVentasABM::Validar()
{
    if (Editando && !Grabar())
        return false;
    if (!GuardarFiscal())
        return false;
    // Every listed point of sale gets its workstation key (one created elsewhere gets it here).
    for (const TRPuntoDeVenta &pv : PuntosDeVentaEntidad(IdEnt))
        InicializarRegPtoVta(pv.IdPtoVta, IdEnt);
    GuardarDefectos();
    return true;
}

// A plain Escape during an edit cancels the edit and is consumed, so the dialog stays open;
// otherwise the key follows the usual course in the base class.
bool TFrmPuntosDeVentasABM::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_Escape && Editando && ev->modifiers() == Qt::NoModifier) {
        CancelarEdicion();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// The event is passed on after being handled, because the edit itself still has to process the
// loss of focus.
bool TFrmPuntosDeVentasABM::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::FocusOut) {
        if (obj == DBEdtNroPtoVta)
            SalirNumero();
        else if (obj == DBEdtDescripcion && Editando)
            DBEdtDescripcion->setText(PrimeraLetraMayuscula(DBEdtDescripcion->text()));
    }
    return TFrmDlgBase::eventFilter(obj, ev);
}

// Without a connection it answers Cancel before the form is built, as its constructor already runs
// queries. The Enter guard is declared before the form and so outlives it, locals being destroyed
// in reverse order.
TModalResult MostrarPuntosDeVentas(bool editable, qint64 idEntidad)
{
    if (!DtModConectado())
        return QMessageBox::Cancel;
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmPuntosDeVentasABM> f(PropietarioDialogo(), editable, idEntidad);
    return f.Ejecutar();
}
