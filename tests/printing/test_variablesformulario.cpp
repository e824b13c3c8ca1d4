// Print variables: the catalogue's vocabulary, setting and formatting values, clearing, look-ups
// and the row and page arithmetic of the loaded layout.

#include "foundation/kzfechas.h"
#include "printing/kzforms.h"
#include "printing/variablesformulario.h"
#include "tests/printing/formularios_prueba.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <gtest/gtest.h>

namespace {

using C = TCategoriaVariable;

// Checks the global table of print variables: which slots hold a name, how a value set by name
// becomes a padded text, and how rows and pages are counted from the filled rows. Tests write
// through SetVariableFormulario and read the stored text back by name or by slot. The table and
// FormularioFrm are shared by all the tests, so values are cleared before and after each one and
// the layout is emptied at the end. The page arithmetic needs both parts: a layout in
// FormularioFrm and values in the table.
class Variables : public ::testing::Test
{
protected:
    void SetUp() override { LimpiarVariablesFormulario(); }
    void TearDown() override
    {
        LimpiarVariablesFormulario();
        FormularioFrm = TRFormularioFrm();
    }
    static QString valor(const QString &nombre, int slot = 1)
    {
        // An unknown name gives a visible marker instead of an empty text, so a misspelt name
        // cannot satisfy a check for an empty value. Slots count from 1, and an ordinary variable
        // keeps its value in slot 1.
        const TVariableFormulario *v = VariableFormularioPorNombre(nombre);
        return v ? v->Valor(slot) : QStringLiteral("<sin variable>");
    }
};

TEST_F(Variables, CatalogueRangesAndCounts)
{
    struct Rango
    {
        C categoria;
        int desde, hasta;
        bool renglon;
    };
    // Both ends are inclusive, and the numbers between ranges are unused slots, such as 17 to 43.
    // EtiquetasEmpresas takes two entries because slot 464 is empty.
    const Rango rangos[] = { { C::Emisor, 0, 16, false }, { C::Comprobante, 44, 86, false },
        { C::Renglon, 90, 119, true }, { C::Totales, 120, 165, false },
        { C::Divisa, 175, 181, false }, { C::Cliente, 192, 220, false },
        { C::Transporte, 237, 247, false }, { C::Cartas, 257, 274, false },
        { C::TarjetaCredito, 284, 289, false }, { C::Sueldos, 300, 331, false },
        { C::RenglonSueldos, 350, 355, true }, { C::ValoresGenericos, 371, 390, false },
        { C::RenglonesValoresGenericosA, 391, 400, true },
        { C::RenglonesValoresGenericosB, 401, 410, true },
        { C::RenglonesValoresGenericosC, 411, 420, true }, { C::ChequePropio, 426, 435, false },
        { C::EtiquetasEmpresas, 440, 463, false }, { C::EtiquetasEmpresas, 465, 728, false } };
    // Marks the slots covered by a range, so that the next loop can demand that all the others are
    // blank.
    std::vector<bool> enRango(CantidadVariablesFormulario, false);
    for (const Rango &r : rangos)
        for (int s = r.desde; s <= r.hasta; ++s) {
            const TVariableFormulario &v = VariableFormulario(s);
            EXPECT_EQ(v.Categoria, r.categoria) << s;
            EXPECT_FALSE(v.NombreVar.isEmpty()) << s;
            EXPECT_GT(v.LargoFVar, 0) << s;
            EXPECT_EQ(EsCategoriaRenglon(v.Categoria), r.renglon) << s;
            enRango[s] = true;
        }
    int nombrados = 0;
    QSet<QString> nombres;
    for (int s = 0; s < CantidadVariablesFormulario; ++s) {
        const TVariableFormulario &v = VariableFormulario(s);
        // A slot outside the ranges must have no name, no category and no width, so adding a
        // variable to the catalogue means extending rangos and the two counts below.
        if (!enRango[s]) {
            EXPECT_TRUE(v.NombreVar.isEmpty()) << s;
            EXPECT_EQ(v.Categoria, C::SinCategoria) << s;
            EXPECT_EQ(v.LargoFVar, 0) << s;
            continue;
        }
        ++nombrados;
        nombres.insert(v.NombreVar);
    }
    // The sizes of the ranges add up to this: 17 + 43 + 30 + 46 and so on, up to the 264 of slots
    // 465 to 728.
    EXPECT_EQ(nombrados, 593);
    EXPECT_EQ(nombres.size(), 592); // WebCliente twice

    // Spot checks of names, types, widths and alignments, at both ends of the ranges.
    struct Entrada
    {
        int slot;
        const char *nombre;
        TTipoDato tipo;
        int largo;
        TAlignment just;
    };
    // Alignment does not follow from the type: UnidadRn is a text set to the right and Vuelto an
    // amount set to the left. The label slots run 12 to a customer, so 465 opens customer 3 and
    // 728 closes customer 24.
    const Entrada entradas[] = {
        { 0, "NombreEmisor", tdTexto, 40, taLeftJustify },
        { 16, "FechaInicActividades", tdFecha, 10, taLeftJustify },
        { 45, "HoraComprobante", tdHora, 8, taLeftJustify },
        { 78, "CodBarrasAFIP", tdCodBarras, 60, taLeftJustify },
        { 86, "BultosDelComprobante", tdTexto, 10, taLeftJustify },
        { 92, "CantidadRn", tdImporte, 10, taRightJustify },
        { 95, "UnidadRn", tdTexto, 12, taRightJustify },
        { 119, "DatosLotesRn", tdTexto, 80, taLeftJustify },
        { 121, "Descuentos", tdTexto, 20, taLeftJustify },
        { 136, "TotalComprobante", tdImporte, 20, taRightJustify },
        { 152, "TotalPercepcion1", tdTexto, 100, taLeftJustify },
        { 161, "PorcPercepcion1", tdImporte, 6, taRightJustify },
        { 165, "Vuelto", tdImporte, 12, taLeftJustify },
        { 177, "ValorSegundaDivisa ", tdImporte, 12, taRightJustify },
        { 214, "WebCliente", tdTexto, 40, taLeftJustify },
        { 272, "WebCliente", tdTexto, 40, taLeftJustify },
        { 329, "TtlAsigFam+TtlHabSinDescSueldos", tdImporte, 12, taRightJustify },
        { 353, "UnidadesConceptoRnS", tdTexto, 5, taLeftJustify },
        { 390, "ValorGen20", tdTexto, 140, taLeftJustify },
        { 420, "RValorGenC10", tdTexto, 100, taLeftJustify },
        { 434, "ChqImporte", tdImporte, 12, taRightJustify },
        { 440, "EtiCodigoCliente1", tdTexto, 10, taRightJustify },
        { 463, "EtiEMailCliente2", tdTexto, 40, taLeftJustify },
        { 465, "EtiCodigoCliente3", tdTexto, 10, taRightJustify },
        { 728, "EtiEMailCliente24", tdTexto, 40, taLeftJustify },
    };
    for (const Entrada &e : entradas) {
        const TVariableFormulario &v = VariableFormulario(e.slot);
        EXPECT_EQ(v.NombreVar, QString::fromLatin1(e.nombre)) << e.slot;
        EXPECT_EQ(v.TipoDato, e.tipo) << e.slot;
        EXPECT_EQ(v.LargoFVar, e.largo) << e.slot;
        EXPECT_EQ(v.Justificado, e.just) << e.slot;
    }
}

TEST_F(Variables, NamesAreFoundIgnoringCaseWhenSettingAndExactlyWhenLookingUp)
{
    EXPECT_TRUE(SetVariableFormulario(QStringLiteral("totalcomprobante"), 0, 10.5, 2));
    // Trimmed because the stored text is padded to the variable's 20 characters.
    EXPECT_EQ(valor(QStringLiteral("TotalComprobante")).trimmed(), "10,50");
    TVariableFormulario v;
    // The look-up compares case exactly, unlike the setter above. On a miss the entry has an empty
    // name but the category Emisor, which is also a real one, so callers must go by the returned
    // value and not by the category.
    EXPECT_FALSE(BuscarVariableFormulario(QStringLiteral("totalcomprobante"), v));
    EXPECT_TRUE(v.NombreVar.isEmpty());
    EXPECT_EQ(v.Categoria, C::Emisor);

    // The duplicate name always lands in the customer's entry.
    SetVariableFormulario(QStringLiteral("WebCliente"), 0, QStringLiteral("www.cliente.com.ar"));
    EXPECT_TRUE(VariableFormulario(214).Valor(1).startsWith("www.cliente.com.ar"));
    EXPECT_TRUE(VariableFormulario(272).Valor(1).isEmpty());
    // The exact look-up settles on the same entry as the setter, slot 214, so a value written
    // under this name can be read back.
    ASSERT_TRUE(BuscarVariableFormulario(QStringLiteral("WebCliente"), v));
    EXPECT_EQ(v.Categoria, C::Cliente);

    // The trailing blank is part of the name.
    EXPECT_FALSE(SetVariableFormulario(QStringLiteral("ValorSegundaDivisa"), 0, 1.0, 4));
    EXPECT_TRUE(SetVariableFormulario(QStringLiteral("ValorSegundaDivisa "), 0, 1234.5678, 4));
    EXPECT_EQ(valor(QStringLiteral("ValorSegundaDivisa ")), "  1.234,5678");

    // Names beyond the numbered families do not exist.
    for (const char *n : { "CondiciondePago3", "NotaComprobante5", "TotalPercepcion10",
             "PorcPercepcion4", "EtiNombreCliente25" })
        EXPECT_FALSE(SetVariableFormulario(QString::fromLatin1(n), 0, QStringLiteral("x"))) << n;
    // The last checks stay inside a numbered family: number 3 exists, is set in lower case and is
    // read back under its catalogue name.
    EXPECT_TRUE(SetVariableFormulario(QStringLiteral("notacomprobante3"), 0, QStringLiteral("y")));
    EXPECT_TRUE(valor(QStringLiteral("NotaComprobante3")).startsWith('y'));
}

TEST_F(Variables, ValuesAreFormattedByTypeAndPaddedToTheirWidth)
{
    struct Caso
    {
        const char *nombre;
        QVariant valor;
        quint8 decimales;
        // The whole stored text, blanks included, so each case checks the width and the alignment
        // as well as the digits.
        QString esperado;
    };
    // Cutting goes towards zero, so -0.019 gives -0,01. 0.29 has no exact binary form and is
    // stored slightly below its value; cutting that directly at three decimals would give 0,289,
    // while 0,290 is expected. A numeric text is accepted for an amount, and both 0.0 and an
    // invalid QDate print as a blank date.
    const Caso casos[] = {
        // amounts are cut, not rounded, and grouped in the system's format
        { "TotalComprobante", 1234.567, 2, QString(12, ' ') + "1.234,56" },
        { "TotalComprobante", -0.019, 2, QString(15, ' ') + "-0,01" },
        { "TotalComprobante", 1234567.89, 0, QString(11, ' ') + "1.234.567" },
        { "TotalComprobante", 0.0, 0, QString(20, ' ') }, // "#,##" prints no zero
        { "TotalComprobante", 0.0, 2, QString(16, ' ') + "0,00" },
        { "TotalComprobante", QStringLiteral("99.999"), 1, QString(16, ' ') + "99,9" },
        { "CantidadRn", 0.29, 3, QString(5, ' ') + "0,290" },
        // left-justified texts are padded and cut to the width
        { "TipoComprobante", QStringLiteral("abc"), 0, "abc    " },
        { "TipoComprobante", QStringLiteral("abcdefghijkl"), 0, "abcdefg" },
        { "UnidadRn", QStringLiteral("kg"), 0, QString(10, ' ') + "kg" },
        // dates and times
        { "FechaComprobante", 0.0, 0, QString(10, ' ') },
        { "FechaComprobante", QDate(2026, 3, 9), 0, "09/03/2026" },
        { "FechaComprobante", CodificarFecha(2025, 12, 31), 0, "31/12/2025" },
        { "FechaComprobante", QDate(), 0, QString(10, ' ') },
        { "HoraComprobante", QTime(7, 5, 3), 0, "07:05:03" },
        { "CodBarrasIdComp", QStringLiteral("123"), 0, "123       " },
    };
    for (const Caso &c : casos) {
        const QString nombre = QString::fromLatin1(c.nombre);
        // Row 1 suits both kinds of variable: CantidadRn and UnidadRn would store nothing in row
        // 0, and ordinary variables ignore the row.
        ASSERT_TRUE(SetVariableFormulario(nombre, 1, c.valor, c.decimales)) << c.nombre;
        EXPECT_EQ(valor(nombre), c.esperado) << c.nombre << " " << c.valor.toString().toStdString();
    }
}

TEST_F(Variables, RowSlotsAndClearing)
{
    const QString desc = QStringLiteral("DescripcionRn");
    EXPECT_TRUE(SetVariableFormulario(desc, 1, QStringLiteral("uno")));
    // 128 is the last row a variable can hold; the calls below try the numbers just outside both
    // ends.
    EXPECT_TRUE(SetVariableFormulario(desc, 128, QStringLiteral("ultimo")));
    // rows 0 and 129 store nothing (the name exists, so the answer is still true)
    EXPECT_TRUE(SetVariableFormulario(desc, 0, QStringLiteral("cero")));
    EXPECT_TRUE(SetVariableFormulario(desc, 129, QStringLiteral("fuera")));
    int llenos = 0;
    // Goes through the whole array rather than the two known rows, so a value stored in a wrong
    // slot would be counted too.
    for (const QString &s : VariableFormularioPorNombre(desc)->ValorVar)
        llenos += s.isEmpty() ? 0 : 1;
    EXPECT_EQ(llenos, 2);
    EXPECT_TRUE(valor(desc, 128).startsWith(QStringLiteral("ultimo")));

    // an ordinary variable ignores the row
    SetVariableFormulario(QStringLiteral("NroComprobante"), 7, QStringLiteral("0001-00000042"));
    // Row 7 was passed, but the value is in slot 1 and slot 7 stays empty.
    EXPECT_TRUE(valor(QStringLiteral("NroComprobante")).startsWith("0001-00000042"));
    EXPECT_TRUE(valor(QStringLiteral("NroComprobante"), 7).isEmpty());

    SetVariableFormulario(QStringLiteral("DescuentosRenglonRnS"), 128, 5.0, 2);
    // Clears one row across variables, here two with different name endings, and must leave row 1
    // and the ordinary variables alone.
    LimpiarRenglonFormulario(128);
    EXPECT_TRUE(valor(desc, 128).isEmpty());
    EXPECT_TRUE(valor(QStringLiteral("DescuentosRenglonRnS"), 128).isEmpty());
    EXPECT_FALSE(valor(desc, 1).isEmpty());
    EXPECT_FALSE(valor(QStringLiteral("NroComprobante")).isEmpty());

    // Unlike the row clearing, this empties the ordinary variables as well.
    LimpiarVariablesFormulario();
    EXPECT_TRUE(valor(desc, 1).isEmpty());
    EXPECT_TRUE(valor(QStringLiteral("NroComprobante")).isEmpty());
}

TEST_F(Variables, RowPitchRowsUsedAndPages)
{
    // 30 rows to a page, which is what places the page breaks in the cases below.
    auto f = formularios::nuevo(30);
    f->Campos[0] = formularios::campo(QStringLiteral("DescripcionRn"), 300, 40, 16);
    f->Campos[1] = formularios::campo(QStringLiteral("ImporteTotalRn"), 300, 600, 14);
    f->Campos[2] = formularios::campo(QStringLiteral("TotalComprobante"), 900, 600, 40);
    f->CodBarras[0] = formularios::campo(QStringLiteral("CodBarrasArticuloRn"), 300, 300, 18);
    FormularioFrm = *f;
    // The pitch is the tallest of the row fields, bar codes included: 18 out of 16, 14 and 18.
    // TotalComprobante is 40 high but is not a row variable, so it does not count.
    EXPECT_EQ(AltoRenglonFormulario(), 18);
    // A loaded layout alone gives no rows and no pages; only stored values do.
    EXPECT_EQ(CantidadRenglonesUsados(), 0);
    EXPECT_EQ(CantidadHojasFormulario(), 0);

    struct Caso
    {
        int renglones;
        int hojas;
    };
    // Pages are rows divided by 30, rounded up: 30 rows fit on one page, 31 need a second, and 128
    // / 30 = 4.27 makes 5.
    for (const Caso &c :
        { Caso { 1, 1 }, Caso { 30, 1 }, Caso { 31, 2 }, Caso { 61, 3 }, Caso { 128, 5 } }) {
        // Without this, rows from an earlier case would still be counted if a shorter case came
        // later.
        LimpiarVariablesFormulario();
        for (int r = 1; r <= c.renglones; ++r)
            SetVariableFormulario(QStringLiteral("ImporteTotalRn"), quint8(r), r * 1.0, 2);
        // Only row 1 gets a description, so the count has to follow the column that reaches
        // furthest down, not this one.
        SetVariableFormulario(QStringLiteral("DescripcionRn"), 1, QStringLiteral("x"));
        // bar-code rows are not counted
        for (int r = 1; r <= 128; ++r)
            SetVariableFormulario(
                QStringLiteral("CodBarrasArticuloRn"), quint8(r), QStringLiteral("1"));
        // The bar codes fill all 128 rows in every case, so counting them would give 128 here even
        // for the case with one row.
        EXPECT_EQ(CantidadRenglonesUsados(), c.renglones);
        EXPECT_EQ(CantidadHojasFormulario(), c.hojas) << c.renglones;
    }
    // The 128 rows of the last case are still stored, so the 0 comes from the layout: with no rows
    // per page the answer is no pages, not a division by zero.
    FormularioFrm.RenglonesPorHoja = 0;
    EXPECT_EQ(CantidadHojasFormulario(), 0);
}

} // namespace
