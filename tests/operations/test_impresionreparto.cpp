// The papers of a delivery run (by voucher with its article summary, by article, the workbook)
// read back from their PDF and .xlsx, and the route sheet from its menu item.

#include "foundation/dtmodescalares.h"
#include "foundation/kznumeros.h"
#include "foundation/kzstring.h"
#include "operations/repartos/frmhojaderuta.h"
#include "operations/repartos/frmrepartosppal.h"
#include "operations/repartos/impresionreparto.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "tests/operations/repartos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/xlsxreader.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Replaces the article group dialog for the whole test with one that accepts at once with both
// texts empty, so printing never waits for a user.
class ImpresionRepartoTest : public RepartosTest
{
protected:
    void SetUp() override
    {
        RepartosTest::SetUp();
        // The hook is held in an optional so that it can start after the base SetUp and end,
        // through reset, before the base TearDown.
        m_rubros.emplace(DialogosRepartos().Rubros, [](QString &lista, QString &texto) {
            lista.clear();
            texto.clear();
            return true;
        });
    }
    void TearDown() override
    {
        m_rubros.reset();
        RepartosTest::TearDown();
    }
    // Formats the amount with the program's own mask, so the expected text follows the same number
    // format as the printed page.
    QString importe(const QString &sql)
    {
        return FormatearNumero(GetMascaraImporte(), TImporte::DesdeTexto(texto(sql)));
    }
    QString totalDe(const QString &ids)
    {
        return importe(
            QStringLiteral("SELECT SUM(Total) FROM Facturas WHERE Id_Comprobante IN (%1)")
                .arg(ids));
    }
    // The page's line that holds all the words.
    static QString linea(const QString &texto, const QStringList &palabras)
    {
        // Returns the first line that has all the words, in whatever order, and an empty text if
        // there is none. Callers use isEmpty to check that something did not print.
        for (const QString &l : texto.split(u'\n')) {
            bool todas = true;
            for (const QString &p : palabras)
                todas = todas && l.contains(p);
            if (todas)
                return l;
        }
        return {};
    }

private:
    std::optional<platform::ScopedHook<bool(QString &, QString &)>> m_rubros;
};

// Prints the same run twice, without and then with zone and total, and compares the presence of
// each text with the flags of the case. A third printing follows with one voucher removed.
TEST_F(ImpresionRepartoTest, TheVoucherReportShowsTheZoneAndTheTotalOnlyWhenTheRunHasThem)
{
    const qint32 f1 = factura("C40", { { "A1", "2" } });
    const qint32 f2 = factura("C40", { { "A2", "3" } });
    const qint64 id = repartoCon(QStringLiteral("%1,%2").arg(f1).arg(f2), QStringLiteral("Juan"));
    // Grouping 1 gives two papers, the voucher report and the article summary. The 100 of change
    // is what the line to hand in adds to the invoices.
    exec(QStringLiteral("UPDATE Repartos SET TipoAgrupaPor = 1, ImprimeTotal = FALSE, "
                        "SeEntregaVuelto = 100, Comentario = 'Llamar antes' WHERE Id_Reparto = %1")
             .arg(id));
    const QString ids = QStringLiteral("%1,%2").arg(f1).arg(f2);
    // Built once outside the loop, because the amount to hand in depends neither on the zone nor
    // on the printing of totals.
    const QString aEntregar = QStringLiteral("Total a Entregar con cambio en efectivo incluido \"")
        + FormatearNumero(GetMascaraImporte(), TImporte::DesdeTexto(QStringLiteral("100")))
        + QStringLiteral("\" : ")
        + importe(QStringLiteral("SELECT SUM(Total) + 100 FROM Facturas WHERE Id_Comprobante IN "
                                 "(%1)")
                      .arg(ids));
    struct Caso
    {
        bool zona;
        bool total;
    };
    for (const Caso c : { Caso { false, false }, Caso { true, true } }) {
        // The zone goes in as bare text so that NULL reaches the server as NULL and not as a
        // quoted word.
        exec(QStringLiteral("UPDATE Repartos SET Id_Zona = %1, ImprimeTotal = %2 WHERE "
                            "Id_Reparto = %3")
                 .arg(c.zona ? QStringLiteral("3") : QStringLiteral("NULL"))
                 .arg(c.total ? 1 : 0)
                 .arg(id));
        QTemporaryDir dir;
        // Collects the previews as PDF files. A new one per case makes its list start empty, so
        // the positions 0 and 1 below belong to this printing.
        impresion::VistaAPdf vista(dir.path());
        MsjGuion guion;
        ImprimirReparto(id, false);
        // An ASSERT, since both positions are read below. The messages shown to the user are added
        // to explain a printing that did not happen.
        ASSERT_EQ(vista.archivos.size(), 2) << guion.textos().join(u'|').toStdString();
        const QString hoja = impresion::TextoPdf(vista.archivos[0]);
        EXPECT_TRUE(hoja.contains(QStringLiteral(" - Repartidor : Juan - Estado : ")));
        EXPECT_EQ(hoja.contains(QStringLiteral("Zona : Zona Norte")), c.zona);
        // Finds the line of column titles by four of them. The word "Total" has to be looked for
        // in that line alone, because "Total a Entregar" is on the page in both cases.
        const QString titulos = linea(hoja, { "Fecha", "Comprobante", "Cod.Emp", "Localidad" });
        ASSERT_FALSE(titulos.isEmpty()) << hoja.toStdString();
        EXPECT_EQ(titulos.contains(QStringLiteral("Total")), c.total) << titulos.toStdString();
        // The amount to hand in prints either way.
        EXPECT_TRUE(hoja.contains(aEntregar)) << hoja.toStdString();
        EXPECT_TRUE(hoja.contains(QStringLiteral("Observación : Llamar antes")));
        const QString resumen = impresion::TextoPdf(vista.archivos[1]);
        EXPECT_TRUE(resumen.contains(QStringLiteral("Reparto : Resumen de Artículos")));
        EXPECT_FALSE(linea(resumen, { "Tornillo" }).isEmpty());
        EXPECT_FALSE(linea(resumen, { "Tuerca" }).isEmpty());
    }
    // A voucher removed from the run prints nowhere.
    exec(QStringLiteral("UPDATE RepartosDet SET Estado = 22 WHERE Id_Comp = %1").arg(f2));
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    ImprimirReparto(id, false);
    ASSERT_EQ(vista.archivos.size(), 2);
    EXPECT_FALSE(impresion::TextoPdf(vista.archivos[0]).contains(compStr(f2).trimmed()));
    // A2, the Tuerca, was in the removed voucher and not in the other, so it must vanish from the
    // summary as well.
    EXPECT_TRUE(linea(impresion::TextoPdf(vista.archivos[1]), { "Tuerca" }).isEmpty());
}

