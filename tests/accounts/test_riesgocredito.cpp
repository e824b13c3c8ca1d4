// Credit risk of a company: the limit and its fallback, each branch switch with the cheques and
// delivery notes it adds, equality counting as exceeded, an operation in another currency; the
// risk window from the company master, the menu and for a company without an account.

#include "accounts/pantalla/frmctacteriesgofinanciero.h"
#include "accounts/riesgocredito.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "session/comandosmenu.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Checks how much credit a company has left by writing limits, cheques and delivery notes into the
// test tables, calling VerificarLimiteCredito and reading the figures it leaves in a
// TRRiesgoCredito. The tests start from a branch limit of 10000 and a balance of 4000 for customer
// 40, so 6000 is free before anything else is added. Rows and switches have to be in place before
// the measurement, which reflects them as they stand at the call. The last test follows the same
// figures into the risk window, its title, colour and panels.
class RiesgoCreditoTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        // The base rows come first because the branch is then changed with an UPDATE, which would
        // touch nothing if the row were not there yet.
        CobrosTest::sembrar();
        exec("UPDATE Sucursales SET LimiteCtaCte = 10000 WHERE Id_Sucursal = 1");
        // Balance 4000 for customer 40.
        exec("INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
             "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, Fecha, Concepto, Divisa, "
             "Cotizacion, Importe, Estado) VALUES "
             "(5, 1, 1, 900, 12, '0003', '900', 40, '2026-12-01', 'Venta', 'P', 1, 4000, 20)");
    }
    // Sets the own limit of customer 40. The text goes into the SQL without quotes, so it has to
    // be a plain number; zero or a negative one makes the branch limit apply.
    void limite(const char *empresa)
    {
        exec(QStringLiteral("UPDATE Empresas SET LimiteCtaCte = %1 WHERE Id_Empresa = 40")
                 .arg(QLatin1String(empresa)));
    }
    // Adds one cheque received from `emp`. The same date fills both the deposit and the reception
    // (%2 appears twice). With `enCartera` false the cheque counts as passed on, and that date
    // then decides whether it is still borne.
    void cheque(bool enCartera, const QDate &deposito, const char *importe, int emp = 40)
    {
        exec(QStringLiteral(
            "INSERT INTO Cheques (Id_Entidad, Id_Sucursal, NroInterno, NroCheque, Estado, "
            "EnCartera, FechaDeposito, FechaRecibido, Importe, Divisa, Cotizacion, "
            "Id_RecibidoDe, Clase) VALUES (5, 1, 'I', 'N', 20, %1, '%2', '%2', %3, 'P', 1, %4, "
            "2)")
                 .arg(enCartera ? 1 : 0)
                 .arg(deposito.toString(Qt::ISODate), QLatin1String(importe))
                 .arg(emp));
    }
    // Stores a delivery note with a fixed date. The default state 8 counts as not yet invoiced; a
    // test passes 9 for a note that must be left out.
    void remito(qint32 id, quint8 tipo, const char *total, quint8 estado = 8, int emp = 40)
    {
        guardar(id, tipo, emp, total, "2026-12-10", estado);
    }
};

