// Production orders from several workstations at once, each a process of its own: eight saving
// new orders of one point of sale (every number drawn once, none skipped), two confirming the
// same article (the stock moves once), and two confirming articles of which one is the other's
// input (a lost deadlock runs again).

#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"
#include "session/usuarios.h"
#include "tests/operations/produccion_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/procesohijo.h"
#include "tests/support/sesionprueba.h"
#include "vouchers/tiposcomprobantes.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace pruebas {
namespace {

constexpr char kVarBase[] = "CORVANTA_PRODUCCION_BASE";
constexpr char kVarLargada[] = "CORVANTA_PRODUCCION_LARGADA";
constexpr char kVarConfirma[] = "CORVANTA_PRODUCCION_CONFIRMA";
constexpr int kOrdenesPorPuesto = 5;

// A workstation of the child process on the test's database, waiting for the start.
bool prepararPuesto(const char *variable)
{
    const QString base = qEnvironmentVariable(variable);
    if (base.isEmpty())
        return false;
    testsupport::connectDtMod(base);
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    UsuarioActual.IdUsuario = 7;
    UsuarioActual.Usuario = QStringLiteral("cajero");
    std::printf("LISTO\n");
    std::fflush(stdout);
    while (!QFile::exists(qEnvironmentVariable(kVarLargada)))
        QThread::msleep(1);
    return true;
}

// The value after "clave " in a child's output.
qint64 valorSalida(const QByteArray &salida, const QByteArray &clave)
{
    const qsizetype i = salida.indexOf(clave + ' ');
    return i < 0 ? -1 : salida.mid(i + clave.size() + 1).split('\n').first().trimmed().toLongLong();
}

TEST(ProduccionPuesto, GuardaOrdenes)
{
    if (!prepararPuesto(kVarBase))
        return;
    int guardadas = 0;
    for (int i = 0; i < kOrdenesPorPuesto; ++i) {
        MsjGuion guion;
        AbrirEspacioProduccion(0);
        qint64 id = 0;
        qint32 comp = 0;
        QString descripcion;
        if (AgregarArticuloProduccion(kMesa, TImporte(1), 7)
            && GuardarProduccionNueva(id, comp, descripcion))
            ++guardadas;
        else
            std::printf("FALLA %s\n", qPrintable(guion.textos().join(u' ')));
    }
    std::printf("GUARDADAS %d\nFIN\n", guardadas);
    std::fflush(stdout);
}

TEST(ProduccionPuesto, ConfirmaLaMesa)
{
    if (!prepararPuesto(kVarConfirma))
        return;
    MsjGuion guion;
    const TResultadoConfirmacion r = ConfirmarArticuloProduccion(
        qEnvironmentVariable("CORVANTA_PRODUCCION_ORDEN").toLongLong(), kMesa);
    std::printf("RESULTADO %d\nFIN\n", int(r));
    std::fflush(stdout);
}

// Confirms the article on each order of the list, one unit each as the program does.
TEST(ProduccionPuesto, ConfirmaVarias)
{
    if (!prepararPuesto(kVarConfirma))
        return;
    const qint64 articulo = qEnvironmentVariable("CORVANTA_PRODUCCION_ARTICULO").toLongLong();
    int confirmadas = 0;
    for (const QString &orden :
        qEnvironmentVariable("CORVANTA_PRODUCCION_ORDENES").split(u',', Qt::SkipEmptyParts)) {
        MsjGuion guion;
        if (ConfirmarArticuloProduccion(orden.toLongLong(), articulo)
            == TResultadoConfirmacion::Confirmado)
            ++confirmadas;
        else
            std::printf("FALLA %s\n", qPrintable(guion.textos().join(u' ')));
    }
    std::printf("CONFIRMADAS %d\nFIN\n", confirmadas);
    std::fflush(stdout);
}

class ProduccionPuestosTest : public ProduccionTest
{
protected:
    // Starts the workstations running the child test, waits until all are ready and starts
    // them together; their outputs once finished.
    QList<QByteArray> correr(int puestos, const char *prueba, const char *variable,
        const QMap<QString, QString> &extra = {})
    {
        QTemporaryDir dir;
        const QString largada = dir.filePath(QStringLiteral("largada"));
        std::vector<std::unique_ptr<testsupport::ProcesoHijo>> hijos;
        QMap<QString, QString> entorno = extra;
        entorno.insert(QString::fromLatin1(variable), databaseName());
        entorno.insert(QString::fromLatin1(kVarLargada), largada);
        for (int p = 0; p < puestos; ++p)
            hijos.push_back(
                std::make_unique<testsupport::ProcesoHijo>(QString::fromLatin1(prueba), entorno));
        QList<QByteArray> salidas;
        for (auto &h : hijos)
            if (!h->esperarMarca("LISTO", 120000)) {
                ADD_FAILURE() << h->salida().toStdString();
                return salidas;
            }
        QFile f(largada);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        for (auto &h : hijos) {
            EXPECT_TRUE(h->esperarMarca("FIN", 240000)) << h->salida().toStdString();
            salidas << h->salida();
        }
        return salidas;
    }
};

TEST_F(ProduccionPuestosTest, EightWorkstationsSavingOrdersGetEveryNumberOnce)
{
    const qint64 antes = proximoNro(TipoCmp::Produccion);
    const QList<QByteArray> salidas = correr(8, "ProduccionPuesto.GuardaOrdenes", kVarBase);
    ASSERT_EQ(salidas.size(), 8);
    qint64 guardadas = 0;
    for (const QByteArray &s : salidas) {
        EXPECT_FALSE(s.contains("FALLA")) << s.toStdString();
        guardadas += valorSalida(s, "GUARDADAS");
    }
    EXPECT_EQ(guardadas, 8 * kOrdenesPorPuesto);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 43"), guardadas);
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT NroComprobante) FROM Facturas WHERE "
                     "TipoComprobante = 43"),
        guardadas);
    EXPECT_EQ(entero("SELECT MAX(CAST(NroComprobante AS UNSIGNED)) - MIN(CAST(NroComprobante AS "
                     "UNSIGNED)) FROM Facturas WHERE TipoComprobante = 43"),
        guardadas - 1)
        << "no number skipped";
    EXPECT_EQ(proximoNro(TipoCmp::Produccion), antes + guardadas);
    // Each order with its own voucher, line, article and inputs.
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT Id_Comprobante) FROM Produccion"), guardadas);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Ventas WHERE TipoComprobante = 43"), guardadas);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ProduccionArticulos"), guardadas);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ProduccionArticulosInsumos"), 3 * guardadas);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Produccion WHERE Descripcion NOT LIKE '0003-%para "
                     "Stock'"),
        0);
}

