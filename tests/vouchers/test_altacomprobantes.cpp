// Storing a voucher header: the values each column gets, the load back, the index copy and the
// log, two workstations inserting at once, a refused insert leaving nothing behind, and the
// update, state change and deletion of a stored voucher.

#include "comprobantes_prueba.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "tests/support/msjguion.h"
#include "vouchers/altacomprobantes.h"
#include "vouchers/columnascomprobante.h"

#include <limits>
#include <set>
#include <thread>
#include <variant>

using pruebas::comprobanteCompleto;
using pruebas::ComprobantesTest;

namespace {

// Every stored field of two records compared, with the column's name in the failure.
void esperarIguales(const TRComprobante &a, const TRComprobante &b)
{
    // The loop runs over the same column table the voucher code exposes, so a column added there
    // is compared with no change here. A field without a column, such as IdSubComprobante or EsFE,
    // is not compared and needs its own check.
    for (const detail::TColumnaComprobante &c : detail::ColumnasComprobante()) {
        // The variant holds a pointer to the member, and the generic lambda is compiled once for
        // each member type it can hold.
        std::visit(
            [&](auto miembro) {
                using T = std::remove_cvref_t<decltype(a.*miembro)>;
                // Doubles can pick up a tiny difference on their way through the database, so they
                // get a tolerance; the other types must match exactly. The choice has to be made
                // at compile time, because EXPECT_NEAR does not compile for texts.
                if constexpr (std::is_same_v<T, double>)
                    EXPECT_NEAR(a.*miembro, b.*miembro, 1e-9) << c.columna;
                else
                    EXPECT_TRUE(a.*miembro == b.*miembro) << c.columna;
            },
            c.campo);
    }
}

} // namespace

