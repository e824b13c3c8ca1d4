// The print of an own cheque through the layout of type 96: its variables, title and printer.
// With CORVANTA_PDF_DESTINO set, the PDF is also copied there to be looked at.
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"

#include "foundation/kzwinreg.h"
#include "printing/descripcionformulario.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/variablesformulario.h"
#include "treasury/impresioncheque.h"

namespace impresion {
namespace {

// Reads row 1 and keeps whatever padding the variable adds, so callers trim where blanks don't
// matter. The lookup result is dereferenced directly: nombre has to be a registered variable.
QString var(const char *nombre)
{
    return VariableFormularioPorNombre(QString::fromLatin1(nombre))->Valor(1);
}

// The ten texto lines place the same ten variables that the hook in the test collects.
const char *const kCheque = R"(
pagina papel=9 ancho=794 alto=300 orientacion=horizontal renglones=1 descripcion=60 sinlimite=0
fuente nombre="Courier New" tam=10 color=000000
figura top=10 left=10 alto=280 ancho=700 pluma=1 "Cheque"
texto top=20 left=500 alto=18 "ChqNroInterno"
texto top=20 left=600 alto=18 negrita "ChqImporte"
texto top=60 left=300 alto=18 "ChqDiaEmision"
texto top=60 left=340 alto=18 "ChqMesLetrasEmision"
texto top=60 left=460 alto=18 "ChqAnoEmision"
texto top=90 left=300 alto=18 "ChqDiaPago"
texto top=90 left=340 alto=18 "ChqMesLetrasPago"
texto top=90 left=460 alto=18 "ChqAnoPago"
texto top=130 left=120 alto=18 "ChqPagueseA"
texto top=160 left=120 alto=18 "ChqImporteLetras"
)";

// Adds nothing to ImpresionTest; it only gives these tests a suite name of their own.
class ImpresionCheque : public ImpresionTest
{
};

TEST_F(ImpresionCheque, VariablesTitleAndPrinter)
{
    // Both files are needed before printing: the layout itself, and the forms.ini entry that ties
    // the name of type 96 to it, written without the .frm extension.
    GuardarLayoutDescrito(puesto.archivo("cheque.frm"), kCheque);
    archivos::escribir(puesto.archivo("forms.ini"),
        ("[Frm7]\r\n" + GetNombreComprobante(96) + "=cheque\r\n").toLatin1());
    // The two dates differ in day, month and year, so an issue date taken from FechaDeposito
    // instead of FechaEgreso would fail three checks at once.
    exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, Id_PtoVta, NroInterno, NroCheque, "
         "FechaEgreso, FechaDeposito, EntregadoA, Importe, Clase) VALUES (12, 5, 3, '000045', "
         "'88001234', "
         "'2026-12-14', '2027-01-05', 'Distribuidora del Litoral S.A.', 15250.75, 1)");
    KZWinReg->WRegSetPrinterIndex(1, 0);
    const QString pdf = puesto.dir.filePath("cheque.pdf");
    QStringList titulos;
    QMap<QString, QString> valores;
    // The lambda holds references to pdf, titulos and valores, so those are declared first and
    // outlive the hook.
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        hook(ServiciosImpresionComprobante().ImprimirFormulario,
            [&](const QString &t, const QString &frm, const QString &p, bool prev, bool multi,
                bool fuentes, quint8 copias, quint8 impresora) {
                titulos << t;
                EXPECT_TRUE(p.isEmpty());
                EXPECT_TRUE(prev);
                EXPECT_EQ(copias, 1);
                // The values are copied while the print call is in progress, so the checks further
                // down don't depend on what the variables hold after ImprimirCheque returns.
                for (const char *n : { "ChqNroInterno", "ChqDiaEmision", "ChqMesLetrasEmision",
                         "ChqAnoEmision", "ChqDiaPago", "ChqMesLetrasPago", "ChqAnoPago",
                         "ChqPagueseA", "ChqImporte", "ChqImporteLetras" })
                    valores[n] = var(n);
                // Runs the real printing, but swaps the empty path for the PDF and turns the
                // preview off, so that a file is produced without a window.
                return ::ImprimirFormulario(t, frm, pdf, false, multi, fuentes, 0, impresora);
            });
    MsjGuion msj;
    ImprimirCheque(12);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    // Comparing the whole list also proves that the form was printed exactly once.
    ASSERT_EQ(titulos, QStringList { "Cheque 000045" });
    EXPECT_EQ(valores["ChqDiaEmision"], "14");
    EXPECT_EQ(valores["ChqMesLetrasEmision"].trimmed(), "Diciembre");
    EXPECT_EQ(valores["ChqAnoEmision"], "2026");
    EXPECT_EQ(valores["ChqDiaPago"], " 5"); // padded with a blank
    EXPECT_EQ(valores["ChqMesLetrasPago"].trimmed(), "Enero");
    EXPECT_EQ(valores["ChqPagueseA"].trimmed(), "Distribuidora del Litoral S.A.");
    EXPECT_EQ(valores["ChqImporte"].trimmed(), "15.250,75");
    // Only the start is compared, which leaves the wording of the 75 cents open.
    EXPECT_TRUE(valores["ChqImporteLetras"].startsWith("QUINCE MIL DOSCIENTOS CINCUENTA"))
        << valores["ChqImporteLetras"].toStdString();
    EXPECT_FALSE(FormularioCargado);
    GuardarCopiaPdf(pdf, "cheque");

    // an unknown cheque or id 0 prints nothing and says nothing
    ImprimirCheque(999);
    ImprimirCheque(0);
    // The 1 is the title left by cheque 12, so neither call reached the hook.
    EXPECT_EQ(titulos.size(), 1);
    EXPECT_TRUE(msj.pedidos().empty());
}

} // namespace
} // namespace impresion
