// What the voucher browser decides for a voucher: its buttons, tabs and panels by type, state and
// user; the listing's conditions; the balance change that also sets paid or unpaid.

#include "renglones_prueba.h"

#include "foundation/memoconsultas.h"
#include "platform/hook.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "vouchers/divisasfijas.h"
#include "vouchers/navegadorcomprobantes.h"

#include <gtest/gtest.h>

using pruebas::imp;
using pruebas::RenglonesTest;

namespace {

// The names of the rules that hold, in a fixed order, to compare with a table.
QStringList vigentes(const TReglasNavegador &r)
{
    // The expected texts in the table below list names in exactly this order, because the test
    // joins the result and compares it as one string. A rule missing from this array goes
    // unnoticed, so a new field of TReglasNavegador needs a row here and its name at the same
    // position in the expected texts.
    const std::pair<const char *, bool> todas[] = {
        { "Vendedor", r.VendedorVisible },
        { "Eliminar", r.EliminarHabilitado },
        { "Anular", r.AnularHabilitado },
        { "Estado", r.EstadoHabilitado },
        { "Saldo", r.SaldoVisible },
        { "Imprimir", r.ImprimirHabilitado },
        { "Financiacion", r.FinanciacionHabilitada },
        { "Editar", r.EditarVisible },
        { "Asiento", r.AsientoVisible },
        { "Pami", r.PamiVisible },
        { "Resumen", r.ResumenVisible },
        { "Conformacion", r.ConformacionVisible },
        { "Detalle", r.DetalleVisible },
        { "EntregPend", r.EntregadoPendienteVisible },
        { "PanelVendedor", r.PanelVendedorVisible },
        { "Cobrador", r.EtiquetaCobrador },
        { "FechaPago", r.FechaPagoVisible },
        { "FechaLIva", r.FechaLIvaVisible },
    };
    QStringList n;
    for (const auto &[nombre, v] : todas)
        if (v)
            n << QLatin1String(nombre);
    return n;
}

// The type tables are filled before each test and emptied after it, so one test's set-up does not
// reach the next. The cases hand over type, state and user settings in plain values.
class ReglasNavegadorTest : public ::testing::Test
{
protected:
    void SetUp() override { InicializarTiposComprobantes(1, false, false); }
    void TearDown() override { LimpiarTiposComprobantes(); }
};

} // namespace

TEST_F(ReglasNavegadorTest, ButtonsTabsAndPanelsByTypeStateAndUser)
{
    // Each flag is its own power of two, so a case combines them with |. Electronico | Autorizado
    // is 3, and a flag left out reads as false.
    enum : unsigned {
        Electronico = 1,
        Autorizado = 2,
        Fiscal = 4,
        Completo = 8,
        Supervisor = 16,
        EditarLIva = 32,
        Contabilidad = 64,
        Cobradores = 128,
        Pami = 256,
        Zuneks = 512,
    };
    struct Caso
    {
        const char *que;
        quint8 tipo;
        quint8 estado;
        unsigned flags;
        const char *esperado;
    };
    // Neighbouring rows mostly differ in one input, which shows what that input decides. For type
    // 13 in state 2, Electronico alone takes away Anular, adding Autorizado takes away Eliminar as
    // well, and Fiscal takes away only Eliminar. Going from state 2 to state 1 only adds
    // FechaPago.
    const Caso casos[] = {
        { "unpaid invoice", 13, 2, 0,
            "Vendedor Eliminar Anular Saldo Imprimir Detalle PanelVendedor FechaLIva" },
        { "paid invoice shows its payment date", 13, 1, 0,
            "Vendedor Eliminar Anular Saldo Imprimir Detalle PanelVendedor FechaPago FechaLIva" },
        { "annulled invoice: no annul, state or print", 13, 3, 0,
            "Vendedor Eliminar Saldo Detalle PanelVendedor FechaLIva" },
        { "deleted invoice", 13, 22, 0, "Vendedor Eliminar Saldo Detalle PanelVendedor FechaLIva" },
        { "authorised e-invoice is neither annulled nor deleted here", 13, 2,
            Electronico | Autorizado, "Vendedor Saldo Imprimir Detalle PanelVendedor FechaLIva" },
        { "e-invoice not yet authorised may be deleted", 13, 2, Electronico,
            "Vendedor Eliminar Saldo Imprimir Detalle PanelVendedor FechaLIva" },
        { "fiscal ticket is annulled, not deleted", 13, 2, Fiscal,
            "Vendedor Anular Saldo Imprimir Detalle PanelVendedor FechaLIva" },
        { "quote: state change, delivered and pending", 22, 20, 0,
            "Vendedor Eliminar Estado Imprimir Detalle EntregPend" },
        { "work order", 10, 8, 0, "Eliminar Estado Imprimir Detalle EntregPend" },
        { "delivery note not invoiced", 25, 8, 0,
            "Vendedor Eliminar Anular Estado Imprimir Detalle" },
        { "receipt with collectors and its full detail", 24, 1, Cobradores | Completo,
            "Vendedor Eliminar Anular Imprimir Conformacion Detalle PanelVendedor Cobrador "
            "FechaPago" },
        { "receipt without the stored detail", 24, 2, 0,
            "Vendedor Eliminar Anular Imprimir Conformacion" },
        { "purchase invoice with the VAT-book editor", 27, 2, EditarLIva,
            "Eliminar Saldo Editar Detalle FechaLIva" },
        { "a sale gets no VAT-book editor", 13, 2, EditarLIva,
            "Vendedor Eliminar Anular Saldo Imprimir Detalle PanelVendedor FechaLIva" },
        { "the supervisor edits any voucher", 11, 20, Supervisor,
            "Eliminar Imprimir Editar Detalle" },
        { "financing voucher", 39, 2, 0, "Eliminar Saldo Financiacion" },
        { "accounting, PAMI flag on an authorised voucher, summary flag", 13, 2,
            Electronico | Autorizado | Contabilidad | Pami | Zuneks,
            "Vendedor Saldo Imprimir Asiento Pami Resumen Detalle PanelVendedor FechaLIva" },
        { "PAMI flag without authorisation", 13, 2, Pami,
            "Vendedor Eliminar Anular Saldo Imprimir Detalle PanelVendedor FechaLIva" },
    };
    for (const Caso &c : casos) {
        // Built anew for each case, so no flag of the previous row stays set.
        TDatosReglasNavegador d;
        d.Tipo = c.tipo;
        d.Estado = c.estado;
        // The mask leaves zero or the flag's own value, and any nonzero value counts as true: 3 &
        // 1 is 1, 835 & 256 is 256.
        d.Electronico = c.flags & Electronico;
        d.ElectronicoAutorizado = c.flags & Autorizado;
        d.Fiscal = c.flags & Fiscal;
        d.CompletoMySql = c.flags & Completo;
        d.Supervisor = c.flags & Supervisor;
        d.EditarLIvaHabilitada = c.flags & EditarLIva;
        d.ContabilidadHabilitada = c.flags & Contabilidad;
        d.CobradoresHabilitada = c.flags & Cobradores;
        d.IniExportarAPAMI = c.flags & Pami;
        d.IniEsZuneks = c.flags & Zuneks;
        // The whole list is compared, so a rule that holds unexpectedly fails the case just as a
        // missing one does.
        EXPECT_EQ(vigentes(ReglasNavegador(d)).join(u' '), QLatin1String(c.esperado)) << c.que;
    }
}

