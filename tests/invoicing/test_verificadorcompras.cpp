// The purchase totals verifier's arithmetic on a live purchase draft: the automatic
// recalculation, the per-slot derivation with one and with several rates, the other-tax rows its
// fields write, the gross-income rows of the split, and the totals check with its messages.

#include "invoicing/verificadorcompras.h"

#include "foundation/dtmodescalares.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

namespace F = filasverificador;

// Opens a real purchase draft in the temporary tables and drives TVerificadorCompras over it. Each
// test puts amounts in the draft's columns, or rows in its other-tax table, calls one of the
// verifier's methods and reads columns or rows back. SetUp has to open the form and fix the rate
// of each slot before it builds the verifier, because the verifier works on the form's own queries
// and draft id. calc(), col() and poner() therefore work only once SetUp has run to its end.
class VerificadorComprasTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this test the
        // draft would be opened on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        TFrmFacturador &frm = abrir(TFacturador::TFFCompraArticulos);
        // The rates the expected amounts rest on: slot 4 is 10.5 %, slot 5 is 21 % and slot 3 is 0
        // %.
        cabecera([](platform::Query &q) {
            for (const auto &[n, porc] : { std::pair { 3, "0" }, { 4, "10.5" }, { 5, "21" },
                     { 6, "27" }, { 8, "5" }, { 9, "2.5" } })
                fijar(q, qPrintable(QStringLiteral("PorcIVA%1").arg(n)), porc);
        });
        m_calc = std::make_unique<TVerificadorCompras>(*frm.Edicion().MyQCompTMP(),
            *frm.Edicion().MyQCompTMPOtrosTributos(), nullptr, frm.Edicion().IdCompTmp());
    }
    TVerificadorCompras &calc() { return *m_calc; }
    TImporte col(const char *c) { return calc().Importe(QString::fromLatin1(c)); }
    void poner(const char *c, const char *v) { calc().Fijar(QString::fromLatin1(c), imp(v)); }
    // Inserts by plain SQL, past the verifier, so no total changes until the test calls a method
    // that recalculates. Tax 2 is the one that gets a province.
    void otroTributo(int trib, bool ng, const char *concepto, const char *importe)
    {
        exec(QStringLiteral(
            "INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Id_Provincia, "
            "EsCptoNoGravado, Concepto, Importe) VALUES (%1, %2, %3, %4, '%5', %6)")
                 .arg(idTmp())
                 .arg(trib)
                 .arg(trib == 2 ? 1 : 0)
                 .arg(ng ? 1 : 0)
                 .arg(QString::fromLatin1(concepto), QString::fromLatin1(importe)));
    }
    QStringList filasOT()
    {
        // CONCAT_WS leaves out a NULL column together with its separator, and the cast to DOUBLE
        // drops trailing zeros, so 3.00 reads as 3. The ordering keeps the positions in the list
        // stable.
        return columna("SELECT CONCAT_WS('|', Id_Tributo, Id_GrupoAFIP, Id_AgentePercRet, "
                       "Id_Provincia, EsCptoNoGravado, Concepto, CAST(BaseImp AS DOUBLE), "
                       "CAST(Importe AS DOUBLE), CAST(Porc AS DOUBLE)) "
                       "FROM TMP_CompOtrosTributos WHERE Id_TmpComp = "
            + idTmp() + " ORDER BY Id_Tributo, Concepto");
    }

private:
    std::unique_ptr<TVerificadorCompras> m_calc;
};

