/*
 * Loads CSV text and CSV files into a real InnoDB table and compares what the table then holds,
 * row by row. Each test starts from a newly created Localidades table with one seed row, so the
 * outcome shows whether a load added to the table, replaced it or left it alone. The last argument
 * of both load functions makes that choice: false keeps the existing rows, true empties the table
 * first. The loader reports through a result with a success flag, a message and a row count.
 */
#include "session/cargatablacsv.h"
#include "tests/support/testdb.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::DatabaseTest;

namespace {

class CargaCsvTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // statements below would run with no usable database.
        if (HasFatalFailure())
            return;
        // The engine matters: the duplicate key case expects the emptying to be rolled back, which
        // needs a transactional table. Localidad allows NULL so that a missing value and an empty
        // one can be told apart.
        exec("CREATE TABLE Localidades (Id_Localidad INT NOT NULL PRIMARY KEY, "
             "Id_Provincia TINYINT NOT NULL, Localidad VARCHAR(100) NULL) ENGINE=InnoDB "
             "CHARACTER SET latin1 COLLATE latin1_spanish_ci");
        exec("INSERT INTO Localidades VALUES (1, 21, 'Aaron Castellanos ')");
    }

    // Gives each row as "id|province|name", ordered by key so that lists compare directly. IFNULL
    // keeps a NULL visible as <NULL>, since both NULL and '' would otherwise read back as an empty
    // string.
    QStringList rows()
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.exec("SELECT Id_Localidad, Id_Provincia, IFNULL(Localidad, '<NULL>') "
                           "FROM Localidades ORDER BY Id_Localidad"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    }
};

} // namespace

TEST_F(CargaCsvTest, LoadsQuotedFieldsAndNullsInBatches)
{
    // One text mixes the awkward forms: a byte order mark before the first column name, CR LF and
    // plain LF endings, a comma and doubled quotes inside quotes. Row 4 ends in nothing and must
    // load as NULL, while row 5 has "" and must load as an empty string.
    QString csv = QStringLiteral("\xFEFFId_Localidad,Id_Provincia,Localidad\r\n"
                                 "2,2,\"González Catán\"\r\n"
                                 "3,4,\"Villa \"\"La\"\", Bella\"\n"
                                 "4,15,\n"
                                 "5,16,\"\"\n");
    // Enough rows for several batches.
    for (int i = 10; i < 1300; ++i)
        csv += QStringLiteral("%1,2,Localidad %1\n").arg(i);
    const TResultadoCargaCsv r = CargarTablaDesdeTextoCsv(db(), "Localidades", csv, false);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // The loop writes ids 10 to 1299, which is 1290 rows, after the four written by hand. The
    // header is not counted, and the seed row appears only in the table size checked below.
    EXPECT_EQ(r.filas, 4 + 1290);
    const QStringList all = rows();
    ASSERT_EQ(all.size(), 1 + 4 + 1290);
    EXPECT_EQ(all.mid(0, 5),
        QStringList({ "1|21|Aaron Castellanos ", "2|2|González Catán", "3|4|Villa \"La\", Bella",
            "4|15|<NULL>", "5|16|" }));
    EXPECT_EQ(all.last(), "1299|2|Localidad 1299");
}

TEST_F(CargaCsvTest, ReplacesTheTableFromAFileWithSchemaName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("localidades.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Id_Localidad,Id_Provincia,Localidad\n7,2,Tristan Suarez\n");
    // Closing flushes the buffered text to disk before the loader opens the same path.
    f.close();
    const TResultadoCargaCsv r
        = CargarTablaDesdeCsv(db(), databaseName() + ".Localidades", path, true);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(rows(), QStringList({ "7|2|Tristan Suarez" }));

    // Replacing is requested here too, so the unchanged row below proves that the file is opened
    // before the table is emptied.
    const TResultadoCargaCsv falta
        = CargarTablaDesdeCsv(db(), "Localidades", dir.filePath("no-existe.csv"), true);
    EXPECT_FALSE(falta.ok);
    EXPECT_TRUE(falta.mensaje.startsWith("No se pudo abrir el archivo"))
        << falta.mensaje.toStdString();
    EXPECT_EQ(rows(), QStringList({ "7|2|Tristan Suarez" }));
}

// Bad input is refused with a message and the table keeps every row it had.
TEST_F(CargaCsvTest, BadInputLeavesTheTableAsItWas)
{
    struct Case
    {
        const char *tabla;
        const char *csv;
        const char *mensaje; // start of the message
    };
    // Row numbers in messages count the header as row 1, so the first data row is "La fila 2". The
    // cases with SQL in the header or table name check that identifiers are refused rather than
    // passed on to the server.
    const Case cases[] = {
        { "Localidades", "", "El archivo está vacío" },
        { "Localidades", "Id_Localidad,Id_Provincia,Localidad\n2,2\n", "La fila 2 tiene 2 campos" },
        { "Localidades", "Id_Localidad,Id_Provincia,Localidad\n2,2,\"abierta\n",
            "El archivo no es un CSV válido" },
        { "Localidades", "Id_Localidad,`Id_Provincia`,Localidad\n2,2,x\n",
            "El encabezado tiene un nombre de columna no válido" },
        { "Localidades",
            "Id_Localidad,Id_Provincia) VALUES (9,9,'x'); DROP TABLE Localidades; --\n",
            "El encabezado tiene un nombre de columna no válido" },
        { "Localidades`; DROP TABLE Localidades; --", "Id_Localidad\n2\n", "El nombre de tabla" },
        // A duplicate key rolls the emptying back too.
        { "Localidades", "Id_Localidad,Id_Provincia,Localidad\n2,2,a\n3,2,b\n2,2,c\n",
            "Error al cargar la tabla Localidades" },
        { "Localidades", "Id_Localidad,Id_Provincia,NoExiste\n2,2,a\n",
            "No se pudo preparar la carga de Localidades" },
    };
    for (const Case &c : cases) {
        const TResultadoCargaCsv r = CargarTablaDesdeTextoCsv(db(), c.tabla, c.csv, true);
        EXPECT_FALSE(r.ok) << c.csv;
        EXPECT_TRUE(r.mensaje.startsWith(c.mensaje)) << r.mensaje.toStdString();
        EXPECT_EQ(rows(), QStringList({ "1|21|Aaron Castellanos " })) << c.csv;
    }
}
