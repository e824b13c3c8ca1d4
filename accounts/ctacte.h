#pragma once
// The current-account ledger's writers and loads: one movement of CCEmpre built from a voucher,
// the movement of a voucher, and the annulment of a voucher's movements. A positive amount is a
// debit of the company's account, a negative one a credit.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <functional>

// One row of CCEmpre.
struct TRCtaCte
{
    qint64 IdCCEmpre = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    qint32 IdComprobante = 0;
    qint32 IdSubComprobante = 0;
    quint16 TipoComprobante = 0;
    QString NroPtoVta; // 4
    QString NroComprobante; // 10
    TDateTime Fecha = 0;
    qint32 IdEmpresa = 0;
    QString CodigoEmpresa; // 10
    QString NombreEmpresa; // 40 (the column)
    QChar Divisa;
    TImporte Cotizacion;
    QString Concepto; // 80 (the column)
    TImporte Importe;
    TImporte ImportePagado;
    quint8 Estado = 0;
    QString Usuario; // 20
};

// The voucher types whose total is a credit of the company's account: receipts, the purchase
// side and the bank, cheque, card and credit vouchers.
bool EsTipoCreditoCtaCte(quint8 tipo);

// The movement of the voucher, built as the ledger posts it: in the company's currency at its
// current value, cut to the amount decimals, the sign of the credit side inverted, the voucher's
// concept or its abbreviated type and legal number, state 20 and the current user.
TRCtaCte ArmarCtaCte(const TRComprobante &comp);

// Inserts the voucher's movement. Outside a unit of work a refused insert is told to the user
// ("Error al guardar Cta.Cte, Comuniquese con el Dpto. de Soporte.") and gives false; inside one
// it reaches the caller, so the unit rolls back. With the ini flag ChkInsertCtaCte the row is
// read back and the insert repeated a few times while it is missing.
bool InsertarCtaCte(const TRComprobante &comp);

// The voucher's movement built now (it reads the company's currency, the rate and the type's
// name), to be inserted later inside the save's unit of work, where those tables may be out of
// reach: the returned routine inserts it with the stored voucher's id and number (a concept made
// of the type and number follows that number) and gives false, or throws inside a unit, when
// the server refuses it.
std::function<bool(const TRComprobante &guardado)> PrepararCtaCte(const TRComprobante &comp);

// The first movement of the voucher (any of them when it has several); false when there is none
// or the id is 0.
bool CargarCtaCteXComprobante(qint32 idComprobante, TRCtaCte &cc);

// Deletes (borrar) or re-states the voucher's movements; false for an id that is not positive
// or a refused statement.
bool AnularCtaCteXComprobante(qint32 idComprobante, bool borrar, quint8 estado);
