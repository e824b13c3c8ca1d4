// The voucher-type sets for each VAT condition, the entity's letter-M permission and the kind of
// user, the array of voucher-type codes read from a company database, and the services that the
// foundation and the session reach through their hooks.

#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/servicioscomprobantes.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"
#include "vouchers/servicioscomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The members as the listings write them: "2, 4-6, 10".
SetOfTipoComprobante conj(const char *texto)
{
    // A text that can't be parsed is reported with EXPECT because this function returns a value,
    // and the ASSERT macros work only in functions that return void. The text itself goes into the
    // message, to show which entry of a table is misspelt.
    SetOfTipoComprobante c;
    EXPECT_TRUE(TextoAConjunto(QString::fromLatin1(texto), c)) << texto;
    return c;
}

// Comparing sets as text makes a failure print both lists of types instead of raw bytes.
std::string texto(const SetOfTipoComprobante &c)
{
    return ConjuntoATextoRangos(c).toStdString();
}

// Every set by name, for the tables below and for whole-state comparisons.
std::map<std::string, const SetOfTipoComprobante *> todosLosConjuntos()
{
    // The map holds pointers to the global sets, not copies: what they point to changes with every
    // call to InicializarTiposComprobantes or LimpiarTiposComprobantes. To compare two moments,
    // use copiaDeLosConjuntos. A set that isn't entered here escapes the comparisons of the whole
    // state and the search for type 118.
    return {
        { "TiposFacturas", &TiposFacturas },
        { "TiposFacturasCompra", &TiposFacturasCompra },
        { "TiposNotasCredito", &TiposNotasCredito },
        { "TiposNotasDebito", &TiposNotasDebito },
        { "TiposNotasCreditoCompra", &TiposNotasCreditoCompra },
        { "TiposNotasDebitoCompra", &TiposNotasDebitoCompra },
        { "TiposRemitos", &TiposRemitos },
        { "TiposRecibos", &TiposRecibos },
        { "TiposExportacion", &TiposExportacion },
        { "TiposFacturasCredito", &TiposFacturasCredito },
        { "TiposFacturasCreditoCompra", &TiposFacturasCreditoCompra },
        { "TiposFacturasCreditoEndoso", &TiposFacturasCreditoEndoso },
        { "TiposRecibosFactura", &TiposRecibosFactura },
        { "TiposRecibosFacturaCompra", &TiposRecibosFacturaCompra },
        { "TiposBanco", &TiposBanco },
        { "TiposCierresFiscales", &TiposCierresFiscales },
        { "TiposRetenciones", &TiposRetenciones },
        { "TiposRetencionesPagos", &TiposRetencionesPagos },
        { "TiposComprobantesWS", &TiposComprobantesWS },
        { "TiposComprobantesWSFEx", &TiposComprobantesWSFEx },
        { "TiposImportacion", &TiposImportacion },
        { "TiposLetraA", &TiposLetraA },
        { "TiposLetraB", &TiposLetraB },
        { "TiposLetraC", &TiposLetraC },
        { "TiposLetraE", &TiposLetraE },
        { "TiposPagos", &TiposPagos },
        { "TiposAjustesCtaCte", &TiposAjustesCtaCte },
        { "TiposCaja", &TiposCaja },
        { "TiposCierres", &TiposCierres },
        { "TiposFinanciacion", &TiposFinanciacion },
        { "TiposPedidosPresupuestos", &TiposPedidosPresupuestos },
        { "TiposComisiones", &TiposComisiones },
        { "TiposStock", &TiposStock },
        { "TiposOtros", &TiposOtros },
        { "TiposSinControlNumero", &TiposSinControlNumero },
        { "TiposRetencionesNacionalesPagos", &TiposRetencionesNacionalesPagos },
        { "TiposCobros", &TiposCobros },
        { "TiposImprimibles", &TiposImprimibles },
        { "TiposConCopiaCalculo", &TiposConCopiaCalculo },
        { "TiposVentas", &TiposVentas },
        { "TiposCompras", &TiposCompras },
        { "TiposIngresoStock", &TiposIngresoStock },
        { "TiposEgresoStock", &TiposEgresoStock },
        { "TiposConDetalle", &TiposConDetalle },
        { "TiposCuentaCorriente", &TiposCuentaCorriente },
        { "TiposConFormaPago", &TiposConFormaPago },
        { "TiposDebitoVentas", &TiposDebitoVentas },
        { "TiposDebitoCompras", &TiposDebitoCompras },
        { "TiposTodos", &TiposTodos },
    };
}

