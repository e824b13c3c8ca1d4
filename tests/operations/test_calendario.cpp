// The calendar as the menu, Ctrl+F6 and the start-up reach it: which events each user sees in the
// screen and in the reminders, the privacy question and the flag that skips it once, the working
// days of a branch without settings, and reminders that fire on the timer only when granted.

#include "foundation/appmsg.h"
#include "operations/calendario/eventoscalendario.h"
#include "operations/calendario/frmcalendario.h"
#include "operations/calendario/vistacalendario.h"
#include "session/comandosmenu.h"
#include "session/serviciosprincipal.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/relojprueba.h"
#include "tests/support/sesionprueba.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Fixture with four seeded events whose reminders are already due. The session user is number 7 of
// entity 5, so the seeds cover an own private event, another user's public and private ones, and
// one of another entity. The tests drive the real screen and the DtModKzScheduler module behind
// it, and put hooks in place of dialogs, permissions and clock where they need to.
class CalendarioTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        // The base data goes in first. The four events then take ids 1 to 4, and later tests pick
        // out their own events with Id_CalEvento > 4, so a fifth event seeded here would show up
        // in those queries.
        FacturacionTest::sembrar();
        // Caption, entity, user, public; reminders due a minute ago (server clock).
        evento("propio privado", 5, 7, false);
        evento("publico de otro", 5, 8, true);
        evento("privado de otro", 5, 8, false);
        evento("de otra entidad", 6, 7, true);
    }
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // The setter hands back the provider it replaces, which is kept for TearDown. The fixed
        // name matters because the privacy question quotes it.
        m_nombre = FijarNombreUsuarioActual([] { return QStringLiteral("cajero"); });
    }
    void TearDown() override
    {
        // Put back before the base class tears down, so that the fixed name does not leak into the
        // tests of other fixtures.
        FijarNombreUsuarioActual(m_nombre);
        FacturacionTest::TearDown();
    }
    void evento(const char *titulo, int entidad, int usuario, bool publico)
    {
        // The three times agree with each other: a start 14 minutes ahead less a 15 minute
        // reminder gives a reminder date one minute ago. All are taken from the server's NOW(), so
        // a difference between its clock and that of the test machine does not matter.
        exec(QStringLiteral("INSERT INTO CalendarioEventos (Id_Entidad, Id_Sucursal, "
                            "EventoPublico, Id_Usuario, Caption, Start, Finish, ReminderDate, "
                            "ReminderMinutes) VALUES (%1, 1, %2, %3, '%4', NOW() + INTERVAL 14 "
                            "MINUTE, NOW() + INTERVAL 44 MINUTE, NOW() - INTERVAL 1 MINUTE, 15)")
                 .arg(entidad)
                 .arg(publico ? "TRUE" : "FALSE")
                 .arg(usuario)
                 .arg(QLatin1String(titulo)));
    }
    // Sorting makes the comparison independent of the order in which events are loaded. The
    // expected lists below must therefore be written in sorted order too.
    static QStringList titulos(const QList<TREventoCalendario> &eventos)
    {
        QStringList r;
        for (const TREventoCalendario &e : eventos)
            r << e.Caption;
        r.sort();
        return r;
    }
    // What the screen loads when opened through the command, closing it at once.
    QStringList enPantalla(const std::function<void()> &abrir)
    {
        QStringList vistos;
        // Registered before abrir() runs, because the list has to be read while the screen is up;
        // reject() then closes it so that abrir() can return. If no screen opens, the result is an
        // empty list, which matches neither of the expected ones.
        AlMostrarse<TFrmCalendario>([&](TFrmCalendario *f) {
            vistos = titulos(DtModKzScheduler->Eventos());
            f->reject();
        });
        abrir();
        return vistos;
    }

private:
    std::function<QString()> m_nombre;
};

const QStringList kPropiosYPublicos { "propio privado", "publico de otro" };
const QStringList kTodaLaEntidad { "privado de otro", "propio privado", "publico de otro" };

