// The grid report over a small company database: rows read with bound values, masters with
// their own rows and group totals in print order, page and final totals from the layout (also
// after a second print), rows left out of the sums, the cost column hidden without permission
// 17 in the preview, the PDF and the workbook, and direct prints through the print seam.

#include "foundation/dtmod.h"
#include "platform/report/report.h"
#include "printing/reportegrilla.h"
#include "session/usuarios.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/support/sesiondtmod.h"
#include "tests/support/xlsxreader.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::report::Align;
using platform::report::Label;
using platform::report::Report;

constexpr qint32 kUsuario = 7;

// A column titled as its field.
TColumnaGrilla columnaGrilla(const QString &campo, double ancho, Align alineacion = Align::Left,
    const QString &mascara = {}, bool totaliza = false, bool costo = false,
    std::function<TImporte(const TTablaGrilla &, int)> calculo = {})
{
    TColumnaGrilla c;
    // Field and title are the same text, so the tests can look for "Costo" or "Importe" as a
    // heading by the field's name.
    c.Campo = c.Titulo = campo;
    c.Ancho = ancho;
    c.Alineacion = alineacion;
    c.Mascara = mascara;
    c.Totaliza = totaliza;
    c.Costo = costo;
    c.Calculo = std::move(calculo);
    return c;
}

