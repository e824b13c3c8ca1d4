// The current-account ledger's writers on a company database: the movement built from a voucher
// (sign, currency, truncation, concept), its balance row, the load and the annulment.

#include "accounts/ctacte.h"
#include "accounts/saldosempresas.h"
#include "foundation/kzstring.h"
#include "foundation/memoconsultas.h"
#include "foundation/transaccion.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"
#include "tests/accounts/ctacte_prueba.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Each case posts one voucher and compares the whole ledger row. The type decides the sign, the
// company decides the currency, and the concept comes from the voucher or, when that is empty,
// from the type's short name and the number.
TEST_F(CtaCteTest, ElMovimientoLlevaElSignoLaDivisaYElConceptoDelComprobante)
{
    // The amounts are texts so that they become exact decimals through imp(), and the expected one
    // is compared as the database prints it, with nine decimals. An empty concepto asks for the
    // default one.
    struct Caso
    {
        const char *que;
        quint8 tipo;
        qint32 empresa;
        const char *total;
        char divisa;
        const char *cotizacion;
        const char *concepto;
        const char *importe;
    };
    // The third decimal of 100.129 is dropped, giving 100.12. The dollar case is 10.5 x 1000 =
    // 10500 pesos.
    const Caso casos[] = {
        { "factura: débito, cortada a 2 decimales", 12, 40, "100.129", 'P', "1", "",
            "100.120000000" },
        { "recibo: crédito", 4, 40, "1500", 'P', "1", "", "-1500.000000000" },
        { "orden de pago: débito", 5, 43, "800", 'P', "1", "", "800.000000000" },
        { "factura de compra: crédito", 26, 43, "1210", 'P', "1", "", "-1210.000000000" },
        { "en dólares a una cuenta en pesos", 12, 40, "10.5", 'D', "1000", "", "10500.000000000" },
        { "con concepto propio", 12, 40, "1", 'P', "1", "Anticipo de obra", "1.000000000" },
    };
    // Every case takes a new id, because the row is later looked up by its voucher id.
    qint32 id = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TRComprobante comp = comprobante(++id, c.tipo, c.empresa, c.total);
        comp.Divisa = c.divisa;
        comp.CotizacionDivisa = imp(c.cotizacion);
        comp.Concepto = QString::fromUtf8(c.concepto);
        MsjGuion guion;
        ASSERT_TRUE(InsertarCtaCte(comp));
        EXPECT_TRUE(guion.pedidos().empty());
        // The default concept pads the number to four and eight digits, while the row's own
        // columns hold 3 and 15.
        const QString concepto = *c.concepto
            ? QString::fromUtf8(c.concepto)
            : GetNombreAbrevComprobante(c.tipo).trimmed() + QStringLiteral(" 0003-00000015");
        // Currency and rate are P and 1 in every case, even for the dollar voucher: the row
        // carries the company's currency, not the voucher's.
        EXPECT_EQ(fila(id,
                      "Importe, Divisa, Cotizacion, Concepto, Estado, Usuario, NroPtoVta, "
                      "NroComprobante, Fecha, NombreEmpresa, ImportePagado"),
            QString::fromLatin1(c.importe) + QStringLiteral("|P|1.000000000|") + concepto
                + QStringLiteral("|20|cajero|3|15|2026-12-14|Ñandú SA|0.000000000"));
    }
    // The balance row follows every movement of the company.
    EXPECT_EQ(GetSaldoEmpresa(40), imp("100.12") - imp("1500") + imp("10500") + imp("1"));
}

