// Company reports: the listing by code, by name and by seller (with the last current-account
// date), the last operation of each company (companies without one last), the CUIT check with
// its reasons, the address labels (their query, a print before any preview, the sheet as a PDF)
// and the bought-and-sold grid.

#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "printing/kzforms.h"
#include "reports/empresas/empresasrpt.h"
#include "reports/empresas/frmempresasrpt.h"
#include "reports/movimientos/frmcompraventa.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/impresion_prueba.h"
#include "tests/reports/movimientos_prueba.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using namespace reportes;

// Seeds companies, vouchers and current-account rows on top of the base fixture's data. The tests
// share these rows, and the expected code lists name them exactly, so a changed state, seller,
// class or CUIT moves results in several tests at once.
class EmpresasRptTest : public MovimientosTest
{
protected:
    // Works mostly by UPDATE, so companies 101 to 104, 201 and 202 must already exist when it
    // runs: an UPDATE that matches no row changes nothing and raises no error.
    void sembrarMovimientos() override
    {
        // CUITs: 101 valid with dashes, 102 ten digits, 103 zeros in 3 to 10, 104 a wrong check
        // digit, 201 and 202 valid; a deleted company and one of entity 6 with bad ones.
        exec("UPDATE Empresas SET CUIT = '20-11111111-2' WHERE Id_Empresa = 101");
        exec("UPDATE Empresas SET CUIT = '2011111111' WHERE Id_Empresa = 102");
        // Only the zeros rule can reject this one. With the weights 5,4,3,2,7,6,5,4,3,2 the sum is
        // 2*5 = 10, and 11 - 10 = 1 is the digit it carries.
        exec("UPDATE Empresas SET CUIT = '20000000001' WHERE Id_Empresa = 103");
        // The weighted sum is 142, which leaves 10 modulo 11, so the check digit would be 11 - 10
        // = 1 and the final 0 is wrong.
        exec("UPDATE Empresas SET CUIT = '30712345670' WHERE Id_Empresa = 104");
        exec("UPDATE Empresas SET CUIT = '20222222223' WHERE Id_Empresa IN (201, 202)");
        // Seller 201 gets companies 101 to 103 and not 104, which is what lets the listing by
        // seller be told apart from the full one.
        exec("UPDATE Empresas SET Id_Sucursal = 1, Estado = 20, Id_Vendedor = 201, "
             "FechaCreacion = '2025-01-01' WHERE Id_Empresa IN (101, 102, 103)");
        exec(
            "UPDATE Empresas SET Id_Sucursal = 1, Estado = 20 WHERE Id_Empresa IN (104, 201, 202)");
        // Both CUITs have a single digit and would fail on length, so either company turning up in
        // the check means that the state filter or the entity filter was lost.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CUIT, Estado) VALUES (105, 5, 1, '105', 'Borrada', 'C', '1', 22), "
             "(601, 6, 1, '601', 'Ajena', 'C', '2', 20)");
        // Vouchers: 101 in March, 102 in February; 103 and 104 none of the kinds.
        factura({ 1, 101, "10.00", 13, 2, "2026-01-10", 201 });
        factura({ 2, 102, "10.00", 13, 2, "2026-02-10", 201 });
        // The second voucher of 101 makes "last" meaningful: the query has to pick 10 March over
        // 10 January.
        factura({ 3, 101, "10.00", 13, 2, "2026-03-10", 201 });
        // The newest date of all, but of type 22. It must not count when type 13 is asked for.
        factura({ 4, 103, "10.00", 22, 2, "2026-03-20", 201 });
        // Only 101 has current-account rows. The later of the two dates is the one the listing by
        // seller has to print.
        exec("INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_Comprobante, Id_Empresa, Fecha, "
             "Estado) VALUES (5, 1, 1, 101, '2026-01-10', 20), (5, 1, 3, 101, '2026-03-10', 20)");
    }

    // Returns one column in row order, so comparing the result checks the sort as well as the
    // content. Values are trimmed to keep padding out of the comparison, and a table without rows
    // gives an empty list.
    static QStringList columna(const TTablaGrilla &t, const char *campo)
    {
        QStringList r;
        for (size_t f = 0; f < t.Filas.size(); ++f)
            r << t.Texto(int(f), QLatin1String(campo)).trimmed();
        return r;
    }
};

