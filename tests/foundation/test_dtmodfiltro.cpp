// The standard row filter, the current entity and branch, the branch's default deposits and the
// system's points of sale, on a full company database.

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzstring.h"
#include "platform/hook.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>

// Plain text for readable failure messages.
static std::string t(const QString &s)
{
    return s.toStdString();
}

static std::string t(const QStringList &l)
{
    return l.join(QStringLiteral("\n")).toStdString();
}

namespace {

const qint64 kEntidadGrande = 30712345678123; // past 32 bits, as ids built from a CUIT are

class FiltroSistemaTest : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial) VALUES "
             "(5, '20111111112', 'Cinco SA'), (7, '20222222223', 'Siete SRL'), "
             "(30712345678123, '30712345678', 'Grande SA')");
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, Nombre, DefaultIdDepositoIN, "
             "DefaultIdDepositoOUT) VALUES (1, 5, 'Central', 4, 6), (2, 7, 'Norte', 3, 3)");
        // Vouchers' lines: entity 5 in branches 1 and 2 (active, deleted, annulled), entity 7.
        exec("INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Vendedor, "
             "Estado) VALUES (1, 5, 1, 1, 42, 20), (2, 5, 1, 1, 42, 22), (3, 5, 1, 2, 43, 3), "
             "(4, 5, 2, 2, 42, 20), (5, 7, 2, 3, 42, 20)");
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Estado) VALUES (1, 5, '0002', 'Mostrador', 20), (2, 5, '0001', 'Borrado', 22), "
             "(3, 7, '0003', 'Sucursal Norte', 20)");

        ASSERT_NE(CrearDtMod(), nullptr);
        ASSERT_TRUE(conectar(DtMod->MyConnection))
            << DtMod->MyConnection->lastErrorText().toStdString();
        ASSERT_TRUE(PosicionarEntidad(5));
        ASSERT_TRUE(PosicionarSucursal(1));
    }
    void TearDown() override
    {
        LiberarDtMod();
        FijarIdVendedorUsuario({});
        FijarDefaultIdPtoVta({});
        FijarFiltroPtosVtaDenegados({});
        FijarEsSupervisor({});
        CompanyDatabaseTest::TearDown();
    }
    bool conectar(platform::Connection *c)
    {
        return testsupport::openOnTestServer(c, databaseName());
    }
    QVariant valor(const QString &sql)
    {
        return testsupport::firstValue(db(), sql).value_or(QVariant());
    }
    // The values of one column over every row of an open query.
    static QStringList columna(platform::Query &q, const QString &campo)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(campo).asString();
        return r;
    }
};

} // namespace