TEST_F(RiesgoCreditoTest, LimiteSaldoOperacionYDivisa)
{
    struct Caso
    {
        const char *nombre, *limiteEmpresa, *operacion;
        char divisa;
        bool cabe;
        const char *disponible;
    };
    // `disponible` is limit less balance less operation: 10000 - 4000 - 5000 = 1000. The dollar
    // rows rely on a rate of 1000, so 5 becomes 5000 and 6.5 becomes 6500, which leaves -500.
    const Caso casos[] = {
        { "límite de la sucursal", "0", "5000", 'P', true, "1000" },
        { "justo en el límite: excedido", "0", "6000", 'P', false, "0" },
        { "límite negativo: el de la sucursal", "-5", "5000", 'P', true, "1000" },
        { "límite propio", "20000", "6000", 'P', true, "10000" },
        { "operación en dólares pasada a pesos", "0", "5", 'D', true, "1000" },
        { "en dólares, pasada excede", "0", "6.5", 'D', false, "-500" },
        { "sin divisa es la local", "0", "5999.99", ' ', true, "0.01" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limite(c.limiteEmpresa);
        TRRiesgoCredito r;
        r.ChequesEnCartera = imp("77"); // cleared first
        EXPECT_EQ(VerificarLimiteCredito(40, QChar(c.divisa), r, imp(c.operacion)), c.cabe);
        EXPECT_EQ(r.IdEmpresa, 40);
        EXPECT_EQ(r.SaldoCtaCte, imp("4000"));
        EXPECT_EQ(r.ChequesEnCartera, TImporte());
        EXPECT_EQ(r.CreditoDisponible, imp(c.disponible));
        // An own limit replaces the branch's when it is above zero, so both "0" and "-5" expect
        // 10000.
        EXPECT_EQ(r.LimiteCtaCte,
            imp(c.limiteEmpresa) > TImporte() ? imp(c.limiteEmpresa) : imp("10000"));
    }

    // A company kept in dollars sees a peso operation in dollars.
    exec("UPDATE Empresas SET LimiteCtaCte = 10 WHERE Id_Empresa = 44");
    TRRiesgoCredito r;
    // At 1000 pesos per dollar the 9000 becomes 9, and the limit of 10 with no balance leaves 1.
    EXPECT_TRUE(VerificarLimiteCredito(44, 'P', r, imp("9000")));
    EXPECT_EQ(r.ImporteOperacion, imp("9"));
    EXPECT_EQ(r.CreditoDisponible, imp("1"));
}

TEST_F(RiesgoCreditoTest, CadaOpcionDeLaSucursalSumaLoSuyo)
{
    // The dates hang on the day of the run because a passed-on cheque stops counting once its
    // deposit date is behind; fixed dates would change the totals as time went by.
    const QDate hoy = QDate::currentDate();
    cheque(true, hoy.addDays(-40), "500"); // in the portfolio, whatever its date
    cheque(false, hoy, "300"); // passed on, due today: still borne
    cheque(false, hoy.addDays(10), "200");
    cheque(false, hoy.addDays(-1), "1000"); // passed on and due: gone
    cheque(true, hoy, "9000", 43); // another company's
    remito(901, TipoCmp::Remito, "100");
    remito(902, 54, "40"); // every delivery-note type counts
    remito(903, TipoCmp::RemitoCompra, "7");
    remito(904, TipoCmp::Remito, "1000", 9); // invoiced
    remito(905, TipoCmp::Remito, "1000", 8, 43); // another company's

    struct Caso
    {
        const char *opcion;
        // Points at the member that the switch feeds, so one loop can check a different field in
        // each pass.
        TImporte TRRiesgoCredito::*campo;
        const char *total;
    };
    // Passed-on cheques give 300 + 200 = 500, and the delivery notes 100 + 40 + 7 = 147.
    const Caso casos[] = {
        { "ChequearLimiteCtaCteCChqCartera", &TRRiesgoCredito::ChequesEnCartera, "500" },
        { "ChequearLimiteCtaCteCChqEntregado", &TRRiesgoCredito::ChequesEntregados, "500" },
        { "ChequearLimiteCtaCteCRemitosNF", &TRRiesgoCredito::RemitosNoFacturados, "147" },
    };
    TRRiesgoCredito r;
    ASSERT_TRUE(VerificarLimiteCredito(40, 'P', r, TImporte()));
    EXPECT_EQ(r.CreditoDisponible, imp("6000")); // every switch off: nothing more
    // Running total of what uses up the limit, starting at the balance. It grows to 4500, 5000 and
    // 5147, so the available credit falls to 5500, 5000 and 4853.
    TImporte usado = imp("4000");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.opcion);
        opcion(c.opcion, true);
        ASSERT_TRUE(VerificarLimiteCredito(40, 'P', r, TImporte()));
        EXPECT_EQ(r.*c.campo, imp(c.total));
        usado += imp(c.total);
        EXPECT_EQ(r.CreditoDisponible, imp("10000") - usado);
        // Switching off must bring the field back to zero in the same record, which still holds
        // the earlier total. The switch then goes on again so that the next pass adds to it.
        opcion(c.opcion, false);
        ASSERT_TRUE(VerificarLimiteCredito(40, 'P', r, TImporte()));
        EXPECT_EQ(r.*c.campo, TImporte());
        opcion(c.opcion, true);
    }
}

