// The production order print: the articles marked, their inputs indented by level, the rows
// numbered without gaps, the bar-code text of the id. With CORVANTA_PDF_DESTINO set, the PDF is
// also copied there to be looked at.
#include "tests/printing/impresion_prueba.h"

#include "foundation/kzwinreg.h"
#include "printing/codigobarras.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/ordenproduccion.h"

namespace impresion {
namespace {

// SetUp turns this text into the form that gets printed. RValorGenA1 to RValorGenA3 are row
// variables, which the test reads with a row number.
const char *const kLayout = R"(
pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=20 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=9 color=000000
texto top=20 left=20 alto=20 tam=14 negrita "NombreEmisor"
texto top=20 left=440 alto=20 tam=12 negrita "NombreYNroCompleto"
texto top=44 left=440 alto=16 "FechaComprobante"
texto top=70 left=20 alto=16 "ConceptoComprobante"
texto top=70 left=440 alto=16 "ValorGen1"
texto top=88 left=20 alto=16 "CodigoNombreVendedor"
texto top=88 left=440 alto=16 "FechaMaxEntrega"
texto top=106 left=20 alto=16 "NotaComprobante1"
texto top=124 left=20 alto=16 "NotaComprobante2"
texto top=160 left=20 alto=16 negrita "A producir"
texto top=180 left=20 alto=16 "RValorGenA1"
texto top=180 left=400 alto=16 "RValorGenA2"
texto top=180 left=560 alto=16 "RValorGenA3"
codbarras top=1000 left=40 alto=45 ancho=300 "CodBarrasIdComp"
)";

class OrdenProduccion : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // A fatal failure in the base SetUp leaves that function only, so without this check the
        // steps below would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        GuardarLayoutDescrito(puesto.archivo("produccion.frm"), kLayout);
        // The ini entry ties the name of voucher type 43 to the form produccion, so its value has
        // to match the .frm file name written just above.
        archivos::escribir(puesto.archivo("forms.ini"),
            ("[Frm7]\r\n" + GetNombreComprobante(43) + "=produccion\r\n").toLatin1());
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion) VALUES "
             "(1, 5, 'MESA', 'Mesa de roble 1,60 m'), (2, 5, 'TAPA', 'Tapa de roble'), "
             "(3, 5, 'TABLA', 'Tabla de roble 2\"'), (4, 5, 'PATA', 'Pata torneada'), "
             "(5, 5, 'SILLA', 'Silla de roble'), (6, 5, 'BARNIZ', 'Barniz marino')");
    }

    // A production order (its voucher number given) making a table (a top of boards, legs) and
    // a chair (varnish), with one deleted input.
    qint32 orden(const QString &numero, int finalidad)
    {
        const qint32 id = guardarComprobante(43, numero, QStringLiteral("Producción"));
        // The voucher's id serves as the production id as well. The server reads the backslash and
        // n as a line break, so Observacion holds two lines and the second comes out as
        // NotaComprobante2.
        exec(QStringLiteral("INSERT INTO Produccion (Id_Produccion, Id_Comprobante, Descripcion, "
                            "TipoFinalidad, Id_EmpResponsable, FechaMaxEntrega, Observacion) "
                            "VALUES (%1, %1, 'Juego de comedor', %2, 77, '2027-01-20', "
                            "'Lustre mate\\nEntregar armado')")
                 .arg(id)
                 .arg(finalidad));
        // Article 6 has Estado 22 and is missing from the rows expected in print, while articles 1
        // and 5 have Estado 5 and appear.
        exec(QStringLiteral("INSERT INTO ProduccionArticulos (Id_Produccion, Id_Articulo, Orden, "
                            "Cantidad, Id_Unidad, Estado) VALUES (%1, 1, 1, 2, 7, 5), "
                            "(%1, 5, 2, 6, 7, 5), (%1, 6, 3, 1, 7, 22)")
                 .arg(id));
        // Nivel gives the number of dashes before an input: the boards at level 2 print as "--
        // TABLA" under the top at level 1. The table's varnish, quantity 9, has Estado 22 and must
        // not show; the chair's, 0.5, must.
        exec(QStringLiteral("INSERT INTO ProduccionArticulosInsumos (Id_Produccion, Id_Articulo, "
                            "Id_ArtInsumo, Nivel, Cantidad, Orden, Estado) VALUES "
                            "(%1, 1, 2, 1, 2, '1', 20), (%1, 1, 3, 2, 8, '2', 20), "
                            "(%1, 1, 4, 1, 8, '3', 20), (%1, 1, 6, 1, 9, '4', 22), "
                            "(%1, 5, 6, 1, 0.5, '1', 20)")
                 .arg(id));
        return id;
    }
};