class ReporteGrillaTest : public testsupport::DtModSessionTest
{
protected:
    void sembrar() override
    {
        exec("CREATE TABLE GPadres (Id INT PRIMARY KEY, Nombre VARCHAR(40))");
        exec("CREATE TABLE GHijos (Id INT PRIMARY KEY, IdPadre INT, Nombre VARCHAR(40), "
             "Fecha DATE, Importe DECIMAL(20,9), Costo DECIMAL(20,9), Anulado INT)");
        exec("INSERT INTO GPadres VALUES (1, 'Primero'), (2, 'Segundo'), (3, 'Sin hijos')");
        // Padre 1: 150 rows of 1.10 each (one annulled); padre 2: two rows.
        QStringList filas;
        // 150 rows make the list run over more than two pages, as the totals test requires. Row 7
        // is the annulled one.
        for (int i = 1; i <= 150; ++i)
            filas << QStringLiteral("(%1, 1, 'Fila %1', '2026-03-01', 1.10, 0.40, %2)")
                         .arg(i)
                         .arg(i == 7 ? 1 : 0);
        filas << QStringLiteral("(151, 2, 'O''Brien \\\\ x', '2026-03-02', 10.005, 3.25, 0)")
              << QStringLiteral("(152, 2, 'Otra', NULL, 0.01, 0.01, 0)");
        exec(QStringLiteral("INSERT INTO GHijos VALUES ") + filas.join(u','));
    }
    void SetUp() override
    {
        DtModSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        // Without supervisor rights, the user's own permission row decides whether costs are
        // shown.
        FijarEsSupervisor([] { return false; });
        UsuarioActual.IdUsuario = kUsuario;
        UsuarioActual.Usuario = QStringLiteral("ana");
        ASSERT_TRUE(carpeta.isValid());
    }
    // Gives the user permission 17, the one that lets cost columns through. Tests call it before
    // Leer(); without it the Costo column is left out.
    void concederCostos()
    {
        exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, "
                            "Estado) VALUES (%1, 'ana', 17, '', 20)")
                 .arg(kUsuario));
    }

    // Masters from GPadres, their rows from GHijos, a group total of the amounts, page and final
    // totals of the rows; the annulled row prints asterisks and adds nothing.
    static TDescripcionGrilla descripcion()
    {
        TDescripcionGrilla d;
        d.Titulo = QStringLiteral("Prueba de grilla");
        d.TituloEtiqueta = QStringLiteral("Grilla de Prueba");
        d.TitulosEnPagina = false;
        TNivelGrilla padres;
        padres.Sql.Linea(QStringLiteral("SELECT Id, Nombre FROM GPadres ORDER BY Id"));
        padres.Encabezado = [](const TTablaGrilla &t, int f) {
            return QStringLiteral("Padre : ") + t.Texto(f, QStringLiteral("Nombre"));
        };
        padres.TitulosHijo = true;
        // The group total sums Importe alone, which is why the total line of master 1 shows 163,90
        // and no cost figure.
        padres.TotalGrupo
            = TTotalGrupo { QStringLiteral("Total :"), { QStringLiteral("Importe") } };
        TNivelGrilla hijos;
        // The children come ordered by master descending, against the masters' own order, so it is
        // the link of IdPadre to Id that has to put them under the right heading.
        hijos.Sql.Linea(QStringLiteral("SELECT * FROM GHijos ORDER BY IdPadre DESC, Id"));
        hijos.CampoEnlace = QStringLiteral("IdPadre");
        hijos.CampoPadre = QStringLiteral("Id");
        // Importe, Costo and Doble are the columns that total, in that order, and so become
        // indexes 0 to 2 of the total vectors. Costo is also marked as a cost, which is what hides
        // it without permission 17.
        hijos.Columnas = {
            columnaGrilla(QStringLiteral("Nombre"), 40),
            columnaGrilla(QStringLiteral("Fecha"), 18, Align::Center, QStringLiteral("dd/mm/yy")),
            columnaGrilla(QStringLiteral("Importe"), 25, Align::Right, {}, true),
            columnaGrilla(QStringLiteral("Costo"), 25, Align::Right, {}, true, true),
            columnaGrilla(QStringLiteral("Doble"), 25, Align::Right, {}, true, false,
                [](const TTablaGrilla &t, int f) {
                    // Doble has no field in GHijos; it is worked out from the row's amount, 2.20
                    // for an amount of 1.10.
                    return t.Importe(f, QStringLiteral("Importe")) * 2;
                }),
        };
        d.Niveles = { padres, hijos };
        // Levels count from zero, so 1 means the children: page and final figures cover the 152
        // rows of GHijos and not the three masters.
        d.NivelTotales = 1;
        d.TituloConteoPagina = QStringLiteral("Filas por Página :");
        d.TituloConteoFinal = QStringLiteral("Cantidad de Filas :");
        // An annulled row is kept out of the sums but still counts as a row, so the count stays at
        // 152.
        d.SumaFila = [](const TTablaGrilla &t, int f) {
            return t.Entero(f, QStringLiteral("Anulado")) == 0;
        };
        // Returning text replaces what the cell would print; nullopt leaves it as it is. Costo is
        // not replaced, so the one annulled row gives two cells of asterisks.
        d.TextoCelda
            = [](const TTablaGrilla &t, int f, const TColumnaGrilla &c) -> std::optional<QString> {
            if (t.Entero(f, QStringLiteral("Anulado")) != 0
                && (c.Campo == QStringLiteral("Importe") || c.Campo == QStringLiteral("Doble")))
                return QStringLiteral("**********");
            return std::nullopt;
        };
        return d;
    }

    // Every visible label of one copy: page, band top, text.
    static QStringList textos(Report &r, QList<int> *paginas = nullptr)
    {
        QStringList t;
        // Walking the labels of copy 0 also lays the report out, and the page and final totals are
        // filled on the way, so the tests read them after this call.
        r.visitLabels(0, [&](int pagina, const Label &l, double) {
            t << l.text;
            if (paginas)
                *paginas << pagina;
        });
        return t;
    }

    QTemporaryDir carpeta;
};

