#pragma once

#include "einvoice-server/soapclient.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

// What the typed bindings of the agency's services share: optional elements and lists,
// writing a message element by element, reading an answer, sending one operation.
namespace tributel::soap {

template <typename T> using Opt = std::optional<T>;
template <typename T> using List = std::optional<std::vector<T>>;

// Appends to an optional list, creating it on first use.
template <typename T> T &append(List<T> &list, T entry = {})
{
    if (!list)
        list.emplace();
    list->push_back(std::move(entry));
    return list->back();
}

// Decimal texts, "." as separator and never an exponent:
// the shortest text that reads back as the same double;
QString decimalShortest(double v);
// the double rounded to 15 significant digits, trailing zeros dropped (1234.5, 100, 0.3);
QString decimalGeneral15(double v);
// exactly two decimals, rounded half away from zero on the value's shortest text (1.005 -> 1.01).
QString decimalFixed2(double v);

// Truncates toward zero to a 64-bit integer; raises for values that do not fit (NaN included).
std::int64_t truncar(double v);
// The low 16 bits of a 32-bit argument, for the services' short elements.
inline std::int16_t low16(std::int32_t v)
{
    return std::int16_t(std::uint16_t(std::uint32_t(v) & 0xFFFFu));
}

class Writer
{
public:
    // sendEmpty: whether a present but empty text is written (some bindings leave it out).
    explicit Writer(QXmlStreamWriter &w, bool sendEmpty = false)
        : m_w(w)
        , m_sendEmpty(sendEmpty)
    { }

    // Children are written without a prefix: they take the namespace set on the operation.
    void begin(const char *name) { m_w.writeStartElement(QLatin1String(name)); }
    void end() { m_w.writeEndElement(); }
    void text(const char *name, const QString &v) { m_w.writeTextElement(QLatin1String(name), v); }
    void text(const char *name, const Opt<QString> &v)
    {
        if (v && (m_sendEmpty || !v->isEmpty()))
            text(name, *v);
    }
    void number(const char *name, std::int64_t v) { text(name, QString::number(v)); }
    void number(const char *name, std::int32_t v) { number(name, std::int64_t(v)); }
    void number(const char *name, std::int16_t v) { number(name, std::int64_t(v)); }
    void number(const char *name, double v) { text(name, decimalShortest(v)); }

private:
    QXmlStreamWriter &m_w;
    bool m_sendEmpty;
};

template <typename T, typename F>
void writeList(Writer &w, const char *listName, const List<T> &list, F &&entry)
{
    if (!list)
        return;
    w.begin(listName);
    for (const T &e : *list)
        entry(e);
    w.end();
}

// ---- reading -------------------------------------------------------------------------------

[[noreturn]] void unreadable(const QDomElement &e);

Opt<QString> text(const QDomElement &parent, const char *name);
double real(const QDomElement &parent, const char *name);
std::int64_t integer64(
    const QDomElement &parent, const char *name, std::int64_t min, std::int64_t max);

// A whole number element; 0 when absent, unreadable when it does not fit T.
template <typename T> T integer(const QDomElement &parent, const char *name)
{
    return T(integer64(parent, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

template <typename T, typename F>
List<T> readList(const QDomElement &parent, const char *listName, const char *entryName, F &&read)
{
    const QDomElement l = childElement(parent, QLatin1String(listName));
    if (l.isNull())
        return std::nullopt;
    std::vector<T> out;
    for (const QDomElement &e : childElements(l, QLatin1String(entryName)))
        out.push_back(read(e));
    return out;
}

// ---- sending -------------------------------------------------------------------------------

// How one service names and wraps its operations.
struct Binding
{
    QString ns; // target namespace; the SOAP action is ns + operation
    bool qualified = true; // children in the namespace (default xmlns) or unqualified
    bool sendEmpty = false; // present but empty texts are written
};

// Sends <element> with the body that the function writes and hands back the answer's
// <responseElement> (raises when the answer holds another element).
QDomElement callOperation(SoapClient &client, const Binding &b, const QString &operation,
    const QString &element, const QString &responseElement,
    const std::function<void(Writer &)> &body, QDomDocument &holder);

// The envelope of one operation's request.
QByteArray operationEnvelope(const SoapClient &client, const Binding &b, const QString &element,
    const std::function<void(Writer &)> &body);

} // namespace tributel::soap
