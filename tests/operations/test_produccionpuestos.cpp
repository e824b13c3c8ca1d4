// Production orders from several workstations at once, each a process of its own: eight saving
// new orders of one point of sale (every number drawn once, none skipped), and two confirming
// the same article (the stock moves once).

#include "foundation/dtmodfiltro.h"
#include "session/usuarios.h"
#include "tests/operations/produccion_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/procesohijo.h"
#include "tests/support/sesionprueba.h"
#include "vouchers/tiposcomprobantes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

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

} // namespace
} // namespace pruebas
