// The sales voucher verifier: a table of number and date sequences with the lines each gives and
// the counts, the amount checks, the single type of a single taxpayer, a long gap, and the menu's
// run to the preview with its headings and summary.

#include "reports/analisis/dialogosanalisis.h"
#include "reports/analisis/verificador.h"
#include "session/comandosmenu.h"
#include "tests/reports/analisis/analisis_prueba.h"

namespace {

using namespace analisis;
using platform::ScopedHook;

constexpr int kFiscal = 3; // class 2
constexpr int kPreimpresoCompartido = 4; // class 1, one series for invoices and notes

// Each test inserts vouchers at a point of sale, runs the check over March 2026 and reads the
// result as plain texts. The two points of sale seeded here differ in whether notes count in the
// invoices' numbering, which decides if a note can fill a gap.
class VerificadorTest : public AnalisisTest
{
protected:
    void sembrarReporte() override
    {
        // These classes make the constants above true. Without the shared series flag on point of
        // sale 4, the notes in the table's cases would no longer fill the gaps between invoices.
        exec("UPDATE PuntosDeVentas SET Id_PtoVtaClase = 2 WHERE Id_PtoVta = 3");
        exec("UPDATE PuntosDeVentas SET Id_PtoVtaClase = 1, MismoNroFactNDebNCre = TRUE WHERE "
             "Id_PtoVta = 4");
    }