// Copies the members as they are now. The tests that call InicializarTiposComprobantes twice need
// this, because through the pointers both sides of the comparison would be the same set and it
// could never fail.
std::map<std::string, SetOfTipoComprobante> copiaDeLosConjuntos()
{
    std::map<std::string, SetOfTipoComprobante> r;
    for (const auto &[nombre, c] : todosLosConjuntos())
        r[nombre] = *c;
    return r;
}

struct Esperado
{
    const char *conjunto;
    const char *miembros;
};

// Compares the current global sets with a table, so InicializarTiposComprobantes has to be called
// before it. The scenario goes into the message because the same set names come up under several
// conditions.
void verificar(const char *escenario, const std::vector<Esperado> &esperados)
{
    const auto conjuntos = todosLosConjuntos();
    for (const Esperado &e : esperados) {
        const auto it = conjuntos.find(e.conjunto);
        // A name that isn't in the map ends this table at once; going on would read through the
        // end iterator.
        ASSERT_NE(it, conjuntos.end()) << e.conjunto;
        // The expected text is parsed and written again, so both sides have the same form and a
        // table may group its ranges or break its lines as it likes.
        EXPECT_EQ(texto(*it->second), texto(conj(e.miembros))) << escenario << ": " << e.conjunto;
    }
}

// The sets are global and outlive a test, so they are cleared after each one. Clearing doesn't
// empty four of them, as a test below shows, so a test can't take those four as empty at its
// start.
class TiposComprobantesTest : public ::testing::Test
{
protected:
    void TearDown() override { LimpiarTiposComprobantes(); }
};

} // namespace

// A final consumer, an exempt entity or any condition other than 2 and 7 get the general members.
TEST_F(TiposComprobantesTest, GeneralMembersForEveryOtherCondition)
{
    // 0 and 255 are the ends of the quint8 range: even a code that stands for no condition gets
    // the general members and not empty sets. Conditions 2 and 7 are left out because they have
    // tables of their own.
    for (quint8 cond : { quint8(0), quint8(1), quint8(4), quint8(5), quint8(6), quint8(255) }) {
        SCOPED_TRACE(int(cond));
        // The arguments are the condition, the letter-M permission and whether the user is the
        // supervisor. The permission is false and yet 123, 124 and 125 are in the tables: outside
        // condition 2 it takes nothing away. The supervisor flag is what lets TiposTodos hold 39,
        // 40, 43 and 57.
        InicializarTiposComprobantes(cond, false, true);
        verificar("general",
            {
                { "TiposFacturas", "2, 12-14, 44, 86, 87, 123" },
                { "TiposNotasCredito", "18-20, 46, 125" },
                { "TiposNotasDebito", "15-17, 45, 124" },
                { "TiposRecibos", "4, 24, 29, 30, 42, 48, 90" },
                { "TiposRemitos", "25, 54, 114" },
                { "TiposComprobantesWS", "12-20, 123-125" },
                { "TiposOtros",
                    "5, 6, 10, 11, 22, 39, 40, 43, 57, 84, 85, 93-95, 99, 101, 102, 108-113, "
                    "121, 122, 126" },
                { "TiposCobros", "4, 24, 29, 30, 42, 48, 90" },
                { "TiposImprimibles",
                    "2, 4-6, 10-20, 22, 24, 25, 29, 30, 43-46, 48, 54, 62-64, 86, 87, 90, 96, "
                    "100, 105, 106, 110, 115, 116, 121-126" },
                { "TiposConCopiaCalculo",
                    "2, 4-6, 10, 12-20, 22, 24-36, 42, 44-51, 53, 54, 86-90, 95, 106, 110, 114, "
                    "117, 119, 123-126" },
                { "TiposVentas", "2, 12-20, 44-46, 62-64, 74, 86, 87, 123-125" },
                { "TiposCompras",
                    "3, 26-28, 31-36, 38, 47, 49-51, 53, 65-69, 75, 81, 83, 88, 89, 117, 119" },
                { "TiposIngresoStock",
                    "11, 18-20, 26-28, 31-33, 46, 47, 49, 51, 53, 84, 88, 89, 114, 117, 122, "
                    "125" },
                { "TiposEgresoStock",
                    "2, 6, 12-17, 25, 34-36, 44, 45, 50, 85-87, 95, 119, 122-124" },
                { "TiposConDetalle",
                    "2, 3, 6, 10-20, 22, 25-28, 31-36, 38, 43-47, 49-51, 53, 54, 62-69, 74, 75, "
                    "81, 83-89, 95, 114, 117, 119, 122-126" },
                { "TiposCuentaCorriente",
                    "2, 12-20, 26-28, 31-36, 39, 44-47, 49-51, 53, 57, 81, 86-89, 93, 111, 112, "
                    "117, 119, 123-125" },
                { "TiposConFormaPago", "4, 5, 24, 29, 30, 42, 48, 55, 56, 90, 104, 106, 107, 127" },
                { "TiposDebitoVentas",
                    "2, 12-17, 39, 40, 44, 45, 57, 62-64, 74, 86, 87, 93, 94, 111, 123, 124" },
                { "TiposDebitoCompras",
                    "3, 26-28, 31-33, 38, 47, 49, 51, 53, 65-69, 75, 81, 83, 88, 89, 102, 112, "
                    "113, 117" },
                { "TiposTodos",
                    "2-6, 10-20, 22, 24-36, 38-40, 42-57, 62-72, 74-76, 79-81, 83-95, 99-117, "
                    "119, 121-127" },
            });
    }
}

