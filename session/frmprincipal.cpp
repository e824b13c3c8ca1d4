/*
 * Builds the program's main window and runs it: menus, side panel, status bar, tray icon and
 * timers. CrearFormPrincipal replaces an earlier window and shows the new one only if Inicializar
 * returns true. The constructor lays out the widgets; Inicializar then applies grants, titles from
 * the database and the skin, in an order that matters because empty sub-menus are found by what is
 * still visible. Afterwards events and timers take over: minimising goes to the tray, activation
 * may open the agenda, and update mode arms TmHalt, which ends the program.
 */
#include "session/frmprincipal.h"

#include "foundation/appmsg.h"
#include "foundation/aspecto.h"
#include "foundation/backupfrms.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/kzini.h"
#include "foundation/kzresource.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinregentidad.h"
#include "foundation/mensajes.h"
#include "foundation/servicioscomprobantes.h"
#include "foundation/temporizador.h"
#include "session/comandosmenu.h"
#include "session/frmsplash.h"
#include "session/serviciosprincipal.h"
#include "session/usuarios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>

// A QPointer becomes null by itself if the window is destroyed elsewhere, so LiberarFormPrincipal
// cannot delete it twice.
QPointer<TFrmPrincipal> FrmPrincipal;

namespace {

const QString kProducto = QStringLiteral("Corvanta");
const QString kTextoBarra0 = QStringLiteral("Brindlecast CloudServer");

// The user is busy in another window of the program: a modal dialog, or a form beside the main
// window (the invoicing screen, the reminders).
bool OtraVentanaRetieneAlUsuario(const QWidget *principal)
{
    if (QApplication::activeModalWidget())
        return true;
    const auto topLevels = QApplication::topLevelWidgets();
    // Popups, tooltips and the splash screen are not places where the user works, and a minimised
    // form does not hold them either. An open menu therefore gives false and a visible second form
    // gives true.
    return std::any_of(topLevels.begin(), topLevels.end(), [principal](const QWidget *w) {
        const Qt::WindowType tipo = w->windowType();
        return w != principal && w->isVisible() && !w->isMinimized() && tipo != Qt::Popup
            && tipo != Qt::ToolTip && tipo != Qt::SplashScreen && tipo != Qt::Desktop;
    });
}

// Replaces every occurrence of `de` in the caption, without regard to letter case.
QString reemplazarSinCaso(QString texto, const QString &de, const QString &por)
{
    return texto.replace(de, por, Qt::CaseInsensitive);
}

// Reads one column of the current branch's row as text. The column name cannot be bound, so it is
// put into the SQL; the callers pass literals. No connection, a failed query, no row and a null
// value all give an empty string, so a caller cannot tell them apart.
QString datoSucursal(const char *columna)
{
    if (!DtMod || !DtMod->MyConnection->isConnected())
        return {};
    QSqlQuery q(DtMod->MyConnection->sqlDatabase());
    q.prepare(QStringLiteral("SELECT %1 FROM Sucursales WHERE Id_Sucursal = ?")
                  .arg(QLatin1String(columna)));
    q.addBindValue(GetIdSucursal());
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

// The installation's background picture; without one, the product's name.
void cargarFondo(QLabel *fondo)
{
    // The first file that loads wins, so Fondo.png hides Fondo.jpg. A missing or unreadable file
    // gives a null pixmap and the next extension is tried.
    for (const char *ext : { ".png", ".jpg", ".bmp" }) {
        const QPixmap p(CarpetaRecursos() + QStringLiteral("Fondo") + QLatin1String(ext));
        if (!p.isNull()) {
            fondo->setPixmap(p);
            return;
        }
    }
    fondo->setScaledContents(false);
    fondo->setText(kProducto);
    QFont f = fondo->font();
    // Four times the label's own size: 9 points become 36.
    f.setPointSizeF(f.pointSizeF() * 4);
    f.setBold(true);
    fondo->setFont(f);
    QPalette pal = fondo->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Mid));
    fondo->setPalette(pal);
}

} // namespace

