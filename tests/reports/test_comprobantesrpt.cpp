// The voucher listing: its SQL lines per parameter, the titles, the run from the main menu with
// its dialogs (and a second run that starts from the previous dates and carries no line of the
// first), the preview's PDF and workbook, and the list of a given set of vouchers (the voucher
// picker's print key) with annulled vouchers asterisked and refused id lists.

#include "platform/db/databaseerror.h"
#include "reports/comprobantesrpt.h"
#include "reports/marcoreporte.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/reports/reportes_prueba.h"
#include "tests/support/xlsxreader.h"
#include "vouchers/comprobantesmuestra.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QRegularExpression>

namespace {

using namespace reportes;
using platform::ScopedHook;

// Seven vouchers, most of them differing from the first in one trait a listing filters on: type,
// state, entity, date or point of sale. The expected counts and totals of the tests below depend
// on these exact rows.
class ComprobantesRptTest : public ReportesTest
{
protected:
    void sembrarReporte() override
    {
        factura({ 1, 101, "100.00", 13, 2, "2026-03-02", 201, 3 });
        factura({ 2, 102, "50.50", 13, 2, "2026-03-03", 202, 4 });
        // Type 12 and state 1: left out of the runs limited to type 13, but counted when listed by
        // id.
        factura({ 3, 101, "20.00", 12, 1, "2026-03-04", 201, 3 });
        // The balance is 0.00 and the total 75.00, so a listing that printed or added an annulled
        // voucher's amount would show it.
        factura({ 4, 103, "0.00", 13, 3, "2026-03-05", 201, 3, kEntidad, "75.00" }); // annulled
        factura({ 5, 101, "33.00", 13, 22, "2026-03-06", 201, 3 }); // deleted
        factura({ 6, 101, "44.00", 13, 2, "2026-03-07", 201, 3, 6 }); // another entity
        // Dated in April and at point of sale 5, so the March runs leave it out while a list of
        // ids still finds it.
        factura({ 7, 102, "10.00", 13, 2, "2026-04-01", 201, 5 });
    }
};

// Starts from a base description and sets one parameter at a time, then looks at the difference in
// SQL lines. Each statement is also run, since a line can look right and still be rejected by the
// server.
TEST_F(ComprobantesRptTest, EachParameterThatIsSetAddsItsLineAndValuesAreBound)
{
    struct TCaso
    {
        const char *Nombre;
        std::function<void(TParametrosComprobantesRpt &)> Fijar;
        // Only the start of the line when a bound value follows, because the parameter's name is
        // not part of what is checked.
        const char *Linea; // the line it adds (empty: none beyond the fixed ones)
    };
    // The lambdas in the table capture these by reference, so they must be filled before the loop
    // and outlive it.
    TREmpresa empresa, vendedor, transporte;
    empresa.IdEmpresa = 101;
    empresa.Codigo = QStringLiteral("101");
    vendedor.IdEmpresa = 201;
    vendedor.Codigo = QStringLiteral("V1");
    vendedor.Nombre = QStringLiteral("Vendedor Uno");
    transporte.IdEmpresa = 9;
    // A point-of-sale list that is not made of ids adds no line at all. The quote and backslash
    // classes add the same line as an ordinary letter, because the class is bound and never
    // written into the text.
    const TCaso casos[] = {
        { "nada", [](TParametrosComprobantesRpt &) {}, "" },
        { "empresa", [&](auto &p) { p.Filtro.Empresa = empresa; }, "AND(F.Id_Empresa   = " },
        { "vendedor", [&](auto &p) { p.Filtro.Vendedor = vendedor; }, "AND(F.Id_Vendedor  = " },
        { "transporte", [&](auto &p) { p.Filtro.Transporte = transporte; },
            "AND(GetIdTransporteFromComprobante(F.Id_Comprobante) = " },
        { "puntos", [](auto &p) { p.Filtro.IdsPtoVtaIN = QStringLiteral("3,4"); },
            "AND(F.Id_PtoVta IN(3,4))" },
        { "puntos que no son ids",
            [](auto &p) { p.Filtro.IdsPtoVtaIN = QStringLiteral("3) OR (1=1"); }, "" },
        { "provincia", [](auto &p) { p.Filtro.CodProvincia = 2; }, "AND(F.CodigoProvincia = " },
        { "clase", [](auto &p) { p.Filtro.ClaseEmpresa = u'C'; },
            "AND (GetIdClaseEmpresa(F.Id_Empresa) = " },
        { "clase comilla", [](auto &p) { p.Filtro.ClaseEmpresa = u'\''; },
            "AND (GetIdClaseEmpresa(F.Id_Empresa) = " },
        { "clase barra", [](auto &p) { p.Filtro.ClaseEmpresa = u'\\'; },
            "AND (GetIdClaseEmpresa(F.Id_Empresa) = " },
        { "estados",
            [](auto &p) {
                p.Estados = SetOfByte { 2, 3 };
            },
            "AND (F.Estado IN (2,3))" },
    };
    // Present in every case, whatever else is set: the date range, the types and the order.
    const QStringList fijas { QStringLiteral("WHERE (F.Fecha >= :desde) AND (F.Fecha <= :hasta)"),
        QStringLiteral("AND (F.TipoComprobante  IN (13))"),
        QStringLiteral("ORDER BY F.FECHA, F.TipoComprobante, F.NroComprobante") };
    TParametrosComprobantesRpt base;
    base.Desde = QDateAFecha(QDate(2026, 3, 1));
    base.Hasta = QDateAFecha(QDate(2026, 3, 31));
    base.Tipos = SetOfByte { 13 };
    // Taken from the same function with no filter set, so whatever it always adds is cancelled out
    // in the comparison below.
    const QStringList lineasBase = DescripcionComprobantesRpt(base).Niveles[0].Sql.Lineas;
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nombre);
        TParametrosComprobantesRpt p = base;
        c.Fijar(p);
        const TDescripcionGrilla d = DescripcionComprobantesRpt(p);
        const TSqlGrilla &s = d.Niveles[0].Sql;
        for (const QString &f : fijas)
            EXPECT_TRUE(s.Lineas.contains(f)) << f.toStdString();
        // The base lines, one more line when the parameter is set, the filter of the user.
        QStringList extra = s.Lineas;
        // Removes one occurrence per base line, so a line that was added twice would remain in
        // extra and fail the count.
        for (const QString &l : lineasBase)
            extra.removeOne(l);
        if (*c.Linea) {
            ASSERT_EQ(extra.size(), 1);
            EXPECT_TRUE(extra[0].startsWith(QLatin1String(c.Linea))) << extra[0].toStdString();
        } else {
            EXPECT_TRUE(extra.isEmpty()) << extra.join(u'|').toStdString();
        }
        // Every value is bound, and the statement runs as the server reads it.
        const QString sql = s.Expandido();
        // A colon followed by a lower-case letter is a parameter such as :desde left without its
        // value. Times like 00:00:00 do not match, as digits follow their colons.
        EXPECT_FALSE(sql.contains(QRegularExpression(QStringLiteral(":[a-z]"))))
            << sql.toStdString();
        TReporteGrilla r(d);
        EXPECT_NO_THROW(r.Leer()) << sql.toStdString();
    }
    // A class holding a quote is matched as that text (no company has it).
    TParametrosComprobantesRpt comilla = base;
    comilla.Filtro.ClaseEmpresa = u'\'';
    TReporteGrilla r(DescripcionComprobantesRpt(comilla));
    // Leer returns false when there are no rows. A quote that broke the statement would throw
    // instead, so false means that it ran and matched nothing.
    EXPECT_FALSE(r.Leer());
}

