/*
 * Turns day-number dates into SQL literals, texts, calendar parts and Qt values, and does date
 * arithmetic on them. Values are split by partir, directly or through fechaDe and msDelDia,
 * handled as whole days, a QDate or milliseconds, and joined again by unir or QDateAFecha.
 * Unusable values mostly give a neutral result such as NULL, 0 or an empty text; the error for an
 * impossible date starts in CodificarFecha and can leave the routines built on it. The shared
 * state is the replaceable clock, which Ahora reads for Hoy and FechaDesdePorPeriodo.
 */
#include "foundation/kzfechas.h"

#include "foundation/kzstring.h"

#include <cmath>

namespace {

constexpr qint64 kMsPorDia = 86400000;
// Day 0 of the count and also the mark for no date: 1 January 1900 is day 2, and earlier days are
// negative.
const QDate kOrigen(1899, 12, 30);

const char *const kMeses[] = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
    "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre" };
const char *const kMesesAbreviados[]
    = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };
const char16_t *const kDiasSemana[]
    = { u"Domingo", u"Lunes", u"Martes", u"Miércoles", u"Jueves", u"Viernes", u"Sábado" };

// The local static exists from the first call on, whoever makes it. An empty function means the
// real clock.
std::function<QDateTime()> &reloj()
{
    static std::function<QDateTime()> r;
    return r;
}

// Whole days and milliseconds of the day; false for a value that is no date.
bool partir(TDateTime valor, qint64 &dias, qint64 &ms)
{
    // NaN would pass the comparison with the limit, so the finite test is needed. The limit lies a
    // little beyond the year 9999, which is why fechaDe still checks the year.
    if (!std::isfinite(valor) || std::fabs(valor) > 3.0e6)
        return false;
    double entero = std::trunc(valor);
    // The time counts forward from midnight even in a negative value: -1.25 gives day -1 and
    // 21600000 ms, 29 December 1899 at 06:00. Rounding absorbs the binary error of the fraction.
    ms = std::llround(std::fabs(valor - entero) * kMsPorDia);
    // A fraction just under a full day can round up to 86400000 ms: 1.9999999999 becomes day 2 at
    // 00:00, so ms stays within 0..86399999.
    if (ms >= kMsPorDia) {
        ms = 0;
        entero += valor < 0 ? -1 : 1;
    }
    dias = static_cast<qint64>(entero);
    return true;
}

// Inverse of partir.
TDateTime unir(qint64 dias, qint64 ms)
{
    const double fraccion = double(ms) / kMsPorDia;
    return dias >= 0 ? double(dias) + fraccion : double(dias) - fraccion;
}

bool fechaDe(TDateTime valor, QDate &fecha)
{
    qint64 dias = 0, ms = 0;
    if (!partir(valor, dias, ms))
        return false;
    fecha = kOrigen.addDays(dias);
    // QDate accepts years outside 1..9999, but the four-digit year of the literals has no room for
    // them, so they are refused here.
    return fecha.isValid() && fecha.year() >= 1 && fecha.year() <= 9999;
}

qint64 msDelDia(TDateTime valor)
{
    qint64 dias = 0, ms = 0;
    return partir(valor, dias, ms) ? ms : 0;
}

TDateTime conHora(const QDate &fecha, TDateTime origenHora)
{
    return unir(kOrigen.daysTo(fecha), msDelDia(origenHora));
}

QString dos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString textoFecha(const QDate &f)
{
    return QStringLiteral("%1-%2-%3")
        .arg(f.year(), 4, 10, QLatin1Char('0'))
        .arg(dos(f.month()), dos(f.day()));
}

QString textoHora(qint64 ms)
{
    // Milliseconds are cut, not rounded, so 23:59:59.999 stays 23:59:59 and cannot become
    // 24:00:00.
    const int s = int(ms / 1000);
    return dos(s / 3600) + QLatin1Char(':') + dos(s / 60 % 60) + QLatin1Char(':') + dos(s % 60);
}

