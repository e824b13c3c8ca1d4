// The print of withholding certificates: ValorGen1..7 of each family and case, the printer of
// type 100, and the PDF folder per family and province with a hostile company name. With
// CORVANTA_PDF_DESTINO set, the PDFs are also copied there to be looked at.
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"

#include "foundation/kzwinregentidad.h"
#include "printing/descripcionformulario.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/variablesformulario.h"

#include <QFileInfo>

namespace impresion {
namespace {

using platform::ScopedHook;

QString var(const QString &nombre)
{
    return ValorVariable(nombre);
}

// Builds the name from the number, so gen(4) reads ValorGen4 as the latest print left it.
QString gen(int n)
{
    return var(QStringLiteral("ValorGen%1").arg(n));
}

// One layout serves all the certificate types. It has no box for ValorGen6, which the tests check
// through the variable store instead.
const char *const kLayout = R"(
pagina papel=9 ancho=794 alto=560 orientacion=vertical renglones=1 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=9 color=000000
figura top=10 left=10 alto=540 ancho=774 pluma=1 "Marco"
texto top=20 left=20 alto=20 tam=13 negrita "CERTIFICADO DE RETENCIÓN"
texto top=20 left=440 alto=18 tam=11 negrita "NroCompYNroPtoVta"
texto top=44 left=440 alto=16 "FechaEnLetras"
texto top=70 left=20 alto=16 negrita "NombreEmisor"
texto top=88 left=20 alto=16 "DireccionEmisor"
texto top=106 left=20 alto=16 "LocalidadEmisor"
texto top=140 left=20 alto=16 "Sujeto retenido:"
texto top=140 left=140 alto=16 negrita "NombreCliente"
texto top=158 left=140 alto=16 "DireccionCliente"
texto top=176 left=140 alto=16 "LocalidadCliente"
texto top=194 left=140 alto=16 "NroCUITCliente"
texto top=230 left=20 alto=16 "Impuesto:"
texto top=230 left=140 alto=16 "ValorGen1"
texto top=250 left=20 alto=16 "Régimen:"
texto top=250 left=140 alto=48 "ValorGen2"
texto top=300 left=20 alto=16 "Comprobante:"
texto top=300 left=140 alto=16 "ValorGen3"
texto top=320 left=20 alto=16 "Importe pagado:"
texto top=320 left=140 alto=16 "ValorGen4"
texto top=340 left=20 alto=16 "Retención:"
texto top=340 left=140 alto=16 negrita "ValorGen5"
texto top=360 left=140 alto=16 "ValorGen7"
)";

// Fixture for certificates. certificado() stores a payment and the certificate tied to it,
// imprimir() prints a stored voucher and fails on any message, and the hook from capturar()
// records the title, PDF path and printer of each print.
class Certificados : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        if (HasFatalFailure())
            return;
        // The second file is retib2 while forms.ini names "retib" for type 105. The test of that
        // type uses province 2, whose number is the suffix.
        for (const char *archivo : { "retgan.frm", "retib2.frm" })
            GuardarLayoutDescrito(puesto.archivo(archivo), kLayout);
        QString ini = "[Frm7]\r\n";
        // The keys come from GetNombreComprobante rather than from fixed text, so they follow the
        // names the program uses for these types.
        for (const int tipo : { 100, 115, 116 })
            ini += GetNombreComprobante(tipo) + "=retgan\r\n";
        ini += GetNombreComprobante(105) + "=retib\r\n";
        archivos::escribir(puesto.archivo("forms.ini"), ini.toLatin1());
        exec("UPDATE Empresas SET Direccion = 'Belgrano 55', Localidad = 'Rosario', Provincia = "
             "'Santa Fe', CodPostal = '2000', CUIT = '30-70000000-1' WHERE Id_Empresa = 77");
        for (const int tipo : { 100, 105, 115, 116 })
            SetPrnTipoCmpPrev(kPtoVta, tipo, false);
    }

    // A payment of 10,000 and its certificate of `tipo` for 246.91, with one other-tax row.
    TRComprobante certificado(quint8 tipo, const char *regimen, const QString &concepto = {},
        bool devolucion = false, int provincia = 0, const QString &empresa = "Ferretería Núñez")
    {
        // The payment goes in first because its id is needed for the link below. The order matters
        // for the result too: `ultimo` holds the voucher stored last, which must be the
        // certificate when this method returns.
        const qint32 pago = guardarComprobante(5, QStringLiteral("00000031"), empresa,
            [](TRComprobante &c) { c.Total = TImporte(10000); });
        // The amount, concept and province are set in the callback, which adjusts the voucher for
        // storing. A province of 0 leaves the certificate without one.
        const qint32 id
            = guardarComprobante(tipo, QStringLiteral("00000444"), empresa, [&](TRComprobante &c) {
                  c.Total = TImporte::DesdeTexto("246.91");
                  c.Concepto = concepto;
                  c.CodigoProvincia = quint8(provincia);
              });
        // Ties the certificate to its payment. The expected "$ 10.000,00" and the number
        // 0003-00000031 belong to the payment, not to the certificate.
        exec(QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, "
                            "Id_ComprobanteAfectado) VALUES (%1, %2)")
                 .arg(id)
                 .arg(pago));
        // %1 occurs twice, so the certificate's id fills both Id_Comprobante and
        // Id_CompCertificado. The figures agree with each other: 2 % of 12345.67 is 246.9134,
        // which rounds to 246.91.
        exec(QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, "
                            "Id_CompCertificado, Fecha, Concepto, CodigoRegimen, BaseImp, Porc, "
                            "Importe, EsDevolucion, Id_Provincia) VALUES (%1, %1, '2026-12-14', "
                            "'Aportes SUSS', '%2', 12345.67, 2, 246.91, %3, %4)")
                 .arg(id)
                 .arg(QLatin1String(regimen))
                 .arg(devolucion ? 1 : 0)
                 .arg(provincia));
        return ultimo;
    }

    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar()
    {
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this](const QString &t, const QString &f, const QString &p, bool prev, bool multi,
                bool fuentes, quint8, quint8 impresora) {
                salidas << t;
                pdfs << p;
                impresoras << impresora;
                // An empty path means a print to paper, which is recorded and reported as done.
                // With a path the real function runs, so the PDF exists for the test to look at.
                if (p.isEmpty())
                    return true;
                return ::ImprimirFormulario(t, f, p, prev, multi, fuentes, 0, impresora);
            } };
    }

    // Any message counts as a failure here, so this suits prints that should succeed or end
    // silently.
    void imprimir(const TRComprobante &c)
    {
        QString pdf;
        MsjGuion msj;
        ImprimirComprobanteGuardado(c, false, pdf);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    }

    QStringList salidas, pdfs;
    QList<int> impresoras;
};

