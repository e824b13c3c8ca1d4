#pragma once

#include <QDateTime>
#include <QString>

namespace tributel {

// The login tickets kept between objects and processes: an ini file "TributelLib.cfg", one
// section per taxpayer, service, login address and certificate, readable by its owner only.
class TicketCache
{
public:
    static constexpr int kFreshSecs = 10 * 3600;

    explicit TicketCache(const QString &filePath)
        : m_file(filePath)
    { }
    QString filePath() const { return m_file; }

    static QString sectionName(const QString &cuit, const QString &servicio, const QString &url,
        const QByteArray &certFingerprint);

    // True when the section holds a ticket stored less than 10 hours away from now (either way)
    // with a token and a sign.
    bool read(const QString &section, const QDateTime &now, QString *token, QString *sign) const;
    // Replaces the file atomically; false when it cannot be written.
    bool write(const QString &section, const QString &token, const QString &sign,
        const QDateTime &now) const;

    static QString formatDate(const QDateTime &local);

private:
    QString m_file;
};

} // namespace tributel