TEST_F(RiesgoCreditoTest, SinCuentaCorrienteNiEmpresaNoHayMedida)
{
    exec("UPDATE Empresas SET CuentaCC = 0 WHERE Id_Empresa = 43");
    for (qint32 id : { 0, 43, 999 }) {
        SCOPED_TRACE(id);
        TRRiesgoCredito r;
        // A value set beforehand shows that the record is cleared even when there is nothing to
        // measure.
        r.LimiteCtaCte = imp("1");
        EXPECT_FALSE(VerificarLimiteCredito(id, 'P', r, imp("1")));
        EXPECT_EQ(r.IdEmpresa, 0);
        EXPECT_EQ(r.LimiteCtaCte, TImporte());
        EXPECT_EQ(r.ImporteOperacion, TImporte());
    }
}

TEST_F(RiesgoCreditoTest, LaVentanaDesdeLaFichaElMenuYSinCuenta)
{
    MsjGuion guion;
    qint64 mostrada = 0;
    // Notes which company the current account button asks for.
    platform::ScopedHook cta(ServiciosExternosEmpresas().MostrarCtaCteEmpresa,
        [&](const TREmpresa &e) { mostrada = e.IdEmpresa; });
    // The company master: available credit, panels hidden with their switches off; its current
    // account from the first button of the row.
    int vistas = 0;
    AlMostrarse<TFrmCtaCteRiesgoFinanciero>([&](TFrmCtaCteRiesgoFinanciero *f) {
        // Counts the windows shown: the checks live inside the handlers, so a window that never
        // opened would otherwise pass unnoticed.
        ++vistas;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Riesgo Financiero de Empresa Cuarenta SA"));
        EXPECT_EQ(f->LblTitulo->text(), QStringLiteral("La Empresa posee Crédito Disponible"));
        EXPECT_EQ(f->Riesgo.CreditoDisponible, imp("6000"));
        EXPECT_TRUE(f->PnlChqEnCartera->isHidden());
        EXPECT_TRUE(f->PnlRemNoFact->isHidden());
        EXPECT_EQ(f->EdtDisponible->palette().color(QPalette::Base), QColor(192, 220, 192));
        EXPECT_EQ(f->FilaBotones()->indexOf(f->BtnVerCtaCte), 0);
        QTest::mouseClick(f->BtnVerCtaCte, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_F2);
    });
    TREmpresa e;
    e.IdEmpresa = 40;
    ServiciosExternosEmpresas().MostrarRiesgoFinancieroEmpresa(e);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(mostrada, 40);

    // The menu asks the company; a panel shows once its switch is on.
    opcion("ChequearLimiteCtaCteCRemitosNF", true);
    // The limit now equals the balance of 4000, so zero credit is left and the window must already
    // say exceeded.
    limite("4000");
    AlMostrarse<TFrmEmpresasCodigo>([&](TFrmEmpresasCodigo *c) {
        dialogos::Completar(c->JvEditCod, QStringLiteral("C40"));
        QTest::keyClick(c->JvEditCod, Qt::Key_Return);
        // Set up before F2 accepts the company, because that key is what leads to the risk window.
        AlMostrarse<TFrmCtaCteRiesgoFinanciero>([&](TFrmCtaCteRiesgoFinanciero *f) {
            ++vistas;
            EXPECT_FALSE(f->PnlRemNoFact->isHidden());
            EXPECT_EQ(
                f->LblTitulo->text(), QStringLiteral("La Empresa EXCEDE el Límite de Crédito."));
            EXPECT_EQ(f->EdtDisponible->palette().color(QPalette::Base), QColor(255, 128, 128));
            f->reject();
        });
        QTest::keyClick(c, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActEmpCtaCteRiesgoFinanciero"))();
    EXPECT_EQ(vistas, 2);

    // Without an account: zeros and exceeded, under the company's name.
    exec("UPDATE Empresas SET CuentaCC = 0 WHERE Id_Empresa = 43");
    AlMostrarse<TFrmCtaCteRiesgoFinanciero>([&](TFrmCtaCteRiesgoFinanciero *f) {
        ++vistas;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Riesgo Financiero de Empresa Proveedor SA"));
        EXPECT_EQ(f->Riesgo.SaldoCtaCte, TImporte());
        EXPECT_EQ(f->Riesgo.LimiteCtaCte, TImporte());
        EXPECT_EQ(f->LblTitulo->text(), QStringLiteral("La Empresa EXCEDE el Límite de Crédito."));
        f->reject();
    });
    MostrarRiesgoFinancieroEmpresa(43);
    EXPECT_EQ(vistas, 3);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
}

} // namespace
} // namespace pruebas
