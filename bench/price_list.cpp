// A price list grouped by set and category over many articles (the system's build of its lines:
// one query per category, prices computed per column, then the report's pagination and its PDF)
// against the raw SQL of the same rows read in one forward-only pass, in the same run. Prints
// milliseconds and ratios; needs the private server's CORVANTA_DB_*.
//
//     scripts/bench.sh price_list [articles]

#include "articles/dtmodarticulos.h"
#include "articles/precios/listaprecios.h"
#include "articles/precios/listapreciosrpt.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"
#include "session/usuarios.h"
#include "tests/support/dtmodconnection.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Too large for 32 bits, hence the qint64. The seeded rows and the positioning must use the same
// value.
constexpr qint64 kEntidad = 20111111112001;
// The sets are cut in twenties by literals in the set loop and in the raw SELECT's BETWEEN, so
// another count here needs those changed too.
constexpr int kRubros = 200; // categories 1..200, ten sets of twenty

// Seeds one price list, times its build and pagination against the raw SELECT three times, then
// goes once to the PDF. Returns 2 when the setup fails and 1 when the list cannot be built. The
// ratios are only printed and do not affect the result.
int Medicion(const QStringList &args)
{
    const int total = bench::Argumento(args, 1, 1000, 100000);
    // The callback's statements name the database explicitly, because DtMod's connection is opened
    // on it only further down. The entity and the branch must exist by then for the positioning to
    // find them.
    const QString base = bench::CrearBaseEmpresaBench(
        QStringLiteral("blpr"), [](QSqlDatabase a, const QString &b) {
            bench::run(a,
                QStringLiteral(
                    "INSERT INTO `%1`.Entidades (Id_Entidad, NroCUIT, RazonSocial, Estado) "
                    "VALUES (%2, '20111111112', 'Uno SA', 20)")
                    .arg(b)
                    .arg(kEntidad));
            bench::run(a,
                QStringLiteral("INSERT INTO `%1`.Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, "
                               "Nombre, Estado) "
                               "VALUES (1, %2, '', 'Central', 20)")
                    .arg(b)
                    .arg(kEntidad));
        });
    if (base.isEmpty())
        return 2;
    // DtMod has to exist before its connection can be opened on the new database.
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, base))
        return 2;
    // The branch is positioned only once the entity has been.
    if (!PosicionarEntidad(kEntidad) || !PosicionarSucursal(1))
        return 2;
    UsuarioActual.FiltraSisXEntActiva = true;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();

    // Covers the articles, the sets and the list row. This time is reported on its own and enters
    // no ratio.
    QElapsedTimer siembra;
    siembra.start();
    // Has to be at least the number of articles, since the recursive SELECT below takes about one
    // iteration for each.
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = 1000000"));
    // Multiplying by 7919 scatters the descriptions: with 100,000 articles, n = 1 gives 007919 and
    // n = 13 gives 002947, so ordering by description is real work. Categories cycle from 1 to
    // 200, with n = 199 in 200 and n = 200 back in 1. Taxed share, internal tax and offers vary
    // with n, so the lines do not all carry the same price data. The listing flags and the state
    // meet the raw SELECT's conditions on each row.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Codigo, Descripcion, Rubro, PrecioVenta1, "
            "PrecioVenta2, "
            "GravadoIVA, PorcentajeAlicuotaIVA, ImpIntPorc, EsOferta, EstaEnLista, EsPVenta, "
            "Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "SELECT %2, CONCAT('C', n), CONCAT('Artículo ', LPAD(n * 7919 MOD %1, 6, '0')), "
            "1 + n MOD %3, 100 + n MOD 997, 90 + n MOD 991, IF(n MOD 5 = 0, 50, 100), 21, "
            "IF(n MOD 3 = 0, 4, 0), n MOD 50 = 0, TRUE, TRUE, 20 FROM s")
            .arg(total)
            .arg(kEntidad)
            .arg(kRubros));
    // Set 1 covers categories 1-20 and set 10 covers 181-200, so each category falls in exactly
    // one set and the raw join yields an article once.
    for (int c = 1; c <= 10; ++c)
        bench::run(db,
            QStringLiteral("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, "
                           "ConjuntoRubros, Activo, Estado) "
                           "VALUES (%1, %2, 'Familia %2', '%3-%4', TRUE, 20)")
                .arg(kEntidad)
                .arg(c)
                .arg((c - 1) * 20 + 1)
                .arg(c * 20));
    // The category range takes in all the seeded ones. Two active columns draw on PrecioVenta1 and
    // PrecioVenta2, and the grouping flag corresponds to the raw SELECT's order by set and
    // category.
    bench::run(db,
        QStringLiteral("INSERT INTO ListasPrecios (Id_Entidad, Titulo, Rubros, "
                       "Preciocol1EqEnArticulos, TituloCol1, "
                       "Col1Activa, Preciocol2EqEnArticulos, TituloCol2, Col2Activa, RecargoLista, "
                       "PreciosConIva, "
                       "PreciosConImpuestos, AgrupaXConjYRubros, EnfatizaOfertas, Estado) VALUES "
                       "(%1, 'Bench', "
                       "'0-2047', 'PrecioVenta1', 'Público', TRUE, 'PrecioVenta2', 'Gremio', TRUE, "
                       "10, TRUE, TRUE, "
                       "TRUE, TRUE, 20)")
            .arg(kEntidad));
    // The list just inserted has the highest id. A missing value turns into 0 instead of failing
    // here.
    const qint32 id = qint32(
        testsupport::firstValue(db, QStringLiteral("SELECT MAX(Id_ListaPrecio) FROM ListasPrecios"))
            .value_or(QVariant())
            .toInt());
    std::printf("%d artículos sembrados en %.0f ms\n", total, siembra.nsecsElapsed() / 1e6);

    // The same rows in the same order, one query, read and dropped.
    const QString crudo = QStringLiteral(
        "SELECT C.CodConjunto, A.Rubro, A.Codigo, A.CodigoExtenso, A.Descripcion, A.GravadoIVA, "
        "A.PorcentajeAlicuotaIVA, "
        "A.ImpIntFijo, A.ImpIntPorc, A.RetunitFija, A.EsOferta, A.CostoUltimaCompra, "
        "A.PrecioVenta1, A.PrecioVenta2, "
        "A.PrecioVenta3, A.PrecioVenta4, A.PrecioVenta5, A.PrecioVenta6, "
        "GetMarcaArticulo(A.Id_Articulo) AS Marca "
        "FROM Articulos AS A JOIN Articulos_Conjuntos AS C ON C.Id_Entidad = A.Id_Entidad AND "
        "C.CodConjunto <> 0 "
        "AND C.Estado <> 22 AND A.Rubro BETWEEN (C.CodConjunto - 1) * 20 + 1 AND C.CodConjunto * "
        "20 "
        "WHERE A.EstaEnLista AND A.Estado = 20 AND A.EsPVenta AND A.Id_Entidad = %1 "
        "ORDER BY C.CodConjunto, A.Rubro, A.Descripcion")
                              .arg(kEntidad);

    std::vector<double> tCrudo, tArmado, tPaginado;
    size_t renglones = 0;
    long long control = 0;
    int paginas = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        // The raw read runs in the same round as the build, so both meet similar server
        // conditions.
        tCrudo.push_back(bench::lecturaPlana(db, crudo, control));
        QElapsedTimer t;
        // Started once per round and never restarted, so the second reading includes the first: a
        // build of 300 ms and a pagination of 50 ms are stored as 300 and 350.
        t.start();
        TListaPrecios lista;
        QString error;
        if (!ArmarListaPrecios(id, ArtOrdXDescripcion, lista, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        tArmado.push_back(t.nsecsElapsed() / 1e6);
        renglones = lista.Renglones.size();
        platform::report::Report r;
        ArmarReporteListaPrecios(lista, r);
        // Asking for the page count falls inside the timed stretch, before the second reading is
        // taken.
        paginas = r.pageCount();
        tPaginado.push_back(t.nsecsElapsed() / 1e6);
    }
    const double crudoMs = bench::median(tCrudo);
    const double armadoMs = bench::median(tArmado);
    const double paginadoMs = bench::median(tPaginado);
    std::printf("SQL crudo de las mismas filas: %.0f ms (mediana de 3)\n", crudoMs);
    std::printf("Lista armada (%zu renglones): %.0f ms  -> %.2f x SQL crudo\n", renglones, armadoMs,
        armadoMs / crudoMs);
    std::printf("Lista armada y paginada (%d páginas): %.0f ms  -> %.2f x SQL crudo\n", paginas,
        paginadoMs, paginadoMs / crudoMs);

    // The whole PDF once.
    {
        // The directory goes away with this block, and the PDF with it.
        QTemporaryDir dir;
        QElapsedTimer t;
        // Starts before the list is built again, so the figure runs from the first query to the
        // written file. It is a single run, set against the median of the raw reads.
        t.start();
        TListaPrecios lista;
        QString error;
        ArmarListaPrecios(id, ArtOrdXDescripcion, lista, error);
        platform::report::Report r;
        ArmarReporteListaPrecios(lista, r);
        if (!r.exportPdf(dir.filePath(QStringLiteral("lista.pdf")), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        const double pdfMs = t.nsecsElapsed() / 1e6;
        std::printf("Lista hasta el PDF: %.0f ms  -> %.2f x SQL crudo\n", pdfMs, pdfMs / crudoMs);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
