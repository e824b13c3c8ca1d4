// A project's pack of `cuotas` monthly instalments generated through GenerarPackCuotas (one unit
// under the holder's row lock: every instalment with its current-account row, its application to
// the project and its financing link, and the pack in the project row), against the same rows
// written by plain client statements (literal text) in one transaction under the same lock of the
// holder's row. Each side runs in a process of its own, a fresh project and holder per round,
// among some thousands of other vouchers. Prints both medians and the ratio of rates; needs the
// private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh project_packs [instalments] [rounds]

#include "accounts/financiacion/financiacion.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/procesos.h"
#include "bench/reproduccion.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "operations/proyectos/financiacionproyecto.h"
#include "operations/proyectos/proyectos.h"
#include "platform/db/connection.h"
#include "session/usuarios.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"
#include "vouchers/registroscomprobantes.h"

#include <QDataStream>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kEntidad = 5;
constexpr qint32 kPtoVta = 1;
// Round r takes holder 50 + r, and sembrar gives the other vouchers to holders from 50 + rondas
// on. With 5 rounds the measured holders are 50 to 54 and the seeded vouchers belong to 55 to 554,
// so the two ranges must stay apart.
constexpr qint32 kPrimerTitular = 50;

// Both sides must write the same amount: pack passes it to GenerarPackCuotas and Medicion puts it
// in the reference's project statement.
const TImporte &importeCuota()
{
    static const TImporte i = TImporte::DesdeTexto(QStringLiteral("15432.10"));
    return i;
}

// This state lives in the process's globals, which a child does not inherit, so Medicion and the
// pack child each set it. The plano child only replays SQL text and does without it.
void abrirSesion()
{
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");
}

// The program's side (--pack base project count start): pack 1 of the project.
int pack(const QStringList &a)
{
    CrearDtMod();
    // Leaving before LISTO is printed ends the wait in CorrerProcesos, which then returns its -1
    // and stops the benchmark.
    if (!testsupport::openOnTestServer(DtMod->MyConnection, a[2]))
        return 1;
    abrirSesion();
    const qint64 idComp = a[3].toLongLong();
    const int cantidad = a[4].toInt();
    // Looked up before the start file is awaited, so that this query stays out of the timed
    // interval, like the connection and the session.
    const qint64 idParam = GetIdFinanciacionParamComprobante(idComp);
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    bench::EsperarLargada(a[5]);
    const bool bien = GenerarPackCuotas(
        idComp, 1, cantidad, importeCuota(), CodificarFecha(2026, 4, 10), idParam);
    if (!bien)
        std::fprintf(stderr, "%s\n", qPrintable(guion.textos().join(u'\n')));
    // The parent judges by this text and not by the exit code: "FIN 1" turns the side's time into
    // -1 even though the process returns 0.
    bench::AvisarFin(bien ? 0 : 1);
    LiberarDtMod();
    return 0;
}

// The reference (--plano base file start): the stored statements in one transaction that first
// locks the holder's row, each instalment's header then its other rows, and the pack's row.
int plano(const QStringList &a)
{
    using bench::reproduccion::ejecutar;
    qint64 titular = 0;
    QList<QStringList> comprobantes;
    QStringList numeros;
    QString proyecto;
    {
        QFile f(a[3]);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QDataStream s(&f);
        // The fields are read in the order and with the exact types Medicion wrote them;
        // QDataStream stores no type tags here, so a change on one side must be made on the other.
        s >> titular >> comprobantes >> numeros >> proyecto;
    }
    platform::Connection conexion(nullptr, QStringLiteral("plano"));
    if (!testsupport::openOnTestServer(&conexion, a[2]))
        return 1;
    QSqlQuery q(conexion.sqlDatabase());
    bench::EsperarLargada(a[4]);
    bool bien = ejecutar(q, QStringLiteral("START TRANSACTION"))
        && ejecutar(q,
            QStringLiteral("SELECT Id_Empresa FROM Empresas WHERE Id_Empresa = %1 FOR UPDATE")
                .arg(titular));
    QStringList ids;
    // Once a statement fails, bien ends both loops and the chain after them, so control falls
    // through to the ROLLBACK.
    for (qsizetype c = 0; bien && c < comprobantes.size(); ++c) {
        QString id;
        for (qsizetype s = 0; bien && s < comprobantes[c].size(); ++s) {
            QString sql = comprobantes[c][s];
            // The replayed header carries the number the pack's own instalment got; numeros and
            // comprobantes are parallel lists, both indexed by c.
            sql.replace(bench::reproduccion::kMarcaNro, numeros[c]);
            if (s > 0)
                sql.replace(bench::reproduccion::kMarcaId, id);
            bien = ejecutar(q, sql);
            // Statement 0 is the voucher's header, whose generated id the voucher's other rows
            // refer to. It has to be read before q runs the next statement.
            if (s == 0)
                id = q.lastInsertId().toString();
        }
        ids << id;
    }
    // The new ids go into the project's row as one comma-separated text, for example 7, 8 and 9 as
    // "7,8,9". COMMIT comes last in the chain, so it runs only when everything before it
    // succeeded.
    bien = bien
        && ejecutar(q, QString(proyecto).replace(bench::reproduccion::kMarcaId, ids.join(u',')))
        && ejecutar(q, QStringLiteral("COMMIT"));
    if (!bien)
        q.exec(QStringLiteral("ROLLBACK"));
    bench::AvisarFin(bien ? 0 : 1);
    conexion.close();
    return 0;
}

