// Recalculating every line and the totals of a 512-line invoicing draft through the routines of
// an edit without a window (RecalcularItems + CalcularTotalesComprobante: each line read,
// computed exactly and posted through the live query, then the totals by VAT rate and the other
// taxes) against reading the same rows and writing the same columns with plain prepared
// statements, on the same server in the same run. Prints times and the ratio; needs the private
// server's CORVANTA_DB_*.
//
//     build/bench/bench_draft_recalc [repetitions]

#include "bench/arranque.h"
#include "bench/basefacturacion.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/importe.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/edicioncomprobante.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/dtmodconnection.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRenglones = 512;

using bench::run;

// The columns the routines write on each line (the line calculation and the totals' margins).
const QStringList &columnasEscritas()
{
    static const QStringList c { "CantTotal", "Tipo", "ImporteNetoTotalBase",
        "ImporteNetoGravadoBase", "ImporteNetoNoGravadoBase", "ImporteImpInternoPorcBase",
        "ImporteImpInternoTotalBase", "ImporteIVABase", "ImporteIVARNIBase",
        "ImporteImpuestosDescontablesBase", "TotalSinImpuestoIncluido", "TotalImpuestoIncluido",
        "TotalSinImpuestoIncluidoFinal", "TotalImpuestoIncluidoFinal", "ImportePantallaunitario",
        "ImportePantallaunitarioSD", "ImportePantalla", "ImportePantallaSD",
        "ImporteComisionVendedor", "GananciaPantallaunitario", "GananciaPantallaTotal",
        "CostoPantallaTotal", "TotalCDescFRM", "TotalSDescFRM", "TotalImpDescFRM",
        "TotalxCantCDescFRM", "TotalxCantSDescFRM", "TotalxCantImpDescFRM",
        "TotalxCantNetoGravadoCDescFRM", "TotalxCantNetoNoGravadoCDescFRM" };
    return c;
}

// Reads every line of the draft and writes the same columns back, one prepared UPDATE a line,
// then the header: the I/O of a recalculation without its arithmetic or its datasets.
bool plano(QSqlDatabase db, qint64 id)
{
    QSqlQuery lee(db);
    lee.setNumericalPrecisionPolicy(QSql::HighPrecision);
    lee.prepare(QStringLiteral("SELECT * FROM TMP_ComprobanteDetalle WHERE Id_TmpComp = ? "
                               "ORDER BY NroRenglon"));
    lee.addBindValue(id);
    if (!lee.exec())
        return false;
    QStringList sets;
    for (const QString &c : columnasEscritas())
        sets << c + QStringLiteral(" = ?");
    QSqlQuery escribe(db);
    escribe.prepare(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET %1 WHERE Id_TmpCompDet = ?")
                        .arg(sets.join(QStringLiteral(", "))));
    while (lee.next()) {
        const QSqlRecord r = lee.record();
        for (const QString &c : columnasEscritas())
            escribe.addBindValue(r.value(c));
        escribe.addBindValue(r.value(QStringLiteral("Id_TmpCompDet")));
        if (!escribe.exec())
            return false;
    }
    return run(db,
        QStringLiteral("UPDATE TMP_Comprobante SET TotalFinal = TotalFinal, "
                       "NetoTotal = NetoTotal WHERE Id_TmpComp = %1")
            .arg(id));
}

int Medicion(const QStringList &args)
{
    const int repeticiones = bench::Argumento(args, 1, 1, 5);
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("bfac"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();

    double rutina = 0, rutinaCambiando = 0, directo = 0;
    QString total, totalOtraVez;
    {
        // The edit alone, as a routine without a window holds it.
        auto frm = std::make_unique<TEdicionComprobante>();
        frm->InicFacturador();
        const qint64 id = frm->IdCompTmp();
        // Mixed lines: three rates, discounts, quantities with decimals, a fixed internal tax.
        run(db,
            QStringLiteral(
                "INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Descripcion, "
                "Cantidad, "
                "Piezas, Id_TasaIva, PorcGravadoIVA, PorcDescuento, ImporteImpInternoFijoBase, "
                "CostoPantallaunitario, ImportePantallaunitarioSD) "
                "SELECT %1, seq, CONCAT('Artículo ', seq), 1 + (seq MOD 7) / 4, 1, "
                "ELT(1 + seq MOD 3, 4, 5, 9), 100, seq MOD 4 * 2.5, IF(seq MOD 5 = 0, 1.25, 0), "
                "seq MOD 50 + 3.33, 10 + (seq * 37 MOD 1000) / 7 FROM seq_1_to_%2")
                .arg(id)
                .arg(kRenglones));
        run(db,
            QStringLiteral("UPDATE TMP_Comprobante SET CodCondIVA = 1, PorcDescuento = '5+2' "
                           "WHERE Id_TmpComp = %1")
                .arg(id));
        frm->MyQCompTMP()->refresh();
        RecalcularItems(*frm, false); // warm-up
        CalcularTotalesComprobante(*frm);

        QElapsedTimer t;
        t.start();
        for (int i = 0; i < repeticiones; ++i) {
            RecalcularItems(*frm, false);
            CalcularTotalesComprobante(*frm);
        }
        rutina = t.nsecsElapsed() / 1e6 / repeticiones;
        // Every line changes on each pass: the seller's commission alternates.
        double cambiando = 0;
        for (int i = 0; i < repeticiones; ++i) {
            platform::Query &cab = *frm->MyQCompTMP();
            cab.edit();
            cab.fieldByName(QStringLiteral("PorcComisionVendedor"))
                .setAsDecimal(i % 2 ? QStringLiteral("0") : QStringLiteral("5"));
            cab.post();
            t.restart();
            RecalcularItems(*frm, false);
            CalcularTotalesComprobante(*frm);
            cambiando += t.nsecsElapsed() / 1e6;
        }
        rutinaCambiando = cambiando / repeticiones;
        total = frm->MyQCompTMP()->fieldByName(QStringLiteral("TotalFinal")).asString();
        RecalcularItems(*frm, false);
        CalcularTotalesComprobante(*frm);
        totalOtraVez = frm->MyQCompTMP()->fieldByName(QStringLiteral("TotalFinal")).asString();

        plano(db, id);
        t.restart();
        for (int i = 0; i < repeticiones; ++i)
            if (!plano(db, id))
                std::fprintf(stderr, "plain statements failed\n");
        directo = t.nsecsElapsed() / 1e6 / repeticiones;
    }

    bench::BorrarBaseEmpresa(db, base);

    std::printf("draft of %d lines, %d repetitions\n", kRenglones, repeticiones);
    std::printf("plain read + %d updates: %.1f ms\n", kRenglones, directo);
    std::printf("routines (every line + totals), draft unchanged: %.1f ms, ratio %.2f\n", rutina,
        directo > 0 ? rutina / directo : 0.0);
    std::printf("routines (every line + totals), every line changed: %.1f ms, ratio %.2f\n",
        rutinaCambiando, directo > 0 ? rutinaCambiando / directo : 0.0);
    std::printf("TotalFinal %s, again %s%s\n", qPrintable(total), qPrintable(totalOtraVez),
        total == totalOtraVez ? "" : "  MISMATCH");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
