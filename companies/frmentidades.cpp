/*
 * Shows and edits the entities with their logo and activities, and creates new ones together with
 * their first branch. The base form's navigation and the query feed m_reg, MostrarRegistro puts
 * that record on the controls, and Validar reads them back with LeerControles, checks the record
 * and inserts or updates it according to m_modo. Fields edited on the form wait for that step,
 * while activities are written at once by their own buttons and so need an entity that is already
 * stored. MostrarDatosEntidades opens the form, reports the id and follows a new entity with the
 * branch dialog.
 */
#include "companies/frmentidades.h"

#include "companies/frmsucursales.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/tablaedits.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <utility>

TFrmEntidadesABM::TFrmEntidadesABM(QWidget *owner)
    : TFrmRegistroNavegado(owner, QStringLiteral("Datos de Entidades"))
{
    setObjectName(QStringLiteral("FrmEntidadesABM"));
    CrearEnTabla<platform::Query>(this, CrearConsultaLectura,
        { { MyQEntidades, "MyQEntidades" }, { MyQCondIVA, "MyQCondIVA" },
            { MyQProvincias, "MyQProvincias" }, { MyQActividadesCat, "MyQActividadesCat" },
            { MyQActividades, "MyQActividades" } });

    auto *raiz = new QVBoxLayout(this);

    // The bar receives the query, the working record and CopiarEntidad, the function that fits one
    // to the other, so moving through the rows needs no code in this form.
    CrearBarraRegistro(raiz, MyQEntidades, m_reg, &CopiarEntidad);

    // General data.
    PnlGeneral = CrearControl<QWidget>(this, "PnlGeneral");
    DBTxtId = CrearControl<QLabel>(PnlGeneral, "DBTxtId");
    auto *tituloId = new QLabel(QStringLiteral("Id"), PnlGeneral);
    CrearEdits(PnlGeneral,
        { { EdRazonSocial, "EdRazonSocial", 40 }, { EdNombreFantasia, "EdNombreFantasia", 40 },
            { EdCUIT, "EdCUIT", 20 } });
    // Limits typing to digits and hyphens. Whether the number itself is valid is tested later, on
    // leaving the field and again on saving.
    EdCUIT->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), EdCUIT));
    CmbCondIVA = CrearControl<QComboBox>(PnlGeneral, "CmbCondIVA");
    CrearEdits(PnlGeneral,
        { { EdDireccion, "EdDireccion", 60 }, { EdLocalidad, "EdLocalidad", 40 },
            { EdCodPostal, "EdCodPostal", 10 } });
    CmbProvincia = CrearControl<QComboBox>(PnlGeneral, "CmbProvincia");
    CrearEdits(PnlGeneral,
        { { EdNroIva, "EdNroIva", 30 }, { EdNroIBrut, "EdNroIBrut", 30 },
            { EdNroJubilacion, "EdNroJubilacion", 30 }, { EdNroImpInt, "EdNroImpInt", 30 } });
    ChkEmiteFacturaM = CrearControl<QCheckBox>(
        PnlGeneral, "ChkEmiteFacturaM", QStringLiteral("Emite Facturas M"));
    EdFechaInicAct = CrearControl<QDateEdit>(PnlGeneral, "EdFechaInicAct");
    EdFechaInicAct->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EdFechaInicAct->setCalendarPopup(true);
    EdWeb = CrearEdit(PnlGeneral, "EdWeb", 80);
    DisponerFilas(PnlGeneral,
        { { tituloId, DBTxtId }, { "Razón Social", EdRazonSocial },
            { "Nombre de Fantasía", EdNombreFantasia }, { "C.U.I.T.", EdCUIT },
            { "Condición de IVA", CmbCondIVA }, { "Dirección", EdDireccion },
            { "Localidad", EdLocalidad }, { "Código Postal", EdCodPostal },
            { "Provincia", CmbProvincia }, { "Nro. IVA", EdNroIva },
            { "Nro. Ingresos Brutos", EdNroIBrut }, { "Nro. Jubilación", EdNroJubilacion },
            { "Nro. Impuestos Internos", EdNroImpInt }, { "", ChkEmiteFacturaM },
            { "Inicio de Actividades", EdFechaInicAct }, { "Web", EdWeb } });

    // Logo.
    GrpLogo = CrearControl<QGroupBox>(this, "GrpLogo", QStringLiteral("Logo"));
    auto *logo = new QVBoxLayout(GrpLogo);
    ImgLogo = CrearControl<QLabel>(GrpLogo, "ImgLogo");
    ImgLogo->setFixedSize(160, 110);
    ImgLogo->setAlignment(Qt::AlignCenter);
    BtnCargarLogo
        = CrearBoton(GrpLogo, "BtnCargarLogo", QStringLiteral("Cargar logo de la Empresa"));
    BtnBorrarLogo
        = CrearBoton(GrpLogo, "BtnBorrarLogo", QStringLiteral("Borrar logo de la Empresa"));
    logo->addWidget(ImgLogo);
    logo->addWidget(BtnCargarLogo);
    logo->addWidget(BtnBorrarLogo);
    logo->addStretch(1);

    auto *medio = new QHBoxLayout;
    medio->addWidget(PnlGeneral, 1);
    medio->addWidget(GrpLogo);
    raiz->addLayout(medio);

    // Activities.
    GrpActividades = CrearControl<QGroupBox>(this, "GrpActividades", QStringLiteral("Actividades"));
    auto *act = new QVBoxLayout(GrpActividades);
    DBGridActividades = CrearControl<platform::DataGrid>(GrpActividades, "DBGridActividades");
    DBGridActividades->setEditable(false);
    DBGridActividades->horizontalHeader()->setStretchLastSection(true);
    DBGridActividades->verticalHeader()->setVisible(false);
    PnlActAgregar = CrearControl<QWidget>(GrpActividades, "PnlActAgregar");
    auto *tira = new QHBoxLayout(PnlActAgregar);
    tira->setContentsMargins(0, 0, 0, 0);
    CmbActividad = CrearControl<QComboBox>(PnlActAgregar, "CmbActividad");
    CmbActividad->setEditable(true);
    // Typed text serves to search the list. NoInsert keeps Enter from adding it as a new entry,
    // which would have no activity code behind it.
    CmbActividad->setInsertPolicy(QComboBox::NoInsert);
    // Matches inside the text, so an activity can be found by a word of its description although
    // each entry starts with the code.
    CmbActividad->completer()->setFilterMode(Qt::MatchContains);
    CmbActividad->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The activity names are long: sized by them, the combo would widen the whole form past the
    // screen. The list that drops down still shows them whole.
    CmbActividad->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbActividad->setMinimumContentsLength(30);
    CmbActividad->view()->setTextElideMode(Qt::ElideNone);
    BtnActGrabar = CrearBoton(PnlActAgregar, "BtnActGrabar", QStringLiteral("Grabar"));
    tira->addWidget(CmbActividad, 1);
    tira->addWidget(BtnActGrabar);
    // Stays hidden until NuevaActividad shows it. HabilitarEdicion looks at its visibility to know
    // whether an activity is being added.
    PnlActAgregar->hide();
    auto *botonesAct = new QHBoxLayout;
    BtnActNueva = CrearBoton(GrpActividades, "BtnActNueva", QStringLiteral("&Nueva"));
    BtnActElimina = CrearBoton(GrpActividades, "BtnActElimina", QStringLiteral("&Elimina"));
    botonesAct->addWidget(BtnActNueva);
    botonesAct->addWidget(BtnActElimina);
    botonesAct->addStretch(1);
    act->addWidget(DBGridActividades, 1);
    act->addWidget(PnlActAgregar);
    act->addLayout(botonesAct);
    raiz->addWidget(GrpActividades, 1);
    raiz->addLayout(FilaBotones());

    // Both signals also fire while the form is just being viewed, so the handlers test the mode
    // themselves.
    connect(EdRazonSocial, &QLineEdit::editingFinished, this, [this] { SalirRazonSocial(); });
    connect(EdCUIT, &QLineEdit::editingFinished, this, [this] { SalirCUIT(); });
    connect(BtnCargarLogo, &QPushButton::clicked, this, [this] {
        const QString archivo = MsjAbrirArchivo(QStringLiteral("Cargar logo de la Empresa"),
            QStringLiteral("Jpeg (*.jpg *.Jpg *.JPG)"));
        if (!archivo.isEmpty())
            CargarLogo(archivo);
    });
    ConectarClics(this,
        { { BtnBorrarLogo, &TFrmEntidadesABM::BorrarLogo },
            { BtnActNueva, &TFrmEntidadesABM::NuevaActividad },
            { BtnActGrabar, &TFrmEntidadesABM::GrabarActividad },
            { BtnActElimina, &TFrmEntidadesABM::EliminaActividad } });

    // Creating an entity from the bar is left to supervisors. Abrir still starts a new one for
    // anybody when the table is empty, since it calls Nueva directly.
    const bool supervisor = EsSupervisor();
    tituloId->setVisible(supervisor);
    DBTxtId->setVisible(supervisor);
    BtnNueva->setVisible(supervisor);
    // Plain text columns are tied to their edits here, and m_enlace then moves them in both
    // directions. The CUIT, the combos and the date need a conversion, so MostrarRegistro and
    // LeerControles treat them by hand; a new field of that kind has to be added to both.
    for (const auto &[edit, columna] :
        { std::pair { EdRazonSocial, "RazonSocial" }, { EdNombreFantasia, "NombreFantasia" },
            { EdDireccion, "Direccion" }, { EdLocalidad, "Localidad" },
            { EdCodPostal, "CodPostal" }, { EdNroIva, "NroIva" }, { EdNroIBrut, "NroIBrut" },
            { EdNroJubilacion, "NroJubilacion" }, { EdNroImpInt, "NroImpInt" }, { EdWeb, "Web" } })
        m_enlace.Texto(edit, columna);
    m_enlace.Casilla(ChkEmiteFacturaM, "EmiteFacturaM");
    resize(760, 640);
}

