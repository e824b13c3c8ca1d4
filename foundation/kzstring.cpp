/*
 * Gathers the text routines of the program: SQL literals, cleaning and testing, padding and
 * wrapping, splitting a SELECT into clauses, and building file and database names. Text typed by a
 * user becomes a literal in TextoSQL, which trims it, repairs it with NormalizarTextoSQL and
 * quotes it. The cleaning routines share filtrar, and the clause readers after SELECT share
 * clausula, which works on whole lines such as PartirLineas gives. Results are returned as new
 * texts, except that ExtraerToken also shortens its argument. ArmaPrefijoDB without arguments
 * depends on two source functions that FijarFuentePrefijoDB sets beforehand.
 */
#include "foundation/kzstring.h"

#include "foundation/kznumeros.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace {

// Covers NUL, tab and line breaks as well as the blank, but not the non-breaking space (160).
bool esBlancoOControl(QChar c)
{
    return c.unicode() <= 32;
}
bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool esLetraAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// á é í ñ ó ú and their capitals.
const QString kMinusculasAcentuadas = QStringLiteral("áéíñóú");
// Must keep the order of kMinusculasAcentuadas, because MayusculaCaracter goes from one to the
// other by position.
const QString kMayusculasAcentuadas = QStringLiteral("ÁÉÍÑÓÚ");

// Keeps the accepted characters in their order; dropped ones leave no gap, so neighbours close up.
QString filtrar(const QString &texto, const std::function<bool(QChar)> &conservar)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (conservar(c))
            r += c;
    return r;
}

// Empty until FijarFuentePrefijoDB sets it; ArmaPrefijoDB then takes the system code as empty
// text.
std::function<QString()> &fuenteCodigoSistema()
{
    static std::function<QString()> f;
    return f;
}

std::function<QString()> &fuenteDefaultDB()
{
    static std::function<QString()> f;
    return f;
}

} // namespace

// ---- SQL literals -------------------------------------------------------------------------

QString NormalizarTextoSQL(const QString &texto)
{
    // NUL, quote and backslash, then the cp850 letters (and the cp850 "é" read as ANSI).
    static const QHash<char16_t, char16_t> reemplazos = {
        { 0, 32 },
        { 39, 180 },
        { 92, 47 },
        { 144, 201 },
        { 160, 225 },
        { 161, 237 },
        { 162, 243 },
        { 163, 250 },
        { 164, 241 },
        { 165, 209 },
        { 181, 193 },
        { 214, 205 },
        { 224, 211 },
        { 8218, 233 },
    };
    QString r = texto;
    // One character replaces one, so the length stays the same: the quote (39) becomes an acute
    // accent (180). No replacement is itself a key of the table, so a second pass changes nothing.
    for (QChar &c : r) {
        const auto it = reemplazos.constFind(c.unicode());
        if (it != reemplazos.constEnd())
            c = QChar(*it);
    }
    return r;
}

