// Stock on the invoicing draft: the stock check against other workstations' open drafts, stock
// flags and deposits, and the lots and series of the lines, on the private server.

#include "articles/stock/stock.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/stockfacturador.h"
#include "tests/invoicing/reglasfacturador_prueba.h"

#include <QAction>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;

// Helpers that put data around the draft under test and read it back. The flag readers query the
// stored tables, so a test can compare what was written with what the open datasets show.
class StockFacturadorTest : public ReglasFacturadorTest
{
protected:
    // Another workstation's open draft of that entity, type and state (the header as a screen
    // inserts it) with one line.
    void otroBorrador(qint64 entidad, int tipo, int estado, qint64 articulo, const char *cantidad,
        int deposito = 0)
    {
        // Starts from the session's defaults and changes just the entity. Type and state are set
        // by the update that follows the insert, so the header first exists as a screen would
        // create it.
        TComprobanteTmp::TDefectos defectos = TComprobanteTmp::DefectosSesion(true);
        defectos.IdEntidad = entidad;
        const qint64 id = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, defectos);
        exec(QStringLiteral(
            "UPDATE TMP_Comprobante SET Tipo = %1, Estado = %2 WHERE Id_TmpComp = %3")
                 .arg(tipo)
                 .arg(estado)
                 .arg(id));
        // QString::arg fills the lowest marker first, whatever its place in the text. The draft's
        // id is %5, the first value of the row, and so its arg comes last.
        exec(QStringLiteral(
            "INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, Id_Entidad, NroRenglon, "
            "Id_Articulo, Cantidad, Id_Deposito) VALUES (%5, %1, 1, %2, %3, %4)")
                 .arg(entidad)
                 .arg(articulo)
                 .arg(QString::fromLatin1(cantidad))
                 .arg(deposito)
                 .arg(id));
    }
    // A failed ASSERT inside a helper leaves the helper and not the test, which then goes on with
    // the stock missing.
    void stock(qint64 articulo, qint64 deposito, const char *cantidad)
    {
        ASSERT_TRUE(
            InsertarStock(deposito, 0, articulo, kEntidad, 0, 0, QString::fromLatin1(cantidad)));
    }
    // Looks the line up by article code, so it suits drafts with one line per article.
    bool flagRenglon(const char *codigo)
    {
        return entero(QStringLiteral("SELECT AfectaStock FROM TMP_ComprobanteDetalle WHERE "
                                     "Id_TmpComp = %1 AND CodigoArticulo = '%2'")
                          .arg(idTmp(), QString::fromLatin1(codigo)))
            != 0;
    }
    bool flagCabecera()
    {
        return entero(
                   QStringLiteral("SELECT AfectoStock FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                       .arg(idTmp()))
            != 0;
    }
};

TEST_F(StockFacturadorTest, ReservadoEnOtrosBorradoresAbiertosDeLaEntidad)
{
    stock(1, 1, "10");
    borrador(F::TFFactArticulos, 12);
    linea(1, "40"); // the draft's own lines are never reserved
    otroBorrador(kEntidad, 12, 98, 1, "5"); // counted
    otroBorrador(kEntidad, 12, 22, 1, "100"); // a deleted draft
    otroBorrador(9, 12, 98, 1, "100"); // another entity
    otroBorrador(kEntidad, 26, 98, 1, "100"); // a purchase brings stock in
    otroBorrador(kEntidad, 12, 98, 2, "100"); // another article

    MsjGuion guion;
    EXPECT_EQ(CantidadReservadaArticulo(FrmFacturador->Edicion(), 1, 0), imp("5"));
    // 6 is one more than the 5 left. The message gives stock and reservation apart, not the
    // difference.
    EXPECT_FALSE(VerificarStockArticulo(FrmFacturador->Edicion(), 1, 0, imp("6")));
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(guion.textos().at(0),
        QStringLiteral("Artículo (A1) no posee Stock suficiente.\n  Stock actual    : 10,00\n"
                       "  Stock reservado : 5,00"));

    guion.limpiar();
    EXPECT_TRUE(
        VerificarStockArticulo(FrmFacturador->Edicion(), 1, 0, imp("5"))); // exactly what is left
    EXPECT_TRUE(guion.textos().isEmpty());
}

TEST_F(StockFacturadorTest, ReservadoPorDepositoCuentaLosRenglonesSinDepositoAun)
{
    borrador(F::TFFactArticulos, 12);
    // A line with deposit 0 may still leave from either deposit, so it counts against both: 1 + 4
    // = 5 for the first and 2 + 4 = 6 for the second. Asking for deposit 0 means all of them: 1 +
    // 2 + 4 = 7.
    otroBorrador(kEntidad, 12, 98, 1, "1", 1);
    otroBorrador(kEntidad, 12, 98, 1, "2", 2);
    otroBorrador(kEntidad, 25, 98, 1, "4", 0); // deposit given only when it is saved
    EXPECT_EQ(CantidadReservadaArticulo(FrmFacturador->Edicion(), 1, 1), imp("5"));
    EXPECT_EQ(CantidadReservadaArticulo(FrmFacturador->Edicion(), 1, 2), imp("6"));
    EXPECT_EQ(CantidadReservadaArticulo(FrmFacturador->Edicion(), 1, 0), imp("7"));
}

TEST_F(StockFacturadorTest, StockCritico)
{
    stock(2, 1, "10");
    borrador(F::TFFactArticulos, 12);
    MsjGuion guion;
    // 10 less 6 leaves 4, which is critical but enough. The check still returns true and the
    // message is information only, so a caller must not take a message as a refusal.
    EXPECT_TRUE(VerificarStockArticulo(FrmFacturador->Edicion(), 2, 0, imp("6")));
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Artículo (M1) en Stock Crítico: 4,00") });
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Informacion);
    guion.limpiar();
    EXPECT_TRUE(VerificarStockArticulo(
        FrmFacturador->Edicion(), 2, 0, imp("5"))); // 5 left, above the minimum
    EXPECT_TRUE(guion.textos().isEmpty());
}

