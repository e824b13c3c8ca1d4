#pragma once
// A fiscal Z closing printed by a device outside the program, recorded as a voucher of type 80
// ("Cierre-Z") with its one VAT row.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <QtGlobal>

struct TRComprobante;

struct TRCierreZExterno
{
    TDateTime Fecha = 0;
    qint32 IdPtoVta = 0;
    QString NroPtoVta;
    QString Nro; // as typed
    TImporte Total;
    quint8 IdTasaIVA = 0;
};

// The net of a total that includes the percentage of VAT, to the cent; the VAT is the rest.
TImporte NetoCierreZ(const TImporte &total, const TImporte &porcentajeIVA);

// Stores the closing with its VAT row: the number is checked free, the voucher and the VAT row
// written in one unit under the lock of the series' numerator row, so that two workstations
// never store the same number. True when stored (comp is the stored voucher); false, told, when
// the number exists ("El CierreZ <nro>, ya Existe") or the save was refused.
bool GrabarCierreZExterno(const TRCierreZExterno &cierre, TRComprobante &comp);

// The main window's action: asks the date, the point of sale and number, the total and the VAT
// rate, then stores. A cancelled dialog or a total of 0 ends without storing anything.
void RegistrarCierreZExterno();
