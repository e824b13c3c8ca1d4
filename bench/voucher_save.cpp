// Vouchers saved per second by 8 workstations through the vouchers' numbered save of a complete
// voucher (GuardarComprobanteNumerado: each workstation a process of its own with its main data
// module; a numbered invoice of 3 to 5 lines of articles that keep stock, 2 VAT rows and a stock
// movement per line, one unit of work that locks the numerator row for its final call) against
// the rows those saves stored, replayed by 8 other processes with plain client statements in one
// transaction per voucher that holds the numerator row (bench/reproduccion.h). Three layouts: all
// workstations on one point of sale; each on a point of sale of its own; each on a point of sale
// of its own selling its own articles to its own customer (nothing shared). Prints both rates,
// their ratio, numbers skipped or repeated, and the statements one save sends by the number of
// lines; needs the private server's CORVANTA_DB_* (scripts/bench.sh voucher_save).
//
//     build/bench/bench_voucher_save [vouchers per workstation]

#include "bench/arranque.h"
#include "bench/basebench.h"
#include "bench/reproduccion.h"
#include "foundation/dtmod.h"
#include "platform/db/databaseerror.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/sentenciassesion.h"
#include "tests/vouchers/grabacioncompleta.h"
#include "vouchers/tiposcomprobantes.h"

#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kEntidad = grabacion::kEntidad;

// The first article of workstation p's lines: the five shared ones, or five of its own.
int primerArticulo(int p, bool propios)
{
    return grabacion::kPrimerArticulo + (propios ? 5 * (p + 1) : 0);
}

// One complete save of `lineas` lines on the workstation's connection; false (told on stderr)
// when it was not stored.
bool guardar(platform::Connection *c, int i, int lineas, int articulo, int ptoVta, int empresa)
{
    detail::TContextoNumeracion ctx;
    ctx.idEntidad = kEntidad;
    ctx.idSucursal = 1;
    TRComprobante comp = grabacion::plantilla();
    comp.IdPtoVta = ptoVta;
    comp.NroPtoVta = QStringLiteral("%1").arg(ptoVta, 4, 10, QLatin1Char('0'));
    comp.IdEmpresa = empresa;
    comp.CodigoEmpresa = QStringLiteral("C%1").arg(empresa);
    comp.NombreEmpresa = QStringLiteral("Cliente %1").arg(empresa);
    std::vector<TRCompDetalle> renglones(static_cast<size_t>(lineas));
    const auto hijos = [&](const TRComprobante &guardado) {
        for (int r = 1; r <= lineas; ++r)
            grabacion::llenarRenglon(renglones[size_t(r - 1)], guardado, i, r, articulo + r - 1);
        detail::InsertarRenglonesEn(c, renglones);
        grabacion::ivaEn(c, guardado.IdComprobante);
        return true;
    };
    QList<TMovimientoStock> movimientos;
    for (int r = 1; r <= lineas; ++r)
        movimientos.append(
            { articulo + r - 1, 0, 0, 0, -TImporte::DesdeTexto(grabacion::cantidad(i, r)) });
    detail::TNumeroRechazado rechazo;
    try {
        if (detail::GuardarComprobanteNumerado(
                c, ctx, comp, hijos, grabacion::kTablasHijos, rechazo, movimientos)
            == detail::TResultadoNumerado::Guardado)
            return true;
        std::fprintf(stderr, "no se guardó\n");
    } catch (const platform::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
    return false;
}

// A workstation: `cada` saves, the statements of the last one printed.
int puesto(const QString &base, int cada, int lineas, int articulo, int ptoVta, int empresa,
    const QString &largada)
{
    testsupport::connectDtMod(base);
    InicializarTiposComprobantes(1, false, true);
    platform::Connection *c = DtMod->MyConnection;
    bench::EsperarLargada(largada);
    int fallas = 0;
    for (int i = 0; i < cada; ++i) {
        const bool contar = i == cada - 1;
        const std::array<qint64, 7> antes
            = contar ? testsupport::SentenciasDeSesion(c->sqlDatabase()) : std::array<qint64, 7> {};
        if (!guardar(c, i, lineas, articulo, ptoVta, empresa))
            ++fallas;
        if (contar)
            testsupport::AvisarSentencias(c->sqlDatabase(), antes,
                testsupport::firstValue(c->sqlDatabase(),
                    QStringLiteral("SELECT MAX(Id_Comprobante) FROM Facturas WHERE Id_PtoVta = "
                                   "%1 AND Id_Empresa = %2")
                        .arg(ptoVta)
                        .arg(empresa))
                    .value_or(0)
                    .toLongLong());
    }
    bench::AvisarFin(fallas);
    LiberarDtMod();
    return 0;
}

int Medicion(const QStringList &args)
{
    // --puesto base cada lineas articulo ptovta empresa largada

    const int cada = bench::Argumento(args, 1, 5, 100);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bcompl"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    InicializarTiposComprobantes(1, false, true);
    QStringList ptos, articulos;
    for (int p = 0; p < bench::kPuestos; ++p)
        ptos << QStringLiteral("(%1, %2, '%3')")
                    .arg(p + 1)
                    .arg(kEntidad)
                    .arg(p + 1, 4, 10, QLatin1Char('0'));
    for (int a = grabacion::kPrimerArticulo; a < primerArticulo(bench::kPuestos, true); ++a)
        articulos << QStringLiteral("(%1, 'A%1')").arg(a);
    bench::run(db,
        QStringLiteral("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES ")
            + ptos.join(u','));
    for (int p = 0; p < bench::kPuestos; ++p)
        bench::run(db, QStringLiteral("CALL InicNumeradoresComprobantes(%1)").arg(p + 1));
    bench::run(db,
        QStringLiteral("INSERT INTO Articulos (Id_Articulo, Codigo) VALUES ")
            + articulos.join(u','));
    bench::CorrerDistribuciones(
        base, cada, "GuardarComprobanteNumerado", [&](int p, const bench::TDistribucion &d) {
            return QStringList { QStringLiteral("--puesto"), base, QString::number(cada),
                QString::number(bench::LineasDelPuesto(p)),
                QString::number(primerArticulo(p, d.nadaCompartido)),
                QString::number(d.ptoVtaPropio ? p + 1 : 1),
                QString::number(d.nadaCompartido ? 40 + p : 77) };
        });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion,
        { { "--puesto", 8,
              [](const QStringList &args) {
                  return puesto(args[2], args[3].toInt(), args[4].toInt(), args[5].toInt(),
                      args[6].toInt(), args[7].toInt(), args[8]);
              } },
            bench::ModoReplicar() });
}
