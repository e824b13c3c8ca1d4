#include "articulos_prueba.h"

#include "articles/stock/stock.h"
#include "foundation/transaccion.h"
#include "platform/db/connection.h"
#include "platform/db/unitofwork.h"
#include "tests/support/conexionporrelevo.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"

#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Rows of the key's journal in order, as "StkAnt|StkComp|Stock|Activo".
QStringList diario(const QSqlDatabase &db, const QString &condicion)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QStringList filas;
    if (!q.exec("SELECT StkAnt, StkComp, Stock, Activo, CodArt FROM Stock WHERE " + condicion
            + " ORDER BY Id_Stock")) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return filas;
    }
    while (q.next())
        filas << QStringList { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toString() }
                     .join('|');
    return filas;
}

// Runs `mover(conexion, c, i)` for i below `porConexion` on each of `conexiones` connections of
// their own, started together; how many moves failed.
int MoverEnParalelo(const QString &base, const QString &nombre, int conexiones, int porConexion,
    const std::function<bool(platform::Connection &, int, int)> &mover)
{
    std::atomic<int> fallas { 0 };
    std::atomic<int> listos { 0 };
    std::vector<std::unique_ptr<QThread>> hilos;
    for (int c = 0; c < conexiones; ++c) {
        hilos.emplace_back(QThread::create([&, c] {
            platform::Connection conexion(nullptr, nombre + QString::number(c));
            if (!testsupport::openOnTestServer(&conexion, base)) {
                fallas += porConexion;
                return;
            }
            ++listos;
            while (listos.load() < conexiones) // start together
                QThread::yieldCurrentThread();
            for (int i = 0; i < porConexion; ++i)
                if (!mover(conexion, c, i))
                    ++fallas;
            conexion.close();
        }));
        hilos.back()->start();
    }
    for (auto &h : hilos)
        h->wait();
    return fallas.load();
}

} // namespace

TEST_F(ArticulosTest, TheMovementStatementCutsTheQuantity)
{
    struct Caso
    {
        QString cantidad;
        QString sentencia;
    } casos[] = {
        { "-2.5", "CALL InsertStock(3,20111111112001,0,0,0,0,0,-2.5)" },
        { "0.3333333333333", "CALL InsertStock(3,20111111112001,0,0,0,0,0,0.333333333)" },
        { "10", "CALL InsertStock(3,20111111112001,0,0,0,0,0,10)" },
        { "1); DROP TABLE Stock; --", "" },
        { "", "" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SentenciaInsertStock(0, 0, 3, kEntidad, 0, 0, c.cantidad), c.sentencia)
            << t(c.cantidad);
    EXPECT_EQ(SentenciaInsertStock(4, 99, 3, kEntidad, 5, 6, QStringLiteral("1")),
        QStringLiteral("CALL InsertStock(3,20111111112001,4,5,6,0,99,1)"));
}

// The text of a voucher's movements keeps every digit of the exact quantity, at both ends of the
// column's range, in article order.
TEST(TextoMovimientosStock, KeepsEveryDigitOfTheQuantityInArticleOrder)
{
    const auto q = [](const char *t) { return TImporte::DesdeTexto(QLatin1String(t)); };
    EXPECT_EQ(TextoMovimientosStock({ { 2, 1, 0, 0, q("-0.000000001") },
                  { 1, 1, 3, 4, q("99999999999.999999999") }, { 1, 0, 0, 0, q("-10") } }),
        QStringLiteral("1,0,0,0,-10;1,1,3,4,99999999999.999999999;2,1,0,0,-0.000000001"));
    EXPECT_EQ(TextoMovimientosStock({}), QString());
}

TEST_F(ArticulosTest, MovementsChainTheBalanceOfTheirKey)
{
    const qint64 art = articulo(QStringLiteral("ST1"));
    const qint64 otro = articulo(QStringLiteral("ST2"));
    EXPECT_EQ(GetStockGral(art), QStringLiteral("0"));
    EXPECT_EQ(GetStockDeposito(art, 1), QStringLiteral("0"));

    EXPECT_TRUE(InsertarStock(1, 100, art, kEntidad, 0, 0, QStringLiteral("10")));
    EXPECT_TRUE(InsertarStock(1, 101, art, kEntidad, 0, 0, -2.5));
    EXPECT_TRUE(InsertarStock(1, 102, art, kEntidad, 0, 0, 1.0 / 3.0));
    EXPECT_TRUE(InsertarStock(2, 103, art, kEntidad, 0, 0, QStringLiteral("4")));
    EXPECT_TRUE(InsertarStock(1, 104, art, kEntidad, 7, 0, QStringLiteral("1.5"))); // a dispatch
    EXPECT_TRUE(InsertarStock(1, 105, art, kOtra, 0, 0, QStringLiteral("50"))); // another entity
    EXPECT_TRUE(InsertarStock(1, 106, otro, kEntidad, 7, 0, QStringLiteral("2")));

    const QString clave
        = QStringLiteral("Id_Articulo = %1 AND Id_Entidad = %2 AND Id_Deposito = 1 AND "
                         "Id_Despacho = 0")
              .arg(art)
              .arg(kEntidad);
    EXPECT_EQ(diario(db(), clave),
        QStringList({ "0.000000000|10.000000000|10.000000000|0|ST1",
            "10.000000000|-2.500000000|7.500000000|0|ST1",
            "7.500000000|0.333333333|7.833333333|1|ST1" }));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx WHERE Id_Articulo = " + QString::number(art)
                  + " AND Id_Entidad = " + QString::number(kEntidad)),
        3);
    EXPECT_EQ(GetStockGral(art), QStringLiteral("13.333333333"));
    EXPECT_EQ(GetStockDeposito(art, 1), QStringLiteral("9.333333333"));
    EXPECT_EQ(GetStockDeposito(art, 2), QStringLiteral("4"));
    EXPECT_EQ(GetStockDeposito(art, 3), QStringLiteral("0"));
    EXPECT_EQ(GetStockDespacho(art, 7), QStringLiteral("1.5"));
    EXPECT_EQ(GetStockDespacho(0, 7), QStringLiteral("3.5")); // every article of the dispatch
    EXPECT_EQ(GetStockDespacho(art, 0), QStringLiteral("0"));
    // The function form used by statements over many rows.
    EXPECT_EQ(texto(QStringLiteral("SELECT InsertStockFunc(%1, %2, 2, NULL, NULL, NULL, NULL, -1)")
                        .arg(art)
                        .arg(kEntidad)),
        QStringLiteral("1"));
    EXPECT_EQ(GetStockDeposito(art, 2), QStringLiteral("3"));
}

