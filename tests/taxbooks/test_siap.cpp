// The national agency's regime screens: a seeded month of perceptions and withholdings, opened
// from the menu with every dialog answered, each file read back byte by byte against the
// format's own field table (written here, apart from the writer), the listings previewed to PDF.

#include "foundation/frmdlgperiodo.h"
#include "foundation/frmfechasdesdehasta.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/comandosmenu.h"
#include "taxbooks/pantalla/frmsiap.h"
#include "taxbooks/siap/citi.h"
#include "taxbooks/siap/importessiap.h"
#include "taxbooks/siap/regimenessiap.h"
#include "taxbooks/siap/sicore.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/msjguion.h"
#include "tests/taxbooks/archivos_prueba.h"
#include "tests/taxbooks/libroiva_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using dialogos::AlMostrarse;

using namespace archivos;

// The grid's file preview of each row: "LineaAExportar|CrtExp".
QStringList lineasGrilla(const platform::DataGrid *grilla, int filas)
{
    // The columns are looked up by field name, so the helper still works if the dataset's fields
    // change order. Row f then becomes one string, the exported line, a bar and its length, which
    // a test compares with the bytes read from disk.
    const int linea = grilla->datasetModel()->columnOf(QStringLiteral("LineaAExportar"));
    const int largo = grilla->datasetModel()->columnOf(QStringLiteral("CrtExp"));
    QStringList r;
    for (int f = 0; f < filas; ++f)
        r << grilla->cellText(f, linea) + u'|' + grilla->cellText(f, largo);
    return r;
}

// Base fixture for the menu-driven tests. It seeds a ledger whose valid rows belong to entity 5
// with state 20, next to decoys that differ in one point: entity 6, state 3 (annulled) or state 22
// (deleted). The decoys carry amounts or numbers of their own, so a filter that lets one through
// changes a count, a total or a line. Derived fixtures extend or replace the seed by overriding
// sembrarLibro.
class SiapTest : public libroiva::LibroIVATest
{
protected:
    void sembrarLibro() override
    {
        // The two companies differ in document type. Vouchers seeded for company 2 are the ones
        // whose SICORE lines are expected to carry 86.
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, TipoDocumento) VALUES "
             "(1, 5, 'C1', 'Cliente Uno', 80), (2, 5, 'P2', 'Proveedor Dos', 86)");
        // Gross income: perceptions in sales over two provinces and both fortnights; a
        // withholding in a collection; another entity's, a deleted and an annulled line.
        comp(101, 12, "101", "2026-03-10", "1210", "20-11111111-2", "Cliente Uno");
        // Dated the 20th, so it falls in the second fortnight, while voucher 101 on the 10th falls
        // in the first. The fortnight check boxes are tested on this split.
        comp(102, 12, "102", "2026-03-20", "605", "20-11111111-2", "Cliente Uno");
        comp(110, 24, "110", "2026-03-12", "500", "20-22222222-3", "Cliente Dos");
        // This certificate is dated in February, but the tax line that points to it is dated 12
        // March. The March query must still return it, so the period cannot be taken from the
        // certificate's own date.
        comp(111, 52, "111", "2026-02-12", "50", "20-22222222-3", "Cliente Dos");
        comp(190, 12, "190", "2026-03-10", "999", "20-11111111-2", "Otra Entidad", 20, 6);
        // The three valid perceptions are 30, 20 and 5, which gives the 55,00 expected in the grid
        // footer. Provinces 1 and 2 come back as 901 and 902.
        trib(101, 12, 2, 1, 1, "30", "2026-03-10");
        trib(101, 12, 2, 1, 2, "20", "2026-03-10");
        trib(102, 12, 2, 1, 1, "5", "2026-03-20");
        // The deleted 700, the annulled 800 and the other entity's 900 are far larger than the
        // valid 55, so counting one by mistake cannot go unnoticed in the total.
        trib(102, 12, 2, 1, 1, "700", "2026-03-20", 22);
        trib(102, 12, 2, 1, 1, "800", "2026-03-20", 3);
        trib(190, 12, 2, 1, 1, "900", "2026-03-10", 20, 6);
        // The tax hangs from voucher 110 but its certificate is 111. The withholdings screen has
        // to show the certificate's number, 0003-00000111, and not that of the voucher.
        trib(110, 52, 2, 2, 3, "15", "2026-03-12", 20, 5, 111);

        // VAT perceptions in purchases: no regime, "0", a regime; a negative amount.
        comp(120, 26, "1234", "2026-03-05", "100", "30-50000000-5", "Proveedor Dos");
        comp(121, 26, "99", "2026-03-06", "100", "30-50000000-5", "Proveedor Dos");
        // Nine digits against a file field of eight: the expected text is 12345678, with the last
        // digit dropped.
        comp(122, 26, "123456789", "2026-03-07", "100", "30-50000000-5", "Proveedor Dos");
        trib(120, 26, 3, 1, 0, "12.5", "2026-03-05", 20, 5, 120, "NULL");
        // The regime goes into the SQL as written, so a text value brings its own quotes and NULL
        // goes without them. The id 121 repeats the default certificate and is there just to reach
        // this last argument.
        trib(121, 26, 3, 1, 0, "-12.5", "2026-03-06", 20, 5, 121, "'0'");
        trib(122, 26, 3, 1, 0, "100", "2026-03-07", 20, 5, 122, "'493'");
        // VAT withholdings suffered: 10, 20 and 30, another entity's and a deleted one.
        comp(130, 52, "77", "2026-03-02", "10", "20-11111111-2", "Cliente Uno");
        // The valid withholdings add up to 10 + 20 + 30 = 60. With the deleted 40 or the other
        // entity's 50 the label would end in 100,00, 110,00 or 150,00.
        comp(131, 52, "78", "2026-03-03", "20", "20-11111111-2", "Cliente Uno");
        comp(132, 52, "79", "2026-03-04", "30", "20-11111111-2", "Cliente Uno");
        comp(138, 52, "80", "2026-03-04", "40", "20-11111111-2", "Cliente Uno", 22);
        comp(139, 52, "81", "2026-03-04", "50", "20-11111111-2", "Cliente Uno", 20, 6);
        // Social security and income tax suffered in collections.
        comp(140, 103, "55", "2026-03-08", "15.5", "20-22222222-3", "Cliente Dos");
        comp(141, 103, "56", "2026-03-08", "99", "20-22222222-3", "Cliente Dos", 3);
        comp(142, 103, "57", "2026-03-08", "99", "20-22222222-3", "Cliente Dos", 20, 6);
        // A negative total, which the income tax file must write with the minus sign after the
        // filling zeros: 000000000-12.50.
        comp(150, 92, "66", "2026-03-09", "-12.5", "20-22222222-3", "Cliente Dos");
        comp(151, 92, "67", "2026-03-09", "99", "20-22222222-3", "Cliente Dos", 22);
    }

    // Inserts one voucher. The total is taken as including 21% VAT and split in SQL, so 1210 gives
    // a net of 1000 and a VAT of 210, and a negative total gives negative parts. The same date
    // goes to Fecha and FechaLibroIVA, and the company code is C plus the company id. A test that
    // needs another split has to update the row afterwards.
    void comp(int id, int tipo, const char *nro, const char *fecha, const char *total,
        const char *cuit, const char *nombre, int estado = 20, int entidad = 5,
        const char *concepto = "", int empresa = 1, const char *ptoVta = "0003")
    {
        // Qt's arg() fills the lowest-numbered marker still present, so the calls below must
        // follow the order of %1 to %12. A repeated marker such as %10 is filled in all its places
        // at once. The amount is unquoted because SQL computes with it.
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, NroCUIT, Total, IVA, NetoGravado, Concepto, Estado) "
            "VALUES (%1, %2, 1, 3, %3, '%4', '%5', '%6', '%6', %7, 'C%7', '%8', '%9', %10, "
            "ROUND(%10 - %10 / 1.21, 2), ROUND(%10 / 1.21, 2), '%11', %12)")
                 .arg(id)
                 .arg(entidad)
                 .arg(tipo)
                 .arg(QLatin1String(ptoVta), QLatin1String(nro), QLatin1String(fecha))
                 .arg(empresa)
                 .arg(QString::fromUtf8(nombre), QLatin1String(cuit), QLatin1String(total),
                     QString::fromUtf8(concepto))
                 .arg(estado));
    }
    // Inserts one tax line for a voucher. A cert of 0 means that the voucher is its own
    // certificate; another value links the line to a separate one. The rate of 3 and the base of
    // 1000 are fixed and unrelated to the amount, so a test must not derive one from the other.
    void trib(int comp, int tipoCert, int tributo, int anticipo, int provincia, const char *importe,
        const char *fecha, int estado = 20, int entidad = 5, int cert = 0,
        const char *regimen = "NULL")
    {
        exec(QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, "
                            "Id_Comprobante, Id_CompCertificado, TipoCompCertificado, Fecha, "
                            "Id_Tributo, Id_TipoAnticipoTributo, Id_Provincia, Porc, BaseImp, "
                            "Importe, CodigoRegimen, Estado) VALUES (%1, %2, %3, %4, '%5', %6, "
                            "%7, %8, 3, 1000, %9, %10, %11)")
                 .arg(entidad)
                 .arg(comp)
                 .arg(cert ? cert : comp)
                 .arg(tipoCert)
                 .arg(QLatin1String(fecha))
                 .arg(tributo)
                 .arg(anticipo)
                 .arg(provincia)
                 .arg(QLatin1String(importe), QLatin1String(regimen))
                 .arg(estado));
    }

    // Prepares the answer to the date range dialog, so it has to be called before the menu command
    // that opens it. F2 accepts the dialog.
    static void rango(QDate desde, QDate hasta)
    {
        // The dates are captured by value because the handler runs when the dialog appears, after
        // this function has returned and its parameters are gone.
        AlMostrarse<TFrmFechasDesdeHasta>([=](TFrmFechasDesdeHasta *d) {
            d->DTPckFDesde->setDate(desde);
            d->DTPckFHasta->setDate(hasta);
            QTest::keyClick(d, Qt::Key_F2);
        });
    }
    // Collects one field of the whole dataset as text, in row order. It moves the dataset's own
    // cursor and leaves it at the end, so code that needs a current row must position it again. An
    // empty dataset gives an empty list.
    static QStringList columna(platform::Dataset &q, const char *campo)
    {
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(QLatin1String(campo)).asString();
        return r;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with an empty folder, and
    // QTemporaryDir deletes it at the end. Checks that a file does not exist, or that it is the
    // sole file, depend on this.
    QTemporaryDir dir;
    QString ruta(const char *nombre) const { return dir.filePath(QLatin1String(nombre)); }
};

