#include "tests/support/testdb.h"

#include <QSqlQuery>

using testsupport::DatabaseTest;

// The private server must be set up the way the system's SQL expects it.
TEST_F(DatabaseTest, ServerHasTheSettingsTheSystemNeeds)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec("SELECT @@lower_case_table_names, @@character_set_server"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), "utf8mb4");

    exec("CREATE TABLE FACTURAS (Id INT PRIMARY KEY)");
    exec("INSERT INTO Facturas VALUES (1)");
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM facturas"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}
