// Order reports, movement totals and the article-master reports: order kinds and their titles,
// states, lines without a calculation row; months across a year's turn, categories mixing
// purchases and sales, the yearly rollup, lines without article, the pack multiplier, the margin
// without sales; articles with inputs on two levels and articles without movement.

#include "reports/movimientos/articulosrpt.h"
#include "reports/movimientos/pedidosrpt.h"
#include "reports/movimientos/totalesmovimientos.h"
#include "tests/reports/movimientos_prueba.h"

namespace {

using namespace reportes;

class TotalesMovimientosTest : public MovimientosTest
{
protected:
    void sembrarMovimientos() override
    {
        // December and January sales of article 1, a purchase of article 2 in category 2 next to
        // a sale of it, a line without article, a customer order and a purchase order.
        linea({ .Id = 1, .Comp = 1, .Fecha = "2025-12-20", .Cantidad = "2", .Precio = "100" });
        linea({ .Id = 2, .Comp = 2, .Fecha = "2026-01-10", .Cantidad = "3", .Precio = "100" });
        linea({ .Id = 3,
            .Comp = 3,
            .Fecha = "2026-01-11",
            .Tipo = 26,
            .Articulo = 2,
            .Cantidad = "4",
            .Precio = "5",
            .Costo = "1",
            .Rubro = 2 });
        linea({ .Id = 4,
            .Comp = 4,
            .Fecha = "2026-01-12",
            .Articulo = 2,
            .Cantidad = "1",
            .Precio = "9",
            .Costo = "5",
            .Rubro = 2 });
        linea({ .Id = 5,
            .Comp = 5,
            .Fecha = "2026-01-13",
            .Articulo = 0,
            .Cantidad = "1",
            .Precio = "50",
            .Costo = "0" });
        linea({ .Id = 6,
            .Comp = 6,
            .Fecha = "2026-01-14",
            .Tipo = 6,
            .Empresa = 104,
            .Cantidad = "10",
            .Precio = "10",
            .Estado = 8 });
        linea({ .Id = 7,
            .Comp = 6,
            .Fecha = "2026-01-14",
            .Tipo = 6,
            .Empresa = 104,
            .Articulo = 3,
            .Cantidad = "2",
            .Precio = "10",
            .Rubro = 3,
            .Estado = 7 });
        linea({ .Id = 8,
            .Comp = 7,
            .Fecha = "2026-01-15",
            .Tipo = 10,
            .Empresa = 103,
            .Cantidad = "5",
            .Precio = "8" });
        exec("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, ENTREGADO, Pendiente, "
             "FechaEntregaMax, AfectaStock) VALUES (6, 6, 4, 6, '2026-02-01', TRUE), "
             "(7, 8, 5, 0, '2026-01-20', FALSE)");
    }

    static TParamMovimientos rango(const QString &tipos = ConjuntoATexto(SetOfByte { 13, 26 }))
    {
        TParamMovimientos p;
        p.FDesde = QDateAFecha(QDate(2025, 12, 1));
        p.FHasta = QDateAFecha(QDate(2026, 1, 31));
        p.Rubros = QStringLiteral("1,2,3");
        p.RubrosTexto = p.Rubros;
        p.Tipos = tipos;
        return p;
    }

