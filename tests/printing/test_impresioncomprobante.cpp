// The voucher print driver: which layout a voucher resolves to, and what goes to the renderer
// (title, layout, PDF, preview, copies, printer) from the settings of its type at its point of
// sale.
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/impresion_prueba.h"

#include "foundation/kzstring.h"
#include "foundation/kzwinregentidad.h"
#include "printing/descripcionformulario.h"
#include "printing/impresioncomprobante.h"
#include "printing/variablesformulario.h"
#include "vouchers/configimpresionptovta.h"
#include "vouchers/datospuntosdeventa.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace impresion {
namespace {

using platform::ScopedHook;

// Follows a voucher from its stored rows to the arguments handed to the renderer, without drawing
// anything. SetUp generates the layouts into the test folder, tests store a voucher with its
// companion row, and the hook from capturar turns each print into a Salida.
// AbrirFormularioComprobante resolves the layout and leaves the result in global state, which the
// following print uses up. ImprimirComprobanteGuardado does both steps, while ImprimirComprobante
// expects the resolution to be done already. Settings are changed in the database or the INI file
// before the print, and the branch is positioned again after its row is updated.
struct Salida
{
    QString titulo, frm, pdf;
    bool previsualizar = false, multi = false;
    int copias = -1, impresora = -1;
    QString nroRemito; // the variable at the moment of the print
};

class Driver : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        // The layouts below go into the folder the base fixture prepares, so there is no point in
        // going on once that has failed.
        if (HasFatalFailure())
            return;
        QString error;
        // Tests that write their own forms.ini still rely on the layout files generated here.
        ASSERT_TRUE(GenerarFormularios(
            QStringLiteral(CORVANTA_FORMULARIOS_DIR "/descripciones"), puesto.carpeta(), &error))
            << error.toStdString();
    }

    // Captures what would reach the renderer instead of printing.
    ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
    capturar()
    {
        return { ServiciosImpresionComprobante().ImprimirFormulario,
            [this](const QString &t, const QString &f, const QString &p, bool prev, bool multi,
                bool, quint8 copias, quint8 impresora) {
                // The variable is read during the call because a delivery note can be followed at
                // once by its guide, and each print must be seen with its own value.
                Salida s { t, f, p, prev, multi, copias, impresora,
                    VariableFormularioPorNombre(QStringLiteral("NroRemito"))->Valor(1).trimmed() };
                salidas.push_back(s);
                // Reporting success lets the driver carry on as after a real print.
                return true;
            } };
    }

    // A stored invoice with its companion row, electronic and authorised.
    TRComprobante factura(
        quint8 tipo = 12, const QString &empresa = QStringLiteral("Ferretería Núñez"))
    {
        const qint32 id = guardarComprobante(tipo, QStringLiteral("00000123"), empresa);
        // The two lists are matched by position: the flags make the invoice electronic and
        // authorised, and the last value stores 4 packages.
        guardarCalculo(id, tipo, QStringLiteral("00000123"),
            QStringLiteral("EsFE, Autorizado, CAIE, CAIEVto, CantBultos"),
            QStringLiteral("TRUE, TRUE, '76123456789012', '2026-12-24', 4"));
        return ultimo;
    }

    void copias(quint8 tipo, int n)
    {
        // Inserts a row and does not update one, so a test calls this once for each type.
        exec(QStringLiteral("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Copias) VALUES "
                            "(3, %1, %2)")
                 .arg(tipo)
                 .arg(n));
    }

    std::vector<Salida> salidas;
};

QString nombreArchivo(const QString &ruta)
{
    // Without a slash the search gives -1, so the text is taken from 0 and comes back whole.
    return ruta.mid(ruta.lastIndexOf(QLatin1Char('/')) + 1);
}

