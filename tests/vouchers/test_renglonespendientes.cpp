// The lines of a voucher as the detail view reads them: prices, and the pending columns of
// orders and quotes.

#include "renglones_prueba.h"

#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/renglonespendientes.h"

using pruebas::RenglonesTest;

namespace {

class RenglonesPendientesTest : public RenglonesTest
{
protected:
    // "Id_Articulo|unit|total|delivered|pending" per row, amounts to 2 decimals.
    QStringList filas(quint8 tipo, qint32 id, bool seleccion, bool soloPendientes)
    {
        auto q = ConsultaDtMod(SqlRenglonesComprobante(tipo, seleccion, soloPendientes));
        q->paramByName(QStringLiteral("id")).setAsInteger(id);
        q->open();
        QStringList r;
        const auto dec = [&](const char *c) {
            return QString::number(q->fieldByName(QString::fromLatin1(c)).asFloat(), 'f', 2);
        };
        for (q->first(); !q->eof(); q->next())
            r << QStringList { q->fieldByName(QStringLiteral("Id_Articulo")).asString(),
                dec("PreciounitRenglon"), dec("PrecioTotalRenglon"), dec("Entregado"),
                dec("Pendiente") }
                     .join(u'|');
        return r;
    }
};

} // namespace

TEST_F(RenglonesPendientesTest, PricesAndPendingColumnsByType)
{
    // A quote: line 1 of 10 units at 10 with 4 delivered and 6 pending, line 2 all delivered.
    const qint32 presupuesto = guardarConRenglones(22, { { 301, "10" }, { 302, "2" } });
    exec(QStringLiteral("UPDATE Ventas SET Descuento = 10, DescuentoTotal = 50 WHERE "
                        "Id_Comprobante = %1 AND NroDeRenglon = 1")
             .arg(presupuesto));
    exec(QStringLiteral("INSERT INTO CompDetallesCalc (Id_Comp, Id_CompDetalle, ENTREGADO, "
                        "Pendiente) SELECT Id_Comprobante, Id_Venta, IF(NroDeRenglon = 1, 4, 2), "
                        "IF(NroDeRenglon = 1, 6, 0) FROM Ventas WHERE Id_Comprobante = %1")
             .arg(presupuesto));
    EXPECT_EQ(filas(22, presupuesto, false, false),
        (QStringList { "301|4.50|45.00|4.00|6.00", "302|10.00|20.00|2.00|0.00" }));
    EXPECT_EQ(filas(22, presupuesto, true, true), QStringList { "301|4.50|45.00|4.00|6.00" });
    EXPECT_TRUE(MuestraPendientes(22));

    // An invoice never reads them; a receipt's unit price carries its VAT.
    const qint32 factura = guardarConRenglones(13, { { 301, "3" } });
    EXPECT_FALSE(MuestraPendientes(13));
    EXPECT_EQ(filas(13, factura, false, false), QStringList { "301|10.00|30.00|0.00|0.00" });
    const qint32 recibo = guardarConRenglones(4, { { 0, "1" } });
    exec(
        QStringLiteral("UPDATE Ventas SET ImporteIVA = 2.1 WHERE Id_Comprobante = %1").arg(recibo));
    EXPECT_EQ(filas(4, recibo, false, false), QStringList { "|12.10|12.10|0.00|0.00" });
}
