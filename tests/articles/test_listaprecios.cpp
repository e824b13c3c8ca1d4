// Price lists: the printed price of each column, the articles a format takes, its groupings,
// the formats' forms driven as a user would and the printed report.

#include "articles/busquedasarticulos.h"
#include "articles/pantalla/frmlistadepreciosformatos.h"
#include "articles/pantalla/frmlistasdepreciosdatos.h"
#include "articles/precios/formatoslistas.h"
#include "articles/precios/listaprecios.h"
#include "articles/precios/listapreciosrpt.h"
#include "platform/datagrid.h"
#include "tests/articles/formsarticulos_prueba.h"
#include "tests/vouchers/listado_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>

namespace {

using dialogos::AlMostrarse;
using dialogos::Completar;

// Amounts are written as text so that values such as 1.5 or 0.25 in the tables below never pass
// through a floating-point number.
TImporte I(const char *texto)
{
    return TImporte::DesdeTexto(QLatin1String(texto));
}

// Formats, articles and brands are put in the database by the helpers, and the list built from
// them is compared as plain lines of text. Building on the forms' fixture lets the same data serve
// the tests that drive the windows.
class ListaPreciosTest : public FormsArticulosTest
{
protected:
    // A format of the current entity: column 1 on the public price, every category, plus the
    // given assignments; its id.
    qint32 formato(const QString &asignaciones = QString())
    {
        // These values are only the starting point; the assignments given are applied by a second
        // statement, so they can replace any of them, as Rubros = '5' does in several tests.
        exec(QStringLiteral(
            "INSERT INTO ListasPrecios SET Id_Entidad = %1, Titulo = 'Lista', Rubros = '0-2047', "
            "Preciocol1EqEnArticulos = 'PrecioVenta1', TituloCol1 = 'Público', Col1Activa = TRUE")
                 .arg(kEntidad));
        // The highest id is the new format's, as nothing else inserts formats meanwhile.
        const auto id
            = qint32(cantidad(QStringLiteral("SELECT MAX(Id_ListaPrecio) FROM ListasPrecios")));
        if (!asignaciones.isEmpty())
            exec(QStringLiteral("UPDATE ListasPrecios SET %1 WHERE Id_ListaPrecio = %2")
                     .arg(asignaciones)
                     .arg(id));
        return id;
    }
    // VAT is 21 for each article. The extra changes run last, so a test can override whatever was
    // set here.
    qint64 art(const QString &codigo, int rubro, const char *precio1,
        const std::function<void(TRArticulo &)> &mas = {})
    {
        return articulo(codigo, QStringLiteral("Art ") + codigo, [&](TRArticulo &a) {
            a.Rubro = rubro;
            a.PrecioVenta1 = TImporte::DesdeTexto(QLatin1String(precio1));
            a.PorcentajeAlicuotaIVA = TImporte::DesdeTexto(QStringLiteral("21"));
            if (mas)
                mas(a);
        });
    }
    qint64 marca(const QString &nombre)
    {
        exec(QStringLiteral(
            "INSERT INTO Articulos_Marcas (Id_Entidad, Marca, Estado) VALUES (%1, '%2', 20)")
                 .arg(kEntidad)
                 .arg(nombre));
        // The new brand's id, on the same ground as in formato: no other insert comes between.
        return cantidad(QStringLiteral("SELECT MAX(Id_Marca) FROM Articulos_Marcas"));
    }
    // Each line as "kind|code|text|prices", the way a reader checks the printed list.
    static QStringList renglones(qint32 id, TArticulosOrdenadosX orden = ArtOrdXCodigo)
    {
        TListaPrecios l;
        QString error;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // When the building fails, the message is reported and the lines found so far are still
        // returned.
        EXPECT_TRUE(ArmarListaPrecios(id, orden, l, error)) << t(error);
        QStringList r;
        for (const TRenglonLista &x : l.Renglones) {
            // Indexed by the value of the line's type, so the letters must follow the order of
            // that enumeration: set, category, brand, article.
            static const char *const tipos[] = { "C", "R", "M", "A" };
            QString s = QLatin1String(tipos[int(x.Tipo)]) + u'|' + x.Codigo + u'|' + x.Texto;
            if (x.Tipo == TTipoRenglonLista::Articulo) {
                // Empty prices are skipped, so the text shows how many prices are printed and in
                // what order, but not which column each one belongs to.
                for (const QString &p : x.Precios)
                    if (!p.isEmpty())
                        s += u'|' + p;
                if (x.Negrita)
                    s += QStringLiteral("|negrita");
            }
            r << s;
        }
        return r;
    }
};

} // namespace

