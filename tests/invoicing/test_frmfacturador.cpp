// The invoicing screen driven as a user would: its layout in every mode, the company panel, the
// company search, a final consumer without company, and article codes typed into the line grid.

#include "articles/dtmodarticulos.h"
#include "companies/frmempresasmuestra.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "invoicing/disenofacturador.h"
#include "invoicing/pantalla/entradasfacturador.h"
#include "invoicing/pantalla/grillarenglones.h"
#include "invoicing/tipocomprobantefacturador.h"
#include "platform/gradientpanel.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/altacomprobantes.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Each test opens the invoicing form through abrir, or mostrar where focus and typing matter, and
// compares three views of it: the widgets, the draft voucher read with textoCabecera and
// textoRenglon, and the messages gathered by MsjGuion. The order of steps is part of what is
// tested. Branch options are written and the branch positioned before the form opens; the company
// or customer is entered before iniciarComprobante, and the line grid gets its focus after that. A
// test that needs a second form calls cerrar first. One test opens no form and calls
// BotonesPendientes directly.
class FrmFacturadorTest : public PantallaFacturadorTest
{
};

// Turns a blank-separated list into a QStringList, so "Emp Datos" gives Emp and Datos. Empty parts
// are skipped, so an extra blank adds no entry. The comparison with the result is by content and
// by order.
QStringList partes(const char *texto)
{
    return QString::fromLatin1(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Opens the form once per mode and compares it with one table row. The strings above the table are
// shared by modes with the same layout, so changing one of them changes the expectation of each
// row that uses it.
TEST_F(FrmFacturadorTest, DisenioDeCadaModo)
{
    // Every user switch is on (vehicles, lots, deposits), no branch option is set.
    const char *art = "CodigoArticulo Cantidad Descripcion ImportePantallaunitario PorcDescuento "
                      "ImportePantalla";
    const char *artVehLote = "CodigoArticulo Cantidad Descripcion TieneVehiculo TieneLote "
                             "ImportePantallaunitario PorcDescuento ImportePantalla";
    const char *artVeh = "CodigoArticulo Cantidad Descripcion TieneVehiculo "
                         "ImportePantallaunitario PorcDescuento ImportePantalla";
    const char *serv = "CodigoArticulo Concepto PorcDescuento ImportePantalla";
    const char *stock = "CodigoArticulo Cantidad Descripcion";
    const char *venta = "Emp Datos Totales Vendedor PtoVta";
    const char *sinVendedor = "Emp Datos Totales PtoVta";
    const char *compra = "Emp Datos Totales Right Misc ModPrecio";
    struct Caso
    {
        TFacturador modo;
        // Field names from left to right: a column in the wrong place fails the test just as a
        // missing one does.
        const char *columnas;
        // Must follow the order of the paneles array in the loop below, because the visible names
        // are gathered in that order. "PtoVta Vendedor" would fail even with both panels shown.
        const char *paneles;
    };
    using F = TFacturador;
    const Caso casos[] = {
        { F::TFFactArticulos, artVehLote, venta },
        { F::TFFactConcepto, serv, venta },
        { F::TFNCreArticulos, artVehLote, venta },
        { F::TFNCreConcepto, serv, venta },
        { F::TFNDebArticulos, art, venta },
        { F::TFNDebConcepto, serv, venta },
        { F::TFRemitoArticulos, artVehLote, venta },
        { F::TFPresupuestoArticulos, art, venta },
        { F::TFPresupuestoConcepto, serv, venta },
        { F::TFNPedidoArticulos, artVeh, venta },
        { F::TFNPedidoArticulosExpress, art, "Totales Vendedor PtoVta Right Express EmpExpress" },
        { F::TFNPedidoConcepto, serv, venta },
        { F::TFFCompraArticulos, art, compra },
        { F::TFFCompraConcepto, serv, compra },
        { F::TFNCreCompraArticulos, art, compra },
        { F::TFNCreCompraConcepto, serv, compra },
        { F::TFNDebCompraArticulos, art, compra },
        { F::TFNDebCompraConcepto, serv, compra },
        { F::TFNOrdenCompraArticulos, art, sinVendedor },
        { F::TFNOrdenCompraConcepto, serv, sinVendedor },
        { F::TFNDebChequesRech, art, venta },
        { F::TFNDebCompraChequesRech, art, compra },
        { F::TFDespachoAPlaza, art, compra },
        { F::TFIngresoStock, stock, "Vendedor PtoVta" },
        { F::TFEgresoStock, stock, "Vendedor PtoVta" },
        { F::TFOrdenTrabajo, art, sinVendedor },
        { F::TFGastoBancario, art, "Emp Datos Totales Right ModPrecio" },
        { F::TFPresupuestoCompraArticulos, art, compra },
        { F::TFRemitoCompraArticulos, artVehLote, compra },
    };
    // Ties the table to the number of modes: a mode added to that count without a row here stops
    // the test before any form opens.
    ASSERT_EQ(std::size(casos), size_t(CantidadModosFacturador));
    for (const Caso &c : casos) {
        // Adds the mode's title to each failure inside the loop; without it a failed comparison
        // would not tell which of the modes was open.
        SCOPED_TRACE(TituloFacturador(c.modo).toStdString());
        TFrmFacturador &frm = abrir(c.modo);
        EXPECT_EQ(frm.JvLblTitulo->text(), TituloFacturador(c.modo));
        EXPECT_EQ(frm.DBGrdFact->CamposVisibles(), partes(c.columnas));
        // Short names for the widgets used in the table. A new panel has to be added here as well
        // as in the strings, otherwise its visibility is not compared.
        const std::pair<const char *, QWidget *> paneles[] = { { "Emp", frm.PnlEmp },
            { "Datos", frm.PnlDatos }, { "Totales", frm.PnlTotales },
            { "Vendedor", frm.PnlVendedor }, { "PtoVta", frm.PnlPtovta }, { "Right", frm.PnlRight },
            { "Misc", frm.PnlMisc }, { "ModPrecio", frm.JvXPBtnModPrecio },
            { "Express", frm.PnlExpress }, { "EmpExpress", frm.PnlEmpExpress } };
        QStringList visibles;
        // isHidden looks at the widget's own state, whereas isVisible also needs every parent to
        // be shown, so the result does not depend on the form being on screen.
        for (const auto &[nombre, w] : paneles)
            if (!w->isHidden())
                visibles << QString::fromLatin1(nombre);
        EXPECT_EQ(visibles, partes(c.paneles));
        // The deposit panel is outside the table because it does not depend on the mode: it
        // follows the user's deposit switch, which is on here and is turned off in the next test.
        EXPECT_FALSE(frm.PnlDeposito->isHidden());
        // A screen without a voucher: no pending-voucher buttons, nothing to finish, the empty
        // picture (green on purchases, as the heading's end).
        for (QPushButton *b : { frm.cxBtnRemitos, frm.cxBtnPresup, frm.cxBtnPedidos,
                 frm.cxBtnOrdenTrabajo, frm.cxBtnCopiarCmp, frm.cxBtnChequesRech })
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_FALSE(frm.cxBtnSalir->isHidden());
        EXPECT_FALSE(frm.cxBtnTerminar->isEnabled());
        // Comparing two booleans checks both directions: a purchase without the green fails, and
        // so does a sale or a stock entry with it.
        EXPECT_EQ(frm.PnlTitulo->endColor() == QColor(0, 128, 0), ModosCompra.contiene(c.modo));
        EXPECT_FALSE(frm.ImgTipo->pixmap().isNull()) << "la imagen vacía es un recurso propio";
        EXPECT_EQ(frm.JvEditCuenta->text(), QStringLiteral("Sin cuenta"));
        // Only the first 25 characters are compared, exactly the length of the expected text, so
        // whatever follows in the status panel is free to change.
        EXPECT_EQ(frm.Status(0).left(25), QStringLiteral("F3 / F5 : Buscar Empresa "));
        cerrar();
    }
}

// Turns the switches the other way round from the previous test: branch options on and user
// switches off, so the extra columns seen here come from the branch alone.
TEST_F(FrmFacturadorTest, OpcionesDeLaSucursalEnLaGrilla)
{
    // EditaPrecio is the one option set to 0; it shows up below as a read-only unit price, not as
    // a missing column.
    exec("UPDATE Sucursales SET CodExtensoAlFacturar = 1, ImprimePaquetesEnFactura = 1, "
         "ImprimePiezasEnFactura = 1, UsaMarcasEnArticulos = 1, ImprimeObsArticuloEnFactura = 1, "
         "EditaPrecio = 0 "
         "WHERE Id_Sucursal = 1");
    // Comes after the UPDATE and before the form opens, as the column list expected below depends
    // on the values just written.
    ASSERT_TRUE(PosicionarSucursal(1));
    TFrmFacturador &frm = abrir(TFacturador::TFFactArticulos);
    // The form was already laid out with these switches on when it opened, so hiding the actions
    // needs a second InicFacturador before the columns and the deposit panel are compared.
    frm.Edicion().ActUsaVehiculos->setVisible(false);
    frm.Edicion().ActArticulosUsaLotesSerie->setVisible(false);
    frm.Edicion().ActUsaDepositos->setVisible(false);
    frm.InicFacturador();
    // The bar code replaces the code and comes first; the unit price is read-only without
    // the branch's "edits price".
    EXPECT_EQ(frm.DBGrdFact->CamposVisibles(),
        partes("CodigoExtensoArticulo Paquetes Piezas Cantidad Descripcion Marca Observacion "
               "ImportePantallaunitario PorcDescuento ImportePantalla"));
    EXPECT_TRUE(frm.PnlDeposito->isHidden());
    // The data set of the draft lines. Read-only is checked on its fields, since a column can be
    // shown and still refuse typing, as Marca does.
    platform::Query &d = *frm.Edicion().MyQCompDetTMP();
    EXPECT_TRUE(d.fieldByName(QStringLiteral("ImportePantallaunitario")).isReadOnly());
    EXPECT_TRUE(d.fieldByName(QStringLiteral("Marca")).isReadOnly());
    EXPECT_FALSE(d.fieldByName(QStringLiteral("Cantidad")).isReadOnly());
    // The position is looked up by field name because the set of columns, and with it each index,
    // changes with the options.
    const int col = frm.DBGrdFact->ColumnaCampo(QStringLiteral("CodigoExtensoArticulo"));
    EXPECT_EQ(frm.DBGrdFact->model()->headerData(col, Qt::Horizontal).toString(),
        QStringLiteral("Cod.Bar."));
    EXPECT_EQ(frm.DBGrdFact->columnWidth(col), 94);

    // Purchases and services keep neither packages nor pieces.
    cerrar();
    // The branch options are still on, so the bar code stays first; Cantidad follows it directly,
    // where the sale had Paquetes and Piezas in between.
    EXPECT_EQ(abrir(TFacturador::TFFCompraArticulos).DBGrdFact->CamposVisibles().mid(0, 3),
        partes("CodigoExtensoArticulo Cantidad Descripcion"));
}

// Checks that the button captions carry the number of vouchers still pending and that a type with
// none keeps its button, disabled.
TEST_F(FrmFacturadorTest, BotonesDeComprobantesPendientesConSusCantidades)
{
    // Three vouchers of type 25 with 8 as second argument are the ones counted in "Remitos[3]".
    // The one saved with 9 must stay out, otherwise the caption would read 4. The single voucher
    // of type 22 gives "Presupuestos[1]".
    for (int i = 0; i < 3; ++i)
        guardarComprobante(25, 8);
    guardarComprobante(25, 9); // already invoiced
    guardarComprobante(22, 8);
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    // The company goes in first: once the voucher has started its panel is disabled, as checked
    // below, and the code could no longer be typed.
    Completar(frm.DBEditCodigoEmp, QStringLiteral("C40"));
    iniciarComprobante(frm.Edicion());
    frm.DBGrdFact->setFocus();
    // An ASSERT, because the buttons checked next describe a started voucher; without the start
    // their failures would only mislead.
    ASSERT_TRUE(frm.Edicion().InicializoComp);
    EXPECT_EQ(frm.ImagenTipoMostrada(), QStringLiteral("ImgFactA"));
    EXPECT_FALSE(frm.PnlEmp->isEnabled());
    EXPECT_TRUE(frm.cxBtnRemitos->isVisible());
    EXPECT_TRUE(frm.cxBtnRemitos->isEnabled());
    EXPECT_EQ(frm.cxBtnRemitos->text(), QStringLiteral("Remitos[3]"));
    EXPECT_EQ(frm.cxBtnPresup->text(), QStringLiteral("Presupuestos[1]"));
    EXPECT_TRUE(frm.cxBtnPresup->isEnabled());
    EXPECT_TRUE(frm.cxBtnPedidos->isVisible());
    EXPECT_FALSE(frm.cxBtnPedidos->isEnabled()) << "sin pedidos pendientes";
    EXPECT_TRUE(frm.cxBtnCopiarCmp->isVisible());
    EXPECT_FALSE(frm.cxBtnChequesRech->isVisible());
    // The first form is closed before the quote opens; the reference frm must not be used after
    // this.
    cerrar();

    // A quote offers no delivery notes.
    TFrmFacturador &presup = mostrar(TFacturador::TFPresupuestoArticulos);
    Completar(presup.DBEditCodigoEmp, QStringLiteral("C40"));
    iniciarComprobante(presup.Edicion());
    presup.DBGrdFact->setFocus();
    EXPECT_FALSE(presup.cxBtnRemitos->isVisible());
    EXPECT_FALSE(presup.cxBtnPresup->isVisible());
}

// Checks the rule behind the buttons without a form or stored vouchers: mode, voucher type and
// counts go in, and the visibility, enabling and text of each button come out.
TEST_F(FrmFacturadorTest, BotonesPendientesSegunTipo)
{
    // The first count, 2, returns in the text "Remitos[2]". The 0 belongs to the orders, whose
    // button is expected to be visible but disabled.
    const TConteosPendientes c { 2, 1, 4, 0 };
    struct Caso
    {
        TFacturador modo;
        int tipo;
        // Letters have to be in the order R P D O S C, the order in which the loop below tests the
        // buttons. A delivery note therefore expects "PDOS": everything but R and C.
        const char *visibles; // R remitos, P presupuestos, D pedidos, O orden de trabajo, S
                              // similar, C cheques
    };
    using F = TFacturador;
    const Caso casos[] = {
        { F::TFFactArticulos, 13, "RPDS" },
        { F::TFRemitoArticulos, 25, "PDOS" },
        { F::TFNPedidoArticulos, 6, "PS" },
        { F::TFFCompraArticulos, 27, "PDS" },
        { F::TFPresupuestoArticulos, 22, "S" },
        { F::TFNDebChequesRech, 16, "C" },
        { F::TFNDebCompraChequesRech, 32, "C" },
    };
    for (const Caso &k : casos) {
        const TBotonesPendientes b
            = BotonesPendientes(k.modo, k.tipo, c, true, true, QStringLiteral("Remito "));
        // Gathers visibility only. D appears for the invoice although no orders are pending,
        // because a count of zero disables the button and does not hide it.
        QString v;
        for (const auto &[letra, boton] :
            { std::pair { 'R', b.Remitos }, { 'P', b.Presupuestos }, { 'D', b.Pedidos },
                { 'O', b.OrdenTrabajo }, { 'S', b.CopiarSimilar }, { 'C', b.ChequesRechazados } })
            if (boton.Visible)
                v += QLatin1Char(letra);
        EXPECT_EQ(v, QString::fromLatin1(k.visibles)) << k.tipo;
    }
    const TBotonesPendientes b
        = BotonesPendientes(F::TFFactArticulos, 13, c, true, false, QStringLiteral("Remito"));
    EXPECT_EQ(b.Remitos.Texto, QStringLiteral("Remitos[2]"));
    EXPECT_FALSE(b.Pedidos.Habilitado) << "visible con cero pendientes, pero deshabilitado";
    EXPECT_FALSE(b.OrdenTrabajo.Visible) << "sin órdenes de trabajo para el usuario";
}

// Types three codes into the same form, one valid, one unknown and one blocked. The order matters:
// the last two are judged by what happens to company C40, loaded by the first.
TEST_F(FrmFacturadorTest, EmpresaPorCodigoBloqueadaYDesconocida)
{
    // Gives company 40 the balance that the account box must show: 1300.25 appears as "$
    // 1.300,25", with a dot for thousands and a comma for decimals.
    exec("REPLACE INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, Estado) VALUES "
         "(40, 5, 'C', 'P', 1300.25, 20)");
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    // Typed in lower case on purpose: the company is found all the same and the draft holds the
    // code as C40.
    Completar(frm.DBEditCodigoEmp, QStringLiteral("c40"));
    EXPECT_EQ(textoCabecera("CodEmpresa"), QStringLiteral("C40"));
    EXPECT_EQ(frm.DBEditNombreEmp->text(), QStringLiteral("Cuarenta SA"));
    EXPECT_EQ(frm.DBEditCUITEmp->text(), QStringLiteral("20-11111111-2"));
    EXPECT_EQ(frm.cxDBLkpCboBoxCondIva->currentData().toInt(), 2);
    EXPECT_EQ(frm.JvEditCuenta->text(), QStringLiteral("$ 1.300,25"));
    EXPECT_TRUE(frm.cxBtnCtaCte->isEnabled());

    // An unknown code is reported and loads nothing.
    {
        // Lives only inside this block, so its list holds just the messages caused by this one
        // code; the blocked company below gets a fresh one.
        MsjGuion guion;
        Completar(frm.DBEditCodigoEmp, QStringLiteral("NOEXISTE"));
        EXPECT_EQ(guion.textos(), QStringList { "No existe una empresa con el código NOEXISTE." });
        EXPECT_EQ(textoCabecera("CodEmpresa"), QStringLiteral("C40"));
        // The edit box goes back to the loaded company's code, so the screen and the draft do not
        // disagree after a refused code.
        EXPECT_EQ(frm.DBEditCodigoEmp->text(), QStringLiteral("C40"));
    }

    // A blocked company discards the draft: a new one, nothing of the company, the code focused.
    const qint64 antes = frm.Edicion().IdCompTmp();
    {
        MsjGuion guion;
        Completar(frm.DBEditCodigoEmp, QStringLiteral("C42"));
        EXPECT_FALSE(guion.textos().isEmpty());
    }
    // A new id shows that the draft was replaced and not merely emptied; the query that follows
    // checks that the old row is gone too, so refused companies leave no rows behind.
    EXPECT_NE(frm.Edicion().IdCompTmp(), antes);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1")
                         .arg(antes)),
        0);
    EXPECT_TRUE(textoCabecera("CodEmpresa").isEmpty());
    EXPECT_TRUE(frm.DBEditNombreEmp->text().isEmpty());
    // The same text as on a form just opened: the balance of C40 must not stay on screen once its
    // draft is discarded.
    EXPECT_EQ(frm.JvEditCuenta->text(), QStringLiteral("Sin cuenta"));
    EXPECT_EQ(QApplication::focusWidget(), frm.DBEditCodigoEmp);
}

