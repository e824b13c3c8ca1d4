// Withholdings of a payment: the RG 830 calculation over its concepts and scale with the month's
// accumulation of the entity, gross income and social security on both sides of their minimums,
// the automatic run over the agent registrations with registry rows, exemptions, Monotributo
// questions and class-M invoices, the VAT base, and the "Totales de IVA" dialog.

#include "accounts/dialogoscobros.h"
#include "accounts/grabacioncobro.h"
#include "accounts/pantalla/frmtasasivatotales.h"
#include "accounts/retenciones.h"
#include "foundation/kzfechas.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "tests/accounts/retenciones_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/pantalla/editimporte.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// The amounts are, in order, the rate for a registered company, the rate for one that is not, and
// the part not subject to tax. A registered rate of 0 makes the calculation go to the scale
// instead.
TConceptoRG830 concepto(const char *porcInsc, const char *porcNoInsc, const char *minimo)
{
    return { QStringLiteral("X"), {}, imp(porcInsc), imp(porcNoInsc), imp(minimo) };
}

std::vector<TTramoRG830> escala()
{
    // Each row holds from, to, fixed amount, percentage and the excess it applies to. The fixed
    // amount is the tax of all the rows below it: 200 + 14% of 2000 = 480, then 480 + 18% of 4000
    // = 1200. A change in one row must be carried through the following ones. The 0 as upper end
    // of the last row means no limit.
    const char *const filas[][5] = { { "0", "2000", "0", "10", "0" },
        { "2000", "4000", "200", "14", "2000" }, { "4000", "8000", "480", "18", "4000" },
        { "8000", "14000", "1200", "22", "8000" }, { "14000", "24000", "2520", "26", "14000" },
        { "24000", "40000", "5120", "28", "24000" }, { "40000", "0", "9600", "30", "40000" } };
    std::vector<TTramoRG830> e;
    for (const auto &f : filas)
        e.push_back({ imp(f[0]), imp(f[1]), imp(f[2]), imp(f[3]), imp(f[4]) });
    return e;
}

