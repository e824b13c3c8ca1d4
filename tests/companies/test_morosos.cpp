// The debtor run against the private server: candidates, the backup rows, both ways of judging
// a customer and the category changes.

#include "companies/morosos.h"
#include "foundation/frmintdlg.h"
#include "session/usuarios.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

namespace {

// Seeds the categories and payment conditions the debtor run relies on and offers short helpers to
// build customers and vouchers. The tests then run the classification and read the categories back
// from the database.
class MorososTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        if (HasFatalFailure())
            return;
        // These ids must agree with the ones assigned to cat below; category 1 is the neutral
        // starting point and is not named in cat.
        exec("INSERT INTO Empresas_Categorias (Id_Categoria, Categoria) VALUES (1, 'General'), "
             "(2, 'Activos'), (3, 'Morosos'), (4, 'Cancelados'), (5, 'Baja'), (6, 'Incobrables'), "
             "(7, 'No Intimar')");
        exec("INSERT INTO CondicionesPago (Id_CondicionPago, Descripcion) VALUES (20, "
             "'Financiado'), (21, 'REFINANCIADO')");
        UsuarioActual.FiltraSisXEntActiva = true; // the user works in the current entity only
        cat.Activos = 2;
        cat.Morosos = 3;
        cat.Cancelados = 4;
        cat.DadosDeBaja = 5;
        cat.Incobrables = 6;
        cat.NoIntimar = 7;
    }
    // A customer in category 1 with a project of that payment condition (0: no project).
    qint32 cliente(const QString &codigo, int condPago, int categoria = 1)
    {
        // The name is built from the code, "Cliente F2" for F2, and the expected report text
        // depends on that.
        const qint32 id = alta(codigo, QStringLiteral("Cliente ") + codigo);
        exec(QStringLiteral("UPDATE Empresas SET Id_Categoria = %1 WHERE Id_Empresa = %2")
                 .arg(categoria)
                 .arg(id));
        // A payment condition of 0 creates the customer without a project, which the run is
        // expected to skip.
        if (condPago != 0)
            exec(QStringLiteral(
                "INSERT INTO Proyectos (Id_Entidad, Id_Sucursal, Id_CondicionPago, Id_Emp1) "
                "VALUES (%1, 1, %2, %3)")
                     .arg(kUno)
                     .arg(condPago)
                     .arg(id));
        return id;
    }
    // A voucher of the company dated that many days before the server's today.
    void comprobante(qint32 emp, int tipo, int estado, int diasAtras, int venceAtras = 0)
    {
        // Dates are computed by the server, so the test does not depend on the client's clock. A
        // negative number lies in the future: -30 becomes CURDATE() + 30 days. Without a last
        // argument the voucher falls due today.
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_Empresa, TipoComprobante, Estado, "
            "Fecha, Vence) VALUES (%1, 1, %2, %3, %4, CURDATE() - INTERVAL %5 DAY, "
            "CURDATE() - INTERVAL %6 DAY)")
                 .arg(kUno)
                 .arg(emp)
                 .arg(tipo)
                 .arg(estado)
                 .arg(diasAtras)
                 .arg(venceAtras));
    }
    // Reads the stored category, so the checks cover what was written and not just the returned
    // lists.
    qint64 categoria(qint32 emp)
    {
        return cantidad(
            QStringLiteral("SELECT Id_Categoria FROM Empresas WHERE Id_Empresa = %1").arg(emp));
    }
    TCategoriasMorosos cat;
};