TEST_F(StockFacturadorTest, RenglonSinStockSeBorraSinPermiso28)
{
    // The branch option has to be on, or the line check would let everything through without a
    // message.
    opcion("ChkStCritico", true);
    stock(1, 1, "10");
    borrador(F::TFFactArticulos, 12);
    linea(1, "3", "100");
    linea(1, "20", "100");
    RecalcularItems(FrmFacturador->Edicion(), false);
    CalcularTotalesComprobante(FrmFacturador->Edicion());
    // The check works on the current line, so the cursor is moved to the line of 20, the one that
    // exceeds the stock of 10.
    FrmFacturador->Edicion().MyQCompDetTMP()->last();
    // Gives that line a lot, to show below that deleting the line takes its lot along.
    ASSERT_TRUE(GrabarLotePartidaRenglon(
        FrmFacturador->Edicion(), { QStringLiteral("X1"), {}, QStringLiteral("P1"), {} }));
    MsjGuion guion;
    // The callback counts its calls and returns false, meaning that no replacement was made. The
    // line is then deleted and the check returns false.
    int reemplazos = 0;
    EXPECT_FALSE(
        VerificarStockRenglon(FrmFacturador->Edicion(), [&] { return ++reemplazos, false; }));
    EXPECT_EQ(reemplazos, 1);
    EXPECT_EQ(codigos(), QStringList { QStringLiteral("A1") });
    // Both lines have the code A1, so the code list can't tell which one was removed; the quantity
    // can.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 "
                              "AND Cantidad = 20")
                   .arg(idTmp())),
        0);
    // 3 x 100 from the line that stays. The totals had included the deleted line, so they must be
    // calculated again after the deletion.
    EXPECT_EQ(columnaCabecera("TotalFinal"), imp("300")); // the totals follow
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM TMP_CompDetalleLotes WHERE Id_TmpComp = %1")
                   .arg(idTmp())),
        0); // its lot went with it

    // With permission 28 the line stays after the message.
    permiso(28);
    linea(1, "20", "100");
    guion.limpiar();
    // The permission changes the outcome and not the check: the message still comes, but the
    // result is true and both lines remain.
    EXPECT_TRUE(VerificarStockRenglon(FrmFacturador->Edicion()));
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(codigos().size(), 2);
}

