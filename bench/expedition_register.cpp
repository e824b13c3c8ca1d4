// Expedition registrations measured in one run, 8 workstations at once, each a process of its
// own: vouchers registered through InsertarComprobanteExpedicion (one unit per voucher: the
// expedition row and its first-state history row with the id its insert returned) against the
// same two rows written by plain client statements (literal text), one transaction per voucher.
// Prints the rates and their ratio (should reach at least half), and checks that every
// expedition row has exactly one history row. Needs the private server's CORVANTA_DB_*
// (scripts/bench.sh expedition_register).
//
//     build/bench/bench_expedition_register [vouchers per workstation]

#include "bench/arranque.h"
#include "bench/basefacturacion.h"
#include "bench/procesos.h"
#include "bench/reproduccion.h"
#include "foundation/tiposcomprobantenombres.h"
#include "operations/expedicion/expedicion.h"
#include "session/usuarios.h"
#include "tests/support/testdb.h"
#include "vouchers/tiposcomprobantes.h"

#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

using bench::kPuestos;

// The same two rows by plain statements in one transaction.
bool registroPlano(QSqlQuery &q, qint64 idComprobante, int puesto)
{
    const auto ejecutar
        = [&q](const QString &sql) { return bench::reproduccion::ejecutar(q, sql); };
    bool bien = ejecutar(QStringLiteral("START TRANSACTION"))
        && ejecutar(QStringLiteral("INSERT INTO ExpedicionComprobantes (Id_Entidad, Id_Sucursal, "
                                   "Id_Comprobante, Id_Empresa, FechaHoraAlta, Id_EmpTransporte, "
                                   "Expreso, Id_Usuario, Estado, Id_EstadoExpActual) VALUES (5, "
                                   "1, %1, %2, CURRENT_TIMESTAMP(), 0, '', 7, 5, "
                                   "GetPrimerEstadoExpedicion())")
                        .arg(idComprobante)
                        .arg(puesto));
    const QString id = bien ? q.lastInsertId().toString() : QString();
    bien = bien
        && ejecutar(QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp (Id_ExpComp, "
                                   "Id_EstadoExp, FechaHoraAlta, Id_Usuario, Estado) VALUES (%1, "
                                   "GetPrimerEstadoExpedicion(), CURRENT_TIMESTAMP(), 7, 5)")
                        .arg(id))
        && ejecutar(QStringLiteral("COMMIT"));
    if (!bien)
        q.exec(QStringLiteral("ROLLBACK"));
    return bien;
}

// A workstation (--puesto base kind workstation count start): "programa" through the program's
// routine, "plano" by plain statements.
int puesto(const QStringList &a)
{
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, a[2]))
        return 1;
    PosicionarEntidad(5);
    PosicionarSucursal(1);
    InicializarTiposComprobantes(2, false, true);
    UsuarioActual.IdUsuario = 7;
    const bool plano = a[3] == QLatin1String("plano");
    const int p = a[4].toInt();
    const int cantidad = a[5].toInt();
    int fallas = 0;
    {
        QSqlQuery q(DtMod->MyConnection->sqlDatabase());
        bench::EsperarLargada(a[6]);
        for (int i = 0; i < cantidad; ++i) {
            // Each side its own vouchers: the program's above a million.
            const qint64 id = (plano ? 0 : 1000000) + qint64(p) * 100000 + i + 1;
            if (plano) {
                if (!registroPlano(q, id, p))
                    ++fallas;
                continue;
            }
            TRComprobante c;
            c.IdComprobante = qint32(id);
            c.TipoComprobante = TipoCmp::FacturaA;
            c.IdEmpresa = p;
            try {
                InsertarComprobanteExpedicion(c);
            } catch (const platform::DatabaseError &) {
                ++fallas;
            }
        }
    }
    bench::AvisarFin(fallas);
    LiberarDtMod();
    return 0;
}

qint64 valor(QSqlDatabase db, const QString &sql)
{
    return testsupport::firstValue(db, sql).value_or(-1).toLongLong();
}

int Medicion(const QStringList &args)
{
    const int cada = bench::Argumento(args, 1, 5, 300);
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("bexpedicion"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    const auto lado = [&](const char *clase) {
        return bench::EnPuestos(kPuestos, [&](int p) {
            return QStringList { QStringLiteral("--puesto"), base, QString::fromLatin1(clase),
                QString::number(p + 1), QString::number(cada) };
        });
    };
    // Plain first, so that the program's side does not warm the tables for it alone.
    const double msPlano = lado("plano");
    const double msPrograma = lado("programa");
    const int cantidad = kPuestos * cada;
    bool bien = msPlano > 0 && msPrograma > 0;
    if (bien) {
        const double rPrograma = cantidad * 1000.0 / msPrograma;
        const double rPlano = cantidad * 1000.0 / msPlano;
        std::printf("Registros de expedición: InsertarComprobanteExpedicion %.0f/s, sentencias "
                    "planas %.0f/s, razón %.2f (%s)\n",
            rPrograma, rPlano, rPrograma / rPlano,
            rPrograma >= rPlano / 2 ? "al menos la mitad" : "MENOS DE LA MITAD");
    } else {
        std::printf("Registros de expedición: falló un puesto\n");
    }
    const qint64 filas = valor(db, QStringLiteral("SELECT COUNT(*) FROM ExpedicionComprobantes"));
    const qint64 huerfanas = valor(db,
        QStringLiteral("SELECT COUNT(*) FROM ExpedicionComprobantes E WHERE (SELECT COUNT(*) FROM "
                       "ExpedicionComprobantesEstadosExp H WHERE H.Id_ExpComp = E.Id_ExpComp) "
                       "<> 1"));
    std::printf("Filas: %lld de %d, sin exactamente una fila de historial: %lld\n", filas,
        2 * cantidad, huerfanas);
    bien = bien && filas == 2 * cantidad && huerfanas == 0;
    LiberarDtMod();
    return bien ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion, { { "--puesto", 6, puesto } });
}
