// The cheques of collections, payments and deposits stored by the save (received with both
// pictures, delivered from the portfolio, drawn on the firm's bank with the bank's row), and the
// annulment of such operations bringing every row back: cheques, cash, ledger, settled balances
// and commissions; a state of 20 refused.

#include "accounts/grabacioncobro.h"
#include "accounts/imputacionimpagos.h"
#include "foundation/parametrossql.h"
#include "invoicing/servicioscobro.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/anulacion.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

class MediosCobroTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        CobrosTest::sembrar();
        exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "Divisa, CuentaCC, ComisionCobrador, Estado) VALUES "
             "(70, 5, 1, 'B70', 'Banco Deposito', 'B', 'P', 1, 0, 20), "
             "(71, 5, 1, 'B71', 'Banco Propio', 'B', 'P', 1, 0, 20), "
             "(50, 5, 1, 'V50', 'Vendedor Uno', 'V', 'P', 1, 0, 20), "
             "(60, 5, 1, 'B60', 'Cobrador Uno', 'V', 'P', 1, 3, 20)");
    }

    static QString imagenHex(Qt::GlobalColor color)
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(color);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
    }
    // A row of the composition's cheques, on the program's connection.
    static void cheque(const QString &columnas, const QString &valores)
    {
        ASSERT_TRUE(EjecutarDtMod({ QStringLiteral("INSERT INTO CobroConfCheques (%1) VALUES (%2)")
                                          .arg(columnas, valores) },
            [](platform::Query &) {}));
    }
    qint32 guardarOperacion(TOperCobranza op, qint32 empresa, const char *importe,
        const char *efectivo, const std::function<void()> &medios)
    {
        // A company without unpaid vouchers is asked to pay on account: yes.
        MsjGuion guion;
        guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
        auto l = std::make_unique<TAComprobantesImpagos>();
        if (op == TOCCobro || op == TOCPago) {
            TImporte i = imp(importe);
            EXPECT_EQ(ImputarComprobantesImpagos(op, true, *l, CobrosTest::empresa(empresa), i), 1);
        }
        auto m = modelo(op, TOIMenu, *l, importe, CobrosTest::empresa(empresa));
        medios();
        m->EfectivoLocal = imp(efectivo);
        m->RecalcularTotales();
        EXPECT_TRUE(m->PuedeTerminar);
        qint32 id = 0;
        EXPECT_TRUE(GrabarCobroPago(*m, &id)) << guion.textos().join(u'\n').toStdString();
        return id;
    }
    QString filas(const QString &sql) { return columna(sql).join(u';'); }
    QString estados(qint32 id)
    {
        return filas(QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT Estado FROM Facturas WHERE Id_Comprobante = %1), "
            "(SELECT GROUP_CONCAT(DISTINCT Estado) FROM CCEmpre WHERE Id_Comprobante = %1), "
            "(SELECT GROUP_CONCAT(DISTINCT Estado) FROM ComprobantesFormaPagoDetalle WHERE "
            "Id_Comprobante = %1), (SELECT GROUP_CONCAT(DISTINCT Estado) FROM Caja WHERE "
            "Id_Comprobante = %1), (SELECT GROUP_CONCAT(DISTINCT Estado) FROM CajaDet WHERE "
            "Id_Comprobante = %1))")
                         .arg(id));
    }
};

TEST_F(MediosCobroTest, UnChequeRecibidoYEfectivoYSuAnulacion)
{
    factura(100, "1000", "2026-12-01");
    const qint32 id = guardarOperacion(TOCCobro, 40, "1000", "400", [&] {
        cheque(QStringLiteral("FechaDeposito, Id_EntidadBancaria, NroCheque, Importe, "
                              "FirmanteCuit, FirmanteNombre, ImagenFrente, ImagenDorso"),
            QStringLiteral("'2026-12-30', 7, '555', 600, '20111111112', 'Firmante SA', %1, %2")
                .arg(imagenHex(Qt::red), imagenHex(Qt::blue)));
    });
    ASSERT_NE(id, 0);
    const qint64 idCheque = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', NroCheque, CAST(Importe AS DOUBLE), "
                                   "EnCartera, Id_RecibidoDe, Id_Comprobante_Ingreso, "
                                   "FirmanteCUIT1, Estado) FROM Cheques")),
        QStringLiteral("555|600|1|40|%1|20111111112|20").arg(id));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT Frente) FROM Cheques_Imagenes WHERE "
                                    "Id_Cheque = %1")
                         .arg(idCheque)),
        2);
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE), "
                                   "IFNULL(Id_ComprobanteModoPago, 0)) FROM "
                                   "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1 ORDER "
                                   "BY ModoPago")
                        .arg(id)),
        QStringLiteral("1|400|0;2|600|%1").arg(idCheque));
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) FROM "
                                   "Caja WHERE Id_Comprobante = %1 ORDER BY ModoPago")
                        .arg(id)),
        QStringLiteral("C|400;H|600"));
    EXPECT_EQ(saldos("100"), QStringLiteral("100|0|1|2026-12-15"));

    // A state of 20 is no annulment: nothing changes.
    EXPECT_FALSE(ServiciosAnulacion().AnularCobroPago(id, Estados::Activo));
    EXPECT_EQ(estados(id), QStringLiteral("1|20|20|20|20"));

    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(id, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(estados(id), QStringLiteral("3|3|3|3|3"));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Cheques WHERE Id_Cheque = %1").arg(idCheque)), 3);
    EXPECT_EQ(saldos("100"), QStringLiteral("100|1000|2|2026-12-15"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                    "Id_Comprobante = %1 AND Estado <> 3")
                         .arg(id)),
        0);
}

