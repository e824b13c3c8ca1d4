// Changing a stored voucher's seller, collector or number in every table that copies it.

#include "comprobantes_prueba.h"

#include "companies/empresa.h"
#include "vouchers/cambioscomprobante.h"

using pruebas::ComprobantesTest;
using pruebas::imp;

namespace {

// Seeds the tables that copy a voucher's seller and number, so that a test can change one voucher
// and read the copies back as text. Facturas holds the vouchers, ComprobantesCalc a companion row
// of invoice 1, Ventas the sale lines, ComprobantesAfectadosSaldos the link from commission
// voucher 2 to the invoice it paid, and CCEmpre the current-account entries. Rows of vouchers 3
// and 9 stand beside them to show that a change stops at the linked vouchers.
class CambiosTest : public ComprobantesTest
{
protected:
    void SetUp() override
    {
        ComprobantesTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would still run on a set-up that did not finish.
        if (HasFatalFailure())
            return;
        // Invoice 1 sold by seller 41 at 3 %; commission voucher 2 paid it, with its
        // current-account row; row 3 of the current account belongs to nothing of it.
        exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, NroPtoVta, "
             "NroComprobante, SubTotal, Id_Vendedor, CodigoVendedor, PorcComisionVendedor, "
             "ImporteComisionVendedor, Id_Empresa, Total, Estado) VALUES "
             "(1, 5, 13, '0003', 'Sin Autorizar', 1000, 41, 'V41', 3, 30, 77, 1210, 20),"
             "(2, 5, 113, '0003', '9', 0, 41, 'V41', 0, 0, 41, 30, 20),"
             "(3, 5, 13, '0003', '10', 500, 41, 'V41', 3, 15, 77, 605, 20)");
        // The net is 800 here against a SubTotal of 1000 in Facturas, so the two commissions
        // differ: 3 % gives 24 in this row and 30 in the invoice. Using one base for both tables
        // would show up in the tests.
        exec("INSERT INTO ComprobantesCalc (Id_Comp, NetoTotal, Id_Vendedor, CodigoVendedor, "
             "PorcComisionVendedor, ImporteComisionVendedor, Numero) VALUES "
             "(1, 800, 41, 'V41', 3, 24, 'Sin Autorizar')");
        exec("INSERT INTO Ventas (Id_Comprobante, Id_Vendedor, CodigoVendedor, ComisionVendedor, "
             "NroComprobante) VALUES (1, 41, 'V41', 3, 'Sin Autorizar'), "
             "(1, 41, 'V41', 3, 'Sin Autorizar'), (3, 41, 'V41', 3, '10')");
        // The commission voucher is found through this row: Id_Comprobante is the paying voucher
        // 2, Id_ComprobanteAfectado the invoice 1.
        exec("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Id_ComprobanteAfectado, "
             "Id_SubComprobante, TipoSub) VALUES (2, 1, 2, 113)");
        // Voucher 9 has the same company 41 as the commission entry but no link to invoice 1, so
        // an update that went by company instead of by voucher would be noticed. The entry of
        // invoice 1 belongs to customer 77 and must keep that company.
        exec("INSERT INTO CCEmpre (Id_Comprobante, Id_SubComprobante, TipoComprobante, "
             "Id_Empresa, CodigoEmpresa, Importe, NroComprobante, Concepto) VALUES "
             "(2, 2, 113, 41, 'V41', 30, '9', 'Comisión'),"
             "(1, NULL, 13, 77, 'C77', 1210, 'Sin Autorizar', 'viejo'),"
             "(9, NULL, 113, 41, 'V41', 5, '1', 'otra')");
    }

    static TREmpresa vendedor()
    {
        TREmpresa v;
        v.IdEmpresa = 42;
        v.Codigo = QStringLiteral("V42");
        v.Nombre = QStringLiteral("Vendedora Nueva");
        v.CUIT = QStringLiteral("27123456780");
        v.CodCondIVA = 7;
        return v;
    }
    // fromLatin1 turns each byte into one character, so the queries passed here have to stay plain
    // ASCII.
    QStringList filas(const char *sql) { return columna(QString::fromLatin1(sql)); }
};

} // namespace

TEST_F(CambiosTest, SellerChangeWithCommission)
{
    // The rate is cut to two decimals, not rounded: 5.129 is stored as 5.12. Invoice 1 then gives
    // 1000 * 5.12 / 100 = 51.20, which also becomes the total of commission voucher 2, while that
    // voucher's own rate and commission stay 0.
    CambiarVendedorComprobante(1, vendedor(), true, imp("5.129"));
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Vendedor, CodigoVendedor, PorcComisionVendedor, "
                    "ImporteComisionVendedor, Total) FROM Facturas ORDER BY Id_Comprobante"),
        (QStringList { QStringLiteral("42|V42|5.120000000|51.200000000|1210.000000000"),
            QStringLiteral("42|V42|0.000000000|0.000000000|51.200000000"),
            QStringLiteral("41|V41|3.000000000|15.000000000|605.000000000") }));
    // In the commission voucher the seller is also the company, so the name, the CUIT and
    // CodCondIva have to follow the id.
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Empresa, NombreEmpresa, NroCUIT, CodCondIva) FROM "
                    "Facturas WHERE Id_Comprobante = 2"),
        QStringList { QStringLiteral("42|Vendedora Nueva|27123456780|7") });
    // The companion row works from its own net: 800 * 5.12 / 100 = 40.96.
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Vendedor, PorcComisionVendedor, "
                    "ImporteComisionVendedor) FROM ComprobantesCalc"),
        QStringList { QStringLiteral("42|5.120000000|40.960000000") });
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Comprobante, Id_Vendedor, CodigoVendedor, "
                    "ComisionVendedor) FROM Ventas ORDER BY Id_Venta"),
        (QStringList { QStringLiteral("1|42|V42|5.120000000"),
            QStringLiteral("1|42|V42|5.120000000"), QStringLiteral("3|41|V41|3.000000000") }));
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Comprobante, Id_Empresa, CodigoEmpresa, Importe) "
                    "FROM CCEmpre ORDER BY Id_Comprobante"),
        (QStringList { QStringLiteral("1|77|C77|1210.000000000"),
            QStringLiteral("2|42|V42|51.200000000"), QStringLiteral("9|41|V41|5.000000000") }));
}