TFrmEntidadesABM::~TFrmEntidadesABM() = default;

// Opens the queries, fills the combos and shows the requested entity. Without DtMod it returns
// with nothing opened.
void TFrmEntidadesABM::Abrir(qint64 idEntidad)
{
    if (!DtMod)
        return;
    MyQEntidades->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM Entidades"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20) });
    MyQEntidades->open();
    MyQCondIVA->setSql(
        { QStringLiteral("SELECT Tipo, Nombre"), QStringLiteral("FROM kztables.CondicionesIVAVur"),
            QStringLiteral("WHERE Activo"), QStringLiteral("ORDER BY Tipo") });
    MyQCondIVA->open();
    AbrirProvincias(MyQProvincias);
    MyQActividadesCat->setSql({ QStringLiteral("SELECT CodigoActividad,"),
        QStringLiteral("       CONCAT(CodigoActividad, ' - ', Descripcion)AS CodDesc,"),
        QStringLiteral("       Descripcion"), QStringLiteral("FROM kztables.Afip_ActividadesCIIU"),
        QStringLiteral("ORDER BY CodigoActividad") });
    MyQActividadesCat->open();
    // The combos must be filled before the record is shown, because MostrarRegistro selects
    // entries in them by id.
    LlenarComboIds(CmbCondIVA, MyQCondIVA);
    LlenarComboIds(CmbProvincia, MyQProvincias);
    LlenarComboIds(CmbActividad, MyQActividadesCat);
    // The dataset is attached once here; AbrirActividades later reopens the same query for each
    // record.
    DBGridActividades->setDataset(MyQActividades);

    // An id of 0 asks for no particular entity, and the query stays on the row where opening left
    // it.
    if (idEntidad != 0)
        MyQEntidades->locate(QStringLiteral("Id_Entidad"), idEntidad);
    RegistroMovido();
    if (MyQEntidades->isEmpty())
        Nueva();
}

