// The VAT book as a workbook, and the parameters dialog that asks for it and for the printed
// book from the main menu.

#include "foundation/kzwindows.h"
#include "session/comandosmenu.h"
#include "taxbooks/exportacionlibroiva.h"
#include "taxbooks/pantalla/frmlibroivaseteo.h"
#include "tests/support/msjguion.h"
#include "tests/support/xlsxreader.h"
#include "tests/taxbooks/libroiva_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace libroiva;

// The alias keeps plain ASCII letters, digits, hyphen and underscore and drops the rest. In
// "Año-Mes_1" the ñ goes and nothing replaces it, giving "Ao-Mes_1"; "%%" has nothing left and
// gives an empty alias, a result the export has to replace with a name of its own.
TEST(AliasColumnaLIVA, SoloLetrasDigitosGuionYGuionBajo)
{
    const std::pair<const char *, const char *> casos[] = {
        { "Importe IVA 21%", "ImporteIVA21" },
        { "Nro.Comprobante", "NroComprobante" },
        { "Ret/Perc.IVA ", "RetPercIVA" },
        { "Año-Mes_1", "Ao-Mes_1" },
        { "%%", "" },
    };
    for (const auto &[titulo, alias] : casos)
        EXPECT_EQ(AliasColumnaLIVA(QString::fromUtf8(titulo)), QString::fromUtf8(alias)) << titulo;
}

// Adds to the base fixture a book of four sales invoices and two formats: format 1 carries the
// awkward columns, format 2 has a title and no columns at all.
class ExportacionLibroIVATest : public LibroIVATest
{
protected:
    void sembrarLibro() override
    {
        // Column 1 empty; a title that reduces to nothing; a repeated alias; a field the data
        // set does not have; a text column.
        exec("INSERT INTO LibroIvaFormatos (Id_LibroIVAFormato, NombreFormato, Titulo, "
             "Col2_Titulo, Col2_Campo, Col3_Titulo, Col3_Campo, Col4_Titulo, Col4_Campo, "
             "Col5_Titulo, Col5_Campo, Col7_Titulo, Col7_Campo) VALUES (1, 'Ventas', "
             "'Libro @CLASE: marzo', 'Nro.Comprobante', 'NroComprobante', '%%', 'Total', "
             "'Total', 'Saldo', 'Total', 'NetoGravado', 'Laudo', 'ImpLaudo'), "
             "(2, 'Vacío', 'Nada', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // The second value separates the invoices: the three with 12 come out before the one with
        // 13, whatever the order of insertion. So 708, stored second, is expected in the last data
        // row, A5.
        factura({ 1, 12, "707", "121.00" });
        factura({ 2, 13, "708", "60.50" });
        factura({ 3, 12, "709", "50.00", 2, "0", 3 }); // annulled: its zeros
        // An invoice of 10.00 in currency "D" at a rate of 40, so the book must show 10 x 40 =
        // 400.
        factura({ 4, 12, "710", "10.00", 2, "0", 20, kEntidad, "2026-03-10", "D", "40" });
    }
    static TParametrosLibroIVA p(qint64 formato = 1)
    {
        return parametros(TClaseLIva::Ventas, formato);
    }
};

TEST_F(ExportacionLibroIVATest, ColumnasEnOrdenAliasYPieDeSumas)
{
    // Names of the fields the data set has, in lower case although the format spells them
    // "NroComprobante" or "NetoGravado". ImpLaudo is left out on purpose, so that its column is
    // selected as the constant ''.
    const QSet<QString> existentes { QStringLiteral("nrocomprobante"), QStringLiteral("total"),
        QStringLiteral("saldo"), QStringLiteral("netogravado") };
    TFormatoLibroIVA f;
    ASSERT_TRUE(CargarFormatoLibroIVA(1, f));
    // The aliases follow from the seeded titles: '%%' reduces to nothing and takes its number in
    // the format, Columna3, though it is the second column written. The title 'Total' of columns 4
    // and 5 gives Total and then Total_2, as two columns may not share an alias.
    const QString sql = SelectExportacionLIVA(f, existentes, false);
    EXPECT_TRUE(sql.contains(QStringLiteral("T.`NroComprobante` AS `NroComprobante`,\n"
                                            "T.`Total` AS `Columna3`,\n"
                                            "T.`Saldo` AS `Total`,\n"
                                            "T.`NetoGravado` AS `Total_2`,\n"
                                            "'' AS `Laudo`")))
        << sql.toStdString();

    QTemporaryDir dir;
    QStringList abiertos;
    // Replaces the opener with one that records the path, so that no spreadsheet program starts.
    // The lambda refers to a local list, so the value returned here is put back before the first
    // ASSERT that follows, which could leave the test early.
    const auto abridor = FijarAbridorArchivos([&](const QString &a) {
        abiertos << a;
        return true;
    });
    MsjGuion guion;
    // The chosen name ends in .xls while the file looked for below ends in .xlsx: the export
    // corrects the extension, and the opener must receive the corrected path.
    guion.elegirArchivo(dir.filePath(QStringLiteral("libro.xls")));
    EXPECT_TRUE(ExportarLibroIVAExcel(p(), QDateAFecha(QDate(2026, 4, 1))));
    FijarAbridorArchivos(abridor);
    const QString archivo = dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(abiertos, QStringList { archivo });
    ASSERT_FALSE(guion.pedidos().empty());
    // The proposed name is the title, cleaned.
    EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("Libro Ventas"))
        || guion.pedidos().front().propuesto.contains(QStringLiteral("Libro Ventas")));

    const auto c = testsupport::readSheetCells(archivo);
    const QStringList cabeza { c["A1"].value, c["B1"].value, c["C1"].value, c["D1"].value,
        c["E1"].value };
    EXPECT_EQ(cabeza,
        (QStringList { QStringLiteral("NroComprobante"), QStringLiteral("Columna3"),
            QStringLiteral("Total"), QStringLiteral("Total_2"), QStringLiteral("Laudo") }));
    // Invoices A first, in the book's order.
    EXPECT_EQ(c["A2"].value, QStringLiteral("0003-00000707"));
    EXPECT_EQ(c["A5"].value, QStringLiteral("0003-00000708"));
    // Comparing doubles for equality works here because 121, 0, 400 and 60.5 all have an exact
    // binary form.
    EXPECT_EQ(c["B2"].value.toDouble(), 121.0);
    EXPECT_EQ(c["B3"].value.toDouble(), 0.0); // annulled
    EXPECT_EQ(c["B4"].value.toDouble(), 400.0); // the dollar invoice at 40
    EXPECT_EQ(c["B5"].value.toDouble(), 60.5);
    EXPECT_EQ(c["E2"].value, QString());
    // The sum stands in the row after the four invoices and is written as a formula, not as a
    // number; over these rows it comes to 121 + 0 + 400 + 60.5 = 581.5. The text column gets no
    // formula.
    EXPECT_EQ(c["B6"].formula, QStringLiteral("SUM(B2:B5)"));
    EXPECT_TRUE(c["A6"].formula.isEmpty());
}