// A table of single prices worked through the calculation, without a database. The two flags
// choose independently whether VAT and the other taxes are added to the surcharged price.
TEST(PrecioDeLista, SurchargeInternalTaxPartialVatAndFixedTaxes)
{
    // The five amounts are, in order, the share of the price that bears VAT, the VAT rate, the
    // fixed internal tax, the internal tax as a percentage and the unit withholding.
    const TImpuestosLista imp { I("100"), I("21"), I("5"), I("10"), I("0") };
    const TImpuestosLista parcial { I("50"), I("21"), I("0"), I("0"), I("0") };
    const TImpuestosLista retencion { I("100"), I("21"), I("1.5"), I("0"), I("0.25") };
    // Each case points at one of the three sets above, which therefore have to be declared before
    // the table and outlive it.
    struct Caso
    {
        const char *precio;
        const TImpuestosLista *imp;
        const char *recargo;
        bool iva, impuestos;
        const char *esperado;
    } casos[] = {
        // The surcharge first, the internal tax on the surcharged price (22), VAT on it too.
        { "200", &imp, "10", true, true, "293.2" },
        { "200", &imp, "10", true, false, "266.2" },
        { "200", &imp, "10", false, true, "247" },
        { "200", &imp, "10", false, false, "220" },
        { "200", &imp, "0", true, true, "267" },
        // Only half the price bears VAT: net + net × 50/100 × 21/100.
        { "200", &parcial, "10", true, false, "243.1" },
        // Fixed internal tax and unit withholding are added as they are, after VAT.
        { "80", &retencion, "0", true, true, "98.55" },
        // A price of 0 takes VAT on nothing, but the fixed taxes still apply.
        { "0", &imp, "10", true, false, "0" },
        { "0", &retencion, "0", true, true, "1.75" },
    };
    // First case: 200 plus 10% is 220; 21% of 220 is 46.2, 10% of 220 is 22 and the fixed tax is
    // 5, which makes 293.2. VAT is taken on 220, not on 242, so the order of the two percentages
    // doesn't matter. With half the price bearing VAT, 220 + 220 × 50/100 × 21/100 = 243.1.
    for (const Caso &c : casos)
        EXPECT_EQ(
            PrecioDeLista(I(c.precio), *c.imp, I(c.recargo), c.iva, c.impuestos), I(c.esperado))
            << c.precio << " " << c.recargo << " " << c.iva << c.impuestos;
    // An amount of zero prints as dashes, the same text that stands for a zero price in the lists
    // below.
    EXPECT_EQ(TextoPrecioLista(TImporte()), QStringLiteral("--------.--"));
}

// The column names come from stored text, so each is matched against a closed list and turned into
// an enumerated value; what is not on the list gives no value.
TEST(FormatosLista, PriceColumnsOnlyFromTheArticlesPricesInAnyCase)
{
    EXPECT_EQ(
        PrecioListaDeColumna(QStringLiteral("CostoUltimaCompra")), TPrecioLista::CostoUltimaCompra);
    // The mixed spelling matters: the data form itself stores 'Precioventa5', as its test below
    // shows.
    EXPECT_EQ(PrecioListaDeColumna(QStringLiteral("Precioventa5")), TPrecioLista::PrecioVenta5);
    EXPECT_EQ(PrecioListaDeColumna(QStringLiteral("PRECIOVENTA6")), TPrecioLista::PrecioVenta6);
    // The list ends at PrecioVenta6. The last text begins with a valid name, so the whole text has
    // to match and not just its start.
    for (const char *malo :
        { "", "Descripcion", "CostoPromedio", "PrecioVenta7", "PrecioVenta1) OR (1=1" })
        EXPECT_FALSE(PrecioListaDeColumna(QLatin1String(malo))) << malo;
}

