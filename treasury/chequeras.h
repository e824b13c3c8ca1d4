#pragma once
// The checkbooks of the firm's bank accounts (Chequeras) and the numbers of each: a number is
// free while no cheque of the current entity uses it, a deleted cheque giving it back and an
// annulled one keeping it. The numbers list is the per-connection table TMPChqChequera.

#include "foundation/kzfechas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {
class Connection;
}

// A checkbook holds at most this many numbers: a typo in a range never builds a list that fills
// the memory or the server.
inline constexpr qint64 kMaxChequesChequera = 1000;

struct TRChequera
{
    qint32 IdChequera = 0;
    qint32 NroChequera = 0;
    qint64 IdBancoPropio = 0;
    QString CodigoBanco;
    QChar Divisa;
    qint64 NroChqDesde = 0;
    qint64 NroChqHasta = 0;
};

// The refusal of a range, empty when it is sound.
QString ValidarRangoChequera(qint64 desde, qint64 hasta);
// Stores a new checkbook (IdChequera 0: current entity, branch and point of sale, server date,
// state 33, the user) or rewrites one (number, range, count, bank and user). False with the
// message when the range is refused or the server refuses the row; the new id into IdChequera.
bool GrabarChequera(TRChequera &chequera);
// The highest checkbook number of the table plus one.
qint32 ProximoNroChequera();
// Loads a checkbook of the current entity; false when there is none.
bool CargarChequera(qint32 idChequera, TRChequera &chequera);
// Marks the checkbook deleted (state 22) when no cheque of it but annulled or deleted ones is
// live; false, after telling the user, otherwise.
bool EliminarChequera(qint32 idChequera);

// Rebuilds TMPChqChequera for the checkbook: one row per number, 'Disponible' or the state
// name of the current entity's cheque that uses it. Nothing for 0 or a checkbook not there.
void ArmarTMPChqChequera(qint32 idChequera);
// The cheques of the checkbook neither annulled nor deleted, limited to those states when given.
int GetCantidadChequesChequera(qint32 idChequera, const QList<quint8> &estados = {});
// The free numbers of the checkbook in order; a number of a checkbook of idsChequeras that is in
// nrosCheques (the comma lists of an operation's own cheques) is left out.
QStringList NumerosLibresChequera(
    qint32 idChequera, const QString &idsChequeras = {}, const QString &nrosCheques = {});

// Whether a cheque of the current entity, not deleted, of that checkbook (of that bank and without
// checkbook when idChequera is 0) has that number (leading zeros aside). On c when given (inside
// the store's unit).
bool ExisteNroChequePropio(
    qint64 idBanco, qint32 idChequera, const QString &nroCheque, platform::Connection *c = nullptr);
// The number without its leading zeros.
QString NroChequeSinCeros(const QString &nro);

// "&Anular Cheque" of a free number: an own cheque of state 3 from the checkbook's bank with that
// number, "Analución Manual" as its concepts. False, after telling why, for a used number.
bool AnularNroChequera(qint32 idChequera, const QString &nroCheque);
