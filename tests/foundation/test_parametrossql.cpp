// Statements of a unit of work, columns read by name and the fields a grid shows, on the main
// data module connected to a database of the private server.

#include "foundation/camposvisibles.h"
#include "foundation/dtmod.h"
#include "foundation/filaactual.h"
#include "foundation/grabacionporid.h"
#include "foundation/lecturaparametros.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/db/databaseerror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/testdb.h"

#include <QDate>
#include <QPair>
#include <QVariant>
#include <utility>
#include <vector>

namespace {

// Fixture giving a test the table movimiento in its own database and two ways to reach it. The
// code under test works through the connection of DtMod, while exec, filas and firstValue go
// through db(), a separate connection that prepares rows and checks what was really stored.
class ParametrosSqlTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the table would be created on a database that is not there.
        if (HasFatalFailure())
            return;
        exec("CREATE TABLE movimiento (id INT PRIMARY KEY, nombre VARCHAR(20), cantidad BIGINT, "
             "importe DECIMAL(20,9), dia DATE, momento DATETIME)");
        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: the module was connected last, so it lets go of
        // the database before the base tears it down.
        LiberarDtMod();
        DatabaseTest::TearDown();
    }
    qint64 filas()
    {
        return testsupport::firstValue(db(), "SELECT COUNT(*) FROM movimiento")->toLongLong();
    }
    static void insertar(int id)
    {
        // The statement and its binder travel together. The null QDate reaches the parameter
        // through FechaParam, which leaves the column NULL.
        EjecutarEnUnidad({ QStringLiteral("INSERT INTO movimiento (id, dia) VALUES (:id, :dia)") },
            [id](platform::Query &q) {
                q.paramByName(QStringLiteral("id")).setAsInteger(id);
                FechaParam(q.paramByName(QStringLiteral("dia")), QDate());
            });
    }
};

TEST_F(ParametrosSqlTest, RefusedStatementThrowsAndTheUnitLeavesNothing)
{
    {
        // The unit is opened on the same connection the statements use, and in a block of its own
        // so that it has ended before the rows are counted.
        platform::UnitOfWork unidad(DtMod->MyConnection->sqlDatabase());
        ASSERT_TRUE(unidad.isActive());
        insertar(1);
        try {
            insertar(1); // duplicate key
            ADD_FAILURE() << "a refused statement returned normally";
        } catch (const platform::DatabaseError &e) {
            // 1062 is MySQL's code for a duplicate key, so the error must carry the server's own
            // number and not just a text.
            EXPECT_EQ(e.nativeCode(), 1062);
        }
        // Catching the exception does not rescue the unit: commit reports false and the first
        // insert, which had been accepted, goes too, leaving 0 rows.
        EXPECT_FALSE(unidad.commit());
    }
    EXPECT_EQ(filas(), 0);

    // Outside a unit the statement stands; without a connection nothing runs and it still throws.
    insertar(2);
    EXPECT_EQ(filas(), 1);
    EXPECT_TRUE(testsupport::firstValue(db(), "SELECT dia IS NULL FROM movimiento")->toBool());
    DtMod->MyConnection->close();
    EXPECT_THROW(insertar(3), platform::DatabaseError);
}

TEST_F(ParametrosSqlTest, ReportingStatementLogsAndThrowsTheUsersText)
{
    // Without values to bind the statement runs as written.
    EXPECT_TRUE(EjecutarDtMod({ QStringLiteral("INSERT INTO movimiento (id) VALUES (1)") }));
    // Repeats the id just stored, so each run of it hits the primary key.
    const QStringList repetida { QStringLiteral("INSERT INTO movimiento (id) VALUES (1)") };
    EXPECT_FALSE(EjecutarDtMod(repetida));
    try {
        // The same refusal told in two ways: EjecutarDtMod returns false, while this one throws
        // with the text given here as the message in place of the server's.
        EjecutarDtModOLanzar(repetida, {}, QStringLiteral("No se pudo guardar la retención."));
        ADD_FAILURE() << "a refused statement returned normally";
    } catch (const platform::DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se pudo guardar la retención."));
    }
    EjecutarDtModOLanzar(
        { QStringLiteral("INSERT INTO movimiento (id) VALUES (:id)") },
        [](platform::Query &q) { q.paramByName(QStringLiteral("id")).setAsInteger(2); },
        QStringLiteral("No se pudo guardar la retención."));
    // Ids 1 and 2; neither refused repeat added a row.
    EXPECT_EQ(filas(), 2);
}

