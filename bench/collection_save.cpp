// Collections saved per second by 8 workstations through the collection save (GrabarCobroPago:
// each workstation a process of its own with its main data module, every collection 400 in cash
// and a received cheque of 600 settling one invoice of 1000 of the workstation's customer, all on
// one point of sale) against the same rows written by 8 other processes with plain client
// statements: one transaction per collection that takes the receipt's and the cheque's numerator
// rows first (SELECT ... FOR UPDATE) and holds them to the end, inserts the rows one stored
// collection holds (header, index copy, ledger, relation, payment detail, cash, cheque), moves the
// invoice's balance, advances both numerators and commits. Prints both rates and their ratio (the
// saves should reach at least one half), receipt and cheque numbers skipped or repeated on each
// side, and the balance rows that differ from their recompute. Needs the private server's
// CORVANTA_DB_* (scripts/bench.sh collection_save).
//
//     build/bench/bench_collection_save [collections per workstation]

#include "accounts/conformacioncobro.h"
#include "accounts/grabacioncobro.h"
#include "bench/arranque.h"
#include "bench/basefacturacion.h"
#include "bench/reproduccion.h"
#include "companies/dtmodempresas.h"
#include "foundation/dtmodescalares.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "session/usuarios.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/sentenciassesion.h"
#include "vouchers/dtmodcomprobantes.h"

#include <QDataStream>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using bench::kPuestos;
using bench::run;

constexpr int kPtoVta = 1;
constexpr int kTipoCheque = 96;
const QString kMarcaNroCheque = QStringLiteral("\x01"
                                               "CHQ"
                                               "\x01");
const QString kMarcaFactura = QStringLiteral("\x01"
                                             "FAC"
                                             "\x01");

// Invoice i of workstation p: its id (also its number).
qint64 idFactura(int p, int i, int cada)
{
    return qint64(p) * cada + i + 1;
}

// The invoices to settle, 1000 each, unpaid: workstation p's go to customer 40 + p.
bool sembrarFacturas(QSqlDatabase db, int cada)
{
    for (int p = 0; p < kPuestos; ++p) {
        const QString sel = QStringLiteral(
            "SELECT %1 * %2 + seq + 1, 5, 1, %3, 12, '0001', %1 * %2 + seq + 1, '2026-12-01', "
            "%4, 'C%4', 'Cliente %4', 826.45, 1000, 1000, 'P', 1, 2 FROM seq_0_to_%5")
                                .arg(p)
                                .arg(cada)
                                .arg(kPtoVta)
                                .arg(40 + p)
                                .arg(cada - 1);
        if (!run(db,
                QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, "
                               "Id_PtoVta, TipoComprobante, NroPtoVta, NroComprobante, Fecha, "
                               "Id_Empresa, CodigoEmpresa, NombreEmpresa, SubTotal, Total, "
                               "Saldo, Divisa, CotizacionDivisa, Estado) ")
                    + sel))
            return false;
    }
    return run(db,
        QStringLiteral("INSERT INTO ComprobantesINX (Id_Comp, Id_Entidad, Id_Sucursal, "
                       "Id_PtoVta, TipoComp, Fecha, Id_Empresa, Total, Saldo, Estado) SELECT "
                       "Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
                       "Fecha, Id_Empresa, Total, Saldo, Estado FROM Facturas"));
}

