// The company statement driven as a user would: its rows, running balance and panel under the one
// filter, the entry's loops of company and period, the printed report with the balance brought
// forward, the spreadsheet, the batch print, the voucher behind a row and the mail's checks.

#include "accounts/ctacte/serviciosmailctacte.h"
#include "accounts/pantalla/frmctacteempresa.h"
#include "companies/clasesempresa.h"
#include "companies/dtmodempresas.h"
#include "companies/frmclaseempresa.h"
#include "companies/frmempresascodigo.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/dtmod.h"
#include "foundation/frmfechasdesdehasta.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "tests/accounts/ctacte_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/xlsxreader.h"
#include "vouchers/navegadorcomprobantes.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// The fixture for the company statement tests. It builds on CtaCteTest and adds two saved globals,
// writers for ledger rows and periods, and a reader that turns the grid's query into strings. Most
// tests insert rows with mov, give the form a company, call periodo and then Refrescar, and
// compare text. Dialog handlers have to be registered before the call or key that opens the
// dialog, because the entry functions return only after the dialogs are closed.
class FrmCtaCteEmpresaTest : public CtaCteTest
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the two globals are changed and put
        // back while the base fixture is still set up.
        CtaCteTest::SetUp();
        // FijarEsSupervisor hands back the check it replaces, which is what lets TearDown restore
        // it. Tests run as supervisor by default; those about denied points of sale or profiles
        // switch this off themselves.
        m_supervisor = FijarEsSupervisor([] { return true; });
        m_usuario = UsuarioActual;
        // This name appears in the text of the refused profile message, which the entry test
        // compares word for word.
        UsuarioActual.Usuario = QStringLiteral("cajero");
    }
    void TearDown() override
    {
        UsuarioActual = m_usuario;
        FijarEsSupervisor(m_supervisor);
        CtaCteTest::TearDown();
    }
    std::function<bool()> m_supervisor;
    TRUsuario m_usuario;

    // Inserts one ledger row for entity 5, branch 1, in currency P at rate 1. The sign of importe
    // decides the side: "100" is read back as Debe 100.00 and "-30" as Haber 30.00. The id also
    // serves as voucher number and in the concept, so mov(1, ...) gives "Mov 1". The defaults make
    // a live row (state 20) of company 40 at point of sale 1.
    void mov(qint64 id, const char *fecha, const char *importe, int ptoVta = 1, int estado = 20,
        qint64 empresa = 40, int tipo = 12, qint64 comprobante = 0, qint64 sub = 0)
    {
        // The arg calls fill the lowest marker left, so their order has to follow the numbers: id,
        // point of sale, voucher, sub voucher, type, company, then date and amount together as %7
        // and %8, and state last. %1 occurs three times and is replaced in all of them by the
        // first call.
        exec(QStringLiteral(
            "INSERT INTO CCEmpre (Id_CCEmpre, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "Id_SubComprobante, TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, Fecha, "
            "Concepto, Divisa, Cotizacion, Importe, Estado) VALUES "
            "(%1, 5, 1, %2, %3, %4, %5, '3', '%1', %6, '%7', 'Mov %1', 'P', 1, %8, %9)")
                 .arg(id)
                 .arg(ptoVta)
                 .arg(comprobante ? comprobante : id)
                 .arg(sub)
                 .arg(tipo)
                 .arg(empresa)
                 .arg(QLatin1String(fecha), QLatin1String(importe))
                 .arg(estado));
    }
    // "id debe haber saldo" per row, amounts with 2 decimals ("-" for an empty side).
    static QStringList filas(const platform::Query *q)
    {
        QStringList r;
        // Keeps a null apart from a zero: a null side gives "-", a stored zero gives "0.00". Text
        // that can't be parsed also ends up as "0.00", so a comparison with zero does not prove
        // the value was readable.
        auto texto = [q](int fila, const char *col) {
            const QVariant v = q->valueAt(fila, q->fieldByName(QLatin1String(col)).index());
            if (v.isNull())
                return QStringLiteral("-");
            return TImporte::Parse(v.toString()).value_or(TImporte()).toString(2);
        };
        for (int i = 0; i < q->recordCount(); ++i)
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(q->valueAt(i, q->fieldByName(QStringLiteral("Id_CCEmpre")).index())
                              .toString(),
                         texto(i, "Debe"), texto(i, "Haber"), texto(i, "Saldo"));
        return r;
    }
    // Sets the range and the title but does not query, so callers follow it with Refrescar. The
    // title is built from f.E, which means the company has to be assigned before this call;
    // otherwise the title would carry the wrong code and name.
    static void periodo(TFrmCtaCteEmpresa &f, QDate desde, QDate hasta)
    {
        f.FDesde = CodificarFecha(desde.year(), desde.month(), desde.day());
        f.FHasta = CodificarFecha(hasta.year(), hasta.month(), hasta.day());
        f.Titulo = TituloCtaCte(f.E, f.FDesde, f.FHasta);
    }
    // Loads a company by id. The check is an EXPECT because a function that returns a value can't
    // use ASSERT; if loading fails, the test is marked as failed but goes on with whatever e
    // holds.
    TREmpresa empresa(qint64 id)
    {
        TREmpresa e;
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, id, e));
        return e;
    }
    // Fills the period dialog and accepts it with F2. Accepting lets the caller's flow continue,
    // so a handler for the window that comes next must already be registered at this point.
    static void fechas(TFrmFechasDesdeHasta *d, QDate desde, QDate hasta)
    {
        d->DTPckFDesde->setDate(desde);
        d->DTPckFHasta->setDate(hasta);
        QTest::keyClick(d, Qt::Key_F2);
    }
};

