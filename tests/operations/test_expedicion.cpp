// Expedition registration as the save, the electronic list and the annulment reach it: one
// expedition row and its first-state history row, or none; the annulment's state, and a failure
// there undoing the annulment; the states in their sequence; eight workstations at once.

#include "fiscal/serviciosfe.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/expedicion/expedicion.h"
#include "tests/operations/expedicion_prueba.h"
#include "tests/support/procesohijo.h"
#include "vouchers/anulacion.h"

#include <QTemporaryDir>

namespace pruebas {
namespace {

// Names of the environment variables that carry the database name and the path of the start file
// from the parent test to its child processes.
constexpr char kVarBase[] = "CORVANTA_EXPEDICION_BASE";
constexpr char kVarLargada[] = "CORVANTA_EXPEDICION_LARGADA";
// Vouchers each workstation registers. It must stay below 1000, because ids are built as
// workstation * 1000 + i + 1 and the last check divides them by 1000 to get the workstation back.
constexpr int kCada = 15;

TEST_F(ExpedicionTest, AStoredInvoiceEntersItsFirstStateAndOtherKindsDoNot)
{
    const qint32 id = facturaRegistrada();
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantes"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantesEstadosExp"), 1);
    EXPECT_EQ(fila(id), QStringLiteral("5|0||40|5|7|10|5|1"));

    // A carrier of the companion row, quote and all.
    TRComprobante c;
    // Loaded before the carrier is written below, so the name expected later has to come from the
    // database and not from this copy.
    ASSERT_TRUE(CargarComprobante(id, c));
    // Only the expedition row goes; its history row stays, which is why the later check compares
    // the history with a count taken beforehand instead of a fixed number.
    exec("DELETE FROM ExpedicionComprobantes");
    exec(QStringLiteral("UPDATE ComprobantesCalc SET Expreso = 'Expreso O''Higgins', "
                        "Id_Transporte = 0 WHERE Id_Comp = %1")
             .arg(id));
    // The UPDATE changes nothing when the voucher has no companion row, so one is inserted in that
    // case. The doubled quote is SQL escaping: a single one is stored.
    if (entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesCalc WHERE Id_Comp = %1").arg(id))
        == 0)
        exec(QStringLiteral("INSERT INTO ComprobantesCalc (Id_Comp, Expreso, Id_Transporte) "
                            "VALUES (%1, 'Expreso O''Higgins', 0)")
                 .arg(id));
    InsertarComprobanteExpedicion(c);
    EXPECT_EQ(valor("SELECT Expreso FROM ExpedicionComprobantes").toString(),
        QStringLiteral("Expreso O'Higgins"));

    // A quotation, an order or a receipt: nothing.
    const qint64 antes = entero("SELECT COUNT(*) FROM ExpedicionComprobantesEstadosExp");
    // The copies keep the invoice's id and data and differ only in type, so the type alone decides
    // that nothing is inserted.
    for (quint8 tipo : { TipoCmp::Presupuesto, TipoCmp::NotaPedido, TipoCmp::Recibo }) {
        TRComprobante otro = c;
        otro.TipoComprobante = tipo;
        InsertarComprobanteExpedicion(otro);
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantes"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantesEstadosExp"), antes);

    // The electronic list's authorisation registers through its hook.
    exec("DELETE FROM ExpedicionComprobantes");
    // The table was just emptied, so the single row counted next can only come from this call.
    ServiciosFE().InsertarComprobanteExpedicion(id);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantes"), 1);
}

TEST_F(ExpedicionTest, TheAnnulmentCarriesTheStateAndAFailureThereUndoesIt)
{
    const qint32 a = facturaRegistrada();
    const qint32 b = facturaRegistrada();
    const qint32 c = facturaRegistrada();
    MsjGuion guion;
    ASSERT_TRUE(AnularEliminarComprobante(a, false, false, Estados::Anulado));
    ASSERT_TRUE(AnularEliminarComprobante(b, false, false, Estados::Eliminado));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM ExpedicionComprobantes WHERE Id_Comprobante = %1")
                   .arg(a)),
        3);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM ExpedicionComprobantes WHERE Id_Comprobante = %1")
                   .arg(b)),
        22);
    // The step fails at the server: the whole annulment is undone and told.
    const QString estadoC
        = QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(c);
    const qint64 antes = entero(estadoC);
    // Renaming the column makes statements that name Estado in this table fail, while Facturas,
    // where the voucher's own state is read, stays intact.
    exec("ALTER TABLE ExpedicionComprobantes CHANGE Estado EstadoRoto TINYINT UNSIGNED");
    guion.limpiar();
    EXPECT_FALSE(AnularEliminarComprobante(c, false, false, Estados::Anulado));
    EXPECT_FALSE(guion.textos().isEmpty());
    EXPECT_EQ(entero(estadoC), antes);
    // Without this the equality above would prove nothing: a voucher already annulled beforehand
    // would also show an unchanged state.
    EXPECT_NE(antes, Estados::Anulado);
    // Never registered, or no tables at all: nothing to follow, the annulment goes on.
    exec("DROP TABLE ExpedicionComprobantes");
    guion.limpiar();
    // The same voucher that failed above is annulled now, which also shows that the undone attempt
    // left nothing in its way.
    EXPECT_TRUE(AnularEliminarComprobante(c, false, false, Estados::Anulado));
    EXPECT_EQ(entero(estadoC), Estados::Anulado);
    EXPECT_TRUE(guion.textos().isEmpty()) << guion.textos().join(u'|').toStdString();
    EXPECT_FALSE(AnularEliminarExpedicion(0, false, Estados::Anulado));
}

