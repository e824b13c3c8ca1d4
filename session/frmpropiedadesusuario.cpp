/*
 * Shows a modal dialog that edits one user: name, profile, password, salesperson, filter flags,
 * and the lists of assigned entities, assigned branches and denied points of sale. The user's row
 * is loaded into a query whose edit buffer collects what is typed. Saving copies that buffer to a
 * record, hands it to the users' routine and cancels the buffer. A new password waits in a member
 * of its own until the same save. A profile change is stored as soon as the profile list loses
 * focus, since it also replaces the permissions. The three lists bypass the buffer: additions and
 * removals are written at once.
 */
#include "session/frmpropiedadesusuario.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/editsololectura.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/gridemptytext.h"
#include "session/admusuarios.h"
#include "session/contrasenias.h"
#include "session/frmpsw.h"
#include "session/permisos.h"
#include "session/servicios.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Selectors supplied from outside through the Fijar functions at the end. While one is empty, its
// button just tells the user that the choice is not available yet.
TFnSeleccionarVendedorUsuario g_seleccionarVendedor;
TFnSeleccionarPtoVtaUsuario g_seleccionarPtoVta;

// What the password box shows: never the stored value, nor its length.
const QString kClaveOculta = QStringLiteral("********");

// Read-only, single-selection grid without headers, so that it looks like a plain list. The label
// for the empty state takes its object name from the grid: DBGridPtosVta gives
// DBGridPtosVtaSinDatos.
platform::DataGrid *lista(QWidget *padre, const char *nombre)
{
    auto *g = new platform::DataGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setEditable(false);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setVisible(false);
    platform::setGridEmptyText(g, QStringLiteral("Sin datos"))
        ->setObjectName(g->objectName() + QStringLiteral("SinDatos"));
    return g;
}

// Shows only the one column of a list.
void soloCampo(platform::Dataset *ds, const char *campo)
{
    // Runs after the query is opened, because it walks the fields of the result. The name
    // comparison is case sensitive, so a column spelled with other capitals would be hidden too.
    for (int i = 0; i < ds->fieldCount(); ++i)
        ds->field(i).setVisible(ds->field(i).name() == QLatin1String(campo));
}

// The entity of the selected row of the entity list; 0 with none.
qint64 entidadElegida(platform::Query *entidades)
{
    // The state is tested before the field is read, so a closed or empty list never reaches
    // fieldByName. The 0 is then passed on as the entity parameter of the detail queries.
    return entidades->isActive() && !entidades->isEmpty()
        ? entidades->fieldByName(QStringLiteral("Id_Entidad")).asInteger()
        : 0;
}

// Before an assignment is removed: the selected row of the list, named by its column, confirmed
// by the user. False with no row or when the user says no.
bool confirmarQuitarAsignacion(platform::Query *lista, const QString &deQue, const char *campo)
{
    // The conditions are evaluated left to right: without a selected row no question appears and
    // no field is read.
    return lista->isActive() && !lista->isEmpty()
        && MsjConfirmacionDefectoNo(QStringLiteral("Desea eliminar la asignación ") + deQue
            + lista->fieldByName(QLatin1String(campo)).asString() + QStringLiteral(" ?"));
}

void disponibleProximamente()
{
    MsjInformacion(QStringLiteral("Disponible próximamente."));
}

// A list with its row of buttons (made here) under it and, optionally, its filter flag.
QGroupBox *grupoLista(QWidget *padre, const QString &titulo, platform::DataGrid *grid,
    std::initializer_list<TBotonFila> botones, QCheckBox *filtro)
{
    auto *g = new QGroupBox(titulo, padre);
    auto *v = new QVBoxLayout(g);
    v->addWidget(grid, 1);
    v->addLayout(CrearFilaBotones(g, botones));
    if (filtro)
        v->addWidget(filtro);
    return g;
}

} // namespace

