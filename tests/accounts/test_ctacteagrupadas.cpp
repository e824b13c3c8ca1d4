// The accounts of every company in a tree, run from its menu command: the four groupings with
// their counts and balances, the statement of a company double-clicked (whole history and a
// period), its print to PDF and its mail.

#include "accounts/ctacte/serviciosmailctacte.h"
#include "accounts/pantalla/frmctacteempresatodas.h"
#include "companies/clasesempresa.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "session/usuarios.h"
#include "tests/accounts/ctacte_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Fixture that adds categories, a salesperson and account movements to the base seed, then
// replaces the global user and the supervisor predicate. TearDown puts both back, because they
// outlive the test object. The static helpers flatten the tree and the statement's query into
// string lists, so one comparison covers content and order.
class CtaCteAgrupadasTest : public CtaCteTest
{
protected:
    void sembrar() override
    {
        // Companies 40 and 43, updated below, are not inserted here, so the base seed has to run
        // first.
        CtaCteTest::sembrar();
        // No company is given the second category, and the expected tree has no group for it: a
        // category without companies is not listed.
        exec("INSERT INTO Empresas_Categorias (Id_Categoria, Id_Entidad, Categoria) VALUES "
             "(1, 5, 'Mayoristas'), (2, 5, 'Vacía')");
        // Only 60 may appear in the tree: 61 belongs to entity 6, and 62 differs from 60 in its
        // state, 22 instead of 20.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Estado) VALUES "
             "(60, 5, 1, 'V60', 'Vendedor Uno', 'V', 2, 'P', 1, 20), "
             "(61, 6, 1, 'X61', 'Otra Entidad SA', 'C', 2, 'P', 1, 20), "
             "(62, 5, 1, 'X62', 'Borrada SA', 'C', 2, 'P', 1, 22)");
        // The same two companies share the category and the salesperson, so both groupings gather
        // 40 and 43 in one group, and the remaining four fall into the "Sin" group.
        exec("UPDATE Empresas SET Id_Categoria = 1, Id_Vendedor = 60 WHERE Id_Empresa IN (40, 43)");
    }
    void TearDown() override
    {
        // Both globals are restored before the base class tears down its own state.
        FijarEsSupervisor(m_supervisor);
        UsuarioActual = m_usuario;
        CtaCteTest::TearDown();
    }
    TRUsuario m_usuario;
    // The predicate that was active before SetUp, as returned by FijarEsSupervisor.
    std::function<bool()> m_supervisor;

    void SetUp() override
    {
        // A failed ASSERT inside the base SetUp only returns from that function, hence the
        // explicit check before going on to use the database.
        CtaCteTest::SetUp();
        if (HasFatalFailure())
            return;
        // A supervisor kept to the current entity.
        m_usuario = UsuarioActual;
        // Changed after the copy is taken, so m_usuario keeps the original flag for TearDown.
        UsuarioActual.FiltraSisXEntActiva = true;
        m_supervisor = FijarEsSupervisor([] { return true; });
        InicializarClasesEmpresa(kEntidad);
        // 40: 100 - 30 + 7 over the year; 43: -50.
        mov(1, 40, "2026-01-05", "100");
        // Id 3 is stored before id 2 with the same date. In insertion order the balances would run
        // 100, 107, 77; the statement must show 100, 70, 77.
        mov(3, 40, "2026-02-10", "7");
        mov(2, 40, "2026-02-10", "-30"); // the same day: ordered by id
        mov(4, 43, "2026-03-01", "-50");
        // If this row counted, company 40 would show 1076,00 instead of 77,00.
        mov(5, 40, "2026-03-01", "999", 3); // annulled
    }
    // Stores one account movement. The id also serves as voucher id, voucher number and concept,
    // so it must be unique within a test.
    void mov(qint64 id, qint64 empresa, const char *fecha, const char *importe, int estado = 20)
    {
        // Each arg call fills the lowest markers left, so the order of the calls must follow %1 to
        // %5. The two-string call fills %3 and %4 in one pass.
        exec(QStringLiteral(
            "INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, Fecha, Concepto, Divisa, "
            "Cotizacion, Importe, Estado) VALUES "
            "(%1, 5, 1, 1, %1, 12, '3', '%1', %2, '%3', 'Mov %1', 'P', 1, %4, %5)")
                 .arg(id)
                 .arg(empresa)
                 .arg(QLatin1String(fecha), QLatin1String(importe))
                 .arg(estado));
    }
    // Root texts, each followed by its children's, "|" between them.
    static QStringList arbol(const QTreeWidget *t)
    {
        QStringList r;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *g = t->topLevelItem(i);
            QStringList hijos;
            for (int j = 0; j < g->childCount(); ++j)
                hijos << g->child(j)->text(0);
            r << g->text(0) + QStringLiteral(" > ") + hijos.join(u'|');
        }
        return r;
    }
    // Finds the first company node, under whichever group, whose text starts with the prefix. A
    // prefix is needed because grouped nodes append the balance to the name. Returns null when
    // nothing matches, so callers check before using it.
    static QTreeWidgetItem *nodo(QTreeWidget *t, const QString &empieza)
    {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
                if (t->topLevelItem(i)->child(j)->text(0).startsWith(empieza))
                    return t->topLevelItem(i)->child(j);
        return nullptr;
    }
    // Reads the running balance of each row in the query's order. The values are parsed and
    // printed again with two decimals, so the database's own scale does not matter; text that
    // cannot be parsed becomes -1.00 and shows up as a mismatch.
    static QStringList saldosCorridos(const platform::Query *q)
    {
        QStringList r;
        const int c = q->fieldByName(QStringLiteral("Saldo")).index();
        for (int i = 0; i < q->recordCount(); ++i)
            r << TImporte::Parse(q->valueAt(i, c).toString()).value_or(TImporte(-1)).toString(2);
        return r;
    }
};

