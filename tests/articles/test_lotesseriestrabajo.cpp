/*
 * Checks TTrabajoLotesSeries against a database: lots and serial numbers are loaded with Cargar,
 * edited in a working set, and written to Articulos_Lotes and Articulos_LotesSeries by Guardar.
 * The tests compare what the object reports with what SQL reads back from the stored tables.
 * MsjGuion collects the messages raised on refusals, so a refusal is checked by its return value
 * and mostly by its text too. In the stored rows, state 36 marks a new lot or serial and 22 a
 * deleted one.
 */
#include "articulos_prueba.h"

#include "articles/stock/lotes.h"
#include "articles/stock/lotesseriestrabajo.h"
#include "tests/support/msjguion.h"

namespace {

class LotesSeriesTrabajoTest : public ArticulosTest
{
protected:
    // Serials are switched on in both cases; passing false for lotes gives an article that has
    // serials but no lots.
    qint64 conLotes(const QString &codigo, bool lotes = true)
    {
        return articulo(codigo, {}, [lotes](TRArticulo &a) {
            a.UsaLotes = lotes;
            a.UsaSeries = true;
        });
    }
    // Reads the stored rows, not the working ones, as lot/serial/state, for example "L1/S1/36".
    // COALESCE is needed because CONCAT returns NULL if one argument is NULL, which would lose the
    // whole text of a serial without lot.
    QStringList series(qint64 art)
    {
        return columnaDtMod(
            QStringLiteral("SELECT CONCAT(COALESCE(Lote, '-'), '/', NroSerie, '/', "
                           "Estado) FROM Articulos_LotesSeries WHERE Id_Articulo = %1 "
                           "ORDER BY Lote, NroSerie")
                .arg(art));
    }
};

} // namespace

TEST_F(LotesSeriesTrabajoTest, NewLotsGetTheirOwnWorkingIdsAndRepeatedNamesAreRefused)
{
    const qint64 art = conLotes(QStringLiteral("LS1"));
    TRLote guardado;
    guardado.Id_Articulo = art;
    guardado.Lote = QStringLiteral("VIEJO");
    guardado.Estado = 36;
    InsertarLote(guardado);
    ASSERT_GT(guardado.Id_Lote, 0);

    MsjGuion guion;
    TTrabajoLotesSeries w(art, 0);
    w.Cargar();
    const qint64 a = w.AgregarLote(QStringLiteral("l-a"), QDate(2027, 1, 31), 10);
    const qint64 b = w.AgregarLote(QStringLiteral("L-B"), QDate(2027, 2, 28), 5);
    // The working ids must lie above the stored one, since loaded and new lots are addressed
    // through the same kind of id.
    EXPECT_GT(a, guardado.Id_Lote);
    EXPECT_GT(b, a);
    EXPECT_EQ(w.IdLoteTmpXNombre(QStringLiteral("L-A")), a); // stored upper-cased
    EXPECT_TRUE(guion.textos().isEmpty());

    // A refused lot returns 0 instead of an id. The name is compared after upper-casing, so
    // "viejo" collides with the stored "VIEJO".
    EXPECT_EQ(w.AgregarLote(QStringLiteral("L-A"), QDate(2027, 1, 1), 1), 0); // a working one
    EXPECT_EQ(w.AgregarLote(QStringLiteral("viejo"), QDate(2027, 1, 1), 1), 0); // a stored one
    EXPECT_EQ(
        guion.textos(), QStringList({ "Ya existe Lote \"L-A\"", "Ya existe Lote \"VIEJO\"" }));
    // The loaded VIEJO plus L-A and L-B; the two refused calls add nothing.
    EXPECT_EQ(w.CantidadLotes(), 3);
}

TEST_F(LotesSeriesTrabajoTest, ARangeReportsTheExistingNumberAndAddsTheOthers)
{
    const qint64 art = conLotes(QStringLiteral("LS2"));
    MsjGuion guion;
    TTrabajoLotesSeries w(art, 0);
    w.Cargar();
    const qint64 l1 = w.AgregarLote(QStringLiteral("L1"), QDate(2027, 1, 1), 3);
    const qint64 l2 = w.AgregarLote(QStringLiteral("L2"), QDate(2027, 1, 1), 3);
    ASSERT_TRUE(w.AgregarSerie(l1, QStringLiteral("A-"), QStringLiteral("6")));
    // Start 5 and count 3 cover A-5, A-6 and A-7. A-6 was added just above, so it is reported and
    // skipped without stopping the range, and the result lists only the numbers really added.
    EXPECT_EQ(w.GenerarSeriesRango(l1, QStringLiteral("A-"), 5, 3), QStringList({ "A-5", "A-7" }));
    EXPECT_EQ(guion.textos(), QStringList({ "Ya existe la serie \"A-6\"" }));
    // The same number under another lot is fine.
    EXPECT_EQ(w.GenerarSeriesRango(l2, QStringLiteral("A-"), 6, 1), QStringList({ "A-6" }));
    // A number made of blanks is refused even though the prefix alone would give a non-empty text.
    EXPECT_FALSE(w.AgregarSerie(l2, QStringLiteral("A-"), QStringLiteral("  ")));
    EXPECT_EQ(guion.textos().last(), QStringLiteral("Debe establecer un valor a número de serie."));
    // A-6 added singly, then A-5 and A-7 from the range.
    EXPECT_EQ(w.CantidadSeries(l1), 3);
    EXPECT_EQ(w.CantidadSeries(l2), 1);
}

