/*
 * Turns a double into plain decimal text by taking its digits and exponent from Qt's exponent form
 * and placing the point itself.
 */
#include "foundation/textodecimal.h"

#include <cmath>

QString TextoDecimalCorto(double x)
{
    if (!std::isfinite(x))
        return QString();
    // Negative zero also compares equal here, so it gives "0" without a sign.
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
    // Count of digits before the point. 1234.5 has digits 12345 and exponent 3, so 4 go before it;
    // 0.00125 has exponent -3, giving -2, so two zeros precede 125.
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
