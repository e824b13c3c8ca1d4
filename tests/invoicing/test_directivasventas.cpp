// Sales directives against the server: which directive applies (lists and "all" flags), the
// period, the limits of kinds 1 and 2, kind 6, and a refusal among passes.

#include "invoicing/directivas/directivasventas.h"
#include "tests/invoicing/directivas_prueba.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

class DirectivasVentasTest : public DirectivasPrueba
{
};

TEST_F(DirectivasVentasTest, CantidadDeUnArticuloParaUnClienteEnElMes)
{
    const qint64 d = directiva("Tope tornillos", 2, 2, false, true, false, true);
    empresa(d, 40);
    articulo(d, 1, "10,00");
    venta(1, 40, 60, 1, "5", "1");
    venta(1, 40, 61, 2, "3", "1");
    venta(1, 40, 60, 1, "100", "1", diasAlMesPasado()); // last month: outside the period
    venta(1, 40, 60, 1, "100", "1", 0, 22); // deleted
    venta(1, 41, 60, 1, "100", "1"); // another customer
    venta(2, 40, 60, 1, "100", "1"); // another article

    struct Caso
    {
        qint64 empresa;
        qint64 articulo;
        const char *valor;
        bool pasa;
    } casos[] = {
        { 40, 1, "3", false }, // 8 sold + 3 > 10
        { 40, 1, "2", true }, // exactly the limit
        { 41, 1, "50", true }, // not in the customer list
        { 40, 2, "50", true }, // not in the article list
    };
    for (const Caso &c : casos) {
        MsjGuion guion;
        EXPECT_EQ(VerificarDirectivasDeVentas(2, c.empresa, 60, true, imp(c.valor), 1, c.articulo),
            c.pasa)
            << c.empresa << " " << c.articulo << " " << c.valor;
        EXPECT_EQ(guion.pedidos().size(), c.pasa ? 0u : 1u);
        if (!c.pasa) {
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
            EXPECT_EQ(guion.ultimo().texto.toStdString(),
                "La operación sobrepasa la cantidad de 10,00 establecida en la directiva de venta "
                "\"Tope tornillos\"que limita la venta del producto \"A1 - Tornillo\"\na la "
                "Empresa "
                "\"Cuarenta SA\"\n");
        }
    }
    // Without messages the answer is the same and nothing is shown.
    MsjGuion guion;
    EXPECT_FALSE(VerificarDirectivasDeVentas(2, 40, 60, false, imp("3"), 1, 1));
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(DirectivasVentasTest, VendedorYPuntoDeVentaLimitanLaDirectivaYLoVendido)
{
    const qint64 d = directiva("Por vendedor", 2, 0, true, false, false, false);
    vendedor(d, 60);
    articulo(d, 1, "10,00");
    ptoVta(d, 1);
    venta(1, 40, 60, 1, "6", "1", 400); // no period: an old sale counts
    venta(1, 41, 60, 1, "3", "1"); // every customer counts
    venta(1, 40, 61, 1, "50", "1"); // another seller
    venta(1, 40, 60, 2, "50", "1"); // another point of sale

    MsjGuion guion;
    EXPECT_TRUE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("1"), 1, 1));
    EXPECT_FALSE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("2"), 1, 1));
    EXPECT_TRUE(VerificarDirectivasDeVentas(2, 40, 61, true, imp("100"), 1, 1));
    EXPECT_TRUE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("100"), 2, 1));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.ultimo().texto.endsWith(QStringLiteral(
        "\"\nasignada al Vendedor \"Vendedor Uno\"\na traves del Punto de Venta \"0001\"\n")))
        << guion.ultimo().texto.toStdString();
}

TEST_F(DirectivasVentasTest, ImporteDeTodosLosArticulosEnElAnio)
{
    // All articles: the limit lives in the article list's first row, in the system's format.
    const qint64 d = directiva("Tope anual", 1, 1, true, true, true, true);
    articulo(d, 2, "1.500,00");
    venta(1, 40, 60, 1, "2", "300");
    venta(2, 41, 61, 2, "4", "100");
    venta(2, 41, 61, 2, "1000", "1", 800); // more than a year back

    MsjGuion guion;
    EXPECT_TRUE(VerificarDirectivasDeVentas(1, 40, 60, true, imp("500"), 1, 1));
    EXPECT_FALSE(VerificarDirectivasDeVentas(1, 40, 60, true, imp("500.01"), 1, 1));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("La operación sobrepasa el importe de 1.500,00 establecida en la directiva "
                       "de venta \"Tope anual\"que limita la venta al superar dicho importe por un "
                       "perido de tiempo\n"));
}