    static TTablaGrilla leer(const TDescripcionGrilla &d, int nivel = 0)
    {
        return LeerFilas(d.Niveles[size_t(nivel)].Sql);
    }
    static TImporte imp(const char *s) { return TImporte::DesdeTexto(QLatin1String(s)); }
};

TEST_F(TotalesMovimientosTest, OrderReportsServeBothKindsWithTheirTitlesStatesAndCalculations)
{
    TParamPedidos p;
    p.M = rango();
    p.M.E = empresa(104, QStringLiteral("O'Hara"));
    p.Tipos = SetOfByte { 6 };
    TDescripcionGrilla d = DescripcionPedidosDeEmpresa(p);
    EXPECT_EQ(d.Titulo,
        QStringLiteral("Reporte - Pedidos de ArticulosDe  Empresa (O'Hara) de los Rubros (1,2,3) "
                       "entre el 01/12/2025 y 31/01/2026"));
    // A code with a quote finds its company; no state chosen: both lines.
    TReporteGrilla r(d);
    ASSERT_TRUE(r.Leer());
    ASSERT_EQ(r.Tabla(0).Filas.size(), 2u);
    const auto &cols = r.Columnas(0);
    auto celda = [&](int f, const char *campo) {
        for (const TColumnaGrilla &c : cols)
            if (c.Campo == QLatin1String(campo))
                return r.TextoCelda(0, f, c);
        return QStringLiteral("?");
    };
    EXPECT_EQ(celda(0, "CantPendiente"), QStringLiteral("6,00"));
    EXPECT_EQ(celda(0, "AfectaStockStr"), QStringLiteral("Si"));
    EXPECT_EQ(celda(0, "Estado"), QStringLiteral("Pend"));
    EXPECT_EQ(celda(1, "Estado"), QStringLiteral("Fact"));
    // The line without calculation row: empty cells.
    EXPECT_TRUE(celda(1, "CantEntregado").isEmpty());
    EXPECT_TRUE(celda(1, "FechaEntregaMax").isEmpty());
    // One state chosen narrows.
    p.Estados = SetOfByte { 7 };
    EXPECT_EQ(leer(DescripcionPedidosDeEmpresa(p)).Filas.size(), 1u);

    // Purchase orders of one article: "A " in the company report's title.
    TParamPedidos o;
    o.Clase = 10;
    o.M = rango();
    o.M.E = empresa(103, QStringLiteral("103"));
    o.Tipos = SetOfByte { 10 };
    EXPECT_TRUE(DescripcionPedidosDeEmpresa(o).TituloEtiqueta.startsWith(
        QStringLiteral("Pedidos de Articulos A (103)")));
    o.M.A.IdArticulo = 1;
    TReporteGrilla a(DescripcionPedidosDeArticulo(o));
    ASSERT_TRUE(a.Leer());
    a.Armar();
    a.Reporte.prepare(0);
    ASSERT_EQ(a.Tabla(0).Filas.size(), 1u);
    // Quantity, delivered and pending totals (and the sale: costs are hidden).
    ASSERT_EQ(a.TotalesFinales.size(), 4u);
    EXPECT_EQ(a.TotalesFinales[0], imp("5"));
    EXPECT_EQ(a.TotalesFinales[1], imp("5"));
    EXPECT_EQ(a.TotalesFinales[2], imp("0"));
    EXPECT_EQ(a.TotalesFinales[3], imp("40"));
}

TEST_F(TotalesMovimientosTest, TotalsByMonthCategoryYearAndArticle)
{
    {
        // December and January apart, each labelled month/year.
        const TTablaGrilla t = leer(DescripcionTotalesMensuales(rango(QStringLiteral("13"))));
        ASSERT_EQ(t.Filas.size(), 2u);
        EXPECT_EQ(t.Texto(0, QStringLiteral("FechaStr")), QStringLiteral("12/2025"));
        EXPECT_EQ(t.Texto(1, QStringLiteral("FechaStr")), QStringLiteral("01/2026"));
        EXPECT_EQ(t.Importe(0, QStringLiteral("TotalPrecio")), imp("200"));
        EXPECT_EQ(t.Importe(1, QStringLiteral("TotalDiferencia")), imp("359") - imp("185"));
    }
    {
        // Category 2 mixes a purchase (cost: its price 5) and a sale (its stored cost 5): the
        // choice is made line by line.
        const TTablaGrilla t = leer(DescripcionTotalesPorRubro(rango()));
        ASSERT_EQ(t.Filas.size(), 2u);
        EXPECT_EQ(t.Entero(1, QStringLiteral("Rubro")), 2);
        EXPECT_EQ(t.Importe(1, QStringLiteral("TotalCosto")), imp("25")); // 4 x 5 + 1 x 5
    }
    {
        // Every year with lines of articles, then "Totales"; the line without article is out.
        TParamMovimientos p = rango(QStringLiteral("13"));
        const TTablaGrilla t = leer(DescripcionTotalesAnuales(p));
        ASSERT_EQ(t.Filas.size(), 3u);
        EXPECT_EQ(t.Texto(0, QStringLiteral("Ano")), QStringLiteral("2025"));
        EXPECT_EQ(t.Importe(0, QStringLiteral("Diciembre")), imp("200"));
        EXPECT_EQ(t.Importe(1, QStringLiteral("Enero")), imp("309"));
        EXPECT_EQ(t.Texto(2, QStringLiteral("Ano")), QStringLiteral("Totales"));
        EXPECT_EQ(t.Importe(2, QStringLiteral("TotalAnual")), imp("509"));
        EXPECT_EQ(t.Importe(2, QStringLiteral("CantidadAnual")), imp("6"));
    }
    {
        // Per article: the line without article, the pack multiplier, the margin without sales.
        exec("UPDATE Articulos SET CantidadXPaquete = 12 WHERE Id_Articulo = 1");
        TParamMovimientos p = rango();
        TDescripcionGrilla d = DescripcionMovimientosTodos(p, QStringLiteral("P"), false);
        EXPECT_TRUE(d.Titulo.contains(QStringLiteral(" en ")));
        TTablaGrilla t = leer(d);
        ASSERT_EQ(t.Filas.size(), 3u);
        EXPECT_EQ(
            t.Texto(0, QStringLiteral("Descripcion")), QStringLiteral("Operaciones sin Código"));
        EXPECT_EQ(t.Importe(1, QStringLiteral("TotalCantidad")), imp("5"));
        EXPECT_EQ(t.Importe(1, QStringLiteral("CostoPromedio")), imp("60"));
        t = leer(DescripcionMovimientosTodos(p, QStringLiteral("P"), true));
        EXPECT_EQ(t.Importe(1, QStringLiteral("TotalCantidad")), imp("60"));
        EXPECT_EQ(t.Importe(2, QStringLiteral("TotalCantidad")), imp("5")); // no pack: as is
        // A purchase only: no sales amount gives no margin rather than an error.
        p.Tipos = QStringLiteral("26");
        exec("UPDATE Ventas SET Precio = 0 WHERE Id_Venta = 3");
        t = leer(DescripcionMovimientosTodos(p, QStringLiteral("P"), false));
        ASSERT_EQ(t.Filas.size(), 1u);
        EXPECT_TRUE(t.Texto(0, QStringLiteral("DiferenciaPorc")).isEmpty());
        concederCostos();
        TReporteGrilla r(DescripcionMovimientosTodos(p, QStringLiteral("P"), false));
        ASSERT_TRUE(r.Leer());
        r.Armar();
        r.Reporte.prepare(0);
        ASSERT_EQ(r.CeldasResumen.size(), 1u);
        EXPECT_EQ(r.CeldasResumen[0].value(1), QStringLiteral("0,00 %"));
    }
}

TEST_F(TotalesMovimientosTest, ArticlesWithInputsAndArticlesWithoutMovement)
{
    // Article 1 has inputs 2 and 3; input 3 has inputs of its own; article 4 of another entity.
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Rubro, Estado) "
         "VALUES (4, 6, 'B1', 'Ajeno', 1, 20), (5, 5, 'A5', 'Borrado', 1, 22)");
    exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
         "VALUES (5, 1, 2, 2, 20), (5, 1, 3, 1, 20), (5, 3, 2, 4, 20), (6, 4, 2, 1, 20), "
         "(5, 5, 2, 1, 20)");
    exec("INSERT INTO Insumos (Id_Articulo, CodigoArticulo, Id_ArticuloInsumo, CodigoInsumo, "
         "Cantidad, Orden, Estado) VALUES (1, 'A1', 2, 'A2', 2, 1, 20), (1, 'A1', 3, 'A3', 1, 2, "
         "20), (3, 'A3', 2, 'A2', 4, 1, 20), (4, 'B1', 2, 'A2', 1, 1, 20), "
         "(5, 'A5', 2, 'A2', 1, 1, 20)");
    TParamMovimientos p;
    p.Rubros = QStringLiteral("1,3");
    p.RubrosTexto = p.Rubros;
    TReporteGrilla r(DescripcionArticulosConInsumos(p));
    ASSERT_TRUE(r.Leer());
    ASSERT_EQ(r.Tabla(0).Filas.size(), 2u); // A1 and A3 of this entity
    ASSERT_EQ(r.Hijos(1, 0).size(), 2u);
    const TTablaGrilla &i = r.Tabla(1);
    const int a3 = r.Hijos(1, 0)[1];
    EXPECT_EQ(i.Texto(a3, QStringLiteral("CodigoInsumo")).trimmed(), QStringLiteral("A3"));
    EXPECT_EQ(i.Texto(a3, QStringLiteral("PoseeInsumos")), QStringLiteral("SI"));
    EXPECT_EQ(i.Texto(r.Hijos(1, 0)[0], QStringLiteral("PoseeInsumos")).trimmed(), QString());
    r.Armar();
    r.Reporte.prepare(0);
    EXPECT_EQ(r.CantidadFinal, 2);

    // Without movement: stock of article 3 only.
    exec("INSERT INTO StockInx (Id_Entidad, Id_Articulo, Stock, Estado) VALUES (5, 3, 7, 20)");
    TParamMovimientos s = rango(QStringLiteral("26"));
    s.FDesde = QDateAFecha(QDate(2026, 1, 1));
    auto codigos = [&](bool sinStock) {
        const TTablaGrilla t = leer(DescripcionArticulosSinMovimientos(s, sinStock));
        QStringList c;
        for (size_t f = 0; f < t.Filas.size(); ++f)
            c << t.Texto(int(f), QStringLiteral("Codigo")).trimmed();
        return c;
    };
    EXPECT_EQ(codigos(true), QStringList({ "A1", "A3" })); // A2 bought in January
    EXPECT_EQ(codigos(false), QStringList({ "A3" }));
    s.FDesde = QDateAFecha(QDate(2027, 1, 1));
    s.FHasta = QDateAFecha(QDate(2027, 1, 31));
    EXPECT_EQ(codigos(true), QStringList({ "A1", "A2", "A3" })); // no line: every article
}

} // namespace
