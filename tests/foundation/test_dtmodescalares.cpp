// Single values read through the main data module on a full company database: points of sale,
// branches, entities, catalogues, agents, feature lists, the database version and update mode,
// masks, field formatting, row preparation, the mail account and the action tests.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/mensajes.h"
#include "platform/db/query.h"
#include "tests/support/companydb.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"
#include "tests/support/testdb.h"

#include <QAction>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <cmath>

namespace {

// Ids built from a CUIT go past 32 bits.
const qint64 kEntidad = 30712345678123;
// An entity with Estado 22 (deleted). It lets the tests check lookups that must skip another
// entity's rows and lookups that must skip a deleted entity.
const qint64 kOtraEntidad = 20111111112001;

// Each test starts from the rows seeded in SetUp, with DtMod connected and entity kEntidad and
// branch 1 current. A test adds its own rows with exec and then calls the routines, which read the
// same database through DtMod.
class EscalaresTest : public testsupport::CompanyDatabaseTest
{
protected:
    // The order matters: the base class prepares the database, the rows go in next, then DtMod
    // connects, and the current entity and branch are set last. The routines that work on "the
    // current entity" or "the current branch" depend on those last two calls.
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so without this
        // check the inserts would run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        // Estado 20 marks a live row and 22 a deleted one, here and in the other tables seeded
        // below.
        exec("INSERT INTO Entidades (Id_Entidad, NroCUIT, RazonSocial, CodCondIVA, Estado) VALUES "
             "(30712345678123, '30-71234567-8', 'Grande SA', 1, 20), "
             "(20111111112001, '20-11111111-2', 'Borrada SRL', 6, 22)");
        // Branch 1 has a different number of decimals in each column (3, 1, 0, 5), so a mask built
        // from the wrong column shows up. Branch 4 is deleted and has the highest id, which tells
        // apart the lookups that count deleted rows from those that do not.
        exec("INSERT INTO Sucursales (Id_Sucursal, Id_Entidad, CodSucursal, Nombre, "
             "DecimalesPrecios, DecimalesUnidades, DecimalesPiezas, DecimalesInsumos, "
             "EmiteReciboX, EmiteRecibosLegales, Estado) VALUES "
             "(1, 30712345678123, 'CEN', 'Central', 3, 1, 0, 5, TRUE, FALSE, 20), "
             "(4, 30712345678123, 'VIE', 'Vieja', 2, 2, 2, 2, FALSE, TRUE, 22)");
        // Points of sale 2 and 3 have the lowest ids but are not active, so a search for the
        // minimum must pass over both to reach 5. Class 5 exists only at point of sale 9, which
        // belongs to the other entity.
        exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, Id_PtoVtaClase, NroPtoVta, "
             "TipoPapel, MismoNroFactNDebNCre, RemitoEmiteGuiaT, Estado) VALUES "
             "(2, 30712345678123, 3, '0003', 5, TRUE, FALSE, 3), "
             "(3, 30712345678123, 2, '0012', 7, FALSE, TRUE, 22), "
             "(5, 30712345678123, 1, '0001', 9, FALSE, FALSE, 20), "
             "(7, 30712345678123, 4, '0004', 7, FALSE, FALSE, 20), "
             "(9, 20111111112001, 5, '0009', 7, FALSE, FALSE, 20)");

        ASSERT_NO_FATAL_FAILURE(testsupport::connectDtMod(databaseName()));
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
    }
    // The hooks set by FijarEsSupervisor and its siblings outlive a test, and some hold lambdas
    // that capture the test's locals, so they are emptied here. DtMod is released before the base
    // class tears down its database; the tests that need DtMod to be null rely on this too.
    void TearDown() override
    {
        LiberarDtMod();
        FijarEsSupervisor({});
        FijarNombreUsuarioActual({});
        FijarAplicarPermisos({});
        CompanyDatabaseTest::TearDown();
    }
    // Reads through the test's own connection rather than through the routines under test. When
    // there is no value the result is an invalid QVariant, whose toInt() is 0 and toString() is
    // empty, so a missing row and a stored 0 look the same to the caller.
    QVariant valor(const QString &sql)
    {
        return testsupport::firstValue(db(), sql).value_or(QVariant());
    }
};

std::string t(const QString &s)
{
    return s.toStdString();
}

} // namespace