TEST_F(FiltroSistemaTest, ConditionTextFollowsTheFlagsAndTheAlias)
{
    struct Caso
    {
        TFiltroSistema flags;
        const char *alias;
        const char *esperado;
    };
    const Caso casos[] = {
        { 0x21, "", " NOT(Estado = 22)AND(Id_Entidad = 5)" },
        { 0x63, "F",
            " NOT(F.Estado = 3)AND NOT(F.Estado = 22)AND(F.Id_Sucursal = 1)AND(F.Id_Entidad = 5)" },
        { 0x81, "", " (Estado = 20)AND(Id_Entidad = 5)" },
        { 0x01, "", "(Id_Entidad = 5)" },
        { 0xE0, "", " (Estado = 20)" },
        { 0x21, "C.", " NOT(C.Estado = 22)AND(C.Id_Entidad = 5)" },
        { 0x21, "C", " NOT(C.Estado = 22)AND(C.Id_Entidad = 5)" },
        { 0x61, "", " NOT(Estado = 3)AND NOT(Estado = 22)AND(Id_Entidad = 5)" },
        { 0x23, "V.", " NOT(V.Estado = 22)AND(V.Id_Sucursal = 1)AND(V.Id_Entidad = 5)" },
        { 0x40, "", " NOT(Estado = 3)" },
        { 0x20, "", " NOT(Estado = 22)" },
        { 0x03, "", "(Id_Sucursal = 1)AND(Id_Entidad = 5)" },
        { 0x02, "", "(Id_Sucursal = 1)" },
        // Without the hooks the seller and the workstation's point of sale are 0.
        { 0x14, "", "(Id_Vendedor = 0)AND(Id_PtoVta = 0)" },
        // Bit 3 belongs to the user-scoped filter; alone, like no bits, it gives no text.
        { 0x08, "", "" },
        { 0x00, "A", "" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(t(ArmaFiltroSistema(c.flags, c.alias)), c.esperado)
            << "flags " << int(c.flags) << " alias " << c.alias;

    FijarIdVendedorUsuario([] { return qint64(9000000000); });
    FijarDefaultIdPtoVta([] { return 3; });
    EXPECT_EQ(t(ArmaFiltroSistema(0x16, "V")),
        "(V.Id_Vendedor = 9000000000)AND(V.Id_PtoVta = 3)AND(V.Id_Sucursal = 1)");
    EXPECT_EQ(t(ArmaFiltroSistema(0xFF)),
        " (Estado = 20)AND(Id_Vendedor = 9000000000)AND(Id_PtoVta = 3)AND(Id_Sucursal = 1)"
        "AND(Id_Entidad = 5)");
    EXPECT_EQ(t(ArmaFiltroSistema(0x30)), " NOT(Estado = 22)AND(Id_Vendedor = 9000000000)");
}

TEST_F(FiltroSistemaTest, AnAliasThatIsNotAPlainNameIsRefused)
{
    for (const char *alias : { "F; DROP TABLE Ventas", "F.Estado", "V..", "a b", " F", "1V", "`V`",
             "V)OR(1=1", ".", "V.--" }) {
        EXPECT_THROW(ArmaFiltroSistema(0x21, alias), EKzError) << alias;
        platform::Query q(DtMod->MyConnection);
        q.setSql({ "SELECT *", "FROM Ventas" });
        EXPECT_THROW(AplicarFiltroSistema(0x21, alias, &q), EKzError) << alias;
        EXPECT_EQ(t(q.sql()), "SELECT *\nFROM Ventas") << alias;
    }
    for (const char *alias : { "Ventas", "_t1", "V$", "T_2." })
        EXPECT_NO_THROW(ArmaFiltroSistema(0x21, alias)) << alias;
}

TEST_F(FiltroSistemaTest, SplicedQueriesKeepTheirClausesAndRunOnTheCompanyDatabase)
{
    struct Caso
    {
        const char *nombre;
        TFiltroSistema flags;
        const char *alias;
        QStringList sql;
        QStringList esperado;
        QStringList filas; // first column of the rows the query then returns
    };
    const Caso casos[] = {
        { "sin WHERE", 0x21, "", { "SELECT *", "FROM Ventas" },
            { "SELECT *", "FROM Ventas", "WHERE  NOT(Estado = 22)AND(Id_Entidad = 5)" },
            { "1", "3", "4" } },
        { "WHERE y ORDER BY", 0x63, "V",
            { "SELECT V.Id_Venta, V.Estado", "FROM Ventas AS V", "WHERE (V.Id_PtoVta < 3)",
                "ORDER BY V.Id_Venta DESC" },
            { "SELECT V.Id_Venta, V.Estado", "FROM Ventas AS V", "WHERE (V.Id_PtoVta < 3)",
                "  AND NOT(V.Estado = 3)AND NOT(V.Estado = 22)AND(V.Id_Sucursal = 1)"
                "AND(V.Id_Entidad = 5)",
                "ORDER BY V.Id_Venta DESC" },
            { "1" } },
        { "GROUP BY, HAVING y ORDER BY", 0x21, "",
            { "SELECT Id_Sucursal, COUNT(*) AS Cantidad", "FROM Ventas", "GROUP BY Id_Sucursal",
                "HAVING (COUNT(*) > 0)", "ORDER BY Id_Sucursal DESC" },
            { "SELECT Id_Sucursal, COUNT(*) AS Cantidad", "FROM Ventas",
                "WHERE  NOT(Estado = 22)AND(Id_Entidad = 5)", "GROUP BY Id_Sucursal",
                "HAVING (COUNT(*) > 0)", "ORDER BY Id_Sucursal DESC" },
            { "2", "1" } },
        { "LIMIT", 0x01, "",
            { "SELECT Id_Venta", "FROM Ventas", "ORDER BY Id_Venta DESC", "LIMIT 2" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Entidad = 5)", "ORDER BY Id_Venta DESC",
                "LIMIT 2" },
            { "4", "3" } },
        { "WHERE en la última línea", 0x81, "",
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Sucursal = 1)" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Sucursal = 1)",
                "  AND (Estado = 20)AND(Id_Entidad = 5)" },
            { "1" } },
        { "WHERE de varias líneas", 0x20, "",
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Sucursal = 1)",
                "      AND(Id_PtoVta = 1)", "ORDER BY Id_Venta" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Sucursal = 1)",
                "      AND(Id_PtoVta = 1)", "  AND NOT(Estado = 22)", "ORDER BY Id_Venta" },
            { "1" } },
        // Without parentheses the filter would bind only to the last term, letting rows of
        // entity 7 through the first one.
        { "OR de nivel superior", 0x01, "",
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Sucursal = 2) OR (Id_PtoVta = 1)",
                "ORDER BY Id_Venta" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE ( (Id_Sucursal = 2) OR (Id_PtoVta = 1)", ")",
                "  AND(Id_Entidad = 5)", "ORDER BY Id_Venta" },
            { "1", "2", "4" } },
        { "OR entre paréntesis", 0x01, "",
            { "SELECT Id_Venta", "FROM Ventas", "WHERE ((Id_Sucursal = 2) OR (Id_PtoVta = 1))",
                "      AND (Estado = 20) -- OR comentado", "ORDER BY Id_Venta" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE ((Id_Sucursal = 2) OR (Id_PtoVta = 1))",
                "      AND (Estado = 20) -- OR comentado", "  AND(Id_Entidad = 5)",
                "ORDER BY Id_Venta" },
            { "1", "4" } },
        // A closing ";" stays at the end of the statement, after the condition.
        { "WHERE con punto y coma", 0x21, "",
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Sucursal = 1);" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Sucursal = 1)",
                "  AND NOT(Estado = 22)AND(Id_Entidad = 5);" },
            { "1", "3" } },
        { "ORDER BY con punto y coma", 0x01, "",
            { "SELECT Id_Venta", "FROM Ventas", "ORDER BY Id_Venta DESC; -- fin ;" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Entidad = 5)",
                "ORDER BY Id_Venta DESC; -- fin ;" },
            { "4", "3", "2", "1" } },
        // No condition bits: the text stays as it was, never a bare WHERE nor a dangling AND.
        { "sin bits", 0x00, "", { "SELECT Id_Venta", "FROM Ventas", "ORDER BY Id_Venta" },
            { "SELECT Id_Venta", "FROM Ventas", "ORDER BY Id_Venta" },
            { "1", "2", "3", "4", "5" } },
        { "solo el bit 3", 0x08, "", { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Venta > 4)" },
            { "SELECT Id_Venta", "FROM Ventas", "WHERE (Id_Venta > 4)" }, { "5" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        platform::Query q(DtMod->MyConnection);
        q.setSql(c.sql);
        AplicarFiltroSistema(c.flags, c.alias, &q);
        EXPECT_EQ(t(q.sql()), t(c.esperado));
        ASSERT_NO_THROW(q.open());
        EXPECT_EQ(t(columna(q, q.field(0).name())), t(c.filas));
    }

    // Counts come back as 64-bit values.
    platform::Query q(DtMod->MyConnection);
    q.setSql({ "SELECT COUNT(*) AS Cantidad", "FROM Ventas" });
    AplicarFiltroSistema(0x61, "", static_cast<QObject *>(&q));
    q.open();
    EXPECT_EQ(q.fieldByName("Cantidad").asInteger(), qint64(2));
}

