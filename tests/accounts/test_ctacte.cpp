// The current-account ledger's writers on a company database: the movement built from a voucher
// (sign, currency, truncation, concept), its balance row, the load and the annulment.

#include "accounts/ctacte.h"
#include "accounts/saldosempresas.h"
#include "foundation/transaccion.h"
#include "platform/db/databaseerror.h"
#include "tests/invoicing/facturacion_prueba.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

class CtaCteTest : public FacturacionTest
{
protected:
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, Divisa, CuentaCC, Estado) VALUES "
             "(40, 5, 1, 'C40', 'Cuarenta SA', 'C', 2, 'P', 1, 20), "
             "(43, 5, 1, 'P43', 'Proveedor SA', 'P', 2, 'P', 1, 20)");
        exec("DELETE FROM Divisas WHERE Codigo IN ('P', 'D')");
        exec("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
             "('P', 'PESOS', '$', 1), ('D', 'DOLARES', 'U$S', 1000)");
    }

    static TRComprobante comprobante(qint32 id, quint8 tipo, qint32 empresa, const char *total)
    {
        TRComprobante c;
        c.IdComprobante = id;
        c.IdEntidad = kEntidad;
        c.IdSucursal = 1;
        c.IdPtoVta = 1;
        c.TipoComprobante = tipo;
        c.NroPtoVta = QStringLiteral("3");
        c.NroComprobante = QStringLiteral("15");
        c.Fecha = CodificarFecha(2026, 12, 14);
        c.IdEmpresa = empresa;
        c.CodigoEmpresa = empresa == 40 ? QStringLiteral("C40") : QStringLiteral("P43");
        c.NombreEmpresa = QStringLiteral("Ñandú SA");
        c.Divisa = 'P';
        c.CotizacionDivisa = TImporte(1);
        c.Total = imp(total);
        return c;
    }
    QString fila(qint32 id, const char *columnas)
    {
        return columna(
            QStringLiteral("SELECT CONCAT_WS('|', %1) FROM CCEmpre WHERE Id_Comprobante = %2")
                .arg(QString::fromLatin1(columnas))
                .arg(id))
            .join(QLatin1Char(';'));
    }
};

TEST_F(CtaCteTest, ElMovimientoLlevaElSignoLaDivisaYElConceptoDelComprobante)
{
    struct Caso
    {
        const char *que;
        quint8 tipo;
        qint32 empresa;
        const char *total;
        char divisa;
        const char *cotizacion;
        const char *concepto;
        const char *importe;
    };
    const Caso casos[] = {
        { "factura: débito, cortada a 2 decimales", 12, 40, "100.129", 'P', "1", "",
            "100.120000000" },
        { "recibo: crédito", 4, 40, "1500", 'P', "1", "", "-1500.000000000" },
        { "orden de pago: débito", 5, 43, "800", 'P', "1", "", "800.000000000" },
        { "factura de compra: crédito", 26, 43, "1210", 'P', "1", "", "-1210.000000000" },
        { "en dólares a una cuenta en pesos", 12, 40, "10.5", 'D', "1000", "", "10500.000000000" },
        { "con concepto propio", 12, 40, "1", 'P', "1", "Anticipo de obra", "1.000000000" },
    };
    qint32 id = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        TRComprobante comp = comprobante(++id, c.tipo, c.empresa, c.total);
        comp.Divisa = c.divisa;
        comp.CotizacionDivisa = imp(c.cotizacion);
        comp.Concepto = QString::fromUtf8(c.concepto);
        MsjGuion guion;
        ASSERT_TRUE(InsertarCtaCte(comp));
        EXPECT_TRUE(guion.pedidos().empty());
        const QString concepto = *c.concepto
            ? QString::fromUtf8(c.concepto)
            : GetNombreAbrevComprobante(c.tipo).trimmed() + QStringLiteral(" 0003-00000015");
        EXPECT_EQ(fila(id,
                      "Importe, Divisa, Cotizacion, Concepto, Estado, Usuario, NroPtoVta, "
                      "NroComprobante, Fecha, NombreEmpresa, ImportePagado"),
            QString::fromLatin1(c.importe) + QStringLiteral("|P|1.000000000|") + concepto
                + QStringLiteral("|20|cajero|3|15|2026-12-14|Ñandú SA|0.000000000"));
    }
    // The balance row follows every movement of the company.
    EXPECT_EQ(GetSaldoEmpresa(40), imp("100.12") - imp("1500") + imp("10500") + imp("1"));
}

TEST_F(CtaCteTest, CargaYAnulaLosMovimientosDeUnComprobante)
{
    const TRComprobante comp = comprobante(7, 12, 40, "300");
    ASSERT_TRUE(InsertarCtaCte(comp));
    ASSERT_TRUE(InsertarCtaCte(comprobante(8, 12, 40, "50")));

    TRCtaCte cc;
    ASSERT_TRUE(CargarCtaCteXComprobante(7, cc));
    EXPECT_EQ(cc.IdComprobante, 7);
    EXPECT_EQ(cc.IdEmpresa, 40);
    EXPECT_EQ(cc.Importe, imp("300"));
    EXPECT_EQ(cc.Divisa, QChar(u'P'));
    EXPECT_EQ(FechaAQDate(cc.Fecha), QDate(2026, 12, 14));
    EXPECT_FALSE(CargarCtaCteXComprobante(9, cc));
    EXPECT_EQ(cc.IdComprobante, 0); // cleared before the load
    EXPECT_FALSE(CargarCtaCteXComprobante(0, cc));

    // Annulled rows leave the balance at once; id 0 touches nothing.
    EXPECT_FALSE(AnularCtaCteXComprobante(0, false, 3));
    ASSERT_TRUE(AnularCtaCteXComprobante(7, false, 3));
    EXPECT_EQ(fila(7, "Estado"), QStringLiteral("3"));
    EXPECT_EQ(GetSaldoEmpresa(40), imp("50"));
    ASSERT_TRUE(AnularCtaCteXComprobante(8, true, 0));
    EXPECT_EQ(fila(8, "Estado"), QString());
}

TEST_F(CtaCteTest, UnInsertRechazadoSeInformaFueraDeUnaUnidadYDeshaceLaUnidadDentro)
{
    exec("RENAME TABLE CCEmpre TO CCEmpreFuera");
    {
        MsjGuion guion;
        EXPECT_FALSE(InsertarCtaCte(comprobante(5, 12, 40, "10")));
        EXPECT_EQ(guion.textos(),
            QStringList {
                QStringLiteral("Error al guardar Cta.Cte, Comuniquese con el Dpto. de Soporte.") });
    }
    {
        // Inside a unit no box shows while it is open: the error reaches the caller.
        MsjGuion guion;
        TTransaccion t;
        ASSERT_TRUE(t.abierta());
        EXPECT_THROW(InsertarCtaCte(comprobante(5, 12, 40, "10")), platform::DatabaseError);
        EXPECT_TRUE(guion.pedidos().empty());
    }
    exec("RENAME TABLE CCEmpreFuera TO CCEmpre");
}

} // namespace
} // namespace pruebas
