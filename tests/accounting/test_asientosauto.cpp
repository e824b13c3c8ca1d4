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

class AsientosAutoTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        if (HasFatalFailure())
            return;
        activarEjercicio();
    }
    // An account of its own for each name.
    qint64 cta(const char *nombre)
    {
        const QString n = QString::fromLatin1(nombre);
        const QStringList ya
            = columna("SELECT Id_CuentaContab FROM ContabCuentas WHERE Descripcion = '" + n + "'");
        if (!ya.isEmpty())
            return ya.first().toLongLong();
        exec("INSERT INTO ContabCuentas (Id_Entidad, Codigo, Descripcion, Imputable) VALUES (5, '"
            + QString::number(1000000 + entero("SELECT COUNT(*) FROM ContabCuentas") + 1) + "', '"
            + n + "', TRUE)");
        return entero("SELECT LAST_INSERT_ID()");
    }
    void imputar(int grupo, int tipo, qint64 objeto, int provincia, const char *codigo,
        qint64 cuenta1, qint64 cuenta2 = 0)
    {
        exec(QStringLiteral("INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
                            "Id_TipoImputContab, Id_Objeto, Id_Provincia, Codigo, "
                            "Id_CuentaContab1, Id_CuentaContab2) VALUES (5, %1, %2, %3, %4, '%5', "
                            "%6, %7)")
                 .arg(grupo)
                 .arg(tipo)
                 .arg(objeto)
                 .arg(provincia)
                 .arg(QLatin1String(codigo))
                 .arg(cuenta1 ? QString::number(cuenta1) : QStringLiteral("NULL"))
                 .arg(cuenta2 ? QString::number(cuenta2) : QStringLiteral("NULL")));
    }
    // Imputations of a customer 40, supplier 43, article 301, VAT 21 %, cash and cheques.
    void imputaciones()
    {
        imputar(2, 20, 40, 0, "C40", cta("Deudores"));
        imputar(2, 21, 43, 0, "P43", cta("Proveedores"));
        imputar(2, 22, 301, 0, "A1", cta("Compras"), cta("Ventas"));
        imputar(1, 1, 5, 0, "IVAdf21", cta("IVA DF"));
        imputar(1, 1, 5, 0, "IVAcf21", cta("IVA CF"));
        imputar(1, 2, 2, 4, "PIBBCOR", cta("Perc compra"), cta("Perc venta"));
        imputar(1, 3, 3, 0, "RIVA", cta("Ret IVA pagos"), cta("Ret IVA cobros"));
        imputar(1, 4, 7, 0, "NG", cta("No gravados"));
        imputar(3, 30, 0, 0, "CAJA", cta("Caja"));
        imputar(3, 42, 0, 0, "CHQREC", cta("Cheques"));
    }
    void comprobante(qint64 id, int tipo, qint64 empresa, int condicion, const char *total,
        const char *neto, const char *iva)
    {
        exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, "
                            "NroPtoVta, NroComprobante, Id_Empresa, Id_CondicionPago, Total, "
                            "Fecha, Estado) VALUES (%1, 5, %2, '0001', '%1', %3, %4, %5, "
                            "'2026-03-10', 20)")
                 .arg(id)
                 .arg(tipo)
                 .arg(empresa)
                 .arg(condicion)
                 .arg(QLatin1String(total)));
        if (neto)
            exec(QStringLiteral("INSERT INTO Ventas (Id_Entidad, Id_Comprobante, Id_Articulo, "
                                "CodigoArticulo, Cantidad, Precio, Estado) VALUES (5, %1, 301, "
                                "'A1', 1, %2, 20)")
                     .arg(id)
                     .arg(QLatin1String(neto)));
        if (iva)
            exec(QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, "
                                "PorcIVA, ImporteIVA, Estado) VALUES (%1, 5, 21, %2, 20)")
                     .arg(id)
                     .arg(QLatin1String(iva)));
    }
    // The lines as "account:debit:credit".
    QStringList renglones(const TAsientoConDetalle &a)
    {
        QStringList out;
        for (int i = 0; i < a.Renglones(); ++i)
            out << QStringLiteral("%1:%2:%3")
                       .arg(valor(QStringLiteral("SELECT Descripcion FROM ContabCuentas WHERE "
                                                 "Id_CuentaContab = %1")
                                      .arg(a.AAD[i].IdCuentaContab))
                                .toString(),
                           a.AAD[i].ValorDebe.toString(), a.AAD[i].ValorHaber.toString());
        return out;
    }
    QStringList armar(
        TTipoAsientoAuto tipo, qint64 id, bool agrupa = false, QString *error = nullptr)
    {
        TAsientoConDetalle a;
        QString ids = QString::number(id);
        QString mError;
        TTipoAsientoAuto t;
        SetOfTipoComprobante so;
        const int tipoComp
            = int(entero("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = " + ids));
        EXPECT_TRUE(TipoAsientoDeComprobante(tipoComp, t, so));
        EXPECT_EQ(int(t), int(tipo));
        const bool ok = tipo == TTipoAsientoAuto::Ventas || tipo == TTipoAsientoAuto::Compras
            ? ArmaAsientoCompraVentas(tipo, agrupa, ids, so, a, mError)
            : ArmaAsientoCobrosPagos(tipo, agrupa, ids, a, mError);
        if (error)
            *error = mError;
        EXPECT_EQ(ok, mError.isEmpty());
        return renglones(a);
    }
};