// A registered VAT taxpayer loses the letter-C sales types, and the letter-M ones unless the
// entity may issue them; the purchase side and the electronic set keep theirs.
TEST_F(TiposComprobantesTest, RegisteredTaxpayerWithAndWithoutLetterM)
{
    // Each case has its own table, so the second can be shorter: it lists mainly the sets that the
    // permission changes. TiposVentas shows both effects: the general 12-20 loses 14, 17 and 20 in
    // both cases, and 123-125 are there only with the permission. TiposComprobantesWS keeps 12-20
    // and 123-125 even without it, which is how they stay in TiposTodos.
    struct Caso
    {
        bool emiteM;
        std::vector<Esperado> esperados;
    };
    const Caso casos[] = {
        { false,
            {
                { "TiposFacturas", "2, 12, 13, 44, 86, 87" },
                { "TiposNotasCredito", "18, 19, 46" },
                { "TiposNotasDebito", "15, 16, 45" },
                { "TiposRecibos", "4, 24, 29, 42, 48, 90" },
                { "TiposCobros", "4, 24, 29, 42, 48, 90" },
                { "TiposComprobantesWS", "12-20, 123-125" },
                { "TiposImprimibles",
                    "2, 4-6, 10-13, 15, 16, 18, 19, 22, 24, 25, 29, 43-46, 48, 54, 62-64, 86, "
                    "87, 90, 96, 100, 105, 106, 110, 115, 116, 121, 122, 126" },
                { "TiposConCopiaCalculo",
                    "2, 4-6, 10, 12, 13, 15, 16, 18, 19, 22, 24-29, 31-36, 42, 44-51, 53, 54, "
                    "86-90, 95, 106, 110, 114, 117, 119, 126" },
                { "TiposVentas", "2, 12, 13, 15, 16, 18, 19, 44-46, 62-64, 74, 86, 87" },
                { "TiposCompras",
                    "3, 26-28, 31-36, 38, 47, 49-51, 53, 65-69, 75, 81, 83, 88, 89, 117, 119" },
                { "TiposIngresoStock",
                    "11, 18, 19, 26-28, 31-33, 46, 47, 49, 51, 53, 84, 88, 89, 114, 117, 122" },
                { "TiposEgresoStock",
                    "2, 6, 12, 13, 15, 16, 25, 34-36, 44, 45, 50, 85-87, 95, 119, 122" },
                { "TiposConDetalle",
                    "2, 3, 6, 10-13, 15, 16, 18, 19, 22, 25-28, 31-36, 38, 43-47, 49-51, 53, 54, "
                    "62-69, 74, 75, 81, 83-89, 95, 114, 117, 119, 122, 126" },
                { "TiposCuentaCorriente",
                    "2, 12, 13, 15, 16, 18, 19, 26-28, 31-36, 39, 44-47, 49-51, 53, 57, 81, "
                    "86-89, 93, 111, 112, 117, 119" },
                { "TiposConFormaPago", "4, 5, 24, 29, 42, 48, 55, 56, 90, 104, 106, 107, 127" },
                { "TiposDebitoVentas",
                    "2, 12, 13, 15, 16, 39, 40, 44, 45, 57, 62-64, 74, 86, 87, 93, 94, 111" },
                { "TiposDebitoCompras",
                    "3, 26-28, 31-33, 38, 47, 49, 51, 53, 65-69, 75, 81, 83, 88, 89, 102, 112, "
                    "113, 117" },
                // 30 goes; 14, 17 and 20 stay through the electronic set.
                { "TiposTodos",
                    "2-6, 10-20, 22, 24-29, 31-36, 38-40, 42-57, 62-72, 74-76, 79-81, 83-95, "
                    "99-117, 119, 121-127" },
            } },
        { true,
            {
                { "TiposFacturas", "2, 12, 13, 44, 86, 87, 123" },
                { "TiposNotasCredito", "18, 19, 46, 125" },
                { "TiposNotasDebito", "15, 16, 45, 124" },
                { "TiposRecibos", "4, 24, 29, 42, 48, 90" },
                { "TiposImprimibles",
                    "2, 4-6, 10-13, 15, 16, 18, 19, 22, 24, 25, 29, 43-46, 48, 54, 62-64, 86, "
                    "87, 90, 96, 100, 105, 106, 110, 115, 116, 121-126" },
                { "TiposVentas", "2, 12, 13, 15, 16, 18, 19, 44-46, 62-64, 74, 86, 87, 123-125" },
                { "TiposIngresoStock",
                    "11, 18, 19, 26-28, 31-33, 46, 47, 49, 51, 53, 84, 88, 89, 114, 117, 122, "
                    "125" },
                { "TiposEgresoStock",
                    "2, 6, 12, 13, 15, 16, 25, 34-36, 44, 45, 50, 85-87, 95, 119, 122-124" },
                { "TiposCuentaCorriente",
                    "2, 12, 13, 15, 16, 18, 19, 26-28, 31-36, 39, 44-47, 49-51, 53, 57, 81, "
                    "86-89, 93, 111, 112, 117, 119, 123-125" },
                { "TiposDebitoVentas",
                    "2, 12, 13, 15, 16, 39, 40, 44, 45, 57, 62-64, 74, 86, 87, 93, 94, 111, "
                    "123, 124" },
            } },
    };
    // Nothing is cleared between the two cases, so the second call also has to bring back the
    // letter-M types that the first one left out.
    for (const Caso &c : casos) {
        InicializarTiposComprobantes(CondIVAResponsableInscripto, c.emiteM, true);
        verificar(c.emiteM ? "condición 2 con M" : "condición 2 sin M", c.esperados);
    }
}

