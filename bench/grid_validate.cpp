// A quantity typed on the last line of a voucher being edited, without a window, and validated
// (ValidarCeldaDetalle: the line recomputed and posted, the totals by VAT rate adjusted, the
// limit check) on a 400-line draft against the same on a 10-line draft, in the same run; also
// on the first line of the 400-line draft. The validation should cost about the same whatever
// the draft's size: only the changed line is read and written again, the other lines' share of
// the totals is kept. Prints the median times, their ratios and the rows the server updated per
// validation (the session's Handler_update). Needs the private server's CORVANTA_DB_*.
//
//     build/bench/bench_grid_validate [repetitions]

#include "bench/arranque.h"
#include "bench/basefacturacion.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/celdasgrilla.h"
#include "invoicing/edicioncomprobante.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "session/usuarios.h"
#include "tests/support/dtmodconnection.h"
#include "vouchers/tiposcomprobantes.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::run;

long long filasActualizadas(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_update'")) || !q.next())
        return 0;
    return q.value(1).toLongLong();
}

struct TMedida
{
    double Ms = 0;
    double MsPrimero = 0; // the same on the first line
    double Filas = 0;
    QString Total;
};

TMedida medir(QSqlDatabase db, int renglones, int repeticiones)
{
    auto ed = std::make_unique<TEdicionComprobante>();
    ed->InicFacturador();
    ed->InicializoComp = true;
    const qint64 id = ed->IdCompTmp();
    run(db,
        QStringLiteral(
            "INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, CodigoArticulo, "
            "Descripcion, "
            "Cantidad, Piezas, Id_TasaIva, PorcAlicuotaIVA, PorcGravadoIVA, PorcDescuento, "
            "ImportePantallaunitarioSD, ImportePantallaunitario, Inicializo) "
            "SELECT %1, seq, CONCAT('L', seq), CONCAT('Artículo ', seq), 1 + seq MOD 3, 1, "
            "ELT(1 + seq MOD 3, 4, 5, 9), ELT(1 + seq MOD 3, 10.5, 21, 2.5), 100, seq MOD 4 * 2.5, "
            "10 + (seq * 37 MOD 1000) / 7, 10 + (seq * 37 MOD 1000) / 7, 1 FROM seq_1_to_%2")
            .arg(id)
            .arg(renglones));
    run(db,
        QStringLiteral("UPDATE TMP_Comprobante SET Tipo = 1, CodCondIVA = 2 WHERE Id_TmpComp = %1")
            .arg(id));
    ed->MyQCompTMP()->refresh();
    RecalcularItems(*ed, false);
    CalcularTotalesComprobante(*ed);

    platform::Query &d = *ed->MyQCompDetTMP();
    long long filas = 0;
    // The median time of validating a quantity typed on the last (or first) line.
    const auto validar = [&](bool ultimo, long long *filasActualizadasEn) {
        std::vector<double> tiempos;
        for (int i = 0; i < repeticiones + 1; ++i) {
            if (ultimo)
                d.last();
            else
                d.first();
            d.edit();
            d.fieldByName(QStringLiteral("Cantidad")).setAsDecimal(QString::number(2 + i % 5));
            d.post();
            ed->CambioDBGrid = true;
            const long long antes = filasActualizadas(db);
            QElapsedTimer t;
            t.start();
            ValidarCeldaDetalle(*ed, QStringLiteral("Cantidad"), false);
            const double ms = t.nsecsElapsed() / 1e6;
            if (i == 0)
                continue; // warm-up
            tiempos.push_back(ms);
            if (filasActualizadasEn)
                *filasActualizadasEn += filasActualizadas(db) - antes;
        }
        return bench::median(tiempos);
    };
    const double primero = validar(false, nullptr);
    const double ultimo = validar(true, &filas);
    // With FASES set, where the time goes on that draft.
    if (qEnvironmentVariableIsSet("FASES")) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 5; ++i)
            CalcularTotalesComprobante(*ed);
        std::printf("  %d lines: totals alone %.2f ms\n", renglones, t.nsecsElapsed() / 5e6);
        t.restart();
        for (int i = 0; i < 5; ++i)
            for (int r = 1; r <= d.recordCount(); ++r)
                d.setRecNo(r);
        std::printf("  %d lines: cursor walk alone %.2f ms\n", renglones, t.nsecsElapsed() / 5e6);
        t.restart();
        const int pos = d.fieldByName(QStringLiteral("ImporteNetoTotalBase")).index();
        TImporte suma;
        for (int i = 0; i < 5; ++i)
            for (int r = 1; r <= d.recordCount(); ++r) {
                d.setRecNo(r);
                for (int k = 0; k < 27; ++k)
                    suma += ImporteCampo(d.field(pos), TModoRedondeo::MitadAlejandoseDeCero);
            }
        std::printf("  %d lines: walk + 27 reads %.2f ms\n", renglones, t.nsecsElapsed() / 5e6);
        t.restart();
        for (int i = 0; i < 5; ++i)
            d.refresh();
        std::printf("  %d lines: refresh alone %.2f ms\n", renglones, t.nsecsElapsed() / 5e6);
        t.restart();
        for (int i = 0; i < 5; ++i) {
            d.last();
            CalcularItem(*ed, false, false, TImporte(7));
        }
        std::printf("  %d lines: line alone %.2f ms\n", renglones, t.nsecsElapsed() / 5e6);
    }
    return { ultimo, primero, double(filas) / repeticiones,
        ed->MyQCompTMP()->fieldByName(QStringLiteral("TotalFinal")).asString() };
}

int Medicion(const QStringList &args)
{
    const int repeticiones = bench::Argumento(args, 1, 1, 15);
    const QString base = bench::AbrirBaseFacturacion(QStringLiteral("bgrid"));
    if (base.isEmpty())
        return 2;
    UsuarioActual.IdUsuario = 1;
    UsuarioActual.Usuario = QStringLiteral("bench");
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();

    const TMedida chico = medir(db, 10, repeticiones);
    const TMedida grande = medir(db, 400, repeticiones);

    bench::BorrarBaseEmpresa(db, base);

    std::printf("quantity validated on the last line, median of %d\n", repeticiones);
    std::printf(
        "10-line draft:  %.2f ms, %.1f rows updated per validation\n", chico.Ms, chico.Filas);
    std::printf(
        "400-line draft: %.2f ms, %.1f rows updated per validation\n", grande.Ms, grande.Filas);
    std::printf("ratio 400/10: %.2f (lines x40)\n", chico.Ms > 0 ? grande.Ms / chico.Ms : 0.0);
    std::printf("400-line draft, first line: %.2f ms, last/first %.2f\n", grande.MsPrimero,
        grande.MsPrimero > 0 ? grande.Ms / grande.MsPrimero : 0.0);
    std::printf("TotalFinal %s / %s\n", qPrintable(chico.Total), qPrintable(grande.Total));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