// Two vouchers of the same company are posted, so loading or annulling one of them can be seen to
// leave the other alone.
TEST_F(CtaCteTest, CargaYAnulaLosMovimientosDeUnComprobante)
{
    const TRComprobante comp = comprobante(7, 12, 40, "300");
    ASSERT_TRUE(InsertarCtaCte(comp));
    ASSERT_TRUE(InsertarCtaCte(comprobante(8, 12, 40, "50")));

    TRCtaCte cc;
    ASSERT_TRUE(CargarCtaCteXComprobante(7, cc));
    EXPECT_EQ(cc.IdComprobante, 7);
    EXPECT_EQ(cc.IdEmpresa, 40);
    EXPECT_EQ(cc.Importe, imp("300"));
    EXPECT_EQ(cc.Divisa, QChar(u'P'));
    EXPECT_EQ(FechaAQDate(cc.Fecha), QDate(2026, 12, 14));
    // A load that finds nothing returns false and also empties the record, so the data of voucher
    // 7 cannot be taken for that of voucher 9.
    EXPECT_FALSE(CargarCtaCteXComprobante(9, cc));
    EXPECT_EQ(cc.IdComprobante, 0); // cleared before the load
    EXPECT_FALSE(CargarCtaCteXComprobante(0, cc));

    // Annulled rows leave the balance at once; id 0 touches nothing.
    EXPECT_FALSE(AnularCtaCteXComprobante(0, false, 3));
    // With false as second argument the rows stay and take the given state, here 3.
    ASSERT_TRUE(AnularCtaCteXComprobante(7, false, 3));
    EXPECT_EQ(fila(7, "Estado"), QStringLiteral("3"));
    // 300 + 50 was posted, and only the 50 still counts.
    EXPECT_EQ(GetSaldoEmpresa(40), imp("50"));
    // With true the rows are deleted, so the state passed has no row to go to and the look-up
    // below finds nothing.
    ASSERT_TRUE(AnularCtaCteXComprobante(8, true, 0));
    EXPECT_EQ(fila(8, "Estado"), QString());
}

// The same failed insert has two outcomes. Outside a unit it gives false and a message box; inside
// one it throws, so that the unit is undone and no box waits for the user while the transaction is
// open.
TEST_F(CtaCteTest, UnInsertRechazadoSeInformaFueraDeUnaUnidadYDeshaceLaUnidadDentro)
{
    // Without its table every insert fails in the database itself. The renames stay outside the
    // unit because in MySQL such a statement commits the open transaction.
    exec("RENAME TABLE CCEmpre TO CCEmpreFuera");
    {
        MsjGuion guion;
        EXPECT_FALSE(InsertarCtaCte(comprobante(5, 12, 40, "10")));
        EXPECT_EQ(guion.textos(),
            QStringList {
                QStringLiteral("Error al guardar Cta.Cte, Comuniquese con el Dpto. de Soporte.") });
    }
    {
        // Inside a unit no box shows while it is open: the error reaches the caller.
        MsjGuion guion;
        // The unit lives only to the end of this block, so it is already closed when the table
        // gets its name back.
        TTransaccion t;
        ASSERT_TRUE(t.abierta());
        // The database error itself must arrive, not a false result that a caller could overlook
        // and then commit.
        EXPECT_THROW(InsertarCtaCte(comprobante(5, 12, 40, "10")), platform::DatabaseError);
        EXPECT_TRUE(guion.pedidos().empty());
    }
    exec("RENAME TABLE CCEmpreFuera TO CCEmpre");
}

