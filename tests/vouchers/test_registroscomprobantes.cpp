// The voucher records: what counts as a voucher or a line holding data, the letter of a type and
// the state a new voucher starts in for each VAT condition.

#include "vouchers/registroscomprobantes.h"

#include <gtest/gtest.h>

// ComprobanteTieneDatos judges a voucher by its text with the zeros taken out, so a field counts
// for what is left of it and not for having been set. Each case fills a voucher through llenar and
// compares the answer with tieneDatos; the end of the test applies the same idea to the array of
// unpaid vouchers.
TEST(RegistrosComprobantes, AVoucherHoldsDataWhenSomethingButZerosIsLeft)
{
    struct Caso
    {
        const char *nombre;
        // A plain function pointer: a lambda in the table converts to it only while it captures
        // nothing, so a case has to carry its values inside its own body.
        void (*llenar)(TRComprobante &);
        bool tieneDatos;
    };
    const Caso casos[] = {
        { "cleared", [](TRComprobante &) {}, false },
        { "total 0.4 formats as 0",
            [](TRComprobante &c) { c.Total = TImporte::DesdeTexto(QStringLiteral("0.4")); },
            false },
        { "total 0.6 formats as 1",
            [](TRComprobante &c) { c.Total = TImporte::DesdeTexto(QStringLiteral("0.6")); }, true },
        { "total -0.6",
            [](TRComprobante &c) { c.Total = TImporte::DesdeTexto(QStringLiteral("-0.6")); },
            true },
        { "number made of zeros",
            [](TRComprobante &c) {
                // Neither string is empty, so a plain test for empty text would take this voucher
                // as loaded. Without the zeros nothing remains; in the next case "10" leaves "1",
                // which counts.
                c.NroPtoVta = QStringLiteral("0000");
                c.NroComprobante = QStringLiteral("00000000");
            },
            false },
        { "number 10", [](TRComprobante &c) { c.NroComprobante = QStringLiteral("10"); }, true },
        { "type only", [](TRComprobante &c) { c.TipoComprobante = 12; }, true },
        { "company name only", [](TRComprobante &c) { c.NombreEmpresa = QStringLiteral("X"); },
            true },
        // Fields outside the test text do not count.
        { "date and concept only",
            [](TRComprobante &c) {
                c.Fecha = 46000;
                c.Concepto = QStringLiteral("algo");
            },
            false },
    };
    for (const Caso &c : casos) {
        // A new voucher for each case, so that a field set by one case can't make a later one
        // pass.
        TRComprobante comp;
        c.llenar(comp);
        EXPECT_EQ(ComprobanteTieneDatos(comp), c.tieneDatos) << c.nombre;
    }

    TAComprobantesImpagos impagos;
    EXPECT_FALSE(HayComprobantesImpagosCargados(impagos));
    // Slot 99 is filled while the slots before it stay empty, so the search has to go on past
    // empty vouchers instead of stopping at the first one.
    impagos[99].C.IdEmpresa = 3;
    EXPECT_TRUE(HayComprobantesImpagosCargados(impagos));
    LimpiarComprobantesImpagos(impagos);
    EXPECT_FALSE(HayComprobantesImpagosCargados(impagos));
}

TEST(RegistrosComprobantes, ALineHoldsDataByItsVoucherCompanyAndDescription)
{
    TRCompDetalle d;
    EXPECT_FALSE(EsRegistroDetalleCargado(d));
    d.DescripcionArticulo = QStringLiteral("000");
    EXPECT_FALSE(EsRegistroDetalleCargado(d));
    d.Cantidad = 5; // not part of the test
    EXPECT_FALSE(EsRegistroDetalleCargado(d));
    d.DescripcionArticulo = QStringLiteral("Tornillo");
    EXPECT_TRUE(EsRegistroDetalleCargado(d));

    // Each field alone, as its text with every "0" removed.
    struct Caso
    {
        const char *nombre;
        void (*fijar)(TRCompDetalle &);
        bool cargado;
    };
    // Voucher 10 leaves "1" and company -20 leaves "-2", so both count, as any id other than 0
    // does. A description of one blank counts too, because zeros are removed but the text isn't
    // trimmed.
    const Caso casos[] = {
        { "voucher", [](TRCompDetalle &r) { r.IdComprobante = 10; }, true },
        { "voucher below zero", [](TRCompDetalle &r) { r.IdComprobante = -1; }, true },
        { "point of sale", [](TRCompDetalle &r) { r.NroPtoVta = QStringLiteral("0001"); }, true },
        { "point of sale of zeros", [](TRCompDetalle &r) { r.NroPtoVta = QStringLiteral("0000"); },
            false },
        { "type", [](TRCompDetalle &r) { r.TipoComprobante = 100; }, true },
        { "company", [](TRCompDetalle &r) { r.IdEmpresa = 20; }, true },
        { "company below zero", [](TRCompDetalle &r) { r.IdEmpresa = -20; }, true },
        { "blank description",
            [](TRCompDetalle &r) { r.DescripcionArticulo = QStringLiteral(" "); }, true },
        { "article alone", [](TRCompDetalle &r) { r.IdArticulo = 7; }, false },
    };
    for (const Caso &c : casos) {
        TRCompDetalle r;
        c.fijar(r);
        EXPECT_EQ(EsRegistroDetalleCargado(r), c.cargado) << c.nombre;
    }

    TARCompDetalle lineas;
    EXPECT_FALSE(HayRenglonesCargados(lineas));
    // The earlier lines are empty here, so the search must reach index 127. Clearing this one line
    // is then enough for the array to count as empty again.
    lineas[127].IdEmpresa = 10;
    EXPECT_TRUE(HayRenglonesCargados(lineas));
    LimpiarRegistroDetalle(lineas[127]);
    EXPECT_FALSE(HayRenglonesCargados(lineas));
}

