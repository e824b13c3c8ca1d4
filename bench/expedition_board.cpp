// The expedition board's list of one state among many expedition rows (a company database with
// `rows` vouchers in expedition, each with the history of the states it went through) against a
// raw indexed fetch of the same rows in the same run: the board built and its list of the state
// opened. Prints the ratio (should stay within 2), and the ratio against the same rows with the
// columns the board shows, fetched raw through the current-state index the board reads by (also
// within 2); needs the private server's CORVANTA_DB_*.
//
//     bash scripts/bench.sh expedition_board [rows]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "operations/expedicion/frmexpedicionppal.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Medicion(const QStringList &args)
{
    const int rows = bench::Argumento(args, 1, 10, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("btablero"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    constexpr qint64 kEntidad = 5;
    constexpr int kEstado = 30;
    bench::SembrarEntidadIva(db, kEntidad, 1);
    bench::run(db, QStringLiteral("SET SESSION max_recursive_iterations = %1").arg(rows + 10));
    const auto serieDe = [](int n) {
        return QStringLiteral(
            "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) ")
            .arg(n);
    };
    const QString serie = serieDe(rows);
    bench::run(db,
        QStringLiteral("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Id_Sucursal, Codigo, "
                       "Nombre, Clase, Estado) ")
            + serieDe(500)
            + QStringLiteral("SELECT n, %1, 1, CONCAT('C', n), CONCAT('Cliente ', n), 'C', 20 "
                             "FROM s")
                  .arg(kEntidad));
    bench::run(db,
        QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, Id_Sucursal, Id_PtoVta, "
                       "TipoComprobante, NroPtoVta, NroComprobante, Fecha, Id_Empresa, Total, "
                       "Estado) ")
            + serie
            + QStringLiteral("SELECT n, %1, 1, 1, 13, '0001', LPAD(n, 8, '0'), '2026-01-01', "
                             "MOD(n, 500) + 1, n, 2 FROM s")
                  .arg(kEntidad));
    bench::run(db,
        QStringLiteral("INSERT INTO ExpedicionComprobantes (Id_ExpComp, Id_Entidad, Id_Sucursal, "
                       "Id_Comprobante, Id_Empresa, FechaHoraAlta, Expreso, Id_Usuario, Estado) ")
            + serie
            + QStringLiteral("SELECT n, %1, 1, n, MOD(n, 500) + 1, '2026-01-01 08:00:00', "
                             "CONCAT('Expreso ', MOD(n, 7)), 1, 5 FROM s")
                  .arg(kEntidad));
    // Every voucher went through the states up to its current one (one in five in each).
    bench::run(db,
        QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp (Id_ExpComp, Id_EstadoExp, "
                       "FechaHoraAlta, Id_Usuario, Estado) ")
            + serie
            + QStringLiteral("SELECT n, E.Id_EstadoExp, '2026-01-01 08:00:00', 1, "
                             "IF(E.Secuencia = 1 + MOD(n, 5), 5, 9) FROM s JOIN "
                             "ExpedicionEstados AS E ON (E.Secuencia <= 1 + MOD(n, 5)) ORDER BY "
                             "n, E.Secuencia"));
    // The current-state column, as the state changes write it.
    bench::run(db,
        QStringLiteral("UPDATE ExpedicionComprobantes AS E JOIN ExpedicionComprobantesEstadosExp "
                       "AS H ON (H.Id_ExpComp = E.Id_ExpComp) AND (H.Estado = 5) SET "
                       "E.Id_EstadoExpActual = H.Id_EstadoExp"));
    bench::run(db,
        QStringLiteral("ANALYZE TABLE ExpedicionComprobantes, "
                       "ExpedicionComprobantesEstadosExp, Facturas, Empresas"));
    RefrescarTablasSistema();
    PosicionarEntidad(kEntidad);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(1, false, true);
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");
    UsuarioActual.FiltraSisXEntActiva = true;
    FijarEsSupervisor([] { return true; });

    // The same rows fetched raw through the history's index.
    const QString crudo = QStringLiteral(
        "SELECT E.Id_ExpComp, E.Id_Comprobante, E.Id_Empresa, E.FechaHoraAlta, E.Expreso FROM "
        "ExpedicionComprobantesEstadosExp AS H JOIN ExpedicionComprobantes AS E ON (E.Id_ExpComp "
        "= H.Id_ExpComp) WHERE (H.Id_EstadoExp = %1) AND (H.Estado = 5)")
                              .arg(kEstado);
    // The same rows with what the board shows of each (the voucher's type and number, the
    // customer's code), raw through the current-state column's index the board reads by.
    const QString crudoColumna = QStringLiteral(
        "SELECT E.Id_ExpComp, E.Id_Comprobante, E.Id_Empresa, E.FechaHoraAlta, E.Expreso, "
        "T.NombreAbreviado, F.NroPtoVta, F.NroComprobante, EM.Codigo FROM ExpedicionComprobantes "
        "AS E FORCE INDEX (Inx4) LEFT JOIN Facturas AS F ON (F.Id_Comprobante = E.Id_Comprobante) "
        "LEFT JOIN TiposComprobantes AS T ON (T.Tipo = F.TipoComprobante) LEFT JOIN Empresas AS "
        "EM ON (EM.Id_Empresa = E.Id_Empresa) WHERE (E.Id_EstadoExpActual = %1) AND "
        "(E.Id_Entidad = %2) ORDER BY E.FechaHoraAlta, E.Id_ExpComp")
                                     .arg(kEstado)
                                     .arg(kEntidad);
    std::vector<double> plano, tablero, columna;
    long long checksum = 0;
    int filas = 0;
    for (int ronda = 0; ronda < 5; ++ronda) {
        QElapsedTimer t;
        t.start();
        {
            TFrmExpedicionPpal f;
            f.ConsultarExpedicion(kEstado);
            filas = f.MyQExpedicion->recordCount();
            checksum += f.IdExpCompActual();
            tablero.push_back(t.nsecsElapsed() / 1e6);
        }
        plano.push_back(bench::lecturaPlana(db, crudo, checksum));
        columna.push_back(bench::lecturaPlana(db, crudoColumna, checksum));
    }
    bench::BorrarBaseEmpresa(db, base);
    const double mp = bench::median(plano), mt = bench::median(tablero),
                 mc = bench::median(columna);
    std::printf(
        "Expedition board, one state among %d expedition rows (%d rows shown):\n", rows, filas);
    std::printf("raw indexed fetch of the same rows: %.1f ms (median of 5)\n", mp);
    std::printf("board (form and its list): %.1f ms (median of 5)\n", mt);
    std::printf("ratio board/raw: %.2f (%s)\n", mt / mp, mt <= 2 * mp ? "within 2" : "OVER 2");
    std::printf("raw fetch of the same rows with the board's columns, through the current-state "
                "index: %.1f ms (median of 5); ratio board/that: %.2f (%s)\n",
        mc, mt / mc, mt <= 2 * mc ? "within 2" : "OVER 2");
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
