// Vouchers saved per second by 8 workstations through the invoicing screen's final save
// (GrabarComprobanteFacturador: each workstation a process of its own, with its main data module,
// its screen and a draft of two articles typed into it, saved again and again) against the same
// rows written by plain INSERTs on 8 connections, one transaction per voucher that takes the
// numerator row first and holds it to the end. The rows are those of a voucher the save stored:
// every row keyed by its id in any table, its number and id replaced. Prints both rates and their
// ratio (the save should reach at least half the plain rate) and checks that every number was
// handed out exactly once with none skipped. Needs the private server's CORVANTA_DB_*
// (scripts/bench.sh invoice_save).
//
//     build/bench/bench_invoice_save [vouchers per workstation]

#include "app/subsistemas.h"
#include "bench/basefacturacion.h"
#include "bench/paralelo.h"
#include "platform/db/connection.h"
#include "platform/db/unitofwork.h"
#include "tests/invoicing/grabacion_prueba.h"
#include "tests/support/arranqueprueba.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPuestos = 8;

bool ejecutar(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// The rows one stored voucher has in one table, as plain INSERT material.
struct TFilasTabla
{
    QString tabla;
    QString clave; // the column that names the voucher
    QStringList columnas; // without the auto-increment key
    std::vector<QVariantList> filas;
};

// Every row keyed by the voucher's id, header first.
std::vector<TFilasTabla> filasDelComprobante(QSqlDatabase db, const QString &base, qint64 id)
{
    std::vector<TFilasTabla> tablas;
    QSqlQuery t(db);
    // The companion tables and the stock journal name the voucher Id_Comp.
    ejecutar(t, QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA = '%1' AND COLUMN_NAME IN ('Id_Comprobante', "
                               "'Id_Comp') AND "
                               "TABLE_NAME NOT LIKE 'TMP%' AND TABLE_NAME NOT LIKE '%INX' ORDER BY TABLE_NAME <> 'Facturas', "
                               "TABLE_NAME")
                    .arg(base));
    while (t.next()) {
        TFilasTabla f;
        f.tabla = t.value(0).toString();
        f.clave = t.value(1).toString();
        QSqlQuery c(db);
        ejecutar(c, QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                   "TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2' AND EXTRA NOT LIKE "
                                   "'%auto_increment%' AND GENERATION_EXPRESSION IS NULL "
                                   "ORDER BY ORDINAL_POSITION")
                        .arg(base, f.tabla));
        while (c.next())
            f.columnas << c.value(0).toString();
        QSqlQuery r(db);
        r.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ejecutar(r, QStringLiteral("SELECT `%1` FROM `%2` WHERE `%3` = %4")
                        .arg(f.columnas.join(QStringLiteral("`, `")), f.tabla, f.clave)
                        .arg(id));
        while (r.next()) {
            QVariantList v;
            for (int i = 0; i < f.columnas.size(); ++i)
                v << r.value(i);
            f.filas.push_back(v);
        }
        if (!f.filas.empty())
            tablas.push_back(f);
    }
    return tablas;
}

