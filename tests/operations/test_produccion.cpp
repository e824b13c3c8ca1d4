// Production orders: the list from the menu (states, deletion, one list at a time), the editor's
// new orders for stock and for a customer order with their checks, the places of the articles,
// the save as one unit (a refused save leaves nothing and no number used), the confirmation of
// articles with its stock movements, the finishing of an order and its print.

#include "articles/busquedasarticulos.h"
#include "companies/dtmodempresas.h"
#include "foundation/transaccion.h"
#include "operations/produccion/frmproduccionppal.h"
#include "printing/impresioncomprobante.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/operations/produccion_prueba.h"
#include "tests/printing/puesto_prueba.h"
#include "tests/printing/vistapdf_prueba.h"
#include "tests/support/sesionprueba.h"
#include "vouchers/tiposcomprobantes.h"

#include "platform/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// The checks run inside nested handlers: the menu command blocks on the list, the list's handler
// clicks "Nuevo", and that click blocks on the editor until its own handler leaves it. What
// follows the command therefore sees the finished work of both windows.
TEST_F(ProduccionTest, TheMenuOpensTheListWhereANewOrderIsMadeAndDeleted)
{
    SesionPrueba sesion(true);
    Respuestas r;
    // Answers the article picker with the table and a quantity of 2 when the editor asks for an
    // article.
    r.articulos = { { kMesa, "2" } };
    Dialogos d(r);
    MsjGuion guion;
    guion.responderSi();
    AlMostrarse<TFrmProduccionPpal>([&](TFrmProduccionPpal *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Producciones disponibles"));
        EXPECT_EQ(f->CboEstado->currentText(), QStringLiteral("Pendiente"));
        EXPECT_FALSE(f->BtnEdita->isEnabled());
        // Registered before the click on BtnNuevo, which opens the editor and returns when it
        // closes.
        AlMostrarse<TFrmProduccionABM>([&](TFrmProduccionABM *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Nuevo Produccion"));
            EXPECT_EQ(e->LblNro->text(), QStringLiteral("SIN DEFINIR"));
            EXPECT_FALSE(e->BtnGuardar->isEnabled());
            e->BtnAgregar->click();
            EXPECT_TRUE(e->BtnGuardar->isEnabled());
            e->BtnGuardar->click();
            // Saving turns "Guardar" off again, as nothing is left to store, and brings out
            // "Confirmar", which needs a stored order.
            EXPECT_FALSE(e->BtnGuardar->isEnabled());
            EXPECT_FALSE(e->BtnConfirmar->isHidden());
            e->BtnSalir->click();
        });
        f->BtnNuevo->click();
        // The list has reloaded by the time the click returns, and shows the new order under the
        // "Pendiente" filter.
        ASSERT_EQ(f->MyQProduccion->recordCount(), 1);
        EXPECT_TRUE(f->BtnEdita->isEnabled());
        EXPECT_EQ(f->Estado->currentMessage(), QStringLiteral("Produccion mostrados : 1"));
        EXPECT_EQ(f->DBGrid->cellText(0, 2), QStringLiteral("Pendiente"));
        EXPECT_EQ(f->DBGrid->cellText(0, 3), QStringLiteral("Stock"));
        f->BtnElimina->click();
        EXPECT_EQ(f->MyQProduccion->recordCount(), 0);
        f->CboEstado->setCurrentIndex(0); // "Todos": deleted orders never show
        EXPECT_EQ(f->MyQProduccion->recordCount(), 0);
        f->BtnSalir->click();
    });
    ComandoMenu(QStringLiteral("ActUsaProduccion"))();
    // The deletion's question is the sole message: saving the order and leaving the saved editor
    // asked nothing.
    EXPECT_EQ(guion.textos(), QStringList { "Seguro de eliminar el Produccion ?" });
    // Deleting marks the five tables and leaves the voucher.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Produccion WHERE Estado = 22"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ProduccionArticulos WHERE Estado <> 22"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ProduccionArticulosInsumos WHERE Estado <> 22"), 0);
    // Type 43 is the production order's voucher. It keeps state 20 although its order is now in
    // state 22.
    EXPECT_EQ(
        entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 43 AND Estado = 20"), 1);
    EXPECT_EQ(r.descripciones.size(), 1);
}

// Two clicks on "Agregar" use up six answers, since a refused article leads back to the picker.
// The first click loses the service and the nails and takes the table; the second loses the
// repeated table and the chair with quantity 0, then takes three chairs.
TEST_F(ProduccionTest, ANewOrderForStockRefusesWhatCannotBeProducedAndStoresOneUnit)
{
    SesionPrueba sesion(true);
    Respuestas r;
    // The service keeps no stock, the nails have no inputs; then the table, listed twice.
    r.articulos = { { kServicio, "1" }, { kClavo, "1" }, { kMesa, "2" }, { kMesa, "1" },
        { kSilla, "0" }, { kSilla, "3" } };
    // The answer for the later click on "Edita", which brings the table from two units down to
    // one.
    r.cantidades = { "1" };
    r.descripcion = QStringLiteral("Juego de comedor");
    Dialogos d(r);
    MsjGuion guion;
    const qint64 antes = proximoNro(TipoCmp::Produccion);
    auto f = editor();
    f->BtnAgregar->click();
    f->BtnAgregar->click();
    EXPECT_EQ(guion.textos(),
        QStringList({ "El Artículo (LUSTRE) no maneja Stock, imposible producir.",
            "El Artículo (CLAVO) no posee Insumos, imposible producir.",
            "El Artículo (MESA) ya se encuentra asignado.",
            "La cantidad a producir debe ser mayor que cero." }));
    // The table's tree exploded for its quantity: the top's boards are level 2.
    EXPECT_EQ(insumosEspacio(kMesa), QStringLiteral("201|1|2;203|2|4;202|1|8"));
    EXPECT_EQ(f->LblTotalInsumos->text(), QStringLiteral("48,00")); // the chair's, just added
    elegirArticulo(*f, kMesa);
    // The total follows the selected article: 48,00 for three chairs, then 64,00 for two tables.
    EXPECT_EQ(f->LblTotalInsumos->text(), QStringLiteral("64,00"));
    // A new quantity replaces the inputs with a fresh explosion.
    f->BtnEdita->click();
    // For one table the amounts are half of those above, with the same inputs and levels and no
    // leftover rows from the first explosion.
    EXPECT_EQ(insumosEspacio(kMesa), QStringLiteral("201|1|1;203|2|2;202|1|4"));
    // The chair goes up; the table stays selected when moved.
    elegirArticulo(*f, kSilla);
    f->BtnArriba->click();
    EXPECT_EQ(f->ArticuloActual(), kSilla);
    f->BtnArriba->click(); // already first: nothing
    // Drops the four refusals so that the check after the save sees only what the save itself
    // says.
    guion.limpiar();
    f->BtnGuardar->click();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();

    // The order takes the number read before the save, and the counter moves on by exactly one.
    EXPECT_EQ(proximoNro(TipoCmp::Produccion), antes + 1);
    const qint64 id = f->IdProduccion;
    ASSERT_NE(id, 0);
    // The number is padded with zeros to eight digits: 1 becomes 0003-00000001.
    const QString nro = QStringLiteral("0003-%1").arg(antes, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(r.descripciones, QStringList { nro + " para Stock" });
    // In order: the description answered, purpose 1 (stock), state 5 (pending), entity 5 and
    // branch 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Descripcion, TipoFinalidad, Estado, "
                                   "Id_Entidad, Id_Sucursal) FROM Produccion WHERE "
                                   "Id_Produccion = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("Juego de comedor|1|5|5|1"));
    // Each entry is article|place|quantity|state. The chair (210) was added second but holds place
    // 1 because it was moved up before the save.
    EXPECT_EQ(articulos(id), QStringLiteral("210|1|3|5;200|2|1|5"));
    // The voucher's lines carry the same articles, quantities and state as the order, and their
    // line numbers follow the places.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', V.NroDeRenglon, V.Id_Articulo, "
                                     "V.CodigoArticulo, CAST(V.Cantidad AS DOUBLE), V.Estado) "
                                     "FROM Ventas V JOIN Produccion P ON P.Id_Comprobante = "
                                     "V.Id_Comprobante WHERE P.Id_Produccion = %1 ORDER BY "
                                     "V.NroDeRenglon")
                          .arg(id)),
        QStringList({ "1|210|SILLA|3|5", "2|200|MESA|1|5" }));
    // Three inputs of the table (top, boards, legs) and two of the chair (legs, varnish). The legs
    // appear under both, since inputs are kept per article.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ProduccionArticulosInsumos WHERE "
                                    "Id_Produccion = %1")
                         .arg(id)),
        5);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', F.TipoComprobante, F.Estado) FROM "
                                   "Facturas F JOIN Produccion P ON P.Id_Comprobante = "
                                   "F.Id_Comprobante WHERE P.Id_Produccion = %1")
                        .arg(id))
                  .toString(),
        QStringLiteral("43|20"));
    // Stored: only the places and data change now, and nothing more is added.
    EXPECT_EQ(f->LblNro->text(), nro);
    EXPECT_TRUE(f->BtnAgregar->isHidden());
    EXPECT_FALSE(f->GrpDetalles->isEnabled());
    elegirArticulo(*f, kMesa);
    f->BtnArriba->click();
    f->BtnGuardar->click();
    // The second save works on the same order and swaps the places, leaving quantities and states
    // alone.
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|1|5;210|2|3|5"));
}

