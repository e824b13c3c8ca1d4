#pragma once
// The voucher fill: the print variables of a stored voucher from its open companion rows
// (AbrirCalculoComprobante) and from the current entity and branch. Every value is stored with a
// number of decimals: amounts 2, prices, quantities and pieces the branch's options.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>

#include <functional>

namespace platform {
class Dataset;
}

struct TDecimalesComprobante
{
    quint8 Importes = 2;
    quint8 Precios = 2;
    quint8 Unidades = 2;
    quint8 Piezas = 2;
};

// The counts of the current branch (amounts always 2).
TDecimalesComprobante GetDecimalesComprobante();

// Clears every variable, then fills issuer, header, currencies, customer, lines, totals,
// perceptions and transport, in that order. Needs AbrirCalculoComprobante to have returned true.
void CargarVariablesComprobante();

// The issuer: current entity and branch rows; needs nothing open (the other document prints use
// it on its own).
void LlenarVariablesEmisor();
// The voucher's date: FechaComprobante, its day and month in two digits, its year and
// FechaEnLetras; nothing for no date.
void LlenarVariablesFecha(TDateTime fecha);
// Steps of the voucher fill, on the open companion rows.
void LlenarVariablesCabecera(const TDecimalesComprobante &d);
void LlenarVariablesDivisas(const TDecimalesComprobante &d);
void LlenarVariablesCliente(const TDecimalesComprobante &d);
void LlenarVariablesTransporte(const TDecimalesComprobante &d);
void LlenarVariablesRenglones(const TDecimalesComprobante &d);
// One companion line (the current record of `lineas`) into row r and, with lotesYVehiculos, its
// lot and the rows of its vehicles after it; gives the row that follows.
int LlenarRenglonCalculo(
    const platform::Dataset &lineas, int r, const TDecimalesComprobante &d, bool lotesYVehiculos);
void LlenarVariablesTotales(const TDecimalesComprobante &d);
void LlenarVariablesPercepciones(const TDecimalesComprobante &d);

// The information box of a print whose rows do not all fit in the row variables.
void AvisarRenglonesOmitidos(int renglones);
// Each row of q from the first into the row variables through porFila, numbered from 1; the rows
// past the last row variable are only counted, and then told with AvisarRenglonesOmitidos.
void LlenarRenglonesAvisando(platform::Dataset &q,
    const std::function<void(const platform::Dataset &fila, quint8 renglon)> &porFila);

// The customer's name as a voucher prints it: "Consumidor Final" for a final consumer (VAT
// condition 1) sold to without a name.
QString NombreClienteImpreso(const QString &nombre, quint8 condIVA);
// That name followed by the code in brackets; without brackets when there is no code.
QString CodYNomClienteImpreso(const QString &nombre, const QString &codigo, quint8 condIVA);

// The customer's document as a voucher prints it: a national identity document (type 96) as its
// digits, anything else as a CUIT (NN-NNNNNNNN-N); empty when it holds no digit other than 0.
QString NroDocumentoClienteImpreso(const QString &documento, qint64 tipoDocumento);

// An exact amount into a variable, cut to `decimales` before it is formatted.
void SetImporteVariable(
    const QString &nombre, quint8 renglon, const TImporte &valor, quint8 decimales);
// Each line of the text into stem + 1, stem + 2 ... (names the catalogue lacks are ignored).
void SetLineasVariable(const QString &raiz, const QString &texto);