TEST_F(ArticulosTest, AFailedMovementLeavesNothingAndAnOpenTransactionOwnsTheMovement)
{
    const qint64 art = articulo(QStringLiteral("TX1"));
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("5")));
    // No such article, an overflowing balance, a quantity that is no number: false, no message,
    // the key as it was.
    MsjGuion guion;
    EXPECT_FALSE(InsertarStock(1, 0, 987654, kEntidad, 0, 0, QStringLiteral("1")));
    EXPECT_FALSE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("99999999999.5")));
    EXPECT_FALSE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("1,5")));
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock"), 1);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock WHERE Activo"), 1);
    EXPECT_EQ(GetStockDeposito(art, 1), QStringLiteral("5"));

    // Inside the caller's transaction the movement is rolled back with it.
    {
        TTransaccion tx;
        ASSERT_TRUE(tx.abierta());
        ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("3")));
        EXPECT_EQ(GetStockDeposito(art, 1), QStringLiteral("8"));
    }
    EXPECT_EQ(GetStockDeposito(art, 1), QStringLiteral("5"));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock"), 1);
    {
        TTransaccion tx;
        ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("3")));
        ASSERT_TRUE(tx.confirmar());
    }
    EXPECT_EQ(GetStockDeposito(art, 1), QStringLiteral("8"));
}

// A voucher's movements in one call: the same journal rows as one call per movement would give
// when made in article order (then deposit), the caller's order kept between equal keys.
TEST_F(ArticulosTest, AVouchersMovementsInOneCallChainLikeSingleMovementsInArticleOrder)
{
    const qint64 a = articulo(QStringLiteral("VC1"));
    const qint64 b = articulo(QStringLiteral("VC2"));
    ASSERT_LT(a, b);
    ASSERT_TRUE(InsertarStock(1, 0, b, kEntidad, 0, 0, QStringLiteral("5")));
    const auto q = [](const char *t) { return TImporte::DesdeTexto(QLatin1String(t)); };
    const QList<TMovimientoStock> movimientos {
        { b, 1, 0, 0, q("-1.25") }, { a, 1, 0, 0, q("3") }, { b, 2, 0, 0, q("2") },
        { b, 1, 0, 0, q("-0.5") }, { a, 1, 0, 0, q("0.333333333") }, // every decimal kept
    };
    ASSERT_TRUE(InsertarStockComprobanteEn(DtMod->MyConnection, 900, kEntidad, movimientos));
    EXPECT_EQ(diario(db(), QStringLiteral("Id_Comp = 900")),
        QStringList({ "0.000000000|3.000000000|3.000000000|0|VC1",
            "3.000000000|0.333333333|3.333333333|1|VC1",
            "5.000000000|-1.250000000|3.750000000|0|VC2",
            "3.750000000|-0.500000000|3.250000000|1|VC2",
            "0.000000000|2.000000000|2.000000000|1|VC2" }));
    EXPECT_EQ(GetStockDeposito(a, 1), QStringLiteral("3.333333333"));
    EXPECT_EQ(GetStockDeposito(b, 1), QStringLiteral("3.25"));
    EXPECT_EQ(GetStockDeposito(b, 2), QStringLiteral("2"));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock WHERE Activo"), 3);
    EXPECT_TRUE(InsertarStockComprobanteEn(DtMod->MyConnection, 901, kEntidad, {}));
}

