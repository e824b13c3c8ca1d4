// A database made by an earlier build (old routine bodies, missing catalogue rows, columns and
// tables, no recorded version) brought up to the schema of the program's scripts.

#include "session/actualizacionesquema.h"
#include "session/creacionbase.h"
#include "tests/support/companydb.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class ActualizacionEsquemaTest : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CompanyDatabaseTest::SetUp());
        // The shared kztables is used by every test running now: the old state of the shared
        // schema is played on a copy of its own.
        m_kz = testsupport::uniqueDatabaseName(QStringLiteral("kzact"));
        TCatalogoScripts catalogo;
        QString error;
        ASSERT_TRUE(CrearKzTables(db(), catalogo, &error, m_kz)) << error.toStdString();
        exec(QStringLiteral("USE `%1`").arg(databaseName()));
    }

    void TearDown() override
    {
        if (!m_kz.isEmpty())
            QSqlQuery(db()).exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_kz));
        CompanyDatabaseTest::TearDown();
    }

    QString text(const QString &sql) { return testsupport::firstText(db(), sql); }
    int count(const QString &sql) { return text(sql).toInt(); }
    QString rutina(const QString &tipo, const QString &nombre)
    {
        return text(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                                   "WHERE ROUTINE_SCHEMA = '%1' AND ROUTINE_TYPE = '%2' AND "
                                   "ROUTINE_NAME = '%3'")
                        .arg(databaseName(), tipo, nombre));
    }
    int disparadores(const QString &nombre)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE "
                                    "TRIGGER_SCHEMA = '%1' AND TRIGGER_NAME = '%2'")
                         .arg(databaseName(), nombre));
    }
    int columnas(const QString &esquema, const QString &tabla, const QString &columna)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                    "TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2' AND "
                                    "COLUMN_NAME = '%3'")
                         .arg(esquema, tabla.toLower(), columna));
    }

    QString m_kz;
};

} // namespace

