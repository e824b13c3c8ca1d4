// The invoicing screen's line grid driven with real key events and its context menu: typed codes,
// packages and units, copied lines, line limits, read-only columns without permission, the key
// map, row colours, and the menu's VAT rate, price type, deletion, lots and vehicles.

#include "foundation/appmsg.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/descuentosfacturador.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/menurenglones.h"
#include "printing/kzforms.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/pantalla_prueba.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

// Fixture for the grid tests. sembrar adds rows to the base data, SetUp fixes the shared state the
// grid reads, iniciada opens a screen with a started voucher, and the tests then type through
// teclearCelda or tecla and read the result back with textoRenglon, numero and lineas. Branch
// options are written with opcion before the screen is opened.
class GrillaFacturadorTest : public PantallaFacturadorTest
{
protected:
    // The base rows go in first: the relations below name articles 1, 2 and 3 and supplier 43,
    // none of which is inserted here.
    void sembrar() override
    {
        PantallaFacturadorTest::sembrar();
        // Four articles, one per special case: A5 comes 12 to a package and has a second price of
        // 8 in PrecioVenta3, V6 has TipoArticulo 6 and owns the vehicles, L7 has UsaLotes on, and
        // A8 has EsPCompra 0, so a purchase must refuse it.
        exec("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
             "PrecioVenta1, PrecioVenta3, CostoUltimaCompra, Divisa, Id_TasaIVA, "
             "PorcentajeAlicuotaIVA, "
             "GravadoIVA, EsPVenta, EsPCompra, CantidadXPaquete, TipoArticulo, UsaLotes, Estado) "
             "VALUES "
             "(5, 5, 'A5', '', 'Caja x12', 10, 8, 5, 'P', 5, 21, 100, 1, 1, 12, 1, 0, 20), "
             "(6, 5, 'V6', '', 'Camioneta', 1000, 0, 0, 'P', 5, 21, 100, 1, 1, 0, 6, 0, 20), "
             "(7, 5, 'L7', '', 'Vacuna', 50, 0, 0, 'P', 5, 21, 100, 1, 1, 0, 1, 1, 20), "
             "(8, 5, 'A8', '', 'Sin compra', 50, 0, 0, 'P', 5, 21, 100, 1, 0, 0, 1, 0, 20)");
        // Pairs article 3 with article 1. Typing A3 leads to the replacement dialog, whose hook
        // checks that it is asked about id 3 and can answer with article 1.
        exec("INSERT INTO Articulos_Relaciones (Id_ArtMaestro, Id_ArtDetalle, Estado) VALUES (3, "
             "1, 20)");
        // Supplier 43 calls article 2 PROV-9. The purchase tests type that code and expect
        // Id_Articulo 2 on the line.
        exec("INSERT INTO Articulos_Proveedores (Id_Proveedor, Id_Articulo, CodigoProv, Estado) "
             "VALUES (43, 2, 'PROV-9', 20)");
        // Three vehicles of the same article, so that a test can choose more of them (1,2,3) than
        // the quantity of 2 on the line.
        exec("INSERT INTO Vehiculos (Id_Vehiculo, Id_Entidad, Id_Articulo, Patente) VALUES "
             "(1, 5, 6, 'AA100AA'), (2, 5, 6, 'AA200AA'), (3, 5, 6, 'AA300AA')");
    }
    // Runs after the base setup and changes state that outlives a test: two line limit globals,
    // the current user and the supervisor check. Whatever is changed here has to be put back in
    // TearDown, or the next test would inherit it.
    void SetUp() override
    {
        PantallaFacturadorTest::SetUp();
        // Tests raise this to 20 or 30. At 0 the layout sets no limit of its own, and the status
        // bar then counts against 512.
        RenglonesFormulario = 0;
        FormularioFrm.SinLimiteRenglones = 0;
        // A supervisor: every permission the grid asks is granted.
        m_usuarioAnterior = UsuarioActual;
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("cajero");
        // FijarEsSupervisor hands back the check it replaces. It is kept so that TearDown can
        // install it again.
        m_supervisor = FijarEsSupervisor([] { return true; });
    }
    // The base teardown runs while the test's user and supervisor check are still in place; those
    // two are restored last.
    void TearDown() override
    {
        RenglonesFormulario = 0;
        FormularioFrm.SinLimiteRenglones = 0;
        PantallaFacturadorTest::TearDown();
        FijarEsSupervisor(m_supervisor);
        UsuarioActual = m_usuarioAnterior;
    }
    TRUsuario m_usuarioAnterior;
    std::function<bool()> m_supervisor;

    // Sets an on/off column of branch 1. The column name is pasted into the SQL text, since a name
    // cannot be bound as a value, so callers pass literal column names. Call it before iniciada,
    // as the tests do, so that the screen opens with the option in force.
    void opcion(const char *columna, bool valor)
    {
        exec(QStringLiteral("UPDATE Sucursales SET %1 = %2 WHERE Id_Sucursal = 1")
                 .arg(QString::fromLatin1(columna))
                 .arg(valor ? 1 : 0));
        // Positions on the branch again after the UPDATE so that the session works with the new
        // value. A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(PosicionarSucursal(1));
    }

