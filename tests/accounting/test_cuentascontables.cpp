// Account codes and their arithmetic under the settings, loading accounts, the imputable ones
// and the model chart, through the program's routines on the private server.

#include "accounting/cuentascontables.h"
#include "foundation/kzstring.h"
#include "tests/accounting/contab_prueba.h"

namespace pruebas {
namespace {

// Checks the digit arithmetic on account codes as plain functions over a settings struct, then the
// routines that read and write accounts in the database. The first two tests pass their settings
// in, so they need no fixture; the rest go through CuentasContablesTest, which activates a fiscal
// year before the test body. This function supplies the second layout: levels of 1, 1, 1, 2 and 2
// digits, 7 in total, against 8 by default. In the rows written here, Estado 20 marks an active
// account and 22 a deleted one.
TRContabDatos datosModelo()
{
    TRContabDatos d;
    d.LargoNivel[3] = 2;
    d.LargoNivel[4] = 2;
    d.MaskCuenta = QStringLiteral("#.#.#/##/##");
    return d;
}

// Level n owns a fixed run of digits, so its highest value depends on its length: 9 for one digit,
// 99 for two, 999 for three. A level past the configured five is refused with a different reason
// from a level that is full.
TEST(CodigosCuenta, NextCodeAtEachLevelAndItsLimits)
{
    const TRContabDatos defecto;
    const TRContabDatos modelo = datosModelo();
    struct Caso
    {
        const TRContabDatos &d;
        const char *codigo;
        int nivel;
        const char *esperado; // empty: refused with the reason
        const char *motivo;
    };
    // Read 11201005 as 1, 1, 2, 01, 005: raising level 3 gives 1, 1, 3, 01, 005, hence 11301005.
    // Level 5 stops at 999 under the default lengths but at 99 under the model's, which is why
    // 1110199 is refused.
    const Caso casos[] = {
        { defecto, "", 1, "10000000", "" },
        { defecto, "10000000", 1, "20000000", "" },
        { defecto, "10000000", 2, "11000000", "" },
        { defecto, "10000000", 4, "10001000", "" },
        { defecto, "10000000", 5, "10000001", "" },
        { defecto, "10000998", 5, "10000999", "" }, // a level of 3 digits goes up to 999
        { defecto, "10000999", 5, "", "Se ha alcanzado el valor máximo del nivel 5" },
        { defecto, "10099000", 4, "", "Se ha alcanzado el valor máximo del nivel 4" },
        { defecto, "90000000", 1, "", "Se ha alcanzado el valor máximo del nivel 1" },
        { defecto, "10000000", 6, "", "Se ha alcanzado cantidad máxima de niveles" },
        // Deeper parts are kept as they are; a short code reads padded with zeros.
        { defecto, "11201005", 3, "11301005", "" },
        { defecto, "1", 2, "11000000", "" },
        { modelo, "1110100", 5, "1110101", "" },
        { modelo, "1110199", 5, "", "Se ha alcanzado el valor máximo del nivel 5" },
        { modelo, "1110000", 4, "1110100", "" },
    };
    for (const Caso &c : casos) {
        QString codigo = QString::fromLatin1(c.codigo);
        QString motivo;
        // The code is changed in place, and a refusal must leave it empty as well as return false.
        const bool ok = IncrementarCodigoNivel(c.d, codigo, c.nivel, &motivo);
        EXPECT_EQ(codigo, QLatin1String(c.esperado)) << c.codigo << " nivel " << c.nivel;
        EXPECT_EQ(ok, *c.esperado != 0) << c.codigo;
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo)) << c.codigo;
    }
}

TEST(CodigosCuenta, SplitJoinAndMask)
{
    const TRContabDatos d;
    // The digits fall as 1, 2, 3, 04, 567, and the two slots past the fifth level stay 0. The
    // extra parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(DescomponerCodigoCuenta(d, "12304567"), (TNivelesCodigo { 1, 2, 3, 4, 567, 0, 0 }));
    EXPECT_EQ(DescomponerCodigoCuenta(d, "1"), (TNivelesCodigo { 1, 0, 0, 0, 0, 0, 0 }));
    // Digits beyond the code's length stay in the last level.
    EXPECT_EQ(DescomponerCodigoCuenta(d, "123045671"), (TNivelesCodigo { 1, 2, 3, 4, 5671, 0, 0 }));
    EXPECT_EQ(ComponerCodigoCuenta(d, { 1, 2, 3, 4, 5, 0, 0 }), "12304005");
    // Level 4 has two digits, so 123 keeps its first two and becomes 12; the neighbouring levels
    // do not shift.
    EXPECT_EQ(ComponerCodigoCuenta(d, { 1, 0, 0, 123, 0, 0, 0 }), "10012000") << "cut to the level";
    EXPECT_EQ(LargoCodigoCuenta(d), 8);
    EXPECT_EQ(FormatearCodigoCuenta(d, "10101001"), "1.0.1/01/001");
    // Positions with no digit show as underscores, which SoloNumeros below drops along with the
    // separators.
    EXPECT_EQ(FormatearCodigoCuenta(d, "101"), "1.0.1/__/___");
    EXPECT_EQ(FormatearCodigoCuenta(datosModelo(), "1110101"), "1.1.1/01/01");
    EXPECT_EQ(SoloNumeros("1.1.1/01/0_"), "111010");
}