TEST_F(FrmCtaCteEmpresaTest, RowsRunningBalanceAndPanelUnderOneFilter)
{
    // A user with point of sale 4 denied.
    const auto supervisor = FijarEsSupervisor([] { return false; });
    // The supervisor check is turned off and the user gets id 12 so that the denial row inserted
    // below applies to the queries of this test.
    const TRUsuario antes = UsuarioActual;
    UsuarioActual.IdUsuario = 12;
    exec("INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta) VALUES (12, 4)");
    mov(1, "2026-01-05", "100");
    mov(2, "2026-01-06", "1000", 4); // denied
    mov(11, "2026-02-10", "50");
    mov(10, "2026-02-10", "-30"); // same date: the lower id first
    mov(12, "2026-02-12", "0"); // no amount
    mov(13, "2026-02-15", "500", 1, 3); // annulled
    mov(14, "2026-02-20", "-200");
    mov(15, "2026-02-21", "999", 4); // denied
    mov(16, "2026-03-05", "7");
    mov(17, "2026-02-11", "5", 1, 20, 43); // another company

    MsjGuion guion;
    // Created after the user is set up, so everything the form does runs under the restricted
    // user.
    TFrmCtaCteEmpresa f;
    f.E = empresa(40);
    periodo(f, QDate(2026, 2, 1), QDate(2026, 2, 28));
    f.Refrescar();
    // The running balance starts from the 100 of January: 100 - 30 = 70, 70 + 50 = 120, 120 - 200
    // = -80. Rows 12 (zero), 13 (annulled), 15 (denied) and 17 (company 43) must be missing, and
    // denied row 2 must not lift the start to 1100.
    EXPECT_EQ(filas(f.MyQCCempre),
        QStringList({ "10 - 30.00 70.00", "11 50.00 - 120.00", "14 - 200.00 -80.00" }));
    EXPECT_EQ(f.LblTitulo->text(),
        QStringLiteral("Cuenta Corriente de C40 - Cuarenta SA - Periodo 01-02-26 al 28-02-26"));
    // The panel adds up to what the grid shows: the denied rows count nowhere.
    EXPECT_EQ(f.LblSaldoAnterior->text(), QStringLiteral("Saldo anterior al 01/02/2026 : "));
    EXPECT_EQ(f.EdtSaldoAnterior->text(), QStringLiteral("$ 100,00"));
    EXPECT_EQ(f.LblLadoAnterior->text(), QStringLiteral("Deudor"));
    // The period is -30 + 50 - 200 = -180, what follows is the 7 of March, and the total is 100 -
    // 180 + 7 = -73. A negative amount keeps its sign and is labelled Acreedor as well.
    EXPECT_EQ(f.EdtSaldoPeriodo->text(), QStringLiteral("$ -180,00"));
    EXPECT_EQ(f.LblLadoPeriodo->text(), QStringLiteral("Acreedor"));
    EXPECT_EQ(f.EdtSaldoPosterior->text(), QStringLiteral("$ 7,00"));
    EXPECT_EQ(f.EdtSaldoTotal->text(), QStringLiteral("$ -73,00"));
    EXPECT_EQ(f.LblLadoTotal->text(), QStringLiteral("Acreedor"));
    EXPECT_EQ(f.Saldos.Movimientos, 3);

    // The range without dates: no period in the title, nothing before it.
    f.FDesde = FechaRangoSinFechasDesde();
    f.FHasta = FechaRangoSinFechasHasta();
    f.Titulo = TituloCtaCte(f.E, f.FDesde, f.FHasta);
    f.Refrescar();
    EXPECT_EQ(f.LblTitulo->text(), QStringLiteral("Cuenta Corriente de C40 - Cuarenta SA"));
    EXPECT_EQ(f.EdtSaldoAnterior->text(), QStringLiteral("$ 0,00"));
    // A zero balance belongs to neither side, so its label is empty instead of Deudor or Acreedor.
    EXPECT_EQ(f.LblLadoAnterior->text(), QString());
    EXPECT_EQ(filas(f.MyQCCempre),
        QStringList({ "1 100.00 - 100.00", "10 - 30.00 70.00", "11 50.00 - 120.00",
            "14 - 200.00 -80.00", "16 7.00 - -73.00" }));

    // A period without rows still has its balances around it.
    periodo(f, QDate(2026, 2, 13), QDate(2026, 2, 14));
    f.Refrescar();
    // The 13th and 14th hold no rows that count. The balance before is 100 - 30 + 50 = 120 and the
    // one after is -200 + 7 = -193, which leaves the total at -73 as in the other ranges: moving
    // the period only shifts amounts between the three parts.
    EXPECT_TRUE(f.MyQCCempre->isEmpty());
    EXPECT_EQ(f.EdtSaldoAnterior->text(), QStringLiteral("$ 120,00"));
    EXPECT_EQ(f.EdtSaldoPeriodo->text(), QStringLiteral("$ 0,00"));
    EXPECT_EQ(f.LblLadoPeriodo->text(), QString());
    EXPECT_EQ(f.EdtSaldoPosterior->text(), QStringLiteral("$ -193,00"));
    EXPECT_EQ(f.EdtSaldoTotal->text(), QStringLiteral("$ -73,00"));
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();

    exec("DELETE FROM UsuariosPuntosDeVentasDenegados");
    UsuarioActual = antes;
    FijarEsSupervisor(supervisor);
}

