// The summary print: line amounts in local currency with VAT included, the voucher's discount,
// the "_Resumen" layout, the PDF path of the voucher print, and the refusals. The PDF is rendered
// with pdftoppm (kept under CORVANTA_PDF_DESTINO when set).
#include "tests/printing/resumen_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include "foundation/kzwinregentidad.h"
#include "printing/dtmodcomprobantesimpgral.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/resumencomprobante.h"

#include <QFileInfo>

namespace impresion {
namespace {

using platform::ScopedHook;

// Runs ImprimirResumenComprobante on invoices made by factura() and checks both the print request
// and the values left in the print variables. capturar() replaces the ImprimirFormulario service,
// so each request is recorded before the real function runs with preview off. The form must be
// resolved with AbrirFormularioComprobante before each summary, because the summary uses it up:
// printed, refused or cancelled, it must leave FormularioCargado, ArchivoFormulario and
// DtModComprobantesImpGral reset.
class Resumen : public FacturasTest
{
protected:
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar()
    {
        // The lambda writes into this fixture's lists, so the caller keeps the returned hook in a
        // local of the test body, which ends before the fixture does.
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this](const QString &t, const QString &f, const QString &p, bool prev, bool multi,
                bool fuentes, quint8 copias, quint8) {
                titulos << t;
                frms << f;
                pdfs << p;
                previas << prev;
                this->copias << copias;
                // previas and copias keep what was asked for, while the real call gets a fixed
                // false for the preview and zeros for the last two arguments.
                return ::ImprimirFormulario(t, f, p, false, multi, fuentes, 0, 0);
            } };
    }

    // A failed ASSERT leaves only this helper, not the calling test, so tests check the size of
    // titulos before they index the lists.
    void imprimir(const TRComprobante &c)
    {
        ASSERT_TRUE(AbrirFormularioComprobante(false, false, kPtoVta, 12, 0));
        ImprimirResumenComprobante(c, 0);
        EXPECT_FALSE(FormularioCargado);
        EXPECT_TRUE(ArchivoFormulario.isEmpty());
        EXPECT_FALSE(DtModComprobantesImpGral);
    }

    // Parallel lists: the same index in each belongs to the same print request.
    QStringList titulos, frms, pdfs;
    QList<bool> previas;
    QList<int> copias;
};

TEST_F(Resumen, ForeignCurrencyLinesWithVatAndDiscount)
{
    // the voucher's 5 % discount and an exchange rate of 2
    const TRComprobante f = factura("00000123", "Núñez/Hijos: SRL",
        "PorcDescuento, CotizacionDivisaComprobante, TotalFinal", "'5', 2, 1509.55");
    SetPrnTipoCmpPDF(kPtoVta, 12, true);
    SetPrnTipoCmpPrev(kPtoVta, 12, false);
    // This row is where the 2 expected in copias[0] comes from.
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Copias) VALUES (3, 12, 2)");
    auto hook = capturar();
    MsjGuion msj;
    imprimir(f);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();

    // the title keeps the name; the PDF's file name is cleaned of what file names may not hold
    const QString documento = "Resumen_Factura-A 0003-00000123_14-12-26_NúñezHijos SRL";
    // The hook appends to all five lists together, so this one size check also covers the [0]
    // reads below.
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_EQ(titulos[0], "Resumen_Factura-A 0003-00000123_14-12-26_Núñez/Hijos: SRL");
    EXPECT_EQ(QFileInfo(frms[0]).fileName(), "fact_Resumen.frm");
    EXPECT_EQ(pdfs[0], QDir::toNativeSeparators(carpetaPDF() + "/Factura-A/" + documento + ".pdf"));
    EXPECT_FALSE(previas[0]);
    EXPECT_EQ(copias[0], 2);

    // line 1: 900 less 5 % = 855, plus 189/900 of VAT = 1034.55, unit 103.455; times 2
    // line 2: 500 less 5 % = 475, no net base so no VAT, unit 118.75; times 2
    const struct
    {
        const char *variable;
        const char *r1, *r2;
    } casos[] = {
        { "ImpDescuentoRn", "10,00", "0,00" },
        { "PorcDescuentoRn", "10,00", "0,00" },
        { "ImporteUnitSinDescRn", "100,00", "125,00" },
        { "ImporteUnitRn", "206,91", "237,50" },
        { "ImporteUnitFinalRn", "206,91", "237,50" },
        { "PorcIVARn", "21,00", "0,00" },
        { "ImporteTotalRn", "2.069,10", "950,00" },
        { "ImporteTotalFinalRn", "2.069,10", "950,00" },
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ValorVariable(c.variable, 1), c.r1) << c.variable;
        EXPECT_EQ(ValorVariable(c.variable, 2), c.r2) << c.variable;
    }
    // The rows add up to this, 2.069,10 + 950,00, and so does the stored TotalFinal at the rate:
    // 1509.55 x 2 = 3019.10.
    EXPECT_EQ(ValorVariable("TotalComprobante"), "3.019,10");

    ASSERT_TRUE(QFileInfo::exists(pdfs[0]));
    GuardarCopiaPdf(pdfs[0], "resumen_factura");
    const QImage pagina = RenderizarPagina(pdfs[0], "resumen_factura");
    ASSERT_FALSE(pagina.isNull());
    // A blank page has no dark pixels, so the threshold only proves that something was drawn, not
    // what.
    EXPECT_GT(PixelesOscuros(pagina), 500);
}

