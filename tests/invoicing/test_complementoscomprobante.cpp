// What the save of the invoicing screen writes after the header and lines, on the private server:
// the VAT rows by slot, the other-tax rows, the rejected cheques through a recording cheque store
// and the scanned pictures of a purchase; each inside a unit of work that may roll back.

#include "foundation/dtmod.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/complementoscomprobante.h"
#include "invoicing/registrocomprobantetmp.h"
#include "platform/db/connection.h"
#include "platform/db/unitofwork.h"
#include "session/usuarios.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using F = TFacturador;

// Rows one a line, readable in a failure.
std::string lineas(const QStringList &filas)
{
    // One string for the whole list lets gtest print the lines that differ when a comparison
    // fails.
    return filas.join(u'\n').toStdString();
}

// Fixture for the writers that complete a saved voucher. A test makes a draft with borrador, fills
// the draft's tables or the edition's arrays, calls one writer with the voucher record and reads
// back what was stored. The ids are chosen by the test and no header is stored for them.
class ComplementosComprobanteTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // The pictures of a purchase are stored with the current user's id; this 7 is the second
        // field expected in those rows.
        UsuarioActual.IdUsuario = 7;
    }
    // A draft of that mode and type for a registered responsible, and its voucher record as the
    // save has it once the header is stored with that id.
    TRComprobante borrador(F modo, int tipo, qint32 id)
    {
        abrir(modo);
        // The header is edited before the record is built, because ArmarComprobanteDesdeTmp takes
        // its values from the draft; a later change to the header would not reach c. The date is
        // fixed so that expected rows can spell it out.
        cabecera([tipo](platform::Query &q) {
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
            q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(2);
            q.fieldByName(QStringLiteral("Fecha_y_Hora"))
                .setAsDateTime(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        });
        TRComprobante c;
        EXPECT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
        // Put in after building the record, in place of the id that storing the header would give.
        c.IdComprobante = id;
        return c;
    }
    // The voucher's VAT rows as "slot|rate|base|untaxed|tax", in slot order.
    QStringList tasas(qint32 id)
    {
        return columna(QStringLiteral("SELECT CONCAT_WS('|', Id_TasaIVA, PorcIVA, BaseImp, "
                                      "ImpNoGrabado, ImporteIVA) FROM ComprobantesTasasIva "
                                      "WHERE Id_Comprobante = %1 ORDER BY Id_TasaIVA")
                           .arg(id));
    }
    void escaneo(qint64 idTmp, const QByteArray &jpeg)
    {
        // The picture goes as a bound parameter, so bytes such as a NUL or a quote reach the
        // column unchanged instead of breaking the statement's text.
        auto q = ConsultaDtMod({ QStringLiteral("INSERT INTO CompsImgTmp (IdCompTMP, FileBin)"),
            QStringLiteral("VALUES (:tmp, :bin)") });
        q->paramByName(QStringLiteral("tmp")).setAsInteger(idTmp);
        q->paramByName(QStringLiteral("bin")).setValue(jpeg);
        q->execSql();
    }
    qint64 escaneosPendientes()
    {
        // Counts the scans of every draft in the table, not just those of the open one.
        auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM CompsImgTmp") });
        q->open();
        return q->fieldByName(QStringLiteral("Result")).asInteger();
    }
};

