/*
 * Keeps login tickets in an ini-style text file, so that a later object or process can find one
 * again. The section name built by sectionName is the key that read and write share. Both load the
 * whole file through parse: read then checks the age of the entry, while write puts the new
 * section in and saves the full text again. Nothing is held in memory between calls.
 */
#include "einvoice-server/ticketcache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <utility>
#include <vector>

namespace tributel {

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

struct Section
{
    QString name;
    std::vector<std::pair<QString, QString>> entries;
};

// Blank lines, ';' comments and entries before the first header are dropped; write saves what this
// returns, so they do not survive the next write.
std::vector<Section> parse(const QByteArray &bytes)
{
    std::vector<Section> out;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.push_back({ line.mid(1, line.size() - 2), {} });
            continue;
        }
        // Splits at the first '=' only, because base64 values may end in that sign: "token=ab=="
        // gives "token" and "ab==". A line without '=' (-1) or with an empty key (0) is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || out.empty())
            continue;
        out.back().entries.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return out;
}

// The result points into the given vector, which must stay alive and unchanged while it is used.
const Section *find(const std::vector<Section> &all, const QString &name)
{
    for (const Section &s : all)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// A missing key gives an empty text, which read treats as no ticket.
QString entry(const Section &s, const QString &key)
{
    for (const auto &[k, v] : s.entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Section names come partly from the caller: keep them to characters that cannot break the file.
QString safeName(const QString &s)
{
    QString out;
    // Other characters become '%' and four hex digits: a space gives "%0020" and ']' gives
    // "%005d". As '%' is escaped too, two different texts never give the same result.
    for (const QChar c : s) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-'))
            out += c;
        else
            out += QStringLiteral("%%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace

QString TicketCache::sectionName(const QString &cuit, const QString &servicio, const QString &url,
    const QByteArray &certFingerprint)
{
    // The address and the certificate are part of the key, so that a homologation ticket is
    // never handed to production (nor one certificate's ticket to another).
    const QByteArray scope = QCryptographicHash::hash(
        url.toUtf8() + '\n' + certFingerprint, QCryptographicHash::Sha256)
                                 .toHex()
                                 .left(16);
    return safeName(cuit) + QLatin1Char('.') + safeName(servicio) + QLatin1Char('.')
        + QString::fromLatin1(scope);
}

QString TicketCache::formatDate(const QDateTime &local)
{
    return local.toLocalTime().toString(kDateFormat);
}

bool TicketCache::read(
    const QString &section, const QDateTime &now, QString *token, QString *sign) const
{
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const std::vector<Section> all = parse(f.readAll());
    const Section *s = find(all, section);
    if (!s)
        return false;
    QDateTime stored = QDateTime::fromString(entry(*s, QStringLiteral("date")), kDateFormat);
    // A missing or unreadable date counts as one day old, 86400 seconds, so the test below refuses
    // the ticket.
    if (!stored.isValid())
        stored = now.addDays(-1);
    // With the limit at 36000 seconds, a ticket stored at 08:00:00 is accepted at 17:59:59 and
    // refused at 18:00:00. The outputs stay untouched on every false return.
    if (qAbs(stored.secsTo(now)) >= kFreshSecs)
        return false;
    const QString t = entry(*s, QStringLiteral("token"));
    const QString g = entry(*s, QStringLiteral("sign"));
    if (t.isEmpty() || g.isEmpty())
        return false;
    *token = t;
    *sign = g;
    return true;
}

bool TicketCache::write(
    const QString &section, const QString &token, const QString &sign, const QDateTime &now) const
{
    // A line break inside a value would start a new line in the file, which parse would take for
    // another entry or section.
    auto oneLine = [](const QString &v) {
        return !v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r'));
    };
    if (!oneLine(token) || !oneLine(sign))
        return false;
    // A file that cannot be opened, as on first use, leaves the list empty and the new section
    // becomes the whole content.
    std::vector<Section> all;
    {
        QFile f(m_file);
        if (f.open(QIODevice::ReadOnly))
            all = parse(f.readAll());
    }
    Section fresh { section,
        { { QStringLiteral("token"), token }, { QStringLiteral("sign"), sign },
            { QStringLiteral("date"), formatDate(now) } } };
    // The loop does not stop at the first match, so sections repeated under the same name are all
    // brought up to date.
    bool replaced = false;
    for (Section &s : all)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) {
            s = fresh;
            replaced = true;
        }
    if (!replaced)
        all.push_back(fresh);

    QByteArray text;
    for (const Section &s : all) {
        text += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto &[k, v] : s.entries)
            text += k.toUtf8() + '=' + v.toUtf8() + "\r\n";
        text += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the old one in commit, so any earlier
    // return leaves the old tickets in place.
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Owner only before any byte of a ticket reaches the disk.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (out.write(text) != text.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace tributel
