// The statistical charts and the voucher analyses over a year of data. In the same run: the
// category chart and the company chart (work table, month rows, form and chart drawn) over
// `rows` sales lines against the raw aggregate query of the same lines read plainly, the company
// chart once for a small customer (one line in 500) and once for the largest (one line in ten
// besides, as a firm's main customer may hold); the period result table read and laid out
// against its raw aggregate query; and the sales voucher verifier over 100,000 vouchers of one
// point of sale against a raw SELECT of their numbers. Prints the five ratios; needs the private
// server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh charts_analyses [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/expresionessql.h"
#include "foundation/kzfechas.h"
#include "platform/db/connection.h"
#include "platform/hook.h"
#include "printing/reportegrilla.h"
#include "reports/analisis/cuadroresultado.h"
#include "reports/analisis/dialogosanalisis.h"
#include "reports/analisis/verificador.h"
#include "reports/dialogosreportes.h"
#include "reports/graficos/graficos.h"
#include "session/permisos.h"
#include "session/usuarios.h"
#include "tests/support/msjguion.h"
#include "vouchers/tiposcomprobantes.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::lecturaPlana;
using bench::ms;
using platform::ScopedHook;

// Runs a chart's menu routine with its form closed as soon as it has been painted once; the
// milliseconds.
double graficar(void (*rutina)())
{
    QElapsedTimer t;
    t.start();
    QObject contexto;
    QTimer::singleShot(0, &contexto, [] {
        // The queued call comes before the window's first paint: draw the form with its chart
        // here, as the user would see it, then close it.
        if (QWidget *w = QApplication::activeModalWidget()) {
            (void)w->grab();
            w->close();
        }
    });
    rutina();
    return ms(t);
}

const char *kCosto = "V.PrecioCosto * V.CotizacionDivisa * V.Cantidad";