TEST_F(ListaPreciosTest, AFormatIsLoadedColumnByColumnWithItsOwnRulesAfter)
{
    // Column 3 is left out on purpose and column 4 is filled in but inactive, to tell a column
    // never set from one switched off.
    const qint32 id = formato(QStringLiteral(
        "Titulo = 'Mayorista', Rubros = ' 1-5 ', Id_Marca = 3, Id_Conjunto = 4, "
        "Preciocol2EqEnArticulos = 'PrecioVenta2', TituloCol2 = 'Gremio', Col2Activa = TRUE, "
        "Preciocol4EqEnArticulos = 'PrecioVenta6', TituloCol4 = 'Otro', Col4Activa = FALSE, "
        "RecargoLista = 12.5, PreciosConIva = TRUE, PreciosConImpuestos = FALSE, "
        "MensajeInf1 = 'Uno', MensajeInf2 = 'Dos', FuenteTamanio = 10, CodigoExtenso = TRUE, "
        "EncuadraDetalle = TRUE, AgrupaXConjYRubros = FALSE, AgrupaXMarca = TRUE, "
        "SoloOfertas = FALSE, EnfatizaOfertas = TRUE, ImprimeArtsConPrecioCero = FALSE, "
        "ImprimeMarcas = TRUE"));
    TRFormatoLista f;
    ASSERT_TRUE(CargarFormatoLista(id, f));
    EXPECT_EQ(f.IdListaPrecio, id);
    EXPECT_EQ(f.IdEntidad, kEntidad);
    // The categories were stored with a blank at each end and come back trimmed.
    EXPECT_EQ(QStringList({ f.Titulo, f.Rubros, f.MensajeInf1, f.MensajeInf2 }),
        QStringList({ "Mayorista", "1-5", "Uno", "Dos" }));
    EXPECT_EQ(f.IdMarca, 3);
    EXPECT_EQ(f.IdConjunto, 4);
    QStringList columnas;
    for (const TRColumnaLista &c : f.Columnas)
        columnas << QStringLiteral("%1/%2/%3").arg(c.Columna, c.Titulo).arg(int(c.Activa));
    // The unset third column loads as empty texts and inactive, while the fourth keeps its price
    // and title although it isn't active.
    EXPECT_EQ(columnas,
        QStringList(
            { "PrecioVenta1/Público/1", "PrecioVenta2/Gremio/1", "//0", "PrecioVenta6/Otro/0" }));
    EXPECT_EQ(f.RecargoLista, TImporte::DesdeTexto(QStringLiteral("12.5")));
    EXPECT_EQ(f.FuenteTamanio, 10);
    // The values are mixed so that a flag read from its neighbour's column shows up, except
    // between CodigoExtenso and EncuadraDetalle, which are both true.
    const bool banderas[] = { f.PreciosConIva, f.PreciosConImpuestos, f.CodigoExtenso,
        f.EncuadraDetalle, f.AgrupaXConjYRubros, f.AgrupaXMarca, f.SoloOfertas, f.EnfatizaOfertas,
        f.ImprimeArtsConPrecioCero, f.ImprimeMarcas };
    EXPECT_EQ(QList<bool>(std::begin(banderas), std::end(banderas)),
        QList<bool>({ true, false, true, true, false, true, false, true, false, true }));

    // A font size out of range prints at 8; a zero-price flag never stored prints them.
    const qint32 viejo
        = formato(QStringLiteral("FuenteTamanio = 12, ImprimeArtsConPrecioCero = NULL"));
    // Loading into the record used before also checks that its old values are replaced: the size
    // was 10 and becomes 8, since the stored 12 is not accepted.
    ASSERT_TRUE(CargarFormatoLista(viejo, f));
    EXPECT_EQ(f.FuenteTamanio, 8);
    EXPECT_TRUE(f.ImprimeArtsConPrecioCero);
    // viejo is the highest id, so the next one doesn't exist. A failed load also resets the id to
    // 0, so the record can't be taken for the format loaded before.
    EXPECT_FALSE(CargarFormatoLista(viejo + 1, f));
    EXPECT_EQ(f.IdListaPrecio, 0);
}

