// F9 on the invoicing screen at a point of sale with a simulated fiscal printer: the voucher is
// printed first and stored with the printer's number; a failed print stores it annulled.

#include "fiscal/fiscalespendientes.h"
#include "fiscal/frmimpfiscestado.h"
#include "session/serviciosprincipal.h"
#include "tests/fiscal/impresoras_prueba.h"
#include "tests/fiscal/terminar_prueba.h"
#include "tests/foundation/dialogos_prueba.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace pruebas {
namespace {

// Fixture for finishing vouchers at point of sale 1 with a simulated fiscal printer behind it. A
// test registers the printer with impresoraPv1, loads a voucher with comprobante, presses F9
// through terminar and then compares three things: the rows left in the database, the commands the
// simulator received and the messages MsjGuion collected. The printer comes before the voucher in
// each test.
class TerminarFiscalTest : public TerminarTest, public ImpresorasPrueba
{
protected:
    void sembrar() override
    {
        TerminarTest::sembrar();
        // The base seeding runs first because this changes a row it must already have stored; an
        // UPDATE that finds no row fails silently. With class 2 the vouchers opened here are
        // fiscal, which the first test checks through EsFiscal.
        exec("UPDATE PuntosDeVentas SET Id_PtoVtaClase = 2 WHERE Id_PtoVta = 1");
    }
    void SetUp() override
    {
        TerminarTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked for here, or the printers would start on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        iniciarImpresoras();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the printers end while the base fixture is still standing.
        terminarImpresoras();
        TerminarTest::TearDown();
    }
    // Stores the fiscal data of point of sale 1 and returns the simulator the test inspects. Port
    // 3 appears both in the row and in the call to simulador, and the two must agree for the
    // commands to reach this simulator. Each call inserts a new row, so a test that calls it again
    // deletes the old one first.
    TSimuladorFiscal &impresoraPv1(int modelo)
    {
        exec(QStringLiteral("INSERT INTO PuntosDeVentasDatosFiscales (Id_PtoVta, Marca, Modelo, "
                            "Puerto, TiempoDeEspera) VALUES (1, '%1', %2, 3, 1)")
                 .arg(marcaDe(modelo))
                 .arg(modelo));
        return simulador(3, modelo);
    }
    bool enLog(const QString &final) const
    {
        // Only the end of each line is compared, so whatever the log writes before the text does
        // not matter.
        const QStringList log = lineasLog();
        return std::any_of(
            log.begin(), log.end(), [&](const QString &l) { return l.endsWith(final); });
    }
};

TEST_F(TerminarFiscalTest, InvoiceIsPrintedThenStoredWithThePrintersNumber)
{
    TSimuladorFiscal &sim = impresoraPv1(8);
    TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C44", { { "A1", "2" } });
    EXPECT_TRUE(frm.Edicion().EsFiscal);
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("13")); // Factura-B
    // Draft and next number are read before F9, since finishing the voucher replaces the draft.
    const qint64 borrador = frm.Edicion().IdCompTmp();
    const qint64 proximo = proximoNro(13);

    MsjGuion guion;
    terminar(frm);
    EXPECT_EQ(filas("Facturas"), 1) << guion.textos().join('|').toStdString();
    EXPECT_EQ(columnaFactura("NroComprobante", 13), QStringLiteral("123"));
    EXPECT_NE(columnaFactura("Estado", 13), QStringLiteral("3")); // not annulled
    EXPECT_EQ(proximoNro(13), proximo); // the printer numbers it, not the numerator
    EXPECT_TRUE(
        guion.textos().contains(QStringLiteral("Se generado el comprobante Factura-B - 123")))
        << guion.textos().join('|').toStdString();
    // Fatal, because the item command is indexed below and an empty list would be read out of
    // bounds.
    ASSERT_EQ(sim.ComandosDe(QStringLiteral("F")).size(), 1u);
    ASSERT_EQ(sim.ComandosDe(QStringLiteral("I")).size(), 1u);
    // Position 0 of a received command is its code, so value(1) is the first field after it.
    EXPECT_EQ(sim.ComandosDe(QStringLiteral("I"))[0].value(1), QStringLiteral("(A1)Tornillo"));
    EXPECT_EQ(sim.ComandosDe(QStringLiteral("C")).size(), 1u);
    // The reply carries the number padded to eight digits, 00000123, while the voucher is stored
    // with plain 123.
    for (const char *linea : { "HsrEnv AbrirComprobanteFiscal,13 : ",
             "HsrRpta ClsDocF  : 0000,0000,00000123,", "HsrEnv Finalizar. : " })
        EXPECT_TRUE(enLog(QString::fromLatin1(linea))) << linea << "\n"
                                                       << lineasLog().join('\n').toStdString();
    // A new voucher starts; the printer was freed after the print.
    EXPECT_NE(frm.Edicion().IdCompTmp(), borrador);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
    EXPECT_EQ(KzFisc(), nullptr);
}

