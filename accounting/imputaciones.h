#pragma once
// Imputations: which ledger accounts an object of the commercial side (a customer or supplier,
// an article, a VAT rate, a tax of a province, the cash, a bank, the cheques received) uses when
// its movements are booked; rows of ContabImputacion that the look-up functions read (the newest
// live row of an entity, type and object wins).

#include <QString>
#include <QtGlobal>

// Account columns of an imputation row, by the number callers pass.
enum TNroCuentaImputacion : quint8 {
    CuentaImputacion1 = 1, // purchases, or the only account
    CuentaImputacion2 = 2, // sales
    CuentaImputacion3 = 3,
    CuentaImputacionApertura = 4,
    CuentaImputacionCierre = 5,
};
// The column of a number (any other number: Id_CuentaContab1).
QString ColumnaCuentaImputacion(int nroCuenta);

// Inserts the model rows of the current entity when it has none (66 rows, every account empty),
// under the settings row's lock, so that two workstations insert them once. True once rows
// exist.
bool GenerarImputacionesModelo();
// Live rows of the entity with that type and object; 0 on any error.
int ExisteImputacionContab(int tipo, qint64 idObjeto);
// One row of the current entity; with an account, into the column of nroCuenta. False on a
// server error (logged).
bool InsertarImputacionContab(int grupo, int tipo, qint64 idObjeto, const QString &codigo,
    const QString &descripcion, int nroCuenta, qint64 idCuenta);
