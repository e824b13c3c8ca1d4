// The customer of the invoicing screen: companies it takes, tax numbers by document type, and
// the voucher's price type.

#include "invoicing/clientefacturador.h"
#include "tests/support/msjguion.h"

#include <gtest/gtest.h>

namespace {

using F = TFacturador;

TEST(ClienteFacturadorTest, ClaseDeEmpresaDeLaBusqueda)
{
    EXPECT_EQ(ClaseEmpresaBusqueda(F::TFFCompraArticulos, true), QLatin1Char('P'));
    EXPECT_EQ(ClaseEmpresaBusqueda(F::TFNOrdenCompraConcepto, false), QLatin1Char('P'));
    EXPECT_EQ(ClaseEmpresaBusqueda(F::TFGastoBancario, false), QLatin1Char('B'));
    EXPECT_EQ(ClaseEmpresaBusqueda(F::TFFactArticulos, false), QLatin1Char('C'));
}

TEST(ClienteFacturadorTest, CUITSegunTipoDeDocumento)
{
    bool invalido = true;
    EXPECT_EQ(CUITIngresado(TipoDoc::CUIT, QStringLiteral("20111111112"), &invalido),
        QStringLiteral("20-11111111-2"));
    EXPECT_FALSE(invalido);
    EXPECT_EQ(CUITIngresado(TipoDoc::DNI, QStringLiteral("12.345.678"), &invalido),
        QStringLiteral("12345678"));
    EXPECT_FALSE(CUITIngresado(TipoDoc::SinIdentificar, QStringLiteral("x"), &invalido));
    EXPECT_FALSE(invalido);
    // A wrong check digit is reported and nothing is rewritten.
    EXPECT_FALSE(CUITIngresado(TipoDoc::CUIT, QStringLiteral("20111111113"), &invalido));
    EXPECT_TRUE(invalido);
    EXPECT_FALSE(CUITIngresado(TipoDoc::CUIL, QStringLiteral("12.345.678"), &invalido));
    EXPECT_TRUE(invalido);

    EXPECT_EQ(CUITEnBorrador(TipoDoc::CUIL, QStringLiteral("20111111112")),
        QStringLiteral("20-11111111-2"));
    EXPECT_EQ(
        CUITEnBorrador(TipoDoc::DNI, QStringLiteral("12.345.678")), QStringLiteral("12345678"));
    // A short number under type 80 is kept as stored, not mangled into the mask.
    EXPECT_EQ(CUITEnBorrador(TipoDoc::CUIT, QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(CUITEnBorrador(87, QStringLiteral("A-1")), QStringLiteral("A-1"));
}

TEST(ClienteFacturadorTest, TipoDocDelConsumidorSinEmpresa)
{
    EXPECT_EQ(TipoDocSegunCondIVA(1), 99);
    for (int cond : { 2, 4, 6, 7, 10 })
        EXPECT_EQ(TipoDocSegunCondIVA(cond), 80) << cond;
}

TEST(ClienteFacturadorTest, EmpresaBloqueadaYSupervisada)
{
    int confirmaciones = 0;
    auto confirmar = [&](bool si) {
        return [&confirmaciones, si] {
            ++confirmaciones;
            return si;
        };
    };
    EXPECT_FALSE(EmpresaAceptadaEnFacturador(true, false, 1, confirmar(true)));
    EXPECT_TRUE(EmpresaAceptadaEnFacturador(false, true, 1, confirmar(false)));
    EXPECT_EQ(confirmaciones, 0) << "el perfil 1 pasa sin confirmar";
    EXPECT_TRUE(EmpresaAceptadaEnFacturador(false, true, 3, confirmar(true)));
    EXPECT_FALSE(EmpresaAceptadaEnFacturador(false, true, 3, confirmar(false)));
    EXPECT_EQ(confirmaciones, 2);
    EXPECT_TRUE(EmpresaAceptadaEnFacturador(false, false, 3, confirmar(false)));
    EXPECT_EQ(confirmaciones, 2);
}

TEST(ClienteFacturadorTest, TipoDePrecio)
{
    int aperturas = 0;
    auto nunca = [&](quint8 &) {
        ++aperturas;
        return TModalResult(QMessageBox::Cancel);
    };
    EXPECT_EQ(TipoPrecioComprobante(true, true, 5, 3, nunca), 1) << "compra: siempre costo";
    EXPECT_EQ(TipoPrecioComprobante(false, true, 5, 3, nunca), 5);
    EXPECT_EQ(TipoPrecioComprobante(false, false, 5, 3, nunca), 3);
    EXPECT_EQ(aperturas, 0);

    // "Ask": cancelling reopens the picker until a type is accepted.
    std::vector<std::pair<TModalResult, quint8>> respuestas { { QMessageBox::Cancel, 0 },
        { QMessageBox::Cancel, 0 }, { QMessageBox::Ok, 4 } };
    size_t i = 0;
    auto guion = [&](quint8 &tipo) {
        const auto r = respuestas.at(i++);
        tipo = r.second;
        return r.first;
    };
    EXPECT_EQ(TipoPrecioComprobante(false, true, 127, 3, guion), 4);
    EXPECT_EQ(i, 3u);

    // A picker with nothing to offer ends the loop with a message and the branch's type.
    MsjGuion msj;
    auto vacio = [](quint8 &) { return TModalResult(QMessageBox::Ok); };
    EXPECT_EQ(TipoPrecioComprobante(false, true, 127, 3, vacio), 3);
    // The branch's own type may be "ask" too: then the first sale list.
    EXPECT_EQ(TipoPrecioComprobante(false, false, 5, 127, vacio), 2);
    ASSERT_EQ(msj.textos().size(), 2);
    EXPECT_EQ(msj.textos().front(), MensajeSinTiposDePrecio());

    // Without a picker (an edit with no window) nobody can choose: the branch's type, at once and
    // without a message, instead of asking for ever.
    EXPECT_EQ(TipoPrecioComprobante(false, true, 127, 3, {}), 3);
    EXPECT_EQ(TipoPrecioComprobante(false, true, 127, 127, {}), 2);
    EXPECT_EQ(msj.textos().size(), 2);
}

} // namespace
