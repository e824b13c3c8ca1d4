/*
 * Exercises two families of code sets: TConjCodigos, a bit map of the codes 0 to 2047, and byte or
 * character sets of the values 0 to 255. Typed text is parsed into a set, the set is read back by
 * membership or as text, and the result is compared with a written list. Both parsers accept lists
 * and ranges, but treat reversed bounds, values out of range and faulty text differently, so an
 * expectation cannot be moved from one to the other. The last tests turn character sets and id
 * arrays into text for SQL.
 */
#include "foundation/kzconjcodigos.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Asks for each code from 0 to 2047 in turn, so the list comes out ascending and without repeats
// whatever the order of insertion.
QString miembros(const TConjCodigos &c)
{
    QStringList l;
    for (int i = 0; i <= 2047; ++i) {
        if (EstaEnConjCodigos(i, c))
            l << QString::number(i);
    }
    return l.join(QLatin1Char(','));
}

} // namespace

TEST(ConjCodigos, ParsesTheTextForm)
{
    struct Case
    {
        const char *texto;
        bool ok;
        const char *miembros; // what the set holds afterwards (items before a fault)
    };
    // In "1-5-9" the second hyphen only separates: the range 1-5 is closed, and 9 joins as a
    // single code without 6 to 8. The entry "65537" would show up as 1 if the number were cut to
    // 16 bits. After a fault the items already completed stay, but the one being read is lost:
    // "1,a" keeps 1, "1-2x" keeps nothing.
    const Case cases[] = {
        { "", true, "" },
        { "1,2,5-9", true, "1,2,5,6,7,8,9" },
        { "1 , 3 - 4", true, "1,3,4" },
        { " 7 ", true, "7" },
        { "9-5", true, "5,6,7,8,9" }, // bounds in either order
        { "1-5-9", true, "1,2,3,4,5,9" },
        { "2047,2048", true, "2047" },
        { "2046-5000", true, "2046,2047" },
        { "70000,3", true, "3" }, // a huge number is dropped, never wrapped round
        { "65537", true, "" },
        { "1,a", false, "1" },
        { "3,,4", false, "3" },
        { "5-", false, "5" },
        { "1,", false, "1" },
        { "-3", false, "" },
        { "1;2", false, "" },
        { "1-2x", false, "" },
    };
    for (const Case &c : cases) {
        TConjCodigos conj;
        // No expected list holds 1000, so a parser that added to the old contents would fail in
        // every case, the faulty texts included.
        IncluirEnConjCodigos(1000, conj); // the set is cleared first
        EXPECT_EQ(TextoAConjCodigos(QString::fromUtf8(c.texto), conj), c.ok) << c.texto;
        EXPECT_EQ(miembros(conj), QString::fromLatin1(c.miembros)) << c.texto;
    }

    TConjCodigos todos;
    ASSERT_TRUE(TextoAConjCodigos(QStringLiteral("0-2047"), todos));
    // 2048 codes fill the bytes exactly, so a single code missed at either end of the range leaves
    // a byte other than 0xFF.
    for (quint8 b : todos.bits)
        EXPECT_EQ(b, 0xFF);

    QStringList uno;
    for (int i = 1; i <= 200; ++i)
        uno << QString::number(i);
    const QString largo = uno.join(QStringLiteral(", ")); // about 700 characters
    // Checks the sample rather than the parser: the text has to be long enough to exceed a small
    // fixed buffer.
    ASSERT_GT(largo.size(), 700);
    TConjCodigos c;
    EXPECT_TRUE(TextoAConjCodigos(largo, c));
    EXPECT_EQ(miembros(c), uno.join(QLatin1Char(',')));
}