    struct TV
    {
        int Tipo;
        qint64 Nro;
        const char *Fecha;
        // Most cases look only at numbers and dates, so the amount can be left out.
        const char *Total = "100.00";
    };
    void vouchers(int ptoVta, std::initializer_list<TV> lista)
    {
        for (const TV &v : lista)
            comp({ ++m_id, v.Tipo, v.Nro, v.Fecha, v.Total, 2, 101, ptoVta });
    }
    // The period is fixed to March, so a voucher dated 2026-04-15 falls outside it. Both limits
    // stay at zero unless the test is about amounts.
    TResultadoVerificador verificar(int ptoVta, const char *minimo = "0", const char *maximo = "0")
    {
        TParametrosVerificador p;
        p.Desde = QDateAFecha(QDate(2026, 3, 1));
        p.Hasta = QDateAFecha(QDate(2026, 3, 31));
        p.IdPtoVta = ptoVta;
        p.Minimo = imp(minimo);
        p.Maximo = imp(maximo);
        return VerificarComprobantes(p);
    }
    // Headings get a "# " prefix and keep their spacing, while details are trimmed. The prefix
    // lets the tests count headings or search for one without matching a detail line.
    static QStringList detalle(const TResultadoVerificador &r)
    {
        QStringList l;
        for (const TLineaVerificador &x : r.Lineas)
            l << (x.EsTitulo ? QStringLiteral("# ") + x.Concepto : x.Concepto.trimmed());
        return l;
    }
    int m_id = 0;
};

TEST_F(VerificadorTest, EachSequenceGivesItsLinesAndCounts)
{
    // The two lists need not cover the whole output: lines in neither list are not checked, apart
    // from the counts and the one heading tested after each case.
    struct TCaso
    {
        const char *nombre;
        int ptoVta;
        std::vector<TV> vouchers;
        std::vector<const char *> presentes; // lines that must be there (trimmed)
        std::vector<const char *> ausentes;
        qint64 faltantes, repetidos;
    };
    // A jump in the numbers and a missing voucher are separate findings. From 1 to 4 with a note 3
    // in the shared series, the jump is reported but only 2 is missing; from 1 to 3 with number 2
    // dated in April, the jump is reported and nothing is missing. In the case going back, the
    // number check meets 7 and then 6, while the date check takes 6 as the voucher before 7 and
    // finds 7 dated a day earlier.
    const std::vector<TCaso> casos = {
        { "a gap at a fiscal point of sale", kFiscal,
            { { 12, 1, "2026-03-01" }, { 12, 2, "2026-03-02" }, { 12, 4, "2026-03-03" } },
            { "Error de Correlación al Comprobante Nº: 2 del 02/03/26 le sigue el Nº: 4 del "
              "03/03/26",
                "El Comprobante Nº: 3 Falta.", "Falta de Comprobantes   - 1",
                "Correlatividad de Fecha - Correcta.", "Comprobantes Repetidos  - Ninguno." },
            { "Correlatividad Númerica - Correcta." }, 1, 0 },
        { "a gap filled by a credit note of the shared series", kPreimpresoCompartido,
            { { 12, 1, "2026-03-01" }, { 12, 2, "2026-03-02" }, { 18, 3, "2026-03-02" },
                { 12, 4, "2026-03-03" } },
            { "Correlatividad Númerica - Correcta.", "Falta de Comprobantes   - Ninguno." },
            { "El Comprobante Nº: 3 Falta." }, 0, 0 },
        { "a note inside a wider gap only fills its own number", kPreimpresoCompartido,
            { { 12, 1, "2026-03-01" }, { 15, 3, "2026-03-02" }, { 12, 4, "2026-03-03" } },
            { "Error de Correlación al Comprobante Nº: 1 del 01/03/26 le sigue el Nº: 4 del "
              "03/03/26",
                "El Comprobante Nº: 2 Falta." },
            { "El Comprobante Nº: 3 Falta." }, 1, 0 },
        { "the same note at a fiscal point of sale does not count", kFiscal,
            { { 12, 1, "2026-03-01" }, { 18, 2, "2026-03-02" }, { 12, 3, "2026-03-03" } },
            { "El Comprobante Nº: 2 Falta." }, {}, 1, 0 },
        { "a repeat", kFiscal, { { 12, 5, "2026-03-01" }, { 12, 5, "2026-03-02" } },
            { "El Comprobante Nº: 5 está Repetido.", "Comprobantes Repetidos  - 1",
                "Correlatividad Númerica - Correcta." },
            {}, 0, 1 },
        { "a number going back, which also sets a date back", kFiscal,
            { { 12, 7, "2026-03-01" }, { 12, 6, "2026-03-02" } },
            { "al Comprobante Nº: 7 le sigue el Nº: 6 que es Inferior.",
                "El Comprobante Nº: 7 posee una Fecha inferior a la del Comprobante Anterior..",
                "Falta de Comprobantes   - Ninguno." },
            { "Correlatividad Númerica - Correcta.", "Correlatividad de Fecha - Correcta." }, 0,
            0 },
        { "a number missing that exists outside the period is not missing", kFiscal,
            { { 12, 1, "2026-03-01" }, { 12, 2, "2026-04-15" }, { 12, 3, "2026-03-02" } },
            { "Error de Correlación al Comprobante Nº: 1 del 01/03/26 le sigue el Nº: 3 del "
              "02/03/26",
                "Falta de Comprobantes   - Ninguno." },
            { "El Comprobante Nº: 2 Falta." }, 0, 0 },
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Vouchers left from the previous case would fill gaps or add repeats in this one. The id
        // counter is not reset.
        exec("DELETE FROM Facturas");
        for (const TV &v : c.vouchers)
            comp({ ++m_id, v.Tipo, v.Nro, v.Fecha, v.Total, 2, 101, c.ptoVta });
        const TResultadoVerificador r = verificar(c.ptoVta);
        const QStringList l = detalle(r);
        // The search compares whole lines, so a changed space or full stop in a message fails the
        // case.
        for (const char *p : c.presentes)
            EXPECT_TRUE(l.contains(QString::fromUtf8(p))) << p << "\n"
                                                          << l.join(u'\n').toStdString();
        for (const char *a : c.ausentes)
            EXPECT_FALSE(l.contains(QString::fromUtf8(a))) << a;
        // The result's counters are checked apart from the text, because the summary lines and the
        // counters could disagree.
        EXPECT_EQ(r.Faltantes, c.faltantes);
        EXPECT_EQ(r.Repetidos, c.repetidos);
        // The missing count equals the "Falta." lines.
        EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral(" Falta\\.$"))).size(), c.faltantes);
        // Every other type has its single heading.
        EXPECT_TRUE(l.contains(QStringLiteral("# ") + GetNombreComprobante(44).trimmed()
            + QStringLiteral(" : No hay Comprobantes en el périodo.")));
    }
}