TEST_F(CtaCteTest, ElLadoAcreedorInvierteElSignoYElImporteSeCortaSinRedondear)
{
    // The credit side: receipts, purchases (invoices, debit and credit notes, imports and the
    // fixed purchase types) and the bank, cheque, card, VEP, transfer and credit vouchers.
    QList<quint8> acreedores { 3, 38, 53, 65, 66, 67, 68, 69, 75, 81, 83, 96, 99, 102, 107, 112,
        127 };
    // Adds the types of the four sets without repeating those already listed. The counter is an
    // int because a quint8 could never reach 256 and the loop would not end.
    for (const SetOfTipoComprobante *s :
        { &TiposRecibos, &TiposFacturasCompra, &TiposNotasDebitoCompra, &TiposNotasCreditoCompra })
        for (int t = 1; t < 256; ++t)
            if (s->contiene(quint8(t)) && !acreedores.contains(quint8(t)))
                acreedores << quint8(t);
    // The list starts with 17 types, so passing 20 proves that the sets added some. Empty sets
    // would otherwise let the test pass with hardly any types tried.
    ASSERT_GT(acreedores.size(), 20); // the receipt and purchase sets were filled
    // Neither 4 nor 90 is written in the list above, so both can only have come from the sets.
    ASSERT_TRUE(acreedores.contains(4) && acreedores.contains(90));
    // The debit side: sales, payment orders, bank deposits, sales of cheques.
    const QList<quint8> deudores { 5, 12, 13, 14, 15, 16, 17, 18, 19, 20, 106, 110 };
    // One amount with the result expected on each side of the ledger.
    struct Caso
    {
        const char *total;
        const char *deudor;
        const char *acreedor;
    };
    // The third decimal is cut, never rounded, also below zero; after the sign the amount is cut
    // again.
    const Caso casos[] = {
        { "100.129", "100.120000000", "-100.120000000" },
        { "0.999", "0.990000000", "-0.990000000" },
        { "-50.555", "-50.550000000", "50.550000000" },
        { "-0.009", "0.000000000", "0.000000000" },
    };
    qint32 id = 1000;
    for (const Caso &c : casos) {
        // Every type is tried with every amount, each time under a new voucher id.
        for (quint8 tipo : acreedores + deudores) {
            SCOPED_TRACE(QStringLiteral("tipo %1, total %2").arg(tipo).arg(c.total).toStdString());
            // The public test for the credit side must agree with the sign the writer really uses.
            EXPECT_EQ(EsTipoCreditoCtaCte(tipo), acreedores.contains(tipo));
            const TRComprobante comp = comprobante(++id, tipo, 40, c.total);
            ASSERT_TRUE(InsertarCtaCte(comp));
            // Cutting goes towards zero: -50.555 becomes -50.55 for a debit type and 50.55 for a
            // credit one. An amount of -0.009 becomes a plain zero on both sides, with no minus
            // sign left.
            EXPECT_EQ(fila(id, "Importe"),
                QString::fromLatin1(acreedores.contains(tipo) ? c.acreedor : c.deudor));
        }
    }
}

