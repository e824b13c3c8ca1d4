// Stored functions, procedures and triggers of a company database. The system scripts build the
// routines; the data tables they read are created here with the columns the routines use, and
// the triggers come from the files that the data scripts include.

#include "foundation/expresionessql.h"
#include "platform/db/scriptrunner.h"
#include "session/catalogoscripts.h"
#include "tests/session/sistema_prueba.h"
#include "tests/support/companydb.h"
#include "tests/support/testdb.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Lets gtest print a QString as readable text in a failed comparison. It stands in the global
// namespace because gtest finds it through the namespace of its argument, and QString lives there.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The amounts have nine decimals, which is why the expected texts in the tests end in up to nine
// zeros. Estado defaults to 20, so a row inserted without a state is an active one.
const char *const kArticulos
    = "CREATE TABLE Articulos (Id_Articulo BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "Id_Entidad BIGINT, Codigo VARCHAR(20), Descripcion VARCHAR(120), Divisa CHAR(1), "
      "Rubro MEDIUMINT, Id_Unidad SMALLINT, Id_Marca BIGINT, CantidadXPaquete DECIMAL(20,9), "
      "Peso DECIMAL(20,9), ManejaStock BOOL, CostoUltimaCompra DECIMAL(20,9), "
      "CostoPromedio DECIMAL(20,9), PrecioVenta1 DECIMAL(20,9), PrecioVenta2 DECIMAL(20,9), "
      "PrecioVenta3 DECIMAL(20,9), PrecioVenta4 DECIMAL(20,9), PrecioVenta5 DECIMAL(20,9), "
      "PrecioVenta6 DECIMAL(20,9), Estado TINYINT UNSIGNED DEFAULT 20) "
      "ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci";

// The stock journal. StkAnt is the balance before the movement, StkComp the quantity moved and
// Stock the balance after it. Activo defaults to FALSE, so a row written by hand is not the
// current one of its key unless it says so.
const char *const kStock
    = "CREATE TABLE Stock (Id_Stock BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "Id_Entidad BIGINT NOT NULL DEFAULT 0, Id_Articulo BIGINT NOT NULL DEFAULT 0, "
      "Id_Deposito MEDIUMINT NOT NULL DEFAULT 0, Id_Comp BIGINT NOT NULL DEFAULT 0, "
      "Id_Despacho BIGINT NOT NULL DEFAULT 0, Id_Lote BIGINT NOT NULL DEFAULT 0, "
      "Id_Serie BIGINT NOT NULL DEFAULT 0, FechaHora TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP, "
      "CodArt VARCHAR(20), StkAnt DECIMAL(20,9) NOT NULL DEFAULT 0, "
      "StkComp DECIMAL(20,9) NOT NULL DEFAULT 0, Stock DECIMAL(20,9) NOT NULL DEFAULT 0, "
      "Activo BOOL DEFAULT FALSE, KEY Inx2 (Activo, Id_Articulo, Id_Entidad)) "
      "ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci";

// One balance row per key, by way of the computed column Viva: it is 1 at state 20 and NULL
// otherwise. A unique index does not compare rows that contain a NULL, so any number of retired
// rows can share a key while a second live one is rejected.
const char *const kStockInx
    = "CREATE TABLE StockInx (Id_Articulo BIGINT DEFAULT 0, Id_Entidad BIGINT DEFAULT 0, "
      "Id_Deposito MEDIUMINT DEFAULT 0, Id_Despacho BIGINT DEFAULT 0, Id_Lote BIGINT DEFAULT 0, "
      "Id_Serie BIGINT DEFAULT 0, Stock DECIMAL(20,9) DEFAULT 0, Estado TINYINT DEFAULT 20, "
      "Id_Stock BIGINT NOT NULL DEFAULT 0, Viva TINYINT AS (IF(Estado = 20, 1, NULL)) PERSISTENT, "
      "UNIQUE KEY Inx1 (Id_Articulo, Id_Entidad, Id_Deposito, Id_Despacho, Id_Lote, Id_Serie, "
      "Viva)) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci";

const char *const kFacturas
    = "CREATE TABLE Facturas (Id_Comprobante BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "Id_Entidad BIGINT, Id_Sucursal TINYINT UNSIGNED, Id_PtoVta SMALLINT, "
      "TipoComprobante TINYINT UNSIGNED, NroPtoVta VARCHAR(4), NroComprobante VARCHAR(20), "
      "Fecha DATE, FechaPago DATE, FechaLibroIVA DATE, Id_Empresa BIGINT, CodigoEmpresa CHAR(10), "
      "Id_Emisor BIGINT, CodigoEmisor CHAR(10), CodigoVendedor CHAR(10), "
      "Saldo DECIMAL(20,9) DEFAULT 0, CAIE VARCHAR(20), CAIEVto DATE, Usuario VARCHAR(20), "
      "Estado TINYINT UNSIGNED DEFAULT 20) ENGINE=InnoDB CHARACTER SET latin1 "
      "COLLATE latin1_spanish_ci";

// Reduced to the columns the routines read. Precio and Peso can be NULL, and one test relies on a
// line without weight.
const char *const kVentas
    = "CREATE TABLE Ventas (Id_Venta BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "Id_Comprobante BIGINT, TipoComprobante TINYINT UNSIGNED, Fecha DATE, "
      "CodigoArticulo VARCHAR(20), Precio DECIMAL(20,9), Peso DECIMAL(20,9), "
      "Estado TINYINT UNSIGNED DEFAULT 20) "
      "ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci";

// EmpresasInx keeps the name in 30 characters, shorter than the 60 of Empresas, so its trigger has
// to cut. CCEmpreInxSaldos is unique by company and entity: one account balance for each pair.
const char *const kEmpresasYCuentas[] = {
    "CREATE TABLE Entidades (Id_Entidad BIGINT(20) DEFAULT NULL, NroCUIT VARCHAR(20) NOT NULL, "
    "RazonSocial VARCHAR(40), Estado TINYINT UNSIGNED DEFAULT 20, KEY Inx1 (Id_Entidad)) "
    "ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci",
    "CREATE TABLE Empresas (Id_Empresa BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Id_Entidad BIGINT, Id_Sucursal TINYINT, Clase CHAR(1), Codigo CHAR(10), "
    "Nombre VARCHAR(60), Estado TINYINT UNSIGNED DEFAULT 20) ENGINE=InnoDB "
    "CHARACTER SET latin1 COLLATE latin1_spanish_ci",
    "CREATE TABLE EmpresasInx (Id_Emp BIGINT, Id_Entidad BIGINT, Id_Sucursal TINYINT, "
    "Clase CHAR(1), Codigo CHAR(10), Nombre CHAR(30), Estado TINYINT DEFAULT 20) "
    "ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci",
    "CREATE TABLE EmpresasAux (Id_EmpAux BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Id_Emp BIGINT, CodEmp CHAR(10), CuentaContable VARCHAR(60)) ENGINE=InnoDB "
    "CHARACTER SET latin1 COLLATE latin1_spanish_ci",
    "CREATE TABLE CCEmpreInxSaldos (Id_Emp BIGINT, Id_Entidad BIGINT, Clase CHAR(1), "
    "Divisa CHAR(1), Saldo DECIMAL(20,9), Estado TINYINT DEFAULT 20, "
    "UNIQUE KEY Inx1 (Id_Emp, Id_Entidad)) ENGINE=InnoDB CHARACTER SET latin1 "
    "COLLATE latin1_spanish_ci",
    "CREATE TABLE CCEmpre (Id_CCEmpre BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Id_Entidad BIGINT, Id_Empresa BIGINT, Fecha DATE, Divisa CHAR(1) DEFAULT 'P', "
    "Importe DECIMAL(20,9), Estado TINYINT UNSIGNED DEFAULT 20) ENGINE=InnoDB "
    "CHARACTER SET latin1 COLLATE latin1_spanish_ci",
};

// Runs against a database that has the system routines but not the data tables. A test creates
// just the tables it needs first, since a trigger can only be created on a table that exists.
class RutinasTest : public SistemaDatabaseTest
{
protected:
    // Runs a script file that the program carries (":/schema/...").
    void runResource(const QString &path)
    {
        // The ASSERTs leave only this helper; the test goes on even if a script failed. The
        // message names the file and the database error, so start from the first failure.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        platform::ScriptRunner runner(db());
        ASSERT_TRUE(runner.run(QString::fromUtf8(f.readAll())))
            << path.toStdString() << ": " << runner.lastError().message.toStdString();
    }

    // The tables come before the two trigger scripts. From then on each insert into Stock also
    // maintains StockInx, including the rows that the tests write by hand.
    void createStockTables()
    {
        exec(kArticulos);
        exec(kStock);
        exec(kStockInx);
        runResource(":/schema/triggers/TrgAfterInsertStock.sql");
        runResource(":/schema/triggers/TrgBeforeUpdateStockInx.sql");
    }

    void createCompanyTables()
    {
        for (const char *ddl : kEmpresasYCuentas)
            exec(ddl);
        // The scripts run in the order listed: SaldosCCEmpre goes in ahead of the CCEmpre
        // triggers, and a failed script is reported under its own path.
        for (const char *t : { "triggers/TrgBeforeInsertEntidades", "triggers/TriggerInsertEmpAux",
                 "triggers/TrgBeforeUpdateEmpresas", "routines/SaldosCCEmpre",
                 "triggers/TrgBeforeInsertCCEmpre", "triggers/TrgAfterInsertCCEmpre",
                 "triggers/TrgAfterUpdateCCEmpre", "triggers/TrgAfterDeleteCCEmpre" })
            runResource(QStringLiteral(":/schema/%1.sql").arg(t));
    }

