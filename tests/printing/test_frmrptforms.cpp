// The layout renderer: labels per page, row paging with totals and page numbers, copy names, the
// Interleaved 2 of 5 text, output through the preview and PDF, and the default layouts.

#include "foundation/mensajes.h"
#include "printing/codigobarras.h"
#include "printing/descripcionformulario.h"
#include "printing/frmrptforms.h"
#include "printing/kzforms.h"
#include "printing/variablesformulario.h"
#include "tests/printing/formularios_prueba.h"
#include "tests/printing/muestra_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using platform::report::Label;
using platform::report::Report;

namespace {

// What each page shows: label name -> text, and the row labels of a variable by their top.
struct Pagina
{
    // A name used by several labels on a page keeps the text of the last one visited.
    std::map<QString, QString> porNombre;
    std::map<QString, std::map<double, QString>> filas; // variable -> top -> text
    QStringList textos;
};

// Collects the texts of one copy of an already built report, with pages counted from 0. Calling it
// again with another copy number needs no new build, which is how the copy names are compared.
std::vector<Pagina> paginas(Report &r, int copia)
{
    std::vector<Pagina> out;
    r.visitLabels(copia, [&](int p, const Label &l, double) {
        // Growing to p + 1 also creates an empty entry for a page on which no label was visited
        // before this one.
        if (int(out.size()) <= p)
            out.resize(p + 1);
        out[p].porNombre[l.name] = l.text;
        if (l.name.startsWith(QLatin1String("QRLblRen_")))
            out[p].filas[l.keyword][l.rect.top()] = l.text;
        // Blank labels are left out, so textos holds visible text alone, without the padding
        // around it.
        if (!l.text.trimmed().isEmpty())
            out[p].textos << l.text.trimmed();
    });
    return out;
}

class Renderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The form variables are shared by the whole program. They are cleared before and after
        // each test, so rows set by one test cannot add pages to the next.
        LimpiarVariablesFormulario();
        QDir().mkpath(puesto.carpeta());
    }
    void TearDown() override { LimpiarVariablesFormulario(); }

    // 30 rows per page: a literal, the copy name, the page number, two row columns and a total.
    QString layoutDeRenglones()
    {
        // A label is named after its field's index plus one: Campos[0] becomes QRLbl_1, Campos[1]
        // QRLbl_2 and Campos[2] QRLbl_3. Moving a field here changes the names the tests look up.
        auto f = formularios::nuevo(30);
        f->Campos[0] = formularios::campo(QStringLiteral("Hola mundo"), 10, 20);
        f->Campos[1] = formularios::campo(QStringLiteral("NombreCopia"), 10, 600);
        f->Campos[2] = formularios::campo(QStringLiteral("NroHoja"), 1090, 600);
        // The last argument is the distance between rows. From 300 in steps of 16, the second row
        // lies at 316 and the thirtieth at 764, above the total at 900.
        f->Campos[3] = formularios::campo(QStringLiteral("DescripcionRn"), 300, 40, 16);
        f->Campos[4] = formularios::campo(QStringLiteral("ImporteTotalRn"), 300, 600, 16);
        f->Campos[5] = formularios::campo(QStringLiteral("TotalComprobante"), 900, 600);
        f->Figuras[0] = formularios::figura(QStringLiteral("Marco"), 20, 20, 1000, 750);
        const QString path = puesto.archivo(QStringLiteral("renglones.frm"));
        formularios::guardar(path, *f);
        return path;
    }

    PuestoFormularios puesto;
    MsjGuion msj;
};