TFrmPrincipal::TFrmPrincipal(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(kProducto);
    setMinimumSize(812, 585);
    QFont f(QStringLiteral("Tahoma"));
    // Only the font family changes; the size is the one the window already had.
    f.setPointSizeF(font().pointSizeF());
    setFont(f);

    // Actions and menus come first because later steps use them: crearPanelDerecho looks up
    // ActUsaDashboard by name, and crearBandeja gives dxBarPupMMin to the tray icon.
    crearAcciones();
    crearMenu();

    auto *centro = CrearControl<QWidget>(this, "PnlCentro");
    auto *fila = new QHBoxLayout(centro);
    fila->setContentsMargins(0, 0, 0, 0);
    auto *izquierda = new QWidget(centro);
    auto *colIzq = new QVBoxLayout(izquierda);
    ImgFondo = CrearControl<QLabel>(izquierda, "ImgFondo");
    ImgFondo->setScaledContents(true);
    ImgFondo->setAlignment(Qt::AlignCenter);
    // With both directions ignored, the picture's own size does not force a minimum on the window;
    // the picture is scaled to whatever room is left.
    ImgFondo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    cargarFondo(ImgFondo);
    colIzq->addWidget(ImgFondo, 1);
    auto *pie = new QHBoxLayout;
    ImgOwner = CrearControl<QLabel>(izquierda, "ImgOwner");
    JvLblVersion = CrearControl<QLabel>(izquierda, "JvLblVersion");
    pie->addWidget(ImgOwner);
    pie->addStretch(1);
    pie->addWidget(JvLblVersion);
    colIzq->addLayout(pie);
    fila->addWidget(izquierda, 1);

    crearPanelDerecho();
    fila->addWidget(PnlRight);
    setCentralWidget(centro);

    crearBarraEstado();
    crearBandeja();
    crearTemporizadores();
    // The size and place it takes when the user un-maximises it.
    resize(1024, 700);
    // Centres the window on the free area of the screen. On 1920 by 1040 the centres are (959,
    // 519) and (511, 349), so the corner goes to (448, 170). Without a primary screen the position
    // is left to the system.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
}

TFrmPrincipal::~TFrmPrincipal() = default;

void TFrmPrincipal::crearPanelDerecho()
{
    PnlRight = CrearControl<QWidget>(this, "PnlRight");
    PnlRight->setFixedWidth(220);
    auto *col = new QVBoxLayout(PnlRight);
    // Must precede the next line, which places dxNavBar in the column.
    crearNavegacion();
    col->addWidget(dxNavBar, 1);
    cxBtnLogOut
        = CrearControl<QPushButton>(PnlRight, "cxBtnLogOut", QStringLiteral("Cerrar Sesion"));
    cxButton1 = CrearControl<QPushButton>(PnlRight, "cxButton1", QStringLiteral("Dashboard"));
    cxBtnSalir = CrearControl<QPushButton>(PnlRight, "cxBtnSalir", QStringLiteral("&Salir"));
    // The event filter lets Escape and F12 act on the window while one of these buttons has the
    // focus.
    for (QPushButton *b : { cxBtnLogOut, cxButton1, cxBtnSalir }) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
        col->addWidget(b);
    }
    ConectarClics(this,
        { { cxBtnLogOut, &TFrmPrincipal::cxBtnLogOutClick },
            { cxBtnSalir, &TFrmPrincipal::cxBtnSalirClick } });
    // The button keeps no rule of its own. A click triggers the action, and each change of the
    // action copies its visibility and enabled state to the button, so applying the grants to the
    // action is enough.
    QAction *dashboard = Accion(QStringLiteral("ActUsaDashboard"));
    connect(cxButton1, &QPushButton::clicked, dashboard, &QAction::trigger);
    connect(dashboard, &QAction::changed, cxButton1, [this, dashboard] {
        cxButton1->setVisible(dashboard->isVisible());
        cxButton1->setEnabled(dashboard->isEnabled());
    });
}