// Uses plain TEST and not the fixture, because the fixture would connect DtMod. The first
// assertion is fatal: with a module present the expectations below would mean nothing.
TEST(EscalaresSinModulo, EveryRoutineGivesItsEmptyValue)
{
    ASSERT_EQ(DtMod, nullptr);
    EXPECT_EQ(GetFechaHoraServidor(), 0);
    EXPECT_FALSE(VerificarVersionDB());
    EXPECT_FALSE(GetModoUpdate());
    EXPECT_NO_THROW(SetModoUpdate(true));
    EXPECT_EQ(GetNroPtoVta(1), QString());
    EXPECT_EQ(GetClasePtoVta(1), 0);
    EXPECT_EQ(GetMinIdPtoVtaActivo(kEntidad), 0);
    EXPECT_EQ(GetMaxIdSucursal(kEntidad), 0);
    EXPECT_FALSE(TieneSucursales(kEntidad));
    EXPECT_EQ(GetCondIVAEntidad(kEntidad), 0);
    EXPECT_EQ(GetCUITEntidad(kEntidad), QString());
    EXPECT_EQ(GetCodSucursal(1), QString());
    EXPECT_EQ(GetTipoAFIPComprobante(12), 0);
    EXPECT_FALSE(EsFeriado(CodificarFecha(2017, 1, 1)));
    EXPECT_FALSE(UsaContabilidad());
    EXPECT_FALSE(UsaVehiculos());
    // Masks stay empty and branch decimals read 0; the fixed counts stay.
    EXPECT_EQ(GetMascaraImporte(), QString());
    EXPECT_EQ(GetMascaraPrecio(), QString());
    EXPECT_EQ(GetDecimalesPrecios(), 0);
    EXPECT_EQ(GetDecimalesImporte(), 2);
    EXPECT_EQ(GetDecimalesCotizacion(), 4);
    // The record is filled beforehand so that the empty SMTP below proves that a failed load
    // clears it instead of leaving it untouched.
    TRCuentaMail cuenta;
    cuenta.SMTP = "resto";
    EXPECT_FALSE(CargarCuentaMail(1, cuenta));
    EXPECT_EQ(cuenta.SMTP, QString());
    EXPECT_EQ(GetIdCuentaMailDefault(), 0);
}

TEST_F(EscalaresTest, PointsOfSale)
{
    EXPECT_EQ(GetNroPtoVta(5), "0001");
    EXPECT_EQ(GetNroPtoVta(404), QString());
    EXPECT_EQ(GetClasePtoVta(7), 4);
    EXPECT_EQ(GetClasePtoVta(404), 0);
    EXPECT_EQ(GetTipoPapelPtoVta(5), 9);
    EXPECT_EQ(GetTipoPapelPtoVta(404), 0);
    // Point of sale 2 has Estado 3 and still answers, as does the deleted point of sale 3 just
    // below: these flags are read by id, whatever the state of the row.
    EXPECT_TRUE(GetMismoNroFactNDebNCre(2));
    EXPECT_FALSE(GetMismoNroFactNDebNCre(5));
    EXPECT_TRUE(GetRemitoEmiteGuiaT(3));
    EXPECT_FALSE(GetRemitoEmiteGuiaT(404));

    // The lowest point of sale that is neither annulled (2) nor deleted (3), of a 64-bit entity.
    EXPECT_EQ(GetMinIdPtoVtaActivo(kEntidad), 5);
    // The entity itself is deleted, yet its point of sale 9 is found: the state looked at is that
    // of the point of sale, not that of its owner.
    EXPECT_EQ(GetMinIdPtoVtaActivo(kOtraEntidad), 9);
    EXPECT_EQ(GetMinIdPtoVtaActivo(99), 0);

    // Electronic classes 4 and 5 of the current entity only, not deleted.
    EXPECT_TRUE(TienePtosVtaElectronicos());
    // Point of sale 7 was the only one of class 4 in the current entity. Those left to it are of
    // classes 3, 2 and 1, so the answer must turn false.
    exec("UPDATE PuntosDeVentas SET Estado = 22 WHERE Id_PtoVta = 7");
    EXPECT_FALSE(TienePtosVtaElectronicos()); // point of sale 9 (class 5) is another entity's

    // The numerator's note is single-byte text; no numerator gives empty.
    exec("INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, Nota) VALUES "
         "(5, 12, X'43616A6120F161')");
    // The note went in as raw bytes, so no character set conversion touched it. Its byte F1 is ñ
    // in Latin-1 but is not valid UTF-8 before 61, so reading the column as UTF-8 would spoil the
    // text.
    EXPECT_EQ(GetNotaNumerador(5, 12), QString::fromUtf8("Caja ña"));
    EXPECT_EQ(GetNotaNumerador(5, 13), QString());
}