TEST_F(CalendarioTest, EachUserSeesOwnAndPublicEventsAndASupervisorAllOfTheEntityInTheScreen)
{
    // The session is created inside the loop, so the first user's session has ended before the
    // supervisor's begins.
    for (bool supervisor : { false, true }) {
        SCOPED_TRACE(supervisor ? "supervisor" : "usuario");
        SesionPrueba sesion(supervisor);
        // Start-up, as the main window runs it.
        ServiciosPrincipal().CargarEventosCalendario(false);
        ASSERT_NE(DtModKzScheduler, nullptr);
        // The start-up load passes false and gives own and public events for both users. A
        // supervisor's wider view belongs to the screen, not to this load.
        EXPECT_EQ(titulos(DtModKzScheduler->Eventos()), kPropiosYPublicos);
        // The screen from "Varios → Calendario" and from Ctrl+F6.
        const QStringList esperados = supervisor ? kTodaLaEntidad : kPropiosYPublicos;
        EXPECT_EQ(enPantalla([] { ComandoMenu(QStringLiteral("ActCalendario"))(); }), esperados);
        // The key goes to a bare QWidget that knows nothing of the calendar, so it is the TAppMsg
        // object, alive for the length of the lambda, that turns Ctrl+F6 into the opening of the
        // screen.
        EXPECT_EQ(enPantalla([] {
            TAppMsg teclas;
            QWidget w;
            QTest::keyClick(&w, Qt::Key_F6, Qt::ControlModifier);
        }),
            esperados);
    }

    // Profile 1 sees the whole entity too.
    SesionPrueba sesion(false);
    // Inserted after the loop, since a row with profile 1 for user 7 would also widen what the
    // plain user sees there. The session is not a supervisor's, so the wider list can come from
    // the profile alone.
    exec("INSERT INTO Usuarios (Id_Usuario, Usuario, Nombre, Id_Perfil, Estado) VALUES "
         "(7, 'cajero', 'Cajero', 1, 20)");
    EXPECT_EQ(enPantalla([] { MostrarCalendario(); }), kTodaLaEntidad);
}

TEST_F(CalendarioTest, ReminderFiresOnTheTimerOnlyWhenGrantedAndOnlyForOwnOrPublicEvents)
{
    SesionPrueba sesion(true);
    // The refused case has to run first. The granted one dismisses the reminders in the database
    // and would leave nothing due for a later pass.
    for (bool concedido : { false, true }) {
        SCOPED_TRACE(concedido ? "concedido" : "sin permiso");
        platform::ScopedSetter<std::function<void(QObject *)>> permisos(
            FijarAplicarPermisos, [concedido](QObject *o) {
                // The permission is carried by the visibility of one action, so the replacement
                // sets just that and leaves the other actions as they are.
                for (QAction *a : o->findChildren<QAction *>())
                    if (a->objectName() == QLatin1String("ActCalendarioRecordatorioDeEventos"))
                        a->setVisible(concedido);
            });
        TRelojPrueba reloj;
        QList<QStringList> mostrados;
        // Stands in for the reminder window. One list is added per call, so the size of mostrados
        // counts how often the window would have opened, and its contents tell with which events.
        platform::ScopedHook<void(const QList<TREventoCalendario> &)> ventana(
            DialogosCalendario().MostrarRecordatorios,
            [&](const QList<TREventoCalendario> &e) { mostrados << titulos(e); });
        // The supervisor's screen loads the whole entity; reminders stay on own and public.
        CargarEventosCalendario(true);
        // Three of the four seeds: the event of entity 6 is left out even for a supervisor.
        EXPECT_EQ(DtModKzScheduler->Eventos().size(), 3);
        // One millisecond short of the interval nothing may show. The next step completes the
        // first interval and the one after it a whole second interval, so both ticks have passed
        // when the count is checked.
        reloj.Avanzar(kIntervaloRecordatoriosMs - 1);
        EXPECT_TRUE(mostrados.isEmpty());
        reloj.Avanzar(1);
        reloj.Avanzar(kIntervaloRecordatoriosMs);
        if (!concedido) {
            EXPECT_TRUE(mostrados.isEmpty());
            continue;
        }
        // Once, not again on the next tick.
        ASSERT_EQ(mostrados.size(), 1);
        EXPECT_EQ(mostrados.front(), kPropiosYPublicos);

        // A dismissed reminder never fires again, even after a reload.
        const qint64 id = entero("SELECT Id_CalEvento FROM CalendarioEventos WHERE Caption = "
                                 "'propio privado'");
        // The loop walks a copy, so it does not depend on what DescartarRecordatorio does to the
        // module's own list. The other user's private event is in that list as well and is
        // skipped, which leaves its reminder date in place.
        for (const TREventoCalendario &e : QList(DtModKzScheduler->Eventos()))
            if (kPropiosYPublicos.contains(e.Caption))
                DtModKzScheduler->DescartarRecordatorio(e.IdCalEvento);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CalendarioEventos WHERE "
                                        "Id_CalEvento = %1 AND ReminderDate IS NULL")
                             .arg(id)),
            1);
        // Reading the rows again shows that the dismissal was stored: one remembered just in
        // memory would let the reminders fire at the next tick.
        CargarEventosCalendario(false);
        reloj.Avanzar(kIntervaloRecordatoriosMs);
        EXPECT_EQ(mostrados.size(), 1);
        // Two of the three events of entity 5 were dismissed; the third keeps its date.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM CalendarioEventos WHERE Id_Entidad = 5 AND "
                         "ReminderDate IS NULL"),
            2);
    }
}