void sembrar(QSqlDatabase db, int rondas)
{
    bench::SembrarEntidad(db, kEntidad);
    // Only the statements holding %1 receive the entity. The recursion limit is a session
    // variable, so it must be set on this same connection before the 20000-step recursion further
    // down, which 30000 leaves room for.
    for (const QString &sql : {
             QStringLiteral("UPDATE Entidades SET CodCondIVA = 2 WHERE Id_Entidad = %1"),
             QStringLiteral("CALL InicTasasIVA(%1)"),
             QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, "
                            "Descripcion, Estado) VALUES (1, %1, '0003', 'Cobranzas', 20)"),
             QStringLiteral("CALL InicNumeradoresComprobantes(1)"),
             QStringLiteral("INSERT INTO DatosFinanciacion (Id_Entidad, DiaVencimiento, Metodo, "
                            "Aplicacion, PorcInteresGral) VALUES (%1, 10, 'Sobre Capital', "
                            "'Diaria', 1)"),
             QStringLiteral("SET SESSION max_recursive_iterations = 30000"),
         })
        bench::run(db, sql.contains(QLatin1String("%1")) ? sql.arg(kEntidad) : sql);
    // The holders, and other customers' vouchers already on the books.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, Nombre, Clase, "
            "CodCondIVA, Divisa, CuentaCC, CUIT, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
            "SELECT n, %2, 1, CONCAT('C', n), CONCAT('Cliente Ñandú ', n), 'C', 2, 'P', 1, "
            "'20300000001', 20 FROM s")
            .arg(kPrimerTitular + rondas + 500)
            .arg(kEntidad));
    // MOD(n, 500) spreads the 20000 vouchers over 500 customers, 40 each, and MOD(n, 900) spreads
    // their dates over 900 days.
    bench::run(db,
        QStringLiteral(
            "INSERT INTO Facturas (Id_Entidad, Id_Sucursal, Id_PtoVta, TipoComprobante, "
            "NroPtoVta, NroComprobante, Fecha, Vence, Id_Empresa, CodigoEmpresa, NombreEmpresa, "
            "SubTotal, Total, Saldo, Divisa, CotizacionDivisa, Estado) "
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 20000) "
            "SELECT %1, 1, 1, 39, '0003', n, DATE_ADD('2024-01-10', INTERVAL MOD(n, 900) DAY), "
            "DATE_ADD('2024-01-10', INTERVAL MOD(n, 900) DAY), %2 + %3 + MOD(n, 500), "
            "CONCAT('C', %2 + %3 + MOD(n, 500)), 'Cliente', 1000, 1000, 1000, 'P', 1, 2 FROM s")
            .arg(kEntidad)
            .arg(kPrimerTitular)
            .arg(rondas));
    // Refreshes the optimizer's statistics after the bulk load, before anything is timed.
    bench::run(db, QStringLiteral("ANALYZE TABLE Empresas, Facturas"));
}