TEST_F(ActualizacionEsquemaTest, AnEarlierDatabaseReachesTheCurrentSchemaAndARepeatChangesNothing)
{
    const QString base = databaseName();
    EXPECT_TRUE(EsquemaAlDia(db(), base, m_kz));
    const QString cuerpoInicTasas = rutina("PROCEDURE", "InicTasasIVA");
    const QString cuerpoCompletar = rutina("FUNCTION", "CompletarCodigo");
    ASSERT_FALSE(cuerpoInicTasas.isEmpty());
    const int tipos = count("SELECT COUNT(*) FROM TiposComprobantes");
    const int acciones = count(QStringLiteral("SELECT COUNT(*) FROM `%1`.ActionsLists").arg(m_kz));
    ASSERT_GT(tipos, 3);

    // What an earlier build left: other bodies, a trigger and rows it did not have, a column
    // and a table added since, no version table. The user's own data and edits must survive.
    exec("DROP PROCEDURE InicTasasIVA");
    exec("CREATE PROCEDURE InicTasasIVA(IN IdEnt BIGINT) BEGIN SELECT IdEnt; END");
    exec("DROP FUNCTION CompletarCodigo");
    exec("DROP TRIGGER TrgAfterInsertStock");
    exec("DELETE FROM TiposComprobantes WHERE Tipo IN (1, 2)");
    exec("UPDATE TiposComprobantes SET Nombre = 'Propio' WHERE Tipo = 3");
    exec(QStringLiteral("DELETE FROM `%1`.ActionsLists WHERE Id_AList IN (9, 200)").arg(m_kz));
    exec(QStringLiteral("ALTER TABLE `%1`.ActionsLists DROP COLUMN Descripcion").arg(m_kz));
    exec("ALTER TABLE Empresas DROP COLUMN Expreso");
    exec("INSERT INTO Empresas (Id_Empresa, Codigo, Nombre) VALUES (77, 'C077', 'Cliente')");
    // Balance rows without their unique key or delete trigger: two rows of one account (each
    // counting the whole account) and a balance left behind by a delete.
    exec("ALTER TABLE CCEmpreInxSaldos DROP INDEX Inx1, ADD KEY Inx1 (Id_Emp, Id_Entidad)");
    exec("DROP TRIGGER TrgAfterDeleteCCEmpre");
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Divisa, Importe, Estado) VALUES "
         "(9, 77, 'P', 100, 20), (9, 77, 'P', 5, 3), (9, 77, 'P', 40, 20), (9, 78, 'P', 8, 20)");
    exec("DELETE FROM CCEmpre WHERE Importe = 40");
    exec("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo) VALUES "
         "(77, 9, 'C', 'P', 100)");
    // VAT-book formats named alike in two letter cases, from before names were a unique key.
    exec("ALTER TABLE LibroIvaFormatos DROP INDEX Inx2, ADD KEY Inx2 (NombreFormato)");
    exec("INSERT INTO LibroIvaFormatos (Id_LibroIVAFormato, NombreFormato) VALUES "
         "(4, 'Ventas'), (9, 'VENTAS'), (12, 'Compras')");
    // A reading index added since; one of the installation's own stays as it is.
    exec("ALTER TABLE ComprobantesINX DROP INDEX Inx5");
    exec("ALTER TABLE ComprobantesINX ADD KEY Propio (Fecha)");
    exec("DROP TABLE VehiculosComprobantes");
    // Cash rubro rows from before the monthly totals: the update fills them from the rows.
    for (const char *t :
        { "TrgAfterInsertCajaGas", "TrgAfterUpdateCajaGas", "TrgAfterDeleteCajaGas" })
        exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(t)));
    exec("DROP TABLE CajaGasTotalesMes");
    exec("INSERT INTO CajaGas (Id_Entidad, Id_Sucursal, CODIGO, FECHA, Importe, Estado) VALUES "
         "(9, 1, 4, '2026-12-01', 100, 20), (9, 1, 4, '2026-12-31', -30.5, 20), "
         "(9, 1, 4, '2026-11-30', 7, 20), (9, 2, 4, '2026-12-05', 8, 20), "
         "(9, 1, 4, '2026-12-05', 1000, 3), (9, 1, 4, '2026-12-05', 1000, 22), "
         "(9, 1, 0, '2026-12-05', 1000, 20)");
    // Expedition rows from before their current-state column: one now in its second state (the
    // first one done, an undone third), one with no pending row.
    exec("ALTER TABLE ExpedicionComprobantes DROP INDEX Inx4, DROP COLUMN Id_EstadoExpActual");
    exec("INSERT INTO ExpedicionComprobantes (Id_ExpComp, Id_Entidad, Estado) VALUES (1, 9, 5), "
         "(2, 9, 5)");
    exec("INSERT INTO ExpedicionComprobantesEstadosExp (Id_ExpComp, Id_EstadoExp, Estado) VALUES "
         "(1, 10, 9), (1, 20, 5), (1, 30, 22), (2, 10, 9)");
    exec("DROP TABLE EsquemaVersion");
    EXPECT_FALSE(EsquemaAlDia(db(), base, m_kz));

    const TResultadoActualizacion r = ActualizarEsquema(db(), base, m_kz);
    ASSERT_TRUE(r.Ok) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Tablas, 2);
    EXPECT_EQ(r.Columnas, 3);
    // The balance rows' key, the format names' and ActionsLists' key on the column put back,
    // the vouchers' reading index and the expedition rows' current-state index.
    EXPECT_EQ(r.Claves, 5);
    // Four routines and the three cash rubro triggers.
    EXPECT_EQ(r.Rutinas, 7);
    EXPECT_EQ(r.Filas, 4);

    EXPECT_EQ(rutina("PROCEDURE", "InicTasasIVA"), cuerpoInicTasas);
    EXPECT_EQ(rutina("FUNCTION", "CompletarCodigo"), cuerpoCompletar);
    EXPECT_EQ(disparadores("TrgAfterInsertStock"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TiposComprobantes"), tipos);
    EXPECT_EQ(text("SELECT Nombre FROM TiposComprobantes WHERE Tipo = 3"), "Propio");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM `%1`.ActionsLists").arg(m_kz)), acciones);
    EXPECT_EQ(text(QStringLiteral("SELECT ActionListName FROM `%1`.ActionsLists WHERE "
                                  "Id_AList = 9")
                       .arg(m_kz)),
        "ActDatosCambiarEntidadSucursal");
    EXPECT_EQ(columnas(m_kz, "ActionsLists", "Descripcion"), 1);
    EXPECT_EQ(columnas(base, "Empresas", "Expreso"), 1);
    EXPECT_EQ(text("SELECT Nombre FROM Empresas WHERE Id_Empresa = 77"), "Cliente");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                   "TABLE_SCHEMA = '%1' AND TABLE_NAME = 'vehiculoscomprobantes'")
                        .arg(base)),
        1);
    // The restored trigger works: a stock row reaches its index.
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Stock) VALUES (1, 5, 1, 3)");
    EXPECT_EQ(count("SELECT COUNT(*) FROM StockInx WHERE Id_Articulo = 5"), 1);
    // The rubro totals of each branch and month, without annulled, deleted or rubro-less rows;
    // their triggers keep them from now on.
    const QString totales
        = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Id_Sucursal, CODIGO, Mes, Importe) "
                         "ORDER BY Id_Sucursal, Mes) FROM CajaGasTotalesMes");
    EXPECT_EQ(text(totales),
        "1|4|2026-11-01|7.000000000,1|4|2026-12-01|69.500000000,2|4|2026-12-01|8.000000000");
    exec("UPDATE CajaGas SET Estado = 3 WHERE Importe = 100");
    EXPECT_EQ(text(totales),
        "1|4|2026-11-01|7.000000000,1|4|2026-12-01|-30.500000000,2|4|2026-12-01|8.000000000");
    // One balance row per account, worked out from its movements; the delete trigger is back.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Id_Emp, ':', Saldo) ORDER BY Id_Emp) FROM "
                   "CCEmpreInxSaldos WHERE Id_Entidad = 9"),
        "77:100.000000000,78:8.000000000");
    exec("DELETE FROM CCEmpre WHERE Importe = 100");
    EXPECT_EQ(text("SELECT CONCAT(Saldo) FROM CCEmpreInxSaldos WHERE Id_Emp = 77 AND "
                   "Id_Entidad = 9"),
        "0.000000000");
    EXPECT_EQ(text("SELECT GROUP_CONCAT(NombreFormato ORDER BY Id_LibroIVAFormato) FROM "
                   "LibroIvaFormatos"),
        "Ventas,VENTAS 9,Compras");
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT INDEX_NAME ORDER BY INDEX_NAME) "
                                  "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '%1' "
                                  "AND TABLE_NAME = 'ComprobantesINX' AND INDEX_NAME IN "
                                  "('Inx5', 'Propio')")
                       .arg(base)),
        "Inx5,Propio");
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Id_ExpComp, ':', Id_EstadoExpActual) ORDER BY "
                   "Id_ExpComp) FROM ExpedicionComprobantes"),
        "1:20,2:0");
    EXPECT_TRUE(EsquemaAlDia(db(), base, m_kz));
    EXPECT_EQ(text("SELECT DATABASE()"), base);

    const TResultadoActualizacion otra = ActualizarEsquema(db(), base, m_kz);
    ASSERT_TRUE(otra.Ok) << otra.Mensaje.toStdString();
    EXPECT_EQ(otra.Cambios(), 0);
    EXPECT_TRUE(EsquemaAlDia(db(), base, m_kz));
}