TEST_F(Driver, LayoutNameResolution)
{
    // the point of sale's own folder, without forms.ini: the default folder's forms.ini names the
    // file, the point of sale's folder holds it
    const QString general = puesto.dir.filePath(QStringLiteral("general"));
    const QString propia = puesto.dir.filePath(QStringLiteral("ptovta"));
    QDir().mkpath(general);
    QDir().mkpath(propia);
    SetDefaultFormsPath(general);
    SetFormsPath(kPtoVta, propia);
    // The type's printed name is the key looked up in forms.ini, so it is asked for instead of
    // being written out here.
    const QString ret105 = GetNombreComprobante(105);
    archivos::escribir(general + "/forms.ini",
        QStringLiteral("[Frm7]\r\nFactura-A=Fac_A\r\n%1=RetIB\r\n").arg(ret105).toLatin1());
    // each file a layout of its own row count, to tell which one loaded
    const struct
    {
        const char *archivo;
        quint8 renglones;
    } archivosFrm[] = { { "fac_a.frm", 11 }, { "fac_a_fe.frm", 12 }, { "fac_a_cpto.frm", 13 },
        { "fac_a_fe_cpto_fecpto.frm", 14 }, { "retib2.frm", 15 }, { "retib2_fe.frm", 16 } };
    // The layouts go into the point of sale's folder alone, so loading one proves that the name
    // came from one folder and the file from the other.
    for (const auto &a : archivosFrm)
        formularios::guardar(propia + "/" + a.archivo, *formularios::nuevo(a.renglones));

    // The suffixes are added to the name found in forms.ini. RetIB with province 2 gives retib2,
    // the layout with 15 rows, and the electronic form gives retib2_fe with 16. Province 0 adds
    // nothing.
    const struct
    {
        bool electronico, concepto;
        quint8 tipo, provincia, renglones;
    } casos[] = {
        { false, false, 12, 0, 11 }, { true, false, 12, 0, 12 }, { false, true, 12, 0, 13 },
        { true, true, 12, 0, 14 }, // "_FE", "_Cpto", "_FECpto" in that order
        { false, false, 105, 2, 15 }, // the province before the extension
        { true, false, 105, 2, 16 }, // and before the electronic suffix
    };
    MsjGuion msj;
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.tipo) << c.electronico << c.concepto);
        ASSERT_TRUE(
            AbrirFormularioComprobante(c.electronico, c.concepto, kPtoVta, c.tipo, c.provincia));
        EXPECT_TRUE(FormularioCargado);
        EXPECT_EQ(RenglonesFormulario, c.renglones);
        EXPECT_TRUE(ArchivoFormulario.startsWith(propia));
        EXPECT_EQ(NomArchFormsINI, AgregarBarraFinal(general) + "forms.ini");
    }
    EXPECT_TRUE(msj.pedidos().empty());

    // the point of sale's forms.ini is read before the default one
    archivos::escribir(propia + "/forms.ini", QByteArray("[Frm7]\r\nFactura-A=fac_a_cpto\r\n"));
    // The entry now names fac_a_cpto, so the 13-row layout loads although the voucher is not of
    // the concept kind.
    ASSERT_TRUE(AbrirFormularioComprobante(false, false, kPtoVta, 12, 0));
    EXPECT_EQ(RenglonesFormulario, 13);
    EXPECT_EQ(NomArchFormsINI, AgregarBarraFinal(propia) + "forms.ini");

    // a missing file is told with its full path; a type without a layout says nothing
    EXPECT_FALSE(AbrirFormularioComprobante(true, false, kPtoVta, 12, 0));
    // A failed resolution also clears the flag left by the successful one before it, so an old
    // layout cannot be printed by mistake.
    EXPECT_FALSE(FormularioCargado);
    ASSERT_EQ(msj.pedidos().size(), 1u);
    // The message shows the name as it was put together, with the suffix in capitals after the
    // entry's own text.
    EXPECT_EQ(msj.ultimo().texto,
        QStringLiteral("Imposible Imprimir, no se encuentra Formulario de Impresion : \"%1\"")
            .arg(AgregarBarraFinal(propia) + "fac_a_cpto_FE.frm"));
    EXPECT_FALSE(AbrirFormularioComprobante(false, false, kPtoVta, 42, 0));
    EXPECT_EQ(msj.pedidos().size(), 1u);
}

