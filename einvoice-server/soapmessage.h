#pragma once

#include "einvoice-server/soapclient.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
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

// ---- messages as tables --------------------------------------------------------------------

template <typename T> class Field;
// A message (or a group of its elements) spelled once: written in the table's order, read back
// by name.
template <typename T> using Fields = std::vector<Field<T>>;

template <typename T> void writeFields(Writer &w, const T &o, const Fields<T> &fields)
{
    for (const Field<T> &f : fields)
        f.write(w, o);
}

// A table that starts with another's elements.
template <typename T> Fields<T> joined(Fields<T> head, std::initializer_list<Field<T>> tail)
{
    head.insert(head.end(), tail);
    return head;
}

// <name> holding the group's elements.
template <typename T>
void writeGroup(Writer &w, const char *name, const T &o, const Fields<T> &fields)
{
    w.begin(name);
    writeFields(w, o, fields);
    w.end();
}

template <typename T> void readFields(const QDomElement &parent, T &o, const Fields<T> &fields)
{
    for (const Field<T> &f : fields)
        f.read(parent, o);
}

template <typename T> T readFields(const QDomElement &parent, const Fields<T> &fields)
{
    T o {};
    readFields(parent, o, fields);
    return o;
}

namespace detail {

template <typename M> struct IsOpt : std::false_type
{
};
template <typename M> struct IsOpt<std::optional<M>> : std::true_type
{
};

// A member's element as its type says: a text (an optional one as the writer's rule says), a
// whole number, a decimal; an optional number only when present.
template <typename M> void writeValue(Writer &w, const char *name, const M &v)
{
    if constexpr (std::is_same_v<M, QString> || std::is_same_v<M, Opt<QString>>)
        w.text(name, v);
    else if constexpr (IsOpt<M>::value) {
        if (v)
            w.number(name, *v);
    } else
        w.number(name, v);
}

// Read back as the hand-written readers do: absent texts stay absent, absent numbers are 0,
// an absent optional number stays absent.
template <typename M> M readValue(const QDomElement &parent, const char *name)
{
    if constexpr (std::is_same_v<M, Opt<QString>>)
        return text(parent, name);
    else if constexpr (std::is_same_v<M, QString>)
        return text(parent, name).value_or(QString());
    else if constexpr (std::is_same_v<M, double>)
        return real(parent, name);
    else if constexpr (IsOpt<M>::value) {
        if (childElement(parent, QLatin1String(name)).isNull())
            return std::nullopt;
        return integer<typename M::value_type>(parent, name);
    } else
        return integer<M>(parent, name);
}

} // namespace detail

// One element of a message and the member that holds it.
template <typename T> class Field
{
public:
    template <typename M>
    Field(const char *name, M T::*member)
        : m_write([name, member](Writer &w, const T &o) { detail::writeValue(w, name, o.*member); })
        , m_read([name, member](
                     const QDomElement &p, T &o) { o.*member = detail::readValue<M>(p, name); })
    { }
    // A list: <listName> holding one <entryName> per entry, each spelled by its own table.
    template <typename E>
    Field(const char *listName, const char *entryName, List<E> T::*member, const Fields<E> &entry)
        : m_write([listName, entryName, member, &entry](Writer &w, const T &o) {
            writeList(w, listName, o.*member, [&](const E &e) {
                w.begin(entryName);
                writeFields(w, e, entry);
                w.end();
            });
        })
        , m_read([listName, entryName, member, &entry](const QDomElement &p, T &o) {
            o.*member = readList<E>(
                p, listName, entryName, [&](const QDomElement &e) { return readFields(e, entry); });
        })
    { }
    // An optional group: <name> with the group's elements, when present.
    template <typename E>
    Field(const char *name, Opt<E> T::*member, const Fields<E> &group)
        : m_write([name, member, &group](Writer &w, const T &o) {
            if (o.*member)
                writeGroup(w, name, *(o.*member), group);
        })
        , m_read([name, member, &group](const QDomElement &p, T &o) {
            const QDomElement e = childElement(p, QLatin1String(name));
            if (!e.isNull())
                o.*member = readFields(e, group);
        })
    { }

    void write(Writer &w, const T &o) const { m_write(w, o); }
    void read(const QDomElement &parent, T &o) const { m_read(parent, o); }

private:
    std::function<void(Writer &, const T &)> m_write;
    std::function<void(const QDomElement &, T &)> m_read;
};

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
