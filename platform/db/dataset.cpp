/*
 * Holds the result of a query in memory and offers a cursor, field access, searches and local
 * sorting over it. open() and refresh() both run fetch(), which rebuilds the fields, reads the
 * rows and is followed by sortRows(). Each fetched row carries one value more than there are
 * fields: its fetch number, which restores the server's order and finds the current record after a
 * sort. Edits live in separate buffers until they are stored. m_cur is -1 without rows, and
 * replacing or reordering the rows is bracketed by rowsAboutToBeReset() and rowsReset(), on failed
 * fetches too.
 */
#include "platform/db/dataset.h"

#include "platform/db/displayformat.h"
#include "platform/db/namekey.h"
#include "platform/db/unitofwork.h"

#include <QCollator>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThreadPool>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <numeric>

namespace platform {

namespace {

// MySQL column types as the client library numbers them.
enum MysqlType {
    // The numbers are compared with QSqlField::typeID(), so they are fixed by the MySQL protocol
    // and cannot be renumbered.
    kDecimal = 0,
    kTiny = 1,
    kShort = 2,
    kLong = 3,
    kFloat = 4,
    kDouble = 5,
    kNull = 6,
    kTimestamp = 7,
    kLongLong = 8,
    kInt24 = 9,
    kDate = 10,
    kTime = 11,
    kDateTime = 12,
    kYear = 13,
    kNewDate = 14,
    kVarchar = 15,
    kBit = 16,
    kNewDecimal = 246,
    kEnum = 247,
    kSet = 248,
    kTinyBlob = 249,
    kMediumBlob = 250,
    kLongBlob = 251,
    kBlob = 252,
    kVarString = 253,
    kString = 254,
};

FieldKind kindOf(const QSqlField &f)
{
    switch (f.typeID()) {
    case kTiny:
        // The display width decides: TINYINT(1) is a Boolean, TINYINT(4) an Integer.
        return f.length() == 1 ? FieldKind::Boolean : FieldKind::Integer;
    case kShort:
    case kLong:
    case kInt24:
    case kYear:
        // An unsigned INT reaches 4294967295, past a signed 32-bit integer, so it is widened. The
        // unsigned forms of the smaller types fit and stay Integer.
        return f.metaType().id() == QMetaType::UInt && f.typeID() == kLong ? FieldKind::LargeInt
                                                                           : FieldKind::Integer;
    case kLongLong:
        return FieldKind::LargeInt;
    case kFloat:
    case kDouble:
        return FieldKind::Float;
    case kDecimal:
    case kNewDecimal:
        return FieldKind::Decimal;
    case kDate:
    case kNewDate:
        return FieldKind::Date;
    case kTime:
        return FieldKind::Time;
    case kDateTime:
    case kTimestamp:
        return FieldKind::DateTime;
    default:
        break;
    }
    // TEXT and BLOB columns share the same type numbers; what tells them apart is that the driver
    // gives binary ones as QByteArray.
    if (f.metaType().id() == QMetaType::QByteArray)
        return FieldKind::Blob;
    return FieldKind::String;
}

// Brings a decimal text to one form so that equal amounts compare equal as text, without rounding:
// "+007.50" gives "7.5" and "-0.00" gives "0".
QString normalizedDecimal(QString s)
{
    s = s.trimmed();
    bool negative = s.startsWith(u'-');
    if (negative || s.startsWith(u'+'))
        s.remove(0, 1);
    // Trailing zeros go just when there is a decimal point; without this test 100 would turn into
    // 1.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    while (s.size() > 1 && s.front() == u'0' && s[1] != u'.')
        s.remove(0, 1);
    // Zero is settled before the sign is put back, so that no "-0" comes out.
    if (s.isEmpty() || s == u'0')
        return QStringLiteral("0");
    return negative ? u'-' + s : s;
}

// The tolerance grows with the larger value but has a floor of 1e-9: around 1,000,000 it is 0.001,
// and between 0 and 1 it stays at 1e-9.
bool sameDouble(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Blank parts are dropped, so "a; b,,c" gives a, b and c, and a text of separators alone gives an
// empty list.
QStringList splitFieldList(const QString &text)
{
    // Compiled once: a pattern built per call costs more than the split.
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList out;
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// From this many values on, the rows a dataset lets go of are freed on a worker thread: the
// hundreds of thousands of small blocks of a 100,000-row grid take tens of milliseconds that the
// user would otherwise wait for when the grid closes, is refreshed or opens again.
constexpr qsizetype kValoresLiberacionAparte = 20000;

// Empties the rows. Nothing else holds the list once it is moved out, and the values in it (texts,
// numbers, dates, bytes) share their data with atomic counts, so they may be freed on any thread.
void releaseRows(QList<QVariantList> &rows)
{
    // The size is estimated from the first row: 1,000 rows of 21 values make 21,000 and go to the
    // worker. Without an application object the rows are freed on the spot.
    const qsizetype values = rows.isEmpty() ? 0 : rows.size() * rows.constFirst().size();
    if (values < kValoresLiberacionAparte || !QCoreApplication::instance()) {
        rows.clear();
        return;
    }
    // The caller's list is empty from here on and can be refilled while the old rows are being
    // freed. The task empties the list itself, because the last shared_ptr reference could also be
    // dropped on the calling thread.
    auto old = std::make_shared<QList<QVariantList>>(std::exchange(rows, {}));
    QThreadPool::globalInstance()->start([old] { *old = QList<QVariantList>(); });
}

// A DOUBLE column's value, which the driver hands over as text at high precision. The server
// writes plain ASCII numbers, read here directly: QString::toDouble goes through the locale's
// machinery, which on a 100,000-row grid costs as much as reading the rows. Both round
// correctly, so they give the same double; anything else is left to QVariant.
QVariant serverDouble(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString &s = *static_cast<const QString *>(v.constData());
        char ascii[64];
        const qsizetype n = s.size();
        bool plain = n > 0 && n < qsizetype(sizeof ascii);
        for (qsizetype i = 0; plain && i < n; ++i) {
            const char16_t c = s[i].unicode();
            plain = c < 0x80;
            ascii[i] = char(c);
        }
        double d = 0;
        if (plain) {
            const auto [end, error] = std::from_chars(ascii, ascii + n, d);
            // The whole text must have been read as a number; one that stops halfway, such as
            // "1.5x", goes to QVariant below.
            if (error == std::errc() && end == ascii + n)
                return d;
        }
    }
    return v.toDouble();
}

} // namespace

// Quotes each part of a dotted name: "empresa.ventas" becomes "`empresa`.`ventas`". A dot
// separates parts even between backquotes, so a name that contains one cannot be passed.
QString quoteIdentifier(const QString &name)
{
    QStringList parts;
    for (QString p : name.split(u'.')) {
        p = p.trimmed();
        // Quotes already present are taken off and doubled backquotes undone first, so quoting a
        // quoted name again gives the same text.
        if (p.startsWith(u'`') && p.endsWith(u'`') && p.size() >= 2)
            p = p.mid(1, p.size() - 2).replace(QLatin1String("``"), QLatin1String("`"));
        parts << u'`' + QString(p).replace(u'`', QLatin1String("``")) + u'`';
    }
    return parts.join(u'.');
}

Dataset::Dataset(Connection *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{ }

Dataset::~Dataset()
{
    // Just frees the rows: unlike close(), it emits no signals and does not go through cancel().
    releaseRows(m_rows);
}

void Dataset::setConnection(Connection *connection)
{
    if (connection == m_connection)
        return;
    // Closes while m_connection is still the old one, so slots of the closing signals see the
    // connection that the rows came from. What was learned for writing belongs to that connection
    // and is dropped.
    close();
    m_connection = connection;
    m_writeInfoReady = false;
}

QSqlDatabase Dataset::sqlDatabase() const
{
    return m_connection ? m_connection->sqlDatabase() : QSqlDatabase();
}

QString Dataset::connectionName() const
{
    return m_connection ? m_connection->connectionName() : QString();
}

// A shared dataset may be opened or have its statement changed just while a DatasetLease holds it;
// one that is not shared passes freely.
void Dataset::requireLease() const
{
    if (m_shared && !m_leased)
        throw DatabaseError(QStringLiteral("La consulta compartida %1 se usa solo reservada "
                                           "(DatasetLease); use una consulta propia.")
                                .arg(objectName()));
}

DatasetLease::DatasetLease(Dataset &dataset)
    : m_dataset(dataset)
{
    // Checked before closing, so a refused second lease leaves the rows of the current holder
    // alone.
    if (dataset.m_leased)
        throw DatabaseError(QStringLiteral("La consulta compartida %1 está en uso por otra rutina; "
                                           "use una consulta propia.")
                                .arg(dataset.objectName()));
    // Clears what an earlier user left open. The flag is set afterwards: if close() throws, the
    // destructor will not run and the dataset must not stay marked as leased.
    dataset.close();
    dataset.m_leased = true;
}

DatasetLease::~DatasetLease()
{
    try {
        m_dataset.close();
    } catch (...) {
        // Closing only cancels pending edits; nothing may leave a destructor.
    }
    // Reached even when close() threw; otherwise the dataset could not be leased again.
    m_dataset.m_leased = false;
}

void Dataset::statementChanged()
{
    // The lease is checked before anything is closed. A new statement may read other tables, so
    // the write information has to be worked out again.
    requireLease();
    close();
    m_writeInfoReady = false;
}

// ---- life -------------------------------------------------------------------------------

void Dataset::open()
{
    if (isActive())
        return;
    requireLease();
    if (!m_connection || !m_connection->isConnected())
        throw DatabaseError(QStringLiteral("No hay conexión abierta con el servidor de datos."));
    emit rowsAboutToBeReset();
    try {
        fetch();
    } catch (...) {
        // Rows read before the failure are thrown away, and rowsReset() is still emitted so that
        // views which saw rowsAboutToBeReset() get its counterpart. The state stays inactive.
        releaseRows(m_rows);
        m_cur = -1;
        m_eof = m_bof = true;
        emit rowsReset();
        throw;
    }
    sortRows();
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    // With rows the cursor starts at the beginning but not at the end; an empty result sets both
    // flags, so a loop that runs until the end does no turn.
    m_eof = m_rows.isEmpty();
    setState(DatasetState::Browse);
    emit rowsReset();
    emit afterOpen();
    emit afterScroll();
}

void Dataset::fetch()
{
    // What an open unit sends ahead goes in the same round trip (status replies, skipped below).
    int ahead = 0;
    const QString pending = UnitOfWork::takePending(connectionName(), ahead);
    const QString sql = pending.isEmpty() ? selectStatement()
                                          : pending + QStringLiteral("; ") + selectStatement();
    QSqlQuery q(sqlDatabase());
    // Rows are copied into m_rows, so the driver need not keep them for going back. This has to be
    // set before exec().
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw statementError(connectionName(), q.lastError(), sql);
    // A multi-statement text or a CALL may bring status results first.
    while (!q.isSelect() && q.nextResult()) { }
    if (q.lastError().type() != QSqlError::NoError)
        throw statementError(connectionName(), q.lastError(), sql);

    const QSqlRecord record = q.record();
    // The fields come before the rows because their kinds decide which columns need converting to
    // double.
    buildFields(record);
    const int n = record.count();
    QList<int> floatCols;
    for (int i = 0; i < n; ++i)
        if (m_fields[size_t(i)]->kind() == FieldKind::Float)
            floatCols << i;

    releaseRows(m_rows);
    m_nextSeq = 0;
    if (q.isSelect()) {
        // size() is -1 when the driver cannot tell; reserving is then skipped.
        const int size = q.size();
        if (size > 0)
            m_rows.reserve(size);
        while (q.next()) {
            QVariantList row;
            row.reserve(n + 1);
            for (int i = 0; i < n; ++i)
                row.append(q.value(i));
            // It goes last so that column positions and field indexes stay the same.
            row.append(m_nextSeq++); // fetch order, to undo a local sort
            for (int c : floatCols)
                if (!row[c].isNull())
                    row[c] = serverDouble(row[c]);
            m_rows.append(std::move(row));
        }
        // next() returns false on an error as well as at the end. Without this check a connection
        // lost halfway would look like a shorter result.
        if (q.lastError().type() != QSqlError::NoError)
            throw statementError(connectionName(), q.lastError(), sql);
    }
    // The remaining results are drained, or the next statement on the connection would fail as out
    // of sync.
    while (q.nextResult()) { }
}

void Dataset::buildFields(const QSqlRecord &record)
{
    // Fields of the same name keep their display settings across reopening.
    std::vector<std::unique_ptr<Field>> old;
    // Fields that are found again are moved, not rebuilt, so pointers to them stay valid. Those
    // whose name is gone are destroyed when this function returns.
    old.swap(m_fields);
    m_fieldIndex.clear();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        std::unique_ptr<Field> field;
        // A reopened query usually has its columns where they were: looked there first.
        const auto mismo
            = [&](const std::unique_ptr<Field> &o) { return o && o->name() == f.name(); };
        auto o = size_t(i) < old.size() && mismo(old[size_t(i)])
            ? old.begin() + i
            : std::find_if(old.begin(), old.end(), mismo);
        // Taking a field leaves an empty pointer behind, so with two columns called "id" the
        // second one takes another old field or gets a new one.
        if (o != old.end()) {
            field = std::move(*o);
            field->m_index = i;
        }
        if (!field)
            field = std::make_unique<Field>(this, i, f.name());
        const FieldKind kind = kindOf(f);
        int size = f.length();
        // The length is divided by four: a VARCHAR(40) reports 160 and gets size 40. The lower
        // bound keeps a length under 4 from ending as 0.
        if (kind == FieldKind::String && size > 0)
            size = std::max(1, size / 4); // utf8mb4 reports bytes
        field->setMetadata(kind, size, std::max(0, f.precision()),
            f.requiredStatus() == QSqlField::Required, f.isAutoValue(), f.tableName());
        // With repeated names (a join), a name finds the first column.
        const NameKey minusculas(f.name(), false);
        if (!m_fieldIndex.contains(minusculas.key()))
            m_fieldIndex.insert(minusculas.owned(), i);
        m_fields.push_back(std::move(field));
    }
}

void Dataset::close()
{
    if (!isActive())
        return;
    // Pending edits are cancelled before beforeClose() is emitted, and the slots of that signal
    // still find the rows in place.
    if (isEditing())
        cancel();
    emit beforeClose();
    emit rowsAboutToBeReset();
    releaseRows(m_rows);
    m_cur = -1;
    m_eof = m_bof = true;
    setState(DatasetState::Inactive);
    emit rowsReset();
    emit afterClose();
}

void Dataset::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

void Dataset::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    checkBrowseMode();
    // Remember the record by its key when the key is known, else by its number.
    QVariantList keyValues;
    QStringList keyNames;
    if (m_cur >= 0) {
        try {
            // The key values are copied now because fetch() replaces the rows. When the key cannot
            // be determined, both lists are emptied and the record number serves instead.
            prepareWriteInfo();
            for (int c : std::as_const(m_keyCols)) {
                keyNames << m_fields[size_t(c)]->name();
                keyValues << m_rows[m_cur][c];
            }
        } catch (const DatabaseError &) {
            keyNames.clear();
            keyValues.clear();
        }
    }
    const int oldRecNo = recNo();
    emit rowsAboutToBeReset();
    try {
        fetch();
    } catch (...) {
        // A failed refresh ends closed, with no old rows left on show.
        releaseRows(m_rows);
        m_cur = -1;
        m_eof = m_bof = true;
        setState(DatasetState::Inactive);
        emit rowsReset();
        throw;
    }
    sortRows();
    int row = -1;
    if (!keyNames.isEmpty())
        row = findRow(keyNames.join(u';'), keyValues);
    // Reached without a key or when the record is gone. With old number 5 and 3 rows left, the
    // clamp gives 3 and the cursor lands on row 2, the last one.
    if (row < 0 && !m_rows.isEmpty())
        row = std::clamp(oldRecNo, 1, int(m_rows.size())) - 1;
    m_cur = row;
    m_bof = m_rows.isEmpty();
    m_eof = m_rows.isEmpty();
    emit rowsReset();
    emit afterRefresh();
    emit afterScroll();
}

void Dataset::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

// ---- cursor -----------------------------------------------------------------------------

void Dataset::moveTo(int row)
{
    // The target is clamped to the rows there are, and afterScroll() is emitted when the position
    // really changes. The begin and end flags are left to the callers.
    checkBrowseMode();
    const int old = m_cur;
    m_cur = m_rows.isEmpty() ? -1 : std::clamp(row, 0, int(m_rows.size()) - 1);
    if (m_cur != old)
        emit afterScroll();
}

void Dataset::setRecNo(int recNo)
{
    if (!isActive())
        return;
    // Record numbers start at 1 and rows at 0; a number out of range lands on the nearest record.
    moveTo(recNo - 1);
    m_bof = m_cur <= 0;
    m_eof = m_rows.isEmpty();
}

void Dataset::first()
{
    if (!isActive())
        return;
    moveTo(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void Dataset::last()
{
    if (!isActive())
        return;
    moveTo(int(m_rows.size()) - 1);
    // Unlike setRecNo() with the last number, this sets the end flag while the cursor stands on
    // the last record.
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void Dataset::next()
{
    moveBy(1);
}

void Dataset::prior()
{
    moveBy(-1);
}

void Dataset::moveBy(int distance)
{
    if (!isActive() || distance == 0)
        return;
    // The unclamped target shows whether the move went past an edge. With 3 rows and the cursor on
    // row 2, next() aims at 3: the cursor stays and the end flag is set, which stops a loop after
    // the last record.
    const int target = m_cur + distance;
    moveTo(target);
    const int last = int(m_rows.size()) - 1;
    m_eof = distance > 0 && target > last;
    m_bof = distance < 0 && target < 0;
    if (distance > 0 && m_cur > 0)
        m_bof = false;
    if (distance < 0 && m_cur < last)
        m_eof = false;
}

// ---- fields -----------------------------------------------------------------------------

Field *Dataset::findField(const QString &name) const
{
    // An unknown name gives a null pointer; fieldByName() turns that into an exception.
    const auto it = m_fieldIndex.constFind(NameKey(name).key());
    return it == m_fieldIndex.constEnd() ? nullptr : m_fields[size_t(*it)].get();
}

Field &Dataset::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DatabaseError(QStringLiteral("No se encontró el campo '%1'.").arg(name));
    return *f;
}

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f->name();
    return out;
}

QVariant Dataset::valueAt(int row, int fieldIndex) const
{
    // The bound is the number of fields, which keeps the fetch number at the end of each row out
    // of reach.
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    // The row being edited shows its unsaved values. While inserting, the row at m_cur still shows
    // its stored ones, because the new record is not in m_rows.
    if (row == m_cur && m_state == DatasetState::Edit)
        return m_editRow.value(fieldIndex);
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(fieldIndex);
}

bool Dataset::takeStoredValues(const QList<std::pair<QString, QVariant>> &values)
{
    if (!isActive() || isEditing() || m_cur < 0 || m_cur >= m_rows.size())
        return false;
    // Works on a copy, so a value that does not convert leaves the stored row untouched. Names
    // without a field are skipped, and nothing is marked as modified.
    QVariantList row = m_rows[m_cur];
    for (const auto &[name, value] : values) {
        const int i = m_fieldIndex.value(name.toLower(), -1);
        if (i < 0)
            continue;
        QVariant converted;
        if (!m_fields[size_t(i)]->convert(value, &converted))
            return false;
        row[i] = converted;
    }
    m_rows[m_cur] = row;
    emit rowChanged(m_cur);
    return true;
}

QVariant Dataset::currentValue(int fieldIndex) const
{
    // Covers editing and inserting; otherwise the stored row answers, with an invalid value when
    // there is no current record.
    if (isEditing())
        return m_editRow.value(fieldIndex);
    if (m_cur < 0 || m_cur >= m_rows.size())
        return {};
    return m_rows[m_cur].value(fieldIndex);
}

QVariant Dataset::oldValue(int fieldIndex) const
{
    if (isEditing())
        return m_oldRow.value(fieldIndex);
    return currentValue(fieldIndex);
}

void Dataset::assignFieldValue(Field &field, const QVariant &value)
{
    if (!isEditing())
        throw DatabaseError(
            QStringLiteral("El conjunto de datos no está en modo de edición o inserción."));
    // Converted before anything is stored, so a rejected value leaves the edit buffer and its
    // marks as they were.
    QVariant converted;
    if (!field.convert(value, &converted))
        throw DatabaseError(QStringLiteral("El valor '%1' no es válido para el campo '%2'.")
                                .arg(value.toString(), field.name()));
    m_editRow[field.index()] = converted;
    m_assigned[field.index()] = true;
    m_modified = true;
    // A record being inserted has no row on show yet, so there is no row to announce.
    if (m_state == DatasetState::Edit)
        emit rowChanged(m_cur);
    emit fieldChanged(&field);
}

// ---- locate -----------------------------------------------------------------------------

// The searched values in the form the rows hold them (converted once, not per row). A value
// that does not convert to its field can match nothing: it becomes an invalid QVariant marker.
QVariantList Dataset::locateValues(
    const QList<int> &cols, const QVariantList &values, LocateOptions options) const
{
    QVariantList out;
    for (int k = 0; k < cols.size(); ++k) {
        const Field &f = *m_fields[size_t(cols[k])];
        const QVariant &want = values[k];
        if (!want.isValid() || want.isNull()) {
            // This is a valid QVariant holding null, which matches null columns; the invalid one
            // below matches nothing.
            out << QVariant(QMetaType::fromType<QString>()); // null
            continue;
        }
        QVariant w;
        if (f.kind() == FieldKind::String || f.kind() == FieldKind::Unknown)
            w = want.toString();
        else if (!f.convert(want, &w))
            w = QVariant(); // invalid: never matches
        else if (f.kind() == FieldKind::Decimal)
            w = normalizedDecimal(w.toString());
        out << w;
    }
    return out;
}

bool Dataset::rowMatches(const QVariantList &row, const QList<int> &cols,
    const QVariantList &values, LocateOptions options) const
{
    for (int k = 0; k < cols.size(); ++k) {
        const Field &f = *m_fields[size_t(cols[k])];
        const QVariant &have = row[cols[k]];
        const QVariant &want = values[k];
        // Has to come before the null test, since an invalid QVariant also reports itself as null.
        if (!want.isValid())
            return false;
        // Null matches null here, unlike in SQL, and does not match an empty text.
        if (have.isNull() || want.isNull()) {
            if (have.isNull() != want.isNull())
                return false;
            continue;
        }
        switch (f.kind()) {
        case FieldKind::String:
        case FieldKind::Unknown: {
            const Qt::CaseSensitivity cs
                = options.testFlag(LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString h = have.toString();
            const QString ws = want.toString();
            // The partial option applies to text columns; the other kinds are compared whole even
            // when it is set.
            if (options.testFlag(LocatePartialKey) ? !h.startsWith(ws, cs) : h.compare(ws, cs) != 0)
                return false;
            break;
        }
        case FieldKind::Decimal:
            // The searched value was normalized once in locateValues(), so a search for 7.50 finds
            // 7.5 without going through double.
            if (normalizedDecimal(have.toString()) != want.toString())
                return false;
            break;
        case FieldKind::Float:
            if (!sameDouble(have.toDouble(), want.toDouble()))
                return false;
            break;
        case FieldKind::Boolean:
            if (have.toBool() != want.toBool())
                return false;
            break;
        default:
            if (have != want)
                return false;
            break;
        }
    }
    return true;
}

int Dataset::findRow(
    const QString &fieldNames, const QVariantList &values, LocateOptions options) const
{
    const QStringList names = splitFieldList(fieldNames);
    // The counts must agree because the values are read by column position from here on.
    if (names.isEmpty() || names.size() != values.size())
        throw DatabaseError(QStringLiteral("La búsqueda necesita un valor por cada campo."));
    QList<int> cols;
    for (const QString &n : names)
        cols << fieldByName(n).index();
    const QVariantList wanted = locateValues(cols, values, options);
    // Scans from the top in the present order, so the first of several matches wins.
    for (int r = 0; r < m_rows.size(); ++r)
        if (rowMatches(m_rows[r], cols, wanted, options))
            return r;
    return -1;
}

bool Dataset::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    if (!isActive())
        return false;
    checkBrowseMode();
    const int row = findRow(fieldNames, values, options);
    // Without a match the cursor and both flags stay as they were.
    if (row < 0)
        return false;
    moveTo(row);
    m_bof = m_eof = false;
    return true;
}

bool Dataset::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    return locate(fieldName, QVariantList { value }, options);
}

void Dataset::enableControls()
{
    // Calls nest: just the one that brings the count back to 0 emits the signal, and a surplus
    // call is ignored.
    if (m_controlsDisabled == 0)
        return;
    if (--m_controlsDisabled == 0)
        emit controlsEnabled();
}

// ---- local sort -------------------------------------------------------------------------

void Dataset::setIndexFieldNames(const QString &fields)
{
    m_indexFieldNames = fields.trimmed();
    // A closed dataset just remembers the order; open() applies it after fetching.
    if (!isActive())
        return;
    checkBrowseMode();
    emit rowsAboutToBeReset();
    // Sorting changes positions, so the current record is remembered by its fetch number and
    // looked up again afterwards.
    const qint64 current = m_cur >= 0 ? m_rows[m_cur].constLast().toLongLong() : -1;
    sortRows();
    if (m_cur >= 0) {
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].constLast().toLongLong() == current) {
                m_cur = r;
                break;
            }
    }
    emit rowsReset();
    emit afterScroll();
}

