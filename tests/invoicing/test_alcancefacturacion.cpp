// The invoicing commands as the program registers them, driven as a user would: "Compra
// Express" storing a purchase through its real pickers, the rejected-cheque debits opening the
// screen in their modes, and a lot entered from the article master offered on the vouchers.

#include "articles/pantalla/frmarticuloscodigo.h"
#include "articles/pantalla/frmarticuloslotesseriesabm.h"
#include "articles/stock/lotes.h"
#include "companies/frmempresascodigo.h"
#include "invoicing/dialogosgrilla.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/menurenglones.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/pantalla/frmcomprobantestiposestados.h"
#include "vouchers/pantalla/frmdlgcomprobantedetalle.h"
#include "vouchers/tiposcomprobantes.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

using AlcanceFacturacionTest = GrabacionFacturadorTest;

// The supplier's number and the purchase dates, answered as the user types them.
struct NumeroYFechasDeCompra
{
    platform::ScopedHook<bool(const QString &, QString &, QString &)> nro {
        ServiciosFacturador().PedirNroCompLegal,
        [](const QString &, QString &nroPtoVta, QString &numero) {
            nroPtoVta = QStringLiteral("0007");
            numero = QStringLiteral("00000321");
            return true;
        }
    };
    platform::ScopedHook<TModalResult(TDateTime &, TDateTime &, TDateTime &)> fechas {
        ServiciosFacturador().PedirFechasCompra,
        [](TDateTime &, TDateTime &, TDateTime &) { return TModalResult(QMessageBox::Ok); }
    };
};

// The express purchase from its menu command: the supplier, the voucher type and the one line
// picked in the program's own dialogs; the purchase is stored and the loop ends on "No".
TEST_F(AlcanceFacturacionTest, CompraExpressFromTheMenuStoresAPurchase)
{
    PromptsYCobroReales reales;
    NumeroYFechasDeCompra compra;
    // The totals agree with the supplier's paper voucher.
    platform::ScopedHook<bool(TEdicionComprobante &)> verificar(
        DialogosConfirmacion().VerificarTotalesCompra, [](TEdicionComprobante &) { return true; });
    dialogos::Vigia vigia(10);
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &p) -> std::optional<QMessageBox::StandardButton> {
        if (p.texto == QStringLiteral("Ingresa otro comprobante?."))
            return QMessageBox::No;
        return QMessageBox::Yes;
    });
    const int tipo = PrimerElementoConjunto(TiposFacturasCompra);
    AlMostrarse<TFrmEmpresasCodigo>([tipo](TFrmEmpresasCodigo *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Seleccione un Proveedor"));
        Completar(d->JvEditCod, QStringLiteral("P43"));
        QTest::keyClick(d->JvEditCod, Qt::Key_Return);
        AlMostrarse<TFrmComprobantesTiposEstados>([tipo](TFrmComprobantesTiposEstados *t) {
            for (int i = 0; i < t->DBGridTipos->count(); ++i)
                if (t->DBGridTipos->item(i)->data(Qt::UserRole).toInt() == tipo)
                    t->DBGridTipos->setCurrentRow(i);
            AlMostrarse<TFrmDlgComprobanteDetalle>([](TFrmDlgComprobanteDetalle *r) {
                EXPECT_EQ(r->windowTitle(), QStringLiteral("Seleccione un Ítem"));
                Completar(r->EdtCodigo, QStringLiteral("A1"));
                Completar(r->EdtCantidad, QStringLiteral("3"));
                QTest::keyClick(r, Qt::Key_F2);
            });
            QTest::keyClick(t, Qt::Key_F2);
        });
        QTest::keyClick(d, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActCajaCompraExpress"))();
    EXPECT_TRUE(vigia.Abiertos.isEmpty()) << vigia.Abiertos.join(u'\n').toStdString();
    ASSERT_EQ(filas("Facturas"), 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, NroPtoVta, NroComprobante) "
                    "FROM Facturas")
                  .toString(),
        QStringLiteral("%1|43|0007|321").arg(tipo));
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Articulo, CAST(Cantidad AS SIGNED)) FROM Ventas"),
        QStringList { QStringLiteral("1|3") });
    EXPECT_EQ(FrmFacturador, nullptr);
}

