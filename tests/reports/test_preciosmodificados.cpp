// The price-change report: one price or all six, with the VAT of the taxed share or without,
// the articles of the period and categories only.

#include "reports/movimientos/preciosmodificados.h"
#include "session/comandosmenu.h"
#include "tests/reports/movimientos_prueba.h"

namespace {

using namespace reportes;

class PreciosModificadosTest : public MovimientosTest
{
protected:
    void sembrarMovimientos() override
    {
        // Price 100 changed in March: article 1 fully taxed at 21 %, article 2 half taxed,
        // article 3 changed in January; article 4 off the list.
        exec("UPDATE Articulos SET PrecioVenta1 = 100, PrecioVenta2 = 80, EstaEnLista = TRUE, "
             "PorcentajeAlicuotaIVA = 21, GravadoIVA = 100, FechaCambioPrecio = '2026-03-05', "
             "CostoUltimaCompra = 50");
        exec("UPDATE Articulos SET GravadoIVA = 50 WHERE Id_Articulo = 2");
        exec("UPDATE Articulos SET FechaCambioPrecio = '2026-01-05' WHERE Id_Articulo = 3");
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, "
             "EstaEnLista, FechaCambioPrecio, Estado) VALUES (4, 5, 'A4', 'Fuera', 1, FALSE, "
             "'2026-03-05', 20)");
    }
};

TEST_F(PreciosModificadosTest, PricesWithTheVatOfTheirTaxedShareOrWithout)
{
    TParamPrecios p;
    p.M.FDesde = QDateAFecha(QDate(2026, 3, 1));
    p.M.FHasta = QDateAFecha(QDate(2026, 3, 31));
    p.M.Rubros = QStringLiteral("1,2,3");
    p.M.RubrosTexto = p.M.Rubros;
    p.Todos = false;
    p.Columna = QStringLiteral("PrecioVenta1");
    p.NombrePrecio = QStringLiteral("Público");
    for (const bool conImpuestos : { false, true }) {
        SCOPED_TRACE(conImpuestos ? "con impuestos" : "sin impuestos");
        p.ConImpuestos = conImpuestos;
        TReporteGrilla r(DescripcionPreciosModificados(p));
        ASSERT_TRUE(r.Leer());
        ASSERT_EQ(r.Tabla(0).Filas.size(), 2u); // Arandela (January) and Fuera out
        QStringList precios;
        for (int f = 0; f < 2; ++f)
            precios << r.TextoCelda(0, f, r.Columnas(0).back());
        // By description: Tornillo (all taxed), Tuerca (half taxed keeps its untaxed half).
        EXPECT_EQ(precios,
            conImpuestos ? QStringList({ "121,00", "110,50" })
                         : QStringList({ "100,00", "100,00" }));
        EXPECT_EQ(r.Columnas(0).back().Titulo, QStringLiteral("Precio Público"));
        EXPECT_EQ(r.Columnas(0).back().Campo, QStringLiteral("PrecioVenta1"));
    }
    EXPECT_TRUE(DescripcionPreciosModificados(p).Titulo.endsWith(QStringLiteral(" con Impuestos")));

    // All prices from the menu: no price type asked, the landscape listing with six prices.
    MsjGuion guion;
    guion.responderSi().responderNo();
    GuionDialogos g;
    g.rubros = { { QStringLiteral("1,2"), QStringLiteral("1,2") } };
    g.fechas = { { QDate(2026, 3, 1), QDate(2026, 3, 31) } };
    ComandoMenu(QStringLiteral("ActArticulosImprimePreciosModif"))();
    EXPECT_TRUE(g.llamadas.filter(QStringLiteral("TipoPrecio:")).isEmpty());
    ASSERT_EQ(vista->archivos.size(), 1);
    EXPECT_EQ(vista->titulos[0],
        QStringLiteral("Reporte de Articulos Modificados con Precio  de los Rubros (1,2)"));
    const QString t = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Gremio")));
    EXPECT_TRUE(t.contains(QStringLiteral("80,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("50,00"))); // the cost, without permission 17
    const QImage pagina
        = impresion::RenderizarPagina(vista->archivos[0], QStringLiteral("precios"));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_GT(pagina.width(), pagina.height());

    // One price with its type cancelled: nothing.
    MsjGuion otro;
    otro.responderNo();
    GuionDialogos h;
    ComandoMenu(QStringLiteral("ActArticulosImprimePreciosModif"))();
    EXPECT_EQ(h.llamadas, QStringList({ "TipoPrecio:" }));
    EXPECT_EQ(vista->archivos.size(), 1);
}

} // namespace
