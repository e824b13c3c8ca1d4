// Opens a grid of 100,000 rows (dataset + item model) and compares it with a plain QSqlQuery
// read of the same rows in the same run; then opens the article browser on a company database of
// as many articles (its whole list: an empty code search) and compares it with a plain read of
// the browser's own SELECT. Prints ratios; needs the private server's CORVANTA_DB_*.
//
//     source scripts/mdb.sh ... (or run under scripts/test.sh's environment)
//     build/bench/bench_grid_open [rows]

#include "articles/dtmodarticulos.h"
#include "articles/pantalla/frmarticulosmuestra.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/datagrid.h"
#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "session/catalogoscripts.h"
#include "session/creacionbase.h"
#include "session/usuarios.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

using bench::lecturaPlana;
using bench::median;

using bench::run;

// The article browser over `rows` articles of a company database against the plain read of its
// SELECT. 2 when the database cannot be made.
int navegadorArticulos(int rows)
{
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bart"));
    if (base.isEmpty())
        return 2;
    // The browser's form works on the program-wide connection in DtMod, so the articles are seeded
    // through that same connection and not through one of the benchmark's own.
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 20111111112001;
    bench::SembrarEntidad(db, kEntidad);
    // The series below takes one recursive step per row after the first, and the server cuts a
    // recursion at this limit, so it is raised above rows first. It is a session setting: the
    // value Medicion sets on its own connection does not reach this one.
    run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    // Row 45 becomes code 000045, price 56.25 and Rubro 5. LPAD also cuts, so the codes are
    // distinct only up to 999,999 rows. The text has %2 before %1, but arg() fills the lowest
    // number first, so the entity goes to %1 and the row count to %2.
    run(db,
        QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, CodigoExtenso, "
            "Descripcion, PrecioVenta1, Id_TasaIVA, GravadoIVA, Divisa, Rubro, EsPVenta, "
            "EsPCompra, TipoArticulo, Estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
            "SELECT n + 1 FROM s WHERE n < %2) SELECT %1, 1, LPAD(n, 6, '0'), "
            "LPAD(n, 6, '0'), CONCAT('Artículo ', n), n * 1.25, 5, 100, 'P', MOD(n, 40), "
            "TRUE, TRUE, 1, 20 FROM s")
            .arg(kEntidad)
            .arg(rows));
    bench::AbrirSesionBench(kEntidad, 0, true);

    std::vector<double> plano, navegador;
    long long checksum = 0;
    QString sql;
    // The browser goes first in each round because the plain read runs the statement the browser
    // has just built, with its parameters already written in.
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        {
            TFrmArticulosMuestra f;
            f.ArtOrdX = ArtOrdXCodigo;
            f.SoloActivos = true;
            f.Configurar();
            f.EdtCodigo->clear();
            f.BuscarPorCodigo();
            // What the grid paints on its first screen.
            QAbstractItemModel *m = f.cxGrdArticulos->model();
            // Adding up the text lengths makes each cell's conversion to text part of the measured
            // work. A list shorter than 40 rows ends the loop early.
            for (int r = 0; r < 40 && r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    checksum += m->data(m->index(r, c)).toString().size();
            checksum += m->rowCount();
            sql = f.MyQArticulosMuestra->expandedSql();
            // The time is taken while the form is still alive, so destroying it is not counted.
            // The statement had to be copied before this block ends, since the query belongs to
            // the form.
            navegador.push_back(t.nsecsElapsed() / 1e6);
        }
        plano.push_back(lecturaPlana(db, sql, checksum));
    }
    bench::BorrarBaseEmpresa(db, base);
    const double mp = median(plano), mn = median(navegador);
    std::printf(
        "article browser over %d articles (list by code, price, final price, stock):\n", rows);
    std::printf("plain QSqlQuery read of its SELECT: %.1f ms (median of 5)\n", mp);
    std::printf("browser open (form, search, grid): %.1f ms (median of 5)\n", mn);
    std::printf("ratio browser/plain: %.2f\n", mn / mp);
    std::printf("(checksum %lld)\n", checksum);
    // The ratio is only printed; a slow browser still ends with 0.
    return 0;
}

