// The voucher browser driven as a user would: opening a voucher and what refuses it, the listing
// of "&Estado", the tabs, annulling, changing state, balance and seller under their permissions,
// nested browsers from an application and a payment row, and the search of a purchase voucher.

#include "renglones_prueba.h"

#include "companies/dtmodempresas.h"
#include "companies/frmempresasabm.h"
#include "companies/frmempresascodigo.h"
#include "foundation/dtmodescalares.h"
#include "foundation/frmfloatdlg.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/comandosmenu.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/afectaciones.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/tiposcomprobantes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>
#include <set>

using dialogos::AlMostrarse;
using dialogos::Completar;
using pruebas::imp;
using pruebas::RenglonesTest;

namespace {

// Drives the voucher browser through AbrirComprobante, MostrarEstadoComprobantes, the menu
// commands and the company form, against vouchers stored in the test database. The calls block
// while their window is open, so a test registers the callbacks first, makes the call next and
// checks the outcome last. Callbacks nest in the order in which the windows appear, and each
// window has to be closed by its callback or by the action under test. Messages go to a MsjGuion,
// which records them and can answer questions. Permissions are rows in a table plus a supervisor
// flag, and both can change while a browser is open.
constexpr qint32 kUsuario = 7;

// Runs `accion` on the next browser that shows: one that is not open yet when this is called.
template <class F> void AlMostrarseNavegador(F accion)
{
    // Remembers the browsers open at the time of registering. With A open the set is {A}, so a
    // callback registered from inside A waits for B and does not run on A again. It is shared
    // because the predicate outlives this function.
    auto previos = std::make_shared<std::set<QWidget *>>();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TFrmComprobantesABM *>(w))
            previos->insert(w);
    // The stored pointers are only compared, never dereferenced, so a browser closed in the
    // meantime does no harm here.
    dialogos::AlMostrarseSi<TFrmComprobantesABM>(
        [previos](TFrmComprobantesABM *d) { return !previos->count(d); }, std::move(accion));
}

void clic(QPushButton *b)
{
    // A failed ASSERT leaves only this helper: the click is not made, but the calling callback
    // goes on, and can still close its window.
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Double-clicks a row of a grid on its tab, as the user does.
void dobleClic(TFrmComprobantesABM *f, QWidget *tab, platform::DataGrid *g, int fila)
{
    // The grid must be on the current tab, with pending events processed, before the position of a
    // row can be asked for.
    f->PageControl->setCurrentWidget(tab);
    QApplication::processEvents();
    // Uses the first visible column, or column 0 if there is none, because a hidden column has no
    // rectangle to click.
    const QModelIndex i = g->model()->index(fila, g->visibleColumns().value(0, 0));
    const QRect r = g->visualRect(i);
    // A click outside the viewport would miss the row and make the test fail later for no clear
    // reason, so the position is checked and printed here.
    ASSERT_TRUE(g->viewport()->rect().contains(r.center()))
        << g->objectName().toStdString() << " " << r.x() << "," << r.y() << " " << r.width();
    // The view takes a double-click on the row it was pressed on.
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Reads the dataset by row index instead of the painted cells, so the current record need not be
// stepped. Values are unformatted: a pending quantity reads "3.000000000" and not as the grid
// would display it.
QStringList columnaGrilla(platform::DataGrid *g, const char *campo)
{
    QStringList r;
    platform::Dataset *d = g->dataset();
    const int c = d->fieldByName(QLatin1String(campo)).index();
    for (int i = 0; i < d->recordCount(); ++i)
        r << d->valueAt(i, c).toString().trimmed();
    return r;
}

// Signs in as "ana", who is neither supervisor nor holder of any permission granted here, so a
// test has to give what it needs with conceder or m_esSupervisor. The helpers store vouchers,
// companies and a point of sale for the tests to work on.
class FrmComprobantesABMTest : public RenglonesTest
{
protected:
    void SetUp() override
    {
        RenglonesTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        m_supervisor = FijarEsSupervisor([this] { return m_esSupervisor; });
        // Puts an empty function in place of the one that applies permissions to a form, for as
        // long as the setter object lives.
        m_permisos.emplace(FijarAplicarPermisos, std::function<void(QObject *)> {});
        UsuarioActual.IdUsuario = kUsuario;
        UsuarioActual.Usuario = QStringLiteral("ana");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so both replaced functions are back before the base
        // fixture is taken down.
        m_permisos.reset();
        FijarEsSupervisor(m_supervisor);
        RenglonesTest::TearDown();
    }
    void conceder(std::initializer_list<int> permisos)
    {
        // Granting works while a browser is open: a button refused before the call is accepted on
        // the next click after it.
        for (int p : permisos)
            exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, "
                                "Valor, Estado) VALUES (%1, 'ana', %2, '', 20)")
                     .arg(kUsuario)
                     .arg(p));
    }
    void estado(qint32 id, quint8 e)
    {
        // Writes the state straight into the header, without the rules of the program; lines and
        // applications stay as they were.
        exec(QStringLiteral("UPDATE Facturas SET Estado = %1 WHERE Id_Comprobante = %2")
                 .arg(e)
                 .arg(id));
    }
    // An unpaid invoice B with two lines, VAT rows and a seller.
    qint32 factura(const char *saldo = "121")
    {
        const qint32 id = guardarConRenglones(13, { { 301, "2" }, { 302, "3" } });
        // The given amount becomes both balance and total, while net and VAT stay at 100 and 21,
        // so the header adds up only with the default 121. CodigoVendedor alone is set; a test
        // that needs the seller's company has to set Id_Vendedor itself.
        exec(QStringLiteral(
            "UPDATE Facturas SET Estado = 2, Saldo = %2, Total = %2, SubTotal = 100, "
            "NetoGravado = 100, IVA = 21, CodigoVendedor = 'V41', "
            "PorcComisionVendedor = 3.5, Usuario = 'ana' WHERE Id_Comprobante = %1")
                 .arg(id)
                 .arg(QLatin1String(saldo)));
        // One rate row that agrees with the header: 21 percent of 100 is 21.
        exec(
            QStringLiteral("INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, "
                           "BaseImp, ImpNoGrabado, ImporteIVA, Estado) VALUES (%1, 5, 21, 100, 0, "
                           "21, 20)")
                .arg(id));
        return id;
    }
    // The point of sale 0001 of the vouchers, as the entity's list offers it.
    void puntoDeVenta()
    {
        // The row may exist already; the duplicate clause then gives it to the current entity
        // instead of failing.
        exec(QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                            "Descripcion, Id_PtoVtaClase) VALUES (1, %1, '0001', 'Manual', 1) "
                            "ON DUPLICATE KEY UPDATE Id_Entidad = VALUES(Id_Entidad), "
                            "NroPtoVta = '0001'")
                 .arg(GetIdEntidad()));
    }
    qint32 empresa(const char *codigo, const char *nombre, char clase)
    {
        TREmpresa e;
        e.IdEntidad = GetIdEntidad();
        e.IdSucursal = quint8(GetIdSucursal());
        e.Codigo = QLatin1String(codigo);
        e.Nombre = QLatin1String(nombre);
        e.Clase = QLatin1Char(clase);
        e.Divisa = QLatin1Char('P');
        e.Estado = 20;
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(InsertarEmpresa(e));
        // The id is read after the insert, which fills it in.
        return e.IdEmpresa;
    }

    // False by default, so the ordinary permission checks are the ones exercised unless a test
    // raises the flag.
    bool m_esSupervisor = false;

