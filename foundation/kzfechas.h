#pragma once
// Date routines of the whole system. A date is a TDateTime: whole days counted from 30 December
// 1899 plus the time of day as a fraction, so 0 is "no date". Converters to and from QDate and
// QDateTime sit at the end for the code that talks to Qt and the database.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

using TDateTime = double;

// ---- SQL literals and tests ---------------------------------------------------------------

QString FechaSQL(TDateTime fecha);
QString FechaSQL(const QDate &fecha);
QString HoraSQL(TDateTime hora);
QString HoraSQL(const QTime &hora);
QString FechaHoraSQL(TDateTime fechaHora);
QString FechaHoraSQL(const QDateTime &fechaHora);
bool EsFechaVacia(TDateTime fecha);
bool EsFechaVacia(const QDate &fecha);
// The range 1900-01-01 .. 2099-12-31 means "no date limit".
bool EsRangoSinFechas(TDateTime desde, TDateTime hasta);
TDateTime FechaRangoSinFechasDesde();
TDateTime FechaRangoSinFechasHasta();
bool FechaEnRango(TDateTime fecha, TDateTime desde, TDateTime hasta);
bool EsBisiesto(int anio);

// ---- Parts of a date and names ------------------------------------------------------------

int AnioDeFecha(TDateTime fecha);
int MesDeFecha(TDateTime fecha);
int DiaDeFecha(TDateTime fecha);
int MinutoDeHora(TDateTime fechaHora);
int SegundoDeHora(TDateTime fechaHora);
// 1 = Sunday .. 7 = Saturday.
int DiaDeLaSemana(TDateTime fecha);
QString NombreMes(TDateTime fecha);
QString NombreMesAbreviado(TDateTime fecha);
QString NombreDiaSemanaFecha(bool abreviado, TDateTime fecha);
QString FechaEnLetras(TDateTime fecha);
QString FechaATexto(bool conGuiones, TDateTime fecha);
// The date in a QDate format ("dd/MM/yy", "yyyyMMdd"); empty for no date.
QString FechaConFormato(TDateTime fecha, const QString &formato);
// The date as screens, reports and mails show it: "dd/MM/yyyy"; empty for no date.
QString FechaDDMMAAAA(TDateTime fecha);
QString HoraATexto(bool conSeparador, TDateTime hora);
// Throws EConvertError for an impossible date.
TDateTime FechaDeTextoAAAAMMDD(const QString &texto);
TDateTime UnirFechaYHora(TDateTime fecha, TDateTime hora);
int DiasDelMes(int anio, int mes);

// ---- Calendar arithmetic ------------------------------------------------------------------

TDateTime PrimerDiaDelMes(TDateTime fecha);
TDateTime UltimoDiaDelMes(TDateTime fecha);
TDateTime PrimerDiaMesSiguiente(TDateTime fecha);
TDateTime PrimerDiaDelAnio(TDateTime fecha);
TDateTime UltimoDiaDelAnio(TDateTime fecha);
// Month-end rules of instalments: the last day of a month moves to the last day of the next.
TDateTime SumarUnMes(TDateTime fecha);
TDateTime RestarUnMes(TDateTime fecha);
TDateTime SumarMeses(int cantidad, TDateTime fecha);
TDateTime RestarMeses(int cantidad, TDateTime fecha);
// Throw EConvertError when 29 February lands on a common year.
TDateTime SumarAnios(int cantidad, TDateTime fecha);
TDateTime RestarAnios(int cantidad, TDateTime fecha);
TDateTime SumarDias(int cantidad, TDateTime fechaHora);
TDateTime RestarDias(int cantidad, TDateTime fechaHora);
TDateTime SumarHoras(int cantidad, TDateTime fechaHora);
TDateTime SumarMinutos(int cantidad, TDateTime fechaHora);
TDateTime SumarSegundos(int cantidad, TDateTime fechaHora);
TDateTime RestarSegundos(int cantidad, TDateTime fechaHora);
int NumeroDeDia(TDateTime fecha);
// Calendar days from the earlier to the later date, both included.
int DiasEntreFechas(TDateTime desde, TDateTime hasta);
int MesesEntreFechas(TDateTime fecha1, TDateTime fecha2);
int CantidadDeMeses(TDateTime fecha1, TDateTime fecha2);
// Start of a standard period counted back from now; -1 for an unknown code.
TDateTime FechaDesdePorPeriodo(int periodo);

// ---- Clock and conversions ----------------------------------------------------------------

// The current date and time; tests replace the clock (an empty function restores the real one).
TDateTime Ahora();
TDateTime Hoy();
void SetRelojSistema(std::function<QDateTime()> reloj);

// Builds a date; throws EConvertError for an impossible one.
TDateTime CodificarFecha(int anio, int mes, int dia);
TDateTime CodificarHora(int hora, int minuto, int segundo, int milisegundo = 0);
// Splits a date; false when the value is no representable date (NaN, year outside 1..9999).
bool DecodificarFecha(TDateTime fecha, int &anio, int &mes, int &dia);
void DecodificarHora(TDateTime fecha, int &hora, int &minuto, int &segundo, int &milisegundo);

QDate FechaAQDate(TDateTime fecha); // invalid for an empty date
QDateTime FechaAQDateTime(TDateTime fecha); // invalid for an empty date
QTime FechaAQTime(TDateTime fecha);
TDateTime QDateAFecha(const QDate &fecha); // 0 for an invalid date
TDateTime QDateTimeAFecha(const QDateTime &fechaHora);
TDateTime QTimeAFecha(const QTime &hora);