TEST(RetencionRG830, ConceptosEscalaYMinimos)
{
    // The untaxed part is taken off once from the whole month: (150000 + 10000 - 100000) at 2% is
    // 1200, less the 1000 already withheld leaves 200. An unregistered company gets no such
    // deduction, so 10000 at 10% gives 1000.
    const TConceptoRG830 bienes = concepto("2", "10", "100000");
    // On the scale, 3000 falls in the second row: 200 + 14% of 1000 = 340. A month of 10000 plus a
    // payment of 40000 reaches the open one: 9600 + 30% of 10000 = 12600. A negative base uses the
    // first row, so -500 gives -50.
    const TConceptoRG830 conEscala = concepto("0", "28", "0");
    // At 100% the result equals the payment, which lets the cases below hit the minimums to the
    // cent: 90 for a registered company and 450 for the others, with the minimum itself already
    // withheld.
    const TConceptoRG830 todo = concepto("100", "100", "0");
    struct Caso
    {
        const char *nombre;
        const TConceptoRG830 &c;
        bool inscripto;
        // Kept as text and converted by imp, so the amounts are exact decimals. 4500.99 at 10% is
        // 450.099 and must come out as 450.09, cut and not rounded.
        const char *baseMes, *retenido, *pago, *importe;
        bool retener;
    } casos[] = {
        { "acumula el mes y resta lo retenido", bienes, true, "150000", "1000", "10000", "200",
            true },
        { "base negativa", bienes, true, "0", "0", "4000", "-1920", false },
        { "no inscripto sin minimo no sujeto", bienes, false, "0", "0", "10000", "1000", true },
        { "escala segundo tramo", conEscala, true, "0", "0", "3000", "340", true },
        { "escala ultimo tramo abierto", conEscala, true, "10000", "0", "40000", "12600", true },
        { "escala con base negativa", conEscala, true, "-500", "0", "0", "-50", false },
        { "inscripto bajo su minimo", todo, true, "0", "0", "89.99", "89.99", false },
        { "inscripto en su minimo", todo, true, "0", "0", "90", "90", true },
        { "no inscripto bajo su minimo", todo, false, "0", "0", "449.99", "449.99", false },
        { "no inscripto en su minimo", todo, false, "0", "0", "450", "450", true },
        { "corta a dos decimales", bienes, false, "0", "0", "4500.99", "450.09", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const TCalculoRG830 r = CalcularRG830(
            c.c, escala(), c.inscripto, imp(c.baseMes), imp(c.retenido), imp(c.pago));
        // The amount is reported even when it is not to be withheld, negative ones included, so
        // callers must look at Retener and not at the amount.
        EXPECT_EQ(r.Importe, imp(c.importe));
        EXPECT_EQ(r.Retener, c.retener);
        // A message comes exactly when nothing is withheld.
        EXPECT_EQ(r.Mensaje.isEmpty(), c.retener);
    }
    const TCalculoRG830 r
        = CalcularRG830(todo, escala(), true, TImporte(), TImporte(), imp("89.99"));
    EXPECT_EQ(r.Mensaje,
        QStringLiteral("El resultado del cálculo $ 89,99 no supera el monto mínimo de retención. "
                       "No debe Retener."));
}

// Two payments should count and four should not, each of those differing from a good one in a
// single respect. If one slipped in, the base would grow by 70000 and the amount withheld by 90.
TEST_F(RetencionesTest, LaAcumulacionDelMesEsDeLaEntidadYSoloDelConcepto)
{
    pagoAnterior(200, 43, "2026-12-02", "100000", "600");
    pagoAnterior(201, 43, "2026-12-10", "50000", "400");
    pagoAnterior(202, 43, "2026-11-30", "70000", "90"); // another month
    pagoAnterior(203, 40, "2026-12-03", "70000", "90"); // another company
    pagoAnterior(204, 43, "2026-12-04", "70000", "90", "94"); // another concept
    pagoAnterior(205, 43, "2026-12-05", "70000", "90", "78", 3); // annulled
    // A point of sale the user may not see still counts: the tax is the entity's.
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
         "(2, 5, '0004', 'Otro')");
    // Payment 201 is moved in both tables, the voucher and its tax row, so that a filter by point
    // of sale on either of them would drop it.
    exec("UPDATE Facturas SET Id_PtoVta = 2 WHERE Id_Comprobante = 201");
    exec("UPDATE ComprobantesFacturasOtrosTributos SET Id_PtoVta = 2 WHERE Id_Comprobante = 201");
    exec("INSERT INTO UsuariosPuntosDeVentasDenegados (Id_Usuario, Id_PtoVta) SELECT Id_Usuario, "
         "2 FROM Usuarios LIMIT 1");
    auto m = pago();
    const TCalculoRG830 r = CalcularRetGananciasRG830(*m, QStringLiteral("78"), true, imp("10000"));
    // 100000 + 50000, with 201 included. Without it the base would be 100000 and the amount
    // withheld 600.
    EXPECT_EQ(r.BaseMes, imp("150000"));
    EXPECT_EQ(r.RetenidoMes, imp("1000"));
    // (150000 + 10000 - 100000) at 2% is 1200, less the 1000 withheld before.
    EXPECT_EQ(r.Importe, imp("200"));
    EXPECT_TRUE(r.Retener);
}

