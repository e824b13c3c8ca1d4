#include "platform/db/unitofwork.h"
#include "platform/db/commitonserver.h"
#include "platform/db/unitlevel.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

// Every C++ throw of the process passes here (the program's, the standard library's, Qt's): an
// exception of any type raised while a unit is open rolls it back, even when it was caught
// inside and the unit then ended normally.
// (The type is the std::type_info of the object, declared as the compiler's built-in does.)
extern "C" [[noreturn]] void __cxa_throw(void *object, void *type, void (*destroy)(void *))
{
    platform::noteErrorRaised();
    using Throw = void (*)(void *, void *, void (*)(void *));
    static const Throw real = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!real)
        std::abort();
    real(object, type, destroy);
    __builtin_unreachable();
}

namespace platform {

// One table of a lock list: name (schema-qualified as written), alias, and whether it is written.
struct UnitLockItem
{
    QString table;
    QString alias;
    bool write = false;
};

namespace {

using LockItem = UnitLockItem;

QString normalizedList(const QString &lockList)
{
    QString s = lockList.trimmed();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s;
}

QString identPattern()
{
    return QStringLiteral("(?:`[^`]+`|[A-Za-z0-9_$]+)");
}

// Table names compare without quotes and letter case (the server folds them).
QString plainName(const QString &name)
{
    QString s = name;
    s.remove(u'`');
    return s.toLower();
}

QList<LockItem> parseLockList(const QString &lockList)
{
    static const QRegularExpression item(QStringLiteral("^\\s*(%1(?:\\.%1)?)(?:\\s+(?:AS\\s+)?"
                                                        "(%1))?\\s+(READ(?:\\s+LOCAL)?|"
                                                        "(?:LOW_PRIORITY\\s+)?WRITE(?:\\s+"
                                                        "CONCURRENT)?)\\s*$")
                                             .arg(identPattern()),
        QRegularExpression::CaseInsensitiveOption);
    QList<LockItem> out;
    // Commas inside quoted names do not separate items.
    QStringList parts;
    QString cur;
    bool quoted = false;
    for (QChar c : normalizedList(lockList)) {
        if (c == u'`')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    for (const QString &p : parts) {
        const QRegularExpressionMatch m = item.match(p);
        if (!m.hasMatch())
            return {};
        out.append({ plainName(m.captured(1)), plainName(m.captured(2)),
            m.captured(3).contains(QLatin1String("WRITE"), Qt::CaseInsensitive) });
    }
    return out;
}

// The first table of `wanted` that `held` does not cover; empty when all are covered.
QString uncoveredTable(const QList<LockItem> &held, const QList<LockItem> &wanted)
{
    for (const LockItem &w : wanted) {
        bool covered = false;
        for (const LockItem &h : held)
            if (h.table == w.table && h.alias == w.alias && (h.write || !w.write))
                covered = true;
        if (!covered)
            return w.alias.isEmpty() ? w.table : w.table + QStringLiteral(" AS ") + w.alias;
    }
    return {};
}

QMutex g_unitsMutex;
QHash<QString, std::shared_ptr<UnitState>> g_units;

std::shared_ptr<UnitState> openUnit(const QString &connectionName)
{
    QMutexLocker lock(&g_unitsMutex);
    return g_units.value(connectionName);
}

struct RunResult
{
    bool ok = true;
    QString text;
    int code = 0;
};

// Several statements go in one round trip and are told by the first `checked` of them (the server
// stops at the first that fails): what follows those is only drained (the server runs them; a
// failure there does not undo what went before).
RunResult run(const QString &connectionName, const QString &sql, int checked = 1)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    RunResult r;
    bool ok = q.exec(sql);
    for (int i = 1; ok && i < checked; ++i)
        ok = q.nextResult();
    if (ok) {
        while (q.nextResult()) { }
        return r;
    }
    const QSqlError e = q.lastError();
    r.ok = false;
    r.code = e.nativeErrorCode().toInt();
    // A lock that another workstation holds past the wait limit: say which tables.
    r.text = r.code == kLockWaitTimeoutError ? busyTablesMessage(sql)
        : e.databaseText().isEmpty()         ? e.text()
                                             : e.databaseText();
    return r;
}

} // namespace

struct UnitState
{
    QString connectionName;
    int depth = 0;
    bool locking = false;
    bool readCommitted = false;
    QList<UnitLockItem> locks;
    bool failed = false;
    // The outermost part ended, or the connection closed: nothing more runs for this unit.
    bool over = false;
    QString errorText;
    int errorCode = 0;
    // Sent ahead of the unit's next statement: the begin first while it waits for one
    // (beginQueued), then the statements sent with the next. begun: the server has the begin.
    QStringList pending;
    bool beginQueued = false;
    bool begun = true;

