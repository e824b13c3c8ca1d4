/*
 * Lists the users in a read-only grid and starts the operations on the current one. Abrir loads
 * the query; from then on its scroll, open and refresh signals reach RegistroMovido, which enables
 * the buttons to suit the current row. Changes are made by other functions and forms, and
 * Refrescar then reloads the rows and applies the filter again. Without administration the buttons
 * are hidden and the form serves as a chooser, whose current user MostrarUsuariosABM returns.
 */
#include "session/frmusuarios.h"

#include "foundation/aperturadialogo.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/filaactual.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/admusuarios.h"
#include "session/frmpermisos.h"
#include "session/frmpropiedadesusuario.h"
#include "session/frmpsw.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmUsuariosABM::TFrmUsuariosABM(bool administracion, QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Usuarios"), false)
{
    auto *raiz = AbrirDialogo(this, "FrmUsuariosABM");
    MyQUsr = CrearConsultaDtMod(this, "MyQUsr");
    MyQUsr->setReadOnly(true);

    EdFiltro = CrearControl<QLineEdit>(this, "EdFiltro");
    EdFiltro->setPlaceholderText(QStringLiteral("Haga click aquí para determinar filtro"));
    EdFiltro->setClearButtonEnabled(true);
    DBGridUsuarios = CrearControl<platform::DataGrid>(this, "DBGridUsuarios");
    DBGridUsuarios->setEditable(false);
    DBGridUsuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridUsuarios->horizontalHeader()->setStretchLastSection(true);
    DBGridUsuarios->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridUsuarios->verticalHeader()->setVisible(false);
    LblSinUsuarios
        = CrearControl<QLabel>(this, "LblSinUsuarios", QStringLiteral("Sin Usuarios disponibles"));
    LblSinUsuarios->setAlignment(Qt::AlignCenter);
    LblSinUsuarios->hide();

    PnlBtnEdit = CrearControl<QWidget>(this, "PnlBtnEdit");
    BtnNuevo = CrearBoton(PnlBtnEdit, "BtnNuevo", QStringLiteral("&Nuevo"));
    BtnEliminar = CrearBoton(PnlBtnEdit, "BtnEliminar", QStringLiteral("&Eliminar"));
    BtnEliminar->setToolTip(QStringLiteral("Eliminar Usuario"));
    BtnAcciones = CrearBoton(PnlBtnEdit, "BtnAcciones", QStringLiteral("&Acciones"));
    BtnPermisos = CrearBoton(PnlBtnEdit, "BtnPermisos", QStringLiteral("&Permisos"));
    BtnAccionesEspeciales
        = CrearBoton(PnlBtnEdit, "BtnAccionesEspeciales", QStringLiteral("&Acciones Especiales"));
    BtnPropiedades = CrearBoton(PnlBtnEdit, "BtnPropiedades", QStringLiteral("&Propiedades"));
    auto *filaEdit = new QHBoxLayout(PnlBtnEdit);
    filaEdit->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b :
        { BtnNuevo, BtnEliminar, BtnAcciones, BtnPermisos, BtnAccionesEspeciales, BtnPropiedades })
        filaEdit->addWidget(b);
    filaEdit->addStretch(1);

    raiz->addWidget(EdFiltro);
    raiz->addWidget(DBGridUsuarios, 1);
    raiz->addWidget(LblSinUsuarios);
    raiz->addWidget(PnlBtnEdit);
    raiz->addLayout(FilaBotones());

    // Special actions are offered to a supervisor only. The whole button panel depends on
    // `administracion`, so hiding it also hides this button.
    BtnAccionesEspeciales->setVisible(EsSupervisor());
    PnlBtnEdit->setVisible(administracion);

    ConectarClics(this,
        { { BtnNuevo, &TFrmUsuariosABM::Nuevo }, { BtnEliminar, &TFrmUsuariosABM::Eliminar },
            { BtnAcciones, &TFrmUsuariosABM::Acciones },
            { BtnPermisos, &TFrmUsuariosABM::Permisos },
            { BtnAccionesEspeciales, &TFrmUsuariosABM::AccionesEspeciales },
            { BtnPropiedades, &TFrmUsuariosABM::Propiedades } });
    connect(EdFiltro, &QLineEdit::textChanged, this, [this] { Filtrar(); });
    // The three signals cover the ways the current row can change: moving, opening and reloading.
    connect(MyQUsr, &platform::Dataset::afterScroll, this, [this] { RegistroMovido(); });
    connect(MyQUsr, &platform::Dataset::afterOpen, this, [this] { RegistroMovido(); });
    connect(MyQUsr, &platform::Dataset::afterRefresh, this, [this] { RegistroMovido(); });
    resize(520, 460);
}

