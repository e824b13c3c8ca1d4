// Balance rows of current accounts: one per company and entity, moved by each movement in the
// movement's own transaction (insert, rewrite, annulment, delete, change of company or entity),
// also with several workstations posting at once, and equal to the recompute from the movements.

#include "accounts/ctacte.h"
#include "accounts/saldosempresas.h"
#include "foundation/transaccion.h"
#include "tests/accounts/ctacte_prueba.h"

#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pruebas {
namespace {

class SaldosEmpresasTest : public CtaCteTest
{
protected:
    // Posts one movement as the writers do; its id.
    qint64 movimiento(qint64 empresa, const char *importe, qint64 entidad = kEntidad)
    {
        exec(QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Divisa, Importe, "
                            "Estado) VALUES (%1, %2, '2026-12-14', 'P', %3, 20)")
                 .arg(entidad)
                 .arg(empresa)
                 .arg(QString::fromLatin1(importe)));
        return valor(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
    }
    // The balance of every row of the company, by entity ("5:10.000000000;6:..."); a row that
    // never had a movement holds NULL, which is 0.
    QString filas(qint64 empresa)
    {
        return columna(QStringLiteral("SELECT CONCAT(Id_Entidad, ':', IFNULL(Saldo, 0.0)) "
                                      "FROM CCEmpreInxSaldos WHERE Id_Emp = %1 ORDER BY "
                                      "Id_Entidad")
                           .arg(empresa))
            .join(QLatin1Char(';'));
    }
    // The rows the recompute gives, leaving the table as it was.
    QString recalculadas(qint64 empresa)
    {
        const QString antes = filas(empresa);
        exec(QStringLiteral("START TRANSACTION"));
        exec(QStringLiteral("CALL RecalcularSaldosCCEmpre(%1)").arg(empresa));
        const QString r = filas(empresa);
        exec(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(filas(empresa), antes);
        return r;
    }
};

TEST_F(SaldosEmpresasTest, CadaMovimientoMueveElSaldoDeSuCuentaEnSuPropiaSentencia)
{
    const qint64 a = movimiento(40, "100.10");
    const qint64 b = movimiento(40, "-30.05");
    const qint64 c = movimiento(40, "7");
    struct Paso
    {
        const char *que;
        QString sql;
        const char *saldo40;
        const char *saldo43;
    };
    const Paso pasos[] = {
        { "altas", {}, "77.050000000", nullptr },
        { "reescrito",
            QStringLiteral("UPDATE CCEmpre SET Importe = 50.10 WHERE Id_CCEmpre = %1").arg(a),
            "27.050000000", nullptr },
        { "un cambio que no mueve importes",
            QStringLiteral("UPDATE CCEmpre SET Concepto = 'x' WHERE Id_CCEmpre = %1").arg(a),
            "27.050000000", nullptr },
        { "anulado", QStringLiteral("UPDATE CCEmpre SET Estado = 3 WHERE Id_CCEmpre = %1").arg(c),
            "20.050000000", nullptr },
        { "anulado y cambiado: sigue sin sumar",
            QStringLiteral("UPDATE CCEmpre SET Importe = 9 WHERE Id_CCEmpre = %1").arg(c),
            "20.050000000", nullptr },
        { "activo otra vez",
            QStringLiteral("UPDATE CCEmpre SET Estado = 20 WHERE Id_CCEmpre = %1").arg(c),
            "29.050000000", nullptr },
        { "eliminado",
            QStringLiteral("UPDATE CCEmpre SET Estado = 22 WHERE Id_CCEmpre = %1").arg(c),
            "20.050000000", nullptr },
        { "borrado físico", QStringLiteral("DELETE FROM CCEmpre WHERE Id_CCEmpre = %1").arg(b),
            "50.100000000", nullptr },
        { "borrado de uno eliminado",
            QStringLiteral("DELETE FROM CCEmpre WHERE Id_CCEmpre = %1").arg(c), "50.100000000",
            nullptr },
        { "a otra empresa",
            QStringLiteral("UPDATE CCEmpre SET Id_Empresa = 43, Importe = 60 WHERE Id_CCEmpre = %1")
                .arg(a),
            "0.000000000", "60.000000000" },
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.que);
        if (!p.sql.isEmpty())
            exec(p.sql);
        EXPECT_EQ(
            valor("SELECT CONCAT(Saldo) FROM CCEmpreInxSaldos WHERE Id_Emp = 40 AND Id_Entidad = 5")
                .toString(),
            QString::fromLatin1(p.saldo40));
        if (p.saldo43) {
            EXPECT_EQ(valor("SELECT CONCAT(Saldo) FROM CCEmpreInxSaldos WHERE Id_Emp = 43 AND "
                            "Id_Entidad = 5")
                          .toString(),
                QString::fromLatin1(p.saldo43));
        }
        EXPECT_EQ(filas(40), recalculadas(40));
        EXPECT_EQ(filas(43), recalculadas(43));
    }
    EXPECT_EQ(GetSaldoEmpresa(43), imp("60"));

