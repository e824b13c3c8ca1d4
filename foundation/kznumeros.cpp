/*
 * Turns numbers into display text, reads numbers typed in the system's format, and writes amounts
 * in Spanish words. For a double, FormatearNumero picks the section of the mask and
 * formatearSeccion lays the rounded decimal text out between the mask's literal parts; exact
 * amounts go to the platform formatter instead. NumeroALetras rounds to cents, cuts the integer
 * part into fixed groups and joins the words that palabrasGrupo finds for each one. No mutable
 * state is shared, so calls do not depend on one another.
 */
#include "foundation/kznumeros.h"

#include "foundation/kzstring.h"
#include "platform/db/displayformat.h"

#include <QRegularExpression>
#include <cmath>

// ---- Masks --------------------------------------------------------------------------------

QString MascaraDecimales(int decimales)
{
    // This mask forces no digit, so formatearSeccion shows a zero as empty text.
    if (decimales == 0)
        return QStringLiteral("#,##");
    if (decimales >= 1 && decimales <= 9)
        return QStringLiteral("#,##0.") + QString(decimales, QLatin1Char('0'));
    // Counts outside 0 to 9 fall back to two decimals.
    return QStringLiteral("#,##0.00");
}

namespace {

bool esDigitoMascara(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Text outside the digits of a mask, with quoted parts unquoted.
QString literal(const QString &t)
{
    QString r;
    QChar comilla;
    for (QChar c : t) {
        // Inside quotes only the same mark closes the part, so an apostrophe between double quotes
        // is kept as text.
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
            else
                r += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            comilla = c;
        } else {
            r += c;
        }
    }
    return r;
}

// Splits the section into prefix, digit placeholders and suffix, then fits the rounded magnitude
// to the placeholders: -1234.5 with "#,##0.00" gives "-1.234,50". conSigno is false for the
// negative and zero sections, whose own text has to carry any sign.
QString formatearSeccion(const QString &seccion, double valor, bool conSigno)
{
    int primero = -1, ultimo = -1;
    for (int i = 0; i < seccion.size(); ++i)
        if (esDigitoMascara(seccion[i])) {
            if (primero < 0)
                primero = i;
            ultimo = i;
        }
    // A section without placeholders is plain text and replaces the number altogether.
    if (primero < 0)
        return literal(seccion);
    // The decimal point may follow the last digit placeholder ("0." keeps a trailing separator).
    int fin = ultimo;
    if (fin + 1 < seccion.size() && seccion[fin + 1] == QLatin1Char('.'))
        ++fin;
    const QString prefijo = literal(seccion.left(primero));
    const QString sufijo = literal(seccion.mid(fin + 1));
    const QString nucleo = seccion.mid(primero, fin - primero + 1);

    const int punto = nucleo.indexOf(QLatin1Char('.'));
    const QString parteEntera = punto < 0 ? nucleo : nucleo.left(punto);
    const QString parteDecimal = punto < 0 ? QString() : nucleo.mid(punto + 1);
    const bool agrupar = parteEntera.contains(QLatin1Char(','));
    const int minEnteros = parteEntera.count(QLatin1Char('0'));
    const int minDecimales = parteDecimal.count(QLatin1Char('0'));
    // Zeros set the minimum of decimals, zeros plus "#" the maximum. With "#.##", 1.5 is rounded
    // to "1.50" and then loses its last zero, giving "1,5".
    const int maxDecimales = minDecimales + parteDecimal.count(QLatin1Char('#'));

    // The magnitude is rounded on its decimal text, so a half goes away from zero alike for
    // positive and negative values.
    const QString corto = TextoDecimalCorto(std::fabs(valor));
    if (corto.isEmpty())
        return QString();
    const QString redondeado
        = RedondearTextoExacto(corto, maxDecimales, TModoRedondeo::MitadAlejandoseDeCero)
              .value_or(QString());
    const int p = redondeado.indexOf(QLatin1Char('.'));
    QString entero = p < 0 ? redondeado : redondeado.left(p);
    QString fraccion = p < 0 ? QString() : redondeado.mid(p + 1);
    while (fraccion.size() > minDecimales && fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);

    // Tested after rounding, so that -0.001 with two decimals shows "0,00" without a sign.
    const bool esCero = !redondeado.contains(QRegularExpression(QStringLiteral("[1-9]")));
    // Leading zeros of the integer part only where the mask forces digits.
    while (entero.startsWith(QLatin1Char('0')) && entero.size() > 0)
        entero.remove(0, 1);
    // The mask "000" turns 7 into "007"; a mask without "0" leaves the integer part of 0.5 empty.
    if (entero.size() < minEnteros)
        entero = QString(minEnteros - entero.size(), QLatin1Char('0')) + entero;
    if (agrupar && entero.size() > 3) {
        QString agrupado;
        const int n = entero.size();
        for (int i = 0; i < n; ++i) {
            // A separator goes in wherever a multiple of three digits remains: in "1234567" before
            // positions 1 and 4, giving "1.234.567".
            if (i > 0 && (n - i) % 3 == 0)
                agrupado += SeparadorMilesSistema;
            agrupado += entero[i];
        }
        entero = agrupado;
    }
    QString numero = entero;
    if (!fraccion.isEmpty() || (punto >= 0 && parteDecimal.isEmpty()))
        numero += SeparadorDecimalSistema + fraccion;
    // The sign goes next to the digits, after the prefix: "$ 0.00" shows -5 as "$ -5,00".
    if (conSigno && valor < 0 && !esCero && !numero.isEmpty())
        numero.prepend(QLatin1Char('-'));
    return prefijo + numero + sufijo;
}

} // namespace

