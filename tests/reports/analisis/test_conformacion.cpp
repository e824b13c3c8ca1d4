// The payment composition report: cash and cheque lines (the cheque's fixed-width description), a
// dollar line at its rate, a credit note by its number, a voucher without lines and without total
// band, deleted lines out, the summary, the company question and the loop of the dialogs.

#include "reports/analisis/conformacion.h"
#include "session/comandosmenu.h"
#include "tests/reports/analisis/analisis_prueba.h"
#include "tests/support/xlsxreader.h"

namespace {

using namespace analisis;
using platform::ScopedHook;

class ConformacionTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        exec("INSERT INTO Cheques (Id_Cheque, Id_Entidad, NroInterno, NroCheque, CodigoBanco, "
             "FirmanteCUIT1, Importe, Estado) VALUES (500, 5, '123', '98765', '011', "
             "'20-11111111-2', 250, 20)");
        comp({ 1, 4, 1, "2026-03-02", "350.00" }); // a collection: cash and a cheque
        comp({ 2, 5, 2, "2026-03-03", "10050.00", 2, 103 }); // a payment: dollars, a credit note
        comp({ 3, 18, 7, "2026-03-01", "50.00", 2, 103 }); // the credit note itself
        comp({ 4, 4, 4, "2026-03-04", "0.00", 2, 102 }); // no lines
        comp({ 5, 4, 5, "2026-03-05", "80.00", 22 }); // deleted
        auto linea = [&](int id, int comp, int modo, const char *importe, const char *divisa,
                         const char *cot, int idModo = 0, int estado = 20) {
            exec(QStringLiteral(
                "INSERT INTO ComprobantesFormaPagoDetalle (Id_CompFormaPagoDet, Id_Comprobante, "
                "Tipo, Fecha, ModoPago, Importe, Divisa, Cotizacion, Id_ComprobanteModoPago, "
                "Estado) VALUES (%1, %2, 4, '2026-03-02', %3, %4, '%5', %6, %7, %8)")
                     .arg(id)
                     .arg(comp)
                     .arg(modo)
                     .arg(QLatin1String(importe), QLatin1String(divisa), QLatin1String(cot))
                     .arg(idModo)
                     .arg(estado));
        };
        linea(1, 1, 1, "100", "P", "1");
        linea(2, 1, 2, "250", "P", "1", 500);
        linea(3, 1, 1, "999", "P", "1", 0, 22); // a deleted line
        linea(4, 2, 1, "10", "D", "1000");
        linea(5, 2, 6, "50", "P", "1", 3);
        linea(6, 5, 1, "80", "P", "1");
    }
    static TParametrosConformacion marzo()
    {
        TParametrosConformacion p;
        p.Desde = QDateAFecha(QDate(2026, 3, 1));
        p.Hasta = QDateAFecha(QDate(2026, 3, 31));
        p.Tipos = SetOfByte { 4, 5 };
        return p;
    }
};

