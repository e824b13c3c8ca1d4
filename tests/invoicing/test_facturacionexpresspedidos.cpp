// The invoicing commands of the main menu: express invoicing of stored orders driven through its
// pickers and questions, and the express entries each bound to its menu action.

#include "invoicing/pantalla/facturacionexpresspedidos.h"

#include "foundation/frmintdlg.h"
#include "printing/frmrptforms.h"
#include "printing/impresioncomprobante.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"
#include "vouchers/pantalla/frmcondicionespagosabm.h"
#include "vouchers/pantalla/frmpuntosdeventasmuestra.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::AlMostrarseSi;

class FacturacionExpressTest : public GrabacionFacturadorTest
{
protected:
    void sembrar() override
    {
        GrabacionFacturadorTest::sembrar();
        exec("INSERT INTO CondicionesPago (Id_CondicionPago, TipoCondicionPago, Descripcion, "
             "DiasFVtoComprobante) VALUES (20, 2, '30 días', '30'), (21, 1, 'Contado', '0')");
    }
    // An order stored from the screen, the screen then closed.
    qint32 pedidoGuardado()
    {
        comprobante(TFacturador::TFNPedidoArticulos, "C40", { { "A1", "2" } });
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador(FrmFacturador->Edicion()))
            << guion.textos().join(u'\n').toStdString();
        cerrar();
        return qint32(entero("SELECT Id_Comprobante FROM Facturas"));
    }

    // The voucher picker takes its first row; the next time it shows, it is closed.
    static void elegirYLuegoSalir(bool conPuntoDeVenta)
    {
        AlMostrarse<TFrmComprobantesMuestra>([conPuntoDeVenta](TFrmComprobantesMuestra *f) {
            EXPECT_EQ(f->FilasMostradas(), 1);
            QPointer<TFrmComprobantesMuestra> primero(f);
            if (conPuntoDeVenta)
                AlMostrarse<TFrmPuntosDeVentasMuestra>(
                    [](TFrmPuntosDeVentasMuestra *p) { QTest::keyClick(p, Qt::Key_F2); });
            if (conPuntoDeVenta)
                AlMostrarseSi<TFrmComprobantesMuestra>(
                    [primero](TFrmComprobantesMuestra *) { return primero.isNull(); },
                    [](TFrmComprobantesMuestra *g) { QTest::keyClick(g, Qt::Key_Escape); });
            QTest::keyClick(f, Qt::Key_F2);
        });
    }
};

// No to the question ends it with nothing opened. Yes: the order opens on the screen at the
// chosen point of sale and is finished at once; the user is told what was made; the loop asks
// again until the picker is left.
TEST_F(FacturacionExpressTest, CadaPedidoElegidoSeTerminaEnElPuntoDeVentaElegido)
{
    const qint32 pedido = pedidoGuardado();
    const QString nombre = GetNombreYNroComprobante(pedido);
    // The print (the end-to-end test below prints) notes the screen was not showing.
    bool seMostraba = false;
    platform::ScopedHook<void(const TRComprobante &, bool, bool)> impresion(
        ServiciosGrabacionFacturador().ImprimirComprobanteFacturador,
        [&](const TRComprobante &, bool, bool) {
            seMostraba = seMostraba || FrmFacturador->isVisible();
        });
    const auto facturas = [this, pedido] {
        return columna(
            "SELECT CONCAT_WS('|', Id_Comprobante, TipoComprobante, Id_PtoVta) FROM Facturas "
            "WHERE Id_Comprobante <> "
            + QString::number(pedido) + " ORDER BY 1");
    };
    {
        MsjGuion guion;
        guion.responderNo();
        elegirYLuegoSalir(false);
        FacturacionExpressPedidos();
        EXPECT_TRUE(facturas().isEmpty());
        EXPECT_EQ(guion.textos().size(), 1);
    }
    {
        MsjGuion guion;
        guion.responderSi();
        elegirYLuegoSalir(true);
        FacturacionExpressPedidos();
        EXPECT_EQ(FrmFacturador, nullptr);
        EXPECT_FALSE(seMostraba);
        // Finished at once as an invoice at the chosen point of sale.
        const QStringList hechas = facturas();
        ASSERT_EQ(hechas.size(), 1) << guion.textos().join(u'\n').toStdString();
        const qint32 factura = hechas.first().section(u'|', 0, 0).toInt();
        EXPECT_EQ(hechas.first().section(u'|', 1), QStringLiteral("12|1"));
        const QStringList textos = guion.textos();
        ASSERT_FALSE(textos.isEmpty());
        EXPECT_EQ(textos.first(),
            QStringLiteral("Seguro de facturar el ") + nombre + QStringLiteral(" ?."));
        EXPECT_EQ(textos.last(),
            QStringLiteral("Se ha generado la ") + GetNombreYNroComprobante(factura)
                + QStringLiteral(" correctamente."));
    }
}

