// The voucher fill: from a stored voucher's companion rows to the print variables.
#include "tests/printing/impresion_prueba.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzstring.h"
#include "printing/codigobarras.h"
#include "printing/llenadocomprobante.h"
#include "printing/variablesformulario.h"

namespace impresion {
namespace {

// Looks the variable up by name and reads one slot, trimmed so the expectations need not repeat
// any padding. An unknown name gives a visible marker instead of an empty text, so a misspelt name
// cannot pass a check that expects the variable to be empty. Where the padding itself matters,
// read Valor directly, as the lambda in LinesWithVehiclesLotsAndDispatch does.
QString var(const char *nombre, int slot = 1)
{
    const TVariableFormulario *v = VariableFormularioPorNombre(QString::fromLatin1(nombre));
    return v ? v->Valor(slot).trimmed() : QStringLiteral("<sin variable>");
}

class Llenado : public ImpresionTest
{
protected:
    // Opens the companion rows of the voucher and runs the fill.
    void llenar(qint32 id, quint8 orden = 0)
    {
        // The rows must be open before the load, which takes no argument and so depends on what
        // was opened here. A failed ASSERT leaves only this helper; the calling test goes on and
        // its later expectations report whatever the variables hold.
        ASSERT_TRUE(AbrirCalculoComprobante(id, orden));
        CargarVariablesComprobante();
    }
};

// The issuer's variables are filled on their own: no voucher is stored or opened here, so the
// values can come only from the entity and branch that the fixture prepares.
TEST_F(Llenado, IssuerFromTheCurrentEntityAndBranch)
{
    LlenarVariablesEmisor();
    const struct
    {
        const char *variable, *esperado;
    } casos[] = {
        { "NombreEmisor", "Brindlecast S.R.L." },
        { "NombreFantasiaEmisor", "Ferretería Brindle" },
        { "DireccionEmisor", "Av. Corrientes 1234" },
        { "CodPostalEmisor", "(C1043)" },
        { "CuitEmisor", "30-71234567-8" },
        { "NroIngBrutosEmisor", "901-123456-7" },
        { "FechaInicActividades", "01/04/2015" },
        { "LineaEspecialEmisor", "Agente de percepción IIBB" },
        { "WebEmisor", "brindlecast.com.ar" },
    };
    // EXPECT, not ASSERT, so one wrong variable does not hide the others; the name streamed at the
    // end tells which row of the table failed.
    for (const auto &c : casos)
        EXPECT_EQ(var(c.variable), QString::fromUtf8(c.esperado)) << c.variable;
    EXPECT_FALSE(var("CondicionIVAEmisor").isEmpty());
    // Only the two ends of the joined address are fixed: street and city first, the postal code in
    // brackets last. What stands between them is left open.
    EXPECT_TRUE(
        var("DomicilioCompletoEmisor").startsWith(QStringLiteral("Av. Corrientes 1234 - CABA")));
    EXPECT_TRUE(var("DomicilioCompletoEmisor").endsWith(QStringLiteral("(C1043)")));
}

TEST_F(Llenado, HeaderNumbersLetterAndBarCodes)
{
    // Numbers are padded with zeros to eight digits and longer ones are kept whole: "123" becomes
    // "00000123", while "123456789" keeps its nine digits. An empty cae in the table is stored as
    // NULL further down.
    const struct
    {
        quint8 tipo;
        const char *numero, *nroComprobante, *modelo, *tipoAFIP;
        const char *cae;
    } casos[] = {
        { 12, "123", "00000123", "A", "Cod.01", "76123456789012" },
        { 13, "123456789", "123456789", "B", "Cod.06", "76123456789012" },
        { 14, "7", "00000007", "C", "Cod.11", "" }, // no authorisation: no tax-agency bar code
        { 22, "15", "00000015", "", "Cod.00", "" }, // a quotation carries no letter
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        // The voucher is stored first because its id is the key of the companion row and also the
        // content of the id bar code checked below.
        const qint32 id
            = guardarComprobante(c.tipo, QString::fromLatin1(c.numero), QStringLiteral("Núñez"));
        // The payment term carries three parts parted by \n, of which the first two are checked
        // after the loop. The quotes around the CAE are added with the value, so that a missing
        // one goes in as a bare NULL and not as the text 'NULL'.
        guardarCalculo(id, c.tipo, QString::fromLatin1(c.numero),
            QStringLiteral("CAIE, CAIEVto, CondPago, Nota, CantBultos"),
            QStringLiteral("%1, '2026-12-24', 'Cuenta corriente\\n30 días\\nsin recargo', "
                           "'Entregar después de las 14', 4")
                .arg(*c.cae ? QStringLiteral("'%1'").arg(QString::fromLatin1(c.cae))
                            : QStringLiteral("NULL")));
        llenar(id);
        EXPECT_EQ(var("NroComprobante"), QString::fromLatin1(c.nroComprobante));
        EXPECT_EQ(var("ModeloComprobante"), QString::fromLatin1(c.modelo));
        EXPECT_EQ(var("TipoComprobante"), QString::fromLatin1(c.tipoAFIP));
        // Decoding the bars back to digits checks the content without fixing the encoded text. The
        // id is padded to ten digits, an even count, because Interleaved 2 of 5 encodes digits in
        // pairs: id 7 would give 0000000007.
        EXPECT_EQ(DecodificarI2de5(var("CodBarrasIdComp")),
            RellenarIzquierda(QString::number(id), 10, QLatin1Char('0')));
        if (*c.cae) {
            // CUIT, type, point of sale, CAE, due date and the check digit
            const QString numero = QStringLiteral("30712345678")
                + QString::fromLatin1(c.tipoAFIP).mid(4) + QStringLiteral("0003")
                + QString::fromLatin1(c.cae) + QStringLiteral("20261224");
            // The length is asserted first; startsWith then covers the first 39 digits, so the
            // value of the check digit itself is not compared here.
            ASSERT_EQ(var("CodNroTributel").size(), 40);
            EXPECT_TRUE(var("CodNroTributel").startsWith(numero));
            EXPECT_EQ(DecodificarI2de5(var("CodBarrasAFIP")), var("CodNroTributel"));
        } else {
            // These cases run after two vouchers that had a CAE, so the empty values also show
            // that a fill clears what the previous voucher left in the variables.
            EXPECT_TRUE(var("CodNroTributel").isEmpty());
            EXPECT_TRUE(var("CodBarrasAFIP").isEmpty());
        }
    }
    // the last voucher's header
    EXPECT_EQ(var("NroCompYNroPtoVta"), QStringLiteral("0003-00000015"));
    EXPECT_EQ(var("FechaComprobante"), QStringLiteral("14/12/2026"));
    EXPECT_EQ(var("HoraComprobante"), QStringLiteral("10:30:15"));
    // Day, month and year are separate variables; joined they give 14, 12 and 2026, which also
    // fixes the two-digit day and month and the four-digit year.
    EXPECT_EQ(var("FechaComprobanteDia") + var("FechaComprobanteMes") + var("FechaComprobanteAno"),
        QStringLiteral("14122026"));
    // Thirty days after the voucher's date: 17 days remain in December after the 14th, and 13 more
    // reach 13 January.
    EXPECT_EQ(var("FechaVtoComprobante"), QStringLiteral("13/01/2027"));
    EXPECT_EQ(var("CondiciondePago1"), QStringLiteral("Cuenta corriente"));
    EXPECT_EQ(var("CondiciondePago2"), QStringLiteral("30 días"));
    EXPECT_EQ(var("NotaComprobante1"), QStringLiteral("Entregar después de las 14"));
    // A note of a single line fills the first slot only; the second must be empty and not repeat
    // the text.
    EXPECT_TRUE(var("NotaComprobante2").isEmpty());
    EXPECT_EQ(var("BultosDelComprobante"), QStringLiteral("4"));
    EXPECT_EQ(var("UsuarioComprobante"), QStringLiteral("cajero"));
    EXPECT_TRUE(var("IncoTerms").isEmpty()); // no export row
}

// Compares the encoded text itself instead of the decoded digits, so that an extra digit in the
// bars would show up as a difference. The expected text is trimmed because var trims the value it
// returns. Only a companion row is written here, with a fixed id of four digits that needs six
// zeros in front.
TEST_F(Llenado, VoucherIdBarCodeHasNoCheckDigit)
{
    const qint32 id = 4711;
    guardarCalculo(id, 12, QStringLiteral("1"));
    llenar(id);
    EXPECT_EQ(
        var("CodBarrasIdComp"), CodificarI2de5(QStringLiteral("0000004711"), false).trimmed());
}

TEST_F(Llenado, CustomerDocumentAndVatCondition)
{
    // Document type 96 prints digits only, so "20-12345678-6" loses its dashes. Types 80 and 86
    // print with dashes, which are put in when the stored number lacks them: "20123456786" becomes
    // "20-12345678-6".
    const struct
    {
        int tipoDoc, condIVA;
        const char *cuit, *esperado;
        const char *marcas; // final consumer, registered, small taxpayer, exempt
    } casos[] = {
        { 96, 1, "20-12345678-6", "20123456786", "X..." },
        { 80, 2, "20-12345678-6", "20-12345678-6", ".X.." },
        { 80, 7, "20123456786", "20-12345678-6", "..X." },
        { 86, 4, "27-23456789-1", "27-23456789-1", "...X" },
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipoDoc);
        // Each case gets its own id, 500 to 503, so the rows do not collide and every fill opens
        // just the one under test.
        const qint32 id = 500 + n++;
        exec(QStringLiteral(
            "INSERT INTO ComprobantesCalc (Id_Comp, Tipo, Numero, Id_Empresa, "
            "CodEmpresa, EmpresaNombre, CUIT, TipoDocEmpresa, CodCondIVA, DIRECCION, "
            "LOCALIDAD, PROVINCIA, CODPOSTAL, Id_Pais, Saldo_CtaCte) VALUES "
            "(%1, 13, '1', 77, 'C77', 'Ferretería Núñez', '%2', %3, %4, 'Belgrano 55', "
            "'Rosario', 'Santa Fe', '2000', 0, -1234.5678)")
                 .arg(id)
                 .arg(QString::fromLatin1(c.cuit))
                 .arg(c.tipoDoc)
                 .arg(c.condIVA));
        llenar(id);
        EXPECT_EQ(var("NroCUITCliente"), QString::fromLatin1(c.esperado));
        // Builds one character per VAT condition, in the order given in the table, so a single
        // comparison proves that the right box is marked and the other three are blank. The
        // QString around the second term turns the sum into string joining; two plain literals
        // cannot be added.
        const QString marcas = (var("CondIVACliCFinalX").isEmpty() ? "." : "X")
            + QString(var("CondIVACliRespInscX").isEmpty() ? "." : "X")
            + (var("CondIVACliMonoX").isEmpty() ? "." : "X")
            + (var("CondIVACliExentoX").isEmpty() ? "." : "X");
        EXPECT_EQ(marcas, QString::fromLatin1(c.marcas));
        EXPECT_EQ(var("CodCondIVACliente"), QString::number(c.condIVA));
    }
    // The variables still hold the last fill. Name, address and balance are the same in all four
    // rows, so these checks do not depend on which case ran last.
    EXPECT_EQ(var("CodYNomCliente"), QStringLiteral("Ferretería Núñez (C77)"));
    EXPECT_EQ(var("DireccionCliente"), QStringLiteral("Belgrano 55 (2000)"));
    EXPECT_EQ(var("LocalidadProvinciaCliente"), QStringLiteral("Rosario - Santa Fe (2000)"));
    EXPECT_EQ(
        var("DomicilioCompletoCliente"), QStringLiteral("Belgrano 55 - Rosario - Santa Fe (2000)"));
    // from the company record
    EXPECT_EQ(var("NombreFantasiaCliente"), QStringLiteral("El Tornillo"));
    EXPECT_EQ(var("FaxCliente"), QStringLiteral("4000-1111"));
    EXPECT_EQ(var("EMailCliente"), QStringLiteral("compras@nunez.com.ar"));
    EXPECT_EQ(var("RubroCliente"), QStringLiteral("Ferreterías"));
    // The stored balance is -1234.5678: cutting at two decimals gives -1.234,56, where rounding
    // would give -1.234,57.
    EXPECT_EQ(var("SaldoCtaCteCliente"), QStringLiteral("-1.234,56")); // cut, not rounded
}

TEST_F(Llenado, CurrenciesAndTransport)
{
    // The transport is a row of Empresas like any other company; the voucher refers to it through
    // Id_Transporte = 300, and its name, address and CUIT are expected from this row.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Direccion, Localidad, "
         "CUIT, CodCondIVA) VALUES (300, 5, 'T1', 'Transportes Sur', 'Ruta 9 km 3', 'Zárate', "
         "'30-55555555-1', 2)");
    guardarCalculo(600, 12, QStringLiteral("1"),
        QStringLiteral(
            "DivisaComprobante, CotizacionDivisaComprobante, DivisaEq, CotizacionDivisaEQ, "
            "TotalFinal, Id_Transporte, DireccionEntrega, LocalidadEntrega, ProvinciaEntrega"),
        QStringLiteral(
            "'P', 1, 'D', 1050.12345, 2100.5, 300, 'Depósito 4', 'Campana', 'Buenos Aires'"));
    llenar(600);
    EXPECT_EQ(var("NombreSegundaDivisa"), QStringLiteral("DOLARES"));
    EXPECT_EQ(var("AbrevSegundaDivisa"), QStringLiteral("U$S"));
    // The blank at the end is part of the name used for the lookup; var trims the value, not the
    // name. The rate is cut at four decimals, so 1050.12345 prints as 1.050,1234.
    EXPECT_EQ(var("ValorSegundaDivisa "), QStringLiteral("1.050,1234"));
    EXPECT_EQ(var("TotalEquivSegundaDivisa"), QStringLiteral("2,00")); // 2100.5 / 1050.12345
    EXPECT_EQ(var("NombreDivisaFacturacion"), QStringLiteral("PESOS"));
    EXPECT_EQ(var("NombreTransporte"), QStringLiteral("Transportes Sur"));
    EXPECT_EQ(var("DirecionTransporte"), QStringLiteral("Ruta 9 km 3"));
    EXPECT_EQ(var("NroCUITTransporte"), QStringLiteral("30-55555555-1"));
    EXPECT_EQ(var("CondIVATransporte").size(), 1);
    // The country's name is asked of GetNombrePais by its code instead of being written out, so
    // the test does not depend on its wording.
    EXPECT_EQ(var("LugarDeEntrega"),
        QStringLiteral("Depósito 4 - Campana - Buenos Aires - ") + GetNombrePais(200));

