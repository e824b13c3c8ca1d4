// The number proposed for a new point of sale and the next voucher numbers of a point of sale, on
// a full company database.

#include "foundation/dtmod.h"
#include "foundation/mensajes.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"
#include "vouchers/puntosdeventa.h"

namespace {

const qint64 kEntidadGrande = 30712345678123; // past 32 bits, as ids built from a CUIT are

class PuntosDeVentaTest : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
    }
    void TearDown() override
    {
        LiberarDtMod();
        CompanyDatabaseTest::TearDown();
    }
};

} // namespace

TEST_F(PuntosDeVentaTest, NextPointOfSaleNumberOfAnEntity)
{
    // Entity 1: the highest live number is 0012 (0020 is deleted, 0015 belongs to entity 2).
    // Entity 3: only deleted rows. Entity 4: an annulled row still holds its number.
    // Entity 5: 9998 is the highest. The large entity checks 64-bit ids.
    exec("INSERT INTO PuntosDeVentas (Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
         "(1, '0003', 'a', 20), (1, '0012', 'b', 20), (1, '0020', 'c', 22), "
         "(2, '0015', 'd', 20), (3, '0007', 'e', 22), (4, '0040', 'f', 3), "
         "(5, '9998', 'g', 20), (5, '0001', 'h', 20), (30712345678123, '0099', 'i', 20)");
    struct Caso
    {
        qint64 entidad;
        const char *esperado;
    };
    const Caso casos[] = {
        { 1, "0013" }, { 2, "0016" }, { 3, "0001" }, { 4, "0041" }, { 5, "9999" }, { 6, "0001" },
        { kEntidadGrande, "0100" },
        { kEntidadGrande % 4294967296LL, "0001" }, // the id cut to 32 bits is another entity
    };
    MsjGuion guion;
    for (const Caso &c : casos)
        EXPECT_EQ(GetProximoNroPtoVta(c.entidad), QString::fromLatin1(c.esperado)) << c.entidad;
    EXPECT_TRUE(guion.pedidos().empty());
}

// Past 9999 there is no four-digit number left: the user is told and nothing is proposed,
// rather than "10000" cut to "1000", a number that may already be in use.
TEST_F(PuntosDeVentaTest, NoNumberPastTheLastFourDigitOne)
{
    exec("INSERT INTO PuntosDeVentas (Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
         "(1, '9999', 'a', 20), (1, '1000', 'b', 20)");
    MsjGuion guion;
    EXPECT_EQ(GetProximoNroPtoVta(1), QString());
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("No quedan números de punto de venta libres: el último posible es 9999."));

    // Once the 9999 point of sale is deleted the numbering goes on after the highest live one.
    exec("UPDATE PuntosDeVentas SET Estado = 22 WHERE NroPtoVta = '9999'");
    EXPECT_EQ(GetProximoNroPtoVta(1), QStringLiteral("1001"));
}

TEST_F(PuntosDeVentaTest, NextVoucherNumberOfATypeAtAPointOfSale)
{
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES "
         "(1, 12, 1), (1, 13, 4521), (2, 12, 12345678901), (3, 401, 8)");
    struct Caso
    {
        int ptoVta;
        int tipo;
        const char *texto;
        qint64 entero;
    };
    const Caso casos[] = {
        { 1, 12, "1", 1 }, { 1, 13, "4521", 4521 },
        { 2, 12, "12345678901", 12345678901LL }, // BIGINT numbers stay whole
        { 3, 401, "8", 8 }, // types above 255 are numbered too
        { 2, 13, "", 0 }, // no numerator of that type
        { 9, 12, "", 0 }, // no such point of sale
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ptoVta * 1000 + c.tipo);
        EXPECT_EQ(GetProxNroTipoComprobante(c.ptoVta, c.tipo), QString::fromLatin1(c.texto));
        EXPECT_EQ(GetProxNroTipoComprobanteInt(c.ptoVta, c.tipo), c.entero);
    }
}

// The numerators that the stored procedure creates for a new point of sale start at 1.
TEST_F(PuntosDeVentaTest, NumeratorsCreatedForANewPointOfSaleStartAtOne)
{
    exec("CALL InicNumeradoresComprobantes(6)");
    EXPECT_EQ(GetProxNroTipoComprobante(6, 12), QStringLiteral("1"));
    EXPECT_EQ(GetProxNroTipoComprobanteInt(6, 13), 1);
}

TEST(PuntosDeVentaSinModulo, NothingWithoutTheMainDataModule)
{
    ASSERT_EQ(DtMod, nullptr);
    EXPECT_EQ(GetProximoNroPtoVta(1), QString());
    EXPECT_EQ(GetProxNroTipoComprobante(1, 12), QString());
    EXPECT_EQ(GetProxNroTipoComprobanteInt(1, 12), 0);
}
