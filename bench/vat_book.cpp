// The VAT book over a long period: `rows` sales and purchase vouchers with their VAT-rate rows and
// perceptions. For the sales and the purchases book, in the same run: a plain read of the
// period's Facturas rows with their VAT-rate and other-tax rows, the book built (data set,
// currency conversion, printed lines, summaries) and laid out page by page, and the workbook
// written from the built data set. Prints both ratios against the plain read; needs the private
// server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh vat_book [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzdbgrids.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "taxbooks/exportacionlibroiva.h"
#include "taxbooks/librolivarpt.h"
#include "tests/support/msjguion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::lecturaPlana;
using bench::ms;

// Fills a temporary company database with vouchers, their tax rows and one book format, times
// three rounds over it, and prints medians and ratios. Each round goes through the sales and the
// purchases class, and adds up three times over both: the plain reads, the book built and laid
// out, and the workbook. The order of the seeding matters, since both tax tables are selected from
// Facturas. An empty base name ends the run with 2 before anything is seeded; otherwise the
// database is dropped before the results are printed.
int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 10, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("blibroiva"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    bench::SembrarEntidadIva(db, kEntidad, 2);
    // The recursive s(n) below makes one number per iteration, so it needs about `rows` of them;
    // with a lower limit the server would cut the series short. This is a session setting, so the
    // insert has to run on this same connection.
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // Invoices A and B, purchase invoices A; one in twenty in dollars, one in fifty annulled,
    // one in a hundred deleted; a year of dates.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, CodCondIva, NroCUIT, SubTotal, IVA, Total, Saldo, "
            "NetoGravado, Divisa, CotizacionDivisa, Estado, CodigoProvincia) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
            "SELECT n, %1, 1, 1, ELT(1 + MOD(n, 3), 12, 13, 26), '0001', LPAD(n, 8, '0'), "
            "DATE_ADD('2025-01-01', INTERVAL MOD(n, 365) DAY), "
            "DATE_ADD('2025-01-01', INTERVAL MOD(n, 365) DAY), MOD(n, 500) + 1, "
            "CONCAT('C', MOD(n, 500)), CONCAT('Cliente ', MOD(n, 500)), 2, '30712345678', "
            "n * 1.001, n * 0.21021, n * 1.21121, n * 0.5, n * 1.001, IF(MOD(n, 20) = 0, 'D', "
            "'P'), "
            "IF(MOD(n, 20) = 0, 1050.5, 1), IF(MOD(n, 100) = 0, 22, IF(MOD(n, 50) = 0, 3, 2)), "
            "1 + MOD(n, 24) FROM s")
            .arg(kEntidad)
            .arg(rows));
    // A 21 % row for each voucher, worked back from its Total, and a second row at 10.5 % for one
    // in four. Voucher 104 has Total 125.96584, which gives base 104.104 and VAT 21.86184, plus
    // the fixed 10 and 1.05.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
            "ImporteIVA, Estado) SELECT Id_Comprobante, 5, 21, Total / 1.21, Total - Total / 1.21, "
            "20 FROM Facturas UNION ALL SELECT Id_Comprobante, 4, 10.5, 10, 1.05, 20 FROM Facturas "
            "WHERE MOD(Id_Comprobante, 4) = 0"));
    // MOD 3 = 0 is also the case that ELT turns into type 12 above, so the perceptions fall on
    // that type alone. Voucher 303 gets 3 % of 303.303, that is 9.09909, in province 16, the same
    // one as its header.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO ComprobantesFacturasOtrosTributos (Id_Comprobante, "
            "Id_TipoAnticipoTributo, "
            "Id_Tributo, Id_Provincia, EsCptoNoGravado, Concepto, Porc, BaseImp, Importe, Estado) "
            "SELECT Id_Comprobante, 1, 2, 1 + MOD(Id_Comprobante, 24), FALSE, 'Perc. IIBB', 3, "
            "Total / 1.21, Total / 1.21 * 0.03, 20 FROM Facturas WHERE MOD(Id_Comprobante, 3) = "
            "0"));
    // The id 1 given here is the one that o.IdFormato and CargarFormatoLibroIVA use below. Three
    // descriptive columns come first, then four amounts that are also totalled.
    bench::run(db,
        QStringLiteral("INSERT INTO LibroIvaFormatos (Id_LibroIVAFormato, NombreFormato, "
                       "Titulo, Apaisado, Col1_Titulo, Col1_Campo, Col1_Ancho, "
                       "Col2_Titulo, Col2_Campo, Col2_Ancho, Col3_Titulo, Col3_Campo, "
                       "Col3_Ancho, Col4_Titulo, Col4_Campo, Col4_Ancho, Col4_EsImporte, "
                       "Col4_Totaliza, Col5_Titulo, Col5_Campo, Col5_Ancho, "
                       "Col5_EsImporte, Col5_Totaliza, Col6_Titulo, Col6_Campo, "
                       "Col6_Ancho, Col6_EsImporte, Col6_Totaliza, Col7_Titulo, "
                       "Col7_Campo, Col7_Ancho, Col7_EsImporte, Col7_Totaliza) VALUES "
                       "(1, 'Libro', 'Libro @CLASE', TRUE, 'Fecha', 'Fecha', 8, 'Nro', "
                       "'NroComprobante', 13, 'Nombre', 'NombreEmpresa', 30, 'Neto', "
                       "'GrabadoIVA21', 10, TRUE, TRUE, 'IVA', 'IVA21', 10, TRUE, "
                       "TRUE, 'Perc', 'PercIBBBsAs', 10, TRUE, TRUE, 'Total', 'Total', "
                       "10, TRUE, TRUE)"));
    bench::AbrirSesionBench(kEntidad, 2);

    // The workbook has the same name in each pass, so the passes write to one path; the directory
    // goes away with `dir` when the function returns.
    QTemporaryDir dir;
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    std::vector<double> plano, libro, planilla;
    long long checksum = 0;
    int paginas = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        // Milliseconds of this round, summed over both classes: p for the plain reads, l for the
        // book, x for the workbook.
        double p = 0, l = 0, x = 0;
        for (const TClaseLIva clase : { TClaseLIva::Ventas, TClaseLIva::Compras }) {
            TOpcionesLibroIVA o;
            o.Clase = clase;
            o.IdFormato = 1;
            o.Desde = QDateAFecha(QDate(2025, 1, 1));
            // The seeded dates add 0 to 364 days to January 1, so they run exactly to December 31
            // and the period leaves none of them out.
            o.Hasta = QDateAFecha(QDate(2025, 12, 31));
            o.FechaListado = o.Hasta;
            const QString tipos = ConjuntoATexto(TiposClaseLIva(clase));
            // Shared by the three plain reads so that they cover the same vouchers. State 22, one
            // voucher in a hundred, is left out, while the annulled ones in state 3 stay in.
            const QString donde
                = QStringLiteral(" WHERE F.FechaLibroIVA BETWEEN '2025-01-01' AND '2025-12-31' "
                                 "AND F.Estado <> 22 AND F.Id_Entidad = %1 AND "
                                 "F.TipoComprobante IN (%2)")
                      .arg(kEntidad)
                      .arg(tipos);
            p += lecturaPlana(
                db, QStringLiteral("SELECT F.* FROM Facturas AS F") + donde, checksum);
            // The join gives one row per VAT rate, so a voucher with both rates, such as 104,
            // comes back twice.
            p += lecturaPlana(db,
                QStringLiteral("SELECT I.* FROM Facturas AS F JOIN ComprobantesTasasIva AS I ON "
                               "I.Id_Comprobante = F.Id_Comprobante")
                    + donde,
                checksum);
            // An inner join again: vouchers without other taxes add no row here.
            p += lecturaPlana(db,
                QStringLiteral("SELECT O.* FROM Facturas AS F JOIN "
                               "ComprobantesFacturasOtrosTributos AS O ON O.Id_Comprobante = "
                               "F.Id_Comprobante")
                    + donde,
                checksum);

            QElapsedTimer t;
            t.start();
            {
                // The block ends before the clock is read, so the time includes destroying the
                // report and its pages.
                TLibroIVARpt r;
                if (!r.Armar(o))
                    std::fprintf(stderr, "el libro no se armó\n");
                // Has to follow Armar, since it lays out what that call built.
                const auto hojas = r.Reporte.prepare(0);
                paginas += int(hojas.size());
                checksum += r.Lineas.size();
            }
            l += ms(t);

            // The workbook from the built data set.
            int filas = 0;
            // Built again for the workbook, but before the timer restarts, so x leaves out the
            // cost of building the data set.
            ArmarTmpCompLIVA(o, false, filas);
            TFormatoLibroIVA f;
            CargarFormatoLibroIVA(1, f);
            // Asked for once the data set exists, because the export's SELECT is made from the
            // format and these columns together.
            const QSet<QString> existentes = ColumnasTmpCompLIVA();
            t.restart();
            {
                // The query lives in this block so that it is gone before BorrarTmpCompLIVA
                // removes the data set it reads.
                auto q = ConsultaDtMod({ SelectExportacionLIVA(f, existentes, false) });
                q->open();
                GuardarQueryExcel(q.get(), true, dir.filePath(QStringLiteral("libro.xlsx")));
            }
            x += ms(t);
            BorrarTmpCompLIVA();
        }
        plano.push_back(p);
        libro.push_back(l);
        planilla.push_back(x);
    }
    bench::BorrarBaseEmpresa(db, base);
    const double mp = bench::median(plano), ml = bench::median(libro), mx = bench::median(planilla);
    // paginas has added up three rounds, hence the division: 400 sales and 200 purchase pages per
    // round make 1800, printed as 600.
    std::printf("VAT books of sales and purchases over %d vouchers (%d pages laid out):\n", rows,
        paginas / 3);
    std::printf(
        "plain read of the vouchers, VAT-rate and other-tax rows: %.1f ms (median of 3)\n", mp);
    std::printf("book built, converted and laid out: %.1f ms (median of 3)\n", ml);
    std::printf("workbook written: %.1f ms (median of 3)\n", mx);
    // Both ratios divide by the same plain median: 400 ms plain and 1000 ms for the book print
    // 2.50.
    std::printf("ratio book/plain: %.2f\n", ml / mp);
    std::printf("ratio workbook/plain: %.2f\n", mx / mp);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