TEST_F(FrmCtaCteEmpresaTest, VoucherBalancesShowTheOpenBalanceAndItsRunningSum)
{
    // Vouchers 700 to 702 are given explicitly so that they can be matched with Facturas, whose
    // balances differ from the amounts of the movements.
    mov(1, "2026-02-05", "100", 1, 20, 40, 12, 700);
    mov(2, "2026-02-06", "-30", 1, 20, 40, 4, 701);
    mov(3, "2026-02-07", "80", 1, 20, 40, 12, 702);
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Saldo, Estado) VALUES "
         "(700, 5, 70, 20), (701, 5, -5, 20)"); // 702 has no voucher row
    TFrmCtaCteEmpresa f;
    f.E = empresa(40);
    periodo(f, QDate(2026, 2, 1), QDate(2026, 2, 28));
    // The flag is read on refresh: it has to be set before Refrescar for the two extra columns to
    // be in the query.
    f.MuestraSaldoComprobanteEnCtaCte = true;
    f.Refrescar();
    QStringList saldos;
    const platform::Query *q = f.MyQCCempre;
    // Collects both columns row by row, so the list alternates open balance and running sum.
    // Unreadable text becomes -1.00, which keeps it from passing for the expected 0.00.
    for (int i = 0; i < q->recordCount(); ++i)
        for (const char *c : { "SaldoComprobante", "SaldoComprobanteAcum" })
            saldos << TImporte::Parse(
                q->valueAt(i, q->fieldByName(QLatin1String(c)).index()).toString())
                          .value_or(TImporte(-1))
                          .toString(2);
    // The first row shows the 70 of its voucher. The voucher stored with -5 is expected as 0.00,
    // and so is the one without a Facturas row, so the running sum stays at 70.00 on the three
    // rows.
    EXPECT_EQ(saldos, QStringList({ "70.00", "70.00", "0.00", "70.00", "0.00", "70.00" }));
    QStringList titulos;
    const QHeaderView *cabecera = f.cxGrdCtaCte->horizontalHeader();
    // Walks the header by visual position and maps each to its logical column, since the two
    // differ once columns are moved. Hidden columns are skipped, so the last two titles are the
    // ones a user sees at the right end.
    for (int v = 0; v < cabecera->count(); ++v)
        if (const int c = cabecera->logicalIndex(v); !f.cxGrdCtaCte->isColumnHidden(c))
            titulos << f.cxGrdCtaCte->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos.mid(titulos.size() - 2), QStringList({ "S.Cbte.", "S.Cbte.Acum" }));
    // Without the flag the grid does not carry them.
    f.MuestraSaldoComprobanteEnCtaCte = false;
    f.Refrescar();
    // findField returns null for an absent column, which lets the test ask for it without failing
    // the lookup itself.
    EXPECT_EQ(f.MyQCCempre->findField(QStringLiteral("SaldoComprobante")), nullptr);
    EXPECT_EQ(f.MyQCCempre->recordCount(), 3);
}

