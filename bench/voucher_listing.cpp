// The voucher listing and the unpaid vouchers report over a year of `rows` vouchers. In the same
// run: the listing's SELECT read plainly against the listing read into typed values and laid
// out to its last page; the unpaid report's voucher rows read plainly against the report grouped
// by company (masters, vouchers, company totals) read and laid out. Prints both ratios; needs the
// private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh voucher_listing [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/kzfechas.h"
#include "platform/db/connection.h"
#include "printing/reportegrilla.h"
#include "reports/comprobantesrpt.h"
#include "reports/impagosrpt.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/support/msjguion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::lecturaPlana;
using bench::ms;

// Seeds companies and a year of vouchers, then measures two reports, the listing and the unpaid
// vouchers, three times each. Both work the same way: a grid description is made once, the SQL of
// one of its levels is read plainly as the base figure, and the whole description then goes to
// ArmarReporte under the timer. The medians of both figures give the printed ratio. An empty base
// name ends the run with 2; otherwise the database is dropped before printing.
int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 10, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("blistado"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    bench::SembrarEntidadIva(db, kEntidad, 2);
    // The voucher insert counts up to `rows` one iteration at a time, so the session limit has to
    // be above that number.
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // 500 customers and 10 sellers.
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase, "
                       "Direccion, Localidad, Telefono) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                       "SELECT n + 1 FROM s WHERE n < 510) SELECT n, %1, IF(n > 500, "
                       "CONCAT('V', n), CONCAT('C', n)), CONCAT('Empresa ', n), IF(n > 500, 'V', "
                       "'C'), CONCAT('Calle ', n), 'Rosario', '4400000' FROM s")
            .arg(kEntidad));
    // Invoices A and B and credit notes; half unpaid, one in fifty annulled, one in a hundred
    // deleted; a year of dates.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Vence, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, Id_Vendedor, CodigoVendedor, NroCUIT, SubTotal, IVA, "
            "Total, Saldo, NetoGravado, Divisa, CotizacionDivisa, Estado, CodigoProvincia) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
            "SELECT n, %1, 1, 1, ELT(1 + MOD(n, 3), 12, 13, 19), '0001', LPAD(n, 8, '0'), "
            "DATE_ADD('2025-01-01', INTERVAL MOD(n, 365) DAY), "
            "DATE_ADD('2025-01-31', INTERVAL MOD(n, 365) DAY), MOD(n, 500) + 1, "
            "CONCAT('C', MOD(n, 500) + 1), CONCAT('Empresa ', MOD(n, 500) + 1), 501 + MOD(n, 10), "
            "CONCAT('V', 501 + MOD(n, 10)), '30712345678', n * 1.001, n * 0.21021, n * 1.21121, "
            "IF(MOD(n, 2) = 0, n * 0.5, 0), n * 1.001, 'P', 1, IF(MOD(n, 100) = 0, 22, "
            "IF(MOD(n, 50) = 0, 3, IF(MOD(n, 2) = 0, 2, 1))), 1 + MOD(n, 24) FROM s")
            .arg(kEntidad)
            .arg(rows));
    bench::AbrirSesionBench(kEntidad, 2);

    MsjGuion guion;
    guion.noLanzarAlTerminar();
    TParametrosComprobantesRpt listado;
    listado.Desde = QDateAFecha(QDate(2025, 1, 1));
    listado.Hasta = QDateAFecha(QDate(2025, 12, 31));
    // The three types that the seeding deals out by MOD(n, 3), so the type filter drops none of
    // the vouchers.
    listado.Tipos = SetOfByte { 12, 13, 19 };
    // Leaves out state 22, the multiples of 100: of 100000 vouchers, 99000 have one of these
    // states. Voucher 150 is in as annulled (3), 151 as 1 and 152 as 2.
    listado.Estados = SetOfByte { 1, 2, 3 };
    // Made outside the rounds, so preparing the description is not timed, and both measurements
    // start from the same one.
    const TDescripcionGrilla dListado = DescripcionComprobantesRpt(listado);
    // Only even vouchers were given a balance, and their company is MOD(n, 500) + 1, so the unpaid
    // ones belong to companies with odd ids: voucher 152 owes 76 and goes to company 153.
    TParametrosImpagos impagos;
    impagos.STCIn = TiposVentas;
    impagos.SoCEmp = ClasesEmpresa(QStringLiteral("*"));
    const TDescripcionGrilla dImpagos = DescripcionImpagos(impagos);

    std::vector<double> plano, armado, planoImp, armadoImp;
    long long checksum = 0;
    int paginas = 0, paginasImp = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        QElapsedTimer t;
        // lecturaPlana returns its own time; t starts afterwards and covers the report alone.
        plano.push_back(lecturaPlana(db, dListado.Niveles[0].Sql.Expandido(), checksum));
        t.start();
        // Assigned, not added up, so the page count printed is that of the last round and needs no
        // division.
        paginas = bench::ArmarReporte(dListado, checksum);
        armado.push_back(ms(t));

        // Level 1 holds the voucher rows. The company level is not in this base figure, so the
        // ratio also carries the cost of reading the masters and grouping.
        planoImp.push_back(lecturaPlana(db, dImpagos.Niveles[1].Sql.Expandido(), checksum));
        t.restart();
        paginasImp = bench::ArmarReporte(dImpagos, checksum);
        armadoImp.push_back(ms(t));
    }
    // All the measuring is done by now; what follows works on the collected times alone.
    bench::BorrarBaseEmpresa(db, base);
    // The middle of three rounds, so a single slow one does not move the result: 410, 395 and 620
    // ms give 410.
    const double mp = bench::median(plano), ma = bench::median(armado);
    const double mpi = bench::median(planoImp), mai = bench::median(armadoImp);
    std::printf("Voucher listing over %d vouchers of one year (%d pages):\n", rows, paginas);
    std::printf("plain SELECT of the listed rows: %.1f ms (median of 3)\n", mp);
    std::printf("listing read and laid out: %.1f ms (median of 3)\n", ma);
    std::printf("ratio listing/plain: %.2f\n", ma / mp);
    std::printf("Unpaid vouchers by company (%d pages):\n", paginasImp);
    std::printf("plain SELECT of the unpaid voucher rows: %.1f ms (median of 3)\n", mpi);
    std::printf("report read, grouped and laid out: %.1f ms (median of 3)\n", mai);
    std::printf("ratio unpaid/plain: %.2f\n", mai / mpi);
    // One sum passed through the plain reads and the reports of all the rounds.
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