// Panels are addressed by index: 0 holds the fixed text, 1 the user and 2 the server date. The
// count of four is repeated in TextoBarraEstado and has to change with it.
void TFrmPrincipal::crearBarraEstado()
{
    statusBar()->setObjectName(QStringLiteral("StBar"));
    const int anchos[4] = { 180, 150, 70, 50 };
    for (int i = 0; i < 4; ++i) {
        StBarPaneles[i] = new QLabel(statusBar());
        StBarPaneles[i]->setObjectName(QStringLiteral("StBarPanel%1").arg(i));
        StBarPaneles[i]->setMinimumWidth(anchos[i]);
        statusBar()->addWidget(StBarPaneles[i]);
    }
    StBarPaneles[0]->setText(kTextoBarra0);
}

// Without a system tray no icon is made, so the other methods test JvTrayIcon before using it and
// minimising stays an ordinary minimise. The icon is not shown here; changeEvent does that.
void TFrmPrincipal::crearBandeja()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    JvTrayIcon = CrearControl<QSystemTrayIcon>(this, "JvTrayIcon");
    JvTrayIcon->setToolTip(kProducto);
    JvTrayIcon->setContextMenu(dxBarPupMMin);
    connect(
        JvTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            // Trigger is a plain click. Asking for the context menu arrives as another reason and
            // must not restore the window.
            if (r == QSystemTrayIcon::Trigger)
                dxBarBtnRestaurarClick();
        });
}

// TmHalt is prepared but not started: TmChkVerUpdateTimer starts it when update mode is found on
// and the user is not the supervisor.
void TFrmPrincipal::crearTemporizadores()
{
    TmResfreshConnection = CrearTemporizador(QStringLiteral("TmResfreshConnection"));
    TmResfreshConnection->SetIntervalo(IntervaloRefrescoFecha);
    TmResfreshConnection->AlVencer = [this] { TmResfreshConnectionTimer(); };
    TmResfreshConnection->Iniciar();
    TmChkVerUpdate = CrearTemporizador(QStringLiteral("TmChkVerUpdate"));
    TmChkVerUpdate->SetIntervalo(IntervaloChkModoUpdate);
    TmChkVerUpdate->AlVencer = [this] { TmChkVerUpdateTimer(); };
    TmChkVerUpdate->Iniciar();
    TmHalt = CrearTemporizador(QStringLiteral("TmHalt"));
    TmHalt->SetIntervalo(IntervaloHalt);
    TmHalt->AlVencer = [this] { TmHaltTimer(); };
}

// ---- Look-ups ---------------------------------------------------------------------------------

QAction *TFrmPrincipal::Accion(const QString &nombre) const
{
    // Searches direct children only, by exact object name, and gives null when there is none. The
    // names written in this class must therefore match those the actions were created with.
    return findChild<QAction *>(nombre, Qt::FindDirectChildrenOnly);
}

