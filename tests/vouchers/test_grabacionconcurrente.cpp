// Eight workstations storing complete vouchers at once, as the invoicing screen saves them: no
// number twice or skipped, no line lost, every stock balance equal to its movements.

#include "grabacioncompleta.h"
#include "numeracion_prueba.h"

#include "platform/db/unitofwork.h"
#include "tests/support/dtmodconnection.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

class GrabacionConcurrenteTest : public pruebas::NumeracionTest
{
protected:
    void sembrar() override
    {
        NumeracionTest::sembrar();
        exec("INSERT INTO Articulos (Id_Articulo, Codigo, Descripcion) VALUES (301, 'A301', "
             "'a'), (302, 'A302', 'b'), (303, 'A303', 'c'), (304, 'A304', 'd'), (305, 'A305', "
             "'e')");
        // Point of sale 1 of the fixture is "0002"; the save writes "0001".
        exec("UPDATE PuntosDeVentas SET NroPtoVta = '0001' WHERE Id_PtoVta = 1");
    }

    // puestos workstations store total vouchers between them; with alReves one save in ten moves
    // its stock from the last line to the first (one in cadaReves when given); with bajoBloqueo
    // another one in ten is saved inside a unit of the caller's that holds the table locks of the
    // numbering and of the child rows, as a save does after losing several deadlocks; with
    // mixtos every other pair of saves goes to point of sale 2, whose invoices, debit and credit
    // notes share one series. esperaMaxima: seconds a statement may wait for a lock before it is
    // refused (a save held up that long fails the test).
    void cargar(int puestos, int total, bool alReves, bool bajoBloqueo = false,
        int esperaMaxima = 30, bool mixtos = false, int cadaReves = 10)
    {
        const QString bloqueo
            = detail::kBloqueoNumeracionAlta + QStringLiteral(", ") + grabacion::kTablasHijos;
        std::vector<std::string> errores(static_cast<size_t>(puestos));
        std::vector<int> sinId(static_cast<size_t>(puestos), 0);
        const auto trabajar = [&](int puesto) {
            platform::Connection conexion(nullptr, QStringLiteral("carga%1").arg(puesto));
            platform::ConnectionLimits limites = conexion.limits();
            limites.lockWaitTimeout = esperaMaxima;
            conexion.setLimits(limites);
            if (!testsupport::openOnTestServer(&conexion, databaseName())) {
                errores[size_t(puesto)] = conexion.lastErrorText().toStdString();
                return;
            }
            try {
                TARCompDetalle renglones;
                for (int i = puesto; i < total; i += puestos) {
                    bool guardado = false;
                    std::string motivo;
                    if (bajoBloqueo && i % 10 == 6) {
                        platform::UnitOfWork unidad(conexion.sqlDatabase(), bloqueo);
                        guardado = unidad.isActive() && grabacion::guardar(&conexion, i, renglones)
                            && unidad.commit();
                        motivo = unidad.errorText().toStdString();
                    } else {
                        const bool reves = alReves && i % cadaReves == 3 % cadaReves;
                        guardado = mixtos && (i / 2) % 2 == 1
                            ? grabacion::guardar(&conexion, i, renglones, reves,
                                grabacion::kPrimerArticulo, pruebas::kPtoVtaCompartido,
                                QStringLiteral("0003"), true)
                            : grabacion::guardar(&conexion, i, renglones, reves);
                    }
                    if (!guardado) {
                        errores[size_t(puesto)] = "no guardado " + std::to_string(i) + " " + motivo;
                        break;
                    }
                    for (int r = 0; r < grabacion::kRenglones; ++r)
                        if (renglones[size_t(r)].IdVenta == 0)
                            ++sinId[size_t(puesto)];
                }
            } catch (const platform::DatabaseError &e) {
                errores[size_t(puesto)] = e.message().toStdString();
            }
            conexion.close();
        };
        std::vector<std::thread> hilos;
        for (int p = 0; p < puestos; ++p)
            hilos.emplace_back(trabajar, p);
        for (auto &h : hilos)
            h.join();
        for (int p = 0; p < puestos; ++p) {
            EXPECT_EQ(errores[size_t(p)], "") << p;
            EXPECT_EQ(sinId[size_t(p)], 0) << p;
        }
    }

