// Invoicing delivery notes in batches: the lines and headings of the three variants, deleted note
// lines left out, notes of other customers or no longer pending refused, the line limit of the
// layout, and a note never invoiced twice when two workstations race for it.

#include "invoicing/facturacionremitos.h"

#include "foundation/kzini.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/grabacionfacturador.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace pruebas {
namespace {

// Lists compared as their lines, so that a failure shows the text.
std::string texto(const QStringList &l)
{
    // An empty list joins to an empty string, so comparing the result with "" also serves to
    // assert that no message was shown.
    return l.join(u'\n').toStdString();
}

// One note line: article (0: a text line), quantity, price, discount, state.
struct TLineaRemito
{
    int articulo;
    // The three amounts are kept as text and pasted unquoted into the INSERT, so each has to be a
    // valid SQL number; they reach the columns without passing through a double.
    const char *cantidad;
    const char *precio;
    const char *descuento;
    // Pending by default, the same state remito() gives the note itself; a case names the state
    // just for a line that differs, such as the deleted one with 22.
    int estado = 8;
};

// Seeds notes straight into the tables, runs the batch routine with a callback inside its screen,
// and reads back the draft or the stored rows. The helpers share the global FrmFacturador, which
// exists while the routine is running, so the draft has to be read inside the callback.
class FacturacionRemitosTest : public GrabacionFacturadorTest
{
protected:
    // A pending delivery note of the company with its lines and their calculation rows; its id.
    qint32 remito(int nro, const char *neto, const std::vector<TLineaRemito> &lineas,
        qint32 empresa = 40, qint64 lugar = 0)
    {
        // The number is padded to eight digits, so 3 is stored as 00000003 and appears in headings
        // as 0001-00000003. The net amount comes from the caller and is not worked out from the
        // lines.
        exec(QStringLiteral("INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, "
                            "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, NetoGravado, "
                            "Fecha, Estado) VALUES (5, 1, 1, 25, '0001', '%1', %2, %3, NOW(), 8)")
                 .arg(nro, 8, 10, QLatin1Char('0'))
                 .arg(empresa)
                 .arg(QString::fromLatin1(neto)));
        // The new id is read back as the highest one, which holds while ids grow and nothing else
        // inserts vouchers in between.
        const qint32 id = qint32(entero("SELECT MAX(Id_Comprobante) FROM Facturas"));
        exec(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, Tipo, Id_EmpLugEntrega) "
                            "VALUES (%1, 25, %2)")
                 .arg(id)
                 .arg(lugar));
        int renglon = 0;
        for (const TLineaRemito &l : lineas) {
            ++renglon;
            exec(QStringLiteral(
                "INSERT INTO Ventas (Id_Comprobante, TipoComprobante, Id_Empresa, "
                "Id_Articulo, Cantidad, Precio, Descuento, NroComprobante, "
                "NroDeRenglon, Estado) VALUES (%1, 25, %2, %3, %4, %5, %6, '%7', %8, %9)")
                     .arg(id)
                     .arg(empresa)
                     .arg(l.articulo)
                     .arg(QString::fromLatin1(l.cantidad), QString::fromLatin1(l.precio),
                         QString::fromLatin1(l.descuento))
                     .arg(nro, 8, 10, QLatin1Char('0'))
                     .arg(renglon)
                     .arg(l.estado));
            // MAX(Id_Venta) ties this row to the Ventas line inserted just before, so the two
            // inserts must stay together and in this order. The quantity fills both Cantidad and
            // Pendiente: a line of 5 starts with 0 delivered and 5 pending.
            exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Tipo, "
                                "Cantidad, ENTREGADO, Pendiente, Estado) SELECT %1, MAX(Id_Venta), "
                                "25, %2, 0, %2, %3 FROM Ventas")
                     .arg(id)
                     .arg(QString::fromLatin1(l.cantidad))
                     .arg(l.estado));
        }
        return id;
    }

    // The three notes of the variants' cases: 100, 200 and 300 net; the second has a deleted
    // line, the third goes to a delivery place with a code.
    QString tresRemitos()
    {
        // The id is fixed at 7, so a test that seeds a new batch for each variant empties this
        // table before calling again.
        exec("INSERT INTO Empresas_LugaresEntrega (Id_EmpLugEntrega, Id_Empresa, Codigo, "
             "Descripcion, Estado) VALUES (7, 40, 'SUC-7', 'Depósito norte', 20)");
        // These lines add up to the note's net, 2 x 30 + 1 x 40 = 100. Those of the other two do
        // not (126 against 200, 80 against 300), so an invoice line of 200 or 300 can come from
        // the note's net alone.
        const qint32 a = remito(1, "100", { { 1, "2", "30", "0" }, { 2, "1", "40", "0" } });
        // The discount of 10 keeps this A2 apart from the undiscounted ones when lines are merged.
        // The deleted line has the same article and price as the first, so merging it by mistake
        // would show as 10 units of A1 instead of 5.
        const qint32 b = remito(
            2, "200", { { 1, "3", "30", "0" }, { 2, "1", "40", "10" }, { 1, "5", "30", "0", 22 } });
        const qint32 c = remito(3, "300", { { 2, "2", "40", "0" } }, 40, 7);
        // The ids come out in ascending order because the notes are inserted one after another;
        // the tests compare this text directly with lists sorted by id.
        return QStringLiteral("%1,%2,%3").arg(a).arg(b).arg(c);
    }

    // The batch invoiced in the variant; `enPantalla` runs inside the screen's loop, then the
    // screen closes as F9 closes it.
    qint32 facturarLote(TFacturacionRemitos variante, const QString &ids,
        const std::function<void(TFrmFacturador &)> &enPantalla)
    {
        bool corrio = false;
        QTimer accion;
        accion.setSingleShot(true);
        // Without a screen when the timer fires, the callback is skipped and corrio stays false,
        // which the check after the call reports.
        QObject::connect(&accion, &QTimer::timeout, [&] {
            if (!FrmFacturador)
                return;
            corrio = true;
            enPantalla(*FrmFacturador);
            // F9 closes the screen itself once it stored the invoice.
            if (FrmFacturador && FrmFacturador->isVisible())
                FrmFacturador->Cerrar(QMessageBox::Ok);
        });
        // Armed before the call because FacturarLoteRemitos does not come back until its screen
        // has closed; the zero timeout fires once that screen's loop handles events.
        accion.start(0);
        // Starts at -1 to tell an untouched result from 0, the value the routine gives when no
        // invoice was stored.
        qint32 id = -1;
        EXPECT_TRUE(FacturarLoteRemitos(variante, ids, id));
        EXPECT_TRUE(corrio) << "la pantalla no se mostró";
        return id;
    }
    static void guardar(TFrmFacturador &frm)
    {
        // Has to exist before the save so that it gathers the messages; they are printed if the
        // save fails, which tells the reason.
        MsjGuion guion;
        frm.Edicion().MuestraDlgs = false;
        EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
    }
    // The draft's lines: description (headings) or article id, quantity, base price, discount.
    QStringList lineasBorrador(TFrmFacturador &frm)
    {
        // Adding 0e0 turns the decimals into floating point, which drops trailing zeros: 30.00
        // reads as 30. IFNULL guards the discount because CONCAT gives NULL as soon as one
        // argument is NULL. A heading has no article, so it shows its description, as in
        // "text|0|0|0".
        return columna(QStringLiteral(
            "SELECT CONCAT(IF(IFNULL(Id_Articulo, 0) = 0, Descripcion, CONCAT('A', Id_Articulo)), "
            "'|', Cantidad + 0e0, '|', PrecioBase + 0e0, '|', IFNULL(PorcDescuento, 0) + 0e0) FROM "
            "TMP_ComprobanteDetalle WHERE Id_TmpComp = %1 ORDER BY NroRenglon")
                           .arg(frm.Edicion().IdCompTmp()));
    }
    // The three notes of the batch invoiced, each linked to the invoice.
    void remitosFacturadosPor(const QString &ids, qint32 idFactura)
    {
        // Written for a batch of exactly three notes, as tresRemitos() gives: three states of 7,
        // and three link rows under the invoice's id.
        EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Estado) FROM Facturas WHERE "
                                       "Id_Comprobante IN (%1)")
                            .arg(ids))
                      .toString(),
            QStringLiteral("7,7,7"));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                        "Id_Comprobante = %1")
                             .arg(idFactura)),
            3);
    }
    qint64 facturas()
    {
        // Type 25 is what remito() stores, so every other voucher counts here, an annulled invoice
        // included.
        return entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante <> 25");
    }
};

