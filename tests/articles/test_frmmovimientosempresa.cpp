// The company-movements form driven as a user would: the list, its totals, the chart by date and
// the jump to the voucher.

#include "articles/pantalla/frmarticulosmuestramovxempresa.h"
#include "articles/serviciosexternosarticulos.h"
#include "foundation/frmfechasdesdehasta.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QValueAxis>

namespace {

using dialogos::AlMostrarse;

// Fills the sales table line by line and checks what the movements form makes of it: which lines
// it lists, how it totals them and how it groups them by date for the chart. The second test goes
// through the entry function, which asks for the dates before opening the form.
class FrmMovimientosEmpresaTest : public FormsArticulosTest
{
protected:
    // Amounts are passed as text and go into the SQL as written, so no decimal passes through a
    // double. The arg() calls follow the numbering of the markers, because each fills the lowest
    // ones left; the call with five strings fills %6 to %10 at once.
    void linea(int sucursal, qint64 empresa, const char *fecha, int estado, const char *costo,
        const char *precio, const char *cotizacion, const char *cantidad, const char *descuento,
        qint64 comprobante = 0)
    {
        exec(QStringLiteral(
            "INSERT INTO Ventas (Id_Entidad, Id_Sucursal, Id_Empresa, Fecha, TipoComprobante, "
            "Estado, PrecioCosto, Precio, CotizacionDivisa, Cantidad, Descuento, DescuentoTotal, "
            "NroPtoVta, NroComprobante, Id_Comprobante, CodigoArticulo) "
            "VALUES (%1, %2, %3, '%4', 1, %5, %6, %7, %8, %9, %10, 0, '1', '1', %11, 'A1')")
                 .arg(kEntidad)
                 .arg(sucursal)
                 .arg(empresa)
                 .arg(QLatin1String(fecha))
                 .arg(estado)
                 .arg(QLatin1String(costo), QLatin1String(precio), QLatin1String(cotizacion),
                     QLatin1String(cantidad), QLatin1String(descuento))
                 .arg(comprobante));
    }
    static QStringList valores(QBarSet *s)
    {
        // Bars hold doubles; two fixed decimals let them be compared exactly as text.
        QStringList r;
        for (int i = 0; i < s->count(); ++i)
            r << QString::number(s->at(i), 'f', 2);
        return r;
    }
};

} // namespace