// Both sets are given with the higher value first, so naming 12 and 2 shows that the title takes
// the lowest member and not the first one written. The dates stay unset because only the titles
// are read and nothing is run.
TEST_F(ComprobantesRptTest, TitlesNameTheLowestTypeAndStateAndWhatWasChosen)
{
    TParametrosComprobantesRpt p;
    p.Tipos = SetOfByte { 13, 12 };
    p.Estados = SetOfByte { 3, 2 };
    p.Filtro.Vendedor.IdEmpresa = 201;
    p.Filtro.Vendedor.Codigo = QStringLiteral("V1");
    p.Filtro.Vendedor.Nombre = QStringLiteral("Vendedor Uno");
    p.Filtro.CodProvincia = 2;
    p.Filtro.ClaseEmpresa = u'C';
    const TDescripcionGrilla d = DescripcionComprobantesRpt(p);
    // Each chosen filter adds its part in a fixed order: seller as (code)name, then province, then
    // company class.
    const QString resto = GetNombreComprobante(12) + QStringLiteral(" (") + GetNombreEstado(2)
        + QStringLiteral(") del Vendedor(V1)Vendedor Uno de Prov: (2) de ClaseEmp: (C)");
    EXPECT_EQ(d.Titulo, QStringLiteral("Reporte de Comprobantes Tipo ") + resto);
    EXPECT_EQ(d.TituloEtiqueta, QStringLiteral("Comprobantes Tipo ") + resto);
    // With an empty type name the comparisons above would still hold, so the name is checked on
    // its own.
    EXPECT_FALSE(GetNombreComprobante(12).trimmed().isEmpty());
}