QString TextoSQL(const QString &texto)
{
    // A text that starts with NUL counts as empty, whatever follows.
    if (texto.isEmpty() || texto.at(0).unicode() == 0)
        return QStringLiteral("NULL");
    // Trimming takes control characters too. "  Ana " is written as 'Ana', and a text of blanks
    // alone becomes NULL rather than an empty literal.
    const QString limpio = QuitarEspaciosDer(QuitarEspaciosIzq(texto));
    if (limpio.isEmpty())
        return QStringLiteral("NULL");
    // The quote and the backslash never survive the repair, so nothing typed can end the
    // literal or escape the closing quote.
    QString r = NormalizarTextoSQL(limpio);
    // A half surrogate pair has no encoding; the driver would send "?" in its place. Store the
    // replacement character instead so that what is written does not depend on the driver.
    for (int i = 0; i < r.size(); ++i) {
        // A complete pair is skipped as a whole; otherwise its low half would be taken for a stray
        // one on the next turn.
        if (r[i].isHighSurrogate() && i + 1 < r.size() && r[i + 1].isLowSurrogate())
            ++i;
        else if (r[i].isSurrogate())
            r[i] = QChar(QChar::ReplacementCharacter);
    }
    // Depends on the entries for 39 and 92 in NormalizarTextoSQL; the check exists only in builds
    // with assertions on.
    Q_ASSERT(!r.contains(QLatin1Char('\'')) && !r.contains(QLatin1Char('\\')));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// A typed word NULL comes back from TextoSQL inside quotes, so the comparison is true only when
// there was no text. The default goes into the statement as given, without quotes or repair.
QString TextoSQLDef(const QString &texto, const QString &defecto)
{
    const QString r = TextoSQL(texto);
    return r == QLatin1String("NULL") ? defecto : r;
}

// Zero stands for "no value", so a caller that has to store a real 0 cannot use this or
// Entero64SQL.
QString EnteroSQL(qint32 valor)
{
    return valor == 0 ? QStringLiteral("NULL") : QString::number(valor);
}

QString Entero64SQL(qint64 valor)
{
    return valor == 0 ? QStringLiteral("NULL") : QString::number(valor);
}

QString RealSQL(int decimales, double valor)
{
    // NaN or infinity have no number literal: write no value rather than a wrong one.
    if (!std::isfinite(valor))
        return QStringLiteral("NULL");
    // The decimals are cut, not rounded: 12.345 with 2 gives "12.34". With 0 decimals a fractional
    // value keeps its point, so 5.7 gives "5.".
    QString r = TruncarDecimalesTxt(decimales, valor);
    return r.replace(QLatin1Char(','), QLatin1Char('.'));
}

// ---- Cleaning and tests -------------------------------------------------------------------

QString QuitarEspacios(const QString &texto)
{
    // Removes the plain blank only; tabs and line breaks stay.
    return filtrar(texto, [](QChar c) { return c != QLatin1Char(' '); });
}

QString QuitarEspaciosIzq(const QString &texto)
{
    int i = 0;
    while (i < texto.size() && esBlancoOControl(texto[i]))
        ++i;
    return texto.mid(i);
}

QString QuitarEspaciosDer(const QString &texto)
{
    int n = texto.size();
    // A text of blanks alone brings n down to 0 and gives an empty result.
    while (n > 0 && esBlancoOControl(texto[n - 1]))
        --n;
    return texto.left(n);
}

QString QuitarCaracter(QChar caracter, const QString &texto)
{
    return filtrar(texto, [caracter](QChar c) { return c != caracter; });
}

QString QuitarCaracteresIniciales(QChar caracter, const QString &texto)
{
    int i = 0;
    // Stops when one character is left, so "000" becomes "0" and not an empty text.
    while (texto.size() - i >= 2 && texto[i] == caracter)
        ++i;
    return texto.mid(i);
}

int ContarCaracter(QChar caracter, const QString &texto)
{
    return int(texto.count(caracter));
}

QChar MayusculaCaracter(QChar caracter)
{
    // Plain letters lie 32 codes apart; the accented ones go through the paired lists. A letter in
    // neither, such as "ü", comes back unchanged.
    if (caracter >= QLatin1Char('a') && caracter <= QLatin1Char('z'))
        return QChar(caracter.unicode() - 32);
    const int i = kMinusculasAcentuadas.indexOf(caracter);
    return i >= 0 ? kMayusculasAcentuadas[i] : caracter;
}

QString MayusculasConAcentos(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        c = MayusculaCaracter(c);
    return r;
}

QString PrimeraLetraMayuscula(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    QString r = texto;
    // Uses the full Unicode rule, so it also raises letters that MayusculaCaracter leaves alone.
    r[0] = r[0].toUpper();
    return r;
}

QString ReplicarCaracter(QChar caracter, int cantidad)
{
    // The count is held between 0 and 255: a negative one gives an empty text, a larger one is
    // cut.
    return QString(qBound(0, cantidad, 255), caracter);
}

QString ReemplazarTodo(const QString &texto, const QString &buscado, const QString &reemplazo)
{
    // An empty search text would match at every position and insert the replacement between all
    // the characters.
    if (buscado.isEmpty())
        return texto;
    // One left-to-right pass: a replacement that contains the searched text is never searched
    // again, so the routine always ends.
    QString r = texto;
    return r.replace(buscado, reemplazo, Qt::CaseSensitive);
}

QString ReemplazarTodoSinMayus(
    const QString &texto, const QString &buscado, const QString &reemplazo)
{
    if (buscado.isEmpty())
        return texto;
    QString r = texto;
    return r.replace(buscado, reemplazo, Qt::CaseInsensitive);
}

QString ReemplazarUltimoCaracter(const QString &texto, QChar caracter)
{
    if (texto.isEmpty())
        return texto;
    QString r = texto;
    r[r.size() - 1] = caracter;
    return r;
}

QString QuitarUltimoCaracter(const QString &texto)
{
    // On an empty text the count is -1, which left() takes as the whole text, so the result is
    // empty too.
    return texto.left(texto.size() - 1);
}

// Overwrites from a position counted from 1: "ABCDE" with "xy" at 2 gives "AxyDE". A new text that
// runs past the end lengthens the result, so "ABC" with "xyz" at 3 gives "ABxyz". A position
// outside the text returns an empty text, not the original.
QString ReemplazarEnPosicion(const QString &texto, const QString &nuevo, int posicion)
{
    if (posicion < 1 || posicion > texto.size())
        return QString();
    QString r = texto;
    r.remove(posicion - 1, nuevo.size());
    r.insert(posicion - 1, nuevo);
    return r;
}

namespace {
// Changes a to z only, so in CoincidePatron "á" and "Á" remain different characters.
QString mayusculasAscii(const QString &t)
{
    QString r = t;
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}
QString minusculasAscii(const QString &t)
{
    QString r = t;
    for (QChar &c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}
} // namespace

bool CoincidePatron(const QString &texto, const QString &patron)
{
    const QString t = mayusculasAscii(texto);
    const QString p = mayusculasAscii(patron);
    const int n = qMin(t.size(), p.size());
    for (int i = 0; i < n; ++i) {
        // The first "*" accepts the rest of the text and ends the comparison; what follows it in
        // the pattern is not looked at, so "AB*Z" matches "ABC".
        if (p[i] == QLatin1Char('*'))
            return true;
        if (p[i] != QLatin1Char('?') && p[i] != t[i])
            return false;
    }
    // Without a "*" so far, the text may not be longer than the pattern.
    if (p.size() < t.size())
        return false;
    for (int i = n; i < p.size(); ++i)
        if (p[i] != QLatin1Char('*') && p[i] != QLatin1Char('?'))
            return false;
    return true;
}

bool ContieneTexto(const QString &texto, const QString &buscado)
{
    // QString::contains would answer true for an empty search; here an empty search finds nothing.
    if (buscado.isEmpty())
        return false;
    return minusculasAscii(texto).contains(minusculasAscii(buscado));
}

bool EsTextoVacio(const QString &texto)
{
    return texto.isEmpty();
}

QString SoloNumeros(const QString &texto)
{
    return filtrar(texto, esDigito);
}

QString QuitarDigitos(const QString &texto)
{
    return filtrar(texto, [](QChar c) { return !esDigito(c); });
}

QString SoloNumerosDecimales(const QString &texto)
{
    // Grouping points and signs are dropped along with the letters: "-1.234,5" gives "1234,5".
    return filtrar(texto, [](QChar c) { return esDigito(c) || c == SeparadorDecimalSistema; });
}

QString SoloLetras(const QString &texto)
{
    return filtrar(texto, esLetraAscii);
}

QString LimpiarTextoAlfanumerico(const QString &texto)
{
    return filtrar(texto, [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_')
            || esDigito(c) || esLetraAscii(c) || kMinusculasAcentuadas.contains(c)
            || kMayusculasAcentuadas.contains(c);
    });
}

QString QuitarAcentos(const QString &texto)
{
    // The two lists are paired by position and must keep the same length and order. Characters
    // that are neither listed nor plain are dropped: "Ñandú/2" gives "Nandu2".
    static const QString conAcento = QStringLiteral("ÁÉÍÑÓÚáéíñóú");
    static const QString sinAcento = QStringLiteral("AEINOUaeinou");
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const int i = conAcento.indexOf(c);
        if (i >= 0)
            r += sinAcento[i];
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char('_') || esDigito(c) || esLetraAscii(c))
            r += c;
    }
    return r;
}