TEST_F(FrmCtaCteEmpresaTest, TheReportCarriesTheBalanceAcrossPagesAndReadsBackAsPdf)
{
    mov(1, "2026-01-05", "1000");
    // Of the 90 rows, 30 are debits of 10 (300) and 60 are credits of 1.25 (75), a net of 225. The
    // number is chosen to spill over one page, and the shared date leaves the order to the ids.
    for (int i = 0; i < 90; ++i)
        mov(100 + i, "2026-02-10", i % 3 ? "-1.25" : "10");
    mov(500, "2026-03-05", "-7");
    TFrmCtaCteEmpresa f;
    f.E = empresa(40);
    periodo(f, QDate(2026, 2, 1), QDate(2026, 2, 28));
    f.Refrescar();
    ASSERT_EQ(f.MyQCCempre->recordCount(), 90);

    QTemporaryDir dir;
    // Takes the place of the preview window: each printed report lands in dir as a PDF, with its
    // path and title recorded in the same order.
    impresion::VistaAPdf vista(dir.path());
    f.show();
    // Only the plain key prints.
    for (const Qt::KeyboardModifier m : { Qt::ShiftModifier, Qt::ControlModifier })
        QTest::keyClick(f.cxGrdCtaCte, Qt::Key_F7, m);
    EXPECT_TRUE(vista.archivos.isEmpty());
    QTest::keyClick(f.cxGrdCtaCte, Qt::Key_F7);
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos.first(), f.Titulo);
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    EXPECT_TRUE(texto.contains(f.Titulo)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Transporte")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo Anterior al 01/02/2026")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo Posterior al 28/02/2026")));

    // Each page after the first opens with the balance of the last row of the page before; the
    // summary adds the sides up.
    std::map<int, QString> transporte, ultimoSaldo;
    std::map<QString, QString> resumen;
    // Remembers the last summary caption visited. The amount labels carry no caption of their own,
    // so each amount is filed under the caption that came just before it.
    QString etiquetaResumen;
    // Walks the labels of the laid out report. Rows overwrite ultimoSaldo for their page, so the
    // last row of the page remains. The test for QRLblResumenImporte has to precede the one for
    // QRLblResumen, since the shorter prefix matches both and would take amounts for captions.
    f.Rpt.QrCtaCteDeEmpresa.visitLabels(0, [&](int pagina, const auto &l, double) {
        if (l.name == QLatin1String("QRLblSaldoTransporte"))
            transporte[pagina] = l.text;
        else if (l.name == QLatin1String("QRDBTxtSaldo"))
            ultimoSaldo[pagina] = l.text;
        else if (l.name.startsWith(QLatin1String("QRLblResumenImporte")))
            resumen[etiquetaResumen] = l.text;
        else if (l.name.startsWith(QLatin1String("QRLblResumen")))
            etiquetaResumen = l.text;
        else if (l.name.startsWith(QLatin1String("QRLblSuma")))
            resumen[l.name] = l.text;
    });
    // With a single page the loop below would compare nothing and still pass.
    ASSERT_GE(transporte.size(), 2u);
    EXPECT_EQ(transporte[0], QStringLiteral("1.000,00"));
    for (int p = 1; p < int(transporte.size()); ++p)
        EXPECT_EQ(transporte[p], ultimoSaldo[p - 1]) << p;
    // 1000 brought forward plus 225 gives 1225 on the last row. The current balance in the summary
    // also takes in the -7 of March: 1225 - 7 = 1218.
    EXPECT_EQ(ultimoSaldo.rbegin()->second, QStringLiteral("1.225,00"));
    EXPECT_EQ(resumen[QStringLiteral("QRLblSumaDebe")], QStringLiteral("300,00"));
    EXPECT_EQ(resumen[QStringLiteral("QRLblSumaHaber")], QStringLiteral("75,00"));
    EXPECT_EQ(resumen[QStringLiteral("Saldo del Periodo")], QStringLiteral("225,00"));
    EXPECT_EQ(resumen[QStringLiteral("Saldo Actual")], QStringLiteral("1.218,00"));
    EXPECT_EQ(resumen[QStringLiteral("Saldo Posterior al 28/02/2026")], QStringLiteral("-7,00"));
    // A second run starts over from the balance before the period.
    f.Rpt.QrCtaCteDeEmpresa.visitLabels(0, [&](int pagina, const auto &l, double) {
        if (pagina == 0 && l.name == QLatin1String("QRLblSaldoTransporte")) {
            EXPECT_EQ(l.text, QStringLiteral("1.000,00"));
        }
    });
}

