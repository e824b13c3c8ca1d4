// Sales directives enforced on the invoicing grid: a quantity typed past a directive's limit is
// refused with the directive's message and its line goes; the lines within the limit stay.

#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/pantalla_prueba.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

class GrillaDirectivasTest : public PantallaFacturadorTest
{
protected:
    void SetUp() override
    {
        PantallaFacturadorTest::SetUp();
        m_usuarioAnterior = UsuarioActual;
        UsuarioActual.IdUsuario = 7;
        UsuarioActual.Usuario = QStringLiteral("cajero");
        m_supervisor = FijarEsSupervisor([] { return true; });
    }
    void TearDown() override
    {
        PantallaFacturadorTest::TearDown();
        FijarEsSupervisor(m_supervisor);
        UsuarioActual = m_usuarioAnterior;
    }
    TRUsuario m_usuarioAnterior;
    std::function<bool()> m_supervisor;
};

TEST_F(GrillaDirectivasTest, UnaCantidadQueSuperaLaDirectivaBorraSuRenglon)
{
    // At most 5 units of the screw for customer C40, whatever the period.
    exec("INSERT INTO DirectivasDeVentas (Id_Directiva, Id_Entidad, Nombre, Id_DirectVenParam, "
         "Id_Plazo, AplicaATodosEmp, AplicaATodosArt, Estado) VALUES (1, 5, 'Tope', 2, 0, 0, 0, "
         "20)");
    exec("INSERT INTO DirectivasDeVentasEmpresas (Id_Directiva, Id_Empresa) VALUES (1, 40)");
    exec("INSERT INTO DirectivasDeVentasArticulos (Id_Directiva, Id_Articulo, ValorVariant) "
         "VALUES (1, 1, '5,00')");
    TFrmFacturador &frm = mostrar(TFacturador::TFFactArticulos);
    frm.resize(1100, 640);
    dialogos::Completar(frm.DBEditCodigoEmp, QStringLiteral("C40"));
    iniciarComprobante(frm.Edicion());
    frm.DBGrdFact->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(frm.Edicion().InicializoComp);
    const QString codigo = frm.DBGrdFact->CamposVisibles().first();

    MsjGuion guion;
    teclearCelda(frm, codigo, QStringLiteral("A1"));
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("4"));
    EXPECT_TRUE(guion.textos().isEmpty());
    EXPECT_EQ(textoRenglon("Cantidad"), QStringLiteral("4"));

    // A second line of the same article: 4 + 2 passes the limit of 5.
    frm.DBGrdFact->setCurrentIndex(frm.DBGrdFact->model()->index(
        0, frm.DBGrdFact->ColumnaCampo(frm.DBGrdFact->CamposVisibles().last())));
    QTest::keyClick(frm.DBGrdFact, Qt::Key_Tab);
    QApplication::processEvents();
    teclearCelda(frm, codigo, QStringLiteral("A1"));
    EXPECT_TRUE(guion.textos().isEmpty());
    teclearCelda(frm, QStringLiteral("Cantidad"), QStringLiteral("2"));
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().first().startsWith(
        QStringLiteral("La operación sobrepasa la cantidad de 5,00 establecida en la directiva de "
                       "venta \"Tope\"")))
        << guion.textos().first().toStdString();
    EXPECT_EQ(renglones(), 1);
    EXPECT_EQ(textoRenglon("Cantidad"), QStringLiteral("4"));
}

} // namespace
} // namespace pruebas
