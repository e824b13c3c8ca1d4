// The driver against the simulated printers: set-up by point of sale, the log, the status
// decoding and error checks, and a silent device.

#include "fiscal/borradorfiscal.h"
#include "tests/fiscal/fiscal_prueba.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace pruebas {
namespace {

TEST(DecodificarRespuestaHasar, TablaDePalabrasDeEstado)
{
    struct Caso
    {
        const char *imp;
        const char *fisc;
        QString esperado;
    };
    // U+00A0 looks like a plain space on screen, so it is spliced in by name; a plain space in its
    // place would fail the comparison.
    const QChar nbsp(0x00A0);
    // Both words are hexadecimal bit masks, and the text is the printer part, "\r", then the
    // fiscal part. Bits add their messages: 000C is 0004 plus 0008. Some pairs have a meaning of
    // their own: 0200 and 0400 each give one text, but 0600 gives two different ones, and 2000
    // reads as a non-fiscal document until 1000 joins it.
    const Caso casos[] = {
        { "0", "0", QStringLiteral("\r") },
        { "0004", "0000", QStringLiteral("Falla Impresora.\r") },
        { "000C", "0", QStringLiteral("Falla Impresora.Impresora fuera de línea.\r") },
        { "0", "0001", QStringLiteral("\rFalla memoria fiscal.") },
        { "0", "0030",
            QStringLiteral("\rCampo de datos inv") + nbsp + QStringLiteral("lido.Comando inv")
                + nbsp + QStringLiteral("lido para estado fiscal.") },
        { "0", "0200", QStringLiteral("\rImpresor CERTIFICADO.") },
        { "0", "0400", QStringLiteral("\rDesfiscalizado por soft.") },
        { "0", "0600", QStringLiteral("\rControlador FISCALIZADO.Impresor FISCALIZADO.") },
        { "0", "2000", QStringLiteral("\rDocumento no fiscal abierto.") },
        { "0", "3000", QStringLiteral("\rComprobante fiscal abierto.Documento fiscal abierto.") },
        { "0800", "4900",
            QStringLiteral("Papel para validación presente.\rMemoria Fiscal casi llena.Se necesita "
                           "cierre de jornada fiscal.Impresión de hoja suelta iniciada.") },
    };
    for (const Caso &c : casos) {
        QString msj;
        TKzFisc::DecodificarRespuestaHasar(
            QString::fromLatin1(c.imp), QString::fromLatin1(c.fisc), msj);
        EXPECT_EQ(msj, c.esperado) << c.imp << " " << c.fisc;
    }
}

TEST(EsModeloHasar, SoloLosModelosHasar)
{
    // 8 + 256 would become 8 if the model were cut down to one byte, so it must be refused, as
    // must -8.
    const std::pair<int, bool> casos[] = { { 8, true }, { 9, true }, { 13, true }, { 19, true },
        { 32, true }, { 35, true }, { 0, false }, { 10, false }, { 100, false }, { 101, false },
        { -8, false }, { 8 + 256, false } };
    for (const auto &[modelo, esperado] : casos)
        EXPECT_EQ(EsModeloHasar(modelo), esperado) << modelo;
}

class KzFiscalTest : public FiscalTest
{
};

TEST_F(KzFiscalTest, CondIvaImpFiscalPorMarca)
{
    // Without an open driver the caller's default character comes back, even for a valid condition
    // and model.
    EXPECT_EQ(CondIvaImpFiscal(1, 8, QLatin1Char('x')), QLatin1Char('x')); // no driver
    impresora(1, QStringLiteral("Hasar"), 8);
    ASSERT_TRUE(InicializarImpFiscal(1));
    struct Caso
    {
        quint8 cond;
        char hasar;
        char epson;
    };
    // '?' is the default passed in below, so in this table it marks a condition without a letter
    // for that brand. Condition 7 gives M on model 19 and the default on 101; 77 does the
    // opposite.
    for (const Caso &c : { Caso { 1, 'C', 'F' }, Caso { 2, 'I', 'I' }, Caso { 3, 'N', 'R' },
             Caso { 4, 'E', 'E' }, Caso { 5, 'A', 'N' }, Caso { 7, 'M', '?' },
             Caso { 77, '?', 'M' }, Caso { 9, '?', '?' } }) {
        EXPECT_EQ(CondIvaImpFiscal(c.cond, 19, QLatin1Char('?')), QLatin1Char(c.hasar))
            << int(c.cond);
        // The open driver is a Hasar, yet model 101 gets the Epson letters: the model argument
        // decides, not the connected printer.
        EXPECT_EQ(CondIvaImpFiscal(c.cond, 101, QLatin1Char('?')), QLatin1Char(c.epson))
            << int(c.cond);
        // Model 50 belongs to neither brand, so each condition falls back to the default.
        EXPECT_EQ(CondIvaImpFiscal(c.cond, 50, QLatin1Char('?')), QLatin1Char('?'));
    }
}

TEST_F(KzFiscalTest, FilaDeConfiguracionPorPuntoDeVenta)
{
    struct Caso
    {
        const char *marca;
        int modelo;
        bool abre;
        TImpresoraFiscal marcaDriver;
    };
    // The brand is matched without regard to case for Hasar, but "epson" in lower case is not
    // taken as Epson. The brand and model must also agree, as "Epson" with 8 shows.
    const Caso casos[] = {
        { "Hasar", 8, true, TImpresoraFiscal::TIFHasar },
        { "Hasar", 35, true, TImpresoraFiscal::TIFHasar },
        { "Epson", 100, true, TImpresoraFiscal::TIFEpson },
        { "Epson", 101, true, TImpresoraFiscal::TIFEpson },
        { "hasar", 9, true, TImpresoraFiscal::TIFHasar },
        { "", 100, false, TImpresoraFiscal::TIFHasar }, // stays Hasar: no Hasar model 100
        { "epson", 100, false, TImpresoraFiscal::TIFHasar },
        { "Hasar", 14, false, TImpresoraFiscal::TIFHasar },
        { "Epson", 8, false, TImpresoraFiscal::TIFEpson },
    };
    // Each case gets its own point of sale, which also serves as its port, so no case reuses
    // another's row. The first case is 11, which is used again after the loop.
    int pv = 10;
    for (const Caso &c : casos) {
        ++pv;
        // The fifth argument is the row's time-out in seconds: 1 here shows up below as MsEspera
        // 1000.
        impresora(pv, QString::fromLatin1(c.marca), c.modelo, pv, 1, c.modelo == 14 ? 8 : c.modelo);
        EXPECT_EQ(InicializarImpFiscal(pv), c.abre) << c.marca << " " << c.modelo;
        if (c.abre) {
            // A fatal check, because the following lines dereference the driver.
            ASSERT_NE(KzFisc(), nullptr);
            EXPECT_EQ(KzFisc()->ImpFiscal, c.marcaDriver);
            EXPECT_EQ(KzFisc()->ImpModelo, c.modelo);
            EXPECT_EQ(KzFisc()->IdPtoVta, pv);
        } else {
            EXPECT_EQ(KzFisc(), nullptr) << "un arranque fallido no deja driver";
        }
        FinalizarImpFiscal();
    }
    // The time-out of the row applies; 0 keeps the control's own.
    impresora(30, QStringLiteral("Hasar"), 8, 30, 0);
    ASSERT_TRUE(InicializarImpFiscal(30));
    EXPECT_EQ(KzFisc()->HasarOcx->MsEspera, 10000);
    // Point of sale 30 is still open here, so this also switches printers, and the new driver must
    // take row 11's time-out instead of keeping 10000.
    ASSERT_TRUE(InicializarImpFiscal(11));
    EXPECT_EQ(KzFisc()->HasarOcx->MsEspera, 1000);
    FinalizarImpFiscal();
    // No row, and a deleted row, do not start.
    EXPECT_FALSE(InicializarImpFiscal(99));
    // Row 11 opened a moment ago, so only its changed Estado can explain the refusal that follows.
    exec("UPDATE PuntosDeVentasDatosFiscales SET Estado = 22 WHERE Id_PtoVta = 11");
    EXPECT_FALSE(InicializarImpFiscal(11));
    EXPECT_EQ(KzFisc(), nullptr);
}

TEST_F(KzFiscalTest, OtroPuntoDeVentaCierraElAbiertoYAbreSuImpresora)
{
    // Different ports give two separate simulators, so each one shows which commands reached it.
    TSimuladorFiscal &uno = impresora(1, QStringLiteral("Hasar"), 8, 3);
    TSimuladorFiscal &dos = impresora(2, QStringLiteral("Hasar"), 19, 4);
    ASSERT_TRUE(InicializarImpFiscal(1));
    EXPECT_TRUE(InicializarImpFiscal(1)); // the same: kept
    // The set-up sent one command; a second would mean the repeated call had started the printer
    // again.
    EXPECT_EQ(uno.Comandos().size(), 1u);
    ASSERT_TRUE(InicializarImpFiscal(2));
    EXPECT_EQ(KzFisc()->IdPtoVta, 2);
    EXPECT_EQ(KzFisc()->ImpModelo, 19);
    // Clearing the first printer's record makes any later command sent to it visible.
    uno.Olvidar();
    KzFisc()->HasarOcx->ReporteX();
    EXPECT_TRUE(uno.Comandos().empty());
    // "9" is the code that ReporteX puts on the wire.
    EXPECT_EQ(dos.Codigos().last(), QStringLiteral("9"));
}

TEST_F(KzFiscalTest, LogSeCreaConSuPrimeraLineaYElFormatoDeCadaLinea)
{
    // The log must not exist yet, because the opening line is written only when the file is
    // created.
    ASSERT_FALSE(QFile::exists(ArchivoLogFiscal()));
    impresora(1, QStringLiteral("Hasar"), 8);
    ASSERT_TRUE(InicializarImpFiscal(1));
    const QStringList l = lineasLog();
    // Fatal, since l[0] to l[3] are read below.
    ASSERT_GE(l.size(), 4);
    const QRegularExpression fecha(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d - "));
    for (const QString &linea : l)
        EXPECT_TRUE(fecha.match(linea).hasMatch()) << linea.toStdString();
    EXPECT_TRUE(l[0].endsWith(QStringLiteral(" - Inició Archivo Log.")));
    EXPECT_TRUE(l[1].endsWith(QStringLiteral(" - HsrEnv HsrInic Modelo/COM/Bau : ")));
    EXPECT_TRUE(l[2].endsWith(QStringLiteral(" - HsrEnv Comenzar : ")));
    // Status answer: printer, fiscal, then the seven status fields, each followed by ",".
    EXPECT_TRUE(l[3].endsWith(QStringLiteral(" - HsrRpta  : 0000,0000,122,0000,40,2,7,3,15,")))
        << l[3].toStdString();
}

TEST_F(KzFiscalTest, HuboErrorSoloEnHasarYConElEstadoDecodificado)
{
    struct Caso
    {
        int modelo;
        TSimuladorFiscal::TFalla falla;
        bool error;
        QString mensaje;
    };
    // The fault mode is the same for 8, 100 and 101, but HuboError must report it only for the
    // Hasar model. Model 32 covers a different fault with its text in the printer part, before the
    // "\r".
    const Caso casos[] = {
        { 8, TSimuladorFiscal::TFalla::Ninguna, false, {} },
        { 8, TSimuladorFiscal::TFalla::ErrorFiscal, true,
            QStringLiteral("\rFalla memoria fiscal.") },
        { 32, TSimuladorFiscal::TFalla::SinPapel, true,
            QStringLiteral("Falta papel en el Controlador Fiscal.\r") },
        { 100, TSimuladorFiscal::TFalla::ErrorFiscal, false, {} },
        { 101, TSimuladorFiscal::TFalla::ErrorFiscal, false, {} },
    };
    int pv = 0;
    for (const Caso &c : casos) {
        ++pv;
        TSimuladorFiscal &sim = impresora(pv, marcaDe(c.modelo), c.modelo, pv + 2);
        ASSERT_TRUE(InicializarImpFiscal(pv)) << c.modelo;
        // The fault is tied to command "9", so the set-up before it succeeds and the first report
        // brings the error status.
        sim.Fallar(c.falla, QStringLiteral("9"));
        MsjGuion guion;
        if (KzFisc()->EsHasar())
            KzFisc()->HasarOcx->ReporteX();
        EXPECT_EQ(KzFisc()->HuboError(true), c.error) << c.modelo;
        if (c.error && c.modelo == 8) {
            // The query and its answer are the last two log lines. Fiscal word 0001 is the one
            // decoded as "Falla memoria fiscal." in the table above.
            const QStringList l = lineasLog();
            ASSERT_GE(l.size(), 2);
            EXPECT_TRUE(l[l.size() - 2].endsWith(QStringLiteral(" - HsrEnv HuboError? : ")));
            EXPECT_TRUE(
                l.last().endsWith(QStringLiteral(" - HsrRpta Hubo Error Fiscal  : 0000,0001,")))
                << l.last().toStdString();
        }
        if (c.error) {
            // An error must show exactly one message; the other cases must show none.
            ASSERT_EQ(guion.pedidos().size(), 1u);
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
            EXPECT_EQ(guion.ultimo().texto, c.mensaje);
        } else {
            EXPECT_TRUE(guion.pedidos().empty());
        }
        FinalizarImpFiscal();
    }
}

TEST_F(KzFiscalTest, DispositivoMudoFallaDentroDeSuTiempoYSinDriver)
{
    for (int modelo : { 8, 101 }) {
        // The model number doubles as point of sale and port, which keeps the two printers apart.
        TSimuladorFiscal &sim = impresora(modelo, marcaDe(modelo), modelo, modelo);
        // Silence is set before the set-up, so not even the first command gets an answer.
        sim.Fallar(TSimuladorFiscal::TFalla::Silencio);
        QElapsedTimer reloj;
        reloj.start();
        const bool abrio = InicializarImpFiscal(modelo);
        // The limit proves that the wait for the mute device ends, whether or not the set-up
        // succeeds.
        EXPECT_LT(reloj.elapsed(), 3000) << modelo;
        if (modelo == 8) {
            EXPECT_FALSE(abrio);
            EXPECT_EQ(KzFisc(), nullptr);
        } else {
            // The TMU220's set-up reads no answer; its first step fails instead.
            ASSERT_TRUE(abrio);
            // Opening a fiscal document needs a draft to print, so one is created first.
            borrador(13);
            {
                // The inner scope ends impreso, which is built from the form's edition, before
                // cerrar() runs.
                const fiscaldetalle::TBorradorImpreso impreso(FrmFacturador->Edicion());
                EXPECT_FALSE(KzFisc()->AbrirDocumentoFiscal(2));
            }
            cerrar();
            FinalizarImpFiscal();
        }
    }
    // A port that does not exist fails the same way.
    exec("INSERT INTO PuntosDeVentasDatosFiscales (Id_PtoVta, Marca, Modelo, Puerto) VALUES (40, "
         "'Hasar', 8, 40)");
    // The row was inserted directly instead of through impresora(), so no simulator listens on
    // port 40.
    EXPECT_FALSE(InicializarImpFiscal(40));
}

TEST_F(KzFiscalTest, ModoDebugMuestraElEstadoPorLosMensajes)
{
    impresora(1, QStringLiteral("Hasar"), 8);
    ASSERT_TRUE(InicializarImpFiscal(1));
    // Debug mode is switched on after the set-up, so the script sees only the messages of the two
    // calls below.
    KzFisc()->ModoDebug = true;
    MsjGuion guion;
    MostrarEstadoControlador();
    KzFisc()->DebugRespuesta(false);
    // One message from each call, in call order.
    ASSERT_EQ(guion.pedidos().size(), 2u);
    EXPECT_EQ(guion.pedidos()[0].texto, QStringLiteral("S_RECEIPT_NOT_OPENED"));
    // Split by the field separator, position 2 is the field after the printer and fiscal words; it
    // is the same 122 that the log test expects in the status answer.
    EXPECT_EQ(
        guion.pedidos()[1].texto.split(QChar(SeparadorCampos)).value(2), QStringLiteral("122"));
}

} // namespace
} // namespace pruebas
