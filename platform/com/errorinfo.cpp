/*
 * Keeps at most one error record per thread, as a variant map in a dynamic property of the current
 * QThread; setting replaces the record and reading removes it.
 */
#include "platform/com/errorinfo.h"

#include <QThread>
#include <QVariantMap>

namespace platform::com {

namespace {
constexpr const char *kProperty = "_corvanta_com_errorinfo";
}

void SetErrorInfo(const ErrorInfo &info)
{
    QVariantMap m;
    m.insert(QStringLiteral("description"), info.description);
    m.insert(QStringLiteral("source"), info.source);
    m.insert(QStringLiteral("iid"), info.iid.toString());
    QThread::currentThread()->setProperty(kProperty, m);
}

void ClearErrorInfo()
{
    // An invalid variant removes a dynamic property, so a later GetErrorInfo finds nothing.
    QThread::currentThread()->setProperty(kProperty, QVariant());
}

bool GetErrorInfo(ErrorInfo *info)
{
    QThread *t = QThread::currentThread();
    const QVariant v = t->property(kProperty);
    if (!v.isValid())
        return false;
    // Removal comes before the null check, so a call with a null info still discards the record.
    t->setProperty(kProperty, QVariant());
    if (info) {
        const QVariantMap m = v.toMap();
        info->description = m.value(QStringLiteral("description")).toString();
        info->source = m.value(QStringLiteral("source")).toString();
        info->iid = Guid::fromString(m.value(QStringLiteral("iid")).toString()).value_or(Guid());
    }
    return true;
}

} // namespace platform::com
