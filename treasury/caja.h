#pragma once
// The cash book's records and writers: a money movement of the branch's cash (Caja) and the
// descriptive row of one part of an operation (CajaDet). Whoever records an operation builds the
// row from its voucher, completes the text, the mode and the amount, and inserts it.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

// One row of Caja; texts have the maximum of the column they carry.
struct TRCaja
{
    qint64 IdCaja = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    QString NroPtoVta; // 4
    TDateTime Fecha = 0;
    TDateTime Hora = 0;
    QString Rubro; // 10, one letter
    QString Detalle; // 80
    TImporte Importe; // positive enters the cash, negative leaves it
    QChar Divisa;
    TImporte Cotizacion;
    QString ModoPago; // 10, one letter
    qint32 IdComprobante = 0;
    quint8 TipoCompOri = 0;
    QString NroPtoVtaCompOri; // 4
    QString NroCompOri; // 10
    qint32 IdEmpreOri = 0;
    QString CodEmpreOri; // 10
    qint32 IdTarjeta = 0;
    QString Tarjeta; // 10
    QString NroCupon; // 10
    QString NroIntTarjeta; // 10
    qint32 IdBanco = 0;
    QString Banco; // 10
    qint32 IdCheque = 0;
    QString NroIntCheque; // 10
    QString NroCheque; // 10
    qint32 IdCjaRubGas = 0;
    quint8 Estado = 0;
    qint32 IdCierre = 0;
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
    qint32 IdComprobante = 0;
    quint8 TipoCompOri = 0;
    QString NroPtoVtaCompOri; // 4
    QString NroCompOri; // 10
    qint32 IdEmpreOri = 0;
    QString CodEmpreOri; // 10
    TImporte Importe;
    QChar Divisa;
    TImporte Cotizacion;
    quint8 Estado = 0;
};

void LimpiarRegistroCaja(TRCaja &caja);
void LimpiarRegistroCajaDet(TRCajaDet &det);

// A cleared row with the voucher's entity, branch, point of sale, date, time, identity and
// company, and the rubro letter given; the detail row also takes the voucher's total, currency
// and rate. The text, the mode and the state are the caller's. True when the voucher has an id:
// callers insert only then.
bool ArmarRegistroCaja(const TRComprobante &comp, const QString &rubro, TRCaja &caja);
bool ArmarRegistroCajaDet(const TRComprobante &comp, const QString &rubro, TRCajaDet &det);

// Insert the row as active (state 20) in the open period. A server error reaches the caller
// (platform::DatabaseError), so a unit of work around it rolls back.
void InsertarCaja(const TRCaja &caja);
void InsertarCajaDet(const TRCajaDet &det);
