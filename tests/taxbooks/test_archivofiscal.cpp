// The statutory file writer: field builders (padding and cutting, Windows-1252 safety, amount
// forms and their capacity) and files written whole or not at all.

#include "taxbooks/archivofiscal.h"
#include "tests/support/msjguion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace archivofiscal;

// Takes the amount as text, so a case such as "99999999.994" reaches the field builders digit for
// digit instead of passing through a binary floating-point literal.
TImporte imp(const char *t)
{
    return TImporte::DesdeTexto(QString::fromLatin1(t));
}

// Opens without the text flag, so CR and LF come back as stored. A file that cannot be opened
// yields a marker text, which keeps a missing file distinct from an empty one in a failed
// comparison.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

// The ASSERT needs a void function and leaves only this helper when it fails; the calling test
// goes on. The file is closed when f goes out of scope, before the caller's next step.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ArchivoFiscal, CamposSeRellenanYSeCortanAlAncho)
{
    struct
    {
        QString obtenido, esperado;
    } casos[] = {
        { Izquierda(QStringLiteral("ab"), 4), QStringLiteral("ab  ") },
        { Izquierda(QStringLiteral("abcdef"), 4), QStringLiteral("abcd") },
        { Derecha(QStringLiteral("12"), 5), QStringLiteral("   12") },
        // A right-aligned field keeps the first characters of a longer text.
        { Ceros(QStringLiteral("123456"), 3), QStringLiteral("123") },
        { Ceros(QStringLiteral("94"), 3), QStringLiteral("094") },
        { Izquierda(QString(), 14, QLatin1Char('0')), QString(14, QLatin1Char('0')) },
        { Nombre(QStringLiteral("Pérez y Cía"), 12, true), QStringLiteral("PÉREZ Y CÍA ") },
        { SoloDigitos(QStringLiteral("20-11111111-2")), QStringLiteral("20111111112") },
        { Sin(QStringLiteral("20-1111/1111-2"), QStringLiteral("-/")),
            QStringLiteral("20111111112") },
        { Fecha(QDate(2024, 2, 29), QStringLiteral("dd/MM/yyyy")), QStringLiteral("29/02/2024") },
        { Fecha(QDate(2024, 2, 29), QStringLiteral("ddMMyy")), QStringLiteral("290224") },
        { Fecha(QDate(), QStringLiteral("yyyyMMdd")), QString(8, QLatin1Char(' ')) },
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.obtenido, c.esperado);
}

TEST(ArchivoFiscal, TextoFueraDeWindows1252ConservaElAncho)
{
    // Letters of the code page stay; others lose their accent or become "?", one byte each.
    EXPECT_EQ(TextoAnsi(QStringLiteral("Ñandú")), QStringLiteral("Ñandú"));
    EXPECT_EQ(TextoAnsi(QStringLiteral("Őrs Ćirić")), QStringLiteral("Ors Ciric"));
    // The emoji takes two UTF-16 units in a QString but must give a single "?", or the field would
    // grow by one byte.
    EXPECT_EQ(TextoAnsi(QStringLiteral("a\U0001F600b")), QStringLiteral("a?b"));
    // A line end inside a name would cut the line where the format puts none.
    EXPECT_EQ(TextoAnsi(QStringLiteral("a\r\nb\tc")), QStringLiteral("a  b c"));
    const QString n = Nombre(QStringLiteral("\U0001F600\U0001F600 Ωmega"), 8);
    EXPECT_EQ(n, QStringLiteral("?? ?mega"));
    TArchivoFiscal a(QStringLiteral("x"));
    // The two fields make 8 + 6 = 14 characters, and the line is 14 bytes plus CR LF: "ñ" goes out
    // as the single byte F1, where UTF-8 would need two.
    a.Agregar(n + Nombre(QStringLiteral("Muñoz"), 6));
    EXPECT_EQ(a.Bytes(), QByteArray("?? ?megaMu\xF1oz \r\n"));
}

