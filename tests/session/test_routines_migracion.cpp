// The procedures that complete the voucher keys of data loaded from the older system, run on a
// whole company database.

#include "tests/support/companydb.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// Rows that name a voucher only by type, point of sale, number and company code are inserted,
// stored procedures are called on them, and the filled columns are read back as text. Both tests
// first load the same three vouchers, so the ids 1, 2 and 3 in the expected strings refer to that
// fixture. Each then walks a table of query and expected text; the cheque test goes on to reset
// one row and call a further procedure. PrintTo makes a failed QString comparison print as quoted
// text.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class CompletaTablasTest : public testsupport::CompanyDatabaseTest
{
protected:
    // The expected values rely on a SQL NULL coming back as the word NULL, since some queries
    // select a bare Id_Comprobante and compare it with that text.
    QString text(const QString &sql) { return testsupport::firstText(db(), sql); }

    // Vouchers: 1 a sale to C010, 2 a purchase from P001 (the supplier is the issuer),
    // 3 a payment order to P001.
    void loadVouchers()
    {
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT) VALUES (1, '20123456789')");
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase) VALUES "
             "(10, 1, 'C010', 'Cliente', 'C'), (20, 1, 'P001', 'Proveedor', 'P'), "
             "(30, 1, 'B001', 'Banco', 'B')");
        // CodigoEmisor stays NULL even on the purchase, so the supplier P001 can be matched only
        // through CodigoEmpresa.
        exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, NroPtoVta, "
             "NroComprobante, CodigoEmpresa, CodigoEmisor) VALUES "
             "(1, 1, 12, '0001', '00000010', 'C010', NULL), "
             "(2, 1, 26, '0003', '00000077', 'P001', NULL), "
             "(3, 1, 5, '0001', '00000005', 'P001', NULL)");
    }
};

} // namespace