TEST_F(CambiosTest, SellerChangeWithoutCommissionStillMovesTheCommissionVoucher)
{
    // With the third argument false the 9 is ignored: rate, commission and the commission
    // voucher's total keep their old values, and only the seller's identity moves.
    CambiarVendedorComprobante(1, vendedor(), false, imp("9"));
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Vendedor, PorcComisionVendedor, "
                    "ImporteComisionVendedor, Total) FROM Facturas WHERE Id_Comprobante IN (1, 2) "
                    "ORDER BY Id_Comprobante"),
        (QStringList { QStringLiteral("42|3.000000000|30.000000000|1210.000000000"),
            QStringLiteral("42|0.000000000|0.000000000|30.000000000") }));
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Vendedor, ImporteComisionVendedor) FROM "
                    "ComprobantesCalc"),
        QStringList { QStringLiteral("42|24.000000000") });
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Empresa, Importe) FROM CCEmpre WHERE "
                    "Id_Comprobante = 2"),
        QStringList { QStringLiteral("42|30.000000000") });
}

TEST_F(CambiosTest, CollectorChangeLeavesLinesAndCompanionAlone)
{
    TREmpresa cobrador = vendedor();
    cobrador.IdEmpresa = 43;
    cobrador.Codigo = QStringLiteral("O43");
    // The commission is worked out as for a seller, 500 * 10 / 100 = 50, and the collector is
    // stored in the same Id_Vendedor and CodigoVendedor columns.
    CambiarCobradorComprobante(3, cobrador, true, imp("10")); // no commission voucher
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Vendedor, CodigoVendedor, ImporteComisionVendedor) "
                    "FROM Facturas WHERE Id_Comprobante = 3"),
        QStringList { QStringLiteral("43|O43|50.000000000") });
    EXPECT_EQ(filas("SELECT Id_Vendedor FROM Ventas WHERE Id_Comprobante = 3"),
        QStringList { QStringLiteral("41") });
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Empresa, Importe) FROM CCEmpre ORDER BY "
                    "Id_Comprobante"),
        (QStringList { QStringLiteral("77|1210.000000000"), QStringLiteral("41|30.000000000"),
            QStringLiteral("41|5.000000000") }));

    // Invoice 1 is used here because it has a row in ComprobantesCalc; that row keeps seller 41,
    // unlike after CambiarVendedorComprobante.
    CambiarCobradorComprobante(1, cobrador, false, 0);
    EXPECT_EQ(
        filas("SELECT Id_Vendedor FROM ComprobantesCalc"), QStringList { QStringLiteral("41") });
    CambiarVendedorComprobante(99, vendedor(), true, 1); // no such voucher: nothing happens
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Facturas WHERE Id_Vendedor = 42"),
        QStringList { QStringLiteral("0") });
}

TEST_F(CambiosTest, NumberChangeReachesEveryCopy)
{
    // Id 0 and an empty number are refused with false, before the valid call below.
    EXPECT_FALSE(CambiarNroComprobante(0, QStringLiteral("123")));
    EXPECT_FALSE(CambiarNroComprobante(1, QString()));
    ASSERT_TRUE(CambiarNroComprobante(1, QStringLiteral("123")));
    EXPECT_EQ(filas("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = 1"),
        QStringList { QStringLiteral("123") });
    EXPECT_EQ(filas("SELECT Numero FROM ComprobantesCalc"), QStringList { QStringLiteral("123") });
    EXPECT_EQ(filas("SELECT NroComprobante FROM Ventas WHERE Id_Comprobante = 1"),
        (QStringList { QStringLiteral("123"), QStringLiteral("123") }));
    const QStringList cc = filas(
        "SELECT CONCAT_WS('|', NroComprobante, Concepto) FROM CCEmpre WHERE Id_Comprobante = 1");
    ASSERT_EQ(cc.size(), 1);
    EXPECT_TRUE(cc[0].startsWith(QStringLiteral("123|"))) << cc[0].toStdString();
    // The entry's old text is replaced by one that ends in the point of sale and the number filled
    // with zeros to eight digits, so 123 becomes 00000123. Invoice 1 was stored without a
    // Concepto, which sets it apart from voucher 3 below.
    EXPECT_TRUE(cc[0].endsWith(QStringLiteral(" 0003-00000123"))) << cc[0].toStdString();

    // A voucher with a concept of its own keeps it in its entry: only the number changes.
    exec("UPDATE Facturas SET Concepto = 'VEP de AFIP' WHERE Id_Comprobante = 3");
    exec("INSERT INTO CCEmpre (Id_Comprobante, TipoComprobante, Id_Empresa, Importe, "
         "NroComprobante, Concepto) VALUES (3, 13, 77, 605, '10', 'VEP de AFIP')");
    ASSERT_TRUE(CambiarNroComprobante(3, QStringLiteral("11")));
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', NroComprobante, Concepto) FROM CCEmpre WHERE "
                    "Id_Comprobante = 3"),
        QStringList { QStringLiteral("11|VEP de AFIP") });
}
