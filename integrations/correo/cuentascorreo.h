#pragma once
// The system mail accounts of the entity and branch: which one a sending uses, and the voucher
// settings row of an account with its points of sale.

#include "foundation/kzconjcodigos.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Account types of CuentasMailTipos that the mailings ask for.
constexpr quint8 kCuentaMailComprobantes = 1;
constexpr quint8 kCuentaMailCtaCte = 2;

// An account of type 0 or of one of the types: the only one, or the one the user picks by its
// address. 0 when cancelled or when there is none (the user is told).
qint64 ElegirCuentaMail(const SetOfByte &tipos);

// The message template a new settings row gets in its ten message columns.
QString MensajeComprobanteDefecto();
// The variables the templates may use, as the variables viewer lists them.
QStringList VariablesMensajeMail();

// The settings row of the account; on the first visit it is created with the default template
// and every live point of sale of the entity, all in one unit of work. 0 when it cannot be.
qint64 AsegurarComprobantesCuentaMail(qint64 idCuenta);
// The points of sale attached (not deleted) to a settings row, by id, with their numbers.
QList<QPair<qint64, QString>> PtosVtaCuentaMail(qint64 idComps);
// Attaches the point of sale unless it is attached already; false on a server error.
bool AgregarPtoVtaCuentaMail(qint64 idComps, qint64 idPtoVta);
// Marks the point of sale's row of the settings deleted (22).
bool QuitarPtoVtaCuentaMail(qint64 idComps, qint64 idPtoVta);
// The account becomes the entity's only default account, in one unit of work.
bool EstablecerCuentaMailDefault(qint64 idCuenta);
