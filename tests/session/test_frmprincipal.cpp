// The main window offscreen: what its setup shows for each kind of user (the granted actions
// only, the supervisor's items, empty menus hidden, the navigation items following their
// actions), its status bar and caption, and the commands that end or replace the session.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"
#include "foundation/kzwindows.h"
#include "reports/tablero/frmdashboardppal.h"
#include "session/frmconexion.h"
#include "session/permisos.h"
#include "session/serviciosprincipal.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/reports/tablero_prueba.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/pantalla/frmpuntosdeventasabm.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The helpers read the grants with SQL straight from the database, so what a test expects does not
// depend on the window's own code. The order in a test matters: create the user, start the
// session, set the supervisor flag and only then open the window, because the set-up reads that
// state when it runs.
class FrmPrincipalTest : public PrincipalTest
{
protected:
    // Action names the user holds an active grant for.
    QSet<QString> concedidas(qint32 idUsuario)
    {
        // The grant and its catalogue entry must both be in state 20; either one in another state
        // leaves the action out. The set also collapses an action granted twice.
        QSet<QString> r;
        QSqlQuery q(db());
        // EXPECT rather than ASSERT, since a fatal assertion needs a void function. A failed query
        // yields an empty set, which the caller has to reject.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT C.ActionListName FROM UsuariosALists A JOIN "
                                          "kztables.ActionsLists C USING (Id_AList) WHERE "
                                          "A.Id_Usuario = %1 AND A.Estado = 20 AND C.Estado = 20")
                               .arg(idUsuario)));
        while (q.next())
            r.insert(q.value(0).toString());
        return r;
    }
    // Unlike concedidas there is no filter on Estado, so catalogue entries in any state count, and
    // the supervisor is expected to see those too.
    QSet<QString> catalogadas()
    {
        QSet<QString> r;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ActionListName FROM kztables.ActionsLists")));
        while (q.next())
            r.insert(q.value(0).toString());
        return r;
    }
    // A user without any grant becomes the current one.
    void usuarioSinPermisos(const QString &nombre)
    {
        // Both grant tables are emptied before the user is loaded, so that whatever rows creating
        // the user left behind cannot reach the current user.
        const qint32 id = crearUsuario(nombre, QStringLiteral("x"), 20);
        exec(QStringLiteral("DELETE FROM UsuariosALists WHERE Id_Usuario = %1").arg(id));
        exec(QStringLiteral("DELETE FROM UsuariosAListsEspeciales WHERE Id_Usuario = %1").arg(id));
        // A failure here returns from this helper only: the supervisor flag stays as it was and
        // the calling test goes on.
        ASSERT_TRUE(CargarUsuarioPorNombre(nombre, QString(), UsuarioActual));
        supervisor(false);
    }
    TFrmPrincipal *abrir()
    {
        // The script lives only while the window is built, so messages of the set-up do not count
        // in the scripts the tests create later. Its texts are printed if the creation fails.
        MsjGuion guion;
        EXPECT_TRUE(CrearFormPrincipal()) << t(guion.textos().join(u'|'));
        // The failed expectation above does not stop the test, so the caller checks this pointer
        // for null before using it.
        return FrmPrincipal;
    }
};

} // namespace