// The letter-M permission means nothing outside condition 2.
TEST_F(TiposComprobantesTest, LetterMPermissionOnlyMattersForRegisteredTaxpayers)
{
    // One condition of each kind: under 1 the letter-M types are there with or without the
    // permission, and under 7 they are missing in both cases. The whole state is compared, so a
    // change in any listed set would show, not just in the invoice types.
    for (quint8 cond : { quint8(1), quint8(7) }) {
        InicializarTiposComprobantes(cond, false, true);
        const auto sinM = copiaDeLosConjuntos();
        InicializarTiposComprobantes(cond, true, true);
        EXPECT_TRUE(sinM == copiaDeLosConjuntos()) << int(cond);
    }
}

TEST_F(TiposComprobantesTest, SingleTaxPayerSeesOnlyLetterC)
{
    // The letter-M permission is passed as true on purpose: 123, 124 and 125 must still be
    // missing, because under this condition the sales side is reduced to 14, 17 and 20 whatever
    // the entity may issue.
    InicializarTiposComprobantes(CondIVAMonotributo, true, true);
    // Purchases aren't reduced to letter C in the same way: TiposCompras still holds 27, 32 and 35
    // next to 28, 33 and 36. A type may also be in a specific set and not in the general one: 64
    // is in TiposLetraC but not in TiposVentas.
    verificar("condición 7",
        {
            { "TiposFacturas", "14" },
            { "TiposFacturasCompra", "27, 28, 51, 89" },
            { "TiposNotasCredito", "20" },
            { "TiposNotasDebito", "17" },
            { "TiposRecibos", "30, 42, 90" },
            { "TiposComprobantesWS", "14, 17, 20" },
            { "TiposLetraC", "14, 17, 20, 28, 30, 33, 36, 64, 68, 72" },
            { "TiposPedidosPresupuestos", "6, 10, 22" },
            { "TiposBanco", "55, 56, 104, 107" },
            { "TiposOtros",
                "5, 6, 10, 11, 22, 39, 40, 43, 55-57, 84, 85, 101, 104, 105, 107-113, 121, 122" },
            { "TiposCobros", "30, 42, 90" },
            { "TiposImprimibles",
                "5, 6, 10, 11, 14, 17, 20, 22, 30, 43, 90, 96, 106, 110, 121, 122, 126" },
            { "TiposConCopiaCalculo",
                "5, 6, 10, 14, 17, 20, 22, 27, 28, 30, 32, 33, 35, 36, 42, 51, 89, 90, 106, "
                "110, 126" },
            { "TiposVentas", "14, 17, 20" },
            { "TiposCompras", "3, 27, 28, 32, 33, 35, 36, 38, 51, 65-69, 75, 83, 89" },
            { "TiposIngresoStock", "11, 20, 27, 28, 32, 33, 51, 84, 89, 122" },
            { "TiposEgresoStock", "6, 14, 17, 35, 36, 85, 122" },
            { "TiposConDetalle",
                "3, 6, 10, 11, 14, 17, 20, 22, 27, 28, 32, 33, 35, 36, 38, 43, 51, 65-69, 75, "
                "83-85, 89, 122, 126" },
            { "TiposCuentaCorriente",
                "14, 17, 20, 27, 28, 32, 33, 35, 36, 39, 51, 57, 89, 93, 111, 112" },
            { "TiposConFormaPago", "5, 30, 42, 55, 56, 90, 104, 107" },
            { "TiposDebitoVentas", "14, 17, 39, 40, 57, 93, 94, 111" },
            { "TiposDebitoCompras", "3, 27, 28, 32, 33, 38, 51, 65-69, 75, 83, 89, 102, 112, 113" },
            { "TiposTodos",
                "3, 5, 6, 10, 11, 14, 17, 20, 22, 27, 28, 30, 32, 33, 35, 36, 38-40, 42, 43, 51, "
                "52, 55-57, 65-69, 71, 72, 75, 79, 80, 83-85, 89-92, 101, 103-105, 107-113, 121, "
                "122, 126" },
        });
    // These sets have no members at all under condition 7. The lookup uses at(), which throws for
    // a misspelt name, so a wrong entry can't pass as an empty set.
    for (const char *vacio : { "TiposRemitos", "TiposExportacion", "TiposComprobantesWSFEx",
             "TiposRetencionesPagos", "TiposLetraA", "TiposLetraB", "TiposLetraE",
             "TiposImportacion", "TiposRecibosFactura", "TiposFacturasCredito" })
        EXPECT_TRUE(todosLosConjuntos().at(vacio)->vacio()) << vacio;
}

