/*
 * Checks date arithmetic and formatting on TDateTime, a double that counts days from 1899-12-30
 * and holds the time of day as a fraction. Day 0 means "no date": it becomes NULL in SQL and
 * passes unchanged through the month, year and boundary functions tested here. Most tests build
 * their inputs with F and compare through T, that is, as SQL text to the second rather than as raw
 * doubles. The period test replaces the system clock, which is shared state and has to be restored
 * before the test ends.
 */
#include "foundation/kzfechas.h"
#include "foundation/kzstring.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Adds the day number and the fraction of the day: 2024-03-05 at 12:00 is 45356 + 0.5.
TDateTime F(int a, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return CodificarFecha(a, m, d) + CodificarHora(h, mi, s);
}

// Comparing SQL texts hides differences in the last bits of a double and makes failures readable.
// A value without a date part reads NULL, so bare times cannot be told apart this way.
QString T(TDateTime f)
{
    return FechaHoraSQL(f);
}

} // namespace

TEST(KzFechasSQL, LiteralsAndEmptyDate)
{
    EXPECT_EQ(FechaSQL(0), QStringLiteral("NULL"));
    EXPECT_EQ(FechaSQL(0.5), QStringLiteral("NULL")); // a bare time
    EXPECT_EQ(FechaSQL(F(2024, 3, 5, 14, 30)), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(FechaHoraSQL(F(2024, 3, 5, 14, 30)), QStringLiteral("'2024-03-05 14:30:00'"));
    EXPECT_EQ(FechaHoraSQL(0), QStringLiteral("NULL"));
    EXPECT_EQ(FechaHoraSQL(0.75), QStringLiteral("NULL"));
    EXPECT_EQ(HoraSQL(0), QStringLiteral("NULL"));
    // Midnight on a real day is a time, while the value 0 in the line above is no value at all;
    // the date part makes the difference.
    EXPECT_EQ(HoraSQL(F(2024, 3, 5)), QStringLiteral("'00:00:00'"));
    EXPECT_EQ(HoraSQL(CodificarHora(9, 5, 7)), QStringLiteral("'09:05:07'"));
    // 14:30 is not exact in binary: it must not read 14:29:59.
    EXPECT_EQ(HoraSQL(45356.0 + 14.5 / 24), QStringLiteral("'14:30:00'"));

    // None of these fits in an integer day number, and converting such a double to int is
    // undefined in C++, so they have to be caught before any conversion.
    for (double raro : { std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), 1e300, -1e300 }) {
        EXPECT_TRUE(EsFechaVacia(raro)) << raro;
        EXPECT_EQ(FechaSQL(raro), QStringLiteral("NULL"));
        EXPECT_EQ(FechaHoraSQL(raro), QStringLiteral("NULL"));
        EXPECT_EQ(HoraSQL(raro), QStringLiteral("NULL"));
    }
    // The days on either side of the origin are real dates, negative ones included; only day 0
    // counts as empty.
    EXPECT_FALSE(EsFechaVacia(1));
    EXPECT_FALSE(EsFechaVacia(-1));

    EXPECT_EQ(FechaSQL(QDate()), QStringLiteral("NULL"));
    EXPECT_EQ(FechaSQL(QDate(1899, 12, 30)), QStringLiteral("NULL"));
    EXPECT_EQ(FechaSQL(QDate(2024, 3, 5)), QStringLiteral("'2024-03-05'"));
    EXPECT_EQ(FechaHoraSQL(QDateTime()), QStringLiteral("NULL"));
    EXPECT_EQ(HoraSQL(QTime()), QStringLiteral("NULL"));
    // A QTime can tell midnight from "no time", so 00:00 is written out here, whereas the double 0
    // gives NULL.
    EXPECT_EQ(HoraSQL(QTime(0, 0)), QStringLiteral("'00:00:00'"));
}