TEST_F(FrmPrincipalTest, ShowsOnlyTheActionsTheUserMayUse)
{
    const qint32 id = crearUsuario(QStringLiteral("vendedor"), QStringLiteral("v1"), 20);
    sesionDe(QStringLiteral("vendedor"));
    supervisor(false);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    const QSet<QString> permitidas = concedidas(id);
    // With no grants at all the loop below would expect every action hidden and would pass without
    // proving the granted ones.
    ASSERT_FALSE(permitidas.isEmpty());
    // These two are the supervisor's whatever the grants say; the tool too.
    const QSet<QString> deSupervisor { QStringLiteral("ActArticulosGraficosCostoPorInsumos"),
        QStringLiteral("ActCompImpConCostos"), QStringLiteral("ActVariosDByTablas") };
    int visibles = 0;
    for (QAction *a : w->Acciones()) {
        // A granted action shows unless it is one of the three names above: ActCompImpConCostos
        // stays hidden here even if the user holds a grant for it.
        const bool esperado
            = permitidas.contains(a->objectName()) && !deSupervisor.contains(a->objectName());
        EXPECT_EQ(a->isVisible(), esperado) << t(a->objectName());
        // The bool adds 0 or 1. The total guards against grant names that match no action, where
        // each comparison would be false against false.
        visibles += a->isVisible();
    }
    EXPECT_GT(visibles, 0);
    // Profile 20 is not allowed to change entity and branch.
    EXPECT_FALSE(w->Accion(QStringLiteral("ActDatosCambiarEntidadSucursal"))->isVisible());
    EXPECT_FALSE(w->dxBarBtnExecScriptSQL->isVisible());
    EXPECT_FALSE(w->dxBarBtnModoUpdate->isVisible());
    // A navigation item is shown exactly when its action is.
    for (const QString &grupo : { QStringLiteral("Ventas"), QStringLiteral("Varios") })
        for (QAction *a : w->Acciones())
            if (QToolButton *b = w->ItemNavegacion(grupo, a->objectName())) {
                // isVisibleTo asks whether the button would show if its parent did. isVisible
                // would also be false for a shown item whose group is closed or whose window is
                // hidden.
                EXPECT_EQ(b->isVisibleTo(b->parentWidget()), a->isVisible()) << t(a->objectName());
            }
    // Looked up by name because the loop above skips an action without a navigation item, so a
    // missing button would go unnoticed there.
    QToolButton *cambiar = w->ItemNavegacion(
        QStringLiteral("Varios"), QStringLiteral("ActDatosCambiarEntidadSucursal"));
    ASSERT_NE(cambiar, nullptr);
    EXPECT_FALSE(cambiar->isVisibleTo(cambiar->parentWidget()));
    QToolButton *pedido = w->ItemNavegacion(
        QStringLiteral("Ventas"), QStringLiteral("ActPedidosPedidoVentaExpress"));
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->text(), QStringLiteral("Pedido Express"));
}

TEST_F(FrmPrincipalTest, SupervisorSeesTheToolsAndAUserWithoutGrantsAnEmptyMenuBar)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    // The flag has to be set before the window opens, since the visibility of the items is settled
    // during its set-up.
    supervisor(true);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Accion(QStringLiteral("ActVariosDByTablas"))->isVisible());
    EXPECT_TRUE(w->dxBarBtnExecScriptSQL->isVisible());
    EXPECT_TRUE(w->dxBarBtnModoUpdate->isVisible());
    EXPECT_EQ(w->dxBarBtnModoUpdate->text(), QStringLiteral("Activar Modo Update"));
    EXPECT_TRUE(w->Accion(QStringLiteral("ActCompImpConCostos"))->isVisible());
    // A submenu is shown or hidden through its menuAction; isVisible on the QMenu itself only
    // tells whether it is popped up at the moment.
    EXPECT_TRUE(w->dxBarSubItemZelkor->menuAction()->isVisible());
    // Every catalogued action is the supervisor's.
    const QSet<QString> catalogo = catalogadas();
    // Actions without a catalogue row are passed over here; in the second half of the test, with
    // no grants, all of them must be hidden.
    for (QAction *a : w->Acciones())
        if (catalogo.contains(a->objectName())) {
            EXPECT_TRUE(a->isVisible()) << t(a->objectName());
        }

    // The same window set up again for a user without any grant: nothing of the supervisor's
    // session stays, and every menu, nested ones included, is hidden.
    usuarioSinPermisos(QStringLiteral("vacio"));
    MsjGuion guion;
    // Set up again on the existing window instead of a new one, because only that can reveal items
    // left visible from the supervisor's session.
    ASSERT_TRUE(w->Inicializar());
    for (QAction *a : w->Acciones())
        EXPECT_FALSE(a->isVisible()) << t(a->objectName());
    for (QMenu *m : w->SubMenus())
        EXPECT_FALSE(m->menuAction()->isVisible()) << t(m->objectName());
    EXPECT_EQ(w->TextoBarraEstado(1), QStringLiteral("vacio"));
}