// Mixes an invoice and a delivery note in one run, grouped by article: quantities add up over both
// vouchers, while the money comes from the invoice alone.
TEST_F(ImpresionRepartoTest, TheArticleReportCountsInvoicesOnlyAndLooseUnitsWithoutPackSize)
{
    const qint32 f1 = factura("C40", { { "A1", "7" }, { "A2", "25" } });
    // A delivery note of the same customer: it travels, but carries no money.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, NroPtoVta, "
         "NroComprobante, TipoComprobante, Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, "
         "Total, Estado) VALUES (6000, 5, 1, 1, '0001', '00000077', 25, CURDATE(), 40, 'C40', "
         "'Cuarenta SA', 900, 20)");
    // The 3 units bring A1 from 7 to 10. The 900 on the note's header must not reach the total to
    // hand in.
    exec("INSERT INTO Ventas (Id_Entidad, Id_PtoVta, Id_Comprobante, TipoComprobante, Fecha, "
         "Id_Empresa, Id_Articulo, CodigoArticulo, DescripcionArticulo, Cantidad, Estado) VALUES "
         "(5, 1, 6000, 25, CURDATE(), 40, 1, 'A1', 'Tornillo', 3, 20)");
    exec("UPDATE Articulos SET CantidadXPaquete = 0 WHERE Id_Articulo = 1");
    exec("UPDATE Articulos SET CantidadXPaquete = 10 WHERE Id_Articulo = 2");
    const qint64 id = repartoCon(QStringLiteral("%1,6000").arg(f1));
    // Sets the packages straight on the run's line, which exists only after repartoCon. With packs
    // of 10 they account for 20 of the 25 units.
    exec(QStringLiteral("UPDATE RepartosDet SET Paquetes = 2 WHERE Id_Reparto = %1 AND "
                        "Id_Articulo = 2")
             .arg(id));
    // Grouping 2 gives a single paper, hence one file below. With no change handed out, the amount
    // expected is simply the invoice's total.
    exec(QStringLiteral("UPDATE Repartos SET TipoAgrupaPor = 2, SeEntregaVuelto = 0 WHERE "
                        "Id_Reparto = %1")
             .arg(id));
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    ImprimirReparto(id, false);
    ASSERT_EQ(vista.archivos.size(), 1) << guion.textos().join(u'|').toStdString();
    const QString hoja = impresion::TextoPdf(vista.archivos[0]);
    // Without a pack size every unit is loose: 7 of the invoice and 3 of the delivery note.
    const QString tornillo = linea(hoja, { "Tornillo" });
    EXPECT_TRUE(tornillo.contains(FormatearNumero(QStringLiteral("0.00"), 10.0)))
        << tornillo.toStdString();
    // 25 in packs of 10: two packages and five loose units.
    const QString tuerca = linea(hoja, { "Tuerca" });
    EXPECT_TRUE(tuerca.contains(FormatearNumero(QStringLiteral("0.00"), 5.0)))
        << tuerca.toStdString();
    EXPECT_TRUE(tuerca.contains(QStringLiteral(" 2"))) << tuerca.toStdString();
    const QString aEntregar = linea(hoja, { "Total a Entregar" });
    // Compares the end of the line, so an amount that included the note's 900 would fail.
    EXPECT_TRUE(aEntregar.endsWith(QStringLiteral(" : ") + totalDe(QString::number(f1))))
        << aEntregar.toStdString();
    // The note is still counted among the vouchers of the run, although it adds no money.
    EXPECT_TRUE(hoja.contains(QStringLiteral("Comprobantes Intervinientes (2) :")));
}