void TFrmUsuariosABM::Abrir()
{
    // The grid is detached while the query opens and attached again once the visible columns are
    // chosen, so it does not show the other fields in between.
    DBGridUsuarios->setDataset(nullptr);
    try {
        if (!DtMod)
            throw platform::DatabaseError(QStringLiteral("Sin conexión con la base de datos."));
        MyQUsr->setSql(SqlUsuariosABM());
        MyQUsr->open();
    } catch (const std::exception &) {
        // Every standard exception raised while opening, a missing connection included, is turned
        // into this one message; the original text is not passed on.
        throw EKzError(
            QStringLiteral("No posee los Privilegios Administrativos para realizar esta función."));
    }
    for (int i = 0; i < MyQUsr->fieldCount(); ++i) {
        platform::Field &f = MyQUsr->field(i);
        // The remaining fields are only hidden from the grid. Id_Usuario, for one, is still read
        // by IdUsuarioActual.
        f.setVisible(f.name() == QLatin1String("Usuario") || f.name() == QLatin1String("Perfil"));
    }
    DBGridUsuarios->setDataset(MyQUsr);
    RegistroMovido();
}

// The callers that test the result take 0 to mean that there is no current user.
qint32 TFrmUsuariosABM::IdUsuarioActual() const
{
    return qint32(EnteroFilaActual(MyQUsr, "Id_Usuario"));
}

// A match becomes the current row; the result is false when the query is closed or the name is not
// found.
bool TFrmUsuariosABM::LocalizarUsuario(const QString &usuario)
{
    return MyQUsr->isActive() && MyQUsr->locate(QStringLiteral("Usuario"), usuario);
}

void TFrmUsuariosABM::RegistroMovido()
{
    // A closed query and an empty one both disable the row buttons, but the "no users" label
    // appears only for an open query without rows.
    const bool hay = MyQUsr->isActive() && !MyQUsr->isEmpty();
    LblSinUsuarios->setVisible(MyQUsr->isActive() && MyQUsr->isEmpty());
    const QString nombre
        = hay ? MyQUsr->fieldByName(QStringLiteral("Usuario")).asString() : QString();
    // Deleting needs more than a current row: PuedeEliminarUsuario can refuse a particular name.
    // Eliminar asks it again before acting.
    BtnEliminar->setEnabled(hay && PuedeEliminarUsuario(nombre));
    for (QPushButton *b : { BtnAcciones, BtnPermisos, BtnAccionesEspeciales, BtnPropiedades })
        b->setEnabled(hay);
}

void TFrmUsuariosABM::Refrescar()
{
    EjecutarPasoAdmUsuarios([this] { MyQUsr->refresh(); });
    // Runs even if the refresh step failed, since its result is not looked at; the buttons then
    // follow whatever state the query was left in.
    RegistroMovido();
    // Hidden rows are remembered by row number, and a reload can put other users in those rows, so
    // the filter has to be worked out afresh.
    Filtrar();
}

// Hides grid rows without touching the query, so the current row stays the same. The text may
// appear anywhere in the user name or the profile, in either case: "adm" keeps a user "admin" and
// also every user whose profile contains "Adm". Empty or blank text shows all rows.
void TFrmUsuariosABM::Filtrar()
{
    if (!MyQUsr->isActive())
        return;
    const QString texto = EdFiltro->text().trimmed();
    const int iUsuario = MyQUsr->fieldByName(QStringLiteral("Usuario")).index();
    const int iPerfil = MyQUsr->fieldByName(QStringLiteral("Perfil")).index();
    for (int fila = 0; fila < MyQUsr->recordCount(); ++fila) {
        const bool ve = texto.isEmpty()
            || MyQUsr->valueAt(fila, iUsuario).toString().contains(texto, Qt::CaseInsensitive)
            || MyQUsr->valueAt(fila, iPerfil).toString().contains(texto, Qt::CaseInsensitive);
        DBGridUsuarios->setRowHidden(fila, !ve);
    }
}

