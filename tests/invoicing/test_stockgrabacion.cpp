// What the draft's lines do to stock, articles, lots, series and vehicles when a voucher is
// stored, and the tidying of the lines before it, on the private server.

#include "articles/articulos.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/depuracionrenglones.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/renglonborrador.h"
#include "invoicing/stockfacturador.h"
#include "invoicing/stockgrabacion.h"
#include "platform/db/connection.h"
#include "platform/db/unitofwork.h"
#include "tests/invoicing/reglasfacturador_prueba.h"

#include <QAction>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;

// Gives the tests one known set of rows and helpers that work on the draft's current line. Helpers
// that take no line (delete, lot, vehicle) act on the row where the detail cursor stands, so each
// is called right after the line it concerns has been added.
class StockGrabacionTest : public ReglasFacturadorTest
{
protected:
    void sembrar() override
    {
        // The lots below hang from article 3, which is not inserted here, so the base rows have to
        // be in place first.
        ReglasFacturadorTest::sembrar();
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, ManejaStock, "
             "TipoArticulo, Estado) VALUES (6, 5, 'V1', 'Pick-up', 1, 6, 20)");
        // Lots and series start at 36, a state no voucher type in these tests assigns. A result of
        // 36 therefore means untouched, while 42 or 33 means the save wrote it.
        exec("INSERT INTO Articulos_Lotes (Id_Lote, Id_Articulo, Lote, Estado) VALUES "
             "(11, 3, 'L-11', 36), (12, 3, 'L-12', 36), (13, 3, 'L-13', 36)");
        exec("INSERT INTO Articulos_LotesSeries (Id_LoteSerie, Id_Lote, Id_Articulo, NroSerie, "
             "Estado) "
             "VALUES (21, 11, 3, 'S-21', 36), (22, 12, 3, 'S-22', 36)");
        // Vehicles 1 and 2 can be used; vehicle 3 is in state 22, the same value that marks a
        // deleted line, and serves as the vehicle that exists but no longer counts.
        exec("INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Articulo, NroChasis, Estado) "
             "VALUES "
             "(1, 5, 6, 'CH-1', 33), (2, 5, 6, 'CH-2', 33), (3, 5, 6, 'CH-3', 22)");
    }

    // The voucher being stored from the open draft.
    static TRComprobante comprobante(int tipo)
    {
        // The id is fixed at 900, and the queries on the stock journal and the vehicle links look
        // for that number. Tests that store several vouchers therefore clear those tables between
        // cases.
        TRComprobante c;
        c.IdComprobante = 900;
        c.TipoComprobante = quint8(tipo);
        c.IdEntidad = kEntidad;
        c.IdEmpresa = 40;
        c.Fecha = QDateAFecha(QDate(2026, 12, 1));
        return c;
    }
    // The current line becomes a deleted one.
    void borrarRenglonActual()
    {
        // The line is only marked: it stays in the dataset and in the draft's table with state 22,
        // so the code under test has to skip it by itself.
        platform::Query &d = *FrmFacturador->Edicion().MyQCompDetTMP();
        d.edit();
        d.fieldByName(QStringLiteral("Estado")).setAsInteger(22);
        d.post();
    }
    QString idRenglonActual() const
    {
        return QString::number(FrmFacturador->Edicion()
                                   .MyQCompDetTMP()
                                   ->fieldByName(QStringLiteral("Id_TmpCompDet"))
                                   .asInteger());
    }
    // Lot (or series) rows of the current line.
    void loteRenglon(qint64 lote, qint64 serie = 0)
    {
        // The two-argument arg() fills %1 and %2 in one go, and the next call takes the lowest
        // marker left, %3. The article is fixed at 3, the one that owns the seeded lots.
        exec(QStringLiteral(
            "INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_TmpCompDet, Id_Articulo, "
            "Id_Lote) VALUES (%1, %2, 3, %3)")
                 .arg(idTmp(), idRenglonActual())
                 .arg(lote));
        // A series of 0 means the line has a lot only; no series row is written then.
        if (serie != 0)
            exec(
                QStringLiteral("INSERT INTO TMP_CompDetalleLotesSeries (Id_TmpComp, Id_TmpCompDet, "
                               "Id_Articulo, Id_Lote, Id_LoteSerie) VALUES (%1, %2, 3, %3, %4)")
                    .arg(idTmp(), idRenglonActual())
                    .arg(lote)
                    .arg(serie));
    }
    // The vehicle comes as text and goes into the statement unquoted, so "NULL" writes a row whose
    // vehicle is SQL NULL, which a numeric parameter could not express.
    void vehiculoRenglon(const QString &vehiculo)
    {
        exec(QStringLiteral(
            "INSERT INTO TMP_CompDetalleVehiculos (Id_TmpComp, Id_TmpCompDet, Id_Articulo, "
            "Id_Vehiculo) VALUES (%1, %2, 6, %3)")
                 .arg(idTmp(), idRenglonActual(), vehiculo));
    }
    // A line of the article with its unit amount and rate.
    void lineaCosto(qint64 art, const char *unitario, const char *cotizacion)
    {
        // The line is added first and then opened again for editing, so the amount and rate set
        // here replace whatever adding the article put in them.
        linea(art, "1");
        platform::Query &d = *FrmFacturador->Edicion().MyQCompDetTMP();
        d.edit();
        fijar(d, "ImportePantallaunitario", unitario);
        fijar(d, "CotizacionDivisa", cotizacion);
        d.post();
    }
    // A line of the vehicle article, as the screen writes it.
    void lineaVehiculo()
    {
        linea(6, "1");
        platform::Query &d = *FrmFacturador->Edicion().MyQCompDetTMP();
        d.edit();
        d.fieldByName(QStringLiteral("TipoArticulo")).setAsInteger(6);
        d.post();
    }
    static void usaVehiculos(TFrmFacturador &f)
    {
        f.Edicion().ActUsaVehiculos->setEnabled(true);
        f.Edicion().ActUsaVehiculos->setVisible(true);
    }
    QString estados(const char *tabla, const char *id)
    {
        // Folds the whole table into one string such as "11:42,12:36,13:36", so a single
        // comparison also catches rows that should not have changed. Without the ORDER BY, the
        // order inside GROUP_CONCAT would not be fixed.
        return valor(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT(%2, ':', Estado) ORDER BY %2) FROM %1")
                .arg(QString::fromLatin1(tabla), QString::fromLatin1(id)))
            .toString();
    }
    QString articulo(qint64 id, const char *columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM Articulos WHERE Id_Articulo = %2")
                         .arg(QString::fromLatin1(columna))
                         .arg(id))
            .toString();
    }
    TImporte importeArticulo(qint64 id, const char *columna)
    {
        return importe(QStringLiteral("SELECT %1 FROM Articulos WHERE Id_Articulo = %2")
                           .arg(QString::fromLatin1(columna))
                           .arg(id));
    }
};