TEST_F(FrmPrincipalTest, CaptionStatusBarAndVersionComeFromTheSession)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    // Day and month differ on purpose of the check: 2026-03-04 must come out as 04/03/2026 in the
    // caption, so swapping them would fail.
    exec("UPDATE Sucursales SET FechaUltImportacionSQL = '2026-03-04' WHERE Id_Sucursal = 1");
    sesionDe(QStringLiteral("ana"));
    struct Caso
    {
        bool supervisor;
        const char *titulo;
    };
    const Caso casos[] = {
        { false, "Corvanta - Casa Central" },
        { true, "Corvanta - Casa Central - Act. al :04/03/2026" },
    };
    // The same user and data are used in both rounds; only the supervisor flag changes, and with
    // it the import date at the end of the caption.
    for (const Caso &c : casos) {
        supervisor(c.supervisor);
        TFrmPrincipal *w = abrir();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(w->TextoBarraEstado(0), QStringLiteral("Brindlecast CloudServer"));
        EXPECT_EQ(w->TextoBarraEstado(1), QStringLiteral("ana"));
        // The expected date is asked of the server as well, so a workstation clock set to another
        // day does not matter.
        EXPECT_EQ(w->TextoBarraEstado(2),
            FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(w->TextoBarraEstado(3).isEmpty());
        EXPECT_EQ(w->JvLblVersion->text(), QStringLiteral("Versión ") + GetVersionPrograma());
        EXPECT_GE(w->minimumWidth(), 812);
        EXPECT_GE(w->minimumHeight(), 585);
        // The window is released so that the next round builds a new one with the other flag
        // instead of finding this one.
        LiberarFormPrincipal();
    }
}

TEST_F(FrmPrincipalTest, LeavingAsksUnlessTheMenuItemIsUsed)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    // The log may already hold closed sessions, so the test compares the growth of this count and
    // not its absolute value.
    const int finesAntes
        = valor("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Fin de sesion'").toInt();
    {
        // Each block has its own script, so the number of requests starts from zero for every way
        // of leaving.
        MsjGuion guion;
        guion.responderNo();
        // Esc on the main window goes through the exit question, and "No" must leave both the
        // window and the connection open.
        QTest::keyClick(w, Qt::Key_Escape);
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Desea salir del Sistema?."));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(DtMod->MyConnection->isConnected());
    }
    {
        MsjGuion guion;
        guion.responderSi();
        w->cxBtnSalir->click();
        EXPECT_EQ(guion.pedidos().size(), 1u);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(DtMod->MyConnection->isConnected());
    }
    // "&Salir" of the tray menu closes at once.
    sesionDe(QStringLiteral("ana"));
    // Leaving hid the window without destroying it, so w is still valid and can be shown again
    // once a new session has been started.
    w->show();
    MsjGuion guion;
    w->dxBarBtnSalir->trigger();
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(DtMod->MyConnection->isConnected());
    // Each way out closed the session in the user log.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Fin de sesion'").toInt(),
        finesAntes + 2);
}

