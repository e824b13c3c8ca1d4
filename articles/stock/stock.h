#pragma once
// The stock journal and balances as the program uses them: one movement is recorded by the
// stored procedure InsertStock (journal row with the balance before and after, one active row per
// key, the balance table kept by the journal's trigger); balances are read through the stored
// functions. A voucher's movements hold exact quantities (TImporte); a single movement's and the
// balances travel as exact decimal texts.
//
// Also the movement reasons, the deposit look-ups and the stock-per-deposit window.

#include "articles/dtmodarticulos.h"
#include "foundation/importe.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class Connection;
}

// ---- Movements -----------------------------------------------------------------------------

// The CALL of one movement: ids as plain integers, serial 0, the quantity cut (not rounded) to 9
// decimals. Empty when the quantity is not a plain decimal number.
QString SentenciaInsertStock(qint64 idDeposito, qint64 idComprobante, qint64 idArticulo,
    qint64 idEntidad, qint64 idDespacho, qint64 idLote, const TDecimalTxt &cantidad);
// Records one movement through the main connection (QUERYDEBUG shows the statement); false on
// any error or a quantity that is no number, without a message: the caller decides what to say.
bool InsertarStock(qint64 idDeposito, qint64 idComprobante, qint64 idArticulo, qint64 idEntidad,
    qint64 idDespacho, qint64 idLote, const TDecimalTxt &cantidad);
// The same with a real quantity, taken through its shortest decimal text.
bool InsertarStock(qint64 idDeposito, qint64 idComprobante, qint64 idArticulo, qint64 idEntidad,
    qint64 idDespacho, qint64 idLote, double cantidad);
// The same on another open connection (other workstations, batch work).
bool InsertarStockEn(platform::Connection *conexion, qint64 idDeposito, qint64 idComprobante,
    qint64 idArticulo, qint64 idEntidad, qint64 idDespacho, qint64 idLote,
    const TDecimalTxt &cantidad);

// One movement of a voucher's lines: the voucher and the entity are the call's.
struct TMovimientoStock
{
    qint64 idArticulo = 0;
    qint64 idDeposito = 0;
    qint64 idDespacho = 0;
    qint64 idLote = 0;
    TImporte cantidad;
};
// The movements of one voucher in one call to the server, each recorded as InsertarStockEn
// records it, all or none (inside the caller's unit of work, or outside one in a transaction the
// server commits with the call: a lost reply leaves all of them or none). They are taken
// in article order (then deposit, dispatch, lot), so that saves that move the same articles wait
// for each other instead of deadlocking; the caller's order of equal keys is kept. False on any
// error, without a message; nothing to move is true.
bool InsertarStockComprobanteEn(platform::Connection *conexion, qint64 idComprobante,
    qint64 idEntidad, QList<TMovimientoStock> movimientos);
// The movements as the stock procedures take them: "article,deposit,dispatch,lot,quantity" each,
// separated by ';', in the order above.
QString TextoMovimientosStock(QList<TMovimientoStock> movimientos);

// The articles of a sale's lines (ascending ids, each once): their date of last operation moves
// forward to the sale's date, never back (nor from none).
struct TFechaArticulos
{
    QList<qint64> ids;
    QDate fecha;
};
// Those dates in one statement on connection c, the articles' rows taken in ascending id.
void FecharArticulosEn(platform::Connection *c, const TFechaArticulos &fechas);

// ---- Balances (exact; "0" when there is none) -------------------------------------------------

// The article's stock in the current entity, every deposit, dispatch, lot and serial.
TDecimalTxt GetStockGral(qint64 idArticulo);
// The article's stock in one deposit of the current entity.
TDecimalTxt GetStockDeposito(qint64 idArticulo, qint64 idDeposito);
// What the journal's active rows still hold of a dispatch, of one article or (article 0) of all;
// not limited to the current entity. "0" for dispatch 0.
TDecimalTxt GetStockDespacho(qint64 idArticulo, qint64 idDespacho);

// ---- Movement reasons ----------------------------------------------------------------------

void InicializarTiposMovStock(qint64 idEntidad);
void GetMotivoTipoMovStock(qint64 idTipoMov, QString &motivo);

// ---- Deposits ------------------------------------------------------------------------------

// Nothing for deposit 0 (the texts keep what they held).
void GetCodigoNombreDeposito(qint64 idDeposito, QString &codigo, QString &nombre);
// "COD - Nombre; " for each deposit of an id list ("3,5"), in the order the server returns.
void GetCodNomDepositosIN(const QString &ids, QString &texto);

struct TRDepositoArticulo
{
    qint64 Id_DeposArts = 0;
    qint64 Id_Deposito = 0;
    qint64 Id_Articulo = 0;
    QString Ubicacion; // 60
    TImporte StockMinimo;
    TImporte StockMaximo;
    int Estado = 0;
};

bool CargarDepositoArticulo(qint64 idDeposito, qint64 idArticulo, TRDepositoArticulo &registro);

// ---- Stock per deposit window ----------------------------------------------------------------

// The window's text: the general stock, then one line per deposit the user sees. Empty for
// article 0 or an article that does not keep stock.
QString TextoStockPorDeposito(qint64 idArticulo);
// The window's title: "Stock disponible de CODE - Description", cut to 123 characters.
QString TituloStockPorDeposito(qint64 idArticulo);
// Shows the text in the read-only note window; nothing for article 0 or without stock.
void MostrarStockPorDeposito(qint64 idArticulo);
