// The customer's unpaid vouchers right after an invoice: through the save's step after the
// commit, with the branch option on; nothing with it off; a report that fails leaves the invoice
// stored.

#include "platform/db/databaseerror.h"
#include "reports/impagosrpt.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include <QTemporaryDir>

namespace {

using namespace pruebas;

// Adds earlier invoices to the invoicing fixture, so that the unpaid report has one to show and
// two to leave out.
class ImpagosTrasFacturarTest : public GrabacionFacturadorTest
{
protected:
    // A fatal failure in the base SetUp returns only from that function, hence the explicit check
    // before inserting more rows.
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        if (HasFatalFailure())
            return;
        // An earlier unpaid invoice of the customer, one of another customer, a paid one.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase) VALUES "
             "(41, 5, 'C41', 'Otro Cliente', 'C')");
        // Invoice 901 is the one to be reported. 902 belongs to customer 41 and 903 has a balance
        // of 0. Each arg call fills every use of the lowest marker left, so the order is id,
        // customer, balance, state.
        for (const auto &[id, empresa, estado, saldo] : { std::tuple { 901, 40, 2, "333.33" },
                 std::tuple { 902, 41, 2, "444.44" }, std::tuple { 903, 40, 1, "0" } })
            exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, "
                                "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, "
                                "CodigoEmpresa, NombreEmpresa, Total, Saldo, Estado) VALUES (%1, "
                                "5, 1, 13, '0009', '%1', '2026-01-10', %2, 'C%2', 'Cliente', %3, "
                                "%3, %4)")
                     .arg(id)
                     .arg(empresa)
                     .arg(QLatin1String(saldo))
                     .arg(estado));
        ASSERT_TRUE(carpeta.isValid());
    }
    // Changes the option in the table and then positions on the branch again, so that the save
    // works with the new value.
    void opcion(bool activa)
    {
        exec(QStringLiteral("UPDATE Sucursales SET ImprimeInformeImpagosDespuesDeFacturar = %1 "
                            "WHERE Id_Sucursal = 1")
                 .arg(activa ? 1 : 0));
        ASSERT_TRUE(PosicionarSucursal(1));
    }
    // Prepares the invoice, two units of A1 for customer C40. Nothing is stored until the test
    // saves it.
    TFrmFacturador &factura()
    {
        return comprobante(TFacturador::TFFactArticulos, "C40", { { "A1", "2" } });
    }
    QTemporaryDir carpeta;
};

TEST_F(ImpagosTrasFacturarTest, TheCustomersUnpaidVouchersPreviewAfterTheCommit)
{
    opcion(true);
    impresion::VistaAPdf vista(carpeta.path());
    // Counted before saving, because the seeded invoices are in the same table.
    const qint64 antes = filas("Facturas");
    SetOfTipoComprobante tiposPedidos;
    // Wraps the step rather than replacing it: it checks the row count at the moment of the call,
    // keeps the types received and then runs the real report.
    platform::ScopedHook<void(qint32, const SetOfTipoComprobante &)> impagos(
        pasos().ImprimirImpagosDeEmpresa, [&](qint32 empresa, const SetOfTipoComprobante &tipos) {
            // The invoice is already committed: another connection sees it.
            EXPECT_EQ(filas("Facturas"), antes + 1);
            tiposPedidos = tipos;
            ImprimirImpagosDeEmpresa(empresa, tipos);
        });
    factura();
    MsjGuion guion;
    ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
    EXPECT_EQ(tiposPedidos, TiposVentas);
    ASSERT_EQ(vista.archivos.size(), 1);
    // The customer code in the title ties the preview to the invoice just saved.
    EXPECT_TRUE(vista.titulos[0].startsWith(QStringLiteral("Reporte Comprobantes Impagos de C40")))
        << vista.titulos[0].toStdString();
    const QString t = impresion::TextoPdf(vista.archivos[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("333,33")));
    // The balance of the other customer's invoice, 902.
    EXPECT_FALSE(t.contains(QStringLiteral("444,44")));
    EXPECT_FALSE(t.contains(QStringLiteral("Otro Cliente")));
}

TEST_F(ImpagosTrasFacturarTest, NothingWithTheOptionOffAndAFailingReportKeepsTheInvoice)
{
    {
        opcion(false);
        impresion::VistaAPdf vista(carpeta.path());
        int llamadas = 0;
        // Counts the calls and passes them on, so an unwanted call would show in the counter and
        // could also leave a preview. The surrounding block removes this hook before the second
        // case installs its own.
        platform::ScopedHook<void(qint32, const SetOfTipoComprobante &)> impagos(
            pasos().ImprimirImpagosDeEmpresa,
            [&](qint32 empresa, const SetOfTipoComprobante &tipos) {
                ++llamadas;
                ImprimirImpagosDeEmpresa(empresa, tipos);
            });
        factura();
        MsjGuion guion;
        ASSERT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        EXPECT_EQ(llamadas, 0);
        EXPECT_TRUE(vista.archivos.isEmpty());
    }
    {
        opcion(true);
        const qint64 antes = filas("Facturas");
        // Fails with a database error in place of the report, at a point where the invoice is
        // already committed.
        platform::ScopedHook<void(qint32, const SetOfTipoComprobante &)> impagos(
            pasos().ImprimirImpagosDeEmpresa, [](qint32, const SetOfTipoComprobante &) {
                throw platform::DatabaseError(QStringLiteral("el informe falló"));
            });
        factura();
        MsjGuion guion;
        // The save still reports success, because the error belongs to the report and not to the
        // invoice.
        EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        EXPECT_EQ(filas("Facturas"), antes + 1);
        // The user must still learn of the failure. The texts are joined so that the check does
        // not depend on which box carries it.
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("el informe falló")));
    }
}

} // namespace
