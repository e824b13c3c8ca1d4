// The print of collections and payments: the rows of the vouchers settled and of the means of
// payment, the header legends, and the PDF of a receipt. With CORVANTA_PDF_DESTINO set, the PDF
// is also copied there to be looked at.
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"

#include "foundation/kzwinregentidad.h"
#include "printing/descripcionformulario.h"
#include "printing/impresioncomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/altacomprobantes.h"

namespace impresion {
namespace {

using platform::ScopedHook;

// Goes through ValorVariable, which gives the text without its padding: RValorGenA6 reads
// "1.000,00" here, while Valor(1) on the variable itself has twelve blanks before it.
QString var(const QString &nombre, int slot = 1)
{
    return ValorVariable(nombre, slot);
}

// Group A holds the vouchers settled: n picks the column and r the row, counted from 1. a(4, 3)
// reads RValorGenA4 of the third voucher.
QString a(int n, int r)
{
    return var(QStringLiteral("RValorGenA%1").arg(n), r);
}

// Group B holds the means of payment, with the same column and row numbering as group A.
QString b(int n, int r)
{
    return var(QStringLiteral("RValorGenB%1").arg(n), r);
}

// Column headings aside, group A starts at 150 and group B at 420. The tests also read A3, A5, B5,
// B8 and B9, which are not placed here: a variable gets its value whether or not the layout prints
// it.
const char *const kLayoutRecibo = R"(
pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=10 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=8 color=000000
texto top=20 left=20 alto=20 tam=14 negrita "NombreEmisor"
texto top=20 left=440 alto=20 tam=12 negrita "NombreYNroCompleto"
texto top=44 left=440 alto=16 "FechaComprobante"
texto top=70 left=20 alto=16 "CodYNomCliente"
texto top=88 left=20 alto=16 "DomicilioCompletoCliente"
texto top=106 left=20 alto=16 "ImporteEnLetras1"
texto top=130 left=20 alto=16 negrita "Comprobantes cancelados"
texto top=150 left=20 alto=16 "RValorGenA1"
texto top=150 left=90 alto=16 "RValorGenA2"
texto top=150 left=200 alto=16 "RValorGenA4"
texto top=150 left=320 alto=16 "RValorGenA6"
texto top=150 left=440 alto=16 "RValorGenA7"
texto top=150 left=560 alto=16 "RValorGenA8"
texto top=150 left=620 alto=16 "RValorGenA10"
texto top=400 left=20 alto=16 negrita "Forma de pago"
texto top=420 left=20 alto=16 "RValorGenB1"
texto top=420 left=70 alto=16 "RValorGenB2"
texto top=420 left=180 alto=16 tam=6 "RValorGenB3"
texto top=420 left=430 alto=16 "RValorGenB4"
texto top=420 left=500 alto=16 "RValorGenB6"
texto top=420 left=600 alto=16 tam=6 "RValorGenB7"
texto top=420 left=680 alto=16 "RValorGenB10"
texto top=700 left=300 alto=16 "LeyendaSaldoCtaCteCliente"
texto top=700 left=620 alto=16 "SaldoCtaCteCliente"
texto top=720 left=440 alto=16 negrita "TotalComprobante"
)";

// Every test starts with the receipt layout in place and builds its own vouchers through the
// helpers below, which write rows straight into the database where no program call is needed.
class ImpresionOperacion : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so without this
        // check the set-up would go on over a half-built station.
        if (HasFatalFailure())
            return;
        GuardarLayoutDescrito(puesto.archivo("rec.frm"), kLayoutRecibo);
        // Types 4 and 5 share one layout file, so receipts and payments print through the same
        // variables.
        archivos::escribir(puesto.archivo("forms.ini"),
            ("[Frm7]\r\n" + GetNombreComprobante(4) + "=rec\r\n" + GetNombreComprobante(5)
                + "=rec\r\n")
                .toLatin1());
        // With this setting the captured call is expected to carry prev as 0 for both types.
        SetPrnTipoCmpPrev(kPtoVta, 4, false);
        SetPrnTipoCmpPrev(kPtoVta, 5, false);
    }

    // A voucher dated 2 November, due 2 December, paid; `ajustar` fills the other fields.
    qint32 guardar(quint8 tipo, const QString &numero,
        const std::function<void(TRComprobante &)> &ajustar = {})
    {
        // The common fields are set first and ajustar runs last, so a caller can override any of
        // them: factura replaces the Estado of 1 this way.
        return guardarComprobante(
            tipo, numero, QStringLiteral("Ferretería Núñez"), [&](TRComprobante &c) {
                c.Fecha = QDateAFecha(QDate(2026, 11, 2));
                c.Vence = QDateAFecha(QDate(2026, 12, 2));
                c.Estado = 1;
                // Calling an empty std::function throws, and the default argument is an empty one.
                if (ajustar)
                    ajustar(c);
            });
    }

    // The number is repeated inside Concepto, so that a row text such as "Pago Mercadería
    // 00000201" can be traced to its invoice.
    qint32 factura(const QString &numero, int total, quint8 estado)
    {
        return guardar(12, numero, [&](TRComprobante &c) {
            c.Total = TImporte(total);
            c.Estado = estado;
            c.Concepto = QStringLiteral("Mercadería ") + numero;
        });
    }

    // Writes one settlement row: the balance before, the amount applied and the balance left.
    // extra is raw SQL for two more columns, so "9, 20" sets Id_SubComprobante to 9 and Estado to
    // 20; without it both columns are left out of the INSERT and take the table's defaults.
    void aplicado(qint32 rec, qint32 afectado, quint8 tipo, int ant, int apl, int pos,
        const char *extra = nullptr)
    {
        // Each arg call fills the lowest marker still present, so the calls must follow the marker
        // numbers: the column list goes first, and tipo goes before afectado although the
        // parameters come the other way round.
        exec(QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, "
                            "TipoAfectado, Id_ComprobanteAfectado, SaldoAnt, ImporteAplicado, "
                            "SaldoPos%1) VALUES (%2, %3, %4, %5, %6, %7%8)")
                 .arg(extra ? QStringLiteral(", Id_SubComprobante, Estado") : QString())
                 .arg(rec)
                 .arg(tipo)
                 .arg(afectado)
                 .arg(ant)
                 .arg(apl)
                 .arg(pos)
                 .arg(extra ? QStringLiteral(", ") + extra : QString()));
    }

    // importe and cotizacion are text because they go into the SQL as written, unquoted, which
    // keeps the sign and the decimals exact. The defaults stand for a live row in pesos at a rate
    // of 1.
    void medio(qint32 rec, int modo, const QString &importe, int tipo, qint64 id,
        const char *divisa = "P", const char *cotizacion = "1", int estado = 20)
    {
        exec(QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, ModoPago, "
                            "Importe, Divisa, Cotizacion, TipoCompModoPago, "
                            "Id_ComprobanteModoPago, Estado) VALUES (%1, %2, %3, '%4', %5, %6, "
                            "%7, %8)")
                 .arg(rec)
                 .arg(modo)
                 .arg(importe)
                 .arg(QLatin1String(divisa))
                 .arg(QLatin1String(cotizacion))
                 .arg(tipo)
                 .arg(id)
                 .arg(estado));
    }

    // The class is worked into the numbers, so each cheque can be told apart in the output: class
    // 1 gives I-1 and 77001, class 2 gives I-2 and 77002. ingreso is the receipt the cheque came
    // in with, or 0 when there is none.
    qint64 cheque(int clase, qint32 ingreso)
    {
        exec(QStringLiteral("INSERT INTO Cheques (Id_Entidad, NroInterno, NroCheque, CodigoBanco, "
                            "FechaDeposito, CodigoRecibidoDe, FirmanteNombre1, FirmanteCUIT1, "
                            "Id_Comprobante_Ingreso, Clase, Importe) VALUES (5, 'I-%1', '7700%1', "
                            "'007', '2026-12-20', 'C77', 'Juan Núñez', '20-11222333-4', %2, %1, "
                            "2000)")
                 .arg(clase)
                 .arg(ingreso));
        // The row just inserted has the highest id, as ids grow and nothing else writes to the
        // table meanwhile.
        return columna("SELECT MAX(Id_Cheque) FROM Cheques").value(0).toLongLong();
    }

    // A receipt settling three invoices (two in full, one in part) with a commission row and an
    // annulled row left out, paid with cash, dollars, an own and a third-party cheque, both
    // transfer kinds, a credit note and an income-tax withholding certificate.
    qint32 reciboCompleto()
    {
        const qint32 f1 = factura("00000101", 1000, 1);
        const qint32 f2 = factura("00000102", 500, 1);
        const qint32 f3 = factura("00000103", 800, 2);
        // The total matches the three live settlements, 1000 + 500 + 300. The negative balance is
        // there for the legend, which shows the sign in words.
        const qint32 rec = guardar(4, "00000055", [](TRComprobante &c) {
            c.Total = TImporte(1800);
            c.SaldoCtaCte = TImporte(-250);
            c.Concepto = QStringLiteral("Cobranza noviembre");
        });
        aplicado(rec, f1, 12, 1000, 1000, 0);
        aplicado(rec, f2, 12, 500, 500, 0);
        aplicado(rec, f3, 12, 800, 300, 500);
        // The sub-voucher is what sets this row apart, since its state of 20 is a live one. If it
        // were counted, the running sum would end at 1.840,00 instead of 1.800,00.
        aplicado(rec, f1, 12, 1000, 40, 0, "9, 20"); // a salesman commission
        aplicado(rec, f2, 12, 500, 77, 0, "NULL, 3"); // annulled

        const qint32 nc = guardar(19, "00000009");
        // The receipt that brought in the third-party cheque; its number is expected in column 9
        // of that cheque's row.
        const qint32 ingreso = guardar(4, "00000050");
        // The own cheque is created first so that it gets the lower id, because the payment rows
        // are ordered by the id of their voucher.
        const qint64 propio = cheque(1, 0);
        const qint64 terceros = cheque(2, ingreso);
        // The name is longer than the column allows, to force the cut at a word.
        const qint32 tr104 = guardar(104, "00000301", [](TRComprobante &c) {
            c.CodigoEntregado = QStringLiteral("BN");
            c.NombreEntregado
                = QStringLiteral("Banco de la Nación Argentina sucursal Rosario centro");
        });
        // No deliverer is given here, so the name has to come from company 77, the issuer.
        const qint32 tr107 = guardar(107, "00000302", [](TRComprobante &c) { c.IdEmisor = 77; });
        const qint32 ret = guardar(92, "00004321");
        // The row hangs from the receipt and points to the certificate. Its date, 30 November,
        // differs from the certificate's own 2 November, which shows where the printed date is
        // taken from.
        exec(QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, "
                            "Id_CompCertificado, Fecha, Concepto, BaseImp, Porc, Importe) VALUES "
                            "(%1, %2, '2026-11-30', 'Ret. Ganancias', 12345.67, 2, 246.91)")
                 .arg(rec)
                 .arg(ret));
        // The rows are not inserted in the order expected on paper: the credit note goes in before
        // the cheques but is printed fifth, after them.
        medio(rec, 1, "100", 0, 0);
        medio(rec, 1, "50", 0, 0, "D", "950.5");
        medio(rec, 1, "10", 0, 0, "P", "1", 3); // annulled: left out
        medio(rec, 6, "-60", 19, nc);
        medio(rec, 2, "2000", 96, propio);
        medio(rec, 3, "2000", 96, terceros);
        medio(rec, 5, "300", 104, tr104);
        medio(rec, 5, "400", 107, tr107);
        medio(rec, 9, "246.91", 92, ret);
        return rec;
    }

    // Reads the voucher back from the database, so the print works on what was stored. EXPECT is
    // used because ASSERT can't appear in a function that returns a value.
    TRComprobante cargado(qint32 id)
    {
        TRComprobante c;
        EXPECT_TRUE(CargarComprobante(id, c));
        return c;
    }

    // Replaces the drawing of the form for as long as the returned object lives, so the caller
    // must keep it in a variable. The variables are still filled before the hook is called, and
    // the tests read them after the print.
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar()
    {
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this](const QString &t, const QString &, const QString &p, bool prev, bool, bool,
                quint8 copias, quint8) {
                // One entry per print, as title, path, preview and copies: a direct print without
                // a PDF path or copies ends in "||0|0".
                titulos << t + "|" + p + "|" + QString::number(prev) + "|"
                        + QString::number(copias);
                return true;
            } };
    }

    QStringList titulos;
};