// Each variant gets a fresh batch, since the notes of the previous pass are already invoiced. The
// draft is captured inside the screen and compared after it closes; the checks on notes and lines
// are limited to this batch's ids because earlier rows stay in the tables.
TEST_F(FacturacionRemitosTest, LasTresVariantesArmanSusRenglonesYMarcanLosRemitos)
{
    // Holds seven of the eight digits of the number; the cases add the last one, so "1" completes
    // 0001-00000001.
    const QString r = QStringLiteral("Remito 0001-0000000");
    struct TCaso
    {
        TFacturacionRemitos variante;
        QStringList lineas;
        QString nroRemito;
    };
    // Per note there is one line at the note's net. Grouped, A1 adds 2 + 3 = 5 and undiscounted A2
    // adds 1 + 2 = 3, while the discounted A2 stays alone. Per line, a heading precedes each
    // note's own lines. The joined numbers take 26 characters and are cut to 20, leaving
    // "00000001;00000002;00".
    const std::vector<TCaso> casos {
        { TFacturacionRemitos::PorRemito,
            { QStringLiteral("Según ") + r + "1|1|100|0",
                QStringLiteral("Según ") + r + "2|1|200|0",
                QStringLiteral("Según ") + r + "3|1|300|0" },
            QString() },
        // The deleted line of the second note (5 of A1) is not merged in.
        { TFacturacionRemitos::Agrupados, { "A1|5|30|0", "A2|3|40|0", "A2|1|40|10" },
            QStringLiteral("00000001;00000002;00000003").left(20) },
        { TFacturacionRemitos::PorRenglon,
            { "*** Según Remito: 0001-00000001 ***|0|0|0", "A1|2|30|0", "A2|1|40|0",
                "*** Según Remito: 0001-00000002 ***|0|0|0", "A1|3|30|0", "A2|1|40|10",
                "*** Según Remito: 0001-00000003 - Sucursal : SUC-7 ***|0|0|0", "A2|2|40|0" },
            QStringLiteral("00000001;00000002;00000003").left(20) },
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(int(caso.variante));
        exec("DELETE FROM Empresas_LugaresEntrega");
        const QString ids = tresRemitos();
        QStringList lineas;
        QString nroRemito;
        // Both start at the opposite of what is expected, so a callback that never ran cannot pass
        // the checks.
        bool agrupada = false, cantidadEditable = true;
        const qint32 id = facturarLote(caso.variante, ids, [&](TFrmFacturador &frm) {
            agrupada = frm.Edicion().EsFacturacionAgrupadaDeRemitos && frm.Edicion().EsExpress;
            cantidadEditable = CampoEditableRenglon(frm.Edicion(), QStringLiteral("Cantidad"));
            // Taken before guardar() because the expected lines and heading are those of the draft
            // still on the screen.
            lineas = lineasBorrador(frm);
            nroRemito = textoCabecera("NroRemito");
            guardar(frm);
        });
        EXPECT_TRUE(agrupada);
        EXPECT_FALSE(cantidadEditable);
        EXPECT_EQ(texto(lineas), texto(caso.lineas));
        EXPECT_EQ(nroRemito, caso.nroRemito);
        // Stops here without an invoice, as the queries that follow look up its id.
        ASSERT_GT(id, 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE Id_Comprobante = %1 "
                                        "AND TipoComprobante <> 25")
                             .arg(id)),
            1);
        // Every note invoiced and linked to the invoice; its lines delivered, the deleted one kept.
        EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Estado ORDER BY Id_Comprobante) FROM "
                                       "Facturas WHERE Id_Comprobante IN (%1)")
                            .arg(ids))
                      .toString(),
            QStringLiteral("7,7,7"));
        // In insertion order: two lines of the first note, three of the second, the last of them
        // deleted, and one of the third.
        EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Estado ORDER BY Id_Venta) FROM Ventas "
                                       "WHERE Id_Comprobante IN (%1)")
                            .arg(ids))
                      .toString(),
            QStringLiteral("7,7,7,7,22,7"));
        // Each entry reads delivered/pending/state. A billed line moves its whole quantity, 2
        // units becoming 2/0/7, while the deleted one keeps the 0/5/22 it was seeded with.
        EXPECT_EQ(valor(QStringLiteral(
                            "SELECT GROUP_CONCAT(CONCAT(ENTREGADO + 0e0, '/', Pendiente + 0e0, "
                            "'/', Estado) ORDER BY Id_CompDetalleCalc) FROM "
                            "CompDetallesCalc WHERE Id_Comp IN (%1)")
                            .arg(ids))
                      .toString(),
            QStringLiteral("2/0/7,1/0/7,3/0/7,1/0/7,0/5/22,2/0/7"));
        EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Id_ComprobanteAfectado ORDER BY "
                                       "Id_ComprobanteAfectado) FROM ComprobantesAfectadosSaldos "
                                       "WHERE Id_Comprobante = %1 AND Estado = 7")
                            .arg(id))
                      .toString(),
            ids);
        // The five are 2 + 2 + 1 article lines. The three headings bill nothing and the deleted
        // line is not invoiced, so neither adds to the join.
        if (caso.variante == TFacturacionRemitos::PorRenglon) {
            // Each article line of the invoice points at the note line it bills.
            EXPECT_EQ(entero(QStringLiteral(
                          "SELECT COUNT(*) FROM CompDetallesCalc F JOIN CompDetallesCalc R ON "
                          "R.Id_CompDetalleCalc = F.Id_CompDetalleCalcOri WHERE F.Id_Comp = %1 "
                          "AND R.Id_Comp IN (%2)")
                                 .arg(id)
                                 .arg(ids)),
                5);
        }
    }
}

