// The update mode on a hand-driven clock: a workstation notices the flag within one 5-second
// check, warns with the count-down box and ends a minute later unless its user is the
// supervisor; a log-in while the mode is on ends at once; the supervisor's switch; the slow
// timer that refreshes the date of the status bar.

#include "foundation/dtmodescalares.h"
#include "foundation/temporizador.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/relojprueba.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <QLabel>

namespace {

const QString kAviso
    = QStringLiteral("El sistema entró en Modo Actualización y se cerrará en unos momentos.");
const QString kEnModo = QStringLiteral("El sistema se encuentra en Modo Actualización.");

class ModoUpdateTest : public PrincipalTest
{
protected:
    void SetUp() override
    {
        PrincipalTest::SetUp();
        if (HasFatalFailure())
            return;
        crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
        sesionDe(QStringLiteral("ana"));
    }
    // Another workstation (the supervisor's) switches the mode.
    void modo(bool activo)
    {
        exec(QStringLiteral("UPDATE DBInfo SET ModoUpdate = %1").arg(activo));
    }
};

} // namespace

TEST_F(ModoUpdateTest, OrdinarySessionEndsAMinuteAfterTheWarning)
{
    exec("INSERT INTO DBInfo (Version) VALUES ('x')");
    supervisor(false);
    TRelojPrueba reloj;
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    ASSERT_TRUE(CrearFormPrincipal());
    guion.limpiar(); // what the setup itself had to say
    TFrmPrincipal *w = FrmPrincipal;
    EXPECT_TRUE(w->TmChkVerUpdate->Activo());
    EXPECT_FALSE(w->TmHalt->Activo());

    reloj.Avanzar(20000); // checks with the mode off do nothing
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
    modo(true);
    reloj.Avanzar(5000);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::CuentaRegresiva);
    EXPECT_EQ(guion.ultimo().texto, kAviso);
    EXPECT_EQ(guion.ultimo().segundos, 60);
    EXPECT_EQ(guion.ultimo().iconoCuenta, MsjIconoInfo);
    EXPECT_FALSE(w->TmChkVerUpdate->Activo());
    EXPECT_TRUE(w->TmHalt->Activo());
    EXPECT_EQ(w->TmHalt->Intervalo(), 60000);

    // The box was answered at once; the end still waits for its minute.
    reloj.Avanzar(59999);
    EXPECT_EQ(guion.terminaciones(), 0);
    reloj.Avanzar(1);
    EXPECT_EQ(guion.terminaciones(), 1);
    EXPECT_EQ(guion.pedidos().size(), 1u); // warned once
}

TEST_F(ModoUpdateTest, SupervisorIsWarnedOnceAndGoesOn)
{
    exec("INSERT INTO DBInfo (Version) VALUES ('x')");
    supervisor(true);
    TRelojPrueba reloj;
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    ASSERT_TRUE(CrearFormPrincipal());
    guion.limpiar(); // what the setup itself had to say
    TFrmPrincipal *w = FrmPrincipal;

    // The supervisor switches the mode on: the item's caption turns, the check runs.
    w->dxBarBtnModoUpdate->trigger();
    EXPECT_TRUE(GetModoUpdate());
    EXPECT_EQ(w->dxBarBtnModoUpdate->text(), QStringLiteral("Desactivar Modo Update"));
    reloj.Avanzar(5000);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto, kAviso);
    EXPECT_FALSE(w->TmHalt->Activo());
    reloj.Avanzar(10 * 60000);
    EXPECT_EQ(guion.terminaciones(), 0);
    EXPECT_EQ(guion.pedidos().size(), 1u);

    // Off again: this workstation stops checking until its next start.
    w->TmChkVerUpdate->Iniciar();
    w->dxBarBtnModoUpdate->trigger();
    EXPECT_FALSE(GetModoUpdate());
    EXPECT_EQ(w->dxBarBtnModoUpdate->text(), QStringLiteral("Activar Modo Update"));
    EXPECT_FALSE(w->TmChkVerUpdate->Activo());
    modo(true);
    reloj.Avanzar(60000);
    EXPECT_EQ(guion.pedidos().size(), 1u);
}

TEST_F(ModoUpdateTest, LogInWhileTheModeIsOnEndsAllButTheSupervisor)
{
    exec("INSERT INTO DBInfo (Version, ModoUpdate) VALUES ('x', TRUE)");
    for (const bool esSupervisor : { false, true }) {
        SCOPED_TRACE(esSupervisor ? "supervisor" : "usuario");
        supervisor(esSupervisor);
        TRelojPrueba reloj;
        MsjGuion guion;
        guion.noLanzarAlTerminar();
        EXPECT_EQ(CrearFormPrincipal(), esSupervisor);
        ASSERT_FALSE(guion.pedidos().empty());
        EXPECT_EQ(guion.pedidos().front().tipo, MsjTipo::Informacion);
        EXPECT_EQ(guion.pedidos().front().texto, kEnModo);
        EXPECT_EQ(guion.terminaciones(), esSupervisor ? 0 : 1);
        ASSERT_NE(FrmPrincipal, nullptr);
        EXPECT_FALSE(FrmPrincipal->TmChkVerUpdate->Activo());
        if (esSupervisor) {
            EXPECT_EQ(
                FrmPrincipal->dxBarBtnModoUpdate->text(), QStringLiteral("Desactivar Modo Update"));
        }
        LiberarFormPrincipal();
    }
}

TEST_F(ModoUpdateTest, StatusBarDateIsRefreshedEveryFifteenMinutes)
{
    TRelojPrueba reloj;
    MsjGuion guion;
    ASSERT_TRUE(CrearFormPrincipal());
    guion.limpiar(); // what the setup itself had to say
    TFrmPrincipal *w = FrmPrincipal;
    const QString hoy = w->TextoBarraEstado(2);
    ASSERT_FALSE(hoy.isEmpty());
    w->StBarPaneles[2]->setText(QStringLiteral("vieja"));
    reloj.Avanzar(899999);
    EXPECT_EQ(w->TextoBarraEstado(2), QStringLiteral("vieja"));
    reloj.Avanzar(1);
    EXPECT_EQ(w->TextoBarraEstado(2), hoy);
}
