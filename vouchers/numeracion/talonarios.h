#pragma once
// Pre-printed booklets of the points of sale that print on forms bought from a printer: which
// booklets were received per point of sale and voucher type, how many of their numbers are left,
// and the check of a booklet number by number against the stored vouchers.

#include "foundation/kzfechas.h"
#include "vouchers/registroscomprobantes.h"

#include <QString>
#include <QStringList>

// The booklets of a point of sale and type that are not deleted, by first number, with
// Talonario ("desde-hasta"), Cantidad (the forms of the booklet, hasta - desde + 1) and Restan:
// Cantidad when no voucher of the type was issued at the point of sale or the last one is beyond
// the booklet, else hasta - last number, never more than Cantidad. Parameters :ptovta, :tipo.
QStringList SqlTalonarios();

// Stores a booklet of the current entity; false with a message when the last number is below
// the first or the server refuses it.
bool InsertarTalonario(qint32 idPtoVta, const QString &nroPtoVta, quint8 tipo, TDateTime fechaAlta,
    qint32 nroDesde, qint32 nroHasta);
// Marks it deleted (22).
bool EliminarTalonario(qint64 idTalonario);
QString GetObservacionTalonario(qint64 idTalonario);
bool SetObservacionTalonario(qint64 idTalonario, const QString &observacion);

// Rebuilds the connection's TalCompsTMP with one row per number of the booklet, in number order:
// the voucher of the type at that point-of-sale number (its id, date, legal number, company code
// and state name) or, without one, only "* NO SE ENCUENTRA n *". One statement for the whole
// booklet. Empty when the last number is below the first. The number of rows.
int ConsultarComprobantesTalonario(
    quint8 tipo, const QString &nroPtoVta, qint32 nroDesde, qint32 nroHasta);