// Each article differs from a plain one in a single respect, so a wrong line in a result points at
// the rule that let it in or left it out.
TEST_F(ListaPreciosTest, ArticlesTakenByCategoryZeroPricesAndOffers)
{
    art(QStringLiteral("A1"), 5, "100",
        [](TRArticulo &a) { a.PrecioVenta2 = TImporte::DesdeTexto(QStringLiteral("90")); });
    art(QStringLiteral("A2"), 5, "50", [](TRArticulo &a) {
        a.EsOferta = true;
        a.PrecioVenta2 = TImporte::DesdeTexto(QStringLiteral("40"));
    });
    // Zero in column 1 but not in column 2: what becomes of this article depends on the format's
    // zero-price flag.
    art(QStringLiteral("A3"), 5, "0",
        [](TRArticulo &a) { a.PrecioVenta2 = TImporte::DesdeTexto(QStringLiteral("10")); });
    art(QStringLiteral("A4"), 6, "70"); // another category
    art(QStringLiteral("A5"), 5, "70", [](TRArticulo &a) { a.EstaEnLista = false; });
    art(QStringLiteral("A6"), 5, "70", [](TRArticulo &a) { a.EsPVenta = false; });
    // Would qualify in every other way, but belongs to another entity, so it must not turn up in
    // any of the lists.
    exec("INSERT INTO Articulos (Id_Entidad, Codigo, Descripcion, Rubro, PrecioVenta1, "
         "EstaEnLista, EsPVenta, Estado) "
         "VALUES (30712345671002, 'X1', 'Ajeno', 5, 10, TRUE, TRUE, 20)");

    // Column 2 named in lower case; the zero price prints as the placeholder.
    const qint32 todos = formato(
        QStringLiteral("Rubros = '5', Preciocol2EqEnArticulos = 'precioventa2', Col2Activa = TRUE, "
                       "EnfatizaOfertas = TRUE"));
    // A4, A5 and A6 are missing for their category, for not being in the list and for not being
    // for sale. The offer gets its mark after the description and is printed in bold.
    EXPECT_EQ(renglones(todos),
        QStringList({ "A|A1|Art A1|100,00|90,00", "A|A2|Art A2*** OFERTA ***|50,00|40,00|negrita",
            "A|A3|Art A3|--------.--|10,00" }));
    // Without zero prices: the stored column decides, whatever a surcharge or tax would add.
    const qint32 sinCero = formato(
        QStringLiteral("Rubros = '5', ImprimeArtsConPrecioCero = FALSE, RecargoLista = 10, "
                       "PreciosConImpuestos = TRUE"));
    // With a fixed tax of 3 the price of A3 would print as 3,00. It must still be left out,
    // because the test for zero looks at the stored price and not at the result.
    exec("UPDATE Articulos SET ImpIntFijo = 3 WHERE Codigo = 'A3'");
    // 100 and 50 with the 10% surcharge; neither article has internal taxes to add. The offer
    // isn't marked, as this format doesn't ask for emphasis.
    EXPECT_EQ(renglones(sinCero), QStringList({ "A|A1|Art A1|110,00", "A|A2|Art A2|55,00" }));
    // Only offers: no emphasis.
    const qint32 ofertas
        = formato(QStringLiteral("Rubros = '5', SoloOfertas = TRUE, EnfatizaOfertas = TRUE"));
    // The format asks for emphasis too, but in a list made up of offers alone it would mark each
    // line, so it is dropped.
    EXPECT_EQ(renglones(ofertas), QStringList({ "A|A2|Art A2|50,00" }));
    // Ordered by description.
    exec("UPDATE Articulos SET Descripcion = 'Zeta' WHERE Codigo = 'A1'");
    // By description "Zeta" comes after "Art A2" and "Art A3", so A1 moves from first to last.
    EXPECT_EQ(
        renglones(todos, ArtOrdXDescripcion).last(), QStringLiteral("A|A1|Zeta|100,00|90,00"));

    // A stored column that is not an article price is refused, and nothing is read with it.
    const qint32 malo
        = formato(QStringLiteral("Preciocol2EqEnArticulos = 'Descripcion', Col2Activa = TRUE"));
    TListaPrecios l;
    QString error;
    // The building stops before any article is read, and the message names both the column's
    // number and the text stored in it.
    EXPECT_FALSE(ArmarListaPrecios(malo, ArtOrdXCodigo, l, error));
    EXPECT_EQ(error,
        QStringLiteral("La columna de precio 2 no es un precio del artículo (Descripcion)."));
}

