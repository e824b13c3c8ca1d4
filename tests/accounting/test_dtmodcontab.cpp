// The accounting settings row of an entity, its active fiscal year and the links between
// journal entries and vouchers, through the program's routines on the private server.

#include "tests/accounting/contab_prueba.h"

namespace pruebas {
namespace {

// Exercises the settings row from its creation on first use to its rereading after outside
// changes, then date checks against the active year, and finally the posting and deletion of
// entries linked to vouchers. Rows are changed directly in SQL to play the part of another
// workstation, and the routines are then expected to notice. MsjGuion collects the messages shown,
// so the tests check what was said and how many times. Estado 20 is active and 22 deleted
// throughout.
const QString kSinEjercicio = QStringLiteral("No se encuentran Ejercicios esteblecidos.");

// Unlike the account tests, this fixture does not activate a fiscal year: the first test needs it
// missing, and those that depend on one call activarEjercicio themselves.
class DtModContabTest : public ContabTest
{
protected:
    // Counts rows in any state, so a deleted settings row still counts as one.
    qint64 filasDatos() { return entero("SELECT COUNT(*) FROM ContabDatos WHERE Id_Entidad = 5"); }
    // An entry of the entity with its lines and links to the vouchers, all active.
    void asiento(qint64 id, std::initializer_list<qint64> comprobantes)
    {
        // The id fills both %1 places, so it also serves as the entry number.
        exec(QStringLiteral("INSERT INTO ContabAsientos (Id_Asiento, Id_Entidad, Id_Ejercicio, "
                            "Fecha, NroAsiento, Concepto) VALUES (%1, 5, 1, '2026-03-01', %1, "
                            "'Asiento')")
                 .arg(id));
        // Two lines per entry, the second with a NULL debit; the failed deletion test relies on
        // that count of two.
        exec(QStringLiteral("INSERT INTO ContabAsientosDetalle (Id_Entidad, Id_Ejercicio, "
                            "Id_Asiento, Id_CuentaContab, ValorDebe) VALUES (5, 1, %1, 7, 10), "
                            "(5, 1, %1, 8, NULL)")
                 .arg(id));
        for (const qint64 c : comprobantes)
            exec(QStringLiteral("INSERT INTO ContabRAsientosComprobantes (Id_Asiento, Id_Comp, "
                                "TipoComp) VALUES (%1, %2, 13)")
                     .arg(id)
                     .arg(c));
    }
    // Type 13 matches the one used in the links. The row is needed where ids are filtered, because
    // ids without a voucher are dropped there.
    void factura(qint64 id)
    {
        exec(QStringLiteral("INSERT INTO Facturas (Id_Comprobante, Id_Entidad, TipoComprobante, "
                            "Estado) VALUES (%1, 5, 13, 20)")
                 .arg(id));
    }
};

TEST_F(DtModContabTest, TheFirstCallCreatesTheSettingsOnceAndTellsTheYearIsMissing)
{
    {
        // The inner block ends this message script before another one starts below.
        MsjGuion guion;
        // False here means only that there is no active year; the settings row has been created
        // all the same, as the next check shows.
        EXPECT_FALSE(AbrirContabDatos());
        EXPECT_EQ(guion.textos(), QStringList { kSinEjercicio });
    }
    EXPECT_EQ(filasDatos(), 1);
    // These are the defaults of a new row: five levels in use out of seven lengths, no active year
    // (0) and entry numbers starting at 1.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', PCCantidadNiveles, PCLargoNivel1, PCLargoNivel2, "
                    "PCLargoNivel3, PCLargoNivel4, PCLargoNivel5, PCLargoNivel6, PCLargoNivel7, "
                    "MaskCuenta, Id_EjercicioActivo, ProxNroAsiento, GeneraAsientosAuto, "
                    "PreguntaImputacionCtaNuevoObjeto, Estado) FROM ContabDatos")
                  .toString(),
        "5|1|1|1|2|3|3|3|#.#.#/##/###|0|1|0|0|20");
    const TRContabDatos &d = ContabDatos();
    EXPECT_EQ(d.IdEntidad, kEntidad);
    EXPECT_EQ(d.MaskCuenta, "#.#.#/##/###");
    EXPECT_EQ(d.LargoNivel[4], 3);

