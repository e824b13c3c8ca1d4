// The stock movement print (the movement's header, the lines of the voucher it moves) and the
// box labels of a transport guide: what reaches the renderer and the variables at that moment.
// With CORVANTA_PDF_DESTINO set, the PDFs are also copied there to be looked at.
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"

#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "printing/descripcionformulario.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/variablesformulario.h"

#include <QFile>

namespace impresion {
namespace {

using platform::ScopedHook;

// One call to the renderer, as the hook saw it. Copies and printer start at -1 so that an unset
// record cannot be taken for a real 0, a value the tests expect.
struct Salida
{
    QString titulo, frm, pdf;
    bool previsualizar = false;
    int copias = -1, impresora = -1;
    QMap<QString, QString> valores; // "Nombre" or "NombreRn#r" at the moment of the print
};

QString variable(const char *nombre, int slot = 1)
{
    return ValorVariable(QString::fromLatin1(nombre), slot);
}

// Fixture for both prints. A test writes a layout and forms.ini, stores the vouchers, installs the
// hook and prints; each call to the renderer then adds one entry to salidas, which the test
// examines. The hook must be in place before the print and be kept in a local variable until it
// ends.
class MovimientoStock : public ImpresionTest
{
protected:
    // Captures what reaches the renderer; with `pdf`, also prints to that file for real.
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar(const QString &pdf = {})
    {
        // The lambda keeps its own copy of pdf, because it runs after this method has returned and
        // the argument may have been a temporary. It also writes to the fixture through this.
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this, pdf](const QString &t, const QString &f, const QString &p, bool prev, bool multi,
                bool fuentes, quint8 copias, quint8 impresora) {
                Salida s { t, f, p, prev, copias, impresora, {} };
                // The values are copied during the call because the variables are shared by all
                // prints: with several labels, the next one overwrites them before the test can
                // look.
                for (const char *n :
                    { "NroRemito", "ConceptoComprobante", "NombreYNroCompleto", "NroCompYNroPtoVta",
                        "UsuarioComprobante", "HoraComprobante", "FechaComprobante",
                        "CantidadArticuloComp", "NombreEmisor", "CodYNomCliente" })
                    s.valores[n] = variable(n);
                // Goes through all 128 rows and stores only those with text, so contains() on a
                // key such as "CantidadRn#3" tells whether that row had anything to print.
                for (int r = 1; r <= 128; ++r)
                    for (const char *n :
                        { "CodigoArticuloRn", "CodigoExtArticuloRn", "CodArtProveedorRn",
                            "CantidadRn", "PiezasRn", "PaquetesRn", "DescripcionRn" })
                        if (!variable(n, r).isEmpty())
                            s.valores[QString::fromLatin1(n) + '#' + QString::number(r)]
                                = variable(n, r);
                salidas.push_back(s);
                // Without a file the hook just reports success, and the print under test carries
                // on as if the form had gone out.
                if (pdf.isEmpty())
                    return true;
                // one file per print: name_1.pdf, name_2.pdf ...
                const QString archivo = QString(pdf).replace(
                    QStringLiteral(".pdf"), QStringLiteral("_%1.pdf").arg(salidas.size()));
                // The real print goes to the numbered file with preview off and copies at 0,
                // whatever was asked for. The entry in salidas was stored before this and keeps
                // the original arguments.
                return ::ImprimirFormulario(t, f, archivo, false, multi, fuentes, 0, impresora);
            } };
    }

    void layout(const QString &archivo, const QString &descripcion)
    {
        GuardarLayoutDescrito(puesto.archivo(archivo), descripcion);
    }

    // Writes the section that ties a voucher's name to its layout, as name=layout without the .frm
    // ending. Each line passed in brings its own line break.
    void formsIni(const QString &lineas)
    {
        archivos::escribir(
            puesto.archivo("forms.ini"), (QStringLiteral("[Frm7]\r\n") + lineas).toLatin1());
    }