TEST_F(CalendarioTest, TheCodeFlagSkipsThePrivacyQuestionOnceAndTheNextEventAsksAgain)
{
    SesionPrueba sesion(false);
    CargarEventosCalendario(false);
    TREventoCalendario e;
    // Stored as every text of the system: the quote becomes an acute accent.
    e.Caption = QStringLiteral("Entrega O'Brien");
    e.Start = CodificarFecha(2026, 3, 2) + CodificarHora(8, 0, 0);
    e.Finish = e.Start;
    {
        // The script lives in its own block so that it is gone before the second one is installed.
        // Its empty list of requests proves that no question was asked, and the flag must have
        // been reset by the insertion itself.
        MsjGuion guion;
        DtModKzScheduler->EventoPublicoTMP = true;
        ASSERT_NE(DtModKzScheduler->InsertarEvento(e), 0);
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_FALSE(DtModKzScheduler->EventoPublicoTMP);
    }
    MsjGuion guion;
    // Yes means that the event is for this user alone, so the second row is stored with
    // EventoPublico 0, while the flag gave the first one 1.
    guion.responderSi();
    e.Caption = QStringLiteral("Privado");
    ASSERT_NE(DtModKzScheduler->InsertarEvento(e), 0);
    EXPECT_EQ(
        guion.textos(), QStringList({ "Desea que este evento sea únicamente para \" cajero \"?" }));
    // The last two values, user 7 and branch 1, are not set on the event by this test; the
    // insertion supplies them.
    EXPECT_EQ(columna("SELECT CONCAT(Caption, '|', EventoPublico, '|', Id_Usuario, '|', "
                      "Id_Sucursal) FROM CalendarioEventos WHERE Id_CalEvento > 4 ORDER BY 1"),
        QStringList({ "Entrega O´Brien|1|7|1", "Privado|0|7|1" }));
}

TEST_F(CalendarioTest, ABranchWithoutSettingsGetsMondayToFridayNineToSixOnFirstOpening)
{
    SesionPrueba sesion(false);
    // Without this the working hours checked below could come from a stored row and not from the
    // defaults.
    ASSERT_EQ(entero("SELECT COUNT(*) FROM CalendarioConf"), 0);
    std::array<bool, 7> dias {};
    QTime comienza, termina;
    int nuevaVentana = 0;
    AlMostrarse<TFrmCalendario>([&](TFrmCalendario *f) {
        dias = f->calMyCalendar->DiasLaborables();
        comienza = f->calMyCalendar->Comienza();
        termina = f->calMyCalendar->Termina();
        // Ctrl+F6 while it is open does nothing.
        MostrarCalendario();
        nuevaVentana = QApplication::topLevelWidgets().count(f);
        // The shortcuts come from the server's date.
        EXPECT_EQ(f->EditAtajos[0]->text().left(8), f->Ah.date().toString("dd/MM/yy"));
        EXPECT_EQ(f->EditAtajos[1]->text().left(8), f->Ah.date().addDays(10).toString("dd/MM/yy"));
        f->reject();
    });
    MostrarCalendario();
    // Index 0 is Monday, so the two false values at the end are Saturday and Sunday.
    EXPECT_EQ(dias, (std::array<bool, 7> { true, true, true, true, true, false, false }));
    EXPECT_EQ(comienza, QTime(9, 0));
    EXPECT_EQ(termina, QTime(18, 0));
    EXPECT_EQ(nuevaVentana, 1);
    // The defaults are also written, as a single row for entity 5 and branch 1.
    EXPECT_EQ(columna("SELECT CONCAT(Id_Entidad, '|', Id_Sucursal, '|', WComienza, '|', "
                      "WTermina) FROM CalendarioConf"),
        QStringList({ "5|1|09:00:00|18:00:00" }));
    EXPECT_EQ(CalendarioAbierto(), nullptr);
}