    // Later calls, and another workstation's creation, find the row: still one.
    MsjGuion guion;
    // Finding the row already there counts as success, so creation can be called again.
    EXPECT_TRUE(CrearContabDatos());
    // Of the calls in this part, this is the one that accounts for the single message expected at
    // the end; reading the switch or the next number adds none.
    EXPECT_FALSE(AbrirContabDatos());
    EXPECT_FALSE(GeneraAsientosAuto());
    EXPECT_EQ(GetProxNroAsiento(), 1);
    EXPECT_EQ(filasDatos(), 1);
    // Run on its own query object so that the refusal can be checked as a result.
    QSqlQuery otro(db());
    EXPECT_FALSE(otro.exec("INSERT INTO ContabDatos (Id_Entidad) VALUES (5)"))
        << "la clave de la entidad impide una segunda fila";
    // Each opening that loads the year tells once that it is missing.
    EXPECT_EQ(guion.textos(), (QStringList { kSinEjercicio }));
}

TEST_F(DtModContabTest, ASettingsRowThatCannotBeMadeIsToldOnceAndNotRetried)
{
    // A deleted row keeps the entity's key: the insert does nothing and the read finds none.
    exec("INSERT INTO ContabDatos (Id_Entidad, Estado) VALUES (5, 22)");
    MsjGuion guion;
    // Each of these two calls tries once and tells once, which gives the two equal messages
    // expected below.
    EXPECT_FALSE(AbrirContabDatos());
    EXPECT_FALSE(GeneraAsientosAuto());
    EXPECT_EQ(guion.textos(),
        QStringList(
            2, QStringLiteral("No se pudo crear la configuración contable de la entidad.")));
    EXPECT_EQ(filasDatos(), 1);
}

TEST_F(DtModContabTest, TheSwitchesAreReadAsStoredNow)
{
    // Stops the test if a fatal assertion fails inside the helper, which by itself would only end
    // the helper.
    ASSERT_NO_FATAL_FAILURE(activarEjercicio());
    EXPECT_FALSE(GeneraAsientosAuto());
    EXPECT_FALSE(PreguntaImputacionCtaNuevoObjeto());
    // Another workstation changes them: the next read sees it.
    exec("UPDATE ContabDatos SET GeneraAsientosAuto = TRUE, PreguntaImputacionCtaNuevoObjeto = "
         "TRUE, ProxNroAsiento = 41");
    // The earlier calls had already read both switches as false, so a value kept in memory would
    // fail here.
    EXPECT_TRUE(GeneraAsientosAuto());
    EXPECT_TRUE(PreguntaImputacionCtaNuevoObjeto());
    EXPECT_EQ(GetProxNroAsiento(), 41);
}

TEST_F(DtModContabTest, DatesAreCheckedAgainstTheActiveYearBothEndsIncluded)
{
    ASSERT_NO_FATAL_FAILURE(activarEjercicio());
    EXPECT_EQ(IdEjercicioActivo(), 1);
    EXPECT_EQ(GetIdEjercicioActivo(), 1);
    EXPECT_EQ(GetPeriodoEjercicio(1), "2026");
    EXPECT_EQ(GetPeriodoEjercicio(0), "");
    // Both start at 0, so a routine that left them untouched would fail the comparisons.
    TDateTime desde = 0, hasta = 0;
    GetFechasEjercicio(desde, hasta);
    EXPECT_EQ(desde, CodificarFecha(2026, 1, 1));
    EXPECT_EQ(hasta, CodificarFecha(2026, 12, 31));

    struct Caso
    {
        TDateTime fecha;
        bool dentro;
    };
    // A TDateTime counts days with the time as a fraction, so adding 0.75 means 18:00 on the last
    // day. Comparing it directly with the year's end would wrongly reject it.
    const Caso casos[] = {
        { CodificarFecha(2026, 1, 1), true },
        { CodificarFecha(2026, 12, 31), true },
        { CodificarFecha(2026, 12, 31) + 0.75, true }, // the time of day does not count
        { CodificarFecha(2025, 12, 31), false },
        { CodificarFecha(2027, 1, 1), false },
    };
    for (const Caso &c : casos) {
        // With false as first argument the check is silent; a fresh script per case proves that
        // even for the dates outside the year.
        MsjGuion guion;
        EXPECT_EQ(ValidarFechaEjercicio(false, c.fecha), c.dentro)
            << FechaATexto(true, c.fecha).toStdString();
        EXPECT_TRUE(guion.textos().isEmpty());
    }
    MsjGuion guion;
    EXPECT_FALSE(ValidarFechaEjercicio(true, CodificarFecha(2027, 1, 1)));
    EXPECT_FALSE(ValidarFechaEjercicio(true, 0)); // no date: false, nothing said
    EXPECT_EQ(guion.textos(),
        QStringList {
            "01/01/2027 se encuentra fuera del periodo correspondiente al Ejercicio 2026" });
}

