// The companion tables of a voucher stored from a draft of the invoicing screen, saved through the
// numbered save as the final save runs them, and refreshed by an edit-save.

#include "companies/empresa.h"
#include "invoicing/calculoborrador.h"
#include "invoicing/tablascalc.h"
#include "platform/db/databaseerror.h"
#include "platform/db/unitofwork.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "vouchers/numeracion/numeracion.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

// Failures show the texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace pruebas {
namespace {

// Id of the point of sale that sembrar() inserts. The numerator queries of the tests spell it out
// as Id_PtoVta = 1, so a change here has to be carried over to that SQL and to the seeding.
constexpr qint32 kPtoVta = 1;

// Drives the copy from the draft tables (TMP_...) to the companion tables. borrador() opens the
// screen and fills a draft, guardar() stores a voucher with GrabarTablasCalc as its child-row
// step, and the helpers below compare both sides in SQL. The shared state is the open screen:
// idTmp() and Edicion().IdCompTmp() speak of its current draft, so borrador() has to run before
// guardar(), and an id kept in a variable has to be taken after borrador().
class TablasCalcTest : public FacturacionTest
{
protected:
    // The point of sale goes in before the procedure that receives its id. The tests later update
    // and read the NumeradoresComprobantes rows of point of sale 1 in place, so those rows must
    // exist once seeding ends.
    void sembrar() override
    {
        FacturacionTest::sembrar();
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion) VALUES "
             "(1, 5, '0002', 'Mostrador')");
        exec("CALL InicNumeradoresComprobantes(1)");
    }

    // A draft of the type as the screen leaves it: header, lines priced and computed, the lines'
    // stored ids written back (7000 + line number), and the screen's proposed number, which the
    // save does not use.
    void borrador(int tipo, int condIVA, int renglones = 2)
    {
        // The screen has to be open first: cabecera() and renglon() edit the draft that it holds.
        abrir(TFacturador::TFFactArticulos);
        cabecera([&](platform::Query &q) {
            q.fieldByName(QStringLiteral("Tipo")).setAsInteger(tipo);
            q.fieldByName(QStringLiteral("CodCondIVA")).setAsInteger(condIVA);
            q.fieldByName(QStringLiteral("Id_PtoVta")).setAsInteger(kPtoVta);
            q.fieldByName(QStringLiteral("NroPtoVta")).setAsString(QStringLiteral("0002"));
            q.fieldByName(QStringLiteral("Numero")).setAsString(QStringLiteral("999"));
            q.fieldByName(QStringLiteral("EmpresaNombre")).setAsString(QStringLiteral("Peña SRL"));
            // Half a minute before midnight on purpose. The companion row must show 2026-03-04, so
            // a time shifted or rounded up to the minute would surface as the 5th.
            q.fieldByName(QStringLiteral("Fecha_y_Hora"))
                .setAsDateTime(QDateTime(QDate(2026, 3, 4), QTime(23, 59, 30)));
        });
        for (int i = 1; i <= renglones; ++i)
            renglon([&](platform::Query &d) {
                fijar(d, "ImportePantallaunitarioSD", i % 2 ? "100.5" : "33.33");
                d.fieldByName(QStringLiteral("Cantidad")).setAsInteger(i % 3 + 1);
            });
        // Lines before totals, because the header totals are drawn from the computed lines. Tests
        // that add taxes afterwards have to run the totals again.
        RecalcularItems(FrmFacturador->Edicion(), false);
        CalcularTotalesComprobante(FrmFacturador->Edicion());
        exec(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Id_CompDetalle = 7000 + NroRenglon "
                            "WHERE Id_TmpComp = %1")
                 .arg(idTmp()));
    }

    // The numbered save with the companion tables as its child rows.
    TRComprobante guardar(quint8 tipo, const QString &nro = {}, const QString &tablas = {})
    {
        TREmpresa emp;
        emp.IdEmpresa = 77;
        emp.Nombre = QStringLiteral("Peña SRL");
        TRComprobante c;
        c.IdPtoVta = kPtoVta;
        // An empty number lets the save draw one from the numerator; a given one, such as 4512 for
        // the purchase, is stored as it is. It is set before the preparation, which receives the
        // voucher by reference.
        c.NroComprobante = nro;
        PrepararComprobanteNuevo(emp, tipo, c);
        // The step runs inside the save and receives the voucher as k, whose id the companion rows
        // take. It captures nothing: the draft is found through the global screen, which therefore
        // must stay open until the save returns.
        const bool ok = InsertarComprobanteNumerado(
            c,
            [](const TRComprobante &k) {
                GrabarTablasCalc(k, FrmFacturador->Edicion().IdCompTmp());
                return true;
            },
            tablas);
        // This does not stop the test, and the voucher is returned even after a failed save. That
        // is why callers assert that IdComprobante is not 0 before they query by it.
        EXPECT_TRUE(ok);
        return c;
    }

    // Works for the companion tables because they carry the voucher in Id_Comp. The count comes
    // back as text, so a table without rows for the voucher gives "0" and not an empty string.
    QString contar(const char *tabla, qint32 id)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_Comp = %2")
                         .arg(QString::fromLatin1(tabla))
                         .arg(id))
            .toString();
    }

    // Every row of the draft's seven tables, heartbeat aside.
    QStringList volcado()
    {
        // Taken before and after a save and compared whole, this shows whether the save changed
        // the draft.
        QStringList r;
        for (const QString &t : TablasComprobanteTmp()) {
            QSqlQuery q(db());
            // Decimals then arrive as text with all their digits instead of passing through a
            // double, so two dumps differ if any stored digit does. The policy has to be set
            // before exec(), since it does not touch a query that has already run.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            EXPECT_TRUE(
                q.exec(QStringLiteral("SELECT * FROM %1 WHERE Id_TmpComp = %2").arg(t, idTmp())));
            while (q.next()) {
                QStringList fila { t };
                for (int i = 0; i < q.record().count(); ++i)
                    if (q.record().fieldName(i) != QLatin1String("ChkValidate"))
                        fila << q.value(i).toString();
                // The table name leads the row, so equal values in two different tables cannot be
                // mistaken for each other.
                r << fila.join(u'|');
            }
        }
        return r;
    }

    // Columns of the companion table that the draft table has too, but those named.
    QStringList comunes(const char *calc, const char *tmp, const QSet<QString> &fuera)
    {
        // Joins the catalogue with itself by column name, ignoring case, so a column is returned
        // when both tables have it, in the companion table's order. A column added to both tables
        // later is compared without touching the tests. Names in `fuera` must be written in lower
        // case, because the lookup lowers the column name and QSet compares exactly.
        QStringList r;
        for (const QString &c :
            columna(QStringLiteral(
                "SELECT C.COLUMN_NAME FROM information_schema.COLUMNS C JOIN "
                "information_schema.COLUMNS T ON T.TABLE_SCHEMA = C.TABLE_SCHEMA AND "
                "LOWER(T.TABLE_NAME) = LOWER('%2') AND LOWER(T.COLUMN_NAME) = "
                "LOWER(C.COLUMN_NAME) WHERE C.TABLE_SCHEMA = DATABASE() AND "
                "LOWER(C.TABLE_NAME) = LOWER('%1') ORDER BY C.ORDINAL_POSITION")
                        .arg(QString::fromLatin1(calc), QString::fromLatin1(tmp))))
            if (!fuera.contains(c.toLower()))
                r << c;
        return r;
    }

    // A value in every empty column of the draft rows, so that a column left out of the copy
    // shows.
    void rellenarVacios(const char *tabla, const QSet<QString> &fuera)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // the columns unfilled.
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
            "DATABASE() AND LOWER(TABLE_NAME) = LOWER('%1')")
                               .arg(QString::fromLatin1(tabla))));
        QStringList sets;
        while (q.next()) {
            const QString col = q.value(0).toString();
            const QString tipo = q.value(1).toString().toLower();
            // As in comunes(), the excluded names are matched in lower case.
            if (fuera.contains(col.toLower()))
                continue;
            // One literal per family of types: 7 for the numeric types not named below, 7.25 for
            // decimals so that a lost fraction shows, and a single letter for texts so that it
            // fits even a one-character column.
            QString v = QStringLiteral("7");
            if (tipo.contains(QLatin1String("char")) || tipo.contains(QLatin1String("text"))
                || tipo.contains(QLatin1String("blob")))
                v = QStringLiteral("'z'");
            else if (tipo == QLatin1String("decimal"))
                v = QStringLiteral("7.25");
            else if (tipo == QLatin1String("date"))
                v = QStringLiteral("'2026-01-02'");
            else if (tipo == QLatin1String("datetime") || tipo == QLatin1String("timestamp"))
                v = QStringLiteral("'2026-01-02 03:04:05'");
            // COALESCE keeps what the screen wrote and replaces NULL alone: a column holding 100.5
            // stays at 100.5, an empty decimal becomes 7.25. An empty text is not NULL and stays
            // empty.
            sets << QStringLiteral("`%1` = COALESCE(`%1`, %2)").arg(col, v);
        }
        // A single UPDATE reaches all the rows of the draft in that table, so the detail lines get
        // the same filler.
        exec(QStringLiteral("UPDATE %1 SET %2 WHERE Id_TmpComp = %3")
                 .arg(QString::fromLatin1(tabla), sets.join(QStringLiteral(", ")), idTmp()));
    }

    // The companion columns that differ from their draft column (by row pairing `enlace`).
    QStringList distintas(const char *calc, const char *tmp, const QString &enlace, qint32 id,
        const QSet<QString> &fuera)
    {
        // Returns the names rather than a count, so a failing test says which columns were not
        // copied; an empty list means that the paired rows agree. The join drops rows that have no
        // partner, so a missing companion row would not show here: the tests check the number of
        // rows apart.
        QStringList r;
        for (const QString &c : comunes(calc, tmp, fuera)) {
            // The comparison is <=> because it treats NULL as a value: NULL against NULL is equal,
            // NULL against 7 is different. With a plain = the second case would yield NULL, NOT
            // would keep it NULL, and a column left out of the copy would pass unseen.
            const QString sql
                = QStringLiteral("SELECT COUNT(*) FROM %1 C JOIN %2 T ON %3 WHERE "
                                 "C.Id_Comp = %4 AND T.Id_TmpComp = %5 AND NOT "
                                 "(C.`%6` <=> T.`%6`)")
                      .arg(QString::fromLatin1(calc), QString::fromLatin1(tmp), enlace)
                      .arg(id)
                      .arg(idTmp(), c);
            if (valor(sql).toInt() != 0)
                r << c;
        }
        return r;
    }
};