int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1000, 300000);
    constexpr int kComprobantes = 100000;
    // Company 8 has one line in 500; company 7 that many and one line in ten besides.
    constexpr int kEmpresaChica = 8, kEmpresaGrande = 7;
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bgraficos"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarEntidadIva(db, 5, 2);
    bench::run(db,
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                       "Descripcion, Id_PtoVtaClase) VALUES (1, 5, '0001', 'Fiscal', 2), "
                       "(2, 5, '0002', 'Otros', 1)"));
    // Enough for the lines and for the vouchers alike: below it the server stops the seeding.
    bench::run(db,
        QStringLiteral("SET SESSION max_recursive_iterations = %1")
            .arg(std::max(rows, kComprobantes) + 10));
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Clase) WITH "
                       "RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 510) "
                       "SELECT n, 5, CONCAT('E', n), CONCAT('Empresa ', n), IF(n > 500, 'V', 'C') "
                       "FROM s"));
    // One point of sale's invoices A, one a day-ish over 2025, every ten-thousandth number
    // missing; and 50,000 vouchers of every kind at another point of sale.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, CodigoEmpresa, "
            "NombreEmpresa, Id_Vendedor, Total, Saldo, Divisa, CotizacionDivisa, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "SELECT n, 5, 1, 1, 12, '0001', LPAD(n, 8, '0'), "
            "DATE_ADD('2025-01-01', INTERVAL n * 364 DIV %1 DAY), 1 + MOD(n, 500), "
            "CONCAT('E', 1 + MOD(n, 500)), 'Empresa', 501 + MOD(n, 10), 100 + MOD(n, 900), 0, "
            "'P', 1, 1 FROM s WHERE MOD(n, 10000) <> 0")
            .arg(kComprobantes));
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
            "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, Total, Saldo, "
            "Divisa, CotizacionDivisa, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 50000) "
            "SELECT %1 + n, 5, 1, 2, ELT(1 + MOD(n, 6), 13, 26, 4, 5, 21, 22), '0002', "
            "LPAD(n, 8, '0'), DATE_ADD('2025-01-01', INTERVAL MOD(n, 365) DAY), 1 + MOD(n, "
            "500), 50 + MOD(n, 700), 0, IF(MOD(n, 7) = 0, 'D', 'P'), IF(MOD(n, 7) = 0, 1000, 1), "
            "IF(MOD(n, 40) = 0, 3, 2) FROM s")
            .arg(kComprobantes));
    // A year of sales and purchase lines in two currencies over twenty categories.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Ventas (Id_Venta, Id_Entidad, Id_Sucursal, Id_PtoVta, Id_Comprobante, "
            "Fecha, TipoComprobante, Id_Empresa, Id_Proveedor, Id_Vendedor, Id_Articulo, "
            "CodigoArticulo, Cantidad, Precio, PrecioCosto, Descuento, DescuentoTotal, Rubro, "
            "Divisa, CotizacionDivisa, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "SELECT n, 5, 1, 1, 1 + MOD(n, %2), DATE_ADD('2025-01-01', INTERVAL MOD(n, 365) "
            "DAY), IF(MOD(n, 5) = 0, 26, 13), IF(MOD(n, 10) = 3, %3, 1 + MOD(n, 500)), "
            "1 + MOD(n, 37), 501 + MOD(n, 10), "
            "1 + MOD(n, 1000), CONCAT('A', 1 + MOD(n, 1000)), 1 + MOD(n, 4), 10 + MOD(n, 90), "
            "5 + MOD(n, 40), MOD(n, 3) * 5, 0, 1 + MOD(n, 20), IF(MOD(n, 9) = 0, 'D', 'P'), "
            "IF(MOD(n, 9) = 0, 1000, 1), IF(MOD(n, 50) = 0, 3, 20) FROM s")
            .arg(rows)
            .arg(kComprobantes)
            .arg(kEmpresaGrande));
    bench::run(db, QStringLiteral("ANALYZE TABLE Ventas, Facturas"));
    bench::AbrirSesionBench(5, 2);

    MsjGuion guion;
    guion.noLanzarAlTerminar();
    const QDate desde(2025, 1, 1), hasta(2025, 12, 31);
    ScopedHook<bool(const QString &, TDateTime &, TDateTime &)> hFechas(
        DialogosReportes().RangoFechas, [&](const QString &, TDateTime &d, TDateTime &h) {
            d = QDateAFecha(desde);
            h = QDateAFecha(hasta);
            return true;
        });
    QStringList todos;
    for (int i = 1; i <= 20; ++i)
        todos << QString::number(i);
    ScopedHook<bool(QString &, QString &)> hRubros(
        DialogosAnalisis().Rubros, [&](QString &l, QString &t) {
            l = t = todos.join(u',');
            return true;
        });
    const QString ventas = ConjuntoATexto(TiposVentas);
    ScopedHook<bool(QString &, QString &, QString &)> hMov(
        DialogosAnalisis().MovimientosAIncluir, [&](QString &t, QString &ti, QString &p) {
            t = ventas;
            ti = QStringLiteral("Vendidos");
            p.clear();
            return true;
        });
    int empresa = 0;
    ScopedHook<bool(const QString &, TREmpresa &, const SetOfClasesEmpresas &)> hEmpresa(
        DialogosReportes().CodigoEmpresa,
        [&](const QString &, TREmpresa &e, const SetOfClasesEmpresas &) {
            e.IdEmpresa = empresa;
            e.Codigo = QStringLiteral("E%1").arg(empresa);
            return true;
        });

    const QString medidas
        = QStringLiteral("SUM(%1), SUM(%2), SUM(%1) - SUM(%2), SUM(V.Cantidad)")
              .arg(SqlDescuentosVenta(QStringLiteral("V.Precio * V.CotizacionDivisa"))
                      + QStringLiteral(" * V.Cantidad"),
                  QLatin1String(kCosto));
    const QString condiciones
        = QStringLiteral("WHERE V.Fecha BETWEEN '2025-01-01' AND '2025-12-31' AND V.Id_Entidad = "
                         "5 AND V.Estado NOT IN (3, 22) AND V.TipoComprobante IN (%1)")
              .arg(ventas);
    const QString rawRubros = QStringLiteral("SELECT YEAR(V.Fecha), MONTH(V.Fecha), %1 FROM "
                                             "Ventas AS V %2 AND V.Rubro IN (%3) GROUP BY "
                                             "YEAR(V.Fecha), MONTH(V.Fecha)")
                                  .arg(medidas, condiciones, todos.join(u','));
    const auto rawEmpresa = [&](int id) {
        return QStringLiteral("SELECT YEAR(V.Fecha), MONTH(V.Fecha), %1 FROM Ventas AS V %2 AND "
                              "V.Id_Sucursal = 1 AND V.Id_Empresa = %3 AND V.Rubro IN (%4) GROUP "
                              "BY YEAR(V.Fecha), MONTH(V.Fecha)")
            .arg(medidas, condiciones)
            .arg(id)
            .arg(todos.join(u','));
    };
    const QString rawCuadro = QStringLiteral(
        "SELECT YEAR(F.Fecha), MONTH(F.Fecha), "
        "SUM(IF(EsComprobanteDeVenta(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)), "
        "SUM(IF(EsComprobanteDeCompra(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)), "
        "SUM(IF(EsComprobanteDeCobro(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)), "
        "SUM(IF(EsComprobanteDePago(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)), "
        "SUM(IF(EsComprobanteDeRemitos(F.TipoComprobante), F.Total * F.CotizacionDivisa, 0)), "
        "SUM(IF(EsComprobanteDePresupuesto(F.TipoComprobante), F.Total * F.CotizacionDivisa, "
        "0)) FROM Facturas AS F WHERE F.Fecha BETWEEN '2025-01-01' AND '2025-12-31' AND "
        "F.Id_Entidad = 5 AND F.Estado NOT IN (3, 22) GROUP BY YEAR(F.Fecha), MONTH(F.Fecha)");
    const QString rawNumeros = QStringLiteral(
        "SELECT F.NroComprobante FROM Facturas AS F WHERE F.Fecha BETWEEN '2025-01-01' AND "
        "'2025-12-31' AND F.TipoComprobante = 12 AND F.Id_PtoVta = 1 AND F.Id_Entidad = 5 AND "
        "F.Estado <> 22 ORDER BY F.NroPtoVta, F.Fecha, F.TipoComprobante, "
        "LPAD(F.NroComprobante, 8, '0')");
    TParametrosVerificador verif;
    verif.Desde = QDateAFecha(desde);
    verif.Hasta = QDateAFecha(hasta);
    verif.IdPtoVta = 1;

    std::vector<double> pRub, gRub, pChi, gChi, pGra, gGra, pCua, gCua, pVer, gVer;
    long long checksum = 0;
    qint64 faltantes = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        pRub.push_back(lecturaPlana(db, rawRubros, checksum));
        gRub.push_back(graficar(&MostrarGraficoPorRubros));
        empresa = kEmpresaChica;
        pChi.push_back(lecturaPlana(db, rawEmpresa(empresa), checksum));
        gChi.push_back(graficar(&MostrarGraficoPorEmpresa));
        empresa = kEmpresaGrande;
        pGra.push_back(lecturaPlana(db, rawEmpresa(empresa), checksum));
        gGra.push_back(graficar(&MostrarGraficoPorEmpresa));
        pCua.push_back(lecturaPlana(db, rawCuadro, checksum));
        QElapsedTimer t;
        t.start();
        {
            TReporteGrilla r(DescripcionCuadroResultado(verif.Desde, verif.Hasta));
            r.Leer();
            r.Armar();
            checksum += qint64(r.Reporte.prepare(0).size());
        }
        gCua.push_back(ms(t));
        pVer.push_back(lecturaPlana(db, rawNumeros, checksum));
        t.restart();
        faltantes = VerificarComprobantes(verif).Faltantes;
        gVer.push_back(ms(t));
    }
    bench::BorrarBaseEmpresa(db, base);
    const auto linea = [](const char *que, const std::vector<double> &plano,
                           const std::vector<double> &propio) {
        const double a = bench::median(plano), b = bench::median(propio);
        std::printf("%s: raw %.1f ms, ours %.1f ms (medians of 3), ratio %.2f\n", que, a, b, b / a);
    };
    std::printf(
        "Charts and analyses over %d lines and %d vouchers of one year:\n", rows, kComprobantes);
    linea("category chart", pRub, gRub);
    linea("company chart, small customer", pChi, gChi);
    linea("company chart, largest customer", pGra, gGra);
    linea("period result table", pCua, gCua);
    linea("sales voucher verifier", pVer, gVer);
    std::printf("(missing vouchers %lld, checksum %lld)\n", faltantes, checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
