#pragma once
// What every report of vouchers, articles and companies shares around the grid report
// (printing/reportegrilla.h): the chain of parameter dialogs with its back steps, the user's row
// filter line, the SQL dump, the usual columns, the zones switch and the per-currency variant
// (one report per currency of the lines).

#include "companies/empresa.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzfechas.h"
#include "printing/columnasgrilla.h"
#include "printing/reportegrilla.h"

#include <QString>
#include <functional>
#include <vector>

// One dialog of a report's chain: `Pedir` answers false when cancelled; the chain then goes back
// to step `AlCancelar` (-1: the report ends).
struct TPasoReporte
{
    std::function<bool()> Pedir;
    int AlCancelar = -1;
};

// A date of the dialogs as titles show it, "dd/MM/yyyy".
QString FechaTitulo(TDateTime fecha);

// Binds :desde and :hasta to the two dates.
void ValoresDesdeHasta(TSqlGrilla &s, TDateTime desde, TDateTime hasta);

// No class asked, or every class ("*"): the company class condition is left out.
bool TodasLasClases(const SetOfClasesEmpresas &clases);

// Asks the steps in order; true once the last one is accepted, false when a cancel ends it.
bool PedirPasos(const std::vector<TPasoReporte> &pasos);

// The user's row filter for the flags and alias as one line, after `prefijo`; no line when the
// filter is empty.
void AgregarFiltroUsuario(TSqlGrilla &sql, TFiltroSistema flags, const QString &alias,
    const QString &prefijo = QStringLiteral("AND "));

// The SQL dump of a report's statements (written only with QUERYDEBUG on), also handed to the
// observer when one is set.
std::function<void(const QString &sql)> VolcadoSql(const QString &reporte);
// Sees every statement a report runs, values written in (tests); returns the one it replaces.
std::function<void(const QString &sql)> FijarObservadorSqlReportes(
    std::function<void(const QString &sql)> observador);

// The zones of companies ("ActEmpresasZonasDatos") are enabled and visible for the user.
bool ZonasHabilitadas();

// The column with its values right-aligned (codes, counts, days).
TColumnaGrilla AlineadaADerecha(TColumnaGrilla c);

// Reads the listing ("Consulta sin Resultado." when it has no rows: false), lays it out, lets
// `ajustar` change the laid-out report (summary lines, bands left out) and previews it.
bool MostrarReporteAjustado(
    TDescripcionGrilla d, const std::function<void(TReporteGrilla &r)> &ajustar);

// The per-currency variant: `divisas` lists the currencies of the report's lines (one column);
// none: "Consulta sin Resultado."; several: the information box first; then, for each in order,
// the report `armar` gives for that currency, previewed when it has rows. Returns the number of
// reports shown; `cantidadDivisas`, when given, receives the number of currencies found.
int MostrarPorDivisa(const TSqlGrilla &divisas,
    const std::function<TDescripcionGrilla(const QString &divisa)> &armar,
    int *cantidadDivisas = nullptr);
