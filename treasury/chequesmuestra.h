#pragma once
// The cheque lists: the query of each use (portfolio, a company's cheques, date ranges) and the
// portfolio totals, apart from the form so that tests and measurements read them headless.

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Dataset;
}

// The columns every list reads from Cheques.
QString ColumnasChequesMuestra();

// Whether a payment date can be deposited at `ahora`: between 30 days before and `ahora`.
bool ChequeADepositar(TDateTime fechaDeposito, TDateTime ahora);

struct TTotalesCartera
{
    int EnCarteraCant = 0;
    TImporte EnCarteraImporteTotal;
    int ADepoHoyCant = 0;
    TImporte ADepoHoyImporteTotal;
};
// Over every row of the list: each cheque in portfolio counts; rejected ones (state 44) add no
// amount; the depositable ones count again in "A Depositar hoy".
TTotalesCartera TotalesCartera(const platform::Dataset &ds, TDateTime ahora);

// The SQL of the portfolio picker (current entity, in portfolio, those ids left out, by payment
// date) and of the picker of one company's cheques received from (recibidos) or delivered to it.
QStringList SqlChequesEnCartera(const QList<qint64> &idsExcluidos);
QStringList SqlChequesEmpresa(bool recibidos, qint64 idEmpresa, const QList<qint64> &idsExcluidos);

// The flags of the general list (the menu, the company master).
struct TFiltroChequesMuestra
{
    bool SoloEnCartera = false;
    bool PorFechaRecibido = false;
    bool PorFechaDeposito = false;
    bool PorEmpresa = false;
    bool EntregadosAFuturo = false;
    qint64 IdEmpresa = 0;
    QString CodNomEmpresa;
    TDateTime Desde = 0;
    TDateTime Hasta = 0;
};
// Its SQL and caption.
QStringList SqlChequesMuestra(const TFiltroChequesMuestra &f, QString &titulo);