TEST_F(EscalaresTest, BranchesAndEntities)
{
    // Deleted branches count here: without branch 4 the highest id would be 1.
    EXPECT_EQ(GetMaxIdSucursal(kEntidad), 4);
    EXPECT_EQ(GetMaxIdSucursal(kOtraEntidad), 0);
    EXPECT_TRUE(TieneSucursales(kEntidad));
    EXPECT_FALSE(TieneSucursales(kOtraEntidad));
    EXPECT_EQ(GetCodSucursal(1), "CEN");
    EXPECT_EQ(GetCodSucursal(4), QString()); // deleted
    EXPECT_TRUE(GetEmiteReciboX(1));
    EXPECT_FALSE(GetEmiteRecibosLegales(1));
    // Branch 4 is deleted and still gives its flag, while GetCodSucursal hides its code. The same
    // contrast holds for entities below: the VAT condition of a deleted one is read, its CUIT is
    // not.
    EXPECT_TRUE(GetEmiteRecibosLegales(4));
    EXPECT_FALSE(GetEmiteReciboX(404));

    EXPECT_EQ(GetCondIVAEntidad(kEntidad), 1);
    EXPECT_EQ(GetCondIVAEntidad(kOtraEntidad), 6);
    EXPECT_EQ(GetCondIVAEntidad(99), 0);
    EXPECT_EQ(GetCUITEntidad(kEntidad), "30-71234567-8");
    EXPECT_EQ(GetCUITEntidad(kOtraEntidad), QString()); // deleted

    // The first live activity in insertion order.
    EXPECT_EQ(GetCodActividadEntidad(kEntidad), 0);
    // The first activity is deleted and must be skipped. Of the two live ones 461011 was inserted
    // first, although 12200 is the lower code, so sorting by code would give the wrong answer.
    exec("INSERT INTO Entidades_Actividades (Id_Entidad, CodActividad, Estado) VALUES "
         "(30712345678123, 620100, 22), (30712345678123, 461011, 20), "
         "(30712345678123, 12200, 20)");
    EXPECT_EQ(GetCodActividadEntidad(kEntidad), 461011);
}

TEST_F(EscalaresTest, CataloguesAndHolidays)
{
    // The rates are rows of the entity that this call creates, so it has to come before
    // GetPorcentajeIVA.
    InicializarTasasIVA(kEntidad);
    EXPECT_DOUBLE_EQ(GetPorcentajeIVA(4), 10.5);
    EXPECT_DOUBLE_EQ(GetPorcentajeIVA(5), 21.0);
    // An unknown rate id gives 0.0, which a caller cannot tell from a real rate of zero.
    EXPECT_DOUBLE_EQ(GetPorcentajeIVA(200), 0.0);
    EXPECT_EQ(GetTipoAFIPComprobante(13), 6);
    EXPECT_EQ(GetTipoAFIPComprobante(999), 0);
    EXPECT_EQ(GetNombreTipoPrecio(0), QString());
    EXPECT_EQ(GetNombreTipoPrecio(2), QString::fromUtf8("Público"));
    EXPECT_EQ(GetNombreTipoTributo(2), "Ingresos Brutos");
    EXPECT_EQ(GetNombreTipoTributo(120), QString());
    EXPECT_EQ(GetNombreProvincia(2), "Buenos Aires");
    EXPECT_EQ(GetNombrePais(0), QString());
    EXPECT_EQ(GetNombrePais(200), "ARGENTINA");
    EXPECT_EQ(GetNombrePais(1), QString());

    struct Caso
    {
        int codAFIP, provincia;
    };
    // The pairs follow no fixed offset: code 0 gives 1, 5 gives 8, 12 gives 21, but 16 drops back
    // to 6. Codes with no province, such as 15, 25 and -1, give 0.
    const Caso casos[] = { { 0, 1 }, { 1, 2 }, { 5, 8 }, { 12, 21 }, { 14, 24 }, { 15, 0 },
        { 16, 6 }, { 21, 11 }, { 24, 23 }, { 25, 0 }, { -1, 0 } };
    for (const Caso &c : casos)
        EXPECT_EQ(GetIdProvinciaDeCodAFIP(c.codAFIP), c.provincia) << "código " << c.codAFIP;

    EXPECT_FALSE(EsFeriado(0));
    EXPECT_TRUE(EsFeriado(CodificarFecha(2017, 1, 1)));
    EXPECT_FALSE(EsFeriado(CodificarFecha(2017, 1, 2)));
    // A time of day does not hide the holiday; a deleted holiday is no holiday.
    EXPECT_TRUE(EsFeriado(CodificarFecha(2017, 2, 27) + 0.75));
    // The holidays are in kztables, outside the company database, so the change must be undone by
    // hand. The result is kept in a variable so that the row is restored before anything is
    // checked.
    exec("UPDATE kztables.Feriados SET Estado = 22 WHERE Fecha = '2017-02-28'");
    const bool feriado = EsFeriado(CodificarFecha(2017, 2, 28));
    exec("UPDATE kztables.Feriados SET Estado = 20 WHERE Fecha = '2017-02-28'");
    EXPECT_FALSE(feriado);
}