TEST_F(FrmFacturadorTest, BuscarEmpresaConF3)
{
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    QStringList ofrecidas;
    // Registered before F3 is pressed, because the search runs within that key press: the
    // expectations after it already read what this callback collected.
    AlMostrarse<TFrmEmpresasMuestra>([&ofrecidas](TFrmEmpresasMuestra *f) {
        platform::Query *q = f->MyQMuestraEmpresas;
        // Runs one search and appends the codes of the rows found. The list grows over both
        // searches, so the checks at the end cover them together. Codes are trimmed so that
        // padding cannot spoil the comparison.
        auto buscar = [f, q, &ofrecidas](const QString &codigo) {
            Completar(f->EdtBuscaCodigo, codigo);
            QTest::keyClick(f->EdtBuscaCodigo, Qt::Key_Return);
            for (int i = 0; i < q->recordCount(); ++i)
                ofrecidas << q->valueAt(i, q->fieldByName(QStringLiteral("Codigo")).index())
                                 .toString()
                                 .trimmed();
        };
        // Searching by P gives P43 a chance to appear; without it, its absence from the list would
        // prove nothing.
        buscar(QStringLiteral("P"));
        buscar(QStringLiteral("C4"));
        // Puts the cursor on C40 in the rows of the second search, since F2 takes the current row
        // and the prefix C4 may match several.
        q->locate(QStringLiteral("Codigo"), QStringLiteral("C40"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    frm.DBEditCodigoEmp->setFocus();
    QTest::keyClick(&frm, Qt::Key_F3);
    EXPECT_FALSE(ofrecidas.contains(QStringLiteral("P43"))) << "una venta ofrece clientes";
    EXPECT_TRUE(ofrecidas.contains(QStringLiteral("C40")));
    EXPECT_EQ(textoCabecera("Id_Empresa"), QStringLiteral("40"));
    EXPECT_EQ(frm.DBEditNombreEmp->text(), QStringLiteral("Cuarenta SA"));
    // Asks the form for its own focus widget, not the application, so the check does not depend on
    // which window is active after the search closes.
    EXPECT_EQ(frm.focusWidget(), frm.DBEditNombreEmp);
}

TEST_F(FrmFacturadorTest, ConsumidorFinalSinEmpresa)
{
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    // Chooses a tax condition as a user would. setCurrentIndex does not emit activated, which Qt
    // keeps for user choices, so the signal is emitted by hand. The ASSERT leaves only the lambda,
    // not the test.
    auto elegirCondicion = [&frm](int cond) {
        const int i = frm.cxDBLkpCboBoxCondIva->findData(cond);
        ASSERT_GE(i, 0);
        frm.cxDBLkpCboBoxCondIva->setCurrentIndex(i);
        emit frm.cxDBLkpCboBoxCondIva->activated(i);
    };
    elegirCondicion(2);
    // The condition brings the document type with it: 2 sets 80 in the draft and in the combo box,
    // and condition 1 further down moves it to 99.
    EXPECT_EQ(textoCabecera("CodCondIVA"), QStringLiteral("2"));
    EXPECT_EQ(textoCabecera("TipoDocEmpresa"), QStringLiteral("80"));
    EXPECT_EQ(frm.cxDBLkpCboBoxTipoDoc->currentData().toInt(), 80);

    // A CUIT typed without separators is stored with them; an invalid one is only reported.
    Completar(frm.DBEditCUITEmp, QStringLiteral("20111111112"));
    EXPECT_EQ(textoCabecera("CUIT"), QStringLiteral("20-11111111-2"));
    EXPECT_EQ(frm.DBEditCUITEmp->text(), QStringLiteral("20-11111111-2"));
    {
        MsjGuion guion;
        // The last digit is a modulo 11 check. For 2011111111 the weights 5 4 3 2 7 6 5 4 3 2 add
        // up to 42; 42 leaves 9 over 11, and 11 - 9 = 2. Ending in 2 the number is accepted,
        // ending in 3 it is refused, and the draft keeps the previous one.
        Completar(frm.DBEditCUITEmp, QStringLiteral("20111111113"));
        EXPECT_EQ(guion.textos(), QStringList { "El Nro.de C.U.I.T. no es válido." });
        EXPECT_EQ(textoCabecera("CUIT"), QStringLiteral("20-11111111-2"));
    }

    elegirCondicion(1);
    EXPECT_EQ(textoCabecera("TipoDocEmpresa"), QStringLiteral("99"));
    Completar(frm.DBEditNombreEmp, QStringLiteral("Juan Pérez"));
    EXPECT_EQ(textoCabecera("EmpresaNombre"), QStringLiteral("Juan Pérez"));

    // The voucher starts for a customer without company.
    iniciarComprobante(frm.Edicion());
    frm.DBGrdFact->setFocus();
    EXPECT_TRUE(frm.Edicion().InicializoComp);
    // Id 0 is how the draft says that there is no company; the name typed by hand must survive the
    // start of the voucher.
    EXPECT_EQ(textoCabecera("Id_Empresa"), QStringLiteral("0"));
    EXPECT_EQ(textoCabecera("EmpresaNombre"), QStringLiteral("Juan Pérez"));
}

TEST_F(FrmFacturadorTest, UnaCompraPideLaEmpresaAntesDeLaGrilla)
{
    TFrmFacturador &frm = mostrar(TFacturador::TFFCompraArticulos);
    // Created once the form is open, so it gathers only what moving to the grid causes.
    MsjGuion guion;
    // Focus alone triggers the check; nothing is typed. The voucher does not start and the focus
    // is sent back to the company code, whereas the sale in the previous test started without a
    // company.
    frm.DBGrdFact->setFocus();
    EXPECT_EQ(guion.textos(), QStringList { "Debe seleccionar una Empresa." });
    EXPECT_FALSE(frm.Edicion().InicializoComp);
    EXPECT_EQ(QApplication::focusWidget(), frm.DBEditCodigoEmp);
}

// The counterpart of the refused ZZ9 in the next test: with the branch as the fixture leaves it,
// an unknown code is taken without a message as a line with article id 0 and quantity 1.
TEST_F(FrmFacturadorTest, CodigoLibreConLaSucursalQueLoPermite)
{
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    Completar(frm.DBEditCodigoEmp, QStringLiteral("C40"));
    iniciarComprobante(frm.Edicion());
    MsjGuion guion;
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("LIBRE-1"));
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(textoRenglon("CodigoArticulo"), QStringLiteral("LIBRE-1"));
    EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("0"));
    EXPECT_EQ(TImporte::DesdeTexto(textoRenglon("Cantidad")), imp("1"));
}

TEST_F(FrmFacturadorTest, CodigosDeArticuloEnLaGrilla)
{
    // Turns off free codes. With them allowed, ZZ9 below would become a line of its own, as
    // LIBRE-1 does in the previous test, and would not be refused.
    exec("UPDATE Sucursales SET PermiteFacturarSinCodigo = 0 WHERE Id_Sucursal = 1");
    ASSERT_TRUE(PosicionarSucursal(1));
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    frm.resize(1000, 640);
    Completar(frm.DBEditCodigoEmp, QStringLiteral("C40"));
    iniciarComprobante(frm.Edicion());
    frm.DBGrdFact->setFocus();
    ASSERT_TRUE(frm.Edicion().InicializoComp);

    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("a1"));
    EXPECT_EQ(renglones(), 1);
    EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("1"));
    EXPECT_EQ(textoRenglon("Descripcion"), QStringLiteral("Tornillo"));
    EXPECT_EQ(TImporte::DesdeTexto(textoRenglon("PrecioBase")), imp("110"))
        << "recargo del cliente";

    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("3"));
    EXPECT_EQ(TImporte::DesdeTexto(textoRenglon("Cantidad")), imp("3"));
    // The unit amount is read from the line and not written as a number, so the check is about the
    // multiplication by the quantity and holds whatever price the customer gets.
    const TImporte unitario = TImporte::DesdeTexto(textoRenglon("ImportePantallaunitario"));
    EXPECT_EQ(TImporte::DesdeTexto(textoRenglon("ImportePantalla")), unitario * 3);
    EXPECT_NE(columnaCabecera("TotalPantalla"), TImporte());
    EXPECT_TRUE(frm.DBEditTotal->text().startsWith(QStringLiteral("$ ")));
    EXPECT_TRUE(frm.cxBtnTerminar->isEnabled());

    // Tab on the last column opens the next line; refused codes leave it as it was.
    frm.DBGrdFact->IrACampo(QStringLiteral("ImportePantalla"));
    QTest::keyClick(frm.DBGrdFact, Qt::Key_Tab);
    struct Rechazo
    {
        const char *codigo;
        const char *mensaje;
    };
    // One code per reason for refusal: unknown, inactive and not for sale. The three are typed
    // into the same new line, and the count stays at 1 because none of them is kept.
    for (const Rechazo &r : { Rechazo { "ZZ9", "Debe ingresar Artículos existentes." },
             Rechazo { "A3", "El Artículo A3 se encuentra desactivo." },
             Rechazo { "A4", "El Artículo A4 no se encuentra a la venta." } }) {
        // A new collector in each round, so the exact comparison of the list also proves that a
        // single message was shown.
        MsjGuion guion;
        teclearCelda(frm, QStringLiteral("CodigoArticulo"), QString::fromLatin1(r.codigo));
        EXPECT_EQ(guion.textos(), QStringList { QString::fromUtf8(r.mensaje) });
        EXPECT_EQ(renglones(), 1) << r.codigo;
    }
    // The line that refused three codes still accepts a good one. textoRenglon counts lines from
    // 1, so 2 is the new one, while the model index used below counts from 0.
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A2"));
    EXPECT_EQ(renglones(), 2);
    EXPECT_EQ(textoRenglon("Descripcion", 2), QStringLiteral("Tuerca"));

    // Retyping the same code keeps the line's quantity.
    frm.DBGrdFact->setCurrentIndex(frm.DBGrdFact->model()->index(0, 0));
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    // A newly entered article starts with quantity 1, so finding 3 here shows that the line was
    // not filled in again from scratch.
    EXPECT_EQ(TImporte::DesdeTexto(textoRenglon("Cantidad")), imp("3"));

    // Optional picture of the form: the variable holds the path of the file to write, and without
    // it the step is skipped. Pending events run first so that the picture shows the final state.
    const QByteArray captura = qgetenv("CORVANTA_CAPTURA_FACTURADOR");
    if (!captura.isEmpty()) {
        QApplication::processEvents();
        frm.grab().save(QString::fromLocal8Bit(captura));
    }

    // "Salir" with the voucher started asks, and then leaves no draft rows behind.
    const QString id = idTmp();
    MsjGuion guion;
    // The answer has to be ready before the click, because the question is asked and answered
    // while the click is being handled.
    guion.responderSi();
    frm.cxBtnSalir->click();
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Desea cancelar la Operación?") });
    // Uses the id read before the click, so it looks for the abandoned draft whatever the form
    // holds now. Lines and header are in separate tables and both have to be empty.
    EXPECT_EQ(
        entero(
            QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = ") + id),
        0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = ") + id), 0);
    EXPECT_FALSE(frm.Edicion().InicializoComp);
}

TEST_F(FrmFacturadorTest, TecladoEnPantallaYTimerFront)
{
    // Without a keyboard program the button hides; with one it runs it, without a shell.
    QTemporaryDir carpeta;
    // The program path is moved into the temporary folder before InicializarIni. The end of the
    // test goes in reverse, FinalizarIni first and the path afterwards, and the folder is deleted
    // when carpeta goes out of scope.
    FijarRutaPrograma(carpeta.filePath(QStringLiteral("Corvanta")));
    InicializarIni();
    TFrmFacturador &sin = abrir(TFacturador::TFNPedidoArticulosExpress);
    EXPECT_TRUE(sin.JvXPBtnOSK->isHidden());
    EXPECT_TRUE(sin.TimerFront->isActive());
    cerrar();
    // The setting holds the command to run. "true" is a standard Unix command that ends at once
    // with success, so the click below can start it without opening anything.
    ASSERT_TRUE(
        EscribirIniString(IniSeccion, QStringLiteral("TecladoEnPantalla"), QStringLiteral("true")));
    // Both settings are written while no form is open, and the difference is looked for in the
    // next form opened.
    ASSERT_TRUE(
        EscribirIniString(IniSeccion, QStringLiteral("TimerFrontDisabled"), QStringLiteral("si")));
    TFrmFacturador &con = abrir(TFacturador::TFNPedidoArticulosExpress);
    EXPECT_FALSE(con.JvXPBtnOSK->isHidden());
    EXPECT_FALSE(con.TimerFront->isActive());
    {
        MsjGuion guion;
        con.JvXPBtnOSK->click();
        // No message means that the command could be started.
        EXPECT_TRUE(guion.textos().isEmpty());
    }
    cerrar();
    FinalizarIni();
    FijarRutaPrograma(QString());
}

TEST_F(FrmFacturadorTest, AccionesDelMenuAbrenLaPantallaEnSuModo)
{
    struct Caso
    {
        const char *accion;
        TFacturador modo;
    };
    const Caso casos[] = { { "ActFactDeArticulos", TFacturador::TFFactArticulos },
        { "ActArticulosCompraDeServ", TFacturador::TFFCompraConcepto },
        { "ActBancosGasto", TFacturador::TFGastoBancario },
        { "ActFactAltaStock", TFacturador::TFIngresoStock } };
    // The stock entry starts its voucher before it shows: with its layout, as on a workstation,
    // its notices (no deposits yet) answered.
    FormulariosPtoVta formularios;
    MsjGuion guion;
    for (const Caso &c : casos) {
        // Tests as false when the name has no registered command, so a renamed action stops the
        // test here and is not called.
        TComandoMenu comando = ComandoMenu(QString::fromLatin1(c.accion));
        ASSERT_TRUE(comando) << c.accion;
        // Stays empty if the form never shows; an empty optional is not equal to any mode, so the
        // comparison after the command fails.
        std::optional<TFacturador> abierto;
        // Closed once it shows (the start before may spin the event loop).
        std::function<void(int)> alMostrarse = [&](int intentos) {
            // Polls for the form: the first look comes after 0 ms and the rest 10 ms apart, up to
            // 500 retries or about five seconds. It refers to variables of this round of the loop,
            // so it has to finish before the round does.
            QTimer::singleShot(intentos == 500 ? 0 : 10, [&, intentos] {
                if ((!FrmFacturador || !FrmFacturador->isVisible()) && intentos > 0)
                    return alMostrarse(intentos - 1);
                ASSERT_TRUE(FrmFacturador);
                abierto = FrmFacturador->Edicion().TipoFacturador;
                FrmFacturador->Cerrar();
            });
        };
        // Armed before the command, which comes back only when the form has been closed; the timer
        // is what reads the mode and closes it from inside.
        alMostrarse(500);
        comando();
        EXPECT_EQ(abierto, c.modo) << c.accion;
        EXPECT_FALSE(FrmFacturador);
    }
    // The rejected-cheque debit notes are registered too; their modes are driven by the reach
    // tests, which answer the cheque picker they open.
    EXPECT_TRUE(ComandoMenu(QStringLiteral("ActChqNDebitoPorRechazo")));
    EXPECT_TRUE(ComandoMenu(QStringLiteral("ActChqNDebitoCompraPorRechazo")));
}

} // namespace
} // namespace pruebas
