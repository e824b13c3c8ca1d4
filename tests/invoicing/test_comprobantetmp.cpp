// The draft tables: creation with its defaults, ids under concurrency, the purge by the server's
// clock, the deletion of a draft and the heartbeat that survives a blocked user-interface thread.

#include "foundation/dtmod.h"
#include "invoicing/comprobantetmp.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "tests/invoicing/facturacion_prueba.h"
#include "tests/support/dtmodconnection.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <thread>

namespace pruebas {
namespace {

// Tests the draft tables on a real database: drafts are made by TComprobanteTmp or by opening the
// invoicing screen, child rows go in by plain SQL, and the rows left in each table are counted
// afterwards. The fixture's two helpers work as a pair: one seeds a row in each of the six child
// tables, the other counts all seven tables, header first, so seven ones mean an untouched draft
// and seven zeros a draft that is gone. Tests about age move ChkValidate by the server's clock,
// while the heartbeat tests set their own times through a scoped setter and then wait.
class ComprobanteTmpTest : public FacturacionTest
{
protected:
    // Child rows of every kind for a draft.
    void hijos(qint64 id)
    {
        // The id is a number, so it can be joined into the SQL text without quotes.
        const QString n = QString::number(id);
        exec("INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon) VALUES (" + n + ", 1)");
        exec("INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Lote) VALUES (" + n + ", 'L1')");
        exec("INSERT INTO TMP_CompDetalleLotesSeries (Id_TmpComp, NroSerie) VALUES (" + n
            + ", 'S1')");
        exec(
            "INSERT INTO TMP_CompDetalleVehiculos (Id_TmpComp, Id_Vehiculo) VALUES (" + n + ", 9)");
        exec("INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_AgentePercRet) VALUES (" + n
            + ", 1)");
        exec("INSERT INTO TMP_CompExpImp (Id_TmpComp) VALUES (" + n + ")");
    }
    // Rows of the draft in each table, header first.
    QList<qint64> filas(qint64 id)
    {
        // The order is fixed: header, lines, lots, series, vehicles, other taxes, export data.
        // Callers that take first() rely on the header being at index 0.
        QList<qint64> r;
        for (const QString &t : { QStringLiteral("TMP_Comprobante"),
                 QStringLiteral("TMP_ComprobanteDetalle"), QStringLiteral("TMP_CompDetalleLotes"),
                 QStringLiteral("TMP_CompDetalleLotesSeries"),
                 QStringLiteral("TMP_CompDetalleVehiculos"),
                 QStringLiteral("TMP_CompOtrosTributos"), QStringLiteral("TMP_CompExpImp") })
            r << entero(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_TmpComp = %2").arg(t).arg(id));
        return r;
    }
};

TEST_F(ComprobanteTmpTest, NuevoBorradorLlevaLosValoresDeSuModo)
{
    // A screen mode and the stock flag its new draft must carry: 1 for the two article modes, 0
    // for the concept sale.
    struct Caso
    {
        TFacturador modo;
        int afectoStock;
    };
    for (const Caso &c :
        { Caso { TFacturador::TFFactArticulos, 1 }, Caso { TFacturador::TFFactConcepto, 0 },
            Caso { TFacturador::TFFCompraArticulos, 1 } }) {
        TFrmFacturador &frm = abrir(c.modo);
        const QString id = idTmp();
        // The id goes into the SELECT below, so a draft without one must stop the test here.
        ASSERT_GT(frm.Edicion().IdCompTmp(), 0);
        // Ten columns are joined into one text so that a single comparison covers them. CONCAT_WS
        // skips NULLs, so a column left NULL shortens the text and fails too. The last term is 1
        // when the heartbeat is under five seconds old by the server's clock.
        const QString sql = QStringLiteral(
            "SELECT CONCAT_WS('|', Estado, CodCondIVA, TipoDocEmpresa, AfectoStock, Id_Entidad, "
            "Id_Sucursal, Responsable, PrecioSeleccionado, FConIVAIncluido, "
            "ChkValidate > NOW() - INTERVAL 5 SECOND) FROM TMP_Comprobante WHERE Id_TmpComp = ");
        // For the article modes this reads 98|1|99|1|5|1|cajero|2|0|1; for the concept sale the
        // fourth value is 0.
        EXPECT_EQ(testsupport::firstText(db(), sql + id),
            QStringLiteral("98|1|99|%1|5|1|cajero|2|0|1").arg(c.afectoStock))
            << int(c.modo);
        // The header query must already stand on the new row, while the line query need only be
        // open, whatever its row count.
        EXPECT_EQ(frm.Edicion().MyQCompTMP()->recordCount(), 1);
        EXPECT_TRUE(frm.Edicion().MyQCompDetTMP()->isActive());
        EXPECT_EQ(frm.Edicion().PorcentajesIVA[5], TImporte(21));
        cerrar();
    }
}

TEST_F(ComprobanteTmpTest, CompraTieneSuTablaDeImagenesVaciaEnCadaBorrador)
{
    TFrmFacturador &frm = abrir(TFacturador::TFFCompraConcepto);
    // An image row left behind by the previous draft. Its IdCompTMP does not matter, because the
    // count below has no filter.
    DtMod->MyConnection->execute(QStringLiteral("INSERT INTO CompsImgTmp (IdCompTMP) VALUES (1)"));
    // Deleting the draft and then starting another on the same screen is the sequence under test:
    // the table must be empty once both steps have run.
    frm.Edicion().BorrarComprobanteTmp();
    frm.InicFacturador();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT COUNT(*) AS Result FROM CompsImgTmp") });
    q->open();
    EXPECT_EQ(q->fieldByName(QStringLiteral("Result")).asInteger(), 0);
}

TEST_F(ComprobanteTmpTest, DosPuestosAlMismoTiempoObtienenCadaUnoSuFila)
{
    // Forty inserts from each of two threads, enough for the two loops to overlap.
    constexpr int kPorPuesto = 40;
    std::atomic<int> listos { 0 };
    // Each thread writes to its own index of both arrays and the main thread reads them after the
    // joins, so no lock is needed.
    QList<qint64> ids[2];
    QString errores[2];
    // One workstation: it opens its own connection inside its thread, because a Qt SQL connection
    // belongs to the thread that opened it, and closes it there as well.
    const auto puesto = [&](int n) {
        platform::Connection c(nullptr, QStringLiteral("puesto%1").arg(n));
        if (!testsupport::openOnTestServer(&c, databaseName())) {
            errores[n] = c.lastErrorText();
            return;
        }
        TComprobanteTmp::TDefectos d;
        d.IdEntidad = kEntidad;
        d.Responsable = QStringLiteral("puesto%1").arg(n);
        // A start barrier: each thread reports that its connection is open and spins until the
        // other has done the same, so that neither finishes its inserts before the other begins.
        ++listos;
        while (listos.load() < 2) { }
        // An exception that left a thread's function would end the whole process, so it is kept as
        // text and checked after the joins.
        try {
            for (int i = 0; i < kPorPuesto; ++i)
                ids[n] << TComprobanteTmp::InsertarCabecera(c, d);
        } catch (const std::exception &e) {
            errores[n] = QString::fromUtf8(e.what());
        }
        c.close();
    };
    std::thread a(puesto, 0), b(puesto, 1);
    a.join();
    b.join();
    ASSERT_TRUE(errores[0].isEmpty() && errores[1].isEmpty())
        << errores[0].toStdString() << errores[1].toStdString();
    // The set drops repeats, so it reaches 80 elements just when no id was handed out twice.
    QSet<qint64> todos;
    for (int n = 0; n < 2; ++n) {
        for (qint64 id : ids[n]) {
            todos.insert(id);
            // Distinct ids are not enough: the row behind each id must name the workstation that
            // received it, which catches two connections being given each other's ids.
            EXPECT_EQ(testsupport::firstText(db(),
                          QStringLiteral("SELECT Responsable FROM TMP_Comprobante WHERE "
                                         "Id_TmpComp = %1")
                              .arg(id)),
                QStringLiteral("puesto%1").arg(n));
        }
    }
    EXPECT_EQ(todos.size(), 2 * kPorPuesto);
}

TEST_F(ComprobanteTmpTest, PurgaSeLlevaElAbandonadoConTodasSusFilasYDejaLosVivos)
{
    TComprobanteTmp::TDefectos d;
    // These three headers are inserted directly, with no screen open on them, so that the updates
    // below decide their age.
    const qint64 abandonado = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, d);
    const qint64 vivo = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, d);
    const qint64 sinLatido = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, d);
    hijos(abandonado);
    hijos(vivo);
    hijos(987654); // rows no header owns
    // By the server's clock: just past and just within the threshold.
    exec(QStringLiteral("UPDATE TMP_Comprobante SET ChkValidate = NOW() - INTERVAL 61 SECOND "
                        "WHERE Id_TmpComp = %1")
             .arg(abandonado));
    // Fifty seconds leaves room for the remaining statements to run before the purge; the 61
    // seconds above can only grow.
    exec(QStringLiteral("UPDATE TMP_Comprobante SET ChkValidate = NOW() - INTERVAL 50 SECOND "
                        "WHERE Id_TmpComp = %1")
             .arg(vivo));
    // In SQL a comparison with NULL is neither true nor false, so a purge that merely compared
    // times would leave this draft behind. The test requires it to go.
    exec(QStringLiteral("UPDATE TMP_Comprobante SET ChkValidate = NULL WHERE Id_TmpComp = %1")
             .arg(sinLatido));

