#pragma once
// The treasury's pickers and dialogs that the composition pages of a collection or payment open
// (the treasury sits above the accounts and registers them at start-up). None of them writes:
// a page appends what they return to its work table and the save stores it.
//
//   TChequeConformacion ch;
//   if (ServiciosMediosCobro().SeleccionarChequeEnCartera(idsEnLaTabla, ch))
//       ...append ch (IdCheque, NroInterno, bank, amount...) to CobroConfCheques...
//   if (ServiciosMediosCobro().IngresarChequeNuevo(idsChequeras, nrosCheques, ch))
//       ...append the own cheque (IdCheque 0, IdBanco, IdChequera, NroCheque...); its internal
//          number is drawn when the save stores it, so a cancelled payment consumes none...

#include "accounts/serviciostesoreriacobro.h"
#include "platform/hook.h"

#include <QList>
#include <QString>
#include <QStringList>

// How a portfolio cheque typed by internal number was found.
enum class TChequeXNroInterno { EnCartera, NoExiste, FueraDeCartera };

struct TServiciosMediosCobro
{
    // The portfolio picker (the current entity's cheques in portfolio, those ids left out): true
    // with the chosen cheque; false when cancelled or nothing is left (after saying so).
    // Fallback: false.
    platform::Hook<bool(const QList<qint64> &idsExcluidos, TChequeConformacion &cheque)>
        SeleccionarChequeEnCartera;
    // The current entity's cheque of that internal number (not deleted); the cheque is filled
    // only when it is in portfolio. Fallback: NoExiste.
    platform::Hook<TChequeXNroInterno(qint64 nroInterno, TChequeConformacion &cheque)>
        ChequeEnCarteraXNroInterno;
    // The new own cheque dialog ("Datos Cheque"): bank, checkbook and number, date and amount.
    // The two comma lists are the checkbook ids and cheque numbers already in the operation: a
    // number of one of those checkbooks in the list is not offered. A number a live cheque of the
    // same checkbook (of the same bank without one) has is refused. True with the cheque (IdCheque
    // 0, IdBanco, CodigoBanco, IdChequera, NroCheque without leading zeros, FechaDeposito,
    // Divisa, Importe, Clase 1, EsPropio, the entity as signer). Fallback: false.
    platform::Hook<bool(
        const QString &idsChequeras, const QString &nrosCheques, TChequeConformacion &cheque)>
        IngresarChequeNuevo;
    // The free numbers of a checkbook of the current entity, in order (those no cheque but a
    // deleted one uses). Fallback: none.
    platform::Hook<QStringList(qint32 idChequera)> NumerosLibresChequera;
    // "ABM de Bancos" as a picker: true with the bank institution's code on OK. Fallback: false.
    platform::Hook<bool(QString &codigoEntidad)> MostrarBancosABM;
    // "Tarjetas ABM": true on OK (the caller reloads its list). Fallback: false.
    platform::Hook<bool()> MostrarTarjetasABM;

    TServiciosMediosCobro();
};

TServiciosMediosCobro &ServiciosMediosCobro();