bool EsNumeroEntero(const QString &texto)
{
    // A sign, a blank or a separator makes it false. Length is not limited, so true does not
    // promise that the number fits an integer type.
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), esDigito);
}

bool EsNumeroDecimal(const QString &texto)
{
    // Looks at the characters one by one, not at the form of the number; TextoARealDef checks the
    // form.
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return esDigito(c) || c == SeparadorDecimalSistema;
    });
}

qint64 ExtraerEntero64(const QString &texto)
{
    // Digits from the whole text are joined, signs ignored: "A-0012/3" gives 123. A text without
    // digits fails the conversion and gives 0.
    const QString digitos = QuitarCaracteresIniciales(QLatin1Char('0'), SoloNumeros(texto));
    bool ok = false;
    const qint64 v = digitos.toLongLong(&ok);
    // More digits than a 64-bit number holds: no number rather than a wrapped one.
    return ok ? v : 0;
}

QString BoolATexto(bool valor)
{
    return valor ? QStringLiteral("True") : QStringLiteral("False");
}

QString IIfStr(bool condicion, const QString &texto1, const QString &texto2)
{
    return condicion ? texto1 : texto2;
}

// ---- Padding, cutting and layout ----------------------------------------------------------

QString RellenarIzquierda(const QString &texto, int longitud, QChar relleno)
{
    // The width is held between 0 and 255. A text that is too long loses its right end even though
    // the padding is on the left: "12345" to 3 gives "123".
    longitud = qBound(0, longitud, 255);
    if (texto.size() > longitud)
        return texto.left(longitud);
    return QString(longitud - texto.size(), relleno) + texto;
}