// One voucher's rows by plain INSERTs in one transaction, the numerator row taken first.
bool plano(platform::Connection &c, const std::vector<TFilasTabla> &molde, int tipo)
{
    QSqlDatabase db = c.sqlDatabase();
    platform::UnitOfWork unidad(db);
    QSqlQuery q(db);
    if (!ejecutar(q, QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = "
                                    "(@nro := ProximoNro) + 1 WHERE Id_PtoVta = 1 AND Tipo = %1")
                         .arg(tipo))
        || !ejecutar(q, QStringLiteral("SELECT @nro")) || !q.next())
        return false;
    const QVariant nro = q.value(0).toString();
    QVariant id;
    for (const TFilasTabla &t : molde) {
        QStringList marcas;
        for (size_t f = 0; f < t.filas.size(); ++f)
            marcas << QLatin1Char('(')
                    + QStringList(t.columnas.size(), QStringLiteral("?")).join(u',')
                    + QLatin1Char(')');
        q.prepare(QStringLiteral("INSERT INTO `%1` (`%2`) VALUES %3")
                      .arg(t.tabla, t.columnas.join(QStringLiteral("`, `")), marcas.join(u',')));
        for (const QVariantList &fila : t.filas)
            for (int i = 0; i < t.columnas.size(); ++i) {
                const QString &col = t.columnas.at(i);
                if (col == t.clave && id.isValid())
                    q.addBindValue(id);
                else if (col == QLatin1String("NroComprobante"))
                    q.addBindValue(nro);
                else
                    q.addBindValue(fila.at(i));
            }
        if (!q.exec()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(t.tabla), qPrintable(q.lastError().text()));
            return false;
        }
        if (!id.isValid()) // the header goes first
            id = q.lastInsertId();
    }
    return unidad.commit();
}

// Numbers handed out other than once or skipped among the type's vouchers.
qint64 desvios(QSqlDatabase db, int total)
{
    return testsupport::firstValue(db,
        QStringLiteral("SELECT (%1 - COUNT(DISTINCT NroComprobante + 0)) + (COUNT(*) - %1) + "
                       "(MIN(NroComprobante + 0) <> 1) + (MAX(NroComprobante + 0) <> %1) "
                       "FROM Facturas")
            .arg(total))
        .value_or(-1)
        .toLongLong();
}

