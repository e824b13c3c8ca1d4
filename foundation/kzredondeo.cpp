#include "foundation/kzredondeo.h"

#include <cmath>
#include <limits>

namespace {

// Splits a plain decimal text into sign, integer digits and fraction digits.
struct PartesDecimal
{
    bool negativo = false;
    QString entero;
    QString fraccion;
};

PartesDecimal separar(const QString &texto)
{
    PartesDecimal p;
    QString t = texto;
    if (t.startsWith(QLatin1Char('-'))) {
        p.negativo = true;
        t.remove(0, 1);
    }
    const int punto = t.indexOf(QLatin1Char('.'));
    p.entero = punto < 0 ? t : t.left(punto);
    p.fraccion = punto < 0 ? QString() : t.mid(punto + 1);
    if (p.entero.isEmpty())
        p.entero = QStringLiteral("0");
    return p;
}

bool esCero(const QString &digitos)
{
    for (QChar c : digitos)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// Adds one unit to the last position of a digit string; may grow it by one digit.
QString incrementar(QString digitos)
{
    int i = digitos.size() - 1;
    while (i >= 0) {
        if (digitos[i] == QLatin1Char('9')) {
            digitos[i] = QLatin1Char('0');
            --i;
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
    }
    return QLatin1Char('1') + digitos;
}

double leer(const QString &texto)
{
    bool ok = false;
    const double v = texto.toDouble(&ok); // "." separator, C locale
    return ok ? v : 0.0;
}

} // namespace

QString TextoDecimalCorto(double x)
{
    if (!std::isfinite(x))
        return QString();
    if (x == 0.0)
        return QStringLiteral("0");
    // d.dddddddddddddde±XX: 15 significant digits, then placed by hand to avoid exponent form.
    const QString e = QString::number(x, 'e', 14);
    const bool negativo = e.startsWith(QLatin1Char('-'));
    const QString cuerpo = negativo ? e.mid(1) : e;
    const int posE = cuerpo.indexOf(QLatin1Char('e'));
    QString digitos = cuerpo.left(posE);
    digitos.remove(QLatin1Char('.'));
    const int exponente = cuerpo.mid(posE + 1).toInt();
    while (digitos.size() > 1 && digitos.endsWith(QLatin1Char('0')))
        digitos.chop(1);

    QString entero, fraccion;
    const int digitosEnteros = exponente + 1;
    if (digitosEnteros <= 0) {
        entero = QStringLiteral("0");
        fraccion = QString(-digitosEnteros, QLatin1Char('0')) + digitos;
    } else if (digitosEnteros >= digitos.size()) {
        entero = digitos + QString(digitosEnteros - digitos.size(), QLatin1Char('0'));
    } else {
        entero = digitos.left(digitosEnteros);
        fraccion = digitos.mid(digitosEnteros);
    }
    QString r = negativo ? QStringLiteral("-") : QString();
    r += entero;
    if (!fraccion.isEmpty())
        r += QLatin1Char('.') + fraccion;
    return r;
}

QString RedondearTextoDecimal(const QString &texto, int decimales)
{
    decimales = qMax(0, decimales);
    PartesDecimal p = separar(texto);
    QString fraccion = p.fraccion;
    QString entero = p.entero;
    if (fraccion.size() > decimales) {
        const bool subir = fraccion[decimales] >= QLatin1Char('5');
        fraccion.truncate(decimales);
        if (subir) {
            QString todo = incrementar(entero + fraccion);
            entero = todo.left(todo.size() - decimales);
            fraccion = todo.right(decimales);
        }
    } else {
        fraccion += QString(decimales - fraccion.size(), QLatin1Char('0'));
    }
    QString r;
    if (p.negativo && !(esCero(entero) && esCero(fraccion)))
        r = QStringLiteral("-");
    r += entero;
    if (decimales > 0)
        r += QLatin1Char('.') + fraccion;
    return r;
}

double RedondearConStr(int decimales, double x)
{
    const QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return x;
    return leer(RedondearTextoDecimal(t, qBound(0, decimales, 255)));
}

double RedondearDecimales(int decimales, double x)
{
    if (x == 0.0)
        return 0.0;
    const int d = (decimales >= 3 && decimales <= 9) ? decimales : 2;
    return RedondearConStr(d, x);
}

QString TruncarDecimalesTxt(int decimales, double x)
{
    QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return QStringLiteral("0");
    const int punto = t.indexOf(QLatin1Char('.'));
    if (punto >= 0) {
        t.truncate(punto + 1 + qBound(0, decimales, 255));
        t[punto] = SeparadorDecimalSistema;
        // A cut that leaves only zeros must not read "-0".
        if (t.startsWith(QLatin1Char('-'))) {
            bool soloCeros = true;
            for (QChar c : t.mid(1))
                if (c.isDigit() && c != QLatin1Char('0'))
                    soloCeros = false;
            if (soloCeros)
                t.remove(0, 1);
        }
    }
    return t;
}

double TruncarDecimales(int decimales, double x)
{
    QString t = TruncarDecimalesTxt(decimales, x);
    t.replace(SeparadorDecimalSistema, QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return leer(t);
}

qint64 RedondearHaciaArriba(double x)
{
    const QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return 0;
    const PartesDecimal p = separar(t);
    double entero = leer(p.entero);
    if (!esCero(p.fraccion))
        entero += 1;
    if (entero >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    const qint64 r = static_cast<qint64>(entero);
    return p.negativo ? -r : r;
}

qint32 TruncarEntero(double x)
{
    const QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return 0;
    const PartesDecimal p = separar(t);
    double entero = leer(p.entero);
    if (p.negativo)
        entero = -entero;
    entero = qBound(double(std::numeric_limits<qint32>::min()), entero,
        double(std::numeric_limits<qint32>::max()));
    return static_cast<qint32>(entero);
}
