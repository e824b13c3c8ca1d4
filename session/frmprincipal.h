#pragma once
// The main window: one action per command (named as the permission catalogues name them), the
// menu bar and the navigation panel that show them, the status bar, the tray icon and the three
// timers (server date, update-mode check, halt). Its setup Inicializar runs after every log-in,
// change of connection, of user or of entity and branch, so nothing of an earlier session stays.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QToolBox;
class QToolButton;
class TTemporizador;

class TFrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget *parent = nullptr);
    ~TFrmPrincipal() override;

    // The intervals of the timers, in ms.
    static constexpr int IntervaloRefrescoFecha = 900000;
    static constexpr int IntervaloChkModoUpdate = 5000;
    static constexpr int IntervaloHalt = 60000;

    QLabel *ImgFondo;
    // Control kinds in the cx/Jv/dx names: Btn buttons, dxBar commands, dxBarSub/Pup menus,
    // dxNavBar side bar, Lbl labels.
    QLabel *JvLblVersion;
    QLabel *ImgOwner;
    QWidget *PnlRight;
    QToolBox *dxNavBar;
    QPushButton *cxBtnLogOut;
    QPushButton *cxButton1; // dashboard
    QPushButton *cxBtnSalir;
    QLabel *StBarPaneles[4];
    QSystemTrayIcon *JvTrayIcon = nullptr; // only where the desktop has a tray
    QMenu *dxBarPupMMin;

    // Bar items that are not actions of the catalogues.
    QAction *dxBarBtnExecScriptSQL;
    QAction *dxBarBtnModoUpdate;
    QAction *dxBarLrgBtnArtsReemplazos;
    QAction *dxBarBtnSalir;
    QAction *dxBarBtnRestaurar;
    QMenu *dxBarSubItemArtConVariantes;
    QMenu *dxBarSubItemZelkor;

    std::unique_ptr<TTemporizador> TmResfreshConnection;
    std::unique_ptr<TTemporizador> TmChkVerUpdate;
    std::unique_ptr<TTemporizador> TmHalt;

    // The action of that name (null when the window has none).
    QAction *Accion(const QString &nombre) const;
    // Every action of the catalogues that the window owns (named "Act...").
    QList<QAction *> Acciones() const;
    // The sub-menus of the menu bar, top level first.
    QList<QMenu *> SubMenus() const;
    // Text of a status bar panel (0..3).
    QString TextoBarraEstado(int panel) const;
    // The navigation item of an action in a group (null when none).
    QToolButton *ItemNavegacion(const QString &grupo, const QString &accion) const;
    // The sub-menu of that object name (null when none).
    QMenu *SubMenu(const QString &nombre) const;
    // The menu items that are not actions of the catalogues: the bar items with their own
    // command and the other places of actions shown twice.
    QList<QAction *> ItemsMenu() const;

    // Runs the command of an action or bar item of the menu: the routine registered for it,
    // else the session's own, else the notice that it is not available yet.
    void EjecutarComando(const QString &nombre);
    // Captions back to the menu table's, and the bar items shown and enabled with their actions.
    // Part of the setup, right after the grants are applied.
    void PrepararItemsMenu();

    // The setup; false when the session cannot go on (update mode for a non-supervisor: the
    // program has been told to end).
    bool Inicializar();
    void AplicarSkin();
    void RenombrarVendedores();
    void RenombrarFacturacionAgrupada();
    void OcultarSubMenusVacios();

    // Timer ticks.
    void TmResfreshConnectionTimer();
    void TmChkVerUpdateTimer();
    void TmHaltTimer();

    // Session-changing commands.
    void cxBtnLogOutClick();
    void ActVariosCambiarConexionExecute();
    void ActDatosCambiarEntidadSucursalExecute();
    void ActDatosEntidadesExecute();
    void ActDatosSucursalesExecute();
    void ActTAdminExportaConfigPuestoExecute();
    void cxBtnSalirClick();
    void dxBarBtnSalirClick();
    void dxBarBtnRestaurarClick();
    void dxBarBtnModoUpdateClick();
    void dxBarBtnExecScriptSQLClick();
    void ActAsistenciaVNCExecute();
    void ActUsaDashboardExecute();

    // Closes the window without the exit question (after the connection was closed).
    void CerrarSinPreguntar();

protected:
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void changeEvent(QEvent *ev) override;
    void showEvent(QShowEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void crearAcciones();
    void crearMenu();
    void crearNavegacion();
    void crearPanelDerecho();
    void crearBarraEstado();
    void crearTemporizadores();
    void crearBandeja();
    void sincronizarItemMenu(QAction *item);
    void sincronizarItem(QToolButton *b);
    void ponerFechaServidor();
    // "Factura Electrónica" only with an electronic point of sale.
    void HabilitarFacturaElectronica();
    // A start without points of sale opens their form (or says where to create them).
    void CrearPrimerPuntoDeVenta();
    void TerminarSesion();
    void detenerTemporizadores();
    // The appointments agenda at the session's first activation (see m_agendaPendiente).
    void abrirAgendaAlActivar();

    bool m_preguntarAlCerrar = true;
    // Restoring from the tray brings the window back as it was before it was minimised.
    bool m_maximizadaAlMinimizar = true;
    // A log-in owes the user one agenda, at the window's first activation; every form that closes
    // activates the window again and must not bring it back.
    bool m_agendaPendiente = true;
    QList<QMenu *> m_subMenus;
    QList<QAction *> m_itemsMenu;
    QHash<QString, void (*)(TFrmPrincipal &)> m_comandos;
    QList<QToolButton *> m_itemsNav;
};

// The window of this run; null outside CrearFormPrincipal .. LiberarFormPrincipal.
extern QPointer<TFrmPrincipal> FrmPrincipal;

// Switches Enter-as-Tab off, creates the window into FrmPrincipal, runs Inicializar and shows it.
// False when Inicializar refused the session.
bool CrearFormPrincipal();
void LiberarFormPrincipal();

// The remote-assistance program: the ini value "AsistenciaRemota" of the main section (a program
// path, run without a shell, its arguments in "AsistenciaRemotaArgumentos" separated by blanks).
QString ProgramaAsistenciaRemota();