TEST_F(EmpresasRptTest, TheListingByCodeNameAndSellerWithTheLastCurrentAccountDate)
{
    // The same parameters are reused and changed step by step, so each later query keeps the
    // filters set before it.
    TParamEmpresas p;
    p.Clases = ClasesEmpresa(QStringLiteral("*"));
    TDescripcionGrilla d = DescripcionEmpresas(p);
    EXPECT_EQ(d.TituloEtiqueta, QStringLiteral("Empresas Ordenadas por Código de Clase (Todas)"));
    // Companies 105 and 601 are missing because of their state and entity. The apostrophe in
    // O'Hara also has to come through the query intact.
    EXPECT_EQ(columna(LeerFilas(d.Niveles[0].Sql), "Codigo"),
        QStringList({ "101", "102", "103", "O'Hara", "V1", "V2" }));
    p.PorNombre = true;
    p.Clases = ClasesEmpresa(QStringLiteral("C"));
    EXPECT_EQ(columna(LeerFilas(DescripcionEmpresas(p).Niveles[0].Sql), "Nombre"),
        QStringList({ "Almacén Norte", "Bazar Sur", "O'Hara Hnos" }));
    // Order by name and class C are still set here. The category removes 101 and leaves 102 and
    // O'Hara, while Cat supplies the text expected at the end of the title.
    p.IdCat = 2;
    p.Cat = QStringLiteral("Minoristas");
    d = DescripcionEmpresas(p);
    EXPECT_TRUE(d.Titulo.endsWith(QStringLiteral(" Cat.: Minoristas")));
    EXPECT_EQ(columna(LeerFilas(d.Niveles[0].Sql), "Codigo"), QStringList({ "102", "O'Hara" }));

    // By seller: no class asked, one seller, the "Ult.Cta.Cte" column filled.
    MsjGuion guion;
    GuionDialogos g;
    // Answers are scripted for the seller only. The category question has none and must still let
    // the command go on to ask for the seller.
    g.empresas = { empresa(201, QStringLiteral("V1"), QStringLiteral("Vendedor Uno")) };
    ComandoMenu(QStringLiteral("ActVendedoresEmpresasDeVendedor"))();
    EXPECT_EQ(g.llamadas,
        QStringList({ "Categoria:Seleccione una Categoria", "Empresa:Seleccione Vendedor" }));
    // Fatal on purpose: the lines below index the first preview.
    ASSERT_EQ(vista->archivos.size(), 1);
    EXPECT_TRUE(vista->titulos[0].endsWith(QStringLiteral(" del Vendedor Vendedor Uno")));
    const QString t = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Ult.Cta.Cte")));
    // The later current-account date of company 101, 2026-03-10, as the report formats it.
    EXPECT_TRUE(t.contains(QStringLiteral("10/03/26")));
    EXPECT_TRUE(t.contains(QStringLiteral("Bazar Sur")));
    // Company 104 was seeded without a seller, so its name would show that the seller filter was
    // not applied.
    EXPECT_FALSE(t.contains(QStringLiteral("O'Hara")));
}

