// The draft of an open invoicing screen turned into the voucher records, on the private server:
// header amounts, signs, dates, state and stock flag, the line records (every one of them), and
// the number written back into the draft.

#include "invoicing/calculoborrador.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/registrocomprobantetmp.h"
#include "invoicing/stockfacturador.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "vouchers/dtmodcomprobantesdetalle.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;

// The time matters as much as the day: the record's date is compared with this whole value, so a
// conversion that dropped 15:45 would fail.
const QDateTime kFechaYHora(QDate(2026, 3, 10), QTime(15, 45));

// The tests follow the order of a save: open the draft, add lines, calculate, build the header
// record, then build the line records from it. Skipping the calculation would leave the records
// with amounts that don't match the lines.
class RegistroComprobanteTmpTest : public FacturacionArticulosTest
{
protected:
    // The base seed runs first and article 1 is added on top of it. Its Id_ArtBase of 9 is what
    // the line records must bring back, while a line without an article must bring 0.
    void sembrar() override
    {
        FacturacionArticulosTest::sembrar();
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, Id_ArtBase, "
             "Estado) VALUES (1, 5, 'A1', 'Tornillo', 9, 20)");
    }
    // A draft of that mode and type for a registered responsible, in pesos, dated: the voucher's
    // date and time, a later VAT-book date and a due date.
    void borrador(F modo, int tipo)
    {
        // The draft has to be open before its header can be edited. The three dates set below
        // differ from one another, so a record that took the wrong one is noticed.
        abrir(modo);
        cabecera([tipo](platform::Query &q) {
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
            q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(2);
            q.fieldByName(QStringLiteral("EmpresaNombre"))
                .setAsString(QStringLiteral("Núñez e Hijos"));
            q.fieldByName(QStringLiteral("DivisaComprobante")).setAsString(QStringLiteral("P"));
            fijar(q, "CotizacionDivisaComprobante", "1");
            q.fieldByName(QStringLiteral("Fecha_y_Hora")).setAsDateTime(kFechaYHora);
            q.fieldByName(QStringLiteral("FechaLibroIVA")).setAsDate(QDate(2026, 4, 1));
            q.fieldByName(QStringLiteral("VENCE")).setAsDate(QDate(2026, 4, 9));
        });
    }
    // Sets just what an entered line would hold. Tax and totals come later from calcular(): a
    // price of 100 ends as 121 in the header.
    void articulo(const char *precio, const char *cantidad = "1")
    {
        renglon([&](platform::Query &d) {
            d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(1);
            d.fieldByName(QStringLiteral("CodigoArticulo")).setAsString(QStringLiteral("A1"));
            fijar(d, "ImportePantallaunitarioSD", precio);
            fijar(d, "Cantidad", cantidad);
        });
    }
    // The lines go first because the header totals are taken from their recalculated amounts.
    void calcular()
    {
        RecalcularItems(FrmFacturador->Edicion(), false);
        CalcularTotalesComprobante(FrmFacturador->Edicion());
    }
};

TEST_F(RegistroComprobanteTmpTest, NotaDeCreditoConImportesNegativosEnCabeceraYRenglones)
{
    borrador(F::TFNCreArticulos, 18);
    articulo("100");
    calcular();
    // The draft itself keeps positive amounts even for a credit note. The sign changes while the
    // records are built, so the draft must not be negated beforehand.
    ASSERT_EQ(columnaCabecera("TotalFinal"), imp("121"));

    TRComprobante c;
    // The third argument is left out, so no number is taken and NroComprobante comes back empty.
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    EXPECT_EQ(c.TipoComprobante, 18);
    EXPECT_EQ(c.Total, imp("-121"));
    EXPECT_EQ(c.Saldo, imp("-121"));
    EXPECT_EQ(c.NetoGravado, imp("-100"));
    EXPECT_EQ(c.SubTotal, imp("-100"));
    EXPECT_EQ(c.IVA, imp("-21"));
    EXPECT_EQ(c.NetoNoGravado, TImporte()) << "0 stays 0";
    EXPECT_TRUE(c.NroComprobante.isEmpty()) << "the save takes the number";
    EXPECT_EQ(c.NombreEmpresa, QStringLiteral("Núñez e Hijos"));
    // The voucher's date is the draft's date and time, not its VAT-book date nor today.
    EXPECT_EQ(c.Fecha, QDateTimeAFecha(kFechaYHora));
    EXPECT_EQ(c.FechaPago, c.Fecha);
    EXPECT_EQ(c.FechaLibroIVA, QDateAFecha(QDate(2026, 4, 1)));
    EXPECT_EQ(c.Vence, QDateAFecha(QDate(2026, 4, 9)));

    // The header record is passed in because the lines copy data from it, such as the date and the
    // type. It must be complete before this call.
    const QVector<TRCompDetalle> rs = ArmarRenglonesDesdeTmp(FrmFacturador->Edicion(), c);
    ASSERT_EQ(rs.size(), 1);
    // Quantity, pieces and price all turn negative. Code that multiplies quantity by price on
    // these records gets a positive result and has to allow for that.
    EXPECT_EQ(rs[0].Cantidad, imp("-1"));
    EXPECT_EQ(rs[0].Piezas, imp("-1"));
    EXPECT_EQ(rs[0].PrecioBruto, imp("-121"));
    EXPECT_EQ(rs[0].Fecha, c.Fecha);
    EXPECT_EQ(rs[0].TipoComprobante, 18);
}