TEST_F(VerificadorComprasTest, LaRecalculacionCuentaLosConceptosNoGravadosDentroYElRestoAlLado)
{
    // Amounts are cut to two decimals before they are added: this one counts as 1000.55, and the
    // VAT is 10.50 + 200.99 = 211.49.
    poner("NetoGravadoFinal", "1000.559");
    poner("ImporteIVA1", "50"); // slot 1 is not part of the VAT total
    poner("ImporteIVA4", "10.509");
    poner("ImporteIVA5", "200.999");
    // The starting point of the non-taxed net, to which only the flagged row of tax 7 is added:
    // 100 + 20.12 = 120.12.
    calc().TtlNoGravadoOri = imp("100");
    otroTributo(7, true, "Flete", "20.129");
    otroTributo(7, false, "Percepción municipal", "5");
    // Flagged as non-taxed like the freight, yet counted beside the net and not inside it.
    otroTributo(1, true, "Impuestos Internos", "8");
    otroTributo(2, false, "IIBB Capital", "3.333");
    calc().RecalcularTotales();
    EXPECT_EQ(col("ImporteIVAFinal"), imp("211.49"));
    EXPECT_EQ(col("NetoNoGravadoFinal"), imp("120.12"));
    // 1000.55 + 120.12 + 211.49 + (5 + 8 + 3.33)
    EXPECT_EQ(col("TotalFinal"), imp("1348.49"));
    // And the check agrees with it.
    EXPECT_EQ(calc().VerificarTotales(imp("3.33")).contains(QStringLiteral("Total")), false);

    // Off, nothing is recalculated.
    calc().CalcAuto = false;
    // A recalculation would now bring the VAT total down to 10.50, so the unchanged 211.49 proves
    // that the switch is respected.
    poner("ImporteIVA5", "0");
    calc().RecalcularTotales();
    calc().SalirNeto(true);
    calc().SalirSlot(4, TCampoSlot::Gravado);
    EXPECT_EQ(col("ImporteIVAFinal"), imp("211.49"));
    EXPECT_EQ(col("ImporteIVA4"), imp("10.50"));
}

TEST_F(VerificadorComprasTest, ConUnaSolaTasaLosNetosLlenanSuTasaYSeDerivaDelSubtotal)
{
    poner("TotalSinIVAIncluidoFinal", "1000");
    poner("ImporteIVA5", "1"); // the slot in use
    poner("NetoNoGravadoFinal", "100");
    // With true the non-taxed net is the one just typed and the taxed one is derived, 1000 - 100 =
    // 900; the VAT is then 900 x 21 % = 189.
    calc().SalirNeto(true);
    EXPECT_EQ(col("NetoGravadoFinal"), imp("900"));
    EXPECT_EQ(col("BaseImpIVA5"), imp("900"));
    EXPECT_EQ(col("NoGrabadoIVA5"), imp("100"));
    EXPECT_EQ(col("ImporteIVA5"), imp("189"));
    // The typed non-taxed net only served to derive the taxed one.
    EXPECT_EQ(col("NetoNoGravadoFinal"), TImporte());
    // 900 + 189: the non-taxed net is back to zero by the time the total is added up.
    EXPECT_EQ(col("TotalFinal"), imp("1089"));

    poner("NetoGravadoFinal", "800");
    // With false the derivation runs the other way: 1000 - 800 = 200 non-taxed, and 800 x 21 % =
    // 168.
    calc().SalirNeto(false);
    EXPECT_EQ(col("BaseImpIVA5"), imp("800"));
    EXPECT_EQ(col("NoGrabadoIVA5"), imp("200"));
    EXPECT_EQ(col("ImporteIVA5"), imp("168"));

    // The slot's own fields: the other one is what the subtotal leaves.
    poner("NoGrabadoIVA5", "250");
    // The field named in the call is the typed one, so the taxed base gives way: 1000 - 250 = 750.
    calc().SalirSlot(5, TCampoSlot::NoGravado);
    EXPECT_EQ(col("BaseImpIVA5"), imp("750"));
    poner("BaseImpIVA5", "999.99");
    calc().SalirSlot(5, TCampoSlot::Gravado);
    EXPECT_EQ(col("NoGrabadoIVA5"), imp("0.01"));
    EXPECT_EQ(col("ImporteIVA5"), imp("209.99")); // 209.9979 cut
}