TEST_F(LotesSeriesTrabajoTest, SavingWritesNewRowsAs36AndDropsWhatWasDeletedBeforeSaving)
{
    const qint64 art = conLotes(QStringLiteral("LS3"));
    MsjGuion guion;
    TTrabajoLotesSeries w(art, 0);
    w.Cargar();
    const qint64 l1 = w.AgregarLote(QStringLiteral("L1"), QDate(2027, 3, 1), 2);
    const qint64 l2 = w.AgregarLote(QStringLiteral("L2"), QDate(2027, 3, 1), 2);
    w.GenerarSeriesRango(l1, QStringLiteral("S"), 1, 2);
    w.GenerarSeriesRango(l2, QStringLiteral("S"), 1, 2);
    w.EliminarLote(l2); // takes its series with it
    // Deletion takes the complete number, "S2", whereas adding takes prefix and number separately.
    w.EliminarSerie(l1, QStringLiteral("S2"));
    // Four serials were generated; two went with L2 and one was S2, which leaves S1.
    EXPECT_EQ(w.CantidadSeries(), 1);
    ASSERT_TRUE(w.Guardar());

    EXPECT_EQ(columnaDtMod(QStringLiteral("SELECT CONCAT(Lote, '/', Estado, '/', Unidades) FROM "
                                          "Articulos_Lotes WHERE Id_Articulo = %1")
                               .arg(art)),
        QStringList({ "L1/36/2" }));
    EXPECT_EQ(series(art), QStringList({ "L1/S1/36" }));
    // The series carries the stored id of its lot, not the working one.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Articulos_LotesSeries S JOIN "
                                      "Articulos_Lotes L ON L.Id_Lote = S.Id_Lote WHERE "
                                      "S.Id_Articulo = %1")
                           .arg(art)),
        1);

    // Reloaded: deleting the stored lot now updates it, with its series.
    const qint64 guardado = w.IdLoteTmpXNombre(QStringLiteral("L1"));
    // The id is looked up again by name because l1 was a working id from before the save.
    ASSERT_GT(guardado, 0);
    w.EliminarLote(guardado);
    ASSERT_TRUE(w.Guardar());
    // Deleting a stored lot keeps the rows and changes their state from 36 to 22, while the
    // working count no longer includes the lot.
    EXPECT_EQ(series(art), QStringList({ "L1/S1/22" }));
    EXPECT_EQ(w.CantidadLotes(), 0);
}

TEST_F(LotesSeriesTrabajoTest, SeriesWithoutLotsAndTwoOpenCopiesKeepApart)
{
    const qint64 art = conLotes(QStringLiteral("LS4"), false);
    MsjGuion guion;
    // Loaded while the article has no serials, so its count stays 0 until it is loaded again.
    TTrabajoLotesSeries picker(art, 0, { 36 });
    picker.Cargar();
    {
        TTrabajoLotesSeries alta(art, 0);
        alta.Cargar();
        EXPECT_NE(alta.tablaSeries(), picker.tablaSeries());
        // Lot id 0 means no lot; the stored Lote is then NULL and shows as "-" in the query.
        alta.GenerarSeriesRango(0, QStringLiteral("N"), 1, 2);
        ASSERT_TRUE(alta.Guardar());
        EXPECT_EQ(picker.CantidadSeries(), 0); // the picker's rows were not replaced
    }
    EXPECT_EQ(series(art), QStringList({ "-/N1/36", "-/N2/36" }));
    // A second Cargar on the same object picks up the two rows saved through the other one.
    picker.Cargar();
    EXPECT_EQ(picker.CantidadSeries(), 2);
    // A stored serial without lot is found again.
    EXPECT_FALSE(picker.AgregarSerie(0, QStringLiteral("N"), QStringLiteral("2")));
    EXPECT_EQ(guion.textos(), QStringList({ "Ya existe la serie \"N2\"" }));
}