QString comillas(const QString &t)
{
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

[[noreturn]] void fechaInvalida(int anio, int mes, int dia)
{
    throw EConvertError(
        QStringLiteral("Fecha inválida: %1/%2/%3").arg(dos(dia), dos(mes)).arg(anio));
}

TDateTime sumarMs(TDateTime valor, qint64 delta)
{
    qint64 dias = 0, ms = 0;
    if (!partir(valor, dias, ms))
        return valor;
    // Linear milliseconds, so that the time of day crosses midnight in either direction.
    const qint64 total = (dias >= 0 ? dias * kMsPorDia + ms : dias * kMsPorDia - ms) + delta;
    // Day 1 at 18:00 plus 12 hours makes a total of 194400000, which gives day 2 and 21600000 ms,
    // or 2.25.
    qint64 d = total / kMsPorDia;
    qint64 resto = total % kMsPorDia;
    if (resto < 0) {
        // A moment before the origin keeps the platform's form: days negative, time positive.
        return unir(d, -resto);
    }
    return unir(d, resto);
}

} // namespace

// ---- SQL literals and tests ---------------------------------------------------------------

bool EsFechaVacia(TDateTime fecha)
{
    if (fecha == 0.0)
        return true;
    QDate f;
    if (!fechaDe(fecha, f))
        return true;
    // A value with only a time, such as 0.5, falls on day 0 and so counts as no date too.
    return f == kOrigen;
}

bool EsFechaVacia(const QDate &fecha)
{
    return !fecha.isValid() || fecha == kOrigen;
}

QString FechaSQL(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return QStringLiteral("NULL");
    return comillas(textoFecha(f));
}

QString FechaSQL(const QDate &fecha)
{
    if (EsFechaVacia(fecha) || fecha.year() < 1 || fecha.year() > 9999)
        return QStringLiteral("NULL");
    return comillas(textoFecha(fecha));
}

QString HoraSQL(TDateTime hora)
{
    qint64 dias = 0, ms = 0;
    // A bare 0 is taken as no time, while midnight on a real date, such as 45000.0, gives
    // '00:00:00'.
    if (hora == 0.0 || !partir(hora, dias, ms))
        return QStringLiteral("NULL");
    return comillas(textoHora(ms));
}

QString HoraSQL(const QTime &hora)
{
    if (!hora.isValid())
        return QStringLiteral("NULL");
    return comillas(textoHora(hora.msecsSinceStartOfDay()));
}

QString FechaHoraSQL(TDateTime fechaHora)
{
    QDate f;
    if (EsFechaVacia(fechaHora) || !fechaDe(fechaHora, f))
        return QStringLiteral("NULL");
    return comillas(textoFecha(f) + QLatin1Char(' ') + textoHora(msDelDia(fechaHora)));
}

QString FechaHoraSQL(const QDateTime &fechaHora)
{
    if (!fechaHora.isValid() || EsFechaVacia(fechaHora.date()) || fechaHora.date().year() < 1
        || fechaHora.date().year() > 9999)
        return QStringLiteral("NULL");
    return comillas(textoFecha(fechaHora.date()) + QLatin1Char(' ')
        + textoHora(fechaHora.time().msecsSinceStartOfDay()));
}

TDateTime FechaRangoSinFechasDesde()
{
    return QDateAFecha(QDate(1900, 1, 1));
}
TDateTime FechaRangoSinFechasHasta()
{
    return QDateAFecha(QDate(2099, 12, 31));
}

bool EsRangoSinFechas(TDateTime desde, TDateTime hasta)
{
    QDate d, h;
    return fechaDe(desde, d) && fechaDe(hasta, h) && d == QDate(1900, 1, 1)
        && h == QDate(2099, 12, 31);
}

bool FechaEnRango(TDateTime fecha, TDateTime desde, TDateTime hasta)
{
    QDate f, d, h;
    if (!fechaDe(fecha, f) || !fechaDe(desde, d) || !fechaDe(hasta, h))
        return false;
    // Whole days are compared, so 31 March at 18:00 is still inside a range that ends on 31 March
    // at 00:00.
    return d <= f && f <= h;
}

bool EsBisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

// ---- Parts of a date and names ------------------------------------------------------------

int AnioDeFecha(TDateTime fecha)
{
    QDate f;
    return fechaDe(fecha, f) ? f.year() : 0;
}

int MesDeFecha(TDateTime fecha)
{
    QDate f;
    return fechaDe(fecha, f) ? f.month() : 0;
}

int DiaDeFecha(TDateTime fecha)
{
    QDate f;
    return fechaDe(fecha, f) ? f.day() : 0;
}

int MinutoDeHora(TDateTime fechaHora)
{
    return int(msDelDia(fechaHora) / 60000 % 60);
}
int SegundoDeHora(TDateTime fechaHora)
{
    return int(msDelDia(fechaHora) / 1000 % 60);
}