// Choosing both fortnights or neither gives the whole month. The first ends on the 15th and the
// second runs from the 16th to the month's real last day, which is why February is tried in a leap
// year (29) and in a common one (28).
TEST(SiapPeriodo, QuincenasDelMes)
{
    struct
    {
        int anio, mes;
        bool primera, segunda;
        QDate desde, hasta;
    } casos[] = {
        { 2024, 2, true, false, QDate(2024, 2, 1), QDate(2024, 2, 15) },
        { 2024, 2, false, true, QDate(2024, 2, 16), QDate(2024, 2, 29) },
        { 2023, 2, false, true, QDate(2023, 2, 16), QDate(2023, 2, 28) },
        { 2026, 3, true, true, QDate(2026, 3, 1), QDate(2026, 3, 31) },
        { 2026, 4, false, false, QDate(2026, 4, 1), QDate(2026, 4, 30) },
    };
    for (const auto &c : casos) {
        const TPeriodoIB p = PeriodoIB(c.anio, c.mes, c.primera, c.segunda);
        EXPECT_EQ(p.Desde, c.desde);
        EXPECT_EQ(p.Hasta, c.hasta);
    }
}

// Texts without a number, or whose number is zero, count as having no regime and give the default
// 241, spaces and repeated zeros included. 94x starts with a nonzero number, so it is returned
// untouched and not cleaned to 94.
TEST(SiapRegimen, PercepcionIvaSinRegimenUsa241)
{
    for (const char *sin : { "", "0", "00", "abc", " 0 " })
        EXPECT_EQ(RegimenPercepcionIva(QLatin1String(sin)), QStringLiteral("241")) << sin;
    EXPECT_EQ(RegimenPercepcionIva(QStringLiteral("493")), QStringLiteral("493"));
    EXPECT_EQ(RegimenPercepcionIva(QStringLiteral("94x")), QStringLiteral("94x"));
}