    // Numbers 1..total each once (at each point of sale with mixtos: half the vouchers went to
    // the second), every voucher complete with its lines carrying its number, and every stock
    // balance equal to its movements.
    void verificar(int kTotal, bool mixtos = false)
    {
        const int enSegundo = mixtos ? kTotal / 2 : 0;
        for (const auto &[ptoVta, n] : { std::pair { pruebas::kPtoVta, kTotal - enSegundo },
                 std::pair { pruebas::kPtoVtaCompartido, enSegundo } }) {
            SCOPED_TRACE(ptoVta);
            if (n == 0)
                continue;
            EXPECT_EQ(
                valor(QStringLiteral("SELECT CONCAT(COUNT(*), '|', COUNT(DISTINCT NroComprobante + "
                                     "0), '|', MIN(NroComprobante + 0), '|', MAX(NroComprobante + "
                                     "0)) FROM Facturas WHERE Id_PtoVta = %1")
                          .arg(ptoVta))
                    .toString(),
                QStringLiteral("%1|%1|1|%1").arg(n));
            EXPECT_EQ(proximo(ptoVta, grabacion::kTipo), n + 1);
        }
        if (mixtos) { // the shared series moves together
            for (int tipo : { 16, 19 })
                EXPECT_EQ(proximo(pruebas::kPtoVtaCompartido, tipo), enSegundo + 1);
        }
        // Every voucher has its 5 lines numbered 1..5 and its 2 VAT rows.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM (SELECT Id_Comprobante FROM Ventas GROUP BY "
                        "Id_Comprobante HAVING COUNT(*) = 5 AND COUNT(DISTINCT NroDeRenglon) = 5 "
                        "AND MIN(NroDeRenglon) = 1 AND MAX(NroDeRenglon) = 5) AS X")
                      .toInt(),
            kTotal);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM Ventas V LEFT JOIN Facturas F ON F.Id_Comprobante = "
                        "V.Id_Comprobante WHERE F.Id_Comprobante IS NULL OR NOT (V.NroComprobante "
                        "<=> F.NroComprobante)")
                      .toInt(),
            0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ComprobantesTasasIVA").toInt(), 2 * kTotal);
        // Each article: one active journal row whose balance is the sum of its movements and of
        // the lines that moved it, and the balance table agrees.
        for (int a = 301; a <= 305; ++a) {
            SCOPED_TRACE(a);
            const QString art = QString::number(a);
            EXPECT_EQ(
                valor("SELECT COUNT(*) FROM Stock WHERE Activo AND Id_Articulo = " + art).toInt(),
                1);
            EXPECT_EQ(
                valor("SELECT COUNT(*) FROM Stock WHERE Id_Articulo = " + art).toInt(), kTotal);
            const QString movimientos
                = valor("SELECT SUM(StkComp) FROM Stock WHERE Id_Articulo = " + art).toString();
            EXPECT_EQ(
                valor("SELECT Stock FROM Stock WHERE Activo AND Id_Articulo = " + art).toString(),
                movimientos);
            EXPECT_EQ(
                valor("SELECT -SUM(Cantidad) FROM Ventas WHERE Id_Articulo = " + art).toString(),
                movimientos);
            EXPECT_EQ(
                valor("SELECT SUM(Stock) FROM StockInx WHERE Id_Articulo = " + art).toString(),
                movimientos);
        }
    }

    qint64 abrazosDelServidor()
    {
        return valor("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE "
                     "VARIABLE_NAME = 'INNODB_DEADLOCKS'")
            .toLongLong();
    }
};

} // namespace

TEST_F(GrabacionConcurrenteTest, EightWorkstationsStoreCompleteVouchersWithNothingLost)
{
    cargar(8, 8 * 1000, false);
    verificar(8 * 1000);
}

// Saves that take the articles in opposite orders deadlock now and then: the server undoes one
// of them, which is saved again whole; nothing is lost, no number skipped.
TEST_F(GrabacionConcurrenteTest, SavesUndoneByADeadlockAreSavedAgainWhole)
{
    const qint64 antes = abrazosDelServidor();
    cargar(4, 4 * 250, true);
    verificar(4 * 250);
    EXPECT_GT(abrazosDelServidor(), antes);
}

// Saves under table locks (the way out after several deadlocks) among row-locked saves, some of
// them in reverse article order: the table locks wait for the row-locked units and these for
// them, but no save is held up for seconds and nothing is lost.
TEST_F(GrabacionConcurrenteTest, TableLockedSavesAmongRowLockedOnesAreNeverHeldUp)
{
    cargar(8, 8 * 150, true, true, 5);
    verificar(8 * 150);
}

// Eight workstations at two points of sale, every other save taking its articles in reverse
// order: deadlocks push saves to the table locks again and again, and none of them may hold the
// others up for seconds (a lock wait of 5 s fails the save); nothing is lost, no number skipped.
TEST_F(GrabacionConcurrenteTest, ReverseOrderAtMixedPointsOfSaleNeverHoldsASaveUp)
{
    cargar(8, 8 * 150, true, false, 5, true, 2);
    verificar(8 * 150, true);
}
