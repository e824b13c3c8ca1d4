/*
 * Tests the date range dialog and PedirRangoFechas, which shows it and hands the chosen dates back
 * through its two reference arguments. Each dialog test first gives AlMostrarse the steps to carry
 * out on the open dialog and only then calls PedirRangoFechas, so the code written above the call
 * runs during it. The first fixture replaces both the working date and the system clock; that
 * state would outlive a test, so its TearDown removes both. The last test takes the working date
 * without a replacement, first from the clock and then over a database connection.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/frmfechasdesdehasta.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

// The working date is 15 February 2024 and the system clock stands in 2030, so a dialog that read
// the wrong one would show a date almost six years off and fail.
class FrmFechasDesdeHasta : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_appMsg = std::make_unique<TAppMsg>();
        // The workstation's clock and the server's working date differ on purpose.
        SetRelojSistema([] { return QDateTime(QDate(2030, 1, 1), QTime(8, 0)); });
        FijarTrabajo(QDate(2024, 2, 15));
    }
    void TearDown() override
    {
        // An empty function removes the replacement. Without this, later tests in the same process
        // would go on reading the fixed date.
        FijarFechaTrabajoRangoFechas({});
        SetRelojSistema({});
        m_appMsg.reset();
    }
    static void FijarTrabajo(const QDate &fecha)
    {
        // Half a day is added, so the working date carries a time of noon and the tests cover a
        // date with a fraction. The date is captured by value because the function runs after
        // FijarTrabajo has returned.
        FijarFechaTrabajoRangoFechas([fecha] { return QDateAFecha(fecha) + 0.5; });
    }
    std::unique_ptr<TAppMsg> m_appMsg;
};

TEST_F(FrmFechasDesdeHasta, PeriodosConTeclasDeFuncion)
{
    struct Caso
    {
        const char *nombre;
        QDate trabajo;
        int tecla;
        QDate desde;
        QDate hasta;
    };
    // F6 and F7 cover the whole calendar month or year, so they may end after the working date: 15
    // February 2024 with F6 gives 1 to 29 February. F8 and F9 end on the working date and go back
    // six or twelve months. Where the target month is shorter, its last day is used: six months
    // before 31 August is 28 February in 2023 and 29 February in 2024.
    const Caso casos[] = {
        { "F5 hoy", QDate(2024, 2, 15), Qt::Key_F5, QDate(2024, 2, 15), QDate(2024, 2, 15) },
        { "F6 mes bisiesto", QDate(2024, 2, 15), Qt::Key_F6, QDate(2024, 2, 1),
            QDate(2024, 2, 29) },
        { "F7 año", QDate(2024, 2, 15), Qt::Key_F7, QDate(2024, 1, 1), QDate(2024, 12, 31) },
        { "F8 desde 31 de agosto", QDate(2023, 8, 31), Qt::Key_F8, QDate(2023, 2, 28),
            QDate(2023, 8, 31) },
        { "F8 desde 31 de agosto bisiesto", QDate(2024, 8, 31), Qt::Key_F8, QDate(2024, 2, 29),
            QDate(2024, 8, 31) },
        { "F9 un año", QDate(2024, 3, 10), Qt::Key_F9, QDate(2023, 3, 10), QDate(2024, 3, 10) },
        { "F9 el 29 de febrero", QDate(2024, 2, 29), Qt::Key_F9, QDate(2023, 2, 28),
            QDate(2024, 2, 29) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Replaces the fixture's date before the dialog opens, since a dialog with empty dates
        // starts from the working date.
        FijarTrabajo(c.trabajo);
        AlMostrarse<TFrmFechasDesdeHasta>([&c](TFrmFechasDesdeHasta *dlg) {
            EXPECT_TRUE(EnterComoTabActivo());
            QTest::keyClick(dlg->DTPckFDesde, Qt::Key(c.tecla));
            EXPECT_EQ(dlg->DTPckFDesde->date(), c.desde);
            EXPECT_EQ(dlg->DTPckFHasta->date(), c.hasta);
            QTest::keyClick(dlg->DTPckFHasta, Qt::Key_F2);
        });
        // Zero stands for an empty date.
        TDateTime desde = 0;
        TDateTime hasta = 0;
        EXPECT_EQ(PedirRangoFechas(QString(), desde, hasta), QMessageBox::Ok);
        EXPECT_EQ(FechaAQDate(desde), c.desde);
        EXPECT_EQ(FechaAQDate(hasta), c.hasta);
        // The dialog leaves the Enter-as-Tab switch as it was before the call: off here, on in
        // DesdePosteriorAHastaNoSeAcepta, which turns it on first.
        EXPECT_FALSE(EnterComoTabActivo());
    }
}

TEST_F(FrmFechasDesdeHasta, ArrancaEnLaFechaDelServidorConSusTextos)
{
    AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Fechas"));
        // The texts are gathered in one list so that a single comparison checks them all and a
        // failure prints both lists.
        const QStringList radios = { dlg->RdoBtnHoy->text(), dlg->RdoBtnMesActual->text(),
            dlg->RdoBtnAnoActual->text(), dlg->RdoBtnUlt6Meses->text(),
            dlg->RdoBtnUlt12Meses->text(), dlg->RdoBtnSinFechas->text() };
        EXPECT_EQ(radios,
            (QStringList { "[F5] &Hoy", "[F6] &Mes Actual", "[F7] &Año Actual", "[F8] &Ult.6 Meses",
                "[F9] &Ult.12 Meses", "[F12] Sin Período" }));
        EXPECT_EQ(dlg->GrpBxPeriodo->title(), QStringLiteral("Período"));
        EXPECT_EQ(dlg->GrpBxMesAno->title(), QStringLiteral("Período"));
        EXPECT_EQ(dlg->LblAno->text(), QStringLiteral("Año :"));
        EXPECT_TRUE(dlg->BtnAceptar->isDefault());
        // Empty dates start at the server's working date, not at this machine's.
        EXPECT_EQ(dlg->DTPckFDesde->date(), QDate(2024, 2, 15));
        EXPECT_EQ(dlg->DTPckFHasta->date(), QDate(2024, 2, 15));
        EXPECT_EQ(dlg->CmbxMes->currentText(), QStringLiteral("Febrero"));
        EXPECT_EQ(dlg->CmbxAno->currentText(), QStringLiteral("2024"));
        EXPECT_EQ(QApplication::focusWidget(), dlg->DTPckFDesde);
        QTest::keyClick(dlg->DTPckFDesde, Qt::Key_F2);
    });
    // Both dates go in empty, and accepting without touching anything must bring back the working
    // date, not zero.
    TDateTime desde = 0;
    TDateTime hasta = 0;
    EXPECT_EQ(PedirRangoFechas(QString(), desde, hasta), QMessageBox::Ok);
    EXPECT_EQ(FechaAQDate(desde), QDate(2024, 2, 15));
    EXPECT_EQ(FechaAQDate(hasta), QDate(2024, 2, 15));

    // Given dates are shown as they are; the month and year boxes still show the working date.
    AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Ventas"));
        EXPECT_EQ(dlg->DTPckFDesde->date(), QDate(2020, 5, 10));
        EXPECT_EQ(dlg->DTPckFHasta->date(), QDate(2021, 6, 11));
        EXPECT_EQ(dlg->CmbxMes->currentText(), QStringLiteral("Febrero"));
        QTest::keyClick(dlg->DTPckFDesde, Qt::Key_Escape);
    });
    desde = CodificarFecha(2020, 5, 10);
    hasta = CodificarFecha(2021, 6, 11);
    // Escape closes the dialog with Cancel, and the dates come back exactly as they were passed
    // in.
    EXPECT_EQ(PedirRangoFechas(QStringLiteral("Ventas"), desde, hasta), QMessageBox::Cancel);
    EXPECT_EQ(FechaAQDate(desde), QDate(2020, 5, 10));
    EXPECT_EQ(FechaAQDate(hasta), QDate(2021, 6, 11));
}

// Runs the period without dates twice, once accepted with F2 and once cancelled with Escape. Both
// dates go in as January 2024 and in both runs come back as the wide range from 1900 to 2099.
TEST_F(FrmFechasDesdeHasta, SinPeriodoApagaLasFechasYDaElRangoSinFechas)
{
    for (const int tecla : { int(Qt::Key_F2), int(Qt::Key_Escape) }) {
        SCOPED_TRACE(tecla);
        AlMostrarse<TFrmFechasDesdeHasta>([tecla](TFrmFechasDesdeHasta *dlg) {
            QTest::keyClick(dlg->DTPckFDesde, Qt::Key_F12);
            EXPECT_TRUE(dlg->RdoBtnSinFechas->isChecked());
            // The labels go off together with their boxes. The object name in the message tells
            // which widget failed, as the loop itself does not show it.
            for (QWidget *w :
                std::initializer_list<QWidget *> { dlg->CmbxMes, dlg->CmbxAno, dlg->DTPckFDesde,
                    dlg->DTPckFHasta, dlg->LblDesde, dlg->LblHasta, dlg->LblMes, dlg->LblAno })
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            // Any other period switches them on again.
            QTest::mouseClick(dlg->RdoBtnMesActual, Qt::LeftButton);
            EXPECT_TRUE(dlg->DTPckFDesde->isEnabled());
            EXPECT_TRUE(dlg->LblAno->isEnabled());
            EXPECT_EQ(dlg->DTPckFHasta->date(), QDate(2024, 2, 29));
            // Goes back to the period without dates before closing; otherwise F2 would accept the
            // February range that the click has just set.
            QTest::keyClick(dlg, Qt::Key_F12);
            QTest::keyClick(dlg, Qt::Key(tecla));
        });
        TDateTime desde = CodificarFecha(2024, 1, 1);
        TDateTime hasta = CodificarFecha(2024, 1, 31);
        const TModalResult esperado = tecla == Qt::Key_F2 ? QMessageBox::Ok : QMessageBox::Cancel;
        EXPECT_EQ(PedirRangoFechas(QString(), desde, hasta), esperado);
        // Whatever the answer: callers test the result before they use the dates.
        EXPECT_TRUE(EsRangoSinFechas(desde, hasta));
        EXPECT_EQ(FechaAQDate(desde), QDate(1900, 1, 1));
        EXPECT_EQ(FechaAQDate(hasta), QDate(2099, 12, 31));
    }
}

// The steps build on each other, and each one replaces only the month or only the year of the from
// date. Starting at 4 July 2023, choosing March gives March 2023, typing 2020 gives March 2020,
// and choosing February gives 1 to 29 February 2020, the range that F2 returns.
TEST_F(FrmFechasDesdeHasta, MesYAnioElegidos)
{
    AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *dlg) {
        // "Marzo" with the from date in 2023.
        dlg->CmbxMes->setCurrentIndex(2);
        EXPECT_EQ(dlg->DTPckFDesde->date(), QDate(2023, 3, 1));
        EXPECT_EQ(dlg->DTPckFHasta->date(), QDate(2023, 3, 31));
        // A year typed: the from date's month in that year (each digit counts as typed).
        QLineEdit *anio = dlg->CmbxAno->lineEdit();
        anio->selectAll();
        QTest::keyClick(anio, Qt::Key_Delete);
        EXPECT_EQ(dlg->DTPckFDesde->date(), QDate(2023, 3, 1)); // empty: nothing changes
        // The box holds 2, 20 and 202 on the way. The month must still be March once the fourth
        // digit is in.
        Escribir(anio, QStringLiteral("2020"));
        EXPECT_EQ(dlg->DTPckFDesde->date(), QDate(2020, 3, 1));
        EXPECT_EQ(dlg->DTPckFHasta->date(), QDate(2020, 3, 31));
        // Letters do not get into the year box.
        Escribir(anio, QStringLiteral("x"));
        EXPECT_EQ(anio->text(), QStringLiteral("2020"));
        // February of a leap year picked from the list.
        dlg->CmbxMes->setCurrentIndex(1);
        EXPECT_EQ(dlg->DTPckFHasta->date(), QDate(2020, 2, 29));
        QTest::keyClick(anio, Qt::Key_F2);
    });
    TDateTime desde = CodificarFecha(2023, 7, 4);
    TDateTime hasta = CodificarFecha(2023, 7, 5);
    EXPECT_EQ(PedirRangoFechas(QString(), desde, hasta), QMessageBox::Ok);
    EXPECT_EQ(FechaAQDate(desde), QDate(2020, 2, 1));
    EXPECT_EQ(FechaAQDate(hasta), QDate(2020, 2, 29));
}

TEST_F(FrmFechasDesdeHasta, DesdePosteriorAHastaNoSeAcepta)
{
    // Records the messages shown while it is alive. The lambda holds it by reference, so it has to
    // outlive the PedirRangoFechas call.
    MsjGuion guion;
    ActivarEnterComoTab();
    AlMostrarse<TFrmFechasDesdeHasta>([&guion](TFrmFechasDesdeHasta *dlg) {
        // The dialog opens with the focus on the from date. Moving it away first means the later
        // focus check can only pass if the refusal brought it back.
        dlg->BtnAceptar->setFocus();
        dlg->BtnAceptar->click();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(guion.textos(),
            QStringList {
                QStringLiteral("La fecha \"Desde\" no puede ser superior a la fecha \"Hasta\".") });
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
        EXPECT_EQ(QApplication::focusWidget(), dlg->DTPckFDesde);
        // Corrected, it is accepted.
        dlg->DTPckFHasta->setDate(QDate(2024, 5, 10));
        // Both dates are now 10 May, so this also shows that a range of a single day is accepted.
        QTest::keyClick(dlg->DTPckFHasta, Qt::Key_F2);
    });
    // The range is reversed by one day only, the smallest difference that must be refused.
    TDateTime desde = CodificarFecha(2024, 5, 10);
    TDateTime hasta = CodificarFecha(2024, 5, 9);
    EXPECT_EQ(PedirRangoFechas(QString(), desde, hasta), QMessageBox::Ok);
    EXPECT_EQ(FechaAQDate(hasta), QDate(2024, 5, 10));
    EXPECT_TRUE(EnterComoTabActivo());
}

} // namespace

namespace {

// Without a seam the ready periods count from the server's clock, read through the main data
// module; without a connection, from this workstation's.
class FechaTrabajoServidor : public testsupport::DatabaseTest
{
protected:
    void TearDown() override
    {
        // The data module is released first, so that its connection to the test database is gone
        // before the base class does its own teardown.
        LiberarDtMod();
        testsupport::DatabaseTest::TearDown();
    }
};

TEST_F(FechaTrabajoServidor, LeeLaFechaDelServidor)
{
    FijarFechaTrabajoRangoFechas({});
    SetRelojSistema([] { return QDateTime(QDate(2030, 1, 1), QTime(8, 0)); });
    // No connection exists yet, so the result is the replaced system clock. Days are whole numbers
    // and the time is the fraction: eight in the morning is 8/24.
    EXPECT_DOUBLE_EQ(FechaTrabajoRangoFechas(), CodificarFecha(2030, 1, 1) + 8.0 / 24);

    ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
    // Read while the system clock still says 2030. A value taken from that clock would be years
    // away from the real time and fail below.
    const TDateTime servidor = FechaTrabajoRangoFechas();
    // The real clock must be back before Ahora is called for the comparison, which allows a
    // difference of one hour, 1/24 of a day.
    SetRelojSistema({});
    // The server runs on this machine: its clock, not the test clock of 2030.
    EXPECT_NEAR(servidor, Ahora(), 1.0 / 24);
}

} // namespace
