#pragma once
// "Listado Comprobantes Impagos Por Vendedor": unpaid vouchers (state 2) grouped by company (or by
// seller), each company with its address block, its vouchers with their age in days and the
// total of their balances, and the report's count and totals over every voucher printed. Five
// entries: four menu commands and the invoicing save (the customer's unpaid vouchers right after
// an invoice). The same layout with the item lines under each voucher is "vouchers with item
// detail".

#include "companies/empresa.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"

#include <QString>

struct TParametrosImpagos
{
    TREmpresa Vend; // the chosen seller
    TREmpresa E; // the one company (UnaSolaEmpresa)
    SetOfByte STCIn; // voucher types; empty: no condition
    SetOfByte SECIn { 2 }; // states (the item-detail listing chooses them)
    SetOfClasesEmpresas SoCEmp; // ['*'] or empty: every class
    TDateTime FDesde = 0, FHasta = 0; // no FDesde: no date condition
    quint16 IdCat = 0, IdCatVen = 0;
    QString Cat, CatVend;
    bool OrderByNombreEmpresa = false;
    bool RptPorAgrupadosPorVendedores = false;
    bool UnaSolaEmpresa = false;
    qint32 IdVendedor = 0; // the seller the SQL restricts to
    qint32 IdZona = 0;
    bool ConDetalle = false; // the item lines under each voucher
};

// The report of those parameters: SQL, titles, groups and totals.
TDescripcionGrilla DescripcionImpagos(const TParametrosImpagos &p);

void ImprimirImpagos();
void ImprimirImpagosTodosLosVendedores();
void ImprimirImpagosPorVendedor();
// One report per zone and seller that has unpaid vouchers in that zone, previewed or printed.
void ImprimirImpagosPorVendedorAuto();
// The company's unpaid vouchers of those types (after an invoice); nothing for no company or no
// types.
void ImprimirImpagosDeEmpresa(qint32 idEmpresa, const SetOfByte &tipos);

// Vouchers of chosen types and states with their item lines ("ActCompImprimeConDetalle").
void ImprimirComprobantesConDetalle();
// A seller's unpaid vouchers with their item lines ("ActCompImPagosXVendedorConDetalle").
void ImprimirImpagosPorVendedorConDetalle();