// A workstation (--puesto base p cada largada): its collections one after the other.
int puesto(const QStringList &a)
{
    testsupport::connectDtMod(a[2]);
    PosicionarEntidad(5);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    FijarNombreUsuarioActual([] { return QStringLiteral("cajero"); });
    const int p = a[3].toInt(), cada = a[4].toInt();
    TREmpresa cliente;
    CargarEmpresa(EmpOrdXId, 40 + p, cliente);
    MsjGuion guion;
    bench::EsperarLargada(a[5]);
    int fallas = 0;
    qint32 ultimo = 0;
    for (int i = 0; i < cada; ++i) {
        const bool contar = i == cada - 1;
        QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
        // The last collection is counted: what its composition sends before the save, and the
        // save itself (what it sends while it holds the numerator rows).
        const qint64 inicio = contar ? testsupport::SentenciasDeSesion(db)[0] : 0;
        auto l = std::make_unique<TAComprobantesImpagos>();
        TRComprobanteImpago &e = (*l)[0];
        CargarComprobante(qint32(idFactura(p, i, cada)), e.C);
        e.ImporteAImputar = TImporte(1000);
        e.SaldoRestante = e.C.Saldo - e.ImporteAImputar;
        e.EstadoPos = Estados::Pago;
        TConformacionCobro m(TOCCobro, TOIMenu, *l, TImporte(1000), cliente);
        m.InicializarConformacion(CodificarFecha(2026, 12, 15));
        m.ArmarConceptoEIVA();
        TConformacionCobro::CrearTablasTrabajo();
        EjecutarDtMod({ QStringLiteral("INSERT INTO CobroConfCheques (FechaDeposito, NroCheque, "
                                       "Importe) VALUES ('2026-12-30', '%1', 600)")
                              .arg(i + 1) },
            [](platform::Query &) {});
        m.EfectivoLocal = TImporte(400);
        m.RecalcularTotales();
        const std::array<qint64, 7> antes
            = contar ? testsupport::SentenciasDeSesion(db) : std::array<qint64, 7> {};
        if (contar)
            std::printf("PREPARACION %lld\n", antes[0] - inicio - 1);
        if (!GrabarCobroPago(m, &ultimo)) {
            std::fprintf(stderr, "%s\n", qPrintable(guion.textos().join(u' ')));
            ++fallas;
        }
        if (contar)
            testsupport::AvisarSentencias(db, antes, ultimo);
    }
    bench::AvisarFin(fallas);
    return 0;
}

// The cheque row of the sample as an INSERT, its collection and internal number as marks.
QString insercionCheque(QSqlDatabase db, const QString &base, qint64 idCobro)
{
    QSqlQuery c(db);
    c.exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                          "TABLE_SCHEMA = '%1' AND TABLE_NAME = 'Cheques' AND EXTRA NOT LIKE "
                          "'%auto_increment%' ORDER BY ORDINAL_POSITION")
               .arg(base));
    QStringList columnas;
    while (c.next())
        columnas << c.value(0).toString();
    QSqlQuery r(db);
    r.setNumericalPrecisionPolicy(QSql::HighPrecision);
    r.exec(QStringLiteral("SELECT `%1` FROM Cheques WHERE Id_Comprobante_Ingreso = %2")
               .arg(columnas.join(QStringLiteral("`, `")))
               .arg(idCobro));
    if (!r.next())
        return {};
    QStringList v;
    for (int i = 0; i < columnas.size(); ++i) {
        if (columnas[i] == QLatin1String("Id_Comprobante_Ingreso"))
            v << bench::reproduccion::kMarcaId;
        else if (columnas[i] == QLatin1String("NroInterno"))
            v << QLatin1Char('\'') + kMarcaNroCheque + QLatin1Char('\'');
        else
            v << platform::sqlLiteral(db, r.value(i), false);
    }
    return QStringLiteral("INSERT INTO Cheques (`%1`) VALUES (%2)")
        .arg(columnas.join(QStringLiteral("`, `")), v.join(u','));
}