// Header columns that are not a plain copy: keys, the draft's heartbeat, and values taken from
// elsewhere, such as the number drawn by the save. They are checked one by one instead. When the
// first test fills the draft it takes Id_Emisor and CodigoEmisor out of this set, so the draft
// holds a value in both while the companion row must still have NULL.
const QSet<QString> kFueraCabecera { QStringLiteral("id_comp"), QStringLiteral("fecha"),
    QStringLiteral("numero"), QStringLiteral("estado"), QStringLiteral("id_emisor"),
    QStringLiteral("codigoemisor"), QStringLiteral("id_tmpcomp"), QStringLiteral("chkvalidate"),
    QStringLiteral("fecha_y_hora") };
// Line columns left out of the general comparison. NroRenglon is the pairing itself, and
// Id_CompDetalle is checked with it in an explicit list; the others are keys and the date.
// rellenarVacios() skips them too, so a draft line does not get an invented companion id.
const QSet<QString> kFueraRenglon { QStringLiteral("id_comp"), QStringLiteral("fecha"),
    QStringLiteral("id_compdetallecalc"), QStringLiteral("id_tmpcomp"),
    QStringLiteral("id_tmpcompdet"), QStringLiteral("nrorenglon"),
    QStringLiteral("id_compdetalle") };

// Widest check of the copy: every column that both tables share must match, after the empty ones
// have been given a value.
TEST_F(TablasCalcTest, FacturaDeArticulosAConsumidorFinal)
{
    borrador(13, 1, 3);
    // The last line was deleted in the draft: it is kept with its state.
    exec(QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Estado = 22 WHERE Id_TmpComp = %1 AND "
                        "NroRenglon = 3")
             .arg(idTmp()));
    // Columns the screen left empty get a value, so that any column the copy misses shows.
    rellenarVacios("TMP_Comprobante",
        kFueraCabecera
            - QSet<QString> { QStringLiteral("id_emisor"), QStringLiteral("codigoemisor") });
    rellenarVacios("TMP_ComprobanteDetalle", kFueraRenglon);
    // Set after the filling, to a value the companion row must not take: the check below wants the
    // state of the stored voucher, GetEstadoInicialComprobante(13).
    exec(QStringLiteral("UPDATE TMP_Comprobante SET Estado = 98 WHERE Id_TmpComp = %1")
             .arg(idTmp()));
    // Taken once the draft is complete, so that the comparison at the end sees the effects of the
    // save and nothing else.
    const QStringList antes = volcado();
    // A known next number, so the stored one can be told from the 999 that the screen proposed.
    exec("UPDATE NumeradoresComprobantes SET ProximoNro = 41 WHERE Id_PtoVta = 1 AND Tipo = 13");

    const TRComprobante c = guardar(13);
    ASSERT_NE(c.IdComprobante, 0);
    EXPECT_EQ(c.NroComprobante, QStringLiteral("41"));

    EXPECT_EQ(contar("ComprobantesCalc", c.IdComprobante), QStringLiteral("1"));
    // There is one header row on each side, already narrowed by voucher and draft id, so the
    // pairing condition is simply 1.
    EXPECT_EQ(distintas("ComprobantesCalc", "TMP_Comprobante", QStringLiteral("1"), c.IdComprobante,
                  kFueraCabecera),
        QStringList());
    const QString id = QString::number(c.IdComprobante);
    // The date of the draft's date and time; the number drawn at the end; the voucher's state;
    // what the save never writes stays NULL.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', C.Fecha, C.Numero, C.Estado = F.Estado, C.Estado, "
                    "C.Id_Emisor IS NULL, C.CodigoEmisor IS NULL, C.EfectivoRecibido IS NULL) "
                    "FROM ComprobantesCalc C JOIN Facturas F ON F.Id_Comprobante = C.Id_Comp "
                    "WHERE C.Id_Comp = "
                  + id)
                  .toString(),
        QStringLiteral("2026-03-04|41|1|%1|1|1|1").arg(GetEstadoInicialComprobante(13)));

    // Lines pair by their number within the voucher; pairing them by 1 would compare each line
    // with all the others.
    EXPECT_EQ(distintas("CompDetallesCalc", "TMP_ComprobanteDetalle",
                  QStringLiteral("T.NroRenglon = C.NroRenglon"), c.IdComprobante, kFueraRenglon),
        QStringList());
    // Ordering by the companion id also shows that the lines were inserted in their draft order.
    // The 1 at the end of the third row is the deleted line, stored with state 22.
    EXPECT_EQ(columna("SELECT CONCAT_WS('/', NroRenglon, Id_CompDetalle, Estado = 22) FROM "
                      "CompDetallesCalc WHERE Id_Comp = "
                  + id + " ORDER BY Id_CompDetalleCalc"),
        (QStringList {
            QStringLiteral("1/7001/0"), QStringLiteral("2/7002/0"), QStringLiteral("3/7003/1") }));
    // Nothing else to copy: no lots, serials, other taxes or export data.
    for (const char *t : { "CompDetalleCalcLotes", "CompDetalleCalcLotesSeries",
             "CompCalcOtrosTributos", "CompCalcExpImp" })
        EXPECT_EQ(contar(t, c.IdComprobante), QStringLiteral("0")) << t;
    // The save reads the draft and must leave it as it was.
    EXPECT_EQ(volcado(), antes);
}