// C++ gives a negative remainder for negative numbers, so 7 is added before the second remainder:
// day 0 gives -1, then 6, then 7 for Saturday.
int DiaDeLaSemana(TDateTime fecha)
{
    qint64 dias = 0, ms = 0;
    if (!partir(fecha, dias, ms))
        return 0;
    // Day 1 (31 December 1899) was a Sunday.
    return int(((dias - 1) % 7 + 7) % 7) + 1;
}

QString NombreMes(TDateTime fecha)
{
    const int m = MesDeFecha(fecha);
    return m >= 1 ? QString::fromUtf8(kMeses[m - 1]) : QString();
}

QString NombreMesAbreviado(TDateTime fecha)
{
    const int m = MesDeFecha(fecha);
    return m >= 1 ? QString::fromUtf8(kMesesAbreviados[m - 1]) : QString();
}

QString NombreDiaSemanaFecha(bool abreviado, TDateTime fecha)
{
    const int d = DiaDeLaSemana(fecha);
    if (d < 1)
        return QString();
    const QString nombre = QString::fromUtf16(kDiasSemana[d - 1]);
    return abreviado ? nombre.left(3) : nombre;
}

QString FechaEnLetras(TDateTime fecha)
{
    QDate f;
    if (!fechaDe(fecha, f))
        return QString();
    return QStringLiteral("%1 de %2 de %3")
        .arg(f.day())
        .arg(QString::fromUtf8(kMeses[f.month() - 1]))
        .arg(f.year());
}

QString FechaATexto(bool conGuiones, TDateTime fecha)
{
    QDate f;
    if (!fechaDe(fecha, f))
        return QStringLiteral("  /  /  ");
    const QString anio = QStringLiteral("%1").arg(f.year(), 4, 10, QLatin1Char('0'));
    if (conGuiones)
        return dos(f.day()) + QLatin1Char('-') + dos(f.month()) + QLatin1Char('-') + anio;
    return dos(f.day()) + dos(f.month()) + anio;
}

QString FechaConFormato(TDateTime fecha, const QString &formato)
{
    return FechaAQDate(fecha).toString(formato);
}

QString FechaDDMMAAAA(TDateTime fecha)
{
    return FechaConFormato(fecha, QStringLiteral("dd/MM/yyyy"));
}

QString HoraATexto(bool conSeparador, TDateTime hora)
{
    const qint64 s = msDelDia(hora) / 1000;
    const QString sep = conSeparador ? QStringLiteral(":") : QString();
    return QString::number(s / 3600) + sep + QString::number(s / 60 % 60) + sep
        + QString::number(s % 60);
}

TDateTime FechaDeTextoAAAAMMDD(const QString &texto)
{
    // A part that is not a number becomes 0, which CodificarFecha refuses, so an empty text ends
    // in EConvertError. "20240315" splits into 2024, 3 and 15.
    auto numero = [&](int desde, int largo) {
        bool ok = false;
        const int n = texto.mid(desde, largo).toInt(&ok);
        return ok ? n : 0;
    };
    return CodificarFecha(numero(0, 4), numero(4, 2), numero(6, 2));
}

TDateTime UnirFechaYHora(TDateTime fecha, TDateTime hora)
{
    qint64 dias = 0, ms = 0;
    if (!partir(fecha, dias, ms))
        return fecha;
    return unir(dias, msDelDia(hora));
}