TEST(KzFechasSQL, RangesWithoutDates)
{
    EXPECT_TRUE(EsRangoSinFechas(F(1900, 1, 1), F(2099, 12, 31)));
    // The range 1900-01-01 to 2099-12-31 stands for "no dates chosen". It is recognised by its
    // days alone, so times at either end make no difference, but moving one end by a single day
    // does.
    EXPECT_TRUE(EsRangoSinFechas(F(1900, 1, 1, 8, 15), F(2099, 12, 31, 23, 59, 59)));
    EXPECT_FALSE(EsRangoSinFechas(F(1900, 1, 1), F(2099, 12, 30)));
    EXPECT_FALSE(EsRangoSinFechas(F(1900, 1, 2), F(2099, 12, 31)));
    EXPECT_TRUE(EsRangoSinFechas(FechaRangoSinFechasDesde(), FechaRangoSinFechasHasta()));

    // Whole days are compared and both ends belong to the range: 23:00 on the last day is inside,
    // and so is midnight of a first day whose bound says 12:00.
    EXPECT_TRUE(FechaEnRango(F(2024, 3, 5, 23, 0), F(2024, 3, 1), F(2024, 3, 5)));
    EXPECT_TRUE(FechaEnRango(F(2024, 3, 1), F(2024, 3, 1, 12, 0), F(2024, 3, 5)));
    EXPECT_FALSE(FechaEnRango(F(2024, 3, 6), F(2024, 3, 1), F(2024, 3, 5)));
    EXPECT_TRUE(EsBisiesto(2024));
    EXPECT_TRUE(EsBisiesto(2000));
    EXPECT_FALSE(EsBisiesto(1900));
    EXPECT_FALSE(EsBisiesto(2023));
}

