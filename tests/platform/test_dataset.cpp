#include "platform/db/query.h"
#include "platform/db/table.h"
#include "tests/platform/test_db_fixture.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QThreadPool>
#include <cstring>
#include <memory>

using platform::DatabaseError;
using platform::DatasetState;
using platform::FieldKind;
using platform::Query;
using platform::Table;
using testsupport::ConnectionTest;

namespace {

class DatasetTest : public ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        if (HasFatalFailure())
            return;
        exec("CREATE TABLE articulo (id INT AUTO_INCREMENT PRIMARY KEY, codigo VARCHAR(10) NOT "
             "NULL UNIQUE, nombre VARCHAR(40), precio DECIMAL(15,2), activo TINYINT(1) NOT NULL "
             "DEFAULT 1, alta DATE, estado INT NOT NULL DEFAULT 20) "
             "CHARACTER SET latin1 COLLATE latin1_spanish_ci");
        exec("INSERT INTO articulo (codigo, nombre, precio, activo, alta) VALUES "
             "('00001', 'Tornillo', 10.50, 1, '2024-01-15'),"
             "('00002', 'Tuerca', 3.25, 1, '2024-02-01'),"
             "('00003', 'Arandela', NULL, 0, NULL),"
             "('00004', 'Peña', 1234567890123.45, 1, '2024-03-31'),"
             "('00005', 'Clavo', 0.10, 1, '2024-04-01')");
    }

    QStringList walk(Query &q, const QString &field)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(field).asString();
        return out;
    }
};

} // namespace

TEST_F(DatasetTest, CursorWalksForwardAndBackward)
{
    Query q(conn.get());
    q.setSql({ "SELECT codigo, nombre", "FROM articulo", "ORDER BY codigo" });
    q.open();
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(walk(q, "codigo"), (QStringList { "00001", "00002", "00003", "00004", "00005" }));
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 5); // Eof stays on the last record

    QStringList back;
    for (q.last(); !q.bof(); q.prior())
        back << q.fieldByName("CODIGO").asString();
    EXPECT_EQ(back, (QStringList { "00005", "00004", "00003", "00002", "00001" }));
    EXPECT_EQ(q.recNo(), 1);

    q.setRecNo(3);
    EXPECT_EQ(q.fieldByName("nombre").asString(), "Arandela");
    q.moveBy(10);
    EXPECT_EQ(q.recNo(), 5);
    EXPECT_TRUE(q.eof());

    // An empty result is at Eof and Bof at once; fields read as empty.
    q.close();
    q.setSqlText("SELECT codigo FROM articulo WHERE id < 0");
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_TRUE(q.fieldByName("codigo").asString().isEmpty());
    EXPECT_EQ(q.fieldByName("codigo").asInteger(), 0);

    // Closed: no rows; a missing field is an error with its name.
    q.close();
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.recordCount(), 0);
    q.open();
    try {
        q.fieldByName("NoExiste");
        FAIL() << "expected an error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("NoExiste"));
    }
}

TEST_F(DatasetTest, RealColumnsReadAsTheServerWritesThem)
{
    // The server sends a DOUBLE as text, which the dataset turns into the same double as the
    // server holds, whatever its form: sign, exponent, many digits, extremes, zero, NULL.
    exec("CREATE TABLE reales (id INT PRIMARY KEY, r DOUBLE)");
    exec("INSERT INTO reales VALUES (1, 1/3), (2, -2.5e-7), (3, 1.7976931348623157e308), "
         "(4, -1e-300), (5, -0.0), (6, 123456789012345680000), (7, 0.1 + 0.2), (8, NULL), "
         "(9, -33333.333333333336), (10, 2.2250738585072014e-308)");
    Query q(conn.get());
    q.setSqlText("SELECT id, r, CAST(r AS CHAR) AS texto FROM reales ORDER BY id");
    q.open();
    ASSERT_EQ(q.recordCount(), 10);
    for (q.first(); !q.eof(); q.next()) {
        const QVariant v = q.fieldByName("r").value();
        if (q.fieldByName("id").asInteger() == 8) {
            EXPECT_TRUE(v.isNull());
            continue;
        }
        ASSERT_EQ(v.typeId(), QMetaType::Double) << q.fieldByName("id").asInteger();
        bool ok = false;
        const double esperado = q.fieldByName("texto").asString().toDouble(&ok);
        ASSERT_TRUE(ok) << qPrintable(q.fieldByName("texto").asString());
        EXPECT_EQ(std::memcmp(&esperado, v.constData(), sizeof esperado), 0)
            << qPrintable(q.fieldByName("texto").asString());
    }
}