QString RellenarDerecha(const QString &texto, int longitud, QChar relleno)
{
    longitud = qBound(0, longitud, 255);
    if (texto.size() > longitud)
        return texto.left(longitud);
    return texto + QString(longitud - texto.size(), relleno);
}

QString CentrarTexto(const QString &texto, int ancho)
{
    if (texto.size() > ancho)
        return texto.left(qMax(0, ancho));
    // Pads the left side only, and an odd blank is left out: "abc" in 8 gets two blanks before it,
    // and the result has five characters.
    return QString((ancho - texto.size()) / 2, QLatin1Char(' ')) + texto;
}

QString CortarEnPalabra(const QString &texto, int n)
{
    if (texto.size() <= n)
        return texto;
    // The blank at the cut stays at the end: "uno dos tres" cut to 9 gives "uno dos " with its
    // blank. Without a blank in reach the word itself is cut.
    const QString corte = texto.left(qMax(0, n));
    const int blanco = corte.lastIndexOf(QLatin1Char(' '));
    return blanco < 0 ? corte : corte.left(blanco + 1);
}

QString AjustarTextoEnLineas(int columna, const QString &texto)
{
    // A column of 0 or less would take nothing off the text at each turn, and the loop below would
    // not end.
    if (columna <= 0 || texto.size() <= columna)
        return texto;
    QString r;
    QString resto = texto;
    while (resto.size() > columna) {
        const int blanco = resto.left(columna).lastIndexOf(QLatin1Char(' '));
        // A word longer than the column is cut at the column.
        const int largo = blanco < 0 ? columna : blanco + 1;
        // Lines are parted by a CR alone and keep the blank they broke at. "uno dos" in 5 columns
        // gives "uno ", CR, "dos".
        r += resto.left(largo) + QChar(13);
        resto = resto.mid(largo);
    }
    return r + resto;
}