TEST_F(FiltroSistemaTest, ScriptsAreFilteredAndOtherComponentsLeftAlone)
{
    platform::SqlScript borrar(DtMod->MyConnection);
    borrar.setSql({ "DELETE", "FROM Ventas" });
    AplicarFiltroSistema(0x03, "", static_cast<QObject *>(&borrar));
    EXPECT_EQ(t(borrar.sql()), "DELETE\nFROM Ventas\nWHERE (Id_Sucursal = 1)AND(Id_Entidad = 5)");
    borrar.execute();
    EXPECT_EQ(
        t(valor("SELECT GROUP_CONCAT(Id_Venta ORDER BY Id_Venta) FROM Ventas").toString()), "4,5");

    platform::Table tabla(DtMod->MyConnection);
    tabla.setTableName("Ventas");
    EXPECT_NO_THROW(AplicarFiltroSistema(0x21, "", static_cast<QObject *>(&tabla)));
    EXPECT_TRUE(tabla.filterSql().isEmpty());
    EXPECT_NO_THROW(AplicarFiltroSistema(0x21, "", static_cast<QObject *>(nullptr)));

    // Several statements cannot take one filter: the first would run without it.
    platform::SqlScript dos(DtMod->MyConnection);
    const QStringList sentencias { "DELETE FROM Ventas;", "DELETE FROM PuntosDeVentas;" };
    dos.setSql(sentencias);
    EXPECT_THROW(AplicarFiltroSistema(0x01, "", &dos), EKzError);
    EXPECT_EQ(t(dos.sql()), t(sentencias));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM PuntosDeVentas").toLongLong(), 3);

    // A line the clause readers would drop (a code line they take for a marker) is not lost:
    // the text is refused and stays as it was, rather than run without its condition.
    const QStringList dudosa { "SELECT Id_Venta", "FROM Ventas",
        "WHERE (Id_Entidad = 7) -- GROUP anterior", "ORDER BY Id_Venta" };
    platform::Query q(DtMod->MyConnection);
    q.setSql(dudosa);
    EXPECT_THROW(AplicarFiltroSistema(0x20, "", &q), EKzError);
    EXPECT_EQ(t(q.sql()), t(dudosa));
}

