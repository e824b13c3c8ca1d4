#pragma once
// Reads of points of sale and of their numerators that the rest of the program asks for: the
// number a new point of sale of an entity gets, and the next number of a voucher type at a point
// of sale.

#include <QString>

// The highest point-of-sale number the vouchers can carry (four digits).
constexpr int NroPtoVtaMaximo = 9999;

// The highest not-deleted NroPtoVta of the entity, reduced to its digits, plus 1, filled on the
// left with "0" to 4 characters; "0001" when the entity has none. Past 9999 no number is left:
// the user is told and the result is empty (cutting "10000" to 4 characters would repeat "1000").
// Empty without the main data module or its connection.
QString GetProximoNroPtoVta(qint64 idEntidad);

// ProximoNro of the numerator of that point of sale and type; empty (or 0) when there is none or
// without the main data module.
QString GetProxNroTipoComprobante(int idPtoVta, int tipo);
qint64 GetProxNroTipoComprobanteInt(int idPtoVta, int tipo);
