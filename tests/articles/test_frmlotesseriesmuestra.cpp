// The lots and batches browser as a user drives it: searches by lot and batch text (quotes and
// wildcards matching themselves), the article filter winning over the text, deleted rows and
// other entities' rows left out, and a double click on the voucher opening it.

#include "articles/pantalla/frmarticulosmuestra.h"
#include "articles/pantalla/frmlotesseriesmuestra.h"
#include "articles/serviciosexternosarticulos.h"
#include "foundation/appmsg.h"
#include "session/comandosmenu.h"
#include "tests/articles/formsarticulos_prueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using dialogos::AlMostrarse;

namespace {

// Seeds two articles, two vouchers and six lot rows, four of which the browser may show: the
// others are a deleted row and one of another entity. The tests work on the form directly, or
// through its menu command, and compare the lots in the grid with those rows. A search starts with
// Return in a text box or with a change of the chosen article.
class LotesSeriesMuestraTest : public FormsArticulosTest
{
protected:
    void SetUp() override
    {
        FormsArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        m_a1 = articulo(QStringLiteral("A1"), QStringLiteral("Vacuna"));
        m_a2 = articulo(QStringLiteral("A2"), QStringLiteral("Jeringa"));
        // The two vouchers differ in id and number, so a row can be traced to its voucher both by
        // the cell text and by the id that gets opened.
        exec(QStringLiteral(
            "INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, "
            "NroPtoVta, NroComprobante, Id_Empresa, Estado) VALUES "
            "(501, %1, 13, '0002', '00000012', 77, 20), (502, %1, 13, '0002', '00000013', 77, 20)")
                 .arg(kEntidad));
        struct Fila
        {
            qint64 entidad, articulo;
            const char *lote, *partida;
            int comp, estado;
        };
        // The lots and batches come in near twins: 50%OFF and 50XOFF, or P_3 and PX3, differ only
        // where % or _ would match any character if taken as a wildcard. L-100 appears three
        // times, but only the first is both live and of this entity.
        const Fila filas[] = {
            { kEntidad, m_a1, "L-100", "P'1", 501, 20 },
            { kEntidad, m_a1, "O'Brien \"x\"", "P2", 502, 20 },
            { kEntidad, m_a2, "50%OFF", "P_3", 501, 20 },
            { kEntidad, m_a2, "50XOFF", "PX3", 502, 20 },
            { kEntidad, m_a2, "L-100", "P9", 502, 22 },
            { kOtra, m_a2, "L-100", "P8", 502, 20 },
        };
        // Values are bound as parameters, so the quotes in P'1 and O'Brien reach the table
        // unchanged. The one query runs once per row, with every parameter set again each time.
        auto q = ConsultaDtMod(
            { QStringLiteral("INSERT INTO CompDetalleCalcLotes (Id_Entidad, Id_Comp, "
                             "Id_Articulo, Lote, Partida, FVtoLote, Estado) VALUES "
                             "(:e, :c, :a, :l, :p, '2027-05-31', :s)") });
        for (const Fila &f : filas) {
            q->paramByName(QStringLiteral("e")).setAsInteger(f.entidad);
            q->paramByName(QStringLiteral("c")).setAsInteger(f.comp);
            q->paramByName(QStringLiteral("a")).setAsInteger(f.articulo);
            q->paramByName(QStringLiteral("l")).setAsString(QString::fromUtf8(f.lote));
            q->paramByName(QStringLiteral("p")).setAsString(QString::fromUtf8(f.partida));
            q->paramByName(QStringLiteral("s")).setAsInteger(f.estado);
            q->execSql();
        }
    }

    // Reads the lots in grid order, including rows the filter has hidden, which is why the filter
    // check below has its own loop.
    static QStringList lotes(const TFrmLotesSeriesMuestra &f)
    {
        QStringList r;
        for (int i = 0; i < f.Grilla->rowCount(); ++i)
            r << f.Grilla->item(i, TFrmLotesSeriesMuestra::ColLote)->text();
        return r;
    }
    // Setting the text is not enough to search; the Return key launches it.
    static void buscar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->setText(texto);
        QTest::keyClick(e, Qt::Key_Return);
    }