TEST_F(ReglasNavegadorTest, StateChangeOnlyWhilePending)
{
    struct Caso
    {
        quint8 tipo, estado;
        bool puede;
        // Allowed as a member name, since final is a keyword only in certain positions.
        quint8 final;
    };
    // The final state is asked by type alone, so it is checked on refused rows too: 13 answers
    // Finalizado although it may not change, and 25 answers Facturado even when annulled or
    // deleted.
    const Caso casos[] = {
        { 22, Estados::Activo, true, Estados::Finalizado },
        { 22, Estados::Pendiente, true, Estados::Finalizado },
        { 22, Estados::Finalizado, false, Estados::Finalizado },
        { 10, Estados::NoFacturado, true, Estados::Finalizado },
        { 25, Estados::NoFacturado, true, Estados::Facturado },
        { 25, Estados::Facturado, false, Estados::Facturado },
        { 25, Estados::Anulado, false, Estados::Facturado },
        { 25, Estados::Eliminado, false, Estados::Facturado },
        { 13, Estados::Impago, false, Estados::Finalizado },
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(PuedeCambiarEstadoPendientes(c.tipo, c.estado), c.puede)
            << int(c.tipo) << "/" << int(c.estado);
        EXPECT_EQ(EstadoFinalPendientes(c.tipo), c.final) << int(c.tipo);
    }
}

namespace {

class NavegadorDatosTest : public RenglonesTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the user name assigned next is the one the test sees.
        RenglonesTest::SetUp();
        UsuarioActual.Usuario = QStringLiteral("cajero");
    }
};

} // namespace

TEST_F(NavegadorDatosTest, BalanceToZeroAndBackSwitchesPaidAndUnpaid)
{
    const qint32 id = guardarSimple(13, "121.50");
    // Written directly to the table, so that the first step starts from unpaid and has a state to
    // switch.
    exec(QStringLiteral("UPDATE Facturas SET Estado = 2 WHERE Id_Comprobante = %1").arg(id));
    struct Paso
    {
        const char *saldo;
        const char *guardado;
        quint8 estado;
    };
    // The steps run in order on the same voucher, and each must flip the state the previous one
    // left: paid, unpaid, paid, unpaid. A negative balance is not zero, so -10 counts as unpaid.
    const Paso pasos[] = {
        { "0", "0.00", Estados::Pago },
        { "50.259", "50.25", Estados::Impago }, // cut to cents, never rounded up
        { "0.004", "0.00", Estados::Pago }, // what is stored decides: under a cent is paid
        { "-10", "-10.00", Estados::Impago },
    };
    for (const Paso &p : pasos) {
        ASSERT_TRUE(CambiarSaldoComprobante(id, imp(p.saldo))) << p.saldo;
        // Read back from the table and turned into an amount, so the check covers what was stored
        // and does not depend on how the server writes decimals.
        EXPECT_EQ(
            TImporte::DesdeTexto(valor(
                QStringLiteral("SELECT Saldo FROM Facturas WHERE Id_Comprobante = %1").arg(id))
                                     .toString()),
            imp(p.guardado))
            << p.saldo;
        EXPECT_EQ(GetEstadoComprobante(id), p.estado) << p.saldo;
    }
    // Id 0 names no voucher, and the change reports failure.
    EXPECT_FALSE(CambiarSaldoComprobante(0, imp("1")));
}

