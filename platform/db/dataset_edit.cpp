// Dataset: editing and writing back to the server.
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace platform {

namespace {

// Gives the form in which a field's value goes into a statement. Booleans go as the numbers 1 and
// 0, and other values pass unchanged to execBound, which writes them as literals.
QVariant bindValue(const Field &f, const QVariant &v)
{
    if (v.isNull())
        return QVariant(QMetaType::fromType<QString>()); // NULL
    if (f.kind() == FieldKind::Boolean)
        return v.toBool() ? 1 : 0;
    return v;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // NULL equals only NULL here, so a change from NULL to 0 or to an empty text counts as a
    // change and postEdit writes it.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// What the client library sends as NULL for a bound value: a null text, bytes or date too.
bool isBoundNull(const QVariant &v)
{
    // In Qt 6 a variant that holds a null QString or QDate is not null itself, so the types below
    // are asked one by one.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

// Runs one statement whose `?` marks take the values as escaped literals: one round trip, where a
// server-side prepared statement costs three (prepare, reset, execute) and a parse more. A failure
// carries the statement's text without the values.
void execBound(QSqlQuery &q, const QSqlDatabase &db, const QString &connection, const QString &sql,
    const QVariantList &binds)
{
    QString text;
    // Sixteen characters per value is only a starting guess that saves reallocations; the text
    // grows when the values are longer.
    text.reserve(sql.size() + 16 * binds.size());
    qsizetype next = 0;
    bool quoted = false; // inside a `quoted` identifier, where a ? is a character
    for (const QChar c : sql) {
        // A doubled backtick inside an identifier flips the flag twice and leaves it as it was.
        // String literals are not tracked, so a statement passed here must bring its texts as
        // values and not hold a ? between quotes.
        if (c == u'`')
            quoted = !quoted;
        if (c != u'?' || quoted) {
            text += c;
            continue;
        }
        if (next >= binds.size())
            throw DatabaseError(QStringLiteral("Faltan valores para la sentencia."), 0, sql);
        const QVariant &v = binds[next++];
        // The loop walks sql and not the text being built, so a ? inside a value is never taken
        // for another mark.
        text += isBoundNull(v) ? QStringLiteral("NULL") : sqlLiteral(db, v);
    }
    if (next != binds.size())
        throw DatabaseError(QStringLiteral("Sobran valores para la sentencia."), 0, sql);
    // Reached only when marks and values match in number; a mismatch in either direction throws
    // before this call and before the statement runs.
    UnitOfWork::sendPending(connection);
    if (!q.exec(text))
        throw statementError(connection, q.lastError(), sql);
}

// A table's columns and primary key as a write needs them, kept while a WriteInfoScope lives.
struct TableWriteInfo
{
    QSqlRecord columns;
    // Kept apart from the list because an empty primaryKey is also a valid answer: a table without
    // a primary key is not asked about again.
    bool keyRead = false;
    QStringList primaryKey;
    // The columns' names in lower case, a set: the record's own lookup is linear, and a draft has
    // some hundred columns. Built on first use.
    std::optional<QSet<QString>> lowerNames;
};

thread_local int g_writeInfoScopes = 0;
thread_local QHash<QString, TableWriteInfo> g_writeInfo;

// The result refers either to a cache entry or to one object per thread that the next uncached
// call overwrites. Use it at once and do not keep the reference.
TableWriteInfo &tableWriteInfo(const QSqlDatabase &db, const QString &table)
{
    static thread_local TableWriteInfo read;
    // Connection c1, database shop and table Orders give "c1|shop|orders", so datasets that spell
    // the table in another case share the entry.
    const QString key = db.connectionName() + u'|' + db.databaseName() + u'|' + table.toLower();
    if (g_writeInfoScopes > 0) {
        const auto it = g_writeInfo.find(key);
        if (it != g_writeInfo.end())
            return *it;
    }
    read = TableWriteInfo { db.record(table), false, {}, std::nullopt };
    // An empty record means that the table was not found. It is not cached, so the next write asks
    // the server again.
    if (g_writeInfoScopes > 0 && !read.columns.isEmpty())
        return *g_writeInfo.insert(key, read);
    return read;
}

const QStringList &primaryKeyOf(const QSqlDatabase &db, const QString &table, TableWriteInfo &info)
{
    // The key is read apart from the columns because a dataset with its own key fields never needs
    // it. It is stored in info, so a cached entry keeps it for the next dataset.
    if (!info.keyRead) {
        const QSqlIndex pk = db.primaryIndex(table);
        info.primaryKey.clear();
        for (int i = 0; i < pk.count(); ++i)
            info.primaryKey << pk.fieldName(i);
        info.keyRead = true;
    }
    return info.primaryKey;
}

} // namespace

WriteInfoScope::WriteInfoScope()
{
    ++g_writeInfoScopes;
}

WriteInfoScope::~WriteInfoScope()
{
    // With two nested scopes the inner one takes the count from 2 to 1 and keeps the cache; the
    // outer one reaches 0 and empties it. A table altered while a scope lives is still seen with
    // its earlier columns.
    if (--g_writeInfoScopes == 0)
        g_writeInfo.clear();
}

QString Dataset::updatingTable() const
{
    return m_updatingTable.isEmpty() ? defaultUpdatingTable() : m_updatingTable;
}

QStringList Dataset::updatingOrigins() const
{
    QString table = updatingTable().trimmed();
    // For `shop`.`orders` the last dot is at 6, so `orders` remains and loses its backticks below.
    // Without a dot lastIndexOf gives -1 and the whole name stays.
    table = table.mid(table.lastIndexOf(u'.') + 1);
    if (table.startsWith(u'`') && table.endsWith(u'`') && table.size() >= 2)
        table = table.mid(1, table.size() - 2);
    return { table };
}

QStringList Dataset::keyFields() const
{
    // Reads the columns that prepareWriteInfo resolved and not the text given to setKeyFields, so
    // a new setting shows here once that method has run again.
    QStringList out;
    for (int c : m_keyCols)
        out << m_fields[size_t(c)]->name();
    return out;
}

// Works out the table, the writable columns and the key, and keeps them until the table or key
// setting changes. The members are set together at the end, so a throw on the way leaves
// m_writeInfoReady false and the next write tries again.
void Dataset::prepareWriteInfo()
{
    if (m_writeInfoReady)
        return;
    const QString table = updatingTable().trimmed();
    if (table.isEmpty())
        throw DatabaseError(
            QStringLiteral("No se puede determinar la tabla en la que se graban los cambios."));
    const QSqlDatabase db = sqlDatabase();
    TableWriteInfo &info = tableWriteInfo(db, table);
    const QSqlRecord &columns = info.columns;
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("No se encontró la tabla '%1'.").arg(table));

    const QStringList origins = updatingOrigins();
    // The set is built when the first field of the right origin asks for it and stays in info, so
    // datasets under one WriteInfoScope share it.
    const auto names = [&info, &columns]() -> const QSet<QString> & {
        if (!info.lowerNames) {
            QSet<QString> n;
            n.reserve(columns.count());
            for (int i = 0; i < columns.count(); ++i)
                n.insert(columns.fieldName(i).toLower());
            info.lowerNames = std::move(n);
        }
        return *info.lowerNames;
    };
    QList<int> writable;
    QStringList quoted;
    // A field is written only if it comes from the updating table and its name is a column there.
    // One that the SELECT renames to a name the table lacks is left out.
    for (const auto &f : m_fields)
        if (origins.contains(f->origin(), Qt::CaseInsensitive)
            && names().contains(f->name().toLower())) {
            writable << f->index();
            // Filled in step with writable: reloadRow relies on both having the same order.
            quoted << quoteIdentifier(f->name());
        }

    QStringList keyNames;
    if (!m_keyFieldNames.trimmed().isEmpty()) {
        // Compiled once: a pattern built per call costs more than the split.
        static const QRegularExpression separators(QStringLiteral("[;,]"));
        for (const QString &k : m_keyFieldNames.split(separators, Qt::SkipEmptyParts))
            keyNames << k.trimmed();
    } else {
        keyNames = primaryKeyOf(db, table, info);
    }
    if (keyNames.isEmpty())
        throw DatabaseError(
            QStringLiteral("La tabla '%1' no tiene clave primaria: no se pueden grabar cambios.")
                .arg(table));
    QList<int> keys;
    for (const QString &k : std::as_const(keyNames)) {
        // In a join two fields may share a name, so the one from the updating table is preferred.
        // Only key names given by the caller may fall back to a field of another origin.
        const Field *f = nullptr;
        for (const auto &c : m_fields)
            if (c->name().compare(k, Qt::CaseInsensitive) == 0
                && origins.contains(c->origin(), Qt::CaseInsensitive)) {
                f = c.get();
                break;
            }
        if (!f && !m_keyFieldNames.trimmed().isEmpty())
            f = findField(k);
        // Each key column must be in the result; with part of the key missing, the WHERE could
        // match a different record.
        if (!f)
            throw DatabaseError(
                QStringLiteral("El campo clave '%1' no está entre los campos de la consulta.")
                    .arg(k));
        keys << f->index();
    }
    m_writeTable = table;
    m_writableCols = writable;
    m_reloadColumns = quoted.join(u',');
    m_keyCols = keys;
    m_writeInfoReady = true;
}

// Adds to binds instead of replacing it, so postEdit can put its SET values first. For a key A =
// 5, B = NULL it gives `A` = ? AND `B` IS NULL and adds just the 5, since "= NULL" matches no row
// in SQL.
QString Dataset::whereKey(const QVariantList &row, QVariantList *binds) const
{
    QStringList parts;
    for (int c : m_keyCols) {
        const Field &f = *m_fields[size_t(c)];
        if (row[c].isNull()) {
            parts << quoteIdentifier(f.name()) + QStringLiteral(" IS NULL");
        } else {
            parts << quoteIdentifier(f.name()) + QStringLiteral(" = ?");
            binds->append(bindValue(f, row[c]));
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// Reads the table's columns of the row again (server defaults, triggers). False when gone.
bool Dataset::reloadRow(QVariantList &row)
{
    // With no column to read back there is nothing to ask, and the row counts as present.
    if (m_writableCols.isEmpty())
        return true;
    QVariantList binds;
    const QString sql
        = QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
              .arg(m_reloadColumns, quoteIdentifier(m_writeTable), whereKey(row, &binds));
    QSqlQuery q(sqlDatabase());
    // High precision brings decimal numbers as text, without rounding; the Float fields are turned
    // into doubles below.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    execBound(q, sqlDatabase(), connectionName(), sql, binds);
    if (!q.next())
        return false;
    for (int k = 0; k < m_writableCols.size(); ++k) {
        // k is the position in the SELECT and c the column in the buffer. Columns of other tables
        // in a join keep the values they had.
        const int c = m_writableCols[k];
        QVariant v = q.value(k);
        if (m_fields[size_t(c)]->kind() == FieldKind::Float && !v.isNull())
            v = v.toDouble();
        row[c] = v;
    }
    return true;
}

void Dataset::startNewRecord(int position)
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("El conjunto de datos está cerrado."));
    checkBrowseMode();
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("El conjunto de datos es de solo lectura."));
    const int n = fieldCount();
    m_insertPos = std::clamp(position, 0, int(m_rows.size()));
    m_editRow = QVariantList(n);
    // A row holds one value more than there are fields: with 3 fields, index 3 is this sequence
    // number. Loops over fields must stop at fieldCount().
    m_editRow.append(m_nextSeq++);
    m_oldRow = m_editRow;
    m_assigned = QList<bool>(n, false);
    // The state is already Insert when newRecord fires, so its handlers find a record in progress.
    // As m_modified is cleared after them, checkBrowseMode cancels a record that has only
    // defaults.
    setState(DatasetState::Insert);
    emit newRecord();
    m_modified = false; // defaults are not the user's changes
    emit afterInsert();
}

void Dataset::insert()
{
    // On an empty dataset m_cur is -1, and the new record goes to position 0.
    startNewRecord(std::max(m_cur, 0));
}

void Dataset::append()
{
    startNewRecord(int(m_rows.size()));
}

void Dataset::edit()
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("El conjunto de datos está cerrado."));
    if (isEditing())
        return;
    // With no rows there is nothing to edit, so a new record is started instead.
    if (m_cur < 0) {
        append();
        return;
    }
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("El conjunto de datos es de solo lectura."));
    // Changes go to m_editRow while m_rows stays untouched until the post. m_oldRow keeps the
    // starting values, which postEdit needs to find the row and to see what changed.
    m_editRow = m_rows[m_cur];
    m_oldRow = m_editRow;
    m_assigned = QList<bool>(fieldCount(), false);
    m_modified = false;
    setState(DatasetState::Edit);
    emit afterEdit();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // Read before leaveEditing, which resets the state. A cancelled insert never had a row in the
    // buffer, so only an edit reports rowChanged.
    const bool wasEdit = m_state == DatasetState::Edit;
    leaveEditing();
    if (wasEdit)
        emit rowChanged(m_cur);
    emit afterCancel();
}