    // First column of the first row, read at full precision; a null QVariant for SQL NULL.
    QVariant value(const QString &sql)
    {
        return testsupport::firstValue(db(), sql, true).value_or(QVariant());
    }

    // SQL NULL and a query without any row both come back as the text "NULL", because value()
    // gives an empty QVariant for either. Where the difference matters, a test has to count the
    // rows.
    QString text(const QString &sql)
    {
        const QVariant v = value(sql);
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }

    // Runs the statement for its refusal: an empty text means it was accepted, otherwise the
    // server's own message is returned. Unlike exec() in the tests, a failure here is an expected
    // outcome.
    QString lastError(const QString &sql)
    {
        QSqlQuery q(db());
        if (q.exec(sql))
            return {};
        return q.lastError().databaseText();
    }
};

struct TextCase
{
    const char *sql;
    const char *esperado; // "NULL" for SQL NULL
};

} // namespace

TEST_F(RutinasTest, CompletarCodigoRightAlignsCodesInTwentyPlaces)
{
    // Codes are filled up with blanks on the left to 20 places: '123' gets 17 blanks. A longer
    // code keeps its first 20 characters, so the 25 letters end at T. With equal widths a text
    // comparison puts '9' before '10', since a blank sorts before a digit.
    const TextCase cases[] = {
        { "SELECT CONCAT('[', CompletarCodigo(''), ']')", "[                    ]" },
        { "SELECT CompletarCodigo('ABCDEFGHIJKLMNOPQRSTUVWXY')", "ABCDEFGHIJKLMNOPQRST" },
        { "SELECT CONCAT('[', CompletarCodigo('123'), ']')", "[                 123]" },
        { "SELECT CompletarCodigo('9') < CompletarCodigo('10')", "1" },
        { "SELECT CompletarCodigo('100') > CompletarCodigo('99')", "1" },
        { "SELECT CompletarCodigo(NULL)", "NULL" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;

    exec("CREATE TABLE Codigos (Codigo VARCHAR(20)) CHARACTER SET latin1 COLLATE "
         "latin1_spanish_ci");
    exec("INSERT INTO Codigos VALUES ('100'), ('10'), ('B2'), ('9'), ('A'), ('2')");
    // Shorter codes come first and codes of the same length follow character order: 2, 9, A, then
    // 10, B2, then 100. A plain text order would put 10 and 100 before 2.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(Codigo ORDER BY CompletarCodigo(Codigo)) FROM Codigos"),
        "2,9,A,10,B2,100");
}

TEST_F(RutinasTest, VoucherTypeClassesAndLetters)
{
    struct Case
    {
        const char *funcion;
        int tipo;
        const char *esperado;
    };
    // The class functions answer 0 for a type outside their class, even an unknown one such as
    // 500, while the letter and name lookups answer NULL. "Pedido " keeps its trailing blank,
    // which the comparison includes.
    const Case cases[] = {
        { "EsComprobanteDeVenta", 1, "1" },
        { "EsComprobanteDeVenta", 46, "1" },
        { "EsComprobanteDeVenta", 87, "1" },
        { "EsComprobanteDeVenta", 21, "0" },
        { "EsComprobanteDeVenta", 123, "0" },
        { "EsComprobanteDeCompra", 3, "1" },
        { "EsComprobanteDeCompra", 38, "1" },
        { "EsComprobanteDeCompra", 89, "1" },
        { "EsComprobanteDeCompra", 117, "0" },
        { "EsComprobanteDePago", 5, "1" },
        { "EsComprobanteDePago", 4, "0" },
        { "EsComprobanteDeCobro", 90, "1" },
        { "EsComprobanteDeCobro", 5, "0" },
        { "EsComprobanteDePresupuesto", 22, "1" },
        { "EsComprobanteDeRemitos", 102, "1" },
        { "EsComprobanteDeRemitos", 500, "0" },
        { "GetModeloComprobante", 12, "A" },
        { "GetModeloComprobante", 109, "A" },
        { "GetModeloComprobante", 71, "B" },
        { "GetModeloComprobante", 64, "C" },
        { "GetModeloComprobante", 47, "E" },
        { "GetModeloComprobante", 125, "M" },
        { "GetModeloComprobante", 18, "NULL" },
        { "GetModeloComprobante", 401, "NULL" },
        { "GetNombreComprobante", 502, "Pedido " },
        { "GetNombreAbrevComprobante", 12, "FactA" },
        { "GetNombreComprobante", 9999, "NULL" },
        { "GetNombreEstado", 22, "Eliminado" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(QStringLiteral("SELECT %1(%2)").arg(c.funcion).arg(c.tipo)),
            QString::fromUtf8(c.esperado))
            << c.funcion << "(" << c.tipo << ")";

    // The reverse lookups go from a name to its number and give NULL for a name that is not there.
    // A class function given NULL still answers 0, so it can stand in a condition without a
    // special case.
    const TextCase porNombre[] = {
        { "SELECT GetIdEstado('Anulado')", "3" },
        { "SELECT GetIdEstado('no existe')", "NULL" },
        { "SELECT GetIdTipoComprobante('FactA')", "12" },
        { "SELECT GetIdTipoComprobante('TrDev')", "505" },
        { "SELECT EsComprobanteDeVenta(NULL)", "0" },
    };
    for (const TextCase &c : porNombre)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;
}

TEST_F(RutinasTest, AmountsDiscountsAndCurrencies)
{
    // AddIVA2Value takes the rate, the taxed percentage and the value: 10.5% on 50% of 200 adds
    // 10.5 and gives 210.5. Two discounts apply one after the other, so 100 less 10 and 10 is 81,
    // not 80. A conversion multiplies by the first rate and divides by the second, 10 * 300 / 150
    // = 20, and a second rate of zero gives 0 instead of NULL.
    const TextCase decimales[] = {
        { "SELECT AddIVA2Value(21, 100, 100.50)", "121.605000000" },
        { "SELECT AddIVA2Value(10.5, 50, 200)", "210.500000000" },
        { "SELECT AddIVA2Value(21, 0, 99.99)", "99.990000000" },
        { "SELECT AplicarDescuento(200, 15)", "170.000000000" },
        { "SELECT AplicarDescuentosVenta(100, 10, 10)", "81.000000000" },
        { "SELECT AplicarDescuentosVenta(100, 0, 0)", "100.000000000" },
        { "SELECT AplicarDescuentosVenta(19.99, 10, 0)", "17.991000000" },
        { "SELECT PasarADivisaXCotizaciones(10, 2, 2)", "10.000000000" },
        { "SELECT PasarADivisaXCotizaciones(10, 300, 150)", "20.000000000" },
        { "SELECT PasarADivisaXCotizaciones(10, 1, 0)", "0.000000000" },
        // Exact: a binary fraction would cut these a cent short.
        { "SELECT TRUNCATE(PasarADivisaXCotizaciones(0.29, 100, 1), 2)", "29.00" },
        { "SELECT TRUNCATE(AplicarDescuento(0.29, 0) * 100, 2)", "29.00" },
        { "SELECT PasarADivisaXCotizaciones(100, 1, 3)", "33.333333333" },
    };
    for (const TextCase &c : decimales)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;

    // The listings write the sales discounts inline: the same figure to the last decimal,
    // also where a product carries more decimals than the function's parameters keep.
    const char *lineas[][4] = {
        { "100", "1", "10", "10" },
        { "19.99", "1", "10", "0" },
        { "0.333333333333", "3.000000000001", "33.3333", "7.77777777777" },
        { "1234567.891234567891", "1.123456789123", "12.5", "3.3333333333" },
        { "-12.345678912345", "1", "15", "-5" },
        { "0.000000004", "1.5", "0.000000001", "0" },
        { "NULL", "1", "10", "0" },
        { "5", "1", "NULL", "0" },
    };
    QStringList filas;
    for (const auto &l : lineas)
        filas << QStringLiteral(
            "SELECT %1 AS Precio, %2 AS Cot, %3 AS Descuento, %4 AS DescuentoTotal")
                     .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2]),
                         QLatin1String(l[3]));
    // The price is passed as an expression, not as a column, as the generated SQL must also hold
    // for a product.
    const QString inline_ = SqlDescuentosVenta(QStringLiteral("V.Precio * V.Cot"));
    // Runs the function and the inline SQL side by side on the same rows. <=> counts two NULLs as
    // equal, so the sum of the negated comparisons is the number of rows that differ; with = the
    // NULL rows would drop out of it unseen. "8/0" means eight rows compared and none different.
    EXPECT_EQ(text(QStringLiteral("SELECT CONCAT(COUNT(*), '/', SUM(NOT (AplicarDescuentosVenta("
                                  "V.Precio * V.Cot, V.Descuento, V.DescuentoTotal) <=> %1))) "
                                  "FROM (%2) AS V")
                       .arg(inline_, filas.join(QStringLiteral(" UNION ALL ")))),
        QStringLiteral("8/0"));

    // So do the legal number and the two name lookups.
    const QString comparar = QStringLiteral(
        "SELECT CONCAT(COUNT(*), '/', SUM(NOT (kztables.GetNroComprobanteLegalVur(V.P, V.N) <=> %1 "
        "AND GetNombreAbrevComprobante(V.T) <=> %2 AND kztables.GetNomAbrevCondIVAVur(V.C) <=> "
        "%3))) "
        "FROM (SELECT '0001' AS P, '123' AS N, 12 AS T, 1 AS C UNION ALL SELECT ' 2 ', ' 45', 505, "
        "4 "
        "UNION ALL SELECT '', '0003-1', 9999, 99 UNION ALL SELECT NULL, '77', NULL, NULL) AS V")
                                 .arg(SqlNroComprobanteLegal(
                                          QStringLiteral("V.P"), QStringLiteral("V.N")),
                                     SqlNombreAbrevComprobante(QStringLiteral("V.T")),
                                     SqlNomAbrevCondIVA(QStringLiteral("V.C")));
    EXPECT_EQ(text(comparar), QStringLiteral("4/0"));
}