qint64 TFrmEntidadesABM::IdEntidadActual() const
{
    return m_reg.IdEntidad;
}

// Reads the activities of the entity in m_reg again. It is called for each record shown and after
// each change to the list, since the grid has no other way to follow them. Rows with Estado 22 are
// left out.
void TFrmEntidadesABM::AbrirActividades()
{
    MyQActividades->close();
    MyQActividades->setSql({ QStringLiteral("SELECT *,"),
        QStringLiteral("       CONCAT(CodActividad,' - ',DescActividad)AS CodDesc"),
        QStringLiteral("FROM Entidades_Actividades"), QStringLiteral("WHERE NOT(Estado = 22)"),
        QStringLiteral("      AND(Id_Entidad = :entidad)"),
        QStringLiteral("ORDER BY Id_EntActividades") });
    MyQActividades->paramByName(QStringLiteral("entidad")).setAsInteger(m_reg.IdEntidad);
    MyQActividades->open();
    // Leaves the joined code and description as the one visible column. The hidden
    // Id_EntActividades stays readable, and EliminaActividad needs it.
    for (int i = 0; i < MyQActividades->fieldCount(); ++i) {
        platform::Field &f = MyQActividades->field(i);
        f.setVisible(f.name() == QLatin1String("CodDesc"));
    }
    if (platform::Field *f = MyQActividades->findField(QStringLiteral("CodDesc")))
        f->setDisplayLabel(QStringLiteral("Actividad"));
    if (DBGridActividades->datasetModel())
        DBGridActividades->datasetModel()->refreshColumns();
}

