// Look-ups of one value, single-field updates and lists of voucher ids.

#include "comprobantes_prueba.h"

#include "tests/support/msjguion.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/tiposcomprobantes.h"

using pruebas::ComprobantesTest;
using pruebas::imp;

// Reads single values from ComprobantesCalc by voucher id, over rows that combine the flags in
// different ways. Values that are NULL, as well as ids without a row, come back as false, 0 or an
// empty text, so a caller cannot tell a missing row from an empty field. The carrier look-up also
// goes to Empresas, where company 300 holds the name.
TEST_F(ComprobantesTest, ReadsOfTheCalculationCompanion)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre) VALUES "
         "(300, 5, 'T1', 'Transportes Sur')");
    exec(
        "INSERT INTO ComprobantesCalc (Id_Comp, EsConcepto, EsFE, EsFEx, Autorizado, EsFiscal, "
        "CAIE, CAIEVto, Id_EmpLugEntrega, ImporteDescuentoFRM, Expreso, Id_Transporte) VALUES "
        "(1, TRUE, TRUE, FALSE, TRUE, FALSE, '76123', '2026-04-30', 9, 12.345678901, 'Flete', 300),"
        "(2, FALSE, FALSE, TRUE, FALSE, TRUE, NULL, NULL, NULL, NULL, 'Flete propio', NULL),"
        "(3, FALSE, FALSE, FALSE, TRUE, FALSE, NULL, NULL, NULL, NULL, NULL, 0)");
    EXPECT_TRUE(EsComprobanteDeConcepto(1));
    EXPECT_FALSE(EsComprobanteDeConcepto(2));
    // Either EsFE or EsFEx makes a voucher electronic, as rows 1 and 2 show. Row 3 has Autorizado
    // set but neither of those flags, so it does not count as an authorised electronic voucher. Id
    // 4 has no row and 0 is no voucher; both give false throughout.
    const struct
    {
        qint32 id;
        bool electronico, autorizado, fiscal;
    } casos[] = { { 1, true, true, false }, { 2, true, false, true }, { 3, false, false, false },
        { 4, false, false, false }, { 0, false, false, false } };
    for (const auto &c : casos) {
        EXPECT_EQ(EsComprobanteElectronico(c.id), c.electronico) << c.id;
        EXPECT_EQ(EsComprobanteElectronicoAutorizado(c.id), c.autorizado) << c.id;
        EXPECT_EQ(EsComprobanteFiscal(c.id), c.fiscal) << c.id;
    }
    EXPECT_EQ(GetCAIEComprobante(1), QStringLiteral("76123"));
    EXPECT_EQ(FechaAQDate(GetCAIEVtoComprobante(1)), QDate(2026, 4, 30));
    // A NULL date is read as 0, the same value as for an id of 0.
    EXPECT_EQ(GetCAIEVtoComprobante(2), 0.0);
    EXPECT_EQ(GetCAIEVtoComprobante(0), 0.0);
    EXPECT_EQ(GetIdLugarEntregaComprobante(1), 9);
    EXPECT_EQ(GetImporteDescuentoFRM(1), imp("12.345678901"));
    EXPECT_EQ(GetImporteDescuentoFRM(2), 0);

    // The starting values are ones the function should not leave behind, so an output it failed to
    // write would show.
    qint32 idTransporte = -1;
    QString transporte = QStringLiteral("x");
    // With a carrier id the name comes from Empresas, and the Expreso text "Flete" of the same row
    // is passed over.
    GetTransporteComprobante(1, idTransporte, transporte);
    EXPECT_EQ(idTransporte, 300);
    EXPECT_EQ(transporte, QStringLiteral("Transportes Sur"));
    // Without a carrier id the Expreso text is the answer, and the NULL id becomes 0.
    GetTransporteComprobante(2, idTransporte, transporte);
    EXPECT_EQ(idTransporte, 0);
    EXPECT_EQ(transporte, QStringLiteral("Flete propio"));
    // Voucher 9 has no row; both outputs are cleared rather than keeping the values of the call
    // before.
    GetTransporteComprobante(9, idTransporte, transporte);
    EXPECT_EQ(idTransporte, 0);
    EXPECT_TRUE(transporte.isEmpty());
}

