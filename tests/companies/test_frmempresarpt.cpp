// The company data sheet: which bands print for which data, and its PDF.

#include "companies/frmempresarpt.h"
#include "companies/serviciosexternosempresas.h"
#include "platform/hook.h"
#include "tests/companies/empresas_prueba.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using platform::report::Label;
using platform::report::Report;

// Reads the built report label by label instead of its rendered pages, so the tests can ask which
// texts would print.
class FichaEmpresaTest : public EmpresasTest
{
protected:
    // Visible label texts of the sheet, in print order.
    static QStringList textos(Report &r)
    {
        QStringList t;
        // Hidden labels are left out: a band switched off counts as absent even if its labels
        // exist.
        r.visitLabels(0, [&t](int, const Label &l, double) {
            if (l.visible)
                t << l.text;
        });
        return t;
    }
};

// The two sheets differ both in the company's data and in the two closing flags, so each set of
// expectations belongs to that combination and not to one flag alone.
TEST_F(FichaEmpresaTest, PrintsTheBandsItsDataCallFor)
{
    const qint32 solo = alta(QStringLiteral("G1"), QStringLiteral("General SA"), QLatin1Char('C'),
        QStringLiteral("30-71234567-1"));
    {
        Report r;
        ASSERT_TRUE(ArmarDatosEmpresa(r, solo, {}, false, true));
        const QStringList tx = textos(r);
        EXPECT_TRUE(tx.contains(QStringLiteral("Datos de G1 - General SA"))) << t(tx.join(u'|'));
        EXPECT_TRUE(tx.contains(QStringLiteral("30-71234567-1")));
        EXPECT_FALSE(tx.contains(QStringLiteral("Datos Personales")));
        EXPECT_FALSE(tx.contains(QStringLiteral("Situación Laboral :")));
        EXPECT_FALSE(tx.contains(QStringLiteral("Firma y Aclaración")));
        EXPECT_EQ(r.pageCount(), 1);
    }

    const qint32 autonomo = alta(QStringLiteral("A1"), QStringLiteral("Autónomo SRL"));
    // CHAR(243 USING latin1) is ó, which makes the value Autónomo while the statement itself stays
    // plain ASCII. That value picks the band checked below. An UPDATE creates no row, so alta()
    // must already have made the one in EmpresasAux.
    exec(QStringLiteral(
        "UPDATE EmpresasAux SET EstadoCivil = 'Casado', LaboralSituacion = CONCAT('Aut', CHAR(243 "
        "USING latin1), 'nomo'), "
        "LaboralAutoRamoProf = 'Gas', LaboralAutoIngresoMensual = 1500.5 WHERE Id_Emp = %1")
             .arg(autonomo));
    Report r;
    ASSERT_TRUE(ArmarDatosEmpresa(r, autonomo, {}, true, false));
    const QStringList tx = textos(r);
    EXPECT_TRUE(tx.contains(QStringLiteral("Datos Personales")));
    EXPECT_TRUE(tx.contains(QStringLiteral("Casado")));
    EXPECT_TRUE(tx.contains(QStringLiteral("Ramo o Profesión :"))) << t(tx.join(u"|"));
    // The stored 1500.5 prints with a decimal comma and two decimals.
    EXPECT_TRUE(tx.contains(QStringLiteral("1500,50")));
    EXPECT_FALSE(tx.contains(QStringLiteral("Nro. Legajo :"))); // not the employee band
    EXPECT_TRUE(tx.contains(QStringLiteral("Firma y Aclaración")));

    // Nothing for no company.
    Report vacio;
    EXPECT_FALSE(ArmarDatosEmpresa(vacio, 0, {}, false, true));
}

TEST_F(FichaEmpresaTest, OnlyTheGivenAdditionalLinesPrintEachInItsPlace)
{
    const qint32 id = alta(QStringLiteral("P1"), QStringLiteral("Proyecto"));
    // Makes ten empty strings, one for each additional line. Index 1 feeds the label numbered 2
    // and index 6 the one numbered 7; the blank ones must not print.
    QStringList lineas(10);
    lineas[1] = QStringLiteral("Segunda línea");
    lineas[6] = QStringLiteral("Séptima línea");
    Report r;
    ASSERT_TRUE(ArmarDatosEmpresa(r, id, lineas, false, false));
    QList<QPair<QString, double>> adicionales;
    r.visitLabels(0, [&adicionales](int, const Label &l, double) {
        if (l.name.startsWith(QStringLiteral("QRLblDAdc")) && l.visible)
            adicionales << qMakePair(l.name, l.rect.top());
    });
    // Stops here on any other count, since the lines below index both entries.
    ASSERT_EQ(adicionales.size(), 2);
    EXPECT_EQ(adicionales[0].first, QStringLiteral("QRLblDAdc2"));
    EXPECT_EQ(adicionales[1].first, QStringLiteral("QRLblDAdc7"));
    // Rows lie 18 apart, and from label 2 to label 7 there are five steps, so 5 * 18 = 90: unused
    // lines keep their space instead of closing up.
    EXPECT_DOUBLE_EQ(adicionales[1].second - adicionales[0].second, 5 * 18.0);

    // The sheet writes as a PDF.
    QTemporaryDir dir;
    // The environment variable lets a run keep the PDF at a chosen path for viewing. Otherwise it
    // goes to the temporary directory, which is removed with its contents when dir is destroyed,
    // after f has closed the file.
    const QString pdf
        = qEnvironmentVariable("CORVANTA_FICHA_PDF", dir.filePath(QStringLiteral("ficha.pdf")));
    ASSERT_TRUE(r.exportPdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

TEST_F(FichaEmpresaTest, TheSheetTakesTheCommonListingTitleOrDrawsItsOwn)
{
    const qint32 id = alta(QStringLiteral("T1"), QStringLiteral("Titulada SA"));
    // Unlike textos(), this gathers names whether visible or not, so a missing name means that the
    // label was never created.
    auto nombres = [](Report &r) {
        QStringList n;
        r.visitLabels(0, [&n](int, const Label &l, double) { n << l.name; });
        return n;
    };
    {
        // With the printing layer: its title lines and footer, not the sheet's own.
        Report r;
        ASSERT_TRUE(ArmarDatosEmpresa(r, id, {}, false, true));
        const QStringList n = nombres(r);
        EXPECT_TRUE(n.contains(QStringLiteral("QRLblTitulo0"))) << t(n.join(u'|'));
        EXPECT_TRUE(n.contains(QStringLiteral("QRLblPie")));
        EXPECT_FALSE(n.contains(QStringLiteral("Entidad")));
        EXPECT_FALSE(n.contains(QStringLiteral("Programa")));
    }
    // Empties the hook until the end of the test and then restores it, which is why the case with
    // the printing layer has to come first.
    platform::ScopedHook sinImpresion(ServiciosExternosEmpresas().ArmarEncabezadoListado, {});
    Report r;
    ASSERT_TRUE(ArmarDatosEmpresa(r, id, {}, false, true));
    const QStringList n = nombres(r);
    EXPECT_TRUE(n.contains(QStringLiteral("Entidad")));
    EXPECT_TRUE(n.contains(QStringLiteral("Programa")));
    EXPECT_FALSE(n.contains(QStringLiteral("QRLblTitulo0")));
}

} // namespace
