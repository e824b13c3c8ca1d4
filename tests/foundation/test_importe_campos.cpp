// Amounts read from fields, written into them and bound as parameters on the real server: every
// digit of a DECIMAL(20,9) survives, and sums of many rows stay exact.

#include "foundation/importe.h"
#include "platform/db/query.h"
#include "tests/platform/test_db_fixture.h"

#include <gtest/gtest.h>

namespace {

using M = TModoRedondeo;

// Gives each test a fresh movimiento table on the connection that the base fixture opens.
class ImporteCamposTest : public testsupport::ConnectionTest
{
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the statements below would run on a connection that may not be there.
        if (HasFatalFailure())
            return;
        exec("CREATE TABLE movimiento (id INT PRIMARY KEY, importe DECIMAL(20,9), real_ DOUBLE, "
             "texto VARCHAR(40), cantidad INT)");
        // The rows are chosen for the tests below: two amounts with all twenty digits that nearly
        // cancel, the smallest positive amount, and NULLs. Columns real_ and texto hold both
        // readable and refused values, so changing a row alters several expectations.
        exec("INSERT INTO movimiento VALUES "
             "(1, 99999999999.999999999, 0.1, '12.5', 3),"
             "(2, -99999999999.999999998, 0.2, 'abc', -7),"
             "(3, 0.000000001, NULL, NULL, NULL),"
             "(4, NULL, 1e30, '1,5', 0)");
    }
};

// Reads the same rows through columns of different types. The ORDER BY matters, because the
// expected values are matched to rows by position.
TEST_F(ImporteCamposTest, FieldsReadEveryDigitAndRefuseWhatIsNotAnAmount)
{
    platform::Query q(conn.get());
    q.setSqlText("SELECT * FROM movimiento ORDER BY id");
    q.open();
    struct Fila
    {
        const char *importe;
        const char *cantidad;
    };
    const Fila filas[] = { { "99999999999.999999999", "3" }, { "-99999999999.999999998", "-7" },
        { "0.000000001", "0" }, { "0", "0" } }; // NULL reads as 0
    TImporte total;
    for (const Fila &f : filas) {
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(ImporteCampo(q.fieldByName("importe")).toString(), f.importe);
        EXPECT_EQ(ImporteCampo(q.fieldByName("cantidad")).toString(), f.cantidad);
        total += ImporteCampo(q.fieldByName("importe"));
        q.next();
    }
    // Rows 1 and 2 leave 0.000000001, row 3 adds another and the NULL adds nothing. A double could
    // not keep the digits that survive the cancelling.
    EXPECT_EQ(total.toString(), "0.000000002");

    // A real column goes through its 15-digit text; text columns must hold plain numbers.
    q.first();
    EXPECT_EQ(ImporteCampo(q.fieldByName("real_")), TImporte::DesdeTexto("0.1"));
    EXPECT_EQ(ImporteCampo(q.fieldByName("texto")), TImporte::DesdeTexto("12.5"));
    q.next();
    // The cursor is on row 2, whose text is 'abc'.
    EXPECT_THROW(ImporteCampo(q.fieldByName("texto")), EImporte);
    // Row 4 holds both a real of 1e30 and a text with a decimal comma. Text columns follow the
    // strict reader, not the one for typed input.
    q.last();
    EXPECT_THROW(ImporteCampo(q.fieldByName("real_")), EImporte); // out of range
    EXPECT_THROW(ImporteCampo(q.fieldByName("texto")), EImporte); // "1,5"

    // A product of two DECIMAL(20,9) has eighteen decimals: exact reading refuses it, a named
    // mode rounds it.
    platform::Query p(conn.get());
    // Row 3 gives 0.0000000005, half of the smallest amount. That makes it a tie, so the two modes
    // below must give different results.
    p.setSqlText("SELECT importe * 0.5 AS mitad FROM movimiento WHERE id = 3");
    p.open();
    EXPECT_THROW(ImporteCampo(p.fieldByName("mitad")), EImporte);
    EXPECT_EQ(
        ImporteCampo(p.fieldByName("mitad"), M::MitadAlejandoseDeCero).toString(), "0.000000001");
    EXPECT_EQ(ImporteCampo(p.fieldByName("mitad"), M::Truncar).toString(), "0");
}

// Adds the same rows three ways: in the amount type, in a double and on the server.
TEST_F(ImporteCamposTest, ServerSumAndSumInTheTypeAgree)
{
    // 1000 rows of 0.1: the double sum drifts, the server's and ours do not.
    exec("CREATE TABLE linea (n INT PRIMARY KEY, importe DECIMAL(20,9))");
    // seq_1_to_1000 is a virtual table of MariaDB's Sequence engine, so the test needs a server
    // that offers it.
    exec("INSERT INTO linea SELECT seq, 0.1 FROM seq_1_to_1000");
    platform::Query q(conn.get());
    q.setSqlText("SELECT importe FROM linea");
    q.open();
    TImporte total;
    double binario = 0;
    // Both totals are fed from the same field in the same pass, so the difference at the end comes
    // from the type alone.
    for (q.first(); !q.eof(); q.next()) {
        total += ImporteCampo(q.fieldByName("importe"));
        binario += q.fieldByName("importe").asFloat();
    }
    platform::Query s(conn.get());
    s.setSqlText("SELECT SUM(importe) AS total FROM linea");
    s.open();
    EXPECT_EQ(ImporteCampo(s.fieldByName("total")), total);
    EXPECT_EQ(total, TImporte(100));
    EXPECT_NE(binario, 100.0);
}

// Follows amounts out to the server by two ways, an edited field and bound parameters, then finds
// the rows again by their exact value.
TEST_F(ImporteCamposTest, WritingFieldsAndBindingParametersKeepEveryDigit)
{
    const TImporte grande = TImporte::DesdeTexto("-99999999999.999999999");
    platform::Query q(conn.get());
    q.setSqlText("SELECT * FROM movimiento WHERE id = 3");
    q.open();
    // The field can be assigned only between edit and post; post is what sends the new value to
    // row 3.
    q.edit();
    FijarImporteCampo(q.fieldByName("importe"), grande);
    q.post();

    platform::Query w(conn.get());
    w.setSqlText("UPDATE movimiento SET importe = importe + :delta WHERE id = 1");
    // Row 1 goes from ...999999999 to ...999999990, a change in the last digit alone that a
    // parameter sent as a double could not make reliably.
    ImporteParam(w.paramByName("delta"), TImporte::DesdeTexto("-0.000000009"));
    EXPECT_EQ(w.execSql(), 1);

    platform::Query r(conn.get());
    // Equality is the real check on the parameters. As a double, -99999999999.999999999 would
    // become -100000000000 and match no row. Row 2 differs from it by one billionth and must stay
    // out.
    r.setSqlText("SELECT id, importe FROM movimiento WHERE importe IN (:a, :b) ORDER BY id");
    ImporteParam(r.paramByName("a"), grande);
    ImporteParam(r.paramByName("b"), TImporte::DesdeTexto("99999999999.99999999"));
    r.open();
    // Parameter b finds row 1 and parameter a row 3. The ASSERT stops here if either is missing,
    // before the fields are read.
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.fieldByName("id").asInteger(), 1);
    EXPECT_EQ(ImporteCampo(r.fieldByName("importe")).toString(), "99999999999.99999999");
    r.next();
    EXPECT_EQ(r.fieldByName("id").asInteger(), 3);
    EXPECT_EQ(ImporteCampo(r.fieldByName("importe")), grande);
}

} // namespace
