/*
 * Checks the string library against tables of inputs and exact expected results: SQL literals,
 * text cleaning, fixed-width layout, tax and bank number checks, query clause extraction, file
 * names and reversible encryption. Two tests go further and send the generated literals to a
 * database, reading the values back to show that the server takes them as intended. Most tests
 * stand alone, but the database prefix sources, the encryption key and the scripted message
 * answers live outside the functions that use them. A test that changes the prefix sources or the
 * key therefore puts them back before it ends.
 */
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads up to the terminating zero, so a text with an embedded U+0000 can't come through here.
// Such inputs are joined from pieces with QChar(0) instead.
QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

TEST(KzStringSQL, TextoSQLQuotesTrimsAndRepairs)
{
    struct Caso
    {
        QString entrada;
        QString esperado;
    };
    // The numeric codes are cp850 bytes read as if they were Windows characters: 164 is ñ and 163
    // is ú, so 164 + "and" + 163 gives ñandú. Code 8218 is the odd one: byte 130 is é in cp850,
    // but the Windows code page shows that byte as U+201A, which is 8218.
    const Caso casos[] = {
        { QString(), QStringLiteral("NULL") },
        { QStringLiteral("   "), QStringLiteral("NULL") },
        { QStringLiteral(" \t\r\n"), QStringLiteral("NULL") },
        { QString(QChar(0)) + QStringLiteral("abc"), QStringLiteral("NULL") },
        { u(u" Pérez "), u(u"'Pérez'") },
        { QStringLiteral("D'Angelo"), u(u"'D´Angelo'") },
        { QStringLiteral("C:\\tmp"), QStringLiteral("'C:/tmp'") },
        { QStringLiteral("abc\\"), QStringLiteral("'abc/'") },
        { QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("'a b'") },
        // cp850 letters of an old text become the Windows letters.
        { QString(QChar(164)) + QStringLiteral("and") + QChar(163), u(u"'ñandú'") },
        { QString(QChar(144)) + QChar(165) + QChar(181) + QChar(214) + QChar(224), u(u"'ÉÑÁÍÓ'") },
        { QStringLiteral("caf") + QChar(8218), u(u"'café'") },
        { QString(QChar(160)) + QChar(161) + QChar(162), u(u"'áíó'") },
        // The Windows "é" (233) stays as typed.
        { u(u"José"), u(u"'José'") },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoSQL(c.entrada), c.esperado) << c.entrada.toStdString();

    // A text longer than the table's short cases, with its apostrophe near the end. The result has
    // 300 characters plus two quotes, 302 in all. The opening quote shifts index 289 to 290, where
    // the accent (180) now stands, and the two apostrophes left are the delimiters.
    QString largo(300, QLatin1Char('x'));
    largo[289] = QLatin1Char('\'');
    const QString r = TextoSQL(largo);
    EXPECT_EQ(r.size(), 302);
    EXPECT_EQ(r[290], QChar(180));
    EXPECT_EQ(r.count(QLatin1Char('\'')), 2);

    // The second argument stands in for NULL when the text is blank. It is inserted as it is, so
    // the caller must pass a finished SQL literal, quotes included.
    EXPECT_EQ(TextoSQLDef(QStringLiteral("  "), QStringLiteral("''")), QStringLiteral("''"));
    EXPECT_EQ(TextoSQLDef(QStringLiteral("a"), QStringLiteral("''")), QStringLiteral("'a'"));
}