TEST(CodificarI2de5, PairsStartStopAndCheckDigit)
{
    auto cod = [](std::initializer_list<int> codigos) {
        QString t;
        for (int c : codigos)
            t += QChar(char16_t(c));
        return t;
    };
    struct Caso
    {
        QString digitos;
        bool verificador;
        QString esperado;
    };
    // Digits are coded in pairs between the start code 201 and the stop code 202. A pair up to 93
    // adds 33, so 12 gives 45 and 93 gives 126; from 94 on it adds 101, so 94 gives 195. The count
    // must be even once the check digit is added, otherwise the result is empty, as it is for
    // anything but digits.
    const Caso casos[] = {
        { "", false, "" }, { "", true, "" }, { "12a4", false, "" },
        { "123", false, "" }, // odd without check digit
        { "1234", true, "" }, // even with check digit
        { "1234", false, cod({ 201, 12 + 33, 34 + 33, 202 }) },
        { "123", true, cod({ 201, 12 + 33, 36 + 33, 202 }) }, // 1x3 + 2 + 3x3 = 14 -> 6
        { "9394", false, cod({ 201, 93 + 33, 94 + 101, 202 }) },
        { "0099", false, cod({ 201, 33, 99 + 101, 202 }) },
        { "55555", true, cod({ 201, 55 + 33, 55 + 33, 55 + 33, 202 }) }, // 45 -> 5
    };
    for (const Caso &c : casos) {
        // Starts with text so that a rejected input is seen to clear the output.
        QString t = "x";
        CodificarI2de5(c.digitos, c.verificador, t);
        EXPECT_EQ(t, c.esperado) << c.digitos.toStdString() << " " << c.verificador;
        if (!c.esperado.isEmpty()) {
            // The decoded text may be longer than the input, because it also carries the check
            // digit: 123 comes back as 1236.
            EXPECT_TRUE(DecodificarI2de5(t).startsWith(c.digitos));
        }
    }
    // Plain digits without the start and stop codes decode to nothing.
    EXPECT_EQ(DecodificarI2de5(QStringLiteral("1234")), QString());
}

TEST_F(Renderer, RowsPageWithContinuationTotalsAndPageNumbers)
{
    const QString path = layoutDeRenglones();
    // At 30 rows a page, 61 rows fill two pages and put a single row on the third.
    for (int r = 1; r <= 61; ++r) {
        SetVariableFormulario(
            QStringLiteral("DescripcionRn"), quint8(r), QStringLiteral("Fila %1").arg(r));
        SetVariableFormulario(QStringLiteral("ImporteTotalRn"), quint8(r), r * 1.5, 2);
    }
    // The sum of the amounts: 1.5 times 1 + 2 + ... + 61, that is 1.5 x 1891 = 2836.5.
    SetVariableFormulario(QStringLiteral("TotalComprobante"), 0, 2836.5, 2);

    TFrmRptForms form;
    form.ArchivoFrm = path;
    form.MultiFormulario = true;
    ASSERT_TRUE(CargarFormularioFrm(path));
    // The page count can be asked for only after the layout is loaded, since it depends on the
    // rows per page, and it is set before the form is built. ImprimirFormulario is not used here,
    // so the test does these steps itself.
    form.TitleBand->printCount = CantidadHojasFormulario();
    form.ArmarFormulario();
    const auto p = paginas(form.QRFrm, 0);
    ASSERT_EQ(p.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Pagina &pg = p[i];
        EXPECT_EQ(pg.porNombre.at("QRLbl_1"), "Hola mundo");
        EXPECT_TRUE(pg.textos.contains(QStringLiteral("Página %1 de 3").arg(i + 1)));
        const QStringList total = pg.textos.filter(QStringLiteral("2.836,50"));
        // The total belongs to the last page, and the continuation mark takes its turn on the
        // pages before it.
        EXPECT_EQ(!total.isEmpty(), i == 2) << i;
        EXPECT_EQ(pg.textos.contains(QStringLiteral("** Continua **")), i < 2) << i;
        // 30 row labels per column, 18 px apart from the entry's top; rows of the page only
        const auto &filas = pg.filas.at(QStringLiteral("DescripcionRn"));
        ASSERT_EQ(filas.size(), 30u);
        // The map is ordered by top, so its first entry is the first row of the page.
        EXPECT_EQ(filas.begin()->first, 300);
        EXPECT_EQ(std::next(filas.begin())->first, 316);
        // Pages begin with rows 1, 31 and 61. On the last page row 61 has text and the other 29
        // labels exist but are empty.
        int esperada = i * 30 + 1;
        for (const auto &[top, texto] : filas) {
            // The space after the number keeps "Fila 6" from matching row 61; the row's text is
            // padded, so the space is there.
            if (esperada <= 61)
                EXPECT_TRUE(texto.startsWith(QStringLiteral("Fila %1 ").arg(esperada)))
                    << texto.toStdString();
            else
                EXPECT_TRUE(texto.isEmpty()) << texto.toStdString();
            ++esperada;
        }
        const auto &importes = pg.filas.at(QStringLiteral("ImporteTotalRn"));
        // The first amounts of the three pages are 1,50, 46,50 and 91,50.
        EXPECT_EQ(importes.begin()->second.trimmed(),
            QString::number((i * 30 + 1) * 1.5, 'f', 2).replace('.', ','));
    }
    EXPECT_TRUE(msj.pedidos().empty());
}