TEST_F(ReporteGrillaTest, MastersTheirRowsAndGroupTotalsInterleaveAndTotalsComeFromTheLayout)
{
    concederCostos();
    TReporteGrilla r(descripcion());
    // The order is fixed: Leer() fetches the tables, Armar() builds the report from them, and the
    // totals are read once textos() has walked it.
    ASSERT_TRUE(r.Leer());
    r.Armar();
    const QStringList t = textos(r.Reporte);

    // Master, column titles, its rows, its total; the next master; no master without rows is
    // skipped by the layer (its heading prints, no rows, a zero total).
    const qsizetype p1 = t.indexOf(QStringLiteral("Padre : Primero"));
    const qsizetype p2 = t.indexOf(QStringLiteral("Padre : Segundo"));
    const qsizetype p3 = t.indexOf(QStringLiteral("Padre : Sin hijos"));
    ASSERT_GE(p1, 0);
    ASSERT_GT(p2, p1);
    ASSERT_GT(p3, p2);
    EXPECT_LT(t.indexOf(QStringLiteral("Fila 1")), t.indexOf(QStringLiteral("Fila 150")));
    EXPECT_GT(t.indexOf(QStringLiteral("Fila 1")), p1);
    EXPECT_LT(t.indexOf(QStringLiteral("Fila 150")), p2);
    EXPECT_GT(t.indexOf(QStringLiteral("O'Brien \\ x")), p2);
    // Group totals: 149 × 1.10 (the annulled row left out), then 10.005 + 0.01.
    const qsizetype tot1 = t.indexOf(QStringLiteral("163,90"));
    EXPECT_GT(tot1, t.indexOf(QStringLiteral("Fila 150")));
    EXPECT_LT(tot1, p2);
    EXPECT_GT(t.lastIndexOf(QStringLiteral("10,02")), p2);
    // The annulled row's amounts print asterisks; dates take the column's mask.
    EXPECT_EQ(t.count(QStringLiteral("**********")), 2);
    EXPECT_TRUE(t.contains(QStringLiteral("01/03/26")));

    // Page figures: every page counts its rows; their sums make the final totals.
    ASSERT_GT(r.Reporte.pageCount(), 2);
    int filas = 0;
    // One slot per totalled column. Adding up the pages and comparing with the final figures shows
    // that no amount is lost or added twice at a page break.
    std::vector<TImporte> suma(r.TotalesFinales.size());
    for (size_t p = 0; p < r.CantidadPagina.size(); ++p) {
        filas += r.CantidadPagina[p];
        for (size_t i = 0; i < suma.size(); ++i)
            suma[i] += r.TotalesPagina[p][i];
    }
    EXPECT_EQ(filas, 152);
    EXPECT_EQ(r.CantidadFinal, 152);
    ASSERT_EQ(r.TotalesFinales.size(), 3u);
    EXPECT_EQ(suma, r.TotalesFinales);
    // 163.90 + 10.015 = 173.915 for the amounts; 149 × 0.40 + 3.25 + 0.01 = 62.86 for the costs;
    // twice the first, 347.83, for Doble.
    EXPECT_EQ(r.TotalesFinales[0], TImporte::DesdeTexto(QStringLiteral("173.915")));
    EXPECT_EQ(r.TotalesFinales[1], TImporte::DesdeTexto(QStringLiteral("62.86")));
    EXPECT_EQ(r.TotalesFinales[2], TImporte::DesdeTexto(QStringLiteral("347.83")));
    EXPECT_TRUE(t.contains(QStringLiteral("173,92")));

    // A second print starts again: the same figures, not doubled.
    const QStringList otra = textos(r.Reporte);
    EXPECT_EQ(otra, t);
    EXPECT_EQ(r.CantidadFinal, 152);
    EXPECT_EQ(r.TotalesFinales[0], TImporte::DesdeTexto(QStringLiteral("173.915")));
}

TEST_F(ReporteGrillaTest, ValuesAreBoundNotPastedIntoTheStatement)
{
    // A quote and a backslash reach the server as the text itself.
    struct TCaso
    {
        QString Nombre;
        int Filas;
    };
    // The first name is that of row 151. Pasted between quotes, the second would turn the
    // condition into one that holds for other rows, and the third would swallow the closing quote;
    // bound, both are plain names that match nothing.
    const TCaso casos[] = {
        { QStringLiteral("O'Brien \\ x"), 1 },
        { QStringLiteral("x' OR '1'='1"), 0 },
        { QStringLiteral("\\"), 0 },
    };
    for (const TCaso &c : casos) {
        TDescripcionGrilla d;
        TNivelGrilla n;
        // Three kinds of value are bound: text, date and integer. Id > 100 and the date both let
        // row 151 through, so the name alone decides the result.
        n.Sql.Linea(QStringLiteral("SELECT Id, Nombre FROM GHijos"))
            .Linea(QStringLiteral("WHERE Nombre = :nombre AND Fecha >= :desde AND Id > :id"))
            .Valor(QStringLiteral("nombre"), c.Nombre)
            .Valor(QStringLiteral("desde"), QDate(2026, 1, 1))
            .Valor(QStringLiteral("id"), 100);
        n.Columnas = { columnaGrilla(QStringLiteral("Nombre"), 40) };
        d.Niveles = { n };
        QStringList sentencias;
        // The callback receives the statement before it is opened, when the :name marks must
        // already have been replaced.
        d.AntesDeAbrir = [&](const QString &sql) { sentencias << sql; };
        TReporteGrilla r(std::move(d));
        EXPECT_EQ(r.Leer(), c.Filas > 0) << c.Nombre.toStdString();
        EXPECT_EQ(r.Tabla(0).Filas.size(), size_t(c.Filas)) << c.Nombre.toStdString();
        ASSERT_EQ(sentencias.size(), 1);
        EXPECT_FALSE(sentencias[0].contains(u':')) << sentencias[0].toStdString();
    }
}

