#pragma once
// Maintenance tools that rewrite master data together with its history: an article's or a
// whole category's category, an article or a company folded into another, and the cost stored in
// an article's sale-side voucher lines. Each run is one unit: a failing statement, or the user
// declining a statement shown before it runs, leaves nothing changed.

#include "articles/articulos.h"
#include "foundation/importe.h"

#include <QDate>
#include <QString>
#include <functional>

struct TREmpresa;

// Shows a statement (values written in) before it runs; false stops and rolls back.
using TMostrarSentencia = std::function<bool(const QString &sql)>;
// The statement in a read-only box with the question to run it.
bool ConfirmarSentencia(const QString &sql);

// The result of a tool: Ok, Cancelada (declined, nothing changed) or Error (message shown,
// nothing changed).
enum class TResultadoHerramienta { Ok, Cancelada, Error };

// One article and its voucher lines to another category.
TResultadoHerramienta CambiarRubroArticulo(qint64 idArticulo, int rubroNuevo);
// Every article of the current entity in category `viejo`, and those articles' voucher lines in
// it, to category `nuevo`.
TResultadoHerramienta CambiarRubroCompleto(int viejo, int nuevo);
// Folds article `viejo` into `nuevo`: the earlier bill-of-materials rows and the voucher lines
// take the new id and code, and the old article is marked deleted. The stock journal and the
// current bill of materials are not touched. Refused (Error, silently) onto itself.
TResultadoHerramienta FusionarArticulo(const TRArticulo &viejo, const TRArticulo &nuevo,
    const TMostrarSentencia &mostrar = ConfirmarSentencia);
// Folds company `vieja` into `nueva` across cheques, cash, current account, registrations,
// messages, zones, vouchers and voucher lines; the old company is marked deleted.
TResultadoHerramienta FusionarEmpresa(const TREmpresa &vieja, const TREmpresa &nueva);

struct TResultadoCambioCosto
{
    TResultadoHerramienta Resultado = TResultadoHerramienta::Error;
    int Cambiadas = 0;
    int SinCotizacion = 0; // lines with an exchange rate of 0 (or none), left as they were
};
// The cost of the article's sale-side voucher lines dated desde to hasta (both included) becomes
// costo / the line's exchange rate.
TResultadoCambioCosto CambiarCostoHistorico(
    qint64 idArticulo, const QDate &desde, const QDate &hasta, const TImporte &costo);
