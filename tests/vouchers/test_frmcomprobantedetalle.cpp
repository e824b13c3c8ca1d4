// The voucher detail form, driven as a user would: the pending panel of a quote, the pending
// change under its permission, the choice of lines.

#include "renglones_prueba.h"

#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "vouchers/pantalla/frmcomprobantedetalle.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using dialogos::AlMostrarse;
using pruebas::RenglonesTest;

namespace {

// Drives the voucher detail form through its two blocking calls, MostrarDetalleComprobante and
// SeleccionarRenglonesPendientes. A test stores a voucher, registers with AlMostrarse what to do
// once the form shows, and then makes the call. The registration has to come first and its
// callback must close the form, since the call returns only then. Results are checked afterwards
// in the database or in the returned ids. The fixture replaces the supervisor check with one that
// reads a flag, so a test turns the permission on or off by setting a member.
class FrmComprobanteDetalleTest : public RenglonesTest
{
protected:
    void SetUp() override
    {
        RenglonesTest::SetUp();
        UsuarioActual.Usuario = QStringLiteral("cajero");
        // The lambda reads the flag at each check, so a test may change it after SetUp. The
        // function it replaces is kept for TearDown.
        m_supervisor = FijarEsSupervisor([this] { return m_esSupervisor; });
    }
    void TearDown() override
    {
        // The installed lambda holds this fixture's pointer, so it has to be taken out before the
        // fixture is destroyed.
        FijarEsSupervisor(m_supervisor);
        RenglonesTest::TearDown();
    }

    // A quote: line 1 of 10 units with 4 delivered and 6 pending, line 2 all delivered.
    TRComprobante presupuesto()
    {
        TRComprobante c;
        c.IdComprobante = guardarConRenglones(22, { { 301, "10" }, { 302, "2" } });
        c.TipoComprobante = 22;
        c.CodigoEmpresa = QStringLiteral("C77");
        c.NombreEmpresa = QStringLiteral("Cliente 77");
        exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, Cantidad, "
                            "ENTREGADO, Pendiente) SELECT Id_Comprobante, Id_Venta, Cantidad, "
                            "IF(NroDeRenglon = 1, 4, 2), IF(NroDeRenglon = 1, 6, 0) FROM Ventas "
                            "WHERE Id_Comprobante = %1")
                 .arg(c.IdComprobante));
        return c;
    }

    bool m_esSupervisor = true;

private:
    std::function<bool()> m_supervisor;
};

} // namespace

TEST_F(FrmComprobanteDetalleTest, SettingAPendingQuantityFinishesTheLineAndTheQuote)
{
    const TRComprobante c = presupuesto();
    // Shows that the callback ran; if the form never appeared, the expectations inside it would be
    // skipped without a failure.
    bool visto = false;
    AlMostrarse<TfrmComprobanteDetalle>([&](TfrmComprobanteDetalle *f) {
        visto = true;
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Detalle de ")));
        EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" de C77 - Cliente 77")));
        // First line: 6 pending of at most 6.
        EXPECT_TRUE(f->PnlPendiente->isVisible());
        EXPECT_EQ(f->EdtPendiente->text(), QStringLiteral("6,00"));
        EXPECT_FALSE(f->BtnCambiarPendiente->isEnabled());
        f->EdtPendiente->setText(QStringLiteral("7"));
        EXPECT_FALSE(f->BtnCambiarPendiente->isEnabled()); // over Cantidad - Entregado
        // Zero differs from the 6 on screen and lies within the limit, so the button becomes
        // available.
        f->EdtPendiente->setText(QStringLiteral("0"));
        ASSERT_TRUE(f->BtnCambiarPendiente->isEnabled());
        QTest::mouseClick(f->BtnCambiarPendiente, Qt::LeftButton);
        EXPECT_FALSE(f->BtnCambiarPendiente->isEnabled());
        // The second line has everything delivered: no panel.
        f->MyQDetalle->setRecNo(2);
        EXPECT_FALSE(f->PnlPendiente->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarDetalleComprobante(c);
    EXPECT_TRUE(visto);
    EXPECT_EQ(columna(QStringLiteral("SELECT Estado FROM Ventas WHERE Id_Comprobante = %1 ORDER "
                                     "BY NroDeRenglon")
                          .arg(c.IdComprobante)),
        (QStringList { "42", "42" }));
    EXPECT_EQ(GetEstadoComprobante(c.IdComprobante), Estados::Finalizado);
}