// Each column holds its own field, in the form the system writes it.
TEST_F(ComprobantesTest, EveryColumnGetsItsFieldAndLoadsBackIdentical)
{
    TRComprobante c = comprobanteCompleto();
    c.IdSubComprobante = 9; // memory only
    c.EsFE = true;
    const qint32 id = guardar(c);
    ASSERT_GT(id, 0);

    struct Columna
    {
        const char *columna;
        const char *valor;
    };
    // The values are the server's own text: amounts show the nine decimals of their column and
    // dates read year-month-day. Nearly every field has a different value, so a value stored under
    // the wrong column shows. Reading them by SQL also finds two columns swapped in both the
    // storing and the loading, which a round trip alone would hide.
    const Columna esperadas[] = {
        { "Id_Entidad", "5" },
        { "Id_Sucursal", "1" },
        { "Id_PtoVta", "3" },
        { "TipoComprobante", "13" },
        { "NroPtoVta", "0003" },
        { "NroComprobante", "00000123" },
        { "Fecha", "2026-03-14" },
        { "Vence", "2026-04-13" },
        { "Vence2", "2026-05-13" },
        { "Id_Vendedor", "41" },
        { "CodigoVendedor", "V41" },
        { "Id_Empresa", "77" },
        { "CodigoEmpresa", "C77" },
        { "NombreEmpresa", "Ñandú Hermanos SRL" },
        { "CodCondIva", "4" },
        { "Id_CondicionPago", "6" },
        { "TipoDocumento", "80" },
        { "NroCUIT", "30712345678" },
        { "FechaPago", "2026-03-20" },
        { "FechaLibroIVA", "2026-03-31" },
        { "SubTotal", "1000.250000000" },
        { "IVA", "210.050000000" },
        { "Total", "1210.300000000" },
        { "TotalVto", "1210.310000000" },
        { "Total2Vto", "1250.750000000" },
        { "Saldo", "1210.290000000" },
        { "SaldoCtaCte", "-5000.123456789" },
        { "PorcComisionVendedor", "3.500000000" },
        { "ImporteComisionVendedor", "35.010000000" },
        { "PorTipoComprobante", "25" },
        { "PorNroComprobante", "456" },
        { "CodigoProvincia", "2" },
        { "Id_Emisor", "88" },
        { "CodigoEmisor", "E88" },
        { "NetoGravado", "1000.200000000" },
        { "NetoNoGravado", "0.050000000" },
        { "Divisa", "D" },
        { "Id_Garante", "99" },
        { "CodigoGarante", "G99" },
        { "DireccionEmpresa", "Av. Siempre Viva 742" },
        { "LocalidadEmpresa", "Rosario" },
        { "ProvinciaEmpresa", "Santa Fe" },
        { "NroCompHasta", "130" },
        { "Descuentos", "10+5" },
        { "Id_CodigoEntregado", "101" },
        { "CodigoEntregado", "ENT" },
        { "NombreEntregado", "Entrega" },
        { "Id_CodigoRecibido", "102" },
        { "CodigoRecibido", "REC" },
        { "NombreRecibido", "Recibe" },
        { "FechaRecibido", "2026-03-15" },
        { "Concepto", "Servicio de marzo" },
        { "Responsable", "Pérez" },
        { "Hora", "13:45:10" },
        { "PaisEmpresa", "Argentina" },
        { "CostoGravadoTotal", "600.100000000" },
        { "CostoNoGravadoTotal", "0.900000000" },
        { "CotizacionDivisa", "1050.500000000" },
        { "TotalCierreTarjetas", "11.110000000" },
        { "TotalCierreContado", "22.220000000" },
        { "TotalCierreDivisa", "33.330000000" },
        { "TotalCierreCheques", "44.440000000" },
        { "ImpRetPercImpInternos", "1.010000000" },
        { "ImpRetPercunitaria", "2.020000000" },
        { "ImpRetPercIngBrutos", "3.030000000" },
        { "ImpRetPercGanancias", "4.040000000" },
        { "ImpRetPercIVA", "5.050000000" },
        { "TotalOtrosTributos", "15.150000000" },
        { "AfectoStock", "1" },
        { "CAIE", "76123456789012" },
        { "CAIEVto", "2026-03-24" },
        { "Estado", "2" },
        { "Usuario", "cajero" },
        { "CompletoMySql", "0" },
    };
    for (const Columna &e : esperadas) {
        // A column name cannot be a bound parameter, so it is put into the text; the names come
        // from the table above. The cast gives every column type the same textual form for the
        // comparison.
        const QString sql = QStringLiteral("SELECT CAST(%1 AS CHAR) FROM Facturas WHERE "
                                           "Id_Comprobante = %2")
                                .arg(QLatin1String(e.columna))
                                .arg(id);
        EXPECT_EQ(testsupport::firstText(db(), sql).toStdString(), e.valor) << e.columna;
    }

    TRComprobante leido;
    leido.IdSubComprobante = 5; // cleared by the load
    ASSERT_TRUE(CargarComprobante(id, leido));
    c.IdComprobante = id;
    esperarIguales(leido, c);
    // These two have no column, so the 9 and the true set before storing must not come back.
    // esperarIguales cannot notice them, since it walks the stored columns.
    EXPECT_EQ(leido.IdSubComprobante, 0);
    EXPECT_FALSE(leido.EsFE);

    // The index copy and the log row.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Id_Comp, Id_Entidad, Id_Sucursal, "
                                     "Id_PtoVta, TipoComp, Id_Empresa, Id_Vendedor, CodDivisa, "
                                     "CotDivisa, Fecha, FechaLIVA, SubTotal, Saldo, IVA, Total, "
                                     "Estado) FROM ComprobantesINX"))
                  .join(u'/'),
        QStringLiteral("%1|5|1|3|13|77|41|D|1050.500000000|2026-03-14|2026-03-31|1000.250000000|"
                       "1210.290000000|210.050000000|1210.300000000|2")
            .arg(id));
    // Comparing with a list of one element also checks that storing wrote a single log row. Its
    // last value, 2, is the voucher's own state.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Accion, Tabla, Id_KeyTabla, "
                                     "EstadoTabla) FROM UsuariosLog")),
        QStringList { QStringLiteral("Alta Comprobante|COMPROBANTES|%1|2").arg(id) });
}