TEST_F(FrmCtaCteEmpresaTest, ExportsTheGridAsASpreadsheet)
{
    mov(1, "2026-02-05", "12.5");
    mov(2, "2026-02-06", "-2.5");
    TFrmCtaCteEmpresa f;
    f.E = empresa(40);
    periodo(f, QDate(2026, 2, 1), QDate(2026, 2, 28));
    f.Refrescar();
    QTemporaryDir dir;
    MsjGuion guion;
    // The answer to the file dialog is queued before the click, because the export asks for the
    // path while the click is being handled.
    guion.elegirArchivo(dir.filePath(QStringLiteral("ctacte.xlsx")));
    QTest::mouseClick(f.BtnExportar, Qt::LeftButton);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().propuesto, f.Titulo);
    const auto celdas = testsupport::readSheetCells(dir.filePath(QStringLiteral("ctacte.xlsx")));
    QStringList valores;
    for (const auto &c : celdas)
        valores << c.value;
    EXPECT_TRUE(valores.contains(QStringLiteral("Mov 1")));
    EXPECT_TRUE(valores.contains(QStringLiteral("Saldo")));
    // Either spelling is accepted, as the number of decimals written to the cell is not what
    // matters here. The 10 checked next is the running balance 12.5 - 2.5.
    EXPECT_TRUE(
        valores.contains(QStringLiteral("12.5")) || valores.contains(QStringLiteral("12.50")))
        << valores.join(u'|').toStdString();
    EXPECT_TRUE(
        valores.contains(QStringLiteral("10")) || valores.contains(QStringLiteral("10.00")));
}

TEST_F(FrmCtaCteEmpresaTest, TheEntryLoopsOverPeriodAndCompany)
{
    mov(1, "2026-02-05", "12.5");
    MsjGuion guion;
    // A company given: the period again after closing, and out when it is cancelled.
    int estados = 0;
    AlMostrarse<TFrmFechasDesdeHasta>([&](TFrmFechasDesdeHasta *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Cta.Cte. entre fechas"));
        // Registered from inside the period dialog, before fechas accepts it, because the
        // statement opens as soon as the dates are taken. The next handler is nested in the same
        // way, before Escape closes the statement.
        AlMostrarse<TFrmCtaCteEmpresa>([&](TFrmCtaCteEmpresa *f) {
            ++estados;
            EXPECT_EQ(f->MyQCCempre->recordCount(), 1);
            EXPECT_EQ(f->E.Nombre, QStringLiteral("Cuarenta SA"));
            AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *d2) {
                // The dates of the last period are proposed.
                EXPECT_EQ(d2->DTPckFDesde->date(), QDate(2026, 2, 1));
                QTest::keyClick(d2, Qt::Key_Escape);
            });
            QTest::keyClick(f, Qt::Key_Escape);
        });
        fechas(d, QDate(2026, 2, 1), QDate(2026, 2, 28));
    });
    TREmpresa e;
    // Just the id is given. The handler above finds the name "Cuarenta SA" on the form, so the
    // entry has to load the rest of the company itself.
    e.IdEmpresa = 40;
    ServiciosExternosEmpresas().MostrarCtaCteEmpresa(e);
    EXPECT_EQ(estados, 1);

    // Asked by the form: cancelling the period asks another company.
    int empresas = 0;
    // A named std::function, not a plain lambda, because it registers itself again for the second
    // time the company is asked. The first round picks C40 and cancels the period; the second
    // cancels the company, which ends the loop. Both variables are captured by reference and must
    // outlive the call.
    std::function<void(TFrmEmpresasCodigo *)> elegir = [&](TFrmEmpresasCodigo *c) {
        ++empresas;
        if (empresas == 2) {
            QTest::keyClick(c, Qt::Key_Escape);
            return;
        }
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Muestra Cuenta Corriente de Empresa"));
        dialogos::Completar(c->JvEditCod, QStringLiteral("C40"));
        QTest::keyClick(c->JvEditCod, Qt::Key_Return);
        AlMostrarse<TFrmFechasDesdeHasta>([&](TFrmFechasDesdeHasta *d) {
            AlMostrarse<TFrmEmpresasCodigo>(elegir);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::keyClick(c, Qt::Key_F2);
    };
    AlMostrarse<TFrmEmpresasCodigo>(elegir);
    // An empty company makes the entry ask for one, and false selects the statement on screen
    // instead of direct printing.
    MostrarCtaCteEmpresa(TREmpresa(), false);
    EXPECT_EQ(empresas, 2);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();

    // Printing directly previews the report for each period without showing the statement.
    {
        QTemporaryDir dir;
        impresion::VistaAPdf vista(dir.path());
        AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *d) {
            AlMostrarse<TFrmFechasDesdeHasta>(
                [](TFrmFechasDesdeHasta *d2) { QTest::keyClick(d2, Qt::Key_Escape); });
            fechas(d, QDate(2026, 2, 1), QDate(2026, 2, 28));
        });
        MostrarCtaCteEmpresa(e, true);
        // The period is asked twice but the second time it is cancelled, so exactly one report is
        // expected.
        EXPECT_EQ(vista.titulos,
            QStringList(
                { "Cuenta Corriente de C40 - Cuarenta SA - Periodo 01-02-26 al 28-02-26" }));
    }

    // A refused profile opens nothing.
    const auto supervisor = FijarEsSupervisor([] { return false; });
    const TRUsuario antes = UsuarioActual;
    // An id with no profile rows set up by this test, combined with the supervisor check turned
    // off. No dialog handler is registered, as the refusal has to come before the company or the
    // period is asked.
    UsuarioActual.IdUsuario = 987654;
    MostrarCtaCteEmpresa(e, false);
    EXPECT_EQ(guion.textos(),
        QStringList({ "El Usuario \"cajero\" no posee el perfil para realizar esta operación." }));
    UsuarioActual = antes;
    FijarEsSupervisor(supervisor);
}

