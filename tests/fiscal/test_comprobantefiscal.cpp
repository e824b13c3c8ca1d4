// A voucher of the invoicing draft printed on each simulated model: the commands of every step,
// the number and code written back, the checks before printing and the failures that cancel.

#include "fiscal/borradorfiscal.h"
#include "tests/fiscal/fiscal_prueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace pruebas {
namespace {

// Fixture for printing an invoicing draft: a test sets up a simulated printer, builds a draft with
// borrador, adjusts its header, prints, and then compares the commands the simulator recorded with
// the fields written back to the draft. MsjGuion is created before the call under test so that it
// collects the messages shown.
class ComprobanteFiscalTest : public FiscalTest
{
public:
    // Public because the case tables hold lambdas that receive a ComprobanteFiscalTest reference.
    // C++ does not let a derived test class reach a protected member through a reference to its
    // base, so those lambdas could not call a protected helper.
    void cabeceraBorrador(const std::function<void(platform::Query &)> &cambios)
    {
        cabecera(cambios);
    }

protected:
    // Puts the simulated printer on point of sale 1. The tests that use it print without touching
    // the draft's Id_PtoVta, while the tests that run several models side by side set that field
    // themselves.
    TSimuladorFiscal &pv1(int modelo) { return impresora(1, marcaDe(modelo), modelo); }
    // TextoCab receives only a field name, so the local object built from the current edit has to
    // exist before the call and stay alive while the number is read.
    static QString numero()
    {
        const fiscaldetalle::TBorradorImpreso borrador(FrmFacturador->Edicion());
        return fiscaldetalle::TextoCab("Numero");
    }
    bool textoMostrado(const MsjGuion &g, const QString &texto)
    {
        return g.textos().contains(texto);
    }
};

TEST_F(ComprobanteFiscalTest, FacturaBPorModeloComandosYNumero)
{
    // One row per model. The opening is written as code and first argument joined by a bar, while
    // the closing lists the whole command with its code first.
    struct Caso
    {
        int modelo;
        QString apertura; // code and argument of the opening
        QString descripcion;
        QStringList cierre;
    };
    const QString tornillo = QStringLiteral("Tornillo autorroscante largo");
    // Models 9 and 32 open with the letter B and get the first 20 characters of the description,
    // "Tornillo autorrosca" plus "n", without the article code. The other four open with 1 and get
    // the full text after "(A1)". Only model 8 closes with argument 8; the rest use 2.
    const QList<Caso> casos {
        { 8, QStringLiteral("F|1"), QStringLiteral("(A1)") + tornillo,
            { QStringLiteral("C"), QStringLiteral("8") } },
        { 9, QStringLiteral("F|B"), tornillo.left(20),
            { QStringLiteral("C"), QStringLiteral("2") } },
        { 13, QStringLiteral("F|1"), QStringLiteral("(A1)") + tornillo,
            { QStringLiteral("C"), QStringLiteral("2") } },
        { 19, QStringLiteral("F|1"), QStringLiteral("(A1)") + tornillo,
            { QStringLiteral("C"), QStringLiteral("2") } },
        { 32, QStringLiteral("F|B"), tornillo.left(20),
            { QStringLiteral("C"), QStringLiteral("2") } },
        { 35, QStringLiteral("F|1"), QStringLiteral("(A1)") + tornillo,
            { QStringLiteral("C"), QStringLiteral("2") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo);
        // The model number doubles as the point of sale id, so each pass has a printer of its own.
        // That is why every pass can expect the number 123 and exactly one opening command.
        TSimuladorFiscal &sim = impresora(c.modelo, marcaDe(c.modelo), c.modelo, c.modelo);
        borrador(13);
        // The draft must already exist here: this moves its header to the point of sale whose
        // printer was just set up.
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(c.modelo);
        });
        MsjGuion guion;
        ASSERT_TRUE(ValidarComprobanteFiscal(FrmFacturador->Edicion()));
        ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()))
            << guion.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(KzFisc(), nullptr); // freed after the print
        EXPECT_EQ(campoBorrador("Numero"), QStringLiteral("123"));
        EXPECT_EQ(campoBorrador("CAIE"), QString());
        ASSERT_EQ(sim.ComandosDe(QStringLiteral("F")).size(), 1u);
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("F"))[0].join(QLatin1Char('|')), c.apertura);
        const auto items = sim.ComandosDe(QStringLiteral("I"));
        ASSERT_EQ(items.size(), 1u);
        // The command carries the unit price without tax: 2 units at 50 make 100, and 21 % on that
        // gives the 121 expected in the payment command below.
        EXPECT_EQ(items[0],
            (QStringList { QStringLiteral("I"), c.descripcion, QStringLiteral("2"),
                QStringLiteral("50"), QStringLiteral("21"), QStringLiteral("B"),
                QStringLiteral("0") }));
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("C")).at(0), c.cierre);
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("G")).at(0),
            (QStringList {
                QStringLiteral("G"), QStringLiteral("Contado"), QStringLiteral("121") }));
        // Customer data of a final consumer: document type '2', responsibility 'C'.
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("K")).at(0),
            (QStringList { QStringLiteral("K"), QStringLiteral("Juan Pérez"),
                QStringLiteral("20111111112"), QStringLiteral("2"), QStringLiteral("C"),
                QStringLiteral("Belgrano 12") }));
        // State 2 is also what the credit note test expects after a cancelled document, so it
        // shows that nothing was left open on the printer.
        EXPECT_EQ(sim.Estado(), 2);
        cerrar();
        // Clears the memory of the printed voucher, which would otherwise let a repeated print be
        // skipped, so that no pass depends on the one before it.
        OlvidarComprobanteFiscalImpreso();
    }
    // The log is read once, after all models have printed, so one matching line from any of them
    // is enough. Only the end of a line is compared. The logged item holds the line's net amount,
    // 100, where the command holds the unit price, 100 / 2 = 50.
    const QStringList log = lineasLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString &l) {
        return l.endsWith(QStringLiteral(
            "HsrEnv ImprimirItem,,(A1)Tornillo autorroscante largo,2,100,21,21,0 : "));
    }));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString &l) {
        return l.endsWith(QStringLiteral("HsrEnv CerrarComprobanteFiscal modo615 : "));
    }));
}

