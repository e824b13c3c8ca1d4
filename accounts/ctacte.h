#pragma once
// The current-account ledger: the movements of CCEmpre, written from vouchers and read back as
// balances, counts and records. A positive amount is a debit of the company's account (it owes
// the firm more), a negative one a credit. Every writer is one statement that joins the caller's
// unit of work, or stands alone, so that a movement and its balance row (kept by the triggers of
// CCEmpre) stand or fall together; inside a unit a refused write reaches the caller and the whole
// unit rolls back.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

// One row of CCEmpre; every BIGINT column is 64 bits.
struct TRCtaCte
{
    qint64 IdCCEmpre = 0;
    qint64 IdEntidad = 0;
    quint8 IdSucursal = 0;
    qint32 IdPtoVta = 0;
    qint64 IdComprobante = 0;
    qint64 IdSubComprobante = 0;
    quint16 TipoComprobante = 0;
    QString NroPtoVta; // 4
    QString NroComprobante; // 10
    TDateTime Fecha = 0;
    qint64 IdEmpresa = 0;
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

// ---- Balances and counts (0 without rows) -----------------------------------------------------
// The company's movements of the current entity that are neither annulled nor deleted, less the
// points of sale denied to the user; dates bound the movement's Fecha as the name says (both
// bounds included between dates).
TImporte GetSaldoEmpresaHastaFecha(qint64 idEmpresa, TDateTime fecha);
TImporte GetSaldoEmpresaAntesDeFecha(qint64 idEmpresa, TDateTime fecha);
TImporte GetSaldoEmpresaDespuesDeFecha(qint64 idEmpresa, TDateTime fecha);
TImporte GetSaldoEmpresaEntreFechas(qint64 idEmpresa, TDateTime desde, TDateTime hasta);
int GetCantMovCtaCteEntreFechas(qint64 idEmpresa, TDateTime desde, TDateTime hasta);
int GetCantMovCtaCte(qint64 idEmpresa);
bool EmpresaSinMovCtaCte(qint64 idEmpresa);
// The same over every company of the category.
TImporte GetSaldoCategoriaEmpresa(qint64 idCategoria);

// ---- Writes -------------------------------------------------------------------------------------

// The movement of the voucher, built as the ledger posts it: in the company's currency at its
// current value, cut (never rounded) to the amount decimals, the sign of the credit side inverted
// and cut again, the voucher's concept or its abbreviated type and legal number, state 20 and the
// current user. A voucher in another currency than a company's worth 0 (or a letter no currency
// carries) cannot be converted: refused (see InsertarCtaCte).
TRCtaCte ArmarCtaCte(const TRComprobante &comp);

// Inserts the voucher's movement. Refused, outside a unit of work, with a message and false: a
// statement the server refuses ("Error al guardar Cta.Cte, Comuniquese con el Dpto. de
// Soporte.") and a conversion into a company's currency worth 0 (the message names it); inside a
// unit both reach the caller (platform::DatabaseError, EKzError) and the unit rolls back. With
// the ini flag ChkInsertCtaCte the row is read back and the insert repeated a few times while it
// is missing.
bool InsertarCtaCte(const TRComprobante &comp);

// The movements of many vouchers in one statement, each as InsertarCtaCte builds it, refused as
// a whole as that one is (with ChkInsertCtaCte they go one by one, as there).
bool InsertarCtaCtes(const std::vector<TRComprobante> &comps);

// The voucher's movement built now (it reads the company's currency, the rate and the type's
// name), to be inserted later inside the save's unit of work, where those tables may be out of
// reach: the returned routine inserts it with the stored voucher's id and number (a concept made
// of the type and number follows that number) and gives false, or throws inside a unit, when
// the server refuses it. A conversion into a currency worth 0 is told to the user now (outside a
// unit) and the routine then refuses the save.
std::function<bool(const TRComprobante &guardado)> PrepararCtaCte(const TRComprobante &comp);
// The same from what was already read: the company's currency letter, its value and the short
// name of the voucher's type (as the routine above reads them).
std::function<bool(const TRComprobante &guardado)> PrepararCtaCte(
    const TRComprobante &comp, QChar divisa, const TImporte &valor, const QString &abreviado);

// Rewrites every movement of the voucher from it (the concept as it stands, the amount converted
// into the company's currency at current values, neither cut nor signed), keeping their state.
// False for a voucher without id ("Parametro debe tener cargo el campo Id") or a refusal.
bool ActualizarCtaCteXComprobante(const TRComprobante &comp);
// Sets every column of the movement with the record's id; false for id 0 (the same message) or
// a refusal.
bool ActualizarCtaCte(const TRCtaCte &cc);

// Deletes (borrar) or re-states the movements of the voucher, of the sub-voucher, or of the
// company in the current entity up to a date (0: all its movements); false for an id that is not
// positive or a refused statement outside a unit of work.
bool AnularCtaCteXComprobante(qint64 idComprobante, bool borrar, quint8 estado);
bool AnularCtaCteXSubComprobante(qint64 idSubComprobante, bool borrar, quint8 estado);
bool AnularCtaCteEmpresaHastaFecha(qint64 idEmpresa, bool borrar, quint8 estado, TDateTime fecha);
// Only the voucher's own movements on the company's account (no sub-voucher: a commission's row
// on a seller's account stays).
bool AnularCtaCteXComprobanteEmpresa(
    qint64 idComprobante, qint64 idEmpresa, bool borrar, quint8 estado);
// Inserts a movement built by the caller (ArmarCtaCte and then changed), as InsertarCtaCte does.
bool InsertarMovimientoCtaCte(const TRCtaCte &cc);

// ---- Loads (the record cleared first; false when there is no row or the id is 0) --------------
bool CargarCtaCte(qint64 idCCEmpre, TRCtaCte &cc);
// The first movement of the voucher or sub-voucher (any of them when it has several).
bool CargarCtaCteXComprobante(qint64 idComprobante, TRCtaCte &cc);
bool CargarCtaCteXSubComprobante(qint64 idSubComprobante, TRCtaCte &cc);
// A movement of the voucher of the company's latest movement in the current entity.
bool CargarUltimaCtaCteEmpresa(qint64 idEmpresa, TRCtaCte &cc);