TEST_F(RutinasTest, VatRatesOfAnEntity)
{
    // Two entities hold the same rates, while GetPorcTasaIVA and GetDescripcionTasaIVA take only
    // the id of the rate. They must still return a single value.
    exec("CALL InicTasasIVA(10)");
    exec("CALL InicTasasIVA(10)"); // replaces, never duplicates
    exec("CALL InicTasasIVA(11)");
    EXPECT_EQ(text("SELECT COUNT(*) FROM TasasIVA WHERE Id_Entidad = 10"), "8");
    // Number 7 does not exist in the set, so the ids jump from 6 to 8 and the percentage of rate 7
    // is NULL further down. The eight rows cannot be taken for the numbers 1 to 8.
    EXPECT_EQ(text("SELECT GROUP_CONCAT(Id_TasaIVA ORDER BY Id_TasaIVA) FROM TasasIVA "
                   "WHERE Id_Entidad = 10"),
        "1,2,3,4,5,6,8,9");
    const TextCase cases[] = {
        { "SELECT GetPorcTasaIVA(4)", "10.500000000" },
        { "SELECT GetPorcTasaIVA(9)", "2.500000000" },
        { "SELECT GetDescripcionTasaIVA(9)", "IVA 2.5% Ley 32978" },
        { "SELECT GetDescripcionTasaIVA(1)", "No Gravado" },
        { "SELECT GetPorcTasaIVA(7)", "NULL" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;
    EXPECT_EQ(text("SELECT COUNT(*) FROM TasasIVA WHERE Id_Entidad = 11"), "8");
}

TEST_F(RutinasTest, NumeratorsOfAPointOfSale)
{
    exec("CALL InicNumeradoresComprobantes(3)");
    exec("CALL InicNumeradoresComprobantes(4)");
    // A point of sale gets 134 rows, one per voucher type, each with its own counter. Both points
    // together make the 268 checked at the end.
    EXPECT_EQ(text("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 3"), "134");
    EXPECT_EQ(text("SELECT CONCAT(Nombre, '|', NombreAbreviado, '|', Activo, '|', Grupo, '|', "
                   "ProximoNro) FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND Tipo = 12"),
        "Factura-A|FactA|1|Ventas|1");

    exec("CALL IncProxNroComprobante(3, 12)");
    exec("CALL IncProxNroComprobante(3, 12)");
    exec("CALL IncProxNroComprobante(3, 505)");
    // Counters start at 1 and are separate by point and type: two steps bring type 12 to 3, one
    // step brings 505 to 2, and point 4 stays at 1. A point that was never initialised gives NULL,
    // not 1.
    EXPECT_EQ(text("SELECT GetProxNroTipoComprobante(3, 12)"), "3");
    EXPECT_EQ(text("SELECT GetProxNroTipoComprobante(3, 505)"), "2");
    EXPECT_EQ(text("SELECT GetProxNroTipoComprobante(4, 12)"), "1");
    EXPECT_EQ(text("SELECT GetProxNroTipoComprobante(9, 12)"), "NULL");

    // Initialising again starts the point of sale over.
    exec("CALL InicNumeradoresComprobantes(3)");
    // Initialising replaces the rows, so the count stays at 268, but it also loses the numbers
    // reached: the 3 is back to 1. On a point of sale in use this would hand out used numbers
    // again.
    EXPECT_EQ(text("SELECT GetProxNroTipoComprobante(3, 12)"), "1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM NumeradoresComprobantes"), "268");
}

TEST_F(RutinasTest, VoucherNumbersAndLegalNumbers)
{
    exec(kFacturas);
    exec("CREATE TABLE PuntosDeVentas (Id_PtoVta SMALLINT NOT NULL PRIMARY KEY, "
         "NroPtoVta VARCHAR(4), CodActividad INT UNSIGNED) CHARACTER SET latin1 "
         "COLLATE latin1_spanish_ci");
    // Id 300 is beyond one byte, so a routine whose parameter were a TINYINT could not find this
    // row.
    exec("INSERT INTO PuntosDeVentas VALUES (300, '0007', 620100)");
    // The table is new, so the rows get the ids 1 to 7 in this order, and the cases below refer to
    // them by id. Row 3 is deleted, row 4 has a number that is not numeric, and row 7 belongs to
    // another point of sale.
    exec("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
         "NroComprobante, CodigoEmisor, CodigoEmpresa, Saldo, Estado) VALUES "
         "(1, 1, 2, 12, '0001', '9', NULL, 'C1', 10, 20),"
         "(1, 1, 2, 12, '0001', '10', '', 'C1', -5, 20),"
         "(1, 1, 2, 12, '0001', '11', NULL, 'C1', 0, 22),"
         "(1, 1, 2, 12, '0001', 'A99', NULL, 'C1', 0, 20),"
         "(1, 1, 2, 14, '0001', '3-4', NULL, 'C2', 0, 20),"
         "(1, 1, 2, 13, '0001', '500', NULL, 'C1', 0, 20),"
         "(1, 1, 3, 12, '0002', '777', NULL, 'C1', 0, 20)");
    exec(kVentas);
    // The weight adds up to 1.5 + 2.25 = 3.75. SUM skips the NULL line; a voucher without any line
    // gives NULL instead of 0.
    exec("INSERT INTO Ventas (Id_Comprobante, Peso) VALUES (1, 1.5), (1, 2.25), (1, NULL)");
    exec("INSERT INTO LibroIvaFormatos (NombreFormato, AnteponerLetraCompANro) "
         "VALUES ('Con letra', TRUE), ('Sin letra', FALSE)");

    // For type 12 at point 2 the last number is 10: it is compared as a number, as in text order 9
    // would win; 11 is deleted and A99 is not numeric. The legal form pads to four and eight
    // digits and cuts longer input from the right, so '12345' becomes 1234. Format 1 puts the
    // letter in front, format 2 does not. A negative balance is reported as 0.
    const TextCase cases[] = {
        // numeric numbers only (digits with other signs allowed), deleted ones left out
        { "SELECT GetUltNroComprobanteXPtoVta(12, 2)", "10" },
        { "SELECT GetUltNroComprobanteXPtoVta(13, 2)", "500" },
        { "SELECT GetUltNroComprobanteXPtoVta(14, 2)", "3-4" },
        { "SELECT GetUltNroComprobanteXPtoVta(15, 2)", "NULL" },
        { "SELECT GetUltIdComprobante()", "7" },
        { "SELECT GetNombreAbrevYNroLegalComprobante(1)", "FactA 0001-00000009" },
        { "SELECT GetNombreAbrevYNroLegalComprobante(99)", "NULL" },
        { "SELECT GetNroComprobanteLibroIVA(1, 12, '1', '123')", "A0001-00000123" },
        // A type without a letter keeps its number.
        { "SELECT GetNroComprobanteLibroIVA(1, 18, '1', '123')", "0001-00000123" },
        { "SELECT GetNroComprobanteLibroIVA(2, 12, '1', '123')", "0001-00000123" },
        { "SELECT GetNroComprobanteLibroIVA(2, 12, NULL, '123')", "123" },
        { "SELECT GetNroComprobanteLibroIVA(2, 12, '12345', '1234567890')", "1234-12345678" },
        { "SELECT ExisteComprobanteXNro(1, 1, 2, 12, '10')", "1" },
        { "SELECT ExisteComprobanteXNro(1, 1, 2, 12, '11')", "0" },
        { "SELECT ExisteComprobanteXId(3)", "1" },
        { "SELECT ExisteComprobanteXId(30)", "0" },
        // an empty issuer and a NULL issuer are the same "no issuer"
        { "SELECT GetIdComprobante('', 12, '0001', '9', 'C1')", "1" },
        { "SELECT GetIdComprobante(NULL, 12, '0001', '10', 'C1')", "2" },
        { "SELECT GetIdComprobante('', 12, '0001', '9', 'C9')", "NULL" },
        { "SELECT GetComprobanteSaldo(1)", "10.000000000" },
        { "SELECT GetComprobanteSaldo(2)", "0.000000000" },
        { "SELECT GetTipoComprobante(6)", "13" },
        { "SELECT GetNroPtoVta(300)", "0007" },
        { "SELECT GetCodActividadFromPtosVts(300)", "620100" },
        // the weight of a voucher's lines, read in the company's own database
        { "SELECT GetPesoComprobante(1)", "3.750000000" },
        { "SELECT GetPesoComprobante(2)", "NULL" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;

    // Number 9 now exists twice, once with a NULL issuer and once with an empty one. Both mean no
    // issuer, so it counts as repeated; number 10 is there only once.
    exec("INSERT INTO Facturas (TipoComprobante, NroPtoVta, NroComprobante, CodigoEmisor, "
         "CodigoEmpresa) VALUES (12, '0001', '9', '', 'C1')");
    EXPECT_EQ(text("SELECT EsComprobanteRepetido(NULL, 12, '0001', '9', 'C1')"), "1");
    EXPECT_EQ(text("SELECT EsComprobanteRepetido(NULL, 12, '0001', '10', 'C1')"), "0");
}

TEST_F(RutinasTest, ArticlePricesAndLastPurchaseCost)
{
    exec(kArticulos);
    exec(kVentas);
    // The prices are chosen so that each value equals the price type that returns it. Types 2 to 5
    // are PrecioVenta1 to 4, 7 and 8 are PrecioVenta5 and 6, while 1 is the last purchase cost and
    // 6 the average cost. A mixed-up column shows at once as a wrong number.
    exec("INSERT INTO Articulos (Id_Articulo, Codigo, Descripcion, Divisa, Peso, ManejaStock, "
         "CostoUltimaCompra, CostoPromedio, PrecioVenta1, PrecioVenta2, PrecioVenta3, "
         "PrecioVenta4, PrecioVenta5, PrecioVenta6) VALUES "
         "(1, 'A1', 'Tornillo', 'P', NULL, TRUE, 1, 6, 2, 3, 4, 5, 7, 8)");
    // Purchases (26-28) of A1; a sale (12) and an annulled-looking zero price in between.
    exec("INSERT INTO Ventas (TipoComprobante, Fecha, CodigoArticulo, Precio) VALUES "
         "(26, '2026-01-10', 'A1', 10), (27, '2026-02-10', 'A1', 20), "
         "(12, '2026-02-20', 'A1', 99), (28, '2026-03-10', 'A1', 0), "
         "(26, '2026-04-10', 'A1', 40)");

    for (int tipo = 1; tipo <= 8; ++tipo)
        EXPECT_EQ(text(QStringLiteral("SELECT GetPrecioArticulo(1, %1)").arg(tipo)),
            QStringLiteral("%1.000000000").arg(tipo))
            << tipo;
    // On 2026-02-25 the nearest earlier purchase is the one at 20; the sale at 99 does not count.
    // On 2026-03-15 it is the zero price of March 10, so the first later purchase gives 40. Before
    // the first purchase the search also goes forward and finds 10. An empty or unknown code costs
    // 0, not NULL, and an article without weight weighs 0.
    const TextCase cases[] = {
        { "SELECT GetPrecioArticulo(1, 127)", "NULL" },
        { "SELECT GetPrecioCostoArticulo(1)", "1.000000000" },
        { "SELECT GetPesoArticulo(1)", "0.000000000" },
        { "SELECT GetCodYDescripcionArticulo(1)", "A1 - Tornillo" },
        { "SELECT GetIdArticulo('A1')", "1" },
        { "SELECT ArticuloManejaStock(1)", "1" },
        // the purchase nearest before the date; a zero price looks at the first one after it
        { "SELECT GetUltimoCostoArticulo('A1', '2026-02-25')", "20" },
        { "SELECT GetUltimoCostoArticulo('A1', '2026-03-15')", "40" },
        { "SELECT GetUltimoCostoArticulo('A1', '2025-12-31')", "10" },
        { "SELECT GetUltimoCostoArticulo('A1', '2026-05-01')", "40" },
        { "SELECT GetUltimoCostoArticulo('', '2026-05-01')", "0" },
        { "SELECT GetUltimoCostoArticulo('ZZ', '2026-05-01')", "0" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;
}

TEST_F(RutinasTest, InsertStockKeepsTheJournalAndTheBalances)
{
    createStockTables();
    exec("INSERT INTO Articulos (Id_Articulo, Codigo, Descripcion, ManejaStock) VALUES "
         "(1, 'A1', 'Uno', TRUE), (2, 'A2', 'Dos', TRUE)");

    EXPECT_EQ(text("SELECT GetStockGral(7, 1)"), "NULL"); // no balance row yet

    // The arguments begin with article, entity, deposit and dispatch and end with voucher and
    // signed quantity. The calls vary one part of the key at a time, so any mixing of balances
    // between deposits, dispatches or entities changes the figures below.
    exec("CALL InsertStock(1, 7, 1, 0, 0, 0, 100, 10)");
    exec("CALL InsertStock(1, 7, 1, 0, 0, 0, 101, -2.5)");
    exec("CALL InsertStock(1, 7, 2, 0, 0, 0, 102, 4)");
    exec("CALL InsertStock(1, 7, 1, 5, 0, 0, 103, 1)"); // another dispatch: another key
    exec("CALL InsertStock(1, 8, 1, 0, 0, 0, 104, 50)"); // another entity
    // NULL key parts are stored as 0, so this movement joins the key of the first two calls and
    // does not open one of its own. The missing voucher becomes 0 as well, and the function form
    // returns 1 on success.
    EXPECT_EQ(text("SELECT InsertStockFunc(1, 7, 1, NULL, NULL, NULL, NULL, 0.333333333)"), "1");

    // The journal: each row carries the balance of its key before and after; one active per key.
    QSqlQuery q(db());
    // Keeps the DECIMAL values as exact text. Qt's default turns them into doubles, which would
    // lose the trailing zeros the expected lines contain.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(q.exec("SELECT Id_Deposito, Id_Despacho, Id_Comp, CodArt, StkAnt, StkComp, Stock, "
                       "Activo FROM Stock WHERE Id_Entidad = 7 ORDER BY Id_Stock"));
    // The chain of deposit 1 without dispatch runs 0 + 10 = 10, 10 - 2.5 = 7.5 and 7.5 +
    // 0.333333333 = 7.833333333. Each StkAnt repeats the Stock of the row before in the same key,
    // and only the newest row of a key has Activo 1.
    const QStringList esperadas = {
        "1|0|100|A1|0.000000000|10.000000000|10.000000000|0",
        "1|0|101|A1|10.000000000|-2.500000000|7.500000000|0",
        "2|0|102|A1|0.000000000|4.000000000|4.000000000|1",
        "1|5|103|A1|0.000000000|1.000000000|1.000000000|1",
        "1|0|0|A1|7.500000000|0.333333333|7.833333333|1",
    };
    QStringList filas;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 8; ++i)
            f << q.value(i).toString();
        filas << f.join('|');
    }
    EXPECT_EQ(filas, esperadas);

    // The trigger keeps one balance row per key with the newest journal value.
    EXPECT_EQ(text("SELECT COUNT(*) FROM StockInx WHERE Id_Entidad = 7"), "3");
    // The general stock adds up the keys of the article within the entity: 7.833333333 + 1 + 4.
    // The deposit figure covers its dispatches, 7.833333333 + 1. Without a balance row the answer
    // is NULL, which differs from a stock of 0. Voucher 102 is one of the movements above, 999 is
    // not.
    const TextCase cases[] = {
        { "SELECT GetStockGral(7, 1)", "12.833333333" },
        { "SELECT GetStockDeposito(7, 1, 1)", "8.833333333" },
        { "SELECT GetStockDeposito(7, 1, 2)", "4.000000000" },
        { "SELECT GetStockDeposito(7, 1, 3)", "NULL" },
        { "SELECT GetStockGral(8, 1)", "50.000000000" },
        { "SELECT GetStockGral(7, 2)", "NULL" },
        { "SELECT _ChkCompIsInCCEmpre(102)", "1" },
        { "SELECT _ChkCompIsInCCEmpre(999)", "0" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;

    // A deactivated balance row no longer counts, and the next movement starts a new one.
    exec("UPDATE StockInx SET Estado = 22 WHERE Id_Entidad = 7 AND Id_Deposito = 2");
    EXPECT_EQ(text("SELECT GetStockDeposito(7, 1, 2)"), "NULL");
    // Retiring the balance row does not reset the stock. The new balance is 4 - 1 = 3, so the
    // movement went on from the key's active journal row and did not start from zero.
    exec("CALL InsertStock(1, 7, 2, 0, 0, 0, 0, -1)");
    EXPECT_EQ(text("SELECT GetStockDeposito(7, 1, 2)"), "3.000000000");

    // A movement without quantity is refused and leaves nothing behind.
    EXPECT_FALSE(lastError("CALL InsertStock(2, 7, 1, 0, 0, 0, 0, NULL)").isEmpty());
    EXPECT_EQ(text("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = 2"), "0");
    // Movements of an article use a named server lock made from the database name and the article
    // id. Such a lock is not released by a rollback, so the refused call has to release it itself;
    // IS_USED_LOCK is NULL when nobody holds it. Otherwise other sessions would wait for article
    // 2.
    EXPECT_EQ(text("SELECT IS_USED_LOCK(CONCAT('stk.', LEFT(DATABASE(), 39), '.2')) IS NULL"), "1");
}

// A key left with two active journal rows (written by hand): a movement takes its balance from
// the newest, retires only that one, and a failed movement retires nothing.
TEST_F(RutinasTest, AMovementRetiresTheNewestActiveRowOfItsKey)
{
    createStockTables();
    exec("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES (1, 'A1')");
    // The ids are 1 to 3. Rows 1 and 2 share a key and are both active, a state the calls
    // themselves do not produce; row 3 in deposit 2 is there to show that other keys are left
    // alone.
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, StkAnt, StkComp, Stock, Activo) "
         "VALUES (7, 1, 1, 0, 3, 3, TRUE), (7, 1, 1, 0, 5, 5, TRUE), (7, 1, 2, 0, 9, 9, TRUE)");
    exec("CALL InsertStock(1, 7, 1, 0, 0, 0, 100, -1.5)");
    // Row 2 is the newest of the key: its 5 becomes the starting balance, 5 - 1.5 = 3.5, and only
    // it is switched off. Row 1 stays active. Adding 0e0 turns the decimals into floating point,
    // which drops the trailing zeros from the text.
    EXPECT_EQ(
        text("SELECT GROUP_CONCAT(CONCAT(Id_Deposito, ':', StkAnt + 0e0, '>', Stock + 0e0, ':', "
             "Activo) ORDER BY Id_Stock) FROM Stock"),
        "1:0>3:1,1:0>5:0,2:0>9:1,1:5>3.5:1");

    // An article that does not exist: refused, the active rows as they were.
    EXPECT_FALSE(lastError("CALL InsertStock(2, 7, 1, 0, 0, 0, 101, 1)").isEmpty());
    // Rows 1, 3 and 4 are the three active ones left by the first movement; the refused call
    // changes none of them.
    EXPECT_EQ(text("SELECT COUNT(*) FROM Stock WHERE Activo"), "3");
}

// A lone movement outside any transaction makes its own; inside the caller's it is part of it.
// Both ways leave the same journal and balance rows and the same refusal, whatever the key's
// balance row, journal row, article or arguments look like.
TEST_F(RutinasTest, ALoneMovementStoresTheSameRowsInItsOwnTransactionAsInTheCallers)
{
    struct Caso
    {
        const char *titulo;
        const char *preparar; // on top of two movements of article 1 in deposit 1 of entity 7
        const char *llamada;
    };
    // The cases are grouped by what the short path could get wrong: odd arguments, a changed or
    // missing article, and a balance row that no longer fits the journal. The list is also used by
    // position after the loop, so a new case belongs at the end.
    const Caso casos[] = {
        { "usual", "", "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, -2.5)" },
        { "voucher NULL", "", "CALL InsertStock(1, 7, 1, 0, 0, 0, NULL, 0.000000001)" },
        { "new key", "", "CALL InsertStock(1, 7, 2, 0, 0, 0, 50, 4)" },
        { "NULL key parts", "", "CALL InsertStock(1, 7, 1, NULL, NULL, NULL, 50, 1)" },
        { "NULL entity", "", "CALL InsertStock(1, NULL, 1, 0, 0, 0, 50, 1)" },
        { "no quantity", "", "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, NULL)" },
        { "balance overflows", "", "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, 99999999999)" },
        { "code changed", "UPDATE Articulos SET Codigo = 'N1' WHERE Id_Articulo = 1",
            "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, 1)" },
        { "article without code", "UPDATE Articulos SET Codigo = NULL WHERE Id_Articulo = 1",
            "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, 1)" },
        { "article removed", "DELETE FROM Articulos WHERE Id_Articulo = 1",
            "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, 1)" },
        { "balance row names no journal row", "UPDATE StockInx SET Id_Stock = 0",
            "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, 1)" },
        { "named journal row retired by hand", "UPDATE Stock SET Activo = FALSE WHERE Id_Stock = 2",
            "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, 1)" },
        { "balance row given up", "UPDATE StockInx SET Estado = 22",
            "CALL InsertStock(1, 7, 1, 0, 0, 0, 50, 1)" },
    };
    createStockTables();
    struct Resultado
    {
        QString error, diario, saldos;
    };
    // Puts the tables into the same state, makes one call and returns the error and the contents
    // of both tables as text. The two modes can then be compared field by field.
    const auto correr = [&](const Caso &c, bool enTransaccion) {
        exec("DELETE FROM Articulos");
        // TRUNCATE also restarts the automatic ids, so the two journal rows below are 1 and 2 in
        // each run. The prepared statements name row 2 directly, and the expected texts contain
        // the ids.
        exec("TRUNCATE TABLE Stock");
        exec("TRUNCATE TABLE StockInx");
        exec("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES (1, 'A1')");
        exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, CodArt, StkAnt, "
             "StkComp, Stock, Activo) VALUES (7, 1, 1, 10, 'A1', 0, 5, 5, FALSE)");
        // This second insert is the active row with balance 7. The insert trigger carries it into
        // StockInx, so the balance row exists without being written here.
        exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Comp, CodArt, StkAnt, "
             "StkComp, Stock, Activo) VALUES (7, 1, 1, 11, 'A1', 5, 2, 7, TRUE)");
        if (*c.preparar)
            exec(c.preparar);
        Resultado r;
        if (enTransaccion) {
            // In this mode the caller owns the transaction and ends it itself: commit after
            // success, rollback after a refusal. In the other branch the same clean-up is left to
            // the routine.
            exec("START TRANSACTION");
            r.error = lastError(c.llamada);
            exec(r.error.isEmpty() ? "COMMIT" : "ROLLBACK");
        } else {
            r.error = lastError(c.llamada);
        }
        // Checked in both modes: a routine that opened its own transaction must also have closed
        // it, after an error too, or later statements of the session would silently belong to it.
        EXPECT_EQ(text("SELECT @@in_transaction"), "0") << c.titulo;
        // CONCAT_WS leaves out NULL values, which would shift the columns unnoticed. The article
        // code can be NULL here, so it is replaced by '-'.
        r.diario = text("SELECT GROUP_CONCAT(CONCAT_WS('|', Id_Stock, Id_Entidad, Id_Articulo, "
                        "Id_Deposito, Id_Comp, Id_Despacho, Id_Lote, Id_Serie, IFNULL(CodArt, "
                        "'-'), StkAnt, StkComp, Stock, Activo) ORDER BY Id_Stock SEPARATOR ' / ') "
                        "FROM Stock");
        r.saldos = text("SELECT GROUP_CONCAT(CONCAT_WS('|', Id_Articulo, Id_Entidad, "
                        "Id_Deposito, Id_Despacho, Id_Lote, Id_Serie, Stock, Estado, Id_Stock) "
                        "ORDER BY Id_Articulo, Id_Entidad, Id_Deposito, Estado, Id_Stock "
                        "SEPARATOR ' / ') FROM StockInx");
        return r;
    };
    for (const Caso &c : casos) {
        const Resultado propia = correr(c, false);
        const Resultado ajena = correr(c, true);
        // Not only whether the call fails but the error text itself must match. Two runs that both
        // go wrong in the same way would pass here, so the fixed texts after the loop are needed
        // as well.
        EXPECT_EQ(propia.error, ajena.error) << c.titulo;
        EXPECT_EQ(propia.diario, ajena.diario) << c.titulo;
        EXPECT_EQ(propia.saldos, ajena.saldos) << c.titulo;
    }
    // The usual path really moved the stock, and a refusal left the rows as they were.
    const Resultado usual = correr(casos[0], false);
    EXPECT_TRUE(usual.error.isEmpty());
    // The movement of -2.5 starts at 7 and leaves 4.5; row 2 is switched off and row 3 is the
    // active one. The balance row carries the same 4.5 and names journal row 3.
    EXPECT_EQ(usual.diario,
        "1|7|1|1|10|0|0|0|A1|0.000000000|5.000000000|5.000000000|0 / "
        "2|7|1|1|11|0|0|0|A1|5.000000000|2.000000000|7.000000000|0 / "
        "3|7|1|1|50|0|0|0|A1|7.000000000|-2.500000000|4.500000000|1");
    EXPECT_EQ(usual.saldos, "1|7|1|0|0|0|4.500000000|20|3");
    // Position 9 is the "article removed" case. Its journal must be exactly the starting one, with
    // row 2 still active.
    const Resultado sinArticulo = correr(casos[9], false);
    EXPECT_FALSE(sinArticulo.error.isEmpty());
    EXPECT_EQ(sinArticulo.diario,
        "1|7|1|1|10|0|0|0|A1|0.000000000|5.000000000|5.000000000|0 / "
        "2|7|1|1|11|0|0|0|A1|5.000000000|2.000000000|7.000000000|1");
}

