// The financing engine and its forms: instalments numbered from a given first one across short
// months and leap years, their concepts, progress captions and due totals; interest by day with
// weekday flags, compound with the cut per period, by month; interest recorded once per period;
// the annulment of an interest voucher and of a financing under live instalments; the
// conditions form, the new financing from the menu and the browser's parameters; the
// simulation's lines.

#include "accounts/comprobanteinterno.h"
#include "accounts/financiacion/financiacion.h"
#include "accounts/pantalla/frmdatoscondicionesfinanciacion.h"
#include "accounts/pantalla/frmfinanciacionabm.h"
#include "foundation/parametrossql.h"
#include "foundation/progresotrabajo.h"
#include "foundation/unidadleida.h"
#include "session/comandosmenu.h"
#include "tests/accounts/cobros_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"
#include "vouchers/anulacion.h"
#include "vouchers/navegadorcomprobantes.h"
#include "vouchers/numeracion/numeracion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {
namespace {

using dialogos::AlMostrarse;

// Records the captions instead of showing a window.
class ProgresoGrabado : public TProgresoTrabajo
{
public:
    // Captions in the order the steps were reported.
    QStringList Textos;
    int Maximo = 0;
    void Iniciar(const QString &, int maximo, bool) override { Maximo = maximo; }
    void Paso(int, const QString &texto) override { Textos << texto; }
    // Answering false lets the generation run through all its instalments.
    bool Cancelado() override { return false; }
    void Terminar() override { }
};

// Builds parameters with the given method, application and percentage, 1 by default. Every other
// field keeps the structure's own default; the cases below rely on weekdays counting without being
// set.
TRFinanciacionParametros parametros(
    const QString &metodo, const QString &aplicacion, const char *porc = "1")
{
    TRFinanciacionParametros p;
    p.Metodo = metodo;
    p.Aplicacion = aplicacion;
    p.PorcInteres = imp(porc);
    return p;
}

// Runs each case on a capital of 1000 at 1 %, so one simple period is worth 10 and the expected
// interest can be checked against the number of periods.
TEST(CalculoInteres, DiasMetodosYPeriodos)
{
    struct Caso
    {
        const char *nombre;
        QString metodo, aplicacion;
        TDateTime desde, hasta;
        bool sabDom;
        int decimales;
        const char *interes;
        int periodos;
    };
    const QString sc = kMetodoSobreCapital, ac = kMetodoAcumulativo;
    const QString dia = kAplicacionDiaria, mes = kAplicacionMensual;
    // The start day is excluded and the end day included: Friday 12 to Monday 15 leaves Saturday,
    // Sunday and Monday, 30 with weekends and 10 without. Compound with two decimals gives 10 +
    // 10.10 + 10.20 = 30.30, because the last 10.201 is cut.
    const Caso casos[] = {
        // Friday 12 to Monday 15 December 2025: only Monday counts.
        { "diaria sin fin de semana", sc, dia, CodificarFecha(2025, 12, 12),
            CodificarFecha(2025, 12, 15), false, 2, "10", 1 },
        { "diaria con fin de semana", sc, dia, CodificarFecha(2025, 12, 12),
            CodificarFecha(2025, 12, 15), true, 2, "30", 3 },
        // Monday to Thursday, compound at 0 decimals: 10 + 10 + 10.
        { "acumulativo cortado", ac, dia, CodificarFecha(2025, 12, 15),
            CodificarFecha(2025, 12, 18), false, 0, "30", 3 },
        { "acumulativo con decimales", ac, dia, CodificarFecha(2025, 12, 15),
            CodificarFecha(2025, 12, 18), false, 2, "30.3", 3 },
        // 1 January to 15 March: two average months; their running dates are 2 and 3 January
        // (Friday and Saturday 2026).
        { "mensual", sc, mes, CodificarFecha(2026, 1, 1), CodificarFecha(2026, 3, 15), false, 2,
            "10", 1 },
        { "mensual todos los días", sc, mes, CodificarFecha(2026, 1, 1),
            CodificarFecha(2026, 3, 15), true, 2, "20", 2 },
        { "mismo día", sc, dia, CodificarFecha(2026, 1, 1), CodificarFecha(2026, 1, 1), true, 2,
            "0", 0 },
        { "aplicación desconocida", sc, QStringLiteral("Anual"), CodificarFecha(2026, 1, 1),
            CodificarFecha(2026, 3, 1), true, 2, "0", 0 },
    };
    for (const Caso &c : casos) {
        // Names the failing case in the output, since all of them share the same assertions.
        SCOPED_TRACE(c.nombre);
        TRFinanciacionParametros p = parametros(c.metodo, c.aplicacion);
        // Saturday and Sunday are switched together; the weekdays stay at their defaults.
        p.CalculaSabado = p.CalculaDomingo = c.sabDom;
        const TCalculoInteres r = CalcularInteres(p, c.desde, c.hasta, imp("1000"), c.decimales);
        // A range without periods and an unknown application are still valid results, with zero
        // interest. Only the inputs at the end of the test are refused.
        EXPECT_TRUE(r.Valido);
        EXPECT_EQ(r.Interes, imp(c.interes));
        EXPECT_EQ(int(r.Periodos.size()), c.periodos);
    }

    // The compound rows carry the base after each period.
    TRFinanciacionParametros p = parametros(kMetodoAcumulativo, kAplicacionDiaria);
    // At 0 decimals each period's interest is cut before it joins the base: 1010 yields 10.1, cut
    // to 10, and 1020 yields 10.2, again cut to 10.
    const TCalculoInteres r = CalcularInteres(
        p, CodificarFecha(2025, 12, 15), CodificarFecha(2025, 12, 18), imp("1000"), 0);
    // Fatal, because the lines below index the three rows.
    ASSERT_EQ(r.Periodos.size(), 3u);
    EXPECT_EQ(r.Periodos[0].Base, imp("1010"));
    EXPECT_EQ(r.Periodos[1].Base, imp("1020"));
    EXPECT_EQ(r.Periodos[2].Base, imp("1030"));
    // The last row is dated on the end day itself, which shows that the limit is included.
    EXPECT_EQ(r.Periodos[2].Fecha, CodificarFecha(2025, 12, 18));

    // Refused inputs.
    EXPECT_FALSE(
        CalcularInteres(p, CodificarFecha(2026, 1, 2), CodificarFecha(2026, 1, 1), imp("1000"), 2)
            .Valido);
    // A zero amount is refused, unlike a start equal to the end, which is valid and yields
    // nothing.
    EXPECT_FALSE(
        CalcularInteres(p, CodificarFecha(2026, 1, 1), CodificarFecha(2026, 1, 9), TImporte(), 2)
            .Valido);
}

// Checks the simulation as fixed-width text. The interest is passed in rather than calculated, so
// only the layout and the percentage of difference are at stake.
TEST(SimulacionFinanciacion, LineasYAnchos)
{
    TRFinanciacionParametros p = parametros(kMetodoSobreCapital, kAplicacionDiaria);
    p.Importe = imp("1000");
    // Lines are separated by a carriage return alone, so splitting on a newline would give a
    // single line.
    const QStringList lineas
        = TextoSimulacion(p, QStringLiteral("$"), CodificarFecha(2026, 1, 11), imp("100"))
              .split(u'\r');
    ASSERT_EQ(lineas.size(), 4);
    // A label of 25 characters, a separator of 3 and a right-aligned value of 15, 43 in all.
    for (const QString &l : lineas)
        EXPECT_EQ(l.size(), 25 + 3 + 15) << l.toStdString();
    EXPECT_EQ(lineas[0], QStringLiteral("Importe a Financiar       :       $ 1000,00"));
    EXPECT_EQ(lineas[1], QStringLiteral("Tasa de Interes Diaria    :        % 1,0000"));
    EXPECT_EQ(lineas[2], QStringLiteral("Intereses al 11/01/2026   :        $ 100,00"));
    // The difference is the interest over the amount: 100 / 1000 = 10 %.
    EXPECT_EQ(lineas[3], QStringLiteral("Total Diferencia          :         % 10,00"));
    // A value wider than its column is cut; a monthly rate says so.
    p.Aplicacion = kAplicacionMensual;
    // Fifteen digits plus currency and decimals do not fit in the 15 characters of the value
    // column.
    p.Importe = imp("123456789012345");
    const QStringList otra
        = TextoSimulacion(p, QStringLiteral("U$S"), CodificarFecha(2026, 1, 11), imp("0"))
              .split(u'\r');
    EXPECT_EQ(otra[0].size(), 43);
    EXPECT_TRUE(otra[1].startsWith(QStringLiteral("Tasa de Interes Mensual ")));
}

class FinanciacionTest : public CobrosTest
{
protected:
    void sembrar() override
    {
        CobrosTest::sembrar();
        // Only the entity is given, so the financing conditions take the defaults of the table's
        // columns.
        exec("INSERT INTO DatosFinanciacion (Id_Entidad) VALUES (5)");
    }
    // A financing voucher of customer 40 with its parameters (linked).
    qint64 financiacion(const char *importe, TRFinanciacionParametros &p, TDateTime fecha)
    {
        TREmpresa e;
        EXPECT_TRUE(CargarEmpresa(EmpOrdXId, 40, e));
        EXPECT_TRUE(InicializarFinanciacionParam(40, p, fecha));
        // Set after the initialisation, which fills p from the company and the date. The caller's
        // p is then also filled with the id of the stored parameters, which the tests read
        // afterwards.
        p.Importe = imp(importe);
        TRComprobante c;
        EXPECT_TRUE(GenerarFinanciacion(e, p, c));
        // The checks above do not stop the test on failure, so callers assert that the id is not
        // zero before using it.
        return c.IdComprobante;
    }
    // One text per instalment, in id order, so a single comparison covers number, dates, concept,
    // amounts and state. CONCAT_WS skips nulls, so a null date would shorten the text and fail the
    // match.
    QStringList cuotas()
    {
        return columna(QStringLiteral(
            "SELECT CONCAT_WS('|', NroComprobante, DATE(Fecha), DATE(Vence), Concepto, "
            "ROUND(Total, 2), ROUND(TotalVto, 2), Estado) FROM Facturas WHERE TipoComprobante = "
            "39 ORDER BY Id_Comprobante"));
    }
};

// Follows one financing through its life: its voucher with account and cash movements, three
// instalments, a generation that fails halfway, and an annulment refused while instalments exist.
// Each stage relies on the rows left by the one before.
TEST_F(FinanciacionTest, GenerarFinanciacionYCuotas)
{
    MsjGuion guion;
    TRFinanciacionParametros p;
    const qint64 fin = financiacion("3000", p, CodificarFecha(2028, 1, 31));
    ASSERT_NE(fin, 0);
    // The link is checked both ways: from the voucher to its parameters here, and from the
    // parameters back to the voucher below.
    EXPECT_EQ(GetIdFinanciacionParamComprobante(fin), p.IdFinanciacionParam);
    EXPECT_EQ(entero(QStringLiteral("SELECT Id_CompFinanciacion FROM FinanciacionParam WHERE "
                                    "Id_FinanciacionParam = %1")
                         .arg(p.IdFinanciacionParam)),
        fin);
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', ROUND(Importe, 2), Estado) FROM "
                                     "CCEmpre WHERE Id_Comprobante = %1")
                          .arg(fin)),
        QStringList({ "3000.00|20" }));
    // The loan leaves the cash: rubro E, mode C.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', Rubro, ModoPago, ROUND(Importe, 2)) "
                                     "FROM Caja WHERE Id_Comprobante = %1")
                          .arg(fin)),
        QStringList({ "E|C|-3000.00" }));

    ProgresoGrabado progreso;
    TGeneracionCuotas g;
    g.IdFinanciado = fin;
    g.IdParam = p.IdFinanciacionParam;
    // Numbering starts at 4 with three instalments, so the last is 4 + 3 - 1 = 6. The captions
    // count up to that number, not to the quantity.
    g.PrimerNro = 4;
    g.Cantidad = 3;
    // The 31st becomes 29 February in the leap year 2028 and is the 31st again in March, so the
    // shortened day does not carry over to later instalments.
    g.Fecha = CodificarFecha(2028, 1, 31);
    // Each instalment falls due on the 10th of the month after its date. Between 1 and 10 April
    // 2028 there are only six weekdays, hence 1060 for the third against 1080 for the others.
    g.Vence = CodificarFecha(2028, 2, 10);
    g.Vence2 = CodificarFecha(2028, 2, 20);
    g.Importe = imp("1000");
    const QString ids = GenerarCuotasFinanciacion(g, &progreso);
    // The ids come back as one comma-separated text; an empty text means that the generation
    // failed.
    EXPECT_EQ(ids.split(u',').size(), 3);
    EXPECT_EQ(progreso.Textos,
        QStringList(
            { "Generando Cuota 4 de 6", "Generando Cuota 5 de 6", "Generando Cuota 6 de 6" }));
    // Interest to the due date: 1 % a weekday, whole units (Feb 2028: 1..10 has 8 weekdays).
    EXPECT_EQ(cuotas(),
        QStringList({ "4|2028-01-31|2028-02-10|Cuota 4 de Enero 2028|1000.00|1080.00|2",
            "5|2028-02-29|2028-03-10|Cuota 5 de Febrero 2028|1000.00|1080.00|2",
            "6|2028-03-31|2028-04-10|Cuota 6 de Marzo 2028|1000.00|1060.00|2" }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ComprobantesAfectadosSaldos WHERE "
                                    "Id_ComprobanteAfectado = %1 AND Tipo = 39")
                         .arg(fin)),
        3);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CCEmpre WHERE TipoComprobante = 39")), 3);
    // The financing and its three instalments share one set of parameters, which makes four links.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM FinanciacionParamComprobantes WHERE "
                                    "Id_FinanciacionParam = %1")
                         .arg(p.IdFinanciacionParam)),
        4);
    // The result is the due date of the last instalment, not its issue date of 31 March.
    EXPECT_EQ(GetUltimoComprobanteAfectado(fin), CodificarFecha(2028, 4, 10));
    EXPECT_TRUE(guion.pedidos().empty()) << guion.textos().join(u'|').toStdString();

    // An instalment that cannot be stored leaves none of its generation.
    exec("CREATE TRIGGER PruebaFalla BEFORE INSERT ON CCEmpre FOR EACH ROW BEGIN IF "
         "NEW.TipoComprobante = 39 AND CAST(NEW.NroComprobante AS UNSIGNED) = 8 THEN SIGNAL "
         "SQLSTATE '45000' "
         "SET MESSAGE_TEXT = 'falla de prueba'; END IF; END");
    // Instalment 7 can be stored and 8 hits the trigger, so the count of three below proves that 7
    // was rolled back with it.
    g.PrimerNro = 7;
    g.Cantidad = 2;
    EXPECT_TRUE(GenerarCuotasFinanciacion(g, &progreso).isEmpty());
    EXPECT_EQ(cuotas().size(), 3);
    // The failure must also reach the user as a message.
    EXPECT_FALSE(guion.textos().isEmpty());
    // Dropped here because the trigger would otherwise stay in the database and reject other
    // instalments numbered 8.
    exec("DROP TRIGGER PruebaFalla");

    // Annulling the financing while instalments live is refused, naming their count.
    guion.limpiar();
    // Acts as supervisor for the rest of the test; the previous predicate returns when this object
    // goes out of scope.
    platform::ScopedSetter<std::function<bool()>> supervisor(
        FijarEsSupervisor, [] { return true; });
    guion.responderSi(); // "afectado por otro/s, Continua ?"
    // The scripted yes only passes the general question. The annulment still returns false because
    // of the instalments.
    EXPECT_FALSE(AnularEliminarComprobante(qint32(fin), false, false, Estados::Anulado));
    EXPECT_TRUE(guion.textos().join(u'|').contains(QStringLiteral("3 cuota(s)")))
        << guion.textos().join(u'|').toStdString();
    // The refused annulment must leave the financing in the state it had.
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Estado FROM Facturas WHERE Id_Comprobante = %1").arg(fin)),
        2);
}

