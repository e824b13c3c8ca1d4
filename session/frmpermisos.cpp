/*
 * Lets an administrator edit one user's grants in three variants of a single form, and pick a
 * profile from a list. mostrarGrants checks the caller, loads the form and runs it modally. Cargar
 * fills RUsuario and opens two queries, the catalogue copy and the user's grants. The handlers
 * take ids from those rows, pass them to the grant functions inside EjecutarPasoAdmUsuarios, and
 * reread the grants when the step succeeds. They rely on RUsuario and the open queries, so Cargar
 * must have succeeded first. Table and column names come from DefGrant, and m_tipo selects the
 * behaviour that differs between kinds.
 */
#include "session/frmpermisos.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/frmlinea.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/frmusuarios.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// textos fills the members by position and they are all QString, so reordering them without
// reordering its three returns would still compile and would swap captions.
struct TTextosGrant
{
    QString caption;
    QString titulo; // followed by the user name
    QString disponibles;
    QString delUsuario;
    QString copiar;
    QString quitarTodos; // followed by the user name in double quotes and "."
};

// Permisos leaves the switch and takes the return at the end, which also gives every path a value.
TTextosGrant textos(TTipoGrant tipo)
{
    switch (tipo) {
    case TTipoGrant::Acciones:
        return { QStringLiteral("Usuarios - Acciones"), QStringLiteral("Acciones para "),
            QStringLiteral("Acciones"), QStringLiteral("Acciones del Usuario"),
            QStringLiteral("&Copiar Acciones de otro Usuario"),
            QStringLiteral("Esta seguro de quitar todas las Acciones a ") };
    case TTipoGrant::AccionesEspeciales:
        return { QStringLiteral("Usuarios - Acciones especiales"),
            QStringLiteral("Acciones especiales para "), QStringLiteral("Acciones especiales"),
            QStringLiteral("Acciones especiales del Usuario"),
            QStringLiteral("&Copiar Acciones de otro Usuario"),
            QStringLiteral("Esta seguro de quitar todas las Acciones Epeciales a ") };
    case TTipoGrant::Permisos:
        break;
    }
    return { QStringLiteral("Usuarios - Permisos"), QStringLiteral("Permisos para "),
        QStringLiteral("Permisos Disponibles"), QStringLiteral("Permisos del Usuario"),
        QStringLiteral("&Copiar Permisos de otro Usuario"),
        QStringLiteral("Esta seguro de quitar todos los permisos a ") };
}

// Pairs campos with titulos by position. A field the dataset lacks is skipped, and a missing title
// becomes an empty label. Hidden fields stay in the dataset, which is how valorFila can still read
// ids that the grid does not show.
void mostrarSolo(platform::Dataset *ds, const QStringList &campos, const QStringList &titulos)
{
    for (int i = 0; i < ds->fieldCount(); ++i)
        ds->field(i).setVisible(false);
    for (int i = 0; i < campos.size(); ++i) {
        if (platform::Field *f = ds->findField(campos.at(i))) {
            f->setVisible(true);
            f->setDisplayLabel(titulos.value(i));
        }
    }
}

// T decides the grant kind through its constructor. The result is 0 on every path, so it does not
// tell the caller whether anything was changed.
template <class T> int mostrarGrants(qint32 idUsuario, const char *nombre)
{
    if (idUsuario == 0 || !DtMod || !PuedeAdministrarUsuarios())
        return 0;
    TDialogoTemporal<T> frm(PropietarioDialogo());
    frm->setObjectName(QLatin1String(nombre));
    // Two outcomes keep the form closed: the step itself fails, or it runs but Cargar returns
    // false because the user was not found.
    bool cargado = false;
    if (!EjecutarPasoAdmUsuarios([&] { cargado = frm->Cargar(idUsuario); }) || !cargado)
        return 0;
    frm.Ejecutar();
    return 0;
}

} // namespace