private:
    std::function<bool()> m_supervisor;
    // Optional, so that the replacement can begin in SetUp and end in TearDown instead of lasting
    // from construction to destruction.
    std::optional<platform::ScopedSetter<std::function<void(QObject *)>>> m_permisos;
};

} // namespace

TEST_F(FrmComprobantesABMTest, OpeningAVoucherAndWhatRefusesIt)
{
    const qint32 a = factura();
    MsjGuion guion;
    // Id 0: nothing at all.
    EXPECT_EQ(AbrirComprobante(0), ResultadoNavegador::NoMostrado);
    EXPECT_TRUE(guion.pedidos().empty());
    // Without permission 6: the refusal, nothing shown.
    EXPECT_EQ(AbrirComprobante(a), ResultadoNavegador::NoMostrado);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    // Granted before the next cases, so that what refuses them is the voucher itself and no longer
    // the permission.
    conceder({ 6 });

    // Outside the user's scope: another entity's voucher is not found.
    const qint32 ajeno = guardarSimple(13, "5");
    exec(QStringLiteral("UPDATE Facturas SET Id_Entidad = 6 WHERE Id_Comprobante = %1").arg(ajeno));
    // Stays on for the rest of the test; the first invoice belongs to the user's own entity and
    // still opens below.
    UsuarioActual.FiltraSisXEntActiva = true;
    guion.limpiar();
    EXPECT_EQ(AbrirComprobante(ajeno), ResultadoNavegador::NoMostrado);
    EXPECT_EQ(guion.textos(), QStringList { "Consulta sin Resultado." });
    // A deleted voucher is told so and not shown.
    const qint32 borrado = guardarSimple(13, "5");
    // The row remains in the table and only its state changes, which is why the message differs
    // from that of a voucher not found.
    estado(borrado, Estados::Eliminado);
    guion.limpiar();
    EXPECT_EQ(AbrirComprobante(borrado), ResultadoNavegador::NoMostrado);
    EXPECT_EQ(guion.textos(), QStringList { "Comprobante eliminado" });
    EXPECT_EQ(NavegadoresAbiertos(), 0);

    // Opened: the title, one row, no navigation; itself again is refused; "&Volver" gives 3.
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        // The number is the part after the dash: from "0001-00000012" it takes "00000012", and the
        // title is the type followed by " 0001-00000012".
        EXPECT_EQ(f->JvLblTitulo->text(),
            f->EdtTipo->text() + QStringLiteral(" 0001-")
                + QStringLiteral("%1").arg(f->EdtNumero->text().section(u'-', 1)));
        EXPECT_TRUE(f->EdtNumero->text().startsWith(QStringLiteral("0001-0000000")));
        EXPECT_EQ(f->StatusPanel1->text(), QStringLiteral("Registros Mostrados : 1"));
        EXPECT_FALSE(f->BtnSiguiente->isVisible());
        EXPECT_EQ(f->PageControl->currentWidget(), f->TabTotales);
        guion.limpiar();
        // Called from inside the open browser. It must return at once, since no callback is
        // registered to close a second one.
        EXPECT_EQ(AbrirComprobante(a), ResultadoNavegador::NoMostrado);
        EXPECT_EQ(guion.textos(), QStringList { "El comprobante, ya se encuentra abierto" });
        clic(f->BtnVolver);
    });
    EXPECT_EQ(AbrirComprobante(a), ResultadoNavegador::Volver);
    EXPECT_EQ(NavegadoresAbiertos(), 0);
    // Esc, F2 and "&Salir" give 1.
    for (int tecla : { int(Qt::Key_Escape), int(Qt::Key_F2) }) {
        // Registered again on each turn, because one registration serves one browser.
        AlMostrarseNavegador(
            [tecla](TFrmComprobantesABM *f) { QTest::keyClick(f, Qt::Key(tecla)); });
        EXPECT_EQ(AbrirComprobante(a), ResultadoNavegador::Ok);
    }
}

