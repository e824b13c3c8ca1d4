/*
 * Turns SQL text with :name placeholders into a finished statement and runs it. scanParams finds
 * the placeholders, sqlLiteral renders each value and expandedSql joins the pieces; execSql,
 * ExecWithNext and selectStatement all start from that text. execSql sends it behind whatever the
 * unit of work holds back, while ExecWithNext leaves it with the open unit. Parameters are stored
 * under a lower-case key, so setting a value and finding it again must both go through NameKey.
 */
#include "platform/db/query.h"

#include "platform/db/displayformat.h"
#include "platform/db/namekey.h"
#include "platform/db/unitofwork.h"
#include "platform/textfile.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A digit cannot start a name, so the colon in 12:30 opens no placeholder.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Walks the text outside quotes and comments, calling onParam(start, length, name) for each
// :name placeholder.
template <typename F> void scanParams(const QString &s, F onParam)
{
    // Most statements the save writes carry their values as literals: no colon, nothing to scan.
    if (!s.contains(u':'))
        return;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // A backslash skips the character after it, so a quote behind it does not end the
            // text; inside back-ticks it is an ordinary character. An unclosed quote runs to the
            // end, and i may then pass n, which the loop conditions allow for.
            ++i;
            while (i < n && s[i] != c) {
                if (s[i] == u'\\' && c != u'`')
                    ++i;
                ++i;
            }
            ++i;
        } else if (c == u'#'
            || (c == u'-' && i + 2 < n && s[i + 1] == u'-' && s[i + 2].isSpace())) {
            // Two dashes count as a comment only when white space follows, so 5--3 is read on as
            // arithmetic.
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u':' && i + 1 < n && isNameStart(s[i + 1])
            && (i == 0 || (s[i - 1] != u':' && !isNameChar(s[i - 1])))) {
            // The colon must not follow another colon or a name character, so a::b and x:y give no
            // placeholder. For `:id)` j stops at the parenthesis: the length passed on is 3, with
            // the colon, and the name is `id`, without it.
            qsizetype j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            onParam(i, j - i, QStringView(s).mid(i + 1, j - i - 1));
            i = j;
        } else {
            ++i;
        }
    }
}

// 'yyyy-MM-dd', with ' hh:mm:ss' and '.zzz' when a time is given and has them, written by hand
// for the years of four digits (every date a voucher carries; a format string is parsed on each
// call). Empty for other years, which the format string writes.
QString dateTimeLiteral(QDate date, QTime time)
{
    // put() needs this bound: it writes exactly four digits and would drop the first of a longer
    // year.
    if (date.year() < 1 || date.year() > 9999)
        return {};
    // The longest result, date and time with milliseconds, takes 23 characters and two quotes, 25
    // in all.
    char16_t text[32];
    char16_t *p = text;
    const auto put = [&p](int value, int digits) {
        // Fills from the last digit backwards: put(7, 2) writes 7, then 0 before it, and p moves
        // on two places.
        for (int k = digits - 1; k >= 0; --k, value /= 10)
            p[k] = char16_t(u'0' + value % 10);
        p += digits;
    };
    *p++ = u'\'';
    put(date.year(), 4);
    *p++ = u'-';
    put(date.month(), 2);
    *p++ = u'-';
    put(date.day(), 2);
    // A date on its own is passed with a default QTime, which is invalid, so it ends after the
    // day.
    if (time.isValid()) {
        *p++ = u' ';
        put(time.hour(), 2);
        *p++ = u':';
        put(time.minute(), 2);
        *p++ = u':';
        put(time.second(), 2);
        if (time.msec()) {
            *p++ = u'.';
            put(time.msec(), 3);
        }
    }
    *p++ = u'\'';
    return QString(reinterpret_cast<const QChar *>(text), p - text);
}

} // namespace