TEST_F(VerificadorTest, AmountChecksListEveryVoucherPastTheLimitsIncludingTheLast)
{
    vouchers(kFiscal,
        { { 13, 1, "2026-03-01", "500.00" }, { 13, 2, "2026-03-02", "1500.00" },
            { 13, 3, "2026-03-03", "1000.00" }, { 13, 4, "2026-03-04", "2000.00" } });
    // Voucher 3 equals the maximum of 1000 and is not expected in the list, so only amounts above
    // the limit count as exceeding it. Voucher 4 is the last one and must still be listed.
    QStringList l = detalle(verificar(kFiscal, "600", "1000"));
    const QString nombre = GetNombreComprobante(13).trimmed();
    // The heading gives the first and last number of the type, with the point of sale in four
    // digits and the number in eight.
    const qsizetype t = l.indexOf(QStringLiteral("# ") + nombre
        + QStringLiteral(" : Comprobantes del 0003-00000001 al 0003-00000004"));
    ASSERT_GE(t, 0) << l.join(u'\n').toStdString();
    // Cutting the list at this type's heading ties the following positions to type 13 and not to
    // another type's lines.
    const QStringList resto = l.mid(t);
    const qsizetype max
        = resto.indexOf(QStringLiteral("# Verificación Comprobantes que Superen Monto Máximo de : "
                                       "1.000"));
    ASSERT_GE(max, 0) << resto.join(u'\n').toStdString();
    // The positions after the heading are exact, so the next heading at max + 3 also proves that
    // no third voucher was listed above the maximum.
    EXPECT_EQ(resto.value(max + 1),
        QStringLiteral("El Comprobante Nº: 2 Posee un Importe Total de 1.500"));
    EXPECT_EQ(resto.value(max + 2),
        QStringLiteral("El Comprobante Nº: 4 Posee un Importe Total de 2.000"));
    EXPECT_EQ(resto.value(max + 3),
        QStringLiteral("# Verificación Comprobantes que sean Inferiores a Monto Mínimo de : 600"));
    EXPECT_EQ(
        resto.value(max + 4), QStringLiteral("El Comprobante Nº: 1 Posee un Importe Total de 500"));
    // Types without vouchers have no amount checks.
    EXPECT_EQ(l.filter(QStringLiteral("Monto Máximo")).size(), 1);

    // Nothing past the limits.
    l = detalle(verificar(kFiscal, "100", "5000"));
    // All four amounts, from 500 to 2000, lie between 100 and 5000, so both checks must say that
    // none was found.
    EXPECT_TRUE(l.contains(QStringLiteral("Monto Máximo Superado : Ninguno.")));
    EXPECT_TRUE(l.contains(QStringLiteral("Monto Mínimo Superado : Ninguno.")));
}

TEST_F(VerificadorTest, ASingleTaxpayerChecksItsOneTypeAndCountsAccrossTypes)
{
    vouchers(kFiscal,
        { { 14, 1, "2026-03-01" }, { 14, 3, "2026-03-02" }, { 13, 1, "2026-03-01" },
            { 13, 5, "2026-03-02" }, { 12, 1, "2026-03-01" }, { 12, 3, "2026-03-02" } });
    // Invoices B and A: 3 missing in all, counted across both types.
    TResultadoVerificador r = verificar(kFiscal);
    // Type 13 lacks 2, 3 and 4, and type 12 lacks 2, which makes four. Type 14 also lacks number 2
    // but is not checked for this company, or the count would be five.
    EXPECT_EQ(r.Faltantes, 4);
    const QStringList l = detalle(r);
    // The pattern needs "Falta." at the end of the line, so the summary "Falta de Comprobantes" is
    // not counted.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral(" Falta\\.$"))).size(), 4);
    // The size is used as a truth value: no heading of type 14 may appear.
    EXPECT_FALSE(l.filter(QStringLiteral("# ") + GetNombreComprobante(14).trimmed()).size());
    // The counters run over the whole check: the later type's summary shows both.
    EXPECT_TRUE(l.contains(QStringLiteral("Falta de Comprobantes   - 4")));

    // This tax condition on the company turns the check around: type 14 becomes the only one
    // examined, and the gaps of types 12 and 13 are ignored.
    exec("UPDATE Entidades SET CodCondIVA = 7 WHERE Id_Entidad = 5");
    r = verificar(kFiscal);
    const QStringList c = detalle(r);
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.filter(QStringLiteral("# ")).size(), 1) << c.join(u'\n').toStdString();
    EXPECT_TRUE(c.first().startsWith(QStringLiteral("# ") + GetNombreComprobante(14).trimmed()));
    // Only number 2 of type 14 is missing. The count is 1 and not 5, so each run starts its
    // counters from zero.
    EXPECT_EQ(r.Faltantes, 1);
}

