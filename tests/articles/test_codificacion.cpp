// The automatic code proposal over the numbering rules of the current entity.

#include "articles/codificacion.h"
#include "tests/companies/empresas_prueba.h"

using CodificacionTest = EmpresasTest;

// Keeps one rule at a time in the table and compares the proposal with a code worked out by hand.
// LargoTotal is the length of the whole code, prefix included.
TEST_F(CodificacionTest, ProposalFollowsTheRule)
{
    // The branch code replaces @CS in a prefix, so A@CS becomes A01 and leaves 10 - 3 = 7 places
    // for the number.
    exec("UPDATE Sucursales SET CodSucursal = '01' WHERE Id_Sucursal = 1");
    struct Caso
    {
        const char *prefijo;
        bool completa;
        const char *relleno;
        int largo;
        qint64 proximo;
        const char *esperado;
    };
    // With CL and a length of 6 there are 4 places: 5 is filled to ***5, while 123456 keeps only
    // 1234. ABCDE already takes up all 5 places, so the number drops out.
    const Caso casos[] = {
        { "A@CS", true, "0", 10, 37, "A010000037" }, // branch code, then 7 places
        { "a@cs", true, "0", 10, 37, "A010000037" }, // upper-cased before replacing
        { "P", false, "0", 10, 7, "P7" }, // no filling whatever the length
        { "CL", true, "*", 6, 5, "CL***5" },
        { "CL", true, "0", 6, 123456, "CL1234" }, // cut to its leading digits
        { "ABCDE", true, "0", 5, 9, "ABCDE" }, // no room left
        { "", true, "0", 5, 42, "00042" },
    };
    for (const Caso &c : casos) {
        // All the cases use the same object and article set, so the rule of the previous case has
        // to go first.
        exec("DELETE FROM Codificacion");
        exec(
            QStringLiteral("INSERT INTO Codificacion (Id_Entidad, Id_Objeto, Objeto, "
                           "Id_ConjuntoArt, Prefijo, CompletaCharRelleno, CharRelleno, LargoTotal, "
                           "ProxNroCodigo) VALUES (%1, 10, 'Clientes', 0, '%2', %3, '%4', %5, %6)")
                .arg(kUno)
                .arg(QLatin1String(c.prefijo))
                .arg(c.completa ? 1 : 0)
                .arg(QLatin1String(c.relleno))
                .arg(c.largo)
                .arg(c.proximo));
        // Starts with an old text to show that the proposal replaces it.
        QString codigo = QStringLiteral("viejo");
        EXPECT_TRUE(ProximoCodigo(ObjetoClientes, 0, codigo)) << c.prefijo;
        EXPECT_EQ(codigo, QLatin1String(c.esperado)) << c.prefijo;
    }
}

TEST_F(CodificacionTest, OnlyALiveRuleOfTheEntityProposesAndAdvancing)
{
    // Object 13 has a live rule, 12 a deleted one, 15 one of the other entity, and 1 a rule that
    // belongs to article set 3 instead of 0.
    exec(QStringLiteral(
        "INSERT INTO Codificacion (Id_Entidad, Id_Objeto, Id_ConjuntoArt, Prefijo, "
        "ProxNroCodigo, Estado) VALUES "
        "(%1, 13, 0, 'PR', 5, 20), (%1, 12, 0, 'VE', 1, 22), (%2, 15, 0, 'GA', 1, 20), "
        "(%1, 1, 3, 'AR', 8, 20)")
             .arg(kUno)
             .arg(kDos));
    QString codigo = QStringLiteral("x");
    EXPECT_FALSE(ProximoCodigo(0, 0, codigo));
    // A refusal also empties the code passed in.
    EXPECT_TRUE(codigo.isEmpty());
    EXPECT_FALSE(ProximoCodigo(ObjetoVendedores, 0, codigo)); // deleted
    EXPECT_FALSE(ProximoCodigo(ObjetoGarantes, 0, codigo)); // another entity
    EXPECT_FALSE(ProximoCodigo(ObjetoArticulos, 0, codigo)); // rule of another article set
    EXPECT_TRUE(ProximoCodigo(ObjetoArticulos, 3, codigo));
    EXPECT_EQ(codigo, QStringLiteral("AR8"));

    // The proposal does not move the counter; advancing does, for that rule only.
    EXPECT_TRUE(ProximoCodigo(ObjetoProveedores, 0, codigo));
    EXPECT_TRUE(ProximoCodigo(ObjetoProveedores, 0, codigo));
    EXPECT_EQ(codigo, QStringLiteral("PR5"));
    AvanzarProximoCodigo(ObjetoProveedores, 0);
    // The only rule for this object belongs to the other entity, so its counter must still be 1
    // below; object 0 has no rule and is ignored.
    AvanzarProximoCodigo(ObjetoGarantes, 0);
    AvanzarProximoCodigo(0, 0);
    EXPECT_TRUE(ProximoCodigo(ObjetoProveedores, 0, codigo));
    EXPECT_EQ(codigo, QStringLiteral("PR6"));
    EXPECT_EQ(cantidad("SELECT ProxNroCodigo FROM Codificacion WHERE Id_Objeto = 15"), 1);
    EXPECT_EQ(ObjetoCodificacionClaseEmpresa(QLatin1Char('P')), ObjetoProveedores);
    // A class letter without a numbering object gives 0, which ProximoCodigo refuses.
    EXPECT_EQ(ObjetoCodificacionClaseEmpresa(QLatin1Char('B')), 0);
}