    // a rate of 0 gives no equivalent; no transport, no transport texts
    exec("UPDATE ComprobantesCalc SET CotizacionDivisaEQ = 0, Id_Transporte = NULL");
    llenar(600);
    EXPECT_EQ(var("TotalEquivSegundaDivisa"), QStringLiteral("0,00"));
    EXPECT_TRUE(var("NombreTransporte").isEmpty());
}

TEST_F(Llenado, LinesWithVehiclesLotsAndDispatch)
{
    guardarCalculo(700, 12, QStringLiteral("1"));
    exec("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, NroRenglon, CodigoArticulo, "
         "Descripcion, Cantidad, CantTotal, TotalSDescFRM, TotalCDescFRM, PorcDescuento, "
         "TotalImpuestoIncluidoFinal, PorcAlicuotaIVA, TotalxCantCDescFRM, DESPACHO, ADUANA, "
         "ORIGEN) "
         "VALUES "
         "(700, 71, 1, 'A1', 'Primera línea con una descripción bien larga', 2, 2, 200, 180, 10, "
         "217.8, 21, 360, '26001IC04000123A', 'Aduana BA', 'China'),"
         "(700, 72, 2, 'M1', 'Motocicleta', 2, 2, 1000, 1000, 0, 1210, 21, 2000, NULL, NULL, NULL),"
         "(700, 73, 3, 'A3', 'Tercera', 1.5, 1.5, 10, 10, 0, 12.1, 21, 15, NULL, NULL, NULL)");
    exec("INSERT INTO Vehiculos (Id_Vehiculo, NroChasis, NroMotor, DespachoMotor, Color) VALUES "
         "(1, '8AJH1234', 'MT-1', '', 'Rojo'), (2, '8AJH5678', 'MT-2', 'D-99', 'Negro')");
    exec("INSERT INTO VehiculosComprobantes (Id_Vehiculo, Id_CompDetalle) VALUES (1, 72), (2, 72), "
         "(99, 72)"); // 99 is not in the master: no row
    // The lot is set to the right in eight characters and the expiry follows as month and year:
    // six blanks, "L1", "-03/25" and two blanks make the 16 characters compared below.
    exec("INSERT INTO CompDetalleCalcLotes (Id_Comp, Id_CompDetalle, Lote, FVtoLote, Partida) "
         "VALUES "
         "(700, 71, 'L1', '2025-03-31', NULL), (700, 73, 'LOTE-MUY-LARGO', NULL, 'P7')");
    // The description length is global and is read during the fill, so it has to be set before
    // llenar. The reset right after it keeps the value of 20 from reaching other tests.
    FormularioFrm.LargoDescripcion = 20;
    llenar(700);
    FormularioFrm = TRFormularioFrm();

    // Returns the value untrimmed, because the lot checks compare the padding as well. It does not
    // test the pointer, so the name has to be that of an existing variable.
    const auto fila = [](const char *nombre, int r) {
        return VariableFormularioPorNombre(QString::fromLatin1(nombre))->Valor(r);
    };
    // rows: line 1, line 2, its two vehicles, line 3
    EXPECT_EQ(fila("CodigoArticuloRn", 1).trimmed(), QStringLiteral("A1"));
    EXPECT_EQ(fila("CodigoArticuloRn", 2).trimmed(), QStringLiteral("M1"));
    EXPECT_EQ(fila("CodigoArticuloRn", 5).trimmed(), QStringLiteral("A3"));
    // A vehicle's row carries the vehicle text alone; code and amount stay empty, not zero, so
    // nothing is printed in those columns.
    for (int r : { 3, 4 }) {
        EXPECT_TRUE(fila("CodigoArticuloRn", r).isEmpty()) << r;
        EXPECT_TRUE(fila("ImporteTotalRn", r).isEmpty()) << r;
    }
    EXPECT_EQ(fila("DatosVehiculoRn", 3).trimmed(),
        QStringLiteral("NRO.CHASIS : 8AJH1234             | NRO.MOTOR : MT-1 | COLOR : Rojo"));
    // The chassis number is padded to a fixed width, which lines up the engine numbers of
    // consecutive vehicles. The "Dpcho:" part appears only here, as vehicle 1 has an empty
    // DespachoMotor.
    EXPECT_EQ(fila("DatosVehiculoRn", 4).trimmed(),
        QStringLiteral(
            "NRO.CHASIS : 8AJH5678             | NRO.MOTOR : MT-2 | Dpcho: D-99 | COLOR : Negro"));
    EXPECT_TRUE(fila("DatosVehiculoRn", 6).isEmpty());

    EXPECT_EQ(fila("DescripcionRn", 1).trimmed(), QStringLiteral("Primera línea con un"));
    // The difference between the line's totals before and after the discount: 200 - 180 = 20.
    EXPECT_EQ(fila("ImpDescuentoRn", 1).trimmed(), QStringLiteral("20,00"));
    EXPECT_EQ(fila("ImporteTotalFinalRn", 1).trimmed(), QStringLiteral("435,60"));
    EXPECT_EQ(fila("CantidadRn", 5).trimmed(), QStringLiteral("1,500")); // three decimals of units
    EXPECT_EQ(fila("ImporteTotalFinalRn", 5).trimmed(), QStringLiteral("18,15"));
    // each dispatch field its own value
    EXPECT_EQ(fila("NroDespachoRn", 1).trimmed(), QStringLiteral("26001IC04000123A"));
    EXPECT_EQ(fila("AduanaDelDespachoRn", 1).trimmed(), QStringLiteral("Aduana BA"));
    EXPECT_EQ(fila("OrigenDespachoRn", 1).trimmed(), QStringLiteral("China"));
    EXPECT_EQ(fila("DespachoCompletoRn", 1).trimmed(),
        QStringLiteral("26001IC04000123A - Aduana BA - China"));
    // lot "L1" expiring March 2025, no batch: 16 + 16 characters
    EXPECT_EQ(
        fila("DatosLotesRn", 1).left(32), QStringLiteral("      L1-03/25  ") + QString(16, u' '));
    // a long lot is cut to 8 and has no expiry; the batch alone is padded the same way
    EXPECT_EQ(fila("DatosLotesRn", 5).left(32),
        QStringLiteral("LOTE-MUY        ") + QStringLiteral("      P7        "));
    EXPECT_TRUE(fila("DatosLotesRn", 2).trimmed().isEmpty());
}

