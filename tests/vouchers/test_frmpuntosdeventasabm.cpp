// The points-of-sale screen driven as a user would: creating (number proposed, padded, cut,
// duplicates refused), fiscal defaults, deletion refused with the voucher count, the workstation
// defaults, the certificate, and the fiscal closing whose save fails.

#include "puestoptovta_prueba.h"

#include "foundation/dtmodescalares.h"
#include "foundation/tiposcomprobantenombres.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/herramientasfiscales.h"
#include "vouchers/pantalla/frmpuntosdeventasabm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <map>

using dialogos::AlMostrarse;
using pruebas::kEntidad;
using pruebas::PuestoPtoVtaTest;

namespace {

// Drives the points-of-sale screen through its widgets and then checks the database, the stored
// settings and the messages shown. Each block given to AlMostrarse runs while the following
// MostrarPuntosDeVentas has the screen open, so it must be queued first and must end by closing
// the screen. MsjGuion records the messages and supplies prepared answers, which have to be set
// before the step that asks. The fiscal printer is replaced by hooks on the shared
// ServiciosFiscalPtoVta, whose captured variables let a test change the printer's behaviour and
// count the calls.
class FrmPuntosDeVentasTest : public PuestoPtoVtaTest
{
protected:
    void clic(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void elegirClase(TFrmPuntosDeVentasABM *f, int clase)
    {
        // The class is found by the value stored with the entry, not by its text. This does not
        // emit activated, so a test that depends on that signal has to emit it as well.
        f->CmbClase->setCurrentIndex(f->CmbClase->findData(clase));
    }
    QStringList items(const QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // Types the number and leaves the field, as the user tabbing on.
    void escribirNumero(TFrmPuntosDeVentasABM *f, const QString &nro)
    {
        f->DBEdtNroPtoVta->setFocus();
        f->DBEdtNroPtoVta->setText(nro);
        f->DBEdtDescripcion->setFocus();
        // Lets whatever the focus change has queued run before the caller reads the corrected
        // number or the message.
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(FrmPuntosDeVentasTest, NewPointsOfSaleArePaddedCutAndNeverDuplicated)
{
    MsjGuion guion;
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        EXPECT_TRUE(f->LblEntidad->text().startsWith("Cinco SA"));
        // A disabled edit panel means that no row is being created or edited; the tests use it to
        // see whether an operation finished or was cancelled.
        EXPECT_FALSE(f->PnlEdicion->isEnabled());
        // The first one is proposed as 0001 with its description.
        clic(f->BtnNuevo);
        EXPECT_EQ(f->DBEdtNroPtoVta->text(), "0001");
        EXPECT_EQ(f->DBEdtDescripcion->text(), "Punto de Venta : 0001");
        clic(f->BtnGrabar);
        // "5" is stored as 0005.
        clic(f->BtnNuevo);
        // The proposal follows the number already stored: after 0001 comes 0002.
        EXPECT_EQ(f->DBEdtNroPtoVta->text(), "0002");
        escribirNumero(f, "5");
        EXPECT_EQ(f->DBEdtNroPtoVta->text(), "0005");
        f->DBEdtDescripcion->setText("depósito");
        clic(f->BtnGrabar);
        // "123456" is cut to 1234.
        clic(f->BtnNuevo);
        escribirNumero(f, "123456");
        f->DBEdtDescripcion->setText("Grande");
        clic(f->BtnGrabar);
        // 5 again: refused as the field is left, and the insertion is cancelled.
        clic(f->BtnNuevo);
        escribirNumero(f, "05");
        // "05" is padded to 0005 before it is compared, so it clashes with the row entered earlier
        // as "5".
        EXPECT_EQ(guion.ultimo().texto, "Ya existe un Punto de Ventas con : 0005");
        EXPECT_FALSE(f->PnlEdicion->isEnabled());
        // Only the three saved rows remain in the list; the cancelled insertion leaves no row
        // behind.
        EXPECT_EQ(f->MyQPtosVtas->recordCount(), 3);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPuntosDeVentas(true, kEntidad);
    // The text typed as "depósito" is stored with a capital, and the three rows carry class 1
    // because nobody touched the class combo.
    EXPECT_EQ(columna("SELECT CONCAT(NroPtoVta, '|', Descripcion, '|', Id_PtoVtaClase) FROM "
                      "PuntosDeVentas ORDER BY NroPtoVta"),
        (QStringList { "0001|Punto de Venta : 0001|1", "0005|Depósito|1", "1234|Grande|1" }));
    // The whole list of messages is compared, so the successful saves must not have shown any.
    EXPECT_EQ(guion.textos(), QStringList { "Ya existe un Punto de Ventas con : 0005" });
}

TEST_F(FrmPuntosDeVentasTest, EditingKeepsTheNumberAndAFiscalClassGetsItsDefaults)
{
    MsjGuion guion;
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "3", "Caja");
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        clic(f->BtnEdita);
        // The number can be entered only while creating; editing leaves it locked.
        EXPECT_FALSE(f->DBEdtNroPtoVta->isEnabled());
        // An empty description is refused and nothing is stored.
        f->DBEdtDescripcion->setText("");
        clic(f->BtnGrabar);
        EXPECT_EQ(guion.ultimo().texto, "Debe asignar una Descripción.");
        // The refused save keeps the row in edit mode, so the description can be corrected and
        // saved without pressing edit again.
        EXPECT_TRUE(f->PnlEdicion->isEnabled());
        f->DBEdtDescripcion->setText("caja fiscal");
        elegirClase(f, ClasePtoVtaFiscal);
        // Saving with the fiscal class is what makes the row appear in the fiscal combo with
        // default values, checked next.
        clic(f->BtnGrabar);
        EXPECT_FALSE(f->PnlEdicion->isEnabled());
        // The fiscal tab lists it with the defaults of a new fiscal row.
        EXPECT_EQ(items(f->CmbPtoVtaFiscal), QStringList { "0003 - Caja fiscal" });
        EXPECT_EQ(f->CmbMarca->currentText(), "Hasar");
        EXPECT_EQ(f->SpnPuerto->value(), 3);
        EXPECT_EQ(f->SpnLargoDescripcion->value(), 40);
        EXPECT_EQ(f->EdtDifCalculo->text(), "10,00");
        EXPECT_EQ(f->CmbModelo->currentText(), "P320"); // the default model code, 8
        // A bad amount is refused on accept, and the screen stays.
        f->EdtImporteMax->setText("1,2,3");
        // The first press must fail on "1,2,3" without closing the screen; the second one, after
        // the corrections, stores the data and returns Ok.
        clic(f->BtnAceptar);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(guion.ultimo().texto.startsWith("Importe inválido"));
        f->EdtImporteMax->setText("150000");
        f->SpnPuerto->setValue(5);
        f->CmbModelo->setCurrentIndex(f->CmbModelo->findText("P441"));
        clic(f->BtnAceptar);
    });
    EXPECT_EQ(MostrarPuntosDeVentas(true, kEntidad), QMessageBox::Ok);
    EXPECT_EQ(GetNroPtoVta(id), "0003");
    // Model, port and maximum are the values changed on screen, with "P441" stored as its code 32.
    // Brand and baud rate were never touched and come from the defaults.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT_WS('/', Marca, Modelo, Puerto, Baudios, "
                  "ImporteMaxComp) FROM PuntosDeVentasDatosFiscales WHERE Id_PtoVta = %1")
                          .arg(id)),
        QStringList { "Hasar/32/5/9600/150000.000000000" });
}