TEST_F(RetencionesTest, IngresosBrutosPorProvinciaYSuMinimo)
{
    auto m = pago(43, "6000"); // net taxed 4958.67
    // 6000 / 1.21 is 4958.677..., cut to two decimals. Every amount below rests on this net, so
    // the test stops here if it differs.
    ASSERT_EQ(m->VTTOT.NetoGrabado, imp("4958.67"));
    // The minimum itself is enough to withhold: 49.58 against 49.58 passes and 49.59 does not. For
    // province 2 the limit is 6000, the gross payment, and not the net or the tax. Province 3
    // withholds nothing even with a rate and no minimum.
    struct Caso
    {
        int provincia;
        const char *porc, *minimo;
        bool retener;
        const char *importe;
    } casos[] = {
        { 1, "1", "49.58", true, "49.58" }, // cut: 49.5867
        { 1, "1", "49.59", false, "0" },
        { 2, "1", "6000", true, "49.58" }, // province 2 compares the minimum with the payment
        { 2, "1", "6000.01", false, "0" },
        { 3, "1", "0", false, "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(c.provincia).arg(QLatin1String(c.minimo)).toStdString());
        // A new row for each case, so that an amount of 0 comes from the calculation and not from
        // the case before.
        TFilaRetencion f = NuevaRetIBPago(*m);
        f.IdProvincia = c.provincia;
        f.Porc = imp(c.porc);
        f.Minimo = imp(c.minimo);
        QString mensaje;
        EXPECT_EQ(CalcularRetIIBB(*m, f, mensaje), c.retener);
        // Unlike the income tax calculation, a result under the minimum leaves the amount at 0.
        EXPECT_EQ(f.Importe, imp(c.importe));
        // Province 3 is left out because its refusal has nothing to do with the minimum.
        if (!c.retener && c.provincia != 3) {
            EXPECT_EQ(mensaje,
                QStringLiteral("El cálculo no supera el monto mínimo($ %1)de retención. No debe "
                               "Retener.")
                    .arg(imp(c.minimo).toStringSistema(2)));
        }
    }
}

TEST_F(RetencionesTest, SegSocialSobreSuMinimoYMonotributo)
{
    auto m = pago(43, "4840"); // net taxed 4000
    // The result must be over 40 and not just reach it: 1% of 4000 is exactly 40 and is not
    // withheld, while 1.00025% gives 40.01 and is. This differs from gross income, where equal is
    // enough.
    for (const auto &[porc, retener, importe] : { std::tuple { "1", false, "0" },
             std::tuple { "1.01", true, "40.4" }, std::tuple { "1.00025", true, "40.01" } }) {
        TFilaRetencion f = NuevaRetSUSSPago(*m);
        f.Porc = imp(porc);
        QString mensaje;
        EXPECT_EQ(CalcularRetSUSS(*m, f, mensaje), retener) << porc;
        EXPECT_EQ(f.Importe, imp(importe)) << porc;
        EXPECT_EQ(mensaje.isEmpty(), retener);
    }
    // The condition is changed on the payment in memory, with no change to the database. At 6% the
    // result would be 240, well over the minimum, so the refusal can come only from the condition.
    m->E.CodCondIVA = 7;
    TFilaRetencion f = NuevaRetSUSSPago(*m);
    f.Porc = imp("6");
    QString mensaje;
    EXPECT_FALSE(CalcularRetSUSS(*m, f, mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("Sujeto adherido al Monotributo es exento de Retención."));
}

// Three runs on one payment: a registry row valid until today, one expired yesterday, and one
// valid for another month. They show what each run writes, what a stopped one leaves behind and
// when the payment may finish.
TEST_F(RetencionesTest, LaCorridaAutomaticaConPadronYGanancias)
{
    // The registration has a rate of 1.5 but also uses the registry, where the company has 3. The
    // row written below carries the 3.
    agente(1, 2, 1, "Ret. IIBB de Capital Federal", true, "1.5", "0");
    agente(2, 4, 0, "Ret. Ganancias");
    agente(3, 5, 0, "Ret. SUSS");
    pagoAnterior(200, 43, "2026-12-02", "50000", "0");
    // The row ends today, so it still applies, but the run adds a reminder to update the registry.
    exec(QStringLiteral("INSERT INTO Empresas_PercRet (Id_Entidad, Id_Empresa, Id_TipoTributo, "
                        "Id_Provincia, FPublicacion, FHasta, Retencion, Estado) VALUES (5, 43, 2, "
                        "1, '2026-11-01', %1, 3, 20)")
             .arg(FechaSQL(Hoy())));
    auto m = pago();
    MsjGuion guion;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    EXPECT_EQ(guion.textos().join(u'\n'), QStringLiteral("Recuerde actualizar padrón AGIP."));
    // The 0e0 turns the decimals into floating point, so they print without trailing zeros. 3% of
    // the net of 100000 gives 3000.
    EXPECT_EQ(
        filas("CobroConfRetIB",
            "TipoComprobante, NroPtoVta, Id_Provincia, Porc + 0e0, BaseImp + 0e0, Importe + 0e0"),
        QStringLiteral("105|0000|1|3|100000|3000"));
    // 2% of (50000 earlier + 100000 now - 100000 not subject).
    EXPECT_EQ(filas("CobroConfRetGan",
                  "TipoComprobante, NroPtoVta, CodigoRegimen, EsInscripto, Porc + 0e0, "
                  "BaseImp + 0e0, Importe + 0e0"),
        QStringLiteral("100|2026|78|1|2|100000|1000"));
    EXPECT_EQ(cuantas("CobroConfRetSUSS"), 0);
    // The run only writes the rows; TotRet takes them in when the totals are worked out again,
    // here 3000 + 1000.
    m->RecalcularTotales();
    EXPECT_EQ(m->TotRet, imp("4000"));

    // A run again replaces the rows; a registry row that expired yesterday stops it, and the
    // payment cannot finish until a later run completes.
    exec(QStringLiteral("UPDATE Empresas_PercRet SET FHasta = %1")
             .arg(FechaSQL(RestarDias(1, Hoy()))));
    guion.limpiar();
    // The expired row makes the run return false instead of falling back on the rate of the
    // registration.
    EXPECT_FALSE(CalcularRetencionesAutomaticas(*m));
    EXPECT_EQ(guion.textos().join(u'\n'),
        QStringLiteral("Para proseguir con la operación deberá\nactualizar el padrón de %RetIBB "
                       "AGIP de sus Empresas."));
    // The gross income row of the first run is gone as well, so the old calculation cannot be
    // taken for a valid one.
    EXPECT_EQ(cuantas("CobroConfRetIB"), 0);
    // Together with an income tax withholding of 1000 this would make up the 121000 of the
    // payment, so the figure is chosen to look complete if the stopped run were ignored.
    m->EfectivoLocal = imp("120000");
    m->RecalcularTotales();
    EXPECT_FALSE(m->PuedeTerminar);
    exec(QStringLiteral("UPDATE Empresas_PercRet SET FHasta = %1")
             .arg(FechaSQL(SumarDias(30, Hoy()))));
    guion.limpiar();
    EXPECT_TRUE(CalcularRetencionesAutomaticas(*m));
    // With 30 days left there is no reminder, unlike the row that ended today.
    EXPECT_TRUE(guion.textos().isEmpty());
    // 117000 in cash plus 4000 withheld is the full 121000.
    m->EfectivoLocal = imp("117000");
    m->RecalcularTotales();
    EXPECT_TRUE(m->PuedeTerminar) << m->MensajeEstado.toStdString();
}

TEST_F(RetencionesTest, SinPadronLaTasaPorDefectoSoloEnLaProvinciaDeLaEmpresa)
{
    // None of the three uses the registry, so the rate is the one given here. Only province 1,
    // that of the company, gets a row: 1.5% of 100000 is 1500. The other two would give 2000 each.
    agente(1, 2, 1, "Ret. IIBB de Capital Federal", false, "1.5", "0");
    agente(2, 2, 2, "Ret. IIBB de Buenos Aires", false, "2", "0");
    agente(3, 2, 7, "Ret. IIBB de Cordoba", false, "2", "0");
    auto m = pago();
    MsjGuion guion;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    EXPECT_EQ(filas("CobroConfRetIB", "Id_Provincia, Porc + 0e0, Importe + 0e0"),
        QStringLiteral("1|1.5|1500"));
    // A consumer gets no gross-income withholding.
    exec("UPDATE Empresas SET CodCondIVA = 1 WHERE Id_Empresa = 43");
    // The payment is built again after the update because it carries its own copy of the company's
    // condition, in E.
    m = pago();
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    EXPECT_EQ(cuantas("CobroConfRetIB"), 0);
}

TEST_F(RetencionesTest, ExencionesVigentesYVencidas)
{
    agente(2, 4, 0, "Ret. Ganancias");
    // The end date must be later than today to exempt: one that ends today already counts as
    // expired. This is the reverse of the registry, where the last day is still valid.
    struct Caso
    {
        const char *hasta; // SQL over the server's date; NULL: without end
        bool exento;
    } casos[] = { { "NULL", true }, { "DATE_ADD(CURDATE(), INTERVAL 1 DAY)", true },
        { "CURDATE()", false }, { "DATE_SUB(CURDATE(), INTERVAL 1 DAY)", false } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.hasta);
        // Each case leaves a single exemption, or the one without end from the first case would
        // cover the rest.
        exec("DELETE FROM Empresas_ExencionesImp");
        exec(QStringLiteral("INSERT INTO Empresas_ExencionesImp (Id_Empresa, Id_AgentePercRet, "
                            "FechaHasta, Estado) VALUES (43, 2, %1, 20)")
                 .arg(QLatin1String(c.hasta)));
        auto m = pago();
        MsjGuion guion;
        ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
        // The row is there although there is nothing to withhold, since 100000 less the 100000 not
        // subject is 0. What is tested is whether the tax was processed, not its amount.
        EXPECT_EQ(cuantas("CobroConfRetGan"), c.exento ? 0 : 1);
        // The server formats the same expression it stored, so the text agrees with its date. For
        // NULL the result goes unused, as the exempt message has no date.
        const QString hasta = valor(
            QStringLiteral("SELECT DATE_FORMAT(%1, '%d/%m/%Y')").arg(QLatin1String(c.hasta)))
                                  .toString();
        EXPECT_EQ(guion.textos().join(u'\n'),
            c.exento ? QStringLiteral("La empresa Proveedor SA posee exención de Ret. Ganancias, "
                                      "\nno se practicarán Retenciónes de este tipo.")
                     : QStringLiteral("La empresa Proveedor SA posee una exención de Ret. "
                                      "Ganancias expirada en ")
                    + hasta
                    + QStringLiteral(".\nSe practicarán las Percepciónes correspondientes."));
    }
}

TEST_F(RetencionesTest, MonotributoYEmpresaQueNoEsProveedor)
{
    // Province 2 here and in the update below, as a gross income registration applies only in the
    // company's own province.
    agente(1, 2, 2, "Ret. IIBB de Buenos Aires", false, "2", "0");
    agente(2, 4, 0, "Ret. Ganancias");
    exec("UPDATE Empresas SET CodCondIVA = 7, CodigoProvincia = 2 WHERE Id_Empresa = 43");
    {
        auto m = pago();
        MsjGuion guion;
        // The registrations in the order of their concepts: income tax first.
        guion.responderNo().responderSi();
        ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
        // Fatal, since the next lines read both texts by position.
        ASSERT_EQ(guion.pedidos().size(), 2u);
        EXPECT_TRUE(guion.textos()[0].endsWith(QStringLiteral("Aplicar Retención de Ganancias?")));
        EXPECT_TRUE(guion.textos()[1].endsWith(QStringLiteral("Aplicar Retención de IBB?")));
        EXPECT_TRUE(guion.textos()[1].startsWith(
            QStringLiteral("      Sujeto adherido al Monotributo es exento de Retención.\n")));
        EXPECT_EQ(cuantas("CobroConfRetIB"), 1);
        EXPECT_EQ(cuantas("CobroConfRetGan"), 0);
    }
    // A customer: asked first; No leaves the rows as they were.
    auto m = pago(40);
    // A row planted by hand stands for an earlier calculation. The callback is empty because there
    // are no values to bind.
    ASSERT_TRUE(EjecutarDtMod(
        { QStringLiteral(
            "INSERT INTO CobroConfRetGan (TipoComprobante, Importe) VALUES (100, 5)") },
        [](platform::Query &) {}));
    MsjGuion guion;
    guion.responderNo();
    // Declining is a valid outcome and returns true, unlike an expired registry.
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    EXPECT_EQ(guion.textos().join(u'\n'),
        QStringLiteral("La Empresa C40 - Cuarenta SA no es un Proveedor, desea practicar "
                       "retenciónes?"));
    // The planted row survives, so the question comes before the step that clears the rows of the
    // last run.
    EXPECT_EQ(cuantas("CobroConfRetGan"), 1);
}

// Class M changes both taxes when the payment is over 1000: income tax uses regime 099 at 3% with
// no untaxed part, and the whole VAT is withheld. The second payment, of exactly 1000, falls back
// to the ordinary rules.
TEST_F(RetencionesTest, FacturasClaseMSobreMilRetienenGananciasEIVA)
{
    agente(2, 4, 0, "Ret. Ganancias");
    agente(4, 3, 0, "Ret. IVA");
    auto m = pago();
    m->FacturasClaseM = true;
    MsjGuion guion;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    // Read after the run and still equal to the number in the first row, so the calculation only
    // proposes numbers and does not draw them.
    const QString numero = valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                 "Id_PtoVta = 1 AND Tipo = 100")
                               .toString();
    EXPECT_EQ(filas("CobroConfRetGan", "CodigoRegimen, Porc + 0e0, Importe + 0e0, NroComprobante"),
        QStringLiteral("099|3|3000|") + numero);
    // The 21000 is all the VAT on 100000. Its certificate is of another type, 116, yet its number
    // follows that of the income tax one.
    EXPECT_EQ(filas("CobroConfRetIva",
                  "TipoComprobante, CodigoRegimen, Porc + 0e0, BaseImp + 0e0, Importe + 0e0, "
                  "NroComprobante"),
        QStringLiteral("116|499|21|100000|21000|%1").arg(numero.toLongLong() + 1));
    // Not over 1000: the ordinary rows.
    m = pago(43, "1000");
    m->FacturasClaseM = true;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    // The run replaced the regime 099 row with one of concept 78, and the VAT row of the first
    // payment is gone too.
    EXPECT_EQ(filas("CobroConfRetGan", "CodigoRegimen"), QStringLiteral("78"));
    EXPECT_EQ(cuantas("CobroConfRetIva"), 0);
}

