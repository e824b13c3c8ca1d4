// Stored invoices of class A, B and C printed through the default layouts to PDF; the text of
// each PDF holds what a reader looks for. With CORVANTA_PDF_DESTINO set, the PDFs are also copied
// there to be looked at.
#include "tests/printing/impresion_prueba.h"
#include "tests/printing/vistapdf_prueba.h"

#include "foundation/kzwinregentidad.h"
#include "printing/descripcionformulario.h"
#include "printing/impresioncomprobante.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace impresion {
namespace {

class PdfComprobantes : public ImpresionTest
{
protected:
    void SetUp() override
    {
        ImpresionTest::SetUp();
        if (HasFatalFailure())
            return;
        QString error;
        // The tests print through layouts generated from these descriptions, so a change to one of
        // them can fail the checks below. The assert stops the test when generation fails and
        // shows its reason.
        ASSERT_TRUE(GenerarFormularios(
            QStringLiteral(CORVANTA_FORMULARIOS_DIR "/descripciones"), puesto.carpeta(), &error))
            << error.toStdString();
    }

    // An authorised electronic invoice of two lines (21 % and 10.5 %) and one perception.
    TRComprobante guardarFactura(quint8 tipo, bool discriminaIVA, bool conIVA,
        const QString &totales, int tipoDoc, const QString &cuit, int condIVA)
    {
        // guardarComprobante stores the voucher, and the inserts that follow add its already
        // computed figures by hand. What is checked is therefore the print, not the calculation.
        const qint32 id = guardarComprobante(
            tipo, QStringLiteral("00000123"), QStringLiteral("Ferretería Núñez"));
        // totales is pasted as the last six values and must follow the column order: subtotal, the
        // two VAT amounts, their sum, perceptions, total. For class A that is 2000, 105, 210, 315,
        // 30 and 2345, where 2000 + 315 + 30 = 2345.
        exec(QStringLiteral(
            "INSERT INTO ComprobantesCalc (Id_Comp, Id_Entidad, Id_PtoVta, Tipo, NroPtoVta, "
            "Numero, "
            "FECHA_y_Hora, VENCE, Id_Empresa, CodEmpresa, EmpresaNombre, CUIT, TipoDocEmpresa, "
            "CodCondIVA, DIRECCION, LOCALIDAD, PROVINCIA, CODPOSTAL, Id_Pais, CondPago, EsFE, "
            "Autorizado, CAIE, CAIEVto, SubTotal1FRM, ImporteIVA4, ImporteIVA5, ImporteIVAFRM, "
            "ImportePercepcionesTotal, TotalFinal) VALUES (%1, 5, 3, %2, '0003', '00000123', "
            "'2026-12-14 10:30:00', '2027-01-13', 77, 'C77', 'Ferretería Núñez', '%3', %4, %5, "
            "'Belgrano 55', 'Rosario', 'Santa Fe', '2000', 200, 'Cuenta corriente 30 días', TRUE, "
            "TRUE, '76123456789012', '2026-12-24', %6)")
                 .arg(id)
                 .arg(tipo)
                 .arg(cuit)
                 .arg(tipoDoc)
                 .arg(condIVA)
                 .arg(totales));
        // Amounts with tax included: 100 plus 21 % is 121, and 250 plus 10.5 % is 276.25.
        // Otherwise the net amounts stand in their place.
        const QString iva21 = conIVA ? QStringLiteral("121") : QStringLiteral("100");
        const QString iva105 = conIVA ? QStringLiteral("276.25") : QStringLiteral("250");
        // The lines come to 10 × 100 and 4 × 250, 1000 each, which gives the 2000 of the class A
        // subtotal. The call with four arguments fills %2 to %5 in one go, after the id has taken
        // the places of %1.
        exec(QStringLiteral(
            "INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, CodigoArticulo, Descripcion, "
            "Cantidad, CantTotal, TotalSDescFRM, TotalCDescFRM, TotalImpuestoIncluidoFinal, "
            "PorcAlicuotaIVA, TotalxCantCDescFRM) VALUES "
            "(%1, 1, 'ART-001', 'Tornillo hexagonal 1/2 x 2', 10, 10, 100, 100, %2, %4, 1000),"
            "(%1, 2, 'ART-002', 'Llave combinada 13 mm', 4, 4, 250, 250, %3, %5, 1000)")
                 .arg(id)
                 .arg(iva21, iva105, discriminaIVA ? QStringLiteral("21") : QStringLiteral("0"),
                     discriminaIVA ? QStringLiteral("10.5") : QStringLiteral("0")));
        // 1.5 % of 2000 is 30, the perception amount that the totals passed by the callers also
        // carry.
        exec(QStringLiteral("INSERT INTO CompCalcOtrosTributos (Id_Comp, Concepto, Porc, BaseImp, "
                            "Importe) VALUES (%1, 'Perc. IIBB Bs.As.', 1.5, 2000, 30)")
                 .arg(id));
        // With PDF on and preview off for this type, the print goes straight to a file under
        // carpetaPDF(), where imprimir() looks for it.
        SetPrnTipoCmpPDF(kPtoVta, tipo, true);
        SetPrnTipoCmpPrev(kPtoVta, tipo, false);
        return ultimo;
    }