TEST_F(ExportacionLibroIVATest, SinColumnasOCanceladoNoEscribeNada)
{
    QTemporaryDir dir;
    QStringList abiertos;
    const auto abridor = FijarAbridorArchivos([&](const QString &a) {
        abiertos << a;
        return true;
    });
    {
        MsjGuion guion;
        // Format 2 has no columns, so the export returns false after this one message; the exact
        // list also proves that nothing else was reported.
        EXPECT_FALSE(ExportarLibroIVAExcel(p(2), 0));
        EXPECT_EQ(guion.textos(),
            QStringList {
                QStringLiteral("El formato de Libro de IVA no tiene columnas para exportar.") });
    }
    {
        MsjGuion guion;
        // An empty path stands for a cancelled dialog. The export must return false and leave the
        // opener uncalled.
        guion.elegirArchivo(QString()); // the save dialog cancelled
        EXPECT_FALSE(ExportarLibroIVAExcel(p(), 0));
    }
    FijarAbridorArchivos(abridor);
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// ---- The parameters dialog -------------------------------------------------------------

TEST_F(ExportacionLibroIVATest, LosTresLibrosDelMenuAbrenElDialogoDeSuClase)
{
    const std::pair<const char *, TClaseLIva> acciones[] = {
        { "ActCompLIVAVentas", TClaseLIva::Ventas },
        { "ActCompLIVACompra", TClaseLIva::Compras },
        { "ActCompLIVARecibos", TClaseLIva::Recibos },
    };
    for (const auto &[accion, clase] : acciones) {
        TComandoMenu comando = ComandoMenu(QString::fromLatin1(accion));
        ASSERT_TRUE(bool(comando)) << accion;
        bool visto = false;
        // The command blocks while its dialog is open, so the checks are queued beforehand and run
        // inside the dialog's own event loop. The class is copied into the lambda by name because
        // a structured binding can't be captured by reference in older C++ standards.
        QTimer::singleShot(0, [&, clase = clase] {
            auto *d = qobject_cast<TFrmLibroIVASeteo *>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            // Set after the cast has succeeded: an ASSERT inside the lambda leaves just the
            // lambda, and this flag lets the test body report that the dialog did not appear.
            visto = true;
            EXPECT_EQ(d->ClaseLIva, clase);
            // The purchases book has no points of sale and numbers its own pages.
            EXPECT_EQ(d->PnlPtosVta->isVisible(), clase != TClaseLIva::Compras);
            if (clase == TClaseLIva::Compras) {
                EXPECT_EQ(d->SpnProximaPagina->value(), 40);
            } else if (clase == TClaseLIva::Ventas) {
                EXPECT_EQ(d->SpnProximaPagina->value(), 7);
            }
            // Closes the dialog; without it the command would not return and the loop would stop
            // here.
            d->BtnCancelar->click();
        });
        comando();
        EXPECT_TRUE(visto) << accion;
    }
}

TEST_F(ExportacionLibroIVATest, DialogoPeriodoPuntosDeVentaYTodasLasProvincias)
{
    MsjGuion guion;
    TFrmLibroIVASeteo d;
    ASSERT_TRUE(d.Abrir(TClaseLIva::Ventas));
    std::vector<TOpcionesLibroIVA> pedidos;
    // Printing is replaced by a callback that collects the options, one entry per book requested.
    d.AccionImprimir = [&](const TOpcionesLibroIVA &o) { pedidos.push_back(o); };

    // February of a leap year.
    d.CmbAnio->setCurrentText(QStringLiteral("2024"));
    // The handlers are called directly after the combo boxes are set, since QComboBox emits
    // activated for a user's choice and not for a change made by code. Month index 1 is February,
    // as the list counts from 0.
    d.ElegirAnio(QStringLiteral("2024"));
    d.CmbMes->setCurrentIndex(1);
    d.ElegirMes(1);
    EXPECT_EQ(d.DtDesde->date(), QDate(2024, 2, 1));
    EXPECT_EQ(d.DtHasta->date(), QDate(2024, 2, 29));
    // A year that is not a number is refused and changes nothing.
    d.ElegirAnio(QStringLiteral("20x4"));
    EXPECT_EQ(guion.textos().size(), 1);
    EXPECT_EQ(d.DtDesde->date(), QDate(2024, 2, 1));

    // Points of sale: all at first; unchecking every item means no filter either.
    EXPECT_TRUE(d.PuntosDeVenta().isEmpty());
    d.ChkTodosPtosVta->setChecked(false);
    ASSERT_EQ(d.LstPtosVta->count(), 2);
    // Both points of sale start checked, so leaving "all" yields 3 and 4 explicitly. Unchecking
    // the first leaves 4, and unchecking the second gives the same empty list as "all".
    EXPECT_EQ(d.PuntosDeVenta(), (QList<int> { 3, 4 }));
    d.LstPtosVta->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d.PuntosDeVenta(), QList<int> { 4 });
    d.LstPtosVta->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(d.PuntosDeVenta().isEmpty());

    // Every province: one book per province other than 0.
    d.ChkPorProvincia->setChecked(true);
    d.ChkTodasProvincias->setChecked(true);
    d.BtnImprimir->click();
    // The chooser includes an entry for province 0, which gets no book, hence count minus one. The
    // loop below expects the other codes to run from 1 without gaps, in the chooser's order.
    ASSERT_EQ(pedidos.size(), size_t(d.CmbProvincia->count() - 1));
    for (size_t i = 0; i < pedidos.size(); ++i) {
        EXPECT_TRUE(pedidos[i].FiltraPorProvincia);
        EXPECT_EQ(pedidos[i].CodProv, int(i) + 1);
        EXPECT_EQ(pedidos[i].Desde, QDateAFecha(QDate(2024, 2, 1)));
    }
    // The dialog must be usable again once the whole run of books has been requested.
    EXPECT_TRUE(d.isEnabled());
}

} // namespace
