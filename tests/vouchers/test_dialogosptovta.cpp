// The point-of-sale and voucher-number dialogs: what each shows, refuses and returns.

#include "puestoptovta_prueba.h"

#include "session/comandosmenu.h"
#include "session/frmpropiedadesusuario.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/pantalla/frmcomprobantesperiodoactivo.h"
#include "vouchers/pantalla/frmcomprobantessucursalynumero.h"
#include "vouchers/pantalla/frmdatosnumeradores.h"
#include "vouchers/pantalla/frmdlgnrocomplegal.h"
#include "vouchers/pantalla/frmdlgnrocomplegalptsvtas.h"
#include "vouchers/pantalla/frmpuntosdeventasabm.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using dialogos::AlMostrarse;
using pruebas::kEntidad;

namespace {

// Drives the modal point-of-sale and voucher-number dialogs by keyboard and checks what they show,
// accept and hand back. The fixture stores three points of sale for the test entity and one for
// another, and the tests compare dialog contents and returned ids with them. Each test first gives
// AlMostrarse a callback, then makes the call that opens the dialog; the callback runs while that
// call is still waiting and has to close the dialog with F2 or Escape, after which the
// by-reference results are checked.
class DialogosPtoVtaTest : public pruebas::PuestoPtoVtaTest
{
protected:
    void SetUp() override
    {
        PuestoPtoVtaTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // insertions below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        MsjGuion guion;
        imprenta = AltaPuntoDeVenta(kEntidad, ClasePtoVtaImprenta, "1", "Imprenta");
        fe = AltaPuntoDeVenta(kEntidad, ClasePtoVtaElectronico, "2", "Electrónica");
        fex = AltaPuntoDeVenta(kEntidad, ClasePtoVtaElectronicoExportacion, "3", "Exportación");
        // Same class as 0002 but another entity, so when a list shows 0002 without 0009, the
        // entity filter is the reason.
        ajeno = AltaPuntoDeVenta(6, ClasePtoVtaElectronico, "9", "De otra entidad");
    }
    // Reads the picker's rows in display order. The walk leaves the cursor at the end, so it is
    // put back on the first row: the tests then move and press F2 counting from there.
    static QStringList numeros(TFrmPuntosDeVentasMuestra *f)
    {
        QStringList r;
        for (f->MyQPtosVtas->first(); !f->MyQPtosVtas->eof(); f->MyQPtosVtas->next())
            r << f->MyQPtosVtas->fieldByName("NroPtoVta").asString();
        f->MyQPtosVtas->first();
        return r;
    }
    qint32 imprenta = 0, fe = 0, fex = 0, ajeno = 0;
};

} // namespace