TEST_F(StockFacturadorTest, RenglonSinControlDeStock)
{
    struct Caso
    {
        const char *nombre;
        F modo;
        int tipo;
        bool chequea;
        qint64 articulo;
    };
    // Each row has one reason to skip the check. This test enters no stock and asks for 50, so a
    // check made by mistake would show up as a message or a deleted line.
    const Caso casos[] = {
        { "la sucursal no chequea", F::TFFactArticulos, 12, false, 1 },
        { "artículo sin stock", F::TFFactArticulos, 12, true, 4 },
        { "compra", F::TFFCompraArticulos, 26, true, 1 },
        { "orden de compra", F::TFNOrdenCompraArticulos, 12, true, 1 },
        { "presupuesto", F::TFFactArticulos, 10, true, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        opcion("ChkStCritico", c.chequea);
        borrador(c.modo, c.tipo);
        linea(c.articulo, "50");
        MsjGuion guion;
        EXPECT_TRUE(VerificarStockRenglon(FrmFacturador->Edicion()));
        EXPECT_EQ(codigos().size(), 1);
        EXPECT_TRUE(guion.textos().isEmpty());
        // Closes the draft so that the next case opens its own, with its own mode and type.
        cerrar();
    }
}

TEST_F(StockFacturadorTest, AfectaStockSegunTipoYComprobanteBase)
{
    struct Caso
    {
        const char *nombre;
        TDatosAfectaStock datos;
        bool mueve;
    };
    // A base of 0 stands for no base voucher; the lambda derives the flag for it from the number,
    // so the two can't disagree.
    const auto d = [](int tipo, bool reserva = false, int base = 0, bool concepto = false,
                       bool agrupa = false) {
        return TDatosAfectaStock { concepto, agrupa, tipo, reserva, base != 0, base };
    };
    // Stock should move once along a chain of vouchers. An invoice from a delivery note (25), or
    // from an order (6) that reserved, moves nothing because the base already did. From a quote
    // (10) or an order without reservation it does move. The reservation flag therefore works in
    // two ways: it makes an order move stock, and stops the invoice made from that order.
    const Caso casos[] = {
        { "factura directa", d(12), true },
        { "compra", d(26), true },
        { "remito directo", d(25), true },
        { "presupuesto", d(10), false },
        { "pedido sin reserva", d(6), false },
        { "pedido con reserva", d(6, true), true },
        { "pedido desde presupuesto, sin reserva", d(6, false, 10), false },
        { "factura desde remito", d(12, false, 25), false },
        { "factura desde pedido que reservó", d(12, true, 6), false },
        { "factura desde pedido sin reserva", d(12, false, 6), true },
        { "factura desde presupuesto", d(12, false, 10), true },
        { "factura desde cotización", d(12, false, 22), true },
        { "nota de crédito desde factura", d(18, false, 12), false },
        { "concepto", d(12, false, 0, true), false },
        { "agrupada de remitos", d(12, false, 0, false, true), false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ComprobanteAfectaStock(c.datos), c.mueve);
    }
}

TEST_F(StockFacturadorTest, AsignarAfectaStockEscribeCabeceraYRenglones)
{
    // The stored delivery note that the draft is later said to come from. Its type, 25, is what
    // makes the second assignment answer no.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Estado) VALUES (70, "
         "5, 25, 20)");
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    linea(1, "1");
    linea(4, "1");
    AsignarAfectaStockTmp(FrmFacturador->Edicion());
    EXPECT_TRUE(flagCabecera());
    EXPECT_TRUE(flagRenglon("A1"));
    EXPECT_FALSE(flagRenglon("S1")); // the article keeps no stock
    EXPECT_TRUE(f.Edicion()
                    .MyQCompTMP()
                    ->fieldByName(QStringLiteral("AfectoStock"))
                    .asBoolean()); // re-read

    // The same invoice made from a stored delivery note moves nothing.
    f.Edicion().ProcesandoComprobanteBase = true;
    // Naming the origin is enough to change the answer for the same draft. The second call must
    // write false over the flags set by the first, in the header and in the lines, and not just
    // set new ones.
    f.Edicion().IdCompOri = 70;
    AsignarAfectaStockTmp(FrmFacturador->Edicion());
    EXPECT_FALSE(flagCabecera());
    EXPECT_FALSE(flagRenglon("A1"));
    // Read from the open lines dataset and not from the table, so the dataset has to be brought up
    // to date after the flags are written.
    EXPECT_FALSE(
        f.Edicion().MyQCompDetTMP()->fieldByName(QStringLiteral("AfectaStock")).asBoolean());
    cerrar();

    // An order moves stock only when the branch's orders reserve it.
    borrador(F::TFNPedidoArticulos, 6);
    linea(1, "1");
    AsignarAfectaStockTmp(FrmFacturador->Edicion());
    EXPECT_FALSE(flagCabecera());
    // The option is switched with the draft already open, and the next call follows it: the flags
    // are worked out again at each assignment.
    opcion("ReservaStock", true);
    AsignarAfectaStockTmp(FrmFacturador->Edicion());
    EXPECT_TRUE(flagCabecera());
    EXPECT_TRUE(flagRenglon("A1"));
}