    // Prints an invoice stored by guardarFactura() and returns the text of its PDF. The path is
    // rebuilt from the fixed number, date and customer, so a change to one of them in
    // guardarFactura() has to be made here too.
    QString imprimir(const TRComprobante &c, const char *clase)
    {
        MsjGuion msj;
        QString nada;
        ImprimirComprobanteGuardado(c, false, nada);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join(u'|').toStdString();
        const QString pdf = carpetaPDF()
            + QStringLiteral("/Factura-%1/Factura-%1 0003-00000123_14-12-26_Ferretería Núñez.pdf")
                  .arg(QLatin1String(clase));
        GuardarCopiaPdf(pdf, QStringLiteral("factura_") + QLatin1String(clase));
        return TextoPdf(pdf);
    }
};

TEST_F(PdfComprobantes, InvoicesOfEachClass)
{
    const struct
    {
        quint8 tipo;
        const char *clase;
        // discrimina gives the lines their VAT rates; conIVA stores line amounts with the tax in
        // them. Class A sets the first, class B the second and class C neither.
        bool discrimina, conIVA;
        const char *totales;
        int tipoDoc, condIVA;
        const char *cuit;
        // Amounts are written in the printed number format. In class B, 1.210,00 is 10 × 121 and
        // 1.105,00 is 4 × 276,25; together with the 30 of perceptions they give 2.345,00.
        std::vector<const char *> esperados;
    } casos[] = {
        { 12, "A", true, false, "2000, 105, 210, 315, 30, 2345", 80, 2, "20-12345678-6",
            { "FACTURA", "COD. 01", "0003-00000123", "30-71234567-8", "20-12345678-6",
                "Tornillo hexagonal 1/2 x 2", "Llave combinada 13 mm", "1.000,00", "2.000,00",
                "10,50", "105,00", "21,00", "210,00", "2.345,00", "76123456789012", "24/12/2026",
                "Perc. IIBB Bs.As. 1,50% : 30,00" } },
        { 13, "B", false, true, "2315, 105, 210, 315, 30, 2345", 96, 1, "12345678",
            { "FACTURA", "COD. 06", "0003-00000123", "30-71234567-8", "12345678", "121,00",
                "276,25", "1.210,00", "1.105,00", "2.345,00", "76123456789012" } },
        { 14, "C", false, false, "2000, 0, 0, 0, 30, 2030", 80, 7, "20-12345678-6",
            { "FACTURA", "COD. 11", "0003-00000123", "30-71234567-8", "20-12345678-6", "100,00",
                "250,00", "2.030,00", "76123456789012" } },
    };
    // Class C has to stay last: its case changes the issuer's VAT condition, which nothing puts
    // back for a later one.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.clase);
        // class C is issued by a small taxpayer
        if (c.tipo == 14) {
            exec("UPDATE Entidades SET CodCondIVA = 7");
            ASSERT_TRUE(PosicionarEntidad(kEntidad));
            InicializarTiposComprobantes(7, false, true);
        }
        const TRComprobante f = guardarFactura(c.tipo, c.discrimina, c.conIVA,
            QString::fromLatin1(c.totales), c.tipoDoc, QString::fromLatin1(c.cuit), c.condIVA);
        const QString texto = imprimir(f, c.clase);
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
        // pdftotext ends a page with a form feed, so a count of 1 means the invoice fitted on one
        // page.
        EXPECT_EQ(texto.count(QLatin1Char('\f')), 1) << "one page";
        for (const char *e : c.esperados)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(e))) << e << "\n" << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Brindlecast S.R.L.")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Ferretería Núñez (C77)")));
        // The three invoices share a number, so the calculated rows of one case are removed before
        // the next is stored.
        exec("DELETE FROM ComprobantesCalc");
        exec("DELETE FROM CompDetallesCalc");
        exec("DELETE FROM CompCalcOtrosTributos");
    }
}

} // namespace
} // namespace impresion

