// The line discount, the general surcharge and the invoicing limit on the draft of an open
// invoicing screen, on the private server.

#include "invoicing/calculoborrador.h"
#include "invoicing/descuentosfacturador.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "tests/invoicing/reglasfacturador_prueba.h"

#include <gtest/gtest.h>
#include <optional>

namespace pruebas {
namespace {

using F = TFacturador;

// Each test opens a draft voucher, adds lines to it, calls a discount, surcharge or limit rule on
// the screen's editing state, and reads the outcome back from the temporary voucher tables instead
// of from the grid. The percentage dialog is replaced by a hook that answers at once, and MsjGuion
// collects the messages, so a refusal can be told from a silent exit.
class DescuentosFacturadorTest : public ReglasFacturadorTest
{
protected:
    // A registered responsible's invoice (prices before VAT).
    TFrmFacturador &factura(F modo = F::TFFactArticulos, int tipo = 12)
    {
        TFrmFacturador &f = borrador(modo, tipo);
        // Done before the caller adds lines. The limit test counts on it: a price of 1000 ends up
        // as 1210 in the voucher total.
        cabecera([](platform::Query &q) {
            q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(2);
        });
        return f;
    }
    void ultimaColumna(TFrmFacturador &f)
    {
        // The line discount depends on the grid's current column: with the first column current it
        // is refused without a message, as DescuentoRechazado checks.
        f.DBGrdFact->IrACampo(f.DBGrdFact->CamposVisibles().last());
    }
    TImporte columnaRenglon(int nro, const char *campo)
    {
        // A column name cannot be a bound parameter, so it is pasted into the text. The two
        // strings go through one arg call and the number through a second, which fills the %3 left
        // over.
        return importe(QStringLiteral("SELECT %1 FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %2 "
                                      "AND NroRenglon = %3")
                           .arg(QString::fromLatin1(campo), idTmp())
                           .arg(nro));
    }
    // The number dialog answers `respuesta` (empty: cancelled) and records what it was asked.
    using Dialogo
        = platform::ScopedHook<std::optional<TImporte>(const QString &, const TImporte &)>;
    // Callers keep the returned hook in a local variable so that it stays in place while the rule
    // runs. The lambda captures the fixture, so the hook must not outlive the test.
    Dialogo dialogo(std::optional<TImporte> respuesta)
    {
        return Dialogo(ServiciosFacturador().PedirPorcentaje,
            [this, respuesta](const QString &titulo, const TImporte &valor) {
                // Title and proposed value are joined, as in "% Descuento=0", so one comparison
                // checks both what was asked and the value offered.
                pedidos << titulo + QLatin1Char('=') + valor.toString();
                return respuesta;
            });
    }
    // Grows with each dialog answered; tests that look at it after several calls clear it in
    // between.
    QStringList pedidos;
};

TEST_F(DescuentosFacturadorTest, DescuentoDelRenglon)
{
    permiso(7);
    // A directive that denies discounts on another article does not reach this line.
    exec("INSERT INTO DirectivasDeVentas (Id_Directiva, Id_Entidad, Nombre, AplicaATodosArt, "
         "Id_DirectVenParam, Estado) VALUES (1, 5, 'Sin descuentos', 0, 6, 20)");
    exec("INSERT INTO DirectivasDeVentasArticulos (Id_Directiva, Id_Articulo, Estado) VALUES (1, "
         "1, 20)");
    TFrmFacturador &f = factura();
    linea(2, "2", "100");
    ultimaColumna(f);
    auto hook = dialogo(imp("10"));
    MsjGuion guion;
    EXPECT_TRUE(AplicarDescuentoItem(FrmFacturador->Edicion()));
    EXPECT_EQ(pedidos, QStringList { QStringLiteral("% Descuento=0") });
    EXPECT_EQ(columnaRenglon(1, "PorcDescuento"), imp("10"));
    EXPECT_EQ(columnaRenglon(1, "TotalSinImpuestoIncluidoFinal"), imp("90")); // a unit
    // 10 % off 100 leaves 90 a unit, and the line has 2 units: 180.
    EXPECT_EQ(columnaCabecera("NetoTotalFinal"), imp("180"));
    EXPECT_TRUE(guion.textos().isEmpty());

    // More than the whole price is refused with a message; the line keeps its discount.
    auto otro = dialogo(imp("120"));
    EXPECT_FALSE(AplicarDescuentoItem(FrmFacturador->Edicion()));
    // The list was empty just before, so the single text belongs to this refusal.
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(columnaRenglon(1, "PorcDescuento"), imp("10"));
    // Cancelling the dialog changes nothing either.
    auto cancelado = dialogo(std::nullopt);
    EXPECT_FALSE(AplicarDescuentoItem(FrmFacturador->Edicion()));
    EXPECT_EQ(columnaRenglon(1, "PorcDescuento"), imp("10"));
}

TEST_F(DescuentosFacturadorTest, DescuentoValidaAntesLaCeldaTipeada)
{
    // A line total typed into the last cell and not yet validated passes the limit: the cell's
    // logic drops the line, and no discount is asked for the line that takes its place.
    permiso(7);
    TFrmFacturador &f = factura();
    // Two lines of 100 stay well below 1000, so what is typed later is what crosses the limit.
    f.Edicion().ValorLmtMax = imp("1000");
    linea(1, "1", "100");
    linea(2, "1", "100");
    // Lines first, then the voucher totals that are built from them, so the draft is consistent
    // before the cell is changed.
    RecalcularItems(FrmFacturador->Edicion(), false);
    CalcularTotalesComprobante(FrmFacturador->Edicion());
    // Makes the second line current; it is the one edited below and the one expected to go.
    f.Edicion().MyQCompDetTMP()->last();
    ultimaColumna(f);
    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    d.edit();
    fijar(d, "ImportePantalla", "5000");
    d.post();
    // The value was written straight to the dataset, not through the grid, so the test raises the
    // pending-change flag itself.
    f.Edicion().CambioDBGrid = true;
    auto hook = dialogo(imp("10"));
    MsjGuion guion;
    EXPECT_FALSE(AplicarDescuentoItem(FrmFacturador->Edicion()));
    // An empty list shows that the cell was checked before the dialog could open.
    EXPECT_TRUE(pedidos.isEmpty());
    EXPECT_EQ(guion.textos(), QStringList { MensajeLimiteFacturacion(imp("1000")) });
    // Only the line of article 1 is left, and the next check finds it without a discount.
    EXPECT_EQ(codigos(), QStringList { QStringLiteral("A1") });
    EXPECT_EQ(columnaRenglon(1, "PorcDescuento"), TImporte());
}

TEST_F(DescuentosFacturadorTest, DescuentoRechazado)
{
    struct Caso
    {
        const char *nombre;
        bool permiso7;
        qint64 articulo;
        bool directiva;
        F modo;
        bool ultima;
        const char *mensaje; // the start of the one message shown; null: none
    };
    const Caso casos[] = {
        { "sin permiso 7", false, 1, false, F::TFFactArticulos, true, nullptr },
        { "artículo en oferta", true, 5, false, F::TFFactArticulos, true,
            "Artículo(O1) en Oferta, imposible aplicar descuento alguno." },
        { "directiva que deniega descuentos", true, 1, true, F::TFFactArticulos, true,
            "La directiva de venta \"Sin descuentos\"," },
        { "fuera de la última columna", true, 1, false, F::TFFactArticulos, false, "" },
        { "movimiento de stock", true, 1, false, F::TFEgresoStock, true, "" },
    };
    // Inserted once for the whole table of cases; the loop switches it on and off through Estado,
    // 20 when the case wants the directive and 22 when it does not.
    exec("INSERT INTO DirectivasDeVentas (Id_Directiva, Id_Entidad, Nombre, AplicaATodosArt, "
         "Id_DirectVenParam, Estado) VALUES (1, 5, 'Sin descuentos', 0, 6, 20)");
    exec("INSERT INTO DirectivasDeVentasArticulos (Id_Directiva, Id_Articulo, Estado) VALUES (1, "
         "1, 20)");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Permission 7 granted for one case would otherwise still be there in the next.
        exec("DELETE FROM UsuariosPermisos");
        exec(
            QStringLiteral("UPDATE DirectivasDeVentas SET Estado = %1").arg(c.directiva ? 20 : 22));
        if (c.permiso7)
            permiso(7);
        TFrmFacturador &f = factura(c.modo, c.modo == F::TFEgresoStock ? 85 : 12);
        linea(c.articulo, "1", "100");
        if (c.ultima)
            ultimaColumna(f);
        else
            f.DBGrdFact->IrACampo(f.DBGrdFact->CamposVisibles().first());
        // The list belongs to the fixture and outlives one turn of the loop.
        pedidos.clear();
        auto hook = dialogo(imp("10"));
        MsjGuion guion;
        EXPECT_FALSE(AplicarDescuentoItem(FrmFacturador->Edicion()));
        // "" means the dialog was reachable only through the rule under test: no dialog.
        EXPECT_TRUE(pedidos.isEmpty());
        EXPECT_EQ(columnaRenglon(1, "PorcDescuento"), TImporte());
        // Three kinds of expectation: null wants one message, whose text is not compared; an empty
        // string wants silence; other text must be the beginning of the one message.
        if (c.mensaje == nullptr) {
            ASSERT_EQ(guion.textos().size(), 1); // the permission message
        } else if (*c.mensaje == '\0') {
            EXPECT_TRUE(guion.textos().isEmpty());
        } else {
            // ASSERT and not EXPECT, because at(0) below needs an element.
            ASSERT_EQ(guion.textos().size(), 1);
            EXPECT_TRUE(guion.textos().at(0).startsWith(QString::fromUtf8(c.mensaje)))
                << guion.textos().at(0).toStdString();
        }
        // Closes this case's screen so that the next one starts from a draft of its own.
        cerrar();
    }
}

TEST_F(DescuentosFacturadorTest, RecargoGeneralSoloSube)
{
    TFrmFacturador &f = factura();
    // The net starts at 200: one unit at 100 plus two at 50.
    linea(1, "1", "100");
    linea(2, "2", "50");
    {
        // This collector takes the permission message and ends with the block.
        MsjGuion guion;
        auto hook = dialogo(imp("5"));
        EXPECT_FALSE(AplicarRecargoGeneral(FrmFacturador->Edicion())); // permission 7 guards it too
        EXPECT_TRUE(pedidos.isEmpty());
    }
    permiso(7);
    {
        auto hook = dialogo(imp("5"));
        EXPECT_TRUE(AplicarRecargoGeneral(FrmFacturador->Edicion()));
    }
    EXPECT_EQ(columnaCabecera("PorcRecargo"), imp("5"));
    EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), imp("105"));
    EXPECT_EQ(columnaRenglon(2, "ImporteNetoTotalBase"), imp("52.5")); // a unit
    // 105 plus two units at 52.5 gives 210.
    EXPECT_EQ(columnaCabecera("NetoTotal"), imp("210"));
    EXPECT_TRUE(f.Edicion().YaAplicoRecargo);

    // Drops the request of the 5 % call, so the comparison below sees the second dialog alone.
    pedidos.clear();
    {
        auto hook = dialogo(imp("8"));
        EXPECT_TRUE(AplicarRecargoGeneral(FrmFacturador->Edicion()));
    }
    // The dialog offers the surcharge already in force as its starting value.
    EXPECT_EQ(pedidos, QStringList { QStringLiteral("% Recargo General=5") });
    EXPECT_EQ(columnaCabecera("PorcRecargo"), imp("8"));
    // 8 % over the prices as typed, not over the 5 % already inside them.
    EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), imp("108"));
    EXPECT_EQ(columnaRenglon(2, "ImporteNetoTotalBase"), imp("54"));
    EXPECT_EQ(columnaCabecera("NetoTotal"), imp("216"));

    // Lower or equal leaves the voucher as it was.
    for (const char *v : { "5", "8" }) {
        SCOPED_TRACE(v);
        MsjGuion guion;
        auto hook = dialogo(imp(v));
        EXPECT_FALSE(AplicarRecargoGeneral(FrmFacturador->Edicion()));
        EXPECT_EQ(columnaCabecera("PorcRecargo"), imp("8"));
        EXPECT_EQ(columnaCabecera("NetoTotal"), imp("216"));
        EXPECT_EQ(columnaRenglon(1, "ImporteNetoTotalBase"), imp("108"));
    }
}