TEST_F(CtaCteAgrupadasTest, TheFourGroupingsWithCountsAndBalances)
{
    // Collects the messages the program would show; the test ends by requiring that there were
    // none.
    MsjGuion guion;
    AlMostrarse<TFrmCtaCteEmpresaTodas>([](TFrmCtaCteEmpresaTodas *f) {
        // Opening: not grouped, no balances, other entities' and deleted companies left out.
        EXPECT_EQ(f->GrpEmpresas->title(), QStringLiteral("Empresas"));
        EXPECT_EQ(arbol(f->TreeEmpresas),
            QStringList({ "Sin agrupar > C40 - Cuarenta SA|D44 - Dolares SA|P43 - Proveedor "
                          "SA|V60 - Vendedor Uno|X45 - Sin Valor SA|Z46 - Cero SA" }));
        // The combo alone changes nothing.
        f->CboAgrupacion->setCurrentIndex(1);
        // Grouping by category would give two roots, so a single root shows that the tree waits
        // for the button.
        EXPECT_EQ(f->TreeEmpresas->topLevelItemCount(), 1);
        struct Caso
        {
            int indice;
            const char *titulo;
            QStringList arbol;
        };
        // Mayoristas adds up to 77 - 50 = 27. Group texts carry count and balance by category, but
        // only the count by class and by salesperson. The last case returns to index 0, where the
        // balances must disappear again.
        const Caso casos[] = {
            { 1, "Empresas agrupadas por Categorías",
                { "Mayoristas (2) : 27,00 > C40 - Cuarenta SA : 77,00|P43 - Proveedor SA : -50,00",
                    "Sin Categoría (4) : 0,00 > D44 - Dolares SA : 0,00|V60 - Vendedor Uno : "
                    "0,00|X45 - Sin Valor SA : 0,00|Z46 - Cero SA : 0,00" } },
            { 2, "Empresas agrupadas por Clases",
                { "Cliente (4) > C40 - Cuarenta SA : 77,00|D44 - Dolares SA : 0,00|X45 - Sin "
                  "Valor SA : 0,00|Z46 - Cero SA : 0,00",
                    "Proveedor (1) > P43 - Proveedor SA : -50,00",
                    "Vendedor (1) > V60 - Vendedor Uno : 0,00" } },
            { 3, "Empresas agrupadas por Vendedores",
                { "Empresas sin Vendedor (4) > D44 - Dolares SA : 0,00|V60 - Vendedor Uno : "
                  "0,00|X45 - Sin Valor SA : 0,00|Z46 - Cero SA : 0,00",
                    "Vendedor Uno (2) > C40 - Cuarenta SA : 77,00|P43 - Proveedor SA : "
                    "-50,00" } },
            { 0, "Empresas",
                { "Sin agrupar > C40 - Cuarenta SA|D44 - Dolares SA|P43 - Proveedor SA|V60 - "
                  "Vendedor Uno|X45 - Sin Valor SA|Z46 - Cero SA" } },
        };
        // All cases run on the same window, so nodes left over from the previous grouping would
        // break the comparison.
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.titulo);
            f->CboAgrupacion->setCurrentIndex(c.indice);
            QTest::mouseClick(f->BtnAgrupar, Qt::LeftButton);
            EXPECT_EQ(f->GrpEmpresas->title(), QLatin1String(c.titulo));
            EXPECT_EQ(arbol(f->TreeEmpresas), c.arbol)
                << arbol(f->TreeEmpresas).join(u'\n').toStdString();
        }
        // Closes the window so that the menu command can finish.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActEmpCtaCteEmpresasMuestraTodas"))();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
}