namespace impresion {
namespace {

TEST_F(PdfComprobantes, DeliveryNoteAndQuotation)
{
    // Id 300 is the Id_Transporte given to both vouchers below. The carrier's name has to print on
    // the delivery note and stay off the quotation.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre) VALUES "
         "(300, 5, 'T1', 'Transportes Sur')");
    const struct
    {
        quint8 tipo;
        const char *nombre;
        // Both vouchers are stored with the same carrier, price and total, so the difference lies
        // in how each type prints. ausentes lists what must stay off the paper, such as the total
        // 1.210,00 on a delivery note.
        std::vector<const char *> esperados, ausentes;
    } casos[] = {
        { 25, "Remito",
            { "REMITO", "COD. 91", "0003-00000123", "Transportes Sur", "Depósito 4 - Campana",
                "Tornillo hexagonal", "10,000", "Recibí conforme" },
            { "TOTAL:", "1.210,00" } },
        { 22, "Presupuesto",
            { "PRESUPUESTO", "Documento no válido como factura", "Tornillo hexagonal", "121,00",
                "1.210,00", "TOTAL:", "1.210,00" },
            { "Transportes Sur", "COD." } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint32 id
            = guardarComprobante(c.tipo, QStringLiteral("00000123"), QStringLiteral("Núñez"));
        guardarCalculo(id, c.tipo, QStringLiteral("00000123"),
            QStringLiteral(
                "TotalFinal, Id_Transporte, DireccionEntrega, LocalidadEntrega, CantBultos"),
            QStringLiteral("1210, 300, 'Depósito 4', 'Campana', 3"));
        exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, CodigoArticulo, "
                            "Descripcion, Cantidad, CantTotal, TotalImpuestoIncluidoFinal) VALUES "
                            "(%1, 1, 'ART-001', 'Tornillo hexagonal 1/2 x 2', 10, 10, 121)")
                 .arg(id));
        SetPrnTipoCmpPDF(kPtoVta, c.tipo, true);
        SetPrnTipoCmpPrev(kPtoVta, c.tipo, false);
        MsjGuion msj;
        QString nada;
        ImprimirComprobanteGuardado(ultimo, false, nada);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join(u'|').toStdString();
        const QString pdf = carpetaPDF()
            + QStringLiteral("/%1/%1 0003-00000123_14-12-26_Núñez.pdf")
                  .arg(QLatin1String(c.nombre));
        GuardarCopiaPdf(pdf, QString::fromLatin1(c.nombre).toLower());
        const QString texto = TextoPdf(pdf);
        // An empty text would pass the loop over ausentes without proving anything, so the test
        // stops here if there is none.
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
        for (const char *e : c.esperados)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(e))) << e << "\n" << texto.toStdString();
        for (const char *e : c.ausentes)
            EXPECT_FALSE(texto.contains(QString::fromUtf8(e))) << e << "\n" << texto.toStdString();
    }
}

} // namespace
} // namespace impresion