TEST_F(EscalaresTest, PerceptionAndRetentionAgents)
{
    EXPECT_FALSE(EsAgenteRetencion());
    // Only rows 11 and 12 should ever match: 13 is deleted and 14 belongs to the other entity.
    // Both carry tax 2 and province 1, so a missing filter on state or entity would turn one of
    // the false cases below into a true one.
    exec("INSERT INTO Entidades_AgentePercRet (Id_AgentePercRet, Id_Entidad, Id_TipoTributo, "
         "Id_Provincia, TipoAgente, Concepto, Estado) VALUES "
         "(11, 30712345678123, 2, 2, 'Percepción', 'Perc. IIBB Bs.As.', 20), "
         "(12, 30712345678123, 7, 0, 'Retención', 'Ret. Ganancias', 20), "
         "(13, 30712345678123, 2, 1, 'Retención', 'Ret. IIBB CABA', 22), "
         "(14, 20111111112001, 2, 1, 'Percepción', 'Otra entidad', 20)");

    struct Caso
    {
        bool percepcion;
        int tributo;
        quint8 provincia;
        bool esperado;
        const char *concepto;
        qint64 id;
    };
    const Caso casos[] = {
        { true, 2, 0, true, "Perc. IIBB Bs.As.", 11 }, // province 0: any province
        { true, 2, 2, true, "Perc. IIBB Bs.As.", 11 },
        { true, 2, 1, false, "", 0 }, // another entity's registration
        { false, 2, 1, false, "", 0 }, // deleted
        { false, 2, 0, false, "", 0 },
        { false, 7, 0, true, "Ret. Ganancias", 12 },
        { true, 7, 0, false, "", 0 },
    };
    for (const Caso &c : casos) {
        // The province is a quint8, which a stream would print as a character, hence the cast to
        // int.
        SCOPED_TRACE(
            testing::Message() << c.percepcion << " " << c.tributo << " " << int(c.provincia));
        EXPECT_EQ(EsAgentePercRet(c.percepcion, c.tributo, c.provincia), c.esperado);
        // Both outputs start with leftovers, so the cases without a match prove that they are
        // reset to an empty text and 0.
        QString concepto = "resto";
        qint64 id = -1;
        EXPECT_EQ(GetAgentePercRet(c.percepcion, c.tributo, c.provincia, concepto, id), c.esperado);
        EXPECT_EQ(concepto, QString::fromUtf8(c.concepto));
        EXPECT_EQ(id, c.id);
    }
    EXPECT_TRUE(EsAgenteRetencion());
    // Row 12 was the last live retention. Row 11 is still live but is a perception, so it does not
    // make the entity a retention agent.
    exec("UPDATE Entidades_AgentePercRet SET Estado = 22 WHERE Id_AgentePercRet = 12");
    EXPECT_FALSE(EsAgenteRetencion());
}

TEST_F(EscalaresTest, FeatureListsFollowLiveGrants)
{
    EXPECT_FALSE(UsaVehiculos());
    // List 307 is the one behind UsaVehiculos: here two users hold it, both through deleted
    // grants.
    exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES "
         "(1, 307, 22), (2, 307, 22), (1, 3605, 20), (1, 306, 20), (3, 308, 22)");
    EXPECT_FALSE(UsaVehiculos()); // every grant deleted
    EXPECT_TRUE(UsaContabilidad());
    EXPECT_TRUE(UsaArticulosConComponentes());
    EXPECT_FALSE(UsaListasPreciosEspeciales());
    // A single live grant is enough, and it can belong to another user than those with deleted
    // ones.
    exec("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Estado) VALUES "
         "(4, 307, 20)");
    EXPECT_TRUE(UsaVehiculos());
    // A server error leaves the feature off instead of reaching the user.
    exec("DROP TABLE UsuariosAListsEspeciales");
    // This same call gave true above, so false now comes from the failed query and not from a
    // missing grant. It also shows that the earlier answer was not cached.
    EXPECT_FALSE(UsaContabilidad());
}

