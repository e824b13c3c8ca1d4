// The maintenance tools: folds of articles and companies, category moves and the historic cost,
// each one unit.

#include "articles/herramientasarticulos.h"
#include "companies/empresa.h"
#include "session/usuarios.h"
#include "tests/articles/articulos_prueba.h"
#include "tests/support/msjguion.h"

namespace {

// Gives the tests helpers that write rows straight into the tables, so that each tool is judged by
// what it changes in the database and not by what another part of the program stored.
class HerramientasTest : public ArticulosTest
{
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        // Set after the base SetUp has run, so that this value is the one each test starts with.
        UsuarioActual.FiltraSisXEntActiva = true;
    }
    // Returns the highest id, which is the new row's as long as nothing else inserts articles in
    // between. The code is pasted into the statement, so it must hold neither quotes nor '%'
    // followed by a digit.
    qint64 art(const QString &codigo, int rubro = 1, qint64 entidad = kEntidad)
    {
        exec(QStringLiteral(
            "INSERT INTO Articulos (Id_Entidad, Id_Sucursal, Codigo, Descripcion, Rubro, Estado) "
            "VALUES (%1, 1, '%2', 'Art %2', %3, 20)")
                 .arg(entidad)
                 .arg(codigo)
                 .arg(rubro));
        return cantidad(QStringLiteral("SELECT MAX(Id_Articulo) FROM Articulos"));
    }
    // Reads the row anew at each call, so a fold run after an earlier attempt gets the article as
    // it stands at that moment.
    TRArticulo registro(qint64 id)
    {
        TRArticulo a;
        CargarArticulo(ArtOrdXId, id, a);
        return a;
    }
    // A voucher line; its id.
    qint64 linea(qint64 idArt, const QString &codigo, int tipo, const QString &fecha,
        const QString &cotizacion = "1", int rubro = 1, qint64 entidad = kEntidad)
    {
        // The cost is 7 for each line, which lets the cost test recognise a line that was left
        // alone.
        exec(QStringLiteral(
            "INSERT INTO VENTAS (Id_Entidad, Fecha, TipoComprobante, Id_Articulo, CodigoArticulo, "
            "Rubro, "
            "PrecioCosto, CotizacionDivisa, Estado) VALUES (%1, '%2', %3, %4, '%5', %6, 7, %7, 20)")
                 .arg(entidad)
                 .arg(fecha)
                 .arg(tipo)
                 .arg(idArt)
                 .arg(codigo)
                 .arg(rubro)
                 .arg(cotizacion));
        return cantidad(QStringLiteral("SELECT MAX(Id_Venta) FROM VENTAS"));
    }
    QString fila(const QString &sql) { return texto(sql); }
};

} // namespace