// The amount is converted as total x voucher rate / company currency's value, and cut only
// afterwards. When the company's currency has no usable value nothing can be posted, and how that
// is told depends on whether a unit is open.
TEST_F(CtaCteTest, OtraDivisaSePasaALaDeLaEmpresaYUnaDivisaSinValorSeRechaza)
{
    struct Caso
    {
        const char *que;
        qint32 empresa;
        quint8 tipo;
        char divisa;
        const char *cotizacion;
        const char *total;
        const char *importe;
        const char *cotizacionFila;
        const char *divisaFila;
    };
    // Cutting comes after the conversion: 10134.0645 gives 10134.06, while cutting 10.129 first
    // would give 10125.06. In the last case the voucher's rate of 950 is ignored, and the row
    // shows 1000, the value of the company's currency.
    const Caso casos[] = {
        // 10.129 x 1000.5 = 10134.0645
        { "dólares a pesos", 40, 12, 'D', "1000.5", "10.129", "10134.060000000", "1.000000000",
            "P" },
        // 1500.99 x 1 / 1000 = 1.50099
        { "pesos a dólares", 44, 12, 'P', "1", "1500.99", "1.500000000", "1000.000000000", "D" },
        { "pesos a dólares, recibo", 44, 4, 'P', "1", "1500.99", "-1.500000000", "1000.000000000",
            "D" },
        // Same letter: no conversion, whatever the rate.
        { "dólares a dólares", 44, 12, 'D', "950", "7.777", "7.770000000", "1000.000000000", "D" },
    };
    qint32 id = 500;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TRComprobante comp = comprobante(++id, c.tipo, c.empresa, c.total);
        comp.Divisa = c.divisa;
        comp.CotizacionDivisa = imp(c.cotizacion);
        ASSERT_TRUE(InsertarCtaCte(comp));
        EXPECT_EQ(fila(id, "Importe, Cotizacion, Divisa"),
            QStringLiteral("%1|%2|%3").arg(c.importe, c.cotizacionFila, c.divisaFila));
    }

    // A company kept in a currency no row carries, or one worth 0: nothing is posted.
    for (qint32 empresa : { 45, 46 }) {
        SCOPED_TRACE(empresa);
        const QString letra = empresa == 45 ? QStringLiteral("X") : QStringLiteral("Z");
        const QString mensaje
            = QStringLiteral("No se puede pasar el comprobante a la cuenta corriente: la divisa "
                             "\"%1\" de la empresa no tiene cotización. Cargue su valor en Datos "
                             "Divisas.")
                  .arg(letra);
        // The same refused voucher is used in the three blocks below, so its id must end up
        // without any row.
        TRComprobante comp = comprobante(++id, 12, empresa, "10");
        {
            MsjGuion guion;
            EXPECT_FALSE(InsertarCtaCte(comp));
            EXPECT_EQ(guion.textos(), QStringList { mensaje });
        }
        {
            // Prepared before the save: told then, and the save's insert refuses.
            MsjGuion guion;
            // Preparing returns the function that does the insert later. The message comes at this
            // point, before anything is saved, and the function still refuses if it is called
            // anyway.
            const auto insertar = PrepararCtaCte(comp);
            EXPECT_EQ(guion.textos(), QStringList { mensaje });
            EXPECT_FALSE(insertar(comp));
        }
        {
            // Inside a unit the refusal reaches the caller and undoes the unit.
            MsjGuion guion;
            TTransaccion t;
            // A valid movement goes in first, so there is something to undo. From here on id
            // belongs to this movement and comp keeps the refused one.
            ASSERT_TRUE(InsertarCtaCte(comprobante(++id, 12, 40, "3")));
            EXPECT_THROW(InsertarCtaCte(comp), EKzError);
            // Once an insert has thrown, the unit cannot be confirmed, even though the exception
            // was caught here.
            EXPECT_FALSE(t.confirmar());
            EXPECT_TRUE(guion.pedidos().empty());
        }
        // Neither the refused movement nor the valid one before it is left.
        EXPECT_EQ(fila(comp.IdComprobante, "Importe"), QString());
        EXPECT_EQ(fila(id, "Importe"), QString());
    }
}

// Prepared inside a batch (its look-ups read once) or alone, the movement is the same: the
// company's currency (a blank or a missing company's in pesos), its value, the type's name in
// the concept, and the same refusal for a currency without a value.
TEST_F(CtaCteTest, PrepararEnUnLoteArmaLoMismoQueSolo)
{
    // Gives company 41 a blank currency, which must be taken as pesos.
    exec("UPDATE Empresas SET Divisa = ' ' WHERE Id_Empresa = 41");
    struct Caso
    {
        qint32 empresa;
        quint8 tipo;
        const char *concepto;
    };
    // Together these cover pesos, dollars, a credit type, a blank currency, a company that does
    // not exist (9999), an own concept and the two currencies without a value.
    const Caso casos[] = { { 40, 12, "" }, { 44, 12, "" }, { 44, 4, "" }, { 41, 12, "" },
        { 9999, 12, "" }, { 40, 12, "Anticipo" }, { 45, 12, "" }, { 46, 12, "" } };
    qint32 id = 700;
    // Prepares and inserts a voucher with a new id, and returns the row or a fixed text when it
    // was refused. The columns leave out the voucher id, so rows of different runs can be
    // compared. The messages come back through the second parameter.
    const auto preparar = [&](const Caso &c, QStringList &mensajes) {
        TRComprobante comp = comprobante(++id, c.tipo, c.empresa, "10.5");
        comp.Divisa = 'D';
        comp.CotizacionDivisa = imp("1000");
        comp.Concepto = QString::fromUtf8(c.concepto);
        MsjGuion guion;
        const bool guardado = PrepararCtaCte(comp)(comp);
        mensajes = guion.textos();
        return guardado ? fila(id, "Importe, Divisa, Cotizacion, Concepto, Id_Empresa")
                        : QStringLiteral("no guardado");
    };
    // Each case runs three times: alone, first in the batch and second in the batch.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.empresa);
        QStringList soloMensajes, loteMensajes;
        const QString solo = preparar(c, soloMensajes);
        QString enLote;
        {
            // What the look-ups read is remembered only while this object lives, so each case
            // starts with an empty batch.
            TMemoConsultas memo;
            QStringList otra;
            preparar(c, otra); // what the batch reads first
            // This second run is the one compared, since its look-ups can be answered from what
            // the first one read.
            enLote = preparar(c, loteMensajes);
        }
        EXPECT_EQ(enLote, solo);
        // The messages must match too: a currency without a value has to be refused in the same
        // words when the answer is a remembered one.
        EXPECT_EQ(loteMensajes, soloMensajes);
    }
    // Ids grow by three per case, so 701 is the lone run for company 40 and 704 the lone run for
    // company 44. These two checks rule out that all runs agree on the same wrong currency.
    EXPECT_EQ(fila(701, "Divisa"), QStringLiteral("P"));
    EXPECT_EQ(fila(704, "Divisa"), QStringLiteral("D"));
}