TEST_F(FrmPuntosDeVentasTest, DeletingOneWithVouchersIsRefusedWithTheCount)
{
    MsjGuion guion;
    const qint32 conComprobantes = AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "1", "Uno");
    AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "2", "Dos");
    // The two vouchers have different Id_Sucursal values, 1 and 7. The expected count of 2
    // therefore requires counting across both and not just within one.
    exec(QStringLiteral(
        "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
        "NroComprobante, Estado) VALUES (5, 1, %1, 13, '1', 20), (5, 7, %1, 13, '2', 20)")
             .arg(conComprobantes));
    // The yes is prepared before the screen opens, so a confirmation raised by the delete button
    // finds its answer.
    guion.responderSi();
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        ASSERT_TRUE(f->MyQPtosVtas->locate("NroPtoVta", "0001"));
        clic(f->BtnElimina);
        EXPECT_EQ(guion.ultimo().texto,
            "Operación imposible de realizar, ya que exiten (2) Comprobantes con ese punto de "
            "venta.");
        ASSERT_TRUE(f->MyQPtosVtas->locate("NroPtoVta", "0002"));
        clic(f->BtnElimina);
        // The row without vouchers leaves the list, while the refused one stays in it.
        EXPECT_EQ(f->MyQPtosVtas->recordCount(), 1);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPuntosDeVentas(true, kEntidad);
    // The number and the state are joined: "000120" is 0001 in state 20 and "000222" is 0002 in
    // state 22. Deleting thus keeps the row in the table and only changes its state.
    EXPECT_EQ(columna("SELECT CONCAT(NroPtoVta, Estado) FROM PuntosDeVentas ORDER BY NroPtoVta"),
        (QStringList { "000120", "000222" }));
}