// Only TiposTodos depends on the user; the supervisor alone sees instalments, financing,
// production and interest there.
TEST_F(TiposComprobantesTest, OnlySupervisorSeesInternalTypesInTheFullList)
{
    // The rule has to hold for each of the three ways of building the sets, since each one builds
    // TiposTodos from different members.
    for (quint8 cond : { quint8(1), quint8(2), quint8(7) }) {
        SCOPED_TRACE(int(cond));
        InicializarTiposComprobantes(cond, false, true);
        auto supervisor = copiaDeLosConjuntos();
        InicializarTiposComprobantes(cond, false, false);
        auto usuario = copiaDeLosConjuntos();
        for (int t : { 39, 40, 43, 57 }) {
            EXPECT_TRUE(supervisor["TiposTodos"].contiene(t)) << t;
            EXPECT_FALSE(usuario["TiposTodos"].contiene(t)) << t;
        }
        // Taking exactly these four types from the supervisor's list must give the user's list, so
        // the user neither loses another type nor gains one.
        EXPECT_EQ(texto(usuario["TiposTodos"]),
            texto(supervisor["TiposTodos"] - SetOfTipoComprobante { 39, 40, 43, 57 }));
        // With TiposTodos out of both copies the rest must be equal. TiposOtros, for one, still
        // holds 39, 40, 43 and 57 for an ordinary user, so code that must hide them can't rely on
        // that set. The copies aren't const because they are changed here.
        supervisor.erase("TiposTodos");
        usuario.erase("TiposTodos");
        EXPECT_TRUE(supervisor == usuario);
    }
}