TEST_F(MediosCobroTest, UnDepositoConChequeDeCarteraYChequePropioYSuAnulacion)
{
    // A cheque in the portfolio, received with a collection on account.
    guardarOperacion(TOCCobro, 40, "600", "0", [&] {
        cheque(QStringLiteral("FechaDeposito, NroCheque, Importe"),
            QStringLiteral("'2026-12-30', '555', 600"));
    });
    const qint64 cartera = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    const qint32 dep = guardarOperacion(TOCDepBco, 70, "800", "0", [&] {
        cheque(QStringLiteral("Id_Cheque, FechaDeposito, NroCheque, Importe"),
            QStringLiteral("%1, '2026-12-30', '555', 600").arg(cartera));
        cheque(QStringLiteral("Id_Banco, FechaDeposito, NroCheque, Importe, Clase"),
            QStringLiteral("71, '2026-12-31', '900', 200, 1"));
    });
    ASSERT_NE(dep, 0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT TipoComprobante FROM Facturas WHERE Id_Comprobante = %1")
                   .arg(dep)),
        TipoCmp::BancoDeposito);
    const qint64 propio = entero("SELECT MAX(Id_Cheque) FROM Cheques");
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', EnCartera, Id_EntregadoA, "
                                   "Id_Comprobante_Egreso) FROM Cheques WHERE Id_Cheque = %1")
                        .arg(cartera)),
        QStringLiteral("0|70|%1").arg(dep));
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', EsPropio, EnCartera, Id_BancoPropio, "
                                   "Id_EntregadoA) FROM Cheques WHERE Id_Cheque = %1")
                        .arg(propio)),
        QStringLiteral("1|0|71|70"));
    EXPECT_EQ(ctaCte(71), QStringLiteral("%1|%2|96|-200|20").arg(dep).arg(propio));
    EXPECT_EQ(ctaCte(70), QStringLiteral("%1|-|106|800|20").arg(dep));
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', ModoPago, CAST(Importe AS DOUBLE)) FROM "
                                   "ComprobantesFormaPagoDetalle WHERE Id_Comprobante = %1 ORDER "
                                   "BY ModoPago")
                        .arg(dep)),
        QStringLiteral("2|200;3|600"));

    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(dep, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT CONCAT_WS('|', EnCartera, IFNULL(Id_EntregadoA, 0), "
                                   "IFNULL(Id_Comprobante_Egreso, 0), Estado) FROM Cheques WHERE "
                                   "Id_Cheque = %1")
                        .arg(cartera)),
        QStringLiteral("1|0|0|20"))
        << "the portfolio cheque is back";
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Cheques WHERE Id_Cheque = %1").arg(propio)), 3);
    EXPECT_EQ(ctaCte(71), QStringLiteral("%1|%2|96|-200|3").arg(dep).arg(propio));
    EXPECT_EQ(ctaCte(70), QStringLiteral("%1|-|106|800|3").arg(dep));
}

TEST_F(MediosCobroTest, LaAnulacionDeUnCobroDeshaceAmbasComisiones)
{
    opcion("UsaCobradores", true);
    exec("UPDATE Empresas SET Id_Cobrador = 60 WHERE Id_Empresa = 40");
    factura(100, "1000", "2026-12-01");
    exec("UPDATE Facturas SET Id_Vendedor = 50, PorcComisionVendedor = 5, "
         "ImporteComisionVendedor = 50 WHERE Id_Comprobante = 100");
    const qint32 id = guardarOperacion(TOCCobro, 40, "1000", "1000", [] {});
    ASSERT_NE(id, 0);
    EXPECT_EQ(filas("SELECT CONCAT_WS('|', Id_Empresa, CAST(Total AS DOUBLE), Estado) FROM "
                    "Facturas WHERE TipoComprobante = 113 ORDER BY Id_Empresa"),
        QStringLiteral("50|50|2;60|30|2"));
    MsjGuion guion;
    guion.alPreguntar([](const MsjPedido &) { return QMessageBox::Yes; });
    ASSERT_TRUE(AnularEliminarComprobante(id, false, false, Estados::Anulado))
        << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(
        filas("SELECT GROUP_CONCAT(DISTINCT Estado) FROM Facturas WHERE TipoComprobante = 113"),
        QStringLiteral("3"));
    EXPECT_EQ(ctaCte(50),
        QStringLiteral("%1|%2|113|-50|3")
            .arg(id)
            .arg(entero("SELECT Id_Comprobante FROM Facturas WHERE "
                        "TipoComprobante = 113 AND Id_Empresa = 50")));
    EXPECT_EQ(saldos("100"), QStringLiteral("100|1000|2|2026-12-15"));
}

// A transfer without the firm's bank is refused at the save and leaves nothing.
TEST_F(MediosCobroTest, UnaTransferenciaSinBancoNoSeGrabaYNadaQueda)
{
    factura(100, "1000", "2026-12-01");
    const QString antes = huella();
    auto l = std::make_unique<TAComprobantesImpagos>();
    auto m = modelo(TOCCobro, TOIMenu, *l, "1000", empresa(40));
    ASSERT_TRUE(EjecutarDtMod({ QStringLiteral("INSERT INTO CobroConfTrfBco (NroTrfBco, Importe) "
                                               "VALUES ('T1', 400)") },
        [](platform::Query &) {}));
    m->EfectivoLocal = imp("600");
    m->RecalcularTotales();
    EXPECT_EQ(m->TotTrfBco, imp("400"));
    MsjGuion guion;
    EXPECT_FALSE(GrabarCobroPago(*m));
    EXPECT_TRUE(guion.ultimo().texto.contains(
        QStringLiteral("Debe especificar un Banco para la transferencia.")))
        << guion.ultimo().texto.toStdString();
    EXPECT_EQ(huella(), antes);
}

} // namespace
} // namespace pruebas
