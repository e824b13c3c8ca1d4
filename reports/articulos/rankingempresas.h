#pragma once
// The company ranking: customers (or suppliers) with their amount sold, cost, difference and
// margin over a period, for chosen categories, voucher types and classes, optionally one seller,
// in a chosen order; a grid with its totals and a printable report in which each row also shows
// its share of the total sold.
//
// One grouped statement does the work: companies joined to their lines, or outer-joined when
// companies without movement are asked (those figures cut to 2 decimals). Without permission 17
// cost, difference and margin are absent from the grid, the report and the workbook.

#include "companies/empresa.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"

#include <QString>

struct TParametrosRanking
{
    SetOfClasesEmpresas Clases; // ['*'] or empty: every class
    TDateTime Desde = 0, Hasta = 0;
    QString RubrosSql; // plain comma list of categories; empty: every category
    QString RubrosTexto;
    QString Tipos; // voucher types, comma list
    qint64 IdVendedor = 0;
    bool SinMovimiento = false; // companies without lines too
    // "Código", "Nombre", "TotVta", "Diferencia", "Porcentaje"; "TotVtaSolo" orders by the amount
    // sold alone (the dashboard's entry).
    QString Orden = QStringLiteral("Código");
    QString Titulo, TituloEtiqueta;
};

// The statement of those parameters, or an empty statement and the reason in `error`.
TSqlGrilla SqlRanking(const TParametrosRanking &p, QString &error);
// The printed report over the rows of that statement (the share of the total computed on
// `totalVendido`).
TDescripcionGrilla DescripcionRanking(const TParametrosRanking &p, const TSqlGrilla &sql);

// The main menu's ranking ("ActEmpresasImprimeRanking"): every parameter asked.
void ImprimirRankingEmpresas();
// The dashboard's entry: those voucher types over the period, every category and class, no
// dialogs, ordered by the amount sold.
void MostrarRankingEmpresasPeriodo(const SetOfByte &tipos, TDateTime hasta, TDateTime desde);
