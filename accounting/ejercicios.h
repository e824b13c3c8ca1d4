#pragma once
// What the settings form and the fiscal-year form check and store: a fiscal year's period and
// bounds, the structure of the chart's codes, and the settings row written back column by column.

#include "accounting/dtmodcontab.h"

#include <QString>

// 1 January and 31 December of a period typed as a four-digit year; false for any other text.
bool FechasDePeriodo(const QString &periodo, TDateTime &desde, TDateTime &hasta);
// A period that is a four-digit year and a closing date not before the opening one; false with
// the reason for the user.
bool ValidarEjercicio(const QString &periodo, TDateTime desde, TDateTime hasta, QString &motivo);
// The lengths of the levels in use are within their limits and add up to the digits ('#') of
// the mask.
bool ValidarNivelesContab(const TRContabDatos &d, QString &motivo);

// Writes back the columns of `editado` that differ from `leido` (the row as the form read it),
// in one unit with the settings row locked. A changed next entry number must be above every
// number the entity has stored and never puts back a number another workstation advanced since
// `leido` was read. False, with the reason and nothing stored, when refused or on a server error.
bool GrabarContabDatos(const TRContabDatos &leido, const TRContabDatos &editado, QString &motivo);