void Dataset::leaveEditing()
{
    m_editRow.clear();
    m_oldRow.clear();
    m_assigned.clear();
    m_modified = false;
    setState(DatasetState::Browse);
}

void Dataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // post() may throw; the record then stays in editing and the caller's move or close does not
    // go on.
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::post()
{
    if (!isEditing())
        return;
    emit beforePost();
    if (!isEditing())
        return; // a handler cancelled the record
    try {
        prepareWriteInfo();
        if (m_state == DatasetState::Insert)
            postInsert();
        else
            postEdit();
    } catch (const DatabaseError &e) {
        // A record that could not be written makes a lock block incomplete, whatever the cause.
        if (!e.isServerError())
            noteStatementFailure(connectionName());
        // leaveEditing is skipped on this path, so the typed values and the state survive for
        // another post.
        throw;
    }
    // The row signals from postInsert and postEdit fire while the state is still Insert or Edit;
    // afterPost is the one that finds the dataset in Browse.
    leaveEditing();
    emit afterPost();
}

void Dataset::postInsert()
{
    QStringList cols, marks;
    QVariantList binds;
    for (int c : std::as_const(m_writableCols)) {
        // A null field nobody assigned is left out, so the server's default applies; one assigned
        // as null is sent as NULL. If no column remains, the statement is INSERT INTO t () VALUES
        // (), which MySQL takes as a row of defaults.
        if (!m_assigned[c] && m_editRow[c].isNull())
            continue;
        const Field &f = *m_fields[size_t(c)];
        cols << quoteIdentifier(f.name());
        marks << QStringLiteral("?");
        binds << bindValue(f, m_editRow[c]);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quoteIdentifier(m_writeTable), cols.join(u','), marks.join(u','));
    QSqlQuery q(sqlDatabase());
    execBound(q, sqlDatabase(), connectionName(), sql, binds);

    QVariantList row = m_editRow;
    const QVariant id = q.lastInsertId();
    q.finish();
    // A generated id can fill just one empty key column. If Id is null and the server gave 41, the
    // row takes 41 and is read back by it. With two or more empty key columns the row cannot be
    // identified, so it stays as typed.
    QList<int> nullKeys;
    for (int c : std::as_const(m_keyCols))
        if (row[c].isNull())
            nullKeys << c;
    if (nullKeys.size() == 1 && id.isValid() && id.toLongLong() != 0)
        row[nullKeys.first()] = id.toLongLong();
    if (nullKeys.size() <= 1)
        reloadRow(row);

    const int pos = m_insertPos;
    // Models need the announcement before the buffer changes and the confirmation after it; the
    // cursor already stands on the new row when rowInserted fires.
    emit rowAboutToBeInserted(pos);
    m_rows.insert(pos, row);
    m_cur = pos;
    m_bof = m_eof = false;
    emit rowInserted(pos);
    emit afterScroll();
}

