#pragma once
// The usual columns of a grid report and a plain read of one statement as the grid report reads
// it, for every listing above the printing layer.

#include "printing/reportegrilla.h"

#include <QString>

TColumnaGrilla ColumnaTexto(const QString &campo, const QString &titulo, double ancho);
TColumnaGrilla ColumnaFecha(const QString &campo, const QString &titulo, double ancho = 14);
// Right-aligned with the amount mask "#,##0.00".
TColumnaGrilla ColumnaImporte(
    const QString &campo, const QString &titulo, double ancho = 20, bool totaliza = false);

// The rows of one statement, read as the grid report reads them.
TTablaGrilla LeerFilas(const TSqlGrilla &sql);

// Runs one statement of that text with its values on the main connection (a work table the
// listing reads next); throws platform::DatabaseError.
void EjecutarSqlGrilla(const TSqlGrilla &sql);
