// The balance listings over 1,000,000 ledger rows of 2,000 companies: the general balances and
// the debit balances (work table, currencies and the listing's rows as the report reads them),
// each against a plain QSqlQuery read of the raw aggregate of the same rows grouped by company,
// in the same run; and the account of a company with 100,000 movements opened from the grouped
// tree against a plain read of those rows. Prints the ratios; the goals are at most 2 and 1.5.
// Needs the private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh balance_reports [rows]

#include "accounts/ctacte/saldosctacte.h"
#include "accounts/pantalla/frmctacteempresatodas.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/datagrid.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::median;
using bench::medir;
using bench::run;

// Needs 64 bits: the value does not fit in an int.
constexpr qint64 kEntidad = 20111111112001;
constexpr int kEmpresas = 2000;
// Highest accepted ratio of each balance listing to the plain aggregate; going over it changes the
// exit code.
constexpr double kObjetivoSaldos = 2.0;
constexpr double kObjetivoCuenta = 1.5;

// Seeds the ledger, times five rounds of plain reads and program paths, and judges the medians.
// Returns 2 when the database could not be opened, 1 when a ratio is over its goal, 0 otherwise.
int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1000, 1000000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bsaldos"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarEntidad(db, kEntidad);
    // Must exceed the longest number sequence generated below, which has one iteration per ledger
    // row.
    run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // Every tenth company is of class 'P', the others 'C'. The space in "n % 10" matters: written
    // together, %10 would be a place marker for arg().
    run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                       "Nombre, Clase, Divisa, CuentaCC, Telefono, Estado) "
                       "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < "
                       "%2) SELECT n, %1, 1, CONCAT('C', n), CONCAT('Empresa ', n), IF(n % 10 = "
                       "0, 'P', 'C'), 'P', 1, '4444-0000', 20 FROM s")
            .arg(kEntidad)
            .arg(kEmpresas));
    // Company 1 carries a tenth of the rows (the tree's account); the rest spread over the others,
    // a few annulled, a few in dollars.
    run(db,
        QStringLiteral(
            "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, CodigoEmpresa, Fecha, "
            "Concepto, NombreEmpresa, Divisa, Cotizacion, Importe, Estado, Usuario) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
            "SELECT %1, 1, 1, n, IF(n % 3 = 0, 4, 12), '3', n, IF(n % 10 = 0, 1, n % %3 + 1), "
            "'C', DATE_ADD('2024-01-01', INTERVAL n % 1000 DAY), CONCAT('Movimiento ', n), "
            "'Empresa', IF(n % 101 = 0, 'D', 'P'), 1, IF(n % 3 = 0, -1, 1) * (n % 1000 + 0.25), "
            "IF(n % 89 = 0, 3, 20), 'bench' FROM s")
            .arg(kEntidad)
            .arg(rows)
            .arg(kEmpresas));
    // Refreshes the table statistics after the bulk inserts, so the timed queries are planned with
    // the real sizes.
    run(db, QStringLiteral("ANALYZE TABLE CCEmpre, Empresas"));
    bench::AbrirSesionBench(kEntidad, 0, true);

    // The reference: the same rows summed per company by the server, read plainly.
    const QString agregado = QStringLiteral("SELECT Id_Empresa, SUM(Importe) FROM CCEmpre WHERE "
                                            "Id_Entidad = %1 AND Estado NOT IN (3, 22) AND Fecha "
                                            "<= '2030-12-31' GROUP BY Id_Empresa")
                                 .arg(kEntidad);
    // Seeded states are only 20 and 3, so Estado = 20 leaves out just the annulled rows: of
    // company 1's 100,000 movements, those whose number is a multiple of 890.
    const QString cuentaPlana = QStringLiteral("SELECT * FROM CCEmpre WHERE Id_Empresa = 1 AND "
                                               "Estado = 20 ORDER BY Fecha, Id_CCEmpre");
    // Same closing date as the plain aggregate. The seeded dates span 1,000 days from the start of
    // 2024, so it cuts off no row.
    const TDateTime hasta = CodificarFecha(2030, 12, 31);
    std::vector<double> plano, generales, deudores, lecturaCuenta, cuenta;
    long long checksum = 0;
    int filasGenerales = 0, filasDeudores = 0, filasCuenta = 0;
    // The tree is filled and the node of company 1 found once, outside the timed rounds; only
    // opening the account is measured.
    TFrmCtaCteEmpresaTodas arbol;
    arbol.Agrupar();
    QTreeWidgetItem *nodo = nullptr;
    for (int i = 0; i < arbol.TreeEmpresas->topLevelItem(0)->childCount() && !nodo; ++i)
        if (IdEmpresaNodo(arbol.TreeEmpresas->topLevelItem(0)->child(i)) == 1)
            nodo = arbol.TreeEmpresas->topLevelItem(0)->child(i);
    for (int round = 0; round < 5; ++round) {
        // By default this returns 1,801 rows, not 2,000: company 1 takes the multiples of 10, so
        // companies 11, 21, 31 and so on get no movements.
        plano.push_back(bench::lecturaPlana(db, agregado, checksum));
        // The work table is rebuilt inside the timed call, before the report reads it, so its cost
        // counts. Only Leer() runs: page layout is not part of this time.
        generales.push_back(medir([&] {
            ArmarTmpCCSaldoGeneral(hasta, ClasesEmpresa(QStringLiteral("*")), true);
            TReporteGrilla r(DescripcionSaldosGenerales(QStringLiteral("Saldos")));
            r.Leer();
            filasGenerales = int(r.Tabla(0).Filas.size());
        }));
        // The same parameters go to the work table and to the description, so both keep to one
        // date and set of classes.
        deudores.push_back(medir([&] {
            TParamSaldosCtaCte p;
            p.Hasta = hasta;
            p.Clases = ClasesEmpresa(QStringLiteral("*"));
            ArmarTmpCCSaldo(p);
            TReporteGrilla r(
                DescripcionSaldosDebeHaber(p, QStringLiteral("P"), QStringLiteral("Saldos")));
            r.Leer();
            filasDeudores = int(r.Tabla(0).Filas.size());
        }));
        lecturaCuenta.push_back(bench::lecturaPlana(db, cuentaPlana, checksum));
        // Besides opening the account, fetches the text of up to 40 rows in every column, so the
        // time includes the model delivering a first stretch of cells. Adding their lengths to the
        // checksum uses the values.
        cuenta.push_back(medir([&] {
            arbol.MostrarEmpresa(nodo);
            QAbstractItemModel *m = arbol.Cuenta->cxGrdCtaCte->model();
            for (int r = 0; r < 40 && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    checksum += m->data(m->index(r, c)).toString().size();
            filasCuenta = arbol.Cuenta->MyQCCempre->recordCount();
        }));
    }
    // `arbol` is still alive here, but nothing may query through it any more; the row counts
    // printed below were copied out during the rounds.
    run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    const double mp = median(plano), mg = median(generales), md = median(deudores);
    const double mlc = median(lecturaCuenta), mc = median(cuenta);
    std::printf("%d ledger rows of %d companies:\n", rows, kEmpresas);
    std::printf("plain read of the aggregate per company: %.1f ms (median of 5)\n", mp);
    std::printf("general balances (%d rows): %.1f ms, ratio %.2f (goal at most %.1f)\n",
        filasGenerales, mg, mg / mp, kObjetivoSaldos);
    std::printf("debit balances in pesos (%d rows): %.1f ms, ratio %.2f (goal at most %.1f)\n",
        filasDeudores, md, md / mp, kObjetivoSaldos);
    std::printf("plain read of one company's %d movements: %.1f ms\n", filasCuenta, mlc);
    std::printf("its account from the tree: %.1f ms, ratio %.2f (goal at most %.1f)\n", mc,
        mc / mlc, kObjetivoCuenta);
    std::printf("(checksum %lld)\n", checksum);
    // All three goals must hold, and a ratio equal to its goal passes. With a plain read of 200
    // ms, 390 ms (1.95) is within the goal of 2.0, while 410 ms (2.05) makes the exit code 1.
    return mg / mp <= kObjetivoSaldos && md / mp <= kObjetivoSaldos && mc / mlc <= kObjetivoCuenta
        ? 0
        : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // No worker modes are passed, so Medicion always runs and its result becomes the exit code.
    return bench::Principal(argc, argv, Medicion);
}