TFrmUsuariosPropiedades::TFrmUsuariosPropiedades(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Propiedades de Usuario"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmUsuariosPropiedades");
    // The form keeps its pending changes in this query's edit buffer, so it cannot stay read-only
    // like the queries below.
    MyQUsr = CrearConsultaLectura(this, "MyQUsr");
    MyQUsr->setReadOnly(false);
    MyQUsr->setKeyFields(QStringLiteral("Id_Usuario"));
    MyQPerfiles = CrearConsultaLectura(this, "MyQPerfiles");
    MyQEmp = CrearConsultaLectura(this, "MyQEmp");
    MyQEnt = CrearConsultaLectura(this, "MyQEnt");
    MyQSuc = CrearConsultaLectura(this, "MyQSuc");
    MyQPVDen = CrearConsultaLectura(this, "MyQPVDen");

    EdUsuario = CrearEditLectura(this, "EdUsuario");
    EdNombre = CrearControl<QLineEdit>(this, "EdNombre");
    EdNombre->setMaxLength(60);
    LstPerfil = CrearControl<QListWidget>(this, "LstPerfil");
    LstPerfil->setMaximumHeight(120);
    EdPassW = CrearEditLectura(this, "EdPassW");
    BtnCambiarPassW = CrearBoton(this, "BtnCambiarPassW", QStringLiteral("&Cambiar Contraseña"));

    // The salesperson controls are children of this panel, so ajustarPanelVendedor can show or
    // hide them together with a single call.
    PnlVendedor = CrearControl<QWidget>(this, "PnlVendedor");
    EdVendedor = CrearEditLectura(PnlVendedor, "EdVendedor");
    BtnBuscarVendedor = CrearBoton(PnlVendedor, "BtnBuscarVendedor", QStringLiteral("..."));
    BtnLimpiarVendedor = CrearBoton(PnlVendedor, "BtnLimpiarVendedor", QStringLiteral("X"));
    BtnLimpiarVendedor->setToolTip(QStringLiteral("Cancelar"));
    ChkFiltraSisXVendedor = CrearControl<QCheckBox>(PnlVendedor, "ChkFiltraSisXVendedor",
        QStringLiteral("Filtrar Información del Sistema por el vendedor asignado"));
    auto *vendedor = new QGridLayout(PnlVendedor);
    vendedor->setContentsMargins(0, 0, 0, 0);
    vendedor->addWidget(new QLabel(QStringLiteral("Vendedor Asignado :"), PnlVendedor), 0, 0);
    vendedor->addWidget(EdVendedor, 0, 1);
    vendedor->addWidget(BtnBuscarVendedor, 0, 2);
    vendedor->addWidget(BtnLimpiarVendedor, 0, 3);
    vendedor->addWidget(ChkFiltraSisXVendedor, 1, 0, 1, 4);

    ChkFiltraSisXEntActiva = CrearControl<QCheckBox>(
        this, "ChkFiltraSisXEntActiva", QStringLiteral("Filtrar por Entidad activa asignada"));
    ChkFiltraSisXSucActiva = CrearControl<QCheckBox>(
        this, "ChkFiltraSisXSucActiva", QStringLiteral("Filtrar por Sucursal activa asignada"));
    DBGridEntidades = lista(this, "DBGridEntidades");
    DBGridSucursales = lista(this, "DBGridSucursales");
    DBGridPtosVta = lista(this, "DBGridPtosVta");

    auto *datos = new QFormLayout;
    datos->addRow(QStringLiteral("Usuario :"), EdUsuario);
    datos->addRow(QStringLiteral("Nombre y Apellido :"), EdNombre);
    datos->addRow(QStringLiteral("Perfil :"), LstPerfil);
    auto *clave = new QHBoxLayout;
    clave->addWidget(EdPassW, 1);
    clave->addWidget(BtnCambiarPassW);
    datos->addRow(QStringLiteral("Contraseña :"), clave);
    auto *listas = new QHBoxLayout;
    listas->addWidget(grupoLista(this, QStringLiteral("1 - Entidades asignadas"), DBGridEntidades,
        { { BtnAgregarEntidad, "BtnAgregarEntidad", QStringLiteral("Agregar") },
            { BtnEliminaEntidad, "BtnEliminaEntidad", QStringLiteral("&Elimina") } },
        ChkFiltraSisXEntActiva));
    listas->addWidget(grupoLista(this, QStringLiteral("2 - Sucursales asignadas"), DBGridSucursales,
        { { BtnAgregarSucursal, "BtnAgregarSucursal", QStringLiteral("Agregar") },
            { BtnEliminaSucursal, "BtnEliminaSucursal", QStringLiteral("&Elimina") } },
        ChkFiltraSisXSucActiva));
    listas->addWidget(
        grupoLista(this, QStringLiteral("3 - Puntos de ventas denegados"), DBGridPtosVta,
            { { BtnAgregarPtoVta, "BtnAgregarPtoVta", QStringLiteral("Agregar") },
                { BtnEliminaPtoVta, "BtnEliminaPtoVta", QStringLiteral("&Elimina") } },
            nullptr));
    raiz->addLayout(datos);
    raiz->addWidget(PnlVendedor);
    raiz->addLayout(listas, 1);
    raiz->addLayout(FilaBotones());
    BtnAceptar->setEnabled(false);

    // textEdited fires for typing but not for setText, so filling the box in mostrarFila does not
    // start an edit and no m_cargando test is needed here.
    connect(EdNombre, &QLineEdit::textEdited, this, [this](const QString &texto) {
        editarFila();
        MyQUsr->fieldByName(QStringLiteral("Nombre")).setAsString(texto);
    });
    // Capitals are corrected once the user leaves the box or presses Enter, not on each keystroke.
    // If the row is not being edited there is nothing to correct, and merely passing through the
    // box must not start an edit.
    connect(EdNombre, &QLineEdit::editingFinished, this, [this] {
        if (!MyQUsr->isEditing())
            return;
        platform::Field &f = MyQUsr->fieldByName(QStringLiteral("Nombre"));
        if (f.isNull())
            return;
        const QString nuevo = PrimeraLetraMayuscula(f.asString());
        // The field and the box are both set, because setText does not trigger the textEdited
        // handler that would otherwise copy the text to the row.
        if (nuevo != f.asString()) {
            f.setAsString(nuevo);
            EdNombre->setText(nuevo);
        }
    });
    // This signal also fires when code moves the selection, hence the m_cargando test; a cleared
    // selection has no item. The new profile goes into the row here, while the permissions wait
    // for SalirPerfil.
    connect(LstPerfil, &QListWidget::currentRowChanged, this, [this] {
        if (m_cargando || !LstPerfil->currentItem())
            return;
        editarFila();
        MyQUsr->fieldByName(QStringLiteral("Id_Perfil"))
            .setAsInteger(LstPerfil->currentItem()->data(Qt::UserRole).toInt());
        // Must come after the field is set, because the panel's visibility is decided from the
        // Id_Perfil in the row.
        ajustarPanelVendedor();
    });
    LstPerfil->installEventFilter(this);
    // Ties a check box to a boolean field of the row. toggled also fires for setChecked, so
    // without the m_cargando test loading a user would count as a change. The lambda keeps the
    // bare pointer to the field name, which is fine for the string literals passed below but would
    // not be for a temporary buffer.
    auto enlazar = [this](QCheckBox *c, const char *campo) {
        connect(c, &QCheckBox::toggled, this, [this, campo](bool marcado) {
            if (m_cargando)
                return;
            editarFila();
            MyQUsr->fieldByName(QLatin1String(campo)).setAsBoolean(marcado);
        });
    };
    enlazar(ChkFiltraSisXVendedor, "FiltraSisXVendedor");
    enlazar(ChkFiltraSisXEntActiva, "FiltraSisXEntActiva");
    enlazar(ChkFiltraSisXSucActiva, "FiltraSisXSucActiva");
    // Has to follow the grupoLista calls, which create the add and remove buttons connected here.
    ConectarClics(this,
        { { BtnCambiarPassW, &TFrmUsuariosPropiedades::CambiarContrasenia },
            { BtnBuscarVendedor, &TFrmUsuariosPropiedades::BuscarVendedor },
            { BtnLimpiarVendedor, &TFrmUsuariosPropiedades::LimpiarVendedor },
            { BtnAgregarEntidad, &TFrmUsuariosPropiedades::AgregarEntidad },
            { BtnEliminaEntidad, &TFrmUsuariosPropiedades::EliminaEntidad },
            { BtnAgregarSucursal, &TFrmUsuariosPropiedades::AgregarSucursal },
            { BtnEliminaSucursal, &TFrmUsuariosPropiedades::EliminaSucursal },
            { BtnAgregarPtoVta, &TFrmUsuariosPropiedades::AgregarPtoVta },
            { BtnEliminaPtoVta, &TFrmUsuariosPropiedades::EliminaPtoVta } });
    // Moving to another entity reopens the branch and point of sale lists for it. The handler uses
    // m_idUsuario, which is why Cargar sets that member before it opens MyQEnt.
    connect(MyQEnt, &platform::Dataset::afterScroll, this,
        [this] { EjecutarPasoAdmUsuarios([this] { abrirDetallesEntidad(); }); });
    resize(860, 560);
}