// Every column but the time of each journal and balance row, in id order.
QStringList filasStock(const QSqlDatabase &db)
{
    QStringList filas;
    for (const char *sql : { "SELECT Id_Stock, Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, "
                             "Id_Despacho, Id_Lote, Id_Serie, CodArt, StkAnt, StkComp, Stock, "
                             "Activo FROM Stock ORDER BY Id_Stock",
             "SELECT Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie, "
             "Stock, Estado, Id_Stock, Viva FROM StockInx ORDER BY Id_Articulo, Id_Entidad, "
             "Id_Deposito, Id_Despacho, Id_Lote, Estado, Id_Stock" }) {
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(QLatin1String(sql))) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return filas;
        }
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            filas << f.join(u'|');
        }
    }
    return filas;
}

// A voucher's movements in one call store exactly the rows that the same movements stored one
// by one do, over keys in every state: live with their named row active, named row retired by
// hand (an older row active, or none), live row deleted or given up while the journal has an
// active row, new keys, a key twice, dispatches and lots, an article without a code.
TEST_F(ArticulosTest, AVouchersCallStoresTheRowsOfItsMovementsMadeOneByOne)
{
    const qint64 a = articulo(QStringLiteral("EQA"));
    const qint64 b = articulo(QStringLiteral("EQB"));
    const qint64 c = articulo(QStringLiteral("EQC"));
    const qint64 d = articulo(QStringLiteral("EQD"));
    const qint64 e = articulo(QStringLiteral("EQE"));
    const qint64 sinCodigo = articulo(QStringLiteral("EQF"));
    const qint64 nuevo = articulo(QStringLiteral("EQG"));
    exec(
        QStringLiteral("UPDATE Articulos SET Codigo = NULL WHERE Id_Articulo = %1").arg(sinCodigo));
    const auto q = [](const char *t) { return TImporte::DesdeTexto(QLatin1String(t)); };
    const auto preparar = [&] {
        exec("TRUNCATE TABLE Stock");
        exec("TRUNCATE TABLE StockInx");
        for (const TMovimientoStock &m :
            QList<TMovimientoStock> { { a, 1, 0, 0, q("10") }, { a, 2, 7, 3, q("4.5") },
                { b, 1, 0, 0, q("3") }, { b, 1, 0, 0, q("2") }, { c, 1, 0, 0, q("8") },
                { d, 1, 0, 0, q("1") }, { e, 1, 0, 0, q("6") }, { e, 2, 0, 0, q("1.25") } })
            ASSERT_TRUE(InsertarStock(m.idDeposito, 1, m.idArticulo, kEntidad, m.idDespacho,
                m.idLote, m.cantidad.toString()));
        // b: its named row retired by hand and the older one active again; c: its named row
        // retired, none active; d: no balance row; e in deposit 1: its balance row given up.
        exec("UPDATE Stock SET Activo = (Id_Stock = 3) WHERE Id_Stock IN (3, 4)");
        exec("UPDATE Stock SET Activo = FALSE WHERE Id_Stock = 5");
        exec(QStringLiteral("DELETE FROM StockInx WHERE Id_Articulo = %1").arg(d));
        exec(QStringLiteral("UPDATE StockInx SET Estado = 22 WHERE Id_Articulo = %1 AND "
                            "Id_Deposito = 1")
                 .arg(e));
    };
    // In key order, as the text of a voucher's movements has them.
    const QList<TMovimientoStock> movimientos { { a, 1, 0, 0, q("-2.5") },
        { a, 1, 0, 0, q("0.333333333") }, { a, 2, 7, 3, q("-1") }, { a, 2, 7, 4, q("2") },
        { b, 1, 0, 0, q("1") }, { c, 1, 0, 0, q("-4") }, { d, 1, 0, 0, q("2") },
        { e, 1, 0, 0, q("1") }, { e, 1, 0, 0, q("-0.000000001") }, { e, 2, 0, 0, q("3") },
        { sinCodigo, 1, 0, 0, q("1") }, { nuevo, 3, 0, 0, q("99999999999.5") } };
    ASSERT_EQ(TextoMovimientosStock(movimientos).count(u';'), movimientos.size() - 1);

    preparar();
    ASSERT_TRUE(InsertarStockComprobanteEn(DtMod->MyConnection, 900, kEntidad, movimientos));
    const QStringList enUnaLlamada = filasStock(db());
    preparar();
    for (const TMovimientoStock &m : movimientos)
        ASSERT_TRUE(InsertarStock(m.idDeposito, 900, m.idArticulo, kEntidad, m.idDespacho, m.idLote,
            m.cantidad.toString()));
    EXPECT_EQ(filasStock(db()), enUnaLlamada);

    EXPECT_EQ(diario(db(), QStringLiteral("Id_Comp = 900")),
        QStringList({ "10.000000000|-2.500000000|7.500000000|0|EQA",
            "7.500000000|0.333333333|7.833333333|1|EQA",
            "4.500000000|-1.000000000|3.500000000|1|EQA",
            "0.000000000|2.000000000|2.000000000|1|EQA",
            "3.000000000|1.000000000|4.000000000|1|EQB",
            "0.000000000|-4.000000000|-4.000000000|1|EQC",
            "1.000000000|2.000000000|3.000000000|1|EQD",
            "6.000000000|1.000000000|7.000000000|0|EQE",
            "7.000000000|-0.000000001|6.999999999|1|EQE",
            "1.250000000|3.000000000|4.250000000|1|EQE", "0.000000000|1.000000000|1.000000000|1|",
            "0.000000000|99999999999.500000000|99999999999.500000000|1|EQG" }));
    // Every journal row that another names active is gone: one active row per live key, named by
    // its balance row with its balance.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx AS I LEFT JOIN Stock AS S ON S.Id_Stock = "
                       "I.Id_Stock AND S.Activo AND S.Stock = I.Stock WHERE I.Estado = 20 AND "
                       "S.Id_Stock IS NULL"),
        0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx WHERE Estado = 20"), 10);
}