TEST_F(CtaCteTest, SumasYCuentasPorFechaIncluyenSusBordes)
{
    // Three movements of company 40 count: 100.10, -30.05 and 7. Those in states 3 and 22, and the
    // one of company 43, are large or foreign enough to be noticed if a query let them in.
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Importe, Estado) VALUES "
         "(5, 40, '2026-01-05', 100.10, 20), (5, 40, '2026-02-05', -30.05, 20), "
         "(5, 40, '2026-03-05', 7, 20), (5, 40, '2026-02-05', 1000, 3), "
         "(5, 40, '2026-02-05', 2000, 22), (5, 43, '2026-02-05', 5, 20)");
    const TDateTime ene = CodificarFecha(2026, 1, 5);
    const TDateTime feb = CodificarFecha(2026, 2, 5);
    const TDateTime mar = CodificarFecha(2026, 3, 5);
    // The date itself is included: 100.10 - 30.05 = 70.05.
    EXPECT_EQ(GetSaldoEmpresaHastaFecha(40, feb), imp("70.05"));
    // The date itself is left out, before and after alike, so these two sums and the day's own
    // -30.05 add up to the whole balance.
    EXPECT_EQ(GetSaldoEmpresaAntesDeFecha(40, feb), imp("100.10"));
    EXPECT_EQ(GetSaldoEmpresaDespuesDeFecha(40, feb), imp("7"));
    EXPECT_EQ(GetSaldoEmpresaEntreFechas(40, ene, feb), imp("70.05"));
    // Both ends count: -30.05 + 7 = -23.05.
    EXPECT_EQ(GetSaldoEmpresaEntreFechas(40, feb, mar), imp("-23.05"));
    EXPECT_EQ(GetCantMovCtaCteEntreFechas(40, ene, feb), 2);
    // A range of a single day still finds that day's movement; the two in states 3 and 22 on the
    // same date are not counted.
    EXPECT_EQ(GetCantMovCtaCteEntreFechas(40, feb, feb), 1);
    EXPECT_EQ(GetCantMovCtaCte(40), 3);
    EXPECT_FALSE(EmpresaSinMovCtaCte(40));
    EXPECT_TRUE(EmpresaSinMovCtaCte(41));
    // A company without movements gives zero, not an error.
    EXPECT_EQ(GetSaldoEmpresaHastaFecha(41, feb), TImporte());

    // The latest movement of the company, annulled ones left out.
    exec("UPDATE CCEmpre SET Id_Comprobante = Id_CCEmpre");
    TRCtaCte cc;
    // The movement of March, 7, is the latest one in the table for this company.
    ASSERT_TRUE(CargarUltimaCtaCteEmpresa(40, cc));
    EXPECT_EQ(cc.Importe, imp("7"));
    EXPECT_FALSE(CargarUltimaCtaCteEmpresa(41, cc));
    EXPECT_FALSE(CargarUltimaCtaCteEmpresa(0, cc));
}