TEST_F(FrmMovimientosEmpresaTest, TotalsChartByDateAndTheVoucherOfTheLine)
{
    linea(1, 900, "2026-03-10", 20, "4", "10", "2", "3", "10",
        555); // in dollars: 10 x 2 x 3 to the totals
    linea(1, 900, "2026-03-10", 20, "1", "5", "1", "2", "0");
    linea(1, 900, "2026-03-12", 20, "1.5", "0.1", "1", "3", "0");
    // This line and the next carry 100 for cost and price, so either would show at once in the
    // totals if it were let in.
    linea(1, 900, "2026-03-12", 3, "100", "100", "1", "1", "0"); // annulled
    linea(2, 900, "2026-03-12", 20, "100", "100", "1", "1", "0"); // another branch
    MsjGuion guion;
    TFrmArticulosMuestraMovXEmpresa f;
    f.show();
    f.Mostrar(900, QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(f.MyQMovs->recordCount(), 3);
    // Price by quote by quantity, without the discount: 10 x 2 x 3 + 5 x 1 x 2 + 0.1 x 1 x 3 =
    // 70.30.
    EXPECT_EQ(f.LblTotalPrecio->text(), QStringLiteral("70,30"));
    // The cost is worked out the same way: 4 x 2 x 3 + 1 x 1 x 2 + 1.5 x 1 x 3 = 30.50.
    EXPECT_EQ(f.LblTotalCosto->text(), QStringLiteral("30,50"));

    // One bar per date; the price series is the discounted price without the quote.
    EXPECT_EQ(f.Categorias, QStringList({ "10/03/26", "12/03/26" }));
    // On the 10th, 10 x 3 less 10 % is 27, plus 5 x 2 makes 37. The quote of 2 is left out here,
    // unlike in the totals.
    EXPECT_EQ(valores(f.SerieVenta), QStringList({ "37.00", "0.30" }));
    // Cost by quantity, again without the quote: 4 x 3 + 1 x 2 = 14 and 1.5 x 3 = 4.50.
    EXPECT_EQ(valores(f.SerieCosto), QStringList({ "14.00", "4.50" }));
    EXPECT_EQ(f.Barras->barSets(), QList<QBarSet *>({ f.SerieVenta })); // cost hidden at start
    EXPECT_GE(f.EjeY->max(), 37.0); // the scale takes the tallest bar
    QTest::mouseClick(f.BtnGrafico, Qt::LeftButton);
    EXPECT_TRUE(f.Grafico->isVisible());
    EXPECT_FALSE(f.BtnVerComprobante->isVisible());
    EXPECT_EQ(f.BtnGrafico->text(), QStringLiteral("Ocultar Gráfico"));
    // The boxes add and remove whole series; the values of a series can be read even while it is
    // out of the chart.
    f.ChkTotCosto->setChecked(true);
    f.ChkTotVenta->setChecked(false);
    EXPECT_EQ(f.Barras->barSets(), QList<QBarSet *>({ f.SerieCosto }));
    QTest::mouseClick(f.BtnGrafico, Qt::LeftButton);
    EXPECT_TRUE(f.cxGrdMovs->isVisible());
    EXPECT_TRUE(f.BtnVerComprobante->isVisible());

    // The voucher of the current line; without the voucher subsystem the button says so.
    f.MyQMovs->first();
    {
        // An empty hook stands for the subsystem not being there. The inner block ends its life
        // before the next hook is set.
        platform::ScopedHook<void(qint64, int)> sinComprobantes(
            ServiciosExternosArticulos().AbrirComprobante, {});
        QTest::mouseClick(f.BtnVerComprobante, Qt::LeftButton);
    }
    EXPECT_EQ(guion.textos(), QStringList({ "Disponible próximamente." }));
    qint64 abierto = 0;
    platform::ScopedHook abrir(
        ServiciosExternosArticulos().AbrirComprobante, [&abierto](qint64 id, int tipo) {
            EXPECT_EQ(tipo, 1);
            abierto = id;
        });
    QTest::mouseClick(f.BtnVerComprobante, Qt::LeftButton);
    // Only the first line was given a voucher id, so 555 also shows that the button used the
    // current record.
    EXPECT_EQ(abierto, 555);

    // No lines in the range: zero totals and an empty chart.
    f.Mostrar(900, QDate(2025, 1, 1), QDate(2025, 1, 31));
    // The same form is loaded again, so the earlier totals and dates have to be replaced, not
    // added to.
    EXPECT_EQ(f.LblTotalPrecio->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(f.Categorias.isEmpty());
    EXPECT_FALSE(f.BtnVerComprobante->isEnabled());
}

TEST_F(FrmMovimientosEmpresaTest, TheEntryAsksTheDatesForTheCompanyAndStopsWhenCancelled)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre, "
         "Estado) VALUES "
         "(900, 20111111112001, 1, 'C', 'CL9', 'Cliente Nueve', 20)");
    linea(1, 900, "2026-03-10", 20, "1", "5", "1", "2", "0");
    MsjGuion guion;
    AlMostrarse<TFrmFechasDesdeHasta>(
        [](TFrmFechasDesdeHasta *d) { QTest::keyClick(d, Qt::Key_Escape); });
    // No handler is waiting for the movements form here, since cancelling the dates must end the
    // call.
    MostrarMovimientosEmpresa(true, 900); // cancelled: nothing else opens

    // The movements form opens after the dates are accepted, so its handler is queued from inside
    // this one, before F2 is pressed.
    AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *d) {
        AlMostrarse<TFrmArticulosMuestraMovXEmpresa>([](TFrmArticulosMuestraMovXEmpresa *f) {
            EXPECT_EQ(
                f->windowTitle(), QStringLiteral("Movimientos de Empresa: CL9 - Cliente Nueve"));
            EXPECT_EQ(f->MyQMovs->recordCount(), 1);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        // The range must take in 10 March 2026, the date of the only line, for the count above to
        // be 1.
        d->DTPckFDesde->setDate(QDate(2026, 3, 1));
        d->DTPckFHasta->setDate(QDate(2026, 3, 31));
        QTest::keyClick(d, Qt::Key_F2);
    });
    MostrarMovimientosEmpresa(true, 900);
}