TEST_F(TerminarFiscalTest, InvoiceAKeepsThePrintersCode)
{
    TSimuladorFiscal &sim = impresoraPv1(13);
    TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C40", { { "A1", "1" } });
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("12")); // Factura-A
    MsjGuion guion;
    terminar(frm);
    EXPECT_EQ(columnaFactura("NroComprobante", 12), QStringLiteral("41"))
        << guion.textos().join('|').toStdString();
    // The code the printer gives must reach ComprobantesCalc unchanged, next to the voucher stored
    // with the printer's number 41.
    EXPECT_EQ(
        valor("SELECT CAIE FROM ComprobantesCalc").toString(), QStringLiteral("74123456789012"));
    EXPECT_EQ(sim.ComandosDe(QStringLiteral("V")).size(), 1u);
}

TEST_F(TerminarFiscalTest, CreditNoteGoesAsAHomologatedNonFiscalDocument)
{
    TSimuladorFiscal &sim = impresoraPv1(8);
    // Filled by the selector below; if it is still empty after F9, the selector was never called.
    QList<quint8> pedidos;
    // Stands in for the user choosing the voucher the credit note refers to. It accepts the first
    // type offered; value(0) gives 0 instead of failing if the list is empty. The call returns the
    // previous selector, kept to be put back.
    auto selector = FijarSelectorReferenciaFiscal(
        [&](const QList<quint8> &tipos, qint32 idEmpresa, TRComprobante &comp) {
            pedidos = tipos;
            EXPECT_EQ(idEmpresa, 44);
            comp.TipoComprobante = tipos.value(0);
            comp.NroComprobante = QStringLiteral("00010001");
            return true;
        });
    TFrmFacturador &frm = comprobante(TFacturador::TFNCreArticulos, "C44", { { "A1", "1" } });
    EXPECT_EQ(textoCabecera("Tipo"), QStringLiteral("19")); // Nota-Credito-B
    MsjGuion guion;
    terminar(frm);
    // Put back right after F9 and before the checks: the lambda refers to a local list, and the
    // fatal assertion below could leave the test early with it still installed.
    FijarSelectorReferenciaFiscal(selector);
    // This document has its own numbering: 8, where the same printer model gives 123 to an
    // invoice.
    EXPECT_EQ(columnaFactura("NroComprobante", 19), QStringLiteral("8"))
        << guion.textos().join('|').toStdString();
    EXPECT_FALSE(pedidos.isEmpty()); // the reference voucher was asked
    // The command code is the single unprintable character 0x80. The simulator is asked for it by
    // the text "0x80", but the first field of the received command holds the character itself.
    const QString nc80(QChar(0x80));
    ASSERT_EQ(sim.ComandosDe(QStringLiteral("0x80")).size(), 1u);
    // The parentheses keep the commas of the braced list inside one macro argument.
    EXPECT_EQ(sim.ComandosDe(QStringLiteral("0x80"))[0],
        (QStringList { nc80, QStringLiteral("S"), QStringLiteral("T") }));
    EXPECT_EQ(sim.ComandosDe(QStringLiteral("0x81")).size(), 1u);
    EXPECT_TRUE(sim.ComandosDe(QStringLiteral("F")).empty()); // no fiscal voucher opened
}

TEST_F(TerminarFiscalTest, FailedPrintStoresTheVoucherAnnulledAndTheScreenStays)
{
    // The failures hit different moments: the first when the item is sent, with the voucher
    // already opened, the second at the close, after the item went through.
    struct Caso
    {
        const char *nombre;
        TSimuladorFiscal::TFalla falla;
        const char *codigo;
    };
    for (const Caso &c : { Caso { "sin papel en el item", TSimuladorFiscal::TFalla::SinPapel, "I" },
             Caso { "mudo al cerrar", TSimuladorFiscal::TFalla::Silencio, "C" } }) {
        SCOPED_TRACE(c.nombre);
        // Each pass starts from empty tables: a second printer row for point of sale 1 or the
        // voucher of the former pass would spoil the counts below.
        exec("DELETE FROM PuntosDeVentasDatosFiscales");
        exec("DELETE FROM Facturas");
        TSimuladorFiscal &sim = impresoraPv1(8);
        TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C44", { { "A1", "2" } });
        // Armed once the voucher is loaded, so that only the print started by F9 meets the
        // failure.
        sim.Fallar(c.falla, QString::fromLatin1(c.codigo));
        const qint64 borrador = frm.Edicion().IdCompTmp();
        MsjGuion guion;
        QElapsedTimer reloj;
        reloj.start();
        terminar(frm);
        EXPECT_LT(reloj.elapsed(), 8000); // a silent printer never freezes the screen
        EXPECT_EQ(filas("Facturas"), 1) << guion.textos().join('|').toStdString();
        EXPECT_EQ(columnaFactura("Estado", 13), QStringLiteral("3"));
        const QStringList textos = guion.textos();
        EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString &t) {
            return t.startsWith(
                QStringLiteral("No se pudo imprimir el comprobante fiscal: se guardó anulado"));
        })) << textos.join('|').toStdString();
        // A print that stops at the item may never reach the close, so none is accepted, but the
        // close must not be repeated.
        EXPECT_TRUE(sim.ComandosDe(QStringLiteral("C")).size() <= 1u);
        // The screen stays on the voucher, which can be finished again.
        EXPECT_EQ(frm.Edicion().IdCompTmp(), borrador);
        EXPECT_TRUE(frm.isEnabled());
        EXPECT_EQ(KzFisc(), nullptr);
        // Leaves nothing for the next pass: the driver ends before the simulators are removed, the
        // remembered print is forgotten and the screen is closed, so port 3 can be registered
        // anew.
        FinalizarImpFiscal();
        OlvidarComprobanteFiscalImpreso();
        m_simuladores.clear();
        cerrar();
    }
}