// Four lines per case, of which two may move stock: 2 of article 1 and -1 of article 2. As an exit
// (type 12) they become -2.00 and -1.00 in deposit 4; as an entry (type 26) they stay 2.00 and
// -1.00 in deposit 3.
TEST_F(StockGrabacionTest, StockPorConjuntoDelTipo)
{
    struct Caso
    {
        F modo;
        int tipo;
        const char *movimientos; // article:deposit:quantity of the journal rows
    };
    // Deposit 3 takes entries, 4 exits; an exit is always negative, an entry keeps the line's sign.
    const Caso casos[] = {
        { F::TFFactArticulos, 12, "1:4:-2.00,2:4:-1.00" },
        { F::TFRemitoArticulos, 25, "1:4:-2.00,2:4:-1.00" },
        { F::TFFCompraArticulos, 26, "1:3:2.00,2:3:-1.00" },
        { F::TFIngresoStock, 11, "1:3:2.00,2:3:-1.00" },
        { F::TFEgresoStock, 122, "1:4:-2.00,2:4:-1.00" }, // in both sets: the exit wins
        { F::TFPresupuestoArticulos, 10, "" }, // in neither
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        // Each case stores under the same voucher id, so rows left by the previous one would be
        // counted again.
        exec("DELETE FROM Stock");
        TFrmFacturador &f = borrador(c.modo, c.tipo);
        // Both deposits are set in every case, so the deposit found in the journal shows which
        // direction was chosen and not merely which one was available.
        f.Edicion().IdDepositoIN = 3;
        f.Edicion().IdDepositoOUT = 4;
        linea(1, "2");
        linea(2, "-1");
        linea(4, "5"); // keeps no stock
        // This line is deleted at once. If it still counted, article 1 would show a third movement
        // or a quantity other than 2.
        linea(1, "7");
        borrarRenglonActual();
        RecalcularCantidades(FrmFacturador->Edicion(), false);

        const QList<TMovimientoStock> movs
            = MovimientosStockComprobante(FrmFacturador->Edicion(), comprobante(c.tipo));
        EXPECT_EQ(movs.size(), QString::fromLatin1(c.movimientos).isEmpty() ? 0 : 2);
        GrabarStockComprobante(FrmFacturador->Edicion(), comprobante(c.tipo));
        // GROUP_CONCAT over no rows gives NULL, which IFNULL turns into the empty text expected
        // for type 10. The cast fixes two decimals, so the text does not depend on the column's
        // own scale.
        EXPECT_EQ(valor("SELECT IFNULL(GROUP_CONCAT(CONCAT(Id_Articulo, ':', Id_Deposito, ':', "
                        "CAST(StkComp AS DECIMAL(20,2))) ORDER BY Id_Articulo), '') FROM Stock "
                        "WHERE Id_Comp = 900 AND Id_Entidad = 5")
                      .toString(),
            QString::fromLatin1(c.movimientos));
        cerrar();
    }

    // A voucher of concepts moves nothing.
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    linea(1, "2");
    RecalcularCantidades(FrmFacturador->Edicion(), false);
    // Set after a line with a stock article is in place, so the empty list can only come from this
    // flag.
    f.Edicion().EsConcepto = true;
    EXPECT_TRUE(MovimientosStockComprobante(FrmFacturador->Edicion(), comprobante(12)).isEmpty());
}