// The two answers for the order picker are the same customer order, one for each editor. The first
// editor stores a production order for it, so the second must be turned away.
TEST_F(ProduccionTest, AnOrderForACustomerOrderTakesItsProducibleArticlesOnce)
{
    SesionPrueba sesion(true);
    Respuestas r;
    r.pedidos = { kPedido, kPedido };
    Dialogos d(r);
    MsjGuion guion;
    auto f = editor();
    // Index 1 is the purpose "for a customer order". The articles then come from that order, which
    // is why "Agregar" disappears and the order's panel appears.
    f->CboFinalidad->setCurrentIndex(1);
    EXPECT_FALSE(f->PnlPedido->isHidden());
    EXPECT_TRUE(f->BtnAgregar->isHidden());
    f->BtnPedido->click();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    const QString cliente = GetCodigoNombreEmpresa(40);
    EXPECT_EQ(f->LblPedido->text(), QStringLiteral("0003-00000300 : ") + cliente);
    f->BtnGuardar->click();
    const qint64 id = f->IdProduccion;
    ASSERT_NE(id, 0);
    // The quantities come from the customer order, five tables and one chair, and both articles
    // start pending.
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|5|5;210|2|1|5"));
    ASSERT_EQ(r.descripciones.size(), 1);
    // The description offered trims the customer's text, while the label above shows it untrimmed.
    EXPECT_EQ(r.descripciones.front(),
        QStringLiteral("0003-00000001 por pedido 0003-00000300 de ") + cliente.trimmed());
    EXPECT_EQ(entero(QStringLiteral("SELECT Id_CompPedido FROM Produccion WHERE Id_Produccion = %1")
                         .arg(id)),
        kPedido);

    // The same order again is refused at the picker.
    auto g = editor();
    g->CboFinalidad->setCurrentIndex(1);
    guion.limpiar();
    g->BtnPedido->click();
    EXPECT_EQ(guion.textos(),
        QStringList { "El Pedido 0003-00000300, ya se encuentra asignado a otra Producion" });
}