// A second call leaves only the second condition's members; clearing keeps the four sets that
// are not recomputed from the others.
TEST_F(TiposComprobantesTest, SecondCallReplacesAndClearingKeepsTheFixedSets)
{
    // Condition 7, then 1, then 7 again: if the sets were added to instead of replaced, the
    // members of condition 1 would still be in the last copy. Type 12 would be one of them.
    InicializarTiposComprobantes(CondIVAMonotributo, false, true);
    const auto monotributo = copiaDeLosConjuntos();
    InicializarTiposComprobantes(1, false, true);
    InicializarTiposComprobantes(CondIVAMonotributo, false, true);
    EXPECT_TRUE(monotributo == copiaDeLosConjuntos());

    // The general condition is set again so that the sets are well filled before clearing; after
    // condition 7 several of them would be empty already and would prove nothing.
    InicializarTiposComprobantes(1, false, true);
    const auto antes = copiaDeLosConjuntos();
    LimpiarTiposComprobantes();
    for (const auto &[nombre, c] : todosLosConjuntos()) {
        // Two of the four sets that stay depend on the condition: TiposDebitoVentas holds 12 under
        // condition 1 but not under 7. After clearing they still hold the members of the last
        // condition set, so they are no sign of whether the sets are loaded. The other sets must
        // come out as an empty text.
        const bool queda = nombre == "TiposSinControlNumero"
            || nombre == "TiposRetencionesNacionalesPagos" || nombre == "TiposDebitoVentas"
            || nombre == "TiposDebitoCompras";
        EXPECT_EQ(texto(*c), queda ? texto(antes.at(nombre)) : std::string()) << nombre;
    }
}

// Purchase debit note M is in no set, for any condition; the other names read the same sets.
TEST_F(TiposComprobantesTest, DebitNoteMIsInNoSetAndOtherNamesAreTheSameSets)
{
    // The permission is given so that the letter-M types are in under conditions 1 and 2; 118 must
    // be missing even then.
    for (quint8 cond : { quint8(1), quint8(2), quint8(7) }) {
        InicializarTiposComprobantes(cond, true, true);
        for (const auto &[nombre, c] : todosLosConjuntos())
            EXPECT_FALSE(c->contiene(118)) << nombre << " " << int(cond);
    }
    // The addresses are compared, not the members: both names must be the same object, so that a
    // change of condition is seen through either of them.
    EXPECT_EQ(&TiposComprobantesVenta, &TiposVentas);
    EXPECT_EQ(&TiposComprobantesCompra, &TiposCompras);
    EXPECT_EQ(&TiposPedidosYPresupuestos, &TiposPedidosPresupuestos);
    EXPECT_EQ(&TiposComprobantesTodos, &TiposTodos);
}

// ---- On a company database ----------------------------------------------------------------

namespace {

// Here InicializarTiposComprobantes is called with the condition alone and finds out the rest: the
// permission from the current entity of the main data module, the kind of user from the function
// given to FijarEsSupervisor. The fixture supplies two entities under condition 2 that differ in
// the permission.
class TiposComprobantesBaseTest : public testsupport::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this test the
        // inserts would go on against a database that may not be there.
        if (HasFatalFailure())
            return;
        // The second id doesn't fit in 32 bits, so finding its row also checks that the id isn't
        // cut on the way.
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA, "
             "EmiteFacturaM) VALUES (5, '20111111112', 'Sin M SA', 2, FALSE), "
             "(30712345678123, '30712345678', 'Con M SA', 2, TRUE)");
        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
    }
    void TearDown() override
    {
        // The module is released before the base class finishes with the database it is connected
        // to. The user function and the sets are global as well and would otherwise reach the next
        // test.
        LiberarDtMod();
        FijarEsSupervisor({});
        LimpiarTiposComprobantes();
        CompanyDatabaseTest::TearDown();
    }
};

} // namespace