TEST_F(DatasetTest, FieldsHaveKindsAndExactDecimals)
{
    exec("CREATE TABLE tipos (id BIGINT PRIMARY KEY, chico SMALLINT, real_ DOUBLE, "
         "monto DECIMAL(20,2), bandera TINYINT(1), fecha DATE, momento DATETIME, hora TIME, "
         "texto TEXT, datos BLOB)");
    exec("INSERT INTO tipos VALUES (9007199254740993, -5, 0.1, 123456789012345678.91, 1, "
         "'2024-02-29', '2024-02-29 13:45:10', '08:30:00', 'largo', x'00ff')");
    Query q(conn.get());
    q.setSqlText("SELECT * FROM tipos");
    q.open();
    struct Case
    {
        const char *field;
        FieldKind kind;
        QString asString;
    };
    const QList<Case> cases = {
        { "id", FieldKind::LargeInt, "9007199254740993" },
        { "chico", FieldKind::Integer, "-5" },
        { "real_", FieldKind::Float, "0.1" },
        { "monto", FieldKind::Decimal, "123456789012345678.91" },
        { "bandera", FieldKind::Boolean, "True" },
        { "fecha", FieldKind::Date, "29/02/2024" },
        { "momento", FieldKind::DateTime, "29/02/2024 13:45:10" },
        { "hora", FieldKind::Time, "08:30:00" },
        { "texto", FieldKind::String, "largo" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(q.fieldByName(c.field).kind(), c.kind) << c.field;
        EXPECT_EQ(q.fieldByName(c.field).asString(), c.asString) << c.field;
    }
    EXPECT_EQ(q.fieldByName("id").asInteger(), 9007199254740993LL);
    EXPECT_EQ(q.fieldByName("monto").asDecimal(), "123456789012345678.91");
    EXPECT_DOUBLE_EQ(q.fieldByName("real_").asFloat(), 0.1);
    EXPECT_TRUE(q.fieldByName("bandera").asBoolean());
    EXPECT_EQ(q.fieldByName("fecha").asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(
        q.fieldByName("momento").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_EQ(q.fieldByName("datos").kind(), FieldKind::Blob);
    EXPECT_EQ(q.fieldByName("datos").asBytes(), QByteArray("\x00\xff", 2));
    EXPECT_EQ(q.fieldByName("monto").scale(), 2);
}

TEST_F(DatasetTest, ParametersAreWrittenSafely)
{
    Query q(conn.get());
    // A value that would end the literal and stack a statement must stay a value.
    exec(
        "INSERT INTO articulo (codigo, nombre) VALUES ('00009', 'O''Brien \\\\'' ; DROP TABLE x')");
    q.setSql({ "SELECT codigo FROM articulo", "WHERE nombre = :nombre AND estado = :estado" });
    EXPECT_EQ(q.paramNames(), (QStringList { "nombre", "estado" }));
    q.paramByName("nombre").setAsString("O'Brien \\' ; DROP TABLE x");
    q.paramByName("Estado").setAsInteger(20);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("codigo").asString(), "00009");

    // Exact decimals, dates, NULL, and ":=" / quoted colons that are not parameters.
    q.setSql({ "SELECT @v:= 1 AS v, '12:30:00' AS h, codigo FROM articulo",
        "WHERE precio = :precio AND alta >= :desde AND (:nada IS NULL)" });
    EXPECT_EQ(q.paramNames(), (QStringList { "precio", "desde", "nada" }));
    q.paramByName("precio").setAsDecimal("1234567890123.45");
    q.paramByName("desde").setAsDate(QDate(2024, 3, 1));
    q.paramByName("nada").setNull();
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("codigo").asString(), "00004");
    EXPECT_EQ(q.fieldByName("h").asString(), "12:30:00");

    // A malformed decimal and a missing value are refused before anything runs.
    q.close();
    q.paramByName("precio").setAsDecimal("1; DROP TABLE articulo");
    EXPECT_THROW(q.open(), DatabaseError);
    q.paramByName("precio").clear();
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM articulo").toInt(), 6);

    // execSql for statements without rows.
    Query u(conn.get());
    u.setSqlText("UPDATE articulo SET estado = :e WHERE codigo IN ('00001', '00002')");
    u.paramByName("e").setAsInteger(22);
    EXPECT_EQ(u.execSql(), 2);
    u.setSqlText("UPDATE articulo SET nocolumna = 1");
    try {
        u.execSql();
        FAIL() << "expected a server error";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.nativeCode(), 1054);
    }
}