// The same four articles are printed under each way of grouping, so the results differ only in
// headings and order.
TEST_F(ListaPreciosTest, GroupingBySetAndCategoryByBrandAndByBoth)
{
    const qint64 acme = marca(QStringLiteral("Acme"));
    const qint64 zeta = marca(QStringLiteral("Zeta"));
    exec("UPDATE Articulos_Rubros SET Nombre = 'Pinturas' WHERE CodRubro = 5");
    exec("UPDATE Articulos_Rubros SET Nombre = 'Rodillos' WHERE CodRubro = 7");
    exec("UPDATE Articulos_Rubros SET Nombre = 'Lijas' WHERE CodRubro = 9");
    art(QStringLiteral("P1"), 5, "10", [&](TRArticulo &a) { a.IdMarca = zeta; });
    art(QStringLiteral("P2"), 5, "20", [&](TRArticulo &a) { a.IdMarca = acme; });
    // The only article without a brand; it ends up under the heading for no brand.
    art(QStringLiteral("R1"), 7, "30");
    art(QStringLiteral("L1"), 9, "40", [&](TRArticulo &a) { a.IdMarca = acme; });
    // Creates the set of all articles, which covers each category. It must not appear as a heading
    // in the grouped lists, or each article would print twice.
    CrearConjuntoTodosLosArticulos(kEntidad);
    exec(QStringLiteral("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, "
                        "ConjuntoRubros, Activo, Estado) VALUES "
                        "(%1, 1, 'Pintura', '5-7', TRUE, 20), (%1, 2, 'Abrasivos', '9', TRUE, 20), "
                        "(%1, 3, 'Vacío', '100', TRUE, 20), (%1, 4, 'Borrado', '5', TRUE, 22)")
             .arg(kEntidad));

    // Sets follow their code, then come the categories inside each set and the articles inside
    // each category. 'Vacío' has no articles and 'Borrado' has state 22, so neither gives a
    // heading.
    EXPECT_EQ(renglones(formato(QStringLiteral("AgrupaXConjYRubros = TRUE"))),
        QStringList({ "C|1|Pintura", "R|5|Pinturas", "A|P1|Art P1|10,00", "A|P2|Art P2|20,00",
            "R|7|Rodillos", "A|R1|Art R1|30,00", "C|2|Abrasivos", "R|9|Lijas",
            "A|L1|Art L1|40,00" }));
    // Only the format's set.
    const qint64 abrasivos
        = cantidad("SELECT Id_Conjunto FROM Articulos_Conjuntos WHERE CodConjunto = 2");
    // With a set chosen, the other sets disappear together with their categories.
    EXPECT_EQ(renglones(formato(
                  QStringLiteral("AgrupaXConjYRubros = TRUE, Id_Conjunto = %1").arg(abrasivos))),
        QStringList({ "C|2|Abrasivos", "R|9|Lijas", "A|L1|Art L1|40,00" }));
    // Brands only: every category, whatever the format's categories say; the brand filter is off.
    EXPECT_EQ(renglones(formato(
                  QStringLiteral("AgrupaXMarca = TRUE, Rubros = '9', Id_Marca = %1").arg(zeta))),
        QStringList({ "M||- Sin Marca -", "A|R1|Art R1|30,00", "M||Acme", "A|L1|Art L1|40,00",
            "A|P2|Art P2|20,00", "M||Zeta", "A|P1|Art P1|10,00" }));
    // Both: the brands inside each category.
    const qint32 ambos = formato(
        QStringLiteral("AgrupaXConjYRubros = TRUE, AgrupaXMarca = TRUE, EncuadraDetalle = TRUE"));
    // Brands start afresh in each category, so Acme heads one group under Pinturas and another
    // under Lijas.
    EXPECT_EQ(renglones(ambos),
        QStringList({ "C|1|Pintura", "R|5|Pinturas", "M||Acme", "A|P2|Art P2|20,00", "M||Zeta",
            "A|P1|Art P1|10,00", "R|7|Rodillos", "M||- Sin Marca -", "A|R1|Art R1|30,00",
            "C|2|Abrasivos", "R|9|Lijas", "M||Acme", "A|L1|Art L1|40,00" }));

    // Printed, the headers carry code and name; the brand header its name alone.
    pruebas::CapturaListados captura(QStringLiteral("listaagrupada"));
    ImprimirListaPrecios(ambos, ArtOrdXDescripcion);
    // The capture has to exist before the printing, and this ASSERT protects the access to the
    // first report below.
    ASSERT_EQ(captura.vistos().size(), 1u);
    const QStringList &textos = captura.vistos()[0].textos;
    for (const char *e : { "1 - Pintura", "5 - Pinturas", "Acme", "- Sin Marca -", "2 - Abrasivos",
             "Art L1", "40,00" })
        EXPECT_TRUE(textos.contains(QLatin1String(e))) << e;
    EXPECT_FALSE(
        textos.contains(QStringLiteral("Marca"))); // no brand column when grouping by brand
}

