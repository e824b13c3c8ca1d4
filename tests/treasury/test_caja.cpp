// The cash book's builders and writers on a company database.

#include "tests/invoicing/facturacion_prueba.h"
#include "treasury/caja.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

class CajaTest : public FacturacionTest
{
protected:
    static TRComprobante comprobante(qint32 id)
    {
        TRComprobante c;
        c.IdComprobante = id;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 2;
        c.TipoComprobante = 13;
        c.NroPtoVta = QStringLiteral("0002");
        c.NroComprobante = QStringLiteral("00001234567890");
        c.Fecha = CodificarFecha(2026, 12, 14);
        c.Hora = CodificarHora(9, 30, 15);
        c.IdEmpresa = 40;
        c.CodigoEmpresa = QStringLiteral("C40");
        c.Divisa = 'D';
        c.CotizacionDivisa = imp("1000");
        c.Total = imp("12.5");
        return c;
    }
};

TEST_F(CajaTest, LosRegistrosSeArmanDelComprobanteYSoloConId)
{
    TRCajaDet det;
    det.Concepto = QStringLiteral("viejo");
    EXPECT_FALSE(ArmarRegistroCajaDet(comprobante(0), QStringLiteral("F"), det));
    ASSERT_TRUE(ArmarRegistroCajaDet(comprobante(9), QStringLiteral("F"), det));
    EXPECT_EQ(det.Concepto, QString()); // cleared: the text is the caller's
    EXPECT_EQ(det.IdComprobante, 9);
    EXPECT_EQ(det.NroCompOri, QStringLiteral("0000123456")); // first 10 characters
    EXPECT_EQ(det.Importe, imp("12.5"));
    EXPECT_EQ(det.Divisa, QChar(u'D'));
    EXPECT_EQ(det.Cotizacion, imp("1000"));
    EXPECT_EQ(det.Estado, 0);

    TRCaja caja;
    EXPECT_FALSE(ArmarRegistroCaja(comprobante(0), QStringLiteral("J"), caja));
    ASSERT_TRUE(ArmarRegistroCaja(comprobante(9), QStringLiteral("J"), caja));
    EXPECT_EQ(caja.Rubro, QStringLiteral("J"));
    EXPECT_TRUE(caja.Importe.EsCero()); // the amount and the mode are the caller's
    EXPECT_TRUE(caja.ModoPago.isEmpty());
}

TEST_F(CajaTest, SeGrabanActivosConNulosParaLoVacio)
{
    TRComprobante comp = comprobante(9);
    TRCaja caja;
    ASSERT_TRUE(ArmarRegistroCaja(comp, QStringLiteral("J"), caja));
    caja.Detalle = QStringLiteral("Cobro en efectivo");
    caja.Importe = imp("-12.5");
    caja.Divisa = QChar(u'P');
    caja.Cotizacion = imp("1");
    caja.ModoPago = QStringLiteral("C");
    caja.Estado = 3; // written as 20 whatever the record holds
    InsertarCaja(caja);
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, Fecha, "
                "Hora, Rubro, Detalle, Importe, Divisa, Cotizacion, ModoPago, Id_Comprobante, "
                "TipoCompOri, NroCompOri, Id_EmpreOri, CodEmpreOri, Estado, "
                "IFNULL(Id_Cheque, 'nulo'), IFNULL(Banco, 'nulo'), IFNULL(Id_Cierre, 'nulo')) FROM "
                "Caja"),
        QStringList {
            QStringLiteral("5|1|2|0002|2026-12-14|09:30:15|J|Cobro en efectivo|-12.500000000|P|"
                           "1.000000000|C|9|13|0000123456|40|C40|20|nulo|nulo|nulo") });

    comp.Hora = 0; // midnight: no time
    TRCajaDet det;
    ASSERT_TRUE(ArmarRegistroCajaDet(comp, QStringLiteral("F"), det));
    InsertarCajaDet(det); // no concept
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', Rubro, IFNULL(Hora, 'nulo'), IFNULL(CONCEPTO, 'nulo'), "
                "Importe, Divisa, Cotizacion, Estado) FROM CajaDet"),
        QStringList { QStringLiteral("F|nulo|nulo|12.500000000|D|1000.000000000|20") });
}

} // namespace
} // namespace pruebas