TEST_F(StockGrabacionTest, EstadoDeLotesYSeriesPorTipo)
{
    struct Caso
    {
        F modo;
        int tipo;
        const char *lotes;
        const char *series;
    };
    // Lot 12 and serial 22 hang from a deleted line; lot 13 from another draft.
    const Caso casos[] = {
        { F::TFFactArticulos, 12, "11:42,12:36,13:36", "21:42,22:36" },
        { F::TFFCompraArticulos, 26, "11:33,12:36,13:36", "21:33,22:36" },
        { F::TFEgresoStock, 122, "11:42,12:36,13:36", "21:42,22:36" },
        { F::TFPresupuestoArticulos, 10, "11:36,12:36,13:36", "21:36,22:36" }, // kept, never 0
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        // The previous case may have left lot 11 and series 21 at 42 or 33; without the reset, the
        // case that must keep the state would see the earlier result.
        exec("UPDATE Articulos_Lotes SET Estado = 36");
        exec("UPDATE Articulos_LotesSeries SET Estado = 36");
        borrador(c.modo, c.tipo);
        linea(3, "1");
        loteRenglon(11, 21);
        linea(3, "1");
        loteRenglon(12, 22);
        borrarRenglonActual();
        // The draft id is shifted by 1000 so that this row belongs to no line of the open draft.
        // Lot 13 changes only if the update forgets to filter by draft.
        exec(QStringLiteral("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_TmpCompDet, Id_Lote) "
                            "VALUES (%1 + 1000, 1, 13)")
                 .arg(idTmp()));
        ActualizarArticulosYLotes(FrmFacturador->Edicion(), comprobante(c.tipo));
        EXPECT_EQ(estados("Articulos_Lotes", "Id_Lote"), QString::fromLatin1(c.lotes));
        EXPECT_EQ(estados("Articulos_LotesSeries", "Id_LoteSerie"), QString::fromLatin1(c.series));
        cerrar();
    }
}

