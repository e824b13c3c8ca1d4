#pragma once
// An article's price by price type (the type names the article column that holds it) and its
// price in a special price list. Prices are the stored values: in the article's currency, before
// VAT and internal taxes.

#include "articles/dtmodarticulos.h"

// The article column a price type's EqEnTablaArticulos names, matched without regard to case
// against the article's price and cost columns; empty for anything else. The name comes from
// data and goes into SQL text, so only these columns pass.
QString ColumnaPrecioArticulo(const QString &eqEnTablaArticulos);

// The price of the type; "0" when the type is not an active row of the price types, when the
// article does not exist or the column is NULL. A type whose column is not one of the article's
// price columns is reported and gives "0".
TDecimalTxt GetPrecioArticuloTipo(qint64 idArticulo, quint8 tipo);
// The article's price in the special list; true when above 0. With a list or an article of 0
// the price is left as it was.
bool GetPrecioEspecialArticulo(qint64 idListaEspecial, qint64 idArticulo, TDecimalTxt &precio);