TEST_F(ComplementosComprobanteTest, TasasIVAPorSlotCortadasYConElSignoDeLaNotaDeCredito)
{
    // The amounts are cut to two decimals toward zero, 100.999 to 100.99 and -8.005 to -8.00. On a
    // credit note they are stored negative whatever sign they came with, so the -8.00 of slot 9
    // stays negative instead of turning positive.
    TRComprobante nc = borrador(F::TFNCreArticulos, 18, 401);
    cabecera([](platform::Query &q) {
        fijar(q, "NoGrabadoIVA1", "50.129"); // slot 1 counts by its untaxed amount
        fijar(q, "BaseImpIVA2", "0"); // a tax without base is not a slot in use
        fijar(q, "ImporteIVA2", "3");
        fijar(q, "PorcIVA5", "21");
        fijar(q, "BaseImpIVA5", "100.999");
        fijar(q, "ImporteIVA5", "21.209");
        fijar(q, "PorcIVA9", "2.5");
        fijar(q, "BaseImpIVA9", "-8.005");
        fijar(q, "ImporteIVA9", "-0.2");
    });
    GrabarTasasIVAComprobante(FrmFacturador->Edicion(), nc);
    EXPECT_EQ(lineas(tasas(401)),
        lineas({ "1|0.00|0.000000000|-50.120000000|0.000000000",
            "5|21.00|-100.990000000|0.000000000|-21.200000000",
            "9|2.50|-8.000000000|0.000000000|-0.200000000" }));

    // The same slots on an invoice: positive amounts stay, a negative one stays negative.
    TRComprobante fa = nc;
    // The screen is still in credit note mode with the same slots; changing the type of the
    // voucher record is enough to keep the positive signs. The sign therefore follows the record
    // and not the mode of the edition.
    fa.TipoComprobante = 12;
    fa.IdComprobante = 402;
    GrabarTasasIVAComprobante(FrmFacturador->Edicion(), fa);
    EXPECT_EQ(lineas(tasas(402)),
        lineas({ "1|0.00|0.000000000|50.120000000|0.000000000",
            "5|21.00|100.990000000|0.000000000|21.200000000",
            "9|2.50|-8.000000000|0.000000000|-0.200000000" }));
}

TEST_F(ComplementosComprobanteTest, VentaCalculadaGrabaUnaFilaPorAlicuotaYVaciaNinguna)
{
    TRComprobante vacia = borrador(F::TFFactArticulos, 12, 410);
    // A draft without lines has no slot in use, so no rows are written, not even one of zeros.
    GrabarTasasIVAComprobante(FrmFacturador->Edicion(), vacia);
    EXPECT_TRUE(tasas(410).isEmpty());

    // Two lines with different rates and the same tax: 100 at 21 % and 200 at 10.5 % both give 21.
    // The base and the slot are what tell the two rows apart.
    renglon([](platform::Query &d) { fijar(d, "ImportePantallaunitarioSD", "100"); });
    renglon([](platform::Query &d) {
        fijar(d, "ImportePantallaunitarioSD", "200");
        d.fieldByName(QStringLiteral("Id_TasaIva")).setAsInteger(4);
    });
    // The lines are recalculated first, since the totals by rate are built from them and the
    // writer takes its amounts from those totals.
    RecalcularItems(FrmFacturador->Edicion(), false);
    CalcularTotalesComprobante(FrmFacturador->Edicion());
    // This copy dates from before the lines existed, which shows that the amounts come from the
    // draft; the record gives the id and the type.
    TRComprobante c = vacia;
    c.IdComprobante = 411;
    GrabarTasasIVAComprobante(FrmFacturador->Edicion(), c);
    EXPECT_EQ(lineas(tasas(411)),
        lineas({ "4|10.50|200.000000000|0.000000000|21.000000000",
            "5|21.00|100.000000000|0.000000000|21.000000000" }));

    TRComprobante sinId = c;
    // A record with id 0 has no stored header to hang the rows on, so the writer must leave the
    // table alone.
    sinId.IdComprobante = 0;
    GrabarTasasIVAComprobante(FrmFacturador->Edicion(), sinId);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesTasasIva WHERE Id_Comprobante IS NULL"), 0);
}