// The prefix is the test: an action whose object name does not begin with Act is left out, and
// RenombrarVendedores would not reach it through this list.
QList<QAction *> TFrmPrincipal::Acciones() const
{
    QList<QAction *> r;
    for (QAction *a : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        if (a->objectName().startsWith(QLatin1String("Act")))
            r << a;
    return r;
}

QList<QMenu *> TFrmPrincipal::SubMenus() const
{
    return m_subMenus;
}

QString TFrmPrincipal::TextoBarraEstado(int panel) const
{
    // An index outside 0 to 3 gives an empty string instead of reading beyond the array.
    return panel >= 0 && panel < 4 ? StBarPaneles[panel]->text() : QString();
}

// Group and action must both match, so an action placed in two groups still gives the right
// button. The group is kept in the button's dynamic property "grupo".
QToolButton *TFrmPrincipal::ItemNavegacion(const QString &grupo, const QString &accion) const
{
    for (QToolButton *b : m_itemsNav)
        if (b->property("grupo").toString() == grupo && b->defaultAction()
            && b->defaultAction()->objectName() == accion)
            return b;
    return nullptr;
}

// ---- Setup ------------------------------------------------------------------------------------

bool TFrmPrincipal::Inicializar()
{
    // 1. Nobody but the supervisor works while the database is being updated.
    if (GetModoUpdate()) {
        // Stopped for the supervisor too: the mode has just been announced, and the next tick
        // would show the countdown box on top of that.
        TmChkVerUpdate->Detener();
        MsjInformacion(QStringLiteral("El sistema se encuentra en Modo Actualización."));
        if (!EsSupervisor()) {
            // Asking the program to end is not enough: the false result is what keeps
            // CrearFormPrincipal from showing the window.
            TerminarPrograma(0);
            return false;
        }
    }
    // 2.
    RefrescarTablasSistema();
    // Kept until the end of the method. CrearPrimerPuntoDeVenta asks whether its action is
    // enabled, and that answer is meaningful only after the grants have been applied.
    const bool hayPuntosDeVenta = InicializarRegistroPtosVta();
    if (DtMod)
        RefrescarQuery(DtMod->MyTSucursales);
    const bool supervisor = EsSupervisor();

    // 3, 4.
    const QString titulo = datoSucursal("TituloPantalla");
    // A blank title leaves the product's name alone; a title "Centro" is added after " - ".
    QString caption
        = titulo.trimmed().isEmpty() ? kProducto : kProducto + QStringLiteral(" - ") + titulo;
    // Ten characters cover yyyy-MM-dd and drop any time after it. An empty or unreadable value
    // gives an invalid date, and the caption goes without it.
    const QDate importacion
        = QDate::fromString(datoSucursal("FechaUltImportacionSQL").left(10), Qt::ISODate);
    if (supervisor && importacion.isValid())
        caption
            += QStringLiteral(" - Act. al :") + importacion.toString(QStringLiteral("dd/MM/yyyy"));
    setWindowTitle(caption);
    if (JvTrayIcon) {
        JvTrayIcon->setIcon(QApplication::windowIcon());
        JvTrayIcon->setToolTip(kProducto + QStringLiteral(" - ") + titulo);
    }
    // 5, 6.
    StBarPaneles[0]->setText(kTextoBarra0);
    StBarPaneles[1]->setText(UsuarioActual.Usuario);
    ponerFechaServidor();
    StBarPaneles[3]->clear();
    JvLblVersion->setText(QStringLiteral("Versión ") + GetVersionPrograma());
    // 7, 8.
    dxNavBar->setVisible(true);
    // Starts with all the sub-menus visible, because OcultarSubMenusVacios only hides and does not
    // bring one back.
    for (QMenu *m : std::as_const(m_subMenus))
        m->menuAction()->setVisible(true);
    // 9. The grants: every action hidden, then shown as the user may use it.
    AplicarPermisos(this);
    // Shown whatever the grants say: one leaves the program and the other brings the window back
    // from the tray.
    for (QAction *a : { dxBarBtnSalir, dxBarBtnRestaurar })
        a->setVisible(true);
    PrepararItemsMenu();
    // 10.
    dxBarLrgBtnArtsReemplazos->setVisible(datoSucursal("UsaReemplazosDeArticulos").toInt() != 0);
    // 15, 16 before the empty sub-menus are hidden, so that the supervisor keeps "Sistema".
    Accion(QStringLiteral("ActVariosDByTablas"))->setVisible(supervisor);
    // Coming after AplicarPermisos, the supervisor test has the last word over the grants for
    // these entries.
    dxBarBtnExecScriptSQL->setVisible(supervisor);
    dxBarBtnModoUpdate->setVisible(supervisor);
    // 21, 22 before the empty sub-menus are hidden, so that a menu holding only one of these
    // hidden sub-menus goes too. Their items are not catalogued actions.
    for (QAction *a : dxBarSubItemArtConVariantes->actions())
        a->setVisible(true);
    for (QAction *a : dxBarSubItemZelkor->actions())
        a->setVisible(true);
    const bool variantes
        = AccionHabilitada(Accion(QStringLiteral("ActUsaArticulosConVariantes"))) || supervisor;
    // The restriction sits on the sub-menu's own entry; its items were made visible above
    // regardless of the user. OcultarSubMenusVacios passes over an entry hidden here.
    dxBarSubItemArtConVariantes->menuAction()->setVisible(variantes);
    const bool zelkor = AccionHabilitada(Accion(QStringLiteral("ActUsaZelkor"))) || supervisor;
    dxBarSubItemZelkor->menuAction()->setVisible(zelkor);
    // 11.
    OcultarSubMenusVacios();
    // 12.
    HabilitarFacturaElectronica();
    // 13.
    AplicarPermisoSupervisor(Accion(QStringLiteral("ActArticulosGraficosCostoPorInsumos")));
    AplicarPermisoSupervisor(Accion(QStringLiteral("ActCompImpConCostos")));
    // 14.
    ServiciosPrincipal().CargarEventosCalendario(false);
    // 17.
    dxBarBtnModoUpdate->setText(GetModoUpdate() ? QStringLiteral("Desactivar Modo Update")
                                                : QStringLiteral("Activar Modo Update"));
    // 18.
    AplicarSkin();
    RenombrarVendedores();
    RenombrarFacturacionAgrupada();
    // 23.
    BackupFormulariosAuto(30);
    if (!hayPuntosDeVenta)
        CrearPrimerPuntoDeVenta();
    ServiciosPrincipal().AvisosAlIniciar();
    return true;
}

// Leaves the action alone when the grants have hidden it. A visible one is enabled only if there
// is an electronic point of sale, so this runs again after the first point of sale is created.
void TFrmPrincipal::HabilitarFacturaElectronica()
{
    QAction *wsfe = Accion(QStringLiteral("ActCompWSFE"));
    if (wsfe->isVisible())
        wsfe->setEnabled(TienePtosVtaElectronicos());
}

void TFrmPrincipal::CrearPrimerPuntoDeVenta()
{
    // Nothing can be invoiced without one: its form opens, as the menu item does, for a user who
    // may use it.
    QAction *puntosDeVenta = Accion(QStringLiteral("ActDatosPtosVta"));
    if (AccionHabilitada(puntosDeVenta)) {
        puntosDeVenta->trigger();
        // Asked again because the form may have been closed without creating anything. In that
        // case, or when the user may not open the form, the error below is shown.
        if (InicializarRegistroPtosVta()) {
            AbrirPtosVtasSistema();
            HabilitarFacturaElectronica();
            return;
        }
    }
    MsjError(QStringLiteral("No se encuentran Puntos de Ventas para inicializar: créelos en "
                            "Datos › Puntos de Venta."));
}

// The date is the server's, not this machine's. An invalid one empties the panel.
void TFrmPrincipal::ponerFechaServidor()
{
    const TDateTime ahora = GetFechaHoraServidor();
    const QDate fecha = FechaAQDate(ahora);
    StBarPaneles[2]->setText(
        fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

// Order in m_subMenus explains the repeated passes. Take a menu whose only entry is a sub-menu
// with all its actions hidden: if the outer menu is looked at first, it still seems full, the
// first pass hides the inner one, and the second pass hides the outer one.
void TFrmPrincipal::OcultarSubMenusVacios()
{
    // A pass hides the menus left empty by the previous one: 19 passes reach any depth we have.
    for (int pasada = 0; pasada < 19; ++pasada)
        for (QMenu *m : std::as_const(m_subMenus)) {
            if (!m->menuAction()->isVisible())
                continue;
            // Separators do not count, so a menu left with nothing but separators is treated as
            // empty.
            bool alguno = false;
            for (QAction *a : m->actions())
                if (a->isVisible() && !a->isSeparator()) {
                    alguno = true;
                    break;
                }
            if (!alguno)
                m->menuAction()->setVisible(false);
        }
}

// Without a connection the present look is kept. A failed query or a missing row gives an empty
// skin, which is applied like any other.
void TFrmPrincipal::AplicarSkin()
{
    if (!DtMod || !DtMod->MyConnection->isConnected())
        return;
    QSqlQuery q(DtMod->MyConnection->sqlDatabase());
    q.prepare(QStringLiteral("SELECT Skin FROM Entidades WHERE Id_Entidad = ?"));
    q.addBindValue(GetIdEntidad());
    const QString skin = q.exec() && q.next() ? q.value(0).toString() : QString();
    AplicarEstilo(skin);
    AplicarSkinFormulario(this, skin.isEmpty() ? QString() : skin);
}

// Puts the names configured for class V in place of Vendedor and Vendedores. Both names are
// needed; if either is empty, no text is touched.
void TFrmPrincipal::RenombrarVendedores()
{
    const QString singular = ServiciosPrincipal().NombreClaseEmpresa(QStringLiteral("V"));
    const QString plural = ServiciosPrincipal().NombrePluralClaseEmpresa(QStringLiteral("V"));
    if (singular.isEmpty() || plural.isEmpty())
        return;
    auto renombrar = [&](const QString &texto) {
        // The plural is tested first because it contains the singular. With "Agente" and
        // "Agentes", "Vendedores" becomes "Agentes"; testing the singular first would give
        // "Agentees".
        if (texto.contains(QLatin1String("Vendedores"), Qt::CaseInsensitive))
            return reemplazarSinCaso(
                reemplazarSinCaso(texto, QStringLiteral("&Vendedores"), QLatin1Char('&') + plural),
                QStringLiteral("Vendedores"), plural);
        if (texto.contains(QLatin1String("Vendedor"), Qt::CaseInsensitive))
            return reemplazarSinCaso(
                reemplazarSinCaso(texto, QStringLiteral("&Vendedor"), QLatin1Char('&') + singular),
                QStringLiteral("Vendedor"), singular);
        return texto;
    };
    for (QMenu *m : std::as_const(m_subMenus))
        m->setTitle(renombrar(m->title()));
    for (QAction *a : Acciones())
        a->setText(renombrar(a->text()));
    // These items are gone through separately, since Acciones returns only direct children whose
    // names begin with Act.
    for (QAction *a : std::as_const(m_itemsMenu))
        a->setText(renombrar(a->text()));
}

// The plural is the name plus "s": "Remito" gives "Remitos" and "Facturación de Remitos". With an
// empty name the three actions keep their texts.
void TFrmPrincipal::RenombrarFacturacionAgrupada()
{
    const QString nombre = ServiciosComprobantes().GetNombreComprobante(25);
    if (nombre.isEmpty())
        return;
    Accion(QStringLiteral("ActFactRemitos"))->setText(nombre + QLatin1Char('s'));
    Accion(QStringLiteral("ActFactAgrupadaRemitos"))
        ->setText(QStringLiteral("Facturación agrupada de ") + nombre + QLatin1Char('s'));
    Accion(QStringLiteral("ActFactFacturacionRemitos"))
        ->setText(QStringLiteral("Facturación de ") + nombre + QLatin1Char('s'));
}

// ---- Timers -----------------------------------------------------------------------------------

void TFrmPrincipal::TmResfreshConnectionTimer()
{
    // While disconnected, the last date stays on the panel.
    if (DtMod && DtMod->MyConnection->isConnected())
        ponerFechaServidor();
}

// The connection is tested before GetModoUpdate, so the mode is not asked for without one. On most
// ticks the mode is off and nothing happens.
void TFrmPrincipal::TmChkVerUpdateTimer()
{
    if (!DtMod || !DtMod->MyConnection->isConnected() || !GetModoUpdate())
        return;
    // Stopped at the first detection, so later ticks do not repeat the warning.
    TmChkVerUpdate->Detener();
    TmHalt->SetIntervalo(IntervaloHalt);
    // Started before the box opens, so the countdown to the end does not wait for the user's
    // answer. The supervisor sees the same box but no halt is started.
    if (!EsSupervisor())
        TmHalt->Iniciar();
    // The halt keeps running whether the box is closed early or left open.
    MsjCuentaRegresiva(QStringLiteral("El sistema entró en Modo Actualización y se cerrará en "
                                      "unos momentos."),
        60, MsjIconoInfo);
}

void TFrmPrincipal::TmHaltTimer()
{
    // Stopped first, so it cannot come due again while the program is being ended.
    TmHalt->Detener();
    // The supervisor is never ended by the update mode, even if a halt was armed before.
    if (EsSupervisor())
        return;
    TerminarPrograma(0);
}

// ---- Window events ----------------------------------------------------------------------------

void TFrmPrincipal::showEvent(QShowEvent *ev)
{
    QMainWindow::showEvent(ev);
    EsperarPresentacion();
    // Activated while the presentation still showed.
    abrirAgendaAlActivar();
}

// Called from showEvent and on activation. While the window is inactive or the presentation is
// visible, the flag stays set and a later call tries again. After that the flag is cleared before
// the remaining tests, so a user without the grant, or busy in another window at that moment, does
// not get the agenda on a later activation.
void TFrmPrincipal::abrirAgendaAlActivar()
{
    if (!m_agendaPendiente || !isActiveWindow()
        || (FrmPresentacion && FrmPresentacion->isVisible()))
        return;
    m_agendaPendiente = false;
    if (EsSupervisor() || !AccionHabilitada(Accion(QStringLiteral("ActUsaMedicosTurnos")))
        || OtraVentanaRetieneAlUsuario(this))
        return;
    // Opened once the activation is over; whatever came up meanwhile keeps the user instead.
    QTimer::singleShot(0, this, [this] {
        // Tested a second time because a dialog may have opened, or the window lost activation,
        // between the request and this call.
        if (isActiveWindow() && !OtraVentanaRetieneAlUsuario(this))
            ServiciosPrincipal().MostrarAgendaTurnos();
    });
}

void TFrmPrincipal::changeEvent(QEvent *ev)
{
    QMainWindow::changeEvent(ev);
    if (ev->type() == QEvent::ActivationChange && isActiveWindow())
        abrirAgendaAlActivar();
    if (ev->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // Remembers whether the window was maximised, for dxBarBtnRestaurarClick. Both the new and
        // the old state are looked at, as the maximised flag may appear in either.
        m_maximizadaAlMinimizar = (windowState() & Qt::WindowMaximized)
            || (static_cast<QWindowStateChangeEvent *>(ev)->oldState() & Qt::WindowMaximized);
        if (ServiciosPrincipal().FacturadorAbierto()) {
            // While an invoice is being written the window stays where the user can see it.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            return;
        }
        // The icon is shown before the window is hidden, since it is the user's way back. With no
        // icon the window stays minimised in the usual manner.
        if (JvTrayIcon) {
            JvTrayIcon->show();
            hide();
        }
    }
}

void TFrmPrincipal::dxBarBtnRestaurarClick()
{
    if (JvTrayIcon)
        JvTrayIcon->hide();
    // Both calls also show the window again after changeEvent has hidden it. The flag decides
    // whether it returns maximised or at its normal size.
    if (m_maximizadaAlMinimizar)
        showMaximized();
    else
        showNormal();
    activateWindow();
}

// crearPanelDerecho installs this on the side buttons. Escape and F12 go straight to
// keyPressEvent, and returning true stops the button from handling the same key as well.
bool TFrmPrincipal::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F12) {
            keyPressEvent(k);
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, ev);
}

void TFrmPrincipal::keyPressEvent(QKeyEvent *ev)
{
    if (ev->key() == Qt::Key_Escape) {
        // Goes through the normal close event instead of ending the program directly.
        close();
        return;
    }
    if (ev->key() == Qt::Key_F12) {
        ActUsaDashboardExecute();
        return;
    }
    QMainWindow::keyPressEvent(ev);
}

// F12 arrives here without passing through the QAction, whose disabled state would otherwise have
// blocked it, so the grant is checked in this method.
void TFrmPrincipal::ActUsaDashboardExecute()
{
    if (!AccionHabilitada(Accion(QStringLiteral("ActUsaDashboard"))))
        return;
    ServiciosPrincipal().MostrarDashboard();
}

// ---- Creation ---------------------------------------------------------------------------------

bool CrearFormPrincipal()
{
    DesactivarEnterComoTab();
    // A window from an earlier call is deleted before the new one exists, so two never stand side
    // by side.
    LiberarFormPrincipal();
    FrmPrincipal = new TFrmPrincipal;
    // Closing hides the window but does not delete it; LiberarFormPrincipal is what frees it.
    FrmPrincipal->setAttribute(Qt::WA_DeleteOnClose, false);
    // On false the window stays in FrmPrincipal, unshown, until LiberarFormPrincipal is called.
    if (!FrmPrincipal->Inicializar())
        return false;
    FrmPrincipal->show();
    return true;
}

// Does nothing when there is no window. The global is cleared before the delete, so code that runs
// during the destruction finds null there and not a half-destroyed window.
void LiberarFormPrincipal()
{
    if (!FrmPrincipal)
        return;
    TFrmPrincipal *w = FrmPrincipal;
    FrmPrincipal = nullptr;
    delete w;
}