TEST_F(ReporteGrillaTest, AmountsReadExactlyAndRoundPastTheNinthDecimalOnce)
{
    // What the server sends for DECIMAL columns and products of them, read as exact amounts; a
    // tenth decimal of 5 or more rounds away from zero, as the amount parser does.
    struct TCaso
    {
        const char *Expresion;
        const char *Esperado;
    };
    // The tenth decimal decides: 12.3456789995 goes up to 12.345679 and -12.3456789994 loses its
    // last digit. 1.25 × 3.333333333 is 4.16666666625, so it stays at 4.166666666. Trailing zeros
    // are not written.
    const TCaso casos[] = {
        { "CAST(0 AS DECIMAL(20,9))", "0" },
        { "CAST(-1234.5 AS DECIMAL(20,9))", "-1234.5" },
        { "CAST(0.000000001 AS DECIMAL(20,9))", "0.000000001" },
        { "CAST(-0.000000001 AS DECIMAL(20,9))", "-0.000000001" },
        { "CAST(12.3456789995 AS DECIMAL(30,10))", "12.345679" },
        { "CAST(-12.3456789994 AS DECIMAL(30,10))", "-12.345678999" },
        { "CAST(-2.0000000005 AS DECIMAL(30,10))", "-2.000000001" },
        { "CAST(999999999.9999999995 AS DECIMAL(30,10))", "1000000000" },
        { "CAST(3 AS DECIMAL(20,0))", "3" },
        { "CAST(123456789012345678901.5 AS DECIMAL(30,1))", "123456789012345678901.5" },
        { "CAST(1.25 AS DECIMAL(20,9)) * CAST(3.333333333 AS DECIMAL(20,9))", "4.166666666" },
        { "1.5E0", "1.5" },
    };
    QStringList columnas;
    // Each case becomes a column, Valor0 onwards, of a single row, as a SELECT without a table
    // returns one.
    for (size_t i = 0; i < std::size(casos); ++i)
        columnas << QStringLiteral("%1 AS Valor%2").arg(QLatin1String(casos[i].Expresion)).arg(i);
    TDescripcionGrilla d;
    TNivelGrilla n;
    n.Sql.Linea(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")));
    d.Niveles = { n };
    TReporteGrilla r(std::move(d));
    ASSERT_TRUE(r.Leer());
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].Expresion);
        // Names are found in any case.
        EXPECT_EQ(r.Tabla(0).Importe(0, QStringLiteral("VALOR%1").arg(i)).toString(),
            QLatin1String(casos[i].Esperado));
        EXPECT_EQ(r.Tabla(0).Importe(0, QStringLiteral("Valor%1").arg(i)).toString(),
            QLatin1String(casos[i].Esperado));
    }
}

