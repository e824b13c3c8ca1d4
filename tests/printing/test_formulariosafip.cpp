// Tax-agency documents: form 799 of a period's withholdings, the proof of a checked CAE and the
// transport code with its delivery notes, each through a layout of the default folder named in
// forms.ini, previewed into a PDF and rendered with pdftoppm. With CORVANTA_PDF_DESTINO set, the
// PDFs and pages are also copied there to be looked at.
#include "tests/printing/impresion_prueba.h"
#include "tests/printing/layoutsafip_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include "foundation/kzwinreg.h"
#include "printing/formulariosafip.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/serviciosformulariosafip.h"

namespace impresion {
namespace {

using platform::ScopedHook;

// Prints tax-agency documents through the real layout resolution and renderer, then checks the
// values left in the form variables. SetUp writes the described layouts and the forms.ini that
// names them. A test opens the form first, which resolves its layout, and prints it next; the hook
// from capturar records the arguments and passes them on, so that each preview becomes a PDF. The
// variables keep their values after the print, which lets ValorVariable read them row by row.
// TransporteCOT adds stored transport codes and delivery notes to the same fixture.
const char *const kForm799 = R"(
texto top=20 left=440 alto=20 tam=13 negrita "F. 799 - Retenciones"
texto top=44 left=440 alto=16 "Periodo"
texto top=62 left=440 alto=16 "FechaComprobante"
texto top=120 left=20 alto=18 "RValorGenA1"
texto top=120 left=80 alto=18 "RValorGenA2"
texto top=120 left=130 alto=18 "RValorGenA3"
texto top=120 left=180 alto=18 "RValorGenA4"
texto top=120 left=520 alto=18 "RValorGenA5"
)";

// CodigoTransporte has no field in this part of the layout, so the test checks it through the
// variable and not through the page.
const char *const kCOT = R"(
texto top=20 left=440 alto=20 tam=13 negrita "COT"
texto top=44 left=440 alto=16 "NroComprobante"
texto top=62 left=440 alto=16 "CAIE"
texto top=80 left=20 alto=16 "NombreTransporte"
texto top=98 left=20 alto=16 "NroCUITTransporte"
texto top=98 left=300 alto=16 "FechaComprobante"
texto top=98 left=420 alto=16 "HoraComprobante"
texto top=140 left=20 alto=18 "RValorGenA1"
texto top=140 left=100 alto=18 "RValorGenA2"
texto top=140 left=300 alto=18 "RValorGenA3"
)";

// One call to the renderer as the printing code made it. The printer is the one asked for, before
// capturar replaces it, and the font flag is not kept.
struct Salida
{
    QString titulo, archivo, pdf;
    bool previsualizar, multi;
    quint8 copias, impresora;
};

class FormulariosAFIP : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so without this check
        // the layouts would be written over a half-prepared fixture.
        if (HasFatalFailure())
            return;
        GuardarLayoutDescrito(puesto.archivo("f799.frm"), QString(kCabeceraAFIP) + kForm799);
        GuardarLayoutDescrito(
            puesto.archivo("chkcae.frm"), QString(kCabeceraAFIP) + kConstanciaCAE);
        GuardarLayoutDescrito(puesto.archivo("cot.frm"), QString(kCabeceraAFIP) + kCOT);
        // The entries give no extension and use mixed case, while the files are written in lower
        // case: F799 has to find f799.frm.
        archivos::escribir(puesto.archivo("forms.ini"),
            "[AFIPForms]\r\nAFIPForm799s=F799\r\nAFIPCHKCAE=ChkCae\r\nARBACOTForm=Cot\r\n");
        // Slot 1 is given printer 2, the number esperarSalidaUnica expects later.
        KZWinReg->WRegSetPrinterIndex(1, 2);
    }

    // What reaches the renderer; the real renderer then previews it (into a PDF).
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar()
    {
        // The lambda writes to this fixture's salidas, so a test keeps the returned hook in a
        // local that ends before the fixture does.
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this](const QString &t, const QString &f, const QString &p, bool prev, bool multi,
                bool fuentes, quint8 copias, quint8 impresora) {
                salidas.push_back({ t, f, p, prev, multi, copias, impresora });
                // The global function is called directly, because going through the hooked service
                // would enter this lambda again. It receives printer 0 whatever was asked for; the
                // recorded entry keeps the real request.
                return ::ImprimirFormulario(t, f, p, prev, multi, fuentes, copias, 0);
            } };
    }

    // The one preview's page: rendered, inked, kept under `nombre`.
    void mirarPagina(const VistaAPdf &vista, const char *nombre)
    {
        // Stops here when no preview was made, since first() needs an element.
        ASSERT_EQ(vista.archivos.size(), 1);
        GuardarCopiaPdf(vista.archivos.first(), QString::fromLatin1(nombre));
        const QImage pagina = RenderizarPagina(vista.archivos.first(), QString::fromLatin1(nombre));
        ASSERT_FALSE(pagina.isNull());
        // An empty white page would also load as a valid image, so a minimum of dark pixels shows
        // that something was drawn.
        EXPECT_GT(PixelesOscuros(pagina), 500);
    }

    void esperarSalidaUnica(const QString &titulo, const char *archivo)
    {
        // Exactly one entry is accepted, so a test that prints several times must clear salidas
        // between prints.
        ASSERT_EQ(salidas.size(), 1u);
        const Salida &s = salidas.front();
        EXPECT_EQ(s.titulo, titulo);
        EXPECT_TRUE(s.archivo.endsWith(QLatin1String(archivo), Qt::CaseInsensitive))
            << s.archivo.toStdString();
        EXPECT_TRUE(s.pdf.isEmpty());
        EXPECT_TRUE(s.previsualizar);
        EXPECT_FALSE(s.multi);
        // These forms are asked for as a preview with no printed copies.
        EXPECT_EQ(s.copias, 0);
        EXPECT_EQ(s.impresora, 2); // printer slot 1
    }

    std::vector<Salida> salidas;
};