void limpiar(QSqlDatabase db, const std::vector<TFilasTabla> &molde)
{
    QSqlQuery q(db);
    for (const TFilasTabla &t : molde)
        ejecutar(q, QStringLiteral("DELETE FROM `%1`").arg(t.tabla));
    // The index copies the server keeps of headers and lines.
    ejecutar(q, QStringLiteral("DELETE FROM ComprobantesINX"));
    ejecutar(q, QStringLiteral("DELETE FROM ComprobantesDetINX"));
    ejecutar(q, QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = 1"));
}

// 8 workstation processes save `cada` vouchers each from the moment all are ready; the
// milliseconds, or -1 when one failed.
double guardarEnPuestos(const QString &base, int cada)
{
    QTemporaryDir dir;
    const QString largada = dir.filePath(QStringLiteral("largada"));
    std::vector<std::unique_ptr<QProcess>> puestos;
    for (int p = 0; p < kPuestos; ++p) {
        auto proceso = std::make_unique<QProcess>();
        proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--puesto"), base, QString::number(cada), largada });
        puestos.push_back(std::move(proceso));
    }
    std::vector<QByteArray> salidas(puestos.size());
    const auto esperar = [&](const QByteArray &marca) {
        for (size_t p = 0; p < puestos.size(); ++p) {
            while (!salidas[p].contains(marca) && puestos[p]->state() != QProcess::NotRunning) {
                puestos[p]->waitForReadyRead(100);
                salidas[p] += puestos[p]->readAllStandardOutput();
            }
            salidas[p] += puestos[p]->readAllStandardOutput();
            if (!salidas[p].contains(marca)) {
                std::fprintf(stderr, "puesto %zu: %s\n", p, salidas[p].constData());
                return false;
            }
        }
        return true;
    };
    if (!esperar("LISTO"))
        return -1;
    QElapsedTimer t;
    {
        QFile f(largada);
        f.open(QIODevice::WriteOnly);
    }
    t.start();
    if (!esperar("FIN"))
        return -1;
    const double ms = t.nsecsElapsed() / 1e6;
    bool bien = true;
    for (size_t p = 0; p < puestos.size(); ++p) {
        puestos[p]->waitForFinished();
        if (!salidas[p].contains("FIN 0")) {
            std::fprintf(stderr, "puesto %zu: %s\n", p, salidas[p].constData());
            bien = false;
        }
    }
    return bien ? ms : -1;
}

void sembrar(QSqlDatabase db)
{
    for (const char *sql : {
             "UPDATE Sucursales SET DecimalesPrecios = 2 WHERE Id_Sucursal = 1",
             "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
             "CodCondIVA, TipoDocumento, CUIT, Recargo, TipoPrecio, Id_Pais, CodigoProvincia, "
             "CuentaCC, Divisa, Estado) VALUES (40, 5, 1, 'C40', 'Cuarenta SA', 'C', 2, 80, "
             "'20111111112', 10, 2, 200, 3, 1, 'P', 20)",
             "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, "
             "Id_PtoVtaClase) VALUES (1, 5, '0001', 'Manual', 1)",
             "CALL InicNumeradoresComprobantes(1)",
             "DELETE FROM Divisas WHERE Codigo IN ('P', 'D')",
             "INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES ('P', 'PESOS', '$', 1)",
             "INSERT INTO Articulos (Id_Articulo, Id_Entidad, Codigo, CodigoExtenso, Descripcion, "
             "PrecioVenta1, CostoUltimaCompra, Divisa, Id_TasaIVA, PorcentajeAlicuotaIVA, "
             "GravadoIVA, EsPVenta, Estado) VALUES (1, 5, 'A1', '', 'Tornillo', 100, 60, 'P', 5, "
             "21, 100, 1, 20), (2, 5, 'A2', '7790001', 'Tuerca', 40, 10, 'P', 5, 21, 100, 1, 20)" })
        bench::run(db, QString::fromLatin1(sql));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ArrancarProcesoPrueba();
    if (argc > 4 && qstrcmp(argv[1], "--puesto") == 0) {
        pruebas::PuestoDeGrabacion(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
            QString::fromLocal8Bit(argv[4]), true);
        return 0;
    }
    const int cada = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    const int total = kPuestos * cada;
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("binvsave"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    sembrar(db);

    // A first round stores the voucher whose rows the plain side copies (and warms the server).
    if (guardarEnPuestos(base, 1) < 0)
        return 3;
    const qint64 muestra
        = testsupport::firstValue(db, QStringLiteral("SELECT MIN(Id_Comprobante) FROM Facturas"))
              .value_or(0)
              .toLongLong();
    const int tipo = testsupport::firstValue(db, QStringLiteral("SELECT TipoComprobante FROM "
                                                                "Facturas LIMIT 1"))
                         .value_or(0)
                         .toInt();
    const std::vector<TFilasTabla> molde = filasDelComprobante(db, base, muestra);
    QStringList tablas;
    int filas = 0;
    for (const TFilasTabla &t : molde) {
        tablas << QStringLiteral("%1 %2").arg(t.tabla).arg(t.filas.size());
        filas += int(t.filas.size());
    }

    limpiar(db, molde);
    const double msPlano = bench::EnParalelo(
        base, kPuestos, total, [&](platform::Connection &c, int) { return plano(c, molde, tipo); });
    const qint64 desviosPlano = desvios(db, total);
    limpiar(db, molde);
    const double msGuardado = guardarEnPuestos(base, cada);
    const qint64 desviosGuardado = desvios(db, total);

    bench::run(db, QStringLiteral("DROP DATABASE `%1`").arg(base));
    db = QSqlDatabase();
    LiberarDtMod();

    const auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    std::printf("invoice saves by %d workstations, %d vouchers (%d rows each: %s)\n", kPuestos,
        total, filas, qPrintable(tablas.join(QStringLiteral(", "))));
    std::printf("GrabarComprobanteFacturador %.0f/s, plain INSERTs %.0f/s, ratio %.2f "
                "(numbers skipped or repeated: %lld, %lld)%s\n",
        tasa(msGuardado), tasa(msPlano),
        msGuardado > 0 && msPlano > 0 ? tasa(msGuardado) / tasa(msPlano) : 0.0, desviosGuardado,
        desviosPlano, msGuardado < 0 || msPlano < 0 ? " FAILURES" : "");
    return 0;
}
