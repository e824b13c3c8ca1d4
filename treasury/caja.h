#pragma once
// The cash book store: the money movements of a branch's cash (Caja), the descriptive row of
// each part of an operation (CajaDet) and the withdrawals and contributions booked against a
// cash rubro (CajaGas). In Caja and CajaDet what enters the cash is positive and what leaves it
// negative, in the row's own currency; in CajaGas a withdrawal is positive.
//
// Every writer joins the unit of work open on the main connection, or opens one of its own
// (READ COMMITTED): inside a caller's unit a refusal reaches the caller (platform::DatabaseError,
// EKzError) and the whole unit rolls back; outside one it is told and the answer is false. A
// Caja or CajaDet row always carries its rubro letter: a voucher type without one is refused.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/origenimputacion.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <span>

struct TRCheque;
template <class R> struct TColumnaRegistro;

// The kinds of the cash movement report: every movement, cash only, cheques only.
enum TReporteCaja { CjHistorico, CjSoloEfectivo, CjaSoloChde3 };

// One row of Caja; every BIGINT column is 64 bits, texts have the width of their column.
struct TRCaja
{
    qint64 IdCaja = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    QString NroPtoVta; // 4
    TDateTime Fecha = 0;
    TDateTime Hora = 0; // the time of day; 00:00:00 is stored as NULL
    QString Rubro; // 10, one letter
    QString Detalle; // 80
    TImporte Importe; // positive enters the cash, negative leaves it
    QChar Divisa;
    TImporte Cotizacion;
    QString ModoPago; // 10, one letter
    qint64 IdComprobante = 0;
    quint8 TipoCompOri = 0;
    QString NroPtoVtaCompOri; // 4
    QString NroCompOri; // 10
    qint64 IdEmpreOri = 0;
    QString CodEmpreOri; // 10
    qint64 IdTarjeta = 0;
    QString Tarjeta; // 10
    QString NroCupon; // 10
    QString NroIntTarjeta; // 10
    qint64 IdBanco = 0;
    QString Banco; // 10
    qint64 IdCheque = 0;
    QString NroIntCheque; // 10
    QString NroCheque; // 10
    qint64 IdCjaRubGas = 0;
    quint8 Estado = 0;
    qint64 IdCierre = 0;
};

// One row of CajaDet.
struct TRCajaDet
{
    qint64 IdCajaDet = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    QString NroPtoVta; // 4
    QString Rubro; // 10, one letter
    TDateTime Fecha = 0;
    TDateTime Hora = 0;
    QString Concepto; // 230
    qint64 IdComprobante = 0;
    quint8 TipoCompOri = 0;
    QString NroPtoVtaCompOri; // 4
    QString NroCompOri; // 10
    qint64 IdEmpreOri = 0;
    QString CodEmpreOri; // 10
    TImporte Importe;
    QChar Divisa;
    TImporte Cotizacion;
    quint8 Estado = 0;
    qint64 IdCierre = 0;
};

// One row of CajaGas.
struct TRCajaGas
{
    qint64 IdCajaGas = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    qint64 IdComprobante = 0;
    quint8 CompTipo = 0;
    QString CompPtoVta; // 4
    QString CompNro; // 10
    qint64 IdCjaRubGas = 0;
    qint32 Codigo = 0;
    TDateTime Fecha = 0;
    QString Descripcion; // 40
    TImporte Importe; // positive for a withdrawal, negative for a contribution
    QChar Divisa;
    TImporte ValDivisa;
    quint8 Estado = 0;
};

// The columns of each record, in the order of the insert (the id and Id_Cierre are read, never
// written).
std::span<const TColumnaRegistro<TRCaja>> ColumnasCaja();
std::span<const TColumnaRegistro<TRCajaDet>> ColumnasCajaDet();
std::span<const TColumnaRegistro<TRCajaGas>> ColumnasCajaGas();