TEST_F(Driver, MissingFormsIniOrEntryNamesTheFileSearched)
{
    const QString vacia = puesto.dir.filePath(QStringLiteral("vacia"));
    QDir().mkpath(vacia);
    // Both paths lead to the same empty folder, so there is no second forms.ini to fall back on.
    SetDefaultFormsPath(vacia);
    SetFormsPath(kPtoVta, vacia);
    const QString formsIni = AgregarBarraFinal(vacia) + "forms.ini";
    MsjGuion msj;
    // no forms.ini anywhere: the message names it, not only the folder
    EXPECT_FALSE(AbrirFormularioComprobante(false, false, kPtoVta, 13, 0));
    ASSERT_EQ(msj.pedidos().size(), 1u);
    EXPECT_EQ(msj.ultimo().texto,
        QStringLiteral("Imposible Imprimir, no se encuentra Formulario de Impresion : \"%1\"")
            .arg(formsIni));

    // a forms.ini without the type's entry: the file and the entry it lacks
    archivos::escribir(formsIni, QByteArray("[Frm7]\r\nFactura-A=factura_a\r\n"));
    // Type 13 is looked up as Factura-B, while the file just written has an entry for Factura-A
    // alone.
    EXPECT_FALSE(AbrirFormularioComprobante(false, false, kPtoVta, 13, 0));
    ASSERT_EQ(msj.pedidos().size(), 2u);
    EXPECT_EQ(msj.ultimo().texto,
        QStringLiteral("Imposible Imprimir, no se encuentra Formulario de Impresion : \"%1\", que "
                       "no indica el formulario \"Factura-B\" del tipo de papel 7")
            .arg(formsIni));
    EXPECT_FALSE(FormularioCargado);
}

