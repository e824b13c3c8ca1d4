#pragma once
// The voucher-type sets: whether a voucher is an invoice, moves stock in or out, may be
// authorised electronically, which letter it carries or which types a picker offers is answered
// by testing its type against one of these sets. InicializarTiposComprobantes fills them once the
// entity is chosen, for its VAT condition; everything else only reads them.

#include "foundation/kzconjcodigos.h"
#include "foundation/servicioscomprobantes.h"

// Byte codes 0..255; codes above 255 (traceability, 401) never enter a set.
using SetOfTipoComprobante = SetOfByte;
using SetOfEstadoComprobante = SetOfByte;

// VAT conditions that change the sets; every other code gets the general members.
constexpr quint8 CondIVAResponsableInscripto = 2;
constexpr quint8 CondIVAMonotributo = 7;

// ---- Base sets ------------------------------------------------------------------------------
extern const SetOfTipoComprobante &TiposFacturas;
extern const SetOfTipoComprobante &TiposFacturasCompra;
extern const SetOfTipoComprobante &TiposNotasCredito;
extern const SetOfTipoComprobante &TiposNotasDebito;
extern const SetOfTipoComprobante &TiposNotasCreditoCompra;
extern const SetOfTipoComprobante &TiposNotasDebitoCompra;
extern const SetOfTipoComprobante &TiposRemitos;
extern const SetOfTipoComprobante &TiposRecibos;
extern const SetOfTipoComprobante &TiposExportacion;
extern const SetOfTipoComprobante &TiposFacturasCredito;
extern const SetOfTipoComprobante &TiposFacturasCreditoCompra;
extern const SetOfTipoComprobante &TiposFacturasCreditoEndoso;
extern const SetOfTipoComprobante &TiposRecibosFactura;
extern const SetOfTipoComprobante &TiposRecibosFacturaCompra;
extern const SetOfTipoComprobante &TiposBanco;
extern const SetOfTipoComprobante &TiposCierresFiscales;
extern const SetOfTipoComprobante &TiposRetenciones;
extern const SetOfTipoComprobante &TiposRetencionesPagos;
extern const SetOfTipoComprobante &TiposComprobantesWS;
extern const SetOfTipoComprobante &TiposComprobantesWSFEx;
extern const SetOfTipoComprobante &TiposImportacion;
extern const SetOfTipoComprobante &TiposLetraA;
extern const SetOfTipoComprobante &TiposLetraB;
extern const SetOfTipoComprobante &TiposLetraC;
extern const SetOfTipoComprobante &TiposLetraE;
extern const SetOfTipoComprobante &TiposPagos;
extern const SetOfTipoComprobante &TiposAjustesCtaCte;
extern const SetOfTipoComprobante &TiposCaja;
extern const SetOfTipoComprobante &TiposCierres;
extern const SetOfTipoComprobante &TiposFinanciacion;
extern const SetOfTipoComprobante &TiposPedidosPresupuestos;
extern const SetOfTipoComprobante &TiposComisiones;
extern const SetOfTipoComprobante &TiposStock;
extern const SetOfTipoComprobante &TiposOtros;
extern const SetOfTipoComprobante &TiposSinControlNumero;
extern const SetOfTipoComprobante &TiposRetencionesNacionalesPagos;

// ---- Derived sets ---------------------------------------------------------------------------
extern const SetOfTipoComprobante &TiposCobros;
extern const SetOfTipoComprobante &TiposImprimibles;
extern const SetOfTipoComprobante &TiposConCopiaCalculo;
extern const SetOfTipoComprobante &TiposVentas;
extern const SetOfTipoComprobante &TiposCompras;
extern const SetOfTipoComprobante &TiposIngresoStock;
extern const SetOfTipoComprobante &TiposEgresoStock;
extern const SetOfTipoComprobante &TiposConDetalle;
extern const SetOfTipoComprobante &TiposCuentaCorriente;
extern const SetOfTipoComprobante &TiposConFormaPago;
extern const SetOfTipoComprobante &TiposDebitoVentas;
extern const SetOfTipoComprobante &TiposDebitoCompras;
extern const SetOfTipoComprobante &TiposTodos;

// Other names under which the session and company code know some of the sets.
inline const SetOfTipoComprobante &TiposComprobantesVenta = TiposVentas;
inline const SetOfTipoComprobante &TiposComprobantesCompra = TiposCompras;
inline const SetOfTipoComprobante &TiposPedidosYPresupuestos = TiposPedidosPresupuestos;
inline const SetOfTipoComprobante &TiposComprobantesTodos = TiposTodos;

// Empties every set except TiposSinControlNumero, TiposRetencionesNacionalesPagos,
// TiposDebitoVentas and TiposDebitoCompras.
void LimpiarTiposComprobantes();

// Fills every set for an entity of that VAT condition, reading EmiteFacturaM of the current
// entity row of the main data module and whether the session's user is the supervisor.
void InicializarTiposComprobantes(quint8 codCondIVA);
// The same with both answers given.
void InicializarTiposComprobantes(quint8 codCondIVA, bool emiteFacturaM, bool esSupervisor);

// EmiteFacturaM of the current entity row of the main data module; false without it.
bool EmiteFacturaMEntidadActual();

// For a single taxpayer (VAT condition 7) only: the invoice, credit-note and debit-note sets,
// sales and purchases, narrowed to the letters such an entity issues and receives. Any other
// condition changes nothing.
void AjustarTiposMonotributo(quint8 codCondIVA);
// The sales type of a purchase type or of a debit or credit note, by the sets as they stand
// (26 -> 12, 27 -> 13, ..., 51 -> 2); every other code unchanged.
quint8 GetTipoComprobanteBase(quint8 tipo);

// The name and the abbreviation of a voucher type as the catalogue holds them (a trailing blank
// included); empty for an unknown type or without the main data module.
QString GetNombreComprobante(int tipo);
QString GetNombreAbrevComprobante(int tipo);

// Every slot 0, then the Tipo of each TiposComprobantes row in row order, codes above 255 left
// out. False (all zeros) without the main data module or its connection.
bool GetTiposComprobantesArray(TArregloTiposComprobantes &tipos);