TEST_F(FrmPrincipalTest, LogOutReplacesTheUserOrEndsTheSession)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    crearUsuario(QStringLiteral("beto"), QStringLiteral("b1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    {
        // "No" leaves everything as it was.
        MsjGuion guion;
        guion.responderNo();
        w->cxBtnLogOut->click();
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Desea cerrar la actual sesión de ana ?."));
        EXPECT_TRUE(w->isVisible());
    }
    {
        // Another user logs in: the same window is set up again for him.
        MsjGuion guion;
        guion.responderSi();
        // The conductor holds the user and password to type when the log-in dialog appears. It
        // must exist before the click, because the dialog is shown and answered while click() is
        // still running.
        ConductorConexion conductor({ { QStringLiteral("beto"), QStringLiteral("b1") } });
        w->cxBtnLogOut->click();
        EXPECT_EQ(conductor.Mostrados(), 1);
        EXPECT_TRUE(w->isVisible());
        // The global user and the status bar are checked apart: the first shows the log-in took
        // effect, the second that the window was set up again.
        EXPECT_EQ(UsuarioActual.Usuario, QStringLiteral("beto"));
        EXPECT_EQ(w->TextoBarraEstado(1), QStringLiteral("beto"));
        // The log-in of the new user passes once through the choice of entity and branch, which
        // this fixture counter records.
        EXPECT_EQ(m_elecciones, 1);
    }
    {
        // A wrong password ends the session, without the exit question.
        MsjGuion guion;
        guion.responderSi();
        // One refused pair is enough to end the session here, whereas the change of connection
        // tested further down shows the dialog three times before it gives up.
        ConductorConexion conductor({ { QStringLiteral("ana"), QStringLiteral("mal") } });
        w->cxBtnLogOut->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(DtMod->MyConnection->isConnected());
        EXPECT_FALSE(guion.textos().contains(QStringLiteral("Desea salir del Sistema?.")));
    }
}

// After "Cerrar Sesion" the log-in dialog gave up after its time and the program ended with
// nothing on screen: the user is told why, by a notice that closes by itself.
TEST_F(FrmPrincipalTest, ALogInLeftUnansweredSaysWhyTheProgramEnds)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    // The setter returns the former interval. The short one keeps the wait brief, and no conductor
    // is created, so the log-in dialog stays unanswered until it gives up.
    const int intervalo = FijarIntervaloCancelacionConexion(200);
    MsjGuion guion;
    guion.responderSi();
    w->cxBtnLogOut->click();
    // Put back before the first assertion, since an ASSERT that fails would leave the test and
    // keep the short interval for the ones that follow.
    FijarIntervaloCancelacionConexion(intervalo);
    EXPECT_FALSE(w->isVisible());
    // The two requests are the question about closing the session and the final notice; a third
    // would mean that the exit question had been asked as well.
    ASSERT_EQ(guion.pedidos().size(), 2u) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::CuentaRegresiva);
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral(
            "Se agotó el tiempo para conectarse sin que se iniciara sesión. El sistema se "
            "cerrará."));
    EXPECT_GT(guion.ultimo().segundos, 0);
}

// A start without points of sale only said so, and the main window opened at 1024x700: now the
// window opens maximised and the points-of-sale form opens to create the first one.
TEST_F(FrmPrincipalTest, AStartWithoutPointsOfSaleOpensTheirFormInAMaximisedWindow)
{
    // Moving every row out of state 20 is what makes the set-up find no points of sale.
    exec("UPDATE PuntosDeVentas SET Estado = 22");
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    int formularios = 0;
    // The handler is registered before the window is created because the form opens during that
    // creation. It creates a point of sale, saves it and accepts, and the counter shows how often
    // the form came up.
    dialogos::AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        ++formularios;
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        f->DBEdtDescripcion->setText(QStringLiteral("Mostrador"));
        QTest::mouseClick(f->BtnGrabar, Qt::LeftButton);
        QTest::mouseClick(f->BtnAceptar, Qt::LeftButton);
    });
    MsjGuion guion;
    // Created directly and not through abrir(), whose own script would take the messages this test
    // needs to see.
    ASSERT_TRUE(CrearFormPrincipal());
    TFrmPrincipal *w = FrmPrincipal;
    EXPECT_EQ(formularios, 1);
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
    EXPECT_TRUE(w->isMaximized());
    // The new one is the system's, ready to invoice with.
    EXPECT_TRUE(
        DtMod->MyQPtosVtasSis->locate(QStringLiteral("Descripcion"), QStringLiteral("Mostrador")));
    // The old rows were all moved to state 22, so the join on state 20 can only find numbering
    // that belongs to the new point of sale.
    EXPECT_GT(valor("SELECT COUNT(*) FROM NumeradoresComprobantes N JOIN PuntosDeVentas P "
                    "USING (Id_PtoVta) WHERE P.Estado = 20")
                  .toInt(),
        0);

    // A user who may not open the form is told where the points of sale are created.
    exec("UPDATE PuntosDeVentas SET Estado = 22");
    usuarioSinPermisos(QStringLiteral("vacio"));
    MsjGuion otro;
    // The new row has been put out of use too, so the set-up again finds none. The count staying
    // at 1 and the single message show that this user gets the notice in place of the form.
    ASSERT_TRUE(w->Inicializar());
    EXPECT_EQ(formularios, 1);
    EXPECT_EQ(otro.textos(),
        QStringList {
            QStringLiteral("No se encuentran Puntos de Ventas para inicializar: créelos en "
                           "Datos › Puntos de Venta.") });
}