TEST(ConjCodigos, MembersRangesAndContainment)
{
    TConjCodigos c;
    IncluirEnConjCodigos(0, c);
    IncluirEnConjCodigos(2047, c);
    IncluirEnConjCodigos(2048, c); // ignored
    IncluirEnConjCodigos(-1, c); // ignored
    // Reversed bounds are swapped, giving 10, 11 and 12. The next range is cut at 2047, unlike a
    // single code above the limit, which adds nothing.
    IncluirRangoConjCodigos(12, 10, c);
    IncluirRangoConjCodigos(2040, 9999, c);
    EXPECT_EQ(miembros(c), QStringLiteral("0,10,11,12,2040,2041,2042,2043,2044,2045,2046,2047"));
    EXPECT_FALSE(EstaEnConjCodigos(2048, c));
    // Layout: bit n mod 8 of byte n div 8.
    EXPECT_EQ(c.bits[0], 0x01);
    // Codes 10, 11 and 12 are bits 2, 3 and 4 of byte 1: 4 + 8 + 16 = 0x1C.
    EXPECT_EQ(c.bits[1], 0x1C);
    // 2040 is 255 * 8, so the clipped range 2040 to 2047 fills the last byte.
    EXPECT_EQ(c.bits[255], 0xFF);

    TConjCodigos vacio, parte, fuera;
    IncluirEnConjCodigos(11, parte);
    IncluirEnConjCodigos(13, fuera);
    // The first argument is the container. The empty set is contained in every set tried here,
    // itself included.
    EXPECT_TRUE(ContieneConjCodigos(c, vacio));
    EXPECT_TRUE(ContieneConjCodigos(vacio, vacio));
    EXPECT_TRUE(ContieneConjCodigos(c, parte));
    EXPECT_FALSE(ContieneConjCodigos(c, fuera));
    EXPECT_FALSE(ContieneConjCodigos(parte, c));

    LimpiarConjCodigos(c);
    EXPECT_EQ(c, vacio);
}

TEST(ConjCodigos, ExpandsATypedListForAnInCondition)
{
    // The set between input and output sorts the codes and drops repeats, so the text need not
    // follow the typed order. A fault cuts the list short instead of emptying it: "2,4,x,9" still
    // yields "2,4".
    EXPECT_EQ(ExpandirListaCodigos(QStringLiteral("1,5-7")), QStringLiteral("1,5,6,7"));
    EXPECT_EQ(ExpandirListaCodigos(QStringLiteral("7-5, 0")), QStringLiteral("0,5,6,7"));
    EXPECT_EQ(ExpandirListaCodigos(QStringLiteral("3,1,3")), QStringLiteral("1,3"));
    EXPECT_EQ(ExpandirListaCodigos(QString()), QString());
    EXPECT_EQ(ExpandirListaCodigos(QStringLiteral("2,4,x,9")), QStringLiteral("2,4"));
    // The 1 is followed by neither a comma nor a hyphen, so the fault comes before it is added and
    // nothing typed reaches the result.
    EXPECT_EQ(ExpandirListaCodigos(QStringLiteral("1; DROP TABLE x")), QString());
}

TEST(ConjuntoBytes, ParsesIntoTheCallersSetOnlyWhenWellFormed)
{
    struct Case
    {
        const char *texto;
        bool ok;
        SetOfByte resultado; // the caller's set afterwards (it starts as {200})
    };
    // No successful case yields 200. Its absence proves that the set was replaced, and its
    // presence that a refused text left it alone, where TextoAConjCodigos would keep the items
    // before the fault.
    const SetOfByte previo { 200 };
    const Case cases[] = {
        { "", true, {} },
        { "1,2,5-9", true, { 1, 2, 5, 6, 7, 8, 9 } },
        { "0,3-4", true, { 0, 3, 4 } },
        { "9-5", true, {} }, // larger bound first adds nothing
        { "9-5,1", true, { 1 } },
        { "255", true, { 255 } },
        { "1,a", false, previo },
        { "3,,4", false, previo },
        { "5-", false, previo },
        { "256", false, previo }, // above a byte: refused
        { "250-300", false, previo },
    };
    for (const Case &c : cases) {
        SetOfByte conj = previo;
        EXPECT_EQ(TextoAConjunto(QString::fromLatin1(c.texto), conj), c.ok) << c.texto;
        // Comparing the texts first makes a failure readable; the next line compares the sets
        // themselves.
        EXPECT_EQ(ConjuntoATextoRangos(conj), ConjuntoATextoRangos(c.resultado)) << c.texto;
        EXPECT_TRUE(conj == c.resultado) << c.texto;
    }
}