TEST(ArchivoFiscal, ImportesEnCadaFormaYSuCapacidad)
{
    constexpr auto R = TModoRedondeo::MitadAlejandoseDeCero;
    constexpr auto T = TModoRedondeo::Truncar;
    // "-12.50" takes 6 of the 16 positions, so ten zeros go in front and the sign stays next to
    // the digits.
    EXPECT_EQ(ImportePunto(imp("-12.5"), 16, R, TSigno::MenosTrasCeros, 8),
        QStringLiteral("0000000000-12.50"));
    // The limit of 8 integer digits applies to the rounded amount: .994 goes down to 99999999.99
    // and fits, while .995 in the throwing case below becomes 100000000.00, nine digits.
    EXPECT_EQ(ImportePunto(imp("99999999.994"), 16, R, TSigno::MenosTrasCeros, 8),
        QStringLiteral("0000099999999.99"));
    EXPECT_EQ(ImporteCentavos(imp("1210.50"), 15, T, TSigno::Absoluto),
        QStringLiteral("000000000121050"));
    // Truncation drops the 9 thousandths and gives 121050; rounding would give 121051. Absoluto
    // then leaves out the sign.
    EXPECT_EQ(ImporteCentavos(imp("-1210.509"), 15, T, TSigno::Absoluto),
        QStringLiteral("000000000121050"));
    // The sign takes the first of the 15 positions, which leaves 14 for digits.
    EXPECT_EQ(ImporteCentavos(imp("-1210.509"), 15, T, TSigno::MenosDelante),
        QStringLiteral("-00000000121050"));
    EXPECT_EQ(
        ImporteCentavos(imp("0.005"), 12, R, TSigno::Absoluto), QStringLiteral("000000000001"));
    EXPECT_EQ(ImporteComa(imp("1234.5"), 14, R, false), QStringLiteral("       1234,50"));
    // The final true drops the sign, so -7 prints as 7,00.
    EXPECT_EQ(ImporteComa(imp("-7"), 14, R, true), QStringLiteral("          7,00"));
    EXPECT_EQ(ImporteComa(TImporte(), 6, R, true), QStringLiteral("  0,00"));
    // Six implied decimals turn 1 into 1000000, then zeros on the left complete the 10 positions.
    EXPECT_EQ(DecimalDigitos(imp("1"), 6, 10, T), QStringLiteral("0001000000"));
    EXPECT_EQ(DecimalDigitos(imp("40.5"), 6, 10, T), QStringLiteral("0040500000"));
    // Beyond the capacity the format gives, never cut.
    EXPECT_THROW(
        ImportePunto(imp("99999999.995"), 16, R, TSigno::MenosTrasCeros, 8), EDesbordeCampo);
    // The amount in cents has 11 digits and would fit in 15 positions; the explicit limit of 8
    // integer digits is what refuses it.
    EXPECT_THROW(ImporteCentavos(imp("-100000000"), 15, R, TSigno::Absoluto, 8), EDesbordeCampo);
    EXPECT_THROW(ImporteComa(imp("123456789012.00"), 14, R, true), EDesbordeCampo);
    // In cents this is 1 followed by 14 zeros: 15 digits that fill the width and leave no place
    // for the sign.
    EXPECT_THROW(
        ImporteCentavos(imp("-1000000000000"), 15, T, TSigno::MenosDelante), EDesbordeCampo);
    EXPECT_THROW(DecimalDigitos(imp("10000"), 6, 10, T), EDesbordeCampo);
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder, removed along with it. archivos() sorts by name, so whole listings can be compared.
class ArchivoFiscalDisco : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString ruta(const char *nombre) const { return dir.filePath(QLatin1String(nombre)); }
    QStringList archivos() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(ArchivoFiscalDisco, EscribeWindows1252ConCrLfYReemplazaSoloSiSeLoPide)
{
    TArchivoFiscal a(ruta("a.txt"));
    a.Agregar(QStringLiteral("Ñ1"));
    // An empty line still counts as a line: it accounts for the second CR LF in the expected
    // bytes.
    a.Agregar(QString());
    MsjGuion guion;
    ASSERT_TRUE(GuardarArchivoFiscal(a, TSiExiste::Rechazar));
    // The literal is split because a hex escape takes in every hex digit after it; joined, "\xD1"
    // and "1" would read as one oversized escape.
    EXPECT_EQ(leer(ruta("a.txt")),
        QByteArray("\xD1"
                   "1\r\n\r\n"));

    // An existing target: refused with the message, its content kept.
    TArchivoFiscal b(ruta("a.txt"));
    b.Agregar(QStringLiteral("otro"));
    EXPECT_FALSE(GuardarArchivoFiscal(b, TSiExiste::Rechazar));
    EXPECT_EQ(guion.ultimo().texto, MensajeArchivoNoCreado());
    EXPECT_EQ(leer(ruta("a.txt")),
        QByteArray("\xD1"
                   "1\r\n\r\n"));
    // Replaced when the format says so, never appended to.
    ASSERT_TRUE(GuardarArchivoFiscal(b, TSiExiste::Reemplazar));
    // The same object is saved after its refusal, so a refused save must leave its lines in place.
    EXPECT_EQ(leer(ruta("a.txt")), QByteArray("otro\r\n"));
    EXPECT_EQ(archivos(), QStringList { QStringLiteral("a.txt") });

    // No line: an empty file.
    TArchivoFiscal vacio(ruta("v.txt"));
    ASSERT_TRUE(GuardarArchivoFiscal(vacio, TSiExiste::Rechazar));
    EXPECT_EQ(QFile(ruta("v.txt")).size(), 0);
}

TEST_F(ArchivoFiscalDisco, LosArchivosDeUnaExportacionQuedanTodosONinguno)
{
    escribir(ruta("b.txt"), "viejo\r\n");
    TArchivoFiscal a(ruta("a.txt")), b(ruta("b.txt"));
    a.Agregar(QStringLiteral("A"));
    b.Agregar(QStringLiteral("B"));
    MsjGuion guion;
    // One target exists: neither is written, the old one intact, no temporary left.
    EXPECT_FALSE(GuardarArchivosFiscales({ &a, &b }, TSiExiste::Rechazar));
    // a.txt was free to be written, yet it is absent: the existing b.txt stops the whole group.
    EXPECT_EQ(archivos(), QStringList { QStringLiteral("b.txt") });
    EXPECT_EQ(leer(ruta("b.txt")), QByteArray("viejo\r\n"));

    // A folder that cannot take the second file: the first is not left behind either.
    TArchivoFiscal c(ruta("c.txt")), d(dir.filePath(QStringLiteral("no/existe/d.txt")));
    c.Agregar(QStringLiteral("C"));
    // Replacing is allowed here, so the failure comes from the missing folder of d.txt and not
    // from an existing target.
    EXPECT_FALSE(GuardarArchivosFiscales({ &c, &d }, TSiExiste::Reemplazar));
    EXPECT_EQ(archivos(), QStringList { QStringLiteral("b.txt") });

    // Both objects were refused earlier and still hold their lines; this call creates one file and
    // replaces the other.
    ASSERT_TRUE(GuardarArchivosFiscales({ &a, &b }, TSiExiste::Reemplazar));
    EXPECT_EQ(leer(ruta("a.txt")), QByteArray("A\r\n"));
    EXPECT_EQ(leer(ruta("b.txt")), QByteArray("B\r\n"));
    EXPECT_EQ(archivos(), (QStringList { QStringLiteral("a.txt"), QStringLiteral("b.txt") }));
}

} // namespace