QString ExtraerToken(const QString &separador, QString &texto)
{
    // An empty separator would be found at position 0 and consume nothing, so it counts as not
    // found.
    const int i = separador.isEmpty() ? -1 : texto.indexOf(separador);
    // The last token takes all that remains and empties the text, which lets a caller loop until
    // the text is empty. From "a;b" the calls return "a", then "b".
    if (i < 0) {
        const QString todo = texto;
        texto.clear();
        return todo;
    }
    const QString token = texto.left(i);
    texto.remove(0, i + separador.size());
    return token;
}

QString ArmarDomicilioCompleto(const QString &domicilio, const QString &localidad,
    const QString &provincia, const QString &pais, const QString &codigoPostal)
{
    QStringList partes;
    // Empty parts are left out before joining, so no " - " is left hanging.
    for (const QString &p : { domicilio, localidad, provincia, pais })
        if (!p.isEmpty())
            partes << p;
    QString r = partes.join(QStringLiteral(" - "));
    if (!codigoPostal.isEmpty())
        r += QStringLiteral(" (") + codigoPostal + QLatin1Char(')');
    return r;
}

QString TamanioArchivoTexto(qint64 bytes)
{
    // A size equal to a limit stays in the smaller unit: 1048576 bytes shows "1024 KB", one byte
    // more moves to MB. 1536 bytes shows "1,5 KB".
    constexpr double kGB = 1073741824.0, kMB = 1048576.0;
    if (bytes > 1073741824)
        return FormatearNumero(QStringLiteral("#.## GB"), bytes / kGB);
    if (bytes > 1048576)
        return FormatearNumero(QStringLiteral("#.## MB"), bytes / kMB);
    if (bytes <= 1024)
        return FormatearNumero(QStringLiteral("#.## bytes"), double(bytes));
    return FormatearNumero(QStringLiteral("#.## KB"), bytes / 1024.0);
}

namespace {
QFontMetrics metricas(const QFont &fuente)
{
    // A one-pixel image serves as the paint device, so measurements follow its resolution and not
    // that of some widget or printer. Fonts need the GUI application object to exist already.
    static QImage lienzo(1, 1, QImage::Format_ARGB32);
    return QFontMetrics(fuente, &lienzo);
}
} // namespace

int AnchoTexto(const QFont &fuente, const QString &texto)
{
    return metricas(fuente).horizontalAdvance(texto);
}

int AnchoCaracteres(const QFont &fuente, int cantidad)
{
    // Measures a run of "X", an estimate of the room for that many characters in a proportional
    // font.
    return metricas(fuente).horizontalAdvance(QString(qMax(0, cantidad), QLatin1Char('X')));
}

int AltoTexto(const QFont &fuente)
{
    // The height of a capital "X" alone, without the descent or the spacing between lines.
    return metricas(fuente).boundingRect(QStringLiteral("X")).height();
}

// ---- SELECT clauses -----------------------------------------------------------------------

