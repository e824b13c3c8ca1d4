// The VAT rates form driven as a user would, offscreen, on a full company database: the rates
// are stored only when the form is accepted.

#include "foundation/appmsg.h"
#include "foundation/dtmodfiltro.h"
#include "session/frmtasasiva.h"
#include "tests/session/condiciones_prueba.h"
#include "tests/support/msjguion.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using condiciones::escribir;
using dialogos::AlMostrarse;

class FrmTasasIVATest : public CondicionesTest
{
protected:
    // "id=percentage" of every rate of the entity, by id.
    QString tasas(qint64 idEntidad = kEntidad)
    {
        // Each row becomes text such as 4=10.50, and the rows are joined by spaces, so one string
        // comparison covers values, missing rows and extra rows alike.
        return columna(QStringLiteral("SELECT CONCAT(Id_TasaIVA, '=', PorcIVA) FROM TasasIVA "
                                      "WHERE Id_Entidad = %1 ORDER BY Id_TasaIVA")
                           .arg(idEntidad))
            .join(u' ');
    }
};

// The rates before any edit. There is no row 7, though the form has a box for it, and rows 8 and 9
// have no box.
const char *const kIniciales = "1=0.00 2=0.00 3=0.00 4=10.50 5=21.00 6=27.00 8=5.00 9=2.50";

} // namespace

TEST_F(FrmTasasIVATest, OkStoresTheChangedRatesOfTheCurrentEntityOnly)
{
    entrar(1);
    // A second entity gets its own set of rates, so that a store that forgot to filter by entity
    // would show up in it.
    InicializarTasasIVA(30712345678123);
    // An inactive rate still shows its value but its box is disabled: that is box 6 below, with
    // 27,00.
    exec("UPDATE TasasIVA SET Activo = FALSE WHERE Id_TasaIVA = 6 AND Id_Entidad = 5");
    ASSERT_EQ(t(tasas()), kIniciales);
    MsjGuion guion;
    // The handler is registered before the call that opens the form, because it has to act while
    // that call is still waiting for the form to close.
    AlMostrarse<TFrmTasasIVA>([](TFrmTasasIVA *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Tasas de I.V.A. de Sistema"));
        struct Caja
        {
            // Counted from 1 as in the widget names; the array of boxes counts from 0, so box 5 is
            // JvValTasa[4].
            int n;
            const char *texto;
            bool habilitada;
        };
        const Caja cajas[] = { { 1, "0,00", true }, { 4, "10,50", true }, { 5, "21,00", true },
            { 6, "27,00", false }, { 7, "", false } };
        for (const Caja &c : cajas) {
            QLineEdit *e = f->JvValTasa[size_t(c.n - 1)];
            EXPECT_EQ(e->objectName(), QStringLiteral("JvValTasa") + QString::number(c.n));
            EXPECT_EQ(t(e->text()), c.texto) << c.n;
            EXPECT_EQ(e->isEnabled(), c.habilitada) << c.n;
        }
        // Filling the boxes from the database must not count as a change by the user.
        EXPECT_FALSE(f->Modifico);
        // Rate 5 goes to 22 and rate 4 to 10.75, the latter typed with a point although the form
        // shows a comma: both separators are accepted.
        escribir(f->JvValTasa[4], QStringLiteral("22"));
        escribir(f->JvValTasa[3], QStringLiteral("10.75"));
        // A box without a rate has nothing to store into: it takes no typing.
        escribir(f->JvValTasa[6], QStringLiteral("9"));
        EXPECT_TRUE(f->JvValTasa[6]->text().isEmpty());
        EXPECT_TRUE(f->Modifico);
        QTest::keyClick(f, Qt::Key_F2);
    });
    MostrarTasasIVA();
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'/'));
    // Rates 8 and 9 have no box and keep their values; no row appears for box 7.
    EXPECT_EQ(t(tasas()), "1=0.00 2=0.00 3=0.00 4=10.75 5=22.00 6=27.00 8=5.00 9=2.50");
    EXPECT_EQ(t(tasas(30712345678123)), kIniciales);
    // The lookup by rate id gives the new percentage at once, not one remembered from before the
    // store.
    EXPECT_DOUBLE_EQ(GetPorcentajeIVA(5), 22.0);
}