// End to end with the program's own steps: the order is copied into a new invoice, finished
// with the real F9 path and its prompts, the invoice stored with the order's lines, and the order
// marked as delivered. A dialog nobody answers fails naming it instead of hanging.
TEST_F(FacturacionExpressTest, UnPedidoSeFacturaConLaCopiaYElF9Reales)
{
    const qint32 pedido = pedidoGuardado();
    const QString nombre = GetNombreYNroComprobante(pedido);
    PromptsYCobroReales reales;
    // The printer is a PDF file.
    QTemporaryDir pdfs;
    platform::ScopedHook<bool(
        const QString &, const QString &, const QString &, bool, bool, bool, quint8, quint8)>
        pdf(ServiciosImpresionComprobante().ImprimirFormulario,
            [&](const QString &titulo, const QString &frm, const QString &, bool, bool multi,
                bool fuentes, quint8, quint8 impresora) {
                return ::ImprimirFormulario(titulo, frm,
                    pdfs.filePath(QStringLiteral("factura.pdf")), false, multi, fuentes, 0,
                    impresora);
            });
    dialogos::Vigia vigia(10);
    MsjGuion guion;
    guion.responderSi();
    elegirYLuegoSalir(true);
    // The invoice is finished with its dialogs on: the payment terms are asked as on the screen.
    dialogos::AlMostrarse<TFrmCondicionesPagosABM>([](TFrmCondicionesPagosABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Seleccione Condición de pago"));
        EXPECT_TRUE(f->MyQCondicionesPago->locate(QStringLiteral("Id_CondicionPago"), 20));
        QTest::keyClick(f->Grilla, Qt::Key_Return);
        // Then the copies to print, as proposed.
        AlMostrarse<TFrmIntDlg>([](TFrmIntDlg *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Copias Factura-A"));
            QTest::keyClick(d, Qt::Key_F2);
        });
    });
    FacturacionExpressPedidos();
    EXPECT_TRUE(vigia.Abiertos.isEmpty()) << vigia.Abiertos.join(u'\n').toStdString();
    EXPECT_EQ(FrmFacturador, nullptr);
    ASSERT_EQ(entero("SELECT COUNT(*) FROM Facturas"), 2)
        << guion.textos().join(u'\n').toStdString();
    const qint32 factura = qint32(entero("SELECT MAX(Id_Comprobante) FROM Facturas"));
    EXPECT_EQ(
        valor(QStringLiteral(
                  "SELECT CONCAT_WS('|', TipoComprobante, Id_Empresa, Id_PtoVta) FROM Facturas "
                  "WHERE Id_Comprobante = %1")
                  .arg(factura))
            .toString(),
        QStringLiteral("12|40|1"));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Id_CondicionPago FROM Facturas WHERE Id_Comprobante = %1")
                   .arg(factura)),
        20);
    auto renglones = [this](qint32 id) {
        return columna(QStringLiteral(
            "SELECT CONCAT_WS('|', Id_Articulo, CAST(Cantidad AS SIGNED)) FROM CompDetallesCalc "
            "WHERE Id_Comp = %1 ORDER BY NroRenglon")
                           .arg(id));
    };
    EXPECT_EQ(renglones(factura), QStringList { QStringLiteral("1|2") });
    EXPECT_EQ(renglones(factura), renglones(pedido));
    // The order is no longer pending.
    EXPECT_NE(
        entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(pedido)),
        Estados::NoFacturado);
    EXPECT_TRUE(QFile::exists(pdfs.filePath(QStringLiteral("factura.pdf"))));
    const QStringList textos = guion.textos();
    ASSERT_GE(textos.size(), 3);
    EXPECT_EQ(
        textos.first(), QStringLiteral("Seguro de facturar el ") + nombre + QStringLiteral(" ?."));
    EXPECT_TRUE(textos.contains(QStringLiteral("Se ha generado la ")
        + GetNombreYNroComprobante(factura) + QStringLiteral(" correctamente.")))
        << textos.join(u'\n').toStdString();
}

// The menu's express entries reach their routines (a misspelt name would leave them saying
// "Disponible próximamente.").
TEST_F(FacturacionExpressTest, LasEntradasExpressTienenSuComandoDeMenu)
{
    for (const char *accion :
        { "ActPedidosPedidoVentaExpress", "ActCajaCompraExpress", "ActFactExpressPedidosPresup" })
        EXPECT_TRUE(bool(ComandoMenu(QString::fromLatin1(accion)))) << accion;
}

} // namespace
} // namespace pruebas