TEST_F(NavegadorDatosTest, ListingConditionsFollowTheSetsAndTheUserScope)
{
    // Several types, no states: the types and the scoped filter, nothing for states.
    const QString w = WhereListadoNavegador(SetOfByte { 13, 2 }, {});
    // The set is given as 13, 2 but the list comes out ascending.
    EXPECT_TRUE(w.startsWith(QStringLiteral("WHERE (F.TipoComprobante IN (2,13))AND")))
        << w.toStdString();
    EXPECT_FALSE(w.contains(QStringLiteral("F.Estado IN")));
    // With no states asked for, the state column still appears through the scoped filter, which is
    // what drops the deleted voucher further down.
    EXPECT_TRUE(w.contains(QStringLiteral("F.Estado")));
    const QString e = WhereListadoNavegador(SetOfByte { 13 }, SetOfByte { 1, 2 });
    EXPECT_TRUE(e.contains(QStringLiteral("(F.Estado IN (1,2))AND"))) << e.toStdString();

    // The listing runs: the deleted voucher and the other entity's are left out.
    const qint32 a = guardarSimple(13, "10");
    const qint32 b = guardarSimple(2, "20");
    const qint32 borrado = guardarSimple(13, "30");
    exec(QStringLiteral("UPDATE Facturas SET Estado = 22 WHERE Id_Comprobante = %1").arg(borrado));
    const qint32 otra = guardarSimple(13, "40");
    exec(QStringLiteral("UPDATE Facturas SET Id_Entidad = 6 WHERE Id_Comprobante = %1").arg(otra));
    // The flag has to be on while the WHERE text is built. It is switched off again before the
    // query runs, because by then the condition is already part of the text.
    UsuarioActual.FiltraSisXEntActiva = true;
    const QString sql
        = (SqlListadoNavegador() << WhereListadoNavegador(SetOfByte { 13, 2 }, {})).join(u'\n');
    UsuarioActual.FiltraSisXEntActiva = false;
    // The listing becomes a derived table, so only the ids are taken and their order is fixed.
    // MySQL refuses a derived table with repeated column names, so the listing's columns must stay
    // distinct.
    const QStringList ids
        = columna(QStringLiteral("SELECT L.Id_Comprobante FROM (%1) AS L ORDER BY L.Id_Comprobante")
                      .arg(sql));
    EXPECT_EQ(ids, (QStringList { QString::number(a), QString::number(b) }));
}

TEST_F(NavegadorDatosTest, BranchCurrencyAndCurrencyNames)
{
    EXPECT_EQ(GetMonedaSucursal(), QChar(u'P'));
    EXPECT_EQ(GetNombreDivisa(u'D'), QStringLiteral("DOLARES"));
    // An unknown code gives an empty name.
    EXPECT_EQ(GetNombreDivisa(u'Z'), QString());
}

// A save reads the currencies it converts before its unit; while it lives the value does not move,
// even if another workstation changes it, and afterwards the server's value is read again.
TEST_F(NavegadorDatosTest, ASavesCurrencyValuesAreReadOnceAndOnlyWhileItLives)
{
    exec(QStringLiteral("UPDATE Divisas SET Valor = 1000 WHERE Codigo = 'D'"));
    {
        // D is read here, at 1000, before the update on the next line. The enclosing braces set
        // how long the value stays fixed.
        TDivisasFijas fijas { QChar(u'D'), QChar() };
        exec(QStringLiteral("UPDATE Divisas SET Valor = 1200 WHERE Codigo = 'D'"));
        EXPECT_EQ(GetValorDivisa(u'D'), imp("1000"));
        EXPECT_EQ(GetValorDivisa(u' '), GetValorDivisa(u'P')); // blank is the local currency
        {
            TMemoConsultas lote; // a batch inside the save keeps the save's values
            EXPECT_EQ(GetValorDivisa(u'D'), imp("1000"));
        }
        // The end of the inner batch must not discard the values the save still holds.
        EXPECT_EQ(GetValorDivisa(u'D'), imp("1000"));
    }
    // With the save's object gone, the 1200 written meanwhile is seen.
    EXPECT_EQ(GetValorDivisa(u'D'), imp("1200"));
}
