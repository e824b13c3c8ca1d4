// Appointments: the day cut into slots, the neighbouring working days, the settings row and its
// dialog, the agenda from the menu (navigation, typed days, deletion) and the editor driven as a
// user does (checks, services, price types, the closing question, concurrent changes).

#include "foundation/tiposcomprobantenombres.h"
#include "operations/turnos/agendaturnos.h"
#include "operations/turnos/dialogosturnos.h"
#include "operations/turnos/dtmodmed.h"
#include "operations/turnos/facturacionturno.h"
#include "operations/turnos/frmmedabmturno.h"
#include "operations/turnos/frmmeddatos.h"
#include "operations/turnos/frmmedturnosmuestra.h"
#include "session/comandosmenu.h"
#include "session/serviciosprincipal.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/otropuestoretiene.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// The month comes last and defaults to February because most dates here fall around 24 February
// 2017, the day the fixture's clock is set to. dt(24, 9, 0) is that Friday at 09:00 and dt(1, 8,
// 30, 3) is 1 March at 08:30.
QDateTime dt(int d, int h, int m, int mes = 2)
{
    return QDateTime(QDate(2017, mes, d), QTime(h, m));
}

// Fills just the id, the time and the state. The state's text and the names stay at their
// defaults, so a test built on these rows can compare ids and times but not what the agenda would
// print.
TRFilaAgenda cita(const QDateTime &t, qint64 id)
{
    TRFilaAgenda f;
    f.IdTurno = id;
    f.FechaHora = t;
    f.Estado = EstadosTurno::Reservado;
    return f;
}

// "HH:mm" of every row, with the appointment's id after a booked one.
QStringList horas(const std::vector<TRFilaAgenda> &filas)
{
    QStringList r;
    for (const TRFilaAgenda &f : filas)
        r << f.FechaHora.toString(QStringLiteral("HH:mm"))
                + (f.IdTurno ? QStringLiteral("#%1").arg(f.IdTurno) : QString());
    return r;
}

// Pins down how the grid ends. The start is a slot even when it is already past the end, and slots
// follow until one reaches or passes the end: 08:00 to 10:10 by 30 stops at 10:30, and 08:00 to
// 08:00 still gives 08:30. A length of zero has to give no rows instead of looping.
TEST(AgendaTurnos, TheDayIsCutIntoSlotsWithTheAppointmentsOnThem)
{
    // Two appointments share 09:00 and the third sits at 09:15. On a 30-minute grid from 08:30 the
    // shared slot gives two rows, while 09:15 matches no slot and gives none.
    const std::vector<TRFilaAgenda> nueve
        = { cita(dt(24, 9, 0), 1), cita(dt(24, 9, 0), 2), cita(dt(24, 9, 15), 3) };
    struct Caso
    {
        const char *nombre;
        QTime inicio, fin;
        int minutos;
        std::vector<TRFilaAgenda> turnos;
        bool solo;
        QStringList esperadas;
    };
    const Caso casos[] = {
        { "ends on a slot", { 8, 0 }, { 12, 0 }, 30, {}, false,
            { "08:00", "08:30", "09:00", "09:30", "10:00", "10:30", "11:00", "11:30", "12:00" } },
        { "ends off a slot: the first after the end is included", { 8, 0 }, { 10, 10 }, 30, {},
            false, { "08:00", "08:30", "09:00", "09:30", "10:00", "10:30" } },
        { "start equal to the end", { 8, 0 }, { 8, 0 }, 30, {}, false, { "08:00", "08:30" } },
        { "start after the end", { 10, 0 }, { 9, 0 }, 45, {}, false, { "10:00", "10:45" } },
        { "two in one slot, one off the grid", { 8, 30 }, { 9, 30 }, 30, nueve, false,
            { "08:30", "09:00#1", "09:00#2", "09:30" } },
        { "only free slots", { 8, 30 }, { 9, 30 }, 30, nueve, true, { "08:30", "09:30" } },
        { "one-minute slots", { 8, 0 }, { 8, 2 }, 1, {}, false, { "08:00", "08:01", "08:02" } },
        { "no slot length: no day", { 8, 0 }, { 9, 0 }, 0, {}, false, {} },
        { "a grid that runs past midnight", { 23, 0 }, { 23, 50 }, 45, {}, false,
            { "23:00", "23:45", "00:30" } },
    };
    for (const Caso &c : casos) {
        // Names the failing case in the output, since the expectations below are the same lines
        // for the whole table.
        SCOPED_TRACE(c.nombre);
        const QDate dia(2017, 2, 24);
        // The bounds go in as full date-times, not bare times, so that a slot can roll into the
        // next day: 23:45 is still before 23:50, so one more step is taken and lands on 00:30.
        const auto filas = ArmarFilasAgenda(
            QDateTime(dia, c.inicio), QDateTime(dia, c.fin), c.minutos, c.turnos, c.solo);
        EXPECT_EQ(horas(filas), c.esperadas);
        // Free rows do not come from the database, so ArmarFilasAgenda itself must give them both
        // the state and its text. An id of 0 is what marks a row as free.
        for (const TRFilaAgenda &f : filas)
            if (f.IdTurno == 0) {
                EXPECT_EQ(f.Estado, EstadosTurno::Disponible);
                EXPECT_EQ(f.EstadoStr, QStringLiteral("Disponible"));
            }
    }
    // A free slot carries its whole date and time, the next day's past midnight.
    const auto filas = ArmarFilasAgenda(QDateTime({ 2017, 2, 24 }, { 23, 0 }),
        QDateTime({ 2017, 2, 24 }, { 23, 50 }), 45, {}, false);
    // An assertion that stops the test, because the next two lines index rows 1 and 2 and would
    // read outside the vector if the grid were shorter.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[1].FechaHora, QDateTime(QDate(2017, 2, 24), QTime(23, 45)));
    EXPECT_EQ(filas[2].FechaHora, QDateTime(QDate(2017, 2, 25), QTime(0, 30)));
}

// Checks the search for the neighbouring working days with a rule supplied by the test, so neither
// the settings row nor the holiday table takes part. The day asked about may itself be a
// non-working one.
TEST(AgendaTurnos, WorkingDaysAreSearchedBothWaysForAYearAtMost)
{
    // Monday to Friday, with two holidays: Monday 27 and Tuesday 28 February 2017.
    const auto habil = [](TDateTime d) {
        // Qt numbers the days from Monday = 1 to Sunday = 7, so up to 5 means Monday to Friday.
        const QDate q = FechaAQDate(d);
        return q.dayOfWeek() <= 5 && q != QDate(2017, 2, 27) && q != QDate(2017, 2, 28);
    };
    struct Caso
    {
        QDate dia, anterior, posterior;
    };
    // From Friday 24 February the forward search passes Saturday 25, Sunday 26 and the holidays of
    // the 27th and 28th before it stops on Wednesday 1 March. Backwards from that Wednesday it
    // crosses the same four days and stops on the 24th.
    const Caso casos[] = {
        { { 2017, 2, 24 }, { 2017, 2, 23 }, { 2017, 3, 1 } }, // a Friday before the holidays
        { { 2017, 3, 1 }, { 2017, 2, 24 }, { 2017, 3, 2 } },
        { { 2017, 2, 25 }, { 2017, 2, 24 }, { 2017, 3, 1 } }, // a Saturday is shown as it is
        { { 2017, 2, 27 }, { 2017, 2, 24 }, { 2017, 3, 1 } }, // so is a holiday
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dia.toString(Qt::ISODate).toStdString());
        TDateTime a = 0, p = 0;
        // The added 0.5 is noon, as a TDateTime keeps the time of day in its fraction. A starting
        // point with a time must find the same neighbouring dates as midnight would.
        ASSERT_TRUE(BuscarDiasLaborables(QDateAFecha(c.dia) + 0.5, habil, a, p));
        EXPECT_EQ(FechaAQDate(a), c.anterior);
        EXPECT_EQ(FechaAQDate(p), c.posterior);
    }
    // No working day at all: the search gives up after a year each way.
    int preguntas = 0;
    // 7 is an arbitrary starting value that no search result near 2017 could equal. Finding it
    // again afterwards shows that a failed search leaves both outputs untouched.
    TDateTime a = 7, p = 7;
    EXPECT_FALSE(BuscarDiasLaborables(
        QDateAFecha(QDate(2017, 2, 24)), [&](TDateTime) { return ++preguntas, false; }, a, p));
    // The comma expression above counts the call and then answers false, so this bounds the number
    // of days asked about: at most 366 in each direction. Without such a limit a rule that rejects
    // each day would never let the search end.
    EXPECT_LE(preguntas, 2 * 366);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(p, 7);
}