TEST_F(RetencionesTest, LaBaseDeIVADelPago)
{
    auto m = pago();
    // With one rate in use the button shows the rate, with more it shows how many there are, and
    // with none it says so.
    EXPECT_EQ(TextoBotonIVA(m->ACIVA), QStringLiteral("IVA %21.00"));
    m->ACIVA[1].IdTasaIVA = 4;
    m->ACIVA[1].PorcIVA = imp("10.5");
    m->ACIVA[1].BaseImp = imp("1000");
    m->ACIVA[1].ImporteIVA = imp("105");
    EXPECT_EQ(TextoBotonIVA(m->ACIVA), QStringLiteral("Tasas IVA(2)"));
    m->VTTOT.ImporteOT = imp("100.005");
    // The VAT must be added up before the net is worked out, since the net is what remains of the
    // payment after it. 21000 + 105 gives 21105.
    SumarIVAConformacion(*m);
    EXPECT_EQ(m->VTTOT.ImporteIVA, imp("21105"));
    CalcularNetoGravado(*m);
    // 121000 - 21105 - 100.005 is 99794.995, cut to 99794.99 and not rounded up.
    EXPECT_EQ(m->VTTOT.NetoGrabado, imp("99794.99"));
    LimpiarArrayCompIVA(m->ACIVA);
    EXPECT_EQ(TextoBotonIVA(m->ACIVA), QStringLiteral("Sin IVA"));
}