    // A failed unit sends nothing of its own any more; a begin still waiting stays (the rollback
    // ends whatever the next statement's round trip begins).
    void dropPendingWrites()
    {
        if (beginQueued && !begun)
            pending = pending.mid(0, 1);
        else
            pending.clear();
    }

    void fail(const QString &reason, int code)
    {
        if (!failed || errorText.isEmpty()) {
            errorText = reason;
            errorCode = code;
        }
        failed = true;
        dropPendingWrites();
    }
};

namespace {

const QString kReadCommittedBegin
    = QStringLiteral("SET autocommit=0, @@tx_isolation='READ-COMMITTED'");

// Both ways to begin share the outermost unit's state and its registration.
std::shared_ptr<UnitState> newOutermostState(
    const QString &connectionName, UnitOfWork::Isolation isolation)
{
    auto state = std::make_shared<UnitState>();
    state->connectionName = connectionName;
    state->depth = 1;
    state->readCommitted = isolation == UnitOfWork::Isolation::ReadCommitted;
    return state;
}

void registerUnit(const std::shared_ptr<UnitState> &state)
{
    QMutexLocker lock(&g_unitsMutex);
    g_units.insert(state->connectionName, state);
}

} // namespace

bool UnitOfWork::isValidLockList(const QString &lockList)
{
    return !normalizedList(lockList).isEmpty() && !parseLockList(lockList).isEmpty();
}

UnitOfWork::UnitOfWork(const QSqlDatabase &db, const QString &lockList, Isolation isolation)
    : UnitOfWork(db, lockList, isolation, -1)
{ }

UnitOfWork::UnitOfWork(
    const QSqlDatabase &db, const QString &lockList, Isolation isolation, int lockWaitSeconds)
    : m_connectionName(db.connectionName())
    , m_uncaughtAtBegin(std::uncaught_exceptions())
    , m_handlingAtBegin(std::current_exception())
    , m_errorsAtBegin(errorsRaised())
{
    const bool wantsLock = !lockList.trimmed().isEmpty();
    const QList<LockItem> items = wantsLock ? parseLockList(lockList) : QList<LockItem>();
    std::shared_ptr<UnitState> state = openUnit(m_connectionName);

    QString refusal;
    if (!db.isOpen())
        refusal = QStringLiteral("No hay conexión abierta con el servidor de datos.");
    else if (wantsLock && items.isEmpty())
        refusal = QStringLiteral("Lista de tablas a bloquear no válida: %1").arg(lockList);
    else if (state && wantsLock && !state->locking)
        refusal = QStringLiteral("No se pueden bloquear las tablas (%1) dentro de una unidad de "
                                 "trabajo que comenzó sin bloqueos: se deshace todo lo hecho.")
                      .arg(normalizedList(lockList));
    else if (state && wantsLock) {
        const QString missing = uncoveredTable(state->locks, items);
        if (!missing.isEmpty())
            refusal = QStringLiteral("La tabla %1 no está bloqueada por la unidad de trabajo en "
                                     "curso: se deshace todo lo hecho.")
                          .arg(missing);
    }
    if (!refusal.isEmpty()) {
        m_errorText = refusal;
        // Inside a unit the request is part of its work: the whole unit is undone.
        if (state) {
            m_state = state;
            fail(refusal, 0, true);
            m_state.reset();
        }
        return;
    }

    if (state) {
        ++state->depth;
        m_state = state;
        m_active = true;
        return;
    }

    // Outermost: autocommit off, then the lock (LOCK TABLES after a BEGIN would commit it).
    // Without a lock the level goes in the same statement: tx_isolation without a scope, like
    // SET TRANSACTION, sets the level of the next transaction only.
    const bool levelWithAutocommit = !wantsLock && isolation == Isolation::ReadCommitted;
    RunResult r = run(m_connectionName,
        levelWithAutocommit ? kReadCommittedBegin : QStringLiteral("SET autocommit=0"));
    if (r.ok && wantsLock) {
        r = run(m_connectionName,
            QStringLiteral("LOCK TABLES ") + normalizedList(lockList)
                + (lockWaitSeconds >= 0 ? QStringLiteral(" WAIT %1").arg(lockWaitSeconds)
                                        : QString()));
        if (!r.ok)
            run(m_connectionName, QStringLiteral("SET autocommit=1"));
    }
    // Before the first statement of the transaction: it sets the level of that one only.
    if (r.ok && isolation == Isolation::ReadCommitted && !levelWithAutocommit) {
        r = run(m_connectionName, QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        if (!r.ok) {
            if (wantsLock)
                run(m_connectionName, QStringLiteral("UNLOCK TABLES"));
            run(m_connectionName, QStringLiteral("SET autocommit=1"));
        }
    }
    if (!r.ok) {
        m_errorText = r.text;
        m_errorCode = r.code;
        return;
    }
    state = newOutermostState(m_connectionName, isolation);
    state->locking = wantsLock;
    state->locks = items;
    registerUnit(state);
    m_state = state;
    m_outermost = true;
    m_active = true;
}

UnitOfWork::UnitOfWork(const QSqlDatabase &db, Isolation isolation, Start start)
    : m_connectionName(db.connectionName())
    , m_uncaughtAtBegin(std::uncaught_exceptions())
    , m_handlingAtBegin(std::current_exception())
    , m_errorsAtBegin(errorsRaised())
{
    std::shared_ptr<UnitState> state = openUnit(m_connectionName);
    if (start == Start::Now || state || !db.isOpen()) {
        // Joining, or refused, exactly as a unit begun at once.
        UnitOfWork now(db, {}, isolation);
        std::swap(m_state, now.m_state);
        std::swap(m_active, now.m_active);
        std::swap(m_outermost, now.m_outermost);
        std::swap(m_errorText, now.m_errorText);
        std::swap(m_errorCode, now.m_errorCode);
        return;
    }
    state = newOutermostState(m_connectionName, isolation);
    state->pending << (state->readCommitted ? kReadCommittedBegin
                                            : QStringLiteral("SET autocommit=0"));
    state->beginQueued = true;
    state->begun = false;
    registerUnit(state);
    m_state = state;
    m_outermost = true;
    m_active = true;
}

UnitOfWork::~UnitOfWork()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; the server drops the work with the connection anyway.
    }
}

