// Other taxes of a voucher: the one-statement insert of the entries in use, the load by voucher
// or by certificate, the sums of a period and the last regime; the VAT-rate questions.

#include "numeracion_prueba.h"

#include "platform/db/databaseerror.h"
#include "tests/support/msjguion.h"
#include "vouchers/otrostributos.h"

using pruebas::imp;
using pruebas::kEntidad;
using pruebas::NumeracionTest;

namespace {

// Amounts come in as text and go through imp, so nine-decimal values can be compared with what the
// database returns. Fields not set here keep their defaults, and the tests change them per entry:
// an otherwise untouched entry is stored with a NULL branch, rate 0.00 and state 20.
TROtrosTributos tributo(qint32 idComp, quint8 idTributo, const char *base, const char *importe)
{
    TROtrosTributos o;
    o.IdEntidad = kEntidad;
    o.IdComp = idComp;
    o.IdTributo = idTributo;
    o.IdGrupoAFIP = 1;
    o.Fecha = QDateAFecha(QDate(2026, 3, 10));
    o.BaseImp = imp(base);
    o.Importe = imp(importe);
    return o;
}

} // namespace

TEST_F(NumeracionTest, OtherTaxesInsertOnlyTheEntriesInUse)
{
    const auto filas = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos"))
            .toInt();
    };
    MsjGuion guion;
    TAROtrosTributos otros;
    // With entry 3 filled and entry 0 empty the insert gives up: false, no row, and no message
    // either, as the check on guion further down confirms.
    otros[3] = tributo(10, 2, "100", "3.5");
    EXPECT_FALSE(InsertarOtrosTributos(otros)); // the first entry is not in use
    EXPECT_EQ(filas(), 0);

    // Entries 0, 3 and 254 are now filled, so the insert has to step over the gaps between them
    // instead of stopping at the first empty one.
    otros[0] = tributo(10, 3, "1000.123456789", "30.000000001");
    otros[0].IdProv = 0;
    // A zero date is stored as NULL, not as day zero; the expected row shows it as N.
    otros[0].Fecha = 0;
    otros[0].CodigoRegimen = QStringLiteral("O'Neil"); // quotes repaired as every text
    otros[0].Porc = imp("2.5");
    otros[0].EsDevolucion = true;
    otros[254] = tributo(10, 7, "0", "12.25");
    otros[254].EsCptoNoGravado = true;
    // Sixty characters go in and fifty are stored: the LENGTH column below expects the cut text,
    // and the insert still succeeds.
    otros[254].Concepto = QString(60, QLatin1Char('c'));
    ASSERT_TRUE(InsertarOtrosTributos(otros));
    EXPECT_TRUE(guion.pedidos().empty());
    // CONCAT_WS leaves NULL arguments out, which would shift the fields, so nullable columns are
    // first turned into N or an empty text. Ordering by tax puts entry 3 first, then entry 0, then
    // entry 254.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT_WS('|', Id_Tributo, IFNULL(Id_Sucursal, 'N'), Id_Provincia, "
                  "IFNULL(Fecha, 'N'), IFNULL(CodigoRegimen, 'N'), LENGTH(IFNULL(Concepto, '')), "
                  "EsDevolucion, EsCptoNoGravado, Porc, BaseImp, Importe, Estado) FROM "
                  "ComprobantesFacturasOtrosTributos ORDER BY Id_Tributo")),
        (QStringList { QStringLiteral("2|N|0|2026-03-10|N|0|0|0|0.00|100.000000000|3.500000000|20"),
            QStringLiteral("3|N|0|N|O´Neil|0|1|0|2.50|1000.123456789|30.000000001|20"),
            QStringLiteral("7|N|0|2026-03-10|N|50|0|1|0.00|0.000000000|12.250000000|20") }));
    // 3.5 + 30.000000001 + 12.25: the ninth decimal has to survive both the storing and the sum.
    EXPECT_EQ(GetTotalOtrosTributos(10), imp("45.750000001"));
    EXPECT_EQ(GetTotalOtrosTributos(0), 0);

    // A refused statement: told, false, nothing written.
    TAROtrosTributos malos;
    malos[0] = tributo(11, 2, "1", "1");
    // The column tops out at 999.99, so a rate of 1000 makes the server refuse the statement.
    malos[0].Porc = 1000; // DECIMAL(5,2)
    EXPECT_FALSE(InsertarOtrosTributos(malos));
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("Error al grabar Otros Tributos del Comprobante.") });
    EXPECT_EQ(filas(), 3);

    // Inside a numbered save the failure undoes the voucher, and is told only after the locks.
    guion.limpiar();
    TRComprobante c = nuevo(13, pruebas::kPtoVta);
    // The callback runs once the header has its id, which the tax row needs. The rate is still
    // 1000, so the insert fails, and here the failure must come out as an exception: the header is
    // undone with it and the numerator stays at 1.
    EXPECT_THROW(InsertarComprobanteNumerado(
                     c,
                     [&](const TRComprobante &comp) {
                         malos[0].IdComp = comp.IdComprobante;
                         return InsertarOtrosTributos(malos);
                     },
                     QStringLiteral("ComprobantesFacturasOtrosTributos WRITE")),
        platform::DatabaseError);
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(proximo(pruebas::kPtoVta, 13), 1);
}