TEST_F(TerminarFiscalTest, PrintedButNotStoredIsStoredNextTimeWithoutPrintingAgain)
{
    TSimuladorFiscal &sim = impresoraPv1(8);
    TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C44", { { "A1", "2" } });
    // The trigger refuses each insert into Facturas, so the print succeeds and only the save that
    // follows it fails. It stays on the table until dropped.
    exec("CREATE TRIGGER TrgPruebaFiscal BEFORE INSERT ON Facturas FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'");
    MsjGuion guion;
    terminar(frm);
    EXPECT_EQ(filas("Facturas"), 0);
    const QStringList textos = guion.textos();
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString &t) {
        return t.startsWith(QStringLiteral("El comprobante se imprimió en la impresora fiscal pero "
                                           "no se pudo grabar"));
    })) << textos.join('|').toStdString();
    // While the voucher is unsaved, its printed number is remembered for this draft; that is what
    // lets the next F9 skip the printer.
    EXPECT_EQ(NumeroComprobanteFiscalImpreso(FrmFacturador->Edicion()), QStringLiteral("123"));

    // The next F9 stores the printed voucher with its number; the printer gets nothing.
    exec("DROP TRIGGER TrgPruebaFiscal");
    guion.limpiar();
    terminar(frm);
    EXPECT_EQ(columnaFactura("NroComprobante", 13), QStringLiteral("123"))
        << guion.textos().join('|').toStdString();
    // The simulator counts over both F9, so a total of one shows that the second sent none of
    // these commands.
    for (const char *codigo : { "F", "I", "C" }) // one opening, one item, one close
        EXPECT_EQ(sim.ComandosDe(QString::fromLatin1(codigo)).size(), 1u)
            << codigo << ": " << sim.Codigos().join(' ').toStdString();
    // Once stored, the number is forgotten, or a later F9 could take it for a print still to be
    // saved.
    EXPECT_TRUE(NumeroComprobanteFiscalImpreso(FrmFacturador->Edicion()).isEmpty());
}

// The printed document is recorded right after the print, survives the driver's memory (a
// restart), is told at start-up, and the next F9 stores it without printing again, settling the
// record in the save's own unit.
TEST_F(TerminarFiscalTest, APrintedDocumentNotStoredIsRecordedUntilItsSave)
{
    TSimuladorFiscal &sim = impresoraPv1(8);
    TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C44", { { "A1", "2" } });
    const qint64 borrador = frm.Edicion().IdCompTmp();
    const QString total = textoCabecera("TotalFinal");
    exec("CREATE TRIGGER TrgPruebaFiscal BEFORE INSERT ON Facturas FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'");
    MsjGuion guion;
    terminar(frm);
    ASSERT_EQ(filas("Facturas"), 0);
    // Reads the record afresh on each call, as one line. CONCAT_WS skips nulls, so IFNULL puts a
    // dash to keep the fields in place, and the total is compared by the server, giving 1 when it
    // matches.
    const auto registro = [&] {
        return valor(
            QStringLiteral(
                "SELECT CONCAT_WS('|', Id_PtoVta, TipoComprobante, NroComprobante, "
                "Total = %1, Id_TmpComp, Estado, IFNULL(Id_Comprobante, '-'), "
                "FechaHora IS NOT NULL, CodigoEmpresa) FROM ComprobantesFiscalesPendientes")
                .arg(total))
            .toString();
    };
    // Point of sale 1, type 13, number 123, matching total, the draft, state 0 for pending, no
    // stored voucher yet, a date present and customer C44.
    EXPECT_EQ(registro(), QStringLiteral("1|13|123|1|%1|0|-|1|C44").arg(borrador));

    // A restart: the driver forgets; the start-up tells what is pending.
    OlvidarComprobanteFiscalImpreso();
    guion.limpiar();
    ServiciosPrincipal().AvisosAlIniciar();
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(
        guion.textos()[0].startsWith(QStringLiteral("Hay comprobantes impresos en la impresora "
                                                    "fiscal que no se guardaron")));
    EXPECT_TRUE(guion.textos()[0].contains(QStringLiteral("00000123")))
        << guion.textos()[0].toStdString();

    exec("DROP TRIGGER TrgPruebaFiscal");
    guion.limpiar();
    terminar(frm);
    EXPECT_EQ(columnaFactura("NroComprobante", 13), QStringLiteral("123"))
        << guion.textos().join('|').toStdString();
    for (const char *codigo : { "F", "I", "C" }) // printed once
        EXPECT_EQ(sim.ComandosDe(QString::fromLatin1(codigo)).size(), 1u)
            << codigo << ": " << sim.Codigos().join(' ').toStdString();
    // Only two fields move with the save: the state from 0 to 1 and the dash to the id of the
    // stored voucher.
    EXPECT_EQ(registro(),
        QStringLiteral("1|13|123|1|%1|1|%2|1|C44")
            .arg(borrador)
            .arg(columnaFactura("Id_Comprobante", 13)));
    guion.limpiar();
    ServiciosPrincipal().AvisosAlIniciar();
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join('|').toStdString();
}