// The customer order is free when picked and taken when saved. The check at the picker cannot see
// that, so the save has to check again and back out completely.
TEST_F(ProduccionTest, ACustomerOrderTakenMeanwhileIsRefusedInsideTheSave)
{
    SesionPrueba sesion(true);
    Respuestas r;
    r.pedidos = { kPedido };
    Dialogos d(r);
    MsjGuion guion;
    auto f = editor();
    f->CboFinalidad->setCurrentIndex(1);
    f->BtnPedido->click();
    // Another workstation stores an order for it before this one saves.
    exec("INSERT INTO Produccion (Id_Entidad, Id_Sucursal, Id_CompPedido, Estado) VALUES "
         "(5, 1, 300, 5)");
    // Read after the other order has been inserted, so a difference later on could come only from
    // this editor's refused save.
    const qint64 antes = proximoNro(TipoCmp::Produccion);
    guion.limpiar();
    f->BtnGuardar->click();
    EXPECT_EQ(guion.textos(),
        QStringList { "El Pedido 0003-00000300, ya se encuentra asignado a otra Producion" });
    // The editor stays in its new-order mode with its articles, which lets the same window try
    // again further down.
    EXPECT_EQ(f->Modo, TFrmProduccionABM::kModoNuevo);
    EXPECT_EQ(proximoNro(TipoCmp::Produccion), antes);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 43"), 0);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ProduccionArticulos"), 0);
    // An annulled or deleted order frees it.
    exec("UPDATE Produccion SET Estado = 22");
    guion.limpiar();
    // The competing order is now in state 22 and no longer holds the customer order, so the same
    // editor saves without choosing it again.
    f->BtnGuardar->click();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(f->Modo, TFrmProduccionABM::kModoGuardado);
}

// The customer order chosen earlier must not survive the change of purpose: the stored row has
// purpose 1 and no order id.
TEST_F(ProduccionTest, AnOrderSwitchedBackToStockTakesNoCustomerOrder)
{
    SesionPrueba sesion(true);
    Respuestas r;
    r.pedidos = { kPedido };
    Dialogos d(r);
    MsjGuion guion;
    auto f = editor();
    f->CboFinalidad->setCurrentIndex(1);
    f->BtnPedido->click();
    f->CboFinalidad->setCurrentIndex(0);
    EXPECT_TRUE(f->PnlPedido->isHidden());
    f->BtnGuardar->click();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', TipoFinalidad, IFNULL(Id_CompPedido, 0)) "
                                   "FROM Produccion WHERE Id_Produccion = %1")
                        .arg(f->IdProduccion))
                  .toString(),
        QStringLiteral("1|0"));
    // With no production order counted for it, the customer order can still be picked for another
    // one.
    EXPECT_EQ(ContarProduccionesPedido(kPedido), 0);
}

TEST_F(ProduccionTest, AFailedSaveLeavesNothingAndTheWorkspaceAsItWas)
{
    SesionPrueba sesion(true);
    Respuestas r;
    r.articulos = { { kMesa, "1" } };
    Dialogos d(r);
    MsjGuion guion;
    auto f = editor();
    f->BtnAgregar->click();
    exec("CREATE TRIGGER RechazaProduccion BEFORE INSERT ON ProduccionArticulosInsumos FOR EACH "
         "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'");
    // The trigger refuses the rows of inputs, so whatever the save writes ahead of them has to be
    // undone along with the number it took.
    const qint64 antes = proximoNro(TipoCmp::Produccion);
    f->BtnGuardar->click();
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("no se guardó nada")));
    EXPECT_EQ(proximoNro(TipoCmp::Produccion), antes);
    // The text goes straight after FROM, so the first two entries carry their own filter and count
    // production vouchers only.
    for (const char *t :
        { "Facturas WHERE TipoComprobante = 43", "Ventas WHERE TipoComprobante = 43", "Produccion",
            "ProduccionArticulos", "ProduccionArticulosInsumos" })
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
    // The editor still counts as new and changed and keeps its exploded inputs, so the user can
    // save again without re-entering anything.
    EXPECT_EQ(f->Modo, TFrmProduccionABM::kModoNuevo);
    EXPECT_TRUE(f->AMod);
    EXPECT_EQ(insumosEspacio(kMesa), QStringLiteral("201|1|1;203|2|2;202|1|4"));
    exec("DROP TRIGGER RechazaProduccion");
    guion.limpiar();
    // With the trigger gone the same window saves, and the number the failed attempt gave back is
    // the one used.
    f->BtnGuardar->click();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(proximoNro(TipoCmp::Produccion), antes + 1);
}