namespace impresion {
namespace {

TEST_F(PdfComprobantes, ElectronicInvoiceOfConcepts)
{
    const qint32 id = guardarComprobante(12, QStringLiteral("00000124"), QStringLiteral("Núñez"));
    guardarCalculo(id, 12, QStringLiteral("00000124"),
        QStringLiteral("EsFE, EsConcepto, Autorizado, CAIE, CAIEVto, TotalFinal"),
        QStringLiteral("TRUE, TRUE, TRUE, '76123456789099', '2026-12-24', 1210"));
    // Descripcion and Concepto hold different texts, which lets the checks tell which of the two
    // was printed for a voucher with EsConcepto set.
    exec(QStringLiteral(
        "INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, Descripcion, Concepto, "
        "Cantidad, CantTotal, TotalCDescFRM, TotalxCantCDescFRM) VALUES "
        "(%1, 1, 'Servicio', 'Mantenimiento mensual de diciembre', 1, 1, 1000, 1000)")
             .arg(id));
    SetPrnTipoCmpPDF(kPtoVta, 12, true);
    SetPrnTipoCmpPrev(kPtoVta, 12, false);
    MsjGuion msj;
    QString nada;
    ImprimirComprobanteGuardado(ultimo, false, nada);
    EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join(u'|').toStdString();
    const QString pdf
        = carpetaPDF() + QStringLiteral("/Factura-A/Factura-A 0003-00000124_14-12-26_Núñez.pdf");
    GuardarCopiaPdf(pdf, QStringLiteral("factura_a_conceptos"));
    const QString texto = TextoPdf(pdf);
    // the concept, cut to the layout's description room, in place of the article's description
    EXPECT_TRUE(texto.contains(QStringLiteral("Mantenimiento mensual de diciembre")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Servicio ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("76123456789099")));
}

} // namespace
} // namespace impresion

namespace impresion {
namespace {

// An invoice B sold to a final consumer who gave no name, code or document: the paper names the
// final consumer and shows no empty brackets and no document "0" (nor do vouchers stored with
// the document "0" before).
TEST_F(PdfComprobantes, FinalConsumerWithoutData)
{
    // The first case has no document at all, type 99 and an empty number; the second has type 96
    // with "0". Both must print alike.
    const struct
    {
        const char *cuit;
        int tipoDoc;
    } casos[] = { { "", 99 }, { "0", 96 } };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cuit);
        // Numbers 00000201 and 00000202 differ, so the search by number below finds the PDF of the
        // current case.
        const QString numero = QStringLiteral("0000020%1").arg(++n);
        // The lambda blanks the customer in the voucher record; the UPDATE further down does the
        // same in the calculated row, so neither of the two can supply a customer code.
        const qint32 id = guardarComprobante(13, numero, QString(), [](TRComprobante &r) {
            r.IdEmpresa = 0;
            r.CodigoEmpresa.clear();
        });
        guardarCalculo(id, 13, numero, QStringLiteral("TotalFinal"), QStringLiteral("1210"));
        exec(QStringLiteral("UPDATE ComprobantesCalc SET Id_Empresa = 0, CodEmpresa = '', "
                            "EmpresaNombre = '', CUIT = '%1', TipoDocEmpresa = %2, CodCondIVA = 1, "
                            "DIRECCION = '', LOCALIDAD = '', PROVINCIA = '', CODPOSTAL = '' "
                            "WHERE Id_Comp = %3")
                 .arg(QLatin1String(c.cuit))
                 .arg(c.tipoDoc)
                 .arg(id));
        exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, CodigoArticulo, "
                            "Descripcion, Cantidad, CantTotal, TotalImpuestoIncluidoFinal) VALUES "
                            "(%1, 1, 'ART-001', 'Tornillo hexagonal 1/2 x 2', 10, 10, 121)")
                 .arg(id));
        SetPrnTipoCmpPDF(kPtoVta, 13, true);
        SetPrnTipoCmpPrev(kPtoVta, 13, false);
        MsjGuion msj;
        QString nada;
        ImprimirComprobanteGuardado(ultimo, false, nada);
        EXPECT_TRUE(msj.pedidos().empty()) << msj.textos().join(u'|').toStdString();
        // The file is searched for by number because the customer's part of its name is not fixed
        // here.
        QDirIterator it(carpetaPDF() + QStringLiteral("/Factura-B"),
            { QStringLiteral("*%1*.pdf").arg(numero) }, QDir::Files);
        ASSERT_TRUE(it.hasNext());
        const QString pdf = it.next();
        GuardarCopiaPdf(pdf, QStringLiteral("factura_b_consumidor_final_%1").arg(n));
        const QString texto = TextoPdf(pdf);
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
        // After the name only white space may follow up to the line end, so a code or a bracket
        // printed there fails the match.
        EXPECT_TRUE(texto.contains(
            QRegularExpression(QStringLiteral("Cliente:\\s+Consumidor Final\\s*\\n"))))
            << texto.toStdString();
        // Customers print as name and code in brackets, like Ferretería Núñez (C77); an empty code
        // must drop the brackets too.
        EXPECT_FALSE(texto.contains(QStringLiteral("()"))) << texto.toStdString();
        // the customer's document line: the label, then nothing up to the VAT condition
        EXPECT_TRUE(texto.contains(QRegularExpression(
            QStringLiteral("\\n\\s*CUIT:\\s+Condición IVA:\\s+Consumidor Final"))))
            << texto.toStdString();
    }
}

} // namespace
} // namespace impresion