TEST_F(ComprobanteFiscalTest, EpsonArgumentosDeAperturaItemsYCierre)
{
    // Both simulators are created before the loop because their recorded commands are compared
    // after it, each against its own command set.
    TSimuladorFiscal &lx = impresora(100, QStringLiteral("Epson"), 100, 5);
    TSimuladorFiscal &tm = impresora(101, QStringLiteral("Epson"), 101, 6);
    // Expected on its own as argument 10 of the opening, right after the customer's name.
    const QChar del(0x7F);
    for (int modelo : { 100, 101 }) {
        SCOPED_TRACE(modelo);
        borrador(13);
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(modelo);
        });
        MsjGuion guion;
        ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()))
            << guion.textos().join(QLatin1Char('|')).toStdString();
        // The Epson number comes with the close; the draft is left in edit mode for the save.
        EXPECT_EQ(numero(), QStringLiteral("123"));
        cerrar();
        OlvidarComprobanteFiscalImpreso();
    }
    // The printer's reply carries the number padded to eight digits, 00000123, and the draft must
    // end up with 123.
    const QStringList log = lineasLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString &l) {
        return l.endsWith(QStringLiteral(" - EpsRpta ClsDoc F  : 00000123,,,,,,,,,,,,,,,,"));
    }));
    const auto abrir = lx.ComandosDe(QStringLiteral("60030031"));
    ASSERT_EQ(abrir.size(), 1u);
    // Stops the test if the opening is not the code plus 19 arguments, since the indexed reads
    // below, up to position 19, need them all.
    ASSERT_EQ(abrir[0].size(), 20);
    EXPECT_EQ(abrir[0].mid(1, 8),
        (QStringList { QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("B"),
            QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("10"), QStringLiteral("I"),
            QStringLiteral("F") }));
    EXPECT_EQ(abrir[0].at(9), QStringLiteral("Juan Pérez"));
    EXPECT_EQ(abrir[0].at(10), QString(del));
    EXPECT_EQ(abrir[0].at(19), QStringLiteral("G"));
    // Numbers travel without a decimal point. Here the quantity has three decimals, so 2 becomes
    // 00002000, and the amount has two, so 121.00 becomes 00000012100. That amount is the whole
    // line with tax, equal to the payment of 12100, and not a unit price.
    EXPECT_EQ(lx.ComandosDe(QStringLiteral("60030032")).at(0).mid(1, 5),
        (QStringList { QStringLiteral("Tornillo autorroscan"), QStringLiteral("00002000"),
            QStringLiteral("00000012100"), QStringLiteral("2100"), QStringLiteral("M") }));
    EXPECT_EQ(lx.ComandosDe(QStringLiteral("60030036")).at(0),
        (QStringList { QStringLiteral("60030036"), QStringLiteral("Contado"),
            QStringLiteral("12100"), QStringLiteral("T") }));
    EXPECT_EQ(lx.ComandosDe(QStringLiteral("60030037")).at(0),
        (QStringList { QStringLiteral("60030037"), QStringLiteral("F"), QStringLiteral("B"),
            QStringLiteral("TOTAL") }));
    // Compares the full sequence, so an extra, missing or reordered command on this model fails
    // the test.
    EXPECT_EQ(tm.Codigos(),
        (QStringList { QStringLiteral("0001"), QStringLiteral("0A01"), QStringLiteral("0A02"),
            QStringLiteral("0A03"), QStringLiteral("0A06") }));
    // The same item as on the other model but with four decimals in both fields: 2 becomes
    // 00020000 and 121 becomes 00001210000.
    EXPECT_EQ(tm.ComandosDe(QStringLiteral("0A02")).at(0).mid(6),
        (QStringList { QStringLiteral("Tornillo autorroscan"), QStringLiteral("00020000"),
            QStringLiteral("00001210000"), QStringLiteral("2100"), QString(), QString() }));
}