TEST_F(ProduccionTest, ClosingWithChangesAsks)
{
    SesionPrueba sesion(true);
    Respuestas r;
    r.articulos = { { kMesa, "1" }, { kMesa, "1" } };
    Dialogos d(r);
    MsjGuion guion;
    // Two answers for two attempts to leave: Cancel keeps the editor, No closes it and drops the
    // changes.
    guion.responder(QMessageBox::Cancel).responder(QMessageBox::No);
    auto f = editor();
    // The editor is shown because the checks on isVisible below would otherwise be false from the
    // start.
    f->show();
    f->BtnAgregar->click();
    f->BtnSalir->click();
    EXPECT_TRUE(f->isVisible()); // Cancel keeps it open
    f->BtnSalir->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(guion.textos(),
        QStringList(
            { "Desea guardar los cambios realizados?", "Desea guardar los cambios realizados?" }));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Produccion"), 0);
}

// Follows one order in a deposit from the first confirmation to its finish. The table is confirmed
// with too few legs in stock, a second click must not move it again, and the order cannot finish
// until the chair is produced as well.
TEST_F(ProduccionTest, ConfirmingMovesLevelOneInputsOutAndTheProductInOnce)
{
    SesionPrueba sesion(true);
    const qint64 id = ordenParaStock({ { kMesa, "2" }, { kSilla, "1" } }, kDeposito);
    // Two tables need 2 tops and 8 legs: five tops are enough, four legs are not. The nine boards
    // are there to show that level 2 is left alone.
    entrada(kTapa, kDeposito, "5");
    entrada(kPata, kDeposito, "4");
    entrada(kTabla, kDeposito, "9");
    Respuestas r;
    Dialogos d(r);
    MsjGuion guion;
    guion.responderSi();
    auto f = editor(id);
    EXPECT_EQ(f->LblDeposito->text(), QStringLiteral("TALLER - Taller"));
    elegirArticulo(*f, kMesa);
    f->BtnConfirmar->click();
    EXPECT_EQ(guion.textos(),
        QStringList { "Confirma la Producción del Artículo MESA,\resta acción afectará el Stock "
                      "de sus Insumos primarios. Continua ?" });
    // Level 1 leaves the deposit; the boards of the top (level 2) stay; the tables enter.
    EXPECT_EQ(stock(kTapa, kDeposito), QStringLiteral("3"));
    EXPECT_EQ(stock(kPata, kDeposito), QStringLiteral("-4"));
    EXPECT_EQ(stock(kTabla, kDeposito), QStringLiteral("9"));
    EXPECT_EQ(stock(kMesa, kDeposito), QStringLiteral("2"));
    // The shortage is told after the commit, with both amounts.
    ASSERT_EQ(r.notas.size(), 1);
    QString pata;
    GetCodYDescripcionArticulo(kPata, pata);
    EXPECT_EQ(r.notas.front(),
        QStringLiteral("Advertencia No hay Stock suficiente de ") + pata.trimmed()
            + QStringLiteral(", para Realizar la operación.\r • Stock requerido : 8,00\r • "
                             "Stock disponible : 4,00\r"));
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|2|11;210|2|1|5"));
    // The voucher's line is marked as produced too, so order and voucher stay in step.
    EXPECT_EQ(entero(QStringLiteral("SELECT V.Estado FROM Ventas V JOIN Produccion P ON "
                                    "P.Id_Comprobante = V.Id_Comprobante WHERE P.Id_Produccion "
                                    "= %1 AND V.Id_Articulo = 200")
                         .arg(id)),
        Estados::Producido);
    // The open workspace shows the new state without being loaded again.
    EXPECT_EQ(f->MyQProArts->fieldByName(QStringLiteral("Estado")).asInteger(), Estados::Producido);
    // The movements name the order's voucher; the product's comes first, then the inputs'.
    EXPECT_EQ(columna(QStringLiteral("SELECT S.Id_Articulo FROM Stock S JOIN Produccion P ON "
                                     "P.Id_Comprobante = S.Id_Comp WHERE P.Id_Produccion = %1 "
                                     "ORDER BY S.Id_Stock")
                          .arg(id)),
        QStringList({ "200", "201", "202" }));
    // A produced article is left alone.
    guion.limpiar();
    f->BtnConfirmar->click();
    EXPECT_TRUE(guion.pedidos().empty());
    // Still one movement for the table after the second click, which asked nothing.
    EXPECT_EQ(movimientos(kMesa), 1);

    // Finishing with the chair pending is refused; once it is produced the order finishes.
    f->BtnFinalizar->click();
    EXPECT_EQ(guion.textos(),
        QStringList { "La producción aun contiene Productos en Estado Pendiente." });
    // The refused finish leaves the order pending (state 5).
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Produccion WHERE Id_Produccion = %1").arg(id)),
        5);
    guion.limpiar();
    guion.responderSi();
    // The chair has to be selected first, since "Confirmar" works on the current article.
    elegirArticulo(*f, kSilla);
    f->BtnConfirmar->click();
    f->BtnFinalizar->click();
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Produccion WHERE Id_Produccion = %1").arg(id)),
        42);
    EXPECT_FALSE(f->BtnFinalizar->isEnabled());
    // Opened again, an order in state 42 comes up locked: its articles, its deposit and
    // responsible person, and the finish button.
    auto g = editor(id);
    EXPECT_FALSE(g->PnlBotonesArts->isEnabled());
    EXPECT_FALSE(g->PnlDepositoResponsable->isEnabled());
    EXPECT_FALSE(g->BtnFinalizar->isEnabled());
}