// Company 40 has movements in entities 5 and 6. Annulling works on the current entity, 5, and must
// leave the other's rows and balance as they were.
TEST_F(CtaCteTest, AnularPorEmpresaSoloTocaLaEntidadActualYHastaLaFecha)
{
    exec("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Importe, Estado) VALUES "
         "(5, 40, '2026-01-05', 10, 20), (5, 40, '2026-02-05', 20, 20), "
         "(6, 40, '2026-01-05', 40, 20)");
    // Company 0 is refused, which keeps an unset id from reaching any row.
    EXPECT_FALSE(AnularCtaCteEmpresaHastaFecha(0, false, 3, 0));
    // Of the two movements in entity 5 only the one of January 5 falls within the limit of January
    // 31.
    ASSERT_TRUE(AnularCtaCteEmpresaHastaFecha(40, false, 3, CodificarFecha(2026, 1, 31)));
    EXPECT_EQ(columna("SELECT CONCAT(Id_Entidad, ':', Importe, ':', Estado) FROM CCEmpre ORDER BY "
                      "Id_CCEmpre"),
        (QStringList { "5:10.000000000:3", "5:20.000000000:20", "6:40.000000000:20" }));
    EXPECT_EQ(GetSaldoEmpresa(40), imp("20"));
    // A zero date takes every movement of the company in the entity.
    ASSERT_TRUE(AnularCtaCteEmpresaHastaFecha(40, true, 0, 0));
    EXPECT_EQ(columna("SELECT Id_Entidad FROM CCEmpre"), QStringList { "6" });
    EXPECT_EQ(GetSaldoEmpresa(40), TImporte());
    // Balances are kept by company and entity, so the 40 of entity 6 is still there while the
    // current entity shows zero.
    EXPECT_EQ(
        valor("SELECT CONCAT(Saldo) FROM CCEmpreInxSaldos WHERE Id_Emp = 40 AND Id_Entidad = 6")
            .toString(),
        QStringLiteral("40.000000000"));
}

// Ids beyond 32 bits must survive the insert, the load, the update, the searches and the
// annulments. An id cut on the way would come back as another number: 5000000001 would turn into
// 705032705.
TEST_F(CtaCteTest, IdsMasAllaDe32BitsVanYVuelven)
{
    // 3000000000 is above 2147483647, the highest value of a signed 32-bit integer.
    exec("ALTER TABLE CCEmpre AUTO_INCREMENT = 3000000000");
    ASSERT_TRUE(InsertarCtaCte(comprobante(77, 12, 40, "10")));
    TRCtaCte cc;
    ASSERT_TRUE(CargarCtaCteXComprobante(77, cc));
    EXPECT_GE(cc.IdCCEmpre, Q_INT64_C(3000000000));

    // The full update carries every id as it is: voucher, sub-voucher (a cheque) and company.
    cc.IdComprobante = Q_INT64_C(5000000001);
    cc.IdSubComprobante = Q_INT64_C(6000000002);
    cc.IdEmpresa = Q_INT64_C(4000000003);
    cc.Fecha = CodificarFecha(2027, 1, 2);
    // The row is found by IdCCEmpre, so its voucher, sub-voucher and company can all change in one
    // update.
    ASSERT_TRUE(ActualizarCtaCte(cc));
    TRCtaCte leido;
    ASSERT_TRUE(CargarCtaCte(cc.IdCCEmpre, leido));
    EXPECT_EQ(leido.IdComprobante, Q_INT64_C(5000000001));
    EXPECT_EQ(leido.IdSubComprobante, Q_INT64_C(6000000002));
    EXPECT_EQ(leido.IdEmpresa, Q_INT64_C(4000000003));
    EXPECT_EQ(FechaAQDate(leido.Fecha), QDate(2027, 1, 2));
    // The same row must be found through the new sub-voucher id.
    ASSERT_TRUE(CargarCtaCteXSubComprobante(Q_INT64_C(6000000002), leido));
    EXPECT_EQ(leido.IdCCEmpre, cc.IdCCEmpre);
    // The balance moved with the company.
    EXPECT_EQ(
        valor("SELECT CONCAT(Saldo) FROM CCEmpreInxSaldos WHERE Id_Emp = 4000000003").toString(),
        QStringLiteral("10.000000000"));
    // Annuls by sub-voucher, and the next line reads the state through the voucher id, so both ids
    // must point to the same row.
    ASSERT_TRUE(AnularCtaCteXSubComprobante(Q_INT64_C(6000000002), false, 3));
    EXPECT_EQ(fila(Q_INT64_C(5000000001), "Estado"), QStringLiteral("3"));
    ASSERT_TRUE(AnularCtaCteXComprobante(Q_INT64_C(5000000001), true, 0));
    EXPECT_FALSE(CargarCtaCte(cc.IdCCEmpre, leido));

    MsjGuion guion;
    // An empty record has no id, and an update without one is refused with a message.
    EXPECT_FALSE(ActualizarCtaCte(TRCtaCte {}));
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Parametro debe tener cargo el campo Id") });
}