TEST_F(ComprobanteFiscalTest, FacturaACodigoDeAutorizacionSegunModelo)
{
    struct Caso
    {
        int modelo;
        QString caie;
        bool pide;
    };
    // Models 13 and 19 are asked for the code and return it, model 35 is asked but the draft's
    // code stays empty, and model 8 is not asked at all. The count of V commands tells the last
    // two apart, as both leave the field empty.
    for (const Caso &c : { Caso { 13, QStringLiteral("74123456789012"), true },
             Caso { 19, QStringLiteral("74123456789012"), true }, Caso { 35, QString(), true },
             Caso { 8, QString(), false } }) {
        SCOPED_TRACE(c.modelo);
        TSimuladorFiscal &sim = impresora(c.modelo, QStringLiteral("Hasar"), c.modelo, c.modelo);
        borrador(12, 2);
        // The CUIT is needed because validation rejects a type 12 voucher whose CUIT is not valid.
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(c.modelo);
            q.fieldByName(QStringLiteral("CUIT")).setAsString(QStringLiteral("20111111112"));
        });
        MsjGuion guion;
        ASSERT_TRUE(ValidarComprobanteFiscal(FrmFacturador->Edicion()));
        ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()))
            << guion.textos().join(QLatin1Char('|')).toStdString();
        // The simulator numbers this type separately from type 13, whose first voucher gets 123.
        EXPECT_EQ(campoBorrador("Numero"), QStringLiteral("41"));
        EXPECT_EQ(campoBorrador("CAIE"), c.caie);
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("V")).size(), c.pide ? 1u : 0u);
        // Registered responsible: document 'C', responsibility 'I'.
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("K")).at(0).mid(3, 2),
            (QStringList { QStringLiteral("C"), QStringLiteral("I") }));
        cerrar();
        OlvidarComprobanteFiscalImpreso();
    }
}

