// Collections from several workstations at once, each a process of its own: eight saving
// collections of one point of sale that all settle part of one invoice (the receipt numbers
// drawn once each, none skipped; the invoice never below zero; each refused collection stores
// nothing), and a workstation killed in the middle of its save (nothing stored, the numerator
// unmoved, the invoice's row free again).

#include "accounts/grabacioncobro.h"
#include "accounts/serviciostesoreriacobro.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/parametrossql.h"
#include "session/usuarios.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/procesohijo.h"
#include "vouchers/tiposcomprobantes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

constexpr char kVarBase[] = "CORVANTA_COBROS_BASE";
constexpr char kVarLargada[] = "CORVANTA_COBROS_LARGADA";
constexpr char kVarMuere[] = "CORVANTA_COBROS_MUERE";
constexpr int kCobrosPorPuesto = 4;

// A workstation of the child process: the program's data module on the test's database.
void prepararPuesto(const QString &base)
{
    testsupport::connectDtMod(base);
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    FijarNombreUsuarioActual([] { return QStringLiteral("cajero"); });
}

// A collection of 100 applied to invoice 100: 40 in cash and a received cheque of 60.
bool cobrarCien()
{
    auto l = std::make_unique<TAComprobantesImpagos>();
    TRComprobanteImpago &e = (*l)[0];
    CargarComprobante(100, e.C);
    e.ImporteAImputar = imp("100");
    e.SaldoRestante = e.C.Saldo - e.ImporteAImputar;
    e.EstadoPos = Estados::Impago;
    TREmpresa emp;
    CargarEmpresa(EmpOrdXId, 40, emp);
    TConformacionCobro m(TOCCobro, TOIMenu, *l, imp("100"), emp);
    m.InicializarConformacion(CodificarFecha(2026, 12, 15));
    m.ArmarConceptoEIVA();
    TConformacionCobro::CrearTablasTrabajo();
    if (!EjecutarDtMod({ QStringLiteral("INSERT INTO CobroConfCheques (FechaDeposito, NroCheque, "
                                        "Importe) VALUES ('2026-12-30', '77', 60)") },
            [](platform::Query &) {}))
        return false;
    m.EfectivoLocal = imp("40");
    m.RecalcularTotales();
    return GrabarCobroPago(m);
}

TEST(CobroPuesto, CobraParteDeUnaFactura)
{
    const QString base = qEnvironmentVariable(kVarBase);
    if (base.isEmpty())
        return;
    prepararPuesto(base);
    std::printf("LISTO\n");
    std::fflush(stdout);
    while (!QFile::exists(qEnvironmentVariable(kVarLargada)))
        QThread::msleep(1);
    int ok = 0;
    int fallas = 0;
    for (int i = 0; i < kCobrosPorPuesto; ++i) {
        MsjGuion guion;
        if (cobrarCien()) {
            ++ok;
        } else if (guion.pedidos().empty()
            || !guion.ultimo().texto.contains(QStringLiteral("menor que lo aplicado"))) {
            ++fallas;
            std::printf("FALLA %s\n", qPrintable(guion.textos().join(u' ')));
        }
    }
    std::printf("COBROS %d\nFIN %d\n", ok, fallas);
    std::fflush(stdout);
}

TEST(CobroPuesto, MuereEnMedioDeLaGrabacion)
{
    const QString base = qEnvironmentVariable(kVarMuere);
    if (base.isEmpty())
        return;
    prepararPuesto(base);
    platform::ScopedHook<bool(const TRComprobante &, const QString &)> mitad(
        ServiciosTesoreriaCobro().GrabarCajaDetComprobante,
        [](const TRComprobante &, const QString &) {
            std::printf("MITAD\n");
            std::fflush(stdout);
            QThread::sleep(120);
            return true;
        });
    MsjGuion guion;
    cobrarCien();
}

class CobrosPuestosTest : public CobrosTest
{
};

TEST_F(CobrosPuestosTest, OchoPuestosCobranUnaFacturaSinDejarlaNegativa)
{
    factura(100, "2000", "2026-12-01");
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
    for (int p = 0; p < 8; ++p)
        puestos.push_back(std::make_unique<testsupport::ProcesoHijo>(
            QStringLiteral("CobroPuesto.CobraParteDeUnaFactura"),
            QMap<QString, QString> { { QString::fromLatin1(kVarBase), databaseName() },
                { QString::fromLatin1(kVarLargada), largada } }));
    for (auto &p : puestos)
        ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();
    {
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qint64 cobros = 0;
    for (auto &p : puestos) {
        ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        EXPECT_TRUE(p->salida().contains("FIN 0")) << p->salida().toStdString();
        const QByteArray s = p->salida();
        const qsizetype i = s.indexOf("COBROS ");
        ASSERT_GE(i, 0);
        cobros += s.mid(i + 7).split('\n').first().trimmed().toLongLong();
    }
    // 32 tries of 100 on 2000: exactly 20 stand, the invoice paid and never below zero.
    EXPECT_EQ(cobros, 20);
    EXPECT_EQ(saldos("100"), QStringLiteral("100|0|1|2026-12-15"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 42"), 20);
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT NroComprobante) FROM Facturas WHERE TipoComprobante "
                     "= 42"),
        20);
    EXPECT_EQ(entero("SELECT MAX(CAST(NroComprobante AS UNSIGNED)) - MIN(CAST(NroComprobante AS "
                     "UNSIGNED)) FROM Facturas WHERE TipoComprobante = 42"),
        19)
        << "no number skipped";
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos"), 20);
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT Id_Comprobante) FROM Caja"), 20);
    // Each stored collection drew one cheque number; the refused ones gave theirs back.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques"), 20);
    EXPECT_EQ(entero("SELECT COUNT(DISTINCT NroInterno) FROM Cheques"), 20);
    EXPECT_EQ(entero("SELECT MAX(CAST(NroInterno AS UNSIGNED)) - MIN(CAST(NroInterno AS "
                     "UNSIGNED)) FROM Cheques"),
        19)
        << "no cheque number skipped";
    EXPECT_EQ(entero("SELECT COUNT(*) FROM CCEmpre"), 20);
    EXPECT_EQ(entero("SELECT MIN(CAST(SaldoPos AS SIGNED)) FROM ComprobantesAfectadosSaldos"), 0);
}

TEST_F(CobrosPuestosTest, UnPuestoMuertoEnMedioNoDejaNada)
{
    factura(100, "300", "2026-12-01");
    const QString antes = huella();
    const qint64 nro = proximoNro(TipoCmp::Cobro);
    const qint64 nroCheque = proximoNro(96);
    testsupport::ProcesoHijo puesto(QStringLiteral("CobroPuesto.MuereEnMedioDeLaGrabacion"),
        { { QString::fromLatin1(kVarMuere), databaseName() } });
    ASSERT_TRUE(puesto.esperarMarca("MITAD", 120000)) << puesto.salida().toStdString();
    puesto.matar();
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(proximoNro(TipoCmp::Cobro), nro);
    EXPECT_EQ(proximoNro(96), nroCheque);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Cheques"), 0);
    // The invoice's row is free: a collection now settles it.
    MsjGuion guion;
    ASSERT_TRUE(cobrarCien()) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(saldos("100"), QStringLiteral("100|200|2|-"));
}

} // namespace
} // namespace pruebas