    // The screen in the mode with the voucher started for the company (none: no company) by
    // `inicio`, then the grid focused.
    TFrmFacturador &iniciada(TFacturador modo, const char *empresa = "C40",
        const std::function<void(TEdicionComprobante &)> &inicio = iniciarComprobante)
    {
        // The order matters: the screen is shown, the company completed, the voucher started, and
        // the grid focused last, because keys go to the widget that has the focus.
        TFrmFacturador &frm = mostrar(modo);
        frm.resize(1100, 640);
        // An empty string means no company, as the stock movements use it. The first character is
        // read directly, so a null pointer is not accepted.
        if (*empresa)
            dialogos::Completar(frm.DBEditCodigoEmp, QString::fromLatin1(empresa));
        // The callback runs before the first key, which lets a test start the voucher and then
        // adjust it, for example with ValorLmtMax at 500 or the edit permissions off.
        inicio(frm.Edicion());
        frm.DBGrdFact->setFocus();
        QApplication::processEvents();
        // EXPECT and not ASSERT: a fatal assertion needs a function returning void, and this one
        // returns the screen.
        EXPECT_TRUE(frm.Edicion().InicializoComp);
        return frm;
    }
    static void tecla(TFrmFacturador &frm, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Once a cell is being edited its editor holds the focus, and a key sent to the grid would
        // bypass it. The grid is the fallback when no widget has the focus.
        QWidget *destino
            = QApplication::focusWidget() ? QApplication::focusWidget() : frm.DBGrdFact;
        QTest::keyClick(destino, Qt::Key(k), m);
        // Handling a key can queue more work, such as closing an editor or moving the cursor.
        // Several passes let that work finish before the test looks at the result.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Tab on the last column of the last line opens the next line.
    static void nuevoRenglon(TFrmFacturador &frm)
    {
        // Goes to the last visible column of the last row wherever the cursor was. The grid needs
        // at least one row: with none, the row would be -1 and the index invalid. At the line
        // limit the same Tab adds nothing, which the limit tests rely on.
        frm.DBGrdFact->setCurrentIndex(
            frm.DBGrdFact->model()->index(frm.DBGrdFact->model()->rowCount() - 1,
                frm.DBGrdFact->ColumnaCampo(frm.DBGrdFact->CamposVisibles().last())));
        QTest::keyClick(frm.DBGrdFact, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Reads a field of line nro, counted from 1, as an amount, so that comparisons do not depend
    // on how the text is formatted.
    TImporte numero(const char *campo, int nro = 1)
    {
        return TImporte::DesdeTexto(textoRenglon(campo, nro));
    }
    qint64 lineas()
    {
        // Counts in the table and not in the grid, so lines inserted by plain SQL are included
        // even before the dataset is refreshed.
        return entero(
            QStringLiteral("SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = ")
            + idTmp());
    }
    // Opens the context menu over the current cell as a right click does.
    static TMenuRenglones &abrirMenu(TFrmFacturador &frm)
    {
        // visualRect gives viewport coordinates, and the signal is emitted with the centre of that
        // cell. Set the current cell first, since the menu's entries depend on its column and
        // line. The menu returned belongs to the screen and is the same object at each opening, so
        // a reference taken once stays good until the screen is closed.
        const QRect celda = frm.DBGrdFact->visualRect(frm.DBGrdFact->currentIndex());
        emit frm.DBGrdFact->customContextMenuRequested(celda.center());
        QApplication::processEvents();
        return *frm.PopupMnDetalle;
    }
};

TEST_F(GrillaFacturadorTest, CodigosTipeadosEnUnaFactura)
{
    // The three options are set before the screen opens. With this one on, the grid's first column
    // is expected to be CodigoExtensoArticulo, which is why the test takes the column name from
    // CamposVisibles.
    opcion("CodExtensoAlFacturar", true);
    opcion("UsaReemplazosDeArticulos", true);
    opcion("PermiteFacturarSinCodigo", false);
    // The hook below captures this by reference and so changes its answer during the test: while
    // IdArticulo is 0 it answers Cancel, and once article 1 is loaded here it answers Ok with that
    // article.
    TRArticulo elegido;
    platform::ScopedHook<TModalResult(qint64, TRArticulo &)> reemplazo(
        DialogosGrilla().SeleccionarReemplazo, [&](qint64 id, TRArticulo &a) {
            EXPECT_EQ(id, 3);
            a = elegido;
            return a.IdArticulo ? QMessageBox::Ok : QMessageBox::Cancel;
        });
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    const QString codigo = frm.DBGrdFact->CamposVisibles().first();
    EXPECT_EQ(codigo, QStringLiteral("CodigoExtensoArticulo"));

    // The extended code first, the code second.
    teclearCelda(frm, codigo, QStringLiteral("7790001"));
    EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("2"));
    teclearCelda(frm, codigo, QStringLiteral("A1"));
    EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("1"));

    // Retyping the same code keeps what was typed on the line.
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("4"));
    teclearCelda(frm, QStringLiteral("ImportePantallaunitario"), QStringLiteral("95"));
    // Lower case on purpose: a1 counts as the same code as A1, so the quantity 4 and the typed
    // price 95 must survive instead of being reset from the article.
    teclearCelda(frm, codigo, QStringLiteral("a1"));
    EXPECT_EQ(numero("Cantidad"), imp("4"));
    EXPECT_EQ(numero("ImportePantallaunitario"), imp("95"));

    // An inactive article without a replacement chosen leaves the line as it was.
    {
        MsjGuion guion;
        teclearCelda(frm, codigo, QStringLiteral("A3"));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El Artículo A3 se encuentra desactivo.") });
        EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("1"));
        EXPECT_EQ(numero("Cantidad"), imp("4"));
        EXPECT_TRUE(frm.cxBtnTerminar->isEnabled()) << "nothing is left pending after a refusal";
    }
    // With one, the replacement's code is typed in its place and validated as a new code.
    nuevoRenglon(frm);
    // From here on the replacement hook answers Ok with article 1.
    ASSERT_TRUE(CargarArticulo(ArtOrdXId, 1, elegido));
    {
        MsjGuion guion;
        teclearCelda(frm, codigo, QStringLiteral("A3"));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El Artículo A3 se encuentra desactivo.") });
        EXPECT_EQ(textoRenglon("Id_Articulo", 2), QStringLiteral("1"));
        EXPECT_EQ(textoRenglon("Descripcion", 2), QStringLiteral("Tornillo"));
        EXPECT_EQ(numero("PrecioBase", 2), imp("110"));
    }
    // Unknown code: refused without free lines.
    {
        MsjGuion guion;
        nuevoRenglon(frm);
        teclearCelda(frm, codigo, QStringLiteral("NADA"));
        EXPECT_EQ(
            guion.textos(), QStringList { QStringLiteral("Debe ingresar Artículos existentes.") });
        EXPECT_EQ(textoRenglon("CodigoArticulo", 3), QString());
    }
    // The third line counts although its code was refused: it was opened and left empty. With
    // RenglonesFormulario at 0 the ceiling shown is 512.
    EXPECT_EQ(frm.Status(1), QStringLiteral("Items 3 de 512"));
}

