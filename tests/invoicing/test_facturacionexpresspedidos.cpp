// The invoicing commands of the main menu: express invoicing of stored orders driven through its
// pickers and questions, and the express entries each bound to its menu action.

#include "invoicing/facturacionexpresspedidos.h"

#include "invoicing/pasosfacturador.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "vouchers/frmcomprobantesmuestra.h"
#include "vouchers/frmpuntosdeventasmuestra.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;
using dialogos::AlMostrarseSi;

class FacturacionExpressTest : public GrabacionFacturadorTest
{
protected:
    // An order stored from the screen, the screen then closed.
    qint32 pedidoGuardado()
    {
        comprobante(TFacturador::TFNPedidoArticulos, "C40", { { "A1", "2" } });
        MsjGuion guion;
        EXPECT_TRUE(GrabarComprobanteFacturador()) << guion.textos().join(u'\n').toStdString();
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

// Yes to the question: the order opens on the screen at the chosen point of sale and is finished
// at once; the user is told what was made; the loop asks again until the picker is left. No to
// the question ends it with nothing opened.
TEST_F(FacturacionExpressTest, CadaPedidoElegidoSeTerminaEnElPuntoDeVentaElegido)
{
    const qint32 pedido = pedidoGuardado();
    const QString nombre = GetNombreYNroComprobante(pedido);
    std::vector<std::pair<qint64, qint64>> terminados; // (invoice type, point of sale)
    platform::ScopedHook<void(TFrmFacturador &)> terminar(
        PasosFacturador().TerminarComprobante, [&](TFrmFacturador &frm) {
            const platform::Query &cab = *frm.MyQCompTMP();
            terminados.emplace_back(cab.fieldByName(QStringLiteral("Tipo")).asInteger(),
                cab.fieldByName(QStringLiteral("Id_PtoVta")).asInteger());
            EXPECT_TRUE(frm.EsExpress);
            frm.IdUltCompGenerado = pedido;
        });
    {
        MsjGuion guion;
        guion.responderSi();
        elegirYLuegoSalir(true);
        FacturacionExpressPedidos();
        EXPECT_EQ(FrmFacturador, nullptr);
        EXPECT_EQ(terminados, (std::vector<std::pair<qint64, qint64>> { { 12, 1 } }));
        EXPECT_EQ(guion.textos(),
            QStringList({ QStringLiteral("Seguro de facturar el ") + nombre + QStringLiteral(" ?."),
                QStringLiteral("Se ha generado la ") + nombre + QStringLiteral(" correctamente.") }));
    }
    {
        MsjGuion guion;
        guion.responderNo();
        elegirYLuegoSalir(false);
        FacturacionExpressPedidos();
        EXPECT_EQ(terminados.size(), 1u);
        EXPECT_EQ(guion.textos().size(), 1);
    }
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