TEST_F(ComprobantesTest, ReadsOfVouchersAndPaymentConditions)
{
    // Vouchers 3, 4 and 5 are later than voucher 2, but each misses one condition of the search at
    // the end of this test: a CAIE, a state other than 22, the entity 5.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, AfectoStock, "
         "Id_Emisor, NroPtoVta, CAIE, Fecha, Estado) VALUES "
         "(1, 5, 13, TRUE, 40, '0003', '7000', '2026-03-01', 20),"
         "(2, 5, 13, FALSE, 40, '3', '7001', '2026-03-05', 20),"
         "(3, 5, 13, FALSE, 40, '0003', NULL, '2026-03-09', 20),"
         "(4, 5, 13, FALSE, 40, '0003', '7002', '2026-03-20', 22),"
         "(5, 6, 13, FALSE, 40, '0003', '7003', '2026-03-21', 20)");
    EXPECT_TRUE(GetAfectoStockComprobante(1));
    EXPECT_FALSE(GetAfectoStockComprobante(2));
    EXPECT_FALSE(GetAfectoStockComprobante(99));

    exec("INSERT INTO CCEmpre (Id_Comprobante, Id_Empresa, Estado) VALUES (1, 77, 22)");
    EXPECT_TRUE(TieneCtaCteComprobante(1, 77)); // any state
    EXPECT_FALSE(TieneCtaCteComprobante(1, 78));
    EXPECT_FALSE(TieneCtaCteComprobante(1, 0));

    exec("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, Id_ComprobanteAfectado) VALUES "
         "(2, 1)");
    // The link is read from the paying voucher to the one it affects. Voucher 1 appears only on
    // the affected side, so it gives 0.
    EXPECT_EQ(GetIdComprobanteAfectado(2), 1);
    EXPECT_EQ(GetIdComprobanteAfectado(1), 0);

    // The condition is taken from rows the test does not insert itself. Asking for more than 0
    // days keeps the comparison below from passing on the 0 that an unknown id returns.
    const qint64 idCond = valor(QStringLiteral("SELECT MIN(Id_CondicionPago) FROM CondicionesPago "
                                               "WHERE DiasFVtoComprobante > 0"))
                              .toLongLong();
    // MIN over no rows is NULL, which converts to 0, so this stops the test when there is no such
    // condition.
    ASSERT_GT(idCond, 0);
    EXPECT_EQ(GetDescripcionCondicionPago(quint16(idCond)),
        valor(QStringLiteral("SELECT Descripcion FROM CondicionesPago WHERE Id_CondicionPago = %1")
                  .arg(idCond))
            .toString());
    EXPECT_EQ(GetDiasVtoCondicionPago(quint16(idCond)),
        valor(QStringLiteral("SELECT DiasFVtoComprobante FROM CondicionesPago WHERE "
                             "Id_CondicionPago = %1")
                  .arg(idCond))
            .toInt());
    EXPECT_TRUE(GetDescripcionCondicionPago(0).isEmpty());
    EXPECT_EQ(GetDiasVtoCondicionPago(0), 0);

    // The latest authorised voucher of the issuer at point of sale 3, of this entity, not deleted.
    TRComprobante c;
    ASSERT_TRUE(CargarUltComprobanteConCAIE(40, QStringLiteral("3"), 13, c));
    // Of the vouchers left, 2 is dated 5 March and 1 is dated 1 March, so the later one is loaded.
    EXPECT_EQ(c.IdComprobante, 2);
    EXPECT_FALSE(CargarUltComprobanteConCAIE(40, QString(), 13, c));
    // The record still held voucher 2 from the successful call; a failed search has to empty it.
    EXPECT_EQ(c.IdComprobante, 0);
    EXPECT_FALSE(CargarUltComprobanteConCAIE(41, QStringLiteral("3"), 13, c));
}

