// The period result table: one row per month of the range, each kind summed within its month in
// the local currency, quotations counted, the two differences, an empty month kept, annulled,
// deleted and other entities' vouchers out, and the preview's totals.

#include "reports/analisis/cuadroresultado.h"
#include "session/comandosmenu.h"
#include "tests/reports/analisis/analisis_prueba.h"
#include "tests/support/xlsxreader.h"

namespace {

using namespace analisis;

class CuadroResultadoTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        int id = 0;
        auto c = [&](int tipo, const char *fecha, const char *total, int estado = 2,
                     const char *divisa = "P", const char *cot = "1") {
            ++id;
            comp(
                { id, tipo, id, fecha, total, estado, 101, 3, 201, nullptr, nullptr, divisa, cot });
        };
        // January 15 to 31: a sale, a purchase, a collection, a payment, a delivery note, a
        // quotation; a sale before the range and one of another entity are out.
        c(13, "2026-01-16", "999.00");
        c(13, "2026-01-14", "888.00");
        c(13, "2026-01-20", "100.00");
        c(26, "2026-01-21", "40.00");
        c(4, "2026-01-22", "30.00");
        c(5, "2026-01-23", "20.00");
        c(21, "2026-01-24", "7.00");
        c(22, "2026-01-25", "9.00");
        // February: nothing. March 1 to 10: a dollar sale at 1000 and two of its own kind out.
        c(13, "2026-03-05", "2.00", 2, "D", "1000");
        c(13, "2026-03-06", "50.00", 3); // annulled
        c(13, "2026-03-07", "60.00", 22); // deleted
        c(12, "2026-03-20", "80.00"); // after the range
        exec("UPDATE Facturas SET Id_Entidad = 6 WHERE Id_Comprobante = 1");
    }
};

TEST_F(CuadroResultadoTest, EachMonthOfTheRangeSumsItsOwnKindsAndDifferences)
{
    QStringList titulos;
    platform::ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> fechas(
        DialogosReportes().RangoFechas, [&](const QString &t, TDateTime &d, TDateTime &h) {
            titulos << t;
            d = QDateAFecha(QDate(2026, 1, 15));
            h = QDateAFecha(QDate(2026, 3, 10));
            return true;
        });
    xlsx = carpeta.filePath(QStringLiteral("cuadro.xlsx"));
    ComandoMenu(QStringLiteral("ActExtrasCuadroDeResultado"))();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(titulos, QStringList { QStringLiteral("Movimientos entre Fechas") });
    const TVista &v = vistas[0];
    EXPECT_EQ(v.titulo, QStringLiteral("Cuadro de Resultados del 15/01/2026 al 10/03/2026"));
    EXPECT_EQ(v.columnas,
        (QStringList { "Año", "Mes", "Vendido", "Comprado", "Dif Ven-Comp", "Cobrado", "Pagado",
            "Dif Cob-Pag", "Remitos", "Presup" }));
    ASSERT_EQ(v.celdas.size(), 3) << v.celdas.join(u'\n').toStdString();
    EXPECT_EQ(
        v.celdas[0], QStringLiteral("2026|01|100,00|40,00|60,00|30,00|20,00|10,00|7,00|9,00"));
    EXPECT_EQ(v.celdas[1], QStringLiteral("2026|02|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));
    EXPECT_EQ(
        v.celdas[2], QStringLiteral("2026|03|2.000,00|0,00|2.000,00|0,00|0,00|0,00|0,00|0,00"));
    // Page and summary totals of every column.
    EXPECT_EQ(v.cantidad, 3);
    ASSERT_EQ(v.totales.size(), 8u);
    EXPECT_EQ(v.totales[0], imp("2100"));
    EXPECT_EQ(v.totales[2], imp("2060"));
    EXPECT_EQ(v.totales[5], imp("10"));
    EXPECT_EQ(v.totales[7], imp("9"));
    EXPECT_TRUE(v.textos.contains(QStringLiteral("Cantidad de Comprobantes por Página :")));
    EXPECT_TRUE(v.textos.contains(QStringLiteral("2.060,00")));
    const auto celdas = testsupport::readSheetCells(carpeta.filePath("cuadro.xlsx"));
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("C4")).value.toDouble(), 2000.0);
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("C5")).value.toDouble(), 2100.0);
    EXPECT_GT(
        impresion::PixelesOscuros(impresion::RenderizarPagina(v.pdf, "cuadroresultado")), 1000);
}

TEST_F(CuadroResultadoTest, ARangeInsideOneMonthHasOneRow)
{
    TReporteGrilla r(DescripcionCuadroResultado(
        QDateAFecha(QDate(2026, 2, 3)), QDateAFecha(QDate(2026, 2, 20))));
    ASSERT_TRUE(r.Leer());
    ASSERT_EQ(r.Tabla(0).Filas.size(), 1u);
    EXPECT_EQ(r.Tabla(0).Texto(0, QStringLiteral("MES")), QStringLiteral("02"));
    EXPECT_TRUE(r.Tabla(0).Importe(0, QStringLiteral("VENDIDO")).EsCero());
}

} // namespace