// The rows of the instalments in a table, every column but `sin` and the time of the last
// change, each row led by the number of the instalment it names through `enlace`, in the order
// of the instalments' ids.
QString sqlFilasCuotas(const QStringList &columnasTabla, const QString &tabla,
    const QString &enlace, const QStringList &sin)
{
    QStringList valores;
    // The columns come from the schema, where letter case may vary, so names are compared without
    // it. QUOTE turns a null into the word NULL; a bare null would be skipped by CONCAT_WS and
    // shift the columns after it.
    for (const QString &c : columnasTabla)
        if (!sin.contains(c, Qt::CaseInsensitive)
            && c.compare(QLatin1String("LastUpdate"), Qt::CaseInsensitive) != 0)
            valores << QStringLiteral("QUOTE(T.%1)").arg(c);
    // The join through the link column leads each row with its voucher's number, so a row tied to
    // the wrong voucher differs even if its own columns are right.
    return QStringLiteral("SELECT CONCAT_WS('|', F.NroComprobante, %1) FROM %2 T JOIN Facturas F "
                          "ON F.Id_Comprobante = T.%3 WHERE F.TipoComprobante = 39 ORDER BY "
                          "F.Id_Comprobante")
        .arg(valores.join(u','), tabla, enlace);
}

// The pack written a table at a time stores every row of every table as the one-by-one save
// does (only the ids differ), each row tied to its own voucher whatever step the server's ids
// take, and advances the numerator once per voucher.
TEST_F(FinanciacionTest, APackStoresTheRowsOfTheOneByOneSave)
{
    MsjGuion guion;
    const TREmpresa e = empresa(40);
    const std::vector<TDateTime> fechas { CodificarFecha(2028, 1, 31), CodificarFecha(2028, 2, 29),
        CodificarFecha(2028, 3, 31) };
    const QStringList numeros { "7", "8", "9" };
    // The server's time is read once and passed to both ways of saving; two readings could differ
    // and make equal rows look different.
    const TValoresServidor servidor { GetFechaHoraServidor(), imp("1") };
    // Fills a voucher from its position alone, so both ways of saving receive the same data.
    // Dates, concept and TotalVto change with the position (1080.25, 1081.25, 1082.25), which
    // exposes swapped rows.
    const auto completar = [&](size_t i, TRComprobante &c) {
        c.Vence = SumarDias(10, fechas[i]);
        c.Hora = servidor.hora;
        c.Concepto = ConceptoCuota(int(7 + i), fechas[i]);
        c.Total = imp("1000.5");
        c.Saldo = c.Total;
        c.TotalVto = imp("1080.25") + int(i);
        c.Estado = Estados::Impago;
    };
    struct Tabla
    {
        const char *tabla, *enlace;
        QStringList sin;
    };
    // Each table leaves out its own id and the link, which differ by nature. UsuariosLog also
    // leaves out FechaAlta.
    const Tabla tablas[] = {
        { "Facturas", "Id_Comprobante", { "Id_Comprobante" } },
        { "ComprobantesINX", "Id_Comp", { "Id_CompInx", "Id_Comp" } },
        { "CCEmpre", "Id_Comprobante", { "Id_CCEmpre", "Id_Comprobante" } },
        { "UsuariosLog", "Id_KeyTabla", { "Id_UsuarioLog", "FechaAlta", "Id_KeyTabla" } },
    };
    // With a step of 3 the ids of a multi-row insert are not consecutive, so ids worked out as the
    // first plus the position would tie rows to the wrong vouchers.
    for (const int incremento : { 1, 3 }) {
        SCOPED_TRACE(incremento);
        // Clears the rows of the seed and of the previous pass, since the comparison expects
        // exactly six per table.
        exec("DELETE FROM CCEmpre");
        exec("DELETE FROM ComprobantesINX");
        exec("DELETE FROM UsuariosLog");
        exec("DELETE FROM Facturas");
        ASSERT_TRUE(EjecutarDtMod(
            { QStringLiteral("SET SESSION auto_increment_increment = %1").arg(incremento) }));
        const qint64 antes = proximoNro(TipoCmp::Cuota);
        std::vector<TRComprobante> pack;
        // The one-by-one save goes first, so in id order rows 0 to 2 are its own and rows 3 to 5
        // belong to the pack. Swapping or interleaving the two would break the comparison below.
        ASSERT_TRUE(EjecutarEnUnidadLeida([&] {
            for (size_t i = 0; i < fechas.size(); ++i)
                GrabarComprobanteInterno(
                    e, TipoCmp::Cuota, fechas[i], [&](TRComprobante &c) { completar(i, c); },
                    numeros[qsizetype(i)], &servidor);
            pack = GrabarComprobantesInternos(
                e, TipoCmp::Cuota, fechas, numeros, completar, servidor);
        })) << guion.textos().join(u'|').toStdString();
        // The setting belongs to the session, so it is put back before anything else inserts.
        EjecutarDtMod({ QStringLiteral("SET SESSION auto_increment_increment = 1") });
        // Three vouchers from each way of saving advance the numerator by six, even though their
        // numbers were given.
        EXPECT_EQ(proximoNro(TipoCmp::Cuota), antes + 6);
        ASSERT_EQ(pack.size(), 3u);
        for (const Tabla &t : tablas) {
            SCOPED_TRACE(t.tabla);
            // Reading the column names from the schema brings columns added later into the
            // comparison without touching the test.
            const QStringList columnas
                = columna(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                         "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' ORDER BY "
                                         "ORDINAL_POSITION")
                              .arg(QLatin1String(t.tabla)));
            const QStringList filas = columna(
                sqlFilasCuotas(columnas, QLatin1String(t.tabla), QLatin1String(t.enlace), t.sin));
            // The inner join drops rows whose link matches no instalment, so a lost or badly
            // linked row shows up here as a smaller count.
            ASSERT_EQ(filas.size(), 6);
            EXPECT_EQ(filas.mid(3), filas.mid(0, 3));
        }
        // The records come back with the ids their rows got.
        for (size_t i = 0; i < pack.size(); ++i)
            EXPECT_EQ(entero(QStringLiteral("SELECT NroComprobante FROM Facturas WHERE "
                                            "Id_Comprobante = %1")
                                 .arg(pack[i].IdComprobante)),
                7 + qint64(i));
    }
}

