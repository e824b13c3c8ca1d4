// Voucher type by mode and letter class, the point of sale's precedence and the type pictures.

#include "invoicing/tipocomprobante.h"

#include <gtest/gtest.h>

namespace {

using F = TFacturador;

TEST(TipoComprobanteTest, TablaPorModoYClase)
{
    struct Caso
    {
        F modo;
        std::array<int, 6> tipos; // classes none, A, B, C, E, M
    };
    const Caso casos[] = {
        { F::TFFactArticulos, { 1, 12, 13, 14, 44, 123 } },
        { F::TFFactConcepto, { 1, 12, 13, 14, 44, 123 } },
        { F::TFNCreArticulos, { 18, 18, 19, 20, 46, 125 } },
        { F::TFNDebConcepto, { 7, 15, 16, 17, 45, 124 } },
        { F::TFNDebChequesRech, { 7, 15, 16, 17, 45, 124 } },
        { F::TFFCompraArticulos, { 3, 26, 27, 28, 47, 0 } },
        { F::TFNCreCompraConcepto, { 38, 34, 35, 36, 50, 0 } },
        { F::TFNDebCompraChequesRech, { 37, 31, 32, 33, 49, 0 } },
    };
    for (const Caso &c : casos) {
        const bool compra = ModosCompra.contiene(c.modo);
        for (quint8 clase = 0; clase < 6; ++clase) {
            // Only the class of the voucher's own direction counts.
            const quint8 venta = compra ? 3 : clase;
            const quint8 compraClase = compra ? clase : 3;
            EXPECT_EQ(TipoComprobanteSegunModo(c.modo, venta, compraClase, 2), c.tipos[clase])
                << "modo " << int(c.modo) << " clase " << int(clase);
        }
        EXPECT_EQ(TipoComprobanteSegunModo(c.modo, 7, 7, 2), 0) << "clase fuera de rango";
    }
}

TEST(TipoComprobanteTest, CodigosFijosYPrecedencias)
{
    const std::pair<F, int> fijos[] = { { F::TFRemitoArticulos, 25 },
        { F::TFPresupuestoConcepto, 22 }, { F::TFNPedidoArticulosExpress, 6 },
        { F::TFNOrdenCompraConcepto, 10 }, { F::TFIngresoStock, 84 }, { F::TFEgresoStock, 85 },
        { F::TFOrdenTrabajo, 126 }, { F::TFDespachoAPlaza, 81 }, { F::TFGastoBancario, 127 },
        { F::TFPresupuestoCompraArticulos, 95 }, { F::TFRemitoCompraArticulos, 114 } };
    for (const auto &[modo, tipo] : fijos)
        EXPECT_EQ(TipoComprobanteSegunModo(modo, 1, 1, 2), tipo) << int(modo);

    // A foreign supplier turns every purchase into 53, fixed codes included, except the
    // customs dispatch.
    for (F modo : { F::TFFCompraArticulos, F::TFNCreCompraArticulos, F::TFNDebCompraChequesRech,
             F::TFGastoBancario, F::TFPresupuestoCompraArticulos, F::TFRemitoCompraArticulos })
        EXPECT_EQ(TipoComprobanteSegunModo(modo, 0, 0, 10), 53) << int(modo);
    EXPECT_EQ(TipoComprobanteSegunModo(F::TFDespachoAPlaza, 0, 0, 10), 81);
    // A sale to condition 10 is no import.
    EXPECT_EQ(TipoComprobanteSegunModo(F::TFFactArticulos, 4, 0, 10), 44);
    // A purchase order is not a purchase: no 53.
    EXPECT_EQ(TipoComprobanteSegunModo(F::TFNOrdenCompraArticulos, 0, 0, 10), 10);
}

TEST(TipoComprobanteTest, PuntoDeVentaPorPrecedencia)
{
    const TPuntosVentaDefecto d { 30, 40, 50 };
    EXPECT_EQ(PuntoVentaComprobante(F::TFFactArticulos, 7, false, d), 7);
    EXPECT_EQ(PuntoVentaComprobante(F::TFFactArticulos, 7, true, d), 30);
    EXPECT_EQ(PuntoVentaComprobante(F::TFRemitoArticulos, 7, false, d), 40);
    EXPECT_EQ(PuntoVentaComprobante(F::TFPresupuestoArticulos, 7, false, d), 50);
    EXPECT_EQ(PuntoVentaComprobante(F::TFGastoBancario, 7, false, d), 50);
    // The later rule wins over the export default.
    EXPECT_EQ(PuntoVentaComprobante(F::TFNPedidoArticulos, 7, true, d), 50);
    EXPECT_EQ(PuntoVentaComprobante(F::TFNCreConcepto, 7, false, d), 7);
}

TEST(TipoComprobanteTest, ImagenPorTipo)
{
    EXPECT_EQ(ImagenTipoComprobante(2), QStringLiteral("ImgTicket"));
    EXPECT_EQ(ImagenTipoComprobante(53), QStringLiteral("ImgInvoice"));
    EXPECT_EQ(ImagenTipoComprobante(127), QStringLiteral("ImgGastoBancario"));
    EXPECT_TRUE(ImagenTipoComprobante(84).isEmpty());
    // Every type the table can give for a sale or purchase has a picture.
    for (int modo = 0; modo < CantidadModosFacturador; ++modo)
        for (quint8 clase = 0; clase < 5; ++clase) {
            const int tipo = TipoComprobanteSegunModo(F(modo), clase, clase, 2);
            if (tipo != 0 && tipo != 1 && tipo != 3 && tipo != 7 && tipo != 37 && tipo != 38
                && tipo != 81 && tipo != 84 && tipo != 85) {
                EXPECT_FALSE(ImagenTipoComprobante(tipo).isEmpty()) << tipo;
            }
        }
}

} // namespace