TEST_F(FrmComprobantesABMTest, TheInvoiceOnItsTabs)
{
    conceder({ 6 });
    const qint32 id = factura();
    const qint32 recibo = guardarSimple(24, "50");
    // The receipt covers 50 of the 121 and leaves 71. This records the application only: the
    // invoice's own balance is still 121, as the form shows below.
    InsertarComprobanteAfectado(recibo, 0, id, imp("121"), imp("50"), imp("71"), 20);
    exec(QStringLiteral("UPDATE Facturas SET Concepto = 'Entrega en obra', Hora = '10:45:00' "
                        "WHERE Id_Comprobante = %1")
             .arg(id));
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        EXPECT_TRUE(f->PnlConcepto->isVisible());
        EXPECT_EQ(f->EdtEstado->text(), QStringLiteral("Impago"));
        EXPECT_EQ(f->EdtEstado->palette().color(QPalette::Base), QColor(255, 128, 128));
        EXPECT_EQ(f->EdtSaldo->text(), QStringLiteral("121,00"));
        EXPECT_EQ(f->EdtTotalIVA->text(), QStringLiteral("21,00"));
        EXPECT_FALSE(f->PnlDivisa->isVisible()); // the branch's own currency
        EXPECT_TRUE(f->GrpTasasIVA->isVisible());
        EXPECT_EQ(f->GridTasasIVA->dataset()->recordCount(), 1);
        EXPECT_TRUE(f->PnlVendedor->isVisible());
        EXPECT_EQ(f->LblVendedor->text(), QStringLiteral("Vendedor"));
        // Lines: an invoice shows no delivered and pending columns.
        f->PageControl->setCurrentWidget(f->TabDetalle);
        EXPECT_EQ(
            columnaGrilla(f->GridDetalle, "CodigoArticulo"), (QStringList { "A301", "A302" }));
        // The field exists for every type of voucher and is only hidden here; the quote in a later
        // test does use it.
        EXPECT_FALSE(f->MyQRenglones->fieldByName(QStringLiteral("Pendiente")).isVisible());
        EXPECT_EQ(
            ImporteCampo(f->MyQRenglones->fieldByName(QStringLiteral("PrecioTotal"))), imp("20"));
        // The tab with the composition of a payment is hidden for an invoice and shown for a
        // receipt.
        EXPECT_FALSE(f->PageControl->isTabVisible(f->PageControl->indexOf(f->TabConformacion)));
        f->PageControl->setCurrentWidget(f->TabImputaciones);
        // The invoice is on the receiving side of the application, so the receipt is listed here
        // and the list of affected vouchers is empty. Seen from the receipt it is the other way
        // round.
        EXPECT_EQ(f->GridImputaciones->dataset()->recordCount(), 1);
        f->PageControl->setCurrentWidget(f->TabAfectados);
        EXPECT_EQ(f->GridAfectados->dataset()->recordCount(), 0);
        // Every tab renders; CORVANTA_CAPTURAS=<folder> keeps the pictures for a look by eye.
        const QString carpeta = qEnvironmentVariable("CORVANTA_CAPTURAS");
        for (QWidget *tab : { f->TabTotales, f->TabDetalle, f->TabImputaciones }) {
            f->PageControl->setCurrentWidget(tab);
            // Lets pending layout and paint events run, so the tab is drawn before its picture is
            // taken.
            QTest::qWait(100);
            const QPixmap captura = f->grab();
            EXPECT_FALSE(captura.isNull());
            // Without the variable the picture is still rendered and checked but not written. The
            // file name carries the tab index, so the tab at index 1 gives navegador1.png.
            if (!carpeta.isEmpty())
                captura.save(QStringLiteral("%1/navegador%2.png")
                                 .arg(carpeta)
                                 .arg(f->PageControl->currentIndex()));
        }
        // A voucher in dollars shows its currency and rate.
        exec(QStringLiteral("UPDATE Facturas SET Divisa = 'D', CotizacionDivisa = 1050.5 "
                            "WHERE Id_Comprobante = %1")
                 .arg(id));
        // The row was changed behind the browser's back: refresh reads it again and
        // ComprobanteActual puts it on the form. Both are needed before the currency can be
        // checked.
        f->MyQListado->refresh();
        f->ComprobanteActual();
        EXPECT_TRUE(f->PnlDivisa->isVisible());
        EXPECT_EQ(f->EdtDivisa->text(), QStringLiteral("DOLARES"));
        EXPECT_EQ(f->EdtCotizacion->text(), QStringLiteral("1050,5000"));
        clic(f->BtnSalir);
    });
    EXPECT_EQ(AbrirComprobante(id), ResultadoNavegador::Ok);
}

TEST_F(FrmComprobantesABMTest, TheEstadoListingWalksItsVouchers)
{
    conceder({ 6 });
    const qint32 a = factura();
    const qint32 b = guardarSimple(22, "0");
    guardarSimple(24, "0"); // a receipt is not among the types
    // Its type is among those asked for, so only its state keeps it out: four vouchers are stored
    // and two are listed.
    const qint32 borrado = factura();
    estado(borrado, Estados::Eliminado);
    // Collects the ids as the listing is walked and is compared after the browser has closed,
    // which also checks their order.
    QList<qint32> vistos;
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        EXPECT_EQ(f->StatusPanel1->text(), QStringLiteral("Registros Mostrados : 2"));
        EXPECT_TRUE(f->BtnSiguiente->isVisible());
        vistos << f->IdActual();
        // The balance button follows the voucher on screen: present on the invoice, gone after
        // moving to the quote.
        EXPECT_TRUE(f->BtnCambiarSaldo->isVisible()); // the invoice
        QTest::keyClick(f, Qt::Key_PageDown);
        vistos << f->IdActual();
        EXPECT_FALSE(f->BtnCambiarSaldo->isVisible()); // the quote
        EXPECT_TRUE(f->BtnCambiarEstado->isEnabled());
        clic(f->BtnPrimero);
        EXPECT_EQ(f->IdActual(), a);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarEstadoComprobantes(SetOfByte { 13, 22 }, {}), ResultadoNavegador::Ok);
    EXPECT_EQ(vistos, (QList<qint32> { a, b }));
    // Nothing of those types: told, nothing shown.
    MsjGuion guion;
    // An empty listing gives Ninguno, while a single voucher that cannot be opened gives
    // NoMostrado; callers can tell the two apart.
    EXPECT_EQ(MostrarEstadoComprobantes(SetOfByte { 2 }, {}), ResultadoNavegador::Ninguno);
    EXPECT_EQ(guion.textos(), QStringList { "Consulta sin Resultado." });
}