TEST_F(EscalaresTest, DatabaseVersionAgainstTheProgram)
{
    const QString version = GetVersionPrograma();
    ASSERT_FALSE(version.isEmpty());
    // Collects the messages requested from here on, so the test can check the silence of a passing
    // check as well as the exact text of a failing one.
    MsjGuion guion;

    // Empty DBInfo: the program's version is stored and the check passes.
    exec("DELETE FROM DBInfo");
    EXPECT_TRUE(VerificarVersionDB());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DBInfo").toInt(), 1);
    EXPECT_EQ(valor("SELECT Version FROM DBInfo").toString(), version);
    EXPECT_TRUE(guion.pedidos().empty());

    // Equal once the stored blanks are gone; a later deleted row does not count.
    exec("UPDATE DBInfo SET Version = CONCAT(' ', Version, ' ')");
    exec("INSERT INTO DBInfo (Version, Estado) VALUES ('0.0.0.1', 22)");
    EXPECT_TRUE(VerificarVersionDB());
    EXPECT_TRUE(guion.pedidos().empty());

    // Different: reported, and only the supervisor goes on.
    exec("INSERT INTO DBInfo (Version) VALUES ('1.2.3.4')");
    // There are now two live rows, the program's own version and 1.2.3.4. The later one is
    // compared, as the message below shows.
    FijarEsSupervisor([] { return false; });
    EXPECT_FALSE(VerificarVersionDB());
    ASSERT_EQ(guion.pedidos().size(), 1u);
    const MsjPedido &m = guion.ultimo();
    EXPECT_EQ(m.tipo, MsjTipo::Error);
    // The message does not end the program; the caller decides from the false result.
    EXPECT_FALSE(m.terminar);
    const QString nombre = PrimeraLetraMayuscula(QuitarPrefijoDB(databaseName()));
    EXPECT_EQ(m.texto,
        QString::fromUtf8("Se han encontrado diferencias de versiónes entre el ejecutable ")
            + version + " y la Base de datos " + nombre
            + " 1.2.3.4\r\rPongase un contacto con su agente de "
              "soporte...")
        << t(m.texto);
    FijarEsSupervisor([] { return true; });
    EXPECT_TRUE(VerificarVersionDB());
    // One row was stored by the first check and two were inserted by the test.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DBInfo").toInt(), 3); // nothing written on a mismatch
}

TEST_F(EscalaresTest, UpdateModeOfTheLiveRow)
{
    exec("DELETE FROM DBInfo");
    EXPECT_FALSE(GetModoUpdate());
    SetModoUpdate(true); // no row: nothing happens
    EXPECT_EQ(valor("SELECT COUNT(*) FROM DBInfo").toInt(), 0);

    exec("INSERT INTO DBInfo (Id_DBInfo, Version) VALUES (1, '1.0')");
    // This deleted row has the higher id and the mode switched on, so a read that ignored Estado
    // would give true.
    exec("INSERT INTO DBInfo (Id_DBInfo, Version, ModoUpdate, Estado) VALUES (2, '0.9', TRUE, 22)");
    EXPECT_FALSE(GetModoUpdate()); // the deleted row is not the live one
    SetModoUpdate(true);
    EXPECT_TRUE(GetModoUpdate());
    EXPECT_EQ(valor("SELECT ModoUpdate FROM DBInfo WHERE Id_DBInfo = 1").toInt(), 1);
    SetModoUpdate(false);
    EXPECT_FALSE(GetModoUpdate());
    // The deleted row keeps its 1 after SetModoUpdate(false), so the write is limited to the live
    // row just as the read is.
    EXPECT_EQ(valor("SELECT ModoUpdate FROM DBInfo WHERE Id_DBInfo = 2").toInt(), 1);
}

TEST_F(EscalaresTest, ServerClock)
{
    const QDateTime servidor = FechaAQDateTime(GetFechaHoraServidor());
    ASSERT_TRUE(servidor.isValid());
    const QDateTime esperado = valor("SELECT SYSDATE()").toDateTime();
    // The two readings are taken one after the other, so they may differ slightly; the absolute
    // value accepts a difference in either direction.
    EXPECT_LE(std::llabs(servidor.secsTo(esperado)), 5);
}