TEST_F(FrmComprobanteDetalleTest, WithoutThePermissionNothingChanges)
{
    const TRComprobante c = presupuesto();
    m_esSupervisor = false;
    // Must exist before the form opens, so that the refusal is recorded here and can be counted.
    MsjGuion guion;
    AlMostrarse<TfrmComprobanteDetalle>([&](TfrmComprobanteDetalle *f) {
        f->EdtPendiente->setText(QStringLiteral("0"));
        QTest::mouseClick(f->BtnCambiarPendiente, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarDetalleComprobante(c);
    EXPECT_EQ(guion.pedidos().size(), 1u);
    // The sum runs over the whole table and works because this quote is the only voucher with rows
    // in it: 6 + 0 stays 6.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(Pendiente) FROM CompDetallesCalc")).toInt(), 6);
    EXPECT_EQ(GetEstadoComprobante(c.IdComprobante), Estados::Activo);
}

TEST_F(FrmComprobanteDetalleTest, ChoosingLines)
{
    TRComprobante c;
    c.IdComprobante = guardarConRenglones(13, { { 301, "1" }, { 302, "2" }, { 301, "3" } });
    c.TipoComprobante = 13;
    const QStringList ventas = columna(QStringLiteral(
        "SELECT Id_Venta FROM Ventas WHERE Id_Comprobante = %1 ORDER BY NroDeRenglon")
                                           .arg(c.IdComprobante));
    QString ids;
    AlMostrarse<TfrmComprobanteDetalle>([](TfrmComprobanteDetalle *f) {
        EXPECT_FALSE(f->PnlPendiente->isVisible()); // an invoice never shows it
        EXPECT_TRUE(f->ChkSelTodos->isChecked());
        // The form opens with every line ticked; clearing first leaves only the rows picked below
        // in the selection.
        f->cxGridDetalle->clearSelection();
        auto *m = f->cxGridDetalle->model();
        // Row 2 is picked before row 0 on purpose: the ids come back in the order of picking,
        // third line first, and not in the order of the grid.
        for (int fila : { 2, 0 })
            f->cxGridDetalle->selectionModel()->select(
                m->index(fila, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(f, Qt::Key_F2);
    });
    EXPECT_EQ(SeleccionarRenglonesPendientes(QString(), c, false, ids), QMessageBox::Ok);
    EXPECT_EQ(ids, ventas[2] + "," + ventas[0]);

    AlMostrarse<TfrmComprobanteDetalle>([](TfrmComprobanteDetalle *f) {
        QTest::keyClick(f, Qt::Key_F10); // unticks: nothing chosen
        QTest::keyClick(f, Qt::Key_F2);
    });
    // Accepting with nothing chosen still gives Ok, so a caller has to look at the ids too. The
    // variable held two ids from the call above, which shows that it is overwritten.
    EXPECT_EQ(SeleccionarRenglonesPendientes(QString(), c, false, ids), QMessageBox::Ok);
    EXPECT_EQ(ids, QString());

    // A voucher without lines says so and shows nothing.
    TRComprobante vacio;
    vacio.IdComprobante = guardarSimple(13);
    vacio.TipoComprobante = 13;
    MsjGuion guion;
    // No callback is registered here, because the call has to return by itself without opening the
    // form.
    EXPECT_EQ(SeleccionarRenglonesPendientes(QString(), vacio, false, ids), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(), QStringList { "El Comprobante no posee Detalle." });
}
