// Vouchers saved per second by 8 workstations through the invoicing final save
// (GrabarComprobanteFacturador: each workstation a process of its own, with its main data module,
// a voucher being edited without a window and one draft of 3 to 5 lines at two VAT rates that move
// stock, saved again and again) against the rows those saves stored, replayed by 8 other processes
// with plain client statements (literal text, nothing prepared on the server): one transaction per
// voucher that takes the numerator row first (SELECT ... FOR UPDATE), inserts every row the save
// stored for the voucher (header, index copy, lines, VAT, companion tables, stock journal, current
// account, log), one statement per table, advances the numerator and commits. Three layouts: all
// workstations on one point of sale; each on a point of sale of its own; each on a point of sale
// of its own selling its own articles to its own customer (nothing shared). Prints both rates,
// their ratio, numbers skipped or repeated, the CPU per voucher of each side (its processes' and
// the private server's, which the layouts with nothing shared are bound by) and the statements
// one save sends (the session's status counters) by the number of lines of its draft. Needs the
// private server's CORVANTA_DB_* (scripts/bench.sh invoice_save). For a study of one save's
// cost: BENCH_DISTRIBUCION=n runs only layout n, BENCH_PUESTOS=n only the first n workstations,
// BENCH_VOLCAR=1 prints one save's statements, BENCH_RENDIMIENTO=1 the server's time by
// statement (with the performance schema on), BENCH_PERF_FIFO a profiler's control fifo.
//
//     build/bench/bench_invoice_save [vouchers per workstation]

#include "bench/arranque.h"
#include "bench/basefacturacion.h"
#include "bench/reproduccion.h"
#include "tests/invoicing/grabacion_prueba.h"

#include <cstdio>
#include <vector>

namespace {

// A workstation: --puesto base cada ptovta empresa code:quantity,... largada
int puesto(const QStringList &args)
{
    pruebas::TBorradorPuesto borrador = bench::BorradorDePuesto(args, 4);
    borrador.contarSentencias = true;
    pruebas::PuestoDeGrabacion(
        args[2], args[3].toInt(), args[7], true, bench::CobroDelPrograma, borrador);
    return 0;
}

int Medicion(const QStringList &args)
{
    const int cada = bench::Argumento(args, 1, 5, 40);
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("binvsave"));
    if (base.isEmpty())
        return 2;
    bench::SembrarVentasPorPuesto(DtMod->MyConnection->sqlDatabase());
    bench::CorrerDistribuciones(
        base, cada, "GrabarComprobanteFacturador", [&](int p, const bench::TDistribucion &d) {
            QStringList lineas;
            for (int k = 1; k <= bench::LineasDelPuesto(p); ++k)
                lineas << QStringLiteral("%1:%2")
                              .arg(QString::fromLatin1(
                                  bench::CodigoArticulo(p, k, d.nadaCompartido)))
                              .arg(k);
            return QStringList { QStringLiteral("--puesto"), base, QString::number(cada),
                QString::number(d.ptoVtaPropio ? p + 1 : 1),
                QStringLiteral("C%1").arg(d.nadaCompartido ? 40 + p : 40), lineas.join(u',') };
        });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(
        argc, argv, Medicion, { { "--puesto", 7, puesto }, bench::ModoReplicar() });
}
