// Journal entries measured in one run, 8 workstations at once, each a process of its own:
// - entries typed by hand, saved through GrabarAsientoNuevo (one unit per entry: the settings row
//   locked, the number taken, header and lines written, the number advanced), against the same
//   rows written by plain client statements (literal text) under the same settings-row lock, one
//   transaction per entry;
// - invoices saved through the invoicing final save on 8 points of sale (each workstation its own
//   customer and articles) with automatic entries on, against the same saves with them off.
// Prints the rates and their ratios (each should reach at least half) and the entry numbers
// handed out other than once or skipped (should be none), and checks that every invoice saved
// with entries on is booked once. Needs the private server's CORVANTA_DB_*
// (scripts/bench.sh journal_entries).
//
//     build/bench/bench_journal_entries [entries per workstation] [invoices per workstation]

#include "accounting/asientos.h"
#include "accounting/dtmodcontab.h"
#include "bench/arranque.h"
#include "bench/basefacturacion.h"
#include "bench/procesos.h"
#include "bench/reproduccion.h"
#include "tests/invoicing/grabacion_prueba.h"

#include <QSqlQuery>
#include <cstdio>
#include <vector>

namespace {

using bench::kPuestos;

// Accounts of the books: cash, customers, sales, VAT.
constexpr int kCaja = 1, kDeudores = 2, kVentas = 3, kIva = 4;

bool sembrarContabilidad(QSqlDatabase db)
{
    QStringList sql {
        QStringLiteral("INSERT INTO ContabEjercicios (Id_Ejercicio, Id_Entidad, Periodo, FDesde, "
                       "FHasta) VALUES (1, 5, '2026', '2026-01-01', '2026-12-31')"),
        QStringLiteral("INSERT INTO ContabCuentas (Id_CuentaContab, Id_Entidad, Codigo, "
                       "Descripcion, Imputable) VALUES (%1, 5, '1', 'Caja', TRUE), (%2, 5, '2', "
                       "'Deudores', TRUE), (%3, 5, '3', 'Ventas', TRUE), (%4, 5, '4', 'IVA DF', "
                       "TRUE)")
            .arg(kCaja)
            .arg(kDeudores)
            .arg(kVentas)
            .arg(kIva),
        // The books are in use.
        QStringLiteral("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) "
                       "VALUES (1, 3605, 20)"),
        // Every customer, article and VAT rate imputed, and the cash.
        QStringLiteral("INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
                       "Id_TipoImputContab, Id_Objeto, Id_Provincia, Codigo, Id_CuentaContab1, "
                       "Id_CuentaContab2) SELECT 5, 2, 20, Id_Empresa, 0, Codigo, %1, NULL FROM "
                       "Empresas")
            .arg(kDeudores),
        QStringLiteral("INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
                       "Id_TipoImputContab, Id_Objeto, Id_Provincia, Codigo, Id_CuentaContab1, "
                       "Id_CuentaContab2) SELECT 5, 2, 22, Id_Articulo, 0, Codigo, %1, %1 FROM "
                       "Articulos")
            .arg(kVentas),
        QStringLiteral("INSERT INTO ContabImputacion (Id_Entidad, Id_GrupoImputacionContab, "
                       "Id_TipoImputContab, Id_Objeto, Id_Provincia, Codigo, Id_CuentaContab1) "
                       "VALUES (5, 1, 1, 5, 0, 'IVAdf21', %1), (5, 1, 1, 4, 0, 'IVAdf105', %1), "
                       "(5, 3, 30, 0, 0, 'CAJA', %2)")
            .arg(kIva)
            .arg(kCaja),
    };
    for (const QString &s : sql)
        if (!bench::run(db, s))
            return false;
    // The settings row as the first accounting call makes it, then its fiscal year and switch.
    {
        MsjGuion guion;
        if (!AbrirContabDatos(false))
            return false;
    }
    return bench::run(db,
        QStringLiteral("UPDATE ContabDatos SET Id_EjercicioActivo = 1, GeneraAsientosAuto = TRUE"));
}

TAsientoConDetalle asientoAMano(int puesto)
{
    TAsientoConDetalle a;
    a.A.Fecha = CodificarFecha(2026, 3, 10);
    a.A.Concepto = QStringLiteral("Aporte del puesto %1").arg(puesto);
    a.Agregar(kCaja, TImporte::DesdeTexto(QStringLiteral("150.25")), TImporte());
    a.Agregar(kDeudores, TImporte(), TImporte::DesdeTexto(QStringLiteral("150.25")));
    return a;
}

// The same entry by plain statements: one transaction that takes the settings row first.
bool asientoPlano(QSqlQuery &q, qint64 idContabDato, int puesto)
{
    const auto ejecutar
        = [&q](const QString &sql) { return bench::reproduccion::ejecutar(q, sql); };
    bool bien = ejecutar(QStringLiteral("START TRANSACTION"))
        && ejecutar(QStringLiteral("SELECT ProxNroAsiento FROM ContabDatos WHERE Id_ContabDato = "
                                   "%1 FOR UPDATE")
                        .arg(idContabDato))
        && q.next();
    const qint64 nro = bien ? q.value(0).toLongLong() : 0;
    bien = bien
        && ejecutar(QStringLiteral("INSERT INTO ContabAsientos (Id_Entidad, Id_Ejercicio, Fecha, "
                                   "NroAsiento, Concepto, Divisa, CotizacionDivisa) VALUES (5, 1, "
                                   "'2026-03-10', %1, 'Aporte del puesto %2', 'P', 1)")
                        .arg(nro)
                        .arg(puesto));
    const QString id = bien ? q.lastInsertId().toString() : QString();
    bien = bien
        && ejecutar(QStringLiteral("INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, "
                                   "Fecha, Id_Asiento, Id_CuentaContab, ValorDebe, ValorHaber) "
                                   "VALUES (5, 1, '2026-03-10', %1, %2, 150.25, 0), (5, 1, "
                                   "'2026-03-10', %1, %3, 0, 150.25)")
                        .arg(id)
                        .arg(kCaja)
                        .arg(kDeudores))
        && ejecutar(QStringLiteral("UPDATE ContabDatos SET ProxNroAsiento = %1 WHERE "
                                   "Id_ContabDato = %2")
                        .arg(nro + 1)
                        .arg(idContabDato))
        && ejecutar(QStringLiteral("COMMIT"));
    if (!bien)
        q.exec(QStringLiteral("ROLLBACK"));
    return bien;
}

// A workstation of entries (--asientos base kind workstation count start): "programa" through
// the program's store, "plano" by plain statements.
int puestoAsientos(const QStringList &a)
{
    CrearDtMod();
    if (!testsupport::openOnTestServer(DtMod->MyConnection, a[2]))
        return 1;
    PosicionarEntidad(5);
    PosicionarSucursal(1);
    const bool plano = a[3] == QLatin1String("plano");
    const int puesto = a[4].toInt();
    const TAsientoConDetalle asiento = asientoAMano(puesto);
    {
        MsjGuion guion;
        if (!AbrirContabDatos())
            return 1;
    }
    const qint64 idContabDato = ContabDatos().IdContabDato;
    int fallas = 0;
    {
        QSqlQuery q(DtMod->MyConnection->sqlDatabase());
        bench::EsperarLargada(a[6]);
        for (int i = 0; i < a[5].toInt(); ++i) {
            const bool bien = plano ? asientoPlano(q, idContabDato, puesto)
                                    : GrabarAsientoNuevo(asiento, {}).Ok;
            if (!bien)
                ++fallas;
        }
    }
    bench::AvisarFin(fallas);
    LiberarDtMod();
    return 0;
}

// An invoicing workstation (--facturas base count ptovta customer code:quantity,... on|off
// largada): sales on account as the program posts them, booked when "on".
int puestoFacturas(const QStringList &a)
{
    const pruebas::TBorradorPuesto borrador = bench::BorradorDePuesto(a, 4);
    const bool asientos = a[7] == QLatin1String("on");
    pruebas::PuestoDeGrabacion(
        a[2], a[3].toInt(), a[8], true,
        [asientos](
            TServiciosGrabacionFacturador &p, const TServiciosGrabacionFacturador &programa) {
            bench::CobroDelPrograma(p, programa);
            if (asientos) {
                p.GeneraAsientosAuto = programa.GeneraAsientosAuto;
                p.GenerarAsientoComprobante = programa.GenerarAsientoComprobante;
            }
        },
        borrador);
    return 0;
}

qint64 valor(QSqlDatabase db, const QString &sql)
{
    return testsupport::firstValue(db, sql).value_or(-1).toLongLong();
}

void informar(const char *que, int cantidad, double msPrograma, double msReferencia,
    const char *programa, const char *referencia)
{
    if (msPrograma < 0 || msReferencia < 0) {
        std::printf("%s: falló un puesto\n", que);
        return;
    }
    const double rPrograma = cantidad * 1000.0 / msPrograma;
    const double rReferencia = cantidad * 1000.0 / msReferencia;
    std::printf("%s: %s %.0f/s, %s %.0f/s, razón %.2f (%s)\n", que, programa, rPrograma, referencia,
        rReferencia, rPrograma / rReferencia,
        rPrograma >= rReferencia / 2 ? "al menos la mitad" : "MENOS DE LA MITAD");
}

int Medicion(const QStringList &args)
{
    const int asientos = bench::Argumento(args, 1, 5, 200);
    const int facturas = bench::Argumento(args, 2, 5, 30);
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("bjournal"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    bench::SembrarVentasPorPuesto(db);
    if (!sembrarContabilidad(db))
        return 2;

    const auto deAsientos = [&](const char *clase) {
        return bench::EnPuestos(kPuestos, [&](int p) {
            return QStringList { QStringLiteral("--asientos"), base, QString::fromLatin1(clase),
                QString::number(p), QString::number(asientos) };
        });
    };
    const auto deFacturas = [&](const char *conAsientos) {
        return bench::EnPuestos(kPuestos, [&](int p) {
            QStringList lineas;
            for (int k = 1; k <= bench::LineasDelPuesto(p); ++k)
                lineas << QStringLiteral("%1:%2")
                              .arg(QString::fromLatin1(bench::CodigoArticulo(p, k, true)))
                              .arg(k);
            return QStringList { QStringLiteral("--facturas"), base, QString::number(facturas),
                QString::number(p + 1), QStringLiteral("C%1").arg(40 + p), lineas.join(u','),
                QString::fromLatin1(conAsientos) };
        });
    };

    // Plain first, so that the program's side does not warm the tables for it alone.
    const double msPlano = deAsientos("plano");
    const double msPrograma = deAsientos("programa");
    informar("Asientos a mano", kPuestos * asientos, msPrograma, msPlano, "GrabarAsientoNuevo",
        "sentencias planas");
    const qint64 sinAsiento = valor(db, QStringLiteral("SELECT COUNT(*) FROM Facturas"));
    const double msSin = deFacturas("off");
    const qint64 facturasSin
        = valor(db, QStringLiteral("SELECT COUNT(*) FROM Facturas")) - sinAsiento;
    const double msCon = deFacturas("on");
    informar("Facturas en 8 puntos de venta", kPuestos * facturas, msCon, msSin,
        "con asientos automáticos", "sin ellos");

    const qint64 total = valor(db, QStringLiteral("SELECT COUNT(*) FROM ContabAsientos"));
    const qint64 desvios = valor(db,
        QStringLiteral("SELECT (COUNT(*) - COUNT(DISTINCT NroAsiento)) + (MIN(NroAsiento) <> 1) + "
                       "(MAX(NroAsiento) <> COUNT(*)) FROM ContabAsientos"));
    const qint64 facturasCon
        = valor(db, QStringLiteral("SELECT COUNT(*) FROM Facturas")) - sinAsiento - facturasSin;
    const qint64 asentadas = valor(db,
        QStringLiteral("SELECT COUNT(DISTINCT R.Id_Comp) FROM ContabRAsientosComprobantes R "
                       "WHERE R.Estado = 20"));
    const qint64 dobles = valor(db,
        QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT Id_Comp) FROM "
                       "ContabRAsientosComprobantes WHERE Estado = 20"));
    std::printf("Asientos: %lld, números repetidos o salteados: %lld; facturas con asientos: "
                "%lld, asentadas: %lld, asentadas dos veces: %lld; próximo número %lld\n",
        total, desvios, facturasCon, asentadas, dobles,
        valor(db, QStringLiteral("SELECT ProxNroAsiento FROM ContabDatos")));
    const bool bien = desvios == 0 && asentadas == facturasCon && dobles == 0
        && total == 2LL * kPuestos * asientos + facturasCon;
    std::printf(
        "%s\n", bien ? "Sin huecos ni duplicados." : "FALLA: huecos, duplicados o faltantes.");
    LiberarDtMod();
    return bien ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion,
        { { "--asientos", 6, puestoAsientos }, { "--facturas", 8, puestoFacturas } });
}