// Base fixture for the tests that need the database. It adds patients, a professional and a health
// insurer, holds the clock at Friday 24 February 2017, 10:00, and replaces the company and service
// pickers with queues that a test fills beforehand. Helpers insert appointments directly with SQL
// and read them back as joined strings, so what was stored is checked without going through the
// code under test.
class TurnosTest : public GrabacionFacturadorTest
{
protected:
    // The base seeding runs first because the updates at the end change articles that must already
    // exist. The class letter decides which picker offers a company: C for patients, V for
    // professionals, P for health insurers. The document number goes in the CUIT column, which is
    // where the editor's LblDNI text is expected to come from.
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Telefono, TipoPrecio, Id_Pais, CodigoProvincia, "
             "CuentaCC, Divisa, Estado) VALUES "
             "(60, 5, 1, 'C60', 'Pérez Ana', 'C', 5, 96, '27123456', '4444-5555', 2, 200, 3, 0, "
             "'P', 20), "
             "(61, 5, 1, 'C61', 'Gómez Luis', 'C', 5, 96, '20999888', '', 2, 200, 3, 0, 'P', 20), "
             "(70, 5, 1, 'V70', 'Dra. Ruiz', 'V', 5, 96, '', '', 2, 200, 3, 0, 'P', 20), "
             "(80, 5, 1, 'P80', 'Obra Sur', 'P', 5, 96, '', '', 2, 200, 3, 0, 'P', 20)");
        // These prices differ from the 100 and 40 used for booked services, so that a change of
        // price type shows in the totals. With type 3 chosen in the editor, articles 1 and 2 are
        // expected at 150 and 60.
        exec("UPDATE Articulos SET PrecioVenta2 = 150 WHERE Id_Articulo = 1");
        exec("UPDATE Articulos SET PrecioVenta2 = 60 WHERE Id_Articulo = 2");
    }
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function only, so the failure
        // has to be tested here before going on with a half-built environment.
        if (HasFatalFailure())
            return;
        // A Friday morning before the carnival holidays of kztables.
        SetRelojSistema([] { return QDateTime(QDate(2017, 2, 24), QTime(10, 0)); });
        // The handlers installed below capture this fixture, so the object that scopes them is
        // created first and reset in TearDown, while the fixture still exists.
        m_dialogos.emplace(DialogosTurnos());
        DialogosTurnos().ElegirEmpresa.provide(
            [this](const QString &titulo, char clase, TREmpresa &e) {
                // The class letter is appended to the title so that one string checks both, for
                // example "Seleccione un PacienteC". It is noted before the queue is looked at, so
                // a picker that ends up cancelled is recorded too.
                titulos << titulo + QLatin1Char(clase);
                if (empresas.isEmpty())
                    return false;
                // Each call uses up the next id, in the order the test queued them. An empty
                // queue, handled above, acts as a user who cancels the picker.
                return CargarEmpresa(EmpOrdXId, empresas.takeFirst(), e);
            });
        DialogosTurnos().EditarRenglon.provide(
            [this](const QString &titulo, quint8 tipo, TRCompDetalle &r) {
                // The number appended is the price type the editor passed, so "Seleccione un
                // Concepto2" also proves that type 2 was in force when the service was picked.
                titulos << titulo + QString::number(tipo);
                if (renglones.isEmpty())
                    return false;
                r = renglones.takeFirst();
                return true;
            });
    }
    // Undoes SetUp in reverse order: the dialog handlers, then the clock, then the base fixture.
    void TearDown() override
    {
        m_dialogos.reset();
        SetRelojSistema({});
        GrabacionFacturadorTest::TearDown();
    }

    // A stored appointment with its services (article, quantity, price).
    qint64 turno(const QDateTime &t, qint64 paciente, quint8 estado = 41,
        const std::vector<std::tuple<int, const char *, const char *>> &conceptos = {})
    {
        // Entity 5 and branch 1 match the companies seeded above, and the price type is fixed at
        // 2. In these tests state 41 is a booked appointment, 7 an invoiced one and 22 a deleted
        // one. The professional and the insurer are left to the column defaults.
        exec(QStringLiteral("INSERT INTO MedTurnos (Id_Entidad, Id_Sucursal, FechaHora, "
                            "Id_Paciente, TipoPrecio, Estado) VALUES (5, 1, '%1', %2, 2, %3)")
                 .arg(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                 .arg(paciente)
                 .arg(estado));
        // Finds the row just inserted by its highest id, which holds as long as ids grow and
        // nothing else inserts an appointment in between. A test that sets its own ids by hand
        // should not mix them with this helper.
        const qint64 id = entero("SELECT MAX(Id_Turno) FROM MedTurnos");
        // Quantities and prices are passed as text and pasted in as SQL numbers, so 2.5 arrives
        // exactly as written. The state of each line is not given, and the column default, read
        // back as 20, means an active line.
        for (const auto &[articulo, cantidad, precio] : conceptos)
            exec(QStringLiteral("INSERT INTO MedTurnosConceptos (Id_Turno, Id_Articulo, Cantidad, "
                                "Precio) VALUES (%1, %2, %3, %4)")
                     .arg(id)
                     .arg(articulo)
                     .arg(QLatin1String(cantidad), QLatin1String(precio)));
        return id;
    }
    // Builds the line a user would have chosen in the service picker. Any article other than 1 is
    // described as "Tuerca", so the helper only makes sense for articles 1 and 2.
    static TRCompDetalle servicio(int articulo, const char *cantidad, const char *precio)
    {
        TRCompDetalle r;
        r.IdArticulo = articulo;
        r.CodigoArticulo = QStringLiteral("A%1").arg(articulo);
        r.DescripcionArticulo
            = articulo == 1 ? QStringLiteral("Tornillo") : QStringLiteral("Tuerca");
        r.Cantidad = imp(cantidad);
        r.Precio = imp(precio);
        return r;
    }
    // Joins the requested columns with a bar. CONCAT_WS skips NULL values instead of leaving an
    // empty place, so a NULL column shortens the string and shifts the ones after it.
    QString fila(qint64 id, const char *columnas)
    {
        return valor(QStringLiteral("SELECT CONCAT_WS('|', %1) FROM MedTurnos WHERE Id_Turno = %2")
                         .arg(QLatin1String(columnas))
                         .arg(id))
            .toString();
    }
    // Multiplying by 1E0 turns the decimals into floating point, which drops trailing zeros:
    // 100.00 reads as 100 and 2.50 as 2.5. Deleted lines are included, and the order by id shows
    // which were written first.
    QStringList conceptos(qint64 id)
    {
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', Id_Articulo, Cantidad * 1E0, Precio * 1E0, "
                           "Estado) FROM MedTurnosConceptos WHERE Id_Turno = %1 ORDER "
                           "BY Id_TurnoCpto")
                .arg(id));
    }
    // The agenda from its menu entry, `accion` run once it shows (then it is closed).
    void agenda(std::function<void(TFrmMedTurnosMuestra *)> accion)
    {
        // The action is registered before the command runs, because the menu entry does not return
        // until the agenda has closed. Calling them the other way round would leave the window
        // open with nobody to close it.
        AlMostrarse<TFrmMedTurnosMuestra>([accion](TFrmMedTurnosMuestra *f) {
            accion(f);
            f->accept();
        });
        ComandoMenu(QStringLiteral("ActUsaMedicosTurnos"))();
    }
    // Returns the row of the n-th entry at that hour, counted from 0, or -1 if there is none. The
    // counter goes down only on rows whose hour matches, since && skips it otherwise, so n = 1
    // finds the second 09:00.
    static int filaDe(TFrmMedTurnosMuestra *f, const QString &hora, int n = 0)
    {
        for (int i = 0; i < int(f->Filas().size()); ++i)
            if (f->Filas()[size_t(i)].FechaHora.toString(QStringLiteral("HH:mm")) == hora
                && n-- == 0)
                return i;
        return -1;
    }
    // Opens the row's appointment with a double click, `accion` run on the editor.
    static void abrirFila(
        TFrmMedTurnosMuestra *f, int fila, std::function<void(TFrmMedABMTurno *)> accion)
    {
        AlMostrarse<TFrmMedABMTurno>(std::move(accion));
        // AbrirFila takes no row number and works on the current one, so the cell has to be
        // selected first. The call comes back once the editor has closed, which lets a test check
        // the agenda on the following line.
        f->DBGrid->setCurrentCell(fila, 0);
        f->AbrirFila();
    }
    void usar(bool profesionales, bool obras)
    {
        // Opening the settings creates the row if there is none yet. Without this step the update
        // below could match nothing and the options would silently stay off.
        ASSERT_TRUE(DtModMed().AbrirMedTurnosDatos());
        exec(
            QStringLiteral("UPDATE MedTurnosDatos SET UsaProfesionales = %1, UsaObrasSociales = %2")
                .arg(profesionales)
                .arg(obras));
    }

    // Ids that the company picker hands out, first in, first out, whichever class is asked for.
    // The order must therefore follow the order in which the test presses the buttons.
    QList<qint64> empresas;
    // Lines that the service picker hands out in turn. Once it is empty, adding a service behaves
    // as cancelled.
    QList<TRCompDetalle> renglones;
    // Log of the pickers opened, in order, each title followed by its class letter or price type.
    QStringList titulos;

