// The voucher picker over a list of 100,000 voucher ids, against a plain read of the same rows in
// the same run: the plain QSqlQuery read of Facturas for the ids, the plain read of the picker's
// own SELECT (names and legal numbers included), and the picker (form, list, grid's first screen).
// Then selecting every row and reading the selection sums. Prints ratios.
//
//     bash scripts/bench.sh voucher_picker [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "vouchers/comprobantesmuestra.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesmuestra.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::lecturaPlana;
using bench::median;

// Seeds a company database, times three reads of the same ids and a selection, drops the database
// and prints the medians. Returns 2 when no database could be opened and 0 after a full run.
int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bpick"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 20111111112001;
    bench::SembrarEntidad(db, kEntidad);
    // The recursive query below takes one iteration for each row it produces, so the limit has to
    // exceed the row count: 100,000 rows set it to 100,010. With a lower limit the seeding would
    // come up short.
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // Every value derives from n, so two runs with the same row count store the same vouchers. For
    // n = 7: type 13, seven days after the start date, company 8, total 8.75, balance 0 and state
    // 2.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
            "NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, "
            "Total, Saldo, Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
            "FROM s WHERE n < %2) SELECT %1, 1, 1, ELT(1 + MOD(n, 3), 12, 13, 21), '0002', "
            "n, DATE_ADD('2024-01-01', INTERVAL MOD(n, 900) DAY), 1 + MOD(n, 500), "
            "CONCAT('C', 1 + MOD(n, 500)), CONCAT('Cliente ', 1 + MOD(n, 500)), "
            "n * 1.25, MOD(n, 7) * 10.5, ELT(1 + MOD(n, 2), 1, 2) FROM s")
            .arg(kEntidad)
            .arg(rows));
    bench::AbrirSesionBench(kEntidad);

    QStringList lista;
    {
        QSqlQuery q(db);
        // Forward only, so the driver need not keep rows already passed while the ids are
        // collected.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT Id_Comprobante FROM Facturas ORDER BY Id_Comprobante"));
        while (q.next())
            lista << q.value(0).toString();
    }
    // This one text feeds the raw SELECT, the picker's own SELECT and the form, which keeps the
    // three measurements on the same vouchers.
    const QString ids = lista.join(u',');
    const QString crudo = QStringLiteral(
        "SELECT Id_Comprobante, TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, "
        "CodigoEmpresa, NombreEmpresa, Total, Saldo, Estado FROM Facturas WHERE Id_Comprobante IN "
        "(%1) "
        "ORDER BY Fecha, Id_Comprobante")
                              .arg(ids);
    const QString propio = SqlMuestraComprobantes(ids, false).join(u'\n');

    {
        // Wrapping the picker's SELECT in a count shows how many vouchers survive its conditions;
        // the denied points of sale filter is printed beside it to help explain a count below the
        // number seeded.
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM (") + propio + QStringLiteral(") AS X"));
        q.next();
        std::printf("rows of the picker's SELECT: %s (filter: %s)\n",
            qPrintable(q.value(0).toString()),
            qPrintable(FiltroPtosVtaDenegados(0x3B, QStringLiteral("F"))));
    }
    std::vector<double> plano, planoPropio, picker, seleccion;
    long long checksum = 0;
    // The three reads alternate within each round, so a slow spell of the machine touches all of
    // them rather than one, and the median of five sets aside a single outlier.
    for (int round = 0; round < 5; ++round) {
        plano.push_back(lecturaPlana(db, crudo, checksum));
        planoPropio.push_back(lecturaPlana(db, propio, checksum));
        QElapsedTimer t;
        t.start();
        {
            // The form is built inside the timed span and destroyed at the end of this block,
            // after both times are taken, so its destruction is not measured.
            TFrmComprobantesMuestra f;
            f.SeleccionMultiple(true);
            f.WIdsCompIn = ids;
            f.CargarLista();
            QAbstractItemModel *m = f.cxGrdComprobantes->model();
            // Asks the model for at most 40 rows in all columns, standing in for the first screen;
            // a shorter list stops at its last row.
            for (int r = 0; r < 40 && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    checksum += m->data(m->index(r, c)).toString().size();
            checksum += f.FilasMostradas();
            picker.push_back(t.nsecsElapsed() / 1e6);
            // Restarting leaves the opening time out of the selection's figure.
            t.restart();
            f.ChkSelTodos->setChecked(true);
            checksum += f.EdtTtlSaldoSelecc->text().size();
            seleccion.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    bench::BorrarBaseEmpresa(db, base);
    // The plain read is the divisor of every ratio: 300 ms for the picker against 200 ms plain
    // prints 1.50.
    const double mp = median(plano), mpp = median(planoPropio), mk = median(picker),
                 ms = median(seleccion);
    std::printf("voucher picker over %d ids (median of 5):\n", rows);
    std::printf("plain QSqlQuery read of Facturas for the ids: %.1f ms\n", mp);
    std::printf(
        "plain read of the picker's own SELECT (names, legal numbers): %.1f ms (ratio %.2f)\n", mpp,
        mpp / mp);
    std::printf("picker open (form, list, grid's first screen): %.1f ms\n", mk);
    std::printf("ratio picker/plain: %.2f\n", mk / mp);
    std::printf(
        "select all and read the selection sums: %.1f ms (ratio to plain %.2f)\n", ms, ms / mp);
    // Printing the checksum gives the values read a use, so the reading work cannot be dropped as
    // unneeded.
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