// A movement refused inside the balance row's trigger (its new balance does not fit) leaves
// nothing, and the journal's trigger keeps the balance of the next direct insert of the session.
TEST_F(RutinasTest, AMovementRefusedInTheBalanceTriggerLeavesDirectInsertsCounted)
{
    createStockTables();
    exec("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES (1, 'A1')");
    exec("CALL InsertStock(1, 7, 1, 0, 0, 0, 10, 5)");
    exec("CALL InsertStock(1, 7, 1, 0, 0, 0, 11, 2)");
    // The session variable has to be NULL between movements. A value left behind would still be
    // there for the next insert of this session, which the last step of the test checks.
    EXPECT_EQ(text("SELECT @cvtStkInxMov IS NULL"), "1");
    // The quantity fits DECIMAL(20,9), which has room for eleven digits before the point, but 7 +
    // 99999999999 needs twelve. So the movement is accepted as input and fails only when the new
    // balance is stored. The second call takes the movement as a list and must be refused in the
    // same way.
    for (const char *llamada : { "CALL InsertStock(1, 7, 1, 0, 0, 0, 12, 99999999999)",
             "CALL InsertStockComprobante(7, 12, '1,1,0,0,99999999999')" }) {
        EXPECT_FALSE(lastError(llamada).isEmpty()) << llamada;
        EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Id_Comp, ':', Stock + 0e0, ':', Activo) ORDER "
                       "BY Id_Stock) FROM Stock"),
            "10:5:0,11:7:1")
            << llamada;
        EXPECT_EQ(text("SELECT CONCAT(Stock + 0e0, ':', Id_Stock) FROM StockInx"), "7:2")
            << llamada;
    }
    // Written without the routine, so the insert trigger alone has to bring the balance row to 8.
    // The expected id 3 also shows that the two refused calls used up no journal id, since InnoDB
    // does not give one back on rollback.
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, StkAnt, StkComp, Stock, Activo) "
         "VALUES (7, 1, 1, 7, 1, 8, TRUE)");
    EXPECT_EQ(text("SELECT CONCAT(Stock + 0e0, ':', Id_Stock) FROM StockInx"), "8:3");
}