TEST_F(Resumen, LocalCurrencyWithoutRateOrDiscount)
{
    const TRComprobante f = factura("00000124", "Ferretería Núñez", "TotalFinal", "1534.5");
    auto hook = capturar();
    MsjGuion msj;
    imprimir(f);
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_TRUE(pdfs[0].isEmpty()); // the type's PDF flag is off
    EXPECT_EQ(ValorVariable("ImporteTotalRn", 1), "1.089,00");
    EXPECT_EQ(ValorVariable("ImporteUnitRn", 1), "108,90");
    EXPECT_EQ(ValorVariable("ImporteTotalRn", 2), "500,00");
    // The rows add up to 1.589,00, so this total can only come from the voucher's TotalFinal, not
    // from summing the lines.
    EXPECT_EQ(ValorVariable("TotalComprobante"), "1.534,50");
}

TEST_F(Resumen, RefusalsEndWithTheResolutionReset)
{
    const TRComprobante conCalculo = factura("00000125");
    TRComprobante sinCalculo = conCalculo;
    // Saved without going through factura(), so this id has no copy of the calculation.
    sinCalculo.IdComprobante = guardarComprobante(12, "00000126", "Ferretería Núñez");
    TRComprobante certificado = conCalculo;
    certificado.TipoComprobante = 100; // printed, but without companion rows
    TRComprobante sinId = conCalculo;
    sinId.IdComprobante = 0;
    const struct
    {
        const char *caso;
        TRComprobante comp;
        bool resolver;
        // Null means that the summary must end without showing any message.
        const char *mensaje;
    } casos[] = {
        { "sin cálculo", sinCalculo, true,
            "Imposible imprimir comprobante, no se encuentra copia del cálculo." },
        { "sin formulario", conCalculo, false, "No determino el formulario previamente." },
        { "sin copia del cálculo", certificado, true, nullptr },
        { "sin id", sinId, true, nullptr },
    };
    auto hook = capturar();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        MsjGuion msj;
        // The case that skips this step relies on the previous one having reset the form; a
        // leftover form would hide its refusal.
        if (c.resolver) {
            ASSERT_TRUE(AbrirFormularioComprobante(false, false, kPtoVta, 12, 0));
        }
        ImprimirResumenComprobante(c.comp, 0);
        if (c.mensaje)
            EXPECT_EQ(msj.textos(), QStringList { c.mensaje });
        else
            EXPECT_TRUE(msj.pedidos().empty());
        EXPECT_FALSE(FormularioCargado);
        EXPECT_TRUE(ArchivoFormulario.isEmpty());
        EXPECT_FALSE(DtModComprobantesImpGral);
    }
    // Checked once after the loop: none of the four cases may have reached the print service.
    EXPECT_TRUE(titulos.isEmpty());
}

TEST_F(Resumen, CopiesQuestionCancelledPrintsNothing)
{
    const TRComprobante f = factura("00000127");
    exec("UPDATE Sucursales SET PreguntaCantidadCopias = TRUE");
    ASSERT_TRUE(PosicionarSucursal(1));
    auto hook = capturar();
    QString titulo;
    // Answers the copies question with a cancel and leaves the count untouched; imprimir() then
    // checks that a cancelled print resets the form too.
    ScopedHook<bool(const QString &, qint32 &)> pregunta(
        ServiciosImpresionComprobante().PreguntarCopias, [&](const QString &t, qint32 &) {
            titulo = t;
            return false;
        });
    imprimir(f);
    EXPECT_EQ(titulo, "Copias Factura-A");
    EXPECT_TRUE(titulos.isEmpty());
}

} // namespace
} // namespace impresion