TEST_F(FormulariosAFIP, Form799RowsKeepTheCallersNumbering)
{
    // The list counts from 0 and the printed rows from 1, so renglones[1] appears in row 2.
    // Entries 0 and 2 stay at their defaults and must leave rows 1 and 3 empty instead of moving
    // the others up.
    TRenglonesForm799 renglones(MaxRenglonesForm799);
    renglones[1] = { "767", "Impuesto al Valor Agregado", TImporte::DesdeTexto("1234567.5") };
    renglones[3] = { "217", "Impuesto a las Ganancias", TImporte::DesdeTexto("0.05") };
    renglones[4] = { "217", "Impuesto a las Ganancias", TImporte() }; // zero: printed empty
    VistaAPdf vista(puesto.dir.filePath("vista"));
    auto c = capturar();
    MsjGuion msj;
    ASSERT_TRUE(AbrirFormularioAFIP(FormularioAFIP799));
    // Starts with text so that the empty value after the call proves that the call cleared it.
    QString pdf = "x";
    ImprimirFormularioAFIP(FormularioAFIP799, "11/2026", renglones,
        QDateAFecha(QDate(2026, 12, 10)), TRComprobante(), pdf);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    EXPECT_TRUE(pdf.isEmpty());
    esperarSalidaUnica("AFIPForm799s Periodo 11/2026", "f799.frm");

    const QStringList vacio { "", "", "", "", "" };
    const struct
    {
        int renglon;
        QStringList valores;
    } casos[] = {
        { 1, vacio },
        { 2, { "767", "027", "027", "Impuesto al Valor Agregado", "1.234.567,50" } },
        { 3, vacio },
        { 4, { "217", "027", "027", "Impuesto a las Ganancias", "0,05" } },
        { 5, vacio },
    };
    // Compares five columns in each of five rows. Row 5 comes from renglones[4], which has a code
    // and a name but a zero amount, and all its columns must be empty.
    for (const auto &caso : casos)
        for (int a = 1; a <= 5; ++a)
            EXPECT_EQ(ValorVariable(QStringLiteral("RValorGenA%1").arg(a), caso.renglon),
                caso.valores.at(a - 1))
                << "renglón " << caso.renglon << " A" << a;
    EXPECT_EQ(ValorVariable("Periodo"), "11/2026");
    EXPECT_EQ(ValorVariable("FechaComprobante"), "10/12/2026");
    EXPECT_EQ(ValorVariable("NombreEmisor"), "Brindlecast S.R.L.");
    // the resolution is left as it was for the caller
    EXPECT_TRUE(FormularioCargado);
    mirarPagina(vista, "afip_form799");
}