// Builds the widgets and the two queries but runs no SQL; that waits for Cargar. The texts, the
// selection mode and later the tables all follow from tipo.
TFrmUsuariosGrants::TFrmUsuariosGrants(TTipoGrant tipo, QWidget *owner)
    : TFrmDlgBase(owner, textos(tipo).caption, false)
    , m_tipo(tipo)
{
    const TTextosGrant t = textos(tipo);
    platform::Connection *cnx = DtMod ? DtMod->MyConnection : nullptr;
    MyQDisponibles = CrearControl<platform::Query>(this, "MyQDisponibles", cnx);
    MyQDisponibles->setReadOnly(true);
    MyQUsuario = CrearControl<platform::Query>(this, "MyQUsuario", cnx);
    MyQUsuario->setReadOnly(true);

    LblTitulo = CrearControl<QLabel>(this, "LblTitulo");
    QFont grande = LblTitulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 2);
    LblTitulo->setFont(grande);
    LblDisponibles = new QLabel(t.disponibles, this);
    LblUsuario = new QLabel(t.delUsuario, this);

    // Permissions are handled one at a time. The action lists allow several rows, which
    // filasElegidas turns into row numbers.
    const auto modo = tipo == TTipoGrant::Permisos ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection;
    DBGridDisponibles = CrearControl<platform::DataGrid>(this, "DBGridDisponibles");
    DBGridUsuario = CrearControl<platform::DataGrid>(this, "DBGridUsuario");
    for (platform::DataGrid *g : { DBGridDisponibles, DBGridUsuario }) {
        g->setEditable(false);
        g->setSelectionMode(modo);
        g->horizontalHeader()->setStretchLastSection(true);
        g->verticalHeader()->setVisible(false);
    }

    BtnAgregar = CrearBoton(this, "BtnAgregar", QStringLiteral("Agregar"));
    BtnAgregarTodos = CrearBoton(this, "BtnAgregarTodos", QStringLiteral("Agregar Todos"));
    BtnQuitar = CrearBoton(this, "BtnQuitar", QStringLiteral("&Quitar Permiso"));
    BtnQuitarTodos = CrearBoton(this, "BtnQuitarTodos", QStringLiteral("&Quitar Todos"));
    BtnCopiar = CrearBoton(this, "BtnCopiar", t.copiar);
    // The form has no save step: only "Salir".
    BtnAceptar->hide();
    // BtnSalir is the base form's cancel button under a second name, not another widget, so a
    // change made through either pointer shows on both.
    BtnSalir = BtnCancelar;
    BtnSalir->setText(QStringLiteral("&Salir"));

    auto *botones = new QVBoxLayout;
    // The stretches above and below keep the buttons vertically centred between the two grids.
    botones->addStretch(1);
    for (QPushButton *b : { BtnAgregar, BtnAgregarTodos, BtnQuitar, BtnQuitarTodos, BtnCopiar })
        botones->addWidget(b);
    botones->addStretch(1);
    auto *listas = new QGridLayout;
    listas->addWidget(LblDisponibles, 0, 0);
    listas->addWidget(LblUsuario, 0, 2);
    listas->addWidget(DBGridDisponibles, 1, 0);
    listas->addLayout(botones, 1, 1);
    listas->addWidget(DBGridUsuario, 1, 2);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(LblTitulo);
    raiz->addLayout(listas, 1);
    raiz->addLayout(FilaBotones());

    ConectarClics(this,
        { { BtnAgregar, &TFrmUsuariosGrants::Agregar },
            { BtnAgregarTodos, &TFrmUsuariosGrants::AgregarTodos },
            { BtnQuitar, &TFrmUsuariosGrants::Quitar },
            { BtnQuitarTodos, &TFrmUsuariosGrants::QuitarTodos },
            { BtnCopiar, &TFrmUsuariosGrants::Copiar } });
    // The index in the signal is dropped: DobleClicGrant works on the current row of MyQUsuario.
    connect(DBGridUsuario, &QAbstractItemView::doubleClicked, this, [this] { DobleClicGrant(); });
    resize(1180, 520);
}