// Columns and parameters are found by name whatever its case and the spaces around it, accented
// names included; a name repeated by a join finds its first column.
TEST_F(DatasetTest, NamesAreFoundWhateverTheirCase)
{
    Query q(conn.get());
    q.setSqlText(QString::fromUtf8("SELECT A.codigo, 7 AS `Año`, B.codigo, A.precio AS `PRECIO_Ñ` "
                                   "FROM articulo AS A JOIN articulo AS B ON B.id = A.id + 1 "
                                   "WHERE A.codigo = :Código AND A.estado = :ESTADO"));
    EXPECT_EQ(q.paramNames(), (QStringList { QString::fromUtf8("Código"), "ESTADO" }));
    q.paramByName(QString::fromUtf8(" CÓDIGO ")).setAsString("00001");
    q.paramByName("estado").setAsInteger(20);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    const std::pair<const char *, QVariant> casos[] = {
        { "codigo", "00001" },
        { "CODIGO", "00001" },
        { "  Codigo\t", "00001" },
        { "año", 7 },
        { "AÑO", 7 },
        { "precio_ñ", "10.50" },
    };
    for (const auto &[nombre, valor] : casos) {
        const platform::Field *f = q.findField(QString::fromUtf8(nombre));
        ASSERT_NE(f, nullptr) << nombre;
        EXPECT_EQ(f->value().toString(), valor.toString()) << nombre;
    }
    EXPECT_EQ(q.findField("ano"), nullptr);
    EXPECT_EQ(q.findField("codigo2"), nullptr);
    EXPECT_THROW(q.fieldByName("nada"), DatabaseError);

    // A parameter named with other letters is another one, and missing.
    q.close();
    q.clearParams();
    q.paramByName("Codigo").setAsString("00001");
    q.paramByName("estado").setAsInteger(20);
    EXPECT_THROW(q.open(), DatabaseError);
}

// Numbers, dates and times become the literals the server reads: four-digit years, milliseconds
// only when there are some.
TEST_F(DatasetTest, NumbersDatesAndTimesAreWrittenAsPlainLiterals)
{
    const QDate dia(2024, 2, 9);
    const std::pair<QVariant, const char *> casos[] = {
        { -42, "-42" },
        { qint64(-9223372036854775807LL - 1), "-9223372036854775808" },
        { quint64(18446744073709551615ULL), "18446744073709551615" },
        { 7u, "7" },
        { dia, "'2024-02-09'" },
        { QDate(99, 12, 31), "'0099-12-31'" },
        { QDateTime(dia, QTime(7, 5, 3)), "'2024-02-09 07:05:03'" },
        { QDateTime(dia, QTime(23, 59, 59, 7)), "'2024-02-09 23:59:59.007'" },
        { QDateTime(QDate(1, 1, 1), QTime(0, 0)), "'0001-01-01 00:00:00'" },
        { QTime(8, 30), "'08:30:00'" },
        { QDate(), "NULL" },
        { QDateTime(), "NULL" },
        { QVariant(QMetaType::fromType<int>()), "NULL" },
    };
    for (const auto &[valor, literal] : casos)
        EXPECT_EQ(platform::sqlLiteral(conn->sqlDatabase(), valor), QString::fromLatin1(literal))
            << literal;
}