// Both rejected-cheque debits open the screen in their own mode. "Agregar Cheques" on the
// company's voucher asks the cheque article once and opens the treasury's picker of the
// company's cheques, which says when there is none: no line is added.
TEST_F(AlcanceFacturacionTest, RejectedChequeDebitsOpenTheScreenInTheirModes)
{
    struct Caso
    {
        const char *accion;
        TFacturador modo;
        const char *empresa;
    };
    const Caso casos[] = {
        { "ActChqNDebitoPorRechazo", TFacturador::TFNDebChequesRech, "C40" },
        { "ActChqNDebitoCompraPorRechazo", TFacturador::TFNDebCompraChequesRech, "P43" },
    };
    NumeroYFechasDeCompra compra;
    const auto cheques = [this] {
        return entero(
            "SELECT COUNT(*) FROM TMP_ComprobanteDetalle WHERE Descripcion LIKE 'N.Chq:%'");
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.accion);
        MsjGuion guion;
        bool visto = false;
        QTimer sondeo;
        sondeo.setInterval(10);
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            if (!FrmFacturador || !FrmFacturador->isVisible() || QApplication::activeModalWidget())
                return;
            sondeo.stop();
            visto = true;
            TFrmFacturador &f = *FrmFacturador;
            EXPECT_EQ(f.Edicion().TipoFacturador, c.modo);
            {
                MsjGuion avisos; // the start's own notices are not what this looks at
                // The company's code typed where the screen puts the focus.
                f.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
                teclearComprobante(f, c.empresa, {});
                EXPECT_TRUE(f.Edicion().InicializoComp) << avisos.textos().join(u'|').toStdString();
            }
            EXPECT_TRUE(f.cxBtnChequesRech->isVisible());
            dialogos::Vigia vigia(5);
            dialogos::AlMostrarse<TFrmArticulosCodigo>([](TFrmArticulosCodigo *d) {
                dialogos::Completar(d->EdtCodigo, QStringLiteral("A1"));
                QTest::keyClick(d->EdtCodigo, Qt::Key_Return);
                QTest::keyClick(d, Qt::Key_F2);
            });
            MsjGuion aviso;
            QTest::mouseClick(f.cxBtnChequesRech, Qt::LeftButton);
            EXPECT_EQ(aviso.textos().size(), 1) << aviso.textos().join(u'|').toStdString();
            EXPECT_TRUE(aviso.textos().value(0).startsWith(QStringLiteral("Sin cheques ")));
            EXPECT_TRUE(vigia.Abiertos.isEmpty()) << vigia.Abiertos.join(u'|').toStdString();
            EXPECT_EQ(cheques(), 0);
            f.Cerrar();
        });
        sondeo.start();
        ComandoMenu(QString::fromLatin1(c.accion))();
        EXPECT_TRUE(visto);
        EXPECT_EQ(FrmFacturador, nullptr);
    }
}

// A lot entered on the article (no supplier) is offered when a purchase brings the article in,
// with "&ABM" to enter more; once available, it is offered on an invoice to a customer.
TEST_F(AlcanceFacturacionTest, ALotEnteredOnTheArticleIsOfferedOnTheVouchers)
{
    NumeroYFechasDeCompra compra;
    // The line's own lot and batch are not what this test looks at.
    platform::ScopedHook<bool(QString &, TDateTime &, QString &, TDateTime &)> lotePartida(
        DialogosGrilla().PedirLotePartida,
        [](QString &, TDateTime &, QString &, TDateTime &) { return false; });
    dialogos::Vigia vigia(10);
    exec("UPDATE Articulos SET UsaLotes = TRUE WHERE Id_Articulo = 1");
    TRLote l;
    l.Id_Articulo = 1;
    l.Lote = QStringLiteral("L-7");
    l.Unidades = 5;
    l.Estado = 36; // as the article master stores it
    InsertarLote(l);
    ASSERT_NE(l.Id_Lote, 0);
    struct Caso
    {
        TFacturador modo;
        const char *empresa;
        int estado; // the lot's state offered
        bool abm;
    };
    const Caso casos[] = {
        { TFacturador::TFFCompraArticulos, "P43", 36, true },
        { TFacturador::TFFactArticulos, "C40", 33, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.empresa);
        exec(QStringLiteral("UPDATE Articulos_Lotes SET Estado = %1").arg(c.estado));
        TFrmFacturador &f = comprobante(c.modo, c.empresa, { { "A1", "1" } });
        f.Edicion().ActArticulosUsaLotesSerie->setVisible(true);
        f.Edicion().ActArticulosUsaLotesSerie->setEnabled(true);
        QStringList ofrecidos;
        bool abm = !c.abm;
        AlMostrarse<TFrmArticulosLotesSeriesABM>([&](TFrmArticulosLotesSeriesABM *d) {
            for (int i = 0; i < d->GrdLotes->rowCount(); ++i)
                ofrecidos << d->GrdLotes->item(i, 1)->text();
            abm = d->BtnABM->isVisible();
            d->reject();
        });
        MsjGuion guion;
        TMenuRenglones(f).AsignarLotesySeriesClick();
        EXPECT_EQ(ofrecidos, QStringList { QStringLiteral("L-7") })
            << guion.textos().join(u'|').toStdString();
        EXPECT_EQ(abm, c.abm);
        cerrar();
    }
}

} // namespace
} // namespace pruebas
