// The report frame's per-currency variant: one report per currency of the lines in the order
// of the currency query, the two-line box when there are several, nothing but the no-result
// message when there are none.

#include "reports/marcoreporte.h"
#include "tests/reports/reportes_prueba.h"

namespace {

using namespace reportes;

// Checks how one request turns into several reports when its lines are in different currencies. A
// helper builds a query that lists the currencies and passes it to MostrarPorDivisa with a
// function that describes the report for a given currency. The test then compares the number
// returned, the titles previewed and the messages shown for several sets of companies.
class MarcoReporteTest : public ReportesTest
{
protected:
    void sembrarReporte() override
    {
        factura({ 1, 101, "100.00" });
        factura({ 2, 102, "50.00" });
        // Company 101 has a single line in pesos, while voucher 2 of company 102 mixes a line in
        // dollars with one in pesos. A voucher can thus be split between two reports, so the
        // currency has to be filtered by line.
        exec("INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Comprobante, CodigoArticulo, "
             "DescripcionArticulo, Cantidad, Precio, Divisa, Estado) VALUES "
             "(1, 5, 1, 'A1', 'Pesos', 1, 10, 'P', 20), (2, 5, 2, 'A2', 'Dolares', 2, 3, 'D', 20), "
             "(3, 5, 2, 'A3', 'Mas pesos', 1, 5, 'P', 20)");
    }

    // The lines of the vouchers of those companies, per currency.
    static int correr(const QString &empresas)
    {
        // The companies go in as one value, a list separated by commas, and FIND_IN_SET gives 0,
        // which counts as false, for a company that isn't in it. With "101", voucher 2 is left
        // out.
        TSqlGrilla divisas;
        divisas.Linea(QStringLiteral("SELECT V.Divisa"))
            .Linea(QStringLiteral("FROM Ventas AS V"))
            .Linea(QStringLiteral("JOIN Facturas AS F ON F.Id_Comprobante = V.Id_Comprobante"))
            .Linea(QStringLiteral("WHERE FIND_IN_SET(F.Id_Empresa, :empresas)"))
            .Valor(QStringLiteral("empresas"), empresas);
        TSqlGrilla g = divisas;
        // Grouping leaves one row for each currency. Without it, "101,102" would give three rows,
        // with P twice.
        g.Linea(QStringLiteral("GROUP BY V.Divisa;"));
        // The function runs for one currency at a time and refers to the list of companies by
        // reference, so it is only valid during this call.
        return MostrarPorDivisa(g, [&](const QString &divisa) {
            TDescripcionGrilla d;
            d.Titulo = QStringLiteral("Divisa ") + divisa;
            TNivelGrilla n;
            n.Sql = TSqlGrilla()
                        .Linea(QStringLiteral("SELECT V.DescripcionArticulo, V.Cantidad"))
                        .Linea(QStringLiteral("FROM Ventas AS V"))
                        .Linea(QStringLiteral(
                            "JOIN Facturas AS F ON F.Id_Comprobante = V.Id_Comprobante"))
                        .Linea(QStringLiteral("WHERE FIND_IN_SET(F.Id_Empresa, :empresas)"))
                        .Linea(QStringLiteral("AND (V.Divisa = :divisa)"))
                        .Valor(QStringLiteral("empresas"), empresas)
                        .Valor(QStringLiteral("divisa"), divisa);
            n.Columnas = { ColumnaTexto(QStringLiteral("DescripcionArticulo"),
                               QStringLiteral("Artículo"), 40),
                ColumnaImporte(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 20, true) };
            d.Niveles = { n };
            d.TituloConteoFinal = QStringLiteral("Renglones :");
            return d;
        });
    }
};

TEST_F(MarcoReporteTest, OneReportPerCurrencyWithTheBoxOnlyWhenThereAreSeveral)
{
    struct TCaso
    {
        const char *Empresas;
        QStringList Titulos;
        QStringList Mensajes;
    };
    // The three outcomes are two currencies with the notice first, one currency with no message,
    // and no lines at all. Company 103 has no voucher here, so it gives no report.
    const TCaso casos[] = {
        { "101,102", { QStringLiteral("Divisa D"), QStringLiteral("Divisa P") },
            { QStringLiteral("Se encontraron movimientos en diferentes divisas.\nPor esta razón se "
                             "generará un informe por cada una de estas.") } },
        { "101", { QStringLiteral("Divisa P") }, {} },
        { "103", {}, { QStringLiteral("Consulta sin Resultado.") } },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Empresas);
        vista->titulos.clear();
        vista->archivos.clear();
        MsjGuion guion;
        // The value returned must match the number of reports shown, which is 0 when there is no
        // result.
        EXPECT_EQ(correr(QLatin1String(c.Empresas)), c.Titulos.size());
        EXPECT_EQ(vista->titulos, c.Titulos);
        EXPECT_EQ(guion.textos(), c.Mensajes);
    }
    // Each report holds its currency's lines only.
    MsjGuion guion;
    // The loop left its files in the list, so it is emptied for indexes 0 and 1 to be the reports
    // in dollars and in pesos.
    vista->archivos.clear();
    correr(QStringLiteral("101,102"));
    ASSERT_EQ(vista->archivos.size(), 2);
    const QString dolares = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(dolares.contains(QStringLiteral("Dolares")));
    // The search minds upper and lower case, so "Pesos" stands for the line of voucher 1.
    EXPECT_FALSE(dolares.contains(QStringLiteral("Pesos")));
    const QString pesos = impresion::TextoPdf(vista->archivos[1]);
    // "Mas pesos" belongs to the same voucher as the line in dollars, so finding it here shows
    // that the voucher was split by currency.
    EXPECT_TRUE(pesos.contains(QStringLiteral("Mas pesos")));
    EXPECT_FALSE(pesos.contains(QStringLiteral("Dolares")));
}

} // namespace