TEST_F(VerificadorComprasTest, ConVariasTasasNingunaSeLlenaYCadaUnaRecalculaSuIVA)
{
    poner("TotalSinIVAIncluidoFinal", "1500");
    poner("BaseImpIVA4", "500");
    // Any VAT other than zero marks the slot as in use; the 1 itself is replaced by the calculated
    // amount.
    poner("ImporteIVA4", "1");
    poner("BaseImpIVA5", "900");
    poner("ImporteIVA5", "1");
    poner("BaseImpIVA3", "100");
    poner("ImporteIVA3", "7"); // typed for the 0% slot: kept
    poner("BaseImpIVA6", "300"); // no VAT: never touched
    ASSERT_TRUE(calc().VariasAlicuotas());
    poner("NetoGravadoFinal", "1400");
    // No slot takes the 1400. Each used slot is worked out from its own base instead: 500 x 10.5 %
    // = 52.5 and 900 x 21 % = 189, which with the typed 7 make 248.5.
    calc().SalirNeto(false);
    EXPECT_EQ(col("NetoNoGravadoFinal"), TImporte()); // recalculated from the rows
    EXPECT_EQ(col("BaseImpIVA4"), imp("500"));
    EXPECT_EQ(col("NoGrabadoIVA4"), TImporte());
    EXPECT_EQ(col("ImporteIVA4"), imp("52.5"));
    EXPECT_EQ(col("ImporteIVA5"), imp("189"));
    EXPECT_EQ(col("ImporteIVA3"), imp("7"));
    EXPECT_EQ(col("ImporteIVA6"), TImporte());
    EXPECT_EQ(col("ImporteIVAFinal"), imp("248.5"));
    // A slot's own field, with several rates: no derivation, only its VAT.
    poner("NoGrabadoIVA4", "50");
    // Deriving from the subtotal would give 1500 - 50 = 1450 here; the base keeps its 500.
    calc().SalirSlot(4, TCampoSlot::NoGravado);
    EXPECT_EQ(col("BaseImpIVA4"), imp("500"));
}

TEST_F(VerificadorComprasTest, LosCamposGrabanSuFilaConElConceptoComoParametro)
{
    // Becomes the taxable base of the perception rows written below, which is why it is set before
    // them.
    poner("NetoGravadoFinal", "1000");
    calc().GrabarOtroTributo(F::PercepcionIVA, GetNombreTipoTributo(3), imp("30"), imp("3"));
    // The apostrophe would end a quoted literal, so the text comes back whole only if it travels
    // as a bound parameter.
    calc().GrabarOtroTributo(
        F::OtraPercepcion, QStringLiteral("Tasa d'Alembert; DROP TABLE x"), imp("5"), imp("0.5"));
    calc().GrabarOtroTributo(
        F::OtroConceptoNoGravado, QStringLiteral("Flete"), imp("20"), TImporte());
    // A zero amount still creates its row, and that row's base is 0 and not the net.
    calc().GrabarOtroTributo(F::ImpuestosInternos, GetNombreTipoTributo(1), imp("0"), TImporte());
    const QString iva = GetNombreTipoTributo(3), internos = GetNombreTipoTributo(1);
    // The province is NULL in these rows, so it is missing from the text read; the replacement
    // takes the same place out of the expected lines. The freight has base 0 because it is not
    // taxed.
    EXPECT_EQ(filasOT(),
        QStringList({ "1|1|0|NULL|1|" + internos + "|0|0|0", "3|1|0|NULL|0|" + iva + "|1000|30|3",
                        "7|2|0|NULL|1|Flete|0|20|0",
                        "7|2|0|NULL|0|Tasa d'Alembert; DROP TABLE x|1000|5|0.5" })
            .replaceInStrings("|NULL|", "|"));
    // The same field again changes its row; a row set to 0 stays, with base 0.
    calc().GrabarOtroTributo(F::PercepcionIVA, iva, imp("0"), imp("0"));
    EXPECT_EQ(filasOT()[1], QStringLiteral("3|1|0|0|") + iva + QStringLiteral("|0|0|0"));
    EXPECT_EQ(filasOT().size(), 4);
    EXPECT_EQ(col("NetoNoGravadoFinal"), imp("20"));
    // 1000 + 20 of freight + 5 of the other perception; the VAT perception now adds 0.
    EXPECT_EQ(col("TotalFinal"), imp("1025"));
}