// Opens the queries in order of dependence: the user's row first, then the profiles, the
// salesperson named by that row, the entities, and the details of the selected entity. Returns
// false, after telling the user, when the id has no row; the remaining queries are then not
// opened.
bool TFrmUsuariosPropiedades::Cargar(qint32 idUsuario)
{
    m_idUsuario = idUsuario;
    MyQUsr->close();
    MyQUsr->setSql(SqlUsuarioPropiedades());
    MyQUsr->paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
    MyQUsr->open();
    if (MyQUsr->isEmpty()) {
        MsjInformacion(QStringLiteral("No se encontró el Usuario."));
        return false;
    }
    MyQPerfiles->setSql(SqlPerfiles());
    MyQPerfiles->open();
    // Clearing and filling the list may move its current row, and that must not be taken for a
    // choice made by the user.
    m_cargando = true;
    LstPerfil->clear();
    for (MyQPerfiles->first(); !MyQPerfiles->eof(); MyQPerfiles->next()) {
        auto *item = new QListWidgetItem(
            MyQPerfiles->fieldByName(QStringLiteral("Descripcion")).asString());
        // The item carries its Id_Perfil because the position in the list need not match the id.
        // Both the selection handler and seleccionarPerfil work from this value.
        item->setData(
            Qt::UserRole, MyQPerfiles->fieldByName(QStringLiteral("Id_Perfil")).asInteger());
        LstPerfil->addItem(item);
    }
    m_cargando = false;
    abrirVendedor();
    MyQEnt->setSql(SqlEntidadesUsuario());
    MyQEnt->paramByName(QStringLiteral("usuario")).setAsInteger(idUsuario);
    MyQEnt->open();
    soloCampo(MyQEnt, "RazonSocial");
    DBGridEntidades->setDataset(MyQEnt);
    abrirDetallesEntidad();
    DBGridSucursales->setDataset(MyQSuc);
    DBGridPtosVta->setDataset(MyQPVDen);
    // The profile whose permissions the user now has. SalirPerfil compares against it and goes
    // back to it; both sides are narrowed to quint8, so ids must fit in 0 to 255.
    IdPerfilOri = quint8(MyQUsr->fieldByName(QStringLiteral("Id_Perfil")).asInteger());
    // Comes after the profile list is filled, since it looks up the user's profile among the
    // items.
    mostrarFila();
    return true;
}