// The sign is forced, not flipped: -5 stays -5 for a credit note. Applying the function to an
// amount that is already negative therefore can't bring it back to positive.
TEST_F(RegistroComprobanteTmpTest, SignoDeNotaDeCreditoPorTipo)
{
    struct Caso
    {
        // A quint8 is a character type to a stream, so the failure text below casts it to int to
        // show 18 and not a control character.
        quint8 tipo;
        const char *importe;
        const char *esperado;
    };
    const Caso casos[] = {
        { 18, "121", "-121" }, // a sales credit note
        { 35, "10.5", "-10.5" }, // a purchase credit note
        { 18, "-5", "-5" }, // already negative: stays
        { 18, "0", "0" },
        { 12, "7", "7" }, // an invoice keeps its sign either way
        { 12, "-7", "-7" },
    };
    for (const Caso &k : casos) {
        // Type is the one field filled in, as the choice of sign depends on the voucher's type.
        TRComprobante c;
        c.TipoComprobante = k.tipo;
        EXPECT_EQ(SignoNotaCredito(imp(k.importe), c), imp(k.esperado))
            << int(k.tipo) << " " << k.importe;
    }
}

TEST_F(RegistroComprobanteTmpTest, EstadoPagoEnCeroYStockSoloConArticulos)
{
    borrador(F::TFFactArticulos, 12);
    // The header asks for stock on purpose, to show that this flag alone is not enough: a line
    // with an article is needed too.
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("AfectoStock")).setAsBoolean(true);
    });
    // A line with a description but no Id_Articulo and no price, so the total is 0 and the draft
    // holds no article.
    renglon([](platform::Query &d) {
        d.fieldByName(QStringLiteral("Descripcion")).setAsString(QStringLiteral("Nota"));
    });
    calcular();

    TRComprobante c;
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    EXPECT_FALSE(TmpTieneArticulos(FrmFacturador->Edicion()));
    EXPECT_FALSE(c.AfectoStock) << "only texts: no stock, whatever the header says";
    EXPECT_EQ(c.Total, TImporte());
    EXPECT_EQ(c.Estado, Estados::Pago) << "a sale of 0 is stored paid";
    // A one-off customer: the screen's company takes the draft's data for the rest of the save.
    EXPECT_EQ(FrmFacturador->Edicion().Emp.Nombre, QStringLiteral("Núñez e Hijos"));
    EXPECT_EQ(FrmFacturador->Edicion().Emp.CodCondIVA, 2);

    // A second line, now with an article, turns both results round on the same draft: 10 plus 21%
    // is 12.1, so the sale is no longer 0 and is stored unpaid. The record c is reused, which also
    // shows that the build overwrites the state, total and stock flag left by the first call.
    articulo("10");
    calcular();
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    EXPECT_TRUE(TmpTieneArticulos(FrmFacturador->Edicion()));
    EXPECT_TRUE(c.AfectoStock);
    EXPECT_EQ(c.Estado, Estados::Impago);
    EXPECT_EQ(c.Total, imp("12.1"));
}