// The user finishes each variant with F9: the invoice is stored with the notes' lines, the notes
// become invoiced, the screen closes and the routine gives the invoice's id.
TEST_F(FacturacionRemitosTest, ConF9CadaVarianteGuardaLaFacturaYCierra)
{
    struct TCaso
    {
        TFacturacionRemitos variante;
        qint64 renglones; // stored lines of the invoice
    };
    // Three notes give three lines, and merging also gives three (A1, A2 and the discounted A2).
    // Per line there are 3 headings plus 5 article lines, so headings are stored in Ventas too and
    // make 8.
    for (const TCaso &caso :
        { TCaso { TFacturacionRemitos::PorRemito, 3 }, TCaso { TFacturacionRemitos::Agrupados, 3 },
            TCaso { TFacturacionRemitos::PorRenglon, 8 } }) {
        SCOPED_TRACE(int(caso.variante));
        exec("DELETE FROM Empresas_LugaresEntrega");
        const QString ids = tresRemitos();
        QString mensajes;
        bool cerrada = false;
        const qint32 id = facturarLote(caso.variante, ids, [&](TFrmFacturador &frm) {
            frm.Edicion().MuestraDlgs = false;
            MsjGuion guion;
            // Sent to the grid rather than the form, so the key takes the route it has while the
            // user is editing lines.
            QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
            // Lets queued events run, so that a close posted by the key handler has happened
            // before visibility is read.
            QApplication::processEvents();
            mensajes = guion.textos().join(u'\n');
            // Has to be read inside the callback: facturarLote() closes a screen that is still
            // visible afterwards, so a later check would pass even if F9 had left it open.
            cerrada = !frm.isVisible();
        });
        EXPECT_TRUE(cerrada) << mensajes.toStdString();
        ASSERT_GT(id, 0) << mensajes.toStdString();
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Id_Comprobante = %1").arg(id)),
            caso.renglones);
        remitosFacturadosPor(ids, id);
    }
}