    // Stored lines (Ventas) of a voucher.
    void lineasVentas(qint32 id, int n)
    {
        for (int i = 1; i <= n; ++i)
            exec(QStringLiteral("INSERT INTO Ventas (Id_Comprobante, NroDeRenglon, CodigoArticulo, "
                                "CodigoArticuloExtenso, CodigoProveedor, Cantidad, Piezas, "
                                "DescripcionArticulo) VALUES (%1, %2, 'A%2', 'EXT-%2', 'PRV%2', "
                                "%2.5, 2, 'Artículo número %2 con una descripción larga')")
                     .arg(id)
                     .arg(i));
    }

    // Stores a voucher of type 25 with the given number of lines, then the movement of type 122,
    // and links the two. The movement has no lines of its own: they are reached through the link.
    // The order matters, since ultimo must be the movement when the link is written and the record
    // copied.
    TRComprobante movimiento(int renglones)
    {
        const qint32 remito = guardarComprobante(25, QStringLiteral("00000040"), "Núñez");
        lineasVentas(remito, renglones);
        guardarComprobante(122, QStringLiteral("00000007"), "Núñez");
        exec(QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, "
                            "Id_ComprobanteAfectado) VALUES (%1, %2)")
                 .arg(ultimo.IdComprobante)
                 .arg(remito));
        TRComprobante m = ultimo;
        // Concept and time are set only in the returned record, not in the stored row, so the
        // tests that find them in the print show that they come from the record passed in.
        m.Concepto = QStringLiteral("Traslado Depósito Central a Sucursal Norte");
        m.Hora = QTimeAFecha(QTime(16, 45, 10));
        return m;
    }

    std::vector<Salida> salidas;
};

// Names ending in Rn are row variables, repeated for up to 40 rows. The description length of 30
// is shorter than the stored descriptions, which lets the test show that this print does not cut
// them.
const char *const kLayoutMovimiento = R"(
pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=40 descripcion=30 sinlimite=0
fuente nombre="Arial" tam=9 color=000000
texto top=30 left=32 alto=22 tam=14 negrita "NombreEmisor"
texto top=30 left=440 alto=22 tam=12 negrita "NombreYNroCompleto"
texto top=60 left=440 alto=16 "FechaComprobante"
texto top=60 left=560 alto=16 "HoraComprobante"
texto top=80 left=32 alto=16 "ConceptoComprobante"
texto top=100 left=32 alto=16 "UsuarioComprobante"
texto top=100 left=440 alto=16 "Cantidad total:"
texto top=100 left=560 alto=16 "CantidadArticuloComp"
texto top=140 left=32 alto=18 "CodigoArticuloRn"
texto top=140 left=100 alto=18 "CodigoExtArticuloRn"
texto top=140 left=200 alto=18 "CodArtProveedorRn"
texto top=140 left=280 alto=18 "DescripcionRn"
texto top=140 left=600 alto=18 "CantidadRn"
texto top=140 left=680 alto=18 "PiezasRn"
)";

