#pragma once
// Cheques: the record of one Cheques row as the prints read it.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QString>

struct TRCheque
{
    qint64 IdCheque = 0;
    qint32 IdPtoVta = 0;
    quint8 Clase = 0; // 1: own cheque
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
    quint8 Estado = 0;
};

// Loads the cheque into a cleared record; false (the record cleared) when there is no such row.
bool CargarCheque(TRCheque &cheque, qint64 idCheque);