void Dataset::postEdit()
{
    QStringList sets;
    QVariantList binds;
    for (int c : std::as_const(m_writableCols)) {
        // A field changed from 5 to 7 and back to 5 was assigned but is not sent. If nothing
        // differs, no UPDATE runs.
        if (!m_assigned[c] || sameValue(m_editRow[c], m_oldRow[c]))
            continue;
        const Field &f = *m_fields[size_t(c)];
        sets << quoteIdentifier(f.name()) + QStringLiteral(" = ?");
        binds << bindValue(f, m_editRow[c]);
    }
    QVariantList row = m_editRow;
    if (!sets.isEmpty()) {
        // The WHERE uses the old values because the server still has the old key, while reloadRow
        // searches by the new one. The SET values are bound first, matching the order of the
        // marks.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 LIMIT 1")
                                .arg(quoteIdentifier(m_writeTable), sets.join(QStringLiteral(", ")),
                                    whereKey(m_oldRow, &binds));
        QSqlQuery q(sqlDatabase());
        execBound(q, sqlDatabase(), connectionName(), sql, binds);
        q.finish();
        // An UPDATE that matches no row is not an error in SQL, so reading the row back is what
        // shows that it is gone.
        if (!reloadRow(row)) {
            throw DatabaseError(
                QStringLiteral("El registro ya no existe: otro usuario pudo haberlo borrado."));
        }
    }
    m_rows[m_cur] = row;
    emit rowChanged(m_cur);
}