// A text the Latin-1 columns cannot hold (an emoji typed into a search box) is a text that
// matches nothing there, never a server error; a Unicode column still finds it, and a text with
// only Latin-1 characters compares as the column's Spanish collation says ("ñ" is not "n").
TEST_F(DatasetTest, ATextOutsideLatin1MatchesNothingInLatin1Columns)
{
    exec("CREATE TABLE nota (id INT PRIMARY KEY, texto VARCHAR(20)) CHARACTER SET utf8mb4");
    exec("INSERT INTO nota VALUES (1, 'Hola \xF0\x9F\x98\x80'), (2, 'Hola')");
    struct Caso
    {
        const char *sql;
        QString valor;
        int filas;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const Caso casos[] = {
        { "SELECT id FROM articulo WHERE nombre LIKE :v", QStringLiteral("%") + emoji + u'%', 0 },
        { "SELECT id FROM articulo WHERE nombre = :v OR codigo = :v", emoji, 0 },
        { "SELECT id FROM articulo WHERE nombre LIKE CONCAT('%', :v, '%') ESCAPE '!'", emoji, 0 },
        { "SELECT id FROM nota WHERE texto LIKE :v", QStringLiteral("%") + emoji, 1 },
        { "SELECT id FROM articulo WHERE nombre LIKE :v", QStringLiteral("Pe\u00f1%"), 1 },
        { "SELECT id FROM articulo WHERE nombre LIKE :v", QStringLiteral("Pen%"), 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        Query q(conn.get());
        q.setSqlText(QString::fromLatin1(c.sql));
        q.paramByName("v").setAsString(c.valor);
        ASSERT_NO_THROW(q.open());
        EXPECT_EQ(q.recordCount(), c.filas);
    }
}

TEST_F(DatasetTest, OpensRowsOfAStoredProcedureCall)
{
    exec("CREATE PROCEDURE listar(IN p_desde VARCHAR(10)) "
         "BEGIN SELECT codigo, precio FROM articulo WHERE codigo >= p_desde ORDER BY codigo; END");
    Query q(conn.get());
    q.setSqlText("CALL listar(:desde)");
    for (int round = 0; round < 2; ++round) { // the connection stays in sync
        q.close();
        q.paramByName("desde").setAsString("00004");
        q.open();
        ASSERT_EQ(q.recordCount(), 2);
        EXPECT_EQ(q.fieldByName("precio").asDecimal(), "1234567890123.45");
    }
    EXPECT_EQ(scalar("SELECT 1").toInt(), 1);
    Query other(conn.get());
    other.setSqlText("SELECT COUNT(*) AS n FROM articulo");
    other.open();
    EXPECT_EQ(other.fieldByName("n").asInteger(), 5);
}

TEST_F(DatasetTest, LocateFindsByValue)
{
    Query q(conn.get());
    q.setSqlText("SELECT * FROM articulo ORDER BY codigo");
    q.open();
    struct Case
    {
        const char *name;
        QString fields;
        QVariantList values;
        platform::LocateOptions options;
        QString expectCodigo; // empty: not found
    };
    const QList<Case> cases = {
        { "string exact", "codigo", { "00003" }, {}, "00003" },
        { "integer typed as text", "id", { "4" }, {}, "00004" },
        { "case differs", "nombre", { "tuerca" }, {}, "" },
        { "case insensitive", "nombre", { "tuerca" }, platform::LocateCaseInsensitive, "00002" },
        { "partial key", "nombre", { "Tor" }, platform::LocatePartialKey, "00001" },
        { "decimal with other scale", "precio", { "10.5" }, {}, "00001" },
        { "decimal from double", "precio", { 0.1 }, {}, "00005" },
        { "null value", "precio", { QVariant() }, {}, "00003" },
        { "two fields", "activo;alta", { true, QDate(2024, 3, 31) }, {}, "00004" },
        { "accented text", "nombre", { QString::fromUtf8("Peña") }, {}, "00004" },
        { "not found", "codigo", { "99999" }, {}, "" },
    };
    for (const Case &c : cases) {
        q.setRecNo(2);
        const bool found = q.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, !c.expectCodigo.isEmpty()) << c.name;
        EXPECT_EQ(q.fieldByName("codigo").asString(),
            c.expectCodigo.isEmpty() ? QString("00002") : c.expectCodigo)
            << c.name;
    }
}

TEST_F(DatasetTest, RefreshStaysOnTheSameRecord)
{
    Query q(conn.get());
    q.setSqlText("SELECT id, codigo, nombre FROM articulo ORDER BY nombre");
    q.open();
    ASSERT_TRUE(q.locate("codigo", "00002"));
    const int before = q.recNo();
    // Another workstation adds rows that sort before it and renames it.
    exec("INSERT INTO articulo (codigo, nombre) VALUES ('00010', 'AAA'), ('00011', 'AAB')");
    exec("UPDATE articulo SET nombre = 'Tuerca M6' WHERE codigo = '00002'");
    QSignalSpy scrolled(&q, &platform::Dataset::afterScroll);
    q.refresh();
    EXPECT_EQ(q.recordCount(), 7);
    EXPECT_EQ(q.fieldByName("codigo").asString(), "00002");
    EXPECT_EQ(q.fieldByName("nombre").asString(), "Tuerca M6");
    EXPECT_EQ(q.recNo(), before + 2);
    EXPECT_GE(scrolled.count(), 1);

    // When the record is gone, the same record number is kept (or the last one).
    exec("DELETE FROM articulo WHERE codigo = '00002'");
    const int at = q.recNo();
    q.refresh();
    EXPECT_EQ(q.recNo(), std::min(at, q.recordCount()));

    // Without a key (no table), the record number is kept.
    Query s(conn.get());
    s.setSqlText("SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3");
    s.open();
    s.setRecNo(2);
    s.refresh();
    EXPECT_EQ(s.recNo(), 2);
    EXPECT_EQ(s.fieldByName("n").asInteger(), 2);
}

// A statement of the caller's wrote the row: the record takes those values without a read, stays
// unmodified, and a later edit writes only what changes from them (an edit back to the value the
// record held before the statement is a change, and is written).
TEST_F(DatasetTest, TakesStoredValuesWithoutReadingThemAgain)
{
    Query q(conn.get());
    q.setSqlText("SELECT * FROM articulo ORDER BY codigo");
    q.open();
    ASSERT_TRUE(q.locate("codigo", "00002"));
    exec("UPDATE articulo SET nombre = 'Tuerca M6', precio = 4.10, alta = '2024-05-02' "
         "WHERE codigo = '00002'");
    QSignalSpy cambiada(&q, &platform::Dataset::rowChanged);
    EXPECT_TRUE(q.takeStoredValues({ { QStringLiteral("NOMBRE"), QStringLiteral("Tuerca M6") },
        { QStringLiteral("precio"), QStringLiteral("4.10") },
        { QStringLiteral("alta"), QDate(2024, 5, 2) }, { QStringLiteral("sin_columna"), 1 } }));
    EXPECT_EQ(cambiada.count(), 1);
    EXPECT_FALSE(q.isModified());
    EXPECT_EQ(q.fieldByName("nombre").asString(), "Tuerca M6");
    EXPECT_EQ(q.fieldByName("precio").asDecimal(), "4.10");
    EXPECT_EQ(q.fieldByName("alta").asDate(), QDate(2024, 5, 2));
    EXPECT_EQ(q.fieldByName("codigo").asString(), "00002");

    q.edit();
    q.fieldByName("nombre").setAsString("Tuerca");
    q.post();
    EXPECT_EQ(scalar("SELECT nombre FROM articulo WHERE codigo = '00002'").toString(), "Tuerca");

    // A value that does not fit its column changes nothing; editing or without a record, neither.
    EXPECT_FALSE(q.takeStoredValues({ { QStringLiteral("nombre"), QStringLiteral("Otra") },
        { QStringLiteral("alta"), QStringLiteral("no es fecha") } }));
    EXPECT_EQ(q.fieldByName("nombre").asString(), "Tuerca");
    q.edit();
    EXPECT_FALSE(q.takeStoredValues({ { QStringLiteral("nombre"), QStringLiteral("Otra") } }));
    q.cancel();
    Query vacia(conn.get());
    vacia.setSqlText("SELECT * FROM articulo WHERE codigo = 'ninguno'");
    vacia.open();
    EXPECT_FALSE(vacia.takeStoredValues({ { QStringLiteral("nombre"), QStringLiteral("Otra") } }));
}

TEST_F(DatasetTest, InsertEditPostDelete)
{
    Query q(conn.get());
    q.setSqlText("SELECT * FROM articulo ORDER BY codigo");
    q.open();
    QSignalSpy posted(&q, &platform::Dataset::afterPost);

    // Append: the server's auto-increment id and defaults come back into the record.
    q.append();
    EXPECT_EQ(q.state(), DatasetState::Insert);
    EXPECT_FALSE(q.isModified());
    q.fieldByName("codigo").setAsString("00006");
    q.fieldByName("nombre").setAsString(QString::fromUtf8("Ñandú"));
    q.fieldByName("precio").setAsDecimal("99999999999.99");
    EXPECT_TRUE(q.isModified());
    q.post();
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(q.recordCount(), 6);
    EXPECT_EQ(q.recNo(), 6);
    EXPECT_EQ(q.fieldByName("id").asInteger(), 6);
    EXPECT_EQ(q.fieldByName("estado").asInteger(), 20);
    EXPECT_TRUE(q.fieldByName("activo").asBoolean());
    EXPECT_EQ(scalar("SELECT CONCAT(nombre, '|', precio) FROM articulo WHERE id = 6").toString(),
        QString::fromUtf8("Ñandú|99999999999.99"));

    // Edit: only the changed column is written, with the exact decimal.
    ASSERT_TRUE(q.locate("codigo", "00002"));
    q.edit();
    q.fieldByName("precio").setAsFloat(0.1 + 0.2);
    q.fieldByName("alta").setNull();
    q.post();
    EXPECT_EQ(scalar("SELECT CAST(precio AS CHAR) FROM articulo WHERE codigo = '00002'").toString(),
        "0.30");
    EXPECT_TRUE(scalar("SELECT alta FROM articulo WHERE codigo = '00002'").isNull());
    EXPECT_EQ(q.fieldByName("precio").asDecimal(), "0.30"); // as the server stored it

    // A failing post raises the server's error and keeps the record in editing.
    q.append();
    q.fieldByName("codigo").setAsString("00001");
    try {
        q.post();
        FAIL() << "expected a duplicate key";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.nativeCode(), 1062);
    }
    EXPECT_EQ(q.state(), DatasetState::Insert);
    EXPECT_EQ(q.recordCount(), 6);
    q.fieldByName("codigo").setAsString("00007");
    q.post();
    EXPECT_EQ(q.recordCount(), 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM articulo").toInt(), 7);

    // Delete.
    ASSERT_TRUE(q.locate("codigo", "00003"));
    const int rec = q.recNo();
    q.remove();
    EXPECT_EQ(q.recordCount(), 6);
    EXPECT_EQ(q.recNo(), rec);
    EXPECT_EQ(q.fieldByName("codigo").asString(), "00004");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM articulo WHERE codigo = '00003'").toInt(), 0);

    // Cancel leaves nothing; a value cannot be set outside editing.
    q.edit();
    q.fieldByName("nombre").setAsString("cambiado");
    q.cancel();
    EXPECT_EQ(q.fieldByName("nombre").asString(), QString::fromUtf8("Peña"));
    EXPECT_THROW(q.fieldByName("nombre").setAsString("x"), DatabaseError);
    EXPECT_THROW(q.fieldByName("precio").setAsString("x"), DatabaseError); // not in edit anyway
    q.edit();
    EXPECT_THROW(q.fieldByName("precio").setAsString("doce"), DatabaseError);
    q.cancel();
    EXPECT_EQ(posted.count(), 3);
}

// Records are written in one statement with the values as escaped literals: every kind of value
// lands as typed, a null text is NULL and an empty one is empty, and no character of a value (a
// quote, a backslash, a question mark, a zero byte) or of a column's name changes the statement.
TEST_F(DatasetTest, RecordsAreWrittenAsTypedWhateverTheyHold)
{
    exec("CREATE TABLE valores (id INT AUTO_INCREMENT PRIMARY KEY, `dice?` VARCHAR(60), "
         "otro VARCHAR(20), real_ DOUBLE, monto DECIMAL(20,2), bandera TINYINT(1), fecha DATE, "
         "momento DATETIME(3), hora TIME, datos BLOB) CHARACTER SET utf8mb4");
    const QString raro = QString::fromUtf8("O'Brien \\' ? ; DROP TABLE x -- Ñ\x01") + QChar(0)
        + QStringLiteral("fin");
    Query q(conn.get());
    q.setSqlText("SELECT * FROM valores");
    q.open();
    q.append();
    q.fieldByName("dice?").setAsString(raro);
    q.fieldByName("otro").setAsString(QString()); // null: NULL
    q.fieldByName("real_").setAsFloat(0.1);
    q.fieldByName("monto").setAsDecimal("123456789012345678.91");
    q.fieldByName("bandera").setAsBoolean(true);
    q.fieldByName("fecha").setAsDate(QDate(2024, 2, 29));
    q.fieldByName("momento").setAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250)));
    q.fieldByName("hora").setAsString("08:30:00");
    q.fieldByName("datos").setValue(QByteArray("\x00'\xff?", 4));
    q.post();
    EXPECT_EQ(q.fieldByName("id").asInteger(), 1);
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', ISNULL(otro), real_, monto, bandera, fecha, momento, "
                     "hora, HEX(datos)) FROM valores")
                  .toString(),
        "1|0.1|123456789012345678.91|1|2024-02-29|2024-02-29 13:45:10.250|08:30:00|0027FF3F");
    EXPECT_EQ(scalar("SELECT `dice?` FROM valores").toString(), raro);

    // An edit writes the changed columns only; an empty text is empty, not NULL.
    q.edit();
    q.fieldByName("otro").setAsString(QStringLiteral(""));
    q.fieldByName("dice?").setAsString(QStringLiteral("?"));
    q.post();
    EXPECT_EQ(scalar("SELECT CONCAT(ISNULL(otro), '[', otro, ']', `dice?`, monto) FROM valores")
                  .toString(),
        "0[]?123456789012345678.91");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM articulo").toInt(), 5);
}