// The screen runs with Enter-as-Tab on, as the program opens it. Enter on a typed code used to move
// the focus out of the grid, which dropped the still empty line before the code was looked up; in
// a purchase, the quantity typed after the code and Tab went nowhere.
TEST_F(GrillaFacturadorTest, EnterOTabTrasUnCodigoLoValidanYLlevanALaCantidad)
{
    // Both objects live until the end of the test, so Enter keeps acting as Tab through all the
    // cases below.
    TAppMsg appMsg;
    TEnterComoTabGuard enterComoTab(true);
    // Looks the focus up again for each character, because the first one can open an editor that
    // then takes the focus. The closing key goes through tecla. Characters are narrowed to char,
    // so the texts must stay plain ASCII.
    auto teclear = [](TFrmFacturador &frm, const QString &texto, Qt::Key fin) {
        for (const QChar c : texto) {
            QWidget *destino
                = QApplication::focusWidget() ? QApplication::focusWidget() : frm.DBGrdFact;
            QTest::keyClick(destino, char(c.unicode()));
        }
        tecla(frm, fin);
    };
    // Each case gives the mode, the company, the typed code, the key that ends it and the article
    // expected. Sales and purchases are both covered, with Return, the keypad's Enter and Tab;
    // PROV-9 resolves through the supplier's code, the others through the article's own.
    const struct
    {
        TFacturador modo;
        const char *empresa;
        const char *codigo;
        Qt::Key fin;
        const char *articulo;
    } casos[] = {
        { TFacturador::TFFactArticulos, "C40", "A1", Qt::Key_Return, "1" },
        { TFacturador::TFFactArticulos, "C40", "A2", Qt::Key_Tab, "2" },
        { TFacturador::TFFCompraArticulos, "P43", "PROV-9", Qt::Key_Tab, "2" },
        { TFacturador::TFFCompraArticulos, "P43", "A1", Qt::Key_Enter, "1" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        MsjGuion guion;
        TFrmFacturador &frm = iniciada(c.modo, c.empresa);
        frm.DBGrdFact->setFocus();
        frm.DBGrdFact->IrACampo(frm.DBGrdFact->CamposVisibles().first());
        teclear(frm, QString::fromLatin1(c.codigo), c.fin);
        EXPECT_EQ(textoRenglon("Id_Articulo"), QString::fromLatin1(c.articulo));
        EXPECT_EQ(frm.DBGrdFact->CampoActual(), QStringLiteral("Cantidad"));
        // The focus may be on the cell's editor or on the grid itself, and isAncestorOf is false
        // for the widget itself, hence the two conditions. It is fatal because the 3 typed next
        // would otherwise go to some other control.
        ASSERT_TRUE(frm.DBGrdFact->isAncestorOf(QApplication::focusWidget())
            || QApplication::focusWidget() == frm.DBGrdFact);
        teclear(frm, QStringLiteral("3"), c.fin);
        EXPECT_EQ(numero("Cantidad"), imp("3"));
        // Ending the quantity must neither drop the line nor leave an extra one behind.
        EXPECT_EQ(lineas(), 1);
        EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
        // Closes the screen so that the next case starts with its own voucher and mode.
        cerrar();
    }
}

// A final consumer sees prices with VAT. The quantity (and packages, pieces, a typed price)
// re-prices the line from the price the grid shows, which already holds the VAT: read as a net
// price it took the VAT a second time.
TEST_F(GrillaFacturadorTest, ElPrecioDeUnConsumidorFinalLlevaElIVAUnaSolaVez)
{
    exec(
        "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
        "CodCondIVA, "
        "TipoDocumento, CUIT, Recargo, TipoPrecio, Id_Pais, CodigoProvincia, CuentaCC, Divisa, "
        "Estado) "
        "VALUES (41, 5, 1, 'C41', 'Juan Pérez', 'C', 1, 96, '20123456', 0, 2, 200, 3, 0, 'P', 20)");
    MsjGuion guion;
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos, "C41");
    teclearCelda(frm, frm.DBGrdFact->CamposVisibles().first(), QStringLiteral("A1"));
    const TImporte base = numero("PrecioBase");
    // 121 percent of the net price is the price with 21% VAT: a net 200 gives 242, the pair
    // checked at the end of the test.
    const TImporte conIVA = base.Porcentaje(imp("121"), TModoRedondeo::MitadAlejandoseDeCero);
    // With a base of zero the comparisons below would hold whatever the VAT did.
    ASSERT_FALSE(base.EsCero());
    EXPECT_EQ(numero("ImportePantallaunitario"), conIVA);
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("3"));
    // Typing the quantity re-prices the line. If VAT were added again, the unit price would become
    // base x 1.21 x 1.21. The net base is per unit, so it stays the same with a quantity of 3,
    // while the line total is three times the unit price.
    EXPECT_EQ(numero("ImportePantallaunitario"), conIVA);
    EXPECT_EQ(numero("ImportePantalla"), conIVA * 3);
    EXPECT_EQ(numero("ImporteNetoTotalBase"), base);
    // A typed price is taken as holding VAT: 242 / 1.21 = 200 net.
    teclearCelda(frm, QStringLiteral("ImportePantallaunitario"), QStringLiteral("242"));
    EXPECT_EQ(numero("ImportePantallaunitario"), imp("242"));
    EXPECT_EQ(numero("ImporteNetoTotalBase"), imp("200"));
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
}