    qint64 m_a1 = 0, m_a2 = 0;
};

TEST_F(LotesSeriesMuestraTest, BuscaPorLoteYPartidaConComillasYComodinesLiterales)
{
    MsjGuion guion;
    TFrmLotesSeriesMuestra f;
    f.show();
    // Before the first search there is nothing to accept, and the label asks for a text instead.
    EXPECT_FALSE(f.BtnAceptar->isEnabled());
    EXPECT_EQ(f.LblEstado->text(), QStringLiteral("Introduzca el lote / partida a buscar"));

    struct Caso
    {
        bool partida;
        const char *texto;
        QStringList esperados;
    };
    // An empty text lists the four rows that may be seen. "%" and "_" find only the values that
    // hold those characters, and the single backslash finds none. The last text would change a
    // condition built by pasting it in, but as plain text it matches no batch.
    const Caso casos[] = {
        { false, "", { "L-100", "O'Brien \"x\"", "50%OFF", "50XOFF" } },
        { false, "L-100", { "L-100" } }, // neither the deleted row nor another entity's
        { false, "O'Brien", { "O'Brien \"x\"" } },
        { false, "\"x\"", { "O'Brien \"x\"" } },
        { false, "50%", { "50%OFF" } },
        { false, "%", { "50%OFF" } },
        { false, "\\", {} },
        { true, "P_3", { "50%OFF" } },
        { true, "_", { "50%OFF" } },
        { true, "P'", { "L-100" } },
        { true, "') OR ('1'='1", {} },
    };
    // All cases share one form, so what was last searched in one box must not narrow a search made
    // from the other.
    for (const Caso &c : casos) {
        buscar(c.partida ? f.EdPartida : f.EdLote, QString::fromUtf8(c.texto));
        EXPECT_EQ(lotes(f), c.esperados) << c.texto;
        // The accept button follows the result: on when there are rows, off when the search finds
        // none.
        EXPECT_EQ(f.BtnAceptar->isEnabled(), !c.esperados.isEmpty()) << c.texto;
    }
    // A search without results raises no message box.
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));

    // The filter row narrows what is shown, in any visible column and any case.
    buscar(f.EdLote, QString());
    // The filter acts as soon as the text changes, without Return, and hides rows rather than
    // removing them; hence the isRowHidden test below.
    f.EdFiltro->setText(QStringLiteral("xoff"));
    QStringList vistos;
    for (int i = 0; i < f.Grilla->rowCount(); ++i)
        if (!f.Grilla->isRowHidden(i))
            vistos << f.Grilla->item(i, TFrmLotesSeriesMuestra::ColLote)->text();
    EXPECT_EQ(vistos, QStringList { "50XOFF" });
    f.EdFiltro->clear();

    // Every visible column of a row, the dates as dates and the voucher by its legal number.
    buscar(f.EdLote, QStringLiteral("L-100"));
    // ASSERT, because the cells of row 0 are dereferenced next and would be null in an empty grid.
    ASSERT_EQ(f.Grilla->rowCount(), 1);
    EXPECT_EQ(
        f.Grilla->item(0, TFrmLotesSeriesMuestra::ColCodArticulo)->text(), QStringLiteral("A1"));
    EXPECT_EQ(f.Grilla->item(0, TFrmLotesSeriesMuestra::ColPartida)->text(), QStringLiteral("P'1"));
    EXPECT_EQ(f.Grilla->item(0, TFrmLotesSeriesMuestra::ColVtoLote)->text(),
        QStringLiteral("31/05/2027"));
    EXPECT_TRUE(f.Grilla->item(0, TFrmLotesSeriesMuestra::ColComprobante)
                    ->text()
                    .contains(QStringLiteral("00000012")))
        << t(f.Grilla->item(0, TFrmLotesSeriesMuestra::ColComprobante)->text());
}