    // Any workstation starting a draft purges.
    abrir(TFacturador::TFFactArticulos);
    EXPECT_EQ(filas(abandonado), (QList<qint64> { 0, 0, 0, 0, 0, 0, 0 }));
    // This id had no header from the start, so the meaningful part is the six zeros after the
    // first.
    EXPECT_EQ(filas(987654), (QList<qint64> { 0, 0, 0, 0, 0, 0, 0 }));
    // No child rows were seeded for this draft, which is why its header count is enough.
    EXPECT_EQ(filas(sinLatido).first(), 0);
    EXPECT_EQ(filas(vivo), (QList<qint64> { 1, 1, 1, 1, 1, 1, 1 }));
    // The draft whose opening ran the purge must survive it.
    EXPECT_EQ(filas(FrmFacturador->Edicion().IdCompTmp()).first(), 1);
}

TEST_F(ComprobanteTmpTest, BorrarComprobanteTmpBorraSieteTablasSoloDelBorrador)
{
    TFrmFacturador &frm = abrir(TFacturador::TFFactArticulos);
    // Keep the id now: after the deletion the screen answers 0 and the rows could no longer be
    // looked up.
    const qint64 mio = frm.Edicion().IdCompTmp();
    // A second draft with default values, whose rows must all still be there at the end.
    const qint64 otro = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, {});
    hijos(mio);
    hijos(otro);
    frm.Edicion().BorrarComprobanteTmp();
    EXPECT_EQ(filas(mio), (QList<qint64> { 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(filas(otro), (QList<qint64> { 1, 1, 1, 1, 1, 1, 1 }));
    // Zero is how the screen says that it has no current draft.
    EXPECT_EQ(frm.Edicion().IdCompTmp(), 0);
}

// A draft edited in memory from its start reads its lot, series, other-tax and export rows only
// when asked (a refresh) or once written out, and then only its own; any other draft reads them
// with its creation.
TEST_F(ComprobanteTmpTest, BorradorEnMemoriaLeeSusFilasAuxiliaresAlPedirlasOAlEscribirse)
{
    // Row counts of the lot, series, other-tax and export queries, in that order. A closed query
    // gives -1, which tells "not read yet" apart from "read and empty".
    const auto activas = [](const TComprobanteTmp &b) {
        QList<int> r;
        for (const platform::Query *q : { b.MyQCompDetLotesTMP, b.MyQCompDetLotesSeriesTMP,
                 b.MyQCompTMPOtrosTributos, b.MyQCompTMPExpImp })
            r << (q->isActive() ? q->recordCount() : -1);
        return r;
    };
    // The draft for comparison: without EnMemoria all four queries are open, and empty, straight
    // after Crear.
    TComprobanteTmp comun;
    comun.Crear(TComprobanteTmp::DefectosSesion(false));
    EXPECT_EQ(activas(comun), (QList<int> { 0, 0, 0, 0 }));

    TComprobanteTmp::TDefectos defectos = TComprobanteTmp::DefectosSesion(false);
    // Two lines are asked for at creation; they must be in the line query at once, even though the
    // four auxiliary queries stay closed.
    defectos.Renglones = 2;
    defectos.EnMemoria = true;
    TComprobanteTmp borrador;
    const qint64 id = borrador.Crear(defectos);
    // From here until the matching call with false, the draft's changes are held back from the
    // tables.
    borrador.DiferirEscrituras(true);
    EXPECT_EQ(borrador.MyQCompDetTMP->recordCount(), 2);
    EXPECT_EQ(activas(borrador), (QList<int> { -1, -1, -1, -1 }));
    // Rows its perceptions or lots would add, and another draft's.
    hijos(id);
    // The same kinds of rows under the other draft's id: a query that read without filtering by
    // draft would now count 2 instead of 1.
    hijos(comun.IdCompTmp());
    // Refreshing one closed query opens that one alone, so just the third count changes, from -1
    // to 1.
    borrador.MyQCompTMPOtrosTributos->refresh();
    EXPECT_EQ(activas(borrador), (QList<int> { -1, -1, 1, -1 }));
    EXPECT_EQ(
        borrador.MyQCompTMPOtrosTributos->fieldByName(QStringLiteral("Id_TmpComp")).asInteger(),
        id);
    // A header change made while writes are deferred, so that ending the deferral has something to
    // write out.
    borrador.MyQCompTMP->edit();
    borrador.MyQCompTMP->fieldByName(QStringLiteral("CONCEPTO")).setAsString(QStringLiteral("x"));
    borrador.MyQCompTMP->post();
    // Ending the deferral writes the draft and opens the queries that were still closed. Each must
    // count 1, its own row without the other draft's.
    borrador.DiferirEscrituras(false);
    EXPECT_EQ(activas(borrador), (QList<int> { 1, 1, 1, 1 }));
    // Read back with a separate SELECT, because the draft's own query would show the new text even
    // if it had not reached the table.
    EXPECT_EQ(
        testsupport::firstText(db(),
            QStringLiteral("SELECT CONCEPTO FROM TMP_Comprobante WHERE Id_TmpComp = %1").arg(id)),
        QStringLiteral("x"));
    borrador.Borrar();
    comun.Borrar();
}

// The rows of a draft in memory come out of the client as the server's conversion gives them
// (the SELECT of its values the server would otherwise run): decimals rounded half away from
// zero at the column's places (a carry, a negative that rounds to zero, a narrower column),
// texts cut at the column's length, a CHAR without its trailing blanks, Latin-1 letters, dates,
// bytes. A text the column's character set lacks, or a number past its column, is left to the
// server.
TEST_F(ComprobanteTmpTest, ValoresEnMemoriaSonLosQueDaElServidor)
{
    TComprobanteTmp::TDefectos defectos = TComprobanteTmp::DefectosSesion(false);
    defectos.Renglones = 2;
    defectos.EnMemoria = true;
    TComprobanteTmp borrador;
    borrador.Crear(defectos);
    borrador.DiferirEscrituras(true);
    using TCasos = QList<std::pair<const char *, QVariant>>;
    // Sets all the listed fields of the query's current row within one edit and post.
    const auto fijar = [](platform::Query &q, const TCasos &casos) {
        q.edit();
        for (const auto &[campo, valor] : casos)
            q.fieldByName(QString::fromLatin1(campo)).setValue(valor);
        q.post();
    };
    // Decimals are passed as text because binary doubles cannot hold values such as 0.3 or
    // 1.2345678995 exactly, and the rounding cases depend on the last digit.
    fijar(*borrador.MyQCompTMP,
        { { "TotalFinal", QStringLiteral("1.2345678995") },
            { "NetoGravadoFinal", QStringLiteral("-0.0000000004") },
            { "ImporteIVAFinal", QStringLiteral("9.9999999995") },
            { "NetoNoGravadoFinal", QStringLiteral("-2.5") },
            { "PorcIVA1", QStringLiteral("-12.345") }, { "PorcIVA2", QStringLiteral("21") },
            { "PorcIVA3", QStringLiteral("999.994") }, { "PorcIVA4", QStringLiteral("-0.005") },
            { "PorcIVA5", QStringLiteral("0.3") }, { "CodEmpresa", QStringLiteral("AB  ") },
            { "EmpresaNombre", QStringLiteral("Compañía ") + QString(45, u'x') },
            { "DIRECCION", QStringLiteral("Año Ñandú 1º ") },
            { "Fecha_y_Hora", QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)) },
            { "VENCE", QDate(2026, 3, 31) }, { "Nota", QByteArray("nota") },
            { "CodigoProvinciaEntrega", 7 } });
    // Only the first line is changed; the second keeps its creation values, so the comparison
    // covers an untouched line as well.
    borrador.MyQCompDetTMP->first();
    fijar(*borrador.MyQCompDetTMP,
        { { "Cantidad", QStringLiteral("2.00000000049") }, { "Descripcion", QString(90, u'd') },
            { "Unidades", QStringLiteral("kg ") }, { "Id_TasaIva", 4 } });

    // What the server gives for the same SELECT, column by column, as text.
    const auto texto = [](const QVariant &v) {
        // NULL gets a text of its own, otherwise it would compare equal to an empty string.
        if (v.isNull())
            return QStringLiteral("NULL");
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(Qt::ISODateWithMs);
        // Hex shows differing bytes readably in the failure message and leaves nothing to a
        // character conversion.
        if (v.typeId() == QMetaType::QByteArray)
            return QString::fromLatin1(v.toByteArray().toHex());
        return v.toString();
    };
    // Runs the SELECT on the server and compares each row, column by column and by name, with the
    // values the client worked out.
    const auto comparar
        = [&](const QString &sql, const QList<TComprobanteTmp::TFilaEnMemoria> &filas) {
              QSqlQuery q(DtMod->MyConnection->sqlDatabase());
              // With this policy Qt hands numbers over as text; as doubles they would lose the
              // very decimals being compared. It has to be set before exec.
              q.setNumericalPrecisionPolicy(QSql::HighPrecision);
              ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
              QStringList distintos;
              int fila = 0;
              for (; q.next(); ++fila) {
                  // Guards the index below in case the server returns more rows than the client
                  // has.
                  ASSERT_LT(fila, filas.size());
                  for (const auto &[nombre, valor] : filas[fila]) {
                      const QVariant servidor = q.value(nombre);
                      // Bytes come back as the server's text of them.
                      const QString esperado = valor.typeId() == QMetaType::QByteArray
                          ? texto(servidor.toByteArray())
                          : texto(servidor);
                      // Differences are gathered as "column[row]: client / server" and reported
                      // together, so that one run shows every column that disagrees.
                      if (texto(valor) != esperado)
                          distintos << QStringLiteral("%1[%2]: %3 / %4")
                                           .arg(nombre)
                                           .arg(fila)
                                           .arg(texto(valor), esperado);
                  }
              }
              // Together with the guard in the loop this catches a row count that is off in either
              // direction.
              EXPECT_EQ(fila, filas.size());
              EXPECT_EQ(distintos, QStringList());
          };
    // The result is empty when the client cannot convert some value itself, so it is checked
    // before it is dereferenced.
    const auto cabecera = borrador.ValoresCabeceraEnMemoria();
    ASSERT_TRUE(cabecera);
    comparar(borrador.SqlCabeceraEnMemoria(), { *cabecera });
    // Looks a column up without regard to case. An unknown name gives an empty text, which fails
    // the checks below.
    const auto valor = [&](const char *campo) {
        for (const auto &[nombre, v] : *cabecera)
            if (nombre.compare(QString::fromLatin1(campo), Qt::CaseInsensitive) == 0)
                return v.toString();
        return QString();
    };
    // Nine places: the tenth digit is a 5, so 1.234567899 goes up by one in the last place and
    // carries to 1.234567900.
    EXPECT_EQ(valor("TotalFinal"), QStringLiteral("1.234567900"));
    // -0.0000000004 rounds to zero, and the minus sign must go with it.
    EXPECT_EQ(valor("NetoGravadoFinal"), QStringLiteral("0.000000000"));
    // The carry runs through all nine decimals into the whole part: 9.9999999995 becomes
    // 10.000000000.
    EXPECT_EQ(valor("ImporteIVAFinal"), QStringLiteral("10.000000000"));
    // Two places here. A half goes away from zero, so -12.345 gives -12.35 and not -12.34.
    EXPECT_EQ(valor("PorcIVA1"), QStringLiteral("-12.35"));
    EXPECT_EQ(valor("PorcIVA3"), QStringLiteral("999.99"));
    // The same rule next to zero: -0.005 becomes -0.01, so here the sign stays.
    EXPECT_EQ(valor("PorcIVA4"), QStringLiteral("-0.01"));
    EXPECT_EQ(valor("CodEmpresa"), QStringLiteral("AB"));
    // "Compañía " has 9 characters and 45 more follow, 54 in all, cut to 40.
    EXPECT_EQ(valor("EmpresaNombre").size(), 40);
    const auto renglones = borrador.ValoresRenglonesEnMemoria();
    ASSERT_TRUE(renglones);
    ASSERT_EQ(renglones->size(), 2);
    comparar(borrador.SqlRenglonesEnMemoria(), *renglones);

    // Left to the server.
    fijar(*borrador.MyQCompDetTMP, { { "Descripcion", QStringLiteral("Caf\u00e9 \u2615") } });
    // The accented letter is in Latin-1 but U+2615 is not. One such character in one line makes
    // the client give up the values of all the lines.
    EXPECT_FALSE(borrador.ValoresRenglonesEnMemoria());
    // Past the column's digits, also only once rounded.
    for (const char *porcentaje : { "1234.5", "999.995" }) {
        // 1234.5 has too many whole digits as it stands; 999.995 fits until rounding to two places
        // turns it into 1000.00.
        fijar(*borrador.MyQCompTMP, { { "PorcIVA1", QString::fromLatin1(porcentaje) } });
        EXPECT_FALSE(borrador.ValoresCabeceraEnMemoria()) << porcentaje;
    }
    // Back within range the client converts again: a refusal is not remembered. It also ensures
    // that the refusals below are due to CONCEPTO.
    fijar(*borrador.MyQCompTMP, { { "PorcIVA1", QStringLiteral("10.5") } });
    EXPECT_TRUE(borrador.ValoresCabeceraEnMemoria());
    // U+1F600 takes two UTF-16 units and U+20AC one; both lie beyond the 256 codes of Latin-1.
    for (const QString &concepto :
        { QStringLiteral("Pago \U0001F600"), QStringLiteral("Pago \u20ac") }) {
        fijar(*borrador.MyQCompTMP, { { "CONCEPTO", concepto } });
        EXPECT_FALSE(borrador.ValoresCabeceraEnMemoria());
    }
    borrador.Borrar();
}