// Inside the save the draft's header is read once with what the save asks of other tables: the
// company's account and currency with that currency's value, the point of sale's series, the
// country's and the type's names, the other taxes summed by tax (only the draft's own rows) and
// whether a line carries an article. A draft on the server and one filled in memory give the
// same, and the same as the save outside that read.
TEST_F(RegistroComprobanteTmpTest, LecturaUnicaTraeLoQueLaGrabacionPreguntaDeOtrasTablas)
{
    // The company's account flag is 0 and its currency is D while the draft is in pesos, so the
    // values read for the account can be told from those of the voucher.
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "CodCondIVA, TipoDocumento, CUIT, Id_Pais, CodigoProvincia, CuentaCC, Divisa, Estado) "
         "VALUES (7, 5, 1, 'E7', 'Exportadora', 'C', 1, 80, '30333333334', 200, 1, 0, 'D', 20)");
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
         "Id_PtoVtaClase, MismoNroFactNDebNCre) VALUES (3, 5, '0003', 'Serie unica', 1, TRUE)");
    // A value with decimals shows that the read keeps the fraction.
    exec("UPDATE Divisas SET Valor = 350.25 WHERE Codigo = 'D'");
    // Picks a country other than the company's 200. The draft is given this one, so the expected
    // name tells whether the draft's country was used or the company's.
    const qint64 pais = entero(QStringLiteral(
        "SELECT MIN(Codigo) FROM kztables.Afip_Paises WHERE Codigo <> 200 AND Pais <> ''"));
    // The expected name is cut to 20 characters, the most the record's name is expected to carry;
    // a longer country name would otherwise never match.
    const QString nombrePais
        = valor(QStringLiteral("SELECT Pais FROM kztables.Afip_Paises WHERE Codigo = %1").arg(pais))
              .toString()
              .left(20);
    const QString abreviado
        = valor(QStringLiteral("SELECT NombreAbreviado FROM TiposComprobantes WHERE Tipo = 12"))
              .toString();
    // With no country found both names could be empty and the comparison further down would prove
    // nothing.
    ASSERT_FALSE(nombrePais.isEmpty());

    // Four runs: the draft on the server or in memory, each with and without an article on its
    // line.
    for (const bool enMemoria : { false, true }) {
        for (const bool conArticulo : { true, false }) {
            SCOPED_TRACE(std::string(enMemoria ? "en memoria" : "en el servidor")
                + (conArticulo ? ", con artículo" : ", sin artículo"));
            // Each run has its own screen. The mode and DiferirBorrador are set before
            // InicFacturador, since they decide how the draft is started.
            TFrmFacturador frm;
            frm.Edicion().TipoFacturador = F::TFFactArticulos;
            frm.Edicion().DiferirBorrador = enMemoria;
            frm.InicFacturador();
            // The global points at a local object, so it has to be cleared before frm goes out of
            // scope at the end of the run.
            FrmFacturador = &frm;
            TEdicionComprobante &ed = frm.Edicion();
            cabecera([&](platform::Query &q) {
                q.fieldByName(QStringLiteral("Tipo")).setAsInteger(12);
                q.fieldByName(QStringLiteral("Id_Empresa")).setAsInteger(7);
                q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(3);
                q.fieldByName(QStringLiteral("Id_Pais")).setAsInteger(pais);
                q.fieldByName(QStringLiteral("DivisaComprobante")).setAsString(QStringLiteral("P"));
                q.fieldByName(QStringLiteral("AfectoStock")).setAsBoolean(true);
                q.fieldByName(QStringLiteral("Fecha_y_Hora")).setAsDateTime(kFechaYHora);
            });
            renglon([&](platform::Query &d) {
                // The line is added in both cases and just the article id is missing in one. The
                // header says AfectoStock in both, so the stock flag of the record can differ only
                // because of the article.
                if (conArticulo)
                    d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(1);
            });
            // Perceptions of two taxes, one in two rows, and another draft's.
            exec(QStringLiteral("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, "
                                "Importe) VALUES (%1, 2, 1.5), (%1, 2, 2.25), (%1, 4, 0.125), "
                                "(%2, 2, 100)")
                     .arg(ed.IdCompTmp())
                     .arg(ed.IdCompTmp() + 1000));

            // The reference record, built before the single read begins. It is filled and compared
            // in the server runs alone; in the memory runs it stays empty.
            TRComprobante fuera;
            if (!enMemoria) {
                ASSERT_TRUE(ArmarComprobanteDesdeTmp(ed, fuera));
            }
            {
                // The shared header is asked for while this object is alive. The inner block ends
                // its life before the tables are cleaned for the next run.
                detail::TLecturaUnicaBorrador lectura;
                TRComprobante c;
                ASSERT_TRUE(ArmarComprobanteDesdeTmp(ed, c));
                // The pointer is asserted before use because every check below reads through it.
                const platform::Query *h = detail::TLecturaUnicaBorrador::Cabecera(ed.IdCompTmp());
                ASSERT_NE(h, nullptr);
                EXPECT_EQ(detail::TLecturaUnicaBorrador::DeMemoria(ed.IdCompTmp()), enMemoria);
                const auto texto = [&](const char *campo) {
                    return h->fieldByName(QString::fromLatin1(campo)).asString();
                };
                EXPECT_FALSE(h->fieldByName(QStringLiteral("CuentaCCLeida")).asBoolean());
                EXPECT_EQ(texto("DivisaCtaCteLeida"), QStringLiteral("D"));
                EXPECT_EQ(ImporteCampo(h->fieldByName(QStringLiteral("ValorDivisaCtaCteLeido"))),
                    imp("350.25"));
                EXPECT_EQ(
                    ImporteCampo(h->fieldByName(QStringLiteral("CotizacionLocalLeida"))), imp("1"));
                EXPECT_TRUE(
                    h->fieldByName(QStringLiteral("MismoNroFactNDebNCreLeido")).asBoolean());
                EXPECT_EQ(texto("AbreviadoCtaCteLeido"), abreviado);
                // Three rows belong to this draft although they cover just two taxes; the fourth
                // row inserted is another draft's.
                EXPECT_EQ(texto("OtrosTributosLeidos"), QStringLiteral("3"));
                EXPECT_EQ(c.PaisEmpresa, nombrePais);
                // Tax 2 adds its two rows, 1.5 + 2.25 = 3.75, and leaves out the other draft's
                // 100. Tax 4 keeps its three decimals, and the taxes without rows below come out
                // as 0.
                EXPECT_EQ(c.ImpRetPercIngBrutos, imp("3.75"));
                EXPECT_EQ(c.ImpRetPercGanancias, imp("0.125"));
                EXPECT_EQ(c.ImpRetPercIVA, TImporte());
                EXPECT_EQ(c.ImpRetPercImpInternos, TImporte());
                EXPECT_EQ(c.AfectoStock, conArticulo);
                if (!enMemoria) {
                    EXPECT_EQ(c.PaisEmpresa, fuera.PaisEmpresa);
                    EXPECT_EQ(c.ImpRetPercIngBrutos, fuera.ImpRetPercIngBrutos);
                    EXPECT_EQ(c.ImpRetPercGanancias, fuera.ImpRetPercGanancias);
                    EXPECT_EQ(c.AfectoStock, fuera.AfectoStock);
                }
            }
            // Removes the other draft's row as well, so nothing inserted here is left for the next
            // run to add up.
            exec("DELETE FROM TMP_CompOtrosTributos");
            FrmFacturador = nullptr;
        }
    }
}