TEST_F(RetencionesTest, ElDialogoDeTotalesDeIVA)
{
    // Starts with all slots empty. The rates are placed in an order other than that of their ids,
    // so both the dialog and Aplicar have to find them by id and not by position.
    TARCompIVA iva {};
    iva[0].IdTasaIVA = 5;
    iva[0].PorcIVA = imp("21");
    iva[0].BaseImp = imp("500");
    iva[0].ImporteIVA = imp("105");
    iva[1].IdTasaIVA = 4;
    iva[1].PorcIVA = imp("10.5");
    iva[1].BaseImp = imp("200");
    iva[1].ImporteIVA = imp("21");
    // Finds the row by rate id, so the test does not depend on the order in which the dialog lists
    // them. A missing row throws, as there would be nothing to return a reference to.
    const auto fila = [](TFrmTasasIVATotales &f, int id) -> TFrmTasasIVATotales::TFila & {
        for (auto &r : f.Filas)
            if (r.IdTasaIVA == id)
                return r;
        throw std::runtime_error("sin fila");
    };
    // The dialog recalculates on Salida, which is emitted by hand so that the result does not
    // depend on how focus moves in the test environment.
    const auto tipear = [](TEditImporte *e, const char *texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(texto));
        emit e->Salida();
    };
    {
        TFrmTasasIVATotales f(nullptr, iva);
        f.show();
        // Rates above 7 are rows too.
        EXPECT_EQ(fila(f, 8).Etiqueta->text(), QStringLiteral("IVA 5%"));
        EXPECT_EQ(fila(f, 9).Etiqueta->text(), QStringLiteral("IVA 2.5% Ley 32978"));
        // 500 + 200 of base and 105 + 21 of VAT.
        EXPECT_EQ(f.LblTotalBases->text(), QStringLiteral("700,00"));
        EXPECT_EQ(f.LblTotalIVA->text(), QStringLiteral("126,00"));
        // A new base recalculates the VAT of its row, 21% of 1000 = 210, and the total follows:
        // 210 + 21 = 231.
        tipear(fila(f, 5).Base, "1000");
        EXPECT_EQ(fila(f, 5).IVA->Valor(), imp("210"));
        EXPECT_EQ(f.LblTotalIVA->text(), QStringLiteral("231,00"));
        // A base of 0 takes the rate out of use, which leaves its slot free for the 5% typed next.
        tipear(fila(f, 4).Base, "0");
        tipear(fila(f, 8).Base, "100");
        EXPECT_TRUE(f.Modifico);
        // Cancel writes nothing back.
        f.BtnCancelar->click();
        EXPECT_EQ(iva[0].BaseImp, imp("500"));
        EXPECT_EQ(iva[1].IdTasaIVA, 4);
        // Called directly: the edits are still in the dialog after Cancel, and only this call
        // carries them to the array.
        f.Aplicar(iva);
    }
    EXPECT_EQ(iva[0].BaseImp, imp("1000"));
    EXPECT_EQ(iva[0].ImporteIVA, imp("210"));
    EXPECT_EQ(iva[1].IdTasaIVA, 8); // the freed slot taken by the new rate
    EXPECT_EQ(iva[1].PorcIVA, imp("5"));
    EXPECT_EQ(iva[1].ImporteIVA, imp("5"));
    EXPECT_EQ(TextoBotonIVA(iva), QStringLiteral("Tasas IVA(2)"));
}

