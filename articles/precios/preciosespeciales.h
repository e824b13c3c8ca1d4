#pragma once
// The special price lists of the companies: numbering, and the per-connection working table in
// which the articles of one list are edited before they are written back in one step.
//
// The working table ListasPreciosEspecialesArticulosTMP has a first column IdDetTmp and then
// every column of ListasPreciosEspecialesArticulos; rows added in it carry Id_ListaPrecioEspArt
// 0 until they are saved. Server errors are thrown (platform::DatabaseError).

#include "foundation/importe.h"

#include <QString>

inline const QString TablaTrabajoPreciosEsp = QStringLiteral("ListasPreciosEspecialesArticulosTMP");

// The number of a new list: the entity's lists that are not deleted, plus one. A deleted list
// frees its number, so numbers may repeat; they are not limited to one byte.
qint64 GetProxNroLista();

// Drops and creates the working table of this connection.
void CrearTablaTrabajoPreciosEsp();
// The working table holds rows of that list.
bool TablaTrabajoTieneLista(qint64 idLista);
// Empties the working table and copies every stored row of the list into it (deleted ones too).
void RellenarTablaTrabajoPreciosEsp(qint64 idLista);

// Adds the articles of an id list ("12,15,40") that the list does not hold yet (live rows),
// each at its public price and markup. Nothing for an empty list; an id list that is not only
// digits and commas is refused (false) without touching anything.
bool AgregarArticulosALista(qint64 idLista, qint64 idEmpresa, const QString &ids);

// The percentage cut to two decimals, as the surcharge or discount is applied.
TImporte PorcentajeRecargoDescuento(double porcentaje);
// Applies a surcharge (positive) or a discount (negative) to every live price of the list in the
// working table that is neither 0 nor NULL: a surcharge multiplies by (1 + r/100), a discount
// divides by (1 + |r|/100), so that one undoes the other. The markup column records r.
void AplicarRecargoDescuento(qint64 idLista, const TImporte &porcentaje);

// Marks one working row deleted (state 22).
void EliminarArticuloTablaTrabajo(qint64 idDetTmp);
// Sets the price of one working row.
void FijarPrecioTablaTrabajo(qint64 idDetTmp, const TImporte &precio);

// Writes the working table back in one unit: the stored rows it came from are updated, and the
// new rows that were not deleted are inserted. False when the unit failed (nothing written).
bool GuardarArticulosLista(qint64 idLista);

// Marks a list deleted; its article rows stay as they are.
void EliminarListaPreciosEsp(qint64 idLista);