// All or none, inside the caller's unit or in one of their own; no message.
TEST_F(ArticulosTest, AVouchersMovementsInOneCallStandOrFallTogether)
{
    const qint64 a = articulo(QStringLiteral("VF1"));
    MsjGuion guion;
    // The missing article comes last in article order: the earlier movements were made and are
    // undone.
    EXPECT_FALSE(InsertarStockComprobanteEn(
        DtMod->MyConnection, 910, kEntidad, { { 987654, 1, 0, 0, 1 }, { a, 1, 0, 0, 4 } }));
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock"), 0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx"), 0);
    {
        TTransaccion tx;
        ASSERT_TRUE(tx.abierta());
        ASSERT_TRUE(InsertarStockComprobanteEn(
            DtMod->MyConnection, 912, kEntidad, { { a, 1, 0, 0, 4 }, { a, 2, 0, 0, 1 } }));
        EXPECT_EQ(GetStockGral(a), QStringLiteral("5"));
    }
    EXPECT_EQ(GetStockGral(a), QStringLiteral("0"));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock"), 0);
}

// Outside a unit of the caller's a voucher's movements go in one statement, the call that commits
// them on the server. Its reply lost, the call answers false and the movements are all stored,
// chained on what was there, with no unit left open: the connection, back again, moves on.
TEST_F(ArticulosTest, OutsideAUnitAVouchersCallCommitsItselfAndALostReplyLeavesItWhole)
{
    const qint64 a = articulo(QStringLiteral("LR1"));
    const qint64 b = articulo(QStringLiteral("LR2"));
    ASSERT_TRUE(InsertarStock(1, 0, a, kEntidad, 0, 0, QStringLiteral("5")));
    const QList<TMovimientoStock> movimientos { { b, 1, 0, 0, 3 }, { a, 1, 0, 0, -2 },
        { b, 2, 0, 0, 1 } };
    {
        testsupport::ConexionPorRelevo conexion;
        ASSERT_TRUE(conexion.abierta) << DtMod->MyConnection->lastErrorText().toStdString();
        conexion.relevo.perderRespuesta(
            "CALL InsertStockComprobante(", "CALL InsertStockComprobante(");
        ASSERT_TRUE(InsertarStockComprobanteEn(DtMod->MyConnection, 940, kEntidad, movimientos));
        const QList<QByteArray> vistas = conexion.relevo.vistas().trimmed().split('\n');
        ASSERT_EQ(vistas.size(), 1) << conexion.relevo.vistas().toStdString();
        EXPECT_TRUE(vistas.first().startsWith("CALL InsertStockComprobante("))
            << vistas.first().toStdString();

        EXPECT_FALSE(InsertarStockComprobanteEn(DtMod->MyConnection, 941, kEntidad, movimientos));
        EXPECT_TRUE(conexion.relevo.respuestaPerdida()) << conexion.relevo.vistas().toStdString();
        EXPECT_EQ(platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()), 0);
    }
    EXPECT_EQ(diario(db(), QStringLiteral("Id_Comp = 941")),
        QStringList({ "3.000000000|-2.000000000|1.000000000|1|LR1",
            "3.000000000|3.000000000|6.000000000|1|LR2",
            "1.000000000|1.000000000|2.000000000|1|LR2" }));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock WHERE Activo"), 3);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx AS I JOIN Stock AS S ON S.Id_Stock = "
                       "I.Id_Stock AND S.Activo AND S.Stock = I.Stock WHERE I.Estado = 20"),
        3);
    ASSERT_TRUE(InsertarStockComprobanteEn(DtMod->MyConnection, 942, kEntidad,
        { { a, 1, 0, 0, TImporte::DesdeTexto(QStringLiteral("0.5")) } }));
    EXPECT_EQ(GetStockDeposito(a, 1), QStringLiteral("1.5"));
}

