// Numbered saves from several workstations at once, and a workstation killed in the middle of
// one: no number twice, none skipped, nothing half stored, no lock left behind.

#include "numeracion_prueba.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/procesohijo.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using pruebas::kPtoVta;
using pruebas::NumeracionTest;

namespace {

const char *const kVarBaseHijo = "CORVANTA_NUMERACION_HIJO_DB";

// The voucher every workstation stores: type 13 at point of sale 1, number drawn.
TRComprobante plantilla()
{
    TRComprobante c;
    c.IdEntidad = pruebas::kEntidad;
    c.IdSucursal = 1;
    c.IdPtoVta = kPtoVta;
    c.NroPtoVta = QStringLiteral("0002");
    c.TipoComprobante = 13;
    c.Estado = 20;
    return c;
}

} // namespace

TEST_F(NumeracionTest, EightWorkstationsTakeEveryNumberExactlyOnce)
{
    constexpr int kPuestos = 8;
    constexpr int kTotal = 1000;
    struct Resultado
    {
        std::vector<QString> numeros;
        std::string error;
    };
    std::vector<Resultado> resultados(kPuestos);
    const auto trabajar = [&](int puesto) {
        platform::Connection conexion(nullptr, QStringLiteral("puesto%1").arg(puesto));
        if (!testsupport::openOnTestServer(&conexion, databaseName())) {
            resultados[size_t(puesto)].error = conexion.lastErrorText().toStdString();
            return;
        }
        try {
            for (int i = puesto; i < kTotal; i += kPuestos) {
                TRComprobante c = plantilla();
                detail::TNumeroRechazado rechazo;
                if (detail::GuardarComprobanteNumerado(
                        &conexion, contexto(kPtoVta), c, {}, {}, rechazo)
                    != detail::TResultadoNumerado::Guardado) {
                    resultados[size_t(puesto)].error
                        = "numero rechazado " + c.NroComprobante.toStdString();
                    break;
                }
                resultados[size_t(puesto)].numeros.push_back(c.NroComprobante);
            }
        } catch (const platform::DatabaseError &e) {
            resultados[size_t(puesto)].error = e.message().toStdString();
        }
        conexion.close();
    };
    std::vector<std::thread> hilos;
    for (int p = 0; p < kPuestos; ++p)
        hilos.emplace_back(trabajar, p);
    for (auto &h : hilos)
        h.join();

    std::multiset<qint64> entregados;
    for (int p = 0; p < kPuestos; ++p) {
        EXPECT_EQ(resultados[size_t(p)].error, "") << p;
        for (const QString &n : resultados[size_t(p)].numeros)
            entregados.insert(n.toLongLong());
    }
    std::multiset<qint64> guardados;
    for (const QString &n :
        columna(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE TipoComprobante = 13")))
        guardados.insert(n.toLongLong());
    std::multiset<qint64> esperados;
    for (int n = 1; n <= kTotal; ++n)
        esperados.insert(n);
    EXPECT_TRUE(entregados == esperados);
    EXPECT_TRUE(guardados == esperados);
    EXPECT_EQ(proximo(kPtoVta, 13), kTotal + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX")).toInt(), kTotal);
}

// Run only as the child of KilledWorkstationLeavesNothing: stores a voucher up to its child rows
// and waits there, inside the numbered save, to be killed.
TEST(NumeracionHijo, WaitsInsideTheNumberedSave)
{
    const QString base = qEnvironmentVariable(kVarBaseHijo);
    if (base.isEmpty())
        return;
    InicializarTiposComprobantes(1, false, true);
    platform::Connection conexion(nullptr, QStringLiteral("puesto_matado"));
    ASSERT_TRUE(testsupport::openOnTestServer(&conexion, base));
    TRComprobante c = plantilla();
    detail::TContextoNumeracion ctx;
    ctx.idEntidad = pruebas::kEntidad;
    ctx.idSucursal = 1;
    detail::TNumeroRechazado rechazo;
    detail::GuardarComprobanteNumerado(
        &conexion, ctx, c,
        [](const TRComprobante &comp) {
            printf("DENTRO %d [%s]\n", comp.IdComprobante, qPrintable(comp.NroComprobante));
            fflush(stdout);
            QThread::sleep(60);
            return true;
        },
        {}, rechazo);
}

// While one workstation is writing its child rows, another saves a voucher of the same series
// at once: the first holds no number yet. Killed there, it leaves nothing, and no gap.
TEST_F(NumeracionTest, KilledWorkstationLeavesNothing)
{
    fijarProximo(kPtoVta, 13, 40);
    testsupport::ProcesoHijo hijo(QStringLiteral("NumeracionHijo.WaitsInsideTheNumberedSave"),
        { { QString::fromLatin1(kVarBaseHijo), databaseName() } });
    ASSERT_TRUE(hijo.iniciado());
    ASSERT_TRUE(hijo.esperarMarca("[]")) << hijo.salida().toStdString();
    EXPECT_FALSE(pruebas::otroPuedeBloquear(databaseName(), QStringLiteral("Facturas")));

    QElapsedTimer reloj;
    reloj.start();
    TRComprobante otro = nuevo(13, kPtoVta);
    ASSERT_TRUE(InsertarComprobanteNumerado(otro));
    EXPECT_EQ(otro.NroComprobante, QStringLiteral("40"));
    EXPECT_LT(reloj.elapsed(), 3000);

    hijo.matar();
    reloj.restart();
    bool libre = false;
    while (!libre && reloj.elapsed() < 5000)
        libre = pruebas::otroPuedeBloquear(databaseName(), QStringLiteral("Facturas"));
    EXPECT_TRUE(libre);
    EXPECT_LT(reloj.elapsed(), 3000);
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX")).toInt(), 1);
    EXPECT_EQ(proximo(kPtoVta, 13), 41);

    TRComprobante c = nuevo(13, kPtoVta);
    ASSERT_TRUE(InsertarComprobanteNumerado(c));
    EXPECT_EQ(c.NroComprobante, QStringLiteral("41"));
}

// The circle behind the long waits of the table-locked save: workstation A holds an article's
// row and then writes a voucher header; C has written a header and waits for A's article; the
// save under the table locks (a received voucher always takes them) waits for C's table, and A
// now waits behind it. No deadlock check sees this circle (one wait is for rows, the others for
// tables): everybody waited until C's time-out, which failed C's save. The save lets go of the
// table locks it could not get soon and tries again: A and C finish, and so does the save.
TEST_F(NumeracionTest, TheTableLockedSaveNeverWaitsInACircleWithRowLocks)
{
    exec("INSERT INTO Articulos (Id_Articulo, Codigo, Descripcion) VALUES (401, 'A401', 'x')");
    const QString base = databaseName();
    const QString cabecera = QStringLiteral(
        "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
        "NroComprobante, Estado) VALUES (5, 1, 2, 5, '%1', 20)");
    std::atomic<int> paso { 0 };
    std::string errorA, errorC;
    const auto puesto = [&](const QString &nombre, std::string &error,
                            const std::function<QStringList()> &pasos) {
        {
            QSqlDatabase db = testsupport::openServerConnection(nombre, base);
            QSqlQuery q(db);
            q.exec(
                QStringLiteral("SET SESSION innodb_lock_wait_timeout = 4, lock_wait_timeout = 4"));
            for (const QString &sql : pasos())
                if (error.empty() && !sql.isEmpty() && !q.exec(sql))
                    error = q.lastError().text().toStdString();
            if (!error.empty())
                q.exec(QStringLiteral("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase(nombre);
    };
    const auto esperar = [&](int n) {
        while (paso.load() < n)
            QThread::msleep(5);
    };
    std::thread a([&] {
        puesto(QStringLiteral("puesto_a"), errorA, [&] {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("puesto_a")));
            q.exec(QStringLiteral("START TRANSACTION"));
            q.exec(
                QStringLiteral("UPDATE Articulos SET Descripcion = 'a' WHERE Id_Articulo = 401"));
            paso = 1;
            // The save is waiting for the table locks by now.
            esperar(3);
            QThread::msleep(400);
            return QStringList { cabecera.arg(QStringLiteral("A")), QStringLiteral("COMMIT") };
        });
    });
    std::thread c([&] {
        esperar(1);
        puesto(QStringLiteral("puesto_c"), errorC, [&] {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("puesto_c")));
            q.exec(QStringLiteral("START TRANSACTION"));
            q.exec(cabecera.arg(QStringLiteral("C")));
            paso = 2;
            return QStringList { QStringLiteral("SELECT Id_Articulo FROM Articulos WHERE "
                                                "Id_Articulo = 401 FOR UPDATE"),
                QStringLiteral("COMMIT") };
        });
    });
    esperar(2);
    QThread::msleep(200); // C waits for A's article
    paso = 3;
    TRComprobante compra = nuevo(26, kPtoVta, QStringLiteral("123"));
    compra.NroPtoVta = QStringLiteral("7");
    bool guardado = false;
    std::string errorB;
    try {
        guardado = InsertarComprobanteNumerado(compra);
    } catch (const platform::DatabaseError &e) {
        errorB = e.message().toStdString();
    }
    a.join();
    c.join();
    EXPECT_EQ(errorA, "");
    EXPECT_EQ(errorC, "");
    EXPECT_EQ(errorB, "");
    EXPECT_TRUE(guardado);
    EXPECT_EQ(valor("SELECT GROUP_CONCAT(NroComprobante ORDER BY NroComprobante) FROM Facturas")
                  .toString(),
        QStringLiteral("123,A,C"));
}
