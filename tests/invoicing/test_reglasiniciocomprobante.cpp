// Rules of the start of a voucher: CUIT, commission, invoicing limit, purchase numbers.

#include "invoicing/reglasiniciocomprobante.h"
#include "tests/invoicing/importe_impresion.h"

#include <gtest/gtest.h>

namespace {

TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

TEST(InicioComprobanteTest, CUITYComision)
{
    // A CUIT of blanks counts as missing for condition 2, while condition 1 may start without one.
    EXPECT_TRUE(FaltaCUITParaIniciar(2, QStringLiteral("  ")));
    EXPECT_FALSE(FaltaCUITParaIniciar(1, QString()));
    EXPECT_FALSE(FaltaCUITParaIniciar(4, QStringLiteral("20-11111111-2")));

    using F = TFacturador;
    // The second rate, 5, wins over the first, 3, unless it is 0. The two rejected-cheque modes
    // give 0 whatever the rates are.
    EXPECT_EQ(ComisionVendedorComprobante(F::TFFactArticulos, imp("3"), imp("5")), imp("5"))
        << "la del cliente manda";
    EXPECT_EQ(ComisionVendedorComprobante(F::TFFactArticulos, imp("3"), TImporte()), imp("3"));
    EXPECT_EQ(ComisionVendedorComprobante(F::TFNDebChequesRech, imp("3"), imp("5")), TImporte());
    EXPECT_EQ(
        ComisionVendedorComprobante(F::TFNDebCompraChequesRech, imp("3"), TImporte()), TImporte());
}

TEST(InicioComprobanteTest, LimiteYNumerosDeCompra)
{
    EXPECT_EQ(LimiteMaximoFacturacion(QString()), TImporte());
    EXPECT_EQ(LimiteMaximoFacturacion(QStringLiteral("1500,50")), imp("1500.5"));
    EXPECT_EQ(LimiteMaximoFacturacion(QStringLiteral("1500.5")), imp("1500.5"));
    // Unreadable text gives no value at all, which is not the same as the 0 returned for an empty
    // setting.
    EXPECT_FALSE(LimiteMaximoFacturacion(QStringLiteral("mil")));

    // Type 95 gets the date as yymmdd, so 7 March 2026 becomes 260307; type 12 gets no proposal.
    EXPECT_EQ(NumeroPropuestoCompra(95, QDate(2026, 3, 7)), QStringLiteral("260307"));
    EXPECT_TRUE(NumeroPropuestoCompra(12, QDate(2026, 3, 7)).isEmpty());
    EXPECT_EQ(NumeroCompraNormalizado(QStringLiteral("00000042")), QStringLiteral("42"));
    // Leading zeros go, but the last digit stays, so a number of zeros never becomes empty.
    EXPECT_EQ(NumeroCompraNormalizado(QStringLiteral("0000")), QStringLiteral("0"));
}

} // namespace
