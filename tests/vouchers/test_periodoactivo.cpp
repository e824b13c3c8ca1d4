// The active period of voucher dates: the window at month ends, the row created on first use,
// and who may go outside the window.

#include "comprobantes_prueba.h"

#include "foundation/dtmodescalares.h"
#include "tests/support/msjguion.h"
#include "vouchers/numeracion/periodoactivo.h"

#include <cmath>

using pruebas::ComprobantesTest;

// Each edge is reached by repeated one-month steps, where a shortened day stays shortened: 31
// March back two months gives 28 January, while a single jump of two months would give 31 January.
// Going forward, a month end leads to the next month end.
TEST(PeriodoActivo, WindowStepsOneMonthAtATime)
{
    const struct
    {
        QDate hoy;
        // The two counts are independent; with 0 back, the window starts today, as in the last
        // case.
        int atras, adelante;
        QDate desde, hasta;
    } casos[] = {
        { { 2026, 3, 15 }, 2, 2, { 2026, 1, 15 }, { 2026, 5, 15 } },
        // 31 March: 28 February, then 28 January; 30 April (month end), then 31 May.
        { { 2027, 3, 31 }, 2, 2, { 2027, 1, 28 }, { 2027, 5, 31 } },
        // 30 April: 30 March, 28 February; 31 May, 30 June.
        { { 2027, 4, 30 }, 2, 2, { 2027, 2, 28 }, { 2027, 6, 30 } },
        { { 2028, 2, 29 }, 1, 1, { 2028, 1, 29 }, { 2028, 3, 31 } },
        { { 2026, 12, 31 }, 1, 1, { 2026, 11, 30 }, { 2027, 1, 31 } },
        { { 2026, 1, 30 }, 0, 1, { 2026, 1, 30 }, { 2026, 2, 28 } },
    };
    for (const auto &c : casos) {
        // A TDateTime counts days, with the time as the fraction, so the 0.6 added below is 14:24
        // of the same day.
        TDateTime desde = 0, hasta = 0;
        // The time of day of "now" is dropped.
        VentanaPeriodoActivo(QDateAFecha(c.hoy) + 0.6, c.atras, c.adelante, desde, hasta);
        EXPECT_EQ(FechaAQDate(desde), c.desde) << c.hoy.toString().toStdString();
        EXPECT_EQ(FechaAQDate(hasta), c.hasta) << c.hoy.toString().toStdString();
    }
}

TEST_F(ComprobantesTest, ActivePeriodRowAndWhoMayLeaveTheWindow)
{
    const auto filas = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesPeriodoActivoDatos WHERE "
                                    "Id_Entidad = 5"))
            .toInt();
    };
    const TDateTime hoy = GetFechaHoraServidor();
    // Three months is one more than a newly created row allows, so this date falls outside once
    // the row is active.
    const TDateTime lejos = RestarMeses(3, hoy);
    MsjGuion guion;
    // First use: the row is created (not active) and every date passes.
    EXPECT_TRUE(VerificarPeriodoActivo(lejos));
    EXPECT_EQ(filas(), 1);
    // Two months back, two ahead and not active, run together as 220.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(MesesAtras, MesesAdelante, Activo) FROM "
                                   "ComprobantesPeriodoActivoDatos"))
                  .toString(),
        QStringLiteral("220"));
    // Creating the row again must keep the one already there and add no second.
    CrearPeriodoActivoEntidad(5);
    EXPECT_EQ(filas(), 1);
    EXPECT_TRUE(VerificarPeriodoActivo(lejos));

    exec("UPDATE ComprobantesPeriodoActivoDatos SET Activo = TRUE");
    // A zero date passes even with the period active.
    EXPECT_TRUE(VerificarPeriodoActivo(0));
    EXPECT_TRUE(VerificarPeriodoActivo(hoy));
    // Whole day plus 0.99 is about 23:45 on the day two months back: the edge day still belongs to
    // the window, whatever the time.
    EXPECT_TRUE(VerificarPeriodoActivo(std::floor(RestarMeses(2, hoy)) + 0.99));
    EXPECT_TRUE(guion.pedidos().empty());

    const QString fuera = QStringLiteral(
        "El Comprobante que desea dar de alta, se encuentra fuera del rango de tiempo establecido");
    const QString confirmar = QStringLiteral("Confirmar el Alta del comprobante fuera de Rango.?");
    // Without the supervisor's right, a date outside the window on either side gets the message
    // and is refused, with no question asked.
    FijarEsSupervisor([] { return false; });
    EXPECT_FALSE(VerificarPeriodoActivo(lejos));
    EXPECT_FALSE(VerificarPeriodoActivo(SumarMeses(3, hoy)));
    EXPECT_EQ(guion.textos(), (QStringList { fuera, fuera }));

    FijarEsSupervisor([] { return true; });
    MsjGuion admin;
    // The answers are used in order, so the same date is refused first and accepted next. Each
    // attempt shows the warning before it asks.
    admin.responderNo().responderSi();
    EXPECT_FALSE(VerificarPeriodoActivo(lejos));
    EXPECT_TRUE(VerificarPeriodoActivo(lejos));
    EXPECT_EQ(admin.textos(), (QStringList { fuera, confirmar, fuera, confirmar }));
}
