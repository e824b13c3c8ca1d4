// The PAMI export: the field encodings as a table (amounts cut, never rounded, negatives, widths),
// the four files of a voucher field by field (a credit note's total made positive, names cut to
// 30 in upper case, one line per VAT row and per voucher line), and, from the voucher browser's
// button, the files and the PDF in their folder, a second export replacing the first.

#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/tiposcomprobantenombres.h"
#include "integrations/pami/exportacionpami.h"
#include "platform/textfile.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/variableentorno.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>

namespace pruebas {
namespace {

// Checks the PAMI export in three layers: the field encoders on their own, the lines of the four
// files built from a voucher in memory, and the files written by the button of the voucher
// browser. The first two need no stored voucher; they cut each line at fixed widths and compare it
// field by field. The last one saves an invoice, marks it as authorised, and compares the files on
// disk with texts built by the same functions, so the meaning of the fields rests on the earlier
// tests.
TImporte d(const char *t)
{
    return TImporte::DesdeTexto(QLatin1String(t));
}

// The line cut at these widths.
QStringList campos(const QString &linea, std::initializer_list<int> anchos)
{
    QStringList r;
    int desde = 0;
    for (int w : anchos) {
        // Past the end of the line mid() gives an empty string, so a short line shows as empty
        // fields instead of stopping the test.
        r << linea.mid(desde, w);
        desde += w;
    }
    // What the widths don't cover becomes one extra field, so a line that is too long fails the
    // comparison: "abcdef" cut at 1 and 2 gives "a", "bc" and "def".
    if (desde < linea.size())
        r << linea.mid(desde);
    return r;
}

TEST(PamiCampos, Codificaciones)
{
    struct Caso
    {
        const char *nombre;
        QString obtenido, esperado;
    };
    const Caso casos[] = {
        { "I15 corta, no redondea", pami::I(15, d("10.999")), "000000000001099" },
        { "I15 negativa", pami::I(15, d("-150.25")), "-00000000015025" },
        { "I15 negativa cortada", pami::I(15, d("-0.019")), "-00000000000001" },
        { "I15 cero", pami::I(15, d("0")), "000000000000000" },
        { "I16", pami::I(16, d("121")), "0000000000012100" },
        { "I16 negativa", pami::I(16, d("-1")), "-000000000000100" },
        { "R10", pami::R10(d("1")), "0001000000" },
        { "R10 corta", pami::R10(d("1234.5678915")), "1234567891" },
        { "R10 negativa", pami::R10(d("-1.5")), "-001500000" },
        { "Q12", pami::Q12(d("2.5")), "000000250000" },
        { "Q12 corta", pami::Q12(d("1.123456")), "000000112345" },
        { "N sólo dígitos", pami::N(11, "20-11111111-2"), "20111111112" },
        { "N rellena", pami::N(4, "1"), "0001" },
        { "N larga conserva el comienzo", pami::N(2, "123"), "12" },
        { "A en mayúsculas y rellena", pami::A(6, "Peña"), "PEÑA  " },
        { "A cortada", pami::A(3, "abcdef"), "ABC" },
        { "D8", pami::D8(CodificarFecha(2025, 3, 9)), "20250309" },
        { "D8 sin fecha", pami::D8(0), "00000000" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;
}

TDatosPami datos(quint8 tipo, const char *total)
{
    // Only the type and the total change between cases; TipoAFIP stays at 1, so the credit note is
    // also written with type 01.
    TDatosPami x;
    x.Comp.TipoComprobante = tipo;
    x.Comp.Fecha = CodificarFecha(2025, 3, 9);
    x.Comp.NroPtoVta = QStringLiteral("0002");
    x.Comp.NroComprobante = QStringLiteral("00000123");
    x.Comp.TipoDoc = 80;
    x.Comp.NroCUIT = QStringLiteral("30-71234567-1");
    // Longer than the 30 characters of the name field, so the files must end it at "SOCIEDAD A".
    x.Comp.NombreEmpresa = QStringLiteral("Farmacia del Centro Sociedad Anonima"); // 35
    x.Comp.CodCondIva = 1;
    x.Comp.CotizacionDivisa = d("1");
    x.Comp.Total = d(total);
    x.TipoAFIP = 1;
    x.CodigoDivisa = QStringLiteral("PES");
    x.CAE = QStringLiteral("75123456789012");
    x.CAEVto = CodificarFecha(2025, 3, 19);
    x.CUITEntidad = QStringLiteral("20-11111111-2");
    x.FilasIVA = 2;
    // Each line holds quantity, unit price, VAT per unit and description. The first one gives 2.5
    // x (100 + 21) = 302.50, the total expected in the detail file.
    x.Renglones = { { d("2.5"), d("100"), d("21"), QStringLiteral("Ibuprofeno 400") },
        { d("1"), d("10.999"), d("0"), QStringLiteral("Gasas") } };
    return x;
}

TEST(PamiArchivos, CamposDeLosCuatroArchivos)
{
    InicializarTiposComprobantes(1, false, true);
    const QString cero = QStringLiteral("000000000000000");
    struct Caso
    {
        const char *nombre;
        quint8 tipo;
        const char *total;
        QString t; // the total as written
    };
    // 302.509 loses its third decimal and is written as 30250; -150.25 loses its sign and is
    // written as 15025.
    const Caso casos[] = {
        { "factura", TipoCmp::Factura, "302.509", "000000000030250" },
        { "nota de crédito", TipoCmp::NotaCreditoA, "-150.25", "000000000015025" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TTextosPami x = ArmarTextosPami(datos(c.tipo, c.total));
        // The header file has a record of type 1 for the voucher and one of type 2 that closes it.
        ASSERT_EQ(x.Cabecera.size(), 2);
        // These widths add up to 290, as do those of the type 2 record below.
        const QStringList l1 = campos(x.Cabecera[0],
            { 1, 8, 2, 1, 4, 8, 8, 3, 2, 11, 30, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2, 3,
                10, 1, 1, 14, 8, 8 });
        EXPECT_EQ(l1.mid(0, 11),
            QStringList({ "1", "20250309", "01", " ", "0002", "00000123", "00000123", "001", "80",
                "30712345671", "FARMACIA DEL CENTRO SOCIEDAD A" }));
        // The total appears in two of the eleven amounts, fields 11 and 16; the other nine are
        // zero.
        EXPECT_EQ(l1[11], c.t);
        EXPECT_EQ(l1.mid(12, 4), QStringList(4, cero));
        EXPECT_EQ(l1[16], c.t);
        EXPECT_EQ(l1.mid(17, 5), QStringList(5, cero));
        EXPECT_EQ(l1.mid(22),
            QStringList(
                { "01", "PES", "0001000000", "1", "E", "75123456789012", "20250319", "        " }));
        // The closing record carries the month of the voucher date, a count of one, the CUIT of
        // the entity instead of the customer's, and the same total, as there is a single voucher.
        const QStringList l2
            = campos(x.Cabecera[1], { 1, 6, 13, 8, 17, 11, 22, 15, 60, 15, 60, 62 });
        EXPECT_EQ(l2,
            QStringList({ "2", "202503", QString(13, u' '), "00000001", QString(17, u' '),
                "20111111112", QString(22, u' '), c.t, QString(60, u'0'), c.t, QString(60, u'0'),
                QString(62, u' ') }));

        ASSERT_EQ(x.Ventas.size(), 1);
        // The same voucher has wider fields here than in the header: the point of sale takes 5
        // digits instead of 4 and the number 20 instead of 8.
        const QStringList v = campos(x.Ventas[0],
            { 8, 3, 5, 20, 20, 2, 9, 11, 30, 15, 15, 15, 15, 15, 15, 15, 15, 3, 10, 1, 1, 15, 8 });
        // A line longer than the widths would give 24 fields, and the message then shows it whole.
        ASSERT_EQ(v.size(), 23) << x.Ventas[0].toStdString();
        EXPECT_EQ(v.mid(0, 9),
            QStringList(
                { "20250309", "001", "00002", "00000000000000000123", "00000000000000000123", "80",
                    "000000000", "30712345671", "FARMACIA DEL CENTRO SOCIEDAD A" }));
        EXPECT_EQ(v.mid(9, 8), QStringList({ c.t, cero, cero, c.t, cero, cero, cero, cero }));
        EXPECT_EQ(v.mid(17), QStringList({ "PES", "0001000000", "1", "E", cero, "00000000" }));

        // One line per VAT row, all exempt.
        EXPECT_EQ(x.Alicuotas,
            QStringList(2,
                QStringLiteral("001") + "00002" + "00000000000000000123" + cero + "0003" + cero));

        ASSERT_EQ(x.Detalle.size(), 2);
        // The widths are shared by both detail lines; field 6 is the quantity, 8 the unit price
        // with VAT and 11 the line total.
        const std::initializer_list<int> anchosDetalle { 2, 1, 8, 4, 8, 8, 12, 2, 15, 16, 16, 15, 5,
            2, 75 };
        EXPECT_EQ(campos(x.Detalle[0], anchosDetalle),
            QStringList({ "01", " ", "20250309", "0002", "00000123", "00000123", "000000250000",
                "07", "000000000012100", "0000000000000000", "0000000000000000", "000000000030250",
                "00000", "E ", QStringLiteral("IBUPROFENO 400").leftJustified(75) }));
        // A unit price that cuts: 10.999 is written 10.99.
        EXPECT_EQ(campos(x.Detalle[1], anchosDetalle)[8], QStringLiteral("000000000001099"));
        // With a quantity of 1 the line total is cut like the price: 10.999 gives 10.99.
        EXPECT_EQ(campos(x.Detalle[1], anchosDetalle)[11], QStringLiteral("000000000001099"));
    }
    // The name is made of the entity's CUIT without hyphens, the type, the point of sale and the
    // number.
    EXPECT_EQ(NombreBasePami(datos(TipoCmp::Factura, "1")),
        QStringLiteral("20111111112_01_0002_00000123"));
}

class PamiNavegadorTest : public GrabacionFacturadorTest
{
protected:
    void SetUp() override
    {
        GrabacionFacturadorTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        InicializarIni();
        // Switched on before any browser is opened; the test requires its PAMI button to be
        // visible.
        ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("ExportarAPAMI"), "SI"));
        SetFormsPath(1, QCoreApplication::applicationDirPath());
    }
    void TearDown() override
    {
        FinalizarIni();
        GrabacionFacturadorTest::TearDown();
    }
    // An invoice of 2.5 Tornillos to C40, authorised.
    qint32 facturaAutorizada()
    {
        TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C40", { { "A1", "2.5" } });
        MsjGuion guion;
        // An EXPECT, because gtest's ASSERT can't be used in a function that returns a value; the
        // caller stops on an id of 0.
        EXPECT_TRUE(GrabarComprobanteFacturador(frm.Edicion()));
        // The id is read while the form is still open.
        const qint32 id = qint32(frm.Edicion().IdUltCompGenerado);
        frm.close();
        // The authorisation is written straight into the table, so no invoicing service takes
        // part.
        exec(QStringLiteral("UPDATE ComprobantesCalc SET EsFE = TRUE, Autorizado = TRUE, CAIE = "
                            "'75123456789012', CAIEVto = '2025-03-19' WHERE Id_Comp = %1")
                 .arg(id));
        return id;
    }
    QTemporaryDir m_dir;
};

TEST_F(PamiNavegadorTest, ElBotonDelNavegadorEscribeLosArchivosYElPdf)
{
    const qint32 id = facturaAutorizada();
    ASSERT_NE(id, 0);
    TDatosPami esperados;
    ASSERT_TRUE(CargarDatosPami(id, esperados));
    const QString base = NombreBasePami(esperados);
    const QString carpeta = CarpetaComprobantesPami() + base;
    // The folder is removed first, so the first pass can't find files of an earlier run, even one
    // that stopped before its own cleanup.
    QDir(carpeta).removeRecursively();
    const TTextosPami textos = ArmarTextosPami(esperados);
    // The second pass exports over the files of the first; if they were appended to, they would
    // hold each line twice and differ from the expected bytes.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        MsjGuion guion;
        // Prepared before AbrirComprobante(), which shows the browser; closing it from here lets
        // that call return.
        dialogos::AlMostrarse<TFrmComprobantesABM>([](TFrmComprobantesABM *f) {
            ASSERT_TRUE(f->BtnPami->isVisible());
            QTest::mouseClick(f->BtnPami, Qt::LeftButton);
            f->close();
        });
        AbrirComprobante(id);
        // Keeps last() from being called on an empty list.
        ASSERT_FALSE(guion.textos().isEmpty());
        EXPECT_EQ(guion.textos().last(),
            QStringLiteral("La Exportacion del comprobante ") + base
                + QStringLiteral(" se ha realizado correctamente en ") + carpeta + u'/');
        // Replaced, never appended: each file holds one export.
        const std::pair<const char *, const QStringList *> archivos[] = {
            { "_CABECERA.txt", &textos.Cabecera },
            { "_VENTAS.txt", &textos.Ventas },
            { "_ALICUOTAS.txt", &textos.Alicuotas },
            { "_DETALLE.txt", &textos.Detalle },
        };
        for (const auto &[sufijo, lineas] : archivos)
            EXPECT_EQ(archivos::leer(carpeta + u'/' + base + QLatin1String(sufijo)),
                platform::encodeLines(*lineas))
                << sufijo;
    }
    // The detail of the stored line: 2.5 units at 100 plus 21 of VAT.
    const QStringList det
        = campos(textos.Detalle.value(0), { 2, 1, 8, 4, 8, 8, 12, 2, 15, 16, 16, 15 });
    // Five decimals without a point: 2.5 is written as 250000 after six zeros.
    EXPECT_EQ(det.value(6), QStringLiteral("000000250000"));
    EXPECT_EQ(textos.Alicuotas.size(), 1);
    // The code set by facturaAutorizada() has to travel from the table to the header line.
    EXPECT_TRUE(textos.Cabecera[0].contains(QStringLiteral("75123456789012")));
    QProcess texto;
    // Needs the pdftotext program on the machine; the "-" sends the text to standard output, where
    // it is read.
    texto.start(QStringLiteral("pdftotext"),
        { carpeta + u'/' + base + QStringLiteral(".pdf"), QStringLiteral("-") });
    // Also false when the program can't be started, so a missing tool fails the test instead of
    // giving an empty text.
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(esperados.Comp.NombreEmpresa)) << pdf.toStdString();
    QDir(carpeta).removeRecursively();
}

} // namespace
} // namespace pruebas