TEST_F(Renderer, CopyNamesAndZeroAmountsInRows)
{
    const QString path = layoutDeRenglones();
    SetVariableFormulario(QStringLiteral("DescripcionRn"), 1, QStringLiteral("Con importe cero"));
    // The amount is set to zero and not left unset, so the option below decides between an empty
    // field and "0,00".
    SetVariableFormulario(QStringLiteral("ImporteTotalRn"), 1, 0.0, 2);
    for (bool ceros : { false, true }) {
        TFrmRptForms form;
        form.ArchivoFrm = path;
        form.ZeroIfEmptyInFrm = ceros;
        ASSERT_TRUE(CargarFormularioFrm(path));
        form.ArmarFormulario();
        const std::pair<int, QString> copias[]
            = { { 1, "Original" }, { 2, "Duplicado" }, { 3, "Triplicado" }, { 4, "" }, { 0, "" } };
        for (const auto &[copia, nombre] : copias) {
            // The form is built once and visited for each copy, so the copy's name is settled
            // during the visit and not during the build. Copies 1 to 3 have a name; 4 and 0 have
            // none.
            const auto p = paginas(form.QRFrm, copia);
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(p[0].porNombre.at("QRLbl_2"), nombre) << copia;
            // not multi-page: no page number, the total on its one page
            EXPECT_EQ(p[0].porNombre.at("QRLbl_3").trimmed(), "");
            EXPECT_FALSE(p[0].textos.contains(QStringLiteral("** Continua **")));
            // The first entry is row 1, the only row with an amount.
            const QString importe = p[0].filas.at(QStringLiteral("ImporteTotalRn")).begin()->second;
            EXPECT_EQ(importe.trimmed(), ceros ? "0,00" : "") << ceros;
        }
    }
}

TEST_F(Renderer, PrintThroughThePreviewAndFailures)
{
    const QString path = layoutDeRenglones();
    // One row more than a page holds, so a print in several pages must have two.
    for (int r = 1; r <= 31; ++r)
        SetVariableFormulario(QStringLiteral("DescripcionRn"), quint8(r), QStringLiteral("x"));
    int vistas = 0;
    int paginasVistas = 0;
    // Checks run inside the handler because FrmRptForms exists only during the print; after the
    // call it must be null again.
    const auto anterior = Report::setPreviewHandler([&](Report &r, int copias) {
        ++vistas;
        paginasVistas = r.pageCount();
        EXPECT_EQ(copias, 2);
        EXPECT_NE(FrmRptForms, nullptr);
    });

    EXPECT_TRUE(ImprimirFormulario("Factura", path, QString(), true, true, false, 2, 0));
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(paginasVistas, 2);
    EXPECT_EQ(FrmRptForms, nullptr);
    EXPECT_TRUE(msj.pedidos().empty());

    // nothing asked for: nothing done
    EXPECT_TRUE(ImprimirFormulario("Factura", path, QString(), false, true, false, 0, 0));
    EXPECT_EQ(vistas, 1);

    // a PDF folder whose parent is missing is told, and the preview still shows
    const QString sinPadre = puesto.dir.filePath(QStringLiteral("no/existe/comprobante.pdf"));
    // The missing folder does not turn the result into a failure: the message is given and the
    // preview goes ahead.
    EXPECT_TRUE(ImprimirFormulario("Factura", path, sinPadre, true, false, false, 2, 0));
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(msj.textos(),
        QStringList { QStringLiteral("Imposible crear el Directorio Destino del PDF : \"%1\"")
                          .arg(puesto.dir.filePath(QStringLiteral("no/existe"))) });

    // a missing layout: its own message, then the print's
    msj.limpiar();
    const QString falta = puesto.archivo(QStringLiteral("falta.frm"));
    EXPECT_FALSE(ImprimirFormulario("Factura", falta, QString(), true, false, false, 1, 0));
    EXPECT_EQ(msj.textos(),
        (QStringList {
            QStringLiteral("ERROR: Imposible acceder al Formulario de Impresión ") + falta,
            QStringLiteral("Imposible Imprimir Comprobante") }));
    EXPECT_EQ(vistas, 2);
    // The handler refers to locals of this test, so the former one is put back before they
    // disappear.
    Report::setPreviewHandler(anterior);
}

