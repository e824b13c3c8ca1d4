/*
 * Converts sets of small codes to text lists and back. Both text readers run through parsear,
 * which splits the text into items and hands each to a callback that may stop the reading.
 * TextoAConjCodigos writes straight into the caller's set, so a fault leaves the earlier items
 * there, while TextoAConjunto fills a local set and copies it out on success. The writers walk the
 * codes upwards, so their output is sorted and free of duplicates whatever order the codes were
 * added in.
 */
#include "foundation/kzconjcodigos.h"

#include "platform/textfile.h"

#include <QStringList>

#include <functional>

namespace {

// The 256 bytes of TConjCodigos hold 2048 bits, so 2047 is the last code with a bit of its own.
constexpr int kMaxCodigo = 2047;

// One item of the text form: a number or a range as written (bounds not reordered).
struct Item
{
    int primero = 0;
    int ultimo = 0;
    bool rango = false;
};

bool leerNumero(const QString &t, qsizetype &pos, int &numero)
{
    const qsizetype inicio = pos;
    qint64 n = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' gives no digit
    // value; the test below 128 keeps to ASCII.
    while (pos < t.size() && t.at(pos).isDigit() && t.at(pos).unicode() < 128) {
        // Saturate instead of wrapping: a huge number stays huge.
        if (n <= 1000000)
            n = n * 10 + (t.at(pos).unicode() - '0');
        ++pos;
    }
    if (pos == inicio)
        return false;
    // The loop can leave n as high as 10000009, so it is cut to 1000000. That is still above both
    // 2047 and 255, so the callers see it as out of range.
    numero = int(qMin<qint64>(n, 1000000));
    return true;
}

// Reads "number" followed by ",", "-" or the end; consumes both. sep receives the separator
// (QChar() at the end).
bool leerNumeroYSeparador(const QString &t, qsizetype &pos, int &numero, QChar &sep)
{
    if (!leerNumero(t, pos, numero))
        return false;
    if (pos >= t.size()) {
        sep = QChar();
        return true;
    }
    sep = t.at(pos);
    if (sep != QLatin1Char(',') && sep != QLatin1Char('-'))
        return false;
    ++pos;
    return true;
}

// The grammar shared by both parsers. agregar receives every item in order and may refuse it
// (a fault); the result tells whether the whole text was well formed.
bool parsear(const QString &texto, const std::function<bool(const Item &)> &agregar)
{
    QString t = texto;
    // Spaces vanish before the reading, even between digits: "1 2" is read as 12.
    t.remove(QLatin1Char(' '));
    qsizetype pos = 0;
    // Stays null when the text is empty, so an empty text is well formed and gives no items.
    QChar sep;
    while (pos < t.size()) {
        Item item;
        if (!leerNumeroYSeparador(t, pos, item.primero, sep))
            return false;
        // With "5-" nothing follows the dash, so 5 is added as a single number and the final check
        // on sep then reports the fault.
        if (sep == QLatin1Char('-') && pos < t.size()) {
            if (!leerNumeroYSeparador(t, pos, item.ultimo, sep))
                return false;
            item.rango = true;
        }
        if (!agregar(item))
            return false;
    }
    // A text that ends right after a separator is a fault; its last number was added.
    return sep.isNull();
}

} // namespace

// ---- TConjCodigos -------------------------------------------------------------------------

void LimpiarConjCodigos(TConjCodigos &conj)
{
    conj.bits.fill(0);
}

void IncluirEnConjCodigos(int codigo, TConjCodigos &conj)
{
    if (codigo < 0 || codigo > kMaxCodigo)
        return;
    // Code 13 goes to byte 1 (13 / 8), bit 5 (13 mod 8), which is mask 32.
    conj.bits[size_t(codigo) >> 3] |= quint8(1u << (codigo & 7));
}

void IncluirRangoConjCodigos(int primero, int ultimo, TConjCodigos &conj)
{
    if (primero > ultimo)
        std::swap(primero, ultimo);
    // Cutting the bounds first keeps the loop short for a range such as 9-1000000. A range wholly
    // above the limit, such as 3000-4000, becomes 3000 to 2047 and adds nothing.
    primero = qMax(primero, 0);
    ultimo = qMin(ultimo, kMaxCodigo);
    for (int c = primero; c <= ultimo; ++c)
        IncluirEnConjCodigos(c, conj);
}

bool EstaEnConjCodigos(int codigo, const TConjCodigos &conj)
{
    if (codigo < 0 || codigo > kMaxCodigo)
        return false;
    return (conj.bits[size_t(codigo) >> 3] >> (codigo & 7)) & 1;
}

bool ContieneConjCodigos(const TConjCodigos &a, const TConjCodigos &b)
{
    for (size_t i = 0; i < a.bits.size(); ++i) {
        // The bits of b that a lacks drop out of the AND and make it differ from b. An empty b is
        // therefore contained in every set.
        if ((a.bits[i] & b.bits[i]) != b.bits[i])
            return false;
    }
    return true;
}