TEST_F(ComplementosComprobanteTest, OtrosTributosConImporteSeGuardanAunqueElPrimeroSeaCero)
{
    TRComprobante c = borrador(F::TFNCreCompraArticulos, 35, 420);
    // Three rows for this draft: one of tax 2 with amount 0, one of tax 2 with 7.5 and one of tax
    // 3 with 3. The zero comes first, so a writer that stopped at it would lose the other two.
    exec("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_TipoAnticipoTributo, Id_Tributo, "
         "Id_GrupoAFIP, Id_AgentePercRet, Id_Provincia, Concepto, Porc, BaseImp, Importe) VALUES "
         "("
        + idTmp()
        + ", 1, 2, 0, 3, 1, 'cero', 3, 100, 0), "
          "("
        + idTmp()
        + ", 1, 2, 7, 3, 1, 'Percepción IIBB', 3, 250, 7.5), "
          "("
        + idTmp() + ", 2, 3, 0, 0, 0, 'IVA', 1.5, 200, 3)");
    // The header's totals by tax read the same rows (a credit note: negative).
    ASSERT_TRUE(ArmarComprobanteDesdeTmp(FrmFacturador->Edicion(), c));
    c.IdComprobante = 420;
    // The draft keeps the amounts as entered, 0 + 7.5 = 7.5 for tax 2; the sign of the credit note
    // appears when they pass to the voucher record, as -7.5 and -3.
    EXPECT_EQ(GetImporteOtroTributoTmp(FrmFacturador->Edicion(), 2), imp("7.5"));
    EXPECT_EQ(c.ImpRetPercIngBrutos, imp("-7.5"));
    EXPECT_EQ(c.ImpRetPercIVA, imp("-3"));

    GrabarOtrosTributosComprobante(FrmFacturador->Edicion(), c);
    // Two rows remain, with base and amount negated. A group or agent of 0 is stored as NULL, and
    // IFNULL prints it as a dash because CONCAT_WS would otherwise drop the field and shift the
    // rest.
    EXPECT_EQ(
        lineas(columna(
            "SELECT CONCAT_WS('|', Id_Comprobante, TipoCompCertificado, Id_Tributo, "
            "IFNULL(Id_GrupoAFIP, '-'), IFNULL(Id_AgentePercRet, '-'), Fecha, Concepto, Porc, "
            "BaseImp, "
            "Importe) FROM ComprobantesFacturasOtrosTributos ORDER BY Id_OtroTributo")),
        lineas({ "420|35|2|7|3|2026-03-10|Percepción IIBB|3.00|-250.000000000|-7.500000000",
            "420|35|3|-|-|2026-03-10|IVA|1.50|-200.000000000|-3.000000000" }));
    // The screen's array keeps each row at its position; the row of 0 leaves its entry empty.
    EXPECT_EQ(FrmFacturador->Edicion().OtrosTributos[0].IdComp, 0);
    EXPECT_EQ(FrmFacturador->Edicion().OtrosTributos[1].IdTributo, 2);
    // The array holds the signed amount that was stored, -3, and not the 3 of the draft.
    EXPECT_EQ(FrmFacturador->Edicion().OtrosTributos[2].Importe, imp("-3"));
}

TEST_F(ComplementosComprobanteTest, OtrosTributosSoloDeVentasYComprasConId)
{
    TRComprobante pedido = borrador(F::TFNPedidoArticulos, 6, 430);
    exec("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_Tributo, Importe) VALUES (" + idTmp()
        + ", 2, 5)");
    // The draft has a tax of 5 waiting in both calls. The first voucher has an id but is an order;
    // the second has the type of an invoice but no id. Either condition is enough to write
    // nothing.
    GrabarOtrosTributosComprobante(FrmFacturador->Edicion(), pedido);
    TRComprobante sinId = pedido;
    sinId.TipoComprobante = 12;
    sinId.IdComprobante = 0;
    GrabarOtrosTributosComprobante(FrmFacturador->Edicion(), sinId);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesFacturasOtrosTributos"), 0);
}

// A cheque store that records what it was asked and knows the cheques of `conocidos`.
struct TAlmacenGrabador
{
    QList<TRRechazoCheque> pedidos;
    QList<qint64> conocidos { 11, 12 };
    std::optional<TRChequeRechazado> operator()(const TRRechazoCheque &r)
    {
        // Recorded before the lookup, so a request for an unknown cheque is counted too.
        pedidos << r;
        if (!conocidos.contains(r.IdCheque))
            return std::nullopt;
        // Currency, amount and exchange rate of the cheque, which the writer copies to the payment
        // row; no result tells it that the cheque does not exist.
        return TRChequeRechazado { 'D', imp("150.25"), imp("1000") };
    }
};

