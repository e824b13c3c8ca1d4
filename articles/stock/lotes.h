#pragma once
// Lots and serial numbers of articles, and the lot rows that voucher lines leave behind. The
// insert, update and load routines tell their result through the record (a loaded record has an
// id); server errors are thrown, except by SetEstadoLotesComprobante.
//
// Lot texts and serial numbers are bound parameters: quotes and backslashes are data.

#include "foundation/kzfechas.h"

#include <QString>
#include <QVariant>

struct TRLote
{
    qint64 Id_Lote = 0;
    qint64 Id_Articulo = 0;
    TDateTime FechaHoraAlta = 0; // stored as its date
    TDateTime FechaVto = 0;
    qint64 Id_EmpProv = 0;
    QString Lote; // 60
    int Unidades = 0;
    QString Usuario; // 20
    int Estado = 0;
};

struct TRLoteSerie
{
    qint64 Id_LoteSerie = 0;
    qint64 Id_Lote = 0;
    QString Lote; // 60
    qint64 Id_Articulo = 0;
    qint64 Id_EmpProv = 0;
    TDateTime FechaHoraAlta = 0; // stored as its date
    QString NroSerie; // 60
    QString Usuario; // 20
    int Estado = 0;
};

// A live lot of the article with that text (of that supplier, or of any for supplier 0).
bool ExisteLote(qint64 idArticulo, qint64 idProveedor, const QString &lote);
// A live serial number of the article in that lot (an empty lot: serials stored without one).
bool ExisteLoteSerie(qint64 idArticulo, const QString &lote, const QString &nroSerie);

// Inserts under the table's write lock and reloads the new row into the record.
void InsertarLote(TRLote &lote);
void InsertarLoteSerie(TRLoteSerie &serie);
// Without an id: "Parametro debe tener cargo el campo Id" and nothing written.
void ActualizarLote(const TRLote &lote);
void ActualizarLoteSerie(const TRLoteSerie &serie);
// Mode 0 by id, 1 by lot text (serial number), any other: the first live row. The record is
// cleared first; its id stays 0 when nothing was found.
void CargarLote(int modo, const QVariant &clave, TRLote &lote);
void CargarLoteSerie(int modo, const QVariant &clave, TRLoteSerie &serie);

// False without a statement for id 0.
bool SetEstadoLote(qint64 idLote, int estado);
bool SetEstadoLoteSerie(qint64 idLoteSerie, int estado);
// Deletes (flag set) or re-states the voucher's lot rows; false for a voucher id of 0 or below
// and on a server error (no message).
bool SetEstadoLotesComprobante(qint64 idComprobante, bool eliminar, int estado);