TEST_F(ArticulosTest, EightWorkstationsMovingOneKeyKeepAnExactUnbrokenChain)
{
    const qint64 art = articulo(QStringLiteral("CON1"));
    constexpr int kConexiones = 8;
    constexpr int kPorConexion = 125;
    // Quantity of movement i of connection c, in thousandths: mixed signs and decimals.
    auto milesimas = [](int c, int i) { return qint64((c * 131 + i * 37) % 2001 - 900); };
    qint64 esperadas = 0;
    for (int c = 0; c < kConexiones; ++c)
        for (int i = 0; i < kPorConexion; ++i)
            esperadas += milesimas(c, i);

    EXPECT_EQ(
        MoverEnParalelo(databaseName(), QStringLiteral("stk_conc_"), kConexiones, kPorConexion,
            [&](platform::Connection &conexion, int c, int i) {
                const QString cantidad = QString::number(double(milesimas(c, i)) / 1000.0, 'f', 3);
                return InsertarStockEn(&conexion, 1, c * 1000 + i, art, kEntidad, 0, 0, cantidad);
            }),
        0);

    const QString clave = QStringLiteral("Id_Articulo = %1 AND Id_Entidad = %2 AND Id_Deposito = 1")
                              .arg(art)
                              .arg(kEntidad);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock WHERE " + clave), kConexiones * kPorConexion);
    const QString suma = QString::number(double(esperadas) / 1000.0, 'f', 3);
    EXPECT_EQ(
        CortarDecimal(texto("SELECT SUM(StkComp) FROM Stock WHERE " + clave)), CortarDecimal(suma));
    EXPECT_EQ(GetStockDeposito(art, 1), CortarDecimal(suma));
    // Every row starts where the one before it ended; one active row, the last.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM (SELECT StkAnt, StkComp, Stock, IFNULL(LAG(Stock, 1) "
                       "OVER (ORDER BY Id_Stock), 0) AS Previo FROM Stock WHERE "
                  + clave + ") AS D WHERE StkAnt <> Previo OR Stock <> StkAnt + StkComp"),
        0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock WHERE Activo AND " + clave), 1);
    EXPECT_EQ(cantidad("SELECT Id_Stock FROM Stock WHERE Activo AND " + clave),
        cantidad("SELECT MAX(Id_Stock) FROM Stock WHERE " + clave));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx WHERE " + clave), 1);
}

// Vouchers of 8 workstations moving the same two articles at once, one key twice in each voucher:
// every key's rows chain exactly, one active row per key, the balance table equal to the last.
TEST_F(ArticulosTest, EightWorkstationsSavingVouchersOfTheSameArticlesKeepExactChains)
{
    const qint64 a = articulo(QStringLiteral("CVA"));
    const qint64 b = articulo(QStringLiteral("CVB"));
    constexpr int kConexiones = 8;
    constexpr int kPorConexion = 40;
    const auto q = [](qint64 milesimas) {
        return TImporte::DesdeTexto(QString::number(double(milesimas) / 1000.0, 'f', 3));
    };
    EXPECT_EQ(
        MoverEnParalelo(databaseName(), QStringLiteral("stk_comp_"), kConexiones, kPorConexion,
            [&](platform::Connection &conexion, int c, int i) {
                const qint64 m = (c * 131 + i * 37) % 2001 - 900;
                const QList<TMovimientoStock> movs { { b, 1, 0, 0, q(m) }, { a, 1, 0, 0, q(-m) },
                    { a, 2, 0, 0, q(m + 7) }, { a, 1, 0, 0, q(250) } };
                return InsertarStockComprobanteEn(&conexion, c * 1000 + i, kEntidad, movs);
            }),
        0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock"), kConexiones * kPorConexion * 4);
    // Every row starts where the one before it of its key ended; the last of each key is the only
    // active one and the balance table holds its balance.
    EXPECT_EQ(
        cantidad("SELECT COUNT(*) FROM (SELECT StkAnt, StkComp, Stock, IFNULL(LAG(Stock, 1) "
                 "OVER (PARTITION BY Id_Articulo, Id_Deposito ORDER BY Id_Stock), 0) AS "
                 "Previo FROM Stock) AS D WHERE StkAnt <> Previo OR Stock <> StkAnt + StkComp"),
        0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock WHERE Activo"), 3);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock AS S WHERE Activo AND Id_Stock <> (SELECT "
                       "MAX(Id_Stock) FROM Stock AS U WHERE U.Id_Articulo = S.Id_Articulo AND "
                       "U.Id_Deposito = S.Id_Deposito)"),
        0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx AS I JOIN Stock AS S ON S.Activo AND "
                       "S.Id_Articulo = I.Id_Articulo AND S.Id_Deposito = I.Id_Deposito WHERE "
                       "I.Stock = S.Stock AND I.Stock = (SELECT SUM(StkComp) FROM Stock AS T WHERE "
                       "T.Id_Articulo = I.Id_Articulo AND T.Id_Deposito = I.Id_Deposito)"),
        3);
}