// A payment made of five parts, followed from the calculation to the saved rows: cash, transfer,
// card and two withholdings. The closing check reads it back as an earlier payment.
TEST_F(RetencionesTest, ElPagoGuardaCertificadosTransferenciaYCupon)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "CodCondIVA, Divisa, CuentaCC, Estado) VALUES (50, 5, 1, 'B50', 'Banco Uno', 'B', 2, "
         "'P', 1, 20), (51, 5, 1, 'J51', 'Tarjeta Uno', 'J', 2, 'P', 1, 20)");
    agente(1, 2, 1, "Ret. IIBB de Capital Federal", false, "1.5", "0");
    agente(2, 4, 0, "Ret. Ganancias");
    // Brings the month over the untaxed part: (50000 + 100000 - 100000) at 2% is 1000.
    pagoAnterior(200, 43, "2026-12-02", "50000", "0");
    auto m = pago();
    MsjGuion guion;
    ASSERT_TRUE(CalcularRetencionesAutomaticas(*m));
    ASSERT_TRUE(EjecutarDtMod(
        { QStringLiteral("INSERT INTO CobroConfTrfBco (Id_Banco, CodigoBanco, FechaRecibido, "
                         "Id_PtoVta, NroPtoVta, NroTrfBco, Importe) VALUES (50, 'B50', "
                         "'2026-12-15', 1, '0003', '77 12', 10000)") },
        [](platform::Query &) {}));
    ASSERT_TRUE(
        EjecutarDtMod({ QStringLiteral("INSERT INTO CobroConfTarjetas (FechaDeposito, Id_Tarjeta, "
                                       "CodigoTarjeta, CantCuotas, ImporteTotal, NroCupon) VALUES "
                                       "('2026-12-15', 51, 'J51', 1, 5000, '4455')") },
            [](platform::Query &) {}));
    // Read before saving, so the numbers of the certificates can be compared with the next ones at
    // that moment.
    const qint64 nroGan = proximoNro(100);
    const qint64 nroIB = proximoNro(105);
    // 103500 + 10000 by transfer + 5000 by card + 2500 withheld (1000 and 1500) is the 121000 of
    // the payment.
    m->EfectivoLocal = imp("103500");
    m->RecalcularTotales();
    ASSERT_EQ(m->TotRet, imp("2500"));
    ASSERT_TRUE(m->PuedeTerminar) << m->MensajeEstado.toStdString();
    qint32 id = 0;
    // The id it returns ties together the queries that follow; a failure stops the test, since
    // they would have nothing to look up.
    ASSERT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();

    // The certificates took their numbers now, in the order of the families.
    EXPECT_EQ(
        columna(QStringLiteral(
                    "SELECT CONCAT_WS('|', F.TipoComprobante, CAST(F.NroComprobante AS UNSIGNED), "
                    "CAST(F.Total AS "
                    "DOUBLE), F.Estado, O.Id_Tributo, IFNULL(O.CodigoRegimen, ''), CAST(O.BaseImp "
                    "AS DOUBLE), "
                    "O.Concepto) FROM ComprobantesFacturasOtrosTributos O JOIN Facturas F ON "
                    "F.Id_Comprobante = O.Id_CompCertificado WHERE O.Id_Comprobante = %1 ORDER BY "
                    "O.Id_OtroTributo")
                    .arg(id))
            .join(u';'),
        QStringLiteral("100|%1|1000|20|4|78|100000|Ret. Ganancias;105|%2|1500|1|2||100000|Ret. "
                       "IIBB de Capital Federal")
            .arg(nroGan)
            .arg(nroIB));
    // Each counter moves by exactly one: no number is skipped or used twice.
    EXPECT_EQ(proximoNro(100), nroGan + 1);
    EXPECT_EQ(proximoNro(105), nroIB + 1);
    // The transfer with the bank's number and ledger row, the card voucher with the issuer's.
    EXPECT_EQ(
        columna("SELECT CONCAT_WS('|', TipoComprobante, NroComprobante, IFNULL(Concepto, '')) FROM "
                "Facturas WHERE TipoComprobante IN (99, 107) ORDER BY TipoComprobante")
            .join(u';'),
        QStringLiteral("99|4455|;107|77 12|de Banco ( B50 ) hacia Empresa ( P43 )"));
    // The bank and the card issuer each get a negative row for what was paid through them. The
    // transfer number loses its blank in the concept, 7712, while the voucher keeps it as 77 12.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', TipoComprobante, CAST(Importe AS DOUBLE), Concepto) "
                      "FROM CCEmpre WHERE Id_Empresa IN (50, 51) ORDER BY Id_Empresa")
                  .join(u';'),
        QStringLiteral("107|-10000|TfBco-7712 de P43 - Proveedor SA;99|-5000|Pago con Cupon 4455 "
                       "a P43 - Proveedor SA"));
    // One row for each way of paying: 1 is the cash, 4 the card, 5 the transfer, 9 the income tax
    // and 10 the gross income. Together they add up to 121000.
    EXPECT_EQ(
        columna(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) FROM "
                               "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1 "
                               "ORDER BY ModoPago")
                    .arg(id))
            .join(u';'),
        QStringLiteral("1|103500;4|5000;5|10000;9|1000;10|1500"));
    // The two certificates, the transfer and the card voucher; the cash has no voucher of its own.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                    "Id_ComprobanteAfectado = %1")
                         .arg(id)),
        4);

    // The next payment of the month counts this one.
    auto otro = pago(43, "12100");
    // 12100 / 1.21 is a net of 10000, passed as the base of this payment.
    const TCalculoRG830 r
        = CalcularRetGananciasRG830(*otro, QStringLiteral("78"), true, otro->VTTOT.NetoGrabado);
    // 50000 from the first payment plus the 100000 just saved. With 1000 already withheld, (150000
    // + 10000 - 100000) at 2% less 1000 leaves the 200 below.
    EXPECT_EQ(r.BaseMes, imp("150000"));
    EXPECT_EQ(r.RetenidoMes, imp("1000"));
    EXPECT_EQ(r.Importe, imp("200"));
}

} // namespace
} // namespace pruebas
