#pragma once
// A dataset: the rows of a SELECT held in a client-side buffer, a cursor over them, fields by
// name, locate, refresh at the same record, and insert/edit/post/delete written back to one
// table by its key. Query and Table say what to select.
//
// Server errors are thrown as DatabaseError for the caller or the application handler; the
// dataset stays in its state so that the caller can correct and post again.

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum LocateOption { LocateCaseInsensitive = 0x1, LocatePartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

class Dataset : public QObject
{
    Q_OBJECT
public:
    explicit Dataset(Connection *connection = nullptr, QObject *parent = nullptr);
    ~Dataset() override;

    void setConnection(Connection *connection);
    Connection *connection() const { return m_connection.data(); }

    // Life. open() runs the SELECT and fetches every row; throws DatabaseError.
    void open();
    void close(); // pending edits are cancelled
    void setActive(bool active);
    bool isActive() const { return m_state != DatasetState::Inactive; }
    // Runs the SELECT again and stands on the same record (by key, else by number).
    void refresh();
    // The current record takes values its row already holds on the server (a statement of the
    // caller's wrote them): nothing is written or read, and the record is not modified. Names the
    // dataset lacks are skipped; false, with nothing changed, when a value does not convert or
    // there is no record to stand on (refresh then).
    bool takeStoredValues(const QList<std::pair<QString, QVariant>> &values);

    // Cursor. Record numbers count from 1; 0 when there are no rows.
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_cur + 1; }
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // Fields.
    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) const { return *m_fields.at(size_t(index)); }
    Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name) const; // throws DatabaseError when missing
    QStringList fieldNames() const;
    // Value of any buffered row (0-based) without moving the cursor.
    QVariant valueAt(int row, int fieldIndex) const;

    // Locate: fields separated by ';' (or ','), one value each. Moves the cursor when found.
    bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});
    // Finds a row without moving the cursor; -1 when none.
    int findRow(
        const QString &fieldNames, const QVariantList &values, LocateOptions options = {}) const;

    // Editing.
    DatasetState state() const { return m_state; }
    bool isEditing() const
    {
        return m_state == DatasetState::Edit || m_state == DatasetState::Insert;
    }
    bool isModified() const { return m_modified; }
    void insert(); // a new record before the current one
    void append(); // a new record after the last one
    void edit();
    void post(); // throws DatabaseError; the dataset stays in edit/insert mode then
    void cancel();
    void remove(); // deletes the current record on the server and from the buffer
    // Posts a modified record, cancels an unmodified one (before moving, closing, refreshing).
    void checkBrowseMode();

    // Where edits are written. Empty updating table: taken from the SELECT. Empty key fields:
    // the table's primary key.
    void setUpdatingTable(const QString &table)
    {
        m_updatingTable = table;
        m_writeInfoReady = false;
    }
    QString updatingTable() const;
    void setKeyFields(const QString &fields)
    {
        m_keyFieldNames = fields;
        m_writeInfoReady = false;
    }
    QStringList keyFields() const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // While disabled (nested calls count), bound grids do not follow each change; they catch up
    // at the last enableControls(). Dataset events still fire.
    void disableControls() { ++m_controlsDisabled; }
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // A shared dataset serves several routines by turns, each under a DatasetLease: a second
    // lease while one is held is refused, and the dataset cannot be opened, run or given a new
    // statement without one, so that no routine closes the rows another one is iterating.
    void setShared(bool shared) { m_shared = shared; }
    bool isShared() const { return m_shared; }
    bool isLeased() const { return m_leased; }

    // Local sort of the buffered rows, "Field1;Field2 DESC"; the server is not asked again.
    void setIndexFieldNames(const QString &fields);
    QString indexFieldNames() const { return m_indexFieldNames; }