TEST_F(ComprobantesTest, SingleFieldUpdates)
{
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, Fecha, Saldo, "
         "SaldoCtaCte, Estado) VALUES (1, 5, 13, '2026-03-01', 5, 7.5, 20)");
    exec("INSERT INTO ComprobantesCalc (Id_Comp, EfectivoRecibido) VALUES (1, 3)");
    exec("INSERT INTO CompDetallesCalc (Id_Comp, Cantidad, Entregado, Pendiente) VALUES "
         "(1, 4, 4, 0), (1, 2.5, 1, 1.5), (2, 9, 9, 0)");
    // Amounts are compared as the text of the stored decimal, which shows each digit and so tells
    // a cut value from a rounded one.
    const auto texto = [&](const char *sql) { return valor(QString::fromLatin1(sql)).toString(); };

    SetFechaComprobante(1, QDateAFecha(QDate(2026, 3, 9)));
    SetFechaLibroIVAComprobante(1, QDateAFecha(QDate(2026, 4, 1)));
    EXPECT_EQ(texto("SELECT CONCAT(Fecha, ' ', FechaLibroIVA) FROM Facturas"),
        QStringLiteral("2026-03-09 2026-04-01"));
    // A date of 0 is stored as NULL and not as a real day.
    SetFechaComprobante(1, 0);
    EXPECT_TRUE(valor(QStringLiteral("SELECT Fecha FROM Facturas")).isNull());

    SetEstadoComprobanteSinLog(1, 8);
    EXPECT_EQ(texto("SELECT Estado FROM Facturas"), QStringLiteral("8"));
    // This has to be checked before SetSaldoComprobante runs, since that call writes a row to
    // UsuariosLog.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog")).toInt(), 0);

    // The balance is cut to two decimals: 10.019 becomes 10.01, where rounding would give 10.02.
    // The change also leaves one log entry with the voucher's id.
    SetSaldoComprobante(1, imp("10.019"));
    EXPECT_EQ(texto("SELECT CAST(Saldo AS CHAR) FROM Facturas"), QStringLiteral("10.010000000"));
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Accion, Tabla, Id_KeyTabla, "
                                     "EstadoTabla) FROM UsuariosLog")),
        QStringList { QStringLiteral("Cambió Saldo Comprobante|COMPROBANTES|1|0") });

    SetSaldoCtaCteComprobante(1, 0); // a balance of 0 changes nothing
    EXPECT_EQ(
        texto("SELECT CAST(SaldoCtaCte AS CHAR) FROM Facturas"), QStringLiteral("7.500000000"));
    // Negative amounts are cut towards zero, so -2.999 becomes -2.99 and not -3.00.
    SetSaldoCtaCteComprobante(1, imp("-2.999"));
    EXPECT_EQ(
        texto("SELECT CAST(SaldoCtaCte AS CHAR) FROM Facturas"), QStringLiteral("-2.990000000"));

    // Cash of 0 leaves the stored 3 as it was; a later amount replaces it, with 100.456 cut to
    // 100.45.
    SetEfectivoRecibido(1, 0);
    EXPECT_EQ(texto("SELECT CAST(EfectivoRecibido AS CHAR) FROM ComprobantesCalc"),
        QStringLiteral("3.000000000"));
    SetEfectivoRecibido(1, imp("100.456"));
    EXPECT_EQ(texto("SELECT CAST(EfectivoRecibido AS CHAR) FROM ComprobantesCalc"),
        QStringLiteral("100.450000000"));

    EXPECT_FALSE(ReiniciarPendientes(0));
    // Each line of the voucher goes back to nothing delivered and its whole quantity pending: the
    // line with 2.5 goes from 1 and 1.5 to 0 and 2.5. The line of voucher 2 keeps its values.
    EXPECT_TRUE(ReiniciarPendientes(1));
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT(Id_Comp, ':', Entregado, '/', Pendiente) "
                                     "FROM CompDetallesCalc ORDER BY Id_CompDetalleCalc")),
        (QStringList { QStringLiteral("1:0.000000000/4.000000000"),
            QStringLiteral("1:0.000000000/2.500000000"),
            QStringLiteral("2:9.000000000/0.000000000") }));
}