// Returns false, after telling the user, when the id matches nobody. Database errors are left to
// the caller, which wraps this call in EjecutarPasoAdmUsuarios.
bool TFrmUsuariosGrants::Cargar(qint32 idUsuario)
{
    if (!CargarUsuario(idUsuario, RUsuario)) {
        MsjInformacion(QStringLiteral("No se encontró el Usuario."));
        return false;
    }
    LblTitulo->setText(textos(m_tipo).titulo + RUsuario.Usuario);
    const TDefGrant &d = DefGrant(m_tipo);
    // The grids are detached while the queries change their SQL, open and get their columns
    // chosen, and are attached again once both are ready.
    DBGridDisponibles->setDataset(nullptr);
    DBGridUsuario->setDataset(nullptr);
    // Has to come before MyQDisponibles opens, because that query reads the temporary copy of the
    // catalogue prepared here.
    PrepararCatalogoGrants(m_tipo);
    // SQL cannot bind a table or column name, so both are joined into the text from DefGrant. The
    // user id is a value and is bound as a parameter.
    MyQDisponibles->setSql(
        { QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QLatin1String(d.temporal),
            QStringLiteral("ORDER BY ") + QLatin1String(d.columnaIdCatalogo) });
    MyQDisponibles->open();
    MyQUsuario->setSql(SqlGrantsUsuario(m_tipo));
    MyQUsuario->paramByName(QStringLiteral("usuario")).setAsInteger(RUsuario.IdUsuario);
    MyQUsuario->open();
    if (m_tipo == TTipoGrant::Permisos) {
        mostrarSolo(
            MyQDisponibles, { QStringLiteral("Descripcion") }, { QStringLiteral("Permiso") });
        mostrarSolo(MyQUsuario, { QStringLiteral("Permiso"), QStringLiteral("Valor") },
            { QStringLiteral("Permiso"), QStringLiteral("Valor") });
    } else {
        mostrarSolo(MyQDisponibles, { QStringLiteral("ActionListName"), QStringLiteral("Leyenda") },
            { QStringLiteral("Acción"), QStringLiteral("Descripción") });
        // The action's name is ActionListName in the catalogue but ActionList among the grants, so
        // the two field lists cannot be shared.
        mostrarSolo(MyQUsuario,
            { QStringLiteral("ActionList"), QStringLiteral("Activo"), QStringLiteral("Leyenda") },
            { QStringLiteral("Acción"), QStringLiteral("Activo"), QStringLiteral("Descripción") });
        if (platform::Field *f = MyQUsuario->findField(QStringLiteral("Activo")))
            f->setDisplayValues(QStringLiteral("Sí"), QStringLiteral("No"));
    }
    DBGridDisponibles->setDataset(MyQDisponibles);
    DBGridUsuario->setDataset(MyQUsuario);
    habilitarBotones();
    return true;
}

// Returns row numbers counted from 0. The selection wins; the dataset's current row stands in only
// when conActual is true and nothing is selected. recNo counts from 1, so record 5 gives row 4. An
// empty list means there is nothing to act on.
QList<int> TFrmUsuariosGrants::filasElegidas(platform::DataGrid *grid, bool conActual) const
{
    QList<int> filas;
    if (grid->selectionModel()) {
        const auto sel = grid->selectionModel()->selectedRows();
        for (const QModelIndex &i : sel)
            filas << i.row();
    }
    // The selection model promises no order. Rows 7, 2 and 5 become 2, 5 and 7, so grants are
    // handled from top to bottom.
    std::sort(filas.begin(), filas.end());
    platform::Dataset *ds = grid->dataset();
    if (filas.isEmpty() && conActual && ds && !ds->isEmpty())
        filas << ds->recNo() - 1;
    return filas;
}

// Reads a cell by row number instead of through the dataset's cursor, so callers can walk a
// multiple selection without moving to each record.
qint64 TFrmUsuariosGrants::valorFila(platform::Dataset *ds, int fila, const char *campo) const
{
    const platform::Field &f = ds->fieldByName(QLatin1String(campo));
    return ds->valueAt(fila, f.index()).toLongLong();
}

// Called after a change that succeeded. The catalogue is not reread, since granting or removing
// leaves it as it was. The buttons are worked out again because the list may have just become
// empty or gained its first row.
void TFrmUsuariosGrants::refrescarGrants()
{
    MyQUsuario->refresh();
    habilitarBotones();
}

// isActive is tested first, so an unopened query counts as having no grants.
void TFrmUsuariosGrants::habilitarBotones()
{
    const bool hay = MyQUsuario->isActive() && !MyQUsuario->isEmpty();
    BtnQuitar->setEnabled(hay);
    BtnQuitarTodos->setEnabled(hay);
}