// Copies the row to the controls with m_cargando set, so that the change handlers do not write the
// same values back and mark the row as edited. The password box gets a fixed mask. The panel and
// the accept button are settled last, from the state of the row.
void TFrmUsuariosPropiedades::mostrarFila()
{
    m_cargando = true;
    EdUsuario->setText(MyQUsr->fieldByName(QStringLiteral("Usuario")).asString());
    EdNombre->setText(MyQUsr->fieldByName(QStringLiteral("Nombre")).asString());
    seleccionarPerfil(quint8(MyQUsr->fieldByName(QStringLiteral("Id_Perfil")).asInteger()));
    EdPassW->setText(kClaveOculta);
    ChkFiltraSisXVendedor->setChecked(
        MyQUsr->fieldByName(QStringLiteral("FiltraSisXVendedor")).asBoolean());
    ChkFiltraSisXEntActiva->setChecked(
        MyQUsr->fieldByName(QStringLiteral("FiltraSisXEntActiva")).asBoolean());
    ChkFiltraSisXSucActiva->setChecked(
        MyQUsr->fieldByName(QStringLiteral("FiltraSisXSucActiva")).asBoolean());
    m_cargando = false;
    ajustarPanelVendedor();
    BtnAceptar->setEnabled(HayCambios());
}