TEST_F(EmpresasRptTest, TheLastOperationListsTheLatestVoucherAndCompaniesWithoutOneLast)
{
    // Type 13 goes in as text. The empty second argument leaves the points of sale open, and the
    // final 0 asks for no zone.
    const TSqlGrilla sql = SqlUltimaOperacion(
        ConjuntoATexto(SetOfByte { 13 }), QString(), ClasesEmpresa(QStringLiteral("C")), 0);
    const TTablaGrilla t = LeerFilas(sql);
    EXPECT_EQ(columna(t, "Codigo"), QStringList({ "101", "102", "O'Hara" }));
    EXPECT_EQ(t.Fecha(0, QStringLiteral("Fecha")), QDate(2026, 3, 10)); // not January's
    // Row 2 is O'Hara, which has no voucher. The company stays in the result with blank voucher
    // columns instead of dropping out.
    EXPECT_TRUE(t.Texto(2, QStringLiteral("TipoYNroComprobanteLegal")).isEmpty());
    EXPECT_TRUE(t.Texto(2, QStringLiteral("Dias")).isEmpty());
    // Days run from the voucher to the current date, so the expected number is computed at run
    // time: on 20 March 2026 it would be 10.
    EXPECT_EQ(t.Texto(0, QStringLiteral("Dias")).toInt(),
        QDate(2026, 3, 10).daysTo(QDate::currentDate()));
    // A zone: company 103 alone in zone 1 besides 101.
    EXPECT_EQ(columna(LeerFilas(SqlUltimaOperacion(
                          QStringLiteral("13"), QString(), ClasesEmpresa(QStringLiteral("*")), 1)),
                  "Codigo"),
        QStringList({ "101", "103" }));
    // Points of sale: none of company 101's vouchers is of point 4.
    const TTablaGrilla p4 = LeerFilas(SqlUltimaOperacion(
        QStringLiteral("13"), QStringLiteral("4"), ClasesEmpresa(QStringLiteral("C")), 0));
    // The point of sale narrows the vouchers, not the companies: row 0 is still there, with its
    // voucher blank.
    EXPECT_TRUE(p4.Texto(0, QStringLiteral("TipoYNroComprobanteLegal")).isEmpty());

    // The screen: its grid, F7 previews the report, Esc closes.
    MsjGuion guion;
    GuionDialogos g;
    g.movimientos = { { QStringLiteral("13"), QString() } };
    // Starts at -1 so that a screen that never opened differs from one that opened with no rows.
    int filas = -1;
    // Registered before the command runs, because the keys have to be sent while the screen is
    // open. F7 comes first, as Esc closes it.
    dialogos::AlMostrarse<TFrmGrillaReporte>([&](TFrmGrillaReporte *f) {
        filas = f->MyQuery->recordCount();
        QTest::keyClick(f, Qt::Key_F7);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActEmpresasImprimeCompraVenta"))();
    // The six are 101, 102, 103, O'Hara, V1 and V2.
    EXPECT_EQ(filas, 6); // every company of the branch, without a class chosen
    ASSERT_EQ(vista->archivos.size(), 1);
    EXPECT_EQ(vista->titulos[0], QStringLiteral("Ultimas operaciones Vendidos"));
    const QString pdf = impresion::TextoPdf(vista->archivos[0]);
    // This name is not among the three of class C, so the preview, like the grid, is not limited
    // to that class.
    EXPECT_TRUE(pdf.contains(QStringLiteral("Mitre 10")));
}

TEST_F(EmpresasRptTest, TheCuitCheckGivesEachReasonWithinTheEntity)
{
    // An empty reason means a valid CUIT. The first row has 13 characters but 11 digits, so the
    // length must be counted without the dashes.
    const struct
    {
        const char *Cuit, *Motivo;
    } casos[] = {
        { "20-11111111-2", "" },
        { "2011111111", "Longitud incorrecta (10 dígitos)" },
        { "20000000001", "Dígitos 3 a 10 en cero" },
        { "30712345670", "Dígito verificador incorrecto" },
        { "", "Longitud incorrecta (0 dígitos)" },
    };
    // The reasons hold accented letters in UTF-8, hence fromUtf8; read as Latin-1, each accent
    // would become two characters and no comparison would match.
    for (const auto &c : casos)
        EXPECT_EQ(MotivoCUITIncorrecto(QLatin1String(c.Cuit)), QString::fromUtf8(c.Motivo))
            << c.Cuit;
    const QHash<qint64, QString> m = EmpresasConCUITIncorrecto();
    // QHash returns its keys in no defined order, so they are sorted before being compared.
    QList<qint64> ids = m.keys();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<qint64>({ 102, 103, 104 }));

    // The screen: the status line, F7 previews the report with phone and reason.
    MsjGuion guion;
    QString estado;
    dialogos::AlMostrarse<TFrmGrillaReporte>([&](TFrmGrillaReporte *f) {
        estado = f->LblEstado->text();
        QTest::keyClick(f, Qt::Key_F7);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActEmpresasVerifCUIT"))();
    EXPECT_EQ(estado, QStringLiteral("Empresa con CUIT Incorrecto : 3"));
    ASSERT_EQ(vista->archivos.size(), 1);
    const QString t = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("4400002"))); // the phone
    EXPECT_TRUE(t.contains(QStringLiteral("Dígito verificador incorrecto")));
    // Company 101 has a valid CUIT and must stay out of the report.
    EXPECT_FALSE(t.contains(QStringLiteral("Almacén Norte")));

    // Every CUIT valid: the box and no screen.
    exec("UPDATE Empresas SET CUIT = '20222222223' WHERE Id_Entidad = 5");
    // A second script, so that its texts hold only the boxes of this run.
    MsjGuion otro;
    ComandoMenu(QStringLiteral("ActEmpresasVerifCUIT"))();
    EXPECT_EQ(otro.textos(),
        QStringList({ QStringLiteral("No se encontraron empresas con el CUIT incorrecto.") }));
    // Still the single preview from the first run: with nothing to list, the command adds none.
    EXPECT_EQ(vista->archivos.size(), 1);
}

// A sheet with two labels, each field name ending in the number of its label. The boxes span 20 to
// 170 and 190 to 340 vertically, and each pair of texts falls inside its own box.
const char *const kEtiquetas = R"(
pagina papel=9 ancho=794 alto=1123 orientacion=vertical renglones=2 descripcion=60 sinlimite=0
fuente nombre="Arial" tam=10 color=000000
figura top=20 left=20 alto=150 ancho=360 pluma=1 "E1"
texto top=30 left=30 alto=18 negrita "EtiNombreCliente1"
texto top=50 left=30 alto=18 "EtiDireccionCliente1"
figura top=190 left=20 alto=150 ancho=360 pluma=1 "E2"
texto top=200 left=30 alto=18 negrita "EtiNombreCliente2"
texto top=220 left=30 alto=18 "EtiDireccionCliente2"
)";