TEST_F(ProduccionTest, WithoutDepositTheGeneralStockIsCheckedAndDepositZeroMoves)
{
    SesionPrueba sesion(true);
    // No deposit is given, so the order is stored without one.
    const qint64 id = ordenParaStock({ { kSilla, "2" } });
    entrada(kPata, kDeposito, "10"); // the entity's general stock counts every deposit
    Respuestas r;
    Dialogos d(r);
    MsjGuion guion;
    guion.responderSi();
    auto f = editor(id);
    EXPECT_EQ(f->LblDeposito->text(), QStringLiteral("Sin depósito asignado"));
    f->BtnConfirmar->click();
    // Two chairs take 8 legs and 1 of varnish from deposit 0, which held neither. The legs are
    // missing from the note because the check used the general stock, where the 10 in the other
    // deposit cover the 8; the varnish is in no deposit.
    EXPECT_EQ(stock(kPata, 0), QStringLiteral("-8"));
    EXPECT_EQ(stock(kBarniz, 0), QStringLiteral("-1"));
    EXPECT_EQ(stock(kSilla, 0), QStringLiteral("2"));
    ASSERT_EQ(r.notas.size(), 1);
    EXPECT_FALSE(r.notas.front().contains(QStringLiteral("PATA")));
    EXPECT_TRUE(r.notas.front().contains(QStringLiteral("BARNIZ")));
}

// Both header pickers are offered the column's current id under their caption; a choice is shown
// at once and a cancelled pick leaves the header as it was.
TEST_F(ProduccionTest, TheHeaderPickersOfferTheCurrentIdAndShowTheChoice)
{
    SesionPrueba sesion(true);
    Respuestas r;
    Dialogos d(r);
    MsjGuion guion;
    QStringList ofrecidos;
    // The hook reads this by reference, so the test can change its answer between clicks: 60 is
    // chosen first, then 0 makes it cancel.
    qint64 elegido = 60;
    platform::ScopedHook<bool(const QString &, qint64 &)> responsable(
        DialogosProduccion().ElegirResponsable, [&](const QString &titulo, qint64 &id) {
            // Noted before the answer is given, so each entry holds the id the editor passed in.
            ofrecidos << titulo + u'|' + QString::number(id);
            if (elegido == 0)
                return false;
            id = elegido;
            return true;
        });
    auto f = editor();
    f->BtnResponsable->click();
    elegido = 0;
    f->BtnResponsable->click();
    // A single answer for two clicks: the second finds the list empty and counts as cancelled.
    r.depositos.push_back(kDeposito);
    f->BtnDeposito->click();
    f->BtnDeposito->click(); // no answer left: cancelled
    // The second offer is 60, which shows that the first choice had already reached the header.
    EXPECT_EQ(
        ofrecidos, QStringList({ "Seleccione un Responsable|0", "Seleccione un Responsable|60" }));
    EXPECT_EQ(f->LblResponsable->text(), GetCodigoNombreEmpresa(60));
    EXPECT_EQ(f->LblDeposito->text(), QStringLiteral("TALLER - Taller"));
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
}

// The product moves first and the inputs after it: a refusal of either, the first line or the
// last, leaves nothing moved and the article pending, and a retry moves everything once.
TEST_F(ProduccionTest, AFailedProductMovementLeavesNoInputMovedAndARetryMovesOnce)
{
    SesionPrueba sesion(true);
    // The table is the product, so its movement is the first written; the legs are the last of its
    // inputs. The two rounds therefore fail at either end of the sequence.
    for (const qint64 rechazado : { kMesa, kPata }) {
        SCOPED_TRACE(rechazado);
        const qint64 id = ordenParaStock({ { kMesa, "1" } });
        const qint64 antes = entero("SELECT COUNT(*) FROM Stock");
        exec(QStringLiteral("CREATE TRIGGER Rechaza BEFORE INSERT ON Stock FOR EACH ROW BEGIN IF "
                            "NEW.Id_Articulo = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT "
                            "= 'sin lugar'; END IF; END")
                 .arg(rechazado));
        Respuestas r;
        Dialogos d(r);
        MsjGuion guion;
        // One Yes for the refused confirmation and one for the retry.
        guion.responderSi().responderSi();
        auto f = editor(id);
        f->BtnConfirmar->click();
        // The question and then the error, which carries the database's own message.
        ASSERT_EQ(guion.pedidos().size(), 2u);
        EXPECT_TRUE(guion.ultimo().texto.contains(QStringLiteral("sin lugar")));
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Stock"), antes);
        EXPECT_EQ(articulos(id), QStringLiteral("200|1|1|5"));
        // The shortage note belongs to a committed confirmation, so the refused one gives none,
        // although there is no stock at all.
        EXPECT_TRUE(r.notas.isEmpty());
        exec("DROP TRIGGER Rechaza");
        f->BtnConfirmar->click();
        // One row for the table, one for the top and one for the legs.
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Stock"), antes + 3);
        EXPECT_EQ(articulos(id), QStringLiteral("200|1|1|11"));
    }
    // One movement for each of the two rounds, so the failed attempts left none: 2 x 4 legs gives
    // -8 and two tables came in.
    EXPECT_EQ(movimientos(kTapa), 2);
    EXPECT_EQ(movimientos(kPata), 2);
    EXPECT_EQ(stock(kPata), QStringLiteral("-8"));
    EXPECT_EQ(stock(kMesa), QStringLiteral("2"));
}

