// The price dialog driven as a user would, and its silent run.

#include "articles/pantalla/frmarticulosactprecios.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using dialogos::AlMostrarse;

// Runs the price dialog and the silent recalculation against an article stored in the database,
// then reads the columns back to see what was written. The steps of a dialog are handed to
// AlMostrarse first and run once ActualizarPreciosArticulo opens it, so they must be registered
// before that call. Answers to message boxes are queued in MsjGuion beforehand for the same
// reason. The silent run opens no dialog and is judged by its return value, the stored columns and
// the absence of messages.
class FrmActPreciosTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before going on with a half-built fixture.
        if (HasFatalFailure())
            return;
        InicializarTasasIVA(kEntidad);
    }
    // An article at cost 80 with markups 25, 50, 0, 0, 0, 0 and net prices 100, 120, 0...
    qint64 conCosto(const char *gravado = "100", const char *costo = "80")
    {
        // The defaults agree with each other: 80 x 1.25 = 100 and 80 x 1.5 = 120. Passing another
        // cost leaves markups and prices as they are, so they no longer match, which the zero cost
        // test relies on. Recargos counts from 0 while the price fields count from 1.
        return articulo(QStringLiteral("P1"), QStringLiteral("Pintura"), [&](TRArticulo &a) {
            a.CostoUltimaCompra = TImporte::DesdeTexto(QString::fromLatin1(costo));
            a.GravadoIVA = TImporte::DesdeTexto(QString::fromLatin1(gravado));
            a.IdTasaIva = 5;
            a.Recargos[0] = TImporte::DesdeTexto(QStringLiteral("25"));
            a.Recargos[1] = TImporte::DesdeTexto(QStringLiteral("50"));
            a.PrecioVenta1 = TImporte::DesdeTexto(QStringLiteral("100"));
            a.PrecioVenta2 = TImporte::DesdeTexto(QStringLiteral("120"));
        });
    }
    QString col(qint64 id, const QString &columna)
    {
        // The inner TRIM drops the zeros and the outer one the point left behind: 250.000 becomes
        // "250." and then "250". The column must have decimals, since a plain integer 100 would
        // come out as "1".
        return texto(QStringLiteral(
            "SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM %1)) FROM Articulos "
            "WHERE Id_Articulo = %2")
                         .arg(columna)
                         .arg(id));
    }
    static void reemplazar(QLineEdit *e, const QString &texto)
    {
        // Tab takes the focus out of the field, which makes QLineEdit emit editingFinished;
        // replacing the text alone would not do that.
        dialogos::Reemplazar(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    TRArticulo cargado(qint64 id)
    {
        // Read from the database on each call, so a second opening of the dialog starts from what
        // the first one stored.
        TRArticulo a;
        CargarArticulo(ArtOrdXId, id, a);
        return a;
    }
};

} // namespace

TEST_F(FrmActPreciosTest, ShowsTaxesAndComputesByCost)
{
    const qint64 id = conCosto();
    MsjGuion guion;
    // Queued now because the question comes up while F2 is being handled, inside the steps below.
    guion.responderSi();
    AlMostrarse<TFrmArticulosActPrecios>([](TFrmArticulosActPrecios *f) {
        EXPECT_EQ(f->LblTitulo->text(), QStringLiteral("P1 - Pintura"));
        EXPECT_EQ(f->LblGravado[0]->text(), QStringLiteral("100,00"));
        EXPECT_EQ(f->LblIva[0]->text(), QStringLiteral("21,00"));
        EXPECT_EQ(f->EdtFinal[0]->text(), QStringLiteral("121,00"));
        EXPECT_EQ(f->LblTipo[0]->text(), QStringLiteral("Público"));
        EXPECT_EQ(f->JvCalcEdtNuevoCostoCompra->text().left(5), QStringLiteral("80,00"));
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        reemplazar(f->JvCalcEdtNuevoCostoCompra, QStringLiteral("200"));
        clic(f->BtnCalcCosto);
        // Cost 200 with markup 25 gives a net price of 250, and 21 % VAT on it makes 302.50.
        EXPECT_EQ(f->EdtFinal[0]->text(), QStringLiteral("302,50"));
        EXPECT_TRUE(f->BtnAceptar->isEnabled());
        QTest::keyClick(f, Qt::Key_F2);
    });
    // With true the cost field starts from the stored 80 and can be edited; the zero amount passed
    // here is not what it shows.
    EXPECT_EQ(ActualizarPreciosArticulo(cargado(id), true, TImporte()), QMessageBox::Ok);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Actualiza los Precios ?") });
    EXPECT_EQ(col(id, "PrecioVenta1"), QStringLiteral("250"));
    EXPECT_EQ(col(id, "PrecioVenta2"), QStringLiteral("300"));
    EXPECT_EQ(col(id, "CostoUltimaCompra"), QStringLiteral("200"));
    EXPECT_EQ(cantidad(QStringLiteral(
                  "SELECT FechaCambioPrecio IS NOT NULL FROM Articulos WHERE Id_Articulo = %1")
                           .arg(id)),
        1);
}