// A draft without lot, series or vehicle rows goes in one statement, any other with its unit;
// a header another workstation's purge took still loses its lines. Either way nothing of another
// draft is touched.
TEST_F(ComprobanteTmpTest, BorrarComprobanteTmpSinFilasPorRenglonNiCabecera)
{
    // One deletion scenario: the rows the draft holds, whether its header is already gone, and
    // whether the caller has a unit open.
    struct TCaso
    {
        const char *nombre;
        QStringList inserciones; // %1: the draft
        bool sinCabecera;
        bool enUnidadConBloqueo = false; // inside a caller's unit that locked the seven tables
    };
    // Rows in the tables that do not call for the longer path. In each text %1 may occur twice;
    // arg replaces both occurrences with the same id.
    const QStringList comunes {
        "INSERT INTO TMP_ComprobanteDetalle (Id_TmpComp, NroRenglon) VALUES (%1, 1), (%1, 2)",
        "INSERT INTO TMP_CompOtrosTributos (Id_TmpComp, Id_AgentePercRet) VALUES (%1, 1), (%1, 2)",
        "INSERT INTO TMP_CompExpImp (Id_TmpComp) VALUES (%1)",
    };
    // Lots, series and vehicles each get a case of their own, so that a check which overlooked one
    // of the three tables would leave its rows behind and fail.
    const TCaso casos[] = {
        { "lineas, tributos y exportacion", comunes, false },
        { "solo la cabecera", {}, false },
        { "con lotes",
            comunes
                + QStringList { "INSERT INTO TMP_CompDetalleLotes (Id_TmpComp, Lote) VALUES "
                                "(%1, 'L1'), (%1, 'L2')" },
            false },
        { "con series",
            comunes
                + QStringList { "INSERT INTO TMP_CompDetalleLotesSeries (Id_TmpComp, NroSerie) "
                                "VALUES (%1, 'S1')" },
            false },
        { "con vehiculos",
            comunes
                + QStringList { "INSERT INTO TMP_CompDetalleVehiculos (Id_TmpComp, Id_Vehiculo) "
                                "VALUES (%1, 9)" },
            false },
        { "cabecera purgada", comunes, true },
        { "en una unidad con las tablas bloqueadas", comunes, false, true },
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TFrmFacturador &frm = abrir(TFacturador::TFFactArticulos);
        const qint64 mio = frm.Edicion().IdCompTmp();
        // A neighbour with a row in every table shows whether a deletion reached beyond its own
        // id.
        const qint64 otro = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, {});
        hijos(otro);
        for (const QString &sql : caso.inserciones)
            exec(sql.arg(mio));
        if (caso.sinCabecera)
            exec(QStringLiteral("DELETE FROM TMP_Comprobante WHERE Id_TmpComp = %1").arg(mio));
        if (caso.enUnidadConBloqueo) {
            // Builds the lock list, "table WRITE" for each draft table. Under MySQL's LOCK TABLES
            // a session can reach only the tables it named, so all seven must be listed.
            QStringList bloqueo;
            for (const QString &tabla : TablasComprobanteTmp())
                bloqueo << tabla + QStringLiteral(" WRITE");
            platform::UnitOfWork unidad(
                DtMod->MyConnection->sqlDatabase(), bloqueo.join(QStringLiteral(", ")));
            ASSERT_TRUE(unidad.isActive()) << unidad.errorText().toStdString();
            frm.Edicion().BorrarComprobanteTmp();
            // The deletion ran inside the caller's unit, which must still be open and able to
            // commit.
            EXPECT_TRUE(unidad.commit()) << unidad.errorText().toStdString();
        } else {
            frm.Edicion().BorrarComprobanteTmp();
        }
        EXPECT_EQ(filas(mio), (QList<qint64> { 0, 0, 0, 0, 0, 0, 0 }));
        EXPECT_EQ(filas(otro), (QList<qint64> { 1, 1, 1, 1, 1, 1, 1 }));
        EXPECT_EQ(frm.Edicion().IdCompTmp(), 0);
        cerrar();
    }
}

