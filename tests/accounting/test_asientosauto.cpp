// The automatic entries' builders: sides and amounts per kind of voucher, the missing-account
// messages and the grouping, over vouchers written straight into the tables.

#include "accounting/asientocomprobante.h"
#include "accounting/asientosauto.h"
#include "accounting/imputaciones.h"
#include "foundation/tiposcomprobantenombres.h"
#include "tests/accounting/contab_prueba.h"
#include "vouchers/navegadorcomprobantes.h"

namespace pruebas {
namespace {

// Each test writes vouchers under fixed ids and calls armar, which reads the voucher's type back,
// classifies it, runs the matching builder and returns the entry as "account:debit:credit"
// strings. The accounts have to be assigned before that call, since a build that lacks one ends in
// a message instead of an entry. The lists are compared in order: sales and collections expect
// debits first, purchases and payments credits first, with amounts rising within each side. The
// last test takes the browser's route instead, where the entry is really stored and messages are
// shown.
class AsientosAutoTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // fiscal year would be activated on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        activarEjercicio();
    }
    QStringList armar(
        TTipoAsientoAuto tipo, qint64 id, bool agrupa = false, QString *error = nullptr)
    {
        TAsientoConDetalle a;
        QString ids = QString::number(id);
        QString mError;
        TTipoAsientoAuto t;
        SetOfTipoComprobante so;
        // The type comes from the stored row, not from the caller, so the voucher must already be
        // written and tipo is only the caller's expectation, checked below.
        const int tipoComp
            = int(entero("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = " + ids));
        // This has to run before the build: it also fills the set of voucher types that the sales
        // and purchases builder receives. Both checks are non-fatal, so a mismatch is reported and
        // the build still goes on with the caller's tipo.
        EXPECT_TRUE(TipoAsientoDeComprobante(tipoComp, t, so));
        EXPECT_EQ(int(t), int(tipo));
        const bool ok = tipo == TTipoAsientoAuto::Ventas || tipo == TTipoAsientoAuto::Compras
            ? ArmaAsientoCompraVentas(tipo, agrupa, ids, so, a, mError)
            : ArmaAsientoCobrosPagos(tipo, agrupa, ids, a, mError);
        if (error)
            *error = mError;
        // Holds for every build, including those meant to fail: success must leave no message and
        // failure must leave one.
        EXPECT_EQ(ok, mError.isEmpty());
        return renglones(a);
    }
};

TEST_F(AsientosAutoTest, SalesAndPurchasesTakeTheSidesOfTheirKind)
{
    imputaciones();
    // The fourth argument separates cash from on account: with 1 the total of 121 goes to Caja,
    // with 2 to Deudores or Proveedores.
    comprobanteEscrito(70, TipoCmp::FacturaA, 40, 1, "121", "100", "21"); // cash sale
    comprobanteEscrito(71, TipoCmp::FacturaA, 40, 2, "121", "100", "21"); // on account
    comprobanteEscrito(72, TipoCmp::NotaCreditoA, 40, 2, "121", "100", "21");
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 70),
        (QStringList { "Caja:121:0", "IVA DF:0:21", "Ventas:0:100" }));
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 71),
        (QStringList { "Deudores:121:0", "IVA DF:0:21", "Ventas:0:100" }));
    // A credit note swaps the sides of the invoice: VAT 21 and sales 100 become debits and the
    // customer is credited 121, which also moves the customer's line to the end.
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 72),
        (QStringList { "IVA DF:21:0", "Ventas:100:0", "Deudores:0:121" }));
    comprobanteEscrito(73, TipoCmp::CompraA, 43, 2, "121", "100", "21");
    comprobanteEscrito(74, TipoCmp::NotaCreditoCompraA, 43, 2, "121", "100", "21");
    comprobanteEscrito(75, TipoCmp::CompraA, 43, 1, "121", "100", "21"); // cash purchase
    EXPECT_EQ(armar(TTipoAsientoAuto::Compras, 73),
        (QStringList { "Proveedores:0:121", "IVA CF:21:0", "Compras:100:0" }));
    EXPECT_EQ(armar(TTipoAsientoAuto::Compras, 74),
        (QStringList { "IVA CF:0:21", "Compras:0:100", "Proveedores:121:0" }));
    EXPECT_EQ(armar(TTipoAsientoAuto::Compras, 75),
        (QStringList { "Caja:0:121", "IVA CF:21:0", "Compras:100:0" }));
}