// Exports from the list opened by its menu command and reads the file back cell by cell, in
// addition to the name that the file dialog proposed.
TEST_F(ImpresionRepartoTest, TheWorkbookHoldsTheLinesWithoutTheHiddenColumns)
{
    const qint32 f1 = factura("C40", { { "A1", "2" }, { "A2", "1" } });
    const qint32 f2 = factura("C41", { { "A1", "1" } });
    const qint64 id = repartoCon(QStringLiteral("%1,%2").arg(f1).arg(f2));
    exec(QStringLiteral("UPDATE Repartos SET TipoAgrupaPor = 1 WHERE Id_Reparto = %1").arg(id));
    // Read before the export, as the expected source of the proposed file name.
    const QString descripcion = GetDescripcionReparto(id);
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("reparto.xlsx"));
    MsjGuion guion;
    // The script answers the file dialog with this path; the name that the program proposed stays
    // recorded in the request.
    guion.elegirArchivo(archivo);
    AlMostrarse<TFrmRepartosPpal>([&](TFrmRepartosPpal *l) {
        // The export works on the current row of the list, so the run has to be located first.
        ASSERT_TRUE(l->MyQRepartos->locate(QStringLiteral("Id_Reparto"), id));
        clic(l->BtnExportar);
        clic(l->BtnCancelar);
    });
    // ComandoMenu gives back the command and the second pair of parentheses runs it. It returns
    // when the list is closed by the action above.
    ComandoMenu(QStringLiteral("ActUsaRepartos"))();
    ASSERT_TRUE(QFile::exists(archivo)) << guion.textos().join(u'|').toStdString();
    // The name proposed is the run's description made fit for a file.
    ASSERT_FALSE(guion.pedidos().empty());
    // The file dialog is the last request of the export, so back() holds the proposed name.
    EXPECT_EQ(guion.pedidos().back().propuesto, LimpiarNombreArchivo(descripcion));
    const auto celdas = testsupport::readSheetCells(archivo);
    QStringList titulos;
    // Goes through row 1 from A to Z and skips cells that are missing, so an extra column up to Z
    // would show up as one title too many. The 13 expected titles end at M.
    for (char col = 'A'; col <= 'Z'; ++col) {
        const QString ref = QString(QLatin1Char(col)) + QStringLiteral("1");
        if (celdas.contains(ref))
            titulos << celdas[ref].value;
    }
    EXPECT_EQ(titulos,
        (QStringList { "Fecha", "CodigoEmpresa", "NombreEmpresa", "NroCUIT", "DireccionEntrega",
            "LocalidadEntrega", "ProvinciaEntrega", "Total", "Peso", "Comentario", "Imprime",
            "CompStr", "CodVendedor" }));
    // One row per voucher, the customer's code and name together.
    EXPECT_EQ(celdas.value(QStringLiteral("B2")).value, QStringLiteral("C40Cuarenta SA"));
    EXPECT_EQ(celdas.value(QStringLiteral("B3")).value, QStringLiteral("C41Otro Cliente"));
    // The titles and two vouchers fill rows 1 to 3. The first invoice has two articles, so a
    // fourth row would mean one row per article.
    EXPECT_FALSE(celdas.contains(QStringLiteral("A4")));
    // H is the eighth title, Total. The inner TRIM takes off the zeros at the end and the outer
    // one a point left bare, so 150.00 becomes 150 and 150.50 becomes 150.5, as the cell writes a
    // number.
    EXPECT_EQ(celdas.value(QStringLiteral("H2")).value,
        texto(QStringLiteral("SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM Total)) FROM "
                             "Facturas WHERE Id_Comprobante = %1")
                  .arg(f1)));
}

