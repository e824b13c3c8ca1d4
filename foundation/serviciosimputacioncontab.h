#pragma once
// What the quick creation of companies and articles asks of accounting, which sits above them: the
// ledger account of a new object. Accounting provides these routines in its registration; until
// then each call answers with the fallback written beside it.

#include "platform/hook.h"

#include <QString>

struct TServiciosImputacionContab
{
    // Whether new objects ask for their ledger account. Fallback: no.
    platform::Hook<bool()> PreguntaImputacionCtaNuevoObjeto { [] { return false; } };
    // Whether the object has a row of that imputation type already. Fallback: yes.
    platform::Hook<bool(int tipoImputacion, qint64 idObjeto)> ExisteImputacionContab {
        [](int, qint64) { return true; }
    };
    // The picker of an imputable account: its id as text, in and out; false when cancelled.
    platform::Hook<bool(const QString &titulo, QString &cuenta)> SeleccionarCuentaImputable {
        [](const QString &, QString &) { return false; }
    };
    // The row that imputes the account (as its number `marca`: 1 the first) to the object.
    platform::Hook<void(int tipoObjeto, int tipoImputacion, qint64 idObjeto, const QString &cuenta,
        int marca, const QString &nombre, const QString &codigo)>
        InsertarImputacionContab { [](int, int, qint64, const QString &, int, const QString &,
                                       const QString &) {} };
};

TServiciosImputacionContab &ServiciosImputacionContab();

// With accounting in use and its setting on, a new object that has no row of the imputation type
// gets one with the account the user picks under `titulo`; cancelling leaves it without.
void ImputarCuentaObjetoNuevo(int tipoObjeto, int tipoImputacion, qint64 idObjeto,
    const QString &titulo, const QString &nombre, const QString &codigo);