QString FormatearNumero(const QString &mascara, double valor)
{
    if (!std::isfinite(valor))
        return QString();
    const QStringList secciones = mascara.split(QLatin1Char(';'));
    if (secciones.size() == 1)
        return formatearSeccion(secciones[0], valor, true);
    // An empty zero or negative section falls through to the first one, which then adds the minus
    // sign itself.
    if (valor == 0.0 && secciones.size() >= 3 && !secciones[2].isEmpty())
        return formatearSeccion(secciones[2], valor, false);
    if (valor < 0.0 && !secciones[1].isEmpty())
        return formatearSeccion(secciones[1], valor, false);
    return formatearSeccion(secciones[0], valor, true);
}

QString FormatearNumero(const QString &mascara, const TImporte &valor)
{
    return platform::formatDecimalText(valor.toString(), mascara);
}

double TextoARealDef(const QString &texto, double defecto, bool *ok)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch()) {
        if (ok)
            *ok = false;
        return defecto;
    }
    QString c = t;
    c.replace(SeparadorDecimalSistema, QLatin1Char('.'));
    bool bien = false;
    const double v = c.toDouble(&bien);
    if (ok)
        *ok = bien;
    return bien ? v : defecto;
}

// ---- Amount in words ----------------------------------------------------------------------

