/*
 * Shows the log-in dialog and opens the shared MySQL connection with what the user enters.
 * MostrarConexion sets the mode and the user record, lets PrepararDialogoConexion adapt the
 * controls and runs the dialog; accepting it leads through Validar to ConectarSesion, which does
 * the actual work. The mode decides which fields are open, which account is used and whether a
 * connection is made at all. A few function-local statics outlive the dialog: the reason it last
 * closed, the user waiting to be remembered, the time limit and a replaceable account lookup.
 * RecordarUsuarioAceptado belongs after a successful dialog, once the user has passed the log-in
 * check.
 */
#include "session/frmconexion.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/errores.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "foundation/rechazocampo.h"
#include "session/conexionservidor.h"
#include "session/cuentaconexion.h"
#include "session/frmconexiones.h"
#include "session/frmservidorpuerto.h"
#include "session/permisos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Milliseconds: 60000 is one minute. It is also what a zero or negative limit falls back to.
constexpr int kCancelacionDefecto = 60000;
// While a window opened from the dialog is up, how often the dialog looks whether it closed.
constexpr int kSondeoVentanaHija = 100;
constexpr int kErrorAccesoDenegado = 1045; // ER_ACCESS_DENIED_ERROR
constexpr int kErrorBaseDesconocida = 1049; // ER_BAD_DB_ERROR

// The user typed with "Guardar Usuario", remembered only after the log-in check accepts it.
struct TUsuarioPorRecordar
{
    // Zero means that no profile was selected; the user is then remembered in the registry but not
    // in the profile file.
    qint32 idConexion = 0;
    QString usuario;
};

TUsuarioPorRecordar &usuarioPorRecordar()
{
    static TUsuarioPorRecordar pendiente;
    return pendiente;
}

TCierreConexion &ultimoCierre()
{
    // Until a dialog has run, the answer is the same as for a user who left.
    static TCierreConexion cierre = TCierreConexion::Salir;
    return cierre;
}
constexpr int kTraerAlFrente = 4000;

int &intervaloCancelacion()
{
    static int ms = kCancelacionDefecto;
    return ms;
}

TFnCuentaConexion &cuentaConexion()
{
    // Empty until FijarCuentaConexion sets it; ConectarSesion then uses cuentaPorDefecto.
    static TFnCuentaConexion f;
    return f;
}

// The account name is derived from the database name and the password from that account name, so
// the order matters. An empty name is reported as failure, which stops the attempt before the
// server is contacted.
bool cuentaPorDefecto(const QString &baseDatos, QString &usuario, QString &clave)
{
    usuario = CuentaConexion(baseDatos);
    clave = ClaveUsuarioConexion(usuario);
    return !usuario.isEmpty();
}

// These two names, in upper or lower case, log in to MySQL with their own account and typed
// password. Other users go through the account of the database.
bool esUsuarioPrivilegiado(const QString &usuario)
{
    const QString u = usuario.toLower();
    return u == QLatin1String("supervisor") || u == QLatin1String("tecnico");
}

QString servidorDefecto()
{
    return KZWinReg ? KZWinReg->WRegGetDefServer() : QString();
}

QString puertoDefecto()
{
    return KZWinReg ? KZWinReg->WRegGetDefPort() : QString();
}

// A failed open goes to the application-wide handler, which logs it and shows its fixed text.
void informarErrorConexion(const platform::Connection &c)
{
    // Built before the branch so that the handler receives both the text and the server's code.
    const platform::DatabaseError error(c.lastErrorText(), c.lastErrorCode());
    if (AppMsg) {
        AppMsg->CapturaException(error);
        return;
    }
    // Without the application handler the same work is done here. The log gets the text with
    // passwords masked, whereas the translation needs the text as the server sent it.
    RegistrarLog(QStringLiteral("Excepción : ") + OcultarContrasenias(c.lastErrorText()));
    const TRMensajeExcepcion accion = TraducirExcepcion(c.lastErrorText(), c.lastErrorCode());
    if (accion.mostrar)
        MsjError(accion.texto, accion.terminar);
}

// Qt keeps override cursors on a stack, so each one set must be restored once. Tying the pair to a
// scope restores it on an exception too.
class TCursorEspera
{
public:
    TCursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QGuiApplication::restoreOverrideCursor(); }
};

QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

} // namespace