private:
    // Optional so that its life runs from SetUp to TearDown and not over the whole life of the
    // fixture object.
    std::optional<platform::ScopedFallbacks<TDialogosTurnos>> m_dialogos;
};

TEST_F(TurnosTest, TheSettingsRowIsCreatedWithItsDefaultsAndReadAcrossBranches)
{
    TDtModMed &m = DtModMed();
    ASSERT_TRUE(m.AbrirMedTurnosDatos());
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM MedTurnosDatos WHERE Id_Entidad = 5 AND Id_Sucursal = 1"), 1);
    const TRMedTurnosDatos &d = m.Datos();
    // Index 0 is Sunday and 6 is Saturday, so the defaults are Monday to Friday.
    EXPECT_EQ(d.Atiende, (std::array<bool, 7> { false, true, true, true, true, true, false }));
    EXPECT_EQ(d.InicioJornada, QTime(8, 0));
    EXPECT_EQ(d.FinJornada, QTime(20, 0));
    EXPECT_EQ(d.BlockTurno, 30);
    EXPECT_FALSE(d.UsaProfesionales);
    EXPECT_FALSE(d.UsaObrasSociales);
    // Sunday reads AtiendeDomingo, Monday AtiendeLunes.
    exec("UPDATE MedTurnosDatos SET AtiendeDomingo = TRUE, AtiendeLunes = FALSE");
    // The row was changed behind the module's back, so it has to be opened again before the new
    // flags count. 26 February 2017 is a Sunday and the 27th a Monday.
    ASSERT_TRUE(m.AbrirMedTurnosDatos());
    EXPECT_TRUE(m.EsDiaLaboral(CodificarFecha(2017, 2, 26)));
    EXPECT_FALSE(m.EsDiaLaboral(CodificarFecha(2017, 2, 27)));

    // Another branch's row serves as it is; a deleted one is ignored and a new one made.
    exec("UPDATE MedTurnosDatos SET Id_Sucursal = 2, BlockTurno = 20");
    ASSERT_TRUE(m.AbrirMedTurnosDatos());
    // 20 is neither the default nor a value the module would write by itself, so reading it proves
    // that the row of branch 2 was used and not a fresh one.
    EXPECT_EQ(m.Datos().BlockTurno, 20);
    exec("UPDATE MedTurnosDatos SET Estado = 22");
    ASSERT_TRUE(m.AbrirMedTurnosDatos());
    EXPECT_EQ(m.Datos().BlockTurno, 30);
    // The deleted row stays in the table beside its replacement. The default of 30 read just above
    // comes from the new one.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM MedTurnosDatos"), 2);

    // The state change of an appointment.
    const qint64 id = turno(dt(24, 9, 0), 60);
    EXPECT_TRUE(m.CambiarEstadoTurno(id, 7));
    EXPECT_EQ(fila(id, "Estado"), QStringLiteral("7"));
}

// Walks the dialog through its two refusals and then a valid save. The slot length is corrected
// before the days are cleared, so that each attempt fails for one reason and the two messages can
// be told apart.
TEST_F(TurnosTest, TheSettingsDialogStoresOnEscapeAndRefusesADayWithoutSlots)
{
    MsjGuion guion;
    AlMostrarse<TFrmMedDatos>([](TFrmMedDatos *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Datos Generales del Modula Medica y Turnos"));
        EXPECT_TRUE(f->ChkAtiende[1]->isChecked()); // Monday
        f->ChkAtiende[6]->setChecked(true); // Saturday
        f->DBEditBlockTurno->setValue(0);
        // Escape takes the same path as BtnSalir: it validates, stores and closes, or stays open
        // when a check fails.
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible()); // a zero slot is refused, the dialog stays
        f->DBEditBlockTurno->setValue(15);
        for (QCheckBox *c : f->ChkAtiende)
            c->setChecked(false);
        f->BtnSalir->click();
        EXPECT_TRUE(f->isVisible()); // no working day either
        f->ChkAtiende[1]->setChecked(true);
        f->ChkAtiende[6]->setChecked(true);
        f->DBEditFinJornada->setTime(QTime(13, 0));
        f->ChkUsaProfesionales->setChecked(true);
        QTest::keyClick(f, Qt::Key_Escape); // there is no cancel: Esc stores
    });
    MostrarConfiguracionTurnos();
    EXPECT_EQ(guion.textos(),
        (QStringList { "La duración de los turnos debe ser de al menos un minuto.",
            "Debe establecer al menos un día de atención." }));
    // Tuesday reads 0 although it is on by default, because the loop cleared each box and only
    // Monday and Saturday were ticked again. The start of 08:00 was never touched and keeps its
    // default.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', AtiendeLunes, AtiendeMartes, AtiendeSabado, "
                    "AtiendeDomingo, InicioJornada, FinJornada, BlockTurno, UsaProfesionales, "
                    "UsaObrasSociales) FROM MedTurnosDatos")
                  .toString(),
        QStringLiteral("1|0|1|0|08:00:00|13:00:00|15|1|0"));
}