TEST_F(StockFacturadorTest, DepositosSegunTipo)
{
    struct Caso
    {
        int tipo;
        int deposito;
    };
    // Type 26 brings stock in and takes deposit 3; types 12 and 122 take it out of deposit 4; type
    // 10 moves none and its lines get 0.
    for (const Caso &c : { Caso { 26, 3 }, Caso { 12, 4 }, Caso { 122, 4 }, Caso { 10, 0 } }) {
        SCOPED_TRACE(c.tipo);
        TFrmFacturador &f = borrador(F::TFFactArticulos, c.tipo);
        f.Edicion().IdDepositoIN = 3;
        f.Edicion().IdDepositoOUT = 4;
        linea(1, "1");
        // Article 4 keeps no stock, yet its line gets the deposit as well, hence the 2 lines
        // expected.
        linea(4, "2");
        AsignarDepositosTmp(FrmFacturador->Edicion());
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE "
                                        "Id_TmpComp = %1 AND Id_Deposito = %2")
                             .arg(idTmp())
                             .arg(c.deposito)),
            2);
        cerrar();
    }
}

TEST_F(StockFacturadorTest, LotesYSeriesDelRenglon)
{
    exec("INSERT INTO Articulos_Lotes (Id_Lote, Id_Articulo, Lote) VALUES (11, 3, 'L-11'), "
         "(12, 3, 'L-12'), (13, 3, 'L-13')");
    exec("INSERT INTO Articulos_LotesSeries (Id_LoteSerie, Id_Lote, Id_Articulo, NroSerie) VALUES "
         "(21, 11, 3, 'S-21'), (22, 11, 3, 'S-22')");
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    // The state of this action is the switch for lot handling. It is turned on before the lines
    // are added, and turning off its enabled state at the end is enough to stop the check.
    f.Edicion().ActArticulosUsaLotesSerie->setEnabled(true);
    f.Edicion().ActArticulosUsaLotesSerie->setVisible(true);
    // The first line's article uses no lots; the second and third lines are both of article 3,
    // which does.
    linea(1, "1");
    linea(3, "2");
    linea(3, "1");
    // Joins each value to the id of its line, so a lot stored on the wrong line fails the
    // comparison. The ORDER BY keeps the text the same from run to run.
    const auto lotes = [this](const char *tabla, const char *columna) {
        return valor(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Id_TmpCompDet, ':', %1) ORDER BY %1) "
                           "FROM %2 WHERE Id_TmpComp = %3")
                .arg(QString::fromLatin1(columna), QString::fromLatin1(tabla), idTmp()))
            .toString();
    };

    // Every line of a lot article needs one at save; the message names the first without.
    MsjGuion guion;
    EXPECT_FALSE(VerificarLotesAsignados(FrmFacturador->Edicion()));
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Debe establecer el Lote para el Articulo :\nL1 - Art L1") });

    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    // Record numbers start at 1, so this is the first line of the lot article. The assignment
    // below has no line argument: it acts on the current record.
    d.setRecNo(2);
    const QString det2
        = QString::number(d.fieldByName(QStringLiteral("Id_TmpCompDet")).asInteger());
    ASSERT_TRUE(AsignarLotesSeriesRenglon(
        FrmFacturador->Edicion(), QStringLiteral("11,12"), QStringLiteral("21,22")));
    EXPECT_EQ(lotes("TMP_CompDetalleLotes", "Lote"), det2 + ":L-11," + det2 + ":L-12");
    EXPECT_EQ(lotes("TMP_CompDetalleLotesSeries", "NroSerie"), det2 + ":S-21," + det2 + ":S-22");
    EXPECT_EQ(f.Edicion().Borrador()->MyQCompDetLotesTMP->recordCount(), 2); // narrowed to the line
    // A new choice replaces that kind only.
    ASSERT_TRUE(
        AsignarLotesSeriesRenglon(FrmFacturador->Edicion(), QStringLiteral("13"), QString()));
    // Lot 13 takes the place of 11 and 12, while the empty series list leaves the series as they
    // were. Empty means no change, not delete.
    EXPECT_EQ(lotes("TMP_CompDetalleLotes", "Lote"), det2 + ":L-13");
    EXPECT_EQ(lotes("TMP_CompDetalleLotesSeries", "NroSerie"), det2 + ":S-21," + det2 + ":S-22");

    // Anything but ids never reaches the statement.
    guion.limpiar();
    EXPECT_FALSE(AsignarLotesSeriesRenglon(
        FrmFacturador->Edicion(), QStringLiteral("11) OR (1=1"), QString()));
    EXPECT_FALSE(AsignarLotesSeriesRenglon(
        FrmFacturador->Edicion(), QStringLiteral("11"), QStringLiteral("21,,22")));
    // The second call had a valid lot, 11, and a series list with an empty item. It is refused as
    // a whole: L-13 is still there, so both lists are checked before anything is deleted or
    // written.
    EXPECT_EQ(guion.textos().size(), 2);
    EXPECT_EQ(lotes("TMP_CompDetalleLotes", "Lote"), det2 + ":L-13");

    // The third line is now the first without a lot; the dialog's lot and batch settle it.
    guion.limpiar();
    EXPECT_FALSE(VerificarLotesAsignados(FrmFacturador->Edicion()));
    EXPECT_EQ(guion.textos().size(), 1);
    d.setRecNo(3);
    // A lot without a batch is refused, even with its expiry date; the same data with batch P1 is
    // accepted.
    EXPECT_FALSE(GrabarLotePartidaRenglon(FrmFacturador->Edicion(),
        { QStringLiteral("X9"), CodificarFecha(2027, 1, 31), QString(), {} }));
    ASSERT_TRUE(GrabarLotePartidaRenglon(FrmFacturador->Edicion(),
        { QStringLiteral("X9"), CodificarFecha(2027, 1, 31), QStringLiteral("P1"), {} }));
    EXPECT_EQ(d.fieldByName(QStringLiteral("TieneLote")).asString(), QStringLiteral("Ok"));
    EXPECT_EQ(LotePartidaRenglon(FrmFacturador->Edicion()).Partida, QStringLiteral("P1"));
    EXPECT_EQ(LotePartidaRenglon(FrmFacturador->Edicion()).FVtoLote, CodificarFecha(2027, 1, 31));
    guion.limpiar();
    EXPECT_TRUE(VerificarLotesAsignados(FrmFacturador->Edicion()));
    EXPECT_TRUE(guion.textos().isEmpty());

    // Lots are not checked when the feature is off.
    exec(QStringLiteral("DELETE FROM TMP_CompDetalleLotes WHERE Id_TmpComp = %1").arg(idTmp()));
    // The lots were just deleted, so the check would fail with the feature on; it passes because
    // the action is disabled.
    f.Edicion().ActArticulosUsaLotesSerie->setEnabled(false);
    EXPECT_TRUE(VerificarLotesAsignados(FrmFacturador->Edicion()));
}

