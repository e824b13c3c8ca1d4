#pragma once
// Cheques: the record of one Cheques row as the prints read it, and the rejection a debit note
// records on a cheque.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>
#include <optional>

struct TRRechazoCheque;
struct TRChequeRechazado;

struct TRCheque
{
    qint64 IdCheque = 0;
    qint32 IdPtoVta = 0;
    quint8 Clase = 0; // 1: own cheque
    qint64 IdBancoPropio = 0; // the bank company: an own cheque's account, a received one's bank
    QString CodigoBanco;
    QString Banco;
    TDateTime FechaDeposito = 0;
    TDateTime FechaEgreso = 0;
    QString NroInterno;
    QString NroCheque;
    QString CodigoRecibidoDe;
    QString RecibidoDe;
    QString EntregadoA;
    QString FirmanteNombre1;
    QString FirmanteCUIT1;
    qint32 IdComprobanteIngreso = 0;
    TImporte Importe;
    QString ImporteTexto;
    char Divisa = 0;
    TImporte Cotizacion;
    quint8 Estado = 0;
};

// Loads the cheque into a cleared record; false (the record cleared) when there is no such row.
bool CargarCheque(TRCheque &cheque, qint64 idCheque);

// A debit note for a rejected cheque: the cheque takes state 44, the rejection date and voucher
// and its portfolio flag; handed back to the customer, also the note as exit voucher, the
// customer as receiver, the exit date and responsible. Its current-account movements of type
// 96 (the cheque's) are deleted (state 22). The cheque's currency, amount and rate; empty, with
// nothing written, when there is no such cheque. A server error reaches the caller.
std::optional<TRChequeRechazado> RechazarCheque(const TRRechazoCheque &rechazo);