TEST_F(ParametrosSqlTest, ColumnsReadNullValuesAndNameTheMissingOne)
{
    // Row 1 is NULL in all but its id; row 2 has an amount with nine decimals, the full scale of
    // the column, so it is stored without rounding.
    exec("INSERT INTO movimiento VALUES (1, NULL, NULL, NULL, NULL, NULL), "
         "(2, 'Caja', 30712345678123, -12.345678901, '2024-02-29', '2024-02-29 18:00:00')");
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM movimiento ORDER BY id") });
    q->open();
    struct Fila
    {
        QString nombre;
        qint64 cantidad;
        QString importe;
        TDateTime dia, momento;
    };
    const TDateTime bisiesto = QDateAFecha(QDate(2024, 2, 29));
    // A NULL reads as empty text, 0 or date 0. A TDateTime counts days, so 18:00 adds 18 / 24 =
    // 0.75 to the date.
    const Fila esperadas[] = { { {}, 0, QStringLiteral("0"), 0, 0 },
        { QStringLiteral("Caja"), 30712345678123, QStringLiteral("-12.345678901"), bisiesto,
            bisiesto + 0.75 } };
    for (const Fila &e : esperadas) {
        SCOPED_TRACE(e.nombre.toStdString());
        EXPECT_EQ(TextoCampo(*q, "nombre"), e.nombre);
        EXPECT_EQ(EnteroCampo(*q, "cantidad"), e.cantidad);
        EXPECT_EQ(ImporteCampo(*q, "importe").toString(), e.importe);
        EXPECT_EQ(FechaCampo(*q, "dia"), e.dia);
        EXPECT_DOUBLE_EQ(FechaCampo(*q, "momento"), e.momento);
        q->next();
    }
    // The loop has moved past the last row, so the cursor goes back to the first and then on to
    // row 2.
    q->first();
    q->next();
    // The amount tells truncating from rounding: -12.345678901 cut at two decimals is -12.34,
    // whereas rounding to nearest would give -12.35.
    EXPECT_EQ(ImporteCampo(*q, QStringLiteral("importe"), TModoRedondeo::Truncar)
                  .Redondear(2, TModoRedondeo::Truncar)
                  .toString(),
        "-12.34");

    // A missing column says which one, whatever helper reads it.
    const std::function<void()> lecturas[]
        = { [&] { TextoCampo(*q, "Nombres"); }, [&] { EnteroCampo(*q, "Nombres"); },
              [&] { ImporteCampo(*q, "Nombres"); }, [&] { FechaCampo(*q, "Nombres"); } };
    for (const auto &leer : lecturas) {
        try {
            leer();
            ADD_FAILURE() << "a missing column read without error";
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("'Nombres'")))
                << e.message().toStdString();
        }
    }
}

// A read opened on the values its binder sets, or as it stands without one.
TEST_F(ParametrosSqlTest, ReadWithABinderOpensOnItsValues)
{
    for (int id : { 1, 2, 3 })
        insertar(id);
    // The two strings make one statement. With ids 1 to 3 stored and the range bound to 2 and 3,
    // the count is 2.
    auto q = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM movimiento"),
                           QStringLiteral("WHERE id >= :desde AND id <= :hasta") },
        ValoresEnteros({ { "desde", 2 }, { "hasta", 3 } }));
    // LeerDtMod returns the query already open, unlike ConsultaDtMod, whose callers here call open
    // themselves.
    ASSERT_TRUE(q->isActive());
    EXPECT_EQ(q->field(0).asInteger(), 2);
    auto todas = LeerDtMod({ QStringLiteral("SELECT COUNT(*) FROM movimiento") }, {});
    ASSERT_TRUE(todas->isActive());
    EXPECT_EQ(todas->field(0).asInteger(), 3);
}