TEST_F(AsientosAutoTest, SalesAndPurchasesTakeTheSidesOfTheirKind)
{
    imputaciones();
    comprobante(70, TipoCmp::FacturaA, 40, 1, "121", "100", "21"); // cash sale
    comprobante(71, TipoCmp::FacturaA, 40, 2, "121", "100", "21"); // on account
    comprobante(72, TipoCmp::NotaCreditoA, 40, 2, "121", "100", "21");
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 70),
        (QStringList { "Caja:121:0", "IVA DF:0:21", "Ventas:0:100" }));
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 71),
        (QStringList { "Deudores:121:0", "IVA DF:0:21", "Ventas:0:100" }));
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 72),
        (QStringList { "IVA DF:21:0", "Ventas:100:0", "Deudores:0:121" }));
    const SetOfTipoComprobante compras = TiposFacturasCompra;
    ASSERT_FALSE(compras.vacio());
}

TEST_F(AsientosAutoTest, AmountsAreCutAndNegativeGroupsGoAsTheirMagnitude)
{
    imputaciones();
    comprobante(70, TipoCmp::FacturaA, 40, 2, "10.999", "10.999", nullptr);
    EXPECT_EQ(armar(TTipoAsientoAuto::Ventas, 70),
        (QStringList { "Deudores:10.99:0", "Ventas:0:10.99" }));
    comprobante(71, TipoCmp::FacturaA, 40, 2, "-5.5", "-5.5", nullptr);
    EXPECT_EQ(
        armar(TTipoAsientoAuto::Ventas, 71), (QStringList { "Deudores:5.5:0", "Ventas:0:5.5" }));
}

TEST_F(AsientosAutoTest, EachMissingAccountIsNamed)
{
    comprobante(70, TipoCmp::FacturaA, 40, 2, "121", "100", "21");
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
    EXPECT_TRUE(error.startsWith("La Empresa \"")) << error.toStdString();
    EXPECT_TRUE(error.endsWith(", no posee Cuenta asignada para la operación correspondiente." + cr
        + "Imposible generar el Asiento."));
}

TEST_F(AsientosAutoTest, CollectionsBookEveryMeanAndZeroLines)
{
    imputaciones();
    comprobante(80, TipoCmp::Recibo, 40, 1, "85", nullptr, nullptr);
    exec("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, ModoPago, Importe) VALUES "
         "(80, 1, 50), (80, 3, 30), (80, 8, 5), (80, 4, 0)");
    EXPECT_EQ(armar(TTipoAsientoAuto::Cobros, 80),
        (QStringList { "Ret IVA cobros:5:0", "Cheques:30:0", "Caja:50:0", "Deudores:0:85" }));
}

TEST_F(AsientosAutoTest, TheBrowserBooksAnOlderVoucherOnce)
{
    imputaciones();
    comprobante(70, TipoCmp::FacturaA, 40, 2, "121", "100", "21");
    comprobante(71, TipoCmp::Remito, 40, 2, "0", nullptr, nullptr);
    TRComprobante comp;
    ASSERT_TRUE(CargarComprobante(70, comp));
    MsjGuion guion;
    ServiciosNavegadorComprobantes().GenerarAsientoComprobante(comp);
    EXPECT_TRUE(ComprobanteAsentado(70));
    EXPECT_EQ(
        valor("SELECT Concepto FROM ContabAsientos").toString(), GetNombreAbrevYNroComprobante(70));
    EXPECT_FALSE(GenerarAsientoComprobante(comp));
    ASSERT_TRUE(CargarComprobante(71, comp));
    EXPECT_FALSE(GenerarAsientoComprobante(comp));
    EXPECT_EQ(guion.textos(),
        (QStringList { "Asiento Nro. 1, generado con exíto.",
            "El comprobante " + GetNombreAbrevYNroComprobante(70) + ", ya se encuentra asentado.",
            "El comprobante " + GetNombreAbrevYNroComprobante(71)
                + ", no genera Asientos Contables." }));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 1);
}

} // namespace
} // namespace pruebas
