// Buying and selling foreign currency: both vouchers with their cash rows and texts, the local
// currency and bad input refused, a failure at any step leaving nothing, and the form's sums.

#include "foundation/tiposcomprobantenombres.h"
#include "session/comandosmenu.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/conexionporrelevo.h"
#include "treasury/compraventadivisas.h"
#include "treasury/pantalla/frmdivisascpravta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

class CompraVentaDivisasTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(1, 5, '0001', 'Caja')");
        exec("CALL InicNumeradoresComprobantes(1)");
        exec("DELETE FROM Divisas");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor, Estado) VALUES "
             "('P', 'PESOS', '$', 1, 20), ('D', 'DOLARES', 'U$S', 1000, 20), "
             "('E', 'EUROS', 'EUR', 1100, 20)");
    }
    static TRCompraVentaDivisa op(bool compra, char divisa = 'D', const char *cantidad = "100",
        const char *cotizacion = "950")
    {
        TRCompraVentaDivisa o;
        o.Compra = compra;
        o.Divisa = QLatin1Char(divisa);
        o.Cantidad = imp(cantidad);
        o.Cotizacion = imp(cotizacion);
        o.Fecha = CodificarFecha(2026, 12, 15);
        o.Hora = CodificarHora(11, 0, 0);
        return o;
    }
    // Voucher | Caja | CajaDet of each voucher, in order.
    QStringList filas()
    {
        return columna(
            "SELECT CONCAT_WS('|', F.TipoComprobante, F.Total, F.Divisa, F.CotizacionDivisa, "
            "C.Rubro, C.Importe, C.ModoPago, C.Divisa, D.Rubro, D.Importe, F.NombreEmpresa = "
            "C.Detalle AND C.Detalle = D.Concepto) FROM Facturas F JOIN Caja C ON "
            "C.Id_Comprobante = F.Id_Comprobante JOIN CajaDet D ON D.Id_Comprobante = "
            "F.Id_Comprobante ORDER BY F.Id_Comprobante");
    }
    QStringList estado()
    {
        return columna("SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM Facturas), (SELECT COUNT(*) "
                       "FROM Caja), (SELECT COUNT(*) FROM CajaDet), GROUP_CONCAT(ProximoNro)) "
                       "FROM NumeradoresComprobantes WHERE Tipo IN (108, 109)");
    }
};

TEST_F(CompraVentaDivisasTest, CompraYVentaGuardanAmbosComprobantes)
{
    TRComprobante retiro, aporte;
    ASSERT_TRUE(GrabarCompraVentaDivisa(op(true), &retiro, &aporte));
    EXPECT_EQ(filas(),
        (QStringList { QStringLiteral("108|95000.000000000|P|1.000000000|R|-95000.000000000|C|P|B|"
                                      "-95000.000000000|1"),
            QStringLiteral(
                "109|100.000000000|D|950.000000000|S|100.000000000|C|D|B|100.000000000|1") }));
    EXPECT_EQ(retiro.NombreEmpresa, QStringLiteral("Ret. $ por CprDiv DOLARES 100,00 Cotiz:9"));
    EXPECT_EQ(aporte.NombreEmpresa, QStringLiteral("Compra Divisa DOLARES 100,00 Cotiz:950,0"));
    exec("DELETE FROM Facturas");
    exec("DELETE FROM Caja");
    exec("DELETE FROM CajaDet");
    ASSERT_TRUE(GrabarCompraVentaDivisa(op(false), &retiro, &aporte));
    EXPECT_EQ(filas(),
        (QStringList {
            QStringLiteral(
                "108|100.000000000|D|950.000000000|K|-100.000000000|C|D|B|-100.000000000|1"),
            QStringLiteral("109|95000.000000000|P|1.000000000|A|95000.000000000|C|P|B|"
                           "95000.000000000|1") }));
    // A long name: every copy of the text cut to 40 characters alike.
    ASSERT_TRUE(GrabarCompraVentaDivisa(op(false, 'E', "1234.56", "1100"), &retiro, &aporte));
    EXPECT_EQ(retiro.NombreEmpresa.size(), 40);
    EXPECT_EQ(valor(QStringLiteral("SELECT Detalle FROM Caja WHERE Id_Comprobante = %1")
                        .arg(retiro.IdComprobante))
                  .toString(),
        retiro.NombreEmpresa);
}

TEST_F(CompraVentaDivisasTest, LaDivisaLocalYLosValoresNoPositivosSeRechazan)
{
    const QStringList antes = estado();
    struct Caso
    {
        TRCompraVentaDivisa op;
        const char *mensaje;
    } casos[] = {
        { op(true, 'P'), "No se puede Comprar/Vender la Divisa Base del Sistema" },
        { op(false, 'D', "0"), "La cantidad y la cotización deben ser mayores que 0." },
        { op(true, 'D', "5", "0"), "La cantidad y la cotización deben ser mayores que 0." },
    };
    for (const Caso &c : casos) {
        MsjGuion guion;
        EXPECT_FALSE(GrabarCompraVentaDivisa(c.op));
        EXPECT_EQ(guion.textos(), QStringList { QString::fromUtf8(c.mensaje) });
    }
    EXPECT_EQ(estado(), antes);
}