TEST_F(SiapTest, ImportesDeLaFilaRedondeadosYConOchoEnterosComoMaximo)
{
    // The casts to three decimals keep the half cent in the data, so the rounding under test is
    // done by the formatter and not by the database.
    auto q = ConsultaDtMod({ QStringLiteral(
        "SELECT CAST(12.345 AS DECIMAL(12,3)) AS Medio, CAST(-0.005 AS DECIMAL(12,3)) AS "
        "Negativo, CAST(99999999.99 AS DECIMAL(12,2)) AS Tope, CAST(100000000 AS "
        "DECIMAL(12,2)) AS Excede, CAST(NULL AS DECIMAL(10,2)) AS Nulo") });
    q->open();
    const TFilaDatos fila(*q);
    using namespace archivofiscal;
    const TImportesFilaSIAP centavos(fila, ImporteCentavos, TSigno::Absoluto);
    const TImportesFilaSIAP punto(fila, ImportePunto, TSigno::MenosTrasCeros);
    const struct
    {
        // A reference, so that the table of cases can mix the two formatters declared above; both
        // outlive the loop that uses them.
        const TImportesFilaSIAP &formato;
        const char *columna;
        int ancho;
        const char *esperado;
    } casos[] = {
        { centavos, "Medio", 15, "000000000001235" },
        { punto, "Medio", 10, "0000012.35" },
        { centavos, "Negativo", 6, "000001" },
        { punto, "Negativo", 10, "00000-0.01" },
        { centavos, "Tope", 10, "9999999999" },
        { punto, "Tope", 11, "99999999.99" },
        { centavos, "Nulo", 4, "0000" },
        { punto, "Nulo", 6, "000.00" },
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.formato(c.columna, c.ancho), QLatin1String(c.esperado))
            << c.columna << " " << c.ancho;
    // Nine whole digits exceed the column however wide the field; the column is named.
    for (const TImportesFilaSIAP *f : { &centavos, &punto }) {
        // Caught by hand instead of with EXPECT_THROW because the exception's detail must also
        // name the column. A width of 20 has ample room for 100000000 in either format, so the
        // refusal can come just from the limit of eight whole digits.
        try {
            (*f)("Excede", 20);
            ADD_FAILURE() << "sin desborde";
        } catch (const EDesbordeCampo &e) {
            EXPECT_TRUE(e.Detalle.contains(QStringLiteral("Excede"))) << e.what();
        }
    }
}

// Drives the sales perceptions screen through one visit: both fortnights, the second alone, a
// preview, an empty month and an invalid year. The handler is registered first and runs while the
// menu command has the screen open. The PDF is checked after the command returns.
TEST_F(SiapTest, IngresosBrutosPorQuincenaDesdeElMenuConSuReporte)
{
    impresion::VistaAPdf vista(dir.filePath(QStringLiteral("pdf")));
    MsjGuion guion;
    // The expectations on the screen live inside the handler. If the screen did not open they
    // would be skipped without a failure, so this flag is checked after the command.
    bool visto = false;
    AlMostrarse<TFrmSiapIB>([&](TFrmSiapIB *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("IB - Percepciones en Ventas"));
        EXPECT_TRUE(f->cxChkBx1er->isChecked());
        EXPECT_TRUE(f->cxChkBx2da->isChecked());
        // Compared with today's date and not with a fixed year, so the check holds whenever the
        // test is run.
        EXPECT_GE(f->CmbxAno->findText(QString::number(QDate::currentDate().year() + 1)), 0);
        // The month list counts from zero: index 2 is March, and index 3, used further down, is
        // April.
        f->CmbxMes->setCurrentIndex(2);
        f->CmbxAno->setCurrentText(QStringLiteral("2026"));
        ASSERT_TRUE(f->Consultar());
        // The other entity's, the deleted and the annulled lines are out.
        EXPECT_EQ(columna(*f->MyQIBBTmp, "Importe").size(), 3);
        // The order matters as well as the content: voucher 101 of 10 March comes first with its
        // two provinces, then voucher 102 of the 20th.
        EXPECT_EQ(columna(*f->MyQIBBTmp, "CodProvAfip"),
            (QStringList { QStringLiteral("901"), QStringLiteral("902"), QStringLiteral("901") }));
        // The position of the field in the dataset need not be that of the grid column. The loop
        // asks each grid column which field it shows, and takes the footer of the one that shows
        // Importe.
        const int importe = IndiceCampo(*f->MyQIBBTmp, QStringLiteral("Importe"));
        QString pie;
        for (int c = 0; c < f->cxGrdIBB->model()->columnCount(); ++c)
            if (f->cxGrdIBB->fieldIndex(c) == importe)
                pie = f->cxGrdIBB->footerText(c);
        // Points are removed so that the check does not depend on thousands separators; the comma
        // is the decimal mark. The total is 30 + 20 + 5.
        EXPECT_EQ(pie.remove(QLatin1Char('.')), QStringLiteral("55,00"));
        // Only the second fortnight.
        f->cxChkBx1er->setChecked(false);
        ASSERT_TRUE(f->Consultar());
        EXPECT_EQ(columna(*f->MyQIBBTmp, "Importe").size(), 1);
        // Ticks the first fortnight again and repeats the query, so that the preview opened by F7
        // covers the three rows and not the single one left by the previous step.
        f->cxChkBx1er->setChecked(true);
        ASSERT_TRUE(f->Consultar());
        QTest::keyClick(f, Qt::Key_F7);
        // A month without rows: the message, print and spreadsheet disabled.
        f->CmbxMes->setCurrentIndex(3);
        EXPECT_FALSE(f->Consultar());
        EXPECT_EQ(
            guion.ultimo().texto, QStringLiteral("No se registran Percepciones en el periodo."));
        EXPECT_FALSE(f->cxBtnImprimir->isEnabled());
        EXPECT_FALSE(f->cxBtnExcel->isEnabled());
        // A year that is not a number: a message, not a conversion error.
        f->CmbxAno->setCurrentText(QString());
        EXPECT_FALSE(f->Consultar());
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
        // Closing the screen lets the menu command return, and with it the checks that follow the
        // command.
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActSiapIBPerEnVentas"))();
    EXPECT_TRUE(visto);
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos.value(0), QStringLiteral("Percepciones en Ventas"));
    const QImage pagina
        = impresion::RenderizarPagina(vista.archivos.at(0), QStringLiteral("siap_ib"));
    ASSERT_FALSE(pagina.isNull());
}