TEST_F(EmpresasRptTest, LabelsPrintThePreviewedCompaniesAndNothingBeforeAPreview)
{
    // The query: class, category 1 (the first one) and order.
    auto codigos = [](const TSqlGrilla &s) { return columna(LeerFilas(s), "Codigo"); };
    EXPECT_EQ(codigos(SqlEtiquetasEmpresas(u'C', 1, false)), QStringList({ "101" }));
    // Sorted by name, V2 comes before V1; the next check sorts by code and gets them the other way
    // round.
    EXPECT_EQ(codigos(SqlEtiquetasEmpresas(u'*', 0, true)),
        QStringList({ "101", "102", "103", "O'Hara", "V2", "V1" }));
    EXPECT_EQ(codigos(SqlEtiquetasEmpresas(u'V', 0, false)), QStringList({ "V1", "V2" }));

    PuestoFormularios puesto;
    InicializarRegSucursal(1, kEntidad);
    // The path is set and the folder created before the two files are written. The name that
    // forms.ini gives for Eti1 is the base name of the layout file saved below.
    SetDefaultFormsPath(puesto.carpeta());
    QDir().mkpath(puesto.carpeta());
    archivos::escribir(puesto.archivo("forms.ini"), "[Etiquetas]\r\nEti1=etiquetas\r\n");
    impresion::GuardarLayoutDescrito(puesto.archivo("etiquetas.frm"), QLatin1String(kEtiquetas));
    QStringList titulos;
    const QString pdf = carpeta.filePath(QStringLiteral("etiquetas.pdf"));
    // Stands in for the printing service: it notes each title, then calls the real global function
    // with the PDF path as its third argument. The leading :: names that function rather than the
    // hooked service.
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        h(ServiciosImpresionComprobante().ImprimirFormulario,
            [&](const QString &t, const QString &f, const QString &, bool, bool multi, bool fuentes,
                quint8, quint8 impresora) {
                titulos << t;
                return ::ImprimirFormulario(t, f, pdf, false, multi, fuentes, 0, impresora);
            });
    MsjGuion guion;
    dialogos::AlMostrarse<TfrmEtiquetasEmpresas>([&](TfrmEtiquetasEmpresas *f) {
        // Before any preview: nothing printed, the user told to preview first.
        QTest::keyClick(f, Qt::Key_F7);
        EXPECT_TRUE(titulos.isEmpty());
        // The class is chosen by its data value, so the test does not depend on its position in
        // the list.
        f->CboClase->setCurrentIndex(f->CboClase->findData(QStringLiteral("C")));
        f->CboOrden->setCurrentIndex(1);
        f->BtnPrevisualizar->click();
        EXPECT_EQ(f->MyQEmpresas->recordCount(), 3);
        f->BtnImprimir->click();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu(QStringLiteral("ActEtiquetasEmpresas"))();
    // The first box comes from the F7 pressed before the preview. value(0) gives an empty string
    // if no box appeared, so the check fails instead of reading out of range.
    EXPECT_EQ(
        guion.textos().value(0), QStringLiteral("Previsualice las empresas antes de imprimir."));
    // Three companies at two labels a sheet need two sheets, the second one half filled.
    EXPECT_EQ(titulos, QStringList({ "EtiClientes_Pag1", "EtiClientes_Pag2" }));
    const QImage pagina = impresion::RenderizarPagina(pdf, QStringLiteral("etiquetas_empresas"));
    ASSERT_FALSE(pagina.isNull());
    // A blank sheet would also render as a valid image, so the dark pixels are what prove that
    // something was drawn.
    EXPECT_GT(impresion::PixelesOscuros(pagina), 500);
    // These two outlive the test; clearing them keeps a later test from taking the layout of this
    // temporary folder as already loaded.
    FormularioCargado = false;
    ArchivoFormulario.clear();
}

TEST_F(EmpresasRptTest, TheBoughtAndSoldGridShowsEachArticlesQuantitiesWithDecimals)
{
    // Type 26 adds to TotIng, while the next line, with the default type, adds to TotEgr. Both
    // belong to article A1 and end up in one row, 2,50 and 1,25.
    linea({ .Id = 1, .Comp = 10, .Fecha = "2026-03-02", .Tipo = 26, .Cantidad = "2.5" });
    linea({ .Id = 2, .Comp = 11, .Fecha = "2026-03-03", .Cantidad = "1.25" });
    linea({ .Id = 3,
        .Comp = 12,
        .Fecha = "2026-03-04",
        .Tipo = 26,
        .Articulo = 2,
        .Cantidad = "4",
        .Rubro = 2 });
    MsjGuion guion;
    GuionDialogos g;
    // Two date answers and one category answer: the second category question and the third date
    // question find their lists used up and count as cancelled.
    g.fechas
        = { { QDate(2026, 3, 1), QDate(2026, 3, 31) }, { QDate(2026, 3, 1), QDate(2026, 3, 31) } };
    g.rubros = { { QStringLiteral("1,2"), QStringLiteral("1,2") } };
    QStringList celdas;
    dialogos::AlMostrarse<TFrmArticulosMuestraMovCompraVenta>([&](TFrmArticulosMuestraMovCompraVenta
                                                                      *f) {
        // displayText is read for the totals because the format is under test: 2.5 has to show as
        // 2,50.
        for (f->MyQMovs->first(); !f->MyQMovs->eof(); f->MyQMovs->next())
            celdas << f->MyQMovs->fieldByName(QStringLiteral("CodigoArticulo")).asString().trimmed()
                    + u'|' + f->MyQMovs->fieldByName(QStringLiteral("TotIng")).displayText() + u'|'
                    + f->MyQMovs->fieldByName(QStringLiteral("TotEgr")).displayText();
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Dates, categories, the grid; dates again, categories cancelled: back to the dates, which
    // are cancelled.
    ComandoMenu(QStringLiteral("ActArticuloMuestraCompraVenta"))();
    // One entry for each article also shows that the grid opened just once; a second opening would
    // have appended its rows again.
    EXPECT_EQ(celdas, QStringList({ "A1|2,50|1,25", "A2|4,00|0,00" }));
    // The first two date questions are answered and the third is cancelled. The prefix keeps the
    // category questions out of the count.
    EXPECT_EQ(g.llamadas.filter(QStringLiteral("Fechas:")).size(), 3);
}

} // namespace