// Runs the fold of A into B four ways on the same rows: onto itself, declined, failing and
// completed. The first three must leave the data as it was, since the last one starts from it.
TEST_F(HerramientasTest, ArticleFoldMovesExactlyItsColumns)
{
    const qint64 a = art(QStringLiteral("A")), b = art(QStringLiteral("B")),
                 x = art(QStringLiteral("X"));
    // A appears once as the article and once as the supply, and the third row doesn't mention it
    // at all, so both columns and the untouched case are covered.
    exec(QStringLiteral(
        "INSERT INTO Insumos (Id_Articulo, CodigoArticulo, Id_ArticuloInsumo, CodigoInsumo) VALUES "
        "(%1, 'A', %3, 'X'), (%3, 'X', %1, 'A'), (%3, 'X', %2, 'B')")
             .arg(a)
             .arg(b)
             .arg(x));
    // This row and the stock row below also point at A, but the fold has to leave them alone; they
    // are checked at the end.
    exec(QStringLiteral("INSERT INTO Articulos_Insumos (Id_Articulo, Id_ArtInsumo) VALUES (%1, %2)")
             .arg(a)
             .arg(x));
    exec(QStringLiteral(
        "INSERT INTO Stock (Id_Entidad, Id_Articulo, Id_Deposito, CodArt, Stock, Activo) VALUES "
        "(%1, %2, 1, 'A', 5, TRUE)")
             .arg(kEntidad)
             .arg(a));
    const qint64 l = linea(a, QStringLiteral("A"), 1, QStringLiteral("2026-03-01"));
    // A line of a third article, which shows that the voucher update is limited to the folded one.
    const qint64 otra = linea(x, QStringLiteral("X"), 1, QStringLiteral("2026-03-01"));
    // The whole table as one string, in id order, so that a single comparison proves nothing
    // changed after each attempt that must not take effect.
    const QString antes
        = fila("SELECT GROUP_CONCAT(CONCAT_WS(',', Id_Articulo, CodigoArticulo, Id_ArticuloInsumo, "
               "CodigoInsumo) ORDER BY Id_Insumo SEPARATOR ';') FROM Insumos");

    // Onto itself: refused, nothing shown.
    QStringList mostradas;
    // The fold passes each statement to this callback and goes on while it returns true; false
    // cancels the fold.
    const auto mostrar = [&](const QString &sql) {
        mostradas << sql;
        return true;
    };
    EXPECT_EQ(FusionarArticulo(registro(a), registro(a), mostrar), TResultadoHerramienta::Error);
    EXPECT_TRUE(mostradas.isEmpty());

    // Declining the third statement undoes the first two.
    int n = 0;
    // ++n < 3 is true for statements 1 and 2 and false for the third.
    EXPECT_EQ(FusionarArticulo(registro(a), registro(b), [&](const QString &) { return ++n < 3; }),
        TResultadoHerramienta::Cancelada);
    EXPECT_EQ(fila("SELECT GROUP_CONCAT(CONCAT_WS(',', Id_Articulo, CodigoArticulo, "
                   "Id_ArticuloInsumo, CodigoInsumo) "
                   "ORDER BY Id_Insumo SEPARATOR ';') FROM Insumos"),
        antes);

    // A failing statement (the voucher lines are missing) leaves nothing changed.
    exec("RENAME TABLE VENTAS TO VENTAS_Fuera");
    {
        MsjGuion guion;
        // EXPECT and not ASSERT: the test must carry on to the rename below, or VENTAS would stay
        // missing for whatever uses the table next. The script lives in this block alone, so it
        // counts just the one message of this failure.
        EXPECT_EQ(
            FusionarArticulo(registro(a), registro(b), mostrar), TResultadoHerramienta::Error);
        EXPECT_EQ(guion.textos().size(), 1);
    }
    exec("RENAME TABLE VENTAS_Fuera TO VENTAS");
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(a)), "20");
    EXPECT_EQ(fila("SELECT GROUP_CONCAT(CONCAT_WS(',', Id_Articulo, CodigoArticulo, "
                   "Id_ArticuloInsumo, CodigoInsumo) "
                   "ORDER BY Id_Insumo SEPARATOR ';') FROM Insumos"),
        antes);

    // The failed run used the same recorder; without clearing it, its statements would be counted
    // among the four of the good run.
    mostradas.clear();
    ASSERT_EQ(FusionarArticulo(registro(a), registro(b), mostrar), TResultadoHerramienta::Ok);
    ASSERT_EQ(mostradas.size(), 4);
    // The index is covered by the ASSERT on the size. The text shown holds the real value, the new
    // code 'B', so the person asked sees what will run.
    EXPECT_TRUE(mostradas[3].contains(QStringLiteral("'B'"))) << t(mostradas[3]);
    const QString s = [&](qint64 v) { return QString::number(v); }(b);
    const QString sx = QString::number(x);
    // Row 1 now reads B,X and row 2 X,B. Row 3 already was X,B, so two equal rows remain: the fold
    // rewrites references and doesn't merge duplicates.
    EXPECT_EQ(fila("SELECT GROUP_CONCAT(CONCAT_WS(',', Id_Articulo, CodigoArticulo, "
                   "Id_ArticuloInsumo, CodigoInsumo) "
                   "ORDER BY Id_Insumo SEPARATOR ';') FROM Insumos"),
        QStringList({ s + ",B," + sx + ",X", sx + ",X," + s + ",B", sx + ",X," + s + ",B" })
            .join(u';'));
    // The folded article isn't removed from the table: its state goes from 20 to 22, while the one
    // that takes its place keeps 20.
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(a)), "22");
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(b)), "20");
    EXPECT_EQ(fila(QStringLiteral(
                  "SELECT CONCAT(Id_Articulo, ',', CodigoArticulo) FROM VENTAS WHERE Id_Venta = %1")
                       .arg(l)),
        s + ",B");
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Id_Articulo FROM VENTAS WHERE Id_Venta = %1").arg(otra)), sx);
    // The stock journal and the current bill of materials stay.
    EXPECT_EQ(fila("SELECT Id_Articulo FROM Articulos_Insumos"), QString::number(a));
    EXPECT_EQ(fila("SELECT Id_Articulo FROM Stock"), QString::number(a));
}

