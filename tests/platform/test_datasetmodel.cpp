/*
 * Exercises the display formatting functions and the decimal text check first, then drives a
 * DatasetModel on top of a Query over a real table. The database tests share the fixture's
 * connection and the three rows that SetUp inserts. Changes are made through the Query and
 * observed as cells and Qt signals of the model, or made through the model and read back from the
 * dataset or by SQL. Steps inside a test build on each other: row numbers expected late in a test
 * depend on the earlier inserts and deletes.
 */
#include "platform/db/datasetmodel.h"
#include "platform/db/displayformat.h"
#include "platform/db/query.h"
#include "tests/platform/test_db_fixture.h"

#include <QSignalSpy>
#include <QTableView>

using platform::DatasetModel;
using platform::Query;
using testsupport::ConnectionTest;

TEST(DisplayFormat, NumbersAndDatesFollowTheMask)
{
    // The first character is the decimal separator and the second the group separator. The setting
    // belongs to no object, so it outlives this test unless it is set again.
    platform::setDisplaySeparators({ u',', u'.' });
    struct Case
    {
        QString value;
        QString mask;
        QString expected;
    };
    // Besides the half cases, -0.004 rounds to zero and must lose its minus sign, and 999.995
    // carries into a new thousands group. An empty mask keeps the decimals that are there but
    // drops trailing zeros, so 0.10 gives 0,1.
    const QList<Case> cases = {
        { "1234567.891", "#,##0.00", "1.234.567,89" },
        { "2.675", "0.00", "2,68" }, // exact half rounds up: no binary fraction
        { "-2.675", "0.00", "-2,68" },
        { "-0.004", "0.00", "0,00" },
        { "999.995", "#,##0.00", "1.000,00" },
        { "12", "0.00", "12,00" },
        { "1234567", ",0", "1.234.567" },
        { "1234.5", "", "1234,5" },
        { "0.10", "", "0,1" },
        { "5.5", "0", "6" },
        { "123.4567", "#,##0.0000", "123,4567" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::formatDecimalText(c.value, c.mask), c.expected)
            << c.value.toStdString() << " " << c.mask.toStdString();
    // The sum is slightly above 0.3 as a double; two decimals hide the excess.
    EXPECT_EQ(platform::formatNumber(0.1 + 0.2, "0.00"), "0,30");
    const QDateTime dt(QDate(2024, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(platform::formatDateTime(dt, "dd/mm/yyyy"), "05/03/2024");
    EXPECT_EQ(platform::formatDateTime(dt, "dd/mm/yyyy hh:nn:ss"), "05/03/2024 07:08:09");
    // Here mm follows hh and means minutes (08), while in dd/mm/yyyy it means the month (03).
    // Month and minute differ in dt so that a mix-up shows.
    EXPECT_EQ(platform::formatDateTime(dt, "d/m/yy hh:mm"), "5/3/24 07:08");
    // The comma and dot inside a mask mark roles, not literal characters: the same mask now prints
    // a comma between groups and a dot before the decimals.
    platform::setDisplaySeparators({ u'.', u',' });
    EXPECT_EQ(platform::formatDecimalText("1234.5", "#,##0.00"), "1,234.50");
    // The grid tests expect texts such as 1.234.567,50 without choosing separators themselves, so
    // the pair set just above must not stay in force.
    platform::setDisplaySeparators({});
}

// What a decimal parameter or typed amount must look like: plain ASCII digits, an optional
// minus sign and fraction; anything else is refused before it reaches a statement.
TEST(DisplayFormat, DecimalTextIsPlainDigitsWithAnOptionalSignAndFraction)
{
    const std::pair<const char *, bool> cases[] = {
        { "0", true }, { "-12.50", true }, { "1234567890123.45", true }, { "007", true },
        { "12\n", true }, // one final line break, as before
        { "", false }, { "-", false }, { "12.", false }, { ".5", false }, { "+1", false },
        { "--1", false }, { "1.2.3", false }, { "1e3", false }, { " 1", false }, { "1 ", false },
        { "1,5", false }, { "12\n\n", false }, { "1; DROP TABLE x", false },
        { "\xd9\xa1\xd9\xa2", false }, // Arabic-Indic digits are not ours
    };
    // The text is decoded as UTF-8 so that the last case arrives as two real non-ASCII digits and
    // not as four unrelated Latin-1 characters.
    for (const auto &[texto, valido] : cases)
        EXPECT_EQ(platform::isDecimalText(QString::fromUtf8(texto)), valido) << texto;
}

namespace {

class DatasetModelTest : public ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // statements below would run on a connection that may not be open.
        if (HasFatalFailure())
            return;
        exec("CREATE TABLE rubro (id INT AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(30), "
             "importe DECIMAL(15,2), activo TINYINT(1), alta DATE)");
        // The ids follow the insertion order, so ORDER BY id gives Ferretería, Bazar, Librería as
        // rows 0, 1 and 2. The NULL amount and NULL date sit in different rows.
        exec("INSERT INTO rubro (nombre, importe, activo, alta) VALUES "
             "('Ferretería', 1234567.5, 1, '2024-01-15'), ('Bazar', -3.25, 0, NULL), "
             "('Librería', NULL, 1, '2023-12-31')");
    }
};

} // namespace

TEST_F(DatasetModelTest, ShowsRowsAndColumnsWithTheFieldsFormats)
{
    Query q(conn.get());
    q.setSqlText("SELECT * FROM rubro ORDER BY id");
    // The model is created while the query is still closed: it reports no rows and must pick them
    // up from the later open() without being rebuilt.
    DatasetModel model(&q);
    EXPECT_EQ(model.rowCount(), 0);
    q.open();
    q.fieldByName("importe").setDisplayFormat("#,##0.00");
    q.fieldByName("activo").setDisplayValues(QString::fromUtf8("Sí"), "");
    q.fieldByName("alta").setDisplayFormat("dd/mm/yyyy");
    q.fieldByName("nombre").setDisplayLabel("Rubro");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    // The column is looked up by field name on every call, so the helper stays right after id is
    // hidden and the other columns shift left.
    auto cell = [&](int r, const char *f) {
        return model.data(model.index(r, model.columnOf(f))).toString();
    };
    EXPECT_EQ(cell(0, "nombre"), QString::fromUtf8("Ferretería"));
    EXPECT_EQ(cell(0, "importe"), "1.234.567,50");
    EXPECT_EQ(cell(1, "importe"), "-3,25");
    // A NULL amount shows as empty text, not as 0,00.
    EXPECT_EQ(cell(2, "importe"), "");
    EXPECT_EQ(cell(0, "activo"), QString::fromUtf8("Sí"));
    EXPECT_EQ(cell(1, "activo"), "");
    EXPECT_EQ(cell(0, "alta"), "15/01/2024");
    EXPECT_EQ(model.headerData(model.columnOf("nombre"), Qt::Horizontal).toString(), "Rubro");
    // Only the horizontal bit is compared, because the role's value may also carry a vertical
    // alignment flag.
    EXPECT_EQ(model.data(model.index(0, model.columnOf("importe")), Qt::TextAlignmentRole).toInt()
            & Qt::AlignRight,
        Qt::AlignRight);

    // Hidden fields leave the grid; the display settings survive a refresh.
    q.fieldByName("id").setVisible(false);
    // The column count is checked after this call, which makes the model take up the changed
    // visibility: five columns become four.
    model.refreshColumns();
    EXPECT_EQ(model.columnCount(), 4);
    q.refresh();
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(cell(0, "importe"), "1.234.567,50");

    // A grid binds to it and follows the cursor.
    QTableView view;
    view.setModel(&model);
    QSignalSpy current(&model, &DatasetModel::currentRowChanged);
    q.last();
    // Fatal on purpose: last() on an empty spy would be invalid. The row in the signal is
    // zero-based, so the third record is 2.
    ASSERT_GE(current.count(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), 2);
    // The opposite direction: moving the model's row moves the dataset's cursor, so the field
    // reads Bazar.
    model.setCurrentRow(1);
    EXPECT_EQ(q.fieldByName("nombre").asString(), "Bazar");
}

TEST_F(DatasetModelTest, FollowsInsertsDeletesAndEditsOfTheDataset)
{
    Query q(conn.get());
    q.setSqlText("SELECT * FROM rubro ORDER BY id");
    q.open();
    DatasetModel model(&q);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    q.append();
    q.fieldByName("nombre").setAsString("Juguetería");
    q.post();
    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row; with three rows before, the appended one is
    // row 3.
    EXPECT_EQ(inserted.first().at(1).toInt(), 3);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, model.columnOf("nombre"))).toString(),
        QString::fromUtf8("Juguetería"));

    q.first();
    // Ferretería goes, which leaves Bazar, Librería and Juguetería as rows 0, 1 and 2 for
    // everything below.
    q.remove();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);

    // While a record is edited the grid shows the edit; cancel brings the stored value back.
    q.edit();
    q.fieldByName("nombre").setAsString("Bazar y más");
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(0, model.columnOf("nombre"))).toString(),
        QString::fromUtf8("Bazar y más"));
    q.cancel();
    EXPECT_EQ(model.data(model.index(0, model.columnOf("nombre"))).toString(), "Bazar");

    // An editable grid writes through the dataset.
    model.setEditable(true);
    const QModelIndex importe = model.index(1, model.columnOf("importe"));
    EXPECT_TRUE(model.flags(importe) & Qt::ItemIsEditable);
    // Row 1 is Librería, whose amount was NULL. The SQL query reads the table itself, which shows
    // that setData stored the value without a separate post().
    EXPECT_TRUE(model.setData(importe, "10.05"));
    EXPECT_EQ(
        scalar("SELECT CAST(importe AS CHAR) FROM rubro WHERE nombre = 'Librería'").toString(),
        "10.05");
    EXPECT_FALSE(model.setData(importe, "diez"));
    EXPECT_FALSE(model.lastErrorText().isEmpty());
    // Drops any edit still pending after the refused value, so the loop below starts from a
    // dataset that is only browsing.
    q.cancel();

    // With controls disabled a loop of changes reaches the grid as one reset at the end.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy current(&model, &DatasetModel::currentRowChanged);
    // The spy still holds the insertion of Juguetería; it is emptied so that a count of 0 speaks
    // for the loop alone.
    inserted.clear();
    // Disabled twice to check that the calls nest: the first enableControls() must release
    // nothing, and only the second sends the reset.
    q.disableControls();
    q.disableControls();
    for (int i = 0; i < 3; ++i) {
        q.append();
        q.fieldByName("nombre").setAsString(QString("Nuevo %1").arg(i));
        q.post();
    }
    q.enableControls();
    EXPECT_EQ(resets.count(), 0);
    q.enableControls();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.data(model.index(5, model.columnOf("nombre"))).toString(), "Nuevo 2");

    // Sorting from the grid's header sorts the buffered rows.
    model.sort(model.columnOf("nombre"), Qt::DescendingOrder);
    // Descending order gives Nuevo 2, Nuevo 1, Nuevo 0, Librería, Juguetería, Bazar, so Librería
    // lands on row 3.
    EXPECT_EQ(model.data(model.index(0, model.columnOf("nombre"))).toString(), "Nuevo 2");
    EXPECT_EQ(model.data(model.index(3, model.columnOf("nombre"))).toString(),
        QString::fromUtf8("Librería"));
}