// A directive of one customer and one seller counts only their sales, over every article.
TEST_F(DirectivasVentasTest, ImporteDeTodosLosArticulosDeUnClienteYUnVendedor)
{
    const qint64 d = directiva("Tope del cliente", 1, 1, false, false, true, true);
    empresa(d, 40);
    vendedor(d, 60);
    articulo(d, 2, "1.500,00");
    venta(1, 40, 60, 1, "2", "300"); // counts: 600
    venta(2, 41, 60, 1, "4", "100"); // another customer
    venta(2, 40, 61, 1, "1", "300"); // another seller

    MsjGuion guion;
    EXPECT_TRUE(VerificarDirectivasDeVentas(1, 40, 60, true, imp("900"), 1, 1));
    EXPECT_FALSE(VerificarDirectivasDeVentas(1, 40, 60, true, imp("900.01"), 1, 1));
    EXPECT_EQ(guion.pedidos().size(), 1u);
}

TEST_F(DirectivasVentasTest, DenegarDescuentosYUnaNegativaEntreDirectivasQuePasan)
{
    const qint64 d = directiva("Sin descuentos", 6, 0, false, true, true, true);
    empresa(d, 40);
    empresa(d, 41, 22); // a deleted member does not count
    // Applies to nobody: no customer listed and not for all of them.
    directiva("Vacia", 6, 0, false, true, true, true);

    {
        MsjGuion guion;
        EXPECT_FALSE(VerificarDirectivasDeVentas(6, 40, 60, true, TImporte(), 1, 1));
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("La directiva de venta \"Sin descuentos\",\nlimita la aplicación de "
                           "descuentos a la Empresa \"Cuarenta SA\"\n"));
        EXPECT_TRUE(VerificarDirectivasDeVentas(6, 41, 60, true, TImporte(), 1, 1));
        EXPECT_EQ(guion.pedidos().size(), 1u);
    }

    // Two quantity directives: the first refuses, the second passes; any refusal refuses, and
    // every refusal shows its message.
    const qint64 a = directiva("Estricta", 2, 0, true, true, false, true);
    articulo(a, 1, "1,00");
    const qint64 b = directiva("Amplia", 2, 0, true, true, false, true);
    articulo(b, 1, "1.000,00");
    const qint64 c = directiva("Estricta 2", 2, 0, true, true, false, true);
    articulo(c, 1, "2,00");
    // Another kind and a deleted directive are not looked at.
    const qint64 e = directiva("Borrada", 2, 0, true, true, false, true);
    articulo(e, 1, "0");
    exec(
        QStringLiteral("UPDATE DirectivasDeVentas SET Estado = 22 WHERE Id_Directiva = %1").arg(e));

    MsjGuion guion;
    EXPECT_FALSE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("5"), 1, 1));
    ASSERT_EQ(guion.pedidos().size(), 2u);
    EXPECT_TRUE(guion.pedidos()[0].texto.contains(QStringLiteral("\"Estricta\"")));
    EXPECT_TRUE(guion.pedidos()[1].texto.contains(QStringLiteral("\"Estricta 2\"")));
    EXPECT_TRUE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("1"), 1, 1));
    EXPECT_TRUE(VerificarDirectivasDeVentas(2, 40, 60, true, imp("1000"), 1, 2)); // not listed
}

TEST(ValorDirectiva, SeLeeYSeEscribeEnElFormatoDelSistema)
{
    // Whatever the machine's locale.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Caso
    {
        const char *texto;
        const char *valor;
    } casos[] = {
        { "1.500,00", "1500" },
        { "1.234.567,89", "1234567.89" },
        { "0,5", "0.5" },
        { "10", "10" },
        { "$ 2.000,50", "2000.5" },
        { "", "0" },
        { "sin valor", "0" },
        { "-3,25", "-3.25" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LeerValorDirectiva(QString::fromLatin1(c.texto)), imp(c.valor)) << c.texto;
    EXPECT_EQ(FormatearValorDirectiva(imp("1500")), QStringLiteral("1.500,00"));
    EXPECT_EQ(FormatearValorDirectiva(imp("1234567.899")), QStringLiteral("1.234.567,90"));
    EXPECT_EQ(FormatearValorDirectiva(imp("0.5")), QStringLiteral("0,50"));
    EXPECT_EQ(FormatearValorDirectiva(imp("-999")), QStringLiteral("-999,00"));
    EXPECT_EQ(LeerValorDirectiva(FormatearValorDirectiva(imp("1500"))), imp("1500"));
    QLocale::setDefault(anterior);
}

} // namespace
} // namespace pruebas