// Interest is recorded by day, and the days already stored decide what a later run adds. The runs
// below build on each other: a trial, a recording, a repetition and an extension to a later date.
TEST_F(FinanciacionTest, InteresesRegistradosUnaVezPorPeriodo)
{
    MsjGuion guion;
    TRFinanciacionParametros p;
    const qint64 fin = financiacion("1000", p, CodificarFecha(2025, 12, 1));
    ASSERT_NE(fin, 0);
    const TDateTime limite = CodificarFecha(2025, 12, 6); // Tuesday 2 to Friday 5 count: 40
    TImporte total;
    // With the flag true the total is worked out but nothing is stored, as the count below
    // confirms.
    ASSERT_TRUE(CalcularInteresesEmpresa({ TipoCmp::Financiacion }, 0, 2, limite, true, total));
    EXPECT_EQ(total, imp("40"));
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 57"), 0);

    ASSERT_TRUE(CalcularInteresesEmpresa({ TipoCmp::Financiacion }, 0, 2, limite, false, total));
    EXPECT_EQ(total, imp("40"));
    // The concept names the last day that earned interest, Friday 5, not the limit of Saturday 6.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', ROUND(Total, 2), Estado, "
                                     "TRIM(Concepto)) FROM Facturas WHERE TipoComprobante = 57")),
        QStringList({ "40.00|2|Intereses al 05-12-2025 de" }));
    // One row per counted day, each on the original 1000, so the interest does not add to its own
    // base.
    EXPECT_EQ(columna(QStringLiteral("SELECT CONCAT_WS('|', DATE(Fecha), ROUND(ImpBase, 2), "
                                     "ROUND(Total, 2)) FROM ComprobantesIntereses ORDER BY Fecha")),
        QStringList({ "2025-12-02|1000.00|10.00", "2025-12-03|1000.00|10.00",
            "2025-12-04|1000.00|10.00", "2025-12-05|1000.00|10.00" }));

    // A second run records nothing new; a later limit only the new days.
    ASSERT_TRUE(CalcularInteresesEmpresa({ TipoCmp::Financiacion }, 0, 2, limite, false, total));
    EXPECT_EQ(total, TImporte());
    // A run without new days must not leave an empty voucher behind.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM Facturas WHERE TipoComprobante = 57"), 1);
    // The limit moves to Tuesday 9; the weekend of 6 and 7 adds nothing, so two days at 10 make
    // 20.
    ASSERT_TRUE(CalcularInteresesEmpresa(
        { TipoCmp::Financiacion }, 40, 2, CodificarFecha(2025, 12, 9), false, total));
    EXPECT_EQ(total, imp("20")); // Monday 8 and Tuesday 9
    // Four rows from the first recording and two from this one.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM ComprobantesIntereses"), 6);

    // The annulment of an interest voucher re-states its rows.
    const qint64 primero = entero("SELECT MIN(Id_Comprobante) FROM Facturas WHERE "
                                  "TipoComprobante = 57");
    // Emptied so that a failure below prints only the messages of the annulment.
    guion.limpiar();
    ASSERT_TRUE(AnularEliminarComprobante(qint32(primero), false, false, Estados::Anulado))
        << guion.textos().join(u'|').toStdString();
    // DISTINCT returning a single value shows that all the rows of the voucher changed state, not
    // just some.
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT Estado FROM ComprobantesIntereses WHERE "
                                     "Id_CompInteres = %1")
                          .arg(primero)),
        QStringList({ "3" }));
    // An empty list of voucher types is refused, and the total is reset to zero instead of keeping
    // the 20 of the earlier run.
    EXPECT_FALSE(CalcularInteresesEmpresa({}, 0, 2, limite, true, total));
    EXPECT_EQ(total, TImporte());
}