namespace {

// The word tables are indexed by digit, with an empty entry for 0 so that an absent digit adds
// nothing.
const char *const kUnidades[]
    = { "", "UNO", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE" };
const char *const kDecenas[] = { "", "DIEZ", "VEINTE", "TREINTA", "CUARENTA", "CINCUENTA",
    "SESENTA", "SETENTA", "OCHENTA", "NOVENTA" };
// The words that join tens to a unit. Entry 1 is empty because 11 to 19 are built separately in
// palabrasGrupo.
const char *const kDecenasY[] = { "", "", "VEINTI", "TREINTA Y ", "CUARENTA Y ", "CINCUENTA Y ",
    "SESENTA Y ", "SETENTA Y ", "OCHENTA Y ", "NOVENTA Y " };
const char *const kCentenas[] = { "", "CIENTO ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ",
    "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS " };
const char *const kOnceAQuince[] = { "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE" };

int digito(QChar c)
{
    return c.isDigit() ? c.digitValue() : 0;
}

// Words of a three-position group, blanks counting as 0; trailing blank removed.
QString palabrasGrupo(const QString &grupo)
{
    int h = digito(grupo[0]);
    int t = digito(grupo[1]);
    const int u = digito(grupo[2]);
    // Digits are right-aligned, so a blank in the middle means that only the unit is present.
    if (grupo[1] == QLatin1Char(' ')) {
        h = 0;
        t = 0;
    }
    QString r;
    // Only an exact hundred reads CIEN; 101 reads "CIENTO UNO".
    if (h == 1 && t == 0 && u == 0)
        r = QStringLiteral("CIEN");
    else
        r = QLatin1String(kCentenas[h]);
    // 13 takes its own word TRECE, 16 is built as DIECISEIS, 20 reads VEINTE, 21 VEINTIUNO and 45
    // "CUARENTA Y CINCO".
    if (t == 1 && u >= 1 && u <= 5)
        r += QLatin1String(kOnceAQuince[u - 1]);
    else if (t == 1 && u >= 6)
        r += QStringLiteral("DIECI") + QLatin1String(kUnidades[u]);
    else if (u == 0)
        r += QLatin1String(kDecenas[t]);
    else
        r += QLatin1String(kDecenasY[t]) + QLatin1String(kUnidades[u]);
    while (r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    return r;
}

// A group can start with blanks or zeros, depending on whether digits come before it, so both
// spellings are tested here and in esVacio.
bool esUno(const QString &g)
{
    return g == QLatin1String("  1") || g == QLatin1String("001");
}
bool esVacio(const QString &g)
{
    return g == QLatin1String("   ") || g == QLatin1String("000");
}

} // namespace

void NumeroALetras(double importe, QString &linea1, QString &linea2)
{
    const QString cero = QStringLiteral("CERO");
    if (importe == 0.0) {
        linea1 = cero;
        return;
    }
    linea1 = cero;
    linea2.clear();
    // Words of the magnitude: a negative amount reads like its positive.
    const double magnitud = std::fabs(importe);
    // The layout below has fourteen integer positions, so anything from 1e14 up, and NaN or
    // infinity, stops here before the conversion to an integer.
    if (!std::isfinite(magnitud) || magnitud >= 1e14)
        return;
    // Rounding to cents comes before the split, so a carry reaches the integer part: 1.999 becomes
    // 200 cents, that is 2 and no cents.
    const qint64 centavosTotales = static_cast<qint64>(std::floor(magnitud * 100.0 + 0.5));
    const qint64 entero = centavosTotales / 100;
    const int centavos = static_cast<int>(centavosTotales % 100);
    if (entero == 0)
        return;

    const QString terminacion = centavos == 0 ? QStringLiteral(".-")
                                              : QStringLiteral(" CON ")
            + RellenarIzquierda(QString::number(centavos), 2) + QStringLiteral("/100.-");

    // Two positions for billones, then four groups of three. 1234567 puts 1 in millones, 234 in
    // miles and 567 in unidades.
    const QString n = RellenarIzquierda(QString::number(entero), 14);
    // The extra blank widens the two positions to the three that palabrasGrupo, esUno and esVacio
    // expect.
    const QString billones = QStringLiteral(" ") + n.mid(0, 2);
    const QString milesMillones = n.mid(2, 3);
    const QString millones = n.mid(5, 3);
    const QString miles = n.mid(8, 3);
    const QString unidades = n.mid(11, 3);

    QString texto;
    if (!esVacio(billones))
        texto += esUno(billones) ? QStringLiteral("UN BILLON ")
                                 : palabrasGrupo(billones) + QStringLiteral(" BILLONES ");
    // One thousand reads "MIL" alone, not "UNO MIL"; the miles group below follows the same rule.
    if (esUno(milesMillones))
        texto += QStringLiteral("MIL ");
    else if (!esVacio(milesMillones))
        texto += palabrasGrupo(milesMillones) + QStringLiteral(" MIL ");
    if (esUno(millones)) {
        texto += QStringLiteral("UN MILLON ");
    } else if (millones == QLatin1String("000")) {
        // "CINCO MIL MILLONES": the millions word still follows a thousands-of-millions group.
        if (!esVacio(milesMillones))
            texto += QStringLiteral("MILLONES ");
    } else if (millones != QLatin1String("   ")) {
        texto += palabrasGrupo(millones) + QStringLiteral(" MILLONES ");
    }
    if (esUno(miles))
        texto += QStringLiteral("MIL ");
    else if (!esVacio(miles))
        texto += palabrasGrupo(miles) + QStringLiteral(" MIL ");
    if (!esVacio(unidades))
        texto += palabrasGrupo(unidades);
    // Without this, the ending would stand apart from the last word: 1000 must read "MIL.-".
    if (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    texto += terminacion + QLatin1Char(' ');

    if (texto.size() <= 65) {
        linea1 = texto;
        return;
    }
    // The search goes back from index 64, so the first line holds at most 64 characters of text
    // before the dashes fill it to 65. The blank at the cut is dropped.
    const int blanco = texto.lastIndexOf(QLatin1Char(' '), 64);
    if (blanco < 0) {
        linea1 = texto.left(65);
        linea2 = texto.mid(65);
        return;
    }
    linea1 = RellenarDerecha(texto.left(blanco), 65, QLatin1Char('-'));
    linea2 = texto.mid(blanco + 1);
}