TEST_F(FrmComprobantesABMTest, AnnullingTheOnlyVoucherClosesTheBrowser)
{
    conceder({ 6 });
    const qint32 id = factura();
    MsjGuion guion;
    // Every question is answered Yes, so only the missing permission can stop the first attempt.
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    // Without permission 29 the button refuses and the browser stays.
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        // The button is enabled even without the permission; the refusal comes on the click.
        ASSERT_TRUE(f->BtnAnular->isEnabled());
        clic(f->BtnAnular);
        EXPECT_TRUE(f->isVisible());
        clic(f->BtnVolver);
    });
    EXPECT_EQ(AbrirComprobante(id), ResultadoNavegador::Volver);
    EXPECT_EQ(GetEstadoComprobante(id), Estados::Impago);

    conceder({ 29 });
    // The callback does not close the browser: annulling its only voucher does. If that stopped
    // working, the call below would not return.
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) { clic(f->BtnAnular); });
    EXPECT_EQ(AbrirComprobante(id), ResultadoNavegador::Ok);
    EXPECT_EQ(GetEstadoComprobante(id), Estados::Anulado);

    // In a listing of two the browser stays, on the annulled voucher shown as such.
    const qint32 otra = factura();
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        // The invoice annulled above is of the same type and is listed as well, so the new one has
        // to be looked for before the button is pressed.
        ASSERT_TRUE(f->MyQListado->locate(QStringLiteral("Id_Comprobante"), otra));
        clic(f->BtnAnular);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->IdActual(), otra);
        EXPECT_EQ(f->EdtEstado->text(), QStringLiteral("Anulado"));
        EXPECT_EQ(f->EdtEstado->palette().color(QPalette::Base), QColor(255, 255, 0));
        // An annulled voucher can be neither annulled again nor printed.
        EXPECT_FALSE(f->BtnAnular->isEnabled());
        EXPECT_FALSE(f->BtnImprimir->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarEstadoComprobantes(SetOfByte { 13 }, {}), ResultadoNavegador::Ok);
    EXPECT_EQ(GetEstadoComprobante(otra), Estados::Anulado);
}

TEST_F(FrmComprobantesABMTest, StateBalanceAndSellerUnderTheirPermissions)
{
    conceder({ 6 });
    const qint32 quote = guardarConRenglones(22, { { 301, "4" } });
    // One of the 4 units is delivered and 3 are pending, so the quote is still open when its state
    // is changed by hand.
    exec(
        QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Cantidad, "
                       "ENTREGADO, Pendiente) SELECT Id_Comprobante, Id_Venta, 4, 1, 3 FROM Ventas "
                       "WHERE Id_Comprobante = %1")
            .arg(quote));
    MsjGuion guion;
    // Agrees only to the warning that the operation is not advisable and says No to everything
    // else. That No also answers the question about the commission further down, which is why the
    // commission is kept.
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.texto.startsWith(QStringLiteral("Operación no recomendable")))
            return QMessageBox::Yes;
        return QMessageBox::No;
    });

    // "Cambiar &Estado": refused without permission 2; with it the quote is finished; then the
    // button does nothing more.
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        f->PageControl->setCurrentWidget(f->TabDetalle);
        EXPECT_EQ(columnaGrilla(f->GridDetalle, "Pendiente"), QStringList { "3.000000000" });
        clic(f->BtnCambiarEstado);
        EXPECT_EQ(GetEstadoComprobante(quote), Estados::Activo);
        conceder({ 2 });
        // Registered after the refused click, so it is used up by the accepted one.
        AlMostrarse<TFrmComprobantesTiposEstados>([](TFrmComprobantesTiposEstados *d) {
            ASSERT_EQ(d->DBGridEstados->count(), 1); // only "Finalizado" is offered
            d->DBGridEstados->setCurrentRow(0);
            QTest::keyClick(d, Qt::Key_F2);
        });
        clic(f->BtnCambiarEstado);
        EXPECT_EQ(f->EdtEstado->text(), QStringLiteral("Finalizado"));
        // Finished: the button asks nothing and changes nothing.
        bool preguntado = false;
        // If a dialog did open, this timer would fire inside its event loop, note it and close it,
        // so that the click could return. The cast matters because the active modal window may be
        // the browser itself.
        QTimer::singleShot(0, [&preguntado] {
            if (auto *d
                = qobject_cast<TFrmComprobantesTiposEstados *>(QApplication::activeModalWidget())) {
                preguntado = true;
                d->reject();
            }
        });
        clic(f->BtnCambiarEstado);
        // With no dialog open the timer may still be waiting; it has to run here, while the
        // variable it refers to is alive and before it is checked.
        QApplication::processEvents();
        EXPECT_FALSE(preguntado);
        clic(f->BtnSalir);
    });
    EXPECT_EQ(AbrirComprobante(quote), ResultadoNavegador::Ok);
    EXPECT_EQ(GetEstadoComprobante(quote), Estados::Finalizado);

    // "Cambiar &Saldo": to zero marks it paid, back to an amount unpaid.
    const qint32 fact = factura();
    // Both are granted together, for the balance button and the seller button used below.
    conceder({ 4, 3 });
    const qint32 vendedor = empresa("V9", "Vendedor Nueve", 'V');
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        // The order matters: zero first turns the unpaid invoice into a paid one, then 45,5 turns
        // it back. The amount is typed with a decimal comma and shown with two decimals, "45,50".
        for (const char *nuevo : { "0", "45,5" }) {
            AlMostrarse<TFrmFloatDlg>([nuevo](TFrmFloatDlg *d) {
                dialogos::Reemplazar(d->JvCalcEdit, QLatin1String(nuevo));
                QTest::keyClick(d, Qt::Key_F2);
            });
            clic(f->BtnCambiarSaldo);
            if (QLatin1String(nuevo) == QLatin1String("0")) {
                EXPECT_EQ(f->EdtEstado->text(), QStringLiteral("Pago"));
                EXPECT_EQ(f->EdtEstado->palette().color(QPalette::Base), QColor(0, 255, 0));
                EXPECT_EQ(f->EdtSaldo->text(), QStringLiteral("0,00"));
            } else {
                EXPECT_EQ(f->EdtEstado->text(), QStringLiteral("Impago"));
                EXPECT_EQ(f->EdtSaldo->text(), QStringLiteral("45,50"));
            }
        }
        // "Cambiar &Vendedor": a new seller, the commission kept.
        AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *d) {
            // The code is completed and left with Return before F2 accepts the dialog.
            Completar(d->JvEditCod, QStringLiteral("V9"));
            QTest::keyClick(d->JvEditCod, Qt::Key_Return);
            QTest::keyClick(d, Qt::Key_F2);
        });
        clic(f->BtnCambiarVendedor);
        EXPECT_EQ(f->EdtVendedor->text(), QStringLiteral("V9 - Vendedor Nueve"));
        clic(f->BtnSalir);
    });
    EXPECT_EQ(AbrirComprobante(fact), ResultadoNavegador::Ok);
    EXPECT_EQ(GetEstadoComprobante(fact), Estados::Impago);
    // Seller and commission are read as one text, so both are compared at once. The rate comes
    // back with nine decimals, 3.5 as "3.500000000".
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT(Id_Vendedor, ' ', PorcComisionVendedor) FROM "
                                   "Facturas WHERE Id_Comprobante = %1")
                        .arg(fact))
                  .toString(),
        QStringLiteral("%1 3.500000000").arg(vendedor));
    // Makes sure the question was really asked: the commission was kept because of the answer No
    // and not because nobody asked.
    EXPECT_TRUE(guion.textos().contains(QStringLiteral("Desea Cambiar la Comisión ?.")));
}

