// Opens the current-account statement of a company with 100,000 movements (rows with the
// server's running balance, the balance panel and the grid's first screen) and compares it with
// a plain QSqlQuery read of the same ledger rows in the same run. Prints the ratio; the goal is
// at most 1.5. Needs the private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh statement_open [rows]

#include "accounts/pantalla/frmctacteempresa.h"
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
#include <algorithm>
#include <cstdio>

namespace {

using bench::median;
using bench::run;

constexpr qint64 kEntidad = 20111111112001;
constexpr double kObjetivo = 1.5;

int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bctacte"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarEntidad(db, kEntidad);
    run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                       "Nombre, Clase, Divisa, CuentaCC, Estado) VALUES "
                       "(40, %1, 1, 'C40', 'Cuarenta SA', 'C', 'P', 1, 20), "
                       "(41, %1, 1, 'C41', 'Otra SA', 'C', 'P', 1, 20)")
            .arg(kEntidad));
    run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows * 2 + 10));
    // The company's movements over three years (sales, receipts and a few without amount), and
    // as many of another company that the statement must skip.
    run(db,
        QStringLiteral(
            "INSERT INTO CCEmpre (Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "TipoComprobante, NroPtoVta, NroComprobante, Id_Empresa, CodigoEmpresa, Fecha, "
            "Concepto, NombreEmpresa, Divisa, Cotizacion, Importe, Estado, Usuario) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
            "SELECT %1, 1, 1, n, IF(n % 3 = 0, 4, 12), '3', n, IF(n % 2 = 0, 40, 41), 'C40', "
            "DATE_ADD('2024-01-01', INTERVAL n % 1000 DAY), CONCAT('Movimiento ', n), "
            "'Cuarenta SA', 'P', 1, IF(n % 97 = 0, 0, IF(n % 3 = 0, -1, 1) * (n % 1000 + 0.25)), "
            "20, 'bench' FROM s")
            .arg(kEntidad)
            .arg(rows * 2));
    bench::AbrirSesionBench(kEntidad, 0, true);

    TREmpresa e;
    CargarEmpresa(EmpOrdXId, 40, e);
    const QString plano = QStringLiteral("SELECT * FROM CCEmpre WHERE Id_Empresa = 40 AND "
                                         "Estado = 20 ORDER BY Fecha, Id_CCEmpre");
    std::vector<double> lectura, estado;
    long long checksum = 0;
    int filas = 0;
    for (int round = 0; round < 5; ++round) {
        lectura.push_back(bench::lecturaPlana(db, plano, checksum));
        QElapsedTimer t;
        t.start();
        {
            TFrmCtaCteEmpresa f;
            f.E = e;
            f.FDesde = FechaRangoSinFechasDesde();
            f.FHasta = FechaRangoSinFechasHasta();
            f.Titulo = TituloCtaCte(f.E, f.FDesde, f.FHasta);
            f.Refrescar();
            // What the grid paints on its first screen.
            QAbstractItemModel *m = f.cxGrdCtaCte->model();
            for (int r = 0; r < 40 && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    checksum += m->data(m->index(r, c)).toString().size();
            filas = f.MyQCCempre->recordCount();
        }
        estado.push_back(t.nsecsElapsed() / 1e6);
    }
    bench::BorrarBaseEmpresa(db, base);
    const double mp = median(lectura), me = median(estado);
    std::printf("statement of one company, %d movements with an amount:\n", filas);
    std::printf("plain QSqlQuery read of its ledger rows: %.1f ms (median of 5)\n", mp);
    std::printf(
        "statement open (query, running balance, panel, grid): %.1f ms (median of 5)\n", me);
    std::printf("ratio statement/plain: %.2f (goal at most %.1f)\n", me / mp, kObjetivo);
    std::printf("(checksum %lld)\n", checksum);
    return me / mp <= kObjetivo ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