TEST_F(ComplementosComprobanteTest, ChequesRechazadosDelClienteVuelvenAlClienteConSuPago)
{
    TRComprobante c = borrador(F::TFNDebChequesRech, 15, 440);
    c.NroPtoVta = QStringLiteral("0003");
    c.NroComprobante = QStringLiteral("000000001234");
    c.IdEmpresa = 40;
    c.CodigoEmpresa = QStringLiteral("C40");
    c.NombreEmpresa = QStringLiteral("Cuarenta SA");
    // The entries are far apart on purpose: a writer that stopped at the first empty one would
    // miss cheque 12.
    FrmFacturador->Edicion().AChequesRech[0] = 11;
    FrmFacturador->Edicion().AChequesRech[5] = 12; // empty entries in between are skipped
    TAlmacenGrabador almacen;
    // The lambda refers to almacen instead of copying it, so the requests end up in the object the
    // test inspects. The hook is declared after the store and is therefore removed before the
    // store is destroyed.
    platform::ScopedHook fake(ServiciosAlmacenCheques().RechazarCheque,
        [&](const TRRechazoCheque &r) { return almacen(r); });

    GrabarChequesRechazados(FrmFacturador->Edicion(), c);
    // An assertion that stops the test, because the lines below index the list.
    ASSERT_EQ(almacen.pedidos.size(), 2);
    const TRRechazoCheque &r = almacen.pedidos[0];
    EXPECT_EQ(r.IdCheque, 11);
    EXPECT_EQ(r.IdComprobante, 440);
    EXPECT_EQ(r.Fecha, c.Fecha);
    EXPECT_FALSE(r.EnCartera);
    EXPECT_TRUE(r.DevueltoAlCliente);
    EXPECT_EQ(r.TipoComprobante, 15);
    EXPECT_EQ(r.NroPtoVta, QStringLiteral("0003"));
    // The voucher's number has 12 digits and the first 10 are kept: 000000001234 becomes
    // 0000000012, losing the final 34.
    EXPECT_EQ(r.NroComprobante, QStringLiteral("0000000012")) << "cut to the cheque's 10";
    EXPECT_EQ(r.IdEmpresa, 40);
    EXPECT_EQ(r.NombreEmpresa, QStringLiteral("Cuarenta SA"));
    EXPECT_EQ(r.Responsable, QStringLiteral("cajero"));
    EXPECT_EQ(almacen.pedidos[1].IdCheque, 12);
    // One payment row for each cheque, with the amount, currency and rate answered by the store
    // and the cheque's id as the payment's voucher. Ordering by that id makes the expected order
    // fixed.
    EXPECT_EQ(
        lineas(columna("SELECT CONCAT_WS('|', Id_Comprobante, Tipo, Fecha, ModoPago, Importe, "
                       "Divisa, Cotizacion, Id_ComprobanteModoPago, TipoCompModoPago, Estado) "
                       "FROM ComprobantesFormaPagoDetalle ORDER BY Id_ComprobanteModoPago")),
        lineas({ "440|15|2026-03-10|2|150.250000000|D|1000.000000000|11|96|20",
            "440|15|2026-03-10|2|150.250000000|D|1000.000000000|12|96|20" }));
}

// The purchase side is the mirror of the previous test: a cheque given to a supplier comes back to
// the portfolio, so EnCartera is set, DevueltoAlCliente is not, and no company name is sent.
TEST_F(ComplementosComprobanteTest, ChequesRechazadosDelProveedorVuelvenACartera)
{
    TRComprobante c = borrador(F::TFNDebCompraChequesRech, 31, 450);
    FrmFacturador->Edicion().AChequesRech[2] = 12;
    TAlmacenGrabador almacen;
    platform::ScopedHook fake(ServiciosAlmacenCheques().RechazarCheque,
        [&](const TRRechazoCheque &r) { return almacen(r); });
    GrabarChequesRechazados(FrmFacturador->Edicion(), c);
    ASSERT_EQ(almacen.pedidos.size(), 1);
    EXPECT_TRUE(almacen.pedidos[0].EnCartera);
    EXPECT_FALSE(almacen.pedidos[0].DevueltoAlCliente);
    EXPECT_TRUE(almacen.pedidos[0].NombreEmpresa.isEmpty()) << "nothing leaves the portfolio";
}