TEST_F(FrmPrincipalTest, ChangeOfConnectionNeverKeepsAnUncheckedUser)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    // Kept to prove that after three refusals the connection is back on the same database.
    const QString base = DtMod->MyConnection->database();
    {
        // Cancelled: the session stays as it was.
        MsjGuion guion;
        // The third value makes the conductor cancel the dialog instead of typing a user.
        ConductorConexion conductor({ { {}, {}, true } });
        w->Accion(QStringLiteral("ActVariosCambiarConexion"))->trigger();
        EXPECT_EQ(conductor.Mostrados(), 1);
        EXPECT_TRUE(DtMod->MyConnection->isConnected());
        EXPECT_EQ(UsuarioActual.Usuario, QStringLiteral("ana"));
    }
    {
        // Three refused users: back to ana, the remembered entity and branch kept.
        MsjGuion guion;
        // Two wrong passwords for a known user and then a user this test never creates: both kinds
        // of refusal count towards the three attempts.
        ConductorConexion conductor({ { QStringLiteral("ana"), QStringLiteral("x") },
            { QStringLiteral("ana"), QStringLiteral("y") },
            { QStringLiteral("zoe"), QStringLiteral("z") } });
        w->Accion(QStringLiteral("ActVariosCambiarConexion"))->trigger();
        EXPECT_EQ(conductor.Mostrados(), 3);
        EXPECT_TRUE(DtMod->MyConnection->isConnected());
        EXPECT_EQ(DtMod->MyConnection->database(), base);
        EXPECT_EQ(UsuarioActual.Usuario, QStringLiteral("ana"));
        // Entity 5 and branch 1 are those of the session before the change, so going back restores
        // them without asking for a choice.
        EXPECT_EQ(GetIdEntidad(), 5);
        EXPECT_EQ(GetIdSucursal(), 1);
        EXPECT_TRUE(w->isVisible());
    }
    {
        // Remembered ids missing from the database lead to the choice.
        exec("UPDATE Sucursales SET Estado = 20 WHERE Id_Sucursal = 2");
        // The branch has to be current before its row is deleted. That way the session remembers
        // id 2 while the database no longer has it.
        ASSERT_TRUE(PosicionarSucursal(2));
        exec("DELETE FROM Sucursales WHERE Id_Sucursal = 2");
        // Compared with the count before the change, so that choices made earlier in the test do
        // not matter.
        const int antes = m_elecciones;
        MsjGuion guion;
        // A right password this time, so the log-in succeeds and the flow gets as far as looking
        // for the remembered branch.
        ConductorConexion conductor({ { QStringLiteral("ana"), QStringLiteral("a1") } });
        w->Accion(QStringLiteral("ActVariosCambiarConexion"))->trigger();
        EXPECT_EQ(m_elecciones, antes + 1);
        // The missing branch 2 is replaced by the one chosen, branch 1.
        EXPECT_EQ(GetIdSucursal(), 1);
    }
}