// The three remaining gross income entries share one form class and differ in title and regime.
// The seed has rows for withholdings in collections but none for the two purchase and payment
// regimes, so an entry wired to the wrong regime would find rows where none are expected, or the
// reverse.
TEST_F(SiapTest, IngresosBrutosRetencionesEnCobrosYLasOtrasPantallasDelMenu)
{
    MsjGuion guion;
    int vistas = 0;
    const std::pair<const char *, const char *> pantallas[] = {
        { "ActSiapIBRetEnCobros", "IB - Retenciones en Cobros" },
        { "ActSiapIBPerEnCompras", "IB - Percepciones en Compras" },
        { "ActSiapIBRetEnPagos", "IB - Retenciones en Pagos" },
    };
    for (const auto &[accion, titulo] : pantallas) {
        // The title is captured through an explicit copy because C++17 does not let a lambda
        // capture a structured binding by name.
        AlMostrarse<TFrmSiapIB>([&, titulo = titulo](TFrmSiapIB *f) {
            ++vistas;
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8(titulo));
            f->CmbxMes->setCurrentIndex(2);
            f->CmbxAno->setCurrentText(QStringLiteral("2026"));
            const bool hay = f->Consultar();
            if (f->Regimen == TRegimenIB::RetencionesCobros) {
                EXPECT_TRUE(hay);
                // Takes the last 13 characters, the length of 0003-00000111, so whatever precedes
                // the number is ignored. 111 is the certificate; the voucher that carries the tax
                // is 110.
                EXPECT_EQ(columna(*f->MyQIBBTmp, "Comprobante").value(0).right(13),
                    QStringLiteral("0003-00000111"));
            } else {
                EXPECT_FALSE(hay);
            }
            f->reject();
        });
        ComandoMenu(QLatin1String(accion))();
    }
    // One count per menu entry, so a screen that failed to open cannot pass for a screen without
    // errors.
    EXPECT_EQ(vistas, 3);
}

// Runs a shape-B screen from the menu over March 2026 and writes its file to `archivo`.
class SiapSufridoTest : public SiapTest
{
protected:
    // With `grilla`, the grid's LineaAExportar and CrtExp texts of every row ("line|length").
    QByteArray generar(const char *accion, TRegimenSufrido regimen, const QString &archivo,
        QString *total = nullptr, QStringList *grilla = nullptr)
    {
        // The answers must be ready before the command runs: the file name for the save dialog,
        // the range for the date dialog and the handler for the screen, which opens once the range
        // is accepted.
        MsjGuion guion;
        guion.elegirArchivo(archivo);
        rango(QDate(2026, 3, 1), QDate(2026, 3, 31));
        bool visto = false;
        AlMostrarse<TFrmSiapRegimenSufrido>([&](TFrmSiapRegimenSufrido *f) {
            visto = true;
            EXPECT_EQ(f->Regimen, regimen);
            // The label and the grid are read while the screen is open; the form pointer is used
            // just inside the handler. Callers that do not need them pass null or leave the
            // default.
            if (total)
                *total = f->LblTotal->text();
            if (grilla)
                *grilla = lineasGrilla(f->DBGrid, f->Consulta->recordCount());
            EXPECT_TRUE(f->GenerarArchivo());
            // The save dialog must have proposed the regime's own file name. The scripted answer
            // then replaces it with a path in the temporary folder.
            EXPECT_EQ(guion.ultimo().propuesto, InfoRegimenSufrido(regimen).Archivo);
            f->reject();
        });
        ComandoMenu(QLatin1String(accion))();
        EXPECT_TRUE(visto);
        return leer(archivo);
    }
};

TEST_F(SiapSufridoTest, PercepcionesDeIvaEnCompras)
{
    // The first line comes from a voucher with a NULL regime, so it must carry the default 241.
    // The voucher number fills two consecutive fields of eight, and the widths add up to 3 + 13 +
    // 10 + 8 + 8 + 16 = 58.
    const QList<QByteArray> l = lineas(generar(
        "ActSiapIvaPerEnCompras", TRegimenSufrido::IvaPercepcionesCompras, ruta("per.txt")));
    ASSERT_EQ(l.size(), 3);
    verificarLinea(l[0],
        { { 3, b("241") }, { 13, b("30-50000000-5") }, { 10, b("05/03/2026") },
            { 8, b("00001234") }, { 8, b("00001234") }, { 16, b("0000000000012.50") } });
    // A regime "0" is the default; a negative amount keeps its sign after the zeros.
    verificarLinea(l[1],
        { { 3, b("241") }, { 13, b("30-50000000-5") }, { 10, b("06/03/2026") },
            { 8, b("00000099") }, { 8, b("00000099") }, { 16, b("0000000000-12.50") } });
    // A number longer than its field keeps its first characters.
    verificarLinea(l[2],
        { { 3, b("493") }, { 13, b("30-50000000-5") }, { 10, b("07/03/2026") },
            { 8, b("12345678") }, { 8, b("12345678") }, { 16, b("0000000000100.00") } });
}

TEST_F(SiapSufridoTest, RetencionesDeIvaEnCobrosConSuTotalYSinOtrasEntidades)
{
    QString total;
    const QList<QByteArray> l = lineas(generar(
        "ActSiapIvaRetEnCobros", TRegimenSufrido::IvaRetencionesCobros, ruta("iva.txt"), &total));
    // Compares just the end of the label, so the text before the amount may change. The amount is
    // the sum of the three valid rows.
    EXPECT_TRUE(total.endsWith(QStringLiteral("60,00"))) << total.toStdString();
    ASSERT_EQ(l.size(), 3);
    verificarLinea(l[0],
        { { 3, b("214") }, { 13, b("20-11111111-2") }, { 10, b("02/03/2026") },
            { 16, b("0000000000000077") }, { 16, b("0000000000010.00") } });
}