// Stored at once, the record is settled by the same save; a pending one is listed in the state
// window, where only a supervisor resolves it.
TEST_F(TerminarFiscalTest, TheStateWindowListsPendingDocumentsAndASupervisorResolvesThem)
{
    impresoraPv1(8);
    {
        TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C44", { { "A1", "1" } });
        MsjGuion guion;
        terminar(frm);
        ASSERT_EQ(filas("Facturas"), 1) << guion.textos().join('|').toStdString();
    }
    // One record in total and one in state 1, so the ordinary save left nothing pending.
    EXPECT_EQ(
        valor("SELECT CONCAT(COUNT(*), '|', SUM(Estado = 1)) FROM ComprobantesFiscalesPendientes")
            .toString(),
        QStringLiteral("1|1"));

    TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C44", { { "A1", "2" } });
    exec("CREATE TRIGGER TrgPruebaFiscal BEFORE INSERT ON Facturas FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'");
    {
        MsjGuion guion;
        terminar(frm);
    }
    exec("DROP TRIGGER TrgPruebaFiscal");
    // The first invoice took 123, so this second one, printed but refused by the trigger, is 124.
    ASSERT_EQ(FiscalesPendientes(1).size(), 1);

    UsuarioActual.Usuario = QStringLiteral("jefe");
    // The cashier goes first because the supervisor's pass resolves the only pending document and
    // would leave the cashier nothing to be refused.
    for (const bool supervisor : { false, true }) {
        SCOPED_TRACE(supervisor ? "supervisor" : "cajero");
        FijarEsSupervisor([supervisor] { return supervisor; });
        MsjGuion guion;
        guion.responderSi();
        bool visto = false;
        // Armed before the window opens. The flag shows that the handler really ran; without it, a
        // window that never appeared would skip these checks unnoticed.
        dialogos::AlMostrarse<TFrmImpFiscEstado>([&](TFrmImpFiscEstado *e) {
            visto = true;
            ASSERT_EQ(e->TblFiscalesPendientes->rowCount(), 1);
            EXPECT_TRUE(
                e->TblFiscalesPendientes->item(0, 0)->text().contains(QStringLiteral("00000124")))
                << e->TblFiscalesPendientes->item(0, 0)->text().toStdString();
            e->TblFiscalesPendientes->selectRow(0);
            EXPECT_EQ(e->BtnResolverPendiente->isEnabled(), supervisor);
            if (supervisor) {
                e->BtnResolverPendiente->click();
                EXPECT_EQ(e->TblFiscalesPendientes->rowCount(), 0);
            }
            e->findChild<QPushButton *>(QStringLiteral("cxBtnAceptar"))->click();
        });
        MostrarImpFiscEstado(1);
        EXPECT_TRUE(visto);
    }
    // State 2 marks a document resolved by hand, apart from 1 for one settled by its save, and the
    // user in session is recorded with it.
    EXPECT_EQ(valor("SELECT CONCAT(Estado, '|', ResueltoPor) FROM ComprobantesFiscalesPendientes "
                    "WHERE NroComprobante = '124'")
                  .toString(),
        QStringLiteral("2|jefe"));
    EXPECT_TRUE(FiscalesPendientes(1).isEmpty());
}

} // namespace
} // namespace pruebas