TEST_F(GrillaFacturadorTest, CodigosDeUnaCompra)
{
    TFrmFacturador &frm = iniciada(TFacturador::TFFCompraArticulos, "P43");
    // The supplier's own code names its article.
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("PROV-9"));
    EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("2"));
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("3"));
    // Typed with a decimal comma, as a user does, while imp takes a point. The line total follows:
    // 12.5 x 3 = 37.5.
    teclearCelda(frm, QStringLiteral("ImportePantallaunitario"), QStringLiteral("12,5"));
    EXPECT_EQ(numero("ImportePantallaunitario"), imp("12.5"));
    EXPECT_EQ(numero("ImportePantalla"), imp("37.5"));
    // A line total typed gives the unit price.
    teclearCelda(frm, QStringLiteral("ImportePantalla"), QStringLiteral("45"));
    // The total is divided by the quantity already on the line: 45 / 3 = 15.
    EXPECT_EQ(numero("ImportePantallaunitario"), imp("15"));
    EXPECT_EQ(numero("ImportePantalla"), imp("45"));

    nuevoRenglon(frm);
    MsjGuion guion;
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A8"));
    EXPECT_EQ(guion.textos(),
        QStringList {
            QStringLiteral("El Artículo A8 no se encuentra disponible para a la compra.") });
    // The line opened for A8 stays, without an article.
    EXPECT_EQ(textoRenglon("Id_Articulo", 2), QStringLiteral("0"));
}

TEST_F(GrillaFacturadorTest, MovimientoDeStockConSusTreintaRenglones)
{
    // The limit of 30 is set in the start callback because SetUp leaves the global at 0.
    const auto inicio = [](TEdicionComprobante &frm) {
        iniciarComprobante(frm);
        RenglonesFormulario = 30;
    };
    TFrmFacturador &frm = iniciada(TFacturador::TFEgresoStock, "", inicio);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("7"));
    EXPECT_EQ(numero("Cantidad"), imp("7"));
    EXPECT_EQ(numero("CantTotal"), imp("7"));
    // No price, no description: the columns take no key.
    frm.DBGrdFact->IrACampo(QStringLiteral("Descripcion"));
    QTest::keyClicks(frm.DBGrdFact, QStringLiteral("XYZ"));
    EXPECT_EQ(textoRenglon("Descripcion"), QStringLiteral("Tornillo"));

    // Starts at 1 because the line typed above is already there: 1 + 29 = 30. The empty callback
    // adds lines with no field filled in by the test.
    for (int i = 1; i < 30; ++i)
        renglon([](platform::Query &) {});
    EXPECT_EQ(lineas(), 30);
    EXPECT_FALSE(AdmiteOtroRenglon(frm.Edicion()));
    // At the limit, Tab on the last column must open nothing; the count and the status bar stay at
    // 30.
    nuevoRenglon(frm);
    EXPECT_EQ(lineas(), 30);
    EXPECT_EQ(frm.Status(1), QStringLiteral("Items 30 de 30"));
}

// Recomputing a stock movement's quantities used to leave the grid on its first line: the second
// article's quantity then landed on the first line.
TEST_F(GrillaFacturadorTest, MovimientoDeStockElCursorQuedaEnElRenglonTipeado)
{
    TFrmFacturador &frm = iniciada(TFacturador::TFEgresoStock, "");
    const QString codigo = frm.DBGrdFact->CamposVisibles().first();
    // Three different articles and quantities, so that a quantity written to the wrong line shows
    // up as a mismatch.
    const std::pair<const char *, const char *> tipeados[]
        = { { "A1", "2" }, { "A2", "3" }, { "A5", "4" } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            nuevoRenglon(frm);
        teclearCelda(frm, codigo, QString::fromLatin1(tipeados[i].first));
        EXPECT_EQ(frm.DBGrdFact->currentIndex().row(), i);
        // The grid counts rows from 0 and the dataset records from 1. Both must point at the line
        // just typed, because the quantity is written to the dataset's current record.
        EXPECT_EQ(frm.Edicion().MyQCompDetTMP()->recNo(), i + 1);
        teclearCelda(frm, QStringLiteral("Cantidad"), QString::fromLatin1(tipeados[i].second));
        EXPECT_EQ(frm.DBGrdFact->currentIndex().row(), i);
    }
    // Reads the lines again once typing is over, which catches a later entry that overwrote an
    // earlier line.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textoRenglon("CodigoArticulo", i + 1), QString::fromLatin1(tipeados[i].first));
        EXPECT_EQ(numero("Cantidad", i + 1), imp(tipeados[i].second)) << i;
    }
}

TEST_F(GrillaFacturadorTest, LimitesDeRenglonesSegunElFormulario)
{
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    // States the precondition: the layout's limit is tried here on a printable voucher.
    ASSERT_TRUE(frm.Edicion().EsImprimible);
    RenglonesFormulario = 20;
    // Counts from the lines the voucher already has, so the total is 20 however many the start
    // created.
    for (int i = lineas(); i < 20; ++i)
        renglon([](platform::Query &) {});
    // The lines were added behind the grid's dataset. Without the refresh it would still hold the
    // old count.
    frm.Edicion().MyQCompDetTMP()->refresh();
    EXPECT_FALSE(AdmiteOtroRenglon(frm.Edicion()));
    nuevoRenglon(frm);
    EXPECT_EQ(lineas(), 20) << "the 21st line of a 20-line layout";
    EXPECT_EQ(frm.Status(1), QStringLiteral("Items 20 de 20"));

    // A layout that lifts the limit takes lines up to 512.
    FormularioFrm.SinLimiteRenglones = 1;
    EXPECT_TRUE(AdmiteOtroRenglon(frm.Edicion()));
    // seq_1_to_492 is a MariaDB sequence table that yields 1 to 492, so the new lines are numbered
    // 21 to 512 and, with the 20 existing ones, reach exactly 512.
    exec(QStringLiteral("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Descripcion) "
                        "SELECT %1, 20 + seq, 'x' FROM seq_1_to_492")
             .arg(idTmp()));
    frm.Edicion().MyQCompDetTMP()->refresh();
    EXPECT_FALSE(AdmiteOtroRenglon(frm.Edicion()));
    nuevoRenglon(frm);
    EXPECT_EQ(lineas(), 512);
}