// The callback does nothing, so facturarLote() closes the screen unsaved. The routine still
// returns true; the id of 0 is what says that no invoice was made, and the three notes stay at
// state 8.
TEST_F(FacturacionRemitosTest, SinGuardarNadaSeMarca)
{
    const QString ids = tresRemitos();
    const qint32 id = facturarLote(TFacturacionRemitos::PorRemito, ids, [](TFrmFacturador &) {});
    EXPECT_EQ(id, 0);
    EXPECT_EQ(facturas(), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE Estado = 8 AND "
                                    "Id_Comprobante IN (%1)")
                         .arg(ids)),
        3);
}

// A failed fiscal print stores the invoice annulled: it takes no note in, and the next try of the
// same screen does.
TEST_F(FacturacionRemitosTest, UnaFacturaAnuladaPorLaImpresoraFiscalNoSeLlevaLosRemitos)
{
    const QString ids = tresRemitos();
    // The printer is reported as opened, so the failure in this test comes from the printing step
    // alone.
    platform::ScopedHook<bool(qint32)> abre(
        pasos().InicializarImpFiscal, [](qint32) { return true; });
    int intento = 0;
    // Plays a printer that fails the first time and succeeds the second. Each attempt writes its
    // own number into the draft, 71 and then 72, which lets the checks tell the annulled invoice
    // from the good one.
    platform::ScopedHook<bool(TEdicionComprobante &)> fiscal(
        pasos().ImprimirComprobanteFiscal, [&](TEdicionComprobante &) {
            ++intento;
            exec(QStringLiteral("UPDATE TMP_Comprobante SET Numero = '%1' WHERE Id_TmpComp = %2")
                     .arg(70 + intento)
                     .arg(FrmFacturador->Edicion().IdCompTmp()));
            return intento > 1;
        });
    QString estadosTrasAnulada;
    const qint32 id = facturarLote(TFacturacionRemitos::PorRemito, ids, [&](TFrmFacturador &frm) {
        frm.Edicion().EsFiscal = true;
        frm.Edicion().MuestraDlgs = false;
        {
            // The block ends this message script before the second attempt creates its own.
            MsjGuion guion;
            EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        }
        // Read between the two attempts: after the second one the notes are invoiced, and a wrong
        // mark left by the first could no longer be seen.
        estadosTrasAnulada = valor(QStringLiteral("SELECT GROUP_CONCAT(Estado ORDER BY "
                                                  "Id_Comprobante) FROM Facturas WHERE "
                                                  "Id_Comprobante IN (%1)")
                                       .arg(ids))
                                 .toString();
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion())) << texto(guion.textos());
    });
    EXPECT_EQ(estadosTrasAnulada, QStringLiteral("8,8,8"));
    // The annulled invoice (state 3) and the stored one, which is the routine's result.
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(CONCAT(NroComprobante, '/', Estado = 3) ORDER BY "
                    "Id_Comprobante) FROM Facturas WHERE TipoComprobante <> 25")
                  .toString(),
        QStringLiteral("71/1,72/0"));
    // The id given back must belong to 72; returning the first invoice stored by this screen would
    // give 71, the annulled one.
    EXPECT_EQ(
        valor(
            QStringLiteral("SELECT NroComprobante FROM Facturas WHERE Id_Comprobante = %1").arg(id))
            .toString(),
        QStringLiteral("72"));
    remitosFacturadosPor(ids, id);
    // Counted over the whole table, unlike the check by invoice id just before, so links left by
    // the annulled invoice would raise it above 3.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"), 3);
}