// Measures the dataset and its model on a one-table database made for the run, drops it, and goes
// on to the article browser with the same number of rows. Returns 2 when the server settings, the
// database or the connection fail.
int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 1, 100000);
    const testsupport::ServerParams p = testsupport::serverParams();
    if (!p.valid()) {
        std::fprintf(stderr, "CORVANTA_DB_HOST/CORVANTA_DB_PORT sin definir\n");
        return 2;
    }
    const QString dbName = testsupport::uniqueDatabaseName(QStringLiteral("bench"));
    {
        // This connection exists only to create the database, which has to be there before conn
        // can open it by name.
        QSqlDatabase admin = testsupport::openServerConnection(QStringLiteral("admin"));
        if (!admin.isOpen()
            || !run(admin,
                QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE "
                               "utf8mb4_unicode_ci")
                    .arg(dbName)))
            return 2;
    }
    // Qt wants no QSqlDatabase handle left when a connection is removed, hence the block above
    // that ends the life of admin first.
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));

    platform::Connection conn;
    conn.setServer(p.host);
    conn.setPort(p.port);
    conn.setUsername(p.user);
    conn.setPassword(p.password);
    conn.setDatabase(dbName);
    if (!conn.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(conn.lastErrorText()));
        return 2;
    }
    QSqlDatabase db = conn.sqlDatabase();
    run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    run(db,
        QStringLiteral(
            "CREATE TABLE articulo (id INT AUTO_INCREMENT PRIMARY KEY, codigo VARCHAR(10), "
            "nombre VARCHAR(40), precio DECIMAL(15,2), cantidad DOUBLE, alta DATE, "
            "activo TINYINT(1), estado INT)"));
    // The spaces in "n % 1500" and "n % 2" matter: without them arg() would take %15 and %2 for
    // placeholders. Dates repeat every 1500 rows, so rows 1 and 1501 both get 2020-01-02. Codes
    // are cut to five characters, so row 100000 gets 10000 like row 10000; codigo has no unique
    // key to refuse it.
    run(db,
        QStringLiteral("INSERT INTO articulo (codigo, nombre, precio, cantidad, alta, activo, "
                       "estado) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                       "FROM s WHERE n < %1) SELECT LPAD(n, 5, '0'), CONCAT('Artículo ', n), "
                       "n * 1.25, n / 3, DATE_ADD('2020-01-01', INTERVAL n % 1500 DAY), "
                       "n % 2, 20 FROM s")
            .arg(rows));
    const QString sql = QStringLiteral("SELECT * FROM articulo ORDER BY id");

    std::vector<double> plain, grid, release;
    long long checksum = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        {
            QSqlQuery q(db);
            // Forward only spares Qt from keeping the rows already read, and high precision brings
            // the decimals as text instead of rounding them to double.
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            q.exec(sql);
            const int n = q.record().count();
            // Every cell is fetched, not just stepped over. The eight columns are filled in each
            // row, so 100,000 rows add 800,000 to the checksum per round.
            while (q.next())
                for (int i = 0; i < n; ++i)
                    checksum += q.value(i).isNull() ? 0 : 1;
        }
        plain.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        {
            // Both objects are held by pointer so that the moment of their destruction can be
            // chosen and timed apart from the opening.
            auto q = std::make_unique<platform::Query>(&conn);
            q->setSqlText(sql);
            q->open();
            auto model = std::make_unique<platform::DatasetModel>(q.get());
            // What a grid asks for to paint its first screen.
            for (int r = 0; r < 40 && r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    checksum += model->data(model->index(r, c)).toString().size();
            checksum += model->rowCount();
            grid.push_back(t.nsecsElapsed() / 1e6);
            // The clock starts again here so that freeing the rows gets its own figure. The model
            // goes before the query because it was built on a bare pointer to it.
            t.restart();
            model.reset();
            q.reset();
            release.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    run(db, QStringLiteral("DROP DATABASE `%1`").arg(dbName));

    const double mp = median(plain), mg = median(grid);
    std::printf("rows: %d\n", rows);
    std::printf("plain QSqlQuery read: %.1f ms (median of 5)\n", mp);
    std::printf("dataset + model open: %.1f ms (median of 5)\n", mg);
    std::printf("ratio dataset/plain: %.2f\n", mg / mp);
    std::printf("freeing the dataset afterwards: %.1f ms (ratio to plain %.2f)\n", median(release),
        median(release) / mp);
    std::printf("(checksum %lld)\n", checksum);
    // The exit code is the browser's part alone: 0, or 2 when its database cannot be made.
    return navegadorArticulos(rows);
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