void TFrmEntidadesABM::MostrarRegistro()
{
    // While this flag is set the handlers for leaving the name and the CUIT return at once, so
    // filling the controls cannot change the record being shown.
    m_cargando = true;
    DBTxtId->setText(m_reg.IdEntidad ? QString::number(m_reg.IdEntidad) : QString());
    m_enlace.Cargar(m_reg);
    EdCUIT->setText(FormatearCUIT(m_reg.NroCUIT));
    ElegirIdEnCombo(CmbCondIVA, m_reg.CodCondIVA);
    ElegirIdEnCombo(CmbProvincia, m_reg.CodigoProvincia);
    // A date edit cannot be blank, so an empty date is shown as the control's minimum date.
    // LeerControles turns that minimum back into 0, which lets an empty date pass through an edit
    // unchanged.
    EdFechaInicAct->setDate(EsFechaVacia(m_reg.FechaInicAct) ? EdFechaInicAct->minimumDate()
                                                             : FechaAQDate(m_reg.FechaInicAct));
    MostrarImagenLogo(ImgLogo, m_reg.Logo);
    m_cargando = false;
    // The activities are those of the record shown.
    AbrirActividades();
}

// The reverse of MostrarRegistro, without the logo, which has no editable control and lives in
// m_reg from the moment it is loaded. The CUIT is kept as digits alone: 30-12345678-9 is stored as
// 30123456789.
void TFrmEntidadesABM::LeerControles()
{
    m_enlace.Leer(m_reg);
    m_reg.NroCUIT = SoloNumeros(EdCUIT->text());
    m_reg.CodCondIVA = quint8(CmbCondIVA->currentData().toInt());
    m_reg.CodigoProvincia = quint8(CmbProvincia->currentData().toInt());
    m_reg.FechaInicAct = EdFechaInicAct->date() == EdFechaInicAct->minimumDate()
        ? 0
        : QDateAFecha(EdFechaInicAct->date());
}

// Sets the state of the whole form from habilitar, m_modo and the id in m_reg, so those must be up
// to date before the call. The CUIT line has to follow the loop over PnlGeneral, which would
// otherwise switch the field on again.
void TFrmEntidadesABM::HabilitarEdicion(bool habilitar)
{
    for (QWidget *w : PnlGeneral->findChildren<QWidget *>())
        w->setEnabled(habilitar);
    for (QWidget *w : GrpLogo->findChildren<QWidget *>())
        w->setEnabled(habilitar);
    // The CUIT is the entity's identity: only the supervisor changes it, except on a new entity,
    // which could not be stored without one.
    if (habilitar)
        EdCUIT->setEnabled(EsSupervisor() || m_modo == TModo::Nueva);
    HabilitarBarra(!habilitar);
    // Activities belong to a stored entity.
    const bool conActividades = m_reg.IdEntidad != 0 && m_modo != TModo::Nueva;
    // These do not depend on habilitar: activities can be changed while just viewing an entity.
    // They stay off for a new one, which has no id to attach them to, and while the strip for
    // adding is open.
    BtnActNueva->setEnabled(conActividades && !PnlActAgregar->isVisible());
    BtnActElimina->setEnabled(conActividades && !PnlActAgregar->isVisible());
}

