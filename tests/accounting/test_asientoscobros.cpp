// Automatic entries of collections: one from the menu books its receipt inside the save's unit
// (receipt, entry and link together or none of them); one made from the invoicing screen joins
// the entry of the sale it settles.

#include "accounting/asientocomprobante.h"
#include "accounts/grabacioncobro.h"
#include "accounts/imputacionimpagos.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "tests/accounting/contab_prueba.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/numeracion/numeracion.h"

#include <gtest/gtest.h>

namespace pruebas {
namespace {

class AsientosCobrosTest : public ConContab<CobrosTest>
{
protected:
    void sembrar() override
    {
        ConContab<CobrosTest>::sembrar();
        exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES "
             "(1, 3605, 20)");
    }
    void SetUp() override
    {
        ConContab<CobrosTest>::SetUp();
        if (HasFatalFailure())
            return;
        activarEjercicio();
        exec("UPDATE ContabDatos SET GeneraAsientosAuto = TRUE");
        imputaciones();
    }

    // A cash collection of the customer's invoice 100 (1000), from where it was made.
    std::unique_ptr<TConformacionCobro> cobro(TOrigenImputacion origen)
    {
        auto l = std::make_unique<TAComprobantesImpagos>();
        TImporte importe = imp("1000");
        EXPECT_EQ(ImputarComprobantesImpagos(TOCCobro, true, *l, empresa(40), importe), 1);
        auto m = modelo(TOCCobro, origen, *l, "1000", empresa(40));
        m->EfectivoLocal = imp("1000");
        m->RecalcularTotales();
        return m;
    }
    // The entry 900 of the sale 100, as the sale's own save booked it, in the state given.
    void asientoDeLaVenta(int estado)
    {
        exec(QStringLiteral("INSERT INTO ContabAsientos (Id_Asiento, Id_Entidad, Id_Ejercicio, "
                            "Fecha, NroAsiento, Concepto, Estado) VALUES (900, 5, 1, "
                            "'2026-12-01', 1, 'FactA 100', %1)")
                 .arg(estado));
        exec(QStringLiteral("INSERT INTO ContabRAsientosComprobantes (Id_Asiento, Id_Comp, "
                            "TipoComp, Estado) VALUES (900, 100, 1, %1)")
                 .arg(estado));
    }
    qint64 asientoDe(qint64 idComp)
    {
        return entero(QStringLiteral("SELECT IFNULL(MAX(Id_Asiento), 0) FROM "
                                     "ContabRAsientosComprobantes WHERE Id_Comp = %1 AND "
                                     "Estado = 20")
                          .arg(idComp));
    }
};

TEST_F(AsientosCobrosTest, UnCobroDesdeElMenuGuardaSuAsientoEnLaMismaUnidad)
{
    factura(100, "1000", "2026-12-01");
    auto m = cobro(TOIMenu);
    MsjGuion guion;
    qint32 id = 0;
    ASSERT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'\n').toStdString();
    const qint64 asiento = asientoDe(id);
    ASSERT_NE(asiento, 0);
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', C.Descripcion, "
                                     "CAST(IFNULL(D.ValorDebe, 0) AS DOUBLE), "
                                     "CAST(IFNULL(D.ValorHaber, 0) AS DOUBLE)) FROM "
                                     "ContabAsientosDetalle AS D JOIN ContabCuentas AS C ON "
                                     "C.Id_CuentaContab = D.Id_CuentaContab WHERE D.Id_Asiento = "
                                     "%1 ORDER BY C.Descripcion")
                          .arg(asiento))
                  .join(u';'),
        QStringLiteral("Caja|1000|0;Deudores|0|1000"));
}

// A failure after the entry was written undoes the whole unit: no receipt, no entry, no link and
// neither number used.
TEST_F(AsientosCobrosTest, UnaFallaDespuesDelAsientoNoDejaNada)
{
    factura(100, "1000", "2026-12-01");
    const QString antes = huella();
    const qint64 nro = proximoNro(TipoCmp::Cobro);
    const qint64 asientos = entero("SELECT COUNT(*) FROM ContabAsientos");
    const QString nroAsiento = columna("SELECT ProxNroAsiento FROM ContabDatos").join(u';');
    auto m = cobro(TOIMenu);
    platform::ScopedHook<TTrasConfirmar(const TRComprobante &)> falla(
        ServiciosAsientosComprobante().AsentarComprobante,
        [](const TRComprobante &c) -> TTrasConfirmar {
            AsentarComprobanteEnUnidad(c);
            throw platform::DatabaseError(QStringLiteral("corte de prueba"));
        });
    MsjGuion guion;
    EXPECT_FALSE(GrabarCobroPago(*m));
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(proximoNro(TipoCmp::Cobro), nro);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), asientos);
    EXPECT_EQ(columna("SELECT ProxNroAsiento FROM ContabDatos").join(u';'), nroAsiento);
    EXPECT_EQ(saldos("100"), QStringLiteral("100|1000|2|-"));
}