TEST_F(FrmPrincipalTest, SupervisorItemsRefuseOthersEvenWhenReached)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    supervisor(false);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    MsjGuion guion;
    // trigger() reaches the handler although the item is not shown, so hiding it is not enough:
    // the handler itself has to check for the supervisor.
    w->dxBarBtnModoUpdate->trigger();
    w->dxBarBtnExecScriptSQL->trigger();
    EXPECT_EQ(guion.pedidos().size(), 2u);
    for (const MsjPedido &p : guion.pedidos())
        EXPECT_EQ(p.tipo, MsjTipo::Error);
    // The error alone would not prove much; the mode must also have stayed off.
    EXPECT_FALSE(GetModoUpdate());
}

TEST_F(FrmPrincipalTest, RemoteAssistanceRunsTheConfiguredProgramWithoutAShell)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    {
        MsjGuion guion;
        // With no program configured the command must not fail silently: the message names the
        // setting that has to be filled in.
        w->ActAsistenciaVNCExecute();
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("AsistenciaRemota")));
    }
    // The arguments reach the program as they are: a ";" starts no second command.
    const QString marca = m_dir.filePath(QStringLiteral("marca"));
    EscribirIniString(
        IniSeccion, QStringLiteral("AsistenciaRemota"), QStringLiteral("/usr/bin/touch"));
    // touch creates one file for each argument, which makes the arguments visible on disk. The
    // space separates the two; a shell would have ended the command at the ";" and no file named
    // ";rm" would appear.
    EscribirIniString(IniSeccion, QStringLiteral("AsistenciaRemotaArgumentos"),
        marca + QLatin1Char(' ') + m_dir.filePath(QStringLiteral(";rm")));
    MsjGuion guion;
    w->ActAsistenciaVNCExecute();
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
    EXPECT_TRUE(QFile::exists(marca));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral(";rm"))));
}

TEST_F(FrmPrincipalTest, DashboardKeyAndMinimiseFollowTheSession)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    int dashboards = 0;
    bool facturando = true;
    // The hooks put a counter in place of the dashboard and let the test decide whether an invoice
    // is open. The variables they capture are declared first, so they outlive the hooks.
    platform::ScopedHook dashboard(ServiciosPrincipal().MostrarDashboard, [&] { ++dashboards; });
    platform::ScopedHook facturador(
        ServiciosPrincipal().FacturadorAbierto, [&] { return facturando; });

    // F12 only when the action is available to the user.
    QAction *accion = w->Accion(QStringLiteral("ActUsaDashboard"));
    // Each round presses F12 twice, once on the window and once on a child button, since the key
    // must work wherever the focus is. The round with the action off adds 0 and the other adds 2.
    for (const bool disponible : { false, true }) {
        accion->setVisible(disponible);
        accion->setEnabled(disponible);
        QTest::keyClick(w, Qt::Key_F12);
        QTest::keyClick(w->cxBtnLogOut, Qt::Key_F12);
    }
    EXPECT_EQ(dashboards, 2);

    // While an invoice is being written the window does not minimise.
    w->showMinimized();
    // The change of window state is handled through events, so they are processed before the state
    // is read.
    QApplication::processEvents();
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
    facturando = false;
    w->showMinimized();
    QApplication::processEvents();
    // Either result counts as minimised: the window state itself, or a window that hides instead.
    EXPECT_TRUE((w->windowState() & Qt::WindowMinimized) || !w->isVisible());
}