bool UnitOfWork::hasFailed() const
{
    return m_state && m_state->failed;
}

QString UnitOfWork::errorText() const
{
    if (!m_errorText.isEmpty())
        return m_errorText;
    return m_state ? m_state->errorText : QString();
}

int UnitOfWork::errorCode() const
{
    if (m_errorCode != 0 || !m_errorText.isEmpty())
        return m_errorCode;
    return m_state ? m_state->errorCode : 0;
}

bool UnitOfWork::endedExceptionally() const
{
    if (std::uncaught_exceptions() > m_uncaughtAtBegin)
        return true;
    const std::exception_ptr handling = std::current_exception();
    if (handling && handling != m_handlingAtBegin)
        return true;
    return errorsRaised() != m_errorsAtBegin;
}

bool UnitOfWork::commit()
{
    if (!m_active)
        return false;
    if (endedExceptionally())
        fail(QStringLiteral("La unidad de trabajo terminó por un error: se deshace todo lo hecho."),
            0, !m_outermost);
    return end(true);
}

void UnitOfWork::rollback()
{
    if (!m_active)
        return;
    fail(QStringLiteral("Se canceló la unidad de trabajo: se deshace todo lo hecho."), 0,
        !m_outermost);
    end(false);
}

void UnitOfWork::fail(const QString &reason, int code, bool rollbackNow)
{
    if (!m_state)
        return;
    m_state->fail(reason, code);
    // Undone at once: whatever runs later (even a statement that commits implicitly) cannot
    // carry the work done so far. The table locks stay until the outermost part ends.
    if (rollbackNow && !m_state->over && m_state->begun)
        run(m_connectionName, QStringLiteral("ROLLBACK"));
}