TEST_F(VerificadorTest, ALongGapListsItsFirstFiveHundredAndCountsThemAll)
{
    vouchers(kFiscal, { { 12, 1, "2026-03-01" }, { 12, 1000, "2026-03-02" } });
    const TResultadoVerificador r = verificar(kFiscal);
    const QStringList l = detalle(r);
    // Between 1 and 1000 the missing numbers are 2 to 999, which is 998.
    EXPECT_EQ(r.Faltantes, 998);
    // The list stops after 500 numbers, so it runs from 2 to 501. The remaining 498, from 502 to
    // 999, are given in a single line, and the summary still counts them all.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral(" Falta\\.$"))).size(), 500);
    EXPECT_TRUE(l.contains(QStringLiteral("El Comprobante Nº: 501 Falta.")));
    EXPECT_FALSE(l.contains(QStringLiteral("El Comprobante Nº: 502 Falta.")));
    EXPECT_TRUE(l.contains(QStringLiteral("Faltan otros 498 Comprobantes hasta el Nº: 999.")));
    EXPECT_TRUE(l.contains(QStringLiteral("Falta de Comprobantes   - 998")));
}

TEST_F(VerificadorTest, TheMenuPreviewsHeadingsInBoldAndTheMissingCount)
{
    // Numbers 2 and 3 are missing, which gives the count of 2 in the preview's summary.
    vouchers(kFiscal, { { 12, 1, "2026-03-01" }, { 12, 4, "2026-03-03" } });
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> fechas(
        DialogosReportes().RangoFechas, [](const QString &t, TDateTime &d, TDateTime &h) {
            EXPECT_EQ(t, QStringLiteral("Comprobantes Entre Fechas"));
            d = QDateAFecha(QDate(2026, 3, 1));
            h = QDateAFecha(QDate(2026, 3, 31));
            return true;
        });
    ScopedHook<bool(quint16 &)> pto(DialogosAnalisis().PuntoDeVenta, [](quint16 &id) {
        id = kFiscal;
        return true;
    });
    QStringList montos;
    // Records each question's title to check that the minimum is asked before the maximum.
    // Returning false does not stop the command, since the preview is still expected.
    ScopedHook<bool(const QString &, double &)> valor(
        DialogosAnalisis().Valor, [&](const QString &t, double &v) {
            montos << t;
            v = 0; // answered, but zero: no check
            return false;
        });
    ComandoMenu(QStringLiteral("ActTAdminVerificaComprobantes"))();
    ASSERT_EQ(vistas.size(), 1u);
    // Checked before the second run of the command, which asks both questions again and adds their
    // titles to the same list.
    EXPECT_EQ(montos, (QStringList { "Monto Mínimo Comprobante", "Monto Máximo Comprobante" }));
    // This refers to an element of vistas, so it must not be used after the list is cleared below.
    const TVista &v = vistas[0];
    EXPECT_EQ(v.titulo,
        QStringLiteral("Verificador de Comprobantes de Venta entre el 01/03/2026 y 31/03/2026 del "
                       "Punto Venta :0003"));
    EXPECT_EQ(
        trasTexto(v, QStringLiteral("Cantidad de Comprobantes Faltantes :")), QStringLiteral("2"));
    // Headings bold, details plain.
    QList<bool> negritas;
    // Both start as false, so a label that never turns up fails the test just as one with the
    // wrong weight does.
    bool falta = false, titulo = false;
    vistas.clear();
    // From here on, previews go to this handler, which looks at the labels' fonts instead of
    // storing a view or writing a PDF.
    platform::report::Report::setPreviewHandler([&](platform::report::Report &r, int) {
        r.visitLabels(0, [&](int, const platform::report::Label &l, double) {
            if (l.name != QLatin1String("QRDBTxt0_Concepto"))
                return;
            if (l.text.trimmed() == QStringLiteral("El Comprobante Nº: 2 Falta."))
                falta = !l.font.bold();
            // A heading begins with the type's name, so it is recognised by the part that follows
            // it.
            if (l.text.contains(QLatin1String(" : Comprobantes del 0003-00000001")))
                titulo = l.font.bold();
        });
    });
    ComandoMenu(QStringLiteral("ActTAdminVerificaComprobantes"))();
    EXPECT_TRUE(falta);
    EXPECT_TRUE(titulo);
    // The PDF comes from the first run, as the handler set above exports nothing.
    const QImage pagina = impresion::RenderizarPagina(
        carpeta.filePath(QStringLiteral("vista1.pdf")), QStringLiteral("verificador"));
    EXPECT_GT(impresion::PixelesOscuros(pagina), 1000);
}

} // namespace