void TFrmEntidadesABM::Nueva()
{
    // The mode is set first because HabilitarEdicion reads it, both to open the CUIT and to keep
    // the activity buttons off.
    m_modo = TModo::Nueva;
    m_reg = TREntidad();
    m_reg.CodCondIVA = 2;
    // Converting to a QDate and back drops the time of day, so today's server date is stored
    // without hours.
    m_reg.FechaInicAct = QDateAFecha(FechaAQDate(GetFechaHoraServidor()));
    // The fresh record has no id, so this also blanks the id label and reopens the activities for
    // the new record instead of the previous entity.
    MostrarRegistro();
    HabilitarEdicion(true);
    EdRazonSocial->setFocus(Qt::OtherFocusReason);
}

void TFrmEntidadesABM::Edita()
{
    // With no rows there is nothing to edit, and the mode is left as it was.
    if (MyQEntidades->isEmpty())
        return;
    m_modo = TModo::Editar;
    HabilitarEdicion(true);
    EdRazonSocial->setFocus(Qt::OtherFocusReason);
}

void TFrmEntidadesABM::SalirRazonSocial()
{
    if (m_cargando || m_modo == TModo::Ver)
        return;
    // The trade name starts as the legal name.
    const QString nombre = PrimeraLetraMayuscula(EdRazonSocial->text());
    EdRazonSocial->setText(nombre);
    EdNombreFantasia->setText(nombre);
}

// An invalid number brings a message but does not hold the user in the field; its digits go into
// the record all the same. What stops a save is the check in Validar.
void TFrmEntidadesABM::SalirCUIT()
{
    if (m_cargando || m_modo == TModo::Ver)
        return;
    const QString texto = EdCUIT->text();
    if (!ValidarCUIT(texto, false))
        MsjInformacion(QStringLiteral("El Nro de C.U.I.T. no es válido."));
    m_reg.NroCUIT = SoloNumeros(texto);
}

void TFrmEntidadesABM::CargarLogo(const QString &archivo)
{
    // Choosing a logo while viewing starts an edit, because the picture is stored by Validar and
    // that does nothing in view mode.
    if (m_modo == TModo::Ver)
        Edita();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        MsjError(QStringLiteral("No se pudo leer el archivo ") + archivo);
        return;
    }
    const QByteArray datos = f.readAll();
    // The column holds at most 500,000 bytes; a larger picture would be cut and spoiled.
    if (datos.size() > 500000) {
        MsjInformacion(QStringLiteral("El logo no puede superar los 500.000 bytes."));
        return;
    }
    // Reached after the file was read and its size accepted: 500,000 bytes pass, 500,001 do not.
    // Until here the record keeps its former logo, so a failed load loses nothing.
    m_reg.Logo = datos;
    MostrarImagenLogo(ImgLogo, m_reg.Logo);
}

// Unlike loading, this does not start an edit; in view mode it returns. The deletion stays in
// m_reg until the record is saved.
void TFrmEntidadesABM::BorrarLogo()
{
    if (m_modo == TModo::Ver)
        return;
    m_reg.Logo.clear();
    MostrarImagenLogo(ImgLogo, m_reg.Logo);
}

void TFrmEntidadesABM::NuevaActividad()
{
    PnlActAgregar->show();
    // Both buttons wait until GrabarActividad has stored the choice and closed the strip, so a
    // second addition or a deletion cannot begin meanwhile.
    BtnActNueva->setEnabled(false);
    BtnActElimina->setEnabled(false);
    CmbActividad->setFocus(Qt::OtherFocusReason);
}