TEST_F(Renderer, DefaultInvoiceToPdf)
{
    // The shipped folder is exactly what the generator makes of the descriptions.
    const QString fuentes = QStringLiteral(CORVANTA_FORMULARIOS_DIR);
    QString error;
    ASSERT_TRUE(GenerarFormularios(fuentes + "/descripciones", puesto.carpeta(), &error))
        << error.toStdString();
    const QDir generados(puesto.carpeta());
    const QDir enviados(fuentes + "/defecto");
    // Both folders are listed by name, so the lists can be compared directly; a missing or extra
    // file shows up before the contents are read.
    const QStringList archivos = generados.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(archivos, enviados.entryList(QDir::Files, QDir::Name));
    for (const QString &a : archivos)
        EXPECT_EQ(archivos::leer(generados.filePath(a)), archivos::leer(enviados.filePath(a)))
            << a.toStdString() << ": run the target formularios_defecto";

    // forms.ini names the invoice of class A for the paper type of a new point of sale; the
    // electronic one is the file with "_fe"
    NomArchFormsINI = puesto.archivo(QStringLiteral("forms.ini"));
    QString nombre;
    GetFormINI(7, QStringLiteral("Factura-A"), nombre);
    ASSERT_EQ(nombre, "factura_a.frm");
    nombre = QStringLiteral("factura_a_fe.frm");

    // At 30 rows a page, 45 articles split into 1 to 30 and 31 to 45.
    muestra::llenarComprobante(45);
    ASSERT_EQ(
        VariableFormularioPorNombre(QStringLiteral("CodBarrasAFIP"))->Valor(1).trimmed().size(),
        23);
    const QString pdf = puesto.dir.filePath(QStringLiteral("pdf/factura.pdf"));
    // A path with neither preview nor copies asks for the PDF alone.
    ASSERT_TRUE(
        ImprimirFormulario("Factura A", puesto.archivo(nombre), pdf, false, true, false, 0, 0));
    EXPECT_TRUE(msj.pedidos().empty());
    const QString texto = impresion::TextoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
    // Pages are separated by a form feed, and skipping empty parts drops the piece after the last
    // one.
    const QStringList hojas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(hojas.size(), 2);
    for (const char *esperado : { "FACTURA", "Brindlecast S.R.L.", "0003-00001234", "14/12/2026",
             "Ferretería Núñez", "30-71234567-8", "Artículo de muestra 1", "Artículo de muestra 30",
             "** Continua **", "Página 1 de 2", "76123456789012" })
        EXPECT_TRUE(hojas[0].contains(QString::fromUtf8(esperado))) << esperado;
    for (const char *esperado : { "Artículo de muestra 31", "Artículo de muestra 45",
             "Página 2 de 2", "11.070,00", "13.394,70" })
        EXPECT_TRUE(hojas[1].contains(QString::fromUtf8(esperado))) << esperado;
    // The last row of the first page must not be repeated at the top of the second.
    EXPECT_FALSE(hojas[1].contains(QStringLiteral("Artículo de muestra 30")));
}

} // namespace