TEST_F(LotesSeriesMuestraTest, ElArticuloElegidoManda_YElDobleClicEnElComprobanteLoAbre)
{
    MsjGuion guion;
    std::vector<qint64> abiertos;
    // Stands in for the service that opens vouchers and notes the ids. Declared after the vector
    // it fills, it is destroyed first.
    platform::ScopedHook<void(qint64, int)> abrir(ServiciosExternosArticulos().AbrirComprobante,
        [&](qint64 id, int) { abiertos.push_back(id); });
    TFrmLotesSeriesMuestra f;
    f.show();
    // Typed without Return, so it starts no search; it matches no lot and would empty the list if
    // it still counted once an article is chosen.
    f.EdLote->setText(QStringLiteral("no-existe"));
    // Queued before the click, since the click opens the article picker and waits for it to close.
    AlMostrarse<TFrmArticulosMuestra>([](TFrmArticulosMuestra *m) {
        dialogos::Completar(m->EdtCodigo, QStringLiteral("A2"));
        QTest::keyClick(m->EdtCodigo, Qt::Key_Return);
        QTest::keyClick(m, Qt::Key_F2);
    });
    f.BtnArticulo->click();
    EXPECT_EQ(f.IdArt, m_a2);
    EXPECT_TRUE(f.EdArticulo->text().contains(QStringLiteral("Jeringa")))
        << t(f.EdArticulo->text());
    // A2 also has a deleted L-100 and one of another entity; both stay out here too.
    EXPECT_EQ(lotes(f), (QStringList { "50%OFF", "50XOFF" }));
    // A text typed with the article chosen still lists every row of the article.
    buscar(f.EdLote, QStringLiteral("50%"));
    EXPECT_EQ(lotes(f), (QStringList { "50%OFF", "50XOFF" }));

    // Only the voucher column opens the voucher.
    f.CeldaDobleClic(1, TFrmLotesSeriesMuestra::ColLote);
    EXPECT_TRUE(abiertos.empty());
    const QModelIndex comp = f.Grilla->model()->index(1, TFrmLotesSeriesMuestra::ColComprobante);
    // The cell has to be in view for its rectangle to fall inside the viewport, where the mouse
    // events are sent.
    f.Grilla->scrollTo(comp);
    const QPoint centro = f.Grilla->visualRect(comp).center();
    // Qt's item view reports a double click only on the cell that was pressed before, so a single
    // click goes first.
    QTest::mouseClick(f.Grilla->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(f.Grilla->viewport(), Qt::LeftButton, {}, centro);
    // Row 1 is 50XOFF, which belongs to voucher 502; one double click opens it exactly once.
    EXPECT_EQ(abiertos, std::vector<qint64> { 502 });

    // Clearing the article searches from the lot box again.
    f.BtnLimpiarArticulo->click();
    EXPECT_EQ(f.IdArt, 0);
    EXPECT_TRUE(f.EdArticulo->text().isEmpty());
    // The lot box still holds 50% from the last search, so dropping the article applies that text
    // again and leaves one row.
    EXPECT_EQ(lotes(f), QStringList { "50%OFF" });

    // Enter on the grid accepts.
    f.Grilla->setFocus();
    QTest::keyClick(f.Grilla, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(guion.pedidos().empty()) << t(guion.textos().join(u'|'));
}

TEST_F(LotesSeriesMuestraTest, ElMenuLoAbreConSuTituloYSinEnterComoTab)
{
    // The Enter-as-Tab switch lives in the application's message handler.
    std::unique_ptr<TAppMsg> app;
    // Creates the handler only when none exists yet; one made here goes away when the test ends.
    if (!AppMsg)
        app = std::make_unique<TAppMsg>();
    // Turned on first, so the test can see the form switch it off while open and the value come
    // back afterwards.
    ActivarEnterComoTab();
    const TComandoMenu comando = ComandoMenu(QStringLiteral("ActArticulosUsaLotesSerie"));
    ASSERT_TRUE(comando);
    // The checks inside the handler would be skipped silently if the form never appeared; this
    // flag makes that a failure.
    bool visto = false;
    AlMostrarse<TFrmLotesSeriesMuestra>([&](TFrmLotesSeriesMuestra *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Consulta de Lotes/Partidas"));
        EXPECT_FALSE(EnterComoTabActivo());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    // Returns once Escape has closed the form, so the switch can be checked again right after.
    comando();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(EnterComoTabActivo());
    // The switch is shared state and would otherwise stay on for the tests that follow.
    DesactivarEnterComoTab();
}

} // namespace