TEST_F(DialogosPtoVtaTest, LegalNumberDialogPadsThePointOfSale)
{
    // Short values are padded with zeros to four digits, an empty one becomes 0001, and a long one
    // keeps its first four characters: "123456" gives "1234".
    const std::pair<const char *, const char *> casos[]
        = { { "12", "0012" }, { "", "0001" }, { "123456", "1234" } };
    for (const auto &[suc, muestra] : casos) {
        QString s = QString::fromLatin1(suc);
        QString nro = "77";
        AlMostrarse<TFrmDlgNroCompLegal>([&](TFrmDlgNroCompLegal *f) {
            EXPECT_EQ(f->EdtSuc->text(), QString::fromLatin1(muestra));
            EXPECT_FALSE(f->EdtSuc->isEnabled());
            QTest::keyClick(f, Qt::Key_F2);
        });
        EXPECT_TRUE(PedirNroCompLegal("Remito", false, s, nro));
        EXPECT_EQ(s, QString::fromLatin1(muestra));
    }
    // An empty number is refused; letters go upper case.
    MsjGuion guion;
    QString s = "3";
    QString nro;
    AlMostrarse<TFrmDlgNroCompLegal>([&](TFrmDlgNroCompLegal *f) {
        EXPECT_EQ(f->windowTitle(), "Número Comprobante");
        // The refused F2 leaves the dialog open, so the same callback can go on to type a number.
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(guion.ultimo().texto, "Debe completar Número de comprobante.");
        // The slash is dropped and the hyphen kept, so "a-12/3" comes back as "A-123".
        QTest::keyClicks(f->EdtNro, "a-12/3");
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_TRUE(PedirNroCompLegal({}, true, s, nro));
    EXPECT_EQ(nro, "A-123");
}

TEST_F(DialogosPtoVtaTest, BranchAndNumberTypedOrFromTheList)
{
    MsjGuion guion;
    quint16 id = 44;
    QString nroPtoVta;
    QString nro;
    AlMostrarse<TFrmComprobantesSucursalYNumero>([&](TFrmComprobantesSucursalYNumero *f) {
        // Three F2 presses walk the checks in order: point of sale first, then number, then
        // acceptance.
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(guion.ultimo().texto, "Debe completar punto de venta.");
        QTest::keyClicks(f->CmbPtoVta->lineEdit(), "0777");
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(guion.ultimo().texto, "Debe completar número.");
        QTest::keyClicks(f->EdtNro, "15");
        QTest::keyClick(f, Qt::Key_F2);
    });
    // A number no own point of sale has is returned as typed; the id stays.
    EXPECT_EQ(PedirSucursalYNumero(false, id, nroPtoVta, nro), QMessageBox::Ok);
    EXPECT_EQ(id, 44);
    EXPECT_EQ(nroPtoVta, "0777");
    EXPECT_EQ(nro, "15");

    // The incoming id selects the initial entry: fe shows 0002. Choosing 0003 must then replace id
    // with fex.
    id = quint16(fe);
    AlMostrarse<TFrmComprobantesSucursalYNumero>([&](TFrmComprobantesSucursalYNumero *f) {
        EXPECT_EQ(f->CmbPtoVta->count(), 3); // the current entity's only
        EXPECT_EQ(f->CmbPtoVta->currentText(), "0002");
        f->CmbPtoVta->setCurrentIndex(f->CmbPtoVta->findText("0003"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(PedirSucursalYNumero(true, id, nroPtoVta, nro), QMessageBox::Ok);
    EXPECT_EQ(id, fex);
    EXPECT_EQ(nroPtoVta, "0003");
}

TEST_F(DialogosPtoVtaTest, NumberProposedFromTheStoredVouchersOfTheDefaultPointOfSale)
{
    // One voucher of type 25 for each of two points of sale, with different numbers, so the
    // proposal shows which one was read: 41 gives 42 for 0001, 7 gives 8 for 0002.
    exec(QStringLiteral(
        "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
        "NroComprobante, Estado) VALUES (5, 1, %1, 25, '41', 20), (5, 1, %2, 25, '7', 20)")
             .arg(imprenta)
             .arg(fe));
    qint32 id = 0;
    QString nroPtoVta;
    QString nro;
    AlMostrarse<TFrmDlgNroCompLegalPtsVtas>([&](TFrmDlgNroCompLegalPtsVtas *f) {
        EXPECT_EQ(f->CmbPtoVta->currentText(), "0001"); // the workstation's default
        EXPECT_EQ(f->EdtNro->text(), "42");
        f->CmbPtoVta->setCurrentIndex(f->CmbPtoVta->findText("0002"));
        // Changing the index from code does not emit the combo's activated signal, so the handler
        // is called directly before the new proposal is read.
        f->PtoVtaElegido();
        EXPECT_EQ(f->EdtNro->text(), "8");
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_TRUE(PedirNroCompLegalPtoVta({}, true, 25, id, nroPtoVta, nro));
    EXPECT_EQ(id, fe);
    EXPECT_EQ(nroPtoVta, "0002");
    EXPECT_EQ(nro, "8");
}

TEST_F(DialogosPtoVtaTest, PointOfSalePickers)
{
    MsjGuion guion;
    quint16 id = 99;
    AlMostrarse<TFrmPuntosDeVentasMuestra>([&](TFrmPuntosDeVentasMuestra *f) {
        EXPECT_EQ(numeros(f), (QStringList { "0002", "0003" }));
        // From the first row, 0002, one step lands on 0003, and F2 returns the row under the
        // cursor.
        f->MyQPtosVtas->next();
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarPuntoDeVenta(SetOfByte { 4, 5 }, id, kEntidad), QMessageBox::Ok);
    EXPECT_EQ(id, fex);

    AlMostrarse<TFrmPuntosDeVentasMuestra>([&](TFrmPuntosDeVentasMuestra *f) {
        EXPECT_EQ(numeros(f), (QStringList { "0001", "0002", "0003" }));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // An empty set means no class filter. Escape zeroes the id, which still held fex from the
    // previous pick.
    EXPECT_EQ(SeleccionarPuntoDeVenta({}, id, kEntidad), QMessageBox::Cancel);
    EXPECT_EQ(id, 0);

    // With no matching row no picker opens: the user gets a message and the call returns Cancel.
    EXPECT_EQ(SeleccionarPuntoDeVenta(SetOfByte { 6 }, id, kEntidad), QMessageBox::Cancel);
    EXPECT_EQ(guion.ultimo().texto, "No se encuentran puntos de ventas disponibles.");

    id = 99;
    guion.limpiar();
    // Unlike the cancelled picker above, an empty or malformed list leaves the id at 99; the empty
    // one also shows no message.
    EXPECT_EQ(SeleccionarPuntoDeVentaDeLista("", id), QMessageBox::Cancel);
    EXPECT_EQ(id, 99);
    EXPECT_TRUE(guion.pedidos().empty());
    EXPECT_EQ(SeleccionarPuntoDeVentaDeLista("1) OR (1=1", id), QMessageBox::Cancel);
    EXPECT_EQ(id, 99);
    AlMostrarse<TFrmPuntosDeVentasMuestra>([&](TFrmPuntosDeVentasMuestra *f) {
        // An explicit list is not limited to one entity, so 0009 appears. Rows are sorted by
        // number, not by list position: ajeno is passed first, yet F2 on the first row returns
        // imprenta.
        EXPECT_EQ(numeros(f), (QStringList { "0001", "0009" }));
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarPuntoDeVentaDeLista(QStringLiteral("%1, %2").arg(ajeno).arg(imprenta), id),
        QMessageBox::Ok);
    EXPECT_EQ(id, imprenta);
}

// The user properties form denies points of sale chosen with this picker.
TEST_F(DialogosPtoVtaTest, TheUserPropertiesFormPicksWithIt)
{
    // The setter returns the function it replaces, so clearing it is the way to read the
    // registered one. It is put back before the assertion, so a failure here cannot leave the
    // registration empty.
    TFnSeleccionarPtoVtaUsuario registrado = FijarSeleccionarPtoVtaUsuario({});
    FijarSeleccionarPtoVtaUsuario(registrado);
    ASSERT_TRUE(registrado);
    AlMostrarse<TFrmPuntosDeVentasMuestra>([&](TFrmPuntosDeVentasMuestra *f) {
        EXPECT_EQ(numeros(f), (QStringList { "0001", "0002", "0003" }));
        f->MyQPtosVtas->last();
        QTest::keyClick(f, Qt::Key_F2);
    });
    qint64 id = 0;
    EXPECT_EQ(registrado(kEntidad, id), QMessageBox::Ok);
    EXPECT_EQ(id, fex);
}

// The "Datos" menu items and the active period item open their screens for the current entity.
TEST_F(DialogosPtoVtaTest, MenuItemsOpenTheirScreens)
{
    for (const char *accion :
        { "ActDatosPtosVta", "ActDatosNumeradores", "ActTAdminComprobantesPeriodoActivo" })
        ASSERT_TRUE(ComandoMenu(QLatin1String(accion))) << accion;
    AlMostrarse<TFrmPuntosDeVentasABM>([](TFrmPuntosDeVentasABM *f) {
        EXPECT_EQ(f->IdEnt, kEntidad);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu("ActDatosPtosVta")();
    AlMostrarse<TFrmDatosNumeradores>([&](TFrmDatosNumeradores *f) {
        // Three entries: the other entity's 0009 is left out.
        EXPECT_EQ(f->CmbPtoVta->count(), 3);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ComandoMenu("ActDatosNumeradores")();
    AlMostrarse<TFrmComprobantesPeriodoActivo>(
        [](TFrmComprobantesPeriodoActivo *f) { QTest::keyClick(f, Qt::Key_Escape); });
    ComandoMenu("ActTAdminComprobantesPeriodoActivo")();
    // Exactly one row for the entity once the screen has been opened and closed with Escape; a
    // second row would fail too.
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM ComprobantesPeriodoActivoDatos WHERE Id_Entidad = 5").toInt(),
        1);
}