// A batch that is not pending notes of one customer never opens the screen.
TEST_F(FacturacionRemitosTest, UnLoteInvalidoSeRechazaSinAbrirLaPantalla)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "CodCondIVA, Estado) VALUES (41, 5, 1, 'C41', 'Otro SA', 'C', 2, 20)");
    const qint32 a = remito(1, "100", { { 1, "1", "100", "0" } });
    const qint32 b = remito(2, "100", { { 1, "1", "100", "0" } }, 41);
    const qint32 c = remito(3, "100", { { 1, "1", "100", "0" } });
    // The state is set directly, with no invoice behind it: the state alone is enough for the
    // batch to be refused.
    exec(QStringLiteral("UPDATE Facturas SET Estado = 7 WHERE Id_Comprobante = %1").arg(c));
    struct TCaso
    {
        QString ids;
        QString mensaje;
    };
    // Every case starts from note a, which is pending and valid by itself, so the refusal comes
    // from what follows it: another customer, a note already invoiced, text that is not an id
    // list, or an id that does not exist.
    const std::vector<TCaso> casos {
        { QStringLiteral("%1,%2").arg(a).arg(b), QStringLiteral("son de distintos clientes") },
        { QStringLiteral("%1,%2").arg(a).arg(c),
            QStringLiteral("El Remito 0001-00000003 no está pendiente") },
        { QStringLiteral("%1) OR (1=1").arg(a), QStringLiteral("no es válida") },
        { QStringLiteral("%1,999999").arg(a), QStringLiteral("no se encuentra") },
    };
    // Compared again after the loop, to show that a refused batch leaves no draft header behind.
    const qint64 borradores = entero("SELECT COUNT(*) FROM TMP_Comprobante");
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.ids.toStdString());
        MsjGuion guion;
        qint32 id = -1;
        EXPECT_FALSE(FacturarLoteRemitos(TFacturacionRemitos::PorRenglon, caso.ids, id));
        EXPECT_EQ(id, 0);
        // One message exactly; stopping here also keeps first() from being called on an empty
        // list.
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(guion.textos().first().contains(caso.mensaje))
            << guion.textos().first().toStdString();
        EXPECT_EQ(FrmFacturador, nullptr);
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_Comprobante"), borradores);
    // The two are a and b, still pending after all the refusals; c was moved to 7 above.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE Estado = 8"), 2);
}