TEST_F(MovimientoStock, HeaderAndMovedLinesPreviewOnSlotOne)
{
    layout("movstock.frm", kLayoutMovimiento);
    // The key is built with GetNombreComprobante, so it follows the name the program gives to type
    // 122.
    formsIni(GetNombreComprobante(122) + "=movstock\r\n");
    KZWinReg->WRegSetPrinterIndex(1, 0);
    SetPrnTipoCmpPrev(kPtoVta, 122, false); // the type's settings are not used
    // Forty lines fill the 40 rows of the layout exactly, so both the first and the last row can
    // be checked.
    const TRComprobante mov = movimiento(40);
    const QString pdf = puesto.dir.filePath("movimiento.pdf");
    auto hook = capturar(pdf);
    MsjGuion msj;
    // Starts with a text so that finding it empty afterwards proves that the print cleared it.
    QString salida = QStringLiteral("x");
    ImprimirComprobanteGuardado(mov, true, salida);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    EXPECT_TRUE(salida.isEmpty()); // even when asked for the PDF only
    ASSERT_EQ(salidas.size(), 1u);
    const Salida &s = salidas[0];
    EXPECT_EQ(s.titulo, mov.Concepto);
    EXPECT_TRUE(s.pdf.isEmpty());
    EXPECT_TRUE(s.previsualizar);
    EXPECT_EQ(s.copias, 0);
    EXPECT_EQ(s.impresora, 0);
    // The full name is the voucher type's name, a blank, and the point of sale and number joined
    // by a dash.
    EXPECT_EQ(s.valores["NombreYNroCompleto"], GetNombreComprobante(122) + " 0003-00000007");
    EXPECT_EQ(s.valores["NroCompYNroPtoVta"], "0003-00000007");
    EXPECT_EQ(s.valores["ConceptoComprobante"], mov.Concepto);
    EXPECT_EQ(s.valores["UsuarioComprobante"], "cajero");
    EXPECT_EQ(s.valores["HoraComprobante"], "16:45:10");
    EXPECT_EQ(s.valores["NombreEmisor"], "Brindlecast S.R.L.");
    // 1.5 + 2.5 + ... + 40.5 = 840
    EXPECT_EQ(s.valores["CantidadArticuloComp"], "840,00");
    EXPECT_TRUE(s.valores["CodYNomCliente"].isEmpty()); // the ordinary fill does not run
    EXPECT_EQ(s.valores["CodigoArticuloRn#1"], "A1");
    EXPECT_EQ(s.valores["CodigoExtArticuloRn#40"], "EXT-40");
    EXPECT_EQ(s.valores["CodArtProveedorRn#40"], "PRV40");
    EXPECT_EQ(s.valores["CantidadRn#40"], "40,500"); // quantity decimals: 3
    EXPECT_EQ(s.valores["PiezasRn#40"], "2,00"); // price decimals
    // the description whole, longer than the layout's description length
    EXPECT_EQ(s.valores["DescripcionRn#40"], "Artículo número 40 con una descripción larga");
    // The stored lines give no packages, so that column stays empty; and no row follows the
    // fortieth.
    EXPECT_FALSE(s.valores.contains("PaquetesRn#1"));
    EXPECT_FALSE(s.valores.contains("CodigoArticuloRn#41"));
    GuardarCopiaPdf(puesto.dir.filePath("movimiento_1.pdf"), "movimiento_stock");
}

TEST_F(MovimientoStock, EdgeCases)
{
    layout("movstock.frm", kLayoutMovimiento);
    formsIni(GetNombreComprobante(122) + "=movstock\r\n");
    auto hook = capturar();
    QString salida;
    {
        SCOPED_TRACE("applies to no voucher: nothing printed, nothing said");
        // The movement is stored without a row in ComprobantesAfectadosSaldos, so there are no
        // lines to be found for it.
        guardarComprobante(122, QStringLiteral("00000008"), "Núñez");
        MsjGuion msj;
        ImprimirComprobanteGuardado(ultimo, false, salida);
        EXPECT_TRUE(salidas.empty());
        EXPECT_TRUE(msj.pedidos().empty());
    }
    {
        SCOPED_TRACE("more rows than the variables hold: the first 128 and a notice");
        const TRComprobante mov = movimiento(130);
        MsjGuion msj;
        ImprimirComprobanteGuardado(mov, false, salida);
        ASSERT_EQ(salidas.size(), 1u);
        EXPECT_EQ(salidas[0].valores["CodigoArticuloRn#128"], "A128");
        ASSERT_EQ(msj.pedidos().size(), 1u);
        // The notice names the full count of 130, not the 128 that were printed, so the user
        // learns how many lines there were.
        EXPECT_TRUE(msj.ultimo().texto.contains("130 renglones"))
            << msj.ultimo().texto.toStdString();
    }
}