TEST_F(FrmPuntosDeVentasTest, DefaultListsOfferTheirClassesAndOkStoresThem)
{
    MsjGuion guion;
    AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "1", "Imprenta");
    AltaPuntoDeVenta(kEntidad, ClasePtoVtaFiscal, "2", "Fiscal");
    AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprentaExportacion, "3", "Exportación");
    AltaPuntoDeVenta(kEntidad, ClasePtoVtaElectronico, "4", "Electrónico");
    const qint32 fex = AltaPuntoDeVenta(kEntidad, ClasePtoVtaElectronicoExportacion, "5", "FEx");
    // One made on another workstation, with no key here yet.
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
         "Id_PtoVtaClase) "
         "VALUES (300, 5, '0006', 'Otro puesto', 4)");
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        // Each default combo filters by class. The export invoicing one offers just the two export
        // classes, paper and electronic.
        EXPECT_EQ(items(f->defecto("DefaultIdPtoVtaFacturacionFEx")),
            (QStringList { "0003 - Exportación", "0005 - FEx" }));
        EXPECT_EQ(items(f->defecto("DefaultIdPtoVtaRemitos")),
            (QStringList { "0001 - Imprenta", "0002 - Fiscal" }));
        EXPECT_EQ(items(f->defecto("DefaultIdPtoVtaProyectos")),
            (QStringList { "0001 - Imprenta", "0002 - Fiscal" }));
        // Of the six points of sale, general invoicing offers four, while the overall default
        // below it offers all six, including the one inserted directly by SQL.
        EXPECT_EQ(items(f->defecto("DefaultIdPtoVtaFacturacionGral")).size(), 4);
        EXPECT_EQ(items(f->defecto("DefaultIdPtoVta")).size(), 6);
        QComboBox *c = f->defecto("DefaultIdPtoVtaFacturacionFEx");
        c->setCurrentIndex(c->findText("0005 - FEx"));
        // Choosing an entry in the combo is followed by OK, and the checks after the screen closes
        // read the stored default.
        clic(f->BtnAceptar);
    });
    MostrarPuntosDeVentas(true, kEntidad);
    // The same choice is read back in two ways: through the getter without arguments and through
    // the one that takes the entity.
    EXPECT_EQ(GetDefaultIdPtoVtaFEx(), fex);
    EXPECT_EQ(GetRegDefaultIdPtoVtaFacturacionFEx(1, kEntidad), fex);
    // The point of sale of the other workstation now has its key.
    SetTestFE(300, true);
    EXPECT_TRUE(GetTestFE(300));
}

TEST_F(FrmPuntosDeVentasTest, CertificateAndTestModeAreStoredAtOnceEvenOnCancel)
{
    MsjGuion guion;
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaElectronico, "4", "Electrónico");
    const QString archivo = carpeta("certs") + "/pv4.crt";
    // The file dialog's answer is set beforehand, since the certificate button asks for it while
    // the screen is open.
    guion.elegirArchivo(archivo);
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        EXPECT_TRUE(f->PnlCertificado->isVisible());
        clic(f->BtnCertificado);
        EXPECT_EQ(f->EdtCertificado->text(), archivo);
        // Cancelling comes after the file was chosen; the path must still be stored when the
        // screen has closed.
        clic(f->BtnCancelar);
    });
    // The test-mode box is clicked as the user does.
    MostrarPuntosDeVentas(true, kEntidad);
    EXPECT_EQ(GetCrtFE(id), archivo);
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        QTest::mouseClick(f->ChkBxModoTest, Qt::LeftButton);
        // Escape closes the screen without accepting, so the flag read at the end can only come
        // from the click itself.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPuntosDeVentas(true, kEntidad);
    EXPECT_TRUE(GetTestFE(id));
}

