// The national agency's files over a month of `rows` vouchers: the CITI sales file, the RG3685
// sales files (vouchers with their VAT-rate rows) and the SICORE file of as many withholding
// certificates (each with its payment order and tax line). Each is timed from its query to the
// file on disk, progress window included, against a plain read of the same rows in the same run,
// and the ratios are printed; needs the private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh agency_files [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "taxbooks/siap/citi.h"
#include "taxbooks/siap/regimenessiap.h"
#include "taxbooks/siap/rg3685.h"
#include "taxbooks/siap/sicore.h"
#include "tests/support/msjguion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::lecturaPlana;
using bench::ms;

// Seeds a database of its own, positions the session on it, times three rounds of the exports,
// drops the database and prints the medians. A failed export is reported on stderr with the
// captured messages and the run continues, so check that output before relying on the ratios.
int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 10, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bsiap"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    bench::SembrarEntidadIva(db, kEntidad, 2);
    // The series below count from 1 to rows by recursion, so the session limit has to exceed rows
    // or they would stop short.
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // Sales invoices A and B of March 2026 with one VAT-rate row each (a second in four);
    // withholding certificates of income tax and VAT, each applied to a payment order and with
    // a tax line.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, FechaLibroIVA, Id_Empresa, "
            "CodigoEmpresa, NombreEmpresa, CodCondIva, TipoDocumento, NroCUIT, SubTotal, IVA, "
            "Total, NetoGravado, Divisa, CotizacionDivisa, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
            "SELECT n, %1, 1, 1, IF(MOD(n, 2) = 0, 12, 13), '0001', LPAD(n, 8, '0'), "
            "DATE_ADD('2026-03-01', INTERVAL MOD(n, 31) DAY), "
            "DATE_ADD('2026-03-01', INTERVAL MOD(n, 31) DAY), MOD(n, 500) + 1, "
            "CONCAT('C', MOD(n, 500)), CONCAT('Cliente Ñandú ', MOD(n, 500)), 2, 80, "
            "'20-11111111-2', 100 + MOD(n, 1000), 21 + MOD(n, 1000) * 0.21, "
            "121 + MOD(n, 1000) * 1.21, 100 + MOD(n, 1000), 'P', 1, 20 FROM s")
            .arg(kEntidad)
            .arg(rows));
    // Must run before the next insert: it reads Facturas without a type condition, and at this
    // point only the invoices are there. The second rate row has base and tax 0, so it adds volume
    // without altering the amounts. With 100000 invoices this makes 125000 rate rows.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO ComprobantesTasasIva (Id_Comprobante, Id_TasaIVA, PorcIVA, BaseImp, "
            "ImporteIVA, Estado) SELECT Id_Comprobante, 5, 21, NetoGravado, IVA, 20 FROM "
            "Facturas UNION ALL SELECT Id_Comprobante, 4, 10.5, 0, 0, 20 FROM Facturas "
            "WHERE MOD(Id_Comprobante, 4) = 0"));
    // The ids are laid out in three blocks: invoices from 1 to rows, certificates from rows + 1
    // and payment orders from 2 * rows + 1. With 1000 rows, certificate 1001 and order 2001 come
    // from the same n. One certificate in five is of type 116, the others of type 100.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
            "NombreEmpresa, NroCUIT, Total, Concepto, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
            "SELECT %2 + n, %1, 1, 1, IF(MOD(n, 5) = 0, 116, 100), '0001', LPAD(n, 8, '0'), "
            "DATE_ADD('2026-03-01', INTERVAL MOD(n, 31) DAY), MOD(n, 500) + 1, "
            "CONCAT('P', MOD(n, 500)), CONCAT('Proveedor ', MOD(n, 500)), '30-50000000-3', "
            "10 + MOD(n, 100), IF(MOD(n, 7) = 0, 'Recibo de Sueldo 0012', 'Retención'), 20 "
            "FROM s UNION ALL "
            "SELECT 2 * %2 + n, %1, 1, 1, 5, '0002', LPAD(n, 8, '0'), "
            "DATE_ADD('2026-03-01', INTERVAL MOD(n, 31) DAY), MOD(n, 500) + 1, "
            "CONCAT('P', MOD(n, 500)), CONCAT('Proveedor ', MOD(n, 500)), '30-50000000-3', "
            "1000 + MOD(n, 100), 'Orden de pago', 20 FROM s")
            .arg(kEntidad)
            .arg(rows));
    // Adding rows to a certificate's id gives its payment order, thanks to the id blocks above:
    // with 1000 rows, 1001 is linked to 2001.
    bench::run(db,
        QStringLiteral("INSERT INTO ComprobantesAfectadosSaldos (Id_Comprobante, "
                       "Id_ComprobanteAfectado, Estado) SELECT Id_Comprobante, Id_Comprobante + "
                       "%1, 20 FROM Facturas WHERE TipoComprobante IN (100, 116)")
            .arg(rows));
    // Here the voucher is the payment order and the certificate goes in its own column. The base
    // is ten times the amount withheld: a certificate of 15 gets a base of 150.
    bench::run(db,
        QStringLiteral("INSERT INTO ComprobantesFacturasOtrosTributos (Id_Entidad, "
                       "Id_Comprobante, Id_CompCertificado, TipoCompCertificado, Id_Tributo, "
                       "Id_TipoAnticipoTributo, EsInscripto, EsDevolucion, CodigoRegimen, "
                       "BaseImp, Importe, Estado) SELECT %1, Id_Comprobante + %2, "
                       "Id_Comprobante, TipoComprobante, 4, 2, MOD(Id_Comprobante, 2), "
                       "MOD(Id_Comprobante, 7) = 0, '94', Total * 10, Total, 20 FROM Facturas "
                       "WHERE TipoComprobante IN (100, 116)")
            .arg(kEntidad)
            .arg(rows));
    // Refreshes the optimizer's statistics after the bulk load, so that the timed queries are not
    // planned on those of nearly empty tables.
    bench::run(db,
        QStringLiteral("ANALYZE TABLE Facturas, ComprobantesTasasIva, "
                       "ComprobantesAfectadosSaldos, ComprobantesFacturasOtrosTributos"));
    // The exports take no entity as an argument, so the session has to be on the seeded entity and
    // branch before the rounds start.
    RefrescarTablasSistema();
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");

    QTemporaryDir dir;
    // Collects the messages that the exports raise; their text is printed when one of them fails.
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    // The seeded dates add 0 to 30 days to 1 March, so the whole month is covered and no row falls
    // outside it.
    const QDate desde(2026, 3, 1), hasta(2026, 3, 31);
    // Holds both ends of the range with their AND, ready to follow BETWEEN in the plain reads.
    const QString mes = QStringLiteral("'2026-03-01' AND '2026-03-31'");
    const QString ventas = ConjuntoATexto(TiposFacturas + TiposNotasDebito + TiposNotasCredito);
    std::vector<double> planoCiti, citi, planoRg, rg, planoSicore, sicore;
    // Gathers the plain reads, file sizes and record counts, so that the results of the work are
    // used; it is printed at the end.
    long long checksum = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        // CITI sales.
        planoCiti.push_back(lecturaPlana(db,
            QStringLiteral("SELECT F.* FROM Facturas AS F WHERE F.Fecha BETWEEN %1 AND "
                           "F.Id_Entidad = %2 AND EsComprobanteDeVenta(F.TipoComprobante) AND "
                           "NOT (F.Estado IN (3, 22))")
                .arg(mes)
                .arg(kEntidad),
            checksum));
        const QString archivoCiti = dir.filePath(QStringLiteral("citi.txt"));
        // Removed before the timer starts, so each round writes the file anew and the deletion is
        // not measured.
        QFile::remove(archivoCiti);
        QElapsedTimer t;
        t.start();
        {
            // The inner block destroys the query before the time is taken, so releasing it is part
            // of the measure. The SICORE step does the same.
            platform::Query q(DtMod->MyConnection);
            AbrirCiti(q, TCiti::Ventas, desde, hasta);
            if (!ExportarCiti(TCiti::Ventas, q, archivoCiti))
                std::fprintf(stderr, "CITI: %s\n", qPrintable(guion.textos().join(u'\n')));
        }
        citi.push_back(ms(t));
        checksum += QFile(archivoCiti).size();

        // RG3685 sales: the vouchers and their rate rows.
        planoRg.push_back(
            lecturaPlana(db,
                QStringLiteral("SELECT F.* FROM Facturas AS F WHERE "
                               "F.FechaLibroIVA BETWEEN %1 AND F.Id_Entidad = %2 "
                               "AND F.TipoComprobante IN (%3) AND NOT (F.Estado = 22)")
                    .arg(mes)
                    .arg(kEntidad)
                    .arg(ventas),
                checksum)
            + lecturaPlana(db,
                QStringLiteral("SELECT I.* FROM Facturas AS F JOIN ComprobantesTasasIva AS I ON "
                               "I.Id_Comprobante = F.Id_Comprobante WHERE F.FechaLibroIVA "
                               "BETWEEN %1 AND F.Id_Entidad = %2 AND F.TipoComprobante IN (%3) "
                               "AND NOT (F.Estado = 22) AND NOT (I.Estado = 22)")
                    .arg(mes)
                    .arg(kEntidad)
                    .arg(ventas),
                checksum));
        t.restart();
        {
            // The steps depend on each other: the vouchers are first gathered in a temporary set,
            // then read back, turned into records and written. With no vouchers gathered the
            // condition stops at n == 0 and no file is written.
            const int n = ArmarCompsTMP(TRegistroRG3685::Ventas, { desde, hasta }, {});
            const TEntradaRG3685 e = LeerEntradaRG3685(false);
            TSalidaRG3685 s;
            if (n == 0 || !ArmarRegistrosRG3685(TRegistroRG3685::Ventas, e, s)
                || !EscribirArchivosRG3685(TRegistroRG3685::Ventas, desde,
                    dir.filePath(NombreArchivoRG3685(TRegistroRG3685::Ventas, desde)), s, false))
                std::fprintf(stderr, "RG3685: %s\n", qPrintable(guion.textos().join(u'\n')));
            checksum += s.Comprobantes.size() + s.Alicuotas.size();
        }
        rg.push_back(ms(t));
        // Done after the time is taken, so emptying the temporary set is not measured and the next
        // round gathers its own.
        BorrarCompsTMP();

        // SICORE.
        planoSicore.push_back(lecturaPlana(db,
            QStringLiteral("SELECT F.* FROM Facturas AS F WHERE F.TipoComprobante IN (100, 116) "
                           "AND F.Fecha BETWEEN %1 AND F.Id_Entidad = %2 AND NOT (F.Estado IN "
                           "(3, 22))")
                .arg(mes)
                .arg(kEntidad),
            checksum));
        t.restart();
        {
            // Both the opening of the query and the writing of the file fall within the measure,
            // as with CITI.
            platform::Query q(DtMod->MyConnection);
            AbrirRetencionesPagos(q, desde, hasta);
            if (!ExportarSicore(q, dir.filePath(QStringLiteral("sicore.txt"))))
                std::fprintf(stderr, "SICORE: %s\n", qPrintable(guion.textos().join(u'\n')));
        }
        sicore.push_back(ms(t));
        checksum += QFile(dir.filePath(QStringLiteral("sicore.txt"))).size();
    }
    // Dropped before printing, as the figures are already in the vectors.
    bench::BorrarBaseEmpresa(db, base);
    auto linea = [](const char *que, const std::vector<double> &plano,
                     const std::vector<double> &archivo) {
        // The median of three rounds keeps one slow round from setting the result. A plain read of
        // 200 ms and a file of 500 ms print a ratio of 2.50.
        const double p = bench::median(plano), a = bench::median(archivo);
        std::printf("%s: plain read %.1f ms, file %.1f ms (medians of 3), ratio file/plain %.2f\n",
            que, p, a, a / p);
    };
    // The same number is printed twice because the seed creates as many certificates as invoices.
    std::printf("National agency files over %d vouchers and %d certificates:\n", rows, rows);
    linea("CITI sales", planoCiti, citi);
    linea("RG3685 sales (vouchers and rates)", planoRg, rg);
    linea("SICORE", planoSicore, sicore);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
