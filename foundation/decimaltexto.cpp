/*
 * One pattern splits a text into sign, whole digits and decimals, and one builder joins the parts
 * again without superfluous zeros, so equal numbers become equal text. NormalizarDecimal reports a
 * bad text, while CortarDecimal turns it into "0". SignoDecimal and RealDeDecimal normalise first,
 * and the sign test relies on zero having that single spelling.
 */
#include "foundation/decimaltexto.h"

#include "foundation/importe.h"

#include <QRegularExpression>

namespace {

// Sign, whole digits, decimals; at least one digit is checked by the callers.
const QRegularExpression &patronDecimal()
{
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    return re;
}

// The parts of a decimal number without leading or trailing zeros, as "[-]entero[.fraccion]".
QString armar(bool negativo, QString entero, QString fraccion)
{
    // The last digit stays: "007" gives "7" and "000" gives "0".
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0')))
        entero.remove(0, 1);
    if (entero.isEmpty())
        entero = QStringLiteral("0");
    while (fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    QString r = entero;
    if (!fraccion.isEmpty())
        r += QLatin1Char('.') + fraccion;
    // The sign goes on last, when "-0.00" has already become "0" and must stay without it.
    if (negativo && r != QLatin1String("0"))
        r.prepend(QLatin1Char('-'));
    return r;
}

} // namespace

bool NormalizarDecimal(const QString &texto, TDecimalTxt &resultado)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        resultado = QStringLiteral("0");
        return true;
    }
    const QRegularExpressionMatch m = patronDecimal().match(t);
    // A lone "-" or "." matches the pattern with no digits, hence the extra test; on false,
    // resultado keeps its old value.
    if (!m.hasMatch() || m.captured(1) == QLatin1String("+")
        || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return false;
    resultado = armar(!m.captured(1).isEmpty(), m.captured(2), m.captured(3));
    return true;
}

TDecimalTxt CortarDecimal(const QString &texto, int decimales)
{
    const QRegularExpressionMatch m = patronDecimal().match(texto.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return QStringLiteral("0");
    // A negative count cuts like 0. "-0.009" cut to 2 decimals leaves "00", which armar reduces to
    // "0".
    return armar(
        m.captured(1) == QLatin1String("-"), m.captured(2), m.captured(3).left(qMax(0, decimales)));
}

TDecimalTxt DecimalDeReal(double valor, int decimales)
{
    try {
        return TImporte::DesdeDoubleAproximado(valor, TModoRedondeo::Truncar)
            .Redondear(decimales, TModoRedondeo::Truncar)
            .toString();
    } catch (const EImporte &) {
        return QStringLiteral("0");
    }
}

double RealDeDecimal(const TDecimalTxt &texto)
{
    TDecimalTxt n;
    if (!NormalizarDecimal(texto, n))
        return 0.0;
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0.0;
}

int SignoDecimal(const TDecimalTxt &texto)
{
    TDecimalTxt n;
    if (!NormalizarDecimal(texto, n) || n == QLatin1String("0"))
        return 0;
    return n.startsWith(QLatin1Char('-')) ? -1 : 1;
}