// Runs with limits of 2 instalments and 60 days. Customers are placed just on either side of each
// limit, beside others that must be skipped or excluded.
TEST_F(MorososTest, SortsCustomersByInstalmentsOrDaysSinceLastCollection)
{
    const qint32 fin2 = cliente(QStringLiteral("F2"), 20); // two overdue unpaid instalments
    comprobante(fin2, 39, 2, 10);
    comprobante(fin2, 39, 2, 0);
    // Vence is today's default as in the two rows above, so Fecha is what sets this one apart.
    comprobante(fin2, 39, 2, -30); // not due yet: does not count
    const qint32 fin1 = cliente(QStringLiteral("F1"), 20);
    comprobante(fin1, 39, 2, 5);
    // A second instalment, but with Estado 1: if it counted, F1 would reach the limit of 2 and be
    // a debtor.
    comprobante(fin1, 39, 1, 40);
    const qint32 cont61 = cliente(QStringLiteral("C61"), 1); // "Contado"
    comprobante(cont61, 94, 2, 100);
    // The latest collection is 61 days old, one past the limit of 60, so C61 is a debtor; C59
    // below, with 59 days, stays active.
    comprobante(cont61, 42, 20, 61);
    comprobante(cont61, 42, 20, 90); // an older collection does not count
    const qint32 cont59 = cliente(QStringLiteral("C59"), 1);
    comprobante(cont59, 93, 2, 100);
    comprobante(cont59, 42, 20, 59);
    const qint32 sinCobro
        = cliente(QStringLiteral("SC"), 1); // unpaid, no collection, no instalment
    // Even 300 days unpaid do not make a debtor here, because there is neither a collection nor an
    // instalment to count the days from.
    comprobante(sinCobro, 94, 2, 300);
    const qint32 venceCuota
        = cliente(QStringLiteral("VC"), 1); // no collection: the instalment's due date
    // Dated 200 days ago but due 70 days ago. A single instalment is below the limit of 2, so it
    // is the 70 days, more than 60, that make this a debtor.
    comprobante(venceCuota, 39, 2, 200, 70);
    const qint32 refiAlDia = cliente(QStringLiteral("R0"), 21);
    comprobante(refiAlDia, 1, 1, 400);
    const qint32 contadoSinDeuda = cliente(QStringLiteral("C0"), 1);
    const qint32 sinProyecto = cliente(QStringLiteral("SP"), 0);
    // Two overdue instalments would make X a debtor, so its unchanged category shows that category
    // 4 keeps it out of the run.
    const qint32 cancelado = cliente(QStringLiteral("X"), 20, 4);
    comprobante(cancelado, 39, 2, 50);
    comprobante(cancelado, 39, 2, 40);
    // Belongs to another entity, so it must not be a candidate, yet it must appear in the backup,
    // which covers all companies.
    exec(QStringLiteral("INSERT INTO Empresas (Id_Entidad, Codigo, Clase, Id_Categoria, Estado) "
                        "VALUES (%1, 'OTRA', 'C', 1, 20)")
             .arg(kDos));

    MsjGuion guion;
    const TResultadoMorosos r
        = ProcesarClientesMorosos(ClasesEmpresa(QStringLiteral("C")), 2, 60, cat);
    // Ten customers were created and X is excluded, which leaves 9: three debtors, three active
    // and three skipped.
    EXPECT_EQ(
        r.Candidatos, 9); // every live customer of the entity outside the four excluding categories
    // List comparison depends on order, so the results are also expected in the order the
    // customers were created.
    EXPECT_EQ(r.Morosos, (QList<qint64> { fin2, cont61, venceCuota }));
    EXPECT_EQ(r.Activos, (QList<qint64> { fin1, cont59, sinCobro }));
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));

    for (qint32 e : { fin2, cont61, venceCuota })
        EXPECT_EQ(categoria(e), 3);
    for (qint32 e : { fin1, cont59, sinCobro })
        EXPECT_EQ(categoria(e), 2);
    for (qint32 e : { refiAlDia, contadoSinDeuda, sinProyecto })
        EXPECT_EQ(categoria(e), 1); // skipped: left as it was
    EXPECT_EQ(categoria(cancelado), 4);

    // One backup row per company of every entity, all with one timestamp, holding the old category.
    EXPECT_EQ(
        cantidad("SELECT COUNT(*) FROM EmpCatBak"), cantidad("SELECT COUNT(*) FROM Empresas"));
    EXPECT_EQ(cantidad("SELECT COUNT(DISTINCT FechaHora) FROM EmpCatBak"), 1);
    // F2 is now in category 3 while its backup keeps 1, so the copy was taken before the change.
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT Id_CatEmp FROM EmpCatBak WHERE Id_Empresa = %1").arg(fin2)),
        1);

    // Codes are padded to ten characters before " - ", so the names line up; entries are separated
    // by a carriage return, with none after the last.
    EXPECT_EQ(r.InformeMorosos,
        QStringLiteral(
            "F2         - Cliente F2\rC61        - Cliente C61\rVC         - Cliente VC"));
}

TEST_F(MorososTest, ReportsWhenNoCandidateOrNoCustomerOfAGroup)
{
    // Both customers sit in excluded categories, 4 and 7, so the first run finds no candidate at
    // all.
    cliente(QStringLiteral("X"), 20, 4);
    cliente(QStringLiteral("Y"), 20, 7);
    {
        // Each run has its own MsjGuion, so the second list of texts starts empty.
        MsjGuion guion;
        const TResultadoMorosos r
            = ProcesarClientesMorosos(ClasesEmpresa(QStringLiteral("C")), 2, 45, cat);
        EXPECT_EQ(r.Candidatos, 0);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("No se encuentran Empresas Categoria Clientes con "
                                         "Comprobantes vencidos hace 45 días.") });
        // With no candidates the run ends before the backup is written.
        EXPECT_EQ(cantidad("SELECT COUNT(*) FROM EmpCatBak"), 0);
    }
    const qint32 f = cliente(QStringLiteral("F"), 20);
    // One overdue instalment is below the limit of 2, so F is active. The missing debtors are
    // reported, but F is still moved to category 2.
    comprobante(f, 39, 2, 1);
    MsjGuion guion;
    const TResultadoMorosos r
        = ProcesarClientesMorosos(ClasesEmpresa(QStringLiteral("C")), 2, 45, cat);
    EXPECT_EQ(r.Activos, QList<qint64> { f });
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se encuentran Clientes en condición de Morosos.") });
    EXPECT_EQ(categoria(f), 2);
}

} // namespace

namespace {

TEST_F(MorososTest, CancellingAnOpeningDialogChangesNothing)
{
    const qint32 f = cliente(QStringLiteral("F"), 20);
    comprobante(f, 39, 2, 1);
    // With two overdue instalments F would become a debtor if the run went ahead, so an unchanged
    // category 1 proves that it did not.
    comprobante(f, 39, 2, 2);
    MsjGuion guion;
    // The days are accepted as proposed, the instalments cancelled.
    dialogos::AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *d) {
        // The first dialog asks for the days and proposes the 60 passed in the call below.
        EXPECT_EQ(d->JvSpnEditCant->value(), 60);
        QTest::keyClick(d, Qt::Key_F2);
        // Registering this after F2 is early enough: the second dialog cannot open until the first
        // one has returned, which happens after this callback ends.
        dialogos::AlMostrarse<TFrmIntDlg>(
            [](TFrmIntDlg *d2) { QTest::keyClick(d2, Qt::Key_Escape); });
    });
    CategorizarClientesMorosos(ClasesEmpresa(QStringLiteral("C")), 2, 60);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM EmpCatBak"), 0);
    EXPECT_EQ(categoria(f), 1);
}

} // namespace