// A draft that was just inserted already carries its heartbeat: made current it waits for the
// next interval, while any other draft made current beats at once.
TEST_F(ComprobanteTmpTest, LatidoNoLateOtraVezUnBorradorRecienCreado)
{
    // The first value is the interval between beats in milliseconds, the second the purge
    // threshold in seconds. A minute is longer than both waits below together, so the beats
    // counted come from changes of draft and not from the timer.
    platform::ScopedSetter<TTiemposComprobanteTmp> tiempos(
        FijarTiemposComprobanteTmp, TTiemposComprobanteTmp { 60'000, 120 });
    TComprobanteTmp::TDefectos d;
    const qint64 primero = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, d);
    const qint64 nuevo = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, d);
    const qint64 abierto = TComprobanteTmp::InsertarCabecera(*DtMod->MyConnection, d);
    // Thirty seconds is old enough for the 20-second check below and well inside the 120-second
    // threshold.
    exec(QStringLiteral("UPDATE TMP_Comprobante SET ChkValidate = NOW() - INTERVAL 30 SECOND "
                        "WHERE Id_TmpComp IN (%1, %2, %3)")
             .arg(primero)
             .arg(nuevo)
             .arg(abierto));
    // Gives 1 while the draft still has its aged heartbeat and 0 once a beat has renewed it.
    const auto viejo = [this](qint64 id) {
        return entero(QStringLiteral("SELECT ChkValidate < NOW() - INTERVAL 20 SECOND FROM "
                                     "TMP_Comprobante WHERE Id_TmpComp = %1")
                          .arg(id));
    };
    // Polls until the worker reaches n beats but gives up after ten seconds and returns the count,
    // so that a silent worker fails the assertion instead of hanging the test.
    const auto esperarLatidos = [](const TLatidoComprobanteTmp &l, quint64 n) {
        QElapsedTimer t;
        t.start();
        while (l.Latidos() < n && t.elapsed() < 10'000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return l.Latidos();
    };
    TLatidoComprobanteTmp latido(*DtMod->MyConnection);
    // The draft is set before the worker starts, so starting gives it the first beat.
    latido.FijarIdCompTmp(primero);
    latido.Iniciar();
    ASSERT_EQ(esperarLatidos(latido, 1), 1u);
    // The flag marks the draft as just created, so it becomes current without a beat. The next
    // call then replaces it with a draft that does beat: two beats in all, not three.
    latido.FijarIdCompTmp(nuevo, true);
    latido.FijarIdCompTmp(abierto);
    ASSERT_EQ(esperarLatidos(latido, 2), 2u);
    // Stop the worker before reading the table, so that no further beat can change the result.
    latido.Detener();
    EXPECT_EQ(viejo(primero), 0);
    // Still aged: this draft was current for a moment and was not touched.
    EXPECT_EQ(viejo(nuevo), 1);
    EXPECT_EQ(viejo(abierto), 0);
    EXPECT_TRUE(latido.UltimoError().isEmpty()) << latido.UltimoError().toStdString();
}

// The user-interface thread sleeps past the threshold; the worker keeps the draft alive.
TEST_F(ComprobanteTmpTest, LatidoSobreviveAUnHiloDeInterfazBloqueado)
{
    // A beat every 200 milliseconds and a threshold of two seconds bring the scenario down to a
    // few seconds.
    platform::ScopedSetter<TTiemposComprobanteTmp> tiempos(
        FijarTiemposComprobanteTmp, TTiemposComprobanteTmp { 200, 2 });
    TFrmFacturador &frm = abrir(TFacturador::TFFactArticulos);
    const qint64 id = frm.Edicion().IdCompTmp();
    // 3.2 seconds is past the threshold and spans about sixteen intervals.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    TComprobanteTmp::PurgarComprobantesTmp();
    EXPECT_EQ(
        entero(
            QStringLiteral("SELECT COUNT(*) FROM TMP_Comprobante WHERE Id_TmpComp = %1").arg(id)),
        1);
    // Five out of roughly sixteen possible beats leaves room for a slow machine.
    EXPECT_GE(frm.Edicion().Latido()->Latidos(), 5u);
    EXPECT_TRUE(frm.Edicion().Latido()->UltimoError().isEmpty())
        << frm.Edicion().Latido()->UltimoError().toStdString();
    {
        // A living draft must pass the check without showing the user anything.
        MsjGuion guion;
        EXPECT_TRUE(frm.Edicion().VerificarComprobanteTmp());
        EXPECT_TRUE(guion.pedidos().empty());
    }

    // Without the worker the same wait loses the draft, and the screen says so.
    frm.Edicion().Latido()->Detener();
    // The last beat is now older than two seconds, so the purge that follows takes the draft.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    TComprobanteTmp::PurgarComprobantesTmp();
    MsjGuion guion;
    // The lost draft is reported by a false result and by exactly one message.
    EXPECT_FALSE(frm.Edicion().VerificarComprobanteTmp());
    EXPECT_EQ(guion.textos(), QStringList { MensajeComprobanteTmpPerdido() });
}

} // namespace
} // namespace pruebas