TEST_F(EscalaresTest, MasksFollowTheCurrentBranch)
{
    EXPECT_EQ(GetMascaraImporte(), "#,##0.00");
    EXPECT_EQ(GetMascaraCotizacion(), "#,##0.0000");
    EXPECT_EQ(GetDecimalesPrecios(), 3);
    // The mask carries as many zeros after the point as the branch has decimals: 3 gives
    // "#,##0.000" and the 5 of supplies gives "#,##0.00000". Amounts and exchange rates stay at 2
    // and 4 whatever the branch.
    EXPECT_EQ(GetMascaraPrecio(), "#,##0.000");
    EXPECT_EQ(GetDecimalesUnidades(), 1);
    EXPECT_EQ(GetMascaraUnidades(), "#,##0.0");
    EXPECT_EQ(GetDecimalesPiezas(), 0);
    EXPECT_EQ(GetMascaraInsumos(), "#,##0.00000");
    // Branch 4 has 2 price decimals against the 3 of branch 1, so the mask must be worked out from
    // the current branch and not kept from the first call.
    ASSERT_TRUE(PosicionarSucursal(4));
    EXPECT_EQ(GetMascaraPrecio(), "#,##0.00");
}

TEST_F(EscalaresTest, FieldFormattingAndCutting)
{
    exec("CREATE TABLE Medidas (Id INT PRIMARY KEY, Precio DECIMAL(20,9), Factor DOUBLE, "
         "Cantidad INT, Fecha DATE, Momento DATETIME, Hora TIME, Nombre VARCHAR(10))");
    // The values tell cutting from rounding: at 2 decimals 1.239 would round to 1.24 but is cut to
    // 1.23. The negative one also shows the direction: -2.5678 becomes -2.56, towards zero, where
    // rounding down would give -2.57.
    exec("INSERT INTO Medidas VALUES (1, 1.239, -2.5678, 7, '2024-05-01', '2024-05-01 10:00:00', "
         "'10:00:00', 'x')");
    platform::Query q(DtMod->MyConnection);
    q.setSql({ "SELECT * FROM Medidas" });
    q.open();

    FormatearCamposReales(&q);
    EXPECT_EQ(q.fieldByName("Precio").displayFormat(), "#,##0.00");
    EXPECT_EQ(q.fieldByName("Factor").alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The integer column gets no format: only the DECIMAL and DOUBLE columns count as real.
    EXPECT_EQ(q.fieldByName("Cantidad").displayFormat(), QString());

    FormatearCamposFecha("dd/mm/yyyy", &q);
    EXPECT_EQ(q.fieldByName("Fecha").displayFormat(), "dd/mm/yyyy");
    // FormatearCamposFecha touches the pure DATE column only, while FormatearCamposFechaHora,
    // called next, covers DATE, DATETIME and TIME alike.
    EXPECT_EQ(q.fieldByName("Momento").displayFormat(), QString());
    FormatearCamposFechaHora("dd/mm/yyyy hh:nn", &q);
    for (const char *campo : { "Fecha", "Momento", "Hora" }) {
        EXPECT_EQ(q.fieldByName(campo).displayFormat(), "dd/mm/yyyy hh:nn") << campo;
        EXPECT_EQ(q.fieldByName(campo).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    EXPECT_EQ(q.fieldByName("Nombre").displayFormat(), QString());

    // Cut, not rounded, on the record being edited; a browsing record is left alone.
    RedondearCamposReales(&q, 2);
    // The query is only browsing at this point, so the call above changed nothing; edit() has to
    // come first for the cut to take effect.
    EXPECT_EQ(q.fieldByName("Precio").asDecimal(), "1.239000000");
    q.edit();
    RedondearCamposReales(&q, 2);
    q.post();
    // Reads the row again from the server, so the checks below see what was stored and not what
    // the edit buffer held.
    q.refresh();
    EXPECT_EQ(q.fieldByName("Precio").asDecimal(), "1.230000000");
    EXPECT_DOUBLE_EQ(q.fieldByName("Factor").asFloat(), -2.56);
    EXPECT_EQ(q.fieldByName("Cantidad").asInteger(), 7);
}

TEST_F(EscalaresTest, PreparationOfNumeratorsRatesAndCalendar)
{
    // The user's name goes in as a repaired SQL text: its quote cannot end the literal.
    FijarNombreUsuarioActual([] { return QStringLiteral("o'neil"); });
    // Creates one numerator for each row of TiposComprobantes and writes the user's name on the
    // point of sale.
    InicializarNumeradoresPtoVta(5);
    const int tipos = valor("SELECT COUNT(*) FROM TiposComprobantes").toInt();
    EXPECT_GT(tipos, 0);
    EXPECT_EQ(
        valor("SELECT COUNT(*) FROM NumeradoresComprobantes WHERE Id_PtoVta = 5").toInt(), tipos);
    EXPECT_EQ(valor("SELECT Usuario FROM PuntosDeVentas WHERE Id_PtoVta = 5").toString(),
        QString::fromUtf8("o´neil"));
    // Already prepared: nothing runs again.
    exec("UPDATE NumeradoresComprobantes SET ProximoNro = 41 WHERE Id_PtoVta = 5 AND Tipo = 12");
    // A second name works as a marker: if the preparation ran again, Usuario would change to it
    // and the number 41 set by hand could be lost.
    FijarNombreUsuarioActual([] { return QStringLiteral("otro"); });
    InicializarNumeradoresPtoVta(5);
    EXPECT_EQ(valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 5 AND "
                    "Tipo = 12")
                  .toInt(),
        41);
    EXPECT_EQ(valor("SELECT Usuario FROM PuntosDeVentas WHERE Id_PtoVta = 5").toString(),
        QString::fromUtf8("o´neil"));

    InicializarTasasIVA(kEntidad);
    const int tasas
        = valor("SELECT COUNT(*) FROM TasasIVA WHERE Id_Entidad = 30712345678123").toInt();
    EXPECT_GT(tasas, 0);
    // The rate is changed by hand from 21 to 22, so a second preparation that rewrote existing
    // rows would be noticed.
    exec("UPDATE TasasIVA SET PorcIVA = 22 WHERE Id_TasaIVA = 5");
    InicializarTasasIVA(kEntidad);
    EXPECT_DOUBLE_EQ(GetPorcentajeIVA(5), 22.0);

    VerificarCalendarioConf(1, kEntidad);
    // The repeated call must find the row added by the first and leave the count at 1.
    VerificarCalendarioConf(1, kEntidad);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CalendarioConf WHERE Id_Entidad = 30712345678123 AND "
                    "Id_Sucursal = 1")
                  .toInt(),
        1);
    // A deleted row does not count: a live one is added.
    exec("UPDATE CalendarioConf SET Estado = 22");
    VerificarCalendarioConf(1, kEntidad);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CalendarioConf WHERE Estado = 20").toInt(), 1);
}