// A workstation whose unit made the first movement of a key holds the key's new balance row:
// another one's first movement of the same key waits for it, then chains from that movement
// when it was committed, or starts the key itself when it was rolled back. Either way the key
// has one live balance row holding the sum.
TEST_F(ArticulosTest, AKeyFirstMovedByTwoWorkstationsAtOnceHasOneLiveBalanceWithTheSum)
{
    const qint64 art = articulo(QStringLiteral("NK1"));
    const struct Caso
    {
        qint64 deposito;
        bool confirma;
        QStringList diario;
        const char *saldo;
    } casos[] = {
        { 1, true,
            { "0.000000000|2.000000000|2.000000000|0|NK1",
                "2.000000000|3.000000000|5.000000000|1|NK1" },
            "5" },
        { 2, false, { "0.000000000|3.000000000|3.000000000|1|NK1" }, "3" },
    };
    // Connections of this test's database waiting for a lock. A locking read by the unique key
    // waits while the optimizer reads that one row ("Statistics"), and the lone movement's
    // update of the balance row waits in "Updating" (where an update not waiting is for a
    // moment only), both before InnoDB lists the transaction, so every kind of wait counts.
    const QString esperas = QStringLiteral(
        "SELECT COUNT(*) FROM information_schema.PROCESSLIST AS P LEFT JOIN "
        "information_schema.INNODB_TRX AS T ON T.trx_mysql_thread_id = P.ID WHERE P.DB = '%1' "
        "AND P.ID <> CONNECTION_ID() AND (T.trx_state = 'LOCK WAIT' OR P.STATE = 'Statistics' "
        "OR (P.STATE = 'Updating' AND P.INFO LIKE 'UPDATE StockInx%' AND P.TIME_MS > 100))")
                                .arg(databaseName());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.deposito);
        platform::Connection primera(nullptr, QStringLiteral("stk_clave_a%1").arg(c.deposito));
        ASSERT_TRUE(testsupport::openOnTestServer(&primera, databaseName()));
        QSqlQuery x(primera.sqlDatabase());
        ASSERT_TRUE(x.exec("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        ASSERT_TRUE(x.exec("START TRANSACTION"));
        ASSERT_TRUE(x.exec(QStringLiteral("CALL InsertStockComprobante(%1, 1, '%2,%3,0,0,2')")
                               .arg(kEntidad)
                               .arg(art)
                               .arg(c.deposito)))
            << x.lastError().text().toStdString();
        std::atomic<bool> movio { false };
        std::unique_ptr<QThread> segunda(QThread::create([&] {
            platform::Connection otra(nullptr, QStringLiteral("stk_clave_b%1").arg(c.deposito));
            movio = testsupport::openOnTestServer(&otra, databaseName())
                && InsertarStockEn(&otra, c.deposito, 2, art, kEntidad, 0, 0, QStringLiteral("3"));
            otra.close();
        }));
        segunda->start();
        bool espero = false;
        for (int i = 0; i < 1000 && !espero && !segunda->isFinished(); ++i) {
            espero = cantidad(esperas) == 1;
            if (!espero)
                QThread::msleep(10);
        }
        EXPECT_TRUE(espero);
        ASSERT_TRUE(x.exec(c.confirma ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")));
        segunda->wait();
        primera.close();
        EXPECT_TRUE(movio);
        const QString clave
            = QStringLiteral("Id_Articulo = %1 AND Id_Deposito = %2").arg(art).arg(c.deposito);
        EXPECT_EQ(diario(db(), clave), c.diario);
        EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx WHERE Estado = 20 AND " + clave), 1);
        EXPECT_EQ(GetStockDeposito(art, c.deposito), QString::fromLatin1(c.saldo));
    }
}

// Eight workstations making the first movements of the same keys at once, alone or as a voucher's
// line: each key ends with one live balance row holding the sum and naming the key's only active
// journal row, the last of an exact chain.
TEST_F(ArticulosTest, EightWorkstationsFirstMovingTheSameKeysLeaveOneLiveBalanceEach)
{
    const qint64 art = articulo(QStringLiteral("NK8"));
    constexpr int kConexiones = 8;
    constexpr int kDepositos = 20;
    EXPECT_EQ(
        MoverEnParalelo(databaseName(), QStringLiteral("stk_nuevas_"), kConexiones, kDepositos,
            [&](platform::Connection &conexion, int c, int i) {
                const TImporte q = TImporte::DesdeTexto(QString::number(c + 1));
                return c % 2 == 0 ? InsertarStockEn(
                           &conexion, i + 1, c * 100 + i, art, kEntidad, 0, 0, q.toString())
                                  : InsertarStockComprobanteEn(&conexion, c * 100 + i, kEntidad,
                                      { { art, i + 1, 0, 0, q } });
            }),
        0);
    const qint64 suma = kConexiones * (kConexiones + 1) / 2;
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM StockInx AS I JOIN Stock AS S ON "
                                      "S.Id_Stock = I.Id_Stock AND S.Activo WHERE I.Estado = 20 "
                                      "AND I.Stock = %1 AND S.Stock = %1")
                           .arg(suma)),
        kDepositos);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM StockInx"), kDepositos);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Stock WHERE Activo"), kDepositos);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM (SELECT StkAnt, StkComp, Stock, IFNULL(LAG(Stock, 1) "
                       "OVER (PARTITION BY Id_Deposito ORDER BY Id_Stock), 0) AS Previo FROM "
                       "Stock) AS D WHERE StkAnt <> Previo OR Stock <> StkAnt + StkComp"),
        0);
}

