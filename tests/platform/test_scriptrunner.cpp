/*
 * Checks how an SQL script is cut into statements and then executed in order on a real connection.
 * The splitter is tested alone on literal strings, with no server involved; the runner tests use
 * the DatabaseTest fixture's connection and look at the tables afterwards to confirm what ran. A
 * run stops at the first failing statement and leaves its position, text and server error number
 * in lastError, while executedCount tells how many statements succeeded.
 */
#include "platform/db/scriptrunner.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>

using platform::ScriptRunner;
using platform::splitSqlScript;
using testsupport::DatabaseTest;

// Statement boundaries on literal scripts: each case lists the statements expected.
TEST(SqlScriptSplitter, SplitsLikeTheCommandLineClient)
{
    struct Case
    {
        // Printed when a case fails, since the loop below reports the same source line for every
        // case.
        const char *name;
        QString script;
        QStringList expected;
    };
    // Expected statements carry neither their delimiter nor surrounding blanks, but keep the
    // comments in front of them; a piece holding only comments or blanks yields nothing. DELIMITER
    // lines are consumed and never appear as statements. For example, after "DELIMITER $$" the
    // semicolons inside BEGIN ... END are plain text, and the body ends at "END$$", which gives
    // "...END".
    const QList<Case> cases = {
        { "plain", "SELECT 1;\nSELECT 2;", { "SELECT 1", "SELECT 2" } },
        { "trailing without delimiter", "SELECT 1;\nSELECT 2\n", { "SELECT 1", "SELECT 2" } },
        { "empty statements dropped", ";;\n  ;\nSELECT 1;;", { "SELECT 1" } },
        { "semicolon in single quotes", "INSERT INTO t VALUES ('a;b');SELECT 2",
            { "INSERT INTO t VALUES ('a;b')", "SELECT 2" } },
        { "semicolon in double quotes and back-ticks", "SELECT \"x;y\", `c;d` FROM t; SELECT 3",
            { "SELECT \"x;y\", `c;d` FROM t", "SELECT 3" } },
        { "escaped quote", "SELECT 'it\\'s; fine';SELECT 'a''b;c'",
            { "SELECT 'it\\'s; fine'", "SELECT 'a''b;c'" } },
        { "backslash before closing quote", "SELECT 'c:\\\\';SELECT 2",
            { "SELECT 'c:\\\\'", "SELECT 2" } },
        { "dash comment kept", "-- first; not a split\nSELECT 1; -- tail;\nSELECT 2;",
            { "-- first; not a split\nSELECT 1", "-- tail;\nSELECT 2" } },
        { "hash comment", "# note; here\nSELECT 1;", { "# note; here\nSELECT 1" } },
        { "block comment", "/* a; b\n c; */ SELECT 1; SELECT /*;*/ 2",
            { "/* a; b\n c; */ SELECT 1", "SELECT /*;*/ 2" } },
        { "double dash without blank is an operator", "SELECT 1--1;SELECT 2",
            { "SELECT 1--1", "SELECT 2" } },
        { "only comments dropped", "SELECT 1;\n-- the end\n/* done */\n", { "SELECT 1" } },
        { "delimiter change",
            "DELIMITER $$\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND$$\n"
            "DELIMITER ;\nCALL p();",
            { "CREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND", "CALL p()" } },
        { "lower-case delimiter and //",
            "delimiter //\nSELECT 1//\nSELECT 2 //\ndelimiter ;\nSELECT 3;",
            { "SELECT 1", "SELECT 2", "SELECT 3" } },
        { "delimiter word inside a statement is not a command", "SELECT 1 AS\ndelimiter_x;",
            { "SELECT 1 AS\ndelimiter_x" } },
        { "pending statement ends at a delimiter line", "SELECT 1\nDELIMITER $$\nSELECT 2$$",
            { "SELECT 1", "SELECT 2" } },
        { "delimiter inside quotes after change", "DELIMITER $$\nSELECT '$$'$$",
            { "SELECT '$$'" } },
        { "// inside quotes and comments of a body",
            "DELIMITER //\nCREATE FUNCTION f() RETURNS TEXT\nBEGIN\n  -- a // b\n"
            "  /* c // d */\n  RETURN 'x//y';\nEND //\nDELIMITER ;\nSELECT 1;",
            { "CREATE FUNCTION f() RETURNS TEXT\nBEGIN\n  -- a // b\n  /* c // d */\n"
              "  RETURN 'x//y';\nEND",
                "SELECT 1" } },
        { "END // then DELIMITER ;",
            "DELIMITER //\nDROP FUNCTION IF EXISTS f //\nCREATE FUNCTION f() RETURNS INT\n"
            "BEGIN\n  RETURN 1;\nEND //\nDELIMITER ;\n",
            { "DROP FUNCTION IF EXISTS f",
                "CREATE FUNCTION f() RETURNS INT\nBEGIN\n  RETURN 1;\nEND" } },
        { "crlf line ends", "DELIMITER $$\r\nSELECT 1$$\r\nDELIMITER ;\r\nSELECT 2;\r\n",
            { "SELECT 1", "SELECT 2" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitSqlScript(c.script), c.expected) << c.name;
}

// The split statements are accepted by the server: a routine and a trigger whose bodies hold
// semicolons, quotes and comments.
TEST_F(DatabaseTest, ScriptRunnerCreatesRoutinesAndTriggers)
{
    // A raw string, so the \' in the procedure body reaches the splitter and the server with its
    // backslash. The last INSERT has no delimiter on purpose: the end of the script must finish
    // it.
    const QString script = R"(
-- schema; with a comment line
CREATE TABLE cuenta (id INT PRIMARY KEY, nombre VARCHAR(40), saldo DECIMAL(12,2));
CREATE TABLE auditoria (id INT AUTO_INCREMENT PRIMARY KEY, texto VARCHAR(80));
# hash comment
DELIMITER $$
CREATE PROCEDURE alta_cuenta(IN p_id INT, IN p_nombre VARCHAR(40))
BEGIN
  /* two statements; one body */
  INSERT INTO cuenta VALUES (p_id, p_nombre, 0);
  INSERT INTO auditoria (texto) VALUES (CONCAT('alta; ', p_nombre, ' it\'s'));
END$$
CREATE TRIGGER cuenta_bu BEFORE UPDATE ON cuenta FOR EACH ROW
BEGIN
  IF NEW.saldo < 0 THEN
    SET NEW.saldo = 0; -- never negative
  END IF;
END $$
DELIMITER ;
CALL alta_cuenta(1, 'Peña');
UPDATE cuenta SET saldo = -5 WHERE id = 1;
INSERT INTO auditoria (texto) VALUES ("x;y")
)";
    ScriptRunner runner(db());
    ASSERT_TRUE(runner.run(script)) << runner.lastError().message.toStdString();
    // Two tables, the procedure, the trigger, CALL, UPDATE and the final INSERT make 7; the two
    // DELIMITER lines are not counted.
    EXPECT_EQ(runner.executedCount(), 7);

    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT nombre, saldo FROM cuenta"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("Peña"));
    // The UPDATE asked for -5 and the trigger turned it into 0, which shows that its whole body
    // was stored, not just the part up to the first semicolon.
    EXPECT_EQ(q.value(1).toDouble(), 0.0);
    // Ordering by the auto-increment id gives the procedure's row first and the direct INSERT
    // second.
    ASSERT_TRUE(q.exec("SELECT texto FROM auditoria ORDER BY id"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("alta; Peña it's"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "x;y");
    // The routine keeps its comment, as the mysql client does with --comments.
    ASSERT_TRUE(q.exec("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES "
                       "WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'alta_cuenta'"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().contains("two statements; one body"));
}

TEST_F(DatabaseTest, ScriptRunnerStopsAtTheFirstError)
{
    exec("CREATE TABLE t (id INT PRIMARY KEY)");
    ScriptRunner runner(db());
    const QString script = "INSERT INTO t VALUES (1);\n"
                           "INSERT INTO t VALUES (1);\n" // duplicate key
                           "INSERT INTO t VALUES (3);";
    EXPECT_FALSE(runner.run(script));
    // Only the first INSERT succeeded, so the count is 1. statementIndex counts from zero, so 1
    // means the second statement, the one that failed.
    EXPECT_EQ(runner.executedCount(), 1);
    EXPECT_EQ(runner.lastError().statementIndex, 1);
    EXPECT_EQ(runner.lastError().statement, "INSERT INTO t VALUES (1)");
    // MySQL's number for a duplicate key.
    EXPECT_EQ(runner.lastError().nativeCode, 1062);
    EXPECT_FALSE(runner.lastError().message.isEmpty());

    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM t"));
    ASSERT_TRUE(q.next());
    // One row: the first INSERT stays although the script failed, and the third was never sent.
    EXPECT_EQ(q.value(0).toInt(), 1);

    // A syntax error is reported with its number; the connection stays usable.
    EXPECT_FALSE(runner.run("SELECT 1; SELEC 2; SELECT 3"));
    EXPECT_EQ(runner.lastError().statementIndex, 1);
    // MySQL's number for a syntax error. The index is 1 again because it starts anew with each
    // script, even on the same runner.
    EXPECT_EQ(runner.lastError().nativeCode, 1064);
    EXPECT_TRUE(runner.run("SELECT 1"));
    // A successful run clears the error of the previous one; -1 means that no statement failed.
    EXPECT_EQ(runner.lastError().statementIndex, -1);
}

// A row-returning CALL leaves extra results behind; the next statement must still run.
TEST_F(DatabaseTest, ScriptRunnerDrainsCallResults)
{
    ScriptRunner runner(db());
    // Each CALL dos() yields two result sets and a final status. Unless they are all read, the
    // server connection rejects the next command as out of sync, so a second CALL and a CREATE
    // TABLE follow to expose any leftover.
    ASSERT_TRUE(runner.run("DELIMITER $$\nCREATE PROCEDURE dos() BEGIN SELECT 1; SELECT 2; END$$\n"
                           "DELIMITER ;\nCALL dos();\nCALL dos();\nCREATE TABLE t (id INT);"))
        << runner.lastError().message.toStdString();
    // CREATE PROCEDURE, two CALLs and CREATE TABLE: the result sets of a CALL do not add to the
    // count.
    EXPECT_EQ(runner.executedCount(), 4);
    QSqlQuery q(db());
    // The query works only if the table was created, that is, if the statement after the last CALL
    // really ran.
    EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM t"));
}
