#pragma once
// The tax agency's electronic payment forms (VEP): each is stored as an unpaid voucher of type
// 102 owed to a tax organism (a company of class 'F'), with its current-account entry, so that
// it is paid later like any other unpaid voucher.

#include "companies/empresa.h"
#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

// Stores the VEP for the organism: date and time, concept (cut to 80 characters), the amount as
// total and balance, the organism's currency, state unpaid. The voucher, its number and its
// current-account entry are one unit of work: a refused entry leaves no voucher and no number
// used. False (the failure already told) when nothing was stored; comp holds the stored voucher.
// marca: the same for every attempt to store one VEP (NuevaMarcaGrabacion): after a lost reply
// the user is told whether it was stored, and an attempt whose VEP is already stored only says
// which it was (see InsertarComprobanteNumeradoMarcado).
bool GrabarVEP(const TREmpresa &organismo, TDateTime fechaHora, const QString &concepto,
    const TImporte &importe, TRComprobante &comp, const QString &marca = {});