// F7 prints the run under the cursor and F2 closes the list, both sent to the form as a user would
// press them.
TEST_F(ImpresionRepartoTest, TheListsKeysPrintTheChosenRunAndCloseOnlyWhenPressedBare)
{
    const qint32 f1 = factura("C40", { { "A1", "2" } });
    const qint64 id = repartoCon(QString::number(f1));
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    bool cerrada = false;
    AlMostrarse<TFrmRepartosPpal>([&](TFrmRepartosPpal *l) {
        ASSERT_TRUE(l->MyQRepartos->locate(QStringLiteral("Id_Reparto"), id));
        // With a modifier held neither key acts.
        QTest::keyClick(l, Qt::Key_F7, Qt::ShiftModifier);
        QTest::keyClick(l, Qt::Key_F2, Qt::ControlModifier);
        // Checked after both combinations: Shift+F7 has printed nothing and Ctrl+F2 has not closed
        // the list.
        EXPECT_TRUE(vista.archivos.empty());
        EXPECT_TRUE(l->isVisible());
        QTest::keyClick(l, Qt::Key_F7);
        EXPECT_FALSE(vista.archivos.empty()) << guion.textos().join(u'|').toStdString();
        // EXPECT does not stop the test, so the position is read only when there is a file.
        if (!vista.archivos.empty()) {
            EXPECT_TRUE(impresion::TextoPdf(vista.archivos[0]).contains(compStr(f1).trimmed()));
        }
        QTest::keyClick(l, Qt::Key_F2);
        cerrada = !l->isVisible();
        // If F2 did not close the list it is closed here, because the menu command would otherwise
        // not return; the test then fails at the last line instead of hanging.
        if (!cerrada)
            clic(l->BtnCancelar);
    });
    ComandoMenu(QStringLiteral("ActUsaRepartos"))();
    EXPECT_TRUE(cerrada);
}