TEST_F(RutinasTest, StockTriggerCopiesDirectInserts)
{
    createStockTables();
    // Only Stock is given: the trigger copies the value as it is and adds nothing up, so 3
    // followed by 8 in the same key leaves 8. The third insert differs in Id_Serie and gets a
    // balance row of its own. No article is created, so the trigger works without one.
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Lote, Stock) "
         "VALUES (1, 5, 1, 9, 3)");
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Lote, Stock) "
         "VALUES (1, 5, 1, 9, 8)");
    exec("INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, Id_Lote, Id_Serie, Stock) "
         "VALUES (1, 5, 1, 9, 4, 1)");
    EXPECT_EQ(text("SELECT GROUP_CONCAT(CONCAT(Id_Lote, ':', Id_Serie, '=', CAST(Stock AS SIGNED)) "
                   "ORDER BY Id_Serie) FROM StockInx WHERE Estado = 20"),
        "9:0=8,9:4=1");
}

TEST_F(RutinasTest, ConcurrentStockMovementsAddUp)
{
    createStockTables();
    exec("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES (1, 'A1')");

    constexpr int kHilos = 4;
    constexpr int kMovimientos = 25;
    // The threads count their failures here and the main thread checks the sum after joining them,
    // so the result is judged in one place.
    std::atomic<int> fallas { 0 };
    std::vector<std::thread> hilos;
    for (int h = 0; h < kHilos; ++h) {
        hilos.emplace_back([this, h, &fallas] {
            // A Qt database connection may only be used in the thread that created it, so each
            // thread opens its own under a unique name and does not touch db().
            const QString nombre = databaseName() + QStringLiteral("_hilo%1").arg(h);
            {
                // The inner block ends the life of the connection and its query before
                // removeDatabase() is called; Qt requires that no object still uses a connection
                // when it is removed.
                QSqlDatabase d = testsupport::openServerConnection(nombre, databaseName());
                if (!d.isOpen()) {
                    // Without a connection none of the 25 movements takes place, so they count as
                    // failures and the test stops before it compares totals.
                    fallas += kMovimientos;
                    return;
                }
                QSqlQuery q(d);
                for (int i = 0; i < kMovimientos; ++i)
                    if (!q.exec(QStringLiteral("CALL InsertStock(1, 7, 1, 0, 0, 0, %1, 1)")
                                    .arg(h * 1000 + i)))
                        ++fallas;
                d.close();
            }
            QSqlDatabase::removeDatabase(nombre);
        });
    }
    for (std::thread &t : hilos)
        t.join();

    // The totals below only mean something if each of the 100 calls went through; a refused call
    // would lower them for another reason.
    ASSERT_EQ(fallas.load(), 0);
    const int total = kHilos * kMovimientos;
    EXPECT_EQ(text("SELECT COUNT(*) FROM Stock WHERE Activo"), "1");
    EXPECT_EQ(text("SELECT CAST(Stock AS SIGNED) FROM Stock WHERE Activo"), QString::number(total));
    EXPECT_EQ(text("SELECT CAST(GetStockGral(7, 1) AS SIGNED)"), QString::number(total));
    // Each movement started from the balance the previous one left.
    EXPECT_EQ(text("SELECT COUNT(*) FROM Stock AS S JOIN Stock AS P "
                   "ON P.Id_Stock = (SELECT MAX(Id_Stock) FROM Stock WHERE Id_Stock < S.Id_Stock) "
                   "WHERE S.StkAnt <> P.Stock"),
        "0");
}