// Null is settled first, even for a decimal; then decimals, which keep their own digits instead of
// passing through a double; then the type decides. Numbers, dates and bytes are formatted here,
// while types without a case are converted to text and quoted by the driver, so only that path
// needs an open connection.
QString sqlLiteral(const QSqlDatabase &db, const QVariant &value, bool decimal)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    if (decimal) {
        const QString s = value.toString().trimmed();
        // The text is written without quotes, so it has to pass as a number before it becomes part
        // of the statement.
        if (!isDecimalText(s))
            throw DatabaseError(QStringLiteral("'%1' no es un número válido.").arg(s));
        return s;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // SQL has no literal for infinity or NaN.
        if (!std::isfinite(d))
            throw DatabaseError(QStringLiteral("Número no válido para la base de datos."));
        return shortestDecimalText(d);
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid())
            return QStringLiteral("NULL");
        if (QString t = dateTimeLiteral(d, QTime()); !t.isEmpty())
            return t;
        // In a Qt date format two single quotes print one, so the quotes around the literal come
        // from the format itself.
        return d.toString(QStringLiteral("''yyyy-MM-dd''"));
    }
    case QMetaType::QDateTime: {
        const QDateTime d = value.toDateTime();
        if (!d.isValid())
            return QStringLiteral("NULL");
        if (QString t = dateTimeLiteral(d.date(), d.time()); !t.isEmpty())
            return t;
        return d.toString(d.time().msec() ? QStringLiteral("''yyyy-MM-dd hh:mm:ss.zzz''")
                                          : QStringLiteral("''yyyy-MM-dd hh:mm:ss''"));
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        return t.isValid() ? t.toString(QStringLiteral("''hh:mm:ss''")) : QStringLiteral("NULL");
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // Hexadecimal needs no escaping: the bytes 0A FF give X'0aff'.
        return b.isEmpty() ? QStringLiteral("''")
                           : QStringLiteral("X'%1'").arg(QString::fromLatin1(b.toHex()));
    }
    default:
        break;
    }
    // Text: the client library escapes it for the connection's character set and SQL mode.
    if (!db.isOpen() || !db.driver())
        throw DatabaseError(QStringLiteral("No hay conexión abierta con el servidor de datos."));
    const QString text = value.toString();
    QSqlField f(QString(), QMetaType::fromType<QString>());
    f.setValue(text);
    const QString literal = db.driver()->formatValue(f);
    // A text that the company tables' Latin-1 columns cannot hold (an emoji typed into a search
    // box) makes the server refuse to compare it with them ("Illegal mix of collations"). Named
    // with the connection's collation it wins: the column is read as Unicode, and the text simply
    // matches nothing in it.
    bool latin1 = std::all_of(text.cbegin(), text.cend(),
        [](QChar c) { return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF); });
    // Characters from 0x80 to 0x9F and above 0xFF fail the quick test, and toWindows1252 then
    // decides through the flag. A euro sign (0x20AC) takes this path.
    if (!latin1) {
        latin1 = true;
        toWindows1252(text, &latin1);
    }
    return latin1 ? literal : literal + QStringLiteral(" COLLATE utf8mb4_unicode_ci");
}

Query::Query(Connection *connection, QObject *parent)
    : Dataset(connection, parent)
{ }

void Query::setSql(const QStringList &lines)
{
    statementChanged();
    m_sql = lines;
}

void Query::setSqlText(const QString &text)
{
    setSql(text.split(u'\n'));
}

void Query::addSql(const QString &line)
{
    statementChanged();
    m_sql << line;
}

void Query::clearSql()
{
    setSql({});
}

// The reference points into the hash, and inserting another name may move the entries: set the
// value at once instead of keeping the reference. A new name is stored under an owned copy,
// because the text of the lookup key dies with the NameKey.
Param &Query::paramByName(const QString &name)
{
    const NameKey key(name);
    auto it = m_params.find(key.key());
    if (it == m_params.end())
        it = m_params.insert(key.owned(), Param(name.trimmed()));
    return *it;
}

const Param *Query::findParam(const QString &name) const
{
    const auto it = m_params.constFind(NameKey(name).key());
    return it == m_params.constEnd() ? nullptr : &*it;
}

// Spellings that differ only in case count once: `:Id` followed by `:id` gives just `Id`.
QStringList Query::paramNames() const
{
    QStringList out;
    scanParams(sqlText(), [&out](qsizetype, qsizetype, QStringView name) {
        if (!out.contains(name, Qt::CaseInsensitive))
            out << name.toString();
    });
    return out;
}

// Copies the text between placeholders and puts a literal in place of each one. For `a = :id AND b
// = 1` with id 7, the callback gets start 4 and length 3: `a = ` and 7 are appended, `copied`
// becomes 7, and the rest follows after the scan. Written values are not scanned again, so a text
// value holding `:x` stays as it is.
QString Query::expandedSql() const
{
    const QString text = sqlText();
    const QSqlDatabase db = sqlDatabase();
    QString out;
    out.reserve(text.size() + text.size() / 2);
    qsizetype copied = 0;
    scanParams(text, [&](qsizetype start, qsizetype length, QStringView name) {
        const auto it = m_params.constFind(NameKey(name).key());
        const Param *p = it == m_params.constEnd() ? nullptr : &*it;
        // A parameter that was never set, or was cleared, is an error; NULL has to be asked for
        // with setNull(), which counts as bound.
        if (!p || !p->isBound())
            throw DatabaseError(QStringLiteral("Falta el valor del parámetro '%1'.").arg(name));
        out += QStringView(text).mid(copied, start - copied);
        out += sqlLiteral(db, p->value(), p->isDecimal());
        copied = start + length;
    });
    out += QStringView(text).mid(copied);
    return out;
}

