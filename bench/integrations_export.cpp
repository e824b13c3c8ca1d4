// The web shop's article file and Zelkor's five files over 100,000 articles and 100,000
// customers, each against a plain read of the same rows in the same run. The web shop: the
// form's preview, then its file written and uploaded (with the upload's progress window) to a
// local FTP server; Zelkor: the export from the menu's routine, under its progress window.
// Prints both ratios; each should stay within 2 times its plain read.
//
//     bash scripts/bench.sh integrations_export [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "integrations/prestashop/exportacionprestashop.h"
#include "integrations/prestashop/frmprestashopexport.h"
#include "integrations/zelkor/exportacionzelkor.h"
#include "platform/db/query.h"
#include "platform/hook.h"
#include "session/comandosprincipal.h"
#include "tests/integrations/servidorftp_prueba.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The seeded rows, the session and the plain reads all use this entity. If one of them differed,
// the two sides of a ratio would cover different rows.
constexpr qint64 kEntidad = 5;

// Customers with their sellers, notes and balances; articles with brands and stock.
void sembrar(QSqlDatabase db, int filas)
{
    bench::SembrarEntidad(db, kEntidad);
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(filas + 10));
    // The %1 stays open in this template: each use calls arg() on it and gets a new string. It is
    // filled before being joined to the SELECT, whose own %1 would otherwise take the same value.
    const QString serie = QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) ");
    // 100 sellers "V<n>.<zone>", ids above the customers'.
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, "
                       "Clase, Estado) ")
            + serie.arg(100)
            + QStringLiteral("SELECT %1 + n, %2, 1, CONCAT('V', n, '.', MOD(n, 7)), "
                             "CONCAT('Vendedor ', n), 'V', 20 FROM s")
                  .arg(filas)
                  .arg(kEntidad));
    // Sellers have the ids filas + 1 to filas + 100, and MOD(n, 100) spreads the customers among
    // them: with 100,000 rows, customer 99 gets seller 100100 and customer 100 gets 100001. Names
    // such as Cliente "7", S.A. carry the quotes and comma that a comma-separated file has to
    // escape.
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, "
                       "Direccion, Localidad, Telefono, Clase, CodCondIVA, TipoDocumento, CUIT, "
                       "EMail, TipoPrecio, Id_Vendedor, Id_Pais, Divisa, Estado) ")
            + serie.arg(filas)
            + QStringLiteral(
                "SELECT n, %2, 1, CONCAT('C', n), CONCAT('Cliente \"', n, '\", S.A.'), "
                "CONCAT('Av. Mitre ', n), 'Lanús', '4444-1234', 'C', 1 + MOD(n, 10), 80, "
                "'30-71234567-1', CONCAT('c', n, '@example.com'), 1, %1 + 1 + MOD(n, 100), 200, "
                "'P', 20 FROM s")
                  .arg(filas)
                  .arg(kEntidad));
    // One customer in four gets a note, 25,000 out of 100,000. The doubled backslashes reach the
    // server as \r\n escapes, so the stored text has a real line break in the middle.
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas_Mensajes (Id_Empresa, CodEmpresa, Mensaje, Activo, "
                       "Estado) SELECT Id_Empresa, Codigo, CONCAT('Entregar por\\r\\nla tarde ', "
                       "Id_Empresa), TRUE, 20 FROM Empresas WHERE Clase = 'C' AND MOD(Id_Empresa, "
                       "4) = 0"));
    // A customer may already have a balance row; then its Saldo and Clase are overwritten instead
    // of the insert failing. Customer 100 ends with 137.00 and customer 9973 with 0.
    bench::run(db,
        QStringLiteral("INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase, Divisa, Saldo, "
                       "Estado) SELECT Id_Empresa, %1, 'C', 'P', MOD(Id_Empresa, 9973) * 1.37, 20 "
                       "FROM Empresas WHERE Clase = 'C' ON DUPLICATE KEY UPDATE Saldo = "
                       "VALUES(Saldo), Clase = VALUES(Clase)")
            .arg(kEntidad));
    // The brand ids are given explicitly as 1 to 50, the range that 1 + MOD(n, 50) yields for the
    // articles below.
    bench::run(db,
        QStringLiteral("INSERT INTO Articulos_Marcas (Id_Marca, Id_Entidad, Marca, Estado) ")
            + serie.arg(50)
            + QStringLiteral("SELECT n, %1, CONCAT('Marca ', n), 20 FROM s").arg(kEntidad));
    // One article in twenty is left in state 21, which the plain Zelkor read filters out: of
    // 100,000 articles it returns 95,000. The line count check in Medicion allows for that gap.
    bench::run(db,
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, Descripcion, "
                       "CodigoExtenso, Id_Marca, PrecioVenta1, PrecioVenta2, PrecioVenta3, "
                       "PrecioVenta4, PrecioVenta5, CantidadXPaquete, GravadoIVA, "
                       "PorcentajeAlicuotaIVA, EsOferta, CostoUltimaCompra, StockMinimo1, "
                       "EsPVenta, Estado) ")
            + serie.arg(filas)
            + QStringLiteral(
                "SELECT n, %1, CONCAT('A', n), CONCAT('Artículo \"', n, '\", grande'), "
                "CONCAT('779', n), 1 + MOD(n, 50), 100 + MOD(n, 997) * 1.37, 90 + MOD(n, 13), "
                "80.5, 70.25, 60, MOD(n, 12), 100, 21, MOD(n, 5) = 0, 50 + MOD(n, 31) * 0.7, "
                "MOD(n, 9) + 0.9, TRUE, IF(MOD(n, 20) = 0, 21, 20) FROM s")
                  .arg(kEntidad));
    // Every article gets a stock row with a fraction, from 0.6 (article 211) to 210.6 (article
    // 210).
    bench::run(db,
        QStringLiteral("INSERT INTO StockInx (Id_Entidad, Id_Articulo, Stock, Estado) SELECT %1, "
                       "Id_Articulo, MOD(Id_Articulo, 211) + 0.6, 20 FROM Articulos")
            .arg(kEntidad));
}