// Zero ids and empty texts are NULL, the issuer code is '', amounts and rates are cut, not
// rounded; texts are cut at their column's width and cleaned of quotes.
TEST_F(ComprobantesTest, ValueFormsOfTheStoredColumns)
{
    // Few fields are filled in; the ones left at their initial value are what the NULL checks
    // below look at.
    TRComprobante c;
    c.IdEntidad = pruebas::kEntidad;
    c.TipoComprobante = 52; // VAT retention: its total is the VAT of the index copy
    c.Total = pruebas::imp("1234.567890123");
    c.SaldoCtaCte = pruebas::imp("-1.999999999");
    c.CotizacionDivisa = pruebas::imp("17.123456"); // exchange rates keep 4 decimals
    c.IVA = pruebas::imp("0.3");
    // Five characters more than the 40 that are expected to be kept.
    c.NombreEmpresa = QString(45, QLatin1Char('x'));
    c.Concepto = QStringLiteral("   ");
    c.Responsable = QStringLiteral("O'Brien\\");
    const qint32 id = guardar(c);
    ASSERT_GT(id, 0);
    // IFNULL turns a NULL into the word NULL, which keeps it apart from an empty text.
    // CodigoEmisor depends on that difference, because it must be stored as '' and not as NULL.
    const auto texto = [&](const char *columna) {
        return testsupport::firstText(db(),
            QStringLiteral("SELECT IFNULL(CAST(%1 AS CHAR), 'NULL') FROM Facturas WHERE "
                           "Id_Comprobante = %2")
                .arg(QLatin1String(columna))
                .arg(id))
            .toStdString();
    };
    // Covers the different kinds of empty value: zero ids, a zero document type and state, a text
    // of blanks, an unset text, character 0, and a zero date and time.
    for (const char *nulo : { "Id_Vendedor", "Id_Sucursal", "Id_Empresa", "TipoDocumento",
             "Concepto", "Divisa", "Fecha", "Hora", "NroComprobante", "Estado" })
        EXPECT_EQ(texto(nulo), "NULL") << nulo;
    EXPECT_EQ(texto("CodigoEmisor"), "");
    EXPECT_EQ(texto("Total"), "1234.567890123");
    EXPECT_EQ(texto("SaldoCtaCte"), "-1.999999999");
    // Cut after the fourth decimal: rounding 17.123456 would have given 17.1235.
    EXPECT_EQ(texto("CotizacionDivisa"), "17.123400000");
    EXPECT_EQ(texto("IVA"), "0.300000000");
    EXPECT_EQ(texto("NombreEmpresa"), std::string(40, 'x'));
    // The checks ask that the quote and the backslash are gone without fixing what takes their
    // place; the first letter shows that the text itself was not dropped.
    const std::string responsable = texto("Responsable");
    EXPECT_EQ(responsable.find('\''), std::string::npos);
    EXPECT_EQ(responsable.find('\\'), std::string::npos);
    EXPECT_EQ(responsable.substr(0, 1), "O");
    // For type 52 the index copy holds the total in its IVA column, 1234.567890123, while the
    // voucher's own row keeps the 0.3 checked above.
    EXPECT_EQ(testsupport::firstText(db(),
                  QStringLiteral("SELECT CAST(IVA AS CHAR) FROM ComprobantesINX WHERE Id_Comp = %1")
                      .arg(id))
                  .toStdString(),
        "1234.567890123");

    // "P" is stored as such; a record loaded back from a NULL currency has character 0.
    TRComprobante leido;
    ASSERT_TRUE(CargarComprobante(id, leido));
    EXPECT_EQ(leido.Divisa, 0);
    EXPECT_EQ(leido.Fecha, 0.0);
    EXPECT_TRUE(leido.Concepto.isEmpty());
    c.Divisa = 'P';
    c.Concepto = QStringLiteral("Cuota :mes -- # /* 3");
    const qint32 id2 = guardar(c);
    ASSERT_TRUE(CargarComprobante(id2, leido));
    EXPECT_EQ(leido.Divisa, 'P');
    EXPECT_EQ(leido.Concepto, QStringLiteral("Cuota :mes -- # /* 3"));
}