// While a WriteInfoScope lives, the datasets written read a table's key from the server once.
TEST_F(DatasetTest, AWriteInfoScopeReadsATablesKeyOnce)
{
    const auto claves = [&] {
        QSqlQuery s(conn->sqlDatabase());
        s.exec("SHOW SESSION STATUS LIKE 'Com_show_keys'");
        return s.next() ? s.value(1).toInt() : -1;
    };
    const auto renombrar = [&](const QString &codigo, const QString &nombre) {
        Query q(conn.get());
        q.setSqlText("SELECT * FROM articulo WHERE codigo = '" + codigo + "'");
        q.open();
        q.edit();
        q.fieldByName("nombre").setAsString(nombre);
        q.post();
    };
    int antes = claves();
    renombrar("00001", "uno");
    renombrar("00002", "dos");
    EXPECT_EQ(claves() - antes, 2);
    {
        platform::WriteInfoScope scope;
        antes = claves();
        renombrar("00001", "uno bis");
        renombrar("00002", "dos bis");
        renombrar("00003", "tres bis");
        EXPECT_EQ(claves() - antes, 1);
    }
    antes = claves();
    renombrar("00004", "cuatro");
    EXPECT_EQ(claves() - antes, 1);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(nombre ORDER BY codigo) FROM articulo").toString(),
        "uno bis,dos bis,tres bis,cuatro,Clavo");
}