// A plain client (--plano base archivo p cada largada): the sample's rows once per collection.
int plano(const QStringList &a)
{
    using bench::reproduccion::ejecutar;
    QStringList sentencias;
    {
        QFile f(a[3]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QDataStream s(&f);
        s >> sentencias;
    }
    const int p = a[4].toInt(), cada = a[5].toInt();
    platform::Connection conexion(nullptr, QStringLiteral("plano"));
    if (!testsupport::openOnTestServer(&conexion, a[2]))
        return 1;
    QSqlQuery q(conexion.sqlDatabase());
    const auto tomar = [](int tipo) {
        return QStringLiteral("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = "
                              "%1 AND Tipo = %2 FOR UPDATE")
            .arg(kPtoVta)
            .arg(tipo);
    };
    const auto avanzar = [](int tipo, qint64 nro) {
        return QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = %1 WHERE "
                              "Id_PtoVta = %2 AND Tipo = %3")
            .arg(nro + 1)
            .arg(kPtoVta)
            .arg(tipo);
    };
    bench::EsperarLargada(a[6]);
    int fallas = 0;
    for (int i = 0; i < cada; ++i) {
        bool bien = false;
        for (int intento = 0; intento < 10 && !bien; ++intento) {
            bien = ejecutar(q, QStringLiteral("START TRANSACTION")) && ejecutar(q, tomar(42))
                && q.next();
            const qint64 nro = bien ? q.value(0).toLongLong() : 0;
            bien = bien && ejecutar(q, tomar(kTipoCheque)) && q.next();
            const qint64 nroCheque = bien ? q.value(0).toLongLong() : 0;
            QString id;
            for (int s = 0; bien && s < sentencias.size(); ++s) {
                QString sql = sentencias.at(s);
                sql.replace(bench::reproduccion::kMarcaNro, QString::number(nro))
                    .replace(kMarcaNroCheque, QString::number(nroCheque))
                    .replace(kMarcaFactura, QString::number(idFactura(p, i, cada)));
                if (s > 0)
                    sql.replace(bench::reproduccion::kMarcaId, id);
                bien = ejecutar(q, sql);
                if (s == 0)
                    id = q.lastInsertId().toString();
            }
            bien = bien && ejecutar(q, avanzar(42, nro))
                && ejecutar(q, avanzar(kTipoCheque, nroCheque))
                && ejecutar(q, QStringLiteral("COMMIT"));
            if (!bien)
                q.exec(QStringLiteral("ROLLBACK"));
        }
        if (!bien)
            ++fallas;
    }
    bench::AvisarFin(fallas);
    conexion.close();
    return 0;
}

qint64 contar(QSqlDatabase db, const QString &sql)
{
    return testsupport::firstValue(db, sql).value_or(-1).toLongLong();
}

// Receipt and cheque numbers skipped or repeated, collections missing, balances off.
QString desvios(QSqlDatabase db, int total, int facturas)
{
    const qint64 recibos = bench::Desvios(db, total + facturas);
    const qint64 cheques = contar(db,
        QStringLiteral("SELECT (COUNT(*) - COUNT(DISTINCT NroInterno + 0)) + (MIN(NroInterno + "
                       "0) <> 1) + (MAX(NroInterno + 0) <> COUNT(*)) + ABS(%1 - COUNT(*)) FROM "
                       "Cheques")
            .arg(total));
    const qint64 saldos = contar(db,
        QStringLiteral("SELECT COUNT(*) FROM CCEmpreInxSaldos AS S WHERE IFNULL(S.Saldo, 0) <> "
                       "SumaSaldoTotalCCEmpre(S.Id_Entidad, S.Id_Emp)"));
    return QStringLiteral("receipts %1, cheques %2, balances off %3")
        .arg(recibos)
        .arg(cheques)
        .arg(saldos);
}