TEST_F(ImpresionOperacion, AppliedVouchersRows)
{
    const TRComprobante rec = cargado(reciboCompleto());
    auto hook = capturar();
    MsjGuion msj;
    QString pdf;
    ImprimirComprobanteGuardado(rec, false, pdf);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    ASSERT_EQ(titulos.size(), 1);
    // The title is built from the voucher: type name, point of sale in four digits, number in
    // eight, short date and company name.
    EXPECT_EQ(titulos[0], "Recibo 0003-00000055_02-11-26_Ferretería Núñez||0|0");

    EXPECT_EQ(a(1, 1), "02-11-2026");
    EXPECT_EQ(a(2, 1), GetNombreAbrevComprobante(12) + " 0003-00000101");
    EXPECT_EQ(a(3, 1), "02-12-2026");
    // suma is the running total of the applied amounts: 1000, then 1500, then 1800. The third
    // invoice keeps a balance of 500, which makes it "Parcial".
    const struct
    {
        int r;
        const char *total, *ant, *apl, *pos, *estado, *suma;
    } filas[] = {
        { 1, "1.000,00", "1.000,00", "1.000,00", "0,00", "Total", "1.000,00" },
        { 2, "500,00", "500,00", "500,00", "0,00", "Total", "1.500,00" },
        { 3, "800,00", "800,00", "300,00", "500,00", "Parcial", "1.800,00" },
    };
    for (const auto &f : filas) {
        SCOPED_TRACE(f.r);
        EXPECT_EQ(a(4, f.r), f.total);
        EXPECT_EQ(a(5, f.r), f.ant);
        EXPECT_EQ(a(6, f.r), f.apl);
        EXPECT_EQ(a(7, f.r), f.pos);
        EXPECT_EQ(a(8, f.r), f.estado);
        EXPECT_EQ(a(10, f.r), f.suma);
    }
    // padded on the left to 20
    EXPECT_EQ(VariableFormularioPorNombre("RValorGenA6")->Valor(1).left(20),
        QString(12, ' ') + "1.000,00");
    EXPECT_TRUE(a(1, 4).isEmpty()); // the commission and the annulled row are left out
    // the balance legend by sign
    EXPECT_EQ(var("LeyendaSaldoCtaCteCliente"), "Saldo a su favor :");
    // The stored balance is -250; the figure is printed without its sign because the legend
    // already says whose favour it is in.
    EXPECT_EQ(var("SaldoCtaCteCliente"), "250,00");
    EXPECT_EQ(var("PorcentajeIVA2"), "21,00"); // the text "21" as the amount variable shows it
    EXPECT_EQ(var("CodYNomCliente"), "Ferretería Núñez (C77)");
    EXPECT_EQ(var("TipoComprobante"), GetNombreComprobante(4));
}