TEST_F(NumeracionTest, OtherTaxesLoadByVoucherOrByCertificate)
{
    TAROtrosTributos otros;
    // Voucher 20 gets taxes 4, 2 and 2, voucher 21 gets tax 4; certificate 90 is shared by one
    // entry of each voucher.
    otros[0] = tributo(20, 4, "100", "2");
    otros[0].IdCompCertif = 90;
    otros[0].TipoCompCertif = 91;
    otros[0].CodigoRegimen = QStringLiteral("078");
    otros[1] = tributo(21, 4, "300", "6");
    otros[1].IdCompCertif = 90;
    otros[2] = tributo(20, 2, "100", "3");
    otros[3] = tributo(20, 2, "100", "99");
    ASSERT_TRUE(InsertarOtrosTributos(otros));
    // State 22 marks a row as deleted. The amount 99 singles out the entry, which must then be
    // missing when voucher 20 is loaded.
    exec("UPDATE ComprobantesFacturasOtrosTributos SET Estado = 22 WHERE Importe = 99");

    TAROtrosTributos leidos;
    leidos[200].IdComp = 5; // cleared by the load
    ASSERT_TRUE(CargarOtrosTributos(20, false, leidos));
    EXPECT_EQ(leidos[0].IdComp, 20);
    EXPECT_EQ(leidos[0].IdCompCertif, 90);
    EXPECT_EQ(leidos[0].TipoCompCertif, 91);
    EXPECT_EQ(leidos[0].CodigoRegimen, QStringLiteral("078"));
    EXPECT_EQ(leidos[0].BaseImp, 100);
    EXPECT_EQ(leidos[0].Importe, 2);
    EXPECT_GT(leidos[0].IdOT, 0);
    EXPECT_EQ(FechaAQDate(leidos[0].Fecha), QDate(2026, 3, 10));
    // Amount 2 (tax 4) comes before amount 3 (tax 2): the entries come back here in the order they
    // were stored, not by tax number, and fill the array from 0 without gaps.
    EXPECT_EQ(leidos[1].Importe, 3);
    EXPECT_EQ(leidos[2].IdComp, 0);
    EXPECT_EQ(leidos[200].IdComp, 0);

    ASSERT_TRUE(CargarOtrosTributos(90, true, leidos));
    // Adding ids 20 and 21 gives 41 whichever comes first, so the check does not depend on the
    // order of the rows.
    EXPECT_EQ(leidos[0].IdComp + leidos[1].IdComp, 41); // both vouchers the certificate covers
    EXPECT_EQ(leidos[2].IdComp, 0);
    EXPECT_FALSE(CargarOtrosTributos(0, false, leidos));
    EXPECT_FALSE(CargarOtrosTributos(77, false, leidos));
    // A load that finds nothing still clears the array: the entries of certificate 90 are gone.
    EXPECT_EQ(leidos[0].IdComp, 0);
}