TEST(RegistrosComprobantes, ClearingLeavesEveryFieldEmpty)
{
    TRComprobante c;
    // The fields get values first because a new record would meet the expectations below without
    // any clearing.
    c.IdComprobante = 4;
    c.Total = TImporte::DesdeTexto(QStringLiteral("12.5"));
    c.Divisa = 'D';
    c.EsFE = true;
    c.NombreEmpresa = QStringLiteral("Algo");
    LimpiarComprobante(c);
    EXPECT_EQ(c.IdComprobante, 0);
    EXPECT_TRUE(c.Total.EsCero());
    EXPECT_EQ(c.Divisa, 0);
    EXPECT_FALSE(c.EsFE);
    EXPECT_TRUE(c.NombreEmpresa.isEmpty());

    TARCompIVA iva;
    iva[9].ImporteIVA = 21;
    LimpiarArrayCompIVA(iva);
    EXPECT_TRUE(iva[9].ImporteIVA.EsCero());

    QString campo;
    // The third argument is the longest text the field may hold: 50 characters go in and 40
    // remain.
    AsignarTexto(campo, QString(50, QLatin1Char('x')), 40);
    EXPECT_EQ(campo.size(), 40);
}

TEST(RegistrosComprobantes, LetterOfAVoucherType)
{
    struct Caso
    {
        quint8 tipo;
        char letra;
    };
    const Caso casos[] = {
        { 12, 'A' },
        { 24, 'A' },
        { 13, 'B' },
        { 29, 'B' },
        { 14, 'C' },
        { 30, 'C' },
        { 44, 'E' },
        { 48, 'E' },
        { 90, 'X' },
        { 123, 'M' },
        { 125, 'M' },
        // The default: export purchases, purchase types, fiscal-printer types, debit note M.
        { 47, '-' },
        { 26, '-' },
        { 86, '-' },
        { 89, '-' },
        { 118, '-' },
        { 0, '-' },
    };
    // The second argument is what comes back for a type without a letter, so the '-' rows show the
    // caller's default. The cast makes a failure print the type as a number; a quint8 would print
    // as a character.
    for (const Caso &c : casos)
        EXPECT_EQ(GetLetraTipoComprobanteDef(c.tipo, '-'), c.letra) << int(c.tipo);
}

// The starting state depends on the global type sets, so the sets of a VAT condition have to be
// built before the state is asked for. The same type can therefore start differently: 12 is Impago
// under conditions 1 and 2 but Activo under 7, whose sets leave it out.
TEST(RegistrosComprobantes, InitialStateByTypeAndVATCondition)
{
    struct Caso
    {
        quint8 condicion;
        quint8 tipo;
        quint8 estado;
    };
    const Caso casos[] = {
        { 1, 126, Estados::Pendiente },
        { 1, 25, Estados::NoFacturado },
        { 1, 22, Estados::NoFacturado },
        { 1, 95, Estados::NoFacturado },
        { 1, 18, Estados::Pago },
        { 1, 4, Estados::Pago },
        { 1, 5, Estados::Pago },
        { 1, 12, Estados::Impago },
        { 1, 14, Estados::Impago },
        { 1, 53, Estados::Impago },
        { 1, 127, Estados::Impago },
        { 1, 111, Estados::Impago },
        { 1, 113, Estados::Impago },
        { 1, 31, Estados::Impago },
        { 1, 26, Estados::Impago },
        { 1, 34, Estados::Activo }, // purchase credit notes start active
        { 1, 119, Estados::Activo },
        { 1, 11, Estados::Activo },
        // Letter C is not in the registered taxpayer's sets.
        { 2, 14, Estados::Activo },
        { 2, 30, Estados::Activo },
        { 2, 12, Estados::Impago },
        // The single-tax payer has no delivery notes.
        { 7, 25, Estados::Activo },
        { 7, 14, Estados::Impago },
        { 7, 12, Estados::Activo },
    };
    for (const Caso &c : casos) {
        InicializarTiposComprobantes(c.condicion, false, true);
        EXPECT_EQ(GetEstadoInicialComprobante(c.tipo), c.estado)
            << "condition " << int(c.condicion) << " type " << int(c.tipo);
    }
    // The sets are global and this test has no fixture to clear them. Without this call the
    // members for condition 7 would still be there for tests that run later in the same process.
    LimpiarTiposComprobantes();
}