// With a layout of 20 lines, twelve notes of nine lines in all need 21 lines under their headings
// but only one merged line.
TEST_F(FacturacionRemitosTest, ElLimiteDelFormularioCierraLaPantallaSinRenglones)
{
    FormulariosPtoVta veinte(20);
    QStringList ids;
    // Notes 10 to 12 have no lines and add just their heading: 12 headings + 9 lines = 21, one
    // over the limit. Without those three notes the batch would take 18 and fit.
    for (int i = 1; i <= 12; ++i)
        ids << QString::number(remito(i, "30",
            i <= 9 ? std::vector<TLineaRemito> { { 1, "1", "30", "0" } }
                   : std::vector<TLineaRemito> {}));
    {
        MsjGuion guion;
        bool mostrada = false;
        // Gone with the block: a screen that never waits never runs it.
        QTimer cerrar;
        cerrar.setSingleShot(true);
        // Runs only if the screen waits for the user. It then records that fact and closes the
        // screen, so a failure shows up in mostrada instead of hanging the test.
        QObject::connect(&cerrar, &QTimer::timeout, [&] {
            if (FrmFacturador) {
                mostrada = true;
                FrmFacturador->Cerrar();
            }
        });
        cerrar.start(0);
        qint32 id = -1;
        // Going over the limit returns true with id 0, unlike an invalid batch, which returns
        // false.
        EXPECT_TRUE(FacturarLoteRemitos(TFacturacionRemitos::PorRenglon, ids.join(u','), id));
        EXPECT_EQ(id, 0);
        EXPECT_FALSE(mostrada);
        // The message counts the 9 article lines, although it is the total of 21 with headings
        // that passes 20.
        EXPECT_EQ(texto(guion.textos()),
            texto(QStringList {
                QStringLiteral("Los Items(9) del o los Remito/s que intenta Facturar,\r"
                               "supera la cantidad(20) que puede contener el fomulario "
                               "de factura.") }));
        EXPECT_EQ(entero("SELECT COUNT(*) FROM TMP_ComprobanteDetalle"), 0);
    }
    QStringList lineas;
    MsjGuion guion;
    // The same twelve notes now fit: nine lines of 1 unit merge into a single line of 9. The
    // callback does not save, hence no invoice at the end.
    facturarLote(TFacturacionRemitos::Agrupados, ids.join(u','),
        [&](TFrmFacturador &frm) { lineas = lineasBorrador(frm); });
    EXPECT_EQ(texto(guion.textos()), "");
    EXPECT_EQ(texto(lineas), "A1|9|30|0");
    EXPECT_EQ(facturas(), 0);
}

