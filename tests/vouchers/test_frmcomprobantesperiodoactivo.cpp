// The active period screen: first opening, the window it shows, and changes kept on every close.

#include "comprobantes_prueba.h"

#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/numeracion/periodoactivo.h"
#include "vouchers/pantalla/frmcomprobantesperiodoactivo.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

using dialogos::AlMostrarse;

namespace {
using FrmPeriodoActivoTest = pruebas::ComprobantesTest;
}

// The steps are handed over before MostrarPeriodoActivo opens the screen and run once it shows.
// The row is read back afterwards, so the values checked are those stored by closing with Esc.
TEST_F(FrmPeriodoActivoTest, FirstOpeningCreatesTheRowAndEscKeepsTheChanges)
{
    AlMostrarse<TFrmComprobantesPeriodoActivo>([](TFrmComprobantesPeriodoActivo *f) {
        EXPECT_FALSE(f->ChkActivo->isChecked());
        EXPECT_EQ(f->SpnMesesAtras->value(), 2);
        EXPECT_EQ(f->SpnMesesAdelante->value(), 2);
        // Neither number goes below 1.
        f->SpnMesesAtras->setValue(0);
        EXPECT_EQ(f->SpnMesesAtras->value(), 1);
        f->SpnMesesAdelante->setValue(6);
        // QCheckBox reacts to clicks on its box and label, not on the empty space beside them, so
        // the click goes near the left edge at mid height.
        QTest::mouseClick(f->ChkActivo, Qt::LeftButton, {}, QPoint(6, f->ChkActivo->height() / 2));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPeriodoActivo();
    // Entity 5, 1 month back (the 0 typed was raised to 1), 6 months ahead, active.
    EXPECT_EQ(columna("SELECT CONCAT(Id_Entidad, '/', MesesAtras, '/', MesesAdelante, '/', Activo) "
                      "FROM ComprobantesPeriodoActivoDatos"),
        QStringList { "5/1/6/1" });
}

TEST_F(FrmPeriodoActivoTest, TheWindowGoesToMonthEnds)
{
    struct Caso
    {
        QDate hoy;
        int atras, adelante;
        const char *texto;
    };
    // The day is kept where the target month has it and cut to its last day otherwise: 31 March
    // less one month gives 28 February, or 29 in leap year 2028, while the 15th stays the 15th
    // across the year end.
    const Caso casos[] = {
        { QDate(2027, 3, 31), 1, 1, "Periodo Activo del 28-02-27 al 30-04-27" },
        { QDate(2028, 3, 31), 1, 1, "Periodo Activo del 29-02-28 al 30-04-28" },
        { QDate(2027, 12, 15), 2, 2, "Periodo Activo del 15-10-27 al 15-02-28" },
    };
    // The form is built directly here, without MostrarPeriodoActivo, so the entity's row is
    // created first.
    CrearPeriodoActivoEntidad(pruebas::kEntidad);
    for (const Caso &c : casos) {
        // Today's date is passed in, which keeps the expected texts independent of the clock.
        TFrmComprobantesPeriodoActivo f(nullptr, pruebas::kEntidad, QDateAFecha(c.hoy));
        f.SpnMesesAtras->setValue(c.atras);
        f.SpnMesesAdelante->setValue(c.adelante);
        EXPECT_EQ(f.LblPeriodo->text(), QString::fromLatin1(c.texto))
            << c.hoy.toString().toStdString();
    }
}