TEST_F(DatasetTest, MovingOrBeforePostHandlersDecideTheWrite)
{
    exec("CREATE TRIGGER articulo_bu BEFORE UPDATE ON articulo FOR EACH ROW "
         "SET NEW.nombre = UPPER(NEW.nombre)");
    Query q(conn.get());
    q.setSqlText("SELECT id, codigo, nombre FROM articulo ORDER BY codigo");
    q.open();

    // Moving with a modified record posts it; the trigger's change comes back.
    q.edit();
    q.fieldByName("nombre").setAsString("tornillo largo");
    q.next();
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(
        scalar("SELECT nombre FROM articulo WHERE codigo = '00001'").toString(), "TORNILLO LARGO");
    q.prior();
    EXPECT_EQ(q.fieldByName("nombre").asString(), "TORNILLO LARGO");

    // A before-post handler that cancels stops the post silently.
    int handlerCalls = 0;
    QObject::connect(&q, &platform::Dataset::beforePost, [&] {
        ++handlerCalls;
        if (q.fieldByName("codigo").asString().isEmpty())
            q.cancel();
    });
    q.append();
    q.fieldByName("nombre").setAsString("sin código");
    q.post();
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(q.state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM articulo").toInt(), 5);

    // An unmodified edit is cancelled by moving: no statement reaches the server.
    q.first();
    q.edit();
    q.next();
    EXPECT_EQ(handlerCalls, 1);
}

// A join edits its first table only; columns of the other table (even with the same name) and
// computed columns are never written.
TEST_F(DatasetTest, JoinWritesOnlyTheFirstTable)
{
    exec("CREATE TABLE rubro (id INT PRIMARY KEY, nombre VARCHAR(20))");
    exec("INSERT INTO rubro VALUES (1, 'Ferretería'), (2, 'Bazar')");
    exec("ALTER TABLE articulo ADD id_rubro INT");
    exec("UPDATE articulo SET id_rubro = 1");
    Query q(conn.get());
    q.setSql({ "SELECT A.id, A.codigo, A.nombre, A.id_rubro, R.id AS rid, R.nombre,",
        "       CONCAT(A.codigo, '-', R.nombre) AS etiqueta", "FROM articulo AS A",
        "JOIN rubro R ON (R.id = A.id_rubro)", "ORDER BY A.codigo" });
    q.open();
    EXPECT_EQ(q.updatingTable(), "articulo");
    EXPECT_EQ(q.fieldByName("nombre").asString(), "Tornillo"); // the first of the two
    q.edit();
    q.fieldByName("nombre").setAsString("Tornillo fino");
    q.field(5).setAsString("Cambiado"); // R.nombre
    q.fieldByName("etiqueta").setAsString("x");
    q.fieldByName("id_rubro").setAsInteger(2);
    q.post();
    EXPECT_EQ(q.keyFields(), QStringList { "id" });
    EXPECT_EQ(scalar("SELECT CONCAT(nombre, '|', id_rubro) FROM articulo WHERE codigo = '00001'")
                  .toString(),
        "Tornillo fino|2");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(nombre ORDER BY id) FROM rubro").toString(),
        QString::fromUtf8("Ferretería,Bazar"));
}