TEST_F(GrillaFacturadorTest, UnPrecioQueSuperaElLimiteBorraSoloEseRenglon)
{
    // Sets a limit of 500 once the voucher has started, so that the 900 typed below goes past it
    // with one line alone.
    const auto inicio = [](TEdicionComprobante &frm) {
        iniciarComprobante(frm);
        frm.ValorLmtMax = TImporte(500);
    };
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos, "C40", inicio);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    nuevoRenglon(frm);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A2"));
    ASSERT_EQ(lineas(), 2);
    MsjGuion guion;
    teclearCelda(frm, QStringLiteral("ImportePantallaunitario"), QStringLiteral("900"));
    EXPECT_EQ(guion.textos(), QStringList { MensajeLimiteFacturacion(TImporte(500)) });
    EXPECT_EQ(lineas(), 1);
    // What remains is the first line, with article 1. The header total must have been recomputed
    // without the removed line, or it would still be above 500.
    EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("1"));
    EXPECT_LE(columnaCabecera("TotalFinal"), TImporte(500));
}

TEST_F(GrillaFacturadorTest, DespachoDeMercaderiaImportada)
{
    exec("INSERT INTO Despachos (Id_Despacho, Id_Entidad, Despacho, Id_Origen, Aduana) "
         "VALUES (9, 5, '24001IC04000123A', 0, 'BUENOS AIR')");
    // The selector's scripted answers, taken in order through veces. at() throws when the grid
    // asks more often than scripted, so an unexpected question does not pass unnoticed. Answer 1
    // hands over dispatch 9; the others leave the id at 0.
    std::vector<int> respuestas;
    int veces = 0;
    platform::ScopedHook<int(qint64, qint64 &)> selector(
        DialogosGrilla().SeleccionarDespacho, [&](qint64 art, qint64 &id) {
            EXPECT_EQ(art, 1);
            const int r = respuestas.at(size_t(veces++));
            id = r == 1 ? 9 : 0;
            return r;
        });
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    // Importer handling has to be switched on before the company is completed and the voucher
    // started, which is why this test does these steps itself instead of calling iniciada. EsImp
    // confirms it took effect.
    frm.Edicion().ActImportador->setVisible(true);
    dialogos::Completar(frm.DBEditCodigoEmp, QStringLiteral("C40"));
    iniciarComprobante(frm.Edicion());
    frm.DBGrdFact->setFocus();
    ASSERT_TRUE(frm.Edicion().EsImp);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));

    // Cancelled, not domestic, then chosen: the line takes the dispatch's data.
    respuestas = { 2, 1 };
    {
        MsjGuion guion;
        // The first answer, 2, cancels the selector, and the grid asks whether the goods are
        // domestic. This No sends it back to the selector, whose second answer, 1, picks dispatch
        // 9.
        guion.responderNo();
        teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("2"));
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Es mercaderia nacional.?") });
    }
    EXPECT_EQ(textoRenglon("Id_Despacho"), QStringLiteral("9"));
    EXPECT_EQ(textoRenglon("DESPACHO"), QStringLiteral("24001IC04000123A"));
    EXPECT_EQ(textoRenglon("ADUANA"), QStringLiteral("BUENOS AIR"));
    // Domestic goods: no dispatch.
    respuestas = { 12 };
    // The counter goes back to 0 to match the new list. The answer 12 stands for domestic goods
    // and takes the earlier dispatch off the line without a question.
    veces = 0;
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("3"));
    EXPECT_EQ(textoRenglon("Id_Despacho"), QStringLiteral("0"));
    // A voucher with a single dispatch asks nothing.
    frm.Edicion().IdDespachoUnico = 9;
    // With no answers left, a call to the selector would throw, so this also proves that the
    // single dispatch is used without asking.
    respuestas.clear();
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("4"));
    EXPECT_EQ(textoRenglon("Id_Despacho"), QStringLiteral("9"));
}

TEST_F(GrillaFacturadorTest, PaquetesYUnidades)
{
    opcion("ImprimePaquetesEnFactura", true);
    struct Caso
    {
        // Whether the branch rounds a quantity up to whole packages. A5 holds 12: 30 units are 2.5
        // packages, so rounding gives 3 packages and 36 units, and without it the line keeps 30
        // units and shows 2 packages. 24 is exact and stays; typing 5 packages gives 60 units.
        bool redondea;
        const char *columna;
        const char *tipeado;
        const char *paquetes;
        const char *cantidad;
    };
    for (const Caso &c :
        { Caso { true, "Cantidad", "30", "3", "36" }, Caso { false, "Cantidad", "30", "2", "30" },
            Caso { true, "Cantidad", "24", "2", "24" },
            Caso { false, "Paquetes", "5", "5", "60" } }) {
        // Set before the screen of each case is opened; the screen is closed at the end of the
        // pass.
        opcion("RedondeaCantidadXPaquetes", c.redondea);
        TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
        ASSERT_TRUE(frm.Edicion().UsaPaquetes);
        teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A5"));
        teclearCelda(frm, QString::fromLatin1(c.columna), QString::fromLatin1(c.tipeado));
        const QString caso = QStringLiteral("%1 %2 (%3)").arg(c.columna, c.tipeado).arg(c.redondea);
        EXPECT_EQ(numero("Paquetes"), imp(c.paquetes)) << caso.toStdString();
        EXPECT_EQ(numero("Cantidad"), imp(c.cantidad)) << caso.toStdString();
        // The total must follow the adjusted quantity and not the typed one: with rounding, 30 is
        // charged as 36. The quantities here are whole, so Truncar loses nothing.
        EXPECT_EQ(numero("ImportePantalla"),
            numero("ImportePantallaunitario") * numero("Cantidad").AEntero(TModoRedondeo::Truncar))
            << caso.toStdString();
        cerrar();
    }
}