// One call of the command loops over types, dates and filter until the types dialog is cancelled.
// The hooks count their calls to tell the runs apart: the first sets everything, the second keeps
// the dates offered and an empty filter, the third cancels.
TEST_F(ComprobantesRptTest, TheMenuListingRunsUntilCancelledStartingEachRunFromThePreviousDates)
{
    MsjGuion guion;
    QStringList sentencias;
    // Keeps the previous observer to put it back at the end; this one writes to a local list and
    // must not outlive the test.
    auto observador = FijarObservadorSqlReportes([&](const QString &s) { sentencias << s; });
    int tipos = 0, fechas = 0;
    ScopedHook<bool(SetOfByte &, SetOfByte &, bool, bool, bool)> hTipos(
        DialogosReportes().TiposEstados, [&](SetOfByte &t, SetOfByte &e, bool, bool, bool) {
            ++tipos;
            // Two runs are accepted and the third request ends the loop, which is why three calls
            // are expected below.
            if (tipos > 2)
                return false;
            t = SetOfByte { 13 };
            e = SetOfByte { 2 };
            return true;
        });
    QList<QDate> desdeOfrecido;
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> hFechas(
        DialogosReportes().RangoFechas, [&](const QString &titulo, TDateTime &d, TDateTime &h) {
            EXPECT_EQ(titulo, QStringLiteral("Comprobantes Entre Fechas"));
            // Recorded before the dates are changed, so it holds what the command offered and not
            // what the hook answers.
            desdeOfrecido << FechaAQDate(d);
            // Only the first run sets the range; the second accepts what it is offered, so its
            // rows also depend on the dates having been kept.
            if (++fechas == 1) {
                d = QDateAFecha(QDate(2026, 3, 1));
                h = QDateAFecha(QDate(2026, 3, 31));
            }
            return true;
        });
    int filtros = 0;
    ScopedHook<bool(TFiltroRptComprobantes &)> hFiltro(
        DialogosReportes().FiltroComprobantes, [&](TFiltroRptComprobantes &f) {
            // Clears the filter on every call, so anything of the first run found in the second
            // statement would come from the command and not from this hook.
            f = TFiltroRptComprobantes();
            if (++filtros == 1) {
                // A seller, two points of sale, a province.
                f.Vendedor.IdEmpresa = 201;
                f.Vendedor.Codigo = QStringLiteral("V1");
                f.Vendedor.Nombre = QStringLiteral("Vendedor Uno");
                f.IdsPtoVtaIN = QStringLiteral("3,4");
                f.CodProvincia = 2;
            }
            return true;
        });
    const QString xlsx = carpeta.filePath(QStringLiteral("listado.xlsx"));
    // Prepares the answer to the file dialog that the Excel action opens during the first preview.
    guion.elegirArchivo(xlsx);
    bool exportado = false;
    // Takes over the preview for this test because the Excel action can only be reached while the
    // report is in view. It still writes each PDF and records it in vista. The lambda captures
    // locals by reference, so the earlier handler is put back right after the command.
    auto anterior
        = platform::report::Report::setPreviewHandler([&](platform::report::Report &r, int) {
              const QString pdf
                  = carpeta.filePath(QStringLiteral("vista%1.pdf").arg(vista->archivos.size() + 1));
              QString error;
              EXPECT_TRUE(r.exportPdf(pdf, &error)) << error.toStdString();
              vista->archivos << pdf;
              vista->titulos << r.title;
              // The flag limits the export to the first preview, since a single file choice was
              // prepared.
              if (!exportado)
                  for (const auto &a : TReporteGrilla::ReporteEnVista()->OpcionesVista().actions)
                      if (a.text == QStringLiteral("Excel")) {
                          a.run();
                          exportado = true;
                      }
          });
    ComandoMenu(QStringLiteral("ActCompImpCompro"))();
    platform::report::Report::setPreviewHandler(anterior);
    FijarObservadorSqlReportes(observador);

    EXPECT_EQ(tipos, 3);
    ASSERT_EQ(vista->archivos.size(), 2);
    // The second run offered the first run's dates again.
    ASSERT_EQ(desdeOfrecido.size(), 2);
    EXPECT_EQ(desdeOfrecido[1], QDate(2026, 3, 1));
    // Its SQL holds no line of the first run's choices.
    ASSERT_EQ(sentencias.size(), 2);
    // The observed statement has its values written in, so the seller shows as 201 and not as a
    // parameter name.
    EXPECT_TRUE(sentencias[0].contains(QStringLiteral("AND(F.Id_Vendedor  = 201)")));
    EXPECT_TRUE(sentencias[0].contains(QStringLiteral("AND(F.Id_PtoVta IN(3,4))")));
    EXPECT_TRUE(sentencias[0].contains(QStringLiteral("AND(F.CodigoProvincia = 2)")));
    EXPECT_FALSE(sentencias[1].contains(QStringLiteral("Id_Vendedor")));
    EXPECT_FALSE(sentencias[1].contains(QStringLiteral("Id_PtoVta IN")));
    EXPECT_FALSE(sentencias[1].contains(QStringLiteral("CodigoProvincia")));

    // First run: the seller's unpaid vouchers of March at points 3 and 4: only voucher 1.
    const QString uno = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(uno.contains(QStringLiteral("Almacén Norte")));
    EXPECT_FALSE(uno.contains(QStringLiteral("Bazar Sur")));
    EXPECT_TRUE(uno.contains(QStringLiteral("Cantidad de Comprobantes por Página :")));
    EXPECT_TRUE(uno.contains(QStringLiteral("Cantidad de Comprobantes :")));
    EXPECT_TRUE(uno.contains(QStringLiteral("del Vendedor(V1)Vendedor Uno")));
    // Second run: every unpaid type-13 voucher of March of this entity: 1 and 2.
    const QString dos = impresion::TextoPdf(vista->archivos[1]);
    EXPECT_TRUE(dos.contains(QStringLiteral("Almacén Norte")));
    EXPECT_TRUE(dos.contains(QStringLiteral("Bazar Sur")));
    // 100.00 of voucher 1 plus 50.50 of voucher 2. Voucher 7 falls in April and the 44.00 belongs
    // to entity 6.
    EXPECT_TRUE(dos.contains(QStringLiteral("150,50")));
    EXPECT_FALSE(dos.contains(QStringLiteral("44,00")));
    const QImage pagina
        = impresion::RenderizarPagina(vista->archivos[1], QStringLiteral("listado"));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_GT(pagina.width(), pagina.height()); // landscape
    EXPECT_GT(impresion::PixelesOscuros(pagina), 2000);

    // The workbook of the first preview: its row and the totals row.
    ASSERT_TRUE(exportado);
    const auto celdas = testsupport::readSheetCells(xlsx);
    EXPECT_EQ(celdas.value(QStringLiteral("A1")).value, QStringLiteral("Tipo y Número"));
    EXPECT_EQ(celdas.value(QStringLiteral("E2")).value, QStringLiteral("Almacén Norte"));
    // Row 3 is the totals row and carries no company name. With a single voucher listed, its
    // figures equal those of row 2.
    EXPECT_TRUE(celdas.value(QStringLiteral("E3")).value.isEmpty());
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("M2")).value.toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("M3")).value.toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("N3")).value.toDouble(), 100.0);
}