// The statement with the current entity in place of its parameter.
QString conEntidad(const QStringList &sql)
{
    // The plain read takes only the statement's text, so the value is written into it. Each
    // occurrence is replaced, as the article statement needs, having the parameter twice. It is a
    // replacement of text: a parameter whose name merely began with :entidad would be changed too.
    return sql.join(u'\n').replace(QStringLiteral(":entidad"), QString::number(kEntidad));
}

// The rows the five Zelkor files are written from, read plainly.
double lecturaZelkor(QSqlDatabase db, long long &checksum)
{
    // clang-format off
    const QStringList consultas {
        QStringLiteral("SELECT E.Codigo, E.Nombre, E.Direccion, IFNULL(V.Codigo, '') AS CodVendedor, "
                       "E.Telefono, E.Localidad, E.CodCondIVA, E.CUIT, E.EMail "
                       "FROM Empresas AS E LEFT JOIN Empresas AS V ON (V.Id_Empresa = E.Id_Vendedor) "
                       "WHERE (E.Clase = 'C') AND (E.Estado = 20) AND (E.Id_Entidad = :entidad) "
                       "ORDER BY E.Codigo"),
        QStringLiteral("SELECT M.CodEmpresa, M.Mensaje "
                       "FROM Empresas_Mensajes AS M INNER JOIN Empresas AS E ON (E.Id_Empresa = M.Id_Empresa) "
                       "WHERE (E.Clase = 'C') AND (E.Id_Entidad = :entidad) AND (M.Estado = 20) AND M.Activo "
                       "ORDER BY M.CodEmpresa, M.Id_Empresa_Mensaje"),
        QStringLiteral("SELECT IFNULL(E.Codigo, '') AS Codigo, S.Saldo "
                       "FROM CCEmpreInxSaldos AS S LEFT JOIN Empresas AS E ON (E.Id_Empresa = S.Id_Emp) "
                       "WHERE (S.Clase = 'C') AND (S.Estado = 20) AND (S.Id_Entidad = :entidad) "
                       "ORDER BY E.Codigo"),
        QStringLiteral("SELECT A.Codigo, A.Descripcion, IFNULL(M.Marca, '') AS Marca, "
                       "A.PrecioVenta1, A.PrecioVenta2, A.PrecioVenta3, A.PrecioVenta4, A.PrecioVenta5, "
                       "A.CantidadXPaquete, A.GravadoIVA, A.PorcentajeAlicuotaIVA, A.EsOferta, "
                       "A.CostoUltimaCompra, A.CodigoExtenso, A.StockMinimo1, "
                       "IFNULL(GetStockGral(:entidad, A.Id_Articulo), 0) AS Stock "
                       "FROM Articulos AS A LEFT JOIN Articulos_Marcas AS M ON (M.Id_Marca = A.Id_Marca) "
                       "WHERE A.EsPVenta AND (A.Estado = 20) AND (A.Id_Entidad = :entidad) "
                       "ORDER BY A.Codigo"),
    };
    // clang-format on
    double total = 0;
    // Four statements stand for the five files, since the article one also brings the stock. They
    // run one after another and their times are added up. They are written out here, so a change
    // to what the export reads has to be repeated in them for the ratio to keep its meaning.
    for (const QString &sql : consultas)
        total += bench::lecturaPlana(db, conEntidad({ sql }), checksum);
    return total;
}

void informar(const char *que, double plano, double real)
{
    std::printf("%s\n", que);
    std::printf("  plain QSqlQuery read of the same rows: %.1f ms\n", plano);
    std::printf("  written, with the progress window: %.1f ms\n", real);
    // The same 2.0 appears in Medicion's return, which sets the exit code; this one only affects
    // what is printed.
    bench::InformarLimite("  ratio", real / plano, 2.0);
}