TEST_F(GrillaFacturadorTest, RenglonCopiadoNoSuperaSuCantidadOriginal)
{
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    // Makes the typed line look like one copied from another voucher: 4 units originally, and not
    // allowed to go over. The refresh below brings the change into the grid's dataset.
    exec(QStringLiteral(
        "UPDATE TMP_ComprobanteDetalle SET CantidadOriginal = 4, PuedeSuperarCantidad = 0 "
        "WHERE Id_TmpComp = %1")
             .arg(idTmp()));
    frm.Edicion().MyQCompDetTMP()->refresh();
    // 9 is cut to the original 4 without being refused, while the 3 typed next is below it and
    // stays. With PuedeSuperarCantidad at 1 the same 9 is accepted.
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("9"));
    EXPECT_EQ(numero("Cantidad"), imp("4"));
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("3"));
    EXPECT_EQ(numero("Cantidad"), imp("3"));
    exec(QStringLiteral(
        "UPDATE TMP_ComprobanteDetalle SET PuedeSuperarCantidad = 1 WHERE Id_TmpComp = %1")
             .arg(idTmp()));
    frm.Edicion().MyQCompDetTMP()->refresh();
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("9"));
    EXPECT_EQ(numero("Cantidad"), imp("9"));

    // While a voucher is edited, a line off its original quantity is drawn bold on orange.
    EXPECT_FALSE(frm.DBGrdFact->RenglonResaltado(0));
    // The line now has 9 units against an original 4. That difference alone does not highlight it;
    // a voucher being edited, marked by a nonzero IdCompEdit, is needed too. The id returns to 0
    // before the test ends.
    frm.Edicion().IdCompEdit = 77;
    EXPECT_TRUE(frm.DBGrdFact->RenglonResaltado(0));
    frm.Edicion().IdCompEdit = 0;
}

TEST_F(GrillaFacturadorTest, SinPermisosDescripcionYPreciosNoTomanTeclas)
{
    // The permissions are switched off on the voucher itself after it has started, since the
    // fixture's supervisor is granted everything.
    const auto inicio = [](TEdicionComprobante &frm) {
        iniciarComprobante(frm);
        frm.PerEditarDescrip = false;
        frm.PerEditarPrecio = false;
    };
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos, "C40", inicio);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    const TImporte unitario = numero("ImportePantallaunitario");
    for (const char *c : { "Descripcion", "ImportePantallaunitario", "ImportePantalla" }) {
        teclearCelda(frm, QString::fromLatin1(c), QStringLiteral("77"));
        // No editor opens on it either (a double click, a paste).
        frm.DBGrdFact->IrACampo(QString::fromLatin1(c));
        frm.DBGrdFact->edit(frm.DBGrdFact->currentIndex());
        QApplication::processEvents();
        // An open cell editor would be a QLineEdit holding the focus. The cast gives null for
        // another widget and also when nothing has the focus.
        EXPECT_FALSE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << c;
    }
    EXPECT_EQ(textoRenglon("Descripcion"), QStringLiteral("Tornillo"));
    EXPECT_EQ(numero("ImportePantallaunitario"), unitario);
    // The quantity still takes keys.
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("2"));
    EXPECT_EQ(numero("Cantidad"), imp("2"));
}

TEST_F(GrillaFacturadorTest, MapaDeTeclas)
{
    opcion("TodosLosCamposEnMayuscula", true);
    opcion("PermiteFacturarSinCodigo", true);
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    const QStringList campos = frm.DBGrdFact->CamposVisibles();
    // The neighbours are worked out from this position in the visible columns, so the test does
    // not depend on which columns surround the quantity.
    const int cantidad = int(campos.indexOf(QStringLiteral("Cantidad")));
    frm.DBGrdFact->IrACampo(QStringLiteral("Cantidad"));
    // Down moves to the next cell of the line, Up to the previous one.
    tecla(frm, Qt::Key_Down);
    EXPECT_EQ(frm.DBGrdFact->CampoActual(), campos.at(cantidad + 1));
    EXPECT_EQ(frm.DBGrdFact->currentIndex().row(), 0);
    tecla(frm, Qt::Key_Up);
    // Two presses: the first returns from the next column to the quantity, the second goes on to
    // the one before it.
    tecla(frm, Qt::Key_Up);
    EXPECT_EQ(frm.DBGrdFact->CampoActual(), campos.at(cantidad - 1));
    // Typed in an editor, Down commits the cell before it moves.
    frm.DBGrdFact->IrACampo(QStringLiteral("Cantidad"));
    // The 5 opens the editor, so tecla sends the Down that follows to the editor and not to the
    // grid.
    tecla(frm, Qt::Key_5);
    tecla(frm, Qt::Key_Down);
    EXPECT_EQ(numero("Cantidad"), imp("5"));
    EXPECT_EQ(frm.DBGrdFact->CampoActual(), campos.at(cantidad + 1));

    // Typed letters go in capitals when the branch asks; a free code keeps them.
    nuevoRenglon(frm);
    // No article has this code. PermiteFacturarSinCodigo lets it stay on the line, where
    // CodigosTipeadosEnUnaFactura, with that option off, sees an unknown code refused.
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("libre"));
    EXPECT_EQ(textoRenglon("CodigoArticulo", 2), QStringLiteral("LIBRE"));

    // Esc asks before the voucher is dropped.
    {
        MsjGuion guion;
        guion.responderNo();
        tecla(frm, Qt::Key_Escape);
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Desea cancelar la Operación?") });
        EXPECT_TRUE(frm.Edicion().InicializoComp);
    }
    // F1 goes to the general discount (enabled once the voucher started).
    emit frm.Edicion().PanelEmpresaHabilitado(false);
    // The question above may have moved the focus, and F1 is tried from the grid.
    frm.DBGrdFact->setFocus();
    tecla(frm, Qt::Key_F1);
    EXPECT_EQ(QApplication::focusWidget(), frm.DBEditPorcDesc);
}