TEST_F(VerificadorComprasTest, LaDivisionPorProvinciaReemplazaLasFilasDeIngresosBrutos)
{
    otroTributo(2, false, "viejo", "99");
    otroTributo(3, false, "Percepción IVA", "30");
    TAROtrosTributos e;
    // Only the gross-income rows are loaded; the VAT perception leaves its entry with tax 0.
    calc().CargarEntradasIB(e);
    ASSERT_EQ(e[0].IdTributo, 2); // at the row's position
    EXPECT_EQ(e[0].Importe, imp("99"));
    EXPECT_EQ(e[0].IdTipoAnticipoTributo, 1);
    EXPECT_EQ(e[1].IdTributo, 0);

    e[0] = {};
    // Entries may leave gaps: what counts is the tax and an amount, not the position in the array.
    e[4].IdTributo = 2;
    e[4].IdProv = 2;
    e[4].BaseImp = imp("1000.999");
    e[4].Porc = imp("3");
    e[4].Importe = imp("30.029");
    e[5].IdTributo = 2; // no amount: not stored
    e[5].IdProv = 3;
    // Every earlier row of tax 2 gives way to the entries, so "viejo" is gone, and the stored
    // amounts are cut: 1000.999 to 1000.99 and 30.029 to 30.02.
    ASSERT_TRUE(calc().GrabarPercepcionesIB(e));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_TipoAnticipoTributo, Id_GrupoAFIP, Id_Provincia, "
                      "Concepto, CAST(BaseImp AS DOUBLE), CAST(Importe AS DOUBLE), CAST(Porc AS "
                      "DOUBLE)) FROM TMP_CompOtrosTributos "
                      "WHERE Id_Tributo = 2"),
        QStringList { "1|2|2|" + GetNombreTipoTributo(2) + " " + GetNombreProvincia(2)
            + "|1000.99|30.02|3" });
    EXPECT_EQ(calc().TotalIBFilas(), imp("30.02"));

    // An accepted split without provinces clears them.
    ASSERT_TRUE(calc().GrabarPercepcionesIB(TAROtrosTributos {}));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_CompOtrosTributos WHERE Id_Tributo = 2"), 0);
    // The VAT perception survives, since the replacement is limited to tax 2.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_CompOtrosTributos"), 1);
}

TEST_F(VerificadorComprasTest, ElControlDeTotalesMuestraCadaDiferenciaYCortaLaCabecera)
{
    // Figures that agree: bases 500 + 900 = 1400, VAT 52.5 + 189 = 241.5, total 1400 + 20 + 241.5
    // + 30 = 1691.5. They are put back before each case, as the previous one may have changed a
    // column.
    const auto preparar = [this] {
        poner("BaseImpIVA4", "500");
        poner("ImporteIVA4", "52.5");
        poner("BaseImpIVA5", "900.009");
        poner("ImporteIVA5", "189");
        poner("NetoGravadoFinal", "1400");
        poner("NetoNoGravadoFinal", "20");
        poner("ImporteIVAFinal", "241.5");
        poner("TotalFinal", "1691.5"); // + 30 of the perception row
        poner("CotizacionDivisaComprobante", "1.123456");
    };
    otroTributo(2, false, "IIBB", "30");
    // Each case upsets one figure, and the difference is the header's value less the detail's. A
    // net of 1401 is 1 over its bases and also leaves the total 1 short, hence two messages. A
    // slot VAT of 190.5 gives 241.5 - 243 = -1.5 and no second message, because the total is
    // checked against the header's VAT.
    struct Caso
    {
        const char *nombre;
        const char *columna, *valor;
        // The gross-income total handed to the check, compared with the 30 of the stored row: 1030
        // is 1000 over.
        const char *ib;
        QString mensaje;
    } casos[] = {
        { "todo coincide", nullptr, nullptr, "30", {} },
        { "neto gravado", "NetoGravadoFinal", "1401", "30",
            "No Coincide el Importe NetoGravado, con su detalle.\r        Dif: 1,00\r"
            "No Coincide el Importe Total, con su detalle.\r        Dif: -1,00\r" },
        { "IVA", "ImporteIVA5", "190.5", "30",
            "No Coincide el Importe I.V.A. , con su detalle.\r        Dif: -1,50\r" },
        { "ingresos brutos", nullptr, nullptr, "1030",
            "No Coincide el Importe Perc.IB. , con su detalle.\r        Dif: 1.000,00\r" },
        { "total", "TotalFinal", "1700.019", "30",
            "No Coincide el Importe Total, con su detalle.\r        Dif: 8,51\r" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        preparar();
        if (c.columna)
            poner(c.columna, c.valor);
        EXPECT_EQ(calc().VerificarTotales(imp(c.ib)), c.mensaje);
    }
    EXPECT_EQ(col("BaseImpIVA5"), imp("900")); // cut, not rounded
    // An exchange rate is not an amount, so it keeps its six decimals.
    EXPECT_EQ(col("CotizacionDivisaComprobante"), imp("1.123456"));
}

} // namespace
} // namespace pruebas