TEST_F(AsientosAutoTest, AmountsAreCutAndNegativeGroupsGoAsTheirMagnitude)
{
    imputaciones();
    // The third decimal is dropped, not rounded: 10.999 gives 10.99 where rounding would give 11.
    // With no VAT amount, no VAT line is expected.
    comprobanteEscrito(70, TipoCmp::FacturaA, 40, 2, "10.999", "10.999", nullptr);
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 70),
        (QStringList { "Deudores:10.99:0", "Ventas:0:10.99" }));
    // The sign is lost but the sides stay: -5.5 is still a debit to the customer and a credit to
    // sales, unlike a credit note.
    comprobanteEscrito(71, TipoCmp::FacturaA, 40, 2, "-5.5", "-5.5", nullptr);
    EXPECT_EQ(
        armar(TTipoAsientoAuto::Ventas, 71), (QStringList { "Deudores:5.5:0", "Ventas:0:5.5" }));
}

TEST_F(AsientosAutoTest, EachMissingAccountIsNamed)
{
    // No accounts are assigned at the start, so the build stops at the first one missing. Each
    // later step supplies just that one, which brings out the next message: article, VAT rate,
    // then company.
    comprobanteEscrito(70, TipoCmp::FacturaA, 40, 2, "121", "100", "21");
    QString error;
    EXPECT_TRUE(armar(TTipoAsientoAuto::Ventas, 70, false, &error).isEmpty());
    const QString cr = QStringLiteral("\r");
    const QString voucher = GetNombreAbrevYNroComprobante(70);
    EXPECT_EQ(error,
        "El Artículo/Servicio (A1) del comprobante " + cr + voucher + ", no posee Cuenta asignada."
            + cr + "Imposible generar el Asiento.");
    // The default sales account stands in for the article's.
    exec(QStringLiteral("UPDATE ContabDatos SET Id_CtaDefCptosVenta = %1")
             .arg(cta("Ventas varias")));
    armar(TTipoAsientoAuto::Ventas, 70, false, &error);
    EXPECT_EQ(error,
        "La tasa de IVA %21.00 en el comprobante " + cr + voucher + ", no posee Cuenta asignada."
            + cr + "Imposible generar el Asiento.");
    imputar(1, 1, 5, 0, "IVAdf21", cta("IVA DF"));
    armar(TTipoAsientoAuto::Ventas, 70, false, &error);
    // Only the two ends are compared, because the company's name stands between them.
    EXPECT_TRUE(error.startsWith("La Empresa \"")) << error.toStdString();
    EXPECT_TRUE(error.endsWith(", no posee Cuenta asignada para la operación correspondiente." + cr
        + "Imposible generar el Asiento."));
}

// Apart, every article and every non-taxed concept brings its own line (debit lines of one
// account stay apart unless equal); grouped by account, one line an account.
TEST_F(AsientosAutoTest, GroupingByAccountJoinsWhatGoesToOneAccount)
{
    imputaciones({ 301, 302 });
    comprobanteEscrito(76, TipoCmp::CompraA, 43, 2, "150", "70", nullptr);
    exec("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, Id_Articulo, CodigoArticulo, Cantidad, "
         "Precio, Estado) VALUES (5, 76, 302, 'A2', 1, 50, 20)");
    // The three concepts add 20 + 6 + 4 = 30 to the articles' 70 + 50, which makes the voucher's
    // 150. The row with a 1 in Id_TipoAnticipoTributo lands in the perception account, the two
    // with 0 in the non-taxed one.
    exec("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, Id_TipoAnticipoTributo, "
         "Id_Tributo, Id_Provincia, Concepto, Importe, Estado) VALUES (76, 1, 2, 4, 'Perc', 20, "
         "20), (76, 0, 1, 0, 'NG1', 6, 20), (76, 0, 7, 0, 'NG7', 4, 20)");
    EXPECT_EQ(armar(TTipoAsientoAuto::Compras, 76, false),
        (QStringList { "Proveedores:0:150", "No gravados:4:0", "No gravados:6:0",
            "Perc compra:20:0", "Compras:50:0", "Compras:70:0" }));
    // Grouping turns 4 + 6 into 10 and 50 + 70 into 120; the debits still add up to 150.
    EXPECT_EQ(armar(TTipoAsientoAuto::Compras, 76, true),
        (QStringList {
            "Proveedores:0:150", "No gravados:10:0", "Perc compra:20:0", "Compras:120:0" }));
}

TEST_F(AsientosAutoTest, CollectionsBookEveryMeanAndZeroLines)
{
    imputaciones();
    comprobanteEscrito(80, TipoCmp::Recibo, 40, 1, "85", nullptr, nullptr);
    // The mean with amount 0 brings no line; the other three, 50 + 30 + 5, match the 85 credited
    // to the customer.
    exec("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, ModoPago, Importe) VALUES "
         "(80, 1, 50), (80, 3, 30), (80, 8, 5), (80, 4, 0)");
    EXPECT_EQ(armar(TTipoAsientoAuto::Cobros, 80),
        (QStringList { "Ret IVA cobros:5:0", "Cheques:30:0", "Caja:50:0", "Deudores:0:85" }));
}