// F12 on the main window runs the dashboard the program registers at start-up: for an entity
// without settings the row is made and its form shown first; Esc on the page ends it.
TEST_F(FrmPrincipalTest, F12MakesTheSettingsThenShowsTheDashboardUntilEsc)
{
    const qint32 id = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    // The grant is inserted only if the user does not have it yet, so the row is never doubled
    // whatever rights came with the new user.
    exec(QStringLiteral("INSERT INTO UsuariosALists (Id_Usuario, Usuario, Id_AList, "
                        "ActionListName) SELECT %1, 'ana', Id_AList, ActionListName FROM "
                        "kztables.ActionsLists WHERE ActionListName = 'ActUsaDashboard' AND NOT "
                        "EXISTS (SELECT 1 FROM UsuariosALists WHERE Id_Usuario = %1 AND "
                        "ActionListName = 'ActUsaDashboard')")
             .arg(id));
    // These balances give the figures checked below: 500 owed to the entity is the amount to
    // collect, and 500 - 120 = 380 is the positive result.
    exec("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) VALUES "
         "(101, 5, 'C', 'P', 500, 20), (102, 5, 'P', 'P', -120, 20)");
    sesionDe(QStringLiteral("ana"));
    supervisor(false);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(AccionHabilitada(w->Accion(QStringLiteral("ActUsaDashboard"))));
    // The settings form comes up only while there is no row, so the table must be empty at the
    // start.
    ASSERT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DashboardConfig")).toInt(), 0);

    MsjGuion guion;
    guion.responderSi(); // "Guardar las modificaciones ?"
    GuionTablero paginas;
    // Steps are chosen by the class name of the window that appears. Unticking the cash box and
    // leaving with Esc raises the question to save, which the script answers with yes.
    paginas.cuandoSeMuestre("TFrmDashboardConfig", [](QWidget *f) {
        f->findChild<QCheckBox *>(QStringLiteral("ChkActCaja"))->setChecked(false);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QString cobrar, resultado;
    // Starts as true so that the check below fails if the page never appears and this is never
    // assigned.
    bool conCaja = true;
    // The values are copied out while the page is open, because Esc ends it and its bars cannot be
    // relied on afterwards.
    paginas.cuandoSeMuestre("TFrmDashboardPpal", [&](QWidget *p) {
        auto *ppal = static_cast<TFrmDashboardPpal *>(p);
        if (QBarSet *b = ppal->Barra(QStringLiteral("VTActFSaldosAlDebe")))
            cobrar = b->label();
        conCaja = ppal->Barra(QStringLiteral("VTActFCajaEft")) != nullptr;
        resultado = ppal->ChartResultado->chart()->title();
        QTest::keyClick(p, Qt::Key_Escape);
    });
    // All steps must be registered by now, as the key pressed in here opens the windows they wait
    // for.
    paginas.correr([w] { QTest::keyClick(w, Qt::Key_F12); });

    EXPECT_TRUE(paginas.Terminado());
    // The list gives the order as well: first the settings, then the dashboard.
    EXPECT_EQ(paginas.vistas,
        QStringList(
            { QStringLiteral("TFrmDashboardConfig"), QStringLiteral("TFrmDashboardPpal") }));
    EXPECT_EQ(cobrar, QStringLiteral("Saldos a Cobrar : 500,00"));
    EXPECT_FALSE(conCaja);
    EXPECT_EQ(resultado, QStringLiteral("RESULTADO POSITIVO : 380,00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DashboardConfig")).toInt(), 1);
    // The box unticked in the form was stored as 0, which is also why the page had no cash bar.
    EXPECT_EQ(valor(QStringLiteral("SELECT ActivosCajaEft FROM DashboardConfig")).toInt(), 0);
    for (QWidget *t : QApplication::topLevelWidgets())
        EXPECT_FALSE(t->isVisible()
            && QLatin1String(t->metaObject()->className())
                   .startsWith(QLatin1String("TFrmDashboard")))
            << t->metaObject()->className();
    EXPECT_EQ(guion.sinGuion(), 0) << t(guion.textos().join(u'|'));
}

// Without the action F12 opens nothing and makes no settings row.
TEST_F(FrmPrincipalTest, F12WithoutTheDashboardActionDoesNothing)
{
    const qint32 id = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    exec(QStringLiteral("DELETE FROM UsuariosALists WHERE Id_Usuario = %1 AND ActionListName = "
                        "'ActUsaDashboard'")
             .arg(id));
    // The action can be granted through either table, so it is removed from both, and before the
    // session starts.
    exec(QStringLiteral("DELETE FROM UsuariosAListsEspeciales WHERE Id_Usuario = %1 AND "
                        "ActionListEspName = 'ActUsaDashboard'")
             .arg(id));
    sesionDe(QStringLiteral("ana"));
    supervisor(false);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(AccionHabilitada(w->Accion(QStringLiteral("ActUsaDashboard"))));

    MsjGuion guion;
    GuionTablero paginas;
    // Neither window is expected. The steps only close one that opens by mistake, so the test
    // fails on the list of windows seen instead of waiting on an open one.
    paginas.cuandoSeMuestre("TFrmDashboardConfig", [](QWidget *f) { f->close(); });
    paginas.cuandoSeMuestre("TFrmDashboardPpal", [](QWidget *p) { p->close(); });
    paginas.correr([w] {
        QTest::keyClick(w, Qt::Key_F12);
        QTest::keyClick(w->cxBtnLogOut, Qt::Key_F12);
    });
    EXPECT_TRUE(paginas.vistas.isEmpty());
    // Opening nothing is not enough: the key must not have created the settings row either.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DashboardConfig")).toInt(), 0);
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
}

TEST_F(FrmPrincipalTest, EditedBranchSetsTheWindowUpAgainOnlyWhenAccepted)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    // Captured by reference in the hook below, so changing it between the two triggers changes
    // what the form answers.
    QMessageBox::StandardButton resultado = QMessageBox::Cancel;
    platform::ScopedHook sucursales(
        ServiciosEntidades().MostrarDatosSucursales, [&](qint32 &idSucursal, qint64 idEntidad) {
            EXPECT_EQ(idSucursal, 1);
            EXPECT_EQ(idEntidad, 5);
            // The title is changed in the database in both rounds, whatever the answer, so the
            // caption tells whether the window was set up again.
            exec("UPDATE Sucursales SET TituloPantalla = 'Renovada' WHERE Id_Sucursal = 1");
            return resultado;
        });
    MsjGuion guion;
    w->Accion(QStringLiteral("ActDatosSucursales"))->trigger();
    // The database already says Renovada, but after Cancel the window keeps the caption it had.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvanta - Casa Central"));
    resultado = QMessageBox::Ok;
    w->Accion(QStringLiteral("ActDatosSucursales"))->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvanta - Renovada"));
}