TEST_F(RutinasTest, EntityIdsComeFromTheCuitAndNeverRepeat)
{
    createCompanyTables();
    exec("INSERT INTO Entidades (NroCUIT, RazonSocial) VALUES ('20-12345678-9', 'Primera')");
    const qlonglong id = value("SELECT Id_Entidad FROM Entidades").toLongLong();
    // The id is made of the eleven digits of the tax number without the dashes, followed by three
    // more digits. '20-12345678-9' therefore gives 20123456789000 to 20123456789999, room for a
    // thousand entities per number.
    EXPECT_GE(id, 20123456789000LL);
    EXPECT_LE(id, 20123456789999LL);

    // An id given by the caller is kept; the trigger only fills in a missing one.
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT) VALUES (55, '30111111118')");
    EXPECT_EQ(text("SELECT COUNT(*) FROM Entidades WHERE Id_Entidad = 55"), "1");

    // With every number but one taken, the new entity gets the free one.
    exec("CREATE TABLE Numeros (n INT)");
    // Three lists of the digits 0 to 9 are crossed to units, tens and hundreds, which gives the
    // numbers 0 to 999 once each.
    exec("INSERT INTO Numeros SELECT A.d + B.d * 10 + C.d * 100 FROM "
         "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 "
         "UNION SELECT 6 UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) A, "
         "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 "
         "UNION SELECT 6 UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) B, "
         "(SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 "
         "UNION SELECT 6 UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) C");
    // Takes 999 of the thousand ids and leaves only 417 free. A trigger that merely tried a few
    // random endings would hardly find it, and the insert that follows takes the last one.
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT) SELECT 30222222228000 + n, '30222222228' "
         "FROM Numeros WHERE n <> 417");
    exec("INSERT INTO Entidades (NroCUIT, RazonSocial) VALUES ('30222222228', 'Libre')");
    EXPECT_EQ(
        text("SELECT Id_Entidad FROM Entidades WHERE RazonSocial = 'Libre'"), "30222222228417");
    // None left: refused with a message, nothing inserted.
    EXPECT_FALSE(
        lastError("INSERT INTO Entidades (NroCUIT, RazonSocial) VALUES ('30222222228', 'Otra')")
            .isEmpty());
    EXPECT_EQ(text("SELECT COUNT(*) FROM Entidades WHERE RazonSocial = 'Otra'"), "0");
}

TEST_F(RutinasTest, CompanyTriggersKeepTheirCompanionRows)
{
    createCompanyTables();
    // Entity 3 has state 21, not 20. It must get no balance row for the new companies, which is
    // why only 1 and 2 are expected below.
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, Estado) VALUES (1, '1', 20), (2, '2', 20), "
         "(3, '3', 21)");
    // The two names lie on either side of the limit. At 38 characters the name is cut to 27 plus
    // three dots, 30 in total; at exactly 30 it is kept whole.
    const QString largo = QStringLiteral("Distribuidora Mayorista del Litoral SA"); // 38
    const QString treinta = QStringLiteral("Ferreteria Industrial Norte SA"); // 30
    exec(QStringLiteral("INSERT INTO Empresas (Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre) "
                        "VALUES (1, 1, 'C', 'C001', '%1'), (1, 1, 'P', 'P001', '%2'), "
                        "(1, 1, 'C', NULL, 'Sin codigo')")
             .arg(largo, treinta));

    EXPECT_EQ(text("SELECT COUNT(*) FROM EmpresasAux"), "3");
    EXPECT_EQ(text("SELECT CodEmp FROM EmpresasAux WHERE Id_Emp = 1"), "C001");
    // one balance row per active entity
    EXPECT_EQ(text("SELECT GROUP_CONCAT(Id_Entidad ORDER BY Id_Entidad) FROM CCEmpreInxSaldos "
                   "WHERE Id_Emp = 1"),
        "1,2");
    EXPECT_EQ(text("SELECT Nombre FROM EmpresasInx WHERE Id_Emp = 1"), largo.left(27) + "...");
    EXPECT_EQ(text("SELECT Nombre FROM EmpresasInx WHERE Id_Emp = 2"), treinta);
    // A company without a code still gets its EmpresasAux row, as the count of 3 shows, but no row
    // in EmpresasInx.
    EXPECT_EQ(text("SELECT COUNT(*) FROM EmpresasInx WHERE Id_Emp = 3"), "0");

    // Changes four copied columns at once, so a column the update trigger forgets keeps its old
    // value and shows in the joined text. The new name is cut by the same rule of 27 characters
    // plus dots.
    exec("UPDATE Empresas SET Clase = 'V', Codigo = 'V001', Estado = 22, "
         "Nombre = 'Otro nombre de la empresa que es largo' WHERE Id_Empresa = 2");
    EXPECT_EQ(text("SELECT CONCAT(Clase, '|', Codigo, '|', Estado, '|', Nombre) FROM EmpresasInx "
                   "WHERE Id_Emp = 2"),
        "V|V001|22|Otro nombre de la empresa q...");
}