// Runs each national certificate type through the same steps, with two extra cases of type 100: a
// salary payment and a return of a withholding.
TEST_F(Certificados, NationalValues)
{
    auto hook = capturar();
    const QString pago = GetNombreComprobante(5) + " 0003-00000031";
    // The table holds just what varies. The fifth and sixth values are the same in every case and
    // are written out in the loop, and a null `v3` stands for this payment text.
    const struct
    {
        quint8 tipo;
        const char *regimen, *concepto;
        bool devolucion;
        const char *v1, *v2, *v3, *v4, *v7, *nro;
    } casos[] = {
        { 100, "94", "", false, "Impuesto a las Ganancias", "Locaciones de obra y/o servicios",
            nullptr, "$ 10.000,00", "", "0000-0003-00000444" },
        { 116, "499", "", false, "Impuesto al Valor Agregado", "Comprobantes clase M", nullptr,
            "$ 10.000,00", "", "0000-0003-00000444" },
        { 115, "94", "", false, "Contribución SUSS", "Aportes SUSS", nullptr, "$ 10.000,00", "",
            "00000444" },
        // the salary words in any case: the fixed text, its own concept, no paid amount
        { 100, "94", "Pago recibo de SUELDO marzo", false, "Impuesto a las Ganancias",
            "Rentas del Trabajo Personal bajo Relación de Dependencia",
            "Pago recibo de SUELDO marzo", "", "", "0000-0003-00000444" },
        { 100, "78", "Devolución retención", true, "Impuesto a las Ganancias",
            "Enajenación de bienes muebles", "Devolución retención", "$ 10.000,00",
            "0000-0003-00000031", "0000-0003-00000444" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.tipo) << c.concepto);
        // Every pass stores a new payment and certificate with the same numbers, so the cases
        // don't depend on each other's rows.
        imprimir(certificado(c.tipo, c.regimen, QString::fromUtf8(c.concepto), c.devolucion));
        EXPECT_EQ(gen(1), QString::fromUtf8(c.v1));
        EXPECT_EQ(gen(2), QString::fromUtf8(c.v2));
        // Without a concept the third value names the payment; the salary and return cases show
        // the certificate's own concept instead.
        EXPECT_EQ(gen(3), c.v3 ? QString::fromUtf8(c.v3) : pago);
        EXPECT_EQ(gen(4), c.v4);
        EXPECT_EQ(gen(5), "$ 246,91");
        EXPECT_EQ(gen(6), "NO");
        // Stays "NO" in all five cases, the return included; the return is told apart by
        // ValorGen7, which then carries the payment's number.
        EXPECT_EQ(gen(7), c.v7);
        // Types 100 and 116 put "0000-" and the point of sale before the number, while 115 shows
        // the bare 00000444.
        EXPECT_EQ(var("NroCompYNroPtoVta"), c.nro);
    }
    // The checks from here on read what the last case left in the store; the issuer and the
    // company are the same for all cases.
    EXPECT_EQ(var("NombreEmisor"), "Casa Central");
    EXPECT_EQ(var("DireccionEmisor"), "Calle: Av. Corrientes 1234");
    EXPECT_EQ(
        var("LocalidadEmisor"), "Localidad: CABA - Provincia : Capital Federal - C.P : C1043");
    EXPECT_EQ(var("LocalidadCliente"), "Localidad: Rosario - Provincia : Santa Fe - C.P : 2000");
    EXPECT_EQ(var("NroCUITCliente"), "30-70000000-1");
}