TEST_F(EscalaresTest, MailAccountOfTheCurrentEntityAndBranch)
{
    EXPECT_EQ(GetIdCuentaMailDefault(), 0);
    // Long and with a letter outside ASCII, so that a password truncated or converted on its way
    // through encryption, column and decryption would not compare equal.
    const QString clave = QString::fromUtf8("clave secreta de más de cuarenta caracteres, ñ");
    QSqlQuery q(db());
    ASSERT_TRUE(q.prepare("INSERT INTO CuentasMail (Id_CuentaMail, Id_Entidad, Id_Sucursal, "
                          "TipoCuenta, CuentaMail, Organizacion, CuentaCC, CuentaCCO, SMTP, "
                          "SMTPPort, ConAutenticacion, Usr, PassW, AsuntoDef, MensajeDef, "
                          "PieMensajeDef, UrlLogo, CuentaDefault, Estado) VALUES "
                          "(?, ?, ?, 2, 'ventas@grande.com.ar', 'Grande SA', 'cc@x', 'cco@x', ?, "
                          "587, TRUE, 'ventas', ?, 'Su comprobante', ?, ?, 'http://logo', ?, ?)"));
    // The values are bound by position, so their order must follow the question marks of the
    // statement. The ASSERT leaves only this lambda: after a failed insert the test goes on,
    // already marked as failed.
    auto insertar = [&](int id, qint64 entidad, int sucursal, bool defecto, int estado) {
        q.addBindValue(id);
        q.addBindValue(entidad);
        q.addBindValue(sucursal);
        q.addBindValue(QStringLiteral("smtp.grande.com.ar"));
        q.addBindValue(EncriptarTexto(clave));
        // The text ends in a line break, yet the loaded message is expected to have two lines and
        // no empty third one.
        q.addBindValue(QStringLiteral("Estimado cliente:\r\nAdjuntamos su comprobante.\r\n"));
        q.addBindValue(QStringLiteral("Saludos"));
        q.addBindValue(defecto);
        q.addBindValue(estado);
        ASSERT_TRUE(q.exec()) << t(q.lastError().text());
    };
    // Account 1 is the only one that is live and belongs to the current entity and branch. It is
    // not the default, so GetIdCuentaMailDefault cannot return it by chance.
    insertar(1, kEntidad, 1, false, 20);
    insertar(2, kEntidad, 1, true, 22); // deleted
    insertar(3, kEntidad, 4, true, 20); // another branch
    insertar(4, kOtraEntidad, 1, true, 20); // another entity

    TRCuentaMail c;
    // Attachments and SSL are set beforehand although the INSERT gives no value for them: loading
    // must reset the whole record, not just fill in the columns it reads.
    c.Adjuntos << "resto";
    c.SSL = true;
    ASSERT_TRUE(CargarCuentaMail(1, c));
    EXPECT_EQ(c.TipoCuenta, 2);
    EXPECT_EQ(c.SMTP, "smtp.grande.com.ar");
    EXPECT_EQ(c.SMTPPort, 587);
    EXPECT_EQ(c.Usr, "ventas");
    EXPECT_EQ(c.PassW, clave); // in clear, whole
    EXPECT_TRUE(c.ConAutenticacion);
    EXPECT_FALSE(c.SystemOwnerSign);
    EXPECT_EQ(c.CuentaMail, "ventas@grande.com.ar");
    EXPECT_EQ(c.Organizacion, "Grande SA");
    EXPECT_EQ(c.UrlLogo, "http://logo");
    EXPECT_EQ(c.Asunto, "Su comprobante");
    EXPECT_EQ(c.Para, QString());
    EXPECT_EQ(c.CuentaCC, "cc@x");
    EXPECT_EQ(c.CuentaCCO, "cco@x");
    EXPECT_EQ(c.Mensaje, QStringList({ "Estimado cliente:", "Adjuntamos su comprobante." }));
    EXPECT_EQ(c.PieMensaje, QStringList({ "Saludos" }));
    EXPECT_TRUE(c.Adjuntos.isEmpty());
    EXPECT_FALSE(c.SSL);
    EXPECT_FALSE(c.PermiteSinCifrado);

    // On the first pass the record still holds account 1, so its empty fields show that a failed
    // load wipes the previous account.
    for (qint64 id : { 2, 3, 4, 404 }) {
        EXPECT_FALSE(CargarCuentaMail(id, c)) << id;
        EXPECT_EQ(c.SMTP, QString());
        EXPECT_TRUE(c.Mensaje.isEmpty());
    }

    // The entity's default account, live, whatever the branch.
    EXPECT_EQ(GetIdCuentaMailDefault(), 3);
}

