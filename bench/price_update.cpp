// General price update over many articles: the preview (fill and compute), the save (header and
// detail in one unit) and the apply through the system's routines, each against the raw SQL of
// the same rows in the same run (plain statements with no unit, no checks and no exact rounding).
// Prints the medians of three runs and the ratios, and how the save grows from a tenth of the
// articles (the categories 0-203 of 2048) to all of them; needs the private server's CORVANTA_DB_*.
// Every timed step starts with the server's purge done, so that no step pays for the rows an
// earlier one deleted.
//
//     build/bench/bench_price_update [articles]

#include "articles/dtmodarticulos.h"
#include "articles/precios/actualizacionprecios.h"
#include "bench/arranque.h"
#include "bench/basebench.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

using bench::run;

double ms(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

const char *kRawPreview[] = {
    "DROP TEMPORARY TABLE IF EXISTS RawPrev",
    "CREATE TEMPORARY TABLE RawPrev LIKE ActualPreciosDetalle",
    "INSERT INTO RawPrev (Id_Articulo, TipoPrecio, Rubro, Divisa, CostoAnt, CostoPos, "
    "Recargos1Ant, Recargos2Ant, "
    "Recargos3Ant, Recargos4Ant, Recargos5Ant, Recargos6Ant, PrecioVenta1Ant, PrecioVenta2Ant, "
    "PrecioVenta3Ant, "
    "PrecioVenta4Ant, PrecioVenta5Ant, PrecioVenta6Ant) SELECT Id_Articulo, 1, Rubro, Divisa, "
    "CostoUltimaCompra, "
    "CostoUltimaCompra, Recargos1, Recargos2, Recargos3, Recargos4, Recargos5, Recargos6, "
    "PrecioVenta1, "
    "PrecioVenta2, PrecioVenta3, PrecioVenta4, PrecioVenta5, PrecioVenta6 FROM Articulos",
    "UPDATE RawPrev SET CostoPos = CostoAnt * 1.1",
    "UPDATE RawPrev SET PrecioVenta1Pos = CostoPos * (1 + Recargos1Ant / 100), PrecioVenta2Pos = "
    "CostoPos * (1 + "
    "Recargos2Ant / 100), PrecioVenta3Pos = CostoPos * (1 + Recargos3Ant / 100), PrecioVenta4Pos = "
    "CostoPos * (1 + "
    "Recargos4Ant / 100), PrecioVenta5Pos = CostoPos * (1 + Recargos5Ant / 100), PrecioVenta6Pos = "
    "CostoPos * (1 + "
    "Recargos6Ant / 100)",
};

// Every column the log keeps, as the routine copies them.
QString rawSave()
{
    QStringList c { QStringLiteral("CostoAnt"), QStringLiteral("CostoPos") };
    for (const char *g :
        { "Recargos%1Ant", "PrecioVenta%1Ant", "Recargos%1Pos", "PrecioVenta%1Pos" })
        for (int i = 1; i <= 6; ++i)
            c << QString::fromLatin1(g).arg(i);
    const QString cols = c.join(QStringLiteral(", "));
    return QStringLiteral(
        "INSERT INTO ActualPreciosDetalle (Id_ActualPrecio, TipoPrecio, Id_Comprobante, "
        "Id_Articulo, "
        "Rubro, Divisa, %1, Actualizar, Estado) SELECT 0, TipoPrecio, Id_Comprobante, Id_Articulo, "
        "Rubro, Divisa, %1, TRUE, 20 FROM PrevPreciosTMP WHERE Actualizar")
        .arg(cols);
}

QString rawApply(qint64 id, const char *suf)
{
    return QStringLiteral(
        "UPDATE Articulos AS A INNER JOIN ActualPreciosDetalle AS D ON D.Id_Articulo = "
        "A.Id_Articulo "
        "SET A.CostoUltimaCompra = D.Costo%2, A.PrecioVenta1 = D.PrecioVenta1%2, A.PrecioVenta2 = "
        "D.PrecioVenta2%2, A.PrecioVenta3 = D.PrecioVenta3%2, A.PrecioVenta4 = D.PrecioVenta4%2, "
        "A.PrecioVenta5 = D.PrecioVenta5%2, A.PrecioVenta6 = D.PrecioVenta6%2, A.FechaCambioPrecio "
        "= "
        "CURDATE() WHERE D.Id_ActualPrecio = %1")
        .arg(id)
        .arg(QString::fromLatin1(suf));
}

// Waits until the server has purged what earlier statements deleted.
void esperarPurga(QSqlDatabase db)
{
    run(db, QStringLiteral("SET GLOBAL innodb_max_purge_lag_wait = 0"));
}

int Medicion(const QStringList &args)
{
    const int total = bench::Argumento(args, 1, 1000, 100000);
    const QString base = bench::AbrirBaseEmpresa(QStringLiteral("bprc"));
    if (base.isEmpty())
        return 2;
    QSqlDatabase db = DtMod->MyConnection->sqlDatabase();
    if (!run(db,
            QStringLiteral(
                "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, "
                "CostoUltimaCompra, Recargos1, Recargos2, PrecioVenta1, PrecioVenta2, Estado) "
                "SELECT 1, 1, CONCAT('B', seq), CONCAT('Artículo ', seq), seq MOD 2048, "
                "(seq MOD 9973) + 0.123456789, seq MOD 61, 0, (seq MOD 9973) * 1.3, (seq MOD "
                "9973), 20 "
                "FROM seq_1_to_%1")
                .arg(total)))
        return 2;

    std::vector<double> prevR, prevS, saveR, saveS, applyR, applyS, decimoR, decimoS;
    int filasDecimo = 0;
    TFiltroActualPrecios f;
    f.TipoPrecio = 1;
    f.Porcentaje = 10;
    qint64 id = 0;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        prevR.push_back(ms([&] {
            for (const char *s : kRawPreview)
                run(db, QString::fromLatin1(s));
        }));
        int n = 0;
        prevS.push_back(ms([&] {
            n = ArmarPrevisualizacionPrecios(f);
            CalcularPrevisualizacionPrecios(f.TipoPrecio, f.Porcentaje);
        }));
        if (n != total) {
            std::fprintf(stderr, "la vista previa tiene %d filas, no %d\n", n, total);
            return 2;
        }
        esperarPurga(db);
        saveR.push_back(ms([&] { run(db, rawSave()); }));
        run(db, QStringLiteral("DELETE FROM ActualPreciosDetalle WHERE Id_ActualPrecio = 0"));
        esperarPurga(db);
        saveS.push_back(ms([&] {
            id = GuardarActualizacionPrecios(f, QStringLiteral("bench"), QStringLiteral("bench"));
        }));
        if (id <= 0)
            return 2;
        esperarPurga(db);
        applyR.push_back(ms([&] { run(db, rawApply(id, "Pos")); }));
        run(db, rawApply(id, "Ant"));
        esperarPurga(db);
        applyS.push_back(ms([&] { AplicarActualizacionPrecios(id, true); }));
        AplicarActualizacionPrecios(id, false);

        // The save of a tenth of the articles, from the same tables.
        TFiltroActualPrecios decimo = f;
        decimo.Rubros = QStringLiteral("0-203");
        filasDecimo = ArmarPrevisualizacionPrecios(decimo);
        CalcularPrevisualizacionPrecios(decimo.TipoPrecio, decimo.Porcentaje);
        esperarPurga(db);
        decimoR.push_back(ms([&] { run(db, rawSave()); }));
        run(db, QStringLiteral("DELETE FROM ActualPreciosDetalle WHERE Id_ActualPrecio = 0"));
        esperarPurga(db);
        decimoS.push_back(ms([&] {
            id = GuardarActualizacionPrecios(
                decimo, QStringLiteral("bench"), QStringLiteral("bench"));
        }));
        if (id <= 0 || filasDecimo <= 0)
            return 2;
    }
    const auto linea
        = [](const char *que, const std::vector<double> &s, const std::vector<double> &r) {
              const double ms = bench::median(s), mr = bench::median(r);
              std::printf("%-8s sistema %9.1f ms   SQL crudo %9.1f ms   razón %.2f\n", que, ms, mr,
                  ms / mr);
          };
    std::printf("Actualización de precios sobre %d artículos (medianas de 3)\n", total);
    linea("preview", prevS, prevR);
    linea("guardar", saveS, saveR);
    linea("aplicar", applyS, applyR);
    linea("guardar/10", decimoS, decimoR);
    std::printf("guardar de %d a %d artículos (×%.1f): sistema ×%.1f   SQL crudo ×%.1f\n",
        filasDecimo, total, double(total) / filasDecimo,
        bench::median(saveS) / bench::median(decimoS),
        bench::median(saveR) / bench::median(decimoR));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::Principal(argc, argv, Medicion);
}