TEST_F(StockGrabacionTest, ArticulosDeLaVentaYDeLaCompra)
{
    // The starting values agree with each other: cost 3 plus a 25 percent markup is 3.75. The old
    // date lies before the voucher's 2026-12-01, so a move is visible.
    exec("UPDATE Articulos SET FechaUltimaOperacion = '2026-01-01', CostoUltimaCompra = 3, "
         "Recargos1 = 25, PrecioVenta1 = 3.75");
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre) VALUES (40, 5, 'P40', "
         "'Proveedor')");
    // Rates are fixed so the cost can be worked out by hand: currency D is worth 1000 and every
    // other one 1.
    platform::ScopedHook<TImporte(QChar)> divisa(ServiciosFacturador().GetValorDivisa,
        [](QChar d) { return d == QLatin1Char('D') ? TImporte(1000) : TImporte(1); });

    // A sale: only the last operation date moves, and only forward.
    borrador(F::TFFactArticulos, 12);
    lineaCosto(1, "5", "1250");
    // A line with an amount but no article must be passed over without stopping the update of the
    // others.
    renglon([](platform::Query &d) { fijar(d, "ImportePantallaunitario", "5"); }); // no article
    ActualizarArticulosYLotes(FrmFacturador->Edicion(), comprobante(12));
    EXPECT_EQ(articulo(1, "FechaUltimaOperacion"), QStringLiteral("2026-12-01"));
    // Article 2 is not on this draft, so its date shows that the update is limited to the articles
    // of the lines.
    EXPECT_EQ(articulo(2, "FechaUltimaOperacion"), QStringLiteral("2026-01-01"));
    EXPECT_TRUE(valor("SELECT FechaUltimaCompra FROM Articulos WHERE Id_Articulo = 1").isNull());
    cerrar();

    // A purchase records its supplier; costs move only when asked.
    TFrmFacturador &f = borrador(F::TFFCompraArticulos, 26);
    // The purchase flag comes from the mode the draft was opened with. The checks below depend on
    // it, so the test stops here if it is missing.
    ASSERT_TRUE(f.Edicion().EsCompra);
    f.Edicion().DivisaAlFact = QLatin1Char('D');
    lineaCosto(1, "5", "1250");
    lineaCosto(2, "7", "0"); // no rate: no cost
    ActualizarArticulosYLotes(FrmFacturador->Edicion(), comprobante(26));
    EXPECT_EQ(articulo(1, "FechaUltimaCompra"), QStringLiteral("2026-12-01"));
    EXPECT_EQ(articulo(1, "Id_UltProveedor"), QStringLiteral("40"));
    // Date and supplier have moved while the cost is still the seeded 3, because updating costs
    // has not been asked for yet.
    EXPECT_EQ(importeArticulo(1, "CostoUltimaCompra"), imp("3"));

    f.Edicion().ActualizaCostos = true;
    ActualizarArticulosYLotes(FrmFacturador->Edicion(), comprobante(26));
    // 5 at the line's rate of 1250 is 4 at the currency's 1000; prices from the stored markup.
    EXPECT_EQ(importeArticulo(1, "CostoUltimaCompra"), imp("4"));
    // The new cost of 4 plus the article's stored 25 percent gives 5.
    EXPECT_EQ(importeArticulo(1, "PrecioVenta1"), imp("5"));
    // Article 2 was billed at 7 with a rate of 0, which gives no usable cost, so both its cost and
    // its price keep their old values.
    EXPECT_EQ(importeArticulo(2, "CostoUltimaCompra"), imp("3"));
    EXPECT_EQ(importeArticulo(2, "PrecioVenta1"), imp("3.75"));

    // A voucher of concepts touches no article.
    exec("UPDATE Articulos SET FechaUltimaOperacion = '2026-01-01'");
    // The article lines are still on the draft and the date was just put back, so a date of
    // December here would mean the flag was ignored.
    f.Edicion().EsConcepto = true;
    ActualizarArticulosYLotes(FrmFacturador->Edicion(), comprobante(26));
    EXPECT_EQ(articulo(1, "FechaUltimaOperacion"), QStringLiteral("2026-01-01"));
}

