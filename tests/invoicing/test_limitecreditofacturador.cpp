// The credit check at the invoicing screen's "Terminar [F9]" through the hook the accounts
// register: a sale beyond the customer's limit is refused with the risk window, or with the
// message for a user without its action; within the limit it goes on.

#include "accounts/pantalla/frmctacteriesgofinanciero.h"
#include "invoicing/terminacionfacturador.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/grabacion_prueba.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

class LimiteCreditoFacturadorTest : public GrabacionFacturadorTest
{
};

TEST_F(LimiteCreditoFacturadorTest, UnaVentaQueSuperaElLimiteSeRechazaEnTerminar)
{
    exec("UPDATE Sucursales SET ChequearLimiteCtaCte = 1, LimiteCtaCte = 100000 "
         "WHERE Id_Sucursal = 1");
    exec("UPDATE Empresas SET LimiteCtaCte = 100 WHERE Id_Empresa = 40");
    ASSERT_TRUE(PosicionarSucursal(1));
    TFrmFacturador &frm = comprobante(TFacturador::TFFactArticulos, "C40", { { "A1", "2" } });
    ASSERT_TRUE(frm.cxBtnTerminar->isEnabled());
    auto f9 = [&] {
        QTest::keyClick(frm.DBGrdFact, Qt::Key_F9);
        QApplication::processEvents();
    };
    {
        SCOPED_TRACE("sin la acción de la ventana de riesgo");
        frm.Edicion().ActEmpCtaCteRiesgoFinanciero->setVisible(false);
        MsjGuion guion;
        f9();
        EXPECT_EQ(guion.textos(), QStringList({ "El Comprobante supera el límite de Cta.Cte." }));
        EXPECT_EQ(filas("Facturas"), 0);
    }
    {
        SCOPED_TRACE("con la ventana");
        frm.Edicion().ActEmpCtaCteRiesgoFinanciero->setVisible(true);
        MsjGuion guion;
        int vistas = 0;
        AlMostrarse<TFrmCtaCteRiesgoFinanciero>([&](TFrmCtaCteRiesgoFinanciero *f) {
            ++vistas;
            EXPECT_EQ(f->Riesgo.IdEmpresa, 40);
            EXPECT_EQ(f->Riesgo.LimiteCtaCte, imp("100"));
            EXPECT_GT(f->Riesgo.ImporteOperacion, imp("100"));
            EXPECT_EQ(
                f->LblTitulo->text(), QStringLiteral("La Empresa EXCEDE el Límite de Crédito."));
            QTest::keyClick(f, Qt::Key_F2);
        });
        f9();
        EXPECT_EQ(vistas, 1);
        EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();
        EXPECT_EQ(filas("Facturas"), 0);
    }
    // Within the limit (the branch's, the company's own being 0) the check passes.
    exec("UPDATE Empresas SET LimiteCtaCte = 0 WHERE Id_Empresa = 40");
    EXPECT_TRUE(VerificarLimiteCtaCte(frm.Edicion()));
}

} // namespace
} // namespace pruebas