// The boxes showed no word of which rate each one is: each is labelled with its caption and the
// rate's description, visible beside it.
TEST_F(FrmTasasIVATest, EachBoxIsLabelledWithItsRate)
{
    entrar(1);
    MsjGuion guion;
    QStringList leyendas;
    AlMostrarse<TFrmTasasIVA>([&leyendas](TFrmTasasIVA *f) {
        for (QLineEdit *e : f->JvValTasa) {
            // The label is found through its buddy, the box it names, so the test does not depend
            // on label names or on creation order.
            QLabel *etiqueta = nullptr;
            for (QLabel *l : f->findChildren<QLabel *>())
                if (l->buddy() == e)
                    etiqueta = l;
            ASSERT_NE(etiqueta, nullptr) << t(e->objectName());
            EXPECT_TRUE(etiqueta->isVisible()) << t(e->objectName());
            EXPECT_LT(etiqueta->geometry().right(), e->geometry().left()) << t(e->objectName());
            leyendas << etiqueta->text();
        }
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarTasasIVA();
    // The captions come in box order. The seventh has no description after it because no rate
    // stands behind that box.
    EXPECT_EQ(leyendas,
        QStringList({ QStringLiteral("Tasa IVA 1 - No Gravado"),
            QStringLiteral("Tasa IVA 2 - Exento"), QStringLiteral("Tasa IVA 3 - IVA 0%"),
            QStringLiteral("Tasa IVA 4 - IVA 10.5%"), QStringLiteral("Tasa IVA 5 - IVA 21%"),
            QStringLiteral("Tasa IVA 6 - IVA 27%"), QStringLiteral("Tasa IVA 7") }));
}

TEST_F(FrmTasasIVATest, CancelAfterAChangeStoresNothing)
{
    entrar(1);
    MsjGuion guion;
    AlMostrarse<TFrmTasasIVA>([](TFrmTasasIVA *f) {
        escribir(f->JvValTasa[4], QStringLiteral("19"));
        EXPECT_TRUE(f->Modifico);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarTasasIVA();
    EXPECT_EQ(t(tasas()), kIniciales);

    // The cancel button as well.
    AlMostrarse<TFrmTasasIVA>([](TFrmTasasIVA *f) {
        // The previous run left the table untouched, so this one starts from the same rates and
        // changes box 1 instead.
        escribir(f->JvValTasa[0], QStringLiteral("1"));
        QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    });
    MostrarTasasIVA();
    EXPECT_EQ(t(tasas()), kIniciales);
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(FrmTasasIVATest, AnInvalidRateIsToldAndNothingIsStored)
{
    entrar(1);
    struct Caso
    {
        int caja;
        const char *texto;
    };
    // One case for each way to be wrong: just over 100, negative, three decimals, empty, letters,
    // and 1e2, which a plain number conversion would read as a valid 100.
    const Caso casos[]
        = { { 5, "100,01" }, { 5, "-21" }, { 4, "10,555" }, { 1, "" }, { 2, "abc" }, { 3, "1e2" } };
    MsjGuion guion;
    for (const Caso &c : casos) {
        // The messages of the previous case are dropped, so that the count of exactly one below
        // belongs to this case.
        guion.limpiar();
        AlMostrarse<TFrmTasasIVA>([c](TFrmTasasIVA *f) {
            // A valid change in another box must not be stored either.
            escribir(f->JvValTasa[c.caja == 5 ? 3 : 4], QStringLiteral("12"));
            // The valid change went to box 4 when box 5 is the bad one and to box 5 otherwise, so
            // the two edits never fall on the same box.
            QLineEdit *e = f->JvValTasa[size_t(c.caja - 1)];
            escribir(e, QLatin1String(c.texto));
            // Accepting with a bad value must keep the form open and put the focus on the
            // offending box. Escape then closes it, which lets the call below return.
            QTest::keyClick(f, Qt::Key_F2);
            EXPECT_TRUE(f->isVisible()) << c.texto;
            EXPECT_EQ(QApplication::focusWidget(), e) << c.texto;
            QTest::keyClick(f, Qt::Key_Escape);
        });
        MostrarTasasIVA();
        ASSERT_EQ(guion.pedidos().size(), 1u) << c.texto;
        EXPECT_EQ(t(guion.ultimo().texto),
            t(QStringLiteral("El valor de \"Tasa IVA %1\" no es válido: escriba un porcentaje "
                             "de 0 a 100 con hasta 2 decimales.")
                    .arg(c.caja)))
            << c.texto;
        EXPECT_EQ(t(tasas()), kIniciales) << c.texto;
    }

    // The limits themselves are valid.
    AlMostrarse<TFrmTasasIVA>([](TFrmTasasIVA *f) {
        // Both ends of the range, and a value without its integer part: ,5 is stored as 0.50.
        escribir(f->JvValTasa[0], QStringLiteral("100"));
        escribir(f->JvValTasa[4], QStringLiteral("0"));
        escribir(f->JvValTasa[3], QStringLiteral(",5"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The last invalid case left its message in the script; without this the check for no messages
    // would fail.
    guion.limpiar();
    MostrarTasasIVA();
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(t(tasas()), "1=100.00 2=0.00 3=0.00 4=0.50 5=0.00 6=27.00 8=5.00 9=2.50");
}