TEST_F(NumeracionTest, OtherTaxSumsOfAPeriodAndTheLastRegime)
{
    // Voucher 1 an invoice B, voucher 2 a credit note B, voucher 3 annulled.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Estado) VALUES "
         "(1, 5, 13, 20), (2, 5, 19, 20), (3, 5, 13, 3)");
    // Stores one row of tax 4 with plain SQL. The defaults give a row in use (state 20) of entity
    // 5; the calls below vary the rest to see which filter drops a row.
    const auto fila = [&](qint32 comp, qint32 empresa, int grupo, const char *fecha,
                          const char *regimen, int certificado, const char *base,
                          const char *importe, int estado = 20, qint64 entidad = 5) {
        // Each arg call fills the lowest placeholders left, so the calls must keep the order of
        // the numbers; Qt reads %10 as ten, not as %1 followed by a zero.
        exec(QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, "
                            "Id_Comprobante, Id_Empresa, Id_Tributo, Id_GrupoAFIP, Fecha, "
                            "CodigoRegimen, TipoCompCertificado, BaseImp, Importe, Estado) VALUES "
                            "(%1, %2, %3, 4, %4, '%5', '%6', %7, %8, %9, %10)")
                 .arg(entidad)
                 .arg(comp)
                 .arg(empresa)
                 .arg(grupo)
                 .arg(QLatin1String(fecha), QLatin1String(regimen))
                 .arg(certificado)
                 .arg(QLatin1String(base), QLatin1String(importe))
                 .arg(estado));
    };
    // For company 77, group 1 and March 2026 the first two rows count, and their dates are the
    // limits themselves, so both ends of the period are included. The other six fall out for a
    // different reason each: company 78, group 2, April, an annulled voucher, a deleted row,
    // entity 6.
    fila(1, 77, 1, "2026-03-01", "078", 91, "100.10", "2.002");
    fila(2, 77, 1, "2026-03-31", "099", 91, "50", "1");
    fila(1, 78, 1, "2026-03-15", "078", 91, "7", "0.14");
    fila(1, 77, 2, "2026-03-15", "078", 91, "1000", "30");
    fila(1, 77, 1, "2026-04-01", "078", 91, "2000", "40");
    fila(3, 77, 1, "2026-03-15", "078", 91, "3000", "60", 3);
    fila(1, 77, 1, "2026-03-15", "078", 91, "4000", "80", 22);
    fila(1, 77, 1, "2026-03-15", "078", 91, "5000", "100", 20, 6);

    const TDateTime desde = QDateAFecha(QDate(2026, 3, 1)), hasta = QDateAFecha(QDate(2026, 3, 31));
    const SetOfTipoComprobante ninguno;
    // 100.10 + 50: the base of the credit note is added, not subtracted. An empty set of types
    // means no filter by type.
    EXPECT_EQ(GetBaseImpOtrosTributos(true, 77, ninguno, false, 4, {}, desde, hasta), imp("150.1"));
    EXPECT_EQ(
        GetBaseImpOtrosTributos(true, 77, SetOfTipoComprobante { 13 }, false, 4, {}, desde, hasta),
        imp("100.1"));
    // Without the company filter, company 78 adds its 7: 150.1 + 7 = 157.1.
    EXPECT_EQ(GetBaseImpOtrosTributos(false, 0, ninguno, false, 4, {}, desde, hasta), imp("157.1"));
    // With this flag on, the sum takes the group 2 row instead of the group 1 rows.
    EXPECT_EQ(GetBaseImpOtrosTributos(true, 77, ninguno, true, 4, {}, desde, hasta), 1000);
    EXPECT_EQ(
        GetBaseImpOtrosTributos(true, 77, ninguno, false, 4, QStringLiteral("099"), desde, hasta),
        50);
    EXPECT_EQ(GetBaseImpOtrosTributos(true, 77, ninguno, false, 2, {}, desde, hasta), 0);
    // 2.002 + 1. There is no group argument here, yet the 30 of the group 2 row stays out.
    EXPECT_EQ(GetImporteOtrosTributos(true, 77, 91, 4, {}, desde, hasta), imp("3.002"));
    EXPECT_EQ(GetImporteOtrosTributos(true, 77, 92, 4, {}, desde, hasta), 0);

    // The latest regime that is neither 099 nor 499.
    EXPECT_EQ(GetUltCodigoRegimen(77, 91), QStringLiteral("078"));
    // 499 has the latest date and must still lose to 116 of 20 April. No period is passed, so rows
    // outside March count too.
    fila(1, 77, 1, "2026-05-01", "499", 91, "1", "1");
    fila(1, 77, 1, "2026-04-20", "116", 91, "1", "1");
    EXPECT_EQ(GetUltCodigoRegimen(77, 91), QStringLiteral("116"));
    // A zero company, a zero certificate type and a company without rows give an empty regime, not
    // an error.
    EXPECT_EQ(GetUltCodigoRegimen(0, 91), QString());
    EXPECT_EQ(GetUltCodigoRegimen(77, 0), QString());
    EXPECT_EQ(GetUltCodigoRegimen(79, 91), QString());
}

TEST_F(NumeracionTest, VatRateRowsOfAVoucher)
{
    exec("INSERT INTO ComprobantesTasasIVA (Id_Comprobante, Id_TasaIVA, Estado) VALUES "
         "(1, 5, 20), (1, 4, 3), (1, 6, 22), (2, 5, 20)");
    EXPECT_TRUE(TieneTasaIVA(1, 5));
    EXPECT_TRUE(TieneTasaIVA(1, 4)); // annulled rows count, only deleted ones do not
    EXPECT_FALSE(TieneTasaIVA(1, 6));
    EXPECT_FALSE(TieneTasaIVA(3, 5));
    // Rates 5 and 4 count, rate 6 is deleted, and the row of voucher 2 stays out.
    EXPECT_EQ(ContarTasasIVA(1), 2);
    EXPECT_EQ(ContarTasasIVA(3), 0);
}