// Asks for the name and password, then the profile, and creates the user only when all of them are
// settled. Leaving at an earlier step stores nothing.
void TFrmUsuariosABM::Nuevo()
{
    TRUsuario u;
    if (!PedirUsuarioEnRegistro(QStringLiteral("Ingrese nuevo Usuario"), true, u))
        return;
    // Trimmed before the tests, so that a name made of spaces counts as empty and the lookup uses
    // the same text that is stored.
    u.Usuario = u.Usuario.trimmed();
    if (u.Usuario.isEmpty()) {
        MsjInformacion(QStringLiteral("Debe ingresar el nombre del Usuario."));
        return;
    }
    // An early answer that saves choosing a profile for a name already taken. AltaUsuario can
    // still answer Existente, for instance when the name is taken in the meantime, so that case is
    // handled below too.
    if (ExisteUsuario(u.Usuario)) {
        MsjInformacion(QStringLiteral("Ya existe el Usuario ") + u.Usuario);
        return;
    }
    // Profile 0 counts as no choice even if the selection was accepted.
    if (SeleccionarPerfil(u.IdPerfil) != QMessageBox::Ok || u.IdPerfil == 0)
        return;
    TResultadoAltaUsuario r = TResultadoAltaUsuario::Fallo;
    if (!EjecutarPasoAdmUsuarios([&] { r = AltaUsuario(u); }))
        return;
    switch (r) {
    case TResultadoAltaUsuario::Existente:
        MsjInformacion(QStringLiteral("Ya existe el Usuario ") + u.Usuario);
        return;
    case TResultadoAltaUsuario::NombreVacio:
    case TResultadoAltaUsuario::Fallo:
        return;
    case TResultadoAltaUsuario::Creado:
        break;
    }
    // The new user is not among the loaded rows yet, so the reload must come before locate.
    Refrescar();
    MyQUsr->locate(QStringLiteral("Id_Usuario"), u.IdUsuario);
    MostrarPropiedadesUsuario(u.IdUsuario);
    // The properties form may have changed the columns shown here, hence the second reload.
    Refrescar();
}

void TFrmUsuariosABM::Eliminar()
{
    const qint32 id = IdUsuarioActual();
    if (id == 0)
        return;
    // The name is read while the row still exists; the question and the deletion both need it.
    const QString nombre = MyQUsr->fieldByName(QStringLiteral("Usuario")).asString();
    if (!PuedeEliminarUsuario(nombre))
        return;
    if (!MsjConfirmacionDefectoNo(QStringLiteral("Seguro de eliminar al usuario : ") + nombre))
        return;
    EliminarUsuario(id, nombre);
    Refrescar();
}

void TFrmUsuariosABM::Permisos()
{
    // RegistroMovido disables this button and the two action buttons when there is no user, so a
    // click comes with a current row.
    MostrarPermisosUsuario(IdUsuarioActual());
}

void TFrmUsuariosABM::Acciones()
{
    MostrarAccionesUsuario(IdUsuarioActual());
}

void TFrmUsuariosABM::AccionesEspeciales()
{
    MostrarAccionesEspecialesUsuario(IdUsuarioActual());
}

void TFrmUsuariosABM::Propiedades()
{
    const qint32 id = IdUsuarioActual();
    if (id == 0)
        return;
    MostrarPropiedadesUsuario(id);
    // Reloads whatever the form's result was, because a confirmed profile change is stored at once
    // and survives a cancel.
    Refrescar();
}

TModalResult MostrarUsuariosABM(bool administracion, qint32 &idUsuario)
{
    // Cleared first, so that every early return leaves 0.
    idUsuario = 0;
    if (!PuedeAdministrarUsuarios())
        return QMessageBox::Cancel;
    TDialogoTemporal<TFrmUsuariosABM> frm(administracion, PropietarioDialogo());
    // A failure in Abrir ends as Cancel, and the list is not shown.
    if (!EjecutarPasoAdmUsuarios([&] { frm->Abrir(); }))
        return QMessageBox::Cancel;
    const TModalResult r = frm.Ejecutar();
    // The current user is returned however the form was closed, so the caller has to look at the
    // result before using the id.
    if (frm.get())
        idUsuario = frm->IdUsuarioActual();
    return r;
}