TEST_F(CompletaTablasTest, CashLedgerAndLinesFindTheirVouchers)
{
    loadVouchers();
    // Rows 1 and 2 carry the same valid voucher key and differ in Rubro: A must be cleared, V must
    // get voucher 1. Row 3 asks for number 00000099, which no voucher has, so its id must stay
    // NULL.
    exec("INSERT INTO Caja (Id_Caja, Id_Entidad, Fecha, Rubro, ModoPago, TipoCompOri, "
         "NroPtoVtaCompOri, NroCompOri, CodEmpreOri, Id_Cheque, NroIntCheque) VALUES "
         "(1, 1, '2026-01-01', 'A', 'I', 12, '0001', '00000010', 'C010', 4, '00000004'), "
         "(2, 1, '2026-01-02', 'V', 'E', 12, '0001', '00000010', 'C010', NULL, NULL), "
         "(3, 1, '2026-01-02', 'V', 'E', 12, '0001', '00000099', 'C010', NULL, NULL)");
    // The second line has type 0 and no key at all, and must stay without a voucher.
    exec("INSERT INTO CajaDet (Id_CajaDet, Id_Entidad, Rubro, TipoCompOri, NroPtoVtaCompOri, "
         "NroCompOri, CodEmpreOri) VALUES (1, 1, 'V', 12, '0001', '00000010', 'C010'), "
         "(2, 1, 'V', 0, NULL, NULL, NULL)");
    exec("INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Empresa, TipoComprobante, NroPtoVta, "
         "NroComprobante, CodigoEmpresa, Importe) VALUES "
         "(1, 1, 10, 12, '0001', '00000010', 'C010', 100), "
         "(2, 1, 20, 26, '0003', '00000077', 'P001', -50), "
         "(3, 1, 20, 5, '0001', '00000005', 'P001', 50)");
    exec("INSERT INTO Ventas (Id_Venta, TipoComprobante, NroPtoVta, NroComprobante, "
         "CodigoEmpresa, CodigoEmisor) VALUES "
         "(1, 12, '0001', '00000010', 'C010', ''), (2, 26, '0003', '00000077', 'X999', 'P001'), "
         "(3, 26, '0003', '00000077', 'P001', NULL)");

    exec("CALL Completa_Tablas_ALL()");

    struct Case
    {
        const char *sql;
        const char *esperado;
    };
    // CONCAT gives NULL as soon as one argument is NULL, hence the IFNULL around columns expected
    // to be empty. GROUP_CONCAT skips NULLs, so a row left without a voucher shows up as a shorter
    // list.
    const Case cases[] = {
        // an opening row loses its origin voucher and cheque
        { "SELECT CONCAT(IFNULL(Id_Comprobante, 'NULL'), '|', TipoCompOri, '|', "
          "IFNULL(NroCompOri, 'NULL'), '|', IFNULL(Id_Cheque, 'NULL')) FROM Caja WHERE Id_Caja = 1",
            "NULL|0|NULL|NULL" },
        { "SELECT Id_Comprobante FROM Caja WHERE Id_Caja = 2", "1" },
        { "SELECT Id_Comprobante FROM Caja WHERE Id_Caja = 3", "NULL" },
        { "SELECT Id_Comprobante FROM CajaDet WHERE Id_CajaDet = 1", "1" },
        { "SELECT Id_Comprobante FROM CajaDet WHERE Id_CajaDet = 2", "NULL" },
        { "SELECT GROUP_CONCAT(Id_Comprobante ORDER BY Id_CCEmpre) FROM CCEmpre", "1,2,3" },
        // a purchase line is found by its issuer, or by its company when it has none
        { "SELECT GROUP_CONCAT(Id_Comprobante ORDER BY Id_Venta) FROM Ventas", "1,2,2" },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed query tells which case
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;
}

TEST_F(CompletaTablasTest, ChequesTakeTheirVouchersFromCashAndPaymentOrders)
{
    loadVouchers();
    // A received cheque that came in with the sale and went out with the payment order.
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, NroInterno, CodigoBanco, Importe, "
         "CompEgresoTipo, Estado) VALUES (1, 1, '00000001', 'X', 80, 0, 20)");
    // NroIntCheque 00000001 ties both movements to the cheque's NroInterno. The first supplies the
    // received date, giver and incoming voucher 1; the second supplies the out date, receiver and
    // outgoing voucher 3.
    exec("INSERT INTO Caja (Id_Entidad, Fecha, Rubro, ModoPago, Id_Comprobante, TipoCompOri, "
         "NroPtoVtaCompOri, NroCompOri, Id_EmpreOri, CodEmpreOri, NroIntCheque) VALUES "
         "(1, '2026-02-01', 'J', 'H', 1, 12, '0001', '00000010', 10, 'C010', '00000001'), "
         "(1, '2026-02-10', 'E', 'H', 3, 5, '0001', '00000005', 20, 'P001', '00000001')");
    // An own cheque of bank B001 paid with the payment order, told by its line's description.
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, NroInterno, Id_BancoPropio, CodigoBanco, "
         "Banco, FechaRecibido, Importe, CompEgresoTipo, Estado) VALUES "
         "(2, 1, '00000009', 30, 'B001', 'Banco', '2026-03-01', 500, 0, 20), "
         "(3, 1, '00000011', 30, 'B001', 'Banco', '2026-03-02', 700, 0, 20)");
    // Each description holds a cheque's internal number and bank name. Cheque 2 matches at 500,
    // while cheque 3 is for 700 against a price of 650 and must get no voucher.
    exec("INSERT INTO Ventas (Id_Comprobante, Id_Empresa, TipoComprobante, NroPtoVta, "
         "NroComprobante, CodigoEmpresa, DescripcionArticulo, Precio) VALUES "
         "(3, 20, 5, '0001', '00000005', 'P001', 'Chq-P:00000009 Banco', 500), "
         "(3, 20, 5, '0001', '00000005', 'P001', 'Chq-P:00000011 Banco', 650)");

    exec("CALL Completa_Tabla_Cheques3ros_from_caja()");
    exec("CALL Completa_Tabla_ChequesPpios_from_Vtas()");

    struct Case
    {
        const char *sql;
        const char *esperado;
    };
    // Cheque 3 is still expected to have an out date, equal to its FechaRecibido, although its
    // voucher type stays 0 and its voucher id NULL.
    const Case cases[] = {
        { "SELECT CONCAT(FechaRecibido, '|', CodigoRecibidoDe, '|', Id_Comprobante_Ingreso, '|', "
          "CompIngresoTipo, '|', CompIngresoNro) FROM Cheques WHERE Id_Cheque = 1",
            "2026-02-01|C010|1|12|00000010" },
        { "SELECT CONCAT(FechaEgreso, '|', CodigoEntregadoA, '|', Id_Comprobante_Egreso, '|', "
          "CompEgresoTipo, '|', CompEgresoSuc) FROM Cheques WHERE Id_Cheque = 1",
            "2026-02-10|P001|3|5|0001" },
        { "SELECT CONCAT(FechaEgreso, '|', CodigoEntregadoA, '|', Id_Comprobante_Egreso, '|', "
          "CompEgresoTipo, '|', CompEgresoNro) FROM Cheques WHERE Id_Cheque = 2",
            "2026-03-01|P001|3|5|00000005" },
        // the line's price must equal the amount
        { "SELECT CONCAT(FechaEgreso, '|', CompEgresoTipo, '|', IFNULL(Id_Comprobante_Egreso, "
          "'NULL')) FROM Cheques WHERE Id_Cheque = 3",
            "2026-03-02|0|NULL" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;

    // An own cheque without out date gets its bank as giver.
    exec("UPDATE Cheques SET FechaEgreso = NULL WHERE Id_Cheque = 3");
    exec("CALL Completa_Tabla_ChequesPpios_FechaEgreso()");
    // The date comes back from FechaRecibido, and 30, B001 and Banco are the cheque's own bank.
    // All five columns must be filled, as a single NULL would turn the whole CONCAT into NULL.
    EXPECT_EQ(text("SELECT CONCAT(FechaEgreso, '|', Id_RecibidoDe, '|', CodigoRecibidoDe, '|', "
                   "RecibidoDe, '|', Clase) FROM Cheques WHERE Id_Cheque = 3"),
        "2026-03-02|30|B001|Banco|1");
}