namespace {

bool contieneAlguna(const QString &linea, const QStringList &palabras)
{
    for (const QString &p : palabras)
        if (linea.contains(p))
            return true;
    return false;
}

QString agregarLinea(const QStringList &lineas, int i)
{
    // Only the last line of the whole list goes without a CR, so a clause that stops earlier ends
    // in one.
    return i == lineas.size() - 1 ? lineas[i] : lineas[i] + QChar(13);
}

// Copies whole lines from the first that contains clave up to the one that contains a stop word.
// The search ignores letter case, while the lines returned keep theirs. From "SELECT a", "FROM t",
// "WHERE a=1" the FROM clause is "FROM t" and a CR.
QString clausula(const QStringList &lineas, const QString &clave, const QStringList &paradas)
{
    const QString marca = QStringLiteral("-- ") + clave;
    QString r;
    bool dentro = false;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString linea = lineas[i].toUpper();
        // A line with "-- " before the keyword is a commented-out clause: it neither starts the
        // copy nor enters it.
        if (linea.contains(marca))
            continue;
        if (!dentro) {
            if (!linea.contains(clave))
                continue;
            dentro = true;
        }
        // The opening line is tested as well, so clauses have to stand on separate lines: "FROM t
        // WHERE a=1" on a single line gives an empty FROM clause.
        if (contieneAlguna(linea, paradas))
            break;
        r += agregarLinea(lineas, i);
    }
    return r;
}

} // namespace