TEST_F(RegistroComprobanteTmpTest, RenglonConDescuentosEnCadenaComisionYCostoEnOtraDivisa)
{
    // Discounts in a chain apply one after the other. With 10+5, 100 falls to 90 and then to 85.5,
    // so the total discount is 14.5 and not 15.
    borrador(F::TFFactArticulos, 12);
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("PorcDescuento")).setAsString(QStringLiteral("10+5"));
        q.fieldByName(QStringLiteral("Id_Vendedor")).setAsInteger(60);
        q.fieldByName(QStringLiteral("CodigoVendedor")).setAsString(QStringLiteral("V60"));
    });
    articulo("100");
    // This line has a price but no article, which is why its record is expected with IdArtBase 0.
    renglon([](platform::Query &d) { fijar(d, "ImportePantallaunitarioSD", "5"); });
    // The calculation runs before the direct updates below, so it can't replace the commission and
    // costs they write.
    calcular();
    // The commission and the costs as the article entry leaves them.
    exec("UPDATE TMP_ComprobanteDetalle SET ImporteComisionVendedor = 100, PorcDescuento = 20, "
         "DivisaArticulo = 'D', CostoNeto = 2 WHERE Id_TmpComp = "
        + idTmp() + " AND NroRenglon = 1");
    exec("UPDATE TMP_ComprobanteDetalle SET DivisaArticulo = 'P', CostoNeto = 3 "
         "WHERE Id_TmpComp = "
        + idTmp() + " AND NroRenglon = 2");
    // Replaces the currency lookup with fixed values, 1000 for D and 1 for the rest, so the cost
    // doesn't depend on the seeded currencies: 2 x 1000 = 2000. It must be in place before the
    // records are built.
    platform::ScopedHook valorDivisa(ServiciosFacturador().GetValorDivisa,
        [](QChar d) { return d == QLatin1Char('D') ? imp("1000") : imp("1"); });

    TRComprobante c;
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    EXPECT_EQ(c.Descuentos, QStringLiteral("10+5"));
    const QVector<TRCompDetalle> rs = ArmarRenglonesDesdeTmp(FrmFacturador->Edicion(), c);
    ASSERT_EQ(rs.size(), 2);
    EXPECT_EQ(rs[0].DescuentoTotal, imp("14.5"));
    EXPECT_EQ(rs[1].DescuentoTotal, imp("14.5"));
    EXPECT_EQ(rs[0].ComisionVendedor, imp("68.4")); // 100 less 20%, then less 10% and 5%
    EXPECT_EQ(rs[0].PrecioCosto, imp("2000")) << "a dollar cost at the dollar's value";
    EXPECT_EQ(rs[1].PrecioCosto, imp("3")) << "same currency: as it is";
    EXPECT_EQ(rs[0].IdArtBase, 9);
    EXPECT_EQ(rs[1].IdArtBase, 0);
    // The cost was converted, yet the record keeps both codes: the voucher's P and the article's
    // own D.
    EXPECT_EQ(rs[0].Divisa, 'P');
    EXPECT_EQ(rs[0].DivisaArticulo, 'D');
    // The line records take the seller from the draft's header, where it was set; the lines were
    // given none.
    EXPECT_EQ(rs[0].IdVendedor, 60);
    EXPECT_EQ(rs[0].CodigoVendedor, QStringLiteral("V60"));
    EXPECT_EQ(rs[0].DescripcionArticulo, QStringLiteral("Artículo 1"));
    EXPECT_EQ(rs[1].NroDeRenglon, 2);
    EXPECT_EQ(rs[0].PrecioBruto, c.Total);
}

