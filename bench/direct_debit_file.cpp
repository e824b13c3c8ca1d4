// The direct-debit file of a batch of 100,000 instalments (its records, summary and both files
// written, under its progress window), against a plain read of the same rows in the same run.
// Prints the ratio; the file should stay within 2 times the plain read.
//
//     bash scripts/bench.sh direct_debit_file [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "tests/support/msjguion.h"
#include "treasury/cobroelectronico/enviolote.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Returns 2 when there is no database or a file was not written, 1 when InformarLimite returns
// false for the ratio, and 0 otherwise.
int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bdeb"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    // Receives the files through PathPdfsOUT. The directory is deleted with this object, so it has
    // to outlive the last round.
    QTemporaryDir dir;
    bench::SembrarEntidad(db, kEntidad);
    // The seed makes 500 customers whatever the number of rows.
    bench::run(db,
        QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(std::max(rows, 500) + 10));
    // 500 customers with a valid CBU, one instalment each row, due on one of 28 days.
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, "
                       "CuentaBancaria, CuentaCC, Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION "
                       "ALL SELECT n + 1 FROM s WHERE n < 500) SELECT n, %1, CONCAT('C', n), "
                       "CONCAT('Cliente ', n), 'C', '2850590940090418135201', 1, 20 FROM s")
            .arg(kEntidad));
    // Everything derives from n. Row 30 belongs to customer 31, falls due on 2025-03-03 and has
    // Total 141.10 (100 + 30 * 1.37) and TotalVto 151.10. Customers run from 1 to 500, matching
    // the ids inserted above, and with fewer than 500 rows some have no instalment.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Vence, Vence2, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, Concepto, Total, TotalVto, Saldo, Estado) WITH "
            "RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) SELECT n, "
            "%1, 1, 1, 39, '0001', n, '2025-03-01', DATE_ADD('2025-03-01', INTERVAL MOD(n, 28) "
            "DAY), '2025-03-31', 1 + MOD(n, 500), CONCAT('C', 1 + MOD(n, 500)), CONCAT('Cliente "
            "', 1 + MOD(n, 500)), CONCAT('Cuota ', n), 100 + MOD(n, 997) * 1.37, 110 + MOD(n, "
            "997) * 1.37, 100 + MOD(n, 997) * 1.37, 2 FROM s")
            .arg(kEntidad)
            .arg(rows));
    // The path is the last argument replaced, so a percent sign in it is not taken for a marker.
    bench::run(db,
        QStringLiteral("INSERT INTO MediosCobrosElectronicos (Id_McElectronico, Id_Entidad, "
                       "Id_McElectEntidad, Descripcion, IdAsignado, Metodo, ProxNroLote, "
                       "PathPdfsOUT, Estado) VALUES (1, %1, 6, 'Credicoop', '123', 1, 2, '%2', "
                       "20)")
            .arg(kEntidad)
            .arg(dir.path()));
    // Its Id_McElectronico and Id_McElectEntidad repeat those of the row above. The batch is
    // number 1 and that row's ProxNroLote is already 2.
    bench::run(db,
        QStringLiteral("INSERT INTO MediosCobrosElectronicosLotes (Id_McElectronicoLote, "
                       "Id_Entidad, Id_McElectEntidad, Id_McElectronico, NroLote, Descripcion, "
                       "Estado) VALUES (1, %1, 6, 1, 1, 'Credicoop MARZO 2025', 20)")
            .arg(kEntidad));
    // Puts every invoice into batch 1, so it must follow their INSERT; the batch then has as many
    // instalments as rows were asked for.
    bench::run(db,
        QStringLiteral("INSERT INTO MediosCobrosElectLotesComprobantes (Id_McElectronico, "
                       "Id_McElectronicoLote, Id_Comprobante) SELECT 1, 1, Id_Comprobante FROM "
                       "Facturas"));
    // The session is set up after the seed because the entity it selects was written there.
    RefrescarTablasSistema();
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");

    // GetCtaBancoEmpresa is evaluated for each row, so the plain read also pays for looking up the
    // bank account.
    const QString sql = QStringLiteral(
        "SELECT F.Id_Comprobante, F.Id_Empresa, F.Fecha, F.Vence, F.Vence2, F.CodigoEmpresa, "
        "F.NombreEmpresa, F.NroCUIT, F.NroComprobante, F.Concepto, "
        "GetCtaBancoEmpresa(F.Id_Empresa), F.Total, F.TotalVto FROM "
        "MediosCobrosElectLotesComprobantes L JOIN Facturas F ON (F.Id_Comprobante = "
        "L.Id_Comprobante) WHERE L.Id_McElectronicoLote = 1 ORDER BY F.Id_Comprobante");
    std::vector<double> plano, archivo;
    // Printed at the end, so that the results of the timed work are used.
    long long checksum = 0;
    bool ok = true;
    // Each round times both ways one after the other, so a slow spell of the server tends to touch
    // both, and the medians drop a single odd round.
    for (int round = 0; round < 5; ++round) {
        plano.push_back(bench::lecturaPlana(db, sql, checksum));
        QElapsedTimer t;
        t.start();
        {
            // The answer has to be in place before EnviarDebitoDirecto runs. The inner block also
            // puts the destruction of these objects inside the measured time.
            MsjGuion guion;
            guion.responderNo(); // the files stay: no FTP
            TRLoteCobro lote;
            TRMedioCobroElect m;
            // The batch and its collection method are loaded before sending, within the measured
            // time. After one failure the && skips the calls in later rounds, whose times are then
            // never printed.
            ok = ok && CargarLoteCobro(1, lote) && CargarMedioCobroElect(1, m)
                && EnviarDebitoDirecto(lote, m, ComprobantesDeLote(1));
        }
        archivo.push_back(t.nsecsElapsed() / 1e6);
        // Taken after the clock was read, so it costs the measurement nothing. QFile gives size 0
        // for a file that does not exist.
        checksum += QFile(dir.filePath(QStringLiteral("MAIN123.txt"))).size();
    }
    // Runs before ok is tested, so a failed round does not skip it.
    bench::BorrarBaseEmpresa(db, base);
    if (!ok) {
        std::fprintf(stderr, "the file was not written\n");
        return 2;
    }
    const double mp = bench::median(plano), ma = bench::median(archivo);
    std::printf("direct-debit file of a batch of %d instalments (median of 5):\n", rows);
    std::printf("plain QSqlQuery read of the batch's rows: %.1f ms\n", mp);
    std::printf("file and summary written, with the progress window: %.1f ms\n", ma);
    // With 300 ms for the plain read and 540 ms for the file the ratio is 1.80, within the limit
    // of 2.
    const bool bien = bench::InformarLimite("ratio file/plain", ma / mp, 2.0);
    std::printf("(checksum %lld)\n", checksum);
    return bien ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