TEST_F(ProduccionPuestosTest, TwoWorkstationsConfirmingOneArticleMoveStockOnce)
{
    SesionPrueba sesion(true);
    const qint64 id = ordenParaStock({ { kMesa, "2" } });
    const QList<QByteArray> salidas = correr(2, "ProduccionPuesto.ConfirmaLaMesa", kVarConfirma,
        { { QStringLiteral("CORVANTA_PRODUCCION_ORDEN"), QString::number(id) } });
    ASSERT_EQ(salidas.size(), 2);
    QList<qint64> resultados { valorSalida(salidas[0], "RESULTADO"),
        valorSalida(salidas[1], "RESULTADO") };
    std::sort(resultados.begin(), resultados.end());
    EXPECT_EQ(resultados,
        (QList<qint64> { qint64(TResultadoConfirmacion::Confirmado),
            qint64(TResultadoConfirmacion::NoPendiente) }));
    EXPECT_EQ(movimientos(kMesa), 1);
    EXPECT_EQ(movimientos(kTapa), 1);
    EXPECT_EQ(movimientos(kPata), 1);
    EXPECT_EQ(stock(kMesa), QStringLiteral("2"));
    EXPECT_EQ(stock(kPata), QStringLiteral("-8"));
    EXPECT_EQ(articulos(id), QStringLiteral("200|1|2|11"));
}