    // To another entity: the company gets a row there (none came with the company), the first
    // entity's goes down; the balance read is the current entity's alone.
    exec(QStringLiteral("UPDATE CCEmpre SET Id_Entidad = 6 WHERE Id_CCEmpre = %1").arg(a));
    EXPECT_EQ(valor("SELECT CONCAT(COUNT(*), '|', MAX(Saldo)) FROM CCEmpreInxSaldos WHERE "
                    "Id_Emp = 43 AND Id_Entidad = 6")
                  .toString(),
        QStringLiteral("1|60.000000000"));
    EXPECT_EQ(GetSaldoEmpresa(43), TImporte());
    EXPECT_EQ(filas(43), recalculadas(43));
    movimiento(43, "5");
    EXPECT_EQ(GetSaldoEmpresa(43), imp("5"));
}

TEST_F(SaldosEmpresasTest, UnaEmpresaSinFilaDeSaldoLaRecibeConTodaSuCuenta)
{
    // A balance row lost (or a company made before the entity): the next movement makes it
    // with the whole account, and a stale one is put right by the recompute.
    movimiento(40, "10");
    movimiento(40, "15.5");
    exec("DELETE FROM CCEmpreInxSaldos WHERE Id_Emp = 40");
    movimiento(40, "1");
    EXPECT_EQ(filas(40), QStringLiteral("5:26.500000000"));
    exec("UPDATE CCEmpreInxSaldos SET Saldo = 999 WHERE Id_Emp = 40");
    RecalcularSaldosEmpresa(40);
    EXPECT_EQ(GetSaldoEmpresa(40), imp("26.5"));
    // A second row for the same company and entity is refused.
    QSqlQuery q(db());
    EXPECT_FALSE(
        q.exec("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Saldo) VALUES (40, 5, 1)"));
}

TEST_F(SaldosEmpresasTest, UnaUnidadDeshechaNoDejaRastroEnElSaldo)
{
    TRComprobante comp;
    comp.IdComprobante = 9;
    comp.IdEntidad = kEntidad;
    comp.IdSucursal = 1;
    comp.TipoComprobante = 12;
    comp.Fecha = CodificarFecha(2026, 12, 14);
    comp.Divisa = 'P';
    comp.CotizacionDivisa = TImporte(1);
    comp.Total = imp("250");
    exec("DELETE FROM CCEmpreInxSaldos WHERE Id_Emp = 43");
    ASSERT_TRUE(InsertarCtaCte([&] {
        TRComprobante c = comp;
        c.IdEmpresa = 40;
        return c;
    }()));
    const QString antes40 = filas(40);
    {
        TTransaccion t;
        ASSERT_TRUE(t.abierta());
        for (qint32 empresa : { 40, 43 }) {
            TRComprobante c = comp;
            c.IdEmpresa = empresa;
            ASSERT_TRUE(InsertarCtaCte(c));
        }
        EXPECT_EQ(GetSaldoEmpresa(40), imp("500"));
        EXPECT_EQ(GetSaldoEmpresa(43), imp("250"));
        // no commit: the unit rolls back
    }
    EXPECT_EQ(filas(40), antes40);
    EXPECT_EQ(filas(43), QString());
    EXPECT_EQ(GetSaldoEmpresa(40), imp("250"));
}

// Eight workstations post at once, each movement in its own transaction, to one company that
// has its row and to companies that have none yet: every post stands, one row per company and
// entity, equal to the recompute. First movements of one account at once do not keep choosing
// each other as deadlock victims.
TEST_F(SaldosEmpresasTest, OchoPuestosALaVezDejanUnaFilaPorCuentaIgualAlRecalculo)
{
    constexpr int kPuestos = 8;
    constexpr int kPorPuesto = 60;
    constexpr int kNuevas = 6; // companies 60 to 65, without balance rows
    const QString base = databaseName();
    std::atomic<int> listos { 0 };
    std::vector<std::string> errores(kPuestos);
    std::vector<int> abrazos(kPuestos); // deadlocks lost, each run again
    const auto trabajar = [&](int puesto) {
        const QString nombre = QStringLiteral("saldos_puesto%1").arg(puesto);
        {
            QSqlDatabase con = testsupport::openServerConnection(nombre, base);
            if (!con.isOpen())
                errores[size_t(puesto)] = con.lastError().text().toStdString();
            QSqlQuery q(con);
            q.exec(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"));
            ++listos;
            while (listos.load() < kPuestos)
                std::this_thread::yield();
            for (int i = 0; i < kPorPuesto && errores[size_t(puesto)].empty(); ++i) {
                const int empresa = i % 2 == 0 ? 40 : 60 + (i / 2) % kNuevas;
                // cents that add up exactly: puesto + 1 + i / 100
                const QString importe
                    = QStringLiteral("%1.%2").arg(puesto + 1).arg(i % 100, 2, 10, QLatin1Char('0'));
                const QString sql
                    = QStringLiteral("INSERT INTO CCEmpre (Id_Entidad, Id_Empresa, Fecha, Divisa, "
                                     "Importe, Estado) VALUES (5, %1, '2026-12-14', 'P', %2, 20)")
                          .arg(empresa)
                          .arg(i % 7 == 3 ? QStringLiteral("-") + importe : importe);
                // A workstation that loses a deadlock runs its post again (none should).
                for (int intento = 0;; ++intento) {
                    if (q.exec(QStringLiteral("START TRANSACTION")) && q.exec(sql)
                        && q.exec(QStringLiteral("COMMIT")))
                        break;
                    // Read before the ROLLBACK, which clears it: a post given up on must show.
                    const QSqlError error = q.lastError();
                    q.exec(QStringLiteral("ROLLBACK"));
                    // 1205: a lock wait longer than the server's limit on a busy machine.
                    const QString codigo = error.nativeErrorCode();
                    if ((codigo != QLatin1String("1213") && codigo != QLatin1String("1205"))
                        || intento >= 20) {
                        errores[size_t(puesto)] = error.text().toStdString();
                        break;
                    }
                    if (codigo == QLatin1String("1213"))
                        ++abrazos[size_t(puesto)];
                }
            }
        }
        QSqlDatabase::removeDatabase(nombre);
    };
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase) "
         "VALUES (60, 5, 1, 'C60', 'a', 'C'), (61, 5, 1, 'C61', 'b', 'C'), "
         "(62, 5, 1, 'C62', 'c', 'C'), (63, 5, 1, 'C63', 'd', 'C'), (64, 5, 1, 'C64', 'e', 'C'), "
         "(65, 5, 1, 'C65', 'f', 'C')");
    exec("DELETE FROM CCEmpreInxSaldos WHERE Id_Emp >= 60");
    std::vector<std::thread> hilos;
    for (int p = 0; p < kPuestos; ++p)
        hilos.emplace_back(trabajar, p);
    for (auto &h : hilos)
        h.join();
    for (int p = 0; p < kPuestos; ++p) {
        EXPECT_EQ(errores[size_t(p)], "") << p;
        EXPECT_EQ(abrazos[size_t(p)], 0) << p;
    }

    EXPECT_EQ(valor("SELECT COUNT(*) FROM CCEmpre").toInt(), kPuestos * kPorPuesto);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM (SELECT 1 FROM CCEmpreInxSaldos GROUP BY Id_Emp, "
                    "Id_Entidad HAVING COUNT(*) > 1) AS D")
                  .toInt(),
        0);
    for (int empresa : { 40, 60, 61, 62, 63, 64, 65 }) {
        SCOPED_TRACE(empresa);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CCEmpreInxSaldos WHERE Id_Emp = %1 "
                                       "AND Id_Entidad = 5")
                            .arg(empresa))
                      .toInt(),
            1);
        EXPECT_EQ(valor(QStringLiteral("SELECT Saldo = SumaSaldoTotalCCEmpre(5, %1) FROM "
                                       "CCEmpreInxSaldos WHERE Id_Emp = %1 AND Id_Entidad = 5")
                            .arg(empresa))
                      .toInt(),
            1);
        EXPECT_EQ(filas(empresa), recalculadas(empresa));
    }
}

} // namespace
} // namespace pruebas