TEST_F(FiltroSistemaTest, PositioningMovesTheCurrentEntityAndBranch)
{
    EXPECT_EQ(GetIdEntidad(), 5);
    EXPECT_EQ(GetIdSucursal(), 1);

    EXPECT_TRUE(PosicionarEntidad(kEntidadGrande));
    EXPECT_EQ(GetIdEntidad(), kEntidadGrande);
    EXPECT_EQ(t(ArmaFiltroSistema(0x01)), "(Id_Entidad = 30712345678123)");
    EXPECT_TRUE(PosicionarSucursal(2));
    EXPECT_EQ(GetIdSucursal(), 2);

    // Not found: false, and the table stands on its first row.
    EXPECT_FALSE(PosicionarEntidad(6));
    EXPECT_EQ(GetIdEntidad(), 5);
    EXPECT_FALSE(PosicionarSucursal(9));
    EXPECT_EQ(GetIdSucursal(), 1);

    // Positioning rereads the table: a row added meanwhile is found.
    exec("INSERT INTO Entidades (Id_Entidad, NroCUIT) VALUES (11, '20333333334')");
    EXPECT_TRUE(PosicionarEntidad(11));
    EXPECT_EQ(GetIdEntidad(), 11);

    // No rows: no current entity, and filters find nothing.
    exec("DELETE FROM Entidades");
    EXPECT_FALSE(PosicionarEntidad(5));
    EXPECT_EQ(GetIdEntidad(), 0);
    EXPECT_EQ(t(ArmaFiltroSistema(0x21)), " NOT(Estado = 22)AND(Id_Entidad = 0)");

    // Without the module every current value is 0 and nothing is touched.
    LiberarDtMod();
    EXPECT_EQ(GetIdEntidad(), 0);
    EXPECT_EQ(GetIdSucursal(), 0);
    EXPECT_EQ(t(ArmaFiltroSistema(0x03)), "(Id_Sucursal = 0)AND(Id_Entidad = 0)");
    EXPECT_FALSE(PosicionarEntidad(7));
    EXPECT_FALSE(PosicionarSucursal(2));
    EXPECT_EQ(GetDefaultIdDepositoIN(), 0);
    EXPECT_EQ(GetDefaultIdDepositoOUT(), 0);
    EXPECT_NO_THROW(SetDefaultIdDepositoIN(1, 8));
    EXPECT_NO_THROW(AbrirPtosVtasSistema());
    EXPECT_EQ(valor("SELECT DefaultIdDepositoIN FROM Sucursales WHERE Id_Sucursal = 1").toInt(), 4);
}