TEST_F(ComplementosComprobanteTest, ChequeDesconocidoOSinAlmacenDetieneLaGrabacionSinDejarNada)
{
    TRComprobante c = borrador(F::TFNDebChequesRech, 15, 460);
    // The good cheque goes first, so there is already work done when the unknown one raises the
    // error.
    FrmFacturador->Edicion().AChequesRech[0] = 11;
    FrmFacturador->Edicion().AChequesRech[1] = 99; // no such cheque
    TAlmacenGrabador almacen;
    {
        platform::ScopedHook fake(ServiciosAlmacenCheques().RechazarCheque,
            [&](const TRRechazoCheque &r) { return almacen(r); });
        // The unit is not committed, so leaving the block rolls it back. The writer does not clean
        // up after itself on an error: it relies on its caller having opened such a unit.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        EXPECT_THROW(GrabarChequesRechazados(FrmFacturador->Edicion(), c), platform::DatabaseError);
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesFormaPagoDetalle"), 0)
        << "the first cheque's payment row went with the unit";

    // Without a cheque store the save stops with a message of its own.
    platform::ScopedHook sinAlmacen(ServiciosAlmacenCheques().RechazarCheque, {});
    // Caught by hand because the text is checked as well as the type of the error; the failure
    // inside the try covers a call that returns normally.
    try {
        GrabarChequesRechazados(FrmFacturador->Edicion(), c);
        ADD_FAILURE() << "sin almacén de cheques no debe grabar";
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("No está disponible el registro de cheques: no se puede grabar el "
                           "rechazo del cheque."));
    }

    // Any other mode never touches cheques.
    TRComprobante nd = borrador(F::TFNDebArticulos, 15, 461);
    FrmFacturador->Edicion().AChequesRech[0] = 11;
    GrabarChequesRechazados(FrmFacturador->Edicion(), nd);
    // These two are the requests for cheques 11 and 99 made in the first part.
    EXPECT_EQ(almacen.pedidos.size(), 2);
}

TEST_F(ComplementosComprobanteTest, CompraGuardaCadaEscaneoEnLaBaseYUnaVentaNinguno)
{
    borrador(F::TFFCompraArticulos, 26, 470);
    const qint64 tmp = FrmFacturador->Edicion().IdCompTmp();
    // JPEG bytes, a NUL and a quote among them.
    const QByteArray primero = QByteArray::fromHex("FFD8FFE000012755AAFFD9");
    const QByteArray segundo = QByteArray::fromHex("FFD8FFE0DEADBEEFFFD9");
    escaneo(tmp, primero);
    escaneo(tmp, segundo);
    // A scan of another draft, which must be neither stored with this purchase nor lost.
    escaneo(tmp + 1000, QByteArray("otro borrador"));

    // A save that rolls back stores no picture and keeps the scans for the next try.
    {
        // Left without a commit, so what the writer does inside is undone: the stored pictures and
        // whatever it changed in the table of scans.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        GrabarImagenComprobante(FrmFacturador->Edicion(), 470);
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesIMG"), 0);
    // The two scans of this purchase and the one of the other draft.
    EXPECT_EQ(escaneosPendientes(), 3);

    GrabarImagenComprobante(FrmFacturador->Edicion(), 470);
    // The server name has the voucher's id padded to ten digits and a number that varies, so it is
    // matched by pattern and the 1 means that it fits. HEX gives capitals, hence toUpper on the
    // expected bytes. Two rows show that the other draft's scan was left out.
    EXPECT_EQ(
        lineas(columna("SELECT CONCAT_WS('|', Id_Comprobante, Id_Usuario, HEX(FileBin), "
                       "FileNameServer REGEXP '^_DBsFiles/5Comp_0000000470@[0-9]{1,5}[.]jpg$') "
                       "FROM ComprobantesIMG ORDER BY Id_CompImg")),
        lineas({ "470|7|" + QString::fromLatin1(primero.toHex().toUpper()) + "|1",
            "470|7|" + QString::fromLatin1(segundo.toHex().toUpper()) + "|1" }));

    cerrar();
    borrador(F::TFFactArticulos, 12, 480);
    // The table is made by hand so that a sale's draft can have a scan in it; the result then
    // depends on the kind of voucher and not on an absent table.
    TComprobanteTmp::CrearTablaImagenesCompra();
    escaneo(FrmFacturador->Edicion().IdCompTmp(), primero);
    GrabarImagenComprobante(FrmFacturador->Edicion(), 480);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesIMG WHERE Id_Comprobante = 480"), 0);
}

TEST_F(ComplementosComprobanteTest, CompraSinTablaDeEscaneosGrabaIgual)
{
    borrador(F::TFFCompraArticulos, 26, 490);
    // Dropped to reproduce a purchase for which the table of scans does not exist. The writer has
    // to treat that as no scans.
    DtMod->MyConnection->execute(QStringLiteral("DROP TEMPORARY TABLE CompsImgTmp"));
    platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
    EXPECT_NO_THROW(GrabarImagenComprobante(FrmFacturador->Edicion(), 490));
    // The commit is checked too: the absent table must not spoil the unit of work, or the rest of
    // the save would be lost with it.
    EXPECT_TRUE(unidad.commit());
}

} // namespace
} // namespace pruebas
