// Letters and company label sheets: the address of a delivery place, the sheets titled by page
// with empty slots on the last, and a refused id list. With CORVANTA_PDF_DESTINO set, the PDFs
// are also copied there to be looked at.
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"

#include "printing/cartasetiquetas.h"
#include "printing/descripcionformulario.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/variablesformulario.h"

namespace impresion {
namespace {

using platform::ScopedHook;

QString var(const QString &nombre)
{
    return ValorVariable(nombre);
}

// The quoted strings mix variable names, such as "TotalComprobante", with fixed wording, such as
// "Atentamente,". The address appears both as single fields and as the composed
// DomicilioCompletoCliente, because a delivery place has to change both.
const char *const kCarta = R"(
pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=1 descripcion=60 sinlimite=0
fuente nombre="Times New Roman" tam=11 color=000000
texto top=40 left=60 alto=20 tam=14 negrita "NombreEmisor"
texto top=100 left=480 alto=18 "FechaEnLetras"
texto top=150 left=60 alto=18 "Señores"
texto top=170 left=60 alto=18 negrita "CodYNomCliente"
texto top=190 left=60 alto=18 "DireccionCliente"
texto top=210 left=60 alto=18 "DomicilioCompletoCliente"
texto top=230 left=60 alto=18 "TelefonoCliente"
texto top=280 left=60 alto=18 "Les recordamos que el comprobante por"
texto top=280 left=330 alto=18 "ConceptoComprobante"
texto top=300 left=60 alto=18 "vence el"
texto top=300 left=130 alto=18 "FechaVtoComprobante"
texto top=300 left=230 alto=18 "por un total de"
texto top=300 left=340 alto=18 negrita "TotalComprobante"
texto top=320 left=60 alto=18 "ImporteEnLetras1"
texto top=380 left=60 alto=18 "Atentamente,"
texto top=420 left=60 alto=18 "NombreVendedor"
)";

// Fixture for letters and labels. SetUp gives company 77 a full address and registers one letter
// and one label layout. Each test then writes the layout file it needs, installs the capturing
// hook, opens the form and prints. The three lists collect what each print call received.
class CartasEtiquetas : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        exec("UPDATE Empresas SET Direccion = 'Belgrano 55', Localidad = 'Rosario', Provincia = "
             "'Santa Fe', CodPostal = '2000', Telefono = '0341-4000000', CUIT = '30-70000000-1' "
             "WHERE Id_Empresa = 77");
        // The number in the key is the one the tests pass on opening: Car2 for
        // AbrirFormularioCarta(2), Eti1 for AbrirFormularioEtiqueta(1). The value is the layout's
        // file name without ".frm".
        archivos::escribir(puesto.archivo("forms.ini"),
            "[Cartas]\r\nCar2=carta\r\n[Etiquetas]\r\nEti1=etiquetas\r\n");
    }

    // Must run before the form is opened, and `archivo` has to match a name registered in
    // forms.ini.
    void layout(const QString &archivo, const QString &descripcion)
    {
        GuardarLayoutDescrito(puesto.archivo(archivo), descripcion);
    }

    // Captures each print with the label slots' values; with `pdf`, also prints it there.
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar(const QString &pdf = {})
    {
        // The callback captures `this` and stands in for the print service. The tests keep the
        // returned object in a local variable so that the hook stays in place while they print.
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this, pdf](const QString &t, const QString &f, const QString &, bool prev, bool multi,
                bool fuentes, quint8 copias, quint8 impresora) {
                titulos << t;
                copiasImpresas << copias;
                // The slot values are read during the call because every sheet reuses the names
                // EtiNombreCliente1 to 3. Read after the run, they would show the last sheet
                // alone.
                QStringList nombres;
                for (int i = 1; i <= 3; ++i)
                    nombres << var(QStringLiteral("EtiNombreCliente%1").arg(i));
                etiquetas << nombres;
                if (pdf.isEmpty())
                    return true;
                // The title was appended above, so numbering starts at 1: "carta.pdf" becomes
                // carta_1.pdf for the first print and carta_2.pdf for the second. Without the
                // number a later print would overwrite the earlier one.
                const QString archivo
                    = QString(pdf).replace(".pdf", QStringLiteral("_%1.pdf").arg(titulos.size()));
                // The global function is called directly, since going through the service again
                // would re-enter this callback. It gets the numbered path, no preview and 0
                // copies; the requested number of copies is already in copiasImpresas.
                return ::ImprimirFormulario(t, f, archivo, false, multi, fuentes, 0, impresora);
                (void)prev;
            } };
    }

    // Besides being checked, the length of this list numbers the PDF files, so clearing it
    // restarts the numbering at 1.
    QStringList titulos;
    QList<int> copiasImpresas;
    QList<QStringList> etiquetas;
};