TEST_F(DtModContabTest, DeletingAnEntryFreesItsVouchersInOneUnit)
{
    for (const qint64 f : { 70, 71, 72 })
        factura(f);
    asiento(9, { 70, 71 });
    asiento(10, { 72 });
    // Only the link is marked deleted and entry 10 stays active, so voucher 72 becomes free
    // through the state of its link alone.
    exec("UPDATE ContabRAsientosComprobantes SET Estado = 22 WHERE Id_Comp = 72");

    EXPECT_TRUE(ComprobanteAsentado(70));
    EXPECT_FALSE(ComprobanteAsentado(72)) << "solo un vínculo de un asiento eliminado";
    EXPECT_FALSE(ComprobanteAsentado(0));
    EXPECT_EQ(ComprobantesDeAsiento(9), "70,71");
    EXPECT_EQ(ComprobantesDeAsiento(0), "");

    // The list is filtered in place; both vouchers are posted, so nothing remains.
    QString ids = QStringLiteral("70,71");
    FiltrarComprobantesNoAsentados(ids);
    EXPECT_EQ(ids, "");
    // 72 has only a deleted link and stays, 70 is posted, and 99 has no voucher row.
    ids = QStringLiteral("72,70,99");
    FiltrarComprobantesNoAsentados(ids);
    EXPECT_EQ(ids, "72") << "ni los asentados ni los que no existen";
    // 72 alone would have been kept, so the empty result shows that the whole list was rejected.
    ids = QStringLiteral("72) OR (1=1");
    FiltrarComprobantesNoAsentados(ids);
    EXPECT_EQ(ids, "") << "una lista que no es de números no llega al servidor";

    EXPECT_FALSE(EliminarAsiento(0));
    EXPECT_TRUE(EliminarAsiento(9));
    // GROUP_CONCAT with DISTINCT folds the states of an entry's rows into one text: 22 means that
    // no row was missed, while a partial deletion would show both states. Entry 10 must remain at
    // 20.
    EXPECT_EQ(valor("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(DISTINCT Estado) FROM "
                    "ContabAsientos WHERE Id_Asiento = 9), (SELECT GROUP_CONCAT(DISTINCT Estado) "
                    "FROM ContabAsientosDetalle WHERE Id_Asiento = 9), (SELECT "
                    "GROUP_CONCAT(DISTINCT Estado) FROM ContabRAsientosComprobantes WHERE "
                    "Id_Asiento = 9), (SELECT Estado FROM ContabAsientos WHERE Id_Asiento = 10))")
                  .toString(),
        "22|22|22|20");
    EXPECT_FALSE(ComprobanteAsentado(70));
    EXPECT_EQ(ComprobantesDeAsiento(9), "");
}

TEST_F(DtModContabTest, AFailedDeletionChangesNothing)
{
    // No voucher row is created for 70: ComprobanteAsentado finds it through the link.
    asiento(9, { 70 });
    // The links' table refuses the update: the entry and its lines stay as they were.
    exec("CREATE TRIGGER TrgNoBorrarVinculos BEFORE UPDATE ON ContabRAsientosComprobantes FOR "
         "EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'");
    EXPECT_FALSE(EliminarAsiento(9));
    // Whatever was updated before the links failed must be rolled back, so the entry and its two
    // lines are active again and the voucher still counts as posted.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientos WHERE Estado = 20"), 1);
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ContabAsientosDetalle WHERE Estado = 20"), 2);
    EXPECT_TRUE(ComprobanteAsentado(70));
}

} // namespace
} // namespace pruebas