TEST_F(FrmPrincipalTest, WorkstationSettingsAreExportedToTheChosenFile)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("jefe"));
    supervisor(true);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("puesto.reg"));
    MsjGuion guion;
    // The answers are used in order: the first belongs to the cancelled export and the second to
    // the one that writes the file.
    guion.elegirArchivo(QString()).elegirArchivo(archivo);
    QAction *exportar = w->Accion(QStringLiteral("ActTAdminExportaConfigPuesto"));
    // Enabled by hand because trigger() does nothing on a disabled action, whatever the set-up
    // decided about this one.
    exportar->setEnabled(true);
    exportar->trigger(); // cancelled: nothing written
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    exportar->trigger();
    // One file dialog for each trigger and nothing else, so neither the cancelled nor the finished
    // export shows a further message.
    ASSERT_EQ(guion.pedidos().size(), 2u);
    const MsjPedido &p = guion.ultimo();
    EXPECT_EQ(p.tipo, MsjTipo::GuardarArchivo);
    // The proposal joins computer and user name, as in PC_user.reg; the file is still written
    // under the name chosen in the dialog.
    EXPECT_EQ(p.propuesto, GetNombreComputadora() + u'_' + GetNombreUsuarioWindows() + ".reg");
    EXPECT_EQ(p.sufijo, QStringLiteral("reg"));
    EXPECT_TRUE(QFileInfo::exists(archivo));
}