bool UnitOfWork::end(bool commit)
{
    m_active = false;
    UnitState &s = *m_state;
    if (s.over) {
        m_rolledBack = m_outermost;
        return false;
    }
    if (!m_outermost) {
        --s.depth;
        if (!commit)
            s.fail(QStringLiteral("Se canceló la unidad de trabajo: se deshace todo lo hecho."), 0);
        return !s.failed;
    }
    if (s.depth > 1)
        s.fail(QStringLiteral("La unidad de trabajo terminó con partes internas abiertas: se "
                              "deshace todo lo hecho."),
            0);
    s.over = true;
    s.depth = 0;
    {
        QMutexLocker lock(&g_unitsMutex);
        if (g_units.value(m_connectionName) == m_state)
            g_units.remove(m_connectionName);
    }
    bool ok = commit && !s.failed;
    // A unit whose begin never left sent nothing: there is nothing to end.
    if (ok && !(s.beginQueued && !s.begun && s.pending.size() == 1)) {
        // What is pending, the commit and what follows it in one round trip: the server stops at
        // the first of them that fails, and then the rest goes below, after the ROLLBACK.
        const int ahead = int(s.pending.size());
        const QString antes = s.pending.isEmpty()
            ? QString()
            : s.pending.join(QStringLiteral("; ")) + QStringLiteral("; ");
        s.pending.clear();
        s.begun = true;
        const RunResult r = run(m_connectionName,
            antes
                + (s.locking ? QStringLiteral("COMMIT; UNLOCK TABLES; SET autocommit=1")
                             : QStringLiteral("COMMIT; SET autocommit=1")),
            ahead + 1);
        if (!r.ok) {
            s.fail(r.text, r.code);
            ok = false;
        }
    }
    s.pending.clear();
    if (!ok && s.begun) {
        // ROLLBACK must come before UNLOCK TABLES, which would commit what is pending.
        run(m_connectionName, QStringLiteral("ROLLBACK"));
        if (s.locking)
            run(m_connectionName, QStringLiteral("UNLOCK TABLES"));
        run(m_connectionName, QStringLiteral("SET autocommit=1"));
    }
    m_rolledBack = !ok;
    return ok;
}

int UnitOfWork::depth(const QSqlDatabase &db)
{
    return depth(db.connectionName());
}

int UnitOfWork::depth(const QString &connectionName)
{
    const auto s = openUnit(connectionName);
    return s ? s->depth : 0;
}

bool isReadCommittedWithoutLocks(const QSqlDatabase &db)
{
    const auto s = openUnit(db.connectionName());
    return s && s->readCommitted && !s->locking;
}

void UnitOfWork::noteFailure(const QString &connectionName, const QString &reason, int code)
{
    if (const auto s = openUnit(connectionName))
        s->fail(reason.isEmpty() ? QStringLiteral("Falló una sentencia de la unidad de trabajo.")
                                 : reason,
            code);
}