// Fills the preview list by period and by number, checks its count at each step, unticks one
// voucher and prints. The lines are checked afterwards in the PDFs and in the messages shown.
TEST_F(ImpresionRepartoTest, TheRouteSheetListsAPeriodAddsAVoucherOnceAndPrintsOnlyTheTicked)
{
    const qint32 f1 = factura("C40", { { "A1", "2" } });
    const qint32 f2 = factura("C41", { { "A2", "3" } });
    // Today comes from the database and not from the local clock, so both ends of the period are
    // reckoned by the server's date.
    const QDate hoy = valor(QStringLiteral("SELECT CURDATE()")).toDate();
    // The same voucher twice, one for each press of Insert: the second press has to be refused as
    // already listed.
    QList<qint32> numeros { f1, f1 };
    // Answers the dialog of types with the type of f1 alone; both invoices are listed with it. The
    // last argument is expected to be false, so no states are asked for.
    platform::ScopedHook<bool(SetOfByte &, SetOfByte &, bool)> tipos(
        DialogosRepartos().TiposEstados, [&](SetOfByte &t, SetOfByte &, bool verEstados) {
            EXPECT_FALSE(verEstados);
            t = SetOfByte { tipoDe(f1) };
            return true;
        });
    platform::ScopedHook<bool(quint16 &, QString &, QString &)> porNumero(
        DialogosRepartos().PedirSucursalYNumero, [&](quint16 &pto, QString &nroPto, QString &nro) {
            // Once the numbers are used up the hook answers as a cancelled dialog. Each call
            // before that takes one number off the list.
            if (numeros.isEmpty())
                return false;
            pto = 1;
            nroPto = QStringLiteral("0001");
            nro = nroDe(numeros.takeFirst());
            return true;
        });
    QTemporaryDir dir;
    impresion::VistaAPdf vista(dir.path());
    MsjGuion guion;
    // Says Yes to the question about emptying the list and to no other; nullopt leaves the rest to
    // the script.
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.texto == QStringLiteral("Seguro de eliminar la presualización?"))
            return QMessageBox::Yes;
        return std::nullopt;
    });
    bool visto = false;
    AlMostrarse<TFrmHojaDeRuta>([&](TFrmHojaDeRuta *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Imprimir Hoja de Ruta"));
        EXPECT_FALSE(f->BtnImprimir->isEnabled());
        // A period without vouchers says so and lists nothing.
        f->EdtDesde->setDate(hoy.addDays(-10));
        // The period ends five days ago, before the two invoices, so the list stays empty and the
        // message about the parameters appears.
        f->EdtHasta->setDate(hoy.addDays(-5));
        clic(f->BtnPrevisualizar);
        EXPECT_EQ(f->MyQPrevTMP->recordCount(), 0);
        // Each new period replaces the list.
        f->EdtHasta->setDate(hoy);
        clic(f->BtnPrevisualizar);
        EXPECT_EQ(f->MyQPrevTMP->recordCount(), 2);
        // The same period again must leave 2 records and not 4, as the list is replaced and not
        // added to.
        clic(f->BtnPrevisualizar);
        EXPECT_EQ(f->MyQPrevTMP->recordCount(), 2);
        clic(f->BtnEliminarPrev);
        EXPECT_EQ(f->MyQPrevTMP->recordCount(), 0);
        // A voucher by number, once.
        QTest::keyClick(f, Qt::Key_Insert);
        EXPECT_EQ(f->MyQPrevTMP->recordCount(), 1);
        QTest::keyClick(f, Qt::Key_Insert);
        EXPECT_EQ(f->MyQPrevTMP->recordCount(), 1);
        // The period again; the second voucher does not travel.
        clic(f->BtnPrevisualizar);
        // The list has both vouchers again, in place of the single one added by number. The cursor
        // has to be on f2 for the change below.
        ASSERT_TRUE(f->MyQPrevTMP->locate(QStringLiteral("Id_Comprobante"), f2));
        // Unticks the row through the dataset: edit opens the record and post keeps the change,
        // which the printing must then respect.
        f->MyQPrevTMP->edit();
        f->MyQPrevTMP->fieldByName(QStringLiteral("Imprimir")).setAsBoolean(false);
        f->MyQPrevTMP->post();
        f->EdtVuelto->setText(QStringLiteral("50"));
        f->ChkImprimeTotal->setChecked(false);
        QTest::keyClick(f, Qt::Key_F7);
        clic(f->BtnCancelar);
    });
    ComandoMenu(QStringLiteral("ActUsaHojaDeRuta"))();
    // The checks inside the action do not run if the form never opens, so this keeps the test from
    // passing without them.
    ASSERT_TRUE(visto);
    // The order tells the story: the empty period, the emptying of the list, and the second
    // Insert. Replacing the list with a new period asks nothing.
    EXPECT_EQ(guion.textos(),
        (QStringList {
            QStringLiteral("No se encuentran comprobantes dentro de los parámetros indicados."),
            QStringLiteral("Seguro de eliminar la presualización?"),
            QStringLiteral("El comprobante ") + GetNombreComprobante(tipoDe(f1)) + QLatin1Char(' ')
                + FormatearNroLegal(QStringLiteral("0001"), nroDe(f1))
                + QStringLiteral(" ya se encuentra asignado.") }));
    ASSERT_EQ(vista.archivos.size(), 2);
    const QString hoja = impresion::TextoPdf(vista.archivos[0]);
    EXPECT_TRUE(hoja.contains(FormatearNroLegal(QStringLiteral("0001"), nroDe(f1))))
        << hoja.toStdString();
    EXPECT_FALSE(hoja.contains(FormatearNroLegal(QStringLiteral("0001"), nroDe(f2))))
        << hoja.toStdString();
    // Without "Imprime Total" the amount to hand in still prints, with the ticked voucher only.
    const QString aEntregar = linea(hoja, { "Total a Entregar" });
    // The amount is the total of f1 plus the 50 of change; the total of f2 must not be in it.
    EXPECT_TRUE(aEntregar.endsWith(QStringLiteral(" : ")
        + importe(
            QStringLiteral("SELECT Total + 50 FROM Facturas WHERE Id_Comprobante = %1").arg(f1))))
        << aEntregar.toStdString();
    const QString resumen = impresion::TextoPdf(vista.archivos[1]);
    EXPECT_TRUE(resumen.contains(QStringLiteral("Hoja de ruta : Resumen de Artículos")));
    EXPECT_FALSE(linea(resumen, { "Tornillo" }).isEmpty());
    // The Tuerca is in the unticked voucher alone, so the summary leaves it out too.
    EXPECT_TRUE(linea(resumen, { "Tuerca" }).isEmpty());
}

} // namespace
} // namespace pruebas