// Stock balances from before their key (no unique key, no journal id): a key with two live rows
// (first movements written at once without the stock routine; the old trigger then wrote the
// same balance into both, so readers counted it twice), two live rows of a key with no journal,
// and a row given up on its key. Each key keeps one live row: the journal's balance when it has
// one, else the sum of its rows; movements then chain on from the newest active journal row.
TEST_F(ActualizacionEsquemaTest, StockBalancesFromBeforeTheirKeyAreMergedAndChainOn)
{
    const QString base = databaseName();
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo) VALUES (1, 7, 'A1'), "
         "(2, 7, 'A2'), (3, 7, 'A3')");
    for (const char *mov : { "1, 7, 1, 0, 0, 0, 100, 10", "1, 7, 1, 0, 0, 0, 101, -2.5",
             "1, 7, 2, 0, 0, 0, 102, 4", "2, 7, 1, 5, 0, 0, 103, 6" })
        exec(QStringLiteral("CALL InsertStock(%1)").arg(QLatin1String(mov)));
    exec("DROP TRIGGER TrgAfterInsertStock");
    exec("ALTER TABLE StockInx DROP INDEX Inx1, DROP COLUMN Viva, DROP COLUMN Id_Stock, "
         "ADD KEY Inx1 (Id_Articulo, Id_Entidad)");
    exec("INSERT INTO StockInx (Id_Articulo, Id_Entidad, Id_Deposito, Stock, Estado) VALUES "
         "(1, 7, 1, 7.5, 20), (1, 7, 2, 99, 22), (3, 7, 1, 5, 20), (3, 7, 1, 1, 20)");
    const QString saldos = QStringLiteral(
        "SELECT CONCAT_WS(',', GetStockDeposito(7, 1, 1), GetStockDeposito(7, 1, 2), "
        "GetStockGral(7, 2), GetStockGral(7, 3))");
    EXPECT_EQ(text(saldos), "15.000000000,4.000000000,6.000000000,6.000000000");

    const TResultadoActualizacion r = ActualizarEsquema(db(), base, m_kz);
    ASSERT_TRUE(r.Ok) << r.Mensaje.toStdString();
    EXPECT_EQ(r.Columnas, 2);
    EXPECT_EQ(r.Claves, 1);
    EXPECT_EQ(text(QStringLiteral("SELECT MIN(NON_UNIQUE) FROM information_schema.STATISTICS "
                                  "WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = 'StockInx' AND "
                                  "INDEX_NAME = 'Inx1'")
                       .arg(base)),
        "0");
    EXPECT_EQ(text(saldos), "7.500000000,4.000000000,6.000000000,6.000000000");
    // One live row per key naming its newest active journal row (none for the key without a
    // journal); the given-up row stays as it was.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT_WS('|', Id_Articulo, Id_Deposito, Stock + 0e0, "
                   "Estado, IFNULL((SELECT S.Id_Comp FROM Stock AS S WHERE S.Activo AND "
                   "S.Id_Stock = I.Id_Stock), '-')) ORDER BY Id_Articulo, Id_Deposito, Estado) "
                   "FROM StockInx AS I"),
        "1|1|7.5|20|101,1|2|4|20|102,1|2|99|22|-,2|1|6|20|103,3|1|6|20|-");

    // The next movements retire the named rows and chain from their balances.
    exec("CALL InsertStock(1, 7, 1, 0, 0, 0, 104, 1)");
    exec("CALL InsertStock(2, 7, 1, 5, 0, 0, 105, -1)");
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Id_Comp, ':', StkAnt + 0e0, '>', Stock + 0e0) "
                   "ORDER BY Id_Stock) FROM Stock WHERE Activo"),
        "102:0>4,104:7.5>8.5,105:6>5");
    EXPECT_EQ(text(saldos), "8.500000000,4.000000000,5.000000000,6.000000000");

    const TResultadoActualizacion otra = ActualizarEsquema(db(), base, m_kz);
    ASSERT_TRUE(otra.Ok) << otra.Mensaje.toStdString();
    EXPECT_EQ(otra.Cambios(), 0);
}

TEST_F(ActualizacionEsquemaTest, AnInvalidOrMissingDatabaseIsRefused)
{
    EXPECT_FALSE(ActualizarEsquema(db(), QStringLiteral("x`; DROP"), m_kz).Ok);
    const TResultadoActualizacion r
        = ActualizarEsquema(db(), QStringLiteral("no_existe_esta_base"), m_kz);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Mensaje.isEmpty());
    EXPECT_FALSE(EsquemaAlDia(db(), QStringLiteral("no_existe_esta_base"), m_kz));
}