TEST_F(FrmActPreciosTest, ZeroCostBothWays)
{
    const qint64 id = conCosto("100", "0");
    MsjGuion guion;
    // One answer for each of the two accepted runs.
    guion.responderSi().responderSi();
    AlMostrarse<TFrmArticulosActPrecios>([](TFrmArticulosActPrecios *f) {
        clic(f->BtnCalcVenta);
        // No markup can be derived by dividing by a zero cost, so all six take -100, including
        // those whose price is 0.
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(f->Recargos[n], -100) << n;
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(ActualizarPreciosArticulo(cargado(id), true, TImporte()), QMessageBox::Ok);
    EXPECT_EQ(col(id, "Recargos1"), QStringLiteral("-100"));
    EXPECT_EQ(col(id, "PrecioVenta1"), QStringLiteral("100")); // prices kept
    // The second run goes the other way: a cost of 0 gives a price of 0 whatever the markup, so
    // the 100 kept by the first run is lost.
    AlMostrarse<TFrmArticulosActPrecios>([](TFrmArticulosActPrecios *f) {
        clic(f->BtnCalcCosto);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(ActualizarPreciosArticulo(cargado(id), true, TImporte()), QMessageBox::Ok);
    EXPECT_EQ(col(id, "PrecioVenta1"), QStringLiteral("0"));
}

TEST_F(FrmActPreciosTest, FinalPriceOfAPartlyTaxedArticleGivesItsNet)
{
    const qint64 id = conCosto("50");
    MsjGuion guion;
    AlMostrarse<TFrmArticulosActPrecios>([](TFrmArticulosActPrecios *f) {
        // Net 100, half taxed at 21 %: 50 taxed, 10.50 VAT, final 110.50.
        EXPECT_EQ(f->LblGravado[0]->text(), QStringLiteral("50,00"));
        EXPECT_EQ(f->LblIva[0]->text(), QStringLiteral("10,50"));
        EXPECT_EQ(f->EdtFinal[0]->text(), QStringLiteral("110,50"));
        // Only half the net is taxed, so the final price is net x (1 + 0.5 x 0.21) = net x 1.105,
        // and 221 / 1.105 = 200.
        reemplazar(f->EdtFinal[1], QStringLiteral("221"));
        EXPECT_EQ(f->Precios[1], 200);
        EXPECT_EQ(f->Recargos[1], 150); // (200 / 80 - 1) x 100
        EXPECT_EQ(f->LblIva[1]->text(), QStringLiteral("21,00"));
        // Changed but not recalculated: refused, the dialog stays.
        f->ChkBxCalcAuto->click();
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_TRUE(f->isVisible());
        clic(f->BtnCancelar);
    });
    EXPECT_EQ(ActualizarPreciosArticulo(cargado(id), true, TImporte()), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No ha recalculado los Precios luego de modificarlos.") });
    // The edited price lived in the dialog alone; leaving through Cancel keeps the stored 120.
    EXPECT_EQ(col(id, "PrecioVenta2"), QStringLiteral("120"));
}

TEST_F(FrmActPreciosTest, AcceptingWithoutChangesWritesNothing)
{
    const qint64 id = conCosto();
    MsjGuion guion;
    AlMostrarse<TFrmArticulosActPrecios>([](TFrmArticulosActPrecios *f) {
        EXPECT_FALSE(f->JvCalcEdtNuevoCostoCompra->isEnabled()); // the caller's cost, read-only
        EXPECT_EQ(f->NuevoCosto, 90);
        f->ChkBxCalcAuto->click();
        // The box is clicked as in the previous test, but here no price was edited, so F2 is
        // accepted without a message.
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Ok does not mean that something was written: the caller's 90 was shown, yet the stored cost
    // remains 80 and the date stays null.
    EXPECT_EQ(ActualizarPreciosArticulo(cargado(id), false, 90), QMessageBox::Ok);
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(col(id, "CostoUltimaCompra"), QStringLiteral("80"));
    EXPECT_EQ(cantidad(QStringLiteral(
                  "SELECT FechaCambioPrecio IS NULL FROM Articulos WHERE Id_Articulo = %1")
                           .arg(id)),
        1);

    TRArticulo inexistente;
    inexistente.IdArticulo = 999999;
    // No steps are registered for this call, as the missing article is reported and NoButton
    // returned without a dialog to drive.
    EXPECT_EQ(ActualizarPreciosArticulo(inexistente, true, TImporte()), QMessageBox::NoButton);
    EXPECT_EQ(guion.textos().last(), QStringLiteral("No Existe el Artículo"));
}

TEST_F(FrmActPreciosTest, SilentRunRepricesFromTheStoredMarkups)
{
    const qint64 id = conCosto();
    MsjGuion guion;
    // An id of 0 and an unknown id both give false, and the check at the end shows that neither
    // raises a message.
    EXPECT_FALSE(RecalcularPreciosXCosto(0, 10));
    EXPECT_FALSE(RecalcularPreciosXCosto(999999, 10));
    // The same cost still writes the prices, the cost and the date.
    EXPECT_TRUE(RecalcularPreciosXCosto(id, 80));
    EXPECT_EQ(cantidad(QStringLiteral(
                  "SELECT FechaCambioPrecio IS NOT NULL FROM Articulos WHERE Id_Articulo = %1")
                           .arg(id)),
        1);
    // 33.333333333 x 1.25 = 41.66666666625 is kept as 41.666666666, while x 1.5 = 49.9999999995
    // goes up to 50. The third price has markup 0 and so equals the cost.
    EXPECT_TRUE(RecalcularPreciosXCosto(id, TImporte::DesdeTexto(QStringLiteral("33.333333333"))));
    EXPECT_EQ(
        col(id, "PrecioVenta1"), QStringLiteral("41.666666666")); // 33.333333333 x 1.25, exact
    EXPECT_EQ(col(id, "PrecioVenta2"), QStringLiteral("50")); // x 1.5, rounded at the ninth decimal
    EXPECT_EQ(col(id, "PrecioVenta3"), QStringLiteral("33.333333333"));
    EXPECT_TRUE(guion.textos().isEmpty());
}

TEST_F(FrmActPreciosTest, SilentRunLeavesAServerErrorToItsCaller)
{
    // The article has to be inserted before the unit opens, because from then on Articulos may
    // only be read.
    const qint64 id = conCosto();
    MsjGuion guion;
    // Inside a unit that may only read the articles the write fails: thrown, no box shown while
    // the unit is open, and the caller's unit undone.
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase(),
        QStringLiteral("Articulos READ, Divisas AS D READ, TasasIva READ, TipoDePrecios READ"));
    // Without an active unit the write would not be refused, and the checks below would mean
    // nothing.
    ASSERT_TRUE(unidad.isActive()) << unidad.errorText().toStdString();
    EXPECT_THROW(RecalcularPreciosXCosto(id, 90), platform::DatabaseError);
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_FALSE(unidad.commit());
    EXPECT_EQ(col(id, "CostoUltimaCompra"), QStringLiteral("80"));
}