void TFrmUsuariosPropiedades::seleccionarPerfil(quint8 idPerfil)
{
    // The earlier flag is restored rather than cleared. Called from mostrarFila it is already true
    // and must remain so, or the setChecked calls that follow there would start an edit; called
    // from SalirPerfil it goes back to false.
    const bool antes = m_cargando;
    m_cargando = true;
    // Deselects first, so a profile id that is not in the list leaves no item selected instead of
    // the previous one.
    LstPerfil->setCurrentRow(-1);
    for (int i = 0; i < LstPerfil->count(); ++i) {
        if (LstPerfil->item(i)->data(Qt::UserRole).toInt() == idPerfil) {
            LstPerfil->setCurrentRow(i);
            break;
        }
    }
    m_cargando = antes;
}

// Changes visibility and nothing else: a salesperson already in the row stays there, and is still
// saved, when the new profile hides the panel.
void TFrmUsuariosPropiedades::ajustarPanelVendedor()
{
    PnlVendedor->setVisible(
        PerfilConVendedor(quint8(MyQUsr->fieldByName(QStringLiteral("Id_Perfil")).asInteger())));
}

// Called before a field of the row is written. If an edit is already open it is continued, so
// earlier unsaved changes are kept.
void TFrmUsuariosPropiedades::editarFila()
{
    if (!MyQUsr->isEditing())
        MyQUsr->edit();
    BtnAceptar->setEnabled(true);
}

// The new password is not a field of the row, so it needs its own flag. An edit that was opened
// without changing a field does not count.
bool TFrmUsuariosPropiedades::HayCambios() const
{
    return (MyQUsr->isEditing() && MyQUsr->isModified()) || m_hayClaveNueva;
}

// Writes what is pending and does nothing to the database when nothing is. If the routine throws,
// the cancel is not reached and the typed values remain in the buffer. If the password fails after
// the row was written, its flag stays set, so the next attempt has just the password left to
// store.
void TFrmUsuariosPropiedades::GrabarFila()
{
    if (MyQUsr->isEditing()) {
        // The row is not posted: the users' routine writes it, then the form reads it again.
        const bool modificada = MyQUsr->isModified();
        TRUsuario u;
        // An edit can be open without changes, for instance when CambiarContrasenia opened it to
        // enable the accept button; then it is cancelled without writing.
        if (modificada) {
            u.IdUsuario = m_idUsuario;
            u.Nombre = TextoCampo(*MyQUsr, "Nombre");
            u.IdPerfil = quint8(EnteroCampo(*MyQUsr, "Id_Perfil"));
            // A null salesperson, as left by LimpiarVendedor, is handed over as 0.
            u.IdEmpVendedor = Campo(*MyQUsr, "Id_EmpVendedor").isNull()
                ? 0
                : EnteroCampo(*MyQUsr, "Id_EmpVendedor");
            u.FiltraSisXVendedor = Campo(*MyQUsr, "FiltraSisXVendedor").asBoolean();
            u.FiltraSisXEntActiva = Campo(*MyQUsr, "FiltraSisXEntActiva").asBoolean();
            u.FiltraSisXSucActiva = Campo(*MyQUsr, "FiltraSisXSucActiva").asBoolean();
            GrabarDatosUsuario(u);
        }
        // The values are already in the record, so the buffer can be dropped. The flag was read
        // earlier because the cancel ends the edit it describes. The refresh then brings in the
        // row as stored.
        MyQUsr->cancel();
        if (modificada)
            MyQUsr->refresh();
    }
    if (m_hayClaveNueva) {
        // Stored in its hashed form; the typed text is not kept once written.
        if (!SetPassWUsuario(m_idUsuario, m_claveNueva))
            throw platform::DatabaseError(QStringLiteral("No se pudo guardar la contraseña."));
        m_hayClaveNueva = false;
        m_claveNueva.clear();
    }
    BtnAceptar->setEnabled(false);
}

