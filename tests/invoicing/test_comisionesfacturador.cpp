// The seller's commission of a sale charged to the customer's account, paid by the save's
// follow-up when the branch pays commissions on unpaid vouchers, and undone with the invoice.

#include "grabacion_prueba.h"

#include "foundation/importesreglas.h"
#include "vouchers/anulacion.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

class ComisionesFacturadorTest : public GrabacionFacturadorTest
{
protected:
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "PorcComisionVenta, CuentaCC, Divisa, Estado) VALUES "
             "(50, 5, 1, 'V50', 'Vendedor Uno', 'V', 10, 1, 'P', 20)");
        // The customer's own rate is the one a voucher to it carries.
        exec("UPDATE Empresas SET Id_Vendedor = 50, CodigoVendedor = 'V50', PorcComisionVenta = 10 "
             "WHERE Id_Empresa = 40");
    }
    // A sales invoice of two articles to C40, saved with the real follow-up; its id.
    qint32 facturaGuardada()
    {
        PromptsYCobroReales reales;
        comprobante(TFacturador::TFFactArticulos, "C40", { { "A1", "2" }, { "A2", "3" } });
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        cerrar();
        return qint32(entero("SELECT MAX(Id_Comprobante) FROM Facturas WHERE Id_Empresa = 40"));
    }
    QString movimientos(qint32 empresa)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Comprobante, IFNULL("
                                      "Id_SubComprobante, '-'), TipoComprobante, Importe, Estado) "
                                      "FROM CCEmpre WHERE Id_Empresa = %1 ORDER BY Id_CCEmpre")
                           .arg(empresa))
            .join(u';');
    }
};

TEST_F(ComisionesFacturadorTest, UnaVentaACuentaPagaLaComisionSiLaSucursalLoPermite)
{
    exec("UPDATE Sucursales SET LiquidarComisionesCompImpagos = 1 WHERE Id_Sucursal = 1");
    DtMod->MyTSucursales->refresh();
    ASSERT_TRUE(PosicionarSucursal(1));
    const qint32 factura = facturaGuardada();
    const TImporte comision = importe(
        QStringLiteral("SELECT ImporteComisionVendedor FROM Facturas WHERE Id_Comprobante = %1")
            .arg(factura));
    ASSERT_GT(comision, TImporte()) << "10 % of the sale";
    const qint32 idComision = qint32(entero("SELECT Id_Comprobante FROM Facturas WHERE "
                                            "TipoComprobante = 113 AND Id_Empresa = 50"));
    ASSERT_NE(idComision, 0);
    EXPECT_EQ(
        importe(
            QStringLiteral("SELECT Total FROM Facturas WHERE Id_Comprobante = %1").arg(idComision)),
        comision);
    EXPECT_EQ(movimientos(50),
        QStringLiteral("%1|%2|113|%3|20")
            .arg(factura)
            .arg(idComision)
            .arg((-importes::TruncarDecimales(2, comision)).toString(9)));

    // Annulling the invoice takes out its movement, the seller's and the commission itself.
    MsjGuion guion;
    ASSERT_TRUE(AnularEliminarComprobante(factura, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE Id_Comprobante = %1 AND "
                                    "Estado = 20")
                         .arg(factura)),
        0);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1")
                         .arg(idComision)),
        Estados::Anulado);
}

TEST_F(ComisionesFacturadorTest, SinLaOpcionUnaVentaImpagaNoPagaComision)
{
    const qint32 factura = facturaGuardada();
    EXPECT_NE(factura, 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 113"), 0);
    EXPECT_EQ(movimientos(50), QString());
}

} // namespace
} // namespace pruebas