// Another workstation invoices the note while this one saves: this save waits for that one's
// unit, finds the note invoiced, names it and stores nothing; the note is invoiced once.
TEST_F(FacturacionRemitosTest, UnRemitoNuncaSeFacturaDosVeces)
{
    const QString ids = tresRemitos();
    const qint32 segundo = ids.section(u',', 1, 1).toInt();
    // The other thread clones by name, since a QSqlDatabase object must not be used outside the
    // thread that owns its connection.
    const QString conexion = db().connectionName();
    // Both flags are written by the other thread and read by this one, so they are atomic.
    std::atomic<bool> tomado { false };
    std::atomic<bool> fallo { false };
    qint64 proximo = 0;
    int tipo = 0;
    QStringList mensajes;
    qint64 idFactura = -1;
    std::thread otroPuesto;
    idFactura = facturarLote(TFacturacionRemitos::PorRemito, ids, [&](TFrmFacturador &frm) {
        // Noted before the save to prove afterwards that the refused save used up no invoice
        // number.
        tipo = textoCabecera("Tipo").toInt();
        proximo = proximoNro(tipo);
        otroPuesto = std::thread([&] {
            const QString nombre = QStringLiteral("otro_puesto_remitos");
            {
                // The inner block destroys the query and the connection object before
                // removeDatabase() runs, which Qt requires for the connection to be released
                // properly.
                QSqlDatabase otra = QSqlDatabase::cloneDatabase(conexion, nombre);
                // The flag tomado is raised here as well, or the loop waiting for it would never
                // end; fallo then makes the test fail.
                if (!otra.open()) {
                    fallo = true;
                    tomado = true;
                    return;
                }
                QSqlQuery q(otra);
                // The chain stops at the first error. When it succeeds, the note is changed but
                // not committed, so its row lock stays held until the COMMIT below.
                const bool ok = q.exec(QStringLiteral("START TRANSACTION"))
                    && q.exec(
                        QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1 "
                                       "FOR UPDATE")
                            .arg(segundo))
                    && q.exec(
                        QStringLiteral("UPDATE Facturas SET Estado = 7 WHERE Id_Comprobante = %1")
                            .arg(segundo));
                // Set before tomado, so the result is already in place when the main thread goes
                // on.
                fallo = !ok;
                tomado = true;
                // This workstation's save reaches the note meanwhile and waits for the row.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                q.exec(QStringLiteral("COMMIT"));
                otra.close();
            }
            QSqlDatabase::removeDatabase(nombre);
        });
        // The save must not start until the other connection holds the row; otherwise it could
        // invoice the note first and there would be no conflict to test.
        while (!tomado)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        MsjGuion guion;
        frm.Edicion().MuestraDlgs = false;
        EXPECT_FALSE(GrabarComprobanteFacturador(FrmFacturador->Edicion()));
        mensajes = guion.textos();
        // Joined inside the callback so that the COMMIT is done before the tables are checked, and
        // because destroying a std::thread that is still joinable terminates the program.
        otroPuesto.join();
    });
    EXPECT_FALSE(fallo);
    EXPECT_EQ(idFactura, 0);
    // The save's own notice first, then why.
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_EQ(mensajes.last().toStdString(),
        "El Remito 0001-00000002 ya no está pendiente de facturar (se facturó o cambió en otro "
        "puesto): no se guardó la factura.");
    EXPECT_EQ(facturas(), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"), 0);
    EXPECT_EQ(proximoNro(tipo), proximo);
    // Only the other workstation's mark: the other notes and all lines stay pending.
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(Estado ORDER BY Id_Comprobante) FROM "
                                   "Facturas WHERE Id_Comprobante IN (%1)")
                        .arg(ids))
                  .toString(),
        QStringLiteral("8,7,8"));
    // The other connection touched just the note's header, so a line at state 7 would be a
    // leftover of the refused save.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE Estado = 7"), 0);
}