TEST_F(ImpresionOperacion, PaymentCompositionByKind)
{
    const TRComprobante rec = cargado(reciboCompleto());
    auto hook = capturar();
    QString pdf;
    ImprimirComprobanteGuardado(rec, false, pdf);
    // ordered by the means' voucher: cash and dollars (none), the cheques (ids 1 and 2), then the
    // vouchers
    EXPECT_EQ(b(2, 1), "PESOS");
    EXPECT_EQ(b(10, 1), "100,00");
    // The rate goes in as 950.5 and is printed with four decimals.
    EXPECT_EQ(b(2, 2), "DOLARES Cotización : 950,5000");
    EXPECT_EQ(b(3, 2), "");
    EXPECT_EQ(b(2, 3), "Propio");
    EXPECT_EQ(b(3, 3), "007");
    EXPECT_EQ(b(4, 3), "20-12-2026");
    EXPECT_EQ(b(5, 3), "I-1");
    EXPECT_EQ(b(6, 3), "77001");
    // Joins the code of the company that handed the cheque over with the name of its first signer.
    EXPECT_EQ(b(7, 3), "(C77)Juan Núñez");
    EXPECT_EQ(b(8, 3), "20-11222333-4");
    EXPECT_EQ(b(2, 4), "De 3ros");
    // Comes from the receipt in Id_Comprobante_Ingreso, not from the receipt being printed.
    EXPECT_EQ(b(9, 4), GetNombreAbrevComprobante(4) + " 0003-00000050");
    // the credit note folded into one kind: its date and number
    EXPECT_EQ(b(4, 5), "02-11-2026");
    EXPECT_EQ(b(6, 5), "0003-00000009");
    EXPECT_EQ(b(10, 5), "60,00"); // absolute value
    // the transfers: the deliverer's name, or the issuer company, cut at a word
    EXPECT_EQ(b(3, 6), "BN");
    EXPECT_EQ(b(6, 6), "0003-00000301");
    // "Banco de la Nación Argentina" has 28 characters; the next word, "sucursal", would bring it
    // to 37 and no longer fits.
    EXPECT_EQ(b(7, 6), "Banco de la Nación Argentina");
    EXPECT_EQ(b(7, 7), "Ferretería Núñez");
    // the withholding certificate and its first other-tax row
    EXPECT_EQ(b(2, 8), "30-11-2026");
    EXPECT_EQ(
        b(3, 8), "Nro. : 00004321 - Cpto.: Ret. Ganancias - Base Imp.: 12.345,67 - Porc.: %2,00");
    EXPECT_EQ(b(10, 8), "246,91");
    EXPECT_TRUE(b(1, 9).isEmpty() && b(10, 9).isEmpty()); // the annulled row is left out
    // with EsQuarvel the transfer shows code and name cut to 10
    ini("[Corvanta]\r\nEsQuarvel=SI\r\n");
    ImprimirComprobanteGuardado(rec, false, pdf);
    // Code and name joined give "BN-Banco de la...", whose first ten characters end in a lone "d";
    // the cut falls back to the last whole word.
    EXPECT_EQ(b(3, 6), "BN-Banco");
}