TEST_F(Llenado, LineOrder)
{
    guardarCalculo(710, 12, QStringLiteral("1"));
    exec(
        "INSERT INTO CompDetallesCalc (Id_Comp, NroRenglon, CodigoArticulo, Descripcion, Cantidad, "
        "CantTotal, ImportePantalla) VALUES (710, 1, 'B', 'Zeta', 3, 3, 10), "
        "(710, 2, 'C', 'Alfa', 1, 1, 30), (710, 3, 'A', 'Media', 2, 2, 20)");
    // Order 0 keeps the line numbers and 1 sorts by article code. CAB fits both the descriptions
    // Alfa, Media, Zeta and the amounts 30, 20, 10; BAC fits the quantities 3, 2, 1.
    const struct
    {
        quint8 orden;
        const char *codigos;
    } casos[] = { { 0, "BCA" }, { 1, "ABC" }, { 2, "CAB" }, { 3, "CAB" }, { 4, "BAC" } };
    for (const auto &c : casos) {
        // The order is given when the rows are opened, so each case opens them again and the fill
        // rewrites slots 1 to 3.
        llenar(710, c.orden);
        QString codigos;
        for (int r = 1; r <= 3; ++r)
            codigos += var("CodigoArticuloRn", r);
        EXPECT_EQ(codigos, QString::fromLatin1(c.codigos)) << int(c.orden);
    }
}