// Ticking "Modo Test" (or choosing a certificate) while a new point of sale was being created used
// to store it on the row under the cursor: the new one has no id until it is stored.
TEST_F(FrmPuntosDeVentasTest, TestModeAndCertificateOfANewPointOfSaleGoToTheNewOne)
{
    MsjGuion guion;
    const qint32 existente = AltaPuntoDeVenta(kEntidad, ClasePtoVtaElectronico, "4", "Electrónico");
    SetCrtFE(existente, QStringLiteral("/certs/existente.crt"));
    const QString archivo = carpeta("certs") + "/nuevo.crt";
    guion.elegirArchivo(archivo);
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        // Puts the cursor on the existing row before creating, because that is the row that must
        // not receive the new one's settings.
        ASSERT_TRUE(f->MyQPtosVtas->locate("NroPtoVta", "0004"));
        EXPECT_EQ(f->EdtCertificado->text(), "/certs/existente.crt");
        clic(f->BtnNuevo);
        EXPECT_EQ(f->EdtCertificado->text(), "")
            << "a new point of sale starts without certificate";
        EXPECT_FALSE(f->ChkBxModoTest->isChecked());
        elegirClase(f, ClasePtoVtaElectronico);
        // elegirClase changes the combo silently. The signal is raised by hand so that the screen
        // reacts as to a user's choice before the certificate panel is checked.
        emit f->CmbClase->activated(f->CmbClase->currentIndex());
        ASSERT_TRUE(f->PnlCertificado->isVisible());
        QTest::mouseClick(f->ChkBxModoTest, Qt::LeftButton);
        clic(f->BtnCertificado);
        EXPECT_EQ(f->EdtCertificado->text(), archivo);
        // Nothing reached the existing one.
        EXPECT_FALSE(GetTestFE(existente));
        EXPECT_EQ(GetCrtFE(existente), "/certs/existente.crt");
        // Saving gives the new row its id, and the flag and path chosen before can then be stored
        // under it; the accept that follows only has to close the screen with Ok.
        clic(f->BtnGrabar);
        clic(f->BtnAceptar);
    });
    EXPECT_EQ(MostrarPuntosDeVentas(true, kEntidad), QMessageBox::Ok);
    // The only earlier number is 0004, so the new row is found as 0005. If it were missing, toInt
    // would give 0 and the assertion below would stop the test.
    const qint32 nuevo
        = qint32(valor("SELECT Id_PtoVta FROM PuntosDeVentas WHERE NroPtoVta = '0005'").toInt());
    ASSERT_NE(nuevo, 0);
    EXPECT_TRUE(GetTestFE(nuevo));
    EXPECT_EQ(GetCrtFE(nuevo), archivo);
    EXPECT_FALSE(GetTestFE(existente));
    EXPECT_EQ(GetCrtFE(existente), "/certs/existente.crt");
}