TEST_F(FrmComprobantesABMTest, ApplicationAndPaymentRowsOpenNestedBrowsers)
{
    conceder({ 6 });
    const qint32 fact = factura();
    const qint32 recibo = guardarSimple(24, "0");
    const qint32 transferencia = guardarSimple(55, "0");
    InsertarComprobanteAfectado(recibo, 0, fact, imp("121"), imp("121"), imp("0"), 20);
    // The receipt of 121 is made of 21 in cash, with no linked voucher, and 100 by a transfer that
    // points to its own voucher. They are rows 0 and 1 of the composition grid.
    exec(
        QStringLiteral("INSERT INTO ComprobantesFormaPagoDetalle (Id_Comprobante, Tipo, ModoPago, "
                       "Importe, Id_ComprobanteModoPago, Estado) VALUES (%1, 24, 1, 21, NULL, 20), "
                       "(%1, 24, 5, 100, %2, 20)")
            .arg(recibo)
            .arg(transferencia));
    MsjGuion guion;
    int abiertos = 0;
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        // Registered before the double-click at the end of this callback, which is what opens the
        // receipt.
        AlMostrarseNavegador([&](TFrmComprobantesABM *r) {
            EXPECT_EQ(r->IdActual(), recibo);
            EXPECT_TRUE(r->PageControl->isTabVisible(r->PageControl->indexOf(r->TabConformacion)));
            EXPECT_EQ(columnaGrilla(r->GridConformacion, "ModoPagoCompleto").size(), 2);
            // Back to the invoice: it is open already.
            dobleClic(r, r->TabAfectados, r->GridAfectados, 0);
            EXPECT_EQ(guion.textos(), QStringList { "El comprobante, ya se encuentra abierto" });
            // A cash row says nothing to a user who is not the supervisor.
            guion.limpiar();
            dobleClic(r, r->TabConformacion, r->GridConformacion, 0);
            EXPECT_TRUE(guion.pedidos().empty());
            // The flag is read again on each check, so the same row now answers with a message
            // although the browser was opened without it.
            m_esSupervisor = true;
            dobleClic(r, r->TabConformacion, r->GridConformacion, 0);
            EXPECT_EQ(guion.textos(),
                QStringList {
                    "Operación en Efectivo, o Saldo de Cta.Cte, no posee detalle adicional." });
            m_esSupervisor = false;
            guion.limpiar();
            // The transfer row opens its voucher.
            AlMostrarseNavegador([&](TFrmComprobantesABM *t) {
                EXPECT_EQ(t->IdActual(), transferencia);
                // Counted while the third browser is open: invoice, receipt and transfer make 3.
                abiertos = NavegadoresAbiertos();
                clic(t->BtnVolver);
            });
            dobleClic(r, r->TabConformacion, r->GridConformacion, 1);
            EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
            // The double-click also moved the current record. Records count from 1 and grid rows
            // from 0, so row 1 is record 2.
            EXPECT_EQ(r->MyQConformacion->recNo(), 2);
            clic(r->BtnSalir);
        });
        dobleClic(f, f->TabImputaciones, f->GridImputaciones, 0);
        // Closing the receipt with its exit button ends that browser only; the invoice under it
        // has to be still there.
        EXPECT_TRUE(f->isVisible());
        clic(f->BtnSalir);
    });
    EXPECT_EQ(AbrirComprobante(fact), ResultadoNavegador::Ok);
    EXPECT_EQ(abiertos, 3);
    EXPECT_EQ(NavegadoresAbiertos(), 0);
}