// The menu entries, driven as a user: the batch of a customer, an empty choice told and asked
// again, then both notes; the ini's EsOstrevi picks the per-line variant for the grouped entry.
TEST_F(FacturacionRemitosTest, LosMenusPidenElLoteYLosRemitos)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
         "CodCondIVA, Estado) VALUES (41, 5, 1, 'C41', 'Otro SA', 'C', 2, 20)");
    remito(1, "100", { { 1, "2", "30", "0" } });
    remito(2, "200", { { 2, "1", "40", "0" } });
    remito(3, "300", { { 2, "1", "40", "0" } }, 41);
    QTemporaryDir dir;
    // Both are globals, so the values in force are kept here and put back after the loop.
    const QString iniAnterior = IniFileName, seccionAnterior = IniSeccion;
    IniFileName = dir.filePath(QStringLiteral("corvanta.ini"));
    IniSeccion = QStringLiteral("Corvanta");
    struct TCaso
    {
        const char *accion;
        const char *esOstrevi;
        const char *titulo;
        QString primeraLinea;
    };
    // The last two cases run the same action and differ only in the ini value: NO gives the merged
    // line first, SI a note heading.
    const std::vector<TCaso> casos {
        { "ActFactFacturacionRemitos", "NO", "Seleccione los Remito a Facturar",
            QStringLiteral("Según Remito 0001-00000001|1|100|0") },
        { "ActFactAgrupadaRemitos", "NO", "Seleccione los Remitos a Facturar", "A1|2|30|0" },
        { "ActFactAgrupadaRemitos", "SI", "Seleccione los Remitos a Facturar",
            QStringLiteral("*** Según Remito: 0001-00000001 ***|0|0|0") },
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.accion + std::string(" ") + caso.esOstrevi);
        {
            // The block closes the file, and so flushes it, before the command runs. The section
            // written matches the one set in IniSeccion.
            QFile f(IniFileName);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("[Corvanta]\r\nEsOstrevi=") + caso.esOstrevi + "\r\n");
        }
        QStringList titulos;
        QStringList lineas;
        QTimer pantalla;
        // Polls until the screen is visible and its draft has at least two lines, the fewest any
        // of these cases produces from the two notes. It stops itself before closing the screen so
        // that it does not fire again.
        QObject::connect(&pantalla, &QTimer::timeout, [&] {
            if (!FrmFacturador || !FrmFacturador->isVisible()
                || FrmFacturador->Edicion().MyQCompDetTMP()->recordCount() < 2)
                return;
            pantalla.stop();
            lineas = lineasBorrador(*FrmFacturador);
            FrmFacturador->Cerrar();
        });
        // Both pickers are the same form: each step waits for its own title.
        const auto conTitulo = [](const char *parte) {
            return [parte](TFrmComprobantesMuestra *f) {
                return f->windowTitle().contains(QString::fromLatin1(parte));
            };
        };
        // Declared ahead of its body because the two steps call each other: choosing the batch
        // arms the choice of notes, and an empty choice arms the batch again.
        std::function<void(bool)> elegirRemitos;
        const auto elegirLote = [&](bool ultimo) {
            dialogos::AlMostrarseSi<TFrmComprobantesMuestra>(
                conTitulo("Lote"), [&, ultimo](TFrmComprobantesMuestra *f) {
                    titulos << f->windowTitle();
                    EXPECT_EQ(f->FilasMostradas(), 2); // one row per customer
                    f->MyQMuestraComprobantes->locate(QStringLiteral("Id_Empresa"), 40);
                    // Armed before F2 is pressed, since the key may open the next picker before
                    // the call returns.
                    elegirRemitos(ultimo);
                    QTest::keyClick(f, Qt::Key_F2);
                });
        };
        elegirRemitos = [&](bool ultimo) {
            dialogos::AlMostrarseSi<TFrmComprobantesMuestra>(
                conTitulo("a Facturar"), [&, ultimo](TFrmComprobantesMuestra *f) {
                    titulos << f->windowTitle();
                    EXPECT_EQ(f->FilasMostradas(), 2);
                    // The first round presses F2 with no rows selected, which brings the notice;
                    // the last selects both rows and starts the polling timer before accepting.
                    if (ultimo) {
                        QItemSelectionModel *s = f->cxGrdComprobantes->selectionModel();
                        for (int fila : { 0, 1 })
                            s->select(f->cxGrdComprobantes->model()->index(fila, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
                        pantalla.start(5);
                    } else {
                        // After the notice, the batch is asked again.
                        elegirLote(true);
                    }
                    QTest::keyClick(f, Qt::Key_F2);
                });
        };
        elegirLote(false);
        MsjGuion guion;
        const TComandoMenu comando = ComandoMenu(QString::fromLatin1(caso.accion));
        ASSERT_TRUE(bool(comando));
        comando();
        EXPECT_EQ(texto(guion.textos()), "Debe seleccionar un lote de Remitos");
        // Two rounds of two pickers: batch, notes, then both again after the notice.
        ASSERT_EQ(titulos.size(), 4);
        EXPECT_TRUE(titulos[0].contains(QStringLiteral("Seleccione un Lote de Remitos")));
        EXPECT_TRUE(titulos[1].contains(QString::fromLatin1(caso.titulo)));
        ASSERT_FALSE(lineas.isEmpty());
        EXPECT_EQ(lineas.first().toStdString(), caso.primeraLinea.toStdString());
        EXPECT_EQ(FrmFacturador, nullptr);
    }
    IniFileName = iniAnterior;
    IniSeccion = seccionAnterior;
}

TEST_F(FacturacionRemitosTest, IdsSoloDigitosYComas)
{
    // Blanks, empty pieces and the repeated 3 are dropped, and the ids keep the order in which
    // they first appear.
    EXPECT_EQ(ParsearIdsComprobantes(QStringLiteral(" 3, 5,3,,8 ")), (QList<qint32> { 3, 5, 8 }));
    // A single bad piece empties the whole result: "3,5)" does not give 3. Zero and negatives are
    // refused, and so is 99999999999, which does not fit in a qint32.
    for (const char *malo : { "", "3;5", "3,5)", "1 OR 1=1", "-4", "0", "99999999999" })
        EXPECT_TRUE(ParsearIdsComprobantes(QString::fromLatin1(malo)).isEmpty()) << malo;
    EXPECT_EQ(GetIdCompDetalleCalc(0), 0);
}

} // namespace
} // namespace pruebas