// A payment credits each mean: cash, a transfer at the issuing bank's account, an own cheque at
// its bank's account, a received cheque and a withholding at the payment side's account; the
// supplier is debited the total.
TEST_F(AsientosAutoTest, PaymentsCreditEveryMeanAndDebitTheSupplier)
{
    imputaciones();
    imputar(3, 31, 60, 0, "BCO60", cta("Banco 60"));
    imputar(3, 31, 61, 0, "BCO61", cta("Banco 61"));
    // Two accounts are given, payment side first and collection side second; the payment below
    // must pick the first.
    imputar(1, 3, 4, 0, "RGAN", cta("Ret Ganancias pagos"), cta("Ret Ganancias cobros"));
    comprobanteEscrito(90, TipoCmp::OrdenPago, 43, 1, "120", nullptr, nullptr);
    // The transfer voucher issued by bank 60, the own cheque drawn on bank 61.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Id_Emisor, Estado) "
         "VALUES (91, 5, 1, 60, 20)");
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Id_BancoPropio, Importe, Estado) VALUES (92, "
         "5, 61, 30, 20)");
    // What Id_ComprobanteModoPago points to depends on the mean: 91 is the transfer's row in
    // Facturas, 92 the own cheque's row in Cheques. The five amounts add up to the order's 120.
    exec("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, ModoPago, Importe, "
         "Id_ComprobanteModoPago) VALUES (90, 1, 40, 0), (90, 5, 25, 91), (90, 2, 30, 92), "
         "(90, 3, 15, 0), (90, 9, 10, 0)");
    EXPECT_EQ(armar(TTipoAsientoAuto::Pagos, 90),
        (QStringList { "Ret Ganancias pagos:0:10", "Cheques:0:15", "Banco 60:0:25", "Banco 61:0:30",
            "Caja:0:40", "Proveedores:120:0" }));
    // A collection by transfer goes to the account of the bank the customer paid into.
    comprobanteEscrito(93, TipoCmp::Recibo, 40, 1, "25", nullptr, nullptr);
    // Here the bank is named on the detail row itself, through Id_EmpresaModoPago, with no linked
    // voucher.
    exec("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, ModoPago, Importe, "
         "Id_EmpresaModoPago) VALUES (93, 5, 25, 61)");
    EXPECT_EQ(
        armar(TTipoAsientoAuto::Cobros, 93), (QStringList { "Banco 61:25:0", "Deudores:0:25" }));
    // Without the bank's account, the transfer's own message.
    exec("DELETE FROM ContabImputacion WHERE Codigo = 'BCO61'");
    QString error;
    armar(TTipoAsientoAuto::Cobros, 93, false, &error);
    EXPECT_EQ(error,
        QStringLiteral("La parte de Transferencia Bancaria no posee Cuenta asignada.\rImposible "
                       "generar el Asiento."));
}

TEST_F(AsientosAutoTest, TheBrowserBooksAnOlderVoucherOnce)
{
    imputaciones();
    comprobanteEscrito(70, TipoCmp::FacturaA, 40, 2, "121", "100", "21");
    comprobanteEscrito(71, TipoCmp::Remito, 40, 2, "0", nullptr, nullptr);
    TRComprobante comp;
    ASSERT_TRUE(CargarComprobante(70, comp));
    // Collects the messages of all three attempts, so it must exist before the first one.
    MsjGuion guion;
    ServiciosNavegadorComprobantes().GenerarAsientoComprobante(comp);
    EXPECT_TRUE(ComprobanteAsentado(70));
    EXPECT_EQ(
        valor("SELECT Concepto FROM ContabAsientos").toString(), GetNombreAbrevYNroComprobante(70));
    // The same voucher again: its existing entry makes the call return false with a message.
    EXPECT_FALSE(GenerarAsientoComprobante(comp));
    ASSERT_TRUE(CargarComprobante(71, comp));
    EXPECT_FALSE(GenerarAsientoComprobante(comp));
    EXPECT_EQ(guion.textos(),
        (QStringList { "Asiento Nro. 1, generado con exíto.",
            "El comprobante " + GetNombreAbrevYNroComprobante(70) + ", ya se encuentra asentado.",
            "El comprobante " + GetNombreAbrevYNroComprobante(71)
                + ", no genera Asientos Contables." }));
    // Neither refused attempt left an entry behind.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 1);
}

} // namespace
} // namespace pruebas