TEST_F(RegistroComprobanteTmpTest, TodosLosRenglonesPasanDe128SeGuardanYVuelvenAlBorrador)
{
    borrador(F::TFFactArticulos, 12);
    // The 300 lines come from one statement over MariaDB's sequence table. The number and the
    // description both derive from seq, so a lost or misplaced line shows up as a mismatch, for
    // example at L300.
    exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Descripcion, Cantidad, "
         "Piezas, Id_TasaIva, PorcGravadoIVA, ImportePantallaunitarioSD) "
         "SELECT "
        + idTmp() + ", seq, CONCAT('L', seq), 1, 1, 5, 100, 10 FROM seq_1_to_300");
    // The lines were inserted behind the open dataset. Without this refresh the recalculation
    // would work on the rows it had read before.
    FrmFacturador->Edicion().MyQCompDetTMP()->refresh();
    calcular();

    TRComprobante c;
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    // The id is set by hand, and before the lines are built, because each line record copies it
    // from the header record.
    c.IdComprobante = 900;
    QVector<TRCompDetalle> rs = ArmarRenglonesDesdeTmp(FrmFacturador->Edicion(), c);
    ASSERT_EQ(rs.size(), 300);
    EXPECT_EQ(rs.first().NroDeRenglon, 1);
    EXPECT_EQ(rs.last().NroDeRenglon, 300);
    EXPECT_EQ(rs.last().DescripcionArticulo, QStringLiteral("L300"));
    EXPECT_EQ(rs.last().IdComprobante, 900);

    // The insert has to leave the new sale ids in rs, as the next call gets nothing else from
    // which to write them back into the draft.
    ASSERT_TRUE(InsertarRenglon(rs));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = 900"), 300);
    ActualizarIdsRenglonesTmp(FrmFacturador->Edicion(), rs);
    // The join asks for the id and the line number to match together. If two lines swapped their
    // ids, the count would drop below 300 even though all of them had one.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle D JOIN Ventas V "
                     "ON V.Id_Venta = D.Id_CompDetalle AND V.NroDeRenglon = D.NroRenglon "
                     "WHERE D.Id_TmpComp = "
                  + idTmp()),
        300);
}