TEST_F(FrmComprobantesABMTest, SearchingAPurchaseVoucherBySupplierAndNumber)
{
    conceder({ 6 });
    const qint32 proveedor = empresa("P5", "Proveedor Cinco", 'P');
    // A purchase is looked up by its supplier as well as its number, so company and issuer are
    // both set to the supplier.
    TRComprobante c = cabecera(27, Estados::Impago, false);
    c.IdEmpresa = proveedor;
    c.IdEmisor = proveedor;
    c.NroPtoVta = QStringLiteral("0003");
    c.NroComprobante = QStringLiteral("456");
    const qint32 compra = guardar(c);
    const qint32 fact = factura();
    MsjGuion guion;
    qint32 encontrado = 0;
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        // The dialogs are registered in the order in which they will come: type, supplier, number.
        // Nothing starts until F3 is pressed at the end of this callback.
        AlMostrarse<TFrmComprobantesTiposEstados>([](TFrmComprobantesTiposEstados *d) {
            for (int i = 0; i < d->DBGridTipos->count(); ++i)
                if (d->DBGridTipos->item(i)->data(Qt::UserRole).toInt() == 27)
                    d->DBGridTipos->setCurrentRow(i);
            QTest::keyClick(d, Qt::Key_F2);
        });
        AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *d) {
            Completar(d->JvEditCod, QStringLiteral("P5"));
            QTest::keyClick(d->JvEditCod, Qt::Key_Return);
            QTest::keyClick(d, Qt::Key_F2);
        });
        // A number that is not there, then the right one typed without zeros, then cancel.
        AlMostrarse<TFrmComprobantesSucursalYNumero>([&](TFrmComprobantesSucursalYNumero *d) {
            QTest::keyClicks(d->CmbPtoVta->lineEdit(), "3");
            QTest::keyClicks(d->EdtNro, "999");
            // The number dialog comes back after a failed search, so the second answer is
            // registered before F2 sends the first. Only the number is replaced; the point of sale
            // typed in the first round is still there.
            AlMostrarse<TFrmComprobantesSucursalYNumero>([&](TFrmComprobantesSucursalYNumero *d2) {
                d2->EdtNro->setText(QStringLiteral("456"));
                AlMostrarseNavegador([&](TFrmComprobantesABM *n) {
                    encontrado = n->IdActual();
                    // Once the found voucher's browser is closed the number dialog returns again.
                    // Its answer has to be ready before the exit button is pressed, and Escape
                    // ends the search.
                    AlMostrarse<TFrmComprobantesSucursalYNumero>(
                        [](TFrmComprobantesSucursalYNumero *d3) {
                            QTest::keyClick(d3, Qt::Key_Escape);
                        });
                    clic(n->BtnSalir);
                });
                QTest::keyClick(d2, Qt::Key_F2);
            });
            QTest::keyClick(d, Qt::Key_F2);
        });
        QTest::keyClick(f, Qt::Key_F3);
        clic(f->BtnSalir);
    });
    EXPECT_EQ(AbrirComprobante(fact), ResultadoNavegador::Ok);
    // The nested browser must show the purchase and not the invoice from which the search was
    // started.
    EXPECT_EQ(encontrado, compra);
    ASSERT_FALSE(guion.textos().isEmpty());
    EXPECT_TRUE(guion.textos().first().startsWith(QStringLiteral("No se encuentra ")));
    // What was typed as 3 and 999 is told padded to four and eight digits.
    EXPECT_TRUE(
        guion.textos().first().endsWith(QStringLiteral(" 0003-00000999 de Proveedor Cinco")))
        << guion.textos().first().toStdString();
}

TEST_F(FrmComprobantesABMTest, ABrowserBeyondTheLastSlotIsNotCreated)
{
    conceder({ 6 });
    std::vector<qint32> ids;
    // The bound is inclusive, which stores one voucher more than there are slots: with N slots the
    // ids run from 0 to N, and the last is the one to be refused.
    for (int i = 0; i <= kMaxNavegadores; ++i)
        ids.push_back(guardarSimple(13, "1"));
    MsjGuion guion;
    // Each browser opens the next voucher from inside itself until every slot is taken.
    std::function<void(int)> abrir = [&](int abiertos) {
        // End of the recursion: all slots are taken, so the call must return with its message and
        // open nothing.
        if (abiertos == kMaxNavegadores) {
            EXPECT_EQ(AbrirComprobante(ids[size_t(abiertos)]), ResultadoNavegador::NoMostrado);
            EXPECT_EQ(guion.textos(), QStringList { "Demasiados comprobantes abiertos." });
            return;
        }
        // The depth is copied because each level has its own, while the function is held by
        // reference and outlives all the levels. The innermost browser closes first and the rest
        // follow outwards.
        AlMostrarseNavegador([&abrir, abiertos](TFrmComprobantesABM *f) {
            EXPECT_EQ(NavegadoresAbiertos(), abiertos + 1);
            abrir(abiertos + 1);
            clic(f->BtnSalir);
        });
        EXPECT_EQ(AbrirComprobante(ids[size_t(abiertos)]), ResultadoNavegador::Ok);
    };
    abrir(0);
    EXPECT_EQ(NavegadoresAbiertos(), 0);
    // The slots are free again.
    AlMostrarseNavegador([](TFrmComprobantesABM *f) { clic(f->BtnSalir); });
    // Opens the voucher that was refused before, which shows that the lack of a slot was the only
    // reason.
    EXPECT_EQ(AbrirComprobante(ids.back()), ResultadoNavegador::Ok);
}