// Prints the same voucher twice, first with an empty delivery place and then with a filled one, to
// show which values the place replaces and which stay with the company.
TEST_F(CartasEtiquetas, LetterTakesTheDeliveryPlaceAddress)
{
    layout("carta.frm", kCarta);
    const QString pdf = puesto.dir.filePath("carta.pdf");
    auto hook = capturar(pdf);
    TRComprobante comp;
    comp.IdEmpresa = 77;
    comp.Fecha = QDateAFecha(QDate(2026, 12, 14));
    comp.Vence = QDateAFecha(QDate(2027, 1, 13));
    comp.Total = TImporte::DesdeTexto("1234.56");
    comp.Concepto = QStringLiteral("Factura 0003-00000123");
    TRLugarEntrega lugar;
    MsjGuion msj;
    {
        SCOPED_TRACE("no delivery place: the company's address");
        ASSERT_TRUE(AbrirFormularioCarta(2));
        ImprimirCarta(comp, lugar, 2);
        EXPECT_EQ(var("DireccionCliente"), "Belgrano 55");
        EXPECT_EQ(var("DomicilioCompletoCliente"), "Rosario - Santa Fe (2000)");
        // Printing unloads the form and clears its file name, which is why the form is opened
        // again before the second letter.
        EXPECT_FALSE(FormularioCargado);
        EXPECT_TRUE(ArchivoFormulario.isEmpty());
    }
    // From here `lugar` carries an id as well as an address. All four address parts differ from
    // the company's except the province, so a value taken from the wrong source shows up.
    lugar.IdEmpLugEntrega = 4;
    lugar.Direccion = QStringLiteral("Ruta 9 km 290");
    lugar.Localidad = QStringLiteral("Pérez");
    lugar.Provincia = QStringLiteral("Santa Fe");
    lugar.CodPostal = QStringLiteral("2121");
    ASSERT_TRUE(AbrirFormularioCarta(2));
    ImprimirCarta(comp, lugar, 2);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    EXPECT_EQ(titulos, QStringList({ "VerNomCarta2", "VerNomCarta2" }));
    EXPECT_EQ(var("DireccionCliente"), "Ruta 9 km 290");
    EXPECT_EQ(var("LocalidadCliente"), "Pérez");
    // The place's postal code 2121 appears inside the composed lines, while CodPostalCliente on
    // its own keeps the company's 2000.
    EXPECT_EQ(var("DomicilioCompletoCliente"), "Pérez - Santa Fe (2121)");
    EXPECT_EQ(var("LocalidadProvinciaCliente"), "Pérez - Santa Fe (2121)");
    // every other value from the company
    EXPECT_EQ(var("CodPostalCliente"), "2000");
    EXPECT_EQ(var("TelefonoCliente"), "0341-4000000");
    EXPECT_EQ(var("CodYNomCliente"), "Ferretería Núñez (C77)");
    EXPECT_EQ(var("NroCUITCliente"), "30-70000000-1");
    EXPECT_EQ(var("TotalComprobante"), "1.234,56");
    EXPECT_TRUE(var("ImporteEnLetras1").startsWith("MIL DOSCIENTOS TREINTA Y CUATRO"));
    EXPECT_EQ(copiasImpresas, QList<int>({ 1, 1 }));
    // carta_2.pdf is the second print, the one with the delivery place's address.
    GuardarCopiaPdf(puesto.dir.filePath("carta_2.pdf"), "carta");
}

