#include "foundation/kzredondeo.h"

#include "foundation/importe.h"

#include <cmath>
#include <limits>

namespace {

double leer(const QString &texto)
{
    bool ok = false;
    const double v = texto.toDouble(&ok); // "." separator, C locale
    return ok ? v : 0.0;
}

// Valid plain text rounded to exactly `decimales` decimals by `modo`: as an amount whenever it
// fits the scale and range of TImporte (every amount does), on the digits themselves otherwise.
QString redondearTexto(const QString &texto, int decimales, TModoRedondeo modo)
{
    if (decimales <= TImporte::Escala)
        if (const std::optional<TImporte> v = TImporte::ParseRedondeando(texto, decimales, modo))
            return v->toString(decimales, modo);
    return RedondearTextoExacto(texto, decimales, modo).value_or(QString());
}

// Whole part of x's text by `modo`, limited to [minimo, maximo].
qint64 enteroLimitado(double x, TModoRedondeo modo, qint64 minimo, qint64 maximo)
{
    const QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return 0;
    const std::optional<TImporte> v = TImporte::ParseRedondeando(t, 0, modo);
    if (!v)
        return t.startsWith(QLatin1Char('-')) ? minimo : maximo;
    if (*v < TImporte(minimo))
        return minimo;
    if (*v > TImporte(maximo))
        return maximo;
    return v->AEntero(TModoRedondeo::Truncar);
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
    QString error;
    const std::optional<QString> r
        = RedondearTextoExacto(texto, decimales, TModoRedondeo::MitadAlejandoseDeCero, &error);
    if (!r)
        throw EImporte(error);
    return *r;
}

double RedondearConStr(int decimales, double x)
{
    const QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return x;
    return leer(
        redondearTexto(t, qBound(0, decimales, 255), TModoRedondeo::MitadAlejandoseDeCero));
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
    const QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return QStringLiteral("0");
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (punto < 0)
        return t;
    // The cut keeps the digits there are: 2.5 cut to 2 decimals stays "2,5".
    const int cifras = int(qMin<qsizetype>(qBound(0, decimales, 255), t.size() - punto - 1));
    QString r = redondearTexto(t, cifras, TModoRedondeo::Truncar);
    if (cifras == 0)
        r += QLatin1Char('.');
    return r.replace(QLatin1Char('.'), SeparadorDecimalSistema);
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
    return enteroLimitado(x, TModoRedondeo::HaciaArriba, std::numeric_limits<qint64>::min(),
        std::numeric_limits<qint64>::max());
}

qint32 TruncarEntero(double x)
{
    return qint32(enteroLimitado(x, TModoRedondeo::Truncar, std::numeric_limits<qint32>::min(),
        std::numeric_limits<qint32>::max()));
}

TImporte TruncarDecimales(int decimales, const TImporte &x)
{
    return x.Redondear(decimales, TModoRedondeo::Truncar);
}