// The letter-M permission comes from the current entity row, the user kind from the session.
TEST_F(TiposComprobantesBaseTest, ReadsLetterMOfTheCurrentEntityAndTheUserKind)
{
    struct Caso
    {
        qint64 entidad;
        bool supervisor;
        bool conM;
    };
    // The cases go back to entity 5 after the large one, so a permission remembered from the
    // entity before would be noticed, and each entity is tried with both kinds of user.
    const Caso casos[] = {
        { 5, true, false },
        { 30712345678123, true, true },
        { 30712345678123, false, true },
        { 5, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.entidad);
        // The entity has to be made current before the sets are built, because the permission is
        // read at that moment; moving to another entity later needs another call.
        ASSERT_TRUE(PosicionarEntidad(c.entidad));
        // The function is kept and called later, so it captures a copy of the flag and not a
        // reference to the case. An empty function, as in TearDown, takes it away again.
        FijarEsSupervisor([s = c.supervisor] { return s; });
        InicializarTiposComprobantes(CondIVAResponsableInscripto);
        EXPECT_EQ(TiposFacturas.contiene(123), c.conM);
        EXPECT_EQ(TiposNotasCredito.contiene(125), c.conM);
        // Type 14 must be missing in all four cases: this shows that the members of condition 2
        // are in force and that 123 depends on the permission, since the general members hold
        // both.
        EXPECT_FALSE(TiposFacturas.contiene(14));
        EXPECT_EQ(TiposTodos.contiene(39), c.supervisor);
    }
}

// Without the main data module there is no entity to ask: no letter M.
TEST(TiposComprobantesSinModulo, NoMainDataModuleMeansNoLetterMAndNoArray)
{
    // The test means something only without the module, so it stops here if an earlier test left
    // one connected.
    ASSERT_EQ(DtMod, nullptr);
    FijarEsSupervisor([] { return true; });
    InicializarTiposComprobantes(CondIVAResponsableInscripto);
    EXPECT_FALSE(TiposFacturas.contiene(123));
    // The sets are still built without the module: what is lost is the permission, not the members
    // that depend on the condition alone.
    EXPECT_TRUE(TiposFacturas.contiene(12));

    TArregloTiposComprobantes tipos;
    // Filled with a value other than 0, so that the check below proves that a failed read empties
    // the array instead of leaving old codes in it.
    tipos.fill(9);
    EXPECT_FALSE(GetTiposComprobantesArray(tipos));
    EXPECT_TRUE(std::all_of(tipos.begin(), tipos.end(), [](quint8 t) { return t == 0; }));
    // This test has no fixture, so it has to undo its two global changes itself.
    FijarEsSupervisor({});
    LimpiarTiposComprobantes();
}

// Names keep their accents and trailing blanks; types beyond a byte have names too.
TEST_F(TiposComprobantesBaseTest, NamesAndAbbreviationsOfTypes)
{
    // The type is an int because 401 doesn't fit in a byte. Types that aren't in the catalogue,
    // such as 999 and 0, give an empty text and no error, so a caller can't tell them from a
    // lookup made without the module.
    struct Caso
    {
        int tipo;
        const char *nombre;
        const char *abreviatura;
    };
    const Caso casos[] = {
        { 12, "Factura-A", "FactA" },
        { 113, "Comisión", "Comis" },
        { 91, "Retención-Ib ", "RetIB" },
        { 401, "Cotización Compra", "CtzCm" },
        { 999, "", "" },
        { 0, "", "" },
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(GetNombreComprobante(c.tipo), QString::fromUtf8(c.nombre)) << c.tipo;
        EXPECT_EQ(GetNombreAbrevComprobante(c.tipo), QString::fromUtf8(c.abreviatura)) << c.tipo;
    }
    // The same type that gave "Factura-A" above gives nothing once the module is gone, so the
    // names are looked up through it and not kept from an earlier call. TearDown calls
    // LiberarDtMod a second time after this.
    LiberarDtMod();
    EXPECT_EQ(GetNombreComprobante(12), QString());
}