TEST_F(Certificados, PrinterOfType100AndPdfFolders)
{
    // Types 100 and 116 get different printers so that the result tells which setting was used.
    // Both prints below report printer 0, the one of type 100.
    SetPrnTipoCmp(kPtoVta, 100, 0);
    SetPrnTipoCmp(kPtoVta, 116, 3); // not used
    // Turning on the PDF for these two types gives the hook a non-empty path, so it renders real
    // files.
    SetPrnTipoCmpPDF(kPtoVta, 116, true);
    SetPrnTipoCmpPDF(kPtoVta, 105, true);
    auto hook = capturar();
    // The slash and the colon disappear but the spaces around them stay, so "Núñez / Hnos: <SA>"
    // turns into "Núñez  Hnos <SA>" with two spaces. The angle brackets are kept.
    const QString hostil = QStringLiteral("Núñez / Hnos: <SA>");
    imprimir(certificado(116, "499", {}, false, 0, hostil));
    imprimir(certificado(105, "", {}, false, 2, hostil));
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_EQ(impresoras, QList<int>({ 0, 0 }));
    const QString base = carpetaPDF() + "/";
    // Type 116 shares the RetGanancias folder, while type 105 gets a folder named after its
    // province. The file name joins the voucher's name, its number, the date as day-month-year and
    // the company.
    EXPECT_EQ(pdfs[0],
        base + "RetGanancias/" + GetNombreComprobante(116)
            + " 0003-00000444_14-12-26_Núñez  Hnos <SA>.pdf");
    EXPECT_EQ(pdfs[1],
        base + "RetIBB_Buenos Aires/" + GetNombreComprobante(105)
            + " 0003-00000444_14-12-26_Núñez  Hnos <SA>.pdf");
    // Finding the files also shows that the folders were created, since the fixture doesn't make
    // them.
    for (const QString &p : pdfs)
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
    // the separator and the colon are removed
    // the gross-income values
    EXPECT_EQ(var("NroCompYNroPtoVta"), "00000444");
    // These values come from the second print, type 105, which numbers them differently: the
    // payment is in 1 and the withheld amount in 4, where the national certificates use 3 and 5.
    EXPECT_EQ(gen(1), GetNombreComprobante(5) + " 0003-00000031");
    EXPECT_EQ(gen(2), "$ 12.345,67");
    EXPECT_EQ(gen(3), "% 2,00");
    EXPECT_EQ(gen(4), "$ 246,91");
    EXPECT_EQ(var("DomicilioCompletoCliente"), "Rosario - Santa Fe (2000)");
    GuardarCopiaPdf(pdfs[0], "certificado_ganancias");
    GuardarCopiaPdf(pdfs[1], "certificado_iibb");
}

TEST_F(Certificados, WithoutRowsOrLayoutNothingPrints)
{
    auto hook = capturar();
    // Stored directly instead of through certificado(), so it has neither a linked payment nor an
    // other-tax row.
    const qint32 id = guardarComprobante(100, QStringLiteral("00000445"), "Núñez");
    (void)id;
    imprimir(ultimo); // no other-tax row: nothing and no word
    EXPECT_TRUE(salidas.isEmpty());
}

} // namespace
} // namespace impresion