TEST_F(ComprobanteFiscalTest, NotasDeCreditoYRemitoComoDocumentoNoFiscalHomologado)
{
    struct Caso
    {
        int modelo;
        int tipo;
        QStringList apertura;
        bool imprime;
        QString numero;
    };
    const QString nc80(QChar(0x80));
    // The second argument depends on the voucher type and also on the model: type 18 opens with R
    // on model 13 but with 4 on model 32. An empty number goes with the rows that are expected to
    // fail.
    const QList<Caso> casos {
        { 8, 19, { nc80, QStringLiteral("S"), QStringLiteral("T") }, true, QStringLiteral("8") },
        { 13, 18, { nc80, QStringLiteral("R"), QStringLiteral("T") }, true, QStringLiteral("4") },
        { 35, 114, { nc80, QStringLiteral("r"), QStringLiteral("T") }, true, QStringLiteral("16") },
        // The 715 and P441 open the credit note but cannot close it: it is cancelled.
        { 9, 19, { nc80, QStringLiteral("S"), QStringLiteral("T") }, false, QString() },
        { 32, 18, { nc80, QStringLiteral("4"), QStringLiteral("T") }, false, QString() },
    };
    int referencia = 0;
    // Replaces the dialog that asks for the reference voucher with one that accepts the first type
    // offered and a fixed number. The previous selector is kept to be put back.
    auto selector = FijarSelectorReferenciaFiscal(
        [&](const QList<quint8> &tipos, qint32, TRComprobante &comp) {
            ++referencia;
            comp.TipoComprobante = tipos.value(0);
            comp.NroComprobante = QStringLiteral("00010001");
            return true;
        });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modelo);
        TSimuladorFiscal &sim = impresora(c.modelo, QStringLiteral("Hasar"), c.modelo, c.modelo);
        borrador(c.tipo, c.tipo == 18 ? 2 : 1);
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(c.modelo);
            q.fieldByName(QStringLiteral("CUIT")).setAsString(QStringLiteral("20111111112"));
        });
        MsjGuion guion;
        EXPECT_EQ(ImprimirComprobanteFiscal(FrmFacturador->Edicion()), c.imprime)
            << guion.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("0x80")).at(0), c.apertura);
        if (c.imprime) {
            EXPECT_EQ(campoBorrador("Numero"), c.numero);
            EXPECT_EQ(sim.ComandosDe(QStringLiteral("0x81")).size(), 1u);
        } else {
            // The cancellation must be the last command sent, with nothing following it.
            EXPECT_EQ(sim.Codigos().last(), QStringLiteral("X"));
        }
        EXPECT_EQ(sim.Estado(), 2);
        cerrar();
        OlvidarComprobanteFiscalImpreso();
    }
    // The selector above captures a local counter by reference, so it must not stay installed once
    // this test returns.
    FijarSelectorReferenciaFiscal(selector);
    EXPECT_EQ(referencia, 2); // models 8 and 13 ask for the reference voucher
}