TEST(ConjuntoBytes, TextFormsAndRoundTrips)
{
    struct Case
    {
        SetOfByte conj;
        const char *lista; // ConjuntoATexto
        const char *rangos; // ConjuntoATextoRangos
    };
    // ConjuntoATexto leaves out code 0 while ConjuntoATextoRangos writes it, so only the second
    // form can be parsed back into the same set. Two neighbours are enough for a range: 9 and 10
    // become "9-10".
    const Case cases[] = {
        { {}, "", "" },
        { { 0, 3, 4 }, "3,4", "0,3-4" },
        { { 1, 2, 3, 4, 5, 7 }, "1,2,3,4,5,7", "1-5,7" },
        { { 1, 2, 3, 4, 5, 7, 9, 10 }, "1,2,3,4,5,7,9,10", "1-5,7,9-10" },
        { { 0 }, "", "0" },
        { { 254, 255 }, "254,255", "254-255" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConjuntoATexto(c.conj), QString::fromLatin1(c.lista));
        EXPECT_EQ(ConjuntoATextoRangos(c.conj), QString::fromLatin1(c.rangos));
        SetOfByte vuelta { 99 };
        ASSERT_TRUE(TextoAConjunto(ConjuntoATextoRangos(c.conj), vuelta)) << c.rangos;
        EXPECT_TRUE(vuelta == c.conj) << c.rangos;
    }
    SetOfByte todo;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    for (int i = 0; i <= 255; ++i)
        todo.incluir(i);
    EXPECT_EQ(ConjuntoATextoRangos(todo), QStringLiteral("0-255"));
}

TEST(ConjuntoBytes, CountsAndFirstMemberSkipCodeZero)
{
    struct Case
    {
        SetOfByte conj;
        bool unitario;
        int cantidad;
        int primero;
        int primeroDef4;
    };
    // With code 0 left out, { 0, 9 } counts as a single element whose first member is 9. "First"
    // means smallest, so { 7, 3 } gives 3. Without a countable member the plain form returns 0 and
    // the other returns the default passed in, here 4.
    const Case cases[] = {
        { {}, false, 0, 0, 4 },
        { { 0 }, false, 0, 0, 4 },
        { { 0, 9 }, true, 1, 9, 9 },
        { { 7, 3 }, false, 2, 3, 3 },
        { { 255 }, true, 1, 255, 255 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConjuntoEsUnitario(c.conj), c.unitario);
        EXPECT_EQ(CantidadElementosConjunto(c.conj), c.cantidad);
        EXPECT_EQ(PrimerElementoConjunto(c.conj), c.primero);
        EXPECT_EQ(PrimerElementoConjuntoDef(c.conj, 4), c.primeroDef4);
    }
}

TEST(ConjuntoBytes, CharactersAndIds)
{
    // The hyphen does not make a range here: of this text only the plain letters A, Z, a and b
    // stay, and the digit, the space and the ñ are dropped.
    EXPECT_EQ(TextoAConjChar(QStringLiteral("b-A 1ñZ,a")), (SetOfChar { 'A', 'Z', 'a', 'b' }));
    EXPECT_EQ(ConjCharATextoSQL(SetOfChar { 'B', 'A' }), QStringLiteral("'A','B'"));
    EXPECT_EQ(ConjCharATextoSQL(SetOfChar {}), QString());
    // A quote is doubled; a backslash never reaches the quotes, where it would escape the closing
    // one.
    EXPECT_EQ(ConjCharATextoSQL(SetOfChar { '\'', 'X' }), QStringLiteral("'''','X'"));
    EXPECT_EQ(ConjCharATextoSQL(SetOfChar { '\\' }), QStringLiteral("CHAR(92)"));
    EXPECT_EQ(ConjCharATextoSQL(SetOfChar { 0xD1 }), QStringLiteral("'Ñ'"));
    EXPECT_EQ(ConjCharATextoSQL(SetOfChar { 0 }), QString());

    // Zero entries are skipped wherever they stand instead of ending the list, so index 254 is
    // still reached. Negative ids are kept, and the order is that of the array.
    TArregloIds ids {};
    ids[0] = 5;
    ids[3] = -2;
    ids[4] = 17;
    ids[254] = 9;
    EXPECT_EQ(ArregloIdsATexto(ids), QStringLiteral("5,-2,17,9"));
    EXPECT_EQ(ArregloIdsATexto(TArregloIds {}), QString());
}