// A format is created, edited and deleted through the windows, each opened from the one before.
// The checks inside the handlers run while their window is open, and those at the end look at the
// messages and at the stored row.
TEST_F(ListaPreciosTest, FormatsKeptFromTheDataForm)
{
    CrearConjuntoTodosLosArticulos(kEntidad);
    exec(QStringLiteral("INSERT INTO Articulos_Conjuntos (Id_Entidad, CodConjunto, Nombre, "
                        "ConjuntoRubros, Activo, Estado) "
                        "VALUES (%1, 1, 'Pintura', '5-7', TRUE, 20)")
             .arg(kEntidad));
    MsjGuion guion;
    // The one scripted yes is meant for the delete question at the end; the two earlier messages
    // only inform.
    guion.responderSi();
    // setCurrentIndex doesn't emit activated, which Qt reserves for a choice made by the user, so
    // the signal is sent by hand to wake the form's handler.
    const auto elegir = [](QComboBox *c, const QString &texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << t(texto);
        c->setCurrentIndex(i);
        emit c->activated(i);
    };
    AlMostrarse<TFrmListaDePreciosFormatos>([&](TFrmListaDePreciosFormatos *l) {
        EXPECT_TRUE(l->BtnNuevo->isVisible());
        AlMostrarse<TFrmListasDePreciosDatos>([&](TFrmListasDePreciosDatos *f) {
            // The form opens with a usable proposal: a title, the public price in an active first
            // column, the other columns off and the set of all articles.
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Nueva Lista de Precios"));
            EXPECT_EQ(f->DBEdtTitulo->text(), QStringLiteral("Lista de precio Público"));
            EXPECT_EQ(f->DBCboPrecio[0]->currentText(), QStringLiteral("Público"));
            EXPECT_EQ(f->DBEdtTituloCol[0]->text(), QStringLiteral("Público"));
            EXPECT_TRUE(f->DBChkActiva[0]->isChecked());
            EXPECT_FALSE(f->DBChkActiva[1]->isChecked());
            EXPECT_EQ(f->DBCboConjunto->currentText(), QStringLiteral("0 - Todos los Artículos"));
            EXPECT_TRUE(f->DBEdtRubros->isEnabled());
            // Another set fixes the categories; the set of all of them frees the box again.
            elegir(f->DBCboConjunto, QStringLiteral("1 - Pintura"));
            // The set's categories are copied into the box and locked there, so the format can't
            // contradict its set.
            EXPECT_EQ(f->DBEdtRubros->text(), QStringLiteral("5-7"));
            EXPECT_FALSE(f->DBEdtRubros->isEnabled());
            elegir(f->DBCboConjunto, QStringLiteral("0 - Todos los Artículos"));
            EXPECT_TRUE(f->DBEdtRubros->isEnabled());
            // A malformed category text is refused when leaving the box.
            Completar(f->DBEdtRubros, QStringLiteral("3-"));
            // "3-" is a range without its end. The focus returns to the box, so the text has to be
            // put right before the test can move on to another field.
            EXPECT_TRUE(f->DBEdtRubros->hasFocus());
            dialogos::Reemplazar(f->DBEdtRubros, QStringLiteral("1-9"));
            // The price type's name becomes the column's title, over what was typed.
            Completar(f->DBEdtTituloCol[1], QStringLiteral("Mío"));
            elegir(f->DBCboPrecio[1], QStringLiteral("Especial B"));
            EXPECT_EQ(f->DBEdtTituloCol[1]->text(), QStringLiteral("Especial B"));
            f->DBChkActiva[1]->setChecked(true);
            // The form takes the decimal comma; the amount is stored as 12.50.
            Completar(f->DBEdtRecargo, QStringLiteral("12,5"));
            f->DBChkAgrupaMarca->setChecked(true);
            // Grouping by brand switches the brand filter off, in step with the list, which
            // ignores the format's brand in that mode. Grouping by sets does the same to the
            // choice of set.
            EXPECT_FALSE(f->GrpMarca->isEnabled());
            f->DBChkAgrupaConj->setChecked(true);
            EXPECT_FALSE(f->DBCboConjunto->isEnabled());
            // A picture of the form is written only when this variable names a directory; an
            // ordinary run leaves no file behind.
            const QString capturas = qEnvironmentVariable("CORVANTA_CAPTURAS_DIR");
            if (!capturas.isEmpty())
                f->grab().save(QDir(capturas).filePath(QStringLiteral("listasdepreciosdatos.png")));
            QTest::keyClick(f, Qt::Key_F2);
        });
        clic(l->BtnNuevo);
        // The click returns once the data form has closed, so the new format is already in the
        // grid.
        EXPECT_EQ(l->MyQListas->recordCount(), 1);
        // Edit it: the caption is its title; an unknown stored column is refused on acceptance.
        exec("UPDATE ListasPrecios SET Preciocol3EqEnArticulos = 'Descripcion'");
        AlMostrarse<TFrmListasDePreciosDatos>([&](TFrmListasDePreciosDatos *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Lista de precio Público"));
            Completar(f->DBEdtTitulo, QStringLiteral("Mayorista"));
            QTest::keyClick(f, Qt::Key_F2);
            // The first F2 is refused because of column 3 and leaves the form open; after choosing
            // a valid price the second F2 is accepted.
            EXPECT_TRUE(f->isVisible());
            elegir(f->DBCboPrecio[2], QStringLiteral("Costo"));
            QTest::keyClick(f, Qt::Key_F2);
        });
        clic(l->BtnEdita);
        EXPECT_EQ(l->MyQListas->fieldByName(QStringLiteral("Titulo")).asString(),
            QStringLiteral("Mayorista"));
        clic(l->BtnElimina);
        // The format leaves the grid but not the table: the query at the end still finds its row,
        // with state 22.
        EXPECT_EQ(l->MyQListas->recordCount(), 0);
        QTest::keyClick(l, Qt::Key_Escape);
    });
    // Starts at -1 so that the 0 expected after cancelling proves that the call wrote to it.
    qint32 id = -1;
    // true opens the window for maintenance, with its buttons to add, edit and delete; the
    // printing test below passes false and finds them hidden.
    EXPECT_EQ(MostrarFormatosListasPrecios(true, ArtOrdXDescripcion, id), QMessageBox::Cancel);
    EXPECT_EQ(id, 0);
    // The texts come in the order of the steps: the malformed categories, the unknown column at
    // acceptance and the question before deleting.
    EXPECT_EQ(guion.textos(),
        QStringList({ "Valor Incorrecto en Rubros. Ej.: 0-2047",
            "La columna de precio 3 no es un precio del artículo (Descripcion).",
            "Seguro de eliminar Lista de precio : Mayorista" }));
    // The row holds what was entered, such as 1-9, Especial B and 12.50, together with values the
    // test never touched, among them DivisaListado, IncluyeTitulos and Id_Sucursal. The last
    // column is a comparison that gives 1 for the current entity.
    EXPECT_EQ(
        columna(QStringLiteral(
            "SELECT CONCAT_WS('|', Titulo, Rubros, Preciocol1EqEnArticulos, "
            "Preciocol2EqEnArticulos, "
            "TituloCol2, Col2Activa, Preciocol3EqEnArticulos, RecargoLista, AgrupaXConjYRubros, "
            "AgrupaXMarca, DivisaListado, IncluyeTitulos, Id_Sucursal, Estado, Id_Entidad = %1) "
            "FROM ListasPrecios")
                    .arg(kEntidad)),
        QStringList({ "Mayorista|1-9|PrecioVenta1|Precioventa5|Especial "
                      "B|1|CostoUltimaCompra|12.50|1|1|P|1|1|22|1" }));
}