TEST_F(ComprobanteFiscalTest, FallasQueCancelanElDocumento)
{
    struct Caso
    {
        const char *nombre;
        int modelo;
        // Runs once the draft exists and before printing, so it can break either the printer or
        // the draft.
        std::function<void(ComprobanteFiscalTest &, TSimuladorFiscal &)> preparar;
        // When empty, the test checks the failure and the cancellation but no particular message.
        QString mensaje;
    };
    const QList<Caso> casos {
        { "sin papel en el item", 8,
            [](ComprobanteFiscalTest &, TSimuladorFiscal &s) {
                s.Fallar(TSimuladorFiscal::TFalla::SinPapel, QStringLiteral("I"));
            },
            {} },
        { "mudo en el pago", 19,
            [](ComprobanteFiscalTest &, TSimuladorFiscal &s) {
                s.Fallar(TSimuladorFiscal::TFalla::Silencio, QStringLiteral("G"));
            },
            QStringLiteral("El Controlador Fiscal no responde (tiempo de espera agotado).") },
        { "percepciones en Epson", 100,
            [](ComprobanteFiscalTest &t, TSimuladorFiscal &) {
                t.cabeceraBorrador(
                    [](platform::Query &q) { fijar(q, "ImportePercepcionesTotal", "10"); });
            },
            {} },
        { "remito de 1000 unidades en P320", 8,
            [](ComprobanteFiscalTest &t, TSimuladorFiscal &) {
                t.cabeceraBorrador([](platform::Query &q) {
                    q.fieldByName(QStringLiteral("Tipo")).setAsInteger(114);
                });
                // Works on the draft's detail rows directly: it moves to the first row, then edits
                // and posts a quantity of 1000, one above the 999 the expected message allows.
                platform::Query &d = *FrmFacturador->Edicion().MyQCompDetTMP();
                d.first();
                d.edit();
                fijar(d, "Cantidad", "1000");
                d.post();
            },
            QStringLiteral(
                "La Cantidad No puede ser superior a 999 unidades con 4 digitos de decimales") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TSimuladorFiscal &sim = pv1(c.modelo);
        borrador(13);
        c.preparar(*this, sim);
        MsjGuion guion;
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_FALSE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
        // Bounds the wait, so that a printer that stops answering cannot hold the call for long.
        EXPECT_LT(reloj.elapsed(), 5000);
        EXPECT_EQ(KzFisc(), nullptr);
        if (!c.mensaje.isEmpty()) {
            EXPECT_TRUE(guion.textos().contains(c.mensaje))
                << guion.textos().join(QLatin1Char('|')).toStdString();
        }
        const QString ultimo = sim.Codigos().last();
        // Each model shows the cancellation differently. Model 100 repeats the payment command
        // with C where a normal payment sends T, model 19 is judged by its last command, and model
        // 8 by its final state.
        if (c.modelo == 100)
            EXPECT_EQ(
                sim.ComandosDe(QStringLiteral("60030036")).back().value(3), QStringLiteral("C"));
        else if (c.modelo == 19)
            EXPECT_EQ(ultimo, QStringLiteral("X")); // the cancellation was tried
        else
            EXPECT_EQ(sim.Estado(), 2);
        EXPECT_TRUE(sim.ComandosDe(QStringLiteral("C")).empty());
        cerrar();
        // Every case uses point of sale 1 with a different model, so the simulators, their ports
        // and the fiscal data row are removed before the next one is set up. The sim reference is
        // not used after this.
        m_simuladores.clear();
        m_puertos.clear();
        exec("DELETE FROM PuntosDeVentasDatosFiscales");
    }
}

TEST_F(ComprobanteFiscalTest, EsperarAlImpresorNoDejaCorrerAccionesDelUsuario)
{
    TSimuladorFiscal &sim = pv1(13);
    borrador(13);
    sim.Fallar(TSimuladorFiscal::TFalla::Silencio, QStringLiteral("I"));
    bool corrio = false;
    // A zero timer runs as soon as any event loop turns, so it would expose event processing
    // during the wait for the printer.
    QTimer::singleShot(0, [&] { corrio = true; });
    MsjGuion guion;
    EXPECT_FALSE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
    EXPECT_FALSE(corrio); // no event ran while the printer was waited for
    // Shows that the timer was still pending, so the earlier check did not pass merely because it
    // had never been queued.
    QCoreApplication::processEvents();
    EXPECT_TRUE(corrio);
}

TEST_F(ComprobanteFiscalTest, FechaDistintaDetieneLaImpresionAntesDeAbrir)
{
    TSimuladorFiscal &sim = pv1(8);
    sim.DesfasarDias(-1);
    borrador(13);
    MsjGuion guion;
    EXPECT_FALSE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
    EXPECT_TRUE(sim.ComandosDe(QStringLiteral("F")).empty());
    ASSERT_FALSE(guion.pedidos().empty());
    EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("Diferencia de Fecha entre Pc: ")));
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
}

TEST_F(ComprobanteFiscalTest, NuncaImprimeDosVecesElMismoComprobante)
{
    TSimuladorFiscal &sim = pv1(8);
    borrador(13);
    MsjGuion guion;
    ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
    EXPECT_EQ(NumeroComprobanteFiscalImpreso(FrmFacturador->Edicion()), QStringLiteral("123"));
    // The second print must return true and keep the number while this count stays the same, which
    // shows that the printer was not contacted at all.
    const size_t enviados = sim.Comandos().size();
    // The store failed and the user presses F9 again.
    ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
    EXPECT_EQ(sim.Comandos().size(), enviados);
    EXPECT_EQ(campoBorrador("Numero"), QStringLiteral("123"));
    // Another draft prints.
    cerrar();
    // OlvidarComprobanteFiscalImpreso is deliberately not called, so the new draft must be told
    // apart from the printed one by itself. It takes the next number, 124.
    borrador(13);
    ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
    EXPECT_EQ(campoBorrador("Numero"), QStringLiteral("124"));
}