namespace impresion {
namespace {

// Dark pixels where the default invoice layout draws the agency's bar code (page at 60 dpi).
int TintaCodigoDeBarras(const QString &pdf, const QString &nombre)
{
    const QImage pagina = RenderizarPagina(pdf, nombre);
    // -1 marks a page that could not be rendered. It fails both checks made below, more than 100
    // and exactly 0, so a lost page is not taken for a missing bar code.
    if (pagina.isNull())
        return -1;
    // The rectangle is in pixels of the 60 dpi image: 648 from the top is 10.8 inches. It has to
    // move along with the bar code in the layout.
    return PixelesOscuros(pagina.copy(QRect(20, 648, 250, 24)));
}

// An electronic invoice the agency has not authorised never prints the authorisation footer, its
// code or its bar code, even when its row holds a code: the page says it is not authorised.
TEST_F(PdfComprobantes, UnauthorisedElectronicInvoice)
{
    // The third case settles the rule: the code is stored but Autorizado is false, so the flag
    // decides and not the presence of a code.
    const struct
    {
        const char *nombre;
        bool autorizado;
        const char *cae;
    } casos[] = { { "autorizada", true, "76123456789012" }, { "sin_cae", false, "" },
        { "con_cae_sin_autorizar", false, "76123456789012" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TRComprobante f
            = guardarFactura(13, false, true, "2315, 105, 210, 315, 30, 2345", 96, "12345678", 1);
        // guardarFactura() stores the invoice as authorised with a code, so flag and code are set
        // to the case's values before printing.
        exec(QStringLiteral("UPDATE ComprobantesCalc SET Autorizado = %1, CAIE = '%2' WHERE "
                            "Id_Comp = %3")
                 .arg(c.autorizado ? 1 : 0)
                 .arg(QLatin1String(c.cae))
                 .arg(f.IdComprobante));
        const QString pdf = carpetaPDF()
            + QStringLiteral("/Factura-B/Factura-B 0003-00000123_14-12-26_Ferretería Núñez.pdf");
        // The cases print to the same path. Removing the file first keeps a failed print from
        // being judged by the PDF of the case before.
        QFile::remove(pdf);
        const QString texto = imprimir(f, "B");
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
        const int barras = TintaCodigoDeBarras(pdf, QStringLiteral("factura_b_") + c.nombre);
        if (c.autorizado) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Comprobante autorizado por AFIP")));
            EXPECT_TRUE(texto.contains(QStringLiteral("CAE N°:")));
            EXPECT_TRUE(texto.contains(QStringLiteral("76123456789012")));
            EXPECT_FALSE(texto.contains(QStringLiteral("NO AUTORIZADO")));
            EXPECT_GT(barras, 100);
        } else {
            EXPECT_TRUE(texto.contains(QStringLiteral("COMPROBANTE NO AUTORIZADO")))
                << texto.toStdString();
            EXPECT_TRUE(
                texto.contains(QStringLiteral("Pendiente de autorización de AFIP: sin CAE")));
            // The search is case sensitive and the notices checked above avoid these phrases: "sin
            // CAE" does not hold "CAE N°", and "AUTORIZADO" differs from "autorizado por AFIP".
            for (const char *ausente : { "autorizado por AFIP", "CAE N°", "Vencimiento del CAE",
                     "76123456789012", "24/12/2026" })
                EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente << "\n"
                                                                         << texto.toStdString();
            EXPECT_EQ(barras, 0);
            // the bar code's variables are empty too, for layouts that print them as text
            EXPECT_TRUE(ValorVariable(QStringLiteral("CodNroTributel")).isEmpty());
            EXPECT_TRUE(ValorVariable(QStringLiteral("CodBarrasAFIP")).isEmpty());
        }
        exec("DELETE FROM ComprobantesCalc");
        exec("DELETE FROM CompDetallesCalc");
        exec("DELETE FROM CompCalcOtrosTributos");
        // The same type and number are stored again in the next case, so here the Facturas rows
        // are cleared as well.
        exec("DELETE FROM Facturas");
    }
}

} // namespace
} // namespace impresion