// An order holding the article twice: a deleted row never answers for it, and of two live rows
// the older does (a produced older row leaves the newer one pending and nothing moved).
TEST_F(ProduccionTest, TheArticlesOldestLiveRowAnswersForIt)
{
    SesionPrueba sesion(true);
    const struct
    {
        // The state given to the older row; the newer one is pending in both cases.
        int estadoViejo;
        TResultadoConfirmacion resultado;
        const char *filas;
        int movimientos;
    } casos[] = {
        { 22, TResultadoConfirmacion::Confirmado, "200|1|1|22;200|2|1|11", 3 },
        { 11, TResultadoConfirmacion::NoPendiente, "200|1|1|11;200|2|1|5", 0 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estadoViejo);
        const qint64 id = ordenParaStock({ { kMesa, "1" } });
        // Copies the order's article into a second row at place 2, still pending. The update after
        // it then changes just the row at place 1.
        exec(QStringLiteral("INSERT INTO ProduccionArticulos (Id_Produccion, Id_Comprobante, "
                            "Id_Articulo, Orden, Cantidad, Estado) SELECT Id_Produccion, "
                            "Id_Comprobante, Id_Articulo, 2, Cantidad, 5 FROM ProduccionArticulos "
                            "WHERE Id_Produccion = %1")
                 .arg(id));
        exec(QStringLiteral("UPDATE ProduccionArticulos SET Estado = %1 WHERE Id_Produccion = %2 "
                            "AND Orden = 1")
                 .arg(c.estadoViejo)
                 .arg(id));
        // The table of movements keeps the rows of the earlier case, so each case is measured as a
        // difference.
        const qint64 antes = entero("SELECT COUNT(*) FROM Stock");
        EXPECT_EQ(ConfirmarArticuloProduccion(id, kMesa), c.resultado);
        EXPECT_EQ(articulos(id), QLatin1String(c.filas));
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Stock") - antes, c.movimientos);
    }
}

