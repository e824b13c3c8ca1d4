#pragma once
// The printed cheque listings: ten kinds of the historical listing (by received date, in
// portfolio, in portfolio at a date, of a company, to a company, and the own cheques of a bank by
// their dates, with the mark of an own cheque whose bank movement is missing, repeated or
// different) and the risk listing of the companies cheques were received from. Landscape
// previews; every company, bank and date is a bound value.

#include "companies/empresa.h"
#include "foundation/kzfechas.h"
#include "printing/reportegrilla.h"

// The kinds of the historical listing.
enum TTipoChequesRpt {
    ChqRptHistorico = 0,
    ChqRptEnCartera = 1,
    ChqRptEnCarteraAFecha = 2,
    ChqRptDeEmpresa = 3,
    ChqRptAEmpresa = 4,
    ChqRptPropios = 5,
    ChqRptPropiosDiferidosAFuturo = 6,
    ChqRptPropiosDiferidosEnPeriodo = 7,
    ChqRptPropiosAnterioresADebitar = 8,
    ChqRptPropiosADebitar = 9,
};

struct TParamChequesRpt
{
    int Tipo = ChqRptHistorico;
    TREmpresa E; // kinds 3 and 4
    TREmpresa B; // the bank, kinds 5 to 9
    TDateTime Desde = 0, Hasta = 0; // the range; kind 2: Desde is the date
    bool PorFechaDeposito = false; // kinds 3 and 4
};

TDescripcionGrilla DescripcionChequesRpt(const TParamChequesRpt &p);
// Asks what the kind needs and previews it ("Consulta sin Resultado." without rows).
void ImprimirChequesRpt(int tipo);

struct TParamRiesgoCheques
{
    TDateTime Desde = 0, Hasta = 0; // payment dates of the cheques that make a company listed
    qint64 IdBanco = 0; // only cheques delivered to that bank; 0: all
};
TDescripcionGrilla DescripcionRiesgoCheques(const TParamRiesgoCheques &p);
void ImprimirRiesgoFinancieroCheques();