TEST_F(SiapSufridoTest, SussSinGuionesYGananciasConSuFecha)
{
    // The two files differ in CUIT and date: social security drops the hyphens and writes
    // 2026/03/08, income tax keeps them and writes 090326 for 9 March 2026. The grid's lengths are
    // the sums of the widths: 11 + 10 + 10 + 15 = 46 and 13 + 10 + 6 + 15 = 44.
    QStringList grilla;
    const QList<QByteArray> s = lineas(generar("ActSiapSussRetEnCobros",
        TRegimenSufrido::SussRetencionesCobros, ruta("suss.txt"), nullptr, &grilla));
    // The annulled and the other entity's are out.
    ASSERT_EQ(s.size(), 1);
    verificarLinea(s[0],
        { { 11, b("20222222223") }, { 10, b("2026/03/08") }, { 10, b("0000000055") },
            { 15, b("000000000015.50") } });
    // The grid shows each row's line as written, and its length.
    EXPECT_EQ(grilla, QStringList { QString::fromLatin1(s[0]) + QStringLiteral("|46") });
    // The same list is passed again; generar assigns it whole, so no row of the previous screen
    // remains in it.
    const QList<QByteArray> g = lineas(generar("ActSiapGanRetEnCobros",
        TRegimenSufrido::GananciasRetencionesCobros, ruta("gan.txt"), nullptr, &grilla));
    ASSERT_EQ(g.size(), 1);
    verificarLinea(g[0],
        { { 13, b("20-22222222-3") }, { 10, b("0000000066") }, { 6, b("090326") },
            { 15, b("000000000-12.50") } });
    EXPECT_EQ(grilla, QStringList { QString::fromLatin1(g[0]) + QStringLiteral("|44") });
}