class CuentasContablesTest : public ContabTest
{
protected:
    void SetUp() override
    {
        ContabTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the year would be activated on a broken setup.
        if (!HasFatalFailure())
            activarEjercicio();
    }
    // Sees active rows only and does not filter by entity, so the code has to be unique among the
    // test's active accounts.
    qint64 idDe(const char *codigo)
    {
        return entero(QStringLiteral("SELECT Id_CuentaContab FROM ContabCuentas WHERE Codigo = "
                                     "'%1' AND Estado = 20")
                          .arg(QLatin1String(codigo)));
    }
};

TEST_F(CuentasContablesTest, AFreeCodeSkipsTakenOnesAndReusesDeletedOnes)
{
    exec("INSERT INTO ContabCuentas (Id_Entidad, Codigo, Descripcion, Estado) VALUES "
         "(5, '10000000', 'A', 20), (5, '11000000', 'B', 20), (5, '12000000', 'C', 22), "
         "(6, '13000000', 'Otra entidad', 20)");
    EXPECT_TRUE(ExisteCodigoCuenta("11000000"));
    EXPECT_FALSE(ExisteCodigoCuenta("12000000"));
    EXPECT_FALSE(ExisteCodigoCuenta(""));
    MsjGuion guion;
    QString nuevo;
    // 11000000 is active, while the row at 12000000 is deleted, so the search stops there.
    EXPECT_TRUE(ProximoCodigoLibre("10000000", 2, nuevo));
    EXPECT_EQ(nuevo, "12000000");
    exec("UPDATE ContabCuentas SET Estado = 20 WHERE Codigo = '12000000'");
    EXPECT_TRUE(ProximoCodigoLibre("10000000", 2, nuevo));
    EXPECT_EQ(nuevo, "13000000") << "una cuenta de otra entidad no ocupa el código";
    // A refusal clears the result and shows the reason; the single text checked below also proves
    // that the two successful searches said nothing.
    EXPECT_FALSE(ProximoCodigoLibre("10000000", 6, nuevo));
    EXPECT_EQ(nuevo, "");
    EXPECT_EQ(guion.textos(), QStringList { "Se ha alcanzado cantidad máxima de niveles" });
}

TEST_F(CuentasContablesTest, TheModelChartIsGeneratedWholeAndAlignsTheSettings)
{
    ASSERT_TRUE(GenerarPlanDeCuentasModelo());
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM ContabCuentas WHERE Id_Entidad = 5 AND Estado = 20"), 211);
    // Each account's ancestors are the accounts above it.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', GetCodigoCuentaContab(Id_CCPadre1), "
                    "GetCodigoCuentaContab(Id_CCPadre2), GetCodigoCuentaContab(Id_CCPadre3), "
                    "GetCodigoCuentaContab(Id_CCPadre4), IFNULL(Id_CCPadre5, 'NULL')) FROM "
                    "ContabCuentas WHERE Descripcion = 'Caja Central'")
                  .toString(),
        "1000000|1100000|1110000|1110100|NULL");
    // First-level accounts are the ones without a first ancestor, so this counts the chart's
    // roots.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabCuentas WHERE Id_CCPadre1 IS NULL"), 4);
    // Exactly the leaves are imputable.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabCuentas AS C WHERE C.Imputable <> (NOT EXISTS "
                     "(SELECT 1 FROM ContabCuentas AS S WHERE C.Id_CuentaContab IN "
                     "(S.Id_CCPadre1, S.Id_CCPadre2, S.Id_CCPadre3, S.Id_CCPadre4)))"),
        0);
    EXPECT_EQ(entero("SELECT Imputable FROM ContabCuentas WHERE Descripcion = 'Caja Central'"), 1);
    EXPECT_EQ(entero("SELECT Imputable FROM ContabCuentas WHERE Descripcion = 'CAJAS'"), 0);
    EXPECT_EQ(valor("SELECT Descripcion FROM ContabCuentas WHERE Codigo = '1110102'").toString(),
        QStringLiteral("Caja en Dólar estadounidense"));

    // Generating the chart must also refresh the settings held in memory: level 5 goes from 3
    // digits to 2, and the mask with it.
    const TRContabDatos &d = ContabDatos();
    EXPECT_EQ(d.CantidadNiveles, 5);
    // LargoNivel has room for more levels than are in use, so only the first five are compared.
    EXPECT_EQ(QList<int>(d.LargoNivel, d.LargoNivel + 5), (QList<int> { 1, 1, 1, 2, 2 }));
    EXPECT_EQ(d.MaskCuenta, "#.#.#/##/##");
    // The arithmetic now works on the model's codes.
    MsjGuion guion;
    QString nuevo;
    // 1110102 is taken by the dollar cash account, so the next free code is 1110103.
    EXPECT_TRUE(ProximoCodigoLibre("1110101", 5, nuevo));
    EXPECT_EQ(nuevo, "1110103");
    EXPECT_TRUE(ProximoCodigoLibre("1110100", 4, nuevo));
    EXPECT_EQ(nuevo, "1110300");
    EXPECT_EQ(FormatearCodigoCuenta("1110101"), "1.1.1/01/01");

    EXPECT_EQ(CantidadSubcuentas(idDe("1110000")), 6);
    EXPECT_EQ(CantidadSubcuentas(idDe("1110101")), 0);
    EXPECT_EQ(CantidadSubcuentas(0), 0);
    // A chart that is not empty is left alone.
    EXPECT_FALSE(GenerarPlanDeCuentasModelo());
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabCuentas"), 211);
}