int Medicion(const QStringList &args)
{
    // Kept from 1 to 999: a request for 0 runs with 1 and one for 5000 with 999. At least one
    // instalment also means that an empty result below cannot pass for a complete pack.
    const int cuotas = std::clamp(bench::Entero(args, 1, 60), 1, 999);
    const int rondas = bench::Argumento(args, 2, 1, 5);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bpack"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    sembrar(db, rondas);
    bench::AbrirSesionBench(kEntidad, 2);
    abrirSesion();
    MsjGuion guion;
    guion.noLanzarAlTerminar();
    const auto tablas = bench::TablasDelComprobante(db, base);
    QTemporaryDir dir;

    std::vector<double> msPack, msPlano;
    int filas = 0;
    // Within a round the pack must run first, because the reference replays the rows it stored.
    for (int r = 0; r < rondas; ++r) {
        const qint32 titular = kPrimerTitular + r;
        TRComprobante proyecto;
        if (!NuevoProyecto(titular, CodificarFecha(2026, 3, 5), kPtoVta, proyecto)) {
            std::fprintf(stderr, "proyecto: %s\n", qPrintable(guion.textos().join(u'\n')));
            return 1;
        }
        // Each run needs a name not used before: a start file left by an earlier round would
        // release the child at once, before the clock starts.
        const QString largada = dir.filePath(QStringLiteral("largada%1").arg(r));
        const bench::TLado lado = bench::CorrerProcesos(
            { { QStringLiteral("--pack"), base, QString::number(proyecto.IdComprobante),
                QString::number(cuotas), largada } },
            largada);
        if (lado.ms < 0)
            return 1;
        msPack.push_back(lado.ms);

        // The rows the pack stored, to be written again by the reference.
        QList<QStringList> comprobantes;
        QStringList numeros;
        QSqlQuery q(db);
        // The pack's vouchers are found through the comma-separated id list that the pack left in
        // the project's row.
        q.exec(QStringLiteral("SELECT Id_Comprobante, NroComprobante FROM Facturas WHERE "
                              "FIND_IN_SET(Id_Comprobante, (SELECT IdCompINCuotas1 FROM Proyectos "
                              "WHERE Id_Comp = %1)) ORDER BY Id_Comprobante")
                   .arg(proyecto.IdComprobante));
        // Reset in each round, so the figure printed at the end is that of one pack and not the
        // sum of the rounds.
        filas = 0;
        while (q.next()) {
            comprobantes << bench::InsercionesDelComprobante(
                db, base, tablas, q.value(0).toLongLong(), filas);
            numeros << q.value(1).toString();
        }
        // With a different number of instalments the two sides would not be writing the same rows,
        // so the comparison stops here.
        if (comprobantes.size() != cuotas) {
            std::fprintf(stderr, "el pack guardó %lld cuotas\n", qint64(comprobantes.size()));
            return 1;
        }
        // The reference fills the second pack's columns of the same project, leaving those of pack
        // 1 as they were. The id list stays a mark because the ids exist only once plano has
        // inserted its headers.
        const QString sqlProyecto
            = QStringLiteral("UPDATE Proyectos SET CantCuotas2 = %1, ImpCuotas2 = %2, "
                             "IdCompINCuotas2 = '%3' WHERE Id_Comp = %4")
                  .arg(cuotas)
                  .arg(importeCuota().toString())
                  .arg(bench::reproduccion::kMarcaId)
                  .arg(proyecto.IdComprobante);
        const QString archivo = dir.filePath(QStringLiteral("plano%1").arg(r));
        {
            // The enclosing block closes the file, and so flushes it, before the child that reads
            // it is started.
            QFile f(archivo);
            f.open(QIODevice::WriteOnly);
            QDataStream s(&f);
            // The holder is a qint32 here but plano reads a qint64; without the cast the stream
            // would be four bytes short and every later field misread.
            s << qint64(titular) << comprobantes << numeros << sqlProyecto;
        }
        const QString largadaPlano = largada + QStringLiteral("p");
        const bench::TLado ladoPlano = bench::CorrerProcesos(
            { { QStringLiteral("--plano"), base, archivo, largadaPlano } }, largadaPlano);
        if (ladoPlano.ms < 0)
            return 1;
        msPlano.push_back(ladoPlano.ms);
    }
    bench::BorrarBaseEmpresa(db, base);

    // A rate is the inverse of a time, so the ratio of rates is the plain time over the pack's: 80
    // ms against 40 ms plain gives 0.50.
    const double p = bench::median(msPack), l = bench::median(msPlano);
    std::printf("A pack of %d instalments (%d rows with the project's), medians of %d rounds:\n",
        cuotas, filas + 1, rondas);
    std::printf("GenerarPackCuotas %.1f ms, the same rows by plain statements %.1f ms, ratio of "
                "rates %.2f\n",
        p, l, l / p);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // CorrerProcesos starts this same executable, and the option selects the child's role. The
    // counts include the option itself: --pack and four values make 5, which the function finds
    // from a[1] to a[5].
    return bench::Principal(
        argc, argv, Medicion, { { "--pack", 5, pack }, { "--plano", 4, plano } });
}