// Codes in row order; 401 and the traceability codes 500-505 do not fit a byte and are left out
// rather than written as 145 or 244-249.
TEST_F(TiposComprobantesBaseTest, ArrayHoldsTheByteCodesOfTheCatalogue)
{
    // The expected codes are read with a direct query on the test's own connection, so the check
    // doesn't repeat what the routine does and doesn't need changing when the catalogue grows.
    std::vector<int> catalogo;
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT Tipo FROM TiposComprobantes WHERE Tipo <= 255 ORDER BY Tipo"));
    while (q.next())
        catalogo.push_back(q.value(0).toInt());
    // Two empty lists would be equal, so the catalogue must be well filled before the comparison
    // means anything.
    ASSERT_GT(catalogo.size(), 120u);

    TArregloTiposComprobantes tipos;
    // Slots that the routine doesn't write would keep the 7 and appear among the codes read, where
    // the comparison would catch them.
    tipos.fill(7);
    ASSERT_TRUE(GetTiposComprobantesArray(tipos));
    std::vector<int> leidos;
    for (quint8 t : tipos) {
        // A 0 marks an unused slot and is skipped. That alone would hide a gap between codes, so
        // the check after the comparison asks for zeros from the end of the codes onwards.
        if (t)
            leidos.push_back(t);
    }
    EXPECT_EQ(leidos, catalogo);
    // Used slots come first, the rest are 0.
    EXPECT_TRUE(std::all_of(
        tipos.begin() + qsizetype(leidos.size()), tipos.end(), [](quint8 t) { return t == 0; }));
    // These are the values left when a code is cut to a byte: 401 - 256 = 145, 500 - 256 = 244,
    // 501 - 256 = 245 and 505 - 256 = 249. None of them may be in the array.
    for (int ajeno : { 145, 244, 245, 249 })
        EXPECT_EQ(std::count(tipos.begin(), tipos.end(), quint8(ajeno)), 0) << ajeno;
}

// The foundation and the session reach the voucher routines only once they are registered.
TEST_F(TiposComprobantesBaseTest, ServicesReachTheVoucherRoutinesOnceRegistered)
{
    // The calls are made first with the fallbacks in force and then with the voucher routines
    // behind the same hooks, so the difference comes from the registration and not from the data.
    TArregloTiposComprobantes tipos;
    {
        // Puts the fallbacks in place until the end of this block; the registered routines are
        // back after the closing brace, without registering them again.
        platform::ScopedFallbacks sinComprobantes(ServiciosComprobantes());
        tipos.fill(3);
        EXPECT_FALSE(ServiciosComprobantes().GetTiposComprobantesArray(tipos));
        EXPECT_EQ(tipos[0], 0);
        // With the fallback this does nothing, so TiposFacturas must still be empty two lines
        // below. That check relies on the sets having been cleared by the tests that ran before.
        ServiciosComprobantes().InicializarTiposComprobantes(1);
        EXPECT_TRUE(ServiciosComprobantes().TiposCompras().vacio());
        EXPECT_TRUE(TiposFacturas.vacio());
        EXPECT_EQ(ServiciosComprobantes().GetProxNroTipoComprobante(1, 12), QString());
        EXPECT_EQ(ServiciosComprobantes().GetNombreComprobante(25), QString());
    }

    ASSERT_TRUE(PosicionarEntidad(5));
    FijarEsSupervisor([] { return true; });
    // The first two slots hold 1 and 2, the lowest codes, where the fallback left 0 in the first
    // one.
    EXPECT_TRUE(ServiciosComprobantes().GetTiposComprobantesArray(tipos));
    EXPECT_EQ(tipos[0], 1);
    EXPECT_EQ(tipos[1], 2);
    // A call through the hook changes the same global sets that the voucher code reads directly:
    // TiposFacturas becomes "14", and the set that the service hands over has the members of
    // TiposCompras. Of its purchase types, condition 7 keeps 27 and leaves out 26.
    ServiciosComprobantes().InicializarTiposComprobantes(CondIVAMonotributo);
    EXPECT_EQ(texto(TiposFacturas), "14");
    EXPECT_EQ(texto(ServiciosComprobantes().TiposCompras()), texto(TiposCompras));
    EXPECT_TRUE(ServiciosComprobantes().TiposCompras().contiene(27));
    EXPECT_FALSE(ServiciosComprobantes().TiposCompras().contiene(26));

    // The numerator row is all this test adds: the next number is found by point of sale and type,
    // and 57 comes back as text.
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (4, 12, 57)");
    EXPECT_EQ(ServiciosComprobantes().GetProxNroTipoComprobante(4, 12), QStringLiteral("57"));
    EXPECT_EQ(ServiciosComprobantes().GetNombreComprobante(25), QStringLiteral("Remito"));
}