namespace {

// The type dialog picks that one type.
void elegirTipo(int tipo)
{
    AlMostrarse<TFrmComprobantesTiposEstados>([tipo](TFrmComprobantesTiposEstados *d) {
        bool hallado = false;
        for (int i = 0; i < d->DBGridTipos->count(); ++i)
            if (d->DBGridTipos->item(i)->data(Qt::UserRole).toInt() == tipo) {
                d->DBGridTipos->setCurrentRow(i);
                hallado = true;
            }
        // If the type were missing from the list, F2 would accept whatever row was current and the
        // test would go on with the wrong type.
        EXPECT_TRUE(hallado) << tipo;
        QTest::keyClick(d, Qt::Key_F2);
    });
}

// Point of sale and number, one answer after the other; an empty number cancels.
void pedirNumeros(std::vector<std::pair<QString, QString>> numeros)
{
    if (numeros.empty())
        return;
    // The answers are copied into the callback, which runs after this function has returned. Each
    // call uses the first pair and passes on the rest, so {999, 456} becomes two dialogs in a row.
    AlMostrarse<TFrmComprobantesSucursalYNumero>([numeros](TFrmComprobantesSucursalYNumero *d) {
        const auto [pto, nro] = numeros.front();
        // Escape ends the sequence, so an empty number belongs in the last pair: whatever follows
        // it is not used.
        if (nro.isEmpty()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        // The point of sale can be a box to type in or a closed list. From the list it has to be
        // picked by its text, so there it must be one of those offered.
        if (d->CmbPtoVta->isEditable())
            QTest::keyClicks(d->CmbPtoVta->lineEdit(), pto);
        else
            d->CmbPtoVta->setCurrentIndex(d->CmbPtoVta->findText(pto));
        d->EdtNro->setText(nro);
        // The next answer is registered before F2, because accepting this dialog may bring up the
        // next one.
        pedirNumeros({ numeros.begin() + 1, numeros.end() });
        QTest::keyClick(d, Qt::Key_F2);
    });
}

QString numeroDe(qint32 id)
{
    // The number is assigned when the voucher is saved, so it is read back from the database
    // instead of being assumed.
    TRComprobante c;
    EXPECT_TRUE(CargarComprobante(id, c));
    return c.NroComprobante;
}

} // namespace

// "Comisión Manual" (supervisors only) pays the seller's commission of the voucher on screen, as
// a collection of it would: the commission voucher and its ledger row with the voucher as
// voucher and the commission as sub-voucher.
TEST_F(FrmComprobantesABMTest, TheManualCommissionButtonPaysTheSellersCommission)
{
    puntoDeVenta();
    exec("CALL InicNumeradoresComprobantes(1)");
    const qint32 vendedor = empresa("V41", "Vendedor Cuarenta", 'V');
    const qint32 id = factura();
    // Links the invoice to the seller's company and sets the amount to pay: 3.5 percent of the net
    // 100 is 3.5.
    exec(QStringLiteral("UPDATE Facturas SET Estado = 1, Id_Vendedor = %2, "
                        "ImporteComisionVendedor = 3.5 WHERE Id_Comprobante = %1")
             .arg(id)
             .arg(vendedor));
    // Raised before opening, since the button is only for supervisors and clic requires it to be
    // visible.
    m_esSupervisor = true;
    MsjGuion guion;
    AlMostrarseNavegador([&](TFrmComprobantesABM *f) {
        clic(f->BtnComisionManual);
        clic(f->BtnSalir);
    });
    EXPECT_EQ(AbrirComprobante(id), ResultadoNavegador::Ok);
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'\n').toStdString();
    // The voucher created by the button is the only one of type 113, so its type is enough to find
    // it.
    const QString comision
        = valor("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 113").toString();
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', Id_Empresa, Total, Estado) FROM Facturas WHERE "
                    "TipoComprobante = 113")
                  .toString(),
        QStringLiteral("%1|3.500000000|2").arg(vendedor));
    // The ledger row belongs to the seller and carries the commission as a negative amount, -3.5,
    // while the commission voucher itself has a positive total.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Id_Comprobante, Id_SubComprobante, "
                                   "Importe) FROM CCEmpre WHERE Id_Empresa = %1")
                        .arg(vendedor))
                  .toString(),
        QStringLiteral("%1|%2|-3.500000000").arg(id).arg(comision));
}

// "Anular Comprobante": a number that is not there is told and asked again; the one found is
// annulled and the command ends.
TEST_F(FrmComprobantesABMTest, AnularComprobanteFromTheMenuAnnulsTheVoucherOfTheNumber)
{
    puntoDeVenta();
    const qint32 fact = factura();
    const QString nro = numeroDe(fact);
    MsjGuion guion;
    elegirTipo(13);
    // Two answers, the wrong number and the right one, with no cancelling pair after them: the
    // command must end once it has annulled a voucher.
    pedirNumeros(
        { { QStringLiteral("0001"), QStringLiteral("999") }, { QStringLiteral("0001"), nro } });
    // ComandoMenu looks up the command and the second pair of parentheses runs it. Everything the
    // command will ask has been registered by then.
    ComandoMenu(QStringLiteral("ActTAdminAnularComprobante"))();
    EXPECT_EQ(GetEstadoComprobante(fact), Estados::Anulado)
        << guion.textos().join(u'|').toStdString();
    ASSERT_FALSE(guion.textos().isEmpty());
    EXPECT_EQ(guion.textos().first(),
        QStringLiteral("No se encuentra ") + GetNombreComprobante(13)
            + QStringLiteral(" 0001-00000999"));
}

// "Ventas Por Comprobante" shows the lines of the sale found.
TEST_F(FrmComprobantesABMTest, SalesByVoucherShowsTheLinesOfTheVoucherFound)
{
    puntoDeVenta();
    const qint32 fact = factura();
    const QString nro = numeroDe(fact);
    int filas = 0;
    {
        MsjGuion guion;
        elegirTipo(13);
        // The empty pair cancels the number dialog, which comes back after the lines have been
        // shown.
        pedirNumeros({ { QStringLiteral("0001"), nro }, { QString(), QString() } });
        AlMostrarse<TfrmComprobanteDetalle>([&](TfrmComprobanteDetalle *f) {
            filas = f->MyQDetalle->recordCount();
            QTest::keyClick(f, Qt::Key_Escape);
        });
        ComandoMenu(QStringLiteral("ActArticuloMuestraVentasXComp"))();
        EXPECT_EQ(filas, 2) << guion.textos().join(u'|').toStdString();
    }
}

