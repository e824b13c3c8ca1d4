#pragma once
// The agency's taxpayer registry and voucher check through the Tributel library, with the
// certificate of the first electronic point of sale of the current entity that has one.

#include "companies/empresa.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>

// The program's VAT condition of the registry's text ("IVA Responsable Inscripto" -> 2, any
// text it does not know -> 1, final consumer).
quint8 CodCondIVADePadron(const QString &condicion);
// The registry's street without what follows its first "-" (floor, unit), nor the blanks before.
QString DireccionDePadron(const QString &direccion);
// "Ciudad Autónoma de Buenos Aires" is "Capital Federal" for the program.
QString ProvinciaDePadron(const QString &provincia);

// Fills e from the registry (cleared first; texts cut to their fields) and gives the taxpayer's
// state; true on success. On failure e stays as it was and the state is empty, after the
// message.
bool ConsultarPadronFE(const QString &cuit, TREmpresa &e, QString &estado);

// Asks the agency whether the received voucher with its code is genuine and tells the outcome;
// true when the agency confirmed it.
bool ConstatarComprobanteFE(const TRComprobante &comp);

// The registrations of both routines (quick company creation and the voucher screens).
void RegistrarPadronFE();