// The statements are shown before the unit opens: while the last one is on screen another
// workstation sells the old article (its stock movement takes the article's row) without waiting.
TEST_F(HerramientasTest, ArticleFoldAsksBeforeItHoldsTheArticle)
{
    const qint64 a = art(QStringLiteral("A")), b = art(QStringLiteral("B"));
    // This query plays the other workstation.
    QSqlQuery otra(db());
    // The fold waits for the callback while the callback waits for this connection. If the fold
    // already held the row, neither could go on; the short timeout turns that wait into an error
    // after 2 seconds, which the test then reports.
    ASSERT_TRUE(otra.exec("SET SESSION innodb_lock_wait_timeout = 2"));
    int preguntas = 0;
    // Starts with a text so that the test also fails when the fourth question never comes; it is
    // cleared only there.
    QString falla = QStringLiteral("sin vender");
    const auto mostrar = [&](const QString &) {
        // The fourth is the last statement shown, the latest moment at which the fold could
        // already be holding the article.
        if (++preguntas == 4) {
            falla.clear();
            // The sale runs as a transaction of its own. After the first error the remaining
            // statements are skipped, and the error text is kept for the final check.
            for (const QString &sql : { QStringLiteral("START TRANSACTION"),
                     QStringLiteral("CALL InsertStockComprobante(%1, 0, '%2,1,0,0,-1')")
                         .arg(kEntidad)
                         .arg(a),
                     QStringLiteral("COMMIT") })
                if (falla.isEmpty() && !otra.exec(sql))
                    falla = otra.lastError().text();
            // Ends the half-done transaction, so that its locks don't block the fold when the
            // callback returns.
            if (!falla.isEmpty())
                otra.exec("ROLLBACK");
        }
        return true;
    };
    ASSERT_EQ(FusionarArticulo(registro(a), registro(b), mostrar), TResultadoHerramienta::Ok);
    EXPECT_EQ(preguntas, 4);
    EXPECT_TRUE(falla.isEmpty()) << t(falla);
    // The one unit sold during the question is still there: the sale was committed and the fold
    // neither lost nor moved it.
    EXPECT_EQ(fila(QStringLiteral("SELECT SUM(StkComp) FROM Stock WHERE Id_Articulo = %1").arg(a))
                  .toDouble(),
        -1.0);
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Estado FROM Articulos WHERE Id_Articulo = %1").arg(a)), "22");
}