// Invoice A and credit note A: other taxes (those of amount 0 not copied), lots, serials and
// export data; the amounts as the draft holds them, also on the credit note.
TEST_F(TablasCalcTest, FacturaYNotaDeCreditoConPercepcionesLotesYExportacion)
{
    // Two agents that differ in their minimum. With 0 the tax applies; with 100000 this small
    // draft does not reach it and the tax stays at 0, which gives the copy a row to leave out.
    exec("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, Id_TipoTributo, "
         "TipoAgente, ImporteMinimo) VALUES (1, 5, 2, 'Percepción', 0), "
         "(2, 5, 2, 'Percepción', 100000)");
    for (quint8 tipo : { quint8(12), quint8(18) }) {
        SCOPED_TRACE(int(tipo));
        borrador(tipo, 2);
        // Taken on each pass, because borrador() opens a screen with its own draft.
        const QString n = idTmp();
        // Both taxes go in with base and amount 0; the totals computed next fill the one that
        // applies. The 4 in Id_TipoAnticipoTributo is there to show that the column is not copied:
        // the companion row must have NULL.
        exec("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_TipoAnticipoTributo, Id_Tributo, "
             "Id_GrupoAFIP, Id_AgentePercRet, Id_Provincia, Concepto, Porc, BaseImp, Importe) "
             "VALUES ("
            + n + ", 4, 2, 7, 1, 1, 'Perc. IIBB', 3, 0, 0), (" + n
            + ", 4, 2, 7, 2, 1, 'Bajo el mínimo', 3, 0, 0)");
        // Has to run after the tax rows are in, or their amounts would still be 0, and before the
        // total is read for the comparison.
        CalcularTotalesComprobante(FrmFacturador->Edicion());
        exec("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_CompDetalle, Id_Articulo, Id_Lote, "
             "Lote, FVtoLote, Partida, FVtoPartida) VALUES ("
            + n + ", 7001, 50, 60, 'L-1', '2027-01-31', 'P-9', '2027-02-28')");
        exec("INSERT INTO TMP_CompDetalleLotesSeries (Id_TmpComp, Id_CompDetalle, Id_Lote, "
             "Id_LoteSerie, NroSerie, Id_Articulo) VALUES ("
            + n + ", 7001, 60, 61, 'S-001', 50), (" + n + ", 7002, 60, 62, 'S-002', 50)");
        // Via and Despacho get values that differ from the defaults of the companion table. A copy
        // that took them would show 'Avión' and 'D-1' where 'Barco' and NULL are expected.
        exec("INSERT INTO TMP_CompExpImp (Id_TmpComp, Id_DestinoCmp, IncoTerms, FOB, Flete, "
             "OtrosDatosGenerales, Via, Despacho) VALUES ("
            + n + ", 212, 'CIF', 1500.5, 20, 'Carga paletizada', 'Avión', 'D-1')");
        const TImporte total = columnaCabecera("TotalFinal");
        // Without this, a total of 0 on both sides would satisfy the comparison below.
        ASSERT_GT(total, TImporte());

        const TRComprobante c = guardar(tipo);
        ASSERT_NE(c.IdComprobante, 0);
        const QString id = QString::number(c.IdComprobante);
        EXPECT_EQ(importe("SELECT TotalFinal FROM ComprobantesCalc WHERE Id_Comp = " + id), total);
        // The strict sign matters for type 18: a credit note's lines must not be stored negative.
        EXPECT_GT(
            importe("SELECT SUM(ImportePantalla) FROM CompDetallesCalc WHERE Id_Comp = " + id),
            TImporte());
        // One row: the one of amount 0 is left out; the amounts are the draft's, unsigned.
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', IFNULL(C.Id_TipoAnticipoTributo, 'NULL'), "
                          "C.Id_Tributo, C.Id_GrupoAFIP, C.Id_AgentePercRet, C.Id_Provincia, "
                          "C.Concepto, C.Porc, C.BaseImp = T.BaseImp, C.Importe = T.Importe) FROM "
                          "CompCalcOtrosTributos C JOIN TMP_CompOtrosTributos T ON "
                          "T.Id_AgentePercRet = C.Id_AgentePercRet AND T.Id_TmpComp = "
                      + n + " WHERE C.Id_Comp = " + id),
            QStringList { QStringLiteral("NULL|2|7|1|1|Perc. IIBB|3.00|1|1") });
        EXPECT_GT(
            importe("SELECT Importe FROM CompCalcOtrosTributos WHERE Id_Comp = " + id), TImporte());
        // Id_CompDetalleCalc stays NULL: a stored lot points to its line through Id_CompDetalle,
        // here 7001.
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', Id_Entidad, IFNULL(Id_CompDetalleCalc, 'NULL'), "
                          "Id_CompDetalle, Id_Articulo, Id_Lote, Lote, FVtoLote, Partida, "
                          "FVtoPartida, Estado) FROM CompDetalleCalcLotes WHERE Id_Comp = "
                      + id),
            QStringList { QStringLiteral("5|NULL|7001|50|60|L-1|2027-01-31|P-9|2027-02-28|20") });
        // One serial for each line, so a copy that gave both the same line id would fail.
        EXPECT_EQ(columna("SELECT CONCAT_WS('|', IFNULL(Id_CompDetalleCalc, 'NULL'), "
                          "Id_CompDetalle, Id_Lote, Id_LoteSerie, NroSerie, Id_Articulo) FROM "
                          "CompDetalleCalcLotesSeries WHERE Id_Comp = "
                      + id + " ORDER BY NroSerie"),
            (QStringList { QStringLiteral("NULL|7001|60|61|S-001|50"),
                QStringLiteral("NULL|7002|60|62|S-002|50") }));
        // The export data from the draft; the import data keeps its defaults.
        EXPECT_EQ(valor("SELECT CONCAT_WS('|', Id_DestinoCmp, Id_Idioma, Ape, IncoTerms, FOB, "
                        "Flete, OtrosDatosGenerales, Via, FOficializacion, IFNULL(Despacho, "
                        "'NULL'), Estado) FROM CompCalcExpImp WHERE Id_Comp = "
                      + id)
                      .toString(),
            QStringLiteral("212|1|1|CIF|1500.500000000|20.000000000|Carga paletizada|Barco|"
                           "2010-01-01|NULL|20"));
    }
}