// Permissions add the catalogue's current row; the action lists add the whole selection in one
// step. AgregarGrantUsuario returns false for a grant the user already has, which is not a failure
// of the step.
void TFrmUsuariosGrants::Agregar()
{
    const TDefGrant &d = DefGrant(m_tipo);
    if (m_tipo == TTipoGrant::Permisos) {
        if (MyQDisponibles->isEmpty())
            return;
        const qint64 id
            = MyQDisponibles->fieldByName(QLatin1String(d.columnaIdCatalogo)).asInteger();
        bool agregado = false;
        if (!EjecutarPasoAdmUsuarios([&] { agregado = AgregarGrantUsuario(m_tipo, RUsuario, id); }))
            return;
        // Looked at only after the step has succeeded; if the step failed, agregado would still be
        // false and would wrongly read as a duplicate.
        if (!agregado) {
            MsjInformacion(QStringLiteral("El Permiso ya se encuentra asignado."));
            return;
        }
        refrescarGrants();
        return;
    }
    const QList<int> filas = filasElegidas(DBGridDisponibles, true);
    if (filas.isEmpty())
        return;
    int yaAsignadas = 0;
    const bool ok = EjecutarPasoAdmUsuarios([&] {
        for (int fila : filas) {
            const qint64 id = valorFila(MyQDisponibles, fila, d.columnaIdCatalogo);
            if (!AgregarGrantUsuario(m_tipo, RUsuario, id))
                ++yaAsignadas;
        }
    });
    if (!ok)
        return;
    refrescarGrants();
    // The notice is for a single row. With three rows selected and one already assigned, the other
    // two are added and nothing is said.
    if (filas.size() == 1 && yaAsignadas == 1)
        MsjInformacion(QStringLiteral("La Accion ya se encuentra asignado."));
}

// Takes the whole catalogue whatever is selected, and asks no question first.
void TFrmUsuariosGrants::AgregarTodos()
{
    if (EjecutarPasoAdmUsuarios([&] { AgregarTodosGrantsUsuario(m_tipo, RUsuario); }))
        refrescarGrants();
}

void TFrmUsuariosGrants::Quitar()
{
    if (MyQUsuario->isEmpty())
        return;
    const TDefGrant &d = DefGrant(m_tipo);
    // The permissions list works on the row under the cursor; the action lists on the selection.
    const QList<int> filas = filasElegidas(DBGridUsuario, m_tipo == TTipoGrant::Permisos);
    // In the action lists this is also the way out when nothing is selected, as the current row
    // does not count there.
    if (filas.isEmpty())
        return;
    // One row goes without a question; two or more need confirmation. The permissions grid allows
    // a single selection, so this wording about actions does not come up there.
    if (filas.size() > 1
        && !MsjConfirmacion(QStringLiteral("Seguro de quitar las Acciones seleccionadas?")))
        return;
    // Row numbers are turned into grant keys before anything is removed, because they stop
    // matching once rows disappear.
    QList<qint64> ids;
    for (int fila : filas)
        ids << valorFila(MyQUsuario, fila, d.claveGrant);
    if (!EjecutarPasoAdmUsuarios([&] { QuitarGrantsUsuario(m_tipo, RUsuario.IdUsuario, ids); }))
        return;
    refrescarGrants();
    // After the refresh the same row numbers may hold other grants. A selection left in place
    // could send the next removal to them.
    DBGridUsuario->clearSelection();
}

// Asks however many grants there are, unlike Quitar.
void TFrmUsuariosGrants::QuitarTodos()
{
    if (!MsjConfirmacion(textos(m_tipo).quitarTodos + QLatin1Char('"') + RUsuario.Usuario
            + QStringLiteral("\".")))
        return;
    if (EjecutarPasoAdmUsuarios([&] { QuitarTodosGrantsUsuario(m_tipo, RUsuario.IdUsuario); }))
        refrescarGrants();
}

// Uses the user list as a picker. idOrigen starts at 0, so an Ok with no user chosen is treated
// like a cancel, and choosing the user being edited is refused.
void TFrmUsuariosGrants::Copiar()
{
    qint32 idOrigen = 0;
    if (MostrarUsuariosABM(false, idOrigen) != QMessageBox::Ok || idOrigen == 0)
        return;
    if (idOrigen == RUsuario.IdUsuario) {
        MsjInformacion(QStringLiteral("Debe elegir otro Usuario para copiar."));
        return;
    }
    if (EjecutarPasoAdmUsuarios([&] { CopiarGrantsUsuario(m_tipo, RUsuario, idOrigen); }))
        refrescarGrants();
}

void TFrmUsuariosGrants::DobleClicGrant()
{
    if (MyQUsuario->isEmpty())
        return;
    const TDefGrant &d = DefGrant(m_tipo);
    // Read before any box opens, so the write goes to this grant whatever row is current
    // afterwards.
    const qint64 idGrant = MyQUsuario->fieldByName(QLatin1String(d.claveGrant)).asInteger();
    if (m_tipo == TTipoGrant::Permisos) {
        QString valor = MyQUsuario->fieldByName(QStringLiteral("Valor")).asString();
        const QString titulo = QStringLiteral("Valor para \"")
            + MyQUsuario->fieldByName(QStringLiteral("Permiso")).asString() + QLatin1Char('"');
        // valor goes in as the present text and comes back edited; any answer but Ok leaves the
        // grant untouched.
        if (PedirLineaLargo(titulo, valor, 120, false) != QMessageBox::Ok)
            return;
        if (EjecutarPasoAdmUsuarios([&] { SetValorPermisoUsuario(idGrant, valor); }))
            refrescarGrants();
        return;
    }
    if (EjecutarPasoAdmUsuarios([&] { InvertirActivoGrantUsuario(m_tipo, idGrant); }))
        refrescarGrants();
}