// Completes a change of profile. With IdPerfilOri 3 and 5 selected, the row is first stored with 5
// and the user is asked. On yes, SetPerfilUsuario applies profile 5 and IdPerfilOri becomes 5, so
// a second call returns early. On no, or on failure, the row is stored again with 3 and the list
// goes back to 3. Other pending changes, a new password included, are saved by the first store and
// remain saved even when the answer is no.
void TFrmUsuariosPropiedades::SalirPerfil()
{
    if (!MyQUsr->isActive() || MyQUsr->isEmpty())
        return;
    const quint8 nuevo = quint8(MyQUsr->fieldByName(QStringLiteral("Id_Perfil")).asInteger());
    if (nuevo == IdPerfilOri)
        return;
    // When the row cannot be stored the question is not asked. IdPerfilOri is unchanged, so the
    // next call tries again.
    if (!EjecutarPasoAdmUsuarios([this] { GrabarFila(); }))
        return;
    if (MsjConfirmacion(QStringLiteral("Ha cambiado de perfil, esto elimina Permisos y Acciones "
                                       "ya establecidos, \rreemplazandolos por los Permisos y "
                                       "Acciones correspondientes al nuevo Perfil. Continua?"))) {
        // Remains false both when the routine reports failure and when the step is interrupted
        // before the assignment, so either case falls through to the way back.
        bool ok = false;
        EjecutarPasoAdmUsuarios([&] { ok = SetPerfilUsuario(nuevo, m_idUsuario); });
        if (ok) {
            IdPerfilOri = nuevo;
            return;
        }
        MsjError(QStringLiteral("No se pudieron establecer los permisos del nuevo perfil."));
    }
    // The grants stay those of the earlier profile, and so does the stored profile.
    EjecutarPasoAdmUsuarios([this] {
        // The first GrabarFila closed the edit, so a new one is needed to put the old profile
        // back.
        MyQUsr->edit();
        MyQUsr->fieldByName(QStringLiteral("Id_Perfil")).setAsInteger(IdPerfilOri);
        GrabarFila();
    });
    seleccionarPerfil(IdPerfilOri);
    ajustarPanelVendedor();
    BtnAceptar->setEnabled(HayCambios());
}

// The password is held in memory until GrabarFila stores it, and cancelling the prompt leaves any
// earlier one in place. editarFila is called for its effect on the accept button, as no field of
// the row changes.
void TFrmUsuariosPropiedades::CambiarContrasenia()
{
    TRUsuario u;
    if (!PedirUsuarioEnRegistro(QStringLiteral("Ingrese nueva Contraseña"), false, u))
        return;
    editarFila();
    m_claveNueva = u.PassW;
    m_hayClaveNueva = true;
}

// Reads the salesperson from the row's buffer, so it shows a choice that is not saved yet. Callers
// therefore set the field first. When the query finds nothing the box is emptied.
void TFrmUsuariosPropiedades::abrirVendedor()
{
    MyQEmp->close();
    MyQEmp->setSql(SqlVendedorUsuario());
    MyQEmp->paramByName(QStringLiteral("empresa"))
        .setAsInteger(MyQUsr->fieldByName(QStringLiteral("Id_EmpVendedor")).asInteger());
    MyQEmp->open();
    EdVendedor->setText(
        MyQEmp->isEmpty() ? QString() : MyQEmp->fieldByName(QStringLiteral("CodNom")).asString());
}