// Every line is stored, past 128 and past what an 8-bit line number holds.
TEST_F(TablasCalcTest, BorradorDeMasDe128Renglones)
{
    // 300 is over 128 and also over 255; held in 8 bits it would turn into 300 - 256 = 44, and
    // MAX(NroRenglon) would not reach 300.
    borrador(13, 1, 300);
    const TRComprobante c = guardar(13);
    ASSERT_NE(c.IdComprobante, 0);
    // The comparison inside SUM counts 1 for a line whose id is its own number plus 7000, so 300
    // means that no line got the id of another.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MIN(NroRenglon), "
                                   "MAX(NroRenglon), SUM(NroRenglon + 7000 = Id_CompDetalle)) "
                                   "FROM CompDetallesCalc WHERE Id_Comp = %1")
                        .arg(c.IdComprobante))
                  .toString(),
        QStringLiteral("300|1|300|300"));
}

// A purchase is saved under the table locks of the numbering: the companion tables' list lets
// the copy run there.
TEST_F(TablasCalcTest, CompraBajoLosBloqueosDeLaNumeracion)
{
    borrador(26, 2);
    // In MySQL a session that holds table locks can reach just the tables it locked, so those the
    // copy uses must be in the list passed to the save.
    const TRComprobante c = guardar(26, QStringLiteral("4512"), TablasBloqueoTablasCalc());
    ASSERT_NE(c.IdComprobante, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CONCAT_WS('|', Numero, (SELECT COUNT(*) FROM "
                                   "CompDetallesCalc D WHERE D.Id_Comp = C.Id_Comp)) FROM "
                                   "ComprobantesCalc C WHERE Id_Comp = %1")
                        .arg(c.IdComprobante))
                  .toString(),
        QStringLiteral("4512|2"));
}