TEST_F(DescuentosFacturadorTest, LimiteDeFacturacion)
{
    struct Caso
    {
        const char *nombre;
        F modo;
        int tipo;
        const char *limite;
        const char *total;
        bool pasa;
    };
    // The limit is inclusive: 10000 passes against 10000, and 10000.01 does not. A limit of 0
    // turns the check off, and the remito and purchase modes pass even above it.
    const Caso casos[] = {
        { "igual al límite", F::TFFactArticulos, 12, "10000", "10000", true },
        { "un centavo más", F::TFFactArticulos, 12, "10000", "10000.01", false },
        { "pedido", F::TFNPedidoArticulos, 6, "10000", "10000.01", false },
        { "sin límite", F::TFFactArticulos, 12, "0", "99999999", true },
        { "remito", F::TFRemitoArticulos, 25, "10000", "10000.01", true },
        { "compra", F::TFFCompraArticulos, 26, "10000", "10000.01", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TFrmFacturador &f = borrador(c.modo, c.tipo);
        f.Edicion().ValorLmtMax = imp(c.limite);
        // The total is written straight into the header, so the check can be tried to the cent
        // without adding lines.
        cabecera([&](platform::Query &q) { fijar(q, "TotalFinal", c.total); });
        MsjGuion guion;
        EXPECT_EQ(VerificarLimiteFacturacion(FrmFacturador->Edicion()), c.pasa);
        // The failing cases share the limit 10000, so one fixed text, with the amount in local
        // format, serves them both.
        if (c.pasa)
            EXPECT_TRUE(guion.textos().isEmpty());
        else
            EXPECT_EQ(guion.textos(),
                QStringList {
                    QStringLiteral("Ha superador el límite(10.000,00) de facturación.") });
        cerrar();
    }
}

TEST_F(DescuentosFacturadorTest, LimiteBorraSoloElRenglonQueLoSupera)
{
    TFrmFacturador &f = factura();
    f.Edicion().ValorLmtMax = imp("4000");
    MsjGuion guion;
    // Adds a line the way the screen would: recompute lines, then totals, then make the new line
    // current, because that is the line the check removes. Returns whether the line was kept.
    const auto agregar = [&](qint64 articulo, const char *precio) {
        linea(articulo, "1", precio);
        RecalcularItems(FrmFacturador->Edicion(), false);
        CalcularTotalesComprobante(FrmFacturador->Edicion());
        f.Edicion().MyQCompDetTMP()->last();
        return VerificarLimiteRenglon(FrmFacturador->Edicion());
    };
    // With 21 % on top, 1000 gives 1210, 3000 gives 3630 and 3500 gives 4235, which is over 4000.
    EXPECT_TRUE(agregar(1, "1000")); // 1210
    EXPECT_TRUE(agregar(2, "2000")); // 3630
    EXPECT_FALSE(agregar(4, "500")); // 4235: this one goes
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(codigos(), (QStringList { QStringLiteral("A1"), QStringLiteral("M1") }));
    // The total is back to its value before the rejected line, so the check recomputes it after
    // deleting.
    EXPECT_EQ(columnaCabecera("TotalFinal"), imp("3630"));
    // The totals no longer hold the dropped line: a smaller one fits.
    EXPECT_TRUE(agregar(5, "300")); // 3993
    EXPECT_EQ(codigos().size(), 3);
}

} // namespace
} // namespace pruebas