TEST_F(RutinasTest, CurrentAccountBalanceFollowsItsMovements)
{
    createCompanyTables();
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT) VALUES (1, '1')");
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Clase, Codigo, Nombre) "
         "VALUES (10, 1, 'C', 'C010', 'Cliente')");
    // Three movements on one account: 100.10 - 30.05 + 7 = 77.05. The balance row was created
    // together with the company, and the insert trigger brings it up to date.
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Divisa, Importe) VALUES "
         "(1, 10, '2026-01-05', 'P', 100.10), (1, 10, '2026-02-05', 'P', -30.05), "
         "(1, 10, '2026-03-05', 'P', 7)");
    EXPECT_EQ(text("SELECT CONCAT(Clase, '|', Divisa, '|', Saldo, '|', Estado) "
                   "FROM CCEmpreInxSaldos WHERE Id_Emp = 10 AND Id_Entidad = 1"),
        "C|P|77.050000000|20");

    // Annulling a movement refreshes the balance at once; the balance row is the account's and
    // keeps its state. A changed amount moves the balance by the difference.
    exec("UPDATE CCEmpre SET Estado = 3 WHERE Importe = 7");
    EXPECT_EQ(text("SELECT CONCAT(Saldo, '|', Estado) FROM CCEmpreInxSaldos WHERE Id_Emp = 10 AND "
                   "Id_Entidad = 1"),
        "70.050000000|20");
    // The amount falls by 50, and so does the balance: 70.05 becomes 20.05. The update after the
    // check puts the amount back, because the sums below count on 100.10.
    exec("UPDATE CCEmpre SET Importe = 50.10 WHERE Importe = 100.10");
    EXPECT_EQ(text("SELECT Saldo FROM CCEmpreInxSaldos WHERE Id_Emp = 10 AND Id_Entidad = 1"),
        "20.050000000");
    exec("UPDATE CCEmpre SET Importe = 100.10 WHERE Importe = 50.10");

    // "Anterior" and "posterior" leave out the given day, while the range includes both ends: up
    // to February 5 there is only the 100.10, after January 5 only the -30.05, and between the two
    // dates both. The annulled 7 counts nowhere. An account without movements adds up to 0, not
    // NULL.
    const TextCase cases[] = {
        { "SELECT SumaSaldoTotalCCEmpre(1, 10)", "70.050000000" },
        { "SELECT SumaSaldoAnteriorCCEmpre(1, 10, '2026-02-05')", "100.100000000" },
        { "SELECT SumaSaldoPosteriorCCEmpre(1, 10, '2026-01-05')", "-30.050000000" },
        { "SELECT SumaSaldoEntreFechasCCEmpre(1, 10, '2026-01-05', '2026-02-05')", "70.050000000" },
        { "SELECT SumaSaldoTotalCCEmpre(1, 99)", "0.000000000" },
        { "SELECT GetIdClaseEmpresa(10)", "C" },
        { "SELECT GetTipoClaseEmpresa('C010')", "C" },
        { "SELECT GetNombreEmpresa('C010')", "Cliente" },
        { "SELECT GetCodEmpresa('Cliente')", "C010" },
        { "SELECT GetIdEmpresa('C010')", "10" },
        { "SELECT GetCodEmpresaXId(10)", "C010" },
        { "SELECT GetNombreEmpresaXId(11)", "NULL" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(c.sql), QString::fromUtf8(c.esperado)) << c.sql;

    // A company of an entity created after it has no balance row: the first movement makes it.
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT) VALUES (2, '2')");
    // The class C in the new balance row cannot come from this insert, which does not name it; it
    // is taken from the company. The account of entity 1 remains a row of its own.
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Importe) "
         "VALUES (2, 10, '2026-04-01', 12.5)");
    EXPECT_EQ(text("SELECT CONCAT(Clase, '|', Saldo) FROM CCEmpreInxSaldos "
                   "WHERE Id_Emp = 10 AND Id_Entidad = 2"),
        "C|12.500000000");
    EXPECT_EQ(text("SELECT COUNT(*) FROM CCEmpreInxSaldos WHERE Id_Emp = 10"), "2");
}

namespace {

// The whole company database (system and data scripts), so that the look-ups meet the real
// columns of the data tables and the definitions that the data scripts create last.
class RutinasBaseCompletaTest : public testsupport::CompanyDatabaseTest
{
protected:
    QString text(const QString &sql) { return testsupport::firstText(db(), sql, true); }
};

} // namespace