TEST_F(StockGrabacionTest, VentaDeUnVehiculo)
{
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    usaVehiculos(f);
    linea(1, "1");
    lineaVehiculo();
    const QString det = idRenglonActual();
    // The cursor is moved away from the vehicle line on purpose; finding it there after a failed
    // check proves the check itself put it there, ready for the user to correct.
    f.Edicion().MyQCompDetTMP()->first();

    // A vehicle line needs a vehicle that exists: none, a row without one, a deleted one, a
    // missing one all stop the save on that line.
    MsjGuion guion;
    // The rows pile up: the first pass adds none, and by the last the line has a NULL, a deleted
    // and a missing vehicle together. Adding vehicle 1 afterwards passes, so one usable vehicle is
    // enough even beside unusable rows.
    for (const char *vehiculo : { "", "NULL", "3", "99" }) {
        SCOPED_TRACE(vehiculo);
        if (*vehiculo)
            vehiculoRenglon(QString::fromLatin1(vehiculo));
        guion.limpiar();
        EXPECT_FALSE(VerificarVehiculosAsignados(FrmFacturador->Edicion()));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El Artículo \"V1\" no posee Vehículo asignado.") });
        EXPECT_EQ(idRenglonActual(), det);
    }
    vehiculoRenglon(QStringLiteral("1"));
    EXPECT_TRUE(VerificarVehiculosAsignados(FrmFacturador->Edicion()));
    // When the check passes, the cursor ends on the first line, although the failures before had
    // left it on the second.
    EXPECT_EQ(f.Edicion().MyQCompDetTMP()->recNo(), 1);
    f.Edicion().ActUsaVehiculos->setEnabled(false);
    // With no vehicle rows left the check would fail, so passing shows that switching the action
    // off is enough to skip it.
    exec("DELETE FROM TMP_CompDetalleVehiculos");
    EXPECT_TRUE(VerificarVehiculosAsignados(FrmFacturador->Edicion())); // vehicles not in use
    usaVehiculos(f);

    // Stored: vehicle 1 is transferred and linked to the voucher's line; another draft's
    // vehicle row is left alone.
    f.Edicion().MyQCompDetTMP()->last();
    vehiculoRenglon(QStringLiteral("1"));
    vehiculoRenglon(QStringLiteral("NULL"));
    // 777 plays the id that the stored voucher line would have. It is written straight to the
    // table, behind the open dataset, so the refresh further down is needed before the save can
    // see it.
    exec(QStringLiteral(
        "UPDATE TMP_ComprobanteDetalle SET Id_CompDetalle = 777 WHERE Id_TmpCompDet = %1")
             .arg(det));
    // The row shares the line id with the vehicle line and differs only in the draft id. A save
    // that matched by line alone would also transfer vehicle 2.
    exec(QStringLiteral(
        "INSERT INTO TMP_CompDetalleVehiculos (Id_TmpComp, Id_TmpCompDet, Id_Vehiculo) "
        "VALUES (%1 + 1000, %2, 2)")
             .arg(idTmp(), det));
    f.Edicion().MyQCompDetTMP()->refresh();
    GrabarVehiculosComprobante(FrmFacturador->Edicion(), comprobante(12));
    EXPECT_EQ(estados("Vehiculos", "Id_Vehiculo"), QStringLiteral("1:43,2:33,3:22"));
    EXPECT_EQ(columna("SELECT CONCAT(Id_Vehiculo, '/', Id_Comprobante, '/', TipoComprobante, '/', "
                      "Id_CompDetalle, '/', Estado) FROM VehiculosComprobantes"),
        QStringList { QStringLiteral("1/900/12/777/20") });
    // The draft's two rows both get the voucher line's id, even the one without a vehicle. The
    // other draft's row sorts last because its id is 1000 higher, and stays NULL.
    EXPECT_EQ(columna("SELECT IFNULL(Id_CompDetalle, 'NULL') FROM TMP_CompDetalleVehiculos "
                      "ORDER BY Id_TmpComp, Id_Vehiculo"),
        (QStringList { QStringLiteral("777"), QStringLiteral("777"), QStringLiteral("NULL") }));
}