// One row goes through insert, load, full update and the voucher's update, and each step is
// compared column by column, so a field that is swapped, lost or badly cut shows up.
TEST_F(CtaCteTest, CadaColumnaSeGrabaYSeLeeConSuFormaYSuAncho)
{
    // Five characters longer than the 40 and 80 that are kept, so the cut can be seen.
    const QString nombre(45, QLatin1Char('N')), concepto(85, QLatin1Char('c'));
    TRCtaCte cc;
    cc.IdEntidad = kEntidad;
    cc.IdPtoVta = 1;
    cc.IdComprobante = 501;
    cc.TipoComprobante = 12;
    cc.NroPtoVta = QStringLiteral("000312");
    cc.NroComprobante = QStringLiteral("123456789012");
    cc.Fecha = CodificarFecha(2026, 12, 14);
    cc.IdEmpresa = 40;
    cc.CodigoEmpresa = QStringLiteral("  C40  ");
    cc.NombreEmpresa = nombre;
    cc.Cotizacion = imp("1.5");
    cc.Concepto = concepto;
    cc.Importe = imp("10.25");
    cc.ImportePagado = imp("2");
    // Writes the record as it is given, with neither sign nor conversion. Branch, sub-voucher,
    // currency, state and user are left unset to see how they are stored.
    ASSERT_TRUE(InsertarMovimientoCtaCte(cc));
    // Ids of 0, no currency and an empty user are NULL; a state of 0 stays 0; texts are trimmed
    // and cut to their columns.
    const char *columnas = "IFNULL(Id_Sucursal, '-'), Id_PtoVta, IFNULL(Id_SubComprobante, '-'), "
                           "TipoComprobante, NroPtoVta, NroComprobante, Fecha, CodigoEmpresa, "
                           "NombreEmpresa, IFNULL(Divisa, '-'), Cotizacion, Concepto, Importe, "
                           "ImportePagado, Estado, IFNULL(Usuario, '-')";
    // The point of sale 000312 keeps its first four characters, 0003, and the voucher number its
    // first ten. The spaces around C40 are gone.
    EXPECT_EQ(fila(501, columnas),
        QStringLiteral("-|1|-|12|0003|1234567890|2026-12-14|C40|") + nombre.left(40)
            + QStringLiteral("|-|1.500000000|") + concepto.left(80)
            + QStringLiteral("|10.250000000|2.000000000|0|-"));

    // The load gives back what was written; no currency reads as a blank.
    exec("UPDATE CCEmpre SET NroComprobante = '12345678901234' WHERE Id_Comprobante = 501");
    TRCtaCte leido;
    ASSERT_TRUE(CargarCtaCteXComprobante(501, leido));
    EXPECT_GT(leido.IdCCEmpre, 0);
    EXPECT_EQ(leido.IdEntidad, kEntidad);
    // A NULL branch or sub-voucher reads as 0 and a NULL user as an empty text, so callers need no
    // test for NULL.
    EXPECT_EQ(leido.IdSucursal, 0);
    EXPECT_EQ(leido.IdPtoVta, 1);
    EXPECT_EQ(leido.IdSubComprobante, 0);
    EXPECT_EQ(leido.TipoComprobante, 12);
    EXPECT_EQ(leido.NroPtoVta, QStringLiteral("0003"));
    // Ten characters come back although the statement above set fourteen.
    EXPECT_EQ(leido.NroComprobante, QStringLiteral("1234567890"));
    EXPECT_EQ(FechaAQDate(leido.Fecha), QDate(2026, 12, 14));
    EXPECT_EQ(leido.IdEmpresa, 40);
    EXPECT_EQ(leido.CodigoEmpresa, QStringLiteral("C40"));
    EXPECT_EQ(leido.NombreEmpresa, nombre.left(40));
    EXPECT_EQ(leido.Divisa, QChar(u' '));
    EXPECT_EQ(leido.Cotizacion, imp("1.5"));
    EXPECT_EQ(leido.Concepto, concepto.left(80));
    EXPECT_EQ(leido.Importe, imp("10.25"));
    EXPECT_EQ(leido.ImportePagado, imp("2"));
    EXPECT_EQ(leido.Estado, 0);
    EXPECT_EQ(leido.Usuario, QString());

    // The full update writes every column back.
    leido.IdSucursal = 1;
    leido.IdSubComprobante = 9;
    leido.Divisa = QChar(u'D');
    leido.Estado = 20;
    leido.Usuario = QStringLiteral("cajero");
    leido.Concepto = QStringLiteral("Ajuste");
    // The fields that were NULL now have values, so the comparison below also proves that the
    // update fills them in.
    ASSERT_TRUE(ActualizarCtaCte(leido));
    EXPECT_EQ(fila(501, columnas),
        QStringLiteral("1|1|9|12|0003|1234567890|2026-12-14|C40|") + nombre.left(40)
            + QStringLiteral("|D|1.500000000|Ajuste|10.250000000|2.000000000|20|cajero"));

    // The voucher's update starts what was paid again and keeps the sub-voucher and the state.
    TRComprobante comp = comprobante(501, 4, 40, "7");
    comp.Concepto = QStringLiteral("Recibo");
    // The amount becomes 7 without a minus sign although type 4 is a credit, and the currency goes
    // from D back to the company's P.
    ASSERT_TRUE(ActualizarCtaCteXComprobante(comp));
    EXPECT_EQ(fila(501,
                  "Importe, ImportePagado, IFNULL(Id_SubComprobante, '-'), Estado, Divisa, "
                  "Concepto, NroPtoVta, NroComprobante"),
        QStringLiteral("7.000000000|0.000000000|9|20|P|Recibo|3|15"));
}