TEST_F(Llenado, TotalsCashAndPerceptionSlots)
{
    // The discount is stored as text, so "5+2" prints as it stands. The two VAT amounts add up to
    // the total VAT: 52.5 + 105 = 157.5.
    guardarCalculo(800, 12, QStringLiteral("1"),
        QStringLiteral("SubTotal1FRM, ImporteIVA4, ImporteIVA5, ImporteIVAFRM, TotalFinal, "
                       "PorcDescuento, EfectivoRecibido, CantArticulos"),
        QStringLiteral("1000, 52.5, 105, 157.5, 1234.5, '5+2', 1500, 7.25"));
    // The first perception has an amount of zero on purpose: it prints nothing but still uses up
    // slot 1, so the other two must appear in slots 2 and 3.
    exec("INSERT INTO CompCalcOtrosTributos (Id_Comp, Concepto, Porc, Importe) VALUES "
         "(800, 'Perc. IVA', 3, 0), (800, 'Perc. IIBB Bs.As.', 1.5, 150), (800, 'Perc. IIBB CABA', "
         "2.5, 1234.5)");
    llenar(800);
    EXPECT_EQ(var("SubtotalComprobante"), QStringLiteral("1.000,00"));
    // The rate follows from the column that holds the amount: ImporteIVA4 prints as 10,50 and
    // ImporteIVA5 as 21,00. They land in slots 1 and 2, so the slot number is not the column's
    // number.
    EXPECT_EQ(var("PorcentajeIVA1"), QStringLiteral("10,50"));
    EXPECT_EQ(var("ImporteIVA1"), QStringLiteral("52,50"));
    EXPECT_EQ(var("PorcentajeIVA2"), QStringLiteral("21,00"));
    EXPECT_EQ(var("ImporteIVA2"), QStringLiteral("105,00"));
    EXPECT_EQ(var("TotalComprobante"), QStringLiteral("1.234,50"));
    EXPECT_EQ(var("Descuentos"), QStringLiteral("5+2"));
    EXPECT_EQ(var("CantidadArticuloComp"), QStringLiteral("7,250"));
    EXPECT_FALSE(var("ImporteEnLetras1").isEmpty());
    // cash and change are amounts of two decimals
    EXPECT_EQ(var("EfectivoRecibido"), QStringLiteral("1.500,00"));
    // Cash received less the total: 1500 - 1234.5 = 265,50.
    EXPECT_EQ(var("Vuelto"), QStringLiteral("265,50"));
    // the zero row keeps its number
    EXPECT_TRUE(var("TotalPercepcion1").isEmpty());
    EXPECT_EQ(var("TotalPercepcion2"), QStringLiteral("Perc. IIBB Bs.As. 1,50% : 150,00"));
    EXPECT_EQ(var("TotalPercepcion3"), QStringLiteral("Perc. IIBB CABA 2,50% : 1.234,50"));
    EXPECT_EQ(var("PorcPercepcion2"), QStringLiteral("1,50"));

    // Cash below the total would give 1000 - 1234.5 = -234.5; the change must stop at 0,00 and not
    // print a negative amount.
    exec("UPDATE ComprobantesCalc SET EfectivoRecibido = 1000");
    llenar(800);
    EXPECT_EQ(var("Vuelto"), QStringLiteral("0,00"));
}

// Id 0 and an id without rows both make the opening return false. Callers must look at that result
// before loading the variables, as llenar does.
TEST_F(Llenado, NoCompanionRows)
{
    EXPECT_FALSE(AbrirCalculoComprobante(0, 0));
    EXPECT_FALSE(AbrirCalculoComprobante(9999, 0));
}

} // namespace
} // namespace impresion