// The printer has closed the day; a voucher that cannot be stored is reported, kept and logged,
// never announced as done, and the next press stores it.
TEST_F(FrmPuntosDeVentasTest, AFailedFiscalClosingSaveIsKeptForARetry)
{
    MsjGuion guion;
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaFiscal, "2", "Fiscal");
    // Pending closings outlive the screen, as the check after it has closed shows, so any left by
    // another test are cleared first.
    OlvidarCierresZPendientes();
    int cierres = 0;
    platform::ScopedHook<bool(qint32)> driver(
        ServiciosFiscalPtoVta().InicializarImpFiscal, [](qint32) { return true; });
    platform::ScopedHook<bool(qint32, quint8, TRComprobante &)> cierre(
        ServiciosFiscalPtoVta().RealizaCierreFiscal, [&](qint32 pv, quint8 tipo, TRComprobante &c) {
            // Counts how often the printer is really asked to close, which lets the retry prove
            // that it did not close again.
            ++cierres;
            c.IdEntidad = kEntidad;
            c.IdSucursal = 1;
            c.IdPtoVta = pv;
            c.TipoComprobante = tipo;
            // Together with the number 57 this gives the "0002-00000057" expected in the message:
            // the voucher number is padded to eight digits there, but stored as plain 57.
            c.NroPtoVta = "0002";
            c.NroComprobante = "57";
            c.Total = pruebas::imp("12345.67");
            c.Estado = 20;
            return true;
        });
    // The trigger makes every insert into Facturas fail with an SQL error, so the closing succeeds
    // at the printer and fails only when it is saved.
    exec("CREATE TRIGGER TrgPruebaCierre BEFORE INSERT ON Facturas FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disco lleno'");
    AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
        // Brings the tab with the closing button to the front, so that the click goes to a visible
        // widget.
        f->PageControl->setCurrentIndex(2);
        clic(f->BtnCierreZ);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPuntosDeVentas(true, kEntidad);
    // Exactly one request is allowed: the error alone, with no success announcement alongside it.
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
    EXPECT_TRUE(guion.ultimo().texto.contains("0002-00000057"))
        << guion.ultimo().texto.toStdString();
    EXPECT_TRUE(guion.ultimo().texto.startsWith("Error al Guardar el Comprobante "));
    EXPECT_TRUE(HayCierreZPendiente(id));
    // The failed save left nothing in the table, so the kept closing is the only copy of the
    // voucher.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Facturas").toInt(), 0);

    // Next press: the kept voucher is stored, the printer is not closed again.
    exec("DROP TRIGGER TrgPruebaCierre");
    // Clears the recorded error first, then prepares the answer, so the last message checked below
    // belongs to the retry.
    guion.limpiar();
    guion.responderSi();
    // The retry goes straight through the function, without the screen, which shows that the
    // pending closing is not held by the window.
    EXPECT_TRUE(RealizarCierreZ(id));
    EXPECT_EQ(cierres, 1);
    EXPECT_FALSE(HayCierreZPendiente(id));
    EXPECT_TRUE(guion.ultimo().texto.startsWith("Se ha realizado el "));
    EXPECT_EQ(
        columna("SELECT CONCAT(TipoComprobante, '/', NroComprobante, '/', Total) FROM Facturas"),
        QStringList { "80/57/12345.670000000" });
}

TEST_F(FrmPuntosDeVentasTest, FiscalToolsTellWhatHappened)
{
    MsjGuion guion;
    const qint32 id = AltaPuntoDeVenta(kEntidad, ClasePtoVtaFiscal, "2", "Fiscal");
    TServiciosFiscalPtoVta &s = ServiciosFiscalPtoVta();
    // The hooks capture this flag by reference, so changing it inside the loop switches them
    // between success and failure without installing them again.
    bool funciona = true;
    platform::ScopedHook<bool(qint32)> cancelar(
        s.CancelarComprobanteFiscal, [&](qint32) { return funciona; });
    platform::ScopedHook<bool(qint32)> reimpresion(
        s.SetREImpresionXCancelacion, [&](qint32) { return funciona; });
    platform::ScopedHook<bool(qint32, qint64)> limite(s.SetLimiteConsFinal, [&](qint32, qint64 l) {
        // Checks the limit from inside the hook, the only place where the value handed to the
        // printer can be seen.
        EXPECT_EQ(l, 500000);
        return funciona;
    });
    platform::ScopedHook<bool(qint32, quint8, TRComprobante &)> cierre(s.RealizaCierreFiscal,
        [&](qint32, quint8 tipo, TRComprobante &) { return tipo == TipoCmp::CierreX && funciona; });
    int estados = 0;
    platform::ScopedHook<void(qint32)> estado(s.MostrarImpFiscEstado, [&](qint32) { ++estados; });

    // Without a driver every tool says so.
    CancelarDocumentoFiscal(id);
    EXPECT_EQ(guion.ultimo().texto, "No se pudo Inicializar el Controlador Fiscal.");

    // Installed only now because the check above needs the driver to be absent; from here on, the
    // tools get past initialisation and report their own result.
    platform::ScopedHook<bool(qint32)> driver(s.InicializarImpFiscal, [](qint32) { return true; });
    struct Caso
    {
        void (*herramienta)(qint32);
        bool funciona;
        const char *mensaje; // empty: none
    };
    const Caso casos[] = {
        { CancelarDocumentoFiscal, true, "Se ha cancelado el Documento Fiscal." },
        { CancelarDocumentoFiscal, false, "No se pudo Cancelar el Documento Fiscal" },
        { EstablecerReImpresionPorCorte, true, "Se ha SetREImpresionXCancelacion." },
        { EstablecerReImpresionPorCorte, false, "No se pudo SetREImpresionXCancelacion" },
        { EstablecerImporteMaximoFiscal, true, "Se ha Limit1." },
        { EstablecerImporteMaximoFiscal, false, "No se pudo Limit1" },
        { RealizarCierreX, true, "" },
        { RealizarCierreX, false, "No se pudo Realizar el Cierre-X" },
    };
    for (const Caso &c : casos) {
        guion.limpiar();
        funciona = c.funciona;
        c.herramienta(id);
        // All messages are joined and compared with one text, so an extra message fails as well.
        // The successful X closing expects an empty string, meaning that it stays silent.
        EXPECT_EQ(guion.textos().join('|'), QString::fromUtf8(c.mensaje)) << c.mensaje;
    }
    guion.limpiar();
    VerEstadoFiscal(id);
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(guion.ultimo().texto.startsWith("  Hasar320      = 8\r  Hasar321      = 13\r"));
    EXPECT_TRUE(guion.ultimo().texto.endsWith("  Hasar715_403  = 30"));
    // Besides showing the list of models, the tool must ask the printer for its status exactly
    // once.
    EXPECT_EQ(estados, 1);
}

