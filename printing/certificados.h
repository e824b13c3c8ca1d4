#pragma once
// The print of withholding certificates: national (income tax 100, social security 115, VAT 116)
// and provincial gross income (105, its layout chosen per province). Both fill the issuer, the
// supplier, the dates and ValorGen1..7 from the certificate's first other-tax row and print by
// themselves on the printer of type 100 at the certificate's point of sale; a certificate
// without other-tax rows prints nothing.

#include "vouchers/registroscomprobantes.h"

void ImprimirCertificadoRetencion(const TRComprobante &cert);
void ImprimirCertificadoRetencionIIBB(const TRComprobante &cert);