TEST_F(CtaCteAgrupadasTest, TheStatementOfACompanyItsPeriodPrintAndMail)
{
    // Declared before vista, so the directory is removed only after vista has been destroyed.
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    int enviados = 0;
    // Replaces the mail service while the test runs and checks what would be sent.
    platform::ScopedHook mail(ServiciosMailCuentas().EnviarCtaCtePorMail,
        [&](platform::report::Report &r, const TREmpresa &e, TDateTime, TDateTime) {
            // The checks below prove nothing if the hook is not called, so the calls are counted
            // and compared at the end.
            ++enviados;
            EXPECT_EQ(e.IdEmpresa, 40);
            EXPECT_EQ(r.title, QStringLiteral("Cuenta Corriente de C40 - Cuarenta SA"));
        });
    MsjGuion guion;
    AlMostrarse<TFrmCtaCteEmpresaTodas>([&](TFrmCtaCteEmpresaTodas *f) {
        f->CboAgrupacion->setCurrentIndex(1);
        QTest::mouseClick(f->BtnAgrupar, Qt::LeftButton);
        // A group node shows nothing.
        f->TreeEmpresas->itemDoubleClicked(f->TreeEmpresas->topLevelItem(0), 0);
        // Id 0 means that no company has been loaded into the statement.
        EXPECT_EQ(f->Cuenta->E.IdEmpresa, 0);
        QTreeWidgetItem *c40 = nodo(f->TreeEmpresas, QStringLiteral("C40"));
        ASSERT_NE(c40, nullptr);
        // Emits the tree's signal directly, which runs the connected slots without simulating
        // mouse positions.
        f->TreeEmpresas->itemDoubleClicked(c40, 0);
        // The whole history: the last running balance is the total balance.
        EXPECT_EQ(
            f->Cuenta->LblTitulo->text(), QStringLiteral("Cuenta Corriente de C40 - Cuarenta SA"));
        // 100, then 100 - 30 = 70, then 70 + 7 = 77.
        EXPECT_EQ(
            saldosCorridos(f->Cuenta->MyQCCempre), QStringList({ "100.00", "70.00", "77.00" }));
        EXPECT_EQ(f->Cuenta->EdtSaldoTotal->text(), QStringLiteral("$ 77,00"));
        EXPECT_EQ(f->Cuenta->Saldos.Total, TImporte(77));
        // Without a period nothing comes before the first row, so the previous balance is zero.
        EXPECT_EQ(f->Cuenta->Saldos.Anterior, TImporte());

        // Print and mail of what is shown.
        QTest::keyClick(f->Cuenta->cxGrdCtaCte, Qt::Key_F7);
        // The address goes into the company record the double click loaded, so it has to be set
        // after that and before the mail action.
        f->Cuenta->E.EMail = QStringLiteral("cuarenta@example.com");
        f->Cuenta->ActMailEnviarCtaCte->trigger();

        // A period: the balance before it and its rows.
        f->ChkConsultaPorPeriodo->setChecked(true);
        // February leaves the 100 of 5 January before the period and takes in both movements of 10
        // February.
        f->DtPckFDesde->setDate(QDate(2026, 2, 1));
        f->DtPckFHasta->setDate(QDate(2026, 2, 28));
        // The new dates are applied by opening the company again.
        f->TreeEmpresas->itemDoubleClicked(c40, 0);
        EXPECT_EQ(f->Cuenta->LblTitulo->text(),
            QStringLiteral("Cuenta Corriente de C40 - Cuarenta SA - Periodo 01-02-26 al 28-02-26"));
        // The running balance starts from the previous 100, not from zero: 100 - 30 = 70, then 77.
        EXPECT_EQ(saldosCorridos(f->Cuenta->MyQCCempre), QStringList({ "70.00", "77.00" }));
        EXPECT_EQ(f->Cuenta->Saldos.Anterior, TImporte(100));
        EXPECT_EQ(f->Cuenta->EdtSaldoAnterior->text(), QStringLiteral("$ 100,00"));
        // A positive previous balance is labelled as owed by the company.
        EXPECT_EQ(f->Cuenta->LblLadoAnterior->text(), QStringLiteral("Deudor"));
        // The statement's own close closes the window.
        QTest::keyClick(f->Cuenta, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActEmpCtaCteEmpresasMuestraTodas"))();
    // A fatal check, because first() on an empty list is undefined.
    ASSERT_EQ(vista.archivos.size(), 1);
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    EXPECT_TRUE(texto.contains(QStringLiteral("Cuenta Corriente de C40 - Cuarenta SA")))
        << texto.toStdString();
    // The print was made before the period was set, so the PDF holds the balance of the whole
    // history.
    EXPECT_TRUE(texto.contains(QStringLiteral("77,00")));
    EXPECT_EQ(enviados, 1);
}

} // namespace
} // namespace pruebas