// A label has a single row and cuts the description at 20 characters. It also asks for
// NombreEmisor, which the test below expects to be empty.
const char *const kLayoutEtiqueta = R"(
pagina papel=9 ancho=400 alto=200 orientacion=vertical renglones=1 descripcion=20 sinlimite=0
fuente nombre="Arial" tam=10 color=000000
figura top=5 left=5 alto=190 ancho=390 pluma=2 "Etiqueta"
texto top=15 left=15 alto=20 tam=12 negrita "Remito:"
texto top=15 left=110 alto=20 tam=12 negrita "NroRemito"
texto top=45 left=15 alto=20 "CodigoArticuloRn"
texto top=75 left=15 alto=20 "DescripcionRn"
texto top=105 left=15 alto=20 "CantidadRn"
texto top=135 left=15 alto=20 "NombreEmisor"
)";

TEST_F(MovimientoStock, BoxLabelsOnePerLineTwoCopiesEach)
{
    layout("etiqueta.frm", kLayoutEtiqueta);
    formsIni("Guia-Transporte=etiqueta\r\n");
    ini("[Corvanta]\r\nEsTessavo=SI\r\n");
    SetPrnTipoCmpPrev(kPtoVta, 54, false);
    const qint32 id = guardarComprobante(54, QStringLiteral("00000012"), "Núñez");
    guardarCalculo(id, 54, QStringLiteral("00000012"));
    // The three lines have quantities 2, 1 and 5, which must not change the number of labels or
    // copies. The one argument replaces %1 in all three rows.
    exec(QStringLiteral(
        "INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, CodigoArticulo, Descripcion, Cantidad, "
        "CantTotal) VALUES (%1, 1, 'ART-1', 'Caja de tornillos por cien unidades', 2, 2), "
        "(%1, 2, 'ART-2', 'Llave', 1, 1), (%1, 3, 'ART-3', 'Martillo', 5, 5)")
             .arg(id));
    // a value an earlier print left behind
    SetVariableFormulario(QStringLiteral("NombreEmisor"), 0, QStringLiteral("De otra impresión"));
    SetVariableFormulario(QStringLiteral("CodigoArticuloRn"), 2, QStringLiteral("VIEJO"));
    const QString pdf = puesto.dir.filePath("etiquetas.pdf");
    auto hook = capturar(pdf);
    MsjGuion msj;
    QString salida;
    ImprimirComprobanteGuardado(ultimo, false, salida);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join('|').toStdString();
    // One print per line. It is an ASSERT because the loop indexes the three entries.
    ASSERT_EQ(salidas.size(), 3u);
    const char *const codigos[] = { "ART-1", "ART-2", "ART-3" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Salida &s = salidas[size_t(i)];
        EXPECT_EQ(s.titulo, "Etiqueta para caja");
        EXPECT_EQ(s.copias, 2);
        EXPECT_FALSE(s.previsualizar);
        EXPECT_TRUE(s.pdf.isEmpty());
        EXPECT_EQ(s.valores["NroRemito"], "0003-00000012");
        // Every label puts its own line in row 1, so the codes advance from print to print and not
        // from row to row.
        EXPECT_EQ(s.valores["CodigoArticuloRn#1"], codigos[i]);
        EXPECT_FALSE(s.valores.contains("CodigoArticuloRn#2"));
        EXPECT_TRUE(s.valores["NombreEmisor"].isEmpty());
    }
    EXPECT_EQ(salidas[0].valores["DescripcionRn#1"], "Caja de tornillos po"); // cut to 20
    // The files are numbered by print, so this one is the second label, that of ART-2.
    GuardarCopiaPdf(puesto.dir.filePath("etiquetas_2.pdf"), "etiqueta_caja");
}

} // namespace
} // namespace impresion