// The old company is placed in a different role in each row, next to a third company in the
// others, so a replacement that looks at one role and writes them all would show.
TEST_F(HerramientasTest, CompanyFoldReplacesEachRoleOnItsOwn)
{
    exec("INSERT INTO Empresas (Id_Empresa, Id_Entidad, Codigo, Nombre, Estado) VALUES "
         "(1, 20111111112001, 'VIEJA', 'Vieja SA', 20), (2, 20111111112001, 'NUEVA', 'Nueva SRL', "
         "20), "
         "(3, 20111111112001, 'OTRA', 'Otra', 20)");
    // In the first invoice the old company is only the guarantor; in the second it is company and
    // issuer, and the guarantor is the third one.
    exec("INSERT INTO Facturas (Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_Emisor, CodigoEmisor, "
         "Id_Garante, "
         "CodigoGarante) VALUES (3, 'OTRA', 'Otra', 3, 'OTRA', 1, 'VIEJA'), (1, 'VIEJA', 'Vieja "
         "SA', 1, 'VIEJA', 3, 'OTRA')");
    exec("INSERT INTO VENTAS (Id_Empresa, CodigoEmpresa, NombreEmpresa, Id_Proveedor, "
         "CodigoProveedor, NombreProveedor) "
         "VALUES (3, 'OTRA', 'Otra', 1, 'VIEJA', 'Vieja SA')");
    exec("INSERT INTO Cheques (Id_RecibidoDe, Id_EntregadoA) VALUES (1, 3)");
    exec("INSERT INTO CCempre (Id_Empresa, CodigoEmpresa, NombreEmpresa) VALUES (1, 'VIEJA', "
         "'Vieja SA')");
    exec("INSERT INTO empresas_zonas (Id_Empresa) VALUES (1)");
    // The records are filled by hand with what the fold needs: both ids and codes, and the new
    // company's name, which is copied into the tables that store a name.
    TREmpresa vieja, nueva;
    vieja.IdEmpresa = 1;
    vieja.Codigo = QStringLiteral("VIEJA");
    nueva.IdEmpresa = 2;
    nueva.Codigo = QStringLiteral("NUEVA");
    nueva.Nombre = QStringLiteral("Nueva SRL");
    EXPECT_EQ(FusionarEmpresa(vieja, vieja), TResultadoHerramienta::Error);
    ASSERT_EQ(FusionarEmpresa(vieja, nueva), TResultadoHerramienta::Ok);
    // The first invoice changes just its guarantor, to 2,NUEVA; the second changes company, name
    // and issuer and keeps 3,OTRA as guarantor.
    EXPECT_EQ(
        fila("SELECT GROUP_CONCAT(CONCAT_WS(',', Id_Empresa, CodigoEmpresa, NombreEmpresa, "
             "Id_Emisor, CodigoEmisor, "
             "Id_Garante, CodigoGarante) ORDER BY Id_Comprobante SEPARATOR ';') FROM Facturas"),
        QStringLiteral("3,OTRA,Otra,3,OTRA,2,NUEVA;2,NUEVA,Nueva SRL,2,NUEVA,3,OTRA"));
    EXPECT_EQ(fila("SELECT CONCAT_WS(',', Id_Empresa, CodigoEmpresa, Id_Proveedor, "
                   "CodigoProveedor, NombreProveedor) "
                   "FROM VENTAS"),
        QStringLiteral("3,OTRA,2,NUEVA,Nueva SRL"));
    EXPECT_EQ(fila("SELECT CONCAT_WS(',', Id_RecibidoDe, Id_EntregadoA) FROM Cheques"),
        QStringLiteral("2,3"));
    EXPECT_EQ(fila("SELECT CONCAT_WS(',', Id_Empresa, CodigoEmpresa, NombreEmpresa) FROM CCempre"),
        QStringLiteral("2,NUEVA,Nueva SRL"));
    EXPECT_EQ(fila("SELECT Id_Empresa FROM empresas_zonas"), QStringLiteral("2"));
    // As with articles, the folded company stays in the table with state 22.
    EXPECT_EQ(fila("SELECT GROUP_CONCAT(Estado ORDER BY Id_Empresa) FROM Empresas"),
        QStringLiteral("22,20,20"));
}