TEST_F(ReporteGrillaTest, CostColumnsAreAbsentWithoutPermission17FromEveryOutput)
{
    // The run without permission has to come first, as the row that concederCostos() inserts stays
    // for the next one.
    for (const bool conPermiso : { false, true }) {
        SCOPED_TRACE(conPermiso ? "con permiso 17" : "sin permiso 17");
        if (conPermiso)
            concederCostos();
        MsjGuion guion;
        const QString sub = carpeta.path() + (conPermiso ? "/con" : "/sin");
        const QString pdf = sub + "/vista.pdf", xlsx = sub + "/grilla.xlsx";
        QDir().mkpath(sub);
        // The file name is queued before the preview opens, since the Excel action will ask for
        // one.
        guion.elegirArchivo(xlsx);
        bool visto = false;
        auto anterior = Report::setPreviewHandler([&](Report &r, int) {
            // The page as the preview shows it, then the preview's own "Excel" button.
            TReporteGrilla *g = TReporteGrilla::ReporteEnVista();
            // A fatal check inside a lambda leaves just the lambda. visto then stays false and the
            // assert after Mostrar() stops the test.
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(&g->Reporte, &r);
            QString error;
            EXPECT_TRUE(r.exportPdf(pdf, &error)) << error.toStdString();
            for (const auto &a : g->OpcionesVista().actions)
                if (a.text == QStringLiteral("Excel"))
                    a.run();
            visto = true;
        });
        TReporteGrilla g(descripcion());
        ASSERT_TRUE(g.Leer());
        g.Armar();
        g.Mostrar();
        // The handler is global and holds references to this loop's variables, so the old one goes
        // back before they end.
        Report::setPreviewHandler(anterior);
        ASSERT_TRUE(visto);
        EXPECT_EQ(TReporteGrilla::ReporteEnVista(), nullptr);

        const QString texto = impresion::TextoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("Importe")));
        EXPECT_EQ(texto.contains(QStringLiteral("Costo")), conPermiso);
        // 62,86 is the final cost total, so this also covers the totals line and not just the
        // heading.
        EXPECT_EQ(texto.contains(QStringLiteral("62,86")), conPermiso);
        EXPECT_EQ(textos(g.Reporte).contains(QStringLiteral("Costo")), conPermiso);

        const auto celdas = testsupport::readSheetCells(xlsx);
        QStringList titulos;
        for (const char *c : { "A1", "B1", "C1", "D1", "E1" })
            titulos << celdas.value(QString::fromLatin1(c)).value;
        EXPECT_EQ(titulos.contains(QStringLiteral("Costo")), conPermiso);
        // Rows in print order, then the totals row: the layout's figures, not a sum of the
        // asterisked cell.
        EXPECT_EQ(celdas.value(QStringLiteral("A2")).value, QStringLiteral("Fila 1"));
        // Titles take row 1, so printed row n sits at n + 1: the 151st at A152, the annulled 7th
        // at C8. The 152 rows end at 153 and the totals land in row 154.
        EXPECT_EQ(celdas.value(QStringLiteral("A152")).value, QStringLiteral("O'Brien \\ x"));
        const QString colImporte = QStringLiteral("C");
        EXPECT_EQ(celdas.value(colImporte + "2").value.toDouble(), 1.1);
        EXPECT_EQ(celdas.value(colImporte + "8").value, QStringLiteral("**********"));
        EXPECT_EQ(celdas.value(colImporte + "152").value.toDouble(), 10.005);
        EXPECT_EQ(celdas.value(colImporte + "154").value.toDouble(), 173.915);
        EXPECT_TRUE(celdas.value(colImporte + "154").formula.isEmpty());
        // Without Costo the columns close up and Doble moves from E to D.
        const QString doble = conPermiso ? QStringLiteral("E") : QStringLiteral("D");
        EXPECT_EQ(celdas.value(doble + "154").value.toDouble(), 347.83);
    }
}

TEST_F(ReporteGrillaTest, DirectPrintsGoThroughThePrintSeamAndEmptyReadsSayNoResult)
{
    int impresos = 0;
    auto anterior = Report::setPrintHandler([&](Report &r, const QString &, int copias, QString *) {
        ++impresos;
        EXPECT_EQ(copias, 1);
        EXPECT_EQ(r.title, QStringLiteral("Prueba de grilla"));
        return true;
    });
    EXPECT_TRUE(MostrarReporteGrilla(descripcion(), true));
    EXPECT_EQ(impresos, 1);

    MsjGuion guion;
    TDescripcionGrilla vacia = descripcion();
    // Just the masters' query is emptied; GHijos still has its rows, so an empty first level is
    // enough for no result.
    vacia.Niveles[0].Sql
        = TSqlGrilla().Linea(QStringLiteral("SELECT Id FROM GPadres WHERE Id < 0"));
    EXPECT_FALSE(MostrarReporteGrilla(vacia, true));
    EXPECT_EQ(impresos, 1);
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
    // The handler refers to impresos, a local, so the former one is put back before the test ends.
    Report::setPrintHandler(anterior);
}

} // namespace
