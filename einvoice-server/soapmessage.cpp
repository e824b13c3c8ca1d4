/*
 * Converts numbers to and from the text used in SOAP messages and performs one complete operation.
 * callOperation builds the envelope, sends it through SoapClient and checks the name of the
 * answer's wrapper; text, integer64 and real then read single children of it. The readers tell a
 * missing element from an unreadable one: the first gives an empty or zero value, the second
 * raises through unreadable().
 */
#include "einvoice-server/soapmessage.h"

#include <QLocale>

#include <cmath>
#include <cstdio>

namespace tributel::soap {

namespace {

// Expects a value that is not finite; the words are the XML Schema spellings.
QString special(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

} // namespace

// Writes the fewest digits that read back as the same double, never with an exponent: 0.1 gives
// "0.1" and 1e21 is written out in full.
QString decimalShortest(double v)
{
    if (!std::isfinite(v))
        return special(v);
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

QString decimalGeneral15(double v)
{
    if (!std::isfinite(v))
        return special(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // Passing through 15 significant digits drops binary noise: 0.1 + 0.2 becomes "0.3", not
    // "0.30000000000000004". snprintf and strtod follow the same C locale, so a decimal comma does
    // no harm between them.
    return decimalShortest(std::strtod(buf, nullptr));
}

// Rounds halves away from zero on the text: 1.005 gives "1.01", although its binary value lies
// slightly below 1.005.
QString decimalFixed2(double v)
{
    if (!std::isfinite(v))
        return special(v);
    // Round the decimal text the value stands for, not its binary approximation.
    QString t = decimalShortest(v);
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        t += QLatin1Char('.');
        dot = t.size() - 1;
    }
    // The padding guarantees two decimals and a rounding digit: 5 becomes "5." and then "5.000".
    t += QStringLiteral("000");
    const bool up = t.at(dot + 3) >= QLatin1Char('5');
    QString digits = t.left(dot) + t.mid(dot + 1, 2);
    if (up) {
        // Carries through the nines: 9.995 has the digits "999", which turn to "000"; i ends at
        // -1, a 1 is put in front, and "1000" is written as "10.00".
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                continue;
            }
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    QString out = digits.left(digits.size() - 2) + QLatin1Char('.') + digits.right(2);
    // A small negative such as -0.001 rounds to "0.00" and must not keep its sign.
    if (negative && out != QLatin1String("0.00"))
        out.prepend(QLatin1Char('-'));
    return out;
}

// Drops the fraction toward zero, so -2.9 gives -2. The range test is negated because a comparison
// with NaN is false and has to end in the error.
std::int64_t truncar(double v)
{
    // 2^63 is exactly representable; anything at or past it (or NaN) does not fit.
    if (!(std::fabs(v) < 9223372036854775808.0))
        throw TributelError(
            QStringLiteral("El número %1 no es un entero válido").arg(v, 0, 'g', 17));
    return static_cast<std::int64_t>(std::trunc(v));
}

void unreadable(const QDomElement &e)
{
    throw TributelError(QStringLiteral("La respuesta del servicio no se puede leer: <%1> \"%2\"")
                            .arg(e.localName(), e.text()));
}

// A missing element gives no value, an empty one gives an empty string.
Opt<QString> text(const QDomElement &parent, const char *name)
{
    const QDomElement e = childElement(parent, QLatin1String(name));
    if (e.isNull())
        return std::nullopt;
    return e.text();
}

// A missing element counts as 0, but an empty or non-numeric one raises. So does a value outside
// the bounds: with -32768 to 32767, 40000 raises and does not wrap.
std::int64_t integer64(
    const QDomElement &parent, const char *name, std::int64_t min, std::int64_t max)
{
    const QDomElement e = childElement(parent, QLatin1String(name));
    if (e.isNull())
        return 0;
    bool ok = false;
    const qlonglong v = e.text().trimmed().toLongLong(&ok);
    if (!ok || v < min || v > max)
        unreadable(e);
    return v;
}

double real(const QDomElement &parent, const char *name)
{
    const QDomElement e = childElement(parent, QLatin1String(name));
    if (e.isNull())
        return 0;
    const QString t = e.text().trimmed();
    if (t == QLatin1String("INF"))
        return HUGE_VAL;
    if (t == QLatin1String("-INF"))
        return -HUGE_VAL;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        unreadable(e);
    return v;
}

QByteArray operationEnvelope(const SoapClient &client, const Binding &b, const QString &element,
    const std::function<void(Writer &)> &body)
{
    return client.makeEnvelope([&](QXmlStreamWriter &x) {
        // The default namespace on a qualified element also covers the children written without a
        // prefix. In the other form only the operation element carries the namespace.
        if (b.qualified) {
            x.writeStartElement(element);
            x.writeAttribute(QStringLiteral("xmlns"), b.ns);
        } else {
            x.writeNamespace(b.ns, QStringLiteral("ser"));
            x.writeStartElement(b.ns, element);
        }
        Writer w(x, b.sendEmpty);
        body(w);
        x.writeEndElement();
    });
}

// Returns an element of the tree stored in holder, which the caller provides. An answer whose
// wrapper has another name raises, so readers never take a different message for the expected one.
QDomElement callOperation(SoapClient &client, const Binding &b, const QString &operation,
    const QString &element, const QString &responseElement,
    const std::function<void(Writer &)> &body, QDomDocument &holder)
{
    holder = client.call(operationEnvelope(client, b, element, body), b.ns + operation);
    const QDomElement wrapper = soapBodyChild(holder);
    if (wrapper.localName() != responseElement)
        throw TributelError(QStringLiteral("Respuesta inesperada del servicio a %1: <%2>")
                                .arg(operation, wrapper.localName()));
    return wrapper;
}

} // namespace tributel::soap