int DiasDelMes(int anio, int mes)
{
    static const int dias[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (mes < 1 || mes > 12)
        return 0;
    return (mes == 2 && EsBisiesto(anio)) ? 29 : dias[mes - 1];
}

// ---- Calendar arithmetic ------------------------------------------------------------------

// An empty date stays empty in the month and year routines: a "no date" must never turn into
// a date of 1899 or 1900.

TDateTime PrimerDiaDelMes(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    return QDateAFecha(QDate(f.year(), f.month(), 1));
}

TDateTime UltimoDiaDelMes(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    return QDateAFecha(QDate(f.year(), f.month(), f.daysInMonth()));
}

TDateTime PrimerDiaMesSiguiente(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    return QDateAFecha(QDate(f.year(), f.month(), 1).addMonths(1));
}

TDateTime PrimerDiaDelAnio(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    return QDateAFecha(QDate(f.year(), 1, 1));
}

TDateTime UltimoDiaDelAnio(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    return QDateAFecha(QDate(f.year(), 12, 31));
}

TDateTime SumarUnMes(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    const QDate primeroSiguiente = QDate(f.year(), f.month(), 1).addMonths(1);
    const int ultimo = primeroSiguiente.daysInMonth();
    // The last day stays the last day: 28 February 2023 goes to 31 March. Other days are cut to
    // the length of the new month, so 30 January 2023 goes to 28 February.
    const int dia = f.day() == f.daysInMonth() ? ultimo : qMin(f.day(), ultimo);
    return conHora(QDate(primeroSiguiente.year(), primeroSiguiente.month(), dia), fecha);
}

TDateTime RestarUnMes(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    const QDate primeroAnterior = QDate(f.year(), f.month(), 1).addMonths(-1);
    // Going back only cuts the day, so it does not undo SumarUnMes: 31 March 2023 gives 28
    // February, and 28 February gives 28 January, not 31.
    const int dia = qMin(f.day(), primeroAnterior.daysInMonth());
    return conHora(QDate(primeroAnterior.year(), primeroAnterior.month(), dia), fecha);
}

TDateTime SumarMeses(int cantidad, TDateTime fecha)
{
    // Each step applies the month-end rule, so 30 January 2023 plus two months passes 28 February
    // and ends on 31 March. A negative count changes nothing, and one above 255 stops at 255.
    for (int i = 0; i < qBound(0, cantidad, 255); ++i)
        fecha = SumarUnMes(fecha);
    return fecha;
}

TDateTime RestarMeses(int cantidad, TDateTime fecha)
{
    for (int i = 0; i < qBound(0, cantidad, 255); ++i)
        fecha = RestarUnMes(fecha);
    return fecha;
}

TDateTime SumarAnios(int cantidad, TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return 0;
    // The date is rebuilt from its parts, so the time of day is dropped, unlike in SumarUnMes.
    return CodificarFecha(f.year() + cantidad, f.month(), f.day());
}

TDateTime RestarAnios(int cantidad, TDateTime fecha)
{
    return SumarAnios(-cantidad, fecha);
}

TDateTime SumarDias(int cantidad, TDateTime fechaHora)
{
    // The product is made in qint64, since 25 days in milliseconds already exceed an int. An empty
    // date is not kept here: 0 plus 5 days gives 5.
    return sumarMs(fechaHora, qint64(cantidad) * kMsPorDia);
}

TDateTime RestarDias(int cantidad, TDateTime fechaHora)
{
    return SumarDias(-cantidad, fechaHora);
}

TDateTime SumarHoras(int cantidad, TDateTime fechaHora)
{
    return sumarMs(fechaHora, qint64(cantidad) * 3600000);
}

TDateTime SumarMinutos(int cantidad, TDateTime fechaHora)
{
    return sumarMs(fechaHora, qint64(cantidad) * 60000);
}

TDateTime SumarSegundos(int cantidad, TDateTime fechaHora)
{
    return sumarMs(fechaHora, qint64(cantidad) * 1000);
}

TDateTime RestarSegundos(int cantidad, TDateTime fechaHora)
{
    return SumarSegundos(-cantidad, fechaHora);
}

int NumeroDeDia(TDateTime fecha)
{
    QDate f;
    if (!fechaDe(fecha, f))
        return 0;
    const int anio = f.year();
    int diaDelAnio = f.day();
    for (int m = 1; m < f.month(); ++m)
        diaDelAnio += DiasDelMes(anio, m);
    // Adds the days of the earlier years with their leap days, then shifts the total so that 30
    // December 1899 is 0. For 1 January 1900: 1 + 693135 + 474 - 18 + 4 - 693594 = 2.
    const int a = anio - 1;
    return diaDelAnio + 365 * a + a / 4 - a / 100 + a / 400 - 693594;
}

int DiasEntreFechas(TDateTime desde, TDateTime hasta)
{
    const int a = NumeroDeDia(desde), b = NumeroDeDia(hasta);
    // The order of the arguments does not matter, and an unusable date enters as day 0. 1 to 31
    // March gives 31.
    return qAbs(a - b) + 1;
}

int MesesEntreFechas(TDateTime fecha1, TDateTime fecha2)
{
    if (!std::isfinite(fecha1) || !std::isfinite(fecha2))
        return 0;
    // An average month is 365.25 / 12 = 30.4375 days and the part month is dropped, so the result
    // can differ from the calendar: 365 days give 11, and 1 February to 1 March gives 0.
    return int(std::trunc(std::fabs(fecha1 - fecha2) / 30.4375));
}

int CantidadDeMeses(TDateTime fecha1, TDateTime fecha2)
{
    return MesesEntreFechas(fecha1, fecha2);
}

TDateTime FechaDesdePorPeriodo(int periodo)
{
    // The clock is read once, so that a midnight between two readings cannot mix two days. Codes
    // 1, 2 and 5 give a bare date; 3, 4, 6, 7 and 8 keep the time of day.
    const TDateTime ahora = Ahora();
    switch (periodo) {
    case 1:
        return PrimerDiaDelAnio(ahora);
    case 2:
        return PrimerDiaDelMes(ahora);
    case 3:
    case 7:
        return RestarDias(7, ahora);
    case 4:
        return ahora;
    case 5:
        // On 29 February a year back is 28 February, not a conversion error.
        if (DiaDeFecha(ahora) == 29 && MesDeFecha(ahora) == 2)
            return RestarAnios(1, RestarDias(1, ahora));
        return RestarAnios(1, ahora);
    case 6:
        return RestarMeses(1, ahora);
    case 8:
        return RestarDias(1, ahora);
    default:
        return -1;
    }
}

// ---- Clock and conversions ----------------------------------------------------------------

TDateTime Ahora()
{
    return QDateTimeAFecha(reloj() ? reloj()() : QDateTime::currentDateTime());
}

TDateTime Hoy()
{
    return std::trunc(Ahora());
}

void SetRelojSistema(std::function<QDateTime()> r)
{
    reloj() = std::move(r);
}

TDateTime CodificarFecha(int anio, int mes, int dia)
{
    // Year and month are tested before the day, whose upper limit depends on both: 29 February
    // passes for 2024 and throws for 2023.
    if (anio < 1 || anio > 9999 || mes < 1 || mes > 12 || dia < 1 || dia > DiasDelMes(anio, mes))
        fechaInvalida(anio, mes, dia);
    return QDateAFecha(QDate(anio, mes, dia));
}

TDateTime CodificarHora(int hora, int minuto, int segundo, int milisegundo)
{
    // Parts are not range-checked and simply add up: 0 hours and 90 minutes give 0.0625, or 01:30.
    return double(((qint64(hora) * 60 + minuto) * 60 + segundo) * 1000 + milisegundo) / kMsPorDia;
}

bool DecodificarFecha(TDateTime fecha, int &anio, int &mes, int &dia)
{
    QDate f;
    if (!fechaDe(fecha, f)) {
        anio = mes = dia = 0;
        return false;
    }
    anio = f.year();
    mes = f.month();
    dia = f.day();
    return true;
}

void DecodificarHora(TDateTime fecha, int &hora, int &minuto, int &segundo, int &milisegundo)
{
    const qint64 ms = msDelDia(fecha);
    hora = int(ms / 3600000);
    minuto = int(ms / 60000 % 60);
    segundo = int(ms / 1000 % 60);
    milisegundo = int(ms % 1000);
}

QDate FechaAQDate(TDateTime fecha)
{
    QDate f;
    if (EsFechaVacia(fecha) || !fechaDe(fecha, f))
        return QDate();
    return f;
}

QDateTime FechaAQDateTime(TDateTime fecha)
{
    const QDate f = FechaAQDate(fecha);
    if (!f.isValid())
        return QDateTime();
    return QDateTime(f, QTime::fromMSecsSinceStartOfDay(int(msDelDia(fecha))));
}

QTime FechaAQTime(TDateTime fecha)
{
    return QTime::fromMSecsSinceStartOfDay(int(msDelDia(fecha)));
}

TDateTime QDateAFecha(const QDate &fecha)
{
    return fecha.isValid() ? double(kOrigen.daysTo(fecha)) : 0.0;
}

TDateTime QDateTimeAFecha(const QDateTime &fechaHora)
{
    if (!fechaHora.isValid())
        return 0;
    // The date and clock fields are taken as they stand, with no change of time zone, and unir
    // gives days before the origin their negative form.
    return unir(kOrigen.daysTo(fechaHora.date()), fechaHora.time().msecsSinceStartOfDay());
}

TDateTime QTimeAFecha(const QTime &hora)
{
    return hora.isValid() ? double(hora.msecsSinceStartOfDay()) / kMsPorDia : 0.0;
}