// Three slots to a sheet, each with its own numeric suffix. The number of slots decides the
// paging: seven companies fill two sheets and leave one name for the third.
const char *const kEtiquetas = R"(
pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=3 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=10 color=000000
figura top=20 left=20 alto=150 ancho=360 pluma=1 "E1"
texto top=30 left=30 alto=18 negrita "EtiNombreCliente1"
texto top=50 left=30 alto=18 "EtiDireccionCliente1"
texto top=70 left=30 alto=18 "EtiLocalidadProvinciaCliente1"
texto top=90 left=30 alto=18 "EtiCondIVACliente1"
figura top=190 left=20 alto=150 ancho=360 pluma=1 "E2"
texto top=200 left=30 alto=18 negrita "EtiNombreCliente2"
texto top=220 left=30 alto=18 "EtiDireccionCliente2"
texto top=240 left=30 alto=18 "EtiLocalidadProvinciaCliente2"
figura top=360 left=20 alto=150 ancho=360 pluma=1 "E3"
texto top=370 left=30 alto=18 negrita "EtiNombreCliente3"
texto top=390 left=30 alto=18 "EtiDireccionCliente3"
texto top=410 left=30 alto=18 "EtiLocalidadProvinciaCliente3"
)";

TEST_F(CartasEtiquetas, LabelSheetsTitledByPage)
{
    layout("etiquetas.frm", kEtiquetas);
    // Id 77 is put first in the list although its name, "Ferretería Núñez", sorts after every
    // "Cliente". Its place on the last sheet therefore shows that the list's order is not used.
    QStringList ids { "77" };
    for (int i = 1; i <= 6; ++i) {
        exec(QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, "
                            "Direccion, Localidad, Provincia, CodPostal, CodCondIVA) VALUES "
                            "(%1, 5, 'E%1', 'Cliente %1', 'Calle %1', 'Rosario', 'Santa Fe', "
                            "'2000', 2)")
                 .arg(100 + i));
        ids << QString::number(100 + i);
    }
    const QString pdf = puesto.dir.filePath("etiquetas.pdf");
    auto hook = capturar(pdf);
    // Collects the messages raised during the print; the expectation below needs it to stay empty.
    MsjGuion msj;
    ASSERT_TRUE(AbrirFormularioEtiqueta(1));
    ImprimirEtiquetasEmpresas("EtiClientes", ids.join(','));
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    EXPECT_EQ(titulos, QStringList({ "EtiClientes_Pag1", "EtiClientes_Pag2", "EtiClientes_Pag3" }));
    // ordered by name; the last sheet keeps its slots 2 and 3 empty
    ASSERT_EQ(etiquetas.size(), 3);
    EXPECT_EQ(etiquetas[0], QStringList({ "Cliente 101", "Cliente 102", "Cliente 103" }));
    EXPECT_EQ(etiquetas[1], QStringList({ "Cliente 104", "Cliente 105", "Cliente 106" }));
    // The empty strings also show that slots 2 and 3 were blanked, since the previous sheet had
    // left "Cliente 105" and "Cliente 106" in those variables.
    EXPECT_EQ(etiquetas[2], QStringList({ "Ferretería Núñez", "", "" }));
    EXPECT_FALSE(FormularioCargado);
    GuardarCopiaPdf(puesto.dir.filePath("etiquetas_1.pdf"), "etiquetas_empresas");

    // a list that is not only ids and commas is refused; an empty one prints nothing
    titulos.clear();
    // Even "77, 101" is refused, because of its space. The empty string differs from the others in
    // raising no message.
    for (const char *lista : { "77) OR (1=1", "77;DROP TABLE Empresas", "77, 101", "" }) {
        SCOPED_TRACE(lista);
        MsjGuion refusal;
        ASSERT_TRUE(AbrirFormularioEtiqueta(1));
        ImprimirEtiquetasEmpresas("EtiClientes", lista);
        // `*lista` is the first character, which is zero for the empty string: one message is
        // expected for each malformed list and none for the empty one.
        EXPECT_EQ(refusal.pedidos().size(), *lista ? 1u : 0u);
    }
    // The hook is still installed, so an empty list means that none of the four calls reached the
    // print service.
    EXPECT_TRUE(titulos.isEmpty());
}

} // namespace
} // namespace impresion