int Medicion(const QStringList &args)
{
    const int cada = bench::Argumento(args, 1, 5, 50);
    const int total = kPuestos * cada;
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("bcolsave"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    QStringList empresas;
    for (int p = 0; p < kPuestos; ++p)
        empresas
            << QStringLiteral("(%1, 5, 1, 'C%1', 'Cliente %1', 'C', 2, 'P', 1, 20)").arg(40 + p);
    if (!run(db, QStringLiteral("DELETE FROM Divisas WHERE Codigo = 'P'"))
        || !run(db,
            QStringLiteral("INSERT INTO Divisas (Codigo, Nombre, Abreviacion, Valor) VALUES "
                           "('P', 'PESOS', '$', 1)"))
        || !run(db,
            QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                           "Descripcion) VALUES (%1, 5, '0001', 'Cobranzas')")
                .arg(kPtoVta))
        || !run(db, QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(kPtoVta))
        || !run(db,
            QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                           "Nombre, Clase, CodCondIVA, Divisa, CuentaCC, Estado) VALUES ")
                + empresas.join(u','))
        || !sembrarFacturas(db, cada))
        return 2;
    // The invoices' own numbers start the series the check reads.
    run(db,
        QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = %1 WHERE Id_PtoVta = %2 "
                       "AND Tipo = 12")
            .arg(total + 1)
            .arg(kPtoVta));

    QTemporaryDir dir;
    std::vector<QStringList> puestos;
    for (int p = 0; p < kPuestos; ++p)
        puestos.push_back({ QStringLiteral("--puesto"), base, QString::number(p),
            QString::number(cada), dir.filePath(QStringLiteral("largada")) });
    // CORVANTA_BENCH_VOLCAR=1 prints the statements of the third workstation's last save.
    const bool volcar = qEnvironmentVariableIntValue("CORVANTA_BENCH_VOLCAR") != 0;
    if (volcar)
        for (const char *sql : { "SET GLOBAL log_output = 'TABLE'", "TRUNCATE mysql.general_log",
                 "SET GLOBAL general_log = 1" })
            run(db, QString::fromLatin1(sql));
    const bench::TLado guardado
        = bench::CorrerProcesos(puestos, dir.filePath(QStringLiteral("largada")));
    if (volcar) {
        run(db, QStringLiteral("SET GLOBAL general_log = 0"));
        bench::VolcarSentencias(db, bench::NumerosTras(guardado.salidas.at(2), "HILO").value(0));
    }
    const QString desviosGuardado = desvios(db, total, total);

    // The sample: the rows of the last collection of the first workstation.
    const qint64 muestra = bench::NumerosTras(guardado.salidas.at(0), "MUESTRA").value(0);
    const auto tablas = bench::TablasDelComprobante(db, base);
    int filas = 0;
    QStringList sentencias = bench::InsercionesDelComprobante(db, base, tablas, muestra, filas);
    sentencias << insercionCheque(db, base, muestra)
               << QStringLiteral("UPDATE Facturas SET Saldo = Saldo - 1000, Estado = IF(Saldo = "
                                 "0, 1, 2) WHERE Id_Comprobante = ")
            + kMarcaFactura;
    const QString archivo = dir.filePath(QStringLiteral("plano"));
    {
        QFile f(archivo);
        f.open(QIODevice::WriteOnly);
        QDataStream s(&f);
        s << sentencias;
    }

    // The same start for the plain clients: no collection, fresh invoices and numerators.
    bench::Limpiar(db, tablas);
    run(db, QStringLiteral("DELETE FROM Cheques"));
    sembrarFacturas(db, cada);
    run(db,
        QStringLiteral("UPDATE NumeradoresComprobantes SET ProximoNro = %1 WHERE Id_PtoVta = %2 "
                       "AND Tipo = 12")
            .arg(total + 1)
            .arg(kPtoVta));
    std::vector<QStringList> planos;
    for (int p = 0; p < kPuestos; ++p)
        planos.push_back({ QStringLiteral("--plano"), base, archivo, QString::number(p),
            QString::number(cada), dir.filePath(QStringLiteral("largadap")) });
    const double msPlano
        = bench::CorrerProcesos(planos, dir.filePath(QStringLiteral("largadap"))).ms;
    const QString desviosPlano = desvios(db, total, total);

    bench::BorrarBaseEmpresa(db, base);

    const auto tasa = [total](double ms) { return ms > 0 ? total / (ms / 1000.0) : 0.0; };
    std::printf("collections (400 cash and a received cheque of 600 settling one invoice) by %d "
                "workstations, %d in all, %d rows each\n",
        kPuestos, total, filas + 2);
    std::printf("GrabarCobroPago %.0f/s, the same rows written plainly %.0f/s, ratio %.2f (at "
                "least 0.5)%s\n",
        tasa(guardado.ms), tasa(msPlano),
        guardado.ms > 0 && msPlano > 0 ? tasa(guardado.ms) / tasa(msPlano) : 0.0,
        guardado.ms < 0 || msPlano < 0 ? " FAILURES" : "");
    std::printf("saves: %s\nplain: %s\n", qPrintable(desviosGuardado), qPrintable(desviosPlano));
    const QList<qint64> s = bench::NumerosTras(guardado.salidas.at(0), "SENTENCIAS");
    const qint64 preparacion = bench::NumerosTras(guardado.salidas.at(0), "PREPARACION").value(0);
    if (!s.isEmpty())
        std::printf("statements of the composition before one save: %lld\n", preparacion);
    if (!s.isEmpty())
        std::printf(
            "statements of one save: %lld (SELECT %lld, INSERT %lld, UPDATE %lld, SET %lld, "
            "CALL %lld, COMMIT %lld)\n",
            s.value(0), s.value(1), s.value(2), s.value(3), s.value(4), s.value(5), s.value(6));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(
        argc, argv, Medicion, { { "--puesto", 5, puesto }, { "--plano", 6, plano } });
}
