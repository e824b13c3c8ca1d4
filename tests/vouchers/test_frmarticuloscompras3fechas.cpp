// The purchase dates dialog: leaving the voucher date carries it into the other two, what the
// user changes afterwards stays, and only OK hands the dates back.

#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/pantalla/frmarticuloscompras3fechas.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTest>

using dialogos::AlMostrarse;

namespace {

class FrmFechasCompraTest : public dialogos::DialogoTest
{
protected:
    void SetUp() override
    {
        DialogoTest::SetUp();
        SetRelojSistema([] { return QDateTime(QDate(2026, 7, 9), QTime(9, 0)); });
    }
    void TearDown() override
    {
        SetRelojSistema({});
        DialogoTest::TearDown();
    }

    // Types a day into the date edit's day section, as the user does over the shown date.
    static void EscribirDia(QDateEdit *e, const char *dia)
    {
        e->setFocus(Qt::MouseFocusReason);
        e->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(e, QLatin1String(dia));
    }

    TDateTime fecha = CodificarFecha(2026, 3, 2);
    TDateTime libro = CodificarFecha(2026, 3, 5);
    TDateTime vto = CodificarFecha(2026, 4, 1);
};

TEST_F(FrmFechasCompraTest, LeavingTheVoucherDateCarriesItAndLaterChangesStay)
{
    AlMostrarse<TFrmArticulosCompras3Fechas>([](TFrmArticulosCompras3Fechas *f) {
        EXPECT_EQ(f->windowTitle(), "Condiciones de Comprobante");
        EXPECT_EQ(f->DtpFecha->date(), QDate(2026, 3, 2));
        EXPECT_EQ(f->DtpFechaLibroIVA->date(), QDate(2026, 3, 5));
        EXPECT_EQ(f->DtpFechaVto->date(), QDate(2026, 4, 1));
        EXPECT_TRUE(EnterComoTabActivo());
        EscribirDia(f->DtpFecha, "20");
        // Nothing moves until the field is left; Enter leaves it.
        EXPECT_EQ(f->DtpFechaLibroIVA->date(), QDate(2026, 3, 5));
        QTest::keyClick(f->DtpFecha, Qt::Key_Return);
        EXPECT_TRUE(f->DtpFechaLibroIVA->hasFocus());
        EXPECT_EQ(f->DtpFechaLibroIVA->date(), QDate(2026, 3, 20));
        EXPECT_EQ(f->DtpFechaVto->date(), QDate(2026, 3, 20));
        EscribirDia(f->DtpFechaLibroIVA, "25");
        EscribirDia(f->DtpFechaVto, "28");
        QTest::keyClick(f, Qt::Key_F2);
    });
    DesactivarEnterComoTab();
    EXPECT_EQ(PedirFechasCompra(fecha, libro, vto), QMessageBox::Ok);
    EXPECT_EQ(FechaAQDate(fecha), QDate(2026, 3, 20));
    EXPECT_EQ(FechaAQDate(libro), QDate(2026, 3, 25));
    EXPECT_EQ(FechaAQDate(vto), QDate(2026, 3, 28));
    EXPECT_FALSE(EnterComoTabActivo()); // restored on return
}

// F2 pressed in the voucher date returns the other two as they stand on screen: the focus leaving
// a closing dialog does not overwrite them.
TEST_F(FrmFechasCompraTest, AcceptingFromTheVoucherDateKeepsWhatWasShown)
{
    AlMostrarse<TFrmArticulosCompras3Fechas>([](TFrmArticulosCompras3Fechas *f) {
        EscribirDia(f->DtpFecha, "04");
        EscribirDia(f->DtpFechaLibroIVA, "09"); // leaving the voucher date set both to the 4th
        EscribirDia(f->DtpFecha, "06");
        QTest::keyClick(f->DtpFecha, Qt::Key_F2);
    });
    EXPECT_EQ(PedirFechasCompra(fecha, libro, vto), QMessageBox::Ok);
    EXPECT_EQ(FechaAQDate(fecha), QDate(2026, 3, 6));
    EXPECT_EQ(FechaAQDate(libro), QDate(2026, 3, 9));
    EXPECT_EQ(FechaAQDate(vto), QDate(2026, 3, 4));
}

TEST_F(FrmFechasCompraTest, CancelReturnsTheDatesAsPassed)
{
    for (const int tecla : { int(Qt::Key_Escape), 0 }) {
        AlMostrarse<TFrmArticulosCompras3Fechas>([tecla](TFrmArticulosCompras3Fechas *f) {
            EscribirDia(f->DtpFecha, "15");
            QTest::keyClick(f->DtpFecha, Qt::Key_Return);
            if (tecla)
                QTest::keyClick(f, Qt::Key(tecla));
            else
                QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
        });
        const TDateTime conHora = libro + 0.5;
        TDateTime l = conHora;
        EXPECT_EQ(PedirFechasCompra(fecha, l, vto), QMessageBox::Cancel);
        EXPECT_DOUBLE_EQ(fecha, CodificarFecha(2026, 3, 2));
        EXPECT_DOUBLE_EQ(l, conHora);
        EXPECT_DOUBLE_EQ(vto, CodificarFecha(2026, 4, 1));
    }
}

// Empty dates start at today; the pickers keep to 1900..2050.
TEST_F(FrmFechasCompraTest, EmptyDatesStartTodayWithinTheRange)
{
    AlMostrarse<TFrmArticulosCompras3Fechas>([](TFrmArticulosCompras3Fechas *f) {
        for (QDateEdit *e : { f->DtpFecha, f->DtpFechaLibroIVA, f->DtpFechaVto }) {
            EXPECT_EQ(e->date(), QDate(2026, 7, 9));
            EXPECT_EQ(e->minimumDate(), QDate(1900, 1, 1));
            EXPECT_EQ(e->maximumDate(), QDate(2050, 12, 31));
        }
        QTest::mouseClick(f->BtnAceptar, Qt::LeftButton);
    });
    TDateTime a = 0, b = 0, c = 0;
    EXPECT_EQ(PedirFechasCompra(a, b, c), QMessageBox::Ok);
    for (const TDateTime d : { a, b, c })
        EXPECT_DOUBLE_EQ(d, CodificarFecha(2026, 7, 9));
}

} // namespace