TEST_F(CalendarioTest, WithoutTheCalendarActionTheScreenDoesNotOpen)
{
    SesionPrueba sesion(false);
    platform::ScopedSetter<std::function<void(QObject *)>> permisos(
        FijarAplicarPermisos, [](QObject *o) {
            for (QAction *a : o->findChildren<QAction *>())
                if (a->objectName() == QLatin1String("ActCalendario"))
                    a->setEnabled(false);
        });
    MostrarCalendario();
    EXPECT_EQ(CalendarioAbierto(), nullptr);
    // The refusal comes before the settings are touched: a first opening would have left a row
    // here.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CalendarioConf"), 0);
}

TEST_F(CalendarioTest, AnEventMadeInTheScreenIsStoredEditedAndDeletedThroughItsDialog)
{
    SesionPrueba sesion(false);
    AlMostrarse<TFrmCalendario>([&](TFrmCalendario *f) {
        // Going to a fixed day keeps the new event's date independent of the day on which the test
        // runs.
        f->IrA(QDate(2026, 3, 2));
        {
            // The hook takes the place of the dialog and leaves the start alone, so the 09:00
            // expected below is what the screen proposes. It is scoped to this block because the
            // edit that follows installs another one.
            platform::ScopedHook<bool(TREventoCalendario &, bool)> dlg(
                DialogosCalendario().EditarEventoCalendario, [](TREventoCalendario &e, bool nuevo) {
                    EXPECT_TRUE(nuevo);
                    e.Caption = QStringLiteral("Visita");
                    e.Location = QStringLiteral("Obra");
                    return true;
                });
            MsjGuion guion; // No: public
            f->NuevoEvento();
            EXPECT_EQ(guion.pedidos().size(), 1u);
        }
        ASSERT_EQ(f->ListaEventosDia->count(), 1);
        EXPECT_EQ(f->ListaEventosDia->item(0)->text(), QStringLiteral("09:00 Visita"));
        {
            platform::ScopedHook<bool(TREventoCalendario &, bool)> dlg(
                DialogosCalendario().EditarEventoCalendario, [](TREventoCalendario &e, bool nuevo) {
                    EXPECT_FALSE(nuevo);
                    e.Caption = QStringLiteral("Visita técnica");
                    // When editing, privacy is changed through the dialog's own record, without
                    // the question that a new event asks.
                    e.EventoPublico = false;
                    return true;
                });
            f->EditarEvento();
        }
        // The reminder date is derived from the start: 09:00 less 15 minutes is 08:45.
        EXPECT_EQ(columna("SELECT CONCAT(Caption, '|', Location, '|', EventoPublico, '|', "
                          "Start, '|', ReminderDate) FROM CalendarioEventos WHERE Id_CalEvento > "
                          "4"),
            QStringList({ "Visita técnica|Obra|0|2026-03-02 09:00:00|2026-03-02 08:45:00" }));
        MsjGuion guion;
        guion.responderSi();
        f->EliminarEvento();
        EXPECT_EQ(f->ListaEventosDia->count(), 0);
        f->reject();
    });
    MostrarCalendario();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CalendarioEventos WHERE Id_CalEvento > 4"), 0);
}

TEST_F(CalendarioTest, TheViewsShadeHolidaysAndNonWorkingDays)
{
    TVistaCalendario v;
    v.SetFeriado([](const QDate &d) { return d == QDate(2026, 4, 2); });
    v.SetFecha(QDate(2026, 4, 2));
    struct Caso
    {
        TVistaCalendario::TVista vista;
        int filas, columnas;
    };
    // The year view comes last on purpose, as the checks after the loop read cells of the view
    // left in place.
    for (const Caso &c : { Caso { TVistaCalendario::TVista::Dia, 24, 1 },
             Caso { TVistaCalendario::TVista::Semana, 24, 7 },
             Caso { TVistaCalendario::TVista::Semanas, 6, 7 },
             Caso { TVistaCalendario::TVista::Anio, 12, 31 } }) {
        v.SetVista(c.vista);
        EXPECT_EQ(v.rowCount(), c.filas);
        EXPECT_EQ(v.columnCount(), c.columnas);
    }
    // In the year view: 2 April a holiday, Saturday 4 April not a working day, 3 April one.
    EXPECT_EQ(v.item(3, 1)->toolTip(), QStringLiteral("Feriado"));
    EXPECT_NE(v.item(3, 3)->background(), v.item(3, 2)->background());
    EXPECT_EQ(v.MomentoCelda(3, 2), QDateTime(QDate(2026, 4, 3), QTime(0, 0)));
    // The grid has 31 columns for every month, so some cells have no date; they must give an
    // invalid moment and not roll over into March.
    EXPECT_FALSE(v.MomentoCelda(1, 30).isValid()); // 31 February
}

} // namespace
} // namespace pruebas
