#pragma once
// The tax agency's public page that checks a voucher's authorisation code (CAE or CAI): its
// address, built from the host the workstation configures, which addresses the embedded
// browser may open, and the opening of the page for a received voucher.

#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QUrl>

// The configured host (ini key "VerificaCAIEHost" of the program's section, "host" or
// "host:port"); the agency's production host when the key is empty.
QString HostVerificaCAIE();
// https on the configured host, path "/genericos/comprobantes/cae.aspx".
QUrl DireccionVerificaCAIE();
// Only http and https addresses of the configured host (and its port, when one is set) open.
bool DireccionVerificaCAIEPermitida(const QUrl &url);

// Opens the page for a received voucher: the current entity's CUIT digits as the receiver's
// document, the supplier's CUIT digits as the issuer, the voucher's code, numbers, date, types
// and total.
void VerificarCAIEComprobante(const TRComprobante &comp);