TEST_F(ComprobanteFiscalTest, DescuentoYRecargoGeneralesEnHasar)
{
    TSimuladorFiscal &sim = pv1(8);
    struct Caso
    {
        const char *porcDesc;
        const char *recargo;
        const char *importe;
        std::vector<QStringList> esperados;
    };
    const QList<Caso> casos {
        { "10", "0", "10",
            { { QStringLiteral("D"), QStringLiteral("Descuento %10"), QStringLiteral("10"),
                QStringLiteral("N") } } },
        { "", "0", "10", {} }, // no discount text: no step
        { "", "5", "3",
            { { QStringLiteral("D"), QStringLiteral("Recargo 5 %"), QStringLiteral("3"),
                QStringLiteral("P") } } },
    };
    for (const Caso &c : casos) {
        borrador(13);
        // The amount goes in ImporteDescuentoSinIVA for discounts and surcharges alike. The
        // percentages decide which it is: N marks the discount of 10 and P the surcharge of 3.
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("PorcDescuento"))
                .setAsString(QString::fromLatin1(c.porcDesc));
            fijar(q, "PorcRecargo", c.recargo);
            fijar(q, "ImporteDescuentoSinIVA", c.importe);
        });
        // All the cases share one simulator, so earlier commands are dropped to leave only this
        // case's D commands.
        sim.Olvidar();
        MsjGuion guion;
        ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
        EXPECT_EQ(sim.ComandosDe(QStringLiteral("D")), c.esperados)
            << c.porcDesc << "/" << c.recargo;
        cerrar();
        OlvidarComprobanteFiscalImpreso();
    }
}

TEST_F(ComprobanteFiscalTest, PercepcionesEnHasarUnaPorTributoConImporte)
{
    TSimuladorFiscal &sim = pv1(19);
    borrador(13);
    cabecera([](platform::Query &q) { fijar(q, "ImportePercepcionesTotal", "4.5"); });
    exec(QStringLiteral(
        "INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Concepto, Porc, Importe) VALUES "
        "(%1, 'IIBB BA', 3, 4.5), (%1, 'IIBB CABA', 2, 0)")
             .arg(idTmp()));
    // The rows were inserted by SQL behind the open dataset, which does not show them until it is
    // refreshed.
    FrmFacturador->Edicion().MyQCompTMPOtrosTributos()->refresh();
    MsjGuion guion;
    ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()))
        << guion.textos().join(QLatin1Char('|')).toStdString();
    // The percentage travels inside the text and the amount on its own. The second tribute has a
    // rate of 2 but an amount of 0, so it sends no command.
    EXPECT_EQ(sim.ComandosDe(QStringLiteral("Q")),
        (std::vector<QStringList> {
            { QStringLiteral("Q"), QStringLiteral("IIBB BA %3"), QStringLiteral("4.5") } }));
}

TEST_F(ComprobanteFiscalTest, ConsumidorFinalSinNombreNiDomicilio)
{
    TSimuladorFiscal &sim = pv1(8);
    borrador(13);
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("EmpresaNombre")).setAsString(QString());
        q.fieldByName(QStringLiteral("DIRECCION")).setAsString(QString());
    });
    MsjGuion guion;
    ASSERT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
    const QStringList k = sim.ComandosDe(QStringLiteral("K")).at(0);
    EXPECT_EQ(k.value(1), QStringLiteral("Consumidor Final"));
    EXPECT_EQ(k.value(5), QStringLiteral("-"));
}

TEST_F(ComprobanteFiscalTest, TipoSinDocumentoFiscalPasaSinImprimir)
{
    TSimuladorFiscal &sim = pv1(8);
    borrador(14);
    MsjGuion guion;
    EXPECT_TRUE(ImprimirComprobanteFiscal(FrmFacturador->Edicion()));
    // Other commands are allowed; only the opening, item and closing of a voucher are ruled out.
    for (const QString &c : sim.Codigos())
        EXPECT_FALSE(c == QLatin1String("F") || c == QLatin1String("I") || c == QLatin1String("C"));
}