// Header and footer lines exist only on Hasar models 8, 13, 19 and 35.
TEST_F(FrmPuntosDeVentasTest, HeaderAndFooterOnlyOnTheHasarModelsThatHaveThem)
{
    MsjGuion guion;
    AltaPuntoDeVenta(kEntidad, ClasePtoVtaFiscal, "2", "Fiscal");
    TServiciosFiscalPtoVta &s = ServiciosFiscalPtoVta();
    QString marca;
    int modelo = 0;
    std::map<int, QString> impresora { { 1, "Ferretería Ñandú" }, { 12, "Gracias" } };
    platform::ScopedHook<bool(qint32)> driver(s.InicializarImpFiscal, [](qint32) { return true; });
    platform::ScopedHook<bool(qint32, QString &, int &)> mm(
        s.MarcaModeloFiscal, [&](qint32, QString &m, int &n) {
            m = marca;
            n = modelo;
            return true;
        });
    // Reading a line that was never set creates an empty entry in the map, so blank lines need no
    // special case.
    platform::ScopedHook<QString(qint32, int)> get(
        s.GetLineaFiscal, [&](qint32, int l) { return impresora[l]; });
    platform::ScopedHook<void(qint32, int, const QString &)> set(
        s.SetLineaFiscal, [&](qint32, int l, const QString &t) { impresora[l] = t; });
    // The last case pairs another brand with a model number that works on Hasar, so checking the
    // number alone would not be enough.
    const struct
    {
        const char *marca;
        int modelo;
        bool lineas;
    } casos[] = { { "Hasar", 8, true }, { "Hasar", 35, true }, { "Hasar", 32, false },
        { "Hasar", 9, false }, { "Epson", 8, false } };
    for (const auto &c : casos) {
        marca = QString::fromLatin1(c.marca);
        modelo = c.modelo;
        impresora[14] = QString();
        AlMostrarse<TFrmPuntosDeVentasABM>([&](TFrmPuntosDeVentasABM *f) {
            QTest::mouseClick(f->BtnLeerEncabezado, Qt::LeftButton);
            QTest::mouseClick(f->BtnLeerPie, Qt::LeftButton);
            EXPECT_EQ(f->EdtEncabezado[0]->text(), c.lineas ? "Ferretería Ñandú" : "") << c.modelo;
            EXPECT_EQ(f->EdtPie[1]->text(), c.lineas ? "Gracias" : "") << c.modelo;
            f->EdtPie[3]->setText("Vuelva pronto");
            QTest::mouseClick(f->BtnGuardarPie, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        MostrarPuntosDeVentas(true, kEntidad);
        EXPECT_EQ(impresora[14], c.lineas ? "Vuelva pronto" : "") << c.marca << c.modelo;
        EXPECT_EQ(impresora[12], "Gracias");
    }
    // Unsupported models are passed over silently: neither reading nor saving shows a message.
    EXPECT_TRUE(guion.pedidos().empty());
}