TEST_F(DatasetTest, LocalSortKeepsTheCurrentRecord)
{
    Query q(conn.get());
    q.setSqlText("SELECT codigo, nombre, precio FROM articulo ORDER BY codigo");
    q.open();
    ASSERT_TRUE(q.locate("codigo", "00004"));
    q.setIndexFieldNames("nombre DESC");
    EXPECT_EQ(q.fieldByName("codigo").asString(), "00004");
    EXPECT_EQ(walk(q, "nombre"),
        (QStringList { "Tuerca", "Tornillo", QString::fromUtf8("Peña"), "Clavo", "Arandela" }));
    q.setIndexFieldNames("precio");
    EXPECT_EQ(walk(q, "codigo"), (QStringList { "00003", "00005", "00002", "00001", "00004" }));
    // The sort survives a refresh.
    q.refresh();
    EXPECT_EQ(walk(q, "codigo"), (QStringList { "00003", "00005", "00002", "00001", "00004" }));
    // Clearing it gives back the server's order, still on the same record.
    q.setRecNo(2);
    q.setIndexFieldNames("");
    EXPECT_EQ(q.fieldByName("codigo").asString(), "00005");
    EXPECT_EQ(walk(q, "codigo"), (QStringList { "00001", "00002", "00003", "00004", "00005" }));
}

TEST_F(DatasetTest, TableFiltersOrdersAndWritesByItsKey)
{
    exec("CREATE TABLE sucursal (id_entidad INT, id_sucursal INT, nombre VARCHAR(20), "
         "PRIMARY KEY (id_entidad, id_sucursal))");
    exec("INSERT INTO sucursal VALUES (1, 1, 'Centro'), (1, 2, 'Norte'), (2, 1, 'Sur')");
    Table t(conn.get());
    t.setTableName("Sucursal");
    t.setFilterSql("id_entidad = 1");
    t.setOrderFields("id_sucursal DESC");
    t.open();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldByName("nombre").asString(), "Norte");
    t.edit();
    t.fieldByName("nombre").setAsString("Norte II");
    t.post();
    EXPECT_EQ(t.keyFields(), (QStringList { "id_entidad", "id_sucursal" }));
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(nombre ORDER BY id_entidad, id_sucursal) FROM sucursal")
                  .toString(),
        "Centro,Norte II,Sur");

    // A query over a table without a primary key cannot write, and says so.
    exec("CREATE TABLE suelta (a INT)");
    exec("INSERT INTO suelta VALUES (1)");
    Query q(conn.get());
    q.setSqlText("SELECT a FROM suelta");
    q.open();
    q.edit();
    q.fieldByName("a").setAsInteger(2);
    EXPECT_THROW(q.post(), DatabaseError);
    q.cancel();
    // Unless it is told which fields identify a row.
    q.setKeyFields("a");
    q.edit();
    q.fieldByName("a").setAsInteger(2);
    q.post();
    EXPECT_EQ(scalar("SELECT a FROM suelta").toInt(), 2);
}