TEST_F(ComprobanteFiscalTest, ValidarComprobanteFiscalCasos)
{
    // Validation is tested without a simulator, from these rows alone. Point of sale 1 has a
    // maximum of 5000, and point of sale 2 is the Epson model that takes no general discounts.
    exec("INSERT INTO PuntosDeVentasDatosFiscales (Id_PtoVta, Marca, Modelo, ImporteMaxComp) "
         "VALUES (1, 'Hasar', 8, 5000)");
    exec("INSERT INTO PuntosDeVentasDatosFiscales (Id_PtoVta, Marca, Modelo) VALUES (2, 'Epson', "
         "101)");
    struct Caso
    {
        const char *nombre;
        int tipo;
        int cond;
        const char *total;
        const char *cuit;
        const char *empresa;
        const char *direccion;
        int ptoVta;
        const char *porcDesc;
        bool valido;
        QString mensaje;
    };
    // Rows sit on both sides of each limit: 999.99 passes without customer data but 1000 needs it,
    // a six-digit document fails where seven digits pass, and 5000 passes but 5000.01 does not.
    // For the CUIT, the weighted digits of 2011111111 add up to 42, 42 mod 11 is 9 and 11 - 9 = 2,
    // so the ending 2 is valid and 3 is not.
    const QList<Caso> casos {
        { "total cero", 13, 1, "0", "", "X", "Y", 1, "", false,
            QStringLiteral("El Importe del comprobante no debe ser Cero.") },
        { "CUIT inválido en A", 12, 2, "100", "20111111113", "X", "Y", 1, "", false,
            QStringLiteral("El Nro.CUIT, no es Válido. Corrijalo y Reintente") },
        { "CUIT válido en A", 12, 2, "100", "20111111112", "X", "Y", 1, "", true, {} },
        { "exento en remito sin CUIT", 114, 4, "100", "", "X", "Y", 1, "", false,
            QStringLiteral("El Nro.CUIT, no es Válido. Corrijalo y Reintente") },
        { "DNI de 6 con 1000", 13, 1, "1000", "123456", "X", "Y", 1, "", false,
            QStringLiteral(
                "No se ha detallado el DNI/Pasaporte del Cliente. Corrijalo y Reintente") },
        { "999.99 sin datos", 13, 1, "999.99", "", "", "", 1, "", true, {} },
        { "sin domicilio con 1000", 16, 1, "1000", "1234567", "X", "", 1, "", false,
            QStringLiteral(
                "No se ha detallado el Nombre o Domicilio del Cliente. Corrijalo y Reintente") },
        { "sobre el máximo", 13, 1, "5000.01", "1234567", "X", "Y", 1, "", false,
            QStringLiteral("El Comprobante supera el Límite Máximo establecido para el Controlador "
                           "Fiscal. Deberá Cancelarlo.") },
        { "en el máximo", 13, 1, "5000", "1234567", "X", "Y", 1, "", true, {} },
        { "descuento en TMU220", 13, 1, "100", "", "X", "Y", 2, "5", false,
            QStringLiteral(
                "La impresora fiscal Epson TM-U220 no admite descuentos ni recargos generales. "
                "Quítelos del comprobante y reintente.") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TFrmFacturador &frm = borrador(c.tipo, c.cond, c.total);
        frm.PnlEmp->setEnabled(false);
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(c.ptoVta);
            q.fieldByName(QStringLiteral("CUIT")).setAsString(QString::fromUtf8(c.cuit));
            q.fieldByName(QStringLiteral("EmpresaNombre"))
                .setAsString(QString::fromUtf8(c.empresa));
            q.fieldByName(QStringLiteral("DIRECCION")).setAsString(QString::fromUtf8(c.direccion));
            q.fieldByName(QStringLiteral("PorcDescuento"))
                .setAsString(QString::fromLatin1(c.porcDesc));
        });
        MsjGuion guion;
        EXPECT_EQ(ValidarComprobanteFiscal(FrmFacturador->Edicion()), c.valido);
        // A valid voucher must show nothing, and a rejected one exactly one message, so validation
        // has to stop at the first check that fails.
        if (c.mensaje.isEmpty())
            EXPECT_TRUE(guion.pedidos().empty());
        else
            EXPECT_EQ(guion.textos(), QStringList { c.mensaje });
        cerrar();
    }
}

} // namespace
} // namespace pruebas