// A caller's transaction that began before another workstation moved the article (repeatable
// read, its snapshot taken) still chains from the balance that workstation committed.
TEST_F(ArticulosTest, AVouchersMovementsChainFromTheLastCommittedBalanceWhateverTheIsolation)
{
    const qint64 a = articulo(QStringLiteral("RR1"));
    ASSERT_TRUE(InsertarStock(1, 0, a, kEntidad, 0, 0, QStringLiteral("2")));
    platform::Connection otra(nullptr, QStringLiteral("stk_rr"));
    ASSERT_TRUE(testsupport::openOnTestServer(&otra, databaseName()));
    QSqlQuery x(otra.sqlDatabase());
    ASSERT_TRUE(x.exec("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    ASSERT_TRUE(x.exec("START TRANSACTION"));
    ASSERT_TRUE(x.exec("SELECT COUNT(*) FROM Stock")); // the snapshot
    ASSERT_TRUE(InsertarStock(1, 0, a, kEntidad, 0, 0, QStringLiteral("5")));
    ASSERT_TRUE(x.exec(
        QStringLiteral("CALL InsertStockComprobante(%1, 930, '%2,1,0,0,1')").arg(kEntidad).arg(a)))
        << x.lastError().text().toStdString();
    ASSERT_TRUE(x.exec("COMMIT"));
    otra.close();
    EXPECT_EQ(diario(db(), QStringLiteral("Id_Articulo = %1").arg(a)),
        QStringList({ "0.000000000|2.000000000|2.000000000|0|RR1",
            "2.000000000|5.000000000|7.000000000|0|RR1",
            "7.000000000|1.000000000|8.000000000|1|RR1" }));
    EXPECT_EQ(GetStockDeposito(a, 1), QStringLiteral("8"));
}

// A lone movement whose reply is lost may have been stored: false, and it is not sent again
// (the routine is not called twice).
TEST_F(ArticulosTest, ALoneMovementWhoseReplyIsLostIsNotSentAgain)
{
    const qint64 art = articulo(QStringLiteral("LP1"));
    {
        testsupport::ConexionPorRelevo conexion;
        ASSERT_TRUE(conexion.abierta) << DtMod->MyConnection->lastErrorText().toStdString();
        ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("5")));
        conexion.relevo.perderRespuesta("CALL InsertStock(");
        EXPECT_FALSE(InsertarStock(1, 1, art, kEntidad, 0, 0, QStringLiteral("2")));
        EXPECT_TRUE(conexion.relevo.respuestaPerdida()) << conexion.relevo.vistas().toStdString();
        const QList<QByteArray> vistas = conexion.relevo.vistas().trimmed().split('\n');
        ASSERT_EQ(vistas.size(), 1) << conexion.relevo.vistas().toStdString();
    }
    EXPECT_EQ(diario(db(), QStringLiteral("Id_Articulo = %1").arg(art)),
        QStringList({ "0.000000000|5.000000000|5.000000000|0|LP1",
            "5.000000000|2.000000000|7.000000000|1|LP1" }));
    ASSERT_TRUE(InsertarStock(1, 2, art, kEntidad, 0, 0, QStringLiteral("1")));
    EXPECT_EQ(GetStockDeposito(art, 1), QStringLiteral("8"));
}