// Rewriting the movements of a voucher follows other rules than posting them: the amount is
// converted to the company's currency, but it takes no sign and keeps all its decimals.
TEST_F(CtaCteTest, ReescribirLosMovimientosDeUnComprobante)
{
    // Company 44 is kept in dollars at 1000, so 2000 pesos are posted as 2.
    ASSERT_TRUE(InsertarCtaCte(comprobante(90, 12, 44, "2000")));
    EXPECT_EQ(fila(90, "Importe"), QStringLiteral("2.000000000"));
    // At current values, neither cut nor signed; the state stays.
    exec("UPDATE CCEmpre SET Estado = 3 WHERE Id_Comprobante = 90");
    TRComprobante comp = comprobante(90, 4, 44, "1234.5");
    comp.Concepto = QStringLiteral("Intereses");
    // 1234.5 / 1000 = 1.2345. Posting the same receipt would have cut this to 1.23 and made it
    // negative.
    ASSERT_TRUE(ActualizarCtaCteXComprobante(comp));
    EXPECT_EQ(fila(90, "Importe, TipoComprobante, Concepto, Estado"),
        QStringLiteral("1.234500000|4|Intereses|3"));
    MsjGuion guion;
    // Without a voucher id there is no row to look for, so the call is refused with a message.
    comp.IdComprobante = 0;
    EXPECT_FALSE(ActualizarCtaCteXComprobante(comp));
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Parametro debe tener cargo el campo Id") });
}

} // namespace
} // namespace pruebas