TEST_F(ParametrosSqlTest, LastInsertIdIsThisConnectionsAndDeletionMarksOneRow)
{
    exec("CREATE TABLE fila (id_fila INT AUTO_INCREMENT PRIMARY KEY, nota VARCHAR(10), "
         "estado TINYINT NOT NULL DEFAULT 20)");
    const QStringList alta { QStringLiteral("INSERT INTO fila (nota) VALUES ('a')") };
    ASSERT_TRUE(EjecutarDtMod(alta));
    ASSERT_TRUE(EjecutarDtMod(alta));
    // Another workstation's newer row does not change the id this connection got.
    exec("INSERT INTO fila (nota) VALUES ('otra')");
    // The module's inserts got ids 1 and 2 and the one made through db() got 3. The server keeps
    // the last id per connection, so the answer stays 2.
    EXPECT_EQ(UltimoIdDtMod(), 2);

    // Puts the whole table in one string, so a change to the wrong row shows as well. IFNULL is
    // needed because CONCAT gives NULL for a NULL note and GROUP_CONCAT skips it, which would make
    // the row vanish from the string.
    const auto estados = [this] {
        return testsupport::firstValue(db(),
            "SELECT GROUP_CONCAT(CONCAT(id_fila, ':', estado, ':', IFNULL(nota, '-')) "
            "ORDER BY id_fila) FROM fila")
            ->toString();
    };
    // Id 0 stands for no row: the answer is false and the table stays as it was.
    EXPECT_FALSE(MarcarEliminadoDtMod("fila", "id_fila", 0));
    EXPECT_EQ(estados(), QStringLiteral("1:20:a,2:20:a,3:20:otra"));
    // The last argument is added to the assignments, hence its leading comma. Row 2 goes from
    // estado 20 to 22 and loses its note; its neighbours keep theirs.
    EXPECT_TRUE(MarcarEliminadoDtMod("fila", "id_fila", 2, {}, QStringLiteral(", nota = NULL")));
    EXPECT_EQ(estados(), QStringLiteral("1:20:a,2:22:-,3:20:otra"));
    // A refused statement is false and changes nothing.
    EXPECT_FALSE(MarcarEliminadoDtMod("fila", "id_falta", 1));
    EXPECT_EQ(estados(), QStringLiteral("1:20:a,2:22:-,3:20:otra"));

    DtMod->MyConnection->close();
    // Without a connection the answer is 0, not an exception.
    EXPECT_EQ(UltimoIdDtMod(), 0);
}