void TFrmUsuariosPropiedades::BuscarVendedor()
{
    if (!g_seleccionarVendedor) {
        disponibleProximamente();
        return;
    }
    // Goes in as the current salesperson and comes back as the chosen one. Unless the selector
    // answers Ok, the row is left untouched.
    qint64 idEmpresa = MyQUsr->fieldByName(QStringLiteral("Id_EmpVendedor")).asInteger();
    if (g_seleccionarVendedor(idEmpresa) != QMessageBox::Ok)
        return;
    editarFila();
    MyQUsr->fieldByName(QStringLiteral("Id_EmpVendedor")).setAsInteger(idEmpresa);
    EjecutarPasoAdmUsuarios([this] { abrirVendedor(); });
}

void TFrmUsuariosPropiedades::LimpiarVendedor()
{
    editarFila();
    MyQUsr->fieldByName(QStringLiteral("Id_EmpVendedor")).setNull();
    EjecutarPasoAdmUsuarios([this] { abrirVendedor(); });
}

// Reopens both lists that depend on the selected entity. With no entity selected they are still
// reopened, with 0, so that rows of an earlier entity do not stay on screen.
void TFrmUsuariosPropiedades::abrirDetallesEntidad()
{
    const qint64 entidad = entidadElegida(MyQEnt);
    const struct
    {
        platform::Query *Lista;
        QStringList Sql;
        const char *Campo;
    } listas[] = {
        { MyQSuc, SqlSucursalesUsuario(), "CodNomSuc" },
        { MyQPVDen, SqlPtosVtaDenegadosUsuario(), "PtoVta" },
    };
    for (const auto &l : listas) {
        l.Lista->close();
        l.Lista->setSql(l.Sql);
        l.Lista->paramByName(QStringLiteral("usuario")).setAsInteger(m_idUsuario);
        l.Lista->paramByName(QStringLiteral("entidad")).setAsInteger(entidad);
        l.Lista->open();
        soloCampo(l.Lista, l.Campo);
    }
    // soloCampo has just changed which columns are visible, so the grids must read them again. On
    // the first call, from Cargar, the grids have not been given their datasets yet, hence the
    // test for a model.
    for (platform::DataGrid *g : { DBGridSucursales, DBGridPtosVta })
        if (g->datasetModel())
            g->datasetModel()->refreshColumns();
}

void TFrmUsuariosPropiedades::AgregarEntidad()
{
    // The selector starts at the session's active entity and branch. Of what it returns, the
    // entity alone is stored; the branch is ignored.
    qint64 entidad = GetIdEntidad();
    qint16 sucursal = qint16(GetIdSucursal());
    if (ServiciosEntidades().SeleccionarEntidadSucursal(entidad, sucursal) != QMessageBox::Ok)
        return;
    InsertarUsuarioEntidad(m_idUsuario, entidad);
    EjecutarPasoAdmUsuarios([this] { RefrescarQuery(MyQEnt); });
}

void TFrmUsuariosPropiedades::EliminaEntidad()
{
    if (!confirmarQuitarAsignacion(MyQEnt, QStringLiteral("de la Entidad "), "RazonSocial"))
        return;
    // The id comes from the selected row, so it has to be read before the refresh below can change
    // the selection. The detail lists are then reopened for whichever entity is selected
    // afterwards.
    SetEstadoUsuarioEntidad(
        m_idUsuario, false, 22, MyQEnt->fieldByName(QStringLiteral("Id_Entidad")).asInteger());
    EjecutarPasoAdmUsuarios([this] {
        RefrescarQuery(MyQEnt);
        abrirDetallesEntidad();
    });
}

void TFrmUsuariosPropiedades::AgregarSucursal()
{
    // Starts from the entity selected in this form, not from the session's active one. The branch
    // id is what gets stored.
    qint64 entidad = entidadElegida(MyQEnt);
    qint16 sucursal = 0;
    if (ServiciosEntidades().SeleccionarEntidadSucursal(entidad, sucursal) != QMessageBox::Ok)
        return;
    InsertarUsuarioSucursal(m_idUsuario, sucursal);
    EjecutarPasoAdmUsuarios([this] { abrirDetallesEntidad(); });
}