// Goes through the picker's own window, so it also covers the path from its key to the listing.
// Ids 5 and 6 are in the request on purpose: one is deleted and the other belongs to another
// entity, and neither may print.
TEST_F(ComprobantesRptTest, ThePickersPrintKeyListsExactlyItsRowsWithAnnulledOnesAsterisked)
{
    MsjGuion guion;
    QString ids = QStringLiteral("1,2,3,4,5,6");
    // Set up before the picker is opened, because the call below does not return until the window
    // closes. F7 prints and Escape then closes it.
    dialogos::AlMostrarse<TFrmComprobantesMuestra>([](TFrmComprobantesMuestra *f) {
        QTest::keyClick(f, Qt::Key_F7);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    SeleccionarComprobantesDeLista({}, ids);
    ASSERT_EQ(vista->archivos.size(), 1);
    // The title ends in a space because a list of ids names no type, state or filter after it.
    EXPECT_EQ(vista->titulos[0], QStringLiteral("Reporte de Comprobantes "));
    const QString t = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Almacén Norte")));
    EXPECT_TRUE(t.contains(QStringLiteral("Bazar Sur")));
    EXPECT_TRUE(t.contains(QStringLiteral("Corralón Oeste"))); // annulled, listed
    EXPECT_TRUE(t.contains(QStringLiteral("**********")));
    EXPECT_FALSE(t.contains(QStringLiteral("75,00"))); // its amounts do not print
    EXPECT_FALSE(t.contains(QStringLiteral("33,00"))); // deleted
    EXPECT_FALSE(t.contains(QStringLiteral("44,00"))); // another entity
    // Counted (4), not totalled: 100 + 50.50 + 20.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Cantidad de Comprobantes :\\s+4"))))
        << t.toStdString();
    // The annulled voucher's 75.00 stays out of this sum although the voucher is one of the four
    // counted.
    EXPECT_TRUE(t.contains(QStringLiteral("170,50")));
}

TEST_F(ComprobantesRptTest, AnIdListMustHoldOnlyDigitsAndCommasAndALongOneIsListedWhole)
{
    MsjGuion guion;
    // The text is refused with a single message and nothing is previewed.
    ServiciosMuestraComprobantes().ImprimirComprobantesPorIds(QStringLiteral("1) OR (1=1"));
    EXPECT_TRUE(vista->archivos.isEmpty());
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.textos().value(0).contains(QStringLiteral("no es válida")));

    // An empty list names no voucher, so no preview follows.
    ServiciosMuestraComprobantes().ImprimirComprobantesPorIds(QString());
    EXPECT_TRUE(vista->archivos.isEmpty());

    // Thousands of ids, most of them of no voucher: the listing holds the stored ones.
    QStringList muchos;
    // Joined with commas these ids make a text of about 349,000 characters, so a limit on the
    // length of the list would lose vouchers or fail. The stored ones are 1, 2, 3, 4 and 7, which
    // gives the count of 5; 5 is deleted and 6 belongs to another entity.
    for (int i = 1; i <= 60000; ++i)
        muchos << QString::number(i);
    ServiciosMuestraComprobantes().ImprimirComprobantesPorIds(muchos.join(u','));
    // On failure it prints the messages shown, which tell a refused list apart from a preview that
    // did not come.
    ASSERT_EQ(vista->archivos.size(), 1) << guion.textos().join(u'\n').toStdString();
    const QString t = impresion::TextoPdf(vista->archivos[0]);
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Cantidad de Comprobantes :\\s+5"))))
        << t.toStdString();
}

} // namespace
