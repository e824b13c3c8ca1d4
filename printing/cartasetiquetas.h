#pragma once
// Documents printed through the letter and label layouts: a letter to a customer (the caller has
// loaded letter layout n with AbrirFormularioCarta) and sheets of company address labels (the
// caller has loaded the label layout with AbrirFormularioEtiqueta). Both print on the printer of
// slot 1, one copy, and reset the layout state when they have printed.

#include "companies/empresa.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

// The company's values, the address those of the delivery place when it has an id.
void ImprimirCarta(const TRComprobante &comp, const TRLugarEntrega &lugar, int numero);

// One sheet per layout page, titled titulo + "_Pag" + n, label slot i filling EtiXxx + i; the
// last sheet's remaining slots stay empty. The ids are accepted only as digits and commas.
void ImprimirEtiquetasEmpresas(const QString &titulo, const QString &idsEmpresas);