void LimpiarRegistroCaja(TRCaja &caja);
void LimpiarRegistroCajaDet(TRCajaDet &det);
void LimpiarRegistroCajaGas(TRCajaGas &gas);

// A cleared row with the voucher's entity, branch, point of sale, date, time, identity and
// company, and the rubro letter given; the detail row also takes the voucher's total, currency
// and rate. The text, the mode and the state are the caller's. True when the voucher has an id:
// callers insert only then.
bool ArmarRegistroCaja(const TRComprobante &comp, const QString &rubro, TRCaja &caja);
bool ArmarRegistroCajaDet(const TRComprobante &comp, const QString &rubro, TRCajaDet &det);
// The expense row's entity, branch, point of sale, voucher identity and date.
bool ArmarRegistroCajaGas(const TRComprobante &comp, TRCajaGas &gas);

// The rubro letter of a cash or cheque row of the voucher type: J a collection, E a payment or
// a financing, D a bank deposit, L a sale of cheques; empty for any other type (no row is
// written for it).
QString RubroCajaComprobante(quint8 tipo);

// ---- Inserts: one statement each, the row active (state 20) in the open period -------------
// They give the new row's id. A row without a rubro letter throws EKzError; a server error
// throws platform::DatabaseError.
qint64 InsertarCaja(const TRCaja &caja);
qint64 InsertarCajaDet(const TRCajaDet &det);
// A state of 0 is written as 20.
qint64 InsertarCajaGas(const TRCajaGas &gas);

// ---- Writers from a voucher (nothing is written for a voucher without an id: true) ----------

// The CajaDet row of one part of an operation, with the voucher's total: a payment (E) negated
// with the voucher's concept, a collection (J) with its concept, a retention certificate (V, I,
// G, P, Z) with "Ret Nº" and the legal number and company, a transfer (T) with "TRSF-Bco",
// the delivered code, the legal number and company; any other letter without a concept.
bool GrabarCajaDetComprobante(const TRComprobante &comp, const QString &rubro);
// The same row with the concept given (the invoicing screen's invoice settled, F, or charged to
// an account, C).
bool GrabarCajaDetComprobante(
    const TRComprobante &comp, const QString &rubro, const QString &concepto);
// The Caja row of one cheque (mode "H") in the cheque's currency and rate, with its bank and
// numbers: the rubro by the voucher's type (RubroCajaComprobante), the amount negated for a
// payment, a bank deposit and a sale of cheques (the cheque leaves the cash).
bool GrabarCajaCheque(const TRComprobante &comp, const TRCheque &cheque);
// The Caja row of a cash amount (mode "C") in that currency and rate: the rubro by the voucher's
// type, the amount negated for a payment, a financing voucher and a bank deposit.
bool GrabarCajaContado(
    const TRComprobante &comp, QChar divisa, const TImporte &importe, const TImporte &cotizacion);
// The Caja cash row of a voucher the invoicing screen settles at once, in the voucher's currency
// and rate, with the rubro letter, text and signed amount its caller gives (J the direct cash
// sale, E the express purchase paid in cash).
bool GrabarCajaContadoComprobante(const TRComprobante &comp, const QString &rubro,
    const QString &detalle, const TImporte &importe);

// ---- Annulment by voucher -------------------------------------------------------------------
// Delete (borrar) or re-state the table's rows of the voucher. False for an id that is not
// positive, or a refused statement outside a unit of work (nothing is told).
bool AnularCajaXComprobante(qint64 idComprobante, bool borrar, quint8 estado);
bool AnularCajaDetXComprobante(qint64 idComprobante, bool borrar, quint8 estado);
bool AnularCajaGasXComprobante(qint64 idComprobante, bool borrar, quint8 estado);

// ---- Queries ---------------------------------------------------------------------------------
// The withdrawals less contributions of the rubro code between the dates (both included), of the
// current entity and branch, neither annulled nor deleted; 0 without rows.
TImporte SumaGastosRubro(qint32 codigo, TDateTime desde, TDateTime hasta);