// Delete removes grants only in the action lists and only while the user's grid has the focus.
// Otherwise the key goes on to the base form.
bool TFrmUsuariosGrants::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_Delete && m_tipo != TTipoGrant::Permisos
        && DBGridUsuario->hasFocus()) {
        Quitar();
        return true;
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// The template argument sets the grant kind; the string is just the form's object name.
int MostrarPermisosUsuario(qint32 idUsuario)
{
    return mostrarGrants<TFrmUsuariosPermisos>(idUsuario, "FrmUsuariosPermisos");
}

int MostrarAccionesUsuario(qint32 idUsuario)
{
    return mostrarGrants<TFrmUsuariosActionsList>(idUsuario, "FrmUsuariosActionsList");
}

int MostrarAccionesEspecialesUsuario(qint32 idUsuario)
{
    return mostrarGrants<TFrmUsuariosActionsListEspeciales>(
        idUsuario, "FrmUsuariosActionsListEspeciales");
}

// ---- Profile picker --------------------------------------------------------------------------

TFrmUsuariosPerfiles::TFrmUsuariosPerfiles(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Perfiles"), true, QStringLiteral("&Aceptar"))
{
    auto *raiz = AbrirDialogo(this, "FrmUsuariosPerfiles");
    LstPerfiles = CrearControl<QListWidget>(this, "LstPerfiles");
    raiz->addWidget(LstPerfiles, 1);
    raiz->addLayout(FilaBotones());
    connect(LstPerfiles, &QListWidget::itemDoubleClicked, this, [this] { Aceptar(); });
    resize(280, 260);
}

// Clears first, so a second call does not repeat rows. Each item keeps its Id_Perfil under
// Qt::UserRole, as neither its position nor its text gives the id.
void TFrmUsuariosPerfiles::Cargar()
{
    LstPerfiles->clear();
    if (!DtMod)
        return;
    platform::Query q(DtMod->MyConnection);
    q.setSql(
        { QStringLiteral("SELECT Id_Perfil, Descripcion"), QStringLiteral("FROM kztables.Perfiles"),
            QStringLiteral("WHERE (Estado = 20)"), QStringLiteral("ORDER BY Id_Perfil") });
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *item = new QListWidgetItem(q.fieldByName(QStringLiteral("Descripcion")).asString());
        item->setData(Qt::UserRole, q.fieldByName(QStringLiteral("Id_Perfil")).asInteger());
        LstPerfiles->addItem(item);
    }
    // With the first row current, accepting at once returns that profile instead of 0.
    if (LstPerfiles->count() > 0)
        LstPerfiles->setCurrentRow(0);
}

quint8 TFrmUsuariosPerfiles::IdPerfilActual() const
{
    const QListWidgetItem *item = LstPerfiles->currentItem();
    return item ? quint8(item->data(Qt::UserRole).toInt()) : 0;
}

void TFrmUsuariosPerfiles::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    // The focus is set once the show event is over and the event loop runs again. The list is the
    // timer's context object, so the call is dropped if the list is destroyed first.
    QTimer::singleShot(0, LstPerfiles, [this] { LstPerfiles->setFocus(Qt::OtherFocusReason); });
}

// If loading fails, the answer is Cancel and idPerfil keeps its old value. Once the dialog has
// run, idPerfil is written even after a cancel, so the caller must look at the result before using
// it.
TModalResult SeleccionarPerfil(quint8 &idPerfil)
{
    TEnterComoTabGuard enterComoTab(false);
    TDialogoTemporal<TFrmUsuariosPerfiles> frm(PropietarioDialogo());
    if (!EjecutarPasoAdmUsuarios([&] { frm->Cargar(); }))
        return QMessageBox::Cancel;
    const TModalResult r = frm.Ejecutar();
    // The dialog may have been destroyed while it ran, for instance along with its owner; the id
    // is then 0.
    idPerfil = frm.get() ? frm->IdPerfilActual() : 0;
    return r;
}