// Two workstations storing vouchers at the same time each get the id of their own row.
TEST_F(ComprobantesTest, ConcurrentInsertsEachGetTheirOwnId)
{
    constexpr int kPorHilo = 25;
    struct Resultado
    {
        std::vector<qint32> ids;
        std::string error;
    };
    // Each thread writes to its own element and the main thread reads them after the joins, so no
    // lock is needed.
    Resultado resultados[2];
    const auto trabajar = [&](int hilo) {
        // Each thread opens a connection of its own, under its own name, which is what makes the
        // two behave as separate workstations.
        platform::Connection conexion(nullptr, QStringLiteral("hilo%1").arg(hilo));
        if (!testsupport::openOnTestServer(&conexion, databaseName())) {
            // Failures are kept as text and checked by the main thread, because a fatal assertion
            // here would leave this function but not stop the test.
            resultados[hilo].error = conexion.lastErrorText().toStdString();
            return;
        }
        // An exception that leaves a thread's function ends the whole program, so a database error
        // is turned into text here.
        try {
            for (int i = 0; i < kPorHilo; ++i) {
                TRComprobante c;
                c.IdEntidad = pruebas::kEntidad;
                c.TipoComprobante = 13;
                c.Concepto = QStringLiteral("h%1-%2").arg(hilo).arg(i);
                // The concept and the total both encode thread and position: thread 1 at position
                // 7 stores "h1-7" and 1007. With 25 vouchers per thread the two ranges of totals
                // do not overlap.
                c.Total = hilo * 1000 + i;
                // Calls the header insert directly because it takes the connection to use;
                // InsertarComprobante has no such parameter.
                resultados[hilo].ids.push_back(detail::InsertarCabeceraComprobante(&conexion, c));
            }
        } catch (const platform::DatabaseError &e) {
            resultados[hilo].error = e.message().toStdString();
        }
        conexion.close();
    };
    std::thread a(trabajar, 0), b(trabajar, 1);
    // Both joins come before the first assertion: a fatal one returns from the test, and
    // destroying a thread that was not joined ends the program.
    a.join();
    b.join();

    std::set<qint32> todos;
    for (int hilo = 0; hilo < 2; ++hilo) {
        // Checked before the number of ids, so a failed connection is reported by its message and
        // not as a wrong count.
        ASSERT_EQ(resultados[hilo].error, "") << hilo;
        ASSERT_EQ(resultados[hilo].ids.size(), size_t(kPorHilo));
        for (int i = 0; i < kPorHilo; ++i) {
            const qint32 id = resultados[hilo].ids[size_t(i)];
            ASSERT_GT(id, 0);
            todos.insert(id);
            // The row is looked up by the id that was returned. Had one workstation received the
            // other's id, the concept would name the other thread.
            EXPECT_EQ(
                valor(QStringLiteral("SELECT Concepto FROM Facturas WHERE Id_Comprobante = %1")
                          .arg(id))
                    .toString(),
                QStringLiteral("h%1-%2").arg(hilo).arg(i));
            // The index copy must be filed under the same id, so its total has to match this
            // thread and position too.
            EXPECT_EQ(
                valor(
                    QStringLiteral("SELECT Total FROM ComprobantesINX WHERE Id_Comp = %1").arg(id))
                    .toInt(),
                hilo * 1000 + i);
        }
    }
    // The set drops repeated ids, so 50 elements mean that no id was handed out twice, within a
    // thread or between the two.
    EXPECT_EQ(todos.size(), size_t(2 * kPorHilo));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ComprobantesINX")).toInt(), 2 * kPorHilo);
}

// A refused insert, or a refused index copy, stores nothing and leaves no lock held.
TEST_F(ComprobantesTest, ARefusedInsertLeavesNothingStoredAndNoLock)
{
    TRComprobante malo;
    malo.IdEntidad = pruebas::kEntidad;
    // DECIMAL(20,9) leaves 11 digits before the point and this number has 13, so the server
    // refuses the row.
    malo.Total = TImporte(qint64(1'000'000'000'000)); // too large for DECIMAL(20,9)
    // A non-zero id set beforehand, so that the 0 expected after the failure shows that the insert
    // cleared it.
    malo.IdComprobante = 44;
    EXPECT_THROW(InsertarComprobante(malo), platform::DatabaseError);
    EXPECT_EQ(malo.IdComprobante, 0);

    // The trigger makes the server refuse any index row. The next voucher's header is valid, so
    // its failure comes from the index copy, and an empty Facturas afterwards shows that a header
    // does not stay stored without its copy.
    exec("CREATE TRIGGER TrgRechazo BEFORE INSERT ON ComprobantesINX FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'indice rechazado'");
    TRComprobante bueno;
    bueno.IdEntidad = pruebas::kEntidad;
    bueno.TipoComprobante = 13;
    EXPECT_THROW(InsertarComprobante(bueno), platform::DatabaseError);
    EXPECT_EQ(bueno.IdComprobante, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Facturas")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog")).toInt(), 0);

    // Another workstation can write at once: the lock was released.
    exec("DROP TRIGGER TrgRechazo");
    // A lock still held would otherwise keep the next insert waiting for the server's default
    // time, far longer than a test should take; this way it fails after two seconds.
    exec("SET SESSION lock_wait_timeout = 2");
    exec("INSERT INTO Facturas (Id_Entidad, Concepto) VALUES (5, 'otro puesto')");
    // The same record that was refused can be stored once the trigger is gone, so the failure left
    // nothing behind in it that blocks a retry.
    EXPECT_GT(guardar(bueno), 0);
}