TEST(KzFechasMeses, AddOneMonthAtMonthEnds)
{
    struct Caso
    {
        TDateTime desde, esperado;
    };
    // The last day of a month goes to the last day of the next, so 29 February 2024 gives 31
    // March, but 28 February 2024 is not a month end and gives 28 March. Other days are kept, or
    // cut to the length of the new month: 30 January 2023 gives 28 February. The time of day is
    // preserved.
    const Caso casos[] = {
        { F(2023, 1, 15), F(2023, 2, 15) },
        { F(2023, 1, 31), F(2023, 2, 28) },
        { F(2024, 1, 31), F(2024, 2, 29) },
        { F(2024, 2, 29), F(2024, 3, 31) },
        { F(2023, 2, 28), F(2023, 3, 31) },
        { F(2024, 2, 28), F(2024, 3, 28) },
        { F(2023, 4, 30), F(2023, 5, 31) },
        { F(2023, 3, 30), F(2023, 4, 30) },
        { F(2023, 12, 31), F(2024, 1, 31) },
        { F(2023, 11, 30), F(2023, 12, 31) },
        { F(2023, 1, 30), F(2023, 2, 28) },
        { F(2023, 5, 31, 10, 45), F(2023, 6, 30, 10, 45) },
        { 0, 0 },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(T(SumarUnMes(c.desde)), T(c.esperado)) << T(c.desde).toStdString();
}

TEST(KzFechasMeses, SubtractOneMonthAtMonthEnds)
{
    struct Caso
    {
        TDateTime desde, esperado;
    };
    // Going back does not mirror going forward: the day is kept and only cut when the earlier
    // month is shorter, so 30 April gives 30 March, not 31. Adding a month and then subtracting it
    // may therefore not return to the start.
    const Caso casos[] = {
        { F(2023, 3, 31), F(2023, 2, 28) },
        { F(2024, 3, 31), F(2024, 2, 29) },
        { F(2023, 3, 1), F(2023, 2, 1) },
        { F(2023, 4, 30), F(2023, 3, 30) },
        { F(2023, 1, 31), F(2022, 12, 31) },
        { F(2023, 5, 31), F(2023, 4, 30) },
        { F(2023, 7, 15, 8, 0), F(2023, 6, 15, 8, 0) },
        { 0, 0 },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(T(RestarUnMes(c.desde)), T(c.esperado)) << T(c.desde).toStdString();
}

// Months are added one at a time: 30 January gives 28 February, a month end, which then gives 31
// March, where a single jump of two months would give 30 March. Backwards, 31 March gives 28
// February and then 28 January.
TEST(KzFechasMeses, RepeatedMonthsAndYears)
{
    // The month-end rule applies at every step.
    EXPECT_EQ(T(SumarMeses(2, F(2023, 1, 30))), T(F(2023, 3, 31)));
    EXPECT_EQ(T(SumarMeses(12, F(2023, 1, 15))), T(F(2024, 1, 15)));
    EXPECT_EQ(T(SumarMeses(0, F(2023, 1, 15))), T(F(2023, 1, 15)));
    EXPECT_EQ(T(RestarMeses(2, F(2023, 3, 31))), T(F(2023, 1, 28)));

    // Unlike the month functions, the year functions drop the time of day.
    EXPECT_EQ(T(SumarAnios(1, F(2023, 3, 5, 14, 30))), T(F(2024, 3, 5)));
    EXPECT_EQ(T(RestarAnios(4, F(2024, 2, 29))), T(F(2020, 2, 29)));
    // The same day has to exist in the target year: 29 February 2024 less four years is valid, but
    // one year either way raises an error instead of moving to the 28th.
    EXPECT_THROW(SumarAnios(1, F(2024, 2, 29)), EConvertError);
    EXPECT_THROW(RestarAnios(1, F(2024, 2, 29)), EConvertError);
    EXPECT_EQ(SumarAnios(1, 0), 0);
}

TEST(KzFechasAritmetica, DaysHoursAndCounts)
{
    EXPECT_EQ(T(SumarDias(1, F(2023, 12, 31, 18, 0))), T(F(2024, 1, 1, 18, 0)));
    EXPECT_EQ(T(RestarDias(31, F(2024, 3, 1))), T(F(2024, 1, 30)));
    EXPECT_EQ(T(SumarHoras(7, F(2024, 3, 5, 20, 0))), T(F(2024, 3, 6, 3, 0)));
    EXPECT_EQ(T(SumarMinutos(-30, F(2024, 3, 5, 0, 10))), T(F(2024, 3, 4, 23, 40)));
    EXPECT_EQ(T(SumarSegundos(61, F(2024, 3, 5, 23, 59, 0))), T(F(2024, 3, 6, 0, 0, 1)));
    EXPECT_EQ(T(RestarSegundos(1, F(2024, 3, 5))), T(F(2024, 3, 4, 23, 59, 59)));
    // Many small steps do not drift.
    TDateTime t = F(2024, 3, 5);
    // One second is 1/86400 of a day, which has no exact binary form, so plain additions could end
    // just short of midnight and read as the day before.
    for (int i = 0; i < 86400; ++i)
        t = SumarSegundos(1, t);
    EXPECT_EQ(T(t), T(F(2024, 3, 6)));

    EXPECT_EQ(NumeroDeDia(F(1899, 12, 30)), 0);
    EXPECT_EQ(NumeroDeDia(F(1900, 1, 1)), 2);
    EXPECT_EQ(NumeroDeDia(F(2024, 3, 5, 23, 59)), 45356);
    // Both ends are counted, so a single day gives 1, and the order of the arguments does not
    // matter.
    EXPECT_EQ(DiasEntreFechas(F(2024, 3, 5), F(2024, 3, 5, 18, 0)), 1);
    EXPECT_EQ(DiasEntreFechas(F(2000, 12, 31), F(2001, 1, 1)), 2);
    EXPECT_EQ(DiasEntreFechas(F(2001, 1, 1), F(2000, 12, 31)), 2);
    // Only the month and year count: January to December of one year is 11, even from the first
    // day to the last.
    EXPECT_EQ(MesesEntreFechas(F(2024, 1, 1), F(2024, 12, 31)), 11);
    EXPECT_EQ(MesesEntreFechas(F(2024, 12, 31), F(2023, 12, 31)), 12);
    EXPECT_EQ(CantidadDeMeses(F(2024, 1, 1), F(2024, 1, 31)), 0);
}

TEST(KzFechasPartes, PartsNamesAndTexts)
{
    const TDateTime f = F(2024, 3, 6, 9, 5, 7); // a Wednesday
    EXPECT_EQ(AnioDeFecha(f), 2024);
    EXPECT_EQ(MesDeFecha(f), 3);
    EXPECT_EQ(DiaDeFecha(f), 6);
    EXPECT_EQ(MinutoDeHora(f), 5);
    EXPECT_EQ(SegundoDeHora(f), 7);
    // Days run from 1 for Sunday to 7 for Saturday, which makes Wednesday 4.
    EXPECT_EQ(DiaDeLaSemana(f), 4);
    EXPECT_EQ(DiaDeLaSemana(F(2024, 3, 3)), 1); // Sunday
    EXPECT_EQ(DiaDeLaSemana(F(2024, 3, 9)), 7); // Saturday
    EXPECT_EQ(NombreMes(f), QStringLiteral("Marzo"));
    EXPECT_EQ(NombreMes(F(2024, 9, 1)), QStringLiteral("Septiembre"));
    EXPECT_EQ(NombreMesAbreviado(F(2024, 8, 1)), QStringLiteral("Ago"));
    EXPECT_EQ(NombreDiaSemanaFecha(true, f), QString::fromUtf8("Mié"));
    EXPECT_EQ(NombreDiaSemanaFecha(false, F(2024, 3, 9)), QString::fromUtf8("Sábado"));
    EXPECT_EQ(NombreDiaSemanaFecha(true, F(2024, 3, 9)), QString::fromUtf8("Sáb"));
    EXPECT_EQ(FechaEnLetras(F(2024, 3, 5)), QStringLiteral("5 de Marzo de 2024"));
    EXPECT_EQ(FechaATexto(true, f), QStringLiteral("06-03-2024"));
    EXPECT_EQ(FechaATexto(false, f), QStringLiteral("06032024"));
    // A value that is no date gives a blank mask with its slashes here, whereas FechaDDMMAAAA
    // below gives an empty text.
    EXPECT_EQ(
        FechaATexto(true, std::numeric_limits<double>::quiet_NaN()), QStringLiteral("  /  /  "));
    // The day as screens and files show it; no date (0, the origin, NaN) is an empty text.
    EXPECT_EQ(FechaDDMMAAAA(f), QStringLiteral("06/03/2024"));
    EXPECT_EQ(FechaConFormato(f, QStringLiteral("dd/MM/yy")), QStringLiteral("06/03/24"));
    for (const TDateTime vacia : { 0.0, 0.5, std::numeric_limits<double>::quiet_NaN() }) {
        EXPECT_EQ(FechaDDMMAAAA(vacia), QString()) << vacia;
        EXPECT_EQ(FechaConFormato(vacia, QStringLiteral("yyyyMMdd")), QString()) << vacia;
    }
    // The parts are written without leading zeros, so 9, 5 and 0 join as "950", unlike the padded
    // text of HoraSQL.
    EXPECT_EQ(HoraATexto(true, f), QStringLiteral("9:5:7"));
    EXPECT_EQ(HoraATexto(false, CodificarHora(9, 5, 0)), QStringLiteral("950"));
    EXPECT_EQ(DiasDelMes(2024, 2), 29);
    EXPECT_EQ(DiasDelMes(2100, 2), 28);
    EXPECT_EQ(DiasDelMes(2023, 4), 30);
    // The day comes from the first argument and the time from the second; the 1:00 of the first
    // and the date of the second are discarded.
    EXPECT_EQ(
        T(UnirFechaYHora(F(2024, 3, 5, 1, 0), F(2000, 1, 1, 14, 30))), T(F(2024, 3, 5, 14, 30)));

    EXPECT_EQ(T(FechaDeTextoAAAAMMDD(QStringLiteral("20240305"))), T(F(2024, 3, 5)));
    // Month 13, day 32, 29 February in a common year, letters and an empty text all raise the
    // error; none quietly becomes the empty date.
    for (const char *malo : { "20241305", "20240232", "20230229", "abcd0101", "" })
        EXPECT_THROW(FechaDeTextoAAAAMMDD(QLatin1String(malo)), EConvertError) << malo;
}

TEST(KzFechasAritmetica, MonthAndYearBoundaries)
{
    EXPECT_EQ(T(PrimerDiaDelMes(F(2024, 3, 5, 14, 30))), T(F(2024, 3, 1)));
    EXPECT_EQ(PrimerDiaDelMes(0), 0);
    EXPECT_EQ(T(UltimoDiaDelMes(F(2024, 2, 5))), T(F(2024, 2, 29)));
    EXPECT_EQ(T(PrimerDiaMesSiguiente(F(2024, 12, 5))), T(F(2025, 1, 1)));
    EXPECT_EQ(T(PrimerDiaDelAnio(F(2024, 3, 5))), T(F(2024, 1, 1)));
    EXPECT_EQ(T(UltimoDiaDelAnio(F(2024, 3, 5))), T(F(2024, 12, 31)));
    EXPECT_EQ(UltimoDiaDelMes(0), 0);
}

TEST(KzFechasAritmetica, StandardPeriods)
{
    struct Caso
    {
        int periodo;
        TDateTime esperado;
    };
    // With a fixed clock, the periods have exact answers. The replacement stays in force for later
    // code until SetRelojSistema(nullptr) removes it.
    SetRelojSistema([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); });
    // Periods 1, 2 and 5 start at midnight, while the others keep the 14:30 of the clock. Periods
    // 3 and 7 both go back seven days, to 27 February because 2024 is a leap year.
    const Caso casos[] = {
        { 1, F(2024, 1, 1) },
        { 2, F(2024, 3, 1) },
        { 3, F(2024, 2, 27, 14, 30) },
        { 7, F(2024, 2, 27, 14, 30) },
        { 4, F(2024, 3, 5, 14, 30) },
        { 5, F(2023, 3, 5) },
        { 6, F(2024, 2, 5, 14, 30) },
        { 8, F(2024, 3, 4, 14, 30) },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(T(FechaDesdePorPeriodo(c.periodo)), T(c.esperado)) << c.periodo;
    // An unknown period gives -1 and not 0, the value used for an empty date.
    EXPECT_EQ(FechaDesdePorPeriodo(9), -1);
    EXPECT_EQ(FechaDesdePorPeriodo(0), -1);

    // A year back from 29 February is 28 February, not an error.
    SetRelojSistema([] { return QDateTime(QDate(2024, 2, 29), QTime(10, 0)); });
    // RestarAnios would raise an error for this same day, so the period needs its own handling of
    // 29 February.
    EXPECT_EQ(T(FechaDesdePorPeriodo(5)), T(F(2023, 2, 28)));
    SetRelojSistema(nullptr);
    // The clock is read twice at slightly different moments, so the values may differ; 1.0 / 24
    // allows one hour.
    EXPECT_NEAR(Ahora(), QDateTimeAFecha(QDateTime::currentDateTime()), 1.0 / 24);
}

TEST(KzFechasConversion, QtRoundTrip)
{
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 30, 15, 250));
    const TDateTime f = QDateTimeAFecha(dt);
    // The milliseconds have to survive the trip through a fraction of a day; cutting the result
    // instead of rounding it could turn 250 into 249.
    EXPECT_EQ(FechaAQDateTime(f), dt);
    EXPECT_EQ(FechaAQDate(f), QDate(2024, 3, 5));
    EXPECT_EQ(FechaAQTime(f), QTime(14, 30, 15, 250));
    EXPECT_DOUBLE_EQ(QDateAFecha(QDate(1900, 1, 1)), 2);
    // An invalid QDate and the value 0 stand for each other in both directions.
    EXPECT_EQ(QDateAFecha(QDate()), 0);
    EXPECT_FALSE(FechaAQDate(0).isValid());
    EXPECT_EQ(QTimeAFecha(QTime(12, 0)), 0.5);
    int a, m, d;
    // Decoding reports a bad value through its result, so the three numbers are not read here,
    // while encoding an impossible day raises an error.
    EXPECT_FALSE(DecodificarFecha(std::numeric_limits<double>::quiet_NaN(), a, m, d));
    EXPECT_THROW(CodificarFecha(2023, 2, 29), EConvertError);
}