// The lone movement reads the article's code without taking its row: another workstation's open
// unit that changed the article does not hold it up.
TEST_F(ArticulosTest, ALoneMovementDoesNotWaitForAnotherUnitHoldingTheArticle)
{
    const qint64 art = articulo(QStringLiteral("LK1"));
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("1")));
    platform::Connection otra(nullptr, QStringLiteral("stk_art"));
    ASSERT_TRUE(testsupport::openOnTestServer(&otra, databaseName()));
    QSqlQuery y(otra.sqlDatabase());
    ASSERT_TRUE(y.exec("START TRANSACTION"));
    ASSERT_TRUE(y.exec(
        QStringLiteral("UPDATE Articulos SET Codigo = 'LK2' WHERE Id_Articulo = %1").arg(art)));
    QSqlQuery x(DtMod->MyConnection->sqlDatabase());
    const qint64 espera = cantidad(QStringLiteral("SELECT @@innodb_lock_wait_timeout"));
    ASSERT_TRUE(x.exec("SET SESSION innodb_lock_wait_timeout = 1"));
    const bool movido = InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("2"));
    ASSERT_TRUE(x.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(espera)));
    ASSERT_TRUE(y.exec("ROLLBACK"));
    otra.close();
    EXPECT_TRUE(movido);
    EXPECT_EQ(diario(db(), QStringLiteral("Id_Articulo = %1").arg(art)),
        QStringList({ "0.000000000|1.000000000|1.000000000|0|LK1",
            "1.000000000|2.000000000|3.000000000|1|LK1" }));
}

TEST_F(ArticulosTest, ReasonsDepositsAndTheStockWindow)
{
    InicializarTiposMovStock(kEntidad);
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT(IncStock, Motivo) FROM Stock_TipoMovimientos "
                                     "WHERE Id_Entidad = %1 ORDER BY Id_StkTMov")
                          .arg(kEntidad)),
        QStringList({ "1Movimiento entre depositos", "0Movimiento entre depositos", "0Mortandad",
            "0Destrucción" }));
    QString motivo;
    GetMotivoTipoMovStock(cantidad("SELECT MAX(Id_StkTMov) FROM Stock_TipoMovimientos"), motivo);
    EXPECT_EQ(motivo, QStringLiteral("Destrucción"));

    exec(QStringLiteral(
        "INSERT INTO Depositos (Id_Deposito, Id_Entidad, Codigo, Nombre, Estado) VALUES "
        "(1, %1, 'D1', 'Central', 20), "
        "(2, %1, 'D2', 'Depósito con un nombre largo que no entra', 20), "
        "(3, %2, 'D3', 'Ajeno', 20), (4, %1, 'D4', 'Cerrado', 22)")
             .arg(kEntidad)
             .arg(kOtra));
    QString codigo = QStringLiteral("x"), nombre = QStringLiteral("y");
    GetCodigoNombreDeposito(0, codigo, nombre);
    EXPECT_EQ(codigo + nombre, QStringLiteral("xy"));
    GetCodigoNombreDeposito(1, codigo, nombre);
    EXPECT_EQ(codigo + "|" + nombre, QStringLiteral("D1|Central"));
    QString lista;
    GetCodNomDepositosIN(QStringLiteral("1,3"), lista);
    EXPECT_EQ(lista, QStringLiteral("D1 - Central; D3 - Ajeno; "));
    GetCodNomDepositosIN(QStringLiteral("1) OR (1=1"), lista);
    EXPECT_TRUE(lista.isEmpty());

    exec("INSERT INTO Depositos_Articulos (Id_Deposito, Id_Articulo, Ubicacion, StockMinimo, "
         "Estado) "
         "VALUES (1, 9, 'Estante 4', 2.5, 20), (2, 9, 'Borrada', 1, 22)");
    TRDepositoArticulo da;
    EXPECT_TRUE(CargarDepositoArticulo(1, 9, da));
    EXPECT_EQ(da.Ubicacion, QStringLiteral("Estante 4"));
    EXPECT_EQ(da.StockMinimo.toString(), QStringLiteral("2.5"));
    EXPECT_FALSE(CargarDepositoArticulo(2, 9, da));
    EXPECT_FALSE(CargarDepositoArticulo(0, 9, da));

    const qint64 art = articulo(QStringLiteral("W1"), QStringLiteral("Ventana"));
    const qint64 sinStock
        = articulo(QStringLiteral("W2"), QString(), [](TRArticulo &a) { a.ManejaStock = false; });
    ASSERT_TRUE(InsertarStock(1, 0, art, kEntidad, 0, 0, QStringLiteral("1234.5")));
    ASSERT_TRUE(InsertarStock(2, 0, art, kEntidad, 0, 0, QStringLiteral("-3")));
    UsuarioActual.FiltraSisXEntActiva = true;
    const QStringList lineas = TextoStockPorDeposito(art).split('\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0], QStringLiteral("Stock General") + QString(27, ' ') + " : 1.231,50");
    EXPECT_EQ(lineas[1], QStringLiteral("(D1) Central") + QString(28, ' ') + " : 1.234,50");
    EXPECT_EQ(lineas[2], QStringLiteral("(D2) Depósito con un nombre largo que no : -3,00"));
    EXPECT_TRUE(TextoStockPorDeposito(sinStock).isEmpty());
    EXPECT_TRUE(TextoStockPorDeposito(0).isEmpty());
    EXPECT_EQ(TituloStockPorDeposito(art), QStringLiteral("Stock disponible de W1 - Ventana"));
}