// Builds the controls common to all modes; PrepararDialogoConexion then enables, fills or hides
// them according to MConexion. The time limit already starts here, so the set-up counts towards
// it.
TFrmConexion::TFrmConexion(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Conexión"), false, QStringLiteral("&Conectar"))
{
    auto *principal = AbrirDialogo(this, "FrmConexion");
    // Second names for the buttons the base class created, not new buttons.
    BtnConectar = BtnAceptar;
    BtnSalir = BtnCancelar;
    BtnSalir->setText(QStringLiteral("&Salir"));
    BtnConectar->setDefault(true);
    setEnterAcepta(true);

    LblProducto = etiqueta(this, QStringLiteral("LblProducto"), QString());
    QFont grande = LblProducto->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    LblProducto->setFont(grande);
    LblVersion = etiqueta(this, QStringLiteral("LblVersion"), QString());
    LblSitio = etiqueta(this, QStringLiteral("LblSitio"), QString());
    LblSitio->setOpenExternalLinks(true);

    LblConexiones = etiqueta(this, QStringLiteral("LblConexiones"), QStringLiteral("Conexiones:"));
    CmbConexiones = CrearControl<QComboBox>(this, "CmbConexiones");
    BtnAdmConexiones = CrearControl<QPushButton>(this, "BtnAdmConexiones", QStringLiteral("..."));
    BtnAdmConexiones->setToolTip(QStringLiteral("Administrar Conexiones"));
    // Keeps Enter for the connect button instead of opening the profile editor.
    BtnAdmConexiones->setAutoDefault(false);
    BtnAdmConexiones->setFixedWidth(32);
    LblDB = etiqueta(this, QStringLiteral("LblDB"), QStringLiteral("Base de Datos:"));
    EdDB = CrearControl<QLineEdit>(this, "EdDB");
    EdDB->setMaxLength(50);
    LblUsuario = etiqueta(this, QStringLiteral("LblUsuario"), QStringLiteral("&Usuario:"));
    CmbUsuario = CrearControl<QComboBox>(this, "CmbUsuario");
    CmbUsuario->setEditable(true);
    // A typed name is not added to the list, which holds only the users stored for the selected
    // profile.
    CmbUsuario->setInsertPolicy(QComboBox::NoInsert);
    CmbUsuario->lineEdit()->setMaxLength(50);
    LblUsuario->setBuddy(CmbUsuario);
    BtnLimpiarUsuario = CrearControl<QPushButton>(this, "BtnLimpiarUsuario", QStringLiteral("X"));
    BtnLimpiarUsuario->setAutoDefault(false);
    BtnLimpiarUsuario->setFixedWidth(32);
    BtnLimpiarUsuario->setToolTip(QStringLiteral("Quitar el usuario recordado"));
    auto *lblClave = etiqueta(this, QStringLiteral("LblPassW"), QStringLiteral("Contraseña:"));
    EdPassW = CrearControl<QLineEdit>(this, "EdPassW");
    EdPassW->setEchoMode(QLineEdit::Password);
    EdPassW->setMaxLength(60);
    // Every printable character counts: nothing typed or pasted is dropped.
    // The button that forgets the user comes after the password, not between user and password.
    setTabOrder(CmbUsuario, EdPassW);
    ChkGuardarUsuario
        = CrearControl<QCheckBox>(this, "ChkGuardarUsuario", QStringLiteral("&Guardar Usuario"));
    BtnDefaultServer
        = CrearControl<QPushButton>(this, "BtnDefaultServer", QStringLiteral("Default Ser&ver"));
    BtnDefaultServer->setAutoDefault(false);
    // Appears only in the MCConectarMySql mode or after Ctrl+F7.
    BtnDefaultServer->hide();

    auto *titulo = new QHBoxLayout;
    titulo->addWidget(LblProducto);
    titulo->addStretch(1);
    auto *tituloDer = new QVBoxLayout;
    tituloDer->addWidget(LblVersion, 0, Qt::AlignRight);
    tituloDer->addWidget(LblSitio, 0, Qt::AlignRight);
    titulo->addLayout(tituloDer);

    auto *campos = new QGridLayout;
    campos->addWidget(LblConexiones, 0, 0);
    campos->addWidget(CmbConexiones, 0, 1);
    campos->addWidget(BtnAdmConexiones, 0, 2);
    campos->addWidget(LblDB, 1, 0);
    campos->addWidget(EdDB, 1, 1, 1, 2);
    campos->addWidget(LblUsuario, 2, 0);
    campos->addWidget(CmbUsuario, 2, 1);
    campos->addWidget(BtnLimpiarUsuario, 2, 2);
    campos->addWidget(lblClave, 3, 0);
    campos->addWidget(EdPassW, 3, 1, 1, 2);
    campos->addWidget(ChkGuardarUsuario, 4, 1);
    campos->setColumnStretch(1, 1);

    FilaBotones()->insertWidget(0, BtnDefaultServer);
    principal->addLayout(titulo);
    principal->addLayout(campos);
    principal->addLayout(FilaBotones());

    // This signal is emitted when the user picks an entry, not when code changes the index. That
    // is why code that selects a profile also has to update the database and users itself.
    connect(CmbConexiones, &QComboBox::activated, this, &TFrmConexion::elegirConexion);
    ConectarClics(this,
        { { BtnAdmConexiones, &TFrmConexion::administrarConexiones },
            { BtnLimpiarUsuario, &TFrmConexion::limpiarUsuario },
            { BtnDefaultServer, [] { PedirServidorPuerto(); } } });

    // Both run from creation: the dialog keeps itself in front and gives up after a minute.
    TimerFront = CrearControl<QTimer>(this, "TimerFront");
    TimerFront->setInterval(kTraerAlFrente);
    connect(TimerFront, &QTimer::timeout, this, [this] {
        // Not over a box or the profile editor that the dialog itself opened.
        if (QApplication::activeModalWidget() == this)
            TraerAlFrente();
    });
    TimerFront->start();
    TmNoConection = CrearControl<QTimer>(this, "TmNoConection");
    // Fires once per start, so the branches of cancelarPorTiempo that keep waiting must start it
    // again themselves.
    TmNoConection->setSingleShot(true);
    // The limit is copied now; a later FijarIntervaloCancelacionConexion affects the next dialog,
    // not this one.
    m_plazo = intervaloCancelacion();
    TmNoConection->setInterval(m_plazo);
    connect(TmNoConection, &QTimer::timeout, this, &TFrmConexion::cancelarPorTiempo);
    TmNoConection->start();

    resize(420, 260);
}

TFrmConexion::~TFrmConexion() = default;

void TFrmConexion::cancelarPorTiempo()
{
    // While the user works in a window opened from the dialog (the profile editor, a message),
    // the time does not run: the dialog looks often whether that window closed, and then the
    // whole time starts again, so the user is never sent away just after coming back.
    QWidget *modal = QApplication::activeModalWidget();
    // With a limit of 60000, if the profile editor is open when the minute ends, the timer is
    // restarted every 100 ms. The first tick after the editor closes finds m_ventanaHija set and
    // starts a full minute again; only a tick with neither condition cancels the dialog.
    if (modal && modal != this) {
        m_ventanaHija = true;
        TmNoConection->start(kSondeoVentanaHija);
        return;
    }
    if (m_ventanaHija) {
        m_ventanaHija = false;
        TmNoConection->start(m_plazo);
        return;
    }
    // Set before reject so that MostrarConexion can tell a timeout from a user who chose to leave.
    // During the set-up the dialog is not running yet, and this flag is what prevents it from
    // starting.
    m_vencido = true;
    RegistrarLog(QStringLiteral("Diálogo de conexión cancelado: %1 segundos sin conectarse.")
                     .arg(m_plazo / 1000.0));
    reject();
}

void TFrmConexion::showEvent(QShowEvent *ev)
{
    TFrmDlgBase::showEvent(ev);
    TraerAlFrente();
}

void TFrmConexion::changeEvent(QEvent *ev)
{
    TFrmDlgBase::changeEvent(ev);
    // The event arrives both when the window gains and when it loses activation; raising it on a
    // loss would put it over the window the user has just moved to.
    if (ev->type() == QEvent::ActivationChange && isActiveWindow())
        raise();
}

// MConexion and UsuarioInterface must be set before this call, because they decide what is enabled
// and which record is cleared. It can open the profile editor and so may take as long as the user
// does.
void TFrmConexion::PrepararDialogoConexion()
{
    LblProducto->setText(QStringLiteral("Corvanta Cloud"));
    const QString version = GetVersionPrograma();
    LblVersion->setText(version.isEmpty() ? QString() : QStringLiteral("v") + version);
    const QString sitio
        = IniSeccion.isEmpty() ? QString() : LeerIniTexto(IniSeccion, QStringLiteral("SitioWeb"));
    // The address is placed inside rich text, so it is escaped to keep characters such as & or
    // quotes from breaking the link.
    LblSitio->setText(sitio.isEmpty()
            ? QString()
            : QStringLiteral("<a href=\"%1\">%1</a>").arg(sitio.toHtmlEscaped()));
    LblSitio->setVisible(!sitio.isEmpty());
    // ConectarSesion takes one off for each attempt to open the connection; the third failure
    // closes the dialog.
    FRetries = 3;

    QWidget *foco = nullptr;
    switch (MConexion) {
    case MCConectar:
    case MCCambiarConexion: {
        setWindowTitle(QStringLiteral("Login"));
        CargarConexiones();
        const QString ultima = KZWinReg ? KZWinReg->WRegGetLstConection() : QString();
        if (!ultima.isEmpty()) {
            const int i = CmbConexiones->findText(ultima);
            if (i >= 0) {
                // Setting the index does not run the handler, so elegirConexion is called by hand
                // to bring the database and the user list into line.
                CmbConexiones->setCurrentIndex(i);
                elegirConexion(i);
            }
        }
        // Comes after the profile is chosen, because choosing one rebuilds the user list and would
        // lose this selection.
        seleccionarTexto(CmbUsuario, KZWinReg ? KZWinReg->WRegGetLstUsuario() : QString());
        if (CmbConexiones->count() == 0 && CmbConexiones->isEnabled())
            foco = CmbConexiones;
        else if (EdDB->text().isEmpty())
            foco = EdDB;
        else if (CmbUsuario->currentText().isEmpty())
            foco = CmbUsuario;
        else
            foco = EdPassW;
        break;
    }
    case MCCambiarUsr:
    case MCChkUsr:
        setWindowTitle(MConexion == MCCambiarUsr ? QStringLiteral("Cambiar de usuario")
                                                 : QStringLiteral("Confirmar usuario"));
        // Changing or confirming the user applies to the connection in use, so its profile and
        // database are shown but locked.
        for (QWidget *w : { static_cast<QWidget *>(LblConexiones),
                 static_cast<QWidget *>(CmbConexiones), static_cast<QWidget *>(BtnAdmConexiones),
                 static_cast<QWidget *>(LblDB), static_cast<QWidget *>(EdDB) })
            w->setEnabled(false);
        // seleccionarConexionEnUso searches the file and the list loaded here, so this order is
        // required.
        CargarConexiones();
        seleccionarConexionEnUso();
        CmbUsuario->setEditText(QString());
        EdPassW->clear();
        seleccionarTexto(CmbUsuario, KZWinReg ? KZWinReg->WRegGetLstUsuario() : QString());
        foco = CmbUsuario;
        break;
    case MCConectarMySql:
        setWindowTitle(QStringLiteral("Login to MySql Server"));
        LblProducto->setText(QStringLiteral("MySql"));
        LimpiarRegistroUsuario(UsuarioInterface);
        for (QWidget *w :
            { static_cast<QWidget *>(LblConexiones), static_cast<QWidget *>(CmbConexiones),
                static_cast<QWidget *>(BtnAdmConexiones), static_cast<QWidget *>(LblDB),
                static_cast<QWidget *>(EdDB), static_cast<QWidget *>(BtnLimpiarUsuario),
                static_cast<QWidget *>(ChkGuardarUsuario) })
            w->setEnabled(false);
        // For display, and to get past the check for an empty database; ConectarSesion connects to
        // "mysql" in this mode whatever the field says.
        EdDB->setText(QStringLiteral("MySql"));
        CmbUsuario->setEditText(QString());
        EdPassW->clear();
        BtnDefaultServer->show();
        foco = CmbUsuario;
        break;
    case MCConectarSupervisor:
        setWindowTitle(QStringLiteral("Login"));
        LimpiarRegistroUsuario(UsuarioInterface);
        CargarConexiones();
        LblUsuario->setEnabled(false);
        // llenarComboUsuarios returns early in this mode, so reloading the profiles later does not
        // replace the fixed name.
        CmbUsuario->clear();
        CmbUsuario->setEditText(QStringLiteral("supervisor"));
        CmbUsuario->setEnabled(false);
        BtnLimpiarUsuario->setEnabled(false);
        EdPassW->clear();
        foco = EdPassW;
        break;
    }
    ChkGuardarUsuario->setChecked(true);
    // The focus is set last, after the controls have been enabled or disabled, since a disabled
    // widget cannot take it.
    if (foco)
        foco->setFocus();
}

// Reads the profiles and, in the modes that need one, opens the profile editor while the list is
// empty, then reads again. The loop ends with a profile, a cancelled editor, an expired dialog or
// a file that cannot be opened.
void TFrmConexion::CargarConexiones()
{
    // Kept as a member because the user lists are read from it later and remembered users are
    // removed through it.
    m_archivo = std::make_unique<TArchivoConexiones>();
    m_conexiones.clear();
    // Where the session already has a connection, a missing profile is not asked for here.
    const bool pedirPerfil = MConexion == MCConectar || MConexion == MCCambiarConexion
        || MConexion == MCConectarSupervisor;
    while (true) {
        if (!m_archivo->Abrir()) {
            RegistrarLog(m_archivo->Error());
            // A null m_archivo marks the file as unavailable; the methods that use it test for
            // that, and the dialog still works with a typed database.
            m_archivo.reset();
            break;
        }
        m_conexiones = m_archivo->Conexiones(true);
        if (!m_conexiones.isEmpty() || !pedirPerfil || m_vencido)
            break;
        qint32 id = 0;
        // Accepting the editor goes round the loop and reads the file again, so an editor accepted
        // without a usable profile is simply opened once more.
        if (MostrarConexionesABM(id, this) != QMessageBox::Ok)
            break;
    }
    llenarComboConexiones();
    llenarComboUsuarios();
}

void TFrmConexion::llenarComboConexiones()
{
    // Clearing and refilling would emit index changes while the list is half built.
    const QSignalBlocker bloqueo(CmbConexiones);
    CmbConexiones->clear();
    CmbConexiones->setEnabled(
        (MConexion == MCConectar || MConexion == MCCambiarConexion) && !m_conexiones.isEmpty());
    // Entries are added in the order of m_conexiones, and other methods use the combo index
    // directly as an index into that list. Sorting or filtering one without the other would pick
    // the wrong profile.
    for (const TRConexion &c : std::as_const(m_conexiones))
        CmbConexiones->addItem(c.Conexion, c.IdConexion);
    if (!m_conexiones.isEmpty()) {
        CmbConexiones->setCurrentIndex(0);
        EdDB->setText(m_conexiones.first().DB);
    }
}

void TFrmConexion::llenarComboUsuarios()
{
    const QSignalBlocker bloqueo(CmbUsuario);
    if (MConexion == MCConectarSupervisor)
        return;
    // Runs after the supervisor check above, so the other modes lose the typed user whenever the
    // profile changes.
    CmbUsuario->clear();
    const qint32 id = IdConexionActual();
    if (m_archivo && id > 0)
        CmbUsuario->addItems(m_archivo->UsuariosConexion(id));
    // Index -1 leaves nothing selected when the profile has no stored users.
    CmbUsuario->setCurrentIndex(CmbUsuario->count() > 0 ? 0 : -1);
}

qint32 TFrmConexion::IdConexionActual() const
{
    const int i = CmbConexiones->currentIndex();
    // The bounds are checked because the combo may have no selection; 0 stands for no profile.
    return i >= 0 && i < m_conexiones.size() ? m_conexiones.at(i).IdConexion : 0;
}

void TFrmConexion::elegirConexion(int indice)
{
    if (indice < 0 || indice >= m_conexiones.size())
        return;
    EdDB->setText(m_conexiones.at(indice).DB);
    llenarComboUsuarios();
}

void TFrmConexion::seleccionarTexto(QComboBox *combo, const QString &texto)
{
    // An empty text means nothing was remembered, so the current selection stays.
    if (texto.isEmpty())
        return;
    // Matches whole entries without regard to case: "ana" finds "Ana" but not "Anabel". A name
    // that is not in the list changes nothing.
    const int i = combo->findText(texto, Qt::MatchFixedString);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

// The profile of the connection in use: same database (without the prefix), server and port.
void TFrmConexion::seleccionarConexionEnUso()
{
    platform::Connection *c = DtMod ? DtMod->MyConnection : nullptr;
    if (!c)
        return;
    const QString db = ReemplazarTodo(c->database(), ArmaPrefijoDB(), QString());
    // Remembered because ConectarSesion falls back on this server and port when no profile is
    // selected.
    m_servidorEnUso = c->server();
    m_puertoEnUso = QString::number(c->port());
    EdDB->setText(db);
    if (!m_archivo)
        return;
    qint32 id = m_archivo->BuscarConexion(db, m_servidorEnUso, m_puertoEnUso);
    // A profile that leaves server or port to the workstation's defaults matches them too.
    for (int i = 1; i < 4 && id == 0; ++i) {
        // The bits of i say what the profile leaves blank: 1 the server, 2 the port, 3 both. If
        // the connection uses the default server on another port, 1 is searched, while 2 and 3 are
        // skipped because a blank port would mean a different one. The loop stops at the first
        // profile found.
        const bool sinServidor = i & 1, sinPuerto = i & 2;
        if ((sinServidor && m_servidorEnUso != servidorDefecto())
            || (sinPuerto && m_puertoEnUso != puertoDefecto()))
            continue;
        id = m_archivo->BuscarConexion(
            db, sinServidor ? QString() : m_servidorEnUso, sinPuerto ? QString() : m_puertoEnUso);
    }
    for (int i = 0; i < m_conexiones.size(); ++i)
        if (m_conexiones.at(i).IdConexion == id) {
            CmbConexiones->setCurrentIndex(i);
            EdDB->setText(m_conexiones.at(i).DB);
            llenarComboUsuarios();
        }
}

void TFrmConexion::administrarConexiones()
{
    qint32 id = 0;
    const TModalResult r = MostrarConexionesABM(id, this);
    // Reloaded even when the editor was cancelled, since it may have stored changes before
    // closing. This also selects the first profile again.
    CargarConexiones();
    if (r != QMessageBox::Ok)
        return;
    for (int i = 0; i < m_conexiones.size(); ++i)
        if (m_conexiones.at(i).IdConexion == id) {
            // The id filled in by the editor is looked up in the reloaded list, because positions
            // may have changed.
            CmbConexiones->setCurrentIndex(i);
            elegirConexion(i);
        }
}

void TFrmConexion::limpiarUsuario()
{
    const qint32 id = IdConexionActual();
    if (!m_archivo || id == 0 || CmbUsuario->count() == 0 || CmbUsuario->currentIndex() < 0)
        return;
    // Forgets the selected list entry, not the text in the edit field, which the user may have
    // changed since.
    m_archivo->OlvidarUsuarioConexion(id, CmbUsuario->itemText(CmbUsuario->currentIndex()));
    llenarComboUsuarios();
}

// The connection attempt is the validation: true means the shared connection is open, except in
// MCChkUsr, where nothing is opened.
bool TFrmConexion::Validar()
{
    return ConectarSesion();
}

// Returns true with UsuarioInterface filled in. A rejected field or an unknown account returns
// false without using up an attempt; a failed opening uses one.
bool TFrmConexion::ConectarSesion()
{
    const QString baseTipeada = EdDB->text().trimmed();
    const QString usuario = CmbUsuario->currentText().trimmed();
    // Not trimmed, unlike the other two fields, because spaces can be part of a password.
    const QString clave = EdPassW->text();
    if (baseTipeada.isEmpty())
        return RechazarCampo(EdDB, QStringLiteral("Debe asignar una Base de Datos."));
    if (usuario.isEmpty())
        return RechazarCampo(CmbUsuario, QStringLiteral("Debe asignar un Usuario."));

    // Confirming a user only collects the name and password for the caller to check, so the
    // session's connection is left untouched.
    if (MConexion == MCChkUsr) {
        LimpiarRegistroUsuario(UsuarioInterface);
        UsuarioInterface.Usuario = usuario.toLower();
        UsuarioInterface.PassW = clave;
        return true;
    }
    platform::Connection *conexion = DtMod ? DtMod->MyConnection : nullptr;
    if (!conexion) {
        MsjError(QStringLiteral("ERROR : Conector no inicializado."));
        return false;
    }
    // Closed before its parameters change. From here on a failed attempt leaves the session
    // without a connection, also when it had one before.
    conexion->close();

    const bool privilegiado = esUsuarioPrivilegiado(usuario);
    QString servidor, puerto, baseDatos, usuarioMySql, claveMySql;
    if (MConexion == MCConectarMySql) {
        servidor = servidorDefecto();
        puerto = puertoDefecto();
        baseDatos = QStringLiteral("mysql");
        // The administrator logs in with the account typed.
        usuarioMySql = usuario.toLower();
        claveMySql = clave;
    } else {
        const int i = CmbConexiones->currentIndex();
        const TRConexion *perfil
            = i >= 0 && i < m_conexiones.size() ? &m_conexiones.at(i) : nullptr;
        // Server and port are resolved separately: the profile's value, or that of the connection
        // in use when there is no profile, and then the workstation's default if it is blank. A
        // profile with a server but no port thus keeps its server and takes the default port.
        servidor = perfil ? perfil->Server : m_servidorEnUso;
        puerto = perfil ? perfil->Port : m_puertoEnUso;
        if (servidor.isEmpty())
            servidor = servidorDefecto();
        if (puerto.isEmpty())
            puerto = puertoDefecto();
        baseDatos = NombreBaseConexion(ArmaPrefijoDB(), baseTipeada);
        if (privilegiado) {
            usuarioMySql = usuario.toLower();
            claveMySql = clave;
        } else {
            // A function set through FijarCuentaConexion takes precedence over the default lookup.
            const TFnCuentaConexion &cuenta
                = cuentaConexion() ? cuentaConexion() : TFnCuentaConexion(cuentaPorDefecto);
            if (!cuenta(baseDatos, usuarioMySql, claveMySql)) {
                MsjError(QStringLiteral("No se pudo determinar la cuenta de conexión de la base "
                                        "de datos."));
                return false;
            }
            usuarioMySql = usuarioMySql.toLower();
        }
    }
    conexion->setServer(servidor);
    // Text that is not a number, or is empty, becomes 0.
    conexion->setPort(puerto.toInt());
    // The TLS settings are looked up by profile name; the administrator mode has no profile and
    // passes an empty one.
    conexion->setTls(
        TlsDelIni(MConexion == MCConectarMySql ? QString() : CmbConexiones->currentText()));
    conexion->setDatabase(baseDatos);
    conexion->setUsername(usuarioMySql);
    conexion->setPassword(claveMySql);

    // Filled in before the outcome is known, which does no harm: MostrarConexion copies the record
    // to the caller only on success.
    UsuarioInterface.Usuario = usuario;
    // The typed password of a privileged user has served for the MySQL account, so the record goes
    // back without it. Ordinary users keep theirs for the later check.
    UsuarioInterface.PassW = privilegiado ? QString() : clave;

    // Taken before the count goes down: starting from 3, it is false at 3 and 2 and true at 1, the
    // third attempt.
    const bool ultimoIntento = FRetries <= 1;
    --FRetries;
    bool abierta = false;
    {
        // The inner block ends the wait cursor before an error box can appear.
        const TCursorEspera espera;
        abierta = conexion->open();
    }
    if (!abierta) {
        RegistrarLog(QStringLiteral("No se pudo conectar a %1:%2, base %3 (error %4).")
                         .arg(servidor, puerto, baseDatos)
                         .arg(conexion->lastErrorCode()));
        // Ordinary users reach a database through its own connection account, which exists only
        // with the database: a refused account means the database is not there (the typed
        // password is checked later, against the users table).
        const bool cuentaDeLaBase = !privilegiado && MConexion != MCConectarMySql;
        // Error 1045 is read in two ways: for an ordinary user it produces the message that the
        // database does not exist, while for supervisor it goes to the general handler, since
        // there the typed password itself was refused.
        const int codigo = conexion->lastErrorCode();
        if (codigo == kErrorBaseDesconocida || (codigo == kErrorAccesoDenegado && cuentaDeLaBase))
            MsjError(QStringLiteral("La base de datos \"%1\" no existe en el servidor %2:%3.")
                         .arg(baseTipeada, servidor, puerto));
        else
            informarErrorConexion(*conexion);
    }
    // Everything the system runs needs table names without regard to case.
    else if (!VerificarServidor(conexion->sqlDatabase())) {
        // The connection did open, but the server failed the check; it is closed and treated as a
        // failed attempt, so it counts towards the limit.
        conexion->close();
        abierta = false;
    }
    if (!abierta) {
        if (ultimoIntento) {
            // Set before reject so that MostrarConexion reports exhausted attempts and not a user
            // who left.
            m_sinIntentos = true;
            reject();
        }
        return false;
    }

    if (KZWinReg)
        KZWinReg->WRegSetLstConection(CmbConexiones->currentText());
    // Emptied first, so that a user left over from an earlier log-in is not remembered when the
    // box is unchecked now.
    usuarioPorRecordar() = {};
    if (MConexion != MCConectarMySql && ChkGuardarUsuario->isChecked())
        usuarioPorRecordar() = { IdConexionActual(), usuario };
    return true;
}

// Stores the pending user if it is the one that was accepted, comparing without regard to case or
// outer spaces. Returns false when nothing was pending or the names differ.
bool RecordarUsuarioAceptado(const QString &usuario)
{
    const TUsuarioPorRecordar pendiente = usuarioPorRecordar();
    // Cleared before the comparison, so an entry serves once: a second call, or a call for another
    // user, finds nothing afterwards.
    usuarioPorRecordar() = {};
    if (pendiente.usuario.isEmpty()
        || pendiente.usuario.compare(usuario.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (KZWinReg)
        KZWinReg->WRegSetLstUsuario(pendiente.usuario);
    // Opens the profile file on its own, because the dialog and its m_archivo may be gone by the
    // time the log-in check finishes.
    TArchivoConexiones archivo;
    if (pendiente.idConexion != 0 && archivo.Abrir())
        archivo.RecordarUsuarioConexion(pendiente.idConexion, pendiente.usuario);
    return true;
}

bool TFrmConexion::TeclaDialogo(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_F7) {
        // Shift is masked out, so it makes no difference. Ctrl+F7 shows the server button and
        // plain F7 hides it; combinations with Alt go on to the base class.
        const auto mods = ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::ControlModifier) {
            BtnDefaultServer->show();
            return true;
        }
        if (mods == Qt::NoModifier) {
            BtnDefaultServer->hide();
            return true;
        }
    }
    return TFrmDlgBase::TeclaDialogo(ev);
}

// Runs the dialog in the given mode and returns whether it was accepted. The caller's record is
// the starting value and is overwritten only on success.
bool MostrarConexion(TModoConexion modo, TRUsuario &usuario)
{
    TDialogoTemporal<TFrmConexion> frm(PropietarioDialogo());
    frm->MConexion = modo;
    frm->UsuarioInterface = usuario;
    frm->PrepararDialogoConexion();
    // The time may have run out while the profile editor was open during the set-up.
    const bool ok = !frm->Vencido() && frm.Ejecutar() == QMessageBox::Ok;
    // The existence of the dialog is tested before its flags are read, because it may have been
    // destroyed while running. Without either flag, a closed dialog counts as the user leaving.
    ultimoCierre() = ok      ? TCierreConexion::Conectado
        : !frm.get()         ? TCierreConexion::Salir
        : frm->m_vencido     ? TCierreConexion::Vencido
        : frm->m_sinIntentos ? TCierreConexion::SinIntentos
                             : TCierreConexion::Salir;
    if (!ok)
        return false;
    usuario = frm->UsuarioInterface;
    return true;
}

TCierreConexion UltimoCierreConexion()
{
    return ultimoCierre();
}

// Returns the previous limit so that the caller can put it back: a call with 5000 gives the next
// dialog five seconds, and passing the returned value restores the old limit.
int FijarIntervaloCancelacionConexion(int ms)
{
    const int previo = intervaloCancelacion();
    intervaloCancelacion() = ms > 0 ? ms : kCancelacionDefecto;
    return previo;
}

// Shows the notice with a countdown of 15 seconds; closing the system is left to the caller.
void AvisarCierrePorTiempoConexion()
{
    constexpr quint8 kSegundosAviso = 15;
    MsjCuentaRegresiva(
        QStringLiteral("Se agotó el tiempo para conectarse sin que se iniciara sesión. "
                       "El sistema se cerrará."),
        kSegundosAviso, MsjIconoInfo);
}

// Replaces the account lookup and hands back the previous one for restoring. An empty function
// brings back the default lookup.
TFnCuentaConexion FijarCuentaConexion(TFnCuentaConexion cuenta)
{
    TFnCuentaConexion previa = std::move(cuentaConexion());
    cuentaConexion() = std::move(cuenta);
    return previa;
}

// Makes this dialog answer requests to confirm a user, in the mode that returns the typed name and
// password without connecting.
void RegistrarDialogoConexion()
{
    FijarPedirConfirmacionUsuario([](TRUsuario &u) { return MostrarConexion(MCChkUsr, u); });
}