// What the stored order says decides, whatever the workspace shows: an order no longer pending
// moves nothing and says nothing, one that lost its voucher is refused with its message, and an
// order without a deposit moves stock in deposit 0.
TEST_F(ProduccionTest, TheStoredOrderDecidesWhatAConfirmationMoves)
{
    SesionPrueba sesion(true);
    const struct
    {
        // Each change is made directly in the database after the order is stored. CONCAT_WS skips
        // NULL, so an article whose state was set to NULL reads "200|1|1" with no fourth field.
        const char *cambio; // %1: the order's id
        TResultadoConfirmacion resultado;
        const char *mensaje;
        const char *estado;
        int movimientos;
    } casos[] = {
        { "UPDATE Produccion SET Estado = 42 WHERE Id_Produccion = %1",
            TResultadoConfirmacion::NoPendiente, "", "200|1|1|5", 0 },
        { "UPDATE Produccion SET Estado = NULL WHERE Id_Produccion = %1",
            TResultadoConfirmacion::NoPendiente, "", "200|1|1|5", 0 },
        { "UPDATE ProduccionArticulos SET Estado = NULL WHERE Id_Produccion = %1",
            TResultadoConfirmacion::NoPendiente, "", "200|1|1", 0 },
        { "DELETE F FROM Facturas F JOIN Produccion P ON P.Id_Comprobante = F.Id_Comprobante "
          "WHERE P.Id_Produccion = %1",
            TResultadoConfirmacion::Fallo,
            "No se encuentra el comprobante de la producción: no se movió el Stock.", "200|1|1|5",
            0 },
        { "UPDATE Produccion SET Id_DepositoStock = NULL WHERE Id_Produccion = %1",
            TResultadoConfirmacion::Confirmado, "", "200|1|1|11", 3 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cambio);
        const qint64 id = ordenParaStock({ { kMesa, "1" } }, kDeposito);
        exec(QString::fromUtf8(c.cambio).arg(id));
        const qint64 antes = entero("SELECT COUNT(*) FROM Stock");
        // An empty message in the table of cases means that nothing was shown at all, for a
        // confirmation as much as for an order no longer pending.
        MsjGuion guion;
        EXPECT_EQ(ConfirmarArticuloProduccion(id, kMesa), c.resultado);
        EXPECT_EQ(guion.textos().join(u'|'), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(articulos(id), QLatin1String(c.estado));
        EXPECT_EQ(entero("SELECT COUNT(*) FROM Stock") - antes, c.movimientos);
    }
    // The last order moved its product into deposit 0, not the deposit it had.
    EXPECT_EQ(stock(kMesa, 0), QStringLiteral("1"));
    // The first four cases moved nothing, so the deposit their orders named is still at 0.
    EXPECT_EQ(stock(kMesa, kDeposito), QStringLiteral("0"));
    EXPECT_EQ(stock(kPata, 0), QStringLiteral("-4"));
}

TEST_F(ProduccionTest, ADeletedInputIsNotMovedAndAnArticleWithoutInputsMovesItselfOnly)
{
    SesionPrueba sesion(true);
    // The orders differ in what is left to move: the table loses one of its inputs, the chair
    // both, and each product must still come in.
    const qint64 id = ordenParaStock({ { kMesa, "2" }, { kSilla, "1" } });
    // The top is deleted from the table's inputs; the chair keeps none at all.
    exec(QStringLiteral("UPDATE ProduccionArticulosInsumos SET Estado = 22 WHERE Id_Produccion = "
                        "%1 AND (Id_ArtInsumo = %2 OR Id_Articulo = %3)")
             .arg(id)
             .arg(kTapa)
             .arg(kSilla));
    EXPECT_EQ(ConfirmarArticuloProduccion(id, kMesa), TResultadoConfirmacion::Confirmado);
    EXPECT_EQ(ConfirmarArticuloProduccion(id, kSilla), TResultadoConfirmacion::Confirmado);
    EXPECT_EQ(movimientos(kTapa), 0);
    EXPECT_EQ(movimientos(kTabla), 0); // level 2
    // Just the two tables' legs, 2 x 4. The chair's own four were deleted with its inputs; moved
    // by mistake, they would give -12.
    EXPECT_EQ(stock(kPata), QStringLiteral("-8"));
    EXPECT_EQ(movimientos(kBarniz), 0);
    EXPECT_EQ(stock(kMesa), QStringLiteral("2"));
    EXPECT_EQ(stock(kSilla), QStringLiteral("1"));
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|2|11;210|2|1|11"));
}

TEST_F(ProduccionTest, ConfirmAllSkipsProducedArticlesAndStopsAtTheFirstNo)
{
    SesionPrueba sesion(true);
    // The top can be produced as well, since it is made of boards, so the order has three articles
    // to go through.
    const qint64 id = ordenParaStock({ { kMesa, "1" }, { kSilla, "1" }, { kTapa, "1" } });
    Respuestas r;
    Dialogos d(r);
    MsjGuion guion;
    guion.responderSi();
    auto f = editor(id);
    elegirArticulo(*f, kSilla);
    f->BtnConfirmar->click();
    guion.limpiar();
    // Yes for the table and No for the top. The chair between them is already produced and must
    // not use up an answer.
    guion.responderSi().responderNo();
    f->BtnConfirmarTodos->click();
    EXPECT_EQ(guion.pedidos().size(), 2u); // the table, then No for the top
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|1|11;210|2|1|11;201|3|1|5"));
}

TEST_F(ProduccionTest, AnotherWorkstationsConfirmationIsNotRepeated)
{
    SesionPrueba sesion(true);
    const qint64 id = ordenParaStock({ { kMesa, "1" } });
    Respuestas r;
    Dialogos d(r);
    auto f = editor(id);
    // Confirmed meanwhile elsewhere: this workspace still shows it pending.
    EXPECT_EQ(ConfirmarArticuloProduccion(id, kMesa), TResultadoConfirmacion::Confirmado);
    MsjGuion guion;
    guion.responderSi();
    f->BtnConfirmar->click();
    // The editor still asks, since it believes the article is pending, and then tells the user
    // about the outcome.
    EXPECT_EQ(guion.textos().size(), 2);
    EXPECT_EQ(movimientos(kMesa), 1);
    // The workspace takes over the stored state although this window moved nothing.
    EXPECT_EQ(f->MyQProArts->fieldByName(QStringLiteral("Estado")).asInteger(), Estados::Producido);
}

// Inside a caller's unit the confirmation's last call does not commit: the caller's rollback
// takes the movements and the produced state back with the rest of its work; on its own, the
// confirmation stands.
TEST_F(ProduccionTest, AConfirmationInsideACallersUnitGoesWithThatUnit)
{
    SesionPrueba sesion(true);
    const qint64 id = ordenParaStock({ { kMesa, "1" } });
    {
        // This transaction is left without a commit, so the end of the block rolls it back. The
        // confirmation inside reports success but must not commit on its own.
        TTransaccion tx;
        ASSERT_TRUE(tx.abierta());
        EXPECT_EQ(ConfirmarArticuloProduccion(id, kMesa), TResultadoConfirmacion::Confirmado);
        // Read on another connection: nothing committed yet.
        EXPECT_EQ(movimientos(kMesa), 0);
        EXPECT_EQ(articulos(id), QStringLiteral("200|1|1|5"));
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Stock"), 0);
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|1|5"));
    // The rollback made the article pending again, so the same call now goes through and its
    // movements are kept.
    EXPECT_EQ(ConfirmarArticuloProduccion(id, kMesa), TResultadoConfirmacion::Confirmado);
    EXPECT_EQ(movimientos(kMesa), 1);
    EXPECT_EQ(stock(kPata), QStringLiteral("-4"));
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|1|11"));
}

// The menu command is blocked on the first list while its handler asks for a second. That request
// has to return at once and raise the open window instead of stacking another modal one.
TEST_F(ProduccionTest, ASecondOpeningBringsTheOpenListForward)
{
    SesionPrueba sesion(true);
    // Counts the visible lists among the application's top-level windows; 1 means that no second
    // one was opened.
    const auto listas = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<TFrmProduccionPpal *>(w) && w->isVisible();
        return n;
    };
    int vistas = 0;
    AlMostrarse<TFrmProduccionPpal>([&](TFrmProduccionPpal *f) {
        ++vistas;
        // Another window takes the focus first; without it the list would already be active and
        // coming forward would prove nothing.
        QWidget otra;
        otra.show();
        otra.activateWindow();
        // Activation arrives through the event loop, so the test gives it time before looking at
        // the active window.
        QTest::qWait(50);
        ASSERT_EQ(QApplication::activeWindow(), &otra);
        // A list stacked by mistake is closed so that the test ends.
        QTimer::singleShot(2000, [f] {
            auto *segunda = qobject_cast<TFrmProduccionPpal *>(QApplication::activeModalWidget());
            if (segunda && segunda != f)
                segunda->reject();
        });
        // Called from inside the open list: it returns Cancel without a new list appearing, and
        // the count of showings below stays at 1.
        EXPECT_EQ(MostrarProducciones(), QMessageBox::Cancel);
        EXPECT_EQ(listas(), 1);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeWindow(), f);
        f->BtnSalir->click();
    });
    ComandoMenu(QStringLiteral("ActUsaProduccion"))();
    EXPECT_EQ(vistas, 1);
    // Once closed, it opens again.
    AlMostrarse<TFrmProduccionPpal>([&](TFrmProduccionPpal *f) {
        ++vistas;
        f->BtnSalir->click();
    });
    ComandoMenu(QStringLiteral("ActUsaProduccion"))();
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(listas(), 0);
}