// Three forms in sequence, each depending on what the one before stored: the conditions supply the
// rate and the monthly application to the new financing, whose parameters the browser then shows.
TEST_F(FinanciacionTest, FormulariosDesdeElMenuYElNavegador)
{
    MsjGuion guion;
    // The conditions: the monthly application disables the weekday boxes; the rate is stored.
    exec("DELETE FROM DatosFinanciacion");
    AlMostrarse<TFrmDatosCondicionesFinanciacion>([&](TFrmDatosCondicionesFinanciacion *f) {
        // With the stored row deleted, these are the form's own starting values.
        EXPECT_EQ(f->CmbMetodo->currentText(), kMetodoSobreCapital);
        EXPECT_EQ(f->SpnDiaVencimiento->value(), 5);
        EXPECT_TRUE(f->ChkDias[0]->isChecked());
        EXPECT_FALSE(f->ChkDias[6]->isChecked());
        // Chosen by the item's data rather than its position or visible text.
        f->CmbAplicacion->setCurrentIndex(f->CmbAplicacion->findData(kAplicacionMensual));
        EXPECT_FALSE(f->ChkDias[0]->isEnabled());
        // A rate out of range is refused and the form stays open.
        dialogos::Completar(f->EdtPorcInteresGral, QStringLiteral("150"));
        QTest::keyClick(f, Qt::Key_F2);
        // Still visible after F2, so the refused rate did not close the form and can be corrected.
        EXPECT_TRUE(f->isVisible());
        dialogos::Completar(f->EdtPorcInteresGral, QStringLiteral("2,5"));
        QTest::keyClick(f, Qt::Key_F2);
    });
    ComandoMenu(QStringLiteral("ActDatosFinanciacion"))();
    // Exactly one message: 150 was refused and 2,5 was accepted without a word.
    EXPECT_EQ(guion.textos(), QStringList({ "La tasa de interés debe estar entre 0 y 100." }));
    guion.limpiar();
    // CalculaLunes is still 1: the monthly application disables the weekday box but does not clear
    // its value.
    EXPECT_EQ(columna("SELECT CONCAT_WS('|', Aplicacion, ROUND(PorcInteresGral, 4), "
                      "CalculaLunes) FROM DatosFinanciacion"),
        QStringList({ "Mensual|2.5000|1" }));

    // "Generar Financiación": a new financing from the conditions for a company typed.
    AlMostrarse<TFrmFinanciacionABM>([&](TFrmFinanciacionABM *f) {
        // isHidden reports only whether the widget itself was hidden, whatever the state of its
        // parents, so it does not depend on the window being painted.
        EXPECT_FALSE(f->GrpEmpresa->isHidden());
        EXPECT_FALSE(f->Tabs->isTabVisible(1)); // monthly: no weekdays
        dialogos::Completar(f->EdtCodigoEmpresa, QStringLiteral("c40"));
        // Typing the code in lower case must still find C40.
        f->TomarEmpresa(f->EdtCodigoEmpresa->text());
        EXPECT_EQ(f->E.IdEmpresa, 40);
        f->BtnGenerar->click(); // without an amount: refused, nothing asked
        // The full list is compared, so a confirmation asked before the amount was checked would
        // also fail here.
        EXPECT_EQ(guion.textos(), QStringList({ "Debe indicar un Importe" }));
        dialogos::Completar(f->EdtImporte, QStringLiteral("1500"));
        // Queued before the click, because the confirmation is asked while the click is being
        // handled.
        guion.responderSi();
        f->BtnGenerar->click();
    });
    ComandoMenu(QStringLiteral("ActCompFinanciacionABM"))();
    const qint64 fin = entero("SELECT Id_Comprobante FROM Facturas WHERE TipoComprobante = 40");
    // Fatal, because the rest of the test opens the parameters of this voucher.
    ASSERT_NE(fin, 0) << guion.textos().join(u'|').toStdString();
    const qint64 param = GetIdFinanciacionParamComprobante(fin);
    EXPECT_NE(param, 0);

    // The browser's "Parámetros Financiación" shows them, read-only; new parameters not
    // confirmed store nothing.
    AlMostrarse<TFrmFinanciacionABM>([&](TFrmFinanciacionABM *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Propiedades Financieras de X"));
        // The company is already fixed by the voucher, so its group is hidden here, unlike when
        // the form is opened from the menu.
        EXPECT_TRUE(f->GrpEmpresa->isHidden());
        EXPECT_FALSE(f->EdtImporte->isEnabled());
        EXPECT_EQ(f->Parametros().Importe, imp("1500"));
        // The rate saved in the conditions form at the start of the test has reached the
        // financing's own parameters.
        EXPECT_EQ(f->Parametros().PorcInteres, imp("2.5"));
        // Asking for new parameters unlocks the fields that were read-only a moment before.
        f->BtnNuevos->click();
        EXPECT_TRUE(f->EdtImporte->isEnabled());
        // The answer no applies to the question about the unsaved parameters; it must be queued
        // before the form is rejected.
        guion.responderNo();
        f->reject();
    });
    ServiciosNavegadorComprobantes().MostrarFinanciacionComprobante(
        qint32(fin), QStringLiteral("Propiedades Financieras de X"));
    // One set of parameters remains, that of the financing generated above.
    EXPECT_EQ(entero("SELECT COUNT(*) FROM FinanciacionParam"), 1);
}

} // namespace
} // namespace pruebas
