#include "foundation/kzredondeo.h"

#include "foundation/importe.h"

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

} // namespace

double RedondearConStr(int decimales, double x)
{
    const QString t = TextoDecimalCorto(x);
    if (t.isEmpty())
        return x;
    return leer(redondearTexto(t, qBound(0, decimales, 255), TModoRedondeo::MitadAlejandoseDeCero));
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