TEST_F(StockFacturadorTest, IdsGuardadosVanAlRenglonYSusLotes)
{
    exec("INSERT INTO Articulos_Lotes (Id_Lote, Id_Articulo, Lote) VALUES (11, 3, 'L-11')");
    exec("INSERT INTO Articulos_LotesSeries (Id_LoteSerie, Id_Lote, Id_Articulo, NroSerie) VALUES "
         "(21, 11, 3, 'S-21')");
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    linea(1, "1");
    linea(3, "1");
    ASSERT_TRUE(AsignarLotesSeriesRenglon(
        FrmFacturador->Edicion(), QStringLiteral("11"), QStringLiteral("21")));
    // The braces set the whole fixed array to zero, so the entries not filled below carry no
    // leftover ids or line numbers.
    TARCompDetalle guardados {};
    guardados[0].IdVenta = 501;
    guardados[0].NroDeRenglon = 1;
    guardados[1].IdVenta = 502;
    guardados[1].NroDeRenglon = 2;
    guardados[2].IdVenta = 503;
    guardados[2].NroDeRenglon = 9; // no such line
    ActualizarIdsRenglonesTmp(FrmFacturador->Edicion(), guardados);
    const auto ids = [this](const char *tabla) {
        return valor(
            QStringLiteral("SELECT GROUP_CONCAT(Id_CompDetalle ORDER BY Id_CompDetalle) FROM %1 "
                           "WHERE Id_TmpComp = %2")
                .arg(QString::fromLatin1(tabla), idTmp()))
            .toString();
    };
    EXPECT_EQ(ids("TMP_ComprobanteDetalle"), QStringLiteral("501,502"));
    EXPECT_EQ(ids("TMP_CompDetalleLotes"), QStringLiteral("502"));
    EXPECT_EQ(ids("TMP_CompDetalleLotesSeries"), QStringLiteral("502"));
    // The open dataset must show the new id too, without the test refreshing it.
    f.Edicion().MyQCompDetTMP()->first();
    EXPECT_EQ(
        f.Edicion().MyQCompDetTMP()->fieldByName(QStringLiteral("Id_CompDetalle")).asInteger(),
        501);
}

} // namespace
} // namespace pruebas
