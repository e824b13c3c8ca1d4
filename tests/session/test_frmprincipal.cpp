// The main window offscreen: what its setup shows for each kind of user (the granted actions
// only, the supervisor's items, empty menus hidden, the navigation items following their
// actions), its status bar and caption, and the commands that end or replace the session.

#include "foundation/dtmodescalares.h"
#include "foundation/kzfechas.h"
#include "foundation/kzwindows.h"
#include "session/permisos.h"
#include "session/serviciosprincipal.h"
#include "tests/session/principal_prueba.h"

#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class FrmPrincipalTest : public PrincipalTest
{
protected:
    // Action names the user holds an active grant for.
    QSet<QString> concedidas(qint32 idUsuario)
    {
        QSet<QString> r;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT C.ActionListName FROM UsuariosALists A JOIN "
                                          "kztables.ActionsLists C USING (Id_AList) WHERE "
                                          "A.Id_Usuario = %1 AND A.Estado = 20 AND C.Estado = 20")
                               .arg(idUsuario)));
        while (q.next())
            r.insert(q.value(0).toString());
        return r;
    }
    QSet<QString> catalogadas()
    {
        QSet<QString> r;
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ActionListName FROM kztables.ActionsLists")));
        while (q.next())
            r.insert(q.value(0).toString());
        return r;
    }
    TFrmPrincipal *abrir()
    {
        MsjGuion guion;
        EXPECT_TRUE(CrearFormPrincipal()) << t(guion.textos().join(u'|'));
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
    ASSERT_FALSE(permitidas.isEmpty());
    // These two are the supervisor's whatever the grants say; the tool too.
    const QSet<QString> deSupervisor { QStringLiteral("ActArticulosGraficosCostoPorInsumos"),
        QStringLiteral("ActCompImpConCostos"), QStringLiteral("ActVariosDByTablas") };
    int visibles = 0;
    for (QAction *a : w->Acciones()) {
        const bool esperado
            = permitidas.contains(a->objectName()) && !deSupervisor.contains(a->objectName());
        EXPECT_EQ(a->isVisible(), esperado) << t(a->objectName());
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
            if (QToolButton *b = w->ItemNavegacion(grupo, a->objectName()))
                EXPECT_EQ(b->isVisibleTo(b->parentWidget()), a->isVisible()) << t(a->objectName());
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
    supervisor(true);
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Accion(QStringLiteral("ActVariosDByTablas"))->isVisible());
    EXPECT_TRUE(w->dxBarBtnExecScriptSQL->isVisible());
    EXPECT_TRUE(w->dxBarBtnModoUpdate->isVisible());
    EXPECT_EQ(w->dxBarBtnModoUpdate->text(), QStringLiteral("Activar Modo Update"));
    EXPECT_TRUE(w->Accion(QStringLiteral("ActCompImpConCostos"))->isVisible());
    EXPECT_TRUE(w->dxBarSubItemZelkor->menuAction()->isVisible());
    // Every catalogued action is the supervisor's.
    const QSet<QString> catalogo = catalogadas();
    for (QAction *a : w->Acciones())
        if (catalogo.contains(a->objectName()))
            EXPECT_TRUE(a->isVisible()) << t(a->objectName());

    // The same window set up again for a user without any grant: nothing of the supervisor's
    // session stays, and every menu, nested ones included, is hidden.
    const qint32 vacio = crearUsuario(QStringLiteral("vacio"), QStringLiteral("x"), 20);
    exec(QStringLiteral("DELETE FROM UsuariosALists WHERE Id_Usuario = %1").arg(vacio));
    exec(QStringLiteral("DELETE FROM UsuariosAListsEspeciales WHERE Id_Usuario = %1").arg(vacio));
    ASSERT_TRUE(CargarUsuarioPorNombre(QStringLiteral("vacio"), QString(), UsuarioActual));
    supervisor(false);
    MsjGuion guion;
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
    for (const Caso &c : casos) {
        supervisor(c.supervisor);
        TFrmPrincipal *w = abrir();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(w->TextoBarraEstado(0), QStringLiteral("Brindlecast CloudServer"));
        EXPECT_EQ(w->TextoBarraEstado(1), QStringLiteral("ana"));
        EXPECT_EQ(w->TextoBarraEstado(2),
            FechaAQDate(GetFechaHoraServidor()).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(w->TextoBarraEstado(3).isEmpty());
        EXPECT_EQ(w->JvLblVersion->text(), QStringLiteral("Versión ") + GetVersionPrograma());
        EXPECT_GE(w->minimumWidth(), 812);
        EXPECT_GE(w->minimumHeight(), 585);
        LiberarFormPrincipal();
    }
}

TEST_F(FrmPrincipalTest, LeavingAsksUnlessTheMenuItemIsUsed)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    const int finesAntes
        = valor("SELECT COUNT(*) FROM UsuariosLog WHERE Accion = 'Fin de sesion'").toInt();
    {
        MsjGuion guion;
        guion.responderNo();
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
        ConductorConexion conductor({ { QStringLiteral("beto"), QStringLiteral("b1") } });
        w->cxBtnLogOut->click();
        EXPECT_EQ(conductor.Mostrados(), 1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(UsuarioActual.Usuario, QStringLiteral("beto"));
        EXPECT_EQ(w->TextoBarraEstado(1), QStringLiteral("beto"));
        EXPECT_EQ(m_elecciones, 1);
    }
    {
        // A wrong password ends the session, without the exit question.
        MsjGuion guion;
        guion.responderSi();
        ConductorConexion conductor({ { QStringLiteral("ana"), QStringLiteral("mal") } });
        w->cxBtnLogOut->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(DtMod->MyConnection->isConnected());
        EXPECT_FALSE(guion.textos().contains(QStringLiteral("Desea salir del Sistema?.")));
    }
}

TEST_F(FrmPrincipalTest, ChangeOfConnectionNeverKeepsAnUncheckedUser)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    const QString base = DtMod->MyConnection->database();
    {
        // Cancelled: the session stays as it was.
        MsjGuion guion;
        ConductorConexion conductor({ { {}, {}, true } });
        w->Accion(QStringLiteral("ActVariosCambiarConexion"))->trigger();
        EXPECT_EQ(conductor.Mostrados(), 1);
        EXPECT_TRUE(DtMod->MyConnection->isConnected());
        EXPECT_EQ(UsuarioActual.Usuario, QStringLiteral("ana"));
    }
    {
        // Three refused users: back to ana, the remembered entity and branch kept.
        MsjGuion guion;
        ConductorConexion conductor({ { QStringLiteral("ana"), QStringLiteral("x") },
            { QStringLiteral("ana"), QStringLiteral("y") },
            { QStringLiteral("zoe"), QStringLiteral("z") } });
        w->Accion(QStringLiteral("ActVariosCambiarConexion"))->trigger();
        EXPECT_EQ(conductor.Mostrados(), 3);
        EXPECT_TRUE(DtMod->MyConnection->isConnected());
        EXPECT_EQ(DtMod->MyConnection->database(), base);
        EXPECT_EQ(UsuarioActual.Usuario, QStringLiteral("ana"));
        EXPECT_EQ(GetIdEntidad(), 5);
        EXPECT_EQ(GetIdSucursal(), 1);
        EXPECT_TRUE(w->isVisible());
    }
    {
        // Remembered ids missing from the database lead to the choice.
        exec("UPDATE Sucursales SET Estado = 20 WHERE Id_Sucursal = 2");
        ASSERT_TRUE(PosicionarSucursal(2));
        exec("DELETE FROM Sucursales WHERE Id_Sucursal = 2");
        const int antes = m_elecciones;
        MsjGuion guion;
        ConductorConexion conductor({ { QStringLiteral("ana"), QStringLiteral("a1") } });
        w->Accion(QStringLiteral("ActVariosCambiarConexion"))->trigger();
        EXPECT_EQ(m_elecciones, antes + 1);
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
    w->dxBarBtnModoUpdate->trigger();
    w->dxBarBtnExecScriptSQL->trigger();
    EXPECT_EQ(guion.pedidos().size(), 2u);
    for (const MsjPedido &p : guion.pedidos())
        EXPECT_EQ(p.tipo, MsjTipo::Error);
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
        w->ActAsistenciaVNCExecute();
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("AsistenciaRemota")));
    }
    // The arguments reach the program as they are: a ";" starts no second command.
    const QString marca = m_dir.filePath(QStringLiteral("marca"));
    EscribirIniString(
        IniSeccion, QStringLiteral("AsistenciaRemota"), QStringLiteral("/usr/bin/touch"));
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
    TServiciosPrincipal s;
    s.MostrarDashboard = [&] { ++dashboards; };
    s.FacturadorAbierto = [&] { return facturando; };
    const TServiciosPrincipal previos = FijarServiciosPrincipal(s);

    // F12 only when the action is available to the user.
    QAction *dashboard = w->Accion(QStringLiteral("ActUsaDashboard"));
    for (const bool disponible : { false, true }) {
        dashboard->setVisible(disponible);
        dashboard->setEnabled(disponible);
        QTest::keyClick(w, Qt::Key_F12);
        QTest::keyClick(w->cxBtnLogOut, Qt::Key_F12);
    }
    EXPECT_EQ(dashboards, 2);

    // While an invoice is being written the window does not minimise.
    w->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
    facturando = false;
    w->showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE((w->windowState() & Qt::WindowMinimized) || !w->isVisible());
    FijarServiciosPrincipal(previos);
}

TEST_F(FrmPrincipalTest, EditedBranchSetsTheWindowUpAgainOnlyWhenAccepted)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    TServiciosEntidades s = FijarServiciosEntidades({});
    QMessageBox::StandardButton resultado = QMessageBox::Cancel;
    s.MostrarDatosSucursales = [&](qint32 &idSucursal, qint64 idEntidad) {
        EXPECT_EQ(idSucursal, 1);
        EXPECT_EQ(idEntidad, 5);
        exec("UPDATE Sucursales SET TituloPantalla = 'Renovada' WHERE Id_Sucursal = 1");
        return resultado;
    };
    FijarServiciosEntidades(s);
    MsjGuion guion;
    w->Accion(QStringLiteral("ActDatosSucursales"))->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvanta - Casa Central"));
    resultado = QMessageBox::Ok;
    w->Accion(QStringLiteral("ActDatosSucursales"))->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvanta - Renovada"));
}