TEST_F(RegistroComprobanteTmpTest, NumeroFechasYResponsableVuelvenAlBorrador)
{
    borrador(F::TFFactArticulos, 12);
    TRComprobante c;
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    // The record is filled in as a finished save would leave it. The new dates differ from the
    // draft's March and April ones, so a field that was not written back is seen at once.
    c.NroPtoVta = QStringLiteral("0003");
    c.NroComprobante = QStringLiteral("00000042");
    c.Fecha = QDateTimeAFecha(QDateTime(QDate(2026, 5, 2), QTime(10, 0)));
    c.Vence = QDateAFecha(QDate(2026, 6, 1));
    ActualizarNumeroTmp(FrmFacturador->Edicion(), c);
    // CONCAT_WS skips NULL values, so a missing field would shorten the text and fail the
    // comparison.
    EXPECT_EQ(textoCabecera("CONCAT_WS('|', NroPtoVta, Numero, Fecha_y_Hora, VENCE, Responsable)"),
        QStringLiteral("0003|00000042|2026-05-02 10:00:00|2026-06-01|cajero"))
        << "a record without responsible keeps the draft's";

    // A responsible in the record does replace the draft's; an empty one, as above, leaves cajero
    // in place.
    c.Responsable = QStringLiteral("supervisor");
    ActualizarNumeroTmp(FrmFacturador->Edicion(), c);
    EXPECT_EQ(textoCabecera("Responsable"), QStringLiteral("supervisor"));
}

TEST_F(RegistroComprobanteTmpTest, ConNumeracionTomaElProximoNumeroYElLatidoSigue)
{
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
         "Id_PtoVtaClase, TipoPapel, Estado) VALUES (3, 5, '0003', 'Manual', 1, 7, 20)");
    // ProximoNro is the number to hand out next, not the last one used: the voucher gets 57 and
    // the row moves on to 58.
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (3, 12, 57)");
    borrador(F::TFFactArticulos, 12);
    cabecera([](platform::Query &q) {
        q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(3);
        q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(QStringLiteral("0003"));
    });
    // Checked before the numbering too; otherwise the same check afterwards could not tell a
    // heartbeat that survived from one that never started.
    ASSERT_TRUE(FrmFacturador->Edicion().Latido()->Activo());

    TRComprobante c;
    // The last argument asks for the number to be taken. This changes the numerator row, so a
    // second call with true would use up another number.
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c, true));
    // Compared as a number, so the test doesn't depend on how many leading zeros the text has.
    EXPECT_EQ(c.NroComprobante.toInt(), 57);
    EXPECT_EQ(
        entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND Tipo = 12"),
        58);
    EXPECT_TRUE(FrmFacturador->Edicion().Latido()->Activo());

    // Without numbering the numerator is left alone.
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    // c still held 57 from the first call, so the build clears the old number rather than leaving
    // it, while the point of sale stays filled.
    EXPECT_TRUE(c.NroComprobante.isEmpty());
    EXPECT_EQ(c.IdPtoVta, 3);
    EXPECT_EQ(
        entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 3 AND Tipo = 12"),
        58);
}

TEST_F(RegistroComprobanteTmpTest, SinPantallaNoArmaNada)
{
    // An edit that holds no draft.
    TEdicionComprobante sinBorrador;
    // With no draft behind the edit the functions answer with false, an empty list or 0, so a
    // caller must check the result before using the record.
    TRComprobante c;
    EXPECT_FALSE(ArmarComprobanteDesdeTmp(sinBorrador, c));
    EXPECT_TRUE(ArmarRenglonesDesdeTmp(sinBorrador, c).isEmpty());
    EXPECT_FALSE(TmpTieneArticulos(sinBorrador));
    EXPECT_EQ(GetImporteOtroTributoTmp(sinBorrador, 2), TImporte());
}

} // namespace
} // namespace pruebas