// Prints three formats in one visit to the window, then accepts with the last one selected, and
// checks the messages, the captured reports and the print dates stored.
TEST_F(ListaPreciosTest, PrintedFromTheListByCode)
{
    exec("UPDATE Articulos_Rubros SET Nombre = 'Pinturas' WHERE CodRubro = 5");
    const qint64 acme = marca(QStringLiteral("Acme"));
    // Two prices and both kinds of internal tax, so that the whole calculation shows up in two
    // columns of the printed line.
    art(QStringLiteral("10"), 5, "200", [&](TRArticulo &a) {
        a.CostoUltimaCompra = TImporte::DesdeTexto(QStringLiteral("100"));
        a.ImpIntPorc = TImporte::DesdeTexto(QStringLiteral("10"));
        a.ImpIntFijo = TImporte::DesdeTexto(QStringLiteral("5"));
        a.IdMarca = acme;
    });
    // Price 0 and an offer: it prints with the dashes and the offer mark. The code 9 is there for
    // the order check against 10.
    art(QStringLiteral("9"), 5, "0", [](TRArticulo &a) { a.EsOferta = true; });
    // The second price column is named in capitals, so the printed list also relies on names being
    // matched in any case.
    const qint32 id = formato(QStringLiteral(
        "Titulo = 'Mayorista', RecargoLista = 10, PreciosConIva = TRUE, "
        "PreciosConImpuestos = TRUE, Preciocol2EqEnArticulos = 'COSTOULTIMACOMPRA', "
        "TituloCol2 = 'Costo', Col2Activa = TRUE, ImprimeMarcas = TRUE, EncuadraDetalle = TRUE, "
        "EnfatizaOfertas = TRUE, FuenteTamanio = 10, MensajeInf1 = 'Precios sujetos a cambio'"));
    const qint32 vacio = formato(QStringLiteral("Rubros = '99'"));
    const qint32 vacioAgrupado = formato(QStringLiteral(
        "Rubros = '99', AgrupaXMarca = TRUE, SoloOfertas = TRUE, Titulo = 'Ofertas'"));
    MsjGuion guion;
    pruebas::CapturaListados captura(QStringLiteral("listaprecios"));
    AlMostrarse<TFrmListaDePreciosFormatos>([&](TFrmListaDePreciosFormatos *l) {
        EXPECT_FALSE(l->BtnNuevo->isVisible());
        EXPECT_FALSE(l->BtnEdita->isVisible());
        EXPECT_FALSE(l->BtnElimina->isVisible());
        // Each format is selected by its id and printed with F7; the window stays open in between,
        // and the F2 after the loop accepts the row selected last.
        for (qint32 cual : { id, vacio, vacioAgrupado }) {
            ASSERT_TRUE(l->MyQListas->locate(QStringLiteral("Id_ListaPrecio"), cual));
            QTest::keyClick(l, Qt::Key_F7);
        }
        QTest::keyClick(l, Qt::Key_F2);
    });
    qint32 elegido = 0;
    EXPECT_EQ(MostrarFormatosListasPrecios(false, ArtOrdXCodigo, elegido), QMessageBox::Ok);
    // The id handed back is that of the format printed last, because it was still the selected one
    // at F2.
    EXPECT_EQ(elegido, vacioAgrupado);
    // Without grouping an empty list is only told; grouped, the empty report is previewed.
    EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Consulta sin Resultado.") });
    // Three printings give two reports, as the plain empty format ended in a message. The size is
    // asserted because both positions are used below.
    ASSERT_EQ(captura.vistos().size(), 2u);
    const pruebas::TListadoVisto &v = captura.vistos()[0];
    EXPECT_EQ(v.titulo, QStringLiteral("Mayorista Ordenados por Código"));
    // The public price is 200 + 10% = 220, plus 46.20 of VAT, 22 and 5 of internal taxes: 293,20.
    // The cost is 100 + 10% = 110, plus 23.10, 11 and 5: 149,10.
    const QStringList esperados { "Mayorista Ordenados por Código",
        "Precios con I.V.A. con Impuestos Int.y con Ret.unit", "Código", "Descripción", "Marca",
        "Público", "Costo", "9", "Art 9*** OFERTA ***", "--------.--", "10", "Art 10", "Acme",
        "293,20", "149,10", "Página 1", "Precios sujetos a cambio" };
    for (const QString &e : esperados)
        EXPECT_TRUE(v.textos.contains(e)) << t(e);
    // Ordered by code: 9 before 10.
    EXPECT_LT(v.textos.indexOf(QStringLiteral("9")), v.textos.indexOf(QStringLiteral("10")));
    ASSERT_EQ(v.paginas.size(), 1);
    EXPECT_GT(pruebas::Tinta(v.paginas[0]), 0.001);
    EXPECT_EQ(captura.vistos()[1].titulo, QStringLiteral("Ofertas Ordenados por Código"));
    // Each format whose report came out carries today as the date of its last printing.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM ListasPrecios WHERE DATE(FechaUltImp) "
                                      "= CURDATE() AND Id_ListaPrecio IN (%1, %2)")
                           .arg(id)
                           .arg(vacioAgrupado)),
        2);
    // The format that only gave a message keeps an empty date, since nothing was printed from it.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM ListasPrecios WHERE FechaUltImp IS NOT "
                                      "NULL AND Id_ListaPrecio = %1")
                           .arg(vacio)),
        0);
}