TEST_F(Driver, NewPointOfSaleUsesTheShippedLayouts)
{
    // As the program runs: from its own folder, where the build put the default layouts.
    FijarRutaPrograma(QString());
    MsjGuion msj;
    // A new point of sale is created instead of using the fixture's, so the paper type and folders
    // are those a fresh one receives.
    const qint32 id
        = AltaPuntoDeVenta(kEntidad, 1, QStringLiteral("8"), QStringLiteral("Mostrador"));
    ASSERT_NE(id, 0) << msj.textos().join(u'|').toStdString();
    const struct
    {
        bool electronico;
        quint8 tipo;
        const char *archivo;
    } casos[] = { { false, 13, "factura_b.frm" }, { false, 12, "factura_a.frm" },
        { true, 13, "factura_b_fe.frm" }, { false, 25, "remito.frm" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.archivo);
        ASSERT_TRUE(AbrirFormularioComprobante(c.electronico, false, id, c.tipo, 0))
            << msj.textos().join(u'|').toStdString();
        // The name and the folder are checked apart. Both folders are made absolute first, so a
        // relative path would not count as a difference.
        EXPECT_EQ(QFileInfo(ArchivoFormulario).fileName(), QLatin1String(c.archivo));
        EXPECT_EQ(QFileInfo(ArchivoFormulario).absolutePath(),
            QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
        EXPECT_GT(RenglonesFormulario, 0);
    }
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join(u'|').toStdString();
}

TEST_F(Driver, CopiesPreviewPdfAndPrinterOfTheType)
{
    const TRComprobante f = factura();
    // The number of copies comes from this row, and the captured print must show the same 3.
    copias(12, 3);
    auto hook = capturar();
    MsjGuion msj;
    // The text put here must be gone after a print that is not PDF-only.
    QString pdf = QStringLiteral("ignorado");
    ImprimirComprobanteGuardado(f, false, pdf);
    ASSERT_EQ(salidas.size(), 1u) << msj.textos().join(u'|').toStdString();
    // Type, number, date as day-month-year and customer, joined into one name that serves as the
    // title and, below, as the PDF's file name.
    const QString documento = QStringLiteral("Factura-A 0003-00000123_14-12-26_Ferretería Núñez");
    EXPECT_EQ(salidas[0].titulo, documento);
    EXPECT_EQ(nombreArchivo(salidas[0].frm), QStringLiteral("factura_a_fe.frm")); // electronic
    EXPECT_TRUE(salidas[0].pdf.isEmpty()); // the PDF flag is off by default
    EXPECT_TRUE(salidas[0].previsualizar); // the preview flag is on by default
    EXPECT_TRUE(salidas[0].multi);
    EXPECT_EQ(salidas[0].copias, 3);
    EXPECT_TRUE(pdf.isEmpty());
    // the print consumes the resolution and frees the data module
    EXPECT_FALSE(FormularioCargado);
    EXPECT_TRUE(ArchivoFormulario.isEmpty());
    EXPECT_FALSE(DtModComprobantesImpGral);

    // PDF on, preview off, another printer
    SetPrnTipoCmpPDF(kPtoVta, 12, true);
    SetPrnTipoCmpPrev(kPtoVta, 12, false);
    // A fixed list keeps the test independent of the printers installed. Matricial is second, so
    // the driver must pass index 1. The call returns the former source of names, which is put back
    // after the print.
    auto impresoras = FijarImpresorasDisponibles([] {
        return QStringList { QStringLiteral("Laser"), QStringLiteral("Matricial") };
    });
    ASSERT_TRUE(SetImpresoraTipoCmp(kPtoVta, 12, QStringLiteral("Matricial")));
    ImprimirComprobanteGuardado(f, false, pdf);
    FijarImpresorasDisponibles(impresoras);
    ASSERT_EQ(salidas.size(), 2u);
    // The file goes into a sub-folder named after the voucher type, below the configured PDF
    // folder.
    EXPECT_EQ(salidas[1].pdf,
        QDir::toNativeSeparators(carpetaPDF() + "/Factura-A/" + documento + ".pdf"));
    EXPECT_FALSE(salidas[1].previsualizar);
    EXPECT_EQ(salidas[1].impresora, 1);
    EXPECT_TRUE(pdf.isEmpty()); // only a PDF-only print gives a path back
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join(u'|').toStdString();
}

TEST_F(Driver, PdfOnlyAndCleanedFileNames)
{
    // The slash, the colon and the quotes cannot stay in a file name: Núñez/Hijos: "SRL" ends as
    // NúñezHijos SRL.
    const TRComprobante f = factura(13, QStringLiteral("Núñez/Hijos: \"SRL\""));
    copias(13, 2);
    // The question about copies is switched on so that its absence means something: a PDF-only
    // print must skip it even then.
    exec("UPDATE Sucursales SET PreguntaCantidadCopias = TRUE");
    ASSERT_TRUE(PosicionarSucursal(1));
    auto hook = capturar();
    int preguntas = 0;
    ScopedHook<bool(const QString &, qint32 &)> pregunta(
        ServiciosImpresionComprobante().PreguntarCopias, [&](const QString &, qint32 &) {
            ++preguntas;
            return true;
        });
    MsjGuion msj;

    // no path given: under the program's folder, in a sub-folder named after the type
    QString pdf;
    ImprimirComprobanteGuardado(f, true, pdf);
    ASSERT_EQ(salidas.size(), 1u);
    const QString documento = QStringLiteral("Factura-B 0003-00000123_14-12-26_NúñezHijos SRL");
    EXPECT_EQ(
        pdf, QDir::toNativeSeparators(DirectorioAplicacion() + "Factura-B/" + documento + ".pdf"));
    // The path handed back to the caller is the one the renderer received.
    EXPECT_EQ(salidas[0].pdf, pdf);
    EXPECT_FALSE(salidas[0].previsualizar);
    EXPECT_EQ(salidas[0].copias, 0); // nothing printed
    EXPECT_EQ(preguntas, 0); // and nothing asked

    // a given path is kept
    pdf = puesto.dir.filePath(QStringLiteral("elegido.pdf"));
    ImprimirComprobanteGuardado(f, true, pdf);
    ASSERT_EQ(salidas.size(), 2u);
    EXPECT_EQ(salidas[1].pdf, puesto.dir.filePath(QStringLiteral("elegido.pdf")));
    EXPECT_EQ(pdf, salidas[1].pdf);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join(u'|').toStdString();
}

TEST_F(Driver, DocumentNameOfTheTaxAgencyFormat)
{
    // This option changes the document's name, so the title and the PDF's file name change
    // together.
    ini("[Corvanta]\r\nEsGrumelta=SI\r\n");
    const TRComprobante f = factura();
    SetPrnTipoCmpPDF(kPtoVta, 12, true);
    auto hook = capturar();
    QString pdf;
    ImprimirComprobanteGuardado(f, false, pdf);
    ASSERT_EQ(salidas.size(), 1u);
    // own CUIT, tax-agency type, point of sale, number
    EXPECT_EQ(salidas[0].titulo, QStringLiteral("30712345678_01_0003_00000123"));
    EXPECT_TRUE(salidas[0].pdf.endsWith(QStringLiteral("30712345678_01_0003_00000123.pdf")));
}

TEST_F(Driver, CopiesQuestion)
{
    const TRComprobante f = factura();
    copias(12, 3);
    exec("UPDATE Sucursales SET PreguntaCantidadCopias = TRUE");
    ASSERT_TRUE(PosicionarSucursal(1));
    auto hook = capturar();
    QString titulo;
    qint32 propuesta = 0;
    // The hook reads this variable by reference, so the same hook cancels the first print and
    // accepts the second.
    bool aceptar = false;
    ScopedHook<bool(const QString &, qint32 &)> pregunta(
        ServiciosImpresionComprobante().PreguntarCopias, [&](const QString &t, qint32 &c) {
            titulo = t;
            propuesta = c;
            // The answer is changed even when cancelling, so the test shows that the result
            // decides whether anything prints and the number then decides how much.
            c = 5;
            return aceptar;
        });
    QString pdf;
    ImprimirComprobanteGuardado(f, false, pdf); // cancelled: nothing printed
    EXPECT_TRUE(salidas.empty());
    EXPECT_EQ(titulo, QStringLiteral("Copias Factura-A"));
    // The question starts from the 3 copies configured for the type.
    EXPECT_EQ(propuesta, 3);
    // Cancelling gives up the resolved layout too; the next print resolves it again.
    EXPECT_FALSE(FormularioCargado);

    aceptar = true;
    ImprimirComprobanteGuardado(f, false, pdf);
    ASSERT_EQ(salidas.size(), 1u);
    // The answer replaces the configured 3.
    EXPECT_EQ(salidas[0].copias, 5);
}

TEST_F(Driver, RefusedPrints)
{
    auto hook = capturar();
    MsjGuion msj;
    QString pdf;
    // a voucher without companion rows
    const qint32 id = guardarComprobante(12, QStringLiteral("00000001"), QStringLiteral("Núñez"));
    // ImprimirComprobante is called directly below, so the layout must be resolved here first.
    ASSERT_TRUE(AbrirFormularioComprobante(false, false, kPtoVta, 12, 0));
    ImprimirComprobante(ultimo, 0, false, pdf);
    ASSERT_EQ(msj.pedidos().size(), 1u);
    EXPECT_EQ(msj.ultimo().texto,
        QStringLiteral("Imposible imprimir comprobante, no se encuentra copia del cálculo."));
    // A refused print uses up the resolution as well, which is why the next call finds none.
    EXPECT_FALSE(FormularioCargado);

    // a print without its resolution
    guardarCalculo(id, 12, QStringLiteral("00000001"));
    // The companion row is now stored, so the missing resolution is the one reason left to refuse.
    ImprimirComprobante(ultimo, 0, false, pdf);
    ASSERT_EQ(msj.pedidos().size(), 2u);
    EXPECT_EQ(msj.ultimo().texto, QStringLiteral("No determino el formulario previamente."));

    // an id of 0 or a type without layout prints nothing, silently
    TRComprobante vacio = ultimo;
    vacio.IdComprobante = 0;
    // No layout is resolved here either, yet the count of messages stays at 2: the id of 0 ends
    // the print before that check.
    ImprimirComprobante(vacio, 0, false, pdf);
    EXPECT_EQ(msj.pedidos().size(), 2u);
    EXPECT_TRUE(salidas.empty());
    EXPECT_FALSE(DtModComprobantesImpGral);
}

TEST_F(Driver, DeliveryNoteAlsoPrintsTheTransportGuide)
{
    // Each entry names a layout normally used for something else, so the file name tells the two
    // prints apart.
    archivos::escribir(puesto.archivo("forms.ini"),
        QByteArray("[Frm7]\r\nRemito=factura_c\r\nGuia-Transporte=factura_b\r\n"));
    exec("UPDATE PuntosDeVentas SET RemitoEmiteGuiaT = TRUE");
    copias(25, 2);
    copias(54, 9); // the guide prints one copy per package instead
    const qint32 id = guardarComprobante(25, QStringLiteral("00000077"), QStringLiteral("Núñez"));
    // The 4 packages stored here become the copies of the guide, while the delivery note keeps its
    // configured 2.
    guardarCalculo(
        id, 25, QStringLiteral("00000077"), QStringLiteral("CantBultos"), QStringLiteral("4"));
    auto hook = capturar();
    MsjGuion msj;
    QString pdf;
    ImprimirComprobanteGuardado(ultimo, false, pdf);
    // The order matters: the delivery note is printed first and its guide second.
    ASSERT_EQ(salidas.size(), 2u) << msj.textos().join(u'|').toStdString();
    EXPECT_EQ(nombreArchivo(salidas[0].frm), QStringLiteral("factura_c.frm"));
    EXPECT_EQ(salidas[0].copias, 2);
    EXPECT_TRUE(salidas[0].titulo.startsWith(QStringLiteral("Remito 0003-00000077")));
    EXPECT_EQ(nombreArchivo(salidas[1].frm), QStringLiteral("factura_b.frm"));
    EXPECT_EQ(salidas[1].copias, 4);
    EXPECT_TRUE(salidas[1].titulo.startsWith(QStringLiteral("Guia-Transporte ")));
    // The guide carries the number of the delivery note it goes with.
    EXPECT_EQ(salidas[1].nroRemito, QStringLiteral("0003-00000077"));
    EXPECT_TRUE(msj.pedidos().empty());

    // without the flag, the delivery note alone
    exec("UPDATE PuntosDeVentas SET RemitoEmiteGuiaT = FALSE");
    ImprimirComprobanteGuardado(ultimo, false, pdf);
    // The list was not cleared, so the two prints from before plus a single new one make 3.
    EXPECT_EQ(salidas.size(), 3u);
}

TEST_F(Driver, TransportGuideCopiesArePackages)
{
    archivos::escribir(
        puesto.archivo("forms.ini"), QByteArray("[Frm7]\r\nGuia-Transporte=factura_b\r\n"));
    // 9 matches none of the expected results, so a guide that used the configured copies would be
    // noticed.
    copias(54, 9);
    const qint32 id = guardarComprobante(54, QStringLiteral("00000012"), QStringLiteral("Núñez"));
    guardarCalculo(
        id, 54, QStringLiteral("00000012"), QStringLiteral("CantBultos"), QStringLiteral("4"));
    auto hook = capturar();
    int etiquetas = 0;
    // Replaces the printing of box labels with a counter and checks that the variable NroRemito is
    // already filled in when the labels are asked for.
    ScopedHook<void(const TRComprobante &)> cajas(
        ServiciosImpresionComprobante().ImprimirEtiquetasBultos, [&](const TRComprobante &) {
            ++etiquetas;
            EXPECT_EQ(VariableFormularioPorNombre(QStringLiteral("NroRemito"))->Valor(1).trimmed(),
                QStringLiteral("0003-00000012"));
        });
    QString pdf;
    // With 4 packages stored, the plain case prints 4 copies and EsZuneks doubles them to 8. The
    // -1 marks the case where no layout is printed and the labels are asked for once.
    const struct
    {
        const char *ini;
        int copias, etiquetas;
    } casos[] = { { "", 4, 0 }, { "EsZuneks=SI\r\n", 8, 0 }, { "EsTessavo=SI\r\n", -1, 1 } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ini);
        // The text is built anew on each pass with one option at most, so the cases do not add up.
        ini(QByteArray("[Corvanta]\r\n") + c.ini);
        salidas.clear();
        etiquetas = 0;
        ImprimirComprobanteGuardado(ultimo, false, pdf);
        if (c.copias < 0) {
            EXPECT_TRUE(salidas.empty()); // the box labels instead of the layout
        } else {
            ASSERT_EQ(salidas.size(), 1u);
            EXPECT_EQ(salidas[0].copias, c.copias);
            EXPECT_EQ(salidas[0].nroRemito, QStringLiteral("0003-00000012"));
        }
        EXPECT_EQ(etiquetas, c.etiquetas);
    }
}

TEST_F(Driver, LineOrderOption)
{
    // The option's text maps to a number. Renglones gives 0, and so does a text that is not
    // recognised, such as Otro.
    const struct
    {
        const char *opcion;
        quint8 orden;
    } casos[] = { { "Renglones", 0 }, { "Codigo", 1 }, { "Cantidad", 2 }, { "Descripcion", 3 },
        { "Importe", 4 }, { "Otro", 0 } };
    for (const auto &c : casos) {
        exec(QStringLiteral("UPDATE Sucursales SET OrdenImpresionComprobantes = '%1'")
                 .arg(QString::fromLatin1(c.opcion)));
        // The branch is positioned again after every update, so the new option is the one in force
        // when the order is asked for.
        ASSERT_TRUE(PosicionarSucursal(1));
        EXPECT_EQ(GetOrdenImpresionRenglones(), c.orden) << c.opcion;
    }
}

} // namespace
} // namespace impresion