TEST_F(ComprobantesTest, IdListsWithTheirCountAndSums)
{
    // The large totals are powers of two times 1000, so a wrongly included voucher can be
    // recognised from the sum. Vouchers 4 to 8 each differ from the first three in state, entity
    // or type.
    exec("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_Empresa, "
         "TipoComprobante, Fecha, Total, Saldo, Estado) VALUES "
         "(1, 5, 1, 77, 25, '2026-03-01', 100.10, 10.005, 8),"
         "(2, 5, 1, 77, 54, '2026-03-15', 200.20, 0.004, 8),"
         "(3, 5, 1, 78, 114, '2026-03-31', 300.30, 0, 8),"
         "(4, 5, 1, 77, 25, '2026-03-10', 1000, 0, 20),"
         "(5, 5, 1, 77, 25, '2026-03-10', 2000, 0, 22),"
         "(6, 5, 1, 77, 25, '2026-03-10', 4000, 0, 3),"
         "(7, 6, 1, 77, 25, '2026-03-10', 8000, 0, 8),"
         "(8, 5, 1, 77, 13, '2026-04-01', 16000, 0, 8)");
    const SetOfTipoComprobante remitos { 25, 54, 114 };
    const SetOfEstadoComprobante noFacturado { 8 };
    const SetOfEstadoComprobante todos;
    // With the first argument false the company is not looked at: 100.10 + 200.20 + 300.30 =
    // 600.60. With true and company 77 the third voucher drops out and 300.30 remains.
    EXPECT_EQ(GetTotalComprobantesFiltro(false, 0, remitos, noFacturado, 0, 0), imp("600.6"));
    EXPECT_EQ(GetTotalComprobantesFiltro(true, 77, remitos, noFacturado, 0, 0), imp("300.3"));
    // An empty state set does not take in each state: voucher 4 adds its 1000, but voucher 5 in
    // state 22 and voucher 6 in state 3 stay out.
    EXPECT_EQ(GetTotalComprobantesFiltro(false, 0, remitos, todos, 0, 0), imp("1600.6"));
    // Both ends of the range count: voucher 4 on 10 March and voucher 2 on 15 March give 1000 +
    // 200.20.
    EXPECT_EQ(GetTotalComprobantesFiltro(false, 0, remitos, todos, QDateAFecha(QDate(2026, 3, 10)),
                  QDateAFecha(QDate(2026, 3, 15))),
        imp("1200.2"));

    QString ids = QStringLiteral("x");
    ASSERT_TRUE(GetIdsComprobantes(77, remitos, noFacturado, 0, 0, ids));
    EXPECT_EQ(ids, QStringLiteral("1,2"));
    // Company 0, an empty type set and a start date of 0 each mean no restriction. Voucher 6 in
    // state 3 is listed here, although GetTotalComprobantesFiltro leaves it out when no state is
    // given.
    ASSERT_TRUE(GetIdsComprobantes(
        0, SetOfTipoComprobante(), todos, 0, QDateAFecha(QDate(2026, 3, 10)), ids));
    EXPECT_EQ(ids, QStringLiteral("1,4,6")); // deleted and other entities left out
    // When nothing matches the result is false and the list from the call before is emptied.
    EXPECT_FALSE(GetIdsComprobantes(99, remitos, todos, 0, 0, ids));
    EXPECT_TRUE(ids.isEmpty());

    EXPECT_EQ(GetSumaTotalComprobantes(QStringLiteral("1,2")), imp("300.3"));
    // The balances add up to 10.005 + 0.004 = 10.009, which rounding would turn into 10.01.
    EXPECT_EQ(GetSumaSaldoComprobantes(QStringLiteral("1,2")), imp("10.00")); // cut, not rounded
    // Vouchers that exist are counted, not the ids in the text, so 99 adds nothing.
    EXPECT_EQ(ContarComprobantes(QStringLiteral("1,2,3,99")), 3);
    // An empty text and a text that is not a list of ids both give 0 instead of an error.
    for (const QString &vacia : { QString(), QStringLiteral("1;DROP TABLE Facturas") }) {
        EXPECT_EQ(GetSumaTotalComprobantes(vacia), 0);
        EXPECT_EQ(GetSumaSaldoComprobantes(vacia), 0);
        EXPECT_EQ(ContarComprobantes(vacia), 0);
    }
}

TEST_F(ComprobantesTest, RecordListsAndTypeSets)
{
    TRComprobante vacio;
    // A point of sale of only zeros still counts as an empty record, whereas a type alone, as in
    // the next record, makes it a loaded one.
    vacio.NroPtoVta = QStringLiteral("0000");
    EXPECT_FALSE(EsRegistroComprobanteCargado(vacio));
    TRComprobante cargado;
    cargado.TipoComprobante = 13;
    EXPECT_TRUE(EsRegistroComprobanteCargado(cargado));

    TARComprobantes lista;
    lista[0].IdComprobante = 1;
    // The record goes into the first slot that is not loaded. Slot 0 is taken because it has an
    // id, so this one lands in slot 1.
    AgregarComprobanteALista(lista, cargado);
    EXPECT_EQ(lista[1].TipoComprobante, 13);
    // Giving each slot a company makes them all count as loaded, which fills the list whatever its
    // length.
    for (TRComprobante &r : lista)
        r.IdEmpresa = 7;
    TRComprobante otro;
    otro.TipoComprobante = 19;
    AgregarComprobanteALista(lista, otro); // full: unchanged
    EXPECT_TRUE(std::none_of(lista.begin(), lista.end(),
        [](const TRComprobante &r) { return r.TipoComprobante == 19; }));

    // A type without a separate base, such as 13, is returned unchanged.
    const std::pair<quint8, quint8> bases[]
        = { { 26, 12 }, { 27, 13 }, { 36, 20 }, { 47, 44 }, { 50, 46 }, { 51, 2 }, { 13, 13 } };
    for (const auto &[tipo, base] : bases)
        EXPECT_EQ(GetTipoComprobanteBase(tipo), base) << int(tipo);
    AjustarTiposMonotributo(2); // nothing for other conditions
    EXPECT_EQ(GetTipoComprobanteBase(26), 12);
    // Condition 7 changes what GetTipoComprobanteBase returns for 26, so the table of bases above
    // has to be checked first. Type 27 keeps its base 13.
    AjustarTiposMonotributo(7);
    EXPECT_EQ(GetTipoComprobanteBase(26), 26); // no longer a purchase type of the entity
    EXPECT_EQ(GetTipoComprobanteBase(27), 13);
    // These sets are read after the adjustment for condition 7. Type 13 is not in TiposFacturas,
    // though 14 is, so membership cannot be guessed from neighbouring numbers.
    EXPECT_TRUE(TiposFacturas.contiene(14));
    EXPECT_FALSE(TiposFacturas.contiene(13));
    EXPECT_TRUE(TiposNotasCredito.contiene(19));
}