TEST_F(RutinasBaseCompletaTest, LookupsReadTheCompanyTables)
{
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, Estado) VALUES (1, '20123456789', 20)");
    exec("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria) "
         "VALUES (4, 1, 'Mayoristas')");
    exec("INSERT INTO Zonas (Id_Zona, Id_Entidad, Codigo, Descripcion) VALUES (3, 1, 'Z3', "
         "'Norte')");
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "Telefono, Divisa, CuentaBancaria, Id_Vendedor, CUIT, Id_Categoria) VALUES "
         "(10, 1, 1, 'C010', 'Cliente', 'C', '4444-5555', 'D', 'CBU 1', 7, '30111111118', 4), "
         "(11, 1, 1, 'B001', 'Banco Propio', 'B', NULL, 'P', NULL, NULL, NULL, NULL)");
    // An UPDATE is enough, because inserting the company has already created its EmpresasAux row
    // through the trigger.
    exec("UPDATE EmpresasAux SET CuentaContable = '1.1.3.01' WHERE Id_Emp = 10");
    // The second company has its zone only at state 22, so it must count as having none.
    exec(
        "INSERT INTO Empresas_Zonas (Id_Empresa, Id_Zona, Estado) VALUES (10, 3, 20), (11, 3, 22)");
    exec("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca) VALUES (2, 1, 'Acme')");
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Id_Marca, Rubro) "
         "VALUES (1, 1, 'A1', 'Producto', 2, 12), (2, 1, 'A2', 'Insumo', NULL, 0)");
    // Category 12 is already there from the data scripts, so it is renamed and not inserted. The
    // accented name also checks that text keeps its characters on the way to the server and back.
    exec("UPDATE Articulos_Rubros SET Nombre = 'Ferretería' WHERE CodRubro = 12");
    // The second relation is deleted, so article 2 has no components although a row with a
    // quantity exists.
    exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
         "VALUES (1, 1, 2, 3.5, 20), (1, 2, 1, 9, 22)");
    // Cheques 1, 2 and 3 are in hand: 100 + 50 + 30 = 180. Number 4 is no longer in hand and
    // number 5 is annulled. The one at state 44 is the rejected total of 30 but still counts as in
    // hand. Due today are 1 and 3, together 130; number 2 was due 40 days ago.
    exec("INSERT INTO Cheques (Id_Entidad, NroInterno, Id_BancoPropio, EnCartera, FechaRecibido, "
         "FechaDeposito, Importe, Estado) VALUES "
         "(1, '00000001', 11, TRUE, '2026-01-02', CURDATE(), 100, 20), "
         "(1, '00000002', 11, TRUE, '2026-01-03', CURDATE() - INTERVAL 40 DAY, 50, 20), "
         "(1, '00000003', 11, TRUE, '2026-01-04', CURDATE(), 30, 44), "
         "(1, '00000004', 11, FALSE, '2026-01-05', CURDATE(), 70, 20), "
         "(1, '00000005', 11, TRUE, '2026-01-06', CURDATE(), 90, 3)");
    exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('E', 'EUROS', 'EUR', "
         "1100.5)");
    exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Moneda, MonedaExtranjeraCaja) "
         "VALUES (1, 1, 'P', 'D')");
    exec("CALL InicTasasIVA(1)");
    exec("INSERT INTO LibroIvaCodCompsCustom (Id_Entidad, TipoSistema, CodCustom) VALUES (1, 12, "
         "'FCA')");
    exec("INSERT INTO LibroIvaCodCondIVACustom (Id_Entidad, CodCondIVASistema, CodCondIVACustom) "
         "VALUES (1, 2, 'RI')");
    exec("INSERT INTO LibroIvaTipoDocCustom (Id_Entidad, CodTDocSistema, CodTDocCustom) "
         "VALUES (1, 80, 'CUIT')");
    exec("INSERT INTO Usuarios (Id_Usuario, Usuario) VALUES (5, 'maria')");
    exec("INSERT INTO MediosCobrosElectronicosEntidades (Id_McElectEntidad, EntidadMPE) "
         "VALUES (40, 'Cobranzas SA')");
    exec("INSERT INTO MediosCobrosElectLotesComprobantes (Id_Comprobante, Estado) "
         "VALUES (501, 20), (502, 3)");
    exec("INSERT INTO AbonosEmpresas (Id_Abono, Id_Empresa, Estado) VALUES (6, 10, 20), (7, 10, "
         "22)");
    exec("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, BaseImp, ImporteIVA, "
         "Estado) VALUES (900, 5, 100, 21, 20), (900, 4, 50, 5.25, 22)");
    // Only the first row counts for the perception: the second has another Id_TipoAnticipoTributo,
    // so the result is 3.5 and not 11.5. The non-taxed items add up to 4 + 6 = 10, as the 100 is
    // deleted. The first row alone names certificate 950, through which the province is found.
    exec("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, Id_TipoAnticipoTributo, "
         "Id_CompCertificado, Id_Tributo, Id_Provincia, EsCptoNoGravado, Importe, Estado) VALUES "
         "(900, 1, 950, 2, 1, FALSE, 3.5, 20), (900, 2, NULL, 2, 1, FALSE, 8, 20), "
         "(900, 1, NULL, 9, 0, TRUE, 4, 20), (900, 1, NULL, 9, 0, TRUE, 6, 20), "
         "(900, 1, NULL, 9, 0, TRUE, 100, 22)");

    // The expected texts rest on the rows inserted above, most of them with one row that matches
    // and one that differs only in state, type or key. GetDescripcionCondPago reads a row that the
    // data scripts bring along.
    const TextCase cases[] = {
        { "SELECT GetTelefonoEmpresa(10)", "4444-5555" },
        { "SELECT GetDivisaEmpresa(10)", "D" },
        { "SELECT GetCtaBancoEmpresa(10)", "CBU 1" },
        { "SELECT GetIdVendedorEmpresa(10)", "7" },
        { "SELECT GetNroDocEmpresa(10)", "30111111118" },
        { "SELECT GetIdCategoriaEmpresa(10)", "4" },
        { "SELECT GetCategoriaEmpresa(4)", "Mayoristas" },
        { "SELECT GetCtaContableEmpresa(10)", "1.1.3.01" },
        { "SELECT EmpresaEsDeZona(10, 3)", "1" },
        { "SELECT EmpresaEsDeZona(11, 3)", "0" },
        { "SELECT EmpresaTieneZona(11)", "0" },
        { "SELECT GetDescripcionZona(3)", "Norte" },
        { "SELECT ExisteRelacionEmpresaAbono(6, 10)", "1" },
        { "SELECT ExisteRelacionEmpresaAbono(7, 10)", "0" },
        { "SELECT GetMarcaArticulo(1)", "Acme" },
        { "SELECT GetIdMarcaArticulo(1)", "2" },
        { "SELECT GetMarcaArticulo(2)", "NULL" },
        { "SELECT GetRubroArticulo(1)", "12" },
        { "SELECT GetNombreRubroArticulo(12)", "Ferretería" },
        { "SELECT GetCodArticulo(2)", "A2" },
        { "SELECT GetDescripcionArticulo(2)", "Insumo" },
        { "SELECT GetCantidadInsumo(1, 2)", "3.500000000" },
        { "SELECT GetCantidadInsumo(2, 1)", "NULL" },
        { "SELECT ArticuloPoseeInsumos(1)", "1" },
        { "SELECT ArticuloPoseeInsumos(2)", "0" },
        { "SELECT GetIdBcoPropioCheque(1)", "11" },
        { "SELECT GetFechaRecibidoCheque('00000002')", "2026-01-03" },
        { "SELECT GetChequesEnCarteraTot(1)", "180.000000000" },
        { "SELECT GetChequesRechazadosTot(1)", "30.000000000" },
        { "SELECT GetChequesEnCarteraCant()", "3" },
        { "SELECT GetChequesADepositarHoyTot()", "130.000000000" },
        { "SELECT GetChequesADepositarHoyCant()", "2" },
        { "SELECT GetNombreDivisa('E')", "EUROS" },
        { "SELECT GetNombreAbrDivisa('E')", "EUR" },
        { "SELECT GetValorDivisa('E')", "1100.5" },
        { "SELECT GetMonedaDefSucursal(1)", "P" },
        { "SELECT GetMonedaExtranjeraSucursal(1)", "D" },
        { "SELECT GetLibroIvaCodCompsCustom(1, 12)", "FCA" },
        { "SELECT GetLibroIvaCodCompsCustom(2, 12)", "NULL" },
        { "SELECT GetLibroIvaCodCondIVACustom(1, 2)", "RI" },
        { "SELECT GetLibroIvaTipoDocCustom(1, 80)", "CUIT" },
        { "SELECT GetDescripcionCondPago(1)", "Contado" },
        { "SELECT GetUsuario(5)", "maria" },
        { "SELECT GetEntidadMedioCobroElectronico(40)", "Cobranzas SA" },
        // the data script's definition is in force: annulled lot rows do not count
        { "SELECT ExisteCompEnMediosCobrosElectLotesComprobantes(501)", "1" },
        { "SELECT ExisteCompEnMediosCobrosElectLotesComprobantes(502)", "0" },
        { "SELECT GetBaseImpTasaIVAComprobante(5, 900)", "100.000000000" },
        { "SELECT GetImporteTasaIVAComprobante(5, 900)", "21.000000000" },
        { "SELECT GetImporteTasaIVAComprobante(4, 900)", "NULL" },
        { "SELECT GetImportePercComprobante(2, 1, 900)", "3.500000000" },
        { "SELECT GetTotalConceptosNoGravadosComprobante(900)", "10.000000000" },
        { "SELECT GetTotalConceptosNoGravadosComprobante(901)", "0.000000000" },
        { "SELECT GetIdProvinciaFromOtrosTributos(950)", "1" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;
}

// The final numbering of a voucher already inserted without its number: the number goes into the
// header and every row that repeats it; a current-account movement and a sale-on-account cash row
// written without text take the voucher's, a text of their own stays; the company's last
// operation and its articles' only move forward; a series with a numerator row missing writes
// nothing.
TEST_F(RutinasBaseCompletaTest, TheFinalNumberingCopiesTheNumberIntoTheVoucherRows)
{
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, Estado) VALUES (1, '20123456789', 20)");
    // The two dates lie before and after the operation date of 2026-06-01. The first must move up
    // to it, the second must stay in 2027.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "FechaUltimaOper) VALUES (10, 1, 1, 'C010', 'Cliente', 'C', '2026-01-01'), "
         "(11, 1, 1, 'C011', 'Otro', 'C', '2027-01-01')");
    exec("CALL InicNumeradoresComprobantes(3)");
    // Neither voucher has a number yet. Voucher 101 also has an empty point of sale, which later
    // appears as 0000 in the text of its cash row.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
         "TipoComprobante, NroPtoVta, Id_Empresa, NombreEmpresa, Concepto, Estado) VALUES "
         "(100, 1, 1, 3, 12, '0003', 10, 'Cliente', NULL, 20), "
         "(101, 1, 1, 3, 12, '', 11, 'Otro', 'Propio', 20)");
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Id_Comprobante, Fecha, Concepto, Importe) "
         "VALUES (1, 10, 100, '2026-06-01', 'FactA 0003-00000000', 10), "
         "(1, 11, 101, '2026-06-01', 'Dado', 20)");
    exec("INSERT INTO Caja (Id_Entidad, Id_Comprobante, Rubro) VALUES (1, 100, 'C')");
    // NULL and an empty text both count as not given and are filled in; the row with a text of its
    // own gets only the number.
    exec("INSERT INTO CajaDet (Id_Entidad, Id_Comprobante, Rubro, CONCEPTO) VALUES "
         "(1, 100, 'C', NULL), (1, 100, 'F', 'Texto dado'), (1, 101, 'C', '')");
    // Calls the routine for type 12 at point 3 and reads the result from the first column: 0 when
    // the number was given, 1 when it was refused. The date goes into the SQL as it stands, so the
    // caller has to include the quotes.
    const auto numerar = [&](int id, const char *empresa) {
        return text(QStringLiteral("CALL NumerarComprobanteAlFinal(%1, 1, 1, 3, 12, 12, NULL, "
                                   "NULL, TRUE, NULL, NULL, NULL, NULL, %2, NULL, 20, FALSE)")
                        .arg(id)
                        .arg(QString::fromLatin1(empresa)));
    };

    EXPECT_EQ(numerar(100, "'2026-06-01'"), "0");
    EXPECT_EQ(numerar(101, "'2026-06-01'"), "0");
    const QString nombre = text("SELECT GetNombreComprobante(12)");
    // The vouchers take numbers 1 and 2 in the order of the calls, and the counter is left at 3.
    // The account text that was written with 00000000 now carries the real number, while "Dado" is
    // unchanged.
    const TextCase cases[] = {
        { "SELECT GROUP_CONCAT(NroComprobante ORDER BY Id_Comprobante) FROM Facturas", "1,2" },
        { "SELECT GROUP_CONCAT(CONCAT(NroComprobante, '|', Concepto) ORDER BY Id_Comprobante) "
          "FROM CCEmpre",
            "1|FactA 0003-00000001,2|Dado" },
        { "SELECT NroCompOri FROM Caja", "1" },
        { "SELECT GROUP_CONCAT(CONCAT(NroCompOri, '|', IFNULL(CONCEPTO, 'nulo')) ORDER BY "
          "Id_CajaDet SEPARATOR '/') FROM CajaDet WHERE Rubro = 'F'",
            "1|Texto dado" },
        { "SELECT GROUP_CONCAT(FechaUltimaOper ORDER BY Id_Empresa) FROM Empresas",
            "2026-06-01,2027-01-01" },
        { "SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND Tipo = 12", "3" },
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;
    EXPECT_EQ(text("SELECT CONCEPTO FROM CajaDet WHERE Id_Comprobante = 100 AND Rubro = 'C'"),
        nombre + QStringLiteral(" 0003-00000001 Cliente"));
    EXPECT_EQ(text("SELECT CONCAT(NroCompOri, '|', CONCEPTO) FROM CajaDet WHERE Id_Comprobante = "
                   "101"),
        QStringLiteral("2|") + nombre + QStringLiteral(" 0000-00000002 Otro"));

    // A series numbers when each of its types has its row; a type named twice is counted once
    // (so the rows never add up), and a missing row refuses the number.
    const TextCase series[]
        = { { "12, 13, NULL", "0" }, { "12, 13, 12", "1" }, { "12, 12, 13", "1" } };
    for (const TextCase &c : series)
        EXPECT_EQ(text(QStringLiteral("CALL NumerarComprobanteAlFinal(100, 1, 1, 3, 12, %1, FALSE, "
                                      "NULL, NULL, NULL, NULL, NULL, NULL, 20, FALSE)")
                           .arg(QString::fromLatin1(c.sql))),
            QString::fromLatin1(c.esperado))
            << c.sql;
    exec("DELETE FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND Tipo = 13");
    EXPECT_EQ(text("CALL NumerarComprobanteAlFinal(100, 1, 1, 3, 12, 12, 13, NULL, FALSE, NULL, "
                   "NULL, NULL, NULL, NULL, NULL, 20, FALSE)"),
        "1");
    // The counter was moved only by the one accepted series. The refusals, including the one for
    // the deleted row of type 13, took no number, so no gap appears.
    EXPECT_EQ(text("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND "
                   "Tipo = 12"),
        "4");

    // The articles of a sale move their last operation forward, never back nor from none; again
    // on the same day nothing changes.
    exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, "
         "FechaUltimaOperacion) VALUES (1, 1, 'A1', 'Uno', '2026-05-01'), "
         "(2, 1, 'A2', 'Dos', '2026-07-01'), (3, 1, 'A3', 'Tres', NULL)");
    // The second round finds the dates already in place. It must succeed all the same, so an
    // update that changes no row may not be taken for a failure.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(text("CALL NumerarComprobanteAlFinal(100, 1, 1, 3, 12, 12, NULL, NULL, FALSE, "
                       "NULL, '1,2,3', '2026-06-01', NULL, NULL, NULL, 20, FALSE)"),
            "0");
        EXPECT_EQ(text("SELECT GROUP_CONCAT(IFNULL(FechaUltimaOperacion, 'nula') ORDER BY "
                       "Id_Articulo) FROM Articulos"),
            "2026-06-01,2026-07-01,nula");
    }
}