TEST_F(HerramientasTest, CategoryMovesStayInTheirScope)
{
    const qint64 a = art(QStringLiteral("A"), 5), b = art(QStringLiteral("B"), 5);
    // Same category number in another entity: neither this article nor its voucher line may follow
    // the move.
    const qint64 ajena = art(QStringLiteral("Z"), 5, kOtra);
    const qint64 la = linea(a, QStringLiteral("A"), 1, QStringLiteral("2026-03-01"), "1", 5);
    const qint64 lz
        = linea(ajena, QStringLiteral("Z"), 1, QStringLiteral("2026-03-01"), "1", 5, kOtra);
    // Moving b first takes it out of category 5, so the move of the whole category afterwards must
    // pass it by.
    ASSERT_EQ(CambiarRubroArticulo(b, 7), TResultadoHerramienta::Ok);
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Rubro FROM Articulos WHERE Id_Articulo = %1").arg(b)), "7");
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Rubro FROM Articulos WHERE Id_Articulo = %1").arg(a)), "5");
    ASSERT_EQ(CambiarRubroCompleto(5, 9), TResultadoHerramienta::Ok);
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Rubro FROM Articulos WHERE Id_Articulo = %1").arg(a)), "9");
    // The move of a whole category reaches the stored voucher lines too, not just the articles.
    EXPECT_EQ(fila(QStringLiteral("SELECT Rubro FROM VENTAS WHERE Id_Venta = %1").arg(la)), "9");
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Rubro FROM Articulos WHERE Id_Articulo = %1").arg(ajena)), "5");
    EXPECT_EQ(fila(QStringLiteral("SELECT Rubro FROM VENTAS WHERE Id_Venta = %1").arg(lz)), "5");
    // Still 7: b was no longer in category 5 when that became 9.
    EXPECT_EQ(
        fila(QStringLiteral("SELECT Rubro FROM Articulos WHERE Id_Articulo = %1").arg(b)), "7");
}

TEST_F(HerramientasTest, CostChangeTouchesSaleLinesInTheRangeOnly)
{
    const qint64 a = art(QStringLiteral("A")), otro = art(QStringLiteral("O"));
    // One voucher line per case: its type, date and exchange rate, and the cost expected
    // afterwards. Since linea stores 7, an expected 7 means the line was not touched.
    struct Caso
    {
        int tipo;
        const char *fecha, *cotizacion, *esperado;
    } casos[] = {
        { 1, "2026-03-01", "1", "100" }, // first day
        { 2, "2026-03-31", "3", "33.333333333" }, // last day, divided by the rate
        { 1, "2026-02-28", "1", "7" }, // before
        { 1, "2026-04-01", "1", "7" }, // after
        { 3, "2026-03-10", "1", "7" }, // a purchase
        { 1, "2026-03-15", "0", "7" }, // no rate: left as it was
    };
    // Filled in the order of casos, so that the same index finds the case and its line in the loop
    // below.
    std::vector<qint64> ids;
    for (const Caso &c : casos)
        ids.push_back(linea(a, QStringLiteral("A"), c.tipo, QString::fromLatin1(c.fecha),
            QString::fromLatin1(c.cotizacion)));
    // Inside the dates and of a sale type, but of another article, so the article is the only
    // thing that keeps it out.
    const qint64 ajena = linea(otro, QStringLiteral("O"), 1, QStringLiteral("2026-03-15"));
    const TResultadoCambioCosto r = CambiarCostoHistorico(
        a, QDate(2026, 3, 1), QDate(2026, 3, 31), TImporte::DesdeTexto(QStringLiteral("100")));
    ASSERT_EQ(r.Resultado, TResultadoHerramienta::Ok);
    // The first two cases change, one with 100 / 1 and one with 100 / 3. The sale with rate 0 is
    // counted apart, as it can't be divided; the purchase and the lines outside the range enter
    // neither count.
    EXPECT_EQ(r.Cambiadas, 2);
    EXPECT_EQ(r.SinCotizacion, 1);
    // The inner TRIM removes the zeros and the outer one the point left behind: 100.000000000
    // becomes "100." and then "100". Trimming stops at the point, so the zeros of the whole part
    // survive.
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(
            fila(QStringLiteral(
                "SELECT TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM PrecioCosto)) FROM VENTAS "
                "WHERE Id_Venta = %1")
                     .arg(ids[i])),
            QString::fromLatin1(casos[i].esperado))
            << casos[i].fecha;
    EXPECT_EQ(
        fila(QStringLiteral("SELECT PrecioCosto + 0 FROM VENTAS WHERE Id_Venta = %1").arg(ajena)),
        "7.000000000");
    // The connection keeps its own division precision afterwards.
    EXPECT_EQ(columnaDtMod(QStringLiteral(
                  "SELECT @@SESSION.div_precision_increment = @@GLOBAL.div_precision_increment")),
        QStringList { QStringLiteral("1") });
}