TEST_F(ConformacionTest, EachVoucherListsItsPaymentLinesAndTheirTotalInTheLocalCurrency)
{
    EXPECT_EQ(DescripcionModoPago(2, QStringLiteral("Cheque"), 500, QString()),
        QStringLiteral("Cheque.Int. 123         011        - Nro. 98765       20-11111111-2"));
    EXPECT_EQ(DescripcionModoPago(1, QStringLiteral("Efectivo "), 0, QString()),
        QStringLiteral("Efectivo"));
    EXPECT_EQ(DescripcionModoPago(
                  9, QStringLiteral("Retención Ganancias"), 3, QStringLiteral("0003-00000007")),
        QStringLiteral("Retención Ganancias.0003-00000007"));

    xlsx = carpeta.filePath(QStringLiteral("conformacion.xlsx"));
    ASSERT_TRUE(MostrarConformacion(marzo()));
    ASSERT_EQ(vistas.size(), 1u);
    const TVista &v = vistas[0];
    EXPECT_EQ(v.titulo,
        QStringLiteral("Reporte Conformación de Tipo ") + GetNombreComprobante(4).trimmed());
    const QStringList &t = v.textos;
    // The collection: cash and the cheque, then its composed total.
    const qsizetype efectivo = t.indexOf(QStringLiteral("Efectivo"));
    ASSERT_GE(efectivo, 0) << t.join(u'\n').toStdString();
    const qsizetype cheque = t.indexOf(
        QStringLiteral("Cheque.Int. 123         011        - Nro. 98765       20-11111111-2"));
    ASSERT_GT(cheque, efectivo);
    const qsizetype total1 = t.indexOf(QStringLiteral("Total Conformación:"));
    ASSERT_GT(total1, cheque);
    EXPECT_EQ(t.value(total1 - 1), QStringLiteral("350,00"));
    // The payment: a dollar at 1000 and the credit note by its number.
    const qsizetype dolar = t.indexOf(QStringLiteral("U$S"));
    ASSERT_GT(dolar, total1);
    EXPECT_TRUE(t.contains(QStringLiteral("Nota Crédito.0003-00000007")));
    const qsizetype total2 = t.indexOf(QStringLiteral("Total Conformación:"), total1 + 1);
    ASSERT_GT(total2, dolar);
    EXPECT_EQ(t.value(total2 - 1), QStringLiteral("10.050,00"));
    // The voucher without lines: its row and no third total band; the deleted ones out.
    EXPECT_EQ(t.count(QStringLiteral("Total Conformación:")), 2);
    EXPECT_TRUE(t.mid(total2).contains(QStringLiteral("Bazar Sur")));
    EXPECT_FALSE(t.contains(QStringLiteral("999,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("80,00")));
    // Summary: three vouchers and the final total.
    EXPECT_EQ(trasTexto(v, QStringLiteral("Cantidad de Comprobantes :")), QStringLiteral("3"));
    ASSERT_EQ(v.totales.size(), 1u);
    EXPECT_EQ(v.totales[0], imp("10400"));
    EXPECT_TRUE(t.contains(QStringLiteral("10.400,00")));
    EXPECT_GT(impresion::PixelesOscuros(impresion::RenderizarPagina(v.pdf, "conformacion")), 1000);
    // The workbook holds the payment lines.
    const auto celdas = testsupport::readSheetCells(carpeta.filePath("conformacion.xlsx"));
    EXPECT_EQ(celdas.value(QStringLiteral("A2")).value, QStringLiteral("Efectivo"));
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("E5")).value.toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(celdas.value(QStringLiteral("E6")).value.toDouble(), 10400.0);
}

TEST_F(ConformacionTest, TheMenuAsksAgainUntilTheDatesAreCancelledAndNamesTheCompany)
{
    int fechas = 0;
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> hFechas(
        DialogosReportes().RangoFechas, [&](const QString &t, TDateTime &d, TDateTime &h) {
            EXPECT_EQ(t, QStringLiteral("Comprobantes con conformación entre Fechas"));
            d = QDateAFecha(QDate(2026, 3, 1));
            h = QDateAFecha(QDate(2026, 3, 31));
            return ++fechas <= 3;
        });
    int tipos = 0;
    ScopedHook<bool(SetOfByte &, SetOfByte &, bool, bool, bool)> hTipos(
        DialogosReportes().TiposEstados, [&](SetOfByte &t, SetOfByte &, bool, bool, bool) {
            // Offered every collection and payment type; the second run cancels here.
            EXPECT_TRUE(t.contiene(4));
            EXPECT_TRUE(t.contiene(5));
            if (++tipos == 2)
                return false;
            t = SetOfByte { 4, 5 };
            return true;
        });
    ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> hEmpresa(
        DialogosReportes().CodigoEmpresa,
        [](const QString &t, TREmpresa &e, const SetOfClasesEmpresas &) {
            EXPECT_EQ(t, QStringLiteral("Empresa"));
            e.IdEmpresa = 103;
            e.Codigo = QStringLiteral("103");
            e.Nombre = QStringLiteral("Corralón Oeste");
            return true;
        });
    MsjGuion guion;
    guion.responderNo().responderSi();
    ComandoMenu(QStringLiteral("ActCompConConformacion"))();
    EXPECT_EQ(fechas, 4);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0].tabla.Filas.size(), 3u);
    // The second preview: the company's payment only.
    EXPECT_TRUE(vistas[1].titulo.endsWith(QStringLiteral(" de la Empresa (103) Corralón Oeste")));
    ASSERT_EQ(vistas[1].tabla.Filas.size(), 1u);
    EXPECT_EQ(vistas[1].totales[0], imp("10050"));
}

} // namespace