// Returns 0 when both ratios are at most 2.0, 1 when either is over, and 2 when the run could not
// be prepared or the files came out short, in which case no ratio is printed.
int Medicion(const QStringList &args)
{
    const int filas = bench::Argumento(args, 1, 1, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bint"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    sembrar(db, filas);
    bench::AbrirSesionBench(kEntidad);

    // The shop's settings in an ini of the run's own, its FTP server local.
    QTemporaryDir dir;
    pruebas::TServidorFTPPrueba ftp;
    // The server has to be running before the ini is written, because its port goes into FTPPort.
    if (!ftp.iniciar()) {
        std::fprintf(stderr, "the FTP server did not start (python3-pyftpdlib)\n");
        return 2;
    }
    // IniFileName is global, so its value is kept to be put back once the exports are done.
    const QString iniAntes = IniFileName;
    IniFileName = dir.filePath(QStringLiteral("corvanta.ini"));
    {
        QFile ini(IniFileName);
        ini.open(QIODevice::WriteOnly);
        // ArtsCSVName is the name under which the uploaded file is later asked of the FTP server,
        // so the two must change together. The block closes the file, which puts its contents on
        // disk before the form runs.
        ini.write("[PrestaShop]\r\nArtsCSVName=arts.csv\r\nUrlPrestaShop=https://tienda.example\r\n"
                  "FTPHost=127.0.0.1\r\nFTPPort="
            + QByteArray::number(ftp.puerto()) + "\r\nFTPUser=usuario\r\nFTPPsw="
            + EncriptarTexto(QStringLiteral("clave-secreta")).toLatin1()
            + "\r\nArtsCSVPath=enviar\r\nURLforImportCronjob=http://127.0.0.1/importar\r\n");
    }
    int abiertas = 0;
    // Instead of opening a page, this opener counts the request and reports success. One request
    // is expected per round, and the total is checked after the loop.
    platform::ScopedSetter abridor(&FijarAbridorPaginasWeb, [&](const QUrl &) {
        ++abiertas;
        return true;
    });
    // The plain side runs the shop's own statement, so a change to it reaches both sides of the
    // ratio by itself.
    const QString sqlTienda = conEntidad(SqlArticulosPrestaShop());
    const QString carpetaZelkor = dir.filePath(QStringLiteral("zelkor"));
    QDir().mkpath(carpetaZelkor);

    std::vector<double> planoTienda, tienda, planoZelkor, zelkor;
    long long checksum = 0;
    for (int ronda = 0; ronda < 5; ++ronda) {
        planoTienda.push_back(bench::lecturaPlana(db, sqlTienda, checksum));
        // The form lives inside the measured function, so building and destroying it count in the
        // time. The yes is scripted before Actualizar so that its question finds an answer with
        // nobody at the screen.
        tienda.push_back(bench::medir([&] {
            TFrmPrestaShopExport f;
            f.show();
            f.Previsualizar();
            MsjGuion guion;
            guion.responderSi();
            f.Actualizar();
        }));
        // The received file is sized outside the measured part.
        checksum += ftp.recibido(QStringLiteral("arts.csv")).size();

        planoZelkor.push_back(lecturaZelkor(db, checksum));
        zelkor.push_back(bench::medir([&] {
            MsjGuion guion;
            // The folder is chosen in advance, before the export asks for it.
            guion.elegirArchivo(carpetaZelkor);
            ExportarTablasZelkor();
        }));
        // QFileInfo gives size 0 for a file that does not exist, so a missing one only lowers the
        // checksum and does not stop the run here.
        for (const QString &a : ArchivosZelkor)
            checksum += QFileInfo(QDir(carpetaZelkor).filePath(a)).size();
    }
    const qint64 lineasTienda = ftp.recibido(QStringLiteral("arts.csv")).count('\n');
    QFile stock(QDir(carpetaZelkor).filePath(QStringLiteral("Stock.csv")));
    // A Stock.csv that cannot be opened counts as 0 lines, which the check below rejects from two
    // articles up.
    const qint64 lineasStock = stock.open(QIODevice::ReadOnly) ? stock.readAll().count('\n') : 0;
    // The path and the database are dealt with before the check, so its early return leaves
    // neither behind.
    IniFileName = iniAntes;
    bench::BorrarBaseEmpresa(db, base);
    // The 5 is the number of rounds above. With 100,000 articles the shop's file needs at least
    // 100,000 lines and the stock file 90,000. Multiplying by 9 before dividing by 10 matters, as
    // 9 / 10 alone is 0 in integers.
    if (abiertas != 5 || lineasTienda < filas || lineasStock < filas * 9 / 10) {
        std::fprintf(stderr, "the files were not written whole: %d imports, %lld and %lld lines\n",
            abiertas, lineasTienda, lineasStock);
        return 2;
    }
    const double pt = bench::median(planoTienda), t = bench::median(tienda);
    const double pz = bench::median(planoZelkor), z = bench::median(zelkor);
    std::printf("integration exports over %d articles and customers (median of 5):\n", filas);
    informar("web shop: preview, file written and uploaded to a local FTP server", pt, t);
    informar("Zelkor: the five files of customers, notes, balances, articles and stock", pz, z);
    std::printf("(checksum %lld)\n", checksum);
    // Each ratio is checked on its own: 1.5 for the shop and 2.1 for Zelkor gives 1.
    return t / pt <= 2.0 && z / pz <= 2.0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