TEST_F(ProduccionTest, TheListsExitRejectsF2AcceptsAndTheStateFilterFollowsTheGrid)
{
    SesionPrueba sesion(true);
    AlMostrarse<TFrmProduccionPpal>([](TFrmProduccionPpal *f) {
        // The next control Tab reaches.
        const auto siguiente = [](QWidget *w) {
            QWidget *n = w->nextInFocusChain();
            while (n != w && (!(n->focusPolicy() & Qt::TabFocus) || w->isAncestorOf(n)))
                n = n->nextInFocusChain();
            return n;
        };
        EXPECT_EQ(siguiente(f->DBGrid), f->CboEstado);
        EXPECT_EQ(siguiente(f->CboEstado), f->BtnNuevo);
        f->BtnSalir->click();
    });
    EXPECT_EQ(MostrarProducciones(), QMessageBox::Cancel);
    // F2 closes the list as accepted, so the caller gets Ok where the exit button gave Cancel.
    AlMostrarse<TFrmProduccionPpal>([](TFrmProduccionPpal *f) { QTest::keyClick(f, Qt::Key_F2); });
    EXPECT_EQ(MostrarProducciones(), QMessageBox::Ok);
}

TEST_F(ProduccionTest, TheEditorPrintsTheOrderThroughTheShippedLayout)
{
    SesionPrueba sesion(true);
    const qint64 id = ordenParaStock({ { kMesa, "2" }, { kSilla, "1" } });
    // The workstation's layout folder holds what the program ships.
    PuestoFormularios puesto;
    // The folder is created before the copy, because QFile::copy does not make missing
    // directories.
    QDir().mkpath(puesto.carpeta());
    QDirIterator shipped(QStringLiteral(CORVANTA_FORMULARIOS_DIR "/defecto"), QDir::Files);
    while (shipped.hasNext()) {
        const QString archivo = shipped.next();
        ASSERT_TRUE(QFile::copy(archivo, puesto.archivo(QFileInfo(archivo).fileName())));
    }
    // As the log-in leaves them: the voucher types the entity prints.
    InicializarTiposComprobantes(2, false, true);
    // Clears the voucher types when the test ends, even if an assertion returns early, so that
    // they do not reach the next test.
    const auto tipos = qScopeGuard([] { LimpiarTiposComprobantes(); });
    // The point of sale is taken from the order's own voucher, as the layout folder is registered
    // under it below.
    const qint64 ptoVta = entero("SELECT Id_PtoVta FROM Facturas WHERE TipoComprobante = 43");
    InicializarRegSucursal(1, 5);
    InicializarRegPtoVta(ptoVta, 5);
    SetFormsPath(ptoVta, puesto.carpeta());
    // The fixture records prints without rendering them: here the real renderer previews, into
    // a PDF.
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        renderizador(ServiciosImpresionComprobante().ImprimirFormulario, {});
    impresion::VistaAPdf vista(puesto.dir.filePath(QStringLiteral("vista")));
    Respuestas r;
    Dialogos d(r);
    MsjGuion guion;
    auto f = editor(id);
    ASSERT_TRUE(f->BtnImprimir->isEnabled());
    f->BtnImprimir->click();
    // F7 prints as the button does, which accounts for the second file.
    QTest::keyClick(f.get(), Qt::Key_F7);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
    ASSERT_EQ(vista.archivos.size(), 2);
    EXPECT_EQ(vista.copias, QList<int>({ 1, 1 }));
    const QString texto = impresion::TextoPdf(vista.archivos.front());
    ASSERT_FALSE(texto.isEmpty());
    // The articles in their order, each followed by its inputs, one hyphen per level.
    qsizetype desde = 0;
    for (const char *fila :
        { "ORDEN DE PRODUCCIÓN", "0003-00000001", "para Stock", "* MESA - Mesa de roble",
            "- TAPA - Tapa de roble", "-- TABLA - Tabla de roble", "- PATA - Pata torneada",
            "* SILLA - Silla de roble", "- PATA - Pata torneada", "- BARNIZ - Barniz marino" }) {
        const qsizetype en = texto.indexOf(QString::fromUtf8(fila), desde);
        EXPECT_GE(en, 0) << fila << "\n" << texto.toStdString();
        desde = en < 0 ? desde : en + 1;
    }
    EXPECT_EQ(impresion::TextoPdf(vista.archivos.back()), texto);
}

} // namespace
} // namespace pruebas
