#pragma once
// Income-tax withholdings recorded outside the payment screens: one made on an employee's salary
// receipt, and the refund of an earlier one (on a salary receipt or by a supplier's credit note).
// Each is a voucher of type 100 with its one other-tax row and, for a refund, its application to
// the earlier withholding, stored as one numbered unit of work: all of it or nothing, and no
// number consumed by a save that failed.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

struct TRetencionGanancias
{
    TREmpresa Empresa;
    TDateTime Fecha = 0;
    QString Numero; // the receipt's or the credit note's number, as typed
    TImporte BaseImp; // the taxable base, or the amount that gave rise to a refund
    TImporte Importe; // the amount withheld or refunded (positive)
    bool Devolucion = false;
    bool PorNotaCredito = false; // a refund by a supplier's credit note
    TRComprobante Original; // a refund: the earlier withholding
};

// "Recibo de Sueldo Nro. ", "Recibo de Sueldo-Devolución " or "Nota de Credito " and the number's
// digits zero-padded to 12.
QString ConceptoRetencionGanancias(const TRetencionGanancias &r);

// Stores the withholding: the voucher (point-of-sale text: the date's year; total negative for a
// refund), its tax row with its regime, base and amount, and for a refund its application to the
// earlier withholding. False with the message when nothing was stored.
bool GrabarRetencionGanancias(const TRetencionGanancias &r, TRComprobante &comp);

// Prints the stored withholding through its layout at its point of sale; nothing without one.
void ImprimirRetencionGanancias(const TRComprobante &comp);
