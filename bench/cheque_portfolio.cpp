// The portfolio cheque picker over 100,000 cheques in portfolio, against a plain read of the
// same rows in the same run: the plain QSqlQuery read of the picker's SELECT, and the picker
// (form, list, the portfolio totals and the grid's first screen, painted). Prints the ratio; the
// picker should stay within 1.5 times the plain read.
//
//     bash scripts/bench.sh cheque_portfolio [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "treasury/chequesmuestra.h"
#include "treasury/pantalla/frmchequesmuestra.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bchq"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    bench::SembrarEntidad(db, kEntidad);
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // Payment dates over the last 60 days and the next 60; a few rejected and a few delivered.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Cheques (Id_Entidad, Id_Sucursal, Id_PtoVta, NroInterno, NroCheque, "
            "CodigoBanco, EnCartera, FechaRecibido, FechaDeposito, Id_RecibidoDe, RecibidoDe, "
            "Importe, Divisa, Cotizacion, NoALaOrden, Estado) WITH RECURSIVE s(n) AS (SELECT 1 "
            "UNION ALL SELECT n + 1 FROM s WHERE n < %2) SELECT %1, 1, 1, n, 10000000 + n, "
            "ELT(1 + MOD(n, 4), 'BNA', 'GALICIA', 'MACRO', 'BBVA'), MOD(n, 50) <> 0, "
            "DATE_SUB(CURDATE(), INTERVAL MOD(n, 90) DAY), "
            "DATE_ADD(CURDATE(), INTERVAL MOD(n, 121) - 60 DAY), 1 + MOD(n, 500), "
            "CONCAT('Cliente ', 1 + MOD(n, 500)), 100 + MOD(n, 997) * 1.37, 'P', 1, "
            "MOD(n, 9) = 0, IF(MOD(n, 97) = 0, 44, 20) FROM s")
            .arg(kEntidad)
            .arg(rows));
    RefrescarTablasSistema();
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");

    const QString sql = SqlChequesEnCartera({}).join(u'\n');
    std::vector<double> plano, picker;
    long long checksum = 0;
    TTotalesCartera totales;
    for (int round = 0; round < 5; ++round) {
        plano.push_back(bench::lecturaPlana(db, sql, checksum));
        QElapsedTimer t;
        t.start();
        {
            TFrmChequesMuestra f;
            f.Abrir(SqlChequesEnCartera({}), QStringLiteral("Cheques en Cartera"), true, false);
            f.resize(900, 520);
            f.Grilla->grab(); // the first screen painted, colours included
            QAbstractItemModel *m = f.Grilla->model();
            for (int r = 0; r < 40 && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    checksum += m->data(m->index(r, c)).toString().size();
            checksum += f.LblEnCartera->text().size() + f.LblADepositar->text().size();
            totales = f.Totales;
            picker.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    bench::BorrarBaseEmpresa(db, base);
    const double mp = bench::median(plano), mk = bench::median(picker);
    std::printf("portfolio cheque picker over %d cheques (median of 5):\n", rows);
    std::printf("in portfolio: %d (%s), to deposit today: %d (%s)\n", totales.EnCarteraCant,
        qPrintable(totales.EnCarteraImporteTotal.toString()), totales.ADepoHoyCant,
        qPrintable(totales.ADepoHoyImporteTotal.toString()));
    std::printf("plain QSqlQuery read of the picker's SELECT: %.1f ms\n", mp);
    std::printf("picker open (form, list, totals, first screen painted): %.1f ms\n", mk);
    const bool bien = bench::InformarLimite("ratio picker/plain", mk / mp, 1.5);
    std::printf("(checksum %lld)\n", checksum);
    return bien ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
