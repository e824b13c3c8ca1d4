#pragma once
// The records a voucher travels in through the program: its header (one row of Facturas), its
// lines (Ventas), its VAT rows (ComprobantesTasasIva) and other taxes
// (ComprobantesFacturasOtrosTributos), the unpaid vouchers of a collection or payment, the state
// codes, and the small helpers that clear and test them.
//
// Records are plain values; a cleared record has every number 0, every text empty, every date 0
// and every flag false. Texts have a maximum length (the Latin-1 columns they mirror): the
// voucher store cuts them there when it reads or writes them; AsignarTexto does it on assignment.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/tiposcomprobantes.h"

#include <QString>
#include <QtGlobal>
#include <array>

// State codes of Facturas and of its companion tables (names in table Estados).
namespace Estados {
constexpr quint8 SinEstado = 0;
constexpr quint8 Pago = 1;
constexpr quint8 Impago = 2;
constexpr quint8 Anulado = 3;
constexpr quint8 Liquidado = 4;
constexpr quint8 Pendiente = 5;
constexpr quint8 Realizado = 6;
constexpr quint8 Facturado = 7;
constexpr quint8 NoFacturado = 8;
constexpr quint8 Confirmado = 9;
constexpr quint8 Endosado = 10;
constexpr quint8 Producido = 11;
constexpr quint8 AnuladoPend = 12;
constexpr quint8 AnuladoProd = 13;
constexpr quint8 Remitido = 14;
constexpr quint8 Activo = 20;
constexpr quint8 Desactivo = 21;
constexpr quint8 Eliminado = 22;
constexpr quint8 Robado = 30;
constexpr quint8 Emitido = 31;
constexpr quint8 Destruido = 32;
constexpr quint8 Disponible = 33;
constexpr quint8 Confiscado = 34;
constexpr quint8 Asignado = 35;
constexpr quint8 NoAsignado = 36;
constexpr quint8 Etiquetado = 37;
constexpr quint8 SinEtiquetar = 38;
constexpr quint8 NoImpreso = 39;
constexpr quint8 Impreso = 40;
constexpr quint8 Reservado = 41;
constexpr quint8 Finalizado = 42;
constexpr quint8 Transferido = 43;
constexpr quint8 Rechazado = 44;
constexpr quint8 Bloqueado = 45;
constexpr quint8 Refinanciado = 46;
constexpr quint8 Supervisado = 47;
constexpr quint8 Temporal = 98;
constexpr quint8 Todos = 99;
} // namespace Estados

// Kind of a collection-like operation.
enum TOperCobranza { TOCCobro, TOCPago, TOCDepBco, TOCVtaChq };