TEST_F(FrmCtaCteEmpresaTest, BatchPrintsTheCompaniesThatMovedAndSkipsThoseThatCancelOut)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "CodCondIVA, Divisa, CuentaCC, Estado) VALUES "
         "(47, 5, 1, 'C47', 'Neutro SA', 'C', 2, 'P', 1, 20), "
         "(48, 5, 1, 'C48', 'Acreedor SA', 'C', 2, 'P', 1, 20)");
    // The rows cover the reasons to print or skip. 40 (debit of 40) and 48 (credit of 15) have a
    // balance, 47 ends at 10 - 10 = 0 and is dropped by the answer No, 44 moved only in January,
    // and 43 is of a class that isn't chosen.
    mov(1, "2026-02-05", "40"); // 40: a debit
    mov(2, "2026-02-06", "-15", 1, 20, 48); // 48: a credit
    mov(3, "2026-02-06", "10", 1, 20, 47); // 47: cancels out
    mov(4, "2026-02-07", "-10", 1, 20, 47);
    mov(5, "2026-01-07", "99", 1, 20, 44); // 44: nothing in the period
    mov(6, "2026-02-07", "5", 1, 20, 43); // a supplier: another class

    InicializarClasesEmpresa(kEntidad);
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    // Answers are used up in the order the questions come, so a question added to or moved within
    // the batch print would shift them.
    guion.responderSi().responderNo().responderSi(); // go on, no zero balances, preview
    AlMostrarse<TFrmClaseEmpresa>([this](TFrmClaseEmpresa *c) {
        AlMostrarse<TFrmFechasDesdeHasta>(
            [](TFrmFechasDesdeHasta *d) { fechas(d, QDate(2026, 2, 1), QDate(2026, 2, 28)); });
        QListView *lista = c->DBLkpLBoxClaseEmpresa;
        // Looks the class up by its visible text, so the test does not depend on the order of the
        // list.
        const QModelIndexList clientes
            = lista->model()->match(lista->model()->index(0, lista->modelColumn()), Qt::DisplayRole,
                QStringLiteral("Cliente"), 1, Qt::MatchExactly);
        ASSERT_EQ(clientes.size(), 1);
        lista->setCurrentIndex(clientes.first());
        QTest::keyClick(c, Qt::Key_F2);
    });
    ImprimirCtaCteTodas();
    EXPECT_EQ(vista.titulos,
        QStringList({ "Reporte - Cuenta Corriente de Empresa(C40) Cuarenta SA entre el "
                      "01/02/2026 y 28/02/2026",
            "Reporte - Cuenta Corriente de Empresa(C48) Acreedor SA entre el 01/02/2026 y "
            "28/02/2026" }));
    ASSERT_FALSE(guion.textos().isEmpty());
    EXPECT_EQ(guion.textos().last(), QStringLiteral("2 reporte(s) procesado(s)."));
    ASSERT_EQ(vista.archivos.size(), 2);
    EXPECT_TRUE(impresion::TextoPdf(vista.archivos.at(1))
                    .contains(QStringLiteral("Cuenta Corriente de Empresa (C48)Acreedor SA")));
}