TEST_F(ConnectionTest, ConnectionUsesTheProjectCollationAndExactDecimals)
{
    QSqlQuery q(conn->sqlDatabase());
    ASSERT_TRUE(q.exec("SELECT @@collation_connection, CAST(0.1 AS DECIMAL(30,20))"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "utf8mb4_unicode_ci");
    EXPECT_EQ(q.value(1).toString(), "0.10000000000000000000");

    // A user variable compared with a column no longer mixes collations.
    exec("CREATE TABLE cliente (nombre VARCHAR(20)) CHARACTER SET utf8mb4 "
         "COLLATE utf8mb4_unicode_ci");
    conn->execute("INSERT INTO cliente VALUES ('Peña')");
    conn->execute("SET @x = 'Peña'");
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM cliente WHERE nombre = @x"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    q.finish();

    // Disconnecting announces itself once; reopening sets the collation again.
    QSignalSpy before(conn.get(), &platform::Connection::beforeDisconnect);
    conn->close();
    conn->close();
    EXPECT_EQ(before.count(), 1);
    ASSERT_TRUE(conn->open());
    QSqlQuery q2(conn->sqlDatabase());
    ASSERT_TRUE(q2.exec("SELECT @@collation_connection"));
    ASSERT_TRUE(q2.next());
    EXPECT_EQ(q2.value(0).toString(), "utf8mb4_unicode_ci");

    // A refused log-in is a false with the server's message, never an exception.
    auto bad = newConnection();
    bad->close();
    bad->setPassword("clave-equivocada");
    EXPECT_FALSE(bad->open());
    EXPECT_EQ(bad->lastErrorCode(), 1045);
    EXPECT_FALSE(bad->lastErrorText().isEmpty());
    EXPECT_THROW(conn->execute("SELEC 1"), DatabaseError);
}

// A local sort orders texts as the server's Spanish collation does ("ñ" after "n", accents and
// case aside), so a grid sorted by a title click agrees with ORDER BY.
TEST_F(DatasetTest, LocalSortOfTextsFollowsTheSpanishCollation)
{
    exec("CREATE TABLE nombres (id INT PRIMARY KEY, nombre VARCHAR(20)) "
         "CHARACTER SET latin1 COLLATE latin1_spanish_ci");
    exec(QString::fromUtf8("INSERT INTO nombres VALUES (1, 'Ñandú'), (2, 'Oso'), (3, 'nube'), "
                           "(4, 'Ángel'), (5, 'Zapato'), (6, 'Nacer'), (7, 'avión')"));
    Query server(conn.get());
    server.setSqlText("SELECT id, nombre FROM nombres ORDER BY nombre, id");
    server.open();
    Query local(conn.get());
    local.setSqlText("SELECT id, nombre FROM nombres ORDER BY id");
    local.open();
    local.setIndexFieldNames("nombre");
    EXPECT_EQ(walk(local, "nombre"), walk(server, "nombre"));
    EXPECT_EQ(walk(local, "nombre").indexOf(QString::fromUtf8("Ñandú")), 4);
}

// A large result's rows are freed on a worker thread when the dataset lets go of them: closing,
// reopening, refreshing and destroying at once never lose or mix rows, and values taken out before
// stay whole after the old rows are gone.
TEST_F(DatasetTest, ALargeResultFreedAsideIsReadWholeWhenReopenedAtOnce)
{
    constexpr int kFilas = 12000; // 60,000 values with the fetch order: freed aside
    exec("SET SESSION max_recursive_iterations = 20000");
    exec(QStringLiteral("CREATE TABLE grande (id INT PRIMARY KEY, texto VARCHAR(20), importe "
                        "DECIMAL(12,2)) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                        "FROM s WHERE n < %1) SELECT n AS id, CONCAT('Fila ', n) AS texto, "
                        "n * 1.25 AS importe FROM s")
             .arg(kFilas));
    auto esperado = [](int fila) {
        return QStringList { QString::number(fila + 1), QStringLiteral("Fila %1").arg(fila + 1),
            QString::number((fila + 1) * 125 / 100) + u'.'
                + QStringLiteral("%1").arg((fila + 1) * 125 % 100, 2, 10, QLatin1Char('0')) };
    };
    auto leida = [](const Query &q, int fila) {
        return QStringList { q.valueAt(fila, 0).toString(), q.valueAt(fila, 1).toString(),
            q.valueAt(fila, 2).toString() };
    };
    auto q = std::make_unique<Query>(conn.get());
    q->setSqlText(QStringLiteral("SELECT id, texto, importe FROM grande ORDER BY id"));
    q->open();
    const QString guardado = q->valueAt(kFilas - 1, 1).toString();
    const QVariant importe = q->valueAt(7, 2);
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        if (vuelta % 2 == 0) {
            q->close();
            q->open();
        } else {
            q->refresh();
        }
        ASSERT_EQ(q->recordCount(), kFilas) << vuelta;
        for (int fila : { 0, 1, kFilas / 2, kFilas - 1 })
            EXPECT_EQ(leida(*q, fila), esperado(fila)) << vuelta << " " << fila;
    }
    // A second dataset reads while the first one's rows go.
    Query otra(conn.get());
    otra.setSqlText(q->sqlText());
    q.reset();
    otra.open();
    ASSERT_EQ(otra.recordCount(), kFilas);
    EXPECT_EQ(leida(otra, kFilas - 1), esperado(kFilas - 1));
    otra.close();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(guardado, QStringLiteral("Fila %1").arg(kFilas));
    EXPECT_EQ(importe.toString(), QStringLiteral("10.00"));
}