TEST_F(SiapSufridoTest, ArchivoExistenteImporteQueNoCabeYCancelacionNoEscribenNada)
{
    // An existing file is never overwritten.
    {
        // The inner block closes the file before the screen opens, so its content is on disk by
        // the time the export finds that the name is taken.
        QFile f(ruta("iva.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("viejo");
    }
    MsjGuion guion;
    // The two answers are used in order: the first export gets the existing file, the second an
    // empty name, which stands for a cancelled dialog.
    guion.elegirArchivo(ruta("iva.txt")).elegirArchivo(QString());
    rango(QDate(2026, 3, 1), QDate(2026, 3, 31));
    AlMostrarse<TFrmSiapRegimenSufrido>([&](TFrmSiapRegimenSufrido *f) {
        EXPECT_FALSE(f->GenerarArchivo());
        EXPECT_EQ(guion.ultimo().texto.left(42),
            QStringLiteral("No se pudo crear el archivo, o ya existe."));
        // The save dialog cancelled.
        EXPECT_FALSE(f->GenerarArchivo());
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActSiapIvaRetEnCobros"))();
    EXPECT_EQ(leer(ruta("iva.txt")), QByteArray("viejo"));

    // An amount beyond DECIMAL(10,2): refused naming the voucher, no file.
    exec("UPDATE Facturas SET Total = 100000000 WHERE Id_Comprobante = 131");
    // The earlier answers have been used up, so this one serves the next export. Its path is new,
    // which leaves the amount as the reason for the refusal.
    guion.elegirArchivo(ruta("nuevo.txt"));
    // The menu command asks for the dates again on each run, so the range has to be prepared again
    // too.
    rango(QDate(2026, 3, 1), QDate(2026, 3, 31));
    AlMostrarse<TFrmSiapRegimenSufrido>([&](TFrmSiapRegimenSufrido *f) {
        EXPECT_FALSE(f->GenerarArchivo());
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("0003-00000078")))
            << guion.ultimo().texto.toStdString();
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActSiapIvaRetEnCobros"))();
    // Voucher 130 comes before the one that does not fit and is valid by itself, so this also
    // checks that no half-written file is left behind.
    EXPECT_FALSE(QFile::exists(ruta("nuevo.txt")));

    // The date dialog cancelled: no screen.
    AlMostrarse<TFrmFechasDesdeHasta>([](TFrmFechasDesdeHasta *d) { d->reject(); });
    ComandoMenu(QStringLiteral("ActSiapSussRetEnCobros"))();
    // After the three refusals and the cancelled date dialog, the file created by the test itself
    // must be the only one in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("iva.txt") });
}

// ---- SICORE ----------------------------------------------------------------------------------

class SicoreTest : public SiapTest
{
protected:
    // Adds to the base seed instead of replacing it, so the certificates are selected from among
    // the other March vouchers. The ids from 160 to 171 must stay clear of those used by the base.
    void sembrarLibro() override
    {
        SiapTest::sembrarLibro();
        // Payment orders.
        comp(170, 5, "4321", "2026-03-01", "10000", "30-50000000-5", "Proveedor Dos", 20, 5, "", 2,
            "0001");
        // The order behind the refund. Its point of sale 0002 and number 345 form the refunded
        // certificate in the file: 0002 and 000345, filled with zeros on the left to 14 digits,
        // give 00000002000345.
        comp(171, 5, "345", "2026-03-01", "800", "30-50000000-5", "Proveedor Dos", 20, 5, "", 2,
            "0002");
        // Income tax; VAT stored negative; a salary refund; one without order nor tax line.
        comp(160, 100, "1", "2026-03-11", "200", "30-50000000-5", "Proveedor Dos", 20, 5,
            "Retención Ganancias", 2);
        // Stored as -50, while the file is expected to show 50,00.
        comp(161, 116, "2", "2026-03-12", "-50", "30-50000000-5", "Proveedor Dos", 20, 5,
            "Retención IVA", 2);
        // The odd capitals check that the words for a salary receipt are recognised whatever their
        // case. The 0012 at the end is expected as 12 in the voucher number field.
        comp(162, 100, "3", "2026-03-13", "30", "30-50000000-5", "Proveedor Dos", 20, 5,
            "Devolución rEcIbO dE sUeLdO nro 0012", 2);
        comp(
            163, 100, "4", "2026-03-14", "7", "30-50000000-5", "Proveedor Dos", 20, 5, "Suelta", 2);
        comp(164, 100, "5", "2026-03-14", "7", "30-50000000-5", "Proveedor Dos", 22, 5, "Borrada",
            2);
        comp(165, 100, "6", "2026-03-14", "7", "30-50000000-5", "Proveedor Dos", 20, 6, "Otra", 2);
        // Links each certificate to the order it was issued for. The order supplies the number and
        // total in the file: 160 and 161 share order 170, with 4321 and 10000,00. Certificate 163
        // gets no link, so those fields come out blank and zero.
        exec("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Id_ComprobanteAfectado, "
             "Estado) VALUES (160, 170, 20), (161, 170, 20), (162, 171, 20)");
        // Certificate 162 has two tax lines on purpose. It must still give one row and one file
        // line, with regime 116 from the first and not 999 from the second. The EsInscripto values
        // 1, 0 and 1 match the codes 01, 02 and 01 expected in the file.
        exec("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, Id_Comprobante, "
             "Id_CompCertificado, TipoCompCertificado, Id_Tributo, Id_TipoAnticipoTributo, "
             "EsInscripto, EsDevolucion, CodigoRegimen, BaseImp, Importe, Estado) VALUES "
             "(5, 170, 160, 100, 4, 2, 1, 0, '94', 10000, 200, 20), "
             "(5, 170, 161, 116, 3, 2, 0, 0, '12345', 1000.5, 50, 20), "
             "(5, 171, 162, 100, 4, 2, 1, 1, '116', 800, 30, 20), "
             "(5, 171, 162, 100, 4, 2, 0, 0, '999', 1, 1, 20)");
    }
};

// All the digits of the text are joined, even when letters separate them, and then the leading
// zeros are dropped. When there are just zeros, one remains.
TEST(SicoreConcepto, NumeroDelConcepto)
{
    EXPECT_EQ(NumeroConceptoSicore(QStringLiteral("Recibo de Sueldo 0012")), QStringLiteral("12"));
    EXPECT_EQ(NumeroConceptoSicore(QStringLiteral("a1b2c3")), QStringLiteral("123"));
    EXPECT_EQ(NumeroConceptoSicore(QStringLiteral("sin número 000")), QStringLiteral("0"));
}

TEST_F(SicoreTest, ExportaCadaCertificadoConSuLineaYReemplazaElArchivo)
{
    impresion::VistaAPdf vista(dir.filePath(QStringLiteral("pdf")));
    {
        // Written and closed before the export. Any old text left in the file would add a line or
        // spoil the fields compared below.
        QFile f(ruta("sicore.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("un archivo anterior mucho más largo que el nuevo\r\n");
    }
    MsjGuion guion;
    guion.elegirArchivo(ruta("sicore.txt"));
    AlMostrarse<TFrmDlgPeriodo>([](TFrmDlgPeriodo *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Selecione Periodo de la exportación"));
        d->CmbxMes->setCurrentIndex(2);
        d->CmbxAno->setCurrentText(QStringLiteral("2026"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    bool visto = false;
    AlMostrarse<TFrmSiapGanRetEnPagos>([&](TFrmSiapGanRetEnPagos *f) {
        visto = true;
        EXPECT_TRUE(f->windowTitle().startsWith(
            QStringLiteral("Ganancias - Retenciones en Pagos - Período : 03/2026")));
        // Gives both content and order. The deleted 164 and the other entity's 165 are missing,
        // 162 appears once despite its two tax lines, and 163 stays in though it has neither order
        // nor tax line.
        EXPECT_EQ(columna(*f->Consulta, "Id_Comprobante"),
            (QStringList { QStringLiteral("160"), QStringLiteral("161"), QStringLiteral("162"),
                QStringLiteral("163") }));
        EXPECT_TRUE(f->ExportarSicoreArchivo());
        // This export may replace a file, so the save dialog has to ask for confirmation. The
        // screens for taxes suffered refuse an existing file instead.
        EXPECT_TRUE(guion.ultimo().confirmarReemplazo);
        QTest::keyClick(f, Qt::Key_F7);
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActSiapGanRetEnPagos"))();
    ASSERT_TRUE(visto);
    EXPECT_EQ(vista.archivos.size(), 1);
    const QList<QByteArray> l = lineas(leer(ruta("sicore.txt")));
    ASSERT_EQ(l.size(), 4);
    // The CUIT is written without hyphens and aligned to the left: 11 digits and 9 spaces make the
    // field of 20.
    const QByteArray cuit = b("30500000005") + rep(' ', 9);
    // Appends the closing fields shared by the four lines, where just the refunded certificate
    // varies. The list is taken by value, so each call extends its own copy. The leading fields
    // add up to 110 characters and these to 101, which gives 211 per line.
    auto resto = [&](std::vector<TCampo> campos, const char *certificado) {
        campos.insert(campos.end(),
            { { 20, cuit }, { 14, b(certificado) }, { 30, rep(' ', 30) }, { 1, b("0") },
                { 11, rep(' ', 11) }, { 11, rep(' ', 11) }, { 14, rep('0', 14) } });
        return campos;
    };
    // Income tax, registered, regime 94 written 094.
    verificarLinea(l[0],
        resto({ { 2, b("06") }, { 10, b("11/03/2026") }, { 16, b("            4321") },
                  { 16, b("        10000,00") }, { 3, b("217") }, { 3, b("094") }, { 1, b("1") },
                  { 14, b("      10000,00") }, { 10, b("11/03/2026") }, { 2, b("01") },
                  { 1, b("0") }, { 14, b("        200,00") }, { 6, b("  0,00") },
                  { 10, rep(' ', 10) }, { 2, b("86") } },
            "00000000000000"));
    // VAT: 767, a regime cut to 3, the amount without its sign.
    verificarLinea(l[1],
        resto({ { 2, b("06") }, { 10, b("12/03/2026") }, { 16, b("            4321") },
                  { 16, b("        10000,00") }, { 3, b("767") }, { 3, b("123") }, { 1, b("1") },
                  { 14, b("       1000,50") }, { 10, b("12/03/2026") }, { 2, b("02") },
                  { 1, b("0") }, { 14, b("         50,00") }, { 6, b("  0,00") },
                  { 10, rep(' ', 10) }, { 2, b("86") } },
            "00000000000000"));
    // A salary receipt's refund: code 08, the concept's number, the refunded certificate.
    verificarLinea(l[2],
        resto({ { 2, b("08") }, { 10, b("13/03/2026") }, { 16, b("              12") },
                  { 16, b("          800,00") }, { 3, b("217") }, { 3, b("116") }, { 1, b("1") },
                  { 14, b("        800,00") }, { 10, b("13/03/2026") }, { 2, b("01") },
                  { 1, b("0") }, { 14, b("         30,00") }, { 6, b("  0,00") },
                  { 10, rep(' ', 10) }, { 2, b("86") } },
            "00000002000345"));
    // Without payment order nor tax line.
    verificarLinea(l[3],
        resto({ { 2, b("06") }, { 10, b("14/03/2026") }, { 16, rep(' ', 16) },
                  { 16, b("            0,00") }, { 3, b("217") }, { 3, b("000") }, { 1, b("1") },
                  { 14, b("          0,00") }, { 10, b("14/03/2026") }, { 2, b("02") },
                  { 1, b("0") }, { 14, b("          7,00") }, { 6, b("  0,00") },
                  { 10, rep(' ', 10) }, { 2, b("86") } },
            "00000000000000"));
}

// Index 4 is May, a month without seeded certificates. The export is also called directly, because
// a disabled button does not prove that the method itself refuses to write.
TEST_F(SicoreTest, UnPeriodoSinCertificadosNoTocaElArchivo)
{
    MsjGuion guion;
    AlMostrarse<TFrmDlgPeriodo>([](TFrmDlgPeriodo *d) {
        d->CmbxMes->setCurrentIndex(4);
        d->CmbxAno->setCurrentText(QStringLiteral("2026"));
        QTest::keyClick(d, Qt::Key_F2);
    });
    AlMostrarse<TFrmSiapGanRetEnPagos>([&](TFrmSiapGanRetEnPagos *f) {
        EXPECT_FALSE(f->JvXPBtnExportar->isEnabled());
        EXPECT_FALSE(f->ExportarSicoreArchivo());
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActSiapGanRetEnPagos"))();
    // No answer was scripted in this test, so a count of zero shows that the refused export did
    // not go on to ask for a file name.
    EXPECT_EQ(guion.sinGuion(), 0);
}

// ---- CITI ------------------------------------------------------------------------------------

class CitiTest : public SiapTest
{
protected:
    // Replaces the base seed without calling it. The base has March vouchers of types 12 and 26,
    // which are also sale and purchase types here and would add lines to both files.
    void sembrarLibro() override
    {
        comp(200, 12, "1234", "2026-03-02", "1210", "20-11111111-2", "Cliente Uno", 20, 5, "", 1,
            "0002");
        // A credit note with negative amounts and a CUIT stored without hyphens. The file must
        // show positive amounts and the same 11 digits that a hyphenated CUIT would give.
        comp(201, 19, "55", "2026-03-03", "-121", "20222222223", "Cliente Dos", 20, 5, "", 1,
            "0002");
        // This voucher and the next two are kept out for one reason each: annulled, another
        // entity's and deleted.
        comp(203, 12, "56", "2026-03-03", "100", "20-11111111-2", "Anulado", 3);
        comp(204, 12, "57", "2026-03-03", "100", "20-11111111-2", "Otra Entidad", 20, 6);
        comp(205, 12, "58", "2026-03-03", "100", "20-11111111-2", "Borrado", 22);
        // Purchases: one with VAT, one without, a credit note.
        comp(210, 26, "0001-00000777", "2026-03-04", "121", "20-22222222-3", "Proveedor Dos");
        comp(211, 27, "778", "2026-03-04", "100", "20-22222222-3", "Proveedor Dos");
        // comp derives VAT from the total, so a voucher without VAT has to be made afterwards.
        // This one must be absent from the purchases file.
        exec("UPDATE Facturas SET IVA = 0 WHERE Id_Comprobante = 211");
        comp(212, 34, "779", "2026-03-04", "121", "20-22222222-3", "Proveedor Dos");
        // Fixes the amounts that the expected line is built from: 210 of VAT over a net of 1000 is
        // 21%, written 2100 with two implied decimals.
        exec("UPDATE Facturas SET NetoGravado = 1000, IVA = 210, NetoNoGravado = 0 "
             "WHERE Id_Comprobante = 200");
        exec("UPDATE Facturas SET NetoGravado = -100, IVA = -21 WHERE Id_Comprobante = 201");
    }
    QList<int> largos; // the grid's "Largo Total" of each row
    // Exports one of the two listings from the menu over March 2026 and returns the bytes of the
    // file. It also stores the grid's line lengths in largos, and the ids of the listed vouchers
    // when a list is given.
    QByteArray generar(const char *accion, const QString &archivo, QStringList *ids = nullptr)
    {
        MsjGuion guion;
        guion.elegirArchivo(archivo);
        rango(QDate(2026, 3, 1), QDate(2026, 3, 31));
        AlMostrarse<TFrmSiapCiti>([&](TFrmSiapCiti *f) {
            if (ids)
                *ids = columna(*f->Consulta, "Id_Comprobante");
            // "Largo Total": the length of each row's line.
            const int largo = f->DBGrid->datasetModel()->columnOf(QStringLiteral("CrtExp"));
            EXPECT_EQ(f->DBGrid->columnTitle(largo), QStringLiteral("Largo Total"));
            // largos belongs to the fixture, so it is emptied here to keep a second export in the
            // same test from adding to the first one's lengths.
            largos.clear();
            for (int r = 0; r < f->Consulta->recordCount(); ++r)
                largos << f->DBGrid->cellText(r, largo).toInt();
            f->GenerarArchivo();
            f->reject();
        });
        ComandoMenu(QLatin1String(accion))();
        return leer(archivo);
    }
};

// Sales and purchases have separate maps, and a voucher type without a code gives two hyphens. The
// document type in sales depends on both arguments: 11 digits give 80 with or without hyphens, 8
// digits give 96 for type 13 but no code for type 12, and type 14 gets none even with a valid
// CUIT.
TEST(CitiMapas, TiposDeComprobanteYDeDocumento)
{
    const std::pair<int, const char *> ventas[] = { { 12, "01" }, { 86, "01" }, { 15, "02" },
        { 18, "03" }, { 13, "06" }, { 87, "06" }, { 16, "07" }, { 19, "08" }, { 44, "19" },
        { 45, "20" }, { 46, "21" }, { 2, "83" }, { 14, "--" } };
    for (const auto &[tipo, codigo] : ventas)
        EXPECT_EQ(CodigoTipoCiti(TCiti::Ventas, tipo), QLatin1String(codigo)) << tipo;
    const std::pair<int, const char *> compras[] = { { 26, "01" }, { 27, "06" }, { 28, "11" },
        { 117, "51" }, { 31, "02" }, { 32, "07" }, { 33, "12" }, { 118, "52" }, { 34, "--" } };
    for (const auto &[tipo, codigo] : compras)
        EXPECT_EQ(CodigoTipoCiti(TCiti::Compras, tipo), QLatin1String(codigo)) << tipo;
    EXPECT_EQ(TipoDocumentoCitiVentas(12, QStringLiteral("20-11111111-2")), QStringLiteral("80"));
    EXPECT_EQ(TipoDocumentoCitiVentas(13, QStringLiteral("20111111112")), QStringLiteral("80"));
    EXPECT_EQ(TipoDocumentoCitiVentas(13, QStringLiteral("12345678")), QStringLiteral("96"));
    EXPECT_EQ(TipoDocumentoCitiVentas(12, QStringLiteral("12345678")), QStringLiteral("--"));
    EXPECT_EQ(TipoDocumentoCitiVentas(14, QStringLiteral("20111111112")), QStringLiteral("--"));
}

TEST_F(CitiTest, VentasSinSignoYSoloLasDeLaEntidad)
{
    QStringList ids;
    const QList<QByteArray> l = lineas(generar("ActSiapCitiVentas", ruta("v.txt"), &ids));
    EXPECT_EQ(ids, (QStringList { QStringLiteral("200"), QStringLiteral("201") }));
    ASSERT_EQ(l.size(), 2);
    // The closing fields are the same in both lines because the seed has nothing to put in them.
    // They take 235 characters, which with the 163 of the leading fields make the 398 checked
    // below.
    const QByteArray cola = rep('0', 15 * 6) + b("00") + b("000") + rep('0', 10) + b("1") + b("0")
        + rep('0', 14) + rep('0', 8) + rep('0', 8) + rep('0', 75) + rep('0', 8) + rep('0', 15);
    verificarLinea(l[0],
        { { 1, b("1") }, { 8, b("20260302") }, { 2, b("01") }, { 1, b("1") }, { 4, b("0002") },
            { 20, rep('0', 16) + b("1234") }, { 20, rep('0', 16) + b("1234") }, { 2, b("80") },
            { 11, b("20111111112") }, { 30, b("Cliente Uno") + rep(' ', 19) },
            { 15, b("000000000121000") }, { 15, rep('0', 15) }, { 15, b("000000000100000") },
            { 4, b("2100") }, { 15, b("000000000021000") }, { int(cola.size()), cola } });
    EXPECT_EQ(l[0].size(), 398);
    // The lengths shown in the grid must agree with the length of the line read from the file.
    EXPECT_EQ(largos, (QList<int> { 398, 398 }));
    // The credit note's amounts without their sign.
    verificarLinea(l[1],
        { { 1, b("1") }, { 8, b("20260303") }, { 2, b("08") }, { 1, b("1") }, { 4, b("0002") },
            { 20, rep('0', 18) + b("55") }, { 20, rep('0', 18) + b("55") }, { 2, b("80") },
            { 11, b("20222222223") }, { 30, b("Cliente Dos") + rep(' ', 19) },
            { 15, b("000000000012100") }, { 15, rep('0', 15) }, { 15, b("000000000010000") },
            { 4, b("2100") }, { 15, b("000000000002100") }, { int(cola.size()), cola } });
}

TEST_F(CitiTest, ComprasSinCreditoNiSinIvaYElCuitInvalidoDetieneElArchivo)
{
    QStringList ids;
    const QList<QByteArray> l = lineas(generar("ActSiapCitiCompras", ruta("c.txt"), &ids));
    // Of the three purchases just 210 remains: 211 has no VAT and 212 is a credit note. Its number
    // was stored as 0001-00000777, and the file must drop that prefix and take the point of sale
    // 0003 from its own column.
    EXPECT_EQ(ids, QStringList { QStringLiteral("210") });
    ASSERT_EQ(l.size(), 1);
    verificarLinea(l[0],
        { { 2, b("01") }, { 4, b("0003") }, { 20, rep('0', 12) + b("00000777") },
            { 8, b("20260304") }, { 11, b("20222222223") },
            { 25, b("Proveedor Dos") + rep(' ', 12) }, { 12, b("000000002100") },
            { 11, rep('0', 11) }, { 25, rep(' ', 25) }, { 12, rep('0', 12) } });
    // The sum of the ten widths: 2 + 4 + 20 + 8 + 11 + 25 + 12 + 11 + 25 + 12.
    EXPECT_EQ(l[0].size(), 130);

    // Makes the check digit wrong. For 20-11111111 the weighted sum is 42, the remainder by 11 is
    // 9, and 11 - 9 gives 2, so a final 3 is invalid. The company code is changed too, to show
    // that the message takes it from the voucher.
    exec("UPDATE Facturas SET NroCUIT = '20-11111111-3', CodigoEmpresa = 'X9' "
         "WHERE Id_Comprobante = 201");
    MsjGuion guion;
    guion.elegirArchivo(ruta("v.txt"));
    rango(QDate(2026, 3, 1), QDate(2026, 3, 31));
    AlMostrarse<TFrmSiapCiti>([&](TFrmSiapCiti *f) {
        EXPECT_FALSE(f->GenerarArchivo());
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActSiapCitiVentas"))();
    EXPECT_EQ(guion.ultimo().texto,
        QStringLiteral("La Empresa X9 - Cliente Dos posee un CUIT incorrecto."));
    // Voucher 200 comes earlier and is valid, so this checks that one bad CUIT stops the whole
    // file and leaves no part of it on disk.
    EXPECT_FALSE(QFile::exists(ruta("v.txt")));
}

// F7 prints the listing from the open screen, with no export beforehand. One preview with the
// sales title must result, and its page must render to an image.
TEST_F(CitiTest, ElListadoSePrevisualiza)
{
    impresion::VistaAPdf vista(dir.filePath(QStringLiteral("pdf")));
    MsjGuion guion;
    rango(QDate(2026, 3, 1), QDate(2026, 3, 31));
    AlMostrarse<TFrmSiapCiti>([&](TFrmSiapCiti *f) {
        EXPECT_TRUE(f->LblTotal->text().startsWith(QStringLiteral("Total IVA Comprobantes : ")));
        QTest::keyClick(f, Qt::Key_F7);
        f->reject();
    });
    ComandoMenu(QStringLiteral("ActSiapCitiVentas"))();
    ASSERT_EQ(vista.archivos.size(), 1);
    EXPECT_EQ(vista.titulos.value(0), QStringLiteral("C.I.T.I. Ventas"));
    EXPECT_FALSE(
        impresion::RenderizarPagina(vista.archivos.at(0), QStringLiteral("siap_citi")).isNull());
}

} // namespace