// Invoices move the company's date of last operation forward only; other types never do.
TEST_F(ComprobantesTest, InvoicesMoveTheCompanysLastOperationDate)
{
    exec("INSERT INTO Empresas (Id_Empresa, Codigo, Nombre, FechaUltimaOper) VALUES "
         "(77, 'C77', 'Setenta y siete', '2026-03-10'), (78, 'C78', 'Sin fecha', NULL)");
    struct Caso
    {
        qint32 empresa;
        quint8 tipo;
        QDate fecha;
        const char *esperada;
    };
    // The cases share the stored dates, so their order matters. Company 77 starts at 10 March,
    // stays there after the earlier invoice and the receipt, then moves to 12 and to 20 March. The
    // receipt carries the latest date of all, so it would show at once if the type were ignored.
    const Caso casos[] = {
        { 77, 13, QDate(2026, 3, 1), "2026-03-10" }, // earlier invoice: unchanged
        { 77, 4, QDate(2026, 4, 1), "2026-03-10" }, // a receipt never moves it
        { 77, 26, QDate(2026, 3, 12), "2026-03-12" }, // purchase invoice
        { 77, 12, QDate(2026, 3, 20), "2026-03-20" },
        { 78, 12, QDate(2026, 1, 5), "2026-01-05" }, // no date yet
    };
    for (const Caso &c : casos) {
        TRComprobante comp;
        comp.IdEntidad = pruebas::kEntidad;
        comp.IdEmpresa = c.empresa;
        comp.TipoComprobante = c.tipo;
        comp.Fecha = QDateAFecha(c.fecha);
        guardar(comp);
        EXPECT_EQ(testsupport::firstText(db(),
                      QStringLiteral("SELECT FechaUltimaOper FROM Empresas WHERE Id_Empresa = %1")
                          .arg(c.empresa))
                      .toStdString(),
            c.esperada)
            << int(c.tipo) << " " << c.fecha.toString().toStdString();
    }
}

TEST_F(ComprobantesTest, UpdateRewritesEveryColumnButNotTheIndexOrTheLog)
{
    TRComprobante c = comprobanteCompleto();
    const qint32 id = guardar(c);
    c.IdComprobante = id;
    c.Total = pruebas::imp("99.999999999");
    c.NombreEmpresa = QStringLiteral("Otro nombre");
    // Three filled fields are emptied on purpose. An update that skipped empty values would leave
    // the old currency, seller and time in the row.
    c.Divisa = 0;
    c.IdVendedor = 0;
    c.Hora = 0;
    ASSERT_TRUE(ActualizarComprobante(c));
    TRComprobante leido;
    ASSERT_TRUE(CargarComprobante(id, leido));
    esperarIguales(leido, c);
    // Asked of the table directly, because the loaded record holds a plain number and cannot tell
    // a NULL from a stored 0.
    EXPECT_TRUE(valor(QStringLiteral("SELECT Id_Vendedor FROM Facturas")).isNull());
    // The index copy still has the total from the insert, although the voucher's row now holds
    // 99.999999999. The single log row checked next is the insert's as well.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT Total FROM ComprobantesINX")).toDouble(), 1210.3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosLog")).toInt(), 1);

    MsjGuion guion;
    TRComprobante sinId = c;
    // Without an id there is no row to aim at, so the update answers false and shows a message
    // instead of running.
    sinId.IdComprobante = 0;
    EXPECT_FALSE(ActualizarComprobante(sinId));
    EXPECT_EQ(
        guion.textos(), QStringList { QStringLiteral("Parametro debe tener cargado el campo Id") });
}