void TFrmUsuariosPropiedades::EliminaSucursal()
{
    if (!confirmarQuitarAsignacion(MyQSuc, QStringLiteral("de la Sucursal "), "CodNomSuc"))
        return;
    SetEstadoUsuarioSucursal(m_idUsuario,
        qint32(MyQSuc->fieldByName(QStringLiteral("Id_Sucursal")).asInteger()), false, 22);
    EjecutarPasoAdmUsuarios([this] { abrirDetallesEntidad(); });
}

// Entries in this list are denials, so adding one takes a point of sale away from the user. The
// selector is offered the entity selected in the first list, or 0 when there is none.
void TFrmUsuariosPropiedades::AgregarPtoVta()
{
    if (!g_seleccionarPtoVta) {
        disponibleProximamente();
        return;
    }
    const qint64 entidad = entidadElegida(MyQEnt);
    qint64 ptoVta = 0;
    if (g_seleccionarPtoVta(entidad, ptoVta) != QMessageBox::Ok)
        return;
    InsertarUsuarioPtoVtaDenegado(m_idUsuario, ptoVta);
    EjecutarPasoAdmUsuarios([this] { abrirDetallesEntidad(); });
}

void TFrmUsuariosPropiedades::EliminaPtoVta()
{
    if (!confirmarQuitarAsignacion(
            MyQPVDen, QStringLiteral("del Punto de Venta denegado "), "PtoVta"))
        return;
    SetEstadoUsuarioPtoVtaDenegado(
        m_idUsuario, MyQPVDen->fieldByName(QStringLiteral("Id_PtoVta")).asInteger(), false, 22);
    EjecutarPasoAdmUsuarios([this] { abrirDetallesEntidad(); });
}

// The profile is settled first because the dialog can be accepted from the keyboard while the list
// still has the focus. If SalirPerfil already stored everything, GrabarFila finds no edit and no
// password and writes nothing. The result is false when that last save fails.
bool TFrmUsuariosPropiedades::Validar()
{
    SalirPerfil();
    return EjecutarPasoAdmUsuarios([this] { GrabarFila(); });
}

bool TFrmUsuariosPropiedades::TeclaDialogo(QKeyEvent *ev)
{
    // F2 stores the row and leaves the form open.
    if (ev->key() == Qt::Key_F2 && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The same two steps as Validar, with the result ignored because the form stays open
        // either way. Shift+F2 also gets here; with Ctrl or Alt the key goes to the base class.
        SalirPerfil();
        EjecutarPasoAdmUsuarios([this] { GrabarFila(); });
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// The event is not consumed, so the list still handles its own loss of focus. Qt also sends
// FocusOut when another window becomes active, but SalirPerfil returns at once if the profile has
// not changed.
bool TFrmUsuariosPropiedades::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == LstPerfil && ev->type() == QEvent::FocusOut)
        SalirPerfil();
    return TFrmDlgBase::eventFilter(obj, ev);
}

TModalResult MostrarPropiedadesUsuario(qint32 idUsuario)
{
    if (idUsuario == 0 || !DtMod || !PuedeAdministrarUsuarios())
        return QMessageBox::Cancel;
    // Declared before the dialog, so it is destroyed after it and covers the whole modal run.
    TEnterComoTabGuard enterComoTab(true);
    TDialogoTemporal<TFrmUsuariosPropiedades> frm(PropietarioDialogo());
    // Separates two outcomes: the loading step failed, or it ran and found no such user. Both end
    // in Cancel without showing the form.
    bool cargado = false;
    if (!EjecutarPasoAdmUsuarios([&] { cargado = frm->Cargar(idUsuario); }) || !cargado)
        return QMessageBox::Cancel;
    return frm.Ejecutar();
}

// Installs the selector and returns the previous one, so a caller can put it back later. Passing
// an empty function makes the button show its notice again.
TFnSeleccionarVendedorUsuario FijarSeleccionarVendedorUsuario(TFnSeleccionarVendedorUsuario fn)
{
    std::swap(g_seleccionarVendedor, fn);
    return fn;
}

TFnSeleccionarPtoVtaUsuario FijarSeleccionarPtoVtaUsuario(TFnSeleccionarPtoVtaUsuario fn)
{
    std::swap(g_seleccionarPtoVta, fn);
    return fn;
}