TEST_F(FrmCtaCteEmpresaTest, TheVoucherOrChequeOfTheRowAndTheMailChecks)
{
    mov(1, "2026-02-05", "40", 1, 20, 40, 12, 700);
    // Type 96 with a sub voucher stands for the cheque case: the id handed on is 9001, the sub
    // voucher, and not voucher 701.
    mov(2, "2026-02-06", "-15", 1, 20, 40, 96, 701, 9001);
    TFrmCtaCteEmpresa f;
    f.E = empresa(40);
    periodo(f, QDate(2026, 2, 1), QDate(2026, 2, 28));
    f.Refrescar();
    MsjGuion guion;
    qint64 abierto = 0, cheque = 0;
    // The hooks record the id in place of opening a window. They capture local variables by
    // reference, so they must not stay installed after this test; ScopedHook ties them to its
    // scope.
    platform::ScopedHook abrir(
        ServiciosExternosEmpresas().AbrirComprobante, [&](qint32 id) { abierto = id; });
    platform::ScopedHook verCheque(
        ServiciosNavegadorComprobantes().MostrarCheque, [&](qint64 id) { cheque = id; });
    // Rows are in date order, so last is the cheque of the 6th and first is the voucher of the
    // 5th. The zero in abierto shows that the cheque did not open as a voucher too.
    f.MyQCCempre->last();
    QTest::mouseClick(f.BtnVerComprobante, Qt::LeftButton);
    EXPECT_EQ(cheque, 9001);
    EXPECT_EQ(abierto, 0);
    f.MyQCCempre->first();
    QTest::mouseClick(f.BtnVerComprobante, Qt::LeftButton);
    EXPECT_EQ(abierto, 700);
    // Refreshed and back on that voucher.
    EXPECT_EQ(f.MyQCCempre->fieldByName(QStringLiteral("Id_Comprobante")).asInteger(), 700);

    int enviados = 0;
    platform::ScopedHook mail(ServiciosMailCuentas().EnviarCtaCtePorMail,
        [&](platform::report::Report &r, const TREmpresa &e, TDateTime hasta, TDateTime desde) {
            ++enviados;
            EXPECT_EQ(r.title, f.Titulo);
            EXPECT_EQ(e.IdEmpresa, 40);
            EXPECT_EQ(FechaAQDate(desde), QDate(2026, 2, 1));
            EXPECT_EQ(FechaAQDate(hasta), QDate(2026, 2, 28));
        });
    // Changes the form's own copy of the company, so the address in the database plays no part in
    // the check.
    f.E.EMail.clear();
    f.ActMailEnviarCtaCte->trigger();
    EXPECT_EQ(guion.textos(), QStringList({ "No ha establecido EMail para Cuarenta SA" }));
    f.E.EMail = QStringLiteral("cuarenta@example.com");
    f.ActMailEnviarCtaCte->trigger();
    EXPECT_EQ(enviados, 1);
    // A year earlier there are no rows. The address is still set, so the message can only come
    // from the empty statement, and the counter stays at 1.
    periodo(f, QDate(2025, 2, 1), QDate(2025, 2, 28));
    f.Refrescar();
    guion.limpiar();
    f.ActMailEnviarCtaCte->trigger();
    EXPECT_EQ(guion.textos(), QStringList({ "Informe sin resultado" }));
    EXPECT_EQ(enviados, 1);
}