void Dataset::remove()
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("El conjunto de datos está cerrado."));
    // A new record is not on the server yet, so cancelling it is the whole deletion. Pending edits
    // of an existing record are dropped below, not posted.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit)
        cancel();
    if (m_cur < 0)
        throw DatabaseError(QStringLiteral("No hay registros para borrar."));
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("El conjunto de datos es de solo lectura."));
    emit beforeDelete();
    try {
        prepareWriteInfo();
    } catch (const DatabaseError &) {
        noteStatementFailure(connectionName());
        throw;
    }
    QVariantList binds;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 LIMIT 1")
                            .arg(quoteIdentifier(m_writeTable), whereKey(m_rows[m_cur], &binds));
    QSqlQuery q(sqlDatabase());
    // Runs before the buffer is touched, so a failed DELETE leaves the row and the cursor where
    // they were.
    execBound(q, sqlDatabase(), connectionName(), sql, binds);

    const int row = m_cur;
    emit rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    // The next row moves into the freed position. Of 3 rows, deleting index 0 leaves the cursor at
    // 0, and deleting index 2 takes it to min(2, 1) = 1.
    m_cur = m_rows.isEmpty() ? -1 : std::min(row, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    emit rowRemoved(row);
    emit afterDelete();
    emit afterScroll();
}

} // namespace platform