TEST_F(FormulariosAFIP, AmountMask)
{
    // The third decimal is rounded: 999.994 goes down to 999,99, while 999.995 goes up and gains a
    // thousands separator, 1.000,00. The sign stays in front of the grouped digits.
    const struct
    {
        const char *importe, *texto;
    } casos[] = { { "0", "0,00" }, { "999.994", "999,99" }, { "999.995", "1.000,00" },
        { "-1234567.891", "-1.234.567,89" }, { "100000", "100.000,00" } };
    for (const auto &c : casos)
        EXPECT_EQ(FormatearImporteMiles(TImporte::DesdeTexto(c.importe)), c.texto) << c.importe;
}

// The VAT-book screen prints the proof through the hooks of the voucher layer.
TEST_F(FormulariosAFIP, CaeProofThroughTheVoucherHooks)
{
    TRComprobante comp;
    comp.NombreEmpresa = "Ferretería Núñez";
    comp.NroCUIT = "20-12345678-6";
    comp.TipoComprobante = 12; // AFIP type 1
    // The point of sale and the number are given without leading zeros; the printed form pads them
    // to four and eight digits, so 3 and 123 become 0003-00000123.
    comp.NroPtoVta = "3";
    comp.NroComprobante = "123";
    comp.Fecha = QDateAFecha(QDate(2026, 12, 14));
    comp.Total = TImporte::DesdeTexto("2345.678");
    comp.CAIE = "76123456789012";
    VistaAPdf vista(puesto.dir.filePath("vista"));
    auto c = capturar();
    MsjGuion msj;
    TServiciosFormulariosAFIP &afip = ServiciosFormulariosAFIP();
    ASSERT_TRUE(afip.AbrirFormularioAFIP(FormularioAFIPConstatacionCAE));
    QString pdf;
    // The rows, the period and the date are passed empty, because this document takes its data
    // from the voucher.
    afip.ImprimirFormularioAFIP(FormularioAFIPConstatacionCAE, {}, {}, 0, comp, pdf);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    esperarSalidaUnica(QString(), "chkcae.frm");
    EXPECT_EQ(ValorVariable("NombreCliente"), "Ferretería Núñez");
    EXPECT_EQ(ValorVariable("NroCUITCliente"), "20-12345678-6");
    // the catalogue keeps 7 characters of this variable
    EXPECT_EQ(ValorVariable("TipoComprobante"),
        (QStringLiteral("01 ") + GetNombreComprobante(12)).left(7));
    EXPECT_EQ(ValorVariable("NroCompYNroPtoVta"), "0003-00000123");
    EXPECT_EQ(ValorVariable("FechaComprobante"), "14/12/2026");
    // The third decimal of 2345.678 is dropped here, unlike the rounding that AmountMask expects.
    EXPECT_EQ(ValorVariable("TotalComprobante"), "2.345,67");
    EXPECT_EQ(ValorVariable("CAIE"), "76123456789012");
    mirarPagina(vista, "afip_constancia_cae");
}

TEST_F(FormulariosAFIP, OtherCodesAndUnknownTransportCodesPrintNothing)
{
    auto c = capturar();
    MsjGuion msj;
    QString pdf = "x";
    // A code without a document prints nothing and gives no message, but the path is still
    // cleared.
    ImprimirFormularioAFIP(900, {}, {}, 0, TRComprobante(), pdf);
    EXPECT_TRUE(pdf.isEmpty());
    pdf = "x";
    ImprimirCOT(0, pdf);
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_TRUE(salidas.empty());
    EXPECT_TRUE(msj.pedidos().empty());
    // a code that is not stored
    ImprimirCOT(999, pdf);
    // An id of 0 is ignored silently, while an id that is not found is reported with its number.
    EXPECT_EQ(msj.textos(), QStringList { "No se encuentra el COT 999." });
    EXPECT_TRUE(salidas.empty());
}