void UnitOfWork::connectionClosing(const QString &connectionName)
{
    std::shared_ptr<UnitState> s;
    {
        QMutexLocker lock(&g_unitsMutex);
        s = g_units.take(connectionName);
    }
    if (!s)
        return;
    // The server rolls back the open transaction and drops the locks with the session.
    if (s->begun)
        run(connectionName, QStringLiteral("ROLLBACK"));
    s->pending.clear();
    s->fail(QStringLiteral("Se cerró la conexión con una unidad de trabajo abierta: se deshizo "
                           "todo lo hecho."),
        0);
    s->over = true;
    s->depth = 0;
}

bool UnitOfWork::sendWithNext(const QSqlDatabase &db, const QString &sql)
{
    const auto s = openUnit(db.connectionName());
    if (!s || s->over)
        return false;
    QString text = sql.trimmed();
    while (text.endsWith(u';'))
        text = text.chopped(1).trimmed();
    if (!text.isEmpty() && !s->failed)
        s->pending << text;
    return true;
}

QString UnitOfWork::takePending(const QString &connectionName, int &statements)
{
    statements = 0;
    const auto s = openUnit(connectionName);
    if (!s || s->pending.isEmpty())
        return {};
    statements = int(s->pending.size());
    const QString text = s->pending.join(QStringLiteral("; "));
    s->pending.clear();
    s->begun = true;
    return text;
}

void UnitOfWork::sendPending(const QString &connectionName)
{
    int statements = 0;
    const QString text = takePending(connectionName, statements);
    if (text.isEmpty())
        return;
    const RunResult r = run(connectionName, text, statements);
    if (!r.ok) {
        noteFailure(connectionName, r.text, r.code);
        throw DatabaseError(r.text, r.code, text);
    }
}

QString UnitOfWork::refuseStatement(const QString &connectionName, const QString &sql)
{
    static const QRegularExpression control(
        QStringLiteral("^\\s*(?:BEGIN\\b|START\\s+TRANSACTION\\b|COMMIT\\b|ROLLBACK\\b(?!\\s+TO\\b)"
                       "|(?:UN)?LOCK\\s+TABLES?\\b|SET\\s+(?:SESSION\\s+|@@(?:SESSION\\.)?)?"
                       "autocommit\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // Only a statement whose first word is one of those can be one: the pattern is not asked of
    // the reads and writes.
    static const QStringList palabras { "BEGIN", "START", "COMMIT", "ROLLBACK", "LOCK", "UNLOCK",
        "SET" };
    const auto inicio
        = std::find_if_not(sql.cbegin(), sql.cend(), [](QChar c) { return c.isSpace(); });
    const auto fin = std::find_if_not(inicio, sql.cend(),
        [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
    if (!palabras.contains(QStringView(inicio, fin), Qt::CaseInsensitive))
        return {};
    const auto s = openUnit(connectionName);
    if (!s || !control.match(sql).hasMatch())
        return {};
    const QString reason = QStringLiteral("Sentencia no permitida dentro de una unidad de trabajo "
                                          "(la terminaría a medias): %1")
                               .arg(sql.trimmed().left(60));
    s->fail(reason, 0);
    return reason;
}

bool MayCommitOnServer(const UnitOfWork &unit, const QSqlDatabase &db)
{
    if (!unit.isActive() || !unit.isOutermost() || unit.hasFailed())
        return false;
    const auto s = openUnit(db.connectionName());
    return s && !s->locking;
}

bool CommitThrough(UnitOfWork &unit, const std::function<bool()> &lastCall)
{
    if (!unit.isActive())
        return false;
    bool stands = false;
    try {
        stands = lastCall();
    } catch (...) {
        unit.rollback();
        throw;
    }
    if (!stands) {
        unit.rollback();
        return false;
    }
    return unit.commit();
}

} // namespace platform