bool TextoAConjCodigos(const QString &texto, TConjCodigos &conj)
{
    LimpiarConjCodigos(conj);
    // The callback accepts every item, so numbers above 2047 are dropped without being a fault;
    // only bad syntax makes the result false.
    return parsear(texto, [&conj](const Item &item) {
        if (item.rango)
            IncluirRangoConjCodigos(item.primero, item.ultimo, conj);
        else
            IncluirEnConjCodigos(item.primero, conj);
        return true;
    });
}

QString ExpandirListaCodigos(const QString &texto)
{
    TConjCodigos conj;
    // The result is not looked at, so "1,x" gives "1".
    TextoAConjCodigos(texto, conj);
    QStringList lista;
    for (int c = 0; c <= kMaxCodigo; ++c) {
        if (EstaEnConjCodigos(c, conj))
            lista << QString::number(c);
    }
    return lista.join(QLatin1Char(','));
}

// ---- Byte sets ----------------------------------------------------------------------------

QString ConjuntoATexto(const SetOfByte &conj)
{
    QStringList lista;
    // Code 0 is left out here, unlike in ConjuntoATextoRangos: a set holding just 0 gives an empty
    // text.
    for (int c = 1; c <= 255; ++c) {
        if (conj.contiene(c))
            lista << QString::number(c);
    }
    return lista.join(QLatin1Char(','));
}

QString ConjCharATextoSQL(const SetOfChar &conj)
{
    QStringList lista;
    for (int c = 1; c <= 255; ++c) {
        if (!conj.contiene(c))
            continue;
        if (c == '\\') {
            // A lone backslash inside quotes would escape the closing quote.
            lista << QStringLiteral("CHAR(92)");
            continue;
        }
        const QString ch = platform::fromWindows1252(QByteArray(1, char(c)));
        // A quote inside a quoted SQL literal is written twice, which makes four quotes in all.
        if (c == '\'')
            lista << QStringLiteral("''''");
        else
            lista << QLatin1Char('\'') + ch + QLatin1Char('\'');
    }
    return lista.join(QLatin1Char(','));
}

QString ArregloIdsATexto(std::span<const qint32> ids)
{
    QStringList lista;
    for (qint32 id : ids) {
        if (id != 0)
            lista << QString::number(id);
    }
    return lista.join(QLatin1Char(','));
}

QString ConjuntoATextoRangos(const SetOfByte &conj)
{
    QStringList items;
    int c = 0;
    while (c <= 255) {
        if (!conj.contiene(c)) {
            ++c;
            continue;
        }
        const int primero = c;
        // Moves c to the last member of the run. For 1, 2, 3 and 7 it goes from 1 to 3 and gives
        // "1-3"; 7 has no neighbour and is written alone.
        while (c + 1 <= 255 && conj.contiene(c + 1))
            ++c;
        items << (c == primero ? QString::number(primero)
                               : QString::number(primero) + QLatin1Char('-') + QString::number(c));
        ++c;
    }
    return items.join(QLatin1Char(','));
}

bool TextoAConjunto(const QString &texto, SetOfByte &conj)
{
    SetOfByte leido;
    const bool ok = parsear(texto, [&leido](const Item &item) {
        // Refusing the item ends the reading, so "1,300" is a fault as a whole and conj keeps its
        // old members.
        if (item.primero > 255 || (item.rango && item.ultimo > 255))
            return false;
        if (!item.rango) {
            leido.incluir(item.primero);
        } else {
            // A range written larger bound first adds nothing.
            for (int c = item.primero; c <= item.ultimo; ++c)
                leido.incluir(c);
        }
        return true;
    });
    if (ok)
        conj = leido;
    return ok;
}

SetOfChar TextoAConjChar(const QString &texto)
{
    SetOfChar conj;
    for (QChar ch : texto) {
        // These letters have the same code in Unicode and Windows-1252, so the code unit can serve
        // as the member directly.
        const char16_t u = ch.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            conj.incluir(u);
    }
    return conj;
}

int CantidadElementosConjunto(const SetOfByte &conj)
{
    int n = 0;
    // Code 0 is not counted, so a set of 0 and 5 has one element and ConjuntoEsUnitario is true
    // for it.
    for (int c = 1; c <= 255; ++c) {
        if (conj.contiene(c))
            ++n;
    }
    return n;
}

bool ConjuntoEsUnitario(const SetOfByte &conj)
{
    return CantidadElementosConjunto(conj) == 1;
}

quint8 PrimerElementoConjuntoDef(const SetOfByte &conj, quint8 defecto)
{
    for (int c = 1; c <= 255; ++c) {
        if (conj.contiene(c))
            return quint8(c);
    }
    return defecto;
}

quint8 PrimerElementoConjunto(const SetOfByte &conj)
{
    // A result of 0 means that no code from 1 to 255 is present; 0 itself is never looked for.
    return PrimerElementoConjuntoDef(conj, 0);
}
