// The collections and payments browser from its menu command: per company and per voucher with
// the sums by means of payment, dates, payments, the spreadsheet read back cell by cell, the
// printed list and the voucher of a row.

#include "accounts/pantalla/frmcobrospagosmuestra.h"
#include "companies/frmempresasmuestra.h"
#include "companies/serviciosexternosempresas.h"
#include "foundation/frmfechasdesdehasta.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "session/usuarios.h"
#include "tests/accounts/ctacte_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/xlsxreader.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Fixture for the collections and payments browser: SetUp stores a small set of vouchers through
// comprobante and detalle, the tests drive the real screen, and filas turns the screen's own query
// into comparable text. The expected sums in the tests all derive from the detalle rows here.
class CobrosPagosMuestraTest : public CtaCteTest
{
protected:
    void TearDown() override
    {
        // The supervisor function and UsuarioActual are global, so they are put back before the
        // base teardown; otherwise the next test in this process would run with this one's user.
        FijarEsSupervisor(m_supervisor);
        UsuarioActual = m_usuario;
        CtaCteTest::TearDown();
    }
    TRUsuario m_usuario;
    // The function that FijarEsSupervisor replaced, handed back to it in TearDown.
    std::function<bool()> m_supervisor;

    void SetUp() override
    {
        CtaCteTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
        // here before rows are inserted.
        if (HasFatalFailure())
            return;
        // A supervisor kept to the current entity.
        m_usuario = UsuarioActual;
        // Voucher 904 belongs to entity 6 while the others are of entity 5; its 2000 must not
        // reach any sum.
        UsuarioActual.FiltraSisXEntActiva = true;
        m_supervisor = FijarEsSupervisor([] { return true; });
        // Receipts 24 of 40 (one annulled, one of entity 6), of 43 out of the period, and a
        // payment order of 43.
        comprobante(901, 24, 40, "2026-04-10");
        comprobante(902, 24, 40, "2026-04-20");
        // State 3 instead of the default 20 marks the annulled receipt: were it counted, Efectivo
        // of C40 would read 1100.00 instead of 100.00.
        comprobante(903, 24, 40, "2026-04-21", 3);
        comprobante(904, 24, 40, "2026-04-22", 20, 6);
        comprobante(905, 24, 43, "2026-06-01");
        comprobante(906, 5, 43, "2026-04-15");
        // Means 2 and 3 both fall in the Cheques column: 50 + 25 gives the 75.00 the tests expect.
        detalle(901, 24, "2026-04-10", { { 1, "100" }, { 2, "50" }, { 3, "25" } });
        // Means 5 lands in TransfBanc, 4 in Tarjeta and 9 in Otros, so the two receipts together
        // fill each column.
        detalle(902, 24, "2026-04-20", { { 5, "30" }, { 4, "20" }, { 9, "7" } });
        detalle(903, 24, "2026-04-21", { { 1, "1000" } });
        detalle(904, 24, "2026-04-22", { { 1, "2000" } });
        detalle(905, 24, "2026-06-01", { { 1, "10" } });
        detalle(906, 5, "2026-04-15", { { 1, "200" }, { 5, "0.5" } });
    }
    // The id doubles as voucher number, which is why 901 appears as 0003-00000901. Each arg()
    // fills the lowest marker left, so the chain follows the order of the markers, not that of the
    // parameters.
    void comprobante(
        int id, int tipo, int empresa, const char *fecha, int estado = 20, int entidad = 5)
    {
        exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, "
                            "Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, Fecha, "
                            "Id_Empresa, Estado) VALUES (%1, %2, 1, 1, %3, '3', '%1', '%4', %5, "
                            "%6)")
                 .arg(id)
                 .arg(entidad)
                 .arg(tipo)
                 .arg(QLatin1String(fecha))
                 .arg(empresa)
                 .arg(estado));
    }
    // One row per pair of means and amount. Type and date are stored again here, so callers repeat
    // those given to comprobante. The amount travels as text and enters the SQL as written, with
    // no rounding through a double.
    void detalle(int id, int tipo, const char *fecha,
        std::initializer_list<std::pair<int, const char *>> medios)
    {
        for (const auto &[modo, importe] : medios)
            exec(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, "
                                "Fecha, ModoPago, Importe) VALUES (%1, %2, '%3', %4, %5)")
                     .arg(id)
                     .arg(tipo)
                     .arg(QLatin1String(fecha))
                     .arg(modo)
                     .arg(QLatin1String(importe)));
    }
    // "CodEmpresa|Comprobante|Efectivo|Cheques|TransfBanc|Tarjeta|Otros|Total" per row.
    static QStringList filas(platform::Query *q)
    {
        // Walks the screen's live query and leaves it past its last row; a test that needs a
        // current row must position it again.
        QStringList r;
        for (q->first(); !q->eof(); q->next()) {
            // Without a company chosen the voucher is blank, hence the empty second field in
            // "C40||100.00".
            QStringList c { TextoCampo(*q, "CodEmpresa").trimmed(),
                TextoCampo(*q, "Comprobante").trimmed() };
            for (const char *m :
                { "Efectivo", "Cheques", "TransfBanc", "Tarjeta", "Otros", "Total" })
                c << ImporteCampo(*q, m).toString(2);
            r << c.join(u'|');
        }
        return r;
    }
    static void periodo(TFrmCobrosPagosMuestra *f, QDate desde, QDate hasta)
    {
        // The answer is registered before the click, because the click is what brings up the
        // dialog.
        AlMostrarse<TFrmFechasDesdeHasta>([=](TFrmFechasDesdeHasta *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Indique Periodo"));
            d->DTPckFDesde->setDate(desde);
            d->DTPckFHasta->setDate(hasta);
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::mouseClick(f->BtnFechas, Qt::LeftButton);
    }
};

TEST_F(CobrosPagosMuestraTest, PerCompanyAndPerVoucherWithTheirSumsByMeans)
{
    QTemporaryDir dir;
    qint32 abierto = 0;
    // Takes the place of the voucher window and keeps the id it was asked to open.
    platform::ScopedHook abrir(
        ServiciosExternosEmpresas().AbrirComprobante, [&](qint32 id) { abierto = id; });
    MsjGuion guion;
    // The file name is scripted ahead, since the export button is pressed later, inside the
    // screen's handler.
    guion.elegirArchivo(dir.filePath(QStringLiteral("cobros.xlsx")));
    AlMostrarse<TFrmCobrosPagosMuestra>([&](TFrmCobrosPagosMuestra *f) {
        // Every date, every company: one row per company, the live vouchers of the entity only.
        QTest::mouseClick(f->BtnConsultar, Qt::LeftButton);
        // C40 adds 901 and 902: 100 + 75 + 30 + 20 + 7 = 232. P43 has only receipt 905; its
        // payment order 906 is no collection.
        EXPECT_EQ(filas(f->MyQCobrosPagos),
            QStringList({ "C40||100.00|75.00|30.00|20.00|7.00|232.00",
                "P43||10.00|0.00|0.00|0.00|0.00|10.00" }));
        // The voucher column only with a company.
        EXPECT_EQ(f->cxGrdCobrosPagos->datasetModel()->columnOf(QStringLiteral("Comprobante")), -1);
        const int total = f->cxGrdCobrosPagos->datasetModel()->columnOf(QStringLiteral("Total"));
        // 232 + 10, with the decimal comma of the screen, unlike the point that filas writes.
        EXPECT_EQ(f->cxGrdCobrosPagos->footerText(total), QStringLiteral("242,00"));

        // A period leaves the later receipt out.
        periodo(f, QDate(2026, 4, 1), QDate(2026, 4, 30));
        EXPECT_EQ(f->EdtFechas->text(), QStringLiteral("01/04/2026 - 30/04/2026"));
        QTest::mouseClick(f->BtnConsultar, Qt::LeftButton);
        EXPECT_EQ(
            filas(f->MyQCobrosPagos), QStringList({ "C40||100.00|75.00|30.00|20.00|7.00|232.00" }));

        // The spreadsheet, without sum rows.
        QTest::mouseClick(f->BtnExportar, Qt::LeftButton);

        // One company: one row per voucher, named.
        AlMostrarse<TFrmEmpresasMuestra>([](TFrmEmpresasMuestra *m) {
            dialogos::Completar(m->EdtBuscaNombre, QStringLiteral("Cuarenta"));
            QTest::keyClick(m->EdtBuscaNombre, Qt::Key_Return);
            QTest::keyClick(m->cxGridEmpresas, Qt::Key_Return);
        });
        QTest::mouseClick(f->BtnEmpresa, Qt::LeftButton);
        EXPECT_EQ(f->EdtEmpresa->text(), QStringLiteral("C40 - Cuarenta SA"));
        QTest::mouseClick(f->BtnConsultar, Qt::LeftButton);
        // The same 232 split by voucher: 175 for 901 and 57 for 902.
        EXPECT_EQ(filas(f->MyQCobrosPagos),
            QStringList({ "C40|Rec-A 0003-00000901|100.00|75.00|0.00|0.00|0.00|175.00",
                "C40|Rec-A 0003-00000902|0.00|0.00|30.00|20.00|7.00|57.00" }))
            << filas(f->MyQCobrosPagos).join(u'\n').toStdString();
        EXPECT_GE(f->cxGrdCobrosPagos->datasetModel()->columnOf(QStringLiteral("Comprobante")), 0);
        // A double click opens the voucher of the row.
        f->MyQCobrosPagos->last();
        // filas left the query at its end, so the move to the last row is what makes 902 the
        // current one.
        f->cxGrdCobrosPagos->doubleClicked(f->cxGrdCobrosPagos->currentIndex());
        EXPECT_EQ(abierto, 902);

        // Payments of every company: the payment order.
        QTest::mouseClick(f->BtnTodasEmpresas, Qt::LeftButton);
        EXPECT_EQ(f->EdtEmpresa->text(), QStringLiteral("Todas las Empresas"));
        QTest::mouseClick(f->BtnLimpiarFechas, Qt::LeftButton);
        f->RBtnPagos->setChecked(true);
        QTest::mouseClick(f->BtnConsultar, Qt::LeftButton);
        // Only order 906 counts: 200 in cash plus 0.5 by transfer.
        EXPECT_EQ(
            filas(f->MyQCobrosPagos), QStringList({ "P43||200.00|0.00|0.50|0.00|0.00|200.50" }));
        // A company without any: an empty list.
        f->Filtro.IdEmpresa = 44;
        QTest::mouseClick(f->BtnConsultar, Qt::LeftButton);
        EXPECT_TRUE(f->MyQCobrosPagos->isEmpty());
        // Closes the screen so that the menu command below can return.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // The handler registered above runs during this call; the spreadsheet can be read only
    // afterwards.
    ComandoMenu(QStringLiteral("ActCajaCobradoPagadoMuestra"))();

    // Cell by cell: titles, then the company row with its amounts.
    const auto hoja = testsupport::readSheetCells(dir.filePath(QStringLiteral("cobros.xlsx")));
    // Joins column letter and row number into a cell name such as B2, so it reaches single-letter
    // columns only.
    const auto fila = [&hoja](int n, char desde, char hasta) {
        QStringList celdas;
        for (char c = desde; c <= hasta; ++c)
            celdas << hoja.value(QStringLiteral("%1%2").arg(QLatin1Char(c)).arg(n)).value;
        return celdas;
    };
    // No voucher column: the export was made before a company was chosen.
    EXPECT_EQ(fila(1, 'A', 'I'),
        QStringList({ "Fecha", "Cod.Emp", "Empresa", "Efectivo", "Cheques", "TransfBanc", "Tarjeta",
            "Otros", "Total" }));
    // Starts at B, leaving the date cell unchecked. The period was April, so C40 is the first data
    // row.
    EXPECT_EQ(fila(2, 'B', 'I'),
        QStringList({ "C40", "Cuarenta SA", "100", "75", "30", "20", "7", "232" }));
}

TEST_F(CobrosPagosMuestraTest, ThePrintedList)
{
    QTemporaryDir dir;
    // Declared after the directory it writes to, and therefore destroyed before it.
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    AlMostrarse<TFrmCobrosPagosMuestra>([&](TFrmCobrosPagosMuestra *f) {
        QTest::mouseClick(f->BtnConsultar, Qt::LeftButton);
        QTest::keyClick(f->cxGrdCobrosPagos, Qt::Key_F7);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActCajaCobradoPagadoMuestra"))();
    // Fatal, because the lines below take the first element of the lists.
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos.first(), QStringLiteral("Consulta de Cobros"));
    const QString texto = impresion::TextoPdf(vista.archivos.first());
    // No period is set here, so both companies and the overall 242,00 must be printed.
    for (const char *s : { "Cuarenta SA", "232,00", "Proveedor SA", "242,00" })
        EXPECT_TRUE(texto.contains(QLatin1String(s))) << s << texto.toStdString();
}

} // namespace
} // namespace pruebas