// A refusal, or the link dropped, at each step of the two vouchers leaves no voucher, no row and
// the numerators as they were.
TEST_F(CompraVentaDivisasTest, UnaFallaEnCualquierPasoNoDejaNada)
{
    const QStringList antes = estado();
    const char *disparadores[] = {
        "BEFORE INSERT ON Facturas FOR EACH ROW IF NEW.TipoComprobante = 109 THEN SIGNAL "
        "SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF",
        "BEFORE INSERT ON Caja FOR EACH ROW IF NEW.Rubro = 'S' THEN SIGNAL SQLSTATE '45000' SET "
        "MESSAGE_TEXT = 'falla'; END IF",
        "BEFORE INSERT ON CajaDet FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'",
    };
    for (const char *d : disparadores) {
        SCOPED_TRACE(d);
        exec(QStringLiteral("CREATE TRIGGER TrgFalla ") + QLatin1String(d));
        MsjGuion guion;
        EXPECT_FALSE(GrabarCompraVentaDivisa(op(true)));
        EXPECT_TRUE(guion.textos().join(u'\n').startsWith(QStringLiteral("Operación Cancelada.")));
        exec("DROP TRIGGER TrgFalla");
        EXPECT_EQ(estado(), antes);
    }
    // The link to the server drops at a step: the server undoes the unit.
    for (const char *sentencia : { "INSERT INTO Caja (", "INSERT INTO CajaDet" }) {
        SCOPED_TRACE(sentencia);
        {
            testsupport::ConexionPorRelevo conexion;
            ASSERT_TRUE(conexion.abierta);
            conexion.relevo.perderRespuesta(sentencia);
            MsjGuion guion;
            EXPECT_FALSE(GrabarCompraVentaDivisa(op(true)));
            EXPECT_TRUE(conexion.relevo.respuestaPerdida())
                << conexion.relevo.vistas().toStdString();
            EXPECT_TRUE(
                guion.textos().join(u'\n').startsWith(QStringLiteral("Operación Cancelada.")))
                << guion.textos().join(u'\n').toStdString();
        }
        EXPECT_EQ(estado(), antes);
    }
}

TEST_F(CompraVentaDivisasTest, ElFormularioRecalculaYGuardaDesdeElMenu)
{
    ASSERT_TRUE(ComandoMenu(QStringLiteral("ActDivisaCompra")));
    dialogos::AlMostrarse<TFrmDivisasCpraVta>([](TFrmDivisasCpraVta *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Compra de Divisa"));
        EXPECT_EQ(f->CmbDivisa->findData(QStringLiteral("P")), -1) << "never the local one";
        EXPECT_EQ(f->CmbDivisa->currentData().toString(), QStringLiteral("D"));
        EXPECT_EQ(f->LblDivisaCantidad->text(), QStringLiteral("U$S"));
        EXPECT_EQ(f->LblDivisaTotal->text(), QStringLiteral("$"));
        EXPECT_EQ(TImporte::ParseUsuario(f->EdtTotal->text()), imp("1000"));
        dialogos::Reemplazar(f->EdtCantidad, QStringLiteral("3"));
        EXPECT_EQ(TImporte::ParseUsuario(f->EdtTotal->text()), imp("3000"));
        // Leaving the total sets the quantity from it; with rate 0 the quantity is 0.
        f->EdtTotal->setFocus();
        dialogos::Reemplazar(f->EdtTotal, QStringLiteral("2500"));
        f->CalcularCantidad();
        EXPECT_EQ(TImporte::ParseUsuario(f->EdtCantidad->text()), imp("2.5"));
        dialogos::Reemplazar(f->EdtCotizacion, QStringLiteral("0"));
        f->CalcularCantidad();
        EXPECT_EQ(TImporte::ParseUsuario(f->EdtCantidad->text()), TImporte());
        dialogos::Reemplazar(f->EdtCotizacion, QStringLiteral("1200,5"));
        dialogos::Reemplazar(f->EdtCantidad, QStringLiteral("2"));
        f->EdtCantidad->setFocus();
        QTest::keyClick(f, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActDivisaCompra"))();
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', TipoComprobante, Total, Divisa) FROM Facturas ORDER "
                      "BY Id_Comprobante"),
        (QStringList {
            QStringLiteral("108|2401.000000000|P"), QStringLiteral("109|2.000000000|D") }));
}

} // namespace
} // namespace pruebas
