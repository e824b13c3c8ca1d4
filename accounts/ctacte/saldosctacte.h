#pragma once
// Current-account balance listings: debit or credit balances of the companies of chosen classes
// (also per salesman and grouped by salesman), the general balances in two columns and the ledger
// checked against the open balances of the vouchers. The balances are summed by the server into
// the per-connection work table TmpCCSaldo, one statement per currency, and then joined to the
// companies; the listings only read.
//
// The dashboard calls ImprimirCtaCteSaldosDebeHaberDashboard(alDebe, clases) directly: it asks
// only the order ("Listado Ordenado por Nombre de Empresa?") and previews one report per currency
// of the balances of that side, without a date limit; `clases` holds the class letters of its
// settings, or "*" (ClasesEmpresa("*")) or an empty set for every class.

#include "companies/empresa.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"

#include <QString>

// What one balance listing covers.
struct TParamSaldosCtaCte
{
    bool AlDebe = true;
    TDateTime Hasta = 0; // 0: no date limit
    SetOfClasesEmpresas Clases; // every class when all or empty
    bool SinAnuladas = false; // companies of class 'A' left out
    qint64 IdVendedor = 0; // only that salesman's customers
    bool PorNombre = false; // else by balance, the largest first
    bool AgrupadoXVendedores = false; // one row per salesman: his customers' balances
};

// Rebuilds TmpCCSaldo in one pass over the ledger: per company (per salesman when grouped) and
// currency, the sum of its rows up to the date, sums of exactly 0 left out.
void ArmarTmpCCSaldo(const TParamSaldosCtaCte &p);
// The listing over TmpCCSaldo of one currency's balances on the side asked for, as magnitudes;
// a balance that shows as 0.00 is left out.
TDescripcionGrilla DescripcionSaldosDebeHaber(
    const TParamSaldosCtaCte &p, const QString &divisa, const QString &titulo);

// TmpCCSaldo with every company's balance per currency at the date (0: no limit), for the
// classes; companies of class 'A' are left out unless `conAnuladas`.
void ArmarTmpCCSaldoGeneral(TDateTime hasta, const SetOfClasesEmpresas &clases, bool conAnuladas);
// The general balances over that table: debit and credit columns with their sums.
TDescripcionGrilla DescripcionSaldosGenerales(const QString &titulo);

// The ledger balance of each company of the classes (current entity, neither annulled nor
// deleted) against its open sales and purchase vouchers, with the difference.
TDescripcionGrilla DescripcionVerificacionSaldos(const SetOfClasesEmpresas &clases);

// The menu members: each asks its date, classes and order and previews its listings.
void ImprimirCtaCteSaldosDebeHaber(bool alDebe, bool filtraXClaseEmpresa);
void ImprimirCtaCteSaldosDebeHaberDashboard(bool alDebe, const SetOfClasesEmpresas &clases);
void ImprimirCtaCteSaldosXVendedor();
void ImprimirCtaCteSaldosAgrupadoXVendedores();
void ImprimirCtaCteSaldosGenerales();
void ImprimirVerificacionSaldosCtaCte();
