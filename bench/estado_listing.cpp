// The "&Estado" listing of the voucher browser over many vouchers (a company database with
// `rows` invoices and quotes, some deleted) against a plain read of the same SELECT in the same
// run: the browser built, its listing opened and the first voucher's header, lines, applications,
// payment detail and taxes read. Prints the ratio; needs the private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh estado_listing [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/pantalla/frmcomprobantesabm.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::lecturaPlana;

int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bestado"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    bench::SembrarEntidadIva(db, kEntidad, 1);
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // Invoices B, quotes and receipts; one in fifty deleted.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, NroPtoVta, "
            "NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, NombreEmpresa, Total, Saldo, "
            "Divisa, "
            "CotizacionDivisa, Concepto, Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT "
            "n + 1 FROM s WHERE n < %2) SELECT %1, 1, 1, ELT(1 + MOD(n, 3), 13, 22, 24), '0001', "
            "LPAD(n, 8, '0'), DATE_ADD('2024-01-01', INTERVAL MOD(n, 900) DAY), MOD(n, 500) + 1, "
            "CONCAT('C', MOD(n, 500)), CONCAT('Cliente ', MOD(n, 500)), n * 1.25, n * 0.5, 'P', 1, "
            "'', IF(MOD(n, 50) = 0, 22, 2) FROM s")
            .arg(kEntidad)
            .arg(rows));
    bench::AbrirSesionBench(kEntidad, 1, true);

    const SetOfTipoComprobante tipos { 13, 22 };
    std::vector<double> plano, navegador;
    long long checksum = 0;
    int filas = 0;
    QString sql;
    for (int ronda = 0; ronda < 5; ++ronda) {
        QElapsedTimer t;
        t.start();
        {
            TFrmComprobantesABM f;
            f.AbrirListado(tipos, {});
            filas = f.MyQListado->recordCount();
            checksum += f.IdActual() + f.EdtTotal->text().size();
            sql = f.MyQListado->expandedSql();
            navegador.push_back(t.nsecsElapsed() / 1e6);
        }
        plano.push_back(lecturaPlana(db, sql, checksum));
    }
    bench::BorrarBaseEmpresa(db, base);
    const double mp = bench::median(plano), mn = bench::median(navegador);
    std::printf("\"&Estado\" listing of invoices and quotes among %d vouchers (%d rows shown):\n",
        rows, filas);
    std::printf("plain QSqlQuery read of its SELECT: %.1f ms (median of 5)\n", mp);
    std::printf(
        "browser (form, listing, first voucher's header, lines, grids): %.1f ms (median of 5)\n",
        mn);
    std::printf("ratio browser/plain: %.2f\n", mn / mp);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