// The sale was booked by its own save; the receipt the invoicing screen makes for it joins that
// entry, and books none of its own.
TEST_F(AsientosCobrosTest, ElReciboDeLaFacturacionSeUneAlAsientoDeLaVenta)
{
    factura(100, "1000", "2026-12-01");
    asientoDeLaVenta(20);
    auto m = cobro(TOIFacturador);
    MsjGuion guion;
    qint32 id = 0;
    ASSERT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(asientoDe(id), 900);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 1);
}

// The receipt's link to the sale's entry is written inside the receipt's unit: a failure after
// it takes receipt and link away together, the sale's entry keeps only its own voucher and no
// number is used.
TEST_F(AsientosCobrosTest, UnaFallaTrasElEnlaceDelReciboNoDejaNada)
{
    factura(100, "1000", "2026-12-01");
    asientoDeLaVenta(20);
    const QString antes = huella();
    const qint64 nro = proximoNro(TipoCmp::Cobro);
    const QString enlaces = "SELECT CONCAT_WS('|', Id_Asiento, Id_Comp, TipoComp, Estado) FROM "
                            "ContabRAsientosComprobantes ORDER BY Id_Comp";
    const QStringList enlacesAntes = columna(enlaces);
    auto m = cobro(TOIFacturador);
    QString enlaceEnLaUnidad;
    platform::ScopedHook<void(qint32, qint32)> falla(
        ServiciosAsientosComprobante().RelacionarReciboConAsientoVenta,
        [&](qint32 recibo, qint32 venta) {
            RelacionarReciboConAsientoVenta(recibo, venta);
            // Seen from the unit's own connection: the link is there before the failure.
            auto q = ConsultaDtMod({ QStringLiteral(
                "SELECT CONCAT_WS('|', R.Id_Asiento, R.TipoComp = F.TipoComprobante) AS e FROM "
                "ContabRAsientosComprobantes AS R JOIN Facturas AS F ON F.Id_Comprobante = "
                "R.Id_Comp WHERE R.Id_Comp = :id AND R.Estado = 20") });
            q->paramByName(QStringLiteral("id")).setAsInteger(recibo);
            q->open();
            enlaceEnLaUnidad = q->isEmpty() ? QString() : TextoCampo(*q, "e");
            throw platform::DatabaseError(QStringLiteral("corte de prueba"));
        });
    MsjGuion guion;
    EXPECT_FALSE(GrabarCobroPago(*m));
    EXPECT_EQ(enlaceEnLaUnidad, QStringLiteral("900|1"));
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(proximoNro(TipoCmp::Cobro), nro);
    EXPECT_EQ(columna(enlaces), enlacesAntes);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 1);
    EXPECT_EQ(saldos("100"), QStringLiteral("100|1000|2|-"));
}

// A sale whose entry was deleted, or that was never booked, gets its receipt with no link and no
// entry of the receipt's own.
TEST_F(AsientosCobrosTest, SinAsientoVivoDeLaVentaElReciboNoSeEnlaza)
{
    factura(100, "1000", "2026-12-01");
    asientoDeLaVenta(22);
    for (const qint32 venta : { 100, 500 }) {
        SCOPED_TRACE(venta);
        // Each case settles the one unpaid sale there is then.
        if (venta == 500)
            factura(500, "1000", "2026-12-02");
        auto m = cobro(TOIFacturador);
        MsjGuion guion;
        qint32 id = 0;
        ASSERT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
        EXPECT_EQ(
            saldos(QByteArray::number(venta).constData()).section(u'|', 1, 1), QStringLiteral("0"));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ContabRAsientosComprobantes WHERE "
                                        "Id_Comp = %1")
                             .arg(id)),
            0);
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabRAsientosComprobantes"), 1);
}

} // namespace
} // namespace pruebas