// A confirmation moves its product before its inputs, so one that makes an input of another's
// product takes their two balance rows in the other order: the leg (made from the top) first and
// then the top, while the table takes the top and then the leg. The first round is set up to
// deadlock (the table's confirmation waits for the top first, then the leg's, and the top is let
// go); the loser runs again. Every article ends produced and every balance exact.
TEST_F(ProduccionPuestosTest, ConfirmationsTakingTwoRowsInOppositeOrdersAllEndConfirmed)
{
    SesionPrueba sesion(true);
    exec("INSERT INTO Articulos_Insumos (Id_Entidad, Id_Articulo, Id_ArtInsumo, Cantidad, Estado) "
         "VALUES (5, 202, 201, 1, 20)");
    constexpr int kRondas = 12;
    QStringList mesas, patas;
    for (int i = 0; i < kRondas; ++i) {
        mesas << QString::number(ordenParaStock({ { kMesa, "1" } }));
        patas << QString::number(ordenParaStock({ { kPata, "1" } }));
    }
    entrada(kTapa, 0, "100");
    const auto abrazos = [&] {
        return entero("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE "
                      "VARIABLE_NAME = 'INNODB_DEADLOCKS'");
    };
    const qint64 abrazosAntes = abrazos();

    QTemporaryDir dir;
    const auto puesto = [&](qint64 articulo, const QStringList &ordenes, const char *largada) {
        return std::make_unique<testsupport::ProcesoHijo>(
            QStringLiteral("ProduccionPuesto.ConfirmaVarias"),
            QMap<QString, QString> { { QString::fromLatin1(kVarConfirma), databaseName() },
                { QString::fromLatin1(kVarLargada), dir.filePath(QLatin1String(largada)) },
                { QStringLiteral("CORVANTA_PRODUCCION_ARTICULO"), QString::number(articulo) },
                { QStringLiteral("CORVANTA_PRODUCCION_ORDENES"), ordenes.join(u',') } });
    };
    const auto largar = [&](const char *largada) {
        QFile f(dir.filePath(QLatin1String(largada)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Workstations of this test's database waiting for a row (the locking read by the unique key
    // may wait while the optimizer reads that row, and the update of a balance row in "Updating",
    // before InnoDB lists its transaction; an update not waiting is there for a moment only).
    const auto esperan = [&](int n) {
        const QString esperas = QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.PROCESSLIST AS P LEFT JOIN "
            "information_schema.INNODB_TRX AS T ON T.trx_mysql_thread_id = P.ID WHERE P.DB = '%1' "
            "AND P.ID <> CONNECTION_ID() AND (T.trx_state = 'LOCK WAIT' OR P.STATE = "
            "'Statistics' OR (P.STATE = 'Updating' AND P.INFO LIKE 'UPDATE StockInx%' AND "
            "P.TIME_MS > 100))")
                                    .arg(databaseName());
        for (int i = 0; i < 1000; ++i) {
            if (entero(esperas) >= n)
                return true;
            QThread::msleep(10);
        }
        return false;
    };
    auto mesa = puesto(kMesa, mesas, "mesa");
    auto pata = puesto(kPata, patas, "pata");
    ASSERT_TRUE(mesa->esperarMarca("LISTO", 120000)) << mesa->salida().toStdString();
    ASSERT_TRUE(pata->esperarMarca("LISTO", 120000)) << pata->salida().toStdString();
    // The top's balance row, taken once both are ready (the server ends a transaction left idle
    // for long).
    platform::Connection retiene(nullptr, QStringLiteral("prod_retiene_tapa"));
    ASSERT_TRUE(testsupport::openOnTestServer(&retiene, databaseName()));
    QSqlQuery x(retiene.sqlDatabase());
    ASSERT_TRUE(x.exec("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    ASSERT_TRUE(x.exec("START TRANSACTION"));
    ASSERT_TRUE(x.exec(QStringLiteral("SELECT Stock FROM StockInx WHERE Id_Articulo = %1 AND "
                                      "Id_Entidad = 5 AND Id_Deposito = 0 AND Id_Despacho = 0 AND "
                                      "Id_Lote = 0 AND Id_Serie = 0 AND Viva = 1 FOR UPDATE")
                           .arg(kTapa)));
    largar("mesa");
    EXPECT_TRUE(esperan(1));
    largar("pata");
    EXPECT_TRUE(esperan(2));
    ASSERT_TRUE(x.exec("COMMIT"));
    retiene.close();
    for (auto *p : { mesa.get(), pata.get() }) {
        ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        EXPECT_FALSE(p->salida().contains("FALLA")) << p->salida().toStdString();
        EXPECT_EQ(valorSalida(p->salida(), "CONFIRMADAS"), kRondas);
    }
    EXPECT_GT(abrazos(), abrazosAntes);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ProduccionArticulos WHERE Estado <> 11"), 0);
    EXPECT_EQ(movimientos(kMesa), kRondas);
    EXPECT_EQ(movimientos(kPata), 2 * kRondas);
    EXPECT_EQ(movimientos(kTapa), 1 + 2 * kRondas);
    EXPECT_EQ(stock(kMesa), QString::number(kRondas));
    EXPECT_EQ(stock(kPata), QString::number(kRondas - 4 * kRondas));
    EXPECT_EQ(stock(kTapa), QString::number(100 - 2 * kRondas));
    // Each key's journal is one exact chain.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM (SELECT StkAnt, StkComp, Stock, IFNULL(LAG(Stock, 1) "
                     "OVER (PARTITION BY Id_Articulo, Id_Deposito ORDER BY Id_Stock), 0) AS "
                     "Previo FROM Stock) AS D WHERE StkAnt <> Previo OR Stock <> StkAnt + "
                     "StkComp"),
        0);
}

} // namespace
} // namespace pruebas