signals:
    void afterOpen();
    void beforeClose();
    void afterClose();
    void afterRefresh();
    void newRecord(); // a new record was started; set default values here
    void afterInsert();
    void afterEdit();
    // Cancelling the edits here (cancel()) stops the post without an error.
    void beforePost();
    void afterPost();
    void afterCancel();
    void beforeDelete();
    void afterDelete();
    void afterScroll();
    void fieldChanged(platform::Field *field);
    void stateChanged();

    // For models: changes of the row buffer.
    void rowsAboutToBeReset();
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void controlsEnabled();

protected:
    // The statement open() runs (parameters already in place).
    virtual QString selectStatement() const = 0;
    // The table edits go to when none is set.
    virtual QString defaultUpdatingTable() const { return {}; }
    // Names under which the updating table's columns appear in the result (table, alias); a
    // column of another table of a join is never written.
    virtual QStringList updatingOrigins() const;
    bool updatingTableIsDefault() const { return m_updatingTable.isEmpty(); }
    // Called when the statement text changes: a new SELECT may bring other columns.
    void statementChanged();
    // Throws DatabaseError for a shared dataset used without a lease.
    void requireLease() const;
    QSqlDatabase sqlDatabase() const;
    QString connectionName() const;

private:
    friend class Field;
    friend class DatasetLease;
    QVariant currentValue(int fieldIndex) const;
    void assignFieldValue(Field &field, const QVariant &value);
    QVariant oldValue(int fieldIndex) const;

    void fetch();
    void buildFields(const class QSqlRecord &record);
    void setState(DatasetState state);
    void moveTo(int row);
    void startNewRecord(int position);
    void prepareWriteInfo();
    void postInsert();
    void postEdit();
    // Drops the record being edited and goes back to browsing.
    void leaveEditing();
    bool reloadRow(QVariantList &row);
    QString whereKey(const QVariantList &row, QVariantList *binds) const;
    void sortRows();
    bool rowMatches(const QVariantList &row, const QList<int> &cols, const QVariantList &values,
        LocateOptions options) const;
    QVariantList locateValues(
        const QList<int> &cols, const QVariantList &values, LocateOptions options) const;

    QPointer<Connection> m_connection;
    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> index
    QList<QVariantList> m_rows;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;

    DatasetState m_state = DatasetState::Inactive;
    QVariantList m_editRow;
    QVariantList m_oldRow;
    QList<bool> m_assigned;
    bool m_modified = false;
    int m_insertPos = 0;

    QString m_updatingTable;
    QString m_keyFieldNames;
    bool m_readOnly = false;
    bool m_writeInfoReady = false;
    QString m_writeTable;
    QList<int> m_keyCols;
    QList<int> m_writableCols;
    QString m_reloadColumns; // the writable columns, quoted, as reloadRow selects them

    QString m_indexFieldNames;
    bool m_sortedLocally = false;
    int m_controlsDisabled = 0;
    qint64 m_nextSeq = 0;
    bool m_shared = false;
    bool m_leased = false;
};

// The use of a shared dataset by one routine; the dataset is closed when the lease ends.
//
//     DatasetLease lease(*DtMod->MyQGen); // throws while another routine holds it
class DatasetLease
{
public:
    explicit DatasetLease(Dataset &dataset);
    ~DatasetLease();
    DatasetLease(const DatasetLease &) = delete;
    DatasetLease &operator=(const DatasetLease &) = delete;

private:
    Dataset &m_dataset;
};

// While one lives on a thread, the datasets written on that thread read each table's columns and
// primary key from the server once (a batch that builds many drafts); without one, every dataset
// reads them before its first write, as always. Nested scopes share the outermost one's.
class WriteInfoScope
{
public:
    WriteInfoScope();
    ~WriteInfoScope();
    WriteInfoScope(const WriteInfoScope &) = delete;
    WriteInfoScope &operator=(const WriteInfoScope &) = delete;
};

// `name` or `schema`.`name`, quoted for MySQL.
QString quoteIdentifier(const QString &name);

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::LocateOptions)