TEST_F(TurnosTest, TheAgendaOpensFromTheMenuOnceAndShowsTheDay)
{
    // The set covers what the day must show and what it must leave out: two bookings in one slot,
    // one off the grid, one deleted, one invoiced and one on another date.
    const qint64 ana = turno(dt(24, 9, 0), 60);
    const qint64 luis = turno(dt(24, 9, 0), 61);
    turno(dt(24, 9, 15), 60); // off the grid
    turno(dt(24, 10, 0), 61, 22); // deleted
    turno(dt(24, 11, 0), 61, 7); // invoiced
    turno(dt(27, 9, 0), 60); // another day
    MsjGuion guion;
    agenda([&](TFrmMedTurnosMuestra *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Agenda de Turnos"));
        // Both lists are hidden because a new settings row has professionals and insurers switched
        // off. isVisibleTo asks about the widget relative to the form, so it does not depend on
        // the form itself being on screen.
        EXPECT_FALSE(f->CmbProfesional->isVisibleTo(f));
        EXPECT_FALSE(f->CmbObraSocial->isVisibleTo(f));
        // The lists: everybody first, then the companies of the class by name.
        QStringList pacientes;
        for (int i = 0; i < f->CmbPaciente->count(); ++i)
            pacientes << f->CmbPaciente->itemText(i);
        EXPECT_EQ(pacientes,
            (QStringList { "Todos", "Bloqueada SRL", "Cuarenta SA", "Gómez Luis", "Pérez Ana" }));
        EXPECT_EQ(f->EditDia->text(), QStringLiteral("VIE"));
        EXPECT_EQ(f->BtnAnterior->text(), QStringLiteral("Jue 23/02/17"));
        // The next working day is Wednesday because the weekend and the two carnival holidays,
        // Monday 27 and Tuesday 28, are skipped.
        EXPECT_EQ(f->BtnSiguiente->text(), QStringLiteral("Mié 01/03/17"));
        // 08:00 to 20:00 every 30 minutes: 25 slots, one more row for the second 09:00.
        EXPECT_EQ(f->Filas().size(), 26u);
        const int nueve = filaDe(f, QStringLiteral("09:00"));
        EXPECT_EQ(f->Filas()[size_t(nueve)].IdTurno, ana);
        EXPECT_EQ(f->DBGrid->item(nueve, 1)->text(), QStringLiteral("Pérez Ana"));
        EXPECT_EQ(f->DBGrid->item(nueve, 2)->text(), QStringLiteral("4444-5555"));
        EXPECT_EQ(f->DBGrid->item(nueve, 5)->text(), QStringLiteral("Reservado"));
        EXPECT_EQ(f->Filas()[size_t(nueve) + 1].IdTurno, luis);
        // Each row its own patient and state, though the day's names are read once.
        EXPECT_EQ(f->DBGrid->item(nueve + 1, 1)->text(), QStringLiteral("Gómez Luis"));
        EXPECT_EQ(f->DBGrid->item(nueve + 1, 5)->text(), QStringLiteral("Reservado"));
        EXPECT_EQ(f->DBGrid->item(filaDe(f, "11:00"), 1)->text(), QStringLiteral("Gómez Luis"));
        // The appointment at 10:00 is deleted, so its slot counts as free again. The invoiced one
        // at 11:00 keeps its slot taken.
        EXPECT_EQ(f->DBGrid->item(filaDe(f, "10:00"), 5)->text(), QStringLiteral("Disponible"));
        EXPECT_EQ(f->DBGrid->item(filaDe(f, "11:00"), 5)->text(), QStringLiteral("Facturado"));
        // Buttons follow the row: a free slot, a booked and an invoiced appointment.
        const struct
        {
            const char *hora;
            bool facturar, eliminar;
        } botones[]
            = { { "08:00", false, false }, { "09:00", true, true }, { "11:00", false, false } };
        // Both buttons need a booked appointment: a free slot has nothing to act on, and an
        // invoiced one may be neither invoiced again nor deleted.
        for (const auto &b : botones) {
            f->DBGrid->setCurrentCell(filaDe(f, b.hora), 0);
            EXPECT_EQ(f->BtnFacturar->isEnabled(), b.facturar) << b.hora;
            EXPECT_EQ(f->BtnEliminar->isEnabled(), b.eliminar) << b.hora;
        }
        // A patient filter and "Solo Turnos Disponibles".
        f->CmbPaciente->setCurrentIndex(f->CmbPaciente->findText(QStringLiteral("Gómez Luis")));
        // With Ana filtered out, 09:00 has a single row again, which brings the 26 rows back to
        // one for each of the 25 slots.
        EXPECT_EQ(f->Filas().size(), 25u);
        EXPECT_EQ(f->Filas()[size_t(filaDe(f, "09:00"))].IdTurno, luis);
        f->ChkSoloDisponibles->click();
        // The patient filter is still on, so the two slots taken out are the ones of Gómez Luis:
        // 25 - 2 = 23.
        EXPECT_EQ(f->Filas().size(), 23u); // 09:00 and 11:00 are booked
        EXPECT_EQ(filaDe(f, "09:00"), -1);
        // A second opening while it shows is refused.
        ComandoMenu(QStringLiteral("ActUsaMedicosTurnos"))();
    });
    EXPECT_EQ(guion.textos(), QStringList { "El formulario de Turnos, ya se encuentra abierto" });
}