TEST_F(ExpedicionTest, StatesFollowTheActiveSequence)
{
    EXPECT_EQ(PrimerEstadoExpedicion(), 10);
    EXPECT_EQ(NombreEstadoExpedicion(0), QString());
    EXPECT_EQ(NombreEstadoExpedicion(10), QStringLiteral("Pendiente de preparación"));
    // Switched off before the invoice is registered, so the sequence under test goes from 10
    // straight to 30.
    exec("UPDATE ExpedicionEstados SET Activo = FALSE WHERE Id_EstadoExp = 20");
    const qint32 id = facturaRegistrada();
    const qint64 exp = entero(
        QStringLiteral("SELECT Id_ExpComp FROM ExpedicionComprobantes WHERE Id_Comprobante = %1")
            .arg(id));
    EXPECT_EQ(GetUltIdExpedicion(), exp);
    // The second argument is the state being left, not the one to enter: passing 10 records 30,
    // and passing 50 further down is refused because nothing follows it.
    ASSERT_TRUE(InsertarProxEstadoExpedicion(exp, 10));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT GetUltEstadoExpedicionCompPendiente(%1)").arg(exp)), 30);
    EXPECT_EQ(entero("SELECT GetAntEstadoExpedicion(30)"), 10);
    // Zero stands for no next state.
    EXPECT_EQ(entero("SELECT GetProxEstadoExpedicion(50)"), 0);
    // After the last there is nothing: refused.
    EXPECT_FALSE(InsertarProxEstadoExpedicion(exp, 50));
    // Goes from 30 to the last state, 50, in one call, without being told the current state.
    ASSERT_TRUE(InsertarUltimoEstadoExpedicion(exp));
    EXPECT_EQ(
        entero(QStringLiteral("SELECT GetUltEstadoExpedicionCompPendiente(%1)").arg(exp)), 50);
}

// Run only as a child of the test below: a workstation registering vouchers.
TEST(ExpedicionPuesto, RegistraComprobantes)
{
    // In an ordinary run the variable is unset and the test passes without touching a database;
    // only the parent test sets it.
    const QString base = qEnvironmentVariable(kVarBase);
    if (base.isEmpty())
        return;
    testsupport::connectDtMod(base);
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    const int puesto = qEnvironmentVariableIntValue("CORVANTA_EXPEDICION_PUESTO");
    // Printed once the connection and session are ready. The flush matters because the parent
    // waits for this mark, and buffered output could hold it back while the loop below waits for
    // the parent.
    std::printf("LISTO\n");
    std::fflush(stdout);
    // Holds every workstation until the start file exists, so that connection time does not spread
    // out the registrations.
    while (!QFile::exists(qEnvironmentVariable(kVarLargada)))
        QThread::msleep(1);
    int fallas = 0;
    for (int i = 0; i < kCada; ++i) {
        TRComprobante c;
        // Workstation 3 uses ids 3001 to 3015, so no two processes share a voucher.
        c.IdComprobante = puesto * 1000 + i + 1;
        c.TipoComprobante = TipoCmp::FacturaA;
        c.IdEmpresa = puesto;
        try {
            InsertarComprobanteExpedicion(c);
        } catch (const platform::DatabaseError &e) {
            // A database error is counted and the loop goes on, so the closing mark reports the
            // total of failed registrations.
            ++fallas;
            std::printf("FALLA %s\n", qPrintable(e.message()));
        }
    }
    std::printf("FIN %d\n", fallas);
    std::fflush(stdout);
}

TEST_F(ExpedicionTest, EightWorkstationsEachGetTheHistoryRowOfTheirOwnRow)
{
    // Declared before the child processes, so it is destroyed after them and the start file's
    // directory outlives their handles.
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<testsupport::ProcesoHijo>> puestos;
    for (int p = 1; p <= 8; ++p)
        puestos.push_back(std::make_unique<testsupport::ProcesoHijo>(
            QStringLiteral("ExpedicionPuesto.RegistraComprobantes"),
            QMap<QString, QString> { { QString::fromLatin1(kVarBase), databaseName() },
                { QStringLiteral("CORVANTA_EXPEDICION_PUESTO"), QString::number(p) },
                { QString::fromLatin1(kVarLargada), largada } }));
    // All eight must be ready before the file is created; otherwise the late ones would start
    // after the others and compete less.
    for (auto &p : puestos)
        ASSERT_TRUE(p->esperarMarca("LISTO", 120000)) << p->salida().toStdString();
    {
        // Opening for writing creates the file, and its mere existence is the signal; nothing is
        // written to it.
        QFile f(largada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (auto &p : puestos) {
        ASSERT_TRUE(p->esperarMarca("FIN", 240000)) << p->salida().toStdString();
        // The mark carries the failure count, so this requires zero: "FIN 10" does not contain
        // "FIN 0".
        EXPECT_TRUE(p->salida().contains("FIN 0")) << p->salida().toStdString();
    }
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantes"), 8 * kCada);
    // Each row has exactly one history row, and it is its own: the voucher's workstation is
    // the company the row was registered for.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantes E WHERE (SELECT COUNT(*) FROM "
                     "ExpedicionComprobantesEstadosExp H WHERE H.Id_ExpComp = E.Id_ExpComp) <> 1"),
        0);
    // With one history row per expedition row already shown, an equal total leaves no history row
    // pointing at a missing expedition.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantesEstadosExp"), 8 * kCada);
    // For example, voucher 3007 gives 3007 DIV 1000 = 3, which must equal the company stored by
    // workstation 3.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ExpedicionComprobantes WHERE Id_Comprobante DIV 1000 "
                     "<> Id_Empresa"),
        0);
}

} // namespace
} // namespace pruebas