TEST_F(FiltroSistemaTest, DefaultDepositsAreReadFreshAndStoredPerBranch)
{
    EXPECT_EQ(GetDefaultIdDepositoIN(), 4);
    EXPECT_EQ(GetDefaultIdDepositoOUT(), 6);

    // Another workstation's change is seen: the table is refreshed before reading.
    exec("UPDATE Sucursales SET DefaultIdDepositoIN = 5 WHERE Id_Sucursal = 1");
    EXPECT_EQ(GetDefaultIdDepositoIN(), 5);

    SetDefaultIdDepositoIN(1, 9);
    SetDefaultIdDepositoOUT(2, 8);
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(Id_Sucursal, ':', DefaultIdDepositoIN, '/', "
                    "DefaultIdDepositoOUT) ORDER BY Id_Sucursal) FROM Sucursales")
                  .toString()
                  .toStdString(),
        "1:9/6,2:3/8");
    EXPECT_EQ(GetIdSucursal(), 1); // still on the current branch
    EXPECT_EQ(GetDefaultIdDepositoIN(), 9);
    EXPECT_EQ(GetDefaultIdDepositoOUT(), 6);

    // Branch 0 changes nothing.
    SetDefaultIdDepositoIN(0, 1);
    SetDefaultIdDepositoOUT(0, 1);
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(Id_Sucursal, ':', DefaultIdDepositoIN, '/', "
                    "DefaultIdDepositoOUT) ORDER BY Id_Sucursal) FROM Sucursales")
                  .toString()
                  .toStdString(),
        "1:9/6,2:3/8");
    EXPECT_EQ(GetDefaultIdDepositoIN(), 9);
}

TEST_F(FiltroSistemaTest, SystemPointsOfSaleDependOnTheUser)
{
    // The session registers its own filter at start-up; first the standard one.
    const platform::ScopedSetter sinFiltroSesion(FijarFiltroPtosVtaDenegados, TFnFiltroUsuario {});
    platform::Query *q = DtMod->MyQPtosVtasSis;
    const QStringList cabecera { "SELECT *,",
        "       CONCAT(NroPtoVta, ' - ', Descripcion)AS NroYDesc", "FROM PuntosDeVentas" };

    // The supervisor sees every point of sale of the database.
    FijarEsSupervisor([] { return true; });
    AbrirPtosVtasSistema();
    EXPECT_EQ(t(q->sql()), t(cabecera + QStringList { "ORDER BY NroPtoVta" }));
    EXPECT_TRUE(q->isActive());
    EXPECT_EQ(
        t(columna(*q, "NroYDesc")), "0001 - Borrado\n0002 - Mostrador\n0003 - Sucursal Norte");
    for (const char *campo :
        { "Id_Entidad", "Id_PtoVtaClase", "CodActividad", "LastUpdate", "Usuario", "Estado" })
        EXPECT_NE(q->findField(campo), nullptr) << campo;

    // Any other user: the user-scoped filter with flags 0x21 and no alias.
    FijarEsSupervisor([] { return false; });
    AbrirPtosVtasSistema(); // without the hook: the standard filter as it stands
    EXPECT_EQ(t(q->sql()),
        t(cabecera
            + QStringList({ "WHERE  NOT(Estado = 22)AND(Id_Entidad = 5)", "ORDER BY NroPtoVta" })));
    EXPECT_EQ(t(columna(*q, "NroYDesc")), "0002 - Mostrador");

    TFiltroSistema flagsPedidos = 0;
    QString aliasPedido = "x";
    FijarFiltroPtosVtaDenegados([&](TFiltroSistema flags, const QString &alias) {
        flagsPedidos = flags;
        aliasPedido = alias;
        return ArmaFiltroSistema(
            TFiltroSistema(flags & ~0x01), alias); // a user not limited to the entity
    });
    AbrirPtosVtasSistema();
    EXPECT_EQ(flagsPedidos, 0x21);
    EXPECT_TRUE(aliasPedido.isEmpty());
    EXPECT_EQ(t(columna(*q, "NroYDesc")), "0002 - Mostrador\n0003 - Sucursal Norte");

    // A filter with nothing to say adds no bare WHERE.
    FijarFiltroPtosVtaDenegados([](TFiltroSistema, const QString &) { return QString(); });
    AbrirPtosVtasSistema();
    EXPECT_EQ(t(q->sql()), t(cabecera + QStringList { "ORDER BY NroPtoVta" }));
    EXPECT_EQ(q->recordCount(), 3);
}