TEST_F(GrillaFacturadorTest, MenuContextualSegunColumnaYModo)
{
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    frm.DBGrdFact->IrACampo(QStringLiteral("Cantidad"));
    TMenuRenglones &m = abrirMenu(frm);
    EXPECT_TRUE(m.isVisible());
    // On the quantity column the line can be deleted and the discount is off; on the last column,
    // tested further down, the two are the other way round.
    EXPECT_TRUE(m.Eliminartem1->isEnabled());
    EXPECT_FALSE(m.AplicarDescuentoalItem1->isEnabled());
    EXPECT_TRUE(m.PopMPrecios->menuAction()->isVisible());
    // The rate entries are looked up by rate id, and the one of the current line carries the check
    // mark.
    EXPECT_TRUE(m.MTasaIVA.value(5)->isChecked());
    EXPECT_FALSE(m.MIDelLote->isVisible());
    EXPECT_FALSE(m.MIAddVehiculo->isVisible());
    m.close();
    // On the last column the discount applies and the line is not deleted by mistake.
    frm.DBGrdFact->IrACampo(frm.DBGrdFact->CamposVisibles().last());
    abrirMenu(frm);
    EXPECT_FALSE(m.Eliminartem1->isEnabled());
    EXPECT_TRUE(m.AplicarDescuentoalItem1->isEnabled());
    EXPECT_FALSE(frm.JvXPBtnEliminarItemExpress->isEnabled());
    m.close();
    cerrar();

    // Purchases show no price types; service vouchers no stock query.
    TFrmFacturador &compra = iniciada(TFacturador::TFFCompraConcepto, "P43");
    // The line is added straight to the table with article 1, then refreshed into the grid, so the
    // menu opens on a line that has an article.
    renglon(
        [](platform::Query &d) { d.fieldByName(QStringLiteral("Id_Articulo")).setAsInteger(1); });
    compra.Edicion().MyQCompDetTMP()->refresh();
    TMenuRenglones &mc = abrirMenu(compra);
    EXPECT_FALSE(mc.PopMPrecios->menuAction()->isVisible());
    EXPECT_FALSE(mc.Stock1->isVisible());
    EXPECT_TRUE(mc.ABMdelArtculoABM->isEnabled());
    mc.close();
}

TEST_F(GrillaFacturadorTest, TasaPrecioYEliminacionDesdeElMenu)
{
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A5"));
    nuevoRenglon(frm);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("A1"));
    const TImporte totalAntes = columnaCabecera("TotalFinal");

    frm.DBGrdFact->setCurrentIndex(
        frm.DBGrdFact->model()->index(0, frm.DBGrdFact->ColumnaCampo(QStringLiteral("Cantidad"))));
    TMenuRenglones &m = abrirMenu(frm);
    m.MTasaIVA.value(4)->trigger();
    EXPECT_EQ(textoRenglon("Id_TasaIva"), QStringLiteral("4"));
    EXPECT_EQ(numero("PorcAlicuotaIVA"), imp("10.5"));
    EXPECT_LT(columnaCabecera("TotalFinal"), totalAntes);
    EXPECT_EQ(textoRenglon("Id_TasaIva", 2), QStringLiteral("5"));

    abrirMenu(frm);
    EXPECT_TRUE(m.MTasaIVA.value(4)->isChecked());
    // Price type 4 brings the 8 that sembrar stored in A5's PrecioVenta3, in place of its first
    // price of 10.
    m.MPrecio.value(4)->trigger();
    EXPECT_EQ(textoRenglon("TipoPrecio"), QStringLiteral("4"));
    EXPECT_EQ(numero("ImportePantallaunitarioSD"), imp("8"));

    // Deleting one line takes its vehicles and lots along and recomputes the totals.
    const QString linea = textoRenglon("Id_TmpCompDet");
    exec(QStringLiteral(
        "INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_TmpCompDet, Lote) VALUES (%1, %2, 'L')")
             .arg(idTmp(), linea));
    abrirMenu(frm);
    m.Eliminartem1->trigger();
    EXPECT_EQ(lineas(), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TMP_CompDetalleLotes WHERE Id_TmpComp = ")
                  + idTmp()),
        0);
    // The header total is compared with the sum of the remaining lines, so a total left over from
    // before the deletion fails.
    EXPECT_EQ(columnaCabecera("TotalFinal"),
        importe(QStringLiteral("SELECT SUM(TotalImpuestoIncluidoFinal) FROM TMP_ComprobanteDetalle "
                               "WHERE Id_TmpComp = ")
            + idTmp()));

    // Every line, after a No and then a Yes.
    {
        MsjGuion guion;
        // The No must leave the line in place, and the Yes given below removes it. The question is
        // therefore recorded twice.
        guion.responderNo();
        abrirMenu(frm);
        m.EliminarTodoslostems1->trigger();
        EXPECT_EQ(lineas(), 1);
        guion.responderSi();
        abrirMenu(frm);
        m.EliminarTodoslostems1->trigger();
        EXPECT_EQ(guion.textos(),
            QStringList(2, QStringLiteral("Desea eliminar todos los Ítems del comprobante?.")));
    }
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(columnaCabecera("TotalFinal"), TImporte());
}

TEST_F(GrillaFacturadorTest, BusquedaDeArticuloConF8YElBotonExpress)
{
    // The hook stores the order the search is opened with; -1 means the dialog was not called. It
    // is set back to -1 before F7 so that the earlier F8 does not count.
    int orden = -1;
    platform::ScopedHook<TModalResult(
        int, quint8, const QString &, const SetOfByte &, bool, bool, TRArticulo &)>
        buscar(ServiciosFacturador().MostrarArticulos,
            [&](int o, quint8, const QString &, const SetOfByte &, bool, bool, TRArticulo &a) {
                orden = o;
                CargarArticulo(ArtOrdXId, 2, a);
                return QMessageBox::Ok;
            });
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    frm.DBGrdFact->IrACampo(QStringLiteral("CodigoArticulo"));
    tecla(frm, Qt::Key_F8);
    EXPECT_EQ(orden, 3);
    EXPECT_EQ(textoRenglon("Id_Articulo"), QStringLiteral("2"));
    EXPECT_EQ(textoRenglon("Descripcion"), QStringLiteral("Tuerca"));
    EXPECT_NE(columnaCabecera("TotalFinal"), TImporte());
    // F7 on another column does nothing.
    orden = -1;
    frm.DBGrdFact->IrACampo(QStringLiteral("Cantidad"));
    tecla(frm, Qt::Key_F7);
    EXPECT_EQ(orden, -1);
    // The express "Agregar Item" appends a line with the chosen article.
    frm.JvXPBtnAgregarItemExpress->click();
    QApplication::processEvents();
    EXPECT_EQ(lineas(), 2);
    // The express button goes through the same search hook, so the new line also gets article 2.
    EXPECT_EQ(textoRenglon("Id_Articulo", 2), QStringLiteral("2"));
}