TEST_F(TurnosTest, TheAgendaMovesBetweenWorkingDaysAndKeepsTheDayOnATypedHoliday)
{
    turno(dt(1, 8, 30, 3), 60);
    MsjGuion guion;
    agenda([&](TFrmMedTurnosMuestra *f) {
        // Ctrl+Right from Friday: the weekend and the two carnival days are skipped.
        QTest::keyClick(f->DBGrid, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(FechaAQDate(f->CurDate), QDate(2017, 3, 1));
        EXPECT_EQ(f->DateEdit->date(), QDate(2017, 3, 1));
        // Row 1 is the 08:30 slot, where the appointment of 1 March was placed. Finding it there
        // shows that the rows were read again for the new day and not just the date changed.
        EXPECT_EQ(f->Filas()[1].IdTurno != 0, true);
        // The shortcut has to work from the date field too, not only from the grid, although an
        // edit field has its own use for the arrow keys.
        QTest::keyClick(f->DateEdit, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(FechaAQDate(f->CurDate), QDate(2017, 2, 24));
        f->BtnAnterior->click();
        EXPECT_EQ(FechaAQDate(f->CurDate), QDate(2017, 2, 23));
        // Goes back to Friday 24, the day the loop below expects to find unchanged after each
        // refused date.
        f->BtnSiguiente->click();
        // A typed Saturday and a typed holiday keep the day shown.
        for (const QDate d : { QDate(2017, 2, 25), QDate(2017, 2, 27) }) {
            f->DateEdit->setFocus();
            f->DateEdit->setDate(d);
            // Setting the date changes the field only. Return submits it, and a refused date must
            // put the field back to the day on show, so that field and grid agree.
            QTest::keyClick(f->DateEdit, Qt::Key_Return);
            EXPECT_EQ(FechaAQDate(f->CurDate), QDate(2017, 2, 24));
            EXPECT_EQ(f->DateEdit->date(), QDate(2017, 2, 24));
        }
        // A typed working day is shown.
        f->DateEdit->setDate(QDate(2017, 3, 1));
        QTest::keyClick(f->DateEdit, Qt::Key_Return);
        EXPECT_EQ(FechaAQDate(f->CurDate), QDate(2017, 3, 1));
        // "Configuración" comes back to today with the new settings.
        AlMostrarse<TFrmMedDatos>([](TFrmMedDatos *d) {
            d->DBEditBlockTurno->setValue(60);
            d->BtnSalir->click();
        });
        f->ActConfiguracion->trigger();
        EXPECT_EQ(FechaAQDate(f->CurDate), QDate(2017, 2, 24));
        // One-hour slots from 08:00 to 20:00 give 12 steps and 13 rows, which shows that the new
        // length was already used for the rebuilt day.
        EXPECT_EQ(f->Filas().size(), 13u);
    });
    // Two messages for two reasons: the 25th falls on a weekday that is not attended, while the
    // 27th is a Monday that would be attended but is a holiday.
    EXPECT_EQ(guion.textos(),
        (QStringList { "25/02/17 no es un día laborable.", "27/02/17 es un día feriado." }));
}

TEST_F(TurnosTest, AStoredZeroSlotShowsItsMessageInsteadOfADay)
{
    // Creates the row through the module and then sets the zero by SQL, since the settings dialog
    // refuses to store it.
    ASSERT_TRUE(DtModMed().AbrirMedTurnosDatos());
    exec("UPDATE MedTurnosDatos SET BlockTurno = 0");
    MsjGuion guion;
    agenda([](TFrmMedTurnosMuestra *f) {
        EXPECT_TRUE(f->Filas().empty());
        EXPECT_EQ(f->DBGrid->rowCount(), 0);
        // With no day built there are no neighbours to move to, so the navigation is disabled as
        // well.
        EXPECT_FALSE(f->BtnSiguiente->isEnabled());
    });
    EXPECT_EQ(guion.textos(),
        QStringList { "La duración de los turnos debe ser de al menos un minuto." });
}

TEST_F(TurnosTest, TheDayIsReadWithEachAppointmentsExactTimeAndNames)
{
    // A leap day from its first second to its last; the next midnight and a deleted appointment
    // stay out. At 09:00 the later id comes first in the index (its state is lower).
    exec("INSERT INTO MedTurnos (Id_Turno, Id_Entidad, Id_Sucursal, FechaHora, Id_Paciente, "
         "Id_Profesional, Id_ObraSocial, Estado) VALUES "
         "(10, 5, 1, '2024-02-29 09:00:00', 60, 0, 0, 41), "
         "(11, 5, 1, '2024-02-29 09:00:00', 61, 70, 80, 7), "
         "(12, 5, 1, '2024-02-29 00:00:00', 60, 70, 0, 41), "
         "(13, 5, 1, '2024-02-29 23:59:59', 61, 0, 80, 41), "
         "(14, 5, 1, '2024-03-01 00:00:00', 60, 0, 0, 41), "
         "(15, 5, 1, '2024-02-29 10:00:00', 60, 0, 0, 22), "
         "(16, 5, 1, NULL, 60, 0, 0, 41)");
    // Builds one comparable line per appointment. The multi-argument arg call fills %2 to %7 in a
    // single pass, so the patient id, added by the last call, lands in %8 at the end.
    const auto texto = [](const TRFilaAgenda &f) {
        return QStringLiteral("%1 %2 %3|%4|%5|%6|%7|%8")
            .arg(f.IdTurno)
            .arg(f.FechaHora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), f.Paciente,
                f.TelefonoPaciente, f.Profesional, f.ObraSocial, f.EstadoStr)
            .arg(f.IdPaciente);
    };
    QStringList leidas;
    for (const TRFilaAgenda &f : LeerTurnosDia(QDate(2024, 2, 29)))
        leidas << texto(f);
    // Rows come by time and, within the same time, by id: 10 before 11, whatever order the index
    // gives. Missing professionals and insurers read as empty text, and the invoiced appointment
    // is part of the day.
    EXPECT_EQ(leidas,
        (QStringList { "12 2024-02-29 00:00:00 Pérez Ana|4444-5555|Dra. Ruiz||Reservado|60",
            "10 2024-02-29 09:00:00 Pérez Ana|4444-5555|||Reservado|60",
            "11 2024-02-29 09:00:00 Gómez Luis||Dra. Ruiz|Obra Sur|Facturado|61",
            "13 2024-02-29 23:59:59 Gómez Luis|||Obra Sur|Reservado|61" }));
    // One appointment, whatever its state; one without a time has none.
    TRFilaAgenda t;
    // Id 14 is on the first instant of 1 March. It was outside the day read above but can be read
    // alone, as can the deleted id 15.
    ASSERT_TRUE(LeerTurno(14, t));
    EXPECT_EQ(t.FechaHora, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    ASSERT_TRUE(LeerTurno(15, t));
    EXPECT_EQ(
        texto(t), QStringLiteral("15 2024-02-29 10:00:00 Pérez Ana|4444-5555|||Eliminado|60"));
    ASSERT_TRUE(LeerTurno(16, t));
    EXPECT_FALSE(t.FechaHora.isValid());
    // No appointment has id 17, and that is the case that returns false. Id 16 exists without a
    // time, so it is read with an invalid date instead.
    EXPECT_FALSE(LeerTurno(17, t));
}

TEST_F(TurnosTest, DeletingMarksTheAppointmentAndItsServicesAndSparesAnInvoicedOne)
{
    const qint64 id = turno(dt(24, 9, 0), 60, 41, { { 1, "1", "100" } });
    const qint64 facturado = turno(dt(24, 9, 30), 61, 7, { { 2, "1", "40" } });
    MsjGuion guion;
    // The answers are used in the order given: the first press of the button gets No, the second
    // gets Yes.
    guion.responderNo().responderSi();
    agenda([&](TFrmMedTurnosMuestra *f) {
        f->DBGrid->setCurrentCell(filaDe(f, "09:00"), 0);
        f->BtnEliminar->click(); // No
        EXPECT_EQ(fila(id, "Estado"), QStringLiteral("41"));
        f->BtnEliminar->click(); // Yes
        EXPECT_EQ(f->Filas()[size_t(filaDe(f, "09:00"))].IdTurno, 0);
    });
    EXPECT_EQ(guion.textos(),
        (QStringList { "Seguro de eliminar el Turno de Pérez Ana ?",
            "Seguro de eliminar el Turno de Pérez Ana ?" }));
    EXPECT_EQ(fila(id, "Estado"), QStringLiteral("22"));
    // Deletion marks the services with 22 together with the appointment and removes no rows.
    EXPECT_EQ(conceptos(id), QStringList { "1|1|100|22" });
    // An invoiced appointment is refused by the routine as well, whatever the button showed.
    guion.limpiar();
    // Calls the routine directly because the agenda disables the button for this row. The refusal
    // must rest on the stored state, so both the appointment and its service line stay as they
    // were.
    EXPECT_FALSE(EliminarTurno(facturado));
    EXPECT_EQ(fila(facturado, "Estado"), QStringLiteral("7"));
    EXPECT_EQ(conceptos(facturado), QStringList { "2|1|40|20" });
    EXPECT_EQ(guion.textos(), QStringList { "El Turno fue facturado, no es posible eliminarlo." });
}

TEST_F(TurnosTest, ANewAppointmentIsCheckedInOrderAndStoredWithItsServices)
{
    usar(true, true);
    // Patient, professional and insurer, in the order the editor's buttons are pressed below.
    empresas = { 60, 70, 80 };
    // Article 1 appears twice on purpose: adding it again must give a third line and not raise the
    // quantity of the first.
    renglones = { servicio(1, "2", "100"), servicio(2, "1", "40"), servicio(1, "1", "100") };
    MsjGuion guion;
    // Declared outside because it is set once the editor has closed and is needed after the agenda
    // is gone too.
    qint64 nuevo = 0;
    agenda([&](TFrmMedTurnosMuestra *f) {
        abrirFila(f, filaDe(f, "10:30"), [&](TFrmMedABMTurno *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Nuevo Turno"));
            EXPECT_EQ(
                e->LblTurno->text(), QStringLiteral("Viernes 24 de Febrero de 2017 | 10:30 hs."));
            EXPECT_EQ(e->LblPaciente->text(), QStringLiteral("Sin asignar"));
            // The checks, in their order, each keeping the editor open.
            QTest::keyClick(e, Qt::Key_F2);
            e->BtnPaciente->click();
            EXPECT_EQ(e->LblDNI->text(), QStringLiteral("27123456"));
            e->BtnGuardar->click();
            e->BtnProfesional->click();
            e->BtnGuardar->click();
            e->BtnObraSocial->click();
            e->BtnGuardar->click();
            EXPECT_TRUE(e->isVisible());
            for (int i = 0; i < 3; ++i)
                e->BtnAgregar->click();
            // Three presses give three lines, and the total is 2 x 100 + 1 x 40 + 1 x 100 = 340.
            EXPECT_EQ(e->MyQCptos->recordCount(), 3);
            EXPECT_EQ(e->DBGrid->footerText(e->DBGrid->datasetModel()->columnOf("Total")),
                QStringLiteral("340,00"));
            e->MemoObservacion->setFocus();
            // The quotes in the note check that the text reaches the table unchanged and does not
            // break the statement that stores it.
            dialogos::Escribir(e->MemoObservacion, QStringLiteral("Trae estudios 'previos'"));
            e->BtnGuardar->click();
        });
        const int r = filaDe(f, "10:30");
        nuevo = f->Filas()[size_t(r)].IdTurno;
        EXPECT_NE(nuevo, 0);
        EXPECT_EQ(f->DBGrid->item(r, 1)->text(), QStringLiteral("Pérez Ana"));
        EXPECT_EQ(f->DBGrid->item(r, 3)->text(), QStringLiteral("Dra. Ruiz"));
        EXPECT_EQ(f->DBGrid->item(r, 4)->text(), QStringLiteral("Obra Sur"));
    });
    // Each save attempt reports just the first thing missing: F2 stops at the patient, and the
    // next three presses of the button stop one check further on each time.
    EXPECT_EQ(guion.textos(),
        (QStringList { "Debe asignar un Paciente", "Debe asignar un Profesional",
            "Debe asignar una Obra Social", "Debe asignar algun Concepto o Servicio" }));
    EXPECT_EQ(titulos,
        (QStringList { "Seleccione un PacienteC", "Seleccione un ProfesionalV",
            "Seleccione una Obra SocialP", "Seleccione un Concepto2", "Seleccione un Concepto2",
            "Seleccione un Concepto2" }));
    EXPECT_EQ(fila(nuevo,
                  "Id_Entidad, Id_Sucursal, FechaHora, Id_Paciente, Id_Profesional, "
                  "Id_ObraSocial, Observacion, TipoPrecio, Id_Usuario, Estado"),
        QStringLiteral("5|1|2017-02-24 10:30:00|60|70|80|Trae estudios 'previos'|2|7|41"));
    EXPECT_EQ(conceptos(nuevo), (QStringList { "1|2|100|20", "2|1|40|20", "1|1|100|20" }));
    // The temporary copies of the connection went with the editor.
    EXPECT_THROW(ConsultaDtMod({ QStringLiteral("SELECT 1 FROM TurnosTMP") })->open(),
        platform::DatabaseError);
}

TEST_F(TurnosTest, ThePriceTypeRepricesEveryLineAndRemovingAServiceRemovesAllItsLines)
{
    const qint64 id
        = turno(dt(24, 9, 0), 60, 41, { { 1, "2", "100" }, { 2, "1", "40" }, { 1, "1", "100" } });
    MsjGuion guion;
    guion.responderSi();
    agenda([&](TFrmMedTurnosMuestra *f) {
        abrirFila(f, filaDe(f, "09:00"), [&](TFrmMedABMTurno *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Edita Turno"));
            EXPECT_EQ(e->LblPaciente->text(), QStringLiteral("Pérez Ana"));
            EXPECT_FALSE(e->PnlProfesional->isVisibleTo(e));
            EXPECT_EQ(e->MyQCptos->recordCount(), 3);
            // The type is looked up by its data and not by its position in the list. Type 3
            // reprices the existing lines as 2 x 150 + 1 x 60 + 1 x 150 = 510.
            e->CmbTipoPrecio->setCurrentIndex(e->CmbTipoPrecio->findData(3));
            EXPECT_EQ(e->DBGrid->footerText(e->DBGrid->datasetModel()->columnOf("Total")),
                QStringLiteral("510,00"));
            // The first line is the first screw; both screws go.
            e->MyQCptos->first();
            // Deletion goes by article, not by line: both lines of article 1 leave together after
            // a single question, and one line remains.
            e->BtnEliminar->click();
            EXPECT_EQ(e->MyQCptos->recordCount(), 1);
            e->BtnGuardar->click();
        });
    });
    EXPECT_EQ(guion.textos(), QStringList { "Seguro de eliminar Ítem : Tornillo" });
    EXPECT_EQ(fila(id, "TipoPrecio, Estado"), QStringLiteral("3|41"));
    // Saving does not edit stored lines. The three old ones are marked 22 with their former
    // prices, and the one left in the editor is inserted as a new line at its new price of 60.
    EXPECT_EQ(
        conceptos(id), (QStringList { "1|2|100|22", "2|1|40|22", "1|1|100|22", "2|1|60|20" }));
}

TEST_F(TurnosTest, ClosingAnswersDecideWhatIsStored)
{
    const qint64 id = turno(dt(24, 9, 0), 60, 41, { { 2, "1", "40" } });
    // Taken before the editor is opened, so the last check can show that saving renews the update
    // stamp or the user.
    const QString antes = fila(id, "LastUpdate, Id_Usuario");
    // The first line goes to the new appointment at 08:00 and the second to the stored one at
    // 09:00. Company 61 is picked there as its new patient.
    renglones = { servicio(1, "1", "100"), servicio(1, "1", "100") };
    empresas = { 61 };
    MsjGuion guion;
    // One answer for each closing question, in order: Cancel keeps the first editor open, No drops
    // it, and Yes stores the appointment at 09:00.
    guion.responder(QMessageBox::Cancel).responderNo().responderSi();
    agenda([&](TFrmMedTurnosMuestra *f) {
        // A new appointment answered No: nothing at all is stored.
        abrirFila(f, filaDe(f, "08:00"), [&](TFrmMedABMTurno *e) {
            e->BtnAgregar->click();
            e->close(); // Cancel: stays
            EXPECT_TRUE(e->isVisible());
            QTest::keyClick(e, Qt::Key_Escape); // No
        });
        EXPECT_EQ(f->Filas()[size_t(filaDe(f, "08:00"))].IdTurno, 0);
        // A stored one opened and closed untouched: no question, nothing written.
        abrirFila(f, filaDe(f, "09:00"), [](TFrmMedABMTurno *e) { e->close(); });
        // Yes stores without the checks, and the editor does not end with OK.
        abrirFila(f, filaDe(f, "09:00"), [](TFrmMedABMTurno *e) {
            e->BtnAgregar->click();
            e->BtnPaciente->click();
            e->close();
        });
        // The patient stored is now 61, yet the grid still shows the old name: closing with Yes
        // does not end the editor with OK, and the agenda reloads the day only after an OK.
        EXPECT_EQ(f->DBGrid->item(filaDe(f, "09:00"), 1)->text(), QStringLiteral("Pérez Ana"));
        // "&Cancelar" closes without asking.
        abrirFila(f, filaDe(f, "09:00"), [](TFrmMedABMTurno *e) {
            e->BtnAgregar->click();
            e->BtnCancelar->click();
        });
    });
    EXPECT_EQ(guion.textos(),
        (QStringList { "Desea guardar los cambios realizados?",
            "Desea guardar los cambios realizados?", "Desea guardar los cambios realizados?" }));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM MedTurnos"), 1);
    EXPECT_EQ(fila(id, "Id_Paciente, Estado"), QStringLiteral("61|41"));
    // The original line is marked deleted and written again beside the added one, as a save
    // replaces the whole set of services.
    EXPECT_EQ(conceptos(id), (QStringList { "2|1|40|22", "2|1|40|20", "1|1|100|20" }));
    EXPECT_NE(fila(id, "LastUpdate, Id_Usuario"), antes);
}

TEST_F(TurnosTest, AnAppointmentInvoicedElsewhereWhileEditedKeepsItsServices)
{
    const qint64 id = turno(dt(24, 9, 0), 60, 41, { { 2, "1", "40" } });
    renglones = { servicio(1, "1", "100") };
    MsjGuion guion;
    qint64 editado = id;
    AlMostrarse<TFrmMedABMTurno>([&](TFrmMedABMTurno *e) {
        e->BtnAgregar->click();
        // Stands in for another workstation: the state changes after the editor has read the
        // appointment and before it saves. The save must therefore look at the stored state again
        // and not trust the one it loaded.
        exec(QStringLiteral("UPDATE MedTurnos SET Estado = 7 WHERE Id_Turno = %1").arg(id));
        e->BtnGuardar->click();
        EXPECT_TRUE(e->isVisible());
        e->BtnCancelar->click();
    });
    // False opens a stored appointment and true, used in the next test, a new one. The refused
    // save leaves the editor open, so it is the cancel button that decides the result.
    EXPECT_EQ(MostrarTurno(false, editado, dt(24, 9, 0)), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(),
        QStringList { "El Turno fue facturado o eliminado en otro puesto, no es posible "
                      "modificarlo." });
    // The refusal comes before any service is touched: the old line is not marked and the one
    // added in the editor is not stored.
    EXPECT_EQ(conceptos(id), QStringList { "2|1|40|20" });
}

TEST_F(TurnosTest, MoreServicesThanAnInvoiceHoldsAreRefusedAtTheSave)
{
    // One more than the limit of 128, and all of the same article so that a single deletion can
    // empty the list afterwards.
    for (int i = 0; i < 129; ++i)
        renglones << servicio(2, "1", "40");
    empresas = { 60 };
    MsjGuion guion;
    qint64 id = 0;
    AlMostrarse<TFrmMedABMTurno>([&](TFrmMedABMTurno *e) {
        e->BtnPaciente->click();
        for (int i = 0; i < 129; ++i)
            e->BtnAgregar->click();
        e->BtnGuardar->click();
        EXPECT_TRUE(e->isVisible());
        e->MyQCptos->first();
        e->BtnEliminar->click(); // all 129 are the same article
        EXPECT_EQ(e->MyQCptos->recordCount(), 0);
        e->BtnCancelar->click();
    });
    // Queued before the editor runs, since the question about deleting the services appears while
    // MostrarTurno is still executing. The refusal for too many services comes earlier and is only
    // a message, hence the check on the first text.
    guion.responderSi();
    EXPECT_EQ(MostrarTurno(true, id, dt(24, 9, 0)), QMessageBox::Cancel);
    EXPECT_EQ(
        guion.textos().first(), QStringLiteral("Un Turno no puede tener más de 128 conceptos."));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM MedTurnos"), 0);
}

// Adds what invoicing needs: a fixed point of sale, the printed forms and a replacement for the
// printer that records its calls. The counter and the list let a test show that something was
// asked or printed once, or not at all.
class FacturacionTurnosTest : public TurnosTest
{
protected:
    void SetUp() override
    {
        TurnosTest::SetUp();
        if (HasFatalFailure())
            return;
        DialogosTurnos().ElegirPuntoDeVenta.provide([this](quint16 &id) {
            // Counted so that a refused attempt can be shown to stop before the user is asked for
            // a point of sale.
            ++puntosDeVenta;
            id = 1;
            return true;
        });
        // A service invoice needs its type's concept layout before it is stored.
        m_formularios.emplace();
        // The loop variable is an int because a quint8 would wrap from 255 to 0 and never reach
        // the limit. Each printable type gets a copy of its own layout under the name used for
        // service invoices.
        for (int tipo = 1; tipo < 256; ++tipo)
            if (TiposImprimibles.contiene(quint8(tipo)))
                QFile::copy(m_formularios->puesto.archivo(QStringLiteral("tipo%1.frm").arg(tipo)),
                    m_formularios->puesto.archivo(QStringLiteral("tipo%1_Cpto.frm").arg(tipo)));
        // The stored invoice goes to the printer after its unit (printing has its own tests):
        // noted here with the appointment's state the printer would find.
        m_imprimir.emplace(ServiciosGrabacionFacturador().ImprimirComprobanteFacturador,
            [this](const TRComprobante &c, bool, bool deConcepto) {
                // Notes the invoice, whether it is a service invoice, and the states of the booked
                // or invoiced appointments at that moment. With one appointment, "7" at the end
                // means its state had already changed when printing started, and "41" would mean
                // it had not.
                impresos << QStringLiteral("%1|%2|%3")
                                .arg(c.IdComprobante)
                                .arg(deConcepto)
                                .arg(valor("SELECT GROUP_CONCAT(Estado) FROM MedTurnos WHERE "
                                           "Estado IN (7, 41)")
                                         .toString());
            });
    }
    // Gives the invoice lines in their printed order, separated by spaces, as article, quantity
    // and price.
    QString lineas(qint64 idComp)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Articulo, Cantidad * 1E0, "
                                      "Precio * 1E0) FROM Ventas WHERE Id_Comprobante = %1 "
                                      "ORDER BY NroDeRenglon")
                           .arg(idComp))
            .join(u' ');
    }
    int puntosDeVenta = 0;
    QStringList impresos;

