#pragma once
// The article listing with stock and one chosen price, the articles at or below their minimum
// stock and the valued stock (stock times a chosen price), each optionally for one deposit or
// several. One run per call: the rows are read, previewed (or "Consulta sin Resultado.") and the
// report ends.
//
// Category lists and the price column reach the SQL only after they are checked: the list must be
// digits and commas, the column one of the article's price columns.

#include "printing/reportegrilla.h"

#include <QString>

// The price type a listing shows: its display name and the article column it names.
struct TTipoPrecioRpt
{
    QString Nombre;
    QString EqEnTablaArticulos;
};
// The current row of the main data module's price-type look-up.
TTipoPrecioRpt TipoPrecioActual();

struct TParametrosArticulosRpt
{
    bool PorDescripcion = false;
    bool VerCosto = false; // the article listing's cost column (also needs permission 17)
    bool ConStockCero = true; // the stock reports
    QString RubrosSql; // plain comma list of category codes; empty: every category
    QString RubrosTexto; // as the user typed it (titles)
    TTipoPrecioRpt Precio;
    qint64 IdDep = 0; // one deposit
    QString IdsDepositos; // several deposits ("3,5"); used when IdDep is 0
};

// Each description, or an empty text with the reason it cannot run (a price type naming no
// article price column, a malformed category or deposit list).
QString DescripcionArticulosRpt(const TParametrosArticulosRpt &p, TDescripcionGrilla &d);
QString DescripcionStockCritico(const TParametrosArticulosRpt &p, TDescripcionGrilla &d);
QString DescripcionStockValorizado(const TParametrosArticulosRpt &p, TDescripcionGrilla &d);

void ImprimirArticulos(
    bool porDescripcion, bool verCosto, const QString &rubrosSql, const QString &rubrosTexto);
// Asks the deposit when deposits are in use for the user.
void ImprimirStockCritico(
    bool porDescripcion, bool conStockCero, const QString &rubrosSql, const QString &rubrosTexto);
// Asks the deposits when deposits are in use; the price is the current price type's.
void ImprimirStockValorizado(
    bool porDescripcion, bool conStockCero, const QString &rubrosSql, const QString &rubrosTexto);

// The menu commands: their dialogs, then the report.
void ImprimirArticulosDesdeMenu(bool porDescripcion);
void ImprimirStockCriticoDesdeMenu();
void ImprimirStockValorizadoDesdeMenu();