TEST_F(GrillaFacturadorTest, VehiculosYLotesDeUnRenglon)
{
    // Captured by reference by the hook: the test changes it before each SetVehiculo to script the
    // ids the dialog returns.
    QString elegidos;
    QString titulo;
    platform::ScopedHook<int(const QString &, bool, qint64, const SetOfByte &, QString &)>
        vehiculos(DialogosGrilla().MostrarVehiculos,
            [&](const QString &t, bool, qint64 art, const SetOfByte &, QString &ids) {
                EXPECT_EQ(art, 6);
                titulo = t;
                ids = elegidos;
                return 1;
            });
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("V6"));
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("2"));
    TMenuRenglones &m = *frm.PopupMnDetalle;

    // Three vehicles for a quantity of 2: the selection is refused with a message and the line
    // stays without vehicles.
    elegidos = QStringLiteral("1,2,3");
    {
        MsjGuion guion;
        m.SetVehiculo();
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("La cantidad de Vehiculos seleccionados, difiere de la "
                                         "cantidad indicada para V6") });
    }
    EXPECT_EQ(titulo, QStringLiteral("Vehiculos sin Disponibles"));
    EXPECT_EQ(textoRenglon("TieneVehiculo"), QString());
    // A list that is not ids is refused before it reaches the server.
    elegidos = QStringLiteral("1) OR (1=1");
    {
        MsjGuion guion;
        m.SetVehiculo();
        EXPECT_EQ(guion.textos().size(), 1);
    }
    EXPECT_EQ(textoRenglon("TieneVehiculo"), QString());
    // Two ids for a quantity of 2, so the count matches and the line is marked Ok. The ids are
    // then read back by line to check that exactly these were stored.
    elegidos = QStringLiteral("1,3");
    m.SetVehiculo();
    EXPECT_EQ(textoRenglon("TieneVehiculo"), QStringLiteral("Ok"));
    EXPECT_EQ(GetVehiculosRenglonTmp(
                  frm.Edicion().IdCompTmp(), textoRenglon("Id_TmpCompDet").toLongLong()),
        QStringLiteral("1,3"));
    // Removing the vehicles must also clear the mark on the line.
    m.MIDelVehiculoClick();
    EXPECT_EQ(textoRenglon("TieneVehiculo"), QString());

    // Lots: an article without them is told; one with them takes the dialog's lot.
    {
        MsjGuion guion;
        m.SetLote();
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("El Artículo \"V6\" no opera con Lotes.") });
    }
    nuevoRenglon(frm);
    teclearCelda(frm, QStringLiteral("CodigoArticulo"), QStringLiteral("L7"));
    {
        MsjGuion guion;
        m.SetVehiculo();
        EXPECT_EQ(
            guion.textos(), QStringList { QStringLiteral("El Artículo \"L7\" no es un Vehículo") });
    }
    // Installed just before it is needed: the lot request on V6 above is refused with a message.
    // The hook fills in the lot and the other text and leaves the two dates as they come.
    platform::ScopedHook<bool(QString &, TDateTime &, QString &, TDateTime &)> lote(
        DialogosGrilla().PedirLotePartida, [](QString &l, TDateTime &, QString &p, TDateTime &) {
            l = QStringLiteral("LT-1");
            p = QStringLiteral("P-9");
            return true;
        });
    m.SetLote();
    EXPECT_EQ(textoRenglon("TieneLote", 2), QStringLiteral("Ok"));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Lote FROM TMP_CompDetalleLotes WHERE Id_TmpComp = ") + idTmp())
            .toString(),
        QStringLiteral("LT-1"));
}

TEST_F(GrillaFacturadorTest, CapturaConElMenuAbierto)
{
    // CORVANTA_CAPTURA_GRILLA (a PNG path) keeps the picture for a look by eye.
    QTemporaryDir tmp;
    // Without the variable the picture goes to the temporary directory, which is deleted with tmp
    // at the end of the test.
    const QString destino = qEnvironmentVariable(
        "CORVANTA_CAPTURA_GRILLA", tmp.filePath(QStringLiteral("grilla.png")));
    TFrmFacturador &frm = iniciada(TFacturador::TFFactArticulos);
    // Gives three filled lines and, after the last nuevoRenglon, an empty one at the end. Row 1,
    // chosen below, is therefore A5.
    for (const char *c : { "A1", "A5", "A2" }) {
        teclearCelda(frm, QStringLiteral("CodigoArticulo"), QString::fromLatin1(c));
        teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("3"));
        nuevoRenglon(frm);
    }
    frm.DBGrdFact->setCurrentIndex(
        frm.DBGrdFact->model()->index(1, frm.DBGrdFact->ColumnaCampo(QStringLiteral("Cantidad"))));
    TMenuRenglones &m = abrirMenu(frm);
    QApplication::processEvents();
    // Grabbing the screen does not include the menu, which is a window of its own. It is grabbed
    // separately and painted at its position translated into the screen's coordinates.
    QImage imagen = frm.grab().toImage();
    QPainter p(&imagen);
    p.drawPixmap(frm.mapFromGlobal(m.pos()), m.grab());
    // The painter has to finish with the image before it is saved.
    p.end();
    EXPECT_TRUE(imagen.save(destino));
    m.close();
}

} // namespace
} // namespace pruebas