QStringList PartirLineas(const QString &texto)
{
    // The pair CR LF comes first in the pattern; otherwise it would count as two breaks and add an
    // empty line.
    static const QRegularExpression saltos(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = texto.split(saltos);
    // A break at the very end does not open another line, and an empty text gives an empty list.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

// Needs no opening keyword: it copies from the first line until one contains FROM, so anything
// written above SELECT is included.
QString ObtenerClausulaSelect(const QStringList &lineas)
{
    QString r;
    for (int i = 0; i < lineas.size(); ++i) {
        const QString linea = lineas[i].toUpper();
        if (linea.contains(QLatin1String("-- SELECT")))
            continue;
        if (linea.contains(QLatin1String("FROM")))
            break;
        r += agregarLinea(lineas, i);
    }
    return r;
}

QString ObtenerClausulaFrom(const QStringList &lineas)
{
    return clausula(lineas, QStringLiteral("FROM"),
        { QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
            QStringLiteral("LIMIT"), QStringLiteral("HAVING") });
}

QString ObtenerClausulaWhere(const QStringList &lineas)
{
    return clausula(lineas, QStringLiteral("WHERE"),
        { QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("LIMIT"),
            QStringLiteral("HAVING") });
}

QString ObtenerClausulaGroup(const QStringList &lineas)
{
    return clausula(lineas, QStringLiteral("GROUP"),
        { QStringLiteral("ORDER"), QStringLiteral("LIMIT"), QStringLiteral("HAVING") });
}

QString ObtenerClausulaOrder(const QStringList &lineas)
{
    return clausula(
        lineas, QStringLiteral("ORDER"), { QStringLiteral("LIMIT"), QStringLiteral("HAVING") });
}

QString ObtenerClausulaLimit(const QStringList &lineas)
{
    // ORDER stops this clause and LIMIT stops the ORDER one, so the two are parted whichever comes
    // first.
    return clausula(
        lineas, QStringLiteral("LIMIT"), { QStringLiteral("ORDER"), QStringLiteral("HAVING") });
}

QString ObtenerClausulaHaving(const QStringList &lineas)
{
    return clausula(
        lineas, QStringLiteral("HAVING"), { QStringLiteral("ORDER"), QStringLiteral("LIMIT") });
}

// ---- Files, folders and database names ----------------------------------------------------

namespace {
// Folders are written with "/" on this platform; a "\" of an older stored path still counts.
int ultimoSeparador(const QString &ruta)
{
    return qMax(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString AgregarBarraFinal(const QString &carpeta)
{
    // An empty folder stays empty, because a bar alone would turn it into the root.
    if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/'))
        || carpeta.endsWith(QLatin1Char('\\')))
        return carpeta;
    return carpeta + QLatin1Char('/');
}

QString QuitarRutaArchivo(const QString &archivo)
{
    // Without a separator the position is -1, so the copy starts at 0 and returns the whole name.
    return archivo.mid(ultimoSeparador(archivo) + 1);
}

QString CambiarRutaArchivo(const QString &archivo, const QString &carpeta)
{
    // The folder is joined as it comes, so it must already end in a separator.
    return carpeta + QuitarRutaArchivo(archivo);
}

QString CambiarExtension(const QString &archivo, const QString &extension)
{
    const int punto = archivo.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: "/datos.v1/lista" with ".txt" gives
    // "/datos.v1/lista.txt". The extension must bring its own dot.
    if (punto < 0 || punto < ultimoSeparador(archivo))
        return archivo + extension;
    return archivo.left(punto) + extension;
}

QString DirectorioAplicacion()
{
    return AgregarBarraFinal(QCoreApplication::applicationDirPath());
}

QString NombreArchivoTemporal(const QString &base, const QString &extension)
{
    // The base may include a folder; without one, the names are looked for in the current
    // directory.
    const QString b = base.isEmpty() ? QStringLiteral("Tmp") : base;
    QString ext = extension.isEmpty() ? QStringLiteral(".Tmp") : extension;
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    // 9999 names: a few random tries, then every name in turn; a folder full of them is an
    // error, not an endless loop.
    const auto nombre = [&](quint32 n) { return b + QLatin1Char('_') + QString::number(n) + ext; };
    for (int intento = 0; intento < 64; ++intento) {
        // bounded() gives 0 to 9998, the same range that the loop below goes through. The name is
        // only found free here; creating the file is left to the caller.
        const QString candidato = nombre(QRandomGenerator::global()->bounded(9999u));
        if (!QFile::exists(candidato))
            return candidato;
    }
    for (quint32 n = 0; n < 9999u; ++n)
        if (!QFile::exists(nombre(n)))
            return nombre(n);
    throw EKzError(
        QStringLiteral("No se pudo obtener un nombre de archivo temporal libre para ") + b);
}

QString LimpiarNombreArchivo(const QString &archivo)
{
    static const QString prohibidos = QStringLiteral("\t\n\r\"*/:?\\|");
    // Both bars are among the characters removed, so the result is a bare name and not a path:
    // "a/b:c" gives "abc".
    const QString r = filtrar(archivo, [](QChar c) { return !prohibidos.contains(c); });
    if (r.isEmpty())
        throw EKzError(QStringLiteral("Nombre de archivo vacio"));
    return r;
}

QString GetPrefijoDB(const QString &nombreDB)
{
    // Six characters fit a three-character system code, a two-digit database number and the
    // underscore that ArmaPrefijoDB adds.
    return nombreDB.left(6);
}

QString QuitarPrefijoDB(const QString &nombreDB)
{
    const QString prefijo = GetPrefijoDB(nombreDB);
    QString r = nombreDB;
    // "abc01_Ventas" loses "abc01_" and comes back as "ventas".
    if (!prefijo.isEmpty())
        r.remove(prefijo);
    return r.toLower();
}

QString ArmaPrefijoDB(const QString &codigoSistema, const QString &defaultDB)
{
    return (codigoSistema + defaultDB + QLatin1Char('_')).toLower();
}

QString ArmaPrefijoDB()
{
    // Calling an empty std::function throws, so each source is tested first and counts as empty
    // text when unset.
    const QString codigo = fuenteCodigoSistema() ? fuenteCodigoSistema()() : QString();
    const QString defaultDB = fuenteDefaultDB() ? fuenteDefaultDB()() : QString();
    return ArmaPrefijoDB(codigo, defaultDB);
}

TFuentePrefijoDB FijarFuentePrefijoDB(
    std::function<QString()> codigoSistema, std::function<QString()> defaultDB)
{
    // Returns the former pair, so a caller can change the sources for a while and then put them
    // back.
    return { std::exchange(fuenteCodigoSistema(), std::move(codigoSistema)),
        std::exchange(fuenteDefaultDB(), std::move(defaultDB)) };
}

QString ArmarUsuarioMySQL(const QString &nombreDB)
{
    if (nombreDB.isEmpty())
        return QString();
    // At most 16 characters. A longer name is cut after its last blank within that length, or at
    // 16 when it has none.
    return CortarEnPalabra(nombreDB.toLower(), 16);
}