TEST_F(EscalaresTest, ActionsAndSupervisorControls)
{
    QAction accion;
    EXPECT_TRUE(AccionHabilitada(&accion));
    accion.setVisible(false);
    EXPECT_FALSE(AccionHabilitada(&accion));
    accion.setVisible(true);
    accion.setEnabled(false);
    EXPECT_FALSE(AccionHabilitada(&accion));
    // A null action is accepted and counts as not enabled.
    EXPECT_FALSE(AccionHabilitada(nullptr));

    QWidget control;
    QAction otra;
    FijarEsSupervisor([] { return false; });
    AplicarPermisoSupervisor(&otra);
    AplicarPermisoSupervisor(&control);
    EXPECT_FALSE(otra.isEnabled());
    EXPECT_FALSE(otra.isVisible());
    // Only the enabled state is checked for the widget: it was never shown, so isVisible() would
    // be false in any case.
    EXPECT_FALSE(control.isEnabled());
    FijarEsSupervisor([] { return true; });
    // The permission works both ways: the same controls that were switched off come back once the
    // user is a supervisor.
    AplicarPermisoSupervisor(&otra);
    AplicarPermisoSupervisor(&control);
    EXPECT_TRUE(AccionHabilitada(&otra));
    EXPECT_TRUE(control.isEnabled());

    // The grants are the session's: without them nothing changes; with them they are applied.
    QObject forma;
    EXPECT_NO_THROW(AplicarPermisos(&forma));
    QObject *aplicado = nullptr;
    // The lambda captures a local by reference, so it must not be called after this test ends;
    // TearDown removes it.
    FijarAplicarPermisos([&](QObject *o) { aplicado = o; });
    AplicarPermisos(&forma);
    EXPECT_EQ(aplicado, &forma);
}