TEST_F(ImpresionOperacion, QuarvelTextsAndBalanceLegend)
{
    ini("[Corvanta]\r\nEsQuarvel=SI\r\n");
    const qint32 f1 = factura("00000201", 1000, 1);
    const qint32 interes
        = guardar(57, "00000202", [](TRComprobante &c) { c.Total = TImporte(90); });
    // While this voucher is in state 2 the financing counts as live, which blanks the interest
    // row. The second half of the test moves it to 3.
    const qint32 fin = guardar(40, "00000203", [](TRComprobante &c) {
        c.Total = TImporte(5000);
        c.Estado = 2;
        c.Concepto = QStringLiteral("Financiación cuotas");
    });
    // An ordinary invoice that would be listed like the first one if it did not come after the
    // financing.
    const qint32 f4 = factura("00000204", 700, 2);
    const qint32 rec
        = guardar(5, "00000077", [](TRComprobante &c) { c.SaldoCtaCte = TImporte(120); });
    aplicado(rec, f1, 12, 600, 600, 0); // settles a balance smaller than the total
    aplicado(rec, interes, 57, 90, 90, 0);
    // Only 1000 is applied here, but the printed row shows the company's current-account balance
    // instead, set just below.
    aplicado(rec, fin, 40, 5000, 1000, 4000);
    aplicado(rec, f4, 12, 700, 700, 0); // after the financing: left out
    // The balance row's own state hides nothing; another entity's row is not counted.
    exec("REPLACE INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) VALUES "
         "(77, 5, 'C', 'P', 4234.5, 3), (77, 6, 'C', 'P', 1000, 20)");
    auto hook = capturar();
    QString pdf;
    ImprimirComprobanteGuardado(cargado(rec), false, pdf);
    // Fills the text with dots up to 60 characters and adds the currency sign. "Pago Mercadería
    // 00000201 ( Saldo )" has 34, so 26 dots follow. The texts passed must not exceed 60.
    const auto puntos = [](const QString &t) { return t + QString(60 - t.size(), '.') + ": $ "; };
    EXPECT_EQ(a(10, 1), puntos("Pago Mercadería 00000201 ( Saldo )") + "600,00");
    // the interest while the company has a live financing: empty
    EXPECT_EQ(a(10, 2), "");
    // The balance of company 77 in entity 5. Adding the row of entity 6 would give 5.234,50.
    EXPECT_EQ(a(10, 3), puntos("Pago Financiación cuotas ( Saldo )") + "4.234,50");
    EXPECT_TRUE(a(1, 4).isEmpty());
    EXPECT_EQ(var("LeyendaSaldoCtaCteCliente"), "Saldo a nuestro favor :");
    EXPECT_EQ(var("SaldoCtaCteCliente"), "120,00");

    // without a live financing the interest row names itself; an unsettled one is "A Cuenta"
    exec(QStringLiteral("UPDATE Facturas SET Estado = 3 WHERE Id_Comprobante = %1").arg(fin));
    // A remaining balance other than zero is what turns "( Saldo )" into "( A Cuenta )".
    exec(QStringLiteral("UPDATE ComprobantesAfectadosSaldos SET SaldoPos = 10 WHERE "
                        "Id_ComprobanteAfectado = %1")
             .arg(interes));
    // Printed again with the same hook, so the variables are refilled from the updated rows.
    ImprimirComprobanteGuardado(cargado(rec), false, pdf);
    EXPECT_EQ(a(10, 2), puntos("Pago Intereses punitorios ( A Cuenta )") + "90,00");
}

// No hook is set here: the receipt goes through the real form printing and ends in a file.
TEST_F(ImpresionOperacion, ReceiptToPdf)
{
    const TRComprobante rec = cargado(reciboCompleto());
    // The fixture's own layout has to go first, because the second pass generates the program's
    // forms into the same station folder.
    for (const bool defecto : { false, true }) {
        SCOPED_TRACE(defecto);
        if (defecto) { // the layout that ships with the program
            QString error;
            ASSERT_TRUE(
                GenerarFormularios(QStringLiteral(CORVANTA_FORMULARIOS_DIR "/descripciones"),
                    puesto.carpeta(), &error))
                << error.toStdString();
        }
        const QString nombre
            = defecto ? QStringLiteral("recibo_defecto") : QStringLiteral("recibo");
        const QString pdf = puesto.dir.filePath(nombre + ".pdf");
        // A separate copy, since the print takes the path by reference and could change it; the
        // check below compares it with the one requested.
        QString salida = pdf;
        MsjGuion msj;
        ImprimirComprobanteGuardado(rec, true, salida);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
        EXPECT_EQ(salida, pdf);
        GuardarCopiaPdf(pdf, nombre);
    }
}

} // namespace
} // namespace impresion