TEST_F(StockGrabacionTest, VehiculosSegunElModo)
{
    struct Caso
    {
        F modo;
        int tipo;
        int estado; // the vehicle's state afterwards (it starts at 36)
    };
    const Caso casos[] = {
        { F::TFRemitoArticulos, 25, 43 },
        { F::TFNCreArticulos, 13, 33 },
        { F::TFRemitoCompraArticulos, 28, 33 },
        { F::TFFCompraArticulos, 26, 36 }, // no state of its own: kept
        { F::TFNPedidoArticulosExpress, 6, 36 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        // Starting from 36 separates a kept state from one that is set, since the modes that do
        // set one write 43 or 33.
        exec("UPDATE Vehiculos SET Estado = 36 WHERE Id_Vehiculo = 1");
        exec("DELETE FROM VehiculosComprobantes");
        TFrmFacturador &f = borrador(c.modo, c.tipo);
        usaVehiculos(f);
        lineaVehiculo();
        vehiculoRenglon(QStringLiteral("1"));
        GrabarVehiculosComprobante(FrmFacturador->Edicion(), comprobante(c.tipo));
        EXPECT_EQ(entero("SELECT Estado FROM Vehiculos WHERE Id_Vehiculo = 1"), c.estado);
        // The link to the voucher is written in every mode, also in those that leave the vehicle's
        // state alone.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM VehiculosComprobantes WHERE Id_Vehiculo = 1"), 1);
        cerrar();
    }
}

TEST_F(StockGrabacionTest, LoteQueYaNoExisteDetieneLaGrabacion)
{
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    f.Edicion().ActArticulosUsaLotesSerie->setEnabled(true);
    f.Edicion().ActArticulosUsaLotesSerie->setVisible(true);
    linea(3, "1");
    loteRenglon(11);
    EXPECT_TRUE(VerificarLotesAsignados(FrmFacturador->Edicion()));
    // First the lot's row exists but is in state 22, then the row is gone altogether. Both must
    // refuse the save, each with one message.
    exec("UPDATE Articulos_Lotes SET Estado = 22 WHERE Id_Lote = 11");
    MsjGuion guion;
    EXPECT_FALSE(VerificarLotesAsignados(FrmFacturador->Edicion()));
    exec("DELETE FROM Articulos_Lotes WHERE Id_Lote = 11");
    EXPECT_FALSE(VerificarLotesAsignados(FrmFacturador->Edicion()));
    EXPECT_EQ(guion.textos().size(), 2);
    // A lot typed on the line (a purchase's new lot) names no lot row and is enough.
    exec("DELETE FROM TMP_CompDetalleLotes WHERE Id_Lote = 11");
    ASSERT_TRUE(GrabarLotePartidaRenglon(
        FrmFacturador->Edicion(), { QStringLiteral("X9"), {}, QStringLiteral("P1"), {} }));
    EXPECT_TRUE(VerificarLotesAsignados(FrmFacturador->Edicion()));
}

// The save's tidying read brings the lines without a lot: the same answer as the lots' own
// read, a line it deletes left out, nothing read while the feature is off.
TEST_F(StockGrabacionTest, LaDepuracionTraeLosRenglonesSinLote)
{
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    f.Edicion().ActArticulosUsaLotesSerie->setEnabled(true);
    f.Edicion().ActArticulosUsaLotesSerie->setVisible(true);
    // A blank line that still says it uses lots: deleted, so it needs none.
    renglon([](platform::Query &d) {
        d.fieldByName(QStringLiteral("Descripcion")).setAsString(QStringLiteral(" "));
        d.fieldByName(QStringLiteral("UsaLotesSeries")).setAsBoolean(true);
        fijar(d, "ImportePantalla", "0");
    });
    linea(1, "1");
    linea(3, "2");
    loteRenglon(11);
    linea(3, "1");
    const QString sinLote1 = idRenglonActual();
    linea(3, "4");
    loteRenglon(99); // a lot that does not exist
    const QString sinLote2 = idRenglonActual();
    // An edit still on screen counts, as it does for the lots' own read.
    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    // The edit is left open without a post. The new description must appear in the result, so the
    // tidying has to take account of pending changes before it reads.
    d.edit();
    d.fieldByName(QStringLiteral("Descripcion")).setAsString(QStringLiteral("Sin lote aún"));

    // Three outcomes need telling apart: no value means the lots were not read, an empty list
    // means every line has its lot, and a filled list names the lines without one.
    std::optional<QList<TRenglonSinLote>> sinLote;
    DepurarRenglonesTmp(FrmFacturador->Edicion(), sinLote);
    ASSERT_TRUE(sinLote.has_value());
    QStringList leidos;
    for (const TRenglonSinLote &r : *sinLote)
        leidos << QString::number(r.idTmpCompDet) + u':' + r.codigo.trimmed() + u':'
                + r.descripcion.trimmed();
    const QString codigo = valor("SELECT Codigo FROM Articulos WHERE Id_Articulo = 3").toString();
    // Of the five lines, the blank one is deleted, article 1 is not reported, and the line with
    // lot 11 is covered. That leaves the line with no lot row and the one naming lot 99.
    EXPECT_EQ(leidos.size(), 2);
    EXPECT_TRUE(leidos.value(0).startsWith(sinLote1 + u':' + codigo + u':'))
        << leidos.join(u' ').toStdString();
    EXPECT_EQ(leidos.value(1), sinLote2 + u':' + codigo + QStringLiteral(":Sin lote aún"));
    EXPECT_EQ(f.Edicion().MyQCompDetTMP()->recordCount(), 4);

    MsjGuion guion;
    // The check runs once with the list from the tidying and once with its own read. Both must
    // refuse with the same message, so the save can use either.
    EXPECT_FALSE(VerificarLotesAsignados(FrmFacturador->Edicion(), *sinLote));
    EXPECT_FALSE(VerificarLotesAsignados(FrmFacturador->Edicion()));
    ASSERT_EQ(guion.textos().size(), 2);
    EXPECT_EQ(guion.textos().at(0), guion.textos().at(1));
    // Given an empty list the check passes, although the draft still has two lines without a lot:
    // this form decides from the list alone.
    EXPECT_TRUE(VerificarLotesAsignados(FrmFacturador->Edicion(), {}));

    f.Edicion().ActArticulosUsaLotesSerie->setEnabled(false);
    // The variable still holds the earlier list, so the call has to clear it; otherwise the save
    // would act on lines from an old read.
    DepurarRenglonesTmp(FrmFacturador->Edicion(), sinLote);
    EXPECT_FALSE(sinLote.has_value());
}

TEST_F(StockGrabacionTest, TodoDentroDeLosBloqueosDeTablas)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre) VALUES (40, 5, 'P40', "
         "'Proveedor')");
    // The draft is built to reach every branch at once: cost, lot, series, stock entry and
    // vehicle. A branch left out here would not have its tables tried under the locks.
    TFrmFacturador &f = borrador(F::TFRemitoCompraArticulos, 28);
    usaVehiculos(f);
    f.Edicion().ActualizaCostos = true;
    f.Edicion().IdDepositoIN = 3;
    f.Edicion().DivisaAlFact = QLatin1Char('P');
    lineaCosto(3, "10", "1");
    loteRenglon(11, 21);
    lineaVehiculo();
    vehiculoRenglon(QStringLiteral("1"));
    RecalcularCantidades(FrmFacturador->Edicion(), false);
    {
        // While tables are locked, the session may use only those in the list, so each table the
        // three calls read or write must be in it. The block ends before the assertions, which
        // query outside the unit.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase(), TablasGrabacionStock());
        ASSERT_TRUE(unidad.isActive()) << unidad.errorText().toStdString();
        ActualizarArticulosYLotes(FrmFacturador->Edicion(), comprobante(28));
        GrabarStockComprobante(FrmFacturador->Edicion(), comprobante(28));
        GrabarVehiculosComprobante(FrmFacturador->Edicion(), comprobante(28));
        EXPECT_TRUE(unidad.commit()) << unidad.errorText().toStdString();
    }
    // Two movements, one for article 3 and one for the vehicle's article 6, which was seeded as
    // keeping stock.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Stock WHERE Id_Comp = 900"), 2);
    EXPECT_EQ(estados("Articulos_Lotes", "Id_Lote"), QStringLiteral("11:33,12:36,13:36"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM VehiculosComprobantes"), 1);
    EXPECT_EQ(importeArticulo(3, "CostoUltimaCompra"), imp("10"));
}

TEST_F(StockGrabacionTest, FallaDeStockDeshaceLaUnidad)
{
    TFrmFacturador &f = borrador(F::TFFactArticulos, 12);
    f.Edicion().IdDepositoOUT = 4;
    linea(1, "2");
    RecalcularCantidades(FrmFacturador->Edicion(), false);
    // The line's article vanished meanwhile: the server refuses its movement.
    exec("DELETE FROM Articulos WHERE Id_Articulo = 1");
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    EXPECT_THROW(
        GrabarStockComprobante(FrmFacturador->Edicion(), comprobante(12)), platform::DatabaseError);
    // Catching the exception does not rescue the unit: after a failed statement commit reports
    // false, and the count below shows that no movement stayed behind.
    EXPECT_FALSE(unidad.commit());
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Stock"), 0);
}

TEST_F(StockGrabacionTest, RenglonesVaciosSeBorran)
{
    // A null description becomes a null QString, which makes a line with no description at all, as
    // distinct from one with empty text.
    const auto renglonTexto = [this](const char *descripcion, const char *importe) {
        renglon([&](platform::Query &d) {
            d.fieldByName(QStringLiteral("Descripcion"))
                .setAsString(QString::fromLatin1(descripcion));
            fijar(d, "ImportePantalla", importe);
        });
    };
    for (F modo : { F::TFFactArticulos, F::TFFactConcepto }) {
        abrir(modo);
        renglonTexto(" \t ", "0"); // blank
        linea(1, "1");
        renglonTexto("", "0"); // blank, with a stray lot row
        loteRenglon(11);
        renglonTexto("Flete", "0"); // a text line stays
        renglonTexto("  ", "5"); // an amount stays
        renglonTexto(nullptr, "0"); // blank (no description at all)
        DepurarRenglonesTmp(FrmFacturador->Edicion());
        if (modo == F::TFFactConcepto) { // concepts keep every line
            EXPECT_EQ(FrmFacturador->Edicion().MyQCompDetTMP()->recordCount(), 6);
            continue;
        }
        // The lines that stay keep their numbers 2, 4 and 5; the tidying leaves gaps and does not
        // renumber.
        EXPECT_EQ(columna(QStringLiteral("SELECT NroRenglon FROM TMP_ComprobanteDetalle WHERE "
                                         "Id_TmpComp = %1 ORDER BY NroRenglon")
                              .arg(idTmp())),
            (QStringList { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") }));
        EXPECT_EQ(FrmFacturador->Edicion().MyQCompDetTMP()->recordCount(), 3);
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM TMP_CompDetalleLotes WHERE Id_TmpComp = %1")
                       .arg(idTmp())),
            0);
        cerrar();
    }
}

// A line goes with its lot, series and vehicle rows, whether the tidying or the user deletes it;
// another line keeps its own.
TEST_F(StockGrabacionTest, UnRenglonBorradoSeLlevaSusLotesSeriesYVehiculos)
{
    // Counts by draft and line together, so what is left of the deleted line and what the other
    // line keeps can be checked apart.
    const auto filas = [this](const char *tabla, const QString &det) {
        return entero(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_TmpComp = %2 AND "
                                     "Id_TmpCompDet = %3")
                          .arg(QString::fromLatin1(tabla), idTmp(), det));
    };
    const char *tablas[]
        = { "TMP_CompDetalleLotes", "TMP_CompDetalleLotesSeries", "TMP_CompDetalleVehiculos" };
    borrador(F::TFFactArticulos, 12);
    renglon([](platform::Query &d) { // blank
        d.fieldByName(QStringLiteral("Descripcion")).setAsString(QString());
        fijar(d, "ImportePantalla", "0");
    });
    const QString vacio = idRenglonActual();
    loteRenglon(11, 21);
    vehiculoRenglon(QStringLiteral("1"));
    linea(3, "1");
    const QString lleno = idRenglonActual();
    loteRenglon(12, 22);
    vehiculoRenglon(QStringLiteral("2"));

    DepurarRenglonesTmp(FrmFacturador->Edicion());
    for (const char *tabla : tablas) {
        EXPECT_EQ(filas(tabla, vacio), 0) << tabla;
        EXPECT_EQ(filas(tabla, lleno), 1) << tabla;
    }

    platform::Query &d = *FrmFacturador->Edicion().MyQCompDetTMP();
    // The deletion works on the current line, and the tidying may have moved the cursor, so the
    // line is located again by its id.
    ASSERT_TRUE(d.locate(QStringLiteral("Id_TmpCompDet"), lleno.toLongLong()));
    EliminarRenglonActual(FrmFacturador->Edicion());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE "
                                    "Id_TmpComp = %1")
                         .arg(idTmp())),
        0);
    for (const char *tabla : tablas)
        EXPECT_EQ(filas(tabla, lleno), 0) << tabla;
}