TEST_F(OrdenProduccion, ArticlesAndInputsByLevel)
{
    const qint32 id = orden("123", 2);
    KZWinReg->WRegSetPrinterIndex(1, 0);
    const QString pdf = puesto.dir.filePath("produccion.pdf");
    QStringList titulos;
    QStringList filas;
    // The hook stands in for the form printing step. It notes the title and the row variables
    // during the print, then calls the real function so that a PDF is written.
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        hook(ServiciosImpresionComprobante().ImprimirFormulario,
            [&](const QString &t, const QString &frm, const QString &, bool prev, bool multi,
                bool fuentes, quint8 copias, quint8 impresora) {
                titulos << t;
                EXPECT_TRUE(prev);
                EXPECT_EQ(copias, 1);
                // Eight rows are read although the order fills six, so the unfilled ones have to
                // give "|", and a gap or a leftover row would show.
                for (int k = 1; k <= 8; ++k)
                    filas << ValorVariable("RValorGenA1", k) + "|"
                            + ValorVariable("RValorGenA3", k);
                // The global function is called by its qualified name; going through the service
                // would enter this lambda again. Preview is passed as false and the third argument
                // becomes the test's own PDF path.
                return ::ImprimirFormulario(t, frm, pdf, false, multi, fuentes, 0, impresora);
            });
    MsjGuion msj;
    ImprimirOrdenProduccion(id);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    ASSERT_EQ(titulos, QStringList { GetNombreComprobante(43) + " 0003-00000123_14-12-26" });
    // Quantities are those stored, not multiplied by the article's: the boards of a table ordered
    // twice print 8,00 and not 16,00. PATA is followed at once by SILLA because the deleted
    // varnish takes no row.
    EXPECT_EQ(filas,
        QStringList({ "* MESA - Mesa de roble 1,60 m|2,00", "- TAPA - Tapa de roble|2,00",
            "-- TABLA - Tabla de roble 2\"|8,00", "- PATA - Pata torneada|8,00",
            "* SILLA - Silla de roble|6,00", "- BARNIZ - Barniz marino|0,50", "|", "|" }));
    EXPECT_EQ(ValorVariable("NroComprobante"), "00000123");
    // TipoFinalidad 2 prints as Pedido; the next test passes 0 and expects an empty text.
    EXPECT_EQ(ValorVariable("ValorGen1"), "Pedido");
    EXPECT_EQ(ValorVariable("ConceptoComprobante"), "Juego de comedor");
    EXPECT_EQ(ValorVariable("NotaComprobante2"), "Entregar armado");
    EXPECT_EQ(ValorVariable("CodigoVendedor"), "77");
    EXPECT_EQ(ValorVariable("CodigoNombreVendedor"), "C77 Ferretería Núñez");
    EXPECT_FALSE(FormularioCargado);
    GuardarCopiaPdf(pdf, "orden_produccion");
}

TEST_F(OrdenProduccion, NumbersPurposeAndBarCode)
{
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        hook(ServiciosImpresionComprobante().ImprimirFormulario,
            [](const QString &, const QString &, const QString &, bool, bool, bool, quint8,
                quint8) { return true; });
    const qint32 id = orden("123456789", 0);
    ImprimirOrdenProduccion(id);
    EXPECT_EQ(ValorVariable("NroComprobante"), "123456789"); // longer than 8: as stored
    EXPECT_TRUE(ValorVariable("ValorGen1").isEmpty());
    // The id is padded to ten digits, so id 42 would be encoded from 0000000042. Interleaved 2 of
    // 5 codes digits in pairs and needs an even count.
    EXPECT_EQ(ValorVariable("CodBarrasIdComp"),
        CodificarI2de5(RellenarIzquierda(QString::number(id), 10, QLatin1Char('0')), false));

    // without a production row nothing prints and nothing is said
    MsjGuion msj;
    int impresiones = 0;
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        contar(ServiciosImpresionComprobante().ImprimirFormulario,
            [&](const QString &, const QString &, const QString &, bool, bool, bool, quint8,
                quint8) { return ++impresiones > 0; });
    // guardarComprobante is called directly, not through orden(), so voucher 124 has no row in
    // Produccion.
    ImprimirOrdenProduccion(guardarComprobante(43, "124", QStringLiteral("Producción")));
    EXPECT_EQ(impresiones, 0);
    EXPECT_TRUE(msj.pedidos().empty());
}

} // namespace
} // namespace impresion