private:
    std::optional<FormulariosPtoVta> m_formularios;
    std::optional<platform::ScopedHook<void(const TRComprobante &, bool, bool)>> m_imprimir;
};

TEST_F(FacturacionTurnosTest, InvoicingFromTheAgendaStoresTheBookedQuantitiesOnce)
{
    const qint64 id = turno(dt(24, 9, 0), 60, 41, { { 1, "3", "100" }, { 2, "2.5", "60" } });
    // The row another workstation's agenda still shows booked.
    TRFilaAgenda otroPuesto;
    // Read before the invoice exists, so this copy goes on saying "booked" after the stored state
    // has changed. It is used at the end to try a second invoice.
    ASSERT_TRUE(LeerTurno(id, otroPuesto));
    MsjGuion guion;
    agenda([&](TFrmMedTurnosMuestra *f) {
        const int fila = filaDe(f, "09:00");
        ASSERT_GE(fila, 0);
        f->DBGrid->setCurrentCell(fila, 0);
        ASSERT_TRUE(f->BtnFacturar->isEnabled());
        f->BtnFacturar->click();
        EXPECT_EQ(f->DBGrid->item(fila, 5)->text(), QStringLiteral("Facturado"));
        EXPECT_FALSE(f->BtnFacturar->isEnabled());
        EXPECT_FALSE(f->BtnEliminar->isEnabled());
        // Opened again, it only shows: nothing to change, add, remove or store, and no question
        // when it closes.
        bool abierto = false;
        // The flag shows that the editor really opened. Without it the expectations inside would
        // be skipped unnoticed if the row opened nothing.
        abrirFila(f, fila, [&](TFrmMedABMTurno *e) {
            abierto = true;
            EXPECT_TRUE(e->BtnGuardar->isHidden());
            EXPECT_TRUE(e->BtnAgregar->isHidden());
            EXPECT_TRUE(e->BtnEliminar->isHidden());
            EXPECT_FALSE(e->BtnSalir->isHidden());
            // The cast gives the braced list a single element type, which the loop needs in order
            // to deduce it.
            for (QWidget *w :
                { e->PnlPaciente, e->PnlTipoPrecio, static_cast<QWidget *>(e->MemoObservacion) })
                EXPECT_FALSE(w->isEnabled());
            e->close();
        });
        EXPECT_TRUE(abierto);
    });
    EXPECT_EQ(puntosDeVenta, 1);
    // Neither invoicing nor closing the read-only editor may raise a message or a question.
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    ASSERT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 1);
    const qint64 factura = entero("SELECT Id_Comprobante FROM Facturas");
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Empresa, Id_PtoVta, DATE(Fecha)) "
                                   "FROM Facturas WHERE Id_Comprobante = %1")
                        .arg(factura))
                  .toString(),
        QStringLiteral("60|1|2017-02-24"));
    // Each service with the quantity booked, not one.
    EXPECT_EQ(lineas(factura), QStringLiteral("1|3|100 2|2.5|60"));
    EXPECT_EQ(fila(id, "Estado"), QStringLiteral("7"));
    // Printed once, as a service invoice, with the appointment already invoiced.
    EXPECT_EQ(impresos, QStringList { QStringLiteral("%1|1|7").arg(factura) });

    // The other workstation is refused by the stored state before it is asked anything: no
    // second invoice, no number used.
    const qint64 nro = proximoNro(TipoCmp::FacturaB);
    guion.limpiar();
    EXPECT_EQ(FacturarTurno(otroPuesto), 0);
    EXPECT_EQ(puntosDeVenta, 1);
    EXPECT_EQ(guion.textos(),
        QStringList { "El Turno de Pérez Ana ya fue facturado o eliminado en otro puesto." });
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 1);
    EXPECT_EQ(proximoNro(TipoCmp::FacturaB), nro);
    EXPECT_EQ(impresos.size(), 1);
    EXPECT_EQ(fila(id, "Estado"), QStringLiteral("7"));
}