// The voucher header; the comment gives the Facturas column when its name differs.
struct TRComprobante
{
    qint32 IdComprobante = 0; // Id_Comprobante; 0: no stored voucher
    qint32 IdSubComprobante = 0; // memory only
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    quint8 TipoComprobante = 0;
    QString NroPtoVta; // 4
    QString NroComprobante; // 20
    TDateTime Fecha = 0;
    TDateTime Vence = 0;
    TDateTime Vence2 = 0;
    qint32 IdVendedor = 0;
    QString CodigoVendedor; // 10
    qint32 IdEmpresa = 0;
    QString CodigoEmpresa; // 10
    QString NombreEmpresa; // 40
    quint8 CodCondIva = 0;
    quint8 IdCondPago = 0; // Id_CondicionPago
    quint8 TipoDoc = 0; // TipoDocumento
    QString NroCUIT; // 20
    TDateTime FechaPago = 0;
    TDateTime FechaLibroIVA = 0;
    TImporte SubTotal;
    TImporte IVA;
    TImporte Total;
    TImporte TotalVto;
    TImporte Total2Vto;
    TImporte Saldo;
    TImporte SaldoCtaCte;
    TImporte PorcComisionVendedor;
    TImporte ImporteComisionVendedor;
    quint8 PorTipoComprobante = 0;
    QString PorNroComprobante; // 10
    quint8 CodigoProvincia = 0;
    qint32 IdEmisor = 0;
    QString CodigoEmisor; // 10
    TImporte NetoGravado;
    TImporte NetoNoGravado;
    char Divisa = 0;
    qint32 IdGarante = 0;
    QString CodigoGarante; // 10
    QString DireccionEmpresa; // 40
    QString LocalidadEmpresa; // 20
    QString ProvinciaEmpresa; // 20
    QString NroCompHasta; // 10
    QString Descuentos; // 10
    qint32 IdCodigoEntregado = 0;
    QString CodigoEntregado; // 10
    QString NombreEntregado; // 40
    qint32 IdCodigoRecibido = 0;
    QString CodigoRecibido; // 10
    QString NombreRecibido; // 40
    TDateTime FechaRecibido = 0;
    QString Concepto; // 80
    QString Responsable; // 20
    TDateTime Hora = 0;
    QString PaisEmpresa; // 20
    TImporte CostoGravadoTotal;
    TImporte CostoNoGravadoTotal;
    TImporte CotizacionDivisa;
    TImporte TotalCierreTarjetas;
    TImporte TotalCierreContado;
    TImporte TotalCierreDivisa;
    TImporte TotalCierreCheques;
    TImporte ImpRetPercImpInternos;
    TImporte ImpRetPercUnitaria; // ImpRetPercunitaria
    TImporte ImpRetPercIngBrutos;
    TImporte ImpRetPercGanancias;
    TImporte ImpRetPercIVA;
    TImporte TotalOtrosTributos;
    bool AfectoStock = false;
    QString CAIE; // 20
    TDateTime CAIEVto = 0;
    quint8 Estado = 0;
    QString Usuario; // 20
    bool EsFE = false; // memory only
    bool EsFiscal = false; // memory only
};

// One voucher line (a row of Ventas; Id... fields map to Id_... columns).
struct TRCompDetalle
{
    qint32 IdVenta = 0;
    qint64 IdEntidad = 0;
    quint16 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    qint32 IdComprobante = 0;
    qint32 IdEmisor = 0;
    QString CodigoEmisor; // 10
    QString NroPtoVta; // 4
    quint8 TipoComprobante = 0;
    QString NroComprobante; // 20
    quint8 CondicionIVA = 0;
    quint16 NroDeRenglon = 0;
    qint32 IdEmpresa = 0;
    QString CodigoEmpresa; // 10
    QString NombreEmpresa; // 120
    qint32 IdArticulo = 0;
    QString CodigoArticulo; // 20
    qint32 IdArtBase = 0;
    TDateTime Fecha = 0;
    TDateTime Hora = 0;
    qint32 IdProveedor = 0;
    QString CodigoProveedor; // 10
    QString NombreProveedor; // 40
    quint16 IdTipoPrecio = 0;
    QString CodigoArticuloExtenso; // 20
    QString DescripcionArticulo; // 120
    TImporte Cantidad;
    TImporte Paquetes;
    quint8 IdUnidadMedida = 0;
    TImporte Precio;
    TImporte PrecioCosto;
    qint32 IdVendedor = 0;
    QString CodigoVendedor; // 10
    quint16 Rubro = 0;
    char Divisa = 0;
    char DivisaArticulo = 0;
    TImporte CotizacionDivisa;
    TImporte ComisionVendedor;
    qint32 IdDespacho = 0;
    QString Despacho; // 20
    QString Origen; // 20
    QString Aduana; // 10
    TImporte Descuento;
    TImporte PrecioBruto;
    TImporte Piezas;
    TDateTime FechaDesde = 0;
    TDateTime FechaHasta = 0;
    TDateTime FechaVence = 0;
    TImporte NetoGravado;
    TImporte NetoNoGravado;
    quint8 IdTasaIva = 0;
    TImporte PorcIVA;
    TImporte ImporteIVA;
    TImporte ImpInternoFijoImporte;
    TImporte ImpInternoPorc;
    TImporte ImpInternoPorcImporte;
    TImporte NetoComputable;
    TImporte NetoNoComputable;
    TImporte DescuentoTotal;
    QString NroSerie; // 20
    QString Observacion; // 40
    TImporte CostoNoGravado;
    TImporte RecargoPublico;
    TImporte Peso;
    bool AfectoStock = false;
    quint16 IdDeposito = 0;
    quint8 Estado = 0;
};