TEST_F(CuentasContablesTest, AFailedModelChartLeavesNothing)
{
    exec("CREATE TRIGGER TrgSinPasivo BEFORE INSERT ON ContabCuentas FOR EACH ROW BEGIN IF "
         "NEW.Codigo = '2000000' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'; END IF; "
         "END");
    int ultimo = 0;
    EXPECT_FALSE(GenerarPlanDeCuentasModelo([&](int pos, int total) {
        ultimo = pos;
        EXPECT_EQ(total, 211);
    }));
    // More than 100 accounts had been reached when the trigger refused 2000000, so the empty table
    // below shows that rows already written were undone.
    EXPECT_GT(ultimo, 100);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabCuentas"), 0);
    // The mask still has three digits at level 5: the settings stay as they were, along with the
    // accounts.
    EXPECT_EQ(valor("SELECT MaskCuenta FROM ContabDatos").toString(), "#.#.#/##/###");
}

TEST_F(CuentasContablesTest, AccountsLoadByIdCodeAndDescription)
{
    // Ids are fixed so the checks can name them. Account 33 is a deleted child of 31.
    exec("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, Descripcion, "
         "Imputable, SaldoHabitual, Id_CCPadre1, Estado) VALUES "
         "(31, 5, '10000000', 'ACTIVO', FALSE, 'D', NULL, 20), "
         "(32, 5, '11000000', 'Caja O''Higgins', TRUE, 'H', 31, 20), "
         "(33, 5, '12000000', 'Vieja', TRUE, 'D', 31, 22)");
    TRCuentaContable c;
    ASSERT_TRUE(CargarCuentaContable(TClaveCuenta::Codigo, "11", c)) << "código corto, completado";
    EXPECT_EQ(c.IdCuentaContab, 32);
    EXPECT_EQ(c.Descripcion, "Caja O'Higgins");
    EXPECT_TRUE(c.Imputable);
    EXPECT_EQ(c.SaldoHabitual, u'H');
    EXPECT_EQ(c.IdCCPadre[0], 31);
    EXPECT_TRUE(CargarCuentaContable(TClaveCuenta::Descripcion, "Caja O'Higgins", c));
    EXPECT_TRUE(CargarCuentaContable(33, c)) << "por id también las eliminadas";
    EXPECT_EQ(c.Estado, 22);
    // 12 is completed to 12000000, which only the deleted row holds; lookup by code skips it,
    // unlike lookup by id.
    EXPECT_FALSE(CargarCuentaContable(TClaveCuenta::Codigo, "12", c));
    // With no account, the code is a row of zeros as long as the configured one, 8 digits here.
    EXPECT_EQ(GetCodigoCuenta(0), "00000000");
    EXPECT_EQ(GetDescripcionCuenta(0), "");
    EXPECT_EQ(GetCodigoCuenta(32), "11000000");
    EXPECT_EQ(CantidadSubcuentas(31), 1) << "sin las eliminadas";
    EXPECT_FALSE(CuentaConMovimientos(32));
    // The test adds only a detail line, with no entry row: the line alone counts as movement.
    exec("INSERT INTO ContabAsientosDetalle (Id_Asiento, Id_CuentaContab, ValorDebe) VALUES "
         "(1, 32, 5)");
    EXPECT_TRUE(CuentaConMovimientos(32));

    // Clearing the flags first means the 1 for account 32 has to be worked out again. 31 has an
    // active child and stays 0; 33 has no children but is deleted, so it is not marked.
    exec("UPDATE ContabCuentas SET Imputable = FALSE");
    EXPECT_TRUE(MarcarCuentasImputables());
    EXPECT_EQ(columna("SELECT CONCAT(Id_CuentaContab, ':', Imputable) FROM ContabCuentas ORDER "
                      "BY 1"),
        (QStringList { "31:0", "32:1", "33:0" }));
}

} // namespace
} // namespace pruebas