TEST_F(FacturacionTurnosTest, AFailedSaveLeavesTheAppointmentBookedAndNoServicesMeansNoInvoice)
{
    const qint64 id = turno(dt(24, 9, 0), 60, 41, { { 1, "1", "100" } });
    const qint64 vacio = turno(dt(24, 9, 30), 61);
    TRFilaAgenda t;
    ASSERT_TRUE(LeerTurno(id, t));
    // The number is refused after the appointment's step ran: the whole unit goes.
    exec("CREATE TRIGGER RechazaNumero BEFORE UPDATE ON NumeradoresComprobantes FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'");
    {
        // The inner block ends this script before the second part starts its own, so the messages
        // of the two attempts are not mixed.
        MsjGuion guion;
        EXPECT_EQ(FacturarTurno(t), 0);
        EXPECT_FALSE(guion.pedidos().empty());
    }
    // Removed before the appointment without services is tried, so that its refusal can come only
    // from the missing services.
    exec("DROP TRIGGER RechazaNumero");
    // Back to 41 although the step that marks it as invoiced had already run, which shows that the
    // state, the invoice and the number are stored or undone together.
    EXPECT_EQ(fila(id, "Estado"), QStringLiteral("41"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);

    ASSERT_TRUE(LeerTurno(vacio, t));
    MsjGuion guion;
    EXPECT_EQ(FacturarTurno(t), 0);
    EXPECT_EQ(guion.textos(), QStringList { "El Truno de Gómez Luis, no posee conceptos." });
    // Refusing for lack of services must not change the state, so the appointment can still be
    // completed and invoiced later.
    EXPECT_EQ(fila(vacio, "Estado"), QStringLiteral("41"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);
}

TEST_F(FacturacionTurnosTest, TwoWorkstationsInvoicingOneAppointmentStoreOneInvoice)
{
    const qint64 id = turno(dt(24, 9, 0), 60, 41, { { 1, "1", "100" } });
    TRFilaAgenda t;
    ASSERT_TRUE(LeerTurno(id, t));
    const qint64 antes = proximoNro(TipoCmp::FacturaB);
    // The other workstation holds the appointment's row while it invoices it, then commits.
    testsupport::TOtroPuestoRetiene otro(databaseName(),
        { QStringLiteral("SELECT Estado FROM MedTurnos WHERE Id_Turno = %1 FOR UPDATE").arg(id),
            QStringLiteral("UPDATE MedTurnos SET Estado = 7 WHERE Id_Turno = %1").arg(id) });
    MsjGuion guion;
    // The row is locked by the other connection at this point. The call has to wait for that
    // commit and then judge the state it finds, 7. A read that took no lock could still see 41 and
    // go on to a second invoice.
    EXPECT_EQ(FacturarTurno(t), 0);
    // An empty text means that the other workstation ended without an error. Together with the
    // commit checked next, it ties the refusal above to that invoice and not to a failure in the
    // helper.
    EXPECT_EQ(otro.Terminar(), "");
    EXPECT_TRUE(otro.Confirmado());
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 0);
    // The losing side must not have taken a number, even though it began while the appointment
    // still looked booked.
    EXPECT_EQ(proximoNro(TipoCmp::FacturaB), antes);
    EXPECT_EQ(fila(id, "Estado"), QStringLiteral("7"));
}

} // namespace
} // namespace pruebas