TEST_F(StockGrabacionTest, DespachoUnicoDelDespachoAPlaza)
{
    // The expected text is built from the country name the server returns, so an empty name would
    // weaken the comparison; the test stops instead.
    const QString pais = valor("SELECT kztables.GetPais(212)").toString();
    ASSERT_FALSE(pais.isEmpty());
    exec("INSERT INTO Despachos (Id_Despacho, Id_Entidad, Despacho, Id_Origen, Aduana) VALUES "
         "(7, 5, '26001IC04000123X', 212, 'Buenos Aires')");
    // CONCAT_WS skips NULL values, so a line with a dispatch id but no texts prints as just "3".
    // An absent id is shown as 0.
    const auto despachos = [this] {
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', IFNULL(Id_Despacho, 0), DESPACHO, ORIGEN, "
                           "ADUANA) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 "
                           "ORDER BY NroRenglon")
                .arg(idTmp()));
    };
    TFrmFacturador &f = borrador(F::TFDespachoAPlaza, 53);
    linea(1, "1");
    linea(2, "1");
    platform::Query &d = *f.Edicion().MyQCompDetTMP();
    d.edit();
    // The second line already has a dispatch of its own, which the single dispatch must not
    // replace.
    d.fieldByName(QStringLiteral("Id_Despacho")).setAsInteger(3);
    d.post();
    const QStringList antes = despachos();

    // Not an import, or a dispatch that does not exist: nothing changes.
    f.Edicion().IdDespachoUnico = 7;
    DepurarRenglonesTmp(FrmFacturador->Edicion());
    EXPECT_EQ(despachos(), antes);
    f.Edicion().EsImp = true;
    // No dispatch 8 was inserted, so this run has the import flag right and only the dispatch
    // missing.
    f.Edicion().IdDespachoUnico = 8;
    DepurarRenglonesTmp(FrmFacturador->Edicion());
    EXPECT_EQ(despachos(), antes);

    f.Edicion().IdDespachoUnico = 7;
    DepurarRenglonesTmp(FrmFacturador->Edicion());
    // Only the line without a dispatch is filled in. Its texts are cut to fit the line: the origin
    // to 20 characters and the customs office to 10, so "Buenos Aires" becomes "Buenos Air".
    EXPECT_EQ(despachos(),
        (QStringList {
            QStringLiteral("7|26001IC04000123X|") + pais.left(20) + QStringLiteral("|Buenos Air"),
            QStringLiteral("3") }));
}

} // namespace
} // namespace pruebas
