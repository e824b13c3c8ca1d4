/*
 * Checks how the period dialog turns a month, a year and two half-month boxes into a first day, a
 * last day and a text such as 03/2024. A callback registered with AlMostrarse works the dialog
 * while PedirPeriodo waits, and the checks after the call read the three values left in the
 * caller's variables. The incoming from date supplies the month and year shown; accepting
 * overwrites it with the first day of the period.
 */
#include "dialogos_prueba.h"

#include "foundation/appmsg.h"
#include "foundation/frmdlgperiodo.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using dialogos::AlMostrarse;
using dialogos::Escribir;

namespace {

TEST(FrmDlgPeriodo, MesYQuincenas)
{
    TAppMsg appMsg;
    struct Caso
    {
        const char *nombre;
        bool primera;
        bool segunda;
        QDate desde;
        QDate hasta;
        QString periodo;
    };
    // The halves are days 1 to 15 and 16 to the end of the month, 31 in March. Ticking both boxes
    // gives the same dates and text as ticking none.
    const Caso casos[] = {
        { "mes entero", false, false, QDate(2024, 3, 1), QDate(2024, 3, 31), "03/2024" },
        { "primera quincena", true, false, QDate(2024, 3, 1), QDate(2024, 3, 15),
            "03/2024 1er.Quincena" },
        { "segunda quincena", false, true, QDate(2024, 3, 16), QDate(2024, 3, 31),
            "03/2024 2da.Quincena" },
        { "ambas dan el mes", true, true, QDate(2024, 3, 1), QDate(2024, 3, 31), "03/2024" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        AlMostrarse<TFrmDlgPeriodo>([&c](TFrmDlgPeriodo *dlg) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Seleccione un Periodo"));
            EXPECT_EQ(dlg->BtnAceptar->text(), QStringLiteral("&Aceptar[F2]"));
            EXPECT_TRUE(EnterComoTabActivo());
            // Shows the month and year of the from date: March 2024.
            EXPECT_EQ(dlg->CmbxMes->currentText(), QStringLiteral("Marzo"));
            EXPECT_EQ(dlg->CmbxAno->currentText(), QStringLiteral("2024"));
            // A click toggles the box, so these cases rely on both boxes being unticked whenever
            // the dialog opens.
            if (c.primera)
                QTest::mouseClick(dlg->cxChkBx1erQ, Qt::LeftButton);
            if (c.segunda)
                QTest::mouseClick(dlg->cxChkBx2daQ, Qt::LeftButton);
            QTest::keyClick(dlg->CmbxMes, Qt::Key_F2);
        });
        QString periodo = QStringLiteral("viejo");
        // The 20th falls in the second half, yet no case depends on it: only the month and year
        // are used.
        TDateTime desde = CodificarFecha(2024, 3, 20);
        TDateTime hasta = 0;
        EXPECT_EQ(PedirPeriodo(QString(), periodo, desde, hasta), QMessageBox::Ok);
        EXPECT_EQ(periodo, c.periodo);
        EXPECT_EQ(FechaAQDate(desde), c.desde);
        EXPECT_EQ(FechaAQDate(hasta), c.hasta);
    }
    EXPECT_FALSE(EnterComoTabActivo());
}

TEST(FrmDlgPeriodo, AnioEscritoMesElegidoYAnioInvalido)
{
    TAppMsg appMsg;
    MsjGuion guion;
    AlMostrarse<TFrmDlgPeriodo>([&guion](TFrmDlgPeriodo *dlg) {
        // The years used here lie past the end of the list, so they are held as text in the
        // editable box.
        EXPECT_EQ(dlg->CmbxAno->count(), 41); // 1980 .. 2020
        QLineEdit *anio = dlg->CmbxAno->lineEdit();
        anio->selectAll();
        QTest::keyClick(anio, Qt::Key_Delete);
        Escribir(anio, QStringLiteral("x"));
        EXPECT_EQ(anio->text(), QString()); // digits only
        QTest::keyClick(anio, Qt::Key_F2);
        // A refused year keeps the dialog open, so this same callback can correct it and accept
        // again.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("El año ingresado no es válido.") });
        Escribir(anio, QStringLiteral("2023"));
        dlg->CmbxMes->setCurrentIndex(1); // Febrero
        QTest::keyClick(anio, Qt::Key_F2);
    });
    QString periodo;
    TDateTime desde = CodificarFecha(2024, 3, 20);
    TDateTime hasta = 0;
    EXPECT_EQ(PedirPeriodo(QStringLiteral("Liquidación"), periodo, desde, hasta), QMessageBox::Ok);
    EXPECT_EQ(periodo, QStringLiteral("02/2023"));
    EXPECT_EQ(FechaAQDate(desde), QDate(2023, 2, 1));
    // February has 28 days in 2023 but 29 in 2024, so this shows the typed year is used, not the
    // incoming one.
    EXPECT_EQ(FechaAQDate(hasta), QDate(2023, 2, 28));

    // Esc: the period text is emptied, the dates stay.
    AlMostrarse<TFrmDlgPeriodo>([](TFrmDlgPeriodo *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Liquidación"));
        QTest::keyClick(dlg->CmbxMes, Qt::Key_Escape);
    });
    // Starting from a filled text makes the emptying on cancel visible.
    periodo = QStringLiteral("02/2023");
    EXPECT_EQ(
        PedirPeriodo(QStringLiteral("Liquidación"), periodo, desde, hasta), QMessageBox::Cancel);
    EXPECT_EQ(periodo, QString());
    EXPECT_EQ(FechaAQDate(desde), QDate(2023, 2, 1));
}

} // namespace