void TFrmEntidadesABM::GrabarActividad()
{
    const int i = CmbActividad->currentIndex();
    const qint64 codigo = CmbActividad->currentData().toLongLong();
    // Index 0 is the blank entry at the top of the combo and -1 means no entry, so neither counts
    // as a choice.
    if (i <= 0 || codigo == 0) {
        MsjInformacion(QStringLiteral("Debe seleccionar una Actividad."));
        return;
    }
    // The blank entry shifts the list by one: combo index 3 is catalogue row 2. Column 2 is
    // Descripcion, the third in the SELECT, so the order of those columns in Abrir matters here.
    const QString descripcion = MyQActividadesCat->valueAt(i - 1, 2).toString();
    // Written at once, without waiting for the form's OK. On failure the strip stays open with the
    // choice still in it.
    if (!AsignarActividadEntidad(m_reg.IdEntidad, codigo, descripcion))
        return;
    AbrirActividades();
    PnlActAgregar->hide();
    BtnActNueva->setEnabled(true);
    BtnActElimina->setEnabled(true);
}

void TFrmEntidadesABM::EliminaActividad()
{
    if (MyQActividades->isEmpty())
        return;
    // The question defaults to No, and after a yes the assignment is withdrawn straight away;
    // cancelling the form does not bring it back.
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Seguro de borrar la asignación?")))
        return;
    QuitarActividadEntidad(
        MyQActividades->fieldByName(QStringLiteral("Id_EntActividades")).asInteger());
    AbrirActividades();
}

// Stores the record when the form is accepted. In view mode there is nothing to store and it
// passes; otherwise a failed check or a failed write gives false.
bool TFrmEntidadesABM::Validar()
{
    if (m_modo == TModo::Ver)
        return true;
    // The logo is set aside and put back around the reading of the controls, so that the bytes
    // loaded or cleared earlier are the ones stored whatever that reading does.
    const QByteArray logo = m_reg.Logo;
    LeerControles();
    m_reg.Logo = logo;
    QString campo;
    // The check returns the message, empty when the data are good, and names the offending field
    // in campo. NroCUIT sends the focus to its edit; for any other field it goes to the legal
    // name.
    const QString razon = ValidarDatosEntidad(m_reg, &campo);
    if (!razon.isEmpty()) {
        MsjInformacion(razon);
        (campo == QLatin1String("NroCUIT") ? EdCUIT : EdRazonSocial)
            ->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_modo == TModo::Nueva) {
        if (InsertarEntidad(m_reg) == 0)
            return false;
    } else if (!ActualizarEntidad(m_reg)) {
        return false;
    }
    // The shared entity table is refreshed when it is open, so that it does not go on showing the
    // values from before the save.
    if (DtMod && DtMod->MyTEntidades->isActive())
        DtMod->MyTEntidades->refresh();
    return true;
}

// Returns the dialog's result and, on Ok, may change idEntidad. After viewing or creating it takes
// the id of the record shown; after an edit the caller's value is left as it was.
TModalResult MostrarDatosEntidades(qint64 &idEntidad)
{
    if (!DtMod)
        return QMessageBox::Cancel;
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmEntidadesABM> frm(PropietarioDialogo());
    frm->Abrir(idEntidad);
    const TModalResult r = frm.Ejecutar();
    // The form may be gone once the dialog has run, for example destroyed with its owner, so it is
    // tested before anything is read from it.
    if (r != QMessageBox::Ok || !frm.get())
        return r;
    // Mode and id are copied out now because the branch dialog below runs its own event loop; the
    // code after this point no longer needs the form.
    const TFrmEntidadesABM::TModo modo = frm->Modo();
    const qint64 id = frm->IdEntidadActual();
    if (modo == TFrmEntidadesABM::TModo::Editar)
        return r;
    idEntidad = id;
    if (modo == TFrmEntidadesABM::TModo::Nueva && id != 0) {
        CrearRegEntidad(id);
        // A new entity is not left without a branch.
        if (!TieneSucursales(id)) {
            qint32 sucursal = 0;
            while (MostrarDatosSucursales(sucursal, id) != QMessageBox::Ok)
                if (!DtMod || !DtMod->MyConnection->isConnected() || !TieneSucursales(id))
                    break; // no branch could be stored: OK would never be possible
        }
    }
    return r;
}