// "Compras Por Comprobante": the supplier first, then the type; purchase numbers repeat across
// suppliers, so the lines shown are those of the chosen supplier's voucher, a number the supplier
// has not issued is told with its name, and the number dialog comes back until cancelled.
TEST_F(FrmComprobantesABMTest, PurchasesByVoucherShowsTheLinesOfTheSuppliersVoucher)
{
    const qint32 cinco = empresa("P5", "Proveedor Cinco", 'P');
    const qint32 seis = empresa("P6", "Proveedor Seis", 'P');
    // Saves the purchase and then overwrites its number, so that both suppliers end up with the
    // same 0003-00000456.
    const auto compra
        = [&](qint32 proveedor, std::initializer_list<std::pair<qint32, const char *>> lineas) {
              const qint32 id = guardarConRenglones(27, lineas);
              exec(QStringLiteral(
                  "UPDATE Facturas SET Id_Empresa = %1, Id_Emisor = %1, NroPtoVta = '0003', "
                  "NroComprobante = '00000456' WHERE Id_Comprobante = %2")
                       .arg(proveedor)
                       .arg(id));
              return id;
          };
    compra(cinco, { { 301, "2" } });
    // The lines differ from those of the other supplier, so what the form shows tells whose
    // voucher was found: 4 and 6 units here against 2 there.
    compra(seis, { { 301, "4" }, { 302, "6" } });
    MsjGuion guion;
    QStringList mostradas;
    int detalles = 0;
    AlMostrarse<TFrmEmpresasCodigo>([](TFrmEmpresasCodigo *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Comprobantes de Empresa"));
        Completar(d->JvEditCod, QStringLiteral("P6"));
        QTest::keyClick(d->JvEditCod, Qt::Key_Return);
        // The type and number dialogs come after this one, so their answers are registered before
        // F2 accepts the supplier.
        elegirTipo(27);
        // Not issued by this supplier, then the right number, then cancel.
        pedirNumeros({ { QStringLiteral("0003"), QStringLiteral("999") },
            { QStringLiteral("0003"), QStringLiteral("456") }, { QString(), QString() } });
        QTest::keyClick(d, Qt::Key_F2);
    });
    // Registered before the command starts, although the form appears only after the supplier, the
    // type and two number dialogs.
    dialogos::AlMostrarseSi<TfrmComprobanteDetalle>([](auto *) { return true; },
        [&](TfrmComprobanteDetalle *f) {
            ++detalles;
            platform::Dataset *d = f->MyQDetalle;
            // Walks the form's own dataset and notes each line as code and quantity, for example
            // "A301|4".
            for (d->first(); !d->eof(); d->next())
                mostradas << d->fieldByName(QStringLiteral("CodigoArticulo")).asString().trimmed()
                        + u'|'
                        + QString::number(d->fieldByName(QStringLiteral("Cantidad")).asFloat());
            QTest::keyClick(f, Qt::Key_Escape);
        },
        30000);
    ComandoMenu(QStringLiteral("ActArticuloMuestraComprasXComp"))();
    // Exactly one form: the number that was not found must not show an empty one.
    EXPECT_EQ(detalles, 1) << guion.textos().join(u'|').toStdString();
    EXPECT_EQ(mostradas, QStringList({ QStringLiteral("A301|4"), QStringLiteral("A302|6") }));
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral("No se encuentra ") + GetNombreComprobante(27)
            + QStringLiteral(" 0003-00000999 de Proveedor Seis") });
}

// "&Compro.(Ctrl+F2)" of the company master form: types and states, the company's vouchers, and
// the chosen one opened in the browser.
TEST_F(FrmComprobantesABMTest, CompanyFormListsAndOpensTheCompanysVouchers)
{
    conceder({ 6 });
    const qint32 fact = factura();
    const qint32 cliente = empresa("C77", "Cliente 77", 'C');
    // There is no condition because the invoice is the only voucher stored; it now belongs to the
    // client whose form is opened.
    exec(QStringLiteral("UPDATE Facturas SET Id_Empresa = %1").arg(cliente));
    qint32 abierto = 0;
    MsjGuion guion;
    AlMostrarse<TFrmEmpresasABM>([&](TFrmEmpresasABM *e) {
        AlMostrarse<TFrmComprobantesTiposEstados>([&](TFrmComprobantesTiposEstados *d) {
            QTest::keyClick(d, Qt::Key_F10); // every type
            AlMostrarse<TFrmComprobantesMuestra>([&](TFrmComprobantesMuestra *m) {
                // The list holds that one voucher, so F2 below opens it without a row having to be
                // chosen.
                EXPECT_EQ(m->FilasMostradas(), 1);
                AlMostrarseNavegador([&](TFrmComprobantesABM *n) {
                    abierto = n->IdActual();
                    // Back from the browser: the list again, then the choice again.
                    const auto todos = [](auto *) { return true; };
                    // Registered while the browser is still open, since the list and then the
                    // choice of types return as soon as it closes. Both need an Escape for the
                    // chain to end.
                    dialogos::AlMostrarseSi<TFrmComprobantesMuestra>(
                        todos,
                        [](TFrmComprobantesMuestra *m2) { QTest::keyClick(m2, Qt::Key_Escape); },
                        30000);
                    dialogos::AlMostrarseSi<TFrmComprobantesTiposEstados>(
                        todos,
                        [](TFrmComprobantesTiposEstados *d2) {
                            QTest::keyClick(d2, Qt::Key_Escape);
                        },
                        30000);
                    clic(n->BtnSalir);
                });
                QTest::keyClick(m, Qt::Key_F2);
            });
            QTest::keyClick(d, Qt::Key_F2);
        });
        // Starts the whole chain and returns only when the choice of types has been cancelled;
        // after that the company form itself is closed.
        QTest::keyClick(e, Qt::Key_F2, Qt::ControlModifier);
        e->reject();
    });
    MostrarDatosEmpresa(cliente);
    EXPECT_EQ(abierto, fact) << guion.textos().join(u'|').toStdString();
    EXPECT_FALSE(guion.textos().contains(QStringLiteral("Disponible próximamente.")));
}