TEST(KzStringSQL, NumberLiterals)
{
    // Zero means "no value" to both integer functions, so a real 0 can't be written through them.
    EXPECT_EQ(EnteroSQL(0), QStringLiteral("NULL"));
    EXPECT_EQ(EnteroSQL(-15), QStringLiteral("-15"));
    EXPECT_EQ(Entero64SQL(0), QStringLiteral("NULL"));
    EXPECT_EQ(Entero64SQL(30500010912LL), QStringLiteral("30500010912"));
    // The lowest 64-bit value has no positive counterpart. Code that negates first and then adds
    // the sign would overflow here.
    EXPECT_EQ(
        Entero64SQL(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));

    struct Caso
    {
        int decimales;
        double valor;
        const char *esperado;
    };
    // The text is cut at the given number of decimals and a whole value loses its point, so 5.0
    // gives 5. Two results look odd but are fixed here: 5.7 with no decimals keeps its point as
    // "5.", and -0.001 with two decimals loses its sign yet keeps the zeros as "0.00", while a
    // true 0.0 gives plain "0".
    const Caso casos[] = {
        { 2, 0.0, "0" },
        { 2, 1234.5678, "1234.56" }, // cut, not rounded
        { 2, -1234.5678, "-1234.56" },
        { 2, 2.999, "2.99" },
        { 2, 0.29, "0.29" }, // binary 0.28999... must not cut to 0.28
        { 2, 5.0, "5" },
        { 4, 1.1, "1.1" },
        { 0, 5.7, "5." },
        { 2, 1e16, "10000000000000000" },
        { 6, 0.0000012345, "0.000001" },
        { 2, -0.001, "0.00" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RealSQL(c.decimales, c.valor), QLatin1String(c.esperado))
            << c.decimales << " " << c.valor;
    // NaN and infinity have no SQL number literal, so they become NULL.
    EXPECT_EQ(RealSQL(2, std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NULL"));
    EXPECT_EQ(RealSQL(2, std::numeric_limits<double>::infinity()), QStringLiteral("NULL"));
}

// Hostile texts reach the server as data: the literal never ends early, nothing escapes, no
// second statement runs, and the stored value is exactly the repaired text.
class KzStringSQLServidor : public testsupport::DatabaseTest
{
};

TEST_F(KzStringSQLServidor, HostileTextsRoundTripAsData)
{
    // The same literal goes into a utf8mb4 and a latin1 column, so it has to survive both
    // character sets.
    exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, u VARCHAR(300) CHARACTER SET utf8mb4 "
                        "COLLATE utf8mb4_unicode_ci, l VARCHAR(300) CHARACTER SET latin1 COLLATE "
                        "latin1_spanish_ci)"));
    // The witness table. Several of the texts below carry a DROP for it, and the last query of the
    // test fails if one of them ran.
    exec(QStringLiteral("CREATE TABLE testigo (x INT)"));

    const QStringList hostiles = {
        QStringLiteral("abc\\"),
        QStringLiteral("\\"),
        QStringLiteral("\\'"),
        QStringLiteral("'"),
        QStringLiteral("x'); DROP TABLE testigo; --"),
        QStringLiteral("x\\'); DROP TABLE testigo; -- "),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("a\"b`c"),
        QStringLiteral("%_\\%\\_"),
        QStringLiteral("\\0\\n\\r\\Z\\b\\t"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("'); DROP TABLE testigo; #"),
        QStringLiteral("x") + QChar(0x1A) + QStringLiteral("y"),
        QStringLiteral("fin */ /* ; DROP TABLE testigo"),
        QStringLiteral("$$ ; DELIMITER ;"),
        u(u"Ñandú Pérez ´ ¿¡ ü"),
        QString(QChar(164)) + QChar(165) + QChar(8218),
    };
    // Only the utf8mb4 column can hold these.
    const QStringList multibyte = {
        u(u"中文\\"), u(u"縗'; DROP TABLE testigo; --"), u(u"\u00bf\\'"), u(u"＇ʼ’‘ ＼ ¥"),
        u(u"emoji 😀\\"),
        QString(QChar(0xD800)) + QStringLiteral("'\\"), // lone surrogate
    };

    int id = 0;
    // An ASSERT inside this lambda returns from the lambda alone. One failing text thus ends its
    // own checks, and the loops go on with the next text under a new id.
    auto probar = [&](const QString &texto, bool soloUtf8) {
        ++id;
        const QString literal = TextoSQL(texto);
        // The id is filled in first, then both literals in a single two-argument call. That call
        // replaces %2 and %3 in one pass, so percent signs inside a literal are not taken for
        // place markers.
        const QString sql = QStringLiteral("INSERT INTO t (id, u, l) VALUES (%1, %2, %3)")
                                .arg(id)
                                .arg(literal, soloUtf8 ? QStringLiteral("NULL") : literal);
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
        // A stacked statement would leave a second result behind.
        EXPECT_FALSE(q.nextResult()) << sql.toStdString();

        QSqlQuery s(db());
        ASSERT_TRUE(s.exec(QStringLiteral("SELECT u, l FROM t WHERE id = %1").arg(id)));
        ASSERT_TRUE(s.next());
        // The expected value goes through the library's own trim and repair, in that order. The
        // check is therefore that the server stores what the repair produced, while the exact
        // repairs are fixed by the table test above.
        QString esperado = NormalizarTextoSQL(QuitarEspaciosDer(QuitarEspaciosIzq(texto)));
        // A lone surrogate has no UTF-8 form, so it reaches the server as the replacement
        // character U+FFFD.
        if (esperado.contains(QChar(0xD800)))
            esperado.replace(QChar(0xD800), QChar(0xFFFD));
        EXPECT_EQ(s.value(0).toString(), esperado) << texto.toStdString();
        if (!soloUtf8) {
            EXPECT_EQ(s.value(1).toString(), esperado) << texto.toStdString();
        }
        // The literal also compares as data in a WHERE clause.
        QSqlQuery w(db());
        // At least one row is asked for, not exactly one, because the column's collation ignores
        // case and accents and may match other rows as well.
        ASSERT_TRUE(w.exec(QStringLiteral("SELECT COUNT(*) FROM t WHERE u = %1").arg(literal)));
        ASSERT_TRUE(w.next());
        EXPECT_GE(w.value(0).toInt(), 1) << texto.toStdString();
    };
    for (const QString &h : hostiles)
        probar(h, false);
    for (const QString &h : multibyte)
        probar(h, true);

    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM testigo"))) << "testigo was dropped";
}

TEST_F(KzStringSQLServidor, NumberAndDateLiteralsAreReadByTheServer)
{
    QSqlQuery q(db());
    // The six literals are filled in by one call, so no literal is searched for place markers left
    // by another.
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6")
                            .arg(RealSQL(2, 1234.5678), RealSQL(0, 5.7), EnteroSQL(0),
                                Entero64SQL(-30500010912LL), FechaSQL(QDate(2024, 3, 5)),
                                FechaHoraSQL(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("1234.56"));
    // The literal sent was "5.", with its trailing point. The server accepts it as a number and
    // returns 5.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("5"));
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toLongLong(), -30500010912LL);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2024-03-05"));
    // The time was built without seconds, and the literal still carries them as 00.
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("2024-03-05 14:30:00"));
}

TEST(KzStringTexto, CleaningAndTests)
{
    EXPECT_EQ(QuitarEspacios(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
    EXPECT_EQ(QuitarEspaciosIzq(QStringLiteral("\t a ")), QStringLiteral("a "));
    EXPECT_EQ(QuitarEspaciosDer(QStringLiteral(" a \r\n")), QStringLiteral(" a"));
    EXPECT_EQ(QuitarCaracter(QLatin1Char('-'), QStringLiteral("20-1-3")), QStringLiteral("2013"));

    // The last character is kept even when it matches: "0000" gives "0", not an empty text. An
    // empty input stays empty.
    struct Ceros
    {
        const char *entrada, *esperado;
    };
    for (const Ceros &c : { Ceros { "0000", "0" }, Ceros { "00120", "120" }, Ceros { "0", "0" },
             Ceros { "", "" }, Ceros { "7", "7" } })
        EXPECT_EQ(QuitarCaracteresIniciales(QLatin1Char('0'), QLatin1String(c.entrada)),
            QLatin1String(c.esperado));

    EXPECT_EQ(ContarCaracter(QLatin1Char('a'), QStringLiteral("banana")), 3);
    // Capitals are made for plain letters, ñ and the vowels with an acute accent. The ü and the
    // Greek alpha (0x3b1) stay as they are, so the general Unicode upper-casing of QString would
    // give other results.
    EXPECT_EQ(MayusculasConAcentos(u(u"ñandú pérez ü 1")), u(u"ÑANDÚ PÉREZ ü 1"));
    EXPECT_EQ(MayusculaCaracter(QChar(u'é')), QChar(u'É'));
    EXPECT_EQ(MayusculaCaracter(QChar(u'ü')), QChar(u'ü'));
    EXPECT_EQ(MayusculaCaracter(QChar(0x3b1)), QChar(0x3b1));
    EXPECT_EQ(PrimeraLetraMayuscula(u(u"ñoño")), u(u"Ñoño"));
    EXPECT_EQ(PrimeraLetraMayuscula(QString()), QString());
    EXPECT_EQ(ReplicarCaracter(QLatin1Char('*'), 3), QStringLiteral("***"));

    // The replacement contains the text being searched for. The search must go on after the
    // inserted "--", since scanning it again would never end.
    EXPECT_EQ(ReemplazarTodo(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")),
        QStringLiteral("a--b--c"));
    EXPECT_EQ(ReemplazarTodo(QStringLiteral("aXa"), QStringLiteral("x"), QStringLiteral("y")),
        QStringLiteral("aXa"));
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(ReemplazarTodo(QStringLiteral("abc"), QString(), QStringLiteral("y")),
        QStringLiteral("abc"));
    EXPECT_EQ(
        ReemplazarTodoSinMayus(QStringLiteral("aXax"), QStringLiteral("x"), QStringLiteral("y")),
        QStringLiteral("ayay"));
    EXPECT_EQ(
        ReemplazarUltimoCaracter(QStringLiteral("abc"), QLatin1Char('z')), QStringLiteral("abz"));
    EXPECT_EQ(QuitarUltimoCaracter(QStringLiteral("abc")), QStringLiteral("ab"));
    EXPECT_EQ(QuitarUltimoCaracter(QString()), QString());
    // Positions count from 1. Writing XY at 2 overwrites "bc" and gives aXYdef, with the length
    // unchanged.
    EXPECT_EQ(ReemplazarEnPosicion(QStringLiteral("abcdef"), QStringLiteral("XY"), 2),
        QStringLiteral("aXYdef"));
    // Position 4 is past the end of a three-character text. The whole result is then empty, not
    // the original text.
    EXPECT_EQ(ReemplazarEnPosicion(QStringLiteral("abc"), QStringLiteral("XY"), 4), QString());

    EXPECT_TRUE(ContieneTexto(QStringLiteral("Factura A"), QStringLiteral("FACT")));
    EXPECT_FALSE(ContieneTexto(QStringLiteral("Factura"), QStringLiteral("recibo")));
    EXPECT_TRUE(EsTextoVacio(QString()));
    // No trimming happens here: a single space counts as content, unlike in TextoSQL, where blanks
    // become NULL.
    EXPECT_FALSE(EsTextoVacio(QStringLiteral(" ")));
    EXPECT_EQ(SoloNumeros(QStringLiteral("20-12.345,6")), QStringLiteral("20123456"));
    EXPECT_EQ(QuitarDigitos(QStringLiteral("a1b2")), QStringLiteral("ab"));
    // The comma is the decimal mark and the point a thousands mark, so "$ 1.234,50" keeps its
    // comma and loses its point. The same convention makes "12,5" a decimal number further down
    // and rejects "12.5".
    EXPECT_EQ(SoloNumerosDecimales(QStringLiteral("$ 1.234,50")), QStringLiteral("1234,50"));
    // Only unaccented letters pass, so the ñ is dropped and "Año" gives "Ao".
    EXPECT_EQ(SoloLetras(u(u"Año 2024!")), QStringLiteral("Ao"));
    // This filter is wider than SoloLetras: ñ, digits, underscore, hyphen and space stay, while ü,
    // brackets and the exclamation mark go. The space before the bracket is left at the end, as
    // nothing is trimmed.
    EXPECT_EQ(LimpiarTextoAlfanumerico(u(u"Año_1-2 (ü)!")), u(u"Año_1-2 "));
    // Letters with an acute accent and ñ turn into their base letters, but ü, # and / are removed
    // outright. The point and the spaces stay.
    EXPECT_EQ(QuitarAcentos(u(u"Ñandú Pérez S.A. #1/ü")), QStringLiteral("Nandu Perez S.A. 1"));
    // Digits alone make an integer here, so leading zeros pass and a minus sign or an empty text
    // does not.
    EXPECT_TRUE(EsNumeroEntero(QStringLiteral("0123")));
    EXPECT_FALSE(EsNumeroEntero(QString()));
    EXPECT_FALSE(EsNumeroEntero(QStringLiteral("-1")));
    EXPECT_TRUE(EsNumeroDecimal(QStringLiteral("12,5")));
    EXPECT_FALSE(EsNumeroDecimal(QStringLiteral("12.5")));
    // The digits are gathered from the whole text, skipping letters and hyphens. Zero is the
    // answer for "000", for a text without digits and for a number too large for 64 bits, so a
    // caller can't tell these apart.
    EXPECT_EQ(ExtraerEntero64(QStringLiteral("CUIT 30-50001091-2")), 30500010912LL);
    EXPECT_EQ(ExtraerEntero64(QStringLiteral("000")), 0);
    EXPECT_EQ(ExtraerEntero64(QStringLiteral("sin datos")), 0);
    EXPECT_EQ(ExtraerEntero64(QStringLiteral("99999999999999999999999")), 0);
    EXPECT_EQ(BoolATexto(true), QStringLiteral("True"));
    EXPECT_EQ(IIfStr(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
}

TEST(KzStringTexto, PatternMatch)
{
    struct Caso
    {
        const char *texto, *patron;
        bool esperado;
    };
    const Caso casos[] = {
        { "FACTURA", "fac*", true },
        { "FAC", "FAC??", true },
        { "FACTURA", "FAC", false },
        { "FAC", "FAC?X", false },
        { "FACTURA", "F?CTURA", true },
        { "FACTURA", "FX*", false },
        { "", "*", true },
        { "abc", "ABC", true },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CoincidePatron(QLatin1String(c.texto), QLatin1String(c.patron)), c.esperado)
            << c.texto << " ~ " << c.patron;
}

TEST(KzStringTexto, PaddingCuttingAndLayout)
{
    // The width is exact: a longer text is cut, and even when padding on the left it is the first
    // characters that stay, so 12345 in 3 gives 123.
    EXPECT_EQ(
        RellenarIzquierda(QStringLiteral("12345"), 3, QLatin1Char('0')), QStringLiteral("123"));
    EXPECT_EQ(RellenarIzquierda(QStringLiteral("12"), 4, QLatin1Char('0')), QStringLiteral("0012"));
    EXPECT_EQ(RellenarDerecha(QStringLiteral("ab"), 4, QLatin1Char('.')), QStringLiteral("ab.."));
    EXPECT_EQ(RellenarDerecha(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    // The spaces on the left are half of the free room, rounded down: (7 - 2) / 2 = 2. Nothing is
    // added on the right, so the result is shorter than the width.
    EXPECT_EQ(CentrarTexto(QStringLiteral("ab"), 7), QStringLiteral("  ab"));
    EXPECT_EQ(CentrarTexto(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    // The first 9 characters are "uno dos t". The cut moves back to just after the last space, so
    // a word isn't split and the space stays in the piece. With no space to go back to, the next
    // case cuts at the width itself.
    EXPECT_EQ(CortarEnPalabra(QStringLiteral("uno dos tres"), 9), QStringLiteral("uno dos "));
    EXPECT_EQ(CortarEnPalabra(QStringLiteral("abcdefghij"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(CortarEnPalabra(QStringLiteral("abc"), 4), QStringLiteral("abc"));

    const QString cr(QChar(13));
    // A width of 0 turns wrapping off.
    EXPECT_EQ(AjustarTextoEnLineas(0, QStringLiteral("uno dos")), QStringLiteral("uno dos"));
    // "uno dos " fills the 8 columns exactly. The next 8 characters are "tres cua", which go back
    // to "tres ". Lines are joined by a lone carriage return and keep their trailing spaces.
    EXPECT_EQ(AjustarTextoEnLineas(8, QStringLiteral("uno dos tres cuatro")),
        QStringLiteral("uno dos ") + cr + QStringLiteral("tres ") + cr + QStringLiteral("cuatro"));
    // A word longer than the column is cut there and the wrap still ends.
    EXPECT_EQ(AjustarTextoEnLineas(4, QStringLiteral("abcdefghij")),
        QStringLiteral("abcd") + cr + QStringLiteral("efgh") + cr + QStringLiteral("ij"));

    // The second argument is changed by the call: the token and its separator are removed from it.
    // When no separator is left, the rest is returned whole and the variable becomes empty, which
    // lets a loop stop on it.
    QString resto = QStringLiteral("10+5+2,5");
    EXPECT_EQ(ExtraerToken(QStringLiteral("+"), resto), QStringLiteral("10"));
    EXPECT_EQ(resto, QStringLiteral("5+2,5"));
    resto = QStringLiteral("abc");
    EXPECT_EQ(ExtraerToken(QStringLiteral("+"), resto), QStringLiteral("abc"));
    EXPECT_TRUE(resto.isEmpty());

    EXPECT_EQ(ArmarDomicilioCompleto(QStringLiteral("Mitre 10"), QStringLiteral("Rosario"),
                  QStringLiteral("Santa Fe"), QStringLiteral("Argentina"), QStringLiteral("2000")),
        QStringLiteral("Mitre 10 - Rosario - Santa Fe - Argentina (2000)"));
    // An empty part takes its separator with it, so no double hyphen appears. The postal code is
    // the one part in brackets, and without it the brackets are left out too.
    EXPECT_EQ(
        ArmarDomicilioCompleto(QStringLiteral("Mitre 10"), {}, QStringLiteral("Santa Fe"), {}, {}),
        QStringLiteral("Mitre 10 - Santa Fe"));
    EXPECT_EQ(
        ArmarDomicilioCompleto(QStringLiteral("Mitre 10"), {}, {}, {}, QStringLiteral("2000")),
        QStringLiteral("Mitre 10 (2000)"));

    EXPECT_EQ(TamanioArchivoTexto(512), QStringLiteral("512 bytes"));
    EXPECT_EQ(TamanioArchivoTexto(1536), QStringLiteral("1,5 KB"));
    EXPECT_EQ(TamanioArchivoTexto(3 * 1048576 + 524288), QStringLiteral("3,5 MB"));
    // 10737418 bytes are a shade under a hundredth of a GB, so the true value is about 2.00999999.
    // The result 2,01 shows that sizes are rounded, while RealSQL cuts.
    EXPECT_EQ(TamanioArchivoTexto(2LL * 1073741824 + 10737418), QStringLiteral("2,01 GB"));

    // Pixel sizes depend on the fonts of the machine, so the checks compare widths with each other
    // and use no fixed numbers. The width for a count of characters is measured on that many
    // letters X.
    QFont f;
    EXPECT_GT(AnchoTexto(f, QStringLiteral("XXXX")), AnchoTexto(f, QStringLiteral("X")));
    EXPECT_EQ(AnchoCaracteres(f, 3), AnchoTexto(f, QStringLiteral("XXX")));
    EXPECT_GT(AltoTexto(f), 0);
}

TEST(KzStringIdentificadores, VoucherNumbers)
{
    EXPECT_EQ(FormatearNroComprobante(3, 1234), QStringLiteral("0003-00001234"));
    // Padding to 4 and 8 digits is a minimum here. A nine-digit number stays whole, where
    // RellenarIzquierda would cut it and give another voucher's number.
    EXPECT_EQ(FormatearNroComprobanteTxt(QStringLiteral("3"), QStringLiteral("123456789")),
        QStringLiteral("0003-123456789"));
    EXPECT_EQ(FormatearNroComprobanteTxt(QStringLiteral("12"), QStringLiteral("77")),
        QStringLiteral("0012-00000077"));
    EXPECT_EQ(RellenarNroComprobante(QStringLiteral("5")), QStringLiteral("00000005"));
    EXPECT_EQ(PtoVtaATexto(12), QStringLiteral("0012"));
    EXPECT_EQ(NroComprobanteATexto(99999999), QStringLiteral("99999999"));
    EXPECT_EQ(FormatearCUIT(QStringLiteral("20123456786")), QStringLiteral("20-12345678-6"));
    // Formatting a number that already has its hyphens gives the same text, so it can be applied
    // twice without harm.
    EXPECT_EQ(FormatearCUIT(QStringLiteral("20-12345678-6")), QStringLiteral("20-12345678-6"));
}

TEST(KzStringIdentificadores, CUITCheckDigit)
{
    struct Caso
    {
        const char *cuit;
        bool valido;
    };
    // The first ten digits are weighted 5,4,3,2,7,6,5,4,3,2, and the check digit is 11 minus the
    // remainder of the sum by 11. For 2012345678 the sum is 148, the remainder 5 and the digit 6.
    // In 20000000001 the sum is 10, so its final 1 agrees with the rule, yet the run of zeros in
    // digits 3 to 10 still makes it invalid. Hyphens don't count.
    const Caso casos[] = {
        { "20123456786", true },
        { "20-12345678-6", true },
        { "30-50001091-2", true },
        { "20-17254359-7", true },
        { "20123456787", false }, // wrong check digit
        { "2012345678", false }, // 10 digits
        { "201234567861", false }, // 12 digits
        { "27000000000", false }, // digits 3 to 10 all zero (its check digit would match)
        { "20000000001", false },
        { "", false },
        { "abc", false },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidarCUIT(QLatin1String(c.cuit)), c.valido) << c.cuit;
    // Remainder 1 needs a check value of 10: no digit can make it valid.
    for (int d = 0; d <= 9; ++d)
        EXPECT_FALSE(ValidarCUIT(QStringLiteral("2020000009") + QString::number(d))) << d;

    // Asking: start-up puts the question to the user through the message seam; the answer
    // decides, and a valid number is never asked about.
    MsjGuion guion;
    // Answers are used up in the order given: yes for the first question and no for the second, so
    // the same wrong number is first accepted and then refused.
    guion.responderSi().responderNo();
    EXPECT_TRUE(ValidarCUIT(QStringLiteral("20123456787"), true));
    EXPECT_FALSE(ValidarCUIT(QStringLiteral("20123456787"), true));
    EXPECT_TRUE(ValidarCUIT(QStringLiteral("20123456786"), true));
    EXPECT_FALSE(ValidarCUIT(QStringLiteral("20123456787"), false));
    // Four calls were made but two questions are expected. The valid number and the call with
    // false must not have asked.
    ASSERT_EQ(guion.pedidos().size(), 2u);
    for (const MsjPedido &p : guion.pedidos()) {
        EXPECT_EQ(p.tipo, MsjTipo::Confirmacion);
        EXPECT_EQ(p.texto, QStringLiteral("CUIT Incorrecto, Continua?."));
    }
    EXPECT_EQ(guion.sinGuion(), 0);
}

TEST(KzStringIdentificadores, CBUCheckDigits)
{
    // The two numbers are the first and last position, counted from 1 and both included. Weights
    // 3,1,7,9 repeat from the right. For 2850590 the sum is 0 + 9 + 35 + 0 + 15 + 8 + 14 = 81, and
    // the digit that brings it to a multiple of 10 is 9.
    EXPECT_EQ(
        DigitoVerificadorCBU(QStringLiteral("2850590940090418135201"), 1, 7), QLatin1Char('9'));
    EXPECT_EQ(
        DigitoVerificadorCBU(QStringLiteral("2850590940090418135201"), 9, 21), QLatin1Char('1'));
    // A range that ends before it starts adds nothing up, and a sum of 0 gives the digit 0, not
    // 10.
    EXPECT_EQ(DigitoVerificadorCBU(QStringLiteral("123"), 3, 1), QLatin1Char('0'));
    // Single digit at the last position weighs 3: 7 * 3 = 21 -> 9.
    EXPECT_EQ(DigitoVerificadorCBU(QStringLiteral("7"), 1, 1), QLatin1Char('9'));

    struct Caso
    {
        const char *cbu;
        bool valido;
    };
    // Positions 8 and 22 hold the check digits of the two blocks, and both must be right. In
    // 0110599520000001234568 the first block sums to 75 and needs 5, which it has. The second sums
    // to 91 and needs 9, but the text ends in 8.
    const Caso casos[] = {
        { "2850590940090418135201", true },
        { "2850590840090418135201", false }, // first block check digit wrong
        { "2850590940090418135202", false }, // second block check digit wrong
        { "0110599520000001234568", false },
        { "285059094009041813520A", false },
        { "285059094009041813520", false }, // 21
        { "28505909400904181352011", false }, // 23
        { "", false },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidarCBU(QLatin1String(c.cbu)), c.valido) << c.cbu;
}

TEST(KzStringIdentificadores, VoucherBarCode)
{
    struct Caso
    {
        const char *cuit;
        int tipo, ptoVta;
        const char *cae;
        QDate vto;
        const char *esperado;
    };
    // The code joins 11 digits of CUIT, 2 of type, 4 of sales point, 14 of CAE and 8 of date, then
    // a check digit: 40 in all. In the first row the odd positions sum to 66 and the even ones to
    // 58, so 66 * 3 + 58 = 256 and the digit is 4. Any wrong length, non-digit or null date gives
    // an empty text, not a partial code.
    const Caso casos[] = {
        { "20-12345678-6", 1, 3, "74123456789012", QDate(2024, 3, 15),
            "2012345678601000374123456789012202403154" },
        { "30500010912", 6, 12, "74123456789018", QDate(2026, 12, 31),
            "3050001091206001274123456789018202612310" }, // sum is a multiple of 10
        { "30500010912", 6, 12, "7412345678901", QDate(2026, 12, 31), "" }, // short CAE
        { "305000109123", 6, 12, "74123456789018", QDate(2026, 12, 31), "" }, // long CUIT
        { "30500010912", 6, 12, "7412345678901X", QDate(2026, 12, 31), "" }, // not a digit
        { "30500010912", 6, 12, "74123456789018", QDate(), "" },
    };
    for (const Caso &c : casos) {
        const QString r
            = CodigoBarrasFE(QLatin1String(c.cuit), c.tipo, c.ptoVta, QLatin1String(c.cae), c.vto);
        EXPECT_EQ(r, QLatin1String(c.esperado)) << c.cuit << " " << c.cae;
        // Rows that expect an empty text skip the length check.
        if (*c.esperado) {
            EXPECT_EQ(r.size(), 40);
        }
    }
}

TEST(KzStringSelect, ClausesOfAMultiLineQuery)
{
    const QChar cr(13);
    const QStringList q = { QStringLiteral("SELECT *"), QStringLiteral("FROM Facturas"),
        QStringLiteral("-- WHERE Estado = 3"), QStringLiteral("WHERE Estado = 20"),
        QStringLiteral("ORDER BY Fecha") };
    // Lines are joined with a carriage return, which also follows the last line of a clause when
    // the query goes on after it. ORDER BY is on the final line of the query, so its result has
    // none.
    EXPECT_EQ(ObtenerClausulaWhere(q), QStringLiteral("WHERE Estado = 20") + cr);
    EXPECT_EQ(ObtenerClausulaSelect(q), QStringLiteral("SELECT *") + cr);
    // The marker line holds WHERE, a stop keyword of FROM.
    EXPECT_EQ(ObtenerClausulaFrom(q), QStringLiteral("FROM Facturas") + cr);
    EXPECT_EQ(ObtenerClausulaOrder(q), QStringLiteral("ORDER BY Fecha"));
    EXPECT_EQ(ObtenerClausulaGroup(q), QString());

    const QStringList q2 = { QStringLiteral("select a,"), QStringLiteral("  b"),
        QStringLiteral("-- SELECT c, d"), QStringLiteral("from t"), QStringLiteral("-- FROM v"),
        QStringLiteral("  join u on u.id = t.id"), QStringLiteral("group by a"),
        QStringLiteral("having count(*) > 1"), QStringLiteral("limit 10") };
    // The marker line "-- SELECT c, d" is left out of its own clause without ending it, and "from
    // t" then stops the reading. In the same way "-- FROM v" is skipped below and the join line
    // after it still belongs to FROM.
    EXPECT_EQ(
        ObtenerClausulaSelect(q2), QStringLiteral("select a,") + cr + QStringLiteral("  b") + cr);
    EXPECT_EQ(ObtenerClausulaFrom(q2),
        QStringLiteral("from t") + cr + QStringLiteral("  join u on u.id = t.id") + cr);
    EXPECT_EQ(ObtenerClausulaGroup(q2), QStringLiteral("group by a") + cr);
    EXPECT_EQ(ObtenerClausulaHaving(q2), QStringLiteral("having count(*) > 1") + cr);
    EXPECT_EQ(ObtenerClausulaLimit(q2), QStringLiteral("limit 10"));
    EXPECT_EQ(ObtenerClausulaWhere(q2), QString());
    // A line with the clause and one of its stop keywords gives an empty clause.
    EXPECT_EQ(ObtenerClausulaWhere({ QStringLiteral("WHERE a = 1 ORDER BY b") }), QString());
    // A select-marker line that names FROM is skipped by the select clause only.
    const QStringList q3 = { QStringLiteral("SELECT a"), QStringLiteral("-- SELECT b FROM x"),
        QStringLiteral("FROM t") };
    EXPECT_EQ(ObtenerClausulaSelect(q3), QStringLiteral("SELECT a") + cr);
    // For the FROM clause this marker line is an ordinary line containing FROM, so the clause
    // starts there and not at "FROM t".
    EXPECT_EQ(ObtenerClausulaFrom(q3),
        QStringLiteral("-- SELECT b FROM x") + cr + QStringLiteral("FROM t"));
}

TEST(KzStringArchivos, FilesFoldersAndDatabaseNames)
{
    // An empty folder stays empty. Adding the slash would turn "no folder" into the root of the
    // disk.
    EXPECT_EQ(AgregarBarraFinal(QString()), QString());
    EXPECT_EQ(AgregarBarraFinal(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    EXPECT_EQ(AgregarBarraFinal(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    EXPECT_EQ(QuitarRutaArchivo(QStringLiteral("/a/b/c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(QuitarRutaArchivo(QStringLiteral("C:\\a\\c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(CambiarRutaArchivo(QStringLiteral("/a/b/c.txt"), QStringLiteral("/x/")),
        QStringLiteral("/x/c.txt"));
    EXPECT_EQ(CambiarExtension(QStringLiteral("/a.b/c.txt"), QStringLiteral(".pdf")),
        QStringLiteral("/a.b/c.pdf"));
    // The extension is looked for after the last slash only. The dot in the folder a.b is left
    // alone, and a name without an extension gets one added.
    EXPECT_EQ(CambiarExtension(QStringLiteral("/a.b/c"), QStringLiteral(".pdf")),
        QStringLiteral("/a.b/c.pdf"));
    EXPECT_TRUE(DirectorioAplicacion().endsWith(QLatin1Char('/')));

    EXPECT_EQ(LimpiarNombreArchivo(QStringLiteral("a:b?c")), QStringLiteral("abc"));
    EXPECT_EQ(LimpiarNombreArchivo(QStringLiteral("x/\\|\"*\t\r\ny")), QStringLiteral("xy"));
    // A name made up of forbidden characters has nothing left after cleaning and raises an error.
    // The try block is used because the message is checked as well as the type.
    try {
        LimpiarNombreArchivo(QStringLiteral("??"));
        ADD_FAILURE() << "no error raised";
    } catch (const EKzError &e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("Nombre de archivo vacio"));
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("informe"));
    const QString n1 = NombreArchivoTemporal(base, QStringLiteral("pdf"));
    EXPECT_TRUE(n1.startsWith(base + QLatin1Char('_')));
    EXPECT_TRUE(n1.endsWith(QStringLiteral(".pdf")));
    // The function hands out a free name without creating the file, so a second call may return
    // the same name until the caller creates it.
    EXPECT_FALSE(QFile::exists(n1));
    EXPECT_TRUE(QuitarRutaArchivo(NombreArchivoTemporal(QString(), QString()))
                    .startsWith(QStringLiteral("Tmp_")));

    // The last free name is found; with none left the routine fails instead of looping.
    for (int n = 0; n < 9999; ++n)
        if (n != 4321)
            QFile(base + QStringLiteral("_%1.pdf").arg(n)).open(QIODevice::WriteOnly);
    EXPECT_EQ(
        NombreArchivoTemporal(base, QStringLiteral("pdf")), base + QStringLiteral("_4321.pdf"));
    QFile(base + QStringLiteral("_4321.pdf")).open(QIODevice::WriteOnly);
    EXPECT_THROW(NombreArchivoTemporal(base, QStringLiteral("pdf")), EKzError);

    // The prefix runs up to the underscore and includes it. Removing it also lower-cases the rest,
    // so kzs01_Demo gives demo.
    EXPECT_EQ(GetPrefijoDB(QStringLiteral("kzs01_demo")), QStringLiteral("kzs01_"));
    EXPECT_EQ(QuitarPrefijoDB(QStringLiteral("kzs01_Demo")), QStringLiteral("demo"));
    EXPECT_EQ(ArmaPrefijoDB(QStringLiteral("KZS"), QStringLiteral("01")), QStringLiteral("kzs01_"));
    // The two sources are functions that ArmaPrefijoDB without arguments calls to get its parts.
    // They stay set after the call, so they are cleared again below to keep them out of later
    // tests.
    FijarFuentePrefijoDB([] { return QStringLiteral("ABC"); }, [] { return QStringLiteral("07"); });
    EXPECT_EQ(ArmaPrefijoDB(), QStringLiteral("abc07_"));
    FijarFuentePrefijoDB(nullptr, nullptr);
    // The name is lower-cased and shortened to its first 14 characters. The space in last place is
    // kept, not trimmed.
    EXPECT_EQ(ArmarUsuarioMySQL(QStringLiteral("KZS01_Empresa Demo Grande")),
        QStringLiteral("kzs01_empresa "));
    EXPECT_EQ(ArmarUsuarioMySQL(QString()), QString());
}

TEST(KzStringEncriptacion, StoredSecretsReadBack)
{
    const QStringList textos = { QStringLiteral("clave"), u(u"Pérez ñandú €"),
        QStringLiteral("192.168.0.10:3306"), QString(300, QLatin1Char('z')), QStringLiteral(" ") };
    for (const QString &t : textos) {
        const QString e = EncriptarTexto(t);
        EXPECT_NE(e, t);
        EXPECT_FALSE(e.contains(t));
        EXPECT_EQ(EncriptarTexto(t), e) << "the same text must give the same stored value";
        EXPECT_EQ(DesencriptarTexto(e), t);
        // Printable: fits an ini file or a registry string.
        for (QChar c : e)
            EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127);
    }
    EXPECT_EQ(EncriptarTexto(QString()), QString());
    EXPECT_EQ(DesencriptarTexto(QString()), QString());
    // Failure is reported as the returned text "EncrypException", not as a thrown error, so
    // callers must compare the result. Text that merely looks like base64 fails the same way.
    EXPECT_EQ(
        DesencriptarTexto(QStringLiteral("no es base64 !!")), QStringLiteral("EncrypException"));
    EXPECT_EQ(DesencriptarTexto(QStringLiteral("QUJD")), QStringLiteral("EncrypException"));
    QString alterado = EncriptarTexto(QStringLiteral("secreto"));
    // The new letter is chosen to differ from the old one, so the value really changes. The third
    // place from the end is used because base64 may end in up to two padding signs, which carry no
    // data.
    alterado[alterado.size() - 3]
        = alterado[alterado.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(DesencriptarTexto(alterado), QStringLiteral("EncrypException"));

    // The key is a setting: another key reads nothing back, the default key restores it.
    EXPECT_EQ(ClaveEncriptacion(), ClaveEncriptacionDefecto());
    const QString guardado = EncriptarTexto(QStringLiteral("secreto"));
    // The key is shared by later calls in the process. The checks up to its restoration are
    // EXPECTs, which go on after a failure, so the default key comes back in any case.
    SetClaveEncriptacion(QStringLiteral("otra clave"));
    EXPECT_EQ(DesencriptarTexto(guardado), QStringLiteral("EncrypException"));
    EXPECT_EQ(
        DesencriptarTexto(EncriptarTexto(QStringLiteral("secreto"))), QStringLiteral("secreto"));
    SetClaveEncriptacion(ClaveEncriptacionDefecto());
    EXPECT_EQ(DesencriptarTexto(guardado), QStringLiteral("secreto"));

    // Applying the same seed twice gives the text back, so one function serves both ways. The
    // seeds include both ends of the 8-bit range, and seed 0 must still change the text.
    for (quint8 semilla : { quint8(0), quint8(7), quint8(255) }) {
        const QString t = u(u"Ñandú 123 ~ \u4e2d");
        const QString x = EncriptarXOR(t, semilla);
        EXPECT_NE(x, t);
        EXPECT_EQ(EncriptarXOR(x, semilla), t);
    }
    EXPECT_NE(EncriptarXOR(QStringLiteral("abcdef"), 1), EncriptarXOR(QStringLiteral("abcdef"), 2));
}