// One VAT row of a voucher.
struct TRCompIVA
{
    qint32 IdCompTasasIVA = 0;
    qint32 IdComprobante = 0;
    quint8 IdTasaIVA = 0;
    TImporte PorcIVA;
    TImporte BaseImp;
    TImporte ImpNoGrabado;
    TImporte ImporteIVA;
};

// One other-tax row of a voucher (perception, retention, non-taxed concept).
struct TROtrosTributos
{
    qint32 IdOT = 0; // Id_OtroTributo
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    qint32 IdComp = 0; // Id_Comprobante
    quint8 IdTipoAnticipoTributo = 0;
    qint32 IdCompCertif = 0; // Id_CompCertificado
    quint8 TipoCompCertif = 0; // TipoCompCertificado
    qint32 IdEmpresa = 0;
    TDateTime Fecha = 0;
    qint32 IdEmisor = 0;
    quint8 IdTributo = 0;
    quint16 IdGrupoAFIP = 0;
    quint16 IdAgentePercRet = 0;
    quint8 IdProv = 0; // Id_Provincia
    bool EsInscripto = false;
    bool EsDevolucion = false;
    bool EsCptoNoGravado = false;
    QString CodigoImpuesto; // 10, memory only
    QString CodigoRegimen; // 20
    QString Concepto; // 50
    quint8 IdTasaIVA = 0;
    TImporte PorcAlicuotaIVA;
    TImporte Porc;
    TImporte BaseImp;
    TImporte Importe;
};

// An unpaid voucher chosen for a collection or payment.
struct TRComprobanteImpago
{
    TRComprobante C;
    TImporte ImporteAImputar;
    TImporte SaldoRestante;
    TImporte PorcAPagar;
    quint8 EstadoPos = 0;
};

using TARCompIVA = std::array<TRCompIVA, 10>;
using TAROtrosTributos = std::array<TROtrosTributos, 255>;
using TAComprobantesImpagos = std::array<TRComprobanteImpago, 100>;
using TARComprobantes = std::array<TRComprobante, 255>;
using TARCompDetalle = std::array<TRCompDetalle, 128>;

// The text cut at the field's maximum.
void AsignarTexto(QString &campo, const QString &valor, int maximo);

// ---- Clearing -------------------------------------------------------------------------------

void LimpiarComprobante(TRComprobante &comp);
void LimpiarRegistroDetalle(TRCompDetalle &detalle);
void LimpiarArrayComprobantes(TARComprobantes &comps);
void LimpiarComprobantesImpagos(TAComprobantesImpagos &impagos);
void LimpiarArrayCompIVA(TARCompIVA &iva);

// ---- Content tests --------------------------------------------------------------------------

// The ids, numbers, codes, names, type, company and whole total joined, every "0" removed:
// the voucher holds data when something is left (a number "0000" or a total under 0.5 is none).
bool ComprobanteTieneDatos(const TRComprobante &comp);
bool HayComprobantesImpagosCargados(const TAComprobantesImpagos &impagos);
// The same rule on the voucher id, point of sale, type, company and description of a line.
bool EsRegistroDetalleCargado(const TRCompDetalle &detalle);
bool HayRenglonesCargados(const TARCompDetalle &detalles);

// ---- Voucher-type helpers -------------------------------------------------------------------

// 'A', 'B', 'C', 'E', 'X' or 'M' for the sales types that carry a letter; the default for every
// other type.
char GetLetraTipoComprobanteDef(quint8 tipo, char defecto);
// The state a new voucher of the type is stored with, by the type sets as they stand.
quint8 GetEstadoInicialComprobante(quint8 tipo);