int Query::execSql()
{
    if (!connection() || !connection()->isConnected())
        throw DatabaseError(QStringLiteral("No hay conexión abierta con el servidor de datos."));
    requireLease();
    close();
    QString sql;
    try {
        sql = expandedSql();
    } catch (const DatabaseError &) {
        noteStatementFailure(connectionName()); // the statement of a lock block did not run
        throw;
    }
    // Asked before takePending, so that a refused statement does not take the pending ones out of
    // the unit's hands.
    const QString refusal = UnitOfWork::refuseStatement(connectionName(), sql);
    if (!refusal.isEmpty())
        throw DatabaseError(refusal, 0, sql);
    // What the unit sends ahead goes in the same round trip; its replies come first.
    int ahead = 0;
    const QString pending = UnitOfWork::takePending(connectionName(), ahead);
    const QString text = pending.isEmpty() ? sql : pending + QStringLiteral("; ") + sql;
    QSqlQuery q(sqlDatabase());
    bool ok = q.exec(text);
    // exec() stands on the first reply. With two statements ahead, two steps reach this
    // statement's own; a wrong count would report the rows and insert id of another statement.
    for (int i = 0; ok && i < ahead; ++i)
        ok = q.nextResult();
    // Both values are read before the loop below moves past this result.
    m_rowsAffected = ok ? q.numRowsAffected() : -1;
    m_lastInsertId = ok ? q.lastInsertId().toLongLong() : 0;
    // An error in a later result appears only when that result is reached, so the check comes
    // after the loop.
    while (ok && q.nextResult())
        ;
    if (!ok || q.lastError().type() != QSqlError::NoError)
        throw statementError(connectionName(), q.lastError(), text);
    return m_rowsAffected;
}

// Outside a unit of work, or without a connection, this is execSql(), which raises the connection
// error. Inside one, the statement passes the same expansion and refusal but is handed to the
// unit, so q's rowsAffected() and lastInsertId() stay as they were.
void ExecWithNext(Query &q)
{
    Connection *c = q.connection();
    if (!c || !c->isConnected() || UnitOfWork::depth(c->sqlDatabase()) == 0) {
        q.execSql();
        return;
    }
    q.close();
    QString sql;
    try {
        sql = q.expandedSql();
    } catch (const DatabaseError &) {
        noteStatementFailure(c->connectionName());
        throw;
    }
    const QString refusal = UnitOfWork::refuseStatement(c->connectionName(), sql);
    if (!refusal.isEmpty())
        throw DatabaseError(refusal, 0, sql);
    // The values are already written into the text, so q can take those of the next row straight
    // away.
    UnitOfWork::sendWithNext(c->sqlDatabase(), sql);
}

namespace {

// The first table after FROM and its alias: where edits of a query are written.
QRegularExpressionMatch matchFrom(const QString &sql)
{
    // Group 1 is the table, with a database name before it if given; group 2 is the next word,
    // taken as its alias. `FROM items AS i` gives `items` and `i`, but `FROM items WHERE` puts
    // WHERE in group 2, which updatingOrigins has to filter out.
    static const QRegularExpression re(
        QStringLiteral("\\bFROM\\s+((?:`[^`]+`|[A-Za-z0-9_$]+)(?:\\.(?:`[^`]+`|[A-Za-z0-9_$]+))?)"
                       "(?:\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_$]*))?"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql);
}

} // namespace

// The name comes back as written, back-ticks included, and empty when no FROM is found, as with a
// CALL.
QString Query::defaultUpdatingTable() const
{
    const QRegularExpressionMatch m = matchFrom(sqlText());
    return m.hasMatch() ? m.captured(1) : QString();
}

QStringList Query::updatingOrigins() const
{
    QStringList out = Dataset::updatingOrigins();
    // The alias belongs to the table found after FROM, so it is added only while that table is the
    // one updated.
    if (!updatingTableIsDefault())
        return out;
    const QRegularExpressionMatch m = matchFrom(sqlText());
    static const QStringList keywords { "WHERE", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS",
        "NATURAL", "STRAIGHT_JOIN", "ORDER", "GROUP", "HAVING", "LIMIT", "UNION", "WINDOW", "FOR",
        "LOCK", "INTO", "PROCEDURE", "USE", "IGNORE", "FORCE", "PARTITION" };
    const QString alias = m.captured(2);
    if (!alias.isEmpty() && !keywords.contains(alias, Qt::CaseInsensitive))
        out << alias;
    return out;
}

} // namespace platform