TEST_F(FrmCtaCteEmpresaTest, ThePreviewShowsTheCallersMovementsAndReturnsTheAnswer)
{
    MsjGuion guion;
    // Entries without a company are left out; none left: told, and nothing shown.
    EXPECT_EQ(MostrarCtaCteEmpresaTMP(
                  QStringLiteral("Proyección"), empresa(40), std::vector<TRCtaCte>(3)),
        TModalResult(0));
    EXPECT_EQ(guion.textos(), QStringList({ "No se registran movimientos." }));
    guion.limpiar();

    // Hides the fixture's mov: this one builds an entry in memory and writes nothing to CCEmpre.
    // The number d serves as voucher id, voucher number and day of March 2026, so it has to be a
    // valid day.
    auto mov = [](int d, const char *importe, const char *concepto, qint64 empresa = 40) {
        TRCtaCte cc;
        cc.IdEmpresa = empresa;
        cc.IdComprobante = d;
        cc.TipoComprobante = 12;
        cc.NroPtoVta = QStringLiteral("3");
        cc.NroComprobante = QString::number(d);
        cc.Fecha = CodificarFecha(2026, 3, d);
        cc.Concepto = QString::fromUtf8(concepto);
        cc.Importe = TImporte::Parse(QLatin1String(importe)).value();
        cc.Cotizacion = TImporte(1);
        return cc;
    };
    // The caller's order decides between rows of one date; a text with quotes stays a text.
    const std::vector<TRCtaCte> movimientos { mov(10, "-30", "O'Brien'); DROP TABLE CCEmpre; --"),
        mov(1, "100", "primero"), mov(10, "0", "cero"), mov(5, "20.456", "redondeo"),
        mov(2, "999", "sin empresa", 0) };
    const QString titulo = QStringLiteral("Cheques entregados diferidos del banco B1 - Banco");
    QStringList filas;
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    AlMostrarse<TFrmCtaCteEmpresaTMP>([&](TFrmCtaCteEmpresaTMP *f) {
        EXPECT_EQ(f->windowTitle(), titulo);
        EXPECT_EQ(f->LblTitulo->text(), titulo);
        const platform::Query *q = f->MyQCCempreTMP;
        auto texto = [q](int fila, const char *col) {
            const QVariant v = q->valueAt(fila, q->fieldByName(QLatin1String(col)).index());
            return v.isNull() ? QStringLiteral("-")
                              : TImporte::Parse(v.toString()).value_or(TImporte()).toString(2);
        };
        for (int i = 0; i < q->recordCount(); ++i)
            filas << q->valueAt(i, q->fieldByName(QStringLiteral("Concepto")).index()).toString()
                    + QStringLiteral(" %1 %2 %3")
                          .arg(texto(i, "Debe"), texto(i, "Haber"), texto(i, "Saldo"));
        // 100 + 20.456 - 30 = 90.456, shown as 90,46. The entry of 999 has company 0 and is left
        // out of both the rows and the total.
        EXPECT_EQ(f->EdtSaldoTotal->text(), QStringLiteral("$ 90,46"));
        EXPECT_EQ(f->LblLadoTotal->text(), QStringLiteral("Deudor"));
        // Printing comes first because F2 accepts and closes the preview, which makes the call
        // return Ok.
        QTest::keyClick(f->cxGrdCtaCte, Qt::Key_F7);
        QTest::keyClick(f->cxGrdCtaCte, Qt::Key_F2);
    });
    EXPECT_EQ(MostrarCtaCteEmpresaTMP(titulo, empresa(40), movimientos), QMessageBox::Ok);
    // Sorted by date, with "O'Brien" before "cero" on the 10th as the caller gave them. Unlike the
    // statement, which drops zero amounts, the preview keeps that row with both sides empty and
    // the balance unchanged at 90.46.
    EXPECT_EQ(filas,
        QStringList({ "primero 100.00 - 100.00", "redondeo 20.46 - 120.46",
            // Quotes repaired as every stored text.
            "O´Brien´); DROP TABLE CCEmpre; -- - 30.00 90.46", "cero - - 90.46" }));
    // Shows two things at once: the table still exists after the concept with SQL in it, and the
    // previewed movements were not posted to it.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CCEmpre")), 0);
    // The report: the rows' running balance from 0 and their total.
    ASSERT_EQ(vista.archivos.size(), 1);
    const QString pdf = impresion::TextoPdf(vista.archivos.first());
    EXPECT_TRUE(pdf.contains(titulo)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("90,46")));

    // Cancelled after a look at the company's statement (F8), whose period is cancelled.
    int periodos = 0;
    AlMostrarse<TFrmCtaCteEmpresaTMP>([&](TFrmCtaCteEmpresaTMP *f) {
        // An empty title from the caller falls back to this fixed one.
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Cuenta Corriente"));
        EXPECT_EQ(f->MyQCCempreTMP->recordCount(), 1);
        EXPECT_EQ(f->LblLadoTotal->text(), QStringLiteral("Acreedor"));
        AlMostrarse<TFrmFechasDesdeHasta>([&](TFrmFechasDesdeHasta *d) {
            ++periodos;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Cta.Cte. entre fechas"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // F8 opens the entry for the company of the preview, which asks for the period at once.
        // That dialog is cancelled by the handler above, control returns to the preview, and
        // Escape then closes it with Cancel.
        QTest::keyClick(f->cxGrdCtaCte, Qt::Key_F8);
        QTest::keyClick(f->cxGrdCtaCte, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarCtaCteEmpresaTMP(QString(), empresa(40), { mov(4, "-5", "solo") }),
        QMessageBox::Cancel);
    EXPECT_EQ(periodos, 1);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
}

} // namespace
} // namespace pruebas
