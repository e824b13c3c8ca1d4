/*
 * Drives the date dialog and the date-and-time dialog with keystrokes and checks what comes back
 * to the caller. AlMostrarse leaves a callback that acts on the dialog once it is shown;
 * PedirFecha or PedirFechaHora then opens it and hands back a result and the chosen values. The
 * callback has to be registered first, because the request returns only after the dialog closes.
 * The fixture replaces the system clock, so the date proposed for an empty value is known.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/frmdlgfechahora.h"
#include "foundation/frmpropietariodialogos.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

using dialogos::AlMostrarse;

namespace {

class FrmDlgFecha : public dialogos::DialogoTest
{
protected:
    void SetUp() override
    {
        DialogoTest::SetUp();
        // An empty date is expected to open on this day; the time of day matters only to the
        // date-and-time dialog.
        SetRelojSistema([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)); });
    }
    void TearDown() override
    {
        // The replaced clock outlives the test object, so it is removed here and later tests do
        // not inherit it.
        SetRelojSistema({});
        DialogoTest::TearDown();
    }
};

TEST_F(FrmDlgFecha, FechaVaciaEmpiezaHoyYSeDevuelveConAceptar)
{
    // The callback presses Up in every case, so final is one day after mostrada when F2 accepts
    // (15 March gives 16) and equals inicial when Esc cancels.
    struct Caso
    {
        const char *nombre;
        TDateTime inicial;
        QDate mostrada;
        int tecla;
        TModalResult resultado;
        TDateTime final;
    };
    const TDateTime dado = CodificarFecha(2023, 12, 30);
    const Caso casos[] = {
        { "vacía empieza hoy", 0, QDate(2024, 3, 15), Qt::Key_F2, QMessageBox::Ok,
            CodificarFecha(2024, 3, 16) },
        { "dada", dado, QDate(2023, 12, 30), Qt::Key_F2, QMessageBox::Ok,
            CodificarFecha(2023, 12, 31) },
        { "Esc no la cambia", dado, QDate(2023, 12, 30), Qt::Key_Escape, QMessageBox::Cancel,
            dado },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        AlMostrarse<TFrmDlgFecha>([&c](TFrmDlgFecha *dlg) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Fecha"));
            EXPECT_EQ(dlg->DtTmPckFecha->date(), c.mostrada);
            // The arrow moves the day section a day on.
            dlg->DtTmPckFecha->setCurrentSection(QDateTimeEdit::DaySection);
            QTest::keyClick(dlg->DtTmPckFecha, Qt::Key_Up);
            QTest::keyClick(dlg->DtTmPckFecha, Qt::Key(c.tecla));
        });
        TDateTime fecha = c.inicial;
        EXPECT_EQ(PedirFecha(QString(), fecha), c.resultado);
        EXPECT_DOUBLE_EQ(fecha, c.final);
    }
}

TEST_F(FrmDlgFecha, DuenoYTeclaEnterSinCambios)
{
    QWidget dueno;
    FrmPropietarioDialogos = &dueno;
    // The dialog must leave the Enter-as-Tab mode as it found it, whether off or on, both while
    // shown and after closing.
    for (const bool enter : { false, true }) {
        if (enter)
            ActivarEnterComoTab();
        else
            DesactivarEnterComoTab();
        AlMostrarse<TFrmDlgFecha>([enter, &dueno](TFrmDlgFecha *dlg) {
            EXPECT_EQ(EnterComoTabActivo(), enter);
            EXPECT_EQ(dlg->parentWidget(), &dueno);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vencimiento"));
            dlg->reject();
        });
        TDateTime fecha = 0;
        EXPECT_EQ(PedirFecha(QStringLiteral("Vencimiento"), fecha), QMessageBox::Cancel);
        // The dialog had a date on display, but a cancelled request leaves the caller's empty
        // value at 0.
        EXPECT_DOUBLE_EQ(fecha, 0);
        EXPECT_EQ(EnterComoTabActivo(), enter);
    }
}

TEST_F(FrmDlgFecha, FechaYHora)
{
    // Empty date: now; otherwise the date and time given. Both come back only on OK.
    AlMostrarse<TFrmDlgFechaHora>([](TFrmDlgFechaHora *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Fecha y Hora"));
        EXPECT_EQ(dlg->LblFecha->text(), QStringLiteral("Fecha :"));
        EXPECT_EQ(dlg->LblHora->text(), QStringLiteral("Hora :"));
        EXPECT_EQ(dlg->parentWidget(), nullptr);
        EXPECT_EQ(dlg->DtTmPckFecha->date(), QDate(2024, 3, 15));
        EXPECT_EQ(dlg->cxTmEdt->time(), QTime(10, 20, 30));
        // Up on the hour section turns 10:20:30 into 11:20:30; minutes, seconds and the date are
        // expected to stay.
        dlg->cxTmEdt->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(dlg->cxTmEdt, Qt::Key_Up);
        QTest::keyClick(dlg->cxTmEdt, Qt::Key_F2);
    });
    TDateTime fecha = 0;
    TDateTime hora = 0;
    EXPECT_EQ(PedirFechaHora(QString(), fecha, hora), QMessageBox::Ok);
    EXPECT_DOUBLE_EQ(fecha, CodificarFecha(2024, 3, 15));
    EXPECT_NEAR(hora, CodificarHora(11, 20, 30), 1e-9);

    AlMostrarse<TFrmDlgFechaHora>([](TFrmDlgFechaHora *dlg) {
        EXPECT_EQ(dlg->DtTmPckFecha->date(), QDate(2020, 2, 29));
        EXPECT_EQ(dlg->cxTmEdt->time(), QTime(23, 59, 0));
        QTest::keyClick(dlg->cxTmEdt, Qt::Key_Escape);
    });
    fecha = CodificarFecha(2020, 2, 29);
    // Setting the values after registering the callback is in time, since it runs only inside the
    // call below.
    hora = CodificarHora(23, 59, 0);
    EXPECT_EQ(PedirFechaHora(QStringLiteral("Turno"), fecha, hora), QMessageBox::Cancel);
    EXPECT_DOUBLE_EQ(fecha, CodificarFecha(2020, 2, 29));
    EXPECT_NEAR(hora, CodificarHora(23, 59, 0), 1e-9);
}

} // namespace
