#pragma once
// The payment composition report: the vouchers of chosen types over a period (optionally of one
// company), each with its payment lines (cash, cheques, cards, transfers, credit notes,
// balances, withholdings) and its composed total in the local currency. The dialogs come back
// after each preview until the date range is cancelled.

#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"

#include <memory>

struct TParametrosConformacion
{
    TDateTime Desde = 0, Hasta = 0;
    SetOfByte Tipos;
    qint32 IdEmpresa = 0; // 0: every company
    QString CodigoEmpresa, NombreEmpresa;
};

// A payment line's description: the mode's name, then the cheque in fixed widths or the legal
// number of the voucher it refers to.
QString DescripcionModoPago(
    int modo, const QString &nombre, qint64 idModoPago, const QString &nroLegalModoPago);

// The listing (its cheque descriptions are looked up once the rows are read).
TDescripcionGrilla DescripcionConformacion(const TParametrosConformacion &p);

// Reads, lays out and previews one run; false when it had no rows ("Consulta sin Resultado.").
bool MostrarConformacion(const TParametrosConformacion &p);

void ImprimirComprobantesConformacion();