// A failing copy undoes the whole save: no voucher, no companion row, the number not consumed.
TEST_F(TablasCalcTest, UnaFallaNoDejaNadaNiConsumeNumero)
{
    // Ways to make the copy fail. Each text takes the draft id as %1; the DROP has no use for it
    // and carries it in an SQL comment so that arg() finds its place. Keep the DROP last: nothing
    // in the test creates the table again.
    const struct
    {
        const char *caso;
        const char *rotura;
    } casos[] = {
        { "borrador tomado por la purga", "DELETE FROM TMP_Comprobante WHERE Id_TmpComp = %1" },
        { "última sentencia rechazada", "DROP TABLE CompCalcExpImp /* %1 */" },
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        borrador(13, 1);
        // Gives the draft export data, whose destination is the table that the second case drops.
        exec(QStringLiteral("INSERT INTO TMP_CompExpImp (Id_TmpComp) VALUES (%1)").arg(idTmp()));
        // Runs before the save begins, not within it: in MySQL a DROP TABLE commits the open
        // transaction, which would spoil the very rollback under test.
        exec(QString::fromLatin1(k.rotura).arg(idTmp()));
        // Read on each pass, just before the save, so the comparison holds whatever the
        // numerator's value is.
        const qint64 proximo = entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE "
                                      "Id_PtoVta = 1 AND Tipo = 13");
        // guardar() is of no use here: the exception has to reach EXPECT_THROW, and that helper
        // expects the save to succeed.
        TREmpresa emp;
        TRComprobante c;
        c.IdPtoVta = kPtoVta;
        PrepararComprobanteNuevo(emp, 13, c);
        EXPECT_THROW(InsertarComprobanteNumerado(c,
                         [](const TRComprobante &x) {
                             GrabarTablasCalc(x, FrmFacturador->Edicion().IdCompTmp());
                             return true;
                         }),
            platform::DatabaseError);
        // The caller's voucher must not keep the id of a row that was rolled back.
        EXPECT_EQ(c.IdComprobante, 0);
        // The tables are counted whole, without a voucher id, which is possible because this test
        // stores nothing successfully.
        for (const char *t : { "Facturas", "ComprobantesCalc", "CompDetallesCalc" })
            EXPECT_EQ(
                entero(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), 0)
                << t;
        EXPECT_EQ(entero("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND "
                         "Tipo = 13"),
            proximo);
    }
}