void Dataset::sortRows()
{
    if (m_indexFieldNames.isEmpty()) {
        // Back to the order the server gave (new records last).
        if (m_sortedLocally)
            std::stable_sort(
                m_rows.begin(), m_rows.end(), [](const QVariantList &a, const QVariantList &b) {
                    return a.constLast().toLongLong() < b.constLast().toLongLong();
                });
        m_sortedLocally = false;
        return;
    }
    m_sortedLocally = true;
    if (m_rows.size() < 2)
        return;
    struct Key
    {
        int col;
        bool desc;
        FieldKind kind;
    };
    QList<Key> keys;
    for (const QString &part : splitFieldList(m_indexFieldNames)) {
        QStringList words = part.split(u' ', Qt::SkipEmptyParts);
        bool desc = false;
        // The direction is looked for when there is more than one word, so a field called "desc"
        // can still be named alone. "fecha desc" gives the field "fecha" in descending order.
        if (words.size() > 1) {
            desc = words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            if (desc || words.last().compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
                words.removeLast();
        }
        const Field &f = fieldByName(words.join(u' '));
        keys << Key { f.index(), desc, f.kind() };
    }
    // Texts sort as the company tables' Spanish collation does: case and accents aside, "ñ"
    // after "n".
    QCollator collator(QLocale(QLocale::Spanish, QLocale::Argentina));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto cmp = [&keys, &collator](const QVariantList &a, const QVariantList &b) {
        for (const Key &k : keys) {
            const QVariant &x = a[k.col];
            const QVariant &y = b[k.col];
            int c = 0;
            if (x.isNull() || y.isNull()) {
                // A null against a value gives -1 and two nulls give 0. DESC reverses this too, so
                // nulls then come last.
                c = int(!x.isNull()) - int(!y.isNull()); // nulls first
            } else {
                switch (k.kind) {
                case FieldKind::String:
                    c = collator.compare(x.toString(), y.toString());
                    break;
                case FieldKind::Decimal:
                case FieldKind::Float: {
                    // Decimals are held as text, and comparing them as text would put "10" before
                    // "9".
                    const double dx = x.toDouble(), dy = y.toDouble();
                    c = dx < dy ? -1 : (dx > dy ? 1 : 0);
                    break;
                }
                default: {
                    const QPartialOrdering o = QVariant::compare(x, y);
                    // Values that QVariant cannot order count as equal, leaving the next key to
                    // decide.
                    c = o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
                    break;
                }
                }
            }
            if (c != 0)
                return k.desc ? c > 0 : c < 0;
        }
        return false;
    };
    // Stable, so rows equal in every key keep the order they had before.
    std::stable_sort(m_rows.begin(), m_rows.end(), cmp);
}

} // namespace platform