TEST_F(ParametrosSqlTest, ARowKeptByIdIsInsertedOnceThenUpdatedInPlaceAndAFailedInsertHasNoId)
{
    exec("CREATE TABLE fila (id_fila INT AUTO_INCREMENT PRIMARY KEY, nota VARCHAR(10), "
         "estado TINYINT NOT NULL DEFAULT 20)");
    // Takes id 1, so the row saved below must come back with id 2 and cannot be confused with a
    // count or a first id.
    exec("INSERT INTO fila (nota) VALUES ('otra')");
    const auto contenido = [this] {
        return testsupport::firstValue(db(),
            "SELECT GROUP_CONCAT(CONCAT(id_fila, ':', estado, ':', nota) ORDER BY id_fila) FROM "
            "fila")
            ->toString();
    };
    // One list of assignments serves both the insert and the update. As it sets estado too, saving
    // again brings a marked row back to 20.
    const QStringList asignaciones { QStringLiteral("nota = :nota"),
        QStringLiteral("estado = 20") };
    QString nota = QStringLiteral("a");
    // Captures nota by reference: changing the variable between calls changes what the next save
    // binds.
    const auto ligar
        = [&nota](platform::Query &q) { q.paramByName(QStringLiteral("nota")).setAsString(nota); };

    // Id 0 asks for an insert, and the call writes the new id back into the variable; the second
    // call finds 2 there and updates that row.
    qint32 id = 0;
    ASSERT_TRUE(GrabarFilaPorId("fila", "id_fila", asignaciones, id, ligar, {}));
    EXPECT_EQ(id, 2);
    // Marks the row from the other connection, so that the update has an estado to restore.
    exec("UPDATE fila SET estado = 22 WHERE id_fila = 2");
    nota = QStringLiteral("b");
    ASSERT_TRUE(GrabarFilaPorId("fila", "id_fila", asignaciones, id, ligar, {}));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(contenido(), QStringLiteral("1:20:otra,2:20:b"));

    // A refused statement is false, changes nothing and leaves the id as it was: a failed insert
    // must not take the id of this connection's earlier insert.
    qint32 nuevo = 0;
    EXPECT_FALSE(
        GrabarFilaPorId("fila", "id_fila", { QStringLiteral("falta = 1") }, nuevo, {}, {}));
    EXPECT_EQ(nuevo, 0);
    qint32 existente = 2;
    EXPECT_FALSE(GrabarFilaPorId("fila", "id_falta", asignaciones, existente, ligar, {}));
    EXPECT_EQ(existente, 2);
    EXPECT_EQ(contenido(), QStringLiteral("1:20:otra,2:20:b"));

    // A plain insert gives its own row's id, and 0 when refused.
    nota = QStringLiteral("c");
    // The refused inserts used up no id, so the new row follows 2 with 3.
    EXPECT_EQ(
        InsertarFilaDtMod({ QStringLiteral("INSERT INTO fila (nota) VALUES (:nota)") }, ligar), 3);
    EXPECT_EQ(InsertarFilaDtMod({ QStringLiteral("INSERT INTO fila (falta) VALUES (1)") }, {}), 0);
    EXPECT_EQ(contenido(), QStringLiteral("1:20:otra,2:20:b,3:20:c"));
}