// Keeps the ids of the delivery notes it stored, so that a test can build the expected rows from
// the same vouchers.
class TransporteCOT : public FormulariosAFIP
{
protected:
    // A transport code of carrier `transporte` with three delivery notes, the second annulled.
    qint64 cot(qint64 transporte)
    {
        QList<qint32> remitos;
        for (const char *nro : { "00000101", "00000102", "00000103" })
            remitos << guardarComprobante(25, nro, "Ferretería Núñez");
        // These values come back in the variables: 42 in the title and NroComprobante, the code in
        // CAIE, and the departure date and time in FechaComprobante and HoraComprobante. The plate
        // is joined to the carrier's name.
        exec(QStringLiteral("INSERT INTO COTS (Id_Entidad, NroIntCOT, FechaAlta, "
                            "Id_EmpTransporte, FechaSalida, HoraSalida, Patente, CodigoCOT, "
                            "Estado) VALUES (5, 42, '2026-12-14', %1, '2026-12-15', '07:30:00', "
                            "'AB123CD', '123456789012345', 33)")
                 .arg(transporte));
        // The test stores a second transport code with the same number 42, so the row is found by
        // the highest id and not by its number.
        const qint64 id = valor("SELECT MAX(Id_COT) FROM COTS").toLongLong();
        int i = 0;
        // The counter goes up after each statement is built, giving the street numbers 100, 101
        // and 102. The second note gets state 22 and the others 20, which is what leaves it out of
        // the print.
        for (const qint32 remito : remitos)
            exec(QStringLiteral("INSERT INTO COTSComprobantes (Id_COT, Id_Comp, DireccionDestino, "
                                "DireccionNroDestino, LocalidadDestino, ProvinciaDestino, "
                                "Estado) VALUES (%1, %2, 'San Martín', %3, 'Rosario', "
                                "'Santa Fe', %4)")
                     .arg(id)
                     .arg(remito)
                     .arg(100 + i)
                     .arg(i == 1 ? 22 : 20)),
                ++i;
        notas = remitos;
        return id;
    }

    QList<qint32> notas;
};

TEST_F(TransporteCOT, CarrierTextAndAnnulledNotesLeftOut)
{
    // This is an update, so company 77 must already be stored by the base fixture.
    exec("UPDATE Empresas SET CUIT = '30-70000000-1' WHERE Id_Empresa = 77");
    // Carrier 0 stands for own transport: a fixed text with the plate, and neither code nor CUIT.
    // Carrier 77 brings its company's name, code and CUIT.
    const struct
    {
        qint64 transporte;
        const char *nombre, *codigo, *cuit;
    } casos[] = {
        { 0, "TRANSPORTE PROPIO - Patente : AB123CD", "", "" },
        { 77, "Ferretería Núñez - Patente : AB123CD", "C77", "30-70000000-1" },
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.transporte);
        // The previous carrier's print would otherwise count as a second output.
        salidas.clear();
        const qint64 id = cot(caso.transporte);
        // A folder for each carrier keeps the two previews apart.
        VistaAPdf vista(puesto.dir.filePath(QStringLiteral("vista%1").arg(caso.transporte)));
        auto c = capturar();
        MsjGuion msj;
        ASSERT_TRUE(AbrirFormularioAFIP(FormularioARBACOT));
        QString pdf;
        ImprimirCOT(id, pdf);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
        esperarSalidaUnica("COT Nro 42", "cot.frm");
        EXPECT_EQ(ValorVariable("NombreTransporte"), caso.nombre);
        EXPECT_EQ(ValorVariable("CodigoTransporte"), caso.codigo);
        EXPECT_EQ(ValorVariable("NroCUITTransporte"), caso.cuit);
        EXPECT_EQ(ValorVariable("NroComprobante"), "42");
        EXPECT_EQ(ValorVariable("CAIE"), "123456789012345");
        EXPECT_EQ(ValorVariable("FechaComprobante"), "15/12/2026");
        // Only hours and minutes are compared, so the test does not depend on how seconds are
        // shown.
        EXPECT_EQ(ValorVariable("HoraComprobante").left(5), "07:30");
        // notes 1 and 3, in the table's order; the annulled one is not listed
        const QStringList esperados[] = {
            { "14-12-26", GetNombreAbrevYNroComprobante(notas[0]),
                "San Martín 100 - Rosario - Santa Fe" },
            { "14-12-26", GetNombreAbrevYNroComprobante(notas[2]),
                "San Martín 102 - Rosario - Santa Fe" },
            { "", "", "" },
        };
        // The third note moves up into row 2, still with its own address number 102, and row 3
        // must be empty even though three notes were stored.
        for (int r = 1; r <= 3; ++r)
            for (int a = 1; a <= 3; ++a)
                EXPECT_EQ(ValorVariable(QStringLiteral("RValorGenA%1").arg(a), r),
                    esperados[r - 1].at(a - 1))
                    << "renglón " << r << " A" << a;
        // The expected texts come from a helper, so this fixes one of them to a literal number and
        // shows that the right note was used.
        EXPECT_TRUE(esperados[1].at(1).endsWith("0003-00000103"));
        mirarPagina(vista, caso.transporte == 0 ? "cot_propio" : "cot_transportista");
    }
}

} // namespace
} // namespace impresion