TEST_F(ComprobantesTest, StateChangeAndDeletionAreLogged)
{
    TRComprobante c = comprobanteCompleto();
    const qint32 id = guardar(c);
    // Two vouchers with the same content: this one is deleted without a question, the first one
    // after being asked.
    const qint32 otro = guardar(c);
    // Removes the rows logged by the two inserts, so that the list at the end can be compared
    // whole.
    exec("DELETE FROM UsuariosLog");

    SetEstadoComprobante(id, Estados::Anulado);
    EXPECT_EQ(GetEstadoComprobante(id), Estados::Anulado);

    {
        MsjGuion guion; // id 0: nothing asked, nothing done
        EXPECT_TRUE(BorrarComprobante(0, true, true, Estados::Eliminado));
        EXPECT_TRUE(guion.pedidos().empty());
    }
    {
        MsjGuion guion;
        // The answer has to be queued before the call, because the question is answered while
        // BorrarComprobante is running.
        guion.responderNo();
        EXPECT_FALSE(BorrarComprobante(id, true, true, Estados::Eliminado));
        EXPECT_EQ(guion.textos(), QStringList { QStringLiteral("Borrar Comprobante?") });
    }
    // With both flags false nothing is asked and the row stays in Facturas, marked as deleted.
    // With both true, as further down, a yes removes the row itself.
    EXPECT_TRUE(BorrarComprobante(otro, false, false, Estados::Eliminado));
    EXPECT_EQ(GetEstadoComprobante(otro), Estados::Eliminado);
    {
        MsjGuion guion;
        guion.responderSi();
        EXPECT_TRUE(BorrarComprobante(id, true, true, Estados::Eliminado));
    }
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE Id_Comprobante = %1").arg(id))
            .toInt(),
        0);
    // Three rows for three operations, in the order they ran: the state change with 3, then the
    // two deletions with 22. The call with id 0 and the one answered no leave no trace, and
    // removing a row is logged with the same state as marking it.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Accion, Id_KeyTabla, EstadoTabla) FROM "
                                     "UsuariosLog ORDER BY Id_UsuarioLog")),
        (QStringList { QStringLiteral("Cambió Estado Comprobante|%1|3").arg(id),
            QStringLiteral("Eliminó Comprobante|%1|22").arg(otro),
            QStringLiteral("Eliminó Comprobante|%1|22").arg(id) }));

    // A server error is a false, not an exception.
    exec("DROP TABLE UsuariosLog");
    // The voucher is still in Facturas, so what fails here is the missing log table, and the
    // caller learns of it through the result.
    EXPECT_FALSE(BorrarComprobante(otro, true, false, Estados::Eliminado));
}

TEST_F(ComprobantesTest, LastVoucherIdIsCrossChecked)
{
    MsjGuion guion;
    // With no voucher stored there is no last id: the function answers 0 and also tells the user.
    EXPECT_EQ(GetUltIdComprobante(), 0);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral(
            "Error obteniendo ultimo Id de Comprobante. Comuniquese al servicio técnico.") });
    // Forgets the message just checked, so that the empty list at the end speaks for the second
    // call alone.
    guion.limpiar();
    TRComprobante c = comprobanteCompleto();
    guardar(c);
    // With two vouchers stored, the answer has to be the later one and not just any id in the
    // table.
    const qint32 ultimo = guardar(c);
    EXPECT_EQ(GetUltIdComprobante(), ultimo);
    EXPECT_TRUE(guion.pedidos().empty());
}

// Without the voucher store nothing is written.
TEST_F(ComprobantesTest, NothingWithoutTheVoucherStore)
{
    LiberarDtModComprobantes();
    TRComprobante c = comprobanteCompleto();
    // Set to a non-zero value so that the 0 checked below shows that the id is cleared even when
    // nothing is attempted.
    c.IdComprobante = 5;
    // The missing store is reported as false, unlike a statement refused by the server, which
    // throws.
    EXPECT_FALSE(InsertarComprobante(c));
    CrearDtModComprobantes(); // as the start-up left it, for the tests after this one
    EXPECT_EQ(c.IdComprobante, 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Facturas")).toInt(), 0);
}