// An edit-save over stored companion rows. The draft is changed in columns the edit writes and in
// others it must leave alone, so one comparison shows both.
TEST_F(TablasCalcTest, EdicionRefrescaLoEditableYAgregaLosRenglonesNuevos)
{
    borrador(12, 2, 2);
    // Gives the voucher a stored lot, changed later in the draft to see that the edit does not
    // carry it over.
    exec(QStringLiteral("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Id_CompDetalle, Lote) "
                        "VALUES (%1, 7001, 'L-1')")
             .arg(idTmp()));
    TRComprobante c = guardar(12);
    ASSERT_NE(c.IdComprobante, 0);
    const QString id = QString::number(c.IdComprobante);
    const QString n = idTmp();
    // The edit: the draft lines carry their companion lines; the customer's data, the number,
    // the date and the flags change in the draft but are not the edit's to write.
    exec("UPDATE TMP_ComprobanteDetalle T JOIN CompDetallesCalc C ON C.Id_Comp = " + id
        + " AND C.NroRenglon = T.NroRenglon SET T.Id_CompDetalleCalc = C.Id_CompDetalleCalc, "
          "T.TipoArticulo = 4 WHERE T.Id_TmpComp = "
        + n);
    exec("UPDATE TMP_ComprobanteDetalle SET Cantidad = 9, Descripcion = 'Cambiada', Estado = 7 "
         "WHERE "
         "Id_TmpComp = "
        + n + " AND NroRenglon = 1");
    // A line deleted in the edit stays stored, with 22 as its state, instead of losing its
    // companion row.
    exec("UPDATE TMP_ComprobanteDetalle SET Estado = 22 WHERE Id_TmpComp = " + n
        + " AND NroRenglon = 2");
    // Has no Id_CompDetalleCalc, which is what marks it as new: it must be inserted and not
    // updated. Its TipoArticulo is not given either, and the stored row shows 1.
    exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon, Id_CompDetalle, "
         "Descripcion, Cantidad, Estado) VALUES ("
        + n + ", 3, 7003, 'Nuevo', 2, 7)");
    // VENCE, TotalFinal and CodTransporte must reach the companion row; the name, number, flag and
    // date must not. The state 98 is a decoy as well.
    exec("UPDATE TMP_Comprobante SET VENCE = '2026-05-01', TotalFinal = 1234.56, CodTransporte = "
         "'T1', EmpresaNombre = 'Otro', Numero = '555', EsFE = TRUE, FECHA_y_Hora = "
         "'2030-01-01 10:00:00', Estado = 98 WHERE Id_TmpComp = "
        + n);
    // The state expected in the companion row is this 4, from the voucher, and not the 98 of the
    // draft.
    exec("UPDATE Facturas SET Estado = 4 WHERE Id_Comprobante = " + id);
    exec("UPDATE TMP_CompDetalleLotes SET Lote = 'L-2' WHERE Id_TmpComp = " + n);

    {
        // The refresh runs in a transaction that is committed inside the braces, so the queries
        // below read finished data.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        ActualizarTablasCalc(c, FrmFacturador->Edicion().IdCompTmp());
        ASSERT_TRUE(unidad.commit());
    }
    // The total comes back as 1234.560000000 because the column keeps nine decimals.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', VENCE, TotalFinal, CodTransporte, EmpresaNombre, "
                    "Numero, EsFE, Fecha, Estado) FROM ComprobantesCalc WHERE Id_Comp = "
                  + id)
                  .toString(),
        QStringLiteral("2026-05-01|1234.560000000|T1|Peña SRL|%1|0|2026-03-04|4")
            .arg(c.NroComprobante));
    // The zeros are trimmed first and then the point, so 9.000 becomes 9. and then 9. TipoArticulo
    // stays at 1 on the first two lines although the draft says 4: the edit does not write it.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', NroRenglon, Descripcion, TRIM(TRAILING '.' FROM "
                      "TRIM(TRAILING '0' FROM Cantidad)), Estado, TipoArticulo) FROM "
                      "CompDetallesCalc WHERE Id_Comp = "
                  + id + " ORDER BY NroRenglon"),
        (QStringList { QStringLiteral("1|Cambiada|9|7|1"), QStringLiteral("2|Artículo 2|3|22|1"),
            QStringLiteral("3|Nuevo|2|7|1") }));
    // Lots are not the edit's.
    EXPECT_EQ(columna("SELECT Lote FROM CompDetalleCalcLotes WHERE Id_Comp = " + id),
        QStringList { QStringLiteral("L-1") });
}

} // namespace
} // namespace pruebas