// The readers of a form's current row: no row (closed, then empty) reads as nothing, a row as the
// column readers read it; the strict ones name a missing column, the lenient ones read it as empty.
TEST_F(ParametrosSqlTest, CurrentRowReadersGiveNothingWithoutARow)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM movimiento WHERE id = :id") });
    // Run for a closed query and for an open one without rows. The unknown name "Nombres" reads as
    // 0 here because, without a row, the column is not looked up; with a row the same call throws.
    const auto sinFila = [&](const char *cuando) {
        SCOPED_TRACE(cuando);
        EXPECT_FALSE(HayFilaActual(q.get()));
        EXPECT_EQ(TextoFilaActual(q.get(), "nombre"), QString());
        EXPECT_EQ(EnteroFilaActual(q.get(), "Nombres"), 0);
        EXPECT_TRUE(ImporteFilaActual(q.get(), "importe").EsCero());
        EXPECT_EQ(CampoFilaActual(q.get(), "nombre"), nullptr);
        EXPECT_TRUE(ImporteFilaActualSiHay(q.get(), "importe").EsCero());
    };
    EXPECT_FALSE(HayFilaActual(nullptr));
    sinFila("closed");
    // No row has id 1 yet, so the query opens on an empty result.
    q->paramByName(QStringLiteral("id")).setAsInteger(1);
    q->open();
    sinFila("empty");

    exec("INSERT INTO movimiento VALUES (1, 'Caja', 7, -12.5, NULL, NULL), "
         "(2, NULL, NULL, NULL, NULL, NULL)");
    // The open result does not take in rows inserted later; it is run again, with id still bound
    // to 1.
    q->close();
    q->open();
    ASSERT_TRUE(HayFilaActual(q.get()));
    EXPECT_EQ(TextoFilaActual(q.get(), "nombre"), QStringLiteral("Caja"));
    EXPECT_EQ(EnteroFilaActual(q.get(), "cantidad"), 7);
    EXPECT_EQ(ImporteFilaActual(q.get(), "importe").toString(), QStringLiteral("-12.5"));
    EXPECT_EQ(ImporteFilaActualSiHay(q.get(), "importe").toString(), QStringLiteral("-12.5"));
    ASSERT_NE(CampoFilaActual(q.get(), "nombre"), nullptr);
    EXPECT_EQ(CampoFilaActual(q.get(), "Nombres"), nullptr);
    EXPECT_TRUE(ImporteFilaActualSiHay(q.get(), "Nombres").EsCero());
    EXPECT_THROW(EnteroFilaActual(q.get(), "Nombres"), platform::DatabaseError);

    q->close();
    q->paramByName(QStringLiteral("id")).setAsInteger(2);
    q->open();
    // Here there is a row but its amount is NULL, which also reads as zero.
    EXPECT_TRUE(ImporteFilaActualSiHay(q.get(), "importe").EsCero());
    EXPECT_EQ(TextoFilaActual(q.get(), "nombre"), QString());

    // A blank text is stored as NULL; any other text as it stands, spaces included.
    const std::vector<std::pair<QString, QVariant>> casos {
        { QString(), QVariant() },
        { QStringLiteral("   "), QVariant() },
        { QStringLiteral(" Caja "), QStringLiteral(" Caja ") },
        { QStringLiteral("Banco"), QStringLiteral("Banco") },
    };
    // The row must be in edit mode before its fields are written. Nothing is posted: the cases
    // overwrite one another and the cancel at the end drops them.
    q->edit();
    for (const auto &[texto, esperado] : casos) {
        FijarTextoONulo(q.get(), "nombre", texto);
        const platform::Field &f = Campo(*q, "nombre");
        // An invalid QVariant in the table of cases stands for an expected NULL.
        EXPECT_EQ(f.isNull(), !esperado.isValid()) << texto.toStdString();
        if (esperado.isValid()) {
            EXPECT_EQ(f.asString(), esperado.toString());
        }
    }
    EXPECT_THROW(FijarTextoONulo(q.get(), "Nombres", QStringLiteral("x")), platform::DatabaseError);
    q->cancel();
}

// Only the listed fields stay visible, under their titles, whether names and titles come as UTF-8
// literals or as strings; a name the query lacks throws.
TEST_F(ParametrosSqlTest, OnlyTheListedFieldsShowUnderTheirTitles)
{
    auto q = ConsultaDtMod({ QStringLiteral("SELECT * FROM movimiento") });
    // The table is empty; opening is enough, since only the fields of the query matter here.
    q->open();
    const auto visibles = [&] {
        QStringList v;
        for (int i = 0; i < q->fieldCount(); ++i)
            if (q->field(i).isVisible())
                v << q->field(i).name() + QLatin1Char('=') + q->field(i).displayLabel();
        return v;
    };
    const std::pair<const char *, const char *> literales[]
        = { { "importe", "Importe ($)" }, { "nombre", "Descripción" } };
    MostrarSoloCampos(*q, literales);
    // The fields come in the query's order, not the list's: importe was listed first but nombre
    // precedes it in the table.
    EXPECT_EQ(visibles(), QStringList({ "nombre=Descripción", "importe=Importe ($)" }));
    const QList<QPair<QString, QString>> textos { { QStringLiteral("dia"),
        QStringLiteral("Día") } };
    MostrarSoloCampos(*q, textos);
    // A second call replaces the first selection: dia, hidden until now, shows again, and nombre
    // and importe are hidden.
    EXPECT_EQ(visibles(), QStringList({ "dia=Día" }));
    const std::pair<const char *, const char *> falta[] = { { "ausente", "Nada" } };
    EXPECT_THROW(MostrarSoloCampos(*q, falta), platform::DatabaseError);
}

} // namespace
